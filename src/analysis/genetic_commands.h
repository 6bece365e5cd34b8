// The genetic structure command as the menu, replay and Repeat Last Command run it
// (genetic.h has the algorithms).
#pragma once

#include <cstdint>
#include <span>

#include "model/replay/command_record.h"

namespace omrex {

// Create Vectors with Genetic Structure on CurrentNetwork and CurrentPartition: 0 done (a
// vector per gene, the dominant-gene partition and vector, the last two current); 1 the
// network is not acyclic (nothing done, no report); 2 no first vertex has a positive class
// (warned, nothing made); 3 a partition of another dimension or too many genes for the
// memory (warned, nothing made).
int32_t GeneticStructure();

std::span<const CommandRecord> GeneticCommands();

}  // namespace omrex

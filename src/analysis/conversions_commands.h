// The conversions between vectors, partitions and permutations as the menu, replay and
// Repeat Last Command run them (conversions.h has the algorithms).
#pragma once

#include <span>
#include <string>

#include "model/replay/command_record.h"

namespace omrex {

// Each reads the current objects, makes one new object (current) and leaves its sources
// unchanged; false, nothing made, when it refuses.
bool VectorToPermutation();                                  // MAKEVECPERM
bool VectorToPartitionByThresholds(const std::string& list);  // MAKEVECPAR
bool VectorToPartitionByStep(double first, double step);      // MAKEVECPARSTEP
bool VectorToPartitionTruncate();                            // MAKETRUNCPAR
bool PartitionToVector();                                    // MVEC
bool PermutationToVector();                                  // MAKEPERMVEC
bool ComposePartitionVector();                               // FUNCCOMPPARTVECT
bool ComposePermutationVector();                             // FUNCCOMPPERMVECT

std::span<const CommandRecord> ConversionCommands();

}  // namespace omrex

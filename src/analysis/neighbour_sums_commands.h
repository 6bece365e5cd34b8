// The neighbour sum commands as the menu, replay and Repeat Last Command run them
// (neighbour_sums.h has the algorithms).
#pragma once

#include <cstdint>
#include <span>

#include "analysis/neighbour_sums.h"
#include "model/replay/command_record.h"

namespace omrex {

// Operations > Network + Vector > Neighbours > Sum / Min / Max and Network > Create Vector >
// Centrality > Weighted Degree / Line Values > Min / Max on CurrentNetwork (and
// CurrentVector for the neighbour forms) in direction 0 in, 1 out, 2 all: a new current
// vector. False, with the menu's warning, when the objects are missing or of unequal size.
bool NeighbourSumOrExtreme(NeighbourFold fold, bool neighbours, bool includeVertex,
                           int32_t direction, const char* sizeWarning =
                               "Network and Vector of equal size needed.");

std::span<const CommandRecord> NeighbourSumCommands();

}  // namespace omrex

// The travelling-salesman order as the menu, replay and Repeat Last Command run it
// (tsp_order.h has the algorithm): it works on the current network and permutation, makes
// its permutation, report block and log line, and refuses what it cannot index with a
// warning and no new object.
#pragma once

#include <cstdint>
#include <span>

#include "model/replay/command_record.h"

namespace omrex {

// Travelling-salesman order (TSP).
struct TspArgs {
  int32_t repetitions = 1;
  int32_t diagonal = 10000;
  int32_t additionalVertices = 0;
  int32_t additionalValue = 10000;
  int32_t zeroValue = 0;
};
bool TravellingSalesmanPermutation(const TspArgs& a);

std::span<const CommandRecord> TspCommands();

}  // namespace omrex

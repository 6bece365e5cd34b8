// The leader partition: every vertex repeatedly takes the rounded mean of its neighbours'
// cluster numbers, in a random order each pass (the command is in
// leader_partition_commands.cpp).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/core/random.h"
#include "model/core/records.h"

namespace omrex {

// The outcome of the passes.
struct LeaderOutcome {
  std::vector<int32_t> values;  // values[1..n], shifted so that the smallest is 1
  int64_t clusters = 0;         // the range of the last pass: largest - smallest + 1
  int32_t passes = 0;
  // The x coordinates (x[1..n]) the last pass whose values were not all equal gave them:
  // (value - smallest) / (largest - smallest) * 0.9 + 0.05. Empty when no pass did.
  std::vector<double> x;
};

// Passes over the vertices of N, each in the order of a new RandomPermutation drawn from
// random, starting from start[1..n]: a vertex with at least
// one line takes the mean of the current values at the other ends of all its lines (a loop
// gives the vertex's own value, parallel lines count once each), rounded half to even; then
// the values are shifted so that the smallest is 1. The passes end when one changes nothing
// or after maxPasses. Walks the adjacency index: O(passes * (n + m)).
LeaderOutcome LeaderValues(const net1& N, std::span<const int32_t> start, RandomGenerator& random,
                           int32_t maxPasses = 500);

}  // namespace omrex

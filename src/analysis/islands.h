// Islands: connected sets of vertices whose inside is strictly stronger than their ties to
// the surroundings, by line values (line islands) or by the values of a vector at the
// vertices (vertex islands), of sizes within [min, max].
//
// Both build the hierarchy of single-linkage merges (lines, or vertices, taken by
// decreasing value; ties in the order of the heap sort), note for every node whether it
// stands strictly above the level at which it is absorbed (a peak) and, for simple islands,
// whether it has one peak, and cut the hierarchy from the top: a node of a fitting size
// that is a peak is an island, a node too large or not a peak leaves its parts to be
// examined on their own. Sorting plus near-linear merging; the cut is linear.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/components.h"
#include "model/core/records.h"

namespace omrex {

struct IslandParams {
  int32_t minSize = 1;
  int32_t maxSize = 1;
  bool simple = false;  // only islands with one peak (or a flat top)
  ProgressCallback progress;
};

struct LineIslandResult {
  std::vector<int32_t> island;  // [1..n] island number, 0 outside islands
  std::vector<double> height;   // [1..n] the lowest merge level of the vertex's island
  int32_t count = 0;
};

// Line islands of N: islands numbered in the order the cut finds them (the last merge
// first).
LineIslandResult ComputeLineIslands(const net1& N, const IslandParams& params);

struct VertexIslandResult {
  std::vector<int32_t> island;  // [1..n]
  int32_t count = 0;
};

// Vertex islands of N by the weights[1..n] of its vertices.
VertexIslandResult ComputeVertexIslands(const net1& N, const std::vector<double>& weights,
                                        const IslandParams& params);

}  // namespace omrex

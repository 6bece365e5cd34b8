// Geodesic matrices: for every ordered pair of vertices the length of a shortest path and
// the number of shortest paths, as two new networks on the same vertices.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "model/core/records.h"

namespace omrex {

// ---------------------------------------------------------------- algorithm
// Above this many vertices the matrices are refused.
inline constexpr int32_t kMaxGeodesicVertices = 5000;

// One row of the matrices: for source i and every j = 1..n, length[j] the number of lines
// of a shortest path from i to j (MissingValue when j cannot be reached) and count[j] the
// number of such paths (0 when unreachable; saturated at the largest 64-bit value).
// length[i] and count[i] are those of the shortest closed walks through i. Entry 0 unused.
struct GeodesicRow {
  int32_t source = 0;
  std::span<const int32_t> length;
  std::span<const uint64_t> count;
};

// The rows of N for i = 1..n in order, each handed to row before the next is computed.
// Vertex x is linked to y when the values of the lines from x to y (arcs from x to y,
// edges between them; an edge loop twice) sum to something other than 0, added in
// network-ring order. A breadth-first search from every vertex, the searches of a batch of
// sources on every core: O(n (n + m)) time and O(n (c + 1) + m) memory, where m counts the
// linked pairs and c the cores used. The rows do not depend on the number of cores.
void ForEachGeodesicRow(const net1& N, const std::function<void(const GeodesicRow&)>& row);

}  // namespace omrex

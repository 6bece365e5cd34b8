// Networks derived from one network with added structure: a source and a sink, edges
// between siblings, line values normalised by the loop values of their ends, default
// vertex labels; the partition of the vertex numbers that default labels name; and the
// dense value matrix of a network.
//
// The commands (derived_commands.h) work in the network command frame
// (network_command.h).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "model/core/adjacency_index.h"
#include "model/core/records.h"

namespace omrex {

// ---------------------------------------------------------------- algorithms
// For every vertex 1..n whether it has no line in (bit 1: it gets an arc from the source)
// and no line out (bit 2: an arc to the sink); an edge, or a loop arc, is both. Entry 0 is
// unused. Linear.
inline constexpr uint8_t kNeedsSourceArc = 1;
inline constexpr uint8_t kNeedsSinkArc = 2;
std::vector<uint8_t> SourceSinkNeeds(const net1& N);

// The pairs of other ends of the lines at each vertex v = 1..n that leave v (out true: arcs
// from v and edges) or enter it (arcs into v and edges): f(other end of r, other end of s)
// for the lines r before s in the ring order of v (newest first). Quadratic in the
// degrees, as its result; SiblingPairCount tells how many pairs come, in linear time.
template <class F>
void ForEachSiblingPair(const net1& N, bool out, F&& f) {
  const auto index = Adjacency(N);
  const uint8_t mode = out ? ModeOut : ModeIn;
  std::vector<int32_t> ends;
  for (int32_t v = 1; v <= N.dimen; ++v) {
    ends.clear();
    index->forEach(v, mode, [&](const AdjacencyEntry& e) { ends.push_back(e.other()); });
    for (size_t r = 0; r < ends.size(); ++r)
      for (size_t s = r + 1; s < ends.size(); ++s) f(ends[r], ends[s]);
  }
}
int64_t SiblingPairCount(const net1& N, bool out);

// The loop values of the vertices: d[v] the value of the loop that the network ring, read
// from its last line and then from its first, gives last (0 without a loop). defining
// holds the positions in the network ring (oldest line 0) of the loops that give them, in
// increasing order. Linear.
struct LoopValues {
  std::vector<double> d;          // d[1..n]
  std::vector<int64_t> defining;  // ascending ring positions
};
LoopValues ComputeLoopValues(const net1& N);

// The n x n value matrix of N in row order: M[(row - 1) * size + column] for 1-based row
// and column (M[0] unused), every line's value added at (tail, head), an edge's at both
// (i, j) and (j, i), so an edge loop twice at (i, i); rows and columns beyond N.dimen stay 0.
// False, with M untouched, when size < N.dimen, or the size * size entries exceed
// MaxValueMatrixEntries or the memory still available; the caller reports it.
inline constexpr int64_t MaxValueMatrixEntries = int64_t{1} << 31;
bool NetworkToValueMatrix(const net1& N, int32_t size, std::vector<double>& M);

}  // namespace omrex

// Networks derived from one network with added structure: a source and a sink, edges
// between siblings, line values normalised by the loop values of their ends, default
// vertex labels; the partition of the vertex numbers that default labels name; and the
// dense value matrix of a network.
//
// The algorithms are the functions of the first section; the commands of the second work
// in the network command frame (network_command.h).
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "model/commands/command_record.h"
#include "model/core/adjacency_index.h"
#include "model/core/reldecl.h"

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

// ---------------------------------------------------------------- commands
// Acyclic Network > Transform > Add Source and Sink (ADDSS): a copy with two more vertices,
// the source n + 1 with arcs of the given value to the vertices without lines in, the sink
// n + 2 with arcs from the vertices without lines out. When no vertex lacks lines in or none
// lacks lines out the copy is disposed (its number stays used), N names the source again
// and the result is false.
bool AddSourceAndSink(kaz& N, double value);
// Add > Sibling Edges > Input (input true, ADDSIBL1) / Output (ADDSIBL0): a copy with an
// edge of value 1 between every two ends of lines leaving (entering) a common vertex. When
// the lines would be more than a network or the memory can hold, the warning "Not enough
// memory for <k> lines!" comes before anything is made.
bool AddSiblingEdges(kaz& N, bool input);
// Normalize 1-Mode (NORM12), type 1 Geo, 2 Input, 3 Output, 4 Min, 5 Max, 6 MinDir, 7
// MaxDir: a copy whose line values are divided by the loop values of their ends. False,
// with nothing made, when a vertex has no loop or one of absolute value below 0.0001, or
// (Geo) a negative loop value, or the type is outside 1..7.
bool NormalizeNetwork(kaz& N, int32_t type);
// Add > Vertex Labels > Default (DEFAULTLAB): every vertex labelled "v" and its number, in
// a deep copy or in place (then every network sharing the vertex data sees the labels).
bool DefaultVertexLabels(kaz& N, bool copy);
// Create Partition > Default Labels Partition (DEFAULTVERTPART): a partition of dimension
// k, 1 at the positions that the labels "v<m>" of CurrentNetwork name, 0 elsewhere. A label
// of another form, a number above k, or k outside 1..MaxDimension warns and makes nothing.
bool DefaultLabelsPartition(int32_t k);

// The records of these commands.
std::span<const CommandRecord> DerivedNetworkCommands();

}  // namespace omrex

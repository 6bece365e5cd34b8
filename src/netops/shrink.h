// Shrinking a network by a partition or a hierarchy: every cluster becomes one new vertex,
// and the lines between clusters are either aggregated (lines of one kind, direction and
// relation between the same new vertices become one line whose value is the sum of theirs,
// kept when at least a minimum number of lines were merged) or built by a block type of the
// Options' "Type of Connection" (null, complete, dominant, regular, functional, density):
// every pair of clusters whose block passes gets one arc of value 1.
//
// The algorithms read a network and the cluster of every vertex and return the numbering of
// the new vertices and the new lines. The commands (shrink_commands.h) make the shrunk
// network, its vertex data, its label, its log line and (on request) the partition of the
// new vertices.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "model/core/records.h"
#include "netops/new_line.h"

namespace omrex {

// ---------------------------------------------------------------- algorithms
// The cluster of every vertex: value[v] (v = 1..n) is 0 for a vertex that is not shrunk
// (it keeps a vertex of its own) and any positive number for the members of one cluster;
// border[v] = 1 marks a vertex of a border node of a hierarchy (empty for partitions).
struct ShrinkClusters {
  std::vector<int32_t> value;
  std::vector<uint8_t> border;
  bool Border(int32_t v) const { return !border.empty() && border[static_cast<size_t>(v)] != 0; }
};

// The new vertices: the positive values renumbered 1..K by first occurrence in vertex order,
// then every vertex of value 0 its own vertex K + 1, K + 2, ... in vertex order.
struct ShrinkNumbering {
  int32_t clusters = 0;       // K
  int32_t vertices = 0;       // n', the vertices of the shrunk network
  std::vector<int32_t> newOf; // newOf[v], v = 1..n
};
// Values must lie in 0..MissingValue - 2. Linear.
ShrinkNumbering NumberShrunkVertices(const ShrinkClusters& c, int32_t n);

// Both algorithms give the lines of the shrunk network in the order they are added.

// Called now and then with the lines walked so far and the lines of the network.
using ShrinkProgress = std::function<void(int64_t done, int64_t total)>;

// Aggregation with at least minLines (1..MaxLineCount - 1) lines per group, over the lines in
// network-ring order. A line with an end in a cluster joins the group of (new tail, new
// head, edge or arc, relation) (edges without direction); each group is one line at the
// place of its first line, its value the sum of the values in ring order, kept when the
// group has at least minLines lines. A line between two unshrunk vertices is copied with its
// value, label and relation, except (hierarchies) one between two border vertices. Linear
// in the lines; a table of K x K group heads when that is small, a hash table otherwise.
std::vector<NewLine> AggregateShrunkLines(const net1& N, const ShrinkClusters& c,
                                          const ShrinkNumbering& s, int32_t minLines,
                                          const ShrinkProgress& progress = {});

// Block type t in 1..10 (density used by type 10): the lines between unshrunk vertices
// (value 1), the arcs between unshrunk vertices and clusters that the rules of the type
// add, and then an arc from a to b for every pair of clusters whose block passes. The
// counts of lines from each row to each cluster are kept per row, not in an n x K matrix;
// the pairs of clusters take K x K bytes.
std::vector<NewLine> BlockTypeShrunkLines(const net1& N, const ShrinkClusters& c,
                                          const ShrinkNumbering& s, int32_t type,
                                          double density);
// The most lines BlockTypeShrunkLines can give: the lines between unshrunk vertices, two
// arcs for each unshrunk vertex and cluster, and an arc for each pair of clusters.
int64_t BlockTypeLineBound(const net1& N, const ShrinkClusters& c, const ShrinkNumbering& s);

}  // namespace omrex

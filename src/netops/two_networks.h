// The operations on two networks (the Networks menu): the first network is the current
// one, the second the one the second network selector names. Vertices are matched by
// number. Every result is a new network that becomes current; the inputs keep their
// numbers (the intersections and differences leave both with sorted vertex rings, and the
// expansion of a shrunk network marks the shrunk network's lines).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "model/commands/command_record.h"
#include "model/core/reldecl.h"
#include "netops/line_order.h"

namespace omrex {

// The two networks of an operation, in their roles.
struct NetworkPair {
  kaz first = nullptr;
  kaz second = nullptr;
};

// How the values of two corresponding lines combine (p from the first network, q from the
// second): 1 p + q, 2 p - q, 3 p * q, 4 p / q (RealInfinity when q is 0), 5 the smaller,
// 6 the larger, 7 p, 8 q.
inline constexpr uint8_t kFirstLineValueOp = 1;
inline constexpr uint8_t kLastLineValueOp = 8;
// The name of op in labels ("Add", "Sub", "Mul", "Div", "Min", "Max", "1st", "2nd"); empty
// for any other number.
std::string_view LineValueOpName(int32_t op);
double CombineLineValues(uint8_t op, double p, double q);

// ---------------------------------------------------------------- the shared steps
// What the line merges compare: at a vertex i, a line of the first network and one of the
// second correspond when both are arcs leaving i or both are edges, with the same other
// end and, byRelation, the same relation number. Arcs are looked at from their tail,
// edges from their smaller end.
struct LineMergeParams {
  bool byRelation = true;
  uint8_t op = 1;  // the value of an intersection's line (CombineLineValues)
};

// Adds to result (a network with at least min(s, t) vertices) one line per corresponding
// pair, for vertices 1..min(s, t), arcs before edges at each vertex: the first network's
// line with the combined value. Several lines of the first network with one key each meet
// the first line of the second network with that key. The lists are the lines leaving each
// vertex of the two networks in the order of their sorted rings (SortRingsByNeighbour).
// O(s + lines of both).
void IntersectLineLists(const LeavingLineLists& first, const LeavingLineLists& second,
                        const LineMergeParams& params, net1& result);
// Adds to result every line of the first network without a corresponding line in the
// second (vertices beyond the second's size have none there), in the same order. The lists
// as above. O(s + lines of both).
void SubtractLineLists(const LeavingLineLists& first, const LeavingLineLists& second,
                       bool byRelation, net1& result);

// Relation labels of a union: those of into, then those of after for the relation numbers
// into does not label (a lookup finds the first entry of a number).
void AppendRelationLabels(RelationLabelMap& into, const RelationLabelMap& after);

// ---------------------------------------------------------------- the commands
// Union of Vertices (ADDNET): s + t vertices, the first's lines, then the second's with both
// ends increased by s; vertex data shared with both; a 1-mode result.
bool UnionOfVertices(NetworkPair nets);
// Union of Lines (FUSE): a copy of the network with more vertices (the first when equal)
// with every line of the other added; nothing is merged.
bool UnionOfLines(NetworkPair nets);
// Intersection or Difference of Multiple Relations Networks (INTERSECT, DIFFERENCE),
// relation by relation. An intersection's op outside 1..8 is refused with a warning before
// anything is changed.
bool IntersectNetworks(NetworkPair nets, bool intersect, int32_t op);
// Cross-Intersection and Cross-Difference (CROSSINTERSECT, CROSSDIFFERENCE): across
// relations.
bool CrossIntersectNetworks(NetworkPair nets, bool intersect, int32_t op);
// Extended Network (ADDEXP): the first network (before shrinking) joined with the second
// (shrunk by CurrentPartition), each vertex of the second standing for one cluster, with red
// copies of the lines that leave the clusters; a new partition of the result. Refused with
// a warning, before anything is changed, unless the second network has fewer vertices than
// the first, the partition has the first's dimension and at least as many distinct values
// as the second has vertices.
bool ExpandShrunkNetwork(NetworkPair nets);

// The records of these commands.
std::span<const CommandRecord> TwoNetworkCommands();

}  // namespace omrex

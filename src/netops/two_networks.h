// The operations on two networks (the Networks menu): the first network is the current
// one, the second the one the second network selector names. Vertices are matched by
// number. Every result is a new network that becomes current; the inputs keep their
// numbers (the intersections and differences leave both with sorted vertex rings, and the
// expansion of a shrunk network marks the shrunk network's lines).
#pragma once

#include <cstdint>
#include <string_view>

#include "model/core/records.h"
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

}  // namespace omrex

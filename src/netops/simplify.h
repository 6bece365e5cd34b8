// Simplification and opposite arcs: removing loops, merging multiple lines into one, and
// joining or thinning pairs of opposite arcs.
//
// The line edits (MarkLoops, MergeMultipleLines, PairOppositeArcs) change the lines of a
// network and nothing else: no current objects, report, label or log line. They walk the
// network's adjacency index (the rings in ring order) once and group the lines between two
// vertices with small per-vertex tables, so they cost O(m log m) at worst and are linear
// when few lines share their ends; each keeps the line, the summation order and the ring
// order that a pairwise walk of every vertex ring would keep. Lines carry marks above 0 on
// entry (ordinary lines carry 1).
//
// The commands (SimplifyNetwork, BidirectedArcsToEdges, ...) wrap them in the network
// command frame; RemoveLoopsAndMultipleLines is the edit with its own report block, which
// shrinking, structural holes and clustering call on their working networks.
#pragma once

#include <cstdint>
#include <functional>

#include "model/core/records.h"

namespace omrex {

// How the values of a group of multiple lines are combined into the line kept.
enum class MergeRule : uint8_t {
  Sum = 1,     // the sum of the group
  Number = 2,  // every value of the network first set to 1, then summed: the group's size
  Min = 3,     // the smallest value of the group
  Max = 4,     // the largest
  Single = 5,  // every value of the network set to 1; the line kept has 1
};

// How a pair of opposite arcs becomes one edge (BidirectedArcsToEdges).
enum class PairValue : uint8_t { Sum = 1, Min = 2, Max = 3 };
// Which arc of a pair of opposite arcs with different values stays (BidirectedArcsToSingleArc).
enum class KeepArc : uint8_t { Max = 1, Min = 2 };

// Called now and then during a long edit with the share of vertices done, in percent.
using EditProgress = std::function<void(double percent)>;

// ---------------------------------------------------------------- the line edits
// Removes every loop of N. Returns the number removed.
int64_t RemoveLoopLines(net1& N);

// Merges every group of multiple lines of N into one line and removes the rest. Lines are
// multiple when they have the same ends, relation number, kind and direction (two opposite
// arcs are not; loops only with loops like themselves). The line kept is the first of its
// group in the ring of its smaller end, read from the oldest line; it keeps its label,
// relation, kind and direction, and takes the group's values combined by rule in that
// ring order. An arc and an edge with the same ends and relation conflict: the arc is
// removed and its value lost. Number and Single set every value of N to 1 first (also
// when nothing is merged). Returns the number of lines removed; the remaining lines keep
// their order in every ring.
int64_t MergeMultipleLines(net1& N, MergeRule rule, const EditProgress& progress = {});

// The pairs of opposite arcs of N: at each vertex v = 1..n in ring order (the newest line,
// then the oldest onwards), every arc that is still an arc pairs with the first later arc at
// v that has the same other end and the opposite direction and is not paired yet; any two
// loop arcs at v pair. Relation numbers are not compared. A pair between u and w is
// decided at the smaller of the two.
struct OppositeArcs {
  bool single = false;                // false: BidirectedArcsToEdges, true: ...ToSingleArc
  PairValue value = PairValue::Sum;   // an edge's value (single false)
  KeepArc keep = KeepArc::Max;        // the arc kept (single true)
};
// Without single, the first arc of each pair becomes an edge (kind edge, direction from
// its smaller end) keeping its label and relation, with the two values combined, and the
// second is removed. With single, a pair of equal values becomes an edge of that value in
// the same way; of different values, the arc with the larger (Min) or the smaller (Max)
// value is removed and the other stays an arc. Returns the number of lines removed.
int64_t PairOppositeArcs(net1& N, const OppositeArcs& how, const EditProgress& progress = {});

// True when some vertex has two lines that leave it towards the same vertex (its arcs and
// every edge at it leave it): the networks that BidirectedArcsToSingleArc refuses.
bool HasMultipleOutLines(const net1& N);

}  // namespace omrex

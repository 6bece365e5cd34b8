// Seriation and clumping: new orders of the vertices of a network, found from a starting
// order.
//
// Seriation sorts the vertices again and again by the value-weighted averages of their
// neighbours' entries in the current order until the order stops changing; clumping
// inserts the vertices one by one, in the starting order, into a growing list at the
// place where they are most similar to their neighbours in the list. The 2-mode variants
// order the rows (the first dimen2 vertices) and the columns (the rest) apart.
//
// Orders are 1-based arrays by position: order[i] is the vertex at position i (order[0]
// is unused). The algorithms walk the network's adjacency index and give the orders the
// rings give; the commands (seriation_commands.h) make the permutations, report, label and
// log.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "model/core/records.h"

namespace omrex {

// ---------------------------------------------------------------- algorithms
struct SeriationParams {
  int32_t maxRepetitions = 10000;  // at least 1
  // Called before every repetition with the percentage of repetitions done.
  std::function<void(double)> progress{};
};

struct SeriationResult {
  std::vector<int32_t> order;  // [1..n]
  int32_t repetitions = 0;
  // The length of the cycle the orders fell into (0: none found). The repetitions left
  // once it is found are passed over: the order is the one after maxRepetitions.
  int32_t cycle = 0;
};

// 1-mode seriation of the n vertices starting from start[1..n] (any integers). Every
// repetition gives each vertex the score inScore / inSum + outScore / outSum (a quotient
// is 0 when its sum is 0): the sums of the values of its in- and out-lines, and of those
// values times the entry of the current order at the other end's number; an edge counts
// as a line out of and into both ends (an edge loop twice each way). The sums are taken
// over the lines in network order (oldest first). The new order is the vertices by
// decreasing score (SortIndexByRealDesc); the repetitions stop when the order does not
// change or after maxRepetitions, which a cycle of orders takes at once. One walk of the network's ring, then O(n log n + lines)
// per repetition.
SeriationResult SeriationOneMode(const net1& N, std::span<const int32_t> start,
                                 const SeriationParams& params);

// 2-mode seriation of the rows 1..m (m = dimen2) and columns m + 1..n. The rows start in
// the order start[1..m], the columns in the order start[m + k] - m. A repetition scores
// each row by the sum over its lines of value times the entry of the current column order
// at the column's index, divided by the sum of its lines' values, and sorts the rows by
// decreasing score; then the columns alike with the new row order. Stops when neither
// order changes or after maxRepetitions. order[1..m] are rows, order[m + k] columns.
// The network's lines must all join a row to a column (IsTwoModeLines). Costs
// O(n log n + lines) per repetition.
SeriationResult SeriationTwoMode(const net1& N, std::span<const int32_t> start,
                                 const SeriationParams& params);

// Called before every insertion with the position of the vertex inserted.
using ClumpingProgress = std::function<void(int32_t position)>;

// 1-mode clumping: the list starts as (start[1], start[2]); start[3], ..., start[n] are
// inserted in turn into the gap whose neighbours' similarities to the vertex have the
// largest sum (strictly larger than every earlier gap's, so the earliest of equal gaps;
// a vertex similar to nothing goes to the front). The similarity of v to x sums, over
// the out-lines of v to b, val(v, b) * val(x, b) for the line of the same kind from x to
// b that FindLine(x, b) returns, then over the in-lines of v from b, val(b, v) *
// val(b, x) for the line of the same kind from b to x that FindLine(x, b) returns; an
// edge takes part in both walks. With fewer than 2 vertices the order is start.
// The similarities to the list are summed through the neighbours' lines, and only the
// gaps beside the similar elements and the first other gap are compared, in a list that
// orders its elements by labels: O(n + lines + the sum over v of the degrees of v's
// neighbours), and O(log n) amortised per insertion.
std::vector<int32_t> ClumpingOneMode(const net1& N, std::span<const int32_t> start,
                                     const ClumpingProgress& progress = {});

// 2-mode clumping: the rows start[1..m] and the columns start[m + 1..n] are clumped
// apart as above, with the similarity of v to x the sum over the lines of v (arcs and
// edges) to b of val(v, b) * val(x, b) for the edge that FindLine(x, b) returns (arcs
// between x and b give nothing). With fewer than 2 rows or 2 columns the order is start.
// The lines must all join a row to a column. Costs as ClumpingOneMode.
std::vector<int32_t> ClumpingTwoMode(const net1& N, std::span<const int32_t> start,
                                     const ClumpingProgress& progress = {});

}  // namespace omrex

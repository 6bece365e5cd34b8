// The order of lines: the vertex rings by neighbour number or by value, the network ring
// by value (Sort Lines), and the ring sort that the operations on two networks, the
// network products and the ring counts run before they merge line lists.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "model/core/records.h"
#include "netops/sparse_rows.h"

namespace omrex {

// Called during a long pass with the lines walked so far and the number of lines.
using LineProgress = std::function<void(int64_t done, int64_t total)>;

// The lines that leave each vertex, in the order of its ring: arcs at their tail, edges
// (and edge loops) at their smaller end, so every line once. The lines of v are
// lines[start[v] .. start[v + 1] - 1], v = 1..n.
struct LeavingLineLists {
  std::vector<int64_t> start;
  std::vector<linesp> lines;
  std::span<const linesp> at(int32_t v) const {
    const auto b = static_cast<size_t>(start[static_cast<size_t>(v)]);
    return {lines.data() + b, static_cast<size_t>(start[static_cast<size_t>(v) + 1]) - b};
  }
};

// Relinks every vertex ring of N so that from its oldest position its lines run by their
// other end ascending, then by relation number ascending; lines with equal keys stand in the
// reverse of their network-ring order, and a loop takes one place in its vertex's ring. The
// network ring is not touched. progress is called after every 2,000,000 lines of the walk
// over the network ring and once at its end (only when N has lines). With leaving, the
// lines that leave each vertex are listed in the new ring order. With productRows, the
// lines that leave each vertex as the products read them (arcs at their tail, edges at both
// ends, a loop once) become its row, in the new ring order: their other ends as columns
// and their values (n rows and columns).
// Runs on up to mostThreads cores: O(n + m) for the lines bucketed at their ends, plus
// O(d log d) for a vertex of d lines, 32 < d < 8192 (or any d > 32 when the lines belong to
// more than one relation); the results do not depend on the number of threads. Takes about
// 20 bytes per line end while it runs.
// With mayChange, it is asked once, before anything of N changes (the lines are bucketed
// by then), whether N may be changed; when it answers false, nothing is and the sort
// returns false (the lists and rows left empty). Else true.
bool SortRingsByNeighbour(net1& N, const LineProgress& progress = {},
                          LeavingLineLists* leaving = nullptr, SparseRows* productRows = nullptr,
                          int mostThreads = 8, const std::function<bool()>& mayChange = {});

// Relinks the network ring of N in the order given (every line of N once): the first line
// of the span becomes the oldest. The vertex rings are not touched.
void RelinkNetworkRing(net1& N, std::span<const linesp> order);

}  // namespace omrex

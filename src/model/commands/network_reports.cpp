/*
 * Relinks the line rings of CurrentNetwork by line value, and tells whether that network is purely
 * undirected or directed. The sort collects the lines of each vertex in one shared array, orders
 * each vertex's stretch and links it back into a ring, reusing the line records. The
 * classification only reads the lines and warns when it refuses.
 */
#include "model/commands/network_reports.h"

#include <algorithm>
#include <vector>

#include "model/core/clock.h"
#include "model/core/network.h"
#include "model/core/program_state.h"
#include "model/session/frontend.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {

void SortVertexRingsByValue(int64_t lineCount, uint8_t order) {
  kaz N = CurrentNetwork;
  if (!N) return;
  NetworkChanged(N);
  if (lineCount == 0) lineCount = CountLines(N);
  const double started = NowSeconds();
  const int32_t n = N->dimen;
  // Bucket every line at its ends in network-ring order (loops once).
  std::vector<int64_t> start(static_cast<size_t>(n) + 2, 0);
  ForEachLine(N, [&](linesp p) {
    // Counting one place ahead makes the sums below give first slots: 2, 1 and 3 lines at vertices
    // 1 to 3 start at 0, 2 and 3, ending at 6.
    ++start[static_cast<size_t>(p->i) + 1];
    if (p->j != p->i) ++start[static_cast<size_t>(p->j) + 1];
  });
  for (int32_t v = 1; v <= n; ++v) start[v + 1] += start[v];
  std::vector<linesp> slots(static_cast<size_t>(start[n + 1]));
  std::vector<int64_t> fill(start.begin(), start.end());
  int64_t seen = 0;
  // Every line is placed before any link changes, because this walk needs the old rings.
  ForEachLine(N, [&](linesp p) {
    slots[static_cast<size_t>(fill[p->i]++)] = p;
    if (p->j != p->i) slots[static_cast<size_t>(fill[p->j]++)] = p;
    if (++seen % 2000000 == 0)
      ReportLine(RealStr(100.0 * static_cast<double>(seen) / static_cast<double>(lineCount), 6, 2) +
                 "% lines sorted. Time spent: " + ElapsedTimeText(NowSeconds() - started).substr(0, 50));
  });
  // A line equal in value to earlier ones goes before them: reverse, then stable sort.
  for (int32_t v = 1; v <= n; ++v) {
    auto b = slots.begin() + start[v];
    auto e = slots.begin() + start[v + 1];
    if (b == e) {
      N->vl[v] = nullptr;
      continue;
    }
    std::reverse(b, e);
    if (order == 1)
      std::stable_sort(b, e, [](linesp a, linesp c) { return a->val < c->val; });
    else
      std::stable_sort(b, e, [](linesp a, linesp c) { return a->val > c->val; });
    for (auto it = b; it + 1 != e; ++it) SetLinkAt(*it, v, *(it + 1));
    SetLinkAt(*(e - 1), v, *b);
    // The ring is entered at its last line, whose link leads to the first in order; a single line
    // links to itself.
    N->vl[v] = *(e - 1);
  }
  ReportLine(RealStr(100.0, 6, 2) + "% lines sorted. Time spent: " +
             ElapsedTimeText(NowSeconds() - started).substr(0, 50));
}

// Returns 1 for edges only, 2 for arcs only, 0 when there is nothing to classify or the network is
// refused.
int SimpleNetworkKind() {
  kaz N = CurrentNetwork;
  if (!N || !N->l) return 0;
  bool loop = false, edges = false, arcs = false;
  ForEachLine(N, [&](linesp p) {
    if (p->i == p->j) loop = true;
    if (p->edge)
      edges = true;
    else
      arcs = true;
  });
  if (loop) {
    UI().ShowWarning("There are loops in the network. Remove them first.");
    return 0;
  }
  if (edges && arcs) {
    UI().ShowWarning("Network must be undirected or directed, not mixed.");
    return 0;
  }
  return edges ? 1 : 2;
}

}  // namespace omrex

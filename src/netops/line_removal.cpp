/*
 * Removes lines in two steps: a pass marks the unwanted ones by setting their k to 0, then one
 * purge takes the marked lines out. The removals by kind, triangle and value share one marking
 * pass over all lines and differ only in their test. The two arc edits walk each vertex ring from
 * its oldest line instead, so the caller must have sorted the rings by value first. Ranking
 * removes nothing and overwrites the arc values.
 */
#include "netops/line_removal.h"

#include "model/core/network.h"

namespace omrex {

namespace {

// Marks the lines for which remove(line) holds and purges them; the number removed.
template <class Remove>
int64_t RemoveMarked(net1& N, Remove&& remove) {
  int64_t removed = 0;
  ForEachLine(&N, [&](linesp p) {
    if (remove(*p)) {
      p->k = 0;
      ++removed;
    }
  });
  // Purging waits until the pass is over, so no line is taken out while the lines are being
  // walked. With nothing marked the purge is skipped.
  if (removed > 0) PurgeMarkedLines(&N, 1);
  return removed;
}

// Calls f(line) for every arc leaving v, from the oldest line of v's ring on.
template <class F>
void ForEachArcLeaving(const net1& N, int32_t v, F&& f) {
  const linesp start = N.vl[static_cast<size_t>(v)];
  for (linesp p = FirstLineAtInOrder(start, v, ModeOut); p;
       p = NextLineAtInOrder(start, p, v, ModeOut))
    f(p);
}

}  // namespace

int64_t RemoveLinesOfKind(net1& N, bool edges) {
  return RemoveMarked(N, [edges](const lines& l) { return l.edge == edges; });
}

int64_t RemoveTriangleArcs(net1& N, Triangle which) {
  const bool upper = which == Triangle::Upper;
  return RemoveMarked(N, [upper](const lines& l) {
    return !l.edge && l.i != l.j && l.smer == upper;
  });
}

int64_t RemoveLinesByValue(net1& N, const ValueSelection& s) {
  switch (s.kind) {
    case ValueSelection::Kind::Interval:
      // A lower limit above the upper one matches no line, and a NaN value fails the comparisons
      // of all three kinds, so such a line stays.
      return RemoveMarked(N, [&](const lines& l) { return s.lower <= l.val && l.val <= s.upper; });
    case ValueSelection::Kind::Below:
      return RemoveMarked(N, [&](const lines& l) { return l.val < s.threshold; });
    case ValueSelection::Kind::Above:
      return RemoveMarked(N, [&](const lines& l) { return l.val > s.threshold; });
  }
  return 0;
}

bool HasEdge(const net1& N) {
  bool edge = false;
  ForEachLine(&N, [&](linesp p) { edge = edge || p->edge; });
  return edge;
}

int64_t KeepFirstArcsAroundVertices(net1& N, int32_t k, bool ties) {
  if (k <= 0) return 0;
  int64_t removed = 0;
  for (int32_t v = 1; v <= N.dimen; ++v) {
    if (!N.vl[static_cast<size_t>(v)]) continue;
    int32_t j = 0;
    double kth = 0.0;
    ForEachArcLeaving(N, v, [&](linesp p) {
      if (++j <= k) {
        // kth is last set at the k-th arc and then stays fixed. With k = 2 and values 1, 2, 2, 3,
        // ties keeps the third arc because it equals 2 and removes the fourth; without ties both
        // go.
        kth = p->val;
      } else if (!(ties && p->val == kth)) {
        p->k = 0;
        ++removed;
      }
    });
  }
  if (removed > 0) PurgeMarkedLines(&N, 1);
  return removed;
}

void RankArcsInRings(net1& N) {
  NetworkChanged(&N);
  for (int32_t v = 1; v <= N.dimen; ++v) {
    if (!N.vl[static_cast<size_t>(v)]) continue;
    double previous = -RealInfinity;
    int32_t j = 0, rank = 1;
    ForEachArcLeaving(N, v, [&](linesp p) {
      ++j;
      // j counts every arc while rank moves only when the value changes, so 0.5, 0.7, 0.7, 0.9
      // become 1, 2, 2, 4. The old value must be saved in previous before the rank overwrites it,
      // or the next comparison would be against a rank.
      if (p->val != previous) rank = j;
      previous = p->val;
      p->val = rank;
    });
  }
}

}  // namespace omrex

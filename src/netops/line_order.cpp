// The ring sorts of line order.
#include "netops/line_order.h"

#include <algorithm>
#include <vector>

#include "model/core/network.h"

namespace omrex {
namespace {

constexpr int64_t kProgressLines = 2000000;

inline void SetLinkAt(lines* l, int32_t v, lines* target) {
  if (l->i == v) l->nexti = target;
  if (l->j == v) l->nextj = target;
}

// Puts l after the newest line of the ring of v and makes it the newest.
inline void AppendToRing(net1& N, lines* l, int32_t v) {
  lines* newest = N.vl[static_cast<size_t>(v)];
  if (!newest) {
    SetLinkAt(l, v, l);
  } else {
    SetLinkAt(l, v, LinkAt(newest, v));
    SetLinkAt(newest, v, l);
  }
  N.vl[static_cast<size_t>(v)] = l;
}

}  // namespace

void SortRingsByNeighbour(net1& N, const LineProgress& progress) {
  NetworkChanged(&N);
  const int32_t n = N.dimen;
  for (int32_t v = 1; v <= n; ++v) N.vl[static_cast<size_t>(v)] = nullptr;
  if (!N.l) return;
  const int64_t m = CountLines(&N);

  // The lines at every vertex, in the reverse of their network-ring order: bucket v is
  // slots[start[v] .. start[v + 1] - 1], filled from its end.
  std::vector<int64_t> start(static_cast<size_t>(n) + 2, 0);
  bool oneRelation = true;
  const int32_t firstRelation = N.l->nextl->nnum;
  ForEachLine(&N, [&](linesp p) {
    ++start[static_cast<size_t>(p->i) + 1];
    if (p->j != p->i) ++start[static_cast<size_t>(p->j) + 1];
    oneRelation = oneRelation && p->nnum == firstRelation;
  });
  for (size_t v = 1; v < start.size(); ++v) start[v] += start[v - 1];
  std::vector<int64_t> top(start.begin() + 1, start.end());  // top[v]: end of bucket v
  std::vector<linesp> slots(static_cast<size_t>(start.back()));
  int64_t walked = 0;
  ForEachLine(&N, [&](linesp p) {
    slots[static_cast<size_t>(--top[static_cast<size_t>(p->i)])] = p;
    if (p->j != p->i) slots[static_cast<size_t>(--top[static_cast<size_t>(p->j)])] = p;
    if (++walked % kProgressLines == 0 && progress) progress(walked, m);
  });
  if (progress) progress(m, m);
  std::vector<int64_t>().swap(top);

  // Lines of several relations: each bucket by relation number, keeping the reverse
  // ring order among equal numbers.
  if (!oneRelation) {
    for (int32_t v = 1; v <= n; ++v) {
      auto b = slots.begin() + start[static_cast<size_t>(v)];
      auto e = slots.begin() + start[static_cast<size_t>(v) + 1];
      if (e - b < 2) continue;
      if (std::is_sorted(b, e, [](linesp a, linesp c) { return a->nnum < c->nnum; })) continue;
      std::stable_sort(b, e, [](linesp a, linesp c) { return a->nnum < c->nnum; });
    }
  }

  // Walking the buckets by ascending vertex u hands every vertex v its lines by ascending
  // other end u, and those to one u in the bucket's order (relation, then reverse ring
  // order): appended in that order, each ring is sorted.
  constexpr int64_t kAhead = 8;
  const int64_t total = static_cast<int64_t>(slots.size());
  int64_t position = 0;
  for (int32_t u = 1; u <= n; ++u) {
    const int64_t end = start[static_cast<size_t>(u) + 1];
    for (; position < end; ++position) {
      if (position + kAhead < total) __builtin_prefetch(slots[static_cast<size_t>(position + kAhead)], 1);
      lines* l = slots[static_cast<size_t>(position)];
      AppendToRing(N, l, OtherEnd(l, u));
    }
  }
}

void RelinkNetworkRing(net1& N, std::span<const linesp> order) {
  NetworkChanged(&N);
  if (order.empty()) {
    N.l = nullptr;
    return;
  }
  for (size_t k = 0; k + 1 < order.size(); ++k) order[k]->nextl = order[k + 1];
  order.back()->nextl = order.front();
  N.l = order.back();
}

}  // namespace omrex

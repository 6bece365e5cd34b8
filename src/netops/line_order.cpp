// The ring sorts of line order.
#include "netops/line_order.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/core/network.h"

namespace omrex {
namespace {

constexpr int64_t kProgressLines = 2000000;

// A line at one of its ends v, with what the linking needs to know of that end in the low
// bits of the pointer (line records are 8-aligned), so that linking writes the record
// without reading it.
using EndRef = uintptr_t;
constexpr EndRef kAtI = 1;     // v is the end i: its link is nexti
constexpr EndRef kAtJ = 2;     // v is the end j: its link is nextj (both for a loop)
constexpr EndRef kLeaves = 4;  // l leaves v: an arc from its tail, an edge from its smaller end
constexpr EndRef kTags = 7;
static_assert(alignof(lines) >= 8);

inline EndRef RefAt(const lines* l, int32_t v) {
  EndRef r = reinterpret_cast<EndRef>(l);
  if (l->i == v) r |= kAtI;
  if (l->j == v) r |= kAtJ;
  if ((l->edge ? l->i : l->smer ? l->i : l->j) == v) r |= kLeaves;
  return r;
}
inline lines* LineOf(EndRef r) { return reinterpret_cast<lines*>(r & ~kTags); }
// The link of the line of r at its end v becomes target.
inline void LinkTo(EndRef r, lines* target) {
  lines* l = LineOf(r);
  if (r & kAtI) l->nexti = target;
  if (r & kAtJ) l->nextj = target;
}

// How far ahead the walks over the arrays ask for what they will touch.
constexpr int64_t kAhead = 16;

}  // namespace

void SortRingsByNeighbour(net1& N, const LineProgress& progress, LeavingLineLists* leaving) {
  NetworkChanged(&N);
  const int32_t n = N.dimen;
  const size_t vertices = static_cast<size_t>(n) + 2;
  if (leaving) {
    leaving->start.assign(vertices, 0);
    leaving->lines.clear();
  }
  if (!N.l) {
    for (int32_t v = 1; v <= n; ++v) N.vl[static_cast<size_t>(v)] = nullptr;
    return;
  }
  const int64_t m = CountLines(&N);

  // Every line at each of its ends (a loop once), bucketed by that end u in the reverse of
  // the network-ring order: bucket u is ends[start[u] .. start[u + 1] - 1], filled from its
  // end, and other[k] is the other end of ends[k]. The arrays are read and written at
  // random places: huge pages spare most address translations.
  std::vector<int64_t> start;
  AssignWithHugePages(start, vertices, 0);
  bool oneRelation = true;
  const int32_t firstRelation = N.l->nextl->nnum;
  ForEachLine(&N, [&](linesp p) {
    ++start[static_cast<size_t>(p->i) + 1];
    if (p->j != p->i) ++start[static_cast<size_t>(p->j) + 1];
    oneRelation = oneRelation && p->nnum == firstRelation;
  });
  for (size_t v = 1; v < vertices; ++v) start[v] += start[v - 1];
  const int64_t total = start.back();
  std::vector<EndRef> ends;
  std::vector<int32_t> other;
  AssignWithHugePages(ends, static_cast<size_t>(total), 0);
  AssignWithHugePages(other, static_cast<size_t>(total), 0);
  {
    std::vector<int64_t> top;  // top[u]: the end of bucket u, then its last place filled
    AssignWithHugePages(top, vertices - 1, 0);
    std::copy(start.begin() + 1, start.end(), top.begin());
    int64_t walked = 0;
    ForEachLine(&N, [&](linesp p) {
      size_t k = static_cast<size_t>(--top[static_cast<size_t>(p->i)]);
      ends[k] = RefAt(p, p->j);
      other[k] = p->j;
      if (p->j != p->i) {
        k = static_cast<size_t>(--top[static_cast<size_t>(p->j)]);
        ends[k] = RefAt(p, p->i);
        other[k] = p->i;
      }
      if (++walked % kProgressLines == 0 && progress) progress(walked, m);
    });
  }
  if (progress) progress(m, m);

  // Lines of several relations: each bucket by relation number, keeping the reverse ring
  // order among equal numbers.
  if (!oneRelation) {
    struct Entry {
      int32_t relation;
      int32_t other;
      EndRef end;
    };
    std::vector<Entry> bucket;
    for (int32_t u = 1; u <= n; ++u) {
      const size_t b = static_cast<size_t>(start[static_cast<size_t>(u)]);
      const size_t e = static_cast<size_t>(start[static_cast<size_t>(u) + 1]);
      if (e - b < 2) continue;
      bucket.clear();
      for (size_t k = b; k < e; ++k) bucket.push_back({LineOf(ends[k])->nnum, other[k], ends[k]});
      auto byRelation = [](const Entry& x, const Entry& y) { return x.relation < y.relation; };
      if (std::is_sorted(bucket.begin(), bucket.end(), byRelation)) continue;
      std::stable_sort(bucket.begin(), bucket.end(), byRelation);
      for (size_t k = b; k < e; ++k) {
        ends[k] = bucket[k - b].end;
        other[k] = bucket[k - b].other;
      }
    }
  }

  // Walking the buckets by ascending u hands every vertex v its lines by ascending other end
  // u, and those to one u in the bucket's order (relation, then reverse ring order): each is
  // linked after the last line handed to v so far. vl[v] holds v's first line meanwhile, and
  // last[v] its last.
  for (int32_t v = 1; v <= n; ++v) N.vl[static_cast<size_t>(v)] = nullptr;
  std::vector<EndRef> last;
  AssignWithHugePages(last, vertices - 1, 0);
  std::vector<int64_t> place;  // the next place of each vertex in the leaving lists
  if (leaving) {
    ForEachLine(&N, [&](linesp p) {
      ++leaving->start[static_cast<size_t>(p->edge ? p->i : p->smer ? p->i : p->j) + 1];
    });
    for (size_t v = 1; v < vertices; ++v) leaving->start[v] += leaving->start[v - 1];
    AssignWithHugePages(leaving->lines, static_cast<size_t>(m), nullptr);
    AssignWithHugePages(place, vertices - 1, 0);
    std::copy(leaving->start.begin(), leaving->start.end() - 1, place.begin());
  }
  for (int64_t k = 0; k < total; ++k) {
    if (k + 2 * kAhead < total) __builtin_prefetch(&last[static_cast<size_t>(other[static_cast<size_t>(k + 2 * kAhead)])]);
    if (k + kAhead < total)
      __builtin_prefetch(LineOf(last[static_cast<size_t>(other[static_cast<size_t>(k + kAhead)])]), 1);
    const size_t v = static_cast<size_t>(other[static_cast<size_t>(k)]);
    const EndRef r = ends[static_cast<size_t>(k)];
    if (last[v])
      LinkTo(last[v], LineOf(r));
    else
      N.vl[v] = LineOf(r);
    last[v] = r;
    if (leaving && (r & kLeaves)) leaving->lines[static_cast<size_t>(place[v]++)] = LineOf(r);
  }
  // Close each ring: the last line links to the first and is the ring's newest.
  for (int32_t v = 1; v <= n; ++v) {
    const EndRef r = last[static_cast<size_t>(v)];
    if (!r) continue;
    LinkTo(r, N.vl[static_cast<size_t>(v)]);
    N.vl[static_cast<size_t>(v)] = LineOf(r);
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

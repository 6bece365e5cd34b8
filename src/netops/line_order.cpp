// The ring sorts of line order.
#include "netops/line_order.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "model/core/adjacency_index.h"
#include "model/core/network.h"
#include "model/core/parallel.h"
#include "netops/vertex_buckets.h"

namespace omrex {
namespace {

constexpr int64_t kProgressLines = 2000000;

// Sorts the ends of a bucket stably by other end, through a scratch array of the same size:
// two passes by 16 bits each.
void RadixByOther(std::span<VertexEnd> ends, std::vector<VertexEnd>& scratch) {
  scratch.resize(ends.size());
  std::span<VertexEnd> from = ends, to(scratch.data(), scratch.size());
  for (int shift = 0; shift < 32; shift += 16) {
    std::vector<size_t> count((size_t{1} << 16) + 1, 0);
    for (const VertexEnd& e : from) ++count[((static_cast<uint32_t>(e.other) >> shift) & 0xFFFF) + 1];
    for (size_t d = 1; d < count.size(); ++d) count[d] += count[d - 1];
    for (const VertexEnd& e : from) to[count[(static_cast<uint32_t>(e.other) >> shift) & 0xFFFF]++] = e;
    std::swap(from, to);
  }
  // After an even number of passes the sorted ends are back in place.
}

// Sorts the ends of a bucket stably by other end, then relation number: by insertion when
// few, by digits when many of one relation.
void SortBucket(std::span<VertexEnd> ends, bool oneRelation, std::vector<VertexEnd>& scratch) {
  constexpr size_t kFew = 32, kMany = 8192;
  if (ends.size() < 2) return;
  auto before = [oneRelation](const VertexEnd& x, const VertexEnd& y) {
    if (x.other != y.other) return x.other < y.other;
    return !oneRelation && LineOf(x.ref)->nnum < LineOf(y.ref)->nnum;
  };
  if (ends.size() <= kFew) {
    for (size_t k = 1; k < ends.size(); ++k) {
      const VertexEnd t = ends[k];
      size_t j = k;
      for (; j > 0 && before(t, ends[j - 1]); --j) ends[j] = ends[j - 1];
      ends[j] = t;
    }
  } else if (oneRelation && ends.size() >= kMany) {
    RadixByOther(ends, scratch);
  } else {
    std::stable_sort(ends.begin(), ends.end(), before);
  }
}

// Counts by vertex (count of v at v + 1) become the starts of their lists; returns the total.
size_t CountsToStarts(std::vector<int64_t>& listStart) {
  for (size_t v = 1; v < listStart.size(); ++v) listStart[v] += listStart[v - 1];
  return static_cast<size_t>(listStart.back());
}

// Copies the ends that keep(v, end) selects, bucket by bucket, as lists by vertex from
// listStart[v] on.
template <class Keep, class Put>
void CollectEnds(int32_t n, int threads, const std::vector<int64_t>& start, const std::unique_ptr<VertexEnd[]>& ends,
                 const std::vector<int64_t>& listStart, const Keep& keep, const Put& put) {
  OnThreads(threads, [&](int t) {
    for (int32_t v = RangeFrom(n, threads, t); v < RangeFrom(n, threads, t + 1); ++v) {
      auto slot = static_cast<size_t>(listStart[static_cast<size_t>(v)]);
      for (int64_t k = start[static_cast<size_t>(v)]; k < start[static_cast<size_t>(v) + 1]; ++k) {
        const VertexEnd& e = ends[static_cast<size_t>(k)];
        if (keep(v, e)) put(slot++, e);
      }
    }
  });
}

// Whether the network ring of N (m lines) runs through the pool's live records in the order
// of their slots (as in a network read from a file or built in one go), found on several
// threads without walking the ring; then oneRelation tells whether its lines all have one
// relation number.
bool RingFollowsSlots(const net1& N, int64_t m, int threads, bool& oneRelation) {
  // Per run of slots: its first and last live records, how many, whether each live record
  // but the last links to the next live one, and whether they all have the first's relation.
  struct Run {
    const lines* first = nullptr;
    const lines* last = nullptr;
    int64_t live = 0;
    bool linked = true;
    bool oneRelation = true;
  };
  const std::vector<SlotRun> slots = SlotRuns(N.pool);
  std::vector<Run> runs(slots.size());
  OnThreadsTaking(slots.size(), threads, [&](size_t r) {
    Run& run = runs[r];
    for (const lines* p = slots[r].records; p < slots[r].records + slots[r].count; ++p) {
      if (p->i < 1) continue;
      if (run.last && run.last->nextl != p) run.linked = false;
      if (!run.first) run.first = p;
      if (p->nnum != run.first->nnum) run.oneRelation = false;
      run.last = p;
      ++run.live;
    }
  });
  const lines *first = nullptr, *last = nullptr;
  int64_t live = 0;
  oneRelation = true;
  for (const Run& run : runs) {
    if (!run.first) continue;
    if (!run.linked || (last && last->nextl != run.first)) return false;
    live += run.live;
    if (!first) first = run.first;
    last = run.last;
    oneRelation = oneRelation && run.oneRelation && run.first->nnum == first->nnum;
  }
  return live == m && last == N.l && last->nextl == first;
}

}  // namespace

bool SortRingsByNeighbour(net1& N, const LineProgress& progress, LeavingLineLists* leaving, SparseRows* productRows,
                          int mostThreads, const std::function<bool()>& mayChange) {
  const int32_t n = N.dimen;
  const size_t vertices = static_cast<size_t>(n) + 2;
  if (leaving) {
    leaving->start.assign(vertices, 0);
    leaving->lines.clear();
  }
  if (productRows) {
    *productRows = SparseRows{};
    productRows->rows = productRows->columns = n;
    productRows->start.assign(vertices, 0);
  }
  if (!N.l) {
    if (mayChange && !mayChange()) return false;
    NetworkChanged(&N);
    for (int32_t v = 1; v <= n; ++v) N.vl[static_cast<size_t>(v)] = nullptr;
    return true;
  }
  const int64_t m = CountLines(&N);

  // The network ring, oldest first: the pool's live records in the order of their slots
  // when it runs through them so, else a list made by walking it.
  const int threads = WorkerThreads(mostThreads);
  bool oneRelation = true;
  const bool inSlotOrder = m >= 65536 && RingFollowsSlots(N, m, threads, oneRelation);
  std::vector<lines*> order;
  if (!inSlotOrder) {
    order.reserve(static_cast<size_t>(m));
    int64_t walked = 0;
    ForEachLine(&N, [&](linesp p) {
      order.push_back(p);
      if (++walked % kProgressLines == 0 && progress) progress(walked, m);
    });
    const int32_t firstRelation = order.front()->nnum;
    std::atomic<bool> mixed{false};
    const int shares = m >= 65536 ? threads : 1;
    OnThreads(shares, [&](int t) {
      const auto from = order.begin() + m * t / shares, to = order.begin() + m * (t + 1) / shares;
      if (!std::all_of(from, to, [&](const lines* p) { return p->nnum == firstRelation; })) mixed = true;
    });
    oneRelation = !mixed;
  } else if (progress) {
    for (int64_t walked = kProgressLines; walked <= m; walked += kProgressLines) progress(walked, m);
  }
  if (progress) progress(m, m);

  // Each ring from its oldest position: the lines at v by other end, then relation number,
  // lines with equal keys newest first (the bucket holds them oldest first).
  std::vector<int64_t> start;
  std::unique_ptr<VertexEnd[]> ends;
  // With productRows, the ends the products read (edges, and arcs at their tails) are the
  // entries of the rows, written as each vertex is done.
  auto productEnd = [](const VertexEnd& e) -> int64_t { return e.spare == 1 || (e.ref & kLeaves) != 0; };
  // Nothing of N changes before the lines are bucketed.
  bool refused = false;
  auto change = [&] {
    refused = mayChange && !mayChange();
    if (!refused) NetworkChanged(&N);
  };
  auto sized = [&](int64_t entries) {
    change();
    if (!productRows || refused) return;
    productRows->column.resize(static_cast<size_t>(entries));
    productRows->value.resize(static_cast<size_t>(entries));
    productRows->start[static_cast<size_t>(n) + 1] = entries;
  };
  // Each worker's room for sorting a large bucket, freed when the pass ends.
  std::vector<std::vector<VertexEnd>> scratch;
  auto atVertex = [&](int worker, int32_t v, std::span<VertexEnd> bucket, int64_t entry) {
    if (refused) return;
    std::reverse(bucket.begin(), bucket.end());
    SortBucket(bucket, oneRelation, scratch[static_cast<size_t>(worker)]);
    if (productRows) productRows->start[static_cast<size_t>(v)] = entry;
    if (bucket.empty()) {
      N.vl[static_cast<size_t>(v)] = nullptr;
      return;
    }
    int64_t leavingCount = 0;
    for (size_t k = 0; k < bucket.size(); ++k) {
      const VertexEnd& e = bucket[k];
      LinkTo(e.ref, LineOf(bucket[k + 1 < bucket.size() ? k + 1 : 0].ref));
      leavingCount += (e.ref & kLeaves) != 0;
    }
    N.vl[static_cast<size_t>(v)] = LineOf(bucket.back().ref);
    if (productRows) {
      for (const VertexEnd& e : bucket) {
        if (!productEnd(e)) continue;
        productRows->column[static_cast<size_t>(entry)] = e.other;
        productRows->value[static_cast<size_t>(entry)] = LineOf(e.ref)->val;
        ++entry;
      }
    }
    if (leaving) leaving->start[static_cast<size_t>(v) + 1] = leavingCount;
  };
  auto bucket = [&](const auto& shares) {
    scratch.resize(static_cast<size_t>(std::max(shares.size(), 1)));
    if (productRows)
      BucketByVertex(n, shares, start, ends, productEnd, sized, atVertex);
    else
      BucketByVertex(n, shares, start, ends, NoEndWeights{}, sized, atVertex);
  };
  if (inSlotOrder)
    bucket(SlotShares{SplitSlots(N.pool, static_cast<int>(std::min<int64_t>(threads, m / 16384 + 1)))});
  else
    bucket(SharesOf(order, threads));
  if (refused) {
    if (leaving) leaving->start.assign(vertices, 0);
    if (productRows) productRows->start.assign(vertices, 0);
    return false;
  }
  order = {};
  if (leaving) {
    leaving->lines.resize(CountsToStarts(leaving->start));
    CollectEnds(n, m >= 65536 ? threads : 1, start, ends, leaving->start,
                [](int32_t, const VertexEnd& e) { return (e.ref & kLeaves) != 0; },
                [&](size_t slot, const VertexEnd& e) { leaving->lines[slot] = LineOf(e.ref); });
  }
  return true;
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

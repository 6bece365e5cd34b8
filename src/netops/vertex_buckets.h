// The lines of a list handed to their ends: for every vertex, the lines at it in the order of
// the list, found on every core. The ring sorts and the bulk addition of lines link the
// vertex rings from these buckets.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

#include "model/core/adjacency_index.h"
#include "model/core/network.h"
#include "model/core/parallel.h"
#include "model/core/records.h"

namespace omrex {

// A line at one of its ends v, with what the linking needs to know of that end in the low
// bits of the pointer (line records are 8-aligned), so that linking writes the record
// without reading it.
using EndRef = uintptr_t;
inline constexpr EndRef kAtI = 1;     // v is the end i: its link is nexti
inline constexpr EndRef kAtJ = 2;     // v is the end j: its link is nextj (both for a loop)
inline constexpr EndRef kLeaves = 4;  // l leaves v: an arc from its tail, an edge from its smaller end
inline constexpr EndRef kTags = 7;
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

// Asks for the fields of l that ring linking reads and writes (the ends, the ring links and
// the value) to be brought into the cache, for writing.
inline void PrefetchRecord(const lines* l) {
  __builtin_prefetch(&l->i, 1);
  __builtin_prefetch(&l->val, 1);
}

// The weights of BucketByVertex when there are none.
struct NoEndWeights {};

// A line at a vertex: the line with the tags of that end, and its other end (the vertex
// itself for a loop). `spare` is 1 for an edge and 0 for an arc when the buckets are made
// (so that no one reads the record for it), then free for the caller.
struct VertexEnd {
  EndRef ref;
  int32_t other;
  int32_t spare;
};
static_assert(sizeof(VertexEnd) == 16);

// A list of lines cut into shares for threads: share t of `shares` lists list[m t / shares
// .. m (t + 1) / shares - 1].
struct LineListShares {
  std::span<lines* const> list;
  int shares = 1;
  int size() const { return shares; }
  template <class F>
  void each(int t, const F& f) const {
    const auto m = static_cast<int64_t>(list.size());
    for (int64_t k = m * t / shares; k < m * (t + 1) / shares; ++k) f(list[static_cast<size_t>(k)]);
  }
};

// The live lines of a pool in the order of their slots, cut into shares for threads: share t
// lists the live records of parts[t] (as SplitSlots gives them).
struct SlotShares {
  std::vector<std::vector<SlotRun>> parts;
  int size() const { return static_cast<int>(parts.size()); }
  template <class F>
  void each(int t, const F& f) const {
    for (const SlotRun& run : parts[static_cast<size_t>(t)])
      for (const lines* p = run.records; p < run.records + run.count; ++p)
        if (p->i >= 1) f(const_cast<lines*>(p));
  }
};

// The counts of each thread's items by block (place[t][b]) become the first place of each
// thread's items in each block, the threads' items one after another within a block;
// returns where each block starts (blocks + 1 entries, the last the total).
inline std::vector<int64_t> PlacesFromCounts(std::vector<std::vector<int64_t>>& place, size_t blocks) {
  std::vector<int64_t> blockStart(blocks + 1, 0);
  for (size_t b = 0; b < blocks; ++b) {
    int64_t at = blockStart[b];
    for (std::vector<int64_t>& counts : place) at += std::exchange(counts[b], at);
    blockStart[b + 1] = at;
  }
  return blockStart;
}

// Every line of `order` (the shares one after another) at each of its ends (a loop once),
// bucketed by that end: the lines at v are ends[start[v] .. start[v + 1] - 1], in the order
// of `order`. Then at(worker, v, bucket, offset) is called for every vertex v = 1..n (also
// those without lines), on as many threads as `order` has shares, each on a block of
// consecutive vertices; worker (below the number of shares) tells the threads apart, so
// that at may keep a scratch for each; at may reorder the bucket and write the ring links
// of v, but nothing shared beyond that; before the first at, sized(total weight) is called
// once on the calling thread. Each end also weighs weigh(end) units (0 or more; the end as the
// bucket first holds it; NoEndWeights: none), for a caller that writes something for some
// ends into one array, vertex after vertex: offset is the weight of the ends at the
// vertices before v. The buckets do not depend on the number of threads. O(n + m); takes
// 16 bytes per line end (in ends) and 8 per vertex.
template <class Shares, class Weigh, class Sized, class AtVertex>
void BucketByVertex(int32_t n, const Shares& order, std::vector<int64_t>& start, std::unique_ptr<VertexEnd[]>& ends,
                    const Weigh& weigh, const Sized& sized, const AtVertex& at) {
  constexpr bool kWeighed = !std::is_same_v<Weigh, NoEndWeights>;
  constexpr int kBlockBits = 12;  // 4096 vertices a block
  const auto blocks = static_cast<size_t>((int64_t{n} >> kBlockBits) + 1);
  const int threads = std::max(order.size(), 1);
  // Each thread takes one share of the list: it counts its ends by block, then places them
  // in its own part of each block, so that a block lists its ends in the order of the list.
  std::vector<std::vector<int64_t>> place(static_cast<size_t>(threads), std::vector<int64_t>(blocks, 0));
  std::vector<std::vector<int64_t>> weight(kWeighed ? static_cast<size_t>(threads) : 0, std::vector<int64_t>(blocks, 0));
  // An end as it is placed: while placed by block it keeps its vertex in `spare` and its
  // other end negated for an edge; then as the bucket holds it.
  auto placed = [](const lines* p, int32_t v, int32_t other) {
    return VertexEnd{RefAt(p, v), p->edge ? -other : other, v};
  };
  auto held = [](const VertexEnd& x) { return VertexEnd{x.ref, x.other < 0 ? -x.other : x.other, x.other < 0 ? 1 : 0}; };
  OnThreads(threads, [&](int t) {
    std::vector<int64_t>& count = place[static_cast<size_t>(t)];
    order.each(t, [&](const lines* p) {
      ++count[static_cast<size_t>(p->i >> kBlockBits)];
      if (p->j != p->i) ++count[static_cast<size_t>(p->j >> kBlockBits)];
      if constexpr (kWeighed) {
        std::vector<int64_t>& w = weight[static_cast<size_t>(t)];
        w[static_cast<size_t>(p->i >> kBlockBits)] += weigh(held(placed(p, p->i, p->j)));
        if (p->j != p->i) w[static_cast<size_t>(p->j >> kBlockBits)] += weigh(held(placed(p, p->j, p->i)));
      }
    });
  });
  const std::vector<int64_t> blockStart = PlacesFromCounts(place, blocks);
  std::vector<int64_t> blockWeight(kWeighed ? blocks + 1 : 0, 0);
  if constexpr (kWeighed) {
    for (size_t b = 0; b < blocks; ++b) {
      blockWeight[b + 1] = blockWeight[b];
      for (int t = 0; t < threads; ++t) blockWeight[b + 1] += weight[static_cast<size_t>(t)][b];
    }
  }
  weight.clear();
  // Written once on several threads before any read: no huge pages (their faults may wait
  // for the kernel to compact memory) and no zeroing.
  ends = std::make_unique_for_overwrite<VertexEnd[]>(static_cast<size_t>(blockStart[blocks]));
  OnThreads(threads, [&](int t) {
    std::vector<int64_t>& next = place[static_cast<size_t>(t)];
    order.each(t, [&](const lines* p) {
      ends[static_cast<size_t>(next[static_cast<size_t>(p->i >> kBlockBits)]++)] = placed(p, p->i, p->j);
      if (p->j != p->i) ends[static_cast<size_t>(next[static_cast<size_t>(p->j >> kBlockBits)]++)] = placed(p, p->j, p->i);
    });
  });
  place.clear();
  start.assign(static_cast<size_t>(n) + 2, 0);
  sized(kWeighed ? blockWeight[blocks] : 0);
  // Each block sorts its ends by vertex (stably, by counting through a copy) in place, then
  // hands each vertex its bucket.
  std::atomic<size_t> nextBlock{0};
  OnThreads(std::min<int>(threads, static_cast<int>(blocks)), [&](int worker) {
    std::vector<int64_t> fill;
    std::vector<VertexEnd> copy;
    for (size_t b; (b = nextBlock.fetch_add(1)) < blocks;) {
      const auto v0 = static_cast<int32_t>(std::max<size_t>(b << kBlockBits, 1));
      const auto v1 = static_cast<int32_t>(std::min<size_t>(((b + 1) << kBlockBits) - 1, static_cast<size_t>(n)));
      if (v1 < v0) continue;
      const auto e0 = static_cast<size_t>(blockStart[b]), e1 = static_cast<size_t>(blockStart[b + 1]);
      copy.assign(ends.get() + e0, ends.get() + e1);
      fill.assign(static_cast<size_t>(v1 - v0) + 2, 0);
      for (const VertexEnd& x : copy) ++fill[static_cast<size_t>(x.spare - v0) + 1];
      fill[0] = static_cast<int64_t>(e0);
      for (size_t x = 1; x < fill.size(); ++x) fill[x] += fill[x - 1];
      for (int32_t v = v0; v <= v1; ++v) start[static_cast<size_t>(v)] = fill[static_cast<size_t>(v - v0)];
      if (v1 == n) start[static_cast<size_t>(n) + 1] = static_cast<int64_t>(e1);
      for (const VertexEnd& x : copy) ends[static_cast<size_t>(fill[static_cast<size_t>(x.spare - v0)]++)] = held(x);
      // The records of the lines are at random places: each is asked for a few ends ahead
      // of its vertex, so that several are on their way at once.
      constexpr size_t kAhead = 16;
      size_t asked = e0;
      int64_t offset = kWeighed ? blockWeight[b] : 0;
      for (int32_t v = v0; v <= v1; ++v) {
        const auto b0 = static_cast<size_t>(start[static_cast<size_t>(v)]);
        const auto b1 = static_cast<size_t>(fill[static_cast<size_t>(v - v0)]);
        for (const size_t want = std::min(e1, b1 + kAhead); asked < want; ++asked)
          PrefetchRecord(LineOf(ends[asked].ref));
        const std::span<VertexEnd> bucket(ends.get() + b0, b1 - b0);
        int64_t w = 0;
        if constexpr (kWeighed)
          for (const VertexEnd& e : bucket) w += weigh(e);
        at(worker, v, bucket, offset);
        offset += w;
      }
    }
  });
}

// Shares of a list for up to `threads` threads, none of fewer than about 16,384 lines.
inline LineListShares SharesOf(std::span<lines* const> order, int threads) {
  return {order, static_cast<int>(std::clamp<int64_t>(threads, 1, static_cast<int64_t>(order.size()) / 16384 + 1))};
}

// The same without weights, for a list on up to `threads` threads: at(v, bucket).
template <class AtVertex>
void BucketByVertex(int32_t n, std::span<lines* const> order, int threads, std::vector<int64_t>& start,
                    std::unique_ptr<VertexEnd[]>& ends, const AtVertex& at) {
  BucketByVertex(n, SharesOf(order, threads), start, ends, NoEndWeights{}, [](int64_t) {},
                 [&](int, int32_t v, std::span<VertexEnd> bucket, int64_t) { at(v, bucket); });
}

// Items 0 .. count - 1 (count below 2^32), each at the vertex vertexOf(k) (1..n, or 0 for
// an item at no vertex), bucketed by that vertex: then at(v, bucket) is called for every
// vertex v = 1..n with the items at v in increasing order, on up to `threads` threads, each
// on a block of consecutive vertices; it may write what belongs to v but nothing shared
// beyond that. vertexOf is called twice for each item, on several threads. O(n + count);
// takes 12 bytes per item and 8 per vertex of a block.
template <class VertexOf, class AtVertex>
void BucketItemsByVertex(int32_t n, int64_t count, int threads, const VertexOf& vertexOf, const AtVertex& at) {
  constexpr int kBlockBits = 12;  // 4096 vertices a block
  const auto blocks = static_cast<size_t>((int64_t{n} >> kBlockBits) + 1);
  threads = static_cast<int>(std::clamp<int64_t>(threads, 1, count / 16384 + 1));
  // As in BucketByVertex: each thread counts the items of its share by block, then places
  // them in its own part of each block, so that a block lists its items in increasing order.
  std::vector<std::vector<int64_t>> place(static_cast<size_t>(threads), std::vector<int64_t>(blocks, 0));
  auto share = [&](int t) { return std::pair{count * t / threads, count * (t + 1) / threads}; };
  OnThreads(threads, [&](int t) {
    std::vector<int64_t>& counts = place[static_cast<size_t>(t)];
    const auto [from, to] = share(t);
    for (int64_t k = from; k < to; ++k)
      if (const int32_t v = vertexOf(k); v >= 1) ++counts[static_cast<size_t>(v >> kBlockBits)];
  });
  const std::vector<int64_t> blockStart = PlacesFromCounts(place, blocks);
  struct Item {
    uint32_t k;
    int32_t v;
  };
  const auto total = static_cast<size_t>(blockStart[blocks]);
  auto byBlock = std::make_unique_for_overwrite<Item[]>(total);
  auto items = std::make_unique_for_overwrite<uint32_t[]>(total);
  OnThreads(threads, [&](int t) {
    std::vector<int64_t>& next = place[static_cast<size_t>(t)];
    const auto [from, to] = share(t);
    for (int64_t k = from; k < to; ++k)
      if (const int32_t v = vertexOf(k); v >= 1)
        byBlock[static_cast<size_t>(next[static_cast<size_t>(v >> kBlockBits)]++)] = {static_cast<uint32_t>(k), v};
  });
  place.clear();
  // Each block sorts its items by vertex (stably, by counting) and hands each vertex its bucket.
  std::atomic<size_t> nextBlock{0};
  OnThreads(std::min<int>(threads, static_cast<int>(blocks)), [&](int) {
    std::vector<int64_t> fill;
    for (size_t b; (b = nextBlock.fetch_add(1)) < blocks;) {
      const auto v0 = static_cast<int32_t>(std::max<size_t>(b << kBlockBits, 1));
      const auto v1 = static_cast<int32_t>(std::min<size_t>(((b + 1) << kBlockBits) - 1, static_cast<size_t>(n)));
      if (v1 < v0) continue;
      const auto e0 = static_cast<size_t>(blockStart[b]), e1 = static_cast<size_t>(blockStart[b + 1]);
      fill.assign(static_cast<size_t>(v1 - v0) + 2, 0);
      for (size_t e = e0; e < e1; ++e) ++fill[static_cast<size_t>(byBlock[e].v - v0) + 1];
      fill[0] = static_cast<int64_t>(e0);
      for (size_t x = 1; x < fill.size(); ++x) fill[x] += fill[x - 1];
      for (size_t e = e0; e < e1; ++e) items[static_cast<size_t>(fill[static_cast<size_t>(byBlock[e].v - v0)]++)] = byBlock[e].k;
      // fill[v - v0] is now the end of v's bucket, which starts where the previous one ends.
      auto begin = static_cast<size_t>(e0);
      for (int32_t v = v0; v <= v1; ++v) {
        const auto end = static_cast<size_t>(fill[static_cast<size_t>(v - v0)]);
        at(v, std::span<const uint32_t>(items.get() + begin, end - begin));
        begin = end;
      }
    }
  });
}

}  // namespace omrex

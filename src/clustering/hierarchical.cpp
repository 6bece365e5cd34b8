#include "clustering/hierarchical.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

#include "model/core/memory_status.h"
#include "model/core/network.h"
#include "model/core/parallel.h"
#include "model/text/text_routines.h"

namespace omrex {

LanceWilliams StartCoefficients(HierarchicalMethod method, const LanceWilliams& given) {
  LanceWilliams c = given;
  if (method == HierarchicalMethod::Minimum || method == HierarchicalMethod::Maximum) {
    c.alpha1 = c.alpha2 = 0.5;
    c.gamma = static_cast<double>(static_cast<int>(method)) - 2.5;
  } else if (method == HierarchicalMethod::General) {
    if (c.alpha1 * c.alpha1 + c.alpha2 * c.alpha2 + c.beta * c.beta + c.gamma * c.gamma < 1e-6)
      c = {0.625, 0.625, -0.25, 0.0};
  }
  return c;
}

bool IsNonmonotonic(const LanceWilliams& c) { return c.alpha1 + c.alpha2 + c.beta < 1.0; }

bool IsSingleLinkageUpdate(HierarchicalMethod method, const LanceWilliams& c) {
  const LanceWilliams s = StartCoefficients(method, c);
  return method == HierarchicalMethod::Minimum && s.alpha1 == 0.5 && s.alpha2 == 0.5 &&
         s.beta == 0.0 && s.gamma == -0.5;
}

std::string HierarchicalMethodName(HierarchicalMethod method, const LanceWilliams& c) {
  switch (method) {
    case HierarchicalMethod::General:
      return "General " + RealStr(c.alpha1, 0, 2) + " " + RealStr(c.alpha2, 0, 2) + " " +
             RealStr(c.beta, 0, 2) + " " + RealStr(c.gamma, 0, 2);
    case HierarchicalMethod::Minimum: return "Minimum";
    case HierarchicalMethod::Maximum: return "Maximum";
    case HierarchicalMethod::Average: return "Average";
    case HierarchicalMethod::Ward: return "Ward";
    case HierarchicalMethod::WardSquared: return "Ward^2";
  }
  return "";
}

namespace {

// Writing fresh pages is bound by how fast the kernel gives them, which several threads
// asking at once make faster.
constexpr int kMostTouchThreads = 8;

// Blocks from this size on are mapped apart.
constexpr size_t kMapFrom = size_t{1} << 20;

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

// Has the kernel give the pages of d[0, count) before they are written (new pages come
// zeroed), on several threads, which take pieces in turn: taken while the lines are read,
// the faults cost more (the clearing of each page competes with the reads). A kernel
// without the call leaves the pages to be given as they are written.
void PreparePages(double* d, size_t count) {
  if (count * sizeof(double) < kMapFrom) return;  // a few pages, maybe of the heap
  static const auto page = static_cast<uintptr_t>(::sysconf(_SC_PAGESIZE));
  constexpr size_t kPiece = size_t{1} << 18;  // 2 MB
  const size_t pieces = (count + kPiece - 1) / kPiece;
  const int threads = count < (size_t{1} << 20) ? 1 : WorkerThreads(kMostTouchThreads);
  std::atomic<size_t> next{0};
  OnThreads(threads, [&](int) {
    for (size_t k; (k = next.fetch_add(1, std::memory_order_relaxed)) < pieces;) {
      const uintptr_t from = reinterpret_cast<uintptr_t>(d + k * kPiece) & ~(page - 1);
      const uintptr_t to = reinterpret_cast<uintptr_t>(d + std::min(count, (k + 1) * kPiece));
      ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
    }
  });
}

// The lower half of the n x n matrix at base mirrors the upper one, a tile at a time; the
// threads take the bands of tile rows in turn (each writes only its own rows' lower parts).
void MirrorUpperHalf(double* base, size_t un) {
  constexpr size_t kTile = 64;
  const size_t bands = (un + kTile - 1) / kTile;
  std::atomic<size_t> next{0};
  OnThreads(un < 2048 ? 1 : WorkerThreads(kMostTouchThreads), [&](int) {
    for (size_t band; (band = next.fetch_add(1, std::memory_order_relaxed)) < bands;) {
      const size_t bi = band * kTile;
      for (size_t bj = 0; bj <= bi; bj += kTile)
        for (size_t i = bi; i < std::min(bi + kTile, un); ++i)
          for (size_t j = bj; j < std::min(bj + kTile, i); ++j) base[i * un + j] = base[j * un + i];
    }
  });
}

}  // namespace

std::vector<int64_t> TriangleRowStarts(int32_t n) {
  std::vector<int64_t> start(static_cast<size_t>(n) + 1, 0);
  for (int64_t i = 1; i <= n; ++i)
    start[static_cast<size_t>(i)] = (i - 1) * (2 * int64_t{n} - i + 2) / 2 - i;
  return start;
}

void* ZeroPagesAllocate(size_t bytes) {
  // Small blocks from the heap, zeroed there; large ones mapped, whose pages the kernel
  // gives zeroed when they are first written.
  if (bytes < kMapFrom) {
    void* p = std::calloc(std::max<size_t>(bytes, 1), 1);
    if (!p) throw std::bad_alloc();
    return p;
  }
  void* p = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (p == MAP_FAILED) throw std::bad_alloc();
  // Not asked to be large pages: with the network's lines holding most of the free large
  // blocks, the kernel would compact memory to make more while the matrix is first
  // written, which at 10^4 items took ten times as long as the faults of small pages.
  return p;
}

void ZeroPagesFree(void* p, size_t bytes) noexcept {
  if (!p) return;
  if (bytes < kMapFrom)
    std::free(p);
  else
    ::munmap(p, bytes);
}

DissimilarityTriangle::DissimilarityTriangle(int32_t n) : n_(n) {
  d_.resize(static_cast<size_t>(Bytes(n) / static_cast<int64_t>(sizeof(double))));
}

// From this many items on, the triangle serves every method. The full matrix is then far
// larger than the processor's caches, so that its reads in memory order gain less, and the
// fresh pages of its second half, which the first writes fetch from the system one by one,
// cost more than they gain (measured at 10^4 items: complete, average and Ward^2 linkage
// 25-35% faster on the triangle, its fill less than half as long).
constexpr int32_t kFullMatrixBelow = 4096;

DissimilarityTriangle::DissimilarityTriangle(int32_t n, HierarchicalMethod method) : n_(n) {
  const int64_t square = static_cast<int64_t>(n) * n * static_cast<int64_t>(sizeof(double));
  const int64_t available = AvailableMemory();
  if (method != HierarchicalMethod::Minimum && n >= 2 && n < kFullMatrixBelow && available >= 0 &&
      square <= available) {
    try {
      d_.resize(static_cast<size_t>(n) * static_cast<size_t>(n));
      full_ = true;
      return;
    } catch (const std::bad_alloc&) {
      d_ = Values();
    }
  }
  d_.resize(static_cast<size_t>(Bytes(n) / static_cast<int64_t>(sizeof(double))));
}

std::vector<LineChunk> LineSlotChunks(const net1& N, int64_t& slots) {
  std::vector<LineChunk> chunks;
  const uint32_t chunkSlots = std::max<uint32_t>(LineSlotPasses::chunkSlots, 1);
  slots = 0;
  N.pool.forEachSegment([&](uint32_t, const lines* records, uint32_t count) {
    slots += count;
    for (uint32_t k = 0; k < count; k += chunkSlots) {
      if (!chunks.empty()) chunks.back().next = records + k;
      chunks.push_back(LineChunk{records + k, std::min(chunkSlots, count - k), nullptr});
    }
  });
  if (!chunks.empty()) chunks.back().next = chunks.front().records;
  return chunks;
}

namespace {

// The pairs of the lines as they follow one another in the slots, by four keys: (smaller
// end, larger end), the other way round, (tail, head) and (head, tail). When the first or
// the second ascends strictly, no pair has two lines, and the order in which they are
// written does not matter. When the third does, a pair has at most two lines, one each
// way, and the one from the larger end comes later; when the fourth does, the one from
// the smaller end comes later.
constexpr int kKeys = 4;
inline uint64_t PairKey(int32_t x, int32_t y) {
  return uint64_t{static_cast<uint32_t>(x)} << 32 | static_cast<uint32_t>(y);
}
// The ends of line l as items of D of n items, a < b; false for a freed slot, a loop or an
// end beyond the items.
inline bool ItemEnds(const lines& l, int32_t n, int32_t& a, int32_t& b) {
  a = std::min(l.i, l.j);
  b = std::max(l.i, l.j);
  return a >= 1 && b <= n && a != b;
}

// How the lines of a chunk of slots follow one another.
struct SlotOrder {
  uint64_t first[kKeys] = {}, last[kKeys] = {};
  bool ascends[kKeys] = {true, true, true, true};
  bool any = false;
  // Every slot holds a line whose ring link leads to the line in the next slot.
  bool ringInSlots = true;
  bool done = false;
  // By every key; else by row alone (and they ascend so).
  bool tracked = false;

  // The order of a chunk's lines by every key.
  static SlotOrder Of(const LineChunk& chunk, int32_t n) {
    SlotOrder o;
    for (uint32_t k = 0; k < chunk.count; ++k) {
      const lines& l = chunk.records[k];
      o.ringInSlots = o.ringInSlots && l.i != 0 &&
                      l.nextl == (k + 1 < chunk.count ? &chunk.records[k + 1] : chunk.next);
      int32_t a, b;
      if (!ItemEnds(l, n, a, b)) continue;
      int32_t tail, head;
      ArcEnds(&l, tail, head);
      const uint64_t keys[kKeys] = {PairKey(a, b), PairKey(b, a), PairKey(tail, head),
                                    PairKey(head, tail)};
      for (int x = 0; x < kKeys; ++x) {
        if (o.any)
          o.ascends[x] = o.ascends[x] && keys[x] > o.last[x];
        else
          o.first[x] = keys[x];
        o.last[x] = keys[x];
      }
      o.any = true;
    }
    o.done = o.tracked = true;
    return o;
  }
  // Whether the chunk's lines may be written in slot order: no pair has two lines by row
  // or by column, or at most one each way with the ring in the slots.
  bool Serves() const {
    return ascends[0] || ascends[1] || (ringInSlots && (ascends[2] || ascends[3]));
  }
};

// The lines of N written into D (place(a, b): where (a, b), a < b, goes) in the order of
// their slots, a chunk at a time on several threads, and again in an order that gives each
// pair its last line in the ring where that order was not already one.
template <class Place>
class LineFill {
 public:
  LineFill(const net1& N, int32_t n, double* base, Place place,
           const std::vector<LineChunk>& chunks, int threads)
      : N_(N), n_(n), base_(base), place_(place), chunks_(chunks), threads_(threads) {
    orders_.resize(chunks_.size());
  }

  void Run() {
    if (WriteInSlotOrder()) return;
    // The other chunks followed by every key too.
    OnThreadsTaking(chunks_.size(), threads_, [&](size_t c) {
      if (orders_[c].done && !orders_[c].tracked) orders_[c] = SlotOrder::Of(chunks_[c], n_);
    });
    WriteAgain();
  }

 private:
  void Write(const lines& l, int32_t a, int32_t b) { base_[place_(a, b)] = l.val; }

  // Writes every chunk's lines, following their order by row while it ascends (as in a
  // matrix written row by row); a chunk where it does not is followed by every key. True
  // when the rows ascend over all of them, and nothing is to be written again.
  bool WriteInSlotOrder() {
    OnThreadsTaking(chunks_.size(), threads_, [&](size_t c) {
      if (inRingOrder_.load(std::memory_order_relaxed)) return;
      const LineChunk chunk = chunks_[c];
      uint64_t first = 0, last = 0;  // keys are above 0 (vertex numbers from 1)
      uint32_t k = 0;
      for (; k < chunk.count; ++k) {
        const lines& l = chunk.records[k];
        int32_t a, b;
        if (!ItemEnds(l, n_, a, b)) continue;
        // A pair that has two lines may be written by two threads at once; it is written
        // again after.
        std::atomic_ref<double>(base_[place_(a, b)]).store(l.val, std::memory_order_relaxed);
        const uint64_t byRow = PairKey(a, b);
        if (byRow <= last) break;
        if (last == 0) first = byRow;
        last = byRow;
      }
      if (k == chunk.count) {
        SlotOrder& o = orders_[c];
        o.first[0] = first;
        o.last[0] = last;
        o.any = last != 0;
        o.done = true;
        return;
      }
      for (; k < chunk.count; ++k) {
        const lines& l = chunk.records[k];
        int32_t a, b;
        if (ItemEnds(l, n_, a, b))
          std::atomic_ref<double>(base_[place_(a, b)]).store(l.val, std::memory_order_relaxed);
      }
      orders_[c] = SlotOrder::Of(chunk, n_);
      // Set once a chunk shows that no order serves: the chunks not yet taken are left to
      // the walk in ring order.
      if (!orders_[c].Serves()) inRingOrder_.store(true, std::memory_order_relaxed);
    });
    if (inRingOrder_) return false;
    const SlotOrder* before = nullptr;
    for (const SlotOrder& o : orders_) {
      if (!o.any) continue;
      if (!o.ascends[0] || (before && o.first[0] <= before->last[0])) return false;
      before = &o;
    }
    return true;
  }

  // Whether the pairs ascend by each key over all the slots, and the first chunks over
  // which they ascend by row or by column in ring order decide what is written again: none
  // when by row or column; the later line of each pair when the slots are in ring order and
  // a pair has at most one line each way; the rest in ring order after leading chunks in
  // ring order; else every line in ring order, the last of a pair winning.
  void WriteAgain() {
    bool ascends[kKeys] = {true, true, true, true};
    bool ringInSlots = N_.l == &chunks_.back().records[chunks_.back().count - 1];
    size_t leading = 0;
    bool leads[2] = {true, true};
    const SlotOrder* last = nullptr;
    for (size_t c = 0; c < orders_.size(); ++c) {
      const SlotOrder& o = orders_[c];
      ringInSlots = ringInSlots && o.ringInSlots;
      if (o.any) {
        for (int x = 0; x < kKeys; ++x)
          ascends[x] = ascends[x] && o.ascends[x] && (!last || o.first[x] > last->last[x]);
        last = &o;
      }
      leads[0] = leads[0] && o.done && o.ringInSlots && ascends[0];
      leads[1] = leads[1] && o.done && o.ringInSlots && ascends[1];
      if (leads[0] || leads[1]) leading = c + 1;
    }
    const bool inRingOrder = inRingOrder_;
    if (!inRingOrder && (ascends[0] || ascends[1])) return;
    if (!inRingOrder && ringInSlots && (ascends[2] || ascends[3])) {
      WriteLaterOfEachWay(ascends[2]);
      return;
    }
    if (leading > 0 && leading < chunks_.size() && N_.l->nextl == chunks_.front().records) {
      // The lines of the first chunks come first in the ring, in their slots, and no pair
      // has two of them: the rest written again in ring order after them.
      for (const lines* l = chunks_[leading].records;; l = l->nextl) {
        int32_t a, b;
        if (ItemEnds(*l, n_, a, b)) Write(*l, a, b);
        if (l == N_.l) break;
      }
      return;
    }
    // Some pair may have several lines: the last in network-ring order wins.
    ForEachLine(&N_, [&](const lines* l) {
      int32_t a, b;
      if (ItemEnds(*l, n_, a, b)) Write(*l, a, b);
    });
  }

  // The slots in ring order, and at most two lines a pair, one each way: the later ones
  // (from the larger end when fromLarger) written again, each pair by one line at most.
  void WriteLaterOfEachWay(bool fromLarger) {
    OnThreadsTaking(chunks_.size(), threads_, [&](size_t c) {
      const LineChunk chunk = chunks_[c];
      for (uint32_t k = 0; k < chunk.count; ++k) {
        const lines& l = chunk.records[k];
        int32_t a, b, tail, head;
        if (!ItemEnds(l, n_, a, b)) continue;
        ArcEnds(&l, tail, head);
        if ((tail > head) == fromLarger) Write(l, a, b);
      }
    });
  }

  const net1& N_;
  const int32_t n_;
  double* const base_;
  const Place place_;
  const std::vector<LineChunk>& chunks_;
  const int threads_;
  std::vector<SlotOrder> orders_;
  std::atomic<bool> inRingOrder_{false};
};

}  // namespace

void FillDissimilarities(const net1& N, DissimilarityTriangle& D) {
  const int32_t n = D.size();
  if (n < 1) return;
  double* const base = D.data().data();
  int64_t slots = 0;
  const std::vector<LineChunk> chunks = LineSlotChunks(N, slots);
  if (chunks.empty()) return;
  PreparePages(base, D.data().size());
  const int threads = slots < LineSlotPasses::threadedFrom ? 1 : WorkerThreads(kMostTouchThreads);
  const size_t un = static_cast<size_t>(n);
  if (D.full()) {
    const auto place = [un](int32_t a, int32_t b) {
      return static_cast<size_t>(a - 1) * un + static_cast<size_t>(b - 1);
    };
    LineFill<decltype(place)>(N, n, base, place, chunks, threads).Run();
    MirrorUpperHalf(base, un);
  } else {
    const std::vector<int64_t> start = TriangleRowStarts(n);
    const auto place = [rows = start.data()](int32_t a, int32_t b) {
      return static_cast<size_t>(rows[a] + b);
    };
    LineFill<decltype(place)>(N, n, base, place, chunks, threads).Run();
  }
}

bool DistinctLineValues(const net1& N) {
  std::vector<double> values;
  values.reserve(static_cast<size_t>(CountLines(&N)));
  ForEachLine(&N, [&](const lines* l) {
    if (l->i != l->j) values.push_back(l->val);
  });
  std::sort(values.begin(), values.end());
  return std::adjacent_find(values.begin(), values.end()) == values.end();
}

namespace {

// D in the full matrix: every cluster's dissimilarities are one row, read in memory order;
// a new value is written to both of its places.
struct SquareMatrix {
  double* base;
  size_t n;
  double get(int32_t i, int32_t j) const {
    return base[static_cast<size_t>(i - 1) * n + static_cast<size_t>(j - 1)];
  }
  void set(int32_t i, int32_t j, double v) const {
    base[static_cast<size_t>(i - 1) * n + static_cast<size_t>(j - 1)] = v;
    base[static_cast<size_t>(j - 1) * n + static_cast<size_t>(i - 1)] = v;
  }
  // Rows are read in memory order, which the hardware foresees.
  static constexpr bool kRowsInOrder = true;
  // Asks for the place of D(i, j) in row j, the one a row read does not bring, to be
  // brought into the cache.
  void prefetch(int32_t i, int32_t j) const {
    __builtin_prefetch(base + static_cast<size_t>(j - 1) * n + static_cast<size_t>(i - 1), 1);
  }
};

// D in the packed triangle: (i, j) for i <= j at start[i] + j.
struct TriangleMatrix {
  double* base;
  const int64_t* start;
  double& at(int32_t i, int32_t j) const {
    return i <= j ? base[start[i] + j] : base[start[j] + i];
  }
  static constexpr bool kRowsInOrder = false;
  double get(int32_t i, int32_t j) const { return at(i, j); }
  void set(int32_t i, int32_t j, double v) const { at(i, j) = v; }
  void prefetch(int32_t i, int32_t j) const { __builtin_prefetch(&at(i, j), 1); }
};

constexpr double kFar = 1e30;
constexpr size_t kAhead = 16;
// Rows of the first pass taken by the threads in turn, this many at a time.
constexpr int32_t kFirstPassRows = 32;

// The nearest few of a cluster: the candidates taken that come first in the order of
// (dissimilarity, list place), at most kNearest of them, in that order, as nodes (a node
// stands for one cluster only, so one merged since reads as gone). Unless `all`, every
// other candidate comes after the last one kept in that order. Dissimilarities of 1e30 and
// above, and values that are not numbers, are never taken.
constexpr int kNearest = 8;
struct NearestFew {
  struct Entry {
    double d;
    int32_t place, node;
  };
  Entry e[kNearest];
  int32_t count = 0;
  bool all = true;
  // Whether a candidate not kept may be as near as the last one kept.
  bool more = false;
  void Take(double d, int32_t place, int32_t node) {
    int k = count;
    if (count == kNearest) {
      const Entry& last = e[kNearest - 1];
      if (!(d < last.d || (d == last.d && place < last.place))) {
        if (d < kFar) {
          all = false;
          more |= d == last.d;
        }
        return;
      }
      all = false;
      // The last one let go: the others not kept are no nearer than it.
      more = last.d == e[kNearest - 2].d || d == last.d;
      --k;
    } else {
      if (!(d < kFar)) return;
      ++count;
    }
    for (; k > 0 && (d < e[k - 1].d || (d == e[k - 1].d && place < e[k - 1].place)); --k) e[k] = e[k - 1];
    e[k] = {d, place, node};
  }
};

// The search of the closest pair, each cluster looking only at the clusters after it in list
// order. The list holds the merged clusters, the newest first, then the single vertices by
// number, and a new cluster goes to its head; so the clusters after a cluster are never
// joined by another, only taken away. For each active cluster a, nnd(a) is its smallest
// dissimilarity to a cluster after it and nn(a) the first of those in list order that has
// it. The closest pair of all is then the first cluster p in list order whose nnd is the
// smallest, with nn(p), as the search over all the active clusters finds it: a cluster
// before p as near to p (or nearer) would itself be an end of a pair as close, before p;
// and so p's nearest among all the clusters, the first of equals, lies after it.
template <class Matrix>
class ClosestPairSearch {
 public:
  ClosestPairSearch(const Matrix& D, int32_t n, HierarchicalMethod method, LanceWilliams c)
      : D_(D),
        n_(n),
        method_(method),
        c_(c),
        ward_(method == HierarchicalMethod::Ward || method == HierarchicalMethod::WardSquared),
        linkage_(method == HierarchicalMethod::Minimum || method == HierarchicalMethod::Maximum) {
    const size_t slots = static_cast<size_t>(n) + 1, nodes = 2 * static_cast<size_t>(n);
    nn_.assign(slots, 0);
    size_.assign(slots, 1);
    id_.assign(slots, 0);
    nnd_.assign(slots, kFar);
    active_.resize(static_cast<size_t>(n));
    place_.assign(slots, 0);
    before_.assign(nodes, 0);
    after_.assign(nodes, 0);
    slotOf_.assign(nodes, 0);
    nodeOf_.assign(slots, 0);
    out_.assign(nodes, 0);
    few_.resize(slots);
    stale_.assign(slots, 0);
    for (int32_t i = 1; i <= n; ++i) {
      const size_t is = static_cast<size_t>(i);
      id_[is] = place_[is] = slotOf_[is] = nodeOf_[is] = i;
      active_[is - 1] = i;
      before_[is] = i - 1;
      after_[is] = i < n ? i + 1 : 0;
    }
    FirstNearest();
    leaves_ = 1;
    while (leaves_ < slots) leaves_ <<= 1;
    winner_.assign(2 * leaves_, 0);
    for (int32_t i = 1; i <= n; ++i) winner_[leaves_ + static_cast<size_t>(i)] = i;
    for (size_t i = leaves_ - 1; i >= 1; --i) Play(i);
  }

  void Run(std::vector<HierarchicalMerge>& merges) {
    for (int32_t k = 1; k < n_; ++k) {
      int32_t p = 0, q = 0;
      double d = kFar;
      ClosestPair(p, q, d);
      assert(p >= 1 && p <= n_ && q >= 1 && q <= n_ && p != q && "the closest pair is two clusters");
      assert(active_.size() == static_cast<size_t>(n_ - k + 1) && "each merge makes one cluster inactive");
      // The new cluster goes by the smaller of the two numbers: its number is seen nowhere
      // (its place, size and id go with it).
      const int32_t u = std::min(p, q);
      const auto gone = std::lower_bound(active_.begin(), active_.end(), std::max(p, q));
      assert(gone != active_.end() && *gone == std::max(p, q) && "the clusters merged are active");
      active_.erase(gone);
      Unlink(nodeOf_[static_cast<size_t>(p)]);
      Unlink(nodeOf_[static_cast<size_t>(q)]);
      const NearestFew mine = Update(p, q, u, d);
      Merge(k, p, q, u, d, mine, merges[static_cast<size_t>(k)]);
    }
  }

 private:
  // The active clusters in list order are linked both ways, as nodes that are never used
  // again once their cluster is merged (vertex v is node v, the cluster of merge k node
  // n + k): a node taken out keeps its link to the one after it, through which the nodes
  // still in the list after it are found.
  void Unlink(int32_t x) {
    const size_t xs = static_cast<size_t>(x);
    assert(!out_[xs] && "a node leaves the list once");
    const int32_t b = before_[xs], f = after_[xs];
    if (b != 0)
      after_[static_cast<size_t>(b)] = f;
    else
      first_ = f;
    if (f != 0) before_[static_cast<size_t>(f)] = b;
    out_[xs] = 1;
  }
  // The first node still in the list at or after x.
  int32_t Still(int32_t x) {
    int32_t y = x;
    while (y != 0 && out_[static_cast<size_t>(y)]) y = after_[static_cast<size_t>(y)];
    while (x != y) x = std::exchange(after_[static_cast<size_t>(x)], y);
    return y;
  }
  void Keep(int32_t a, const NearestFew& f) {
    nnd_[static_cast<size_t>(a)] = f.count > 0 ? f.e[0].d : kFar;
    nn_[static_cast<size_t>(a)] = f.count > 0 ? slotOf_[static_cast<size_t>(f.e[0].node)] : 0;
  }

  // The first nearest few: vertex i's among the vertices after it, the rest of its row of
  // the upper triangle, read in memory order; rows on several threads.
  void FirstNearest() {
    std::atomic<int32_t> next{1};
    OnThreads(n_ < 2048 ? 1 : WorkerThreads(kMostTouchThreads), [&](int) {
      for (int32_t from; (from = next.fetch_add(kFirstPassRows, std::memory_order_relaxed)) <= n_;)
        for (int32_t i = from; i < std::min(from + kFirstPassRows, n_ + 1); ++i) {
          NearestFew& f = few_[static_cast<size_t>(i)];
          for (int32_t j = i + 1; j <= n_; ++j) f.Take(D_.get(i, j), j, j);
          nnd_[static_cast<size_t>(i)] = f.count > 0 ? f.e[0].d : kFar;
          nn_[static_cast<size_t>(i)] = f.count > 0 ? f.e[0].node : 0;
        }
    });
  }

  // a's nearest among the active clusters after it: the first of its nearest few still
  // active; when none is, one as near as the last of them and after it in list order,
  // looked for from there when there may be one; else all are read in memory order.
  void Search(int32_t a) {
    const size_t as = static_cast<size_t>(a);
    assert(!out_[static_cast<size_t>(nodeOf_[as])] && "only an active cluster looks for its nearest");
    NearestFew& f = few_[as];
    for (int32_t i = 0; i < f.count; ++i)
      if (!out_[static_cast<size_t>(f.e[i].node)]) {
        nnd_[as] = f.e[i].d;
        nn_[as] = slotOf_[static_cast<size_t>(f.e[i].node)];
        return;
      }
    if (f.all) {  // no other candidate
      nnd_[as] = kFar;
      nn_[as] = 0;
      return;
    }
    if (f.more && SearchAsNearAsTheLast(a, f)) return;
    ReadNearest(a);
  }
  // One as near as the last of a's nearest few (none of which is active), after it in list
  // order; false when there is none.
  bool SearchAsNearAsTheLast(int32_t a, NearestFew& f) {
    const NearestFew::Entry last = f.e[f.count - 1];
    int32_t x = Still(last.node);
    for (; x != 0; x = after_[static_cast<size_t>(x)])
      if (D_.get(a, slotOf_[static_cast<size_t>(x)]) == last.d) break;
    if (x == 0) return false;
    const int32_t s = slotOf_[static_cast<size_t>(x)];
    f.count = 1;
    f.e[0] = {last.d, place_[static_cast<size_t>(s)], x};
    nnd_[static_cast<size_t>(a)] = last.d;
    nn_[static_cast<size_t>(a)] = s;
    return true;
  }
  // a's nearest few read anew from all the active clusters after it, in memory order.
  void ReadNearest(int32_t a) {
    const size_t as = static_cast<size_t>(a);
    NearestFew& f = few_[as] = NearestFew{};
    const int32_t* const at = place_.data();
    const int32_t own = at[as];
    // A single vertex comes before the vertices of higher numbers alone, which keep their
    // numbers.
    size_t ix = own > 0 ? static_cast<size_t>(std::upper_bound(active_.begin(), active_.end(), a) -
                                              active_.begin())
                        : 0;
    const size_t count = active_.size();
    constexpr double kNone = std::numeric_limits<double>::infinity();
    for (; ix < count; ++ix) {
      const int32_t x = active_[ix];
      if constexpr (!Matrix::kRowsInOrder)
        if (ix + kAhead < count) D_.prefetch(a, active_[ix + kAhead]);
      const double v = D_.get(a, x);
      f.Take(at[x] > own ? v : kNone, at[x], nodeOf_[static_cast<size_t>(x)]);
    }
    Keep(a, f);
  }

  // The active clusters stand in a tournament by (nnd, place): the root is the first of
  // them in that order. A cluster whose nearest was merged keeps its nnd until it wins, as
  // a bound below its new one (the clusters after it are only ever taken away), and looks
  // for its nearest only then: one merged before that looks for nothing.
  bool Ahead(int32_t x, int32_t y) const {
    if (x == 0 || y == 0) return y == 0 && x != 0;
    const double dx = nnd_[static_cast<size_t>(x)], dy = nnd_[static_cast<size_t>(y)];
    return dx < dy || (dx == dy && place_[static_cast<size_t>(x)] < place_[static_cast<size_t>(y)]);
  }
  void Play(size_t i) {
    const int32_t l = winner_[2 * i], r = winner_[2 * i + 1];
    winner_[i] = Ahead(r, l) ? r : l;
  }
  void Replay(int32_t x) {
    for (size_t i = (leaves_ + static_cast<size_t>(x)) >> 1; i >= 1; i >>= 1) Play(i);
  }

  // The closest pair p, q at d: the active cluster with the smallest nnd, first in list
  // order on ties (one whose nnd is only a bound looks for its nearest first), and its
  // nearest; when none is below 1e30 (values of 1e30 and above, or not numbers), the first
  // two in the list.
  void ClosestPair(int32_t& p, int32_t& q, double& d) {
    p = winner_[1];
    while (p != 0 && stale_[static_cast<size_t>(p)]) {
      stale_[static_cast<size_t>(p)] = 0;
      Search(p);
      Replay(p);
      p = winner_[1];
    }
    assert(first_ != 0 && after_[static_cast<size_t>(first_)] != 0 && "two clusters are left in the list");
    const int32_t head = slotOf_[static_cast<size_t>(first_)],
                  second = slotOf_[static_cast<size_t>(after_[static_cast<size_t>(first_)])];
    if (p == 0 || !(nnd_[static_cast<size_t>(p)] < kFar)) p = head;
    d = nnd_[static_cast<size_t>(p)];
    q = nn_[static_cast<size_t>(p)];
    if (q == 0 || q == p) q = p == head ? second : head;
  }

  // The dissimilarity of the merged cluster to another from those of its parts at d.
  double Updated(double dpa, double dqa, double d) const {
    if (linkage_) {
      double v = method_ == HierarchicalMethod::Minimum ? SmallerDissimilarity(dpa, dqa)
                                                        : LargerDissimilarity(dpa, dqa);
      if (c_.beta != 0) v += c_.beta * d;
      return v;
    }
    return c_.alpha1 * dpa + c_.alpha2 * dqa + c_.beta * d + c_.gamma * std::fabs(dpa - dqa);
  }

  // The dissimilarities of the new cluster u (p and q merged at d) to every other active
  // cluster, written into u's places, and its nearest few among them; the clusters whose
  // nearest was p or q marked. The places read a few clusters ahead are asked for early: in
  // the triangle they lie in rows far apart.
  NearestFew Update(int32_t p, int32_t q, int32_t u, double d) {
    const double sp = size_[static_cast<size_t>(p)], sq = size_[static_cast<size_t>(q)];
    if (method_ == HierarchicalMethod::Average) {
      c_.alpha1 = sp / (sp + sq);
      c_.alpha2 = sq / (sp + sq);
    }
    NearestFew mine;
    const int32_t* const at = place_.data();
    const size_t count = active_.size();
    for (size_t ia = 0; ia < count; ++ia) {
      const int32_t a = active_[ia];
      if (ia + kAhead < count) {
        const int32_t b = active_[ia + kAhead];
        // The full matrix reads rows p and q in order and writes D(a, u) across the rows;
        // the triangle reads and writes across rows.
        if constexpr (Matrix::kRowsInOrder) {
          D_.prefetch(u, b);
        } else {
          D_.prefetch(p, b);
          D_.prefetch(q, b);
        }
      }
      if (a == u) continue;
      const size_t as = static_cast<size_t>(a);
      if (ward_) {
        const double sa = size_[as], M = sp + sq + sa;
        c_.alpha1 = (sp + sa) / M;
        c_.alpha2 = (sq + sa) / M;
        c_.beta = -sa / M;
      }
      const double dpa = D_.get(p, a), dqa = D_.get(q, a);
      const double dua = Updated(dpa, dqa, d);
      // The place of the new cluster holds what its number held before (D(p, a) or
      // D(q, a)). In the triangle, a value that is that very one is not written again (single
      // and complete linkage keep one of the two most of the time). The full matrix writes
      // every value: whether one changed is a coin toss on complete linkage, and a wrong
      // guess costs more than the write, which the place asked for ahead makes cheap.
      if constexpr (Matrix::kRowsInOrder) {
        D_.set(u, a, dua);
      } else if (std::bit_cast<uint64_t>(dua) != std::bit_cast<uint64_t>(u == p ? dpa : dqa)) {
        D_.set(u, a, dua);
      }
      mine.Take(dua, at[as], nodeOf_[as]);
      if (nn_[as] == p || nn_[as] == q) stale_[as] = 1;
    }
    return mine;
  }

  // Merge k of p and q at d into u: its height and children, u's name, size, place and
  // nearest few, and u at the head of the list as a new node.
  void Merge(int32_t k, int32_t p, int32_t q, int32_t u, double d, const NearestFew& mine,
             HierarchicalMerge& m) {
    const size_t ps = static_cast<size_t>(p), qs = static_cast<size_t>(q),
                 us = static_cast<size_t>(u);
    m.height = linkage_ ? LinkageHeight(d) : d;
    const bool pLarger = size_[ps] >= size_[qs];
    m.left = pLarger ? id_[ps] : id_[qs];
    m.right = pLarger ? id_[qs] : id_[ps];
    id_[us] = kMergedClusterBase + k;
    size_[us] = size_[ps] + size_[qs];
    place_[us] = -k;
    few_[us] = mine;
    Keep(u, mine);
    stale_[us] = 0;
    winner_[leaves_ + static_cast<size_t>(std::max(p, q))] = 0;
    Replay(std::max(p, q));
    Replay(u);
    const int32_t node = n_ + k;
    const size_t ns = static_cast<size_t>(node);
    slotOf_[ns] = u;
    nodeOf_[us] = node;
    after_[ns] = first_;
    if (first_ != 0) before_[static_cast<size_t>(first_)] = node;
    first_ = node;
  }

  const Matrix D_;
  const int32_t n_;
  const HierarchicalMethod method_;
  LanceWilliams c_;
  const bool ward_, linkage_;
  // Per cluster by its number: its nearest after it in list order and how near, size and id.
  std::vector<int32_t> nn_, size_, id_;
  std::vector<double> nnd_;
  // The active clusters by their numbers, ascending, so that rows are read in memory order.
  // Their list order is that of their places: the cluster of merge k at -k, so that the
  // newest comes first, and a single vertex v at v, after every merged cluster.
  std::vector<int32_t> active_, place_;
  // The list as nodes (see Unlink), first_ its head.
  std::vector<int32_t> before_, after_, slotOf_, nodeOf_;
  std::vector<uint8_t> out_;
  int32_t first_ = 1;
  // Each active cluster's nearest few among those after it, which keep their
  // dissimilarities to it while they are active: the first of them still active, when
  // there is one, is its nearest.
  std::vector<NearestFew> few_;
  std::vector<uint8_t> stale_;
  size_t leaves_ = 1;
  std::vector<int32_t> winner_;
};

}  // namespace

std::vector<HierarchicalMerge> ClusterByClosestPairs(DissimilarityTriangle& D,
                                                     HierarchicalMethod method,
                                                     LanceWilliams c) {
  const int32_t n = D.size();
  std::vector<HierarchicalMerge> merges(static_cast<size_t>(std::max(n, 1)));
  if (n < 2) return merges;
  c = StartCoefficients(method, c);
  DissimilarityTriangle::Values& data = D.data();
  if (method == HierarchicalMethod::WardSquared) {
    constexpr size_t kPiece = size_t{1} << 18;
    const size_t count = data.size(), pieces = (count + kPiece - 1) / kPiece;
    double* const base = data.data();
    OnThreadsTaking(pieces, count < (size_t{1} << 20) ? 1 : WorkerThreads(kMostTouchThreads), [&](size_t k) {
      for (size_t x = k * kPiece; x < std::min(count, (k + 1) * kPiece); ++x) base[x] *= base[x];
    });
  }
  if (D.full()) {
    const SquareMatrix matrix{data.data(), static_cast<size_t>(n)};
    ClosestPairSearch<SquareMatrix>(matrix, n, method, c).Run(merges);
  } else {
    const std::vector<int64_t> start = TriangleRowStarts(n);
    const TriangleMatrix matrix{data.data(), start.data()};
    ClosestPairSearch<TriangleMatrix>(matrix, n, method, c).Run(merges);
  }
  return merges;
}

std::vector<HierarchicalMerge> ClusterHierarchically(DissimilarityTriangle& D,
                                                     HierarchicalMethod method,
                                                     LanceWilliams c, bool) {
  if (IsSingleLinkageUpdate(method, c) && !D.full()) {
    std::vector<HierarchicalMerge> merges(static_cast<size_t>(std::max(D.size(), 1)));
    if (SingleLinkageBySpanningTree(D, merges)) return merges;
  }
  return ClusterByClosestPairs(D, method, c);
}

}  // namespace omrex

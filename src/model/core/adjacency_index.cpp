#include "model/core/adjacency_index.h"

#include <sys/mman.h>

#include <algorithm>
#include <cassert>

#include "model/core/parallel.h"

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace omrex {

namespace {

inline AdjacencyEntry EntryAt(const lines* l, int32_t v, uint32_t id) {
  assert(static_cast<uint32_t>(OtherEnd(l, v)) <= AdjacencyEntry::kEndMask && id <= AdjacencyEntry::kIdMask &&
         "an entry holds the other end and the line id beside its flags");
  AdjacencyEntry e;
  e.end = static_cast<uint32_t>(OtherEnd(l, v)) |
          (LineFitsMode(l, v, ModeOut) ? AdjacencyEntry::kOut : 0) |
          (LineFitsMode(l, v, ModeIn) ? AdjacencyEntry::kIn : 0);
  e.line = id | (l->edge ? AdjacencyEntry::kEdge : 0);
  return e;
}

// The high half of a thread's counter at a vertex: ring links that lead back (countEnds).
constexpr uint64_t kBack = uint64_t{1} << 32;

}  // namespace

std::vector<std::vector<SlotRun>> SplitSlots(const LinePool& pool, int parts) {
  uint64_t total = 0;
  pool.forEachSegment([&](uint32_t, const lines*, uint32_t count) { total += count; });
  std::vector<std::vector<SlotRun>> split(static_cast<size_t>(parts));
  const auto parts64 = static_cast<uint64_t>(parts);
  uint64_t done = 0, part = 0;
  pool.forEachSegment([&](uint32_t firstId, const lines* records, uint32_t count) {
    for (uint32_t k = 0; k < count;) {
      while (part + 1 < parts64 && done >= (part + 1) * total / parts64) ++part;
      const uint64_t partEnd = part + 1 == parts64 ? total : (part + 1) * total / parts64;
      const auto take = static_cast<uint32_t>(std::min<uint64_t>(partEnd - done, count - k));
      split[part].push_back({firstId + k, records + k, take, records, count});
      k += take;
      done += take;
    }
  });
  return split;
}

std::vector<SlotRun> SlotRuns(const LinePool& pool) {
  std::vector<SlotRun> runs;
  pool.forEachSegment([&](uint32_t firstId, const lines* records, uint32_t count) {
    for (uint32_t k = 0; k < count; k += kSlotRunSize)
      runs.push_back({firstId + k, records + k, std::min(kSlotRunSize, count - k), records, count});
  });
  return runs;
}

int64_t AdjacencyIndex::threadedFrom = int64_t{1} << 20;

// What the passes that build an index share: the vertices, the threads and their shares of
// the pool's slots, a counter per vertex for each thread, and the rings to walk.
struct AdjacencyIndex::Build {
  int32_t n = 0;
  size_t size = 0;  // n + 1
  int threads = 1;
  std::vector<std::vector<SlotRun>> parts;
  std::vector<std::vector<uint64_t>> counter;
  std::vector<uint8_t> walk;

  bool live(const lines* l) const { return l->i >= 1 && l->j <= n; }
  // Calls f(v) for the vertices of thread t's range.
  template <class F>
  void forRange(int t, F&& f) const {
    for (int32_t v = RangeFrom(n, threads, t); v < RangeFrom(n, threads, t + 1); ++v) f(static_cast<size_t>(v));
  }
};

AdjacencyIndex::AdjacencyIndex(const net1& N) : version_(N.version), pool_(&N.pool) {
  Build b;
  b.n = std::max(0, std::min<int32_t>(N.dimen, static_cast<int32_t>(N.vl.size()) - 1));
  b.size = static_cast<size_t>(b.n) + 1;
  // Large networks are indexed by several threads, each taking an equal share of the
  // pool's slots and keeping a counter per vertex (8 bytes a vertex a thread, at most 8 a
  // line).
  const int64_t slots = N.pool.slotLimit();
  if (slots >= threadedFrom && b.n > 0)
    b.threads = static_cast<int>(std::clamp<int64_t>(slots / static_cast<int64_t>(b.size), 1, WorkerThreads(4)));
  b.parts = SplitSlots(N.pool, b.threads);
  b.counter.resize(static_cast<size_t>(b.threads));
  b.walk.assign(b.size, 0);
  countEnds(N, b);
  placeStarts(b);
  placeEntries(b);
  orderRings(N, b);
}

void AdjacencyIndex::countEnds(const net1& N, Build& b) {
  const int32_t n = b.n;
  std::vector<int64_t> linesOf(static_cast<size_t>(b.threads), 0);
  std::vector<std::vector<int32_t>> beyond(static_cast<size_t>(b.threads));
  // Each thread counts the lines at each vertex in its slots (the low half of its counter)
  // and the ring links at the vertex that lead back to a line not after the one they leave
  // (the high half). A ring whose lines follow the pool's order, as they do after a read,
  // has exactly one such link in all: from the newest line to the oldest. A ring with one
  // visits its lines in the pool's order, since a cycle through distinct numbers that goes
  // down only once goes up through all of them in order.
  OnThreads(b.threads, [&](int t) {
    std::vector<uint64_t>& c = b.counter[static_cast<size_t>(t)];
    AssignWithHugePages(c, b.size, 0);
    int64_t counted = 0;
    for (const SlotRun& run : b.parts[static_cast<size_t>(t)]) {
      const lines* const records = run.records;
      // Within a segment the pool's order is the order of addresses.
      auto back = [&](const lines* link, const lines* l, uint32_t id) -> uint64_t {
        if (link >= run.segment && link < run.segment + run.used) return link <= l ? kBack : 0;
        return N.pool.idOf(link) <= id ? kBack : 0;
      };
      for (uint32_t k = 0; k < run.count; ++k) {
        const lines* l = records + k;
        if (!b.live(l)) {
          if (l->i >= 1 && l->i <= n) beyond[static_cast<size_t>(t)].push_back(l->i);
          continue;
        }
        const uint32_t id = run.firstId + k;
        ++counted;
        c[static_cast<size_t>(l->i)] += 1 + back(l->nexti, l, id);
        if (l->j != l->i) c[static_cast<size_t>(l->j)] += 1 + back(l->nextj, l, id);
      }
    }
    linesOf[static_cast<size_t>(t)] = counted;
  });
  for (int t = 0; t < b.threads; ++t) {
    lineCount_ += linesOf[static_cast<size_t>(t)];
    for (int32_t v : beyond[static_cast<size_t>(t)]) b.walk[static_cast<size_t>(v)] = 1;  // walked
  }
}

void AdjacencyIndex::placeStarts(Build& b) {
  // The places: v's lines begin at start_[v], and those of thread t at its counter, which
  // then serves as the next place of its next line at v.
  AssignWithHugePages(start_, b.size + 1, 0);
  std::vector<int64_t> rangeLines(static_cast<size_t>(b.threads) + 1, 0);
  OnThreads(b.threads, [&](int t) {
    int64_t sum = 0;
    b.forRange(t, [&](size_t v) {
      for (const std::vector<uint64_t>& c : b.counter) sum += static_cast<int64_t>(c[v] & (kBack - 1));
    });
    rangeLines[static_cast<size_t>(t) + 1] = sum;
  });
  for (int t = 0; t < b.threads; ++t) rangeLines[static_cast<size_t>(t) + 1] += rangeLines[static_cast<size_t>(t)];
  OnThreads(b.threads, [&](int t) {
    int64_t next = rangeLines[static_cast<size_t>(t)];
    b.forRange(t, [&](size_t v) {
      start_[v] = next;
      uint64_t back = 0;
      for (std::vector<uint64_t>& c : b.counter) {
        const auto count = static_cast<int64_t>(c[v] & (kBack - 1));
        back += c[v] >> 32;
        c[v] = static_cast<uint64_t>(next);
        next += count;
      }
      if (next > start_[v] && back != 1) b.walk[v] = 1;
    });
  });
  start_[b.size] = rangeLines[static_cast<size_t>(b.threads)];
  if (b.n == 0) start_[0] = 0;
  entryCount_ = start_[b.size];
  entries_.reset(new AdjacencyEntry[static_cast<size_t>(entryCount_)]);
  AskHugePages(entries_.get(), static_cast<size_t>(entryCount_) * sizeof(AdjacencyEntry));
  if (b.threads > 1) {
    // The kernel prepares the pages of the entries, a share on each thread.
    OnThreads(b.threads, [&](int t) {
      constexpr uintptr_t kHuge = uintptr_t{2} << 20;
      const auto base = reinterpret_cast<uintptr_t>(entries_.get());
      const uintptr_t bytes = static_cast<uintptr_t>(entryCount_) * sizeof(AdjacencyEntry);
      const uintptr_t from = (base + bytes * t / b.threads + kHuge - 1) & ~(kHuge - 1);
      const uintptr_t to = std::min(base + bytes, (base + bytes * (t + 1) / b.threads + kHuge - 1) & ~(kHuge - 1));
      if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
    });
  }
}

void AdjacencyIndex::placeEntries(Build& b) {
  // Each thread places the line ends of its slots, after those before them in the pool.
  // What placing a line at v reads and writes is brought into the cache some lines ahead.
  OnThreads(b.threads, [&](int t) {
    std::vector<uint64_t>& next = b.counter[static_cast<size_t>(t)];
    auto place = [&](const lines* l, int32_t v, uint32_t id) {
      entries_[next[static_cast<size_t>(v)]++] = EntryAt(l, v, id);
    };
    constexpr uint32_t kAhead = 16;
    for (const SlotRun& run : b.parts[static_cast<size_t>(t)]) {
      const lines* const records = run.records;
      const uint32_t count = run.count;
      for (uint32_t k = 0; k < count; ++k) {
        if (k + kAhead < count) {
          const lines* ahead = records + k + kAhead;
          if (b.live(ahead)) {
            __builtin_prefetch(&next[static_cast<size_t>(ahead->i)], 1);
            __builtin_prefetch(&next[static_cast<size_t>(ahead->j)], 1);
          }
        }
        if (k + kAhead / 2 < count) {
          const lines* ahead = records + k + kAhead / 2;
          if (b.live(ahead)) {
            __builtin_prefetch(&entries_[next[static_cast<size_t>(ahead->i)]], 1);
            __builtin_prefetch(&entries_[next[static_cast<size_t>(ahead->j)]], 1);
          }
        }
        const lines* l = records + k;
        if (!b.live(l)) continue;
        place(l, l->i, run.firstId + k);
        if (l->j != l->i) place(l, l->j, run.firstId + k);
      }
    }
  });
  // Every line end counted is placed: the last thread's places end where the next vertex's
  // lines begin.
  for (size_t v = 1; v < b.size; ++v)
    assert(static_cast<int64_t>(b.counter.back()[v]) == start_[v + 1] && "the places fill the entries");
  b.counter.clear();
}

void AdjacencyIndex::orderRings(const net1& N, Build& b) {
  // The ring of v begins with its newest line, N.vl[v], and goes on with the oldest: the
  // line placed last moves to the front. Rings that do not follow the pool are walked.
  outDegree_.assign(b.size, 0);
  inDegree_.assign(b.size, 0);
  // Per thread: the loop edges, the arcs and the loops of its range of vertices, joined in
  // the order of the ranges so that loops() lists them by vertex.
  std::vector<int64_t> loops(static_cast<size_t>(b.threads), 0), arcs(static_cast<size_t>(b.threads), 0);
  std::vector<std::vector<Loop>> loopLists(static_cast<size_t>(b.threads));
  OnThreads(b.threads, [&](int t) {
    int64_t loopEdges = 0, arcCount = 0;
    std::vector<Loop>& loopList = loopLists[static_cast<size_t>(t)];
    b.forRange(t, [&](size_t u) {
      const auto v = static_cast<int32_t>(u);
      AdjacencyEntry* first = entries_.get() + start_[u];
      AdjacencyEntry* last = entries_.get() + start_[u + 1];
      if (!b.walk[u] && first != last) {
        if (pool_->at((last - 1)->id()) == N.vl[u])
          std::rotate(first, last - 1, last);
        else
          b.walk[u] = 1;
      }
      if (b.walk[u]) walkRing(N, v);
      int32_t out = 0, in = 0;
      for (const AdjacencyEntry* e = first; e != last; ++e) {
        out += e->out();
        in += e->in();
        arcCount += !e->edge() && e->out();
        if (e->other() == v) {
          loopEdges += e->edge();
          loopList.push_back({v, e->edge()});
        }
      }
      outDegree_[u] = out;
      inDegree_[u] = in;
    });
    loops[static_cast<size_t>(t)] = loopEdges;
    arcs[static_cast<size_t>(t)] = arcCount;
  });
  for (int64_t l : loops) loopEdges_ += l;
  for (int64_t a : arcs) arcCount_ += a;
  for (const std::vector<Loop>& list : loopLists) loops_.insert(loops_.end(), list.begin(), list.end());
}

void AdjacencyIndex::walkRing(const net1& N, int32_t v) {
  const auto u = static_cast<size_t>(v);
  int64_t pos = start_[u];
  const linesp start = N.vl[u];
  for (linesp p = FirstLineAt(start, v, ModeAll); p && pos < start_[u + 1];
       p = NextLineAt(start, p, v, ModeAll))
    entries_[static_cast<size_t>(pos++)] = EntryAt(p, v, N.pool.idOf(p));
}

size_t AdjacencyIndex::bytes() const {
  return start_.capacity() * sizeof(int64_t) +
         (outDegree_.capacity() + inDegree_.capacity()) * sizeof(int32_t) +
         static_cast<size_t>(entryCount_) * sizeof(AdjacencyEntry) +
         loops_.capacity() * sizeof(Loop);
}

std::shared_ptr<const AdjacencyIndex> Adjacency(const net1& N) {
  if (!N.adjacency || N.adjacency->version() != N.version)
    N.adjacency = std::make_shared<const AdjacencyIndex>(N);
  return N.adjacency;
}

int32_t VertexShareFrom(const AdjacencyIndex& A, int parts, int t) {
  const int32_t n = A.vertices();
  if (t <= 0) return 1;
  if (t >= parts) return n + 1;
  const int64_t target = (A.end(n) + n) * t / parts;
  // The first vertex v whose entries and vertices before it reach the target.
  int32_t lo = 1, hi = n + 1;
  while (lo < hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    if (A.begin(mid) + (mid - 1) < target)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

}  // namespace omrex

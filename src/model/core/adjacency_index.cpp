#include "model/core/adjacency_index.h"

#include <algorithm>

namespace omrex {

namespace {

inline AdjacencyEntry EntryAt(const lines* l, int32_t v, uint32_t id) {
  AdjacencyEntry e;
  e.end = static_cast<uint32_t>(OtherEnd(l, v)) |
          (LineFitsMode(l, v, ModeOut) ? AdjacencyEntry::kOut : 0) |
          (LineFitsMode(l, v, ModeIn) ? AdjacencyEntry::kIn : 0);
  e.line = id | (l->edge ? AdjacencyEntry::kEdge : 0);
  return e;
}

}  // namespace

AdjacencyIndex::AdjacencyIndex(const net1& N) : version_(N.version), pool_(&N.pool) {
  const int32_t n = std::max(0, std::min<int32_t>(N.dimen, static_cast<int32_t>(N.vl.size()) - 1));
  const size_t size = static_cast<size_t>(n) + 1;
  AssignWithHugePages(start_, size + 1, 0);
  auto live = [n](const lines* l) { return l->i >= 1 && l->j <= n; };

  // Lines at each vertex, counted in a pass over the pool.
  N.pool.forEachSlot([&](uint32_t, const lines* l) {
    if (!live(l)) return;
    ++lineCount_;
    ++start_[static_cast<size_t>(l->i) + 1];
    if (l->j != l->i) ++start_[static_cast<size_t>(l->j) + 1];
  });
  for (size_t v = 1; v <= size; ++v) start_[v] += start_[v - 1];
  entries_.reset(new AdjacencyEntry[static_cast<size_t>(start_[size])]);
  AskHugePages(entries_.get(), static_cast<size_t>(start_[size]) * sizeof(AdjacencyEntry));
  entryCount_ = start_[size];

  // A second pass places each line end. While the lines at v come in the pool's order
  // (oldest first) and each is the ring successor of the one before, the ring follows
  // the pool: the newest, which the pass places last, goes first and the rest after it.
  // A vertex whose ring departs from that is walked afterwards. What placing a line at v
  // reads and writes is brought into the cache some lines ahead.
  struct alignas(32) Placing {
    int64_t start;              // the first place of v's lines
    uint32_t placed;            // lines placed so far
    uint32_t count;             // lines at v
    const lines* successor;     // the ring successor of the line placed last
    const lines* first;         // the line placed first
  };
  std::vector<Placing> placing;
  AssignWithHugePages(placing, size, Placing{});
  for (size_t v = 0; v < size; ++v)
    placing[v] = {start_[v], 0, static_cast<uint32_t>(start_[v + 1] - start_[v]), nullptr, nullptr};
  std::vector<uint8_t> walk(size, 0);
  auto place = [&](const lines* l, int32_t v, uint32_t id) {
    Placing& p = placing[static_cast<size_t>(v)];
    const uint32_t rank = p.placed++;
    if (rank == 0)
      p.first = l;
    else if (p.successor != l)
      walk[static_cast<size_t>(v)] = 1;
    p.successor = LinkAt(l, v);
    if (rank + 1 == p.count) {
      // The ring closes: the line placed last is the newest, and its successor the oldest.
      if (l != N.vl[static_cast<size_t>(v)] || p.successor != p.first) walk[static_cast<size_t>(v)] = 1;
      entries_[static_cast<size_t>(p.start)] = EntryAt(l, v, id);
    } else {
      entries_[static_cast<size_t>(p.start + rank + 1)] = EntryAt(l, v, id);
    }
  };
  auto placeOf = [&](int32_t v) {
    const Placing& p = placing[static_cast<size_t>(v)];
    return &entries_[static_cast<size_t>(p.start + (p.placed + 1 == p.count ? 0 : p.placed + 1))];
  };
  constexpr uint32_t kAhead = 16;
  N.pool.forEachSegment([&](uint32_t firstId, const lines* records, uint32_t count) {
    for (uint32_t k = 0; k < count; ++k) {
      if (k + kAhead < count) {
        const lines* ahead = records + k + kAhead;
        if (live(ahead)) {
          __builtin_prefetch(&placing[static_cast<size_t>(ahead->i)], 1);
          __builtin_prefetch(&placing[static_cast<size_t>(ahead->j)], 1);
        }
      }
      if (k + kAhead / 2 < count) {
        const lines* ahead = records + k + kAhead / 2;
        if (live(ahead)) {
          __builtin_prefetch(placeOf(ahead->i), 1);
          __builtin_prefetch(placeOf(ahead->j), 1);
        }
      }
      const lines* l = records + k;
      if (!live(l)) continue;
      place(l, l->i, firstId + k);
      if (l->j != l->i) place(l, l->j, firstId + k);
    }
  });
  for (int32_t v = 1; v <= n; ++v)
    if (walk[static_cast<size_t>(v)]) walkRing(N, v);

  outDegree_.assign(size, 0);
  inDegree_.assign(size, 0);
  for (int32_t v = 1; v <= n; ++v) {
    int32_t out = 0, in = 0;
    for (const AdjacencyEntry& e : at(v)) {
      out += e.out();
      in += e.in();
      arcCount_ += !e.edge() && e.out();
      if (e.other() == v) {
        loopEdges_ += e.edge();
        loops_.push_back({v, e.edge()});
      }
    }
    outDegree_[static_cast<size_t>(v)] = out;
    inDegree_[static_cast<size_t>(v)] = in;
  }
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

}  // namespace omrex

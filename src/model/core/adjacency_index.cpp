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
  start_.assign(size + 1, 0);
  auto live = [n](const lines* l) { return l->i >= 1 && l->j <= n; };

  // Lines at each vertex, counted in a pass over the pool.
  N.pool.forEachSlot([&](uint32_t, const lines* l) {
    if (!live(l)) return;
    ++lineCount_;
    ++start_[static_cast<size_t>(l->i) + 1];
    if (l->j != l->i) ++start_[static_cast<size_t>(l->j) + 1];
  });
  for (size_t v = 1; v <= size; ++v) start_[v] += start_[v - 1];
  entries_.resize(static_cast<size_t>(start_[size]));

  // A second pass places each line end. While the lines at v come in the pool's order
  // (oldest first) and each is the ring successor of the one before, the ring follows
  // the pool: the newest, which the pass places last, goes first and the rest after it.
  // A vertex whose ring departs from that is walked afterwards.
  std::vector<int64_t> next(start_.begin(), start_.end() - 1);
  std::vector<const lines*> successor(size, nullptr);
  std::vector<uint8_t> walk(size, 0);
  auto place = [&](const lines* l, int32_t v, uint32_t id) {
    const auto u = static_cast<size_t>(v);
    const int64_t pos = next[u]++;
    if (pos > start_[u] && successor[u] != l) walk[u] = 1;
    successor[u] = LinkAt(l, v);
    entries_[static_cast<size_t>(pos + 1 == start_[u + 1] ? start_[u] : pos + 1)] = EntryAt(l, v, id);
  };
  N.pool.forEachSlot([&](uint32_t id, const lines* l) {
    if (!live(l)) return;
    place(l, l->i, id);
    if (l->j != l->i) place(l, l->j, id);
  });
  for (int32_t v = 1; v <= n; ++v) {
    const auto u = static_cast<size_t>(v);
    const int64_t b = start_[u], e = start_[u + 1];
    if (b == e) {
      if (N.vl[u]) walk[u] = 1;
      continue;
    }
    // The ring closes: the line placed last is the newest, and its successor the oldest.
    const lines* newest = N.pool.at(entries_[static_cast<size_t>(b)].id());
    const lines* oldest = N.pool.at(entries_[static_cast<size_t>(e - b > 1 ? b + 1 : b)].id());
    if (walk[u] || newest != N.vl[u] || successor[u] != oldest) walkRing(N, v);
  }

  outDegree_.assign(size, 0);
  inDegree_.assign(size, 0);
  for (int32_t v = 1; v <= n; ++v) {
    int32_t out = 0, in = 0;
    for (const AdjacencyEntry& e : at(v)) {
      out += e.out();
      in += e.in();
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
         entries_.capacity() * sizeof(AdjacencyEntry);
}

std::shared_ptr<const AdjacencyIndex> Adjacency(const net1& N) {
  if (!N.adjacency || N.adjacency->version() != N.version)
    N.adjacency = std::make_shared<const AdjacencyIndex>(N);
  return N.adjacency;
}

}  // namespace omrex

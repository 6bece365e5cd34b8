#include "clustering/fragments.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <stdexcept>

#include "model/core/adjacency_index.h"
#include "model/core/network.h"

namespace omrex {
namespace {

size_t At(int32_t v) { return static_cast<size_t>(v); }

// A hash of a sorted vertex set.
uint64_t SetHash(std::span<const int32_t> s) {
  uint64_t h = 1469598103934665603ull;
  for (int32_t v : s) h = (h ^ static_cast<uint32_t>(v)) * 1099511628211ull;
  return h ^ (h >> 29);
}

// The vertex sets recorded so far, as the numbers of their occurrences in an open-addressed
// table (0 for an empty slot): four bytes a slot, at most 70% of them taken. A vertex set is
// met only from a start vertex inside it; while the starts ascend, a set whose vertices all
// lie below the current start is met no more, and the table keeps only the others: each
// time it fills up it is made again from the sets that can still be met, at a size where
// they take at most 35% of it.
class SeenSets {
 public:
  explicit SeenSets(const VertexSetList& sets) : sets_(sets) {}
  bool contains(std::span<const int32_t> set) const {
    if (slots_.empty()) return false;
    for (size_t i = SetHash(set) & mask_;; i = (i + 1) & mask_) {
      if (slots_[i] == 0) return false;
      if (sets_.equals(slots_[i] - 1, set)) return true;
    }
  }
  // Adds occurrence k (already among the sets).
  void insert(int64_t k) {
    // Four thousand million sets would take tens of gigabytes of vertices first.
    if (k + 1 > int64_t{UINT32_MAX}) throw std::length_error("too many fragment occurrences");
    if (10 * (taken_ + 1) > 7 * static_cast<int64_t>(slots_.size())) rebuild();
    place(k);
    ++taken_;
  }
  // The start vertex now tried, when the starts ascend: sets below it may be left out.
  void startFrom(int32_t a) { below_ = a; }

 private:
  size_t Hash(int64_t k) const { return SetHash(sets_.get(k, buffer_)); }
  void place(int64_t k) {
    size_t i = Hash(k) & mask_;
    while (slots_[i] != 0) i = (i + 1) & mask_;
    slots_[i] = static_cast<uint32_t>(k + 1);
  }
  void rebuild() {
    std::vector<uint32_t> old;
    old.swap(slots_);
    std::erase_if(old, [&](uint32_t x) { return x == 0 || (below_ > 0 && sets_.last(int64_t{x} - 1) < below_); });
    size_t size = 64;
    while (20 * (old.size() + 1) > 7 * size) size *= 2;
    slots_.assign(size, 0);
    mask_ = size - 1;
    for (uint32_t x : old) place(int64_t{x} - 1);
    taken_ = static_cast<int64_t>(old.size());
  }
  const VertexSetList& sets_;
  std::vector<uint32_t> slots_;
  size_t mask_ = 0;
  int64_t taken_ = 0;
  int32_t below_ = 0;  // 0: every set stays
  mutable std::vector<int32_t> buffer_;
};

}  // namespace

FragmentNumbering NumberFragmentLines(const net1& F) {
  FragmentNumbering r;
  const int32_t f = F.dimen;
  if (f < 1) return r;
  const auto A = Adjacency(F);
  std::vector<uint8_t> numbered(F.pool.slotLimit(), 0), seen(At(f) + 1, 0);
  std::deque<int32_t> queue{1};
  seen[1] = 1;
  int32_t reached = 1;
  while (!queue.empty()) {
    const int32_t x = queue.front();
    queue.pop_front();
    for (const AdjacencyEntry& e : A->at(x)) {
      if (numbered[e.id()]) continue;
      numbered[e.id()] = 1;
      const lines& l = A->line(e.id());
      const int32_t y = e.other();
      int32_t tail = 0, head = 0;
      ArcEnds(&l, tail, head);
      r.lines.push_back({.anchor = x, .far = y, .edge = l.edge, .leavesAnchor = tail == x,
                         .value = l.val, .relation = l.nnum});
      if (!seen[At(y)]) {
        seen[At(y)] = 1;
        ++reached;
        queue.push_back(y);
      }
    }
  }
  r.connected = reached == f && static_cast<int64_t>(r.lines.size()) == CountLines(&F);
  return r;
}

FragmentSearchResult SearchFragmentOccurrences(const FragmentSearchInput& in,
                                               const std::function<void(int64_t)>& progress,
                                               const FragmentSearchCheck& check) {
  const net1& F = *in.fragment;
  const net1& S = *in.searched;
  const FragmentOptions& o = in.options;
  const int32_t f = F.dimen, n = S.dimen;
  const FragmentNumbering numbering = NumberFragmentLines(F);
  const std::vector<FragmentLine>& fl = numbering.lines;
  const int32_t s = static_cast<int32_t>(fl.size());
  const auto A = Adjacency(S);

  FragmentSearchResult r;
  r.vertexSets = VertexSetList(o.repeatingAllowed ? 0 : f);
  r.occurrences.assign(At(n) + 1, 0);
  if (in.markVertex) r.marking.assign(At(n) + 1, 0);
  r.matchedLines.assign(S.pool.slotLimit(), 0);
  if (s == 0) return r;

  // Whether the far end of line i is mapped when line i is entered: it is an end of an
  // earlier line. The fragment vertices in the order they are mapped (vertex 1, then the
  // far end of each line that reaches a new one), and how many of them are mapped when
  // line i is entered.
  std::vector<uint8_t> farMapped(At(s), 0);
  std::vector<int32_t> mapOrder{1};
  std::vector<int32_t> mappedBefore(At(s), 0);
  {
    std::vector<uint8_t> ends(At(f) + 1, 0);
    ends[1] = 1;
    for (int32_t i = 0; i < s; ++i) {
      const FragmentLine& L = fl[At(i)];
      farMapped[At(i)] = ends[At(L.far)];
      mappedBefore[At(i)] = static_cast<int32_t>(mapOrder.size());
      if (!ends[At(L.far)]) mapOrder.push_back(L.far);
      ends[At(L.anchor)] = ends[At(L.far)] = 1;
    }
  }
  auto compatible = [&](int32_t searched, int32_t fragmentVertex) {
    return !o.labeled || in.searchedClasses[At(searched)] == in.fragmentClasses[At(fragmentVertex)];
  };

  // A line whose two ends are mapped closes a cycle: most images of its anchor have no
  // line to the image of its far end at all. The neighbours of the anchor's image are
  // marked once for each image it takes (one mark array per such anchor), so that a
  // missing line costs one look-up in place of a walk over the anchor's lines. Left out
  // where the arrays would take too much memory.
  constexpr int64_t kNeighbourMarkLimit = int64_t{1} << 24;
  std::vector<int32_t> markSlot(At(s), -1);  // per line, its mark array
  std::vector<std::vector<uint32_t>> neighbourMark;
  std::vector<int32_t> markedImage;  // per mark array, the anchor image it marks
  std::vector<uint32_t> markStamp;   // per mark array, the stamp of its marks
  {
    std::vector<int32_t> slotOfAnchor(At(f) + 1, -1);
    int32_t slots = 0;
    for (int32_t i = 0; i < s; ++i)
      if (farMapped[At(i)] && slotOfAnchor[At(fl[At(i)].anchor)] < 0) slotOfAnchor[At(fl[At(i)].anchor)] = slots++;
    if (static_cast<int64_t>(slots) * (n + 1) <= kNeighbourMarkLimit) {
      for (int32_t i = 0; i < s; ++i)
        if (farMapped[At(i)]) markSlot[At(i)] = slotOfAnchor[At(fl[At(i)].anchor)];
      neighbourMark.assign(At(slots), std::vector<uint32_t>(At(n) + 1, 0));
      markedImage.assign(At(slots), 0);
      markStamp.assign(At(slots), 0);
    }
  }
  // Whether x may have a line to z, by the marks of x's neighbours (true without marks).
  auto mayMeet = [&](int32_t slot, int32_t x, int32_t z) {
    if (slot < 0) return true;
    std::vector<uint32_t>& mark = neighbourMark[At(slot)];
    if (markedImage[At(slot)] != x) {
      markedImage[At(slot)] = x;
      if (++markStamp[At(slot)] == 0) {
        std::fill(mark.begin(), mark.end(), 0);
        markStamp[At(slot)] = 1;
      }
      for (const AdjacencyEntry& e : A->at(x)) mark[At(e.other())] = markStamp[At(slot)];
    }
    return mark[At(z)] == markStamp[At(slot)];
  };

  std::vector<int32_t> M(At(f) + 1, 0);
  std::vector<int64_t> position(At(s), 0);   // the entry of the candidate of each line
  std::vector<uint32_t> candidate(At(s), 0); // its line id
  std::vector<uint32_t> imageStamp(At(n) + 1, 0);
  uint32_t stamp = 0;
  SeenSets seenSets(r.vertexSets);
  std::vector<int32_t> V;

  // A complete mapping M: its vertex set V, tested and recorded. The fragment is
  // connected, so V is also the set of the ends of the matched lines.
  auto record = [&]() {
    V.assign(M.begin() + 1, M.end());
    std::sort(V.begin(), V.end());
    V.erase(std::unique(V.begin(), V.end()), V.end());
    if (!o.repeatingAllowed && static_cast<int32_t>(V.size()) != f) return;
    if (o.sameVerticesOnce && seenSets.contains(V)) return;
    if (o.induced || o.negativeNotAllowed) {
      ++stamp;
      for (int32_t v : V) imageStamp[At(v)] = stamp;
      int64_t inside = 0;
      for (int32_t v = 1; v <= f; ++v)
        for (const AdjacencyEntry& e : A->at(M[At(v)])) {
          const int32_t w = e.other();
          if (w == M[At(v)] || imageStamp[At(w)] != stamp) continue;
          ++inside;
          if (!o.induced && A->line(e.id()).val < 0) return;
        }
      if (o.induced && inside != 2 * static_cast<int64_t>(s)) return;
    }
    for (int32_t i = 0; i < s; ++i) r.matchedLines[candidate[At(i)]] = 1;
    ++r.count;
    for (int32_t v : V) ++r.occurrences[At(v)];
    r.vertexSets.push_back(V);
    if (o.sameVerticesOnce) seenSets.insert(r.vertexSets.size() - 1);
    if (in.markVertex) ++r.marking[At(M[At(in.markVertex)])];
    if (progress && r.count % 100 == 0) progress(r.count);
  };

  // Whether z is the image of a fragment vertex mapped before line i.
  auto taken = [&](int32_t i, int32_t z) {
    for (int32_t k = 0; k < mappedBefore[At(i)]; ++k)
      if (M[At(mapOrder[At(k)])] == z) return true;
    return false;
  };

  FragmentSearchProgress done;
  int64_t nextCheck = kFragmentCheckEvery;
  // False once the check asked to stop.
  auto tryStart = [&](int32_t a) {
    if (!compatible(a, 1)) return true;
    std::fill(M.begin(), M.end(), 0);
    M[1] = a;
    int32_t i = 0;
    bool fresh = true;
    while (i >= 0) {
      const FragmentLine& L = fl[At(i)];
      const int32_t x = M[At(L.anchor)];
      const bool closing = farMapped[At(i)];
      const FragmentLine* next = i + 1 < s ? &fl[At(i + 1)] : nullptr;
      const int32_t nextSlot = next ? markSlot[At(i + 1)] : -1;
      if (fresh) {
        if (!closing) M[At(L.far)] = 0;
        position[At(i)] = closing && !mayMeet(markSlot[At(i)], x, M[At(L.far)]) ? A->end(x) : A->begin(x);
      } else if (!closing) {
        M[At(L.far)] = 0;
      }
      bool accepted = false;
      for (int64_t& p = position[At(i)]; p < A->end(x);) {
        const AdjacencyEntry& e = A->entry(p++);
        if (++done.candidates >= nextCheck && check) {
          nextCheck = done.candidates + kFragmentCheckEvery;
          // The part of this start done: the candidates tried in the runs of its first
          // lines, each run a share of one candidate of the line before.
          done.within = 0.0;
          double share = 1.0;
          for (int32_t j = 0; j <= std::min(i, 2); ++j) {
            const int32_t xj = M[At(fl[At(j)].anchor)];
            const auto length = static_cast<double>(A->end(xj) - A->begin(xj));
            if (length <= 0) break;
            const auto tried = static_cast<double>(position[At(j)] - A->begin(xj) - (j < i ? 1 : 0));
            done.within += share * std::clamp(tried / length, 0.0, 1.0);
            share /= length;
          }
          if (!check(done)) return false;
        }
        const int32_t z = e.other();
        if (closing) {
          if (M[At(L.far)] != z) continue;
        } else {
          // A next line that closes a cycle and can find no line makes z a dead end.
          if (nextSlot >= 0) {
            M[At(L.far)] = z;
            if (!mayMeet(nextSlot, M[At(next->anchor)], M[At(next->far)])) continue;
          }
          if (!o.repeatingAllowed && taken(i, z)) continue;
        }
        if (e.edge() != L.edge) continue;
        if (!L.edge && !(L.leavesAnchor ? e.out() : e.in())) continue;
        const uint32_t id = e.id();
        if (o.checkValues || o.checkRelations) {
          const lines& c = A->line(id);
          if (o.checkValues && c.val != L.value) continue;
          if (o.checkRelations && c.nnum != L.relation) continue;
        }
        bool used = false;
        for (int32_t k = 0; k < i && !used; ++k) used = candidate[At(k)] == id;
        if (used) continue;
        if (!compatible(z, L.far)) continue;
        M[At(L.far)] = z;
        if (closing && nextSlot >= 0 && !mayMeet(nextSlot, M[At(next->anchor)], M[At(next->far)]))
          continue;
        candidate[At(i)] = id;
        accepted = true;
        break;
      }
      if (!accepted) {
        --i;
        fresh = false;
        continue;
      }
      if (i + 1 < s) {
        ++i;
        fresh = true;
      } else {
        record();
        fresh = false;
      }
    }
    return true;
  };

  std::vector<int32_t> starts;
  if (in.starts) {
    for (int32_t a : *in.starts)
      if (a >= 1 && a <= n) starts.push_back(a);
  }
  done.starts = in.starts ? static_cast<int64_t>(starts.size()) : n;
  const bool ascending = !in.starts || std::is_sorted(starts.begin(), starts.end());
  for (int64_t k = 0; k < done.starts; ++k) {
    done.within = 0.0;
    const int32_t a = in.starts ? starts[static_cast<size_t>(k)] : static_cast<int32_t>(k + 1);
    if (ascending) seenSets.startFrom(a);
    if (!tryStart(a) ||
        (++done.startsDone, done.within = 0.0, check && !check(done))) {
      r.stopped = true;
      break;
    }
  }
  r.startsDone = done.startsDone;
  r.starts = done.starts;
  return r;
}

}  // namespace omrex

#include "clustering/fragments.h"

#include <algorithm>
#include <deque>
#include <unordered_set>

#include "model/core/adjacency_index.h"
#include "model/core/network.h"

namespace omrex {
namespace {

size_t At(int32_t v) { return static_cast<size_t>(v); }

// A hash of a sorted vertex set, for the sets of the occurrences recorded.
struct SetHash {
  size_t operator()(const std::vector<int32_t>& s) const {
    uint64_t h = 1469598103934665603ull;
    for (int32_t v : s) h = (h ^ static_cast<uint32_t>(v)) * 1099511628211ull;
    return static_cast<size_t>(h);
  }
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
                                               const std::function<void(int64_t)>& progress) {
  const net1& F = *in.fragment;
  const net1& S = *in.searched;
  const FragmentOptions& o = in.options;
  const int32_t f = F.dimen, n = S.dimen;
  const FragmentNumbering numbering = NumberFragmentLines(F);
  const std::vector<FragmentLine>& fl = numbering.lines;
  const int32_t s = static_cast<int32_t>(fl.size());
  const auto A = Adjacency(S);

  FragmentSearchResult r;
  r.occurrences.assign(At(n) + 1, 0);
  if (in.markVertex) r.marking.assign(At(n) + 1, 0);
  r.matchedLines.assign(S.pool.slotLimit(), 0);
  if (s == 0) return r;

  // Whether the far end of line i is mapped when line i is entered: it is an end of an
  // earlier line.
  std::vector<uint8_t> farMapped(At(s), 0);
  {
    std::vector<uint8_t> ends(At(f) + 1, 0);
    ends[1] = 1;
    for (int32_t i = 0; i < s; ++i) {
      farMapped[At(i)] = ends[At(fl[At(i)].far)];
      ends[At(fl[At(i)].anchor)] = ends[At(fl[At(i)].far)] = 1;
    }
  }
  auto compatible = [&](int32_t searched, int32_t fragmentVertex) {
    return !o.labeled || in.searchedClasses[At(searched)] == in.fragmentClasses[At(fragmentVertex)];
  };

  std::vector<int32_t> M(At(f) + 1, 0);
  std::vector<int64_t> position(At(s), 0);   // the entry of the candidate of each line
  std::vector<uint32_t> candidate(At(s), 0); // its line id
  std::vector<uint32_t> imageStamp(At(n) + 1, 0);
  uint32_t stamp = 0;
  std::unordered_set<std::vector<int32_t>, SetHash> seenSets;
  std::vector<int32_t> V;

  auto record = [&]() {
    ++stamp;
    for (int32_t v = 1; v <= f; ++v) imageStamp[At(M[At(v)])] = stamp;
    if (o.induced || o.negativeNotAllowed) {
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
    V.clear();
    for (int32_t i = 0; i < s; ++i) {
      const lines& l = A->line(candidate[At(i)]);
      V.push_back(l.i);
      V.push_back(l.j);
    }
    std::sort(V.begin(), V.end());
    V.erase(std::unique(V.begin(), V.end()), V.end());
    if (!o.repeatingAllowed && static_cast<int32_t>(V.size()) != f) return;
    if (o.sameVerticesOnce && !seenSets.insert(V).second) return;
    for (int32_t i = 0; i < s; ++i) r.matchedLines[candidate[At(i)]] = 1;
    ++r.count;
    for (int32_t v : V) ++r.occurrences[At(v)];
    r.vertexSets.push_back(V);
    if (in.markVertex) ++r.marking[At(M[At(in.markVertex)])];
    if (progress && r.count % 100 == 0) progress(r.count);
  };

  auto tryStart = [&](int32_t a) {
    if (!compatible(a, 1)) return;
    std::fill(M.begin(), M.end(), 0);
    M[1] = a;
    int32_t i = 0;
    bool fresh = true;
    while (i >= 0) {
      const FragmentLine& L = fl[At(i)];
      const int32_t x = M[At(L.anchor)];
      if (fresh) {
        if (!farMapped[At(i)]) M[At(L.far)] = 0;
        position[At(i)] = A->begin(x);
      } else if (!farMapped[At(i)]) {
        M[At(L.far)] = 0;
      }
      bool accepted = false;
      for (int64_t& p = position[At(i)]; p < A->end(x);) {
        const AdjacencyEntry& e = A->entry(p++);
        if (e.edge() != L.edge) continue;
        if (!L.edge && !(L.leavesAnchor ? e.out() : e.in())) continue;
        const uint32_t id = e.id();
        const lines& c = A->line(id);
        if (o.checkValues && c.val != L.value) continue;
        if (o.checkRelations && c.nnum != L.relation) continue;
        bool used = false;
        for (int32_t k = 0; k < i && !used; ++k) used = candidate[At(k)] == id;
        if (used) continue;
        const int32_t z = e.other();
        if (!compatible(z, L.far)) continue;
        if (farMapped[At(i)] && M[At(L.far)] != z) continue;
        M[At(L.far)] = z;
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
  };

  if (in.starts) {
    for (int32_t a : *in.starts)
      if (a >= 1 && a <= n) tryStart(a);
  } else {
    for (int32_t a = 1; a <= n; ++a) tryStart(a);
  }
  return r;
}

}  // namespace omrex

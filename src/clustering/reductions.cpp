/*
 * Shrinks networks by bypassing vertices with two lines, dropping redundant branches and
 * classifying vertices by degree, and lists strong components. Both in-place reductions drive
 * Reducer::Pass for one relation number at a time. A line is deleted by setting its k to 0: it
 * stays linked, so running loops remain valid, every search skips it, and PurgeMarkedLines takes
 * it out later. The functions on a const network leave it unchanged and return 1-based classes or
 * member lists.
 */
#include "clustering/reductions.h"

#include <algorithm>
#include <deque>
#include <set>

#include "analysis/components.h"
#include "analysis/degrees.h"
#include "model/core/adjacency_index.h"
#include "model/core/network.h"

namespace omrex {
namespace {

size_t At(int32_t v) { return static_cast<size_t>(v); }

// Whether a line at v leaves v: an edge leaves its lower end.
bool LeavesVertex(const lines* l, int32_t v) { return l->i == v ? l->smer : !l->smer; }

bool Deleted(const lines* l) { return l->k == 0; }

// The relation numbers of the lines of M, ascending.
std::vector<int32_t> Relations(const net1& M) {
  // The set removes repeats and sorts; the binary search in ReduceMcCabeInPlace needs that order.
  std::set<int32_t> r;
  ForEachLine(&M, [&](linesp l) { r.insert(l->nnum); });
  return {r.begin(), r.end()};
}

// A count of 3 means three or more. Entries of first are set only as far as the count goes, so
// callers test for exactly 2 before using both.
struct TwoLines {
  int count = 0;
  linesp first[2] = {nullptr, nullptr};
};
// The lines at v (ring order) of relation r (any relation when r is 0 and anyRelation)
// fitting mode that are not deleted, counted up to 3.
TwoLines CountLines(net1& M, int32_t v, uint8_t mode, const int32_t* relation) {
  // A null relation accepts lines of any relation number, as RemoveRedundantBranches needs; Pass
  // hands over the one it works on.
  TwoLines t;
  linesp start = M.vl[At(v)];
  for (linesp p = FirstLineAt(start, v, mode); p; p = NextLineAt(start, p, v, mode)) {
    if (Deleted(p) || (relation && p->nnum != *relation)) continue;
    if (t.count < 2) t.first[t.count] = p;
    if (++t.count == 3) break;
  }
  return t;
}

enum class TwoLineMode { Subdivision, Design };

// In Subdivision mode classes is empty, so Reducible, which indexes it, may be called in Design
// mode only.
struct Reducer {
  net1& M;
  TwoLineMode mode;
  std::span<const int32_t> classes;

  bool Reducible(int32_t v) const {
    return v != 1 && v != M.dimen && classes[At(v)] != 1;
  }

  // One pass over the vertices for relation r; true when a vertex was bypassed.
  bool Pass(int32_t r) {
    // Bypasses take effect at once for the vertices still to come. On the path 1-2-3-4 with values
    // 1, 2, 3, vertex 2 gives an edge 1-3 of value 3, then vertex 3 an edge 1-4 of value 6. Each
    // bypass replaces two lines by one, so repeated passes come to an end.
    bool changed = false;
    for (int32_t v = 1; v <= M.dimen; ++v) {
      if (mode == TwoLineMode::Design) {
        if (!Reducible(v)) continue;
        // Loops go before the lines are counted, so a vertex with one line in, one out and a loop
        // is bypassed in the same visit. Loop removal alone does not count as a change.
        if (classes[At(v)] == 0) ForEachLineAt(&M, v, ModeAll, [&](linesp l) {
            if (l->i == l->j && !Deleted(l)) {
              l->k = 0;
            }
          });
      }
      const TwoLines t = CountLines(M, v, ModeAll, &r);
      if (t.count != 2) continue;
      linesp a = t.first[0], b = t.first[1];
      const int32_t c = OtherEnd(a, v), d = OtherEnd(b, v);
      if (mode == TwoLineMode::Subdivision) {
        // Both lines lead to the same neighbour; bypassing would leave a loop there.
        if (c == d) continue;
        a->k = b->k = 0;
        AddLine(&M, {.from = c, .to = d, .relation = a->nnum, .value = a->val + b->val, .edge = true});
        changed = true;
      } else {
        const bool outA = LeavesVertex(a, v), outB = LeavesVertex(b, v);
        // Two lines in or two lines out: no path passes through v.
        if (outA == outB) continue;
        a->k = b->k = 0;
        // The arc runs from the source of the entering line to the target of the leaving one. With
        // a = 3->7 and b = 2->3 at v = 3, outA holds, c is 7, d is 2, and the arc is 2->7.
        AddLine(&M, {.from = outA ? d : c, .to = outA ? c : d});
        changed = true;
      }
    }
    return changed;
  }
};

// Depth-first search from s along the lines out of each vertex that are not deleted,
// never through the lines skip0 and skip1; true when a line reaches t. Only vertices of
// class 0 are entered.
class Reacher {
 public:
  Reacher(net1& M, std::span<const int32_t> classes)
      : M_(M), classes_(classes), seen_(At(M.dimen) + 1, 0) {}
  bool Reaches(int32_t s, int32_t t, const lines* skip0, const lines* skip1) {
    // A new stamp makes all earlier marks stale, so seen_ need not be cleared for each search. The
    // first search uses 1, which differs from the initial 0.
    ++stamp_;
    std::vector<int32_t> stack{s};
    seen_[At(s)] = stamp_;
    while (!stack.empty()) {
      const int32_t v = stack.back();
      stack.pop_back();
      linesp start = M_.vl[At(v)];
      for (linesp p = FirstLineAt(start, v, ModeOut); p; p = NextLineAt(start, p, v, ModeOut)) {
        if (Deleted(p) || p == skip0 || p == skip1) continue;
        const int32_t w = OtherEnd(p, v);
        // Tested before the class, so the target may be of any class; only vertices passed on the
        // way must be of class 0.
        if (w == t) return true;
        if (seen_[At(w)] == stamp_ || classes_[At(w)] != 0) continue;
        seen_[At(w)] = stamp_;
        stack.push_back(w);
      }
    }
    return false;
  }

 private:
  net1& M_;
  std::span<const int32_t> classes_;
  std::vector<uint32_t> seen_;
  uint32_t stamp_ = 0;
};

// At a vertex j with two lines out, to a and b, the line to b is dropped when a reaches b without
// them, and the line to a when a leads back to j; the same with a and b exchanged. With arcs 2->3,
// 2->4 and 3->4, the arc 2->4 goes. A drop can change the answer for earlier vertices, hence the
// repeated rounds.
bool RemoveRedundantBranches(net1& M, std::span<const int32_t> classes, const Reducer& reducer) {
  Reacher reach(M, classes);
  bool any = false;
  for (bool changed = true; changed;) {
    changed = false;
    for (int32_t j = 1; j <= M.dimen; ++j) {
      const TwoLines t = CountLines(M, j, ModeOut, nullptr);
      if (t.count != 2) continue;
      linesp toA = t.first[0], toB = t.first[1];
      const int32_t a = OtherEnd(toA, j), b = OtherEnd(toB, j);
      linesp drop = nullptr;
      if (reducer.Reducible(a) && reach.Reaches(a, b, toA, toB))
        drop = toB;
      else if ((reducer.Reducible(b) && reach.Reaches(b, a, toA, toB)) || reach.Reaches(a, j, toA, toB))
        drop = toA;
      else if (reach.Reaches(b, j, toA, toB))
        drop = toB;
      if (drop) {
        drop->k = 0;
        changed = any = true;
      }
    }
  }
  return any;
}

}  // namespace

bool ReduceSubdivisionsInPlace(net1& M) {
  if (!M.l) return false;
  Reducer reducer{M, TwoLineMode::Subdivision, {}};
  bool any = false;
  // One run over the relation numbers is enough: a new edge keeps the number of the lines it
  // replaces, and lines of other numbers do not influence the count.
  for (int32_t r : Relations(M))
    while (reducer.Pass(r)) any = true;
  PurgeMarkedLines(&M, 1);
  return any;
}

bool ReduceMcCabeInPlace(net1& M, std::span<const int32_t> classes,
                         const std::function<bool(net1&)>& merge) {
  if (!M.l) return false;
  Reducer reducer{M, TwoLineMode::Design, classes};
  bool any = false;
  for (bool changed = true; changed;) {
    changed = false;
    std::vector<int32_t> relations = Relations(M);
    // Bypassed vertices become arcs of relation 1, which the range of relation numbers
    // takes in when it reaches 1.
    if (!relations.empty() && relations.front() <= 1 && relations.back() >= 1 &&
        !std::binary_search(relations.begin(), relations.end(), 1))
      relations.insert(std::lower_bound(relations.begin(), relations.end(), 1), 1);
    for (int32_t r : relations) {
      for (bool pass = true; pass;) {
        // Merging waits until a pass bypasses nothing, and the purge comes first so that merge
        // meets no marked lines. A merge that removes a line calls for another pass, since a
        // vertex with two parallel lines in and one out now has exactly two.
        pass = reducer.Pass(r);
        if (!pass) {
          PurgeMarkedLines(&M, 1);
          pass = merge(M);
        }
        changed = changed || pass;
      }
    }
    // Branches are examined only after a full round without change; a dropped one starts a new
    // round, as its ends may have become bypassable.
    if (!changed) changed = RemoveRedundantBranches(M, classes, reducer);
    PurgeMarkedLines(&M, 1);
    any = any || changed;
  }
  return any;
}

std::vector<int32_t> VerticesWithLines(const net1& M) {
  std::vector<int32_t> degree(At(M.dimen) + 1, 0);
  DegreesInt(M, degree, ModeAll);
  for (int32_t v = 1; v <= M.dimen; ++v) degree[At(v)] = degree[At(v)] > 0 ? 1 : 0;
  return degree;
}

std::vector<int32_t> DegreeReductionClasses(const net1& N, int32_t k, uint8_t mode, bool recursive,
                                            const std::vector<int32_t>* candidates) {
  const int32_t n = N.dimen;
  std::vector<int32_t> degree(At(n) + 1, 0);
  DegreesInt(N, degree, mode);
  std::vector<uint8_t> candidate(At(n) + 1, candidates ? 0 : 1);
  // Numbers outside 1..n are ignored and repeated ones do no harm.
  if (candidates)
    for (int32_t v : *candidates)
      if (v >= 1 && v <= n) candidate[At(v)] = 1;
  if (recursive) {
    const auto A = Adjacency(N);
    // Removing v lowers the in-degree of the vertices its lines point to, so for ModeIn the lines
    // out of v are followed, and the reverse for ModeOut.
    const uint8_t opposite = mode == ModeOut ? ModeIn : mode == ModeIn ? ModeOut : ModeAll;
    std::deque<int32_t> queue;
    for (int32_t v = 1; v <= n; ++v)
      if (candidate[At(v)] && degree[At(v)] < k) queue.push_back(v);
    while (!queue.empty()) {
      const int32_t v = queue.front();
      queue.pop_front();
      A->forEach(v, opposite, [&](const AdjacencyEntry& e) {
        const size_t w = At(e.other());
        // A degree stops falling at k - 1, so a vertex enters the queue once at most. With k = 2
        // on the path 1-2-3-4, vertices 1 and 4 start the queue, 2 and 3 drop from 2 to 1 and
        // follow, and all get class 0; without recursion 2 and 3 keep class 1.
        if (degree[w] < k) return;
        if (--degree[w] < k && candidate[w]) queue.push_back(e.other());
      });
    }
  }
  std::vector<int32_t> classes(At(n) + 1, 0);
  for (int32_t v = 1; v <= n; ++v) classes[At(v)] = candidate[At(v)] && degree[At(v)] < k ? 0 : 1;
  return classes;
}

std::vector<std::vector<int32_t>> CyclicComponents(const net1& N) {
  const ComponentResult c = ComputeComponents(N, {.kind = ComponentKind::Strong, .minSize = 2});
  std::vector<std::vector<int32_t>> members(At(c.count));
  // Class c fills members[c - 1]; vertices of class 0 are left out. Going through v upwards keeps
  // each list ascending.
  for (int32_t v = 1; v <= N.dimen; ++v)
    if (c.classes[At(v)] > 0) members[At(c.classes[At(v)] - 1)].push_back(v);
  return members;
}

}  // namespace omrex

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

namespace {

// The order in which a search maps the fragment's vertices: vertex 1, then the far end of
// each line that reaches a new one.
struct MappingPlan {
  // Per line: its far end is mapped when the line is entered (it is an end of an earlier
  // line), so the line closes a cycle.
  std::vector<uint8_t> farMapped;
  std::vector<int32_t> mapOrder{1};
  // Per line: how many of mapOrder are mapped when it is entered.
  std::vector<int32_t> mappedBefore;
};

MappingPlan PlanMapping(const std::vector<FragmentLine>& fl, int32_t f) {
  const auto s = static_cast<int32_t>(fl.size());
  MappingPlan plan;
  plan.farMapped.assign(At(s), 0);
  plan.mappedBefore.assign(At(s), 0);
  std::vector<uint8_t> ends(At(f) + 1, 0);
  ends[1] = 1;
  for (int32_t i = 0; i < s; ++i) {
    const FragmentLine& L = fl[At(i)];
    plan.farMapped[At(i)] = ends[At(L.far)];
    plan.mappedBefore[At(i)] = static_cast<int32_t>(plan.mapOrder.size());
    if (!ends[At(L.far)]) plan.mapOrder.push_back(L.far);
    ends[At(L.anchor)] = ends[At(L.far)] = 1;
  }
  return plan;
}

// A line whose two ends are mapped closes a cycle: most images of its anchor have no line
// to the image of its far end at all. The neighbours of the anchor's image are marked once
// for each image it takes (one mark array per such anchor), so that a missing line costs
// one look-up in place of a walk over the anchor's lines. Left out where the arrays would
// take too much memory.
class NeighbourMarks {
 public:
  NeighbourMarks(const std::vector<FragmentLine>& fl, const MappingPlan& plan, int32_t f,
                 int32_t n, const AdjacencyIndex& A)
      : A_(A), markSlot_(fl.size(), -1) {
    constexpr int64_t kNeighbourMarkLimit = int64_t{1} << 24;
    const auto s = static_cast<int32_t>(fl.size());
    std::vector<int32_t> slotOfAnchor(At(f) + 1, -1);
    int32_t slots = 0;
    for (int32_t i = 0; i < s; ++i)
      if (plan.farMapped[At(i)] && slotOfAnchor[At(fl[At(i)].anchor)] < 0) slotOfAnchor[At(fl[At(i)].anchor)] = slots++;
    if (static_cast<int64_t>(slots) * (n + 1) <= kNeighbourMarkLimit) {
      for (int32_t i = 0; i < s; ++i)
        if (plan.farMapped[At(i)]) markSlot_[At(i)] = slotOfAnchor[At(fl[At(i)].anchor)];
      neighbourMark_.assign(At(slots), std::vector<uint32_t>(At(n) + 1, 0));
      markedImage_.assign(At(slots), 0);
      markStamp_.assign(At(slots), 0);
    }
  }
  // The mark array of line i (-1 for none).
  int32_t slotOf(int32_t i) const { return markSlot_[At(i)]; }
  // Whether x may have a line to z, by the marks of x's neighbours (true without marks).
  bool mayMeet(int32_t slot, int32_t x, int32_t z) {
    if (slot < 0) return true;
    std::vector<uint32_t>& mark = neighbourMark_[At(slot)];
    if (markedImage_[At(slot)] != x) {
      markedImage_[At(slot)] = x;
      if (++markStamp_[At(slot)] == 0) {
        std::fill(mark.begin(), mark.end(), 0);
        markStamp_[At(slot)] = 1;
      }
      for (const AdjacencyEntry& e : A_.at(x)) mark[At(e.other())] = markStamp_[At(slot)];
    }
    return mark[At(z)] == markStamp_[At(slot)];
  }

 private:
  const AdjacencyIndex& A_;
  std::vector<int32_t> markSlot_;  // per line, its mark array
  std::vector<std::vector<uint32_t>> neighbourMark_;
  std::vector<int32_t> markedImage_;  // per mark array, the anchor image it marks
  std::vector<uint32_t> markStamp_;   // per mark array, the stamp of its marks
};

// The backtracking search from one start vertex after another, recording the occurrences in
// the result it was given.
class OccurrenceSearch {
 public:
  OccurrenceSearch(const FragmentSearchInput& in, const std::vector<FragmentLine>& fl,
                   const AdjacencyIndex& A, const std::function<void(int64_t)>& progress,
                   const FragmentSearchCheck& check, FragmentSearchResult& r)
      : in_(in), o_(in.options), fl_(fl), s_(static_cast<int32_t>(fl.size())),
        f_(in.fragment->dimen), A_(A), progress_(progress), check_(check), r_(r),
        plan_(PlanMapping(fl, f_)), marks_(fl, plan_, f_, in.searched->dimen, A),
        M_(At(f_) + 1, 0), position_(At(s_), 0), candidate_(At(s_), 0),
        imageStamp_(At(in.searched->dimen) + 1, 0), seenSets_(r.vertexSets) {}

  FragmentSearchProgress& done() { return done_; }
  // The start vertex now tried, when the starts ascend.
  void startFrom(int32_t a) { seenSets_.startFrom(a); }

  // Every mapping with fragment vertex 1 on a; false once the check asked to stop.
  bool tryStart(int32_t a) {
    if (!compatible(a, 1)) return true;
    std::fill(M_.begin(), M_.end(), 0);
    M_[1] = a;
    int32_t i = 0;
    bool fresh = true;
    while (i >= 0) {
      const FragmentLine& L = fl_[At(i)];
      const int32_t x = M_[At(L.anchor)];
      const bool closing = plan_.farMapped[At(i)];
      if (fresh) {
        if (!closing) M_[At(L.far)] = 0;
        position_[At(i)] = closing && !marks_.mayMeet(marks_.slotOf(i), x, M_[At(L.far)]) ? A_.end(x) : A_.begin(x);
      } else if (!closing) {
        M_[At(L.far)] = 0;
      }
      bool accepted = false;
      for (int64_t& p = position_[At(i)]; p < A_.end(x);) {
        const AdjacencyEntry& e = A_.entry(p++);
        if (++done_.candidates >= nextCheck_ && check_) {
          nextCheck_ = done_.candidates + kFragmentCheckEvery;
          done_.within = withinStart(i);
          if (!check_(done_)) return false;
        }
        if (!fits(i, e)) continue;
        candidate_[At(i)] = e.id();
        accepted = true;
        break;
      }
      if (!accepted) {
        --i;
        fresh = false;
        continue;
      }
      if (i + 1 < s_) {
        ++i;
        fresh = true;
      } else {
        record();
        fresh = false;
      }
    }
    return true;
  }

 private:
  bool compatible(int32_t searched, int32_t fragmentVertex) const {
    return !o_.labeled || in_.searchedClasses[At(searched)] == in_.fragmentClasses[At(fragmentVertex)];
  }

  // Whether z is the image of a fragment vertex mapped before line i.
  bool taken(int32_t i, int32_t z) const {
    for (int32_t k = 0; k < plan_.mappedBefore[At(i)]; ++k)
      if (M_[At(plan_.mapOrder[At(k)])] == z) return true;
    return false;
  }

  // Whether line e at the image of line i's anchor may be its image; the far end's image is
  // left at e's other end on the way (the next line's marks are looked up with it).
  bool fits(int32_t i, const AdjacencyEntry& e) {
    const FragmentLine& L = fl_[At(i)];
    const bool closing = plan_.farMapped[At(i)];
    const FragmentLine* next = i + 1 < s_ ? &fl_[At(i + 1)] : nullptr;
    const int32_t nextSlot = next ? marks_.slotOf(i + 1) : -1;
    const int32_t z = e.other();
    if (closing) {
      if (M_[At(L.far)] != z) return false;
    } else {
      // A next line that closes a cycle and can find no line makes z a dead end.
      if (nextSlot >= 0) {
        M_[At(L.far)] = z;
        if (!marks_.mayMeet(nextSlot, M_[At(next->anchor)], M_[At(next->far)])) return false;
      }
      if (!o_.repeatingAllowed && taken(i, z)) return false;
    }
    if (e.edge() != L.edge) return false;
    if (!L.edge && !(L.leavesAnchor ? e.out() : e.in())) return false;
    const uint32_t id = e.id();
    if (o_.checkValues || o_.checkRelations) {
      const lines& c = A_.line(id);
      if (o_.checkValues && c.val != L.value) return false;
      if (o_.checkRelations && c.nnum != L.relation) return false;
    }
    for (int32_t k = 0; k < i; ++k)
      if (candidate_[At(k)] == id) return false;
    if (!compatible(z, L.far)) return false;
    M_[At(L.far)] = z;
    return !(closing && nextSlot >= 0 && !marks_.mayMeet(nextSlot, M_[At(next->anchor)], M_[At(next->far)]));
  }

  // The part of this start done while line i is tried: the candidates tried in the runs of
  // its first lines, each run a share of one candidate of the line before.
  double withinStart(int32_t i) const {
    double within = 0.0, share = 1.0;
    for (int32_t j = 0; j <= std::min(i, 2); ++j) {
      const int32_t xj = M_[At(fl_[At(j)].anchor)];
      const auto length = static_cast<double>(A_.end(xj) - A_.begin(xj));
      if (length <= 0) break;
      const auto tried = static_cast<double>(position_[At(j)] - A_.begin(xj) - (j < i ? 1 : 0));
      within += share * std::clamp(tried / length, 0.0, 1.0);
      share /= length;
    }
    return within;
  }

  // A complete mapping M: its vertex set V, tested and recorded. The fragment is
  // connected, so V is also the set of the ends of the matched lines.
  void record() {
    V_.assign(M_.begin() + 1, M_.end());
    std::sort(V_.begin(), V_.end());
    V_.erase(std::unique(V_.begin(), V_.end()), V_.end());
    if (!o_.repeatingAllowed && static_cast<int32_t>(V_.size()) != f_) return;
    if (o_.sameVerticesOnce && seenSets_.contains(V_)) return;
    if ((o_.induced || o_.negativeNotAllowed) && !insideLinesPass()) return;
    for (int32_t i = 0; i < s_; ++i) r_.matchedLines[candidate_[At(i)]] = 1;
    ++r_.count;
    for (int32_t v : V_) ++r_.occurrences[At(v)];
    r_.vertexSets.push_back(V_);
    if (o_.sameVerticesOnce) seenSets_.insert(r_.vertexSets.size() - 1);
    if (in_.markVertex) ++r_.marking[At(M_[At(in_.markVertex)])];
    if (progress_ && r_.count % 100 == 0) progress_(r_.count);
  }

  // The lines among the vertices of V: as many as the fragment's (induced), none negative
  // (negative lines not allowed).
  bool insideLinesPass() {
    ++stamp_;
    for (int32_t v : V_) imageStamp_[At(v)] = stamp_;
    int64_t inside = 0;
    for (int32_t v = 1; v <= f_; ++v)
      for (const AdjacencyEntry& e : A_.at(M_[At(v)])) {
        const int32_t w = e.other();
        if (w == M_[At(v)] || imageStamp_[At(w)] != stamp_) continue;
        ++inside;
        if (!o_.induced && A_.line(e.id()).val < 0) return false;
      }
    return !o_.induced || inside == 2 * static_cast<int64_t>(s_);
  }

  const FragmentSearchInput& in_;
  const FragmentOptions& o_;
  const std::vector<FragmentLine>& fl_;
  const int32_t s_, f_;
  const AdjacencyIndex& A_;
  const std::function<void(int64_t)>& progress_;
  const FragmentSearchCheck& check_;
  FragmentSearchResult& r_;
  const MappingPlan plan_;
  NeighbourMarks marks_;
  std::vector<int32_t> M_;           // the image of each fragment vertex (0: none yet)
  std::vector<int64_t> position_;    // per line, the entry of its candidate
  std::vector<uint32_t> candidate_;  // per line, its candidate's line id
  std::vector<uint32_t> imageStamp_;
  uint32_t stamp_ = 0;
  SeenSets seenSets_;
  std::vector<int32_t> V_;
  FragmentSearchProgress done_;
  int64_t nextCheck_ = kFragmentCheckEvery;
};

}  // namespace

FragmentSearchResult SearchFragmentOccurrences(const FragmentSearchInput& in,
                                               const std::function<void(int64_t)>& progress,
                                               const FragmentSearchCheck& check) {
  const net1& S = *in.searched;
  const int32_t f = in.fragment->dimen, n = S.dimen;
  const FragmentNumbering numbering = NumberFragmentLines(*in.fragment);
  const auto A = Adjacency(S);

  FragmentSearchResult r;
  r.vertexSets = VertexSetList(in.options.repeatingAllowed ? 0 : f);
  r.occurrences.assign(At(n) + 1, 0);
  if (in.markVertex) r.marking.assign(At(n) + 1, 0);
  r.matchedLines.assign(S.pool.slotLimit(), 0);
  if (numbering.lines.empty()) return r;

  OccurrenceSearch search(in, numbering.lines, *A, progress, check, r);
  FragmentSearchProgress& done = search.done();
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
    if (ascending) search.startFrom(a);
    if (!search.tryStart(a) ||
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

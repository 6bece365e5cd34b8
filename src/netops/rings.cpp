// Ring counts: 3-rings by marking the neighbours of each tail, 4-rings by counting wedges.
#include "netops/rings.h"

#include <algorithm>

#include "model/core/adjacency_index.h"
#include "model/core/network.h"

namespace omrex {
namespace {

constexpr std::string_view kRing3Texts[] = {"", "Shortcuts", "Transitive", "Cyclic", "All", "Undirected"};
constexpr std::string_view kRing4Texts[] = {"",    "Cyclic",    "Diamond",   "Genealogical",
                                            "Transitive", "All", "Shortcuts", "Undirected"};

// A neighbour of a vertex with the line that joins them: its place in the network ring.
struct Neighbour {
  int32_t other;
  int64_t line;
};

struct Lists {
  std::vector<int64_t> start{0};
  std::vector<Neighbour> items;
  std::span<const Neighbour> at(int32_t v) const {
    return {items.data() + start[static_cast<size_t>(v) - 1],
            static_cast<size_t>(start[static_cast<size_t>(v)] - start[static_cast<size_t>(v) - 1])};
  }
};

// For every vertex, in the order of other end, relation number and latest in the network
// ring: its distinct out-, in- and all-neighbours (loops left out) with the first line to
// each, and every line that leaves it (an arc at its tail, an edge at its smaller end).
struct RingIndex {
  int32_t n = 0;
  int64_t lines = 0;
  Lists out, in, all, leaving;
};

RingIndex BuildRingIndex(const net1& N) {
  RingIndex R;
  R.n = N.dimen;
  const auto index = Adjacency(N);
  std::vector<int64_t> position(N.pool.slotLimit(), 0);
  ForEachLine(&N, [&](const lines* l) { position[N.pool.idOf(l)] = R.lines++; });
  struct End {
    int32_t other;
    int32_t relation;
    int64_t line;
    bool out, in, edge;
  };
  std::vector<End> ends;
  for (int32_t v = 1; v <= R.n; ++v) {
    ends.clear();
    for (const AdjacencyEntry& e : index->at(v))
      ends.push_back({e.other(), index->line(e.id()).nnum, position[e.id()], e.out(), e.in(), e.edge()});
    std::sort(ends.begin(), ends.end(), [](const End& a, const End& b) {
      if (a.other != b.other) return a.other < b.other;
      if (a.relation != b.relation) return a.relation < b.relation;
      return a.line > b.line;
    });
    const auto distinct = [&](Lists& list, bool fits, const End& e) {
      if (!fits || e.other == v) return;
      if (list.items.size() > static_cast<size_t>(list.start.back()) && list.items.back().other == e.other)
        return;
      list.items.push_back({e.other, e.line});
    };
    for (const End& e : ends) {
      distinct(R.out, e.out, e);
      distinct(R.in, e.in, e);
      distinct(R.all, true, e);
      if (e.edge ? e.other >= v : e.out) R.leaving.items.push_back({e.other, e.line});
    }
    for (Lists* list : {&R.out, &R.in, &R.all, &R.leaving})
      list->start.push_back(static_cast<int64_t>(list->items.size()));
  }
  return R;
}

constexpr int64_t kLineProgress = 2000000;
constexpr int64_t kVertexProgress = 200000;

// For every line x -> y: the vertices z that the first list of x and the second list of y
// share; each adds 1 to the line, and with credit also 1 to the two lines of the match.
void CountTriangles(const RingIndex& R, const Lists& first, const Lists& second, bool credit,
                    std::vector<double>& values, const RingProgress& progress) {
  std::vector<int64_t> mark(static_cast<size_t>(R.n) + 1, -1);
  int64_t done = 0;
  for (int32_t x = 1; x <= R.n; ++x) {
    const std::span<const Neighbour> leaving = R.leaving.at(x);
    if (leaving.empty()) continue;
    for (const Neighbour& z : first.at(x)) mark[static_cast<size_t>(z.other)] = z.line;
    for (const Neighbour& s : leaving) {
      if (++done % kLineProgress == 0 && progress) progress(done, R.lines);
      const int32_t y = s.other;
      if (y == x) continue;
      double count = 0;
      for (const Neighbour& z : second.at(y)) {
        const int64_t match = mark[static_cast<size_t>(z.other)];
        if (match < 0 || z.other == x) continue;
        ++count;
        if (credit) {
          values[static_cast<size_t>(match)] += 1;
          values[static_cast<size_t>(z.line)] += 1;
        }
      }
      values[static_cast<size_t>(s.line)] += count;
    }
    for (const Neighbour& z : first.at(x)) mark[static_cast<size_t>(z.other)] = -1;
  }
}

// The wedges i - a - c of one side of a 4-ring: a from the first list of i, c from the
// second list of a other than i (above i with cAboveI), a above i with aAboveI. While the
// wedges of a middle a are visited, the members of a's list middleMark are marked.
struct Side {
  const Lists* first;
  const Lists* second;
  bool aAboveI;
  bool cAboveI;
  const Lists* middleMark = nullptr;
};

class WedgeCounter {
 public:
  WedgeCounter(int32_t n, std::vector<double>& values) : values_(values) {
    const auto size = static_cast<size_t>(n) + 1;
    countL_.assign(size, 0);
    countR_.assign(size, 0);
    same_.assign(size, 0);
    inI_.assign(size, 0);
    outI_.assign(size, 0);
    middle_.assign(size, 0);
  }

  // Kinds with one side: every two wedges i - a - c and i - b - c (a != b) close a ring;
  // each wedge's two lines get 1 for every other wedge to the same c.
  uint64_t OneSided(int32_t i, const Side& side) {
    touched_.clear();
    Wedges(i, side, [&](const Neighbour&, const Neighbour& c) {
      if (countL_[Slot(c)]++ == 0) touched_.push_back(c.other);
    });
    Wedges(i, side, [&](const Neighbour& a, const Neighbour& c) {
      Credit(a.line, c.line, countL_[Slot(c)] - 1);
    });
    uint64_t rings = 0;
    for (int32_t c : touched_) {
      const auto k = static_cast<uint64_t>(countL_[static_cast<size_t>(c)]);
      rings += k * (k - 1) / 2;
      countL_[static_cast<size_t>(c)] = 0;
    }
    return rings;
  }

  // Kinds with two sides: a left wedge i - a - c and a right wedge i - b - c (a != b) close
  // a ring. bothL(a, c) tells whether the middle a of a left wedge is also the middle of a
  // right wedge to c, bothR(b, c) the converse. The left wedges' lines get their rings with
  // creditLeft; of a right wedge the line at i with creditRightI, the other with
  // creditRightC.
  template <class BothL, class BothR>
  uint64_t TwoSided(int32_t i, const Side& left, const Side& right, BothL bothL, BothR bothR,
                    bool creditLeft, bool creditRightI, bool creditRightC) {
    touched_.clear();
    const auto touch = [&](const Neighbour& c) {
      if (countL_[Slot(c)] == 0 && countR_[Slot(c)] == 0) touched_.push_back(c.other);
    };
    Wedges(i, left, [&](const Neighbour& a, const Neighbour& c) {
      touch(c);
      ++countL_[Slot(c)];
      same_[Slot(c)] += bothL(a.other, c.other);
    });
    Wedges(i, right, [&](const Neighbour&, const Neighbour& c) {
      touch(c);
      ++countR_[Slot(c)];
    });
    if (creditLeft)
      Wedges(i, left, [&](const Neighbour& a, const Neighbour& c) {
        Credit(a.line, c.line, countR_[Slot(c)] - bothL(a.other, c.other));
      });
    Wedges(i, right, [&](const Neighbour& b, const Neighbour& c) {
      const int64_t k = countL_[Slot(c)] - bothR(b.other, c.other);
      Credit(creditRightI ? b.line : -1, creditRightC ? c.line : -1, k);
    });
    uint64_t rings = 0;
    for (int32_t c : touched_) {
      const auto u = static_cast<size_t>(c);
      rings += static_cast<uint64_t>(countL_[u] * countR_[u] - same_[u]);
      countL_[u] = countR_[u] = same_[u] = 0;
    }
    return rings;
  }

  // The out- and in-neighbours of i, for the tests of bothL and bothR.
  void MarkI(const RingIndex& R, int32_t i, uint8_t on) {
    for (const Neighbour& x : R.out.at(i)) outI_[Slot(x)] = on;
    for (const Neighbour& x : R.in.at(i)) inI_[Slot(x)] = on;
  }
  bool FromI(int32_t v) const { return outI_[static_cast<size_t>(v)] != 0; }  // i -> v
  bool ToI(int32_t v) const { return inI_[static_cast<size_t>(v)] != 0; }     // v -> i
  // In the middleMark list of the middle vertex whose wedges are visited.
  bool InMiddle(int32_t v) const { return middle_[static_cast<size_t>(v)] != 0; }

 private:
  static size_t Slot(const Neighbour& x) { return static_cast<size_t>(x.other); }

  void Credit(int64_t first, int64_t second, int64_t k) {
    if (k <= 0) return;
    if (first >= 0) values_[static_cast<size_t>(first)] += static_cast<double>(k);
    if (second >= 0) values_[static_cast<size_t>(second)] += static_cast<double>(k);
  }

  template <class F>
  void Wedges(int32_t i, const Side& side, F&& f) {
    for (const Neighbour& a : side.first->at(i)) {
      if (side.aAboveI && a.other <= i) continue;
      const std::span<const Neighbour> second = side.second->at(a.other);
      if (second.empty()) continue;
      if (side.middleMark)
        for (const Neighbour& x : side.middleMark->at(a.other)) middle_[Slot(x)] = 1;
      for (const Neighbour& c : second) {
        if (side.cAboveI ? c.other <= i : c.other == i) continue;
        f(a, c);
      }
      if (side.middleMark)
        for (const Neighbour& x : side.middleMark->at(a.other)) middle_[Slot(x)] = 0;
    }
  }

  std::vector<double>& values_;
  std::vector<int64_t> countL_, countR_, same_;
  std::vector<uint8_t> inI_, outI_, middle_;
  std::vector<int32_t> touched_;
};

}  // namespace

std::string_view Ring3Text(int kind) {
  return kind >= 1 && kind <= 5 ? kRing3Texts[kind] : std::string_view{};
}
std::string_view Ring4Text(int kind) {
  return kind >= 1 && kind <= 7 ? kRing4Texts[kind] : std::string_view{};
}

RingCounts Count3RingValues(const net1& N, Ring3Kind kind, const RingProgress& progress) {
  RingCounts result;
  const RingIndex R = BuildRingIndex(N);
  result.values.assign(static_cast<size_t>(R.lines), 0.0);
  switch (kind) {
    case Ring3Kind::Shortcuts: CountTriangles(R, R.out, R.in, false, result.values, progress); break;
    case Ring3Kind::Transitive: CountTriangles(R, R.out, R.in, true, result.values, progress); break;
    case Ring3Kind::Cyclic: CountTriangles(R, R.in, R.out, false, result.values, progress); break;
    case Ring3Kind::All:
      CountTriangles(R, R.out, R.in, true, result.values, progress);
      CountTriangles(R, R.in, R.out, false, result.values, progress);
      break;
    case Ring3Kind::Undirected: CountTriangles(R, R.all, R.all, false, result.values, progress); break;
  }
  return result;
}

RingCounts Count4RingValues(const net1& N, Ring4Kind kind, const RingProgress& progress) {
  RingCounts result;
  const RingIndex R = BuildRingIndex(N);
  result.values.assign(static_cast<size_t>(R.lines), 0.0);
  WedgeCounter w(R.n, result.values);
  for (int32_t i = 1; i <= R.n; ++i) {
    if (i % kVertexProgress == 0 && progress) progress(i, R.n);
    switch (kind) {
      case Ring4Kind::Undirected:
      case Ring4Kind::All:
        result.rings += w.OneSided(i, {&R.all, &R.all, true, true});
        break;
      case Ring4Kind::Diamond:
        result.rings += w.OneSided(i, {&R.out, &R.out, false, false});
        break;
      case Ring4Kind::Genealogical:
        result.rings += w.OneSided(i, {&R.out, &R.in, false, true});
        break;
      case Ring4Kind::Cyclic:
        // Left i -> a -> c, right c -> b -> i, all above i. A left middle a is a right one
        // when a -> i and c -> a; a right middle b a left one when i -> b and b -> c.
        w.MarkI(R, i, 1);
        result.rings += w.TwoSided(
            i, {&R.out, &R.out, true, true, &R.in}, {&R.in, &R.in, true, true, &R.out},
            [&](int32_t a, int32_t c) { return w.ToI(a) && w.InMiddle(c); },
            [&](int32_t b, int32_t c) { return w.FromI(b) && w.InMiddle(c); }, true, true, true);
        w.MarkI(R, i, 0);
        break;
      case Ring4Kind::Transitive:
      case Ring4Kind::Shortcuts:
        // Left i -> a -> c, right i -> b <- c, c not i. A left middle a is a right one when
        // c -> a; a right middle b a left one when b -> c.
        result.rings += w.TwoSided(
            i, {&R.out, &R.out, false, false, &R.in}, {&R.out, &R.in, false, false, &R.out},
            [&](int32_t, int32_t c) { return w.InMiddle(c); },
            [&](int32_t, int32_t c) { return w.InMiddle(c); }, kind == Ring4Kind::Transitive,
            true, kind == Ring4Kind::Transitive);
        break;
    }
  }
  return result;
}

}  // namespace omrex

// Ring counts: 3-rings by marking the neighbours of each tail, 4-rings by counting wedges.
#include "netops/rings.h"

#include <algorithm>
#include <array>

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

template <class T>
struct ListsOf {
  std::vector<int64_t> start{0};
  std::vector<T> items;
  std::span<const T> at(int32_t v) const {
    return {items.data() + start[static_cast<size_t>(v) - 1],
            static_cast<size_t>(start[static_cast<size_t>(v)] - start[static_cast<size_t>(v) - 1])};
  }
};
using Lists = ListsOf<Neighbour>;

// A neighbour with the first arc to it, the first arc from it and the first line either
// way (-1 where there is none).
struct Pair {
  int32_t other;
  int64_t out, in, any;
};

// For every vertex, in the order of other end, relation number and latest in the network
// ring: its distinct out-, in- and all-neighbours (loops left out) with the first line to
// each, every line that leaves it (an arc at its tail, an edge at its smaller end, a loop)
// and every line that arrives at it (an arc at its head, an edge at its larger end, no
// loop); pairs holds its distinct neighbours once each, with the first lines of each
// direction. rank orders the vertices by decreasing number of neighbours (ties by number).
struct RingIndex {
  int32_t n = 0;
  int64_t lines = 0;
  Lists out, in, all, leaving, arriving;
  ListsOf<Pair> pairs;
  std::vector<int32_t> rank;
  int64_t size(const Lists& list, int32_t v) const {
    return list.start[static_cast<size_t>(v)] - list.start[static_cast<size_t>(v) - 1];
  }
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
      if (e.other != v) {
        if (R.pairs.items.size() == static_cast<size_t>(R.pairs.start.back()) ||
            R.pairs.items.back().other != e.other)
          R.pairs.items.push_back({e.other, -1, -1, e.line});
        Pair& pair = R.pairs.items.back();
        if (e.out && pair.out < 0) pair.out = e.line;
        if (e.in && pair.in < 0) pair.in = e.line;
      }
      distinct(R.out, e.out, e);
      distinct(R.in, e.in, e);
      distinct(R.all, true, e);
      if (e.edge ? e.other >= v : e.out) R.leaving.items.push_back({e.other, e.line});
      if (e.other != v && (e.edge ? e.other < v : !e.out)) R.arriving.items.push_back({e.other, e.line});
    }
    for (Lists* list : {&R.out, &R.in, &R.all, &R.leaving, &R.arriving})
      list->start.push_back(static_cast<int64_t>(list->items.size()));
    R.pairs.start.push_back(static_cast<int64_t>(R.pairs.items.size()));
  }
  std::vector<int32_t> order(static_cast<size_t>(R.n));
  for (int32_t v = 1; v <= R.n; ++v) order[static_cast<size_t>(v) - 1] = v;
  std::stable_sort(order.begin(), order.end(),
                   [&](int32_t a, int32_t b) { return R.size(R.all, a) > R.size(R.all, b); });
  R.rank.assign(static_cast<size_t>(R.n) + 1, 0);
  for (size_t k = 0; k < order.size(); ++k) R.rank[static_cast<size_t>(order[k])] = static_cast<int32_t>(k);
  return R;
}

constexpr int64_t kLineProgress = 2000000;
constexpr int64_t kVertexProgress = 200000;

// For every line x -> y: the vertices z that the first list of x and the second list of y
// share; each adds 1 to the line, and with credit also 1 to the two lines of the match.
// Of the two lists the longer is marked and the shorter walked: the lines whose tail has
// the longer list are taken by tail, the others by head, so that every list is marked
// once.
void CountTriangles(const RingIndex& R, const Lists& first, const Lists& second, bool credit,
                    std::vector<double>& values, const RingProgress& progress) {
  std::vector<int64_t> mark(static_cast<size_t>(R.n) + 1, -1);
  int64_t done = 0;
  const auto step = [&] {
    if (++done % kLineProgress == 0 && progress) progress(done, R.lines);
  };
  // The vertices of walk that mark holds: each adds 1 to line, and with credit 1 to the
  // marked line and to the walked one.
  const auto common = [&](std::span<const Neighbour> walk, int64_t line) {
    double count = 0;
    for (const Neighbour& z : walk) {
      const int64_t marked = mark[static_cast<size_t>(z.other)];
      if (marked < 0) continue;
      ++count;
      if (credit) {
        values[static_cast<size_t>(marked)] += 1;
        values[static_cast<size_t>(z.line)] += 1;
      }
    }
    values[static_cast<size_t>(line)] += count;
  };
  const auto byTail = [&](int32_t x, int32_t y) { return R.size(first, x) >= R.size(second, y); };
  for (int32_t x = 1; x <= R.n; ++x) {
    bool marked = false;
    for (const Neighbour& s : R.leaving.at(x)) {
      const int32_t y = s.other;
      if (y == x) {
        step();
        continue;
      }
      if (!byTail(x, y)) continue;
      step();
      if (!marked) {
        for (const Neighbour& z : first.at(x)) mark[static_cast<size_t>(z.other)] = z.line;
        marked = true;
      }
      common(second.at(y), s.line);
    }
    if (marked)
      for (const Neighbour& z : first.at(x)) mark[static_cast<size_t>(z.other)] = -1;
  }
  for (int32_t y = 1; y <= R.n; ++y) {
    bool marked = false;
    for (const Neighbour& s : R.arriving.at(y)) {
      const int32_t x = s.other;
      if (byTail(x, y)) continue;
      step();
      if (!marked) {
        for (const Neighbour& z : second.at(y)) mark[static_cast<size_t>(z.other)] = z.line;
        marked = true;
      }
      common(first.at(x), s.line);
    }
    if (marked)
      for (const Neighbour& z : second.at(y)) mark[static_cast<size_t>(z.other)] = -1;
  }
}

// 4-rings by wedges. Every 4-cycle u - v1 - w - v2 of the network with directions ignored
// is found once, from its vertex u of highest priority (most neighbours, then lowest
// number), as the two wedges u - v1 - w and u - v2 - w whose middles and end w have lower
// priority. The middles of the wedges from u to w fall into classes by the arcs at them:
//   P  u -> v -> w      Q  w -> v -> u      S  v -> u and v -> w      T  u -> v and w -> v
// (M every middle, for the kinds that ignore directions), and a ring of a kind is a pair
// of middles from the classes its rule names: two of one class, or one of each of two
// classes (then not the same middle). Each class has its two lines at the middle (P: u ->
// v, v -> w; Q: w -> v, v -> u; S: v -> u, v -> w; T: u -> v, w -> v; M: u - v, v - w),
// and a rule says which of them get the ring.
enum Class : uint8_t { kM, kP, kQ, kS, kT, kClasses };
struct Rule {
  Class x, y;      // the same class twice: two middles of it
  uint8_t creditX; // bit 1 the first line of x's middle, bit 2 the second
  uint8_t creditY;
};
// Diamond i -> a -> c, i -> b -> c: u = i (P, P), u = c (Q, Q), u = a (S: i, T: c).
// Genealogical: u a parent (T, T), u a child (S, S). Cyclic: (P, Q). Transitive i -> a -> c
// -> b, i -> b: u = i (P: a, T: b), u = c (Q: a, T: b), u = a (S: i, P: c), u = b (S: i,
// Q: c); Shortcuts credits only i -> b, one line of the T or S middle.
constexpr Rule kUndirectedRules[] = {{kM, kM, 3, 3}};
constexpr Rule kDiamondRules[] = {{kP, kP, 3, 3}, {kQ, kQ, 3, 3}, {kS, kT, 3, 3}};
constexpr Rule kGenealogicalRules[] = {{kT, kT, 3, 3}, {kS, kS, 3, 3}};
constexpr Rule kCyclicRules[] = {{kP, kQ, 3, 3}};
constexpr Rule kTransitiveRules[] = {{kP, kT, 3, 3}, {kQ, kT, 3, 3}, {kS, kP, 3, 3}, {kS, kQ, 3, 3}};
constexpr Rule kShortcutRules[] = {{kP, kT, 0, 1}, {kQ, kT, 0, 2}, {kS, kP, 2, 0}, {kS, kQ, 1, 0}};

std::span<const Rule> RulesOf(Ring4Kind kind) {
  switch (kind) {
    case Ring4Kind::Cyclic: return kCyclicRules;
    case Ring4Kind::Diamond: return kDiamondRules;
    case Ring4Kind::Genealogical: return kGenealogicalRules;
    case Ring4Kind::Transitive: return kTransitiveRules;
    case Ring4Kind::All:
    case Ring4Kind::Undirected: return kUndirectedRules;
    case Ring4Kind::Shortcuts: return kShortcutRules;
  }
  return {};
}

// The classes of a middle v of a wedge u - v - w (bit c for class c) and the two lines of
// each, from u's entry for v and v's entry for w.
struct Middle {
  uint8_t classes = 0;
  int64_t line[kClasses][2];
};

Middle ClassesOf(const Pair& uv, const Pair& vw) {
  Middle m;
  const int64_t uToV = uv.out, vToU = uv.in, vToW = vw.out, wToV = vw.in;
  const auto set = [&](Class c, bool in, int64_t first, int64_t second) {
    if (!in) return;
    m.classes |= static_cast<uint8_t>(1u << c);
    m.line[c][0] = first;
    m.line[c][1] = second;
  };
  set(kM, true, uv.any, vw.any);
  set(kP, uToV >= 0 && vToW >= 0, uToV, vToW);
  set(kQ, wToV >= 0 && vToU >= 0, wToV, vToU);
  set(kS, vToU >= 0 && vToW >= 0, vToU, vToW);
  set(kT, uToV >= 0 && wToV >= 0, uToV, wToV);
  return m;
}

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
  const std::span<const Rule> rules = RulesOf(kind);
  const auto size = static_cast<size_t>(R.n) + 1;
  // Per end w: the middles of each class, and of each rule of two classes the middles in
  // both.
  std::array<std::vector<int64_t>, kClasses> count;
  for (auto& c : count) c.assign(size, 0);
  std::vector<std::vector<int64_t>> both(rules.size(), std::vector<int64_t>(size, 0));
  std::vector<int32_t> touched;
  const auto rank = [&](int32_t v) { return R.rank[static_cast<size_t>(v)]; };
  // f(middle, end w, classes and lines) for every wedge from u.
  const auto wedges = [&](int32_t u, auto&& f) {
    for (const Pair& uv : R.pairs.at(u)) {
      if (rank(uv.other) <= rank(u)) continue;
      for (const Pair& vw : R.pairs.at(uv.other)) {
        if (vw.other == u || rank(vw.other) <= rank(u)) continue;
        f(vw.other, ClassesOf(uv, vw));
      }
    }
  };
  const auto in = [](const Middle& m, Class c) { return (m.classes >> c & 1u) != 0; };
  const auto credit = [&](const Middle& m, Class c, uint8_t lines, int64_t k) {
    if (k <= 0) return;
    for (int side = 0; side < 2; ++side)
      if (lines >> side & 1u) result.values[static_cast<size_t>(m.line[c][side])] += static_cast<double>(k);
  };
  for (int32_t u = 1; u <= R.n; ++u) {
    if (u % kVertexProgress == 0 && progress) progress(u, R.n);
    touched.clear();
    wedges(u, [&](int32_t w, const Middle& m) {
      const auto x = static_cast<size_t>(w);
      if (count[kM][x] == 0) touched.push_back(w);
      for (int c = 0; c < kClasses; ++c) count[static_cast<size_t>(c)][x] += in(m, static_cast<Class>(c));
      for (size_t r = 0; r < rules.size(); ++r)
        both[r][x] += rules[r].x != rules[r].y && in(m, rules[r].x) && in(m, rules[r].y);
    });
    for (int32_t w : touched) {
      const auto x = static_cast<size_t>(w);
      for (size_t r = 0; r < rules.size(); ++r) {
        const auto a = static_cast<uint64_t>(count[rules[r].x][x]);
        const auto b = static_cast<uint64_t>(count[rules[r].y][x]);
        result.rings += rules[r].x == rules[r].y ? a * (a - (a > 0)) / 2
                                                  : a * b - static_cast<uint64_t>(both[r][x]);
      }
    }
    wedges(u, [&](int32_t w, const Middle& m) {
      const auto x = static_cast<size_t>(w);
      for (const Rule& rule : rules) {
        const bool inX = in(m, rule.x), inY = in(m, rule.y);
        if (rule.x == rule.y) {
          if (inX) credit(m, rule.x, rule.creditX, count[rule.x][x] - 1);
          continue;
        }
        if (inX) credit(m, rule.x, rule.creditX, count[rule.y][x] - inY);
        if (inY) credit(m, rule.y, rule.creditY, count[rule.x][x] - inX);
      }
    });
    for (int32_t w : touched) {
      const auto x = static_cast<size_t>(w);
      for (auto& c : count) c[x] = 0;
      for (auto& b : both) b[x] = 0;
    }
  }
  return result;
}

}  // namespace omrex

#include "analysis/flow_reduction.h"

#include <algorithm>

#include "model/core/adjacency_index.h"
#include "model/core/network.h"

namespace omrex {

namespace {

bool UsableNetwork(const net1& N) {
  return N.dimen >= 0 && N.vl.size() >= static_cast<size_t>(N.dimen) + 1;
}

// Vertex classes: no predecessor, no successor, one successor, several successors, several
// predecessors (before the others but the first), removed.
enum : uint8_t { kEntry = 1, kExit = 2, kOne = 3, kSeveral = 4, kJoin = 5, kRemoved = 9 };

// The working copy of the network. Lines are numbered in the order they were made (the
// order of the network ring); a vertex keeps its lines in the order they were added, and
// its ring starts with the last one added, then the others in order. A removed line keeps
// its place with mark 0 until the marked lines are purged.
class Working {
 public:
  struct Line {
    int32_t i, j;  // i <= j
    bool smer;     // from i to j
    bool edge;
    bool active;
    int64_t source;  // id of the network line, -1 for a made line
  };

  Working(const net1& N, int32_t extra) : n_(N.dimen + extra), ring_(static_cast<size_t>(n_) + 1) {
    ForEachLine(&N, [&](const lines* l) {
      Add({l->i, l->j, l->smer, l->edge, l->k > 0, static_cast<int64_t>(N.pool.idOf(l))});
    });
  }

  int32_t Vertices() const { return n_; }
  const std::vector<Line>& Lines() const { return lines_; }

  // A new arc without label.
  void Arc(int32_t from, int32_t to) {
    Add({std::min(from, to), std::max(from, to), from <= to, false, true, -1});
  }
  void Remove(int32_t x) { lines_[x].active = false; }
  void Reactivate(int32_t x) { lines_[x].active = true; }
  bool Active(int32_t x) const { return lines_[x].active; }
  int32_t Other(int32_t x, int32_t v) const { return lines_[x].i == v ? lines_[x].j : lines_[x].i; }

  // The place t (0 = the ring's newest line) of the ring of v holds line At(v, t).
  int32_t Size(int32_t v) const { return static_cast<int32_t>(ring_[v].size()); }
  int32_t At(int32_t v, int32_t t) const { return t == 0 ? ring_[v].back() : ring_[v][t - 1]; }
  bool Fits(int32_t x, int32_t v, uint8_t mode) const {
    const Line& l = lines_[x];
    if (l.edge || mode == ModeAll) return true;
    const bool out = (v == l.i && l.smer) || (v == l.j && !l.smer);
    const bool in = (v == l.i && !l.smer) || (v == l.j && l.smer);
    return mode == ModeOut ? out : in;
  }
  // The place of the first active line of v in mode after place t (-1: from the start);
  // -1 when there is none.
  int32_t NextActive(int32_t v, uint8_t mode, int32_t t = -1) const {
    for (int32_t u = t + 1; u < Size(v); ++u) {
      const int32_t x = At(v, u);
      if (lines_[x].active && Fits(x, v, mode)) return u;
    }
    return -1;
  }
  // The first active line of v in mode, -1 when there is none.
  int32_t First(int32_t v, uint8_t mode) const {
    const int32_t t = NextActive(v, mode);
    return t < 0 ? -1 : At(v, t);
  }
  // The end of v's first active out-line, 0 when there is none.
  int32_t Successor(int32_t v) const {
    const int32_t x = First(v, ModeOut);
    return x < 0 ? 0 : Other(x, v);
  }
  int32_t Count(int32_t v, uint8_t mode) const {
    int32_t c = 0;
    for (int32_t x : ring_[v])
      if (lines_[x].active && Fits(x, v, mode)) ++c;
    return c;
  }
  // Drops the removed lines from the rings; the others keep their order.
  void Purge() {
    for (std::vector<int32_t>& r : ring_)
      r.erase(std::remove_if(r.begin(), r.end(), [&](int32_t x) { return !lines_[x].active; }),
              r.end());
  }

 private:
  void Add(const Line& l) {
    const auto x = static_cast<int32_t>(lines_.size());
    lines_.push_back(l);
    ring_[l.i].push_back(x);
    if (l.j != l.i) ring_[l.j].push_back(x);
  }

  int32_t n_;
  std::vector<Line> lines_;
  std::vector<std::vector<int32_t>> ring_;
};

class Reducer {
 public:
  explicit Reducer(Working& w) : w_(w), cls_(static_cast<size_t>(w.Vertices()) + 1, 0) {}

  void Classify() {
    for (int32_t v = 1; v <= w_.Vertices(); ++v) {
      const int32_t in = w_.Count(v, ModeIn), out = w_.Count(v, ModeOut);
      cls_[v] = in == 0 ? kEntry : in > 1 ? kJoin : out == 0 ? kExit : out == 1 ? kOne : kSeveral;
    }
  }

  void Run() {
    Classify();
    while (Scan(&Reducer::Sequence) || Scan(&Reducer::While) || Scan(&Reducer::Repeat) ||
           Scan(&Reducer::Branch)) {
    }
    Scan(&Reducer::EntryToExit);
    w_.Purge();
  }

  uint8_t Class(int32_t v) const { return cls_[v]; }

 private:
  // Repeats scans of v = 1..n until one changes nothing; whether any did.
  bool Scan(bool (Reducer::*rule)(int32_t)) {
    bool any = false;
    for (bool changed = true; changed;) {
      changed = false;
      for (int32_t v = 1; v <= w_.Vertices(); ++v)
        if ((this->*rule)(v)) changed = any = true;
    }
    return any;
  }

  // The step v -> a -> b from v's first out-line through a vertex a of one predecessor and
  // one successor, with its two lines; false when there is no such step.
  struct Step {
    int32_t va = -1, a = 0, ab = -1, b = 0;
  };
  bool StepThroughOne(int32_t v, Step& s) const {
    s.va = w_.First(v, ModeOut);
    if (s.va < 0) return false;
    s.a = w_.Other(s.va, v);
    if (cls_[s.a] != kOne) return false;
    s.ab = w_.First(s.a, ModeOut);
    if (s.ab < 0) return false;
    s.b = w_.Other(s.ab, s.a);
    return true;
  }

  // v -> a -> b with a of one predecessor and one successor: v -> b.
  bool Sequence(int32_t v) {
    Step s;
    if (cls_[v] != kOne || !StepThroughOne(v, s)) return false;
    w_.Remove(s.va);
    w_.Remove(s.ab);
    w_.Arc(v, s.b);
    cls_[s.a] = kRemoved;
    return true;
  }

  // The entry line of a loop head h: its first active in-line, or when that is one of the
  // loop's own lines, the next active line of h in any direction; -1 when there is none.
  int32_t EntryLine(int32_t h, int32_t own1, int32_t own2) const {
    const int32_t t = w_.NextActive(h, ModeIn);
    if (t < 0) return -1;
    const int32_t x = w_.At(h, t);
    if (x != own1 && x != own2) return x;
    const int32_t u = w_.NextActive(h, ModeAll, t);
    return u < 0 ? -1 : w_.At(h, u);
  }

  // a -> v (test) -> b (body) -> a, v -> c (exit), entry p -> a: p -> b -> c.
  bool While(int32_t v) {
    if (cls_[v] != kSeveral || w_.Count(v, ModeOut) != 2) return false;
    const int32_t av = w_.First(v, ModeIn);
    if (av < 0) return false;
    const int32_t a = w_.Other(av, v);
    if (cls_[a] != kJoin) return false;
    const int32_t t1 = w_.NextActive(v, ModeOut);
    const int32_t t2 = w_.NextActive(v, ModeOut, t1);
    const int32_t r1 = w_.At(v, t1), r2 = w_.At(v, t2);
    int32_t body = r1, exit = r2;
    if (w_.Successor(w_.Other(r1, v)) != a) std::swap(body, exit);
    const int32_t b = w_.Other(body, v), c = w_.Other(exit, v);
    const int32_t ba = w_.First(b, ModeOut);
    if (cls_[b] != kOne || ba < 0 || w_.Other(ba, b) != a || w_.Count(a, ModeIn) != 2) return false;
    const int32_t entry = EntryLine(a, ba, body);
    if (entry < 0) return false;
    const int32_t p = w_.Other(entry, a);
    w_.Arc(p, b);
    w_.Arc(b, c);
    for (int32_t x : {entry, av, body, ba, exit}) w_.Remove(x);
    cls_[a] = cls_[v] = kRemoved;
    return true;
  }

  // entry p -> b (head) -> d (body) -> v (test) -> b, v -> c (exit): p -> d -> c.
  bool Repeat(int32_t v) {
    if (cls_[v] != kSeveral || w_.Count(v, ModeOut) != 2) return false;
    const int32_t t1 = w_.NextActive(v, ModeOut);
    const int32_t t2 = w_.NextActive(v, ModeOut, t1);
    const int32_t outs[2] = {w_.At(v, t1), w_.At(v, t2)};
    int32_t vb = -1, exit = -1, bd = -1, dv = -1;
    for (int k = 0; k < 2 && vb < 0; ++k) {
      const int32_t b = w_.Other(outs[k], v);
      const int32_t x = w_.First(b, ModeOut);
      if (x < 0) continue;
      const int32_t y = w_.First(w_.Other(x, b), ModeOut);
      if (y < 0 || w_.Other(y, w_.Other(x, b)) != v) continue;
      vb = outs[k];
      exit = outs[1 - k];
      bd = x;
      dv = y;
    }
    if (vb < 0) return false;
    const int32_t b = w_.Other(vb, v), d = w_.Other(bd, b), c = w_.Other(exit, v);
    if (cls_[b] != kJoin || w_.Count(b, ModeIn) != 2 || cls_[d] != kOne) return false;
    const int32_t entry = EntryLine(b, vb, bd);
    if (entry < 0) return false;
    const int32_t p = w_.Other(entry, b);
    w_.Arc(p, d);
    w_.Arc(d, c);
    for (int32_t x : {dv, vb, bd, exit, entry}) w_.Remove(x);
    cls_[b] = cls_[v] = kRemoved;
    return true;
  }

  // p -> v (branch) -> a -> b (join) -> s, with further branches of v straight to b or
  // through a vertex of one successor: p -> a -> s.
  bool Branch(int32_t v) {
    if (cls_[v] != kSeveral) return false;
    int32_t t = w_.NextActive(v, ModeOut);
    if (t < 0) return false;
    int32_t r = w_.At(v, t);
    int32_t a = w_.Other(r, v);
    int32_t noted = -1;
    if (cls_[a] == kJoin) {
      noted = r;
      t = w_.NextActive(v, ModeOut, t);
      if (t < 0) return false;
      r = w_.At(v, t);
      a = w_.Other(r, v);
    }
    if (cls_[a] != kOne) return false;
    const int32_t ab = w_.First(a, ModeOut);
    if (ab < 0) return false;
    const int32_t b = w_.Other(ab, a);
    std::vector<int32_t> gone;
    std::vector<int32_t> through;
    for (int32_t u = w_.NextActive(v, ModeOut, t); u >= 0; u = w_.NextActive(v, ModeOut, u)) {
      const int32_t x = w_.At(v, u);
      const int32_t y = w_.Other(x, v);
      if (y == b) {
        gone.push_back(x);
      } else if (cls_[y] == kOne) {
        const int32_t yb = w_.First(y, ModeOut);
        if (yb >= 0 && w_.Other(yb, y) == b) {
          gone.push_back(x);
          gone.push_back(yb);
          through.push_back(y);
        }
      }
    }
    if (noted < 0 && gone.empty()) return false;
    // The rest of the rule reads v's in-line and b's first out-line as they are once the
    // branches are gone; without them nothing changes.
    if (noted >= 0) gone.push_back(noted);
    gone.push_back(r);
    gone.push_back(ab);
    for (int32_t x : gone) w_.Remove(x);
    const int32_t pv = w_.First(v, ModeIn);
    const int32_t bs = w_.First(b, ModeOut);
    if (pv < 0 || bs < 0) {
      for (int32_t x : gone) w_.Reactivate(x);
      return false;
    }
    const int32_t p = w_.Other(pv, v), s = w_.Other(bs, b);
    for (int32_t y : through) cls_[y] = kRemoved;
    cls_[v] = cls_[b] = kRemoved;
    w_.Remove(pv);
    w_.Remove(bs);
    w_.Arc(p, a);
    w_.Arc(a, s);
    return true;
  }

  // entry v -> a -> b (exit), a of one successor: v -> b.
  bool EntryToExit(int32_t v) {
    Step s;
    if (cls_[v] != kEntry || !StepThroughOne(v, s) || cls_[s.b] != kExit) return false;
    w_.Arc(v, s.b);
    w_.Remove(s.va);
    w_.Remove(s.ab);
    cls_[s.a] = kRemoved;
    return true;
  }

  Working& w_;
  std::vector<uint8_t> cls_;
};

}  // namespace

bool IsFlowGraph(const net1& N) {
  if (!UsableNetwork(N) || N.dimen < 1) return false;
  const int32_t n = N.dimen;
  const auto index = Adjacency(N);
  auto active = [&](const AdjacencyEntry& e) { return index->line(e.id()).k > 0; };
  int32_t entry = 0, exit = 0;
  for (int32_t v = 1; v <= n; ++v) {
    bool in = false, out = false;
    for (const AdjacencyEntry& e : index->at(v)) {
      if (!active(e)) continue;
      in = in || e.in();
      out = out || e.out();
    }
    if (!in) {
      if (entry != 0) return false;
      entry = v;
    }
    if (!out) {
      if (exit != 0) return false;
      exit = v;
    }
  }
  if (entry == 0 || exit == 0) return false;
  // Reached from the entry without passing the exit, and reaching the exit without passing
  // the entry.
  auto reach = [&](int32_t from, int32_t stop, uint8_t mode) {
    std::vector<uint8_t> seen(static_cast<size_t>(n) + 1, 0);
    std::vector<int32_t> stack{from};
    seen[from] = 1;
    while (!stack.empty()) {
      const int32_t v = stack.back();
      stack.pop_back();
      if (v == stop) continue;
      for (const AdjacencyEntry& e : index->at(v))
        if (e.fits(mode) && !seen[e.other()]) {
          seen[e.other()] = 1;
          stack.push_back(e.other());
        }
    }
    return seen;
  };
  const std::vector<uint8_t> forward = reach(entry, exit, ModeOut);
  const std::vector<uint8_t> backward = reach(exit, entry, ModeIn);
  for (int32_t v = 1; v <= n; ++v)
    if (!forward[v] || !backward[v]) return false;
  return true;
}

FlowReduction ReduceFlowGraphLines(const net1& N) {
  FlowReduction r;
  const int32_t n = N.dimen;
  // The vertices with several in-lines each get a join vertex that takes them over.
  std::vector<int32_t> joins;
  {
    Working probe(N, 0);
    for (int32_t v = 1; v <= n; ++v)
      if (probe.Count(v, ModeIn) > 1) joins.push_back(v);
  }
  const auto extra = static_cast<int32_t>(joins.size());
  Working w(N, extra);
  r.vertices = n + extra;
  std::vector<double> x(static_cast<size_t>(r.vertices) + 1, 0.0), y(x);
  for (int32_t v = 1; v <= n; ++v) {
    x[v] = N.vd[v] ? N.vd[v]->x : 0.0;
    y[v] = N.vd[v] ? N.vd[v]->y : 0.0;
  }
  for (int32_t k = 0; k < extra; ++k) {
    const int32_t v = joins[k], m = n + 1 + k;
    std::vector<int32_t> in;
    for (int32_t t = w.NextActive(v, ModeIn); t >= 0; t = w.NextActive(v, ModeIn, t))
      in.push_back(w.At(v, t));
    for (int32_t line : in) {
      const int32_t p = w.Other(line, v);
      w.Arc(p, m);
      w.Remove(line);
      x[m] = (x[v] + x[p]) / 2;
      y[m] = (y[v] + y[p]) / 2;
    }
    w.Arc(m, v);
  }
  w.Purge();
  Reducer reducer(w);
  reducer.Run();

  std::vector<uint8_t> kept(static_cast<size_t>(r.vertices) + 1, 0);
  for (int32_t v = 1; v <= r.vertices; ++v)
    if (reducer.Class(v) != kRemoved) {
      kept[v] = 1;
      r.kept.push_back(v);
    }
  for (int32_t m = n + 1; m <= r.vertices; ++m) {
    r.joinX.push_back(x[m]);
    r.joinY.push_back(y[m]);
  }
  for (const Working::Line& l : w.Lines()) {
    if (!l.active || !kept[l.i] || !kept[l.j]) continue;
    r.lines.push_back({l.smer ? l.i : l.j, l.smer ? l.j : l.i, l.source});
  }
  return r;
}

}  // namespace omrex

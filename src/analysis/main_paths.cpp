/*
 * Times the activities of an acyclic network and finds the arcs and vertices its main paths run
 * over. Each search starts a MainPathResult at zero and only adds marks to it, lines by pool id
 * and vertices by 1-based number. The local searches walk the adjacency index and follow arcs
 * close to the heaviest one; those that start from given vertices or arcs run LocalSearch once in
 * each direction and join the two. The global searches compute earliest and latest times anew for
 * each route or vertex and take the arcs without slack. After a false return the result may be
 * partly filled and is not to be used.
 */
#include "analysis/main_paths.h"

#include <algorithm>
#include <cmath>

#include "model/core/adjacency_index.h"
#include "model/core/intervals.h"
#include "model/core/network.h"

namespace omrex {

namespace {

// Vertex numbers start at 1, so vl needs one entry more than there are vertices: 5 for a network
// of 4. A network of no vertices passes with a single entry.
bool UsableNetwork(const net1& N) {
  return N.dimen >= 0 && N.vl.size() >= static_cast<size_t>(N.dimen) + 1;
}

// The working state of a local search: the lines taken and the visit states of the two
// phases (0 unseen, 1 queued, 2 processed).
struct LocalSearch {
  const AdjacencyIndex& index;
  double keep;  // 1 - tolerance
  std::vector<uint8_t>& taken;
  // The caller fills the queue before each Phase, and Phase leaves it empty, so one object serves
  // both directions. The marks of the two phases add up in taken.
  std::vector<int32_t> queue;

  // The largest value among the lines of v in mode (from -MaxReal).
  double Largest(int32_t v, uint8_t mode) const {
    double m = -MaxReal;
    index.forEach(v, mode, [&](const AdjacencyEntry& e) { m = std::max(m, index.line(e.id()).val); });
    return m;
  }
  // One breadth-first phase from the queued vertices along the lines of mode: a popped
  // vertex is processed (state 2), its lines within the tolerance are taken and their other
  // ends, when unseen, queued (state 1).
  void Phase(uint8_t mode, std::vector<int32_t>& state) {
    for (size_t head = 0; head < queue.size(); ++head) {
      // The vertex is copied out of the queue because push_back below may move the queue's
      // storage. The loop reads the size again at each step and so also reaches the vertices
      // queued on the way.
      const int32_t v = queue[head];
      state[v] = 2;
      // With a tolerance of 0.1 and lines of value 10, 9.5 and 8, the bound is 9, so the first two
      // are followed and the third is not. A vertex without lines in this mode has nothing to
      // compare, and its bound of about -MaxReal has no effect.
      const double bound = keep * Largest(v, mode);
      index.forEach(v, mode, [&](const AdjacencyEntry& e) {
        if (index.line(e.id()).val < bound) return;
        taken[e.id()] = 1;
        const int32_t w = e.other();
        if (state[w] == 0) {
          state[w] = 1;
          queue.push_back(w);
        }
      });
    }
    queue.clear();
  }
};

void StartResult(const net1& N, MainPathResult& r) {
  // Line ids index the pool's slots, so the marks are sized by the slot limit and not by the
  // number of lines.
  r.taken.assign(N.pool.slotLimit(), 0);
  r.onPath.assign(static_cast<size_t>(N.dimen) + 1, 0);
}

// onPath := 1 where either phase reached the vertex.
void JoinPhases(const std::vector<int32_t>& forward, const std::vector<int32_t>& backward,
                MainPathResult& r) {
  for (size_t v = 1; v < r.onPath.size(); ++v)
    r.onPath[v] = forward[v] > 0 || backward[v] > 0 ? 1 : 0;
}

}  // namespace

// ---------------------------------------------------------------- critical path method

bool AnalyseCriticalPath(const net1& N, bool useValues, CriticalPathAnalysis& a) {
  if (!CriticalPathTimes(N, a.times, useValues)) return false;
  const std::vector<double>& E = a.times.earliest;
  const std::vector<double>& L = a.times.latest;
  const int32_t n = N.dimen;
  const size_t m = static_cast<size_t>(CountLines(&N));
  a.duration.clear();
  a.critical.clear();
  a.freeDelay.clear();
  a.totalDelay.clear();
  a.duration.reserve(m);
  a.critical.reserve(m);
  a.freeDelay.reserve(m);
  a.totalDelay.reserve(m);
  a.pathNumber.assign(static_cast<size_t>(n) + 1, 0);
  // Entry k of the four vectors belongs to the k-th line that ForEachLine visits.
  // CriticalPathMethod pairs them with its own lines by this position alone, so each line must
  // push exactly one entry to each vector.
  ForEachLine(&N, [&](const lines* l) {
    int32_t u = 0, v = 0;
    ArcEnds(l, u, v);
    const double d = LineWeight(useValues, l);
    // For example, with E[u] = 2, d = 3, E[v] = 5 and L[v] = 7 the free delay is 0 and the total
    // delay is 2, so the arc is not critical although v cannot be reached any earlier by it.
    const bool critical = std::fabs(L[v] - E[u] - d) < EpsilonE7;
    a.duration.push_back(d);
    a.critical.push_back(critical ? 1 : 0);
    a.freeDelay.push_back(E[v] - E[u] - d);
    a.totalDelay.push_back(L[v] - E[u] - d);
    if (critical) a.pathNumber[u] = a.pathNumber[v] = 1;
  });
  a.pathVertices = 0;
  // The marks set above are replaced by running numbers: if vertices 2, 5 and 6 are marked, they
  // become 1, 2 and 3, and pathVertices ends at 3.
  for (int32_t v = 1; v <= n; ++v)
    if (a.pathNumber[v] != 0) a.pathNumber[v] = ++a.pathVertices;
  return true;
}

// ---------------------------------------------------------------- local searches

bool LocalMainPathSearch(const net1& N, bool forward, double tolerance, MainPathResult& r) {
  std::vector<int32_t> order;
  // Going backward, the reversed order and the swapped modes let the same code run from the sinks
  // against the arcs; "sources" below then means the sinks.
  if (!(forward ? TopologicalSortOk(N, order) : TopologicalSortOkReversed(N, order))) return false;
  StartResult(N, r);
  const int32_t n = N.dimen;
  const uint8_t out = forward ? ModeOut : ModeIn;
  const uint8_t into = forward ? ModeIn : ModeOut;
  const std::shared_ptr<const AdjacencyIndex> index = Adjacency(N);
  const double keep = 1.0 - tolerance;
  std::vector<int32_t>& C = r.onPath;
  auto take = [&](int32_t v, double bound) {
    index->forEach(v, out, [&](const AdjacencyEntry& e) {
      if (index->line(e.id()).val < bound) return;
      r.taken[e.id()] = 1;
      C[v] = C[e.other()] = 1;
    });
  };
  // The sources stand first in the order and are one group.
  int32_t sources = 0;
  double largest = -MaxReal;
  // The order is read from index 1. The count stops at the first vertex that has a line coming in,
  // or at n.
  while (sources < n && index->degree(order[sources + 1], into) == 0) {
    const int32_t s = order[++sources];
    index->forEach(s, out, [&](const AdjacencyEntry& e) {
      largest = std::max(largest, index->line(e.id()).val);
    });
  }
  // All sources share one bound. With tolerance 0 and two sources whose heaviest arcs are 10 and
  // 4, only the arc of 10 is taken, and the other source stays off the path.
  for (int32_t k = 1; k <= sources; ++k) take(order[k], keep * largest);
  for (int32_t k = sources + 1; k <= n; ++k) {
    const int32_t v = order[k];
    // In this order every arc that could mark v starts at an earlier vertex, so C[v] is final here
    // and an unmarked vertex can be passed over for good.
    if (C[v] != 1) continue;
    double m = -MaxReal;
    index->forEach(v, out, [&](const AdjacencyEntry& e) { m = std::max(m, index->line(e.id()).val); });
    take(v, keep * m);
  }
  return true;
}

bool LocalMainPathThroughVertices(const net1& N, std::span<const int32_t> vertices,
                                  double tolerance, MainPathResult& r) {
  std::vector<int32_t> order;
  if (!TopologicalSortOk(N, order)) return false;
  StartResult(N, r);
  const int32_t n = N.dimen;
  const std::shared_ptr<const AdjacencyIndex> index = Adjacency(N);
  LocalSearch s{*index, 1.0 - tolerance, r.taken, {}};
  std::vector<int32_t> forward(static_cast<size_t>(n) + 1, 0);
  std::vector<int32_t> backward(static_cast<size_t>(n) + 1, 0);
  // Members are queued with state 0, so one that is met from another member first is queued a
  // second time; its second turn takes the same lines again and changes nothing. The queue must be
  // filled anew for the backward phase because Phase has emptied it.
  auto queueMembers = [&] {
    for (int32_t v : vertices)
      if (v >= 1 && v <= n) s.queue.push_back(v);
  };
  queueMembers();
  s.Phase(ModeOut, forward);
  queueMembers();
  s.Phase(ModeIn, backward);
  JoinPhases(forward, backward, r);
  return true;
}

// ---------------------------------------------------------------- key routes

KeyRouteCheck CheckKeyRouteRanks(const std::string& list, int64_t lineCount) {
  IntervalList ranks(list);
  for (const IntervalNode* i = ranks.Head(); i; i = i->next) {
    // The upper limit is tested first within an interval, and the first interval that fails
    // decides the answer: with 25 lines, 0-30 gives RankTooLarge, while the list 0,30 gives
    // RankZero. An empty list is Ok.
    if (i->lo > lineCount || i->hi > lineCount) return KeyRouteCheck::RankTooLarge;
    if (i->lo < 1 || i->hi < 1) return KeyRouteCheck::RankZero;
  }
  return KeyRouteCheck::Ok;
}

std::vector<int64_t> KeyRouteRanks(const std::string& list, int64_t lineCount) {
  IntervalList ranks(list);
  std::vector<int64_t> out;
  // The flags drop repeated ranks while the order of first naming is kept: 3,1-4 gives 3, 1, 2, 4.
  // The loop bounds are cut to 1..lineCount, which keeps the index k inside this vector.
  std::vector<uint8_t> named(static_cast<size_t>(std::max<int64_t>(lineCount, 0)) + 1, 0);
  for (const IntervalNode* i = ranks.Head(); i; i = i->next)
    for (int64_t k = std::max<int64_t>(i->lo, 1); k <= std::min<int64_t>(i->hi, lineCount); ++k)
      if (!named[k]) {
        named[k] = 1;
        out.push_back(k);
      }
  return out;
}

void KeyRouteLocalSearch(const net1& N, std::span<const uint32_t> routes, double tolerance,
                         MainPathResult& r) {
  StartResult(N, r);
  const int32_t n = N.dimen;
  const std::shared_ptr<const AdjacencyIndex> index = Adjacency(N);
  // The working marks of the lines: 1 neutral, 2 taken forwards, 3 taken backwards.
  std::vector<uint8_t> mark(r.taken.size(), 1);
  // The arcs the phases follow are kept apart from the marks of the routes. A route is on the path
  // whatever its value, while the other arcs have to pass the tolerance; the two are joined at the
  // end.
  std::vector<uint8_t> phaseTaken(r.taken.size(), 0);
  LocalSearch s{*index, 1.0 - tolerance, phaseTaken, {}};
  std::vector<int32_t> forward(static_cast<size_t>(n) + 1, 0);
  std::vector<int32_t> backward(static_cast<size_t>(n) + 1, 0);
  for (uint32_t id : routes) {
    // A route named twice already has mark 2 here and is not queued again. The second loop uses
    // mark 3 in the same way.
    if (mark[id] != 1) continue;
    int32_t tail = 0, head = 0;
    ArcEnds(&index->line(id), tail, head);
    s.queue.push_back(head);
    mark[id] = 2;
    forward[head] = 1;
  }
  s.Phase(ModeOut, forward);
  for (uint32_t id : routes) {
    if (mark[id] == 3) continue;
    int32_t tail = 0, head = 0;
    ArcEnds(&index->line(id), tail, head);
    s.queue.push_back(tail);
    mark[id] = 3;
    backward[tail] = 1;
  }
  s.Phase(ModeIn, backward);
  for (size_t id = 0; id < r.taken.size(); ++id)
    r.taken[id] = mark[id] >= 2 || phaseTaken[id] ? 1 : 0;
  JoinPhases(forward, backward, r);
}

bool KeyRouteGlobalSearch(const net1& N, std::span<const uint32_t> routes, double total,
                          MainPathResult& r, const SearchProgress& progress) {
  if (!UsableNetwork(N)) return false;
  StartResult(N, r);
  const int32_t n = N.dimen;
  const std::shared_ptr<const AdjacencyIndex> index = Adjacency(N);
  // The search works on a copy of the values, indexed by line id, so the network itself is never
  // changed while a route's value is raised.
  std::vector<double> values(r.taken.size(), 0.0);
  N.pool.forEachSlot([&](uint32_t id, const lines* l) {
    if (l->i != 0) values[id] = l->val;
  });
  CriticalPathResult times;
  for (size_t k = 0; k < routes.size(); ++k) {
    if (progress) progress(static_cast<double>(k + 1) / static_cast<double>(routes.size()) * 100.0);
    const uint32_t route = routes[k];
    const double own = values[route];
    // The raised value draws the longest paths to the route: with arcs of 2, 3 and 5 the total is
    // 10, so the arc of 3 counts as 10 while the other two together reach only 7.
    values[route] = total;
    if (!CriticalPathTimes(N, times, values)) return false;
    const std::vector<double>& E = times.earliest;
    const std::vector<double>& L = times.latest;
    for (int32_t u = 1; u <= n; ++u) {
      index->forEach(u, ModeOut, [&](const AdjacencyEntry& e) {
        const int32_t w = e.other();
        if (std::fabs(L[w] - E[u] - values[e.id()]) >= EpsilonE7) return;
        r.taken[e.id()] = 1;
        r.onPath[u] = r.onPath[w] = 1;
      });
    }
    // The own value has to return before the next route is tried, or two raised arcs would compete
    // for the longest path.
    values[route] = own;
  }
  return true;
}

// ---------------------------------------------------------------- through vertices

namespace {

// The ancestors (A) and descendants (D) of one vertex and the critical path times of the
// lines among them, kept over the touched vertices only so that every vertex costs the size
// of its two sets.
class RestrictedPaths {
 public:
  // The arrays are allocated once for all vertices and used again for each one. For each vertex
  // the calls must come in the order Reach, Times, TakePaths, since each reads what the one before
  // has left.
  explicit RestrictedPaths(const AdjacencyIndex& index)
      : index_(index),
        size_(static_cast<size_t>(index.vertices()) + 1),
        inA_(size_, 0),
        inD_(size_, 0),
        touchedFlag_(size_, 0),
        counter_(size_, 0),
        E_(size_, 0.0),
        L_(size_, MaxReal) {}

  // Marks the vertices that reach v (A) and that v reaches (D), v in both.
  void Reach(int32_t v) {
    Clear();
    Search(v, ModeIn, inA_);
    Search(v, ModeOut, inD_);
  }

  // Earliest and latest times over the relevant lines (both ends in A or both in D); false
  // when they hold a cycle.
  bool Times() {
    std::vector<int32_t>& queue = queue_;
    // Forward from the ancestors without relevant in-lines.
    queue.clear();
    for (int32_t x : touched_) {
      counter_[x] = RelevantCount(x, ModeIn);
      E_[x] = 0.0;
      if (counter_[x] == 0 && inA_[x]) queue.push_back(x);
    }
    for (size_t head = 0; head < queue.size(); ++head) {
      const int32_t u = queue[head];
      ForRelevant(u, ModeOut, [&](const AdjacencyEntry& e, double value) {
        const int32_t w = e.other();
        // A vertex is queued only when its last relevant in-line has been handled, so E_[u] is
        // final when it is passed on.
        E_[w] = std::max(E_[w], E_[u] + value);
        if (--counter_[w] == 0) queue.push_back(w);
      });
    }
    for (int32_t x : touched_)
      if (counter_[x] >= 1) return false;
    // Backward from the descendants without relevant out-lines.
    double c = 0.0;
    // The largest earliest time at an end of the relevant lines is the length of the longest path,
    // and every end gets it as its latest time. If two ends are reached at 7 and 9, c is 9, and
    // the first one keeps a slack of 2.
    for (int32_t x : touched_) {
      counter_[x] = RelevantCount(x, ModeOut);
      if (counter_[x] == 0) c = std::max(c, E_[x]);
    }
    queue.clear();
    for (int32_t x : touched_) {
      L_[x] = MaxReal;
      if (counter_[x] == 0 && inD_[x]) {
        L_[x] = c;
        queue.push_back(x);
      }
    }
    for (size_t head = 0; head < queue.size(); ++head) {
      const int32_t w = queue[head];
      ForRelevant(w, ModeIn, [&](const AdjacencyEntry& e, double value) {
        const int32_t u = e.other();
        L_[u] = std::min(L_[u], L_[w] - value);
        if (--counter_[u] == 0) queue.push_back(u);
      });
    }
    return true;
  }

  // Every relevant arc on a longest path: taken, both ends on the path.
  void TakePaths(MainPathResult& r) const {
    for (int32_t u : touched_) {
      ForRelevant(u, ModeOut, [&](const AdjacencyEntry& e, double value) {
        const int32_t w = e.other();
        const double K = L_[w] - E_[u] - value;
        const double scale = L_[w] + E_[u] + value;
        // The slack is measured against the size of the sums, so that rounding in large values
        // does not push an arc off the path; with a sum of 0 the plain difference is tested. A
        // slack below zero also counts as on the path.
        const bool close = scale != 0.0 ? std::fabs(K) / scale < EpsilonE6 : std::fabs(K) < EpsilonE7;
        if (!close && K >= 0) return;
        r.taken[e.id()] = 1;
        r.onPath[u] = r.onPath[w] = 1;
      });
    }
  }

 private:
  // An arc from an ancestor straight to a descendant is left out: with a to v, v to d and a to d,
  // the last has its ends in different sets. Otherwise a longest path could pass around v.
  bool Relevant(int32_t a, int32_t b) const {
    return (inA_[a] && inA_[b]) || (inD_[a] && inD_[b]);
  }
  template <class F>
  void ForRelevant(int32_t x, uint8_t mode, F&& f) const {
    index_.forEach(x, mode, [&](const AdjacencyEntry& e) {
      if (Relevant(x, e.other())) f(e, index_.line(e.id()).val);
    });
  }
  int32_t RelevantCount(int32_t x, uint8_t mode) const {
    int32_t count = 0;
    index_.forEach(x, mode, [&](const AdjacencyEntry& e) {
      if (Relevant(x, e.other())) ++count;
    });
    return count;
  }
  void Search(int32_t v, uint8_t mode, std::vector<uint8_t>& in) {
    std::vector<int32_t>& queue = queue_;
    queue.clear();
    queue.push_back(v);
    in[v] = 1;
    Touch(v);
    for (size_t head = 0; head < queue.size(); ++head) {
      index_.forEach(queue[head], mode, [&](const AdjacencyEntry& e) {
        const int32_t w = e.other();
        if (in[w]) return;
        in[w] = 1;
        Touch(w);
        queue.push_back(w);
      });
    }
  }
  // Notes x among the vertices of this search (A or D, each once).
  void Touch(int32_t x) {
    if (touchedFlag_[x]) return;
    touchedFlag_[x] = 1;
    touched_.push_back(x);
  }
  void Clear() {
    // Only the flags are reset, and only at the touched vertices. The times and counters may stay
    // as they are, because Times sets them for every touched vertex before it reads them.
    for (int32_t x : touched_) inA_[x] = inD_[x] = touchedFlag_[x] = 0;
    touched_.clear();
  }

  const AdjacencyIndex& index_;
  size_t size_;
  std::vector<uint8_t> inA_, inD_, touchedFlag_;
  std::vector<int32_t> counter_;
  std::vector<double> E_, L_;
  std::vector<int32_t> touched_;
  std::vector<int32_t> queue_;
};

}  // namespace

bool GlobalMainPathThroughVertices(const net1& N, std::span<const int32_t> vertices,
                                   MainPathResult& r, const VertexNoteCallback& note,
                                   const SearchProgress& progress) {
  if (!UsableNetwork(N)) return false;
  StartResult(N, r);
  const int32_t n = N.dimen;
  const std::shared_ptr<const AdjacencyIndex> index = Adjacency(N);
  RestrictedPaths paths(*index);
  for (size_t k = 0; k < vertices.size(); ++k) {
    if (progress) progress(static_cast<double>(k) / static_cast<double>(vertices.size()) * 100.0);
    const int32_t v = vertices[k];
    if (v < 1 || v > n) continue;
    if (index->degree(v, ModeAll) == 0) {
      if (note) note({v, true});
    } else {
      paths.Reach(v);
      if (!paths.Times()) return false;
      paths.TakePaths(r);
      // The marks add up over all the vertices, so one that lies on the path of an earlier vertex
      // draws no note even if its own arcs were not taken. The mark below must come after this
      // test.
      if (r.onPath[v] == 0 && note) note({v, false});
    }
    r.onPath[v] = 1;
  }
  return true;
}

}  // namespace omrex

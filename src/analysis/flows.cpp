#include "analysis/flows.h"

#include <algorithm>
#include <cmath>

#include "model/core/network.h"
#include "model/text/text_routines.h"

namespace omrex {

namespace {

bool UsableNetwork(const net1& N) {
  return N.dimen >= 0 && N.vl.size() >= static_cast<size_t>(N.dimen) + 1;
}

// The residual network of the arc network (the source with every edge split into two
// opposite arcs: the edge becomes the arc from its smaller end, and the arcs back follow
// all lines, in the order of their edges).
//
// The lines of the arc network come in an order (its ring of lines) that decides the order
// of the lines at each vertex: in the network copies the search is defined on, a vertex's
// ring starts with the line added last at it, then the others in the order they were
// added. The search only walks out-lines, so a vertex keeps its out-lines in the order
// they were added and the last line added at it in any direction. The arc network's lines
// are stored by tail (each vertex's out-lines side by side, for the walks), the residual
// lines the search opens after them, each vertex's in a list.
class Residual {
 public:
  explicit Residual(const net1& N) : n_(N.dimen) {
    // The arc network's lines in their order.
    struct ArcLine {
      int32_t tail, head;
      const lines* line;
    };
    std::vector<ArcLine> order;
    order.reserve(static_cast<size_t>(CountLines(&N)));
    std::vector<const lines*> edges;
    ForEachLine(&N, [&](const lines* l) {
      int32_t t = 0, h = 0;
      ArcEnds(l, t, h);
      order.push_back({t, h, l});
      if (l->edge) edges.push_back(l);
    });
    for (const lines* l : edges) order.push_back({l->j, l->i, l});
    base_ = static_cast<int32_t>(order.size());

    outStart_.assign(static_cast<size_t>(n_) + 2, 0);
    for (const ArcLine& a : order) ++outStart_[a.tail + 1];
    for (size_t v = 1; v < outStart_.size(); ++v) outStart_[v] += outStart_[v - 1];
    std::vector<int32_t> fill(outStart_.begin(), outStart_.end() - 1);
    arcs_.resize(static_cast<size_t>(base_));
    tail_.resize(static_cast<size_t>(base_));
    relation_.resize(static_cast<size_t>(base_));
    capacity_.resize(static_cast<size_t>(base_));
    line_.resize(static_cast<size_t>(base_));
    inOrder_.resize(static_cast<size_t>(base_));
    last_.assign(static_cast<size_t>(n_) + 1, -1);
    for (int32_t k = 0; k < base_; ++k) {
      const ArcLine& a = order[static_cast<size_t>(k)];
      const int32_t x = fill[a.tail]++;
      arcs_[x] = {a.line->val, a.head, a.line->k};
      tail_[x] = a.tail;
      relation_[x] = a.line->nnum;
      capacity_[x] = a.line->val;
      line_[x] = N.pool.idOf(a.line);
      inOrder_[k] = x;
      last_[a.tail] = last_[a.head] = x;
    }
    addedFirst_.assign(static_cast<size_t>(n_) + 1, -1);
    addedLast_.assign(static_cast<size_t>(n_) + 1, -1);
    reached_.assign(static_cast<size_t>(n_) + 1, 0);
    pred_.assign(static_cast<size_t>(n_) + 1, -1);
  }

  // The arc network's lines in their order: their place among the lines.
  int32_t BaseLines() const { return base_; }
  int32_t InOrder(int32_t k) const { return inOrder_[k]; }
  int32_t Tail(int32_t x) const { return tail_[x]; }
  int32_t Head(int32_t x) const { return arcs_[x].head; }
  uint32_t SourceLine(int32_t x) const { return line_[x]; }
  double Capacity(int32_t x) const { return capacity_[x]; }
  double Value(int32_t x) const { return arcs_[x].value; }

  // Every line back at the capacity of its arc network line when its mark is 1, every
  // other line (the residual lines opened) at 0.
  void Restore() {
    for (int32_t x = 0; x < static_cast<int32_t>(arcs_.size()); ++x)
      arcs_[x].value = x < base_ && arcs_[x].mark == 1 ? capacity_[x] : 0.0;
  }

  // One augmentation from s to t: false when t cannot be reached. amount is what the path
  // carried (in lines mode as many units as one-unit steps along this path would carry).
  bool Augment(int32_t s, int32_t t, bool linesMode, double& amount, std::vector<uint8_t>* onPath) {
    if (!Search(s, t)) return false;
    path_.clear();
    double bottleneck = RealInfinity;
    for (int32_t v = t; v != s; v = tail_[pred_[v]]) {
      const int32_t x = pred_[v];
      path_.push_back(x);
      bottleneck = std::min(bottleneck, arcs_[x].value);
    }
    if (onPath) {
      (*onPath)[s] = 1;
      for (int32_t x : path_) (*onPath)[arcs_[x].head] = 1;
    }
    backs_.clear();
    bool allBack = true;
    for (int32_t x : path_) {
      const int32_t back = FindBack(x);
      backs_.push_back(back);
      allBack = allBack && back >= 0;
    }
    // One unit that opens no residual line leaves the search as it was until a line of the
    // path is used up: the path is taken as often at once.
    amount = !linesMode ? bottleneck : allBack ? std::floor(bottleneck) : 1.0;
    if (amount < 1 && linesMode) amount = 1;
    for (size_t k = 0; k < path_.size(); ++k) {
      const int32_t x = path_[k];
      if (backs_[k] >= 0)
        arcs_[backs_[k]].value += amount;
      else
        Open(arcs_[x].head, tail_[x], amount, relation_[x], 3 - arcs_[x].mark);
      arcs_[x].value -= amount;
    }
    return true;
  }

 private:
  // The remaining capacity, head and mark of a line.
  struct Arc {
    double value;
    int32_t head;
    int32_t mark;
  };

  // Calls f(x) for the out-lines x of v in ring order until f returns true.
  template <class F>
  bool ForEachOut(int32_t v, F&& f) const {
    const int32_t last = last_[v];
    const bool lastOut = last >= 0 && tail_[last] == v;
    if (lastOut && f(last)) return true;
    for (int32_t x = outStart_[v]; x < outStart_[v + 1]; ++x)
      if (x != last && f(x)) return true;
    for (int32_t a = addedFirst_[v]; a >= 0; a = next_[a]) {
      const int32_t x = base_ + a;
      if (x != last && f(x)) return true;
    }
    return false;
  }

  // Breadth-first search from s over lines whose remaining capacity exceeds EpsilonE4 in
  // absolute value; pred_ holds the line each vertex was first reached by. The path to t is
  // fixed when t is first reached.
  bool Search(int32_t s, int32_t t) {
    if (++stamp_ == 0) {
      std::fill(reached_.begin(), reached_.end(), 0);
      stamp_ = 1;
    }
    queue_.clear();
    queue_.push_back(s);
    reached_[s] = stamp_;
    for (size_t q = 0; q < queue_.size(); ++q) {
      const int32_t v = queue_[q];
      // The lines of the vertices a few places ahead in the queue are fetched meanwhile.
      if (q + 8 < queue_.size()) __builtin_prefetch(&outStart_[queue_[q + 8]]);
      if (q + 4 < queue_.size()) {
        const int32_t ahead = queue_[q + 4];
        __builtin_prefetch(&arcs_[outStart_[ahead]]);
        __builtin_prefetch(&last_[ahead]);
      }
      if (ForEachOut(v, [&](int32_t x) {
            const Arc& a = arcs_[x];
            if (std::fabs(a.value) <= EpsilonE4) return false;
            const int32_t w = a.head;
            if (reached_[w] == stamp_) return false;
            reached_[w] = stamp_;
            pred_[w] = x;
            queue_.push_back(w);
            return w == t;
          }))
        return true;
    }
    return false;
  }

  // The residual line back of x: the first arc from x's head to its tail with mark
  // 3 - mark(x) in the ring of the head; -1 when there is none.
  int32_t FindBack(int32_t x) const {
    const int32_t h = arcs_[x].head, t = tail_[x], want = 3 - arcs_[x].mark;
    int32_t found = -1;
    ForEachOut(h, [&](int32_t y) {
      if (arcs_[y].head != t || arcs_[y].mark != want) return false;
      found = y;
      return true;
    });
    return found;
  }

  // Adds the arc t -> h as the newest line at both ends.
  void Open(int32_t t, int32_t h, double value, int32_t relation, int32_t mark) {
    const int32_t x = static_cast<int32_t>(arcs_.size());
    arcs_.push_back({value, h, mark < 0 ? -mark : mark});
    tail_.push_back(t);
    relation_.push_back(relation);
    const int32_t a = x - base_;
    next_.push_back(-1);
    if (addedLast_[t] >= 0)
      next_[addedLast_[t]] = a;
    else
      addedFirst_[t] = a;
    addedLast_[t] = a;
    last_[t] = last_[h] = x;
  }

  int32_t n_;
  int32_t base_ = 0;
  // Per line: remaining capacity, head and mark; tail and relation; the arc network's lines
  // also their capacity and source line. The arc network's line k of its order is line
  // inOrder_[k].
  std::vector<Arc> arcs_;
  std::vector<int32_t> tail_, relation_, inOrder_;
  std::vector<double> capacity_;
  std::vector<uint32_t> line_;
  // Per vertex: its arc network out-lines outStart_[v] .. outStart_[v + 1] - 1, its opened
  // out-lines (a list through next_ of opened-line numbers) and its last line.
  std::vector<int32_t> outStart_, addedFirst_, addedLast_, next_, last_;
  // The search.
  std::vector<uint32_t> reached_;
  uint32_t stamp_ = 0;
  std::vector<int32_t> pred_, queue_, path_, backs_;
};

}  // namespace

std::string CapacityWarning(const net1& N, bool linesMode) {
  bool range = true, whole = true;
  ForEachLine(&N, [&](const lines* l) {
    const double v = l->val;
    if (!(v >= 0 && v <= RealInfinity)) range = false;
    else if (linesMode && v != std::floor(v)) whole = false;
  });
  if (!range) return "Line values (capacities) must be numbers from 0 to " + RealStr(RealInfinity, 0, 1) + ".";
  if (!whole)
    return "Line values (capacities) must be whole numbers when values on lines are forgotten.";
  return "";
}

bool OnlyEdges(const net1& N) {
  bool arc = false;
  ForEachLine(&N, [&](const lines* l) { arc = arc || !l->edge; });
  return !arc;
}

PairFlowResult ComputeMaximumFlow(const net1& N, int32_t source, int32_t sink, bool linesMode) {
  PairFlowResult r;
  const int32_t n = UsableNetwork(N) ? N.dimen : 0;
  r.onPath.assign(static_cast<size_t>(n) + 1, 0);
  if (source < 1 || source > n || sink < 1 || sink > n || source == sink) return r;
  Residual residual(N);
  double amount = 0;
  while (residual.Augment(source, sink, linesMode, amount, &r.onPath)) r.flow += amount;
  for (int32_t k = 0; k < residual.BaseLines(); ++k) {
    const int32_t x = residual.InOrder(k);
    const double flow = residual.Capacity(x) - residual.Value(x);
    if (std::fabs(flow) > EpsilonE4)
      r.carried.push_back({residual.Tail(x), residual.Head(x), residual.SourceLine(x), flow});
  }
  return r;
}

std::vector<ClusterFlow> ComputeClusterFlows(const net1& N, std::span<const int32_t> members,
                                             bool linesMode,
                                             const std::function<void(int32_t)>& progress) {
  std::vector<ClusterFlow> out;
  const int32_t n = UsableNetwork(N) ? N.dimen : 0;
  for (int32_t v : members)
    if (v < 1 || v > n) return out;
  const bool onlyEdges = OnlyEdges(N);
  const int32_t k = static_cast<int32_t>(members.size());
  Residual residual(N);
  const int32_t sources = onlyEdges ? k - 1 : k;
  for (int32_t a = 0; a < sources; ++a) {
    if (progress) progress(a);
    for (int32_t b = onlyEdges ? a + 1 : 0; b < k; ++b) {
      if (members[a] == members[b]) continue;
      double flow = 0, amount = 0;
      while (residual.Augment(members[a], members[b], linesMode, amount, nullptr)) flow += amount;
      if (flow > 0) out.push_back({a, b, flow});
      residual.Restore();
    }
  }
  return out;
}

}  // namespace omrex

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
// Lines are numbered 0.. in the order they enter the residual network: the arc network's
// lines first, then the residual lines the search opens. At a vertex the lines come in the
// order of a network ring: the line added last first, then the others in the order they
// were added. Only out-lines are ever walked, so a vertex keeps its out-lines in the order
// they were added and its last added line of any direction.
class Residual {
 public:
  explicit Residual(const net1& N) : n_(N.dimen) {
    bool anyEdge = false, anyArc = false;
    ForEachLine(&N, [&](const lines* l) { (l->edge ? anyEdge : anyArc) = true; });
    std::vector<const lines*> edges;
    ForEachLine(&N, [&](const lines* l) {
      int32_t t = 0, h = 0;
      ArcEnds(l, t, h);
      AddBase(t, h, l, N.pool.idOf(l));
      if (l->edge && anyEdge) edges.push_back(l);
    });
    for (const lines* l : edges) AddBase(l->j, l->i, l, N.pool.idOf(l));
    base_ = static_cast<int32_t>(tail_.size());
    // Out-lines of each vertex in the order they were added, and the last line added at it.
    outStart_.assign(static_cast<size_t>(n_) + 2, 0);
    last_.assign(static_cast<size_t>(n_) + 1, -1);
    for (int32_t x = 0; x < base_; ++x) {
      ++outStart_[tail_[x] + 1];
      last_[tail_[x]] = x;
      last_[head_[x]] = x;
    }
    for (int32_t v = 1; v <= n_ + 1 && v < static_cast<int32_t>(outStart_.size()); ++v)
      outStart_[v] += outStart_[v - 1];
    out_.resize(static_cast<size_t>(base_));
    std::vector<int32_t> fill(outStart_.begin(), outStart_.end() - 1);
    for (int32_t x = 0; x < base_; ++x) out_[fill[tail_[x]]++] = x;
    addedFirst_.assign(static_cast<size_t>(n_) + 1, -1);
    addedLast_.assign(static_cast<size_t>(n_) + 1, -1);
    reached_.assign(static_cast<size_t>(n_) + 1, 0);
    pred_.assign(static_cast<size_t>(n_) + 1, -1);
  }

  int32_t BaseLines() const { return base_; }
  int32_t Tail(int32_t x) const { return tail_[x]; }
  int32_t Head(int32_t x) const { return head_[x]; }
  uint32_t SourceLine(int32_t x) const { return line_[x]; }
  double Capacity(int32_t x) const { return capacity_[x]; }
  double Value(int32_t x) const { return value_[x]; }

  // Every line back at the capacity of its arc network line when its mark is 1, every
  // other line (the residual lines opened) at 0.
  void Restore() {
    for (int32_t x = 0; x < static_cast<int32_t>(value_.size()); ++x)
      value_[x] = x < base_ && mark_[x] == 1 ? capacity_[x] : 0.0;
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
      bottleneck = std::min(bottleneck, value_[x]);
    }
    if (onPath) {
      (*onPath)[s] = 1;
      for (int32_t x : path_) (*onPath)[head_[x]] = 1;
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
        value_[backs_[k]] += amount;
      else
        Open(head_[x], tail_[x], amount, relation_[x], 3 - mark_[x]);
      value_[x] -= amount;
    }
    return true;
  }

 private:
  void AddBase(int32_t t, int32_t h, const lines* l, uint32_t id) {
    tail_.push_back(t);
    head_.push_back(h);
    capacity_.push_back(l->val);
    value_.push_back(l->val);
    mark_.push_back(l->k);
    relation_.push_back(l->nnum);
    line_.push_back(id);
  }

  // Calls f(x) for the out-lines x of v in ring order until f returns true.
  template <class F>
  bool ForEachOut(int32_t v, F&& f) const {
    const int32_t last = last_[v];
    const bool lastOut = last >= 0 && tail_[last] == v;
    if (lastOut && f(last)) return true;
    for (int32_t k = outStart_[v]; k < outStart_[v + 1]; ++k) {
      const int32_t x = out_[k];
      if (x != last && f(x)) return true;
    }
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
      if (ForEachOut(v, [&](int32_t x) {
            if (std::fabs(value_[x]) <= EpsilonE4) return false;
            const int32_t w = head_[x];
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
    const int32_t h = head_[x], t = tail_[x], want = 3 - mark_[x];
    int32_t found = -1;
    ForEachOut(h, [&](int32_t y) {
      if (head_[y] != t || mark_[y] != want) return false;
      found = y;
      return true;
    });
    return found;
  }

  // Adds the arc t -> h as the newest line at both ends.
  void Open(int32_t t, int32_t h, double value, int32_t relation, int32_t mark) {
    const int32_t x = static_cast<int32_t>(tail_.size());
    tail_.push_back(t);
    head_.push_back(h);
    value_.push_back(value);
    mark_.push_back(mark < 0 ? -mark : mark);
    relation_.push_back(relation);
    const int32_t a = x - base_;
    next_.push_back(-1);
    if (addedLast_[t] >= 0)
      next_[addedLast_[t]] = a;
    else
      addedFirst_[t] = a;
    addedLast_[t] = a;
    last_[t] = x;
    last_[h] = x;
  }

  int32_t n_;
  int32_t base_ = 0;
  // Per line: ends, remaining capacity, mark, relation; the arc network's lines also their
  // capacity and source line.
  std::vector<int32_t> tail_, head_, mark_, relation_;
  std::vector<double> value_, capacity_;
  std::vector<uint32_t> line_;
  // Per vertex: its arc network out-lines out_[outStart_[v] .. outStart_[v + 1] - 1], its
  // opened out-lines (a list through next_ of opened-line numbers) and its last line.
  std::vector<int32_t> outStart_, out_, addedFirst_, addedLast_, next_, last_;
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
  for (int32_t x = 0; x < residual.BaseLines(); ++x) {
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

#include "analysis/paths.h"

#include <algorithm>
#include <memory>

#include "model/core/adjacency_index.h"
#include "model/core/network.h"

namespace omrex {

namespace {

// Entries of a walk whose ends (and line records) are looked up this far ahead.
constexpr int64_t kAhead = 8;

// The candidates of a search by values: a 4-ary heap keyed by (distance, insertion
// number), so that the smallest distance comes first and the earliest inserted among
// equal ones. A candidate whose distance falls keeps its insertion number.
class CandidateHeap {
 public:
  explicit CandidateHeap(int32_t n) : place_(static_cast<size_t>(n) + 1, -1) {}
  bool empty() const { return nodes_.empty(); }
  bool contains(int32_t v) const { return place_[static_cast<size_t>(v)] >= 0; }
  void push(int32_t v, double d, uint32_t order) {
    nodes_.push_back({d, order, v});
    up(nodes_.size() - 1);
  }
  void lower(int32_t v, double d) {
    const auto i = static_cast<size_t>(place_[static_cast<size_t>(v)]);
    nodes_[i].d = d;
    up(i);
  }
  int32_t pop() {
    const int32_t v = nodes_[0].v;
    place_[static_cast<size_t>(v)] = -1;
    const Node last = nodes_.back();
    nodes_.pop_back();
    if (!nodes_.empty()) {
      nodes_[0] = last;
      down(0);
    }
    return v;
  }

 private:
  struct Node {
    double d;
    uint32_t order;
    int32_t v;
  };
  static bool Before(const Node& a, const Node& b) {
    return a.d < b.d || (a.d == b.d && a.order < b.order);
  }
  void put(size_t i, const Node& x) {
    nodes_[i] = x;
    place_[static_cast<size_t>(x.v)] = static_cast<int32_t>(i);
  }
  void up(size_t i) {
    const Node x = nodes_[i];
    while (i > 0) {
      const size_t parent = (i - 1) / 4;
      if (!Before(x, nodes_[parent])) break;
      put(i, nodes_[parent]);
      i = parent;
    }
    put(i, x);
  }
  void down(size_t i) {
    const Node x = nodes_[i];
    const size_t size = nodes_.size();
    while (true) {
      const size_t first = 4 * i + 1;
      if (first >= size) break;
      size_t best = first;
      const size_t stop = std::min(size, first + 4);
      for (size_t c = first + 1; c < stop; ++c)
        if (Before(nodes_[c], nodes_[best])) best = c;
      if (!Before(nodes_[best], x)) break;
      put(i, nodes_[best]);
      i = best;
    }
    put(i, x);
  }

  std::vector<Node> nodes_;
  std::vector<int32_t> place_;
};

// The arrays of one search. A vertex is reached when it has an insertion number (the
// source has 1), apart from its distance, so a vertex reached at distance 0 is queued
// once.
struct Search {
  std::vector<double> dist;
  std::vector<uint32_t> order;        // 0: not reached
  std::vector<uint32_t> predecessor;  // line id + 1 of the line that gave the distance
};

enum class SearchEnd : uint8_t { Done, Negative };

// From source along the lines that fit mode: expands the source unless it is target, then
// each next candidate while goOn(candidate) holds. Records predecessors when asked.
template <class GoOn>
SearchEnd RunSearch(const AdjacencyIndex& index, int32_t source, int32_t target, uint8_t mode,
                    bool useValues, bool predecessors, Search& s, GoOn&& goOn) {
  const int32_t n = index.vertices();
  const size_t size = static_cast<size_t>(n) + 1;
  AssignWithHugePages(s.dist, size, 0.0);
  AssignWithHugePages(s.order, size, 0u);
  if (predecessors) AssignWithHugePages(s.predecessor, size, 0u);
  uint32_t inserted = 1;
  s.order[static_cast<size_t>(source)] = inserted++;
  std::vector<int32_t> queue;  // lines mode: first in, first out
  size_t head = 0;
  CandidateHeap heap(useValues ? n : 0);
  double* dist = s.dist.data();
  uint32_t* order = s.order.data();
  uint32_t* predecessor = predecessors ? s.predecessor.data() : nullptr;
  int32_t current = source;
  bool goingOn = source != target;
  while (goingOn) {
    const double here = dist[current];
    const int64_t end = index.end(current);
    for (int64_t p = index.begin(current); p < end; ++p) {
      if (p + kAhead < end) {
        const AdjacencyEntry& ahead = index.entry(p + kAhead);
        __builtin_prefetch(&order[ahead.other()]);
        if (useValues) __builtin_prefetch(&index.line(ahead.id()).val);
      }
      const AdjacencyEntry& e = index.entry(p);
      if (!e.fits(mode)) continue;
      double length = 1.0;
      if (useValues) {
        length = index.line(e.id()).val;
        if (length < 0) return SearchEnd::Negative;
      }
      const int32_t w = e.other();
      const double d = here + length;
      if (order[w] != 0) {
        // Only a strictly shorter way replaces the distance; the candidate keeps its place.
        if (d < dist[w]) {
          dist[w] = d;
          if (predecessor) predecessor[w] = e.id() + 1;
          if (useValues && heap.contains(w)) heap.lower(w, d);
        }
        continue;
      }
      order[w] = inserted++;
      dist[w] = d;
      if (predecessor) predecessor[w] = e.id() + 1;
      if (useValues)
        heap.push(w, d, order[w]);
      else
        queue.push_back(w);
    }
    if (useValues)
      current = heap.empty() ? 0 : heap.pop();
    else
      current = head < queue.size() ? queue[head++] : 0;
    goingOn = current != 0 && goOn(current);
  }
  return SearchEnd::Done;
}

bool InRange(const net1& N, int32_t v) { return v >= 1 && v <= N.dimen; }

}  // namespace

ShortestPathResult FindShortestPath(const net1& N, const PathEnds& ends) {
  ShortestPathResult r;
  if (!InRange(N, ends.from) || !InRange(N, ends.to)) return r;
  const std::shared_ptr<const AdjacencyIndex> index = Adjacency(N);
  Search s;
  const int32_t to = ends.to;
  if (RunSearch(*index, ends.from, to, ModeOut, ends.useValues, true, s,
                [to](int32_t current) { return current != to; }) == SearchEnd::Negative) {
    r.outcome = PathOutcome::NegativeValue;
    return r;
  }
  if (s.order[static_cast<size_t>(to)] == 0) return r;
  r.outcome = PathOutcome::Reached;
  r.distance = s.dist[static_cast<size_t>(to)];
  // Back from to along the predecessors; with lines of no negative length they never
  // close a cycle, and the walk is bounded all the same.
  int32_t v = to;
  r.vertices.push_back(v);
  for (int32_t steps = 0; v != ends.from && steps < N.dimen; ++steps) {
    const uint32_t id = s.predecessor[static_cast<size_t>(v)];
    if (id == 0) break;
    const lines* l = &index->line(id - 1);
    r.path.push_back(l);
    v = OtherEnd(l, v);
    r.vertices.push_back(v);
  }
  std::reverse(r.vertices.begin(), r.vertices.end());
  std::reverse(r.path.begin(), r.path.end());
  return r;
}

AllPathsResult FindAllShortestPaths(const net1& N, const PathEnds& ends, double maxLength) {
  AllPathsResult r;
  if (!InRange(N, ends.from) || !InRange(N, ends.to)) return r;
  if (maxLength < 0) maxLength = 0;
  const std::shared_ptr<const AdjacencyIndex> index = Adjacency(N);
  const int32_t from = ends.from, to = ends.to;
  // Forward from from until to is taken (or, for walks, until the distances pass the
  // limit); then backward from to along in-lines the same way.
  Search forward, backward;
  auto limited = [&](const Search& s, int32_t target) {
    return [&s, target, maxLength](int32_t current) {
      return maxLength == 0 ? current != target : s.dist[static_cast<size_t>(current)] <= maxLength;
    };
  };
  auto reached = [&](const Search& s, int32_t target, int32_t source) {
    const auto t = static_cast<size_t>(target);
    return target != source && s.order[t] != 0 && !(maxLength > 0 && s.dist[t] > maxLength);
  };
  if (RunSearch(*index, from, to, ModeOut, ends.useValues, false, forward, limited(forward, to)) ==
      SearchEnd::Negative) {
    r.outcome = PathOutcome::NegativeValue;
    return r;
  }
  if (!reached(forward, to, from)) return r;
  if (RunSearch(*index, to, from, ModeIn, ends.useValues, false, backward, limited(backward, from)) ==
      SearchEnd::Negative) {
    r.outcome = PathOutcome::NegativeValue;
    return r;
  }
  if (!reached(backward, from, to)) return r;
  r.outcome = PathOutcome::Reached;
  const std::vector<double>& dF = forward.dist;
  const std::vector<double>& dB = backward.dist;
  r.distance = dF[static_cast<size_t>(to)];
  if (maxLength == 0) maxLength = r.distance;
  r.maxLength = maxLength;
  const int32_t n = N.dimen;
  r.newNumber.assign(static_cast<size_t>(n) + 1, 0);
  r.vertices.assign(2, 0);
  r.vertices[1] = from;
  for (int32_t v = 1; v <= n; ++v) {
    const double f = dF[static_cast<size_t>(v)], b = dB[static_cast<size_t>(v)];
    if (f > EpsilonE4 && b > EpsilonE4 && maxLength + EpsilonE4 > f + b) {
      r.newNumber[static_cast<size_t>(v)] = static_cast<int32_t>(r.vertices.size());
      r.vertices.push_back(v);
    }
  }
  r.newNumber[static_cast<size_t>(from)] = 1;
  r.newNumber[static_cast<size_t>(to)] = static_cast<int32_t>(r.vertices.size());
  r.vertices.push_back(to);
  ForEachLine(&N, [&](const lines* l) {
    if (l->i < 1 || l->j > n) return;
    if (r.newNumber[static_cast<size_t>(l->i)] == 0 || r.newNumber[static_cast<size_t>(l->j)] == 0) return;
    int32_t tail = 0, head = 0;
    ArcEnds(l, tail, head);
    const double length = ends.useValues ? l->val : 1.0;
    const auto t = static_cast<size_t>(tail), h = static_cast<size_t>(head);
    if (maxLength + EpsilonE4 > dF[t] + length + dB[h] ||
        (l->edge && maxLength + EpsilonE4 > dF[h] + length + dB[t]))
      r.kept.push_back(l);
  });
  return r;
}

bool VerticesBetween(const net1& N, std::span<int32_t> marks, int32_t from, int32_t to) {
  const int32_t n = N.dimen;
  if (!InRange(N, from) || !InRange(N, to) || marks.size() < static_cast<size_t>(n) + 1) return false;
  const std::shared_ptr<const AdjacencyIndex> index = Adjacency(N);
  // Marks every vertex reached from start along mode, not going on beyond stop.
  std::vector<int32_t> stack;
  auto reach = [&](std::span<int32_t> mark, int32_t start, int32_t stop, uint8_t mode) {
    mark[static_cast<size_t>(start)] = 1;
    if (start == stop) return;
    stack.assign(1, start);
    while (!stack.empty()) {
      const int32_t v = stack.back();
      stack.pop_back();
      for (const AdjacencyEntry& e : index->at(v)) {
        if (!e.fits(mode)) continue;
        const auto w = static_cast<size_t>(e.other());
        if (mark[w]) continue;
        mark[w] = 1;
        if (static_cast<int32_t>(w) != stop) stack.push_back(static_cast<int32_t>(w));
      }
    }
  };
  reach(marks, from, to, ModeOut);
  if (marks[static_cast<size_t>(to)] != 1) return false;
  std::vector<int32_t> back(static_cast<size_t>(n) + 1, 0);
  reach(back, to, from, ModeIn);
  for (int32_t v = 1; v <= n; ++v)
    if (!back[static_cast<size_t>(v)]) marks[static_cast<size_t>(v)] = 0;
  return true;
}

}  // namespace omrex

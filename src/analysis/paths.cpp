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
  int32_t top() const { return nodes_[0].v; }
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

// The state of one vertex in a search, in one place: a vertex is reached when it has an
// insertion number (the source has 1), apart from its distance, so that a vertex reached at
// distance 0 is queued once.
struct Visit {
  double dist = 0.0;
  uint32_t order = 0;  // 0: not reached
  uint32_t via = 0;    // id + 1 of the line that gave the distance
};

// Line lengths by line id: the values, or nothing when lines are counted (each is 1).
struct Lengths {
  std::vector<double> byId;
  bool counted() const { return byId.empty(); }
  double of(uint32_t id) const { return byId.empty() ? 1.0 : byId[id]; }
};

// The values of N's lines by id, in one pass over the line pool; false when one is negative
// (a search by values needs none: a negative line anywhere could shorten any path).
bool ValuesById(const net1& N, Lengths& lengths) {
  AssignWithHugePages(lengths.byId, std::max<size_t>(N.pool.slotLimit(), 1), 0.0);
  bool negative = false;
  double* out = lengths.byId.data();
  N.pool.forEachSegment([&](uint32_t first, const lines* records, uint32_t count) {
    for (uint32_t k = 0; k < count; ++k) {
      if (records[k].i < 1) continue;  // a free record
      out[first + k] = records[k].val;
      negative |= records[k].val < 0;
    }
  });
  return !negative;
}

// From source along the lines that fit mode: expands the source unless it is target, then
// each next candidate while goOn(candidate) holds. Counted lines take the candidates first
// in, first out; values take the nearest, the earliest inserted among equals.
template <class GoOn>
void RunSearch(const AdjacencyIndex& index, int32_t source, int32_t target, uint8_t mode,
               const Lengths& lengths, std::vector<Visit>& visits, GoOn&& goOn) {
  const int32_t n = index.vertices();
  AssignWithHugePages(visits, static_cast<size_t>(n) + 1, Visit{});
  Visit* visit = visits.data();
  const bool byValues = !lengths.counted();
  const double* values = byValues ? lengths.byId.data() : nullptr;
  uint32_t inserted = 1;
  visit[source].order = inserted++;
  std::vector<int32_t> queue;  // counted lines: first in, first out
  size_t head = 0;
  CandidateHeap heap(byValues ? n : 0);
  int32_t current = source;
  bool goingOn = source != target;
  while (goingOn) {
    const double here = visit[current].dist;
    const int64_t begin = index.begin(current), end = index.end(current);
    // The candidates come in no order the cache can foresee: what the lines of this vertex
    // lead to is asked for at once, then used.
    for (int64_t p = begin; p < end; ++p) {
      const AdjacencyEntry& ahead = index.entry(p);
      __builtin_prefetch(&visit[ahead.other()]);
      if (values) __builtin_prefetch(&values[ahead.id()]);
    }
    if (byValues && !heap.empty()) index.prefetch(index.begin(heap.top()));
    for (int64_t p = begin; p < end; ++p) {
      const AdjacencyEntry& e = index.entry(p);
      if (!e.fits(mode)) continue;
      const int32_t w = e.other();
      const double d = here + (values ? values[e.id()] : 1.0);
      Visit& x = visit[w];
      if (x.order != 0) {
        // Only a strictly shorter way replaces the distance; the candidate keeps its place.
        if (d < x.dist) {
          x.dist = d;
          x.via = e.id() + 1;
          if (byValues && heap.contains(w)) heap.lower(w, d);
        }
        continue;
      }
      x.order = inserted++;
      x.dist = d;
      x.via = e.id() + 1;
      if (byValues)
        heap.push(w, d, x.order);
      else
        queue.push_back(w);
    }
    if (byValues)
      current = heap.empty() ? 0 : heap.pop();
    else
      current = head < queue.size() ? queue[head++] : 0;
    goingOn = current != 0 && goOn(current);
  }
}

bool InRange(const net1& N, int32_t v) { return v >= 1 && v <= N.dimen; }

// The line a vertex was reached by (its id + 1); the start has kStart, an unreached vertex 0.
constexpr uint32_t kStart = ~uint32_t{0};

// One shortest path by lines: a breadth-first search along out-lines from from that takes
// to last, keeping for each vertex only the line that reached it first. What the next
// vertices of the queue read is brought into the cache some vertices ahead.
void SearchByLines(const AdjacencyIndex& index, int32_t from, int32_t to, std::vector<uint32_t>& via) {
  const int32_t n = index.vertices();
  AssignWithHugePages(via, static_cast<size_t>(n) + 1, 0u);
  uint32_t* reached = via.data();
  std::vector<int32_t> queue;
  queue.reserve(static_cast<size_t>(n));
  reached[from] = kStart;
  queue.push_back(from);
  constexpr size_t kVerticesAhead = 6;
  for (size_t head = 0; head < queue.size(); ++head) {
    const int32_t v = queue[head];
    if (v == to) break;
    if (head + kVerticesAhead < queue.size()) {
      const int64_t ahead = index.begin(queue[head + kVerticesAhead]);
      index.prefetch(ahead);
      index.prefetch(ahead + 8);
    }
    const int64_t end = index.end(v);
    for (int64_t p = index.begin(v); p < end; ++p) {
      if (p + kAhead < end) __builtin_prefetch(&reached[index.entry(p + kAhead).other()]);
      const AdjacencyEntry& e = index.entry(p);
      if (!e.out()) continue;
      const int32_t w = e.other();
      if (reached[w] != 0) continue;
      reached[w] = e.id() + 1;
      queue.push_back(w);
    }
  }
}

}  // namespace

ShortestPathResult FindShortestPath(const net1& N, const PathEnds& ends) {
  ShortestPathResult r;
  if (!InRange(N, ends.from) || !InRange(N, ends.to)) return r;
  const std::shared_ptr<const AdjacencyIndex> index = Adjacency(N);
  const int32_t to = ends.to;
  // The line each vertex was reached by, id + 1 (kStart for from).
  std::vector<uint32_t> via;
  if (ends.useValues) {
    Lengths lengths;
    if (!ValuesById(N, lengths)) {
      r.outcome = PathOutcome::NegativeValue;
      return r;
    }
    std::vector<Visit> visits;
    RunSearch(*index, ends.from, to, ModeOut, lengths, visits,
              [to](int32_t current) { return current != to; });
    if (visits[static_cast<size_t>(to)].order == 0) return r;
    r.distance = visits[static_cast<size_t>(to)].dist;
    via.resize(visits.size());
    for (size_t v = 0; v < visits.size(); ++v) via[v] = visits[v].via;
    via[static_cast<size_t>(ends.from)] = kStart;
  } else {
    SearchByLines(*index, ends.from, to, via);
    if (via[static_cast<size_t>(to)] == 0) return r;
  }
  r.outcome = PathOutcome::Reached;
  // Back from to along the lines that reached each vertex; with lines of no negative
  // length they never close a cycle, and the walk is bounded all the same.
  int32_t v = to;
  r.vertices.push_back(v);
  for (int32_t steps = 0; v != ends.from && steps < N.dimen; ++steps) {
    const uint32_t id = via[static_cast<size_t>(v)];
    if (id == 0 || id == kStart) break;
    const lines* l = &index->line(id - 1);
    r.path.push_back(l);
    v = OtherEnd(l, v);
    r.vertices.push_back(v);
  }
  std::reverse(r.vertices.begin(), r.vertices.end());
  std::reverse(r.path.begin(), r.path.end());
  if (!ends.useValues) r.distance = static_cast<double>(r.path.size());
  return r;
}

AllPathsResult FindAllShortestPaths(const net1& N, const PathEnds& ends, double maxLength) {
  AllPathsResult r;
  if (!InRange(N, ends.from) || !InRange(N, ends.to)) return r;
  if (maxLength < 0) maxLength = 0;
  Lengths lengths;
  if (ends.useValues && !ValuesById(N, lengths)) {
    r.outcome = PathOutcome::NegativeValue;
    return r;
  }
  const std::shared_ptr<const AdjacencyIndex> index = Adjacency(N);
  const int32_t from = ends.from, to = ends.to;
  // Forward from from until to is taken (or, for walks, until the distances pass the
  // limit); then backward from to along in-lines the same way.
  std::vector<Visit> forward, backward;
  auto limited = [maxLength](const std::vector<Visit>& visits, int32_t target) {
    return [&visits, target, maxLength](int32_t current) {
      return maxLength == 0 ? current != target
                            : visits[static_cast<size_t>(current)].dist <= maxLength;
    };
  };
  auto reached = [maxLength](const std::vector<Visit>& visits, int32_t target, int32_t source) {
    const Visit& t = visits[static_cast<size_t>(target)];
    return target != source && t.order != 0 && !(maxLength > 0 && t.dist > maxLength);
  };
  RunSearch(*index, from, to, ModeOut, lengths, forward, limited(forward, to));
  if (!reached(forward, to, from)) return r;
  RunSearch(*index, to, from, ModeIn, lengths, backward, limited(backward, from));
  if (!reached(backward, from, to)) return r;
  r.outcome = PathOutcome::Reached;
  // Distances of unreached vertices are 0, which the keep test drops.
  auto dF = [&](size_t v) { return forward[v].dist; };
  auto dB = [&](size_t v) { return backward[v].dist; };
  r.distance = dF(static_cast<size_t>(to));
  if (maxLength == 0) maxLength = r.distance;
  r.maxLength = maxLength;
  const int32_t n = N.dimen;
  r.newNumber.assign(static_cast<size_t>(n) + 1, 0);
  r.vertices.assign(2, 0);
  r.vertices[1] = from;
  for (int32_t v = 1; v <= n; ++v) {
    const double f = dF(static_cast<size_t>(v)), b = dB(static_cast<size_t>(v));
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
    if (maxLength + EpsilonE4 > dF(t) + length + dB(h) ||
        (l->edge && maxLength + EpsilonE4 > dF(h) + length + dB(t)))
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

/*
 * Repeatedly releases vertices whose lines on one side are used up, and derives a topological
 * order, depths and critical path times from that countdown. LineEndCounts supplies the starting
 * counts for KahnOrder and for both passes of CriticalPathTimesWith, while the adjacency index
 * supplies the lines to follow. A vertex on a cycle keeps a count above zero, which is how cycles
 * show up. LongestPathDepth does not sort: it relies on an order that TopologicalSortOk has
 * already filled. Arrays are 1-based, with slot 0 as padding.
 */
#include "analysis/acyclic.h"

#include <algorithm>
#include <cmath>

#include "model/core/adjacency_index.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/text/text_routines.h"

namespace omrex {

namespace {

bool UsableNetwork(const net1& N) {
  return N.dimen >= 0 && N.vl.size() >= static_cast<size_t>(N.dimen) + 1;
}

// Line-end counts per vertex: in-mode counts each arc at its head, out-mode at its tail; an
// edge counts at both ends in either mode (a loop edge twice at its vertex), parallel lines
// once each.
std::vector<int32_t> LineEndCounts(const AdjacencyIndex& index, uint8_t mode) {
  const int32_t n = index.vertices();
  std::vector<int32_t> d(static_cast<size_t>(n) + 1, 0);
  for (int32_t v = 1; v <= n; ++v) d[v] = static_cast<int32_t>(index.degree(v, mode));
  // The extra pass over all rings is paid for only when the network has loop edges.
  if (index.loopEdges() > 0) {
    for (int32_t v = 1; v <= n; ++v)
      for (const AdjacencyEntry& e : index.at(v))
        if (e.edge() && e.other() == v) ++d[v];
  }
  return d;
}

// Kahn's algorithm: a vertex is a candidate once its lines of mode `into` are used up,
// and the lines of mode `out` lead on.
bool KahnOrder(const net1& N, std::vector<int32_t>& order, uint8_t into, uint8_t out) {
  if (!UsableNetwork(N)) return false;
  const int32_t n = N.dimen;
  order.assign(static_cast<size_t>(n) + 1, 0);
  const std::shared_ptr<const AdjacencyIndex> index = Adjacency(N);
  std::vector<int32_t> remaining = LineEndCounts(*index, into);
  // order doubles as the first-in first-out queue: positions head..placed are waiting.
  int32_t placed = 0;
  for (int32_t v = 1; v <= n; ++v)
    if (remaining[v] == 0) order[++placed] = v;
  for (int32_t head = 1; head <= placed; ++head) {
    const int32_t v = order[head];
    index->forEach(v, out, [&](const AdjacencyEntry& e) {
      const int32_t w = e.other();
      // The count reaches zero once per vertex, so each is queued at most once and order cannot
      // overflow its n + 1 slots. With arcs 1→2, 1→3 and 2→3 the counts start at 0, 1, 2; vertex 1
      // releases 2, then 2 releases 3, giving 1, 2, 3.
      if (--remaining[w] == 0) order[++placed] = w;
    });
  }
  // After a failure order keeps the vertices placed so far, followed by zeros.
  return placed == n;
}

}  // namespace

bool TopologicalSortOk(const net1& N, std::vector<int32_t>& order) {
  return KahnOrder(N, order, ModeIn, ModeOut);
}

bool TopologicalSortOkReversed(const net1& N, std::vector<int32_t>& order) {
  return KahnOrder(N, order, ModeOut, ModeIn);
}

int32_t LongestPathDepth(const net1& N, const std::vector<int32_t>& order,
                         std::vector<int32_t>& depth) {
  int32_t largest = -MissingValue;
  if (!UsableNetwork(N)) return largest;
  const int32_t n = N.dimen;
  // A longer array from the caller keeps its length, but every entry is cleared.
  depth.assign(std::max<size_t>(depth.size(), static_cast<size_t>(n) + 1), 0);
  // An empty order gives -1 here, so the loop below does not run.
  const int32_t positions = std::min<int32_t>(n, static_cast<int32_t>(order.size()) - 1);
  const std::shared_ptr<const AdjacencyIndex> index = Adjacency(N);
  for (int32_t i = 1; i <= positions; ++i) {
    const int32_t v = order[i];
    if (v < 1 || v > n) continue;
    // Still 0 at its turn means no earlier vertex leads here, so v counts as a source.
    if (depth[v] == 0) depth[v] = 1;
    index->forEach(v, ModeOut, [&](const AdjacencyEntry& e) {
      const int32_t w = e.other();
      // Correct only because all predecessors of v came earlier, making depth[v] final. With arcs
      // 1→2, 2→3 and 1→3, the direct arc offers vertex 3 depth 2, but the path through 2 offers 3,
      // which wins.
      depth[w] = std::max(depth[v] + 1, depth[w]);
    });
  }
  for (int32_t v = 1; v <= n; ++v) largest = std::max(largest, depth[v]);
  return largest;
}

namespace {

// CriticalPathTimes with the duration of a line given by duration(id).
template <class Duration>
bool CriticalPathTimesWith(const net1& N, CriticalPathResult& r, Duration&& duration) {
  if (!UsableNetwork(N)) return false;
  const int32_t n = N.dimen;
  const size_t size = static_cast<size_t>(n) + 1;
  std::vector<int32_t>& work = r.work;
  std::vector<double>& E = r.earliest;
  const std::shared_ptr<const AdjacencyIndex> index = Adjacency(N);
  // work serves three uses in turn: in-line countdown, out-line countdown, then critical ranks.
  work = LineEndCounts(*index, ModeIn);
  E.assign(size, 0.0);
  std::vector<int32_t> queue;
  queue.reserve(size);
  for (int32_t v = 1; v <= n; ++v)
    if (work[v] == 0) queue.push_back(v);

  // Forward pass: earliest times along the topological order.
  for (size_t head = 0; head < queue.size(); ++head) {
    const int32_t v = queue[head];
    index->forEach(v, ModeOut, [&](const AdjacencyEntry& e) {
      const int32_t w = e.other();
      const double d = duration(*index, e.id()) + E[v];
      if (E[w] < d) E[w] = d;
      if (--work[w] == 0) queue.push_back(w);
    });
  }
  // Leaving here, before latest and criticalCount are written, keeps their old contents for a
  // cyclic network.
  for (int32_t v = 1; v <= n; ++v)
    if (work[v] >= 1) return false;

  // Backward pass from the final vertices: latest times and the ranks of critical vertices.
  work = LineEndCounts(*index, ModeOut);
  double T = 0.0;
  for (int32_t v = 1; v <= n; ++v)
    if (work[v] == 0 && E[v] > T) T = E[v];
  std::vector<double>& L = r.latest;
  L.assign(size, 0.0);
  int32_t critical = 0;
  queue.clear();
  for (int32_t v = n; v >= 1; --v) {
    // MaxReal stands for "no limit yet", so the first finished successor sets the latest time.
    L[v] = MaxReal;
    if (work[v] != 0) continue;
    queue.push_back(v);
    L[v] = T;
    // Exact comparison works because T was copied from one of these values. The rank can overwrite
    // the count since a final vertex has no out-lines left to count down.
    if (E[v] == T) work[v] = ++critical;
  }
  for (size_t head = 0; head < queue.size(); ++head) {
    const int32_t v = queue[head];
    index->forEach(v, ModeIn, [&](const AdjacencyEntry& e) {
      const int32_t u = e.other();
      const double d = L[v] - duration(*index, e.id());
      if (L[u] > d) L[u] = d;
      if (--work[u] == 0) {
        // L[u] comes from subtractions, so rounding calls for a tolerance. With durations 3 on
        // 1→2, 4 on 2→3 and 5 on 1→3, E is 0, 3, 7 and L is the same; vertices 3, 2, 1 get ranks
        // 1, 2, 3.
        if (std::fabs(L[u] - E[u]) < EpsilonE7) work[u] = ++critical;
        queue.push_back(u);
      }
    });
  }
  r.criticalCount = critical;
  return true;
}

}  // namespace

bool CriticalPathTimes(const net1& N, CriticalPathResult& r, bool useValues) {
  return CriticalPathTimesWith(N, r, [useValues](const AdjacencyIndex& index, uint32_t id) {
    return LineWeight(useValues, &index.line(id));
  });
}

bool CriticalPathTimes(const net1& N, CriticalPathResult& r, std::span<const double> values) {
  return CriticalPathTimesWith(N, r, [values](const AdjacencyIndex&, uint32_t id) {
    // A line whose id lies beyond the span lasts 0.
    return id < values.size() ? values[id] : 0.0;
  });
}

std::vector<int32_t> EndVertexClasses(const net1& N, bool sources) {
  std::vector<int32_t> classes;
  if (!UsableNetwork(N)) return classes;
  const int32_t n = N.dimen;
  classes.assign(static_cast<size_t>(n) + 1, 0);
  const uint8_t mode = sources ? ModeIn : ModeOut;
  const std::shared_ptr<const AdjacencyIndex> index = Adjacency(N);
  int32_t next = 1;
  for (int32_t v = 1; v <= n; ++v)
    if (index->degree(v, mode) == 0) classes[v] = next++;
  return classes;
}

}  // namespace omrex

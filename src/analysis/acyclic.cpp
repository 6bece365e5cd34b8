#include "analysis/acyclic.h"

#include <algorithm>
#include <cmath>

#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {

namespace {

bool UsableNetwork(const net1& N) {
  return N.dimen >= 0 && N.vl.size() >= static_cast<size_t>(N.dimen) + 1;
}

// Line-end counts per vertex: in-mode counts each arc at its head, out-mode at its tail; an
// edge counts at both ends in either mode, parallel lines once each.
std::vector<int32_t> LineEndCounts(const net1& N, uint8_t mode) {
  std::vector<int32_t> d(static_cast<size_t>(N.dimen) + 1, 0);
  ForEachLine(&N, [&](const lines* l) {
    if (l->edge) {
      ++d[l->i];
      ++d[l->j];
      return;
    }
    int32_t tail, head;
    ArcEnds(l, tail, head);
    ++d[mode == ModeIn ? head : tail];
  });
  return d;
}

template <class F>
void ForEachLineFrom(const net1& N, int32_t v, uint8_t mode, F&& f) {
  const linesp start = N.vl[v];
  for (linesp l = FirstLineAt(start, v, mode); l; l = NextLineAt(start, l, v, mode)) f(l);
}

}  // namespace

bool TopologicalSortOk(const net1& N, std::vector<int32_t>& order) {
  if (!UsableNetwork(N)) return false;
  const int32_t n = N.dimen;
  order.assign(static_cast<size_t>(n) + 1, 0);
  std::vector<int32_t> remaining = LineEndCounts(N, ModeIn);
  // order doubles as the first-in first-out queue: positions head..placed are waiting.
  int32_t placed = 0;
  for (int32_t v = 1; v <= n; ++v)
    if (remaining[v] == 0) order[++placed] = v;
  for (int32_t head = 1; head <= placed; ++head) {
    const int32_t v = order[head];
    ForEachLineFrom(N, v, ModeOut, [&](const lines* l) {
      const int32_t w = OtherEnd(l, v);
      if (--remaining[w] == 0) order[++placed] = w;
    });
  }
  return placed == n;
}

int32_t LongestPathDepth(const net1& N, const std::vector<int32_t>& order,
                         std::vector<int32_t>& depth) {
  int32_t largest = -MissingValue;
  if (!UsableNetwork(N)) return largest;
  const int32_t n = N.dimen;
  depth.assign(std::max<size_t>(depth.size(), static_cast<size_t>(n) + 1), 0);
  const int32_t positions = std::min<int32_t>(n, static_cast<int32_t>(order.size()) - 1);
  for (int32_t i = 1; i <= positions; ++i) {
    const int32_t v = order[i];
    if (v < 1 || v > n) continue;
    if (depth[v] == 0) depth[v] = 1;
    ForEachLineFrom(N, v, ModeOut, [&](const lines* l) {
      const int32_t w = OtherEnd(l, v);
      depth[w] = std::max(depth[v] + 1, depth[w]);
    });
  }
  for (int32_t v = 1; v <= n; ++v) largest = std::max(largest, depth[v]);
  return largest;
}

bool CriticalPathTimes(const net1& N, CriticalPathResult& r, bool useValues) {
  if (!UsableNetwork(N)) return false;
  const int32_t n = N.dimen;
  const size_t size = static_cast<size_t>(n) + 1;
  std::vector<int32_t>& work = r.work;
  std::vector<double>& E = r.earliest;
  work = LineEndCounts(N, ModeIn);
  E.assign(size, 0.0);
  std::vector<int32_t> queue;
  queue.reserve(size);
  for (int32_t v = 1; v <= n; ++v)
    if (work[v] == 0) queue.push_back(v);

  // Forward pass: earliest times along the topological order.
  for (size_t head = 0; head < queue.size(); ++head) {
    const int32_t v = queue[head];
    ForEachLineFrom(N, v, ModeOut, [&](const lines* l) {
      const int32_t w = OtherEnd(l, v);
      const double d = LineWeight(useValues, l) + E[v];
      if (E[w] < d) E[w] = d;
      if (--work[w] == 0) queue.push_back(w);
    });
  }
  for (int32_t v = 1; v <= n; ++v)
    if (work[v] >= 1) return false;

  // Backward pass from the final vertices: latest times and the ranks of critical vertices.
  work = LineEndCounts(N, ModeOut);
  double T = 0.0;
  for (int32_t v = 1; v <= n; ++v)
    if (work[v] == 0 && E[v] > T) T = E[v];
  std::vector<double>& L = r.latest;
  L.assign(size, 0.0);
  int32_t critical = 0;
  queue.clear();
  for (int32_t v = n; v >= 1; --v) {
    L[v] = MaxReal;
    if (work[v] != 0) continue;
    queue.push_back(v);
    L[v] = T;
    if (E[v] == T) work[v] = ++critical;
  }
  for (size_t head = 0; head < queue.size(); ++head) {
    const int32_t v = queue[head];
    ForEachLineFrom(N, v, ModeIn, [&](const lines* l) {
      const int32_t u = OtherEnd(l, v);
      const double d = L[v] - LineWeight(useValues, l);
      if (L[u] > d) L[u] = d;
      if (--work[u] == 0) {
        if (std::fabs(L[u] - E[u]) < EpsilonE7) work[u] = ++critical;
        queue.push_back(u);
      }
    });
  }
  r.criticalCount = critical;
  return true;
}

std::vector<int32_t> EndVertexClasses(const net1& N, bool sources) {
  std::vector<int32_t> classes;
  if (!UsableNetwork(N)) return classes;
  const int32_t n = N.dimen;
  classes.assign(static_cast<size_t>(n) + 1, 0);
  const uint8_t mode = sources ? ModeIn : ModeOut;
  int32_t next = 1;
  for (int32_t v = 1; v <= n; ++v)
    if (!FirstLineAt(N.vl[v], v, mode)) classes[v] = next++;
  return classes;
}

}  // namespace omrex

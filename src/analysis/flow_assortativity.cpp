/*
 * Computes two measures on a network without changing it. The flow part pushes probability down a
 * topological order and then lists the share of each line in ring order. The correlation part
 * gathers value pairs from the lines, takes the means in one pass and the spreads in a second. A
 * false return leaves the output argument as it was.
 */
#include "analysis/flow_assortativity.h"

#include <cmath>

#include "analysis/acyclic.h"
#include "model/core/adjacency_index.h"
#include "model/core/network.h"

namespace omrex {

bool ComputeProbabilisticFlow(const net1& N, ProbabilisticFlowResult& r) {
  std::vector<int32_t> order;
  if (!TopologicalSortOk(N, order)) return false;
  const int32_t n = N.dimen;
  const std::shared_ptr<const AdjacencyIndex> index = Adjacency(N);
  r.visit.assign(static_cast<size_t>(n) + 1, 0.0);
  std::vector<double> use(N.pool.slotLimit(), 0.0);
  // The sources lead the order.
  int32_t sources = 0;
  while (sources < n && index->degree(order[sources + 1], ModeIn) == 0) ++sources;
  for (int32_t k = 1; k <= sources; ++k) r.visit[order[k]] = 1.0 / sources;
  for (int32_t k = sources + 1; k <= n; ++k) {
    const int32_t v = order[k];
    index->forEach(v, ModeIn, [&](const AdjacencyEntry& e) {
      const int32_t u = e.other();
      // u stands before v in the order, so visit[u] is already complete, and this line is itself
      // an out-line of u, so the degree is at least 1. With two sources, each starts at 0.5, and
      // one with two out-lines gives 0.25 to each.
      const double share = r.visit[u] / static_cast<double>(index->degree(u, ModeOut));
      r.visit[v] += share;
      use[e.id()] = share;
    });
  }
  r.lineUse.clear();
  r.lineUse.reserve(static_cast<size_t>(CountLines(&N)));
  ForEachLine(&N, [&](const lines* l) { r.lineUse.push_back(use[N.pool.idOf(l)]); });
  return true;
}

bool VectorAssortativity(const net1& N, std::span<const double> A, std::span<const double> B,
                         bool ignoreMissing, double& r) {
  const double missing = MissingValue - 1;
  struct Pair {
    double a, b;
  };
  std::vector<Pair> pairs;
  pairs.reserve(static_cast<size_t>(CountLines(&N)));
  auto add = [&](int32_t from, int32_t to) {
    if (static_cast<size_t>(from) >= A.size() || static_cast<size_t>(to) >= B.size()) return;
    const double a = A[from], b = B[to];
    if (ignoreMissing || (a < missing && b < missing)) pairs.push_back({a, b});
  };
  ForEachLine(&N, [&](const lines* l) {
    if (l->edge) {
      add(l->i, l->j);
      add(l->j, l->i);
    } else {
      int32_t tail = 0, head = 0;
      ArcEnds(l, tail, head);
      add(tail, head);
    }
  });
  if (pairs.empty()) return false;
  double meanA = 0, meanB = 0;
  for (const Pair& p : pairs) {
    meanA += p.a;
    meanB += p.b;
  }
  meanA /= static_cast<double>(pairs.size());
  meanB /= static_cast<double>(pairs.size());
  double sAB = 0, sAA = 0, sBB = 0;
  for (const Pair& p : pairs) {
    sAB += (p.a - meanA) * (p.b - meanB);
    sAA += (p.a - meanA) * (p.a - meanA);
    sBB += (p.b - meanB) * (p.b - meanB);
  }
  if (sAA == 0 || sBB == 0) return false;
  // Pairs (1,2), (2,4), (3,6) have means 2 and 4, so sAB = 4, sAA = 2, sBB = 8 and r = 4 /
  // sqrt(16) = 1.
  r = sAB / std::sqrt(sAA * sBB);
  return true;
}

}  // namespace omrex

/*
 * Works out the constraint measures in two passes over the vertices, after adding up the line
 * values at each vertex. The first pass fills the proportional strengths; the second reads those
 * of a vertex's contacts, so the two cannot be merged. Both share one scratch array indexed by the
 * neighbour, which each vertex must leave zeroed for the next.
 */
#include "analysis/structural_holes.h"

#include <algorithm>

#include "model/core/adjacency_index.h"
#include "model/core/network.h"
#include "model/text/text_routines.h"

namespace omrex {

ConstraintResult ComputeConstraint(const net1& W, const std::function<void(double)>& progress) {
  const int32_t n = std::max(W.dimen, 0);
  const auto index = Adjacency(W);
  const size_t slots = W.pool.slotLimit();
  ConstraintResult r;
  r.proportional.assign(slots, 0.0);
  r.dyadic.assign(slots, 0.0);
  r.aggregate.assign(static_cast<size_t>(n) + 1, 0.0);
  // T(i): every line's value at both its ends, in the order of the lines.
  std::vector<double> total(static_cast<size_t>(n) + 1, 0.0);
  ForEachLine(&W, [&](const lines* l) {
    total[static_cast<size_t>(l->i)] += l->val;
    total[static_cast<size_t>(l->j)] += l->val;
  });
  // With n = 40000, vertex 20000 reports 25 in pass 0 and 75 in pass 1.
  auto tick = [&](int32_t i, int32_t pass) {
    if (progress && i % 20000 == 0)
      progress((static_cast<double>(i) + pass * static_cast<double>(n)) / (2.0 * n) * 100);
  };
  // p(i,j): the values of both arcs between i and j over T(i); 0 when T(i) is 0.
  std::vector<double> scratch(static_cast<size_t>(n) + 1, 0.0);
  for (int32_t i = 1; i <= n; ++i) {
    const double t = total[static_cast<size_t>(i)];
    const auto at = index->at(i);
    // Arcs in both directions are added before any p is stored, since p needs the sum of the two.
    for (const AdjacencyEntry& e : at) scratch[static_cast<size_t>(e.other())] += index->line(e.id()).val;
    for (const AdjacencyEntry& e : at)
      if (e.out()) r.proportional[e.id()] = t != 0 ? scratch[static_cast<size_t>(e.other())] / t : 0.0;
    for (const AdjacencyEntry& e : at) scratch[static_cast<size_t>(e.other())] = 0;
    tick(i, 0);
  }
  // c(i,j): p(i,j) and, over the arcs q -> j, p(i,q)·p(q,j); squared.
  for (int32_t i = 1; i <= n; ++i) {
    const auto at = index->at(i);
    // Here scratch holds p(i,q), and 0 for a q that is no contact of i, so such a q adds nothing.
    // With p(i,j), p(i,q) and p(q,j) all 0.5, c is (0.5 + 0.25)^2 = 0.5625.
    for (const AdjacencyEntry& e : at)
      if (e.out()) scratch[static_cast<size_t>(e.other())] = r.proportional[e.id()];
    for (const AdjacencyEntry& e : at) {
      if (!e.out()) continue;
      double c = r.proportional[e.id()];
      for (const AdjacencyEntry& f : index->at(e.other()))
        if (f.in()) c += scratch[static_cast<size_t>(f.other())] * r.proportional[f.id()];
      r.dyadic[e.id()] = c * c;
    }
    for (const AdjacencyEntry& e : at) scratch[static_cast<size_t>(e.other())] = 0;
    tick(i, 1);
  }
  ForEachLine(&W, [&](const lines* l) {
    int32_t tail = 0, head = 0;
    ArcEnds(l, tail, head);
    r.aggregate[static_cast<size_t>(tail)] += r.dyadic[W.pool.idOf(l)];
  });
  // Without strength every p at i is 0, so the sum gathered above is 0 and is replaced.
  for (int32_t i = 1; i <= n; ++i)
    if (total[static_cast<size_t>(i)] == 0) r.aggregate[static_cast<size_t>(i)] = 1;
  return r;
}

}  // namespace omrex

// Structural holes: the constraint on every vertex from the ties among its contacts
// (Network > Create Vector > Structural Holes). A vertex whose contacts are not tied to each
// other spans structural holes and has low constraint.
//
// Tie strengths z(i,j) come from a working copy of the network: every edge of value w
// becomes two opposite arcs of value w/2, every arc gets an opposite arc of value 0 when it
// has none, every line is taken as one relation, multiple arcs are merged by summing and
// loops are removed. With T(i) the sum of z over all lines at i:
//   p(i,j) = (z(i,j) + z(j,i)) / T(i)                       proportional strength
//   c(i,j) = (p(i,j) + sum over q of p(i,q)·p(q,j))^2        dyadic constraint
//   C(i)   = sum over j of c(i,j)                            aggregate constraint
// The sums over q follow the arcs into j, so the cost is the sum over arcs i -> j of the
// in-degree of j.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "model/core/records.h"

namespace omrex {

struct ConstraintResult {
  // By line id of the prepared network (entries of ids without a live line unused): p and c
  // of every arc.
  std::vector<double> proportional, dyadic;
  // C(i) by vertex (entry 0 unused); 1 for a vertex whose lines have no strength (T(i) = 0),
  // whose proportional strengths are then 0.
  std::vector<double> aggregate;
};
// The measures of a prepared network (arcs only, each with its opposite, no loops, no
// multiple arcs). progress(percent) is called every 20000 vertices of each of the two
// passes.
ConstraintResult ComputeConstraint(const net1& W, const std::function<void(double)>& progress = {});

}  // namespace omrex

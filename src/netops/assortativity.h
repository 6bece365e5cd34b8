// Degree assortativity: the correlation, over the lines of a network, between a degree of
// each line's tail and a degree of its head.
#pragma once

#include <cstdint>

#include "model/core/records.h"

namespace omrex {

// ---------------------------------------------------------------- algorithm
struct DegreeAssortativityParams {
  bool tailOut = false;  // the tail's out-degree (else its in-degree)
  bool headOut = false;  // the head's out-degree (else its in-degree)
};

struct DegreeAssortativityResult {
  bool computable = false;  // false without lines or when a side has no variance
  double r = 0;
  int64_t pairs = 0;
};

// Degrees count as Degrees do: an arc once at each end in its direction, an edge in both
// directions at both ends, a loop arc once and a loop edge twice. Every line gives the pair
// (degree of its tail less 1 when that degree is the out-degree, degree of its head less 1
// when that is the in-degree); an edge gives a pair for each of its directions. The
// Pearson correlation of the pairs, from integer sums formed exactly, so that a side
// without variance is told exactly. Linear.
DegreeAssortativityResult ComputeDegreeAssortativity(const net1& N,
                                                     const DegreeAssortativityParams& p);

}  // namespace omrex

// A network's value matrix times a vector, and centres found by passing weight to
// neighbours of higher degree (the commands are in network_vectors_commands.cpp).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "model/core/records.h"

namespace omrex {

// A^k x (1-based, r[0] = 0) with A[t][h] the sum of the values of the lines from t to h, an
// edge standing in both directions (an edge loop twice). For a 2-mode network (dimen2 > 0)
// one step only is defined per k: r over the rows, r[row] += value * x[column - dimen2] for
// every line joining a row to a column (written either way round); lines inside one mode are
// counted in skipped. x covers 1..n (1..n - dimen2 for 2-mode). k <= 0 gives zeros.
// before, when given, is asked before each step s of a 1-mode product (from 1): false ends
// it there, with A^(s-1) x. O(k (n + m)).
std::vector<double> NetworkTimes(const net1& N, std::span<const double> x, int32_t k,
                                 int64_t& skipped,
                                 const std::function<bool(int32_t step)>& before = {});

// The centres: every vertex, in ascending order of its number of line ends, passes its
// weight to its neighbours of strictly higher degree, in proportion to their degrees
// (weightedPass) or equally; it keeps none when it has such a neighbour. Start weights are
// the degrees (weightedStart) or 1, a weight 0 becoming 1. O(m + n log n).
std::vector<double> Centres(const net1& N, bool weightedStart, bool weightedPass);

// The threshold diffusion from the vertices start (each 1..n): d[v] (1-based) is 1 for a
// starting vertex, s when v adopts at step s, 0 when it never does. At every step the
// vertices that adopted at the last one count once at the other end of every line they send
// (arcs out and edges); a vertex with input lines adopts when its count divided by its
// number of input lines reaches S[v]. Linear.
std::vector<int32_t> DiffusionSteps(const net1& N, std::span<const double> S,
                                    std::span<const int32_t> start);

// The harmonic function: starting from S, every vertex outside cluster 1 of C takes the
// average of its neighbours' values in mode weighted by the line values (a vertex whose
// weighted degree is not positive keeps its value), visiting the vertices in the order of
// the permutation P, until no value moves by more than 0.0001 (once: after one pass). With
// atEnd the values change only at the end of a pass, else at once. report(it) is called
// every 200 passes, and keepGoing(it) every 1000 decides whether to go on. S, C and P are
// 1-based over 1..n, P a permutation. O(passes (n + m)).
struct HarmonicParams {
  uint8_t mode = 2;
  bool once = false;
  bool atEnd = false;
  std::function<void(int64_t)> report;
  std::function<bool(int64_t)> keepGoing;
};
std::vector<double> HarmonicValues(const net1& N, std::span<const double> S,
                                   std::span<const int32_t> C, std::span<const int32_t> P,
                                   const HarmonicParams& params, int64_t& passes);

}  // namespace omrex

// Hubs and authorities: weights of vertices by power iteration. A vertex is a good authority
// when good hubs point to it and a good hub when it points to good authorities (Network >
// Create Vector > Centrality > Hubs-Authorities). Important vertices does the same for the
// two modes of a 2-mode network, each mode weighted by the other (Network > 2-Mode Network >
// Important Vertices).
//
// Each iteration costs two passes over the lines, walked on the adjacency index in ring
// order; the iterations stop when no weight changed by 10^-d or more.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "model/core/records.h"

namespace omrex {

// target[x] := source[x] / L for x in first..last, L the Euclidean length of
// source[first..last]; returns the largest change of a target entry (0 for an empty range).
// L must be above 0.
double NormalizeWeights(const std::vector<double>& source, std::vector<double>& target,
                        int32_t first, int32_t last);

// Clears marks[first..last], then k times marks the index of the largest weight in
// first..last (the lowest index among equal weights) and sets that weight to 0. Once no
// weight above 0 is left the same index is taken again and again, so fewer than k indexes
// may be marked. O(n log n) for any k.
void MarkLargestWeights(std::vector<double>& weights, int32_t first, int32_t last,
                        std::vector<char>& marks, int64_t k);

// Every this many iterations the caller's goOn decides whether the iteration goes on (some
// networks converge only after millions).
inline constexpr int64_t kHitsAskEvery = 10000;
// goOn(iterations) is asked every kHitsAskEvery iterations; false stops with the weights so
// far (stopped). Without goOn the iteration stops at the first ask.
using HitsGoOn = std::function<bool(int64_t iterations)>;

struct HitsParams {
  int32_t decimals = 6;  // the iteration stops when every weight changed by less than 10^-decimals
  int32_t loops = 0;     // 1: every vertex points to itself as well (A + I)
};
struct HitsResult {
  bool ok = false;       // false when every weight became 0, or some weight too large
  bool stopped = false;  // goOn stopped it before the weights were valid to the decimals
  int64_t iterations = 0;
  std::vector<double> hub, authority;  // entry 0 unused, each of length 1
};
// Authority: loops·hub[v] + the sum of hub[u]·value over the lines into v (arcs u -> v,
// edges); hub: loops·authority[v] + the sum of authority[u]·value over the lines out of v,
// with the new authorities. progress(iterations) is called after every iteration.
HitsResult ComputeHubsAuthorities(const net1& N, const HitsParams& p,
                                  const std::function<void(int64_t)>& progress = {},
                                  const HitsGoOn& goOn = {});

// The weights of a 2-mode network (first mode 1..dimen2): each first-mode weight is the sum
// of weight[u]·value over all lines at the vertex, normalised over the first mode, then
// the same for the second mode with the new first-mode weights. ok false as above.
HitsResult ComputeImportantVertices(const net1& N, int32_t decimals,
                                    const std::function<void(int64_t)>& progress = {},
                                    const HitsGoOn& goOn = {});

}  // namespace omrex

// Growing random networks: from a few isolated vertices, each step adds a batch of arcs,
// rewires a batch of arcs or adds a vertex with a batch of arcs from it; every end is chosen
// with a preference for vertices of high degree. The development is written as time events.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/core/random.h"

namespace omrex {

struct GrowthParams {
  int32_t vertices = 1000;  // n, the final number of vertices
  int32_t start = 3;        // n0 isolated vertices to start with
  int32_t lines = 2;        // m lines per step
  double addProbability = 0.33333;
  double rewireProbability = 0.33333;
  bool simple = false;  // no arc twice
  // A line-adding or rewiring step that has not made its m arcs after this long (or after
  // this many draws, when above 0) stops the run.
  double stepSeconds = 0.00005 * 86400;
  int64_t stepDraws = 0;
};

struct GrowthResult {
  std::vector<std::pair<int32_t, int32_t>> arcs;  // (tail, head) in the order made
  int64_t addSteps = 0, rewireSteps = 0, vertexSteps = 0;
  bool stopped = false;  // a step could not complete: the run ended early
};

// The events of the growth, one line each ("TI c", "AV v vv", "AA t h", "DA t h").
using GrowthEvents = std::function<void(const std::string&)>;
// A report line while it grows (every few seconds: the vertices made so far).
using GrowthProgress = std::function<void(int32_t vertices)>;

// Requires 1 <= lines <= start <= vertices and 0 <= add, 0 <= rewire, add + rewire < 1
// (or start = vertices). Draws from random.
GrowthResult GrowRandomNetwork(const GrowthParams& p, RandomGenerator& random,
                               const GrowthEvents& events, const GrowthProgress& progress);

}  // namespace omrex

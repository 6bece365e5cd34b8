// Random networks whose degrees are given: arcs out of (or into) every vertex to targets
// drawn uniformly (simple: each target once, never the vertex itself), the configuration
// model of an undirected network with a degree sequence, and a directed network with given
// in- and out-degrees. The stubs are shuffled uniformly (every entry may stay in place) and
// paired in order; loops and multiple lines of the configuration models stay.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "model/core/random.h"

namespace omrex {

using RandomArc = std::pair<int32_t, int32_t>;  // from, to

// Why degrees cannot be drawn, as the message shown; empty when they can. degrees is
// 1-based with m values.
const char* ArcDegreesRefusal(std::span<const int32_t> degrees, int32_t m, bool simple);
const char* UndirectedDegreesRefusal(std::span<const int32_t> degrees, int32_t m);
const char* InOutDegreesRefusal(std::span<const int32_t> in, std::span<const int32_t> out, int32_t m);

// For every vertex i with degree d > 0, d arcs i -> w with w drawn uniformly from 1..m:
// w != i, and in the simple variant no w twice (a marker per vertex answers that at once).
std::vector<RandomArc> RandomArcsByDegrees(std::span<const int32_t> degrees, int32_t m, bool simple,
                                           RandomGenerator& random);
// The edges of the configuration model: vertex i in degree(i) stubs, the stubs shuffled
// and paired consecutively.
std::vector<RandomArc> RandomEdgesByDegrees(std::span<const int32_t> degrees, int32_t m,
                                            RandomGenerator& random);
// The arcs of the directed configuration model: out-stubs in vertex order paired with the
// shuffled in-stubs.
std::vector<RandomArc> RandomArcsByInOutDegrees(std::span<const int32_t> in, std::span<const int32_t> out,
                                                int32_t m, RandomGenerator& random);

}  // namespace omrex

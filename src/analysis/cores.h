// Cores: the core number of a vertex is the largest k of a k-core (the largest set of
// vertices in which each keeps at least k lines to the set) that contains it. Valued cores
// keep a vertex while the sum (or the maximum) of the values of its lines to the vertices
// left exceeds a threshold. The commands are in cores_commands.h.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "model/core/network.h"
#include "model/core/records.h"

namespace omrex {

// DegreesInt (degrees.h) as a new array, entry 0 unused.
std::vector<int32_t> LineDegrees(const net1& N, uint8_t mode);

// Core numbers by degree in mode (entry 0 unused): a bin sort and one pass over the lines,
// linear in vertices plus lines. Loops keep their vertex's degree raised; parallel lines
// count one by one. progress(percent) is called between vertices.
struct CoreResult {
  std::vector<int32_t> core;
  int32_t largest = 0;
};
CoreResult ComputeCores(const net1& N, uint8_t mode,
                        const std::function<void(double)>& progress = {});

// Valued cores in direction mode: thresholds first, first + step, ... (or the given
// thresholds when fromVector); useMax scores by the largest line value instead of the sum.
struct ValuedCoreParams {
  bool fromVector = false;
  bool useMax = false;
  double first = 0;
  double step = 1;
  uint8_t mode = ModeAll;
};
// Level s of the valued cores: the vertices removed at threshold t (whose score is t or
// less once the vertices of lower levels are gone).
struct ValuedCoreRow {
  int32_t level = 0;
  int32_t count = 0;
  double threshold = 0;
};
struct ValuedCoreResult {
  std::vector<int32_t> level;    // [1..n]: the level at which each vertex went
  std::vector<ValuedCoreRow> rows;
  int32_t above = 0;             // fromVector: the vertices above the last threshold
  bool stepLost = false;         // first + k step stopped growing at lostAt (rows so far)
  double lostAt = 0;
};
// t := t + step, repeated until t >= target or limit additions were made; returns the
// number of additions, -1 when an addition leaves t unchanged. The same t as one addition
// after the other, in O(binades) rather than O(additions): within one binade each addition
// adds the same multiple of its unit in the last place.
int64_t AdvanceByRepeatedAddition(double& t, double step, double target, int64_t limit);

// thresholds[1..m] (fromVector only; increasing, m >= 1) are the thresholds in order; the
// vertices left above the last are at level m. Each level rescans the vertices left until
// none goes: O(levels * rounds * (n + lines)), where only levels that remove a vertex count.
// stepLost also when the levels would pass MissingValue - 1.
ValuedCoreResult ValuedCores(const net1& N, const ValuedCoreParams& p,
                             std::span<const double> thresholds = {});

// Generalized core numbers for a vertex function of code 1..12 (degrees, sums and maxima of
// line values, in, out and all, in+out degree and the larger of in and out): the largest t
// such that the vertex lies in a subnetwork where every vertex has a value of t or more,
// computed inside it. Removal by smallest value with a heap, O(lines log n) (the recomputing
// codes 8 to 12 rescan a neighbour's lines at each update). Entry 0 unused.
std::vector<double> GeneralizedCoreNumbers(const net1& N, int32_t code,
                                           const std::function<void(double)>& progress = {});

}  // namespace omrex

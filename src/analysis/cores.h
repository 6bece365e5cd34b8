// Cores: the core number of a vertex is the largest k of a k-core (the largest set of
// vertices in which each keeps at least k lines to the set) that contains it. Valued cores
// keep a vertex while the sum (or the maximum) of the values of its lines to the vertices
// left exceeds a threshold.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/commands/command_record.h"
#include "model/core/reldecl.h"

namespace omrex {

// Degrees by the counting rule of the degree commands: per line, in-mode counts 1 at the
// head, out-mode 1 at the tail, all-mode 1 at both ends; an edge counts at both ends in
// every mode (so a loop edge counts 2 at its vertex); parallel lines count once each.
// Entry 0 unused.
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

// Network > Create Partition > k-Core: a new partition of core numbers in LineDirection,
// ReportedConstants[1] := the main core, the CORE log line.
bool CorePartition();

// Valued Core: thresholds first, first + step, ... (or the components of the current vector
// when fromVector); useMax scores by the largest line value instead of the sum. False
// (nothing made) when the step is not above 0, or the thresholds of the vector do not
// increase.
struct ValuedCoreParams {
  bool fromVector = false;
  bool useMax = false;
  double first = 0;
  double step = 1;
};
bool ValuedCorePartition(const ValuedCoreParams& p);

// Generalized core numbers for a vertex function of code 1..12 (degrees, sums and maxima of
// line values, in, out and all, in+out degree and the larger of in and out): the largest t
// such that the vertex lies in a subnetwork where every vertex has a value of t or more,
// computed inside it. Removal by smallest value with a heap, O(lines log n) (the recomputing
// codes 8 to 12 rescan a neighbour's lines at each update). Entry 0 unused.
std::vector<double> GeneralizedCoreNumbers(const net1& N, int32_t code,
                                           const std::function<void(double)>& progress = {});
// Network > Create Vector > Generalized Core: a new vector of them, the PCORE log line. False
// for a code outside 1..12.
bool GeneralizedCore(int32_t code);

std::span<const CommandRecord> CoreCommands();

}  // namespace omrex

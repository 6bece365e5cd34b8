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

std::span<const CommandRecord> CoreCommands();

}  // namespace omrex

// The commands of cores (cores.h has the algorithms): each reads the current network,
// makes its partition or vector, reports, labels and logs.
#pragma once

#include <cstdint>
#include <span>

#include "analysis/cores.h"
#include "model/replay/command_record.h"

namespace omrex {

// Network > Create Partition > k-Core: a new partition of core numbers in direction mode,
// ReportedConstants[1] := the main core, the CORE log line.
bool CorePartition(uint8_t mode);

// Valued Core in direction p.mode: thresholds p.first, p.first + p.step, ... (or the
// components of the current vector when p.fromVector). False (nothing made) when the step
// is not above 0, when it is too small to move the threshold on, or the thresholds of the
// vector do not increase. A replayed line whose thresholds are refused so is named after
// the warning ("Error in line: ").
bool ValuedCorePartition(const ValuedCoreParams& p, const MacroLine* replayed = nullptr);

// Network > Create Vector > Generalized Core: a new vector of the generalized core numbers
// of the vertex function code, the PCORE log line. False for a code outside 1..12.
bool GeneralizedCore(int32_t code);

std::span<const CommandRecord> CoreCommands();

}  // namespace omrex

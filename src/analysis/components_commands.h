// The commands of components as the menu, replay and Repeat Last Command run them
// (components.h has the algorithms).
#pragma once

#include <cstdint>
#include <span>

#include "analysis/components.h"
#include "model/replay/command_record.h"

namespace omrex {

// Strong or Weak Components of the current network: a new current partition (components
// of at least minSize vertices numbered 1, 2, ..., strong ones by their first vertex),
// the count and the largest size in the report and in ReportedConstants[1..3], the COMP
// log line. False without a current network (nothing is made).
bool Components(ComponentKind kind, int32_t minSize);
// The report and the partition of Components for network N, as a step of another command:
// opens the report block and leaves it open (the caller ends it), logs nothing.
clu1* ComponentsPartition(const net1& N, ComponentKind kind, int32_t minSize);
// Strong-Periodic Components: a new current partition of the periodic classes,
// ReportedConstants[1] := their number, the COMPPER log line.
bool PeriodicStrongComponents(int32_t minSize);

std::span<const CommandRecord> ComponentCommands();

}  // namespace omrex

// The commands of structural analysis as the menu, replay and Repeat Last Command run
// them: each makes its objects from the current network, reports, labels and logs, and
// calls the algorithms of its theme (components.h, acyclic.h) for the computing.
#pragma once

#include <cstdint>
#include <span>

#include "analysis/components.h"
#include "model/commands/command_record.h"

namespace omrex {

// Strong or Weak Components of the current network: a new current partition (components
// of at least minSize vertices numbered 1, 2, ..., strong ones by their first vertex),
// the count and the largest size in the report and in ReportedConstants[1..3], the COMP
// log line (unless log is false: a step of another command). False without a current
// network (nothing is made).
bool Components(ComponentKind kind, int32_t minSize, bool log = true);
// Strong-Periodic Components: a new current partition of the periodic classes,
// ReportedConstants[1] := their number, the COMPPER log line.
bool PeriodicStrongComponents(int32_t minSize);

// Depth Partition of the current network: a new current partition of depths,
// ReportedConstants[1] := the depth, the DEP log line. False (nothing made) when the
// network is not acyclic.
bool DepthPartition();
// Topological Ordering: a new current permutation whose i-th value is the i-th vertex of
// the order, the TOPSORT log line. False when the network is not acyclic.
bool TopologicalOrdering();
// Select First Vertices / Select Last Vertices: a new current partition of the sources
// (sinks) numbered in vertex order, the SELSOURCES / SELSINKS log line.
bool SelectSources();
bool SelectSinks();

// The records of these commands.
std::span<const CommandRecord> ComponentCommands();
std::span<const CommandRecord> AcyclicCommands();
std::span<const CommandRecord> NetworkInfoCommands();

}  // namespace omrex

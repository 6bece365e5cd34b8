// The commands of acyclic networks as the menu, replay and Repeat Last Command run them
// (acyclic.h has the algorithms).
#pragma once

#include <span>

#include "model/replay/command_record.h"

namespace omrex {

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

std::span<const CommandRecord> AcyclicCommands();

}  // namespace omrex

// The maximum flow commands as the menu, replay and Repeat Last Command run them
// (flows.h has the algorithms).
#pragma once

#include <cstdint>
#include <span>

#include "model/replay/command_record.h"
#include "model/core/records.h"

namespace omrex {

// Maximum Flow between Two Vertices: the network of the lines that carry flow (the flow as
// their value, 1 with forgotten values), new and current; with identify also a partition
// of the vertices on flow paths; ReportedConstants[1] := the flow; the MAXF log line. False
// with a warning for end vertices that are not two vertices of the network or capacities
// that do not fit.
bool MaximumFlowBetween(int32_t source, int32_t sink, bool identify, bool linesMode);
// Maximum Flow between Pairs in Cluster: a network on the cluster's vertices (in vertex
// order) whose lines carry the pairwise maximum flows; the MAFL log line. Members outside
// the network are passed over; false (nothing made) with fewer than two left, saying why.
bool MaximumFlowInCluster(const skupina* cluster, bool identify, bool linesMode);

std::span<const CommandRecord> FlowCommands();

}  // namespace omrex

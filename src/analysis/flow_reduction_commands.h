// The flow graph reduction command as the menu, replay and Repeat Last Command run it
// (flow_reduction.h has the algorithms).
#pragma once

#include <span>

#include "model/replay/command_record.h"

namespace omrex {

// The command: false (nothing made, no report) when the current network is no flow graph;
// otherwise the reduced network, new and current, and the FLOWRED log line.
bool ReduceFlowGraph();

std::span<const CommandRecord> FlowReductionCommands();

}  // namespace omrex

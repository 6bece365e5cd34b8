// Operations > Network + Partition > Petri > Random.
#pragma once

#include <span>

#include "model/replay/command_record.h"

namespace omrex {

// Executes the current network as a Petri net with the current partition as the marking of
// its first places; the final marking becomes a new current partition (PETRI). The user
// may stop it every 200 firings ("Exit execution?"); in replay it stops there. False (a
// warning) for a line between two places or two transitions.
bool PetriExecution();

// The complete execution tree of the Petri net to maxDepth levels (0: no limit) as a new
// current hierarchy (PETRIH): node names are markings, descriptions the transitions fired.
// Every 100000 nodes "Still want to continue?" (in replay: stop there). False (a warning)
// for a line between two places or two transitions.
bool PetriExecutionHierarchy(int32_t maxDepth);

std::span<const CommandRecord> PetriRandomCommands();

}  // namespace omrex

// Operations > Network + Partition > Petri > Random.
#pragma once

#include <span>

#include "model/commands/command_record.h"

namespace omrex {

// Executes the current network as a Petri net with the current partition as the marking of
// its first places; the final marking becomes a new current partition (PETRI). The user
// may stop it every 200 firings ("Exit execution?"); in replay it stops there. False (a
// warning) for a line between two places or two transitions.
bool PetriExecution();

std::span<const CommandRecord> PetriRandomCommands();

}  // namespace omrex

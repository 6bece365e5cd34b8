// The Pathfinder command as the menu, replay and Repeat Last Command run it
// (pathfinder.h has the algorithms).
#pragma once

#include <span>

#include "model/replay/command_record.h"

namespace omrex {

// Network > Create New Network > Transform > Reduction > Pathfinder (PATHFINDER): a new
// current network on the vertices of the current one with its surviving lines unchanged.
// Nothing is done on a network without lines; a refusal warns and makes nothing.
bool Pathfinder(double r);

// The records of the command.
std::span<const CommandRecord> PathfinderCommands();

}  // namespace omrex

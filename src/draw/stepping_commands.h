// The Draw window's Previous and Next and their option items as the menu, replay and Repeat
// Last Command run them (stepping.h has the steps).
#pragma once

#include <span>

#include "model/replay/command_record.h"

namespace omrex {

// The records of Previous, Next and their option items.
std::span<const CommandRecord> SteppingCommands();

}  // namespace omrex

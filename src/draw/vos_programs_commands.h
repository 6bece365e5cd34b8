// Layout > VOS Mapping and Export > 2D > VOSviewer of the Draw window as the menu, replay
// and Repeat Last Command run them (vos_programs.h has the runs of the programs).
#pragma once

#include <span>

#include "model/replay/command_record.h"

namespace omrex {

// The records of Layout > VOS Mapping and Export > 2D > VOSviewer.
std::span<const CommandRecord> VosCommands();

}  // namespace omrex

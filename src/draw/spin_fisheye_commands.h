// The Draw window's Spin items, ROT3D and the FishEye menu's items as the menu, replay and
// Repeat Last Command run them (spin_fisheye.h has the spin and the fish-eye view).
#pragma once

#include <span>

#include "model/replay/command_record.h"

namespace omrex {

// The records of the Spin items, ROT3D and the FishEye menu's items.
std::span<const CommandRecord> SpinFisheyeCommands();

}  // namespace omrex

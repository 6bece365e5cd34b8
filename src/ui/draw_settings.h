// The Draw window's keys of the settings file: its three blocks (positions 7, 9 and 12)
// and its reader (LoadDrawSettings), over the drawing state and the Draw window options.
#pragma once

#include <vector>

#include "ui/settings_lines.h"

namespace omrex {

std::vector<SettingsBlock> DrawSettingsBlocks();
// The reader "Form8": the reset of the window's options before the lines.
SettingsReader DrawSettingsReader();

}  // namespace omrex

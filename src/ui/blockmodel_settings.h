// The settings of the blockmodeling windows: their sizes and the ignore-diagonal box (read
// by the windows' own readers) and the engine values the main window keeps.
#pragma once

#include <vector>

#include "ui/settings_lines.h"

namespace omrex {

std::vector<SettingsBlock> BlockmodelSettingsBlocks();
std::vector<SettingsReader> BlockmodelSettingsReaders();

}  // namespace omrex

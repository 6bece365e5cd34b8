// The settings blocks and readers of the program shell (main window, Options window,
// Report window), registered by the settings registry when it is first used.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/settings_lines.h"

namespace omrex {

std::vector<SettingsBlock> ShellSettingsBlocks();
std::vector<SettingsReader> ShellSettingsReaders();

// "ASCII: " or "UTF8: " and slot t (1..4) of the delimiter names in the Hint of
// Delimiter1, 10 characters with their trailing blanks.
std::string DelimiterCaption(std::string_view prefix, int32_t t);

}  // namespace omrex

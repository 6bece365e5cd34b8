// The export defaults window's keys of the settings file: its place (Form10.Left, written
// before the Draw window's second block), its fields from Form10.Top to Form10.Edit1, and
// its reader, which first unchecks the boxes that the file names only when checked (and
// checks "Export options overwrite Shapes file", named only when unchecked).
#pragma once

#include <vector>

#include "ui/settings_lines.h"

namespace omrex {

std::vector<SettingsBlock> ExportSettingsBlocks();
// The reader "Form10".
SettingsReader ExportSettingsReader();

}  // namespace omrex

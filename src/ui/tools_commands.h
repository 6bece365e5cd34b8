// The command records of the Tools menu: R, SPSS, delimited files, Excel, and the items
// that log nothing (the Locate items, the delimiter settings, the user programs).
//
// The records live in the program shell, above the macro library that gathers every
// record: the shell adds the table to the catalog when the program is loaded
// (AddShellCommandTables), so the menu binds it and replay dispatches its keywords.
#pragma once

#include <span>

#include "model/replay/command_record.h"

namespace omrex {

std::span<const CommandRecord> ToolsCommands();

// Installs the replay of EXCEL lines (OpenFileInSpreadsheet) among the shell's entries.
void InstallToolsServices();

}  // namespace omrex

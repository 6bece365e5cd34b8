// The command records of the Tools menu (R, SPSS, delimited files, Excel) and the binding
// of its menu-only items (the Locate items, the delimiter settings, the user programs).
//
// The records live in the program shell, above the macro library that gathers every
// record: this file adds its table to the catalog when the program is loaded
// (AddShellCommandTable), so the menu binds it and replay dispatches its keywords.
#pragma once

#include <span>

#include "model/commands/command_record.h"

namespace omrex {

std::span<const CommandRecord> ToolsCommands();

// BindToolsHandlers (menu_table.h) binds Locate R / SPSS / Excel, Web Browser, the two
// delimiter items, Add Program, Edit Parameters, Remove Program and the 25 user-program
// slots.

// Installs the replay of EXCEL lines (OpenFileInSpreadsheet) among the shell's entries.
void InstallToolsServices();

}  // namespace omrex

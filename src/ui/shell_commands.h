// The command records of the program shell: the items of the main menu and of the Draw
// window that run no worker of the layers below (the File menu, Info, the main window's
// Draw menu, Macro, the option items and the Options menu, the Tools' own items) and the
// Draw window's own commands. They live above the macro library that gathers every record,
// so the shell joins its tables to the catalog (AddShellCommandTables) before a menu is
// bound from it.
#pragma once

#include <span>
#include <string_view>

#include "model/replay/command_record.h"

namespace omrex {

// File: the object reads, saves, edits, renames and disposals, projects, settings files,
// recent files and Exit (file_menu.h).
std::span<const CommandRecord> FileMenuCommands();
// Info: the Report window, the memory report and About.
std::span<const CommandRecord> InfoMenuCommands();
// Macro: Record, Add Message, Play, Repeat Session (the repeat items: repeat_command.h).
std::span<const CommandRecord> MacroMenuCommands();
// The Options menu: Read - Write and Blockmodel - Shrink open their panels; the colours of
// Displaying, Editing and Object Panels; Default Background Colors; the two fonts and
// Default Fonts; Refresh Objects. Also the Missing Values items of the Vector and Vectors
// menus (the panel "Read / Save Options").
std::span<const CommandRecord> OptionsMenuCommands();
// The option items whose click does more than flip their check mark, and the values kept
// in captions (the travelling-salesman options).
std::span<const CommandRecord> OptionItemCommands();

// Adds every table of the shell to the catalog; adding them again changes nothing.
void AddShellCommandTables();

}  // namespace omrex

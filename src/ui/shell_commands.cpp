#include "ui/shell_commands.h"

#include "macro/command_catalog.h"
#include "ui/draw_routines.h"
#include "ui/draw_window_menu.h"
#include "ui/options_handlers.h"
#include "ui/repeat_command.h"
#include "ui/tools_commands.h"

namespace omrex {

void AddShellCommandTables() {
  for (auto table : {ToolsCommands, DrawWindowCommands, FileMenuCommands, MacroMenuCommands,
                     RepeatMenuCommands, DrawMenuCommands, InfoMenuCommands,
                     OptionsMenuCommands, OptionItemCommands})
    AddShellCommandTable(table);
}

}  // namespace omrex

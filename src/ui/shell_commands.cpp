#include "ui/shell_commands.h"

#include "macro/command_catalog.h"
#include "ui/handlers_draw.h"
#include "ui/draw_window_menu.h"
#include "ui/options_window_handlers.h"
#include "ui/repeat_command.h"
#include "ui/tools_commands.h"

namespace omrex {
namespace {

// The catalog gathers the records of the layers below; the shell's tables join it when the
// program is loaded, so that replay finds their keywords before any menu is built.
[[maybe_unused]] const bool kAddedToCatalog = (AddShellCommandTables(), true);

}  // namespace

void AddShellCommandTables() {
  for (auto table : {ToolsCommands, DrawWindowCommands, FileMenuCommands, MacroMenuCommands,
                     RepeatMenuCommands, DrawMenuCommands, InfoMenuCommands,
                     OptionsMenuCommands, OptionItemCommands})
    AddShellCommandTable(table);
}

}  // namespace omrex

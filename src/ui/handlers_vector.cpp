// Handlers of the Vector and Vectors menus that run no command: Missing Values, which opens
// the Options window in its read/save view, where the missing-value settings are edited.
// The vector commands themselves are command records (model/commands/vector_commands.cpp).
#include "ui/menu_table.h"
#include "ui/options_handlers.h"

namespace omrex {

void BindVectorHandlers(MenuTable& menu) {
  for (const char* item : {"MissingValues1", "MissingValues2"})
    menu.Bind(item, [](MenuRun&) { return ShowOptionsPanel("GroupBox1", "Options"); });
}

}  // namespace omrex

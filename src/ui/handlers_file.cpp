// Binds the File menu's handlers (file_menu.h, project_file.h, startup.h) to their items.
#include "ui/file_menu.h"
#include "ui/menu_table.h"
#include "ui/project_file.h"
#include "ui/startup.h"

namespace omrex {

void BindFileHandlers(MenuTable& menu) {
  for (const FileMenuHandler& h : FileMenuHandlers()) {
    bool (*run)() = h.run;
    menu.Bind(h.name, [run](MenuRun&) { return run(); });
  }
  menu.Bind("Read7", [](MenuRun&) { return Read7Click(); });
  menu.Bind("Save9", [](MenuRun&) { return Save9Click(); });
  menu.Bind("Exit1", [](MenuRun&) { return Exit1Click(); });
}

}  // namespace omrex

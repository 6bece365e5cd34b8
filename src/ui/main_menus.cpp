#include "ui/main_menus.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "macro/command_catalog.h"
#include "model/replay/command_record.h"
#include "ui/draw_window_menu.h"
#include "ui/repeat_command.h"
#include "ui/shell_commands.h"

namespace omrex {

void BindMenuAtStartUp(MenuTable& menu) {
  AddShellCommandTables();
  menu.BindRecords();
  for (const std::string& problem : CommandCatalogProblems()) menu.AddProblem(problem);
  // A record that names no item, or an item served twice, is a fault of the program itself.
  if (!menu.Problems().empty()) {
    for (const std::string& problem : menu.Problems()) std::fprintf(stderr, "%s\n", problem.c_str());
    std::abort();
  }
}

MenuTable& MainMenu() {
  static MenuTable* menu = [] {
    auto* m = new MenuTable();
    // The shell's records are in the catalog before the command memory takes the records'
    // start values.
    AddShellCommandTables();
    AddCommandMemoryStarts();
    BindMenuAtStartUp(*m);
    // The Options window's buttons that repeat the last command, beside its menu items.
    InstallRepeatCommandButtons();
    return m;
  }();
  return *menu;
}

MenuTable& DrawWindowMenu() {
  static MenuTable* menu = [] {
    const std::array tables = {DrawWindowMenuRows()};
    auto* m = new MenuTable(tables, kDrawWindowItem);
    BindMenuAtStartUp(*m);
    return m;
  }();
  return *menu;
}

bool RunMenuItem(std::string_view name) { return RunItemOf(MainMenu(), name); }

bool RunDrawMenuItem(std::string_view name) { return RunDrawItemOf(DrawWindowMenu(), name); }

}  // namespace omrex

// The two menus of the program built from the command records, the main window's and the
// Draw window's, and the clicks on their items by component name. Building a menu joins
// the shell's own record tables (shell_commands.h) to the catalog first, so this file
// stands above every table it binds.
#pragma once

#include <string_view>

#include "ui/menu_table.h"

namespace omrex {

// Joins the shell's record tables (this library's own commands) to the catalog, binds the
// menu from the records and stops the program when a record names no item of its window,
// an item is served twice or the catalog contradicts itself: the start-up check of both
// windows' menus.
void BindMenuAtStartUp(MenuTable& menu);

// The main window's menu, built and bound on first use.
MenuTable& MainMenu();
// The Draw window's menu, built and bound on first use.
MenuTable& DrawWindowMenu();

// Runs the item of that component name of the main window's menu as a click (RunItemOf).
bool RunMenuItem(std::string_view name);
// A click on the item of that name of the Draw window's menu (RunDrawItemOf).
bool RunDrawMenuItem(std::string_view name);

}  // namespace omrex

// The Draw window's menu as one table, in the row notation of the main window's menu
// (menu_table.h): every item with its caption, component name, shortcut and kind. The
// states the items show (checked, default, visible, caption) are read from the drawing
// state and the Draw window's options; a click runs the item's command inside the command
// frame. The Qt Draw window builds its menu bar from this table and forwards clicks here;
// tests click items by name.
//
// Items are bound to: the option commands of draw_commands.h (DrawOptionClick), the
// colour items (the colour dialog of AppearanceDialogs, then DrawColourChosen), the command
// records whose menu items are Draw window items, and the commands of this file (zoom out,
// redraw, the Move menu, the colour forms of the Options window). An item bound to nothing
// is present and disabled.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/menu_table.h"

namespace omrex {

// The rows of the Draw window's menu, in menu order.
std::span<const MenuRow> DrawWindowMenuRows();

// The Draw window's menu, built and bound on first use.
MenuTable& DrawWindowMenu();
// True for a component name of the Draw window's menu (the main menu's record binding
// leaves these to it).
bool IsDrawWindowItem(std::string_view name);

// What an item shows.
bool DrawMenuChecked(const MenuItem& item);
bool DrawMenuVisible(const MenuItem& item);
// The default (bold) item of its submenu: the label mode in force.
bool DrawMenuDefault(const MenuItem& item);
std::string DrawMenuCaption(const MenuItem& item);
// Submenus and separators, and the items bound to a command ("Wait" only while a drawing
// with refreshes runs).
bool DrawMenuEnabled(const MenuItem& item);

// A click on the item of that name: an option item changes its option, a command runs in
// the command frame. False when there is no such item, it is disabled, or its command did
// not run.
bool RunDrawMenuItem(std::string_view name);

// ---------------------------------------------------------------- commands of this file
// Zoom out (ZoomOut1): back to the newest view box of the zoom history (or, when the view
// was moved outside it, the current box widened about its centre to that size, kept in the
// unit square); the entry is removed. False when the history is empty.
bool ZoomOut();
// Redraw (Redraw1): the whole layout square, drawn again.
void RedrawWholeLayout();
// Move > Grid (Minstep1) and Move > Circles (Circles1): the snapping steps; Cancel switches
// snapping off.
void AskMoveGrid();
void AskMoveCircles();
// Options > ScrollBar On/Off: whether the Draw window shows its scroll bars.
bool& DrawWindowScrollBars();
// Counts the Redraw commands; the window's mouse forgets its pending presses when it moved.
int DrawMouseResets();

}  // namespace omrex

// The Draw window's menu as one table, in the row notation of the main window's menu
// (menu_table.h): every item with its caption, component name, shortcut and kind. The
// states the items show (checked, default, visible, caption, shortcut) come from a table of
// the items whose state the drawing state and the Draw window's options decide; a click runs
// the item's command inside the command frame, and a result its row declares ("+C" for the
// partitions of Info) is shown in the main window's selectors as a main menu command's is.
// The Qt Draw window builds its menu bar from this table and forwards clicks here; tests
// click items by name.
//
// Every item is bound to the command record that names it qualified by the window
// ("Form8.Free1"): the records of src/draw (options, pictures, layouts and transforms) and
// those of this file (zoom out, redraw, the Move menu, Given z, the colour dialogs and the
// colour forms of the Options window). An item bound to nothing is present and disabled.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/menu_table.h"

namespace omrex {

// The rows of the Draw window's menu, in menu order.
std::span<const MenuRow> DrawWindowMenuRows();

// True for a component name of the Draw window's menu.
bool IsDrawWindowItem(std::string_view name);
// The records of the commands this file gives the Draw window; the catalog holds them.
std::span<const CommandRecord> DrawWindowCommands();

// What an item shows. Zoomed in x, the Kamada-Kawai layouts of the whole network and Spin
// are hidden and Ctrl+K lays out the selected group; without a partition drawn, the items
// that need one (Circular > using Partition, Layers, Grasp, Fix Selected Vertices, Optimize
// inside Clusters only, Resize Clusters Area) are hidden.
bool DrawMenuChecked(const MenuItem& item);
bool DrawMenuVisible(const MenuItem& item);
// The default (bold) item of its submenu: the label mode in force, the Kamada-Kawai command
// run last, Wait while a drawing with refreshes runs.
bool DrawMenuDefault(const MenuItem& item);
std::string DrawMenuCaption(const MenuItem& item);
std::string DrawMenuShortcut(const MenuItem& item);
// Submenus and separators, and the items bound to a command ("Wait" only while a drawing
// with refreshes runs).
bool DrawMenuEnabled(const MenuItem& item);

// A click on the item of that name of the Draw window's menu: an option item changes its
// option, a command runs in the command frame. False when there is no such item, it is
// disabled, or its command did not run. The window's items run through RunDrawMenuItem
// (main_menus.h).
bool RunDrawItemOf(MenuTable& menu, std::string_view name);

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

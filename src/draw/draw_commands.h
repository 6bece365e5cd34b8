// The commands of the Draw window that this folder owns: its option commands (label
// modes, sizes, colours, cluster symbols, layout parameters, display toggles and
// dialogs), the DRAW log line, the picture lines JPEG and BITMAP, and the append of the
// current network to a project file (WNAPPEND), each a command record of its item. Colour
// commands take the colour the window's colour dialog returned.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "draw/colours.h"
#include "draw/shown_objects.h"
#include "model/replay/command_record.h"

// The items of a record: the Draw window's component name, qualified by the window
// (OMREX_DRAW_ITEM(Labels2) declares kLabels2 = {"Form8.Labels2"}).
#define OMREX_DRAW_ITEM(name) constexpr std::string_view k##name[] = {"Form8." #name}

namespace omrex {

// ---------------------------------------------------------------- the items' commands
// Every command of the Draw window is a command record (DrawCommands, LayoutCommands, the
// exports' and the window's own in src/ui) whose items are qualified by the window
// ("Form8.Labels2"), so that they never bind an item of the main menu of the same name.
// The catalog finds and runs them by item (FindDrawWindowRecord, RunDrawWindowCommand).

// The component names of the Draw window's items the records serve, in record order.
std::vector<std::string_view> DrawWindowItems(std::span<const CommandRecord> records);
// The items of DrawCommands: the option toggles, radio items, label modes and the items
// that ask through the Frontend (sizes, symbols, refresh period, decimal places, sublabel,
// relations, interrupt period, factor, JPEG quality), and the picture and project items
// Run2 (JPEG), Bitmap1, Selectfile1 and Append1.
std::span<const std::string_view> DrawOptionItems();

// A colour item (BackGround1, Select1, Select4, Select2, Select3, Select5, Lines2) with
// the colour chosen in the colour dialog; the current colour of the item for the dialog.
bool DrawColourChosen(std::string_view item, TColor colour);
std::optional<TColor> DrawColourOf(std::string_view item);

// The cluster symbol report: title, then one line per symbol, "    k. symbol".
void ReportClusterSymbols(const std::string& title);

// ---------------------------------------------------------------- log lines
// "E n DRAW p v v2 p2 p3" for the current drawing.
struct DrawLog {
  static constexpr std::string_view kKeyword = "DRAW";
  ShownObjects shown;

  // Written out: its objects are a ShownObjects, which LogText and Read write and read.
  OMREX_LOG_ARGS(DrawLog);
};
// The DRAW line of what the drawing of the current network shows.
DrawLog CurrentDrawLog();
// Appends the DRAW line to the session log.
void LogDrawCommand();
// The replay of a DRAW line: the network and the objects it names drawn again, the line
// logged. Its record is the main window's Draw items' (the program shell's).
bool ReplayDraw(MacroLine& line, const MacroSlotOffsets& offsets);

// The replay of the objects a logged picture showed (its partition, vectors and second and
// third partitions), for the picture exports of the Draw window.
void ReplayDrawnObjects(const ShownObjects& shown, const MacroSlotOffsets& offsets);

// Appends the current network with its layout to a project file ("*Network" block and an
// empty line; a file that does not exist is made) and logs "N n WNAPPEND "file" 0 (n)".
// An empty name warns "Select Omrex project file first.". tellUser: the message
// "[file generated.\n]Network appended to file.".
bool AppendNetworkToProjectFile(const std::string& fileName, bool tellUser);

// The records of the Draw window's option, picture and project items.
std::span<const CommandRecord> DrawCommands();

}  // namespace omrex

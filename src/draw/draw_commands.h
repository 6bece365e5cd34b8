// The commands of the Draw window that this folder owns: its option commands (label
// modes, sizes, colours, cluster symbols, layout parameters, display toggles and
// dialogs), the replay of the DRAW line, the picture lines JPEG and BITMAP, and the append
// of the current network to a project file (WNAPPEND), each a command record of its item.
// Colour commands take the colour the window's colour dialog returned. The DRAW line itself
// and the items' names are in command_support.h.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "draw/colours.h"
#include "model/replay/command_record.h"

namespace omrex {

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

// The replay of a DRAW line: the network and the objects it names drawn again, the line
// logged. Its record is the main window's Draw items' (the program shell's).
bool ReplayDraw(MacroLine& line, const MacroSlotOffsets& offsets);

// Appends the current network with its layout to a project file ("*Network" block and an
// empty line; a file that does not exist is made) and logs "N n WNAPPEND "file" 0 (n)".
// The file is replaced whole (TextFileWriter::Mode::Append): a failure, or the end of the
// process at any moment, leaves the old text or the old text with the whole block.
// An empty name warns "Select Omrex project file first.". tellUser: the message
// "[file generated.\n]Network appended to file.".
bool AppendNetworkToProjectFile(const std::string& fileName, bool tellUser);

// The records of the Draw window's option, picture and project items.
std::span<const CommandRecord> DrawCommands();

}  // namespace omrex

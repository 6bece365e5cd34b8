// The Macro menu: recording, replaying and repeating commands.
#include <array>

#include "ui/menu_table.h"

namespace omrex {
namespace {

// Holds the Macro menu as a one-level constant table, with each command directly under the single
// Sub row, and exposes it as a read-only span. No row states Needs or Then. The keys Ctrl+M,
// Ctrl+S, F10 and F12 are not used by the File, Network, Draw or Info tables, and a new key must
// avoid theirs too.
constexpr std::array kRows = {
    Sub("", "Macro", "Macro1"),
    Cmd("Macro", "Record", "Record1"),
    Cmd("Macro", "Add Message", "Addmessage1"),
    Cmd("Macro", "Play", "Run1").Key("Ctrl+M"),
    Cmd("Macro", "Repeat Session", "Repeat1").Key("Ctrl+S"),
    Cmd("Macro", "Repeat Last Command", "RepeatLastCommandComplete1").Key("F10"),
    Cmd("Macro", "Run Command", "EditRepeatLastCommand1").Key("F12"),
    Cmd("Macro",
        "Store constant(s) reported by Last Command to Scalar(s)",
        "SaveScalarsobtainedbylastcommand1"),
};

}  // namespace

// The view refers to the constant array itself, which outlives every caller, so it can be kept
// without copying the rows.
std::span<const MenuRow> MacroMenuRows() { return kRows; }

}  // namespace omrex

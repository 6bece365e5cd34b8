// The Draw menu (the current network drawn alone or with partitions and vectors) and the
// Info menu.
#include <array>

#include "ui/menu_table.h"

namespace omrex {
namespace {

constexpr std::array kRows = {
    Sub("", "Draw", "Draw2"),
    Cmd("Draw", "Network", "Draw1").Key("Ctrl+G"),
    Cmd("Draw", "Network + First Partition", "DrawPartition1").Key("Ctrl+P"),
    Cmd("Draw", "Network + First Vector", "DrawVector1").Key("Ctrl+U"),
    Cmd("Draw", "Network + First Vector + Second Vector", "DrawVectors1"),
    Cmd("Draw", "Network + First Partition + First Vector", "DrawVectorPartition1").Key("Ctrl+Q"),
    Cmd("Draw",
        "Network + First Partition + First Vector + Second Vector", "DrawPartitionVectors1"),
    Cmd("Draw", "Network + Create Null Partition", "DrawSelectAll1").Key("Ctrl+A")
        .Needs("N vertex+ vd").Then("+C"),
    Sub("", "Info", "Info1"),
    Cmd("Info", "Show Report Window", "ShowReportWindow1"),
    Cmd("Info", "Memory", "Memory1").Key("F11"),
    Cmd("Info", "About", "About1"),
};

}  // namespace

std::span<const MenuRow> DrawInfoMenuRows() { return kRows; }

}  // namespace omrex

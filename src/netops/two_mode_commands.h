// The commands of conversions between 1-mode and 2-mode networks (two_mode.h has the
// algorithms). Every command takes the network N (the current network) as its source and
// leaves its result in N, labelled and logged by the network command frame
// (network_command.h). A check that fails shows its message and makes nothing.
#pragma once

#include <cstdint>
#include <span>

#include "model/replay/command_record.h"
#include "netops/two_mode.h"

namespace omrex {

// The messages of the checks.
inline constexpr const char* kNotTwoModeNetwork = "Selected network is not a 2-Mode network.";
inline constexpr const char* kEqualModesNeeded =
    "2-Mode Network with the same number of vertices in both subsets needed.";
inline constexpr const char* kTwoModeNeeded = "2-Mode Network needed.";

// Transpose 2-Mode (TRAN2M): a new network whose rows are N's columns and whose columns are
// N's rows (vertex data shared); every line joins the new numbers of its ends, so arcs keep
// running from rows to columns. N must be 2-mode (dimen2 in 1..dimen).
bool TransposeTwoModeNetwork(kaz& N);
// Incidence Network (INCIDENCE2MODE): a copy of N without lines and one more vertex per line
// of N (the second mode), labelled by the line's " l " label field or by the labels of its
// ends; an edge joins both ends to its vertex, an arc its tail (value -|v|) and its head
// (|v| when v > 0, else -|v|); a loop gets its vertex but no lines.
bool IncidenceNetwork(kaz& N);
// 1-Mode to 2-Mode (1MODE2MODE): 2n vertices, vertex n + i a copy of vertex i; an edge i-j
// gives the edges i-(n+j) and j-(n+i), an arc t->h the arc t->(n+h).
bool OneModeToTwoMode(kaz& N);
// 2-Mode to 1-Mode > Rows=Cols (2MODE1MODE): a 1-mode network on the h = dimen / 2 rows
// (vertex data shared), the column end w of every line becoming w - h. N must have
// dimen = 2 dimen2 > 0; lines inside one mode have no place in the result and are skipped
// (their count is reported). No report block.
bool TwoModeToOneMode(kaz& N);
// 2-Mode to 1-Mode > Cols=0 (2MODE1MODESIMPLE): the network (a copy when copy is 1, N
// itself for any other number, which the log line holds as given) becomes 1-mode; vertices
// and lines stay. N must be 2-mode. No report block.
bool TwoModeToOneModeSimple(kaz& N, int32_t copy);

// The records of these commands.
std::span<const CommandRecord> TwoModeCommands();

}  // namespace omrex

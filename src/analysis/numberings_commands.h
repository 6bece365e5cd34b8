// The numbering and colouring commands as the menu, replay and Repeat Last Command run
// them (numberings.h has the algorithms).
#pragma once

#include <cstdint>
#include <span>

#include "analysis/numberings.h"
#include "model/replay/command_record.h"

namespace omrex {

// Network > Create Permutation > Depth first / Breadth first > Strong / Weak: a new current
// permutation of search numbers (the value at v is v's rank), the NUMB log line.
bool SearchNumbering(SearchKind kind, uint8_t mode);
// Network > Create Permutation > Reverse Cuthill-McKee: a new current permutation listing
// the vertices in numbering order, the RCM log line. False (with a warning) for a start
// outside 0..n.
bool ReverseCuthillMcKee(int32_t start);
// Coloring > Create New: a new current partition colouring the current network first-fit in
// the order of the current permutation, the COLORN log line.
bool ColorNetworkByPermutation();
// Coloring > Complete Old: checks that the current partition colours the current network
// properly (values below 1 are uncoloured) and completes it in a new current partition;
// false with a message when two neighbours share a colour or nothing is left to colour.
bool CompleteColoring();
// Create Permutation > Core + Degree: LineDirection := 2, a new current permutation, the
// NUMBCD log line.
bool CoreDegreeNumbering();
// Acyclic Network > Create Permutation > Becker's Heuristic: false with "Network must be
// directed." when the network has an edge; a new current permutation, the BECKER log line.
bool BeckerNumbering();

std::span<const CommandRecord> NumberingCommands();

}  // namespace omrex

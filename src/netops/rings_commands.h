// The ring count commands as the menu, replay and Repeat Last Command run them (rings.h
// has the algorithms).
#pragma once

#include <span>

#include "model/replay/command_record.h"
#include "model/core/records.h"

namespace omrex {

struct RingCountParams {
  int kind = 0;       // 1..5 for 3-rings, 1..7 for 4-rings
  // Not 0: the counts go into a copy that becomes current; 0: into N itself. The log line
  // holds the number as given.
  int32_t copy = 1;
};
// Network > Create New Network > with Ring Counts stored as Line Values > 3-Rings (RINGS3)
// and 4-Rings (RINGS4) on N: every line value replaced by its count, the rings around the
// vertices sorted by neighbour. False, with nothing changed, for a network without lines,
// or with a message when the line kinds do not fit the kind ("There are (some) arcs in the
// network. Transform them to edges first!", or edges for the directed kinds).
bool Count3Rings(kaz& N, const RingCountParams& p);
bool Count4Rings(kaz& N, const RingCountParams& p);

// The records of these commands.
std::span<const CommandRecord> RingCommands();

}  // namespace omrex

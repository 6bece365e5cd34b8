// The triadic census and brokerage role commands as the menu, replay and Repeat Last
// Command run them (triads.h has the algorithms).
#pragma once

#include <span>

#include "model/replay/command_record.h"

namespace omrex {

// Network > Info > Triadic Census (TRIADS): the census of the current network, its report
// (with the models' grouping when models) and two vectors of 16 counts, observed and
// expected; interactive asks "Report with models?", whose answer replaces models.
bool TriadicCensus(bool interactive, bool models);
// Operations > Network + Partition > Brokerage Roles (BROKERAGE): five vectors of the
// roles of the vertices of the current network by the current partition. Without both,
// or with dimensions that differ, "Network and Partition of equal size needed." and false.
bool BrokerageRoles();

// The records of these commands.
std::span<const CommandRecord> TriadCommands();

}  // namespace omrex

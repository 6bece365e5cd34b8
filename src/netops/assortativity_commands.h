// The degree assortativity command as the menu, replay and Repeat Last Command run it
// (assortativity.h has the algorithms).
#pragma once

#include <span>

#include "model/replay/command_record.h"
#include "netops/assortativity.h"

namespace omrex {

// Network > Info > Degree Assortativity (ASSORTDEG) of the current network: the report and
// ReportedConstants[1] (MissingValue when it cannot be computed). False without a network.
bool DegreeAssortativity(const DegreeAssortativityParams& p);

// The records of the command.
std::span<const CommandRecord> AssortativityCommands();

}  // namespace omrex

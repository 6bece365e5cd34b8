// The probabilistic flow and assortativity commands as the menu, replay and Repeat Last
// Command run them (flow_assortativity.h has the algorithms).
#pragma once

#include <span>

#include "model/replay/command_record.h"
#include "model/core/records.h"

namespace omrex {

// Probabilistic Flow of CurrentNetwork: the visits as a new current vector, the line uses as
// the line values of a copy (copy, made current) or of the network itself. False, making
// nothing, when the network is not acyclic.
bool ProbabilisticFlow(bool copy);
// Info > Assortativity of CurrentNetwork by A (initial vertices) and B (terminal vertices;
// the same vector for one): the report and ReportedConstants[1] (999999999 when it cannot be
// computed). False, with the menu's warning, when a vector's dimension is not the network's.
bool Assortativity(const vec* A, const vec* B);

std::span<const CommandRecord> FlowAssortativityCommands();

}  // namespace omrex

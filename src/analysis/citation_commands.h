// The traversal (citation) weights command as the menu, replay and Repeat Last Command
// run it (citation.h has the algorithms).
#pragma once

#include <span>

#include "analysis/citation.h"
#include "model/replay/command_record.h"

namespace omrex {

// Traversal Weights of CurrentNetwork ("Citation Weights: Search Path Count (SPC)" and so
// on): with newNetwork a copy (made current) gets the arc weights as line values, else the
// network itself; three new vectors, the last current: the incoming counts, the outgoing
// counts and the vertex weights. Reports "Flow = " (also ReportedConstants[1]) and the
// divisor of the normalisation; logs CITSPC, CITSPLC or CITSPNP. False, making nothing,
// when the network is not acyclic (ReportedConstants[1] is then -999999999).
bool CitationWeights(CitationMethod method, WeightNormalization code, bool newNetwork);

std::span<const CommandRecord> CitationCommands();

}  // namespace omrex

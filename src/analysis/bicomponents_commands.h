// The bicomponents command as the menu, replay and Repeat Last Command run it
// (bicomponents.h has the algorithms).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/replay/command_record.h"

namespace omrex {

// The bicomponents of CurrentNetwork (after copying it when copyNetwork) as relation
// numbers of its lines, its relation labels cleared; with makeHierarchy a new current
// hierarchy with a node per bicomponent; with makePartitionAndVector a new current vector
// counting the bicomponents of each vertex and a partition of the vertices in exactly one
// (999999998 for those in more); ReportedConstants[1] := their number; with writeLog the
// BIC (hierarchy) or BIC1 log line. False without a current network.
bool BiconnectedComponents(bool makeHierarchy, bool writeLog, bool makePartitionAndVector,
                           int32_t minSize, bool copyNetwork);

// The three report lines written when the relation numbers start again at 1.
std::vector<std::string> RelationWrapLines(int32_t maxRelation);

std::span<const CommandRecord> BicomponentCommands();

}  // namespace omrex

// The commands on vectors by the clusters of a partition as the menu, replay and Repeat
// Last Command run them (cluster_vectors.h has the algorithms).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "analysis/cluster_vectors.h"
#include "model/replay/command_record.h"

namespace omrex {

// Each reads CurrentVector and CurrentPartition, leaves them unchanged and makes its
// results current; false, nothing made, when it refuses.
bool ShrinkVector(int32_t keep, ShrinkKind kind);  // SHRV
bool ExtractSubVector(const std::string& list);    // EXTV, the list in brackets
bool CountMinMaxByPartition();                     // INFPARVEC, INFPAR

std::span<const CommandRecord> ClusterVectorCommands();

}  // namespace omrex

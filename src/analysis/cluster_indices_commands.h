// The cluster index commands as the menu, replay and Repeat Last Command run them
// (cluster_indices.h has the algorithms).
#pragma once

#include <span>

#include "model/replay/command_record.h"
#include "model/core/records.h"

namespace omrex {

bool InternalExternalCluster(bool useMin);  // INTEXTMIN, INTEXTMAX
bool EIIndex(bool unweighted);              // INFOEIINDEXU, INFOEIINDEXW
bool SignedEIIndex(bool unweighted);        // SIGNEDINFOEIINDEXU, SIGNEDINFOEIINDEXW
bool MatchVertexLabels(kaz A, kaz B);       // MATCHVERTEXLABELS

std::span<const CommandRecord> ClusterIndexCommands();

}  // namespace omrex

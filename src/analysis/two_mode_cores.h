// Cores of two-mode networks: the (k1, k2)-core is the largest subnetwork in which every row
// (first-mode vertex, 1..dimen2) has at least k1 neighbours and every column at least k2.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/commands/command_record.h"
#include "model/core/reldecl.h"

namespace omrex {

// Peels the vertices that are alive (entry 0 unused; peeled ones become false) of a
// two-mode network with dimen2 rows: passes over the vertices in order remove a row whose
// number of lines to alive vertices is below k1 and a column below k2, at once for the
// later vertices of the same pass, until a pass removes nothing. Returns the number of
// passes, the last one included.
int32_t PeelTwoModeCore(const net1& N, std::vector<bool>& alive, int32_t k1, int32_t k2);
// The same with the sums of line values, thresholds real.
int32_t PeelValuedTwoModeCore(const net1& N, std::vector<bool>& alive, double k1, double k2);

// The commands of Network > 2-Mode Network > Core: a 0/1 partition of the (k1, k2)-core
// (CORE2M; valued CORE2MS), the review table of core sizes from (k1, k2) on (CORE2MOVER) and
// the border of nonempty cores as a table and four vectors (CORE2MBORDER). False (nothing
// made) without a two-mode current network.
bool Core2Mode(int32_t k1, int32_t k2);
bool ValuedCore2Mode(double k1, double k2);
bool Core2ModeReview(int32_t k1, int32_t k2);
bool Core2ModeBorder();

std::span<const CommandRecord> TwoModeCoreCommands();

}  // namespace omrex

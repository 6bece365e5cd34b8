// The commands of two-mode cores (two_mode_cores.h has the algorithms).
#pragma once

#include <cstdint>
#include <span>

#include "analysis/two_mode_cores.h"
#include "model/replay/command_record.h"

namespace omrex {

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

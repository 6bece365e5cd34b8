// The seriation and clumping commands as the menu, replay and Repeat Last Command run
// them (seriation.h has the algorithms).
#pragma once

#include <cstdint>
#include <span>

#include "model/replay/command_record.h"

namespace omrex {

// Network + Permutation > Numbering > Seriation > 1-Mode: a new current permutation from
// the current network and permutation, the report "Number of repetitions: ", the SERIAT1M
// log line. False with a warning when the network and permutation do not fit, the
// permutation is not one or maxRepetitions is below 1.
bool Seriation1Mode(int32_t maxRepetitions);
// Seriation > 2-Mode: as Seriation1Mode; false, with nothing made, when the network is not
// 2-mode. SERIAT2M.
bool Seriation2Mode(int32_t maxRepetitions);
// Clumping > 1-Mode: a new current permutation, the CLUMPING1M log line. False with a
// warning when the network and permutation do not fit or the permutation is not one.
bool Clumping1Mode();
// Clumping > 2-Mode: as Clumping1Mode; false, with nothing made, when the network is not
// 2-mode. CLUMPING2M.
bool Clumping2Mode();

std::span<const CommandRecord> SeriationCommands();

}  // namespace omrex

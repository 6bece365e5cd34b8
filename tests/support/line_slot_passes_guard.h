// Keeps how the passes over a network's line slots share their work (the chunk size and
// the size from which they take a second thread) as they were when it was made, and sets
// them back when it goes, so that a test may run small networks the way large ones run.
#pragma once

#include <cstdint>

#include "model/core/network.h"

namespace omrex::test {

struct LineSlotPassesGuard {
  const uint32_t chunkSlots = LineSlotPasses::chunkSlots;
  const int64_t threadedFrom = LineSlotPasses::threadedFrom;
  LineSlotPassesGuard() = default;
  LineSlotPassesGuard(const LineSlotPassesGuard&) = delete;
  LineSlotPassesGuard& operator=(const LineSlotPassesGuard&) = delete;
  ~LineSlotPassesGuard() {
    LineSlotPasses::chunkSlots = chunkSlots;
    LineSlotPasses::threadedFrom = threadedFrom;
  }
};

}  // namespace omrex::test

// The sources of the centralities and the vertices of the clustering coefficients run in
// blocks on every core (RunOrderedBlocks, model/core/ordered_blocks.h), on the threads a
// computation is given here.
#pragma once

#include <algorithm>

#include "model/core/ordered_blocks.h"
#include "model/core/parallel.h"

namespace omrex {

// The threads a computation runs on: asked when above 0, otherwise one per usable CPU.
inline int ComputeThreads(int asked) {
  if (asked > 0) return asked;
  return std::clamp(UsableCpus(), 1, 256);
}

}  // namespace omrex

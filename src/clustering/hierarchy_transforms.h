// Networks into hierarchies and back: the trees hanging on a network peeled off layer by
// layer (the core that stays is what no peeling reaches).
#pragma once

#include <cstdint>
#include <vector>

#include "model/core/records.h"

namespace omrex {

// The peeling of N's trees. In each pass the vertices 1..n still in the network are taken
// in order: one with no line left leaves as a root, one with a single line left leaves
// hanging on that line's other end (the line is used up), unless a vertex hung on it in
// this same pass (then it waits); a vertex with two or more lines stays. Passes go on
// while one removes a vertex. A loop left alone is used up, its vertex a root.
struct TreeReduction {
  std::vector<int32_t> pass;    // [1..n]: the pass in which the vertex left, 0 when it stayed
  std::vector<int32_t> parent;  // [1..n]: the vertex it hung on, 0 for none
  int32_t passes = 0;
  std::vector<uint8_t> core;    // [1..n]: 1 at the ends of the lines never used up
};
// O(n log n + m): only the vertices something hung on are looked at again.
TreeReduction ReduceTrees(const net1& N);

}  // namespace omrex

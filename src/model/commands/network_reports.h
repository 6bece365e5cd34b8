// The network routines that report progress or warn: they work on CurrentNetwork and speak
// through the Frontend, so they belong to the commands that call them.
#pragma once

#include <cstdint>

namespace omrex {

// Relinks every vertex ring of CurrentNetwork sorted by value: order 1 ascending, 2
// descending; equal values keep the later line first. Reports its progress. lineCount = 0
// counts the lines first. O(m log m).
void SortVertexRingsByValue(int64_t lineCount, uint8_t order);

// The kind of CurrentNetwork when it is simple: 1 undirected, 2 directed. 0 without a
// network or lines, and (after a warning) when it has loops or mixes edges and arcs.
int SimpleNetworkKind();

}  // namespace omrex

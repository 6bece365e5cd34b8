// The island commands as the menu, replay and Repeat Last Command run them (islands.h
// has the algorithms).
#pragma once

#include <cstdint>
#include <span>

#include "model/replay/command_record.h"

namespace omrex {

// Network > Create Partition > Islands > Line Weights: a new partition of islands and a
// vector of their heights; networkMode 0 keeps only the lines inside islands (not below the
// island's height) in the current network itself, 1 in a copy, 2 leaves the network alone;
// the ISLANDSLW log line.
bool IslandsLineWeights(int32_t minSize, int32_t maxSize, bool simple, int32_t networkMode);
// Operations > Network + Vector > Islands > Vertex Weights: a new partition of islands by the
// current vector; the ISLANDSVW log line. False with a warning when the vector does not fit
// the network.
bool IslandsVertexWeights(int32_t minSize, int32_t maxSize, bool simple);

std::span<const CommandRecord> IslandCommands();

}  // namespace omrex

// The shrinking coordinates command as the menu, replay and Repeat Last Command run it
// (shrink_coordinates.h has the algorithms).
#pragma once

#include <cstdint>
#include <span>

#include "model/replay/command_record.h"
#include "model/core/records.h"

namespace omrex {

// What ShrinkCoordinates works on: the shrunk network, the original, and the partition (of
// the original's dimension) or the hierarchy that shrank it.
struct ShrinkCoordinatesArgs {
  kaz shrunk = nullptr;
  kaz original = nullptr;
  bool byHierarchy = false;
  const clu1* partition = nullptr;   // by partition
  const hier* hierarchy = nullptr;   // by hierarchy
  int32_t unshrunkCluster = 0;       // by partition: the cluster that was not shrunk
  const MacroLine* replayed = nullptr;  // the line replayed, named when it does not match
};

// "Shrinking Coordinates": a deep copy of the original (appended, made current) in which
// vertex j takes x and y of the shrunk network's vertex rep(j), each moved by a random
// offset in [-0.01, 0.01) drawn from the program's generator (x, then y, vertex by vertex),
// and its z. Logged SHRCOORC or SHRCOORH. False, with a warning and nothing made, when an
// object is missing or the partition does not have the original's dimension (the menu's
// messages), the original has fewer vertices than the shrunk network, the hierarchy names a
// vertex outside the original, or the representatives do not fit the shrunk network.
bool ShrinkCoordinates(const ShrinkCoordinatesArgs& args);

std::span<const CommandRecord> ShrinkCoordinatesCommands();

}  // namespace omrex

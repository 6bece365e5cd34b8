// The geodesic matrices command as the menu, replay and Repeat Last Command run it
// (geodesics.h has the algorithms).
#pragma once

#include <span>

#include "model/replay/command_record.h"

namespace omrex {

// Network > Create New Network > SubNetwork with Paths > Geodesics Matrices (GEODES) of the
// current network: the lengths network (a line for every ordered pair, 999999999 where
// there is no path) and the counts network (a line where there are paths), the counts
// network current. More than kMaxGeodesicVertices vertices, or lines beyond the memory
// still available, are refused with a warning before anything is made.
bool ComputeGeodesicMatrices();

// The records of the command.
std::span<const CommandRecord> GeodesicCommands();

}  // namespace omrex

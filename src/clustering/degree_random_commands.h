// The commands of degree_random.h: a new current network whose degrees the current
// partition (or two partitions) gives; the refusals are the messages the menu shows.
#pragma once

#include <span>

#include "model/replay/command_record.h"
#include "model/core/records.h"

namespace omrex {

// Out-degrees (output) or in-degrees of the current partition, simple or with multiple
// arcs (RNDNP); the generator reseeded from the clock.
bool RandomNetworkByDegrees(bool output, bool simple);
// The configuration model of the current partition's degrees (RNDNPUN).
bool RandomUndirectedByDegrees();
// In-degrees by in, out-degrees by out (RNDNPINOUT).
bool RandomDirectedByDegrees(const clu1* in, const clu1* out);

std::span<const CommandRecord> DegreeRandomCommands();

}  // namespace omrex

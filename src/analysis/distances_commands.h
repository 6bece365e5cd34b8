// The distance commands as the menu, replay and Repeat Last Command run them
// (distances.h has the algorithms).
#pragma once

#include <cstdint>
#include <span>

#include "model/replay/command_record.h"

namespace omrex {

// k-Neighbours of the current network in direction mode: v >= 1 a new current partition of
// the distances from v (NEIG); v < 1 one partition, or vector when asVectors, per vertex of
// the current cluster (members outside 1..n passed over) and one NEIS line naming the last.
// maxDistance <= 0 is no limit. A vertex outside the network is refused with the dialog's
// message.
bool KNeighbours(int32_t v, int32_t maxDistance, bool asVectors, uint8_t mode);
// Info on Diameter of the current network: the longest shortest path along out-lines, in
// the report and in ReportedConstants[1]; DIAMETER log line. Above LargeNetworkLimit
// vertices it asks whether to cancel first (Yes: nothing is reported or logged, false).
bool Diameter();
// Distribution of Distances from every vertex (fromCluster false) or from the vertices of
// the current cluster: a new current vector of the counts by distance, the unreachable
// pairs, the average distance and the most distant pair; DISTRDISTALL / DISTRDISTCLS.
// More than LargeNetworkLimit starts ask whether to cancel first, as the diameter does.
bool DistanceDistribution(bool fromCluster);

std::span<const CommandRecord> DistanceCommands();

}  // namespace omrex

// The operations on two networks as the menu, replay and Repeat Last Command run them
// (two_networks.h has the algorithms).
#pragma once

#include <cstdint>
#include <span>

#include "model/replay/command_record.h"
#include "netops/two_networks.h"

namespace omrex {

// Union of Vertices (ADDNET): s + t vertices, the first's lines, then the second's with both
// ends increased by s; vertex data shared with both; a 1-mode result.
bool UnionOfVertices(NetworkPair nets);
// Union of Lines (FUSE): a copy of the network with more vertices (the first when equal)
// with every line of the other added; nothing is merged.
bool UnionOfLines(NetworkPair nets);
// Intersection or Difference of Multiple Relations Networks (INTERSECT, DIFFERENCE),
// relation by relation. An intersection's op outside 1..8 is refused with a warning before
// anything is changed.
bool IntersectNetworks(NetworkPair nets, bool intersect, int32_t op);
// Cross-Intersection and Cross-Difference (CROSSINTERSECT, CROSSDIFFERENCE): across
// relations.
bool CrossIntersectNetworks(NetworkPair nets, bool intersect, int32_t op);
// Extended Network (ADDEXP): the first network (before shrinking) joined with the second
// (shrunk by CurrentPartition), each vertex of the second standing for one cluster, with red
// copies of the lines that leave the clusters; a new partition of the result. Refused with
// a warning, before anything is changed, unless the second network has fewer vertices than
// the first, the partition has the first's dimension and at least as many distinct values
// as the second has vertices.
bool ExpandShrunkNetwork(NetworkPair nets);

// The records of these commands.
std::span<const CommandRecord> TwoNetworkCommands();

}  // namespace omrex

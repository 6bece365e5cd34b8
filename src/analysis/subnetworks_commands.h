// The subnetwork commands as the menu, replay and Repeat Last Command run them
// (subnetworks.h has the algorithms).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "model/replay/command_record.h"
#include "model/core/records.h"

namespace omrex {

// Extract > SubNetwork Induced by Union of Selected Clusters (EXT): N' and the partition of
// its vertices' classes become current. A partition of another size is refused.
bool ExtractSubnetworkByPartition(kaz& N, const clu1* C, const std::string& list, bool newNetwork);
// Extract > SubNetworks Induced by Each Selected Cluster Separately (EXTNETALL): a network
// and a partition per selected class number from the smallest to the largest value; more
// objects than the partition has vertices are asked about first.
bool ExtractInducedSubnetworks(kaz& N, const clu1* C, const std::string& list);
// Network + Cluster > Extract SubNetwork (EXTS); "Vertex number in Cluster too big." and
// false when a member lies outside the network.
bool ExtractSubnetworkByCluster(kaz& N, const skupina* S, bool newNetwork);
// Remove > Selected Vertices (REMVERT) of the current network; the partition of the kept
// vertices (1) becomes current.
bool RemoveVertices(const std::string& list, bool newNetwork);
// Extract > 2-Mode Network (EXT2M) of the current network and partition.
bool Extract2ModeByPartition(const std::string& rows, const std::string& cols);
// Reorder Network (REOR) by the current permutation: new vertex i is old vertex P(i).
bool ReorderNetwork(kaz& N);
// Add Arcs from Vertex to Cluster (fromVertex) or from Cluster to Vertex, on a copy of the
// current network, for every member of the current cluster inside the network.
bool AddArcsVertexCluster(int32_t v, bool fromVertex);

std::span<const CommandRecord> SubnetworkCommands();

}  // namespace omrex

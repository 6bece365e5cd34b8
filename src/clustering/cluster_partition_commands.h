// Clusters and partitions into each other: Cluster > Make Partition (MPAR), Operations >
// Partition + Cluster > Binarize Partition (BINCLS), the adjustment of a cluster to a
// partition of its members (CLSADJ, replay only) and Partition > Make Cluster > Random
// Representatives of each Cluster (CLREPR).
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "model/replay/command_record.h"

namespace omrex {

// A new current partition of n entries: 1 at the members of CurrentCluster up to n, else 0.
// n below 1 is refused with a warning.
bool PartitionFromCluster(int32_t n);
// A new current partition of CurrentPartition's size: 1 where the class is a member of
// CurrentCluster (read as class numbers), else 0.
bool BinarizePartitionByCluster();
// A new current cluster: the members of CurrentCluster whose class in CurrentPartition (a
// partition of the cluster's members, in ring order) lies in the list ("[1-3,6]"). An
// empty cluster or a partition of another size is refused with a warning.
bool AdjustClusterToPartition(const std::string& list);
// A new current cluster of one randomly chosen vertex of each class of CurrentPartition
// (classes 0, negative and missing have none), in increasing vertex order.
bool ClusterRepresentatives();

std::span<const CommandRecord> ClusterPartitionCommands();

}  // namespace omrex

// The leader partition command as the menu, replay and Repeat Last Command run it
// (leader_partition.h has the algorithms).
#pragma once

#include <span>

#include "model/replay/command_record.h"

namespace omrex {

// Operations > Network + Partition > Leader Partition: a new current partition from
// CurrentPartition by CurrentNetwork, with the number of clusters and of repetitions in the
// report; the x coordinates of the network's vertex records are set from the last pass that
// spread the values. Reseeds the generator. False, with "Network and Partition of equal
// size needed." and nothing made, unless the partition has the network's dimension and the
// network has vertices with records.
bool LeaderPartition();

std::span<const CommandRecord> LeaderPartitionCommands();

}  // namespace omrex

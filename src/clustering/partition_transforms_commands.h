// The commands of partition_transforms.h on the current network and partition: each
// labels and logs its result and shows the menu's message when the two do not fit.
#pragma once

#include <span>

#include "clustering/partition_transforms.h"
#include "model/replay/command_record.h"

namespace omrex {

// A new current network of the classes (IDENT); false, nothing made, for a class below 1.
bool IdentifyVertices();
// The lines of the current network (or of a copy, made current) chosen by the partition
// removed (REMLINCLU, REMBETWCLU, REMBTW2CLUE / REMBTW2CLUA).
bool RemoveLinesByClasses(const PartitionLineRemovalParams& params, bool newNetwork);
// Edges split into arcs and the arcs against the order of the classes removed (ETOAINC /
// ETOADEC).
bool OrientEdgesByPartition(bool lowerToHigher, bool deleteInside, bool newNetwork);
// The 2-mode network of the current partition's vertices and classes (PART2MODENET /
// PART2MODE); "all" refuses negative classes and sizes the memory cannot hold.
bool PartitionTo2ModeNetwork(bool existingOnly);

std::span<const CommandRecord> PartitionTransformCommands();

}  // namespace omrex

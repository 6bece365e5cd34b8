// Clustering with relational constraint (RELCONSTRAINT) and the cuts of its tree
// (CRCTHRES, CRCNUM, CRCHIER): the commands around relational_constraint.h.
#pragma once

#include <cstdint>
#include <span>

#include "clustering/relational_constraint.h"
#include "model/replay/command_record.h"

namespace omrex {

// Clusters CurrentNetwork (undirected: all lines are edges; else all are arcs); leaves the
// tree partition (2n - 1 parents), the heights vector, the permutation and the sizes
// vector as new current objects and logs RELCONSTRAINT.
bool RelationalConstraintClustering(bool undirected, ConstraintLinkage linkage,
                                    ConstraintStrategy strategy);
// The cuts of the tree in CurrentPartition (with the heights in CurrentVector): a partition
// by a height threshold, a partition by a cluster size, the subtree of a node as a
// hierarchy. A partition and vector that are no clustering tree are refused with a warning.
bool PartitionFromClusteringByThreshold(double threshold);
bool PartitionFromClusteringBySize(int32_t size);
bool ExtractClusteringSubtree(int32_t node);

// The RUN button of the constrained clustering panel: the Options window's method and
// strategy on the current network when its lines are all edges or all arcs.
bool RunRelationalConstraintPanel();

std::span<const CommandRecord> RelationalConstraintCommands();

}  // namespace omrex

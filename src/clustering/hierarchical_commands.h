// Hierarchical clustering of a dissimilarity network (HIERCL): the command around
// hierarchical.h, its run from the Options window and the dissimilarity commands.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "clustering/hierarchical.h"
#include "model/replay/command_record.h"

namespace omrex {

struct HierarchicalClusteringArgs {
  HierarchicalMethod method = HierarchicalMethod::Ward;
  std::string fileName;  // the dendrogram; ".eps" appended unless its 4th-last character is "."
  int32_t labelMode = 1;  // 1 vertex labels in the picture, other values numbers
  LanceWilliams coefficients;
};

// Clusters the vertices of CurrentNetwork read as dissimilarities; leaves a new current
// permutation (the dendrogram's order from the top) and a new current hierarchy (the merge
// tree with the heights), writes the dendrogram and logs HIERCL. When the picture cannot
// be written the warning says so and the objects are still made. Refused with a warning
// (nothing made): fewer than 2 or 100000 and more vertices, or dissimilarities beyond the
// memory.
bool HierarchicalClustering(const HierarchicalClusteringArgs& args);

// The run of the Options window's RUN button and of the dissimilarity commands: asks the
// dendrogram file (the filter chosen gives the label mode) and, for the General method,
// the four coefficients; the method is the Options window's Clustering Method.
bool RunHierarchicalClustering();

std::span<const CommandRecord> HierarchicalCommands();

}  // namespace omrex

// The Kinemage export of the Draw window's layout (".kin"): display lists of points (balls,
// spheres or labels) and lines (vectors for edges, arrows for arcs) in groups that a
// kinemage viewer animates through: one kinemage of the current network, one per step of
// the Previous/Next series, or one group per relation number. With a partition drawn the
// points take its class colours and a second partition cuts the kinemage into groups of
// neighbouring clusters.
#pragma once

#include <cstdint>
#include <string>

#include "model/core/reldecl.h"

namespace omrex {

struct KinemageParams {
  std::string fileName;
  int32_t listType = 1;   // 1 spheres, 2 labels, any other balls
  bool withPartition = false;
  int32_t kinemageMode = 0;  // 0 current network, 2 relations, any other the series
  bool drawEdges = true, drawArcs = true;
  const clu1* colorPartition = nullptr;  // colours the points
  const clu1* classPartition = nullptr;  // its classes form the groups
  int32_t neighbourClusters = 1;         // classes per group; the sign orders the groups
  uint8_t markMode = 1;
  double resizeFactor = 1.0;
  bool withVector = false;
};

// The most groups of neighbour clusters, and the most points and line ends they may hold in
// all, that one kinemage is written with; a larger one is refused before anything is
// written.
inline constexpr int64_t kKinemageMaxGroups = 100000;
inline constexpr int64_t kKinemageMaxItems = 20000000;

// Writes the kinemage(s) and logs "E n MAGE ...". A name without a "." among its last four
// characters gets ".kin". The series runs while the objects can step (at most 998
// kinemages) and logs the objects it started from. False when nothing was written.
bool ExportKinemage(const KinemageParams& params);

}  // namespace omrex

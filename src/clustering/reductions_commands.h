// The reduction commands of Network > Create New Network > Transform > Reduction and the
// preprint transformation of Network > Acyclic Network > Transform.
#pragma once

#include <cstdint>
#include <span>

#include "model/replay/command_record.h"

namespace omrex {

// A new current network: the current one with its two-line vertices bypassed and the
// vertices left without lines dropped (REDB).
bool ReduceSubdivisions();
// The same by the design reduction, vertices of class 1 of the current partition kept
// (MCCABE).
bool ReduceMcCabe();

struct DegreeReductionRun {
  int32_t k = 1;              // the minimum degree
  uint8_t mode = 2;           // 0 in, 1 out, 2 all
  bool recursive = false;
  bool newNetwork = true;     // else the current network is cut in place
  bool clusterOnly = false;   // only the vertices of the current cluster may go
};
// The partition of the vertices kept (1) and the network cut to them, both current (DEGRED,
// DEGREDCLS).
bool DegreeReduction(const DegreeReductionRun& run);

// The number of strong components of at least 2 vertices; when there are some, a new
// current network in which they are replaced by their members and copies, and its
// partition (PREPRINT); -1 (a warning) when the arcs of the components would not fit.
int32_t PreprintTransformation();

std::span<const CommandRecord> ReductionCommands();

}  // namespace omrex

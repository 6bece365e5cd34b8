// The shrinking commands as the menu, replay and Repeat Last Command run them (shrink.h
// has the algorithms).
#pragma once

#include <cstdint>
#include <span>

#include "model/replay/command_record.h"
#include "model/core/records.h"

namespace omrex {

// The parameters of ShrinkNetwork. mode >= 1 is the minimum number of lines between
// clusters (aggregation); a negative mode -t is the block type t in 1..10.
struct ShrinkOptions {
  int32_t mode = 1;
  int32_t kept = 0;       // the cluster that is not shrunk (q)
  double density = 0.5;   // the minimum density of type 10
  bool report = true;     // the "Shrinking" report block with its progress lines
  bool log = true;        // the SHR line
  bool makePartition = false;  // the partition of the new vertices
};

// Shrinks N by partition C (of N's dimension) into a new network that becomes N (and
// CurrentNetwork): the clusters of C become vertices, cluster kept stays unshrunk and the
// vertices of cluster 0 are shrunk together in its place. Labelled "Shrinking N<src>
// according to C<p> [...]" (" according to ID" when byPermutation) and, with log, logged
// SHR (SHRID when byPermutation). False, with a warning and nothing made, when C does not
// fit N, holds a negative value or a missing code, or a parameter is out of range.
bool ShrinkNetwork(kaz& N, const clu1* C, const ShrinkOptions& o, bool byPermutation = false);
// Shrinks N by hierarchy H: a Close node becomes one vertex named after it, a Cut node one
// empty vertex, the vertices of a Border node stay but are drawn empty. Logged SHRH. A
// hierarchy naming a vertex above N's dimension: "Number in hierarchy to big!", nothing made.
bool ShrinkByHierarchy(kaz& N, const hier* H, int32_t mode, double density);

// The records of these commands.
std::span<const CommandRecord> ShrinkCommands();

}  // namespace omrex

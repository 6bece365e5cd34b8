// Coordinates from a shrunk network: after a network was shrunk by a partition or a
// hierarchy and the shrunk network was laid out, a deep copy of the original takes the
// layout back, every vertex placed near the vertex that stands for it in the shrunk network
// (the command is in shrink_coordinates_commands.cpp).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/core/records.h"

namespace omrex {

// The vertex of the shrunk network that stands for each vertex of the original (rep[1..m]),
// numbered as the shrinking numbers its new vertices: the clusters other than 0 by first
// occurrence, then every vertex of cluster 0 on its own in vertex order. total: the vertices
// of the shrunk network this numbering gives (a missing code keeps its value, has no vertex
// and is not counted).
struct ShrinkRepresentatives {
  std::vector<int32_t> rep;
  int32_t total = 0;
};
// By partition values[1..m]; the cluster unshrunk was not shrunk and stands in the place of
// cluster 0 (its values and the values 0 are exchanged). values is not changed.
ShrinkRepresentatives RepresentativesByPartition(std::span<const int32_t> values, int32_t m,
                                                 int32_t unshrunk);
// By hierarchy (NumberVerticesByHierarchy; the vertices it leaves at 0 count as cluster 0).
// False when the hierarchy names a vertex outside 1..m.
bool RepresentativesByHierarchy(const hier& H, int32_t m, ShrinkRepresentatives& out);

}  // namespace omrex

/*
 * Gives each vertex of the original a cluster number, read from a partition or a hierarchy, and
 * lets NumberShrunkVertices turn these into vertex numbers of the shrunk network.
 */
#include "analysis/shrink_coordinates.h"

#include <algorithm>

#include "model/commands/hierarchy.h"
#include "netops/shrink.h"

namespace omrex {

ShrinkRepresentatives RepresentativesByPartition(std::span<const int32_t> values, int32_t m,
                                                 int32_t unshrunk) {
  m = std::max(m, 0);
  ShrinkClusters c;
  c.value.assign(static_cast<size_t>(m) + 1, 0);
  for (int32_t v = 1; v <= m && static_cast<size_t>(v) < values.size(); ++v) {
    const int32_t x = values[static_cast<size_t>(v)];
    // With unshrunk 3 the values 3, 0, 5 become 0, 3, 5; with unshrunk 0 they stay as they are.
    c.value[static_cast<size_t>(v)] = x == unshrunk ? 0 : x == 0 ? unshrunk : x;
  }
  ShrinkNumbering s = NumberShrunkVertices(c, m);
  return {std::move(s.newOf), s.vertices};
}

bool RepresentativesByHierarchy(const hier& H, int32_t m, ShrinkRepresentatives& out) {
  m = std::max(m, 0);
  ShrinkClusters c;
  std::vector<int32_t> marks;
  c.value.assign(static_cast<size_t>(m) + 1, 0);
  marks.assign(static_cast<size_t>(m) + 1, 0);
  // out is left untouched when this fails.
  if (!NumberVerticesByHierarchy(&H, c.value, marks, m)) return false;
  ShrinkNumbering s = NumberShrunkVertices(c, m);
  out = {std::move(s.newOf), s.vertices};
  return true;
}

}  // namespace omrex

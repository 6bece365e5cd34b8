#include "model/core/hierarchy_walks.h"

#include <vector>

namespace omrex {

int64_t CountHierNodes(kaza top) {
  int64_t count = 0;
  WalkHierarchy(
      top,
      [&](kaza, int32_t) {
        ++count;
        return true;
      },
      NoLeave);
  return count;
}

void AddSubtreeVertexCounts(kaza top) {
  // below[d]: the vertex entries found so far under the open node at depth d.
  std::vector<int64_t> below{0};
  WalkHierarchy(
      top,
      [&](kaza, int32_t depth) {
        below.resize(static_cast<size_t>(depth) + 1);
        below[depth] = 0;
        return true;
      },
      [&](kaza x, int32_t depth) {
        int64_t total = below[depth];
        ForEachMember(x->cluster, [&](int32_t) { ++total; });
        x->num = static_cast<int32_t>(x->num + total);
        below[depth - 1] += total;
      });
}

}  // namespace omrex

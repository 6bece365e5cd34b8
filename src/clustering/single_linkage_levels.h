// The merges of single linkage from the lines of a minimum spanning tree, in the order, with
// the children and heights, that the search of the closest pair gives them (see
// ClusterHierarchically): a part of the single-linkage paths of single_linkage.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "clustering/hierarchical.h"

namespace omrex {

// A line between items i < j of length d. Lines are ordered by length, then by ends, so that
// no two are equal.
struct TreeLine {
  double d = std::numeric_limits<double>::infinity();
  int32_t i = 0, j = 0;
  bool Before(double e, int32_t a, int32_t b) const {
    return e < d || (e == d && (a < i || (a == i && b < j)));
  }
};
inline bool ShorterLine(const TreeLine& a, const TreeLine& b) { return b.Before(a.d, a.i, a.j); }

// Pairs of items (i < j), as the threads of a pass find them, list by list.
using ItemPairs = std::vector<std::pair<int32_t, int32_t>>;

// The lines of length d between the items marked in `relevant` (others may come too), in
// lists; false when they cannot be had (too many to keep).
using LinesOfLength = std::function<bool(double d, const std::vector<uint8_t>& relevant,
                                         std::vector<ItemPairs>& found)>;

// merges[1..n-1] of single linkage of n items from the n - 1 lines of a minimum spanning
// tree of them, sorted by ShorterLine; false (merges partly written) when linesOfLength
// fails. With the exact minimum as the update, a cluster's smallest dissimilarity to the
// others is the shortest tree line leaving it, and it does not change while the cluster
// lasts. So the merges go by the lengths of the tree's lines, a level at a time; within a
// level the search's tie rule decides: the clusters that the level's lines join form groups,
// taken in the list order of their first cluster (merged clusters come first in the list,
// the newest first, then single vertices by number). A group's first cluster joins its
// nearest as the search holds it; then the new cluster, which comes first in the list,
// joins the first in list order of the group's clusters as near as the level to it, until
// the group is one. Groups of three clusters or more need every line of the level among
// their vertices (from linesOfLength).
bool MergeByLevels(const std::vector<TreeLine>& tree, int32_t n, const LinesOfLength& linesOfLength,
                   std::vector<HierarchicalMerge>& merges);

}  // namespace omrex

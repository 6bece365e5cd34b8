/*
 * Reduces a vector to one value per cluster and counts the vertices of clusters with their extreme
 * values. ShrinkVectorEntries first turns the cluster numbers into consecutive entry numbers;
 * ShrinkVectorValues then gathers the values through that mapping, so both need the same n.
 * CountByCluster instead indexes directly by cluster number and lets HighestCluster set the size
 * of its arrays. Nothing is shared between calls, and element 0 of the arrays is unused.
 */
#include "analysis/cluster_vectors.h"

#include <algorithm>
#include <unordered_map>

#include "model/core/constants.h"
#include "model/core/sorting.h"


namespace omrex {

namespace {

// Both MissingValue - 1 and MissingValue count as missing.
bool IsMissing(int32_t c) { return c >= MissingValue - 1; }

}  // namespace

// Classes 5, 0, 5, 2, -1 with keep 0 give entries 1, 3, 1, 2, 4: two shrunk clusters, then two
// single vertices. With keep 5 they give 3, 1, 4, 2, 5, since cluster 0 is now shrunk like the
// others.
ShrinkEntries ShrinkVectorEntries(const std::vector<int32_t>& classes, int32_t n, int32_t keep) {
  ShrinkEntries e;
  e.entry.assign(static_cast<size_t>(n) + 1, 0);
  // Cluster numbers may be as large as the missing code: a map, not an array by number.
  std::unordered_map<int32_t, int32_t> number;
  std::vector<int32_t> single;
  for (int32_t v = 1; v <= n; ++v) {
    const int32_t c = classes[static_cast<size_t>(v)];
    // The vertices of cluster keep stay single (as those of cluster 0 do when keep is 0);
    // so do those whose cluster number is negative or missing.
    const bool alone = c == keep || (c != 0 && (c < 0 || IsMissing(c)));
    if (alone) {
      single.push_back(v);
      continue;
    }
    // The proposed number is stored only when the cluster is new; otherwise the iterator gives the
    // number it already has.
    auto [it, added] = number.try_emplace(c, e.shrunk + 1);
    if (added) ++e.shrunk;
    e.entry[static_cast<size_t>(v)] = it->second;
  }
  e.entries = e.shrunk;
  // Single vertices are numbered last because shrunk is final only after the loop.
  for (int32_t v : single) e.entry[static_cast<size_t>(v)] = ++e.entries;
  return e;
}

std::vector<double> ShrinkVectorValues(const std::vector<double>& values, int32_t n,
                                       const ShrinkEntries& e, ShrinkKind kind) {
  const size_t m = static_cast<size_t>(e.entries);
  std::vector<double> r(m + 1, 0.0);
  auto at = [&](int32_t v) -> double& { return r[static_cast<size_t>(e.entry[static_cast<size_t>(v)])]; };
  switch (kind) {
    case ShrinkKind::Sum:
    case ShrinkKind::Mean: {
      std::vector<int32_t> count(m + 1, 0);
      for (int32_t v = 1; v <= n; ++v) {
        at(v) += values[static_cast<size_t>(v)];
        ++count[static_cast<size_t>(e.entry[static_cast<size_t>(v)])];
      }
      if (kind == ShrinkKind::Mean)
        for (size_t c = 1; c <= m; ++c)
          if (count[c] > 0) r[c] /= count[c];
      break;
    }
    case ShrinkKind::Min:
      std::fill(r.begin() + 1, r.end(), RealInfinity);
      for (int32_t v = 1; v <= n; ++v) at(v) = std::min(at(v), values[static_cast<size_t>(v)]);
      break;
    case ShrinkKind::Max:
      std::fill(r.begin() + 1, r.end(), -RealInfinity);
      for (int32_t v = 1; v <= n; ++v) at(v) = std::max(at(v), values[static_cast<size_t>(v)]);
      break;
    case ShrinkKind::Median: {
      // This settles the single vertices; the shrunk entries are overwritten below.
      for (int32_t v = 1; v <= n; ++v) at(v) = values[static_cast<size_t>(v)];
      // The values of each shrunk entry gathered together (a counting sort by entry).
      const size_t k = static_cast<size_t>(e.shrunk);
      // Counts are stored one place up, so that after summing, group c occupies start[c] up to
      // start[c + 1]. Groups of 2 and 3 values give start[1] = 0, start[2] = 2, start[3] = 5.
      std::vector<int32_t> start(k + 2, 0);
      for (int32_t v = 1; v <= n; ++v) {
        const int32_t c = e.entry[static_cast<size_t>(v)];
        if (c <= e.shrunk && values[static_cast<size_t>(v)] < MissingValue - 1)
          ++start[static_cast<size_t>(c) + 1];
      }
      for (size_t c = 1; c <= k + 1; ++c) start[c] += start[c - 1];
      std::vector<double> gathered(static_cast<size_t>(start[k + 1]));
      // A copy moves forward while filling, as start is still needed for the group bounds.
      std::vector<int32_t> fill(start.begin(), start.end());
      for (int32_t v = 1; v <= n; ++v) {
        const int32_t c = e.entry[static_cast<size_t>(v)];
        const double x = values[static_cast<size_t>(v)];
        // The condition must equal that of the counting loop, or groups would run into each other.
        if (c <= e.shrunk && x < MissingValue - 1) gathered[static_cast<size_t>(fill[static_cast<size_t>(c)]++)] = x;
      }
      for (size_t c = 1; c <= k; ++c) {
        const std::span<const double> group(gathered.data() + start[c],
                                            static_cast<size_t>(start[c + 1] - start[c]));
        const int32_t q = static_cast<int32_t>(group.size());
        if (q == 0) {
          r[c] = MissingValue - 1;
        } else if (q % 2 == 1) {
          // Five values take the third smallest; four take the mean of the second and third.
          r[c] = SelectKthValue(group, q / 2 + 1, MissingValue);
        } else {
          r[c] = (SelectKthValue(group, q / 2, MissingValue) +
                  SelectKthValue(group, q / 2 + 1, MissingValue)) / 2;
        }
      }
      break;
    }
  }
  return r;
}

int32_t HighestCluster(const std::vector<int32_t>& classes, int32_t n) {
  // Starting at 0 makes negative numbers drop out.
  int32_t a = 0;
  for (int32_t v = 1; v <= n; ++v) {
    const int32_t c = classes[static_cast<size_t>(v)];
    if (!IsMissing(c)) a = std::max(a, c);
  }
  return a;
}

ClusterCounts CountByCluster(const std::vector<int32_t>& classes, int32_t n,
                             const std::vector<double>* values) {
  ClusterCounts r;
  r.highest = HighestCluster(classes, n);
  const size_t a = static_cast<size_t>(r.highest);
  r.count.assign(a + 1, 0);
  if (values) {
    r.max.assign(a + 1, -static_cast<double>(MissingValue));
    r.min.assign(a + 1, static_cast<double>(MissingValue));
  }
  for (int32_t v = 1; v <= n; ++v) {
    const int32_t c = classes[static_cast<size_t>(v)];
    if (c < 1 || IsMissing(c)) continue;
    ++r.count[static_cast<size_t>(c)];
    if (values) {
      const double x = (*values)[static_cast<size_t>(v)];
      if (x > r.max[static_cast<size_t>(c)]) r.max[static_cast<size_t>(c)] = x;
      if (x < r.min[static_cast<size_t>(c)]) r.min[static_cast<size_t>(c)] = x;
    }
  }
  return r;
}

}  // namespace omrex

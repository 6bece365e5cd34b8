#include "analysis/leader_partition.h"

#include <algorithm>

#include "model/core/adjacency_index.h"
#include "model/core/sorting.h"

namespace omrex {
namespace {

// sum / count rounded to the nearest integer, halves to the even one (count > 0).
int64_t RoundedMean(int64_t sum, int64_t count) {
  int64_t q = sum / count, r = sum % count;
  if (r < 0) {
    r += count;
    --q;
  }
  if (2 * r > count || (2 * r == count && (q & 1) != 0)) ++q;
  return q;
}

}  // namespace

LeaderOutcome LeaderValues(const net1& N, std::span<const int32_t> start, RandomGenerator& random,
                           int32_t maxPasses) {
  const int32_t n = std::max(N.dimen, 0);
  LeaderOutcome out;
  out.values.assign(static_cast<size_t>(n) + 1, 0);
  for (int32_t v = 1; v <= n && static_cast<size_t>(v) < start.size(); ++v)
    out.values[static_cast<size_t>(v)] = start[static_cast<size_t>(v)];
  if (n < 1) return out;
  const auto index = Adjacency(N);
  std::vector<int32_t>& c = out.values;
  std::vector<int32_t> order;
  bool changed = true;
  while (changed && out.passes < maxPasses) {
    RandomPermutation(order, n, random);
    changed = false;
    for (int32_t k = 1; k <= n; ++k) {
      const int32_t v = order[static_cast<size_t>(k)];
      const auto at = index->at(v);
      if (at.empty()) continue;
      int64_t sum = 0;
      for (const AdjacencyEntry& e : at) sum += c[static_cast<size_t>(e.other())];
      // The mean of 32-bit values fits in 32 bits.
      const auto e = static_cast<int32_t>(RoundedMean(sum, static_cast<int64_t>(at.size())));
      if (e != c[static_cast<size_t>(v)]) {
        c[static_cast<size_t>(v)] = e;
        changed = true;
      }
    }
    // The range of the values, from the values themselves, so that any sign fits.
    int64_t lo = c[1], hi = c[1];
    for (int32_t v = 2; v <= n; ++v) {
      lo = std::min<int64_t>(lo, c[static_cast<size_t>(v)]);
      hi = std::max<int64_t>(hi, c[static_cast<size_t>(v)]);
    }
    if (lo != hi) {
      out.x.assign(static_cast<size_t>(n) + 1, 0.0);
      const double span = static_cast<double>(hi - lo);
      for (int32_t v = 1; v <= n; ++v)
        out.x[static_cast<size_t>(v)] =
            static_cast<double>(c[static_cast<size_t>(v)] - lo) / span * 0.9 + 0.05;
    }
    // Shifted by 1 - lo the values lie in 1..hi - lo + 1; a range wider than the 32-bit
    // values allow is cut at their top.
    for (int32_t v = 1; v <= n; ++v) {
      const int64_t shifted = c[static_cast<size_t>(v)] + 1 - lo;
      c[static_cast<size_t>(v)] = static_cast<int32_t>(std::min<int64_t>(shifted, INT32_MAX));
    }
    out.clusters = hi - lo + 1;
    ++out.passes;
  }
  return out;
}

}  // namespace omrex

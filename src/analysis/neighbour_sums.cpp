#include "analysis/neighbour_sums.h"

#include <cmath>

#include "model/core/adjacency_index.h"
#include "model/core/network.h"

namespace omrex {

std::vector<double> NeighbourValues(const net1& N, std::span<const double> S,
                                    const NeighbourParams& params) {
  const int32_t n = N.dimen;
  constexpr double kFar = 999999999.0;
  const bool sum = params.fold == NeighbourFold::Sum;
  const bool max = params.fold == NeighbourFold::Max;
  std::vector<double> r(static_cast<size_t>(n) + 1, 0.0);
  if (n <= 0) return r;
  std::shared_ptr<const AdjacencyIndex> index = Adjacency(N);
  const AdjacencyIndex& A = *index;
  const uint8_t mode = params.mode;
  for (int32_t v = 1; v <= n; ++v) {
    double acc;
    if (sum)
      acc = 0.0;
    else if (params.includeVertex)
      acc = S[static_cast<size_t>(v)];
    else
      acc = max ? -kFar : kFar;
    for (const AdjacencyEntry& e : A.at(v)) {
      if (!e.fits(mode)) continue;
      const double x = params.neighbours ? S[static_cast<size_t>(e.other())] : A.line(e.id()).val;
      if (sum)
        acc += x;
      else if (max ? x > acc : x < acc)
        acc = x;
    }
    if (sum && params.includeVertex) acc += S[static_cast<size_t>(v)];
    if (!sum && !params.neighbours && std::fabs(acc) == kFar) acc = 0.0;
    r[static_cast<size_t>(v)] = acc;
  }
  return r;
}

}  // namespace omrex

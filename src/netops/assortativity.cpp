// Degree assortativity.
#include "netops/assortativity.h"

#include <cmath>
#include <vector>

#include "model/core/adjacency_index.h"
#include "model/core/network.h"

namespace omrex {

DegreeAssortativityResult ComputeDegreeAssortativity(const net1& N,
                                                     const DegreeAssortativityParams& p) {
  DegreeAssortativityResult result;
  const int32_t n = N.dimen;
  if (n <= 0) return result;
  const auto index = Adjacency(N);
  const auto un = static_cast<size_t>(n);
  std::vector<int64_t> out(un + 1, 0), in(un + 1, 0);
  for (int32_t v = 1; v <= n; ++v) {
    int64_t o = 0, i = 0;
    for (const AdjacencyEntry& e : index->at(v)) {
      if (e.edge()) {
        const int64_t c = e.other() == v ? 2 : 1;
        o += c;
        i += c;
      } else {
        o += e.out();
        i += e.in();
      }
    }
    out[static_cast<size_t>(v)] = o;
    in[static_cast<size_t>(v)] = i;
  }
  // x from the tail, y from the head, each shifted so that the line itself is not counted.
  const std::vector<int64_t>& first = p.tailOut ? out : in;
  const std::vector<int64_t>& second = p.headOut ? out : in;
  const int64_t shiftX = p.tailOut ? 1 : 0, shiftY = p.headOut ? 0 : 1;
  int64_t m = 0, sx = 0, sy = 0;
  __int128 sxx = 0, syy = 0, sxy = 0;
  for (int32_t v = 1; v <= n; ++v) {
    const int64_t x = first[static_cast<size_t>(v)] - shiftX;
    for (const AdjacencyEntry& e : index->at(v)) {
      int64_t times = 0;
      if (e.edge())
        times = e.other() == v ? 2 : 1;
      else if (e.out())
        times = 1;
      if (!times) continue;
      const int64_t y = second[static_cast<size_t>(e.other())] - shiftY;
      m += times;
      sx += times * x;
      sy += times * y;
      sxx += static_cast<__int128>(times * x) * x;
      syy += static_cast<__int128>(times * y) * y;
      sxy += static_cast<__int128>(times * x) * y;
    }
  }
  result.pairs = m;
  if (m == 0) return result;
  const __int128 varX = m * sxx - static_cast<__int128>(sx) * sx;
  const __int128 varY = m * syy - static_cast<__int128>(sy) * sy;
  if (varX == 0 || varY == 0) return result;
  const __int128 cov = m * sxy - static_cast<__int128>(sx) * sy;
  result.computable = true;
  result.r = static_cast<double>(static_cast<long double>(cov) /
                                 (std::sqrt(static_cast<long double>(varX)) *
                                  std::sqrt(static_cast<long double>(varY))));
  return result;
}

}  // namespace omrex

// Degree assortativity.
#include "netops/assortativity.h"

#include <cmath>
#include <vector>

#include "model/core/adjacency_index.h"
#include "model/core/network.h"
#include "model/core/parallel.h"

namespace omrex {

DegreeAssortativityResult ComputeDegreeAssortativity(const net1& N,
                                                     const DegreeAssortativityParams& p) {
  DegreeAssortativityResult result;
  const int32_t n = N.dimen;
  if (n <= 0) return result;
  const auto index = Adjacency(N);
  const auto un = static_cast<size_t>(n);
  // The index counts a loop edge once at its vertex; Degrees count it twice.
  std::vector<int64_t> out(un + 1, 0), in(un + 1, 0);
  for (int32_t v = 1; v <= n; ++v) {
    out[static_cast<size_t>(v)] = index->degree(v, ModeOut);
    in[static_cast<size_t>(v)] = index->degree(v, ModeIn);
  }
  if (index->loopEdges() > 0)
    for (int32_t v = 1; v <= n; ++v)
      for (const AdjacencyEntry& e : index->at(v))
        if (e.edge() && e.other() == v) ++out[static_cast<size_t>(v)], ++in[static_cast<size_t>(v)];

  // Every line gives a pair at its tail (an edge at both ends, a loop edge twice), so v is
  // the tail of out[v] pairs and the head of in[v]: the sums of x, x^2, y and y^2 come from
  // the degrees; the sum of x * y needs, for each tail, the sum of y over its pairs.
  const std::vector<int64_t>& first = p.tailOut ? out : in;
  const std::vector<int64_t>& second = p.headOut ? out : in;
  const int64_t shiftX = p.tailOut ? 1 : 0, shiftY = p.headOut ? 0 : 1;
  std::vector<int32_t> y(un + 1, 0);
  int64_t m = 0, sx = 0, sy = 0;
  __int128 sxx = 0, syy = 0, sxy = 0;
  for (size_t v = 1; v <= un; ++v) {
    const int64_t x = first[v] - shiftX, yv = second[v] - shiftY;
    y[v] = static_cast<int32_t>(yv);
    m += out[v];
    sx += out[v] * x;
    sxx += static_cast<__int128>(out[v] * x) * x;
    sy += in[v] * yv;
    syy += static_cast<__int128>(in[v] * yv) * yv;
  }
  const bool loopEdges = index->loopEdges() > 0;
  // Threads take vertex ranges of about equal work; the sums are integers, so the result
  // does not depend on their number.
  const int threads = index->begin(n + 1) >= (int64_t{1} << 18) ? WorkerThreads(8) : 1;
  std::vector<__int128> partial(static_cast<size_t>(threads), 0);
  OnThreads(threads, [&](int t) {
    __int128 part = 0;
    for (int32_t v = VertexShareFrom(*index, threads, t), last = VertexShareFrom(*index, threads, t + 1); v < last; ++v) {
      int64_t sum = 0;
      for (const AdjacencyEntry& e : index->at(v)) {
        // Without a branch: the lines into v are as many as those out of it, in no order.
        const int64_t ye = static_cast<int64_t>(y[static_cast<size_t>(e.other())]) & -static_cast<int64_t>(e.out());
        sum += ye;
        if (loopEdges && e.edge() && e.other() == v) sum += ye;
      }
      part += static_cast<__int128>(first[static_cast<size_t>(v)] - shiftX) * sum;
    }
    partial[static_cast<size_t>(t)] = part;
  });
  for (const __int128 part : partial) sxy += part;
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

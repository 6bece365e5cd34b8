// Reads one network file headlessly, then times Operations > Network + Vector > Neighbours >
// Sum > Output (VECSUM in direction 1) of the vector x[v] = v mod 10 on it: the sum over the
// lines out of every vertex of x at their other end, which for a network of arcs is the
// sparse product A x. The first run includes building the adjacency index, which the
// network keeps for later commands; the second finds it built. Prints "key: value" lines.
// Used by bench/vectors_bench.sh.
//
// usage: vectors_net FILE
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "analysis/neighbour_sums.h"
#include "model/core/adjacency_index.h"
#include "model/core/network.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/files/network_reader.h"
#include "bench_support.h"
#include "model/session/frontend.h"

int main(int argc, char** argv) {
  using namespace omrex;
  using bench::Since;
  if (argc != 2) {
    std::fprintf(stderr, "usage: vectors_net FILE\n");
    return 2;
  }
  HeadlessFrontend ui;
  if (!bench::ReadBenchNetwork("vectors_net", argv[1], ui)) return 1;
  const net1& N = *CurrentNetwork;
  std::vector<double> x(static_cast<size_t>(N.dimen) + 1, 0.0);
  for (int32_t v = 1; v <= N.dimen; ++v) x[static_cast<size_t>(v)] = v % 10;
  const NeighbourParams params{.fold = NeighbourFold::Sum, .mode = ModeOut};
  auto t0 = std::chrono::steady_clock::now();
  std::vector<double> r = NeighbourValues(N, x, params);
  const double first = Since(t0);
  t0 = std::chrono::steady_clock::now();
  r = NeighbourValues(N, x, params);
  const double second = Since(t0);
  double sum = 0;
  for (double y : r) sum += y;
  std::printf("vertices: %d\nlines: %lld\nresult sum: %.1f\n", N.dimen,
              static_cast<long long>(CountLines(CurrentNetwork)), sum);
  std::printf("sum seconds with index build: %.3f\nsum seconds: %.3f\n", first, second);
  std::fflush(stdout);
  std::_Exit(0);
}

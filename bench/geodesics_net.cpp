// Times Geodesics Matrices (GEODES) headlessly on the network file given: the lengths and
// counts networks of every ordered pair. Prints "key: value" lines on standard output: the
// seconds, the lines of both results, and the reachable ordered pairs of distinct vertices
// with the sum of their lengths (igraph's distances give the same). Used by
// bench/geodesics_bench.sh.
//
//   geodesics_net FILE
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "bench_support.h"
#include "netops/geodesics_commands.h"

int main(int argc, char** argv) {
  using namespace omrex;
  if (argc != 2) {
    std::fprintf(stderr, "usage: geodesics_net FILE\n");
    return 2;
  }
  HeadlessFrontend ui;
  ui.echoToStderr = false;
  if (!bench::ReadBenchNetwork("geodesics_net", argv[1], ui)) return 1;
  const kaz source = CurrentNetwork;
  const auto t0 = std::chrono::steady_clock::now();
  const bool ok = ComputeGeodesicMatrices();
  const double seconds = bench::Since(t0);
  if (!ok || CurrentNetwork == source) {
    std::fprintf(stderr, "geodesics_net: the command failed\n");
    return 1;
  }
  const kaz counts = CurrentNetwork;
  // The lengths network is the one made just before the counts network.
  kaz L = nullptr;
  for (kaz N = NetworkList; N; N = N->nasl)
    if (N->oznaka_tabele == counts->oznaka_tabele - 1) L = N;
  int64_t pairs = 0, total = 0;
  ForEachLine(L, [&](const lines* l) {
    if (l->i != l->j && l->val != MissingValue) {
      ++pairs;
      total += static_cast<int64_t>(l->val);
    }
  });
  std::printf("vertices: %d\n", source->dimen);
  std::printf("lengths lines: %lld\n", static_cast<long long>(CountLines(L)));
  std::printf("counts lines: %lld\n", static_cast<long long>(CountLines(counts)));
  std::printf("reachable pairs: %lld\n", static_cast<long long>(pairs));
  std::printf("sum of lengths: %lld\n", static_cast<long long>(total));
  std::printf("geodesics seconds: %.3f\n", seconds);
  std::fflush(stdout);
  // The networks are not freed: the process ends here.
  _exit(0);
}

// Reads one network file headlessly, then times the triadic census and the Output-Input
// degree assortativity of it (standard output, "key: value" lines): each from a network
// whose adjacency index is not built yet, as a command right after the read finds it, then
// with the index built (the census once more, the assortativity the fastest of five). The
// read is not timed. Used by bench/census_bench.sh.
//
// usage: census_bench_net FILE
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "model/core/adjacency_index.h"
#include "model/core/network.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/files/network_reader.h"
#include "bench_support.h"
#include "model/session/frontend.h"
#include "netops/assortativity.h"
#include "netops/triads.h"

int main(int argc, char** argv) {
  using namespace omrex;
  using bench::Since;
  if (argc != 2) {
    std::fprintf(stderr, "usage: census_bench_net FILE\n");
    return 2;
  }
  HeadlessFrontend ui;
  if (!bench::ReadBenchNetwork("census_bench_net", argv[1], ui)) return 1;
  net1& N = *CurrentNetwork;
  std::printf("vertices: %d\nlines: %lld\n", N.dimen, static_cast<long long>(CountLines(&N)));

  NetworkChanged(&N);  // no index: the census builds it
  auto t0 = std::chrono::steady_clock::now();
  const TriadCensusResult census = ComputeTriadicCensus(N);
  const double censusSeconds = Since(t0);
  t0 = std::chrono::steady_clock::now();
  const TriadCensusResult again = ComputeTriadicCensus(N);
  const double warmSeconds = Since(t0);
  if (again.counts != census.counts) {
    std::fprintf(stderr, "census_bench_net: two censuses differ\n");
    return 1;
  }
  static const char* const kNames[] = {"003", "012", "102", "021D", "021U", "021C", "111D", "111U",
                                       "030T", "030C", "201", "120D", "120U", "120C", "210", "300"};
  for (int t = 1; t <= kTriadTypes; ++t)
    std::printf("triads %s: %llu\n", kNames[t - 1], static_cast<unsigned long long>(census.counts[t]));

  NetworkChanged(&N);
  t0 = std::chrono::steady_clock::now();
  const DegreeAssortativityResult r = ComputeDegreeAssortativity(N, {.tailOut = true, .headOut = false});
  const double assortSeconds = Since(t0);
  // The fastest of five more, with the index built.
  double assortWarm = 1e9;
  for (int k = 0; k < 5; ++k) {
    t0 = std::chrono::steady_clock::now();
    const DegreeAssortativityResult again = ComputeDegreeAssortativity(N, {.tailOut = true, .headOut = false});
    assortWarm = std::min(assortWarm, Since(t0));
    if (again.r != r.r) {
      std::fprintf(stderr, "census_bench_net: two coefficients differ\n");
      return 1;
    }
  }
  std::printf("assortativity: %.12f\n", r.computable ? r.r : 0.0);
  std::printf("census seconds: %.4f\ncensus seconds, index built: %.4f\n", censusSeconds, warmSeconds);
  std::printf("assortativity seconds: %.5f\nassortativity seconds, index built: %.5f\n",
              assortSeconds, assortWarm);
  std::fflush(stdout);
  _exit(0);
}

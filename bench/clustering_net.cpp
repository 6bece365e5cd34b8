// Reads one network file headlessly, then times one kind of community detection on it and
// prints its seconds, modularity (or VOS quality) and clusters ("key: value" lines). The
// read is not timed. Used by bench/clustering_bench.sh.
//
// usage: clustering_net FILE louvain|louvain10|vos
#include <cstdio>
#include <cstring>

#include "bench_support.h"
#include "clustering/communities.h"

int main(int argc, char** argv) {
  using namespace omrex;
  if (argc != 3) {
    std::fprintf(stderr, "usage: clustering_net FILE louvain|louvain10|vos\n");
    return 2;
  }
  HeadlessFrontend ui;
  if (!bench::ReadBenchNetwork("clustering_net", argv[1], ui)) return 1;
  const net1& N = *CurrentNetwork;
  const bool vos = std::strcmp(argv[2], "vos") == 0;
  RandomGenerator random(20261213);
  CommunityParams params{.method = vos ? CommunityMethod::VOS : CommunityMethod::Modularity,
                         .restarts = std::strcmp(argv[2], "louvain10") == 0 ? 10 : 1,
                         .random = &random};
  const auto t0 = std::chrono::steady_clock::now();
  const CommunityResult r = DetectCommunities(N, params);
  const double seconds = bench::Since(t0);
  // The modularity of the partition found, whatever the method.
  const double q = static_cast<double>(ComputeModularity(N, r.partition, 1.0).quality);
  std::printf("seconds: %.3f\nquality: %.6f\nmodularity: %.6f\nclusters: %d\n", seconds,
              static_cast<double>(r.quality), q, r.clusters);
  std::printf("levels: %d\nrepetitions: %d\n", r.levelsReached, r.repetitionsReached);
  return 0;
}

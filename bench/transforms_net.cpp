// Reads one network file headlessly (untimed), then times the reduction of its trees into a
// hierarchy with the core as a new network (RED), the expansion back (INVRED) and the network
// drawing the tree hierarchy (HIERNET); prints "key: value" lines. Used by
// bench/clustering_bench.sh.
//
// usage: transforms_net FILE
#include <cstdio>

#include "bench_support.h"
#include "clustering/hierarchy_transforms_commands.h"

int main(int argc, char** argv) {
  using namespace omrex;
  if (argc != 2) {
    std::fprintf(stderr, "usage: transforms_net FILE\n");
    return 2;
  }
  HeadlessFrontend ui;
  if (!bench::ReadBenchNetwork("transforms_net", argv[1], ui)) return 1;
  const int64_t lines = CountLines(CurrentNetwork);
  auto t0 = std::chrono::steady_clock::now();
  ReduceHierarchy();
  std::printf("reduce_seconds: %.3f\ncore_vertices: %d\n", bench::Since(t0), CurrentNetwork->dimen);
  t0 = std::chrono::steady_clock::now();
  ExpandReduction();
  std::printf("expand_seconds: %.3f\nexpanded_lines: %lld\n", bench::Since(t0),
              static_cast<long long>(CountLines(CurrentNetwork)));
  t0 = std::chrono::steady_clock::now();
  HierarchyToNetwork(true, nullptr);
  std::printf("hiernet_seconds: %.3f\nlines: %lld\n", bench::Since(t0), static_cast<long long>(lines));
  return 0;
}

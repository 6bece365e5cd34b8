// Reads one network file headlessly and times one of the partition-based commands on it
// ("key: value" lines; the read is not timed). Used by the partition-based section of
// bench/clustering_bench.sh.
//
//   triangles, squares  the induced fragment search of a triangle or a 4-cycle of edges,
//                       each vertex set once: prints the count and the seconds
//   squares-all         the same for the 4-cycle with every mapping kept (8 a vertex set)
//   reductions          degree reduction (recursive, All, k = 3), the lines between the
//                       classes of a random partition of 1000 classes removed from a copy,
//                       and the vertices of those classes identified
//
// usage: clustering3_net FILE triangles|squares|squares-all|reductions
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "bench_support.h"
#include "clustering/fragments.h"
#include "clustering/partition_transforms.h"
#include "clustering/reductions.h"
#include "model/core/network.h"
#include "model/core/program_state.h"

namespace {

omrex::kaz Fragment(bool square) {
  using namespace omrex;
  kaz saved = CurrentNetwork;
  const int32_t k = square ? 4 : 3;
  CreateNetwork(CurrentNetwork, k, 0);
  kaz F = CurrentNetwork;
  for (int32_t v = 1; v <= k; ++v) AddLine(F, {.from = v, .to = v % k + 1, .edge = true});
  CurrentNetwork = saved;
  return F;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace omrex;
  if (argc != 3) {
    std::fprintf(stderr, "usage: clustering3_net FILE triangles|squares|squares-all|reductions\n");
    return 2;
  }
  HeadlessFrontend ui;
  if (!bench::ReadBenchNetwork("clustering3_net", argv[1], ui)) return 1;
  net1& N = *CurrentNetwork;
  if (std::strcmp(argv[2], "reductions") != 0) {
    const bool all = std::strcmp(argv[2], "squares-all") == 0;
    const net1* F = Fragment(all || std::strcmp(argv[2], "squares") == 0);
    const auto t0 = std::chrono::steady_clock::now();
    const FragmentSearchResult r =
        SearchFragmentOccurrences({.fragment = F, .searched = &N, .options = {.sameVerticesOnce = !all}});
    std::printf("seconds: %.3f\ncount: %lld\n", bench::Since(t0), static_cast<long long>(r.count));
    return 0;
  }
  auto t0 = std::chrono::steady_clock::now();
  const std::vector<int32_t> kept = DegreeReductionClasses(N, 3, ModeAll, true, nullptr);
  std::printf("degree_seconds: %.3f\n", bench::Since(t0));
  int64_t left = 0;
  for (size_t v = 1; v < kept.size(); ++v) left += kept[v];
  std::printf("degree_kept: %lld\n", static_cast<long long>(left));
  std::mt19937 rng(7);
  std::vector<int32_t> classes(static_cast<size_t>(N.dimen) + 1, 1);
  for (int32_t v = 1; v <= N.dimen; ++v) classes[static_cast<size_t>(v)] = static_cast<int32_t>(rng() % 1000) + 1;
  kaz copy = &N;
  ExtendNetwork(copy, 0, true);
  t0 = std::chrono::steady_clock::now();
  RemoveLinesByPartition(*copy, classes, {.kind = PartitionLineRemoval::Between});
  std::printf("remove_between_seconds: %.3f\nlines_left: %lld\n", bench::Since(t0),
              static_cast<long long>(CountLines(copy)));
  t0 = std::chrono::steady_clock::now();
  kaz R = IdentifyByPartition(N, classes, ProgramNetworks());
  std::printf("identify_seconds: %.3f\nidentified_lines: %lld\n", bench::Since(t0),
              static_cast<long long>(CountLines(R)));
  std::printf("seconds: %.3f\n", 0.0);
  return 0;
}

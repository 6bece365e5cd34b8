// Reads a dissimilarity network and clusters its vertices hierarchically, timing the read and
// the clustering together (as the peer's read is timed too); prints the seconds, the
// seconds of the clustering alone (the matrix made and filled from the lines, and the
// merges) and of its parts, and the last merge height ("key: value" lines). Used by
// bench/clustering_bench.sh. ward is Ward on the dissimilarities (R's ward.D), ward2 Ward on
// their squares (R's ward.D2 and scipy's ward, whose heights are the square roots of ours).
//
// usage: hierarchical_net FILE single|complete|average|ward|ward2
#include <cstdio>
#include <cstring>

#include "bench_support.h"
#include "clustering/hierarchical.h"

int main(int argc, char** argv) {
  using namespace omrex;
  if (argc != 3) {
    std::fprintf(stderr, "usage: hierarchical_net FILE single|complete|average|ward|ward2\n");
    return 2;
  }
  HierarchicalMethod method = HierarchicalMethod::Ward;
  if (std::strcmp(argv[2], "single") == 0) method = HierarchicalMethod::Minimum;
  if (std::strcmp(argv[2], "complete") == 0) method = HierarchicalMethod::Maximum;
  if (std::strcmp(argv[2], "average") == 0) method = HierarchicalMethod::Average;
  if (std::strcmp(argv[2], "ward2") == 0) method = HierarchicalMethod::WardSquared;
  const auto t0 = std::chrono::steady_clock::now();
  HeadlessFrontend ui;
  if (!bench::ReadBenchNetwork("hierarchical_net", argv[1], ui)) return 1;
  const net1& N = *CurrentNetwork;
  const auto t1 = std::chrono::steady_clock::now();
  DissimilarityTriangle D(N.dimen);
  const auto t2 = std::chrono::steady_clock::now();
  FillDissimilarities(N, D);
  const auto t3 = std::chrono::steady_clock::now();
  const std::vector<HierarchicalMerge> merges = ClusterHierarchically(D, method, {});
  const double merging = bench::Since(t3);
  std::printf("seconds: %.3f\ncluster_seconds: %.3f\nmatrix_seconds: %.3f\nfill_seconds: %.3f\nmerge_seconds: %.3f\nlast_height: %.6f\n",
              bench::Since(t0), bench::Since(t1), std::chrono::duration<double>(t2 - t1).count(),
              std::chrono::duration<double>(t3 - t2).count(), merging, merges.back().height);
  return 0;
}

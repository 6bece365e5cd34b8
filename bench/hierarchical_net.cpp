// Reads a dissimilarity network and clusters its vertices hierarchically, timing the read and
// the clustering together (as the peer's read is timed too); prints the seconds, the
// seconds of the clustering alone (the matrix made and filled from the lines, and the
// merges) and of its parts (the matrix takes its pages as it is filled, so that making it
// costs next to nothing; it is the full one for every method but single below 4096 items,
// the triangle from there), the last merge height, the threads it may use (every CPU of its
// affinity mask), and the memory the network read from the file holds (input_mb: the
// resident set once it is read) against the peak of the whole job ("key: value" lines).
// Used by bench/clustering_bench.sh. ward is Ward on the dissimilarities (R's ward.D), ward2
// Ward on their squares (R's ward.D2 and scipy's ward, whose heights are the square roots
// of ours).
//
// With MERGES, writes every merge to that file as a line "height a b", a < b the smallest
// vertex number of each of the two clusters joined, for comparison with the peer's.
//
// usage: hierarchical_net FILE single|complete|average|ward|ward2 [MERGES]
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "bench_support.h"
#include "clustering/hierarchical.h"
#include "model/core/parallel.h"

namespace {

// A line of /proc/self/status ("VmRSS", "VmHWM") in megabytes; 0 when it cannot be read.
double StatusMegabytes(const char* key) {
  std::ifstream in("/proc/self/status");
  std::string line;
  const size_t k = std::strlen(key);
  while (std::getline(in, line))
    if (line.compare(0, k, key) == 0 && line.size() > k && line[k] == ':')
      return std::strtod(line.c_str() + k + 1, nullptr) / 1024;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace omrex;
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: hierarchical_net FILE single|complete|average|ward|ward2 [MERGES]\n");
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
  const double inputMegabytes = StatusMegabytes("VmRSS");
  // As the command clusters: single linkage from the lines alone where it can (timed as
  // merges, with no matrix made or filled), else the matrix made and filled, and the merges.
  const auto t1 = std::chrono::steady_clock::now();
  std::vector<HierarchicalMerge> merges(static_cast<size_t>(N.dimen));
  double matrixSeconds = 0, fillSeconds = 0, merging = 0;
  if (IsSingleLinkageUpdate(method, {}) && SingleLinkageOfShortestLines(N, N.dimen, merges)) {
    merging = bench::Since(t1);
  } else {
    const auto t2 = std::chrono::steady_clock::now();
    DissimilarityTriangle D(N.dimen, method);
    const auto t3 = std::chrono::steady_clock::now();
    FillDissimilarities(N, D);
    const auto t4 = std::chrono::steady_clock::now();
    merges = ClusterHierarchically(D, method, {});
    merging = std::chrono::duration<double>(t2 - t1).count() + bench::Since(t4);
    matrixSeconds = std::chrono::duration<double>(t3 - t2).count();
    fillSeconds = std::chrono::duration<double>(t4 - t3).count();
  }
  std::printf(
      "seconds: %.3f\ncluster_seconds: %.3f\nmatrix_seconds: %.3f\n"
      "fill_seconds: %.3f\nmerge_seconds: %.3f\nlast_height: %.6f\n",
      bench::Since(t0), bench::Since(t1), matrixSeconds, fillSeconds, merging,
      merges.back().height);
  std::printf("threads: %d\ninput_mb: %.1f\npeak_mb: %.1f\n", UsableCpus(), inputMegabytes,
              StatusMegabytes("VmHWM"));
  if (argc == 4) {
    // The smallest vertex of each merged cluster, merge by merge.
    std::vector<int32_t> smallest(merges.size(), 0);
    const auto least = [&](int32_t id) {
      return id >= kMergedClusterBase ? smallest[static_cast<size_t>(id - kMergedClusterBase)] : id;
    };
    std::FILE* out = std::fopen(argv[3], "w");
    if (!out) {
      std::fprintf(stderr, "hierarchical_net: cannot write %s\n", argv[3]);
      return 1;
    }
    for (size_t k = 1; k < merges.size(); ++k) {
      const int32_t a = least(merges[k].left), b = least(merges[k].right);
      smallest[k] = std::min(a, b);
      std::fprintf(out, "%.17g %d %d\n", merges[k].height, std::min(a, b), std::max(a, b));
    }
    std::fclose(out);
  }
  return 0;
}

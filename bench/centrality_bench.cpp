// Reads one network file headlessly, then times one command on it, as the menu runs it:
// Betweenness (BETWEEN), Closeness > Output (CLOSE [1]) or Clustering Coefficients > CC1
// (CLUSTCOEFF), and prints the seconds it took and a few of its figures (standard output,
// "key: value" lines). The read and the building of the network's adjacency index are not
// timed (the index is timed apart). With a third argument the values of the vector
// made are written to that file, one a line, for the comparison with igraph; for closeness
// the numbers of vertices each source reaches go to a second file, named with ".reached"
// added (computed again after the timing).
// Used by bench/centrality_bench.sh.
//
// usage: centrality_bench FILE betweenness|closeness|clustering [VALUES_FILE]
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "analysis/centralities.h"
#include "analysis/centralities_commands.h"
#include "analysis/clustering_coefficients_commands.h"
#include "model/core/adjacency_index.h"
#include "model/core/network.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/files/network_reader.h"
#include "model/session/frontend.h"

namespace {

double Since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

bool WriteValues(const std::string& name, const omrex::vec* V) {
  std::FILE* f = std::fopen(name.c_str(), "w");
  if (!f) return false;
  for (int32_t v = 1; v <= V->dimen; ++v) std::fprintf(f, "%.17g\n", V->p[static_cast<size_t>(v)]);
  return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace omrex;
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: centrality_bench FILE betweenness|closeness|clustering [VALUES_FILE]\n");
    return 2;
  }
  const std::string kind = argv[2];
  if (kind != "betweenness" && kind != "closeness" && kind != "clustering") {
    std::fprintf(stderr, "centrality_bench: unknown measure %s\n", argv[2]);
    return 2;
  }
  ResetGlobals();
  HeadlessFrontend ui;
  ui.SetBatchMode(true);
  InstallFrontend(&ui);

  if (!ReadNetwork(argv[1], true).ok ||
      !CurrentNetwork) {
    std::fprintf(stderr, "centrality_bench: reading %s failed\n", argv[1]);
    return 1;
  }
  const net1& N = *CurrentNetwork;
  std::printf("vertices: %d\nlines: %lld\n", N.dimen, static_cast<long long>(CountLines(&N)));

  // The adjacency index that every analysis of the network shares, built once per version
  // of the network, as igraph indexes its graph when it reads it.
  auto t0 = std::chrono::steady_clock::now();
  const auto index = Adjacency(N);
  std::printf("index seconds: %.3f\n", Since(t0));

  t0 = std::chrono::steady_clock::now();
  bool ok = false;
  if (kind == "betweenness") ok = BetweennessCentrality();
  if (kind == "closeness") ok = ClosenessCentrality(ModeOut);
  if (kind == "clustering") ok = ClusteringCoefficients(false);
  const double seconds = Since(t0);
  if (!ok) {
    std::fprintf(stderr, "centrality_bench: the command failed\n");
    return 1;
  }
  std::printf("%s seconds: %.3f\n", kind.c_str(), seconds);
  std::printf("constant 1: %.10g\n", ReportedConstants[1]);
  if (kind == "clustering") std::printf("constant 2: %.10g\n", ReportedConstants[2]);
  // CC1 leaves its primed vector current; the plain one comes before it.
  const vec* V = CurrentVector;
  if (kind == "clustering")
    for (const vec* W = VectorList; W; W = W->nasl)
      if (W->nasl == CurrentVector) V = W;
  if (argc == 4) {
    if (!WriteValues(argv[3], V)) {
      std::fprintf(stderr, "centrality_bench: writing %s failed\n", argv[3]);
      return 1;
    }
    if (kind == "closeness") {
      const ClosenessSums c = ComputeClosenessSums(N, ModeOut);
      const std::string name = std::string(argv[3]) + ".reached";
      std::FILE* f = std::fopen(name.c_str(), "w");
      if (!f) return 1;
      for (int32_t v = 1; v <= N.dimen; ++v) std::fprintf(f, "%d\n", c.reached[static_cast<size_t>(v)]);
      if (std::fclose(f) != 0) return 1;
    }
  }
  std::fflush(stdout);
  // The network is not freed: the process ends here.
  _exit(0);
}

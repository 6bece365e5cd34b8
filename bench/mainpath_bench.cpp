// Times the traversal weights and main paths of acyclic networks (standard output,
// "key: value" lines). Used by bench/mainpath_bench.sh.
//
//   mainpath_bench --spc LINES [RUNS [local]]  a random acyclic network of LINES arcs on
//       LINES / 5 vertices (arcs from a smaller to a larger number, drawn with a fixed seed;
//       with "local" each arc ends among the next 1000 vertices, as citations mostly point
//       to works of nearby years); times Traversal Weights > SPC with flow normalisation in
//       place, the command as the menu runs it, RUNS times, and prints the median; as a
//       yardstick of what the machine's memory does at that size, also the median time of
//       building the network's adjacency index, one pass over the lines that every analysis
//       makes
//   mainpath_bench --path VERTICES     a path of VERTICES vertices; runs every command of
//       the acyclic networks' weights, main paths, layers, genetic structure, flow and
//       assortativity once and prints each time (the objects a command made are disposed
//       before the next)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "analysis/citation.h"
#include "analysis/citation_commands.h"
#include "analysis/flow_assortativity_commands.h"
#include "analysis/genetic_commands.h"
#include "analysis/layers_commands.h"
#include "analysis/main_paths.h"
#include "analysis/main_paths_commands.h"
#include "model/replay/command_record.h"
#include "model/core/adjacency_index.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/session/frontend.h"
#include "model/session/options.h"

namespace {

using namespace omrex;

double Since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

int Spc(int64_t lineCount, int runs, bool local) {
  const int32_t n = static_cast<int32_t>(std::max<int64_t>(2, lineCount / 5));
  CreateNetwork(CurrentNetwork, n, 0);
  kaz N = CurrentNetwork;
  N->pool.reserve(static_cast<size_t>(lineCount));
  std::mt19937_64 rng(20261212);
  for (int64_t k = 0; k < lineCount; ++k) {
    int32_t a = 1 + static_cast<int32_t>(rng() % n), b = 1 + static_cast<int32_t>(rng() % n);
    if (local) {
      a = 1 + static_cast<int32_t>(rng() % (n - 1));
      b = std::min(n, a + 1 + static_cast<int32_t>(rng() % 1000));
    }
    while (a == b) b = 1 + static_cast<int32_t>(rng() % n);
    AddLine(N, LineSpec{.from = std::min(a, b), .to = std::max(a, b)});
  }
  std::printf("vertices: %d\nlines: %lld\n", n, static_cast<long long>(CountLines(N)));
  std::vector<double> times, index;
  for (int r = 0; r < runs; ++r) {
    NetworkChanged(N);
    const auto t0 = std::chrono::steady_clock::now();
    Adjacency(*N);
    index.push_back(Since(t0));
  }
  for (int r = 0; r < runs; ++r) {
    CommandFrame frame;
    CurrentNetwork = N;
    const auto t0 = std::chrono::steady_clock::now();
    if (!CitationWeights(CitationMethod::SPC, WeightNormalization::Flow, false)) {
      std::fprintf(stderr, "mainpath_bench: the network is not acyclic\n");
      return 1;
    }
    times.push_back(Since(t0));
    frame.Undo();
  }
  std::sort(times.begin(), times.end());
  std::sort(index.begin(), index.end());
  std::printf("spc seconds: %.3f\nindex seconds: %.3f\nflow: %.6g\n", times[times.size() / 2],
              index[index.size() / 2], ReportedConstants[1]);
  return 0;
}

int Path(int32_t n) {
  CreateNetwork(CurrentNetwork, n, 0);
  kaz N = CurrentNetwork;
  N->pool.reserve(static_cast<size_t>(n));
  for (int32_t v = 1; v < n; ++v) AddLine(N, LineSpec{.from = v, .to = v + 1, .value = 1});
  // A partition and a vector over the path, a cluster of its middle vertex.
  clu1* C = NewPartition(PartitionList, CurrentPartition, n, true);
  for (int32_t v = 1; v <= n; ++v) C->p[v] = v % 2 + 1;
  vec* V = NewVector(VectorList, CurrentVector, n);
  for (int32_t v = 1; v <= n; ++v) V->p[v] = v % 7;
  skupina* S = NewCluster(ClusterList, CurrentCluster);
  AppendMember(S->k, n / 2);
  S->dimen = 1;
  std::printf("path vertices: %d\n", n);

  const struct {
    const char* name;
    std::function<bool()> run;
  } commands[] = {
      {"CITSPC", [] { return CitationWeights(CitationMethod::SPC, WeightNormalization::Flow, true); }},
      {"CITSPLC", [] { return CitationWeights(CitationMethod::SPLC, WeightNormalization::Max, true); }},
      {"CITSPNP", [] { return CitationWeights(CitationMethod::SPNP, WeightNormalization::Logarithmic, true); }},
      {"CPM", [] { return CriticalPathMethod({.useValues = true}); }},
      {"GLOBALMAINPATH", [] { return CriticalPathMethod({.criticalOnly = true, .mark = true, .cpmMode = false}); }},
      {"LOCALMAINPATHF", [] { return LocalMainPath(true, true, 0.0); }},
      {"LOCALMAINPATHB", [] { return LocalMainPath(false, true, 0.0); }},
      {"LOCALPATHCLUSTER", [] { return LocalMainPathThroughCluster(true, 0.0); }},
      {"GLOBALPATHCLUSTER", [] { return GlobalMainPathThroughCluster(true); }},
      {"LOCALKEYROUTE", [] { return KeyRouteLocalMainPath("[1-10]", true, 0.0) == KeyRouteCheck::Ok; }},
      {"GLOBALKEYROUTE", [] { return KeyRouteGlobalMainPath("[1-10]", true) == KeyRouteCheck::Ok; }},
      {"GENLAYER (layers)", [] { return GenealogyLayers(); }},
      {"GENLAYER (depth)", [] { return GenealogicalDepthPartition(); }},
      {"GENERATION", [] { return GenerationalDepthPartition(); }},
      {"REFLAY", [] { RefineLayers(); return true; }},
      {"GENETIC", [] { return GeneticStructure() == 0; }},
      {"PROBFLOW", [] { return ProbabilisticFlow(true); }},
      {"ASSORTVEC", [] { return Assortativity(CurrentVector, CurrentVector); }},
  };
  for (const auto& c : commands) {
    CommandFrame frame;
    CurrentNetwork = N;
    CurrentPartition = C;
    CurrentVector = V;
    CurrentCluster = S;
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = c.run();
    const double seconds = Since(t0);
    if (!ok) {
      std::fprintf(stderr, "mainpath_bench: %s failed on the path\n", c.name);
      return 1;
    }
    std::printf("%s seconds: %.3f\n", c.name, seconds);
    std::fflush(stdout);
    frame.Undo();
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace omrex;
  ResetGlobals();
  HeadlessFrontend ui;
  ui.SetBatchMode(true);
  InstallFrontend(&ui);
  int code = 2;
  if (argc >= 3 && std::strcmp(argv[1], "--spc") == 0)
    code = Spc(std::atoll(argv[2]), argc >= 4 ? std::atoi(argv[3]) : 3,
               argc >= 5 && std::strcmp(argv[4], "local") == 0);
  else if (argc == 3 && std::strcmp(argv[1], "--path") == 0)
    code = Path(std::atoi(argv[2]));
  else
    std::fprintf(stderr, "usage: mainpath_bench --spc LINES [RUNS [local]] | --path VERTICES\n");
  std::fflush(stdout);
  std::_Exit(code);
}

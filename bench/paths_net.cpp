// Times the degree, distance, path and extraction commands, headlessly, and prints the
// results and the seconds each took ("key: value" lines on standard output). Used by
// bench/analysis_bench.sh.
//
//   paths_net network FILE   reads FILE (untimed), builds the adjacency index (timed apart:
//       the first analysis of a network builds it once, as igraph builds its indices when
//       it reads), then times Degree partitions in the three modes, one shortest path by
//       lines and by values from vertex 1 to a vertex no line enters (so that the search
//       covers all that vertex 1 reaches, as igraph's distances from one vertex does), and
//       the extraction of the subnetwork of the odd vertices (half of them).
//   paths_net histogram FILE  times the Distribution of Distances from every vertex.
//   paths_net path N          runs every command on a directed path of N vertices; the
//       searches from every vertex ask first and are cancelled (on a path they are
//       quadratic), the others run, and each prints its seconds.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "analysis/degrees.h"
#include "analysis/degrees_commands.h"
#include "analysis/distances.h"
#include "analysis/distances_commands.h"
#include "analysis/paths.h"
#include "analysis/paths_commands.h"
#include "analysis/subnetworks_commands.h"
#include "model/core/adjacency_index.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/files/network_reader.h"
#include "model/session/frontend.h"
#include "model/session/options.h"

namespace {

using namespace omrex;

double Since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

template <class F>
double Timed(F&& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return Since(t0);
}

bool Read(const char* file) {
  if (!ReadNetwork(file, true).ok || !CurrentNetwork) {
    std::fprintf(stderr, "paths_net: reading %s failed\n", file);
    return false;
  }
  return true;
}

// The report line that begins with prefix, without it.
std::string ReportAfter(const HeadlessFrontend& ui, const std::string& prefix) {
  for (auto it = ui.reportLines.rbegin(); it != ui.reportLines.rend(); ++it)
    if (it->rfind(prefix, 0) == 0) return it->substr(prefix.size());
  return "?";
}

int NetworkWork(HeadlessFrontend& ui) {
  kaz source = CurrentNetwork;
  const int32_t n = source->dimen;
  std::printf("vertices: %d\nlines: %lld\n", n, static_cast<long long>(CountLines(source)));
  std::printf("index seconds: %.3f\n", Timed([&] { Adjacency(*source); }));

  double degrees = 0;
  for (uint8_t mode = 0; mode <= 2; ++mode) {
    CurrentNetwork = source;
    degrees += Timed([&] { DegreePartition(mode); });
  }
  int64_t sum = 0;
  for (int32_t v = 1; v <= n; ++v) sum += CurrentPartition->p[static_cast<size_t>(v)];
  std::printf("all degree sum: %lld\ndegrees seconds: %.3f\n", static_cast<long long>(sum), degrees);

  // A vertex no line enters: no path reaches it, so the searches cover all that 1 reaches.
  std::vector<int32_t> in(static_cast<size_t>(n) + 1, 0);
  DegreesInt(*source, in, ModeIn);
  int32_t target = n;
  while (target > 1 && in[static_cast<size_t>(target)] != 0) --target;
  for (bool values : {false, true}) {
    CurrentNetwork = source;
    const double s = Timed([&] {
      ShortestPath(CurrentNetwork, {.from = 1, .to = target, .useValues = values});
    });
    std::printf("%s seconds: %.3f\n", values ? "values path" : "lines path", s);
    std::printf("%s report: %s\n", values ? "values path" : "lines path",
                ReportAfter(ui, "Cannot reach").c_str());
  }

  // The distances to the middle vertex, for the comparison with igraph (not timed).
  for (bool values : {false, true}) {
    const ShortestPathResult r = FindShortestPath(*source, {1, n / 2, values});
    std::printf("%s distance to the middle: %.3f\n", values ? "values" : "lines",
                r.outcome == PathOutcome::Reached ? r.distance : -1.0);
  }

  CurrentNetwork = source;
  clu1* C = NewPartition(PartitionList, CurrentPartition, n, true);
  for (int32_t v = 1; v <= n; ++v) C->p[static_cast<size_t>(v)] = v % 2;
  const double extract = Timed([&] { ExtractSubnetworkByPartition(CurrentNetwork, C, "[1]", true); });
  std::printf("extracted vertices: %d\nextracted lines: %lld\nextract seconds: %.3f\n",
              CurrentNetwork->dimen, static_cast<long long>(CountLines(CurrentNetwork)), extract);
  return 0;
}

int HistogramWork(HeadlessFrontend& ui) {
  const kaz source = CurrentNetwork;
  std::printf("vertices: %d\nlines: %lld\n", source->dimen, static_cast<long long>(CountLines(source)));
  // The index is built inside the timed command here: the searches dwarf it.
  const double s = Timed([&] { DistanceDistribution(false); });
  std::printf("unreachable pairs: %s\n", ReportAfter(ui, " Number of unreachable pairs: ").c_str());
  std::printf("average distance: %s\n", ReportAfter(ui, " Average distance among reachable pairs: ").c_str());
  std::printf("histogram seconds: %.3f\n", s);
  return 0;
}

int PathWork(HeadlessFrontend& ui, int32_t n) {
  CreateNetwork(CurrentNetwork, n, 0);
  const kaz path = CurrentNetwork;
  for (int32_t v = 1; v < n; ++v) AddLine(path, LineSpec{.from = v, .to = v + 1, .value = 2});
  clu1* halves = NewPartition(PartitionList, CurrentPartition, n, true);
  for (int32_t v = 1; v <= n; ++v) halves->p[static_cast<size_t>(v)] = v <= n / 2 ? 1 : 2;
  clu1* reverse = NewPartition(PermutationList, CurrentPermutation, n, false);
  for (int32_t v = 1; v <= n; ++v) reverse->p[static_cast<size_t>(v)] = n + 1 - v;
  skupina* few = NewCluster(ClusterList, CurrentCluster);
  for (int32_t v : {1, n / 2, n}) AppendMember(few->k, v);
  few->dimen = 3;
  skupina* classes = NewCluster(ClusterList, CurrentCluster);
  AppendMember(classes->k, 1);
  AppendMember(classes->k, 2);
  classes->dimen = 2;
  skupina* half = NewCluster(ClusterList, CurrentCluster);
  for (int32_t v = 1; v <= n / 2; ++v) AppendMember(half->k, v);
  half->dimen = n / 2;

  auto reset = [&](skupina* S) {
    CurrentNetwork = path;
    CurrentPartition = halves;
    CurrentPermutation = reverse;
    CurrentCluster = S;
  };
  bool all = true;
  auto run = [&](const char* name, skupina* S, auto&& command) {
    reset(S);
    bool ok = false;
    const double s = Timed([&] { ok = command(); });
    std::printf("%-28s %s %.3f s\n", name, ok ? "ran     " : "refused ", s);
    return ok;
  };
  // The searches from every vertex ask first; Yes cancels them.
  auto cancelled = [&](const char* name, auto&& command) {
    ui.Answer("yes");
    const bool ok = run(name, few, command);
    if (ok) all = false;
  };
  auto must = [&](const char* name, skupina* S, auto&& command) {
    if (!run(name, S, command)) all = false;
  };
  for (uint8_t mode = 0; mode <= 2; ++mode) {
    must("DEGC", few, [&] { return DegreePartition(mode); });
    must("DEGV", few, [&] { return DegreeVector(mode); });
    must("NEIG", few, [&] { return KNeighbours(mode == ModeIn ? n : 1, 0, false, mode); });
  }
  must("NEIS", few, [&] { return KNeighbours(0, 0, true, ModeAll); });
  must("DEGCOL", classes, [&] { return NeighbourClusterCount(ModeAll); });
  cancelled("DIAMETER (asks)", [&] { return Diameter(); });
  cancelled("DISTRDISTALL (asks)", [&] { return DistanceDistribution(false); });
  must("DISTRDISTCLS", few, [&] { return DistanceDistribution(true); });
  must("SHP1N", few, [&] { return ShortestPath(CurrentNetwork, {.from = 1, .to = n}); });
  must("SHPLC", few, [&] {
    return ShortestPath(CurrentNetwork, {.from = 1, .to = n, .identify = true, .useValues = true});
  });
  must("SHPA1N", few, [&] { return AllShortestPaths(CurrentNetwork, {.from = 1, .to = n}); });
  must("SHPALC", few, [&] {
    return AllShortestPaths(CurrentNetwork, {.from = 1, .to = n, .identify = true, .useValues = true});
  });
  must("SHPA1N walks", few, [&] {
    return AllShortestPaths(CurrentNetwork,
                            {.from = 1, .to = n / 2, .maxLength = static_cast<double>(n)});
  });
  must("EXT", few, [&] { return ExtractSubnetworkByPartition(CurrentNetwork, halves, "[1]", true); });
  must("EXTNETALL", few, [&] { return ExtractInducedSubnetworks(CurrentNetwork, halves, "[1-2]"); });
  must("EXTS", half, [&] { return ExtractSubnetworkByCluster(CurrentNetwork, half, true); });
  must("REMVERT", few, [&] { return RemoveVertices("[1-" + std::to_string(n / 2) + "]", true); });
  must("EXT2M", few, [&] { return Extract2ModeByPartition("[1]", "[2]"); });
  must("REOR", few, [&] { return ReorderNetwork(CurrentNetwork); });
  must("VERTCLUST", few, [&] { return AddArcsVertexCluster(n / 2, true); });
  must("CLUSTVERT", few, [&] { return AddArcsVertexCluster(n / 2, false); });
  // In place last: they cut the path itself.
  must("EXT in place", few, [&] { return ExtractSubnetworkByPartition(CurrentNetwork, halves, "[2]", false); });
  must("REMVERT in place", few, [&] { return RemoveVertices("[1-10]", false); });
  std::printf("every command ran: %s\n", all ? "yes" : "no");
  return all ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: paths_net network FILE | histogram FILE | path N\n");
    return 2;
  }
  ResetGlobals();
  HeadlessFrontend ui;
  ui.SetBatchMode(true);
  ui.echoToStderr = false;
  InstallFrontend(&ui);
  int rc = 2;
  if (std::strcmp(argv[1], "network") == 0) {
    rc = Read(argv[2]) ? NetworkWork(ui) : 1;
  } else if (std::strcmp(argv[1], "histogram") == 0) {
    Options().LargeNetworkLimit = 1 << 30;  // no question: the run is meant
    rc = Read(argv[2]) ? HistogramWork(ui) : 1;
  } else if (std::strcmp(argv[1], "path") == 0) {
    rc = PathWork(ui, std::atoi(argv[2]));
  }
  std::fflush(stdout);
  // The networks are not freed: the process ends here.
  _exit(rc);
}

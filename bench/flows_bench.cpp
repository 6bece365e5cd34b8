// Reads one network file headlessly, then times the bicomponents (every line undirected,
// bicomponents of two or more vertices, the adjacency index built first and counted), the
// maximum flow by line values between two vertices, and the line and vertex islands, and
// prints their results and seconds ("key: value" lines). The read is not timed. Used by
// bench/flows_bench.sh.
//
// usage: flows_bench FILE SOURCE SINK
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "analysis/bicomponents.h"
#include "analysis/cores.h"
#include "analysis/flows.h"
#include "analysis/islands.h"
#include "model/core/adjacency_index.h"
#include "model/core/network.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/files/network_reader.h"
#include "bench_support.h"
#include "model/session/frontend.h"

int main(int argc, char** argv) {
  using namespace omrex;
  using bench::Since;
  if (argc != 4) {
    std::fprintf(stderr, "usage: flows_bench FILE SOURCE SINK\n");
    return 2;
  }
  HeadlessFrontend ui;
  if (!bench::ReadBenchNetwork("flows_bench", argv[1], ui)) return 1;
  const net1& N = *CurrentNetwork;
  const int32_t source = std::atoi(argv[2]), sink = std::atoi(argv[3]);
  std::printf("vertices: %d\nlines: %lld\n", N.dimen, static_cast<long long>(CountLines(&N)));

  auto t0 = std::chrono::steady_clock::now();
  const auto index = Adjacency(N);
  const double indexSeconds = Since(t0);
  t0 = std::chrono::steady_clock::now();
  const BicomponentResult b = ComputeBicomponents(N, {.minSize = 2});
  const double bicomponentSeconds = Since(t0);
  int32_t articulation = 0;
  for (int32_t v = 1; v <= N.dimen; ++v) articulation += b.count[v] > 1;
  std::printf("bicomponents: %d\narticulation points: %d\n", b.components, articulation);
  std::printf("index seconds: %.3f\nbicomponents seconds: %.3f\n", indexSeconds, bicomponentSeconds);
  std::printf("bicomponents with index seconds: %.3f\n", indexSeconds + bicomponentSeconds);

  t0 = std::chrono::steady_clock::now();
  const PairFlowResult f = ComputeMaximumFlow(N, source, sink, false);
  std::printf("maximum flow: %.6f\nmaxflow seconds: %.3f\n", f.flow, Since(t0));

  t0 = std::chrono::steady_clock::now();
  const LineIslandResult li = ComputeLineIslands(N, {.minSize = 2, .maxSize = 100});
  std::printf("line islands: %d\nline islands seconds: %.3f\n", li.count, Since(t0));
  std::vector<double> degree(static_cast<size_t>(N.dimen) + 1, 0.0);
  const std::vector<int32_t> d = LineDegrees(N, ModeAll);
  for (int32_t v = 1; v <= N.dimen; ++v) degree[v] = d[v] + static_cast<double>(v) / (N.dimen + 1.0);
  t0 = std::chrono::steady_clock::now();
  const VertexIslandResult vi = ComputeVertexIslands(N, degree, {.minSize = 1, .maxSize = 100});
  std::printf("vertex islands: %d\nvertex islands seconds: %.3f\n", vi.count, Since(t0));
  return 0;
}

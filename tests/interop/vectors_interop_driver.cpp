// Builds random networks of arcs, edges, loops and parallel lines with a random vector, and
// writes the neighbour sums, minima and maxima, the weighted degrees and the line-value
// extremes in every direction as JSON for vectors_interop_check.py, which computes them
// with numpy from the lines as written.
//
// For each network: {"vertices", "lines": [[tail, head, edge, value], ...], "vector": [...],
// "results": {"SUM0": [...], ..., "LINEMAX2": [...], "SUMINCL2": [...]}} where the digit is
// the direction (0 input, 1 output, 2 all), and "NETVEC0" .. "NETVEC3" for A^k x.
//
// usage: vectors_interop_driver FILE.json
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "analysis/neighbour_sums.h"
#include "analysis/network_vectors.h"
#include "model/core/network.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/session/frontend.h"
#include "interop_json.h"

namespace {

using namespace omrex;


}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vectors_interop_driver FILE.json\n");
    return 2;
  }
  ResetGlobals();
  HeadlessFrontend ui;
  ui.SetBatchMode(true);
  InstallFrontend(&ui);

  std::ofstream json(argv[1], std::ios::binary);
  json << "[";
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    std::mt19937 rng(seed);
    const int32_t n = 1 + static_cast<int32_t>(rng() % 30);
    CreateNetwork(CurrentNetwork, n, 0);
    kaz N = CurrentNetwork;
    const int32_t m = static_cast<int32_t>(rng() % (3 * n + 1));
    for (int32_t k = 0; k < m; ++k) {
      const int32_t a = 1 + static_cast<int32_t>(rng() % n);
      const int32_t b = rng() % 6 == 0 ? a : 1 + static_cast<int32_t>(rng() % n);
      AddLine(N, LineSpec{.from = a,
                          .to = b,
                          .value = static_cast<double>(static_cast<int32_t>(rng() % 19) - 9),
                          .edge = rng() % 3 == 0});
    }
    std::vector<double> S(static_cast<size_t>(n) + 1, 0.0);
    for (int32_t v = 1; v <= n; ++v) S[static_cast<size_t>(v)] = static_cast<int32_t>(rng() % 41) - 20;

    json << (seed > 1 ? ",\n" : "\n") << "{\"vertices\": " << n << ", \"vector\": " << JsonValues(S)
         << ", \"lines\": [";
    bool first = true;
    ForEachLine(N, [&](linesp p) {
      int32_t t = p->i, h = p->j;
      if (!p->edge) ArcEnds(p, t, h);
      json << (first ? "" : ", ") << "[" << t << ", " << h << ", "
           << (p->edge ? "true" : "false") << ", " << JsonNumber(p->val) << "]";
      first = false;
    });
    json << "], \"results\": {";
    bool firstResult = true;
    auto put = [&](const std::string& name, const NeighbourParams& p) {
      json << (firstResult ? "" : ", ") << "\"" << name << "\": " << JsonValues(NeighbourValues(*N, S, p));
      firstResult = false;
    };
    for (uint8_t mode = 0; mode <= 2; ++mode) {
      const std::string d = std::to_string(mode);
      put("SUM" + d, {.fold = NeighbourFold::Sum, .mode = mode});
      put("SUMINCL" + d, {.fold = NeighbourFold::Sum, .mode = mode, .includeVertex = true});
      put("MIN" + d, {.fold = NeighbourFold::Min, .mode = mode});
      put("MAXINCL" + d, {.fold = NeighbourFold::Max, .mode = mode, .includeVertex = true});
      put("LINESUM" + d, {.fold = NeighbourFold::Sum, .mode = mode, .neighbours = false});
      put("LINEMIN" + d, {.fold = NeighbourFold::Min, .mode = mode, .neighbours = false});
      put("LINEMAX" + d, {.fold = NeighbourFold::Max, .mode = mode, .neighbours = false});
    }
    for (int32_t k = 0; k <= 3; ++k) {
      int64_t skipped = 0;
      json << ", \"NETVEC" << k << "\": " << JsonValues(NetworkTimes(*N, S, k, skipped));
    }
    json << "}}";
  }
  json << "\n]\n";
  return json.good() ? 0 : 1;
}

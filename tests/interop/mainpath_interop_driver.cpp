// Builds random acyclic networks (with parallel arcs and isolated vertices), computes their
// traversal weights, standard global main path and probabilistic flow, and writes them as
// JSON for mainpath_interop_check.py, which recounts them from paths that networkx
// enumerates.
//
// For each network: {"vertices", "arcs": [[from, to, value], ...], "SPC" / "SPLC" / "SPNP":
// {"in": [...], "out": [...], "flow": x, "lines": [...]} (counts without normalisation,
// vertices from 1, lines in arc order), "mainpath": [0/1 per arc], "visits": [...]}.
//
// usage: mainpath_interop_driver FILE.json
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "analysis/citation.h"
#include "analysis/flow_assortativity.h"
#include "analysis/main_paths.h"
#include "model/core/network.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/session/frontend.h"

namespace {

using namespace omrex;

template <class T>
std::string List(const std::vector<T>& values, size_t from) {
  std::string out = "[";
  char buffer[64];
  for (size_t k = from; k < values.size(); ++k) {
    std::snprintf(buffer, sizeof buffer, "%.17Lg", static_cast<long double>(values[k]));
    out += (k == from ? "" : ", ") + std::string(buffer);
  }
  return out + "]";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mainpath_interop_driver FILE.json\n");
    return 2;
  }
  ResetGlobals();
  HeadlessFrontend ui;
  ui.SetBatchMode(true);
  InstallFrontend(&ui);
  std::ofstream json(argv[1], std::ios::binary);
  json << "[";
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    std::mt19937 rng(seed);
    const int32_t n = 4 + static_cast<int32_t>(rng() % 9);
    std::vector<int32_t> rank(static_cast<size_t>(n) + 1);
    for (int32_t v = 1; v <= n; ++v) rank[v] = v;
    std::shuffle(rank.begin() + 1, rank.end(), rng);
    CreateNetwork(CurrentNetwork, n, 0);
    kaz N = CurrentNetwork;
    std::string arcs = "[";
    const int32_t m = static_cast<int32_t>(rng() % (2 * n)) + 1;
    bool first = true;
    for (int32_t k = 0; k < m; ++k) {
      int32_t a = 1 + static_cast<int32_t>(rng() % n), b = 1 + static_cast<int32_t>(rng() % n);
      if (a == b) continue;
      if (rank[a] > rank[b]) std::swap(a, b);
      const double value = 1 + static_cast<double>(rng() % 64) / 8;  // exact sums
      AddLine(N, LineSpec{.from = a, .to = b, .value = value});
      arcs += (first ? "[" : ", [") + std::to_string(a) + ", " + std::to_string(b) + ", " +
              std::to_string(value) + "]";
      first = false;
    }
    arcs += "]";
    json << (seed == 1 ? "\n" : ",\n") << "{\"vertices\": " << n << ", \"arcs\": " << arcs;
    const std::pair<const char*, CitationMethod> methods[] = {
        {"SPC", CitationMethod::SPC}, {"SPLC", CitationMethod::SPLC}, {"SPNP", CitationMethod::SPNP}};
    for (const auto& [name, method] : methods) {
      CitationResult r;
      if (!ComputeCitationWeights(*N, {.method = method, .normalization = WeightNormalization::None}, r))
        return 1;
      char flow[64];
      std::snprintf(flow, sizeof flow, "%.17Lg", r.flow);
      json << ",\n \"" << name << "\": {\"in\": " << List(r.in, 1) << ", \"out\": " << List(r.out, 1)
           << ", \"flow\": " << flow << ", \"lines\": " << List(r.lineWeights, 0) << "}";
    }
    CriticalPathAnalysis a;
    if (!AnalyseCriticalPath(*N, true, a)) return 1;
    json << ",\n \"mainpath\": " << List(a.critical, 0);
    ProbabilisticFlowResult f;
    if (!ComputeProbabilisticFlow(*N, f)) return 1;
    json << ",\n \"visits\": " << List(f.visit, 1) << "}";
  }
  json << "\n]\n";
  json.close();
  if (!json) {
    std::fprintf(stderr, "mainpath_interop_driver: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}

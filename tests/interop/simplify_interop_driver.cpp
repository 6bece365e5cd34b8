// Builds random networks with multiple lines and loops, runs the simplification, reversal
// and line-removal commands on copies of each, and writes the lines before and after as
// JSON for simplify_interop_check.py, which computes the same results with networkx.
//
// Each network has arcs only (a directed multigraph) or edges only (an undirected one),
// the forms networkx can hold; values are small integers, so that sums do not depend on
// their order. For each it writes {"name", "vertices", "directed", "lines": [[from, to,
// value], ...], "results": {KEYWORD: [[from, to, edge, value], ...], ...}}.
//
// usage: simplify_interop_driver FILE.json
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "model/core/network.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/session/frontend.h"
#include "netops/copies_commands.h"
#include "netops/line_removal.h"
#include "netops/line_removal_commands.h"
#include "netops/simplify.h"
#include "netops/simplify_commands.h"

namespace {

using namespace omrex;

std::string LinesJson(const net1* N, bool withKind) {
  std::string out = "[";
  bool first = true;
  ForEachLine(N, [&](linesp p) {
    int32_t from = p->i, to = p->j;
    if (!p->edge) ArcEnds(p, from, to);
    out += (first ? "[" : ", [") + std::to_string(from) + ", " + std::to_string(to) + ", ";
    if (withKind) out += p->edge ? "true, " : "false, ";
    out += std::to_string(static_cast<long long>(p->val)) + "]";
    first = false;
  });
  return out + "]";
}

// Runs command on a copy of source (the command makes it or, for the line edits that
// always work in place here, the copy is made first) and gives the lines of its result; a
// command that found nothing to do leaves the lines of the source.
template <class Command>
std::string Result(kaz source, Command&& command) {
  CurrentNetwork = source;
  command();
  const std::string json = LinesJson(CurrentNetwork, true);
  CurrentNetwork = source;
  return json;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: simplify_interop_driver FILE.json\n");
    return 2;
  }
  ResetGlobals();
  HeadlessFrontend ui;
  ui.SetBatchMode(true);
  InstallFrontend(&ui);

  std::ofstream json(argv[1], std::ios::binary);
  json << "[";
  bool firstNetwork = true;
  for (uint32_t seed = 1; seed <= 24; ++seed) {
    const bool directed = seed % 2 == 1;
    // Every other directed network is simple, with opposite arcs, for the pairing.
    const bool simple = directed && seed % 4 == 3;
    std::mt19937 rng(seed);
    const int32_t n = 6 + static_cast<int32_t>(rng() % 10);
    const int32_t m = simple ? 2 * n : 5 * n;
    CreateNetwork(CurrentNetwork, n, 0);
    kaz N = CurrentNetwork;
    std::vector<std::vector<bool>> used(static_cast<size_t>(n) + 1,
                                        std::vector<bool>(static_cast<size_t>(n) + 1, false));
    for (int32_t k = 0; k < m; ++k) {
      const auto u = static_cast<int32_t>(rng() % n) + 1;
      const auto v = rng() % 8 == 0 ? u : static_cast<int32_t>(rng() % n) + 1;
      if (simple && (u == v || used[u][v])) continue;
      used[u][v] = true;
      AddLine(N, LineSpec{.from = u,
                          .to = v,
                          .value = static_cast<double>(1 + rng() % 9),
                          .edge = !directed});
    }
    N->vsebina = "random " + std::to_string(seed);

    json << (firstNetwork ? "\n" : ",\n") << "{\"name\": \"" << N->vsebina
         << "\", \"vertices\": " << n << ", \"directed\": " << (directed ? "true" : "false")
         << ", \"lines\": " << LinesJson(N, false) << ",\n \"results\": {";
    firstNetwork = false;
    const struct {
      const char* keyword;
      MergeRule rule;
    } merges[] = {{"SIMPLS", MergeRule::Sum},   {"SIMPLD", MergeRule::Number},
                  {"SIMPLMIN", MergeRule::Min}, {"SIMPLMAX", MergeRule::Max},
                  {"SIMPLSINGLE", MergeRule::Single}};
    bool firstResult = true;
    auto put = [&](const char* keyword, const std::string& lines) {
      json << (firstResult ? "\n  \"" : ",\n  \"") << keyword << "\": " << lines;
      firstResult = false;
    };
    for (const auto& merge : merges)
      put(merge.keyword, Result(N, [&] {
            SimplifyNetwork(CurrentNetwork, {.copy = true, .mode = merge.rule});
          }));
    put("DLOOPS", Result(N, [] { SimplifyNetwork(CurrentNetwork, {.copy = true, .loops = true}); }));
    put("TRAN", Result(N, [] { TransposeNetwork(CurrentNetwork, true); }));
    put("REMLINL", Result(N, [] { RemoveLinesBelowValue(true, 4); }));
    put("REMLINH", Result(N, [] { RemoveLinesAboveValue(true, 6); }));
    put("REMLININT", Result(N, [] { RemoveLinesInInterval(true, {3, 7}); }));
    put("REMUPPER", Result(N, [] { RemoveTriangle(CurrentNetwork, true, Triangle::Upper); }));
    put("REMLOWER", Result(N, [] { RemoveTriangle(CurrentNetwork, true, Triangle::Lower); }));
    if (simple) {
      put("BATOESUM", Result(N, [] {
            BidirectedArcsToEdges(CurrentNetwork, {.copy = true, .mode = PairValue::Sum});
          }));
      put("BATOEMIN", Result(N, [] {
            BidirectedArcsToEdges(CurrentNetwork, {.copy = true, .mode = PairValue::Min});
          }));
      put("BATOEMAX", Result(N, [] {
            BidirectedArcsToEdges(CurrentNetwork, {.copy = true, .mode = PairValue::Max});
          }));
    }
    json << "}}";
  }
  json << "\n]\n";
  json.close();
  if (!json) {
    std::fprintf(stderr, "simplify_interop_driver: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}

// Modularity, signed modularity and community detection of ours, written as JSON for
// communities_interop_check.py, which checks them with networkx and igraph.
//
// Without graph files: random multigraphs of arcs and edges with loops, parallel lines and
// opposite arcs (values 0.25 .. 4), each with random partitions (0 and the two missing
// codes among the values) and resolutions, and our modularity of each; random signed
// networks with our signed modularity for some alphas. Written as
//   {"quality": [{"vertices", "lines": [[from, to, value], ...], "partitions": [{"p",
//    "gamma", "q", "alpha" (signed only)}], "signed"}]}
// With graph files ("n" then one "a b w" line per edge): each graph's best partition of
// 10 restarts of Louvain (single and multi-level) and of VOS clustering, with its quality:
//   {"detected": [{"file", "method", "p", "q", "clusters"}]}.
//
// usage: communities_interop_driver FILE.json [GRAPH ...]
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "clustering/communities.h"
#include "model/core/network.h"
#include "model/core/constants.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/session/frontend.h"

namespace {

using namespace omrex;

std::string Number(long double x) {
  char buffer[48];
  std::snprintf(buffer, sizeof buffer, "%.17Lg", x);
  return buffer;
}

std::string Partition(const std::vector<int32_t>& p) {
  std::string out = "[";
  for (size_t v = 1; v < p.size(); ++v) out += (v > 1 ? ", " : "") + std::to_string(p[v]);
  return out + "]";
}

std::string Lines(const net1* N) {
  std::string out = "[";
  ForEachLine(N, [&](const lines* l) {
    int32_t from = 0, to = 0;
    ArcEnds(l, from, to);
    out += (out.size() > 1 ? ", [" : "[") + std::to_string(from) + ", " + std::to_string(to) +
           ", " + Number(l->val) + "]";
  });
  return out + "]";
}

void RandomNetwork(std::mt19937& rng, int32_t n, bool withNegative) {
  CreateNetwork(CurrentNetwork, n, 0);
  const int32_t m = n + static_cast<int32_t>(rng() % (3 * n));
  for (int32_t k = 0; k < m; ++k) {
    const auto a = static_cast<int32_t>(rng() % n) + 1;
    const auto b = rng() % 7 == 0 ? a : static_cast<int32_t>(rng() % n) + 1;
    double w = 0.25 * static_cast<double>(1 + rng() % 16);
    if (withNegative && rng() % 3 == 0) w = -w;
    AddLine(CurrentNetwork, LineSpec{.from = a, .to = b, .value = w, .edge = rng() % 2 == 0});
    if (rng() % 5 == 0)  // the opposite arc, or a parallel line
      AddLine(CurrentNetwork, LineSpec{.from = b, .to = a, .value = w, .edge = false});
  }
}

std::vector<int32_t> RandomPartition(std::mt19937& rng, int32_t n) {
  const int32_t k = 1 + static_cast<int32_t>(rng() % 5);
  std::vector<int32_t> p(static_cast<size_t>(n) + 1, 0);
  for (int32_t v = 1; v <= n; ++v) {
    const uint32_t x = rng() % 20;
    p[static_cast<size_t>(v)] = x == 0 ? MissingValue : x == 1 ? MissingValue - 1 : static_cast<int32_t>(rng() % k);
  }
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: communities_interop_driver FILE.json [GRAPH ...]\n");
    return 2;
  }
  ResetGlobals();
  HeadlessFrontend ui;
  InstallFrontend(&ui);
  std::ofstream json(argv[1], std::ios::binary);
  json << "{\"quality\": [";
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    std::mt19937 rng(seed);
    const bool withNegative = seed % 3 == 0;
    const int32_t n = 5 + static_cast<int32_t>(rng() % 30);
    RandomNetwork(rng, n, withNegative);
    const net1& N = *CurrentNetwork;
    json << (seed > 1 ? ",\n" : "\n") << "{\"vertices\": " << n << ", \"signed\": "
         << (withNegative ? "true" : "false") << ", \"lines\": " << Lines(&N) << ",\n \"partitions\": [";
    for (int k = 0; k < 6; ++k) {
      std::vector<int32_t> p = RandomPartition(rng, n);
      if (k == 0) std::fill(p.begin() + 1, p.end(), 3);
      const double gamma = k == 0 ? 1.0 : 0.25 * static_cast<double>(rng() % 12);
      json << (k ? ",\n  " : "\n  ") << "{\"p\": " << Partition(p) << ", \"gamma\": " << Number(gamma);
      if (withNegative) {
        const double alpha = 0.1 * static_cast<double>(rng() % 11);
        json << ", \"alpha\": " << Number(alpha)
             << ", \"q\": " << Number(ComputeSignedModularity(N, p, alpha, gamma).quality) << "}";
      } else {
        json << ", \"q\": " << Number(ComputeModularity(N, p, gamma).quality) << "}";
      }
    }
    json << "]}";
  }
  json << "],\n\"detected\": [";
  bool first = true;
  for (int g = 2; g < argc; ++g) {
    std::ifstream in(argv[g]);
    int32_t n = 0;
    in >> n;
    CreateNetwork(CurrentNetwork, n, 0);
    int32_t a = 0, b = 0;
    double w = 0;
    while (in >> a >> b >> w)
      AddLine(CurrentNetwork, LineSpec{.from = a, .to = b, .value = w, .edge = true});
    const struct {
      const char* name;
      CommunityMethod method;
      bool multiLevel;
    } runs[] = {{"louvain", CommunityMethod::Modularity, false},
                {"louvain multi-level", CommunityMethod::Modularity, true},
                {"vos", CommunityMethod::VOS, false}};
    for (const auto& run : runs) {
      RandomGenerator random(20261213);
      const CommunityResult r = DetectCommunities(
          *CurrentNetwork, {.method = run.method, .multiLevel = run.multiLevel, .restarts = 10,
                            .random = &random});
      json << (first ? "\n" : ",\n") << "{\"file\": \"" << argv[g] << "\", \"method\": \"" << run.name
           << "\", \"q\": " << Number(r.quality) << ", \"clusters\": " << r.clusters
           << ", \"p\": " << Partition(r.partition) << "}";
      first = false;
    }
  }
  json << "]}\n";
  return 0;
}

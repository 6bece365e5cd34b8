// Builds random networks, runs the centrality commands on each as the menu does
// (Betweenness, Closeness Input/Output/All, Clustering Coefficients CC1, Hubs-Authorities
// without and with loops, Structural Holes) and writes their lines and the vectors made as
// JSON for centrality_interop_check.py, which computes the same measures with networkx and
// igraph.
//
// Kinds of networks: undirected simple networks (edges), directed simple networks (arcs,
// some opposite pairs), directed multigraphs with loops and parallel arcs, and networks of
// several components. Each holds a triangle and a path through every vertex, except the
// ones meant to fall apart. For each it writes {"name", "vertices", "directed", "simple",
// "lines": [[from, to, edge, value], ...], and per measure its vector (entries 1..n) and
// constants}.
//
// usage: centrality_interop_driver FILE.json
#include <cstdio>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "analysis/centralities_commands.h"
#include "analysis/clustering_coefficients_commands.h"
#include "analysis/hits_commands.h"
#include "analysis/structural_holes_commands.h"
#include "model/core/network.h"
#include "model/core/constants.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/session/frontend.h"

namespace {

using namespace omrex;

std::string Number(double x) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.17g", x);
  return buffer;
}

std::string Values(const vec* V) {
  std::string out = "[";
  for (int32_t v = 1; v <= V->dimen; ++v) out += (v > 1 ? ", " : "") + Number(V->p[static_cast<size_t>(v)]);
  return out + "]";
}

// The vector made before the current one (the first of two made together).
const vec* PreviousVector() {
  for (const vec* V = VectorList; V; V = V->nasl)
    if (V->nasl == CurrentVector) return V;
  return nullptr;
}

std::string Constant() {
  return ReportedConstants[1] == -MissingValue ? "null" : Number(ReportedConstants[1]);
}

struct Kind {
  const char* name;
  bool directed;
  bool simple;     // no parallel lines, no loops
  bool connected;  // a path through every vertex
};

void Build(const Kind& kind, std::mt19937& rng, int32_t n) {
  CreateNetwork(CurrentNetwork, n, 0);
  std::set<std::pair<int32_t, int32_t>> used;
  auto add = [&](int32_t u, int32_t v, double value) {
    if (kind.simple) {
      if (u == v) return;
      const std::pair<int32_t, int32_t> key =
          kind.directed || u < v ? std::make_pair(u, v) : std::make_pair(v, u);
      if (!used.insert(key).second) return;
    }
    AddLine(CurrentNetwork, LineSpec{.from = u, .to = v, .value = value, .edge = !kind.directed});
  };
  std::uniform_int_distribution<int32_t> vertex(1, n);
  auto value = [&] { return 1.0 + static_cast<double>(rng() % 4); };
  add(1, 2, value());
  add(2, 3, value());
  add(3, 1, value());
  if (kind.connected) {
    for (int32_t v = 3; v < n; ++v) add(v, v + 1, value());
    if (kind.directed) add(n, 1, value());  // strongly connected
  }
  const int32_t m = kind.connected ? 2 * n : n / 2;
  for (int32_t k = 0; k < m; ++k) {
    const int32_t u = vertex(rng), v = kind.connected ? vertex(rng) : u + (vertex(rng) % 3) - 1;
    if (v >= 1 && v <= n) add(u, v, value());
  }
  if (!kind.simple)
    for (int32_t k = 0; k < n / 3; ++k) {
      const int32_t u = vertex(rng), v = vertex(rng);
      add(u, v, value());
      add(u, v, value());  // parallel
      add(u, u, value());  // loop
    }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: centrality_interop_driver FILE.json\n");
    return 2;
  }
  ResetGlobals();
  HeadlessFrontend ui;  // the refusals of clustering coefficients are expected
  InstallFrontend(&ui);

  const Kind kinds[] = {
      {"undirected", false, true, true},
      {"directed", true, true, true},
      {"multigraph", true, false, true},
      {"pieces", true, true, false},
      {"undirected pieces", false, true, false},
  };
  std::ofstream json(argv[1], std::ios::binary);
  json << "[";
  bool firstNetwork = true;
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    const Kind& kind = kinds[seed % 5];
    std::mt19937 rng(seed);
    const int32_t n = 8 + static_cast<int32_t>(rng() % 40);
    Build(kind, rng, n);
    const kaz N = CurrentNetwork;
    json << (firstNetwork ? "\n" : ",\n") << "{\"name\": \"" << kind.name << " " << seed
         << "\", \"vertices\": " << n << ", \"directed\": " << (kind.directed ? "true" : "false")
         << ", \"simple\": " << (kind.simple ? "true" : "false") << ",\n \"lines\": [";
    bool firstLine = true;
    ForEachLine(N, [&](const lines* l) {
      int32_t from = 0, to = 0;
      ArcEnds(l, from, to);
      json << (firstLine ? "" : ", ") << "[" << from << ", " << to << ", " << (l->edge ? "true" : "false")
           << ", " << Number(l->val) << "]";
      firstLine = false;
    });
    json << "]";
    firstNetwork = false;

    CurrentNetwork = N;
    if (BetweennessCentrality())
      json << ",\n \"betweenness\": " << Values(CurrentVector) << ", \"betweenness_centralization\": " << Constant();
    for (uint8_t d : {ModeIn, ModeOut, ModeAll}) {
      CurrentNetwork = N;
      if (ClosenessCentrality(d))
        json << ",\n \"closeness " << int(d) << "\": " << Values(CurrentVector)
             << ", \"closeness centralization " << int(d) << "\": " << Constant();
    }
    CurrentNetwork = N;
    if (ClusteringCoefficients(false))
      json << ",\n \"clustering\": " << Values(PreviousVector()) << ", \"watts_strogatz\": "
           << Number(ReportedConstants[1]) << ", \"transitivity\": " << Number(ReportedConstants[2]);
    for (int32_t loops : {0, 1}) {
      CurrentNetwork = N;
      if (HubsAuthorities(1, 1, 10, loops)) {
        const std::string suffix = loops ? "_loops" : "";
        json << ",\n \"hubs" << suffix << "\": " << Values(PreviousVector()) << ", \"authorities"
             << suffix << "\": " << Values(CurrentVector);
      }
    }
    CurrentNetwork = N;
    if (StructuralHoles()) json << ",\n \"constraint\": " << Values(CurrentVector);
    json << "}";
  }
  json << "\n]\n";
  json.close();
  if (!json) {
    std::fprintf(stderr, "centrality_interop_driver: writing %s failed\n", argv[1]);
    return 1;
  }
  return 0;
}

// Builds random networks (arcs only or edges only, with parallel lines and loops, whole line
// values), computes maximum flows between pairs of vertices (by values and by lines), the
// flows among the members of a cluster, the bicomponents of at least two vertices with the
// articulation points, and a first-fit colouring in a random order, and writes them as JSON
// for flows_interop_check.py, which computes the same with networkx and igraph.
//
// For each network: {"name", "vertices", "directed", "lines": [[from, to, value], ...],
// "flows": [[s, t, by values, by lines], ...], "cluster": [v, ...], "clusterFlows": [[u, v,
// flow], ...], "bicomponents": [[v, ...], ...], "articulation": [v, ...], "order": [v, ...],
// "colours": [c1, ..., cn]}.
//
// usage: flows_interop_driver FILE.json
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "analysis/bicomponents.h"
#include "analysis/flows.h"
#include "analysis/numberings.h"
#include "model/core/network.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/session/frontend.h"

namespace {

using namespace omrex;

template <class T>
std::string List(const std::vector<T>& v, size_t from = 0) {
  std::string out = "[";
  for (size_t k = from; k < v.size(); ++k) out += (k > from ? ", " : "") + std::to_string(v[k]);
  return out + "]";
}

std::string Number(double x) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17g", x);
  return buffer;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: flows_interop_driver FILE.json\n");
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
    const bool directed = seed % 2 == 1;
    const bool large = seed > 36;
    const int32_t n = large ? 400 + static_cast<int32_t>(rng() % 200) : 8 + static_cast<int32_t>(rng() % 30);
    const int32_t m = large ? 6 * n : n + static_cast<int32_t>(rng() % (3 * n));
    CreateNetwork(CurrentNetwork, n, 0);
    kaz N = CurrentNetwork;
    std::string linesJson = "[";
    for (int32_t k = 0; k < m; ++k) {
      const int32_t u = 1 + static_cast<int32_t>(rng() % n), v = 1 + static_cast<int32_t>(rng() % n);
      const double value = static_cast<double>(rng() % 6);
      AddLine(N, LineSpec{.from = u, .to = v, .value = value, .edge = !directed});
      linesJson += (k ? ", [" : "[") + std::to_string(u) + ", " + std::to_string(v) + ", " +
                   Number(value) + "]";
    }
    linesJson += "]";

    std::string flows = "[";
    for (int k = 0; k < 6; ++k) {
      const int32_t s = 1 + static_cast<int32_t>(rng() % n);
      int32_t t = 1 + static_cast<int32_t>(rng() % n);
      if (t == s) t = s % n + 1;
      const double byValues = ComputeMaximumFlow(*N, s, t, false).flow;
      const double byLines = ComputeMaximumFlow(*N, s, t, true).flow;
      flows += (k ? ", [" : "[") + std::to_string(s) + ", " + std::to_string(t) + ", " +
               Number(byValues) + ", " + Number(byLines) + "]";
    }
    flows += "]";

    std::vector<int32_t> cluster;
    for (int32_t v = 1; v <= n && cluster.size() < 6; v += 1 + static_cast<int32_t>(rng() % 5))
      cluster.push_back(v);
    std::string clusterFlows = "[";
    bool first = true;
    for (const ClusterFlow& f : ComputeClusterFlows(*N, cluster, false)) {
      clusterFlows += (first ? "[" : ", [") + std::to_string(cluster[f.from]) + ", " +
                      std::to_string(cluster[f.to]) + ", " + Number(f.flow) + "]";
      first = false;
    }
    clusterFlows += "]";

    const BicomponentResult b = ComputeBicomponents(*N, {.minSize = 2, .collectMembers = true});
    std::string bicomponents = "[";
    for (int32_t c = 1; c <= b.components; ++c) {
      std::vector<int32_t> members(b.members.begin() + b.start[c - 1], b.members.begin() + b.start[c]);
      bicomponents += (c > 1 ? ", " : "") + List(members);
    }
    bicomponents += "]";
    std::vector<int32_t> articulation;
    for (int32_t v = 1; v <= n; ++v)
      if (b.count[v] > 1) articulation.push_back(v);

    std::vector<int32_t> order(static_cast<size_t>(n) + 1);
    for (int32_t v = 0; v <= n; ++v) order[v] = v;
    std::shuffle(order.begin() + 1, order.end(), rng);
    std::vector<int32_t> colours(static_cast<size_t>(n) + 1, 0);
    GreedyColoring(*N, order, colours);

    json << (seed > 1 ? ",\n" : "\n") << "{\"name\": \"random " << seed << "\", \"vertices\": " << n
         << ", \"directed\": " << (directed ? "true" : "false") << ",\n \"lines\": " << linesJson
         << ",\n \"flows\": " << flows << ",\n \"cluster\": " << List(cluster)
         << ", \"clusterFlows\": " << clusterFlows << ",\n \"bicomponents\": " << bicomponents
         << ",\n \"articulation\": " << List(articulation) << ",\n \"order\": " << List(order, 1)
         << ", \"colours\": " << List(colours, 1) << "}";
  }
  json << "\n]\n";
  return json.good() ? 0 : 1;
}

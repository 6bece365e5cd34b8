// Builds random simple networks, runs the operations on two networks and Transpose on them,
// and writes every input and result as JSON for check_twonet_interop.py, which computes the
// same operations with networkx and compares.
//
// Each case is a pair of networks on the same n vertices, both directed (arcs) or both
// undirected (edges), without parallel lines, loops allowed, the second sharing about half of
// the first's lines; the values are small integers, so that sums are exact. For each case
// CASE.json holds the two networks and the results of INTERSECT and CROSSINTERSECT (Add),
// DIFFERENCE, FUSE and Transpose of the first; ADDNET is run on the first and a third network
// of another size.
//
// usage: twonet_interop_driver DIRECTORY
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "interop_json.h"
#include "model/core/network.h"
#include "model/session/frontend.h"
#include "netops/copies_commands.h"
#include "netops/two_networks_commands.h"

namespace {

using namespace omrex;

// A random simple network of n vertices: lines drawn until m distinct ones are there (for
// edges, {u, v} is one line), the first `keep` lines of `shared` first.
kaz RandomNetwork(std::mt19937& rng, int32_t n, size_t m, bool edges,
                  const std::vector<std::pair<int32_t, int32_t>>& shared, size_t keep,
                  std::vector<std::pair<int32_t, int32_t>>* out) {
  CreateNetwork(CurrentNetwork, n, 0);
  kaz N = CurrentNetwork;
  std::set<std::pair<int32_t, int32_t>> seen;
  std::vector<std::pair<int32_t, int32_t>> chosen;
  auto take = [&](int32_t u, int32_t v) {
    const auto key = edges ? std::pair(std::min(u, v), std::max(u, v)) : std::pair(u, v);
    if (!seen.insert(key).second) return;
    chosen.push_back({u, v});
  };
  for (size_t k = 0; k < keep && k < shared.size(); ++k) take(shared[k].first, shared[k].second);
  std::uniform_int_distribution<int32_t> vertex(1, n);
  const size_t most = edges ? static_cast<size_t>(n) * (n + 1) / 2 : static_cast<size_t>(n) * n;
  while (chosen.size() < std::min(m, most)) take(vertex(rng), vertex(rng));
  std::shuffle(chosen.begin(), chosen.end(), rng);
  std::uniform_int_distribution<int> value(1, 9);
  for (const auto& [u, v] : chosen)
    AddLine(N, LineSpec{.from = u, .to = v, .value = static_cast<double>(value(rng)), .edge = edges});
  if (out) *out = chosen;
  return N;
}

void WriteNetwork(std::ofstream& json, const char* name, const net1* N, bool last = false) {
  json << "\"" << name << "\": {\"vertices_count\": " << N->dimen;
  WriteNetworkBodyJson(json, N);
  // WriteNetworkBodyJson ends the object with "}\n".
  if (!last) json << ",";
}

bool WriteCase(const std::string& dir, int index, std::mt19937& rng) {
  const bool edges = index % 2 == 1;
  const int32_t n = 3 + static_cast<int32_t>(rng() % 30);
  const size_t m = 1 + rng() % (static_cast<size_t>(n) * 3);
  std::vector<std::pair<int32_t, int32_t>> firstLines;
  kaz first = RandomNetwork(rng, n, m, edges, {}, 0, &firstLines);
  kaz second = RandomNetwork(rng, n, 1 + rng() % (static_cast<size_t>(n) * 3), edges, firstLines,
                             firstLines.size() / 2, nullptr);
  const int32_t t = 1 + static_cast<int32_t>(rng() % 20);
  kaz third = RandomNetwork(rng, t, rng() % (static_cast<size_t>(t) * 2 + 1), edges, {}, 0, nullptr);

  std::ofstream json(dir + "/case" + std::to_string(index) + ".json", std::ios::binary);
  json << "{\"directed\": " << (edges ? "false" : "true") << ",\n";
  WriteNetwork(json, "first", first);
  WriteNetwork(json, "second", second);
  WriteNetwork(json, "third", third);

  struct Run {
    const char* name;
    bool (*run)(kaz, kaz);
    bool useThird;
  };
  const Run runs[] = {
      {"intersect", [](kaz a, kaz b) { return IntersectNetworks({a, b}, true, 1); }, false},
      {"crossintersect", [](kaz a, kaz b) { return CrossIntersectNetworks({a, b}, true, 1); }, false},
      {"difference", [](kaz a, kaz b) { return IntersectNetworks({a, b}, false, 0); }, false},
      {"fuse", [](kaz a, kaz b) { return UnionOfLines({a, b}); }, false},
      {"addnet", [](kaz a, kaz b) { return UnionOfVertices({a, b}); }, true},
      {"transpose", [](kaz a, kaz) {
         CurrentNetwork = a;
         return TransposeNetwork(CurrentNetwork, true);
       }, false},
  };
  for (const Run& r : runs) {
    if (!r.run(first, r.useThird ? third : second)) return false;
    WriteNetwork(json, r.name, CurrentNetwork, &r == &runs[std::size(runs) - 1]);
  }
  json << "}\n";
  return static_cast<bool>(json.flush());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: twonet_interop_driver DIRECTORY\n");
    return 2;
  }
  ResetGlobals();
  HeadlessFrontend ui;
  ui.SetBatchMode(true);
  InstallFrontend(&ui);
  std::mt19937 rng(20240617);
  for (int index = 0; index < 40; ++index) {
    if (!WriteCase(argv[1], index, rng)) {
      std::fprintf(stderr, "twonet_interop_driver: case %d failed\n", index);
      return 1;
    }
  }
  return 0;
}

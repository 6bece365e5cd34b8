// Writes small networks with our structural layouts and measures as JSON for
// layouts_interop_check.py, which recomputes them with numpy, scipy and networkx:
//  - "mds": Pivot MDS with every vertex a pivot (2D) on connected networks;
//  - "eigen": the eigenvector layout's reported values and vectors for e1 e2 e3 and a mode;
//  - "corr": the correlation of layout and graph distances per weak component, with the
//    coordinates used.
// Every network: {"kind", "vertices", "lines": [[tail, head, edge, value], ...], ...}.
//
// usage: layouts_interop_driver FILE.json
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "draw/layout_eigen.h"
#include "draw/layout_measures.h"
#include "draw/layout_pivot_mds.h"
#include "model/core/network.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/session/frontend.h"
#include "interop_json.h"

namespace {

using namespace omrex;


void Lines(std::ostream& json, const net1* N) {
  json << ", \"vertices\": " << N->dimen << ", \"lines\": [";
  bool first = true;
  ForEachLine(N, [&](linesp p) {
    int32_t t = p->i, h = p->j;
    if (!p->edge) ArcEnds(p, t, h);
    json << (first ? "" : ", ") << "[" << t << ", " << h << ", " << (p->edge ? "true" : "false")
         << ", " << JsonNumber(p->val) << "]";
    first = false;
  });
  json << "]";
}

// A random network of n vertices: a spanning path when connected, then m more lines.
void RandomNetwork(std::mt19937& rng, int32_t n, int32_t m, bool connected, bool loops) {
  CreateNetwork(CurrentNetwork, n, 0);
  if (connected)
    for (int32_t v = 1; v < n; ++v)
      AddLine(CurrentNetwork, LineSpec{.from = v, .to = v + 1, .value = 1.0 + rng() % 4, .edge = true});
  for (int32_t k = 0; k < m; ++k) {
    const int32_t a = 1 + static_cast<int32_t>(rng() % n);
    int32_t b = 1 + static_cast<int32_t>(rng() % n);
    if (a == b && !loops) continue;
    AddLine(CurrentNetwork, LineSpec{.from = a, .to = b, .value = 1.0 + rng() % 4, .edge = rng() % 2 == 0});
  }
}

}  // namespace

int main(int argc, char** argv) {
  InteropDriverRun run(argc, argv, "layouts_interop_driver");
  if (!run.ok()) return 2;
  std::ofstream& json = run.json;
  json << "[";
  bool firstNet = true;
  auto head = [&](const char* kind) {
    json << (firstNet ? "\n" : ",\n") << "{\"kind\": \"" << kind << "\"";
    firstNet = false;
  };
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    std::mt19937 rng(seed);
    // Pivot MDS with all pivots.
    const int32_t n = 6 + static_cast<int32_t>(rng() % 25);
    RandomNetwork(rng, n, n / 2, true, false);
    LayoutCoords c = ReadLayout(*CurrentNetwork);
    RandomGenerator random(seed);
    PivotMdsLayout(*CurrentNetwork, c, {.count = n, .random = &random});
    head("mds");
    Lines(json, CurrentNetwork);
    std::vector<double> x(n + 1), y(n + 1);
    for (int32_t v = 1; v <= n; ++v) x[v] = c[v].x, y[v] = c[v].y;
    json << ", \"x\": " << JsonValues(x) << ", \"y\": " << JsonValues(y) << "}";

    // Eigenvector layouts in each mode, on connected and disconnected networks, with a
    // cycle and a grid among them.
    for (char mode : {'n', 's', 'd'}) {
      const int32_t m = 5 + static_cast<int32_t>(rng() % 20);
      RandomNetwork(rng, m, m, seed % 3 != 0, true);
      if (seed == 1 && mode == 'n') {
        CreateNetwork(CurrentNetwork, 8, 0);
        for (int32_t v = 1; v <= 8; ++v)
          AddLine(CurrentNetwork, LineSpec{.from = v, .to = v % 8 + 1, .edge = true});
      }
      if (seed == 2 && mode == 'n') {
        CreateNetwork(CurrentNetwork, 10, 0);
        for (int32_t v = 1; v <= 10; ++v) {
          if (v % 5 != 0) AddLine(CurrentNetwork, LineSpec{.from = v, .to = v + 1, .edge = true});
          if (v <= 5) AddLine(CurrentNetwork, LineSpec{.from = v, .to = v + 5, .edge = true});
        }
      }
      for (int32_t denseLimit : {1000, 0}) {
        const int32_t e1 = seed % 2 == 0 ? 0 : 1;
        const EigenLayoutResult r = ComputeEigenLayout(
            *CurrentNetwork, {.e1 = e1, .e2 = e1 + 1, .e3 = e1 + 2, .mode = mode, .denseLimit = denseLimit});
        head("eigen");
        Lines(json, CurrentNetwork);
        json << ", \"mode\": \"" << mode << "\", \"e\": [" << e1 << ", " << e1 + 1 << ", " << e1 + 2
             << "], \"ok\": " << (r.ok ? "true" : "false");
        if (r.ok)
          json << ", \"m\": " << JsonNumber(r.m) << ", \"values\": [" << JsonNumber(r.values[0]) << ", "
               << JsonNumber(r.values[1]) << ", " << JsonNumber(r.values[2]) << "], \"x\": " << JsonValues(r.x)
               << ", \"y\": " << JsonValues(r.y) << ", \"z\": " << JsonValues(r.z);
        json << "}";
      }
    }

    // The correlation on a random layout.
    const int32_t k = 5 + static_cast<int32_t>(rng() % 40);
    RandomNetwork(rng, k, k, false, true);
    c = ReadLayout(*CurrentNetwork);
    for (int32_t v = 1; v <= k; ++v) c[v] = {(rng() % 1000) / 1000.0, (rng() % 1000) / 1000.0, (rng() % 1000) / 1000.0};
    const auto corr = LayoutGeodesicCorrelation(*CurrentNetwork, c);
    head("corr");
    Lines(json, CurrentNetwork);
    std::vector<double> cx(k + 1), cy(k + 1), cz(k + 1);
    for (int32_t v = 1; v <= k; ++v) cx[v] = c[v].x, cy[v] = c[v].y, cz[v] = c[v].z;
    json << ", \"x\": " << JsonValues(cx) << ", \"y\": " << JsonValues(cy) << ", \"z\": " << JsonValues(cz)
         << ", \"components\": [";
    for (size_t i = 0; i < corr.size(); ++i)
      json << (i ? ", " : "") << "[" << corr[i].size << ", " << JsonNumber(corr[i].r) << "]";
    json << "]}";
  }
  json << "\n]\n";
  return 0;
}

// Builds random networks with arcs, edges, loops and multiple lines, 1-mode and 2-mode, and
// runs on them Multiply Networks (codes 1, 21, 22), Get Loops only, and the rows and columns
// of 2-mode networks (the product with the transpose, and the network with multiple lines);
// writes the inputs and the results as JSON for products_interop_check.py, which computes
// the same products with scipy.sparse.
//
// Values are small integers (some 0 and negative), so that sums do not depend on their
// order. Each case is {"name", "command", "code", "rows", "loops", "first": NETWORK,
// "second": NETWORK, "result": [[from, to, edge, value], ...] or "vector": [...]}, a
// NETWORK being {"vertices", "first_mode", "lines": [[from, to, edge, value], ...]}.
//
// usage: products_interop_driver FILE.json
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "model/core/network.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/session/frontend.h"
#include "netops/products_commands.h"

namespace {

using namespace omrex;

std::string LinesJson(const net1* N) {
  std::string out = "[";
  bool first = true;
  ForEachLine(N, [&](linesp p) {
    int32_t from = p->i, to = p->j;
    if (!p->edge) ArcEnds(p, from, to);
    out += (first ? "[" : ", [") + std::to_string(from) + ", " + std::to_string(to) + ", " +
           (p->edge ? "true" : "false") + ", " + std::to_string(static_cast<long long>(p->val)) + "]";
    first = false;
  });
  return out + "]";
}

std::string NetworkJson(const net1* N) {
  return "{\"vertices\": " + std::to_string(N->dimen) + ", \"first_mode\": " + std::to_string(N->dimen2) +
         ", \"lines\": " + LinesJson(N) + "}";
}

// A network of rows + columns vertices (1-mode when columns is 0) with m random lines; in a
// 2-mode network every line joins a row to a column (arcs either way) unless inside is set,
// which adds lines within the modes (they have no place in the products).
kaz Random(std::mt19937& rng, int32_t rows, int32_t columns, int32_t m, bool inside) {
  const int32_t n = rows + columns;
  CreateNetwork(CurrentNetwork, n, columns > 0 ? rows : 0);
  kaz N = CurrentNetwork;
  auto value = [&] { return static_cast<double>(static_cast<int32_t>(rng() % 7) - 2); };
  for (int32_t k = 0; k < m; ++k) {
    int32_t u = 1 + static_cast<int32_t>(rng() % n), v = 1 + static_cast<int32_t>(rng() % n);
    if (columns > 0 && !(inside && k % 7 == 0)) {
      u = 1 + static_cast<int32_t>(rng() % rows);
      v = rows + 1 + static_cast<int32_t>(rng() % columns);
      if (rng() % 3 == 0) std::swap(u, v);
    }
    const bool edge = rng() % 3 == 0;
    AddLine(N, LineSpec{.from = u, .to = v, .value = value(), .edge = edge});
    if (rng() % 5 == 0) AddLine(N, LineSpec{.from = u, .to = v, .value = value(), .edge = edge});
  }
  return N;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: products_interop_driver FILE.json\n");
    return 2;
  }
  ResetGlobals();
  HeadlessFrontend ui;
  ui.SetBatchMode(true);
  InstallFrontend(&ui);

  std::ofstream json(argv[1], std::ios::binary);
  json << "[";
  bool firstCase = true;
  auto emit = [&](const std::string& name, const std::string& command, int32_t code, bool rows, bool loops,
                  const net1* a, const net1* b, const std::string& result) {
    json << (firstCase ? "\n" : ",\n") << "{\"name\": \"" << name << "\", \"command\": \"" << command
         << "\", \"code\": " << code << ", \"rows\": " << (rows ? "true" : "false")
         << ", \"loops\": " << (loops ? "true" : "false") << ",\n \"first\": " << NetworkJson(a)
         << ",\n \"second\": " << NetworkJson(b ? b : a) << ",\n " << result << "}";
    firstCase = false;
  };
  int failures = 0;
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    std::mt19937 rng(seed);
    const std::string name = "seed " + std::to_string(seed);
    if (seed % 3 == 1) {
      // Two 1-mode networks of one size, and a network by itself.
      // Every other pair dense enough that rows of the product gather many products.
      const int32_t n = 5 + static_cast<int32_t>(rng() % 20), m = (seed % 4 == 1 ? 3 : 25) * n;
      kaz A = Random(rng, n, 0, m, false);
      kaz B = seed % 2 ? A : Random(rng, n, 0, m, false);
      if (!MultiplyNetworks(A, B, 1)) ++failures;
      emit(name, "MULTIPLYNET", 1, false, false, A, B, "\"result\": " + LinesJson(CurrentNetwork));
      if (!MultiplyNetworksLoopsOnly(A, B, 1)) ++failures;
      std::string vector = "\"vector\": [";
      for (int32_t v = 1; v <= CurrentVector->dimen; ++v)
        vector += (v > 1 ? ", " : "") + std::to_string(static_cast<long long>(CurrentVector->p[static_cast<size_t>(v)]));
      emit(name, "MULTIPLYNETDIAG", 1, false, false, A, B, vector + "]");
    } else if (seed % 3 == 2) {
      // 2-mode networks: r x k by k x r (square, code 21) and k x s (code 22), with lines
      // inside the modes that the products leave out.
      const int32_t r = 2 + static_cast<int32_t>(rng() % 8), k = 2 + static_cast<int32_t>(rng() % 8),
                    s = 2 + static_cast<int32_t>(rng() % 8);
      kaz A = Random(rng, r, k, 4 * (r + k), true);
      kaz B = Random(rng, k, r, 4 * (r + k), true);
      kaz C = Random(rng, k, s, 4 * (k + s), true);
      if (!MultiplyNetworks(A, B, 21)) ++failures;
      emit(name, "MULTIPLYNET", 21, false, false, A, B, "\"result\": " + LinesJson(CurrentNetwork));
      if (!MultiplyNetworks(A, C, 22)) ++failures;
      emit(name, "MULTIPLYNET", 22, false, false, A, C, "\"result\": " + LinesJson(CurrentNetwork));
      if (!MultiplyNetworksLoopsOnly(A, B, 21)) ++failures;
      std::string vector = "\"vector\": [";
      for (int32_t v = 1; v <= CurrentVector->dimen; ++v)
        vector += (v > 1 ? ", " : "") + std::to_string(static_cast<long long>(CurrentVector->p[static_cast<size_t>(v)]));
      emit(name, "MULTIPLYNETDIAG", 21, false, false, A, B, vector + "]");
    } else {
      // The rows and the columns of a 2-mode network.
      const int32_t r = 2 + static_cast<int32_t>(rng() % 15), k = 2 + static_cast<int32_t>(rng() % 15);
      kaz A = Random(rng, r, k, 3 * (r + k), false);
      for (bool rows : {true, false})
        for (bool loops : {false, true}) {
          CurrentNetwork = A;
          if (!AffiliationProductNetwork(CurrentNetwork, rows, loops)) ++failures;
          emit(name, "AFFILMULT", 0, rows, loops, A, nullptr, "\"result\": " + LinesJson(CurrentNetwork));
          CurrentNetwork = A;
          if (!AffiliationToOneMode(CurrentNetwork, rows, loops, true, nullptr)) ++failures;
          emit(name, "AFFIL", 0, rows, loops, A, nullptr, "\"result\": " + LinesJson(CurrentNetwork));
        }
    }
  }
  json << "\n]\n";
  json.close();
  if (failures > 0 || !json) {
    std::fprintf(stderr, "products_interop_driver: %d commands failed\n", failures);
    return 1;
  }
  return 0;
}

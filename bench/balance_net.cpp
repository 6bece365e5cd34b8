// The signed-network searches and the travelling-salesman order on generated data, timed.
//
// usage: balance_net balance VERTICES LINES CLUSTERS REPETITIONS
//          a random signed network (edges, values -3..3 without 0, a third negative) and a
//          random partition into CLUSTERS; times the structural balance search; prints
//          "seconds", "error" and "solutions".
//        balance_net tsp VERTICES REPETITIONS POINTS_FILE [plain]
//          random points in the unit square (written to POINTS_FILE, one "x y" a line) and
//          the complete network of their distances times 1000, rounded; times the search
//          from the identity order; prints "seconds", "length" and "tour" (a hash of the
//          order found). "plain" scans every move instead of following near neighbours,
//          which must find the same tour.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "blockmodel/signed_balance.h"
#include "blockmodel/tsp_order.h"
#include "model/core/network.h"
#include "model/core/program_state.h"
#include "model/session/frontend.h"

namespace {

using namespace omrex;

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

int Balance(int32_t n, int32_t m, int32_t k, int32_t repetitions) {
  std::mt19937 rng(20261213);
  CreateNetwork(CurrentNetwork, n, 0);
  for (int32_t l = 0; l < m; ++l) {
    const int32_t a = 1 + static_cast<int32_t>(rng() % n);
    int32_t b = 1 + static_cast<int32_t>(rng() % n);
    if (b == a) b = a % n + 1;
    const double magnitude = 1 + static_cast<double>(rng() % 3);
    AddLine(CurrentNetwork, LineSpec{.from = a, .to = b,
                                     .value = rng() % 3 == 0 ? -magnitude : magnitude,
                                     .edge = true});
  }
  std::vector<int32_t> start(static_cast<size_t>(n) + 1);
  for (int32_t v = 1; v <= n; ++v) start[static_cast<size_t>(v)] = 1 + static_cast<int32_t>(rng() % k);
  start[1] = k;
  const auto t0 = std::chrono::steady_clock::now();
  const SignedLines L = BuildSignedLines(*CurrentNetwork);
  RandomGenerator random(12345);
  StructuralBalanceParams params;
  params.repetitions = repetitions;
  params.random = &random;
  const StructuralBalanceResult r = StructuralBalanceSearch(L, start, params);
  std::printf("seconds: %.3f\nerror: %.2f\nsolutions: %zu\n", Seconds(t0), r.best,
              r.solutions.size());
  return 0;
}

int Tsp(int32_t n, int32_t repetitions, const char* pointsFile, bool plain) {
  std::mt19937 rng(20261214);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<double> x(static_cast<size_t>(n) + 1), y(static_cast<size_t>(n) + 1);
  std::ofstream points(pointsFile);
  for (int32_t v = 1; v <= n; ++v) {
    x[static_cast<size_t>(v)] = unit(rng);
    y[static_cast<size_t>(v)] = unit(rng);
    points << x[static_cast<size_t>(v)] << " " << y[static_cast<size_t>(v)] << "\n";
  }
  CreateNetwork(CurrentNetwork, n, 0);
  for (int32_t i = 1; i <= n; ++i)
    for (int32_t j = i + 1; j <= n; ++j) {
      const double d = std::hypot(x[static_cast<size_t>(i)] - x[static_cast<size_t>(j)],
                                  y[static_cast<size_t>(i)] - y[static_cast<size_t>(j)]);
      AddLine(CurrentNetwork, LineSpec{.from = i, .to = j, .value = std::max(1.0, std::round(1000 * d)), .edge = true});
    }
  const auto t0 = std::chrono::steady_clock::now();
  const std::vector<double> M = TspMatrix(*CurrentNetwork, {});
  std::vector<int32_t> start(static_cast<size_t>(n) + 1);
  for (int32_t v = 1; v <= n; ++v) start[static_cast<size_t>(v)] = v;
  RandomGenerator random(777);
  TspParams params;
  params.repetitions = repetitions;
  params.random = &random;
  params.scan = plain ? TspScan::Plain : TspScan::Near;
  const TspResult r = TspSearch(M, n, start, params);
  uint64_t hash = 1469598103934665603ull;
  for (int32_t v = 1; v <= n; ++v) hash = (hash ^ static_cast<uint64_t>(r.tour[static_cast<size_t>(v)])) * 1099511628211ull;
  std::printf("seconds: %.3f\nlength: %.0f\ntour: %016llx\n", Seconds(t0), r.best,
              static_cast<unsigned long long>(hash));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  ResetGlobals();
  HeadlessFrontend ui;
  ui.SetBatchMode(true);
  InstallFrontend(&ui);
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "balance" && argc == 6)
    return Balance(std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]));
  if (mode == "tsp" && (argc == 5 || (argc == 6 && std::string(argv[5]) == "plain")))
    return Tsp(std::atoi(argv[2]), std::atoi(argv[3]), argv[4], argc == 6);
  std::fprintf(stderr,
               "usage: balance_net balance VERTICES LINES CLUSTERS REPETITIONS\n"
               "       balance_net tsp VERTICES REPETITIONS POINTS_FILE [plain]\n");
  return 2;
}

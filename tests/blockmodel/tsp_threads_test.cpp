// The travelling-salesman search with its scans shared among threads: the tour and length
// found on one CPU are found on several.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "blockmodel/tsp_order.h"
#include "model/core/parallel.h"

namespace omrex {
namespace {

// An m x m symmetric matrix (row-major from index 1) with a cheap ring 1, 2, .., m of
// entries 1 to 3 among dear entries of 10 to 40: few distinct values, so that many moves
// gain alike and the first in the scan's order must win wherever the threads cut it.
std::vector<double> RingMatrix(int32_t m, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<double> M(static_cast<size_t>(m) * static_cast<size_t>(m) + 1);
  auto at = [&](int32_t i, int32_t j) -> double& {
    return M[static_cast<size_t>(i - 1) * static_cast<size_t>(m) + static_cast<size_t>(j)];
  };
  for (int32_t i = 1; i <= m; ++i) {
    at(i, i) = 10000;
    for (int32_t j = i + 1; j <= m; ++j) at(i, j) = at(j, i) = 10 + static_cast<double>(rng() % 31);
  }
  for (int32_t i = 1; i <= m; ++i) {
    const int32_t j = i % m + 1;
    at(i, j) = at(j, i) = 1 + static_cast<double>(rng() % 3);
  }
  return M;
}

// The ring with a few pairs of vertices swapped and a few stretches reversed.
std::vector<int32_t> SpoiltRing(int32_t m, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<int32_t> tour(static_cast<size_t>(m) + 1);
  for (int32_t v = 1; v <= m; ++v) tour[static_cast<size_t>(v)] = v;
  auto place = [&] { return 1 + static_cast<size_t>(rng() % static_cast<uint32_t>(m)); };
  for (int k = 0; k < 6; ++k) std::swap(tour[place()], tour[place()]);
  for (int k = 0; k < 3; ++k) {
    size_t a = place(), b = place();
    if (a > b) std::swap(a, b);
    std::reverse(tour.begin() + static_cast<ptrdiff_t>(a), tour.begin() + static_cast<ptrdiff_t>(b) + 1);
  }
  return tour;
}

// The plain scan shares its anchors among threads from 200 vertices on, the near-neighbour
// scan and the building of its lists from 4000.
TEST(TspThreadsTest, ScansOnSeveralCpusChooseTheMovesOfOne) {
  struct AllCpusAgain {
    ~AllCpusAgain() { LimitUsableCpus(0); }
  } restore;
  const struct {
    int32_t m;
    TspScan scan;
  } cases[] = {{240, TspScan::Plain}, {4000, TspScan::Near}};
  for (const auto& c : cases) {
    const std::vector<double> M = RingMatrix(c.m, 5);
    const std::vector<int32_t> start = SpoiltRing(c.m, 11);
    std::vector<int32_t> one = start;
    LimitUsableCpus(1);
    const double oneLength = TspThreeOpt(M, c.m, one, c.scan);
    ASSERT_LT(oneLength, TspTourLength(M, c.m, start)) << c.m;
    for (const int cpus : {3, 0}) {
      SCOPED_TRACE("m " + std::to_string(c.m) + " on " + std::to_string(cpus) + " CPUs (0: all)");
      LimitUsableCpus(cpus);
      std::vector<int32_t> many = start;
      EXPECT_EQ(TspThreeOpt(M, c.m, many, c.scan), oneLength);
      EXPECT_EQ(many, one);
    }
  }
}

}  // namespace
}  // namespace omrex

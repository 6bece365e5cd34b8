// The travelling-salesman search with its scans shared among threads: the tour and length
// found on one thread are found on several, which the tests ask for whatever the machine's
// CPUs (the program takes one for each usable CPU).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "blockmodel/tsp_order.h"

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

// The plain scan shares its anchors among threads from 200 vertices on, in parts of 16
// anchors and more; 203 leaves the last part of each scan shorter. (The near-neighbour scan
// shares its work from 4000 vertices on, a search of seconds on one CPU: the second test
// lowers that.)
TEST(TspThreadsTest, ScansOnSeveralCpusChooseTheMovesOfOne) {
  constexpr int32_t m = 203;
  const std::vector<double> M = RingMatrix(m, 5);
  const std::vector<int32_t> start = SpoiltRing(m, 11);
  std::vector<int32_t> one = start;
  const double oneLength = TspThreeOpt(M, m, one, TspScan::Plain, 1);
  ASSERT_LT(oneLength, TspTourLength(M, m, start));
  for (const int threads : {4, 0}) {  // four, and the machine's own count
    SCOPED_TRACE(threads);
    std::vector<int32_t> many = start;
    EXPECT_EQ(TspThreeOpt(M, m, many, TspScan::Plain, threads), oneLength);
    EXPECT_EQ(many, one);
  }
}

// The near-neighbour scan on several CPUs: its lists are built row by row on the threads,
// and each pass shares its anchors among them. With this matrix and start a pass finds
// moves of equal gain in two parts (few do: the near scan settles on large gains), so a
// pass that kept the later of them would choose another tour.
TEST(TspThreadsTest, NearNeighbourScansOnSeveralCpusChooseTheMovesOfOne) {
  struct Restore {
    ~Restore() { TspNearParallelMinimum = 4000; }
  } restore;
  TspNearParallelMinimum = 0;
  constexpr int32_t m = 203;
  const std::vector<double> M = RingMatrix(m, 11);
  const std::vector<int32_t> start = SpoiltRing(m, 111);
  std::vector<int32_t> one = start;
  const double oneLength = TspThreeOpt(M, m, one, TspScan::Near, 1);
  ASSERT_LT(oneLength, TspTourLength(M, m, start));
  for (const int threads : {4, 0}) {
    SCOPED_TRACE(threads);
    std::vector<int32_t> many = start;
    EXPECT_EQ(TspThreeOpt(M, m, many, TspScan::Near, threads), oneLength);
    EXPECT_EQ(many, one);
  }
  // The whole search with its repetitions too, from the same random tours.
  TspParams params{.repetitions = 3, .scan = TspScan::Near, .threads = 1};
  RandomGenerator oneRandom(7), manyRandom(7);
  params.random = &oneRandom;
  const TspResult oneSearch = TspSearch(M, m, start, params);
  params.random = &manyRandom;
  params.threads = 4;
  const TspResult manySearch = TspSearch(M, m, start, params);
  EXPECT_EQ(manySearch.tour, oneSearch.tour);
  EXPECT_EQ(manySearch.best, oneSearch.best);
}

}  // namespace
}  // namespace omrex

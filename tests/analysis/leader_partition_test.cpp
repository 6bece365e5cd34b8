#include "analysis/leader_partition.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "analysis/leader_partition_commands.h"
#include "model/core/random.h"
#include "model/core/sorting.h"
#include "netops/netops_test_support.h"

namespace omrex::test {
namespace {

class LeaderPartitionTest : public NetworkCommandTest {
 protected:
  static bool Replay(const std::string& line) {
    return NetworkCommandTest::Replay(LeaderPartitionCommands(), line);
  }
  static std::vector<double> Xs(const net1* N) {
    std::vector<double> x;
    for (int32_t v = 1; v <= N->dimen; ++v) x.push_back(N->vd[static_cast<size_t>(v)]->x);
    return x;
  }
  bool Reported(const std::string& line) const {
    for (const std::string& l : Report().Lines())
      if (l == line) return true;
    return false;
  }
};

// The passes as written, on the rings: the mean in doubles rounded by the current rounding
// mode (to nearest, halves to even), the range searched over the values.
LeaderOutcome ReferenceLeader(const net1& N, std::vector<int32_t> c) {
  const int32_t n = N.dimen;
  LeaderOutcome out;
  std::vector<int32_t> order;
  bool changed = true;
  while (changed && out.passes < 500) {
    RandomPermutation(order, n);
    changed = false;
    for (int32_t k = 1; k <= n; ++k) {
      const int32_t v = order[k];
      double sum = 0;
      int count = 0;
      ForEachLineAt(&N, v, ModeAll, [&](const lines* l) {
        sum += c[OtherEnd(l, v)];
        ++count;
      });
      if (count == 0) continue;
      const auto e = static_cast<int32_t>(std::nearbyint(sum / count));
      if (e != c[v]) c[v] = e, changed = true;
    }
    const int32_t lo = *std::min_element(c.begin() + 1, c.end());
    const int32_t hi = *std::max_element(c.begin() + 1, c.end());
    if (lo != hi) {
      out.x.assign(n + 1, 0.0);
      for (int32_t v = 1; v <= n; ++v) out.x[v] = double(c[v] - lo) / (hi - lo) * 0.9 + 0.05;
    }
    for (int32_t v = 1; v <= n; ++v) c[v] += 1 - lo;
    out.clusters = int64_t{hi} - lo + 1;
    ++out.passes;
  }
  out.values = std::move(c);
  return out;
}

// The path 1-2-3 with values 1, 5 and 9 ends with one cluster; the command reports, labels,
// logs and leaves the x coordinates of the last pass that spread the values.
TEST_F(LeaderPartitionTest, PathEndsInOneCluster) {
  kaz N = BuildWith(3, {{.from = 1, .to = 2, .edge = true}, {.from = 2, .to = 3, .edge = true}});
  clu1* C = Partition({1, 5, 9});
  for (int32_t v = 1; v <= 3; ++v) N->vd[v]->x = 0.125;
  SetTestSeeds({7});
  ASSERT_TRUE(LeaderPartition());
  EXPECT_EQ(Classes(CurrentPartition), (std::vector<int32_t>{1, 1, 1}));
  EXPECT_EQ(Classes(C), (std::vector<int32_t>{1, 5, 9}));
  EXPECT_TRUE(Reported("Leader partition"));
  EXPECT_TRUE(Reported("Number of clusters: 1"));
  EXPECT_EQ(CurrentPartition->vsebina, "2.  Leader partition starting with C1 according to N1 (3)");
  EXPECT_EQ(LastLogLine(), "C 2 LEADERC 1 1 (3)");
  EXPECT_FALSE(Report().commandRunning);

  SetRandomSeed(7);
  const std::vector<int32_t> start{0, 1, 5, 9};
  const LeaderOutcome expected = ReferenceLeader(*N, start);
  EXPECT_TRUE(Reported("Number of repetitions: " + std::to_string(expected.passes)));
  // Unless the first pass already made the values equal, x keeps the last spread.
  if (expected.x.empty())
    EXPECT_EQ(Xs(N), std::vector<double>(3, 0.125));
  else
    EXPECT_EQ(Xs(N), std::vector<double>(expected.x.begin() + 1, expected.x.end()));
}

// A stable partition takes one pass, is still shifted to start at 1 and places the
// vertices; a vertex without lines keeps its value; negative values give the full range.
// Complete graphs of values near the missing code stay as they are (a 32-bit sum of their
// neighbours would overflow).
TEST_F(LeaderPartitionTest, StablePartitionsTakeOnePass) {
  struct Case {
    std::vector<int32_t> values;
    std::vector<int32_t> result;
    const char* clusters;
    std::vector<double> x;  // empty: no x written
  };
  const Case cases[] = {
      {{3, 3, 7, 7, 10}, {1, 1, 5, 5, 8}, "8", {0.05, 0.05, 4.0 / 7 * 0.9 + 0.05, 4.0 / 7 * 0.9 + 0.05, 0.95}},
      {{-9, -9, -2, -2, -5}, {1, 1, 8, 8, 5}, "8", {0.05, 0.05, 0.95, 0.95, 4.0 / 7 * 0.9 + 0.05}},
      {{-4, -4, -4, -4, -4}, {1, 1, 1, 1, 1}, "1", {}},
      {{999999990, 999999990, 999999990, 999999990, 999999990}, {1, 1, 1, 1, 1}, "1", {}},
  };
  for (const Case& c : cases) {
    Fresh();
    const bool complete = c.values[0] > 0 && c.values[0] == c.values[4];
    kaz N = complete ? BuildWith(5, {{.from = 1, .to = 2, .edge = true}, {.from = 1, .to = 3, .edge = true},
                                     {.from = 1, .to = 4, .edge = true}, {.from = 2, .to = 3, .edge = true},
                                     {.from = 2, .to = 4, .edge = true}, {.from = 3, .to = 4, .edge = true},
                                     {.from = 5, .to = 5, .edge = true}})
                     : BuildWith(5, {{.from = 1, .to = 2, .edge = true}, {.from = 3, .to = 4}, {.from = 4, .to = 3}});
    for (int32_t v = 1; v <= 5; ++v) N->vd[v]->x = 0.125;
    Partition(c.values);
    ASSERT_TRUE(LeaderPartition());
    EXPECT_EQ(Classes(CurrentPartition), c.result);
    EXPECT_TRUE(Reported(std::string("Number of clusters: ") + c.clusters)) << c.clusters;
    EXPECT_TRUE(Reported("Number of repetitions: 1"));
    const std::vector<double> x = Xs(N);
    if (c.x.empty()) {
      EXPECT_EQ(x, std::vector<double>(5, 0.125));
    } else {
      for (size_t v = 0; v < 5; ++v) EXPECT_NEAR(x[v], c.x[v], 1e-12) << v + 1;
    }
  }
}

// On random networks with loops, parallel lines, arcs both ways and isolated vertices, with
// small values (many means fall on a half) and large ones, the passes equal the ones done on
// the rings.
TEST_F(LeaderPartitionTest, AgreesWithThePassesOnTheRings) {
  int multiPass = 0;
  for (uint32_t seed = 1; seed <= 120; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    const int32_t n = 2 + static_cast<int32_t>(rng() % 30);
    kaz N = Build(n);
    const int32_t m = static_cast<int32_t>(rng() % (2 * n + 1));
    for (int32_t k = 0; k < m; ++k) {
      const int32_t a = 1 + static_cast<int32_t>(rng() % n);
      const int32_t b = rng() % 6 == 0 ? a : 1 + static_cast<int32_t>(rng() % n);
      Add(N, {.from = a, .to = b, .edge = rng() % 2 == 0});
      if (rng() % 5 == 0) Add(N, {.from = a, .to = b});
    }
    std::vector<int32_t> values(static_cast<size_t>(n) + 1, 0);
    const int32_t spread = seed % 3 == 0 ? 400000000 : 6;
    for (int32_t v = 1; v <= n; ++v)
      values[v] = static_cast<int32_t>(rng() % (2 * spread + 1)) - spread;
    SetRandomSeed(seed);
    const LeaderOutcome got = LeaderValues(*N, values, ProgramRandom());
    SetRandomSeed(seed);
    const LeaderOutcome expected = ReferenceLeader(*N, values);
    EXPECT_EQ(got.values, expected.values);
    EXPECT_EQ(got.passes, expected.passes);
    EXPECT_EQ(got.clusters, expected.clusters);
    EXPECT_EQ(got.x, expected.x);
    if (got.passes > 2) ++multiPass;
  }
  EXPECT_GT(multiPass, 30);
}

// Sizes that differ are refused by the command and its replay alike; the log line replays
// to the same partition and the same coordinates when the seed is the same.
TEST_F(LeaderPartitionTest, RefusalsAndReplay) {
  kaz N = BuildWith(4, {{.from = 1, .to = 2}, {.from = 2, .to = 3}, {.from = 3, .to = 4}, {.from = 4, .to = 1}});
  Partition({1, 2, 3});
  EXPECT_FALSE(LeaderPartition());
  EXPECT_EQ(ui.warnings.back(), "Network and Partition of equal size needed.");
  EXPECT_TRUE(Replay("C 2 LEADERC 1 1 (4)"));  // warned, the run goes on
  EXPECT_EQ(ui.warnings.size(), 2u);
  EXPECT_EQ(ListLength(PartitionList), 1);
  EXPECT_TRUE(LogLines().empty());
  EXPECT_FALSE(Report().commandRunning);

  Partition({1, 4, 8, 13});
  SetTestSeeds({5, 5});
  ASSERT_TRUE(LeaderPartition());
  const std::vector<int32_t> first = Classes(CurrentPartition);
  const std::vector<double> x = Xs(N);
  EXPECT_EQ(LastLogLine(), "C 3 LEADERC 2 1 (4)");
  for (int32_t v = 1; v <= 4; ++v) N->vd[v]->x = 0;
  ASSERT_TRUE(Replay("C 3 LEADERC 2 1 (4)"));
  EXPECT_EQ(Classes(CurrentPartition), first);
  EXPECT_EQ(Xs(N), x);
  EXPECT_EQ(LastLogLine(), "C 4 LEADERC 2 1 (4)");
}

}  // namespace
}  // namespace omrex::test

#include "netops/pathfinder.h"

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "model/session/command_memory.h"
#include "netops/netops_test_support.h"
#include "netops/pathfinder_commands.h"

namespace omrex {
namespace {

// The reduction as the definition spells it: the matrix from the shortest line of each
// pair, the rounds over i and j (j >= i and the copy to (j, i) for edges only), the
// diagonal set to 0 after each round, then the lines whose value equals their cell.
// General r combines as max * (1 + (min / max)^r)^(1/r), as the program does.
std::vector<uint8_t> Definition(const net1* N, double r) {
  const int32_t n = N->dimen;
  std::vector<std::vector<double>> D(n + 1, std::vector<double>(n + 1, RealInfinity));
  bool undirected = true;
  ForEachLine(N, [&](const lines* l) {
    int32_t t = 0, h = 0;
    ArcEnds(l, t, h);
    D[t][h] = std::min(D[t][h], l->val);
    if (l->edge) D[h][t] = std::min(D[h][t], l->val);
    undirected = undirected && l->edge;
  });
  const auto combine = [&](double a, double b) {
    if (r == 0) return std::max(a, b);
    if (r == 1) return a + b;
    if (r == 2) return std::sqrt(a * a + b * b);
    const double hi = std::max(a, b), lo = std::min(a, b);
    return hi <= 0 ? hi : hi * std::pow(1 + std::pow(lo / hi, r), 1 / r);
  };
  for (int32_t k = 1; k <= n; ++k) {
    for (int32_t i = 1; i <= n; ++i)
      for (int32_t j = undirected ? i : 1; j <= n; ++j) {
        D[i][j] = std::min(D[i][j], combine(D[i][k], D[k][j]));
        if (undirected) D[j][i] = D[i][j];
      }
    D[k][k] = 0;
  }
  std::vector<uint8_t> keep;
  ForEachLine(N, [&](const lines* l) {
    int32_t t = 0, h = 0;
    ArcEnds(l, t, h);
    keep.push_back(l->val == D[t][h]);
  });
  return keep;
}

class PathfinderTest : public test::NetworkCommandTest {
 protected:
  static std::vector<uint8_t> Keep(double r) { return PathfinderSurvivors(*CurrentNetwork, {.r = r}); }
};

// Directed and undirected networks with loops, parallel lines and, for the r that allow
// them, negative values; integer values so that sums tie exactly.
TEST_F(PathfinderTest, SurvivorsFollowTheDefinition) {
  for (uint32_t seed = 1; seed <= 48; ++seed) {
    Fresh();
    std::mt19937 rng(seed);
    const double r = std::array{0.0, 1.0, 2.0, 3.5}[seed % 4];
    const bool undirected = seed % 3 == 0, negative = seed % 8 < 3 && r != 3.5;
    const int32_t n = 3 + static_cast<int32_t>(rng() % 12);
    kaz N = Build(n);
    const int32_t m = n + static_cast<int32_t>(rng() % (3 * n));
    for (int32_t k = 0; k < m; ++k) {
      const auto x = 1 + static_cast<int32_t>(rng() % n);
      const auto y = rng() % 10 == 0 ? x : 1 + static_cast<int32_t>(rng() % n);
      double value = static_cast<double>(rng() % 6);
      if (negative && rng() % 9 == 0) value = -value;
      Add(N, {x, y, value, undirected});
    }
    SCOPED_TRACE("seed " + std::to_string(seed) + " r " + std::to_string(r));
    EXPECT_EQ(Keep(r), Definition(N, r));
  }
}

TEST_F(PathfinderTest, Cases) {
  const L one{1, 2, 1, true}, other{2, 3, 1, true};
  // 1, 1 and 3: r = 1 removes the 3; with 2 it stays (2 = 2); r = Inf keeps only the 1s.
  BuildWith(3, {one, other, {1, 3, 3, true}});
  EXPECT_EQ(Keep(1), (std::vector<uint8_t>{1, 1, 0}));
  EXPECT_EQ(Keep(0), (std::vector<uint8_t>{1, 1, 0}));
  Fresh();
  BuildWith(3, {one, other, {1, 3, 2, true}});
  EXPECT_EQ(Keep(1), (std::vector<uint8_t>{1, 1, 1}));
  EXPECT_EQ(Keep(0), (std::vector<uint8_t>{1, 1, 0}));
  // 3, 4, 5 with r = 2: the 5 stays.
  Fresh();
  BuildWith(3, {{1, 2, 3, true}, {2, 3, 4, true}, {1, 3, 5, true}});
  EXPECT_EQ(Keep(2), (std::vector<uint8_t>{1, 1, 1}));
  // Parallel lines: only those of the shortest value stay; a loop only with value 0.
  Fresh();
  BuildWith(2, {{1, 2, 4}, {1, 2, 2}, {1, 2, 2}, {1, 1, 0}, {2, 2, 1}});
  EXPECT_EQ(Keep(1), (std::vector<uint8_t>{0, 1, 1, 1, 0}));
  // r = 400 with values 10, 10 and 10.5: the path through 2 has length 10 * 2^(1/400),
  // shorter than 10.5, though 10^400 is beyond any double.
  Fresh();
  BuildWith(3, {{1, 2, 10}, {2, 3, 10}, {1, 3, 10.5}});
  EXPECT_EQ(Keep(400), (std::vector<uint8_t>{1, 1, 0}));
  // And values far below 1, where a^r would be 0: 0.01 and 0.01 against 0.0101.
  Fresh();
  BuildWith(3, {{1, 2, 0.01}, {2, 3, 0.01}, {1, 3, 0.0101}});
  EXPECT_EQ(Keep(400), (std::vector<uint8_t>{1, 1, 0}));
}

TEST_F(PathfinderTest, CommandCopiesSurvivorsLabelsAndLogs) {
  BuildWith(3, {{1, 2, 1, true, 2, "a"}, {2, 3, 1, false, 1, "b"}, {1, 3, 3, false, 5, "c"}});
  ASSERT_TRUE(Pathfinder(1));
  ASSERT_EQ(CurrentNetwork, Network(2));
  EXPECT_EQ(CurrentNetwork->vsebina, "2. Pathfinder of N1 [1.00] (3)");
  EXPECT_EQ(CurrentNetwork->vd[1], Network(1)->vd[1]);
  EXPECT_EQ(Lines(CurrentNetwork),
            (std::vector<Seen>{{1, 2, true, 1, 2, "a"}, {2, 3, false, 1, 1, "b"}}));
  EXPECT_EQ(LastLogLine(), "N 2 PATHFINDER 1 1.00000 (3)");
  const std::vector<std::string>& report = Report().Lines();
  EXPECT_NE(std::find(report.begin(), report.end(), "Pathfinder [r=1.00]"), report.end());

  CurrentNetwork = Network(1);
  ASSERT_TRUE(Replay(PathfinderCommands(), "N 2 PATHFINDER 1 0.00000 (3)"));
  EXPECT_EQ(CurrentNetwork->vsebina, "3. Pathfinder of N1 [Inf] (3)");
  EXPECT_EQ(LastLogLine(), "N 3 PATHFINDER 1 0.00000 (3)");
  // An r that 5 decimals would lose is logged so that it comes back.
  CurrentNetwork = Network(1);
  ASSERT_TRUE(Pathfinder(0.000001));
  EXPECT_EQ(LastLogLine(), "N 4 PATHFINDER 1 0.000001 (3)");
  // An r above the dialog's bound runs: the combination of two lengths tends to the larger.
  CurrentNetwork = Network(1);
  ASSERT_TRUE(Replay(PathfinderCommands(), "N 2 PATHFINDER 1 2147483648 (3)"));
  EXPECT_EQ(Lines(CurrentNetwork), Lines(Network(3)));
  EXPECT_EQ(LastLogLine(), "N 5 PATHFINDER 1 2147483648.00000 (3)");
}

TEST_F(PathfinderTest, RefusalsMakeNothing) {
  BuildWith(3, {{1, 2, -1}, {2, 3, 1}});
  EXPECT_TRUE(Replay(PathfinderCommands(), "N 2 PATHFINDER 1 3.00000 (3)"));  // the run goes on
  EXPECT_EQ(ui.warnings.back(), "Negative line values can be combined only with r=1, r=2 or r=Infinity!");
  EXPECT_TRUE(Replay(PathfinderCommands(), "N 2 PATHFINDER 1 -2 (3)"));
  EXPECT_EQ(ui.warnings.back(),
            "Input r>0, or r=0 for Infinity\nError in line: N 2 PATHFINDER 1 -2 (3)");
  EXPECT_EQ(ListLength(NetworkList), 1);
  EXPECT_TRUE(LogLines().empty());
  // Negative values are allowed for r = 1.
  EXPECT_TRUE(Replay(PathfinderCommands(), "N 2 PATHFINDER 1 1 (3)"));
  // Nothing to do without lines; the replay goes on.
  Fresh();
  Build(3);
  EXPECT_TRUE(Replay(PathfinderCommands(), "N 2 PATHFINDER 1 1 (3)"));
  EXPECT_EQ(ListLength(NetworkList), 1);
}

// The menu's r comes from the item's Hint and goes back there with 5 decimals.
TEST_F(PathfinderTest, MenuRemembersR) {
  BuildWith(3, {{1, 2, 1}, {2, 3, 1}, {1, 3, 2}});
  ui.Answer("5");
  CommandRun run("Pathfinder1", NewNetworkMode::None);
  ASSERT_TRUE(PathfinderCommands()[0].ask(run));
  EXPECT_EQ(CommandMemory().Hint("Pathfinder1"), "5.00000");
  EXPECT_EQ(LastLogLine(), "N 2 PATHFINDER 1 5.00000 (3)");
}

}  // namespace
}  // namespace omrex

#include "analysis/cores.h"
#include "analysis/cores_commands.h"

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/replay/replay_frame.h"
#include "model/replay/replay_record.h"
#include "support/fixture.h"

namespace omrex {
namespace {

class CoresTest : public test::OmrexTest {
 protected:
  static void Arc(int32_t u, int32_t v, double value = 1) {
    AddLine(CurrentNetwork, LineSpec{.from = u, .to = v, .value = value});
  }
  static void Edge(int32_t u, int32_t v, double value = 1) {
    AddLine(CurrentNetwork, LineSpec{.from = u, .to = v, .value = value, .edge = true});
  }
  static std::vector<int32_t> Cores(uint8_t mode) {
    CoreResult r = ComputeCores(*CurrentNetwork, mode);
    return std::vector<int32_t>(r.core.begin() + 1, r.core.end());
  }
  static bool Replay(const std::string& text) {
    MacroLine line(text);
    for (const CommandRecord& r : CoreCommands())
      if (r.keyword == line.Keyword()) return ReplayLineOfRecord(r, line, MacroSlotOffsets{});
    return false;
  }
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (const std::string& l : ui.reportLines)
      if (l.rfind("    ", 0) == 0 && l.size() > 13 && l[12] >= '0' && l[12] <= '9') rows.push_back(l);
    return rows;
  }
};

TEST_F(CoresTest, CoreNumbersByTheCountingRule) {
  CreateNetwork(CurrentNetwork, 4, 0);  // a triangle with a pendant vertex
  Edge(1, 2);
  Edge(2, 3);
  Edge(3, 1);
  Edge(3, 4);
  EXPECT_EQ(Cores(ModeAll), (std::vector<int32_t>{2, 2, 2, 1}));
  ASSERT_TRUE(CorePartition(ModeAll));
  EXPECT_EQ(CurrentPartition->vsebina, "1. All core partition of N1 (4, core=2)");
  EXPECT_EQ(ReportedConstants[1], 2);

  CreateNetwork(CurrentNetwork, 1, 0);  // a loop edge counts twice and is never removed
  Edge(1, 1);
  EXPECT_EQ(Cores(ModeAll), (std::vector<int32_t>{2}));

  CreateNetwork(CurrentNetwork, 3, 0);
  Arc(1, 2);
  Arc(2, 3);
  EXPECT_EQ(Cores(ModeIn), (std::vector<int32_t>{0, 0, 0}));
  Arc(3, 1);
  EXPECT_EQ(Cores(ModeIn), (std::vector<int32_t>{1, 1, 1}));
  EXPECT_EQ(Cores(ModeOut), (std::vector<int32_t>{1, 1, 1}));

  CreateNetwork(CurrentNetwork, 2, 0);  // parallel lines count one by one
  Edge(1, 2);
  Edge(1, 2);
  Edge(2, 1);
  EXPECT_EQ(Cores(ModeAll), (std::vector<int32_t>{3, 3}));
}

TEST_F(CoresTest, CoresMatchPeelingOnRandomSimpleGraphs) {
  std::mt19937 rng(5);
  for (int round = 0; round < 30; ++round) {
    const int32_t n = 2 + static_cast<int32_t>(rng() % 40);
    CreateNetwork(CurrentNetwork, n, 0);
    std::set<std::pair<int32_t, int32_t>> pairs;
    const int m = static_cast<int>(rng() % (3 * n));
    for (int k = 0; k < m; ++k) {
      int32_t u = 1 + static_cast<int32_t>(rng() % n), v = 1 + static_cast<int32_t>(rng() % n);
      if (u == v) continue;
      if (u > v) std::swap(u, v);
      if (pairs.insert({u, v}).second) Edge(u, v);
    }
    // Core number by definition: repeatedly remove vertices of degree below k.
    std::vector<int32_t> expected(static_cast<size_t>(n) + 1, 0);
    for (int32_t k = 1; k <= n; ++k) {
      std::vector<bool> alive(static_cast<size_t>(n) + 1, true);
      bool changed = true;
      while (changed) {
        changed = false;
        for (int32_t v = 1; v <= n; ++v) {
          if (!alive[v]) continue;
          int32_t d = 0;
          for (const auto& [a, b] : pairs)
            if ((a == v && alive[b]) || (b == v && alive[a])) ++d;
          if (d < k) {
            alive[v] = false;
            changed = true;
          }
        }
      }
      for (int32_t v = 1; v <= n; ++v)
        if (alive[v]) expected[v] = k;
    }
    EXPECT_EQ(ComputeCores(*CurrentNetwork, ModeAll).core, expected) << round;
  }
}

TEST_F(CoresTest, ValuedCoresByThresholds) {
  CreateNetwork(CurrentNetwork, 3, 0);
  Edge(1, 2);
  Edge(2, 3);
  Edge(3, 1);
  ASSERT_TRUE(ValuedCorePartition({.first = 0, .step = 1, .mode = ModeAll}));
  EXPECT_EQ(CurrentPartition->p, (std::vector<int32_t>{0, 2, 2, 2}));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"            0           0     0.000 or less",
                                              "            2           3    (1.000-2.000]"}));
  EXPECT_EQ(CurrentPartition->vsebina,
            "1. All sum valued core partition of N1 [0.0000,1.0000] (3)");

  CreateNetwork(CurrentNetwork, 4, 0);  // with the maximum, a vertex without lines goes first
  Edge(1, 2, 3);
  Edge(2, 3, 7);
  ui.Clear();
  ASSERT_TRUE(ValuedCorePartition({.useMax = true, .first = 0, .step = 1}));
  EXPECT_EQ(CurrentPartition->p[4], 0);
  EXPECT_GT(CurrentPartition->p[3], 0);

  vec* V = NewVector(VectorList, CurrentVector, 2);
  V->p = {0, 1, 5};
  CreateNetwork(CurrentNetwork, 3, 0);
  Edge(1, 2, 9);
  Edge(2, 3, 0.5);
  ui.Clear();
  ASSERT_TRUE(ValuedCorePartition({.fromVector = true, .first = -1, .step = -1}));
  EXPECT_EQ(CurrentPartition->p, (std::vector<int32_t>{0, 2, 2, 0}));
  EXPECT_EQ(Rows().back(), "            2           2     more than 5.000");

  const int32_t next = NextPartitionNumber;
  EXPECT_FALSE(ValuedCorePartition({.first = 0, .step = 0}));
  EXPECT_FALSE(ValuedCorePartition({.first = -1e17, .step = 1}));  // the step is lost
  EXPECT_EQ(ui.warnings.back(), "Step too small for threshold -100000000000000000.000.");
  V->p = {0, 5, 1};
  EXPECT_FALSE(ValuedCorePartition({.fromVector = true, .first = -1, .step = -1}));
  EXPECT_EQ(ui.warnings.back(), "Thresholds in vector must be increasing numbers.");
  EXPECT_EQ(NextPartitionNumber, next);
}

// The threshold passes the levels that remove nothing at once, to the very value one
// addition after the other gives: within a binade, across binades and zero, and where the
// step falls halfway between two units of t.
TEST(AdvanceByRepeatedAddition, GivesTheValueOfOneAdditionAfterTheOther) {
  const double p53 = 9007199254740992.0;  // 2^53
  const struct {
    double t, step, target;
  } cases[] = {
      {0, 1, 100000},           {0.1, 0.1, 20000.3},        {-1000.3, 0.7, 1000.9},
      {-3e-5, 1e-7, 3e-5},      {p53 - 100001, 1, p53 + 60}, {p53 / 2 - 7, 0.5, p53 / 2 + 5e4},
      {p53 + 2, 3, p53 + 3e5},  {-p53 - 10, 1, -p53 + 2e5},  {1e15, 0.125, 1e15 + 1e4},
      {5, 1e-12, 5 + 1e-7},     {-1, 0.3, RealInfinity},
  };
  for (const auto& c : cases) {
    double slow = c.t;
    int64_t steps = 0;
    while (slow < c.target && steps < 400000) {
      const double next = slow + c.step;
      if (!(next > slow)) {
        steps = -1;
        break;
      }
      slow = next;
      ++steps;
    }
    double fast = c.t;
    const int64_t limit = c.target == RealInfinity ? 400000 : INT64_MAX;
    const int64_t added = AdvanceByRepeatedAddition(fast, c.step, c.target, limit);
    if (steps < 0) {
      EXPECT_EQ(added, -1) << c.t << " " << c.step;
      continue;
    }
    EXPECT_EQ(added, steps) << c.t << " " << c.step;
    EXPECT_EQ(fast, slow) << c.t << " " << c.step;
  }
}

// Scores far above the first threshold take no time, and levels that would pass
// MissingValue, or thresholds the step cannot raise, are refused.
TEST_F(CoresTest, ValuedCoresOfLargeScores) {
  CreateNetwork(CurrentNetwork, 3, 0);
  Edge(1, 2, 5e8);
  ASSERT_TRUE(ValuedCorePartition({.first = 0, .step = 1, .mode = ModeAll}));
  EXPECT_EQ(CurrentPartition->p, (std::vector<int32_t>{0, 500000000, 500000000, 0}));
  EXPECT_EQ(Rows().back(), "    500000000           2    (499999999.000-500000000.000]");

  const int32_t next = NextPartitionNumber;
  const struct {
    double value, first;
    const char* warning;
  } refused[] = {{2.5e9, 0, "Step too small for threshold 999999998.000."},
                 {1e300, 1e16, "Step too small for threshold 10000000000000000.000."}};
  for (const auto& [value, first, warning] : refused) {
    CreateNetwork(CurrentNetwork, 2, 0);
    Edge(1, 2, value);
    EXPECT_FALSE(ValuedCorePartition({.first = first, .step = 1, .mode = ModeAll}));
    EXPECT_EQ(ui.warnings.back(), warning);
    EXPECT_EQ(NextPartitionNumber, next);
  }
}

TEST_F(CoresTest, GeneralizedCoresOfThePartsExamples) {
  CreateNetwork(CurrentNetwork, 4, 0);
  Edge(1, 2);
  Edge(2, 3);
  Edge(3, 1);
  Edge(3, 4);
  EXPECT_EQ(GeneralizedCoreNumbers(*CurrentNetwork, 3), (std::vector<double>{0, 2, 2, 2, 1}));
  ASSERT_TRUE(GeneralizedCore(3));
  EXPECT_EQ(CurrentVector->vsebina, "1. All Degree Pcore of N1 (4)");

  // a star of arcs from the leaves to the centre, input degree
  CreateNetwork(CurrentNetwork, 5, 0);
  for (int32_t v = 2; v <= 5; ++v) Arc(v, 1);
  EXPECT_EQ(GeneralizedCoreNumbers(*CurrentNetwork, 1), (std::vector<double>(6, 0.0)));

  CreateNetwork(CurrentNetwork, 3, 0);  // no positive values: maxima are 0; an isolated vertex is 0
  Edge(1, 2, -2);
  for (int32_t code : {8, 9, 10})
    EXPECT_EQ(GeneralizedCoreNumbers(*CurrentNetwork, code), (std::vector<double>(4, 0.0)));
  EXPECT_FALSE(GeneralizedCore(13));

  CreateNetwork(CurrentNetwork, 4, 0);  // a sum that falls below the level reached is raised to it
  Edge(1, 2, 3);
  Edge(2, 3, 1.5);
  Edge(3, 4, 2);
  EXPECT_EQ(GeneralizedCoreNumbers(*CurrentNetwork, 7), (std::vector<double>{0, 3, 3, 2, 2}));
  // a negative line's removal raises its other end, which moves down
  CreateNetwork(CurrentNetwork, 3, 0);
  Edge(1, 2, 5);
  Edge(2, 3, -4);
  EXPECT_EQ(GeneralizedCoreNumbers(*CurrentNetwork, 7), (std::vector<double>{0, 5, 5, -4}));
}

// The generalized core number by definition: peel a vertex of smallest value, recomputing
// every value inside what is left, and keep the running maximum of the values peeled.
std::vector<double> PeelByDefinition(const net1& N, int32_t code) {
  const int32_t n = N.dimen;
  std::vector<bool> alive(static_cast<size_t>(n) + 1, true);
  std::vector<double> result(static_cast<size_t>(n) + 1, 0.0);
  auto value = [&](int32_t w) {
    double in = 0, out = 0, all = 0, inSum = 0, outSum = 0, allSum = 0, inMax = 0, outMax = 0,
           allMax = 0;
    ForEachLineAt(&N, w, ModeAll, [&](linesp l) {
      const int32_t o = OtherEnd(l, w);
      if (!alive[o]) return;
      const bool isIn = LineFitsMode(l, w, ModeIn), isOut = LineFitsMode(l, w, ModeOut);
      all += 1;
      allSum += l->val;
      allMax = std::max(allMax, l->val);
      if (isIn) in += 1, inSum += l->val, inMax = std::max(inMax, l->val);
      if (isOut) out += 1, outSum += l->val, outMax = std::max(outMax, l->val);
    });
    const double values[] = {0, in, out, all, in + out, inSum, outSum, allSum, inMax, outMax,
                             allMax, std::max(in, out), std::max(inSum, outSum)};
    return values[code];
  };
  double level = -1e300;
  for (int32_t k = 0; k < n; ++k) {
    int32_t best = 0;
    double bestValue = 0;
    for (int32_t v = 1; v <= n; ++v) {
      if (!alive[v]) continue;
      const double x = value(v);
      if (!best || x < bestValue) best = v, bestValue = x;
    }
    level = std::max(level, bestValue);
    result[best] = level;
    alive[best] = false;
  }
  return result;
}

TEST_F(CoresTest, GeneralizedCoresMatchPeelingByDefinition) {
  std::mt19937 rng(11);
  for (int round = 0; round < 40; ++round) {
    const int32_t n = 2 + static_cast<int32_t>(rng() % 15);
    CreateNetwork(CurrentNetwork, n, 0);
    const int m = static_cast<int>(rng() % (3 * n));
    for (int k = 0; k < m; ++k) {
      const int32_t u = 1 + static_cast<int32_t>(rng() % n), v = 1 + static_cast<int32_t>(rng() % n);
      // Values of 0 or more: with negative values a removal can raise a neighbour's value,
      // which the removal order does not revisit (see the next test).
      const double value = static_cast<double>(rng() % 7);
      if (rng() % 3 == 0)
        Edge(u, v, value);
      else
        Arc(u, v, value);
    }
    for (int32_t code = 1; code <= 12; ++code)
      EXPECT_EQ(GeneralizedCoreNumbers(*CurrentNetwork, code), PeelByDefinition(*CurrentNetwork, code))
          << "round " << round << " code " << code;
  }
}

// The thresholds of a replayed line that the dialog would refuse, or that cannot move on,
// are refused with the line named under the warning; nothing is made and the run goes on.
TEST_F(CoresTest, ValuedCoreThresholdsOfALineAreRefusedWithTheLine) {
  CreateNetwork(CurrentNetwork, 8, 0);
  for (int32_t v = 1; v < 8; ++v) Edge(v, v + 1, 1.0e9);
  const struct {
    const char* line;
    const char* warning;
  } cases[] = {
      {"C 9 VALCORES 1 0 -2147483649 MAX [2] (8)", "Input Step (>0)."},
      {"C 9 VALCORES 1 0 0 sum [2] (8)", "Input Step (>0)."},
      {"C 9 VALCORES 1 -2147483649 1 MAX [2] (8)", "Step too small for threshold "},
      {"C 9 VALCORES 1 nan 1 MAX [2] (8)", "Input First Threshold."},
      {"C 9 VALCORES 1 0 inf MAX [2] (8)", "Input Step (>0)."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ui.Clear();
    const int32_t next = NextPartitionNumber;
    EXPECT_TRUE(Replay(c.line));
    ASSERT_EQ(ui.warnings.size(), 1u);
    EXPECT_EQ(ui.warnings[0].rfind(c.warning, 0), 0u) << ui.warnings[0];
    EXPECT_NE(ui.warnings[0].find("\nError in line: " + std::string(c.line)), std::string::npos)
        << ui.warnings[0];
    EXPECT_EQ(NextPartitionNumber, next);
  }
  // A negative first threshold with a step that moves it on runs and logs its sign.
  ui.Clear();
  EXPECT_TRUE(Replay("C 9 VALCORES 1 -2.5 1e9 max [1] (8)"));
  EXPECT_TRUE(ui.warnings.empty());
  EXPECT_NE(CurrentPartition->vsebina.find(". Output max valued core partition of N1 [-2.5000,"),
            std::string::npos)
      << CurrentPartition->vsebina;
}

}  // namespace
}  // namespace omrex

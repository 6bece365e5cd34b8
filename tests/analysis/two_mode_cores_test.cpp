/*
 * Checks the two-mode core commands on small networks worked out by hand, and checks the peeling
 * routine against a brute-force reference on random ones. Each test first fills CurrentNetwork,
 * because the commands take no network argument. Results are then read back from CurrentPartition
 * or CurrentVector and from the report lines and warnings collected in ui.
 */
#include "analysis/two_mode_cores.h"
#include "analysis/two_mode_cores_commands.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "model/core/network.h"
#include "model/core/objects.h"
#include "support/fixture.h"

namespace omrex {
namespace {

class TwoModeCoresTest : public test::OmrexTest {
 protected:
  // A two-mode network of r rows and c columns.
  static void Build(int32_t r, int32_t c) { CreateNetwork(CurrentNetwork, r + c, r); }
  // Vertices are numbered across both modes: rows are 1..r and columns r+1..r+c, so a column end
  // must be given with r added.
  static void Edge(int32_t u, int32_t v, double value = 1) {
    AddLine(CurrentNetwork, LineSpec{.from = u, .to = v, .value = value, .edge = true});
  }
  // Collects table rows from the header to the end of the report, including those of later tables.
  // A row has a digit at index 7, the end of the first 8-wide column, which drops dashes. The
  // length test must come first, as it makes l[7] valid.
  std::vector<std::string> RowsAfter(const std::string& header) const {
    std::vector<std::string> rows;
    bool in = false;
    for (const std::string& l : ui.reportLines) {
      if (l == header) {
        in = true;
        continue;
      }
      if (in && l.size() >= 32 && l.find('#') == std::string::npos && l[7] >= '0' && l[7] <= '9')
        rows.push_back(l);
    }
    return rows;
  }
  bool Reported(const std::string& line) const {
    return std::find(ui.reportLines.begin(), ui.reportLines.end(), line) != ui.reportLines.end();
  }
};

TEST_F(TwoModeCoresTest, CorePartitionsAndTheirPasses) {
  Build(2, 3);  // row 1 joins columns 3, 4, 5; row 2 joins column 3 only
  Edge(1, 3);
  Edge(1, 4);
  Edge(1, 5);
  Edge(2, 3);
  // No degree is below 0, so the first pass removes nothing and is still counted: 1 repetition.
  ASSERT_TRUE(Core2Mode(0, 0));
  EXPECT_TRUE(Reported("Number of repetitions: 1"));
  EXPECT_EQ(CurrentPartition->p, (std::vector<int32_t>{0, 1, 1, 1, 1, 1}));
  EXPECT_EQ(CurrentPartition->vsebina, "1. 2-Mode Core Partition [0,0] of N1 (5)");
  // Without this, a line left by the first run could satisfy the next Reported check.
  ui.Clear();
  // With (2, 2) row 2 goes first, which leaves column 3 below 2; columns 4 and 5 go too,
  // each lowering row 1, which falls below 2 in the second pass; the third removes nothing.
  ASSERT_TRUE(Core2Mode(2, 2));
  EXPECT_EQ(CurrentPartition->p, (std::vector<int32_t>{0, 0, 0, 0, 0, 0}));
  EXPECT_TRUE(Reported("Number of repetitions: 3"));

  CreateNetwork(CurrentNetwork, 2, 0);
  EXPECT_FALSE(Core2Mode(1, 1));
  EXPECT_EQ(ui.warnings.back(), "Selected network is not a 2-Mode network.");
}

TEST_F(TwoModeCoresTest, ValuedCoresKeepLiveVerticesWithNegativeSums) {
  Build(2, 2);
  Edge(1, 3, 2);
  Edge(1, 4, -3);  // row 1 sums to -1: below 0 it goes, but -1.0 is no removal mark
  Edge(2, 3, 5);
  ASSERT_TRUE(ValuedCore2Mode(-5, -5));
  EXPECT_EQ(CurrentPartition->p, (std::vector<int32_t>{0, 1, 1, 1, 1}));
  // Column 4 starts at -3, so it survives only because row 1 is taken out before it is tested: -3
  // + 3 = 0.
  ASSERT_TRUE(ValuedCore2Mode(0, 0));  // row 1 goes; column 4 is left with 0, not below 0
  EXPECT_EQ(CurrentPartition->p, (std::vector<int32_t>{0, 0, 1, 1, 1}));
}

TEST_F(TwoModeCoresTest, PeelingAgreesWithTheDefinition) {
  std::mt19937 rng(3);
  for (int round = 0; round < 40; ++round) {
    const int32_t r = 1 + static_cast<int32_t>(rng() % 8), c = 1 + static_cast<int32_t>(rng() % 8);
    Build(r, c);
    std::vector<std::pair<int32_t, int32_t>> edges;
    // Ends are drawn with replacement, so parallel edges occur and each adds to the degree.
    for (int k = 0; k < 3 * (r + c); ++k) {
      const int32_t u = 1 + static_cast<int32_t>(rng() % r), v = r + 1 + static_cast<int32_t>(rng() % c);
      Edge(u, v);
      edges.emplace_back(u, v);
    }
    const int32_t k1 = static_cast<int32_t>(rng() % 4), k2 = static_cast<int32_t>(rng() % 4);
    // By definition: remove any vertex below its threshold until none is.
    std::vector<bool> expected(static_cast<size_t>(r + c) + 1, true);
    // Removals only lower degrees, so the order of removal cannot change the final set.
    for (bool changed = true; changed;) {
      changed = false;
      for (int32_t v = 1; v <= r + c; ++v) {
        if (!expected[v]) continue;
        int32_t d = 0;
        for (const auto& [a, b] : edges)
          if ((a == v && expected[b]) || (b == v && expected[a])) ++d;
        if (d < (v <= r ? k1 : k2)) expected[v] = false, changed = true;
      }
    }
    std::vector<bool> alive(static_cast<size_t>(r + c) + 1, true);
    PeelTwoModeCore(*CurrentNetwork, alive, k1, k2);
    // Slot 0 is no vertex; copying it limits the comparison to real ones.
    alive[0] = expected[0];
    EXPECT_EQ(alive, expected) << round;
  }
}

TEST_F(TwoModeCoresTest, ReviewAndBorder) {
  Build(3, 4);  // the complete bipartite network of 3 rows and 4 columns
  for (int32_t u = 1; u <= 3; ++u)
    for (int32_t v = 4; v <= 7; ++v) Edge(u, v);
  // Every row has degree 4 and every column 3, so these are the highest thresholds that keep all
  // vertices.
  ASSERT_TRUE(Core2ModeReview(4, 3));
  EXPECT_EQ(RowsAfter("      k1      k2   #Rows   #Cols   #Comp "),
            (std::vector<std::string>{"       4       3       3       4       1"}));
  ui.Clear();
  ASSERT_TRUE(Core2ModeReview(5, 1));  // already empty: header and closing dashes only
  EXPECT_TRUE(RowsAfter("      k1      k2   #Rows   #Cols   #Comp ").empty());

  ui.Clear();
  ASSERT_TRUE(Core2ModeBorder());
  const std::vector<std::string> sorted = {
      "       0       3       3       4", "       1       3       3       4",
      "       4       0       3       4", "       4       1       3       4",
      "       4       2       3       4"};
  std::vector<std::string> rows = RowsAfter(" ...and table sorted on k1       ");
  // Keeps the four 8-wide columns and cuts off anything after them.
  for (std::string& row : rows) row.resize(32);
  EXPECT_EQ(rows, sorted);
  EXPECT_EQ(CurrentVector->vsebina, "4. 2-Mode Core Border [#Cols] of N1 (5)");
  EXPECT_EQ(CurrentVector->p, (std::vector<double>{0, 4, 4, 4, 4, 4}));
}

}  // namespace
}  // namespace omrex

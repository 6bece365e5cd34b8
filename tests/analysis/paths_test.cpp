#include <string>
#include <vector>

#include "analysis/paths.h"
#include "analysis/paths_commands.h"
#include "netops/netops_test_support.h"

namespace omrex {
namespace {

class PathsTest : public test::NetworkCommandTest {
 protected:
  static std::vector<int32_t> P(std::initializer_list<int32_t> values) {
    std::vector<int32_t> v{0};
    v.insert(v.end(), values);
    return v;
  }
  // The report line that follows the block's header.
  std::string ResultLine() const {
    const std::vector<std::string>& r = ui.reportLines;
    return r.size() >= 2 ? r[r.size() - 2] : "";
  }
};

TEST_F(PathsTest, LinesModeCountsLinesAndValuesModeSumsValues) {
  kaz N = BuildWith(3, {{1, 2, 5}, {2, 3, 7}});
  ASSERT_TRUE(ShortestPath(CurrentNetwork, {.from = 1, .to = 3}));
  EXPECT_EQ(ReportedConstants[1], 2);
  EXPECT_EQ(ResultLine(), "  Distance is: 2.0000");
  CurrentNetwork = N;
  ASSERT_TRUE(ShortestPath(CurrentNetwork, {.from = 1, .to = 3, .useValues = true}));
  EXPECT_EQ(ReportedConstants[1], 12);
  EXPECT_EQ(ResultLine(), "  Distance is: 12.0000");
  EXPECT_EQ(CurrentNetwork->vsebina, "3. Shortest Path (lengths) in N1 from 1 to 3 (3)");
  EXPECT_EQ(LastLogLine(), "N 3 SHPLN 1 [1,3] (3)");
}

// Ties: lines mode keeps the first discovery (ring order: the newest line of a vertex
// first), values mode the candidate inserted first among equal distances; a strictly
// shorter sum wins over both.
TEST_F(PathsTest, TiesGoToTheFirstDiscoveryAndShorterSumsWin) {
  struct Case {
    const char* name;
    std::vector<L> lines;
    bool values;
    std::vector<int32_t> path;
  };
  const Case cases[] = {
      {"lines", {{1, 2}, {1, 3}, {2, 4}, {3, 4}}, false, {1, 3, 4}},
      {"equal values", {{1, 2}, {1, 3}, {2, 4}, {3, 4}}, true, {1, 3, 4}},
      {"shorter sum", {{1, 2, 1}, {1, 3, 5}, {2, 4, 1}, {3, 4, 1}}, true, {1, 2, 4}},
      {"zero values", {{1, 2, 0}, {2, 1, 0}, {2, 3, 0}, {3, 4, 0}}, true, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    kaz N = Build(4);
    for (const L& l : c.lines) Add(N, l);
    const ShortestPathResult r = FindShortestPath(*N, {1, 4, c.values});
    ASSERT_EQ(r.outcome, PathOutcome::Reached);
    EXPECT_EQ(r.vertices, c.path);
    EXPECT_EQ(r.path.size(), c.path.size() - 1);
  }
}

// The result is a chain from the initial to the terminal vertex that keeps each line's
// kind, value, relation and label and shares the source's vertex data.
TEST_F(PathsTest, TheOnePathIsAChainSharingTheVertexData) {
  kaz N = BuildWith(5, {{5, 3, 2, false, 4, "x"}, {3, 1, 3, true, 1, "y"}, {1, 4}});
  ASSERT_TRUE(ShortestPath(CurrentNetwork, {.from = 5, .to = 1, .identify = true}));
  kaz R = CurrentNetwork;
  EXPECT_EQ(Lines(R), (std::vector<Seen>{{2, 3, true, 3, 1, "y"}, {1, 2, false, 2, 4, "x"}}));
  EXPECT_EQ(R->vd[1], N->vd[5]);
  EXPECT_EQ(R->vd[2], N->vd[3]);
  EXPECT_EQ(R->vd[3], N->vd[1]);
  EXPECT_EQ(R->vsebina, "2. Shortest Path (lines) in N1 from 5 to 1 (3)");
  EXPECT_EQ(CurrentPartition->p, P({1, 0, 1, 0, 1}));
  EXPECT_EQ(CurrentPartition->vsebina, "1. Shortest Path (lines) in N1 from 5 to 1 (5)");
  EXPECT_EQ(LastLogLine(), "N 2 SHP1C 1 [5,1] (3)");
}

TEST_F(PathsTest, UnreachableAndOutsideVerticesMakeNothing) {
  BuildWith(4, {{1, 2}, {3, 2}});
  for (int32_t to : {3, 9}) {
    ASSERT_FALSE(ShortestPath(CurrentNetwork, {.from = 1, .to = to, .identify = true}));
    EXPECT_EQ(ResultLine(), "Cannot reach " + std::to_string(to) + " from 1");
    EXPECT_EQ(ReportedConstants[1], -MissingValue);
    ASSERT_FALSE(AllShortestPaths(CurrentNetwork, {.from = 1, .to = to, .maxLength = 4, .identify = true}));
    EXPECT_EQ(ResultLine(), "Cannot reach " + std::to_string(to) + " from 1 in 4.0000 steps.");
  }
  ASSERT_FALSE(AllShortestPaths(CurrentNetwork, {.from = 2, .to = 2}));
  EXPECT_EQ(ResultLine(), "Cannot reach 2 from 2.");
  EXPECT_EQ(ListLength(NetworkList), 1);
  EXPECT_EQ(ListLength(PartitionList), 0);
  EXPECT_TRUE(LogLines().empty());
  // The same vertex at both ends gives a network of that one vertex.
  ASSERT_TRUE(ShortestPath(CurrentNetwork, {.from = 2, .to = 2}));
  EXPECT_EQ(CurrentNetwork->dimen, 1);
  EXPECT_EQ(ReportedConstants[1], 0);
}

TEST_F(PathsTest, AllShortestPathsKeepEveryPathAndWalksUpToTheLimit) {
  // Two paths of two lines from 1 to 4, one of three lines, and a dead end.
  kaz N = BuildWith(7, {{1, 2}, {2, 4}, {1, 3}, {3, 4}, {1, 5}, {5, 6}, {6, 4}, {2, 7}, {4, 1}});
  ASSERT_TRUE(AllShortestPaths(CurrentNetwork, {.from = 1, .to = 4, .identify = true}));
  EXPECT_EQ(ResultLine(), "  Distance is: 2.0000.");
  EXPECT_EQ(CurrentNetwork->vsebina, "2. All shortest Paths (lines) in N1 from 1 to 4 (4)");
  EXPECT_EQ(Lines(CurrentNetwork),
            (std::vector<Seen>{{1, 2, false, 1, 1, ""}, {2, 4, false, 1, 1, ""},
                               {1, 3, false, 1, 1, ""}, {3, 4, false, 1, 1, ""}}));
  EXPECT_EQ(CurrentPartition->p, P({1, 1, 1, 1, 0, 0, 0}));
  EXPECT_EQ(LastLogLine(), "N 2 SHPA1C 1 [1,4,2.0000] (4)");

  CurrentNetwork = N;
  ASSERT_TRUE(AllShortestPaths(CurrentNetwork, {.from = 1, .to = 4, .maxLength = 3}));
  EXPECT_EQ(CurrentNetwork->vsebina, "3. All shortest Walks (lines <=3) in N1 from 1 to 4 (6)");
  EXPECT_EQ(CurrentNetwork->dimen, 6);  // 1, 2, 3, 5, 6 and 4; not the dead end 7
  EXPECT_EQ(Lines(CurrentNetwork).size(), 7u);
  EXPECT_EQ(LastLogLine(), "N 3 SHPA1N 1 [1,4,3.0000] (6)");

  // In values mode the label shows lengths with two decimals.
  CurrentNetwork = N;
  ASSERT_TRUE(AllShortestPaths(CurrentNetwork, {.from = 1, .to = 4, .maxLength = 2.5, .useValues = true}));
  EXPECT_EQ(CurrentNetwork->vsebina, "4. All shortest Walks (length <=2.50) in N1 from 1 to 4 (4)");
  EXPECT_EQ(LastLogLine(), "N 4 SHPALN 1 [1,4,2.5000] (4)");
}

// Lines of value 0, cycles of them included, end the searches by values; a negative value
// anywhere (it could shorten any path) refuses them, while counting lines reads no value.
TEST_F(PathsTest, ZeroCyclesEndAndNegativeValuesAreRefused) {
  kaz N = BuildWith(4, {{1, 2, 0}, {2, 1, 0}, {2, 3, 1}, {3, 4, 0}});
  ASSERT_TRUE(AllShortestPaths(CurrentNetwork, {.from = 1, .to = 3, .useValues = true}));
  EXPECT_EQ(ReportedConstants[1], 1);
  EXPECT_EQ(CurrentNetwork->dimen, 2);  // 2 is at distance 0 from 1: the keep test drops it
  CurrentNetwork = N;
  ASSERT_TRUE(ShortestPath(CurrentNetwork, {.from = 1, .to = 4, .useValues = true}));
  EXPECT_EQ(CurrentNetwork->dimen, 4);
  EXPECT_EQ(ReportedConstants[1], 1);
  Add(N, {4, 4, -1});
  CurrentNetwork = N;
  EXPECT_FALSE(ShortestPath(CurrentNetwork, {.from = 1, .to = 3, .useValues = true}));
  EXPECT_FALSE(AllShortestPaths(CurrentNetwork, {.from = 1, .to = 3, .useValues = true}));
  EXPECT_EQ(ui.warnings, (std::vector<std::string>(2, "There are some negative lines in a network.")));
  EXPECT_EQ(ListLength(NetworkList), 3);
  EXPECT_TRUE(ShortestPath(CurrentNetwork, {.from = 1, .to = 4}));
}

TEST_F(PathsTest, VerticesBetweenMarkWhatLiesOnWalks) {
  // 1 -> 2 -> 3 -> 4 and 2 -> 5 -> 3, a branch 2 -> 6, a way into 3 from 7, and 4 -> 1.
  kaz N = BuildWith(7, {{1, 2}, {2, 3}, {3, 4}, {2, 5}, {5, 3}, {2, 6}, {7, 3}, {4, 1}});
  std::vector<int32_t> marks(8, 0);
  ASSERT_TRUE(VerticesBetween(*N, marks, 2, 3));
  EXPECT_EQ(marks, P({0, 1, 1, 0, 1, 0, 0}));
  std::vector<int32_t> none(8, 0);
  EXPECT_FALSE(VerticesBetween(*N, none, 3, 7));
  std::vector<int32_t> self(8, 0);
  ASSERT_TRUE(VerticesBetween(*N, self, 5, 5));
  EXPECT_EQ(self, P({0, 0, 0, 0, 1, 0, 0}));
}

TEST_F(PathsTest, ReplayShowsWhatCannotBeReached) {
  BuildWith(9, {{3, 4}});
  EXPECT_FALSE(Replay(PathCommands(), "N 5 SHP1C 1 [3,9] (40)"));
  EXPECT_EQ(ui.messages.back(), "Cannot reach 9 from 3");
  EXPECT_FALSE(Replay(PathCommands(), "N 5 SHPALN 1 [3,8,2] (4)"));
  EXPECT_EQ(ui.messages.back(), "Cannot reach 8 from 3");
  // Vertices and lengths that the dialogs would not take are refused with the line.
  for (const char* line : {"N 5 SHPALN 1 [3,12,2] (4)", "N 5 SHPALN 1 [3,3,2] (4)",
                           "N 5 SHPALN 1 [3,4,-1] (4)", "N 5 SHP1N 1 [0,4] (4)"}) {
    EXPECT_FALSE(Replay(PathCommands(), line));
    EXPECT_NE(ui.warnings.back().find(std::string("\nError in line: ") + line), std::string::npos)
        << ui.warnings.back();
  }
  EXPECT_EQ(ListLength(NetworkList), 1);
  EXPECT_FALSE(Replay(PathCommands(), "N 5 SHPX1 1 [3,4] (2)"));
  EXPECT_EQ(ui.messages.back().rfind("Unknown command: ", 0), 0u);
  ASSERT_TRUE(Replay(PathCommands(), "N 5 SHPA1N 1 [3,4,1] (2)"));
  EXPECT_EQ(LastLogLine(), "N 2 SHPA1N 1 [3,4,1.0000] (2)");
}

}  // namespace
}  // namespace omrex

/*
 * Runs the network info commands on small networks and compares what they leave behind: report
 * text, ReportedConstants, warnings and session log lines. Arc, Edge and MakeNetwork work on the
 * global CurrentNetwork, so a network has to be made before lines are added to it. Reports are
 * mostly read through BlockBody, which sees the latest block, so a result must be read before the
 * next report is written. The hand-made cases pin exact text and numbers; the last two tests
 * rebuild listings and counts for random networks.
 */
#include "analysis/info_network_commands.h"

#include <algorithm>
#include <cctype>
#include <random>
#include <set>
#include <sstream>
#include <vector>

#include "model/core/adjacency_index.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/sorting.h"
#include "model/session/options.h"
#include "model/text/text_routines.h"
#include "support/fixture.h"

namespace omrex {
namespace {

using test::OmrexTest;

class InfoNetworkTest : public OmrexTest {
 protected:
  static void Arc(int32_t from, int32_t to, double value = 1.0) {
    AddLine(CurrentNetwork, LineSpec{.from = from, .to = to, .value = value});
  }
  static void Edge(int32_t from, int32_t to, double value = 1.0) {
    AddLine(CurrentNetwork, LineSpec{.from = from, .to = to, .value = value, .edge = true});
  }
  // A second call in one test moves CurrentNetwork to the newer network. The label in vsebina is
  // the title that report and log show, so the expected texts hang on it.
  static void MakeNetwork(int32_t n, const std::string& label = "1. Test (n)") {
    CreateNetwork(CurrentNetwork, n, 0);
    CurrentNetwork->vsebina = label;
  }
  // Report lines after the framed title of the last block.
  std::vector<std::string> BlockBody() const {
    // A block opens with three lines: frame, title, frame. The last such triple wins because start
    // is overwritten at each match; with no frame start stays 0 and the entire report comes back.
    const auto& lines = ui.reportLines;
    const std::string frame(78, '=');
    size_t start = 0;
    // The bound adds 2 to i because size() - 2 would wrap around for a report of fewer than two
    // lines.
    for (size_t i = 0; i + 2 < lines.size(); ++i)
      if (lines[i] == frame && lines[i + 2] == frame) start = i + 3;
    return std::vector<std::string>(lines.begin() + static_cast<long>(start), lines.end());
  }
  std::vector<std::string> LogLines() const {
    std::vector<std::string> out;
    // The file is read anew on each call, so the result follows the commands run since. An empty
    // log gives an empty vector, on which callers may not use back().
    std::istringstream in(ReadFile(SessionLogFileName));
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
};

// Arcs 1.2 and 2.2 have value 1 and the second 1.2 has value 2, hence the rows with 2 and 1; the
// repeated 1.2 is the one multiple line. In the density an edge counts as two arcs, (3 + 2*1) / 9
// = 0.5556, and the average degree is 2*4 / 3 = 2.6667.
TEST_F(InfoNetworkTest, CountsOfArcsEdgesLoopsAndMultipleLines) {
  MakeNetwork(3);
  Arc(1, 2, 1);
  Arc(1, 2, 2);
  Arc(2, 2, 1);
  Edge(1, 3, 1);
  ASSERT_TRUE(InfoNetwork(0, 1));
  const std::string rule(58, '-');
  EXPECT_EQ(BlockBody(), (std::vector<std::string>{
                             "Number of vertices (n): 3",
                             rule,
                             "                                       Arcs          Edges",
                             rule,
                             "Number of lines with value=1              2              1",
                             "Number of lines with value#1              1              0",
                             rule,
                             "Total number of lines                     3              1",
                             rule,
                             "Number of loops                           1              0",
                             "Number of multiple lines                  1              0",
                             rule,
                             "",
                             "Density [loops allowed] = 0.55555556",
                             "Average Degree = 2.66666667",
                             "",
                         }));
  EXPECT_EQ(ReportedConstants[1], 3);
  EXPECT_EQ(ReportedConstants[2], 3);
  EXPECT_EQ(ReportedConstants[3], 1);
  // With a loop present only the density with loops allowed is reported, so slot 5 holds the
  // missing marker.
  EXPECT_EQ(ReportedConstants[5], -MissingValue);
  EXPECT_EQ(LogLines().back(), "N 1 INFONET 1 0 1 (3)");
  EXPECT_EQ(ui.reportLines[2], "1. Test (n)");
}

// The edge stands for two arcs: 2 / (2*2) = 0.5 with loops allowed and 2 / (2*1) = 1 without. The
// second figure is the one kept in ReportedConstants[5].
TEST_F(InfoNetworkTest, DensitiesWithoutLoops) {
  MakeNetwork(2);
  Edge(1, 2);
  ASSERT_TRUE(InfoNetwork(0, 1));
  auto body = BlockBody();
  EXPECT_NE(std::find(body.begin(), body.end(), "Density1 [loops allowed]    = 0.50000000"),
            body.end());
  EXPECT_NE(std::find(body.begin(), body.end(), "Density2 [no loops allowed] = 1.00000000"),
            body.end());
  EXPECT_DOUBLE_EQ(ReportedConstants[5], 1.0);
  // One vertex: Density2 would divide by 0 and is left out.
  MakeNetwork(1);
  ASSERT_TRUE(InfoNetwork(0, 1));
  body = BlockBody();
  EXPECT_NE(std::find(body.begin(), body.end(), "Density1 [loops allowed]    = 0.00000000"),
            body.end());
  for (const std::string& line : body) EXPECT_EQ(line.find("Density2"), std::string::npos);
  // The slot has to be overwritten, or the 1.0 from the two-vertex network would still stand here.
  EXPECT_EQ(ReportedConstants[5], -MissingValue);
}

// Of the 5 vertices the first 2 are rows and the other 3 columns. Only row-column pairs are
// possible and an edge counts once, so the density is 2 / (2*3) = 0.3333.
TEST_F(InfoNetworkTest, TwoModeDensity) {
  CreateNetwork(CurrentNetwork, 5, 2);
  CurrentNetwork->vsebina = "2. Aff (5)";
  Edge(1, 3);
  Edge(2, 5);
  ASSERT_TRUE(InfoNetwork(0, 1));
  EXPECT_EQ(ui.reportLines[2], "Info on 2-Mode Network 2. Aff (5)");
  auto body = BlockBody();
  EXPECT_NE(std::find(body.begin(), body.end(), "2-Mode Network: Rows=2, Cols=3"), body.end());
  EXPECT_NE(std::find(body.begin(), body.end(), "Density [2-Mode] = 0.33333333"), body.end());
}

TEST_F(InfoNetworkTest, LowestValuesFromSecondRank) {
  MakeNetwork(5);
  Arc(1, 2, 5);
  Arc(2, 3, 3);
  Arc(3, 4, 4);
  Arc(4, 5, 1);
  Edge(1, 5, 2);
  CurrentPermutation = NewPartition(PermutationList, CurrentPermutation, 5, false);
  // A negative first argument asks for the lowest values; its size is the last rank and the second
  // argument the first rank. Sorted upwards the values are 1, 2, 3, 4, 5, so ranks 2 to 3 are the
  // edge 1-5 and the arc 2.3.
  ASSERT_TRUE(InfoNetwork(-3, 2));
  auto body = BlockBody();
  // Heading, blank line, column names, rule and two rows. A row for rank 1 or 4 would shift this
  // window and fail the comparison.
  const std::vector<std::string> tail(body.end() - 6, body.end());
  EXPECT_EQ(tail, (std::vector<std::string>{
                      "The lowest values of lines: ",
                      "",
                      "      Rank           Line                          Value    Line-Id",
                      std::string(67, '-'),
                      "         2            1-5                        2.00000    v1-v5",
                      "         3            2.3                        3.00000    v2.v3",
                  }));
  const auto log = LogLines();
  ASSERT_GE(log.size(), 2u);
  // The current permutation is named in the log ahead of the command, which leaves INFONET as the
  // last line.
  EXPECT_EQ(log[log.size() - 2], "P 1 SELECT");
  EXPECT_EQ(log.back(), "N 1 INFONET 1 -3 2 (5)");
}

TEST_F(InfoNetworkTest, AsksHighestLowestAndStopsOnCancel) {
  MakeNetwork(2);
  Arc(1, 2, 7);
  // No answer is queued, so the question ends as a cancel, and the command has to stop before it
  // writes a report.
  EXPECT_FALSE(InfoNetwork(0, AskHighLow));
  EXPECT_TRUE(ui.reportLines.empty());
  ui.Answer("3 1");
  ASSERT_TRUE(InfoNetwork(0, AskHighLow));
  // The log records the answered numbers, not the AskHighLow marker. The network has a single
  // line, so the listing ends at rank 1 although three were asked for.
  EXPECT_EQ(LogLines().back(), "N 1 INFONET 1 3 1 (2)");
  EXPECT_EQ(BlockBody().back(),
            "         1            1.2                        7.00000    v1.v2");
}

TEST_F(InfoNetworkTest, LineRankFindsEdgesBothWaysAndArcsFromTheirTail) {
  MakeNetwork(3);
  Arc(1, 2, 1);
  Edge(2, 3, 9);
  Arc(2, 1, 4);
  // Ranks run from the highest value down: 9, 4, 1. The edge was added as 2-3 but is also found as
  // {3, 2} and is printed in the order asked; arc 1.2 with value 1 comes third.
  ASSERT_TRUE(InfoLineRank({3, 2}));
  auto body = BlockBody();
  EXPECT_EQ(body.front(), "Total number of lines: 3");
  EXPECT_EQ(body.back(), "         1            3-2                        9.00000    v3-v2");
  EXPECT_EQ(LogLines().back(), "N 1 INFOLINERANK 1 3 2 (3)");
  ASSERT_TRUE(InfoLineRank({1, 2}));
  EXPECT_EQ(BlockBody().back(),
            "         3            1.2                        1.00000    v1.v2");

  ui.warnings.clear();
  EXPECT_FALSE(InfoLineRank({1, 3}));
  EXPECT_EQ(ui.warnings, (std::vector<std::string>{"Line from 1 to 3 does not exist."}));
  EXPECT_EQ(BlockBody(), (std::vector<std::string>{"Total number of lines: 3"}));
  // The failed query still prints the total, but the log ends with the network title: no
  // INFOLINERANK line follows it.
  EXPECT_EQ(LogLines().back(), "% 1. Test (n)");
}

// The degrees are 1, 2, 1, so M1 = 1 + 4 + 1 = 6, M2 = 1*2 + 2*1 = 4 and Xr = 2 / sqrt(2) =
// 1.41421. F sums the neighbouring lines of each line, 1 + 1 = 2, which is also M1 - 2m = 6 - 4.
TEST_F(InfoNetworkTest, IndicesOfAPath) {
  MakeNetwork(3);
  Edge(1, 2);
  Edge(2, 3);
  ASSERT_TRUE(InfoNetworkIndices());
  EXPECT_EQ(BlockBody(), (std::vector<std::string>{
                             "The number of vertices: n=3",
                             "n ln n =3.29584",
                             "Total adjacency index: m=2",
                             "The Zagreb group index 1: M1=6",
                             "The Zagreb group index 2: M2=4",
                             "The Randic connectivity index: Xr=1.41421",
                             "The Platt index: F=2",
                             "",
                         }));
  EXPECT_EQ(LogLines().back(), "N 1 NETINDICES1 1 (3)");
}

TEST_F(InfoNetworkTest, ZagrebIndicesDoNotOverflow) {
  // A star of 50000 leaves: M1 = 50000^2 + 50000 and M2 = 50000^2, beyond 32 bits.
  const int32_t leaves = 50000;
  MakeNetwork(leaves + 1);
  for (int32_t v = 2; v <= leaves + 1; ++v) Edge(1, v);
  ASSERT_TRUE(InfoNetworkIndices());
  const auto body = BlockBody();
  EXPECT_EQ(body[3], "The Zagreb group index 1: M1=2500050000");
  EXPECT_EQ(body[4], "The Zagreb group index 2: M2=2500000000");
  // Each of the 50000 edges has 49999 neighbouring lines, and 50000 * 49999 is above 2147483647
  // too, so this sum needs the wider type as well.
  EXPECT_EQ(body[6], "The Platt index: F=2499950000");
}

TEST_F(InfoNetworkTest, AcyclicNetworkInfo) {
  MakeNetwork(3);
  Arc(1, 3);
  Arc(2, 3);
  ASSERT_TRUE(InfoAcyclicNetwork());
  EXPECT_EQ(ui.reportLines[2], "Info of Acyclic Network 1. Test (n)");
  EXPECT_EQ(BlockBody(), (std::vector<std::string>{
                             " Number of First Vertices (Sources):          2",
                             " Number of Last Vertices (Sinks):             1",
                             " Maximum Input Degree:                        2",
                             " Maximum Output Degree:                       1",
                             " Number of Components:                        1",
                             " Size of the Largest Component:               3 vertices (100.000%).",
                             " Acyclic Network might represent pgraph. Relinking Index: 0.0000",
                             "",
                         }));
  // Slot 1 holds the relinking index here, while InfoNetwork puts the number of vertices there.
  // Lines minus vertices plus components is 2 - 3 + 1 = 0: no independent cycle, hence index 0.
  EXPECT_EQ(ReportedConstants[1], 0.0);
  EXPECT_EQ(LogLines().back(), "N 1 NETINDICES 1 (3)");
}

TEST_F(InfoNetworkTest, AcyclicInfoRefusesCyclesAndSkipsAZeroDenominator) {
  MakeNetwork(2);
  Edge(1, 2);
  // An edge can be walked both ways, so a single one already makes a cycle. The refusal comes
  // before the report is begun.
  EXPECT_FALSE(InfoAcyclicNetwork());
  EXPECT_EQ(ui.warnings, (std::vector<std::string>{"Network is not acyclic."}));
  EXPECT_TRUE(ui.reportLines.empty());

  // No lines: c = n = sinks, so the relinking index has denominator 0.
  MakeNetwork(2);
  ASSERT_TRUE(InfoAcyclicNetwork());
  for (const std::string& line : BlockBody()) EXPECT_EQ(line.find("Relinking"), std::string::npos);
  // The marker keeps an index that could not be computed apart from the true 0 in
  // AcyclicNetworkInfo.
  EXPECT_EQ(ReportedConstants[1], -MissingValue);
}

// The listings against the line heap sort of the lines in network-ring order, with many
// tied values: on a network built in order, and after deletions and new lines that reuse
// the freed records, so that the ring no longer follows the order of the records.
TEST_F(InfoNetworkTest, ListingsKeepTheHeapSortOrderOfTheRing) {
  std::mt19937 rng(7);
  MakeNetwork(40);
  auto addLines = [&](int count) {
    for (int k = 0; k < count; ++k) {
      // The declarators are evaluated in turn, a before b, so the draws have a fixed order and the
      // seed gives the same network on every run.
      const auto a = 1 + static_cast<int32_t>(rng() % 40), b = 1 + static_cast<int32_t>(rng() % 40);
      // Four values over 400 lines give ties of about a hundred lines each, and it is inside ties
      // that the order of the sort shows.
      const auto value = static_cast<double>(rng() % 4);
      if (rng() % 3) Arc(a, b, value);
      else Edge(a, b, value);
    }
  };
  // Rank, ends and value of the rows of a listing.
  auto rows = [&]() {
    // A listing row has a digit at index 9, the last place of the right-aligned rank, where the
    // column heading has a letter and the rule a dash. Cutting at 56 characters ends the row after
    // the value and leaves out the labels.
    std::vector<std::string> out;
    for (const std::string& line : BlockBody())
      if (line.size() > 60 && line.find_first_not_of(' ') < 10 && std::isdigit(line[9]))
        out.push_back(line.substr(0, 56));
    return out;
  };
  auto expected = [&](int64_t first, int64_t last, bool lowest) {
    // A heap sort is not stable, so tied lines come out in an order that depends on the order they
    // went in; they must be gathered in ring order. The lowest listing is the same array reversed,
    // ties included, not a second sort. Ranks count from 1, and last may not exceed the number of
    // lines.
    std::vector<ValuedLine> sorted;
    ForEachLine(CurrentNetwork, [&](linesp l) { sorted.push_back({l->val, l}); });
    SortValuedLines(sorted);
    if (lowest) std::reverse(sorted.begin(), sorted.end());
    std::vector<std::string> out;
    for (int64_t r = first; r <= last; ++r) {
      const lines* l = sorted[static_cast<size_t>(r - 1)].line;
      int32_t tail, head;
      ArcEnds(l, tail, head);
      out.push_back(IntStrW(static_cast<int32_t>(r), NumberWidth) + "   " +
                    IntStrW(tail, NumberWidth) + (l->edge ? "-" : ".") +
                    PadRight(IntStr(head), NumberWidth) + FormatReal(21, 5, 14, l->val, 0.00001));
    }
    return out;
  };
  addLines(400);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(InfoNetwork(12, 1));
    EXPECT_EQ(rows(), expected(1, 12, false));
    ASSERT_TRUE(InfoNetwork(-9, 4));
    EXPECT_EQ(rows(), expected(4, 9, true));
    // 1000 reaches beyond the last rank, so the listing has to stop at the last line: ranks 395 to
    // 400 while there are 400 lines. If fewer than 395 are left in the second round, no rows are
    // expected.
    ASSERT_TRUE(InfoNetwork(1000, 395));
    EXPECT_EQ(rows(), expected(395, CountLines(CurrentNetwork), false));
    // Every line's rank, through the rank query of its ends.
    const std::vector<std::string> all = expected(1, CountLines(CurrentNetwork), false);
    // Only one line in 37 is queried, 11 of the first 400. Several lines may join the same ends,
    // so one query can give several rows, and each must stand in the full listing with the same
    // rank.
    int checked = 0;
    ForEachLine(CurrentNetwork, [&](linesp l) {
      if (checked++ % 37) return;
      int32_t tail, head;
      ArcEnds(l, tail, head);
      ASSERT_TRUE(InfoLineRank({tail, head}));
      for (const std::string& row : rows())
        EXPECT_NE(std::find(all.begin(), all.end(), row), all.end()) << row;
    });
    // Random marks spread the deletions over the ring. They come at the end of the round, so round
    // 0 checks the network as built and round 1 the changed one.
    ForEachLine(CurrentNetwork, [&](linesp l) { l->k = rng() % 4 == 0 ? 0 : 1; });
    PurgeMarkedLines(CurrentNetwork, 1);
    addLines(60);
  }
}

// Counts against sets of distinct pairs on random networks.
TEST_F(InfoNetworkTest, RandomCountsAgreeWithReference) {
  // Every other round counts the multiple lines on several threads.
  const int64_t threadedFrom = AdjacencyIndex::threadedFrom;
  // threadedFrom is static and outlives the test. The destructor puts it back even when an ASSERT
  // leaves the test early.
  struct Restore {
    int64_t value;
    ~Restore() { AdjacencyIndex::threadedFrom = value; }
  } restore{threadedFrom};
  std::mt19937 rng(31);
  for (int round = 0; round < 100; ++round) {
    ResetGlobals();
    AdjacencyIndex::threadedFrom = round % 2 ? 0 : threadedFrom;
    // With at most 6 vertices and up to 14 lines, repeated pairs and loops turn up often; m = 0
    // tries a network without lines.
    const int32_t n = 1 + static_cast<int32_t>(rng() % 6);
    MakeNetwork(n);
    int64_t arcs = 0, edges = 0, arcLoops = 0, edgeLoops = 0;
    // Arc pairs keep their direction; edge pairs are stored smaller end first, so 1-3 and 3-1 are
    // one pair. Lines minus distinct pairs gives the repeats: three arcs 1.2 count as 2. Loops
    // enter the sets too, so a repeated loop counts in both rows.
    std::set<std::pair<int32_t, int32_t>> arcPairs, edgePairs;
    const int32_t m = static_cast<int32_t>(rng() % 15);
    for (int32_t k = 0; k < m; ++k) {
      const int32_t a = 1 + static_cast<int32_t>(rng() % n),
                    b = 1 + static_cast<int32_t>(rng() % n);
      if (rng() % 2) {
        Arc(a, b);
        ++arcs;
        arcLoops += a == b;
        arcPairs.insert({a, b});
      } else {
        Edge(a, b);
        ++edges;
        edgeLoops += a == b;
        edgePairs.insert({std::min(a, b), std::max(a, b)});
      }
    }
    ASSERT_TRUE(InfoNetwork(0, 1));
    const auto body = BlockBody();
    EXPECT_EQ(ReportedConstants[2], arcs);
    EXPECT_EQ(ReportedConstants[3], edges);
    // The label of 28 characters and two columns of 15 fill the 58 characters of the table, and
    // the whole line has to match.
    auto row = [](const std::string& words, int64_t x, int64_t y) {
      return words + Int64StrW(x, 15) + Int64StrW(y, 15);
    };
    EXPECT_NE(std::find(body.begin(), body.end(),
                        row("Number of loops             ", arcLoops, edgeLoops)),
              body.end());
    EXPECT_NE(
        std::find(body.begin(), body.end(),
                  row("Number of multiple lines    ", arcs - static_cast<int64_t>(arcPairs.size()),
                      edges - static_cast<int64_t>(edgePairs.size()))),
        body.end());
  }
}

}  // namespace
}  // namespace omrex

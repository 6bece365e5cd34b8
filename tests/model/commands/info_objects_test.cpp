/*
 * Exercises the Info commands for partitions, hierarchies, clusters, permutations, vertex IDs and
 * vectors by comparing their printed text with exact expected lines. A test builds a small object
 * through a fixture helper, runs one command, then reads the last report block from the captured
 * UI and the last line of the session log. Some commands take the object as an argument, while the
 * partition and vector ones work on whatever is current, so the object must be created before the
 * call. Dialog input is queued with ui.Answer ahead of the command, and a dialog that finds no
 * queued answer counts as cancelled.
 */
#include "model/commands/info_objects.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include "model/core/hierarchy_nodes.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/session/options.h"
#include "model/text/text_routines.h"
#include "support/fixture.h"

namespace omrex {
namespace {

using test::OmrexTest;

class InfoObjectsTest : public OmrexTest {
 protected:
  // Creates a partition in the global list and makes it the current one, which InfoPartition picks
  // up without an argument.
  static clu1* MakePartition(const std::vector<int32_t>& values,
                             const std::string& title = "Test") {
    clu1* c =
        NewPartition(PartitionList, CurrentPartition, static_cast<int32_t>(values.size()), true);
    // Element 0 of p is unused: vertices are numbered from 1, so the values start at index 1.
    std::copy(values.begin(), values.end(), c->p.begin() + 1);
    // Builds the "number. title (dimension)" label by hand, for example "1. Test (4)".
    c->vsebina = IntStr(c->oznaka_tabele) + ". " + title + " (" + IntStr(c->dimen) + ")";
    return c;
  }
  static clu1* MakePermutation(const std::vector<int32_t>& values) {
    clu1* c = NewPartition(PermutationList, CurrentPermutation, static_cast<int32_t>(values.size()),
                           false);
    // No validity check happens here, so tests can store non-permutations such as {1, 1, 3} or
    // negative vertex codes.
    std::copy(values.begin(), values.end(), c->p.begin() + 1);
    c->vsebina = IntStr(c->oznaka_tabele) + ". Perm (" + IntStr(c->dimen) + ")";
    return c;
  }
  static vec* MakeVector(const std::vector<double>& values) {
    vec* v = NewVector(VectorList, CurrentVector, static_cast<int32_t>(values.size()));
    std::copy(values.begin(), values.end(), v->p.begin() + 1);
    v->vsebina = IntStr(v->oznaka_tabele) + ". Vec (" + IntStr(v->dimen) + ")";
    return v;
  }
  // Returns the lines after the last title block, a title between two 78-character frames. Report
  // lines accumulate over a test, so keeping the last match isolates the most recent command. With
  // no frame found, start stays 0 and the whole report comes back.
  std::vector<std::string> BlockBody() const {
    const auto& lines = ui.reportLines;
    const std::string frame(78, '=');
    size_t start = 0;
    // Writing the bound as i + 2 < size keeps the unsigned arithmetic from wrapping when the
    // report has fewer than two lines.
    for (size_t i = 0; i + 2 < lines.size(); ++i)
      if (lines[i] == frame && lines[i + 2] == frame) start = i + 3;
    return std::vector<std::string>(lines.begin() + static_cast<long>(start), lines.end());
  }
  // Rereads the log file from disk on each call, so a result reflects the commands run so far and
  // goes stale after the next one.
  std::vector<std::string> LogLines() const {
    std::vector<std::string> out;
    std::istringstream in(ReadFile(SessionLogFileName));
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  static bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};

// Header and rule of the table when there are no missing values. With missing values the table
// gains Valid% and CumValid% columns and a wider rule, which that test spells out itself.
const std::string kHeader = "   Cluster      Freq     Freq%   CumFreq  CumFreq% Representative";
const std::string kRule = " " + std::string(64, '-');

// ---------------------------------------------------------------- partitions

TEST_F(InfoObjectsTest, PartitionFrequencyTable) {
  // The last column is the lowest-numbered vertex of the class: value 2 sits at vertices 1 and 3,
  // so its representative is 1.
  MakePartition({2, 1, 2, 0});
  ASSERT_TRUE(InfoPartition({.k = 0, .start = 1, .minFrequency = 1}));
  EXPECT_EQ(BlockBody(), (std::vector<std::string>{
                             "Dimension: 4",
                             "The lowest value:  0",
                             "The highest value: 2",
                             "",
                             "Frequency distribution of cluster values:",
                             "",
                             kHeader,
                             kRule,
                             "         0         1   25.0000         1   25.0000         4",
                             "         1         1   25.0000         2   50.0000         2",
                             "         2         2   50.0000         4  100.0000         1",
                             kRule,
                             "       Sum         4  100.0000",
                             "",
                         }));
  EXPECT_EQ(ReportedConstants[1], 0);
  EXPECT_EQ(ReportedConstants[2], 2);
  // After the command name come the partition number, k, start and minimum frequency, then the
  // dimension in parentheses. INFOCLU2 is the form used without a matching network.
  EXPECT_EQ(LogLines().back(), "C 1 INFOCLU2 1 0 1 1 (4)");

  // Minimum frequency 2: the skipped classes still count in the running sums.
  ASSERT_TRUE(InfoPartition({.k = 0, .start = 1, .minFrequency = 2}));
  const auto body = BlockBody();
  // The first seven lines do not depend on the minimum frequency, so the comparison starts at the
  // rule under the header.
  EXPECT_EQ(std::vector<std::string>(body.begin() + 7, body.end()),
            (std::vector<std::string>{
                kRule, "         2         2   50.0000         4  100.0000         1", kRule,
                "       Sum         4  100.0000", ""}));
}

TEST_F(InfoObjectsTest, PartitionWithMissingValues) {
  // Percentages use two bases here: Freq% divides by all 3 vertices, giving 33.3333, while Valid%
  // divides by the 2 non-missing ones, giving 50.0000. The missing vertex appears only in the
  // Unknown row and in the Total.
  MakePartition({1, MissingValue - 1, 5});
  ASSERT_TRUE(InfoPartition({.k = 0, .start = 1, .minFrequency = 1}));
  EXPECT_EQ(
      BlockBody(),
      (std::vector<std::string>{
          "Dimension: 3",
          "The lowest value:  1",
          "The highest value: 5",
          "Number of values larger than 999999997 (missing values): 1",
          "",
          "Frequency distribution of cluster values:",
          "",
          "   Cluster      Freq     Freq%    Valid%   CumFreq  CumFreq% CumValid% Representative",
          " " + std::string(84, '-'),
          "         1         1   33.3333   50.0000         1   33.3333   50.0000         1",
          "         5         1   33.3333   50.0000         2   66.6667  100.0000         3",
          " " + std::string(84, '-'),
          "       Sum         2   66.6667  100.0000",
          "   Unknown         1   33.3333",
          " " + std::string(29, '-'),
          "     Total         3  100.0000",
          "",
      }));
}

TEST_F(InfoObjectsTest, HighestAndLowestValuesWithLabels) {
  // The network must have the same dimension as the partition, 5, for labels such as v5 to be
  // printed and for the INFOCLU1 log form to be chosen.
  CreateNetwork(CurrentNetwork, 5, 0);
  MakePartition({3, 1, 4, 1, 5});
  ASSERT_TRUE(InfoPartition({.k = 2, .start = 1, .minFrequency = 1}));
  auto body = BlockBody();
  const std::vector<std::string> listing(body.begin() + 3, body.begin() + 10);
  EXPECT_EQ(listing, (std::vector<std::string>{
                         "",
                         "The highest clusters values: ",
                         "",
                         "      Rank    Vertex   Cluster     Id",
                         std::string(37, '-'),
                         "         1         5         5     v5",
                         "         2         3         4     v3",
                     }));
  // Representatives are labels when the network has the partition's dimension.
  EXPECT_TRUE(Has(body, "         5         1   20.0000         5  100.0000 v5"));
  // The second number is the network; k = 2, start = 1 and minimum 1 follow it.
  EXPECT_EQ(LogLines().back(), "C 1 INFOCLU1 1 1 2 1 1 (5)");

  // A negative k lists from the low end.
  ASSERT_TRUE(InfoPartition({.k = -2, .start = 1, .minFrequency = 1}));
  body = BlockBody();
  EXPECT_EQ(body[4], "The lowest clusters values: ");
  std::vector<std::string> vertices{body[8].substr(10, 10), body[9].substr(10, 10)};
  // Vertices 2 and 4 tie at value 1, so their order in the listing is left open and sorted before
  // comparing.
  std::sort(vertices.begin(), vertices.end());
  EXPECT_EQ(vertices, (std::vector<std::string>{"         2", "         4"}));
  EXPECT_EQ(body[8].substr(20, 10), "         1");
}

TEST_F(InfoObjectsTest, MissingValuesStopTheHighestListing) {
  MakePartition({MissingValue - 1, 7, 3});
  // Five rows are requested, but only two values are valid, so ranks stop at 2 and a blank line
  // follows. Rows begin at index 9 rather than 8 because the missing-values count adds a line near
  // the top.
  ASSERT_TRUE(InfoPartition({.k = 5, .start = 1, .minFrequency = 1}));
  const auto body = BlockBody();
  EXPECT_EQ(body[9], "         1         2         7");
  EXPECT_EQ(body[10], "         2         3         3");
  EXPECT_EQ(body[11], "");
}

TEST_F(InfoObjectsTest, NegativeAndHugeClassesAreCountedInOrder) {
  // 999999997 is the largest value that still counts as valid, one below the missing codes. The
  // table must jump from 2 to it, listing just the classes that occur, in ascending order.
  MakePartition({999999997, -1, 0, -1, 2});
  ASSERT_TRUE(InfoPartition({.k = 0, .start = 1, .minFrequency = 1}));
  const auto body = BlockBody();
  // The lower bound is padded to the width of the wider bound, here nine digits.
  EXPECT_EQ(body[1], "The lowest value:         -1");
  std::vector<std::string> classes;
  for (size_t i = 8; i < body.size() && body[i] != kRule; ++i)
    classes.push_back(body[i].substr(0, 10));
  EXPECT_EQ(classes,
            (std::vector<std::string>{"        -1", "         0", "         2", " 999999997"}));
}

TEST_F(InfoObjectsTest, ReplayedMinimumZeroPrintsEmptyClasses) {
  MakePartition({3, 1});
  // With minimum 0, empty classes are printed too, starting from class 0 although the lowest value
  // present is 1. An empty class has frequency 0 and representative 0.
  ASSERT_TRUE(InfoPartition({.k = 0, .start = 1, .minFrequency = 0}));
  const auto body = BlockBody();
  EXPECT_EQ(body[8], "         0         0    0.0000         0    0.0000         0");
  EXPECT_EQ(body[9].substr(0, 10), "         1");
  EXPECT_EQ(body[10].substr(0, 20), "         2         0");
  EXPECT_EQ(body[11].substr(0, 10), "         3");
}

TEST_F(InfoObjectsTest, LongTablesAskToContinue) {
  std::vector<int32_t> values(150);
  for (int32_t i = 0; i < 150; ++i) values[i] = i + 1;
  MakePartition(values);
  ASSERT_TRUE(InfoPartition({.k = 0, .start = 1, .minFrequency = 1}));  // the unanswered question is No
  EXPECT_EQ(ui.questions.size(), 1u);
  const auto body = BlockBody();
  // Eight lines lead up to the rows, 100 rows are printed before the question, and a rule, the Sum
  // line and a blank line close the table.
  EXPECT_EQ(body.size(), 8u + 100u + 3u);
  // The percentage is the running share when printing stopped: 100 of 150 vertices is 66.6667,
  // while the count remains 150.
  EXPECT_EQ(body[body.size() - 2], "       Sum       150   66.6667");
}

TEST_F(InfoObjectsTest, OnlyMissingValues) {
  MakePartition({MissingValue, MissingValue - 1});
  ASSERT_TRUE(InfoPartition({.k = 0, .start = 1, .minFrequency = 1}));
  // Missing values take no part in the range, so with nothing valid the bounds print as 999999999
  // and 0, and no table follows.
  EXPECT_EQ(BlockBody(), (std::vector<std::string>{
                             "Dimension: 2",
                             "The lowest value:  999999999",
                             "The highest value: 0",
                             "Number of values larger than 999999997 (missing values): 2",
                             "Only missing values!",
                         }));
}

TEST_F(InfoObjectsTest, PartitionDialogAnswers) {
  MakePartition({1, 2, 2});
  // Empty minimum counts as 1; "-3 2" lists the three lowest from rank 2.
  ui.Answer("\n-3 2");
  ASSERT_TRUE(AskInfoPartition());
  EXPECT_EQ(LogLines().back(), "C 1 INFOCLU2 1 -3 2 1 (3)");
  // The answers are kept as entered after defaults are applied, so the empty minimum is stored as
  // 1.
  EXPECT_EQ(InfoPartitionAnswers().minimumFrequency, 1);
  EXPECT_EQ(InfoPartitionAnswers().highLow, "-3 2");

  // "2 5" exchanges to k = 5, start = 2; invalid answers ask again.
  ui.Answer("0\n1");
  ui.Answer("2\nx");
  ui.Answer("2\n2 5");
  ASSERT_TRUE(AskInfoPartition());
  EXPECT_EQ(
      ui.warnings,
      (std::vector<std::string>{
          "Input Minimum Frequency to Display.",
          "Input Highest/Lowest or Interval of Values:\nInput 1 or 2 Numbers: +/Highest, -/Lowest.",
      }));
  EXPECT_EQ(LogLines().back(), "C 1 INFOCLU2 1 5 2 2 (3)");

  // Cancel writes nothing.
  const size_t before = ui.reportLines.size();
  // The answer queue is empty by now, which acts as the cancel.
  EXPECT_FALSE(AskInfoPartition());
  EXPECT_EQ(ui.reportLines.size(), before);
}

TEST_F(InfoObjectsTest, SelectLineOfTheCurrentPermutationComesFirst) {
  MakePermutation({1, 2, 3});
  MakePartition({1, 1, 2});
  ASSERT_TRUE(InfoPartition({.k = 0, .start = 1, .minFrequency = 1}));
  const auto log = LogLines();
  // The command line itself is last in the log, so the selection is expected directly above it.
  EXPECT_EQ(log[log.size() - 2], "P 1 SELECT");
}

// ---------------------------------------------------------------- hierarchies, clusters

TEST_F(InfoObjectsTest, HierarchyCountsOfTopLevelNodes) {
  kazhi H = NewHierarchy(HierarchyList, CurrentHierarchy);
  H->vsebina = "1. Hie (5)";
  H->dimen = 5;
  const int32_t counts[] = {2, 1, 2};
  // The node counts 2, 1, 2 are treated as a partition of the three top-level nodes: value 1
  // occurs at node 2, and value 2 first at node 1.
  for (int i = 0; i < 3; ++i)
    AddHierNode(H->k, HierNodeSpec{.name = IntStr(i + 1), .description = ""})->num = counts[i];
  ASSERT_TRUE(InfoHierarchy(1));
  const auto body = BlockBody();
  // The dimension shown is the number of top-level nodes, not H->dimen, which is 5.
  EXPECT_EQ(body[0], "Dimension: 3");
  EXPECT_EQ(body[8], "         1         1   33.3333         1   33.3333         2");
  EXPECT_EQ(body[9], "         2         2   66.6667         3  100.0000         1");
  EXPECT_EQ(LogLines().back(), "H 1 INFOHIE 1 1 (5)");

  // One non-integer label makes the whole command refuse, before anything is reported.
  AddHierNode(H->k, HierNodeSpec{.name = "x", .description = ""});
  // Without clearing, the report from the successful call would make the emptiness check below
  // fail.
  ui.reportLines.clear();
  EXPECT_FALSE(InfoHierarchy(1));
  EXPECT_EQ(
      ui.warnings,
      (std::vector<std::string>{"Node labels in hierarchy must be integer numbers to get Info!"}));
  EXPECT_TRUE(ui.reportLines.empty());
}

TEST_F(InfoObjectsTest, ClusterRange) {
  kazsku S = NewCluster(ClusterList, CurrentCluster);
  S->vsebina = "1. Cls (3)";
  // Members are added out of order, so the range cannot come from just the first and last entries.
  for (int32_t v : {5, 12, 9}) AppendMember(S->k, v);
  S->dimen = 3;
  ASSERT_TRUE(InfoCluster(S));
  EXPECT_EQ(BlockBody(), (std::vector<std::string>{"Dimension: 3", "The lowest value:   5",
                                                   "The highest value: 12"}));
  EXPECT_EQ(LogLines().back(), "S 1 INFOCLS 1 (3)");
}

TEST_F(InfoObjectsTest, PermutationOrbits) {
  // 1 goes to 2, 2 to 3 and 3 back to 1, a single cycle. The identity further down has three fixed
  // points, hence three orbits.
  ASSERT_TRUE(InfoPermutation(MakePermutation({2, 3, 1})));
  EXPECT_EQ(BlockBody(), (std::vector<std::string>{" Number of Orbits: 1"}));
  EXPECT_EQ(LogLines().back(), "P 1 INFOPERM 1 (3)");
  ASSERT_TRUE(InfoPermutation(MakePermutation({1, 2, 3})));
  EXPECT_EQ(BlockBody(), (std::vector<std::string>{" Number of Orbits: 3"}));
  EXPECT_EQ(ReportedConstants[1], 3);
  // The value 1 occurs twice. The command returns false but still prints a report block, and the
  // log ends with a "%" line carrying the object's label instead of a command.
  EXPECT_FALSE(InfoPermutation(MakePermutation({1, 1, 3})));
  EXPECT_EQ(BlockBody(), (std::vector<std::string>{" This is not a valid permutation."}));
  EXPECT_EQ(LogLines().back(), "% 3. Perm (3)");
}

TEST_F(InfoObjectsTest, VertexIDRangeIncludesMissingCodes) {
  // Unlike partitions, vertex IDs give missing codes no special treatment, so 999999999 is the
  // highest value.
  ASSERT_TRUE(InfoVertexID(MakePermutation({10, -3, MissingValue})));
  EXPECT_EQ(BlockBody(), (std::vector<std::string>{"Dimension: 3", "The lowest value:         -3",
                                                   "The highest value: 999999999"}));
  EXPECT_EQ(LogLines().back(), "P 1 INFOVERTEXID 1 (3)");
}

// ---------------------------------------------------------------- vectors

std::string Stat(const std::string& label, double x, int width = 24) {
  return label + "    " + FormatReal(width, 4, 14, x, 0.0001);
}

TEST_F(InfoObjectsTest, VectorStatisticsAndClassTable) {
  MakeVector({1, 2, 3, 4});
  // Answers the class dialog with four classes. The first is open below and ends at the minimum,
  // and the rest split 1 to 4 into equal steps, so the upper bounds are 1, 2, 3 and 4. Intervals
  // include their upper bound, which puts one value in each.
  ui.Answer("#4");
  ASSERT_TRUE(InfoVector({.k = 0, .start = 1}));
  const auto F = [](double x) { return FormatReal(21, 4, 14, x, 0.0001); };
  const std::string rule(56, '-');
  EXPECT_EQ(
      BlockBody(),
      (std::vector<std::string>{
          "Dimension: 4",
          Stat("The lowest value:  ", 1),
          Stat("The highest value: ", 4),
          rule,
          Stat("Sum (all values):", 10, 26),
          "",
          Stat("Arithmetic mean:   ", 2.5),
          Stat("Median:            ", 2.5),
          Stat("Standard deviation:", std::sqrt(1.25)),
          Stat(" 2.5% Quantile:    ", 1.075),
          Stat(" 5.0% Quantile:    ", 1.15),
          Stat("95.0% Quantile:    ", 3.85),
          Stat("97.5% Quantile:    ", 3.925),
          "",
          "       Vector Values                                 Frequency       Freq%     CumFreq  "
          "CumFreq%",
          std::string(96, '-'),
          " (                       ..." + F(1) + "]          1     25.0000           1   25.0000",
          " (" + F(1) + " ..." + F(2) + "]          1     25.0000           2   50.0000",
          " (" + F(2) + " ..." + F(3) + "]          1     25.0000           3   75.0000",
          " (" + F(3) + " ..." + F(4) + "]          1     25.0000           4  100.0000",
          std::string(96, '-'),
          "  Total                                                      4    100.0000",
      }));
  // Checks one line as literal text, since the expectations above share FormatReal with Stat and
  // would not notice a change in its output.
  EXPECT_EQ(Stat("Median:            ", 2.5), "Median:" + std::string(35, ' ') + "2.5000");
  EXPECT_EQ(ReportedConstants[3], 2.5);
  EXPECT_EQ(ReportedConstants[4], 2.5);
  EXPECT_DOUBLE_EQ(ReportedConstants[6], 1.075);
  EXPECT_DOUBLE_EQ(ReportedConstants[9], 3.925);
  EXPECT_EQ(LogLines().back(), "V 1 INFOVEC2 1 0 1 #4");
}

TEST_F(InfoObjectsTest, VectorWithMissingValue) {
  MakeVector({1, MissingValue - 1, 3});
  CreateNetwork(CurrentNetwork, 3, 0);
  // Passing the class specification as an argument bypasses the dialog, so no answer is queued.
  ASSERT_TRUE(InfoVector({.k = 0, .start = 1}, "#3"));
  auto body = BlockBody();
  EXPECT_TRUE(Has(
      body, "Missing values:               " + IntStrW(1, 13) + " (values larger than 999999997)"));
  EXPECT_TRUE(Has(body, "The following statistics computed only for non-missing values:"));
  EXPECT_TRUE(Has(body, "values smaller than 999999998 (2 values)."));
  EXPECT_TRUE(Has(body, Stat("Median:            ", 2)));
  EXPECT_TRUE(
      Has(body, "  Total                                                      2    100.0000"));
  EXPECT_EQ(LogLines().back(), "V 1 INFOVEC1 1 1  0 1 #3");

  // With this option the code 999999998 counts as an ordinary number: it becomes the highest value
  // and no line mentions missing values.
  Options().IgnoreMissing = true;
  ASSERT_TRUE(InfoVector({.k = 0, .start = 1}));  // the class dialog is cancelled: no table
  body = BlockBody();
  // Leaving out the first letter matches both "Missing" and "missing".
  for (const std::string& line : body) EXPECT_EQ(line.find("issing"), std::string::npos);
  EXPECT_TRUE(Has(body, Stat("The highest value: ", MissingValue - 1)));
  EXPECT_EQ(LogLines().back(), "V 1 INFOVEC1 1 1  0 1 ");
}

TEST_F(InfoObjectsTest, VectorListingStopsAtMissingValues) {
  MakeVector({5, MissingValue - 1, 3});
  // Three rows are requested but the missing value is not ranked, so vertices 1 and 3 are listed
  // and the closing rule comes right after them.
  ASSERT_TRUE(InfoVector({.k = 3, .start = 1}));
  const auto body = BlockBody();
  const auto at = std::find(body.begin(), body.end(), "Highest values: ");
  // Stops the test before the iterator is dereferenced if the listing is absent.
  ASSERT_NE(at, body.end());
  EXPECT_EQ(*(at + 2), "      Rank    Vertex                       Value   Id");
  EXPECT_EQ(*(at + 4), "         1         1" + FormatReal(27, 4, 14, 5.0, 0.0001));
  EXPECT_EQ(*(at + 5), "         2         3" + FormatReal(27, 4, 14, 3.0, 0.0001));
  EXPECT_EQ(*(at + 6), std::string(56, '-'));
}

TEST_F(InfoObjectsTest, DegenerateVectors) {
  MakeVector({2, 2, 2});
  EXPECT_FALSE(InfoVector({.k = 0, .start = 1}));
  // A constant vector yields a message only, with no report block, whereas a vector of missing
  // values does open a report before returning false.
  EXPECT_EQ(ui.messages, (std::vector<std::string>{"All vector values are equal to 2.0000."}));
  EXPECT_TRUE(ui.reportLines.empty());

  MakeVector({MissingValue, MissingValue - 1});
  EXPECT_FALSE(InfoVector({.k = 0, .start = 1}));
  EXPECT_EQ(BlockBody(), (std::vector<std::string>{"Only missing values!"}));
  EXPECT_EQ(LogLines().back(), "% 2. Vec (2)");

  // At the large-network limit there is no median and no quantile.
  Options().LargeNetworkLimit = 3;
  MakeVector({1, 2, 4});
  ASSERT_TRUE(InfoVector({.k = 0, .start = 1}));
  for (const std::string& line : BlockBody()) {
    EXPECT_EQ(line.find("Median"), std::string::npos);
    EXPECT_EQ(line.find("Quantile"), std::string::npos);
  }
}

TEST_F(InfoObjectsTest, VectorAsksHighestLowest) {
  MakeVector({1, 2});
  // AskHighLow in start requests the highest/lowest dialog. With no answer queued, the command
  // returns false and prints nothing.
  EXPECT_FALSE(InfoVector({.k = 0, .start = AskHighLow}));
  EXPECT_TRUE(ui.reportLines.empty());
  ui.Answer("-1");
  ASSERT_TRUE(InfoVector({.k = 0, .start = AskHighLow}));
  // The answer "-1" becomes k = -1 with start 1. The class dialog then goes unanswered, which
  // skips the table without failing the command and leaves the log line ending in a space.
  EXPECT_EQ(LogLines().back(), "V 1 INFOVEC2 1 -1 1 ");
}

}  // namespace
}  // namespace omrex

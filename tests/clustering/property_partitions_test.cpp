/*
 * Checks commands that derive a partition from labels, descriptions, modes, regular expressions or
 * the growth of seed classes, and the renumbering of vertices by their neighbours. The computing
 * functions are called directly on small networks with results worked out by hand. The commands
 * around them are then judged by the objects they add, their titles, warnings and log lines, and a
 * log line is replayed to reach the same result. The tests share global state such as
 * CurrentNetwork, CurrentPartition, LineDirection and PlayingMacro. A command leaves its result
 * current, so a test that needs the starting partition again selects the head of PartitionList
 * first.
 */
#include "clustering/property_partitions.h"

#include <string>
#include <vector>

#include "clustering/property_partitions_commands.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "netops/netops_test_support.h"

namespace omrex {
namespace {

class PropertyPartitionsTest : public test::NetworkCommandTest {
 protected:
  // Vertices count from 1 and slot 0 is unused, so it is dropped before comparing.
  static std::vector<int32_t> Values(const std::vector<int32_t>& p) {
    return std::vector<int32_t>(p.begin() + 1, p.end());
  }
  // The label at index v goes to vertex v + 1; an empty string is a valid label.
  static kaz Labelled(std::vector<std::string> labels) {
    kaz N = Build(static_cast<int32_t>(labels.size()));
    for (size_t v = 0; v < labels.size(); ++v) N->vd[v + 1]->id = labels[v];
    return N;
  }
  // Permutations use the same clu1 type as partitions but live in their own list. The values are
  // copied unchecked, so a test can also build an invalid permutation.
  static clu1* Permutation(const std::vector<int32_t>& values) {
    clu1* P = NewPartition(PermutationList, CurrentPermutation, static_cast<int32_t>(values.size()), false);
    std::copy(values.begin(), values.end(), P->p.begin() + 1);
    return P;
  }
};

TEST_F(PropertyPartitionsTest, LabelsShapesAndModes) {
  kaz N = Labelled({"b", "a", "b", "A"});
  // Classes follow the sorted order of the distinct labels, with case kept apart: "A" is 1, "a" is
  // 2 and "b" is 3, so b, a, b, A gives 3, 2, 3, 1.
  EXPECT_EQ(Values(PartitionByLabels(*N)), (std::vector<int32_t>{3, 2, 3, 1}));
  auto shared = std::make_shared<std::string>("box");
  N->vd[2]->opis = shared;
  N->vd[4]->opis = shared;
  N->vd[1]->opis = std::make_shared<std::string>("ellipse");
  N->vd[3]->opis = std::make_shared<std::string>("box");
  // Vertices 2 and 4 share one string object while vertex 3 has its own with the same text. All
  // three get class 1, so the text is compared and not the pointer.
  EXPECT_EQ(Values(PartitionByDescriptions(*N)), (std::vector<int32_t>{2, 1, 1, 1}));
  // dimen2 is the size of the first mode: vertices 1 to 3 get class 1 and vertex 4 gets class 2.
  // Zero means a network with one mode, which the command refuses.
  N->dimen2 = 3;
  EXPECT_EQ(Values(PartitionTwoModes(*N)), (std::vector<int32_t>{1, 1, 1, 2}));
  N->dimen2 = 0;
  EXPECT_FALSE(PartitionOfTwoModes());
  EXPECT_EQ(ui.warnings.at(0), "Selected network is not a 2-Mode network.");
  ASSERT_TRUE(PartitionOfLabels());
  EXPECT_EQ(CurrentPartition->vsebina, "1. Name partition of N1 (4)");
  EXPECT_EQ(LastLogLine(), "C 1 NAMEC 1 (4)");
}

TEST_F(PropertyPartitionsTest, RegularExpressions) {
  kaz N = Labelled({"ftpserver", "sftp", "", "\xC5\xA1ola", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa!"});
  struct Case {
    const char* pattern;
    std::vector<int32_t> expected;
  } cases[] = {
      {"^ftp", {1, 0, 0, 0, 0}},
      {"ftp", {1, 1, 0, 0, 0}},
      {"x*", {0, 0, 0, 0, 0}},       // matches only the empty string
      {"^.ola$", {0, 0, 0, 1, 0}},   // one UTF-8 character
      // Catastrophic backtracking runs into the match limit: no match, no hang.
      {"^(a+)+$", {0, 0, 0, 0, 0}},
  };
  // The patterns search anywhere in the label unless anchored, so "ftp" also finds "sftp". The
  // fourth label starts with a two-byte character, which "." must take as one.
  for (const Case& c : cases) EXPECT_EQ(Values(PartitionByRegExp(*N, c.pattern)), c.expected) << c.pattern;
  EXPECT_FALSE(RegexCompileError("(ab").empty());
  EXPECT_FALSE(PartitionOfRegExp("(ab"));
  EXPECT_TRUE(ui.warnings.at(0).starts_with("Enter a valid regular expression.\n"));
  // The refused pattern must not leave a half-made partition behind.
  EXPECT_EQ(ListLength(PartitionList), 0);
  // A pattern with blanks and brackets replays whole.
  ASSERT_TRUE(PartitionOfRegExp("^ftp (x)|sf"));
  EXPECT_EQ(CurrentPartition->vsebina,
            "1. Vertex Labels Matching Regular Expression \"^ftp (x)|sf\" in N1 (5)");
  const std::string log = LastLogLine();
  // The pattern is logged unquoted, so its blank and "(x)" stand in front of the closing "(5)".
  // The replay has to take the dimension from the end of the line.
  EXPECT_EQ(log, "C 1 REGEXPC 1 ^ftp (x)|sf (5)");
  ASSERT_TRUE(Replay(PropertyPartitionCommands(), log));
  EXPECT_EQ(CurrentPartition->vsebina,
            "2. Vertex Labels Matching Regular Expression \"^ftp (x)|sf\" in N1 (5)");
  // The first alternative wants a blank after "ftp", which no label has; "sf" is found in "sftp"
  // alone.
  EXPECT_EQ(Classes(CurrentPartition), (std::vector<int32_t>{0, 1, 0, 0, 0}));
}

TEST_F(PropertyPartitionsTest, GreedyAndInfluenceOnAPath) {
  kaz N = BuildWith(4, {{1, 2, 1, true}, {2, 3, 1, true}, {3, 4, 1, true}});
  const std::vector<int32_t> start{0, 1, 0, 0, 2};
  // Depth 1 grows the seeds at vertices 1 and 4 to {1, 2} and {3, 4}. At depth 2 they meet and the
  // whole path ends in class 2, even vertex 1, which is three lines away from vertex 4.
  EXPECT_EQ(Values(GreedyPartition(*N, start, 1, ModeAll)), (std::vector<int32_t>{1, 1, 2, 2}));
  EXPECT_EQ(Values(GreedyPartition(*N, start, 2, ModeAll)), (std::vector<int32_t>{2, 2, 2, 2}));
  // A huge depth must end once nothing changes, not count through a billion steps.
  EXPECT_EQ(Values(GreedyPartition(*N, start, 1000000000, ModeAll)), (std::vector<int32_t>{2, 2, 2, 2}));
  // Influence takes no depth: each free vertex joins the seed nearest to it, 2 to vertex 1 and 3
  // to vertex 4.
  EXPECT_EQ(Values(InfluencePartition(*N, start, ModeAll)), (std::vector<int32_t>{1, 1, 2, 2}));
  // Negative classes are neither seeds nor overwritten; arcs grow along their mode.
  kaz D = BuildWith(4, {{1, 2}, {2, 3}, {4, 3}});
  // Along the arcs, class 3 goes from vertex 1 to 2 and halts at the negative class of 3. Vertex 4
  // has no arc coming in and stays 0.
  EXPECT_EQ(Values(InfluencePartition(*D, std::vector<int32_t>{0, 3, 0, -1, 0}, ModeOut)), (std::vector<int32_t>{3, 3, -1, 0}));
  // Against the arcs, vertex 3 reaches 2 and 4, and then 1 through 2.
  EXPECT_EQ(Values(InfluencePartition(*D, std::vector<int32_t>{0, 0, 0, 5, 0}, ModeIn)), (std::vector<int32_t>{5, 5, 5, 5}));
  CurrentNetwork = N;
  Partition({1, 0, 0, 2});
  ASSERT_TRUE(ExpandGreedy(2, ModeAll));
  EXPECT_EQ(CurrentPartition->vsebina, "2. All Greedy partition of N1 according to C1 [2] (4)");
  // The brackets hold the direction and then the depth: 2 for All, and 2 steps.
  EXPECT_EQ(LastLogLine(), "C 2 GREEDY 1 1 [2,2] (4)");
  CurrentPartition = PartitionList;
  ASSERT_TRUE(Replay(PropertyPartitionCommands(), "C 2 GREEDY 1 1 [2,2] (4)"));
  EXPECT_EQ(Classes(CurrentPartition), (std::vector<int32_t>{2, 2, 2, 2}));
  CurrentPartition = PartitionList;
  ASSERT_TRUE(ExpandInfluence(ModeIn));
  EXPECT_EQ(LastLogLine(), "C 4 INFLUENCE 1 1 [0] (4)");
  EXPECT_EQ(CurrentPartition->vsebina, "4. Input  Influence partition of N1 according to C1 (4)");
}

// A played macro asks the depth of GREEDY again; the line's direction stays set, for
// INFLUENCE too.
TEST_F(PropertyPartitionsTest, GreedyReplayAsksTheDepthAndKeepsTheDirection) {
  BuildWith(4, {{1, 2, 1, true}, {2, 3, 1, true}, {3, 4, 1, true}});
  Partition({1, 0, 0, 2});
  LineDirection = 2;
  PlayingMacro = true;
  // One answer is queued for two replays, so the second depth question finds none and counts as
  // cancelled.
  ui.Answer("1");
  const bool answered = Replay(PropertyPartitionCommands(), "C 2 GREEDY 1 1 [0,2] (4)");
  CurrentPartition = PartitionList;
  const bool cancelled = Replay(PropertyPartitionCommands(), "C 3 GREEDY 1 1 [2,2] (4)");
  // The flag is cleared before the assertions, because a failing ASSERT leaves the test at once
  // and would keep it set.
  PlayingMacro = false;
  ASSERT_TRUE(answered);
  EXPECT_FALSE(cancelled);
  EXPECT_EQ(ui.questions.at(0), "Greedy | Depth to go");
  // The answer 1 replaces the depth 2 of the line in the log, and the cancelled replay logs
  // nothing.
  EXPECT_EQ(LogLines(), std::vector<std::string>{"C 2 GREEDY 1 1 [0,1] (4)"});
  EXPECT_EQ(LineDirection, 2);
  CurrentPartition = PartitionList;
  // INFLUENCE has just the direction in its brackets.
  ASSERT_TRUE(Replay(PropertyPartitionCommands(), "C 3 INFLUENCE 1 1 [1] (4)"));
  EXPECT_EQ(LineDirection, 1);
}

// A direction that no item offers refuses the line and leaves the direction as it was; a
// depth keeps its sign, and a depth below 1 takes no step and is logged as given.
TEST_F(PropertyPartitionsTest, ExpansionReplayRefusesADirectionNoItemOffers) {
  BuildWith(4, {{1, 2, 1, true}, {2, 3, 1, true}, {3, 4, 1, true}});
  Partition({1, 0, 0, 2});
  // 257 would become the valid direction 1 if it were cut to eight bits before the range check.
  for (const char* line : {"C 2 GREEDY 1 1 [3,1] (4)", "C 2 GREEDY 1 1 [-1,1] (4)",
                           "C 2 GREEDY 1 1 [257,1] (4)", "C 2 INFLUENCE 1 1 [3] (4)",
                           "C 2 INFLUENCE 1 1 [-1] (4)", "C 2 GREEDY 1 1 [2,nan] (4)"}) {
    SCOPED_TRACE(line);
    LineDirection = 1;
    ui.warnings.clear();
    CurrentPartition = PartitionList;
    // The result is true although nothing was made: a malformed line is reported and skipped, and
    // the run goes on.
    EXPECT_TRUE(Replay(PropertyPartitionCommands(), line));
    EXPECT_EQ(ui.warnings, std::vector<std::string>{"Error in line: " + std::string(line)});
    EXPECT_EQ(LineDirection, 1);
    EXPECT_EQ(ListLength(PartitionList), 1);
  }
  ASSERT_TRUE(Replay(PropertyPartitionCommands(), "C 2 GREEDY 1 1 [2,-1] (4)"));
  EXPECT_EQ(LastLogLine(), "C 2 GREEDY 1 1 [2,-1] (4)");
  EXPECT_EQ(Classes(CurrentPartition), (std::vector<int32_t>{1, 0, 0, 2}));
}

// Each step renumbers by the neighbourhood averages; the run stops after the first step
// that does not lower the value (keeping that step's numbering).
TEST_F(PropertyPartitionsTest, REnumerationSteps) {
  // A path numbered badly: 1 - 3 - 5 - 2 - 4.
  kaz N = BuildWith(5, {{1, 3, 1, true}, {3, 5, 1, true}, {5, 2, 1, true}, {2, 4, 1, true}});
  const std::vector<int32_t> start{0, 1, 2, 3, 4, 5};
  // The value sums the squared differences of the numbers at both ends of each line: 1-3, 3-5, 5-2
  // and 2-4 give 4, 4, 9 and 4.
  EXPECT_EQ(REnumerationValue(*N, start), 4 + 4 + 9 + 4);
  for (bool weighted : {false, true}) {
    const REnumerationResult r = REnumerate(*N, start, 50, weighted, ModeAll);
    EXPECT_EQ(r.startValue, 21);
    EXPECT_GE(r.last.step, 1);
    // The reported value must belong to the returned permutation, also when the last step was no
    // improvement.
    EXPECT_EQ(REnumerationValue(*N, r.permutation), r.last.value);
    std::vector<int32_t> sorted(r.permutation.begin() + 1, r.permutation.end());
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int32_t>{1, 2, 3, 4, 5}));
  }
  // The path laid out in order has the least value 4, and a step that does not lower the
  // value ends the run.
  const REnumerationResult best = REnumerate(*N, std::vector<int32_t>{0, 1, 4, 2, 5, 3}, 50, false, ModeAll);
  // Index v holds the number of vertex v, so along 1 - 3 - 5 - 2 - 4 the numbers read 1, 2, 3, 4,
  // 5: four differences of 1.
  EXPECT_EQ(best.startValue, 4);
  EXPECT_EQ(best.last.step, 1);
  // No steps: only the start value.
  EXPECT_EQ(REnumerate(*N, start, 0, false, ModeAll).last.step, 0);

  Permutation({1, 2, 3, 4, 5});
  ASSERT_TRUE(REnumeration(0, true));
  EXPECT_EQ(CurrentPermutation->vsebina, "2. R-Enum (weighted) of N1 according to P1 [0] (5)");
  EXPECT_EQ(LastLogLine(), "P 2 RENUMW 1 1 [0] (5)");
  EXPECT_EQ(ui.reportLines.back().find("Step:"), std::string::npos);  // the report ends after
  // Number 2 appears twice and 3 is absent, so this is no permutation.
  Permutation({1, 2, 2, 4, 5});
  EXPECT_FALSE(REnumeration(5, false));
  EXPECT_EQ(ui.warnings.back(), "This is not a valid Permutation.");
}

}  // namespace
}  // namespace omrex

#include "clustering/petri_random.h"

#include <algorithm>
#include <string>
#include <vector>

#include "clustering/petri_random_commands.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/commands/hierarchy.h"
#include "model/text/text_routines.h"
#include "netops/netops_test_support.h"

namespace omrex {
namespace {

class PetriRandomTest : public test::NetworkCommandTest {};

TEST_F(PetriRandomTest, FiresUntilNothingIsEnabled) {
  // Places 1, 2 (marking 1, 0); transition 3 takes from 1 and gives to 2.
  kaz N = BuildWith(3, {{1, 3}, {3, 2}});
  N->vd[3]->id = "t";
  Partition({1, 0});
  ASSERT_TRUE(PetriExecution());
  EXPECT_EQ(Classes(CurrentPartition), (std::vector<int32_t>{0, 1}));
  const auto& r = ui.reportLines;
  EXPECT_NE(std::find(r.begin(), r.end(), " Start with          -> 1 0 "), r.end());
  EXPECT_NE(std::find(r.begin(), r.end(), "      1 Firing of t -> 0 1 "), r.end());
  EXPECT_NE(std::find(r.begin(), r.end(), " No more firings possible!"), r.end());
  EXPECT_EQ(CurrentPartition->vsebina, "2. Petri Execution of N1 according to C1 (2)");
  EXPECT_EQ(LastLogLine(), "C 2 PETRI 1 1 (2)");
}

TEST_F(PetriRandomTest, ParallelArcsNeedAsManyTokens) {
  kaz N = BuildWith(3, {{1, 3}, {1, 3}, {3, 2}});
  RandomGenerator random(3);
  for (int32_t tokens : {1, 2, 5}) {
    std::vector<int32_t> marking{0, tokens, 0};
    ExecutePetriNet(*N, marking, 2, random, {});
    EXPECT_EQ(marking, (std::vector<int32_t>{0, tokens % 2, tokens / 2})) << tokens;
  }
  // An edge between a place and a transition takes a token like an arc into it.
  kaz E = BuildWith(3, {{3, 1, 1, true}, {3, 2}});
  std::vector<int32_t> marking{0, 2, 0};
  ExecutePetriNet(*E, marking, 2, random, {});
  EXPECT_EQ(marking, (std::vector<int32_t>{0, 0, 2}));
}

TEST_F(PetriRandomTest, RefusalsAndLiveNets) {
  BuildWith(3, {{1, 2}, {2, 3}});
  Partition({1, 0});
  EXPECT_FALSE(PetriExecution());
  EXPECT_EQ(ui.warnings.at(0), "Network and partition do not match! Error at arc 1.2");
  EXPECT_EQ(ListLength(PartitionList), 1);
  // A transition without input fires forever: asked every 200 firings, stopped by Yes.
  Fresh();
  BuildWith(2, {{2, 1}});
  Partition({0});
  ui.Answer("No");
  ui.Answer("Yes");
  ASSERT_TRUE(PetriExecution());
  EXPECT_EQ(Classes(CurrentPartition), (std::vector<int32_t>{400}));
  EXPECT_NE(std::find(ui.reportLines.begin(), ui.reportLines.end(), " Interrupted!!!"), ui.reportLines.end());
  // In replay it stops at the first question.
  ui.script.clear();
  DrawWindowOff = true;
  CurrentPartition = PartitionList;
  ASSERT_TRUE(Replay(PetriRandomCommands(), "C 2 PETRI 1 1 (1)"));
  EXPECT_EQ(Classes(CurrentPartition), (std::vector<int32_t>{200}));
  DrawWindowOff = false;
  // No transitions: nothing fires.
  Fresh();
  Build(2);
  Partition({3, 4});
  ASSERT_TRUE(PetriExecution());
  EXPECT_EQ(Classes(CurrentPartition), (std::vector<int32_t>{3, 4}));
}

// A batch run replaying a log: nobody answers "Exit execution?", so the box's Yes ends a
// net that never stops after the first 200 firings, as a played macro does.
TEST_F(PetriRandomTest, BatchReplayOfALiveNetStopsAtTheFirstQuestion) {
  BuildWith(2, {{2, 1}});
  Partition({0});
  ui.SetBatchMode(true);
  ui.echoToStderr = false;
  ASSERT_TRUE(Replay(PetriRandomCommands(), "C 2 PETRI 1 1 (1)"));
  EXPECT_EQ(Classes(CurrentPartition), (std::vector<int32_t>{200}));
  EXPECT_NE(std::find(ui.reportLines.begin(), ui.reportLines.end(), " Interrupted!!!"),
            ui.reportLines.end());
  EXPECT_EQ(ui.questions, (std::vector<std::string>{"Exit execution?"}));
  EXPECT_EQ(LastLogLine(), "C 2 PETRI 1 1 (1)");
}

// A replayed line whose worker refuses the net warns in the replay's own words after the
// worker's message, and the run ends; so does a cancelled depth question of a played macro.
TEST_F(PetriRandomTest, ReplaysWarnInTheirOwnWordsAfterTheWorker) {
  const std::string mismatch = "Network and partition do not match! Error at arc 1.2";
  const std::string petri = "Network and compatible partition (marking of places) needed.";
  const std::string petriH = "Network and appropriate partition (marking of places) needed!";
  const struct {
    const char* line;
    bool matching, playing;
    std::vector<std::string> messages, warnings;
  } cases[] = {
      // The worker's warning first, then the replay's.
      {"C 2 PETRI 1 1 (2)", false, false, {}, {mismatch, petri}},
      // The tree's worker shows a plain message box.
      {"H 1 PETRIH 1 1 [0] (1)", false, false, {mismatch}, {petriH}},
      {"H 1 PETRIH 1 1 [0] (1)", false, true, {mismatch}, {petriH}},
      // A played macro asks the depth first; a cancel warns without running the worker.
      {"H 1 PETRIH 1 1 [0] (1)", true, true, {}, {petriH}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Fresh();
    if (c.matching)
      BuildWith(3, {{1, 3}, {3, 2}});
    else
      BuildWith(3, {{1, 2}, {2, 3}});
    Partition({1, 0});
    PlayingMacro = c.playing;
    if (c.playing && !c.matching) ui.Answer("0");  // none: the depth question is cancelled
    EXPECT_FALSE(Replay(PetriRandomCommands(), c.line));
    PlayingMacro = false;
    EXPECT_EQ(ui.messages, c.messages);
    EXPECT_EQ(ui.warnings, c.warnings);
    EXPECT_EQ(ListLength(PartitionList), 1);
    EXPECT_EQ(HierarchyList, nullptr);
    EXPECT_EQ(LastLogLine(), "");
  }
}

TEST_F(PetriRandomTest, CompleteExecutionTree) {
  // Places 1, 2; transition 3 moves a token from 1 to 2, transition 4 (an edge from place 2)
  // takes one from 2. Two tokens in place 1.
  kaz N = BuildWith(4, {{1, 3}, {3, 2}, {2, 4, 1, true}});
  N->vd[3]->id = "move";
  N->vd[4]->id = "take";
  Partition({2, 0});
  ASSERT_TRUE(PetriExecutionHierarchy(0));
  std::vector<std::string> nodes;
  WalkHierarchy(CurrentHierarchy->k, [&](kaza x, int32_t d) {
    nodes.push_back(std::string(static_cast<size_t>(d - 1), '.') + x->ime + "|" + x->imepov + "/" + IntStr(x->num));
    return true;
  }, [](kaza, int32_t) {});
  EXPECT_EQ(nodes, (std::vector<std::string>{"2 0|Start/2", ".1 1|move/2", "..0 2|move/1", "...0 1|take/1",
                                             "....0 0|take/0", "..1 0|take/1", "...0 1|move/1",
                                             "....0 0|take/0"}));
  EXPECT_EQ(CurrentHierarchy->dimen, 2);
  EXPECT_EQ(CurrentHierarchy->vsebina, "1. Petri Execution of N1 according to C1 [0] (2)");
  EXPECT_EQ(LastLogLine(), "H 1 PETRIH 1 1 [0] (2)");
  // One level only; and nothing enabled: the root alone.
  ASSERT_TRUE(PetriExecutionHierarchy(1));
  EXPECT_EQ(CountHierNodes(CurrentHierarchy->k), 2);
  EXPECT_EQ(CurrentHierarchy->dimen, 1);
  CurrentPartition->p = {0, 0, 0};
  ASSERT_TRUE(PetriExecutionHierarchy(0));
  EXPECT_EQ(CountHierNodes(CurrentHierarchy->k), 1);
  EXPECT_EQ(CurrentHierarchy->dimen, 0);
  // A transition without input fires forever: the expansion stops when asked to.
  kaz L = BuildWith(2, {{2, 1}}, 2);
  int asked = 0;
  const auto tree = PetriExecutionTree(*L, {0, 0}, 1, 0, [&](int64_t) { return ++asked == 3; }, 10);
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(tree.size(), 31u);
}

}  // namespace
}  // namespace omrex

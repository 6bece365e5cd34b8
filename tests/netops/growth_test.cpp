/*
 * Runs the generator of growing random networks with fixed seeds and checks the network it leaves
 * in CurrentNetwork, its report lines and warnings, and the event file random.tim that it writes
 * to the folder in NetDir. The fixture points NetDir at the temporary folder of the test, so the
 * event file can be read back as text or through the time events reader. The generator's state is
 * global, so the seeds set before a test are cleared after it.
 */
#include "netops/growth.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/random.h"
#include "netops/generators_commands.h"
#include "netops/temporal.h"
#include "netops/time_events_commands.h"
#include "support/fixture.h"

namespace omrex {
namespace {

class GrowthTest : public test::OmrexTest {
 protected:
  void SetUp() override {
    OmrexTest::SetUp();
    NetDir = dir_.string();
    SetTestSeeds({101, 202, 303, 404, 505, 606, 707, 808});
  }
  void TearDown() override {
    ClearTestSeeds();
    OmrexTest::TearDown();
  }
  using Arcs = std::multiset<std::pair<int32_t, int32_t>>;
  // A multiset keeps parallel arcs apart, so a repeated arc still counts and two networks compare
  // equal only with the same multiplicities.
  static Arcs ArcsOf(const net1* N) {
    Arcs out;
    ForEachLine(N, [&](linesp l) {
      int32_t t = 0, h = 0;
      ArcEnds(l, t, h);
      out.insert({t, h});
    });
    return out;
  }
  std::string Events() const { return ReadFile(TempPath("random.tim")); }
  static int Count(const std::string& text, const std::string& prefix) {
    std::istringstream in(text);
    int c = 0;
    for (std::string line; std::getline(in, line);)
      if (line.rfind(prefix, 0) == 0) ++c;
    return c;
  }
};

TEST_F(GrowthTest, OnlyVertexStepsGiveTheirArcs) {
  const GrowthParams p{.vertices = 40, .start = 3, .lines = 2, .addProbability = 0,
                       .rewireProbability = 0, .simple = true};
  ASSERT_TRUE(GenerateExtendedRandomNetwork(p));
  // The 3 start vertices bring no arcs of their own; each of the other 37 brings 2, which gives
  // 74.
  EXPECT_EQ(CountLines(CurrentNetwork), (40 - 3) * 2);
  EXPECT_EQ(CurrentNetwork->vsebina, "1. Simple Extended Random Network [3, 2, 0.000, 0.000] (40)");
  const std::string events = Events();
  EXPECT_EQ(events.rfind("*Vertices 40\nTI 1\nAV 1 v1\nAV 2 v2\nAV 3 v3\nTI 2\nAV 4 v4\n", 0), 0u);
  // One time point holds all the start vertices, then each added vertex has its own: 1 + 37.
  EXPECT_EQ(Count(events, "TI "), 1 + 37);
  EXPECT_EQ(Count(events, "AA "), 74);
}

TEST_F(GrowthTest, ArcsAreNeverLoopsAndSimpleRunsNeverRepeatThem) {
  for (bool simple : {true, false}) {
    SCOPED_TRACE(simple);
    const GrowthParams p{.vertices = 300, .start = 5, .lines = 3, .addProbability = 0.3,
                         .rewireProbability = 0.3, .simple = simple};
    ASSERT_TRUE(GenerateExtendedRandomNetwork(p));
    const Arcs arcs = ArcsOf(CurrentNetwork);
    for (const auto& [t, h] : arcs) EXPECT_NE(t, h);
    if (simple) {
      // The set drops repeats, so equal sizes mean that no arc occurs twice.
      EXPECT_EQ(std::set(arcs.begin(), arcs.end()).size(), arcs.size());
    }
    // The events read back give, at the last time point, the arcs of the network.
    const kaz grown = CurrentNetwork;
    // Time points count up from 1, so the number of TI lines is also the last time point.
    const int32_t tiCount = Count(Events(), "TI ");
    ASSERT_TRUE(ReadTimeEventsFile(TempPath("random.tim")));
    Arcs active;
    const TimeIntervalLists lists = LineTimeIntervalLists(*CurrentNetwork);
    size_t k = 0;
    ForEachLine(CurrentNetwork, [&](linesp l) {
      // The lists stand in the order of the lines, so k must advance on inactive lines too.
      if (lists[k++]->Contains(tiCount)) active.insert({l->smer ? l->i : l->j, l->smer ? l->j : l->i});
    });
    EXPECT_EQ(active, ArcsOf(grown));
  }
}

TEST_F(GrowthTest, AStepThatCannotCompleteStopsTheRun) {
  // One start vertex has no other vertex to join: the first line step cannot complete.
  GrowthParams p{.vertices = 10, .start = 1, .lines = 1, .addProbability = 0.999,
                 .rewireProbability = 0, .simple = true};
  p.stepDraws = 50;
  // A stopped run still returns true and leaves a network; only its name and the report tell of
  // the stop.
  ASSERT_TRUE(GenerateExtendedRandomNetwork(p));
  EXPECT_EQ(CurrentNetwork->vsebina.rfind("1. ERROR: Simple Extended Random Network [1, 1, 0.999, ", 0),
            0u);
  EXPECT_NE(std::find(ui.reportLines.begin(), ui.reportLines.end(), " WARNING! "),
            ui.reportLines.end());
}

// The probabilities are only compared with a random number: one below 0, which the dialog
// does not take, is a step that never comes.
TEST_F(GrowthTest, ProbabilitiesBelowZeroAreStepsThatNeverCome) {
  ASSERT_TRUE(GenerateExtendedRandomNetwork(
      {.vertices = 10, .start = 3, .lines = 2, .addProbability = -0.1, .rewireProbability = -1}));
  EXPECT_EQ(CurrentNetwork->dimen, 10);
  EXPECT_NE(std::find(ui.reportLines.begin(), ui.reportLines.end(), "0 additions of 2 lines."),
            ui.reportLines.end());
  EXPECT_NE(std::find(ui.reportLines.begin(), ui.reportLines.end(), "0 rewires of 2 lines."),
            ui.reportLines.end());
}

TEST_F(GrowthTest, RefusalsMakeNothing) {
  const int32_t next = NextNetworkNumber;
  // The first three cases: probabilities that add up to 1, more lines per step than start vertices
  // (4 > 3), and more start vertices than vertices (11 > 10).
  struct Case {
    GrowthParams p;
  } cases[] = {
      {{.vertices = 10, .start = 3, .lines = 2, .addProbability = 0.6, .rewireProbability = 0.4}},
      {{.vertices = 10, .start = 3, .lines = 4}},
      {{.vertices = 10, .start = 11, .lines = 2}},
      // A probability of 1 or more to add lines leaves no step for a new vertex.
      {{.vertices = 10, .start = 3, .lines = 2, .addProbability = 257}},
  };
  for (const Case& c : cases) {
    // Without this a warning left by the previous case would satisfy the check.
    ui.Clear();
    EXPECT_FALSE(GenerateExtendedRandomNetwork(c.p));
    EXPECT_FALSE(ui.warnings.empty());
  }
  // These parameters are valid, so the refusal comes from the event file, which cannot be created
  // in a missing folder.
  NetDir = TempPath("no such folder");
  EXPECT_FALSE(GenerateExtendedRandomNetwork({.vertices = 10, .start = 3, .lines = 2}));
  EXPECT_EQ(ui.warnings.back(),
            test::NotWrittenWarning(TempPath("no such folder") + "/random.tim", ENOENT));
  // No refusal, the unwritable file included, may use up a network number.
  EXPECT_EQ(NextNetworkNumber, next);
}

}  // namespace
}  // namespace omrex

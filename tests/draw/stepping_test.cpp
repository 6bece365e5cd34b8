// Previous and Next of the Draw window: what moves under each Apply to, what is dropped from
// the drawing, how many steps a run takes, and the step an export series calls.
#include "draw/stepping.h"

#include <string>
#include <vector>

#include "draw/draw_commands.h"
#include "draw_fixture.h"
#include "macro/command_catalog.h"
#include "model/session/selectors.h"

namespace omrex::test {
namespace {

// The captions the window shows and the countdowns the menu bar shows.
class CaptionHost : public DrawWindowHost {
 public:
  void ShowDrawWindow(const std::string& caption) override { captions.push_back(caption); }
  void Present(const RasterCanvas&) override {}
  void MenusChanged() override {
    if (!StepCountdown().empty() &&
        (countdowns.empty() || countdowns.back() != StepCountdown()))
      countdowns.push_back(StepCountdown());
  }
  std::vector<std::string> captions, countdowns;
};

class SteppingTest : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    InstallDrawWindowHost(&host);
  }
  // Networks of the given sizes, the first current; each named "Nk".
  void Networks(const std::vector<int32_t>& sizes) {
    for (size_t k = 0; k < sizes.size(); ++k) {
      Network(sizes[k]);
      CurrentNetwork->vsebina = "N" + std::to_string(k + 1);
    }
    CurrentNetwork = NetworkList;
  }
  void Partitions(const std::vector<int32_t>& sizes) {
    for (size_t k = 0; k < sizes.size(); ++k) {
      Partition(std::vector<int32_t>(static_cast<size_t>(sizes[k]), 1))->vsebina =
          "C" + std::to_string(k + 1);
    }
    CurrentPartition = PartitionList;
  }
  void Vectors(const std::vector<int32_t>& sizes) {
    for (size_t k = 0; k < sizes.size(); ++k)
      Vector(std::vector<double>(static_cast<size_t>(sizes[k]), 1.0))->vsebina =
          "V" + std::to_string(k + 1);
    CurrentVector = VectorList;
  }
  static void ApplyTo(std::string_view item) { ASSERT_TRUE(RunDrawWindowCommand(item)); }
  static void MaxNumber(int32_t k) { DrawWindowOptions().MaxNumber = k; }

  CaptionHost host;
};

TEST_F(SteppingTest, NextStepsAtMostTheNetworksThereAreWithACountdown) {
  Networks({3, 3, 3});
  MaxNumber(5);
  ASSERT_TRUE(RunDrawWindowCommand("Next1"));
  EXPECT_EQ(CurrentNetwork->vsebina, "N3");
  EXPECT_EQ(host.countdowns, (std::vector<std::string>{"2", "1"}));
  EXPECT_TRUE(StepCountdown().empty());
  EXPECT_EQ(host.captions, (std::vector<std::string>{"N2", "N3"}));
  EXPECT_EQ(MainSelectors().Relations.text, "N3");
  EXPECT_EQ(MainSelectors().Relations.itemIndex, 2);
  EXPECT_EQ(ui.beeps, 0);
  // At the end of the list, and Previous at its head: a beep and nothing else.
  ASSERT_TRUE(RunDrawWindowCommand("Next1"));
  EXPECT_EQ(ui.beeps, 1);
  EXPECT_EQ(CurrentNetwork->vsebina, "N3");
  MaxNumber(1);
  ASSERT_TRUE(RunDrawWindowCommand("Previous1"));
  EXPECT_EQ(CurrentNetwork->vsebina, "N2");
  ASSERT_TRUE(RunDrawWindowCommand("Previous1"));
  ASSERT_TRUE(RunDrawWindowCommand("Previous1"));
  EXPECT_EQ(CurrentNetwork->vsebina, "N1");
  EXPECT_EQ(ui.beeps, 2);
  // Without a network the items do nothing.
  CurrentNetwork = nullptr;
  EXPECT_FALSE(RunDrawWindowCommand("Next1"));
}

TEST_F(SteppingTest, ObjectsThatNoLongerFitLeaveTheDrawing) {
  struct Case {
    const char* applyTo;
    bool forward;
    std::vector<int32_t> partitions, vectors;
    // After the first and the second step: the current network, partition and vector and
    // whether they are still drawn.
    std::vector<std::string> states;
  };
  const Case cases[] = {
      // The vectors run out: the drawing goes on without them.
      {"NetworkVector1", true, {3, 3, 3}, {3, 3},
       {"N2 C1+ V2+", "N3 C1+ V2-"}},
      {"NetworkPartitionVector1", true, {3, 3, 3}, {3, 4, 3},
       {"N2 C2+ V1-", "N3 C3+ V1-"}},
      // Only the network moves; the partition fits on and stays drawn.
      {"Network3", true, {3, 3}, {3}, {"N2 C1+ V1+", "N3 C1+ V1+"}},
      // A network of another size drops what does not fit it.
      {"NetworkPartition1", true, {3, 5}, {3}, {"N2 C1- V1+", "N3 C1- V1+"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.applyTo);
    ResetGlobals();
    Networks({3, 3, 3});
    Partitions(k.partitions);
    Vectors(k.vectors);
    Drawing().DrawWithPartition = Drawing().DrawWithVector = true;
    ApplyTo(k.applyTo);
    std::vector<std::string> states;
    for (int step = 0; step < 2; ++step) {
      EXPECT_TRUE(StepDrawObjectsNext());
      const DrawState& s = Drawing();
      states.push_back(CurrentNetwork->vsebina + " " + CurrentPartition->vsebina +
                       (s.DrawWithPartition ? "+" : "-") + " " + CurrentVector->vsebina +
                       (s.DrawWithVector ? "+" : "-"));
    }
    EXPECT_EQ(states, k.states);
    // The caption shows what is still drawn.
    const std::string& caption = host.captions.back();
    EXPECT_EQ(caption.find(" / V") != std::string::npos, Drawing().DrawWithVector) << caption;
    EXPECT_EQ(caption.find(" / C") != std::string::npos, Drawing().DrawWithPartition) << caption;
  }
}

TEST_F(SteppingTest, PreviousDropsAPartitionAtTheHeadOfItsList) {
  Networks({3, 3, 3});
  Partitions({3, 3});
  Vectors({3, 3, 3});
  CurrentNetwork = NetworkList->nasl->nasl;
  CurrentVector = VectorList->nasl->nasl;
  Drawing().DrawWithPartition = Drawing().DrawWithVector = true;
  ApplyTo("NetworkPartitionVector1");
  EXPECT_TRUE(StepDrawObjectsPrevious());
  EXPECT_EQ(CurrentNetwork->vsebina, "N2");
  EXPECT_EQ(CurrentVector->vsebina, "V2");
  EXPECT_EQ(CurrentPartition->vsebina, "C1");
  EXPECT_FALSE(Drawing().DrawWithPartition);
  EXPECT_TRUE(Drawing().DrawWithVector);
}

TEST_F(SteppingTest, PartitionsStepWithinOneDimension) {
  Networks({3});
  Partitions({3, 3, 3, 4, 3});
  Drawing().DrawWithPartition = true;
  ApplyTo("Partition3");
  MaxNumber(10);
  EXPECT_EQ(AvailableDrawSteps(true), 2);
  EXPECT_EQ(StepDrawObjects(true), 2);
  EXPECT_EQ(CurrentPartition->vsebina, "C3");
  EXPECT_EQ(MainSelectors().Clustering.text, "C3");
  // Back from the last partition: only the one directly before it has its dimension.
  CurrentPartition = PartitionList->nasl->nasl->nasl->nasl;
  EXPECT_EQ(AvailableDrawSteps(false), 0);
  EXPECT_EQ(StepDrawObjects(false), 0);
  EXPECT_EQ(ui.beeps, 1);
  CurrentPartition = PartitionList->nasl->nasl;
  EXPECT_EQ(AvailableDrawSteps(false), 2);
  // Partition + Vector: the shorter run of the two limits the steps.
  Vectors({3, 3, 3});
  Drawing().DrawWithVector = true;
  ApplyTo("PartitionVector1");
  CurrentPartition = PartitionList;
  EXPECT_EQ(AvailableDrawSteps(true), 2);
  CurrentPartition = PartitionList->nasl;
  EXPECT_EQ(AvailableDrawSteps(true), 1);
  // A partition not drawn does not move.
  Drawing().DrawWithPartition = Drawing().DrawWithVector = false;
  EXPECT_FALSE(StepDrawObjectsNext());
  EXPECT_EQ(CurrentPartition->vsebina, "C2");
}

// The loop of a picture series: every object from the current one to the last, once each.
TEST_F(SteppingTest, AnExportSeriesVisitsEveryFollowingNetworkOnce) {
  Networks({2, 4, 3, 5});
  CurrentNetwork = NetworkList->nasl;
  std::vector<std::string> seen = {CurrentNetwork->vsebina};
  while (StepDrawObjectsNext()) seen.push_back(CurrentNetwork->vsebina);
  EXPECT_EQ(seen, (std::vector<std::string>{"N2", "N3", "N4"}));
  EXPECT_EQ(CurrentNetwork->vsebina, "N4");
}

TEST_F(SteppingTest, MaxNumberAndSecondsAreAskedAndShown) {
  ui.Answer("0");  // below the range: asked again
  ui.Answer("12");
  ASSERT_TRUE(RunDrawWindowCommand("Maxnumber1"));
  EXPECT_EQ(StepMaxNumber(), 12);
  EXPECT_EQ(DrawWindowOptions().Maxnumber1Caption(), "Max. number: 12");
  ui.Answer("-1");  // negative: asked again
  ui.Answer("0.5");
  ASSERT_TRUE(RunDrawWindowCommand("Wait1"));
  EXPECT_EQ(DrawWindowOptions().Wait1Caption, "Seconds to wait: 0.50");
  EXPECT_DOUBLE_EQ(StepSecondsToWait(), 0.5);
  ui.Answer("<cancel>");
  EXPECT_FALSE(RunDrawWindowCommand("Wait1"));
  EXPECT_EQ(DrawWindowOptions().Wait1Caption, "Seconds to wait: 0.50");
  // Optimize Layouts and Apply to are radio groups.
  ASSERT_TRUE(RunDrawWindowCommand("FruchtRein2D1"));
  EXPECT_TRUE(DrawWindowOptions().FruchtRein2D1);
  EXPECT_FALSE(DrawWindowOptions().No2);
  ASSERT_TRUE(RunDrawWindowCommand("Vector3"));
  EXPECT_EQ(StepTargetsOption(), StepTargets::Vector);
  EXPECT_FALSE(DrawWindowOptions().Network3);
}

}  // namespace
}  // namespace omrex::test

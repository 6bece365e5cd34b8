// Object numbers of replayed lines: header bases and parameters, slot offsets, counting
// back from 10000000 and the parameter question.
#include "model/replay/macro_objects.h"
#include "macro/macro_run.h"
#include "macro/macro_support.h"
#include "model/commands/partition_ops.h"
#include "model/session/report.h"
#include "model/session/sessionlog.h"

namespace omrex::test {
namespace {

class MacroObjectsTest : public MacroTest {
 protected:
  bool Play(const std::string& text) {
    WriteTemp("run.log", text);
    return PlayMacroFile(TempPath("run.log"), false);
  }
  // n partitions of dimensions 1, 2, ..., n.
  void MakePartitions(int n) {
    for (int i = 1; i <= n; ++i) ASSERT_TRUE(IdentityPartition(i));
  }
  int32_t Current() const { return CurrentPartition ? CurrentPartition->oznaka_tabele : 0; }
};

TEST_F(MacroObjectsTest, LogWithoutHeaderMapsRecordedNumbersBehindTheSessionsObjects) {
  MakePartitions(3);
  // Recorded partition 1 is the first one the replay creates: number 4 here.
  EXPECT_TRUE(Play("C 1 IDPART (5)\nC 2 BIN 1 [1-2] (5)\n"));
  ASSERT_EQ(ListLength(PartitionList), 5);
  EXPECT_EQ(CurrentPartition->vsebina, "5. Binarized C4 [1-2] (5)");
}

TEST_F(MacroObjectsTest, HeaderOfARecordingReplaysInANewSession) {
  // A session with two partitions and partition 2 current records one command.
  MakePartitions(2);
  StartLog("recorded.log");
  ASSERT_TRUE(BinarizePartition(CurrentPartition, "[2]"));
  ASSERT_TRUE(BinarizePartition(CurrentPartition, "[1]"));
  const std::vector<std::string> recorded = FileLines("recorded.log");
  EXPECT_EQ(recorded[1], "CLUBEGIN 3");
  EXPECT_NE(std::find(recorded.begin(), recorded.end(), "CLUPARAM 2"), recorded.end());

  // A new session with four partitions, the third current: the parameter is the current
  // partition, the recorded partition 3 is the first one the replay creates.
  ResetGlobals();
  SessionLogFileName = TempPath("log2.log");
  MakePartitions(4);
  CurrentPartition = PartitionAt(3);
  EXPECT_TRUE(PlayMacroFile(TempPath("recorded.log"), false));
  ASSERT_EQ(ListLength(PartitionList), 6);
  EXPECT_EQ(PartitionAt(5)->vsebina, "5. Binarized C3 [2] (3)");
  EXPECT_EQ(PartitionAt(6)->vsebina, "6. Binarized C5 [1] (3)");
  EXPECT_TRUE(ui.questions.empty());
}

TEST_F(MacroObjectsTest, ParameterIsAskedOnceAndKeptForTheRun) {
  MakePartitions(3);
  ui.Answer("2");
  EXPECT_TRUE(Play("CLUBEGIN 5\nC 4 BIN 3 [1] (2)\nC 5 BIN 3 [2] (2)\nC 6 BIN 5 [1] (2)\n"));
  EXPECT_EQ(ui.questions.size(), 1u);
  EXPECT_EQ(PartitionAt(4)->vsebina, "4. Binarized C2 [1] (2)");
  EXPECT_EQ(PartitionAt(5)->vsebina, "5. Binarized C2 [2] (2)");
  // Recorded 5 was the first object made during the recording, so it is the first one the
  // replay made.
  EXPECT_EQ(PartitionAt(6)->vsebina, "6. Binarized C4 [1] (2)");
  const std::vector<std::string>& r = Report().Lines();
  EXPECT_NE(std::find(r.begin(), r.end(), "Possible parameters:"), r.end());
  EXPECT_NE(std::find(r.begin(), r.end(), " 3. Identity partition (3)"), r.end());
}

TEST_F(MacroObjectsTest, AnswerNamingNoListedObjectIsAskedAgain) {
  MakePartitions(2);
  ui.Answer("7");
  ui.Answer("1");
  EXPECT_TRUE(Play("CLUBEGIN 9\nC 10 BIN 4 [1] (1)\n"));
  EXPECT_EQ(ui.questions.size(), 2u);
  EXPECT_EQ(CurrentPartition->vsebina, "3. Binarized C1 [1] (1)");
}

TEST_F(MacroObjectsTest, CancelledOrImpossibleParameterEndsTheRun) {
  MakePartitions(1);
  EXPECT_FALSE(Play("CLUBEGIN 5\nC 5 BIN 2 [1] (1)\n"));
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Error Executing Macro File!"});
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Abnormal termination of running macro file!"});

  ResetGlobals();
  ui.Clear();
  EXPECT_FALSE(Play("CLUBEGIN 5\nC 5 BIN 2 [1] (1)\n"));
  const std::vector<std::string>& r = Report().Lines();
  EXPECT_NE(std::find(r.begin(), r.end(), "Error: No required parameters found in memory."), r.end());
  EXPECT_TRUE(ui.questions.empty());
}

TEST_F(MacroObjectsTest, CountingBackFromTenMillion) {
  MakePartitions(3);
  EXPECT_EQ(ResolveMacroObject('C', 10000000, 0), 3);
  EXPECT_EQ(ResolveMacroObject('C', 10000002, 0), 1);
  EXPECT_EQ(Current(), 1);
  // Past the oldest object: nothing, and the current object stays.
  EXPECT_EQ(ResolveMacroObject('C', 10000005, 0), 0);
  EXPECT_EQ(Current(), 1);
  // A number that names no object leaves the kind without a current object.
  EXPECT_EQ(ResolveMacroObject('C', 9, 0), 0);
  EXPECT_EQ(CurrentPartition, nullptr);
}

TEST_F(MacroObjectsTest, OffsetsShiftOnlyTheirSlot) {
  for (int32_t value = 1; value <= 4; ++value) ASSERT_TRUE(ConstantPartition({3, value}));
  MacroSlotOffsets offsets;
  offsets.firstPartition = 2;  // as Repeat Last Command's repetition 2
  offsets.secondPartition = 0;  // a fixed slot
  EXPECT_TRUE(RunMacroCommand("C 9 MINP 1 1 (3)", offsets));
  EXPECT_EQ(CurrentPartition->vsebina, "5. Min of C3 and C1 (3)");
  EXPECT_EQ(CurrentSecondPartition, PartitionAt(1));
}

TEST_F(MacroObjectsTest, NewestObjectOffsetsFollowTheCounters) {
  MakePartitions(2);
  const MacroSlotOffsets o = NewestObjectOffsets();
  EXPECT_EQ(o.firstPartition, 2);
  EXPECT_EQ(o.thirdPartition, 2);
  EXPECT_EQ(o.firstNetwork, 0);
}

}  // namespace
}  // namespace omrex::test

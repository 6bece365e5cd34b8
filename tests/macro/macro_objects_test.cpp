// Object numbers of replayed lines: header bases and parameters, slot offsets, counting
// back from 10000000 and the parameter question.
#include <filesystem>

#include "macro/command_catalog.h"
#include "model/replay/macro_objects.h"
#include "model/core/random.h"
#include "model/replay/replay_frame.h"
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

// A recorded object number keeps its minus sign, and a negative number names no object: it
// is never a parameter and never the object its digits name. Walked over every record: a
// line whose token 2 is -1 does what the same line does with a number past every object
// (the run ends before its command where token 2 names the object; where token 2 is the
// number of a result it is not mapped, and the line runs), never what it does with 1. The
// walk tries a few argument tails on one object of each kind and takes the first that runs
// with 1; the records whose token 2 decided whether the line ran are counted.
TEST_F(MacroObjectsTest, ANegativeRecordedNumberNamesNoObjectInEveryKeyword) {
  const std::filesystem::path home = std::filesystem::current_path();
  std::filesystem::current_path(TempPath(""));  // lines that write files write them here
  const auto run = [&](const std::string& line, std::string& state) {
    ResetGlobals();
    ui.Clear();
    ReadInputs("acyclic.net c1.clu p1.per v1.vec s1.cls h1.hie");
    SetTestSeeds({11, 22, 33, 44});
    SetRandomSeed(12345);
    WriteTemp("walk.log", line + "\n");
    // No offsets: recorded 1 names object 1 of each kind.
    const bool ran = RunMacroFile(TempPath("walk.log"), {});
    state = StateText();
    return ran;
  };
  const char* const tails[] = {"", " (6)", " 1 (6)", " 1 1 (6)", " 1 2 (6)", " 1 [1] (6)"};
  int mapped = 0;
  for (const CommandRecord* r : CommandRecords()) {
    if (r->letter == '\0' || r->keyword.empty()) continue;
    const std::string head = std::string(1, r->letter) + " ";
    const std::string keyword = " " + std::string(r->keyword);
    for (const char* tail : tails) {
      std::string one, negative, past;
      if (!run(head + "1" + keyword + tail, one)) continue;
      SCOPED_TRACE(head + "-1" + keyword + tail);
      const bool negativeRan = run(head + "-1" + keyword + tail, negative);
      const bool pastRan = run(head + "999" + keyword + tail, past);
      EXPECT_EQ(negativeRan, pastRan);
      EXPECT_EQ(negative, past);
      if (!pastRan) ++mapped;
      break;
    }
  }
  std::filesystem::current_path(home);
  EXPECT_GE(mapped, 70);
}

// The lines of the issue that once acted on an object the line did not name.
TEST_F(MacroObjectsTest, MinusOneDisposesNothingAndEndsTheRun) {
  ReadInputs("acyclic.net acyclic.net c1.clu c2.clu");
  const std::string before = StateText();
  for (const char* line : {"N -1 DN (6)", "C -1 DC (6)", "C -1 CLUNAME x", "N -1 NETNAME x",
                           "C -1 PUT 1 5", "N 3 TRANSPOSE -1 (6)"}) {
    SCOPED_TRACE(line);
    ui.Clear();
    EXPECT_FALSE(Play(std::string("NETBEGIN 1\nCLUBEGIN 1\n") + line + "\n"));
    EXPECT_EQ(ui.warnings, std::vector<std::string>{"Abnormal termination of running macro file!"});
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_EQ(ListLength(NetworkList), 2);
    EXPECT_EQ(ListLength(PartitionList), 2);
    CurrentNetwork = NetworkList->nasl;
    CurrentPartition = PartitionList->nasl;
  }
  EXPECT_EQ(StateText(), before);
}

}  // namespace
}  // namespace omrex::test

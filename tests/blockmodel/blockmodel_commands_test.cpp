// Generalized blockmodeling as the user meets it: the run report and the new partitions,
// the refusals, the replay of a recorded run, the criterion against R's blockmodeling
// package, the model files and the windows' handlers.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <regex>
#include <sstream>
#include <utility>

#include <sys/wait.h>

#include "blockmodel/blockmodel_commands.h"
#include "blockmodel/blockmodel_file.h"
#include "macro/macro_run.h"
#include "macro/macro_support.h"
#include "model/core/clock.h"
#include "model/core/objects.h"
#include "model/core/random.h"
#include "model/session/command_memory.h"
#include "model/session/dialogs.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "support/reads_turned_down.h"

namespace omrex::test {
namespace {

// Two groups {1,2,3} and {4,5,6}: complete inside (no loops), 1 -> 4 the only line between.
const char* const kGroups =
    "*Vertices 6\n*Arcs\n1 2 1\n2 1 1\n1 3 1\n3 1 1\n2 3 1\n3 2 1\n4 5 1\n5 4 1\n4 6 1\n6 4 1\n"
    "5 6 1\n6 5 1\n1 4 1\n";

class BlockmodelCommandsTest : public MacroTest {
 protected:
  void SetUp() override {
    MacroTest::SetUp();
    ResetBlockmodelWindows();
    WriteTemp("groups.net", kGroups);
    WriteTemp("groups.clu", "*Vertices 6\n1\n2\n1\n2\n1\n2\n");
    WriteTemp("zero.clu", "*Vertices 6\n1\n2\n0\n2\n1\n2\n");
    WriteTemp("big.clu", "*Vertices 6\n1\n2\n101\n2\n1\n2\n");
    WriteTemp("seven.clu", "*Vertices 6\n1\n2\n3\n4\n5\n7\n");
    WriteTemp("short.clu", "*Vertices 5\n1\n2\n1\n2\n1\n");
    // 2-mode: rows 1..4, columns 5..8; rows 1, 2 tied to columns 5, 6, rows 3, 4 to 7, 8.
    WriteTemp("two.net", "*Vertices 8 4\n*Edges\n1 5 1\n1 6 1\n2 5 1\n2 6 1\n3 7 1\n3 8 1\n4 7 1\n4 8 1\n");
    WriteTemp("two.clu", "*Vertices 8\n1\n2\n1\n2\n3\n4\n3\n4\n");
    WriteTemp("twobad.clu", "*Vertices 8\n1\n2\n1\n2\n1\n4\n3\n4\n");
    WriteTemp("wide.net", "*Vertices 250\n*Arcs\n1 2 1\n");
    WriteTemp("wide2.net", "*Vertices 400 200\n*Edges\n1 201 1\n");
    SetTestSeeds({11, 22, 33, 44, 55, 66, 77, 88, 99});
  }
  void TearDown() override {
    ClearTestSeeds();
    MacroTest::TearDown();
  }
  bool ReportHas(const std::string& line) const {
    return std::find(ui.reportLines.begin(), ui.reportLines.end(), line) != ui.reportLines.end();
  }
  // The number after "Initial error = " in the report.
  double InitialError() const {
    for (const std::string& l : ui.reportLines)
      if (l.starts_with("Initial error = ")) return std::stod(l.substr(16));
    return -1;
  }
  static BlockmodelRunArgs Args(int32_t k, int32_t reps = 20, bool twoMode = false) {
    BlockmodelRunArgs a;
    a.twoMode = twoMode;
    a.kR = k;
    a.kC = k;
    a.repetitions = reps;
    return a;
  }
};

// A random start on two clear groups finds them with error 0, lists them as an exact fit,
// makes one partition with its label and logs what it used.
TEST_F(BlockmodelCommandsTest, RandomStartFindsTheGroupsAndReportsThem) {
  StartLog("b.log");
  ReadInputs("groups.net");
  BlockmodelModel model(false);
  model.FillImage(kStructuralSet, 1);
  ASSERT_TRUE(RunBlockmodel(Args(2), model)) << ::testing::PrintToString(ui.warnings);
  EXPECT_TRUE(ReportHas("Model2 description: Structural Equivalence"));
  EXPECT_TRUE(ReportHas("Image matrix definition:"));
  const std::string cell = std::string(8, ' ') + "[ -  com]";
  EXPECT_TRUE(ReportHas(" 1:" + cell + cell));
  EXPECT_TRUE(ReportHas("Final error = 1.000"));
  EXPECT_TRUE(ReportHas("Final Image Matrix: "));
  ASSERT_NE(CurrentPartition, nullptr);
  const clu1* made = CurrentPartition;
  EXPECT_EQ(made->vsebina, "1. BlockModel [Structural Equivalence] of N1 [1] (6)");
  const std::vector<int32_t> p(made->p.begin() + 1, made->p.end());
  EXPECT_EQ(p[0], p[1]);
  EXPECT_EQ(p[0], p[2]);
  EXPECT_EQ(p[3], p[4]);
  EXPECT_NE(p[0], p[3]);
  const std::string line = LogBody("b.log").back();
  EXPECT_TRUE(line.starts_with("C 1 BLOCKMODEL1M 1 (6) [20 2 2 -1 ")) << line;
  EXPECT_TRUE(line.ends_with("} Structural Equivalence")) << line;
}

// Optimising a given partition runs once, reports the initial matrices and names the
// partition it started from.
TEST_F(BlockmodelCommandsTest, OptimizingAPartitionRunsOnceFromIt) {
  ReadInputs("groups.net groups.clu");
  BlockmodelModel model(false);
  model.FillImage(kStructuralSet, 1);
  ASSERT_TRUE(RunBlockmodel(Args(0), model));
  EXPECT_TRUE(ReportHas("Initial Image Matrix: "));
  EXPECT_TRUE(ReportHas("Initial Error Matrix: "));
  EXPECT_EQ(InitialError(), 12.0);  // null 2 and 2 on the diagonal, 4 and 4 off it
  EXPECT_EQ(std::count_if(ui.reportLines.begin(), ui.reportLines.end(),
                          [](const std::string& l) { return l.starts_with("   Repetition: "); }),
            1);
  EXPECT_EQ(CurrentPartition->vsebina, "2. Optimized BlockModel [Structural Equivalence] of N1 using C1 [1] (6)");
}

// Refusals: each names its reason and leaves no new object and no log line.
TEST_F(BlockmodelCommandsTest, BadInputsAreRefused) {
  struct Case {
    const char* inputs;
    BlockmodelRunArgs args;
    const char* warning;
  } cases[] = {
      {"groups.net zero.clu", Args(0), "Value 0 in partition not allowed."},
      {"groups.net big.clu", Args(0), "Partition values must be between 1 and 100."},
      {"groups.net seven.clu", Args(0), "Number of clusters must not exceed the number of vertices."},
      {"groups.net short.clu", Args(0), "Network and Partition of equal size needed!"},
      {"groups.net", Args(7), "Number of clusters must be between 1 and 6."},
      // The image holds at most 100 clusters, whatever the number of vertices.
      {"wide.net", Args(150), "Number of clusters must be between 1 and 100."},
      {"wide2.net", Args(150, 20, true),
       "Number of ROW clusters must be between 1 and 100, of COL clusters between 1 and 100."},
      {"two.net twobad.clu", Args(0, 1, true), "Partition is not compatible with selected 2-mode network."},
      {"groups.net", Args(2, 5, true), "2-Mode network needed."},
  };
  for (const Case& c : cases) {
    ResetGlobals();
    ui.Clear();
    StartLog("bad.log");
    ReadInputs(c.inputs);
    const int32_t before = NextPartitionNumber;
    BlockmodelModel model(c.args.twoMode);
    EXPECT_FALSE(RunBlockmodel(c.args, model)) << c.inputs;
    EXPECT_EQ(ui.warnings, std::vector<std::string>{c.warning}) << c.inputs;
    EXPECT_EQ(NextPartitionNumber, before) << c.inputs;
    EXPECT_FALSE(LogBody("bad.log").back().find("BLOCKMODEL") != std::string::npos) << c.inputs;
  }
  // Standard runs stop at 256 vertices, Fast runs at 1000.
  ResetGlobals();
  ui.Clear();
  std::string big = "*Vertices 300\n*Arcs\n1 2 1\n";
  WriteTemp("big.net", big);
  ReadInputs("big.net");
  BlockmodelModel model(false);
  EXPECT_FALSE(RunBlockmodel(Args(2, 1), model));
  EXPECT_EQ(ui.warnings.back(), "Number of vertices must be lower than 256.");
  BlockmodelRunArgs fast = Args(2, 1);
  fast.searchReduction = 100;
  EXPECT_TRUE(RunBlockmodel(fast, model));
}

// A repetitions count of 0 or below, as the repetitions button accepts it, runs one
// repetition and is logged as asked; the button keeps showing the user's count.
TEST_F(BlockmodelCommandsTest, RepetitionsBelowOneRunOnce) {
  for (const char* count : {"0", "-4"}) {
    ResetGlobals();
    ResetBlockmodelWindows();
    ui.Clear();
    StartLog("reps.log");
    ReadInputs("groups.net");
    OpenBlockmodelWindow(false, true, 0);
    ui.Answer(count);
    ASSERT_TRUE(BlockmodelRepetitionsClick(false));
    EXPECT_EQ(RepetitionsCaption(BlockmodelWindow(false)), std::string(count) + " repetitions");
    ASSERT_TRUE(BlockmodelRunStandard(false)) << ::testing::PrintToString(ui.warnings);
    EXPECT_EQ(std::count_if(ui.reportLines.begin(), ui.reportLines.end(),
                            [](const std::string& l) { return l.starts_with("   Repetition: "); }),
              1) << count;
    // Logged as asked: the line replays to the same single repetition.
    EXPECT_TRUE(LogBody("reps.log").back().starts_with("C 1 BLOCKMODEL1M 1 (6) [" +
                                                        std::string(count) + " 2 2 -1 "))
        << LogBody("reps.log").back();
  }
}

// Lines between two row vertices or two column vertices of a 2-mode network (an edge, an
// arc, a loop) are left out of the matrix and counted once each in one report line; the
// run finds what it finds without them.
TEST_F(BlockmodelCommandsTest, TwoModeLinesInsideOneModeAreLeftOut) {
  WriteTemp("inside.net",
            "*Vertices 8 4\n*Arcs\n6 5 1\n7 7 1\n*Edges\n1 5 1\n1 6 1\n2 5 1\n2 6 1\n3 7 1\n"
            "3 8 1\n4 7 1\n4 8 1\n1 2 1\n3 3 1\n");
  std::vector<std::string> reports[2];
  for (const char* net : {"two.net", "inside.net"}) {
    ResetGlobals();
    ui.Clear();
    ReadInputs(std::string(net) + " two.clu");
    BlockmodelModel model(true);
    model.FillImage(kStructuralSet, 1);
    ASSERT_TRUE(RunBlockmodel(Args(0, 1, true), model)) << ::testing::PrintToString(ui.warnings);
    reports[net == std::string("inside.net")] = ui.reportLines;
  }
  auto countLines = [](const std::vector<std::string>& lines) {
    return std::count_if(lines.begin(), lines.end(),
                         [](const std::string& l) { return l.find("inside one mode") != std::string::npos; });
  };
  EXPECT_EQ(countLines(reports[0]), 0);
  EXPECT_EQ(countLines(reports[1]), 1) << ::testing::PrintToString(reports[1]);
  EXPECT_NE(std::find(reports[1].begin(), reports[1].end(), " 4 lines inside one mode not used."),
            reports[1].end());
  auto errors = [](const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const std::string& l : lines)
      if (l.starts_with("Initial error") || l.starts_with("Final error")) out.push_back(l);
    return out;
  };
  EXPECT_EQ(errors(reports[1]), errors(reports[0]));
  EXPECT_EQ(errors(reports[0]).size(), 2u);
}

// The run report goes through the scratch file x.tmp of the working directory. When it
// cannot be made (no such directory) or written (a full device), the run says so with the
// system's reason, counts the file as not written (a batch run ends with 1), its report
// block is closed and it makes no partition and no line that replays; the objects it had
// stay as they were.
TEST_F(BlockmodelCommandsTest, ScratchFileFailuresEndTheRunCleanly) {
  const std::string saved = WorkDir;
  const std::string missing = TempPath("missing"), full = TempPath("full");
  struct Case {
    std::string dir;
    std::string warning;
  } cases[] = {{missing, "Cannot open file " + missing + "/x.tmp\n" + std::strerror(ENOENT)},
               {full, NotWrittenWarning(full + "/x.tmp", ENOSPC)}};
  std::filesystem::create_directory(TempPath("full"));
  const std::string device = FullDevice("full device");
  if (device.empty()) GTEST_SKIP() << "no device node can be made here";
  std::filesystem::create_symlink(device, TempPath("full/x.tmp"));
  for (const Case& c : cases) {
    ResetGlobals();
    ui.Clear();
    StartLog("tmp.log");
    ReadInputs("groups.net groups.clu");
    const std::vector<std::string> logBefore = LogBody("tmp.log");
    const clu1* current = CurrentPartition;
    const int32_t next = NextPartitionNumber;
    WorkDir = c.dir;
    BlockmodelModel model(false);
    for (int32_t k : {0, 2}) {
      const int64_t counted = FilesNotWritten();
      EXPECT_FALSE(RunBlockmodel(Args(k, 3), model)) << c.dir;
      EXPECT_EQ(ui.warnings.back(), c.warning);
      EXPECT_EQ(FilesNotWritten() - counted, 1) << c.dir;
      EXPECT_FALSE(Report().commandRunning) << c.dir;
      EXPECT_EQ(NextPartitionNumber, next) << c.dir;
      EXPECT_EQ(CurrentPartition, current) << c.dir;
    }
    WorkDir = saved;
    // The block's title may be in the log as a comment; no line that replays is.
    std::vector<std::string> logAfter = LogBody("tmp.log");
    std::erase_if(logAfter, [](const std::string& l) { return l.starts_with("%"); });
    std::vector<std::string> logWas = logBefore;
    std::erase_if(logWas, [](const std::string& l) { return l.starts_with("%"); });
    EXPECT_EQ(logAfter, logWas) << c.dir;
    // Once the directory can be written again the same run succeeds.
    EXPECT_TRUE(RunBlockmodel(Args(0, 3), model)) << ::testing::PrintToString(ui.warnings);
    EXPECT_EQ(NextPartitionNumber, next + 1);
  }
}

// A recorded run with a user-defined model, constraints, weights and a Fast search replays
// in batch to the same partitions, report and log, whatever the window holds then.
TEST_F(BlockmodelCommandsTest, ReplayReproducesTheRecordedRun) {
  for (bool twoMode : {false, true}) {
    ResetGlobals();
    ResetBlockmodelWindows();
    ui.Clear();
    SetTestSeeds({11, 22, 33});
    StartLog("recorded.log");
    ReadInputs(twoMode ? "two.net" : "groups.net");
    BlockmodelModel model(twoMode);
    model.FillImage(kRegularSet | (1u << kBlockDen), 2);
    model.ImageAllowed[BlockmodelModel::Cell(1, 2)] = 1u << kBlockOne;
    model.Weight[kBlockReg] = 0.5;
    model.ErrorType = 2;
    model.ValuesMode = 1;
    model.constraints = {{1, 3, 2, 1}, {6, 1, 3, 2}};
    BlockmodelRunArgs a = Args(2, 30, twoMode);
    a.searchReduction = 40;
    a.modelName = "my model.mdl";
    ASSERT_TRUE(RunBlockmodel(a, model)) << ::testing::PrintToString(ui.warnings);
    const std::string state = StateText();
    const std::vector<std::string> report = MaskedReport();
    const std::vector<std::string> log = LogBody("recorded.log");
    ResetGlobals();
    ResetBlockmodelWindows();
    ui.Clear();
    SetTestSeeds({99});
    StartLog("replayed.log");
    ASSERT_TRUE(PlayMacroFile(TempPath("recorded.log"), false));
    EXPECT_EQ(StateText(), state);
    std::vector<std::string> replayed = MaskedReport();
    ASSERT_GE(replayed.size(), 4u);
    replayed.erase(replayed.begin(), replayed.begin() + 4);
    EXPECT_EQ(replayed, report);
    EXPECT_EQ(LogBody("replayed.log"), log);
    EXPECT_TRUE(ui.warnings.empty()) << ::testing::PrintToString(ui.warnings);
  }
}

// A replayed run from a partition that cannot start it names what is wrong with the
// partition, as the menu does, not only its size.
TEST_F(BlockmodelCommandsTest, ReplayFromAnUnfitPartitionSaysWhy) {
  WriteTemp("huge.clu", "*Vertices 6\n1\n2\n34000000\n2\n1\n2\n");
  StartLog("from.log");
  ReadInputs("groups.net groups.clu");
  BlockmodelModel model(false);
  model.FillImage(kStructuralSet, 1);
  ASSERT_TRUE(RunBlockmodel(Args(0), model));
  const std::string line = LogBody("from.log").back();
  ASSERT_NE(line.find(" BLOCKMODEL1M 1 (6) ["), std::string::npos) << line;
  for (const char* partition : {"huge.clu", "zero.clu", "short.clu"}) {
    ResetGlobals();
    ui.Clear();
    StartLog("again.log");
    ReadInputs(std::string("groups.net ") + partition);
    std::ofstream(TempPath("again.log"), std::ios::app) << line << "\n";
    BlockmodelModel none(false);
    EXPECT_FALSE(RunBlockmodel(Args(0), none)) << partition;
    const std::vector<std::string> menu = ui.warnings;
    ResetGlobals();
    ui.Clear();
    EXPECT_TRUE(PlayMacroFile(TempPath("again.log"), false)) << partition;
    EXPECT_EQ(ui.warnings, menu) << partition;
  }
}

// A line as the base format writes it (network only) replays with the window's model.
TEST_F(BlockmodelCommandsTest, ShortLogLineRunsTheWindowModel) {
  StartLog("short.log");
  ReadNet("groups.net");
  std::ofstream(TempPath("short.log"), std::ios::app) << "C 1 BLOCKMODEL1M 1 (6)\n";
  ResetGlobals();
  BlockmodelWindow(false).RandomStartClusters = 2;
  BlockmodelWindow(false).repetitions = 5;
  ASSERT_TRUE(PlayMacroFile(TempPath("short.log"), false)) << ::testing::PrintToString(ui.warnings);
  EXPECT_TRUE(ReportHas("Model2 description: Structural Equivalence"));
  EXPECT_NE(CurrentPartition, nullptr);
}

// A replayed line is checked whole before anything is indexed or run: the counts and the
// model's values are each refused with their message and the
// line, the starting partition with the menu's message, and nothing is made or logged. The line's result stays true (a refusal of
// the worker does not end the run), so the next line runs.
TEST_F(BlockmodelCommandsTest, ReplayRefusesWhatItCannotRun) {
  const std::string kClusters = "Number of clusters must be between 1 and 6.";
  const std::string kUnreadable = "The model of the log line cannot be read.";
  struct Case {
    const char* inputs;
    std::string line;
    std::string warning;
  } cases[] = {
      {"groups.net", "C 2 BLOCKMODEL1M 1 (6) [1 200 1 -1 5] {E1 V0 S0:1*200} x", kClusters},
      {"groups.net", "C 2 BLOCKMODEL1M 1 (6) [1 100 200 -1 5] {E1 V0 S0:1*20000} x", kClusters},
      {"two.net", "C 2 BLOCKMODEL2M 1 (8) [1 2 200 -1 5] {E1 V0 S0:1*400} x",
       "Number of ROW clusters must be between 1 and 4, of COL clusters between 1 and 4."},
      {"groups.net", "C 2 BLOCKMODEL1M 1 (6) [2147483648 2 2 -1 5] {E1 V0 S3:1*4} x", kUnreadable},
      {"groups.net", "C 2 BLOCKMODEL1M 1 (6) [1 2 2 -1 5] {E3 V0 S3:1*4} x",
       "Error Type must be 1 (Constant) or 2 (Size)."},
      {"groups.net", "C 2 BLOCKMODEL1M 1 (6) [1 2 2 -1 5] {E1 M0 S3:1*4} x",
       "Min. dom/fun/reg size: Input number between 1 and 1000"},
      {"groups.net", "C 2 BLOCKMODEL1M 1 (6) [1 2 2 -1 5] {E1 D0/0.5 S3:1*4} x",
       "Density: Real number between 0.00001 and 1"},
      {"groups.net", "C 2 BLOCKMODEL1M 1 (6) [1 2 2 -1 5] {E1 Wnan/1/1/1/1/1/1/1/1/1/1/1/1 S3:1*4} x",
       "New weight: Real number between 0 and 999999"},
      {"groups.net", "C 2 BLOCKMODEL1M 1 (6) [1 2 2 -1 5] {E1 P14/2/3/4/5/6/7/8/9/10/11/12/13 S3:1*4} x",
       "Priority: Number between 1 and 13"},
      {"groups.net", "C 2 BLOCKMODEL1M 1 (6) [1 2 2 -1 5] {E1 S3:1*3} x", kUnreadable},
      {"groups.net", "C 2 BLOCKMODEL1M 1 (6) [1 2 2 -1 5] {E1 S3:1*3,3:0*1} x",
       "Penalty: Number between 1 and 1000000"},
      {"groups.net", "C 2 BLOCKMODEL1M 1 (6) [1 2 2 -1 5] {E1 S3:1000001*4} x",
       "Penalty: Number between 1 and 1000000"},
      {"groups.net", "C 2 BLOCKMODEL1M 1 (6) [1 2 2 -1 5] {E1 S3:1*4 K1:-1:1:1} x", kUnreadable},
      {"groups.net", "C 2 BLOCKMODEL1M 1 (6) [1 2 2 -1 5] {E1 S3:1*2147483647} x", kUnreadable},
      {"groups.net", "C 2 BLOCKMODEL1M 1 (6) [1 2 2 -1 5] {E1 S3:x*4} x", kUnreadable},
      {"groups.net zero.clu", "C 2 BLOCKMODEL1M 1 (6) [0 0 0 -1 5] {E1 S3:1*4} x",
       "Value 0 in partition not allowed."},
      {"groups.net big.clu", "C 2 BLOCKMODEL1M 1 (6) [0 0 0 -1 5] {E1 S3:1*4} x",
       "Partition values must be between 1 and 100."},
  };
  for (const Case& c : cases) {
    ResetGlobals();
    ResetBlockmodelWindows();
    ui.Clear();
    StartLog("r.log");
    ReadInputs(c.inputs);
    const int32_t before = NextPartitionNumber;
    EXPECT_TRUE(RunMacroCommand(c.line, {})) << c.line;
    const bool partition = std::string(c.inputs).find(".clu") != std::string::npos;
    EXPECT_EQ(ui.warnings, std::vector<std::string>{partition ? c.warning
                                                              : c.warning + "\nError in line: " + c.line})
        << c.line;
    EXPECT_EQ(NextPartitionNumber, before) << c.line;
    EXPECT_EQ(LogBody("r.log").back().find("BLOCKMODEL"), std::string::npos) << c.line;
  }
  // A line within every range runs as it was logged.
  ResetGlobals();
  ui.Clear();
  StartLog("r.log");
  ReadInputs("groups.net");
  ASSERT_TRUE(RunMacroCommand("C 2 BLOCKMODEL1M 1 (6) [3 2 2 40 5] {E1 V0 S3:1*4} Structural Equivalence", {}));
  EXPECT_TRUE(ui.warnings.empty()) << ::testing::PrintToString(ui.warnings);
  EXPECT_TRUE(ReportHas("Blockmodeling - Fast Version. Search Reduction=40"));
  EXPECT_TRUE(LogBody("r.log").back().starts_with("C 1 BLOCKMODEL1M 1 (6) [3 2 2 40 5] {"));
  // So does a search reduction outside the dialog's 0..100: below 0 the standard search, above
  // it no exchanges, as at 100.
  for (const char* reduction : {"-2147483648", "101"}) {
    SCOPED_TRACE(reduction);
    ui.Clear();
    const std::string settings = std::string("[3 2 2 ") + reduction + " 5]";
    ASSERT_TRUE(RunMacroCommand("C 2 BLOCKMODEL1M 1 (6) " + settings + " {E1 V0 S3:1*4} x", {}));
    EXPECT_TRUE(ui.warnings.empty()) << ::testing::PrintToString(ui.warnings);
    EXPECT_NE(LogBody("r.log").back().find(" BLOCKMODEL1M 1 (6) " + settings + " {"),
              std::string::npos)
        << LogBody("r.log").back();
  }
}

// A run of very many repetitions reports how far it is and what is left, asks whether to
// go on and, on No (as a batch run answers), ends with what it found and logs the
// repetitions that ran.
TEST_F(BlockmodelCommandsTest, LongRunsReportProgressAndStopWhenAsked) {
  StartLog("long.log");
  ReadInputs("groups.net");
  BlockmodelModel model(false);
  model.FillImage(kStructuralSet, 1);
  ui.Answer("yes");
  UseSteppingClocks(std::chrono::seconds(25));  // every reading of the clock 25 s later
  const bool ok = RunBlockmodel(Args(2, 1000000000), model);
  UseSteppingClocks(std::chrono::nanoseconds(0));
  ASSERT_TRUE(ok) << ::testing::PrintToString(ui.warnings);
  ASSERT_EQ(ui.questions.size(), 2u) << ::testing::PrintToString(ui.questions);
  // Asked a minute after the start and, once answered Yes, two minutes later, where No stops
  // it; each question says how many repetitions are done and how long the rest takes.
  const std::regex asked(R"((\d+) of 1000000000 repetitions done, about \d+:\d\d:\d\d left\. Still want to continue\?)");
  std::smatch first, last;
  ASSERT_TRUE(std::regex_match(ui.questions[0], first, asked)) << ui.questions[0];
  ASSERT_TRUE(std::regex_match(ui.questions[1], last, asked)) << ui.questions[1];
  const std::string ran = last[1];
  EXPECT_GE(std::stoll(first[1]), 1);
  EXPECT_GT(std::stoll(ran), std::stoll(first[1]));
  const auto done = std::find_if(ui.reportLines.begin(), ui.reportLines.end(), [](const std::string& l) {
    return l.starts_with(" 1 of 1000000000 repetitions done, about ") && l.ends_with(" left.");
  });
  EXPECT_NE(done, ui.reportLines.end()) << ::testing::PrintToString(ui.reportLines);
  EXPECT_TRUE(ReportHas(" Stopped after " + ran + " of 1000000000 repetitions."));
  EXPECT_TRUE(ReportHas("Final Image Matrix: ") || ReportHas("Final Image Matrix (for the first obtained solution): "));
  EXPECT_TRUE(LogBody("long.log").back().starts_with("C 1 BLOCKMODEL1M 1 (6) [" + ran + " 2 2 -1 "))
      << LogBody("long.log").back();
}

// A single long repetition reports and asks within itself; No ends it with the partition
// it reached.
TEST_F(BlockmodelCommandsTest, LongRepetitionStopsWhenAsked) {
  std::string net = "*Vertices 200\n*Arcs\n";
  for (int v = 1; v <= 200; ++v)
    for (int d : {1, 7, 30}) net += std::to_string(v) + " " + std::to_string((v + d - 1) % 200 + 1) + " 1\n";
  WriteTemp("ring.net", net);
  StartLog("ring.log");
  ReadInputs("ring.net");
  BlockmodelModel model(false);
  model.FillImage(kRegularSet, 1);
  // Forty seconds a reading: the first look within the repetition comes after more than a
  // minute.
  UseSteppingClocks(std::chrono::seconds(40));
  const bool ok = RunBlockmodel(Args(6, 1), model);
  UseSteppingClocks(std::chrono::nanoseconds(0));
  ASSERT_TRUE(ok) << ::testing::PrintToString(ui.warnings);
  ASSERT_EQ(ui.questions.size(), 1u) << ::testing::PrintToString(ui.questions);
  EXPECT_EQ(ui.questions[0], "Repetition 1 of 1: the search goes on. Still want to continue?");
  EXPECT_TRUE(ReportHas(" Stopped after 1 of 1 repetitions."));
  ASSERT_NE(CurrentPartition, nullptr);
  for (int32_t v = 1; v <= 200; ++v) EXPECT_TRUE(CurrentPartition->p[v] >= 1 && CurrentPartition->p[v] <= 6);
  EXPECT_TRUE(LogBody("ring.log").back().starts_with("C 1 BLOCKMODEL1M 1 (200) [1 6 6 -1 ")) << LogBody("ring.log").back();
}

// "RUN - Fast" refuses a partition of another size before it asks for the search reduction.
TEST_F(BlockmodelCommandsTest, FastRunChecksThePartitionBeforeAsking) {
  ReadInputs("groups.net groups.clu");
  OpenBlockmodelWindow(false, false, 0);
  ReadInputs("short.clu");
  EXPECT_FALSE(BlockmodelRunFast(false));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Network and Partition of equal size needed!"});
  EXPECT_TRUE(ui.questions.empty()) << ::testing::PrintToString(ui.questions);
}

// The model text of the log line survives the round trip for every field.
TEST_F(BlockmodelCommandsTest, ModelTextRoundTrip) {
  BlockmodelModel m(false);
  m.FillImage(kRegularSet, 3);
  m.ImageAllowed[BlockmodelModel::Cell(2, 3)] = 0;
  m.ImagePenalty[BlockmodelModel::Cell(3, 1)] = 1000000;
  m.Weight[kBlockSym] = 1.0 / 3;
  m.DiaDensity = 0.123456789;
  m.SetPriority(kBlockReg, 1);
  m.ErrorType = 2;
  m.MinSize = 4;
  m.constraints = {{5, 7, 2, 3}};
  BlockmodelModel back(false);
  ASSERT_TRUE(ParseBlockmodelModelText(BlockmodelModelText(m, 3, 3), back, 3, 3));
  for (int32_t r = 1; r <= 3; ++r)
    for (int32_t c = 1; c <= 3; ++c) {
      EXPECT_EQ(back.Allowed(r, c), m.Allowed(r, c));
      EXPECT_EQ(back.Penalty(r, c), m.Penalty(r, c));
    }
  EXPECT_EQ(back.Weight, m.Weight);
  EXPECT_EQ(back.Priority, m.Priority);
  EXPECT_EQ(back.DiaDensity, m.DiaDensity);
  EXPECT_EQ(back.constraints, m.constraints);
  EXPECT_EQ(back.ErrorType, 2);
  EXPECT_EQ(back.MinSize, 4);
  EXPECT_FALSE(ParseBlockmodelModelText("S3:1*2", back, 3, 3));  // too few cells
}

// ---------------------------------------------------------------- against R
// Exit status of a check script when R's blockmodeling package is missing.
constexpr int kNoPackage = 3;

// Runs an R script (in dir) and gives its exit status, its standard output and its errors;
// the status is 127 when there is no Rscript to run it.
struct RRun {
  int status = -1;
  std::string out, err;
};
RRun RunR(const std::string& script, const std::string& dir) {
  const std::filesystem::path d(dir);
  const std::string in = (d / "check.r").string(), out = (d / "check.out").string(),
                    err = (d / "check.err").string();
  std::ofstream(in) << script;
  RRun run;
  const int status = std::system(("Rscript '" + in + "' > '" + out + "' 2> '" + err + "'").c_str());
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  for (auto [name, text] : {std::pair{&out, &run.out}, std::pair{&err, &run.err}}) {
    std::ifstream f(*name);
    for (std::string line; std::getline(f, line);) *text += line + "\n";
  }
  return run;
}

// "Initial error = " of a run from a partition equals R's blockmodeling for null, complete
// and regular blocks: 1-mode (with loops) against critFunC of a given partition; 2-mode
// against the error optRandomParC reports for the partition it found (the package's
// critFunC does not take 2-mode partitions directly in the Debian version). R starts once
// for all cases: each case prints "RESULT k", its error and its partition, then "END k".
TEST_F(BlockmodelCommandsTest, InitialErrorEqualsRBlockmodeling) {
  struct Case {
    bool twoMode;
    bool regular;
    uint32_t seed;
  } cases[] = {{false, false, 1}, {false, true, 2}, {true, false, 3}, {true, true, 4}, {false, true, 5}};
  constexpr size_t kCases = std::size(cases);
  std::string nets[kCases];
  std::string script = "if (!suppressWarnings(suppressMessages(require(blockmodeling, quietly=TRUE)))) "
                       "quit(status=" + std::to_string(kNoPackage) + ")\n";
  for (size_t k = 0; k < kCases; ++k) {
    const Case& c = cases[k];
    const int32_t R = c.twoMode ? 9 : 12, C = c.twoMode ? 7 : 12;
    RandomGenerator r(c.seed);
    std::string& net = nets[k];
    net = c.twoMode ? "*Vertices " + std::to_string(R + C) + " " + std::to_string(R) + "\n*Edges\n"
                    : "*Vertices " + std::to_string(R) + "\n*Arcs\n";
    std::string values;
    for (int32_t i = 1; i <= R; ++i)
      for (int32_t j = 1; j <= C; ++j) {
        const bool one = r.Real() < (i == j ? 0.5 : 0.3);
        values += std::string(values.empty() ? "" : ",") + (one ? "1" : "0");
        if (one) net += std::to_string(i) + " " + std::to_string(c.twoMode ? R + j : j) + " 1\n";
      }
    const std::string blocks = std::string("c('nul','com'") + (c.regular ? ",'reg'" : "") + ")";
    const std::string n = std::to_string(k);
    // A case that fails in R prints its error in place of its result; the others go on.
    script += "tryCatch({\nM <- matrix(c(" + values + "), " + std::to_string(R) + ", " +
              std::to_string(C) + ", byrow=TRUE)\n";
    std::string rowClu;
    for (int32_t i = 1; i <= R; ++i) rowClu += (i > 1 ? "," : "") + std::to_string(i % 3 + 1);
    if (!c.twoMode)
      script += "cat('RESULT', " + n + ", critFunC(M, c(" + rowClu + "), approaches='bin', blocks=" +
                blocks + ")$err, '\\n')\ncat(c(" + rowClu + "), '\\n')\n";
    else
      script += "set.seed(" + std::to_string(c.seed) + ")\nres <- suppressWarnings(optRandomParC(M=M, k=c(3,2), "
                "rep=5, approaches='bin', blocks=" + blocks + ", printRep=FALSE))\n"
                "cl <- clu(res)\ncat('RESULT', " + n + ", err(res), '\\n')\ncat(cl[[1]], '\\n')\n"
                "cat(cl[[2]], '\\n')\n";
    script += "}, error=function(e) cat('ERROR', " + n + ", conditionMessage(e), '\\n'))\ncat('END', " + n +
              ", '\\n')\n";
  }
  const RRun run = RunR(script, dir_.string());
  if (run.status == 127) GTEST_SKIP() << "Rscript is not installed";
  if (run.status == kNoPackage) GTEST_SKIP() << "R's blockmodeling is not installed";
  ASSERT_EQ(run.status, 0) << run.err << script;

  for (size_t k = 0; k < kCases; ++k) {
    const Case& c = cases[k];
    SCOPED_TRACE(::testing::Message() << "case " << k << ": " << c.twoMode << c.regular << c.seed);
    // A failed case ends its own check only.
    [&] {
      const std::string result = "RESULT " + std::to_string(k) + " ", stop = "END " + std::to_string(k) + " ";
      const size_t from = run.out.find(result), to = run.out.find(stop);
      ASSERT_TRUE(from != std::string::npos && to != std::string::npos && from < to) << run.out << run.err;
      const std::string out = run.out.substr(from, to - from);
      ResetGlobals();
      ui.Clear();
      const int32_t R = c.twoMode ? 9 : 12, C = c.twoMode ? 7 : 12;
      std::istringstream in(out.substr(result.size()));
      double expected = 0;
      in >> expected;
      std::vector<int32_t> values2;
      for (int32_t v; in >> v;) values2.push_back(v);
      ASSERT_EQ(values2.size(), static_cast<size_t>(c.twoMode ? R + C : R)) << out;
      // Our 2-mode partitions number the columns' clusters after the rows' ones.
      const int32_t kR = *std::max_element(values2.begin(), values2.begin() + R);
      const int32_t colMin = c.twoMode ? *std::min_element(values2.begin() + R, values2.end()) : 0;
      std::string clu = "*Vertices " + std::to_string(values2.size()) + "\n";
      for (size_t q = 0; q < values2.size(); ++q)
        clu += std::to_string(q < static_cast<size_t>(R) ? values2[q] : values2[q] - colMin + 1 + kR) + "\n";
      WriteTemp("r.net", nets[k]);
      WriteTemp("r.clu", clu);
      ReadInputs("r.net r.clu");
      BlockmodelModel model(c.twoMode);
      model.FillImage(c.regular ? kRegularSet : kStructuralSet, 1);
      ASSERT_TRUE(RunBlockmodel(Args(0, 1, c.twoMode), model)) << ::testing::PrintToString(ui.warnings);
      EXPECT_EQ(InitialError(), expected) << out;
    }();
  }
}

// ---------------------------------------------------------------- model files
TEST_F(BlockmodelCommandsTest, ModelFilesRoundTripAndRefuseBadTokens) {
  // Written and read back: equal cells and constraints, also with 100 clusters.
  for (int32_t k : {3, 100}) {
    BlockmodelModel m(false);
    m.FillImage(kStructuralSet, 1);
    for (int32_t r = 1; r <= k; ++r) m.ImageAllowed[BlockmodelModel::Cell(r, k)] = (1u << kBlockReg) | (1u << 15);
    m.ImagePenalty[BlockmodelModel::Cell(k, 1)] = 77;
    m.constraints = {{1, 100, 17, 2}, {6, 5, 3, 1}};
    const std::string text = BlockmodelFileText(m, k, k);
    BlockmodelModel back(false);
    const BlockmodelFileRead r = ReadBlockmodelFile(text, false, back);
    EXPECT_EQ(r.k, k);
    EXPECT_EQ(r.constraints, m.constraints);
    EXPECT_TRUE(r.errorLine.empty());
    for (int32_t a = 1; a <= k; ++a)
      for (int32_t b = 1; b <= k; ++b) {
        ASSERT_EQ(back.Allowed(a, b), m.Allowed(a, b)) << k << " " << a << " " << b;
        ASSERT_EQ(back.Penalty(a, b), m.Penalty(a, b));
      }
  }
  EXPECT_EQ(BlockmodelFileText(BlockmodelModel(true), 1, 2),
            "*MODEL UserDefined\r\n 1 2\r\n  1  1         1 0 1\r\n  1  2         1 0 1\r\n*EOM\r\n");
  struct Case {
    const char* name;
    const char* text;
    int32_t k;
    uint16_t cell12;
    int32_t penalty12;
    size_t constraints;
    const char* error;
  } cases[] = {
      {"families", "*MODEL\n 3\n  0  3 1 0 1\n  1  2 5 4\n*EOM\n", 3, 1u << kBlockReg, 5, 0, ""},
      {"family after cell", "*MODEL\n 3\n  1  2 5 4\n  0  1 2 11\n*EOM\n", 3, 1u << kBlockOne, 2, 0, ""},
      {"empty line stops", "*MODEL\n 3\n\n  1  2 5 4\n*CONSTRAINTS\n 1 1 1 1 \n*EOM\n", 3, 1u, 1, 0, ""},
      {"lower-case section, CR ends", "*MODEL\r 2\r  1  2 1 1 16 -1\r*constraints\r 3 9 1 2 \r*EOM\r", 2,
       1u << kBlockCom, 1, 1, ""},
      {"cell outside", "*MODEL\n 2\n  1  2 1 1\n101  1 1 1\n*EOM\n", 2, 1u << kBlockCom, 1, 0, ""},
      {"bad token", "*MODEL\n 2\n  1  2 1 1\n  2  1 x 1\n*EOM\n", 2, 1u << kBlockCom, 1, 0, "  2  1 x 1"},
      {"size 150", "*MODEL\n 150\n*EOM\n", 150, 1u, 1, 0, ""},
      {"first line only", "*MODEL 15 16\n", 0, 1u, 1, 0, ""},
  };
  for (const Case& c : cases) {
    BlockmodelModel m(false);
    m.FillImage(kRegularSet, 9);
    const BlockmodelFileRead r = ReadBlockmodelFile(c.text, false, m);
    EXPECT_EQ(r.k, c.k) << c.name;
    EXPECT_EQ(m.Allowed(1, 2), c.cell12) << c.name;
    EXPECT_EQ(m.Penalty(1, 2), c.penalty12) << c.name;
    EXPECT_EQ(r.constraints.size(), c.constraints) << c.name;
    EXPECT_EQ(r.errorLine, c.error) << c.name;
  }
  BlockmodelModel m(false);
  const BlockmodelFileRead empty = ReadBlockmodelFile("", false, m);
  EXPECT_TRUE(empty.empty);
  EXPECT_EQ(m.Allowed(100, 100), kRegularSet);
  BlockmodelModel outside(false);
  EXPECT_EQ(ReadBlockmodelFile("*MODEL\n 2\n101  1 1 1\n  0  9 1 1\n", false, outside).skippedCells,
            (std::vector<int32_t>{3, 4}));
  // 1,001 constraint lines: the first 1,000 are read.
  std::string many = "*MODEL\n 2\n*CONSTRAINTS\n";
  for (int q = 0; q < 1001; ++q) many += " 1 1 1 1 \n";
  const BlockmodelFileRead cut = ReadBlockmodelFile(many + "*EOM\n", false, m);
  EXPECT_EQ(cut.constraints.size(), 1000u);
  EXPECT_TRUE(cut.constraintsCut);
}

// A saved model reads back whatever the width of its numbers, and a penalty the Penalty
// question refuses (below 1 or above 1000000) is not read. A file read only in part, or
// one that is no model at all, shows the line it stopped at and never says it was loaded.
TEST_F(BlockmodelCommandsTest, ModelFilesSayLoadedOnlyWhenEveryLineWas) {
  BlockmodelModel m(false);
  m.FillImage(kStructuralSet, 1);
  m.ImagePenalty[BlockmodelModel::Cell(1, 1)] = 1000000;
  m.ImagePenalty[BlockmodelModel::Cell(1, 2)] = 999999;
  m.ImagePenalty[BlockmodelModel::Cell(2, 1)] = 1;
  const std::string full = BlockmodelFileText(m, 2, 2);
  BlockmodelModel back(false);
  const BlockmodelFileRead r = ReadBlockmodelFile(full, false, back);
  EXPECT_TRUE(r.errorLine.empty()) << r.errorLine;
  for (int32_t a = 1; a <= 2; ++a)
    for (int32_t b = 1; b <= 2; ++b) EXPECT_EQ(back.Penalty(a, b), m.Penalty(a, b)) << a << " " << b;
  m.ImagePenalty[BlockmodelModel::Cell(1, 1)] = 1000000000;
  m.ImagePenalty[BlockmodelModel::Cell(1, 2)] = -100000000;
  m.ImagePenalty[BlockmodelModel::Cell(2, 1)] = std::numeric_limits<int32_t>::min();
  const std::string wide = BlockmodelFileText(m, 2, 2);
  EXPECT_NE(wide.find("  1  1 1000000000 0 1\r\n"), std::string::npos) << wide;
  EXPECT_NE(wide.find("  2  2         1 0 1\r\n"), std::string::npos) << wide;

  struct Case {
    const char* name;
    std::string text;
    std::string warning;  // empty: loaded
    int32_t penalty12;    // cell (1, 2) afterwards
  } cases[] = {
      {"full.mdl", full, "", 999999},
      {"wide.mdl", wide, "Error in line:   1  1 1000000000 0 1", 1},
      {"zero.mdl", "*MODEL\n 2\n  1  2 0 4\n*EOM\n", "Error in line:   1  2 0 4", 1},
      {"negative.mdl", "*MODEL\n 2\n  2  1 3 4\n  1  2 -2147483648 4\n*EOM\n",
       "Error in line:   1  2 -2147483648 4", 1},
      {"million.mdl", "*MODEL\n 2\n  1  2 1000001 4\n*EOM\n", "Error in line:   1  2 1000001 4", 1},
      {"constraint.mdl", "*MODEL\n 2\n  1  2 8 4\n*CONSTRAINTS\n 1 -1 1 1 \n*EOM\n",
       "Error in line:  1 -1 1 1 ", 8},
      {"partial.mdl", "*MODEL\n 2\n  1  2 5 4\n  2  1 x 1\n*EOM\n", "Error in line:   2  1 x 1", 5},
      {"trailing.mdl", "*MODEL\n 2\n  1  2 6 4\nxyz\n", "Error in line: xyz", 6},
      {"after.mdl", "*MODEL\n 2\n  1  2 7 4\n*CONSTRAINTS\n 1 1 1 1 \nzz\n*EOM\n", "Error in line: zz", 7},
      // Read as any text file: not UTF-8, so Windows-1252, and shown in UTF-8.
      {"binary.mdl", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\n 2\n", 20), "Error in line: \xE2\x80\xB0PNG",
       1},
  };
  for (const Case& c : cases) {
    ResetBlockmodelWindows();
    ui.Clear();
    WriteTemp(c.name, c.text);
    EXPECT_EQ(BlockmodelDropFile(false, TempPath(c.name)), c.warning.empty()) << c.name;
    const BlockmodelWindowState& w = BlockmodelWindow(false);
    if (c.warning.empty()) {
      EXPECT_TRUE(ui.warnings.empty()) << c.name << ::testing::PrintToString(ui.warnings);
      EXPECT_EQ(ui.messages, std::vector<std::string>{TempPath(c.name) + " successfully loaded."}) << c.name;
    } else {
      EXPECT_EQ(ui.warnings, std::vector<std::string>{c.warning}) << c.name;
      EXPECT_TRUE(ui.messages.empty()) << c.name << ::testing::PrintToString(ui.messages);
    }
    EXPECT_EQ(w.choice, kUserDefined) << c.name;
    EXPECT_EQ(w.model.Penalty(1, 2), c.penalty12) << c.name;
    EXPECT_EQ(w.ModelName, "User Defined") << c.name;
  }
  // From the model box the same: the cells read, no word of success.
  ResetBlockmodelWindows();
  ui.Clear();
  ui.Answer(TempPath("partial.mdl"));
  BlockmodelChoiceChange(false, kLoadModelFile);
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Error in line:   2  1 x 1"});
  EXPECT_TRUE(ui.messages.empty()) << ::testing::PrintToString(ui.messages);
  EXPECT_TRUE(BlockmodelWindow(false).gridVisible);
}

// A model file whose read fails on the way (here after its first read) is no model: dropped
// on the window it warns with its name and the system's reason, says nothing of a load and
// leaves the window's model as it was; chosen in the model box it warns the same, and the box
// goes back to Structural Equivalence, as for a file that cannot be opened. Read whole, the
// same file loads.
TEST_F(BlockmodelCommandsTest, AModelFileWhoseReadFailsIsNotLoaded) {
  BlockmodelModel m(false);
  m.FillImage(kStructuralSet, 1);
  for (int32_t a = 1; a <= 30; ++a)
    for (int32_t b = 1; b <= 30; ++b) m.ImagePenalty[BlockmodelModel::Cell(a, b)] = 7;
  // Far more than one buffer of a stream.
  const std::string big = WriteTemp("big.mdl", BlockmodelFileText(m, 30, 30));
  ASSERT_GT(std::filesystem::file_size(big), 16384u);
  WriteTemp("small.mdl", "*MODEL\n 2\n  1  2 5 4\n*EOM\n");
  ResetBlockmodelWindows();
  ASSERT_TRUE(BlockmodelDropFile(false, TempPath("small.mdl")));
  ASSERT_EQ(BlockmodelWindow(false).model.Penalty(1, 2), 5);
  ui.Clear();
  {
    const ReadsTurnedDownAfter monitor(big, 1);
    if (!monitor.Watching()) GTEST_SKIP() << "no monitor of file access can be set up here";
    EXPECT_FALSE(BlockmodelDropFile(false, big));
  }
  EXPECT_EQ(ui.warnings, std::vector<std::string>{TurnedDownWarning(big)});
  EXPECT_TRUE(ui.messages.empty()) << ::testing::PrintToString(ui.messages);
  EXPECT_EQ(BlockmodelWindow(false).model.Penalty(1, 2), 5);
  EXPECT_EQ(BlockmodelWindow(false).model.Penalty(30, 30), 1);

  ui.Clear();
  {
    const ReadsTurnedDownAfter monitor(big, 1);
    ui.Answer(big);
    BlockmodelChoiceChange(false, kLoadModelFile);
  }
  EXPECT_EQ(ui.warnings, std::vector<std::string>{TurnedDownWarning(big)});
  EXPECT_TRUE(ui.messages.empty()) << ::testing::PrintToString(ui.messages);
  EXPECT_EQ(BlockmodelWindow(false).choice, kStructuralEquivalence);
  EXPECT_EQ(BlockmodelWindow(false).model.Penalty(30, 30), 1);

  ui.Clear();
  ASSERT_TRUE(BlockmodelDropFile(false, big));
  EXPECT_EQ(ui.messages, std::vector<std::string>{big + " successfully loaded."});
  EXPECT_EQ(BlockmodelWindow(false).model.Penalty(30, 30), 7);
}

// ---------------------------------------------------------------- the windows
// The window driven headless: a user-defined model edited cell by cell, a constraint added,
// saved, dropped back, and run; the run's report equals the replay of its log line.
TEST_F(BlockmodelCommandsTest, WindowHandlersEditSaveLoadAndRun) {
  StartLog("w.log");
  ReadInputs("groups.net");
  CommandMemory().SetChecked("ShortReport1", true);
  OpenBlockmodelWindow(false, true, 0);
  BlockmodelWindowState& w = BlockmodelWindow(false);
  EXPECT_EQ(ClustersCaption(w), "2 clusters");
  EXPECT_EQ(RepetitionsCaption(w), "100 repetitions");
  EXPECT_FALSE(w.gridVisible);
  BlockmodelChoiceChange(false, kUserDefined);
  EXPECT_TRUE(w.gridVisible);
  EXPECT_EQ(w.gridRows, 2);
  BlockmodelSelectCell(false, 1, 2);
  BlockmodelSetCellTypes(false, (1u << kBlockNull) | (1u << kBlockReg));
  EXPECT_EQ(ImageCellText(w, 1, 2), " -  reg ");
  ui.Answer("5");
  ASSERT_TRUE(BlockmodelPenaltyClick(false));
  EXPECT_EQ(w.model.Penalty(1, 2), 5);
  ui.Answer("1");
  ASSERT_TRUE(BlockmodelPriorityDblClick(false, kBlockReg));
  EXPECT_EQ(w.model.Priority[kBlockNull], 5);
  EXPECT_EQ(PriorityItems(w)[kBlockReg], "  1");
  ui.Answer("2.5");
  ui.Answer("0.6");
  ui.Answer("0.4");
  ASSERT_TRUE(BlockmodelWeightDblClick(false, kBlockDen));
  EXPECT_EQ(WeightItems(w)[kBlockDen], " 2.500 density [0.60 0.40]");
  // Constraint: vertex 0 refused, then vertex 2 in cluster 1 with penalty 50.
  w.availableText = "Vertex belongs to selected cluster";
  ui.Answer("0\n1\n50");
  ui.Answer("2\n1\n50");
  ASSERT_TRUE(BlockmodelAddConstraint(false));
  EXPECT_EQ(ui.warnings.back(), "Input Vertex [1..6].");
  EXPECT_EQ(w.inModel, std::vector<std::string>{"    50: Vertex 2 belongs to Cluster 1."});
  ASSERT_TRUE(SaveBlockmodelFile(false, TempPath("saved")));
  const std::string saved = ReadFile(TempPath("saved.mdl"));
  EXPECT_NE(saved.find("  1  2         5 0 4\r\n"), std::string::npos);
  EXPECT_NE(saved.find("*CONSTRAINTS\r\n 1 50 2 1 \r\n"), std::string::npos);
  // Dropped back on a fresh window.
  ResetBlockmodelWindows();
  EXPECT_FALSE(BlockmodelDropFile(false, TempPath("groups.net")));
  EXPECT_EQ(ui.warnings.back(), TempPath("groups.net") +
                                    " not accepted.\nFile extension not recognized as blockmodeling MDL file.");
  ASSERT_TRUE(BlockmodelDropFile(false, TempPath("saved.mdl")));
  BlockmodelWindowState& back = BlockmodelWindow(false);
  EXPECT_EQ(ui.messages.back(), TempPath("saved.mdl") + " successfully loaded.");
  EXPECT_EQ(back.choice, kUserDefined);
  EXPECT_EQ(back.model.Allowed(1, 2), (1u << kBlockNull) | (1u << kBlockReg));
  EXPECT_EQ(back.model.constraints.size(), 1u);
  EXPECT_TRUE(ReportHas("Constraints found in Model file:"));
  // Removing the constraint asks first.
  back.inModelText = back.inModel.front();
  ui.Answer("yes");
  ASSERT_TRUE(BlockmodelRemoveConstraint(false));
  EXPECT_TRUE(back.model.constraints.empty());
  EXPECT_EQ(back.inModelText, "");
  // Run from the window, then replay its log line: the same report.
  ui.Answer("10");
  ASSERT_TRUE(BlockmodelRepetitionsClick(false));
  ui.reportLines.clear();
  ASSERT_TRUE(BlockmodelRunStandard(false)) << ::testing::PrintToString(ui.warnings);
  const std::vector<std::string> first = ui.reportLines;
  const std::string line = LogBody("w.log").back();
  EXPECT_TRUE(line.starts_with("C 1 BLOCKMODEL1M 1 (6) [10 2 2 -1 ")) << line;
  ResetBlockmodelWindows();
  ResetGlobals();
  ui.Clear();
  ASSERT_TRUE(PlayMacroFile(TempPath("w.log"), false)) << ::testing::PrintToString(ui.warnings);
  // From the model's description to the final error.
  auto body = [](const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    bool in = false;
    for (const std::string& l : lines) {
      in = in || l.starts_with("Model2 description");
      if (in && l.find("Time") == std::string::npos && l.find("Working") == std::string::npos) out.push_back(l);
      if (l.starts_with("Final error")) in = false;
    }
    return out;
  };
  ASSERT_FALSE(body(first).empty());
  EXPECT_EQ(body(ui.reportLines), body(first));
}

// The dialogs of the 2-mode constraints check modes and store column clusters combined.
TEST_F(BlockmodelCommandsTest, TwoModeConstraintDialogs) {
  ReadInputs("two.net");
  OpenBlockmodelWindow(true, true, 0);
  BlockmodelWindowState& w = BlockmodelWindow(true);
  w.kR = 3;
  w.kC = 2;
  w.availableText = "Two vertices in the same cluster";
  ui.Answer("1\n6\n10");
  ui.Answer("<cancel>");
  EXPECT_FALSE(BlockmodelAddConstraint(true));
  EXPECT_EQ(ui.warnings.back(), "Two Vertices from the Same Mode Must be Selected.");
  w.availableText = "Minimum size of selected COL cluster";
  ui.Answer("2\n3\n4");
  ASSERT_TRUE(BlockmodelAddConstraint(true));
  EXPECT_EQ(w.model.constraints.back(), (BlockConstraint{5, 4, 3, 5}));
  EXPECT_EQ(w.inModel.back(), "     4: COL cluster 2 (Omrex cluster 5) contains at least 3 vertices.");
  w.availableText = "Vertex belongs to selected cluster";
  ui.Answer("0\n1\n1");
  ui.Answer("6\n3\n1");
  ui.Answer("6\n2\n1");
  ASSERT_TRUE(BlockmodelAddConstraint(true));
  EXPECT_EQ(ui.warnings[ui.warnings.size() - 2], "Input Vertex [1..4] or [5..8].");
  EXPECT_EQ(ui.warnings.back(), "Input Cluster [1..2].");
  // The list never grows past 1000.
  w.model.constraints.resize(1000);
  EXPECT_FALSE(BlockmodelAddConstraint(true));
  EXPECT_EQ(ui.warnings.back(), "No more than 1000 constraints.");
}

}  // namespace
}  // namespace omrex::test

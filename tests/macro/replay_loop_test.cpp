// The replay loop: files, control keywords, repetitions and the ending of a run.
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <regex>

#include "model/core/clock.h"
#include "model/session/shell.h"
#include "macro/macro_run.h"
#include "macro/macro_support.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/text/textfile.h"
#include "support/alloc_limit.h"

namespace omrex::test {
namespace {

class ReplayLoopTest : public MacroTest {
 protected:
  void TearDown() override {
    Shell() = ShellInterface();
    ClearMacroExitRequest();
    MacroTest::TearDown();
  }
  // Replays the text as a log file (exact replay, offsets of a fresh session).
  bool Play(const std::string& text) {
    WriteTemp("run.mcr", text);
    return PlayMacroFile(TempPath("run.mcr"), false);
  }
  std::vector<std::string> Log() const { return FileLines("log1.log"); }
};

TEST_F(ReplayLoopTest, EmptyFileRunsNothingAfterTheFourReportLines) {
  EXPECT_TRUE(Play(""));
  const std::vector<std::string> expected = {"", std::string(78, '='), "Running Macro file ",
                                             std::string(78, '=')};
  EXPECT_EQ(Report().Lines(), expected);
  EXPECT_EQ(Report().caption, "Running Macro file ");
  EXPECT_TRUE(ui.warnings.empty());
}

TEST_F(ReplayLoopTest, MissingFileFailsWithItsOwnWarningOnly) {
  EXPECT_FALSE(PlayMacroFile(TempPath("none.mcr"), false));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Cannot open macro file!"});
}

TEST_F(ReplayLoopTest, AMacroThatWritesOverItselfRunsToItsEnd) {
  // The first command replaces the macro file by a report or a network; the rest of the
  // run reads the macro as it was when the run began.
  const std::string self = TempPath("self.mcr");
  std::string comments;
  for (int i = 1; i <= 300; ++i) comments += "% comment line " + std::to_string(i) + "\n";
  for (const std::string& first :
       {"SAVEREPORT \"" + self + "\"", "N 1 RDN \"" + TempPath("acyclic.net") + "\" (6)\nN 1 WN \"" +
                                           self + "\" 0 (6)"}) {
    ResetGlobals();
    WriteTemp("self.mcr", first + "\n" + comments + "C 1 IDPART (4)\n");
    EXPECT_TRUE(PlayMacroFile(self, false)) << first;
    ASSERT_NE(PartitionList, nullptr) << first;
    EXPECT_EQ(PartitionList->dimen, 4);
    EXPECT_EQ(ReadFile(self).find("% comment line"), std::string::npos) << first;
  }
  EXPECT_TRUE(ui.warnings.empty());
}

TEST_F(ReplayLoopTest, LongLinesEndTheRunWithAMessage) {
  // A message echoes the start of a long line and "…".
  const std::string tail(1 << 20, 'x');
  EXPECT_FALSE(RunMacroCommand("C 1 NOSUCH" + tail, NewestObjectOffsets()));
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Unknown command: C 1 NOSUCH" +
                                                  tail.substr(0, 290) + "\xE2\x80\xA6"});
  // A line too large for memory (allocations above 1.5 MB refused here) fails the run
  // with a warning, from a file or as one command, and the program goes on.
  const std::string huge = "N 1 " + std::string(4 << 20, 'x');
  WriteTemp("huge.mcr", "C 1 IDPART (4)\n" + huge + "\nC 1 IDPART (5)\n");
  ui.warnings.clear();
  {
    test::AllocationLimit limit(3 << 19);
    EXPECT_FALSE(RunMacroCommand(huge, NewestObjectOffsets()));
    EXPECT_FALSE(PlayMacroFile(TempPath("huge.mcr"), false));
  }
  EXPECT_EQ(ui.warnings, (std::vector<std::string>{"Not enough memory.",
                                                   "Abnormal termination of running macro file!",
                                                   "Not enough memory.",
                                                   "Cannot open macro file!"}));
  // A file that fits: the long line fails as an unknown command, the lines before it stay.
  EXPECT_FALSE(PlayMacroFile(TempPath("huge.mcr"), false));
  EXPECT_EQ(ListLength(PartitionList), 1);
}

TEST_F(ReplayLoopTest, FailingLineEndsTheRunAndKeepsEarlierObjects) {
  EXPECT_FALSE(Play("C 1 IDPART (4)\nC 1 NOSUCH 3\nC 1 IDPART (5)\n"));
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Unknown command: C 1 NOSUCH 3"});
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Abnormal termination of running macro file!"});
  ASSERT_NE(PartitionList, nullptr);
  EXPECT_EQ(PartitionList->dimen, 4);
  EXPECT_EQ(PartitionList->nasl, nullptr);
}

TEST_F(ReplayLoopTest, LetterCaseDecidesWhatRuns) {
  // Command letters and header keywords are compared exactly, control keywords in any case.
  EXPECT_TRUE(Play("c 1 IDPART (4)\nnetbegin 5\ndrawwindow off\nC 1 idpart (4)\n") == false);
  EXPECT_TRUE(DrawWindowOff == false);  // cleared after the run
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Unknown command: C 1 idpart (4)"});
  EXPECT_EQ(PartitionList, nullptr);
  EXPECT_EQ(Log(), std::vector<std::string>{"drawwindow off"});
}

TEST_F(ReplayLoopTest, DrawWindowHoldsDuringTheRun) {
  bool during = false;
  Shell().setGivenZ = [&](bool) { during = DrawWindowOff; };
  EXPECT_TRUE(Play("DRAWWINDOW OFF\nGIVENZ ON\n"));
  EXPECT_TRUE(during);
  EXPECT_FALSE(DrawWindowOff);
}

TEST_F(ReplayLoopTest, ObjectsRepeatsTheNextCommandWithRisingArguments) {
  EXPECT_TRUE(Play("OBJECTS1 3\nC 1 CONSTANTC 4 (5)\nC 1 IDPART (2)\n"));
  std::vector<int32_t> values, dims;
  for (const clu1* c = PartitionList; c; c = c->nasl) {
    values.push_back(c->p[1]);
    dims.push_back(c->dimen);
  }
  EXPECT_EQ(values, (std::vector<int32_t>{4, 5, 6, 1}));
  EXPECT_EQ(dims, (std::vector<int32_t>{5, 5, 5, 2}));
}

// A repeated line keeps its whole tail however long it is, so that every repetition runs
// with what was logged.
TEST_F(ReplayLoopTest, ObjectsKeepsTheWholeTailOfALongLine) {
  std::string tail = " 7";
  while (tail.size() < 400) tail += " 0";
  tail += " 5";
  EXPECT_TRUE(Play("C 1 IDPART (5)\nOBJECTS1 2\nC 1 PUT 1" + tail + "\n"));
  const std::vector<std::string> log = Log();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], "C 1 PUT 1" + tail);
  EXPECT_EQ(log.back(), "C 1 PUT 2" + tail);
  EXPECT_EQ(PartitionList->p[2], 7);
}

// A full disk: the log cannot keep the repeated lines, so the repetition ends at the first
// line it could not record and says so, and the run ends, rather than repeat the line
// unrecorded as often as it was asked.
TEST_F(ReplayLoopTest, ARepetitionEndsWhenTheSessionLogCannotBeWritten) {
  // A device node of the test's own, with the numbers of the full device.
  const std::string full = TempPath("full");
  if (::mknod(full.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) != 0)
    GTEST_SKIP() << "no device node can be made here";
  SessionLogFileName = full;
  EXPECT_FALSE(Play("OBJECTS1 1000\nC 1 CONSTANTC 4 (5)\nC 1 IDPART (2)\n"));
  EXPECT_EQ(ListLength(PartitionList), 1);
  EXPECT_EQ(ui.warnings,
            (std::vector<std::string>{
                NotWrittenWarning(full, ENOSPC) +
                    "\nThe session log stops before the line:\n% Constant Partition",
                "Repetition stopped after 1 of 1000 repetitions: it is not possible to write to "
                "file " + full,
                "Abnormal termination of running macro file!"}));
  const std::vector<std::string>& report = Report().Lines();
  EXPECT_NE(std::find(report.begin(), report.end(), " Stopped after 1 of 1000 repetitions."),
            report.end());
}

// A log that cannot take a line (EIO at its kth write, for each line a clean run logs) stops
// before it: it holds the log of the clean run up to that line and no line after it, so
// that it replays without an error and logs again what it holds. The warning names the line
// the log stops before; the run goes on to its end and counts the log as a file not
// written, by which a batch run ends with exit code 1.
TEST_F(ReplayLoopTest, ASessionLogThatCannotTakeALineStopsBeforeIt) {
  const std::string macro = "N 1 RDN \"" + TempPath("acyclic.net") + "\" (6)\nN 1 WN \"" +
                            TempPath("o.net") + "\" 0 (6)\nC 1 COMP 1 [2] [1] (6)\nC 1 WC \"" +
                            TempPath("o.clu") + "\" (6)\nC 1 IDPART (6)\n";
  StartLog("run.log");
  ASSERT_TRUE(Play(macro));
  const std::vector<std::string> clean = FileLines("run.log"), body = LogBody("run.log");
  const size_t header = clean.size() - body.size();
  ASSERT_GE(body.size(), 5u);
  for (size_t k = 1; k <= body.size(); ++k) {
    SCOPED_TRACE("EIO at write " + std::to_string(k) + " of the log");
    ResetGlobals();
    ui.Clear();
    StartLog("run.log");
    const int64_t notWritten = FilesNotWritten();
    SimulateInPlaceAppendFault(static_cast<int>(k), WriteFault::Io);
    EXPECT_TRUE(Play(macro));
    SimulateInPlaceAppendFault(0, WriteFault::Io);
    EXPECT_EQ(FilesNotWritten(), notWritten + 1);
    EXPECT_EQ(ui.warnings, std::vector<std::string>{NotWrittenWarning(TempPath("run.log"), EIO) +
                                                    "\nThe session log stops before the line:\n" +
                                                    body[k - 1]});
    const auto upTo = [](const std::vector<std::string>& lines, size_t n) {
      return std::vector<std::string>(lines.begin(), lines.begin() + static_cast<ptrdiff_t>(n));
    };
    EXPECT_EQ(FileLines("run.log"), upTo(clean, header + k - 1));

    ResetGlobals();
    ui.Clear();
    StartLog("replayed.log");
    EXPECT_TRUE(PlayMacroFile(TempPath("run.log"), false));
    EXPECT_EQ(ui.warnings, std::vector<std::string>{});
    // The command lines again (a comment at the end of the log, a report's title, has no
    // command after it to write it again).
    const auto commands = [](std::vector<std::string> lines) {
      std::erase_if(lines, [](const std::string& l) { return l.starts_with("%"); });
      return lines;
    };
    EXPECT_EQ(commands(LogBody("replayed.log")), commands(upTo(body, k - 1)));
  }
}

// A repetition of very many lines is a long run: it reports how far it is and, once it has
// run a minute with more than that left, asks whether to go on. No ends the repetition with
// the lines it has run, and the run goes on with the next line.
TEST_F(ReplayLoopTest, AVeryLongRepetitionReportsAndStopsWhenAsked) {
  UseSteppingClocks(std::chrono::seconds(5));  // every reading of the clock 5 s later
  const bool played = Play("OBJECTS1 2147483647\nC 1 CONSTANTC 4 (5)\nC 1 IDPART (2)\n");
  UseSteppingClocks(std::chrono::nanoseconds(0));
  EXPECT_TRUE(played);
  ASSERT_EQ(ui.questions.size(), 1u);
  std::smatch m;
  const std::string question = ui.questions[0];
  ASSERT_TRUE(std::regex_match(
      question, m,
      std::regex(R"((\d+) of 2147483647 repetitions done, about \d+:\d\d:\d\d left\. Still want to continue\?)")))
      << question;
  const int done = std::stoi(m[1]);
  EXPECT_GT(done, 0);
  EXPECT_EQ(ListLength(PartitionList), done + 1);
  const std::vector<std::string>& report = Report().Lines();
  EXPECT_NE(std::find(report.begin(), report.end(),
                      " Stopped after " + std::to_string(done) + " of 2147483647 repetitions."),
            report.end());
  const std::regex progress(R"( \d+ of 2147483647 repetitions done, about \d+:\d\d:\d\d left\.)");
  EXPECT_TRUE(std::any_of(report.begin(), report.end(),
                          [&](const std::string& l) { return std::regex_match(l, progress); }))
      << ::testing::PrintToString(report);
}

// The numbers of the header lines and the repetition counts are read as every number of a
// line is, with their sign: one that is no 32-bit integer of at least 1 (object numbers and
// their counters start at 1, a count counts runs) is refused with "Error in line: " and the
// line, and the run ends there, before a later line could act on an object the header did
// not name. A number that reads runs, and a count of 1 repeats nothing.
TEST_F(ReplayLoopTest, HeaderAndRepetitionNumbersAreReadStrictly) {
  const char* const keywords[] = {"NETBEGIN", "CLUBEGIN", "PERBEGIN", "CLSBEGIN", "HIEBEGIN",
                                  "VECBEGIN", "NETPARAM", "CLUPARAM", "PERPARAM", "CLSPARAM",
                                  "HIEPARAM", "VECPARAM", "OBJECTS1", "OBJECTS2", "OBJECTS3",
                                  "OBJECTS4"};
  const char* const refused[] = {"nan", "inf",  "-inf", "1e400", "2147483648", "-1", "0",
                                 "1.5", "x",    "",     "+",     "1-2",        "-2147483649"};
  for (const char* keyword : keywords) {
    for (const char* value : refused) {
      const std::string line = std::string(keyword) + " " + value;
      SCOPED_TRACE(line);
      ResetGlobals();
      ui.Clear();
      EXPECT_FALSE(Play(line + "\nC 1 IDPART (3)\n"));
      EXPECT_EQ(ui.warnings, (std::vector<std::string>{
                                 "Error in line: " + line,
                                 "Abnormal termination of running macro file!"}));
      EXPECT_EQ(PartitionList, nullptr);
    }
    for (const char* value : {"1", "2", "+2", "  3  "}) {
      const std::string line = std::string(keyword) + " " + value;
      SCOPED_TRACE(line);
      ResetGlobals();
      ui.Clear();
      EXPECT_TRUE(Play(line + "\nC 1 IDPART (3)\n"));
      EXPECT_TRUE(ui.warnings.empty()) << ::testing::PrintToString(ui.warnings);
      EXPECT_GE(ListLength(PartitionList), 1);
    }
  }
  // A header reads its token 2 (the largest number too), a count the whole rest of its line.
  ResetGlobals();
  EXPECT_TRUE(Play("NETBEGIN 2147483647 x\nVECPARAM 2147483647\nC 1 IDPART (3)\n"));
  EXPECT_EQ(ListLength(PartitionList), 1);
  ui.Clear();
  EXPECT_FALSE(Play("OBJECTS3 2 x\nC 1 IDPART (3)\n"));
  EXPECT_EQ(ui.warnings.front(), "Error in line: OBJECTS3 2 x");
  // A count of 1 runs the next line once; a count as the last line ends the run normally.
  ResetGlobals();
  EXPECT_TRUE(Play("OBJECTS2 1\nC 1 CONSTANTC 4 (5)\n"));
  EXPECT_EQ(ListLength(PartitionList), 1);
  EXPECT_TRUE(Play("C 1 IDPART (3)\nOBJECTS2 2\n"));
}

// After a refused header line no later line runs: "CLUBEGIN nan" once let a rename name
// another partition than the recorded one, and the run ended as if all was well.
TEST_F(ReplayLoopTest, ARefusedHeaderLineActsOnNoObject) {
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(Play("C 1 IDPART (3)\n"));
  const std::string before = StateText();
  EXPECT_FALSE(Play("CLUBEGIN nan\nC 2 CLUNAME renamed\n"));
  EXPECT_EQ(StateText(), before);
}

// A repetition reads its counted value as the line's own reader does: a value that its
// command refuses is refused again in every repetition, never replaced by a number; a
// minus sign is kept, of the counted value as of the recorded number and the values before
// it; the "-" of an interval still counts its first end up. A recorded number that names
// nothing ends the run at the first repetition.
TEST_F(ReplayLoopTest, ARepetitionKeepsSignsAndNeverMendsARefusedValue) {
  const struct {
    const char* counts;
    const char* line;
    std::vector<std::string> logged;  // the repetitions as they ran
    int refusals;                     // "Error in line: " warnings
  } cases[] = {
      {"OBJECTS1 2", "C 1 CONSTANTC 2.5 (5)", {}, 2},
      {"OBJECTS1 2", "C 1 CONSTANTC nan (5)", {}, 2},
      {"OBJECTS1 3", "C 1 CONSTANTC 2147483646 (5)",
       {"C 2 CONSTANTC 2147483646 (5)", "C 3 CONSTANTC 2147483647 (5)"}, 1},
      {"OBJECTS1 2", "C 1 CONSTANTC -1 (5)", {"C 2 CONSTANTC -1 (5)", "C 3 CONSTANTC 0 (5)"}, 0},
      {"OBJECTS1 2", "E 1 ADDE [nan,6] (6)", {}, 2},
      {"OBJECTS2 3", "C 1 BIN 1 [1-3] (5)",
       {"C 2 BIN 1 [1-3] (5)", "C 3 BIN 1 2-3] (5)", "C 4 BIN 1 3-3] (5)"}, 0},
      {"OBJECTS1 2", "C 1 BIN -1 [1] (5)", {}, 0},
      {"OBJECTS2 2", "N 1 TRANSPOSE -1 (6)", {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.counts) + " / " + c.line);
    ResetGlobals();
    ui.Clear();
    ReadInputs("acyclic.net");
    StartLog("log1.log");
    Play(std::string("C 1 IDPART (5)\n") + c.counts + "\n" + c.line + "\n");
    std::vector<std::string> logged = LogBody("log1.log");
    std::erase_if(logged, [](const std::string& l) { return l.starts_with("%"); });
    logged.erase(logged.begin());  // IDPART
    EXPECT_EQ(logged, c.logged);
    EXPECT_EQ(std::count_if(ui.warnings.begin(), ui.warnings.end(),
                            [](const std::string& w) { return w.starts_with("Error in line: "); }),
              c.refusals)
        << ::testing::PrintToString(ui.warnings);
  }
}

TEST_F(ReplayLoopTest, OneCommandModeRunsOneLineWithoutReportLines) {
  EXPECT_TRUE(RunMacroCommand("C 1 IDPART (3)", {}));
  EXPECT_EQ(ListLength(PartitionList), 1);
  EXPECT_TRUE(RunMacroCommand("OBJECTS1 5", {}));
  EXPECT_TRUE(RunMacroCommand("C 1 IDPART (3)", {}));
  EXPECT_EQ(ListLength(PartitionList), 2);
  for (const std::string& line : Report().Lines()) EXPECT_NE(line, "Running Macro file ");
  EXPECT_FALSE(RunMacroCommand("C 1 BOGUS", {}));
}

TEST_F(ReplayLoopTest, WaitAsksWhetherToGoOn) {
  ui.Answer("yes");
  ui.Answer("no");
  EXPECT_FALSE(Play("WAIT\nC 1 IDPART (3)\nWAIT\nC 1 IDPART (3)\n"));
  EXPECT_EQ(ListLength(PartitionList), 1);
  EXPECT_EQ(ui.questions.size(), 2u);
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Abnormal termination of running macro file!"});
  EXPECT_EQ(Log().front(), "WAIT");
}

TEST_F(ReplayLoopTest, ReportKeywordsEmptySaveAndWriteMessages) {
  const std::string quoted = TempPath("a.rep"), plain = TempPath("b.rep");
  EXPECT_TRUE(Play("Msg first &#269;\nEMPTYREPORT\nMsg second &#38; last\nSAVEREPORT \"" + quoted +
                   "\"\nSAVEREPORT " + plain + "\n"));
  EXPECT_EQ(Report().Lines(), std::vector<std::string>{"second & last"});
  EXPECT_EQ(ReadFile(quoted), ReadFile(plain));
  EXPECT_NE(ReadFile(quoted).find("second & last"), std::string::npos);
  const std::vector<std::string> log = Log();
  EXPECT_EQ(log, (std::vector<std::string>{"EMPTYREPORT", "SAVEREPORT \"" + quoted + "\"",
                                           "SAVEREPORT \"" + plain + "\""}));
}

TEST_F(ReplayLoopTest, ExitLogsAndStopsTheRun) {
  int exits = 0;
  Shell().exitProgram = [&] { ++exits; };
  EXPECT_TRUE(Play("C 1 IDPART (3)\nexit\nC 1 IDPART (3)\n"));
  EXPECT_EQ(exits, 1);
  EXPECT_TRUE(MacroExitRequested());
  EXPECT_EQ(ListLength(PartitionList), 1);
  EXPECT_EQ(Log().back(), "exit");
}

TEST_F(ReplayLoopTest, SettingsAndOutsideKeywordsGoThroughTheShell) {
  std::vector<std::string> calls;
  Shell().loadSettingsFile = [&](const std::string& f) { calls.push_back("load " + f); return true; };
  Shell().saveSettingsFile = [&](const std::string& f) { calls.push_back("save " + f); return true; };
  Shell().openInSpreadsheet = [&](const std::string& f) { calls.push_back("excel " + f); return true; };
  Shell().storeReportedScalars = [&] { calls.push_back("scalars"); };
  Shell().reportMemoryStatus = [&] { calls.push_back("memory"); };
  EXPECT_TRUE(Play("LOADINI \"my.ini\"\nSAVEINI out.ini\nEXCEL \"/bin/evil\" \"t.txt\"\nScalars\n"
                   "MEMORYSTATUS\n"));
  EXPECT_EQ(calls, (std::vector<std::string>{"load my.ini", "save out.ini", "excel t.txt", "scalars",
                                             "memory"}));
  // The loop logs the settings lines as read; the other three log through their workers.
  EXPECT_EQ(Log(), (std::vector<std::string>{"LOADINI \"my.ini\"", "SAVEINI out.ini"}));
}

TEST_F(ReplayLoopTest, FailingSettingsFileEndsTheRun) {
  Shell().loadSettingsFile = [](const std::string&) { return false; };
  EXPECT_FALSE(Play("LOADINI \"x.ini\"\nC 1 IDPART (3)\n"));
  EXPECT_EQ(PartitionList, nullptr);
}

TEST_F(ReplayLoopTest, RunsDoNotNest) {
  Shell().loadSettingsFile = [&](const std::string&) {
    return RunMacroCommand("C 1 IDPART (3)", {});
  };
  EXPECT_FALSE(Play("LOADINI \"x.ini\"\n"));
  EXPECT_EQ(PartitionList, nullptr);
}

}  // namespace
}  // namespace omrex::test

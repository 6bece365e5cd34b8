/*
 * Runs the last command of the session log again, over successive networks or on a fixed one, and
 * checks the vectors collected from the constants it reports. Most tests follow one path: read
 * three networks, run weak components on the first so that the log ends with a COMP line, queue
 * the answers, then repeat, store or edit that command. The expected component counts come from a
 * separate union-find, so an error in the program's own algorithm cannot confirm itself. The log,
 * the remembered commands, the shell and the options are global, and their state carries over from
 * step to step within a test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "model/session/shell.h"
#include "model/core/objects.h"
#include "model/session/options.h"
#include "model/core/object_lists.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/session/report.h"
#include "model/session/sessionlog.h"
#include "shell_fixture.h"
#include "support/reads_turned_down.h"
#include "model/session/command_memory.h"
#include "ui/macro_wiring.h"
#include "ui/main_menus.h"
#include "ui/menu_table.h"
#include "ui/open_files.h"
#include "ui/options_window_handlers.h"
#include "ui/repeat_command.h"

namespace omrex::test {
namespace {

using Edges = std::vector<std::pair<int, int>>;

// Weak components counted by union-find, apart from the program's traversal.
int CountWeakComponents(int n, const Edges& edges) {
  // One extra entry, because vertices are numbered from 1.
  std::vector<int> parent(static_cast<size_t>(n) + 1);
  std::iota(parent.begin(), parent.end(), 0);
  // Follows parents up to the root and points the vertices it passes at their grandparents, which
  // shortens later searches.
  auto find = [&](int x) {
    while (parent[x] != x) x = parent[x] = parent[parent[x]];
    return x;
  };
  // Starts with each vertex on its own and loses one for each arc that joins two different trees.
  // The first network has 6 vertices and 3 joining arcs, which gives 3; the other two give 1 and
  // 5.
  int count = n;
  for (auto [a, b] : edges) {
    const int ra = find(a), rb = find(b);
    if (ra != rb) {
      parent[ra] = rb;
      --count;
    }
  }
  return count;
}

struct TestNet {
  int n;
  Edges arcs;
};

// Three networks of different component structure, on arcs so weak and strong differ.
const std::vector<TestNet> kNets = {
    {6, {{1, 2}, {3, 4}, {4, 5}}},
    {5, {{1, 2}, {2, 3}, {3, 4}, {4, 5}}},
    {7, {{2, 1}, {6, 7}}},
};

// Needs a log file with its header before a command runs, since repeating takes the command from
// that file. The remembered commands and the shell's handlers are reset after each test because
// they outlive the fixture.
class RepeatCommandTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    InstallMacroWiring();
    ASSERT_TRUE(WriteLogHeader(SessionLogFileName));
  }
  void TearDown() override {
    LastCommands() = LastCommandsModel{};
    Shell() = ShellInterface{};
    ShellTest::TearDown();
  }

  // Reads the three networks and makes network 1 current.
  void ReadNets() {
    for (size_t k = 0; k < kNets.size(); ++k) {
      std::string text = "*Vertices " + std::to_string(kNets[k].n) + "\n*Arcs\n";
      for (auto [a, b] : kNets[k].arcs) text += std::to_string(a) + " " + std::to_string(b) + "\n";
      // A failed assertion leaves only this helper, not the test that called it.
      ASSERT_TRUE(OpenFileByExtension(WriteTemp("net" + std::to_string(k + 1) + ".net", text)));
    }
    // Set explicitly, so the command that follows starts from the head of the list whichever
    // network reading left current.
    CurrentNetwork = NetworkList;
  }

  // Weak components of network 1 through the menu: the log's last command is a COMP line.
  void WeakComponentsOfFirst() {
    ui.Answer("1");
    ASSERT_TRUE(RunMenuItem("Weak1"));
  }

  static std::string LastLogLine(const std::string& text) {
    std::string t = text;
    while (!t.empty() && t.back() == '\n') t.pop_back();
    // If there is no line break, rfind gives npos, and adding 1 wraps to 0, so a single line is
    // returned whole.
    return t.substr(t.rfind('\n') + 1);
  }
};

TEST_F(RepeatCommandTest, RepeatedComponentsGiveOneVectorPerConstantWithAComponentPerNetwork) {
  ReadNets();
  WeakComponentsOfFirst();
  const int partitionsBefore = ListLength(PartitionList);
  // Two repetitions on top of the run already made: networks 2 and 3 are added to network 1. This
  // gives two new partitions and vectors of dimension 3.
  ui.Answer("2");   // repetitions
  ui.Answer("no");  // intermediate reports stay quiet
  ASSERT_TRUE(OptionsButtonClick("Button4"));
  EXPECT_TRUE(ui.warnings.empty());
  EXPECT_EQ(ListLength(PartitionList), partitionsBefore + 2);
  // The tag is back at 0 once the repetition is over, while the count of 2 stays remembered.
  EXPECT_EQ(Report().repeatTag, 0);
  EXPECT_EQ(CommandMemory().Tag("RepeatLastCommandComplete1"), 2);

  // Three vectors in table order; the first holds the components per network.
  ASSERT_EQ(ListLength(VectorList), 3);
  const char* names[] = {"Number of components", "Size of the largest component (absolute)",
                         "Size of the largest component (proportion)"};
  int k = 0;
  for (kazvec v = VectorList; v; v = v->nasl, ++k) {
    EXPECT_EQ(v->dimen, 3);
    // The size in the label is the number of runs, not a number of vertices.
    EXPECT_EQ(v->vsebina, std::to_string(v->oznaka_tabele) + ". " + names[k] + " (3)");
  }
  // Component i + 1 of the vector belongs to network i + 1, and the first one comes from the run
  // before the repetitions.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(VectorList->p[static_cast<size_t>(i) + 1],
              CountWeakComponents(kNets[static_cast<size_t>(i)].n, kNets[static_cast<size_t>(i)].arcs))
        << "network " << i + 1;
  EXPECT_EQ(VectorList->nasl->p[1], 3);  // largest component of network 1: {3,4,5}
}

TEST_F(RepeatCommandTest, RunPastTheLastNetworkStopsAndRemembersTheCompletedCount) {
  ReadNets();
  WeakComponentsOfFirst();
  // Asks for four repetitions, but only networks 2 and 3 are left after the first, so the third
  // finds no network. The result is still true, because completed runs are kept.
  ui.Answer("4");
  ui.Answer("no");
  EXPECT_TRUE(RepeatLastCommand(RepeatMode::Repeat));
  ASSERT_FALSE(ui.warnings.empty());
  EXPECT_EQ(ui.warnings.back(), "Command executed only 2 times!");
  EXPECT_EQ(CommandMemory().Tag("RepeatLastCommandComplete1"), 2);
  ASSERT_NE(VectorList, nullptr);
  EXPECT_EQ(VectorList->dimen, 3);  // column 0 and the two completed runs
}

TEST_F(RepeatCommandTest, FixedFirstNetworkRepeatsOnTheSameNetwork) {
  ReadNets();
  WeakComponentsOfFirst();
  Options().CheckListBox1[0] = true;  // " Fix (First) Network"
  // Three repetitions and the first run give four components, each equal to the 3 of network 1.
  ui.Answer("3");
  ui.Answer("no");
  EXPECT_TRUE(RepeatLastCommand(RepeatMode::Repeat));
  ASSERT_EQ(VectorList->dimen, 4);
  const double first = CountWeakComponents(kNets[0].n, kNets[0].arcs);
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(VectorList->p[static_cast<size_t>(i)], first);
}

TEST_F(RepeatCommandTest, CountZeroOrCancelRunsNothingAndKeepsTheRememberedCount) {
  ReadNets();
  WeakComponentsOfFirst();
  // The 5 is a marker that no run here would leave, so any change to the remembered count shows.
  CommandMemory().SetTag("RepeatLastCommandComplete1", 5);
  const int partitions = ListLength(PartitionList);
  for (const char* answer : {"0", "-3", "<cancel>"}) {
    ui.Answer(answer);
    EXPECT_FALSE(RepeatLastCommand(RepeatMode::Repeat)) << answer;
    EXPECT_EQ(ListLength(PartitionList), partitions) << answer;
    EXPECT_EQ(VectorList, nullptr) << answer;
    EXPECT_EQ(CommandMemory().Tag("RepeatLastCommandComplete1"), 5) << answer;
  }
  EXPECT_TRUE(ui.warnings.empty());
}

TEST_F(RepeatCommandTest, LogProblemsAreShownAndNothingRuns) {
  // Only the header: no command to repeat, and no constants to store.
  EXPECT_FALSE(RepeatLastCommand(RepeatMode::Repeat));
  ASSERT_EQ(ui.warnings.size(), 1u);
  EXPECT_EQ(ui.warnings[0], "There is no command to repeat.");
  // The log is examined before the number of repetitions is asked for, so the user is not
  // questioned in vain.
  EXPECT_TRUE(ui.questions.empty());

  SessionLogFileName = TempPath("missing.log");
  // Both modes read the same log and must give exactly one warning each, hence the clearing at the
  // start of each pass.
  for (RepeatMode mode : {RepeatMode::Repeat, RepeatMode::StoreScalars}) {
    ui.warnings.clear();
    EXPECT_FALSE(RepeatLastCommand(mode));
    ASSERT_EQ(ui.warnings.size(), 1u);
    EXPECT_EQ(ui.warnings[0], "Cannot open file " + TempPath("missing.log"));
  }
  EXPECT_FALSE(ShowRunCommandPanel());
  EXPECT_TRUE(LastCommands().items.empty());
}

// A session log whose read fails midway is not taken in part, from the Options window's
// buttons (outside any command) as from the menu: the warning names the log and the
// reason, nothing is asked or run, and Run Command lists nothing. Unhindered, every
// command of the log is listed.
TEST_F(RepeatCommandTest, ALogWhoseReadFailsMidwayIsNotTakenInPart) {
  {
    // Appends, so the header stays in front. The inner block closes the stream, which puts the
    // lines on disk before anything reads them.
    std::ofstream log(SessionLogFileName, std::ios::app);
    // A line with a five-digit number takes 27 bytes, so the log grows to about 1.6 MB, too long
    // for one ordinary buffered read.
    for (int k = 1; k <= 60000; ++k) log << "C " << k << " COMP 1 [2] [1] (6)\n";
  }
  const struct {
    const char* what;
    std::function<bool()> run;
  } ways[] = {
      {"Repeat", [] { return OptionsButtonClick("Button4"); }},
      {"Run Command", [] { return OptionsButtonClick("Button11"); }},
      {"the menu's Run Command", [] { return RunMenuItem("EditRepeatLastCommand1"); }},
      {"Store Scalars", [] { return RunMenuItem("SaveScalarsobtainedbylastcommand1"); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.what);
    ui.warnings.clear();
    {
      // Lives only in this block, so the log can be read normally again when the checks below and
      // the next pass run.
      const ReadsTurnedDownAfter monitor(SessionLogFileName, 1);
      // Skips the whole test where the failure cannot be produced, since the expectations would
      // then mean nothing.
      if (!monitor.Watching()) GTEST_SKIP() << "no monitor of file access can be set up here";
      EXPECT_FALSE(way.run());
    }
    EXPECT_EQ(ui.warnings, std::vector<std::string>{TurnedDownWarning(SessionLogFileName)});
    EXPECT_TRUE(ui.questions.empty());
    EXPECT_TRUE(LastCommands().items.empty());
    EXPECT_EQ(VectorList, nullptr);
  }
  // The same log without the monitor gives exactly the 60000 commands, so the header is not listed
  // and the empty lists above were due to the failed read.
  ASSERT_TRUE(OptionsButtonClick("Button11"));
  EXPECT_EQ(LastCommands().items.size(), 60000u);
}

TEST_F(RepeatCommandTest, StoreScalarsMakesLabelledScalarsAndLogsTheKeyword) {
  ReadNets();
  WeakComponentsOfFirst();
  ASSERT_TRUE(RunMenuItem("SaveScalarsobtainedbylastcommand1"));
  ASSERT_EQ(ListLength(VectorList), 3);
  EXPECT_EQ(VectorList->dimen, 1);
  EXPECT_EQ(VectorList->vsebina, "1. Number of components [C1] (Scalar, 3)");
  // The largest component of network 1 has 3 of its 6 vertices, hence 0.500000.
  EXPECT_EQ(VectorList->nasl->nasl->vsebina,
            "3. Size of the largest component (proportion) [C1] (Scalar, 0.500000)");
  // Storing adds its own line to the log, and so the COMP line is no longer the last one.
  EXPECT_EQ(LastLogLine(ReadFile(SessionLogFileName)), "SCALARS");

  // The log now ends with a line that is no command: nothing more is stored.
  ui.warnings.clear();
  EXPECT_FALSE(RepeatLastCommand(RepeatMode::StoreScalars));
  ASSERT_EQ(ui.warnings.size(), 1u);
  EXPECT_EQ(ui.warnings[0], "No constants reported in the last executed command.\n\nSCALARS");
  EXPECT_EQ(ListLength(VectorList), 3);
}

TEST_F(RepeatCommandTest, RunCommandRunsTheEditedLineOnTheObjectsItNames) {
  ReadNets();
  WeakComponentsOfFirst();
  ASSERT_TRUE(RunMenuItem("EditRepeatLastCommand1"));
  ASSERT_EQ(LastCommands().items.size(), 4u);  // three reads and the components
  // The text to edit starts as the newest command, here the COMP line.
  EXPECT_EQ(LastCommands().text, LastCommands().items.back());
  std::string edited = LastCommands().text;
  const size_t at = edited.find(" COMP 1 ");
  ASSERT_NE(at, std::string::npos);
  // The 8 characters of " COMP 1 " include both blanks, so only the network number changes, from 1
  // to 3.
  edited.replace(at, 8, " COMP 3 ");
  LastCommands().text = edited;
  // Kept for comparison: running an edited line must leave the user's choice of fixed objects as
  // it was.
  const auto fixedBefore = Options().CheckListBox1;
  ASSERT_TRUE(OptionsButtonClick("Button10"));
  EXPECT_EQ(Options().CheckListBox1, fixedBefore);
  EXPECT_EQ(CommandMemory().Tag("RepeatLastCommandComplete1"), 1);
  EXPECT_EQ(LastCommands().items.back(), edited);
  // Network 3 has 5 weak components and network 1 has 3, so the value shows which network the
  // command ran on.
  EXPECT_EQ(ReportedConstants[1], CountWeakComponents(kNets[2].n, kNets[2].arcs));
}

TEST(ReportedConstantNamesTest, KeywordsExactAndByPrefix) {
  struct Case {
    const char* line;
    size_t count;
    const char* first;
  };
  // Some rows differ only in the end of the keyword: INFO2CLU1 names five constants, while
  // INFO2CLU2 and plain INFO2CLU name one. Lines with an unlisted keyword or none at all give an
  // empty list.
  const Case cases[] = {
      {"C 2 COMP 1 [2] [1] (6)", 3, "Number of components"},
      {"C 2 COMPX 1", 0, ""},  // COMP counts only whole
      {"C 2 COMPPER 1", 1, "Number of Periodic Components"},
      {"N 3 DIAMETER 3 (6)", 1, "Diameter"},
      {"C 4 INFO2CLU1 1 2", 5, "Cramer's V Coefficient"},
      {"C 4 INFO2CLU2 1 2", 1, "Spearman Rank Correlation Coefficient"},
      {"C 4 INFO2CLU 1 2", 1, "Spearman Rank Correlation Coefficient"},
      {"V 1 INFOVECX 1", 9, "Minimum"},
      {"V 1 INFOVOSQUALITY 1", 1, "VOS Quality"},
      {"N 1 INFONET", 6, "Number of Vertices"},
      {"N 1 TRIADS", 16, "Triad 1 - 003"},
      {"N 1 FRAG12 2", 1, "Number of Fragments"},
      {"N 1 RDN \"x.net\"", 0, ""},
      {"N 1", 0, ""},
  };
  for (const Case& c : cases) {
    const auto names = ReportedConstantNames(c.line);
    ASSERT_EQ(names.size(), c.count) << c.line;
    // The first name is looked at only when there is one, since indexing an empty list is
    // undefined.
    if (c.count) {
      EXPECT_EQ(names[0], c.first) << c.line;
    }
  }
  // A command line starts with one of these seven letters followed by a blank. A lone "N", a tab
  // instead of the blank, or a longer word such as "NETBEGIN" does not count.
  for (const char* line : {"N 1 X", "C 2 Y", "V 3", "E 1 Z", "S 1", "H 1", "P 1"})
    EXPECT_TRUE(IsCommandLine(line)) << line;
  for (const char* line : {"% comment", "Msg hello", "NETBEGIN 1", "X 1", "N", "", "N\t1"})
    EXPECT_FALSE(IsCommandLine(line)) << line;
}

TEST(RepetitionOffsetsTest, FixedRolesKeepTheirNumbersByName) {
  // This test has no fixture to restore the options, so it clears the fixed marks itself before
  // and after.
  Options().CheckListBox1 = {};
  Options().CheckListBox1[2] = true;  // first vector
  Options().CheckListBox1[6] = true;  // second network
  // In the seventh repetition an object that is not fixed moves on by 7, while the two marked
  // roles get offset 0 and keep their numbers.
  const MacroSlotOffsets o = RepetitionOffsets(7);
  EXPECT_EQ(o.firstNetwork, 7);
  EXPECT_EQ(o.firstVector, 0);
  EXPECT_EQ(o.secondNetwork, 0);
  EXPECT_EQ(o.cluster, 7);
  EXPECT_EQ(o.thirdPartition, 7);
  Options().CheckListBox1 = {};
}

}  // namespace
}  // namespace omrex::test

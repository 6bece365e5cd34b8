/*
 * Runs the macro and session-log menu items the way a user would, with prompt answers queued
 * through `ui.Answer` before the item that asks for them. Most checks use the weak-component
 * command: it is recorded or written to a log by hand, replayed, and the resulting partition shows
 * which network the replay worked on. The tests read and change program-wide state such as the
 * current network, the object lists, the log file name and the recording flag, so the fixture sets
 * up the two networks and the log again for each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model/session/shell.h"
#include "model/core/object_lists.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/session/selectors.h"
#include "model/session/sessionlog.h"
#include "shell_fixture.h"
#include "model/session/command_memory.h"
#include "ui/macro_wiring.h"
#include "ui/main_menus.h"
#include "ui/menu_table.h"
#include "ui/open_files.h"
#include "ui/options_window_handlers.h"

namespace omrex::test {
namespace {

class MacroMenuTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    InstallMacroWiring();
    ASSERT_TRUE(WriteLogHeader(SessionLogFileName));
    // Network 1: two weak components; network 2: four.
    ASSERT_TRUE(OpenFileByExtension(WriteTemp("a.net", "*Vertices 4\n*Arcs\n1 2\n3 4\n")));
    ASSERT_TRUE(OpenFileByExtension(WriteTemp("b.net", "*Vertices 5\n*Arcs\n2 3\n")));
    // Opening a file makes its network the current one, so this goes back to network 1, on which
    // the tests record.
    CurrentNetwork = NetworkList;
  }
  void TearDown() override {
    // Drops the handlers a test has installed: one of them holds a reference to a local variable
    // of its test, which is gone by now.
    Shell() = ShellInterface{};
    ShellTest::TearDown();
  }

  // Records weak components of the current network into macro file m.mcr.
  std::string RecordComponents() {
    ui.Answer(TempPath("m"));  // typed without extension
    EXPECT_TRUE(RunMenuItem("Record1"));
    EXPECT_TRUE(MacroRecording);
    // The caption keeps the name as typed, while the file on disk gets the extension .mcr.
    EXPECT_EQ(CommandMemory().Caption("Record1"), "Recording to file: " + TempPath("m"));
    ui.Answer("1");
    EXPECT_TRUE(RunMenuItem("Weak1"));
    return TempPath("m.mcr");
  }

  // Takes the highest class number as the count, which holds only while classes are numbered 1, 2,
  // ... without gaps: classes 1 1 2 2 give 2. Values start at index 1, and a partition of no
  // vertices gives 0.
  static int32_t ComponentCount(const clu1* c) {
    int32_t highest = 0;
    for (int32_t v = 1; v <= c->dimen; ++v) highest = std::max(highest, c->p[static_cast<size_t>(v)]);
    return highest;
  }
};

TEST_F(MacroMenuTest, FragmentItemShowsTheFragmentGroupWhoseFindSearches) {
  std::vector<std::string> shown;
  Shell().showOptionsPanel = [&](const std::string& panel, const std::string& caption) {
    shown.push_back(panel + "|" + caption);
  };
  const int32_t partitions = ListLength(PartitionList);
  ASSERT_TRUE(RunMenuItem("Labeledfragment1"));
  EXPECT_EQ(shown, (std::vector<std::string>{"GroupBox2|Searching for Fragments"}));
  EXPECT_EQ(ListLength(PartitionList), partitions);  // the item searches nothing
  EXPECT_EQ(ReadFile(SessionLogFileName).find(" FRAG"), std::string::npos);
  // An arc searched in the network of two arcs, named by the second selector.
  kaz searched = CurrentNetwork;
  ASSERT_TRUE(OpenFileByExtension(WriteTemp("arc.net", "*Vertices 2\n*Arcs\n1 2\n")));
  ASSERT_EQ(CurrentNetwork->dimen, 2);
  MainSelectors().Druginet.text = searched->vsebina;
  ASSERT_TRUE(OptionsButtonClick("Button7")) << testing::PrintToString(ui.warnings);
  EXPECT_EQ(ListLength(PartitionList), partitions + 1);
  EXPECT_NE(ReadFile(SessionLogFileName).find(" FRAG"), std::string::npos);
}

TEST_F(MacroMenuTest, PlayEndsTheRecordingAndReplaysItOnTheCurrentNetwork) {
  const std::string macro = RecordComponents();
  ASSERT_TRUE(std::filesystem::exists(macro));
  EXPECT_NE(ReadFile(macro).find(" COMP 1 "), std::string::npos);
  ASSERT_EQ(ComponentCount(CurrentPartition), 2);

  // The second network has 5 vertices and the single arc 2-3, so its weak components are {1},
  // {2,3}, {4} and {5}: a count of 4 proves the replay did not reuse network 1, which has 2.
  CurrentNetwork = NetworkList->nasl;
  ui.Answer(macro);
  ASSERT_TRUE(RunMenuItem("Run1"));
  // Play stopped the recording without asking.
  EXPECT_TRUE(ui.questions.empty() ||
              ui.questions.back().find("stop recording") == std::string::npos);
  EXPECT_FALSE(MacroRecording);
  EXPECT_FALSE(CommandMemory().Checked("Record1"));
  EXPECT_EQ(CommandMemory().Caption("Record1"), "Record");
  EXPECT_NE(SessionLogFileName, macro);
  EXPECT_FALSE(PlayingMacro);
  // One partition comes from the recording itself and one from the replay.
  EXPECT_EQ(ListLength(PartitionList), 2);
  EXPECT_EQ(ComponentCount(CurrentPartition), 4);
  EXPECT_EQ(CurrentPartition->dimen, 5);
  EXPECT_EQ(MacroDir, std::filesystem::path(macro).parent_path().string());
  EXPECT_TRUE(ui.warnings.empty());
}

TEST_F(MacroMenuTest, StoppingTheRecordingAsksAndNoKeepsRecording) {
  RecordComponents();
  ui.Answer("no");
  // A declined question makes the item return false and leaves the recording running, so the same
  // item can ask again.
  EXPECT_FALSE(RunMenuItem("Record1"));
  EXPECT_TRUE(MacroRecording);
  ui.Answer("yes");
  EXPECT_TRUE(RunMenuItem("Record1"));
  EXPECT_FALSE(MacroRecording);
  EXPECT_EQ(CommandMemory().Caption("Record1"), "Record");
}

TEST_F(MacroMenuTest, OpeningAMacroByExtensionReplaysIt) {
  const std::string macro = RecordComponents();
  ui.Answer("yes");
  ASSERT_TRUE(RunMenuItem("Record1"));

  CurrentNetwork = NetworkList->nasl;
  ASSERT_TRUE(OpenFileByExtension(macro));
  EXPECT_EQ(ListLength(PartitionList), 2);
  EXPECT_EQ(ComponentCount(CurrentPartition), 4);
  EXPECT_FALSE(PlayingMacro);
  EXPECT_EQ(MainSelectors().Clustering.text, CurrentPartition->vsebina);
}

TEST_F(MacroMenuTest, RepeatSessionReplaysALogAndCancelDoesNothing) {
  // The line reads network 1 and writes a partition of 4 vertices, the size in parentheses.
  const std::string log = WriteTemp("sub.log", "C 1 COMP 1 [2] [1] (4)\n");
  ui.Answer("");  // Cancel
  EXPECT_FALSE(RunMenuItem("Repeat1"));
  EXPECT_EQ(PartitionList, nullptr);

  // Without a header every recorded number is new: network 1 becomes the first network
  // after those that exist, and there is none, so the replay fails.
  ui.Answer(log);
  EXPECT_FALSE(RunMenuItem("Repeat1"));
  ASSERT_FALSE(ui.warnings.empty());
  EXPECT_EQ(ui.warnings.back(), "Abnormal termination of running macro file!");
  EXPECT_EQ(PartitionList, nullptr);
  // A header naming network 1 a parameter takes the current network for it.
  CurrentNetwork = NetworkList;
  const std::string withHeader = WriteTemp(
      "sub2.log", "NETBEGIN 2\nNETPARAM 1\n\nC 1 COMP 1 [2] [1] (4)\n");
  ui.Answer(withHeader);
  ASSERT_TRUE(RunMenuItem("Repeat1"));
  ASSERT_NE(CurrentPartition, nullptr);
  EXPECT_EQ(ComponentCount(CurrentPartition), 2);
  EXPECT_EQ(MacroDir, dir_.string());
}

TEST_F(MacroMenuTest, SettingsKeywordsGoThroughTheShellWithoutTheirOwnLogLines) {
  const std::string ini = TempPath("x.ini");
  const std::string macro = WriteTemp("s.mcr", "SAVEINI \"" + ini + "\"\nLOADINI \"" + ini + "\"\n");
  ASSERT_TRUE(OpenFileByExtension(macro));
  EXPECT_TRUE(std::filesystem::exists(ini));
  const std::string logText = ReadFile(SessionLogFileName);
  // One line each, written by the replay.
  EXPECT_EQ(logText.find("SAVEINI"), logText.rfind("SAVEINI"));
  EXPECT_EQ(logText.find("LOADINI"), logText.rfind("LOADINI"));
  // `find` and `rfind` also agree when a word is absent, both giving `npos`, so the presence of
  // LOADINI needs its own check.
  EXPECT_NE(logText.find("LOADINI"), std::string::npos);
  EXPECT_TRUE(ui.warnings.empty());
}

}  // namespace
}  // namespace omrex::test

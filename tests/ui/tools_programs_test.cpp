// Tools: locating outside programs, and the user programs: adding, starting (from their
// items and Ctrl+F1..F9), listing, editing, removing, and keeping them in the settings file.
#include <string>
#include <vector>

#include "model/session/command_memory.h"
#include "model/text/text_routines.h"
#include "shell_fixture.h"
#include "ui/main_menus.h"
#include "ui/menu_table.h"
#include "ui/settings.h"
#include "ui/shell_reset.h"
#include "ui/shell_state.h"
#include "ui/tools_programs.h"
#include "ui/tools_runner.h"

namespace omrex::test {
namespace {

class ToolsProgramsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    InstallProgramRunner(&programs);
    HideProgramList();
  }
  void TearDown() override {
    InstallProgramRunner(nullptr);
    HideProgramList();
    ShellTest::TearDown();
  }

  // Add Program with the dialog's answers: the program, its parameters and its name.
  bool Add(const std::string& path, const std::string& parameters, const std::string& name) {
    ui.Answer(path);
    ui.Answer(parameters);
    ui.Answer(name);
    return RunMenuItem("AddPro1");
  }
  static std::string Caption(const std::string& item) {
    return MainMenu().ShownCaption(*MainMenu().Find(item));
  }
  static bool Shown(const std::string& item) { return MainMenu().Visible(*MainMenu().Find(item)); }

  RecordingProgramRunner programs;
};

// A program added without parameters shows its slot "1. Notepad" and starts with no
// argument in NetDir; parameters holding blanks and quotes reach the program as one
// argument, unchanged, whatever the blanks and apostrophes of its path. A path with a
// double quote, which no file name may hold, is refused by the dialog.
TEST_F(ToolsProgramsTest, AddAndStartPrograms) {
  ui.Answer("/opt/my \"tools\"/run it");
  EXPECT_FALSE(RunMenuItem("AddPro1"));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"/opt/my \"tools\"/run it not accepted.\n"
                                                  "A file name may not hold a double quote."});
  ui.warnings.clear();
  ui.questions.clear();
  ASSERT_TRUE(Add("/usr/bin/editor", "", "Notepad"));
  EXPECT_TRUE(Shown("EP11"));
  EXPECT_EQ(Caption("EP11"), "1. Notepad");
  EXPECT_FALSE(Shown("EP21"));
  ASSERT_TRUE(Add("/opt/my 'tools'/run it", "\"a b.net\" -x 'y'", "Run"));
  EXPECT_EQ(ui.questions[1], "/usr/bin/editor | Type input parameters for the program");
  EXPECT_EQ(ui.questions[2], "/usr/bin/editor | Name of the option");

  EXPECT_TRUE(RunMenuItem("EP11"));
  EXPECT_TRUE(RunMenuItem("EP21"));
  EXPECT_FALSE(RunMenuItem("EP31"));  // unused: hidden and nothing happens
  ASSERT_EQ(programs.started.size(), 2u);
  EXPECT_EQ(programs.started[0], (ProgramStart{"/usr/bin/editor", {}, NetDir, {}}));
  EXPECT_EQ(programs.started[1],
            (ProgramStart{"/opt/my 'tools'/run it", {"\"a b.net\" -x 'y'"}, NetDir, {}}));

  UserPrograms()[0].parameters = " ";
  EXPECT_TRUE(RunMenuItem("EP11"));
  EXPECT_TRUE(programs.started.back().arguments.empty());
  programs.startResult = false;
  EXPECT_FALSE(RunMenuItem("EP11"));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Cannot run the program."});
}

// Slots 1 to 9 answer Ctrl+F1 .. Ctrl+F9; the others have no key.
TEST_F(ToolsProgramsTest, SlotShortcuts) {
  for (int s = 1; s <= UserProgramSlotCount; ++s) {
    const MenuItem* item = MainMenu().Find("EP" + IntStr(s) + "1");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->shortcut, s <= 9 ? "Ctrl+F" + IntStr(s) : std::string());
    EXPECT_TRUE(item->Enabled());
  }
  for (int s = 1; s <= 3; ++s) ASSERT_TRUE(Add("/bin/p" + IntStr(s), "", "P" + IntStr(s)));
  EXPECT_TRUE(RunMenuItem("EP31"));
  EXPECT_EQ(programs.started.back().program, "/bin/p3");
}

// Cancel after the program was chosen leaves the slot hidden and offers it again; with all
// 25 slots used Add Program refuses.
TEST_F(ToolsProgramsTest, CancelAndFullSlots) {
  ui.Answer("/bin/first");
  ui.Answer("<cancel>");
  EXPECT_FALSE(RunMenuItem("AddPro1"));
  ui.Answer("/bin/first");
  ui.Answer("");
  ui.Answer("<cancel>");
  EXPECT_FALSE(RunMenuItem("AddPro1"));
  EXPECT_FALSE(Shown("EP11"));
  ASSERT_TRUE(Add("/bin/second", "", "Second"));
  EXPECT_EQ(Caption("EP11"), "1. Second");
  for (int s = 2; s <= UserProgramSlotCount; ++s) ASSERT_TRUE(Add("/bin/x", "", "X"));
  EXPECT_FALSE(RunMenuItem("AddPro1"));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Maximum 25 programs can be added"});
}

// The list of Edit Parameters and Remove Program: one line per used slot; a double click
// renames and sets the parameters, or removes after Yes; the list is hidden afterwards.
// Removing slot 2 of three leaves slot 3 listed and kept, and the next Add fills slot 2.
TEST_F(ToolsProgramsTest, EditAndRemoveThroughTheList) {
  ASSERT_TRUE(Add("/bin/one", "a", "One"));
  ASSERT_TRUE(Add("/bin/two", "", "Two"));
  ASSERT_TRUE(Add("/bin/three", "x y", "Three"));
  EXPECT_TRUE(RunMenuItem("EditProgram1"));
  const ProgramListModel& list = ProgramList();
  EXPECT_TRUE(list.visible);
  EXPECT_EQ(list.hint, "Double click to edit.\nClick + Escape to return to Main Omrex window.");
  ASSERT_EQ(list.lines.size(), 3u);
  EXPECT_EQ(list.lines[0], PadRight("1. One", 30) + PadRight("/bin/one", 60) + "a");
  ui.Answer("Uno");
  ui.Answer("b c");
  ProgramListDoubleClick(0);
  EXPECT_FALSE(list.visible);
  EXPECT_EQ(Caption("EP11"), "1. Uno");
  EXPECT_EQ(UserPrograms()[0].parameters, "b c");
  EXPECT_EQ(ui.questions.back(), "Type parameters for | Uno");

  EXPECT_TRUE(RunMenuItem("RemoveProgram1"));
  EXPECT_EQ(list.hint, "Double click to remove\nClick + Escape to return to Main Omrex window");
  ui.Answer("no");
  ProgramListDoubleClick(1);
  EXPECT_TRUE(Shown("EP21"));
  EXPECT_TRUE(RunMenuItem("RemoveProgram1"));
  ui.Answer("yes");
  ProgramListDoubleClick(1);
  EXPECT_EQ(ui.questions.back(), "Do you want to remove program Two?");
  EXPECT_FALSE(Shown("EP21"));
  EXPECT_TRUE(ShowProgramList());
  ASSERT_EQ(list.lines.size(), 2u);
  EXPECT_EQ(list.lines[1].substr(0, 8), "3. Three");
  ASSERT_TRUE(Add("/bin/four", "", "Four"));
  EXPECT_EQ(Caption("EP21"), "2. Four");
  HideProgramList();
  EXPECT_TRUE(list.lines.empty());
}

// Used slots and located programs persist in the settings file and come back at the next
// start, in their order.
TEST_F(ToolsProgramsTest, SlotsPersistInTheSettingsFile) {
  ASSERT_TRUE(Add("/opt/a b/prog", "\"x y\"", "First one"));
  ASSERT_TRUE(Add("/bin/second", "", "Second"));
  CommandMemory().SetHint("LocateRGui1", "/usr/lib/R/bin/R");
  const std::string file = TempPath("omrex.ini");
  ASSERT_TRUE(WriteSettingsFile(file, false));
  ResetShellState();
  EXPECT_FALSE(Shown("EP11"));
  ASSERT_TRUE(ReadMainSettings(file));
  EXPECT_EQ(Caption("EP11"), "1. First one");
  EXPECT_EQ(Caption("EP21"), "2. Second");
  EXPECT_EQ(UserPrograms()[0].path, "/opt/a b/prog");
  EXPECT_EQ(UserPrograms()[0].parameters, "\"x y\"");
  EXPECT_EQ(CommandMemory().Hint("LocateRGui1"), "/usr/lib/R/bin/R");
  EXPECT_TRUE(RunMenuItem("EP11"));
  EXPECT_EQ(programs.started.back().arguments, std::vector<std::string>{"\"x y\""});
}

// The Locate items keep the chosen file's full name; Cancel keeps the old one.
TEST_F(ToolsProgramsTest, LocatePrograms) {
  for (const char* item : {"LocateRGui1", "LocateSPSS1", "LocateExcel1", "WebBrowser1"}) {
    SCOPED_TRACE(item);
    ui.Answer(std::string("/opt/") + item);
    EXPECT_TRUE(RunMenuItem(item));
    EXPECT_EQ(CommandMemory().Hint(item), std::string("/opt/") + item);
    ui.Answer("");
    EXPECT_FALSE(RunMenuItem(item));
    EXPECT_EQ(CommandMemory().Hint(item), std::string("/opt/") + item);
  }
}

// The four Locate items offer one and the same filter, all files: a Linux program has no
// extension by which a filter could pick it.
TEST_F(ToolsProgramsTest, LocateItemsOfferAllFiles) {
  struct FilterRecorder : HeadlessFrontend {
    std::string ShowFileDialog(FileDialogRequest& request) override {
      asked.push_back(request.caption + " | " + request.filter);
      return HeadlessFrontend::ShowFileDialog(request);
    }
    std::vector<std::string> asked;
  } recorder;
  InstallFrontend(&recorder);
  for (const char* item : {"LocateRGui1", "LocateSPSS1", "LocateExcel1", "WebBrowser1"})
    RunMenuItem(item);
  InstallFrontend(&ui);
  EXPECT_EQ(recorder.asked,
            (std::vector<std::string>{"Locate R | All files (*)|*", "Locate SPSS | All files (*)|*",
                                      "Locate Excel | All files (*)|*",
                                      "Web Browser | All files (*)|*"}));
}

}  // namespace
}  // namespace omrex::test

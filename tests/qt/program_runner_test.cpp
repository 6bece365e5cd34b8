// The Tools on the desktop: real programs started through QProcess (a user-program slot by
// its shortcut, R with its arguments and profile), a program that cannot start, and the
// main window's list box of user programs.
#include <QElapsedTimer>
#include <QKeySequence>
#include <QListWidget>
#include <QTest>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "model/core/network.h"
#include "model/session/command_memory.h"
#include "program_fixture.h"
#include "qt/program_runner.h"
#include "ui/menu_table.h"
#include "ui/shell_state.h"
#include "ui/tools_common.h"
#include "ui/tools_statistics.h"

namespace omrex::test {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A program that writes its working folder, R_PROFILE and its arguments (one per line, in
// brackets) to out, all at once when it is done.
std::string WriteRecorder(const std::string& path, const std::string& out) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  {
    std::ofstream f(path);
    f << "#!/bin/sh\n{ pwd; printf '%s\\n' \"$R_PROFILE\"; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; "
         "done; } > '"
      << out << ".part' && mv '" << out << ".part' '" << out << "'\n";
  }
  ::chmod(path.c_str(), 0755);
  return path;
}

// The lines the recorder wrote, once it has (the program runs on its own).
std::vector<std::string> WaitForLines(const std::string& out) {
  QElapsedTimer timer;
  timer.start();
  while (!std::filesystem::exists(out) && timer.elapsed() < 30000) QTest::qWait(20);
  std::ifstream f(out);
  std::stringstream text;
  text << f.rdbuf();
  return Lines(text.str());
}

class ProgramRunnerTest : public ProgramTest {
 protected:
  void TearDown() override {
    ProgramTest::TearDown();
    InstallProgramRunner(nullptr);
  }
};

// A user program in slot 1, whose path holds blanks and quotes, started by Ctrl+F1 from the
// main window: it runs in NetDir and gets its parameter text as one argument, unchanged.
TEST_F(ProgramRunnerTest, UserProgramSlotStartsTheRealProgram) {
  const std::string out = TempPath("args.txt");
  const std::string path = WriteRecorder(TempPath("my \"prog\" dir/run it.sh"), out);
  UserPrograms()[0] = UserProgram{true, "Recorder", path, "\"a b.net\" -x 'y'"};
  NetDir = dir_.string();
  Main().Menus()->Refresh();
  QAction* slot = Action("EP11");
  ASSERT_NE(slot, nullptr);
  EXPECT_TRUE(slot->isVisible());
  EXPECT_EQ(slot->text(), "1. Recorder");
  EXPECT_EQ(slot->shortcut(), QKeySequence("Ctrl+F1"));
  Main().show();
  QApplication::setActiveWindow(&Main());
  QTest::keySequence(&Main(), QKeySequence("Ctrl+F1"));
  EXPECT_EQ(WaitForLines(out),
            (std::vector<std::string>{dir_.string(), "", "[\"a b.net\" -x 'y']"}));
}

// Send to R starts the located R with "-q --no-restore" and R_PROFILE naming OmrexSource.r,
// and logs WRITER.
TEST_F(ProgramRunnerTest, RStartsWithItsArgumentsAndProfile) {
  const std::string out = TempPath("r.txt");
  CommandMemory().SetHint("LocateRGui1", WriteRecorder(TempPath("bin/R"), out));
  CreateNetwork(2, 0);
  Action("CurrentNetwork1")->trigger();
  const std::vector<std::string> lines = WaitForLines(out);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], JoinPath(ToolsOutputDirectory(), "OmrexSource.r"));
  EXPECT_EQ(lines[2], "[-q]");
  EXPECT_EQ(lines[3], "[--no-restore]");
  EXPECT_NE(ReadFile(SessionLogFileName).find("N 1 WRITER " + TempPath("bin/R")), std::string::npos);
}

// Edit Parameters and Remove Program show the user programs in the main window's list box;
// Escape empties it, and a double click removes a program after Yes.
TEST_F(ProgramRunnerTest, ProgramListInTheMainWindow) {
  UserPrograms()[0] = UserProgram{true, "One", "/bin/one", ""};
  UserPrograms()[1] = UserProgram{true, "Two", "/bin/two", "x"};
  QListWidget* list = Main().ListBox();
  Action("EditProgram1")->trigger();
  ASSERT_EQ(list->count(), 2);
  EXPECT_TRUE(list->item(1)->text().startsWith("2. Two"));
  EXPECT_EQ(list->toolTip(), "Double click to edit.\nClick + Escape to return to Main Omrex window.");
  QTest::keyClick(list, Qt::Key_Escape);
  EXPECT_EQ(list->count(), 0);

  Action("RemoveProgram1")->trigger();
  ASSERT_EQ(list->count(), 2);
  DialogDriver driver;
  driver.Press(QMessageBox::Yes);
  emit list->itemDoubleClicked(list->item(1));
  EXPECT_TRUE(driver.Done());
  EXPECT_EQ(driver.questions, std::vector<std::string>{"Do you want to remove program Two?"});
  EXPECT_EQ(list->count(), 0);
  EXPECT_FALSE(Action("EP21")->isVisible());
  EXPECT_TRUE(Action("EP11")->isVisible());
}

class QtRunnerTest : public OmrexTest {
 protected:
  void SetUp() override {
    OmrexTest::SetUp();
    InstallProgramRunner(&runner);
  }
  void TearDown() override {
    InstallProgramRunner(nullptr);
    OmrexTest::TearDown();
  }
  QtProgramRunner runner;
};

// A program that does not exist cannot be started: Send to R shows its message (the script
// stays for R started by hand) and logs nothing; a user program gives its warning.
TEST_F(QtRunnerTest, MissingProgramsGiveTheirMessages) {
  CreateNetwork(2, 0);
  EXPECT_FALSE(SendToR(CurrentNetwork, nullptr, ToolsSelection::Given, TempPath("no such R")));
  EXPECT_EQ(ui.messages, std::vector<std::string>{
                             "Cannot run program Rgui/R. Locate the program first.\nOr, you can run " +
                             JoinPath(dir_.string(), "OmrexR.r") + " in R manually."});
  EXPECT_TRUE(std::filesystem::exists(TempPath("OmrexR.r")));
  EXPECT_FALSE(runner.Start({TempPath("missing"), {}, "", {}}));
}

}  // namespace
}  // namespace omrex::test

// The Tools on the desktop: real programs started through QProcess (a user-program slot by
// its shortcut, R with its arguments and profile), a program that cannot start, and the
// main window's list box of user programs.
#include <QApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QKeySequence>
#include <QListWidget>
#include <QTest>

#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "draw/draw_options.h"
#include "draw/vos_programs.h"
#include "model/core/network.h"
#include "model/session/report.h"
#include "model/session/command_memory.h"
#include "program_fixture.h"
#include "qt/program_runner.h"
#include "qt/qt_text.h"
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

// A terminal for the tests, set as $TERMINAL: it runs the command after its "-e" as it is,
// its input from the file input when one is given, with the argument extra appended (the
// answer a user would give at the end). The desktop's terminals take the same "-e".
std::string WriteTerminal(const std::string& path, const std::string& input = "",
                          const std::string& extra = "") {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  {
    std::ofstream f(path);
    f << "#!/bin/sh\n[ \"$1\" = -e ] || exit 3\nshift\n";
    if (input.empty())
      f << "exec \"$@\"\n";
    else
      f << "exec \"$@\" " << extra << " < '" << input << "'\n";
  }
  ::chmod(path.c_str(), 0755);
  return path;
}

// $TERMINAL for the time of one test.
class TerminalVariable {
 public:
  explicit TerminalVariable(const std::string& terminal)
      : old_(qgetenv("TERMINAL")), had_(qEnvironmentVariableIsSet("TERMINAL")) {
    qputenv("TERMINAL", QByteArray::fromStdString(terminal));
  }
  ~TerminalVariable() {
    if (had_)
      qputenv("TERMINAL", old_);
    else
      qunsetenv("TERMINAL");
  }

 private:
  QByteArray old_;
  bool had_;
};

class ProgramRunnerTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    terminal_ = std::make_unique<TerminalVariable>(WriteTerminal(TempPath("term/terminal")));
  }
  void TearDown() override {
    ProgramTest::TearDown();
    InstallProgramRunner(nullptr);
    terminal_.reset();
  }
  std::unique_ptr<TerminalVariable> terminal_;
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
  EXPECT_EQ(slot->text(), "&1. Recorder");  // the slot's ordinal is its accelerator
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
  CreateNetwork(CurrentNetwork, 2, 0);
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

// Edit Parameters fills the main window's client area with the list, the object panels out
// of the way, and the parameters (from column 91 on) in sight; Escape gives the window back
// as it was.
TEST_F(ProgramRunnerTest, ProgramListFillsTheMainWindow) {
  const std::string path = "/opt/stat/run";
  UserPrograms()[0] = UserProgram{true, "Statistics", path, "--data \"my net.net\""};
  Main().resize(420, 520);
  Main().show();
  QApplication::processEvents();
  const QSize size = Main().size();
  QListWidget* list = Main().ListBox();
  QWidget* client = Main().centralWidget();
  ASSERT_TRUE(Main().Panel("Panel6")->isVisible());
  const int before = list->height();

  Action("EditProgram1")->trigger();
  QApplication::processEvents();
  ASSERT_EQ(list->count(), 1);
  EXPECT_FALSE(Main().Panel("Panel6")->isVisible());
  EXPECT_FALSE(Main().Panel("Panel2")->isVisible());
  EXPECT_GT(list->height(), before);
  EXPECT_GE(list->height(), client->height() - 16);
  EXPECT_GE(list->width(), client->width() - 16);
  const QString line = list->item(0)->text();
  ASSERT_TRUE(line.endsWith("--data \"my net.net\""));
  EXPECT_LE(list->visualItemRect(list->item(0)).left() + list->fontMetrics().horizontalAdvance(line),
            list->viewport()->width());
  const QImage shot = Main().grab().toImage();
  if (const char* keep = std::getenv("OMREX_KEEP_SCREENSHOTS"))
    shot.save(QString(keep) + "/program_list.png");

  QTest::keyClick(list, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_TRUE(Main().Panel("Panel6")->isVisible());
  EXPECT_EQ(Main().size(), size);
  EXPECT_EQ(list->height(), before);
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
  CreateNetwork(CurrentNetwork, 2, 0);
  EXPECT_FALSE(SendToR(CurrentNetwork, nullptr, ToolsSelection::Given, TempPath("no such R")));
  EXPECT_EQ(ui.messages, std::vector<std::string>{
                             "Cannot run program Rgui/R. Locate the program first.\nOr, you can run " +
                             JoinPath(dir_.string(), "OmrexR.r") + " in R manually."});
  EXPECT_TRUE(std::filesystem::exists(TempPath("OmrexR.r")));
  EXPECT_FALSE(runner.Start({TempPath("missing"), {}, "", {}}));
}

// A program that starts but ends at once with an error has not started: R in no terminal
// ends so ("Fatal error: you must specify '--save', '--no-save' or '--vanilla'", exit 2).
// Send to R then shows the message and logs no WRITER line; a console program without a
// terminal cannot start at all; a program that ends at once without an error has started.
TEST_F(QtRunnerTest, EarlyFailuresAreNoStarts) {
  const auto script = [this](const std::string& name, const std::string& body) {
    const std::string path = TempPath(name);
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    ::chmod(path.c_str(), 0755);
    return path;
  };
  const std::string failing = script("rkward", "exit 2");
  EXPECT_FALSE(runner.Start({failing, {}, "", {}}));
  EXPECT_TRUE(runner.Start({script("done", "exit 0"), {}, "", {}}));

  CreateNetwork(CurrentNetwork, 2, 0);
  EXPECT_FALSE(SendToR(CurrentNetwork, nullptr, ToolsSelection::Given, failing));
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].rfind("Cannot run program Rgui/R. Locate the program first.", 0), 0u);
  EXPECT_EQ(ReadFile(SessionLogFileName).find("WRITER"), std::string::npos);

  TerminalVariable none(TempPath("no terminal here"));
  EXPECT_FALSE(runner.Start({script("R", "sleep 5"), {}, "", {}}));
}

// Send to R with the real R: R starts (in the terminal, which here reads the user's input
// from a file) with the profile that loads the script, and the session has the network as
// n1 and the vector as v1, with their values and titles.
TEST_F(ProgramRunnerTest, RealRSessionHasTheObjects) {
  const QString r = QStandardPaths::findExecutable("R");
  if (r.isEmpty()) GTEST_SKIP() << "R is not installed";
  const std::string out = TempPath("session.txt");
  const std::string input =
      WriteTemp("input.R",
                "cat(exists('n1'), exists('v1'), n1[1,2], n1[2,1], v1[2], comment(n1),\n"
                "    sep='\\n', file='" + out + ".part')\n"
                "file.rename('" + out + ".part', '" + out + "')\n");
  TerminalVariable terminal(WriteTerminal(TempPath("term/with input"), input, "--no-save"));
  const std::string net =
      WriteTemp("pair.net", "*Vertices 2\n1 \"a\"\n2 \"b\"\n*Arcs\n1 2 3\n");
  ASSERT_TRUE(Main().OpenFiles({net}));
  const std::string vector = WriteTemp("two.vec", "*Vertices 2\n0.5\n7\n");
  ASSERT_TRUE(Main().OpenFiles({vector}));
  CommandMemory().SetHint("LocateRGui1", Ss(r));
  Action("AllNetworksandVectors1")->trigger();
  const std::vector<std::string> lines = WaitForLines(out);
  ASSERT_EQ(lines.size(), 6u) << ReadFile(JoinPath(ToolsOutputDirectory(), "OmrexR.r"));
  EXPECT_EQ(lines[0], "TRUE");
  EXPECT_EQ(lines[1], "TRUE");
  EXPECT_EQ(lines[2], "3");
  EXPECT_EQ(lines[3], "0");
  EXPECT_EQ(lines[4], "7");
  EXPECT_EQ(lines[5], CurrentNetwork->vsebina.substr(CurrentNetwork->vsebina.find(' ') + 1));
  EXPECT_NE(ReadFile(SessionLogFileName).find("N 1 WRITER " + Ss(r)), std::string::npos);
}

}  // namespace
}  // namespace omrex::test

namespace omrex::test {
namespace {

// The VOS mapping program as a real process: a shell stand-in reads the size from the
// exchange file it is given and writes coordinates back into it, or writes nothing back.
TEST_F(QtRunnerTest, VosMappingRunsTheProgramAndReadsItsAnswer) {
  InstallQtOutsidePrograms();
  const std::string folder = TempPath("vos dir");
  std::filesystem::create_directories(folder);
  for (const char* lib : {"MtxVec.Lapack5d.dll", "libiomp5md.dll", "msvcr120.dll"})
    std::ofstream(folder + "/" + lib) << "";
  const auto program = [&](const std::string& body) {
    const std::string path = folder + "/vosmapexe.exe";
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    ::chmod(path.c_str(), 0755);
    DrawWindowOptions().LocateVOSMAPEXE1Hint = path;
    return path;
  };
  program(
      "read n dim rest < \"$1\"\n"
      "{ echo 1; i=1; while [ $i -le $n ]; do echo \"$i $((i * i % 5))\"; i=$((i + 1)); done;"
      " echo 'Stand-in done.'; } > \"$1.part\" && mv \"$1.part\" \"$1\"");
  CreateNetwork(CurrentNetwork, 4, 0);
  for (auto [a, b] : {std::pair{1, 2}, {2, 3}, {3, 4}})
    AddLine(CurrentNetwork, LineSpec{.from = a, .to = b, .value = 1.0, .edge = true});
  ASSERT_TRUE(RunVosMapping(2, 2, 50, true)) << testing::PrintToString(ui.warnings);
  // x from 1 to 4 fills the square
  EXPECT_NEAR(CurrentNetwork->vd[1]->x, 0.025, 1e-6);
  EXPECT_NEAR(CurrentNetwork->vd[4]->x, 0.975, 1e-6);
  EXPECT_NE(ReadFile(SessionLogFileName).find("E 1 VOS2D 2 50"), std::string::npos);
  const std::vector<std::string>& report = Report().Lines();
  EXPECT_NE(std::find(report.begin(), report.end(), "Stand-in done."), report.end());

  // A program that ends without an answer, one that fails, one that is not there.
  const double x = CurrentNetwork->vd[2]->x;
  for (const std::string& body : {std::string("exit 0"), std::string("exit 4")}) {
    program(body);
    ui.warnings.clear();
    EXPECT_FALSE(RunVosMapping(2, 1, 10, true));
    EXPECT_EQ(ui.warnings.size(), 1u);
    EXPECT_EQ(CurrentNetwork->vd[2]->x, x);
  }
  EXPECT_EQ(RunProgramAndWait(folder + "/missing", {}), -1);
  EXPECT_EQ(RunProgramAndWait(program("exit 7"), {}), 7);
}

}  // namespace
}  // namespace omrex::test

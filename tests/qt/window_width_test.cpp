// Windows whose width follows their contents lie whole on the screen, whatever they hold: the
// Run Command panel with a command read from a folder with a long path (its list shows each
// command's start, in the edit line and in the drop-down list, which is as wide as the screen
// allows, and the whole command is read by moving through the edit line), every panel of the
// Options window, and the line editor with rows longer than the screen is wide.
//
// WindowWidthTest runs on Qt's offscreen platform, on its own screen and on the screens of
// tests/qt/screens (OMREX_TEST_SCREEN names the one the run must see). The same on an X
// server, by the user's keys and clicks: RunCommandOnXTest in window_stacking_test.cpp.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "draw_test_support.h"
#include "long_commands.h"
#include "program_fixture.h"
#include "draw/line_editor.h"
#include "qt/line_editor_window.h"
#include "qt/options_window.h"
#include "qt/qt_text.h"
#include "ui/repeat_command.h"

namespace omrex::test {
namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------- offscreen

class WindowWidthTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (const char* want = std::getenv("OMREX_TEST_SCREEN")) {
      const QRect s = QGuiApplication::primaryScreen()->geometry();
      ASSERT_EQ(std::to_string(s.width()) + "x" + std::to_string(s.height()), want);
    }
    ASSERT_TRUE(program->Show({}, dir_.string()));
  }
  void TearDown() override {
    DialogDriver driver;
    driver.Press(QMessageBox::Ok);  // the exit question: networks exist
    Main().close();
    ProgramTest::TearDown();
  }
  OptionsWindow& Panel() { return *program->Options(); }

  void ExpectWhole(const QWidget& window, const std::string& step) {
    ASSERT_TRUE(window.isVisible()) << step;
    const QRect frame = window.frameGeometry();
    EXPECT_TRUE(AvailableAt(frame).contains(frame))
        << step << ": " << Ss(window.objectName()) << " " << Show(frame) << " on " << Show(AvailableAt(frame));
  }
};

// Networks read from folders with long paths, one of them longer than any screen is wide:
// Macro > Run Command (F12) opens whole on the screen at every opening, its commands shown
// from their start in the edit line, also when the user steps to another with the arrow
// keys; End shows the end of the command; the drop-down list is as wide as its longest
// command as far as the screen allows. The other panels of the Options window open whole
// as well.
TEST_F(WindowWidthTest, RunCommandLiesWholeWithLongCommands) {
  const std::string longer = KarateInLongFolder(dir_ / "a", 2);
  const std::string longest = KarateInLongFolder(dir_ / "b", 12);
  ASSERT_TRUE(Main().OpenFiles({longer}));
  ASSERT_TRUE(Main().OpenFiles({longest}));
  QComboBox& box = *Panel().LastCommandsBox();
  QLineEdit& line = *box.lineEdit();
  for (int opening = 1; opening <= 3; ++opening) {
    const std::string step = "opening " + std::to_string(opening);
    Action("EditRepeatLastCommand1")->trigger();
    QApplication::processEvents();
    ASSERT_EQ(Ss(Panel().windowTitle()), "Run Command");
    ExpectWhole(Panel(), step);
    ASSERT_GE(box.count(), 2);
    ASSERT_NE(box.currentText().indexOf(Qs(fs::path(longest).filename().string())), -1) << Ss(box.currentText());
    EXPECT_EQ(line.cursorPosition(), 0) << step << ": the edit line does not show the command's start";
    if (opening == 1) {
      EXPECT_FALSE(SaveShot(Panel(), ScreenshotPath(TempPath(""), "run_command_long.png")).isNull());
    }
    Panel().close();
  }
  Action("EditRepeatLastCommand1")->trigger();
  QApplication::processEvents();
  // Up to the command before, and down again to the last.
  box.setFocus();
  const QString last = box.currentText();
  for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down}) {
    const std::string step = key == Qt::Key_Up ? "Up" : "Down";
    QTest::keyClick(&box, key);
    EXPECT_EQ(box.currentText() == last, key == Qt::Key_Down) << step << ": " << Ss(box.currentText());
    EXPECT_EQ(line.cursorPosition(), 0) << step << ": the edit line does not show the command's start";
    EXPECT_EQ(LastCommands().text, Ss(box.currentText())) << step;
  }
  QTest::keyClick(&line, Qt::Key_End);
  EXPECT_EQ(line.cursorPosition(), line.text().size());
  EXPECT_TRUE(line.text().endsWith(")")) << Ss(line.text());
  box.showPopup();
  ExpectListWide(box, "the drop-down list");
  box.hidePopup();
  ExpectWhole(Panel(), "the drop-down list closed");
  Panel().close();

  // Every panel of the window, with those commands in its list.
  for (const char* panel : {"RadioGroup1", "GroupBox1", "GroupBox2", "GroupBox3", "Panel32a", "Panel40", "Panel41",
                            "relconst", "SignedOptions", "GroupBox4"}) {
    Panel().ShowPanel(panel, panel);
    QApplication::processEvents();
    ExpectWhole(Panel(), panel);
    Panel().close();
  }
}

// The line editor shows a vertex's lines, a row each, as wide as its longest row as far as
// the screen allows (a longer row scrolls): opened on a vertex whose rows are longer than any
// screen is wide, and opened on one of short rows and then shown one of long rows, which
// makes it grow while open, it lies whole on the screen, as wide as the screen's free area,
// at each of three openings.
TEST_F(WindowWidthTest, LineEditorLiesWholeWithRowsLongerThanTheScreen) {
  const std::string label(600, 'L');
  const std::string net = WriteTemp("long.net", "*Vertices 3\n1 \"a\"\n2 \"b\"\n3 \"" + label +
                                                    "\"\n*Arcs\n1 2 1\n3 2 1\n");
  ASSERT_TRUE(Main().OpenFiles({net}));
  LineEditorWindow& editor = *program->LineEditorView();
  struct Case {
    const char* what;
    int first;  // the vertex the editor opens on: 1 has a short row, 2 a long one too
  };
  const Case cases[] = {{"opened on long rows", 2}, {"grown while open", 1}};
  for (const Case& c : cases)
    for (int opening = 1; opening <= 3; ++opening) {
      const std::string step = std::string(c.what) + ", opening " + std::to_string(opening);
      ShowVertexLines(c.first, 0);
      QApplication::processEvents();
      ASSERT_TRUE(editor.isVisible()) << step;
      if (c.first != 2) {
        ExpectWhole(editor, step + ", short rows");
        ShowVertexLines(2, 0);
        QApplication::processEvents();
      }
      const QAbstractItemModel& rows = *editor.List()->model();
      bool longRow = false;
      for (int row = 0; row < rows.rowCount(); ++row)
        longRow = longRow || rows.index(row, 0).data().toString().contains(Qs(label));
      ASSERT_TRUE(longRow) << step << ": no row shows the long label";
      ExpectWhole(editor, step);
      const QRect frame = editor.frameGeometry();
      EXPECT_EQ(frame.width(), AvailableAt(frame).width()) << step << ": " << Show(frame);
      editor.close();
      QApplication::processEvents();
      ASSERT_FALSE(editor.isVisible()) << step;
    }
}

}  // namespace
}  // namespace omrex::test

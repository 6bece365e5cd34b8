// The Report window: its menu commands and log lines, the "#" key, edits of the text,
// dropped files, placement from the settings file.
#include "qt/report_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QUrl>

#include "model/session/options.h"
#include "model/core/program_state.h"
#include "model/session/report.h"
#include "qt/qt_text.h"
#include "qt_support.h"

namespace omrex::test {
namespace {

class ReportWindowTest : public QtFrontendTest {
 protected:
  // The base SetUp has to come first, because it creates qt. Naming the report file gives Save1 a
  // target in the temporary directory, so the tests can trigger it without answering a file
  // chooser.
  void SetUp() override {
    QtFrontendTest::SetUp();
    ReportFileName = TempPath("rep1.rep");
    window = qt->Report();
  }
  // The command runs inside trigger(), so one that opens a dialog needs its driver actions queued
  // before this call.
  void Trigger(const char* name) {
    QAction* a = window->findChild<QAction*>(name);
    ASSERT_NE(a, nullptr) << name;
    a->trigger();
  }
  // A name that matches no action also gives false, so an expected false proves something only if
  // the same name is seen visible elsewhere in the test.
  bool Visible(const char* name) {
    QAction* a = window->findChild<QAction*>(name);
    return a != nullptr && a->isVisible();
  }
  std::string Log() { return ReadFile(SessionLogFileName); }
  std::string MemoText() { return Ss(window->Memo()->toPlainText()); }
  // Types text at the end of the report text.
  void TypeAtEnd(const QString& text) {
    // Moving to the end also drops any selection, which the typed text would otherwise replace.
    window->Memo()->moveCursor(QTextCursor::End);
    QTest::keyClicks(window->Memo(), text);
  }

  ReportWindow* window = nullptr;
};

// The three bytes of the UTF-8 byte-order mark, expected at the start of a saved report when the
// test leaves WriteEncoding alone.
const std::string kBom = "\xEF\xBB\xBF";

TEST_F(ReportWindowTest, ShowsTheModelAndSavesItWithItsLogLine) {
  BeginInfoReport("Info");
  ReportLine("first");
  EndInfoReport();
  // The heading is an empty line, a rule of 78 signs, the title and the rule again. The memo has
  // no line break after its last line, unlike the saved file, where each line ends with one.
  EXPECT_EQ(MemoText(),
            "\n" + std::string(78, '=') + "\nInfo\n" + std::string(78, '=') + "\nfirst");
  EXPECT_TRUE(window->isVisible());

  Trigger("Save1");
  EXPECT_EQ(ReadFile(ReportFileName), kBom + Report().Text());
  EXPECT_NE(Log().find("SAVEREPORT \"" + ReportFileName + "\"\n"), std::string::npos) << Log();
}

// The window's text and the report model have to stay in step both ways: what was typed must reach
// the model before the next line is appended, or "three" would follow the unedited "two".
TEST_F(ReportWindowTest, EditedTextIsTheReport) {
  ReportLine("one");
  ReportLine("two");
  TypeAtEnd(" edited");
  ReportLine("three");  // appended after the edited text
  EXPECT_EQ(Report().Lines(), (std::vector<std::string>{"one", "two edited", "three"}));
  EXPECT_EQ(MemoText(), "one\ntwo edited\nthree");

  // No report line is added after this edit, so the save command itself has to fetch the text from
  // the memo.
  TypeAtEnd("!");
  Trigger("Save1");
  EXPECT_EQ(ReadFile(ReportFileName), kBom + "one\ntwo edited\nthree!\n");
}

TEST_F(ReportWindowTest, SaveAsWritesTheChosenFileAndCancelWritesNothing) {
  ReportLine("line");
  const std::string target = TempPath("saved");
  {
    // The block ends this driver before the next one is created, so that two timers do not compete
    // for one dialog.
    DialogDriver driver;
    driver.Then([&](QWidget* dialog) {
      auto* fd = qobject_cast<QFileDialog*>(dialog);
      ASSERT_NE(fd, nullptr);
      EXPECT_EQ(fd->defaultSuffix(), "rep");
      fd->selectFile(Qs(target));
      static_cast<QDialog*>(fd)->accept();
    });
    Trigger("SaveAs1");
    EXPECT_TRUE(driver.Done());
  }
  // The chosen name "saved" has no suffix, so the chooser's default turns it into "saved.rep", and
  // the log names the file with the suffix.
  EXPECT_EQ(ReadFile(target + ".rep"), kBom + "line\n");
  EXPECT_NE(Log().find("SAVEREPORT \"" + target + ".rep\"\n"), std::string::npos) << Log();

  Options().WriteEncoding = 1;  // UTF-8 without the byte-order mark
  const std::string before = Log();
  {
    DialogDriver driver;
    driver.Then([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    Trigger("SaveAs1");
    EXPECT_TRUE(driver.Done());
  }
  EXPECT_EQ(Log(), before);
}

// After clearing, the memo is empty, yet the next line "" has to count as a line: with "c" after
// it the text is "\nc", not "c".
TEST_F(ReportWindowTest, EmptyReportClearsAndLogs) {
  ReportLine("a");
  ReportLine("b");
  Trigger("ClearReport1");
  EXPECT_TRUE(Report().Lines().empty());
  EXPECT_EQ(MemoText(), "");
  EXPECT_NE(Log().find("EMPTYREPORT\n"), std::string::npos);
  ReportLine("");  // an empty first line is kept as a line
  ReportLine("c");
  EXPECT_EQ(MemoText(), "\nc");
}

TEST_F(ReportWindowTest, CommandRunningSwapsTheMenuAndHashKeyEnablesWindows) {
  QWidget other;
  // BeginReport disables registered windows, so this plain widget stands for the rest of the
  // program's windows.
  qt->RegisterWindow(&other);
  // Has to be on before the "#" is typed, as that key press is what saves the report here.
  Options().AutoReport = true;
  BeginReport("Long command");
  EXPECT_FALSE(other.isEnabled());
  EXPECT_FALSE(Visible("File1"));
  EXPECT_TRUE(Visible("StopandExitOmrex1"));

  // A command that never closes its block: "#" in the text is the way out.
  TypeAtEnd("#");
  EXPECT_TRUE(other.isEnabled());
  EXPECT_TRUE(Visible("File1"));
  EXPECT_FALSE(Visible("StopandExitOmrex1"));
  EXPECT_FALSE(Report().commandRunning);
  EXPECT_EQ(MemoText().back(), '#');  // the key is still typed
  // AutoReport saved the report as it was when the key was pressed.
  EXPECT_EQ(Report().Lines().back(), " Working...");
  EXPECT_EQ(ReadFile(ReportFileName), kBom + Report().Text());
}

TEST_F(ReportWindowTest, StopAndExitAsksFirst) {
  int stops = 0;
  // The hook only counts, so the test program keeps running when the answer is Yes.
  window->onStopAndExit = [&] { ++stops; };
  BeginReport("Long command");
  DialogDriver driver;
  driver.Press(QMessageBox::No);
  driver.Press(QMessageBox::Yes);
  Trigger("StopandExitOmrex1");
  // The first answer was No, so the hook must not have run; the second trigger asks again and
  // takes the queued Yes.
  EXPECT_EQ(stops, 0);
  Trigger("StopandExitOmrex1");
  EXPECT_EQ(stops, 1);
  EXPECT_EQ(driver.questions,
            std::vector<std::string>(2, "Stop execution and exit Omrex immediately?"));
  // Neither answer ended the command, so the block opened above is closed here.
  EndReport();
}

TEST_F(ReportWindowTest, DroppedFilesGoToTheHook) {
  std::vector<std::string> got;
  window->onFilesDropped = [&](const std::vector<std::string>& files) { got = files; };
  QMimeData data;
  // The middle URL is not a local file and must be left out, while the others keep their order.
  // The space in the last name checks that the hook gets plain paths and not URL text.
  data.setUrls({QUrl::fromLocalFile("/tmp/a.net"), QUrl("https://example.org/x.net"),
                QUrl::fromLocalFile("/tmp/b c.clu")});
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(window, &drop);
  EXPECT_EQ(got, (std::vector<std::string>{"/tmp/a.net", "/tmp/b c.clu"}));

  QMimeData text;
  text.setText("not a file");
  QDragEnterEvent enterText(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  // Cleared beforehand, so that an accepted event could only be the window's own doing.
  enterText.ignore();
  QApplication::sendEvent(window, &enterText);
  EXPECT_FALSE(enterText.isAccepted());
}

TEST_F(ReportWindowTest, PlacedFromTheSettingsFileWithSignedPositions) {
  const std::string ini = WriteTemp("omrex.ini",
                                    "Form1.Left 300\n"
                                    "Form4.Left -8\n"
                                    "Form4.Top 12\n"
                                    "Form4.ClientWidth 500\n");
  // Form1.Left belongs to another window and must not move this one. Left -8 is raised to 0, Top
  // 12 already lies on the screen, and ClientWidth is compared with width(), which leaves out the
  // frame.
  ReportWindow w;  // reads omrex.ini of WorkDir at creation
  // Its frame 8 pixels left of the only screen: moved onto it, the top kept.
  EXPECT_EQ(w.frameGeometry().topLeft(), QPoint(0, 12));
  EXPECT_EQ(w.width(), 500);

  // A window placed far off every screen comes back onto one.
  WriteTemp("far.ini", "Form4.Left 30000\nForm4.Top -30000\n");
  w.LoadIni(TempPath("far.ini"));
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  // Tests only the top left corner; the window may still reach past the other edges.
  EXPECT_TRUE(screen.contains(w.pos())) << w.pos().x() << "," << w.pos().y();
}

TEST_F(ReportWindowTest, TextFollowsTheOptionsFontWhenActivated) {
  Options().FontMonospacedName = "DejaVu Sans Mono";
  Options().FontSize = 17;
  // Setting the options does not itself notify the window; it takes up the font on activation.
  // Sending the event directly spares the test from needing a real change of the active window.
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(window, &activate);
  EXPECT_EQ(window->Memo()->font().pointSize(), 17);
  EXPECT_EQ(window->Memo()->font().family(), "DejaVu Sans Mono");
  EXPECT_TRUE(window->Memo()->font().bold());

  MainWindowLook look;
  look.selectorBackground = QColor(10, 20, 30);
  look.listBold = false;
  // Unlike the options, a new look has to reach the memo at once, so no activation event is sent
  // before the checks.
  qt->SetLook(look);
  EXPECT_FALSE(window->Memo()->font().bold());
  EXPECT_EQ(window->Memo()->palette().color(QPalette::Base), QColor(10, 20, 30));
}

}  // namespace
}  // namespace omrex::test

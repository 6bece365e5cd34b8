// The Qt boxes themselves: the multi-field input dialog's fields and layout, the
// candidate box, the list chooser and the file choosers.
#include <gtest/gtest.h>

#include <functional>

#include <QFileDialog>
#include <QMessageBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "model/session/dialogs.h"
#include "model/session/options.h"
#include "qt/input_query_dialog.h"
#include "qt/qt_text.h"
#include "qt_support.h"

namespace omrex::test {
namespace {

using QtDialogsTest = QtFrontendTest;

// The dialog is neither shown nor executed here, so every position checked below has to be settled
// by the time its constructor returns. Changing the layout to happen on show would break the
// geometry checks.
TEST_F(QtDialogsTest, InputDialogFieldsAndLayout) {
  const std::string longPrompt = "A prompt of\ntwo lines";
  MainWindowLook look;
  look.selectorBackground = QColor(200, 220, 240);
  // The escape \x01 ends at the P, which is no hex digit; a prompt starting with a letter from a
  // to f would be swallowed by it and needs a split literal. The third preset has 300 characters,
  // to be cut to 255 below.
  InputQueryDialog dlg("Caption", {"Name", "\x01Password", longPrompt, "Last"},
                       {"preset", "secret", std::string(300, 'x'), ""}, look);
  const auto& edits = dlg.Edits();
  ASSERT_EQ(edits.size(), 4u);
  EXPECT_EQ(dlg.windowTitle(), "Caption");

  EXPECT_EQ(edits[0]->text(), "preset");
  EXPECT_TRUE(edits[0]->hasSelectedText());
  EXPECT_EQ(edits[0]->selectedText(), "preset");
  EXPECT_EQ(edits[1]->echoMode(), QLineEdit::Password);
  EXPECT_EQ(edits[0]->echoMode(), QLineEdit::Normal);
  EXPECT_EQ(edits[2]->text().size(), 255);  // at most 255 characters
  EXPECT_EQ(dlg.palette().color(QPalette::Window), QColor(200, 220, 240));

  const QList<QLabel*> labels = dlg.findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 4);
  EXPECT_EQ(labels[1]->text(), "Password");  // the marker character is not shown
  EXPECT_EQ(labels[1]->buddy(), edits[1]);
  // The two-line prompt fits its column and the next field starts below it.
  EXPECT_TRUE(labels[2]->wordWrap());
  EXPECT_GT(labels[2]->height(), labels[0]->height());
  // bottom() is the last pixel row inside a rectangle, so + 5 asks for at least four free rows: a
  // label with bottom 69 leaves 70 to 73 free, and the field starts at 74 or lower.
  EXPECT_GE(edits[3]->y(), labels[2]->geometry().bottom() + 5);
  for (size_t k = 0; k + 1 < edits.size(); ++k) EXPECT_LT(edits[k]->y(), edits[k + 1]->y());
  // Fields end two average character widths from the right edge; the buttons lie below
  // the last field, OK left of Cancel, Cancel as far right as the fields.
  auto* ok = dlg.findChild<QPushButton*>("OKButton");
  auto* cancel = dlg.findChild<QPushButton*>("CancelButton");
  ASSERT_TRUE(ok && cancel);
  EXPECT_EQ(edits[0]->geometry().right(), edits[3]->geometry().right());
  EXPECT_EQ(cancel->geometry().right(), edits[0]->geometry().right());
  // Adding 1 to the right side turns the strict comparison into "not beyond": the buttons may
  // touch but not overlap.
  EXPECT_LT(ok->x() + ok->width(), cancel->x() + 1);
  // The + 1 steps from the last row of the field to the first row below it, and 15 free rows
  // follow. The dialog height further down is built the same way, with 13 free rows under the
  // buttons.
  EXPECT_EQ(ok->y(), edits[3]->geometry().bottom() + 1 + 15);
  EXPECT_TRUE(ok->isDefault());
  EXPECT_EQ(dlg.height(), ok->geometry().bottom() + 1 + 13);

  // The keys have to replace the preset "secret", not join it: two asterisks are expected, where
  // appending would show eight.
  QTest::keyClicks(edits[1], "pw");
  EXPECT_EQ(edits[1]->displayText(), "**");  // asterisks, not the style's bullets
  const std::vector<std::string> v = dlg.Values();
  EXPECT_EQ(v[1], "pw");
}

// AskCandidate does not return until its box is answered, so all four answers are queued before
// the first call and are used up in call order. The first is a custom action because label and
// position can be read only while the box exists.
TEST_F(QtDialogsTest, CandidateBoxAnswers) {
  DialogDriver driver;
  std::string allText;
  driver.Then([&](QWidget* dialog) {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    // A failed ASSERT leaves just this lambda. The box then stays open, and the driver rejects it
    // and counts it as unexpected.
    ASSERT_NE(box, nullptr);
    allText = Ss(box->button(QMessageBox::YesToAll)->text());
    EXPECT_EQ(box->pos(), QGuiApplication::primaryScreen()->availableGeometry().topLeft());
    box->button(QMessageBox::YesToAll)->click();
  });
  driver.Press(QMessageBox::Retry);
  driver.Press(QMessageBox::Ok);
  driver.Press(QMessageBox::Cancel);
  EXPECT_EQ(qt->AskCandidate("ANN\nAnna (1)"), CandidateAnswer::All);
  EXPECT_EQ(qt->AskCandidate("x"), CandidateAnswer::Retry);
  EXPECT_EQ(qt->AskCandidate("x"), CandidateAnswer::Ok);
  EXPECT_EQ(qt->AskCandidate("x"), CandidateAnswer::Cancel);
  EXPECT_EQ(allText, "All");
  EXPECT_EQ(driver.questions.front(), "ANN\nAnna (1)");
}

// Every message box is titled by its kind, never by the program's file name.
TEST_F(QtDialogsTest, EveryMessageBoxIsTitledByItsKind) {
  struct Case {
    const char* kind;
    // Each call is kept as a closure, since the functions differ in parameters and results; the
    // answer itself is ignored here.
    std::function<void()> ask;
    const char* title;
  };
  const Case cases[] = {
      {"ShowWarning", [this] { qt->ShowWarning("w"); }, "Warning"},
      {"ShowMessage", [this] { qt->ShowMessage("m"); }, "Information"},
      {"AskYesNo", [this] { qt->AskYesNo("q"); }, "Information"},
      {"AskYesNoShown", [this] { qt->AskYesNoShown("q", false); }, "Information"},
      {"AskYesNoWarning", [this] { qt->AskYesNoWarning("q"); }, "Warning"},
      {"AskOkCancel", [this] { qt->AskOkCancel("q"); }, "Confirmation"},
      {"AskCandidate", [this] { qt->AskCandidate("q"); }, "Confirmation"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    DialogDriver driver;
    std::string title;
    driver.Then([&](QWidget* dialog) {
      title = Ss(dialog->windowTitle());
      // Calling reject by its slot name works through the QWidget pointer, without a cast to
      // QDialog.
      QMetaObject::invokeMethod(dialog, "reject");
    });
    c.ask();
    // If no modal dialog came up, the action is still queued and the title empty; stopping here
    // reports that cause instead of a wrong title.
    ASSERT_TRUE(driver.Done());
    EXPECT_EQ(title, c.title);
  }
}

// The second call preselects row 0 and is cancelled, so -1 shows that a cancelled list does not
// fall back to its current row.
TEST_F(QtDialogsTest, ChooseItemGivesTheRowOrMinusOne) {
  DialogDriver driver;
  driver.Then([](QWidget* dialog) {
    auto* list = dialog->findChild<QListWidget*>("ItemList");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->currentRow(), 1);  // the preselected row
    list->setCurrentRow(2);
    static_cast<QDialog*>(dialog)->accept();
  });
  driver.Then([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
  EXPECT_EQ(qt->ChooseItem("Pick", {"a", "b", "c"}, 1), 2);
  EXPECT_EQ(qt->ChooseItem("Pick", {"a", "b", "c"}, 0), -1);
  EXPECT_TRUE(driver.Done());
}

TEST_F(QtDialogsTest, FileChoosersFollowTheOldStyleOption) {
  // The file has to be on disk, because in ExistingFile mode accept() does not close the chooser
  // for a name that is missing.
  const std::string existing = WriteTemp("one.clu", "*Vertices 1\n1\n");
  for (bool oldStyle : {false, true}) {
    Options().UseOldStyleDialogs = oldStyle;
    DialogDriver driver;
    driver.Then([&](QWidget* dialog) {
      auto* fd = qobject_cast<QFileDialog*>(dialog);
      ASSERT_NE(fd, nullptr);
      EXPECT_EQ(fd->testOption(QFileDialog::DontUseNativeDialog), oldStyle);
      // A description without a pattern gets it added, so "Partitions" with "*.clu" becomes
      // "Partitions (*.clu)", while "All files (*.*)" already carries its pattern and stays as it
      // is.
      EXPECT_EQ(fd->nameFilters(), QStringList({"Partitions (*.clu)", "All files (*.*)"}));
      EXPECT_EQ(fd->fileMode(), QFileDialog::ExistingFile);
      fd->selectFile(Qs(existing));
      // QFileDialog declares accept() protected; through the QDialog base it is public, and the
      // virtual call still reaches the chooser's own version.
      static_cast<QDialog*>(fd)->accept();
    });
    EXPECT_EQ(qt->ChooseOpenFile("Read Partition", "Partitions|*.clu|All files (*.*)|*.*", dir_.string()),
              existing);
    EXPECT_TRUE(driver.Done());
  }
  DialogDriver driver;
  driver.Then([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
  EXPECT_EQ(qt->ChooseSaveFile("Save", "Partitions|*.clu", dir_.string(), "clu"), "");
}

}  // namespace
}  // namespace omrex::test

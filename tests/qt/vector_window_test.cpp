// The vector window in Qt: typing in the grid's editor changes the vector, logs values that
// replay exactly, and relabels a scalar through the main window's hook.
#include "model/session/shell.h"
#include "model/windows/vector_window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <cstdlib>
#include <fstream>

#include "model/files/object_disposal.h"
#include "model/commands/vector_commands.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/session/options.h"
#include "model/text/text_routines.h"
#include "qt/object_windows.h"
#include "qt/qt_text.h"
#include "qt/vector_window.h"
#include "qt_support.h"

namespace omrex::test {
namespace {

// The vector window's state is reset after the base SetUp and again before the base TearDown, so
// no test starts with a vector left in it by another.
class QtVectorWindowTest : public QtFrontendTest {
 protected:
  void SetUp() override {
    QtFrontendTest::SetUp();
    ResetVectorWindow();
  }
  void TearDown() override {
    // Cleared here and not at the end of the test that sets it, because a failed ASSERT leaves the
    // test body early.
    Shell().setVectorLabel = nullptr;
    ResetVectorWindow();
    QtFrontendTest::TearDown();
  }

  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    // A log that cannot be opened gives an empty list, so callers check the size before they index
    // it.
    std::ifstream f(SessionLogFileName);
    for (std::string s; std::getline(f, s);) lines.push_back(s);
    return lines;
  }
};

TEST_F(QtVectorWindowTest, TheLabelColumnIsInSightAtTheDefaultSize) {
  CreateNetwork(CurrentNetwork, 3, 0);
  ObjectWindows windows(qt.get());
  VectorForm& form = *windows.Vector();
  const int defaultWidth = form.width();
  // Small values, and values of 18 digits, which make the value column widest.
  for (const double value : {0.5, 1e17}) {
    kazvec V = NewVector(VectorList, CurrentVector, 3);
    // Elements count from 1: p[0] is a filler, and grid row 0 shows p[1].
    V->p = {0, value, 2, -3};
    V->vsebina = "1. Test (3)";
    // ShowVectorEditor changes the model's side; SyncAll then carries that to the Qt form, and
    // processEvents lets the layout settle before widths are measured.
    ShowVectorEditor();
    windows.SyncAll();
    QCoreApplication::processEvents();
    ASSERT_TRUE(form.isVisible());
    ASSERT_EQ(form.Cells()->columnCount(), 3);
    EXPECT_EQ(form.Cells()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "Label");
    const QTableView& grid = *form.Grid();
    EXPECT_GE(grid.columnWidth(2), 200);
    // The right edge of the last column, in viewport coordinates, must not pass the viewport's own
    // width, or the user would have to scroll to see labels.
    EXPECT_LE(grid.columnViewportPosition(2) + grid.columnWidth(2), grid.viewport()->width())
        << "values " << value << ": the Label column is cut at width " << form.width();
    EXPECT_GE(form.width(), defaultWidth);  // widened, never narrowed
    if (const char* keep = std::getenv("OMREX_KEEP_SCREENSHOTS"))
      form.grab().save(QString("%1/vector_window_%2.png").arg(keep).arg(value));
  }
}

TEST_F(QtVectorWindowTest, TypingInTheGridLogsValuesThatReplayExactly) {
  kazvec V = NewVector(VectorList, CurrentVector, 3);
  V->p = {0, 0.5, 20, -3};
  V->vsebina = "1. Test (3)";
  ObjectWindows windows(qt.get());
  ShowVectorEditor();
  windows.SyncAll();
  VectorForm& form = *windows.Vector();
  ASSERT_TRUE(form.isVisible());
  EXPECT_EQ(form.windowTitle(), "Editing Vector: 1. Test (3)");
  EXPECT_EQ(form.Cells()->rowCount(), 3);
  // Row 1 is p[2], shown with six decimals and padded on the left to 13 characters.
  EXPECT_EQ(form.Cells()->index(1, 1).data().toString(), "    20.000000");

  const QModelIndex at = form.Cells()->index(0, 1);
  form.Grid()->setCurrentIndex(at);  // the editor opens on the current cell
  auto* edit = form.Grid()->findChild<QLineEdit*>("InplaceEdit");
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text(), "     0.500000");
  // Selecting all makes the first key replace the padded text instead of being added to it.
  edit->selectAll();
  QTest::keyClicks(edit, "1/3");  // "1", then "1/" (not a number: 0), then "1/3" (0 again)
  edit->selectAll();
  QTest::keyClicks(edit, "0.333333333333");
  QTest::keyClick(edit, Qt::Key_Return);
  // Compared exactly: the vector keeps all twelve typed digits, while the cell below shows only
  // six.
  EXPECT_EQ(V->p[1], 0.333333333333);
  EXPECT_EQ(form.Cells()->index(0, 1).data().toString(), "     0.333333");

  const std::vector<std::string> log = LogLines();
  ASSERT_GE(log.size(), 3u);
  // Each keystroke counts as an edit, so the half-typed "1" and "1/" leave their own lines before
  // the final value.
  EXPECT_EQ(log[0], "V 1 PUT 1      1.000000");
  EXPECT_EQ(log[1], "V 1 PUT 1      0.000000");
  kazvec replayed = NewVector(VectorList, CurrentVector, 3);
  replayed->p = {0, 0.5, 20, -3};
  // Starting from the same values as V, the lines are applied in order and later ones overwrite
  // earlier ones. A final line rounded to 0.333333 would make the comparison below fail.
  for (const std::string& line : log) EXPECT_TRUE(ApplyVectorPutLine(replayed, line)) << line;
  EXPECT_EQ(replayed->p, V->p);
}

TEST_F(QtVectorWindowTest, EditingAScalarRelabelsItAndTheCaptionFollowsOnActivation) {
  // The hook adds the number and the "(Scalar, ...)" tail itself, so it must be given the bare
  // "Max"; it reads p[1], so the new value has to be stored before the call.
  Shell().setVectorLabel = [](const std::string& text) {
    CurrentVector->vsebina = IntStr(CurrentVector->oznaka_tabele) + ". " + text + " (Scalar, " +
                             FormatReal(0, 6, 8, CurrentVector->p[1], 1e-6) + ")";
 };
  kazvec V = NewVector(VectorList, CurrentVector, 1);
  V->p[1] = 2;
  V->vsebina = "1. Max (Scalar, 2)";
  VectorForm form;
  ShowVectorEditor();
  // This form is made without ObjectWindows, so the test calls Sync itself after each change on
  // the model's side.
  form.Sync();
  const QModelIndex at = form.Cells()->index(0, 1);
  form.Grid()->edit(at);
  auto* edit = form.Grid()->findChild<QLineEdit*>("InplaceEdit");
  ASSERT_NE(edit, nullptr);
  edit->selectAll();
  QTest::keyClicks(edit, "7");
  // The label changes at the keystroke, before Return is pressed.
  EXPECT_EQ(V->vsebina, "1. Max (Scalar, 7.000000)");
  QTest::keyClick(edit, Qt::Key_Return);
  VectorWindowActivate();
  form.Sync();
  EXPECT_EQ(form.windowTitle(), "Editing Vector: 1. Max (Scalar, 7.000000)");
}

TEST_F(QtVectorWindowTest, DisposedVectorIsNeverShown) {
  kazvec V = NewVector(VectorList, CurrentVector, 2);
  V->vsebina = "1. A (2)";
  // The vector made last is the current one, so the editor opens on W with its three rows.
  kazvec W = NewVector(VectorList, CurrentVector, 3);
  W->vsebina = "2. B (3)";
  ObjectWindows windows(qt.get());
  ShowVectorEditor();
  windows.SyncAll();
  ASSERT_EQ(windows.Vector()->Cells()->rowCount(), 3);
  DisposeVector(VectorList, CurrentVector, DisposeReport::No, GiveBack::No);
  // Between the disposal and the next refresh the form still stands, but its cells must read as
  // empty and not reach into the disposed vector.
  EXPECT_EQ(windows.Vector()->Cells()->index(0, 1).data().toString(), "");
  // The selector refresh moves the form on to the vector that is current now, A with two rows,
  // without a call to SyncAll.
  UI().RefreshSelector(ObjectKind::Vector);
  EXPECT_EQ(windows.Vector()->windowTitle(), "Editing Vector: 1. A (2)");
  EXPECT_EQ(windows.Vector()->Cells()->rowCount(), 2);
}

}  // namespace
}  // namespace omrex::test

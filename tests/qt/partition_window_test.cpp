// The partition and permutation windows in Qt: the grid is a model over the partition (a
// million vertices open without a widget per row), typing in its editor logs every new
// value, and the permutation list exchanges values on a double click.
#include "model/windows/partition_window.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QTableView>
#include <QTest>
#include <fstream>

#include "model/commands/partition_commands.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/text/text_routines.h"
#include "qt/object_windows.h"
#include "qt/partition_window.h"
#include "qt/qt_text.h"
#include "qt_support.h"

namespace omrex::test {
namespace {

// Fixture for both windows. Their state lives in the model, outside the form objects, so it is
// reset before and after each test; otherwise an editor opened by one test would carry over to the
// next.
class QtPartitionWindowTest : public QtFrontendTest {
 protected:
  void SetUp() override {
    QtFrontendTest::SetUp();
    ResetPartitionWindow();
    ResetPermutationWindow();
  }
  void TearDown() override {
    ResetPartitionWindow();
    ResetPermutationWindow();
    QtFrontendTest::TearDown();
  }

  // Partitions and permutations share the type kazclu, and the flag picks the list and the current
  // object that are handed on by reference. The title follows the object's number, as in "1. Test
  // (3)", and the window captions are checked against it.
  static kazclu Make(int32_t n, bool partition) {
    kazclu& head = partition ? PartitionList : PermutationList;
    kazclu& current = partition ? CurrentPartition : CurrentPermutation;
    kazclu C = NewPartition(head, current, n, partition);
    C->vsebina = IntStr(C->oznaka_tabele) + ". Test (" + IntStr(n) + ")";
    return C;
  }

  // A log that cannot be opened gives an empty vector, so a test can also assert that nothing was
  // logged.
  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    std::ifstream f(SessionLogFileName);
    for (std::string s; std::getline(f, s);) lines.push_back(s);
    return lines;
  }

  // Row and column count from 0 while vertices count from 1, so row 1 is vertex 2. The result is
  // null when no editor opened, which callers assert before typing.
  static QLineEdit* OpenEditor(QTableView* grid, int row, int column) {
    const QModelIndex at = grid->model()->index(row, column);
    grid->setCurrentIndex(at);  // the editor opens on the current cell
    return grid->findChild<QLineEdit*>("InplaceEdit");
  }
};

TEST_F(QtPartitionWindowTest, MillionVertexPartitionOpensAsAModelView) {
  kazclu C = Make(1000000, true);
  // Values sit at p[1] to p[dimen]; slot 0 belongs to no vertex.
  for (int32_t i = 1; i <= C->dimen; ++i) C->p[i] = i % 7;
  ObjectWindows windows(qt.get());
  ShowPartitionEditor();
  windows.SyncAll();
  PartitionForm& form = *windows.Partition();
  ASSERT_TRUE(form.isVisible());
  EXPECT_EQ(form.windowTitle(), "Editing Partition: 1. Test (1000000)");
  QAbstractItemModel* model = form.Grid()->model();
  EXPECT_EQ(model->rowCount(), 1000000);
  EXPECT_EQ(model->columnCount(), 2);
  EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Vertex");
  EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Val");
  EXPECT_EQ(model->index(999999, 1).data().toString(), " 1");  // 1000000 mod 7
  EXPECT_EQ(model->index(999999, 0).data().toString(), "   1000000 ");
  // The vertex number is read-only; only the value beside it can be edited.
  EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
  EXPECT_TRUE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);
  form.Grid()->scrollToBottom();
  // Lets the scroll and the painting it causes take place before the widgets are counted.
  QCoreApplication::processEvents();
  // The window holds its menus, the listing and the grid, never a widget per row.
  EXPECT_LT(form.findChildren<QWidget*>().size(), 60);
  EXPECT_TRUE(form.Redisplay1()->isVisible());
  EXPECT_FALSE(form.File1()->menuAction()->isVisible());
}

TEST_F(QtPartitionWindowTest, TypingInTheGridLogsEveryNewValue) {
  kazclu C = Make(3, true);
  C->p = {0, 1, 2, 3};
  PartitionForm form;
  ShowPartitionEditor();
  form.Sync();
  QLineEdit* edit = OpenEditor(form.Grid(), 1, 1);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text(), " 2");
  edit->selectAll();
  // Traced by key: "-" alone sets the value to 0, "-3" sets it to -3, and the "x" leaves it at -3.
  // Hence two log lines for three keys, and Return adds no third.
  QTest::keyClicks(edit, "-3x");
  EXPECT_EQ(edit->text(), "-3x");  // the cell's changes do not reset the editor
  EXPECT_EQ(C->p[2], -3);
  EXPECT_EQ(form.Cells()->index(1, 1).data().toString(), "-3");
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"C 1 PUT 2 0", "C 1 PUT 2 -3"}));
  EXPECT_EQ(C->p[2], -3);

  // Replaying the logged lines in order on a second partition with the same starting values must
  // end in the same values, intermediate 0 included.
  kazclu replayed = Make(3, true);
  replayed->p = {0, 1, 2, 3};
  for (const std::string& line : LogLines()) EXPECT_TRUE(ApplyPartitionPutLine(replayed, line));
  EXPECT_EQ(replayed->p, C->p);
}

TEST_F(QtPartitionWindowTest, LabelColumnRenamesVerticesAndGoesWithTheNetwork) {
  // The network has as many vertices as the partition, which brings the third column with the
  // labels.
  CreateNetwork(CurrentNetwork, 3, 0);
  Make(3, true);
  PartitionForm form;
  ShowPartitionEditor();
  form.Sync();
  ASSERT_EQ(form.Cells()->columnCount(), 3);
  EXPECT_EQ(form.Cells()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "Label");
  QLineEdit* edit = OpenEditor(form.Grid(), 0, 2);
  ASSERT_NE(edit, nullptr);
  edit->selectAll();
  QTest::keyClicks(edit, "Zo");
  // This letter is outside ASCII, so it is sent as a key event carrying its text with no key code.
  QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString::fromUtf8("ë"), Qt::NoModifier);
  EXPECT_EQ(CurrentNetwork->vd[1]->id, "Zoë");
  EXPECT_TRUE(LogLines().empty());
  QTest::keyClick(edit, Qt::Key_Escape);

  // The new network also has three vertices, so the column must go because the network changed,
  // not because the sizes differ.
  CreateNetwork(CurrentNetwork, 3, 0);
  PartitionWindowActivate();
  form.Sync();
  EXPECT_EQ(form.Cells()->columnCount(), 2);
}

TEST_F(QtPartitionWindowTest, ListingAsksBeforeLine1001) {
  kazclu C = Make(1500, true);
  ObjectWindows windows(qt.get());
  DialogDriver driver;
  // The answer is queued before the listing starts, since the question comes up inside the calls
  // below. With 1500 vertices it is asked once, and No leaves the first 1000 lines.
  driver.Press(QMessageBox::No);
  ViewPartition(C);
  windows.SyncAll();
  PartitionForm& form = *windows.Partition();
  EXPECT_TRUE(driver.Done());
  EXPECT_EQ(driver.unexpected, 0);
  EXPECT_EQ(driver.questions, (std::vector<std::string>{"Still want to continue?"}));
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.windowTitle(), "Viewing Partition   ---    1. Test (1500)");
  EXPECT_EQ(form.MemoModel()->rowCount(), 1000);
  EXPECT_EQ(form.MemoModel()->index(999).data().toString(), "      1000.          0");
  EXPECT_TRUE(form.Memo()->isVisibleTo(&form));
  EXPECT_FALSE(form.Grid()->isVisibleTo(&form));
  EXPECT_TRUE(form.File1()->menuAction()->isVisible());
}

TEST_F(QtPartitionWindowTest, PermutationDoubleClickExchangesTwoValues) {
  kazclu P = Make(3, false);
  P->p = {0, 3, 1, 2};
  ObjectWindows windows(qt.get());
  ShowPermutationEditor();
  windows.SyncAll();
  PermutationForm& form = *windows.Permutation();
  QListView* list = form.ListBox();
  ASSERT_TRUE(list->isVisible());
  ASSERT_EQ(form.Items()->rowCount(), 3);
  DialogDriver driver;
  driver.Fill({"2"});
  QCoreApplication::processEvents();
  // The row's rectangle is read after the events are processed, when the list has been laid out.
  // Row 1 is vertex 2, which holds 1.
  const QRect cell = list->visualRect(form.Items()->index(1));
  // A double click as the window system delivers it: a click, then the second press.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, cell.center());
  EXPECT_TRUE(driver.Done());
  EXPECT_EQ(driver.unexpected, 0);
  // Vertex 2 takes the 2 typed, and vertex 3, which held it, takes the old 1, so each value still
  // occurs once.
  EXPECT_EQ(P->p, (std::vector<int32_t>{0, 3, 2, 1}));
  EXPECT_EQ(form.Items()->index(1).data().toString(), "         2.         2");
  EXPECT_EQ(form.Items()->index(2).data().toString(), "         3.         1");
  EXPECT_EQ(list->currentIndex().row(), 1);
  // The vertex that gives up its value is logged first, then the one clicked.
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"P 1 PUT 3 1", "P 1 PUT 2 2"}));
}

TEST_F(QtPartitionWindowTest, RefusedEditorClosesTheWindow) {
  // One above the largest dimension the editor accepts.
  Make(25001, false);
  ObjectWindows windows(qt.get());
  DialogDriver driver;
  driver.Press(QMessageBox::Ok);
  ShowPermutationEditor();
  windows.SyncAll();
  EXPECT_EQ(
      driver.messages,
      (std::vector<std::string>{"Does not work (too slow) for dimensions larger than 25000."}));
  EXPECT_FALSE(windows.Permutation()->isVisible());
}

}  // namespace
}  // namespace omrex::test

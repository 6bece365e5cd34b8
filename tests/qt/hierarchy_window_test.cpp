// The hierarchy window in Qt: a tree model over the window model's rows, the Edit menu's
// handlers on the selected node, and the vertex listings it hands to the cluster window.
#include "qt/hierarchy_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QListView>
#include <QTest>
#include <QTreeView>
#include <fstream>

#include "model/commands/cluster_ops.h"
#include "model/commands/hierarchy.h"
#include "model/files/object_disposal.h"
#include "model/core/hierarchy_nodes.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "qt/cluster_window.h"
#include "qt/object_windows.h"
#include "qt/qt_text.h"
#include "qt_support.h"

namespace omrex::test {
namespace {

// Shared fixture of the window tests. Each test builds its hierarchy first, then constructs
// ObjectWindows on the fixture's frontend and works on the forms it hands out.
class QtHierarchyWindowTest : public QtFrontendTest {
 protected:
  // Root with A (vertices 1, 2, and a child C with 4) and B (vertex 3).
  static kazhi MakeTree() {
    // ShowHierarchyTree takes no argument, so the tree is entered under the global list and
    // current hierarchy.
    kazhi H = NewHierarchy(HierarchyList, CurrentHierarchy);
    kaza a = AddHierNode(H->k, {.name = "A", .id = 2});
    AppendMember(a->cluster, 1);
    AppendMember(a->cluster, 2);
    kaza c = AddHierNode(a, {.name = "C", .id = 3});
    AppendMember(c->cluster, 4);
    kaza b = AddHierNode(H->k, {.name = "B", .id = 4});
    AppendMember(b->cluster, 3);
    // Runs after the last AppendMember, since it adds up what the clusters hold by then: C has 1,
    // A has 2 + 1 = 3, B has 1 and the root 3 + 1 = 4. These are the numbers in the row captions.
    AddSubtreeVertexCounts(H->k);
    // Dimension and label are set by hand; the label reappears in the window title and the 4 at
    // the end of each log line.
    H->dimen = 4;
    H->vsebina = "1. Tree (4)";
    return H;
  }

  // Reads the whole session log afresh on each call; a file that cannot be opened gives an empty
  // list.
  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    std::ifstream f(SessionLogFileName);
    for (std::string s; std::getline(f, s);) lines.push_back(s);
    return lines;
  }

  // An invalid index yields an empty string, so a missing row fails a comparison instead of
  // crashing.
  static QString Text(const QModelIndex& i) { return i.data().toString(); }
};

TEST_F(QtHierarchyWindowTest, TreeModelFollowsTheRows) {
  MakeTree();
  ObjectWindows windows(qt.get());
  ShowHierarchyTree();
  // ShowHierarchyTree is not given the Qt windows; SyncAll brings the forms in line with it, so
  // they are examined only afterwards.
  windows.SyncAll();
  HierarchyForm& form = *windows.Hierarchy();
  ASSERT_TRUE(form.isVisible());
  EXPECT_EQ(form.windowTitle(), "Viewing Hierarchy: 1. Tree (4)");
  HierarchyTreeModel& m = *form.Nodes();
  ASSERT_EQ(m.rowCount(), 1);
  const QModelIndex root = m.index(0, 0);
  EXPECT_EQ(Text(root), " Root (4)");
  ASSERT_EQ(m.rowCount(root), 2);
  const QModelIndex a = m.index(0, 0, root);
  EXPECT_EQ(Text(a), " A (3)");
  EXPECT_EQ(Text(m.index(1, 0, root)), " B (1)");
  ASSERT_EQ(m.rowCount(a), 1);
  EXPECT_EQ(Text(m.index(0, 0, a)), " C (1)");
  EXPECT_EQ(m.parent(m.index(0, 0, a)), a);
  EXPECT_EQ(m.parent(a), root);
  EXPECT_FALSE(m.parent(root).isValid());
  // The root has children 0 and 1 only; asking for a third must give an invalid index.
  EXPECT_EQ(m.index(2, 0, root), QModelIndex());
  // Rows are numbered depth first: Root 0, A 1, C 2, B 3. C therefore comes before B although it
  // lies one level deeper.
  EXPECT_EQ(HierarchyTreeModel::RowOf(m.index(0, 0, a)), 2);
  EXPECT_EQ(m.IndexOfRow(3), m.index(1, 0, root));
  EXPECT_TRUE(form.Tree()->isExpanded(root));
}

TEST_F(QtHierarchyWindowTest, EditMenuWorksOnTheSelectedNode) {
  kazhi H = MakeTree();
  ObjectWindows windows(qt.get());
  ShowHierarchyTree();
  windows.SyncAll();
  HierarchyForm& form = *windows.Hierarchy();
  HierarchyTreeModel& m = *form.Nodes();

  form.SelectRow(3);  // B
  form.findChild<QAction*>("ChangeType1")->trigger();
  EXPECT_EQ(Text(m.IndexOfRow(3)), " B (1) (Close)");
  form.findChild<QAction*>("Up1")->trigger();
  const QModelIndex root = m.index(0, 0);
  EXPECT_EQ(Text(m.index(0, 0, root)), " B (1) (Close)");
  EXPECT_EQ(Text(m.index(1, 0, root)), " A (3)");
  // The selection follows the node to its new place, so the rename below still acts on B.
  EXPECT_EQ(Text(form.Tree()->currentIndex()), " B (1) (Close)");
  // The move changes the hierarchy itself, not just the view: B is now the root's first child.
  EXPECT_EQ(H->k->naprej->ime, "B");

  DialogDriver driver;
  // The answer is queued before the trigger, because the handler runs inside trigger() and opens
  // its dialog there.
  driver.Fill({"B, renamed"});
  form.findChild<QAction*>("ChangeName1")->trigger();
  EXPECT_EQ(driver.unexpected, 0);
  EXPECT_EQ(Text(form.Tree()->currentIndex()), " B, renamed (1) (Close)");
  // The whole log is compared, so moving B up must write no line. The comma in the new name is
  // logged as &#44; while plain commas separate the fields.
  EXPECT_EQ(LogLines(), (std::vector<std::string>{"H 1 CHTYPE [B,1] (4)",
                                                  "H 1 CHNAME [B,B&#44; renamed] (4)"}));

  // The root is neither renamed nor retyped.
  form.SelectRow(0);
  form.findChild<QAction*>("ChangeType1")->trigger();
  EXPECT_EQ(Text(m.index(0, 0)), " Root (4)");
}

TEST_F(QtHierarchyWindowTest, DoubleClickListsVerticesInTheClusterWindow) {
  MakeTree();
  ObjectWindows windows(qt.get());
  ShowHierarchyTree();
  windows.SyncAll();
  HierarchyForm& form = *windows.Hierarchy();
  ClusterForm& cluster = *windows.Cluster();

  form.SelectRow(1);  // A with its subtree
  // Lets the tree finish its layout, so that visualRect gives the row's real place. That rectangle
  // is in viewport coordinates, hence the clicks go to the viewport.
  QCoreApplication::processEvents();
  const QRect cell = form.Tree()->visualRect(form.Nodes()->IndexOfRow(1));
  // A double click as the window system delivers it: a click, then the second press.
  QTest::mouseClick(form.Tree()->viewport(), Qt::LeftButton, {}, cell.center());
  QTest::mouseDClick(form.Tree()->viewport(), Qt::LeftButton, {}, cell.center());
  ASSERT_TRUE(cluster.isVisible());
  EXPECT_EQ(cluster.windowTitle(), "Viewing Cluster   ---    Subtree of  A (3)");
  // Vertices 1 and 2 of A itself and 4 of its child C.
  EXPECT_EQ(cluster.MemoModel()->rowCount(), 3);

  form.findChild<QAction*>("ShowSubtree1")->trigger();
  EXPECT_FALSE(HierarchyWindow().showSubtree);
  EXPECT_FALSE(form.findChild<QAction*>("ShowSubtree1")->isChecked());
  // With the subtree option off, only A's own vertices 1 and 2 are listed, while the title still
  // carries the row's caption with the subtree count 3.
  QTest::mouseClick(form.Tree()->viewport(), Qt::RightButton, {}, cell.center());
  EXPECT_EQ(cluster.windowTitle(), "Viewing Cluster   ---     A (3)");
  EXPECT_EQ(cluster.MemoModel()->rowCount(), 2);
  EXPECT_EQ(cluster.MemoModel()->index(1).data().toString(), "         2.          2");
}

TEST_F(QtHierarchyWindowTest, LargeHierarchyAsksFirstAndOpensAsAModel) {
  kazhi H = NewHierarchy(HierarchyList, CurrentHierarchy);
  H->vsebina = "1. Wide (0)";
  // With the root this makes the 200001 nodes named in the question. No vertices are added, so
  // each caption ends in (0).
  for (int k = 0; k < 200000; ++k) AddHierNode(H->k, {.name = "n" + std::to_string(k)});
  ObjectWindows windows(qt.get());
  DialogDriver driver;
  // Answers are used in order: No meets the first ShowHierarchyTree, which must leave the window
  // hidden, and Yes the second.
  driver.Press(QMessageBox::No);
  driver.Press(QMessageBox::Yes);
  ShowHierarchyTree();
  windows.SyncAll();
  EXPECT_FALSE(windows.Hierarchy()->isVisible());
  ShowHierarchyTree();
  windows.SyncAll();
  EXPECT_EQ(driver.questions.size(), 2u);
  EXPECT_EQ(driver.questions[0],
            "Hierarchy has 200001 nodes. It will take some time to build the tree. Do you still "
            "want to see it?");
  HierarchyForm& form = *windows.Hierarchy();
  ASSERT_TRUE(form.isVisible());
  const QModelIndex root = form.Nodes()->index(0, 0);
  EXPECT_EQ(form.Nodes()->rowCount(root), 200000);
  EXPECT_EQ(Text(form.Nodes()->index(199999, 0, root)), " n199999 (0)");
  form.Tree()->scrollToBottom();
  QCoreApplication::processEvents();
  // The widget count stays small however many rows there are, which rules out a widget per node.
  EXPECT_LT(form.findChildren<QWidget*>().size(), 40);

  // Disposing the hierarchy empties the tree instead of leaving rows of freed nodes.
  DisposeHierarchy(HierarchyList, CurrentHierarchy, DisposeReport::No, GiveBack::No);
  UI().RefreshSelector(ObjectKind::Hierarchy);
  // No top-level row is left, so the root's row is gone too.
  EXPECT_EQ(form.Nodes()->rowCount(), 0);
}

}  // namespace
}  // namespace omrex::test

// The cluster window in Qt: the listing, and the editor's double clicks that add and delete
// members through real dialogs.
#include "qt/cluster_window.h"

#include <gtest/gtest.h>

#include <QListView>
#include <QTest>
#include <fstream>

#include "model/commands/cluster_ops.h"
#include "model/core/objects.h"
#include "model/session/selectors.h"
#include "qt/object_windows.h"
#include "qt/qt_text.h"
#include "qt_support.h"

namespace omrex::test {
namespace {

using QtClusterWindowTest = QtFrontendTest;

// Returns the file's lines without their newlines. A file that cannot be opened gives an empty
// list, so a missing log fails the caller's comparison.
std::vector<std::string> LogLines(const std::string& file) {
  std::vector<std::string> lines;
  std::ifstream f(file);
  for (std::string s; std::getline(f, s);) lines.push_back(s);
  return lines;
}

TEST_F(QtClusterWindowTest, EditorAddsAndDeletesMembers) {
  kazsku S = NewCluster(ClusterList, CurrentCluster);
  // Unsorted on purpose of the checks below: rows follow list order, so row 0 is vertex 3, not
  // vertex 1.
  for (int32_t v : {3, 1, 5}) AppendMember(S->k, v);
  // AppendMember gets only the member list, so the size is set by hand to match it.
  S->dimen = 3;
  S->vsebina = "1. Picked (3)";
  MainSelectors().Cluster.items = {S->vsebina};
  ObjectWindows windows(qt.get());
  ShowClusterEditor();
  windows.SyncAll();
  ClusterForm& form = *windows.Cluster();
  ASSERT_TRUE(form.ListBox()->isVisible());
  // Three members plus the trailing row that adds a vertex.
  ASSERT_EQ(form.Items()->rowCount(), 4);
  EXPECT_EQ(form.Items()->index(3).data().toString(), "  Add new vertex");

  DialogDriver driver;
  // The answers are queued before the double clicks that raise the dialogs: 7 for the new vertex,
  // Yes for the deletion.
  driver.Fill({"7"});
  driver.Press(QMessageBox::Yes);
  // Row 3 is the add row only while there are three members, so adding comes before deleting. The
  // list goes 3 1 5, then 3 1 5 7, then 1 5 7.
  form.ListBox1DblClick(3);
  form.ListBox1DblClick(0);
  EXPECT_TRUE(driver.Done());
  EXPECT_EQ(driver.unexpected, 0);
  EXPECT_EQ(driver.questions.back(), "Delete vertex 3?");
  ASSERT_EQ(form.Items()->rowCount(), 4);
  EXPECT_EQ(form.Items()->index(0).data().toString(), "         1.         1");
  EXPECT_EQ(form.Items()->index(2).data().toString(), "         3.         7");
  EXPECT_EQ(form.windowTitle(), "Editing Cluster: 1. Picked (3)");
  EXPECT_EQ(form.ListBox()->currentIndex().row(), 0);
  EXPECT_EQ(LogLines(SessionLogFileName),
            (std::vector<std::string>{"S 1 ADDCLS 7", "S 1 DELCLS 3"}));
}

TEST_F(QtClusterWindowTest, ListingShowsEveryMemberAfterTheQuestions) {
  kazsku S = NewCluster(ClusterList, CurrentCluster);
  for (int32_t v = 1; v <= 12000; ++v) AppendMember(S->k, v);
  S->dimen = 12000;
  S->vsebina = "1. Big (12000)";
  ObjectWindows windows(qt.get());
  DialogDriver driver;
  driver.Press(QMessageBox::Yes);
  driver.Press(QMessageBox::Yes);
  ViewCluster(S);
  windows.SyncAll();
  ClusterForm& form = *windows.Cluster();
  EXPECT_EQ(driver.questions.size(), 2u);
  ASSERT_TRUE(form.Memo()->isVisible());
  // One row per member, with no extra add row as in the editor.
  EXPECT_EQ(form.MemoModel()->rowCount(), 12000);
  EXPECT_EQ(form.windowTitle(), "Viewing Cluster   ---    1. Big (12000)");
  EXPECT_FALSE(form.Redisplay1()->isVisible());
}

}  // namespace
}  // namespace omrex::test

// Every object window renders offscreen into a PNG file: listings, grids, lists, the
// hierarchy tree, and a network view in the text viewer. With OMREX_SCREENSHOT_DIR set the
// pictures are also kept there. The windows' menus, opened by the program, are reached by
// their accelerators.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QTableView>
#include <QTest>
#include <QTreeView>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "model/commands/cluster_ops.h"
#include "model/commands/hierarchy.h"
#include "model/core/hierarchy_nodes.h"
#include "model/core/network.h"
#include "model/windows/network_view.h"
#include "model/core/objects.h"
#include "model/windows/partition_window.h"
#include "model/text/text_routines.h"
#include "model/windows/vector_window.h"
#include "qt/cluster_window.h"
#include "qt/hierarchy_window.h"
#include "qt/object_windows.h"
#include "qt/partition_window.h"
#include "qt/qt_text.h"
#include "qt/text_viewer.h"
#include "qt/vector_window.h"
#include "program_fixture.h"
#include "qt_support.h"

namespace omrex::test {
namespace {

class ObjectWindowPictureTest : public QtFrontendTest {
 protected:
  void SetUp() override {
    QtFrontendTest::SetUp();
    ResetPartitionWindow();
    ResetPermutationWindow();
    ResetVectorWindow();
  }
  void TearDown() override {
    ResetPartitionWindow();
    ResetPermutationWindow();
    ResetVectorWindow();
    QtFrontendTest::TearDown();
  }

  // Saves the window's picture and reads it back; true when it has some drawing in it.
  bool Rendered(QWidget& w, const std::string& name) {
    w.resize(520, 360);
    QCoreApplication::processEvents();
    const QPixmap shot = w.grab();
    const std::string file = TempPath(name);
    if (shot.isNull() || !shot.save(Qs(file), "PNG")) return false;
    if (const char* keep = std::getenv("OMREX_SCREENSHOT_DIR")) {
      std::error_code ec;
      std::filesystem::create_directories(keep, ec);
      shot.save(Qs((std::filesystem::path(keep) / name).string()), "PNG");
    }
    const QImage img(Qs(file));
    if (img.isNull() || img.size() != shot.size()) return false;
    std::set<QRgb> colours;
    for (int y = 0; y < img.height(); y += 2) {
      for (int x = 0; x < img.width(); x += 2) colours.insert(img.pixel(x, y));
    }
    return colours.size() > 2;
  }
};

TEST_F(ObjectWindowPictureTest, EveryWindowRenders) {
  MainWindowLook look;
  look.selectorBackground = QColor(255, 255, 204);
  look.selectorText = QColor(128, 0, 0);
  look.listBackground = QColor(230, 240, 255);
  qt->SetLook(look);
  CreateNetwork(CurrentNetwork, 40, 0);
  AddLine(CurrentNetwork, LineSpec{.from = 1, .to = 2, .value = 2.5});
  AddLine(CurrentNetwork, LineSpec{.from = 2, .to = 3, .edge = true});
  kazclu C = NewPartition(PartitionList, CurrentPartition, 40, true);
  for (int32_t i = 1; i <= 40; ++i) C->p[i] = i % 4 - 1;
  C->vsebina = "1. Classes (40)";
  kazclu P = NewPartition(PermutationList, CurrentPermutation, 40, false);
  for (int32_t i = 1; i <= 40; ++i) P->p[i] = 41 - i;
  P->vsebina = "1. Reversed (40)";
  kazvec V = NewVector(VectorList, CurrentVector, 40);
  for (int32_t i = 1; i <= 40; ++i) V->p[i] = i * 1.25 - 7;
  V->vsebina = "1. Values (40)";
  kazhi H = NewHierarchy(HierarchyList, CurrentHierarchy);
  kaza a = AddHierNode(H->k, {.name = "Left"});
  AppendMember(a->cluster, 1);
  AddHierNode(a, {.name = "Inner", .nodeType = 1});
  kaza b = AddHierNode(H->k, {.name = "Right", .nodeType = 2});
  AppendMember(b->cluster, 2);
  AddSubtreeVertexCounts(H->k);
  H->vsebina = "1. Tree (2)";
  CompleteCluster(12);

  ObjectWindows windows(qt.get());
  ShowPartitionEditor();
  windows.SyncAll();
  EXPECT_TRUE(windows.Partition()->Grid()->isVisible());
  EXPECT_TRUE(Rendered(*windows.Partition(), "partition_grid.png"));
  ViewPartition(C);
  windows.SyncAll();
  EXPECT_TRUE(Rendered(*windows.Partition(), "partition_listing.png"));

  ShowPermutationEditor();
  windows.SyncAll();
  EXPECT_TRUE(Rendered(*windows.Permutation(), "permutation_list.png"));

  ShowVectorEditor();
  windows.SyncAll();
  EXPECT_EQ(windows.Vector()->Cells()->columnCount(), 3);
  EXPECT_TRUE(Rendered(*windows.Vector(), "vector_grid.png"));
  ViewVector(V);
  windows.SyncAll();
  EXPECT_TRUE(Rendered(*windows.Vector(), "vector_listing.png"));

  ShowClusterEditor();
  windows.SyncAll();
  EXPECT_TRUE(Rendered(*windows.Cluster(), "cluster_editor.png"));

  ShowHierarchyTree();
  windows.SyncAll();
  windows.Hierarchy()->Tree()->expandAll();
  EXPECT_TRUE(Rendered(*windows.Hierarchy(), "hierarchy_tree.png"));

  NetworkViewText view;
  NetworkMatrixLines(CurrentNetwork, true, 5, 2, view);
  windows.ShowNetworkView(view);
  TextViewerWindow& viewer = *windows.NetworkViewer();
  EXPECT_TRUE(viewer.isVisible());
  EXPECT_EQ(Ss(viewer.windowTitle()), view.caption);
  EXPECT_EQ(viewer.Lines(), view.lines);
  EXPECT_TRUE(Rendered(viewer, "network_view.png"));
}

class ObjectWindowMenusTest : public ProgramTest {};

// The window as the user's hands find it.
void ShowActive(QWidget& window) {
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }));
}

// In the bar and in each menu of every object window, listing or editing, each shown item
// has an accelerator of its own, chosen as in the main and Draw windows' menus, and Alt
// with it opens the menu or runs the item.
TEST_F(ObjectWindowMenusTest, EveryObjectWindowHasAcceleratorsOfItsOwn) {
  const std::map<std::string, std::string> captions = {
      {"File1", "File"},           {"Save1", "Append to Report"},  {"SaveAs1", "Save As"},
      {"Redisplay1", "Redisplay"}, {"Edit1", "Edit"},              {"ChangeType1", "Change Type"},
      {"ChangeName1", "Change Name"}, {"ShowSubtree1", "Show Subtree"}, {"Up1", "Push Up"},
      {"Down", "Push Down"}};
  const auto caption = [&](const std::string& name) {
    const auto it = captions.find(name);
    return it == captions.end() ? "(" + name + ")" : it->second;
  };
  const std::string tree =
      " +\"Root\" 0 0.000 3 \"\"\n   +\"A\" 0 0.000 2 \"\"\n     *         1\n     *         2\n"
      "   +\"B\" 0 0.000 1 \"\"\n     *         3\n";
  ASSERT_TRUE(Main().OpenFiles({WriteTemp("four.net", "*Vertices 4\n*Edges\n1 2\n3 4\n"),
                                WriteTemp("classes.clu", "*Vertices 4\n1\n1\n2\n2\n"),
                                WriteTemp("values.vec", "*Vertices 4\n0.5\n1\n2\n3\n"),
                                WriteTemp("order.per", "*Vertices 4\n2\n1\n4\n3\n"),
                                WriteTemp("members.cls", "2\n1\n3\n"), WriteTemp("tree.hie", tree)}));
  ObjectWindows& objects = *program->Objects();
  const auto checkMenus = [&](QMainWindow& window) {
    SCOPED_TRACE(Ss(window.objectName()));
    ASSERT_TRUE(window.isVisible());
    for (const std::string& item : CheckAccelerators(window.menuBar()->actions(), caption))
      ADD_FAILURE() << item << " has no accelerator";
  };
  // Each editor (Redisplay shown, File hidden), then the hierarchy.
  const std::pair<const char*, QMainWindow*> editors[] = {{"Edit2", objects.Partition()},
                                                          {"Edit3", objects.Vector()},
                                                          {"Edit5", objects.Permutation()},
                                                          {"Edit6", objects.Cluster()},
                                                          {"Edit4", objects.Hierarchy()}};
  for (const auto& [item, window] : editors) {
    Action(item)->trigger();
    QApplication::processEvents();
    checkMenus(*window);
  }

  // The partition editor: Alt and Redisplay's key shows the partition again, its values
  // as wide as the largest now is.
  PartitionForm& partition = *objects.Partition();
  ASSERT_TRUE(partition.Redisplay1()->isVisible());
  EXPECT_EQ(AcceleratorOf(partition.Redisplay1()), QKeySequence("Alt+R"));
  CurrentPartition->p[1] = 12345;
  ShowActive(partition);
  PressKey(AcceleratorOf(partition.Redisplay1())[0].key(), Qt::AltModifier);
  EXPECT_EQ(PartitionWindow().valueWidth, 6);

  // The hierarchy: Edit and Push Down's key moves the node selected below the next one.
  HierarchyForm& hierarchy = *objects.Hierarchy();
  ShowActive(hierarchy);
  hierarchy.SelectRow(1);  // A
  QAction* edit = hierarchy.menuBar()->actions().at(1);
  ASSERT_EQ(Ss(edit->objectName()), "Edit1");
  PressKey(AcceleratorOf(edit)[0].key(), Qt::AltModifier);
  ASSERT_EQ(QApplication::activePopupWidget(), edit->menu());
  PressKey(AcceleratorOf(hierarchy.findChild<QAction*>("Down"))[0].key());
  EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
  const QModelIndex root = hierarchy.Nodes()->index(0, 0);
  EXPECT_TRUE(hierarchy.Nodes()->index(0, 0, root).data().toString().startsWith(" B"))
      << Ss(hierarchy.Nodes()->index(0, 0, root).data().toString());

  // The partition's listing (File shown, Redisplay hidden): Alt and File's key, then Save
  // As's key, writes the listing to the file chosen.
  QTest::mouseDClick(Main().Selector("Clustering")->lineEdit(), Qt::LeftButton);
  QApplication::processEvents();
  ASSERT_FALSE(partition.Redisplay1()->isVisible());
  checkMenus(partition);
  ShowActive(partition);
  PressKey(AcceleratorOf(partition.File1()->menuAction())[0].key(), Qt::AltModifier);
  ASSERT_EQ(QApplication::activePopupWidget(), partition.File1());
  const std::string listing = TempPath("listing.txt");
  DialogDriver driver;
  driver.Then(ChooseFile(listing));
  PressKey(AcceleratorOf(partition.SaveAs1())[0].key());
  EXPECT_TRUE(driver.Done());
  EXPECT_TRUE(std::filesystem::exists(listing));

  driver.Press(QMessageBox::Ok);  // the exit question: a network exists
  Main().close();
}

}  // namespace
}  // namespace omrex::test

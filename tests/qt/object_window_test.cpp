// Every object window renders offscreen into a PNG file: listings, grids, lists, the
// hierarchy tree, and a network view in the text viewer. With OMREX_SCREENSHOT_DIR set the
// pictures are also kept there.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QListView>
#include <QPixmap>
#include <QTableView>
#include <QTreeView>
#include <cstdlib>
#include <filesystem>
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

}  // namespace
}  // namespace omrex::test

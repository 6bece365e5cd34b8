// What the Draw window's menu shows after a drawing: the items of a partition drawn, the
// layouts of a zoomed view and the key Ctrl+K, the default Kamada-Kawai item, and the
// caption of the group a layout by groups lays out.
#include <string>
#include <vector>

#include "draw/draw_fixture.h"
#include "draw/layout_commands.h"
#include "ui/draw_window_menu.h"
#include "ui/main_menus.h"

namespace omrex::test {
namespace {

const MenuItem& Item(const char* name) {
  const MenuItem* item = DrawWindowMenu().Find(name);
  EXPECT_NE(item, nullptr) << name;
  return *item;
}

// The items that show Ctrl+K and can take it (visible, with a command).
std::vector<std::string> CtrlKItems() {
  std::vector<std::string> items;
  for (const MenuItem& item : DrawWindowMenu().Items())
    if (DrawMenuShortcut(item) == "Ctrl+K" && DrawMenuVisible(item) && DrawMenuEnabled(item))
      items.push_back(item.name);
  return items;
}

// Notes what the Component item shows whenever the menus change.
class CaptionHost : public DrawWindowHost {
 public:
  void ShowDrawWindow(const std::string&) override {}
  void Present(const RasterCanvas&) override {}
  void MenusChanged() override {
    const MenuItem& item = Item("Component1");
    shown.push_back(DrawMenuVisible(item) ? DrawMenuCaption(item) : "");
  }
  std::vector<std::string> shown;
};

class DrawMenuStatesTest : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    // Two components: a triangle and a path of three.
    Network(6, {{0.1, 0.1}, {0.3, 0.2}, {0.2, 0.4}, {0.6, 0.6}, {0.8, 0.7}, {0.9, 0.9}});
    Edge(1, 2);
    Edge(2, 3);
    Edge(3, 1);
    Edge(4, 5);
    Edge(5, 6);
    Partition({0, 1, 0, 2, 2, 0});
  }
  // Draws the network with or without the partition, in the view from x0 to x1.
  static void DrawWith(bool partition, double x0 = 0, double x1 = 1) {
    DrawState& st = Drawing();
    st.DrawWithPartition = partition;
    st.ViewMinX = x0;
    st.ViewMaxX = x1;
    DrawNetwork(st.MarkVerticesUsing, false);
  }
  static bool Shown(const char* name) { return DrawMenuVisible(Item(name)); }
};

TEST_F(DrawMenuStatesTest, ItemsOfAPartitionShowOnlyWithAPartitionDrawn) {
  const char* const partitionItems[] = {"usingPartition1",      "Layers1",
                                        "Grasp1",               "Fixselectedvertices1",
                                        "OptimizeinsideClustersonly1", "ResizeClusters1"};
  DrawWith(false);
  for (const char* name : partitionItems) EXPECT_FALSE(Shown(name)) << name;
  EXPECT_TRUE(Shown("Original1"));
  EXPECT_TRUE(Shown("Free1"));
  DrawWith(true);
  for (const char* name : partitionItems) EXPECT_TRUE(Shown(name)) << name;
  // A partition of another size is not drawn.
  Partition({1, 2});
  DrawWith(true);
  for (const char* name : partitionItems) EXPECT_FALSE(Shown(name)) << name;
}

TEST_F(DrawMenuStatesTest, ZoomedInXTheSelectedGroupTakesCtrlK) {
  const char* const wholeNetwork[] = {"Free1", "FreeonComponents1", "Fixfirstandlast1",
                                      "Fixoneinthemiddle1", "Spin1"};
  struct Case {
    bool partition;
    double x0, x1;
    bool zoomed;
  } cases[] = {{false, 0, 1, false}, {true, 0, 1, false}, {true, 0.2, 0.6, true},
               {false, 0, 0.5, true}, {true, 0.5, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x0 << ".." << c.x1 << " partition " << c.partition);
    DrawWith(c.partition, c.x0, c.x1);
    for (const char* name : wholeNetwork) EXPECT_EQ(Shown(name), !c.zoomed) << name;
    EXPECT_EQ(Shown("Selectedgrouponly1"), c.zoomed);
    EXPECT_EQ(Shown("Fixselectedvertices1"), !c.zoomed && c.partition);
    EXPECT_EQ(Shown("OptimizeinsideClustersonly1"), !c.zoomed && c.partition);
    // One item answers Ctrl+K: the layout of the selected group while zoomed.
    EXPECT_EQ(CtrlKItems(),
              std::vector<std::string>{c.zoomed ? "Selectedgrouponly1" : "Free1"});
  }
  // The zoom in y alone lays out the whole network.
  Drawing().ViewMinY = 0.3;
  DrawWith(false);
  EXPECT_EQ(CtrlKItems(), std::vector<std::string>{"Free1"});
}

TEST_F(DrawMenuStatesTest, TheLastKamadaKawaiCommandIsTheDefaultItem) {
  const auto defaults = [] {
    std::vector<std::string> names;
    for (const MenuItem* item : DrawWindowMenu().Children(Item("KamadaKawai2")))
      if (DrawMenuDefault(*item)) names.push_back(item->name);
    return names;
  };
  DrawWith(true);
  ASSERT_TRUE(RunDrawMenuItem("FreeonComponents1"));
  EXPECT_EQ(defaults(), std::vector<std::string>{"FreeonComponents1"});
  ASSERT_TRUE(RunDrawMenuItem("Fixfirstandlast1"));
  EXPECT_EQ(defaults(), std::vector<std::string>{"Fixfirstandlast1"});
  // Fruchterman-Reingold and Selected Group Only leave it.
  ASSERT_TRUE(RunDrawMenuItem("N2D2"));
  Drawing().ViewMaxX = 0.5;
  ASSERT_TRUE(RunDrawMenuItem("Selectedgrouponly1"));
  EXPECT_EQ(defaults(), std::vector<std::string>{"Fixfirstandlast1"});
  // A command that does not run becomes the default all the same, as its click is what
  // the menu remembers.
  Drawing().ViewMaxX = 1;
  CurrentPartition = nullptr;
  EXPECT_FALSE(RunDrawMenuItem("OptimizeinsideClustersonly1"));
  EXPECT_EQ(defaults(), std::vector<std::string>{"OptimizeinsideClustersonly1"});
}

TEST_F(DrawMenuStatesTest, LayoutsByGroupsShowTheGroupInTheComponentItem) {
  CaptionHost host;
  InstallDrawWindowHost(&host);
  DrawWith(false);
  EXPECT_FALSE(Shown("Component1"));
  host.shown.clear();
  ASSERT_TRUE(RunDrawMenuItem("FreeonComponents1"));
  const auto seen = [&](const char* caption) {
    return std::find(host.shown.begin(), host.shown.end(), caption) != host.shown.end();
  };
  EXPECT_TRUE(seen("Cluster: 1/2"));
  EXPECT_TRUE(seen("Cluster: 2/2"));
  // Gone after the run, with its first caption back.
  ASSERT_FALSE(host.shown.empty());
  EXPECT_EQ(host.shown.back(), "");
  EXPECT_FALSE(Shown("Component1"));
  EXPECT_EQ(DrawMenuCaption(Item("Component1")), "Component");
  // One group (a connected network): never shown.
  Edge(3, 4);
  host.shown.clear();
  ASSERT_TRUE(RunDrawMenuItem("FreeonComponents1"));
  EXPECT_FALSE(seen("Cluster: 1/1"));
  InstallDrawWindowHost(nullptr);
}

}  // namespace
}  // namespace omrex::test

// The Draw window's menu without the window: the table, the states its items show, and the
// commands this shell binds (zoom out, the Move menu, pictures, the project append, the
// colour panels of the Options window).
#include <filesystem>
#include <fstream>
#include <numbers>
#include <set>

#include "draw/draw_commands.h"
#include "draw/layout_commands.h"
#include "draw/draw_options.h"
#include "draw/draw_state.h"
#include "draw/mouse_handler.h"
#include "macro/macro_run.h"
#include "model/core/network.h"
#include "model/session/options.h"
#include "model/session/selectors.h"
#include "ui/colour_panels.h"
#include "ui/draw_window_menu.h"
#include "ui/main_menus.h"
#include "ui/macro_wiring.h"
#include "ui/open_files.h"
#include "ui/options_window_handlers.h"
#include "ui/shell_fixture.h"

namespace omrex::test {
namespace {

class DrawWindowMenuTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    SessionLogFileName = TempPath("log1.log");
  }
  static std::string Log() { return ReadFile(SessionLogFileName); }
};

TEST_F(DrawWindowMenuTest, EveryOptionCommandHasItsItem) {
  MenuTable& menu = DrawWindowMenu();
  EXPECT_TRUE(menu.Problems().empty()) << testing::PrintToString(menu.Problems());
  std::vector<std::string_view> names(DrawOptionItems().begin(), DrawOptionItems().end());
  names.insert(names.end(), DrawLayoutItems().begin(), DrawLayoutItems().end());
  for (std::string_view name : names) {
    const MenuItem* item = menu.Find(name);
    ASSERT_NE(item, nullptr) << name;
    EXPECT_TRUE(DrawMenuEnabled(*item)) << name;
    EXPECT_TRUE(IsDrawWindowItem(name));
  }
  std::vector<std::string> tops;
  for (const MenuItem* top : menu.TopMenus()) tops.push_back(top->caption);
  EXPECT_EQ(tops, (std::vector<std::string>{"Layout", "Layers", "Options", "Export", "Spin", "Move",
                                            "Info", "FishEye", "Previous", "Redraw", "Next",
                                            "ZoomOut", "Wait", "Component", ""}));
  // The main menu's View/Edit and the Draw window's GraphOnly share a name; each menu has
  // its own.
  EXPECT_NE(MainMenu().Find("Edit1")->handler, nullptr);
  EXPECT_NE(menu.Find("Edit1")->handler, nullptr);
  EXPECT_FALSE(IsDrawWindowItem("Draw1"));
}

TEST_F(DrawWindowMenuTest, ItemsShowTheOptionsAndTheDrawingState) {
  MenuTable& menu = DrawWindowMenu();
  const auto item = [&](const char* name) -> const MenuItem& { return *menu.Find(name); };
  EXPECT_TRUE(DrawMenuChecked(item("Edges2")));
  EXPECT_TRUE(DrawMenuDefault(item("Labels2")));
  EXPECT_FALSE(DrawMenuVisible(item("ZoomOut1")));
  EXPECT_FALSE(DrawMenuVisible(item("UseThirdPartitionforColorofSymbols1")));
  EXPECT_FALSE(DrawMenuEnabled(item("WaitDrawing")));
  ASSERT_TRUE(RunDrawMenuItem("Edges2"));
  EXPECT_FALSE(DrawMenuChecked(item("Edges2")));
  ASSERT_TRUE(RunDrawMenuItem("No1"));
  EXPECT_TRUE(DrawMenuDefault(item("No1")));
  EXPECT_FALSE(DrawMenuDefault(item("Labels2")));
  ui.Answer("0");
  ASSERT_TRUE(RunDrawMenuItem("ofVertices1"));
  EXPECT_EQ(DrawMenuCaption(item("ofVertices1")), "of Vertices (AutoSize)");
  EXPECT_TRUE(DrawMenuChecked(item("ofVertices1")));
  DrawWindowOptions().MaxNumber = 3;
  EXPECT_EQ(DrawMenuCaption(item("Next1")), "Next(3)");
  // Move > Fix: x and y exclude the radius.
  ASSERT_TRUE(RunDrawMenuItem("radius1"));
  ASSERT_TRUE(RunDrawMenuItem("x2"));
  EXPECT_TRUE(DrawMenuChecked(item("x2")));
  EXPECT_FALSE(DrawMenuChecked(item("radius1")));
  ASSERT_TRUE(RunDrawMenuItem("ClosestClassandLower1"));
  EXPECT_EQ(MoveMenuOptions().grasp, GraspMode::ClassAndLower);
  EXPECT_FALSE(DrawMenuChecked(item("ClosestClassonly1")));
  // Items of commands not built are disabled and do nothing (while there are any).
  for (const MenuItem& unbuilt : menu.Items())
    // Component1 only shows the group a layout by groups is at.
    if (unbuilt.kind == MenuKind::Command && !unbuilt.handler && unbuilt.name != "Component1") {
      EXPECT_FALSE(DrawMenuEnabled(unbuilt)) << unbuilt.name;
      EXPECT_FALSE(RunDrawMenuItem(unbuilt.name)) << unbuilt.name;
      break;
    }
}

// The line-value pictures of SVG take their colours and widths from a level of their own,
// Line Values > Options, beside the two kinds of picture; the colours exclude each other.
TEST_F(DrawWindowMenuTest, LineValuePictureOptionsHaveTheirOwnLevel) {
  MenuTable& menu = DrawWindowMenu();
  const struct {
    const char* caption;
    const char* name;
  } options[] = {{"Different Colors", "UseColors1"},
                 {"GreyScale", "UseGrayScale1"},
                 {"Different Widths", "DifferentWidths1"}};
  for (const auto& o : options) {
    SCOPED_TRACE(o.caption);
    ASSERT_NE(menu.Find(o.name), nullptr);
    EXPECT_EQ(
        menu.FindByPath(std::string("Export > 2D > SVG > Line Values > Options > ") + o.caption),
        menu.Find(o.name));
    EXPECT_EQ(menu.FindByPath(std::string("Export > 2D > SVG > Line Values > ") + o.caption),
              nullptr);
  }
  EXPECT_NE(menu.FindByPath("Export > 2D > SVG > Line Values > Classes"), nullptr);
  EXPECT_NE(menu.FindByPath("Export > 2D > SVG > Line Values > Nested Classes"), nullptr);
  ASSERT_TRUE(RunDrawMenuItem("UseGrayScale1"));
  ASSERT_TRUE(RunDrawMenuItem("UseColors1"));
  EXPECT_TRUE(DrawMenuChecked(*menu.Find("UseColors1")));
  EXPECT_FALSE(DrawMenuChecked(*menu.Find("UseGrayScale1")));
}

TEST_F(DrawWindowMenuTest, GridAndCirclesSetTheSnappingSteps) {
  DrawState& st = Drawing();
  ui.Answer("9\n0");
  AskMoveGrid();
  EXPECT_DOUBLE_EQ(st.GridStepX, 0.1);
  EXPECT_EQ(st.GridStepY, 0.0);
  // A bad entry warns and asks again with the answers as typed; Cancel switches snapping off.
  ui.Answer("-1\n4");
  AskMoveGrid();
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Input Number of Positions in x-direction."});
  EXPECT_EQ(st.GridStepX, 0.0);
  EXPECT_EQ(st.GridStepY, 0.0);
  ui.Answer("4\n8");
  AskMoveCircles();
  EXPECT_DOUBLE_EQ(st.GridStepX, -0.125);
  EXPECT_DOUBLE_EQ(st.GridStepY, -std::numbers::pi / 4);
  ui.Answer("x\n8");
  AskMoveCircles();
  EXPECT_EQ(ui.warnings.back(), "Input Number of Circles.");
  EXPECT_EQ(st.GridStepX, 0.0);
}

TEST_F(DrawWindowMenuTest, ZoomOutAndRedrawReturnToTheWholeSquare) {
  DrawState& st = Drawing();
  EXPECT_FALSE(ZoomOut());
  st.ZoomHistory = {ZoomNode{}, ZoomNode{0.2, 0.2, 0.6, 0.6}};
  st.ViewMinX = 0.7;
  st.ViewMinY = 0.1;
  st.ViewMaxX = 0.9;
  st.ViewMaxY = 0.3;  // moved out of the saved view
  ASSERT_TRUE(RunDrawMenuItem("ZoomOut1"));
  EXPECT_NEAR(st.ViewMinX, 0.6, 1e-12);
  EXPECT_NEAR(st.ViewMaxX, 1.0, 1e-12);
  EXPECT_EQ(st.ZoomHistory.size(), 1u);
  EXPECT_TRUE(DrawMenuVisible(*DrawWindowMenu().Find("ZoomOut1")));
  const int resets = DrawMouseResets();
  ASSERT_TRUE(RunDrawMenuItem("Redraw1"));
  EXPECT_EQ((ZoomNode{st.ViewMinX, st.ViewMinY, st.ViewMaxX, st.ViewMaxY}), ZoomNode{});
  EXPECT_EQ(DrawMouseResets(), resets + 1);
}

TEST_F(DrawWindowMenuTest, ColourPanelsExchangeClassesAndSetOrders) {
  std::string shown;
  Shell().showOptionsPanel = [&](const std::string& panel, const std::string& caption) {
    shown = panel + " / " + caption;
  };
  ASSERT_TRUE(RunDrawMenuItem("Vertices2"));
  EXPECT_EQ(shown, "GroupBox3 / Vertices Partition Colors");
  EXPECT_EQ(ColourPanels().button5, "Vertex Colors <- Relation Colors");
  // Panel 3 (Red), asked again after 40, exchanged with class 0 (Cyan).
  ui.Answer("40");
  ui.Answer("0");
  ASSERT_TRUE(OptionsButtonClick("Panel3"));
  EXPECT_EQ(ColourPanelAt(3).hint, "Cyan");
  EXPECT_EQ(ColourPanelAt(0).hint, "Red");
  EXPECT_EQ(ColourPanels().flashed, 0);
  // Its own number leaves the table as it was.
  const ColourOrder before = Options().PartitionColors;
  ui.Answer("5");
  ASSERT_TRUE(OptionsButtonClick("Panel5"));
  EXPECT_EQ(Options().PartitionColors, before);
  // White numbers on the dark colours.
  ASSERT_TRUE(OptionsButtonClick("Button1"));
  std::set<int> white;
  for (int k = 0; k < 40; ++k)
    if (ColourPanelAt(k).whiteText) white.insert(k);
  EXPECT_EQ(white, (std::set<int>{4, 8, 9, 12, 13, 14, 18, 33, 35, 37, 39}));
  ASSERT_TRUE(OptionsButtonClick("Button2"));
  EXPECT_TRUE(ColourPanelAt(1).whiteText);   // Black
  EXPECT_FALSE(ColourPanelAt(0).whiteText);  // Gray15
  EXPECT_EQ(ColourPanelAt(0).hint, "Gray15");
  // Relation colours, grey scale 2: relation 1 is Gray10; copy takes the vertex colours.
  ASSERT_TRUE(RunDrawMenuItem("RelationColors1"));
  ASSERT_TRUE(OptionsButtonClick("Button3"));
  EXPECT_EQ(ColourPanelAt(1).hint, "Gray10");
  ASSERT_TRUE(OptionsButtonClick("Button5"));
  EXPECT_EQ(Options().RelationColors, Options().PartitionColors);
  ASSERT_TRUE(OptionsButtonClick("Button1"));
  EXPECT_EQ(Options().RelationColors, RelationColourOrder());
  ASSERT_TRUE(RunDrawMenuItem("Font2"));
  EXPECT_EQ(ColourPanels().button1, "Default Symbols / Font Colors");
  ASSERT_TRUE(OptionsButtonClick("Button1"));
  EXPECT_EQ(Options().PartitionColors2, SecondPartitionColourOrder());
}

// Every item of the window that is not a submenu or a separator runs a command (the steps
// a run of Previous or Next has left and the group a layout by groups is at only show
// themselves); Given z is an option of the energy layouts, checked and cleared by its item
// and by a replayed GIVENZ line.
TEST_F(DrawWindowMenuTest, EveryItemRunsACommandAndGivenZIsAnOption) {
  MenuTable& menu = DrawWindowMenu();
  for (const MenuItem& item : menu.Items()) {
    if (item.kind == MenuKind::Submenu || item.kind == MenuKind::Separator) continue;
    if (item.name == "Wait2" || item.name == "Component1") continue;
    EXPECT_NE(item.handler, nullptr) << item.name;
  }
  const MenuItem& givenZ = *menu.Find("Givenz1");
  EXPECT_EQ(menu.FindByPath("Layout > Energy > Starting Positions > Given z"), &givenZ);
  EXPECT_TRUE(DrawMenuEnabled(givenZ));
  EXPECT_FALSE(DrawMenuChecked(givenZ));
  ASSERT_TRUE(RunDrawMenuItem("Givenz1"));
  EXPECT_TRUE(DrawWindowOptions().Givenz1);
  EXPECT_TRUE(DrawMenuChecked(givenZ));
  ASSERT_TRUE(RunDrawMenuItem("Givenz1"));
  EXPECT_FALSE(DrawMenuChecked(givenZ));

  InstallMacroWiring();
  ASSERT_TRUE(PlayMacroFile(WriteTemp("on.mcr", "GIVENZ ON\n"), true));
  EXPECT_TRUE(DrawWindowOptions().Givenz1);
  ASSERT_TRUE(PlayMacroFile(WriteTemp("off.mcr", "GIVENZ OFF\n"), true));
  EXPECT_FALSE(DrawWindowOptions().Givenz1);
}

// The hand-over to VOSviewer is an export of the picture; the spin step shows as the window
// starts with it until a step is chosen, and then with three decimals, whatever the step
// (2 included).
TEST_F(DrawWindowMenuTest, VosviewerIsAnExportAndTheSpinStepStartsWholeDegrees) {
  MenuTable& menu = DrawWindowMenu();
  EXPECT_EQ(menu.FindByPath("Export > 2D > VOSviewer > Send to VOSviewer"), menu.Find("SendtoVosviewer1"));
  EXPECT_EQ(menu.FindByPath("Export > 2D > VOSviewer > Locate VOSviewer"), menu.Find("LocateVosviewer1"));
  EXPECT_EQ(menu.FindByPath("Layout > VOSviewer"), nullptr);
  const MenuItem& step = *menu.Find("Stepindegrees21");
  EXPECT_EQ(DrawMenuCaption(step), "Step in degrees: 2");
  const struct {
    const char* answer;
    const char* caption;
  } steps[] = {{"2", "Step in Degrees: 2.000"},
               {"7.5", "Step in Degrees: 7.500"},
               {"0.25", "Step in Degrees: 0.250"},
               {"2", "Step in Degrees: 2.000"}};
  for (const auto& c : steps) {
    ui.Answer(c.answer);
    ASSERT_TRUE(RunDrawMenuItem("Stepindegrees21")) << c.answer;
    EXPECT_EQ(DrawMenuCaption(step), c.caption) << c.answer;
  }
  // Cancel keeps the step and its caption.
  ASSERT_FALSE(RunDrawMenuItem("Stepindegrees21"));
  EXPECT_EQ(DrawMenuCaption(step), "Step in Degrees: 2.000");
}

// Each Info item makes the partition of the vertices it marks current and draws it; the
// main window's partition selector lists that partition and names it, so Partition Info
// speaks of the object the selector shows.
TEST_F(DrawWindowMenuTest, LayoutInfoPartitionsAreShownInTheMainWindow) {
  ASSERT_TRUE(OpenFileByExtension(WriteTemp(
      "laid.net", "*Vertices 4\n1 \"a\" 0.1 0.1 0.5\n2 \"b\" 0.5 0.1 0.5\n3 \"c\" 0.1 0.3 0.5\n"
                  "4 \"d\" 0.9 0.9 0.5\n*Edges\n1 2\n1 3\n3 4\n")));
  const SelectorModel& partitions = MainSelectors().Clustering;
  for (const char* item : {"ClosestVertices1", "SmallestAngle1", "ShortestLongestLine1", "NoofCrossings1",
                           "VertexClosesttoLine1", "AllProperties1"}) {
    SCOPED_TRACE(item);
    const clu1* before = CurrentPartition;
    ASSERT_TRUE(RunDrawMenuItem(item));
    ASSERT_NE(CurrentPartition, before);
    EXPECT_EQ(CurrentPartition->vsebina.substr(CurrentPartition->vsebina.find('.')), ". Layout info of N1 (4)");
    EXPECT_EQ(partitions.text, CurrentPartition->vsebina);
    ASSERT_FALSE(partitions.items.empty());
    EXPECT_EQ(partitions.items.back(), CurrentPartition->vsebina);
    EXPECT_EQ(partitions.itemIndex, static_cast<int>(partitions.items.size()) - 1);
  }
  EXPECT_EQ(partitions.items.size(), 6u);
}

}  // namespace
}  // namespace omrex::test

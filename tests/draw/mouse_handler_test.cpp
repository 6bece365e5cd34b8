// The mouse in the Draw window without a window: presses, moves and releases on a surface
// of 100 x 100 pixels (so a pixel is 0.01 of the layout square) that records what is
// painted on it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>

#include "draw/draw_options.h"
#include "draw/layout_commands.h"
#include "draw/draw_state.h"
#include "draw/line_editor.h"
#include "draw/mouse_handler.h"
#include "draw/recording_canvas.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/replay/replay_frame.h"
#include "model/session/command_memory.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "support/fixture.h"

namespace omrex::test {
namespace {

class TestSurface : public MouseSurface {
 public:
  Canvas* WindowCanvas() override { return &canvas; }
  void ShowZoomFrame(bool shown, int x1, int y1, int x2, int y2) override {
    frameShown = shown;
  }
  void ShowToolTip(const std::string& text) override { tooltip = text; }
  bool OpenUrl(const std::string& program, const std::string& url) override {
    opened.push_back(program + " | " + url);
    return true;
  }
  RecordingCanvas canvas{100, 100};
  bool frameShown = false;
  std::string tooltip;
  std::vector<std::string> opened;
};

class MouseTest : public OmrexTest {
 protected:
  void SetUp() override {
    OmrexTest::SetUp();
    ResetDrawState();
    ResetDrawOptions();
    ResetMoveOptions();
    ResetLineEditor();
    Drawing().ClientWidth = Drawing().ClientHeight = 100;
    SessionLogFileName = TempPath("log1.log");
    std::remove(SessionLogFileName.c_str());
  }
  void TearDown() override {
    ResetDrawState();
    ResetDrawOptions();
    ResetMoveOptions();
    ResetLineEditor();
    CommandMemory().Reset();
    OmrexTest::TearDown();
  }
  // A network of vertices at the given layout points.
  static void Net(std::vector<std::pair<double, double>> points) {
    CreateNetwork(CurrentNetwork, static_cast<int32_t>(points.size()), 0);
    for (size_t k = 0; k < points.size(); ++k) {
      CurrentNetwork->vd[k + 1]->x = points[k].first;
      CurrentNetwork->vd[k + 1]->y = points[k].second;
    }
  }
  static void Classes(std::vector<int32_t> values) {
    clu1* P = NewPartition(PartitionList, CurrentPartition, static_cast<int32_t>(values.size()), true);
    for (size_t k = 0; k < values.size(); ++k) P->p[k + 1] = values[k];
    Drawing().DrawWithPartition = true;
  }
  std::vector<std::string> Log() const {
    std::vector<std::string> lines;
    std::ifstream in(SessionLogFileName);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  void Drag(MouseButton b, MouseKeys keys, int x1, int y1, int x2, int y2) {
    mouse.Press(b, MouseKeys::None, x1, y1);
    mouse.Move(b == MouseButton::Left, b == MouseButton::Right, x2, y2);
    mouse.Release(b, keys, x2, y2);
  }
  void Click(MouseButton b, MouseKeys keys, int x, int y) {
    mouse.Press(b, MouseKeys::None, x, y);
    mouse.Release(b, keys, x, y);
  }
  static double X(int v) { return CurrentNetwork->vd[v]->x; }
  static double Y(int v) { return CurrentNetwork->vd[v]->y; }

  TestSurface surface;
  DrawMouse mouse{surface};
};

TEST(MouseGeometry, SnappingToGridAndCircles) {
  struct Case {
    double x, step, snapped;
  };
  const Case grid[] = {{0.96, 0.1, 0.9}, {0.02, 0.1, 0.1}, {0.44, 0.1, 0.4},
                       {0.46, 0.1, 0.5}, {0.5, 0.25, 0.5}, {0.3, 0.0, 0.3}};
  for (const Case& c : grid) EXPECT_NEAR(SnapToGrid(c.x, c.step), c.snapped, 1e-12) << c.x;
  // Only the axes with a positive step snap.
  const SnapPoint off = SnapOffsets(0.96, 0.33, 0.1, 0.0);
  EXPECT_NEAR(off.x, -0.06, 1e-12);
  EXPECT_EQ(off.y, 0.0);
  // Circles of radius step 0.1 and 8 points: (0.5 + 0.23, 0.5 + 0.02) goes to radius 0.2 at
  // angle 0; a point far out stays on the outermost circle 0.5.
  const double step = -2 * std::numbers::pi / 8;
  const SnapPoint c1 = SnapToCircles(0.73, 0.52, -0.1, step);
  EXPECT_NEAR(c1.x, 0.7, 1e-12);
  EXPECT_NEAR(c1.y, 0.5, 1e-12);
  const SnapPoint c2 = SnapToCircles(0.5, 1.4, -0.1, step);
  EXPECT_NEAR(c2.x, 0.5, 1e-12);
  EXPECT_NEAR(c2.y, 1.0, 1e-12);
  EXPECT_NEAR(PolarAngle(0, -1), 1.5 * std::numbers::pi, 1e-12);
}

TEST(MouseGeometry, ZoomRectanglesAndZoomingOut) {
  const ZoomNode whole;
  // Corners in any order; fractions of the view saved.
  EXPECT_EQ(ZoomedView(whole, 75, 20, 25, 60, 100, 100), (ZoomNode{0.25, 0.2, 0.75, 0.6}));
  EXPECT_EQ(ZoomedView({0.5, 0.5, 1, 1}, 0, 0, 50, 50, 100, 100), (ZoomNode{0.5, 0.5, 0.75, 0.75}));
  // Back to the saved view when the view lies inside it; after panning the view is widened
  // about its own centre, kept in the square.
  EXPECT_EQ(ZoomOutView({0.3, 0.3, 0.4, 0.4}, {0.2, 0.2, 0.6, 0.6}), (ZoomNode{0.2, 0.2, 0.6, 0.6}));
  const ZoomNode panned = ZoomOutView({0.7, 0.1, 0.9, 0.3}, {0.2, 0.2, 0.6, 0.6});
  EXPECT_NEAR(panned.minX, 0.6, 1e-12);
  EXPECT_NEAR(panned.maxX, 1.0, 1e-12);
  EXPECT_NEAR(panned.minY, 0.0, 1e-12);
  EXPECT_NEAR(panned.maxY, 0.4, 1e-12);
}

TEST_F(MouseTest, HitTestsFollowTheShapes) {
  Net({{0.2, 0.2}, {0.5, 0.2}, {0.8, 0.2}, {0.2, 0.6}, {0.5, 0.6}});
  const auto describe = [](int v, const char* text) {
    CurrentNetwork->vd[v]->opis = std::make_shared<std::string>(text);
  };
  describe(2, " box ");
  describe(3, " diamond ");
  describe(4, " triangle ");
  describe(5, " ellipse x_fact 2 ");
  // Half-size 8 pixels; the pixel (x, y) of each case with the vertex it hits (0: none).
  struct Case {
    int x, y, vertex;
  };
  const Case cases[] = {
      {20, 20, 1}, {27, 20, 1}, {26, 26, 0},   // circle: distance below 8
      {57, 27, 2}, {58, 20, 0},                // box: |dx| < 8 and |dy| < 8
      {80, 31, 3}, {87, 27, 0},                // diamond reaches 1.4 sy along an axis
      {20, 52, 4}, {28, 67, 0}, {12, 66, 0},   // triangle: apex above, base below
      {50, 60, 5}, {62, 60, 0},                // ellipse; x_fact counts only with Realsizes1
  };
  for (const Case& c : cases) EXPECT_EQ(DrawMouse::VertexAt(c.x, c.y), c.vertex) << c.x << "," << c.y;
  DrawWindowOptions().Realsizes1 = true;
  EXPECT_EQ(DrawMouse::VertexAt(62, 60), 5);
  // The first vertex in number order wins where figures overlap.
  Net({{0.5, 0.5}, {0.52, 0.5}});
  EXPECT_EQ(DrawMouse::VertexAt(51, 50), 1);
}

TEST_F(MouseTest, DraggingAVertexWithTheFixedAxisAndTheGrabOffset) {
  Net({{0.5, 0.5}, {0.1, 0.1}});
  AddLine(CurrentNetwork, LineSpec{.from = 1, .to = 2});
  // Grabbed 3 pixels left of its centre: it follows the mouse with that offset.
  Drag(MouseButton::Left, MouseKeys::None, 47, 50, 67, 80);
  EXPECT_NEAR(X(1), 0.7, 1e-12);
  EXPECT_NEAR(Y(1), 0.8, 1e-12);
  // The line and the vertex were erased and painted again on the window's picture.
  const auto& calls = surface.canvas.Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front().kind, RecordingCanvas::Kind::Line);
  EXPECT_EQ(calls.front().pen.colour, Drawing().DrawBackGroundColor);

  MoveMenuOptions().x2 = true;  // x fixed: only y follows
  Drag(MouseButton::Left, MouseKeys::None, 70, 80, 20, 30);
  EXPECT_NEAR(X(1), 0.7, 1e-12);
  EXPECT_NEAR(Y(1), 0.3, 1e-12);
  MoveMenuOptions().y2 = true;  // both fixed: nothing moves
  Drag(MouseButton::Left, MouseKeys::None, 70, 30, 10, 90);
  EXPECT_NEAR(X(1), 0.7, 1e-12);
  EXPECT_NEAR(Y(1), 0.3, 1e-12);
  // Outside the client area the drag is not followed.
  MoveMenuOptions() = MoveOptions{};
  Drag(MouseButton::Left, MouseKeys::None, 70, 30, 150, 30);
  EXPECT_NEAR(X(1), 0.7, 1e-12);
}

// Every move repaints the neighbours of the dragged vertex: each label is erased first and
// painted once, also for a neighbour joined by two lines, so no text is painted over itself.
TEST_F(MouseTest, DraggingRepaintsEachNeighbourLabelOnceAfterErasingIt) {
  Net({{0.5, 0.5}, {0.2, 0.2}, {0.8, 0.2}});
  const char* labels[] = {"", "centre", "twice", "once"};
  for (int v = 1; v <= 3; ++v) CurrentNetwork->vd[v]->id = labels[v];
  AddLine(CurrentNetwork, LineSpec{.from = 1, .to = 2});
  AddLine(CurrentNetwork, LineSpec{.from = 2, .to = 1});
  AddLine(CurrentNetwork, LineSpec{.from = 1, .to = 3, .edge = true});
  const TColor background = Drawing().DrawBackGroundColor;
  mouse.Press(MouseButton::Left, MouseKeys::None, 50, 50);
  for (int step = 1; step <= 3; ++step) {
    surface.canvas.Clear();
    mouse.Move(true, false, 50, 50 + 10 * step);
    for (const char* label : {"twice", "once", "centre"}) {
      std::vector<bool> erased;
      for (const RecordingCanvas::Call& c : surface.canvas.Of(RecordingCanvas::Kind::Text))
        if (c.text == label) erased.push_back(c.font.colour == background && c.opaque);
      EXPECT_EQ(erased, (std::vector<bool>{true, false})) << label << " at step " << step;
    }
  }
  mouse.Release(MouseButton::Left, MouseKeys::None, 50, 80);
  EXPECT_NEAR(Y(1), 0.8, 1e-12);
}

TEST_F(MouseTest, RadiusDragKeepsTheDistanceFromTheCentre) {
  Net({{0.8, 0.5}});
  MoveMenuOptions().radius1 = true;
  Drag(MouseButton::Left, MouseKeys::None, 80, 50, 50, 10);
  EXPECT_NEAR(std::hypot(X(1) - 0.5, Y(1) - 0.5), 0.3, 1e-9);
  EXPECT_NEAR(X(1), 0.5, 1e-9);
  EXPECT_NEAR(Y(1), 0.2, 1e-9);
  // The circle and its centre dot were painted in green.
  bool green = false;
  for (const auto& call : surface.canvas.Calls())
    if (call.kind == RecordingCanvas::Kind::Polyline && call.pen.colour == 0x008000) green = true;
  EXPECT_TRUE(green);
}

TEST_F(MouseTest, GrabbingAClassMovesItsMembersWhateverItsNumber) {
  // Classes 0, negative and the missing code are classes like any other.
  Net({{0.2, 0.2}, {0.3, 0.2}, {0.8, 0.8}, {0.6, 0.6}});
  Classes({-3, -3, 999999999, 0});
  Drag(MouseButton::Left, MouseKeys::None, 25, 30, 35, 40);  // nearest: vertex 2, class -3
  EXPECT_NEAR(X(1), 0.3, 1e-12);
  EXPECT_NEAR(Y(2), 0.3, 1e-12);
  EXPECT_NEAR(X(3), 0.8, 1e-12);
  EXPECT_NEAR(X(4), 0.6, 1e-12);
  Drag(MouseButton::Left, MouseKeys::None, 90, 90, 80, 90);  // class 999999999
  EXPECT_NEAR(X(3), 0.7, 1e-12);
  EXPECT_NEAR(X(4), 0.6, 1e-12);
  // With Closest Class and Higher, class 0 and the missing code move with class 0.
  MoveMenuOptions().grasp = GraspMode::ClassAndHigher;
  Drag(MouseButton::Left, MouseKeys::None, 68, 52, 68, 42);  // free space nearest to 4
  EXPECT_NEAR(Y(3), 0.7, 1e-12);
  EXPECT_NEAR(Y(4), 0.5, 1e-12);
  EXPECT_NEAR(Y(1), 0.3, 1e-12);
}

TEST_F(MouseTest, ClassCountingRaisesAndLowersAndLogsEveryVertex) {
  Net({{0.2, 0.2}, {0.4, 0.4}, {0.9, 0.9}});
  Classes({0, 2, 5});
  // Alt-click on a vertex of class 0: it stays 0 and still logs.
  Click(MouseButton::Left, MouseKeys::Alt, 20, 20);
  EXPECT_EQ(CurrentPartition->p[1], 0);
  EXPECT_EQ(Log(), std::vector<std::string>{"C 1 PUT 1 0"});
  // Shift-click raises it.
  Click(MouseButton::Left, MouseKeys::Shift, 20, 20);
  EXPECT_EQ(CurrentPartition->p[1], 1);
  // A middle click on empty space while zoomed raises every vertex in view.
  DrawState& st = Drawing();
  st.ViewMinX = st.ViewMinY = 0.0;
  st.ViewMaxX = st.ViewMaxY = 0.5;
  Click(MouseButton::Middle, MouseKeys::None, 90, 10);
  EXPECT_EQ(CurrentPartition->p[1], 2);
  EXPECT_EQ(CurrentPartition->p[2], 3);
  EXPECT_EQ(CurrentPartition->p[3], 5);
  const std::vector<std::string> log = Log();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[2], "C 1 PUT 1 2");
  EXPECT_EQ(log[3], "C 1 PUT 2 3");
  // Without a partition drawn the middle button does nothing.
  st.DrawWithPartition = false;
  Click(MouseButton::Middle, MouseKeys::None, 90, 10);
  EXPECT_EQ(Log().size(), 4u);
}

TEST_F(MouseTest, RightClicksOpenTheLineEditorOrTheVertexAddress) {
  Net({{0.5, 0.5}, {0.2, 0.2}});
  CurrentNetwork->vd[1]->opis = std::make_shared<std::string>(" URL \"http://x.org/a b\" ");
  // A drag narrower than 0.005 of the square is a click.
  Drag(MouseButton::Right, MouseKeys::None, 50, 50, 50, 55);
  EXPECT_TRUE(LineEditor().visible);
  EXPECT_EQ(LineEditor().vertex, 1);
  EXPECT_TRUE(LineEditorFromDraw);
  EXPECT_TRUE(Drawing().ZoomHistory.empty());
  EXPECT_DOUBLE_EQ(Drawing().ViewMaxX, 1.0);
  // With Ctrl and no browser set nothing opens; with one the address is one argument.
  ResetLineEditor();
  Click(MouseButton::Right, MouseKeys::Ctrl, 50, 50);
  EXPECT_TRUE(surface.opened.empty());
  EXPECT_FALSE(LineEditor().visible);
  CommandMemory().SetHint("WebBrowser1", "/usr/bin/browser");
  Click(MouseButton::Right, MouseKeys::Ctrl, 50, 50);
  EXPECT_EQ(surface.opened, std::vector<std::string>{"/usr/bin/browser | http://x.org/a b"});
  // Ctrl with Shift is no single key: the line editor opens.
  Click(MouseButton::Right, MouseKeys::Other, 50, 50);
  EXPECT_TRUE(LineEditor().visible);
  // On empty space nothing opens.
  ResetLineEditor();
  Click(MouseButton::Right, MouseKeys::None, 90, 10);
  EXPECT_FALSE(LineEditor().visible);
}

TEST_F(MouseTest, RightDragZoomsAndKeepsTheViewBefore) {
  Net({{0.5, 0.5}});
  mouse.Press(MouseButton::Right, MouseKeys::None, 20, 30);
  mouse.Move(false, true, 60, 70);
  EXPECT_TRUE(surface.frameShown);
  // The view box is untouched while the rectangle is dragged.
  EXPECT_DOUBLE_EQ(Drawing().ViewMaxX, 1.0);
  mouse.Release(MouseButton::Right, MouseKeys::None, 60, 70);
  EXPECT_FALSE(surface.frameShown);
  const DrawState& st = Drawing();
  EXPECT_EQ((ZoomNode{st.ViewMinX, st.ViewMinY, st.ViewMaxX, st.ViewMaxY}),
            (ZoomNode{0.2, 0.3, 0.6, 0.7}));
  ASSERT_EQ(st.ZoomHistory.size(), 1u);
  EXPECT_EQ(st.ZoomHistory.back(), ZoomNode{});
}

TEST_F(MouseTest, ASecondPressWhileHeldIsIgnored) {
  Net({{0.5, 0.5}, {0.2, 0.2}});
  mouse.Press(MouseButton::Left, MouseKeys::None, 50, 50);
  mouse.Press(MouseButton::Right, MouseKeys::None, 20, 20);
  mouse.Move(true, true, 70, 50);  // ignored while two presses are pending
  EXPECT_NEAR(X(1), 0.5, 1e-12);
  mouse.Release(MouseButton::Right, MouseKeys::None, 70, 50);
  EXPECT_EQ(mouse.State().grab, GrabKind::Vertex);
  mouse.Move(true, false, 70, 50);
  mouse.Release(MouseButton::Left, MouseKeys::None, 70, 50);
  EXPECT_NEAR(X(1), 0.7, 1e-12);
  EXPECT_EQ(mouse.State().grab, GrabKind::None);
  EXPECT_TRUE(Drawing().ZoomHistory.empty());
}

TEST_F(MouseTest, TooltipsShowLabelsNumbersAndVectorValues) {
  Net({{0.5, 0.5}});
  CurrentNetwork->vd[1]->id = "First\\nSecond";
  DrawWindowOptions().LabelsasTooltips1 = true;
  mouse.Move(false, false, 50, 50);
  EXPECT_EQ(surface.tooltip, "First\nSecond");
  Drawing().LabelStart = 3;
  Drawing().LabelStop = 5;
  mouse.Move(false, false, 51, 50);
  EXPECT_EQ(surface.tooltip, "rst");
  Drawing().MarkVerticesUsing = MarkNumbers;
  DrawWindowOptions().VectorValues1 = true;
  vec* V = NewVector(VectorList, CurrentVector, 1);
  V->p[1] = 2.5;
  mouse.Move(false, false, 50, 51);
  EXPECT_EQ(surface.tooltip, "[2.50] \n1");
  mouse.Move(false, false, 90, 90);
  EXPECT_EQ(surface.tooltip, "");
}

// Leaving the fish-eye view with Keep: the transformation about the pressed point stays and
// is logged; its line replays to the same coordinates and logs itself again.
TEST_F(MouseTest, AKeptFisheyeIsLoggedAndReplays) {
  for (const bool cartesian : {true, false}) {
    SCOPED_TRACE(cartesian);
    ResetDrawState();
    Drawing().ClientWidth = Drawing().ClientHeight = 100;
    std::remove(SessionLogFileName.c_str());
    Net({{0.2, 0.3}, {0.5, 0.5}, {0.9, 0.7}, {0.45, 0.55}});
    std::vector<double> xs, ys;
    for (int v = 0; v <= 4; ++v) {
      xs.push_back(v ? X(v) : 0);
      ys.push_back(v ? Y(v) : 0);
    }
    DrawOptions& o = DrawWindowOptions();
    o.Fisheye2Tag = cartesian ? -1 : -2;
    o.Polar2Tag = CurrentNetwork->oznaka_tabele;
    o.Fisheye2Hint = "1.5";
    Drawing().FisheyeX = xs;
    Drawing().FisheyeY = ys;
    ui.Answer("yes");
    Click(MouseButton::Left, MouseKeys::None, 40, 45);
    const std::vector<std::string> logged = Log();
    ASSERT_EQ(logged.size(), 1u);
    const std::string start = "E " + std::to_string(CurrentNetwork->oznaka_tabele) +
                              (cartesian ? " FISHEYECART 1.5 " : " FISHEYEPOLAR 1.5 ");
    EXPECT_EQ(logged[0].rfind(start, 0), 0u) << logged[0];
    std::vector<double> keptX, keptY;
    bool moved = false;
    for (int v = 1; v <= 4; ++v) {
      keptX.push_back(X(v));
      keptY.push_back(Y(v));
      moved |= X(v) != xs[v] || Y(v) != ys[v];
    }
    EXPECT_TRUE(moved);

    for (int v = 1; v <= 4; ++v) {
      CurrentNetwork->vd[v]->x = xs[v];
      CurrentNetwork->vd[v]->y = ys[v];
    }
    o.Fisheye2Hint = "7";  // the line carries its own distortion
    MacroLine line(logged[0]);
    const CommandRecord* record = nullptr;
    for (const CommandRecord& r : LayoutCommands())
      if (r.keyword == line.Keyword()) record = &r;
    ASSERT_NE(record, nullptr);
    ASSERT_TRUE(record->replay(line, MacroSlotOffsets{}));
    for (int v = 1; v <= 4; ++v) {
      EXPECT_EQ(X(v), keptX[v - 1]) << v;
      EXPECT_EQ(Y(v), keptY[v - 1]) << v;
    }
    EXPECT_EQ(Log(), (std::vector<std::string>{logged[0], logged[0]}));
  }
}

TEST_F(MouseTest, NothingHappensWhileADrawingRuns) {
  Net({{0.5, 0.5}});
  Drawing().Busy = true;  // a drawing that lets the window process its messages
  Drag(MouseButton::Left, MouseKeys::None, 50, 50, 70, 70);
  Drag(MouseButton::Right, MouseKeys::None, 10, 10, 90, 90);
  Drawing().Busy = false;
  EXPECT_NEAR(X(1), 0.5, 1e-12);
  EXPECT_TRUE(Drawing().ZoomHistory.empty());
  EXPECT_TRUE(surface.canvas.Calls().empty());
  EXPECT_EQ(mouse.State().pressCount, 0);
}

TEST_F(MouseTest, NothingHappensWithoutADrawableNetwork) {
  mouse.Press(MouseButton::Left, MouseKeys::None, 50, 50);
  mouse.Release(MouseButton::Left, MouseKeys::None, 50, 50);
  Net({{0.5, 0.5}});
  Options().MaxVerticesToDraw = 0;
  Drag(MouseButton::Left, MouseKeys::None, 50, 50, 70, 70);
  EXPECT_NEAR(X(1), 0.5, 1e-12);
  EXPECT_TRUE(surface.canvas.Calls().empty());
  EXPECT_EQ(mouse.State().pressCount, 0);
}

}  // namespace
}  // namespace omrex::test

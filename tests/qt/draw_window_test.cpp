// The Draw window on the offscreen platform: the main window's Draw menu draws into it, its
// picture is saved as PNG (in OMREX_SCREENSHOT_DIR when set) and checked at the pixels the
// drawing fixes; the mouse drags vertices and zooms; a disposed network is never shown.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QImage>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>

#include <cmath>
#include <filesystem>

#include "draw/colours.h"
#include "draw/draw_options.h"
#include "draw/draw_window_controller.h"
#include "draw/draw_state.h"
#include "draw/line_editor.h"
#include "draw/mouse_handler.h"
#include "draw/spin_fisheye.h"
#include "draw_test_support.h"
#include "model/files/object_disposal.h"
#include "model/core/network.h"
#include "model/session/options.h"
#include "model/session/selectors.h"
#include "program_fixture.h"
#include "qt/draw_window.h"
#include "qt/menu_builder.h"
#include "qt/options_window.h"
#include "qt/qpainter_canvas.h"
#include "qt/qt_text.h"
#include "qt/window_place.h"
#include "qt/wrapping_menu_bar.h"
#include "ui/colour_panels.h"
#include "ui/draw_window_menu.h"
#include "ui/main_menus.h"

namespace omrex::test {
namespace {

class DrawWindowTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ResetMoveOptions();
    Drawing().ClientWidth = 400;
    Drawing().ClientHeight = 400;
    Win().ApplyClientSize();
  }
  void TearDown() override {
    ResetMoveOptions();
    ResetLineEditor();
    ProgramTest::TearDown();
  }

  void Open(const std::string& name, const std::string& text) {
    ASSERT_TRUE(Main().OpenFiles({WriteTemp(name, text)}));
  }
  DrawWindow& Win() { return *program->Draw(); }
  QColor Pixel(int x, int y) { return QColor(Win().Picture().pixel(x, y)); }
  static QColor Colour(TColor c) { return QColorOf(c); }
  // The picture saved as PNG and read back.
  QImage Shot(const std::string& name) {
    const std::string file = ScreenshotPath(TempPath(""), name);
    Win().Picture().save(Qs(file), "PNG");
    return QImage(Qs(file));
  }
  static std::string SessionLog() { return ReadFile(SessionLogFileName); }
  // The pixel of a layout point.
  static QPoint At(double x, double y) { return {ScreenX(x), ScreenY(y)}; }
};

// Five vertices on a line y = 0.5 and one above; labels off so that centres show fills.
constexpr const char* kLine =
    "*Vertices 6\n1 \"a\" 0.1 0.5 0.5\n2 \"b\" 0.3 0.5 0.5\n3 \"c\" 0.5 0.5 0.5\n"
    "4 \"d\" 0.7 0.5 0.5\n5 \"e\" 0.9 0.5 0.5\n6 \"f\" 0.5 0.2 0.5\n";

TEST_F(DrawWindowTest, TwoModeNetworkWithItsLabels) {
  Open("twomode.net",
       "*Vertices 5 2\n1 \"Ann\" 0.2 0.3 0.5\n2 \"Bob\" 0.2 0.7 0.5\n3 \"Film\" 0.8 0.2 0.5\n"
       "4 \"Play\" 0.8 0.5 0.5\n5 \"Song\" 0.8 0.8 0.5\n*Edges\n1 3\n1 4\n2 4\n2 5\n");
  ASSERT_TRUE(Main().RunItem("Draw1"));
  ASSERT_TRUE(Win().isVisible());
  EXPECT_EQ(Ss(Win().windowTitle()), CurrentNetwork->vsebina);
  const QImage shot = Shot("draw_two_mode.png");
  ASSERT_EQ(shot.size(), Win().View()->size());
  EXPECT_EQ(shot.size(), QSize(Drawing().ClientWidth, Drawing().ClientHeight));
  const DrawState& st = Drawing();
  EXPECT_EQ(QColor(shot.pixel(2, 2)), Colour(st.DrawBackGroundColor));
  for (int v = 1; v <= 5; ++v) {
    const QPoint p = At(CurrentNetwork->vd[v]->x, CurrentNetwork->vd[v]->y);
    EXPECT_EQ(QColor(shot.pixel(p)), Colour(st.VertexColor)) << v;
  }
  // The labels are painted in the font colour beside their vertices.
  int fontPixels = 0;
  const QPoint ann = At(0.2, 0.3);
  for (int y = ann.y() - 30; y < ann.y() + 30; ++y)
    for (int x = ann.x() - 10; x < ann.x() + 60; ++x)
      if (QColor(shot.pixel(x, y)) == Colour(st.DrawFontColor)) ++fontPixels;
  EXPECT_GT(fontPixels, 5);
  EXPECT_NE(SessionLog().find("E 1 DRAW 0 0 0 0 0"), std::string::npos);
  // The whole window with its menu bar, to look at.
  EXPECT_FALSE(SaveShot(Win(), ScreenshotPath(TempPath(""), "draw_window.png")).isNull());
}

TEST_F(DrawWindowTest, ArcsAndEdgesInTheirColoursWithArrowHeads) {
  Open("mixed.net", std::string(kLine) + "*Arcs\n1 2\n*Edges\n3 4\n");
  Drawing().MarkVerticesUsing = MarkNoLabels;
  ASSERT_TRUE(Main().RunItem("Draw1"));
  const QImage shot = Shot("draw_arcs_edges.png");
  const DrawState& st = Drawing();
  // Halfway between the ends of the arc 1-2 and of the edge 3-4.
  EXPECT_EQ(QColor(shot.pixel(At(0.2, 0.5))), Colour(st.ArcColor));
  EXPECT_EQ(QColor(shot.pixel(At(0.6, 0.5))), Colour(st.EdgeColor));
  // The arrow head fills the arc's end at 2 (left of its outline), the edge has none.
  const QPoint head = At(0.3, 0.5) - QPoint(RoundPixel(st.DrawVertexSize) + 3, 0);
  int arcPixelsAbove = 0, edgePixelsAbove = 0;
  for (int dy = 1; dy <= 3; ++dy) {
    if (QColor(shot.pixel(head.x(), head.y() - dy)) == Colour(st.ArcColor)) ++arcPixelsAbove;
    const QPoint e = At(0.7, 0.5) - QPoint(RoundPixel(st.DrawVertexSize) + 3, dy);
    if (QColor(shot.pixel(e)) == Colour(st.EdgeColor)) ++edgePixelsAbove;
  }
  EXPECT_GT(arcPixelsAbove, 0);
  EXPECT_EQ(edgePixelsAbove, 0);
  // No line reaches vertex 6.
  EXPECT_EQ(QColor(shot.pixel(At(0.5, 0.35))), Colour(st.DrawBackGroundColor));
}

TEST_F(DrawWindowTest, PartitionColoursTheVertices) {
  Open("line.net", std::string(kLine) + "*Edges\n1 2\n2 3\n");
  Open("classes.clu", "*Vertices 6\n0\n1\n2\n3\n-1\n999999999\n");
  Drawing().MarkVerticesUsing = MarkNoLabels;
  ASSERT_TRUE(Main().RunItem("DrawPartition1"));
  const QImage shot = Shot("draw_partition.png");
  const ColourOrder& order = Options().PartitionColors;
  const int32_t classes[] = {0, 1, 2, 3, -1, 999999999};
  for (int v = 1; v <= 6; ++v) {
    const QPoint p = At(CurrentNetwork->vd[v]->x, CurrentNetwork->vd[v]->y);
    EXPECT_EQ(QColor(shot.pixel(p)), Colour(ClassColour(classes[v - 1], order))) << v;
  }
  EXPECT_NE(SessionLog().find("E 1 DRAW 1 0 0 0 0"), std::string::npos);

  // A partition of another size is refused with the message.
  Open("short.clu", "*Vertices 2\n1\n2\n");
  DialogDriver driver;
  driver.Press(QMessageBox::Ok);
  EXPECT_FALSE(Main().RunItem("DrawPartition1"));
  ASSERT_EQ(driver.warnings.size(), 1u);
  EXPECT_EQ(driver.warnings[0], "Network and Partition of equal size needed.");
}

TEST_F(DrawWindowTest, VectorSizesTheVertices) {
  Open("line.net", kLine);
  Open("sizes.vec", "*Vertices 6\n1\n4\n1\n1\n-9\n1\n");
  Drawing().MarkVerticesUsing = MarkNoLabels;
  DialogDriver driver;
  driver.Press(QMessageBox::Ok);  // "Negative values treated as positive."
  ASSERT_TRUE(Main().RunItem("DrawVector1"));
  EXPECT_EQ(driver.messages, std::vector<std::string>{"Negative values treated as positive."});
  const QImage shot = Shot("draw_vector.png");
  const DrawState& st = Drawing();
  // Half-sizes 8 sqrt(|value|): 8 for vertex 1, 16 for vertex 2, 24 for vertex 5.
  const QPoint v1 = At(0.1, 0.5), v2 = At(0.3, 0.5), v5 = At(0.9, 0.5);
  EXPECT_EQ(QColor(shot.pixel(v1 + QPoint(0, 12))), Colour(st.DrawBackGroundColor));
  EXPECT_EQ(QColor(shot.pixel(v2 + QPoint(0, 12))), Colour(st.VertexColor));
  EXPECT_EQ(QColor(shot.pixel(v2 + QPoint(0, 19))), Colour(st.DrawBackGroundColor));
  EXPECT_EQ(QColor(shot.pixel(v5 + QPoint(0, 20))), Colour(st.VertexColor));
  EXPECT_NE(SessionLog().find("E 1 DRAW 0 1 0 0 0"), std::string::npos);
}

TEST_F(DrawWindowTest, RightDragZoomsAndZoomOutGoesBack) {
  Open("line.net", std::string(kLine) + "*Edges\n2 3\n");
  Drawing().MarkVerticesUsing = MarkNoLabels;
  ASSERT_TRUE(Main().RunItem("Draw1"));
  QWidget* view = Win().View();
  // The drawing has the size of the view (the menu bar takes what it needs above it).
  const int W = view->width(), H = view->height();
  ASSERT_EQ(Win().Picture().size(), view->size());
  QTest::mousePress(view, Qt::RightButton, {}, QPoint(W / 4, H / 4));
  QMouseEvent move(QEvent::MouseMove, QPointF(3 * W / 4, 3 * H / 4),
                   QPointF(3 * W / 4, 3 * H / 4), Qt::NoButton, Qt::RightButton, Qt::NoModifier);
  QCoreApplication::sendEvent(view, &move);
  QTest::mouseRelease(view, Qt::RightButton, {}, QPoint(3 * W / 4, 3 * H / 4));
  const DrawState& st = Drawing();
  EXPECT_NEAR(st.ViewMinX, 0.25, 1.0 / W);
  EXPECT_NEAR(st.ViewMaxX, 0.75, 1.0 / W);
  EXPECT_NEAR(st.ViewMinY, 0.25, 1.0 / H);
  ASSERT_EQ(st.ZoomHistory.size(), 1u);
  EXPECT_TRUE(Win().Menus()->Action("ZoomOut1")->isVisible());
  const QImage shot = Shot("draw_zoomed.png");
  // Vertex 2 at x = 0.3 is near the left border now, vertex 3 in the middle, the edge
  // between them twice as long (the vertices keep their pixel sizes); vertex 6 at y = 0.2
  // is outside.
  EXPECT_EQ(QColor(shot.pixel(At(0.3, 0.5))), Colour(st.VertexColor));
  EXPECT_LT(At(0.3, 0.5).x(), W / 8);
  EXPECT_EQ(QColor(shot.pixel(At(0.5, 0.5))), Colour(st.VertexColor));
  EXPECT_EQ(QColor(shot.pixel(At(0.4, 0.5))), Colour(st.EdgeColor));
  EXPECT_LT(At(0.5, 0.2).y(), 0);
  EXPECT_EQ(QColor(shot.pixel(W / 2, H / 5)), Colour(st.DrawBackGroundColor));

  ASSERT_TRUE(Win().RunItem("ZoomOut1"));
  EXPECT_DOUBLE_EQ(st.ViewMinX, 0.0);
  EXPECT_DOUBLE_EQ(st.ViewMaxY, 1.0);
  EXPECT_FALSE(Win().Menus()->Action("ZoomOut1")->isVisible());
  EXPECT_EQ(QColor(Win().Picture().pixel(At(0.1, 0.5))), Colour(st.VertexColor));
}

// A cube turned by the key x and by a spin, then seen through the fish-eye view that
// follows the mouse: the pictures show the vertices where the layout has them.
TEST_F(DrawWindowTest, RotationKeysSpinAndTheFisheyeView) {
  std::string cube = "*Vertices 8\n";
  for (int v = 0; v < 8; ++v)
    cube += std::to_string(v + 1) + " \"" + std::to_string(v + 1) + "\" " +
            (v & 1 ? "0.75" : "0.25") + " " + (v & 2 ? "0.75" : "0.25") + " " +
            (v & 4 ? "0.75" : "0.25") + "\n";
  cube += "*Edges\n1 2\n2 4\n4 3\n3 1\n5 6\n6 8\n8 7\n7 5\n1 5\n2 6\n3 7\n4 8\n";
  Open("cube.net", cube);
  ASSERT_TRUE(Main().RunItem("Draw1"));
  Shot("draw_cube.png");
  Win().activateWindow();
  QTest::keyClick(Win().View(), Qt::Key_X);
  const double y1 = CurrentNetwork->vd[1]->y;
  EXPECT_NE(y1, 0.25);  // turned about the x axis by the step
  ASSERT_TRUE(Spin3DLayout(30, 2));
  const QImage spun = Shot("draw_cube_spun.png");
  const DrawState& st = Drawing();
  for (int v = 1; v <= 8; ++v)
    EXPECT_EQ(QColor(spun.pixel(At(CurrentNetwork->vd[v]->x, CurrentNetwork->vd[v]->y))),
              Colour(st.VertexColor))
        << v;
  // ScrollBar On/Off shows the bars; a click on an arrow of the horizontal one turns the
  // layout about the y axis.
  ASSERT_TRUE(Win().RunItem("NavigationToolbarOnOff1"));
  auto* bar = Win().findChild<QScrollBar*>("ScrollBar1");
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(bar->isVisible());
  const double before = CurrentNetwork->vd[1]->x;
  bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
  EXPECT_NE(CurrentNetwork->vd[1]->x, before);
  EXPECT_EQ(bar->width(), 41);
  EXPECT_FALSE(SaveShot(Win(), ScreenshotPath(TempPath(""), "draw_window_scrollbars.png")).isNull());
  ASSERT_TRUE(Win().RunItem("NavigationToolbarOnOff1"));
  EXPECT_FALSE(bar->isVisible());
  // The fish-eye view about the view's centre: the vertices move away from it on the
  // picture, the layout stays.
  const double x1 = CurrentNetwork->vd[1]->x;
  ASSERT_TRUE(Win().RunItem("Polar2"));
  EXPECT_FALSE(Win().Menus()->Action("Export1")->isVisible());
  QMouseEvent move(QEvent::MouseMove, QPointF(At(0.5, 0.5)), QPointF(At(0.5, 0.5)), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Win().View(), &move);
  Shot("draw_cube_fisheye.png");
  EXPECT_EQ(CurrentNetwork->vd[1]->x, x1);
  ASSERT_TRUE(Win().RunItem("Exit1"));
  EXPECT_TRUE(Win().Menus()->Action("Export1")->isVisible());
  EXPECT_NE(SessionLog().find("ROT3D"), std::string::npos);
}

// The karate club laid out in 3D, turned a full circle and seen through both fish-eyes:
// the full turn and the end of the view give the picture back to the pixel; the view
// about the window's corner (a focus on the view's border) still draws every vertex; the
// fixed fish-eye kept is logged and drawn.
TEST_F(DrawWindowTest, KarateTurnedAndSeenThroughTheFisheyes) {
  const std::filesystem::path examples =
      (std::filesystem::path(OMREX_TEST_DATA) / ".." / ".." / "examples").lexically_normal();
  ASSERT_TRUE(Main().OpenFiles({(examples / "karate.net").string()}));
  ASSERT_TRUE(Main().RunItem("Draw1"));
  ASSERT_TRUE(Win().RunItem("N3D2"));
  const QImage laidOut = Shot("karate_3d.png");
  ASSERT_TRUE(Spin3DLayout(360, 30));
  EXPECT_EQ(Shot("karate_turned.png"), laidOut);
  ASSERT_TRUE(Spin3DLayout(45, 5));
  const QImage turned = Shot("karate_turned_45.png");
  EXPECT_NE(turned, laidOut);

  // The interactive view about a vertex and about the corner; the network stays.
  const auto layout = [] {
    std::vector<std::pair<double, double>> xy;
    for (int v = 1; v <= CurrentNetwork->dimen; ++v) xy.emplace_back(CurrentNetwork->vd[v]->x, CurrentNetwork->vd[v]->y);
    return xy;
  };
  const auto before = layout();
  const auto hover = [this](QPoint p) {
    QMouseEvent move(QEvent::MouseMove, QPointF(p), QPointF(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Win().View(), &move);
  };
  // The FishEye menu in the bar: its ink, bold while the view is on (its default item).
  const auto ink = [this] {
    auto* bar = qobject_cast<WrappingMenuBar*>(Win().menuWidget());
    QAction* fish = Win().Menus()->Action("Fisheye2");
    MenuBarRow* row = bar != nullptr ? bar->RowOf(fish) : nullptr;
    if (row == nullptr) return -1;
    const QImage item = row->grab(row->actionGeometry(fish)).toImage();
    item.save(Qs(ScreenshotPath(TempPath(""), fish->font().bold() ? "fisheye_item_bold.png" : "fisheye_item.png")));
    int dark = 0;
    for (int y = 0; y < item.height(); ++y)
      for (int x = 0; x < item.width(); ++x) dark += QColor(item.pixel(x, y)).lightness() < 128;
    return dark;
  };
  const int plain = ink();
  ASSERT_TRUE(Win().RunItem("Cartesian2"));
  EXPECT_GT(ink(), plain + plain / 5);
  EXPECT_EQ(Win().View()->cursor().shape(), Qt::SizeAllCursor);
  hover(At(CurrentNetwork->vd[34]->x, CurrentNetwork->vd[34]->y));
  EXPECT_NE(SaveShot(Win(), ScreenshotPath(TempPath(""), "karate_fisheye_window.png")), QImage());
  EXPECT_NE(Shot("karate_fisheye.png"), turned);
  hover(QPoint(0, 0));
  const QImage corner = Shot("karate_fisheye_corner.png");
  int vertexPixels = 0;
  for (int y = 0; y < corner.height(); ++y)
    for (int x = 0; x < corner.width(); ++x) vertexPixels += QColor(corner.pixel(x, y)) == Colour(Drawing().VertexColor);
  EXPECT_GT(vertexPixels, 34 * 20);
  EXPECT_EQ(layout(), before);
  ASSERT_TRUE(Win().RunItem("Exit1"));
  EXPECT_EQ(Win().View()->cursor().shape(), Qt::ArrowCursor);
  EXPECT_EQ(Shot("karate_fisheye_left.png"), turned);

  // The fixed fish-eye about vertex 1, kept.
  DialogDriver driver;
  driver.Fill({"1", "3"});
  driver.Press(QMessageBox::Yes);
  ASSERT_TRUE(Win().RunItem("Cartesian1"));
  EXPECT_TRUE(driver.Done());
  EXPECT_NE(layout(), before);
  EXPECT_NE(Shot("karate_fisheye_kept.png"), turned);
  EXPECT_NE(SessionLog().find("E 1 FISHEYECART 3.00000 "), std::string::npos);
}

TEST_F(DrawWindowTest, LeftDragMovesAVertexOntoTheGrid) {
  Open("line.net", std::string(kLine) + "*Edges\n3 6\n");
  Drawing().MarkVerticesUsing = MarkNoLabels;
  ASSERT_TRUE(Main().RunItem("Draw1"));
  Drawing().GridStepX = Drawing().GridStepY = 0.1;
  QWidget* view = Win().View();
  // Dropped off the grid point (0.6, 0.4), at the pixel of the size the window found room
  // for on the screen (a smaller screen gives it less than its 400 x 400).
  const QPoint from = At(0.5, 0.2), to = At(0.62, 0.41);
  QTest::mousePress(view, Qt::LeftButton, {}, from);
  QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(to), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(view, &move);
  QTest::mouseRelease(view, Qt::LeftButton, {}, to);
  const datav* f = CurrentNetwork->vd[6];
  EXPECT_NEAR(f->x, 0.6, 1e-12);
  EXPECT_NEAR(f->y, 0.4, 1e-12);
  // Redrawn after moving: the vertex is at its new place, its old place is empty.
  EXPECT_EQ(Pixel(ScreenX(0.6), ScreenY(0.4)), Colour(Drawing().VertexColor));
  EXPECT_EQ(Pixel(from.x() + 3, from.y() + 3), Colour(Drawing().DrawBackGroundColor));
  Shot("draw_moved.png");
}

// While a vertex is dragged its neighbour's label is painted again at every move; it looks
// as it does in the picture drawn after the release, not thickened by text painted over
// itself.
TEST_F(DrawWindowTest, ANeighbourLabelKeepsItsPixelsWhileAVertexIsDragged) {
  Open("pair.net",
       "*Vertices 2\n1 \"Neighbour\" 0.3 0.7 0.5\n2 \"Moved\" 0.7 0.3 0.5\n*Edges\n1 2\n*Arcs\n2 1\n");
  ASSERT_TRUE(Main().RunItem("Draw1"));
  ASSERT_FALSE(DrawWindowOptions().Redrawduringmoving1);
  // Right of and below vertex 1's centre: its label, away from the lines to vertex 2.
  const QPoint centre = At(0.3, 0.7);
  const QRect label(centre + QPoint(9, 1), QSize(90, 24));
  auto labelPixels = [&] { return Win().Picture().copy(label); };
  QWidget* view = Win().View();
  QPoint at = At(0.7, 0.3);
  QTest::mousePress(view, Qt::LeftButton, {}, at);
  for (int step = 0; step < 4; ++step) {
    at += QPoint(10, 12);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(at), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(view, &move);
  }
  const QImage dragged = labelPixels();
  Shot("draw_dragging.png");
  QTest::mouseRelease(view, Qt::LeftButton, {}, at);
  ASSERT_TRUE(DrawWindowOptions().aftermoving1);
  const QImage released = labelPixels();
  int fontPixels = 0;
  for (int y = 0; y < released.height(); ++y)
    for (int x = 0; x < released.width(); ++x)
      if (QColor(released.pixel(x, y)) == Colour(Drawing().DrawFontColor)) ++fontPixels;
  ASSERT_GT(fontPixels, 5);
  int differing = 0;
  for (int y = 0; y < released.height(); ++y)
    for (int x = 0; x < released.width(); ++x)
      if (dragged.pixel(x, y) != released.pixel(x, y)) ++differing;
  EXPECT_EQ(differing, 0);
}

TEST_F(DrawWindowTest, ADisposedNetworkIsNeverShown) {
  Open("first.net", std::string(kLine) + "*Edges\n1 2\n");
  Open("second.net", "*Vertices 2\n1 \"x\" 0.5 0.3 0.5\n2 \"y\" 0.5 0.7 0.5\n*Arcs\n1 2\n");
  Drawing().MarkVerticesUsing = MarkNoLabels;
  ASSERT_TRUE(Main().RunItem("Draw1"));
  const QColor vertex = Colour(Drawing().VertexColor);
  ASSERT_EQ(Pixel(ScreenX(0.5), ScreenY(0.3)), vertex);
  // The second network goes: the first (now current) is drawn instead.
  DisposeNetwork(CurrentNetwork, false, true);
  RefreshNetworkList(CurrentNetwork, MainSelectors().Relations);
  ASSERT_TRUE(Win().isVisible());
  EXPECT_EQ(Pixel(ScreenX(0.5), ScreenY(0.3)), Colour(Drawing().DrawBackGroundColor));
  EXPECT_EQ(Pixel(ScreenX(0.1), ScreenY(0.5)), vertex);
  // The last network goes: the window closes, and the mouse touches nothing.
  DisposeNetwork(CurrentNetwork, false, true);
  RefreshNetworkList(CurrentNetwork, MainSelectors().Relations);
  EXPECT_FALSE(Win().isVisible());
  EXPECT_TRUE(Win().Picture().isNull());
  Win().Mouse().Press(MouseButton::Left, MouseKeys::None, 40, 200);
  Win().Mouse().Release(MouseButton::Left, MouseKeys::None, 40, 200);
}

TEST_F(DrawWindowTest, RightClickOnAVertexOpensItsLineEditor) {
  Open("line.net", std::string(kLine) + "*Edges\n3 6\n3 4\n");
  ASSERT_TRUE(Main().RunItem("Draw1"));
  QTest::mouseClick(Win().View(), Qt::RightButton, {}, At(0.5, 0.5));
  EXPECT_TRUE(LineEditor().visible);
  EXPECT_EQ(LineEditor().vertex, 3);
  EXPECT_TRUE(LineEditorFromDraw);
  EXPECT_EQ(LineEditor().rows.size(), 3u);
}

TEST_F(DrawWindowTest, MenuBarFromTheTableShowsTheOptions) {
  QAction* edges = Win().Menus()->Action("Edges2");
  ASSERT_NE(edges, nullptr);
  EXPECT_TRUE(edges->isCheckable());
  EXPECT_TRUE(edges->isChecked());
  edges->trigger();
  EXPECT_FALSE(DrawWindowOptions().Edges2);
  EXPECT_FALSE(edges->isChecked());
  // The label mode in force is the default item.
  EXPECT_TRUE(Win().Menus()->Action("Labels2")->font().bold());
  Win().Menus()->Action("Number1")->trigger();
  EXPECT_EQ(Drawing().MarkVerticesUsing, MarkNumbers);
  EXPECT_TRUE(Win().Menus()->Action("Number1")->font().bold());
  EXPECT_FALSE(Win().Menus()->Action("Labels2")->font().bold());
  // Items of commands not built are present and disabled (while there are any).
  for (const MenuItem& unbuilt : DrawWindowMenu().Items())
    // Component1 only shows the group a layout by groups is at.
    if (unbuilt.kind == MenuKind::Command && !unbuilt.handler && unbuilt.name != "Component1") {
      ASSERT_NE(Win().Menus()->Action(unbuilt.name), nullptr) << unbuilt.name;
      EXPECT_FALSE(Win().Menus()->Action(unbuilt.name)->isEnabled()) << unbuilt.name;
      break;
    }
  EXPECT_TRUE(Win().Menus()->Action("EPSPS1")->isEnabled());
  EXPECT_TRUE(Win().Menus()->Action("Bitmap1")->isEnabled());
  EXPECT_FALSE(Win().Menus()->Action("ZoomOut1")->isVisible());
}

// The menus follow the drawing: without a partition drawn its items are hidden; zoomed in x
// the layouts of the whole network hide and Ctrl+K moves to Selected Group Only. The
// Kamada-Kawai submenu and the bar are saved as PNG (in OMREX_SCREENSHOT_DIR when set).
TEST_F(DrawWindowTest, MenusFollowTheDrawing) {
  Open("line.net", std::string(kLine) + "*Edges\n1 2\n2 3\n3 4\n4 5\n5 6\n");
  ASSERT_TRUE(Main().RunItem("Draw1"));
  MenuBuilder& menus = *Win().Menus();
  const auto shown = [&](const char* name) { return menus.Action(name)->isVisible(); };
  for (const char* name : {"Layers1", "Grasp1", "usingPartition1", "Fixselectedvertices1"})
    EXPECT_FALSE(shown(name)) << name;
  EXPECT_TRUE(shown("Free1"));
  EXPECT_FALSE(shown("Selectedgrouponly1"));
  EXPECT_EQ(menus.Action("Free1")->shortcut(), QKeySequence("Ctrl+K"));
  EXPECT_TRUE(menus.Action("Selectedgrouponly1")->shortcut().isEmpty());
  Drawing().ViewMinX = 0.2;
  Drawing().ViewMaxX = 0.6;
  Redraw(true);
  for (const char* name : {"Free1", "FreeonComponents1", "Fixfirstandlast1", "Fixoneinthemiddle1",
                           "Spin1"})
    EXPECT_FALSE(shown(name)) << name;
  EXPECT_TRUE(shown("Selectedgrouponly1"));
  EXPECT_EQ(menus.Action("Selectedgrouponly1")->shortcut(), QKeySequence("Ctrl+K"));
  EXPECT_TRUE(menus.Action("Free1")->shortcut().isEmpty());
  QMenu* kamadaKawai = menus.Menu("KamadaKawai2");
  ASSERT_NE(kamadaKawai, nullptr);
  kamadaKawai->adjustSize();
  EXPECT_TRUE(kamadaKawai->grab().save(Qs(ScreenshotPath(TempPath(""), "draw_menu_zoomed.png"))));
  // The whole view again, with a partition: its items come back, the last Kamada-Kawai
  // command run is the default item.
  Open("line.clu", "*Vertices 6\n1\n1\n2\n2\n0\n0\n");
  Drawing().DrawWithPartition = true;
  Drawing().ViewMinX = 0;
  Drawing().ViewMaxX = 1;
  Win().RunItem("FreeonComponents1");
  for (const char* name : {"Layers1", "Grasp1", "usingPartition1", "Fixselectedvertices1", "Free1"})
    EXPECT_TRUE(shown(name)) << name;
  EXPECT_TRUE(menus.Action("FreeonComponents1")->font().bold());
  EXPECT_FALSE(menus.Action("Free1")->font().bold());
  kamadaKawai->adjustSize();
  EXPECT_TRUE(kamadaKawai->grab().save(Qs(ScreenshotPath(TempPath(""), "draw_menu_whole.png"))));
  EXPECT_TRUE(Win().menuWidget()->grab().save(Qs(ScreenshotPath(TempPath(""), "draw_menu_bar.png"))));
}

// The items this window's menus gained and moved: Given z is a checkable option, VOSviewer
// sits under Export > 2D, the spin step starts as "Step in degrees: 2"; an Info item puts
// the partition it makes into the main window's partition selector. The submenus are
// saved as PNG.
TEST_F(DrawWindowTest, MenusOfLayoutExportSpinAndInfo) {
  Open("line.net", std::string(kLine) + "*Edges\n1 2\n2 3\n3 4\n4 5\n5 6\n");
  ASSERT_TRUE(Main().RunItem("Draw1"));
  MenuBuilder& menus = *Win().Menus();
  QAction* givenZ = menus.Action("Givenz1");
  ASSERT_NE(givenZ, nullptr);
  EXPECT_TRUE(givenZ->isEnabled());
  EXPECT_TRUE(givenZ->isCheckable());
  givenZ->trigger();
  EXPECT_TRUE(DrawWindowOptions().Givenz1);
  EXPECT_TRUE(givenZ->isChecked());
  QMenu* twoD = menus.Menu("N2D3");
  ASSERT_NE(twoD, nullptr);
  EXPECT_TRUE(twoD->actions().contains(menus.Menu("Vosviewer1")->menuAction()));
  EXPECT_FALSE(menus.Menu("Layout1")->actions().contains(menus.Menu("Vosviewer1")->menuAction()));
  EXPECT_EQ(UnmarkedText(menus.Action("Stepindegrees21")), "Step in degrees: 2");
  for (const char* name : {"StartingPositions1", "N2D3", "Spin1"}) {
    QMenu* menu = menus.Menu(name);
    menu->adjustSize();
    EXPECT_TRUE(menu->grab().save(Qs(ScreenshotPath(TempPath(""), std::string("draw_menu_") + name + ".png"))));
  }

  ASSERT_TRUE(Win().RunItem("AllProperties1"));
  QComboBox* partitions = Main().Selector("Clustering");
  ASSERT_NE(CurrentPartition, nullptr);
  EXPECT_EQ(Ss(partitions->currentText()), CurrentPartition->vsebina);
  EXPECT_EQ(partitions->count(), 1);
}

// The window as the user's hands find it.
void ShowActive(QWidget& window) {
  window.show();
  window.activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &window; }));
}

// From the keyboard: the main window's Ctrl+G draws; in the Draw window every menu and
// item of the bar has an accelerator of its own and shows its caption, Alt and a menu's
// key opens it (Alt+S the Spin menu, not a turn of the picture), Alt and Next's key steps
// as F3 does, F2 steps back, Ctrl+E redraws the whole layout.
TEST_F(DrawWindowTest, MenusFromTheKeyboardAndTheNamedShortcuts) {
  Open("one.net", std::string(kLine) + "*Edges\n1 2\n2 3\n");
  Open("two.net", std::string(kLine) + "*Edges\n4 5\n5 6\n");
  ShowActive(Main());
  QTest::keyClick(Main().Selector("Relations"), Qt::Key_Up);
  ASSERT_EQ(CurrentNetwork, NetworkList);
  PressKey(Qt::Key_G, Qt::ControlModifier);  // Draw > Network
  ASSERT_TRUE(Win().isVisible());
  kaz first = CurrentNetwork;
  ShowActive(Win());

  MenuBuilder& menus = *Win().Menus();
  const MenuTable& table = DrawWindowMenu();
  const QList<QAction*> bar = Win().menuWidget()->actions();
  for (const std::string& item :
       CheckAccelerators(bar, [&](const std::string& name) { return DrawMenuCaption(*table.Find(name)); }))
    ADD_FAILURE() << item << " has no accelerator";

  const double x1 = CurrentNetwork->vd[1]->x, y1 = CurrentNetwork->vd[1]->y;
  for (QAction* top : bar) {
    if (!top->isVisible() || top->menu() == nullptr) continue;
    const QKeySequence key = AcceleratorOf(top);
    ASSERT_FALSE(key.isEmpty()) << Ss(top->text());
    PressKey(key[0].key(), Qt::AltModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), top->menu()) << Ss(key.toString());
    PressKey(Qt::Key_Escape);
    PressKey(Qt::Key_Escape);
    ShowActive(Win());
  }
  EXPECT_EQ(AcceleratorOf(menus.Action("Spin1")), QKeySequence("Alt+S"));
  EXPECT_EQ(CurrentNetwork->vd[1]->x, x1);
  EXPECT_EQ(CurrentNetwork->vd[1]->y, y1);

  PressKey(Qt::Key_F3);  // Next
  EXPECT_NE(CurrentNetwork, first);
  PressKey(Qt::Key_F2);  // Previous
  EXPECT_EQ(CurrentNetwork, first);
  PressKey(AcceleratorOf(menus.Action("Next1"))[0].key(), Qt::AltModifier);
  EXPECT_NE(CurrentNetwork, first);

  // Zoomed in, then Ctrl+E: the whole layout again.
  const QImage whole = Win().Picture();
  Drawing().ViewMinX = 0.2;
  Drawing().ViewMaxX = 0.6;
  Redraw(true);
  EXPECT_NE(Win().Picture(), whole);
  PressKey(Qt::Key_E, Qt::ControlModifier);
  EXPECT_EQ(Win().Picture(), whole);
}

// What the Draw window shows and the drawing state behind it.
struct WindowShows {
  std::string title;
  QImage picture;
  bool visible = false;
  bool withPartition = false, withVector = false;
  int32_t tag = 0;
  double viewMinX = 0, viewMaxX = 0;
  bool operator==(const WindowShows&) const = default;
};

// A draw of the Draw menu refused by its check leaves the Draw window as it was: its title,
// its picture and the drawing behind them; the window is not brought up, the user stays in
// the main window. With the objects the item needs, the same item draws and brings it up.
TEST_F(DrawWindowTest, ADrawRefusedByItsCheckLeavesTheWindowAsItWas) {
  Open("line.net", std::string(kLine) + "*Edges\n1 2\n2 3\n3 6\n");
  Open("classes.clu", "*Vertices 6\n1\n1\n2\n2\n3\n3\n");
  kaz N = CurrentNetwork;
  kazclu classes = CurrentPartition;
  const auto shows = [this] {
    const DrawState& st = Drawing();
    return WindowShows{Ss(Win().windowTitle()), Win().Picture(), Win().isVisible(),
                       st.DrawWithPartition, st.DrawWithVector, st.DrawTag, st.ViewMinX, st.ViewMaxX};
  };
  ShowActive(Main());
  PressKey(Qt::Key_P, Qt::ControlModifier);  // Network + First Partition
  ASSERT_EQ(Ss(Win().windowTitle()), N->vsebina + " / C" + classes->vsebina);
  ASSERT_EQ(WorkingWindow(), &Win());

  // The user's case: a partition and no vector, Ctrl+U from the main window.
  ShowActive(Main());
  WindowShows before = shows();
  {
    DialogDriver driver;
    driver.Press(QMessageBox::Ok);
    PressKey(Qt::Key_U, Qt::ControlModifier);
    EXPECT_TRUE(driver.Done());
    EXPECT_EQ(driver.warnings, std::vector<std::string>{"Network and Vector of equal size needed."});
  }
  EXPECT_TRUE(shows() == before);
  EXPECT_EQ(Ss(Win().windowTitle()), before.title);
  EXPECT_EQ(WorkingWindow(), &Main());
  EXPECT_NE(QApplication::activeWindow(), &Win());
  EXPECT_FALSE(SaveShot(Win(), ScreenshotPath(TempPath(""), "draw_refused_kept.png")).isNull());
  // Closed by the user, the window stays closed.
  Win().close();
  ASSERT_FALSE(Win().isVisible());
  ShowActive(Main());
  {
    DialogDriver driver;
    driver.Press(QMessageBox::Ok);
    PressKey(Qt::Key_U, Qt::ControlModifier);
    EXPECT_TRUE(driver.Done());
  }
  EXPECT_FALSE(Win().isVisible());
  EXPECT_EQ(WorkingWindow(), &Main());

  // Every item with a check: refused, then drawn with the objects it needs.
  Open("sizes.vec", "*Vertices 6\n1\n2\n3\n1\n2\n3\n");
  kazvec sizes = CurrentVector;
  Open("short.clu", "*Vertices 2\n1\n2\n");
  kazclu shortPartition = CurrentPartition;
  Open("short.vec", "*Vertices 2\n1\n2\n");
  kazvec shortVector = CurrentVector;
  const std::string net = N->vsebina, C = " / C" + classes->vsebina, V = " / V" + sizes->vsebina;
  enum class Lack { Vector, ShortVector, ShortPartition, DrawLimit };
  struct Case {
    const char* item;
    Lack lack;
    std::string warning;
    std::string title;  // drawn with the right objects
  };
  const Case cases[] = {
      {"DrawVector1", Lack::Vector, "Network and Vector of equal size needed.", net + V},
      {"DrawVectors1", Lack::ShortVector, "Network and Vector of equal size needed.", net + V},
      {"DrawPartition1", Lack::ShortPartition, "Network and Partition of equal size needed.", net + C},
      {"DrawVectorPartition1", Lack::ShortPartition,
       "Network, Partition, and Vector of equal size needed.", net + C + V},
      {"DrawPartitionVectors1", Lack::Vector, "Network, Partition, and Vector of equal size needed.",
       net + C + V},
      {"Draw1", Lack::DrawLimit, "", net},
  };
  const int32_t limit = Options().MaxVerticesToDraw;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    CurrentPartition = classes;
    CurrentVector = sizes;
    ASSERT_TRUE(Main().RunItem("DrawPartition1"));
    ShowActive(Main());
    switch (c.lack) {
      case Lack::Vector: CurrentVector = nullptr; break;
      case Lack::ShortVector: CurrentVector = shortVector; break;
      case Lack::ShortPartition: CurrentPartition = shortPartition; break;
      case Lack::DrawLimit: Options().MaxVerticesToDraw = 5; break;
    }
    before = shows();
    const std::string log = SessionLog();
    {
      DialogDriver driver;
      driver.Press(QMessageBox::Ok);
      Action(c.item)->trigger();
      EXPECT_TRUE(driver.Done());
      ASSERT_EQ(driver.warnings.size(), 1u);
      if (!c.warning.empty()) {
        EXPECT_EQ(driver.warnings[0], c.warning);
      }
    }
    EXPECT_TRUE(shows() == before);
    EXPECT_EQ(Ss(Win().windowTitle()), before.title);
    EXPECT_EQ(WorkingWindow(), &Main());
    EXPECT_EQ(SessionLog(), log);

    CurrentPartition = classes;
    CurrentVector = sizes;
    Options().MaxVerticesToDraw = limit;
    Action(c.item)->trigger();
    EXPECT_EQ(Ss(Win().windowTitle()), c.title);
    EXPECT_EQ(WorkingWindow(), &Win());
    EXPECT_GT(SessionLog().size(), log.size());
  }

  // The Draw window's own items that need a partition of the network's size, alike.
  CurrentPartition = classes;
  ASSERT_TRUE(Main().RunItem("DrawPartition1"));
  for (const char* item : {"usingPartition1", "Fixed1", "ResizeClusters1"}) {
    SCOPED_TRACE(item);
    CurrentPartition = shortPartition;
    before = shows();
    DialogDriver driver;
    driver.Press(QMessageBox::Ok);
    EXPECT_FALSE(Win().RunItem(item));
    EXPECT_EQ(driver.warnings, std::vector<std::string>{"Network and Partition of equal size needed."});
    EXPECT_TRUE(shows() == before);
  }
  CurrentPartition = classes;
  ASSERT_TRUE(Win().RunItem("usingPartition1"));
  EXPECT_NE(Win().Picture(), before.picture);
}

TEST_F(DrawWindowTest, PicturesAreWrittenWithTheQtCanvas) {
  Open("line.net", std::string(kLine) + "*Edges\n1 2\n");
  DialogDriver driver;
  const std::string file = TempPath("picture.jpg");
  driver.Then(ChooseFile(file));
  ASSERT_TRUE(Main().RunItem("Draw1"));
  ASSERT_TRUE(Win().RunItem("Run2"));
  ASSERT_TRUE(driver.Done());
  const QImage jpeg(Qs(file));
  ASSERT_FALSE(jpeg.isNull());
  EXPECT_EQ(jpeg.size(), Win().View()->size());
  // Not blank: the vertex's fill, within JPEG's error.
  const QColor c(jpeg.pixel(At(0.1, 0.5)));
  const QColor want = Colour(Drawing().VertexColor);
  EXPECT_LT(std::abs(c.red() - want.red()) + std::abs(c.green() - want.green()) +
                std::abs(c.blue() - want.blue()),
            40);
  EXPECT_NE(SessionLog().find("JPEG 0 0 0 0 0 \"" + file + "\" 100 0"), std::string::npos);
}

TEST_F(DrawWindowTest, PartitionColourPanelsOfTheOptionsWindow) {
  ASSERT_TRUE(Win().RunItem("Vertices2"));
  OptionsWindow& options = *program->Options();
  ASSERT_TRUE(options.isVisible());
  EXPECT_EQ(options.ShownPanel(), "GroupBox3");
  EXPECT_EQ(Ss(options.windowTitle()), "Vertices Partition Colors");
  EXPECT_EQ(Ss(options.Button("Button1")->text()), "Default Vertex Colors");
  QAbstractButton* panel3 = options.Button("Panel3");
  EXPECT_EQ(panel3->palette().color(QPalette::Button), Colour(PaletteRow(3).i));
  EXPECT_EQ(Ss(panel3->toolTip()), "Red");
  // Panel 3 clicked, 40 refused, 0 chosen: classes 3 and 0 exchange their colours.
  DialogDriver driver;
  driver.Fill({"40"});
  driver.Fill({"0"});
  panel3->click();
  ASSERT_TRUE(driver.Done());
  EXPECT_EQ(Options().PartitionColors[3], 0);
  EXPECT_EQ(Options().PartitionColors[0], 3);
  EXPECT_EQ(Ss(panel3->toolTip()), "Cyan");
  // Grey scale 1: panel 1 (Black) writes its number in white, panel 0 (Gray15) in black.
  options.Button("Button2")->click();
  EXPECT_EQ(options.Button("Panel1")->palette().color(QPalette::ButtonText), QColor(Qt::white));
  EXPECT_EQ(options.Button("Panel0")->palette().color(QPalette::ButtonText), QColor(Qt::black));
  ASSERT_TRUE(Win().RunItem("RelationColors1"));
  EXPECT_EQ(Ss(options.Button("Button5")->text()), "Relation Colors <- Vertex Colors");
}

// Counts the pictures the view paints while a drawing runs.
class PaintCounter : public QObject {
 public:
  int whileDrawing = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint && Drawing().Busy) ++whileDrawing;
    return false;
  }
};

TEST_F(DrawWindowTest, ALongDrawingShowsItsPicturesAsItGoes) {
  std::string text = "*Vertices 200\n*Edges\n";
  for (int v = 1; v < 200; ++v) text += std::to_string(v) + " " + std::to_string(v + 1) + "\n";
  Open("chain.net", text);
  DrawWindowOptions().RenderingRefreshPeriodHint = "0.000001";
  ASSERT_TRUE(Main().RunItem("Draw1"));
  PaintCounter counter;
  Win().View()->installEventFilter(&counter);
  ASSERT_TRUE(Win().RunItem("Redraw1"));
  EXPECT_GT(counter.whileDrawing, 1);
  EXPECT_FALSE(Drawing().Busy);
  // "Wait" is enabled only while such a drawing runs.
  EXPECT_FALSE(Win().Menus()->Action("WaitDrawing")->isEnabled());
  Win().View()->removeEventFilter(&counter);
}

}  // namespace
}  // namespace omrex::test


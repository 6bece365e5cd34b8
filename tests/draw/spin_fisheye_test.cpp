// The 3D spin (its pictures, its ROT3D line and replay, the rotation keys and scroll bars)
// and the fish-eye commands (the fixed transform kept or not, the interactive view).
#include "draw/spin_fisheye.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "draw/draw_commands.h"
#include "draw/layout_commands.h"
#include "draw/layout_transforms.h"
#include "draw_fixture.h"
#include "macro/command_catalog.h"
#include "model/replay/replay_frame.h"

namespace omrex::test {
namespace {

class PictureCounter : public DrawWindowHost {
 public:
  void ShowDrawWindow(const std::string&) override {}
  void Present(const RasterCanvas&) override { ++pictures; }
  int pictures = 0;
};

const std::vector<std::pair<double, double>> kPlaces = {
    {0.1, 0.2}, {0.4, 0.15}, {0.6, 0.3}, {0.55, 0.6}, {0.2, 0.7}};

class SpinFisheyeTest : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    InstallDrawWindowHost(&host);
    // Small pictures: a spin draws one per step.
    Drawing().ClientWidth = Drawing().ClientHeight = 24;
    Network(5, kPlaces);
    for (int v = 1; v <= 5; ++v) CurrentNetwork->vd[v]->z = 0.2 + 0.1 * v;
    Edge(1, 2);
    Edge(2, 3);
    Arc(4, 5);
  }
  static LayoutCoords Coords() { return ReadLayout(*CurrentNetwork); }

  PictureCounter host;
};

// ---------------------------------------------------------------- spin

TEST_F(SpinFisheyeTest, SpinTurnsInStepsWithAPictureEachAndOneLine) {
  struct Case {
    int32_t angle;
    double step;
    int pictures;
    const char* line;
  };
  const Case cases[] = {
      {360, 2, 181, "E 1 ROT3D 0.5773502691896 0.5773502691896 0.5773502691896 360 2.000"},
      {-45, 2, 23, "E 1 ROT3D 0.5773502691896 0.5773502691896 0.5773502691896 -45 2.000"},
      {0, 2, 0, "E 1 ROT3D 0.5773502691896 0.5773502691896 0.5773502691896 0 2.000"},
      {100, 30, 4, "E 1 ROT3D 0.5773502691896 0.5773502691896 0.5773502691896 100 30.000"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.angle);
    const LayoutCoords start = Coords();
    host.pictures = 0;
    const size_t logged = LogLines().size();
    ASSERT_TRUE(Spin3DLayout(k.angle, k.step));
    EXPECT_EQ(host.pictures, k.pictures);
    EXPECT_EQ(LogSince(logged), std::vector<std::string>{k.line});
    // The same as one turn by the whole angle.
    LayoutCoords once = start;
    RotateLayout3D(once, {Drawing().RotationAxisX, Drawing().RotationAxisY, Drawing().RotationAxisZ},
                   k.angle);
    ExpectNear(Coords(), once, 1e-12);
    WriteLayout(*CurrentNetwork, start);
  }
  // 360 degrees give the layout back.
  const LayoutCoords start = Coords();
  ASSERT_TRUE(Spin3DLayout(360, 2));
  ExpectNear(Coords(), start, 1e-12);
}

TEST_F(SpinFisheyeTest, SpinRefusesAStepThatNeverEnds) {
  const size_t logged = LogLines().size();
  const LayoutCoords start = Coords();
  for (double step : {0.0, -2.0, std::nan("")}) EXPECT_FALSE(Spin3DLayout(360, step)) << step;
  // The menu's step is asked again until it is above 0.
  ui.Answer("0");
  ui.Answer("-1");
  ui.Answer("7.5");
  ASSERT_TRUE(RunDrawWindowCommand("Stepindegrees21"));
  EXPECT_DOUBLE_EQ(DrawWindowOptions().SpinStep, 7.5);
  EXPECT_EQ(DrawWindowOptions().Stepindegrees21Caption(), "Step in Degrees: 7.500");
  // Replayed lines with a zero axis or a step of 0 are refused with their line, change
  // nothing, and the run goes on.
  for (const char* line : {"E 1 ROT3D 0 0 0 90 2.000", "E 1 ROT3D 1 0 0 90 0.000",
                           "E 1 ROT3D 1 0 0 90 -2.000"}) {
    SCOPED_TRACE(line);
    ui.warnings.clear();
    EXPECT_TRUE(Replay(line));
    ASSERT_EQ(ui.warnings.size(), 1u);
    EXPECT_TRUE(ui.warnings[0].ends_with(std::string("\nError in line: ") + line));
  }
  ExpectNear(Coords(), start, 0);
  EXPECT_EQ(LogLines().size(), logged);
  EXPECT_DOUBLE_EQ(Drawing().RotationAxisX, 0.5773502691896);
}

// A step so small that the spin would draw for days is refused with a warning, from a
// replayed line (the run goes on) and from the menu; 10000 steps are still drawn.
TEST_F(SpinFisheyeTest, SpinRefusesMoreStepsThanAPictureSeriesCanShow) {
  const size_t logged = LogLines().size();
  const LayoutCoords start = Coords();
  ui.warnings.clear();
  EXPECT_TRUE(Replay("E 1 ROT3D 0 0 1 360 0.000000001"));
  ASSERT_EQ(ui.warnings.size(), 1u);
  EXPECT_EQ(ui.warnings[0], "A spin of 360 degrees in steps of 0.000 degrees needs more than 10000 steps.");
  DrawWindowOptions().SpinStep = 0.001;
  ui.Answer("-11");
  EXPECT_FALSE(RunDrawWindowCommand("N3DSpin1"));
  EXPECT_EQ(ui.warnings.size(), 2u);
  ExpectNear(Coords(), start, 0);
  EXPECT_EQ(LogLines().size(), logged);
  EXPECT_TRUE(Spin3DLayout(10, 0.001));
}

TEST_F(SpinFisheyeTest, ASpinReplaysToTheSameCoordinatesAndLine) {
  const LayoutCoords start = Coords();
  // A normal typed by the user (y up on the screen), then the spin of the menu.
  ui.Answer("1 2 2");
  ASSERT_TRUE(RunDrawWindowCommand("Normal1"));
  EXPECT_DOUBLE_EQ(Drawing().RotationAxisX, 1.0 / 3);
  EXPECT_DOUBLE_EQ(Drawing().RotationAxisY, -2.0 / 3);
  ui.Answer("77");
  const size_t logged = LogLines().size();
  ASSERT_TRUE(RunDrawWindowCommand("N3DSpin1"));
  const LayoutCoords done = Coords();
  const std::vector<std::string> lines = LogSince(logged);
  ASSERT_EQ(lines.size(), 1u);
  // On the starting layout, with another axis stored: the line's axis is used and kept.
  WriteLayout(*CurrentNetwork, start);
  Drawing().RotationAxisX = 1;
  Drawing().RotationAxisY = Drawing().RotationAxisZ = 0;
  ASSERT_TRUE(Replay(lines[0]));
  ExpectNear(Coords(), done, 0);
  EXPECT_EQ(LogSince(logged + 1), lines);
  EXPECT_DOUBLE_EQ(Drawing().RotationAxisX, 1.0 / 3);
  // An axis of another length is divided by it.
  ASSERT_TRUE(Replay("E 1 ROT3D 0 0 5 0 2.000"));
  EXPECT_DOUBLE_EQ(Drawing().RotationAxisZ, 1.0);
  // The Normal dialog shows the axis as it took it: OK keeps it.
  ui.Answer("0.00 0.00 1.00");
  ASSERT_TRUE(RunDrawWindowCommand("Normal1"));
  EXPECT_DOUBLE_EQ(Drawing().RotationAxisZ, 1.0);
}

TEST_F(SpinFisheyeTest, RotationKeysTurnByTheStepAboutTheirAxes) {
  Drawing().RotationAxisX = 0;
  Drawing().RotationAxisY = 0.6;
  Drawing().RotationAxisZ = 0.8;
  const struct {
    char key;
    Factors3 axis;
  } keys[] = {{'x', {1, 0, 0}},  {'X', {-1, 0, 0}}, {'y', {0, 1, 0}},      {'Y', {0, -1, 0}},
              {'z', {0, 0, 1}},  {'Z', {0, 0, -1}}, {'s', {0, 0.6, 0.8}}, {'S', {0, -0.6, -0.8}}};
  for (const auto& k : keys) {
    SCOPED_TRACE(k.key);
    LayoutCoords want = Coords();
    RotateLayout3D(want, k.axis, 2);
    EXPECT_TRUE(RotationKey(k.key));
    ExpectNear(Coords(), want, 0);
  }
  const LayoutCoords before = Coords();
  EXPECT_FALSE(RotationKey('q'));
  // With a refresh period the keys only warn.
  DrawWindowOptions().RenderingRefreshPeriodHint = "1";
  EXPECT_TRUE(RotationKey('x'));
  ASSERT_EQ(ui.warnings.size(), 1u);
  EXPECT_EQ(ui.warnings[0],
            "Pressing key \"x\" rotates layout only if\nOptions/Layout/Redraw/Rendering Refresh "
            "Period\nis set to: \"without Refreshes\"");
  ExpectNear(Coords(), before, 0);
}

TEST_F(SpinFisheyeTest, ScrollBarsPanAZoomedViewAndOtherwiseTurn) {
  // Unzoomed: the horizontal bar turns about y, the vertical about x, only on its arrows.
  LayoutCoords want = Coords();
  RotateLayout3D(want, {0, 1, 0}, 2);
  EXPECT_EQ(ScrollBarScrolled(true, ScrollAction::LineUp, 5100, 10000), 41);
  ExpectNear(Coords(), want, 0);
  RotateLayout3D(want, {1, 0, 0}, 2);
  EXPECT_EQ(ScrollBarScrolled(false, ScrollAction::LineDown, 5100, 10000), 41);
  ExpectNear(Coords(), want, 0);
  EXPECT_EQ(ScrollBarScrolled(false, ScrollAction::Other, 7000, 10000), 41);
  ExpectNear(Coords(), want, 0);
  // Zoomed: the box keeps its size and moves to the bar's position.
  SetView({0.2, 0.3, 0.6, 0.5});
  EXPECT_EQ(ScrollBarScrolled(true, ScrollAction::Other, 2500, 10000), 97);
  EXPECT_DOUBLE_EQ(Drawing().ViewMinX, 0.15);
  EXPECT_DOUBLE_EQ(Drawing().ViewMaxX, 0.55);
  EXPECT_EQ(ScrollBarScrolled(false, ScrollAction::Other, 10000, 10000), 97);
  EXPECT_DOUBLE_EQ(Drawing().ViewMinY, 0.8);
  EXPECT_DOUBLE_EQ(Drawing().ViewMaxY, 1.0);
  ExpectNear(Coords(), want, 0);
  DrawWindowOptions().RenderingRefreshPeriodHint = "0.5";
  EXPECT_EQ(ScrollBarScrolled(true, ScrollAction::Other, 0, 10000), 0);
  ASSERT_EQ(ui.warnings.size(), 1u);
  EXPECT_EQ(ui.warnings[0],
            "ScrollBars can be used only if\nOptions/Layout/Redraw/Rendering Refresh Period\nis "
            "set to: \"without Refreshes\"");
}

// ---------------------------------------------------------------- fish-eye

TEST_F(SpinFisheyeTest, AFixedFisheyeNotKeptLeavesTheLayoutAsItWas) {
  const LayoutCoords start = Coords();
  const size_t logged = LogLines().size();
  for (int k = 0; k < 3; ++k) {
    ui.Answer("2\n1.5");
    ui.Answer("no");
  }
  ui.Answer("<cancel>");
  EXPECT_FALSE(RunDrawWindowCommand("Cartesian1"));
  ExpectNear(Coords(), start, 0);
  EXPECT_EQ(LogLines().size(), logged);
  // The answers are remembered for the next time.
  EXPECT_EQ(DrawWindowOptions().FishEye1Tag, 2);
  EXPECT_EQ(DrawWindowOptions().Fisheye2Hint, "1.50000");
}

TEST_F(SpinFisheyeTest, AFixedFisheyeKeptIsLoggedAndReplays) {
  struct Case {
    const char* item;
    const char* answers;  // refused answers first
    std::vector<std::string> warnings;
    const char* line;
  };
  const Case cases[] = {
      // Focus on vertex 3 at (0.6, 0.3).
      {"Cartesian1", "9\n2|x\n2|3\n0|3\n2.25", {"Input Vertex Number, or 0 for current window center.",
        "Input Vertex Number, or 0 for current window center.", "Amount of movement must be larger than 0."},
       "E 1 FISHEYECART 2.25000 0.60000 0.30000"},
      {"Polar1", "3\n1.123456789", {}, "E 1 FISHEYEPOLAR 1.123456789 0.60000 0.30000"},
      // 0: the centre of the zoomed view.
      {"Polar1", "0\n4", {}, "E 1 FISHEYEPOLAR 4.00000 0.40000 0.35000"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.line);
    SetView({0, 0, 1, 1});
    if (std::string(k.answers).starts_with("0\n")) SetView({0.2, 0.1, 0.6, 0.6});
    for (int v = 1; v <= 5; ++v) Place(v, kPlaces[v - 1].first, kPlaces[v - 1].second);
    const LayoutCoords start = Coords();
    ui.warnings.clear();
    std::string answers = k.answers;
    for (size_t at; !answers.empty(); answers = at == std::string::npos ? "" : answers.substr(at + 1)) {
      at = answers.find('|');
      ui.Answer(answers.substr(0, at));
    }
    ui.Answer("yes");
    const size_t logged = LogLines().size();
    ASSERT_TRUE(RunDrawWindowCommand(k.item));
    EXPECT_EQ(ui.warnings, k.warnings);
    EXPECT_EQ(LogSince(logged), std::vector<std::string>{k.line});
    const LayoutCoords done = Coords();
    ExpectFinite(done);
    WriteLayout(*CurrentNetwork, start);
    ASSERT_TRUE(Replay(k.line));
    ExpectNear(Coords(), done, 0);
  }
}

// A focus on the border of the view has no distance to the border to divide by. (Vertex 1
// stays off the point (0, 0), which stands for a network without a layout.)
TEST_F(SpinFisheyeTest, AFocusOnTheBorderGivesNoNaN) {
  for (const char* item : {"Cartesian1", "Polar1"}) {
    SCOPED_TRACE(item);
    Place(2, 0.0, 0.0);
    Place(3, 1.0, 0.4);
    ui.Answer("2\n3");
    ui.Answer("yes");
    ASSERT_TRUE(RunDrawWindowCommand(item));
    ExpectFinite(Coords());
    EXPECT_EQ(Coords()[2].x, 0.0);
    EXPECT_EQ(Coords()[2].y, 0.0);
    ui.Answer("3\n3");
    ui.Answer("yes");
    ASSERT_TRUE(RunDrawWindowCommand(item));
    ExpectFinite(Coords());
    EXPECT_NEAR(Coords()[3].x, 1.0, 1e-12);
  }
}

// Hand-written lines with absurd foci or factors leave every coordinate a number.
TEST_F(SpinFisheyeTest, AbsurdFisheyeLinesMakeNoNaN) {
  for (const char* line : {"E 1 FISHEYEPOLAR 2 1e308 -1e308", "E 1 FISHEYECART 2 1e308 -1e308",
                           "E 1 FISHEYEPOLAR -1 0.5 0.5", "E 1 FISHEYECART -1 0.25 0.25",
                           "E 1 FISHEYEPOLAR 1e308 0.1 0.9"}) {
    SCOPED_TRACE(line);
    EXPECT_TRUE(Replay(line));
    ExpectFinite(Coords());
  }
  // A distortion the transforms are not defined for (no number, below 0) moves nothing and
  // is refused with its line; the run goes on. One of 0, which the dialog does not give,
  // runs: it leaves every vertex where it is (but for rounding), and is logged.
  const LayoutCoords before = Coords();
  for (const char* line : {"E 1 FISHEYEPOLAR inf 0.5 0.5", "E 1 FISHEYECART -0.5 0.5 0.5"}) {
    SCOPED_TRACE(line);
    ui.warnings.clear();
    const size_t logged = LogLines().size();
    EXPECT_TRUE(Replay(line));
    ExpectNear(Coords(), before, 0);
    EXPECT_EQ(ui.warnings, std::vector<std::string>{std::string(kFisheyeAmountWarning) +
                                                    "\nError in line: " + line});
    EXPECT_EQ(LogLines().size(), logged);
  }
  ui.warnings.clear();
  EXPECT_TRUE(Replay("E 1 FISHEYECART 0 0.5 0.5"));
  ExpectNear(Coords(), before, 1e-12);
  EXPECT_TRUE(ui.warnings.empty()) << testing::PrintToString(ui.warnings);
  EXPECT_EQ(LogLines().back(), "E 1 FISHEYECART 0 0.50000 0.50000");
}

// Transforms by absurd factors overflow; what overflows is not written into the network.
TEST_F(SpinFisheyeTest, OverflowingTransformsLeaveNumbers) {
  for (const char* line : {"E 1 RESIZELAYOUT 1e308 1e308 1e308", "E 1 RESIZELAYOUT 1e308 1e308 1e308",
                           "E 1 TRANSLATELAYOUT 1e308 1e308 1e308", "E 1 NORMLAYOUT1",
                           "E 1 RESIZELAYOUT -1e308 1e308 1e308", "E 1 NORMLAYOUT2"}) {
    SCOPED_TRACE(line);
    Replay(line);
    ExpectFinite(Coords());
  }
}

TEST_F(SpinFisheyeTest, TheFisheyeViewKeepsItsFirstCopyUntilItEnds) {
  const LayoutCoords start = Coords();
  ASSERT_TRUE(RunDrawWindowCommand("Cartesian2"));
  EXPECT_EQ(DrawWindowOptions().Fisheye2Tag, -1);
  EXPECT_EQ(DrawWindowOptions().Polar2Tag, CurrentNetwork->oznaka_tabele);
  // The view moved the vertices; Polar now keeps the copy of the start.
  Place(1, 0.9, 0.9);
  ASSERT_TRUE(RunDrawWindowCommand("Polar2"));
  EXPECT_EQ(DrawWindowOptions().Fisheye2Tag, -2);
  ASSERT_EQ(Drawing().FisheyeX.size(), 6u);
  EXPECT_EQ(Drawing().FisheyeX[1], start[1].x);
  ASSERT_TRUE(RunDrawWindowCommand("Exit1"));
  EXPECT_EQ(DrawWindowOptions().Fisheye2Tag, 0);
  EXPECT_TRUE(Drawing().FisheyeX.empty());
  EXPECT_EQ(Coords()[1].x, 0.9);  // the coordinates stay as the view left them
  // The factor: 0 or less gives 3 with the warning.
  ui.Answer("0");
  ASSERT_TRUE(RunDrawWindowCommand("Factor2"));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{
                             "Amount of movement must be larger than 0.\nDefault value 3 will be used."});
  EXPECT_EQ(DrawWindowOptions().Fisheye2Hint, "3.00");
  ui.Answer("1.256");
  ASSERT_TRUE(RunDrawWindowCommand("Factor2"));
  EXPECT_EQ(DrawWindowOptions().Fisheye2Hint, "1.26");
  EXPECT_DOUBLE_EQ(FisheyeAmount(), 1.26);
}

}  // namespace
}  // namespace omrex::test

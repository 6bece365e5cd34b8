// The geometry of exported lines: angles, chords, the Bezier curve of a line, its arc
// length and the points along straight and curved lines. Reference values of the curve's
// length and of the parameter at a length come from scipy.integrate.quad and
// scipy.optimize.brentq on the same curve.
#include "export/line_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace omrex::test {
namespace {

constexpr double kPi = std::numbers::pi;

LineGeometry Line(double x1, double y1, double x2, double y2, double a = 0, double k = 1) {
  LineGeometry g;
  g.x1 = x1;
  g.y1 = y1;
  g.x2 = x2;
  g.y2 = y2;
  g.a1 = g.a2 = a;
  g.k1 = g.k2 = k;
  return g;
}

TEST(LineGeometryTest, AnglesWrapOnceAndKeepTheirSign) {
  EXPECT_NEAR(DegToRadWrapped(-370), -10 * kPi / 180, 1e-12);
  EXPECT_NEAR(DegToRadWrapped(725), 5 * kPi / 180, 1e-12);
  struct Case {
    double in, out;
  } cases[] = {{-30, 330}, {370, 10}, {-400, -40}, {0, 0}, {360, 0}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(WrapAngle360(c.in), c.out) << c.in;
  EXPECT_EQ(SignOfDouble(-0.5), -1);
  EXPECT_EQ(SignOfDouble(0.0), 0);
  EXPECT_EQ(SignOfDouble(3.0), 1);
}

TEST(LineGeometryTest, LoopsGetTheChordOf500AndControlPointsAboveTheVertex) {
  const LineGeometry loop = Line(100, 100, 100, 100, -70, 0.3);
  const Chord c = LineChord(loop);
  EXPECT_EQ(c.length, 500);
  EXPECT_EQ(c.direction, 0);
  const Bezier b = LineBezier(loop, c);
  // 75 units away at 70 and 110 degrees.
  EXPECT_NEAR(b.p1.x, 100 + 75 * std::cos(70 * kPi / 180), 1e-9);
  EXPECT_NEAR(b.p1.y, 100 + 75 * std::sin(70 * kPi / 180), 1e-9);
  EXPECT_NEAR(b.p2.x, 100 + 75 * std::cos(110 * kPi / 180), 1e-9);
  EXPECT_NEAR(b.p2.y, 100 + 75 * std::sin(110 * kPi / 180), 1e-9);
}

TEST(LineGeometryTest, PositionsAlongAStraightLine) {
  struct Case {
    double p, x;
  } cases[] = {{0.25, 150}, {50, 150}, {1, 0}, {0, 200}};
  for (const Case& c : cases) {
    LineGeometry g = Line(0, 0, 200, 0);
    const LinePoint at = StraightPointAtPosition(g, c.p);
    EXPECT_NEAR(g.x1, c.x, 1e-9) << c.p;
    EXPECT_EQ(g.x1, g.x2);
    EXPECT_EQ(g.y1, g.y2);
    EXPECT_NEAR(at.arrowAngle, 180, 1e-9);
  }
}

TEST(LineGeometryTest, ArcLengthAndParameterMatchScipy) {
  // A straight control polygon gives the chord.
  LineGeometry flat = Line(10, 20, 130, 180);
  flat.a1 = flat.a2 = 1e-12;
  EXPECT_NEAR(BezierArcLength(LineBezier(flat, LineChord(flat)), 0, 1, 1e-4), 200, 1e-3);

  const LineGeometry g = Line(0, 0, 200, 0, 30, 1);
  const Bezier b = LineBezier(g, LineChord(g));
  // Positive angles bend to the right of the direction of travel (y up).
  EXPECT_NEAR(b.p1.x, 86.60254037844388, 1e-9);
  EXPECT_NEAR(b.p1.y, -50, 1e-9);
  EXPECT_NEAR(BezierArcLength(b, 0, 1, 1e-4), 216.0294776156419, 1e-3);
  const double t = BezierParamAtLength(b, 40);
  EXPECT_NEAR(t, 0.8507909726803997, 1e-4);
  // Beyond the curve and at its end the parameter stays inside [0, 1].
  EXPECT_EQ(BezierParamAtLength(b, 1e9), 0.0);
  EXPECT_NEAR(BezierParamAtLength(b, 0), 1.0, 1e-4);

  LineGeometry moved = g;
  const LinePoint at = BezierPointAtPosition(moved, 40);
  const RealPoint expect = b.At(0.8507909726803997);
  EXPECT_NEAR(moved.x1, expect.x, 0.05);
  EXPECT_NEAR(moved.y1, expect.y, 0.05);
  EXPECT_GE(at.arrowAngle, 0);
  EXPECT_LT(at.arrowAngle, 360);
}

TEST(LineGeometryTest, ExtremesOfACurveWidenTheExtent) {
  const LineGeometry g = Line(0, 0, 200, 0, 30, 1);
  PageExtent e;
  e.Widen(0, 0);
  e.Widen(200, 0);
  WidenExtentByBezier(LineBezier(g, LineChord(g)), e);
  // The curve dips below the chord to its lowest point at t = 0.5.
  EXPECT_NEAR(e.yMin, -37.5, 1e-9);
  EXPECT_EQ(e.yMax, 0);
  EXPECT_EQ(e.xMin, 0);
  EXPECT_EQ(e.xMax, 200);
}

TEST(LineGeometryTest, ArcEndsArePulledBackForTheArrow) {
  EXPECT_DOUBLE_EQ(ArrowBackoff(1, 2, true), 4);
  EXPECT_DOUBLE_EQ(ArrowBackoff(1, 2, false), 7);
  LineGeometry g = Line(0, 0, 100, 0);
  g.bw2 = 2;
  const LinePoint at = PullBackArcEnd(g, true);
  EXPECT_NEAR(g.x2, 96, 1e-9);
  EXPECT_NEAR(g.y2, 0, 1e-9);
  EXPECT_NEAR(at.arrowAngle, 180, 1e-9);
  EXPECT_EQ(at.chord.length, 100);
}

}  // namespace
}  // namespace omrex::test

/*
 * Computes where a line's curve runs, how long it is and where a point or arrowhead on it lies. A
 * line's ends give a chord, the chord with the angles and factors gives a cubic curve, and lengths
 * on that curve are found by numeric integration and inverted by Newton steps. The functions that
 * place arrowheads overwrite the ends in the geometry they are given, so they return the chord
 * measured beforehand.
 */
#include "export/line_geometry.h"

#include <cmath>
#include <numbers>

namespace omrex {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kMaxRefinement = 20;
constexpr int kMaxNewtonSteps = 50;

// Simpson's rule on eight equal steps with weights 1, 4, 2, 4, 2, 4, 2, 4, 1. They add up to 24,
// so a constant speed s over 0 to 1 gives s exactly.
double Simpson8(const Bezier& b, double t0, double t1) {
  const double h = (t1 - t0) / 8.0;
  double sum = b.Speed(t0) + b.Speed(t1);
  for (int i = 1; i < 8; ++i) sum += (i % 2 == 1 ? 4.0 : 2.0) * b.Speed(t0 + i * h);
  return h / 3.0 * sum;
}

// Compares the estimate for a span with the sum over its halves and splits further while they
// differ by more than tol. The depth limit ends the recursion where the curve never settles, such
// as near a sharp turn. The halves' estimates are handed down to save computing them again.
double Refine(const Bezier& b, double t0, double mid, double t1, double whole, double tol,
              int depth) {
  const double left = Simpson8(b, t0, mid);
  const double right = Simpson8(b, mid, t1);
  if (depth < kMaxRefinement && std::fabs(whole - (left + right)) > tol)
    return Refine(b, t0, (t0 + mid) / 2.0, mid, left, tol / 1.5, depth + 1) +
           Refine(b, mid, (mid + t1) / 2.0, t1, right, tol / 1.5, depth + 1);
  return left + right;
}

// The t in [0, 1] whose length to the end is target, by halving (the length falls as t
// grows).
double BisectLength(const Bezier& b, double target) {
  double lo = 0.0, hi = 1.0;
  for (int i = 0; i < 60; ++i) {
    const double mid = (lo + hi) / 2.0;
    if (BezierArcLength(b, mid, 1.0, 0.0001) > target)
      lo = mid;
    else
      hi = mid;
  }
  return (lo + hi) / 2.0;
}

}  // namespace

int SignOfDouble(double x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }

// Whole turns are removed before converting and the sign is kept: -450 becomes -90 degrees, or
// -pi/2.
double DegToRadWrapped(double d) { return (d - 360.0 * std::trunc(d / 360.0)) * kPi / 180.0; }

double WrapAngle360(double d) {
  // Adds or removes one turn only, so d must lie from -360 to below 720. The second test also
  // follows the first: a tiny negative angle can round to exactly 360 and must become 0.
  if (d < 0) d += 360.0;
  if (d >= 360.0) d -= 360.0;
  return d;
}

RealPoint PolarToPoint(RealPoint p0, double r, double a) {
  return {p0.x + r * std::cos(a), p0.y + r * std::sin(a)};
}

Chord LineChord(const LineGeometry& g) {
  const double dx = g.x2 - g.x1, dy = g.y2 - g.y1;
  const double L = std::sqrt(dx * dx + dy * dy);
  // Ends that coincide, as in a loop, have no direction; the substitute chord of 500 along x still
  // gives the curve some size and keeps later divisions by the length from being by zero.
  if (L < 0.001) return {500.0, 0.0};
  return {L, PolarAngle({dx, dy})};
}

RealPoint Bezier::At(double t) const {
  return {((ax * t + bx) * t + cx) * t + p0.x, ((ay * t + by) * t + cy) * t + p0.y};
}

double Bezier::Speed(double t) const {
  const double dx = (3 * ax * t + 2 * bx) * t + cx;
  const double dy = (3 * ay * t + 2 * by) * t + cy;
  return std::sqrt(dx * dx + dy * dy);
}

Bezier BezierCoefficients(RealPoint p0, RealPoint p1, RealPoint p2, RealPoint p3) {
  Bezier b;
  b.p0 = p0;
  b.p1 = p1;
  b.p2 = p2;
  b.p3 = p3;
  b.cx = 3 * (p1.x - p0.x);
  b.bx = 3 * (p2.x - p1.x) - b.cx;
  // Chosen so that the sum a + b + c + p0 at t = 1 is exactly the end point p3.
  b.ax = p3.x - p0.x - b.cx - b.bx;
  b.cy = 3 * (p1.y - p0.y);
  b.by = 3 * (p2.y - p1.y) - b.cy;
  b.ay = p3.y - p0.y - b.cy - b.by;
  return b;
}

Bezier LineBezier(const LineGeometry& g, const Chord& c) {
  const RealPoint p0{g.x1, g.y1}, p3{g.x2, g.y2};
  // Each control point lies k * length / 2 from its end. The angle is subtracted at the start and
  // added at the end, so equal angles bend both to one side: for a chord of 100 along x with
  // factors 1 and angles 30, both lie 25 below it in y.
  const RealPoint p1 = PolarToPoint(p0, g.k1 * c.length / 2, c.direction - DegToRadWrapped(g.a1));
  const RealPoint p2 =
      PolarToPoint(p3, g.k2 * c.length / 2, c.direction + kPi + DegToRadWrapped(g.a2));
  return BezierCoefficients(p0, p1, p2, p3);
}

double BezierArcLength(const Bezier& b, double t0, double t1, double tol) {
  const double whole = Simpson8(b, t0, t1);
  return Refine(b, t0, (t0 + t1) / 2.0, t1, whole, tol, 0);
}

// Finds t where the part from t to the end has the given length. That part shrinks at the rate of
// the speed, which gives the Newton step: at constant speed 100 and length 30, t = 0.5 leaves 50,
// so the next t is 0.5 + 20 / 100 = 0.7.
double BezierParamAtLength(const Bezier& b, double length) {
  double t = 0.5;
  for (int step = 0; step < kMaxNewtonSteps; ++step) {
    const double speed = b.Speed(t);
    // Newton is given up where the curve stands still or the step leaves 0 to 1. The code after
    // the loop then settles lengths outside the curve at its ends and halves for the rest.
    if (!(speed > 0.0) || !std::isfinite(speed)) break;
    const double next = t - (length - BezierArcLength(b, t, 1.0, 0.0001)) / speed;
    if (!std::isfinite(next) || next < 0.0 || next > 1.0) break;
    const double moved = std::fabs(next - t);
    t = next;
    if (moved < 0.0001) return t;
  }
  if (length <= 0.0) return 1.0;
  if (length >= BezierArcLength(b, 0.0, 1.0, 0.0001)) return 0.0;
  return BisectLength(b, length);
}

// Widens by the interior turning points only; the curve's two ends are not included here.
void WidenExtentByBezier(const Bezier& b, PageExtent& extent) {
  auto roots = [](double a, double bb, double c, double out[2]) {
    int n = 0;
    // The derivative is 3a t^2 + 2b t + c. A negative discriminant means the coordinate never
    // turns back, and a = 0 leaves a linear equation that the general formula would divide by
    // zero.
    const double disc = 4 * bb * bb - 12 * a * c;
    if (disc < 0) return 0;
    if (a == 0) {
      if (bb == 0) return 0;
      out[n++] = -c / (2 * bb);
      return n;
    }
    const double s = std::sqrt(disc);
    out[n++] = (-2 * bb + s) / (6 * a);
    out[n++] = (-2 * bb - s) / (6 * a);
    return n;
  };
  double t[2];
  int n = roots(b.ax, b.bx, b.cx, t);
  for (int i = 0; i < n; ++i)
    if (t[i] > 0 && t[i] < 1) extent.WidenX(b.At(t[i]).x);
  n = roots(b.ay, b.by, b.cy, t);
  for (int i = 0; i < n; ++i)
    if (t[i] > 0 && t[i] < 1) extent.WidenY(b.At(t[i]).y);
}

double ArrowBackoff(double arrowSize, double bw2, bool eps) {
  // Half the border, a gap of 1 and the arrow's length: border 2 and arrow size 3 give 1 + 1 + 6 =
  // 8 for EPS and 17 otherwise.
  return bw2 / 2 + 1 + (eps ? 2.0 : 5.0) * arrowSize;
}

LinePoint PullBackArcEnd(LineGeometry& g, bool eps) {
  const double D = ArrowBackoff(g.arrowSize, g.bw2, eps);
  LinePoint r;
  r.chord = LineChord(g);
  // The direction from the end back along the curve's tangent, the same one LineBezier uses for
  // its second control point, so the shortened line still meets the arrow in line.
  const double phi = r.chord.direction + kPi + g.a2 * kPi / 180;
  g.x2 += D * std::cos(phi);
  g.y2 += D * std::sin(phi);
  r.direction = phi;
  r.arrowAngle = WrapAngle360(phi * 180 / kPi);
  return r;
}

LinePoint StraightPointAtPosition(LineGeometry& g, double p) {
  LinePoint r;
  r.chord = LineChord(g);
  const double L = r.chord.length, theta = r.chord.direction;
  // p is measured from the end of the line: up to 1 it is a share, above 1 a length. On a line of
  // 100, both 0.25 and 25 give the point 75 from the start.
  if (p > 1) p = p / L;
  const RealPoint at{g.x1 + (1 - p) * L * std::cos(theta), g.y1 + (1 - p) * L * std::sin(theta)};
  g.x1 = g.x2 = at.x;
  g.y1 = g.y2 = at.y;
  r.direction = theta;
  r.arrowAngle = WrapAngle360((theta + kPi) * 180 / kPi);
  return r;
}

LinePoint BezierPointAtPosition(LineGeometry& g, double p) {
  LinePoint r;
  r.chord = LineChord(g);
  const Bezier b = LineBezier(g, r.chord);
  // A share becomes a length along the curve, not a share of t, because t does not advance evenly
  // along it.
  if (p < 1) p = p * BezierArcLength(b, 0.0, 1.0, 0.0001);
  const double t = BezierParamAtLength(b, p);
  const RealPoint at = b.At(t), ahead = b.At(t + 0.0001);
  LineGeometry step;
  step.x1 = at.x;
  step.y1 = at.y;
  step.x2 = ahead.x;
  step.y2 = ahead.y;
  const double direction = LineChord(step).direction;
  g.x1 = g.x2 = at.x;
  g.y1 = g.y2 = at.y;
  r.direction = direction;
  r.arrowAngle = WrapAngle360((direction + kPi) * 180 / kPi);
  return r;
}

}  // namespace omrex

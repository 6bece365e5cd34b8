// The geometry of a line in the picture exports, in page coordinates: its chord, the cubic
// Bezier curve that its angles and velocities give, the arc length of that curve, the point
// at a position along a straight or curved line, and the pulled-back end of an arc that
// leaves room for its arrow. EPS pages have y up, SVG pages y down (the Bezier angles are
// negated for SVG before they come here).
#pragma once

#include "model/text/text_routines.h"

namespace omrex {

// The geometry fields of the line being written (LineDrawParams' ends, curve and arrow).
struct LineGeometry {
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
  double a1 = 0.0, a2 = 0.0;  // Bezier angles, degrees
  double k1 = 1.0, k2 = 1.0;  // Bezier velocities
  double arrowSize = 1.0;
  double bw2 = 0.0;           // border width of the terminal vertex

  bool Straight() const { return a1 == 0.0 && a2 == 0.0; }
};

// The drawing extent of an export (page units, y up in EPS).
struct PageExtent {
  double xMin = 1000.0, xMax = 0.0, yMin = 1000.0, yMax = 0.0;

  void WidenX(double x) {
    if (x < xMin) xMin = x;
    if (x > xMax) xMax = x;
  }
  void WidenY(double y) {
    if (y < yMin) yMin = y;
    if (y > yMax) yMax = y;
  }
  void Widen(double x, double y) {
    WidenX(x);
    WidenY(y);
  }
};

// -1, 0 or 1.
int SignOfDouble(double x);
// (d - 360 trunc(d / 360)) degrees in radians: the remainder keeps the sign of d.
double DegToRadWrapped(double d);
// One correction into [0, 360): + 360 when below 0, then - 360 when 360 or more.
double WrapAngle360(double d);
RealPoint PolarToPoint(RealPoint p0, double r, double a);

// The chord of a line: its length and direction (radians). Ends closer than 0.001 (a loop)
// give the length 500 and the direction 0, which sizes the loop curves.
struct Chord {
  double length = 0.0, direction = 0.0;
};
Chord LineChord(const LineGeometry& g);

// A cubic curve in power form per coordinate: B(t) = a t^3 + b t^2 + c t + p0, t in [0, 1].
struct Bezier {
  RealPoint p0, p1, p2, p3;  // ends and control points
  double ax = 0, bx = 0, cx = 0, ay = 0, by = 0, cy = 0;

  RealPoint At(double t) const;
  double Speed(double t) const;  // |B'(t)|
};
Bezier BezierCoefficients(RealPoint p0, RealPoint p1, RealPoint p2, RealPoint p3);
// The curve of the line for the chord c: control points at k1 L/2 and k2 L/2 from the ends,
// turned by a1 and a2 to the right of the direction of travel (y up).
Bezier LineBezier(const LineGeometry& g, const Chord& c);

// Arc length between t0 and t1: Simpson's rule on 8 panels, halved while two halves differ
// from the whole by more than tol (tol / 1.5 per level, at most 20 levels).
double BezierArcLength(const Bezier& b, double t0, double t1, double tol);
// The t whose arc length from t to the end is length (Newton's method from 0.5, at most 50
// steps, kept inside [0, 1]; bisection where the speed vanishes or Newton does not settle).
double BezierParamAtLength(const Bezier& b, double length);
// Widens the extent by the curve's interior extremes of x and y.
void WidenExtentByBezier(const Bezier& b, PageExtent& extent);

// The distance by which an arc's end is pulled back for its arrow: bw2 / 2 + 1 + k size,
// k 2 in EPS and 5 in SVG.
double ArrowBackoff(double arrowSize, double bw2, bool eps);

// What the position operations give: the direction there (radians), the arrow angle
// (degrees in [0, 360)), and the chord of the line before it moved.
struct LinePoint {
  double direction = 0.0;
  double arrowAngle = 0.0;
  Chord chord;
};
// Moves (x2, y2) back by ArrowBackoff along the end tangent.
LinePoint PullBackArcEnd(LineGeometry& g, bool eps);
// The point at position p (from the terminal end; up to 1 a fraction, above 1 a distance);
// both ends become that point.
LinePoint StraightPointAtPosition(LineGeometry& g, double p);
// The same on the line's Bezier curve (below 1 a fraction of its length, from 1 a distance).
LinePoint BezierPointAtPosition(LineGeometry& g, double p);

}  // namespace omrex

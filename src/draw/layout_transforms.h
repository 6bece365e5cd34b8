// Layout coordinates and the geometry that every layout and the Draw window share: the
// four normalisations that fit a layout into the layout square, the affine transforms of
// Options > Transform, the 3D rotation of spinning, the two fish-eye distortions, the
// shrinking or growing of cluster areas, the starting coordinates of the energy layouts
// and the fit of a laid-out selection into the view.
//
// The layout square is [0,1] x [0,1], x to the right and y downward; z is depth in [0,1].
// Every routine here works on a coordinate array, draws nothing and logs nothing: the
// commands (layout_commands.cpp) read the vertices' coordinates, call these and write them
// back (the vertex records are shared by the networks copied from one another, so the
// copies move too). Every routine is linear in the vertices.
#pragma once

#include <cstdint>
#include <vector>

#include "draw/view_box.h"
#include "model/core/random.h"
#include "model/core/records.h"

namespace omrex {

struct LayoutPoint {
  double x = 0.0;
  double y = 0.0;
  double z = 0.5;
};
// The coordinates of the vertices of a network, [1..n]; [0] unused.
using LayoutCoords = std::vector<LayoutPoint>;

// The coordinates of N's vertices (a vertex without a record reads as (0, 0, 0.5)).
LayoutCoords ReadLayout(const net1& N);
// Writes c[1..n] into the vertex records of N (records missing are skipped).
void WriteLayout(const net1& N, const LayoutCoords& c);

// The part of the square the Draw window shows (its view box, the zoom).
using LayoutView = ViewBox;

// ---------------------------------------------------------------- normalisations
// x and y into [0, 1] with one common scale: lo and hi over every x and y together, then
// a := (a - (lo - 0.05)) / ((hi + 0.05) - (lo - 0.05)); z unchanged.
void NormalizeLayoutSquare(LayoutCoords& c);
// x, y and z each into (0, 1) separately, with the margin 0.05 in the layout's units;
// equal values on an axis become 0.5.
void NormalizeLayout(LayoutCoords& c);
// x and y each into [0.05, 0.95] separately; z unchanged.
void NormalizeLayoutInner(LayoutCoords& c);
// Every axis taken (x, y, and z when is3D) with one common scale: the widest axis fills
// [0.025, 0.975]; a narrower one keeps the scale, its midpoint at
// 0.5 + 0.025 (1 - its range / widest range).
void NormalizeLayoutUniform(LayoutCoords& c, bool is3D);

// ---------------------------------------------------------------- affine transforms
struct Factors3 {
  double x = 1.0;
  double y = 1.0;
  double z = 1.0;
};
// Scales the vertices in view about the view's centre in x and y, and z about 0.5.
void ResizeLayout(LayoutCoords& c, const LayoutView& view, Factors3 f);
// Shifts the vertices in view.
void TranslateLayout(LayoutCoords& c, const LayoutView& view, Factors3 shift);
// y := 1 - y for the vertices in view (about the square's middle, not the view's).
void ReflectLayoutY(LayoutCoords& c, const LayoutView& view);
// z := 0.5 for every vertex.
void SetLayoutZHalf(LayoutCoords& c);
// Turns the vertices in view by angle degrees about the view's centre; since y grows
// downward a positive angle turns the picture clockwise on the screen.
void RotateLayout2D(LayoutCoords& c, const LayoutView& view, double angle);
// Turns every vertex by angle degrees about the axis k through (0.5, 0.5, 0.5); the axis
// is used as given (callers pass unit vectors).
void RotateLayout3D(LayoutCoords& c, Factors3 axis, double angle);

// ---------------------------------------------------------------- fish-eye
// The map g(t) = (d + 1) t / (d t + 1) of [0, 1] onto itself, magnifying near 0, applied
// about the focus (fx, fy) to the vertices in view: each axis on its own (Cartesian), or
// along the ray from the focus (polar). A coordinate whose distance from the focus to the
// view's border is 0 (a focus on the border) is left where it is.
struct Fisheye {
  double distortion = 0.0;
  double focusX = 0.5;
  double focusY = 0.5;
};
void FisheyeCartesian(LayoutCoords& c, const LayoutView& view, Fisheye f);
void FisheyePolar(LayoutCoords& c, const LayoutView& view, Fisheye f);

// ---------------------------------------------------------------- cluster areas
// Moves every vertex towards (f < 1) or away from (f > 1) the centroid of its cluster,
// then NormalizeLayoutSquare. The clusters are the classes (a partition of c's size,
// [1..n]) numbered by first occurrence with 0 an ordinary class; every vertex whose class
// is MissingValue - 1 or more is in one further cluster.
void ResizeClusterArea(LayoutCoords& c, const std::vector<int32_t>& classes, double f);

// ---------------------------------------------------------------- starting positions
// Position p of q on the circle of radius 0.4 about (0.5, 0.5): with a = 2 pi (q - p + 1) / q,
// x = 1 - ((cos a + 1) / 2 * 0.8 + 0.1) and y = (sin a + 1) / 2 * 0.8 + 0.1. Position 1 is
// at (0.1, 0.5); the positions follow each other clockwise on the screen.
double CircleX(int32_t p, int32_t q);
double CircleY(int32_t p, int32_t q);

enum class StartPositions : char { Random = 'r', Circular = 'c', Given = 'g' };

// The starting coordinates of an energy layout, drawn from random.
//  - Circular: vertex k of n on the circle of radius 0.4 about (0.5, 0.5) (the circular
//    layout's position k of n); unless keepZ, z := random * 0.8 + 0.1 in 3D, else 0.5.
//  - Given: x and y stay; unless keepZ, z := random * 0.8 in 3D, 0.5 in 2D.
//  - Random: per vertex in order x := random * 0.9 + 0.05, y likewise and, unless keepZ,
//    z likewise in 3D or 0.5 in 2D. (The commands reseed the program-wide generator from
//    the clock before they lay out from this start.)
// With onlyClassZero (a partition of c's size) only the vertices of class 0 are placed
// (and get z := 0.5 unless keepZ); the others keep their positions.
void InitLayoutCoordinates(LayoutCoords& c, StartPositions mode, bool is3D, bool keepZ,
                           RandomGenerator& random,
                           const std::vector<int32_t>* onlyClassZero = nullptr);

// The class that marks the fixed outside neighbours of a selected area.
inline constexpr int32_t OutsideNeighbourClass = 2147483639;

// Fits the vertices whose class is not OutsideNeighbourClass into the view: over them the
// box of x and of y widened by 0.01 on every side is mapped onto the view.
void FitSelectionIntoView(LayoutCoords& c, const std::vector<int32_t>& classes,
                          const LayoutView& view);

}  // namespace omrex

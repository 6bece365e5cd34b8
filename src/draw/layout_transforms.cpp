/*
 * Moves vertices by rewriting an array of coordinates in place. ReadLayout copies the positions
 * out of the vertex records, the routines in between change the copy, and WriteLayout puts the
 * result back, so a layout can go through several steps before the network sees it. Slot 0 is
 * unused and the loops run from 1 to Count. The normalisations make two passes, one that gathers
 * the extremes in a Range and one that maps each value with them, because the mapping needs the
 * extremes of the unchanged values. Routines that take a view test each vertex before moving it
 * and leave those outside alone.
 */
#include "draw/layout_transforms.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/core/constants.h"
#include "model/core/random.h"
#include "model/core/sorting.h"
#include "model/text/text_routines.h"

namespace omrex {

namespace {

constexpr double kDegree = std::numbers::pi / 180;

// An array for n vertices has n + 1 slots, so the size less 1 is the vertex count; an empty array
// gives 0 instead of -1.
int32_t Count(const LayoutCoords& c) { return c.empty() ? 0 : static_cast<int32_t>(c.size()) - 1; }

// The searches of minima and maxima start where the layouts have always started them.
struct Range {
  // The range starts inverted, so that the first ordinary value replaces both ends. With no value
  // added, lo stays above hi.
  double lo = MissingValue;
  double hi = -static_cast<double>(MissingValue);
  void Add(double a) {
    // Two separate tests, not an else: the first value has to set both ends. A NaN fails both
    // comparisons and leaves the range as it was.
    if (a < lo) lo = a;
    if (a > hi) hi = a;
  }
};

// a := (a - (lo - margin)) / ((hi + margin) - (lo - margin)).
inline double Fit(double a, const Range& r, double margin) {
  // With lo 2, hi 4 and margin 0.05, the value 2 gives 0.05 / 2.1 = 0.024 and 4 gives 2.05 / 2.1 =
  // 0.976. The margin also keeps the divisor above 0 when lo equals hi; the result is then 0.5.
  return (a - (r.lo - margin)) / ((r.hi + margin) - (r.lo - margin));
}

// The fish-eye map of [0, 1] onto itself.
inline double FisheyeMap(double d, double t) { return (d + 1) * t / (d * t + 1); }

}  // namespace

LayoutCoords ReadLayout(const net1& N) {
  const int32_t n = std::max(N.dimen, 0);
  // The array gets its full n + 1 slots even when vd is shorter; the slots without a record keep
  // the defaults of LayoutPoint.
  LayoutCoords c(static_cast<size_t>(n) + 1);
  for (int32_t v = 1; v <= n && v < static_cast<int32_t>(N.vd.size()); ++v)
    if (const datav* d = N.vd[v]) c[v] = {d->x, d->y, d->z};
  return c;
}

void WriteLayout(const net1& N, const LayoutCoords& c) {
  // The shortest of the array, the vertex count and vd sets the end of the loop, so an array from
  // a network of another size does not run past either side. Each axis is tested on its own below:
  // a bad x does not hold back a good y.
  const int32_t n = std::min(Count(c), N.dimen);
  for (int32_t v = 1; v <= n && v < static_cast<int32_t>(N.vd.size()); ++v)
    if (datav* d = N.vd[v]) {
      // A coordinate that overflowed or is no number (a transform by an absurd factor)
      // keeps the vertex's place: no later drawing, export or file gets it.
      if (std::isfinite(c[v].x)) d->x = c[v].x;
      if (std::isfinite(c[v].y)) d->y = c[v].y;
      if (std::isfinite(c[v].z)) d->z = c[v].z;
    }
}

// ---------------------------------------------------------------- normalisations

void NormalizeLayoutSquare(LayoutCoords& c) {
  const int32_t n = Count(c);
  // One range for both axes keeps the proportions of the drawing. With x in 0..2 and y in 0..1 the
  // range is 0..2: x spreads over 0.024..0.976, y over 0.024..0.5, so the shorter side is not
  // centred.
  Range r;
  for (int32_t v = 1; v <= n; ++v) {
    r.Add(c[v].x);
    r.Add(c[v].y);
  }
  for (int32_t v = 1; v <= n; ++v) {
    c[v].x = Fit(c[v].x, r, 0.05);
    c[v].y = Fit(c[v].y, r, 0.05);
  }
}

void NormalizeLayout(LayoutCoords& c) {
  const int32_t n = Count(c);
  // Separate ranges stretch each axis to the full width, so proportions are lost. The margin
  // counts in the units of the input: a layout 100 wide gets a border of about 0.05 / 100.1 =
  // 0.0005.
  Range rx, ry, rz;
  for (int32_t v = 1; v <= n; ++v) {
    rx.Add(c[v].x);
    ry.Add(c[v].y);
    rz.Add(c[v].z);
  }
  for (int32_t v = 1; v <= n; ++v) {
    c[v].x = Fit(c[v].x, rx, 0.05);
    c[v].y = Fit(c[v].y, ry, 0.05);
    c[v].z = Fit(c[v].z, rz, 0.05);
  }
}

void NormalizeLayoutInner(LayoutCoords& c) {
  const int32_t n = Count(c);
  Range rx, ry;
  for (int32_t v = 1; v <= n; ++v) {
    rx.Add(c[v].x);
    ry.Add(c[v].y);
  }
  for (int32_t v = 1; v <= n; ++v) {
    // The tiny margin is there for the divisor: when all values are equal Fit gives 0.5, and 0.5 *
    // 0.9 + 0.05 is 0.5 again. The visible border comes from the factor 0.9 and the offset 0.05.
    c[v].x = Fit(c[v].x, rx, 0.000001) * 0.9 + 0.05;
    c[v].y = Fit(c[v].y, ry, 0.000001) * 0.9 + 0.05;
  }
}

void NormalizeLayoutUniform(LayoutCoords& c, bool is3D) {
  const int32_t n = Count(c);
  if (n < 1) return;
  Range r[3];
  for (int32_t v = 1; v <= n; ++v) {
    r[0].Add(c[v].x);
    r[1].Add(c[v].y);
    r[2].Add(c[v].z);
  }
  const int axes = is3D ? 3 : 2;
  double widest = 0;
  for (int a = 0; a < axes; ++a) {
    // Widening the ranges keeps widest above 0 when all vertices share one place, since place
    // divides by it.
    r[a].lo -= 0.000001;
    r[a].hi += 0.000001;
    widest = std::max(widest, r[a].hi - r[a].lo);
  }
  auto place = [&](double& value, const Range& ra) {
    // With x in 0..4 and y in 0..2 (the tiny widening aside) widest is 4. Then x runs from 0.025
    // to 0.975, while y = 0 gives 0.5 - 0.25 + 0.025 = 0.275 and y = 2 gives 0.275 + 0.475 = 0.75.
    value = 0.5 - ((ra.lo + ra.hi) / 2 - ra.lo) / widest + 0.025 + (value - ra.lo) * 0.95 / widest;
  };
  for (int32_t v = 1; v <= n; ++v) {
    place(c[v].x, r[0]);
    place(c[v].y, r[1]);
    if (is3D) place(c[v].z, r[2]);
  }
}

// ---------------------------------------------------------------- affine transforms

void ResizeLayout(LayoutCoords& c, const LayoutView& view, Factors3 f) {
  const double cx = (view.minX + view.maxX) / 2, cy = (view.minY + view.maxY) / 2;
  for (int32_t v = 1; v <= Count(c); ++v) {
    LayoutPoint& p = c[v];
    // The test uses the position before scaling. A factor above 1 can carry a vertex out of the
    // view, and a later call with the same view then skips it.
    if (!view.InView(p)) continue;
    p.x = cx + f.x * (p.x - cx);
    p.y = cy + f.y * (p.y - cy);
    p.z = f.z * (p.z - 0.5) + 0.5;
  }
}

void TranslateLayout(LayoutCoords& c, const LayoutView& view, Factors3 shift) {
  for (int32_t v = 1; v <= Count(c); ++v) {
    LayoutPoint& p = c[v];
    if (!view.InView(p)) continue;
    // Nothing is clamped to the square. The members of Factors3 default to 1, so a shift must set
    // all three: one left out moves the layout by a whole unit.
    p.x += shift.x;
    p.y += shift.y;
    p.z += shift.z;
  }
}

void ReflectLayoutY(LayoutCoords& c, const LayoutView& view) {
  // In a view with y from 0 to 0.4, a vertex at 0.1 goes to 0.9, outside that view; a second call
  // with the same view does not bring it back.
  for (int32_t v = 1; v <= Count(c); ++v)
    if (view.InView(c[v])) c[v].y = 1 - c[v].y;
}

void SetLayoutZHalf(LayoutCoords& c) {
  for (int32_t v = 1; v <= Count(c); ++v) c[v].z = 0.5;
}

void RotateLayout2D(LayoutCoords& c, const LayoutView& view, double angle) {
  const double cx = (view.minX + view.maxX) / 2, cy = (view.minY + view.maxY) / 2;
  for (int32_t v = 1; v <= Count(c); ++v) {
    LayoutPoint& p = c[v];
    if (!view.InView(p)) continue;
    const double u = p.x - cx, w = p.y - cy;
    // The offset from the centre is turned in polar form, in radians. A vertex on the centre has r
    // = 0, so the angle found for it has no effect.
    const double t = PolarAngle({u, w}) + angle * kDegree;
    const double r = std::sqrt(u * u + w * w);
    p.x = cx + r * std::cos(t);
    p.y = cy + r * std::sin(t);
  }
}

void RotateLayout3D(LayoutCoords& c, Factors3 k, double angle) {
  const double co = std::cos(angle * kDegree), si = std::sin(angle * kDegree);
  for (int32_t v = 1; v <= Count(c); ++v) {
    LayoutPoint& p = c[v];
    const double ux = p.x - 0.5, uy = p.y - 0.5, uz = p.z - 0.5;
    // Rodrigues' rotation formula: t carries the part of u along the axis, which the turn must
    // preserve. This holds for k of length 1; another length distorts the layout.
    const double t = (k.x * ux + k.y * uy + k.z * uz) * (1 - co);
    // u x k
    const double cx = uy * k.z - uz * k.y, cy = uz * k.x - ux * k.z, cz = ux * k.y - uy * k.x;
    p.x = co * ux + si * cx + t * k.x + 0.5;
    p.y = co * uy + si * cy + t * k.y + 0.5;
    p.z = co * uz + si * cz + t * k.z + 0.5;
  }
}

// ---------------------------------------------------------------- fish-eye

void FisheyeCartesian(LayoutCoords& c, const LayoutView& view, Fisheye f) {
  auto axis = [&](double& a, double focus, double lo, double hi) {
    // D is the signed distance from the focus to the border on the vertex's side. Its sign puts
    // the moved vertex back on that side, and with focus and vertex in the view t stays in [0, 1].
    const double D = a > focus ? hi - focus : lo - focus;
    if (D == 0) return;
    const double t = std::fabs((a - focus) / D);
    // With focus 0.5, border 1, a = 0.75 and distortion 2, t is 0.5, the map gives 3 * 0.5 / 2 =
    // 0.75 and the vertex moves to 0.875. Distortion 0 changes nothing.
    const double moved = focus + D * FisheyeMap(f.distortion, t);
    if (std::isfinite(moved)) a = moved;  // a factor that divides by 0 leaves the vertex
  };
  for (int32_t v = 1; v <= Count(c); ++v) {
    LayoutPoint& p = c[v];
    if (!view.InView(p)) continue;
    axis(p.x, f.focusX, view.minX, view.maxX);
    axis(p.y, f.focusY, view.minY, view.maxY);
  }
}

void FisheyePolar(LayoutCoords& c, const LayoutView& view, Fisheye f) {
  const double fx = f.focusX, fy = f.focusY;
  for (int32_t v = 1; v <= Count(c); ++v) {
    LayoutPoint& p = c[v];
    if (!view.InView(p)) continue;
    const double dx = p.x - fx, dy = p.y - fy;
    // This close to the focus the direction of the ray is not reliable, so the vertex stays.
    if (std::fabs(dx) <= 0.0001 && std::fabs(dy) <= 0.0001) continue;
    // Where the ray from the focus through the vertex leaves the view.
    double bx, by;
    // Nearly vertical and nearly horizontal rays are handled apart, because the general case
    // divides by dx and by the slope m.
    if (std::fabs(dx) < 0.0001) {
      bx = p.x;
      by = p.y > fy ? view.maxY : view.minY;
    } else if (std::fabs(dy) < 0.0001) {
      bx = p.x > fx ? view.maxX : view.minX;
      by = p.y;
    } else {
      const double m = dy / dx;
      const double sideX = p.x > fx ? view.maxX : view.minX;
      const double sideY = p.y > fy ? view.maxY : view.minY;
      // The ray's line meets the vertical side at a and the horizontal side at b; the one nearer
      // the vertex is where it leaves the view. From focus (0.5, 0.5) through (0.7, 0.6) in the
      // unit square, a is (1, 0.75) and b is (1.5, 1), so a is taken.
      const RealPoint a{sideX, fy + m * (sideX - fx)};
      const RealPoint b{fx + (sideY - fy) / m, sideY};
      auto dist2 = [&](RealPoint q) {
        return (q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y);
      };
      const RealPoint border = dist2(a) <= dist2(b) ? a : b;
      bx = border.x;
      by = border.y;
    }
    const double D = std::sqrt((bx - fx) * (bx - fx) + (by - fy) * (by - fy));
    if (D == 0) continue;
    const double r = std::sqrt(dx * dx + dy * dy);
    const double angle = PolarAngle({bx - fx, by - fy});
    const double moved = D * FisheyeMap(f.distortion, std::fabs(r / D));
    const double x = fx + moved * std::cos(angle), y = fy + moved * std::sin(angle);
    // Both coordinates are checked before either is stored: the vertex moves along its ray or not
    // at all.
    if (!std::isfinite(x) || !std::isfinite(y)) continue;  // a factor that divides by 0
    p.x = x;
    p.y = y;
  }
}

// ---------------------------------------------------------------- cluster areas

void ResizeClusterArea(LayoutCoords& c, const std::vector<int32_t>& classes, double f) {
  const int32_t n = std::min(Count(c), static_cast<int32_t>(classes.size()) - 1);
  if (n < 1) return;
  // The renumbering works on a copy, so the caller's partition stays as it is.
  std::vector<int32_t> group(classes.begin(), classes.begin() + n + 1);
  const int32_t k = CanonicalRenumber(group, group, n, true) - 1;
  for (int32_t v = 1; v <= n; ++v)
    if (group[v] >= MissingValue - 1) group[v] = k + 1;
  struct Centre {
    double x = 0, y = 0, z = 0;
    int32_t count = 0;
  };
  // The slots run from 0 to k + 1, the last one for the vertices gathered from the missing
  // classes. A slot can stay empty, hence the test of count before the division.
  std::vector<Centre> centre(static_cast<size_t>(k) + 2);
  for (int32_t v = 1; v <= n; ++v) {
    Centre& g = centre[group[v]];
    g.x += c[v].x;
    g.y += c[v].y;
    g.z += c[v].z;
    ++g.count;
  }
  for (Centre& g : centre)
    if (g.count > 0) {
      g.x /= g.count;
      g.y /= g.count;
      g.z /= g.count;
    }
  for (int32_t v = 1; v <= n; ++v) {
    const Centre& g = centre[group[v]];
    // With f = 0.5, a centroid at 0.4 and a vertex at 0.8, the vertex goes to 0.6; f = 0 puts the
    // whole cluster on its centroid.
    c[v].x = g.x + f * (c[v].x - g.x);
    c[v].y = g.y + f * (c[v].y - g.y);
    c[v].z = g.z + f * (c[v].z - g.z);
  }
  // The common scale keeps the clusters' new sizes relative to their distances. With a single
  // cluster this step takes back nearly all of the scaling in x and y; z is not rescaled.
  NormalizeLayoutSquare(c);
}

// ---------------------------------------------------------------- starting positions

double CircleX(int32_t p, int32_t q) { return RampCos(p, q); }

double CircleY(int32_t p, int32_t q) { return RampSin(p, q); }

void InitLayoutCoordinates(LayoutCoords& c, StartPositions mode, bool is3D, bool keepZ,
                           RandomGenerator& random, const std::vector<int32_t>* onlyClassZero) {
  const int32_t n = Count(c);
  // Without a partition every vertex is placed; with one, a vertex beyond its end counts as fixed.
  auto placed = [&](int32_t v) {
    return !onlyClassZero ||
           (v < static_cast<int32_t>(onlyClassZero->size()) && (*onlyClassZero)[v] == 0);
  };
  switch (mode) {
    case StartPositions::Circular:
      for (int32_t v = 1; v <= n; ++v) {
        if (!placed(v)) continue;
        // The position counts all n vertices, not just the placed ones, so the places of fixed
        // vertices stay empty on the circle.
        c[v].x = CircleX(v, n);
        c[v].y = CircleY(v, n);
      }
      if (keepZ) break;
      for (int32_t v = 1; v <= n; ++v) {
        if (onlyClassZero) {
          if (placed(v)) c[v].z = 0.5;
        } else {
          // These draws come after x and y are set and run in vertex order. The order and number
          // of draws decide the layout that a given seed produces.
          c[v].z = is3D ? random.Real() * 0.8 + 0.1 : 0.5;
        }
      }
      break;
    case StartPositions::Given:
      if (keepZ) break;
      for (int32_t v = 1; v <= n; ++v) c[v].z = is3D ? random.Real() * 0.8 : 0.5;
      break;
    case StartPositions::Random:
      for (int32_t v = 1; v <= n; ++v) {
        if (!placed(v)) continue;
        // The draws go x, y, z per vertex, and a skipped vertex uses none, so changing this order
        // changes the layout obtained from the same seed.
        c[v].x = random.Real() * 0.9 + 0.05;
        c[v].y = random.Real() * 0.9 + 0.05;
        if (!keepZ) c[v].z = is3D && !onlyClassZero ? random.Real() * 0.9 + 0.05 : 0.5;
      }
      break;
  }
}

void FitSelectionIntoView(LayoutCoords& c, const std::vector<int32_t>& classes,
                          const LayoutView& view) {
  const int32_t n = std::min(Count(c), static_cast<int32_t>(classes.size()) - 1);
  Range rx, ry;
  for (int32_t v = 1; v <= n; ++v) {
    // The fixed neighbours are left out of the box as well as of the move: counted in, they would
    // shrink the selection's share of the view.
    if (classes[v] == OutsideNeighbourClass) continue;
    rx.Add(c[v].x);
    ry.Add(c[v].y);
  }
  for (int32_t v = 1; v <= n; ++v) {
    if (classes[v] == OutsideNeighbourClass) continue;
    // Fit gives a fraction of the view's width: in a view from 0.2 to 0.6, the fraction 0.5
    // becomes 0.4. A single vertex lands in the middle of the view.
    c[v].x = view.minX + Fit(c[v].x, rx, 0.01) * (view.maxX - view.minX);
    c[v].y = view.minY + Fit(c[v].y, ry, 0.01) * (view.maxY - view.minY);
  }
}

}  // namespace omrex

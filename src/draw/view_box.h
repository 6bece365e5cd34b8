// The view box: the part of the layout square that the Draw window shows (its zoom). The
// drawing state keeps the current one, the zoom history earlier ones, the layouts and
// transforms work inside one, and the layout-to-pixel mapping maps one onto a surface, its
// reals rounded to pixels.
#pragma once

#include <cmath>

namespace omrex {

struct ViewBox {
  double minX = 0.0;
  double minY = 0.0;
  double maxX = 1.0;
  double maxY = 1.0;

  bool operator==(const ViewBox&) const = default;
  // Exactly the whole square.
  bool Whole() const { return minX == 0.0 && minY == 0.0 && maxX == 1.0 && maxY == 1.0; }
  // The transforms marked "in view" change a point (anything with x and y) when the view
  // is the whole square or the point lies inside it (bounds included).
  template <class Point>
  bool InView(const Point& p) const {
    return Whole() || (minX <= p.x && p.x <= maxX && minY <= p.y && p.y <= maxY);
  }
};

// An entry of the zoom history.
using ZoomNode = ViewBox;

// Rounding of a real to a pixel: to the nearest integer, halves to even.
inline int RoundPixel(double x) {
  if (!std::isfinite(x)) return x > 0 ? 1 << 30 : (x < 0 ? -(1 << 30) : 0);
  if (x > 1e9) return 1 << 30;
  if (x < -1e9) return -(1 << 30);
  return static_cast<int>(std::nearbyint(x));  // the default rounding mode: halves to even
}

}  // namespace omrex

// The view box: the part of the layout square that the Draw window shows (its zoom). The
// drawing state keeps the current one, the zoom history earlier ones, the layouts and
// transforms work inside one, and the layout-to-pixel mapping maps one onto a surface.
#pragma once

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

}  // namespace omrex

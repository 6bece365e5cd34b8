#include "qt/canvas_pixels.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace omrex::pixels {
namespace {

// Fixed point as Qt's raster engine has it: 26.6 for coordinates, 16.16 for positions
// along a line and for slopes.
inline int F26Dot6(double v) { return static_cast<int>(v * 64.0); }

inline int F16Dot16Div(int x, int y) {
  if (std::abs(x) > 0x7fff) return static_cast<int>(static_cast<int64_t>(x) * (1 << 16) / y);
  return x * (1 << 16) / y;
}

// The directions of a stroked segment, and its caps.
enum Direction : int {
  NoDirection = 0,
  TopToBottom = 0x1,
  BottomToTop = 0x2,
  LeftToRight = 0x4,
  RightToLeft = 0x8,
  VerticalMask = 0x3,
  HorizontalMask = 0xc
};
enum Caps : int { NoCaps = 0, CapBegin = 1, CapEnd = 2 };

inline int SwapCaps(int caps) { return ((caps & CapBegin) << 1) | ((caps & CapEnd) >> 1); }

inline void CapAdjust(int caps, int& x1, int& x2, int& y, int yinc) {
  if (caps & CapBegin) {
    x1 -= 32;
    y -= yinc >> 1;
  }
  if (caps & CapEnd) x2 += 32;
}

// The cosmetic stroker of one line or one closed outline: the pixel where the last segment
// ended and its direction decide where the next one starts, so that joins have no gap and
// no pixel twice.
class Stroker {
 public:
  Stroker(const Target& t, QRgb colour) : t_(t), colour_(colour) {}

  // The rough clip of the stroker, in floating point, to the picture with a margin; true
  // when nothing is left.
  bool ClipLine(double& x1, double& y1, double& x2, double& y2) {
    const double xmin = -1, xmax = t_.width + 1, ymin = -1, ymax = t_.height + 1;
    if (x1 < xmin) {
      if (x2 <= xmin) return Clipped();
      y1 += (y2 - y1) / (x2 - x1) * (xmin - x1);
      x1 = xmin;
    } else if (x1 > xmax) {
      if (x2 >= xmax) return Clipped();
      y1 += (y2 - y1) / (x2 - x1) * (xmax - x1);
      x1 = xmax;
    }
    if (x2 < xmin) {
      lastX_ = INT_MIN;
      y2 += (y2 - y1) / (x2 - x1) * (xmin - x2);
      x2 = xmin;
    } else if (x2 > xmax) {
      lastX_ = INT_MIN;
      y2 += (y2 - y1) / (x2 - x1) * (xmax - x2);
      x2 = xmax;
    }
    if (y1 < ymin) {
      if (y2 <= ymin) return Clipped();
      x1 += (x2 - x1) / (y2 - y1) * (ymin - y1);
      y1 = ymin;
    } else if (y1 > ymax) {
      if (y2 >= ymax) return Clipped();
      x1 += (x2 - x1) / (y2 - y1) * (ymax - y1);
      y1 = ymax;
    }
    if (y2 < ymin) {
      lastX_ = INT_MIN;
      x2 += (x2 - x1) / (y2 - y1) * (ymin - y2);
      y2 = ymin;
    } else if (y2 > ymax) {
      lastX_ = INT_MIN;
      x2 += (x2 - x1) / (y2 - y1) * (ymax - y2);
      y2 = ymax;
    }
    return false;
  }

  void Pixel(int x, int y) const {
    if (x < 0 || x >= t_.width || y < t_.top || y > t_.bottom) return;
    t_.bits[static_cast<long>(y) * t_.pixelsPerLine + x] = colour_;
  }

  // One segment; true when the next segment starts at this one's end.
  bool Segment(double rx1, double ry1, double rx2, double ry2, int caps) {
    if (ClipLine(rx1, ry1, rx2, ry2)) return true;
    const int x1 = F26Dot6(rx1), y1 = F26Dot6(ry1), x2 = F26Dot6(rx2), y2 = F26Dot6(ry2);
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    if (dx < dy) return SteepSegment(x1, y1, x2, y2, caps);
    if (!dx) return true;
    return FlatSegment(x1, y1, x2, y2, caps);
  }

  // The joint with the segment painted before, for a segment in direction dir whose first
  // pixel is (firstX, firstY): its steps along the major axis are from .. to - 1 (painted
  // from to - 1 back when swapped), at 16.16 position at on the minor axis, which moves by
  // inc a step; lastMinor is the minor position of its last pixel. The joint's pixel is
  // painted once, a gap at the joint gets its pixel, and a segment going on the same way
  // whose first pixel is within a column of the last but more than a row from it moves
  // half a step along the minor axis.
  void Joint(int dir, bool swapped, bool axisAligned, int firstX, int firstY, int& from, int& to,
             int& at, int inc, int& lastMinor) {
    if (lastX_ > INT_MIN) {
      if (firstX == lastX_ && firstY == lastY_) {
        if (swapped) {
          --to;
        } else {
          ++from;
          at += inc;
        }
      } else if (lastDir_ != dir &&
                 (((axisAligned && lastAxisAligned_) && lastX_ != firstX && lastY_ != firstY) ||
                  std::abs(lastX_ - firstX) > 1 || std::abs(lastY_ - firstY) > 1)) {
        if (swapped) {
          ++to;
        } else {
          --from;
          at -= inc;
        }
      } else if (lastDir_ == dir && std::abs(lastX_ - firstX) <= 1 &&
                 std::abs(lastY_ - firstY) > 1) {
        at += inc >> 1;
        lastMinor = swapped ? at >> 16 : (at + (to - from - 1) * inc) >> 16;
      }
    }
    lastDir_ = dir;
    lastAxisAligned_ = axisAligned;
  }

  // A segment steeper than the diagonal (26.6 fixed-point ends), painted row by row.
  bool SteepSegment(int x1, int y1, int x2, int y2, int caps) {
    int lastX = lastX_, lastY = lastY_;
    bool drew = false;
    int dir = TopToBottom;
    bool swapped = false;
    if (y1 > y2) {
      swapped = true;
      std::swap(y1, y2);
      std::swap(x1, x2);
      caps = SwapCaps(caps);
      dir = BottomToTop;
    }
    const int xinc = F16Dot16Div(x2 - x1, y2 - y1);
    int x = x1 * (1 << 10);
    if ((lastDir_ ^ VerticalMask) == dir) caps |= swapped ? CapEnd : CapBegin;
    CapAdjust(caps, y1, y2, x, xinc);
    int y = (y1 + 32) >> 6;
    int ys = (y2 + 32) >> 6;
    const int round = xinc > 0 ? 32 : 0;
    if ((caps & CapBegin) && lastY_ == y + 1) ++y;
    if (y != ys) {
      x += ((y * (1 << 6)) + round - y1) * xinc >> 6;
      int firstX = x >> 16, firstY = y;
      lastX = (x + (ys - y - 1) * xinc) >> 16;
      lastY = ys - 1;
      if (swapped) {
        std::swap(firstX, lastX);
        std::swap(firstY, lastY);
      }
      Joint(dir, swapped, std::abs(xinc) < (1 << 14), firstX, firstY, y, ys, x, xinc, lastX);
      // Rows y .. ys - 1 (at least one); only those of the band are visited.
      const int end = std::max(y + 1, ys);
      if (y < t_.top && t_.top < end) {
        x += static_cast<int>(static_cast<int64_t>(t_.top - y) * xinc);
        y = t_.top;
      }
      for (const int stop = std::min(end, t_.bottom + 1); y < stop; ++y) {
        Pixel(x >> 16, y);
        x += xinc;
      }
      drew = true;
    }
    lastX_ = lastX;
    lastY_ = lastY;
    return drew;
  }

  // A segment no steeper than the diagonal (26.6 fixed-point ends, not of one point),
  // painted column by column.
  bool FlatSegment(int x1, int y1, int x2, int y2, int caps) {
    int lastX = lastX_, lastY = lastY_;
    bool drew = false;
    int dir = LeftToRight;
    bool swapped = false;
    if (x1 > x2) {
      swapped = true;
      std::swap(x1, x2);
      std::swap(y1, y2);
      caps = SwapCaps(caps);
      dir = RightToLeft;
    }
    const int yinc = F16Dot16Div(y2 - y1, x2 - x1);
    int y = y1 * (1 << 10);
    if ((lastDir_ ^ HorizontalMask) == dir) caps |= swapped ? CapEnd : CapBegin;
    CapAdjust(caps, x1, x2, y, yinc);
    int x = (x1 + 32) >> 6;
    int xs = (x2 + 32) >> 6;
    const int round = yinc > 0 ? 32 : 0;
    if ((caps & CapBegin) && lastX_ == x + 1) ++x;
    if (x != xs) {
      y += ((x * (1 << 6)) + round - x1) * yinc >> 6;
      int firstX = x, firstY = y >> 16;
      lastX = xs - 1;
      lastY = (y + (xs - x - 1) * yinc) >> 16;
      if (swapped) {
        std::swap(firstX, lastX);
        std::swap(firstY, lastY);
      }
      Joint(dir, swapped, std::abs(yinc) < (1 << 14), firstX, firstY, x, xs, y, yinc, lastY);
      // Columns x .. xs - 1 (at least one); only those near the band's rows are visited.
      int end = std::max(x + 1, xs);
      if (yinc == 0) {
        if ((y >> 16) < t_.top || (y >> 16) > t_.bottom) end = x;
      } else {
        // The steps k at which the row y + k yinc enters and leaves the band, widened.
        const double k1 = (t_.top * 65536.0 - y) / yinc;
        const double k2 = ((t_.bottom + 1) * 65536.0 - y) / yinc;
        const double first = std::floor(std::min(k1, k2)) - 1;
        const double last = std::ceil(std::max(k1, k2)) + 1;
        const int x0 = x;
        if (last < end - x0) end = x0 + static_cast<int>(std::max(0.0, last));
        if (first > 0) {
          const int skip = static_cast<int>(std::min<double>(first, end - x0));
          x += skip;
          y += static_cast<int>(static_cast<int64_t>(skip) * yinc);
        }
      }
      for (; x < end; ++x) {
        Pixel(x, y >> 16);
        y += yinc;
      }
      drew = true;
    }
    lastX_ = lastX;
    lastY_ = lastY;
    return drew;
  }

  // Where the closing segment of an outline (from x1, y1 to x2, y2) ends, as if painted
  // first, so that the outline's first segment joins it.
  void EndOfClosingSegment(int px1, int py1, int px2, int py2) {
    int x1 = px1 * 64, y1 = py1 * 64, x2 = px2 * 64, y2 = py2 * 64;
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    if (dx < dy) {
      bool swapped = false;
      if (y1 > y2) {
        swapped = true;
        std::swap(y1, y2);
        std::swap(x1, x2);
      }
      const int xinc = F16Dot16Div(x2 - x1, y2 - y1);
      int x = x1 * (1 << 10);
      const int y = (y1 + 32) >> 6, ys = (y2 + 32) >> 6;
      if (y == ys) return;
      x += ((y * (1 << 6)) + (xinc > 0 ? 32 : 0) - y1) * xinc >> 6;
      if (swapped) {
        lastX_ = x >> 16;
        lastY_ = y;
        lastDir_ = BottomToTop;
      } else {
        lastX_ = (x + (ys - y - 1) * xinc) >> 16;
        lastY_ = ys - 1;
        lastDir_ = TopToBottom;
      }
      lastAxisAligned_ = std::abs(xinc) < (1 << 14);
    } else {
      if (!dx) return;
      bool swapped = false;
      if (x1 > x2) {
        swapped = true;
        std::swap(x1, x2);
        std::swap(y1, y2);
      }
      const int yinc = F16Dot16Div(y2 - y1, x2 - x1);
      int y = y1 * (1 << 10);
      const int x = (x1 + 32) >> 6, xs = (x2 + 32) >> 6;
      if (x == xs) return;
      y += ((x * (1 << 6)) + (yinc > 0 ? 32 : 0) - x1) * yinc >> 6;
      if (swapped) {
        lastX_ = x;
        lastY_ = y >> 16;
        lastDir_ = RightToLeft;
      } else {
        lastX_ = xs - 1;
        lastY_ = (y + (xs - x - 1) * yinc) >> 16;
        lastDir_ = LeftToRight;
      }
      lastAxisAligned_ = std::abs(yinc) < (1 << 14);
    }
  }

 private:
  bool Clipped() {
    lastX_ = INT_MIN;
    return true;
  }

  const Target& t_;
  QRgb colour_;
  int lastX_ = INT_MIN, lastY_ = INT_MIN;
  int lastDir_ = NoDirection;
  bool lastAxisAligned_ = false;
};

// An edge of the scan converter: its x at the centre of the current row (16.16, plus half
// a pixel), the step per row, its rows and its direction.
struct Edge {
  int x = 0, delta = 0, top = 0, bottom = 0, winding = 0;
};

// A run of pixels of one row, clipped as Qt clips the spans of an ellipse: to the picture,
// then to the band's rows.
void Span(const Target& t, int x, int len, int y, QRgb colour) {
  if (y < 0 || y >= t.height || x >= t.width || x + len <= 0) return;
  if (x < 0) {
    len = std::min(len + x, t.width);
    x = 0;
  } else {
    len = std::min(len, t.width - x);
  }
  if (len <= 0 || y < t.top || y > t.bottom) return;
  uint32_t* row = t.bits + static_cast<long>(y) * t.pixelsPerLine;
  std::fill(row + x, row + x + len, colour);
}

// The runs of the four quarters of an ellipse for the step at (x, y) from its centre: the
// fill between them, then the outline.
void EllipsePoints(const Target& t, int x, int y, int length, int rx, int ry, int rw, int rh,
                   QRgb fill, QRgb outline) {
  if (length == 0) return;
  const int cx = rx + rw / 2, cy = ry + (rh + 1) / 2;
  const int top = cy - y, bottom = cy + y - (rh & 1);
  const int left = cx - (x + length - 1), right = cx + x + (rw & 1);
  if (left + length < right) {
    const int from = left + length - 1, len = std::max(0, right - from);
    Span(t, from, len, top, fill);
    if (top < bottom) Span(t, from, len, bottom, fill);
  }
  Span(t, left, length, top, outline);
  Span(t, right, length, top, outline);
  if (top < bottom) {
    Span(t, left, length, bottom, outline);
    Span(t, right, length, bottom, outline);
  }
}

}  // namespace

void Line(const Target& t, int x1, int y1, int x2, int y2, QRgb colour) {
  Stroker s(t, colour);
  if (x1 == x2 && y1 == y2) {
    s.Pixel(x1, y1);
    return;
  }
  s.Segment(x1, y1, x2, y2, CapBegin | CapEnd);
}

bool TriangleFits(const Target& t, const int* xs, const int* ys) {
  for (int k = 0; k < 3; ++k)
    if (xs[k] < 0 || xs[k] >= t.width || ys[k] < 0 || ys[k] >= t.height) return false;
  return true;
}

void Triangle(const Target& t, const int* xs, const int* ys, QRgb fill, QRgb outline) {
  // The fill: rows whose centre lies inside, and in a row the pixels from the left edge to
  // the right one, each edge rounded to the nearest pixel boundary.
  const int minY = std::min({ys[0], ys[1], ys[2]}), maxY = std::max({ys[0], ys[1], ys[2]});
  const int top = std::max(t.top, (minY * 64 + 32) >> 6);
  const int bottom = std::min(t.bottom, (maxY * 64 - 32) >> 6);
  if (top <= bottom) {
    std::array<Edge, 3> edges;
    int count = 0;
    for (int k = 0; k < 3; ++k) {
      const int j = (k + 1) % 3;
      if (k == 2 && xs[j] == xs[k] && ys[j] == ys[k]) continue;  // closed already
      int ax = xs[k] * 64, ay = ys[k] * 64, bx = xs[j] * 64, by = ys[j] * 64;
      int winding = 1;
      if (ay > by) {
        std::swap(ax, bx);
        std::swap(ay, by);
        winding = -1;
      }
      const int eTop = std::max(top, (ay + 32) >> 6), eBottom = std::min(bottom, (by - 32) >> 6);
      if (eTop > eBottom) continue;
      const int aFP = (1 << 15) + ax * (1 << 10);
      Edge& e = edges[static_cast<size_t>(count++)];
      e = {aFP, 0, eTop, eBottom, winding};
      if (bx != ax) {
        const double slope = (bx - ax) / static_cast<double>(by - ay);
        e.delta = static_cast<int>(slope * 65536.0);
        e.x = aFP + static_cast<int>((static_cast<int64_t>(e.delta) *
                                      static_cast<int64_t>(eTop * 65536 + (1 << 15) - ay * (1 << 10))) >>
                                     16);
      }
    }
    if (count > 0) {
      for (int i = 1; i < count; ++i)  // by top row, stable
        for (int j = i; j > 0 && edges[static_cast<size_t>(j)].top < edges[static_cast<size_t>(j - 1)].top; --j)
          std::swap(edges[static_cast<size_t>(j)], edges[static_cast<size_t>(j - 1)]);
      std::array<Edge*, 3> active{};
      int numActive = 0, next = 0;
      for (int y = edges[0].top; y <= bottom; ++y) {
        for (; next < count && edges[static_cast<size_t>(next)].top == y; ++next)
          active[static_cast<size_t>(numActive++)] = &edges[static_cast<size_t>(next)];
        for (int i = 1; i < numActive; ++i) {  // by x, stable
          Edge* e = active[static_cast<size_t>(i)];
          int j = i - 1;
          for (; j >= 0 && e->x < active[static_cast<size_t>(j)]->x; --j)
            active[static_cast<size_t>(j + 1)] = active[static_cast<size_t>(j)];
          active[static_cast<size_t>(j + 1)] = e;
        }
        int x = 0, winding = 0;
        uint32_t* row = t.bits + static_cast<long>(y) * t.pixelsPerLine;
        for (int i = 0; i < numActive; ++i) {
          Edge* e = active[static_cast<size_t>(i)];
          const int current = e->x >> 16;
          if (winding & 1)
            for (int px = std::max(x, 0); px < std::min(current, t.width); ++px) row[px] = fill;
          x = current;
          winding += e->winding;
          if (e->bottom == y) {
            for (int j = i; j < numActive - 1; ++j)
              active[static_cast<size_t>(j)] = active[static_cast<size_t>(j + 1)];
            --numActive;
            --i;
          } else {
            e->x += e->delta;
          }
        }
      }
    }
  }

  // The outline: the closing segment's end first, then the segments in order; a segment
  // that paints nothing leaves the next one starting where it started.
  Stroker s(t, outline);
  if (xs[2] == xs[0] && ys[2] == ys[0])
    s.EndOfClosingSegment(xs[1], ys[1], xs[0], ys[0]);
  else
    s.EndOfClosingSegment(xs[2], ys[2], xs[0], ys[0]);
  int px = xs[0], py = ys[0];
  for (int k = 1; k < 3; ++k) {
    if (s.Segment(px, py, xs[k], ys[k], NoCaps)) {
      px = xs[k];
      py = ys[k];
    }
  }
  s.Segment(px, py, xs[0], ys[0], NoCaps);
}

bool EllipseFits(int x, int y, int w, int h) {
  constexpr int kNear = 1 << 14;  // Qt keeps the runs in 16 bits
  return w >= 2 && h >= 2 && w < kNear && h < kNear && std::abs(x) < kNear && std::abs(y) < kNear;
}

void Ellipse(const Target& t, int rx, int ry, int w, int h, QRgb fill, QRgb outline) {
  // The midpoint algorithm on the rectangle's inner size, from the top down to the widest
  // row, each step painted in the four quarters.
  const int rw = w - 1, rh = h - 1;
  const double a = rw / 2.0, b = rh / 2.0;
  double d = b * b - (a * a * b) + 0.25 * a * a;
  int x = 0, y = (rh + 1) / 2, startx = 0;
  while (a * a * (2 * y - 1) > 2 * b * b * (x + 1)) {
    if (d < 0) {
      d += b * b * (2 * x + 3);
      ++x;
    } else {
      d += b * b * (2 * x + 3) + a * a * (-2 * y + 2);
      EllipsePoints(t, startx, y, x - startx + 1, rx, ry, rw, rh, fill, outline);
      startx = ++x;
      --y;
    }
  }
  EllipsePoints(t, startx, y, x - startx + 1, rx, ry, rw, rh, fill, outline);
  d = b * b * (x + 0.5) * (x + 0.5) + a * a * ((y - 1) * (y - 1) - b * b);
  const int miny = rh & 1;
  while (y > miny) {
    if (d < 0) {
      d += b * b * (2 * x + 2) + a * a * (-2 * y + 3);
      ++x;
    } else {
      d += a * a * (-2 * y + 3);
    }
    --y;
    EllipsePoints(t, x, y, 1, rx, ry, rw, rh, fill, outline);
  }
}

}  // namespace omrex::pixels

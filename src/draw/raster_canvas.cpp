/*
 * Draws lines, shapes and text into a plain memory buffer, three bytes (red, green, blue) per
 * pixel, rows from the top. The shapes are broken down into horizontal runs (Span), single pixels
 * (Plot) and pen lines (PenLine), and the clipping to the surface happens there, so callers may
 * pass points outside it. Outlines take the current pen, interiors the brush and text the font, so
 * these must be set before a drawing call. MakeRasterCanvas hands out this canvas when no
 * installed factory supplies one.
 */
#include "draw/raster_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/text/text_routines.h"

namespace omrex {
namespace {

// Not owned: whoever installs a factory keeps it alive until another, or nullptr, is installed.
CanvasFactory* gFactory = nullptr;

// Coordinates far outside the surface are clamped before they are walked, so a vertex
// placed a million pixels away costs no million steps.
constexpr int kFar = 1 << 15;
// Limits a coordinate to -32768..32768, which also keeps the doubled error term in PenLine well
// inside an int.
int Clamp(int v) { return std::clamp(v, -kFar, kFar); }

// When the decoder does not advance, one byte is skipped, so the loop always ends. Text walks the
// string by the same rule; the two must agree, or its cells would not match the measured width.
int CodePoints(std::string_view text) {
  int k = 0;
  for (size_t i = 0; i < text.size();) {
    const size_t from = i;
    DecodeUtf8At(text, i);
    if (i == from) ++i;
    ++k;
  }
  return k;
}

}  // namespace

void InstallCanvasFactory(CanvasFactory* factory) { gFactory = factory; }

// Sides below 1 are raised to 1 before the factory sees them. A factory that returns null falls
// back to the software canvas, which takes no font name.
std::unique_ptr<RasterCanvas> MakeRasterCanvas(int width, int height, const std::string& fontName) {
  width = std::max(1, width);
  height = std::max(1, height);
  if (gFactory) {
    if (std::unique_ptr<RasterCanvas> c = gFactory->MakeRaster(width, height, fontName)) return c;
  }
  return std::make_unique<SoftRasterCanvas>(width, height);
}

// The buffer starts white. Its size is taken from width_ and height_, so the class must declare
// those two before pixels_.
SoftRasterCanvas::SoftRasterCanvas(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 3, 255) {}

TColor SoftRasterCanvas::PixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  const size_t at = (static_cast<size_t>(y) * width_ + x) * 3;
  return RgbToTColor(pixels_[at], pixels_[at + 1], pixels_[at + 2]);
}

void SoftRasterCanvas::Plot(int x, int y, TColor c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const RgbColour rgb = ColourFromValue(c);
  const size_t at = (static_cast<size_t>(y) * width_ + x) * 3;
  pixels_[at] = rgb.r;
  pixels_[at + 1] = rgb.g;
  pixels_[at + 2] = rgb.b;
}

// Both ends are included, and a run with x1 > x2 draws nothing. Rectangle and Ellipse rely on that
// when a border leaves no interior.
void SoftRasterCanvas::Span(int y, int x1, int x2, TColor c) {
  if (y < 0 || y >= height_) return;
  x1 = std::max(x1, 0);
  x2 = std::min(x2, width_ - 1);
  if (x1 > x2) return;
  const RgbColour rgb = ColourFromValue(c);
  uint8_t* p = pixels_.data() + (static_cast<size_t>(y) * width_ + x1) * 3;
  for (int x = x1; x <= x2; ++x, p += 3) {
    p[0] = rgb.r;
    p[1] = rgb.g;
    p[2] = rgb.b;
  }
}

void SoftRasterCanvas::Dot(int x, int y, int width, TColor c) {
  if (width <= 1) {
    Plot(x, y, c);
    return;
  }
  // Width 3 covers -1..1 around the point; width 4 covers -2..1, the extra pixel going to the left
  // and top.
  const int lo = -(width / 2), hi = lo + width - 1;
  for (int dy = lo; dy <= hi; ++dy) Span(y + dy, x + lo, x + hi, c);
}

void SoftRasterCanvas::PenLine(PixelPoint from, PixelPoint to, bool lastPoint) {
  int x0 = Clamp(from.x), y0 = Clamp(from.y);
  const int x1 = Clamp(to.x), y1 = Clamp(to.y);
  // A line wholly beyond one side is dropped early; the margin keeps thick lines whose edge still
  // reaches the surface.
  const int margin = pen_.width + 1;
  if ((x0 < -margin && x1 < -margin) || (y0 < -margin && y1 < -margin) ||
      (x0 > width_ + margin && x1 > width_ + margin) ||
      (y0 > height_ + margin && y1 > height_ + margin))
    return;
  const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  // Bresenham's algorithm, with dy held negative. From (0, 0) to (3, 1) err starts at 2 and the
  // pixels are (0, 0), (1, 0), (2, 1), (3, 1).
  int err = dx + dy;
  int step = 0;
  const int width = std::max(1, pen_.width);
  const bool dotted = pen_.style == PenStyle::Dotted;
  const RgbColour rgb = ColourFromValue(pen_.colour);
  while (true) {
    const bool last = x0 == x1 && y0 == y1;
    // Dots and gaps are each one pen width long: width 2 draws steps 0 and 1 and skips 2 and 3.
    // The pattern restarts with each call.
    if ((!last || lastPoint) && (!dotted || (step / width) % 2 == 0)) {
      if (width == 1) {
        if (x0 >= 0 && y0 >= 0 && x0 < width_ && y0 < height_) {
          uint8_t* p = pixels_.data() + (static_cast<size_t>(y0) * width_ + x0) * 3;
          p[0] = rgb.r;
          p[1] = rgb.g;
          p[2] = rgb.b;
        }
      } else {
        Dot(x0, y0, width, pen_.colour);
      }
    }
    if (last) break;
    ++step;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

// The end point is left out, so a line from a point to itself draws nothing.
void SoftRasterCanvas::Line(PixelPoint from, PixelPoint to) { PenLine(from, to, false); }

// Only the final segment draws its end point; each inner point is drawn as the start of the next
// segment.
void SoftRasterCanvas::Polyline(std::span<const PixelPoint> points) {
  for (size_t k = 1; k < points.size(); ++k)
    PenLine(points[k - 1], points[k], k + 1 == points.size());
}

// The right and bottom edges are excluded: (0, 0) to (10, 5) fills columns 0..9 and rows 0..4. The
// corners may come in any order.
void SoftRasterCanvas::FillRect(PixelPoint a, PixelPoint b) {
  const int x1 = Clamp(std::min(a.x, b.x)), x2 = Clamp(std::max(a.x, b.x));
  const int y1 = Clamp(std::min(a.y, b.y)), y2 = Clamp(std::max(a.y, b.y));
  for (int y = y1; y < y2; ++y) Span(y, x1, x2 - 1, brush_);
}

void SoftRasterCanvas::Rectangle(PixelPoint a, PixelPoint b) {
  const int x1 = Clamp(std::min(a.x, b.x)), x2 = Clamp(std::max(a.x, b.x)) - 1;
  const int y1 = Clamp(std::min(a.y, b.y)), y2 = Clamp(std::max(a.y, b.y)) - 1;
  if (x2 < x1 || y2 < y1) return;
  const int w = std::max(1, pen_.width);
  for (int y = y1; y <= y2; ++y) {
    // The first and last w rows are all border. Between them, w = 3 on columns 0..9 gives border
    // 0..2, brush 3..6 and border 7..9; the min and max keep borders inside a narrow box. The
    // pen's dotted style has no effect here.
    if (y < y1 + w || y > y2 - w) {
      Span(y, x1, x2, pen_.colour);
    } else {
      Span(y, x1, std::min(x2, x1 + w - 1), pen_.colour);
      Span(y, x1 + w, x2 - w, brush_);
      Span(y, std::max(x1, x2 - w + 1), x2, pen_.colour);
    }
  }
}

void SoftRasterCanvas::Ellipse(PixelPoint a, PixelPoint b) {
  const double x1 = Clamp(std::min(a.x, b.x)), x2 = Clamp(std::max(a.x, b.x));
  const double y1 = Clamp(std::min(a.y, b.y)), y2 = Clamp(std::max(a.y, b.y));
  // The half pixel moves the centre onto pixel indices: a box from 0 to 10 has centre 4.5 and
  // radius 5, and its row 0 covers columns 3..6.
  const double cx = (x1 + x2) / 2.0 - 0.5, cy = (y1 + y2) / 2.0 - 0.5;
  const double rx = (x2 - x1) / 2.0, ry = (y2 - y1) / 2.0;
  if (rx <= 0 || ry <= 0) return;
  const double w = std::max(1, pen_.width);
  const double irx = rx - w, iry = ry - w;
  for (int y = static_cast<int>(y1); y < static_cast<int>(y2); ++y) {
    const double t = (y - cy) / ry;
    if (t * t > 1) continue;
    const double half = rx * std::sqrt(1 - t * t);
    const int xa = static_cast<int>(std::ceil(cx - half)),
              xb = static_cast<int>(std::floor(cx + half));
    // Stays negative where the row misses the inner ellipse or the pen leaves none; the whole row
    // is then border.
    double innerHalf = -1;
    if (irx > 0 && iry > 0) {
      const double u = (y - cy) / iry;
      if (u * u <= 1) innerHalf = irx * std::sqrt(1 - u * u);
    }
    if (innerHalf < 0) {
      Span(y, xa, xb, pen_.colour);
      continue;
    }
    const int ia = static_cast<int>(std::ceil(cx - innerHalf)),
              ib = static_cast<int>(std::floor(cx + innerHalf));
    Span(y, xa, ia - 1, pen_.colour);
    Span(y, ia, ib, brush_);
    Span(y, ib + 1, xb, pen_.colour);
  }
}

void SoftRasterCanvas::Polygon(std::span<const PixelPoint> points) {
  if (points.size() < 2) return;
  int ymin = kFar, ymax = -kFar;
  for (const PixelPoint& p : points) {
    ymin = std::min(ymin, Clamp(p.y));
    ymax = std::max(ymax, Clamp(p.y));
  }
  ymin = std::max(ymin, 0);
  ymax = std::min(ymax, height_ - 1);
  std::vector<double> xs;
  for (int y = ymin; y <= ymax; ++y) {
    xs.clear();
    // Rows are sampled at their middle. Corners have whole-number y, so none lies on a sample
    // line, and horizontal edges never pass the test below, which keeps qy - py from being zero.
    const double yc = y + 0.5;
    for (size_t k = 0; k < points.size(); ++k) {
      const PixelPoint& p = points[k];
      const PixelPoint& q = points[(k + 1) % points.size()];
      const double py = Clamp(p.y), qy = Clamp(q.y);
      if ((py <= yc && qy > yc) || (qy <= yc && py > yc))
        xs.push_back(Clamp(p.x) + (yc - py) * (Clamp(q.x) - Clamp(p.x)) / (qy - py));
    }
    // Sorted crossings are filled in pairs (even-odd rule), so overlapping parts of a
    // self-crossing outline can stay unfilled. Crossings at 2.0 and 6.0 fill columns 2..5, the
    // pixels whose centres lie between.
    std::sort(xs.begin(), xs.end());
    for (size_t k = 0; k + 1 < xs.size(); k += 2)
      Span(y, static_cast<int>(std::ceil(xs[k] - 0.5)),
           static_cast<int>(std::floor(xs[k + 1] - 0.5)), brush_);
  }
  // Drawn after the fill so the outline stays on top; the modulo adds the closing edge.
  for (size_t k = 0; k < points.size(); ++k)
    PenLine(points[k], points[(k + 1) % points.size()], true);
}

// An estimate from the font size alone: size 12 at 96 pixels per inch is 16 pixels high, so five
// characters measure 48 x 19.
TextExtent SoftRasterCanvas::MeasureText(std::string_view text) {
  const double height = std::abs(font_.size) * PixelsPerInch() / 72.0;
  return {static_cast<int>(std::lround(0.6 * height * CodePoints(text))),
          static_cast<int>(std::lround(1.2 * height))};
}

void SoftRasterCanvas::Text(PixelPoint p, std::string_view text, bool opaque) {
  const TextExtent e = MeasureText(text);
  const int x0 = Clamp(p.x), y0 = Clamp(p.y);
  if (opaque)
    for (int y = y0; y < y0 + e.height; ++y) Span(y, x0, x0 + e.width - 1, brush_);
  const int n = CodePoints(text);
  // Must come before the division by n below.
  if (n == 0) return;
  const int cell = e.width / n;
  const int top = y0 + e.height / 6, bottom = y0 + e.height - e.height / 6 - 1;
  size_t i = 0;
  for (int k = 0; k < n; ++k) {
    const size_t from = i;
    const char32_t c = DecodeUtf8At(text, i);
    if (i == from) ++i;
    // Skipped only after i has advanced, so that k and i stay on the same character. A cell under
    // 2 pixels has no room for a box.
    if (c == U' ' || cell < 2) continue;
    // Each character is drawn as a hollow box, not a glyph; a 9 pixel cell gives a box 8 wide and
    // a gap of 1.
    const int left = x0 + k * cell, right = left + cell - 2;
    for (int y = top; y <= bottom; ++y) {
      if (y == top || y == bottom) {
        Span(y, left, right, font_.colour);
      } else {
        Plot(left, y, font_.colour);
        Plot(right, y, font_.colour);
      }
    }
  }
}

}  // namespace omrex

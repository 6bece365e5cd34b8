// The shapes a drawing paints by the hundred thousand, painted straight into the 32-bit
// pixels of a band with exactly the pixels Qt's raster engine gives them without
// antialiasing: lines of a solid pen at most one pixel wide (Qt's cosmetic stroker, ends
// included), triangles filled and outlined with such a pen (Qt's scan converter for the
// fill, the stroker's closed outline on it), and ellipses filled and outlined with such a
// pen (Qt's midpoint ellipse). QPainter spends a microsecond or more on
// each of them in setup and per-pixel calls; here a pixel is a store.
//
// Coordinates are integers, as the canvas gives them. tests/qt/qpainter_canvas_test.cpp
// compares these pixels with QPainter's on many random shapes, in and out of the picture.
#pragma once

#include <QRgb>

#include <cstdint>

namespace omrex::pixels {

// The largest width and height of a picture painted here (16.16 fixed point of its
// coordinates stays within 32 bits).
constexpr int kMaxSide = 1 << 14;

// Where shapes are painted: the picture's pixels (width x height, bytesPerLine / 4 pixels
// a row) and the rows of the band, [top, bottom] inclusive.
struct Target {
  uint32_t* bits = nullptr;
  int width = 0, height = 0;
  long pixelsPerLine = 0;
  int top = 0, bottom = -1;
};

// A line from (x1, y1) to (x2, y2) as drawLine paints it with a solid pen of width 0 or 1
// with any cap but flat (the canvas's pens). Any coordinates (far ones are clipped first,
// as Qt does).
void Line(const Target& t, int x1, int y1, int x2, int y2, QRgb colour);

// Whether Triangle paints this triangle: every corner inside the picture.
bool TriangleFits(const Target& t, const int* xs, const int* ys);
// A triangle as drawConvexPolygon paints it with a solid brush and a solid pen of width 0
// or 1: the fill, then the outline.
void Triangle(const Target& t, const int* xs, const int* ys, QRgb fill, QRgb outline);

// Whether Ellipse paints the ellipse in the rectangle at (x, y) of w x h pixels, as the
// painter takes it (drawEllipse of a QRect of that size): not empty, not far out.
bool EllipseFits(int x, int y, int w, int h);
// The ellipse as drawEllipse paints it with a solid brush and a solid pen of width 0 or 1.
void Ellipse(const Target& t, int x, int y, int w, int h, QRgb fill, QRgb outline);

}  // namespace omrex::pixels

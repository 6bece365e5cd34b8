// The surface the drawing paints on. The drawing decides what is painted, in which order
// and with which pen, brush and font; a Canvas only carries it out. src/qt paints with
// QPainter on a QImage; tests record the calls (recording_canvas.h); the built-in raster
// canvas (raster_canvas.h) paints into memory when no other factory is installed.
//
// Coordinates are pixels, (0, 0) the top-left corner. Shapes are filled with the brush and
// outlined with the pen, as on the platform canvas the drawing was designed for: a pen of
// width 0 still outlines with one pixel.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "draw/colours.h"

namespace omrex {

struct PixelPoint {
  int x = 0, y = 0;
  bool operator==(const PixelPoint&) const = default;
};

enum class PenStyle : uint8_t { Solid, Dotted };

struct PenSpec {
  TColor colour = 0;
  int width = 1;
  PenStyle style = PenStyle::Solid;
  bool operator==(const PenSpec&) const = default;
};

struct FontSpec {
  std::string name;
  int size = 8;  // points
  bool bold = false;
  TColor colour = 0;
  bool operator==(const FontSpec&) const = default;
};

struct TextExtent {
  int width = 0, height = 0;
};

class Canvas {
 public:
  virtual ~Canvas() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Pixels per inch of the canvas's font (line spacing of labels).
  virtual double PixelsPerInch() const { return 96.0; }

  virtual void SetPen(const PenSpec& pen) = 0;
  virtual void SetBrush(TColor colour) = 0;
  virtual void SetFont(const FontSpec& font) = 0;

  virtual void Line(PixelPoint from, PixelPoint to) = 0;
  virtual void Polyline(std::span<const PixelPoint> points) = 0;
  // The rectangle and the inscribed ellipse of the corners (x1, y1) and (x2, y2).
  virtual void Rectangle(PixelPoint a, PixelPoint b) = 0;
  virtual void Ellipse(PixelPoint a, PixelPoint b) = 0;
  virtual void Polygon(std::span<const PixelPoint> points) = 0;
  // Fills [x1, x2) x [y1, y2) with the brush, without outline.
  virtual void FillRect(PixelPoint a, PixelPoint b) = 0;

  // The pixel size of text in the current font.
  virtual TextExtent MeasureText(std::string_view text) = 0;
  // Text in the current font with its top-left corner at p; opaque fills the text's box
  // with the brush colour first, transparent leaves the background.
  virtual void Text(PixelPoint p, std::string_view text, bool opaque) = 0;
};

// A canvas that holds its picture in memory (the offscreen bitmap of a drawing).
class RasterCanvas : public Canvas {
 public:
  // The picture as 8-bit RGB, rows from the top, Width() * 3 bytes each.
  virtual void ReadRgb(std::vector<uint8_t>& rgb) const = 0;
};

// Makes the raster canvases of drawings. src/qt installs its QImage one; without it the
// built-in raster canvas is used.
class CanvasFactory {
 public:
  virtual ~CanvasFactory() = default;
  virtual std::unique_ptr<RasterCanvas> MakeRaster(int width, int height,
                                                   const std::string& fontName) = 0;
};

// Installs a factory (nullptr: the built-in raster canvas again); the caller keeps it alive.
void InstallCanvasFactory(CanvasFactory* factory);
// A raster canvas of at least 1 x 1 pixels from the installed factory.
std::unique_ptr<RasterCanvas> MakeRasterCanvas(int width, int height, const std::string& fontName);

}  // namespace omrex

// The built-in raster canvas: paints into an RGB buffer in memory without any toolkit, so
// that a drawing can be saved as a picture where no other canvas factory is installed (the
// program built without Qt, tests of the workers). Shapes, pens and fills are painted as
// the drawing asks; text has no font: each character is shown as a small box of the font
// colour, measured as 0.6 of the font height wide.
#pragma once

#include <cstdint>
#include <vector>

#include "draw/canvas.h"

namespace omrex {

class SoftRasterCanvas : public RasterCanvas {
 public:
  SoftRasterCanvas(int width, int height);
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  void SetPen(const PenSpec& pen) override { pen_ = pen; }
  void SetBrush(TColor colour) override { brush_ = colour; }
  void SetFont(const FontSpec& font) override { font_ = font; }
  void Line(PixelPoint from, PixelPoint to) override;
  void Polyline(std::span<const PixelPoint> points) override;
  void Rectangle(PixelPoint a, PixelPoint b) override;
  void Ellipse(PixelPoint a, PixelPoint b) override;
  void Polygon(std::span<const PixelPoint> points) override;
  void FillRect(PixelPoint a, PixelPoint b) override;
  TextExtent MeasureText(std::string_view text) override;
  void Text(PixelPoint p, std::string_view text, bool opaque) override;
  void ReadRgb(std::vector<uint8_t>& rgb) const override { rgb = pixels_; }

  // The colour at a pixel (0 outside).
  TColor PixelAt(int x, int y) const;

 private:
  void Plot(int x, int y, TColor c);
  void Span(int y, int x1, int x2, TColor c);  // [x1, x2] inclusive
  void Dot(int x, int y, int width, TColor c);
  void PenLine(PixelPoint from, PixelPoint to, bool lastPoint);

  int width_, height_;
  std::vector<uint8_t> pixels_;
  PenSpec pen_;
  TColor brush_ = ColourWhite;
  FontSpec font_;
};

}  // namespace omrex

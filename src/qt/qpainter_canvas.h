// The Canvas of the drawing painted with QPainter on a QImage: the offscreen bitmap of a
// drawing pass (installed as the raster canvas factory, so saved pictures and the Draw
// window show text in real fonts) and the window's own picture, on which the moves of the
// mouse paint.
//
// Shapes follow the surface the drawing was designed for: a rectangle or ellipse with the
// corners a and b covers the pixels from a up to, not including, b; a pen of width 0
// outlines with one pixel; no antialiasing, so tests can read exact pixels.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLine>
#include <QPainter>

#include <memory>
#include <optional>
#include <vector>

#include "draw/canvas.h"

namespace omrex {

class QPainterCanvas : public RasterCanvas {
 public:
  // A new picture of width x height pixels, white.
  QPainterCanvas(int width, int height, const std::string& fontName);
  // Paints on an existing picture (kept alive by the caller while the canvas lives).
  explicit QPainterCanvas(QImage& target, const std::string& fontName = {});
  ~QPainterCanvas() override;

  int Width() const override { return image_->width(); }
  int Height() const override { return image_->height(); }
  double PixelsPerInch() const override;

  void SetPen(const PenSpec& pen) override;
  void SetBrush(TColor colour) override;
  void SetFont(const FontSpec& font) override;

  void Line(PixelPoint from, PixelPoint to) override;
  void Polyline(std::span<const PixelPoint> points) override;
  void Rectangle(PixelPoint a, PixelPoint b) override;
  void Ellipse(PixelPoint a, PixelPoint b) override;
  void Polygon(std::span<const PixelPoint> points) override;
  void FillRect(PixelPoint a, PixelPoint b) override;
  TextExtent MeasureText(std::string_view text) override;
  void Text(PixelPoint p, std::string_view text, bool opaque) override;

  void ReadRgb(std::vector<uint8_t>& rgb) const override;

  // The picture painted so far (painting is finished by End or the destructor).
  const QImage& Image() const {
    Flush();
    return *image_;
  }
  // Ends painting, so that the picture may be copied or shown.
  void End();

 private:
  void Begin();
  QImage own_;
  QImage* image_;
  std::unique_ptr<QPainter> painter_;
  std::string defaultFont_;
  QColor brush_{Qt::white};
  QColor fontColour_{Qt::black};
  // What the painter holds now, so that a drawing that sets the same pen, brush or font for
  // every line or label costs one state change, not one each time.
  std::optional<PenSpec> pen_;
  std::optional<TColor> brushColour_;
  std::optional<FontSpec> font_;
  std::optional<QFontMetrics> metrics_;
  // Lines in a row with one pen go to the painter together.
  mutable std::vector<QLine> lines_;
  void Flush() const;
};

// The QColor of a Windows-style colour 0x00BBGGRR.
QColor QColorOf(TColor colour);

// The factory of the offscreen pictures; QtProgram installs one for its whole run.
class QtCanvasFactory : public CanvasFactory {
 public:
  std::unique_ptr<RasterCanvas> MakeRaster(int width, int height,
                                           const std::string& fontName) override;
};

}  // namespace omrex

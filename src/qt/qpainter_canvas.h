// The Canvas of the drawing painted with QPainter on a QImage: the offscreen bitmap of a
// drawing pass (installed as the raster canvas factory, so saved pictures and the Draw
// window show text in real fonts) and the window's own picture, on which the moves of the
// mouse paint.
//
// Shapes follow the surface the drawing was designed for: a rectangle or ellipse with the
// corners a and b covers the pixels from a up to, not including, b; a pen of width 0
// outlines with one pixel; no antialiasing, so tests can read exact pixels.
//
// What is painted is kept in a list and painted in bands of the picture on several threads
// (canvas_bands.h), the picture being what one QPainter painting the calls in order gives.
// A long drawing hands its list to the helper threads every so many shapes and records the
// next part meanwhile. The picture is complete when it is read (Image, ReadRgb) or ended.
#pragma once

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "draw/canvas.h"
#include "qt/canvas_bands.h"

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

  // The picture painted so far.
  const QImage& Image() const {
    Flush();
    return *image_;
  }
  // Paints what is recorded, so that the picture may be copied or shown.
  void End() { Flush(); }

 private:
  void Init();
  // A new list that starts with the pen, brush and font in force.
  std::unique_ptr<PaintList> NewList() const;
  // Hands the list to the helper threads when it is long enough.
  void Recorded() {
    if (list_->Size() >= CanvasChunk()) Dispatch();
  }
  void Dispatch();
  void Flush() const;
  void FontChanged();
  // The rows the glyphs of text at p can reach.
  void InkRows(const QString& text, QPoint p, int32_t& top, int32_t& bottom);

  // Below this many shapes a list is painted at once by the calling thread, unbanded.
  static constexpr size_t kSmallList = 256;

  QImage own_;
  QImage* image_;
  std::string defaultFont_;
  // The state in force.
  PenDesc pen_;
  std::optional<PenSpec> penSpec_;
  QRgb brush_ = 0xffffffff;
  std::optional<TColor> brushColour_;
  FontDesc font_;
  std::optional<FontSpec> fontSpec_;
  QRgb fontColour_ = 0xff000000;
  // Fonts as a painter on the picture resolves them, for the metrics of text: per font, the
  // ink above and below the baseline of each character of the scripts that place glyphs
  // side by side (Latin, Greek, Cyrillic, Han, kana and common signs) once seen, kNoInk for
  // any other character and for those the font lacks.
  struct Ink {
    int16_t above = 0, below = 0;
  };
  struct FontInk {
    FontDesc desc;
    QFont font;
    QFontMetrics metrics;
    std::vector<Ink> low;  // characters below kLow
    std::unordered_map<char16_t, Ink> high;
  };
  static constexpr char16_t kLow = 0x500;
  static constexpr int16_t kUnknown = INT16_MIN, kNoInk = INT16_MIN + 1;
  Ink InkOf(FontInk& f, QChar c);
  QImage probe_;
  QPainter probePainter_;
  std::vector<FontInk> inks_;
  size_t ink_ = 0;
  // Being recorded, and being painted by the helpers.
  mutable std::unique_ptr<PaintList> list_;
  mutable std::unique_ptr<PaintList> painting_;
  mutable std::unique_ptr<BandJob> job_;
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

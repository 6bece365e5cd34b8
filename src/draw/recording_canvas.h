// A canvas that records what is painted on it, for tests: every shape with the pen, brush
// and font in force, and every text with its place. Text is measured as 6 pixels per
// character (code point) wide and the font size + 4 high, so places are predictable.
#pragma once

#include <string>
#include <vector>

#include "draw/canvas.h"

namespace omrex {

class RecordingCanvas : public Canvas {
 public:
  enum class Kind { Line, Polyline, Rectangle, Ellipse, Polygon, FillRect, Text };
  struct Call {
    Kind kind = Kind::Line;
    std::vector<PixelPoint> points;  // the corners, ends or points; Text: its corner
    PenSpec pen;
    TColor brush = 0;
    FontSpec font;  // Text
    std::string text;
    bool opaque = false;
  };

  RecordingCanvas(int width = 600, int height = 600) : width_(width), height_(height) {}
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  double PixelsPerInch() const override { return 96.0; }
  void SetPen(const PenSpec& pen) override { pen_ = pen; }
  void SetBrush(TColor colour) override { brush_ = colour; }
  void SetFont(const FontSpec& font) override { font_ = font; }
  void Line(PixelPoint from, PixelPoint to) override { Add(Kind::Line, {from, to}); }
  void Polyline(std::span<const PixelPoint> p) override {
    Add(Kind::Polyline, {p.begin(), p.end()});
  }
  void Rectangle(PixelPoint a, PixelPoint b) override { Add(Kind::Rectangle, {a, b}); }
  void Ellipse(PixelPoint a, PixelPoint b) override { Add(Kind::Ellipse, {a, b}); }
  void Polygon(std::span<const PixelPoint> p) override { Add(Kind::Polygon, {p.begin(), p.end()}); }
  void FillRect(PixelPoint a, PixelPoint b) override { Add(Kind::FillRect, {a, b}); }
  TextExtent MeasureText(std::string_view text) override;
  void Text(PixelPoint p, std::string_view text, bool opaque) override;

  const std::vector<Call>& Calls() const { return calls_; }
  void Clear() { calls_.clear(); }
  // The calls of one kind, in order.
  std::vector<Call> Of(Kind kind) const;
  // The texts painted, in order.
  std::vector<std::string> Texts() const;

 private:
  void Add(Kind kind, std::vector<PixelPoint> points);
  int width_, height_;
  PenSpec pen_;
  TColor brush_ = 0;
  FontSpec font_;
  std::vector<Call> calls_;
};

}  // namespace omrex

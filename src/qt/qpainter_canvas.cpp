/*
 * Paints shapes and text with a QPainter on a QImage, either its own or one the caller lends. The
 * drawing calls open a painter when none is open, so painting can go on after End. The setters
 * remember what they gave the painter and skip a repeated setting. Lines are collected and painted
 * together; whatever else draws, reads the picture or changes the state first calls Flush, which
 * keeps the order of painting and the old pen for lines already collected.
 */
#include "qt/qpainter_canvas.h"

#include <QFontMetrics>
#include <QPolygon>

#include <algorithm>

#include "model/session/options.h"
#include "qt/qt_text.h"

namespace omrex {
namespace {

// Coordinates far outside the picture are brought near it before they reach the painter.
constexpr int kFar = 1 << 15;
QPoint Pt(PixelPoint p) { return {std::clamp(p.x, -kFar, kFar), std::clamp(p.y, -kFar, kFar)}; }

// The rectangle from a up to, not including, b (corners in any order).
QRect Box(PixelPoint a, PixelPoint b) {
  // Corners (10, 5) and (4, 9) give x 4, y 5, width 6 and height 4, so pixels 4 to 9 across and 5
  // to 8 down; corners sharing an x or a y give an empty rectangle.
  const QPoint p = Pt(a), q = Pt(b);
  const int x1 = std::min(p.x(), q.x()), x2 = std::max(p.x(), q.x());
  const int y1 = std::min(p.y(), q.y()), y2 = std::max(p.y(), q.y());
  return QRect(x1, y1, std::max(0, x2 - x1), std::max(0, y2 - y1));
}

QPolygon PolygonOf(std::span<const PixelPoint> points) {
  QPolygon poly;
  poly.reserve(static_cast<int>(points.size()));
  for (PixelPoint p : points) poly << Pt(p);
  return poly;
}

}  // namespace

QColor QColorOf(TColor colour) {
  const RgbColour c = ColourFromValue(colour);
  return QColor(c.r, c.g, c.b);
}

// A size below 1 is raised to 1, since QPainter cannot open on an empty image. The 32-bit format
// is the one ReadRgb reads.
QPainterCanvas::QPainterCanvas(int width, int height, const std::string& fontName)
    : own_(std::max(1, width), std::max(1, height), QImage::Format_RGB32),
      image_(&own_),
      defaultFont_(fontName) {
  own_.fill(Qt::white);
  Begin();
}

// The picture is painted over, not cleared, and ReadRgb needs it to hold 32-bit pixels.
QPainterCanvas::QPainterCanvas(QImage& target, const std::string& fontName)
    : image_(&target), defaultFont_(fontName) {
  Begin();
}

QPainterCanvas::~QPainterCanvas() { End(); }

void QPainterCanvas::Begin() {
  // A new painter starts without the earlier settings, so what was remembered is forgotten;
  // otherwise a SetPen equal to the last one would be skipped and the drawing go on in black.
  pen_.reset();
  brushColour_.reset();
  font_.reset();
  metrics_.reset();
  painter_ = std::make_unique<QPainter>(image_);
  painter_->setRenderHint(QPainter::Antialiasing, false);
  painter_->setRenderHint(QPainter::TextAntialiasing, true);
  painter_->setBackgroundMode(Qt::TransparentMode);
  painter_->setPen(QPen(Qt::black, 0));
  painter_->setBrush(Qt::white);
  if (!defaultFont_.empty()) painter_->setFont(QFont(Qs(defaultFont_)));
}

void QPainterCanvas::End() {
  Flush();
  if (painter_) {
    painter_->end();
    painter_.reset();
  }
}

double QPainterCanvas::PixelsPerInch() const { return image_->logicalDpiY(); }

void QPainterCanvas::SetPen(const PenSpec& pen) {
  if (!painter_) Begin();
  if (pen_ == pen) return;
  // The collected lines belong to the old pen.
  Flush();
  pen_ = pen;
  QPen p(QColorOf(pen.colour));
  p.setWidth(std::max(0, pen.width));  // width 0: one pixel
  p.setStyle(pen.style == PenStyle::Dotted ? Qt::DotLine : Qt::SolidLine);
  p.setCapStyle(Qt::RoundCap);
  p.setJoinStyle(Qt::RoundJoin);
  painter_->setPen(p);
}

void QPainterCanvas::SetBrush(TColor colour) {
  if (!painter_) Begin();
  if (brushColour_ == colour) return;
  Flush();
  brushColour_ = colour;
  brush_ = QColorOf(colour);
  painter_->setBrush(brush_);
}

void QPainterCanvas::SetFont(const FontSpec& font) {
  if (!painter_) Begin();
  if (font_ == font) return;
  Flush();
  font_ = font;
  // The name falls back from the one asked for to the canvas's own and then to the one in
  // Options().
  QFont f(Qs(font.name.empty() ? (defaultFont_.empty() ? Options().FontName : defaultFont_)
                               : font.name));
  f.setPointSize(std::max(1, font.size));
  f.setBold(font.bold);
  painter_->setFont(f);
  metrics_.emplace(painter_->font(), image_);
  // Text takes the font's colour; the outline pen keeps its own (restored by the next
  // SetPen of the drawing).
  fontColour_ = QColorOf(font.colour);
}

void QPainterCanvas::Line(PixelPoint from, PixelPoint to) {
  if (!painter_) Begin();
  lines_.emplace_back(Pt(from), Pt(to));
  if (lines_.size() >= 4096) Flush();
}

// Const, with lines_ mutable, so that reading the picture can first finish it.
void QPainterCanvas::Flush() const {
  if (lines_.empty() || !painter_) return;
  painter_->drawLines(lines_.data(), static_cast<int>(lines_.size()));
  lines_.clear();
}

void QPainterCanvas::Polyline(std::span<const PixelPoint> points) {
  if (!painter_) Begin();
  Flush();
  if (points.size() < 2) return;
  painter_->drawPolyline(PolygonOf(points));
}

void QPainterCanvas::Rectangle(PixelPoint a, PixelPoint b) {
  if (!painter_) Begin();
  Flush();
  const QRect r = Box(a, b);
  if (r.width() <= 0 || r.height() <= 0) return;
  // An outline one pixel wide reaches one pixel past a QRect's width and height: a box 10 wide is
  // drawn as 9 and covers 10.
  painter_->drawRect(r.adjusted(0, 0, -1, -1));
}

void QPainterCanvas::Ellipse(PixelPoint a, PixelPoint b) {
  if (!painter_) Begin();
  Flush();
  const QRect r = Box(a, b);
  if (r.width() <= 0 || r.height() <= 0) return;
  painter_->drawEllipse(r.adjusted(0, 0, -1, -1));
}

void QPainterCanvas::Polygon(std::span<const PixelPoint> points) {
  if (!painter_) Begin();
  Flush();
  if (points.empty()) return;
  if (points.size() == 3) {  // a triangle (an arrowhead) takes the painter's convex path
    const QPoint t[3] = {Pt(points[0]), Pt(points[1]), Pt(points[2])};
    painter_->drawConvexPolygon(t, 3);
    return;
  }
  painter_->drawPolygon(PolygonOf(points));
}

void QPainterCanvas::FillRect(PixelPoint a, PixelPoint b) {
  if (!painter_) Begin();
  Flush();
  const QRect r = Box(a, b);
  if (r.width() <= 0 || r.height() <= 0) return;
  painter_->fillRect(r, brush_);
}

TextExtent QPainterCanvas::MeasureText(std::string_view text) {
  if (!painter_) Begin();
  Flush();
  if (!metrics_) metrics_.emplace(painter_->font(), image_);
  const QFontMetrics& m = *metrics_;
  return {m.horizontalAdvance(Qs(std::string(text))), m.height()};
}

void QPainterCanvas::Text(PixelPoint p, std::string_view text, bool opaque) {
  if (!painter_) Begin();
  Flush();
  const QString s = Qs(std::string(text));
  if (!metrics_) metrics_.emplace(painter_->font(), image_);
  const QFontMetrics& m = *metrics_;
  const QPoint at = Pt(p);
  if (opaque) painter_->fillRect(QRect(at, QSize(m.horizontalAdvance(s), m.height())), brush_);
  // drawText paints in the pen's colour, so the pen is swapped and put back; pen_ then still
  // matches the painter when SetPen compares.
  const QPen keep = painter_->pen();
  painter_->setPen(fontColour_);
  // p is the top left corner, while drawText wants the baseline: with y 20 and an ascent of 12 it
  // is 32.
  painter_->drawText(at.x(), at.y() + m.ascent(), s);
  painter_->setPen(keep);
}

void QPainterCanvas::ReadRgb(std::vector<uint8_t>& rgb) const {
  Flush();
  const int w = image_->width(), h = image_->height();
  // Three bytes a pixel, rows from the top without padding: 100 x 50 pixels give 15000. The sizes
  // are widened before the product, which could overflow an int.
  rgb.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
  size_t at = 0;
  for (int y = 0; y < h; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image_->constScanLine(y));
    for (int x = 0; x < w; ++x) {
      rgb[at++] = static_cast<uint8_t>(qRed(line[x]));
      rgb[at++] = static_cast<uint8_t>(qGreen(line[x]));
      rgb[at++] = static_cast<uint8_t>(qBlue(line[x]));
    }
  }
}

std::unique_ptr<RasterCanvas> QtCanvasFactory::MakeRaster(int width, int height,
                                                          const std::string& fontName) {
  return std::make_unique<QPainterCanvas>(width, height, fontName);
}

}  // namespace omrex

#include "qt/qpainter_canvas.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <utility>

#include "model/session/options.h"
#include "qt/qt_text.h"

namespace omrex {
namespace {

// Coordinates far outside the picture are brought near it before they reach the painter.
constexpr int kFar = 1 << 15;
QPoint Pt(PixelPoint p) { return {std::clamp(p.x, -kFar, kFar), std::clamp(p.y, -kFar, kFar)}; }

// The rectangle from a up to, not including, b (corners in any order).
QRect Box(PixelPoint a, PixelPoint b) {
  const QPoint p = Pt(a), q = Pt(b);
  const int x1 = std::min(p.x(), q.x()), x2 = std::max(p.x(), q.x());
  const int y1 = std::min(p.y(), q.y()), y2 = std::max(p.y(), q.y());
  return QRect(x1, y1, std::max(0, x2 - x1), std::max(0, y2 - y1));
}

QRgb RgbOf(TColor colour) { return QColorOf(colour).rgb(); }

QString Text16(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

QColor QColorOf(TColor colour) {
  const RgbColour c = ColourFromValue(colour);
  return QColor(c.r, c.g, c.b);
}

QPainterCanvas::QPainterCanvas(int width, int height, const std::string& fontName)
    : own_(std::max(1, width), std::max(1, height), QImage::Format_RGB32),
      image_(&own_),
      defaultFont_(fontName) {
  own_.fill(Qt::white);
  Init();
}

QPainterCanvas::QPainterCanvas(QImage& target, const std::string& fontName)
    : image_(&target), defaultFont_(fontName) {
  Init();
}

QPainterCanvas::~QPainterCanvas() {
  try {
    Flush();
  } catch (...) {
    // Out of memory while painting: the picture stays as far as it got.
  }
  probePainter_.end();
}

void QPainterCanvas::Init() {
  pen_ = PenDesc{};
  brush_ = qRgb(255, 255, 255);
  if (!defaultFont_.empty()) font_.family = Qs(defaultFont_);
  probe_ = QImage(1, 1, QImage::Format_RGB32);
  probe_.setDotsPerMeterX(image_->dotsPerMeterX());
  probe_.setDotsPerMeterY(image_->dotsPerMeterY());
  probe_.setDevicePixelRatio(image_->devicePixelRatio());
  probePainter_.begin(&probe_);
  FontChanged();
  list_ = NewList();
}

std::unique_ptr<PaintList> QPainterCanvas::NewList() const {
  auto list = std::make_unique<PaintList>(image_->height());
  list->SetPen(pen_);
  list->SetBrush(brush_);
  list->SetFont(font_);
  return list;
}

void QPainterCanvas::FontChanged() {
  for (ink_ = 0; ink_ < inks_.size(); ++ink_)
    if (inks_[ink_].desc == font_) return;
  probePainter_.setFont(FontOf(font_));
  const QFont resolved = probePainter_.font();
  inks_.push_back({font_, resolved, QFontMetrics(resolved, image_),
                   std::vector<Ink>(kLow, Ink{kUnknown, kUnknown}), {}});
}

QPainterCanvas::Ink QPainterCanvas::InkOf(FontInk& f, QChar c) {
  const char16_t u = c.unicode();
  Ink* known = nullptr;
  if (u < kLow) {
    known = &f.low[u];
  } else {
    const auto at = f.high.find(u);
    if (at != f.high.end()) return at->second;
  }
  if (known && known->above != kUnknown) return *known;
  Ink ink{kNoInk, kNoInk};
  const QChar::Script script = c.script();
  const bool sideBySide = script == QChar::Script_Common || script == QChar::Script_Latin ||
                          script == QChar::Script_Greek || script == QChar::Script_Cyrillic ||
                          script == QChar::Script_Han || script == QChar::Script_Hiragana ||
                          script == QChar::Script_Katakana;
  if (sideBySide && !c.isSurrogate() && !c.isMark() && f.metrics.inFont(c)) {
    const QRect r = f.metrics.boundingRect(c);
    ink.above = static_cast<int16_t>(std::clamp(-r.top(), -30000, 30000));
    ink.below = static_cast<int16_t>(std::clamp(r.bottom(), -30000, 30000));
  }
  if (known)
    *known = ink;
  else
    f.high.emplace(u, ink);
  return ink;
}

void QPainterCanvas::InkRows(const QString& text, QPoint p, int32_t& top, int32_t& bottom) {
  FontInk& f = inks_[ink_];
  // Characters of scripts that place glyphs side by side stay within their own ink; other
  // text (marks, shaped scripts, characters from other fonts) is laid out and its glyphs
  // measured where they are placed.
  double above = 0, below = 0;
  bool sideBySide = true;
  for (const QChar c : text) {
    const Ink ink = InkOf(f, c);
    if (ink.above == kNoInk) {
      sideBySide = false;
      break;
    }
    above = std::max<double>(above, ink.above);
    below = std::max<double>(below, ink.below);
  }
  if (!sideBySide) {
    QTextLayout layout(text, f.font, image_);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const double base = line.isValid() ? line.ascent() : 0.0;
    above = below = 0;
    for (const QGlyphRun& run : layout.glyphRuns()) {
      const QRawFont raw = run.rawFont();
      const QList<quint32> glyphs = run.glyphIndexes();
      const QList<QPointF> at = run.positions();
      for (qsizetype k = 0; k < glyphs.size() && k < at.size(); ++k) {
        const QRectF b = raw.boundingRect(glyphs[k]).translated(at[k]);
        above = std::max(above, base - b.top());
        below = std::max(below, b.bottom() - base);
      }
    }
  }
  // A pixel of antialiasing and one of rounding either way; the opaque box of the line.
  const int baseline = p.y() + f.metrics.ascent();
  const double far = 1 << 20;
  top = std::min(p.y(), baseline - static_cast<int>(std::ceil(std::min(above, far))) - 2);
  bottom = std::max(p.y() + f.metrics.height() - 1,
                    baseline + static_cast<int>(std::ceil(std::min(below, far))) + 2);
}

double QPainterCanvas::PixelsPerInch() const { return image_->logicalDpiY(); }

void QPainterCanvas::SetPen(const PenSpec& pen) {
  if (penSpec_ == pen) return;
  penSpec_ = pen;
  pen_ = PenDesc{RgbOf(pen.colour), pen.width, pen.style, false};
  list_->SetPen(pen_);
}

void QPainterCanvas::SetBrush(TColor colour) {
  if (brushColour_ == colour) return;
  brushColour_ = colour;
  brush_ = RgbOf(colour);
  list_->SetBrush(brush_);
}

void QPainterCanvas::SetFont(const FontSpec& font) {
  if (fontSpec_ == font) return;
  // Text takes the font's colour; the outline pen keeps its own.
  fontColour_ = RgbOf(font.colour);
  const bool sameFace = fontSpec_ && fontSpec_->name == font.name && fontSpec_->size == font.size &&
                        fontSpec_->bold == font.bold;
  fontSpec_ = font;
  if (sameFace) return;
  font_.family = Qs(font.name.empty() ? (defaultFont_.empty() ? Options().FontName : defaultFont_)
                                      : font.name);
  font_.sized = true;
  font_.pointSize = font.size;
  font_.bold = font.bold;
  list_->SetFont(font_);
  FontChanged();
}

void QPainterCanvas::Line(PixelPoint from, PixelPoint to) {
  list_->Line(Pt(from), Pt(to));
  Recorded();
}

void QPainterCanvas::Polyline(std::span<const PixelPoint> points) {
  if (points.size() < 2) return;
  std::vector<QPoint> q;
  q.reserve(points.size());
  for (PixelPoint p : points) q.push_back(Pt(p));
  list_->Polyline(q);
  Recorded();
}

void QPainterCanvas::Rectangle(PixelPoint a, PixelPoint b) {
  const QRect r = Box(a, b);
  if (r.width() <= 0 || r.height() <= 0) return;
  list_->Rectangle(r);
  Recorded();
}

void QPainterCanvas::Ellipse(PixelPoint a, PixelPoint b) {
  const QRect r = Box(a, b);
  if (r.width() <= 0 || r.height() <= 0) return;
  list_->Ellipse(r);
  Recorded();
}

void QPainterCanvas::Polygon(std::span<const PixelPoint> points) {
  if (points.empty()) return;
  if (points.size() == 3) {
    const QPoint t[3] = {Pt(points[0]), Pt(points[1]), Pt(points[2])};
    list_->Polygon(t);
  } else {
    std::vector<QPoint> q;
    q.reserve(points.size());
    for (PixelPoint p : points) q.push_back(Pt(p));
    list_->Polygon(q);
  }
  Recorded();
}

void QPainterCanvas::FillRect(PixelPoint a, PixelPoint b) {
  const QRect r = Box(a, b);
  if (r.width() <= 0 || r.height() <= 0) return;
  list_->FillRect(r, brush_);
  Recorded();
}

TextExtent QPainterCanvas::MeasureText(std::string_view text) {
  const QFontMetrics& m = inks_[ink_].metrics;
  return {m.horizontalAdvance(Text16(text)), m.height()};
}

void QPainterCanvas::Text(PixelPoint p, std::string_view text, bool opaque) {
  QString s = Text16(text);
  const QPoint at = Pt(p);
  int32_t top = 0, bottom = 0;
  InkRows(s, at, top, bottom);
  list_->Text({std::move(s), at, fontColour_, brush_, opaque}, top, bottom);
  Recorded();
}

void QPainterCanvas::Dispatch() {
  const int threads = CanvasThreads();
  if (job_) {
    const std::unique_ptr<BandJob> job = std::move(job_);
    job->Finish();
    painting_.reset();
  }
  std::unique_ptr<PaintList> list = std::exchange(list_, NewList());
  if (threads <= 1) {
    PaintBand(*list, PictureBits::Of(*image_), -1);
    return;
  }
  painting_ = std::move(list);
  job_ = std::make_unique<BandJob>(*painting_, PictureBits::Of(*image_));
  job_->Start(threads - 1);
}

void QPainterCanvas::Flush() const {
  if (job_) {
    const std::unique_ptr<BandJob> job = std::move(job_);
    job->Finish();
    painting_.reset();
  }
  if (list_->Size() == 0) return;
  const std::unique_ptr<PaintList> list = std::exchange(list_, NewList());
  const PictureBits picture = PictureBits::Of(*image_);
  const int threads = CanvasThreads();
  if (threads <= 1 || list->Size() < kSmallList || list->Bands() == 1) {
    PaintBand(*list, picture, -1);
    return;
  }
  BandJob job(*list, picture);
  job.Start(threads - 1);
  job.Finish();
}

void QPainterCanvas::ReadRgb(std::vector<uint8_t>& rgb) const {
  Flush();
  const int w = image_->width(), h = image_->height();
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

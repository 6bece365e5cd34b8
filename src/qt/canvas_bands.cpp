/*
 * Records drawing operations in a list sorted into horizontal bands, then paints each band by
 * replaying the operations that reach it. Recording stores geometry in shared point and text
 * arrays and stamps each operation with the pen, brush and font in force, so state has to be set
 * before the shape it applies to. A painter per band takes simple shapes straight to the pixels
 * and the rest through QPainter, keeping the recorded order. Bands only read the list and each
 * writes its own rows, which lets the job paint them in parallel; the list must therefore be
 * complete before painting starts.
 */
#include "qt/canvas_bands.h"

#include "qt/canvas_pixels.h"

#include "model/core/parallel.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLine>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <atomic>
#include <climits>
#include <map>
#include <optional>

namespace omrex {

QPen PenOf(const PenDesc& desc) {
  if (desc.plain) return QPen(QColor(desc.colour), desc.width);
  QPen p{QColor(desc.colour)};
  p.setWidth(std::max(0, desc.width));  // width 0: one pixel
  p.setStyle(desc.style == PenStyle::Dotted ? Qt::DotLine : Qt::SolidLine);
  p.setCapStyle(Qt::RoundCap);
  p.setJoinStyle(Qt::RoundJoin);
  return p;
}

QFont FontOf(const FontDesc& desc) {
  // Only a null family means the application's font; an empty but non-null string goes on to the
  // next line.
  if (desc.family.isNull()) return QFont();
  QFont f(desc.family);
  if (desc.sized) {
    // Qt rejects point sizes of zero or less, so the smallest is 1.
    f.setPointSize(std::max(1, desc.pointSize));
    f.setBold(desc.bold);
  }
  return f;
}

// ---------------------------------------------------------------- the list

PaintList::PaintList(int height)
    : bands_(static_cast<size_t>(std::max(1, (height + kBandRows - 1) / kBandRows))) {
  // Entry 0 of both tables is the default that pen_ and font_ point to before the first SetPen or
  // SetFont. The band count is rounded up: 100 rows give (100 + 39) / 40 = 3 bands, and a height
  // of 0 still gives one.
  pens_.push_back(PenDesc{});
  fonts_.push_back(FontDesc{});
}

void PaintList::SetPen(const PenDesc& pen) {
  // Lists are short-lived and hold few pens: a search of the last ones finds most of them.
  size_t index = pens_.size();
  // A pen not among the last 16 is stored again. The duplicate does no harm to the picture, since
  // operations refer to pens by index; it only costs a repeated setPen or a split run of lines.
  for (size_t k = pens_.size(), seen = 0; k-- > 0 && seen < 16; ++seen)
    if (pens_[k] == pen) {
      index = k;
      break;
    }
  if (index == pens_.size()) pens_.push_back(pen);
  // The margin set below applies to the shapes added from now on: width 0 or 1 gives 2 rows, width
  // 5 gives 5 / 2 + 2 = 4.
  pen_ = static_cast<uint32_t>(index);
  // A round cap reaches half the width beyond the end; a dot pattern stays inside.
  pad_ = std::max(0, pen.width) / 2 + 2;
}

void PaintList::SetFont(const FontDesc& font) {
  size_t index = fonts_.size();
  for (size_t k = 0; k < fonts_.size(); ++k)
    if (fonts_[k] == font) {
      index = k;
      break;
    }
  if (index == fonts_.size()) fonts_.push_back(font);
  font_ = static_cast<uint32_t>(index);
}

// Stores the operation once and its index in each band it touches: rows 35 to 85 go into bands 0,
// 1 and 2. Indices are appended in rising order, which is what keeps the painting order within a
// band.
void PaintList::Add(Kind kind, int32_t top, int32_t bottom, uint32_t a, uint32_t b) {
  // This is the height of whole bands, which can exceed the picture's: 120 for a picture of 100
  // rows.
  const int32_t height = static_cast<int32_t>(bands_.size()) * kBandRows;
  if (bottom < 0 || top >= height || top > bottom) return;  // nothing of it is painted
  const uint32_t index = static_cast<uint32_t>(ops_.size());
  ops_.push_back({top, bottom, a, b, brush_, pen_, font_, kind});
  const int first = std::max(0, top) / kBandRows;
  const int last = std::min(height - 1, bottom) / kBandRows;
  for (int k = first; k <= last; ++k) bands_[static_cast<size_t>(k)].push_back(index);
}

// Appends the points and returns the index of the first, with the rows they span widened by the
// pen's margin. With no points, top stays huge and bottom hugely negative, so Add drops the
// operation.
uint32_t PaintList::PointsOf(std::span<const QPoint> points, int32_t& top, int32_t& bottom) {
  const uint32_t first = static_cast<uint32_t>(points_.size());
  top = INT32_MAX;
  bottom = INT32_MIN;
  for (const QPoint& p : points) {
    points_.push_back(p);
    top = std::min(top, p.y());
    bottom = std::max(bottom, p.y());
  }
  top -= pad_;
  bottom += pad_;
  return first;
}

void PaintList::Line(QPoint a, QPoint b) {
  const uint32_t first = static_cast<uint32_t>(points_.size());
  points_.push_back(a);
  points_.push_back(b);
  Add(Kind::Line, std::min(a.y(), b.y()) - pad_, std::max(a.y(), b.y()) + pad_, first, 2);
}

void PaintList::Polyline(std::span<const QPoint> points) {
  int32_t top = 0, bottom = 0;
  const uint32_t first = PointsOf(points, top, bottom);
  Add(Kind::Polyline, top, bottom, first, static_cast<uint32_t>(points.size()));
}

void PaintList::Polygon(std::span<const QPoint> points) {
  int32_t top = 0, bottom = 0;
  const uint32_t first = PointsOf(points, top, bottom);
  Add(Kind::Polygon, top, bottom, first, static_cast<uint32_t>(points.size()));
}

void PaintList::Rectangle(const QRect& r) {
  const uint32_t first = static_cast<uint32_t>(points_.size());
  points_.push_back(r.topLeft());
  // The second point holds the size, not a corner; the painting code reads it back as width and
  // height. Ellipse and FillRect store theirs the same way.
  points_.push_back(QPoint(r.width(), r.height()));
  Add(Kind::Rectangle, r.top() - pad_, r.bottom() + pad_, first, 2);
}

void PaintList::Ellipse(const QRect& r) {
  const uint32_t first = static_cast<uint32_t>(points_.size());
  points_.push_back(r.topLeft());
  points_.push_back(QPoint(r.width(), r.height()));
  Add(Kind::Ellipse, r.top() - pad_, r.bottom() + pad_, first, 2);
}

void PaintList::FillRect(const QRect& r, QRgb colour) {
  const uint32_t first = static_cast<uint32_t>(points_.size());
  points_.push_back(r.topLeft());
  points_.push_back(QPoint(r.width(), r.height()));
  // A fill has no outline, so its rows take no margin, and its colour travels in b instead of the
  // brush in force.
  Add(Kind::FillRect, r.top(), r.bottom(), first, colour);
}

void PaintList::Text(TextItem item, int32_t top, int32_t bottom) {
  texts_.push_back(std::move(item));
  Add(Kind::Text, top, bottom, static_cast<uint32_t>(texts_.size() - 1), 0);
}

// ---------------------------------------------------------------- a band

PictureBits PictureBits::Of(QImage& image) {
  PictureBits p;
  // The non-const bits() detaches a shared image first, so the pointer is to this image's own
  // pixels. It holds only while the image keeps that buffer.
  p.bits = image.bits();
  p.width = image.width();
  p.height = image.height();
  p.bytesPerLine = image.bytesPerLine();
  p.format = image.format();
  p.dotsPerMeterX = image.dotsPerMeterX();
  p.dotsPerMeterY = image.dotsPerMeterY();
  p.devicePixelRatio = image.devicePixelRatio();
  return p;
}

namespace {

// The pen painted by text: the glyphs' colour.
constexpr int kTextPen = -2;

// A solid pen of at most one pixel (Qt's cosmetic stroker draws it).
bool Thin(const PenDesc& pen) { return pen.width <= 1 && pen.style == PenStyle::Solid; }

// A painter on the picture's first rows, with the state given to it.
class Surface {
 public:
  // The view wraps the picture's memory without copying or owning it, so painting on it changes
  // the picture. With fewer rows than the picture, the painter cannot reach anything below them.
  Surface(const PictureBits& pic, int rows, const QRect* clip)
      : view_(pic.bits, pic.width, rows, pic.bytesPerLine, pic.format) {
    // Font sizes in points become pixels through the device's resolution, so the view must report
    // the same values as the picture.
    view_.setDotsPerMeterX(pic.dotsPerMeterX);
    view_.setDotsPerMeterY(pic.dotsPerMeterY);
    view_.setDevicePixelRatio(pic.devicePixelRatio);
    painter_.begin(&view_);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    painter_.setBackgroundMode(Qt::TransparentMode);
    if (clip) painter_.setClipRect(*clip);
  }
  // The painter has to end while the view it paints on still exists.
  ~Surface() { painter_.end(); }

  QPainter& P() { return painter_; }

  void UsePen(const PaintList& list, int pen) {
    // Pens are compared by index. Text leaves kTextPen here, which matches no index, so the next
    // shape sets its pen again.
    if (pen_ == pen) return;
    painter_.setPen(PenOf(list.Pens()[static_cast<size_t>(pen)]));
    pen_ = pen;
  }
  void UseTextPen(QRgb colour) {
    if (pen_ == kTextPen && textColour_ == colour) return;
    painter_.setPen(QColor(colour));
    pen_ = kTextPen;
    textColour_ = colour;
  }
  void UseBrush(QRgb colour) {
    // The flag is needed because brush_ starts at 0, which is also a possible colour value.
    if (brushSet_ && brush_ == colour) return;
    painter_.setBrush(QColor(colour));
    brush_ = colour;
    brushSet_ = true;
  }
  // The font's metrics on this surface.
  const QFontMetrics& UseFont(const PaintList& list, int font) {
    if (font_ != font) {
      painter_.setFont(FontOf(list.Fonts()[static_cast<size_t>(font)]));
      // Metrics are measured against the view, so they follow the picture's resolution. The
      // reference returned below is replaced when another font is used.
      metrics_.emplace(painter_.font(), &view_);
      font_ = font;
    }
    return *metrics_;
  }

 private:
  QImage view_;
  QPainter painter_;
  int pen_ = -1;
  QRgb textColour_ = 0;
  bool brushSet_ = false;
  QRgb brush_ = 0;
  int font_ = -1;
  std::optional<QFontMetrics> metrics_;
};

// Replays a band's operations in order. Lines that QPainter must draw are queued while they share
// a pen; the queue has to be flushed before anything else is painted, or a later shape would end
// up under an earlier line. The list and the picture are held by reference and must outlive it.
class BandPainter {
 public:
  // Band -1: the whole picture, without clip.
  BandPainter(const PaintList& list, const PictureBits& pic, int band)
      : list_(list), pic_(pic), band_(band) {
    y0_ = band < 0 ? 0 : band * kBandRows;
    // The last band may be short: in a picture of 100 rows, band 2 covers rows 80 to 99.
    y1_ = band < 0 ? pic.height : std::min(pic.height, y0_ + kBandRows);
    bandRect_ = QRect(0, y0_, pic.width, y1_ - y0_);
    // Lines, triangles and ellipses go straight into 32-bit pixels where nothing scales them
    // (and the picture is small enough for Qt's fixed point).
    direct_ = pic.format == QImage::Format_RGB32 && pic.devicePixelRatio == 1.0 &&
              pic.width <= pixels::kMaxSide && pic.height <= pixels::kMaxSide;
    // The pixels are used as 32-bit values only when direct_ is true.
    target_.bits = reinterpret_cast<uint32_t*>(pic.bits);
    target_.width = pic.width;
    target_.height = pic.height;
    target_.pixelsPerLine = static_cast<long>(pic.bytesPerLine / 4);
    target_.top = y0_;
    target_.bottom = y1_ - 1;
  }

  void Paint() {
    const std::vector<PaintList::Op>& ops = list_.Ops();
    if (band_ < 0) {
      for (const PaintList::Op& op : ops) Paint(op);
    } else {
      // The band's operations and their points are scattered through the list: they are
      // fetched ahead, the operations first.
      const std::vector<uint32_t>& mine = list_.Band(band_);
      const std::vector<QPoint>& points = list_.Points();
      constexpr size_t kAhead = 8;
      for (size_t i = 0; i < mine.size(); ++i) {
        // Fetching runs in two stages: at i = 0 operation 16 is requested, and operation 8,
        // requested earlier in a steady run, is read to find its points. Text is skipped because
        // its a indexes the texts, not the points.
        if (i + 2 * kAhead < mine.size()) __builtin_prefetch(&ops[mine[i + 2 * kAhead]]);
        if (i + kAhead < mine.size()) {
          const PaintList::Op& next = ops[mine[i + kAhead]];
          if (next.kind != PaintList::Kind::Text) __builtin_prefetch(&points[next.a]);
        }
        Paint(ops[mine[i]]);
      }
    }
    // A run of lines at the end of the list is still queued here.
    FlushLines();
  }

 private:
  // The first switch handles queued lines and direct shapes and returns; whatever breaks out of it
  // is painted by QPainter in the second.
  void Paint(const PaintList::Op& op) {
    // Text keeps no points; every other shape keeps its points from a on.
    const QPoint* p = op.kind == PaintList::Kind::Text ? nullptr : &list_.Points()[op.a];
    const PenDesc& pen = list_.Pens()[op.pen];
    switch (op.kind) {
      case PaintList::Kind::Line:
        if (direct_ && Thin(pen)) {
          FlushLines();
          pixels::Line(target_, p[0].x(), p[0].y(), p[1].x(), p[1].y(), pen.colour);
        } else {
          // Only lines with the same pen index can share one drawLines call.
          if (!lines_.empty() && linePen_ != op.pen) FlushLines();
          linePen_ = op.pen;
          lines_.emplace_back(p[0], p[1]);
        }
        return;
      case PaintList::Kind::Polygon:
        if (op.b == 3 && direct_ && Thin(pen)) {
          const int xs[3] = {p[0].x(), p[1].x(), p[2].x()};
          const int ys[3] = {p[0].y(), p[1].y(), p[2].y()};
          // A triangle with a corner outside the picture falls through to QPainter.
          if (pixels::TriangleFits(target_, xs, ys)) {
            FlushLines();
            pixels::Triangle(target_, xs, ys, op.brush, pen.colour);
            return;
          }
        }
        break;
      case PaintList::Kind::Ellipse:
        if (direct_ && Thin(pen) && pixels::EllipseFits(p[0].x(), p[0].y(), p[1].x(), p[1].y())) {
          FlushLines();
          pixels::Ellipse(target_, p[0].x(), p[0].y(), p[1].x(), p[1].y(), op.brush, pen.colour);
          return;
        }
        break;
      default:
        break;
    }
    FlushLines();
    switch (op.kind) {
      case PaintList::Kind::Polyline: {
        Surface& s = Main();
        s.UsePen(list_, op.pen);
        s.P().drawPolyline(p, static_cast<int>(op.b));
        break;
      }
      case PaintList::Kind::Polygon: {
        Surface& s = Main();
        s.UsePen(list_, op.pen);
        s.UseBrush(op.brush);
        if (op.b == 3)  // a triangle (an arrowhead) takes the painter's convex path
          s.P().drawConvexPolygon(p, 3);
        else
          s.P().drawPolygon(p, static_cast<int>(op.b));
        break;
      }
      case PaintList::Kind::Rectangle: {
        Surface& s = Main();
        s.UsePen(list_, op.pen);
        s.UseBrush(op.brush);
        // Qt's outline lies one pixel beyond the given width and height, hence the -1: a width of
        // 10 from x = 0 outlines columns 0 to 9 with a thin pen.
        s.P().drawRect(QRect(p[0], QSize(p[1].x(), p[1].y())).adjusted(0, 0, -1, -1));
        break;
      }
      case PaintList::Kind::Ellipse: {
        Surface& s = ForEllipse(op, pen);
        s.UsePen(list_, op.pen);
        s.UseBrush(op.brush);
        s.P().drawEllipse(QRect(p[0], QSize(p[1].x(), p[1].y())).adjusted(0, 0, -1, -1));
        break;
      }
      case PaintList::Kind::FillRect:
        Main().P().fillRect(QRect(p[0], QSize(p[1].x(), p[1].y())), QColor(op.b));
        break;
      case PaintList::Kind::Text: {
        Surface& s = Main();
        const PaintList::TextItem& t = list_.Texts()[op.a];
        const QFontMetrics& m = s.UseFont(list_, op.font);
        // The box goes first so that the glyphs lie on top of it.
        if (t.opaque)
          s.P().fillRect(QRect(t.at, QSize(m.horizontalAdvance(t.text), m.height())),
                         QColor(t.fill));
        s.UseTextPen(t.colour);
        // drawText wants the baseline while the item holds the top-left corner: y = 20 with an
        // ascent of 11 draws at 31.
        s.P().drawText(t.at.x(), t.at.y() + m.ascent(), t.text);
        break;
      }
      // Lines have already returned from the first switch.
      case PaintList::Kind::Line:
        break;
    }
  }

  Surface& Main() {
    // Made at first need, so a band painted entirely by direct writes opens no QPainter.
    if (!main_) main_.emplace(pic_, pic_.height, band_ >= 0 ? &bandRect_ : nullptr);
    return *main_;
  }
  // Qt's midpoint ellipse (a solid pen of at most one pixel) may paint the row under a clip
  // rectangle; near the band's end it paints on a picture that ends with the band.
  Surface& ForEllipse(const PaintList::Op& op, const PenDesc& pen) {
    // The operation's bottom includes the pen margin, so the test errs on the wide side: in band
    // 0, ending at row 39, an ellipse whose own last row is 37 already counts. The last band needs
    // no second view because the picture ends there too.
    if (band_ < 0 || y1_ >= pic_.height || op.bottom < y1_ - 1 || !Thin(pen)) return Main();
    if (!ending_) ending_.emplace(pic_, y1_, &bandRect_);
    return *ending_;
  }
  void FlushLines() {
    if (lines_.empty()) return;
    Surface& s = Main();
    s.UsePen(list_, linePen_);
    s.P().drawLines(lines_.data(), static_cast<int>(lines_.size()));
    lines_.clear();
  }

  const PaintList& list_;
  const PictureBits& pic_;
  int band_;
  int y0_ = 0, y1_ = 0;
  QRect bandRect_;
  bool direct_ = false;
  pixels::Target target_;
  std::optional<Surface> main_, ending_;
  uint32_t linePen_ = 0;
  std::vector<QLine> lines_;
};

std::atomic<int> gThreads{0};
std::atomic<size_t> gChunk{0};

}  // namespace

void PaintBand(const PaintList& list, const PictureBits& picture, int band) {
  // An empty band returns before a painter is set up. A negative band passes both tests and paints
  // the whole list.
  if (band >= list.Bands() || (band >= 0 && list.Band(band).empty())) return;
  BandPainter(list, picture, band).Paint();
}

// ---------------------------------------------------------------- the job

BandJob::BandJob(const PaintList& list, const PictureBits& picture)
    : list_(list), picture_(picture), job_(list.Bands(), [this](int64_t band) {
        // The callback captures this, so the job must stay at one address; copying is deleted for
        // that reason.
        PaintBand(list_, picture_, static_cast<int>(band));
      }) {}

void BandJob::Start(int helpers) {
  // Finish also paints on the calling thread, so one band is left for it: 3 bands use at most 2
  // helpers, and a single band uses none.
  job_.Start(std::min(helpers, list_.Bands() - 1));
}

void BandJob::Finish() { job_.Finish(); }

void EndHelpersWithApplication() { qAddPostRoutine(EndIdleHelpers); }

// A negative count is stored as 0, the automatic choice.
void SetCanvasThreads(int threads) { gThreads.store(std::max(0, threads)); }

void SetCanvasChunk(size_t ops) { gChunk.store(ops); }

size_t CanvasChunk() {
  const size_t c = gChunk.load();
  return c > 0 ? c : size_t{1} << 16;
}

int CanvasThreads() { return ThreadsAsked(gThreads.load()); }

}  // namespace omrex

// The painting of the Qt canvas kept as a list and painted in horizontal bands of the
// picture, several bands at once on the executor's threads.
//
// A band paints, in order, every operation of the list that reaches its rows, and nothing
// outside them. Lines, triangles and ellipses of a one-pixel solid pen (nearly all a
// drawing paints) go straight into the pixels with the pixels Qt gives them
// (canvas_pixels.h); anything else is painted by a QPainter on a QImage that shares the
// picture's pixels and has the picture's size, clipped to the band's rows: Qt rasterises a
// shape the same with and without a clip rectangle, the clip only leaves pixels out. So
// each pixel gets what one painter painting the whole list gives it, and bands of fixed
// height make the picture independent of the number of threads
// (tests/qt/qpainter_canvas_test.cpp compares them).
//
// The pen, brush and font go to a band's painter only when an operation painted there
// needs them.
//
// One exception to the clip: Qt's midpoint ellipse (solid pens of at most one pixel) may
// paint the row just under the clip rectangle. When Qt paints such an ellipse reaching a
// band's last rows, it paints it on a second QImage that ends with the band's last row, so
// that no band ever writes another band's rows.
#pragma once

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

#include "draw/canvas.h"
#include "model/core/executor.h"

namespace omrex {

// A pen as the canvas gives it to the painter: plain is the painter's first pen (black,
// width 0, Qt's own caps: PenDesc{}), the others take round caps and joins.
struct PenDesc {
  QRgb colour = 0xff000000;
  int width = 0;
  PenStyle style = PenStyle::Solid;
  bool plain = true;
  bool operator==(const PenDesc&) const = default;
};

// A font as the canvas gives it to the painter: the application's font (no family), a
// family alone (the canvas's first font), or a family with its size and weight.
struct FontDesc {
  QString family;
  bool sized = false;
  int pointSize = 0;
  bool bold = false;
  bool operator==(const FontDesc&) const = default;
};

QPen PenOf(const PenDesc& desc);
QFont FontOf(const FontDesc& desc);

// The height of a band in rows.
constexpr int kBandRows = 40;

// What is painted, in order. Every drawing operation holds the pen, brush and font in
// force and the rows it can touch (with a margin for the pen and for glyphs); each band
// keeps the operations that reach it, in order.
class PaintList {
 public:
  enum class Kind : uint8_t { Line, Polyline, Polygon, Rectangle, Ellipse, FillRect, Text };
  struct Op {
    int32_t top = 0, bottom = 0;  // rows, inclusive
    uint32_t a = 0, b = 0;        // by kind: an index, a count or a colour
    QRgb brush = 0;
    uint32_t pen = 0, font = 0;
    Kind kind = Kind::Line;
  };
  struct TextItem {
    QString text;
    QPoint at;              // top-left corner
    QRgb colour = 0;        // of the glyphs
    QRgb fill = 0;          // of the box when opaque
    bool opaque = false;
  };

  // A list for a picture of the given height.
  explicit PaintList(int height);

  // The state in force.
  void SetPen(const PenDesc& pen);
  void SetBrush(QRgb colour) { brush_ = colour; }
  void SetFont(const FontDesc& font);

  void Line(QPoint a, QPoint b);
  void Polyline(std::span<const QPoint> points);
  void Polygon(std::span<const QPoint> points);
  // The rectangle, ellipse or fill of r (corners as the painter takes them).
  void Rectangle(const QRect& r);
  void Ellipse(const QRect& r);
  void FillRect(const QRect& r, QRgb colour);
  // Text whose glyphs (and box) stay within rows top..bottom.
  void Text(TextItem item, int32_t top, int32_t bottom);

  size_t Size() const { return ops_.size(); }
  int Bands() const { return static_cast<int>(bands_.size()); }
  const std::vector<uint32_t>& Band(int band) const { return bands_[static_cast<size_t>(band)]; }

  const std::vector<Op>& Ops() const { return ops_; }
  const std::vector<QPoint>& Points() const { return points_; }
  const std::vector<PenDesc>& Pens() const { return pens_; }
  const std::vector<FontDesc>& Fonts() const { return fonts_; }
  const std::vector<TextItem>& Texts() const { return texts_; }

 private:
  void Add(Kind kind, int32_t top, int32_t bottom, uint32_t a, uint32_t b);
  uint32_t PointsOf(std::span<const QPoint> points, int32_t& top, int32_t& bottom);
  std::vector<Op> ops_;
  std::vector<std::vector<uint32_t>> bands_;
  std::vector<QPoint> points_;
  std::vector<PenDesc> pens_;
  std::vector<FontDesc> fonts_;
  std::vector<TextItem> texts_;
  uint32_t pen_ = 0, font_ = 0;
  QRgb brush_ = 0xffffffff;
  int pad_ = 2;  // rows a shape's outline may reach beyond its points
};

// Where the bands paint: the picture's pixels and what the painter reads from its device.
struct PictureBits {
  uchar* bits = nullptr;
  int width = 0, height = 0;
  qsizetype bytesPerLine = 0;
  QImage::Format format = QImage::Format_RGB32;
  int dotsPerMeterX = 0, dotsPerMeterY = 0;
  qreal devicePixelRatio = 1.0;
  static PictureBits Of(QImage& image);
};

// Paints the list's operations that reach a band on its rows. Band -1: every operation on
// the whole picture, with no clip at all.
void PaintBand(const PaintList& list, const PictureBits& picture, int band);

// Paints a list on a picture in bands: the helpers start at once on the executor's threads
// (model/core/executor.h) and Finish paints what is left on the calling thread and waits for
// them.
class BandJob {
 public:
  BandJob(const PaintList& list, const PictureBits& picture);
  BandJob(const BandJob&) = delete;
  BandJob& operator=(const BandJob&) = delete;

  // Starts up to helpers helper threads.
  void Start(int helpers);
  // Takes the bands no helper took, then waits for the helpers; rethrows what a band threw.
  void Finish();

 private:
  const PaintList& list_;
  PictureBits picture_;
  // Last: finished (when the caller has not) before the list and the picture go.
  TaskJob job_;
};

// Text painted on a helper leaves Qt's font cache of that thread behind, which is freed when
// the thread ends: this has the executor's idle helpers end when the application object is
// destroyed, before the fonts are. Called once, after the application object is made.
void EndHelpersWithApplication();

// The threads that paint a picture (0: one for each usable CPU, the caller among them).
void SetCanvasThreads(int threads);
int CanvasThreads();
// The operations a drawing records before the helpers paint them (0: the default, 2^16).
void SetCanvasChunk(size_t ops);
size_t CanvasChunk();

}  // namespace omrex

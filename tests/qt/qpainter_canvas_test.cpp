// The Qt canvas paints in bands on several threads, and lines, triangles and ellipses
// straight into pixels; its pictures must be exactly those of one QPainter painting the
// canvas calls in order. Each picture here is compared pixel for pixel with such a plain
// painting: drawings of scenes through the drawing pass, and random shapes of every kind,
// with any number of threads and lists handed over at any length.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "draw/draw_fixture.h"
#include "model/session/options.h"
#include "qt/canvas_bands.h"
#include "qt/canvas_pixels.h"
#include "qt/qpainter_canvas.h"
#include "qt/qt_text.h"

namespace omrex::test {
namespace {

// Every canvas call painted at once with one QPainter on the whole picture.
class PlainCanvas : public Canvas {
 public:
  // The picture is filled before the painter begins on it. The font name is kept as the fallback
  // for SetFont calls that name no font; when it is empty too, Options().FontName is used.
  PlainCanvas(int width, int height, const std::string& fontName)
      : image_(width, height, QImage::Format_RGB32), defaultFont_(fontName) {
    image_.fill(Qt::white);
    Begin();
  }
  // Works on its own copy: QImage shares its data until one side is written, so the first painting
  // detaches image_ and the caller's picture stays as it was.
  explicit PlainCanvas(const QImage& start) : image_(start) { Begin(); }

  int Width() const override { return image_.width(); }
  int Height() const override { return image_.height(); }
  double PixelsPerInch() const override { return image_.logicalDpiY(); }
  void SetPen(const PenSpec& pen) override {
    QPen p(QColorOf(pen.colour));
    // Negative widths become 0, which QPainter draws as a line one pixel wide at any scale.
    p.setWidth(std::max(0, pen.width));
    p.setStyle(pen.style == PenStyle::Dotted ? Qt::DotLine : Qt::SolidLine);
    p.setCapStyle(Qt::RoundCap);
    p.setJoinStyle(Qt::RoundJoin);
    painter_.setPen(p);
  }
  void SetBrush(TColor colour) override {
    // The colour is kept beside the painter's brush because FillRect and opaque text fill with it
    // directly, without an outline.
    brush_ = QColorOf(colour);
    painter_.setBrush(brush_);
  }
  void SetFont(const FontSpec& font) override {
    QFont f(Qs(font.name.empty() ? (defaultFont_.empty() ? Options().FontName : defaultFont_)
                                 : font.name));
    // Qt accepts only point sizes above zero, so sizes of 0 or less are drawn as 1.
    f.setPointSize(std::max(1, font.size));
    f.setBold(font.bold);
    painter_.setFont(f);
    // QPainter draws text in the pen's colour, but here lines and text have colours of their own,
    // so the font's colour waits until Text needs it.
    fontColour_ = QColorOf(font.colour);
  }
  void Line(PixelPoint from, PixelPoint to) override { painter_.drawLine(Pt(from), Pt(to)); }
  void Polyline(std::span<const PixelPoint> points) override {
    if (points.size() >= 2) painter_.drawPolyline(Poly(points));
  }
  void Rectangle(PixelPoint a, PixelPoint b) override {
    const QRect r = Box(a, b);
    // drawRect puts its outline one pixel beyond the given width and height, so both are cut by
    // one. Corners (10, 10) and (14, 13) give a box of 4 by 3, drawn as 3 by 2, which covers
    // columns 10 to 13 and rows 10 to 12. Corners that share a row or a column give an empty box
    // and paint nothing.
    if (!r.isEmpty()) painter_.drawRect(r.adjusted(0, 0, -1, -1));
  }
  void Ellipse(PixelPoint a, PixelPoint b) override {
    const QRect r = Box(a, b);
    if (!r.isEmpty()) painter_.drawEllipse(r.adjusted(0, 0, -1, -1));
  }
  void Polygon(std::span<const PixelPoint> points) override {
    // Three points are always convex, so triangles take QPainter's convex call; four or more may
    // cross themselves and need the general one, which also takes one or two points.
    if (points.size() == 3)
      painter_.drawConvexPolygon(Poly(points));
    else if (!points.empty())
      painter_.drawPolygon(Poly(points));
  }
  void FillRect(PixelPoint a, PixelPoint b) override {
    const QRect r = Box(a, b);
    if (!r.isEmpty()) painter_.fillRect(r, brush_);
  }
  TextExtent MeasureText(std::string_view text) override {
    // Measured against the picture itself, so that the font is sized for its resolution and not
    // for the screen's.
    const QFontMetrics m(painter_.font(), &image_);
    return {m.horizontalAdvance(Qs(std::string(text))), m.height()};
  }
  void Text(PixelPoint p, std::string_view text, bool opaque) override {
    const QString s = Qs(std::string(text));
    const QFontMetrics m(painter_.font(), &image_);
    const QPoint at = Pt(p);
    // The ground goes first, or it would cover the letters. It spans the advance width and the
    // full line height from the top left corner p.
    if (opaque) painter_.fillRect(QRect(at, QSize(m.horizontalAdvance(s), m.height())), brush_);
    const QPen keep = painter_.pen();
    painter_.setPen(fontColour_);
    // drawText expects the baseline while p is the top of the text, so the ascent is added. The
    // pen is put back afterwards, or the next line would come out in the font's colour.
    painter_.drawText(at.x(), at.y() + m.ascent(), s);
    painter_.setPen(keep);
  }

  const QImage& Image() {
    // Ends the painting for good: nothing may be drawn on this canvas after its picture has been
    // read, unlike the Qt canvas, which the tests read in the middle of a drawing.
    painter_.end();
    return image_;
  }

 private:
  void Begin() {
    // Both constructors come here, so a canvas starts with the same pen, brush and hints whichever
    // way it was made. Shapes are painted without antialiasing, text with it.
    painter_.begin(&image_);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    painter_.setBackgroundMode(Qt::TransparentMode);
    painter_.setPen(QPen(Qt::black, 0));
    painter_.setBrush(Qt::white);
    if (!defaultFont_.empty()) painter_.setFont(QFont(Qs(defaultFont_)));
  }
  static QPoint Pt(PixelPoint p) {
    // Coordinates are held within 32768 either way, each one on its own, so a far point such as
    // (40000, 10) becomes (32768, 10) and the slope of a line to it changes. The Qt canvas must
    // give the same pixels for such lines.
    constexpr int kFar = 1 << 15;
    return {std::clamp(p.x, -kFar, kFar), std::clamp(p.y, -kFar, kFar)};
  }
  static QRect Box(PixelPoint a, PixelPoint b) {
    // Takes two opposite corners in either order and leaves out the far row and column: (5, 9) and
    // (2, 4) give a box at (2, 4) of 3 by 5 pixels.
    const QPoint p = Pt(a), q = Pt(b);
    return QRect(QPoint(std::min(p.x(), q.x()), std::min(p.y(), q.y())),
                 QSize(std::abs(p.x() - q.x()), std::abs(p.y() - q.y())));
  }
  static QPolygon Poly(std::span<const PixelPoint> points) {
    QPolygon poly;
    for (PixelPoint p : points) poly << Pt(p);
    return poly;
  }

  // Declared before the painter, because members are destroyed in reverse order and the picture
  // must outlive the painter working on it.
  QImage image_;
  QPainter painter_;
  std::string defaultFont_;
  QColor brush_{Qt::white};
  QColor fontColour_{Qt::black};
};

// The first pixel where two pictures differ, for the failure message.
std::string FirstDifference(const QImage& a, const QImage& b) {
  // Pictures of different sizes are told apart first, since the loops below read both at the same
  // coordinates.
  if (a.size() != b.size()) return "sizes differ";
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y))
        return "first at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
  return "none";
}

// Thread counts and list lengths of the banded paintings; each must give the plain picture.
struct Setting {
  int threads;
  size_t chunk;
};
// The first three differ in the number of threads alone. The others add short lists, down to five
// entries with eight threads, so that the order of painting is tested across many handovers.
constexpr Setting kSettings[] = {{1, 0}, {3, 0}, {8, 0}, {4, 97}, {2, 1000}, {8, 5}};

class CanvasSettings {
 public:
  // The settings are global, so this object must be declared before the canvas it is meant for; it
  // is then destroyed after it. The destructor sets both back to 0, not to their earlier values,
  // so these objects do not nest.
  explicit CanvasSettings(Setting s) {
    SetCanvasThreads(s.threads);
    SetCanvasChunk(s.chunk);
  }
  ~CanvasSettings() {
    SetCanvasThreads(0);
    SetCanvasChunk(0);
  }
};

class QPainterCanvasTest : public DrawTest {
 protected:
  static constexpr int W = 500, H = 410;

  // The scene painted plainly and by the Qt canvas with every setting.
  void ExpectScenePictures(const std::string& what, uint8_t labelMode = MarkLabels) {
    // The scene is taken once and the plain picture painted once; each setting is then held
    // against that same picture.
    const DrawScene scene = CurrentScene(W, H);
    PlainCanvas plain(W, H, scene.fontName);
    PaintScene(plain, scene, labelMode);
    const QImage want = plain.Image();
    for (const Setting& s : kSettings) {
      const CanvasSettings use(s);
      QPainterCanvas canvas(W, H, scene.fontName);
      PaintScene(canvas, scene, labelMode);
      EXPECT_TRUE(canvas.Image() == want)
          << what << " with " << s.threads << " threads, lists of " << s.chunk << ": "
          << FirstDifference(canvas.Image(), want);
    }
  }

  // A network of n vertices in a jittered grid with arcs and edges between neighbours and
  // across the picture, labels of every length.
  void GridNetwork(int32_t n, int64_t m, uint32_t seed) {
    Network(n);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    // The grid is as wide as the root of n, rounded up: 300 vertices give 18 columns, and vertex
    // 20 falls in the second column of the second row. The factors keep all of them between 0.03
    // and 0.97 of the picture.
    const int32_t side = static_cast<int32_t>(std::ceil(std::sqrt(n)));
    for (int32_t v = 1; v <= n; ++v) {
      Place(v, 0.03 + 0.94 * ((v - 1) % side + u(rng)) / side,
            0.03 + 0.94 * ((v - 1) / side + u(rng)) / side, u(rng));
      // One to seven equal letters and the number: vertex 30 is labelled "eee30".
      Label(v, std::string(1 + v % 7, static_cast<char>('a' + v % 26)) + std::to_string(v));
    }
    for (int64_t k = 0; k < m; ++k) {
      const int32_t a = 1 + static_cast<int32_t>(rng() % static_cast<uint32_t>(n));
      // Every seventh line goes to a random vertex, which may be a itself and then makes a loop.
      // Of the others, odd k leads to the next vertex and even k to the one a row below.
      int32_t b = k % 7 == 0 ? 1 + static_cast<int32_t>(rng() % static_cast<uint32_t>(n))
                             : a + (k % 2 ? 1 : side);
      // Neighbours past the last vertex wrap round to the start: with n = 300 and 18 columns,
      // vertex 300 is joined to 18 instead of 318.
      if (b > n) b -= n;
      if (k % 3 == 0)
        Edge(a, b, 1 + static_cast<double>(k % 4));
      else
        Arc(a, b, k % 11 == 0 ? -1.0 : 1 + static_cast<double>(k % 3));
    }
  }
};

TEST_F(QPainterCanvasTest, ScenesArePaintedAsOnePainterPaintsThem) {
  struct Case {
    const char* what;
    std::function<void()> set;
  } cases[] = {
      {"arcs and edges with arrows and labels", [] {}},
      {"opaque labels, line labels, arrows in the middle",
       [] {
         DrawWindowOptions().LabelswithTransparentBackGround1 = false;
         DrawWindowOptions().withLabels1 = true;
         DrawWindowOptions().Arrowsinthemiddle1 = true;
       }},
      {"a partition, different widths and dotted lines",
       [] {
         // One class for each of the 300 vertices that GridNetwork makes below; the two numbers
         // must change together.
         std::vector<int32_t> classes(300);
         for (size_t k = 0; k < classes.size(); ++k) classes[k] = static_cast<int32_t>(k % 9);
         Partition(classes);
         Drawing().DrawWithPartition = true;
         DrawWindowOptions().DifferentWidths2 = true;
       }},
      {"a zoomed view, shapes crossing every edge",
       [] {
         Drawing().ViewMinX = 0.3;
         Drawing().ViewMaxX = 0.55;
         Drawing().ViewMinY = 0.35;
         Drawing().ViewMaxY = 0.6;
         Drawing().DrawVertexSize = 14;
       }},
      {"boxes, diamonds, triangles and centred labels",
       [] {
         // Vertices 4, 5 and 6 become a box, a diamond and a triangle, while 7 gets an empty
         // description, so every shape turns up beside plain vertices.
         for (int32_t v = 1; v <= 300; ++v)
           Describe(v, v % 4 == 0 ? " box" : v % 4 == 1 ? " diamond" : v % 4 == 2 ? " triangle" : "");
         DrawWindowOptions().CenterLabels = true;
         Drawing().DrawVertexBorderSize = 2;
       }},
  };
  for (const Case& c : cases) {
    // The resets keep the options of one case out of the next. The network has to exist before
    // set() runs, because some cases describe its vertices or add a partition, and the scene is
    // taken only after that.
    ResetDrawState();
    ResetDrawOptions();
    GridNetwork(300, 900, 7);
    c.set();
    ExpectScenePictures(c.what);
  }
}

TEST_F(QPainterCanvasTest, PicturesReadWhileADrawingGoesOnShowWhatIsPaintedSoFar) {
  GridNetwork(200, 600, 3);
  const DrawScene scene = CurrentScene(W, H);
  // The window's intermediate pictures: every few shapes the picture is read.
  for (const Setting& s : {Setting{8, 50}, Setting{1, 0}}) {
    const CanvasSettings use(s);
    PlainCanvas plain(W, H, scene.fontName);
    QPainterCanvas canvas(W, H, scene.fontName);
    int calls = 0;
    PaintScene(canvas, scene, MarkLabels, [&] {
      // The returned picture is not used: the point is that reading it in the middle must not
      // change what the finished picture looks like.
      if (++calls % 97 == 0) canvas.Image();
    });
    PaintScene(plain, scene, MarkLabels);
    EXPECT_TRUE(canvas.Image() == plain.Image()) << FirstDifference(canvas.Image(), plain.Image());
  }
  // A picture read halfway shows the first half, and the rest goes on from there.
  PlainCanvas half(W, H, scene.fontName), whole(W, H, scene.fontName);
  // No CanvasSettings is alive here, so this canvas runs with the thread count and list length of
  // 0 that the last one put back.
  QPainterCanvas canvas(W, H, scene.fontName);
  for (int k = 0; k < 400; ++k) {
    const PixelPoint a{k, 0}, b{W - k, H - 1};
    for (Canvas* c : {static_cast<Canvas*>(&half), static_cast<Canvas*>(&whole),
                      static_cast<Canvas*>(&canvas)}) {
      if (c == &half && k >= 200) continue;
      // The factor spreads the colours widely and still fits 24 bits: the largest, 399 * 40503 =
      // 16160697, is below 0xFFFFFF.
      c->SetPen({static_cast<TColor>(k * 40503), k % 3, PenStyle::Solid});
      c->Line(a, b);
    }
    if (k == 199) {
      EXPECT_TRUE(canvas.Image() == half.Image());
    }
  }
  EXPECT_TRUE(canvas.Image() == whole.Image());
}

TEST_F(QPainterCanvasTest, PaintingOnAnExistingPictureKeepsWhatIsNotPaintedOver) {
  QImage start(W, H, QImage::Format_RGB32);
  // A ground whose colour changes from pixel to pixel shows up any part that was cleared, moved or
  // repainted, which a plain white one would hide.
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) start.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
  GridNetwork(100, 200, 5);
  const DrawScene scene = CurrentScene(W, H);
  PlainCanvas plain(start);
  QImage target = start;
  {
    // Image() is not called on this canvas: the target is expected to be complete once the canvas
    // is destroyed at the end of the block, and it is compared only after that.
    const CanvasSettings use({4, 30});
    QPainterCanvas canvas(target, scene.fontName);
    for (int32_t v = 1; v <= 100; ++v) {
      DrawVertex(canvas, scene, v, MarkLabels, false);
      DrawVertex(plain, scene, v, MarkLabels, false);
    }
  }
  EXPECT_TRUE(target == plain.Image()) << FirstDifference(target, plain.Image());
}

// Random calls of every kind, far and near, with every pen, brush and font.
void RandomCalls(Canvas& c, uint32_t seed, int count) {
  // The numbers depend on the seed and the canvas size alone, never on anything a canvas answers
  // later, so two canvases of one size get exactly the same calls. Keep it so, or the pictures can
  // no longer be compared.
  std::mt19937 rng(seed);
  auto u = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
  const int w = c.Width(), h = c.Height();
  auto near = [&] { return PixelPoint{u(-20, w + 20), u(-20, h + 20)}; };
  auto around = [&](PixelPoint p, int r) { return PixelPoint{p.x + u(-r, r), p.y + u(-r, r)}; };
  // Latin, marks stacked high, shaped scripts, characters from other fonts.
  const char* texts[] = {"v12",    "Zürich", "ÅÉÎ gjpq", "a\u0301\u0300\u0302b\u0316\u0317",
                         "𝄞 ∑",    "",       "x",        "Привет Ωμέγα",
                         "مرحبا", "नमस्ते", "日本語 テスト", "Z\u0337\u0322\u031b\u0348\u032a\u0344a\u0338\u0322l"};
  for (int k = 0; k < count; ++k) {
    // Of the 13 equally likely values, lines take two (3 and 4) and text takes three (10 is
    // FillRect, 11 and 12 reach the default).
    switch (u(0, 12)) {
      case 0:
        // Three pens in four have width 0 or 1, the rest 2 to 6; one in five is dotted.
        c.SetPen({static_cast<TColor>(u(0, 0xFFFFFF)), u(0, 3) ? u(0, 1) : u(2, 6),
                  u(0, 4) ? PenStyle::Solid : PenStyle::Dotted});
        break;
      case 1:
        c.SetBrush(static_cast<TColor>(u(0, 0xFFFFFF)));
        break;
      case 2:
        c.SetFont({u(0, 1) ? "" : "DejaVu Serif", u(5, 20), u(0, 1) == 1,
                   static_cast<TColor>(u(0, 0xFFFFFF))});
        break;
      case 3:
      case 4: {
        const PixelPoint a = near();
        const int r = u(0, 5) ? 30 : 3000;
        // One line in ten ends anywhere within 40000 pixels, which is beyond the limit of 32768 in
        // Pt, so clamped ends are tested as well.
        c.Line(a, u(0, 9) ? around(a, r) : PixelPoint{u(-40000, 40000), u(-40000, 40000)});
        break;
      }
      case 5: {
        const PixelPoint a = near();
        const PixelPoint t[3] = {a, around(a, u(0, 3) ? 6 : 60), around(a, 8)};
        c.Polygon(t);
        break;
      }
      case 6: {
        const PixelPoint a = near();
        c.Ellipse(a, around(a, u(0, 3) ? 12 : 120));
        break;
      }
      case 7: {
        const PixelPoint a = near();
        c.Rectangle(a, around(a, 15));
        break;
      }
      case 8: {
        const PixelPoint a = near();
        const PixelPoint p[5] = {a, around(a, 20), around(a, 20), around(a, 20), around(a, 20)};
        // One to five points: a count of three takes the triangle's path, the others the general
        // one, with points that may coincide or cross.
        c.Polygon(std::span(p, static_cast<size_t>(u(1, 5))));
        break;
      }
      case 9: {
        const PixelPoint a = near();
        const PixelPoint p[4] = {a, around(a, 40), around(a, 40), around(a, 40)};
        c.Polyline(p);
        break;
      }
      case 10: {
        const PixelPoint a = near();
        c.FillRect(a, around(a, 25));
        break;
      }
      default:
        // The upper index must follow the number of texts. The empty one is meant to be drawn too,
        // with an opaque ground of no width.
        c.Text(near(), texts[u(0, 11)], u(0, 1) == 1);
        break;
    }
  }
}

TEST_F(QPainterCanvasTest, RandomShapesOfEveryKindArePaintedAsOnePainterPaintsThem) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    PlainCanvas plain(W, H, "");
    RandomCalls(plain, seed, 6000);
    const QImage want = plain.Image();
    for (const Setting& s : kSettings) {
      const CanvasSettings use(s);
      QPainterCanvas canvas(W, H, "");
      RandomCalls(canvas, seed, 6000);
      EXPECT_TRUE(canvas.Image() == want) << "seed " << seed << ", " << s.threads << " threads: "
                                          << FirstDifference(canvas.Image(), want);
    }
  }
}

TEST_F(QPainterCanvasTest, ABandPaintsItsOwnRowsOnly) {
  // Each band painted alone on a marked picture: its rows are those of the whole picture
  // painted at once, and no other row is touched, so bands may be painted at the same time.
  // Shapes end on every row near the bands' edges.
  std::mt19937 rng(11);
  auto u = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
  PaintList list(H);
  list.FillRect(QRect(0, 0, W, H), qRgb(250, 250, 250));
  for (int k = 0; k < 4000; ++k) {
    // A row from four above to three below a band's edge; the next line moves it by up to three
    // more, so shapes start from seven rows above to six below. The picture must be at least
    // kBandRows high, or the range for the edge would be empty.
    const int edge = kBandRows * u(1, H / kBandRows) + u(-4, 3);
    const QPoint a(u(-10, W + 10), edge + u(-3, 3));
    if (u(0, 9) == 0)
      list.SetPen(PenDesc{});  // the painter's first pen
    else
      list.SetPen({qRgb(u(0, 255), u(0, 255), 0), u(0, 4) ? u(0, 1) : u(2, 5),
                   u(0, 4) ? PenStyle::Solid : PenStyle::Dotted, false});
    list.SetBrush(qRgb(0, u(0, 255), u(0, 255)));
    switch (u(0, 4)) {
      case 0:
        list.Ellipse(QRect(a, QSize(u(1, 30), u(1, 8))));
        break;
      case 1: {
        const QPoint t[3] = {a, a + QPoint(u(-9, 9), u(-9, 9)), a + QPoint(u(-9, 9), u(-9, 9))};
        list.Polygon(t);
        break;
      }
      case 2:
        list.Line(a, a + QPoint(u(-300, 300), u(-300, 300)));
        break;
      case 3:
        list.Rectangle(QRect(a, QSize(u(1, 20), u(1, 6))));
        break;
      default:
        list.FillRect(QRect(a, QSize(u(1, 20), u(1, 6))), qRgb(u(0, 255), 0, u(0, 255)));
        break;
    }
  }
  QImage whole(W, H, QImage::Format_RGB32);
  whole.fill(Qt::white);
  // Band -1 paints all rows in one go and gives the picture that the single bands are held
  // against.
  PaintBand(list, PictureBits::Of(whole), -1);
  // Each random colour in the list has one channel at zero and the ground is grey, so none of them
  // can be mistaken for the mark when it lands on a foreign row.
  const QRgb mark = qRgb(1, 2, 3);
  for (int band = 0; band < list.Bands(); ++band) {
    QImage one(W, H, QImage::Format_RGB32);
    one.fill(mark);
    const int y0 = band * kBandRows, y1 = std::min(H, y0 + kBandRows);
    // The band's own rows start white like the whole picture, while the mark stays on all the
    // others. The last band may be shorter, hence the limit at H.
    for (int y = y0; y < y1; ++y) std::fill_n(reinterpret_cast<QRgb*>(one.scanLine(y)), W, qRgb(255, 255, 255));
    PaintBand(list, PictureBits::Of(one), band);
    // Counted over all pixels and checked once, so a faulty band gives one message and not
    // thousands.
    int strays = 0, wrong = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        if (y < y0 || y >= y1)
          strays += one.pixel(x, y) != mark;
        else
          wrong += one.pixel(x, y) != whole.pixel(x, y);
      }
    EXPECT_EQ(strays, 0) << "band " << band;
    EXPECT_EQ(wrong, 0) << "band " << band;
  }
}

TEST_F(QPainterCanvasTest, LinesTrianglesAndEllipsesHaveQtsPixels) {
  // The shapes painted straight into pixels against QPainter's own, one at a time, with
  // and without a band: small and large, in and far out of the picture.
  constexpr int w = 90, h = 70;
  std::mt19937 rng(5);
  auto u = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
  const QRgb pen = qRgb(200, 10, 30), fill = qRgb(10, 200, 30);
  int differ = 0;
  for (int k = 0; k < 30000; ++k) {
    // Half of the shapes or more get the full height, rows 0 to 69; the others get a band such as
    // 40 to 55, both ends included, which may be a single row.
    const int kind = k % 3, top = u(0, 1) ? 0 : u(0, h - 1), bottom = top ? u(top, h - 1) : h - 1;
    const int r = u(0, 3) ? 8 : 80;
    int xs[3], ys[3];
    xs[0] = u(-20, w + 20);
    ys[0] = u(-20, h + 20);
    for (int j = 1; j < 3; ++j) {
      // For an ellipse the second pair is its width and height, at least 1; for lines and
      // triangles it is another point near the first.
      xs[j] = kind == 2 ? u(1, r) : xs[0] + u(-r, r);
      ys[j] = kind == 2 ? u(1, r) : ys[0] + u(-r, r);
    }
    // Holds for every 87th shape, as k must be divisible by both 3 and 29: about 345 lines run far
    // out of the picture.
    if (kind == 0 && k % 29 == 0) xs[1] = u(-30000, 30000);
    QImage want(w, h, QImage::Format_RGB32), got(w, h, QImage::Format_RGB32);
    want.fill(Qt::white);
    got.fill(Qt::white);
    {
      QPainter p(&want);
      QPen q{QColor(pen)};
      // Width 0 or 1 and either cap are drawn at random, though the pixel functions are told of
      // neither: all four pens must give the same pixels.
      q.setWidth(u(0, 1));
      q.setCapStyle(u(0, 1) ? Qt::RoundCap : Qt::SquareCap);
      p.setPen(q);
      p.setBrush(QColor(fill));
      if (kind == 0) p.drawLine(xs[0], ys[0], xs[1], ys[1]);
      if (kind == 1) {
        const QPoint t[3] = {{xs[0], ys[0]}, {xs[1], ys[1]}, {xs[2], ys[2]}};
        p.drawConvexPolygon(t, 3);
      }
      if (kind == 2) p.drawEllipse(QRect(xs[0], ys[0], xs[1], ys[1]).adjusted(0, 0, -1, -1));
    }
    // QPainter has painted all rows, so those outside the band are made white again, as they must
    // have stayed in the other picture.
    for (int y = 0; y < h; ++y)
      if (y < top || y > bottom) std::fill_n(reinterpret_cast<QRgb*>(want.scanLine(y)), w, qRgb(255, 255, 255));
    // The row step is counted in pixels, not bytes, hence the division by 4.
    const pixels::Target t{reinterpret_cast<uint32_t*>(got.bits()), w, h, got.bytesPerLine() / 4, top, bottom};
    if (kind == 0) pixels::Line(t, xs[0], ys[0], xs[1], ys[1], pen);
    if (kind == 1) {
      // Shapes the function does not take are left out of the comparison. All random numbers of
      // this round are drawn by now, so skipping one does not change the shapes that follow.
      if (!pixels::TriangleFits(t, xs, ys)) continue;
      pixels::Triangle(t, xs, ys, fill, pen);
    }
    if (kind == 2) {
      if (!pixels::EllipseFits(xs[0], ys[0], xs[1], ys[1])) continue;
      pixels::Ellipse(t, xs[0], ys[0], xs[1], ys[1], fill, pen);
    }
    // Every difference is counted, but only the first five are described; the total is checked at
    // the end.
    if (got != want && ++differ <= 5)
      ADD_FAILURE() << "kind " << kind << " at (" << xs[0] << ", " << ys[0] << "), (" << xs[1]
                    << ", " << ys[1] << "), (" << xs[2] << ", " << ys[2] << "), rows " << top
                    << ".." << bottom << ": " << FirstDifference(got, want);
  }
  EXPECT_EQ(differ, 0);
}

}  // namespace
}  // namespace omrex::test

// Vertex, line, arrow and label painting, and the painting pass.
#include "draw/scene_painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

#include "model/core/network.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

// The largest font size painted (a class number added to the size can be huge).
constexpr int kMaxFontSize = 1000;

// The clamp keeps the sign, so Symbol and Label can test the result for size <= 0 and paint
// nothing.
int FontSize(double size) { return std::clamp(RoundPixel(size), -kMaxFontSize, kMaxFontSize); }

// The pieces of a text split at every backslash followed by "n".
std::vector<std::string_view> LabelPieces(std::string_view text) {
  // The separator is two characters, a backslash and the letter n, not a line break. For ab\ncd
  // the find gives 2, the first piece is "ab", the search goes on at 4 and the last piece is "cd".
  // An empty text gives one empty piece. The pieces are views into text, so the string must
  // outlive them.
  std::vector<std::string_view> pieces;
  size_t from = 0;
  for (size_t at = text.find("\\n"); at != std::string_view::npos; at = text.find("\\n", from)) {
    pieces.push_back(text.substr(from, at - from));
    from = at + 2;
  }
  pieces.push_back(text.substr(from));
  return pieces;
}

// Paints the elements of one scene on one canvas. For a whole pass the vertices are
// resolved once and their pixel centres kept; for a single element they are resolved when
// read.
class Painter {
 public:
  // State and options are dereferenced here and must not be null. The painter keeps references
  // only, so canvas and scene must outlive it.
  Painter(Canvas& canvas, const DrawScene& scene, uint8_t labelMode)
      : c_(canvas), s_(scene), st_(*scene.state), o_(*scene.options), mode_(labelMode) {}

  // The pixel centres of the scene's resolved vertices, once for a whole pass.
  void KeepCentres() {
    // Entry 0 and the entries of vertices without a record stay at (0, 0). Once the array is
    // filled, Centre reads it instead of the records, so a vertex moved afterwards would still
    // have its lines drawn to the old place.
    const std::vector<datav*>& vd = s_.network->vd;
    centres_.assign(vd.size(), PixelPoint{});
    for (size_t v = 1; v < vd.size(); ++v)
      if (const datav* d = vd[v])
        centres_[v] = {s_.mapping.ScreenX(d->x), s_.mapping.ScreenY(d->y)};
  }

  void Vertex(int32_t v, bool erase);
  void Line(const lines& l, const LineDrawing& ld, bool erase);
  void Arrow(const LineDrawing& ld, bool erase);
  void LineLabels();

 private:
  // What the lines read of their ends: the scene's arrays in a pass; for a single line its
  // two ends resolved once.
  const VertexDrawing& Slot(int32_t v) const {
    // A cache of two entries replaced in turn. For a line from 3 to 7, Slot(3) fills entry 0 and
    // Slot(7) entry 1, and later reads of either find them there. A third vertex would replace the
    // older entry, and with it what an earlier returned reference shows.
    for (int k = 0; k < 2; ++k)
      if (slotVertex_[k] == v) return slot_[k];
    const int k = nextSlot_;
    nextSlot_ ^= 1;
    slotVertex_[k] = v;
    slot_[k] = ResolveVertex(s_, v);
    return slot_[k];
  }
  uint8_t Flags(int32_t v) const {
    return s_.vertices ? s_.vertices->flags[static_cast<size_t>(v)] : Slot(v).flags;
  }
  double Base(int32_t v) const {
    return s_.vertices ? s_.vertices->baseSize[static_cast<size_t>(v)] : Slot(v).baseSize;
  }
  double Sx(int32_t v) const {
    return s_.vertices ? s_.vertices->sx[static_cast<size_t>(v)] : Slot(v).sx;
  }
  double Sy(int32_t v) const {
    return s_.vertices ? s_.vertices->sy[static_cast<size_t>(v)] : Slot(v).sy;
  }
  // The pixel centre of a vertex with a record.
  PixelPoint Centre(int32_t v) const {
    // Without kept centres the record is dereferenced unchecked, so Line, Arrow and LineLabel test
    // the Present flag of both ends before they ask for a centre.
    if (!centres_.empty()) return centres_[static_cast<size_t>(v)];
    const datav* d = s_.network->vd[static_cast<size_t>(v)];
    return {s_.mapping.ScreenX(d->x), s_.mapping.ScreenY(d->y)};
  }
  void Symbol(int32_t v, const VertexDrawing& d, double X, double Y, bool erase);
  void Label(int32_t v, const VertexDrawing& d, double X, double Y, bool erase);
  void LineLabel(const lines& l, const std::string& text, bool opaque);

  Canvas& c_;
  const DrawScene& s_;
  const DrawState& st_;
  const DrawOptions& o_;
  uint8_t mode_;
  std::vector<PixelPoint> centres_;
  mutable VertexDrawing slot_[2];
  // Vertices are numbered from 1, so 0 marks an entry not yet filled. The cache is mutable because
  // the const readers above fill it.
  mutable int32_t slotVertex_[2] = {0, 0};
  mutable int nextSlot_ = 0;
};

void Painter::Symbol(int32_t v, const VertexDrawing& d, double X, double Y, bool erase) {
  const std::string text = VertexSymbolText(s_, v);
  if (text.empty()) return;
  const int size = FontSize(d.symbolSize);
  if (size <= 0) return;
  const TColor colour = erase ? st_.DrawBackGroundColor : d.symbolColour;
  c_.SetFont({s_.fontName, size, o_.BoldFace2, colour});
  const TextExtent e = c_.MeasureText(text);
  // Centres the text across X and lifts it by 13/24 of its height, slightly more than half. A text
  // 20 wide and 24 high at (100, 100) is placed at (90, 87).
  c_.Text({RoundPixel(X - e.width / 2.0), RoundPixel(Y - 13.0 * e.height / 24.0)}, text, erase);
}

void Painter::Label(int32_t v, const VertexDrawing& d, double X, double Y, bool erase) {
  if (!d.Has(VertexDrawing::Label)) return;
  const std::string text = VertexLabelText(s_, v, mode_);
  if (text.empty()) return;
  const TColor colour = erase ? st_.DrawBackGroundColor : d.labelColour;
  const double f = d.labelSize;
  const int size = FontSize(f);
  if (size <= 0) return;
  c_.SetBrush(st_.DrawBackGroundColor);
  c_.SetFont({s_.fontName, size, o_.BoldFace1, colour});
  // The line distance in pixels, from the unrounded size: at 96 pixels per inch and size 12 it is
  // (1.333 + 0.15) * 12 = 17.8.
  const double spacing = (c_.PixelsPerInch() / 72.0 + 0.15) * f;
  const double sx = d.sx;
  // The label starts at the right edge of the figure, so these factors must follow the shapes
  // painted in Vertex. With sx = 10 it starts 11 pixels from the centre for a box, 14 for a
  // diamond, 11.5 for a triangle and 10 otherwise.
  double a0 = sx;
  switch (d.shape) {
    case VertexShape::Box:
      a0 = sx + 1;
      break;
    case VertexShape::Diamond:
      a0 = 1.4 * sx;
      break;
    case VertexShape::Triangle:
      a0 = 1.05 * sx + 1;
      break;
    default:
      break;
  }
  int i = 0;
  for (std::string_view piece : LabelPieces(text)) {
    double dy = i++ * spacing;
    double a = a0;
    bool opaque = erase;
    // Centred pieces are each placed by their own width and are opaque only when erasing; the
    // transparency option is not consulted for them. Pieces beside the figure get two more pixels
    // of distance when they are opaque.
    if (o_.CenterLabels) {
      const TextExtent e = c_.MeasureText(piece);
      a = -e.width / 2.0;
      dy -= 13.0 * e.height / 24.0;
    } else if (!o_.LabelswithTransparentBackGround1) {
      opaque = true;
      a += 2;
    }
    c_.Text({RoundPixel(X + a), RoundPixel(Y + dy)}, piece, opaque);
  }
}

void Painter::Vertex(int32_t v, bool erase) {
  const VertexDrawing d = ResolveVertex(s_, v);
  if (!d.Has(VertexDrawing::Present)) return;
  const int penWidth = RoundPixel(st_.DrawVertexBorderSize);
  TColor border = d.border, fill = d.fill;
  // Erasing paints outline and inside in the background colour. A border size that rounds to 0
  // still sets a pen, so the pen takes the fill colour and no separate outline shows.
  if (erase)
    border = fill = st_.DrawBackGroundColor;
  else if (penWidth == 0)
    border = fill;
  // A vertex without the Figure flag gets neither symbol nor label, since both are painted further
  // down.
  if (!d.Has(VertexDrawing::Figure)) return;

  const double sx = d.sx, sy = d.sy;
  c_.SetPen({border, penWidth, PenStyle::Solid});
  c_.SetBrush(fill);
  const double X = s_.mapping.ScreenX(d.x), Y = s_.mapping.ScreenY(d.y);
  switch (d.shape) {
    case VertexShape::Box:
      c_.Rectangle({RoundPixel(X - sx), RoundPixel(Y - sy)},
                   {RoundPixel(X + sx), RoundPixel(Y + sy)});
      break;
    case VertexShape::Diamond: {
      const std::array<PixelPoint, 4> p = {{{RoundPixel(X - 1.4 * sx), RoundPixel(Y)},
                                            {RoundPixel(X), RoundPixel(Y - 1.4 * sy)},
                                            {RoundPixel(X + 1.4 * sx), RoundPixel(Y)},
                                            {RoundPixel(X), RoundPixel(Y + 1.4 * sy)}}};
      c_.Polygon(p);
      break;
    }
    case VertexShape::Triangle: {
      // Pixel y grows downwards, so the apex lies above the centre. With sx = sy = 10 the base is
      // 10.5 pixels below the centre and the apex 12 above it.
      const std::array<PixelPoint, 3> p = {
          {{RoundPixel(X - 1.05 * sx), RoundPixel(Y + 1.05 * sy)},
           {RoundPixel(X), RoundPixel(Y - 1.2 * sy)},
           {RoundPixel(X + 1.05 * sx), RoundPixel(Y + 1.05 * sy)}}};
      c_.Polygon(p);
      break;
    }
    // Only the figure is left out here; symbol and label are still painted below.
    case VertexShape::Empty:
      break;
    case VertexShape::Ellipse:
      c_.Ellipse({RoundPixel(X - sx), RoundPixel(Y - sy)},
                 {RoundPixel(X + sx), RoundPixel(Y + sy)});
      break;
  }
  // Symbol and label come after the figure, which would otherwise cover them.
  if (d.Has(VertexDrawing::Symbol)) Symbol(v, d, X, Y, erase);
  Label(v, d, X, Y, erase);
}

void Painter::Line(const lines& l, const LineDrawing& ld, bool erase) {
  if (ld.Has(LineDrawing::Loop)) return;
  if (!(Flags(l.i) & VertexDrawing::Present) || !(Flags(l.j) & VertexDrawing::Present)) return;
  c_.SetBrush(st_.DrawBackGroundColor);
  PenSpec pen;
  if (erase) {
    pen.colour = st_.DrawBackGroundColor;
  } else {
    if (ld.dotted) pen.style = PenStyle::Dotted;
    pen.colour = ld.colour;
  }
  // The width is set for erasing too, so that the background stroke is as wide as the painted one.
  pen.width = RoundPixel(ld.width);
  c_.SetPen(pen);
  double ri = 0, rj = 0;
  // With separate sizes in x and y the smaller one serves as the radius, so Sx = 12 and Sy = 8
  // give 8. Otherwise the base size is the radius in every direction.
  if (o_.Realsizes1 || s_.secondVectorChosen) {
    ri = std::min(Sy(l.i), Sx(l.i));
    rj = std::min(Sy(l.j), Sx(l.j));
  } else {
    ri = Base(l.i);
    rj = Base(l.j);
  }
  // This test has to come before adjust, which sets the radius of an empty vertex to 0; afterwards
  // the lines of such vertices would be dropped as if their size were zero.
  if (o_.Dreaattachedlines1 && (ri == 0.0 || rj == 0.0)) return;
  // Lines end at a triangle's inscribed circle and at an empty vertex's centre.
  auto adjust = [](uint8_t flags, double& r) {
    if (flags & VertexDrawing::TriangleText)
      r /= 2.5;
    else if (flags & VertexDrawing::EmptyText)
      r = 0;
  };
  adjust(Flags(l.i), ri);
  adjust(Flags(l.j), rj);
  const PixelPoint ca = Centre(l.i), cb = Centre(l.j);
  DrawClippedSegment(c_, ca.x, ca.y, ri, cb.x, cb.y, rj);
}

void Painter::Arrow(const LineDrawing& ld, bool erase) {
  const int32_t tail = ld.arrowTail, head = ld.arrowHead;
  // Both callers come here only when arrowHead is not 0, so tail and head can be used as vertex
  // numbers.
  if (!(Flags(tail) & VertexDrawing::Present) || !(Flags(head) & VertexDrawing::Present)) return;
  const double sxu = Sx(tail), syu = Sy(tail), sxw = Sx(head), syw = Sy(head);
  if (o_.Dreaattachedlines1 && (sxu == 0.0 || sxw == 0.0)) return;
  const TColor colour = erase ? st_.DrawBackGroundColor : ld.colour;
  c_.SetPen({colour, 1, PenStyle::Solid});
  c_.SetBrush(colour);
  const double q = ld.arrowSize;
  const int rq = RoundPixel(q);
  const PixelPoint cu = Centre(tail), cw = Centre(head);
  // Sums of far pixels (a layout far outside the view) are taken in 64 bits and the corners
  // kept within the pixels RoundPixel gives.
  const int64_t xu = cu.x, yu = cu.y, xw = cw.x, yw = cw.y;
  // The bound of 2^30 fits an int, so the casts lose nothing after the clamp.
  const auto at = [](int64_t x, int64_t y) {
    constexpr int64_t kFar = int64_t{1} << 30;
    return PixelPoint{static_cast<int>(std::clamp(x, -kFar, kFar)), static_cast<int>(std::clamp(y, -kFar, kFar))};
  };
  // The larger half size plus one pixel, so that the tip stays just clear of the figure: sizes 8
  // and 6 give 9.
  const int Ru = RoundPixel(std::max(syu + 1, sxu + 1));
  const int Rw = RoundPixel(std::max(syw + 1, sxw + 1));
  // B is the distance from the head's centre back to the arrow's tip; the base lies rq further
  // towards the tail.
  int64_t B = Rw;
  if (o_.Arrowsinthemiddle1) {
    const double E = std::hypot(static_cast<double>(xw - xu), static_cast<double>(yw - yu));
    const double F = 1.4 * Rw;
    // Centres the arrow on the free part of the line. With centres 100 apart, both radii 10 and q
    // = 8, F is 14 and B = 14 + (100 - 14 - 14) / 2 - 4 = 46, so the arrow covers 46 to 54 around
    // the middle at 50.
    B = RoundPixel(F + (E - F - 1.4 * Ru) / 2 - q / 2);
  }
  int64_t tipX = 0, tipY = 0, baseX = 0, baseY = 0;
  double dx = 0, dy = 0;
  // Vertical lines are handled apart because the slope below divides by xw - xu. With the tail
  // above, yw = 100, B = 10 and rq = 9, the tip is at 90 and the base at 81.
  if (xw == xu) {
    tipX = baseX = xw;
    if (yu < yw) {
      tipY = yw - B;
      baseY = yw - B - rq;
    } else {
      tipY = yw + B;
      baseY = yw + B + rq;
    }
    dx = q / 3;
  } else if (yw == yu) {
    tipY = baseY = yw;
    if (xu < xw) {
      tipX = xw - B;
      baseX = xw - B - rq;
    } else {
      tipX = xw + B;
      baseX = xw + B + rq;
    }
    dy = q / 3;
  } else {
    const double D = static_cast<double>(yw - yu) / static_cast<double>(xw - xu);
    const double a = std::atan(std::fabs(D));
    // The signs point from the head towards the tail, while the angle is taken from the slope's
    // absolute value and lies between 0 and a right angle.
    const int64_t sx = xu >= xw ? 1 : -1, sy = yu >= yw ? 1 : -1;
    tipX = xw + sx * RoundPixel(static_cast<double>(B) * std::cos(a));
    tipY = yw + sy * RoundPixel(static_cast<double>(B) * std::sin(a));
    baseX = xw + sx * RoundPixel(static_cast<double>(B + rq) * std::cos(a));
    baseY = yw + sy * RoundPixel(static_cast<double>(B + rq) * std::sin(a));
    // The base corners lie q / 3 to either side of the line, at right angles to it: dx is q / 3
    // times the sine of the angle, and dx / D has the slope's sign. For q = 9 and D = 1 both are
    // 2.12 and round to 2. D is not 0 here, as horizontal lines were handled above.
    dx = std::sqrt((q / 3) * (q / 3) / (1 / (D * D) + 1));
    dy = RoundPixel(dx / D);
  }
  const std::array<PixelPoint, 3> p = {{at(baseX + RoundPixel(dx), baseY - RoundPixel(dy)),
                                        at(baseX - RoundPixel(dx), baseY + RoundPixel(dy)), at(tipX, tipY)}};
  c_.Polygon(p);
}

void Painter::LineLabel(const lines& l, const std::string& text, bool opaque) {
  if (!(Flags(l.i) & VertexDrawing::Present) || !(Flags(l.j) & VertexDrawing::Present)) return;
  const PixelPoint ci = Centre(l.i), cj = Centre(l.j);
  const double xi = ci.x, yi = ci.y, xj = cj.x, yj = cj.y;
  // MeasureText and Text work with the font LineLabels has set, so this spacing must use the same
  // DrawFontSize.
  const double spacing = st_.DrawFontSize * (c_.PixelsPerInch() / 72.0 + 0.15);
  int k = 0;
  for (std::string_view piece : LabelPieces(text)) {
    const double dy = k++ * spacing;
    const double w = c_.MeasureText(piece).width;
    double x = 0, y = 0;
    // An edge is labelled at its middle, an arc at two thirds of the way to j when smer is set and
    // at one third otherwise. With xi = 0, xj = 300 and a piece 20 wide, x is 140, 190 or 90, so
    // labels of opposite directions stay apart.
    if (l.edge) {
      x = xi / 2 + xj / 2 - w / 2;
      y = dy + yi / 2 + yj / 2;
    } else if (l.smer) {
      x = xi / 3 + 2 * xj / 3 - w / 2;
      y = dy + yi / 3 + 2 * yj / 3;
    } else {
      x = 2 * xi / 3 + xj / 3 - w / 2;
      y = dy + 2 * yi / 3 + yj / 3;
    }
    c_.Text({RoundPixel(x), RoundPixel(y)}, piece, opaque);
  }
}

// The first phase of a pass: the labels or values of the lines.
void Painter::LineLabels() {
  if (!LinesMarked(s_)) return;
  c_.SetFont({s_.fontName, FontSize(st_.DrawFontSize), o_.BoldFace1, st_.DrawFontLinesColor});
  c_.SetBrush(st_.DrawBackGroundColor);
  const bool opaque = o_.withLabels1 && !o_.LabelswithTransparentBackGround1;
  ForEachLine(s_.network, [&](const lines* l) {
    // A line the pass does not draw (a loop, a filtered relation or kind, both ends beyond
    // the right edge) gets no label either.
    if (l->i == l->j) return;
    const LineDrawing ld = ResolveLine(s_, *l, mode_);
    if (!ld.Drawn()) return;
    if (o_.Dreaattachedlines1 && (VertexSize(s_, l->i, 0) == 0.0 || VertexSize(s_, l->j, 0) == 0.0))
      return;
    const std::string text = LineMarkText(s_, *l);
    if (!text.empty()) LineLabel(*l, text, opaque);
  });
}

}  // namespace

void DrawVertex(Canvas& canvas, const DrawScene& scene, int32_t v, uint8_t labelMode, bool erase) {
  if (!scene.network) return;
  Painter(canvas, scene, labelMode).Vertex(v, erase);
}

void DrawLineWithArrow(Canvas& canvas, const DrawScene& scene, const lines& line, uint8_t labelMode,
                       bool erase) {
  if (!scene.network) return;
  // KeepCentres is not called for a single line: its two centres are read straight from the
  // records.
  Painter p(canvas, scene, labelMode);
  const LineDrawing ld = ResolveLine(scene, line, labelMode);
  p.Line(line, ld, erase);
  if (ld.arrowHead) p.Arrow(ld, erase);
}

void DrawClippedSegment(Canvas& canvas, double xt, double yt, double rt, double xh, double yh,
                        double rh) {
  double xh2 = xh, yh2 = yh, xt2 = xt, yt2 = yt;
  // Each end moves towards the other by its own radius. From (0, 0) with radius 5 to (30, 40) with
  // radius 10 the cosine is 0.6 and the sine 0.8, so the segment runs from (3, 4) to (24, 32).
  // Horizontal and vertical lines need no angle.
  if (xh != xt && yh != yt) {
    const double a = std::atan(std::fabs((yh - yt) / (xh - xt)));
    const double c = std::cos(a), sn = std::sin(a);
    xh2 = xh <= xt ? xh + rh * c : xh - rh * c;
    yh2 = yh <= yt ? yh + rh * sn : yh - rh * sn;
    xt2 = xh <= xt ? xt - rt * c : xt + rt * c;
    yt2 = yh <= yt ? yt - rt * sn : yt + rt * sn;
  } else if (yh == yt) {
    if (xh > xt) {
      xh2 = xh - rh;
      xt2 = xt + rt;
    } else {
      xh2 = xh + rh;
      xt2 = xt - rt;
    }
  } else {
    if (yh > yt) {
      yh2 = yh - rh;
      yt2 = yt + rt;
    } else {
      yh2 = yh + rh;
      yt2 = yt - rt;
    }
  }
  // Compares squares to avoid a root. With centres 25 apart, rt = 10 and rh = 20, the shortened
  // tail is 15 from the head's centre; 400 >= 225, so nothing is drawn. Otherwise the segment
  // would run backwards.
  if (rh * rh >= (xh - xt2) * (xh - xt2) + (yh - yt2) * (yh - yt2)) return;
  canvas.Line({RoundPixel(xt2), RoundPixel(yt2)}, {RoundPixel(xh2), RoundPixel(yh2)});
}

void DrawMoveGrid(Canvas& canvas, const DrawScene& s) {
  const DrawState& st = *s.state;
  const double gx = st.GridStepX, gy = st.GridStepY;
  // Two positive steps mean a rectangular grid, two negative ones circles; a zero or mixed signs
  // paint nothing.
  const bool rect = gx > 0 && gy > 0, circles = gx < 0 && gy < 0;
  if (!rect && !circles) return;
  constexpr TColor kGridColour = 0xFF0000;
  canvas.SetPen({kGridColour, 1, PenStyle::Solid});
  canvas.SetBrush(kGridColour);
  const ViewMapping& m = s.mapping;
  // A grid finer than the pixels says nothing; its dots are not painted one by one.
  constexpr int64_t kMaxDots = 1000000;
  auto dot = [&](double x, double y) {
    const int px = m.ScreenX(x), py = m.ScreenY(y);
    canvas.Ellipse({px - 1, py - 1}, {px + 1, py + 1});
  };
  if (rect) {
    // Counts the inner grid points only: a step of 0.25 gives 3, at 0.25, 0.5 and 0.75. The counts
    // are 64 bits wide so that their product can be tested without overflowing.
    const int64_t nx = RoundPixel(1 / gx - 1), ny = RoundPixel(1 / gy - 1);
    if (nx * ny > kMaxDots) return;
    for (int64_t i = 1; i <= nx; ++i)
      for (int64_t j = 1; j <= ny; ++j) dot(i * gx, j * gy);
  } else {
    const double dr = std::fabs(gx), dt = std::fabs(gy);
    // Estimates rings times dots per ring before any is painted. In the loop, EpsilonE4 keeps the
    // outermost ring when rounding puts i * dr just above 0.5.
    if ((0.5 / dr + 1) * (2 * M_PI / dt + 1) > kMaxDots) return;
    for (int64_t i = 0; i * dr <= 0.5 + EpsilonE4; ++i)
      for (int64_t j = 0; j * dt < 2 * M_PI; ++j)
        dot(0.5 + i * dr * std::cos(j * dt), 0.5 + i * dr * std::sin(j * dt));
  }
}

void PaintScene(Canvas& canvas, const DrawScene& scene, uint8_t labelMode,
                const std::function<void()>& refresh) {
  const DrawState& st = *scene.state;
  canvas.SetPen({st.DrawBackGroundColor, 1, PenStyle::Solid});
  canvas.SetBrush(st.DrawBackGroundColor);
  // The background is filled before the network is tested, so a scene without one still clears the
  // old picture.
  canvas.FillRect({0, 0}, {canvas.Width(), canvas.Height()});
  if (!scene.network) return;
  const net1& N = *scene.network;
  const int32_t n = N.dimen;
  const DrawOptions& o = *scene.options;
  const bool hasLines = N.l != nullptr;
  // The pass fills in lineValueMax and vertices on its own copy, leaving the caller's scene as it
  // was. The painter refers to this copy, so both must be set before lines are resolved.
  DrawScene s = scene;
  if (hasLines) {
    // The grey levels and the marks of this pass are relative to its largest line value.
    s.lineValueMax = LinesMarked(s) || o.Greyscale1 ? LineValueMaxOf(s) : 1e-7;
    Drawing().LineValueMax = s.lineValueMax;
  }
  // Every vertex once; the lines read their ends from the resolved array.
  s.vertices = ResolveVertices(s);
  Painter p(canvas, s, labelMode);
  p.KeepCentres();
  DrawMoveGrid(canvas, s);
  // Painted before vertices and lines, which therefore cover the labels where they meet.
  if (hasLines) p.LineLabels();

  const std::vector<int32_t> order = DepthOrder(s);
  auto paintVertices = [&](bool front) {
    for (int32_t k = 1; k <= n; ++k) {
      const int32_t v = order[static_cast<size_t>(k)];
      const datav* d =
          static_cast<size_t>(v) < N.vd.size() ? N.vd[static_cast<size_t>(v)] : nullptr;
      // The two calls split the vertices at kFrontDepth, and one exactly at that depth counts as
      // front, so none is painted twice. Vertices beyond x = 1.0 are skipped.
      if (!d || d->x > 1.0 || (d->z >= kFrontDepth) != front) continue;
      p.Vertex(v, false);
      if (refresh) refresh();
    }
  };
  paintVertices(false);
  if (hasLines && (o.Edges2 || o.Arcs1)) {
    ForEachLine(&N, [&](const lines* l) {
      const LineDrawing ld = ResolveLine(s, *l, labelMode);
      if (!ld.Has(LineDrawing::RelationShown)) return;
      if (ld.Drawn()) {
        p.Line(*l, ld, false);
        if (ld.arrowHead) p.Arrow(ld, false);
      }
      if (refresh) refresh();
    });
  }
  // Front vertices come last so that they cover the lines passing behind them.
  paintVertices(true);
}

}  // namespace omrex

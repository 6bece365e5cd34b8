// The matrix pictures of a network in EPS.
#include "export/matrix_picture.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "draw/colours.h"
#include "model/core/network.h"
#include "model/core/constants.h"
#include "model/core/records.h"
#include "model/core/sorting.h"
#include "model/formats/postscript_text.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

std::string I(int64_t x) { return Int64Str(x); }

// Halves to the even neighbour.
int64_t RoundHalfEven(double x) { return static_cast<int64_t>(std::nearbyint(x)); }

}  // namespace

// The smaller side alone picks the scale, so a long narrow matrix keeps large cells: 10 rows by
// 500 columns gives c = 30, m = 165, W = 30 * 501 + 165 = 15195 and H = 30 * 11 + 165 = 495.
MatrixLayout MatrixLayoutOf(int32_t rows, int32_t columns) {
  MatrixLayout L;
  L.R = rows;
  L.C = columns;
  const int32_t smaller = std::min(rows, columns);
  if (smaller <= 15) {
    L.c = 30, L.f = 18, L.T = 20;
  } else if (smaller <= 25) {
    L.c = 20, L.f = 15, L.T = 15;
  } else {
    L.c = 10, L.f = 8, L.T = 10;
  }
  L.m = RoundHalfEven(5.5 * static_cast<double>(L.c));
  // The extra cell is a gap between the margin and the grid, which therefore runs from m + c to W
  // across and from m + c to H upwards. Drawing code relies on these edges.
  L.W = L.c * (int64_t{columns} + 1) + L.m;
  L.H = L.c * (int64_t{rows} + 1) + L.m;
  return L;
}

std::string MatrixLabelText(std::string_view label) { return PostScriptString(label); }

void WriteMatrixEpsHeader(ExportFile& f, const MatrixHeader& h) {
  const MatrixLayout& L = h.layout;
  const int64_t c = L.c, fs = L.f, m = L.m, W = L.W, H = L.H;
  f.Line("%!PS-Adobe-3.0 EPSF-3.0");
  f.Line("%%Title: " + MatrixLabelText(h.title));
  f.Line(std::string("%%Creator: Omrex: ") + ProductWebAddress);
  f.Line("%%CreationDate: " + CreationDateText());
  if (!h.labelsTopRight) {
    f.Line("%%BoundingBox: 0 0 " + I(W + 20) + " " + I(H + 50));
  } else {
    // The box grows with the longest labels. With f = 18, 10 characters count as 7.5, rounded to
    // 8, and add 18 + 16 * 8 = 146 points; 6 characters count as 4.5, rounded to the even 4.
    const int64_t L1 = RoundHalfEven(0.75 * h.rowLabelLength), L2 = RoundHalfEven(0.75 * h.columnLabelLength);
    f.Line("%%BoundingBox: " + I(m) + " " + I(m - 15) + " " + I(W + fs + (fs - 2) * L1) + " " +
           I(H + fs + (fs - 2) * L2));
  }
  f.Line("% height = " + I(H));
  f.Line("/Red           {0    1    1    0    }def");
  f.Line("/Blue          {1    1    0    0    }def");
  f.Line("/White         {0    0    0    0    }def");
  f.Line("/Black         {0    0    0    1    }def");
  f.Line("/Gray          {0    0    0    0.7  }def");
  const std::string grey = " gsave setgray fill grestore stroke} bind def";
  const std::string black = " gsave setgray fill grestore Black setcmykcolor stroke} bind def";
  const std::string white = " gsave setgray fill grestore White setcmykcolor stroke} bind def";
  if (!h.shapesBySign) {
    // The path runs up, right, down and back from the lower left corner. Callers push the colour
    // before x and y: moveto takes the top two operands and leaves the colour for the fill.
    const std::string P = I(c) + " rlineto " + I(c) + " 0 rlineto 0 " + I(-c) + " rlineto " + I(-c);
    f.Line("/sq {moveto 0 " + P + " 0 rlineto" + grey);
    f.Line("/sqb {moveto 0 " + P + " 0 rlineto" + black);
    f.Line("/sqw {moveto 0 " + P + " 0 rlineto" + white);
    f.Line("/sqh {moveto 0 " + P + " 0 rlineto gsave" + " sethsbcolor fill grestore 0 0 0 1 setcmykcolor stroke} bind def");
    f.Line("/sqnull {moveto 0 " + P + " 0 rlineto gsave" + " setcmykcolor fill grestore 0 0 0 1 setcmykcolor stroke} bind def");
  } else {
    const double cd = static_cast<double>(c);
    auto D = [](double x) { return F(x, 2); };
    // Here the procedure takes a centre, a radius and two angles after the colour, not a corner as
    // in the square form, so Cells must choose its operands by the same flag.
    f.Line("/sqnull {arc gsave setcmykcolor fill grestore 0 0 0 1 setcmykcolor stroke} bind def");
    // Twice the offset plus the side equals the cell, which centres the square: for c = 30, large
    // gives 3.75 and 22.5, small 7.5 and 15.
    const double o = h.largeShapes ? cd / 8 : cd / 4, a = h.largeShapes ? 3 * cd / 4 : cd / 2;
    const std::string square = D(o) + " " + D(o) + " rmoveto 0 " + D(a) + " rlineto " + D(a) + " 0 rlineto 0 " +
                               D(-a) + " rlineto " + D(-a) + " 0 rlineto";
    f.Line("/sq {moveto " + square + grey);
    f.Line("/sqb {moveto " + square + black);
    f.Line("/sqw {moveto " + square + white);
    // The diamond starts at its left corner, halfway up the cell, and d is half its diagonal. For
    // c = 30 the large form has d = 13.64 and e = 1.36.
    const double d = h.largeShapes ? cd / 2.2 : cd / 3.33, e = cd / 2 - d;
    const std::string diamond = D(e) + " " + D(cd / 2) + " rmoveto " + D(d) + " " + D(d) + " rlineto " + D(d) + " " +
                                D(-d) + " rlineto " + D(-d) + " " + D(-d) + " rlineto " + D(-d) + " " + D(d) +
                                " rlineto gsave";
    // Either sqh or the pair sqhb and sqhw is defined, not both, so the tests in Cells must match
    // this one or the page calls an undefined name.
    if (!h.greyScale) {
      f.Line("/sqh    {moveto " + diamond + " sethsbcolor fill grestore 0 0 0 1 setcmykcolor stroke} bind def");
    } else {
      f.Line("/sqhb    {moveto " + diamond + " setgray fill grestore Black setcmykcolor stroke} bind def");
      f.Line("/sqhw    {moveto " + diamond + " setgray fill grestore White setcmykcolor stroke} bind def");
    }
  }
  f.Line("/Solid { [ ] 0 } def");
  f.Line("/Dots { [3 3] 2 } def");
  // Operands are popped from the top: the last point is the start, the one before it the end, and
  // the dash pattern pushed first is left for setdash.
  f.Line("/se {moveto lineto setdash stroke} def");
  for (const std::string& line : Cp1252HelveticaLines("")) f.Line(line);
  f.Line("/Helvetica " + I(fs) + " selectfont");
  if (!h.labelsTopRight) f.Line(Int64StrW(5, 5) + " " + I(H + 20) + " moveto");
  else f.Line(Int64StrW(m + c, 5) + " " + I(m) + " moveto");
  f.Line("(Omrex - shadow [" + RealStr(h.vmin, 4, 2) + "," + RealStr(h.vmax, 4, 2) + "]) show");
  f.Line("/Helvetica " + Int64StrW(fs, 2) + " selectfont");
  f.Line(RealStr(0.5, 5, 1) + " setlinewidth");
  f.Line("Gray setcmykcolor");
  for (int64_t k = 0; k <= L.R; ++k) {
    const int64_t y = H - k * c;
    f.Line("Solid " + I(W) + " " + I(y) + " " + I(m + c) + " " + I(y) + " se");
  }
  for (int64_t k = 1; k <= int64_t{L.C} + 1; ++k) {
    const int64_t x = m + k * c;
    f.Line("Solid " + I(x) + " " + I(m + c) + " " + I(x) + " " + I(H) + " se");
  }
  f.Line("Black setcmykcolor");
}

namespace {

// The colour line of a vertex label in the colour of class k.
std::string ClassColourLine(int32_t k, const ColourOrder& colours) {
  std::string rgb = ColorToRgbFractions(ClassColour(k, colours));
  std::replace(rgb.begin(), rgb.end(), ' ', ',');
  return ColorSpecToRgbOrCmyk("RGB(" + rgb + ")", false) + " setcmykcolor";
}

// The writer is built by aggregate initialisation, so the order of the first six fields must match
// the braces in WriteMatrixEps; C and q are set afterwards.
struct MatrixWriter {
  const MatrixPicture& p;
  const net1& N;
  ExportFile& f;
  MatrixLayout L;
  std::vector<int32_t> order;  // [1..n]: the vertex at each position
  std::vector<int32_t> pos;    // [1..n]: the position of each vertex
  const clu1* C = nullptr;     // the partition whose clusters are marked
  int32_t q = 0;               // first-mode size (0: 1-mode)

  int32_t ClassAt(int32_t k) const { return C->p[static_cast<size_t>(order[static_cast<size_t>(k)])]; }

  std::string Text(int32_t v, bool column) const {
    const MatrixPictureOptions& o = p.options;
    if (p.filterIndex == 2) return o.labelsTopRight ? IntStr(v) : IntStrW(v, column ? 11 : 10);
    const std::string& label = N.vd[static_cast<size_t>(v)] ? N.vd[static_cast<size_t>(v)]->id : std::string();
    // Labels on the left and bottom are cut to T code points to fit the fixed margin, while top
    // and right labels stay whole because the bounding box grows for them. Cutting comes before
    // escaping, so no escape is split.
    return MatrixLabelText(o.labelsTopRight ? label : CodePointPrefix(label, static_cast<size_t>(L.T)));
  }

  // The labels' colour lines before position k of the run first..last.
  void LabelColour(int32_t k, int32_t first, bool& toggle) {
    if (!C) return;
    if (p.options.partitionColours) {
      // The test for the first position comes first, so ClassAt(k - 1) never reads the unused slot
      // 0 or, for the columns of a 2-mode network, the last row's class.
      if (k == first || ClassAt(k) != ClassAt(k - 1))
        f.Line(ClassColourLine(ClassAt(k), *p.partitionColours));
    } else if (k != first && ClassAt(k) != ClassAt(k - 1)) {
      // The colour flips at each class change and starts from black, which the caller must have
      // set before the first label.
      toggle = !toggle;
      f.Line(toggle ? "Gray setcmykcolor" : "Black setcmykcolor");
    }
  }

  void Labels() {
    const MatrixPictureOptions& o = p.options;
    const int64_t c = L.c, fs = L.f;
    bool toggle = false;
    for (int32_t k = 1; k <= L.R; ++k) {
      const int64_t y = L.H - k * c + (c - fs) / 2;
      LabelColour(k, 1, toggle);
      const std::string at = o.labelsTopRight ? I(L.W + 5) + " " + Int64StrW(y, 3) : "5 " + Int64StrW(y, 3);
      f.Line(at + " moveto (" + Text(order[static_cast<size_t>(k)], false) + ") show");
    }
  }

  void Cells(double vmin, double vmax) {
    const MatrixPictureOptions& o = p.options;
    const int64_t c = L.c;
    for (int32_t k = 1; k <= L.R; ++k) {
      const int64_t y = L.H - k * c;
      const int32_t v = order[static_cast<size_t>(k)];
      ForEachLineAt(&N, v, ModeOut, [&](const lines* l) {
        // The vertex may be stored at either end of the line; a loop gives the vertex itself.
        const int32_t u = l->i == v ? l->j : l->i;
        // Positions of the second mode follow the R rows, so with R = 3 position 5 is column 2.
        const int64_t column = pos[static_cast<size_t>(u)] - (q > 0 ? L.R : 0);
        if (column < 1 || column > L.C) return;  // a line inside the first mode
        const int64_t x = L.m + column * c;
        const double w = l->val;
        if (w > 0) {
          // Grey 0 is black, so the largest value is darkest. With vmax = 4, a value of 3 gives
          // 0.25 and a white border that shows against the dark fill; 1 gives 0.75 and a black
          // one.
          const double s = std::clamp(1 - w / vmax, 0.0, 1.0);
          f.Line(RealStr(s, 4, 2) + " " + I(x) + " " + I(y) + (s < 0.5 && !o.onlyBlackBorders ? " sqw" : " sqb"));
        } else if (w < 0 && o.greyScale && o.shapesBySign) {
          // When the minimum is -1, negative lines all get middle grey with a black border instead
          // of being scaled towards black.
          const double s = vmin == -1 ? 0.5 : std::clamp(vmin == 0 ? 0.0 : 1 - w / vmin, 0.0, 1.0);
          f.Line(RealStr(s, 4, 2) + " " + I(x) + " " + I(y) + (s < 0.5 && !o.onlyBlackBorders ? " sqhw" : " sqhb"));
        } else if (w < 0) {
          const double s = std::clamp(vmin == 0 ? 1.0 : w / vmin, 0.0, 1.0);
          // The number becomes the saturation of a red: 0.2 + 0.08 * 10s. With vmin = -4, a value
          // of -1 gives s = 0.25 and saturation 0.4, and -4 gives full saturation.
          f.Line("0 0.2 " + RealStr(10 * s, 0, 2) + " 0.08 mul add 1 " + I(x) + " " + I(y) + " sqh");
        } else if (o.shapesBySign) {
          const int64_t r = o.largeShapes ? c / 2 - 2 : c / 3 - 1;
          f.Line(std::string(o.greyScale ? "0 0 0 0 " : "1 0 1 0 ") + I(x + c / 2) + " " + I(y + c / 2) + " " + I(r) +
                 " 0 360 sqnull");
        } else {
          f.Line("1 0 1 0 " + I(x) + " " + I(y) + " sqnull");
        }
      });
    }
  }

  void ColumnLabels() {
    const MatrixPictureOptions& o = p.options;
    const int64_t c = L.c, fs = L.f;
    bool toggle = false;
    const int32_t first = q > 0 ? q + 1 : 1;
    for (int32_t k = first; k <= N.dimen; ++k) {
      const int64_t column = k - first + 1;
      // Text turned by 90 degrees rises to the left of its baseline, so the baseline lies near the
      // cell's right side: for c = 30 and f = 18, 24 points from its left edge.
      const int64_t x = L.m + column * c + fs + (c - fs) / 2;
      LabelColour(k, first, toggle);
      const std::string at = o.labelsTopRight ? I(x) + " " + I(L.H + 5) : I(x) + Int64StrW(5, 3);
      f.Line(at + " moveto gsave 90 rotate (" + Text(order[static_cast<size_t>(k)], true) + ") show grestore");
    }
  }

  void Boundaries() {
    if (!C) return;
    const MatrixPictureOptions& o = p.options;
    const int64_t c = L.c, m = L.m, H = L.H, W = L.W;
    const int32_t n = N.dimen;
    const std::string dash = o.greyScale ? "Dots " : "Solid ";
    f.Line(Int64StrW(o.thickBoundary ? 2 : 1, 5) + " setlinewidth");
    f.Line(o.greyScale ? "Black setcmykcolor" : "Blue setcmykcolor");
    auto se = [&](int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
      f.Line(dash + I(x1) + " " + I(y1) + " " + I(x2) + " " + I(y2) + " se");
    };
    for (int32_t k = 2; k <= L.R; ++k) {
      if (ClassAt(k) == ClassAt(k - 1)) continue;
      // These are the top edge of row k and the left edge of column k, the borders shared with
      // position k - 1. One order serves both sides of a 1-mode matrix, so each row boundary has a
      // matching column boundary.
      const int64_t yk = H - (k - 1) * c, xk = m + k * c;
      if (!o.labelsTopRight) {
        se(m, yk, W + c / 2, yk);
        if (q == 0) se(xk, H - (int64_t{n} + 1) * c, xk, H + c / 2);
      } else {
        se(m + c / 2, yk, W + c, yk);
        if (q == 0) se(xk, H - n * c - c / 2, xk, H + c);
      }
    }
    // Starting at q + 2 avoids comparing the first column's class with that of the last row, which
    // would mark a false boundary.
    if (q > 0)
      for (int32_t k = q + 2; k <= n; ++k) {
        if (ClassAt(k) == ClassAt(k - 1)) continue;
        const int64_t xk = m + int64_t{k - q} * c;
        if (!o.labelsTopRight) se(xk, H - (int64_t{L.R} + 1) * c, xk, H + c / 2);
        else se(xk, H - L.R * c - c / 2, xk, H + c);
      }
    f.Line(RealStr(0.5, 5, 1) + " setlinewidth");
    f.Line("Black setcmykcolor");
  }
};

// The longest label (code points, at least 1) of the vertices at positions from..to.
int32_t LongestLabel(const net1& N, const std::vector<int32_t>& order, int32_t from, int32_t to) {
  size_t most = 1;
  for (int32_t k = from; k <= to; ++k) {
    const datav* d = N.vd[static_cast<size_t>(order[static_cast<size_t>(k)])];
    if (d) most = std::max(most, CodePointCount(d->id));
  }
  return static_cast<int32_t>(std::min<size_t>(most, INT32_MAX));
}

}  // namespace

// All checks come before the first write. The header then defines the procedures and draws the
// grid, cells cover it, and the boundaries go last so that no cell paints over them.
bool WriteMatrixEps(ExportFile& f, const net1& N, const MatrixPicture& p) {
  const int32_t n = N.dimen;
  if (n < 1) return false;
  std::vector<int32_t> order(static_cast<size_t>(n) + 1), pos(static_cast<size_t>(n) + 1);
  for (int32_t k = 1; k <= n; ++k) order[static_cast<size_t>(k)] = k;
  if (p.order) {
    if (!IsPermutation(*p.order, n)) return false;
    order = *p.order;
  }
  const clu1* C = p.partition;
  // Classes are indexed from 1, so the vector needs n + 1 entries.
  if (C && (C->dimen != n || C->p.size() <= static_cast<size_t>(n))) return false;
  if (C && p.options.partitionColours && !p.partitionColours) return false;
  for (int32_t k = 1; k <= n; ++k) pos[static_cast<size_t>(order[static_cast<size_t>(k)])] = k;
  // A first mode as large as the whole network counts as 1-mode. With n = 5 and dimen2 = 3 there
  // are 3 rows and 2 columns.
  const int32_t q = N.dimen2 > 0 && N.dimen2 < n ? N.dimen2 : 0;
  const int32_t R = q > 0 ? q : n, Cs = q > 0 ? n - q : n;
  double vmax = -RealInfinity, vmin = RealInfinity;
  ForEachLine(&N, [&](const lines* l) {
    vmax = std::max(vmax, l->val);
    vmin = std::min(vmin, l->val);
  });
  // The lower end of the range is at most 0, so values 2 to 5 are shown as 0 to 5. No such limit
  // is needed for vmax, which is a divisor only for positive values.
  vmin = std::min(vmin, 0.0);

  MatrixHeader h;
  h.layout = MatrixLayoutOf(R, Cs);
  h.title = N.vsebina;
  h.vmin = vmin;
  h.vmax = vmax;
  h.shapesBySign = p.options.shapesBySign;
  h.labelsTopRight = p.options.labelsTopRight;
  h.greyScale = p.options.greyScale;
  h.largeShapes = p.options.largeShapes;
  if (p.filterIndex != 2) {
    h.rowLabelLength = LongestLabel(N, order, 1, R);
    h.columnLabelLength = LongestLabel(N, order, q > 0 ? q + 1 : 1, n);
  }
  WriteMatrixEpsHeader(f, h);
  MatrixWriter w{p, N, f, h.layout, order, pos};
  w.q = q;
  w.C = C;
  w.Labels();
  f.Line("Black setcmykcolor");
  // Showing a label leaves a current point, and arc would join it to the first circle with a line;
  // newpath drops it.
  f.Line("newpath");
  w.Cells(vmin, vmax);
  // Cell procedures set the border colour outside their gsave, so a white border would otherwise
  // carry over into the column labels.
  f.Line("Black setcmykcolor");
  w.ColumnLabels();
  f.Line("Black setcmykcolor");
  w.Boundaries();
  f.Line(" showpage");
  return true;
}

}  // namespace omrex

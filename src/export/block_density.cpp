// Block densities of a network by a partition: the lines of the report and the picture.
#include "export/block_density.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "model/core/network.h"
#include "model/core/constants.h"
#include "model/core/records.h"
#include "model/text/text_routines.h"

namespace omrex {

// Shrinks a network to blocks of vertices and measures how densely lines run between them. The
// BlockDensities constructor numbers the row and column blocks with BuildDensityBlocks, Compute
// fills sum_ and density_, and ReportLines and WritePicture only read those, so Compute must run
// before either. The object keeps references to the network, the partition and the parameters,
// which must therefore outlive it.
DensityBlocks BuildDensityBlocks(const std::vector<int32_t>& classes, int32_t n, int32_t q, int32_t s) {
  DensityBlocks b;
  // key(v) = class(v); s + v / (n + 1) for a vertex of class s: compared exactly as the
  // pair (class, v or 0).
  std::vector<int32_t> sorted(static_cast<size_t>(n));
  std::iota(sorted.begin(), sorted.end(), 1);
  // With s = 2 and classes 2, 1, 2, 1, 3 for vertices 1 to 5, the keys are (2,1), (1,0), (2,3),
  // (1,0), (3,0). The sorted order is 2, 4, 1, 3, 5, which gives the blocks {2,4}, {1}, {3} and
  // {5}.
  auto key = [&](int32_t v) {
    const int32_t c = classes[static_cast<size_t>(v)];
    return std::pair<int64_t, int32_t>(c, c == s ? v : 0);
  };
  std::stable_sort(sorted.begin(), sorted.end(), [&](int32_t a, int32_t c) { return key(a) < key(c); });
  b.blockOf.assign(static_cast<size_t>(n) + 1, 0);
  // Entry 0 is a filler, so that block numbers can start at 1.
  b.blockSize.assign(1, 0);
  b.blockFirst.assign(1, 0);
  for (size_t k = 0; k < sorted.size(); ++k) {
    const int32_t v = sorted[k];
    if (k == 0 || key(sorted[k - 1]) < key(v)) {
      ++b.B;
      b.blockSize.push_back(0);
      b.blockFirst.push_back(v);
    }
    b.blockOf[static_cast<size_t>(v)] = b.B;
    ++b.blockSize.back();
    b.blockFirst.back() = std::min(b.blockFirst.back(), v);
    // k counts places in the sorted order, not vertex numbers; the last write leaves the block of
    // the q-th sorted vertex, and q = 0 leaves 0.
    if (static_cast<int32_t>(k) < q) b.blocksOfFirst = b.B;
  }
  return b;
}

BlockDensities::BlockDensities(const net1& N, const clu1& C, const BlockDensityParams& p)
    : N_(N), C_(C), p_(p) {
  const int32_t n = N.dimen, q = N.dimen2 > 0 && N.dimen2 < n ? N.dimen2 : 0;
  // Returning here keeps lastRow_ and lastCol_ at 0, so Rows() and Cols() both give 0.
  if (n < 1 || C.dimen != n || C.p.size() <= static_cast<size_t>(n)) return;  // nothing shown
  rows = BuildDensityBlocks(C.p, n, q, p.rowCluster);
  cols = BuildDensityBlocks(C.p, n, q, p.columnCluster);
  if (q > 0) {
    lastRow_ = rows.blocksOfFirst;
    firstCol_ = cols.blocksOfFirst + 1;
  } else {
    lastRow_ = rows.B;
  }
  lastCol_ = cols.B;
}

// The label of block k of a numbering.
std::string BlockDensities::Label(int32_t k, bool isRow, int width, bool rightAlign) const {
  const DensityBlocks& b = isRow ? rows : cols;
  const int32_t s = isRow ? p_.rowCluster : p_.columnCluster;
  const int32_t v = b.blockFirst[static_cast<size_t>(k)];
  const bool vertexBlock = ClassOf(v) == s;
  std::string text;
  if (p_.filterIndex != 2) {
    const std::string& label =
        N_.vd[static_cast<size_t>(v)] ? N_.vd[static_cast<size_t>(v)]->id : std::string();
    // The mark takes one character of the width and the label of the block's smallest vertex gets
    // the rest. The max keeps a width of 0 from turning into a huge size_t.
    text = (vertexBlock ? " " : "#") +
           CodePointPrefix(label, static_cast<size_t>(std::max(width - 1, 0)));
    // Parentheses delimit PostScript strings, and Picture puts this text inside a pair of them.
    text = ReplaceNonAscii(ReplaceChar(ReplaceChar(text, U'(', U'{'), U')', U'}'), U'?');
  } else {
    text = vertexBlock ? " " + IntStr(v) : "#" + IntStr(ClassOf(v));
  }
  // Row labels made of text stay left-aligned even when rightAlign is set; numbers and column
  // labels follow it.
  const bool front = rightAlign && !(isRow && p_.filterIndex != 2);
  return front ? PadLeft(text, static_cast<size_t>(width))
               : PadRight(text, static_cast<size_t>(width));
}

void BlockDensities::Compute() {
  sum_.assign(static_cast<size_t>(rows.B) * static_cast<size_t>(cols.B), 0.0);
  density_.assign(sum_.size(), 0.0);
  ForEachLine(&N_, [&](const lines* l) {
    // A line with smer set runs from i to j, otherwise from j to i; a is the sending end and picks
    // the row.
    const int32_t a = l->smer ? l->i : l->j, b = l->smer ? l->j : l->i;
    sum_[Cell(rows.blockOf[static_cast<size_t>(a)], cols.blockOf[static_cast<size_t>(b)])] +=
        l->val;
    // An edge counts in both directions, so one inside a class block adds its value twice to the
    // same cell. That matches the ordered pairs the structural density divides by.
    if (l->edge)
      sum_[Cell(rows.blockOf[static_cast<size_t>(b)], cols.blockOf[static_cast<size_t>(a)])] +=
          l->val;
  });
  std::vector<double> A, Bm;
  if (p_.kind == 2) DegreeMaxima(A, Bm);
  for (int32_t i = firstRow_; i <= lastRow_; ++i)
    for (int32_t j = firstCol_; j <= lastCol_; ++j) {
      const double nR = rows.blockSize[static_cast<size_t>(i)],
                   nC = cols.blockSize[static_cast<size_t>(j)];
      const double S = Sum(i, j);
      double d;
      if (p_.kind == 1) {
        const bool same = ClassOf(rows.blockFirst[static_cast<size_t>(i)]) ==
                          ClassOf(cols.blockFirst[static_cast<size_t>(j)]);
        // Within one class a vertex is not paired with itself: a block of 4 against itself has 3 *
        // 4 = 12 pairs, so a sum of 6 gives 0.5. One vertex against its class block of 4 has 3 * 1
        // pairs. Two single vertices skip this branch, where the divisor would be 0.
        d = same && std::max(nR, nC) > 1 ? S / ((std::max(nR, nC) - 1) * std::min(nR, nC))
                                         : S / (nR * nC);
      } else if (nR == 1 && nC > 1) {
        // The maximum is taken over the whole row side, not just row i. The floor of 1 avoids
        // dividing by zero when no line enters column block j.
        d = S / std::max(A[static_cast<size_t>(j)], 1.0);
      } else if (nC == 1 && nR > 1) {
        d = S / std::max(Bm[static_cast<size_t>(i)], 1.0);
      } else {
        // The larger bound wins: nR = 4 with A = 3 gives 12, nC = 5 with Bm = 2 gives 10, so a sum
        // of 6 becomes 6 / 12 = 0.5. Cells of one vertex by one vertex come here too.
        d = S / std::max({nR * A[static_cast<size_t>(j)], nC * Bm[static_cast<size_t>(i)], 1.0});
      }
      density_[Cell(i, j)] = d;
    }
}

// A(j): the most lines from one row-side vertex into column block j; Bm(i): the most
// lines into one column-side vertex from row block i. One pass over each vertex's lines.
void BlockDensities::DegreeMaxima(std::vector<double>& A, std::vector<double>& Bm) const {
  const int32_t n = N_.dimen, q = N_.dimen2 > 0 && N_.dimen2 < n ? N_.dimen2 : 0;
  A.assign(static_cast<size_t>(cols.B) + 1, 0.0);
  Bm.assign(static_cast<size_t>(rows.B) + 1, 0.0);
  // Both passes share the counters, so they are sized for the larger numbering.
  std::vector<int32_t> count(static_cast<size_t>(std::max(rows.B, cols.B)) + 1, 0);
  std::vector<int32_t> touched;
  auto pass = [&](int32_t from, int32_t to, uint8_t mode, const DensityBlocks& other,
                  std::vector<double>& most) {
    for (int32_t v = from; v <= to; ++v) {
      ForEachLineAt(&N_, v, mode, [&](const lines* l) {
        const int32_t u = l->i == v ? l->j : l->i;
        const int32_t k = other.blockOf[static_cast<size_t>(u)];
        if (count[static_cast<size_t>(k)]++ == 0) touched.push_back(k);
      });
      // Only the counters this vertex used are read and reset, so the cost follows its lines and
      // not the number of blocks. All counters are 0 again before the next vertex.
      for (int32_t k : touched) {
        most[static_cast<size_t>(k)] =
            std::max(most[static_cast<size_t>(k)], double(count[static_cast<size_t>(k)]));
        count[static_cast<size_t>(k)] = 0;
      }
      touched.clear();
    }
  };
  pass(1, q > 0 ? q : n, ModeOut, cols, A);
  pass(q > 0 ? q + 1 : 1, n, ModeIn, rows, Bm);
}

std::vector<std::string> BlockDensities::ReportLines(bool sums) const {
  std::vector<std::string> out;
  const int w = NumberWidth;
  out.push_back("");
  if (sums) {
    std::string line(static_cast<size_t>(2 * w + 1), ' ');
    for (int32_t j = firstCol_; j <= lastCol_; ++j)
      line += VertexBlock(cols, j, p_.columnCluster)
                  ? std::string(static_cast<size_t>(w), ' ')
                  : IntStrW(cols.blockSize[static_cast<size_t>(j)], w);
    out.push_back(line);
  }
  // The margin of 2w + 1 matches the start of each row below: w + 1 for the size and its dash,
  // then w for the label.
  std::string head(static_cast<size_t>(2 * w + 1), ' ');
  for (int32_t j = firstCol_; j <= lastCol_; ++j) head += " " + Label(j, false, w - 1, true);
  out.push_back(head);
  out.push_back("");
  for (int32_t i = firstRow_; i <= lastRow_; ++i) {
    std::string line = sums && !VertexBlock(rows, i, p_.rowCluster)
                           ? IntStrW(rows.blockSize[static_cast<size_t>(i)], w) + "-"
                           : std::string(static_cast<size_t>(w + 1), ' ');
    line += Label(i, true, w, true);
    for (int32_t j = firstCol_; j <= lastCol_; ++j)
      line += RealStr(sums ? Sum(i, j) : Density(i, j), w, sums ? 0 : 3);
    out.push_back(line);
  }
  out.push_back("");
  return out;
}

void BlockDensities::Picture(ExportFile& f, const MatrixLayout& L) const {
  const MatrixPictureOptions& o = p_.options;
  const int64_t c = L.c, fs = L.f, m = L.m, W = L.W, H = L.H;
  for (int32_t i = firstRow_; i <= lastRow_; ++i) {
    // PostScript's y grows upward, so subtracting from H puts the first row at the top.
    const int64_t y = H - int64_t{i - firstRow_ + 1} * c;
    for (int32_t j = firstCol_; j <= lastCol_; ++j) {
      const int64_t x = m + int64_t{j - firstCol_ + 1} * c;
      const double d = Density(i, j);
      // The shade falls as density grows: 0.25 gives 0.75 and 0.75 gives 0.25, while densities
      // beyond 1 in size stop at 0. A density of -0.3 gives 3.00 in the branch for negative
      // values, and the PostScript then works out 0.2 + 3 * 0.08 = 0.44.
      const double s = std::clamp(1 - std::fabs(d), 0.0, 1.0);
      if (d >= 0)
        f.Line(RealStr(s, 4, 2) + " " + Int64Str(x) + " " + Int64Str(y) +
               (s < 0.5 && !o.onlyBlackBorders ? " sqw" : " sqb"));
      else
        f.Line("0 0.2 " + RealStr(10 * (1 - s), 2, 2) + " 0.08 mul add 1 " + Int64Str(x) + " " +
               Int64Str(y) + " sqh");
    }
  }
  // Labels and boundaries come after the cells because PostScript paints later marks over earlier
  // ones.
  f.Line("Black setcmykcolor");
  const std::string dash = o.greyScale ? "Dots " : "Solid ";
  auto labels = [&](bool isRow) {
    bool toggle = false;
    const int32_t first = isRow ? firstRow_ : firstCol_, last = isRow ? lastRow_ : lastCol_;
    const int32_t s = isRow ? p_.rowCluster : p_.columnCluster;
    // Column text is turned by 90 degrees, so x marks its baseline; the loop adds c before each
    // use.
    int64_t x = m + fs + (c - fs) / 2;
    for (int32_t k = first; k <= last; ++k) {
      const int64_t index = k - first + 1;
      const bool vertexBlock = VertexBlock(isRow ? rows : cols, k, s);
      // Backslashes doubled for the PostScript string.
      std::string label = Label(k, isRow, 10, false);
      // Stepping by 2 passes the inserted backslash and the original one; a smaller step would
      // find the same one again and never end.
      for (size_t at = label.find('\\'); at != std::string::npos; at = label.find('\\', at + 2))
        label.insert(at, "\\");
      f.Line(vertexBlock ? "Gray setcmykcolor" : "Black setcmykcolor");
      if (isRow) {
        const int64_t y = H - index * c + (c - fs) / 2;
        const std::string at =
            o.labelsTopRight ? Int64Str(W + 5) + " " + Int64StrW(y, 3) : "5 " + Int64StrW(y, 3);
        f.Line(at + " moveto (" + label + ") show");
      } else {
        x += c;
        const std::string at =
            o.labelsTopRight ? Int64Str(x) + " " + Int64Str(H + 5) : Int64Str(x) + Int64StrW(5, 6);
        f.Line(at + " moveto gsave 90 rotate (" + label + ") show grestore");
      }
      if (vertexBlock) f.Line("Black setcmykcolor");
      // A boundary is drawn where class blocks and vertex blocks meet. The vertex blocks sort
      // together, so there is one line on entering them and one on leaving, the latter missing
      // when they come last.
      if (toggle != vertexBlock) {
        if (!o.greyScale) f.Line("Blue setcmykcolor");
        f.Line(Int64StrW(o.thickBoundary ? 2 : 1, 5) + " setlinewidth");
        toggle = !toggle;
        auto se = [&](int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
          f.Line(dash + Int64Str(x1) + " " + Int64Str(y1) + " " + Int64Str(x2) + " " +
                 Int64Str(y2) + " se");
        };
        if (isRow) {
          // This is the upper edge of row k: with H = 200, c = 20 and index 3 it is 160, while the
          // cell itself is placed at 140.
          const int64_t yi = H - (index - 1) * c;
          if (!o.labelsTopRight)
            se(m, yi, W + c / 2, yi);
          else
            se(m + c / 2, yi, W + c, yi);
        } else {
          const int64_t xj = m + index * c;
          if (!o.labelsTopRight)
            se(xj, H - (int64_t{L.R} + 1) * c, xj, H + c / 2);
          else
            se(xj, H - L.R * c - c / 2, xj, H + c);
        }
        // The width goes back to 1 so that the thick setting does not carry over to later lines.
        if (o.thickBoundary) f.Line(Int64StrW(1, 5) + " setlinewidth");
        if (!o.greyScale) f.Line("Black setcmykcolor");
      }
    }
  };
  labels(true);
  labels(false);
  f.Line(" showpage");
}

void BlockDensities::WritePicture(ExportFile& f) const {
  double dmin = 10000, dmax = 0;
  for (int32_t i = firstRow_; i <= lastRow_; ++i)
    for (int32_t j = firstCol_; j <= lastCol_; ++j) {
      dmin = std::min(dmin, Density(i, j));
      dmax = std::max(dmax, Density(i, j));
    }
  MatrixHeader h;
  h.layout = MatrixLayoutOf(Rows(), Cols());
  h.title = N_.vsebina;
  h.vmin = dmin;
  h.vmax = dmax;
  h.labelsTopRight = p_.options.labelsTopRight;
  h.greyScale = h.largeShapes = true;
  // The 10 matches the label width Picture passes to Label.
  h.rowLabelLength = h.columnLabelLength = p_.filterIndex == 2 ? 4 : 10;
  WriteMatrixEpsHeader(f, h);
  Picture(f, h.layout);
}

}  // namespace omrex

// Block densities of a network by a partition: the report and the picture.
#include "export/block_density.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "export/export_commands.h"
#include "model/core/network.h"
#include "model/core/reldecl.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {

DensityBlocks BuildDensityBlocks(const std::vector<int32_t>& classes, int32_t n, int32_t q, int32_t s) {
  DensityBlocks b;
  // key(v) = class(v); s + v / (n + 1) for a vertex of class s: compared exactly as the
  // pair (class, v or 0).
  std::vector<int32_t> sorted(static_cast<size_t>(n));
  std::iota(sorted.begin(), sorted.end(), 1);
  auto key = [&](int32_t v) {
    const int32_t c = classes[static_cast<size_t>(v)];
    return std::pair<int64_t, int32_t>(c, c == s ? v : 0);
  };
  std::stable_sort(sorted.begin(), sorted.end(), [&](int32_t a, int32_t c) { return key(a) < key(c); });
  b.blockOf.assign(static_cast<size_t>(n) + 1, 0);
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
    if (static_cast<int32_t>(k) < q) b.blocksOfFirst = b.B;
  }
  return b;
}

namespace {

struct DensityMatrix {
  const net1& N;
  const clu1& C;
  const BlockDensityParams& p;
  DensityBlocks rows, cols;
  int32_t firstRow = 1, lastRow = 0, firstCol = 1, lastCol = 0;
  std::vector<double> sum, density;  // row-major over all blocks

  int32_t Rows() const { return lastRow - firstRow + 1; }
  int32_t Cols() const { return lastCol - firstCol + 1; }
  double& Sum(int32_t i, int32_t j) { return sum[static_cast<size_t>(i - 1) * cols.B + (j - 1)]; }
  double& Density(int32_t i, int32_t j) { return density[static_cast<size_t>(i - 1) * cols.B + (j - 1)]; }
  int32_t ClassOf(int32_t v) const { return C.p[static_cast<size_t>(v)]; }
  bool VertexBlock(const DensityBlocks& b, int32_t k, int32_t s) const {
    return ClassOf(b.blockFirst[static_cast<size_t>(k)]) == s;
  }

  // The label of block k of a numbering.
  std::string Label(int32_t k, bool isRow, int width, bool rightAlign) const {
    const DensityBlocks& b = isRow ? rows : cols;
    const int32_t s = isRow ? p.rowCluster : p.columnCluster;
    const int32_t v = b.blockFirst[static_cast<size_t>(k)];
    const bool vertexBlock = ClassOf(v) == s;
    std::string text;
    if (p.filterIndex != 2) {
      const std::string& label = N.vd[static_cast<size_t>(v)] ? N.vd[static_cast<size_t>(v)]->id : std::string();
      text = (vertexBlock ? " " : "#") + CodePointPrefix(label, static_cast<size_t>(std::max(width - 1, 0)));
      text = ReplaceNonAscii(ReplaceChar(ReplaceChar(text, U'(', U'{'), U')', U'}'), U'?');
    } else {
      text = vertexBlock ? " " + IntStr(v) : "#" + IntStr(ClassOf(v));
    }
    const bool front = rightAlign && !(isRow && p.filterIndex != 2);
    return front ? PadLeft(text, static_cast<size_t>(width)) : PadRight(text, static_cast<size_t>(width));
  }

  void Compute() {
    ForEachLine(&N, [&](const lines* l) {
      const int32_t a = l->smer ? l->i : l->j, b = l->smer ? l->j : l->i;
      Sum(rows.blockOf[static_cast<size_t>(a)], cols.blockOf[static_cast<size_t>(b)]) += l->val;
      if (l->edge) Sum(rows.blockOf[static_cast<size_t>(b)], cols.blockOf[static_cast<size_t>(a)]) += l->val;
    });
    std::vector<double> A, Bm;
    if (p.kind == 2) DegreeMaxima(A, Bm);
    for (int32_t i = firstRow; i <= lastRow; ++i)
      for (int32_t j = firstCol; j <= lastCol; ++j) {
        const double nR = rows.blockSize[static_cast<size_t>(i)], nC = cols.blockSize[static_cast<size_t>(j)];
        const double S = Sum(i, j);
        double d;
        if (p.kind == 1) {
          const bool same = ClassOf(rows.blockFirst[static_cast<size_t>(i)]) == ClassOf(cols.blockFirst[static_cast<size_t>(j)]);
          d = same && std::max(nR, nC) > 1 ? S / ((std::max(nR, nC) - 1) * std::min(nR, nC)) : S / (nR * nC);
        } else if (nR == 1 && nC > 1) {
          d = S / std::max(A[static_cast<size_t>(j)], 1.0);
        } else if (nC == 1 && nR > 1) {
          d = S / std::max(Bm[static_cast<size_t>(i)], 1.0);
        } else {
          d = S / std::max({nR * A[static_cast<size_t>(j)], nC * Bm[static_cast<size_t>(i)], 1.0});
        }
        Density(i, j) = d;
      }
  }

  // A(j): the most lines from one row-side vertex into column block j; Bm(i): the most
  // lines into one column-side vertex from row block i. One pass over each vertex's lines.
  void DegreeMaxima(std::vector<double>& A, std::vector<double>& Bm) const {
    const int32_t n = N.dimen, q = N.dimen2 > 0 && N.dimen2 < n ? N.dimen2 : 0;
    A.assign(static_cast<size_t>(cols.B) + 1, 0.0);
    Bm.assign(static_cast<size_t>(rows.B) + 1, 0.0);
    std::vector<int32_t> count(static_cast<size_t>(std::max(rows.B, cols.B)) + 1, 0);
    std::vector<int32_t> touched;
    auto pass = [&](int32_t from, int32_t to, uint8_t mode, const DensityBlocks& other, std::vector<double>& most) {
      for (int32_t v = from; v <= to; ++v) {
        ForEachLineAt(&N, v, mode, [&](const lines* l) {
          const int32_t u = l->i == v ? l->j : l->i;
          const int32_t k = other.blockOf[static_cast<size_t>(u)];
          if (count[static_cast<size_t>(k)]++ == 0) touched.push_back(k);
        });
        for (int32_t k : touched) {
          most[static_cast<size_t>(k)] = std::max(most[static_cast<size_t>(k)], double(count[static_cast<size_t>(k)]));
          count[static_cast<size_t>(k)] = 0;
        }
        touched.clear();
      }
    };
    pass(1, q > 0 ? q : n, ModeOut, cols, A);
    pass(q > 0 ? q + 1 : 1, n, ModeIn, rows, Bm);
  }

  void Report(bool sums) {
    const int w = NumberWidth;
    ReportLine("");
    if (sums) {
      std::string line(static_cast<size_t>(2 * w + 1), ' ');
      for (int32_t j = firstCol; j <= lastCol; ++j)
        line += VertexBlock(cols, j, p.columnCluster) ? std::string(static_cast<size_t>(w), ' ')
                                                      : IntStrW(cols.blockSize[static_cast<size_t>(j)], w);
      ReportLine(line);
    }
    std::string head(static_cast<size_t>(2 * w + 1), ' ');
    for (int32_t j = firstCol; j <= lastCol; ++j) head += " " + Label(j, false, w - 1, true);
    ReportLine(head);
    ReportLine("");
    for (int32_t i = firstRow; i <= lastRow; ++i) {
      std::string line = sums && !VertexBlock(rows, i, p.rowCluster)
                             ? IntStrW(rows.blockSize[static_cast<size_t>(i)], w) + "-"
                             : std::string(static_cast<size_t>(w + 1), ' ');
      line += Label(i, true, w, true);
      for (int32_t j = firstCol; j <= lastCol; ++j) line += RealStr(sums ? Sum(i, j) : Density(i, j), w, sums ? 0 : 3);
      ReportLine(line);
    }
    ReportLine("");
  }

  void Picture(ExportFile& f, const MatrixLayout& L) {
    const MatrixPictureOptions& o = p.options;
    const int64_t c = L.c, fs = L.f, m = L.m, W = L.W, H = L.H;
    for (int32_t i = firstRow; i <= lastRow; ++i) {
      const int64_t y = H - int64_t{i - firstRow + 1} * c;
      for (int32_t j = firstCol; j <= lastCol; ++j) {
        const int64_t x = m + int64_t{j - firstCol + 1} * c;
        const double d = Density(i, j);
        const double s = std::clamp(1 - std::fabs(d), 0.0, 1.0);
        if (d >= 0)
          f.Line(RealStr(s, 4, 2) + " " + Int64Str(x) + " " + Int64Str(y) +
                 (s < 0.5 && !o.onlyBlackBorders ? " sqw" : " sqb"));
        else
          f.Line("0 0.2 " + RealStr(10 * (1 - s), 2, 2) + " 0.08 mul add 1 " + Int64Str(x) + " " + Int64Str(y) + " sqh");
      }
    }
    f.Line("Black setcmykcolor");
    const std::string dash = o.greyScale ? "Dots " : "Solid ";
    auto labels = [&](bool isRow) {
      bool toggle = false;
      const int32_t first = isRow ? firstRow : firstCol, last = isRow ? lastRow : lastCol;
      const int32_t s = isRow ? p.rowCluster : p.columnCluster;
      int64_t x = m + fs + (c - fs) / 2;
      for (int32_t k = first; k <= last; ++k) {
        const int64_t index = k - first + 1;
        const bool vertexBlock = VertexBlock(isRow ? rows : cols, k, s);
        // Backslashes doubled for the PostScript string.
        std::string label = Label(k, isRow, 10, false);
        for (size_t at = label.find('\\'); at != std::string::npos; at = label.find('\\', at + 2)) label.insert(at, "\\");
        f.Line(vertexBlock ? "Gray setcmykcolor" : "Black setcmykcolor");
        if (isRow) {
          const int64_t y = H - index * c + (c - fs) / 2;
          const std::string at = o.labelsTopRight ? Int64Str(W + 5) + " " + Int64StrW(y, 3) : "5 " + Int64StrW(y, 3);
          f.Line(at + " moveto (" + label + ") show");
        } else {
          x += c;
          const std::string at = o.labelsTopRight ? Int64Str(x) + " " + Int64Str(H + 5) : Int64Str(x) + Int64StrW(5, 6);
          f.Line(at + " moveto gsave 90 rotate (" + label + ") show grestore");
        }
        if (vertexBlock) f.Line("Black setcmykcolor");
        if (toggle != vertexBlock) {
          if (!o.greyScale) f.Line("Blue setcmykcolor");
          f.Line(Int64StrW(o.thickBoundary ? 2 : 1, 5) + " setlinewidth");
          toggle = !toggle;
          auto se = [&](int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
            f.Line(dash + Int64Str(x1) + " " + Int64Str(y1) + " " + Int64Str(x2) + " " + Int64Str(y2) + " se");
          };
          if (isRow) {
            const int64_t yi = H - (index - 1) * c;
            if (!o.labelsTopRight) se(m, yi, W + c / 2, yi);
            else se(m + c / 2, yi, W + c, yi);
          } else {
            const int64_t xj = m + index * c;
            if (!o.labelsTopRight) se(xj, H - (int64_t{L.R} + 1) * c, xj, H + c / 2);
            else se(xj, H - L.R * c - c / 2, xj, H + c);
          }
          if (o.thickBoundary) f.Line(Int64StrW(1, 5) + " setlinewidth");
          if (!o.greyScale) f.Line("Black setcmykcolor");
        }
      }
    };
    labels(true);
    labels(false);
    f.Line(" showpage");
  }
};

}  // namespace

bool ExportBlockDensityEps(const BlockDensityParams& p) {
  const net1* N = CurrentNetwork;
  bool ok = true;
  if (!N || N->dimen < 1 || !CurrentPartition || CurrentPartition->dimen != N->dimen) {
    FailWithWarning("Network and Partition of equal size needed.", ok);
    return false;
  }
  const int32_t n = N->dimen, q = N->dimen2 > 0 && N->dimen2 < n ? N->dimen2 : 0;
  DensityMatrix D{*N, *CurrentPartition, p};
  D.rows = BuildDensityBlocks(CurrentPartition->p, n, q, p.rowCluster);
  D.cols = BuildDensityBlocks(CurrentPartition->p, n, q, p.columnCluster);
  if (q > 0) {
    D.lastRow = D.rows.blocksOfFirst;
    D.firstCol = D.cols.blocksOfFirst + 1;
  } else {
    D.lastRow = D.rows.B;
  }
  D.lastCol = D.cols.B;
  const int64_t cells = int64_t{D.rows.B} * D.cols.B;
  if (cells > kMaxDensityCells) {
    FailWithWarning("Too many blocks: " + IntStr(D.rows.B) + " x " + IntStr(D.cols.B) + ".", ok);
    return false;
  }
  if (D.Rows() < 1 || D.Cols() < 1) {
    FailWithWarning("Network and Partition of equal size needed.", ok);
    return false;
  }
  D.sum.assign(static_cast<size_t>(cells), 0.0);
  D.density.assign(static_cast<size_t>(cells), 0.0);
  D.Compute();
  double dmin = 10000, dmax = 0;
  for (int32_t i = D.firstRow; i <= D.lastRow; ++i)
    for (int32_t j = D.firstCol; j <= D.lastCol; ++j) {
      dmin = std::min(dmin, D.Density(i, j));
      dmax = std::max(dmax, D.Density(i, j));
    }

  BeginReport("Number and density of lines among clusters and vertices in selected clusters");
  ReportLine("Number of lines among clusters and vertices in selected clusters");
  D.Report(true);
  ReportLine(p.kind == 1 ? "Density (structural) of lines among clusters and vertices in selected clusters"
                         : "Density (delta) of lines among clusters and vertices in selected clusters");
  D.Report(false);

  MatrixHeader h;
  h.layout = MatrixLayoutOf(D.Rows(), D.Cols());
  h.vmin = dmin;
  h.vmax = dmax;
  h.labelsTopRight = p.options.labelsTopRight;
  h.greyScale = h.largeShapes = true;
  h.rowLabelLength = h.columnLabelLength = p.filterIndex == 2 ? 4 : 10;
  ExportFile f(ExportFileName(p.fileName, ".eps", ExportExtension::FourthLastNotDot), WriteEncoding::CodePage, false);
  if (!f.Open()) {
    FailNotWritable(f.Name());
    EndReport();
    return false;
  }
  WriteMatrixEpsHeader(f, h);
  D.Picture(f, h.layout);
  const bool written = f.Close() || FailNotWritable(f.Name());
  EndReport();
  return written;
}

}  // namespace omrex

/*
 * Turns networks into matrices written as text for R and SPSS, and fills single matrix rows for
 * callers. The shape is settled first, because it decides whether columns count from vertex 1 or
 * from the first vertex of the second mode. The R writer walks the lines of a network and assigns
 * just the cells they fill, while the SPSS writer goes row by row through MatrixRowOf and writes
 * the zeros too. In both, the newest of parallel lines gives the value.
 */
#include "netops/network_matrices.h"

#include <algorithm>

#include "model/core/network.h"
#include "model/files/vector_files.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"

namespace omrex {
namespace {

constexpr size_t kSpssLabelLength = 120;

// The ends of a line as the cell it stands in: row vertex and column vertex.
void CellOf(const lines* l, const NetworkMatrixShape& shape, int32_t& row, int32_t& column) {
  if (shape.firstMode > 0) {
    // Every line joins the modes, and i is the smaller end.
    row = l->i;
    // Still a vertex number: the caller subtracts firstMode to get the matrix column.
    column = l->j;
  } else {
    ArcEnds(l, row, column);
  }
}

// A vertex label for SPSS: the first 120 characters, EntityEscape'd with a NUL as "&#0;",
// '"' doubled.
std::string SpssLabel(const net1& N, int32_t v) {
  // The cut comes before the escaping, so no entity is split in the middle; the escaped text can
  // therefore be longer than 120 characters.
  std::string text =
      NulEscaped(EntityEscape(CodePointPrefix(MatrixVertexName(N, v), kSpssLabelLength)));
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    out += c;
    if (c == '"') out += '"';
  }
  return out;
}

// "c("a","b",...)" of the vertices from..to.
std::string RNameList(const net1& N, int32_t from, int32_t to) {
  std::string list = "c(";
  for (int32_t v = from; v <= to; ++v) {
    if (v > from) list += ',';
    list += '"';
    list += RStringText(NulEscaped(EntityEscape(MatrixVertexName(N, v))));
    list += '"';
  }
  list += ')';
  return list;
}

void WriteOneNetworkForR(TextFileWriter& out, const net1& N) {
  const NetworkMatrixShape shape = MatrixShapeOf(N);
  const std::string name = "n" + IntStr(N.oznaka_tabele);
  // R matches nrow and ncol by name first, so the unnamed seq becomes the data argument: one zero
  // per cell.
  out.writeLine(name + "<-matrix(nrow=" + IntStr(shape.rows) + ",ncol=" + IntStr(shape.columns) +
                ",seq(0,0,length=" + Int64Str(shape.cells()) + "))");
  std::string line;
  ForEachLine(&N, [&](linesp l) {
    int32_t row = 0, column = 0;
    CellOf(l, shape, row, column);
    const std::string value = VectorNumberText(l->val);
    // With firstMode 3, a line joining vertices 2 and 5 fills [2,2]. In a square matrix firstMode
    // is 0 and the column stays the vertex number.
    line = name + "[" + IntStr(row) + "," + IntStr(column - shape.firstMode) + "]<-" + value;
    out.writeLine(line);
    // An edge of a square matrix fills the mirrored cell as well. In a 2-mode matrix that cell
    // would have a row number above the last row, so it is left out.
    if (l->edge && shape.firstMode == 0)
      out.writeLine(name + "[" + IntStr(column) + "," + IntStr(row) + "]<-" + value);
  });
  const std::string columns = RNameList(N, shape.firstColumnVertex(), N.dimen);
  out.writeLine("colnames(" + name + ")<-" + columns);
  out.writeLine("rownames(" + name + ")<-" +
                (shape.firstMode > 0 ? RNameList(N, 1, shape.firstMode) : columns));
  const std::string title = RTitleOfLabel(N.vsebina);
  out.writeLine("comment(" + name + ")<-\"" + title + "\"");
  out.writeLine("cat(\" " + name + "  :  " + title + "\",sep=\"\\n\")");
}

}  // namespace

NetworkMatrixShape MatrixShapeOf(const net1& N) {
  NetworkMatrixShape s;
  // The two size tests come before the walk over the lines. With dimen 5 and dimen2 2, and every
  // line joining the modes, the matrix is 2 by 3; with dimen2 0 or 5 it is 5 by 5.
  if (N.dimen2 > 0 && N.dimen2 < N.dimen && IsTwoModeLines(&N)) s.firstMode = N.dimen2;
  s.rows = s.firstMode > 0 ? s.firstMode : N.dimen;
  s.columns = N.dimen - s.firstMode;
  return s;
}

void MatrixRowOf(const net1& N, const NetworkMatrixShape& shape, int32_t row, MatrixCell how,
                 std::vector<double>& values) {
  // Clears what an earlier row left in the reused vector, so a row outside the range gives zeros.
  values.assign(static_cast<size_t>(std::max(shape.columns, 0)), 0.0);
  if (row < 1 || row > shape.rows || static_cast<size_t>(row) >= N.vl.size()) return;
  // A 2-mode line may point either way, so all lines at the vertex count; in a square row an
  // incoming arc belongs to the row of its tail.
  const uint8_t mode = shape.firstMode > 0 ? ModeAll : ModeOut;
  const linesp start = N.vl[static_cast<size_t>(row)];
  for (linesp p = FirstLineAtInOrder(start, row, mode); p;
       p = NextLineAtInOrder(start, p, row, mode)) {
    const int32_t column = OtherEnd(p, row) - shape.firstMode;
    if (column < 1 || column > shape.columns) continue;
    double& cell = values[static_cast<size_t>(column - 1)];
    // Parallel lines of values 2 and then 5 give 7 with Sum and 5 with LastLine.
    cell = how == MatrixCell::Sum ? cell + p->val : p->val;
  }
}

std::string MatrixVertexName(const net1& N, int32_t v) {
  if (v >= 1 && static_cast<size_t>(v) < N.vd.size() && N.vd[static_cast<size_t>(v)])
    return N.vd[static_cast<size_t>(v)]->id;
  return IntStr(v);
}

std::string RStringText(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out;
}

std::string RTitleOfLabel(std::string_view label) {
  // "2. Copy of N1" becomes "Copy of N1", without the leading number.
  const size_t blank = label.find(' ');
  return RTitleText(blank == std::string_view::npos ? label : label.substr(blank + 1));
}

void WriteNetworksForR(TextFileWriter& out, std::span<const net1* const> networks) {
  out.writeLine("cat(\" The following networks/matrices read:\",sep=\"\\n\")");
  for (const net1* N : networks)
    if (N) WriteOneNetworkForR(out, *N);
  out.writeLine("cat(\"\",sep=\"\\n\")");
}

void WriteNetworkForSpss(TextFileWriter& out, const net1& N) {
  const NetworkMatrixShape shape = MatrixShapeOf(N);
  std::vector<double> row;
  if (shape.firstMode == 0) {
    const int32_t n = N.dimen;
    out.writeLine("MATRIX DATA VARIABLES=");
    for (int32_t j = 1; j <= n; ++j) out.writeLine(" v" + IntStr(j));
    out.writeLine(" /FORMAT=FULL /CONTENTS=MAT.");
    out.writeLine("BEGIN DATA");
    for (int32_t i = 1; i <= n; ++i) {
      // The row vector is reused, and each value goes on a line of its own, so a square network of
      // n vertices writes n times n lines.
      MatrixRowOf(N, shape, i, MatrixCell::LastLine, row);
      for (double x : row) out.writeLine(NumberTextSep(x));
    }
    out.writeLine("END DATA.");
    out.writeLine("FORMATS");
    for (int32_t j = 1; j <= n; ++j) out.writeLine(" v" + IntStr(j));
    out.writeLine(" (F20.2).");
    out.writeLine("VARIABLE LABELS");
    for (int32_t j = 1; j <= n; ++j)
      out.writeLine(" v" + IntStr(j) + " \"" + SpssLabel(N, j) + "\"");
    out.writeLine(".");
    return;
  }
  const int32_t m = shape.columns;
  // Each case takes one record for the label, one for the number and one per column: 3 columns
  // give RECORDS=5. The data loop below must write them in this same order.
  out.writeLine("DATA LIST RECORDS=" + IntStr(m + 2) + " / caselab (A25) / caseID (F8.0)");
  for (int32_t c = 1; c <= m; ++c) out.writeLine(" /col" + IntStr(c) + " (F30.2)");
  out.writeLine(".");
  out.writeLine("VARIABLE LABELS");
  out.writeLine(" caselab \"Vertex label\"");
  out.writeLine(" caseID \"Vertex number\"");
  for (int32_t c = 1; c <= m; ++c)
    out.writeLine(" col" + IntStr(c) + " \"" + SpssLabel(N, shape.firstMode + c) + "\"");
  out.writeLine(".");
  out.writeLine("BEGIN DATA");
  for (int32_t i = 1; i <= shape.rows; ++i) {
    // Quotes are not doubled here as in SpssLabel, because the label stands as plain data and not
    // inside a quoted string.
    out.writeLine(
        NulEscaped(EntityEscape(CodePointPrefix(MatrixVertexName(N, i), kSpssLabelLength))));
    out.writeLine(IntStr(i));
    MatrixRowOf(N, shape, i, MatrixCell::LastLine, row);
    for (double x : row) out.writeLine(NumberTextSep(x));
  }
  out.writeLine("END DATA.");
}

}  // namespace omrex

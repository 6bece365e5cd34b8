// Networks as value matrices for the statistics programs: the R statements that build one
// matrix per network, the SPSS syntax and data of one network, and the rows of the matrix
// that the delimited export writes.
//
// Shape: a network whose first-mode size dimen2 = r is above 0 and whose every line joins
// the two modes (IsTwoModeLines) is a 2-mode matrix of r rows (vertices 1..r) and n - r
// columns (vertices r+1..n); any other network a square matrix of n rows and columns. A
// line of a 2-mode matrix stands at (its first-mode end, its second-mode end), whatever its
// direction. In a square matrix an arc stands at (tail, head) and an edge at both (i, j)
// and (j, i).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/core/records.h"

namespace omrex {

class TextFileWriter;

struct NetworkMatrixShape {
  int32_t firstMode = 0;  // r: 0 for a square matrix
  int32_t rows = 0;
  int32_t columns = 0;
  int64_t cells() const { return static_cast<int64_t>(rows) * columns; }
  // The first vertex of the columns (1 for a square matrix, r + 1 for a 2-mode one).
  int32_t firstColumnVertex() const { return firstMode + 1; }
};

// The shape of N's matrix. O(lines) (the 2-mode test walks the lines).
NetworkMatrixShape MatrixShapeOf(const net1& N);

// How the lines of one cell make its value: the last line met in ring order, or the sum of
// all of them.
enum class MatrixCell : uint8_t { LastLine, Sum };

// Row `row` (1..shape.rows) of N's matrix into values (shape.columns entries, 0 where no
// line stands). A square row holds the lines leaving the vertex (arcs from it, edges and
// loops at it), a 2-mode row every line at the vertex. The vertex ring is walked oldest
// line first, so with LastLine the newest line of a cell counts. O(degree + columns).
void MatrixRowOf(const net1& N, const NetworkMatrixShape& shape, int32_t row, MatrixCell how,
                 std::vector<double>& values);

// The label of vertex v as the matrices name it: its label, or its number when the network
// has no vertex data for it.
std::string MatrixVertexName(const net1& N, int32_t v);

// Text inside an R string literal: "\" and '"' escaped, so that no label ends the string.
std::string RStringText(std::string_view s);
// The R title of an object label: the text after its first blank (the whole label when it
// has none), "\" written as "/" and '"' escaped.
std::string RTitleOfLabel(std::string_view label);

// Writes, for the networks in order, "cat(...networks/matrices read...)", then per network
// k: nk<-matrix(...) of zeros, one assignment nk[a,b]<-x per line in network-ring order
// (oldest first, so the newest of parallel lines counts), colnames and rownames from the
// vertex labels (EntityEscape, then escaped for R), comment(nk) with the title and the
// listing line; and finally cat("",sep="\n"). Values use the vector files' number format.
void WriteNetworksForR(TextFileWriter& out, std::span<const net1* const> networks);

// Writes the SPSS section of one network: MATRIX DATA with the full matrix for a square
// network, DATA LIST with one case per first-mode vertex for a 2-mode one; values with
// NumberTextSep, labels cut to 120 characters, EntityEscape'd and with '"' doubled. Writes
// rows x columns value lines: the caller asks first when that is large.
void WriteNetworkForSpss(TextFileWriter& out, const net1& N);

}  // namespace omrex

// Matrix pictures in EPS (File > Network > Export as Matrix to EPS): a network as its
// adjacency matrix, one row and one column per vertex (for a 2-mode network rows for
// the first mode, columns for the second), a grey grid, one square, circle or diamond per
// line shaded by its value, labels or numbers along two sides and, with a partition, the
// cluster boundaries. Also the header and cell procedures the block-density pictures share.
// The writers write what they are given; their commands (matrix_picture_commands.h) read
// the current objects and the options, warn and open the file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "draw/colours.h"
#include "export/export3d.h"

namespace omrex {

// The check boxes of the Options window's group "Export as Matrix to EPS".
struct MatrixPictureOptions {
  bool onlyBlackBorders = false;   // "Only Black Borders"
  bool shapesBySign = false;       // "Diamonds for Negative Values, Circles for 0"
  bool labelsTopRight = false;     // "Labels on Top/Right"
  bool greyScale = false;          // "Diamonds, Circles and Lines in GreyScale"
  bool thickBoundary = false;      // "Thick Boundary Line"
  bool largeShapes = false;        // "Large Squares/Diamonds/Circles"
  bool partitionColours = false;   // "Use Partition Colors for Vertex Labels"
};

// What a matrix picture shows of its network.
struct MatrixPicture {
  int filterIndex = 1;  // 1 labels, 2 numbers
  // [1..n]: the vertex at each position, a permutation of the network's vertices; vertex
  // order when null.
  const std::vector<int32_t>* order = nullptr;
  // The partition (of the network's size) whose clusters are marked; none when null.
  const clu1* partition = nullptr;
  const ColourOrder* partitionColours = nullptr;  // the label colours by class
  MatrixPictureOptions options;
};

// The geometry of a picture of R rows and C columns: cell size c, font size f, label length
// T, margin m, width W and height H (PostScript points).
struct MatrixLayout {
  int32_t R = 0, C = 0;
  int64_t c = 30, f = 18, T = 20, m = 165, W = 0, H = 0;
};
MatrixLayout MatrixLayoutOf(int32_t rows, int32_t columns);

// What the header writes besides the layout: the title's value range, the shapes and the
// label allowances of rows and columns (characters).
struct MatrixHeader {
  MatrixLayout layout;
  std::string title;  // the network's name
  double vmin = 0.0, vmax = 0.0;
  bool shapesBySign = false, labelsTopRight = false, greyScale = false, largeShapes = false;
  int32_t rowLabelLength = 4, columnLabelLength = 4;
};
// Writes everything up to the grid and its colour (the file is open).
void WriteMatrixEpsHeader(ExportFile& f, const MatrixHeader& h);
// A label for a PostScript string: "(" and ")" become braces, backslashes doubled, what
// the code page lacks "?".
std::string MatrixLabelText(std::string_view label);

// Writes the picture of network N (at least one vertex) into the open file. False, with
// nothing written, when the order is not a permutation of the vertices or the partition is
// not of the network's size.
bool WriteMatrixEps(ExportFile& f, const net1& N, const MatrixPicture& picture);

}  // namespace omrex

// Matrix pictures in EPS (File > Network > Export as Matrix to EPS): the current network as
// its adjacency matrix, one row and one column per vertex (for a 2-mode network rows for
// the first mode, columns for the second), a grey grid, one square, circle or diamond per
// line shaded by its value, labels or numbers along two sides and, with a partition, the
// cluster boundaries. Also the header and cell procedures the block-density pictures share.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "export/export3d.h"
#include "model/commands/command_record.h"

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
// Their states in the Options model.
MatrixPictureOptions MatrixOptionsOfSettings();

struct MatrixPictureParams {
  std::string fileName;
  int filterIndex = 1;  // 1 labels, 2 numbers
  bool usePermutation = false;
  bool usePartition = false;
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
  double vmin = 0.0, vmax = 0.0;
  bool shapesBySign = false, labelsTopRight = false, greyScale = false, largeShapes = false;
  int32_t rowLabelLength = 4, columnLabelLength = 4;
};
// Writes everything up to the grid and its colour (the file is open).
void WriteMatrixEpsHeader(ExportFile& f, const MatrixHeader& h);
// A label for a PostScript string: "(" and ")" become braces, backslashes doubled, what
// the code page lacks "?".
std::string MatrixLabelText(std::string_view label);

// Writes the picture; nothing is logged. The name gets ".eps" unless its 4th-last character
// is ".". With usePermutation the current permutation orders rows and columns (it must be a
// permutation of the network's vertices: "This is not a valid Permutation."), with
// usePartition the current partition's clusters are marked. False when nothing was written.
bool ExportMatrixEps(const MatrixPictureParams& params);

// The records of the File > Network > Export as Matrix to EPS items.
std::span<const CommandRecord> MatrixPictureCommands();

}  // namespace omrex

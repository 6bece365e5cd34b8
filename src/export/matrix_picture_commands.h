// File > Network > Export as Matrix to EPS: the items that write the matrix and
// block-density pictures of the current network. Nothing is logged.
#pragma once

#include <span>
#include <string>

#include "export/block_density.h"
#include "export/matrix_picture.h"
#include "model/replay/command_record.h"

namespace omrex {

// The check boxes of the Options window's group "Export as Matrix to EPS", as set there.
MatrixPictureOptions MatrixOptionsOfSettings();

struct MatrixPictureParams {
  std::string fileName;
  int filterIndex = 1;  // 1 labels, 2 numbers
  bool usePermutation = false;
  bool usePartition = false;
  MatrixPictureOptions options;
};

// Writes the picture of the current network; nothing is logged. The name gets ".eps"
// unless its 4th-last character is ".". With usePermutation the current permutation orders
// rows and columns (it must be a permutation of the network's vertices: "This is not a
// valid Permutation."), with usePartition the current partition's clusters are marked.
// False when nothing was written.
bool ExportMatrixEps(const MatrixPictureParams& params);

// Reports the sums and densities of the current network by the current partition and
// writes the picture. False when nothing was done (a network and partition that do not
// fit, too many blocks, a file that cannot be written).
bool ExportBlockDensityEps(const BlockDensityParams& params);

// The records of the File > Network > Export as Matrix to EPS items.
std::span<const CommandRecord> MatrixPictureCommands();

}  // namespace omrex

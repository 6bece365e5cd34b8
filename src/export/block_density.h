// Block-density matrix pictures (File > Network > Export as Matrix to EPS > Using Partition
// > Structural / Delta): the current network summarised by the clusters of the current
// partition, every cluster one row and one column but for one row cluster and one column
// cluster shown vertex by vertex; the sums and densities of the lines between the blocks go
// to the Report window and the densities are drawn as a matrix picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "export/matrix_picture.h"

namespace omrex {

// A block numbering: the vertices of class s one block each (vertex blocks, in vertex
// order where class s sorts), every other class one block (class blocks, ascending).
struct DensityBlocks {
  std::vector<int32_t> blockOf;    // [1..n]: the block of each vertex (1-based)
  std::vector<int32_t> blockSize;  // [1..B]
  std::vector<int32_t> blockFirst; // [1..B]: the smallest vertex of the block
  int32_t B = 0;
  // The number of blocks met among the first q vertices in block order (2-mode rows).
  int32_t blocksOfFirst = 0;
};
DensityBlocks BuildDensityBlocks(const std::vector<int32_t>& classes, int32_t n, int32_t q, int32_t s);

struct BlockDensityParams {
  std::string fileName;
  int filterIndex = 1;        // 1 labels, 2 numbers
  int32_t rowCluster = 0;     // shown in detail along the rows
  int32_t columnCluster = 0;  // and along the columns
  int kind = 1;               // 1 structural, 2 delta
  MatrixPictureOptions options;  // only black borders, labels top/right, grey, thick
};

// The most cells (row blocks x column blocks) a block-density picture is made of; a larger
// one is refused before anything is computed.
inline constexpr int64_t kMaxDensityCells = 4000000;

// Reports the sums and densities and writes the picture. False when nothing was done (a
// network and partition that do not fit, too many blocks, a file that cannot be written).
bool ExportBlockDensityEps(const BlockDensityParams& params);

}  // namespace omrex

// Block-density matrix pictures (File > Network > Export as Matrix to EPS > Using Partition
// > Structural / Delta): a network summarised by the clusters of a partition, every cluster
// one row and one column but for one row cluster and one column cluster shown vertex by
// vertex; the sums and densities of the lines between the blocks make the lines of a report
// and the densities are drawn as a matrix picture. The command
// (matrix_picture_commands.h) shows the report and opens the file.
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
  std::string fileName;       // the command's
  int filterIndex = 1;        // 1 labels, 2 numbers
  int32_t rowCluster = 0;     // shown in detail along the rows
  int32_t columnCluster = 0;  // and along the columns
  int kind = 1;               // 1 structural, 2 delta
  MatrixPictureOptions options;  // only black borders, labels top/right, grey, thick
};

// The most cells (row blocks x column blocks) a block-density picture is made of; a larger
// one is refused before anything is computed.
inline constexpr int64_t kMaxDensityCells = 4000000;

// The blocks of network N by partition C (of the network's size), the sums of the line
// values between them and their densities.
class BlockDensities {
 public:
  // Numbers the blocks of rows and columns (for a 2-mode network rows for the first mode,
  // columns for the second); nothing is computed yet.
  BlockDensities(const net1& N, const clu1& C, const BlockDensityParams& p);

  DensityBlocks rows, cols;
  // The blocks shown: rows firstRow..lastRow, columns firstCol..lastCol.
  int32_t Rows() const { return lastRow_ - firstRow_ + 1; }
  int32_t Cols() const { return lastCol_ - firstCol_ + 1; }

  // Sums the lines between the blocks and computes their densities: rows.B x cols.B cells,
  // which the caller bounds (kMaxDensityCells) first, and at least one block shown each way.
  void Compute();
  // The lines of the report of the sums (with the block sizes) or of the densities, blank
  // lines around them included.
  std::vector<std::string> ReportLines(bool sums) const;
  // Writes the picture of the densities into the open file, header included.
  void WritePicture(ExportFile& f) const;

 private:
  double Sum(int32_t i, int32_t j) const { return sum_[Cell(i, j)]; }
  double Density(int32_t i, int32_t j) const { return density_[Cell(i, j)]; }
  size_t Cell(int32_t i, int32_t j) const { return static_cast<size_t>(i - 1) * cols.B + (j - 1); }
  int32_t ClassOf(int32_t v) const { return C_.p[static_cast<size_t>(v)]; }
  bool VertexBlock(const DensityBlocks& b, int32_t k, int32_t s) const {
    return ClassOf(b.blockFirst[static_cast<size_t>(k)]) == s;
  }
  std::string Label(int32_t k, bool isRow, int width, bool rightAlign) const;
  void DegreeMaxima(std::vector<double>& A, std::vector<double>& Bm) const;
  void Picture(ExportFile& f, const MatrixLayout& L) const;

  const net1& N_;
  const clu1& C_;
  const BlockDensityParams& p_;
  int32_t firstRow_ = 1, lastRow_ = 0, firstCol_ = 1, lastCol_ = 0;
  std::vector<double> sum_, density_;  // row-major over all blocks
};

}  // namespace omrex

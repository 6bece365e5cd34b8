// Tiling of the weak components: a grid of cells in the unit square, the largest
// components first, each keeping the shape of its layout.
#include <algorithm>
#include <cmath>

#include "analysis/components.h"
#include "draw/layout_energy.h"
#include "model/core/constants.h"
#include "model/core/sorting.h"

namespace omrex {

void TileComponents(const net1& N, LayoutCoords& c, int32_t passes) {
  const int32_t n = std::max(N.dimen, 0);
  if (n < 1 || static_cast<int32_t>(c.size()) != n + 1) return;
  std::vector<int32_t> comp =
      ComputeComponents(N, {.kind = ComponentKind::Weak, .minSize = 1}).classes;
  if (!CanonicalBySize(comp, comp, n)) return;
  int32_t k = 0;
  for (int32_t v = 1; v <= n; ++v) k = std::max(k, comp[v]);
  std::vector<double> root(static_cast<size_t>(k) + 1, 0.0);  // sqrt of each size
  {
    std::vector<int32_t> size(static_cast<size_t>(k) + 1, 0);
    for (int32_t v = 1; v <= n; ++v) ++size[comp[v]];
    for (int32_t i = 1; i <= k; ++i) root[i] = std::sqrt(static_cast<double>(size[i]));
  }
  const int32_t cols = static_cast<int32_t>(std::ceil(std::sqrt(static_cast<double>(k))));
  const int32_t rows = (k + cols - 1) / cols;
  // The total height: the first component of every row.
  double height = 0;
  for (int32_t r = 0; r < rows; ++r) height += root[r * cols + 1];
  // Each component's cell: the offsets of its row and column and its row's width.
  struct Cell {
    double rowOffset = 0, colOffset = 0, width = 0;
  };
  std::vector<Cell> cell(static_cast<size_t>(k) + 1);
  for (int32_t i = 1; i <= k; ++i) {
    const int32_t row = (i - 1) / cols, col = (i - 1) % cols;
    Cell& x = cell[i];
    for (int32_t r = 0; r < row; ++r) x.rowOffset += root[r * cols + 1];
    x.rowOffset /= height;
    // A slot past the last component counts as the row's last component.
    const int32_t lastOfRow = std::min(k, (row + 1) * cols);
    for (int32_t slot = 0; slot < cols; ++slot) x.width += root[std::min(row * cols + slot + 1, lastOfRow)];
    for (int32_t slot = 0; slot < col; ++slot) x.colOffset += root[row * cols + slot + 1];
    x.colOffset /= x.width;
  }
  struct Box {
    double minX = MissingValue, maxX = -static_cast<double>(MissingValue);
    double minY = MissingValue, maxY = -static_cast<double>(MissingValue);
  };
  std::vector<Box> box(static_cast<size_t>(k) + 1);
  for (int32_t pass = 0; pass < passes; ++pass) {
    std::fill(box.begin(), box.end(), Box{});
    for (int32_t v = 1; v <= n; ++v) {
      Box& b = box[comp[v]];
      b.minX = std::min(b.minX, c[v].x);
      b.maxX = std::max(b.maxX, c[v].x);
      b.minY = std::min(b.minY, c[v].y);
      b.maxY = std::max(b.maxY, c[v].y);
    }
    for (Box& b : box) {
      b.minX -= 0.015;
      b.maxX += 0.015;
      b.minY -= 0.015;
      b.maxY += 0.015;
    }
    for (int32_t v = 1; v <= n; ++v) {
      const int32_t i = comp[v];
      const Box& b = box[i];
      const Cell& x = cell[i];
      c[v].x = (root[i] * (c[v].x - b.minX) / (b.maxX - b.minX) / x.width + x.colOffset) * 0.95;
      c[v].y = (root[i] * (c[v].y - b.minY) / (b.maxY - b.minY) / height + x.rowOffset) * 0.95;
    }
    NormalizeLayoutInner(c);
  }
}

}  // namespace omrex

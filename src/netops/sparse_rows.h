// A sparse matrix by rows, as the network products read networks and make their results.
#pragma once

#include <cstdint>
#include <vector>

namespace omrex {

// The entries of row r (1..rows) are column[k], value[k] for k = start[r] .. start[r + 1] - 1;
// columns are 1..columns. Several entries of a row may share a column (multiple lines).
struct SparseRows {
  int32_t rows = 0;
  int32_t columns = 0;
  std::vector<int64_t> start;   // rows + 2 entries; start[0] unused
  std::vector<int32_t> column;
  std::vector<double> value;
  int64_t entries() const { return start.empty() ? 0 : start.back(); }
};

}  // namespace omrex

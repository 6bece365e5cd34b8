// Cores of two-mode networks: the (k1, k2)-core is the largest subnetwork in which every row
// (first-mode vertex, 1..dimen2) has at least k1 neighbours and every column at least k2.
// The commands are in two_mode_cores_commands.h.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "model/core/records.h"

namespace omrex {

// Peels the vertices that are alive (entry 0 unused; peeled ones become false) of a
// two-mode network with dimen2 rows: passes over the vertices in order remove a row whose
// number of lines to alive vertices is below k1 and a column below k2, at once for the
// later vertices of the same pass, until a pass removes nothing. Returns the number of
// passes, the last one included.
int32_t PeelTwoModeCore(const net1& N, std::vector<bool>& alive, int32_t k1, int32_t k2);
// The same with the sums of line values, thresholds real.
int32_t PeelValuedTwoModeCore(const net1& N, std::vector<bool>& alive, double k1, double k2);

// The rows and columns alive, and the weak components among them.
struct TwoModeCoreSize {
  int32_t rows = 0, cols = 0;
  bool Empty() const { return rows == 0 || cols == 0; }
};
TwoModeCoreSize SizeOfTwoModeCore(const net1& N, const std::vector<bool>& alive);
int32_t TwoModeCoreComponents(const net1& N, const std::vector<bool>& alive);

// The fields of a table row, each 8 characters wide.
std::string TwoModeCoreRow(std::initializer_list<int32_t> fields);

// The nonempty (i, j)-cores from (k1, k2) on: for i = k1, k1 + 1, ... every j from k2 up
// while the core is nonempty; ends at the first i whose (i, k2)-core is empty.
struct TwoModeCoreReviewRow {
  int32_t k1 = 0, k2 = 0, rows = 0, cols = 0, components = 0;
};
std::vector<TwoModeCoreReviewRow> TwoModeCoreReview(const net1& N, int32_t k1, int32_t k2);

// The border of the nonempty cores: rows (k1, k2, #rows, #cols) in the order found, and the
// same in the order of their table rows as text.
using TwoModeCoreBorderRow = std::array<int32_t, 4>;
struct TwoModeCoreBorder {
  std::vector<TwoModeCoreBorderRow> found;
  std::vector<TwoModeCoreBorderRow> sorted;
};
TwoModeCoreBorder TwoModeCoreBorderOf(const net1& N);

}  // namespace omrex

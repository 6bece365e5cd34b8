/*
 * Fills the listings and sizes the editing grids that the window models share. Rows come from a
 * callback, called once per vertex, so each window supplies just its own row text.
 */
#include "model/windows/object_window_common.h"

#include <cmath>
#include <new>

namespace omrex {

namespace {

// The default column width of the grids; the label column is three of them wide.
constexpr int kDefaultColumnWidth = 80;

int RoundHalfEven(double x) { return static_cast<int>(std::nearbyint(x)); }

}  // namespace

bool ListingGoesOn(int64_t line) {
  return (line != 1001 && line != 10001) || AskYesNo("Still want to continue?");
}

bool FillListing(std::vector<std::string>& memo, int32_t n,
                 const std::function<std::string(int32_t)>& row) {
  try {
    for (int32_t i = 1; i <= n; ++i) {
      // Asked before row i is made, so stopping at 1001 adds exactly rows 1 to 1000.
      if (!ListingGoesOn(i)) return false;
      memo.push_back(row(i));
    }
  } catch (const std::bad_alloc&) {
    memo.clear();
    return WarnAndFail("Not enough memory!");
  }
  return true;
}

GridGeometry GridFrameGeometry(int ppi, int columns) {
  GridGeometry g;
  // At 96 pixels per inch, 19.2 gives a row of 19 and the font gets 16 pixels.
  g.rowHeight = RoundHalfEven(ppi / 5.0);
  g.fontHeight = RoundHalfEven(ppi / 6.0);
  g.columnWidth[0] = RoundHalfEven(ppi * NumberWidth * 8 / 72.0) + 10;
  g.columnWidth[2] = columns == 3 ? 3 * kDefaultColumnWidth : 0;
  return g;
}

void SetGridVertexLabel(int32_t tag, int32_t row, const std::string& text) {
  net1* N = CurrentNetwork;
  // The number is compared because another network may have become current since the grid was
  // filled.
  if (!N || N->oznaka_tabele != tag || row > N->dimen ||
      static_cast<size_t>(row) >= N->vd.size() || !N->vd[row])
    return;
  N->vd[row]->id = text;
}

}  // namespace omrex

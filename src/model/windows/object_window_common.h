// What the partition, permutation and vector windows share: the listing loop with its
// questions before lines 1001 and 10001, and the frame of the editing grid (vertex, value,
// label) whose value column each window formats its own way. The templates take any window
// model with the grid fields (caption, visible, fileMenuVisible, redisplayVisible,
// gridVisible, memo, tag, columns, rows, shown, shownNumber, revision).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/session/dialogs.h"
#include "model/windows/partition_window.h"
#include "model/core/constants.h"
#include "model/core/object_lists.h"
#include "model/core/program_state.h"
#include "model/text/text_routines.h"

namespace omrex {

// The question before lines 1001 and 10001 of a listing; false ends it.
bool ListingGoesOn(int64_t line);

// Fills memo with row(1) .. row(n), asking before lines 1001 and 10001. False when the
// user stops (memo keeps the lines made) or memory runs out (memo emptied, a warning).
bool FillListing(std::vector<std::string>& memo, int32_t n,
                 const std::function<std::string(int32_t)>& row);

// Row height, font height, vertex and label column widths of an editing grid for a font
// of ppi pixels per inch; the value column is left to the window.
GridGeometry GridFrameGeometry(int ppi, int columns);

// The label of vertex row of CurrentNetwork becomes text when that network is still the one
// numbered tag and has vertex data for row.
void SetGridVertexLabel(int32_t tag, int32_t row, const std::string& text);

// Closes the grid window when X is missing, unusable or larger than limit (with a message
// then); true when it did.
template <class Window, class Object>
bool GridEditorRefused(Window& w, const Object* X, int32_t limit) {
  if (X && WindowObjectUsable(X, X->oznaka_tabele) && X->dimen <= limit) return false;
  if (X && X->dimen > limit)
    ShowMessage("Does not work (too slow) for dimensions larger than " + IntStr(limit) + ".");
  w.visible = false;
  w.shown = nullptr;
  w.rows = 0;
  return true;
}

// Shows the grid of X under caption, with the label column of CurrentNetwork when
// labelColumn.
template <class Window, class Object>
void OpenGridEditor(Window& w, Object* X, const std::string& caption, bool labelColumn) {
  w.caption = caption;
  w.fileMenuVisible = false;
  w.redisplayVisible = true;
  w.memo.clear();
  w.gridVisible = true;
  w.visible = true;
  w.rows = X->dimen + 1;
  w.columns = 2;
  if (labelColumn) {
    w.tag = CurrentNetwork->oznaka_tabele;
    w.columns = 3;
  }
  w.shown = X;
  w.shownNumber = X->oznaka_tabele;
}

// True while the grid shows an object that is still in list with its dimension.
template <class Window, class Object>
bool GridShowsLiveObject(const Window& w, Object* list) {
  return w.shown && ListContains(list, w.shown) && WindowObjectUsable(w.shown, w.shownNumber) &&
         w.shown->dimen == w.rows - 1;
}

// Text of the cell (column, row): titles in row 0, the vertex number, valueText(row), the
// label of the vertex in the network numbered tag. Empty outside the grid or while
// valid() is false.
template <class Window, class Valid, class ValueText>
std::string GridCellText(const Window& w, int32_t column, int32_t row, Valid&& valid,
                         ValueText&& valueText) {
  if (column < 0 || column >= w.columns) return {};
  if (row == 0) {
    static const char* const titles[] = {"Vertex", "Val", "Label"};
    return titles[column];
  }
  if (row < 1 || row >= w.rows || !valid()) return {};
  switch (column) {
    case 0:
      return IntStrW(row, NumberWidth) + " ";
    case 1:
      return valueText(row);
    default:
      return VertexLabelOf(NetworkByNumber(w.tag), row);
  }
}

// The window became active: drops the label column when CurrentNetwork is no longer the
// network of the labels, and refills the grid when it no longer shows current under
// editingCaption.
template <class Window, class Pointer, class Fill, class Valid>
void ActivateGridWindow(const Window& w, const Pointer& current,
                        const std::string& editingCaption, Fill&& fill, Valid&& valid) {
  if (!w.visible || !w.gridVisible) return;
  if (w.columns == 3 && (!CurrentNetwork || CurrentNetwork->oznaka_tabele != w.tag)) fill(false);
  if (!w.gridVisible) return;
  if (!current || w.caption != editingCaption + current->vsebina || !valid()) fill(true);
}

}  // namespace omrex

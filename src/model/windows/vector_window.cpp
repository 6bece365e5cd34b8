/*
 * Models the vector window on the same shared listing and grid routines as the partition window,
 * adding the formatting and reading of real values. Filling the editor fixes valueWidth from the
 * data, and cells, editor text, log lines and column width all use it until the next fill. An edit
 * runs from the typed text through ValExt into the vector and then into the session log.
 */
#include "model/windows/vector_window.h"

#include <cmath>

#include "model/session/dialogs.h"
#include "model/windows/object_window_common.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/session/window_listing.h"
#include "model/text/text_routines.h"
#include "model/commands/vector_commands.h"
#include "model/commands/vector_ops.h"

#include "model/session/shell.h"
#include "model/replay/object_keywords.h"
#include "model/core/state_resets.h"

namespace omrex {

namespace {

int RoundHalfEven(double x) { return static_cast<int>(std::nearbyint(x)); }

bool VectorUsable(const vec* V, int32_t number) { return WindowObjectUsable(V, number); }

std::string GridValue(double x, int width) { return FormatReal(width, 6, 14, x, 1e-6); }

}  // namespace

void SetVectorLabel(const std::string& text) {
  if (Shell().setVectorLabel) Shell().setVectorLabel(text);
}

VectorWindowModel& VectorWindow() {
  static VectorWindowModel w;
  return w;
}

void ResetVectorWindow() { VectorWindow() = VectorWindowModel(); }
namespace {
const StateReset kVectorWindowReset(ResetVectorWindow);
}  // namespace

// A largest absolute value of 1234.5 has 4 integer digits and gives a width of 14.
int VectorValueWidth(const vec& V) {
  if (Options().ScientificFormat) return 29;
  double largest = 0;
  for (int32_t i = 1; i <= V.dimen && static_cast<size_t>(i) < V.p.size(); ++i) {
    const double a = std::fabs(V.p[i]);
    if (a > largest) largest = a;  // NaN never counts
  }
  int digits = 1;
  double bound = 10;
  // The cap of 19 also ends the loop for an infinite value, which stays above bound; the width is
  // then 29, as in scientific format.
  while (digits < 19 && largest >= bound) {
    ++digits;
    bound *= 10;
  }
  return digits + 10;
}

void ViewVector(kazvec vector) {
  VectorWindowModel& w = VectorWindow();
  if (!vector || !VectorUsable(vector, vector->oznaka_tabele)) return;
  w.memo.clear();
  w.fileMenuVisible = true;
  w.redisplayVisible = false;
  w.caption = "Viewing Vector   ---    " + vector->vsebina;
  w.gridVisible = false;
  w.visible = true;
  ++w.revision;
  const int32_t n = vector->dimen;
  const bool complete = FillListing(w.memo, n, [&](int32_t i) {
    // The listing uses the fixed width 29 and does not depend on valueWidth, which belongs to the
    // grid.
    return IntStrW(i, NumberWidth) + ". " + GridValue(vector->p[i], 29) + VertexLabelTail(i, n);
  });
  if (complete && Options().AutoReport) VectorWindowToReport();
}

void FillVectorEditor(bool labelsAllowed) {
  VectorWindowModel& w = VectorWindow();
  vec* V = CurrentVector;
  ++w.revision;
  if (GridEditorRefused(w, V, VectorEditorLimit)) return;
  const int32_t n = V->dimen;
  w.valueWidth = VectorValueWidth(*V);
  const net1* N = CurrentNetwork;
  OpenGridEditor(w, V, "Editing Vector: " + V->vsebina,
                 labelsAllowed && N && N->dimen >= 1 && N->dimen == n);
}

bool VectorGridValid() {
  return GridShowsLiveObject(VectorWindow(), VectorList);
}

std::string VectorGridCell(int32_t column, int32_t row) {
  const VectorWindowModel& w = VectorWindow();
  return GridCellText(w, column, row, VectorGridValid,
                      [&](int32_t r) { return GridValue(w.shown->p[r], w.valueWidth); });
}

std::string VectorGridGetEditText(int32_t column, int32_t row) {
  const std::string cell = VectorGridCell(column, row);
  if (column != 1 || row < 1) return cell;
  // The displayed text is read back and formatted again, so the editor starts from the rounded
  // value on screen, not from the full stored one.
  return GridValue(static_cast<double>(ValExt(cell)), VectorWindow().valueWidth);
}

std::string VectorPutValueText(double x, int width) { return LogRealText(GridValue(x, width), x); }

void VectorGridSetEditText(int32_t column, int32_t row, const std::string& text) {
  const VectorWindowModel& w = VectorWindow();
  if (!VectorGridValid() || w.shown != CurrentVector || row < 1 || row >= w.rows) return;
  vec& V = *w.shown;
  if (column == 1) {
    const double x = static_cast<double>(ValExt(text));
    // Retyping the same number in another form, such as 1.50 for 1.5, changes and logs nothing. A
    // stored NaN equals no number, so replacing it always goes through.
    if (x == V.p[row]) return;
    V.p[row] = x;
    WriteSessionLog(
        VectorPutLog{V.oznaka_tabele, row, VectorPutValueText(x, w.valueWidth)}.Format());
    // Comes after the write, since the new label shows the value, and after the PUT line, so the
    // log holds the change before the renaming.
    if (V.dimen == 1) SetVectorLabel(ListEntryTitle(V.vsebina));
  } else if (column == 2 && w.columns == 3) {
    SetGridVertexLabel(w.tag, row, text);
  }
}

GridGeometry VectorGridGeometry(int ppi) {
  const VectorWindowModel& w = VectorWindow();
  GridGeometry g = GridFrameGeometry(ppi, w.columns);
  // One character less than valueWidth is counted: 14 characters at 96 pixels per inch give
  // 138.67, rounded to 139, plus 10 makes 149 pixels.
  g.columnWidth[1] = RoundHalfEven(ppi * (8.0 * w.valueWidth - 8) / 72.0) + 10;
  return g;
}

void VectorWindowActivate() {
  ActivateGridWindow(VectorWindow(), CurrentVector, "Editing Vector: ", FillVectorEditor,
                     VectorGridValid);
}

bool VectorWindowToReport() { return VectorWindowSaveAs(""); }

bool VectorWindowSaveAs(const std::string& fileName) {
  return SaveWindowListing(VectorWindowName, VectorWindow(), fileName);
}

}  // namespace omrex

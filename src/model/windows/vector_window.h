// The vector window Form12 as a toolkit-free model: a read-only listing (Memo1) or an
// editing grid of vertex, value and vertex label (StringGrid1). The grid changes
// CurrentVector in place and logs every change as "V k PUT r x" with x in enough digits to
// be read back exactly; ApplyVectorPut (vector_commands.h) replays such a line.
//
// The grid keeps no text per row: a view asks VectorGridCell for the rows it draws.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/windows/partition_window.h"
#include "model/core/records.h"

namespace omrex {

inline constexpr const char* VectorWindowName = "Form12";
inline constexpr int32_t VectorEditorLimit = 1000000;

// The main window's relabelling of CurrentVector (Shell().setVectorLabel): label := number
// + ". " + text + the tail, the vector selector refreshed, the VECNAME log line. Until the
// shell installs it, nothing happens.
void SetVectorLabel(const std::string& text);

struct VectorWindowModel {
  std::string caption = "Vectors";
  bool visible = false;
  bool fileMenuVisible = true;
  bool redisplayVisible = false;
  bool gridVisible = false;       // StringGrid1 instead of Memo1
  std::vector<std::string> memo;  // the listing
  int32_t tag = 0;                // number of the network whose labels the grid shows
  int valueWidth = 11;            // w: characters of a value cell
  int columns = 2;                // 3 with the label column
  int32_t rows = 0;               // grid rows, the title row included (n + 1)
  vec* shown = nullptr;           // the vector in the grid
  int32_t shownNumber = 0;
  uint64_t revision = 0;  // grows whenever the listing or the grid is rebuilt
};
VectorWindowModel& VectorWindow();
void ResetVectorWindow();

// The value field width of the grid: 10 + the digits of the integer part of the largest
// absolute value (1 below 10, ..., 18 below 1e18, 19 above), or 29 with ScientificFormat.
int VectorValueWidth(const vec& V);
// The listing: "i. value" (FormatReal(29, 6, 14, ., 1e-6)) with the vertex label when
// CurrentNetwork has the vector's dimension. Asks "Still want to continue?" before lines
// 1001 and 10001; a complete listing goes to the report when AutoReport is on.
void ViewVector(kazvec vector);
// The grid of CurrentVector; refused above VectorEditorLimit components with a message
// (the window closes). Linear in the dimension.
void FillVectorEditor(bool labelsAllowed);
inline void ShowVectorEditor() { FillVectorEditor(true); }
inline void VectorRedisplay() { FillVectorEditor(true); }
bool VectorGridValid();
// Text of the cell (column, row); row 0 holds the titles.
std::string VectorGridCell(int32_t column, int32_t row);
// The editor text when the editor opens: the value column as FormatReal(w, 6, 14, ., 1e-6).
std::string VectorGridGetEditText(int32_t column, int32_t row);
// Every change of the editor's text: in column 1 the value becomes ValExt(text) (0 when it
// is not a number) and, when it changed, "V k PUT r x" is logged; a vector of one
// component is then relabelled through SetVectorLabel, so its label shows the new value.
// In column 2 the label of vertex r of CurrentNetwork becomes the text (not logged).
void VectorGridSetEditText(int32_t column, int32_t row, const std::string& text);
GridGeometry VectorGridGeometry(int ppi);
void VectorWindowActivate();
bool VectorWindowToReport();
bool VectorWindowSaveAs(const std::string& fileName);

// The value text of a vector PUT line: the grid's format when it reads back to x, else the
// shortest text that does.
std::string VectorPutValueText(double x, int width);

}  // namespace omrex

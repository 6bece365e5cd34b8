/*
 * Keeps the state of one vector window, which shows a vector either as numbered text lines to read
 * or as a grid to edit. The grid holds no copy of the numbers: cells are formatted from the vector
 * when asked for, and an accepted value goes straight into it and, as a PUT line, into the session
 * log. The functions at the end take such a line apart and apply it to a vector. FillVectorEditor
 * has to run before cells are read or edited, since both rest on the vector, number and row count
 * it records.
 */
#include "model/vector_window.h"

#include <cmath>
#include <new>

#include "model/dialogs.h"
#include "model/options.h"
#include "model/report.h"
#include "model/text_routines.h"
#include "model/vector_ops.h"

namespace omrex {

namespace {

const char* const kNoMemory = "Not enough memory!";
constexpr int kDefaultColumnWidth = 80;

// The hook is a function-local static, made at the first call and empty until one is installed;
// SetVectorLabel does nothing while it is empty.
std::function<void(const std::string&)>& VectorLabelHook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

// With the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(double x) { return static_cast<int>(std::nearbyint(x)); }

// Elements are read from p[1] to p[dimen], so p must hold at least dimen + 1 entries. A caller
// that passes the vector's own number tests only the sizes.
bool VectorUsable(const vec* V, int32_t number) {
  return V && V->oznaka_tabele == number && V->dimen >= 0 &&
         V->p.size() > static_cast<size_t>(V->dimen);
}

std::string GridValue(double x, int width) { return FormatReal(width, 6, 14, x, 1e-6); }

}  // namespace

void InstallSetVectorLabel(std::function<void(const std::string& text)> hook) {
  VectorLabelHook() = std::move(hook);
}

void SetVectorLabel(const std::string& text) {
  if (VectorLabelHook()) VectorLabelHook()(text);
}

VectorWindowModel& VectorWindow() {
  static VectorWindowModel w;
  return w;
}

void ResetVectorWindow() { VectorWindow() = VectorWindowModel(); }

// The width is the count of whole digits in the largest absolute value plus 10: 123.4 passes the
// bounds 10 and 100, which makes 3 digits and a width of 13. The cap of 19 digits ends the loop
// for an infinite value and gives 29, the same as the scientific format.
int VectorValueWidth(const vec& V) {
  if (Options().ScientificFormat) return 29;
  double largest = 0;
  for (int32_t i = 1; i <= V.dimen && static_cast<size_t>(i) < V.p.size(); ++i) {
    const double a = std::fabs(V.p[i]);
    if (a > largest) largest = a;  // NaN never counts
  }
  int digits = 1;
  double bound = 10;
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
  try {
    for (int32_t i = 1; i <= n; ++i) {
      if ((i == 1001 || i == 10001) && !AskYesNo("Still want to continue?")) return;
      w.memo.push_back(IntStrW(i, NumberWidth) + ". " + GridValue(vector->p[i], 29) +
                       VertexLabelTail(i, n));
    }
  } catch (const std::bad_alloc&) {
    w.memo.clear();
    ShowWarning(kNoMemory);
    return;
  }
  if (Options().AutoReport) VectorWindowToReport();
}

void FillVectorEditor(bool labelsAllowed) {
  VectorWindowModel& w = VectorWindow();
  vec* V = CurrentVector;
  ++w.revision;
  if (!V || !VectorUsable(V, V->oznaka_tabele) || V->dimen > VectorEditorLimit) {
    if (V && V->dimen > VectorEditorLimit)
      ShowMessage("Does not work (too slow) for dimensions larger than 1000000.");
    w.visible = false;
    // With shown null VectorGridValid fails, so no cell reads a vector and no edit reaches one.
    w.shown = nullptr;
    w.rows = 0;
    return;
  }
  const int32_t n = V->dimen;
  w.valueWidth = VectorValueWidth(*V);
  w.caption = "Editing Vector: " + V->vsebina;
  w.fileMenuVisible = false;
  w.redisplayVisible = true;
  w.memo.clear();
  w.gridVisible = true;
  w.visible = true;
  // Row 0 holds the titles, so vertex i stands in grid row i.
  w.rows = n + 1;
  w.columns = 2;
  const net1* N = CurrentNetwork;
  // The label column appears only when the current network has as many vertices as the vector. Its
  // number is kept in tag, by which a later change of network is noticed.
  if (labelsAllowed && N && N->dimen >= 1 && N->dimen == n) {
    w.tag = N->oznaka_tabele;
    w.columns = 3;
  }
  w.shown = V;
  w.shownNumber = V->oznaka_tabele;
}

bool VectorGridValid() {
  const VectorWindowModel& w = VectorWindow();
  // The order matters: shown may point to a vector that is gone, so it is looked up in the list
  // before anything is read through it. The number then tells it from another vector at the same
  // address, and the dimension must still fit the rows.
  return w.shown && ListContains(VectorList, w.shown) && VectorUsable(w.shown, w.shownNumber) &&
         w.shown->dimen == w.rows - 1;
}

std::string VectorGridCell(int32_t column, int32_t row) {
  const VectorWindowModel& w = VectorWindow();
  if (column < 0 || column >= w.columns) return {};
  if (row == 0) {
    static const char* const titles[] = {"Vertex", "Val", "Label"};
    return titles[column];
  }
  if (row < 1 || row >= w.rows || !VectorGridValid()) return {};
  switch (column) {
    case 0:
      return IntStrW(row, NumberWidth) + " ";
    case 1:
      return GridValue(w.shown->p[row], w.valueWidth);
    default:
      return VertexLabelOf(NetworkByNumber(w.tag), row);
  }
}

std::string VectorGridGetEditText(int32_t column, int32_t row) {
  const std::string cell = VectorGridCell(column, row);
  if (column != 1 || row < 1) return cell;
  // The editor starts from the number as the cell shows it, parsed and formatted again, not from
  // the stored value with all its digits.
  return GridValue(static_cast<double>(ValExt(cell)), VectorWindow().valueWidth);
}

std::string VectorPutValueText(double x, int width) { return LogRealText(GridValue(x, width), x); }

void VectorGridSetEditText(int32_t column, int32_t row, const std::string& text) {
  const VectorWindowModel& w = VectorWindow();
  if (!VectorGridValid() || w.shown != CurrentVector || row < 1 || row >= w.rows) return;
  vec& V = *w.shown;
  if (column == 1) {
    const double x = static_cast<double>(ValExt(text));
    // An unchanged value is neither stored nor logged.
    if (x == V.p[row]) return;
    V.p[row] = x;
    // The line has the form that ApplyVectorPutLine reads: V, the vector's number, PUT, the vertex
    // and the value.
    WriteSessionLog("V " + IntStr(V.oznaka_tabele) + " PUT " + IntStr(row) + " " +
                    VectorPutValueText(x, w.valueWidth));
    if (V.dimen == 1) SetVectorLabel(ListEntryTitle(V.vsebina));
  } else if (column == 2 && w.columns == 3) {
    net1* N = CurrentNetwork;
    // The label goes into the network itself, so the current network must still be the one whose
    // labels the grid shows. Label edits are not logged.
    if (!N || N->oznaka_tabele != w.tag || row > N->dimen ||
        static_cast<size_t>(row) >= N->vd.size() || !N->vd[row])
      return;
    N->vd[row]->id = text;
  }
}

// Sizes scale with the pixels per inch. At 96, rows are 19 high (19.2 rounded), and a value width
// of 13 gives 96 * (104 - 8) / 72 + 10 = 138 pixels.
GridGeometry VectorGridGeometry(int ppi) {
  const VectorWindowModel& w = VectorWindow();
  GridGeometry g;
  g.rowHeight = RoundHalfEven(ppi / 5.0);
  g.fontHeight = RoundHalfEven(ppi / 6.0);
  g.columnWidth[0] = RoundHalfEven(ppi * NumberWidth * 8 / 72.0) + 10;
  g.columnWidth[1] = RoundHalfEven(ppi * (8.0 * w.valueWidth - 8) / 72.0) + 10;
  g.columnWidth[2] = w.columns == 3 ? 3 * kDefaultColumnWidth : 0;
  return g;
}

void VectorWindowActivate() {
  const VectorWindowModel& w = VectorWindow();
  if (!w.visible || !w.gridVisible) return;
  // Another network has become current: the grid is filled again without labels. As w refers to
  // the one shared model, the tests below see what that call changed.
  if (w.columns == 3 && (!CurrentNetwork || CurrentNetwork->oznaka_tabele != w.tag))
    FillVectorEditor(false);
  if (!w.gridVisible) return;
  if (!CurrentVector || w.caption != "Editing Vector: " + CurrentVector->vsebina ||
      !VectorGridValid())
    FillVectorEditor(true);
}

bool VectorWindowToReport() {
  const VectorWindowModel& w = VectorWindow();
  return SaveStringsOrToReport({VectorWindowName, w.caption}, w.memo, "");
}

bool VectorWindowSaveAs(const std::string& fileName) {
  const VectorWindowModel& w = VectorWindow();
  return SaveStringsOrToReport({VectorWindowName, w.caption}, w.memo, fileName);
}

// Reads the vertex and the value from pos on. Both must parse and the vertex must lie in 1 to
// dimen before anything is stored, so a false result leaves the vector as it was.
bool ApplyVectorPut(vec* V, std::string_view line, size_t pos) {
  if (!V || !VectorUsable(V, V->oznaka_tabele)) return false;
  std::string_view vertexText, valueText;
  NextFieldNum(line, pos, vertexText);
  NextFieldNum(line, pos, valueText);
  int32_t vertex = 0;
  double value = 0;
  if (!TryValInt(vertexText, vertex) || !TryValDouble(valueText, value)) return false;
  if (vertex < 1 || vertex > V->dimen) return false;
  V->p[vertex] = value;
  return true;
}

// The number in the line is not compared with V: choosing the right vector is left to the caller.
bool ApplyVectorPutLine(vec* V, std::string_view line) {
  size_t pos = 1;
  std::string_view kind, number, keyword;
  NextToken(line, pos, kind);
  NextToken(line, pos, number);
  NextToken(line, pos, keyword);
  if (kind != "V" || keyword != "PUT") return false;
  return ApplyVectorPut(V, line, pos);
}

}  // namespace omrex

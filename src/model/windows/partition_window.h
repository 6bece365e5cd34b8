// The partition window Form3 and the permutation window Form5 as toolkit-free models: a
// read-only listing (Memo1) or an editor, the grid of vertex, class and vertex label for a
// partition (StringGrid1) or the list of positions and values for a permutation
// (ListBox1). The editors change CurrentPartition and CurrentPermutation in place and log
// every change as "C k PUT r v" or "P k PUT r v", which ApplyPartitionPut
// (partition_commands.h) replays.
//
// The grid keeps no text per row: a view asks PartitionGridCell for the rows it draws, so
// a partition of a million vertices opens in one pass over its values.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/core/records.h"

namespace omrex {

inline constexpr const char* PartitionWindowName = "Form3";
inline constexpr const char* PermutationWindowName = "Form5";

// Largest partition the grid edits and largest permutation the list edits.
inline constexpr int32_t PartitionEditorLimit = 1000000;
inline constexpr int32_t PermutationEditorLimit = 25000;

// ---------------------------------------------------------------- shared helpers
// Sizes of an editing grid in pixels for a font of ppi pixels per inch.
struct GridGeometry {
  int rowHeight = 0;   // default row height
  int fontHeight = 0;  // font height in pixels
  int columnWidth[3] = {0, 0, 0};
};

// " - " + the label of vertex v of CurrentNetwork when that network has vertex data for
// exactly dimension vertices and v is one of them; empty otherwise.
std::string VertexLabelTail(int32_t v, int32_t dimension);
// The network whose number is given (nil when none has it).
net1* NetworkByNumber(int32_t number);
// The label of vertex v of N; empty without vertex data for v.
std::string VertexLabelOf(const net1* N, int32_t v);
// The integer a typed text begins with: leading blanks skipped, an optional sign, then
// digits up to the first character that cannot continue the number (or would make it leave
// the 32-bit range); "12x" gives 12, an empty text or one beginning with a letter 0.
int32_t LeadingInteger(std::string_view text);
// Decimal digits of m >= 0 (1 for 0..9, ..., 10 above 999999999).
int DecimalDigits(int64_t m);
// Asks the file of Save As (default extension "rep"); empty on Cancel.
std::string AskListingFileName();

// ---------------------------------------------------------------- partition window
struct PartitionWindowModel {
  std::string caption;
  bool visible = false;
  bool fileMenuVisible = true;    // File1: Append to Report, Save As (listing)
  bool redisplayVisible = false;  // Redisplay1 (editor)
  bool gridVisible = false;       // StringGrid1 instead of Memo1
  std::vector<std::string> memo;  // the listing
  int32_t tag = 0;                // number of the network whose labels the grid shows
  int valueWidth = 2;             // ValueWidth: characters of the value column
  int columns = 2;                // 3 with the label column
  int32_t rows = 0;               // grid rows, the title row included (n + 1)
  clu1* shown = nullptr;          // the partition in the grid
  int32_t shownNumber = 0;
  uint64_t revision = 0;  // grows whenever the listing or the grid is rebuilt
};
PartitionWindowModel& PartitionWindow();
void ResetPartitionWindow();

// The listing of partition: "i. C[i]" with the vertex label when CurrentNetwork matches.
// Asks "Still want to continue?" before lines 1001 and 10001 (anything but Yes ends the
// listing); a complete listing goes to the report when AutoReport is on.
void ViewPartition(kazclu partition);
// The grid of CurrentPartition; refused above PartitionEditorLimit vertices with a message
// (the window closes). labelsAllowed: a label column when CurrentNetwork has vertex data
// for exactly as many vertices. Linear in the dimension.
void FillPartitionEditor(bool labelsAllowed);
inline void ShowPartitionEditor() { FillPartitionEditor(true); }
inline void PartitionRedisplay() { FillPartitionEditor(true); }
// True while the grid shows a partition that is still in the list with its dimension.
bool PartitionGridValid();
// Text of the cell (column, row); row 0 holds the titles. Empty outside the grid.
std::string PartitionGridCell(int32_t column, int32_t row);
// The editor text when the editor opens on a cell: the value column right-aligned in
// ValueWidth, other columns their cell text.
std::string PartitionGridGetEditText(int32_t column, int32_t row);
// Every change of the editor's text: in column 1 the class becomes the integer the text
// begins with and, when it changed, "C k PUT r v" is logged; in column 2 the label of
// vertex r of CurrentNetwork becomes the text (not logged). Changes only the partition the
// grid shows, and only while it is current.
void PartitionGridSetEditText(int32_t column, int32_t row, const std::string& text);
GridGeometry PartitionGridGeometry(int ppi);
// The window became active: drops the label column when CurrentNetwork is no longer the
// network of the labels, and refills the grid when it shows another partition.
void PartitionWindowActivate();
// Append to Report / Save As: the listing through SaveStringsOrToReport.
bool PartitionWindowToReport();
bool PartitionWindowSaveAs(const std::string& fileName);

// ---------------------------------------------------------------- permutation window
struct PermutationWindowModel {
  std::string caption;
  bool visible = false;
  bool fileMenuVisible = true;
  bool redisplayVisible = false;
  bool listBoxVisible = false;     // ListBox1 instead of Memo1
  std::vector<std::string> memo;   // the listing
  std::vector<std::string> items;  // the editor's rows "i.P[i]" with labels
  int itemIndex = -1;              // selected row of the editor
  clu1* shown = nullptr;           // the permutation in the editor
  int32_t shownNumber = 0;
  uint64_t revision = 0;
};
PermutationWindowModel& PermutationWindow();
void ResetPermutationWindow();

// The listing of permutation, as ViewPartition, with the label of vertex P[i].
void ViewPermutation(kazclu permutation);
// The list of CurrentPermutation; refused above PermutationEditorLimit entries.
void FillPermutationEditor();
inline void ShowPermutationEditor() { FillPermutationEditor(); }
inline void PermutationRedisplay() { FillPermutationEditor(); }
// Double click on row index (from 0): asks the vertex c to exchange with the row's value a;
// the position holding c gets a, the row's position gets c; logs both as PUT lines. Nothing
// changes when c is a, lies outside 1..n or is held by no position.
void PermutationEditorDoubleClick(int index);
void PermutationWindowActivate();
bool PermutationWindowToReport();
bool PermutationWindowSaveAs(const std::string& fileName);

}  // namespace omrex

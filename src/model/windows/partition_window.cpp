/*
 * Keeps two window models, one for partitions and one for permutations, each a single static
 * object reached through its accessor. A View call rebuilds memo as a read-only listing, while a
 * Fill call sets up the editor on the current object and remembers its pointer and number in shown
 * and shownNumber. Edits test these again before writing, since the object may have left its list
 * or stopped being the current one. An accepted class or position change is written in place first
 * and logged afterwards. The label and number helpers also serve the vector window.
 */
#include "model/windows/partition_window.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/commands/object_commands.h"
#include "model/commands/partition_commands.h"
#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/windows/object_window_common.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/session/window_listing.h"
#include "model/text/text_routines.h"
#include "model/replay/object_keywords.h"
#include "model/core/state_resets.h"

namespace omrex {

namespace {

int RoundHalfEven(double x) { return static_cast<int>(std::nearbyint(x)); }

// Vertices count from 1, so vd needs more than dimen entries. Only entry 1 is tested for null
// here; a caller that reads another vertex must test that entry itself.
bool HasVertexData(const net1* N, int32_t dimension) {
  return N && N->dimen >= 1 && N->dimen == dimension &&
         N->vd.size() > static_cast<size_t>(N->dimen) && N->vd[1] != nullptr;
}

bool ObjectUsable(const clu1* C, int32_t number) { return WindowObjectUsable(C, number); }

// The label belongs to the vertex P.p[i] standing at position i, not to vertex i.
std::string PermutationRow(const clu1& P, int32_t i) {
  return IntStrW(i, NumberWidth) + "." + IntStrW(P.p[i], NumberWidth) +
         VertexLabelTail(P.p[i], P.dimen);
}

}  // namespace

// ---------------------------------------------------------------- shared helpers

std::string VertexLabelTail(int32_t v, int32_t dimension) {
  const net1* N = CurrentNetwork;
  if (!HasVertexData(N, dimension) || v < 1 || v > N->dimen || !N->vd[v]) return {};
  return " - " + N->vd[v]->id;
}

net1* NetworkByNumber(int32_t number) {
  for (net1* N = NetworkList; N; N = N->nasl)
    if (N->oznaka_tabele == number) return N;
  return nullptr;
}

std::string VertexLabelOf(const net1* N, int32_t v) {
  if (!N || v < 1 || v > N->dimen || static_cast<size_t>(v) >= N->vd.size() || !N->vd[v]) return {};
  return N->vd[v]->id;
}

int32_t LeadingInteger(std::string_view text) {
  size_t k = 0;
  while (k < text.size() && (text[k] == ' ' || text[k] == '\t')) ++k;
  bool negative = false;
  if (k < text.size() && (text[k] == '-' || text[k] == '+')) negative = text[k++] == '-';
  // The magnitude limit is 2147483647, or 2147483648 after a minus sign, so the smallest 32-bit
  // value can still be typed. Working in 64 bits keeps next from overflowing before the test.
  const int64_t limit = negative ? -static_cast<int64_t>(std::numeric_limits<int32_t>::min())
                                 : std::numeric_limits<int32_t>::max();
  int64_t value = 0;
  for (; k < text.size() && text[k] >= '0' && text[k] <= '9'; ++k) {
    const int64_t next = value * 10 + (text[k] - '0');
    // The digit that would pass the limit is dropped with all that follow: "2147483648" gives
    // 214748364, while "-2147483648" is read whole.
    if (next > limit) break;
    value = next;
  }
  return static_cast<int32_t>(negative ? -value : value);
}

int DecimalDigits(int64_t m) {
  int d = 1;
  while (m >= 10) {
    m /= 10;
    ++d;
  }
  return d;
}

std::string AskListingFileName() {
  return UI().ChooseSaveFile("Save As", "Report (*.rep)|*.rep", WorkDir, "rep");
}

// ---------------------------------------------------------------- partition window

PartitionWindowModel& PartitionWindow() {
  static PartitionWindowModel w;
  return w;
}

void ResetPartitionWindow() { PartitionWindow() = PartitionWindowModel(); }
namespace {
const StateReset kPartitionWindowReset(ResetPartitionWindow);
}  // namespace

void ViewPartition(kazclu partition) {
  PartitionWindowModel& w = PartitionWindow();
  if (!partition || !ObjectUsable(partition, partition->oznaka_tabele)) return;
  w.memo.clear();
  // The window is switched to listing mode before the rows are made, because FillListing may stop
  // to ask a question while the model is already visible.
  w.fileMenuVisible = true;
  w.redisplayVisible = false;
  w.gridVisible = false;
  w.caption = "Viewing Partition   ---    " + partition->vsebina;
  w.visible = true;
  ++w.revision;
  const int32_t n = partition->dimen;
  const bool complete = FillListing(w.memo, n, [&](int32_t i) {
    return IntStrW(i, NumberWidth) + ". " + IntStrW(partition->p[i], NumberWidth) +
           VertexLabelTail(i, n);
  });
  // A listing the user stopped stays in the window but is not sent to the report.
  if (complete && Options().AutoReport) PartitionWindowToReport();
}

void FillPartitionEditor(bool labelsAllowed) {
  PartitionWindowModel& w = PartitionWindow();
  clu1* C = CurrentPartition;
  // Raised before the refusal test, so that closing the window also counts as a change.
  ++w.revision;
  if (GridEditorRefused(w, C, PartitionEditorLimit)) return;
  const int32_t n = C->dimen;
  int32_t largest = 0;
  for (int32_t i = 1; i <= n; ++i) largest = std::max(largest, C->p[i]);
  // One character more than the largest class needs: a largest class of 120 gives 3 + 1 = 4. The
  // width is fixed here and later edits do not recompute it.
  w.valueWidth = DecimalDigits(largest) + 1;
  OpenGridEditor(w, C, "Editing Partition: " + C->vsebina,
                 labelsAllowed && HasVertexData(CurrentNetwork, n));
}

bool PartitionGridValid() {
  return GridShowsLiveObject(PartitionWindow(), PartitionList);
}

std::string PartitionGridCell(int32_t column, int32_t row) {
  const PartitionWindowModel& w = PartitionWindow();
  // The cell reads shown only after PartitionGridValid has accepted it, so a partition that has
  // left the list is not dereferenced for its value.
  return GridCellText(w, column, row, PartitionGridValid,
                      [&](int32_t r) { return IntStrW(w.shown->p[r], w.valueWidth); });
}

std::string PartitionGridGetEditText(int32_t column, int32_t row) {
  return PartitionGridCell(column, row);
}

void PartitionGridSetEditText(int32_t column, int32_t row, const std::string& text) {
  const PartitionWindowModel& w = PartitionWindow();
  // A grid that still shows a live partition is not enough: edits are also ignored once another
  // partition has become current, until the grid is refilled.
  if (!PartitionGridValid() || w.shown != CurrentPartition || row < 1 || row >= w.rows) return;
  clu1& C = *w.shown;
  if (column == 1) {
    const int32_t v = LeadingInteger(text);
    // Compares numbers, not texts: with class 12 in place, the text "12x" also reads as 12 and
    // neither writes nor logs.
    if (v == C.p[row]) return;
    C.p[row] = v;
    WriteSessionLog(PartitionPutLog{C.oznaka_tabele, row, v}.Format());
  } else if (column == 2 && w.columns == 3) {
    SetGridVertexLabel(w.tag, row, text);
  }
}

GridGeometry PartitionGridGeometry(int ppi) {
  const PartitionWindowModel& w = PartitionWindow();
  GridGeometry g = GridFrameGeometry(ppi, w.columns);
  // With 96 pixels per inch and a valueWidth of 4, 42.67 rounds to 43 and the column becomes 58
  // pixels wide.
  g.columnWidth[1] = RoundHalfEven(ppi * w.valueWidth * 8 / 72.0) + 15;
  return g;
}

void PartitionWindowActivate() {
  ActivateGridWindow(PartitionWindow(), CurrentPartition, "Editing Partition: ",
                     FillPartitionEditor, PartitionGridValid);
}

bool PartitionWindowToReport() { return PartitionWindowSaveAs(""); }

bool PartitionWindowSaveAs(const std::string& fileName) {
  return SaveWindowListing(PartitionWindowName, PartitionWindow(), fileName);
}

// ---------------------------------------------------------------- permutation window

PermutationWindowModel& PermutationWindow() {
  static PermutationWindowModel w;
  return w;
}

void ResetPermutationWindow() { PermutationWindow() = PermutationWindowModel(); }
namespace {
const StateReset kPermutationWindowReset(ResetPermutationWindow);
}  // namespace

void ViewPermutation(kazclu permutation) {
  PermutationWindowModel& w = PermutationWindow();
  if (!permutation || !ObjectUsable(permutation, permutation->oznaka_tabele)) return;
  w.memo.clear();
  w.fileMenuVisible = true;
  w.redisplayVisible = false;
  w.listBoxVisible = false;
  w.caption = "Viewing Permutation ---    " + permutation->vsebina;
  w.visible = true;
  ++w.revision;
  const int32_t n = permutation->dimen;
  const bool complete = FillListing(w.memo, n, [&](int32_t i) {
    // The label follows the value v, unlike the partition listing, where it follows the row number
    // i.
    const int32_t v = permutation->p[i];
    return IntStrW(i, NumberWidth) + ". " + IntStrW(v, NumberWidth) + VertexLabelTail(v, n);
  });
  if (complete && Options().AutoReport) PermutationWindowToReport();
}

void FillPermutationEditor() {
  PermutationWindowModel& w = PermutationWindow();
  clu1* P = CurrentPermutation;
  ++w.revision;
  if (!P || !ObjectUsable(P, P->oznaka_tabele) || P->dimen > PermutationEditorLimit) {
    // The message is for size alone; a missing or unusable permutation closes the editor silently.
    if (P && P->dimen > PermutationEditorLimit)
      ShowMessage("Does not work (too slow) for dimensions larger than 25000.");
    w.visible = false;
    w.shown = nullptr;
    w.items.clear();
    return;
  }
  w.caption = "Editing Permutation: " + P->vsebina;
  w.fileMenuVisible = false;
  w.redisplayVisible = true;
  w.memo.clear();
  w.listBoxVisible = true;
  w.visible = true;
  w.items.clear();
  w.items.reserve(static_cast<size_t>(P->dimen));
  // Unlike the partition grid, the list stores the text of each row, so code that changes P->p
  // must also renew the matching entry of items.
  for (int32_t i = 1; i <= P->dimen; ++i) w.items.push_back(PermutationRow(*P, i));
  w.itemIndex = -1;
  w.shown = P;
  w.shownNumber = P->oznaka_tabele;
}

void PermutationEditorDoubleClick(int index) {
  PermutationWindowModel& w = PermutationWindow();
  clu1* P = w.shown;
  // Membership in PermutationList is tested before P->dimen is read, as shown may point to a
  // permutation that is gone. The size test makes sure that index fits both items and p.
  if (!w.listBoxVisible || !P || P != CurrentPermutation || !ListContains(PermutationList, P) ||
      !ObjectUsable(P, w.shownNumber) || P->dimen != static_cast<int32_t>(w.items.size()) ||
      index < 0 || index >= P->dimen)
    return;
  const int32_t n = P->dimen;
  const int32_t k = index + 1;
  const int32_t a = P->p[k];
  // Starting from a means that a dialog confirmed without a change ends in the c == a test below
  // and does nothing.
  int32_t c = a;
  const std::string caption = "Interchanging two vertices in permutation ";
  // The choice by network vertex is offered only when the network has as many vertices as the
  // permutation; otherwise a plain number is asked.
  const bool asked = CurrentNetwork && CurrentNetwork->dimen == n
                         ? InputVertexOfNetwork(c, caption)
                         : InputInteger(caption, "Interchange vertices " + IntStr(a) + " and ", c);
  // The dialogs ran other code: check the permutation again before writing to it.
  if (!asked || c < 1 || c > n || c == a || P != CurrentPermutation ||
      !ListContains(PermutationList, P) || !ObjectUsable(P, w.shownNumber) || P->dimen != n)
    return;
  // Finds the position that holds c, and must run before p[k] is overwritten, or it could find k
  // itself. With 3 1 2 and a double click on index 0, k is 1 and a is 3; the answer 2 is found at
  // i = 3, and the result is 2 1 3.
  int32_t i = 1;
  while (i <= n && P->p[i] != c) ++i;
  if (i > n) return;
  P->p[i] = a;
  w.items[i - 1] = PermutationRow(*P, i);
  P->p[k] = c;
  // Both halves of the exchange are logged, position i first. Between the two lines a stands at
  // two positions, so replaying just one of them does not leave a permutation.
  WriteSessionLog(PermutationPutLog{P->oznaka_tabele, i, a}.Format());
  WriteSessionLog(PermutationPutLog{P->oznaka_tabele, k, c}.Format());
  w.items[k - 1] = PermutationRow(*P, k);
  w.itemIndex = index;
}

void PermutationWindowActivate() {
  const PermutationWindowModel& w = PermutationWindow();
  if (!w.visible || !w.listBoxVisible) return;
  const clu1* P = CurrentPermutation;
  // The caption test catches a renamed permutation, the pointer test another one that has the same
  // name.
  if (!P || w.caption != "Editing Permutation: " + P->vsebina || w.shown != P ||
      !ObjectUsable(P, w.shownNumber))
    FillPermutationEditor();
}

bool PermutationWindowToReport() { return PermutationWindowSaveAs(""); }

bool PermutationWindowSaveAs(const std::string& fileName) {
  return SaveWindowListing(PermutationWindowName, PermutationWindow(), fileName);
}

}  // namespace omrex

/*
 * Shows two windows, a grid and a list, each with a memo, over models that live outside the
 * widgets. The constructors hand the base class callbacks that read the model when called. User
 * actions go to free functions that work on the model, and where the display can change, Sync then
 * brings the widgets level with it.
 */
#include "qt/partition_window.h"

#include <QListView>

#include "model/windows/partition_window.h"

namespace omrex {

// ---------------------------------------------------------------- PartitionForm

PartitionForm::PartitionForm(QWidget* parent)
    : GridForm(
          PartitionWindowName,
          []() -> const std::vector<std::string>& { return PartitionWindow().memo; },
          GridCells{
              [] { return PartitionWindow().rows; },
              [] { return PartitionWindow().columns; },
              PartitionGridCell,
              PartitionGridGetEditText,
              PartitionGridSetEditText,
          },
          [] {
            const PartitionWindowModel& w = PartitionWindow();
            return GridWindowState{w.caption, w.visible, w.fileMenuVisible, w.redisplayVisible,
                                   w.gridVisible, w.revision};
          },
          PartitionGridGeometry, parent) {
  SetWindowColour(this, Qt::white);
  // Forced, so the first fill does not depend on how the model's revision compares with the form's
  // starting one.
  Sync(true);
}

void PartitionForm::Activate() { PartitionWindowActivate(); }

// Clears just the flag; the model keeps its rows and memo.
void PartitionForm::Closed() { PartitionWindow().visible = false; }

void PartitionForm::Save1Click() { PartitionWindowToReport(); }

void PartitionForm::SaveAs1Click() { SaveListingAs(PartitionWindowSaveAs); }

void PartitionForm::Redisplay1Click() {
  PartitionRedisplay();
  Sync();
}

// ---------------------------------------------------------------- PermutationForm

PermutationForm::PermutationForm(QWidget* parent)
    : ListForm(
          PermutationWindowName,
          []() -> const std::vector<std::string>& { return PermutationWindow().memo; },
          []() -> const std::vector<std::string>& { return PermutationWindow().items; }, parent) {
  ListBox()->setCursor(Qt::PointingHandCursor);
  Sync(true);
}

void PermutationForm::Sync(bool force) {
  const PermutationWindowModel& w = PermutationWindow();
  // Any difference counts, not just a higher number: with revision_ 4 and w.revision 5 both lists
  // reload and 5 is kept, so the next unforced call skips the reload.
  const bool rebuilt = force || w.revision != revision_;
  if (rebuilt) {
    revision_ = w.revision;
    MemoModel()->Reload();
    Items()->Reload();
  }
  ShowState(w.caption, w.visible, w.fileMenuVisible, w.redisplayVisible, w.listBoxVisible, rebuilt);
}

void PermutationForm::ListBox1DblClick(int row) {
  PermutationEditorDoubleClick(row);
  const PermutationWindowModel& w = PermutationWindow();
  // A changed revision means the double click replaced contents, which needs the full Sync;
  // otherwise refreshing the items is enough.
  if (w.revision != revision_) {
    Sync();
  } else {
    Items()->Refresh();
  }
  // Tested after the reload, against the new row count: with 3 rows, -1 or 3 leaves the current
  // row alone.
  if (w.itemIndex >= 0 && w.itemIndex < Items()->rowCount())
    ListBox()->setCurrentIndex(Items()->index(w.itemIndex));
}

void PermutationForm::Activate() { PermutationWindowActivate(); }

void PermutationForm::Closed() { PermutationWindow().visible = false; }

void PermutationForm::Save1Click() { PermutationWindowToReport(); }

void PermutationForm::SaveAs1Click() { SaveListingAs(PermutationWindowSaveAs); }

void PermutationForm::Redisplay1Click() {
  PermutationRedisplay();
  Sync();
}

}  // namespace omrex

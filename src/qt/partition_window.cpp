#include "qt/partition_window.h"

#include <QHeaderView>
#include <QListView>
#include <QTableView>

#include "model/partition_window.h"
#include "model/reldecl.h"

namespace omrex {

// ---------------------------------------------------------------- PartitionForm

PartitionForm::PartitionForm(QWidget* parent)
    : ObjectForm(
          PartitionWindowName,
          []() -> const std::vector<std::string>& { return PartitionWindow().memo; }, parent) {
  cells_ = new GridModel(GridCells{
                             [] { return PartitionWindow().rows; },
                             [] { return PartitionWindow().columns; },
                             PartitionGridCell,
                             PartitionGridGetEditText,
                             PartitionGridSetEditText,
                         },
                         this);
  grid_ = NewEditGrid(this, cells_);
  AddEditor(grid_);
  SetWindowColour(this, Qt::white);
  Sync(true);
}

void PartitionForm::ApplyGridGeometry() {
  SetGridGeometry(grid_, PartitionGridGeometry(grid_->logicalDpiY()));
}

void PartitionForm::Sync(bool force) {
  const PartitionWindowModel& w = PartitionWindow();
  const bool rebuilt = force || w.revision != revision_;
  if (rebuilt) {
    revision_ = w.revision;
    MemoModel()->Reload();
    cells_->Reload();
    ApplyGridGeometry();
  }
  ShowState(w.caption, w.visible, w.fileMenuVisible, w.redisplayVisible, w.gridVisible, rebuilt);
}

void PartitionForm::Activate() { PartitionWindowActivate(); }

void PartitionForm::Closed() { PartitionWindow().visible = false; }

void PartitionForm::Save1Click() { PartitionWindowToReport(); }

void PartitionForm::SaveAs1Click() {
  const std::string file = AskListingFileName();
  if (!file.empty()) PartitionWindowSaveAs(file);
}

void PartitionForm::Redisplay1Click() {
  PartitionRedisplay();
  Sync();
}

void PartitionForm::ApplyLook() {
  const MainWindowLook look = CurrentMainLook();
  ApplyMemoLook(look);
  ApplyGridLook(grid_, cells_, look, PartitionGridGeometry(grid_->logicalDpiY()).fontHeight);
}

// ---------------------------------------------------------------- PermutationForm

PermutationForm::PermutationForm(QWidget* parent)
    : ObjectForm(
          PermutationWindowName,
          []() -> const std::vector<std::string>& { return PermutationWindow().memo; }, parent) {
  items_ = new LinesModel(
      []() -> const std::vector<std::string>& { return PermutationWindow().items; }, this);
  list_ = NewLinesView(this, items_, "ListBox1");
  list_->setCursor(Qt::PointingHandCursor);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  connect(list_, &QListView::doubleClicked, this,
          [this](const QModelIndex& index) { ListBox1DblClick(index.row()); });
  AddEditor(list_);
  Sync(true);
}

void PermutationForm::Sync(bool force) {
  const PermutationWindowModel& w = PermutationWindow();
  const bool rebuilt = force || w.revision != revision_;
  if (rebuilt) {
    revision_ = w.revision;
    MemoModel()->Reload();
    items_->Reload();
  }
  ShowState(w.caption, w.visible, w.fileMenuVisible, w.redisplayVisible, w.listBoxVisible, rebuilt);
}

void PermutationForm::ListBox1DblClick(int row) {
  PermutationEditorDoubleClick(row);
  const PermutationWindowModel& w = PermutationWindow();
  if (w.revision != revision_) {
    Sync();
  } else {
    items_->Refresh();
  }
  if (w.itemIndex >= 0 && w.itemIndex < items_->rowCount())
    list_->setCurrentIndex(items_->index(w.itemIndex));
}

void PermutationForm::Activate() { PermutationWindowActivate(); }

void PermutationForm::Closed() { PermutationWindow().visible = false; }

void PermutationForm::Save1Click() { PermutationWindowToReport(); }

void PermutationForm::SaveAs1Click() {
  const std::string file = AskListingFileName();
  if (!file.empty()) PermutationWindowSaveAs(file);
}

void PermutationForm::Redisplay1Click() {
  PermutationRedisplay();
  Sync();
}

void PermutationForm::ApplyLook() {
  const MainWindowLook look = CurrentMainLook();
  ApplyMemoLook(look);
  list_->setFont(ObjectWindowFont(look));
  SetViewColours(list_, look.listBackground, look.selectorText);
}

}  // namespace omrex

#include "qt/vector_window.h"

#include <QHeaderView>
#include <QTableView>

#include "model/vector_window.h"

namespace omrex {

VectorForm::VectorForm(QWidget* parent)
    : ObjectForm(
          VectorWindowName, []() -> const std::vector<std::string>& { return VectorWindow().memo; },
          parent) {
  cells_ = new GridModel(GridCells{
                             [] { return VectorWindow().rows; },
                             [] { return VectorWindow().columns; },
                             VectorGridCell,
                             VectorGridGetEditText,
                             VectorGridSetEditText,
                         },
                         this);
  grid_ = NewEditGrid(this, cells_);
  AddEditor(grid_);
  Sync(true);
}

void VectorForm::ApplyGridGeometry() {
  SetGridGeometry(grid_, VectorGridGeometry(grid_->logicalDpiY()));
}

void VectorForm::Sync(bool force) {
  const VectorWindowModel& w = VectorWindow();
  const bool rebuilt = force || w.revision != revision_;
  if (rebuilt) {
    revision_ = w.revision;
    MemoModel()->Reload();
    cells_->Reload();
    ApplyGridGeometry();
  }
  ShowState(w.caption, w.visible, w.fileMenuVisible, w.redisplayVisible, w.gridVisible, rebuilt);
}

void VectorForm::Activate() { VectorWindowActivate(); }

void VectorForm::Closed() { VectorWindow().visible = false; }

void VectorForm::Save1Click() { VectorWindowToReport(); }

void VectorForm::SaveAs1Click() {
  const std::string file = AskListingFileName();
  if (!file.empty()) VectorWindowSaveAs(file);
}

void VectorForm::Redisplay1Click() {
  VectorRedisplay();
  Sync();
}

void VectorForm::ApplyLook() {
  const MainWindowLook look = CurrentMainLook();
  ApplyMemoLook(look);
  ApplyGridLook(grid_, cells_, look, VectorGridGeometry(grid_->logicalDpiY()).fontHeight);
}

}  // namespace omrex

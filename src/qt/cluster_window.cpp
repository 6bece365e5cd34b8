#include "qt/cluster_window.h"

#include <QListView>

#include "model/cluster_ops.h"
#include "model/partition_window.h"

namespace omrex {

ClusterForm::ClusterForm(QWidget* parent)
    : ObjectForm(
          ClusterWindowName,
          []() -> const std::vector<std::string>& { return ClusterWindow().memo; }, parent) {
  items_ = new LinesModel([]() -> const std::vector<std::string>& { return ClusterWindow().items; },
                          this);
  list_ = NewLinesView(this, items_, "ListBox1");
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  list_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  connect(list_, &QListView::doubleClicked, this,
          [this](const QModelIndex& index) { ListBox1DblClick(index.row()); });
  AddEditor(list_);
  Sync(true);
}

void ClusterForm::Sync(bool force) {
  const ClusterWindowModel& w = ClusterWindow();
  const Shown now{w.caption, w.visible, w.listBoxVisible, w.memo.size(), w.items.size()};
  const bool rebuilt = force || !synced_ || !(now == shown_);
  if (rebuilt) {
    shown_ = now;
    synced_ = true;
    MemoModel()->Reload();
    items_->Reload();
  }
  ShowState(w.caption, w.visible, w.fileMenuVisible, w.redisplayVisible, w.listBoxVisible, rebuilt);
  if (rebuilt && w.listBoxVisible && w.itemIndex >= 0 && w.itemIndex < items_->rowCount())
    list_->setCurrentIndex(items_->index(w.itemIndex));
}

void ClusterForm::ListBox1DblClick(int row) {
  ClusterEditorDoubleClick(row);
  Sync(true);
  emit modelsChanged();
}

void ClusterForm::Activate() { ClusterWindowActivate(); }

void ClusterForm::Closed() { ClusterWindow().visible = false; }

void ClusterForm::Save1Click() { ClusterWindowToReport(); }

void ClusterForm::SaveAs1Click() {
  const std::string file = AskListingFileName();
  if (!file.empty()) ClusterWindowSaveAs(file);
}

void ClusterForm::Redisplay1Click() {
  ClusterRedisplay();
  Sync(true);
}

void ClusterForm::ApplyLook() {
  const MainWindowLook look = CurrentMainLook();
  ApplyMemoLook(look);
  list_->setFont(ObjectWindowFont(look));
  SetViewColours(list_, look.listBackground, look.selectorText);
}

}  // namespace omrex

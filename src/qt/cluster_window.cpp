/*
 * Binds a list form to the cluster window's model: callbacks fetch its lines, and Sync reloads the
 * views when a snapshot of the model differs from the last one. Commands change the model first,
 * then force a Sync.
 */
#include "qt/cluster_window.h"

#include <QListView>

#include "model/commands/cluster_ops.h"
#include "model/windows/partition_window.h"

namespace omrex {

ClusterForm::ClusterForm(QWidget* parent)
    : ListForm(
          ClusterWindowName,
          []() -> const std::vector<std::string>& { return ClusterWindow().memo; },
          []() -> const std::vector<std::string>& { return ClusterWindow().items; }, parent) {
  Sync(true);
}

void ClusterForm::Sync(bool force) {
  const ClusterWindowModel& w = ClusterWindow();
  // Lines count by number alone: 12 items edited in place compare equal, so such a change needs
  // force.
  const Shown now{w.caption, w.visible, w.listBoxVisible, w.memo.size(), w.items.size()};
  const bool rebuilt = force || !synced_ || !(now == shown_);
  if (rebuilt) {
    shown_ = now;
    synced_ = true;
    MemoModel()->Reload();
    Items()->Reload();
  }
  ShowState(w.caption, w.visible, w.fileMenuVisible, w.redisplayVisible, w.listBoxVisible, rebuilt);
  // Without a rebuild the user's selection stays; with 5 rows, only indexes 0 to 4 are taken.
  if (rebuilt && w.listBoxVisible && w.itemIndex >= 0 && w.itemIndex < Items()->rowCount())
    ListBox()->setCurrentIndex(Items()->index(w.itemIndex));
}

void ClusterForm::ListBox1DblClick(int row) {
  ClusterEditorDoubleClick(row);
  Sync(true);
  emit modelsChanged();
}

void ClusterForm::Activate() { ClusterWindowActivate(); }

// The lines stay in the model; the changed flag makes the next Sync reload.
void ClusterForm::Closed() { ClusterWindow().visible = false; }

void ClusterForm::Save1Click() { ClusterWindowToReport(); }

void ClusterForm::SaveAs1Click() { SaveListingAs(ClusterWindowSaveAs); }

void ClusterForm::Redisplay1Click() {
  ClusterRedisplay();
  Sync(true);
}

}  // namespace omrex

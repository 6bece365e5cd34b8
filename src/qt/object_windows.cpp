/*
 * Keeps the object windows in step with the toolkit-free models behind them. Commands and handlers
 * change the models. SyncAll then lets the five object forms read their models again, while the
 * text viewer is filled only when ShowNetworkView is called. A form that reports modelsChanged
 * triggers SyncAll for its siblings, since a handler run in one window can change what another
 * shows. A refreshed selector takes a narrower path: only the window for that kind of object is
 * checked, then activated and synced if what it shows is no longer valid.
 */
#include "qt/object_windows.h"

#include "model/commands/hierarchy.h"
#include "model/core/object_lists.h"
#include "model/core/program_state.h"
#include "model/windows/network_view.h"
#include "model/windows/partition_window.h"
#include "model/windows/vector_window.h"
#include "qt/cluster_window.h"
#include "qt/hierarchy_window.h"
#include "qt/partition_window.h"
#include "qt/qt_frontend.h"
#include "qt/text_viewer.h"
#include "qt/vector_window.h"
#include "qt/window_place.h"

namespace omrex {

void ShowNetworkView(TextViewerWindow& viewer, const NetworkViewText& view) {
  viewer.ApplyFont();
  viewer.SetCaption(view.caption);
  viewer.SetLines(view.lines);
  ShowInFront(viewer);
}

ObjectWindows::ObjectWindows(QtFrontend* frontend, QObject* parent)
    : QObject(parent),
      partition_(std::make_unique<PartitionForm>()),
      permutation_(std::make_unique<PermutationForm>()),
      vector_(std::make_unique<VectorForm>()),
      cluster_(std::make_unique<ClusterForm>()),
      hierarchy_(std::make_unique<HierarchyForm>()),
      viewer_(std::make_unique<TextViewerWindow>("Form2")) {
  // The casts give the braced list one element type. The hierarchy window is left out because it
  // reports through verticesListed instead, and the viewer only displays text.
  for (ObjectForm* form :
       {static_cast<ObjectForm*>(partition_.get()), static_cast<ObjectForm*>(permutation_.get()),
        static_cast<ObjectForm*>(vector_.get()), static_cast<ObjectForm*>(cluster_.get())})
    connect(form, &ObjectForm::modelsChanged, this, &ObjectWindows::SyncAll);
  // Placed when the program shows, beside the windows shown then; the windows shown since
  // may stand there.
  for (QWidget* window : Windows()) KeepClearWhenShown(*window);
  // The cluster window is forced to reload even if its model does not count as rebuilt. SyncAll
  // then brings the others up to date.
  connect(hierarchy_.get(), &HierarchyForm::verticesListed, this, [this] {
    cluster_->Sync(true);
    SyncAll();
  });
  if (frontend != nullptr) {
    frontend->RegisterWindow(partition_.get());
    frontend->RegisterWindow(permutation_.get());
    frontend->RegisterWindow(vector_.get());
    frontend->RegisterWindow(cluster_.get());
    frontend->RegisterWindow(hierarchy_.get());
    frontend->RegisterWindow(viewer_.get());
    connect(frontend, &QtFrontend::selectorRefreshed, this, &ObjectWindows::SelectorRefreshed);
  }
}

// Defined here because the header only forward-declares the window classes, and unique_ptr needs
// the complete types to delete them.
ObjectWindows::~ObjectWindows() = default;

void ObjectWindows::SyncAll() {
  partition_->Sync();
  permutation_->Sync();
  vector_->Sync();
  cluster_->Sync();
  hierarchy_->Sync();
}

void ObjectWindows::ShowNetworkView(const NetworkViewText& view) {
  omrex::ShowNetworkView(*viewer_, view);
}

std::vector<QWidget*> ObjectWindows::Windows() const {
  return {partition_.get(), permutation_.get(), vector_.get(), cluster_.get(), hierarchy_.get(),
          viewer_.get()};
}

// A window must never show rows of an object that is gone: when its object left the list,
// it is activated, which shows the current object instead (or closes the window).
void ObjectWindows::SelectorRefreshed(ObjectKind kind) {
  // The partition, permutation and vector cases act only on a visible window that is showing its
  // editor. Activation comes before Sync, because it changes the model that Sync then displays.
  switch (kind) {
    case ObjectKind::Partition:
      if (PartitionWindow().gridVisible && PartitionWindow().visible && !PartitionGridValid()) {
        PartitionWindowActivate();
        partition_->Sync();
      }
      break;
    case ObjectKind::Permutation: {
      const PermutationWindowModel& w = PermutationWindow();
      if (w.listBoxVisible && w.visible && !ListContains(PermutationList, w.shown)) {
        PermutationWindowActivate();
        permutation_->Sync();
      }
      break;
    }
    case ObjectKind::Vector:
      if (VectorWindow().gridVisible && VectorWindow().visible && !VectorGridValid()) {
        VectorWindowActivate();
        vector_->Sync();
      }
      break;
    case ObjectKind::Hierarchy:
      if (!HierarchyRowsValid()) {
        HierarchyWindowActivate();
        hierarchy_->Sync();
      }
      break;
    default:
      break;
  }
}

}  // namespace omrex

// The windows that show and edit one object, created once at start and kept for the whole
// run: the partition (Form3), permutation (Form5), vector (Form12), cluster (Form6) and
// hierarchy (Form7) windows, and the text viewer (Form2) in which network views appear.
//
// The toolkit-free handlers (ViewPartition, ShowVectorEditor, ViewCluster,
// ShowHierarchyTree, ...) change the window models; the Qt windows show them after
// SyncAll. The main window calls SyncAll after every command it runs, so a View or Edit
// command, or a replayed one, shows its window.
#pragma once

#include <QObject>
#include <memory>
#include <vector>

#include "model/session/frontend.h"

class QWidget;

namespace omrex {

struct NetworkViewText;
class QtFrontend;
class TextViewerWindow;
class PartitionForm;
class PermutationForm;
class VectorForm;
class ClusterForm;
class HierarchyForm;

// Shows a network view in the viewer: its caption and lines, the window shown and raised.
void ShowNetworkView(TextViewerWindow& viewer, const NetworkViewText& view);

class ObjectWindows : public QObject {
  Q_OBJECT
 public:
  // With a frontend the windows are disabled while a command runs, and a refreshed
  // selector makes a window that shows a disposed object show the current one.
  explicit ObjectWindows(QtFrontend* frontend = nullptr, QObject* parent = nullptr);
  ~ObjectWindows() override;

  PartitionForm* Partition() const { return partition_.get(); }
  PermutationForm* Permutation() const { return permutation_.get(); }
  VectorForm* Vector() const { return vector_.get(); }
  ClusterForm* Cluster() const { return cluster_.get(); }
  HierarchyForm* Hierarchy() const { return hierarchy_.get(); }
  TextViewerWindow* NetworkViewer() const { return viewer_.get(); }

  // Every window shows its model; windows whose model was rebuilt reload and come to the
  // front.
  void SyncAll();
  // ShowNetworkView in the viewer.
  void ShowNetworkView(const NetworkViewText& view);
  // The windows, partition, permutation, vector, cluster, hierarchy and the viewer.
  std::vector<QWidget*> Windows() const;

 private:
  void SelectorRefreshed(ObjectKind kind);

  std::unique_ptr<PartitionForm> partition_;
  std::unique_ptr<PermutationForm> permutation_;
  std::unique_ptr<VectorForm> vector_;
  std::unique_ptr<ClusterForm> cluster_;
  std::unique_ptr<HierarchyForm> hierarchy_;
  std::unique_ptr<TextViewerWindow> viewer_;
};

}  // namespace omrex

// The hierarchy window Form7: a tree view over the rows of HierarchyWindow(), with the
// File and Edit menus. Every node is one row of the toolkit-free model; the tree model
// converts only the rows a view draws, so a hierarchy of any size opens at once.
#pragma once

#include <QAbstractItemModel>
#include <QMainWindow>
#include <cstdint>
#include <string>
#include <vector>

class QAction;
class QTreeView;

namespace omrex {

class HierarchyTreeModel : public QAbstractItemModel {
  Q_OBJECT
 public:
  using QAbstractItemModel::QAbstractItemModel;

  QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // The index of a row of the window model (-1 or out of range: invalid); the row of an index.
  QModelIndex IndexOfRow(int32_t row) const;
  static int32_t RowOf(const QModelIndex& index);
  // Takes over the rows anew.
  void Reload();
  // The text of one row changed.
  void RowChanged(int32_t row);

 private:
  // The tree's shape as taken over at the last Reload, so the view never sees the window
  // model change under it between two reloads.
  int32_t rows_ = 0;
  std::vector<int32_t> parent_;      // row of each row's parent, -1 for the root
  std::vector<int32_t> index_;       // position among its parent's children
  std::vector<int32_t> childStart_;  // children of r: childRows_[childStart_[r] ..]
  std::vector<int32_t> childRows_;
};

class HierarchyForm : public QMainWindow {
  Q_OBJECT
 public:
  explicit HierarchyForm(QWidget* parent = nullptr);

  QTreeView* Tree() const { return tree_; }
  HierarchyTreeModel* Nodes() const { return nodes_; }
  // Shows the window model's state; without force the tree is reloaded when it shows
  // other rows than at the last call.
  void Sync(bool force = false);
  // The row of the selected node, -1 for none.
  int32_t SelectedRow() const;
  void SelectRow(int32_t row);

  // The handlers, on the selected node.
  void TreeView1DblClick();
  void ChangeName1Click();
  void ChangeType1Click();
  void ShowSubtree1Click();
  void Up1Click();
  void DownClick();
  void Save1Click();
  void SaveAs1Click();

 signals:
  // The vertices of a node were listed in the cluster window.
  void verticesListed();

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void ApplyLook();
  void AfterPush();

  HierarchyTreeModel* nodes_;
  QTreeView* tree_;
  QAction* showSubtree_;
  const void* shownHierarchy_ = nullptr;
  int32_t shownNumber_ = 0;
  size_t shownRows_ = 0;
  std::string shownCaption_;
  bool synced_ = false;
};

}  // namespace omrex

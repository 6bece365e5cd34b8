/*
 * Shows the rows of HierarchyWindow() as a tree and hands menu choices and mouse actions to the
 * hierarchy commands. HierarchyTreeModel copies the shape of the tree in Reload but reads the node
 * texts live, and it keeps a row's number as the internal id of its QModelIndex. HierarchyForm
 * acts on the tree's current row: a command changes the shared model, then the form refreshes that
 * row, or reloads the tree after a push. Sync brings the window into line with the shared model,
 * its visibility included, and runs again on activation.
 */
#include "qt/hierarchy_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTreeView>

#include "model/commands/hierarchy.h"
#include "model/session/options.h"
#include "model/windows/partition_window.h"
#include "qt/object_form.h"
#include "qt/qt_text.h"
#include "qt/window_place.h"

namespace omrex {

// ---------------------------------------------------------------- HierarchyTreeModel

QModelIndex HierarchyTreeModel::index(int row, int column, const QModelIndex& parent) const {
  // The top level holds only row 0, with id 0. The children of row p are the slice of childRows_
  // from childStart_[p] up to childStart_[p + 1]: with childStart_ {0, 2, 2, 2} and childRows_ {1,
  // 2}, row 1 under p = 0 reads childRows_[0 + 1], so its id is 2, while p = 1 has 2 - 2 = 0
  // children.
  if (column != 0 || row < 0 || rows_ == 0) return {};
  if (!parent.isValid()) return row == 0 ? createIndex(0, 0, quintptr{0}) : QModelIndex();
  const auto p = static_cast<size_t>(parent.internalId());
  if (p + 1 >= childStart_.size() || row >= childStart_[p + 1] - childStart_[p]) return {};
  const int32_t r = childRows_[static_cast<size_t>(childStart_[p] + row)];
  return createIndex(row, 0, static_cast<quintptr>(r));
}

QModelIndex HierarchyTreeModel::parent(const QModelIndex& child) const {
  if (!child.isValid()) return {};
  const auto r = static_cast<size_t>(child.internalId());
  if (r >= parent_.size() || parent_[r] < 0) return {};
  // A QModelIndex needs the parent's place among its own siblings, which index_ holds; p itself
  // goes in as the id.
  const int32_t p = parent_[r];
  return createIndex(index_[static_cast<size_t>(p)], 0, static_cast<quintptr>(p));
}

int HierarchyTreeModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return rows_ > 0 ? 1 : 0;
  if (parent.column() != 0) return 0;
  const auto p = static_cast<size_t>(parent.internalId());
  if (p + 1 >= childStart_.size()) return 0;
  return childStart_[p + 1] - childStart_[p];
}

int HierarchyTreeModel::columnCount(const QModelIndex&) const { return 1; }

QVariant HierarchyTreeModel::data(const QModelIndex& index, int role) const {
  // The text is looked up when the view asks, so a renamed node needs only RowChanged. The bound
  // is checked against the live rows, whose number may have changed since Reload.
  if (role != Qt::DisplayRole || !index.isValid() || !HierarchyRowsValid()) return {};
  const HierarchyWindowModel& w = HierarchyWindow();
  const auto r = static_cast<size_t>(index.internalId());
  if (r >= w.rows.size()) return {};
  return Qs(HierNodeText(w.rows[r].node));
}

// Must give the same row, column and id as index() does for this node, because Qt compares all
// three when it matches indexes.
QModelIndex HierarchyTreeModel::IndexOfRow(int32_t row) const {
  if (row < 0 || row >= rows_ || static_cast<size_t>(row) >= parent_.size()) return {};
  return createIndex(parent_[static_cast<size_t>(row)] < 0 ? 0 : index_[static_cast<size_t>(row)],
                     0, static_cast<quintptr>(row));
}

int32_t HierarchyTreeModel::RowOf(const QModelIndex& index) {
  return index.isValid() ? static_cast<int32_t>(index.internalId()) : -1;
}

void HierarchyTreeModel::Reload() {
  beginResetModel();
  const HierarchyWindowModel& w = HierarchyWindow();
  rows_ = 0;
  parent_.clear();
  index_.clear();
  childStart_.clear();
  childRows_.clear();
  // The last row's slice ends at childStart[rows], hence one entry more than there are rows. If
  // the sizes disagree or the rows are not valid, the tree stays empty.
  if (HierarchyRowsValid() && w.childStart.size() == w.rows.size() + 1) {
    parent_.reserve(w.rows.size());
    index_.reserve(w.rows.size());
    for (const HierTreeRow& row : w.rows) {
      parent_.push_back(row.parent);
      index_.push_back(row.index);
    }
    childStart_ = w.childStart;
    childRows_ = w.childRows;
    rows_ = static_cast<int32_t>(w.rows.size());
  }
  endResetModel();
}

void HierarchyTreeModel::RowChanged(int32_t row) {
  const QModelIndex at = IndexOfRow(row);
  if (at.isValid()) emit dataChanged(at, at, {Qt::DisplayRole});
}

// ---------------------------------------------------------------- HierarchyForm

HierarchyForm::HierarchyForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName(HierarchyWindowName);
  setWindowTitle("Hierarchy");
  nodes_ = new HierarchyTreeModel(this);
  tree_ = new QTreeView(this);
  tree_->setObjectName("TreeView1");
  tree_->setModel(nodes_);
  tree_->setHeaderHidden(true);
  tree_->setUniformRowHeights(true);
  tree_->setIndentation(19);
  tree_->setMouseTracking(true);
  tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A double click lists vertices, so it must not also open or close the branch.
  tree_->setExpandsOnDoubleClick(false);
  // Mouse presses in an item view arrive at its viewport, so the filter for the right button sits
  // there and not on the tree.
  tree_->viewport()->installEventFilter(this);
  connect(tree_, &QTreeView::doubleClicked, this,
          [this](const QModelIndex&) { TreeView1DblClick(); });
  setCentralWidget(tree_);

  QMenu* file = menuBar()->addMenu("File");
  file->setObjectName("File1");
  file->menuAction()->setObjectName("File1");
  file->addAction("Append to Report", this, &HierarchyForm::Save1Click)->setObjectName("Save1");
  file->addAction("Save As", this, &HierarchyForm::SaveAs1Click)->setObjectName("SaveAs1");
  QMenu* edit = menuBar()->addMenu("Edit");
  edit->setObjectName("Edit1");
  edit->menuAction()->setObjectName("Edit1");
  QAction* a = edit->addAction("Change Type", this, &HierarchyForm::ChangeType1Click);
  a->setObjectName("ChangeType1");
  a->setShortcut(QKeySequence("Ctrl+T"));
  a = edit->addAction("Change Name", this, &HierarchyForm::ChangeName1Click);
  a->setObjectName("ChangeName1");
  a->setShortcut(QKeySequence("Ctrl+N"));
  showSubtree_ = edit->addAction("Show Subtree", this, &HierarchyForm::ShowSubtree1Click);
  showSubtree_->setObjectName("ShowSubtree1");
  showSubtree_->setShortcut(QKeySequence("Ctrl+S"));
  showSubtree_->setCheckable(true);
  a = edit->addAction("Push Up", this, &HierarchyForm::Up1Click);
  a->setObjectName("Up1");
  a->setShortcut(QKeySequence("Ctrl+U"));
  a = edit->addAction("Push Down", this, &HierarchyForm::DownClick);
  a->setObjectName("Down");
  a->setShortcut(QKeySequence("Ctrl+D"));
  MarkMenuAccelerators(*menuBar());

  resize(420, 520);
  ApplyLook();
  // Comes last because it uses the tree, its model and showSubtree_; forced, it fills the tree
  // whatever the remembered values are.
  Sync(true);
}

void HierarchyForm::Sync(bool force) {
  const HierarchyWindowModel& w = HierarchyWindow();
  // A reload resets the view and loses its open branches, so it happens only when one of the
  // remembered values differs. Changes that leave them all equal, such as a new node text, go
  // unnoticed here.
  const bool changed = force || !synced_ || w.shown != shownHierarchy_ ||
                       w.shownNumber != shownNumber_ || w.rows.size() != shownRows_ ||
                       w.caption != shownCaption_;
  if (changed) {
    synced_ = true;
    shownHierarchy_ = w.shown;
    shownNumber_ = w.shownNumber;
    shownRows_ = w.rows.size();
    shownCaption_ = w.caption;
    nodes_->Reload();
    // The reset has closed the tree; opening the root shows its children again.
    if (nodes_->rowCount() > 0) tree_->expand(nodes_->index(0, 0));
    if (w.selected >= 0) SelectRow(w.selected);
  }
  setWindowTitle(Qs(w.caption));
  // setChecked does not emit triggered, so this does not run ShowSubtree1Click.
  showSubtree_->setChecked(w.showSubtree);
  if (!w.visible) {
    if (isVisible()) hide();
    return;
  }
  // Opened, it comes in front with the keyboard; shown anew, it comes to the top.
  if (!isVisible())
    ShowInFront(*this);
  else if (changed)
    RaiseWindow(*this);
}

int32_t HierarchyForm::SelectedRow() const {
  return HierarchyTreeModel::RowOf(tree_->currentIndex());
}

void HierarchyForm::SelectRow(int32_t row) {
  const QModelIndex at = nodes_->IndexOfRow(row);
  if (!at.isValid()) return;
  // Opens the ancestors up to the root, so that the row is in view when it becomes current.
  for (QModelIndex p = at.parent(); p.isValid(); p = p.parent()) tree_->expand(p);
  tree_->setCurrentIndex(at);
}

void HierarchyForm::TreeView1DblClick() {
  const int32_t row = SelectedRow();
  if (row < 0) return;
  HierarchyTreeDoubleClick(row);
  emit verticesListed();
}

void HierarchyForm::ChangeName1Click() {
  const int32_t row = SelectedRow();
  if (row < 0) return;
  HierarchyChangeName(row);
  // The shape of the tree is unchanged, so refreshing this one row keeps the open branches.
  nodes_->RowChanged(row);
}

void HierarchyForm::ChangeType1Click() {
  const int32_t row = SelectedRow();
  if (row < 0) return;
  HierarchyChangeType(row);
  nodes_->RowChanged(row);
}

void HierarchyForm::ShowSubtree1Click() {
  HierarchyShowSubtreeClick();
  // The click has already toggled the checkable action; the model's value has the last word.
  showSubtree_->setChecked(HierarchyWindow().showSubtree);
}

// Reloads directly, since a push that keeps the number of rows would not count as a change in
// Sync. Storing the new count spares the next Sync a second reload on that account.
void HierarchyForm::AfterPush() {
  nodes_->Reload();
  shownRows_ = HierarchyWindow().rows.size();
  SelectRow(HierarchyWindow().selected);
}

void HierarchyForm::Up1Click() {
  const int32_t row = SelectedRow();
  if (row < 0) return;
  HierarchyPushUp(row);
  AfterPush();
}

void HierarchyForm::DownClick() {
  const int32_t row = SelectedRow();
  if (row < 0) return;
  HierarchyPushDown(row);
  AfterPush();
}

void HierarchyForm::Save1Click() { HierarchyWindowToReport(); }

void HierarchyForm::SaveAs1Click() {
  const std::string file = AskListingFileName();
  if (!file.empty()) HierarchyWindowSaveAs(file);
}

void HierarchyForm::ApplyLook() {
  const MainWindowLook look = CurrentMainLook();
  QFont f(Qs(Options().FontName));
  // Qt accepts only point sizes above 0; otherwise the font keeps its default size.
  if (Options().FontSize > 0) f.setPointSize(Options().FontSize);
  f.setBold(look.listBold);
  f.setItalic(look.listItalic);
  tree_->setFont(f);
  SetViewColours(tree_, look.listBackground, look.selectorText);
}

bool HierarchyForm::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) {
    // Runs before Sync, so that what it changes in the model shows at once.
    HierarchyWindowActivate();
    Sync();
    ApplyLook();
  }
  return QMainWindow::event(e);
}

bool HierarchyForm::eventFilter(QObject* watched, QEvent* e) {
  if (watched == tree_->viewport() && e->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
    // Acts on the row that was already current: the press is consumed here, so the view does not
    // move to the row under the pointer.
    TreeView1DblClick();
    return true;
  }
  return QMainWindow::eventFilter(watched, e);
}

void HierarchyForm::closeEvent(QCloseEvent* e) {
  // Without this the next Sync would find the model visible and the window hidden, and open it
  // again.
  HierarchyWindow().visible = false;
  QMainWindow::closeEvent(e);
}

}  // namespace omrex

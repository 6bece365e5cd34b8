// Building blocks shared by the windows that list and edit one object (partition, permutation,
// vector, cluster): a list model over lines of text, a table model over the cells of an
// editing grid with a delegate that hands on every change of the editor's text, and the
// window frame with its listing (Memo1), File menu and Redisplay item.
//
// The windows only bind: the toolkit-free window models (src/model/*_window.h,
// cluster_ops.h) hold the texts and run every handler.
#pragma once

#include <QAbstractListModel>
#include <QAbstractTableModel>
#include <QColor>
#include <QMainWindow>
#include <QStyledItemDelegate>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/windows/partition_window.h"
#include "qt/main_look.h"

class QAction;
class QListView;
class QMenu;
class QMenuBar;
class QStackedWidget;
class QTableView;

namespace omrex {

// The main window's look as the installed QtFrontend has it (the defaults without one).
MainWindowLook CurrentMainLook();

// Marks the accelerators of the bar's items and of its menus' items as the program's other
// menus have them (ChooseAccelerators): within the bar, and within each menu, every shown
// item gets a key of its own; a hidden item shows its caption unmarked and takes no key.
// The captions set on the actions carry no mark of their own; call again when an item is
// shown or hidden.
void MarkMenuAccelerators(QMenuBar& bar);

// A read-only list over a vector of lines owned by a toolkit-free model. Only the rows a
// view draws are converted, so a million lines cost nothing until they are shown.
class LinesModel : public QAbstractListModel {
  Q_OBJECT
 public:
  using Source = std::function<const std::vector<std::string>&()>;
  explicit LinesModel(Source source, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  // The lines changed: a reset when their number changed, else a change of every row.
  void Refresh();
  // Starts over (a new listing).
  void Reload();

 private:
  Source source_;
  int rows_ = 0;
};

// The cells of an editing grid. Row 0 of the grid (the titles) becomes the header; the
// model's row r is grid row r + 1. Column 0 is the fixed column and cannot be edited.
struct GridCells {
  std::function<int32_t()> rows;  // grid rows, the title row included
  std::function<int()> columns;
  std::function<std::string(int32_t column, int32_t row)> cell;
  std::function<std::string(int32_t column, int32_t row)> editText;
  std::function<void(int32_t column, int32_t row, const std::string& text)> setEditText;
};

class GridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit GridModel(GridCells cells, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // Takes over the grid's size and texts anew.
  void Reload();
  // Hands a change of the editor's text at index on to the window model.
  void EditTextChanged(const QModelIndex& index, const QString& text);
  void SetFixedColour(const QColor& colour) { fixedColour_ = colour; }

 private:
  GridCells cells_;
  int rows_ = 0;
  int columns_ = 0;
  QColor fixedColour_;
};

// An editor that reports every change the user makes to its text (not only the final
// one) to the GridModel, as the grid's editor does.
class LiveEditDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;
};

// A grid view set up as the editing grids are: the editor opens on the current cell, the
// vertical header is hidden, rows have one height.
QTableView* NewEditGrid(QWidget* parent, GridModel* model);

// The frame of an object window: the listing Memo1 and an editor in one place (only one
// shown), File > Append to Report / Save As, and Redisplay.
class ObjectForm : public QMainWindow {
  Q_OBJECT
 public:
  ObjectForm(const char* name, LinesModel::Source memoLines, QWidget* parent = nullptr);

  QListView* Memo() const { return memo_; }
  LinesModel* MemoModel() const { return memoModel_; }
  QMenu* File1() const { return file1_; }
  QAction* Save1() const { return save1_; }
  QAction* SaveAs1() const { return saveAs1_; }
  QAction* Redisplay1() const { return redisplay1_; }

  // Shows the window model's state. Without force the views are reloaded only when the
  // model was rebuilt since the last call.
  virtual void Sync(bool force = false) = 0;

 signals:
  // A handler run from this window may have changed what other windows show.
  void modelsChanged();

 protected:
  bool event(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

  // The window became active (FormActivate).
  virtual void Activate() = 0;
  virtual void Closed() = 0;
  virtual void Save1Click() = 0;
  virtual void SaveAs1Click() = 0;
  virtual void Redisplay1Click() = 0;
  // Fonts and colours of the memo and the editor.
  virtual void ApplyLook() = 0;

  void AddEditor(QWidget* editor);
  // Title, menus, which of memo and editor is shown, and the window's visibility; a shown
  // window is raised when raise is set.
  void ShowState(const std::string& caption, bool visible, bool fileMenuVisible,
                 bool redisplayVisible, bool editorVisible, bool raise);
  QWidget* Editor() const { return editor_; }
  // The memo's look: FontMonospacedName in FontSize, the selector colours, the list style.
  void ApplyMemoLook(const MainWindowLook& look);
  // Save As of the listing: asks the file and hands a chosen one to save.
  void SaveListingAs(const std::function<bool(const std::string&)>& save);

 private:
  QStackedWidget* stack_;
  QListView* memo_;
  LinesModel* memoModel_;
  QWidget* editor_ = nullptr;
  QMenu* file1_;
  QAction* save1_;
  QAction* saveAs1_;
  QAction* redisplay1_;
};

// What a grid window shows of its toolkit-free model.
struct GridWindowState {
  const std::string& caption;
  bool visible;
  bool fileMenuVisible;
  bool redisplayVisible;
  bool gridVisible;
  uint64_t revision;  // grows whenever the listing or the grid is rebuilt
};

// The frame of a window whose editor is a grid (partition, vector): the grid over the
// model's cells, the listing and the grid reloaded whenever the model's revision grew.
class GridForm : public ObjectForm {
  Q_OBJECT
 public:
  GridForm(const char* name, LinesModel::Source memoLines, GridCells cells,
           std::function<GridWindowState()> state, std::function<GridGeometry(int ppi)> geometry,
           QWidget* parent = nullptr);

  QTableView* Grid() const { return grid_; }
  GridModel* Cells() const { return cells_; }
  void Sync(bool force = false) override;

 protected:
  void ApplyLook() override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void ApplyGridGeometry();
  // Widens the window until every column of the grid (the Label column too) is in sight,
  // kept on its screen; never narrows it, and leaves alone a window the user has sized.
  void FitColumns();

  QSize fittedSize_;         // the size FitColumns gave the window
  bool userSized_ = false;   // the user changed the window's size

  std::function<GridWindowState()> state_;
  std::function<GridGeometry(int ppi)> geometry_;
  GridModel* cells_;
  QTableView* grid_;
  uint64_t revision_ = ~uint64_t{0};
};

// The frame of a window whose editor is a list (permutation, cluster): the list over the
// model's items, a double click handed to ListBox1DblClick.
class ListForm : public ObjectForm {
  Q_OBJECT
 public:
  ListForm(const char* name, LinesModel::Source memoLines, LinesModel::Source items,
           QWidget* parent = nullptr);

  QListView* ListBox() const { return list_; }
  LinesModel* Items() const { return items_; }
  // The double click on a row (from 0).
  virtual void ListBox1DblClick(int row) = 0;

 protected:
  void ApplyLook() override;

 private:
  LinesModel* items_;
  QListView* list_;
};

// A list view in a monospaced font with one row height (the memo and the list boxes).
QListView* NewLinesView(QWidget* parent, LinesModel* model, const char* name);
// The font of a list or grid: FontMonospacedName, in FontSize points (pixelHeight > 0: in
// pixels), with the main window's list style.
QFont ObjectWindowFont(const MainWindowLook& look, int pixelHeight = 0);
// Base and text colours of a view, when valid.
void SetViewColours(QWidget* view, const QColor& base, const QColor& text);
// The background of a window.
void SetWindowColour(QWidget* window, const QColor& colour);
// Row height, font height and column widths of an editing grid; the fixed and value
// columns are widened when the font needs more room for their text.
void SetGridGeometry(QTableView* grid, const GridGeometry& g);
// The look of an editing grid: its font (pixelHeight pixels high), the fixed column and the
// titles in the selector colour, the cells in the list colour, the text in the selector's
// text colour.
void ApplyGridLook(QTableView* grid, GridModel* cells, const MainWindowLook& look, int pixelHeight);

}  // namespace omrex

// The main window's menu bar. Its menus stand in rows: as many as fit the window's width
// in the first row, the rest in further rows below, so every menu stays in sight however
// narrow the window is (a plain QMenuBar hides those that do not fit behind a button).
// Each row is a QMenuBar of its own, so menus look and open as in any menu bar.
//
// The menus are the widget's own actions (addAction(menu->menuAction())), in order; a
// change of a caption or of a menu's visibility lays the rows out again.
//
// From the keyboard the rows are one bar: Alt and a menu's accelerator opens it whatever
// its row, and Left and Right step from the end of one row to the next (from the last to
// the first), with the menu open or with only its caption highlighted, as they step
// within a row.
#pragma once

#include <QMenuBar>
#include <QWidget>

#include <functional>
#include <vector>

class QAction;

namespace omrex {

// One row of the bar: a plain menu bar that tells how wide its items are.
class MenuBarRow : public QMenuBar {
  Q_OBJECT
 public:
  explicit MenuBarRow(QWidget* parent);
  // The width of action's item as this bar lays it out, without the spacing between items.
  int ItemWidth(QAction* action) const;
  // The width a row of these items needs, its margins and spacing included.
  int RowWidth(const std::vector<QAction*>& items) const;

  // Asked when Left or Right (forward: in reading order) would leave the row's end; true
  // when another row took the step.
  std::function<bool(MenuBarRow* row, bool forward)> stepOut;

 protected:
  void keyPressEvent(QKeyEvent* e) override;
  // A menu that is its window's default item carries its bold font into the option; the
  // caption the keyboard stands on shows as selected.
  void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
};

class WrappingMenuBar : public QWidget {
  Q_OBJECT
 public:
  explicit WrappingMenuBar(QWidget* parent = nullptr);

  // The rows in use, top to bottom (at least one).
  std::vector<MenuBarRow*> Rows() const;
  // The row that shows action; nullptr when it is hidden.
  MenuBarRow* RowOf(const QAction* action) const;
  // The visible menus in rows for a bar width pixels wide.
  std::vector<std::vector<QAction*>> Arrange(int width) const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void actionEvent(QActionEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  MenuBarRow* NewRow();
  // Moves the keyboard's place from row's active menu to the first (forward) or last menu
  // of the next row in use that has one; false when there is no other row.
  bool StepOut(MenuBarRow* row, bool forward);
  int RowHeight(int width) const;
  // Puts the menus into the rows that the current width asks for.
  void Relayout();
  void PlaceRows();

  std::vector<MenuBarRow*> rows_;          // rows_[0] always exists; unused ones hidden
  std::vector<std::vector<QAction*>> shown_;  // the menus of each row in use
};

}  // namespace omrex

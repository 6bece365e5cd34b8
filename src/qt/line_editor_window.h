// The window of the line editor (line_editor.h): the rows of one vertex in a list view over
// a table model (a vertex may have a million lines), File > Append to Report and Save As.
// A double click on a row, the right button and the middle button run the editor's
// handlers; the window shows the model again whenever it changed, and closes when its
// network is no longer the current one.
#pragma once

#include <QMainWindow>

class QListView;

namespace omrex {

class QtFrontend;
class LineRowsModel;

class LineEditorWindow : public QMainWindow {
  Q_OBJECT
 public:
  // Installs itself as the view of LineEditor() and, with a frontend, follows the network
  // selector (a disposed or replaced network closes the list).
  explicit LineEditorWindow(QtFrontend* frontend = nullptr, QWidget* parent = nullptr);
  ~LineEditorWindow() override;

  QListView* List() const { return list_; }
  // Shows the model: rows, selection, caption, shown or hidden. Shown, the window grows to
  // the width of its longest row (its least width) and is placed again, so that no row is
  // cut where the screen has the room.
  void Sync();
  // At least as wide as the longest row, which the window's placement keeps.
  QSize minimumSizeHint() const override;

  // The clicks, as the mouse makes them (tests call them too).
  void RowDoubleClicked(int row);
  void RowRightClicked(int row);
  void RowMiddleClicked(int row);

 protected:
  void changeEvent(QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void Save1Click();
  void SaveAs1Click();
  void ApplyFont();

  QListView* list_;
  LineRowsModel* model_;
  bool syncing_ = false;
};

}  // namespace omrex

#include "qt/line_editor_window.h"

#include <QAbstractListModel>
#include <QAction>
#include <QCloseEvent>
#include <QEvent>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <string_view>

#include "draw/line_editor.h"
#include "model/replay/command_record.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "qt/qpainter_canvas.h"
#include "qt/qt_frontend.h"
#include "qt/qt_text.h"
#include "qt/screen_room.h"
#include "qt/window_place.h"
#include "ui/report_commands.h"

namespace omrex {

// The rows of LineEditor() as a list model; reset whenever the editor fills its list.
class LineRowsModel : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(LineEditor().rows.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role == Qt::SizeHintRole) return rowSize_;
    if (role != Qt::DisplayRole) return {};
    const auto& rows = LineEditor().rows;
    if (index.row() < 0 || index.row() >= static_cast<int>(rows.size())) return {};
    return Qs(rows[index.row()].text);
  }
  // Every row as wide as the list's horizontal scroll range (the editor's, at least the
  // longest row in the view's font), so that no row is cut and the scroll bar reaches the
  // end of the longest one.
  void Reload(const QFontMetrics& metrics) {
    beginResetModel();
    const LineEditorModel& m = LineEditor();
    size_t longest = 0;
    for (const LineEditorRow& row : m.rows) longest = std::max(longest, row.text.size());
    longest = std::max(longest, std::string_view("      Newline").size());
    const int text = metrics.horizontalAdvance(QString(static_cast<qsizetype>(longest), '0'));
    textWidth_ = text + 2 * metrics.averageCharWidth();
    rowSize_ = QSize(std::max(m.scrollRange, text) + 2 * metrics.averageCharWidth(),
                     metrics.height() + 2);
    endResetModel();
  }
  // The width that shows the longest row whole.
  int TextWidth() const { return textWidth_; }

 private:
  QSize rowSize_;
  int textWidth_ = 0;
};

namespace {

// Runs an edit as one command: an exception or lack of memory leaves no half-made network.
void RunEdit(const std::function<bool()>& edit) { InCommandFrame(edit, "Not enough memory!"); }

}  // namespace

LineEditorWindow::LineEditorWindow(QtFrontend* frontend, QWidget* parent)
    : QMainWindow(parent), list_(new QListView(this)), model_(new LineRowsModel(this)) {
  setObjectName("LineEditor");
  list_->setObjectName("Lineslist");
  list_->setModel(model_);
  list_->setUniformItemSizes(true);  // a million rows stay quick
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  list_->setTextElideMode(Qt::ElideNone);
  list_->viewport()->installEventFilter(this);
  setCentralWidget(list_);

  QMenu* file = menuBar()->addMenu("&File");
  file->setObjectName("File1");
  file->addAction("Append to &Report", this, &LineEditorWindow::Save1Click)->setObjectName("Save1");
  file->addAction("Save &As", this, &LineEditorWindow::SaveAs1Click)->setObjectName("SaveAs1");

  resize(720, 420);
  ApplyFont();
  LineEditor().changed = [this] { Sync(); };
  if (frontend != nullptr) {
    frontend->RegisterWindow(this);
    connect(frontend, &QtFrontend::selectorRefreshed, this, [](ObjectKind kind) {
      if (kind == ObjectKind::Network && LineEditor().visible) LineEditorActivate();
    });
  }
  Sync();
}

LineEditorWindow::~LineEditorWindow() { LineEditor().changed = nullptr; }

void LineEditorWindow::ApplyFont() {
  // The look of the main window's lists; the rows are columns of digits, so the font is
  // the monospaced one, which keeps them aligned.
  const OptionsModel& o = Options();
  QFont f(Qs(o.FontMonospacedName));
  if (o.FontSize > 0) f.setPointSize(o.FontSize);
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  f.setBold(o.ListBox1FontBold);
  f.setItalic(o.ListBox1FontItalic);
  list_->setFont(f);
  QPalette p = list_->palette();
  p.setColor(QPalette::Base, QColorOf(o.ListBox1Color));
  p.setColor(QPalette::Text, QColorOf(o.ListBox1FontColor));
  list_->setPalette(p);
}

void LineEditorWindow::Sync() {
  if (syncing_) return;
  syncing_ = true;
  const LineEditorModel& m = LineEditor();
  ApplyFont();
  model_->Reload(list_->fontMetrics());
  setWindowTitle(Qs(m.caption));
  if (m.selected >= 0 && m.selected < model_->rowCount()) {
    const QModelIndex index = model_->index(m.selected);
    list_->setCurrentIndex(index);
    list_->scrollTo(index);
  }
  if (m.visible) {
    // As wide as its rows as far as the screen's free area allows (a longer row scrolls):
    // grown, it is placed again.
    const int wide = std::min(minimumSizeHint().width(), ClientRoom(*this).width());
    const bool grown = width() < wide;
    const bool opened = !isVisible();
    if (grown) resize(wide, height());
    show();
    if (grown) KeepClear(*this);
    // Opened, it comes in front with the keyboard.
    if (opened)
      ShowInFront(*this);
    else
      BringToFront(*this);
  } else {
    hide();
  }
  syncing_ = false;
}

QSize LineEditorWindow::minimumSizeHint() const {
  const int rows = model_->TextWidth() + 2 * list_->frameWidth() + list_->verticalScrollBar()->sizeHint().width();
  return QMainWindow::minimumSizeHint().expandedTo(QSize(rows, 0));
}

void LineEditorWindow::RowDoubleClicked(int row) {
  RunEdit([row] { return LineslistDblClick(row); });
}

void LineEditorWindow::RowRightClicked(int row) {
  RunEdit([row] { return LineslistChangeLine(row); });
}

void LineEditorWindow::RowMiddleClicked(int row) {
  RunEdit([row] { return LineslistSubdivide(row); });
}

bool LineEditorWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == list_->viewport()) {
    if (e->type() == QEvent::MouseButtonDblClick) {
      auto* me = static_cast<QMouseEvent*>(e);
      const QModelIndex index = list_->indexAt(me->position().toPoint());
      if (me->button() == Qt::LeftButton && index.isValid()) {
        list_->setCurrentIndex(index);
        RowDoubleClicked(index.row());
        return true;
      }
    } else if (e->type() == QEvent::MouseButtonRelease) {
      auto* me = static_cast<QMouseEvent*>(e);
      const QModelIndex index = list_->indexAt(me->position().toPoint());
      if (index.isValid() && (me->button() == Qt::RightButton || me->button() == Qt::MiddleButton)) {
        list_->setCurrentIndex(index);
        if (me->button() == Qt::RightButton)
          RowRightClicked(index.row());
        else
          RowMiddleClicked(index.row());
        return true;
      }
    }
  }
  return QMainWindow::eventFilter(watched, e);
}

void LineEditorWindow::changeEvent(QEvent* e) {
  QMainWindow::changeEvent(e);
  if (e->type() == QEvent::ActivationChange && isActiveWindow() && !syncing_) {
    ApplyFont();
    LineEditorActivate();
  }
}

void LineEditorWindow::closeEvent(QCloseEvent* e) {
  if (LineEditor().visible && !syncing_) CloseLineEditor();
  QMainWindow::closeEvent(e);
}

void LineEditorWindow::Save1Click() {
  SaveListBoxOrToReport({"Form2", Ss(windowTitle())}, LineEditorLines(), "");
}

void LineEditorWindow::SaveAs1Click() {
  SaveLinesAs({"Form2", Ss(windowTitle())}, LineEditorLines());
}

}  // namespace omrex

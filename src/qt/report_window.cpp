/*
 * Shows the report in an editable text and keeps that text and the model behind Report() in step.
 * Model changes arrive through AppendLine, ReplaceLastLine and ClearText, while the user's typing
 * goes back to the model when it is saved or when the next such change needs it. changing_ marks
 * the window's own changes, so that any other change sets edited_, and shownLines_ tells an empty
 * report from one that holds a single empty line. Font, placement, dropped files and the menu are
 * handled around this core.
 */
#include "qt/report_window.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QUrl>

#include <cstdlib>
#include <filesystem>

#include "model/session/options.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/session/report.h"
#include "qt/local_files.h"
#include "qt/qt_text.h"
#include "ui/report_commands.h"
#include "qt/window_place.h"
#include "ui/shell_state.h"

namespace omrex {

// The text and menus are made first, because the look, the command state and the placement further
// down all use them.
ReportWindow::ReportWindow(QWidget* parent) : QMainWindow(parent) {
  setObjectName(ReportWindowName);
  setWindowTitle(Qs(Report().caption));
  setAcceptDrops(true);

  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName("Memo1");
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Without an undo history the user cannot undo lines the program wrote.
  memo_->setUndoRedoEnabled(false);
  // Both the text and its viewport refuse drops, so that a dropped file reaches this window's
  // dropEvent and is not inserted as text.
  memo_->setAcceptDrops(false);
  memo_->viewport()->setAcceptDrops(false);
  // Lets eventFilter see a key before the text handles it.
  memo_->installEventFilter(this);
  setCentralWidget(memo_);
  // The signal also comes for the window's own changes. Each of those must therefore be enclosed
  // in changing_, or program output would count as the user's edit.
  connect(memo_->document(), &QTextDocument::contentsChange, this, [this](int, int, int) {
    if (!changing_) edited_ = true;
  });

  file1_ = menuBar()->addMenu("&File");
  file1_->setObjectName("File1");
  file1_->menuAction()->setObjectName("File1");
  QAction* save = file1_->addAction("&Save", this, &ReportWindow::Save1Click);
  save->setObjectName("Save1");
  QAction* saveAs = file1_->addAction("Save &As", this, &ReportWindow::SaveAs1Click);
  saveAs->setObjectName("SaveAs1");
  QAction* clear = file1_->addAction("&Empty Report", this, &ReportWindow::ClearReport1Click);
  clear->setObjectName("ClearReport1");

  QMenu* edit = menuBar()->addMenu("&Edit");
  edit->setObjectName("Edit1");
  edit->addAction("Cu&t", memo_, &QPlainTextEdit::cut)->setObjectName("Cut1");
  edit->addAction("&Copy", memo_, &QPlainTextEdit::copy)->setObjectName("Copy1");
  edit->addAction("&Paste", memo_, &QPlainTextEdit::paste)->setObjectName("Paste1");
  edit->addAction("Select &All", memo_, &QPlainTextEdit::selectAll)->setObjectName("SelectAll1");

  stop_ = menuBar()->addAction("Stop and Exit Omrex", this, &ReportWindow::StopandExitOmrex1Click);
  stop_->setObjectName("StopandExitOmrex1");
  stop_->setVisible(false);

  const WindowGeometry start = DefaultGeometry(ReportWindowName);
  // The default height leaves out the menu bar, but a main window's size includes it: 400 with a
  // 22 pixel menu bar gives 422.
  resize(start.ClientWidth, start.ClientHeight + menuBar()->sizeHint().height());
  ApplyTextLook();
  // The window may be made while a command is already running, so the menu starts from the model's
  // state.
  SetCommandRunning(Report().commandRunning);

  // A report shows the window behind the one the user works in, which keeps the keyboard: a
  // window manager gives none to it as it maps it, its first time too. (Qt hands the
  // attribute to the window system only as it makes the window.) Asked for, it is made
  // active (ShowInFront).
  setAttribute(Qt::WA_ShowWithoutActivating);
  // Made at once with its frame at the screen's corner, until the settings file or the
  // first showing of the main window place it, so that a frame written is one read back.
  PlaceStored(*this, 0, 0);
  const std::filesystem::path ini = std::filesystem::path(WorkDir) / "omrex.ini";
  std::error_code ec;
  // An empty WorkDir would make the path relative to the current directory, so it is tested first.
  // The overload with ec does not throw; on failure the default placement stays.
  if (!WorkDir.empty() && std::filesystem::is_regular_file(ini, ec)) LoadIni(ini.string());
}

// ---------------------------------------------------------------- text

void ReportWindow::InsertLine(const QString& line) {
  changing_ = true;
  // A cursor of its own is used, so the user's selection is not replaced by the new line.
  QTextCursor c(memo_->document());
  c.movePosition(QTextCursor::End);
  // An empty document already has one block, which the first line fills; later lines open a new
  // one. The count decides, not the text, so an empty first line still gets its own block.
  if (shownLines_ > 0) c.insertBlock();
  c.insertText(line);
  changing_ = false;
  ++shownLines_;
}

void ReportWindow::ScrollToEnd() {
  QScrollBar* bar = memo_->verticalScrollBar();
  bar->setValue(bar->maximum());
}

std::vector<std::string> ReportWindow::MemoLines() const {
  std::vector<std::string> lines;
  // Splitting an empty text would give one empty line instead of none.
  if (memo_->document()->isEmpty()) return lines;
  const QStringList parts = memo_->toPlainText().split('\n');
  lines.reserve(static_cast<size_t>(parts.size()));
  for (const QString& p : parts) lines.push_back(Ss(p));
  return lines;
}

void ReportWindow::AppendLine(const std::string& line) {
  if (edited_) {
    // The model already holds line after its unedited text.
    std::vector<std::string> lines = MemoLines();
    // Counted before line is added, as InsertLine below adds one itself. If the model had "a", "b"
    // and the user made it "a", "x", appending "c" stores "a", "x", "c", with shownLines_ going
    // from 2 to 3.
    shownLines_ = lines.size();
    lines.push_back(line);
    Report().SetLines(std::move(lines));
    edited_ = false;
  }
  InsertLine(Qs(line));
  ScrollToEnd();
}

void ReportWindow::ReplaceLastLine(const std::string& line) {
  // As in AppendLine, the model gets the user's text with the change applied. Here the new line
  // takes the place of the last one, or becomes the sole line if the user emptied the text.
  if (edited_) {
    std::vector<std::string> lines = MemoLines();
    shownLines_ = lines.size();
    if (lines.empty()) {
      lines.push_back(line);
    } else {
      lines.back() = line;
    }
    Report().SetLines(std::move(lines));
    edited_ = false;
  }
  // With nothing shown there is no line to replace, so the line is added and counted.
  if (shownLines_ == 0) {
    InsertLine(Qs(line));
  } else {
    changing_ = true;
    QTextCursor c(memo_->document()->lastBlock());
    // Selects the last block from start to end, so that insertText replaces its text and leaves
    // the lines before it alone.
    c.movePosition(QTextCursor::StartOfBlock);
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.insertText(Qs(line));
    changing_ = false;
  }
  ScrollToEnd();
}

// Edits not yet taken over are discarded here. clear() also fires contentsChange, hence the guard
// around it.
void ReportWindow::ClearText() {
  changing_ = true;
  memo_->clear();
  changing_ = false;
  shownLines_ = 0;
  edited_ = false;
}

// Replaces the whole text, so edits not yet taken over are lost. A caller who wants them kept must
// run TakeOverEdits first.
void ReportWindow::ShowModelText() {
  const std::vector<std::string>& lines = Report().Lines();
  QString text;
  for (size_t k = 0; k < lines.size(); ++k) {
    if (k > 0) text += '\n';
    text += Qs(lines[k]);
  }
  changing_ = true;
  memo_->setPlainText(text);
  changing_ = false;
  // Taken from the model, because no lines and one empty line look the same in the text.
  shownLines_ = lines.size();
  edited_ = false;
  ScrollToEnd();
}

void ReportWindow::TakeOverEdits() {
  if (!edited_) return;
  std::vector<std::string> lines = MemoLines();
  // The user may have added or removed lines, and the next InsertLine relies on this count.
  shownLines_ = lines.size();
  Report().SetLines(std::move(lines));
  edited_ = false;
}

// ---------------------------------------------------------------- state and look

void ReportWindow::SetCommandRunning(bool running) {
  // A menu's entry in the menu bar is its action; the QMenu's own visibility concerns the popup.
  file1_->menuAction()->setVisible(!running);
  stop_->setVisible(running);
}

void ReportWindow::SetLook(const MainWindowLook& look) {
  look_ = look;
  ApplyTextLook();
}

void ReportWindow::ApplyTextLook() {
  QFont f(Qs(Options().FontMonospacedName));
  // A size of 0 or less keeps Qt's default size, since setPointSize needs a positive value.
  if (Options().FontSize > 0) f.setPointSize(Options().FontSize);
  // The hint and the fixed pitch steer Qt to another monospaced font when the named one is not
  // installed.
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  f.setBold(look_.listBold);
  f.setItalic(look_.listItalic);
  memo_->setFont(f);
  // An invalid colour means none was set, and the palette keeps its own for that role.
  if (look_.selectorBackground.isValid() || look_.selectorText.isValid()) {
    QPalette pal = memo_->palette();
    if (look_.selectorBackground.isValid()) pal.setColor(QPalette::Base, look_.selectorBackground);
    if (look_.selectorText.isValid()) pal.setColor(QPalette::Text, look_.selectorText);
    memo_->setPalette(pal);
  }
}

// ---------------------------------------------------------------- geometry

bool ReportWindow::LoadIni(const std::string& fileName) {
  const std::vector<GeometryAssignment> assignments = ReadWindowGeometry(fileName, ReportWindowName);
  ApplyGeometry(assignments);
  return !assignments.empty();
}

void ReportWindow::StoreGeometry() const {
  WindowGeometry& g = Geometry(ReportWindowName);
  const ScreenRect frame = KnownFrameRect(*this);
  g.Left = frame.left;
  g.Top = frame.top;
  g.Width = frame.width;
  g.Height = frame.height;
  g.ClientWidth = width();
  // The counterpart of the ClientHeight case in ApplyGeometry, which adds the menu bar's height
  // again, so a stored height comes back unchanged.
  g.ClientHeight = std::max(1, height() - menuBar()->sizeHint().height());
}

void ReportWindow::ApplyGeometry(const std::vector<GeometryAssignment>& assignments) {
  if (assignments.empty()) return;
  // The frame's corner and the client size, as the keys give them in the file's order.
  const ScreenRect frame = KnownFrameRect(*this);
  // What the frame adds to the window: a frame 816 wide around a window of 800 gives 16, so a
  // Width of 616 becomes a window width of 600.
  const int frameWidth = frame.width - width(), frameHeight = frame.height - height();
  const int menuHeight = menuBar()->sizeHint().height();
  // Starting from the present values lets a key absent from the file leave its part as it is.
  int left = frame.left, top = frame.top, clientWidth = width(), clientHeight = height();
  for (const GeometryAssignment& a : assignments) {
    const int v = a.value;
    // Height and ClientHeight set the same variable, as do Width and ClientWidth, so the later one
    // in the file wins.
    switch (a.key) {
      case GeometryKey::Left: left = v; break;
      case GeometryKey::Top: top = v; break;
      case GeometryKey::Height: clientHeight = std::max(1, v - frameHeight); break;
      case GeometryKey::Width: clientWidth = std::max(1, v - frameWidth); break;
      case GeometryKey::ClientHeight: clientHeight = std::max(1, v + menuHeight); break;
      case GeometryKey::ClientWidth: clientWidth = std::max(1, v); break;
    }
  }
  resize(clientWidth, clientHeight);
  PlaceStored(*this, left, top);
}

// ---------------------------------------------------------------- events

bool ReportWindow::event(QEvent* e) {
  // The options may have changed while another window was active, so the look is read again.
  if (e->type() == QEvent::WindowActivate) ApplyTextLook();
  return QMainWindow::event(e);
}

bool ReportWindow::eventFilter(QObject* watched, QEvent* e) {
  if (watched == memo_ && e->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(e)->text() == "#") {
    // The edits go first, so that the model holds the present text when the key is reported. The
    // key is not consumed: "#" is still typed afterwards and is not yet in that text.
    TakeOverEdits();
    ReportHashKey();
  }
  return QMainWindow::eventFilter(watched, e);
}

void ReportWindow::dragEnterEvent(QDragEnterEvent* e) {
  // A drag without local files is not accepted, so it cannot be dropped here.
  if (!LocalFileNames(e->mimeData()).empty()) e->acceptProposedAction();
}

void ReportWindow::dropEvent(QDropEvent* e) {
  const std::vector<std::string> files = LocalFileNames(e->mimeData());
  if (files.empty()) return;
  e->acceptProposedAction();
  if (onFilesDropped) onFilesDropped(files);
}

// ---------------------------------------------------------------- menu

void ReportWindow::Save1Click() {
  // Edits must reach the model before saving, or the file would lack what the user typed last.
  TakeOverEdits();
  SaveReport();
}

void ReportWindow::SaveAs1Click() {
  TakeOverEdits();
  SaveReportAs();
}

void ReportWindow::ClearReport1Click() { EmptyReport(); }

void ReportWindow::StopandExitOmrex1Click() {
  if (!ConfirmStopAndExit()) return;
  if (onStopAndExit) {
    onStopAndExit();
  } else {
    // Ends the process at once, without running destructors or atexit handlers.
    std::_Exit(0);
  }
}

}  // namespace omrex

/*
 * Shows lines of text in a read-only editor and reads them back from it for saving. SetLines
 * replaces the whole text and AppendLine adds to its end. Both keep shownLines_ in step, as does
 * ClearText, because the editor's text alone cannot tell no lines from one empty line.
 */
#include "qt/text_viewer.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "model/session/options.h"
#include "qt/qt_text.h"
#include "ui/report_commands.h"

namespace omrex {

TextViewerWindow::TextViewerWindow(const std::string& name, QWidget* parent) : QMainWindow(parent) {
  setObjectName(Qs(name));
  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName("Memo1");
  memo_->setReadOnly(true);
  memo_->setUndoRedoEnabled(false);
  memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  setCentralWidget(memo_);

  QMenu* file = menuBar()->addMenu("&File");
  file->setObjectName("File1");
  file->addAction("Save &As", this, &TextViewerWindow::SaveAs1Click)->setObjectName("SaveAs1");

  resize(720, 480);
  ApplyFont();
}

void TextViewerWindow::ApplyFont() {
  QFont f(Qs(Options().FontMonospacedName));
  // A size of zero or less leaves the font's default, as setPointSize needs a positive one.
  if (Options().FontSize > 0) f.setPointSize(Options().FontSize);
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  memo_->setFont(f);
}

void TextViewerWindow::SetCaption(const std::string& caption) { setWindowTitle(Qs(caption)); }

void TextViewerWindow::SetLines(const std::vector<std::string>& lines) {
  QString text;
  for (size_t k = 0; k < lines.size(); ++k) {
    if (k > 0) text += '\n';
    text += Qs(lines[k]);
  }
  memo_->setPlainText(text);
  shownLines_ = lines.size();
}

void TextViewerWindow::AppendLine(const std::string& line) {
  QTextCursor c(memo_->document());
  c.movePosition(QTextCursor::End);
  // Even an empty document has one block, which the first line fills: appending A, then B makes
  // two blocks, not three.
  if (shownLines_ > 0) c.insertBlock();
  c.insertText(Qs(line));
  ++shownLines_;
}

void TextViewerWindow::ClearText() {
  memo_->clear();
  shownLines_ = 0;
}

std::vector<std::string> TextViewerWindow::Lines() const {
  std::vector<std::string> lines;
  // Splitting empty text would give one empty string, so no lines must be answered here.
  if (shownLines_ == 0) return lines;
  const QStringList parts = memo_->toPlainText().split('\n');
  lines.reserve(static_cast<size_t>(parts.size()));
  for (const QString& p : parts) lines.push_back(Ss(p));
  return lines;
}

void TextViewerWindow::SaveAs1Click() {
  SaveLinesAs({Ss(objectName()), Ss(windowTitle())}, Lines());
}

}  // namespace omrex

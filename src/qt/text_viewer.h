// A window that shows text read-only in a monospaced font, with File > Save As: the
// network views appear in it.
#pragma once

#include <QMainWindow>

#include <string>
#include <vector>

class QPlainTextEdit;

namespace omrex {

class TextViewerWindow : public QMainWindow {
  Q_OBJECT
 public:
  // name: the component name under which Save As and the report know the window.
  explicit TextViewerWindow(const std::string& name = "Form2", QWidget* parent = nullptr);

  QPlainTextEdit* Memo() const { return memo_; }

  void SetCaption(const std::string& caption);
  void SetLines(const std::vector<std::string>& lines);
  void AppendLine(const std::string& line);
  void ClearText();
  std::vector<std::string> Lines() const;
  // The font of the Options (FontMonospacedName, FontSize).
  void ApplyFont();

 private:
  void SaveAs1Click();

  QPlainTextEdit* memo_;
  size_t shownLines_ = 0;
};

}  // namespace omrex

// The About window (Info > About, TForm11): the main window's caption and the release
// date in a memo, on the window's own colour.
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;

namespace omrex {

class AboutWindow : public QDialog {
  Q_OBJECT
 public:
  explicit AboutWindow(QWidget* parent = nullptr);

  QPlainTextEdit* Memo() const { return memo_; }
  QLabel* Label1() const { return label1_; }
  QLabel* Label2() const { return label2_; }

 private:
  QPlainTextEdit* memo_;
  QLabel* label1_;
  QLabel* label2_;
};

// Shows the About window modally over parent.
void ShowAboutWindow(QWidget* parent);
// Makes Info > About show the window over mainWindow (Shell().showAboutWindow).
void InstallAboutWindow(QWidget* mainWindow);

}  // namespace omrex

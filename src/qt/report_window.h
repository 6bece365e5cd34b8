// The Report window: shows the session's report (the ReportModel) in an editable,
// monospaced text, with File (Save, Save As, Empty Report), Edit, and "Stop and Exit
// Omrex" while a command runs. Files dropped on it go to onFilesDropped.
//
// The text the user edits is the report: before it is saved or the model changes, the
// edited text is taken over into the model.
#pragma once

#include <QMainWindow>

#include <functional>
#include <string>
#include <vector>

#include "qt/main_look.h"
#include "ui/window_geometry.h"

class QAction;
class QMenu;
class QPlainTextEdit;

namespace omrex {

class ReportWindow : public QMainWindow {
  Q_OBJECT
 public:
  // Takes the program's default size, and places itself from omrex.ini in WorkDir when
  // that file exists.
  explicit ReportWindow(QWidget* parent = nullptr);

  QPlainTextEdit* Memo() const { return memo_; }

  // Changes of the model, shown in the text.
  void AppendLine(const std::string& line);
  void ReplaceLastLine(const std::string& line);
  void ClearText();
  // Shows the model's whole text.
  void ShowModelText();
  // Puts the text the user edited into the model (nothing when unedited).
  void TakeOverEdits();

  // While a command runs File is hidden and "Stop and Exit Omrex" shown.
  void SetCommandRunning(bool running);
  void SetLook(const MainWindowLook& look);
  // The font and colours of the text: FontMonospacedName and FontSize of the Options, the
  // colours and list font style of the main window. Runs whenever the window is activated.
  void ApplyTextLook();

  // Applies the Form4 geometry keys of a settings file; false when it has none.
  bool LoadIni(const std::string& fileName);
  void ApplyGeometry(const std::vector<GeometryAssignment>& assignments);
  // The window's placement into Geometry("Form4"), as ApplyGeometry reads it back (the
  // client height without the menu bar).
  void StoreGeometry() const;

  // The dropped files (local paths, in drop order); installed by the main window.
  std::function<void(const std::vector<std::string>& files)> onFilesDropped;
  // Ends the program at once after "Stop and Exit Omrex" was confirmed; without a hook the
  // process ends with exit code 0.
  std::function<void()> onStopAndExit;

 protected:
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  void Save1Click();
  void SaveAs1Click();
  void ClearReport1Click();
  void StopandExitOmrex1Click();
  std::vector<std::string> MemoLines() const;
  void InsertLine(const QString& line);
  void ScrollToEnd();

  QPlainTextEdit* memo_;
  QMenu* file1_;
  QAction* stop_;
  MainWindowLook look_;
  size_t shownLines_ = 0;  // lines in the text (an empty text shows none)
  bool edited_ = false;    // the user changed the text since the model last did
  bool changing_ = false;  // the window itself is changing the text
};

}  // namespace omrex

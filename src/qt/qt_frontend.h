// The Qt implementation of the Frontend: real message boxes, input dialogs, file choosers,
// the Report window and the selector bindings. Install it once the QApplication exists:
//   QtFrontend frontend;  InstallFrontend(&frontend);
#pragma once

#include <QObject>
#include <QPointer>

#include <memory>
#include <string>
#include <vector>

#include "model/session/frontend.h"
#include "qt/main_look.h"

class QWidget;

namespace omrex {

class ReportWindow;
class SelectorBinding;

// A file filter of the form "description|patterns|description|patterns" (patterns
// separated by ";") as a Qt name filter list "description (patterns);;...". A description
// that already ends with its patterns in parentheses is kept as it is; a text without "|"
// is taken as a Qt filter already.
std::string QtNameFilters(const std::string& filter);

class QtFrontend : public QObject, public Frontend {
  Q_OBJECT
 public:
  explicit QtFrontend(QObject* parent = nullptr);
  ~QtFrontend() override;

  // The Report window, created with the frontend; it lives as long as the frontend.
  ReportWindow* Report() const { return report_.get(); }

  // Windows disabled while a command runs (all but the Report window, the About window and
  // the colour picker). Deleted windows drop out by themselves.
  void RegisterWindow(QWidget* window);
  void UnregisterWindow(QWidget* window);
  // The window that asks a question: the active window, else the first registered window
  // that is shown (the main window); nullptr when none is shown.
  QWidget* AskingWindow() const;
  // Selector bindings refreshed by RefreshSelector of their kind.
  void AddSelectorBinding(SelectorBinding* binding);

  // The main window's colours and list font style, used by the input dialog and the
  // Report window.
  void SetLook(const MainWindowLook& look);
  const MainWindowLook& Look() const { return look_; }

  // Frontend
  void ShowWarning(const std::string& text) override;
  void ShowMessage(const std::string& text) override;
  bool AskYesNo(const std::string& text) override;
  bool AskYesNoShown(const std::string& text, bool shown) override;
  bool AskYesNoWarning(const std::string& text) override;
  bool AskOkCancel(const std::string& text) override;
  bool InputQuery(const std::string& caption, const std::vector<std::string>& prompts,
                  std::vector<std::string>& values) override;
  CandidateAnswer AskCandidate(const std::string& text) override;
  int ChooseItem(const std::string& caption, const std::vector<std::string>& items,
                 int preselected) override;
  void ShowReportWindow() override;
  void ReportAppended(const std::string& line) override;
  void ReportLastLineReplaced(const std::string& line) override;
  void ReportCleared() override;
  void SetReportCaption(const std::string& caption) override;
  void SetCommandRunning(bool running) override;
  void ProcessEvents() override;
  void Beep() override;
  void RefreshSelector(ObjectKind kind) override;
  void RequestRedraw() override;

 protected:
  std::string ShowFileDialog(FileDialogRequest& request) override;

 signals:
  // After the bindings of that kind were refreshed.
  void selectorRefreshed(omrex::ObjectKind kind);
  void redrawRequested();

 private:
  std::unique_ptr<ReportWindow> report_;
  std::vector<QPointer<QWidget>> windows_;
  std::vector<QPointer<SelectorBinding>> bindings_;
  MainWindowLook look_;
};

}  // namespace omrex

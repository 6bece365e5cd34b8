// The main window (Form1): the whole command menu, built from MainMenu(), and six object
// panels with their selectors (bound to MainSelectors()), buttons and Draw check boxes
// (bound to Options()). Every widget event becomes a call of a toolkit-free handler
// (RunMenuItem, the selector events of main_panels.h, HandleDroppedFiles); afterwards the
// window shows the models again. Closing asks MayCloseProgram and writes the settings
// (CloseProgram).
#pragma once

#include <QComboBox>
#include <QMainWindow>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "model/session/frontend.h"
#include "ui/program_exit.h"

class QAbstractButton;
class QCheckBox;
class QFrame;
class QListWidget;
class QToolButton;

namespace omrex {

class MenuBuilder;
class ObjectWindows;
class OptionsWindow;
class QtFrontend;
class SelectorBinding;
class WrappingMenuBar;
struct SelectorModel;

// An editable object selector: tells when its list is about to open, when it is
// double-clicked, and offers its key presses to keyHandler while its text is the one the
// model shows (a key typed into an edited text stays text).
class SelectorCombo : public QComboBox {
  Q_OBJECT
 public:
  SelectorCombo(SelectorModel* model, QWidget* parent);
  SelectorModel* Model() const { return model_; }
  // A key (Qt::Key) pressed while the text is unedited; true when it was used.
  std::function<bool(int key)> keyHandler;

  void showPopup() override;

 signals:
  void popupAboutToShow();
  void doubleClicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  SelectorModel* model_;
};

class MainWindow : public QMainWindow {
  Q_OBJECT
 public:
  // With a frontend the window is disabled while a command runs and its selectors follow
  // every selector refresh; the Report window's dropped files come here.
  explicit MainWindow(QtFrontend* frontend = nullptr, QWidget* parent = nullptr);
  ~MainWindow() override;

  MenuBuilder* Menus() const { return menus_; }
  // The menu bar, whose rows show every top menu. (QMainWindow::menuBar() would replace it
  // with an empty bar: never call it on this window.)
  WrappingMenuBar* MenuRows() const { return menuRows_; }
  // The selector of a component name (Relations, Druginet, Clustering, ...).
  SelectorCombo* Selector(const std::string& name) const;
  SelectorBinding* Binding(const std::string& name) const;
  // Buttons and check boxes by component name (SpeedButton1, NetButton, NetButton1,
  // ParButton1, ClsButton, ...).
  QAbstractButton* Button(const std::string& name) const;
  QFrame* Panel(const std::string& name) const;
  QListWidget* ListBox() const { return listBox_; }

  void SetObjectWindows(ObjectWindows* windows) { objectWindows_ = windows; }
  void SetOptionsWindow(OptionsWindow* window) { optionsWindow_ = window; }

  // Runs a menu item by its component name as a click does, then shows the models again.
  bool RunItem(const std::string& name);
  // Opens files as a drop does (HandleDroppedFiles), then shows the models again.
  bool OpenFiles(const std::vector<std::string>& files);
  // Shows every model again: menu states, selectors, check boxes, panels, object windows,
  // colours and fonts, the caption.
  void ShowModels();
  // The visibility of the further selectors, their check boxes and the drawing controls
  // (ArrangeMainPanels).
  void ArrangeMainPanels();
  // Colours and fonts of the options (ApplyMainFonts, the default colours).
  void ApplyLook();

  // The window's placement from Geometry("Form1"), and back.
  void ApplyGeometry();
  void StoreGeometry();

  // After the window closed, with what the writing of the settings came to.
  std::function<void(CloseResult)> onClosed;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  struct PanelLayout;
  void BuildPanels(QWidget* central);
  QFrame* BuildPanel(const PanelLayout& spec);
  SelectorCombo* AddSelector(SelectorModel& model, bool first, const char* hint);
  QCheckBox* AddDrawCheck(const char* name, bool* field, const char* hint);
  QToolButton* AddPanelButton(const char* name, ObjectKind kind, int button, const char* hint);
  void SelectorTyped(SelectorCombo* box);
  void SelectorDoubleClicked(SelectorCombo* box);
  void SyncChecks();
  // Selectors show the start of their labels.
  void ShowLabelStarts();

  QtFrontend* frontend_;
  MenuBuilder* menus_ = nullptr;
  WrappingMenuBar* menuRows_ = nullptr;
  ObjectWindows* objectWindows_ = nullptr;
  OptionsWindow* optionsWindow_ = nullptr;
  QListWidget* listBox_ = nullptr;
  std::map<std::string, SelectorCombo*> selectors_;
  std::map<std::string, SelectorBinding*> bindings_;
  std::map<std::string, QAbstractButton*> buttons_;
  std::map<std::string, QFrame*> panels_;
  std::map<QCheckBox*, bool*> checks_;
  std::vector<QWidget*> strips_;
  bool closed_ = false;
};

}  // namespace omrex

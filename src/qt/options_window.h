// The Options window (Form9): ten panels of option controls, one shown at a time under a
// caption of its own (Shell().showOptionsPanel). Every control shows a field of
// OptionsModel and hands the user's change to the toolkit-free handlers of
// options_window_handlers.h; the widgets keep no state of their own, so Sync shows the model
// again after anything changed it (a settings file, a macro, a test).
#pragma once

#include <QWidget>

#include <map>
#include <string>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTableView;
class QVBoxLayout;

namespace omrex {

class QtFrontend;

class OptionsWindow : public QWidget {
  Q_OBJECT
 public:
  // Installs itself as the Options window of the shell (showOptionsPanel,
  // setOptionsCaption, closeOptionsWindow) and as the view of LastCommands, and places
  // itself from Geometry("Form9").
  explicit OptionsWindow(QtFrontend* frontend = nullptr, QWidget* parent = nullptr);
  ~OptionsWindow() override;

  // The show rule: only panel shown, the window fitted to it, caption set, placed, shown in
  // front and active. A window at a place of the user's (moved by the user, or kept in the
  // settings) stays there; else each panel opens clear of the other windows' title and menu
  // bars (KeepClear).
  void ShowPanel(const std::string& panel, const std::string& caption);
  // The panel shown last (empty before the first).
  const std::string& ShownPanel() const { return shownPanel_; }

  QWidget* Panel(const std::string& name) const;
  QCheckBox* CheckBox(const std::string& name) const;
  QLineEdit* Field(const std::string& name) const;
  QButtonGroup* RadioGroup(const std::string& name) const;
  QAbstractButton* Button(const std::string& name) const;
  QListWidget* CheckListBox() const { return checkList_; }
  // The Run Command panel's combo box: the command lines of the log and the line to run.
  QComboBox* LastCommandsBox() const { return lastCommands_; }
  QTableView* Grid() const { return grid_; }

  // Shows the model in every control (states, texts, which controls are shown, colours).
  void Sync();

  void ApplyGeometry();
  void StoreGeometry();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void changeEvent(QEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  QWidget* AddPanel(QVBoxLayout* outer, const char* name, const char* title);
  QCheckBox* MakeCheck(QWidget* parent, const char* name, const char* caption);
  QCheckBox* AddCheck(QWidget* panel, const char* name, const char* caption);
  QLineEdit* AddField(QWidget* panel, const char* labelName, const char* caption, const char* name);
  QGroupBox* AddRadio(QWidget* panel, const char* name, const char* title,
                      const std::vector<const char*>& items);
  QAbstractButton* AddButton(QWidget* panel, const char* name, const char* caption,
                             const char* hint = nullptr);
  // Every panel of the window, in the order they are stacked; one builder per panel.
  void BuildPanels(QVBoxLayout* outer);
  void BuildConnectionPanel(QVBoxLayout* outer);
  void BuildReadSavePanel(QVBoxLayout* outer);
  void BuildFragmentPanel(QVBoxLayout* outer);
  void BuildColourTablePanel(QVBoxLayout* outer);
  void BuildHierarchicalPanel(QVBoxLayout* outer);
  void BuildRepeatPanel(QVBoxLayout* outer);
  void BuildRunCommandPanel(QVBoxLayout* outer);
  void BuildConstraintPanel(QVBoxLayout* outer);
  void BuildSignedPanel(QVBoxLayout* outer);
  void BuildMatrixPanel(QVBoxLayout* outer);
  void AddSignedConstraints(QWidget* panel);
  void AddPrespecificationGrid(QWidget* panel);
  void ApplyLook();
  void SyncColourPanels();
  void SyncLastCommands();
  // Whether the window stands at a place of the user's.
  bool UserPlaced() const;

  std::map<std::string, QWidget*> panels_;
  std::map<std::string, QCheckBox*> checks_;
  std::map<std::string, QLineEdit*> fields_;
  std::map<std::string, QLabel*> labels_;
  std::map<std::string, QButtonGroup*> radios_;
  std::map<std::string, QGroupBox*> radioBoxes_;
  std::map<std::string, QAbstractButton*> buttons_;
  QListWidget* checkList_ = nullptr;
  QComboBox* lastCommands_ = nullptr;
  QTableView* grid_ = nullptr;
  QGroupBox* constraints_ = nullptr;
  std::string shownPanel_;
  bool syncing_ = false;
  // Where the program left the window, whether the user moved it since, and whether the
  // window system has framed it since it was last shown (its moves are the user's then).
  QPoint placedAt_;
  bool movedByUser_ = false;
  bool settled_ = false;
};

}  // namespace omrex

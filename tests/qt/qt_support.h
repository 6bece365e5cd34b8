// Support for the Qt tests: one QApplication for the whole test program (offscreen when no
// platform is set), a fixture that installs a QtFrontend, and a driver that answers the
// modal dialogs the Qt frontend opens.
#pragma once

#include <QKeySequence>
#include <QMessageBox>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "qt/qt_frontend.h"
#include "support/fixture.h"

class QAction;
class QMenu;

namespace omrex::test {

// Answers modal dialogs in order: while a dialog is open, a timer finds the active modal
// widget and applies the next action to it. What each dialog showed is recorded in the
// shapes the HeadlessFrontend records (questions, messages, warnings), so a Qt run and a
// headless run of one script can be compared. A dialog with no action left is rejected and
// counted in unexpected.
class DialogDriver {
 public:
  using Action = std::function<void(QWidget* dialog)>;

  DialogDriver();
  ~DialogDriver();

  // Fills the input dialog's fields in order and presses OK.
  void Fill(std::vector<std::string> texts);
  // Presses the message box button.
  void Press(QMessageBox::StandardButton button);
  void Then(Action action) { actions_.push_back(std::move(action)); }

  bool Done() const { return actions_.empty(); }

  std::vector<std::string> questions;
  std::vector<std::string> messages;
  std::vector<std::string> warnings;
  int unexpected = 0;

 private:
  void Arm();
  void Tick();
  void Record(QWidget* dialog);

  std::deque<Action> actions_;
  std::shared_ptr<bool> alive_;
};

// The caption a menu item shows, without its accelerator mark ("&&" shows as "&").
std::string UnmarkedText(const QAction* action);
// Alt and the item's accelerator key; empty when its caption has no mark.
QKeySequence AcceleratorOf(const QAction* action);
// Every menu reached from the items of a bar, submenus after their menu, depth first.
std::vector<QMenu*> MenusUnder(const QList<QAction*>& bar);
// Checks the accelerators of a window's menus, in its bar and in every menu under it: the
// shown items each show caption(component name) with one mark, and no two of them share
// a key. Returns the shown items left without a mark that have a letter or digit.
std::vector<std::string> CheckAccelerators(const QList<QAction*>& bar,
                                           const std::function<std::string(const std::string&)>& caption);
// Presses a key where the keyboard's events go: the open menu, else the focus widget of
// the active window, else the active window.
void PressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Drops files on a widget as the desktop does: the drag entering, then the drop, the files
// named by URLs that hold their names' bytes.
void Drop(QWidget& target, const std::vector<std::string>& files);

// A fresh program state with the Qt frontend installed.
class QtFrontendTest : public OmrexTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::unique_ptr<QtFrontend> qt;
};

}  // namespace omrex::test

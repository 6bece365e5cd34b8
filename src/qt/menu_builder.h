// Builds a window's menu bar from the toolkit-free menu table (MainMenu()): one QMenu per
// submenu and one QAction per item, each named by its component name, with the caption,
// shortcut, kind (checkable for option items, exclusive within a radio group), visibility
// and enabled state of its row. A triggered action runs its item through the handler
// (RunMenuItem by default); Refresh then shows the table's state again (checked states,
// captions of items that hold a value, recent files, user programs, hidden items).
// Every caption shown carries an accelerator mark, unique among the shown items of its
// menu (the items of the bar count as one menu, whatever rows they stand in), chosen
// again whenever the captions or the shown items of the menu change; the captions the
// table keeps never carry one.
#pragma once

#include <QObject>

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

class QAction;
class QMenu;
class QWidget;

namespace omrex {

class MenuTable;
struct MenuItem;

class MenuBuilder : public QObject {
  Q_OBJECT
 public:
  // Fills bar (a QMenuBar, or any widget that shows its actions as menus) with the top
  // menus of table. The table must outlive the builder.
  MenuBuilder(MenuTable& table, QWidget* bar, QObject* parent = nullptr);

  // The action of an item (a submenu's menuAction for submenus); nullptr when none.
  QAction* Action(const std::string& name) const;
  QMenu* Menu(const std::string& name) const;
  size_t ActionCount() const { return actions_.size(); }

  // Shows the table's state in every action: caption with its accelerator mark, checked,
  // visible, enabled, shortcut (where the states give one), and for the recent-files items
  // the file name in the action's data.
  void Refresh();

  // Runs a triggered item (its component name); RunMenuItem when not set.
  std::function<void(const std::string& name)> onTriggered;

  // What an item shows, for a table whose states live elsewhere (the Draw window's menu);
  // an empty entry takes the table's own.
  struct States {
    std::function<bool(const MenuItem&)> visible, checked, enabled, bold;
    std::function<std::string(const MenuItem&)> caption, shortcut;
  };
  States states;

 private:
  void Add(const MenuItem& item, QMenu* parent, QWidget* bar);
  void RefreshItem(const MenuItem& item, QAction* action);
  // The caption an item shows, without its mark.
  std::string Caption(const MenuItem& item) const;
  // Marks the shown items of one menu.
  void MarkAccelerators(const std::vector<const MenuItem*>& menu);
  void Triggered(const std::string& name);

  MenuTable& table_;
  std::unordered_map<std::string, QAction*> actions_;
  std::unordered_map<std::string, QMenu*> menus_;
  // The items of the bar, then those of each submenu, separators left out: the sets
  // within which accelerators are unique.
  std::vector<std::vector<const MenuItem*>> markSets_;
};

}  // namespace omrex

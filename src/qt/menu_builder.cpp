/*
 * Turns a menu table into Qt actions under a bar and keeps them in step with that table.
 * Construction walks the top menus recursively, files the actions by item name, collects the sets
 * of items that share accelerators, and ends with a first Refresh. Refresh works in two passes:
 * visibility and the other states of the items come first, then the captions with their marks,
 * because the choice of marks depends on which actions are visible. A click goes through
 * Triggered, which runs the item and refreshes again.
 */
#include "qt/menu_builder.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

#include "model/text/text_routines.h"
#include "qt/qt_text.h"
#include "ui/menu_accelerators.h"
#include "ui/main_menus.h"
#include "ui/menu_table.h"
#include "ui/shell_state.h"

namespace omrex {
namespace {

// The recent-files entry of an item "Prog1" ... "Prog10"; 0 for other items.
int RecentEntry(const std::string& name) {
  if (name.size() < 5 || name.compare(0, 4, "Prog") != 0) return 0;
  int32_t n = 0;
  // The number must read back as the same text, so "Prog10" gives 10 while "Prog07" gives 0, since
  // "7" is not "07". The upper bound keeps the result a valid entry number of the recent-files
  // list.
  if (!TryValInt(std::string_view(name).substr(4), n) || n < 1 || n > RecentFileList::Size ||
      IntStr(n) != name.substr(4))
    return 0;
  return n;
}

// The caption as the menu shows it, without a mark.
QString Unmarked(const std::string& caption) { return Qs(MarkAccelerator(caption, std::string::npos)); }

}  // namespace

MenuBuilder::MenuBuilder(MenuTable& table, QWidget* bar, QObject* parent)
    : QObject(parent), table_(table) {
  auto markSet = [](const std::vector<const MenuItem*>& items) {
    std::vector<const MenuItem*> set;
    for (const MenuItem* item : items)
      if (item->kind != MenuKind::Separator) set.push_back(item);
    return set;
  };
  // The sets hold pointers into the table and are read at each Refresh, so the table's items must
  // stay where they are while the builder lives.
  markSets_.push_back(markSet(table_.TopMenus()));
  for (const MenuItem* top : table_.TopMenus()) Add(*top, nullptr, bar);
  for (const MenuItem& item : table_.Items())
    if (item.kind == MenuKind::Submenu) markSets_.push_back(markSet(table_.Children(item)));
  // The states member is still empty here, so this pass shows the table's own states. An owner
  // that fills states has to call Refresh afterwards to see them.
  Refresh();
}

QAction* MenuBuilder::Action(const std::string& name) const {
  // Looked up with find, since operator[] would add a null entry for an unknown name and change
  // ActionCount.
  const auto it = actions_.find(name);
  return it == actions_.end() ? nullptr : it->second;
}

QMenu* MenuBuilder::Menu(const std::string& name) const {
  const auto it = menus_.find(name);
  return it == menus_.end() ? nullptr : it->second;
}

void MenuBuilder::Add(const MenuItem& item, QMenu* parent, QWidget* bar) {
  if (item.kind == MenuKind::Submenu) {
    auto* menu = new QMenu(Unmarked(item.caption), parent != nullptr ? parent : bar);
    menu->setObjectName(Qs(item.name));
    menu->menuAction()->setObjectName(Qs(item.name));
    if (parent != nullptr)
      parent->addMenu(menu);
    else
      bar->addAction(menu->menuAction());
    menus_[item.name] = menu;
    actions_[item.name] = menu->menuAction();
    // One group serves all grouped radio items of a submenu and is made only when the first of
    // them turns up.
    QActionGroup* group = nullptr;
    for (const MenuItem* child : table_.Children(item)) {
      Add(*child, menu, bar);
      if (child->kind == MenuKind::Radio && child->radioGroup) {
        if (group == nullptr) {
          group = new QActionGroup(menu);
          group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
        }
        // The recursive Add above has just filed the child's action, so the lookup finds it.
        group->addAction(actions_[child->name]);
      }
    }
    return;
  }
  QAction* action = nullptr;
  if (item.kind == MenuKind::Separator) {
    // A separator directly on the bar gets no action and no entry, which is why Refresh tolerates
    // items it cannot find.
    if (parent == nullptr) return;
    action = parent->addSeparator();
  } else {
    // An item of the bar itself (the Draw window's Redraw, Next, ...) or of a submenu.
    QObject* owner = parent != nullptr ? static_cast<QObject*>(parent) : bar;
    action = new QAction(Unmarked(item.caption), owner);
    if (parent != nullptr)
      parent->addAction(action);
    else
      bar->addAction(action);
    if (!item.shortcut.empty()) action->setShortcut(QKeySequence(Qs(item.shortcut)));
    action->setCheckable(item.kind == MenuKind::Check || item.kind == MenuKind::Radio);
    const std::string name = item.name;
    connect(action, &QAction::triggered, this, [this, name] { Triggered(name); });
  }
  action->setObjectName(Qs(item.name));
  actions_[item.name] = action;
}

void MenuBuilder::RefreshItem(const MenuItem& item, QAction* action) {
  const bool visible = states.visible ? states.visible(item) : table_.Visible(item);
  if (action->isVisible() != visible) action->setVisible(visible);
  if (item.kind == MenuKind::Separator) return;
  // The file name rides in the data, whatever the caption shows.
  if (const int n = RecentEntry(item.name)) action->setData(Qs(RecentFiles().Entry(n)));
  if (item.kind != MenuKind::Submenu)
    action->setEnabled(states.enabled ? states.enabled(item) : item.Enabled());
  // A shortcut callback replaces the table's shortcut set in Add; without one, that shortcut
  // stays.
  if (states.shortcut && item.kind != MenuKind::Submenu) {
    const QKeySequence key(Qs(states.shortcut(item)));
    if (action->shortcut() != key) action->setShortcut(key);
  }
  if (states.bold) {
    const bool bold = states.bold(item);
    if (action->font().bold() != bold) {
      QFont f = action->font();
      f.setBold(bold);
      action->setFont(f);
    }
  }
  if (action->isCheckable()) {
    const bool checked = states.checked ? states.checked(item) : table_.Checked(item);
    if (action->isChecked() != checked) {
      const QSignalBlocker block(action);
      action->setChecked(checked);
    }
  }
}

std::string MenuBuilder::Caption(const MenuItem& item) const {
  return states.caption ? states.caption(item) : table_.ShownCaption(item);
}

void MenuBuilder::MarkAccelerators(const std::vector<const MenuItem*>& menu) {
  // Hidden items keep their text unmarked and take no key from the shown ones.
  std::vector<std::pair<QAction*, std::string>> shown;
  for (const MenuItem* item : menu) {
    QAction* action = Action(item->name);
    if (action == nullptr) continue;
    if (action->isVisible())
      shown.emplace_back(action, Caption(*item));
    else if (const QString text = Unmarked(Caption(*item)); action->text() != text)
      action->setText(text);
  }
  // From here captions, marks and shown run in parallel: index i means the same item in all three.
  std::vector<std::string> captions;
  captions.reserve(shown.size());
  for (const auto& [action, caption] : shown) captions.push_back(caption);
  const std::vector<size_t> marks = ChooseAccelerators(captions);
  for (size_t i = 0; i < shown.size(); ++i) {
    const QString text = Qs(MarkAccelerator(captions[i], marks[i]));
    if (shown[i].first->text() != text) shown[i].first->setText(text);
  }
}

void MenuBuilder::Refresh() {
  for (const MenuItem& item : table_.Items()) {
    const auto it = actions_.find(item.name);
    if (it != actions_.end()) RefreshItem(item, it->second);
  }
  for (const std::vector<const MenuItem*>& menu : markSets_) MarkAccelerators(menu);
}

void MenuBuilder::Triggered(const std::string& name) {
  if (onTriggered)
    onTriggered(name);
  else
    RunMenuItem(name);
  // Qt toggles a checkable action before it emits triggered, so this also puts the check back when
  // the handler left the model unchanged.
  Refresh();
}

}  // namespace omrex

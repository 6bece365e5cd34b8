#include "qt/wrapping_menu_bar.h"

#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QProxyStyle>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

#include <algorithm>

namespace omrex {

// ---------------------------------------------------------------- MenuBarRow

namespace {

// Paints the items of a bar in the bold font their option carries (a menu that is the
// window's default item), as a drop-down menu paints its default item; the rest as the
// application's style does.
class BoldItemStyle : public QProxyStyle {
 public:
  BoldItemStyle() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element != CE_MenuBarItem || item == nullptr || !item->font.bold() || painter == nullptr) {
      QProxyStyle::drawControl(element, option, painter, widget);
      return;
    }
    painter->save();
    painter->setFont(item->font);
    QProxyStyle::drawControl(element, option, painter, widget);
    painter->restore();
  }
};

// An item the keyboard can stop at, as a menu bar's or a menu's arrows step.
bool Navigable(const QAction* a) { return a->isVisible() && a->isEnabled() && !a->isSeparator(); }

// The first (forward) or last item of items the keyboard can stop at; nullptr for none.
QAction* EndItem(const QList<QAction*>& items, bool forward) {
  for (qsizetype k = 0; k < items.size(); ++k) {
    QAction* a = items[forward ? k : items.size() - 1 - k];
    if (Navigable(a)) return a;
  }
  return nullptr;
}

void SendKey(QWidget* to, Qt::Key key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(to, &press);
}

}  // namespace

MenuBarRow::MenuBarRow(QWidget* parent) : QMenuBar(parent) {
  // The rows are the window's own bar; a desktop's global menu would show only one of them.
  setNativeMenuBar(false);
  auto* style = new BoldItemStyle;
  style->setParent(this);
  setStyle(style);
}

void MenuBarRow::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const {
  QMenuBar::initStyleOption(option, action);
  if (action->font().bold()) option->font = action->font();
  // The caption the keyboard stands on while no menu is open (the bar has the focus then)
  // looks as when its menu is open; some styles would show nothing.
  if (hasFocus() && action == activeAction()) option->state |= QStyle::State_Selected | QStyle::State_Sunken;
}

void MenuBarRow::keyPressEvent(QKeyEvent* e) {
  // Left and Right reach this row from its open menu or while its caption is highlighted.
  QAction* current = activeAction();
  if (current != nullptr && stepOut && (e->key() == Qt::Key_Left || e->key() == Qt::Key_Right)) {
    const bool forward = (e->key() == Qt::Key_Right) == isLeftToRight();
    const QList<QAction*> items = actions();
    const qsizetype at = items.indexOf(current);
    const QList<QAction*> beyond = forward ? items.mid(at + 1) : items.mid(0, std::max<qsizetype>(at, 0));
    if (at >= 0 && EndItem(beyond, forward) == nullptr && stepOut(this, forward)) {
      e->accept();
      return;
    }
  }
  QMenuBar::keyPressEvent(e);
}

int MenuBarRow::ItemWidth(QAction* action) const {
  // As a menu bar sizes an item: the text with its mnemonic, then what the style adds.
  QSize size = fontMetrics().size(Qt::TextShowMnemonic, action->text());
  QStyleOptionMenuItem option;
  initStyleOption(&option, action);
  size = style()->sizeFromContents(QStyle::CT_MenuBarItem, &option, size, this);
  return size.width();
}

int MenuBarRow::RowWidth(const std::vector<QAction*>& items) const {
  const int spacing = style()->pixelMetric(QStyle::PM_MenuBarItemSpacing, nullptr, this);
  const int frame = style()->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, this);
  const int margin = style()->pixelMetric(QStyle::PM_MenuBarHMargin, nullptr, this);
  int width = 2 * frame + 2 * margin + spacing;
  for (QAction* a : items) width += ItemWidth(a) + spacing;
  return width;
}

// ---------------------------------------------------------------- WrappingMenuBar

WrappingMenuBar::WrappingMenuBar(QWidget* parent) : QWidget(parent) {
  setObjectName("MainMenuRows");
  QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  policy.setHeightForWidth(true);
  setSizePolicy(policy);
  NewRow();
  shown_.emplace_back();
}

MenuBarRow* WrappingMenuBar::NewRow() {
  auto* row = new MenuBarRow(this);
  row->setObjectName(QString("MainMenuRow%1").arg(rows_.size() + 1));
  row->stepOut = [this](MenuBarRow* from, bool forward) { return StepOut(from, forward); };
  rows_.push_back(row);
  return row;
}

std::vector<MenuBarRow*> WrappingMenuBar::Rows() const {
  return {rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(std::max<size_t>(shown_.size(), 1))};
}

MenuBarRow* WrappingMenuBar::RowOf(const QAction* action) const {
  for (size_t r = 0; r < shown_.size(); ++r)
    if (std::find(shown_[r].begin(), shown_[r].end(), action) != shown_[r].end()) return rows_[r];
  return nullptr;
}

std::vector<std::vector<QAction*>> WrappingMenuBar::Arrange(int width) const {
  // As many menus in a row as fit; a menu wider than the whole bar stands alone.
  const MenuBarRow* measure = rows_.front();
  std::vector<std::vector<QAction*>> rows(1);
  for (QAction* a : actions()) {
    if (!a->isVisible()) continue;
    std::vector<QAction*> longer = rows.back();
    longer.push_back(a);
    if (!rows.back().empty() && measure->RowWidth(longer) > width)
      rows.push_back({a});
    else
      rows.back() = std::move(longer);
  }
  return rows;
}

int WrappingMenuBar::RowHeight(int width) const {
  int height = 0;
  for (size_t r = 0; r < shown_.size(); ++r)
    if (!shown_[r].empty()) height = std::max(height, rows_[r]->heightForWidth(width));
  return height > 0 ? height : rows_.front()->heightForWidth(width);
}

int WrappingMenuBar::heightForWidth(int width) const {
  return static_cast<int>(Arrange(width).size()) * RowHeight(width);
}

QSize WrappingMenuBar::sizeHint() const {
  std::vector<QAction*> all;
  for (QAction* a : actions())
    if (a->isVisible()) all.push_back(a);
  const int width = rows_.front()->RowWidth(all);
  return {width, heightForWidth(width)};
}

QSize WrappingMenuBar::minimumSizeHint() const {
  int width = 0;
  for (QAction* a : actions())
    if (a->isVisible()) width = std::max(width, rows_.front()->RowWidth({a}));
  return {width, RowHeight(width)};
}

void WrappingMenuBar::actionEvent(QActionEvent* e) {
  QWidget::actionEvent(e);
  if (e->type() == QEvent::ActionRemoved) {
    // Out of every row at once, whatever the new arrangement.
    for (size_t r = 0; r < shown_.size(); ++r) {
      auto& row = shown_[r];
      const auto it = std::find(row.begin(), row.end(), e->action());
      if (it == row.end()) continue;
      row.erase(it);
      rows_[r]->removeAction(e->action());
    }
  }
  Relayout();
}

void WrappingMenuBar::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  Relayout();
  PlaceRows();
}

void WrappingMenuBar::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange) Relayout();
}

void WrappingMenuBar::Relayout() {
  const std::vector<std::vector<QAction*>> wanted = Arrange(width());
  if (wanted == shown_) return;
  while (rows_.size() < wanted.size()) NewRow();
  for (size_t r = 0; r < rows_.size(); ++r) {
    const std::vector<QAction*> none;
    const std::vector<QAction*>& now = r < shown_.size() ? shown_[r] : none;
    const std::vector<QAction*>& next = r < wanted.size() ? wanted[r] : none;
    if (now == next) continue;
    for (QAction* a : now) rows_[r]->removeAction(a);
    rows_[r]->addActions(QList<QAction*>(next.begin(), next.end()));
  }
  const bool rowCountChanged = wanted.size() != shown_.size();
  shown_ = wanted;
  PlaceRows();
  if (rowCountChanged) updateGeometry();
}

bool WrappingMenuBar::StepOut(MenuBarRow* row, bool forward) {
  const size_t count = shown_.size();
  const size_t from = static_cast<size_t>(std::find(rows_.begin(), rows_.end(), row) - rows_.begin());
  if (count < 2 || from >= count) return false;
  MenuBarRow* to = nullptr;
  QAction* target = nullptr;
  for (size_t step = 1; step < count && target == nullptr; ++step) {
    const size_t r = (from + (forward ? step : count - step)) % count;
    to = rows_[r];
    target = EndItem(to->actions(), forward);
  }
  if (target == nullptr) return false;

  QAction* current = row->activeAction();
  QMenu* open = current != nullptr ? current->menu() : nullptr;
  if (open != nullptr && open->isVisible()) {
    // The open menu closes, the next one opens with its first item selected (by Down, which
    // leaves the item's submenu closed).
    open->hide();
    to->setActiveAction(target);
    if (QMenu* menu = target->menu(); menu != nullptr && menu->isVisible() && menu->activeAction() == nullptr)
      SendKey(menu, Qt::Key_Down);
    return true;
  }
  // Only the caption is highlighted: this row leaves its keyboard mode, and the next row
  // takes it on target. A bar enters that mode when a menu opened from it is closed by
  // Escape, so the step opens a menu of that row and closes it so, then walks to target.
  QAction* entry = target;
  if (entry->menu() == nullptr) {
    entry = nullptr;
    for (QAction* a : to->actions())
      if (Navigable(a) && a->menu() != nullptr) {
        entry = a;
        break;
      }
    if (entry == nullptr) return false;
  }
  SendKey(row, Qt::Key_Escape);
  to->setActiveAction(entry);
  SendKey(entry->menu(), Qt::Key_Escape);
  const QList<QAction*> items = to->actions();
  const Qt::Key toward = (items.indexOf(target) > items.indexOf(entry)) == to->isLeftToRight()
                             ? Qt::Key_Right
                             : Qt::Key_Left;
  for (qsizetype k = 0; k < items.size() && to->activeAction() != target; ++k) SendKey(to, toward);
  return true;
}

void WrappingMenuBar::PlaceRows() {
  const int height = RowHeight(width());
  for (size_t r = 0; r < rows_.size(); ++r) {
    const bool used = r < shown_.size();
    if (used) rows_[r]->setGeometry(0, static_cast<int>(r) * height, width(), height);
    rows_[r]->setVisible(used);
  }
}

}  // namespace omrex

#include "qt/wrapping_menu_bar.h"

#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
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

void WrappingMenuBar::PlaceRows() {
  const int height = RowHeight(width());
  for (size_t r = 0; r < rows_.size(); ++r) {
    const bool used = r < shown_.size();
    if (used) rows_[r]->setGeometry(0, static_cast<int>(r) * height, width(), height);
    rows_[r]->setVisible(used);
  }
}

}  // namespace omrex

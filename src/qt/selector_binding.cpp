#include "qt/selector_binding.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>

#include "qt/qt_text.h"

namespace omrex {

SelectorBinding::SelectorBinding(QComboBox* box, SelectorModel* model)
    : QObject(box), box_(box), model_(model) {
  connect(box_, &QComboBox::activated, this, &SelectorBinding::UserPicked);
  Refresh();
}

void SelectorBinding::Refresh() {
  const QSignalBlocker block(box_);
  const std::vector<std::string>& items = model_->items;
  bool same = box_->count() == static_cast<int>(items.size());
  for (int k = 0; same && k < box_->count(); ++k) same = box_->itemText(k) == Qs(items[static_cast<size_t>(k)]);
  if (!same) {
    box_->clear();
    box_->addItems(QsList(items));
  }
  const QString text = Qs(model_->text);
  const int count = box_->count();
  int row = model_->itemIndex >= 0 && model_->itemIndex < count ? model_->itemIndex : -1;
  // The open list marks the object the box shows, and Enter there keeps it.
  if (row < 0 || box_->itemText(row) != text) {
    const int found = text.isEmpty() ? -1 : box_->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found >= 0) row = found;
  }
  box_->setCurrentIndex(row);
  if (box_->isEditable()) {
    box_->setEditText(text);
    ShowStart();
  }
  if (box_->parentWidget() != nullptr) box_->setVisible(model_->visible);
}

void SelectorBinding::UserPicked(int row) {
  if (row < 0 || row >= static_cast<int>(model_->items.size())) return;
  model_->itemIndex = row;
  model_->text = model_->items[static_cast<size_t>(row)];
  ShowStart();
  // Once more after the list has closed, which may leave the text selected to its end.
  QTimer::singleShot(0, box_, [this] { ShowStart(); });
  if (onUserChoice) onUserChoice(row);
}

void SelectorBinding::ShowStart() {
  // A label longer than the field shows its start, where the object's number stands.
  if (box_->isEditable() && box_->lineEdit() != nullptr) box_->lineEdit()->setCursorPosition(0);
}

}  // namespace omrex

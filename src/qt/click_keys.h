// The keys that press a control which works on a click, as a button takes them: a read-only
// field that opens its query or a colour picker, a name in the picker's list.
#pragma once

#include <QEvent>
#include <QKeyEvent>

namespace omrex {

// Enter, Return or Space pressed without Ctrl, Alt or Meta.
inline bool IsClickKey(const QEvent* e) {
  if (e->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<const QKeyEvent*>(e);
  if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
}

}  // namespace omrex

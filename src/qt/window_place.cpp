#include "qt/window_place.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace omrex {

std::vector<ScreenRect> AvailableScreens() {
  std::vector<ScreenRect> screens;
  const QScreen* primary = QGuiApplication::primaryScreen();
  auto add = [&screens](const QScreen* s) {
    const QRect r = s->availableGeometry();
    screens.push_back(ScreenRect{r.x(), r.y(), r.width(), r.height()});
  };
  if (primary != nullptr) add(primary);
  for (const QScreen* s : QGuiApplication::screens())
    if (s != primary) add(s);
  return screens;
}

ScreenRect FrameRect(const QWidget& window) {
  const QRect r = window.frameGeometry();
  return ScreenRect{r.x(), r.y(), r.width(), r.height()};
}

void PlaceFrame(QWidget& window, const ScreenRect& rect) {
  const QSize frameExtra = window.frameGeometry().size() - window.geometry().size();
  window.move(rect.left, rect.top);
  window.resize(std::max(1, rect.width - frameExtra.width()), std::max(1, rect.height - frameExtra.height()));
}

void CentreOn(QWidget& dialog, const QWidget* owner) {
  dialog.adjustSize();
  if (owner == nullptr || !owner->isVisible()) return;  // Qt centres it on the screen
  const QRect ownerFrame = owner->frameGeometry();
  QRect frame(QPoint(0, 0), dialog.frameGeometry().size());
  frame.moveCenter(ownerFrame.center());
  int x = frame.x(), y = frame.y();
  const std::vector<ScreenRect> screens = AvailableScreens();
  if (const ScreenRect* s = ScreenOf({ownerFrame.center().x(), ownerFrame.center().y(), 1, 1}, screens)) {
    x = std::clamp(x, s->left, std::max(s->left, s->left + s->width - frame.width()));
    y = std::clamp(y, s->top, std::max(s->top, s->top + s->height - frame.height()));
  }
  dialog.move(x, y);
}

}  // namespace omrex

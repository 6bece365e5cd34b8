/*
 * Computes how large a window or drop-down list may grow within its screen's free area. Sizes are
 * fitted with the window's frame counted in.
 */
#include "qt/screen_room.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QScreen>
#include <QWidget>

#include <algorithm>

#include "qt/window_place.h"

namespace omrex {

QSize ClientRoom(const QWidget& window) {
  const ScreenRect frame = FrameRect(window);
  const ScreenRect screen = AvailableScreenOf(frame);
  const QSize client = window.geometry().size();
  // With a screen 1920 wide and a frame of 816 around a client of 800, 1920 - 16 = 1904 remain.
  return QSize(std::max(1, screen.width - (frame.width - client.width())),
               std::max(1, screen.height - (frame.height - client.height())));
}

void WidenListToRows(QComboBox& box) {
  QAbstractItemView* view = box.view();
  QWidget* list = view != nullptr ? view->window() : nullptr;
  // Nothing is done unless the list is a visible window of its own.
  if (list == nullptr || list == box.window() || !list->isVisible()) return;
  // The widest row as the list draws it, and the list's frame and scroll bar around it.
  const int want = view->sizeHintForColumn(0) + list->width() - view->viewport()->width();
  if (want <= list->width()) return;
  const QScreen* screen = box.screen();
  const QRect room = screen != nullptr ? screen->availableGeometry() : list->geometry();
  const int width = std::min(want, room.width());
  // right() is the last pixel inside, hence the + 1: in a room from 0 to 1919, a list 500 wide at
  // 1600 moves to 1420.
  const int left = std::clamp(list->x(), room.left(), std::max(room.left(), room.right() + 1 - width));
  list->setGeometry(left, list->y(), width, list->height());
}

}  // namespace omrex

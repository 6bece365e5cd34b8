#include "qt/window_place.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <utility>

#include "ui/shell_state.h"

namespace omrex {

namespace {

bool Overlap(const ScreenRect& a, const ScreenRect& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

// The height of a window's title bar and, for a main window, its menu bar.
int32_t TopStrip(const QWidget& window) {
  int32_t strip = window.geometry().top() - window.frameGeometry().top();
  if (const auto* main = qobject_cast<const QMainWindow*>(&window); main != nullptr && main->menuWidget() != nullptr)
    strip += main->menuWidget()->height();
  return strip;
}

// Places its window before the first show event and then keeps the window's place.
class FirstShowPlacer : public QObject {
 public:
  FirstShowPlacer(QWidget& window, std::string form, std::function<const QWidget*()> owner)
      : QObject(&window), window_(window), form_(std::move(form)), owner_(std::move(owner)) {
    window.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched != &window_) return false;
    if (e->type() == QEvent::Show && !shown_) {
      shown_ = true;
      Place();
    } else if (shown_ && !form_.empty() && window_.isVisible() &&
               (e->type() == QEvent::Move || e->type() == QEvent::Resize)) {
      Keep();
    }
    return false;
  }

 private:
  void Place() {
    const QWidget* owner = owner_ ? owner_() : nullptr;
    if (!form_.empty() && HasOwnPlace(form_)) {
      const WindowGeometry& g = Geometry(form_);
      const ScreenRect frame = FrameRect(window_);
      // The size kept, as far as the window's controls leave room.
      const QSize need = window_.minimumSizeHint();
      const QSize extra = window_.frameGeometry().size() - window_.geometry().size();
      const int32_t width = g.ClientWidth > 0 ? std::max(g.ClientWidth, need.width()) + extra.width() : frame.width;
      const int32_t height = g.ClientHeight > 0 ? std::max(g.ClientHeight, need.height()) + extra.height() : frame.height;
      const ScreenRect stored{g.Left, g.Top, width, height};
      PlaceWindow(window_, owner, &stored);
    } else {
      PlaceWindow(window_, owner, nullptr);
    }
    if (!form_.empty()) Keep();
  }

  void Keep() {
    WindowGeometry& g = Geometry(form_);
    const QRect frame = window_.frameGeometry();
    g.Left = frame.x();
    g.Top = frame.y();
    g.Width = frame.width();
    g.Height = frame.height();
    g.ClientWidth = window_.width();
    g.ClientHeight = window_.height();
  }

  QWidget& window_;
  std::string form_;
  std::function<const QWidget*()> owner_;
  bool shown_ = false;
};

}  // namespace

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

void PlaceWindow(QWidget& window, const QWidget* owner, const ScreenRect* stored) {
  const std::vector<ScreenRect> screens = AvailableScreens();
  const ScreenRect frame = FrameRect(window);
  if (stored != nullptr) {
    PlaceFrame(window, KeepOnVisibleScreen(*stored, screens));
    return;
  }
  if (owner != nullptr && owner->isVisible()) {
    const ScreenRect anchor = FrameRect(*owner);
    ScreenRect r = PlaceBeside(anchor, frame.width, frame.height, 0, screens);
    // A screen too small to keep both apart: the window starts below the owner's title and
    // menu bar, so that a click on a menu still reaches the menu.
    if (Overlap(r, anchor)) r = PlaceBeside(anchor, frame.width, frame.height, TopStrip(*owner), screens);
    PlaceFrame(window, r);
    return;
  }
  if (screens.empty()) return;
  const ScreenRect& s = screens.front();
  window.move(s.left + std::max(0, (s.width - frame.width) / 2), s.top + std::max(0, (s.height - frame.height) / 2));
}

void PlaceWhenFirstShown(QWidget& window, std::string form, std::function<const QWidget*()> owner) {
  new FirstShowPlacer(window, std::move(form), std::move(owner));
}

}  // namespace omrex

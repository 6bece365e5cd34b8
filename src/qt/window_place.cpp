#include "qt/window_place.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMargins>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <QWidget>

#include <algorithm>
#include <optional>
#include <utility>

#include "ui/shell_state.h"

namespace omrex {

namespace {

bool Framed(const QWidget& w) {
  return w.isWindow() && !(w.windowFlags() & Qt::FramelessWindowHint) && w.windowType() != Qt::Popup &&
         w.windowType() != Qt::ToolTip && w.windowType() != Qt::SplashScreen;
}

// The frame margins the window system told for the window, shown or not; none while it
// has not. A window not framed yet has its client area at its frame's top left corner:
// where the window manager has not told the frame, the window system reckons margins from
// the window itself, and those only tell that a size asked is not taken yet.
QMargins KnownMargins(const QWidget& w) {
  if (!Framed(w) || !w.testAttribute(Qt::WA_WState_Created) || w.windowHandle() == nullptr) return {};
  const QMargins m = w.windowHandle()->frameMargins();
  return m.left() > 0 || m.top() > 0 ? m : QMargins();
}

// The window's frame margins, else those of another shown window of the program.
QMargins FrameMargins(const QWidget& window) {
  if (!Framed(window)) return {};
  const QMargins own = KnownMargins(window);
  if (!own.isNull()) return own;
  for (const QWidget* w : QApplication::topLevelWidgets()) {
    if (w == &window || !w->isVisible() || !Framed(*w)) continue;
    const QMargins m = KnownMargins(*w);
    if (!m.isNull()) return m;
  }
  return {};
}

// Moves the window's client area by (dx, dy), whatever the widget takes its position for.
void MoveClientBy(QWidget& window, int dx, int dy) {
  if (dx != 0 || dy != 0) window.move(window.x() + dx, window.y() + dy);
}

// Takes a frame's place once more when the window system tells the window's frame: a
// window placed before it was framed has been placed by its client area, by a frame
// foreseen from another window. However late the frame comes (a window manager slowed by
// a busy machine frames a window after the program has shown, moved or even activated it),
// the frame stands at the place meant, whole on the screen, once known.
//
// While a window manager frames a window, the place the window system tells may be an old
// one for a moment (it answers a request made before, or tells where the window stood
// while it was being framed): a place told is never taken for one the window keeps. Each
// time the window system tells a place other than the one meant, the window is asked there
// again, until it tells that place; a window manager that keeps refusing it keeps its own
// after a few requests.
class FrameSettler : public QObject {
 public:
  static void Watch(QWidget& window, const ScreenRect& rect) {
    FrameSettler* settler = Of(window);
    if (settler == nullptr) settler = new FrameSettler(window);
    settler->rect_ = rect;
    settler->pending_ = true;
    settler->requests_ = 0;
  }
  static void Forget(QWidget& window) {
    if (FrameSettler* settler = Of(window)) settler->pending_ = false;
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    // The events of its own requests tell nothing of the window system.
    if (watched != &window_ || !pending_ || requesting_) return false;
    // The window manager frames a window before it maps it: the frame is known by the time
    // the window is made active or, for one shown without taking the keyboard, first painted.
    const QEvent::Type t = e->type();
    if (t != QEvent::Move && t != QEvent::Resize && t != QEvent::Show && t != QEvent::WindowActivate &&
        t != QEvent::Paint)
      return false;
    const QMargins m = KnownMargins(window_);
    if (!window_.isVisible() || m.isNull()) return false;
    // The place meant, at the frame's true size, whole on the screen.
    const QSize client = window_.geometry().size();
    const ScreenRect sized{rect_.left, rect_.top, client.width() + m.left() + m.right(),
                           client.height() + m.top() + m.bottom()};
    const ScreenRect want = FitInside(sized, AvailableScreenOf(sized));
    if (KnownFrameRect(window_) == want || requests_ == kMostRequests) {
      pending_ = false;
      return false;
    }
    ++requests_;
    requesting_ = true;
    if (want.width != sized.width || want.height != sized.height)
      window_.resize(std::max(1, want.width - m.left() - m.right()), std::max(1, want.height - m.top() - m.bottom()));
    const QPoint at = window_.geometry().topLeft();
    MoveClientBy(window_, want.left + m.left() - at.x(), want.top + m.top() - at.y());
    requesting_ = false;
    return false;
  }

 private:
  // Requests for the place meant before the window manager's place holds.
  static constexpr int kMostRequests = 8;

  static FrameSettler* Of(QWidget& window) {
    for (QObject* child : window.children())
      if (auto* settler = dynamic_cast<FrameSettler*>(child)) return settler;
    return nullptr;
  }
  explicit FrameSettler(QWidget& window) : QObject(&window), window_(window) { window.installEventFilter(this); }

  QWidget& window_;
  ScreenRect rect_;  // the frame meant
  bool pending_ = false;
  bool requesting_ = false;  // moving the window itself
  int requests_ = 0;         // moves requested since the frame became known
};

int64_t OverlapArea(const ScreenRect& a, const ScreenRect& b) {
  const int64_t w = std::min<int64_t>(int64_t{a.left} + a.width, int64_t{b.left} + b.width) -
                    std::max<int64_t>(a.left, b.left);
  const int64_t h = std::min<int64_t>(int64_t{a.top} + a.height, int64_t{b.top} + b.height) -
                    std::max<int64_t>(a.top, b.top);
  return w > 0 && h > 0 ? w * h : 0;
}

bool HasMenuBar(const QWidget& window);

}  // namespace

ScreenRect TopStrip(const QWidget& window) {
  const ScreenRect frame = FrameRect(window);
  int32_t bottom = window.geometry().top();
  const QWidget* menu = nullptr;
  if (const auto* main = qobject_cast<const QMainWindow*>(&window)) menu = main->menuWidget();
  if (menu == nullptr) menu = window.findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
  if (menu != nullptr && !menu->isHidden()) bottom = menu->mapToGlobal(QPoint(0, menu->height())).y();
  return ScreenRect{frame.left, frame.top, frame.width, std::max(0, bottom - frame.top)};
}

namespace {

bool HasMenuBar(const QWidget& window) {
  const QWidget* menu = nullptr;
  if (const auto* main = qobject_cast<const QMainWindow*>(&window)) menu = main->menuWidget();
  if (menu == nullptr) menu = window.findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
  return menu != nullptr && !menu->isHidden();
}

// Places its window before the first show event and then keeps the window's place.
class FirstShowPlacer : public QObject {
 public:
  FirstShowPlacer(QWidget& window, std::string form, std::function<const QWidget*()> owner, bool keptSize)
      : QObject(&window), window_(window), form_(std::move(form)), owner_(std::move(owner)), keptSize_(keptSize) {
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
      const QSize extra = QSize(frame.width, frame.height) - window_.geometry().size();
      const bool sized = keptSize_ && g.ClientWidth > 0 && g.ClientHeight > 0;
      const int32_t width = sized ? std::max(g.ClientWidth, need.width()) + extra.width() : frame.width;
      const int32_t height = sized ? std::max(g.ClientHeight, need.height()) + extra.height() : frame.height;
      const ScreenRect stored{g.Left, g.Top, width, height};
      PlaceWindow(window_, owner, &stored);
    } else if (keptSize_) {
      PlaceWindow(window_, owner, nullptr);
    } else {
      // Its size set, it opens at that size (cut to the screen) where it is placed, and not
      // narrowed to the room beside its owner: so it opens at that size every time.
      const ScreenRect set = FrameRect(window_);
      PlaceWindow(window_, owner, nullptr);
      const ScreenRect placed = FrameRect(window_);
      const ScreenRect screen = AvailableScreenOf(placed);
      const ScreenRect want = FitInside({placed.left, placed.top, set.width, set.height}, screen);
      // The nearest place at that size clear of the other windows' bars, when there is one.
      ApartFrom others = ApartFromOthers(window_, false);
      others.minWidth = want.width;
      others.minHeight = want.height;
      PlaceFrame(window_, PlaceApart(want, screen, others));
    }
    if (!form_.empty()) Keep();
  }

  void Keep() {
    WindowGeometry& g = Geometry(form_);
    const ScreenRect frame = KnownFrameRect(window_);
    g.Left = frame.left;
    g.Top = frame.top;
    g.Width = frame.width;
    g.Height = frame.height;
    g.ClientWidth = window_.width();
    g.ClientHeight = window_.height();
  }

  QWidget& window_;
  std::string form_;
  std::function<const QWidget*()> owner_;
  bool keptSize_ = true;
  bool shown_ = false;
};

// Moves window, by its frame, clear of the other windows' title and menu bars (PlaceClear),
// when it does not stand so.
void PlaceAgain(QWidget& window) {
  MakeWindow(window);
  const ScreenRect frame = FrameRect(window);
  const ScreenRect screen = AvailableScreenOf(frame);
  const ScreenRect clear = PlaceApart(frame, screen, ApartFromOthers(window, false));
  if (clear != frame) PlaceFrame(window, clear);
}

// Places window at its size (PlaceApartWhenShown): on the side of owner that has the room
// for it, apart from the other windows there, else with as little of its own bars under
// their frames as that side allows; without such a side (or an owner in sight), apart from
// them anywhere on the screen, else as near beside owner (where it stands) as the screen
// allows, off their bars.
void PlaceApartBeside(QWidget& window, const QWidget* owner) {
  MakeWindow(window);
  const ScreenRect frame = FrameRect(window);
  ApartFrom others = ApartFromOthers(window, true);
  ScreenRect want = frame, screen = AvailableScreenOf(frame);
  std::optional<ScreenRect> side;  // the side of owner with the room for it
  if (owner != nullptr && owner->isVisible()) {
    const ScreenRect anchor = FrameRect(*owner);
    screen = AvailableScreenOf(anchor);
    want = PlaceBeside(anchor, frame.width, frame.height, 0, {screen});
    if (want.width == frame.width) {
      const int32_t screenRight = screen.left + screen.width;
      side = want.left >= anchor.left + anchor.width
                 ? ScreenRect{want.left, screen.top, screenRight - want.left, screen.height}
                 : ScreenRect{screen.left, screen.top, want.left + want.width - screen.left, screen.height};
    }
    want.width = frame.width;
  }
  want = FitInside(want, screen);
  others.minWidth = want.width;
  others.minHeight = want.height;
  ScreenRect placed;
  if (side) {
    placed = PlaceApart(want, *side, others);
  } else {
    placed = PlaceApart(want, screen, others);
    if (!Apart(placed, others)) placed = PlaceClear(want, screen, others.bars, want.height);
  }
  if (placed != frame) PlaceFrame(window, placed);
}

// Places its window each time it shows, while when says so: clear of the other windows'
// bars, or at its size apart from them beside owner (apart).
class PlaceWhenShown : public QObject {
 public:
  PlaceWhenShown(QWidget& window, std::function<bool()> when, bool apart, std::function<const QWidget*()> owner)
      : QObject(&window), window_(window), when_(std::move(when)), apart_(apart), owner_(std::move(owner)) {
    window.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched == &window_ && e->type() == QEvent::Show && (!when_ || when_())) {
      if (apart_)
        PlaceApartBeside(window_, owner_ ? owner_() : nullptr);
      else
        PlaceAgain(window_);
    }
    return false;
  }

 private:
  QWidget& window_;
  std::function<bool()> when_;
  bool apart_ = false;
  std::function<const QWidget*()> owner_;
};

}  // namespace

void KeepClear(QWidget& window) { PlaceAgain(window); }

void KeepClearWhenShown(QWidget& window, std::function<bool()> when) {
  new PlaceWhenShown(window, std::move(when), false, {});
}

void PlaceApartWhenShown(QWidget& window, std::function<const QWidget*()> owner, std::function<bool()> when) {
  new PlaceWhenShown(window, std::move(when), true, std::move(owner));
}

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

namespace {

// Follows which of the program's windows the user works in: the windows that were active,
// the last one last. A dialog that closes leaves no window active until the window system
// gives the activation back, later; the window the user worked in before is still known.
// A window the program made active (ShowInFront) is the one the user works in from then
// on, before the window system tells it so. The window that becomes active comes to the
// top, also where no window manager raises it; a menu or a drop-down list that opens takes
// the keyboard from it without making another window active, and stays above it.
class ActiveWindows : public QObject {
 public:
  static void Follow() {
    if (Instance().isNull() && qApp != nullptr) Instance() = new ActiveWindows();
  }
  // The window the program made active while the window system has not told it yet, else
  // the active window when it is shown, else the last active one still shown.
  static QWidget* Working() {
    const ActiveWindows* self = Instance();
    if (self != nullptr && !self->asked_.isNull() && self->asked_->isVisible() && !self->asked_->isMinimized())
      return self->asked_.data();
    QWidget* active = ActiveFramed();
    if (active != nullptr && active->isVisible()) return active;
    if (self == nullptr) return nullptr;
    for (auto it = self->seen_.rbegin(); it != self->seen_.rend(); ++it)
      if (!it->isNull() && (*it)->isVisible() && !(*it)->isMinimized()) return it->data();
    return nullptr;
  }
  // The window Qt has for the active one, when it is one of the windows the user works in.
  // Qt can take a menu or a list for the active window: the window system's word that the
  // list took the keyboard can come after the list closed (Qt takes no activation while one
  // is open), and a list opened again then stands as the active window.
  static QWidget* ActiveFramed() {
    QWidget* active = QApplication::activeWindow();
    return active != nullptr && Framed(*active) ? active : nullptr;
  }
  // The windows shown that were active after window, the last one last: as far as the
  // program knows, those that stand before it (the active window is kept the top one).
  static std::vector<QWidget*> After(const QWidget& window) {
    std::vector<QWidget*> after;
    const ActiveWindows* self = Instance();
    if (self == nullptr) return after;
    bool found = false;
    for (const QPointer<QWidget>& w : self->seen_) {
      if (found && !w.isNull() && w->isVisible() && !w->isMinimized()) after.push_back(w.data());
      if (w == &window) found = true;
    }
    return after;
  }
  static void Asked(QWidget& window) {
    Follow();
    if (ActiveWindows* self = Instance()) {
      self->asked_ = &window;
      self->askedUnderPopup_ = QApplication::activePopupWidget() != nullptr;
    }
  }

 protected:
  // A dialog that asks the user opens centred over the window that opened it (unless the
  // program placed it), whole on the screen, in front, with the keyboard. A window that
  // closes with the keyboard leaves it to the window the user worked in before it.
  bool eventFilter(QObject* watched, QEvent* e) override {
    // The sizes the window system tells as the dialog opens may be those of requests made
    // before: only the program's own resizes count.
    if (!opening_.empty() && ((e->type() == QEvent::Resize && !e->spontaneous()) || e->type() == QEvent::Paint ||
                              e->type() == QEvent::KeyPress || e->type() == QEvent::MouseButtonPress)) {
      Opening(watched, e->type());
      return false;
    }
    if (e->type() != QEvent::Show && e->type() != QEvent::Hide) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (w == nullptr || !w->isWindow()) return false;
    if (w->windowType() == Qt::Popup) {
      if (e->type() == QEvent::Hide && QApplication::activePopupWidget() == nullptr) PopupsClosed(*w);
      return false;
    }
    if (!Framed(*w)) return false;
    if (e->type() == QEvent::Show) {
      if (w->isModal()) {
        // Qt has centred it by the client areas, or not at all where a window manager
        // places a window that gives no place of its own; the show event comes before the
        // window is mapped, so the place given here is the one it opens at. A dialog centred
        // so is centred again at each opening, wherever it was left.
        if (!w->testAttribute(Qt::WA_Moved) || w->property(kCentredOnOpening).toBool()) {
          w->setProperty(kCentredOnOpening, true);
          CentreFrameOn(*w, Opener(*w));
          opening_.emplace_back(w);
        }
        KeepInsideScreen(*w);
        RaiseWindow(*w);
        w->activateWindow();
      }
    } else if (ActiveFramed() == nullptr && QGuiApplication::applicationState() == Qt::ApplicationActive) {
      // The window had the keyboard (Qt leaves no window active when the active one hides,
      // or a list it took for the active one), and the user did not go to another program.
      // Without a window manager no one gives it back, so it is given now, in the same
      // stream of requests as the window's unmap; a window manager that gives it too gives
      // it to the same window.
      GiveKeyboardBack(*w);
    }
    return false;
  }

 private:
  // The keyboard to the dialog that asks, else to the window the user worked in last
  // (the one the program made active, when it did so since).
  static void GiveKeyboardBack(const QWidget& closed) {
    QWidget* to = QApplication::activeModalWidget();
    if (to == nullptr || to == &closed || !to->isVisible()) to = Working();
    if (to != nullptr && to != &closed && to->isVisible() && !to->isMinimized()) to->activateWindow();
  }

  // The last menu or list open, popup, has closed. A click in a window that was not the
  // active one may have opened it: while it was open Qt kept the window active before (and
  // gives that one the keyboard back as it closes). The window the user clicked in is the
  // one he works in: it gets the keyboard and comes to the top, also where no window
  // manager gives them.
  // A window the program made active while the menu or list was open (ShowInFront: a
  // command drew in the Draw window) is the one the user works in: Qt takes no activation
  // while a popup is open, so it gets the keyboard and comes to the top now.
  // The keyboard is handed over once: a window manager that refuses that activation leaves
  // the keyboard where it is, and a menu closed later gives it to the window it belongs to.
  static void PopupsClosed(const QWidget& popup) {
    if (const ActiveWindows* self = Instance();
        self != nullptr && !self->asked_.isNull() && self->askedUnderPopup_) {
      QWidget* asked = self->asked_.data();
      if (asked != QApplication::activeWindow() && asked->isVisible() && !asked->isMinimized()) {
        // Once Qt is done closing it, which gives the keyboard back to the window active
        // before.
        QMetaObject::invokeMethod(
            qApp,
            [to = QPointer<QWidget>(asked)] {
              if (to.isNull() || !to->isVisible() || to->isMinimized() ||
                  QApplication::activePopupWidget() != nullptr)
                return;
              to->activateWindow();
              RaiseWindow(*to);
              if (ActiveWindows* self = Instance(); self != nullptr && self->asked_ == to)
                self->askedUnderPopup_ = false;
            },
            Qt::QueuedConnection);
        return;
      }
    }
    QWidget* owner = popup.parentWidget() != nullptr ? popup.parentWidget()->window() : nullptr;
    if (owner == nullptr || owner == QApplication::activeWindow() || !Framed(*owner) || !owner->isVisible() ||
        owner->isMinimized())
      return;
    owner->activateWindow();
    RaiseWindow(*owner);
  }

  // A dialog centred as it opens that takes another size before it is painted with the
  // keyboard (a message box sizes itself to its text as it shows, and again once its text is
  // laid out) is centred again at that size. Once the user has it, it stays where it is.
  void Opening(QObject* watched, QEvent::Type t) {
    opening_.erase(std::remove_if(opening_.begin(), opening_.end(),
                                  [](const QPointer<QWidget>& w) { return w.isNull() || !w->isVisible(); }),
                   opening_.end());
    if (t == QEvent::KeyPress || t == QEvent::MouseButtonPress) {
      const auto* w = qobject_cast<const QWidget*>(watched);
      if (w != nullptr)
        opening_.erase(std::remove(opening_.begin(), opening_.end(), w->window()), opening_.end());
      return;
    }
    const auto at = std::find(opening_.begin(), opening_.end(), watched);
    if (at == opening_.end()) return;
    QWidget& dialog = **at;
    if (t == QEvent::Paint) {
      if (dialog.isActiveWindow()) opening_.erase(at);
      return;
    }
    CentreFrameOn(dialog, Opener(dialog));
    KeepInsideScreen(dialog);
  }

  // The window that opened dialog: its parent's, else the window the user works in.
  static const QWidget* Opener(const QWidget& dialog) {
    const QWidget* parent = dialog.parentWidget();
    if (parent != nullptr && parent->window()->isVisible()) return parent->window();
    const QWidget* working = Working();
    return working != &dialog ? working : nullptr;
  }

  ActiveWindows() : QObject(qApp) {
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow*) { Seen(); });
    qApp->installEventFilter(this);
    Seen();
  }
  void Seen() {
    QWidget* active = ActiveFramed();
    if (active == nullptr) return;
    if (active == asked_) {
      asked_.clear();
      askedUnderPopup_ = false;
    }

    if (seen_.empty() || seen_.back() != active) raiseDue_ = true;
    seen_.erase(std::remove_if(seen_.begin(), seen_.end(),
                               [active](const QPointer<QWidget>& w) { return w.isNull() || w == active; }),
                seen_.end());
    seen_.emplace_back(active);
    // The window that became active is the top one. The focus also moves to a menu or a
    // list that opens and back when it closes, the same window active all along: that
    // raises nothing. A window made active under an open menu comes up once it closes.
    if (raiseDue_ && active->isVisible() && !active->isMinimized()) raiseDue_ = !RaiseWindow(*active);
  }

  // One for the application, which owns it.
  static QPointer<ActiveWindows>& Instance() {
    static QPointer<ActiveWindows> instance;
    return instance;
  }

  static constexpr const char* kCentredOnOpening = "omrexCentredOnOpening";

  std::vector<QPointer<QWidget>> seen_;
  std::vector<QPointer<QWidget>> opening_;  // dialogs centred as they open, not painted yet
  QPointer<QWidget> asked_;  // made active by the program, not yet told active
  // asked_ was made active while a menu or a list was open: it takes the keyboard when the
  // last one closes. A window asked for with none open is left to the window system.
  bool askedUnderPopup_ = false;
  bool raiseDue_ = false;    // the active window is still to come to the top
};

}  // namespace

QWidget* WorkingWindow() { return ActiveWindows::Working(); }

bool RaiseWindow(QWidget& window) {
  if (QApplication::activePopupWidget() != nullptr) return false;
  window.raise();
  return true;
}

void ShowInFront(QWidget& window) {
  MakeWindow(window);
  if (window.isMinimized()) window.showNormal();
  window.show();
  KeepInsideScreen(window);
  RaiseWindow(window);
  window.activateWindow();
  ActiveWindows::Asked(window);
}

void MakeWindow(QWidget& window) {
  ActiveWindows::Follow();
  if (Framed(window) && !window.testAttribute(Qt::WA_WState_Created)) (void)window.winId();
}

ScreenRect AvailableScreenOf(const ScreenRect& rect) {
  const std::vector<ScreenRect> screens = AvailableScreens();
  if (screens.empty()) return rect;
  const int64_t x = int64_t{rect.left} + rect.width / 2, y = int64_t{rect.top} + rect.height / 2;
  for (const ScreenRect& s : screens)
    if (x >= s.left && x < int64_t{s.left} + s.width && y >= s.top && y < int64_t{s.top} + s.height) return s;
  const ScreenRect* best = &screens.front();
  for (const ScreenRect& s : screens)
    if (OverlapArea(rect, s) > OverlapArea(rect, *best)) best = &s;
  return *best;
}

ScreenRect KnownFrameRect(const QWidget& window) {
  const QRect r = window.geometry().marginsAdded(KnownMargins(window));
  return ScreenRect{r.x(), r.y(), r.width(), r.height()};
}

ScreenRect FrameRect(const QWidget& window) {
  const QRect r = window.geometry().marginsAdded(FrameMargins(window));
  return ScreenRect{r.x(), r.y(), r.width(), r.height()};
}

void PlaceFrame(QWidget& window, const ScreenRect& rect) {
  MakeWindow(window);
  const QMargins m = FrameMargins(window);
  // Sized only when the size changes, so that a frame foreseen a little wrong never
  // changes a window's size by itself.
  const ScreenRect now = FrameRect(window);
  if (now.width != rect.width || now.height != rect.height)
    window.resize(std::max(1, rect.width - m.left() - m.right()), std::max(1, rect.height - m.top() - m.bottom()));
  if (!Framed(window) || !KnownMargins(window).isNull()) {
    // The client area inside the frame: a move takes the position as the frame's only
    // while the widget knows its frame.
    FrameSettler::Forget(window);
    const ScreenRect frame = KnownFrameRect(window);
    MoveClientBy(window, rect.left - frame.left, rect.top - frame.top);
    return;
  }
  // Not framed yet: the client area where it will stand in the frame, as far as the frame
  // is foreseen; the place is taken again once the frame is known.
  MoveClientBy(window, rect.left + m.left() - window.geometry().x(), rect.top + m.top() - window.geometry().y());
  FrameSettler::Watch(window, rect);
}

namespace {

constexpr const char* kCountedHidden = "omrexCountedHidden";

// The program's other windows that the windows it places keep apart from: those shown, and
// those the program shows by itself at their place (CountWhileHidden).
bool Counted(const QWidget& w, const QWidget* except) {
  if (&w == except || !Framed(w)) return false;
  return w.isVisible() || (w.property(kCountedHidden).toBool() && !w.isMinimized());
}

}  // namespace

void CountWhileHidden(QWidget& window) { window.setProperty(kCountedHidden, true); }

std::vector<ScreenRect> MenuStrips(const QWidget* except) {
  std::vector<ScreenRect> strips;
  for (const QWidget* w : QApplication::topLevelWidgets())
    if (Counted(*w, except)) {
      const ScreenRect strip = TopStrip(*w);
      if (strip.height > 0) strips.push_back(strip);
    }
  return strips;
}

std::vector<ScreenRect> OtherFrames(const QWidget* except) {
  std::vector<ScreenRect> frames;
  for (const QWidget* w : QApplication::topLevelWidgets())
    if (Counted(*w, except)) frames.push_back(FrameRect(*w));
  return frames;
}

ApartFrom ApartFromOthers(const QWidget& window, bool ownBarsApart) {
  ApartFrom others;
  others.bars = MenuStrips(&window);
  others.frames = OtherFrames(&window);
  if (ownBarsApart && HasMenuBar(window)) others.ownBars = TopStrip(window).height;
  const QSize least = window.minimumSizeHint().expandedTo(window.minimumSize()).grownBy(FrameMargins(window));
  others.minWidth = least.width();
  others.minHeight = least.height();
  return others;
}

void BringToFront(QWidget& window) {
  RaiseWindow(window);
  if (!window.isVisible()) return;
  // The windows whose bars it now covers come before it again, each that leaves its own
  // bars in sight.
  const ScreenRect frame = FrameRect(window);
  const ScreenRect own = TopStrip(window);
  std::vector<std::pair<int32_t, QWidget*>> covered;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w == &window || !w->isVisible() || !Framed(*w) || w->isMinimized()) continue;
    const ScreenRect bars = TopStrip(*w);
    if (OverlapArea(bars, frame) > 0 && OverlapArea(FrameRect(*w), own) == 0) covered.emplace_back(bars.top, w);
  }
  // The higher first, so that one whose bars stand lower comes before it.
  std::stable_sort(covered.begin(), covered.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [top, w] : covered) RaiseWindow(*w);
  // The windows that stood before one of those keep their places before it: each window
  // the user worked in after the first of them, in the order he worked in them.
  std::vector<QWidget*> after;
  for (const auto& [top, w] : covered) {
    std::vector<QWidget*> later = ActiveWindows::After(*w);
    if (later.size() > after.size()) after = std::move(later);
  }
  for (QWidget* w : after)
    if (w != &window && std::none_of(covered.begin(), covered.end(), [w](const auto& c) { return c.second == w; }))
      RaiseWindow(*w);
  // The window the user works in stays in front of those, also while a dialog just closed
  // has left no window active yet.
  QWidget* working = ActiveWindows::Working();
  if (!covered.empty() && working != nullptr && working != &window) RaiseWindow(*working);
}

void PlaceStored(QWidget& window, int32_t left, int32_t top) {
  MakeWindow(window);
  const ScreenRect frame = FrameRect(window);
  const ScreenRect stored{left, top, frame.width, frame.height};
  PlaceFrame(window, FitInside(stored, AvailableScreenOf(stored)));
}

void KeepInsideScreen(QWidget& window) {
  MakeWindow(window);
  const ScreenRect frame = FrameRect(window);
  const ScreenRect inside = FitInside(frame, AvailableScreenOf(frame));
  if (inside != frame) PlaceFrame(window, inside);
}

void CentreOn(QWidget& dialog, const QWidget* owner) {
  dialog.adjustSize();
  CentreFrameOn(dialog, owner);
}

void CentreFrameOn(QWidget& dialog, const QWidget* owner) {
  MakeWindow(dialog);
  // By the frames, the dialog's foreseen from the owner's before it shows.
  ScreenRect o, screen;
  if (owner != nullptr && owner->isVisible()) {
    o = FrameRect(*owner);
    screen = AvailableScreenOf(o);
  } else {
    const std::vector<ScreenRect> screens = AvailableScreens();
    if (screens.empty()) return;
    o = screen = screens.front();
  }
  const ScreenRect f = FrameRect(dialog);
  const ScreenRect centred{o.left + (o.width - f.width) / 2, o.top + (o.height - f.height) / 2, f.width, f.height};
  PlaceFrame(dialog, FitInside(centred, screen));
}

void PlaceWindow(QWidget& window, const QWidget* owner, const ScreenRect* stored) {
  MakeWindow(window);
  const ScreenRect frame = FrameRect(window);
  if (stored != nullptr) {
    PlaceFrame(window, FitInside(*stored, AvailableScreenOf(*stored)));
    return;
  }
  // A window opened on demand keeps the others' bars clear.
  const ApartFrom others = ApartFromOthers(window, false);
  ScreenRect want, screen;
  if (owner != nullptr && owner->isVisible()) {
    const ScreenRect anchor = FrameRect(*owner);
    screen = AvailableScreenOf(anchor);
    want = PlaceBeside(anchor, frame.width, frame.height, 0, {screen});
  } else {
    const std::vector<ScreenRect> screens = AvailableScreens();
    if (screens.empty()) return;
    screen = screens.front();
    want = ScreenRect{screen.left + std::max(0, (screen.width - frame.width) / 2),
                      screen.top + std::max(0, (screen.height - frame.height) / 2), frame.width, frame.height};
  }
  want.width = std::max(want.width, others.minWidth);
  PlaceFrame(window, PlaceApart(want, screen, others));
}

void PlaceWhenFirstShown(QWidget& window, std::string form, std::function<const QWidget*()> owner,
                         bool keptSize) {
  new FirstShowPlacer(window, std::move(form), std::move(owner), keptSize);
}

}  // namespace omrex

#include "qt/draw_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QUrl>

#include <optional>

#include "draw/draw_options.h"
#include "draw/draw_state.h"
#include "draw/layout_commands.h"
#include "draw/line_editor.h"
#include "draw/spin_fisheye.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/session/options.h"
#include "qt/menu_builder.h"
#include "qt/qpainter_canvas.h"
#include "qt/qt_frontend.h"
#include "qt/local_files.h"
#include "qt/qt_text.h"
#include "qt/window_place.h"
#include "qt/wrapping_menu_bar.h"
#include "ui/draw_window_menu.h"
#include "ui/main_menus.h"
#include "ui/open_files.h"
#include "ui/shell_state.h"

namespace omrex {

// The client area of the Draw window: shows the picture and hands the mouse to DrawMouse.
class DrawView : public QWidget {
 public:
  explicit DrawView(DrawWindow* window) : QWidget(window), window_(window) {
    setObjectName("DrawView");
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    window_->EndWindowCanvas();
    QPainter p(this);
    p.fillRect(rect(), QColorOf(Drawing().WindowColor));
    if (!window_->picture_.isNull()) p.drawImage(0, 0, window_->picture_);
    if (window_->zoomFrame_) {
      QPen pen(QColorOf(0xFF00FF), 1, Qt::DotLine);
      p.setPen(pen);
      p.setBrush(Qt::NoBrush);
      p.drawRect(window_->zoomRect_.normalized());
    }
  }
  void resizeEvent(QResizeEvent*) override { window_->ViewResized(width(), height()); }
  void mousePressEvent(QMouseEvent* e) override {
    window_->ResetMouseIfRedrawn();
    if (const auto b = ButtonOf(e->button())) {
      const QPoint p = e->position().toPoint();
      window_->mouse_.Press(*b, KeysOf(e->modifiers(), e->buttons() & ~e->button()), p.x(), p.y());
    }
    window_->EndWindowCanvas();
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    window_->ResetMouseIfRedrawn();
    const QPoint p = e->position().toPoint();
    window_->mouse_.Move(e->buttons() & Qt::LeftButton, e->buttons() & Qt::RightButton, p.x(),
                         p.y());
    window_->EndWindowCanvas();
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (const auto b = ButtonOf(e->button())) {
      const QPoint p = e->position().toPoint();
      window_->mouse_.Release(*b, KeysOf(e->modifiers(), e->buttons()), p.x(), p.y());
    }
    window_->EndWindowCanvas();
    window_->SyncMenus();
  }
  void leaveEvent(QEvent*) override { QToolTip::hideText(); }

 private:
  static std::optional<MouseButton> ButtonOf(Qt::MouseButton b) {
    switch (b) {
      case Qt::LeftButton: return MouseButton::Left;
      case Qt::RightButton: return MouseButton::Right;
      case Qt::MiddleButton: return MouseButton::Middle;
      default: return std::nullopt;
    }
  }
  // One of Shift, Alt and Ctrl alone (no other key, no mouse button), none, or other.
  static MouseKeys KeysOf(Qt::KeyboardModifiers m, Qt::MouseButtons held) {
    m &= Qt::ShiftModifier | Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier;
    if (held != Qt::NoButton) return MouseKeys::Other;
    if (m == Qt::NoModifier) return MouseKeys::None;
    if (m == Qt::ShiftModifier) return MouseKeys::Shift;
    if (m == Qt::AltModifier) return MouseKeys::Alt;
    if (m == Qt::ControlModifier) return MouseKeys::Ctrl;
    return MouseKeys::Other;
  }

  DrawWindow* window_;
};

namespace {

// The network still in the list (a disposed one's pointer may have been reused).
bool InNetworkList(const net1* N, int32_t number) {
  for (const net1* p = NetworkList; p; p = p->nasl)
    if (p == N && p->oznaka_tabele == number) return true;
  return false;
}

// A current network the window can draw: vertex records, 1..MaxVerticesToDraw vertices.
bool Drawable() {
  const net1* N = CurrentNetwork;
  if (!N || N->dimen < 1 || N->dimen > Options().MaxVerticesToDraw) return false;
  if (N->vd.size() <= static_cast<size_t>(N->dimen)) return false;
  for (int32_t v = 1; v <= N->dimen; ++v)
    if (!N->vd[v]) return false;
  return true;
}

}  // namespace

DrawWindow::DrawWindow(QtFrontend* frontend, QWidget* parent)
    : QMainWindow(parent), view_(new DrawView(this)), mouse_(*this) {
  setObjectName("Form8");
  setWindowTitle("Draw");
  setAcceptDrops(true);
  setCentralWidget(view_);
  // The menus stand in rows, so that Previous, Redraw, Next and ZoomOut stay in sight.
  menuRows_ = new WrappingMenuBar(this);
  setMenuWidget(menuRows_);
  menus_ = new MenuBuilder(DrawWindowMenu(), menuRows_, this);
  menus_->states.visible = DrawMenuVisible;
  menus_->states.checked = DrawMenuChecked;
  menus_->states.enabled = DrawMenuEnabled;
  menus_->states.bold = DrawMenuDefault;
  menus_->states.caption = DrawMenuCaption;
  menus_->states.shortcut = DrawMenuShortcut;
  menus_->onTriggered = [](const std::string& name) { RunDrawMenuItem(name); };
  mouseResets_ = DrawMouseResets();
  {
    // The client size of the drawing state, as the settings left it.
    const DrawState& st = Drawing();
    view_->resize(st.ClientWidth, st.ClientHeight);
    resize(st.ClientWidth, st.ClientHeight + menuRows_->sizeHint().height());
    const WindowGeometry& g = Geometry("Form8");
    PlaceStored(*this, g.Left, g.Top);
    // At a place of its own, there; else, at the drawing's size, beside the window that owner
    // names, apart from the windows shown by then.
    PlaceApartWhenShown(
        *this, [this] { return owner ? owner() : nullptr; }, [] { return !HasOwnPlace("Form8"); });
  }
  InstallDrawWindowHost(this);
  // The line editor redraws the window while the user works in the editor: the editor
  // stays in front. A window the user closed or minimized is left so.
  LineEditor().redrawDrawWindow = [this] {
    if (!isVisible() || isMinimized()) return false;
    const QScopedValueRollback<bool> behind(behindWorking_, true);
    Redraw(true);
    return true;
  };
  if (frontend != nullptr) {
    frontend->RegisterWindow(this);
    connect(frontend, &QtFrontend::selectorRefreshed, this, [this](ObjectKind kind) {
      if (kind == ObjectKind::Network) NetworksChanged();
    });
  }
  for (QScrollBar** bar : {&horizontalBar_, &verticalBar_}) {
    *bar = new QScrollBar(bar == &horizontalBar_ ? Qt::Horizontal : Qt::Vertical, view_);
    (*bar)->setObjectName(bar == &horizontalBar_ ? "ScrollBar1" : "ScrollBar2");
    (*bar)->setRange(0, 10000);
    (*bar)->setValue(5000);
    (*bar)->setSingleStep(100);
    (*bar)->setPageStep(2000);
    (*bar)->hide();
    QScrollBar* self = *bar;
    connect(self, &QAbstractSlider::actionTriggered, this, [this, self](int action) { Scrolled(self, action); });
  }
  ApplyLook();
  SyncMenus();
}

DrawWindow::~DrawWindow() {
  DrawWindowDestroyed();
  EndWindowCanvas();
  if (DrawHost() == this) InstallDrawWindowHost(nullptr);
  LineEditor().redrawDrawWindow = nullptr;
}

QWidget* DrawWindow::View() const { return view_; }

bool DrawWindow::RunItem(const std::string& name) {
  const bool ok = RunDrawMenuItem(name);
  SyncMenus();
  return ok;
}

void DrawWindow::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Escape) {
    RequestLayoutStop();
    return;
  }
  // The rotation keys (x, y, z, s and their capitals).
  const QString text = e->text();
  if (text.size() == 1 && text[0].unicode() < 128 && RotationKey(static_cast<char>(text[0].unicode()))) {
    SyncMenus();
    return;
  }
  QMainWindow::keyPressEvent(e);
}

void DrawWindow::SyncMenus() {
  if (menus_) menus_->Refresh();
  PlaceScrollBars();
  // The fish-eye view that follows the mouse shows the four-way move cursor.
  if (DrawWindowOptions().Fisheye2Tag < 0)
    view_->setCursor(Qt::SizeAllCursor);
  else
    view_->unsetCursor();
}

void DrawWindow::PlaceScrollBars() {
  if (!horizontalBar_ || !verticalBar_) return;
  const int thickness = horizontalBar_->sizeHint().height();
  horizontalBar_->setGeometry(0, view_->height() - thickness, barLength_, thickness);
  verticalBar_->setGeometry(view_->width() - thickness, 0, thickness, barLength_);
  horizontalBar_->setVisible(DrawWindowScrollBars());
  verticalBar_->setVisible(DrawWindowScrollBars());
}

void DrawWindow::Scrolled(QScrollBar* bar, int action) {
  ScrollAction a = ScrollAction::Other;
  if (action == QAbstractSlider::SliderSingleStepSub) a = ScrollAction::LineUp;
  if (action == QAbstractSlider::SliderSingleStepAdd) a = ScrollAction::LineDown;
  const int length = ScrollBarScrolled(bar == horizontalBar_, a, bar->sliderPosition(), bar->maximum());
  if (length > 0) barLength_ = length;
  PlaceScrollBars();
}

void DrawWindow::ApplyLook() {
  setToolTipDuration(DrawWindowOptions().LabelsasTooltips1 ? -1 : 0);
  if (!DrawWindowOptions().LabelsasTooltips1) QToolTip::hideText();
  view_->update();
}

// ---------------------------------------------------------------- the host

void DrawWindow::ShowDrawWindow(const std::string& caption) {
  setWindowTitle(Qs(caption));
  if (!behindWorking_) {
    // Every way into the window (the Draw menu, its keys, a replayed line, Repeat Last
    // Command, the window's own commands) brings it to the top and makes it active.
    ShowInFront(*this);
    return;
  }
  // Redrawn for the line editor: where the window stands, behind the editor. A window the
  // user closed or minimized since the editor opened stays so (shown again, a window manager
  // would give it the keyboard).
  if (!isVisible() || isMinimized()) return;
  if (QWidget* working = WorkingWindow(); working != nullptr && working != this) RaiseWindow(*working);
}

void DrawWindow::Present(const RasterCanvas& picture) {
  EndWindowCanvas();
  if (const auto* qt = dynamic_cast<const QPainterCanvas*>(&picture)) {
    picture_ = qt->Image().copy();
  } else {
    std::vector<uint8_t> rgb;
    picture.ReadRgb(rgb);
    const int w = picture.Width(), h = picture.Height();
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
      auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      const uint8_t* src = rgb.data() + static_cast<size_t>(y) * w * 3;
      for (int x = 0; x < w; ++x) line[x] = qRgb(src[3 * x], src[3 * x + 1], src[3 * x + 2]);
    }
    picture_ = std::move(image);
  }
  if (picture_.format() != QImage::Format_RGB32)
    picture_ = picture_.convertToFormat(QImage::Format_RGB32);
  shownNetwork_ = CurrentNetwork;
  shownNumber_ = CurrentNetwork ? CurrentNetwork->oznaka_tabele : 0;
  if (Drawing().Busy && isVisible())
    view_->repaint();  // an intermediate picture of a long drawing
  else
    view_->update();
}

void DrawWindow::ApplyClientSize() {
  const DrawState& st = Drawing();
  const QSize now = view_->size();
  const QSize want(std::max(1, st.ClientWidth), std::max(1, st.ClientHeight));
  if (now == want) return;
  resize(size() + (want - now));
  view_->resize(want);
}

void DrawWindow::ProcessEvents() {
  // Repaints and timers only: no command may start while a drawing or layout runs.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// ---------------------------------------------------------------- the mouse's surface

Canvas* DrawWindow::WindowCanvas() {
  if (picture_.isNull()) return nullptr;
  if (!windowCanvas_) windowCanvas_ = std::make_unique<QPainterCanvas>(picture_, Options().FontName);
  return windowCanvas_.get();
}

void DrawWindow::EndWindowCanvas() { windowCanvas_.reset(); }

void DrawWindow::PictureChanged() { view_->update(); }

void DrawWindow::ShowZoomFrame(bool shown, int x1, int y1, int x2, int y2) {
  zoomFrame_ = shown;
  zoomRect_ = QRect(QPoint(x1, y1), QPoint(x2, y2));
  view_->update();
}

void DrawWindow::ShowToolTip(const std::string& text) {
  if (text.empty())
    QToolTip::hideText();
  else
    QToolTip::showText(QCursor::pos(), Qs(text), view_);
}

bool DrawWindow::OpenUrl(const std::string& browser, const std::string& url) {
  // The address is one argument of the program, never a command line.
  return QProcess::startDetached(Qs(browser), {Qs(url)});
}

void DrawWindow::ResetMouseIfRedrawn() {
  if (mouseResets_ != DrawMouseResets()) {
    mouseResets_ = DrawMouseResets();
    mouse_.Reset();
  }
}

// ---------------------------------------------------------------- events

void DrawWindow::ViewResized(int width, int height) {
  PlaceScrollBars();
  DrawState& st = Drawing();
  if (st.Busy || !isVisible()) {
    st.ClientWidth = std::max(1, width);
    st.ClientHeight = std::max(1, height);
    return;
  }
  DrawWindowResized(width, height);
}

void DrawWindow::NetworksChanged() {
  if (!shownNetwork_ || InNetworkList(shownNetwork_, shownNumber_)) return;
  // The network shown is gone: the current one is drawn, or the window closes.
  shownNetwork_ = nullptr;
  shownNumber_ = 0;
  EndWindowCanvas();
  mouse_.Reset();
  picture_ = QImage();
  if (Drawing().Busy) return;
  if (isVisible() && Drawable() && !DrawWindowOff) {
    Redraw(false);
  } else {
    hide();
  }
  view_->update();
}

void DrawWindow::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  // A window shown without a picture draws the current network ("on Layout Paint").
  if (picture_.isNull() && DrawWindowOptions().onpaint1)
    QTimer::singleShot(0, this, [this] {
      if (picture_.isNull() && isVisible()) DrawWindowPainted();
    });
}

// The place is kept for the settings file (the client size is the drawing's).
void DrawWindow::moveEvent(QMoveEvent* e) {
  QMainWindow::moveEvent(e);
  WindowGeometry& g = Geometry("Form8");
  g.Left = x();
  g.Top = y();
  g.Width = frameGeometry().width();
  g.Height = frameGeometry().height();
}

void DrawWindow::closeEvent(QCloseEvent* e) {
  EndWindowCanvas();
  QToolTip::hideText();
  QMainWindow::closeEvent(e);
}

void DrawWindow::dragEnterEvent(QDragEnterEvent* e) {
  if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void DrawWindow::dropEvent(QDropEvent* e) {
  const std::vector<std::string> files = LocalFileNames(e->mimeData());
  if (files.empty()) return;
  e->acceptProposedAction();
  HandleDroppedFiles(files);
  // Drawn apart from the reads: memory that runs out in the drawing keeps what was read.
  InEntryFrame([] { DrawNetwork(Drawing().MarkVerticesUsing, true); });
}

}  // namespace omrex

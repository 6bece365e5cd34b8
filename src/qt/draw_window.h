// The Draw window (Form8): a QMainWindow with the menu bar of the Draw window's menu table
// (draw_window_menu.h) over a view that shows the picture of the last drawing. It is the
// drawing's host (DrawWindowHost): drawings are shown in it, its client size is the size
// of a drawing, and long drawings and layouts let it process events. Mouse, wheel and
// resize events go to the toolkit-free handlers (DrawMouse, the redraw options); moves of
// the mouse paint on the picture it shows.
//
// It never shows a network that is gone: when the network it shows is disposed, it draws
// the current network instead, or closes when there is none to draw.
#pragma once

#include <QImage>
#include <QMainWindow>

#include <functional>
#include <memory>
#include <string>

#include "draw/draw_window_controller.h"
#include "draw/mouse_handler.h"

class QScrollBar;

namespace omrex {

class MenuBuilder;
class WrappingMenuBar;
class QtFrontend;
class DrawView;

class DrawWindow : public QMainWindow, public DrawWindowHost, public MouseSurface {
  Q_OBJECT
 public:
  // Installs itself as the drawing's host; with a frontend it follows the selectors (a
  // disposed network) and is disabled while a command runs.
  explicit DrawWindow(QtFrontend* frontend = nullptr, QWidget* parent = nullptr);
  ~DrawWindow() override;

  // The window it first opens beside (the main window); none: it opens where it stands.
  std::function<const QWidget*()> owner;

  MenuBuilder* Menus() const { return menus_; }
  QWidget* View() const;
  // The picture shown (the last drawing and what the mouse painted on it).
  const QImage& Picture() const { return picture_; }
  // Runs a menu item by its component name as a click does, then shows the menus again.
  bool RunItem(const std::string& name);
  // The menus show the drawing state and options again.
  void SyncMenus();
  // The window's colour, tooltips and scroll bars from the options.
  void ApplyLook();
  DrawMouse& Mouse() { return mouse_; }

  // ---- DrawWindowHost
  void ShowDrawWindow(const std::string& caption) override;
  void Present(const RasterCanvas& picture) override;
  void ApplyClientSize() override;
  void ProcessEvents() override;
  void MenusChanged() override { SyncMenus(); }
  void LookChanged() override { ApplyLook(); }

  // ---- MouseSurface
  Canvas* WindowCanvas() override;
  void PictureChanged() override;
  void ShowZoomFrame(bool shown, int x1, int y1, int x2, int y2) override;
  void ShowToolTip(const std::string& text) override;
  bool OpenUrl(const std::string& browser, const std::string& url) override;

 protected:
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;  // Esc stops a running layout
  void moveEvent(QMoveEvent* e) override;
  void showEvent(QShowEvent* e) override;
  void dragEnterEvent(QDragEnterEvent* e) override;
  void dropEvent(QDropEvent* e) override;

 private:
  friend class DrawView;
  void ViewResized(int width, int height);
  void NetworksChanged();
  // The canvas the mouse paints on, over picture_ (ended when the mouse is done).
  void EndWindowCanvas();
  // The mouse forgets its pending presses after a Redraw command.
  void ResetMouseIfRedrawn();
  // The two scroll bars in the view's corners: shown as ScrollBar On/Off says, of the length
  // the last scroll gave them (they pan a zoomed view, else turn the layout).
  void PlaceScrollBars();
  void Scrolled(QScrollBar* bar, int action);

  DrawView* view_;
  QScrollBar* horizontalBar_ = nullptr;
  QScrollBar* verticalBar_ = nullptr;
  int barLength_ = 41;
  WrappingMenuBar* menuRows_ = nullptr;
  MenuBuilder* menus_ = nullptr;
  QImage picture_;
  std::unique_ptr<Canvas> windowCanvas_;
  DrawMouse mouse_;
  // The network whose drawing is shown (its number: the pointer may be reused).
  const net1* shownNetwork_ = nullptr;
  int32_t shownNumber_ = 0;
  bool zoomFrame_ = false;
  QRect zoomRect_;
  int mouseResets_ = 0;
  // A drawing shown for the window the user works in (the line editor) leaves that window
  // in front.
  bool behindWorking_ = false;
};

}  // namespace omrex

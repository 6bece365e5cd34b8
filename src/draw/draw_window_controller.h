// The Draw window's drawing: the scene of the current objects, the one redraw
// (DrawNetwork) with its size caps, warnings and menu states, the window's own events and
// the redraw step of option commands. The pass paints on a raster canvas, shows it in the
// Draw window (through the installed DrawWindowHost) and, when PictureFileName is set,
// saves it as a JPEG or bitmap file with its log line.
#pragma once

#include <cstdint>
#include <string>

#include "draw/canvas.h"
#include "draw/scene.h"

namespace omrex {

// The scene of the current objects on a surface of width x height (the drawing state's
// client size when not given), with the Mark Cluster Only mask built for this scene.
DrawScene CurrentScene();
DrawScene CurrentScene(int width, int height);

// The Draw window as the drawing sees it; src/qt installs it. Without it (batch runs, tests)
// a drawing is made and saved without being shown.
class DrawWindowHost {
 public:
  virtual ~DrawWindowHost() = default;
  // Shows the window with its caption.
  virtual void ShowDrawWindow(const std::string& caption) = 0;
  // Copies a picture (finished or intermediate) into the window.
  virtual void Present(const RasterCanvas& picture) = 0;
  // Gives the client size Drawing().ClientWidth x ClientHeight to the window.
  virtual void ApplyClientSize() {}
  // Processes pending window messages (drawings with a refresh period).
  virtual void ProcessEvents() {}
  // The drawing state or options changed what the menus show (visibility, captions,
  // default items, "Wait" while a refreshing drawing runs).
  virtual void MenusChanged() {}
  // The window's colour (DrawState::WindowColor) or tooltips (LabelsasTooltips1) changed.
  virtual void LookChanged() {}
};
void InstallDrawWindowHost(DrawWindowHost* host);
DrawWindowHost* DrawHost();
// Tells the window, when there is one, that what its menus show changed.
void NotifyMenusChanged();

// The menu states the drawing decides (read by the window after MenusChanged).
struct DrawMenuStates {
  bool zoomedInX = false;      // view box not the full width: layouts of the selected group
  bool withPartition = false;  // DrawWithPartition: partition-based items shown
  bool zoomOut = false;        // ZoomOut1 visible (a zoom history exists)
  bool waiting = false;        // "Wait" enabled (a refreshing drawing runs)
};
const DrawMenuStates& DrawMenus();

// The one redraw of the Draw window: paints the current network with the partitions and
// vectors chosen, shows it (show: also shows the window and sets its caption) and saves it
// to PictureFileName when set. Nothing without a current network with at least one vertex
// and at most Options().MaxVerticesToDraw vertices, or while a drawing runs: the window's
// own drawing stays silent then, while a picture file it was asked for is a file not
// written, with a warning that names it and why (for a network above the limit, the
// network's size and the limit). Size caps and
// AutoSize change the sizes and warn ("Widths of lines reduced!", "Sizes of arrows
// reduced!", "Sizes of vertices reduced!").
void DrawNetwork(uint8_t labelMode, bool show);

// The caption of the Draw window: the network's label, " / C" and the partition's label,
// " / V" and the vector's label, " / V" and the second vector's label.
std::string DrawWindowCaption(const DrawScene& scene);

// The window's own events (the Qt window forwards them):
// Paint: with "on Layout Paint" checked, a network that can be drawn, MarkVerticesUsing
// below 10 and no zoom rectangle being started, DrawNetwork(MarkVerticesUsing, false).
void DrawWindowPainted();
// Resize to a client size: the drawing takes the size; with "on Layout Resized" checked,
// Real xy Proportions first fits the window to the view box (the host applies the new
// size, and the resize that follows draws), otherwise the window is drawn at once.
void DrawWindowResized(int clientWidth, int clientHeight);
// Destroy: MarkVerticesUsing := 10, so that nothing draws while the window goes away.
void DrawWindowDestroyed();

// FitDrawWindowProportions: with Real xy Proportions checked the client size takes the view
// box's proportions, and the window is told of the new size.
void FitDrawWindowProportions();

// The current network drawn as it now lies (DrawNetwork with the label mode in force; show:
// the window brought up); nothing while the window is off.
void DrawLaidOut(bool show);

// The redraw step of option commands and replayed lines: when DrawWindowOff is not set,
// DrawNetwork(MarkVerticesUsing, show) with MarkVerticesUsing held at 10 meanwhile.
void Redraw(bool show = true);

}  // namespace omrex

// The drawing of the current network: vertices with their shapes, symbols and labels,
// lines with their arrows and labels, and the whole pass (DrawNetwork) in three depth
// phases: line labels, back vertices (z < 0.4999), lines, front vertices, each group in
// ascending z. The pass paints on a raster canvas, shows it in the Draw window (through
// the installed DrawWindowHost) and, when PictureFileName is set, saves it as a JPEG or
// bitmap file with its log line.
//
// DrawVertex, DrawLine and DrawArrowHead paint on any canvas, so the window's incremental
// redraws (moving a vertex) use them too.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "draw/canvas.h"
#include "draw/draw_options.h"
#include "draw/draw_state.h"
#include "model/core/reldecl.h"

namespace omrex {

// Per-vertex values of one drawing (pixel centres, sizes, shape marks), computed once so
// that the lines read them from compact arrays.
struct VertexCache;

// What one drawing shows, resolved once from the current objects: the network, the
// partition and vectors drawn (nullptr when not drawn or of another dimension), the
// second and third partitions of the marks, the Mark Cluster Only mask, and the mapping.
struct DrawScene {
  const net1* network = nullptr;
  const clu1* partition = nullptr;         // colours the vertices (DrawWithPartition)
  const vec* vector = nullptr;             // sizes the vertices (DrawWithVector)
  const vec* secondVector = nullptr;       // y sizes (with vector)
  bool secondVectorChosen = false;         // CurrentSecondVector exists (line radii)
  const clu1* secondPartition = nullptr;   // cluster symbols, label colours
  const clu1* thirdPartition = nullptr;    // symbol colours, label sizes
  const vec* labelVector = nullptr;        // Vector Values: the current vector of dimension n
  const vec* labelSecondVector = nullptr;  // and the second vector
  std::vector<uint8_t> clusterMarks;       // Mark Cluster Only: 1 for members (empty: none)
  ViewMapping mapping;
  std::string fontName;
  const DrawState* state = nullptr;
  const DrawOptions* options = nullptr;
  // Filled by PaintScene for its own pass; the scene's vertices must not move meanwhile.
  std::shared_ptr<const VertexCache> cache;
};

// The scene of the current objects on a surface of width x height (the drawing state's
// client size when not given), with the Mark Cluster Only mask built for this scene.
DrawScene CurrentScene();
DrawScene CurrentScene(int width, int height);

// Half-size of vertex v (1-based) along axis 0 (x) or 1 (y) in pixels: DrawVertexSize,
// by the vectors and the perspective.
double VertexBaseSize(const DrawScene& scene, int32_t v, int axis);
// The same with the x_fact / y_fact factors of the description (Realsizes1).
double VertexSize(const DrawScene& scene, int32_t v, int axis);

// The shapes a vertex description names.
enum class VertexShape : uint8_t { Ellipse, Box, Diamond, Triangle, Empty };
VertexShape VertexShapeOf(const net1& N, int32_t v);

// Paints vertex v with label mode m (a MarkVerticesUsing value); erase paints the same
// figure in the background colour.
void DrawVertex(Canvas& canvas, const DrawScene& scene, int32_t v, uint8_t labelMode, bool erase);
// Paints one line (not its arrow); loops are not painted.
void DrawLine(Canvas& canvas, const DrawScene& scene, const lines& line, uint8_t labelMode,
              bool erase);
// The arrow head of an arc from tail to head.
void DrawArrowHead(Canvas& canvas, const DrawScene& scene, const lines& line, int32_t tail,
                   int32_t head, bool erase);
// A line with its arrow head when it is an arc and the label mode is below 4 (the lines
// of the drawing pass, and of a moved vertex).
void DrawLineWithArrow(Canvas& canvas, const DrawScene& scene, const lines& line, uint8_t labelMode,
                       bool erase);
// The segment between two vertex outlines: tail and head centres and radii in pixels.
// Nothing when the shortened tail lies inside the head vertex.
void DrawClippedSegment(Canvas& canvas, double xt, double yt, double rt, double xh, double yh,
                        double rh);
// The snapping grid or circles of the Move menu.
void DrawMoveGrid(Canvas& canvas, const DrawScene& scene);

// Paints the whole scene: background, grid, line labels (and LineValueMax), back vertices,
// lines, front vertices. refresh is called after every vertex and every line that passed
// the relation filter (the window's intermediate pictures). Sets Drawing().LineValueMax.
void PaintScene(Canvas& canvas, const DrawScene& scene, uint8_t labelMode,
                const std::function<void()>& refresh = {});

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
// and at most Options().MaxVerticesToDraw vertices, or while a drawing runs. Size caps and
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

// The redraw step of option commands and replayed lines: when DrawWindowOff is not set,
// DrawNetwork(MarkVerticesUsing, show) with MarkVerticesUsing held at 10 meanwhile.
void Redraw(bool show = true);

}  // namespace omrex

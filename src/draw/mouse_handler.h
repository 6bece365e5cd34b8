// The mouse in the Draw window, without the toolkit: presses, moves and releases with their
// button, modifier keys and pixel position move single vertices or whole classes of the
// current partition (along one axis, around the centre, onto a snapping grid), drag a zoom
// rectangle, open the line editor or a vertex's web address, raise or lower classes, show
// labels as tooltips and let a fish-eye view follow the mouse.
//
// The Qt window forwards its events to a DrawMouse and gives it a MouseSurface: the client
// size, the picture the window shows (moves paint on it between drawings), the zoom frame,
// the tooltip and the scroll bars.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "draw/canvas.h"
#include "draw/draw_state.h"

namespace omrex {

enum class MouseButton : uint8_t { Left, Right, Middle };

// The modifier keys held: one of Shift, Alt and Ctrl alone, none, or any other combination.
enum class MouseKeys : uint8_t { None, Shift, Alt, Ctrl, Other };

// Move > Grasp: which classes move with a grasped class c.
enum class GraspMode : uint8_t { ClassOnly, ClassAndHigher, ClassAndLower };

// The Move menu's options: Fix > x, y, Radius and Grasp.
struct MoveOptions {
  bool x2 = false;       // keep x while dragging
  bool y2 = false;       // keep y
  bool radius1 = false;  // keep the distance from the centre (0.5, 0.5)
  GraspMode grasp = GraspMode::ClassOnly;
};
MoveOptions& MoveMenuOptions();
void ResetMoveOptions();

// What the left (or middle) button holds. The kind is kept apart from its value, so that a
// class of any number (0, negative, the missing codes) is never taken for a vertex.
enum class GrabKind : uint8_t {
  None,    // nothing: between gestures
  Vertex,  // a vertex (left press on a vertex; middle press on a vertex)
  Class,   // the class of the vertex nearest to a left press on free space
  View,    // a middle press on free space: every vertex in view
  Zoom,    // a right press: the zoom rectangle
};

struct MouseState {
  GrabKind grab = GrabKind::None;
  int32_t vertex = 0;       // Vertex
  int32_t grabbedClass = 0; // Class
  uint8_t pressCount = 0;   // presses not yet released (wraps after 255)
  MouseButton pressed = MouseButton::Left;
  double grabOffsetX = 0.0, grabOffsetY = 0.0;  // pixels from the mouse to the grabbed vertex
  int lastX = 0, lastY = 0;                      // the previous point of a class drag
  ZoomNode savedView;                            // the view box at the right press
  int zoomX1 = 0, zoomY1 = 0, zoomX2 = 0, zoomY2 = 0;  // the zoom rectangle's pixel corners
};

// What the Draw window gives the mouse.
class MouseSurface {
 public:
  virtual ~MouseSurface() = default;
  // The picture the window shows; moves paint on it (nullptr: nothing is painted).
  virtual Canvas* WindowCanvas() = 0;
  // What was painted on the window's picture is to be shown.
  virtual void PictureChanged() {}
  // The dotted zoom frame from (x1, y1) to (x2, y2), or none.
  virtual void ShowZoomFrame(bool shown, int x1, int y1, int x2, int y2) {}
  // The tooltip text (empty: no tooltip).
  virtual void ShowToolTip(const std::string& text) {}
  // The scroll bars' positions as fractions of their ranges after a zoom.
  virtual void ScrollTo(double fractionX, double fractionY) {}
  // Opens an address with the web browser program; false when it could not start.
  virtual bool OpenUrl(const std::string& browser, const std::string& url) { return false; }
};

// The fish-eye view shown while the mouse moves (FishEye > Cartesian / Polar): applies the
// distortion about the focus to the current network's coordinates (ApplyFisheyeAtFocus
// unless a test installs another; empty: the view does not follow the mouse).
using FisheyeFollow = std::function<void(bool cartesian, double focusX, double focusY)>;
FisheyeFollow& MouseFisheyeFollow();

class DrawMouse {
 public:
  explicit DrawMouse(MouseSurface& surface) : surface_(surface) {}

  void Press(MouseButton button, MouseKeys keys, int x, int y);  // keys: unused by presses
  // leftHeld / rightHeld: the buttons held while moving.
  void Move(bool leftHeld, bool rightHeld, int x, int y);
  void Release(MouseButton button, MouseKeys keys, int x, int y);

  const MouseState& State() const { return state_; }
  // Forgets every gesture (Redraw clears the pending presses).
  void Reset() { state_ = MouseState{}; }

  // IsFreeSpot: the first vertex (in number order) whose figure holds the pixel, or 0.
  static int32_t VertexAt(int x, int y);

 private:
  void PressLeft(int x, int y);
  void MoveVertex(int x, int y);
  void MoveClass(int x, int y);
  void ReleaseRight(MouseKeys keys, int x, int y);
  void CountClasses(bool lower);
  void ReleaseLeft();
  void Tooltip(int x, int y);
  void FisheyeMove(int x, int y);
  bool FisheyeShown() const;
  // Moves v by (dx, dy) in layout units, with the incremental redraw unless the options ask
  // for a whole drawing.
  void MoveVertexBy(int32_t v, double dy, double dx);
  void RedrawMovedVertex(int32_t v, double dy, double dx);
  void DrawRadiusCircle(int32_t v, TColor colour);

  MouseSurface& surface_;
  MouseState state_;
};

// ---------------------------------------------------------------- pure geometry
// Snapping of a coordinate onto the grid of step s: Round(x / s) s kept in [s, 1 - s].
double SnapToGrid(double x, double step);
// Snapping onto the circles about (0.5, 0.5): radius step rs and angle step as (radians);
// returns the snapped point.
struct SnapPoint {
  double x = 0.0, y = 0.0;
};
SnapPoint SnapToCircles(double x, double y, double radiusStep, double angleStep);
// The offsets that snap (x, y) by the grid steps of the drawing state (GridStepX, GridStepY:
// both positive a grid, both negative circles, 0 none on that axis).
SnapPoint SnapOffsets(double x, double y, double gridStepX, double gridStepY);
// The angle of (x, y) in radians, in [0, 2 pi).
double PolarAngle(double x, double y);

// The view box of a zoom rectangle dragged from (x1, y1) to (x2, y2) on a width x height
// surface that showed the view saved.
ZoomNode ZoomedView(const ZoomNode& saved, int x1, int y1, int x2, int y2, int width, int height);
// Zoom out with the newest saved view z: z itself when the current view lies inside it,
// else the current view widened about its centre to z's size, kept in the unit square.
ZoomNode ZoomOutView(const ZoomNode& current, const ZoomNode& z);

}  // namespace omrex

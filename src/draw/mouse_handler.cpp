/*
 * Turns mouse presses, moves and releases over the drawing into edits of the current network and
 * partition: dragging, snapping, zooming, changing class numbers and opening the line editor.
 * Press chooses what is grabbed and stores it in state_, Move acts on that grab, and Release
 * finishes the job and clears it. Vertices have world coordinates in a unit square centred on
 * (0.5, 0.5), the mouse has client pixels, and the current mapping converts between them. While a
 * fish-eye view is shown, moves redraw the distorted picture and the next press ends the view.
 */
#include "draw/mouse_handler.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <unordered_set>
#include <vector>

#include "draw/command_support.h"
#include "draw/description_keywords.h"
#include "draw/draw_window_controller.h"
#include "draw/line_editor.h"
#include "draw/scene_painter.h"
#include "draw/spin_fisheye.h"
#include "model/commands/partition_commands.h"
#include "model/commands/vector_ops.h"
#include "model/core/network.h"
#include "model/core/program_state.h"
#include "model/session/command_memory.h"
#include "model/session/dialogs.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr TColor kRadiusColour = 0x008000;  // dark green

// The network the mouse works on: current, with vertex records, 1..MaxVerticesToDraw
// vertices, and no drawing running.
net1* MouseNetwork() {
  net1* N = LaidOutNetwork(true);
  return N && !Drawing().Busy ? N : nullptr;
}

// The partition drawn: current, of the network's dimension, while DrawWithPartition.
clu1* DrawnPartition(const net1& N) {
  // Classes are read as p[1] to p[n], so the vector needs at least n + 1 entries; a shorter one
  // counts as no partition.
  clu1* P = CurrentPartition;
  if (!Drawing().DrawWithPartition || !P || P->dimen != N.dimen ||
      P->p.size() <= static_cast<size_t>(N.dimen))
    return nullptr;
  return P;
}

// The border pixels are outside too, so a drag or a zoom frame stops following the mouse as soon
// as it reaches the edge of the client area.
bool Inside(int x, int y) {
  const DrawState& st = Drawing();
  return x > 0 && x < st.ClientWidth && y > 0 && y < st.ClientHeight;
}

// Whether the figure of v holds the pixel (x, y).
bool Hits(const DrawScene& scene, int32_t v, int x, int y) {
  // The test runs in pixels, with sx and sy as half sizes measured from the centre of the figure,
  // so it follows the size as drawn and not the world coordinates.
  const datav* d = scene.network->vd[v];
  const double sx = VertexSize(scene, v, 0), sy = VertexSize(scene, v, 1);
  const double X = scene.mapping.ScreenX(d->x), Y = scene.mapping.ScreenY(d->y);
  const double ax = std::fabs(X - x), ay = std::fabs(Y - y);
  const auto ellipse = [&] {
    return sx > 0 && sy > 0 && (X - x) * (X - x) / (sx * sx) + (Y - y) * (Y - y) / (sy * sy) < 1;
  };
  // A vertex without a description is tested as a circle of the smaller half size.
  if (!d->opis || d->opis->empty()) return std::hypot(X - x, Y - y) < std::min(sx, sy);
  const std::string_view desc = *d->opis;
  const auto word = [&](std::string_view w) { return HasDescriptionWord(desc, w); };
  if (word("box") || word("man")) return ax < sx && ay < sy;
  if (word("ellipse") || word("woman")) return ellipse();
  // The four sides are one line in absolute distances. With sx = sy = 10 the limit is 14 - ax >
  // ay, so the tips lie 14 pixels from the centre.
  if (word("diamond")) return sx > 0 && sy > 0 && 1.4 * sy - (sy / sx) * ax > ay;
  if (word("triangle") || word("house")) {
    // Pixel rows grow downwards, so dd is positive above the centre. The apex is at 1.2 sy; at L =
    // 1.05 sx the slanted side has dropped by 2.25 sy to -1.05 sy, which is exactly the base, so
    // sides and base meet at the corners.
    const double L = ax, dd = Y - y;
    return L < 1.05 * sx && dd > -1.05 * sy && dd < 1.2 * sy - L * 2.25 * sy / (1.05 * sx);
  }
  return ellipse();
}

// Whether class k moves with the grasped class c.
bool Grasped(int32_t k, int32_t c) {
  // Classes are compared by number, and the grasped class itself belongs to the group in each
  // mode.
  switch (MoveMenuOptions().grasp) {
    case GraspMode::ClassOnly: return k == c;
    case GraspMode::ClassAndHigher: return k >= c;
    case GraspMode::ClassAndLower: return k <= c;
  }
  return false;
}

// Radius of a point around the centre of the unit square, in world units.
double Distance(double x, double y) { return std::hypot(x - 0.5, y - 0.5); }

// Rounding of a real to the nearest whole number, halves to even.
double RoundEven(double x) { return std::nearbyint(x); }

// FitDrawWindowProportions with the window told of the new client size.
void FitWindowProportions() {
  DrawState& st = Drawing();
  if (FitProportions(st.ClientWidth, st.ClientHeight))
    if (DrawWindowHost* host = DrawHost()) host->ApplyClientSize();
}

// Label text of vertex v for a tooltip: characters LabelStart..LabelStop with every "\n"
// pair made a line break.
std::string TooltipLabel(const net1& N, int32_t v) {
  const DrawState& st = Drawing();
  const std::string& label = N.vd[v]->id;
  // Positions count from 1. A stop before the start becomes from - 1, which leaves an empty text.
  // With 3 and 5, "abcdefg" is first cut to "abcde" and then loses its first two characters,
  // giving "cde".
  const int64_t from = std::max<int64_t>(1, st.LabelStart);
  const int64_t to = std::max<int64_t>(from - 1, st.LabelStop);
  std::string part = CodePointPrefix(label, static_cast<size_t>(to));
  part = part.substr(std::min(part.size(), CodePointPrefix(part, static_cast<size_t>(from - 1)).size()));
  std::string out;
  for (size_t i = 0; i < part.size(); ++i) {
    // The bound on i + 1 lets a backslash at the very end stand as an ordinary character.
    if (part[i] == '\\' && i + 1 < part.size() && part[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += part[i];
    }
  }
  return out;
}

}  // namespace

// One instance for the whole program, created at the first call; the reference stays valid after
// ResetMoveOptions, which assigns new values in place.
MoveOptions& MoveMenuOptions() {
  static MoveOptions options;
  return options;
}
void ResetMoveOptions() { MoveMenuOptions() = MoveOptions{}; }

// A replaceable hook that starts as ApplyFisheyeAtFocus. It may be empty, so the callers here test
// it before they call it.
FisheyeFollow& MouseFisheyeFollow() {
  static FisheyeFollow follow = ApplyFisheyeAtFocus;
  return follow;
}

// ---------------------------------------------------------------- pure geometry

double PolarAngle(double x, double y) {
  // The result lies between 0 and a full turn, and the centre itself, which has no direction,
  // counts as angle 0. For (0, -1) atan2 gives -pi/2, which becomes 3 pi/2.
  if (x == 0.0 && y == 0.0) return 0.0;
  double a = std::atan2(y, x);
  if (a < 0) a += kTwoPi;
  return a;
}

double SnapToGrid(double x, double step) {
  // Written as a negation so that a NaN step, like zero or a negative one, leaves x unchanged.
  if (!(step > 0)) return x;
  const double snapped = RoundEven(x / step) * step;
  // Snapped points keep one step away from the border: with step 0.1, x = 0.02 rounds to 0 and is
  // lifted to 0.1. The inner max keeps the bounds in order for steps above 0.5, since std::clamp
  // requires low <= high.
  return std::clamp(snapped, step, std::max(step, 1 - step));
}

SnapPoint SnapToCircles(double x, double y, double radiusStep, double angleStep) {
  // The sign is only the caller's mark for circular snapping, so sizes are used here. A zero step
  // leaves its own coordinate, radius or angle, as it was.
  const double rs = std::fabs(radiusStep), as = std::fabs(angleStep);
  const double r = Distance(x, y);
  // The cap of 0.5 is the largest circle that fits in the unit square. With radius step 0.1 the
  // point (0.77, 0.5) has r = 0.27, which rounds to 0.3 and gives (0.8, 0.5).
  const double r2 = rs > 0 ? std::min(RoundEven(r / rs) * rs, 0.5) : r;
  const double a = PolarAngle(x - 0.5, y - 0.5);
  const double a2 = as > 0 ? RoundEven(a / as) * as : a;
  return {0.5 + r2 * std::cos(a2), 0.5 + r2 * std::sin(a2)};
}

SnapPoint SnapOffsets(double x, double y, double gridStepX, double gridStepY) {
  // Two negative steps select circles, the first being the radius step and the second the angle
  // step in radians. In other cases each axis is snapped by itself, and a step that is not
  // positive gives offset 0 there.
  if (gridStepX < 0 && gridStepY < 0) {
    const SnapPoint p = SnapToCircles(x, y, gridStepX, gridStepY);
    return {p.x - x, p.y - y};
  }
  return {gridStepX > 0 ? SnapToGrid(x, gridStepX) - x : 0.0,
          gridStepY > 0 ? SnapToGrid(y, gridStepY) - y : 0.0};
}

ZoomNode ZoomedView(const ZoomNode& saved, int x1, int y1, int x2, int y2, int width, int height) {
  // A window of zero width or height would otherwise divide by zero.
  const double w = std::max(1, width), h = std::max(1, height);
  double fx1 = x1 / w, fx2 = x2 / w, fy1 = y1 / h, fy2 = y2 / h;
  // The drag may run in any direction; ordering the corners keeps min below max in the view
  // returned.
  if (fx1 > fx2) std::swap(fx1, fx2);
  if (fy1 > fy2) std::swap(fy1, fy2);
  const double sx = saved.maxX - saved.minX, sy = saved.maxY - saved.minY;
  // The fractions are applied to the saved view, not to the unit square. For a view from 0.2 to
  // 0.6 in a window 400 wide, a drag from 300 to 100 gives fractions 0.25 and 0.75, hence the view
  // 0.3 to 0.5.
  return {saved.minX + sx * fx1, saved.minY + sy * fy1, saved.minX + sx * fx2,
          saved.minY + sy * fy2};
}

ZoomNode ZoomOutView(const ZoomNode& current, const ZoomNode& z) {
  if (current.minX >= z.minX && current.minY >= z.minY && current.maxX <= z.maxX &&
      current.maxY <= z.maxY)
    return z;
  // When z does not contain the current view, the view keeps its centre and takes the size of z,
  // cut off at the unit square. With z 0.4 wide, a view from 0.5 to 0.7 grows by 0.1 on each side
  // to 0.4 to 0.8.
  const double ex = ((z.maxX - z.minX) - (current.maxX - current.minX)) / 2;
  const double ey = ((z.maxY - z.minY) - (current.maxY - current.minY)) / 2;
  return {std::max(0.0, current.minX - ex), std::max(0.0, current.minY - ey),
          std::min(1.0, current.maxX + ex), std::min(1.0, current.maxY + ey)};
}

// ---------------------------------------------------------------- the handler

int32_t DrawMouse::VertexAt(int x, int y) {
  const net1* N = MouseNetwork();
  if (!N) return 0;
  const DrawScene scene = CurrentScene();
  // Where figures overlap, the lowest vertex number wins; 0 means that no vertex was hit.
  for (int32_t v = 1; v <= N->dimen; ++v)
    if (Hits(scene, v, x, y)) return v;
  return 0;
}

bool DrawMouse::FisheyeShown() const { return DrawWindowOptions().Fisheye2Tag < 0; }

void DrawMouse::Press(MouseButton button, MouseKeys, int x, int y) {
  net1* N = MouseNetwork();
  if (!N) return;
  ++state_.pressCount;  // wraps from 255 to 0
  // A further button pressed while one is held is counted but starts nothing; the grab of the
  // first press stays.
  if (state_.pressCount > 1) return;
  state_.pressed = button;
  DrawOptions& o = DrawWindowOptions();
  DrawState& st = Drawing();
  if (FisheyeShown()) {
    // Leaving the fish-eye view: its coordinates kept or the saved ones back.
    const bool same = N->oznaka_tabele == o.Polar2Tag;
    // The saved coordinates can be written back only to the network they came from, and they are
    // indexed 1..n, hence the size n + 1.
    if (same && MouseFisheyeFollow() && st.FisheyeX.size() == static_cast<size_t>(N->dimen) + 1) {
      const bool cartesian = o.Fisheye2Tag == -1;
      const ViewMapping m = CurrentMapping();
      const double fx = m.WorldX(x), fy = m.WorldY(y);
      // The original coordinates go back before the question, so No leaves the network as it was
      // before the fish-eye view, and Yes distorts the originals exactly once with the focus that
      // is also logged.
      for (int32_t v = 1; v <= N->dimen; ++v) {
        N->vd[v]->x = st.FisheyeX[v];
        N->vd[v]->y = st.FisheyeY[v];
      }
      if (AskYesNo("Keep these coordinates?")) {
        MouseFisheyeFollow()(cartesian, fx, fy);
        WriteSessionLog(FisheyeLog{cartesian, N->oznaka_tabele, o.Fisheye2Hint, fx, fy}.Format());
      }
    }
    // Whatever the answer, this press ends the view. Resetting the state keeps the click from
    // going on as a drag.
    ForgetFisheyeView();
    state_ = MouseState{};
    Redraw();
    return;
  }
  switch (button) {
    case MouseButton::Right:
      // The zoom rectangle is measured against this view. Both corners start at the same pixel, so
      // a release without a move gives an empty rectangle, which ReleaseRight takes as a click.
      state_.savedView = CurrentView();
      state_.zoomX1 = state_.zoomX2 = x;
      state_.zoomY1 = state_.zoomY2 = y;
      state_.grab = GrabKind::Zoom;
      break;
    case MouseButton::Middle:
      // The middle button changes class numbers and so needs a drawn partition. A hit on a vertex
      // selects that one; the background selects the vertices of the whole view.
      if (DrawnPartition(*N)) {
        state_.vertex = VertexAt(x, y);
        state_.grab = state_.vertex ? GrabKind::Vertex : GrabKind::View;
      }
      break;
    case MouseButton::Left: PressLeft(x, y); break;
  }
}

void DrawMouse::PressLeft(int x, int y) {
  net1* N = MouseNetwork();
  const ViewMapping m = CurrentMapping();
  if (const int32_t v = VertexAt(x, y)) {
    state_.grab = GrabKind::Vertex;
    state_.vertex = v;
    if (MoveMenuOptions().radius1) DrawRadiusCircle(v, kRadiusColour);
    // Distance in pixels from the mouse to the centre of the vertex, added again in MoveVertex so
    // that the vertex does not jump to the pointer. A centre at 105 pressed at 100 gives 5, and
    // moving the mouse to 120 puts the centre at 125.
    state_.grabOffsetX = m.ScreenX(N->vd[v]->x) - x;
    state_.grabOffsetY = m.ScreenY(N->vd[v]->y) - y;
    return;
  }
  state_.grab = GrabKind::None;
  // On the background a left press grabs a class, which is impossible without a partition.
  const clu1* P = DrawnPartition(*N);
  if (!P) return;
  state_.lastX = x;
  state_.lastY = y;
  // The class of the vertex nearest to the mouse (the first of equal distances).
  int32_t nearest = 1;
  double best = std::numeric_limits<double>::infinity();
  for (int32_t v = 1; v <= N->dimen; ++v) {
    const double dx = m.ScreenX(N->vd[v]->x) - x, dy = m.ScreenY(N->vd[v]->y) - y;
    // Squared distances order the vertices the same way as distances do, so no root is taken.
    const double d = dx * dx + dy * dy;
    if (d < best) {
      best = d;
      nearest = v;
    }
  }
  state_.grab = GrabKind::Class;
  state_.grabbedClass = P->p[nearest];
  if (MoveMenuOptions().radius1) {
    const TColor colour = ClassColour(state_.grabbedClass, Options().PartitionColors);
    for (int32_t v = 1; v <= N->dimen; ++v)
      if (P->p[v] == state_.grabbedClass) DrawRadiusCircle(v, colour);
  }
}

void DrawMouse::DrawRadiusCircle(int32_t v, TColor colour) {
  Canvas* canvas = surface_.WindowCanvas();
  const net1* N = CurrentNetwork;
  if (!canvas || !N) return;
  const ViewMapping m = CurrentMapping();
  const double r = Distance(N->vd[v]->x, N->vd[v]->y);
  canvas->SetPen({colour, 1, PenStyle::Solid});
  // 96 chords need 97 points, the last equal to the first so that the line closes. Each point goes
  // through the mapping, so the curve fits the drawing even where x and y are scaled differently.
  constexpr int kSteps = 96;
  std::array<PixelPoint, kSteps + 1> circle;
  for (int k = 0; k <= kSteps; ++k) {
    const double a = kTwoPi * k / kSteps;
    circle[k] = {m.ScreenX(0.5 + r * std::cos(a)), m.ScreenY(0.5 + r * std::sin(a))};
  }
  canvas->Polyline(circle);
  canvas->SetBrush(colour);
  const PixelPoint c{m.ScreenX(0.5), m.ScreenY(0.5)};
  canvas->Ellipse({c.x - 2, c.y - 2}, {c.x + 2, c.y + 2});
  surface_.PictureChanged();
}

void DrawMouse::Move(bool leftHeld, bool rightHeld, int x, int y) {
  if (!MouseNetwork()) return;
  if (state_.pressCount > 1) return;
  if (FisheyeShown()) {
    // The fish-eye focus follows the mouse with no button held.
    FisheyeMove(x, y);
    return;
  }
  if (DrawWindowOptions().LabelsasTooltips1) Tooltip(x, y);
  // The left button must be held now and also be the one whose press made the grab.
  if (leftHeld && state_.pressed == MouseButton::Left && Inside(x, y) &&
      (state_.grab == GrabKind::Vertex || state_.grab == GrabKind::Class)) {
    if (state_.grab == GrabKind::Vertex)
      MoveVertex(x, y);
    else
      MoveClass(x, y);
  } else if (rightHeld && state_.grab == GrabKind::Zoom && Inside(x, y)) {
    // ReleaseRight uses these stored corners, so letting go outside the window still zooms to the
    // last position inside it.
    state_.zoomX2 = x;
    state_.zoomY2 = y;
    surface_.ShowZoomFrame(true, state_.zoomX1, state_.zoomY1, x, y);
  }
}

void DrawMouse::MoveVertex(int x, int y) {
  net1* N = CurrentNetwork;
  const int32_t v = state_.vertex;
  if (v < 1 || v > N->dimen) return;
  const MoveOptions& mo = MoveMenuOptions();
  const ViewMapping m = CurrentMapping();
  const double px = m.WorldX(RoundPixel(state_.grabOffsetX) + x);
  const double py = m.WorldY(RoundPixel(state_.grabOffsetY) + y);
  const datav* d = N->vd[v];
  double nx = px, ny = py;
  // y2 alone holds y fixed, x2 alone holds x fixed, and both together allow no movement.
  if (mo.y2 && !mo.x2) {
    ny = d->y;
  } else if (mo.x2 && !mo.y2) {
    nx = d->x;
  } else if (mo.x2 && mo.y2) {
    return;
  } else if (mo.radius1) {
    // Only the angle follows the mouse; the vertex keeps its radius. World y is flipped before the
    // angle is taken and flipped back afterwards, so both conversions must stay in step.
    const double a = PolarAngle(px - 0.5, (1 - py) - 0.5);
    const double r = Distance(d->x, d->y);
    nx = 0.5 + r * std::cos(a);
    ny = 1 - (0.5 + r * std::sin(a));
  }
  // The vertical shift comes first in MoveVertexBy and RedrawMovedVertex; swapping the arguments
  // would compile without complaint.
  MoveVertexBy(v, ny - d->y, nx - d->x);
  if (DrawWindowOptions().Redrawduringmoving1) DrawNetwork(Drawing().MarkVerticesUsing, false);
}

void DrawMouse::MoveClass(int x, int y) {
  net1* N = CurrentNetwork;
  const clu1* P = DrawnPartition(*N);
  if (!P) return;
  const MoveOptions& mo = MoveMenuOptions();
  const ViewMapping m = CurrentMapping();
  const double x0 = m.WorldX(state_.lastX), y0 = m.WorldY(state_.lastY);
  const double x1 = m.WorldX(x), y1 = m.WorldY(y);
  // The difference may be off by a full turn when the mouse crosses angle 0, for instance 10 - 350
  // = -340 degrees instead of 20, but it is used only through sine and cosine, which are the same
  // for both.
  const double turn = PolarAngle(x1 - 0.5, 1 - y1 - 0.5) - PolarAngle(x0 - 0.5, 1 - y0 - 0.5);
  if (!(mo.x2 && mo.y2)) {
    for (int32_t v = 1; v <= N->dimen; ++v) {
      if (!Grasped(P->p[v], state_.grabbedClass)) continue;
      const datav* d = N->vd[v];
      double dx = 0, dy = 0;
      if (!mo.x2 && !mo.y2) {
        if (mo.radius1) {
          // Each vertex keeps its own radius and turns by the common angle, so the group rotates
          // about the centre without changing its shape.
          const double r = Distance(d->x, d->y);
          const double a = PolarAngle(d->x - 0.5, (1 - d->y) - 0.5) + turn;
          dx = 0.5 + r * std::cos(a) - d->x;
          dy = 1 - (0.5 + r * std::sin(a)) - d->y;
        } else {
          dx = x1 - x0;
          dy = y1 - y0;
        }
      } else if (mo.y2) {
        dx = x1 - x0;
      } else {
        dy = y1 - y0;
      }
      MoveVertexBy(v, dy, dx);
    }
    if (DrawWindowOptions().Redrawduringmoving1) DrawNetwork(Drawing().MarkVerticesUsing, false);
  }
  // Each step is relative to the last mouse position, so it is updated even when both axes are
  // locked.
  state_.lastX = x;
  state_.lastY = y;
}

void DrawMouse::MoveVertexBy(int32_t v, double dy, double dx) {
  // Without full redraws each vertex is erased and painted on its own. Otherwise only the
  // coordinates change here, and the caller draws the network once after its last vertex has
  // moved.
  if (!DrawWindowOptions().Redrawduringmoving1) {
    RedrawMovedVertex(v, dy, dx);
    return;
  }
  datav* d = CurrentNetwork->vd[v];
  d->x += dx;
  d->y += dy;
}

void DrawMouse::RedrawMovedVertex(int32_t v, double dy, double dx) {
  net1* N = CurrentNetwork;
  if (!N || v < 1 || v > N->dimen) return;
  const DrawOptions& o = DrawWindowOptions();
  const uint8_t mode = Drawing().MarkVerticesUsing;
  Canvas* canvas = surface_.WindowCanvas();
  // Erasing and painting share this filter, so both passes treat the same lines. An unset
  // RelationsToDraw lets every relation through.
  const auto drawn = [&](const lines* l) {
    return (l->edge ? o.Edges2 : o.Arcs1) &&
           (!Drawing().RelationsToDraw || Drawing().RelationsToDraw->Contains(l->nnum));
  };
  // The other ends of the drawn lines at v, each once. They are erased with v and painted
  // again after its lines: text painted over itself would thicken the labels with every
  // move.
  std::vector<int32_t> neighbours;
  if (canvas) {
    std::unordered_set<int32_t> seen;
    ForEachLineAt(N, v, ModeAll, [&](const lines* l) {
      // Loops are left out because v itself is handled separately.
      if (drawn(l) && l->i != l->j && seen.insert(OtherEnd(l, v)).second)
        neighbours.push_back(OtherEnd(l, v));
    });
    // The erasing pass must finish before the coordinates change, since it paints over the figures
    // at their old places.
    const DrawScene scene = CurrentScene();
    ForEachLineAt(N, v, ModeAll, [&](const lines* l) {
      if (drawn(l)) DrawLineWithArrow(*canvas, scene, *l, mode, true);
    });
    for (int32_t u : neighbours) DrawVertex(*canvas, scene, u, mode, true);
    DrawVertex(*canvas, scene, v, mode, true);
  }
  datav* d = N->vd[v];
  // The move takes effect even when there is no canvas to paint on.
  d->x += dx;
  d->y += dy;
  if (o.Redrawduringmoving1) {
    DrawNetwork(mode, false);
    return;
  }
  if (!canvas) return;
  const DrawScene scene = CurrentScene();
  ForEachLineAt(N, v, ModeAll, [&](const lines* l) {
    if (drawn(l)) DrawLineWithArrow(*canvas, scene, *l, mode, false);
  });
  // Vertices are painted after the lines so that their figures cover the line ends, with the moved
  // vertex last.
  for (int32_t u : neighbours) DrawVertex(*canvas, scene, u, mode, false);
  DrawVertex(*canvas, scene, v, mode, false);
  surface_.PictureChanged();
}

void DrawMouse::Tooltip(int x, int y) {
  const net1* N = CurrentNetwork;
  const int32_t v = VertexAt(x, y);
  if (!v) {
    surface_.ShowToolTip({});
    return;
  }
  const DrawState& st = Drawing();
  std::string text;
  if (st.MarkVerticesUsing == MarkNumbers)
    text = IntStr(v);
  else if (st.MarkVerticesUsing == MarkLabels)
    text = TooltipLabel(*N, v);
  const vec* V = CurrentVector;
  // Vector values are shown only when the vector has one entry per vertex of the network; a second
  // vector that fits is added. With two decimals the text reads "[0.25,3.00] ", followed by the
  // number or label on the next line.
  if (DrawWindowOptions().VectorValues1 && V && V->dimen == N->dimen) {
    const int decimals = Options().DecimalPlaces;
    std::string values = "[" + RealStr(V->p[v], 0, decimals);
    const vec* V2 = CurrentSecondVector;
    if (V2 && V2->dimen == N->dimen) values += "," + RealStr(V2->p[v], 0, decimals);
    values += "] ";
    text = text.empty() ? values : values + "\n" + text;
  }
  surface_.ShowToolTip(text);
}

void DrawMouse::FisheyeMove(int x, int y) {
  net1* N = CurrentNetwork;
  DrawOptions& o = DrawWindowOptions();
  DrawState& st = Drawing();
  // When another network has become current or the number of vertices no longer fits, the saved
  // coordinates are of no use and the view ends.
  if (N->oznaka_tabele != o.Polar2Tag || st.FisheyeX.size() != static_cast<size_t>(N->dimen) + 1) {
    ForgetFisheyeView();
    Redraw();
    return;
  }
  if (!MouseFisheyeFollow()) return;
  const ViewMapping m = CurrentMapping();
  // Each move distorts the original coordinates; starting from the previous picture would add one
  // distortion to another.
  for (int32_t v = 1; v <= N->dimen; ++v) {
    N->vd[v]->x = st.FisheyeX[v];
    N->vd[v]->y = st.FisheyeY[v];
  }
  MouseFisheyeFollow()(o.Fisheye2Tag == -1, m.WorldX(x), m.WorldY(y));
  DrawNetwork(st.MarkVerticesUsing, false);
  // This must come before the coordinates are put back, because the hit test has to find the
  // vertices where the picture shows them.
  if (o.LabelsasTooltips1) Tooltip(x, y);
  // The view changes nothing in the network.
  for (int32_t v = 1; v <= N->dimen; ++v) {
    N->vd[v]->x = st.FisheyeX[v];
    N->vd[v]->y = st.FisheyeY[v];
  }
}

void DrawMouse::Release(MouseButton button, MouseKeys keys, int x, int y) {
  if (!MouseNetwork()) return;
  if (state_.pressCount > 0) --state_.pressCount;
  // With several buttons down, nothing happens until the last one is released.
  if (state_.pressCount != 0 || state_.grab == GrabKind::None) return;
  const bool partition = DrawnPartition(*CurrentNetwork) != nullptr;
  if (button == MouseButton::Right && state_.grab == GrabKind::Zoom) {
    ReleaseRight(keys, x, y);
  } else if (partition && (button == MouseButton::Middle ||
                           (button == MouseButton::Left &&
                            (keys == MouseKeys::Shift || keys == MouseKeys::Alt)))) {
    // Alt lowers the class numbers; Shift with the left button, or the middle button without Alt,
    // raises them.
    CountClasses(keys == MouseKeys::Alt);
  } else if (button == MouseButton::Left && keys != MouseKeys::Shift && keys != MouseKeys::Alt) {
    ReleaseLeft();
  }
  state_.grab = GrabKind::None;
}

void DrawMouse::ReleaseRight(MouseKeys keys, int x, int y) {
  surface_.ShowZoomFrame(false, 0, 0, 0, 0);
  DrawState& st = Drawing();
  const ZoomNode view = ZoomedView(state_.savedView, state_.zoomX1, state_.zoomY1, state_.zoomX2,
                                   state_.zoomY2, st.ClientWidth, st.ClientHeight);
  // The limit is in world units, so its size in pixels depends on the zoom: in a view 0.1 wide
  // shown on 500 pixels it is 25 pixels. A rectangle too thin in just one direction is also a
  // click.
  if (std::fabs(view.maxX - view.minX) < 0.005 || std::fabs(view.maxY - view.minY) < 0.005) {
    // A click: the vertex under the mouse (a rectangle test for every shape).
    SetView(state_.savedView);
    net1* N = CurrentNetwork;
    const DrawScene scene = CurrentScene();
    int32_t clicked = 0;
    for (int32_t v = 1; v <= N->dimen && !clicked; ++v) {
      const datav* d = N->vd[v];
      if (std::abs(scene.mapping.ScreenX(d->x) - x) < VertexSize(scene, v, 0) &&
          std::abs(scene.mapping.ScreenY(d->y) - y) < VertexSize(scene, v, 1))
        clicked = v;
    }
    // Tells the line editor that it was opened from the drawing, so that a subdivision there
    // redraws the picture; hence it is set before ShowVertexLines.
    LineEditorFromDraw = true;
    if (!clicked) return;
    if (keys == MouseKeys::Shift || keys == MouseKeys::Alt || keys == MouseKeys::Ctrl) {
      // A click with a modifier key opens the address in the vertex description, and does nothing
      // if there is none or no browser is set.
      size_t pos = FindVertexOption(*N, clicked, "URL");
      const std::string browser = CommandMemory().Hint("WebBrowser1");
      if (pos == 0 || browser.empty()) return;
      std::string url;
      NextFieldNumQ(*N->vd[clicked]->opis, pos, url);
      if (!url.empty()) surface_.OpenUrl(browser, url);
    } else {
      ShowVertexLines(clicked, 0);
    }
    return;
  }
  // A zoom: the rectangle fills the window; the view before it is kept for Zoom Out.
  st.ZoomHistory.push_back(state_.savedView);
  SetView(view);
  FitWindowProportions();
  DrawNetwork(st.MarkVerticesUsing, true);
  // The scroll position is the share of the hidden part that lies before the view. A view from 0.2
  // to 0.6 hides 0.6 and starts at 0.2, giving 1/3; a view of full size hides nothing and gets 0,
  // which avoids dividing by zero.
  const double wx = 1 - (view.maxX - view.minX), wy = 1 - (view.maxY - view.minY);
  surface_.ScrollTo(wx > 0 ? view.minX / wx : 0.0, wy > 0 ? view.minY / wy : 0.0);
}

void DrawMouse::CountClasses(bool lower) {
  net1* N = CurrentNetwork;
  clu1* P = DrawnPartition(*N);
  if (!P) return;
  const auto change = [&](int32_t v) {
    int32_t& k = P->p[v];
    if (lower) {
      // Class numbers stay between 0 and the largest int32_t. At a limit the number does not
      // change, but the vertex is logged all the same.
      if (k > 0) --k;
    } else if (k < std::numeric_limits<int32_t>::max()) {
      ++k;
    }
    WriteSessionLog(PartitionPutLog{P->oznaka_tabele, v, k}.Format());
  };
  if (state_.grab == GrabKind::Vertex) {
    const int32_t v = state_.vertex;
    if (v < 1 || v > N->dimen) return;
    change(v);
    if (Canvas* canvas = surface_.WindowCanvas()) {
      DrawVertex(*canvas, CurrentScene(), v, Drawing().MarkVerticesUsing, false);
      surface_.PictureChanged();
    }
    return;
  }
  const DrawState& st = Drawing();
  // Any other grab, including a class grabbed by Shift or Alt with the left button, changes every
  // vertex inside the current view, borders included; those outside a zoomed view keep their
  // class.
  for (int32_t v = 1; v <= N->dimen; ++v) {
    const datav* d = N->vd[v];
    if (st.ViewMinX <= d->x && d->x <= st.ViewMaxX && st.ViewMinY <= d->y && d->y <= st.ViewMaxY)
      change(v);
  }
  DrawNetwork(st.MarkVerticesUsing, false);
}

void DrawMouse::ReleaseLeft() {
  net1* N = CurrentNetwork;
  const DrawState& st = Drawing();
  if (state_.grab == GrabKind::Vertex) {
    const int32_t v = state_.vertex;
    if (v >= 1 && v <= N->dimen) {
      const datav* d = N->vd[v];
      // The drag has already stored the new position, so only the remaining shift to the grid is
      // applied here.
      const SnapPoint off = SnapOffsets(d->x, d->y, st.GridStepX, st.GridStepY);
      RedrawMovedVertex(v, off.y, off.x);
    }
  } else if (state_.grab == GrabKind::Class) {
    if (const clu1* P = DrawnPartition(*N)) {
      for (int32_t v = 1; v <= N->dimen; ++v) {
        if (!Grasped(P->p[v], state_.grabbedClass)) continue;
        datav* d = N->vd[v];
        // Each vertex snaps to its own nearest point, so distances within the group may change.
        const SnapPoint off = SnapOffsets(d->x, d->y, st.GridStepX, st.GridStepY);
        d->x += off.x;
        d->y += off.y;
      }
    }
  }
  if (DrawWindowOptions().aftermoving1) DrawNetwork(st.MarkVerticesUsing, false);
}

}  // namespace omrex

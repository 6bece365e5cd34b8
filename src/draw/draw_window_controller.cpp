// The Draw window's redraws: the scene of the current objects, DrawNetwork and the events.
#include "draw/draw_window_controller.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "draw/command_support.h"
#include "draw/picture_output.h"
#include "draw/scene_painter.h"
#include "model/commands/vector_ops.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/program_state.h"
#include "model/session/dialogs.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/session/selectors.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

DrawWindowHost* gHost = nullptr;
DrawMenuStates gMenus;

bool Usable(const net1* N) {
  return N && N->dimen >= 1 && N->vd.size() >= static_cast<size_t>(N->dimen) + 1 &&
         N->vl.size() >= static_cast<size_t>(N->dimen) + 1;
}

// A picture file asked of a drawing that does not run: the warning that names it, with
// why, and the file counted as not written. The Draw window's own drawing stays silent.
void PictureNotDrawn(const std::string& fileName, const net1* N, bool busy) {
  std::string why;
  if (busy)
    why = "A drawing is still running.";
  else if (!Usable(N))
    why = "There is no network with vertices to draw.";
  else
    why = "The network has " + IntStr(N->dimen) + " vertices, more than the maximum number of "
          "vertices to draw (" + IntStr(Options().MaxVerticesToDraw) + ").";
  ShowWarning(CountNotWritten(NotWrittenWords(fileName, WriteResult::Failed(0)) + "\n" + why,
                              WriteResult::Failed(0)));
}

template <class T>
const T* OfDimension(const T* obj, int32_t n) {
  return obj && obj->dimen == n && obj->p.size() > static_cast<size_t>(n) ? obj : nullptr;
}

// The network drawn without a layout goes on the circle of radius 0.4 about (0.5, 0.5),
// vertex k at position k of n (position 1 at (0.1, 0.5), clockwise on the screen), z 0.5.
void PlaceOnCircle(net1& N) {
  const int32_t n = N.dimen;
  for (int32_t k = 1; k <= n; ++k) {
    datav* d = N.vd[static_cast<size_t>(k)];
    if (!d) continue;
    d->x = RampCos(k, n);
    d->y = RampSin(k, n);
    d->z = 0.5;
  }
}

}  // namespace

// ---------------------------------------------------------------- the current scene

DrawScene CurrentScene() { return CurrentScene(Drawing().ClientWidth, Drawing().ClientHeight); }

DrawScene CurrentScene(int width, int height) {
  DrawScene s;
  s.state = &Drawing();
  s.options = &DrawWindowOptions();
  s.mapping = CurrentMapping(width, height);
  s.settings = &Options();
  s.fontName = Options().FontName;
  s.lineValueMax = Drawing().LineValueMax;
  if (!Usable(CurrentNetwork)) return s;
  const net1* N = CurrentNetwork;
  const int32_t n = N->dimen;
  s.network = N;
  const DrawState& st = *s.state;
  const DrawOptions& o = *s.options;
  if (st.DrawWithPartition) s.partition = OfDimension(CurrentPartition, n);
  if (st.DrawWithVector) {
    s.vector = OfDimension(CurrentVector, n);
    if (s.vector) s.secondVector = OfDimension(CurrentSecondVector, n);
  }
  s.secondVectorChosen = CurrentSecondVector != nullptr;
  s.secondPartition = OfDimension(CurrentSecondPartition, n);
  s.thirdPartition = OfDimension(CurrentThirdPartition, n);
  s.labelVector = OfDimension(CurrentVector, n);
  if (s.labelVector) s.labelSecondVector = OfDimension(CurrentSecondVector, n);
  if (o.SelectedGroup1 && CurrentCluster && CurrentCluster->k) {
    s.clusterMarks.assign(static_cast<size_t>(n) + 1, 0);
    ForEachMember(CurrentCluster->k, [&](int32_t v) {
      if (v >= 1 && v <= n) s.clusterMarks[static_cast<size_t>(v)] = 1;
    });
  }
  return s;
}

// ---------------------------------------------------------------- the window

void InstallDrawWindowHost(DrawWindowHost* host) { gHost = host; }
DrawWindowHost* DrawHost() { return gHost; }

void NotifyMenusChanged() {
  if (gHost) gHost->MenusChanged();
}

const DrawMenuStates& DrawMenus() { return gMenus; }

std::string DrawWindowCaption(const DrawScene& s) {
  if (!s.network) return {};
  std::string caption = s.network->vsebina;
  if (s.partition) caption += " / C" + s.partition->vsebina;
  if (s.vector) caption += " / V" + s.vector->vsebina;
  if (s.secondVector) caption += " / V" + s.secondVector->vsebina;
  return caption;
}

namespace {

// The second vector of the main window's second vector selector (nil when hidden or when
// its dimension differs from n).
kazvec SelectedSecondVector(int32_t n) {
  const SelectorModel& box = MainSelectors().Drugivekt;
  if (!box.visible) return nullptr;
  kazvec V = SecondVector(box.text);
  return V && V->dimen == n ? V : nullptr;
}

// Marks a drawing as running for its lifetime.
class BusyScope {
 public:
  BusyScope() { Drawing().Busy = true; }
  ~BusyScope() { Drawing().Busy = false; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
};

// The size caps and AutoSize of the opening steps.
void LimitSizes(const DrawScene& s) {
  DrawState& st = Drawing();
  const DrawOptions& o = *s.options;
  const net1& N = *s.network;
  const int32_t n = N.dimen;
  if (o.ofVertices1) {
    if (st.DrawVertexSize <= 0.0) st.DrawVertexSize = 8.0;
    double sum = 0.0;
    for (int32_t v = 1; v <= n; ++v) sum += VertexSize(s, v, 0) + VertexSize(s, v, 1);
    const double mean = sum / (2.0 * n);
    // A mean of 0 (every vector value 0) leaves the size as it is.
    if (mean > 0.0 && std::isfinite(mean)) st.DrawVertexSize = st.DrawVertexSize / mean * 8.0;
  }
  if (o.DifferentWidths2 && N.l) {
    double a = 0.0;
    ForEachLine(&N, [&](const lines* l) {
      if (l->edge ? o.Edges2 : o.Arcs1) a = std::max(a, std::fabs(l->val));
    });
    if (a * st.DrawLineSize > 200) {
      st.DrawLineSize = std::min(190 / a, st.DrawLineSize);
      ShowWarning("Widths of lines reduced!");
    }
    if (o.Arcs1 && a * st.DrawArrowSize > 600) {
      st.DrawArrowSize = std::min(590 / a, st.DrawArrowSize);
      ShowWarning("Sizes of arrows reduced!");
    }
  }
  if ((s.vector || o.Realsizes1) && st.DrawVertexSize > 0.0) {
    double a = 0.0;
    for (int32_t v = 1; v <= n; ++v)
      a = std::max(
          {a, VertexSize(s, v, 0) / st.DrawVertexSize, VertexSize(s, v, 1) / st.DrawVertexSize});
    if (a * st.DrawVertexSize > 200) {
      st.DrawVertexSize = std::min(190 / a, st.DrawVertexSize);
      ShowWarning("Sizes of vertices reduced!");
    }
  }
}

}  // namespace

void DrawNetwork(uint8_t labelMode, bool show) {
  DrawState& st = Drawing();
  DrawOptions& o = DrawWindowOptions();
  DrawWindowHost* host = gHost;
  if (st.Busy) {
    if (!st.PictureFileName.empty()) PictureNotDrawn(st.PictureFileName, CurrentNetwork, true);
    return;
  }
  const double P = o.RefreshPeriod();
  const bool fisheye = o.Fisheye2Tag < 0;
  if (host && !fisheye && P > 0) host->ProcessEvents();
  net1* N = CurrentNetwork;
  if (!Usable(N) || N->dimen > Options().MaxVerticesToDraw) {
    if (!st.PictureFileName.empty()) PictureNotDrawn(st.PictureFileName, N, false);
    return;
  }
  const BusyScope busy;
  const int32_t n = N->dimen;

  if (fisheye && N->oznaka_tabele != o.Polar2Tag) {
    // The fish-eye view belongs to another network: it ends, and this network is drawn.
    ForgetFisheyeView();
  }
  const bool refreshing = !o.Fisheye2Tag && P > 0 && host;
  if (refreshing) {
    gMenus.waiting = true;
    host->MenusChanged();
  }

  // The objects drawn: a partition or vector of another dimension is not drawn.
  if (!OfDimension(CurrentPartition, n)) st.DrawWithPartition = false;
  CurrentSecondVector = SelectedSecondVector(n);
  if (st.DrawWithVector) {
    if (st.DrawTag != 2) CurrentSecondVector = nullptr;
    if (!OfDimension(CurrentVector, n))
      st.DrawWithVector = false;
    else if (st.DrawTag == 1)
      CurrentSecondVector = SelectedSecondVector(n);
  }
  if (CurrentSecondVector && CurrentSecondVector->dimen != n) CurrentSecondVector = nullptr;

  // A network without coordinates is drawn on a circle.
  if (N->vd[1] && N->vd[1]->x == 0.0 && N->vd[1]->y == 0.0) PlaceOnCircle(*N);

  {
    const DrawScene sizing = CurrentScene(st.ClientWidth, st.ClientHeight);
    LimitSizes(sizing);
  }

  gMenus.zoomedInX = st.ViewMinX != 0.0 || st.ViewMaxX != 1.0;
  gMenus.withPartition = st.DrawWithPartition;
  if (st.ViewMinX == 0.0 && st.ViewMinY == 0.0 && st.ViewMaxX == 1.0 && st.ViewMaxY == 1.0)
    st.ZoomHistory.clear();
  gMenus.zoomOut = !st.ZoomHistory.empty();
  if (host) host->MenusChanged();

  // Without a window nor a picture file nothing would see the picture.
  if (!host && st.PictureFileName.empty()) {
    gMenus.waiting = false;
    return;
  }
  const int W = std::max(1, st.ClientWidth), H = std::max(1, st.ClientHeight);
  const DrawScene scene = CurrentScene(W, H);
  std::unique_ptr<RasterCanvas> canvas = MakeRasterCanvas(W, H, scene.fontName);
  if (show && host) {
    host->ShowDrawWindow(DrawWindowCaption(scene));
    st.WindowShown = true;
  }
  double lastUpdate = NowSeconds();
  std::function<void()> refresh;
  if (refreshing && st.PictureFileName.empty())
    refresh = [&] {
      const double now = NowSeconds();
      if (now - lastUpdate > P) {
        host->Present(*canvas);
        lastUpdate = now;
      }
    };
  PaintScene(*canvas, scene, labelMode, refresh);

  if (host && refreshing) host->ProcessEvents();
  if (host) host->Present(*canvas);
  if (!st.PictureFileName.empty()) SavePicture(*canvas, st.PictureFileName);
  if (refreshing) {
    gMenus.waiting = false;
    host->MenusChanged();
  }
}

namespace {

// The conditions under which the window's own events redraw.
bool WindowMayRedraw() {
  const DrawState& st = Drawing();
  const net1* N = CurrentNetwork;
  return Usable(N) && st.MarkVerticesUsing < MarkSuspended &&
         N->dimen <= Options().MaxVerticesToDraw &&
         std::fabs(st.ViewMinX - st.ViewMaxX) + std::fabs(st.ViewMinY - st.ViewMaxY) > 0.005;
}

}  // namespace

void DrawWindowPainted() {
  if (!DrawWindowOptions().onpaint1 || !WindowMayRedraw()) return;
  DrawNetwork(Drawing().MarkVerticesUsing, false);
}

void DrawWindowResized(int clientWidth, int clientHeight) {
  DrawState& st = Drawing();
  st.ClientWidth = std::max(1, clientWidth);
  st.ClientHeight = std::max(1, clientHeight);
  const DrawOptions& o = DrawWindowOptions();
  if (!o.onResized1 || !WindowMayRedraw()) return;
  int w = st.ClientWidth, h = st.ClientHeight;
  if (FitProportions(w, h)) {
    // The window takes the proportions of the view box; the resize that follows draws.
    st.ClientWidth = w;
    st.ClientHeight = h;
    if (gHost) gHost->ApplyClientSize();
    return;
  }
  DrawNetwork(st.MarkVerticesUsing, true);
}

void FitDrawWindowProportions() {
  DrawState& st = Drawing();
  if (FitProportions(st.ClientWidth, st.ClientHeight))
    if (gHost) gHost->ApplyClientSize();
}

void DrawWindowDestroyed() { Drawing().MarkVerticesUsing = MarkSuspended; }

void Redraw(bool show) {
  if (DrawWindowOff) return;
  DrawState& st = Drawing();
  const uint8_t mode = st.MarkVerticesUsing;
  st.MarkVerticesUsing = MarkSuspended;
  DrawNetwork(mode, show);
  st.MarkVerticesUsing = mode;
}

void DrawLaidOut(bool show) {
  if (!DrawWindowOff) DrawNetwork(Drawing().MarkVerticesUsing, show);
}

}  // namespace omrex

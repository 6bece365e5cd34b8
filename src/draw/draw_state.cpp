/*
 * Keeps the one drawing state in a function-local static and converts between layout coordinates
 * and pixels. The view box is copied out of the state into a ViewMapping, so a mapping taken
 * earlier does not follow a later SetView. The free conversion functions build a fresh mapping on
 * each call from the state's client size. The first access also registers a session reset that
 * restores both this state and the draw options.
 */
#include "draw/draw_state.h"

#include <cmath>

#include "draw/draw_options.h"
#include "model/session/session.h"

namespace omrex {
namespace {

void ResetDrawingAll() {
  ResetDrawState();
  ResetDrawOptions();
}

DrawState& State() {
  static DrawState state;
  // The static initialiser runs once, so the reset is registered a single time however often the
  // state is read.
  static const bool registered = [] {
    AddSessionReset(ResetDrawingAll);
    return true;
  }();
  (void)registered;
  return state;
}

}  // namespace

DrawState& Drawing() { return State(); }

void ResetDrawState() { State() = DrawState{}; }

double ViewMapping::ScreenXReal(double x) const {
  const double span = view.maxX - view.minX;
  // A view box of zero width gives 0 instead of a division by zero. With minX 0.25, maxX 0.75 and
  // Width 600, x = 0.5 gives 300.
  return span != 0.0 ? Width * (x - view.minX) / span : 0.0;
}
double ViewMapping::ScreenYReal(double y) const {
  const double span = view.maxY - view.minY;
  return span != 0.0 ? Height * (y - view.minY) / span : 0.0;
}
int ViewMapping::ScreenX(double x) const { return RoundPixel(ScreenXReal(x)); }
int ViewMapping::ScreenY(double y) const { return RoundPixel(ScreenYReal(y)); }
double ViewMapping::WorldX(int px) const {
  return Width > 0 ? view.minX + px * (view.maxX - view.minX) / Width : view.minX;
}
double ViewMapping::WorldY(int py) const {
  return Height > 0 ? view.minY + py * (view.maxY - view.minY) / Height : view.minY;
}

ViewBox CurrentView() {
  const DrawState& s = Drawing();
  return {s.ViewMinX, s.ViewMinY, s.ViewMaxX, s.ViewMaxY};
}

void SetView(const ViewBox& view) {
  DrawState& s = Drawing();
  s.ViewMinX = view.minX;
  s.ViewMinY = view.minY;
  s.ViewMaxX = view.maxX;
  s.ViewMaxY = view.maxY;
}

ViewMapping CurrentMapping() {
  return CurrentMapping(Drawing().ClientWidth, Drawing().ClientHeight);
}

ViewMapping CurrentMapping(int width, int height) {
  return ViewMapping{CurrentView(), width, height};
}

int ScreenX(double x) { return CurrentMapping().ScreenX(x); }
int ScreenY(double y) { return CurrentMapping().ScreenY(y); }
double WorldX(int px) { return CurrentMapping().WorldX(px); }
double WorldY(int py) { return CurrentMapping().WorldY(py); }

bool FitProportions(int& width, int& height) {
  if (!DrawWindowOptions().RealProportions1) return false;
  const DrawState& s = Drawing();
  const double dx = s.ViewMaxX - s.ViewMinX, dy = s.ViewMaxY - s.ViewMinY;
  if (dx <= 0.0 || dy <= 0.0) return false;
  // Only the side matching the box's shorter extent changes: a box 0.5 wide and 1.0 tall at height
  // 600 gives width 300.
  if (dy >= dx) {
    const int w = RoundPixel(height * dx / dy);
    if (w == width) return false;
    width = w;
  } else {
    const int h = RoundPixel(width * dy / dx);
    if (h == height) return false;
    height = h;
  }
  return true;
}

}  // namespace omrex

// The Draw window's 3D spin and fish-eye commands.
#include "draw/spin_fisheye.h"

#include <cmath>
#include <vector>

#include "draw/draw_options.h"
#include "draw/draw_state.h"
#include "draw/draw_window_controller.h"
#include "draw/command_support.h"
#include "draw/layout_transforms.h"
#include "model/commands/vector_ops.h"
#include "model/core/network.h"
#include "model/core/program_state.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

DrawState& St() { return Drawing(); }
DrawOptions& Opt() { return DrawWindowOptions(); }

Factors3 SpinAxis() { return {St().RotationAxisX, St().RotationAxisY, St().RotationAxisZ}; }

// Turns the stored layout itself, so repeated calls add up. It neither draws nor logs; that is
// left to the callers.
void Rotate(net1& N, Factors3 axis, double angle) {
  LayoutCoords c = ReadLayout(N);
  RotateLayout3D(c, axis, angle);
  WriteLayout(N, c);
}

// The warning of the keys and scroll bars while a refresh period is set.
const char* const kWithoutRefreshes =
    "Options/Layout/Redraw/Rendering Refresh Period\nis set to: \"without Refreshes\"";

// ---------------------------------------------------------------- fish-eye

// The focus of a focal vertex, or for 0 the centre of the view box.
void FocusOf(const LayoutCoords& c, int32_t v, double& fx, double& fy) {
  const DrawState& s = St();
  if (v > 0) {
    // The coordinates are indexed by vertex number, so v must not exceed the network's dimension.
    // For 0, a view from 0.2 to 0.6 gives 0.4.
    fx = c[static_cast<size_t>(v)].x;
    fy = c[static_cast<size_t>(v)].y;
  } else {
    fx = (s.ViewMinX + s.ViewMaxX) / 2;
    fy = (s.ViewMinY + s.ViewMaxY) / 2;
  }
}

// The fish-eye transformation of the network's layout about (fx, fy).
void ApplyFisheye(net1& N, bool cartesian, double distortion, double fx, double fy) {
  LayoutCoords c = ReadLayout(N);
  ApplyFisheye(c, cartesian, distortion, fx, fy);
  WriteLayout(N, c);
}

}  // namespace

// ---------------------------------------------------------------- spin

bool Spin3DLayout(int32_t angle, double step) {
  net1* N = LaidOutNetwork();
  // Written as !(step > 0) so that a step that is no number is refused too; the division below
  // needs a positive finite step.
  if (!N || !(step > 0) || !std::isfinite(step)) return false;
  // Read once, so that all steps and the log line share one axis even if the settings change while
  // pictures are drawn.
  const Factors3 axis = SpinAxis();
  const double turns = std::fabs(static_cast<double>(angle)) / step;
  // Each step draws a picture: a tiny step over a wide angle would draw for days.
  if (turns > kMostSpinSteps) {
    return WarnAndFail("A spin of " + IntStr(angle) + " degrees in steps of " +
                       FormatReal(0, 3, 3, step, 0.001) + " degrees needs more than " +
                       IntStr(kMostSpinSteps) + " steps.");
  }
  // Only whole steps are counted; the limit above has already made sure that the number fits.
  const int64_t count = static_cast<int64_t>(turns);
  const double sign = angle < 0 ? -1.0 : 1.0;
  for (int64_t k = 0; k < count; ++k) {
    Rotate(*N, axis, sign * step);
    DrawLaidOut(false);
  }
  if (angle != 0) {
    // Turns the part left over from the whole steps. An angle of 10 in steps of 4 makes 2 steps,
    // then q = 2.5 leaves 0.5 * 4 = 2 degrees; for -10 the rest is -2, as trunc keeps the sign. An
    // angle of 0 draws nothing but is still logged.
    const double q = static_cast<double>(angle) / step;
    Rotate(*N, axis, (q - std::trunc(q)) * step);
    DrawLaidOut(false);
  }
  WriteSessionLog(Rot3DLog{N->oznaka_tabele, axis.x, axis.y, axis.z, angle, step}.Format());
  return true;
}

// The result tells whether the key is a rotation key, not whether anything turned: it is also true
// after the warning and without a network. Capital letters turn about the reversed axis.
bool RotationKey(char key) {
  Factors3 axis;
  switch (key) {
    case 'x': axis = {1, 0, 0}; break;
    case 'X': axis = {-1, 0, 0}; break;
    case 'y': axis = {0, 1, 0}; break;
    case 'Y': axis = {0, -1, 0}; break;
    case 'z': axis = {0, 0, 1}; break;
    case 'Z': axis = {0, 0, -1}; break;
    case 's': axis = SpinAxis(); break;
    case 'S': {
      const Factors3 a = SpinAxis();
      axis = {-a.x, -a.y, -a.z};
      break;
    }
    default:
      return false;
  }
  // Tested after the switch, so that keys that do not rotate return false without a warning.
  if (Opt().RefreshPeriod() > 0) {
    ShowWarning("Pressing key \"" + std::string(1, key) + "\" rotates layout only if\n" +
                kWithoutRefreshes);
    return true;
  }
  if (net1* N = LaidOutNetwork()) {
    Rotate(*N, axis, Opt().SpinStep);
    Redraw(false);
  }
  return true;
}

int ScrollBarScrolled(bool horizontal, ScrollAction action, int position, int max) {
  if (Opt().RefreshPeriod() > 0) {
    ShowWarning(std::string("ScrollBars can be used only if\n") + kWithoutRefreshes);
    return 0;
  }
  DrawState& s = St();
  int length = 41;
  // While the view is not the whole unit square the bars move the view; otherwise they turn the
  // layout. The returned length tells the cases apart: 97, 41, or 0 when scrolling is refused.
  if (s.ViewMinX != 0 || s.ViewMinY != 0 || s.ViewMaxX != 1 || s.ViewMaxY != 1) {
    length = 97;
    const double at = max > 0 ? static_cast<double>(position) / max : 0.0;
    double& lo = horizontal ? s.ViewMinX : s.ViewMinY;
    double& hi = horizontal ? s.ViewMaxX : s.ViewMaxY;
    // The width is taken before lo changes and is kept. A view 0.4 wide at half the bar goes to lo
    // = 0.6 * 0.5 = 0.3 and hi = 0.7, so positions from 0 to max keep it within 0 and 1.
    const double w = hi - lo;
    lo = (1 - w) * at;
    hi = lo + w;
  } else if (net1* N = LaidOutNetwork()) {
    const double step = Opt().SpinStep;
    // Actions other than the two line steps leave the angle at 0, so the layout is only redrawn.
    // The horizontal bar turns about the y axis, the vertical one about the x axis, with opposite
    // signs.
    double angle = 0;
    if (action == ScrollAction::LineUp) angle = horizontal ? step : -step;
    if (action == ScrollAction::LineDown) angle = horizontal ? -step : step;
    Rotate(*N, horizontal ? Factors3{0, 1, 0} : Factors3{1, 0, 0}, angle);
  }
  Redraw(false);
  return length;
}

// ---------------------------------------------------------------- fish-eye

void ApplyFisheye(LayoutCoords& c, bool cartesian, double distortion, double fx, double fy) {
  if (!std::isfinite(distortion)) return;
  const LayoutView view = CurrentView();
  // The focus is a point of the view: one outside it (a hand-written line) is taken at the
  // nearest point of its border, one that is no number at its centre.
  const auto inside = [](double a, double lo, double hi) {
    // clamp needs its bounds in order, hence the min and max. In a view from 0 to 1 a focus of 1.5
    // becomes 1, and NaN, which clamp would let through, becomes 0.5.
    return std::isnan(a) ? (lo + hi) / 2 : std::clamp(a, std::min(lo, hi), std::max(lo, hi));
  };
  const Fisheye f{.distortion = distortion,
                  .focusX = inside(fx, view.minX, view.maxX),
                  .focusY = inside(fy, view.minY, view.maxY)};
  if (cartesian)
    FisheyeCartesian(c, view, f);
  else
    FisheyePolar(c, view, f);
}

void ApplyFisheyeAtFocus(bool cartesian, double fx, double fy) {
  kaz N = CurrentNetwork;
  if (!N) return;
  double distortion = 0;
  // The distortion comes from the remembered text; if that cannot be read, the layout stays as it
  // is. This function neither redraws nor logs.
  if (!TryValDouble(DrawWindowOptions().Fisheye2Hint, distortion)) return;
  ApplyFisheye(*N, cartesian, distortion, fx, fy);
}

// The distortions the transforms are defined for: a finite number, 0 or more (0 leaves every
// vertex where it is). The dialogs ask for more than 0.
namespace {
bool FisheyeDistortionRuns(double d) { return std::isfinite(d) && d >= 0; }
}  // namespace

// A distortion the transforms are not defined for (no number, or below 0) moves nothing.
bool ReplayFisheye(MacroLine& line, const MacroSlotOffsets& o) {
  FisheyeLog a;
  FisheyeLog::Parse(line, a);
  double distortion = 0;
  // Checked before the network is looked up, so a refused line has moved nothing.
  if (!TryValDouble(a.distortion, distortion) || !FisheyeDistortionRuns(distortion))
    return RefuseLineValue(line, kFisheyeAmountWarning);
  if (!MapObject('N', a.network, o.firstNetwork)) return false;
  // The line holds the focus as coordinates, so the replay needs no focal vertex.
  ApplyFisheye(*CurrentNetwork, a.cartesian, distortion, a.x, a.y);
  Redraw(true);
  // The new log line names the network by its number in this session, not by the recorded one.
  a.network = CurrentNetwork->oznaka_tabele;
  WriteSessionLog(a.Format());
  return true;
}

double FisheyeAmount() {
  double d = 0;
  // A text that cannot be read, or an amount of 0 or less, gives 3.
  return TryValDouble(Opt().Fisheye2Hint, d) && d > 0 ? d : 3.0;
}

bool FisheyeCommand(bool cartesian) {
  net1* N = LaidOutNetwork();
  if (!N) return false;
  const int32_t n = N->dimen;
  DrawOptions& o = Opt();
  // The remembered vertex may come from a larger network; a number outside 0 to n falls back to 0,
  // the window centre.
  int32_t v = o.FishEye1Tag >= 0 && o.FishEye1Tag <= n ? o.FishEye1Tag : 0;
  double d = FisheyeAmount();
  // Each try starts from this copy, so refused tries do not add up.
  const LayoutCoords saved = ReadLayout(*N);
  const std::string caption = std::string(cartesian ? "Cartesian" : "Polar") + " Fisheye";
  std::vector<std::string> values = {IntStr(v), RealStr(d, 0, 5)};
  while (true) {
    const bool ok = AskCheckedFields(
        caption, {"Focal Vertex Number, or 0 for current window center", "Amount of movement"},
        values, [&](const std::vector<std::string>& a) -> std::string {
          // The check writes straight into v and d, so they hold the entered values once the
          // dialog accepts them.
          if (!IntegerBetween(a[0], 0, n, v)) return "Input Vertex Number, or 0 for current window center.";
          if (!TryValDouble(a[1], d) || !(d > 0)) return std::string(kFisheyeAmountWarning);
          return {};
        });
    // Nothing has to be undone on cancel, because each refused try has already put the saved
    // layout back.
    if (!ok) return false;
    // Both entries are remembered before the question below, so they last even when the
    // coordinates are not kept.
    o.FishEye1Tag = v;
    o.Fisheye2Hint = RealStr(d, 0, 5);
    double fx = 0, fy = 0;
    FocusOf(saved, v, fx, fy);
    LayoutCoords c = saved;
    ApplyFisheye(c, cartesian, d, fx, fy);
    WriteLayout(*N, c);
    DrawLaidOut(true);
    if (AskYesNo("Keep these coordinates?")) {
      // Logs the focus itself rather than the vertex number, which is what ReplayFisheye reads.
      WriteSessionLog(FisheyeLog{cartesian, N->oznaka_tabele, LogReal(d, 5), fx, fy}.Format());
      return true;
    }
    WriteLayout(*N, saved);
    DrawLaidOut(true);
  }
}

void StartFisheyeMode(bool cartesian) {
  DrawOptions& o = Opt();
  // Waiting events are handled before the network is fetched, so the pointer below cannot be
  // outdated by them.
  if (o.RefreshPeriod() > 0)
    if (DrawWindowHost* host = DrawHost()) host->ProcessEvents();
  const net1* N = LaidOutNetwork();
  if (!N) return;
  DrawState& s = St();
  // The mode is on when the tag is negative. Switching between Cartesian (-1) and polar (-2)
  // therefore keeps the coordinates saved when the mode was first started.
  if (o.Fisheye2Tag >= 0) {
    const size_t size = static_cast<size_t>(N->dimen) + 1;
    s.FisheyeX.assign(size, 0.0);
    s.FisheyeY.assign(size, 0.0);
    for (size_t v = 1; v < size; ++v) {
      s.FisheyeX[v] = N->vd[v]->x;
      s.FisheyeY[v] = N->vd[v]->y;
    }
    // Notes which network the saved coordinates belong to.
    o.Polar2Tag = N->oznaka_tabele;
  }
  o.Fisheye2Tag = cartesian ? -1 : -2;
  NotifyMenusChanged();
}

void EndFisheyeMode() {
  // The fish-eye view is dropped first, so that menus and redraw already find the mode ended.
  ForgetFisheyeView();
  NotifyMenusChanged();
  Redraw(true);
}

bool AskFisheyeFactor() {
  double d = FisheyeAmount();
  if (!InputReal("FishEye", "Amount of movement", d, 2)) return false;
  // Also catches a value that is no number. The replacement 3 is the same one FisheyeAmount falls
  // back to.
  if (!(d > 0)) {
    ShowWarning(std::string(kFisheyeAmountWarning) + "\nDefault value 3 will be used.");
    d = 3;
  }
  Opt().Fisheye2Hint = RealStr(d, 0, 2);
  NotifyMenusChanged();
  return true;
}

// ---------------------------------------------------------------- log lines

std::string FisheyeLog::Format() const {
  // The distortion is kept as text and written unchanged; only the focus is formatted here, to
  // five decimals.
  return LogLineStart('E', network, cartesian ? kCartesianKeyword : kPolarKeyword) + " " + distortion + " " +
         LogRealText(RealStr(x, 0, 5), x) + " " + LogRealText(RealStr(y, 0, 5), y);
}

bool FisheyeLog::Parse(MacroLine& line, FisheyeLog& out) {
  // Any keyword other than the Cartesian one is taken as polar. The values after it must be read
  // in the order Format writes them. The distortion stays text here and is checked in
  // ReplayFisheye.
  out.cartesian = line.Keyword() == kCartesianKeyword;
  out.network = line.RecordedNumber();
  out.distortion = line.PlainToken();
  out.x = line.RealKeepMinus();
  out.y = line.RealKeepMinus();
  return true;
}

std::vector<FisheyeLog> FisheyeLog::Samples() {
  return {{true, 1, "2", 0.5, 0.25}, {false, 3, "1.5", 1.0 / 3, -0.125}, {true, 2, "0.75", 0.123456789, 1e-7}};
}

std::vector<Rot3DLog> Rot3DLog::Samples() {
  // The samples cover a whole turn, a negative angle and an angle of 0 with a fractional step.
  return {{1, 0.5773502691896258, 0.5773502691896258, 0.5773502691896258, 360, 2},
          {3, -1, 0, 0, -45, 2.5},
          {2, 0, 0.6, -0.8, 0, 0.125}};
}

}  // namespace omrex

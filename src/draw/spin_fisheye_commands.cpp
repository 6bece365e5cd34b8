// The records of the Draw window's Spin items, ROT3D and the FishEye menu's items.
#include "draw/spin_fisheye_commands.h"

#include <cmath>

#include "draw/command_support.h"
#include "draw/draw_options.h"
#include "draw/draw_state.h"
#include "draw/draw_window_controller.h"
#include "draw/spin_fisheye.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"

namespace omrex {
namespace {

DrawState& St() { return Drawing(); }

DrawOptions& Opt() { return DrawWindowOptions(); }

// ---------------------------------------------------------------- the items

bool SpinItem(CommandRun&) {
  if (!LaidOutNetwork()) return false;
  int32_t angle = 360;
  if (!InputIntegerAlt("Spin", "Angle in degrees", angle)) return false;
  return Spin3DLayout(angle, Opt().SpinStep);
}

// The axis as the user sees it: y grows upward on the screen.
bool NormalItem(CommandRun&) {
  DrawState& s = St();
  SpinNormal n{s.RotationAxisX, -s.RotationAxisY, s.RotationAxisZ};
  if (!InputSpinNormal(n)) return false;
  s.RotationAxisX = n.x;
  s.RotationAxisY = n.y;
  s.RotationAxisZ = n.z;
  return true;
}

// A step of 0 or less would never end a spin: asked again.
bool StepItem(CommandRun&) {
  double step = Opt().SpinStep;
  do {
    if (!InputReal("Step", "Step in Degrees", step, 3)) return false;
  } while (!(step > 0));
  Opt().SpinStep = step;
  Opt().SpinStepChosen = true;
  NotifyMenusChanged();
  return true;
}

template <bool Cartesian>
bool FisheyeModeItem(CommandRun&) {
  if (!LaidOutNetwork()) return false;
  StartFisheyeMode(Cartesian);
  return true;
}

bool ExitFisheyeItem(CommandRun&) {
  EndFisheyeMode();
  return true;
}

bool FactorItem(CommandRun&) { return AskFisheyeFactor(); }

// ---------------------------------------------------------------- replay

// The axis of the line divided by its length (an axis of unit length as it is, so that the
// line logged again is the line read). An axis without a direction, or a step the Step
// dialog refuses (0 or less), refuses the line: nothing turns, and the run goes on.
bool ReplayRot3D(MacroLine& line, const MacroSlotOffsets& o) {
  Rot3DLog a;
  Rot3DLog::Parse(line, a);
  const double length = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
  if (length == 0) return RefuseLineValue(line, "Rotation axis 0 0 0 has no direction.");
  if (!std::isfinite(length)) return RefuseLineValue(line);
  if (!(a.step > 0) || !std::isfinite(a.step))
    return RefuseLineValue(line, "Step in degrees must be larger than 0.");
  if (!MapObject('N', a.network, o.firstNetwork)) return false;
  const double by = std::fabs(length - 1) < 1e-12 ? 1.0 : length;
  DrawState& s = St();
  s.RotationAxisX = a.x / by;
  s.RotationAxisY = a.y / by;
  s.RotationAxisZ = a.z / by;
  Redraw(true);
  return Spin3DLayout(a.angle, a.step);
}

OMREX_DRAW_ITEM(N3DSpin1);
OMREX_DRAW_ITEM(Normal1);
OMREX_DRAW_ITEM(Stepindegrees21);
OMREX_DRAW_ITEM(Cartesian2);
OMREX_DRAW_ITEM(Polar2);
OMREX_DRAW_ITEM(Factor2);
OMREX_DRAW_ITEM(Exit1);

const CommandRecord kRecords[] = {
    {.keyword = Rot3DLog::kKeyword,
     .letter = 'E',
     .items = kN3DSpin1,
     .ask = SpinItem,
     .replay = ReplayRot3D,
     .logCheck = LogArgsCheck<Rot3DLog>},
    {.items = kNormal1, .ask = NormalItem},
    {.items = kStepindegrees21, .ask = StepItem},
    {.items = kCartesian2, .ask = FisheyeModeItem<true>},
    {.items = kPolar2, .ask = FisheyeModeItem<false>},
    {.items = kFactor2, .ask = FactorItem},
    {.items = kExit1, .ask = ExitFisheyeItem},
};

}  // namespace

std::span<const CommandRecord> SpinFisheyeCommands() { return kRecords; }

}  // namespace omrex

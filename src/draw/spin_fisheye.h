// The Draw window's 3D spin (Spin menu, the rotation keys, the scroll bars) and its
// fish-eye commands: the fixed transform of Options > Transform > FishEye and the
// interactive view of the FishEye menu, whose mouse handling is in mouse_handler.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "draw/layout_transforms.h"
#include "model/replay/command_record.h"
#include "model/replay/log_fields.h"

namespace omrex {

// ---------------------------------------------------------------- spin
// Turns the current network's layout by angle degrees about the spin axis (RotationAxisX,
// Y, Z) in steps of step degrees, a picture after each (not with the window off): trunc of
// |angle| / step whole steps, then the remainder (also when it is 0, for any angle but 0),
// then the line "E n ROT3D x y z angle step". False, with nothing done, without a network
// to lay out or for a step that is not above 0; refused with a warning when it would take
// more than kMostSpinSteps steps.
inline constexpr int32_t kMostSpinSteps = 10000;
bool Spin3DLayout(int32_t angle, double step);

// The rotation keys: x, y and z turn the layout by the stored step about the axes, X, Y and
// Z the other way, s and S about the spin axis and against it; the picture is drawn again.
// With a rendering refresh period set the keys only warn. False for any other key.
bool RotationKey(char key);

// A move of the Draw window's horizontal or vertical scroll bar (position of 0..max). A
// zoomed view is panned across the square; an unzoomed layout turns by the step about the
// y axis (horizontal bar) or the x axis (vertical bar) for a click on its arrows. With a
// refresh period set only the warning. Returns the length in pixels the bar takes: 97 while
// it pans, 41 while it turns, 0 after the warning.
enum class ScrollAction : uint8_t { LineUp, LineDown, Other };
int ScrollBarScrolled(bool horizontal, ScrollAction action, int position, int max);

// ---------------------------------------------------------------- fish-eye
// Options > Transform > FishEye > Cartesian / Polar: asks the focal vertex (0 for the view's
// centre) and the amount of movement, shows the transform and asks "Keep these
// coordinates?"; Yes logs FISHEYECART or FISHEYEPOLAR, No restores the coordinates and asks
// again. False on Cancel (the layout as before) or without a network.
bool FisheyeCommand(bool cartesian);

// The FishEye menu's view: the coordinates are saved when the view starts (not again when it
// switches between Cartesian and Polar) and the mouse shows the transform about its
// position; EndFisheyeMode leaves it, the coordinates as the last transform left them.
void StartFisheyeMode(bool cartesian);
void EndFisheyeMode();
// The fish-eye transformation of the coordinates c in the current view, by distortion about
// the focus (fx, fy): each axis on its own (cartesian) or along the ray from the focus.
void ApplyFisheye(LayoutCoords& c, bool cartesian, double distortion, double fx, double fy);
// The fish-eye of the Draw window's factor (Fisheye2Hint) about the focus (fx, fy) applied to
// the current network's coordinates: each axis on its own (cartesian) or along the ray.
void ApplyFisheyeAtFocus(bool cartesian, double fx, double fy);

// What the fish-eye dialogs say of a distortion that is not above 0.
inline constexpr std::string_view kFisheyeAmountWarning = "Amount of movement must be larger than 0.";

// "E n FISHEYECART d x y" and "E n FISHEYEPOLAR d x y": the fish-eye transformation kept,
// with the distortion d as the user typed it and the focus (x, y) with 5 decimals, or as
// many as their values need. Its replay applies the transformation to the network again.
struct FisheyeLog {
  static constexpr std::string_view kCartesianKeyword = "FISHEYECART";
  static constexpr std::string_view kPolarKeyword = "FISHEYEPOLAR";
  bool cartesian = true;
  int32_t network = 0;
  std::string distortion;
  double x = 0, y = 0;

  // Written out: the distortion is read to the next blank, and the focus has the shortest
  // digits that read back when its 5 decimals do not.
  OMREX_LOG_ARGS(FisheyeLog);
};

// The replay of the FISHEYECART and FISHEYEPOLAR lines: the distortion as the line has it,
// the transformation, the redraw and the line logged again.
bool ReplayFisheye(MacroLine& line, const MacroSlotOffsets& offsets);

// FishEye > Factor: the amount of movement (2 decimals); 0 or less gives 3 with a warning.
bool AskFisheyeFactor();
// The amount of movement the items use (the stored text, 3 when it is no number above 0).
double FisheyeAmount();

// "E n ROT3D x y z angle step": the axis and the step with 3 decimals (or as many as their
// values need), the angle in whole degrees.
struct Rot3DLog {
  static constexpr std::string_view kKeyword = "ROT3D";
  int32_t network = 0;
  double x = 0, y = 0, z = 0;
  int32_t angle = 0;
  double step = 0;

  static constexpr auto kFields =
      LogFields(fields::Start('E', &Rot3DLog::network), fields::FieldReal(&Rot3DLog::x, 3),
                fields::FieldReal(&Rot3DLog::y, 3), fields::FieldReal(&Rot3DLog::z, 3),
                fields::FieldInt(&Rot3DLog::angle), fields::FieldReal(&Rot3DLog::step, 3));
  OMREX_LOG_FIELDS(Rot3DLog);
  static std::vector<Rot3DLog> Samples();
};

}  // namespace omrex

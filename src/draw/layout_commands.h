// The Draw window's layout and transform commands on the current network: the energy
// layouts (Layout > Energy), the circular layouts (Layout > Circular), Layout > Tile
// Components and Options > Transform, with their log lines and replays.
//
// Each reads the vertices' coordinates, calls the layout or transform of layout_*.h,
// writes the coordinates back, logs its line and redraws. The Draw window's menu items
// and the replayed E lines reach them through the records of LayoutCommands.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "draw/layout_energy.h"
#include "draw/layout_transforms.h"
#include "model/replay/command_record.h"
#include "model/replay/log_fields.h"

namespace omrex {

// ---------------------------------------------------------------- shared by the commands
// The current network when its layout can be read and changed: at least one vertex, each
// with its record, and with drawn set at most MaxVerticesToDraw of them; null otherwise.
net1* LaidOutNetwork(bool drawn = false);
// The current network drawn as it now lies (DrawNetwork with the label mode in force; show:
// the window brought up); nothing while the window is off.
void DrawLaidOut(bool show);
// The current partition when it has N's size; otherwise the warning "Network and Partition
// of equal size needed." and null.
clu1* EqualPartition(const net1& N);

// "E n KEY k": a command of the network with one number: the partition, permutation or
// cluster it used, or a count.
struct LayoutObjectLog {
  std::string keyword;
  int32_t network = 0;
  int32_t object = 0;

  static constexpr auto kFields =
      LogFields(fields::StartKeyword('E', &LayoutObjectLog::network, &LayoutObjectLog::keyword),
                fields::Int(&LayoutObjectLog::object));
  OMREX_LOG_FIELDS(LayoutObjectLog);
  static std::vector<LayoutObjectLog> Samples();
};

// The record of the E line keyword; items: the Draw window's items that write it (none
// when empty).
template <class Log>
constexpr CommandRecord DrawLineRecord(std::string_view keyword,
                                       std::span<const std::string_view> items, CommandAsk ask,
                                       CommandReplay replay) {
  return {.keyword = keyword,
          .letter = 'E',
          .items = items,
          .ask = ask,
          .replay = replay,
          .logCheck = LogArgsCheck<Log>};
}

// ---------------------------------------------------------------- energy layouts
// The energy layouts of Layout > Energy.
enum class EnergyLayout : uint8_t {
  Free,                   // Kamada-Kawai "Free"
  FixFirstAndLast,        // "Fix First and Last Vertex"
  FixOneInTheMiddle,      // "Fix One Vertex in the Middle" (asks the vertex)
  SelectedGroupOnly,      // the vertices in the view and their neighbours outside it, which stay
  FixSelectedVertices,    // the classes above 0 of the current partition stay
  FruchtermanReingold3D,
  FruchtermanReingold2D,
  SeparateComponents,     // Kamada-Kawai by weak components
  InsideClusters,         // "Optimize inside Clusters only" (the current partition's)
};

// The energy layout of the current network, as Layout > Energy runs it, with the drawing
// state's line values, start positions and interrupts and the option "Given z"; "during
// Vertex Moving" is off meanwhile. Free, the Fruchterman-Reingold layouts, Separate
// Components and Inside Clusters log KAMADA, FRUCHT3D, FRUCHT, KAMADACOMP and KAMADAINSIDE.
// Nothing happens (false) without a current network of 1 .. MaxVerticesToDraw vertices with
// their records and a line.
bool RunEnergyLayout(EnergyLayout layout);
// The component name of the Kamada-Kawai item run last from the menu (every one but Selected
// Group Only): the default item of its submenu. Empty before the first.
const std::string& KamadaKawaiDefaultItem();

// A stop asked by the user (the Draw window's Esc): the layout running ends at its next
// refresh as an interrupt answered No would end it.
void RequestLayoutStop();
// "Cluster: t/g" while a layout by groups runs; empty otherwise (the Draw window shows it
// in the item Component1).
const std::string& LayoutGroupCaption();

// ---------------------------------------------------------------- circular layouts
// On the current network; each logs its line and redraws. The permutation and partition
// variants need a current permutation (a valid one) or partition of the network's size.
bool CircularLayout();
bool CircularLayoutRandom();
bool CircularLayoutByPermutation();
bool CircularLayoutByPartition();

// ---------------------------------------------------------------- tiling and transforms
// TileComponents on the current network, passes times; logs "TILE" when logIt.
bool TileComponents(int32_t passes, bool logIt);
// The transforms of the current network with their log lines.
bool NormalizeLayout(bool log);                     // NORMLAYOUT1
bool NormalizeLayoutUniform(bool log, bool is3D);  // NORMLAYOUT2 (3D), NORMLAYOUT2D
bool ResizeLayout(Factors3 f);                       // RESIZELAYOUT, in view
bool TranslateLayout(Factors3 shift);                // TRANSLATELAYOUT, in view
bool ReflectLayoutY();                               // REFLECTYAXIS, in view
bool SetLayoutZHalf();                               // SETZTO05
bool RotateLayout2D(double angle);                   // ROTATELAYOUT, in view
// Needs a current partition of the network's size ("Network and Partition of equal size
// needed."); logs RESIZECLUSTER.
bool ResizeClusterArea(double f);
// The dialogs of Resize, Translate and Rotate 2D; false on Cancel.
bool AskResizeLayout();
bool AskTranslateLayout();
bool AskRotateLayout();

// ---------------------------------------------------------------- the menu items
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
// The Draw window's items LayoutCommands serves: Layout > Energy (Kamada-Kawai and
// Fruchterman-Reingold), Layout > Circular, Layout > Tile Components and Options > Transform.
std::span<const std::string_view> DrawLayoutItems();

// The records of these commands: their Draw window items and their E lines.
std::span<const CommandRecord> LayoutCommands();

}  // namespace omrex

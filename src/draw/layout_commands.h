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

namespace omrex {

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

// The Draw window's items LayoutCommands serves: Layout > Energy (Kamada-Kawai and
// Fruchterman-Reingold), Layout > Circular, Layout > Tile Components and Options > Transform.
std::span<const std::string_view> DrawLayoutItems();

// The records of these commands: their Draw window items and their E lines.
std::span<const CommandRecord> LayoutCommands();

}  // namespace omrex

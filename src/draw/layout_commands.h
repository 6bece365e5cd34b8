// The Draw window's layout and transform commands on the current network: the energy
// layouts (Layout > Energy), the circular layouts (Layout > Circular), Layout > Tile
// Components and Options > Transform, with their log lines and replays.
//
// Each reads the vertices' coordinates, calls the layout or transform of layout_*.h,
// writes the coordinates back, logs its line and redraws. The Draw window's menu items
// reach them through DrawLayoutClick (by component name), replayed E lines through the
// records of LayoutCommands.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "draw/layout_energy.h"
#include "draw/layout_transforms.h"
#include "model/commands/command_record.h"

namespace omrex {

// ---------------------------------------------------------------- energy layouts
// The energy layout of the current network by mode, as Layout > Energy runs it:
//  1 Kamada-Kawai "Free", 2 "Fix First and Last Vertex", 3 "Fix One Vertex in the Middle"
//  (asks the vertex), 4 "Selected Group Only" (the vertices in the view and their
//  neighbours outside it, which stay), 5 "Fix Selected Vertices" (the classes above 0 of
//  the current partition stay), 6 Fruchterman-Reingold 3D, 7 2D, 8 Kamada-Kawai
//  "Separate Components", 9 "Optimize inside Clusters only" (the current partition's).
// With the drawing state's line values, start positions and interrupts and the option
// "Given z"; "during Vertex Moving" is off meanwhile. Modes 1, 6, 7, 8 and 9 log KAMADA,
// FRUCHT3D, FRUCHT, KAMADACOMP and KAMADAINSIDE. Nothing happens (false) without a
// current network of 1 .. MaxVerticesToDraw vertices with their records and a line.
bool RunEnergyLayout(int mode);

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
// The click of a Draw window item of Layout > Energy (Kamada-Kawai and Fruchterman-
// Reingold), Layout > Circular, Layout > Tile Components or Options > Transform by its
// component name, with the redraw the item makes. False for a name that is not one of
// these items, or when its command did not run.
bool DrawLayoutClick(std::string_view item);
// The fish-eye of the Draw window's factor (Fisheye2Hint) about the focus (fx, fy) applied to
// the current network's coordinates: each axis on its own (cartesian) or along the ray.
void ApplyFisheyeAtFocus(bool cartesian, double fx, double fy);
// The names DrawLayoutClick serves.
std::span<const std::string_view> DrawLayoutItems();

// The records of the E lines of these commands (replay only: the items are the Draw
// window's).
std::span<const CommandRecord> LayoutCommands();

}  // namespace omrex

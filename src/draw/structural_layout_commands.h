// The Draw window's layouts from the network's structure and their measures: Layout > Pivot
// MDS, Layout > EigenValues, the Layers menu (layers, tiles, averaging and the optimisation
// of the order inside layers) and the Info menu's layout measures, with their log lines
// and replays. The algorithms are in layout_pivot_mds.h, layout_eigen.h, layout_layers.h
// and layout_measures.h; these commands read the current objects, ask, report, log and
// redraw.
#pragma once

#include <cstdint>
#include <span>

#include "model/replay/command_record.h"

namespace omrex {

// Pivot MDS of the current network: count random pivots per component, or with count 0 the
// vertices of the current cluster. Logs MDS2D, MDS3D (the count) or MDS2DC, MDS3DC (the
// cluster) and draws. False (coordinates unchanged) when refused.
bool PivotMdsCommand(int32_t count, bool is3D);

// The eigenvector layout of the current network from the eigenvalues e1 <= e2 <= e3 (e1 = 0:
// 2D from e2 and e3; indices in another order are sorted), the lines' values taken as mode
// says ('n', 's', 'd'). Reports the eigenvalues (or why there is no layout) and logs EIGEN
// with the indices as passed in every case; true when the coordinates were set. steps is
// kept for the log line's sake (the solver needs none).
bool EigenLayoutCommand(int32_t e1, int32_t e2, int32_t e3, int32_t steps, char mode);

// The layers of the current partition: the layer layout (logs LAYERS + "R" or "N" + "Y" or
// "Z"), which needs a partition of the network's size.
bool LayersLayoutCommand(bool random, bool yDirection);

// The records of these commands: their Draw window items and their E lines.
std::span<const CommandRecord> StructuralLayoutCommands();

}  // namespace omrex

// The MDL molfile writer of the Draw window's layout (".mol", V2000 layout): every vertex an
// atom at its layout position, every drawn line a single bond, the element of an atom
// taken from the colour of its class in a partition.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "export/export3d.h"
#include "model/session/options_model.h"

namespace omrex {

struct MolfileParams {
  std::string fileName;
  bool withPartition = false;  // elements by the classes of the current partition
  bool drawArcs = true, drawEdges = true;
  double resizeFactor = 1.0;  // the coordinates are 10 x the factor x the layout's
};

// The message of a network too large for a molfile.
inline constexpr const char* kMolfileTooLarge =
    "A MDL MOL file holds at most 999 atoms and 999 bonds.";

// The bonds of a molfile: one per pair of vertices that drawn lines join (loops left out,
// the direction of arcs dropped), smaller end first, in the order the network's lines
// first join them, so that molecule readers take the file. False when the vertices or the
// bonds are more than the format's 999.
bool MolfileBonds(const net1& N, bool drawArcs, bool drawEdges, std::vector<std::pair<int32_t, int32_t>>& bonds);

// Writes the molfile of N with the bonds given: the atoms at 10 x resizeFactor x their
// layout positions, each an element by its class in elements under the colour order (all
// hydrogen without a partition).
void WriteMolfile(ExportFile& f, const net1& N, const std::vector<std::pair<int32_t, int32_t>>& bonds,
                  const clu1* elements, const ColourOrder& colours, double resizeFactor);

}  // namespace omrex

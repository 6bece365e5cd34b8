// The MDL molfile export of the Draw window's layout (".mol", V2000 layout): every vertex an
// atom at its layout position, every drawn line a single bond, the element of an atom
// taken from the colour of its class in the current partition.
#pragma once

#include <string>

namespace omrex {

struct MolfileParams {
  std::string fileName;
  bool withPartition = false;  // elements by the classes of the current partition
  bool drawArcs = true, drawEdges = true;
  double resizeFactor = 1.0;  // the coordinates are 10 x the factor x the layout's
};

// Writes the current network as a molfile and logs "E n MDLMOL ...". A name without a "."
// among its last four characters gets ".mol". One bond is written per pair of vertices
// that drawn lines join (loops left out, the direction of arcs dropped), so that molecule
// readers take the file. More than 999 atoms or bonds do not fit the format: refused with
// a warning before anything is written. False when nothing was written.
bool ExportMolfile(const MolfileParams& params);

// The message of a network too large for a molfile.
inline constexpr const char* kMolfileTooLarge =
    "A MDL MOL file holds at most 999 atoms and 999 bonds.";

}  // namespace omrex

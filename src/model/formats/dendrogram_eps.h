// File > Hierarchy > Export as Dendrogram to EPS (log word HIERDENDRO): the current
// hierarchy, a binary tree whose inner nodes carry the dissimilarity of their join in their
// names ("12 [0.483]"), drawn as a dendrogram in an Encapsulated PostScript file.
#pragma once

#include <cstdint>
#include <string>

namespace omrex {

// Writes CurrentHierarchy as a dendrogram: one row per leaf with the label (mode 1) or the
// number (other modes) of its vertex in CurrentNetwork, brackets at horizontal positions
// proportional to the dissimilarities. The drawing parameters come from the Options
// (Edit3 vertical step, Edit4 font size, Edit6 start, Edit7 total width, Edit8 line width,
// Edit5 and Edit9 minimum and maximum distance, Edit15 label length; 0 or a text that is no
// number gives the default). ".eps" is appended when the name's 4th-last character is not
// ".". The inner nodes get the identifiers 10000000 + k (the root k = 1) and keep them.
// Refused with a warning, before any file is made: no hierarchy with a network of its
// dimension, a root name without "[", a node with more than two children, an inner node
// with fewer than two, a leaf whose vertex is not in the network, and a minimum distance
// equal to the maximum. Logs "H h HIERDENDRO n "file" mode (dim)". False when refused or
// when the file could not be written.
bool ExportDendrogramEps(const std::string& fileName, int32_t mode);

}  // namespace omrex

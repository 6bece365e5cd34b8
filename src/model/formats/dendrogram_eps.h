// File > Hierarchy > Export as Dendrogram to EPS (log word HIERDENDRO): the current
// hierarchy, a binary tree whose inner nodes carry the dissimilarity of their join in their
// names ("12 [0.483]"), drawn as a dendrogram in an Encapsulated PostScript file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace omrex {

// ---------------------------------------------------------------- the drawing
// A binary tree as a dendrogram draws it: joins[k] (k >= 1) joins two children, each a
// join (by its k) or a leaf (a vertex number); the root is a join or a single leaf.
struct DendrogramChild {
  bool inner = false;
  int32_t value = 0;
};
struct DendrogramJoin {
  double d = 0.0;  // the dissimilarity at which the two children join
  DendrogramChild first, second;
};
struct DendrogramTree {
  std::vector<DendrogramJoin> joins{DendrogramJoin{}};
  DendrogramChild root;
};

// The leaves from the top row down: depth first from the root, the first child first.
std::vector<int32_t> DendrogramLeafOrder(const DendrogramTree& tree);

// The drawing parameters from the Options window (Edit3 vertical step, Edit4 font size,
// Edit6 start, Edit7 total width, Edit8 line width, Edit5 and Edit9 minimum and maximum
// distance, Edit15 label length; 0 or a text that is no number gives the default) for n
// leaves; the default maximum distance is rootHeight.
struct DendrogramLayout {
  int64_t step = 0, fontSize = 0, start = 0, width = 0, lineWidth = 0;
  double dmin = 0.0, dmax = 0.0;
  int labelLength = 10;
  int64_t height = 0;  // n * step + 30
};
DendrogramLayout DendrogramLayoutFromOptions(int64_t n, double rootHeight);

// What the page says besides the tree: the %%Title, the heading after "Omrex" in the top
// line (" " or " - Ward"), and the label mode (1 vertex labels of CurrentNetwork, other
// values numbers).
struct DendrogramPage {
  std::string title;
  std::string heading;
  int32_t mode = 1;
};

// Writes the dendrogram to the file name (used as given). A minimum distance equal to the
// maximum draws every bracket at the start. False, after the warning "It is not possible to
// write to file " + name, when the file cannot be written.
bool WriteDendrogramEps(const std::string& name, const DendrogramTree& tree,
                        const DendrogramLayout& layout, const DendrogramPage& page);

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

// Dendrograms in Encapsulated PostScript: a binary tree whose joins carry their
// dissimilarity, as the hierarchical clustering makes it or as a hierarchy holds it in the
// names of its inner nodes ("12 [0.483]"). The export of the current hierarchy is a
// hierarchy command (ExportDendrogramEps, model/commands/object_commands.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/core/records.h"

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

// A hierarchy's binary tree as a dendrogram draws it, and the node of each join (nodes[k]
// for joins[k]).
struct HierarchyDendrogram {
  DendrogramTree tree;
  std::vector<kaza> nodes{nullptr};
};
// Numbers the inner nodes under root (a node, then the nodes through its next sibling, then
// those below its first child) and checks that the tree can be drawn with the vertices 1..n:
// false, after the warning, when a node has more than two children, an inner node fewer
// than two, or a leaf's vertex is not in the network.
bool BuildDendrogram(kaza root, int32_t n, HierarchyDendrogram& t);
// The identifier an exported hierarchy's inner node of join k keeps: 10000000 + k.
inline constexpr int32_t kDendrogramInnerIdBase = 10000000;

}  // namespace omrex

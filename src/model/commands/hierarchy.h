// Hierarchies: the texts of nodes, the node operations (rename, retype, reorder), the
// hierarchy window as a toolkit-free tree model, and the conversions between hierarchies and
// partitions or permutations. The walks over the node tree are in model/core/hierarchy_walks.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/core/hierarchy_walks.h"
#include "model/core/records.h"

namespace omrex {

// ---------------------------------------------------------------- node texts
// A node's text in the window: description + " " + name + " (" + num + ")" followed by
// " (Close)", " (Cut)" or " (Border)" for the types 1 to 3; a type outside 0..3 shows num
// alone.
std::string HierNodeText(const vozel* x);

// A node name in a CHNAME or CHTYPE log line: character references as EntityEscape, and
// also "," and "]", so the replay finds the name's end.
std::string LogNodeName(const std::string& name);

// ---------------------------------------------------------------- node operations
// The node named name (character references decoded) gets type; logs
// "H n CHTYPE [name,type] (dim)". False, with nothing changed, when no node has that name.
bool ReplayChangeType(kazhi H, const std::string& name, uint8_t type);
// The node named oldName (decoded) is renamed newName (decoded); logs
// "H n CHNAME [old,new] (dim)". False, with nothing changed, when no node has that name.
bool ReplayChangeName(kazhi H, const std::string& oldName, const std::string& newName);
// Exchanges x with its previous (Up) or next (Down) sibling; false when there is none.
bool PushHierNodeUp(kaza x);
bool PushHierNodeDown(kaza x);

// ---------------------------------------------------------------- hierarchy window
// One row of the tree, in display order (a node, then its children's subtrees, then its
// next sibling); the row number is the node's vrstica.
struct HierTreeRow {
  kaza node = nullptr;
  int32_t depth = 0;     // root 0
  int32_t parent = -1;   // row of the parent, -1 for the root
  int32_t index = 0;     // position among its parent's children, from 0
};

// The window Form7: a tree over the current hierarchy. Children of row r are the rows
// childRows[childStart[r] .. childStart[r+1]-1], in sibling order.
struct HierarchyWindowModel {
  std::string caption = "Hierarchy";
  bool visible = false;
  bool showSubtree = true;   // Edit > Show Subtree
  hier* shown = nullptr;     // the hierarchy the rows belong to
  int32_t shownNumber = 0;
  std::vector<HierTreeRow> rows;
  std::vector<int32_t> childStart;
  std::vector<int32_t> childRows;
  int32_t selected = -1;
};
HierarchyWindowModel& HierarchyWindow();
void ResetHierarchyWindow();

inline constexpr const char* HierarchyWindowName = "Form7";

// Builds the tree of CurrentHierarchy (asks first above 1000 nodes; No leaves the window
// as it was). Sets every node's vrstica to its row.
void FillHierarchyTree();
inline void ShowHierarchyTree() { FillHierarchyTree(); }
// The window became active: rebuilds the tree when it shows another hierarchy.
void HierarchyWindowActivate();
// Double click or right click on a row: lists the vertices of its subtree (Show Subtree,
// each vertex once) or of the node itself in the cluster window.
void HierarchyTreeDoubleClick(int32_t row);
// Change Name / Change Type of a row other than the root (logged).
void HierarchyChangeName(int32_t row);
void HierarchyChangeType(int32_t row);
// Push Up / Push Down: exchanges the row's node with a sibling and rebuilds the tree;
// selected becomes the node's new row. Not logged.
void HierarchyPushUp(int32_t row);
void HierarchyPushDown(int32_t row);
inline void HierarchyShowSubtreeClick() {
  HierarchyWindow().showSubtree = !HierarchyWindow().showSubtree;
}
// Append to Report / Save As: the tree as indented text.
bool HierarchyWindowToReport();
bool HierarchyWindowSaveAs(const std::string& fileName);
// True when the rows belong to a hierarchy that is still in the list (by address, number
// and root). A view calls HierarchyWindowActivate whenever the hierarchy list changes, so
// that it never draws rows of a disposed hierarchy; the handlers above check each row's
// node before they use it.
bool HierarchyRowsValid();

// ---------------------------------------------------------------- conversions
struct HierarchyFromPartitionOptions {
  bool nested = false;          // a chain of nested classes instead of one level
  bool higherInLower = false;   // nested: ascending values (higher classes inside lower)
  bool singleVertices = false;  // a node "v" + i for every vertex
};
// "Making Hierarchy" from CurrentPartition: a node per class value 0..MissingValue-1 present
// (named by the value), holding its vertices (or their single-vertex nodes), flat under the
// root or nested as a chain. Logs MHIE, MHIEUP or MHIEDN. current receives the hierarchy.
// O(n log n).
bool HierarchyFromPartition(kazhi& current, const HierarchyFromPartitionOptions& options);

// Numbers vertices by node types, in the order of a walk from the root (a node, its
// children, its next sibling): the subtree of a Close node gets its id, of a Cut node
// MissingValue div 10 - id, of a Border node 0 with marks[v] := 1 (the walk does not go
// below these); the own vertices of any other node get 0. Vertices outside 1..n are
// skipped and make the result false. numbers and marks are enlarged to n + 1 entries.
bool NumberVerticesByHierarchy(const hier* H, std::vector<int32_t>& numbers,
                               std::vector<int32_t>& marks, int32_t n);
// "Creating Partition from Hierarchy": a class per Close or Cut node (numbered by first
// occurrence), 0 elsewhere; logs HIEPAR. On an error in the hierarchy "Error in hierarchy!"
// and no partition.
bool PartitionFromHierarchy();
// "Creating Permutation from Hierarchy": the vertices in the order of the file's vertex
// lines; logs HIEPERM. "Hierarchy does not define permutation!" and false unless that
// order holds every vertex 1..n exactly once.
bool PermutationFromHierarchy();

}  // namespace omrex

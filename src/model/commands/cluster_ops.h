// Commands that make clusters, and the cluster window (listing and editor) as a
// toolkit-free model.
//
// Every command opens a report block with its title, appends the new cluster to
// ClusterList and makes it current, writes its log line "S n KEYWORD ... (size)" and
// closes the block. The commands run inside the command frame, which disposes a cluster
// left half-made when memory runs out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/core/records.h"

namespace omrex {

// ---------------------------------------------------------------- commands
// "Creating Empty Cluster": no members; logs EMPTYCLS.
void EmptyCluster();
// "Creating Complete Cluster": the members 1..n; logs COMCLS. False for n < 0 or n above
// the largest dimension.
bool CompleteCluster(int32_t n);
// "Creating Random Cluster": count different vertices of 1..maximum, ascending (the first
// count entries of a random permutation of 1..maximum, after reseeding); logs RANDOMCLS.
// False unless 0 < count <= maximum (with a warning).
struct RandomClusterSize {
  int32_t maximum = 0;
  int32_t count = 0;
};
bool RandomCluster(RandomClusterSize size);
// "Making Cluster": the vertices 1..n of C whose class lies in the interval list listText
// (given with its brackets, e.g. "[1-3,6]"); logs MCLS. current receives the new cluster.
bool ClusterFromPartition(kazsku& current, kazclu C, const std::string& listText);
// Asks "Select clusters" (pre-filled with defaultText) and makes the cluster from
// CurrentPartition with the answer in brackets. False on Cancel.
bool AskClusterFromPartition(kazsku& current, const std::string& defaultText);
// "Extracting Cluster from Hierarchy": the vertices of the node of CurrentHierarchy named
// name and of its subtree, node by node (a node's own vertices, then its children's
// subtrees), repeated vertices kept. The node's own vertices count only when its type is 0
// or 3; below it every node of another type (Close, Cut) is left out with its subtree.
// Logs HIECLS. "Cluster " + name + " not found!" and false when no node has that name.
bool ClusterFromHierarchy(const std::string& name);
enum class VectorSide { Lower, Higher };
// "Making Cluster from Vector": the vertices i of CurrentVector with v[i] < x (Lower) or
// v[i] > x (Higher), ascending; missing codes are ordinary values. Logs VECCLSLOWER or
// VECCLSHIGHER with x in enough digits to be read back exactly.
bool ClusterFromVector(VectorSide side, double x);

// ---------------------------------------------------------------- cluster window
// The window Form6: a read-only listing (Memo1) or an editor (ListBox1).
struct ClusterWindowModel {
  std::string caption;
  bool visible = false;
  bool fileMenuVisible = true;    // File1: Append to Report, Save As (listing)
  bool redisplayVisible = false;  // Redisplay1 (editor)
  bool listBoxVisible = false;
  std::vector<std::string> memo;   // the listing
  std::vector<std::string> items;  // the editor's items
  int itemIndex = -1;              // selected item of the editor
};
ClusterWindowModel& ClusterWindow();
void ResetClusterWindow();

inline constexpr const char* ClusterWindowName = "Form6";

// Lists a circular member list (last node given, nil for none) in the window: one line per
// member, "i. v", with " - " + the vertex label when v is a vertex of CurrentNetwork.
// Asks "Still want to continue?" before lines 1001 and 10001; after a complete listing the
// lines go to the report when AutoReport is on.
void ListClusterVertices(const stacktype* members, const std::string& title);
// Lists cluster with its label as title.
void ViewCluster(kazsku cluster);
// Fills the editor from CurrentCluster (refused above 10000 members).
void FillClusterEditor();
inline void ShowClusterEditor() { FillClusterEditor(); }
inline void ClusterRedisplay() { FillClusterEditor(); }
// The editor's double click on item index (from 0): the last item adds a vertex (asked),
// any other deletes its vertex (after a question). Logs ADDCLS / DELCLS, keeps the label's
// size and the main Cluster selector up to date.
void ClusterEditorDoubleClick(int index);
// The window became active: refills the editor when it shows another cluster.
void ClusterWindowActivate();
// Append to Report / Save As: the listing through SaveStringsOrToReport.
bool ClusterWindowToReport();
bool ClusterWindowSaveAs(const std::string& fileName);

}  // namespace omrex

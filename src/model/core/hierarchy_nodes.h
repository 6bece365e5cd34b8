// The nodes of a hierarchy's tree: adding, finding and freeing them, and the making of a
// root's pending children.
#pragma once

#include <cstdint>
#include <string>

#include "model/core/hierarchy_root.h"
#include "model/core/records.h"

namespace omrex {

struct HierNodeSpec {
  std::string name;
  std::string description;
  int32_t id = 0;
  double level = 0.0;
  uint8_t nodeType = 0;
  int32_t row = 0;
};
// Appends a new node as the last child of parent (constant time).
kaza AddHierNode(kaza parent, const HierNodeSpec& s);
// Searches node, then its right siblings, then its first child (each in that order), without
// recursion; found keeps its value when nothing matches, the last match visited wins.
void FindHierNodeByName(kaza node, kaza& found, const std::string& name);
void FindHierNodeById(kaza node, kaza& found, int32_t id);
void CountUpToRoot(kaza node);

// Frees a node tree without recursion (each node's vertex list with it).
void FreeHierarchyNodes(kaza root);
// The same for a hierarchy's root, whose pending children go unmade; the root is left null.
void FreeHierarchyNodes(HierarchyRoot& root);

}  // namespace omrex

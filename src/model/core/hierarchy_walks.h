// Walks over a hierarchy's node tree.
//
// A node's children are the chain naprej, desno, desno, ... with levo pointing back and
// nazaj to the parent. Every walk here follows those links without recursion, so trees of
// any depth and any number of siblings are walked in linear time.
#pragma once

#include <cstdint>

#include "model/core/records.h"

namespace omrex {

// Walks the subtree of top depth first, top at depth 1 (top's siblings are not visited):
// enter(x, depth) before x's children, leave(x, depth) after them. When enter returns
// false the walk does not go below x (leave is still called for x).
template <class Enter, class Leave>
void WalkHierarchy(kaza top, Enter&& enter, Leave&& leave) {
  if (!top) return;
  kaza x = top;
  int32_t depth = 1;
  while (true) {
    if (enter(x, depth) && x->naprej) {
      x = x->naprej;
      ++depth;
      continue;
    }
    while (true) {
      leave(x, depth);
      if (x == top) return;
      if (x->desno) {
        x = x->desno;
        break;
      }
      x = x->nazaj;
      --depth;
    }
  }
}

// A leave step that does nothing, for a walk that only enters.
inline constexpr auto NoLeave = [](kaza, int32_t) {};

// Number of nodes of the subtree of top.
int64_t CountHierNodes(kaza top);
// Adds to every node's num the number of vertex entries in its subtree (its own and its
// descendants'); with all counts 0 before, num becomes the subtree's vertex count. This is
// what CountUpToRoot once per vertex entry gives, in one pass.
void AddSubtreeVertexCounts(kaza top);

}  // namespace omrex

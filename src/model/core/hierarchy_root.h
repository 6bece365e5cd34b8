// The root of a hierarchy, whose children found by a search wait packed until the tree is
// read.
#pragma once

#include <cstdint>
#include <memory>

#include "model/core/vertex_sets.h"

namespace omrex {

struct vozel;

// Children of a hierarchy's root that are not nodes yet: child k (from 0) is the node named
// k + 1 in decimal, with id k + 2, height `level`, count `count` and the vertices of set k
// of `sets`, coming after the root's other children. A search that finds a million
// occurrences keeps them so, packed (two or three bytes a vertex in most searches), until
// the tree is read.
struct PendingChildren {
  VertexSetList sets;
  double level = 1.0;
  int32_t count = 0;
};
// Child k of pending as the node it becomes (links and members left as they are).
void DescribePendingChild(const PendingChildren& pending, int64_t k, vozel& node);

// The root node of a hierarchy. Reading it makes the root's pending children into nodes
// first, so every walk of the tree sees them; bare() and pending() read it as it stands,
// for the writers that write pending children as they are. Assigning a root drops them.
class HierarchyRoot {
 public:
  HierarchyRoot() = default;
  HierarchyRoot& operator=(vozel* root) {
    pending_.reset();
    root_ = root;
    return *this;
  }
  operator vozel*() const { return get(); }
  vozel* operator->() const { return get(); }
  vozel* get() const {
    if (pending_) MakePendingNodes();
    return root_;
  }
  vozel* bare() const { return root_; }
  const PendingChildren* pending() const { return pending_.get(); }
  // Children to add after the root's present ones (a root must be there).
  void Defer(PendingChildren children) {
    get();
    pending_ = std::make_unique<PendingChildren>(std::move(children));
  }
  void DropPending() { pending_.reset(); }

 private:
  void MakePendingNodes() const;
  vozel* root_ = nullptr;
  mutable std::unique_ptr<PendingChildren> pending_;
};

}  // namespace omrex

// The root of a hierarchy, whose children found by a search wait packed until the tree is
// read.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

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
//
// Several threads may read one root at once: the first that finds pending children makes
// them under a lock while the others wait for it, and none sees the tree before they are
// all there. Changing the root (assigning it, Defer, DropPending), and bare() and pending()
// beside a reader that may make the children, are for one thread alone, as any change of
// the tree is.
class HierarchyRoot {
 public:
  HierarchyRoot() = default;
  HierarchyRoot& operator=(vozel* root) {
    DropPending();
    root_ = root;
    return *this;
  }
  operator vozel*() const { return get(); }
  vozel* operator->() const { return get(); }
  vozel* get() const {
    if (hasPending_.load(std::memory_order_acquire)) MakePendingNodes();
    return root_;
  }
  vozel* bare() const { return root_; }
  const PendingChildren* pending() const { return pending_.get(); }
  // Children to add after the root's present ones (a root must be there).
  void Defer(PendingChildren children) {
    get();
    pending_ = std::make_unique<PendingChildren>(std::move(children));
    hasPending_.store(true, std::memory_order_release);
  }
  void DropPending() {
    pending_.reset();
    hasPending_.store(false, std::memory_order_release);
  }

 private:
  void MakePendingNodes() const;
  vozel* root_ = nullptr;
  // Whether pending_ holds children; set false only once they are nodes.
  mutable std::atomic<bool> hasPending_{false};
  mutable std::mutex making_;
  mutable std::unique_ptr<PendingChildren> pending_;
};

}  // namespace omrex

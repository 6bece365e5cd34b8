#include "model/core/hierarchy_nodes.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "model/text/text_routines.h"

namespace omrex {

kaza AddHierNode(kaza parent, const HierNodeSpec& s) {
  auto* n = new vozel();
  n->ime = EntityUnescape(s.name);
  n->imepov = s.description;
  n->id = s.id;
  n->nivo = s.level;
  n->tip = s.nodeType;
  n->vrstica = s.row;
  n->nazaj = parent;
  if (parent) {
    vozel* last = parent->lastChild;
    if (!last && parent->naprej) {
      last = parent->naprej;
      while (last->desno) last = last->desno;
    }
    if (last) {
      last->desno = n;
      n->levo = last;
    } else {
      parent->naprej = n;
    }
    parent->lastChild = n;
  }
  return n;
}

namespace {
template <class Pred>
void FindHierNodeWhere(kaza node, kaza& found, Pred match) {
  // Visiting order of the recursive search: the node; when it does not match, its right
  // sibling's whole search, then its first child's.
  std::vector<kaza> stack;
  if (node) stack.push_back(node);
  while (!stack.empty()) {
    kaza n = stack.back();
    stack.pop_back();
    if (match(n)) {
      found = n;
      continue;
    }
    if (n->naprej) stack.push_back(n->naprej);
    if (n->desno) stack.push_back(n->desno);
  }
}
}  // namespace

void FindHierNodeByName(kaza node, kaza& found, const std::string& name) {
  FindHierNodeWhere(node, found, [&](kaza n) { return n->ime == name; });
}

void FindHierNodeById(kaza node, kaza& found, int32_t id) {
  FindHierNodeWhere(node, found, [&](kaza n) { return n->id == id; });
}

void CountUpToRoot(kaza node) {
  for (kaza n = node; n; n = n->nazaj) ++n->num;
}

void FreeHierarchyNodes(kaza root) {
  if (!root) return;
  // The nodes still to free are chained through desno, each node's children spliced in
  // front of the rest: no stack, so nothing is allocated (a failed command frees trees
  // when memory has run out).
  vozel* todo = root->naprej;
  FreeCircularList(root->cluster);
  delete root;
  while (todo) {
    vozel* n = todo;
    todo = n->desno;
    if (vozel* child = n->naprej) {
      vozel* last = child;
      while (last->desno) last = last->desno;
      last->desno = todo;
      todo = child;
    }
    FreeCircularList(n->cluster);
    delete n;
  }
}

void FreeHierarchyNodes(HierarchyRoot& root) {
  root.DropPending();
  FreeHierarchyNodes(root.bare());
  root = nullptr;
}

void DescribePendingChild(const PendingChildren& pending, int64_t k, vozel& node) {
  node.ime = std::to_string(k + 1);
  node.id = static_cast<int32_t>(k + 2);
  node.nivo = pending.level;
  node.num = pending.count;
}

void HierarchyRoot::MakePendingNodes() const {
  const std::lock_guard lock(making_);
  // Another thread may have made them while this one waited.
  if (!hasPending_.load(std::memory_order_relaxed)) return;
  const std::unique_ptr<PendingChildren> pending = std::move(pending_);
  // The children are taken whatever happens below, as a failure part way leaves those made.
  struct Made {
    std::atomic<bool>& flag;
    ~Made() { flag.store(false, std::memory_order_release); }
  } made{hasPending_};
  vozel node;
  for (int64_t k = 0; k < pending->sets.size(); ++k) {
    DescribePendingChild(*pending, k, node);
    kaza child = AddHierNode(root_, {.name = node.ime, .id = node.id, .level = node.nivo});
    child->num = node.num;
    pending->sets.forEach(k, [&](int32_t v) { AppendMember(child->cluster, v); });
  }
}

}  // namespace omrex

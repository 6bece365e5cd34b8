#include "model/core/objects.h"

#include <cassert>
#include <string>
#include <vector>

#include "model/core/network.h"
#include "model/core/program_state.h"

namespace omrex {

kazclu NewPartition(kazclu& head, kazclu& current, int32_t n, bool partition) {
  auto* c = new clu1();
  c->p.assign(static_cast<size_t>(n > 0 ? n : 0) + 1, 0);
  int32_t& counter = partition ? NextPartitionNumber : NextPermutationNumber;
  c->oznaka_tabele = counter++;
  c->vsebina = std::string(12, ' ');
  c->dimen = n;
  AppendToList(head, c);
  current = c;
  return c;
}

kazvec NewVector(kazvec& head, kazvec& current, int32_t n) {
  auto* v = new vec();
  v->p.assign(static_cast<size_t>(n > 0 ? n : 0) + 1, 0.0);
  v->oznaka_tabele = NextVectorNumber++;
  v->vsebina = std::string(12, ' ');
  v->dimen = n;
  AppendToList(head, v);
  current = v;
  return v;
}

void DisposeVectorsFrom(kazvec& head, kazvec first, GiveBack giveBack) {
  vec* before = nullptr;
  vec* t = head;
  while (t && t != first) {
    before = t;
    t = t->nasl;
  }
  if (!t) return;
  std::vector<vec*> going;
  for (; t; t = t->nasl) going.push_back(t);
  if (before) {
    before->nasl = nullptr;
    head->listTail = before;
  } else {
    head = nullptr;
  }
  for (auto it = going.rbegin(); it != going.rend(); ++it) {
    vec* v = *it;
    for (kazvec* o : {&CurrentVector, &CurrentSecondVector})
      if (*o == v) *o = head;
    if (giveBack == GiveBack::Yes) GiveNumberBack(NextVectorNumber, v->oznaka_tabele);
    delete v;
  }
}

kazsku NewCluster(kazsku& head, kazsku& current) {
  auto* s = new skupina();
  s->oznaka_tabele = NextClusterNumber++;
  s->vsebina = std::string(12, ' ');
  AppendToList(head, s);
  current = s;
  return s;
}

kazhi NewHierarchy(kazhi& head, kazhi& current) {
  auto* h = new hier();
  h->k = new vozel();
  h->k->ime = "Root";
  h->k->id = 1;
  h->oznaka_tabele = NextHierarchyNumber++;
  h->vsebina = std::string(12, ' ');
  AppendToList(head, h);
  current = h;
  return h;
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

void AppendMember(stacktype*& last, int32_t v) {
  assert((!last || last->nasl) && "a member ring is closed");
  auto* n = new stacktype{v, nullptr};
  if (!last) {
    n->nasl = n;
  } else {
    n->nasl = last->nasl;
    last->nasl = n;
  }
  last = n;
}

}  // namespace omrex

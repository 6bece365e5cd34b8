#include "model/core/objects.h"

#include <string>
#include <vector>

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

void DisposeVectorsFrom(kazvec& head, kazvec first, GiveBack giveBack,
                        std::initializer_list<kazvec*> currents) {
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
    for (kazvec* o : currents)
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

}  // namespace omrex

/*
 * Allocates an object, fills in its fields, links it into its list and only then makes it current;
 * vectors can also be cut off the list again. List head, counter and current pointer all arrive as
 * parameters. The roll comes by value, yet its members must refer to the caller's variables,
 * because both are changed through it.
 */
#include "model/core/objects.h"

#include <string>
#include <vector>

namespace omrex {

kazclu NewPartitionIn(ObjectRoll<clu1> roll, kazclu& current, int32_t n) {
  auto* c = new clu1();
  // Room for the unused element 0 is added: n = 3 gives p[0..3], while n = -2 gives p[0] alone
  // although dimen keeps -2.
  c->p.assign(static_cast<size_t>(n > 0 ? n : 0) + 1, 0);
  c->oznaka_tabele = roll.next++;
  c->vsebina = std::string(12, ' ');
  c->dimen = n;
  AppendToList(roll.list, c);
  current = c;
  return c;
}

kazvec NewVectorIn(ObjectRoll<vec> roll, kazvec& current, int32_t n) {
  auto* v = new vec();
  v->p.assign(static_cast<size_t>(n > 0 ? n : 0) + 1, 0.0);
  v->oznaka_tabele = roll.next++;
  v->vsebina = std::string(12, ' ');
  v->dimen = n;
  AppendToList(roll.list, v);
  current = v;
  return v;
}

void DisposeVectorsIn(ObjectRoll<vec> roll, kazvec first, GiveBack giveBack,
                      std::initializer_list<kazvec*> currents) {
  kazvec& head = roll.list;
  vec* before = nullptr;
  vec* t = head;
  while (t && t != first) {
    before = t;
    t = t->nasl;
  }
  // When first is null or not in this list, nothing is disposed.
  if (!t) return;
  std::vector<vec*> going;
  for (; t; t = t->nasl) going.push_back(t);
  // The list is cut and its tail mended before any delete, so head is already valid when currents
  // fall back to it below.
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
    if (giveBack == GiveBack::Yes) GiveNumberBack(roll.next, v->oznaka_tabele);
    delete v;
  }
}

kazsku NewClusterIn(ObjectRoll<skupina> roll, kazsku& current) {
  auto* s = new skupina();
  s->oznaka_tabele = roll.next++;
  s->vsebina = std::string(12, ' ');
  AppendToList(roll.list, s);
  current = s;
  return s;
}

kazhi NewHierarchyIn(ObjectRoll<hier> roll, kazhi& current) {
  auto* h = new hier();
  h->k = new vozel();
  h->k->ime = "Root";
  h->k->id = 1;
  h->oznaka_tabele = roll.next++;
  h->vsebina = std::string(12, ' ');
  AppendToList(roll.list, h);
  current = h;
  return h;
}

}  // namespace omrex

// The object lists: every object kind lives in a singly linked list in creation order,
// linked through nasl, and has a number counter. The first object of a list keeps its last
// one (listTail), so appending costs O(1); lists change only through AppendToList and
// UnlinkFromList, which keep it. The routines here work on any list given to them; the
// program's own lists are its state (program_state.h).
#pragma once

#include <cstdint>
#include <string>

namespace omrex {

// Appends obj at the tail of a list linked through nasl in O(1): the first object holds
// the last one. A list whose first object does not know its last (linked by hand) is
// walked once.
template <class T>
void AppendToList(T*& head, T* obj) {
  obj->nasl = nullptr;
  obj->listTail = nullptr;
  if (!head) {
    head = obj;
    obj->listTail = obj;
    return;
  }
  T* t = head->listTail ? head->listTail : head;
  while (t->nasl) t = t->nasl;
  t->nasl = obj;
  head->listTail = obj;
}

// Unlinks obj from a list linked through nasl; true when it was found. Costs the walk to
// obj.
template <class T>
bool UnlinkFromList(T*& head, T* obj) {
  if (!head || !obj) return false;
  if (head == obj) {
    head = obj->nasl;
    if (head) head->listTail = obj->listTail != obj ? obj->listTail : nullptr;
    return true;
  }
  for (T* t = head; t->nasl; t = t->nasl)
    if (t->nasl == obj) {
      t->nasl = obj->nasl;
      if (head->listTail == obj) head->listTail = t;
      return true;
    }
  return false;
}

// True when the partition, permutation or vector X is numbered number and holds values
// 1..dimen (the windows and the PUT lines check it before they touch a value).
template <class Object>
bool WindowObjectUsable(const Object* X, int32_t number) {
  return X && X->oznaka_tabele == number && X->dimen >= 0 &&
         X->p.size() > static_cast<size_t>(X->dimen);
}

template <class T>
bool ListContains(const T* head, const T* obj) {
  for (const T* t = head; t; t = t->nasl)
    if (t == obj) return true;
  return false;
}

template <class T>
T* FindByLabel(T* head, const std::string& label) {
  for (T* t = head; t; t = t->nasl)
    if (t->vsebina == label) return t;
  return nullptr;
}

template <class T>
int ListLength(const T* head) {
  int n = 0;
  for (const T* t = head; t; t = t->nasl) ++n;
  return n;
}

// Gives a number back: the counter goes down only when the object took the newest
// number, so no two living objects ever share a number.
inline void GiveNumberBack(int32_t& counter, int32_t number) {
  if (number == counter - 1) --counter;
}

// Where new objects of a kind go: the list they join at its tail and the counter that
// numbers them. The program's rolls are its lists and counters (program_state.h).
template <class T>
struct ObjectRoll {
  T*& list;
  int32_t& next;
};
struct net1;
using NetworkRoll = ObjectRoll<net1>;

// Whether a disposal gives the object's number back (GiveNumberBack).
enum class GiveBack : bool { No = false, Yes = true };

}  // namespace omrex

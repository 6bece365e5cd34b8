/*
 * Builds and edits singly linked lists through the caller's own list variables, which are passed
 * by reference so that an insertion or removal can replace the head itself. Nodes are allocated
 * with new on insertion and deleted on removal, so a pointer kept to a removed node dangles. The
 * ring functions hold the last node, which puts both ends within one step.
 */
#include "model/core/stacks.h"

namespace omrex {

stacktype* PushStack(kazstack& head, int32_t id) {
  auto* p = new stacktype;
  p->id = id;
  p->nasl = head;
  head = p;
  return p;
}

// A stored id of 0 returns the same result as an empty list, so a caller that may store 0 has to
// test head instead.
int32_t PopStack(kazstack& head) {
  if (!head) return 0;
  stacktype* p = head;
  const int32_t id = p->id;
  head = p->nasl;
  delete p;
  return id;
}

void ClearStack(kazstack& head) {
  while (head) {
    stacktype* p = head;
    head = p->nasl;
    delete p;
  }
}

stacktype* QueueAdd(kazstack& head, kazstack& tail, int32_t id) {
  auto* p = new stacktype;
  p->id = id;
  // The test is on head alone, so a tail left stale after the queue was emptied from the front is
  // never read.
  if (!head) {
    head = tail = p;
  } else {
    tail->nasl = p;
    tail = p;
  }
  return p;
}

void ListRemoveCurrent(kazstack& head, kazstack& current, kazstack& previous) {
  if (!current) return;
  if (current == head) {
    head = current->nasl;
    delete current;
    current = previous = head;
    return;
  }
  // previous must be the direct predecessor of current here, or the nodes between them drop out of
  // the list.
  previous->nasl = current->nasl;
  delete current;
  current = previous->nasl;
}

void ReverseList(kazstack& head) {
  stacktype* reversed = nullptr;
  while (head) {
    stacktype* p = head;
    head = p->nasl;
    p->nasl = reversed;
    reversed = p;
  }
  head = reversed;
}

void InsertDescUnique(kazstack& head, int32_t id) {
  // link addresses the pointer to be changed, head or some nasl, so the front needs no special
  // case. Inserting 5 into 7, 4 stops at the nasl of 7, which still points to 4.
  stacktype** link = &head;
  while (*link && (*link)->id > id) link = &(*link)->nasl;
  if (*link && (*link)->id == id) return;
  auto* p = new stacktype;
  p->id = id;
  p->nasl = *link;
  *link = p;
}

bool InsertAscUnique(kazstack& head, int32_t id) {
  stacktype** link = &head;
  while (*link && (*link)->id < id) link = &(*link)->nasl;
  if (*link && (*link)->id == id) return false;
  auto* p = new stacktype;
  p->id = id;
  p->nasl = *link;
  *link = p;
  return true;
}

bool SortedListContains(const stacktype* head, int32_t id) {
  for (const stacktype* p = head; p && p->id <= id; p = p->nasl)
    if (p->id == id) return true;
  return false;
}

stacktype* IntRingAdd(kazstack& ring, int32_t id) {
  auto* p = new stacktype;
  p->id = id;
  if (!ring) {
    p->nasl = p;
  } else {
    p->nasl = ring->nasl;
    ring->nasl = p;
  }
  ring = p;
  return p;
}

bool IntRingAddUnique(kazstack& ring, int32_t id) {
  if (IntRingContains(ring, id)) return false;
  IntRingAdd(ring, id);
  return true;
}

bool IntRingContains(const stacktype* ring, int32_t id) {
  if (!ring) return false;
  if (ring->id == id) return true;
  for (const stacktype* p = ring->nasl; p != ring; p = p->nasl)
    if (p->id == id) return true;
  return false;
}

void IntRingDelete(kazstack& ring, int32_t id) {
  if (!ring) return;
  // Walk with the predecessor, starting at the first node (whose predecessor is the last).
  stacktype* prev = ring;
  stacktype* p = ring->nasl;
  while (p->id != id) {
    if (p == ring) return;  // went round without finding id
    prev = p;
    p = p->nasl;
  }
  // prev starts at ring, so the two are equal only when the single node points to itself.
  if (p == prev) {
    ring = nullptr;
  } else {
    prev->nasl = p->nasl;
    // With ring order 3, 5, 8, deleting 8 ends with prev at 5, which now points to 3 and becomes
    // the last node.
    if (p == ring) ring = prev;
  }
  delete p;
}

int32_t IntRingTakeFirst(kazstack& ring) {
  if (!ring) return 0;
  stacktype* first = ring->nasl;
  const int32_t id = first->id;
  if (first == ring)
    ring = nullptr;
  else
    ring->nasl = first->nasl;
  delete first;
  return id;
}

LineStackNode* PushPointer(LineStackNode*& head, linesp line) {
  auto* p = new LineStackNode;
  p->line = line;
  p->next = head;
  head = p;
  return p;
}

linesp PopPointer(LineStackNode*& head) {
  if (!head) return nullptr;
  LineStackNode* p = head;
  linesp line = p->line;
  head = p->next;
  delete p;
  return line;
}

// Only the stack nodes are freed; the lines they refer to stay.
void ClearPointerStack(LineStackNode*& head) {
  while (head) PopPointer(head);
}

ValuedNode* InsertSortedByValue(ValuedNode*& head, int32_t id, double value) {
  ValuedNode** link = &head;
  while (*link && (*link)->value < value) link = &(*link)->next;
  auto* p = new ValuedNode;
  p->id = id;
  p->value = value;
  p->next = *link;
  *link = p;
  return p;
}

void ClearValuedList(ValuedNode*& head) {
  while (head) {
    ValuedNode* p = head;
    head = p->next;
    delete p;
  }
}

}  // namespace omrex

// Small linked lists of the algorithms: integer stacks, queues, sorted lists and circular
// sets built from `stacktype` nodes, stacks of line pointers, and lists kept in order of a
// real value. The caller holds the list variables; nil is the empty list.
//
// A circular set is held by its LAST node (ring->nasl is the first), the same shape as the
// vertex set of a cluster or a hierarchy node.
#pragma once

#include <cstdint>

#include "model/core/records.h"

namespace omrex {

// ---------------------------------------------------------------- stacks and queues
// A new node with id becomes the head; returns it.
stacktype* PushStack(kazstack& head, int32_t id);
// Removes and frees the head and returns its id; 0 when the list is empty.
int32_t PopStack(kazstack& head);
// Frees all nodes; head := nil.
void ClearStack(kazstack& head);
// Appends a node at the tail (an empty queue gets head = tail = the node); returns it.
stacktype* QueueAdd(kazstack& head, kazstack& tail, int32_t id);
// Unlinks and frees current during a walk. When current is not the head, previous stays
// and current moves to the successor. When current is the head (the caller then holds
// previous = current), head, current and previous all move to the successor.
void ListRemoveCurrent(kazstack& head, kazstack& current, kazstack& previous);
// Reverses a list in place.
void ReverseList(kazstack& head);

// ---------------------------------------------------------------- sorted lists (linear)
// Inserts into a list kept in descending order; nothing when id is present.
void InsertDescUnique(kazstack& head, int32_t id);
// Inserts into a list kept in ascending order; false when id was already present.
bool InsertAscUnique(kazstack& head, int32_t id);
// Membership in an ascending list (stops at the first larger value).
bool SortedListContains(const stacktype* head, int32_t id);

// ---------------------------------------------------------------- circular sets (linear)
// Appends after the last node; the new node becomes the last; returns it.
stacktype* IntRingAdd(kazstack& ring, int32_t id);
// As IntRingAdd when id is not yet in the ring; true when added.
bool IntRingAddUnique(kazstack& ring, int32_t id);
// True when id is in the ring (the last node is tested first, then from the first).
bool IntRingContains(const stacktype* ring, int32_t id);
// Unlinks and frees the node holding id (nothing when none does); the ring becomes nil when
// it held only that node, and when the last node goes its predecessor becomes the last.
void IntRingDelete(kazstack& ring, int32_t id);
// Removes the first node and returns its id; 0 for an empty ring.
int32_t IntRingTakeFirst(kazstack& ring);

// ---------------------------------------------------------------- stacks of lines
struct LineStackNode {
  linesp line = nullptr;
  LineStackNode* next = nullptr;
};
LineStackNode* PushPointer(LineStackNode*& head, linesp line);
// Pops and frees the head and returns its line; nil when empty.
linesp PopPointer(LineStackNode*& head);
void ClearPointerStack(LineStackNode*& head);

// ---------------------------------------------------------------- lists by value
struct ValuedNode {
  int32_t id = 0;
  double value = 0.0;
  ValuedNode* next = nullptr;
};
// Inserts (id, value) before the first node whose value is >= value, so among equal values
// the newest comes first; returns the new node. Linear in the list length.
ValuedNode* InsertSortedByValue(ValuedNode*& head, int32_t id, double value);
void ClearValuedList(ValuedNode*& head);

}  // namespace omrex

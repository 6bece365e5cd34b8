/*
 * Checks the linked stacks, queues, sorted lists and rings through the ids they hold and the order
 * they hold them in. A null pointer is the empty structure throughout, and the operations update
 * the caller's pointer as nodes come and go. Ids and RingIds flatten a structure into a vector for
 * comparison; a ring needs its own walk because it has no null end. Tests that leave nodes behind
 * clear them before returning.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "model/core/stacks.h"
#include "support/fixture.h"

namespace omrex {
namespace {

using StacksTest = test::OmrexTest;

std::vector<int32_t> Ids(const stacktype* head) {
  std::vector<int32_t> v;
  for (const stacktype* p = head; p; p = p->nasl) v.push_back(p->id);
  return v;
}

// A ring from its first node round to its last.
std::vector<int32_t> RingIds(const stacktype* ring) {
  std::vector<int32_t> v;
  if (!ring) return v;
  const stacktype* p = ring->nasl;
  while (true) {
    v.push_back(p->id);
    // Tested after the push, so the last node is included and a single node that points to itself
    // gives one id.
    if (p == ring) break;
    p = p->nasl;
  }
  return v;
}

TEST_F(StacksTest, StacksAndQueues) {
  kazstack s = nullptr;
  // Popping an empty stack gives 0, which looks the same as a stored id of 0.
  EXPECT_EQ(PopStack(s), 0);
  PushStack(s, 1);
  PushStack(s, 2);
  EXPECT_EQ(PopStack(s), 2);
  EXPECT_EQ(PopStack(s), 1);
  EXPECT_EQ(s, nullptr);

  kazstack head = nullptr, tail = nullptr;
  for (int32_t id : {4, 5, 6}) QueueAdd(head, tail, id);
  EXPECT_EQ(Ids(head), (std::vector<int32_t>{4, 5, 6}));
  EXPECT_EQ(tail->id, 6);
  ReverseList(head);
  EXPECT_EQ(Ids(head), (std::vector<int32_t>{6, 5, 4}));
  ClearStack(head);
  EXPECT_EQ(head, nullptr);
}

TEST_F(StacksTest, RemoveCurrentDuringAWalk) {
  kazstack head = nullptr, tail = nullptr;
  for (int32_t id : {1, 2, 3, 4}) QueueAdd(head, tail, id);
  // Remove the even ids in one walk; at the head the caller holds previous = current.
  kazstack current = head, previous = head;
  while (current) {
    if (current->id % 2 == 0 || current->id == 1) {
      // The call itself moves current on; stepping here as well would skip a node. 1 and 2 go one
      // after the other at the head, 3 stays and becomes previous, then 4 goes at the tail.
      ListRemoveCurrent(head, current, previous);
    } else {
      previous = current;
      current = current->nasl;
    }
  }
  EXPECT_EQ(Ids(head), (std::vector<int32_t>{3}));
  ClearStack(head);
}

TEST_F(StacksTest, SortedListsWithoutDuplicates) {
  kazstack asc = nullptr, desc = nullptr;
  for (int32_t id : {5, 1, 3, 5, 9}) InsertDescUnique(desc, id);
  EXPECT_EQ(Ids(desc), (std::vector<int32_t>{9, 5, 3, 1}));
  EXPECT_TRUE(InsertAscUnique(asc, 5));
  EXPECT_TRUE(InsertAscUnique(asc, 1));
  EXPECT_TRUE(InsertAscUnique(asc, 7));
  // A duplicate is refused with false and the list stays as it was.
  EXPECT_FALSE(InsertAscUnique(asc, 5));
  EXPECT_EQ(Ids(asc), (std::vector<int32_t>{1, 5, 7}));
  EXPECT_TRUE(SortedListContains(asc, 7));
  EXPECT_FALSE(SortedListContains(asc, 6));
  EXPECT_FALSE(SortedListContains(nullptr, 6));
  ClearStack(asc);
  ClearStack(desc);
}

TEST_F(StacksTest, CircularSets) {
  kazstack ring = nullptr;
  EXPECT_FALSE(IntRingContains(ring, 1));
  EXPECT_TRUE(IntRingAddUnique(ring, 1));
  IntRingAdd(ring, 2);
  IntRingAdd(ring, 3);
  EXPECT_FALSE(IntRingAddUnique(ring, 2));
  EXPECT_EQ(RingIds(ring), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(ring->id, 3);  // held by its last node

  IntRingDelete(ring, 3);  // the last goes: its predecessor becomes the last
  EXPECT_EQ(ring->id, 2);
  EXPECT_EQ(RingIds(ring), (std::vector<int32_t>{1, 2}));
  IntRingDelete(ring, 7);  // not there: nothing happens
  EXPECT_EQ(RingIds(ring), (std::vector<int32_t>{1, 2}));
  IntRingAdd(ring, 4);
  // Taking the first node leaves the ring held by the same last node, 4.
  EXPECT_EQ(IntRingTakeFirst(ring), 1);
  EXPECT_EQ(RingIds(ring), (std::vector<int32_t>{2, 4}));
  IntRingDelete(ring, 2);
  EXPECT_EQ(RingIds(ring), (std::vector<int32_t>{4}));
  IntRingDelete(ring, 4);
  EXPECT_EQ(ring, nullptr);

  IntRingAdd(ring, 8);
  EXPECT_EQ(IntRingTakeFirst(ring), 8);
  EXPECT_EQ(ring, nullptr);
  EXPECT_EQ(IntRingTakeFirst(ring), 0);
}

TEST_F(StacksTest, LineStacksAndValuedLists) {
  LineStackNode* s = nullptr;
  EXPECT_EQ(PopPointer(s), nullptr);
  lines a, b;
  // The stack holds plain pointers to local variables, so clearing it must not delete the lines.
  PushPointer(s, &a);
  PushPointer(s, &b);
  EXPECT_EQ(PopPointer(s), &b);
  ClearPointerStack(s);
  EXPECT_EQ(s, nullptr);

  ValuedNode* list = nullptr;
  InsertSortedByValue(list, 1, 2.0);
  InsertSortedByValue(list, 2, 1.0);
  // Id 3 goes in ahead of id 1, which has the same value, giving 2 3 1 at this point.
  InsertSortedByValue(list, 3, 2.0);  // equal values: the newest first
  InsertSortedByValue(list, 4, 5.0);
  std::vector<int32_t> ids;
  for (ValuedNode* p = list; p; p = p->next) ids.push_back(p->id);
  EXPECT_EQ(ids, (std::vector<int32_t>{2, 3, 1, 4}));
  ClearValuedList(list);
  EXPECT_EQ(list, nullptr);
}

}  // namespace
}  // namespace omrex

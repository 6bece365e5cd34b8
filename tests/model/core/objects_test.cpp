/*
 * Exercises how the model's object lists number, link, select and remove their objects. Creating
 * an object appends it to its global list, takes the next number of its kind and moves the current
 * selector; disposing unlinks it, writes a log line on request and may give the number back.
 * Expected numbers are exact, so the tests rely on empty lists and counters at 1 when they start.
 * The first tests use the typed functions directly, while the later ones wrap the six lists in
 * closures over untyped pointers and put them all through the same steps.
 */
#include <functional>
#include <string>
#include <vector>

#include "model/files/object_disposal.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "support/address_sanitizer.h"
#include "support/fixture.h"

namespace omrex {
namespace {

using test::OmrexTest;

using ObjectsTest = OmrexTest;

// Both kinds share one record type and one constructor, so the list passed in has to decide the
// counter: p gets 1 although two partitions exist. A size of 5 gives 6 entries in p, and the label
// starts as 12 blanks.
TEST_F(ObjectsTest, PartitionsAndPermutationsHaveTheirOwnCounters) {
  kazclu a = NewPartition(PartitionList, CurrentPartition, 5, true);
  kazclu b = NewPartition(PartitionList, CurrentPartition, 5, true);
  kazclu p = NewPartition(PermutationList, CurrentPermutation, 5, false);
  EXPECT_EQ(a->oznaka_tabele, 1);
  EXPECT_EQ(b->oznaka_tabele, 2);
  EXPECT_EQ(p->oznaka_tabele, 1);
  EXPECT_EQ(CurrentPartition, b);
  EXPECT_EQ(a->vsebina, std::string(12, ' '));
  EXPECT_EQ(a->p.size(), 6u);
  EXPECT_EQ(PartitionList->nasl, b);
}

// Only CurrentPartition is handed to the disposer, yet CurrentSecondPartition pointed at the same
// record and has to move as well. The counter stays at 4 because the number is not given back.
TEST_F(ObjectsTest, DisposingThePartitionHeadMovesCurrentToTheNewHead) {
  kazclu a = NewPartition(PartitionList, CurrentPartition, 50, true);
  kazclu b = NewPartition(PartitionList, CurrentPartition, 50, true);
  NewPartition(PartitionList, CurrentPartition, 50, true);
  CurrentPartition = a;
  CurrentSecondPartition = a;
  DisposePartition(PartitionList, CurrentPartition, "partition ", DisposeReport::Yes, GiveBack::No);
  EXPECT_EQ(PartitionList, b);
  EXPECT_EQ(CurrentPartition, b);
  EXPECT_EQ(CurrentSecondPartition, b);  // no dangling second selector
  EXPECT_EQ(ReadFile(SessionLogFileName), "% Disposing Partition...\nC 1 DC  (50)\n");
  EXPECT_EQ(NextPartitionNumber, 4);
}

// Numbers 1 and 2 leave the counter at 3; disposing 2 steps it back to 2, so the next permutation
// is 2 again and the counter returns to 3.
TEST_F(ObjectsTest, GivingNumbersBackReusesOnlyTheNewest) {
  NewPartition(PermutationList, CurrentPermutation, 3, false);
  kazclu second = NewPartition(PermutationList, CurrentPermutation, 3, false);
  DisposePartition(PermutationList, second, "permutation ", DisposeReport::Yes, GiveBack::Yes);
  EXPECT_EQ(NextPermutationNumber, 2);
  EXPECT_NE(ReadFile(SessionLogFileName).find("P 2 DP1  (3)\n"), std::string::npos);
  EXPECT_EQ(NewPartition(PermutationList, CurrentPermutation, 3, false)->oznaka_tabele, 2);
  // An older object's number is not given back: no two objects may share a number.
  kazclu first = PermutationList;
  // Permutation 2 is still listed here, so stepping back for number 1 would hand out a number in
  // use; the counter stays at 3.
  DisposePartition(PermutationList, first, "permutation ", DisposeReport::No, GiveBack::Yes);
  EXPECT_EQ(NextPermutationNumber, 3);
}

// The log is compared as a whole, so the three disposals must append to it in the order they
// happen.
TEST_F(ObjectsTest, DisposalLogLinesOfEveryKind) {
  NewVector(VectorList, CurrentVector, 4);
  DisposeVector(VectorList, CurrentVector, DisposeReport::Yes, GiveBack::Yes);
  kazsku s = NewCluster(ClusterList, CurrentCluster);
  AppendMember(s->k, 3);
  AppendMember(s->k, 1);
  // AppendMember receives only the member list, so the count is set by hand to match the two
  // members.
  s->dimen = 2;
  DisposeCluster(ClusterList, CurrentCluster, DisposeReport::Yes, GiveBack::No);
  kazhi h = NewHierarchy(HierarchyList, CurrentHierarchy);
  // No hierarchy content is built, so the 9 in the log line can come only from this field.
  h->dimen = 9;
  DisposeHierarchy(HierarchyList, CurrentHierarchy, DisposeReport::Yes, GiveBack::No);
  EXPECT_EQ(ReadFile(SessionLogFileName),
            "% Disposing Vector...\nV 1 DV1  (4)\n"
            "% Disposing Cluster...\nS 1 DS (2)\n"
            "% Disposing Hierarchy...\nH 1 DH  (9)\n");
  // The only vector was number 1 and was given back, so the counter is at its start again.
  EXPECT_EQ(NextVectorNumber, 1);
  EXPECT_EQ(CurrentVector, nullptr);
  EXPECT_EQ(ClusterList, nullptr);
  EXPECT_EQ(HierarchyList, nullptr);
}

// 5, 2, 9 is neither sorted nor symmetric: prepending would give 9, 2, 5 and sorting 2, 5, 9.
TEST_F(ObjectsTest, ClusterMembersKeepInsertionOrder) {
  kazsku s = NewCluster(ClusterList, CurrentCluster);
  for (int v : {5, 2, 9}) AppendMember(s->k, v);
  std::vector<int> got;
  ForEachMember(s->k, [&](int v) { got.push_back(v); });
  EXPECT_EQ(got, (std::vector<int>{5, 2, 9}));
}

TEST_F(ObjectsTest, ConfirmationsUseThePromptsOfTheirKinds) {
  kazclu c = NewPartition(PartitionList, CurrentPartition, 2, true);
  c->vsebina = "1. Test (2)";
  NewCluster(ClusterList, CurrentCluster)->vsebina = "1. S (0)";
  NewHierarchy(HierarchyList, CurrentHierarchy)->vsebina = "1. H (0)";
  // Answers are used up in the order of the questions: the partition is refused, the cluster and
  // the hierarchy are confirmed.
  ui.Answer("no");
  ui.Answer("yes");
  ui.Answer("yes");
  EXPECT_FALSE(AskDisposePartition(PartitionList, CurrentPartition, "partition "));
  EXPECT_TRUE(AskDisposeCluster(ClusterList, CurrentCluster));
  EXPECT_TRUE(AskDisposeHierarchy(HierarchyList, CurrentHierarchy));
  EXPECT_EQ(ui.questions, (std::vector<std::string>{"Dispose partition 1. Test (2) ?",
                                                    "Dispose cluster 1. S (0) ?",
                                                    "Dispose hierarchy 1. H (0) ?"}));
  EXPECT_NE(PartitionList, nullptr);
}

// Every list, by its constructor and its disposer: the numbers of its objects in order.
struct ListKind {
  const char* name;
  std::function<void*()> append;                  // a new object at the end
  // The pointer must come from objects() of the same entry, since the closure casts it back to
  // that entry's record type unchecked.
  std::function<void(void*)> dispose;             // removes the object
  std::function<std::vector<int32_t>()> numbers;  // numbers in list order
  std::function<std::vector<void*>()> objects;    // objects in list order
  // Sets how many bytes are fenced off at each pointer from objects(), so it must be the size of
  // the record type in that list.
  size_t size;                                    // bytes of one record
};

// Follows nasl until null, so an empty list gives an empty vector.
template <class T>
std::vector<int32_t> NumbersOf(const T* head) {
  std::vector<int32_t> out;
  for (const T* t = head; t; t = t->nasl) out.push_back(t->oznaka_tabele);
  return out;
}
// The result is a copy of the pointers, so a caller can dispose objects while looping over it.
template <class T>
std::vector<void*> ObjectsOf(T* head) {
  std::vector<void*> out;
  for (T* t = head; t; t = t->nasl) out.push_back(t);
  return out;
}

// The closures name the global lists and read them when called, so they see the head as it is
// after earlier appends and disposals. Partitions and permutations differ only in list, selector,
// label word and flag. No disposer gives numbers back, which lets the tests expect numbers that
// only rise.
std::vector<ListKind> ListKinds() {
  return {
      {"networks", [] { kaz N = nullptr; NewNetwork(N, 1, 0); return static_cast<void*>(N); },
       [](void* p) { kaz N = static_cast<kaz>(p); DisposeNetwork(N, false, false); },
       [] { return NumbersOf(NetworkList); }, [] { return ObjectsOf(NetworkList); }, sizeof(net1)},
      {"partitions", [] { return static_cast<void*>(NewPartition(PartitionList, CurrentPartition, 1, true)); },
       [](void* p) { kazclu c = static_cast<kazclu>(p); DisposePartition(PartitionList, c, "partition ", DisposeReport::No, GiveBack::No); },
       [] { return NumbersOf(PartitionList); }, [] { return ObjectsOf(PartitionList); }, sizeof(clu1)},
      {"permutations", [] { return static_cast<void*>(NewPartition(PermutationList, CurrentPermutation, 1, false)); },
       [](void* p) { kazclu c = static_cast<kazclu>(p); DisposePartition(PermutationList, c, "permutation ", DisposeReport::No, GiveBack::No); },
       [] { return NumbersOf(PermutationList); }, [] { return ObjectsOf(PermutationList); }, sizeof(clu1)},
      {"vectors", [] { return static_cast<void*>(NewVector(VectorList, CurrentVector, 1)); },
       [](void* p) { kazvec v = static_cast<kazvec>(p); DisposeVector(VectorList, v, DisposeReport::No, GiveBack::No); },
       [] { return NumbersOf(VectorList); }, [] { return ObjectsOf(VectorList); }, sizeof(vec)},
      {"clusters", [] { return static_cast<void*>(NewCluster(ClusterList, CurrentCluster)); },
       [](void* p) { kazsku s = static_cast<kazsku>(p); DisposeCluster(ClusterList, s, DisposeReport::No, GiveBack::No); },
       [] { return NumbersOf(ClusterList); }, [] { return ObjectsOf(ClusterList); }, sizeof(skupina)},
      {"hierarchies", [] { return static_cast<void*>(NewHierarchy(HierarchyList, CurrentHierarchy)); },
       [](void* p) { kazhi h = static_cast<kazhi>(p); DisposeHierarchy(HierarchyList, h, DisposeReport::No, GiveBack::No); },
       [] { return NumbersOf(HierarchyList); }, [] { return ObjectsOf(HierarchyList); }, sizeof(hier)},
  };
}

TEST_F(ObjectsTest, ListsKeepCreationOrderThroughDisposalsAtEitherEnd) {
  for (const ListKind& k : ListKinds()) {
    // 1 2 3 4 5; dispose the last, the first and a middle one, appending after each.
    for (int i = 0; i < 5; ++i) k.append();
    // Taken while the list is 1 to 5, so o[4], o[0] and o[2] remain objects 5, 1 and 3 whatever is
    // appended later.
    std::vector<void*> o = k.objects();
    // With the last object gone, the next append must link 6 behind 4, not behind the freed
    // record.
    k.dispose(o[4]);
    k.append();  // 6
    k.dispose(o[0]);
    k.append();  // 7
    k.dispose(o[2]);
    k.append();  // 8
    EXPECT_EQ(k.numbers(), (std::vector<int32_t>{2, 4, 6, 7, 8})) << k.name;
    // Down to one object and to none, and up again.
    for (void* p : k.objects())
      if (p != k.objects().back()) k.dispose(p);
    // Only object 8 is left, being first and last at once; the new one must follow it as 9.
    k.append();
    EXPECT_EQ(k.numbers(), (std::vector<int32_t>{8, 9})) << k.name;
    for (void* p : k.objects()) k.dispose(p);
    EXPECT_TRUE(k.numbers().empty()) << k.name;
    // The list is empty, so this append has to set the head anew; the numbers still go on from 9.
    k.append();
    k.append();
    EXPECT_EQ(k.numbers(), (std::vector<int32_t>{10, 11})) << k.name;
  }
}

TEST_F(ObjectsTest, TheVectorsOfAFailedReadGoAtOnce) {
  for (int i = 0; i < 5; ++i) NewVector(VectorList, CurrentVector, 2);
  kazvec third = VectorList->nasl->nasl;
  // The selectors now stand on vectors 5 and 4, both in the part about to go, so both must fall
  // back to the head.
  CurrentSecondVector = VectorList->nasl->nasl->nasl;
  // Removes vector 3 and all behind it in one call; giving back 5, 4 and 3 brings the counter from
  // 6 to 3.
  DisposeVectorsFrom(VectorList, third, GiveBack::Yes, {&CurrentVector, &CurrentSecondVector});
  EXPECT_EQ(NumbersOf(VectorList), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(NextVectorNumber, 3);
  EXPECT_EQ(CurrentVector, VectorList);
  EXPECT_EQ(CurrentSecondVector, VectorList);
  NewVector(VectorList, CurrentVector, 2);
  EXPECT_EQ(NumbersOf(VectorList), (std::vector<int32_t>{1, 2, 3}));
  DisposeVectorsFrom(VectorList, VectorList, GiveBack::No,
                     {&CurrentVector, &CurrentSecondVector});  // all of them
  EXPECT_EQ(VectorList, nullptr);
  EXPECT_EQ(CurrentVector, nullptr);
  // The second call started at the head and kept the numbers, so the counter stays one past vector
  // 3.
  EXPECT_EQ(NextVectorNumber, 4);
}

TEST_F(ObjectsTest, AppendingTouchesOnlyTheFirstAndTheLastObject) {
#ifndef OMREX_TEST_ASAN
  GTEST_SKIP() << "the members are fenced off with AddressSanitizer";
#else
  // With every object between the first and the last fenced off, appending must not walk
  // the list: appending costs O(1) however long the list (a vector file of k columns
  // appends k vectors).
  for (const ListKind& k : ListKinds()) {
    for (int i = 0; i < 100; ++i) k.append();
    // Collected before fencing, because collecting reads the link of every record.
    std::vector<void*> o = k.objects();
    // Fences o[1] to o[98], so reading any of them ends the run with a sanitizer report. Writing i
    // + 1 < size avoids the wrap of size - 1 on an empty list.
    for (size_t i = 1; i + 1 < o.size(); ++i) ASAN_POISON_MEMORY_REGION(o[i], k.size);
    k.append();
    // A second append shows that the end moved on to object 101, which is not in o.
    k.append();
    // Must come before numbers(), which walks through the fenced records.
    for (size_t i = 1; i + 1 < o.size(); ++i) ASAN_UNPOISON_MEMORY_REGION(o[i], k.size);
    EXPECT_EQ(k.numbers().size(), 102u) << k.name;
    EXPECT_EQ(k.numbers().back(), 102) << k.name;
  }
#endif
}

}  // namespace
}  // namespace omrex

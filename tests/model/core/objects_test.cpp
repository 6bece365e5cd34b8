#include "model/core/objects.h"
#include "support/fixture.h"

namespace omrex {
namespace {

using test::OmrexTest;

using ObjectsTest = OmrexTest;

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

TEST_F(ObjectsTest, GivingNumbersBackReusesOnlyTheNewest) {
  NewPartition(PermutationList, CurrentPermutation, 3, false);
  kazclu second = NewPartition(PermutationList, CurrentPermutation, 3, false);
  DisposePartition(PermutationList, second, "permutation ", DisposeReport::Yes, GiveBack::Yes);
  EXPECT_EQ(NextPermutationNumber, 2);
  EXPECT_NE(ReadFile(SessionLogFileName).find("P 2 DP1  (3)\n"), std::string::npos);
  EXPECT_EQ(NewPartition(PermutationList, CurrentPermutation, 3, false)->oznaka_tabele, 2);
  // An older object's number is not given back: no two objects may share a number.
  kazclu first = PermutationList;
  DisposePartition(PermutationList, first, "permutation ", DisposeReport::No, GiveBack::Yes);
  EXPECT_EQ(NextPermutationNumber, 3);
}

TEST_F(ObjectsTest, DisposalLogLinesOfEveryKind) {
  NewVector(VectorList, CurrentVector, 4);
  DisposeVector(VectorList, CurrentVector, DisposeReport::Yes, GiveBack::Yes);
  kazsku s = NewCluster(ClusterList, CurrentCluster);
  AppendMember(s->k, 3);
  AppendMember(s->k, 1);
  s->dimen = 2;
  DisposeCluster(ClusterList, CurrentCluster, DisposeReport::Yes, GiveBack::No);
  kazhi h = NewHierarchy(HierarchyList, CurrentHierarchy);
  h->dimen = 9;
  DisposeHierarchy(HierarchyList, CurrentHierarchy, DisposeReport::Yes, GiveBack::No);
  EXPECT_EQ(ReadFile(SessionLogFileName),
            "% Disposing Vector...\nV 1 DV1  (4)\n"
            "% Disposing Cluster...\nS 1 DS (2)\n"
            "% Disposing Hierarchy...\nH 1 DH  (9)\n");
  EXPECT_EQ(NextVectorNumber, 1);
  EXPECT_EQ(CurrentVector, nullptr);
  EXPECT_EQ(ClusterList, nullptr);
  EXPECT_EQ(HierarchyList, nullptr);
}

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

}  // namespace
}  // namespace omrex

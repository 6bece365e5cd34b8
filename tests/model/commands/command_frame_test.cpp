// The command frame when memory has run out: its undo allocates nothing, a failing
// warning does not escape, and the selectors refilled afterwards survive the failure.
#include "model/replay/command_record.h"

#include <gtest/gtest.h>

#include <new>
#include <optional>

#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/session/report.h"
#include "model/session/selectors.h"
#include "support/alloc_limit.h"
#include "support/fixture.h"

namespace omrex::test {
namespace {

class CommandFrameTest : public OmrexTest {
 protected:
  void SetUp() override {
    OmrexTest::SetUp();
    ResetSelectors();
    // What was there before the command: one object of each kind.
    MakeOneOfEach();
    network = CurrentNetwork;
    partition = CurrentPartition;
    hierarchy = CurrentHierarchy;
  }
  void TearDown() override {
    ResetSelectors();
    OmrexTest::TearDown();
  }

  // A network with a line, a partition, a permutation, a vector, a cluster with members and
  // a hierarchy of three levels, each made current.
  static void MakeOneOfEach() {
    CreateNetwork(CurrentNetwork, 4, 0);
    AddLine(CurrentNetwork, LineSpec{.from = 1, .to = 2});
    NewPartition(PartitionList, CurrentPartition, 4, true);
    NewPartition(PermutationList, CurrentPermutation, 4, false);
    NewVector(VectorList, CurrentVector, 4);
    skupina* s = NewCluster(ClusterList, CurrentCluster);
    AppendMember(s->k, 1);
    AppendMember(s->k, 3);
    hier* h = NewHierarchy(HierarchyList, CurrentHierarchy);
    auto* child = new vozel{.ime = "a", .id = 2, .nazaj = h->k};
    child->desno = new vozel{.ime = "b", .id = 3, .nazaj = h->k};
    child->naprej = new vozel{.ime = "c", .id = 4, .nazaj = child};
    AppendMember(child->naprej->cluster, 2);
    h->k->naprej = child;
  }

  void ExpectOnlyTheFirstObjects() const {
    for (int32_t next : {NextNetworkNumber, NextPartitionNumber, NextPermutationNumber,
                         NextVectorNumber, NextClusterNumber, NextHierarchyNumber})
      EXPECT_EQ(next, 2);
    for (int length : {ListLength(NetworkList), ListLength(PartitionList),
                       ListLength(PermutationList), ListLength(VectorList),
                       ListLength(ClusterList), ListLength(HierarchyList)})
      EXPECT_EQ(length, 1);
    EXPECT_EQ(CurrentNetwork, network);
    EXPECT_EQ(CurrentPartition, partition);
    EXPECT_EQ(CurrentHierarchy, hierarchy);
    EXPECT_EQ(NetworkList->listTail, NetworkList);
  }

  kaz network = nullptr;
  kazclu partition = nullptr;
  kazhi hierarchy = nullptr;
};

TEST_F(CommandFrameTest, UndoAllocatesNothing) {
  const CommandFrame frame;
  for (int k = 0; k < 3; ++k) MakeOneOfEach();
  size_t refused = 0;
  {
    AllocationFailure failure;
    frame.Undo();
    refused = failure.Refused();
  }
  EXPECT_EQ(refused, 0u);
  ExpectOnlyTheFirstObjects();
}

TEST_F(CommandFrameTest, CommandOutOfMemoryLeavesNothingAndNothingEscapes) {
  // The command runs memory out: every allocation after its failure is refused too, the
  // warning among them.
  std::optional<AllocationFailure> failure;
  bool result = true;
  BeginReport("Working...");
  EXPECT_NO_THROW(result = InCommandFrame(
                      [&] {
                        MakeOneOfEach();
                        MakeOneOfEach();
                        failure.emplace();
                        throw std::bad_alloc();
                        return true;
                      },
                      "Not enough memory."));
  failure.reset();
  EXPECT_FALSE(result);
  EXPECT_FALSE(Report().commandRunning);
  ExpectOnlyTheFirstObjects();
  // With memory back, the next failure is shown.
  EXPECT_FALSE(InCommandFrame([] { throw std::bad_alloc(); return true; }, "Not enough memory."));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Not enough memory."});
}

TEST_F(CommandFrameTest, SelectorsSurviveARefillWithoutMemory) {
  RefreshAllSelectors();
  ASSERT_EQ(MainSelectors().Relations.items.size(), 1u);
  MakeOneOfEach();
  {
    AllocationFailure failure;
    EXPECT_NO_THROW(RefreshAllSelectors());
    EXPECT_NO_THROW(RefreshObjectSelectorsNow());
  }
  // The selectors that could not be refilled are empty, never half filled; the current
  // objects are the ones made last, as a refill leaves them.
  for (const SelectorModel* box : {&MainSelectors().Relations, &MainSelectors().Clustering,
                                   &MainSelectors().Hierarchy}) {
    EXPECT_TRUE(box->items.empty()) << box->name;
    EXPECT_EQ(box->itemIndex, -1) << box->name;
  }
  EXPECT_EQ(CurrentNetwork, NetworkList->listTail);
  // The next refill with memory shows both objects of each kind.
  RefreshAllSelectors();
  EXPECT_EQ(MainSelectors().Relations.items.size(), 2u);
  EXPECT_EQ(MainSelectors().Hierarchy.itemIndex, 1);
}

}  // namespace
}  // namespace omrex::test

#include "model/session/selectors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/core/network.h"
#include "model/core/objects.h"
#include "support/fixture.h"

namespace omrex::test {
namespace {

class SelectorsTest : public OmrexTest {
 protected:
  void SetUp() override {
    OmrexTest::SetUp();
    ResetSelectors();
  }
  void TearDown() override {
    ResetSelectors();
    OmrexTest::TearDown();
  }
};

TEST_F(SelectorsTest, EmptyListLeavesEmptyBoxNoSelectionAndNilVariable) {
  SelectorModel& box = MainSelectors().Relations;
  box.items = {"stale"};
  box.text = "stale";
  box.itemIndex = 0;
  CreateNetwork(CurrentNetwork, 2, 0);
  kaz n = CurrentNetwork;
  FreeAllObjects();
  EXPECT_EQ(RefreshNetworkList(n, box), -1);
  EXPECT_EQ(n, nullptr);
  EXPECT_TRUE(box.items.empty());
  EXPECT_EQ(box.text, "");
  EXPECT_EQ(box.itemIndex, -1);
  EXPECT_EQ(ui.refreshed, std::vector<ObjectKind>{ObjectKind::Network});
}

TEST_F(SelectorsTest, RefillMakesTheLastObjectCurrent) {
  for (int k = 1; k <= 3; ++k) {
    NewPartition(PartitionList, CurrentPartition, 4, true);
    CurrentPartition->vsebina = std::to_string(k) + ". Comp " + std::to_string(k) + " (4)";
  }
  NewPartition(PermutationList, CurrentPermutation, 4, false);
  CurrentPermutation->vsebina = "1. Perm (4)";
  CurrentPartition = PartitionList;

  SelectorModel& box = MainSelectors().Clustering;
  EXPECT_EQ(RefreshPartitionList(CurrentPartition, box, true), 2);
  EXPECT_EQ(CurrentPartition, PartitionList->nasl->nasl);
  EXPECT_EQ(box.items, (std::vector<std::string>{"1. Comp 1 (4)", "2. Comp 2 (4)", "3. Comp 3 (4)"}));
  EXPECT_EQ(box.text, "3. Comp 3 (4)");
  EXPECT_EQ(box.itemIndex, 2);

  kazclu scratch = nullptr;
  EXPECT_EQ(RefreshPartitionList(scratch, MainSelectors().Drugiperm, false), 0);
  EXPECT_EQ(scratch, PermutationList);
  EXPECT_EQ(MainSelectors().Drugiperm.text, "1. Perm (4)");
  EXPECT_EQ(ui.refreshed, (std::vector<ObjectKind>{ObjectKind::Partition, ObjectKind::Permutation}));
}

TEST_F(SelectorsTest, EveryKindWalksItsOwnList) {
  NewVector(VectorList, CurrentVector, 2);
  NewVector(VectorList, CurrentVector, 2);
  NewCluster(ClusterList, CurrentCluster);
  NewHierarchy(HierarchyList, CurrentHierarchy);
  NewHierarchy(HierarchyList, CurrentHierarchy);
  CurrentVector = VectorList;
  CurrentHierarchy = HierarchyList;
  kazsku s = nullptr;
  EXPECT_EQ(RefreshVectorList(CurrentVector, MainSelectors().Vector), 1);
  EXPECT_EQ(RefreshClusterList(s, MainSelectors().Cluster), 0);
  EXPECT_EQ(RefreshHierarchyList(CurrentHierarchy, MainSelectors().Hierarchy), 1);
  EXPECT_EQ(CurrentVector, VectorList->nasl);
  EXPECT_EQ(s, ClusterList);
  EXPECT_EQ(CurrentHierarchy, HierarchyList->nasl);
  EXPECT_EQ(MainSelectors().Vector.items.size(), 2u);
  EXPECT_EQ(ui.refreshed, (std::vector<ObjectKind>{ObjectKind::Vector, ObjectKind::Cluster,
                                                   ObjectKind::Hierarchy}));
}

TEST_F(SelectorsTest, UpdateNetworkComboAddsOrRelabelsInPlace) {
  SelectorModel& box = MainSelectors().Relations;
  for (int k = 1; k <= 3; ++k) {
    CreateNetwork(CurrentNetwork, 2, 0);
    CurrentNetwork->vsebina = std::to_string(k) + ". Net (2)";
    UpdateNetworkCombo(CurrentNetwork, box, true);
  }
  EXPECT_EQ(box.items, (std::vector<std::string>{"1. Net (2)", "2. Net (2)", "3. Net (2)"}));
  EXPECT_EQ(box.text, "3. Net (2)");

  // The second network is relabelled in place while the user has its row selected.
  kaz second = NetworkList->nasl;
  CurrentNetwork = second;
  box.itemIndex = 1;
  second->vsebina = "2. Renamed (2)";
  UpdateNetworkCombo(CurrentNetwork, box, false);
  EXPECT_EQ(CurrentNetwork, second);
  EXPECT_EQ(box.itemIndex, 1);
  EXPECT_EQ(box.text, "2. Renamed (2)");
  EXPECT_EQ(box.items[1], "2. Renamed (2)");
  EXPECT_EQ(box.items.size(), 3u);
}

TEST_F(SelectorsTest, FurtherSelectorsStartHidden) {
  const MainSelectorSet& s = MainSelectors();
  EXPECT_TRUE(s.Relations.visible);
  EXPECT_FALSE(s.Druginet.visible);
  EXPECT_FALSE(s.TretjiPart.visible);
  EXPECT_EQ(s.Drugivekt.kind, ObjectKind::Vector);
  EXPECT_EQ(s.Hierarchy.name, "Hierarchy");
}

}  // namespace
}  // namespace omrex::test

// The main window's object panels without the toolkit: selection by label, the further
// selectors, the keys P and V, the double click and the draw button's checks.
#include "draw/draw_options.h"
#include <gtest/gtest.h>

#include <vector>

#include "model/commands/cluster_ops.h"
#include "model/core/network.h"
#include "model/windows/network_view.h"
#include "model/session/options.h"
#include "model/commands/partition_ops.h"
#include "model/core/program_state.h"
#include "model/files/object_disposal.h"
#include "model/core/records.h"
#include "model/session/selectors.h"
#include "shell_fixture.h"
#include "ui/main_panels.h"
#include "ui/menu_table.h"

namespace omrex::test {
namespace {

class MainPanelsTest : public ShellTest {
 protected:
  kazclu Partition(int32_t n, int32_t value) {
    EXPECT_TRUE(ConstantPartition({n, value}));
    RefreshPartitionList(CurrentPartition, MainSelectors().Clustering, true);
    return CurrentPartition;
  }
};

TEST_F(MainPanelsTest, FirstSelectorsChooseTheFirstObjectOfALabel) {
  kazclu a = Partition(3, 1);
  kazclu b = Partition(3, 2);
  kazclu c = Partition(3, 3);
  b->vsebina = a->vsebina;  // two partitions with one label
  SelectorModel& box = MainSelectors().Clustering;
  struct Case {
    std::string text;
    kazclu before;
    kazclu after;
  };
  const Case cases[] = {
      {a->vsebina, c, a},            // the first of the two equal labels
      {c->vsebina, a, c},
      {"*", c, a},                   // "*" (and "x*", "*x", "") selects the first
      {"3. Const*", c, a},
      {"", c, a},
      {"no such label", c, c},       // an unknown text keeps the current object
      {"a", c, c},                   // "a" means the first only in the network selector
  };
  for (const Case& k : cases) {
    CurrentPartition = k.before;
    FirstSelectorChange(ObjectKind::Partition, k.text);
    EXPECT_EQ(CurrentPartition, k.after) << k.text;
    EXPECT_EQ(box.text, CurrentPartition->vsebina) << k.text;
  }

  CreateNetwork(CurrentNetwork, 2, 0);
  CreateNetwork(CurrentNetwork, 2, 0);
  RefreshNetworkList(CurrentNetwork, MainSelectors().Relations);
  FirstSelectorChange(ObjectKind::Network, "a");
  EXPECT_EQ(CurrentNetwork, NetworkList);

  // An empty list empties the selector.
  MainSelectors().Hierarchy.text = "stale";
  FirstSelectorChange(ObjectKind::Hierarchy, "stale");
  EXPECT_EQ(MainSelectors().Hierarchy.text, "");
}

TEST_F(MainPanelsTest, FurtherSelectorsShowOnDemandAndNameTheirObjects) {
  MainSelectorSet& s = MainSelectors();
  PartButtonClick();
  EXPECT_TRUE(s.Drugipart.visible);
  EXPECT_FALSE(s.TretjiPart.visible);
  PartButtonClick();
  EXPECT_FALSE(s.Drugipart.visible);
  PartButtonClick();
  EXPECT_TRUE(s.Drugipart.visible && s.TretjiPart.visible);
  // A state only a hand-written settings file makes: the button changes nothing.
  s.Drugipart.visible = false;
  PartButtonClick();
  EXPECT_FALSE(s.Drugipart.visible);
  EXPECT_TRUE(s.TretjiPart.visible);
  s.Drugipart.visible = true;

  kazclu a = Partition(4, 1);
  kazclu b = Partition(4, 2);
  s.Drugipart.items.clear();
  FurtherSelectorDropDown(s.Drugipart);
  ASSERT_EQ(s.Drugipart.items.size(), 3u);
  EXPECT_EQ(s.Drugipart.items.back(), "");
  EXPECT_EQ(s.Drugipart.itemIndex, -1);
  FurtherSelectorChange(s.Drugipart, a->vsebina);
  EXPECT_EQ(CurrentSecondPartition, a);
  EXPECT_EQ(s.Drugipart.itemIndex, 0);
  FurtherSelectorChange(s.TretjiPart, b->vsebina);
  EXPECT_EQ(CurrentThirdPartition, b);
  // Opening the list again keeps the chosen row and text.
  FurtherSelectorDropDown(s.Drugipart);
  EXPECT_EQ(s.Drugipart.itemIndex, 0);
  EXPECT_EQ(s.Drugipart.text, a->vsebina);

  // Hiding clears the selection; the hidden selector names nothing.
  NetButtonClick();
  EXPECT_FALSE(s.Druginet.visible);
  s.Drugivekt.text = "x";
  VecButtonClick();
  EXPECT_FALSE(s.Drugivekt.visible);
  EXPECT_EQ(s.Drugivekt.text, "");
}

// Opening a further selector's list after partitions came or went: the rows move, the text
// stays, and the row marked is the one that holds it (choosing it keeps the partition).
TEST_F(MainPanelsTest, AFurtherListMarksTheShownPartitionAfterTheListChanged) {
  MainSelectorSet& s = MainSelectors();
  struct Case {
    const char* what;
    int dispose;  // the row of the partition disposed before the list opens, -1 for none
    bool add;     // a new partition made before the list opens
  };
  const Case cases[] = {{"an earlier partition disposed", 0, false},
                        {"a later partition disposed", 3, false},
                        {"a partition added", -1, true},
                        {"nothing changed", -1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FreeAllObjects();
    std::vector<kazclu> made;
    for (int32_t k = 0; k < 4; ++k) made.push_back(Partition(4, k));
    s.Drugipart.visible = true;
    FurtherSelectorDropDown(s.Drugipart);
    FurtherSelectorChange(s.Drugipart, made[2]->vsebina);
    ASSERT_EQ(s.Drugipart.itemIndex, 2);
    if (c.dispose >= 0) {
      kazclu gone = made[static_cast<size_t>(c.dispose)];
      DisposePartition(PartitionList, gone, "partition ", DisposeReport::No, GiveBack::No);
    }
    if (c.add) Partition(4, 9);
    FurtherSelectorDropDown(s.Drugipart);
    EXPECT_EQ(s.Drugipart.text, made[2]->vsebina);
    ASSERT_GE(s.Drugipart.itemIndex, 0);
    ASSERT_LT(s.Drugipart.itemIndex, static_cast<int>(s.Drugipart.items.size()));
    EXPECT_EQ(s.Drugipart.items[static_cast<size_t>(s.Drugipart.itemIndex)], made[2]->vsebina);
    FurtherSelectorChange(s.Drugipart, s.Drugipart.items[static_cast<size_t>(s.Drugipart.itemIndex)]);
    EXPECT_EQ(CurrentSecondPartition, made[2]);
  }
}

TEST_F(MainPanelsTest, KeyPListsThePartitionInTheClusterOnce) {
  Partition(5, 0);
  kazclu second = Partition(5, 1);
  EXPECT_FALSE(ClusteringKeyPress());  // no cluster yet
  EmptyCluster();
  RefreshClusterList(CurrentCluster, MainSelectors().Cluster);
  const std::string before = CurrentCluster->vsebina;
  EXPECT_TRUE(ClusteringKeyPress());
  EXPECT_FALSE(ClusteringKeyPress());
  EXPECT_EQ(CurrentCluster->dimen, 1);
  ASSERT_NE(CurrentCluster->k, nullptr);
  EXPECT_EQ(CurrentCluster->k->id, second->oznaka_tabele);
  EXPECT_EQ(CurrentCluster->vsebina, before.substr(0, before.rfind('(') + 1) + "1)");
  EXPECT_EQ(MainSelectors().Cluster.text, CurrentCluster->vsebina);
  EXPECT_EQ(MainSelectors().Cluster.items.back(), CurrentCluster->vsebina);
  const std::string log = ReadFile(SessionLogFileName);
  EXPECT_NE(log.find("S 1 ADDCLSP 2"), std::string::npos) << log;
  EXPECT_EQ(log.find("ADDCLSP", log.find("ADDCLSP") + 1), std::string::npos);
}

TEST_F(MainPanelsTest, LargeObjectsAreShownOnlyAfterYes) {
  NetworkViewText view;
  Partition(1000, 1);
  EXPECT_EQ(SelectorDblClick(MainSelectors().Clustering, view), ShownObject::ObjectWindow);
  EXPECT_TRUE(ui.questions.empty());
  Partition(1001, 1);
  ui.Answer("no");
  EXPECT_EQ(SelectorDblClick(MainSelectors().Clustering, view), ShownObject::Nothing);
  ASSERT_EQ(ui.questions.size(), 1u);
  EXPECT_NE(ui.questions[0].find("Partition has 1001 vertices."), std::string::npos);
  // A network without lines is not shown.
  CreateNetwork(CurrentNetwork, 3, 0);
  EXPECT_EQ(SelectorDblClick(MainSelectors().Relations, view), ShownObject::Nothing);
}

TEST_F(MainPanelsTest, TheDrawButtonClearsWhatDoesNotMatch) {
  OptionsModel& o = Options();
  o.VectButton2 = true;
  EXPECT_FALSE(NetButton1Click());
  ASSERT_EQ(ui.warnings.size(), 1u);
  EXPECT_EQ(ui.warnings[0], "If Second Vector is checked First Vector must be checked as well.");
  EXPECT_FALSE(o.VectButton2);

  CreateNetwork(CurrentNetwork, 4, 0);
  Partition(5, 1);
  o.ParButton1 = o.VectButton1 = o.ClsButton = true;
  std::string item;
  NetButton1Click(&item);
  EXPECT_EQ(ui.messages, (std::vector<std::string>{"No Cluster selected.",
                                                   "First Partition does not match with First Network.",
                                                   "First Vector does not match with First Network."}));
  EXPECT_FALSE(o.ParButton1 || o.VectButton1 || o.ClsButton);
  EXPECT_EQ(item, "Draw1");

  Partition(4, 1);
  o.ParButton1 = true;
  NetButton1Click(&item);
  EXPECT_TRUE(o.ParButton1);
  EXPECT_EQ(item, "DrawPartition1");
}

TEST_F(MainPanelsTest, TheDrawButtonsBoxesBecomeTheDrawWindowsOptions) {
  OptionsModel& o = Options();
  DrawOptions& d = DrawWindowOptions();
  CreateNetwork(CurrentNetwork, 4, 0);
  Partition(4, 1);
  Partition(3, 1);  // a second partition of another size
  MainSelectors().Drugipart.text = PartitionList->nasl->vsebina;
  MainSelectors().TretjiPart.text = PartitionList->vsebina;
  o.ParButton2 = o.ParButton3 = true;
  d.PartitionClasses1 = true;
  NetButton1Click();
  // The third partition matches: it sizes the labels and colours the symbols; the second
  // does not: its box and the options that depend on it are cleared.
  EXPECT_FALSE(o.ParButton2);
  EXPECT_FALSE(d.SecondPartitionforFont1 || d.PartitionClasses1);
  EXPECT_TRUE(o.ParButton3);
  EXPECT_TRUE(d.UseThirdPartitionforFontSize1 && d.UseThirdPartitionforColorofSymbols1);
  EXPECT_EQ(CurrentThirdPartition, PartitionList);
  EXPECT_TRUE(d.SecondPartitionforFont1Visible);
  EXPECT_FALSE(d.UseThirdPartitionforColorofSymbols1Visible);
}

}  // namespace
}  // namespace omrex::test

/*
 * Exercises the selector boxes that list the program's objects of each kind and show which one is
 * current. The tests append objects to the global linked lists, run the refresh or update
 * routines, and compare a box's rows, shown text and selected row with the lists and the
 * current-object pointers. KindUnderTest reduces the six kinds to closures with one shape, so
 * SelectedRowTest can run one table of add, change and remove paths over all of them. Lists,
 * current pointers and the selector set are shared by the whole program, so each test starts from
 * a reset state.
 */
#include "model/session/selectors.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/files/object_disposal.h"
#include "support/fixture.h"

namespace omrex::test {
namespace {

// Resets the selector set on both sides of a test, because MainSelectors() hands out one shared
// set that outlives the fixture. The base SetUp runs first and the base TearDown last, so the
// selectors are reset while the base environment is up.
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

// The stale row, text and index are planted so that each later expectation proves a write. The
// variable n still points to the network after FreeAllObjects, so the refresh has to replace the
// pointer with null from the empty list without relying on what it pointed to.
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
  // The window is told to redraw even though no row is left, otherwise it would go on showing the
  // old contents.
  EXPECT_EQ(ui.refreshed, std::vector<ObjectKind>{ObjectKind::Network});
}

// A refill returns the zero-based row of the last object, so three partitions give 2. The bool
// argument chooses between the two lists that share one record type: true reads the partitions,
// false the permutations.
TEST_F(SelectorsTest, RefillMakesTheLastObjectCurrent) {
  for (int k = 1; k <= 3; ++k) {
    NewPartition(PartitionList, CurrentPartition, 4, true);
    CurrentPartition->vsebina = std::to_string(k) + ". Comp " + std::to_string(k) + " (4)";
  }
  NewPartition(PermutationList, CurrentPermutation, 4, false);
  CurrentPermutation->vsebina = "1. Perm (4)";
  // Moves the current partition back to the head, since creation left it at the tail and the
  // refill would otherwise have nothing to change.
  CurrentPartition = PartitionList;

  SelectorModel& box = MainSelectors().Clustering;
  EXPECT_EQ(RefreshPartitionList(CurrentPartition, box, true), 2);
  EXPECT_EQ(CurrentPartition, PartitionList->nasl->nasl);
  EXPECT_EQ(box.items, (std::vector<std::string>{"1. Comp 1 (4)", "2. Comp 2 (4)", "3. Comp 3 (4)"}));
  EXPECT_EQ(box.text, "3. Comp 3 (4)");
  EXPECT_EQ(box.itemIndex, 2);

  // Any pointer variable can be passed, not just the program's current one. Starting from null
  // shows that the refill assigns it, and the single permutation gives row 0.
  kazclu scratch = nullptr;
  EXPECT_EQ(RefreshPartitionList(scratch, MainSelectors().Drugiperm, false), 0);
  EXPECT_EQ(scratch, PermutationList);
  EXPECT_EQ(MainSelectors().Drugiperm.text, "1. Perm (4)");
  EXPECT_EQ(ui.refreshed, (std::vector<ObjectKind>{ObjectKind::Partition, ObjectKind::Permutation}));
}

// Lists of different lengths tell the kinds apart: two vectors and two hierarchies give row 1, one
// cluster gives row 0. A routine walking another kind's list would return the wrong row or leave
// the wrong number of items.
TEST_F(SelectorsTest, EveryKindWalksItsOwnList) {
  NewVector(VectorList, CurrentVector, 2);
  NewVector(VectorList, CurrentVector, 2);
  NewCluster(ClusterList, CurrentCluster);
  NewHierarchy(HierarchyList, CurrentHierarchy);
  NewHierarchy(HierarchyList, CurrentHierarchy);
  // Both pointers go back to their heads so that the move to the second object is visible.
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
  // The record holds one entry per refill in call order, so a missing, doubled or misdirected
  // notification fails here.
  EXPECT_EQ(ui.refreshed, (std::vector<ObjectKind>{ObjectKind::Vector, ObjectKind::Cluster,
                                                   ObjectKind::Hierarchy}));
}

// The last argument selects the mode: true appends the label as a new row, false rewrites the row
// of an object already listed. In both modes the box must end up showing the label of the network
// passed in.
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
  // The third network was current after the loop. Choosing the middle one makes a relabelling that
  // always hits the last row fail.
  CurrentNetwork = second;
  box.itemIndex = 1;
  second->vsebina = "2. Renamed (2)";
  UpdateNetworkCombo(CurrentNetwork, box, false);
  EXPECT_EQ(CurrentNetwork, second);
  EXPECT_EQ(box.itemIndex, 1);
  EXPECT_EQ(box.text, "2. Renamed (2)");
  EXPECT_EQ(box.items[1], "2. Renamed (2)");
  // Still three rows: the new label replaced the old one and was not appended.
  EXPECT_EQ(box.items.size(), 3u);
}

// One object kind as the selector tests drive it: its list, its current object, the first
// selector that names it and the program's own constructor and disposer.
struct KindUnderTest {
  // Used only in failure messages and in the labels that MakeLabelled builds.
  const char* name;
  std::function<void()> make;                  // a new object appended and made current
  std::function<void(int row)> dispose;        // disposes the object in that row
  std::function<std::string*()> currentLabel;  // nullptr when the kind has no current object
  std::function<int()> currentRow;
  std::function<int(const std::string&)> rowChosenBy;  // what choosing a label makes current
  // A function rather than a stored reference, so the selector is looked up at each use. The
  // address of its result also identifies the kind in the update paths.
  SelectorModel& (*first)();
};

template <class T>
int Row(const T* head, const T* obj) {
  // Counts nodes from the head until the pointer matches. A null or unlisted object gives -1, the
  // same value a box uses for no selection, so the two can be compared directly.
  int row = 0;
  for (const T* t = head; t; t = t->nasl, ++row)
    if (t == obj) return row;
  return -1;
}

template <class T>
KindUnderTest Kind(const char* name, T*& head, T*& current, SelectorModel& (*first)(),
                   std::function<void()> make, std::function<void(T*&)> dispose) {
  // The closures capture the head and current pointers by reference. They therefore follow the
  // globals through every rebuild, and one set of kinds serves for the whole test.
  return {name,
          std::move(make),
          [&head, dispose](int row) {
            // Walks with a local copy so the list head itself isn't handed to the disposer, which
            // takes its pointer by reference. The row must exist, because the walk doesn't check
            // for the end of the list.
            T* obj = head;
            for (int k = 0; k < row; ++k) obj = obj->nasl;
            dispose(obj);
          },
          [&current]() { return current ? &current->vsebina : nullptr; },
          [&head, &current]() { return Row(head, current); },
          [&head](const std::string& label) { return Row(head, FindByLabel(head, label)); },
          first};
}

// Lists the six kinds in the order Build creates them. The selector lambdas capture nothing, which
// lets them convert to the plain function pointer in KindUnderTest. Partitions and permutations
// share a record type and differ in list, current pointer and creation flag.
std::vector<KindUnderTest> EveryKind() {
  const GiveBack no = GiveBack::No;
  const DisposeReport quiet = DisposeReport::No;
  return {
      Kind<net1>("networks", NetworkList, CurrentNetwork, []() -> SelectorModel& { return MainSelectors().Relations; },
                 [] { CreateNetwork(CurrentNetwork, 4, 0); },
                 [](kaz& N) { DisposeNetwork(N, false, false); }),
      Kind<clu1>("partitions", PartitionList, CurrentPartition,
                 []() -> SelectorModel& { return MainSelectors().Clustering; },
                 [] { NewPartition(PartitionList, CurrentPartition, 4, true); },
                 [=](kazclu& C) { DisposePartition(PartitionList, C, "partition ", quiet, no); }),
      Kind<clu1>("permutations", PermutationList, CurrentPermutation,
                 []() -> SelectorModel& { return MainSelectors().Permutation; },
                 [] { NewPartition(PermutationList, CurrentPermutation, 4, false); },
                 [=](kazclu& P) { DisposePartition(PermutationList, P, "permutation ", quiet, no); }),
      Kind<vec>("vectors", VectorList, CurrentVector, []() -> SelectorModel& { return MainSelectors().Vector; },
                [] { NewVector(VectorList, CurrentVector, 4); },
                [=](kazvec& V) { DisposeVector(VectorList, V, quiet, no); }),
      Kind<skupina>("clusters", ClusterList, CurrentCluster,
                    []() -> SelectorModel& { return MainSelectors().Cluster; },
                    [] { NewCluster(ClusterList, CurrentCluster); },
                    [=](kazsku& S) { DisposeCluster(ClusterList, S, quiet, no); }),
      Kind<hier>("hierarchies", HierarchyList, CurrentHierarchy,
                 []() -> SelectorModel& { return MainSelectors().Hierarchy; },
                 [] { NewHierarchy(HierarchyList, CurrentHierarchy); },
                 [=](kazhi& H) { DisposeHierarchy(HierarchyList, H, quiet, no); }),
  };
}

// The open list of a selector marks the object the box shows: the selected row holds the
// text, and choosing that row (which goes by label) makes the shown object current. A box
// that shows nothing has no row selected.
void ExpectRowMarksText(const SelectorModel& box, const std::string& where) {
  SCOPED_TRACE(where + ", selector " + box.name);
  if (box.text.empty()) {
    EXPECT_EQ(box.itemIndex, -1);
    return;
  }
  // A fatal assertion leaves only this function. It protects the indexing below, but the caller
  // carries on and needs its own guard.
  ASSERT_GE(box.itemIndex, 0) << "shows \"" << box.text << "\" with no row selected";
  ASSERT_LT(box.itemIndex, static_cast<int>(box.items.size()));
  EXPECT_EQ(box.items[static_cast<size_t>(box.itemIndex)], box.text);
}

// Compares the box with the current object in three ways: by text, by row, and by looking the
// row's label up again. The last one catches a row whose label would lead to a different object.
void ExpectFirstSelectorShowsCurrent(const KindUnderTest& kind, const std::string& where) {
  const SelectorModel& box = kind.first();
  ExpectRowMarksText(box, where);
  const std::string* label = kind.currentLabel();
  // Must precede the dereference below, because the label pointer is null when the kind has no
  // current object.
  ASSERT_NE(label, nullptr) << where;
  EXPECT_EQ(box.text, *label) << where;
  EXPECT_EQ(box.itemIndex, kind.currentRow()) << where;
  if (box.itemIndex >= 0) {
    EXPECT_EQ(kind.rowChosenBy(box.items[static_cast<size_t>(box.itemIndex)]), kind.currentRow())
        << where << ": Enter in the open list makes another object current";
  }
}

// Four objects of every kind; the user picked the second of each, the second and third
// partitions and the second vector stand in the third and fourth rows, every further
// selector is shown.
class SelectedRowTest : public SelectorsTest {
 public:
  void SetUp() override {
    SelectorsTest::SetUp();
    Build();
  }

  // Rebuilds everything from nothing, so the paths can't influence one another. Objects are freed
  // before the selectors are reset, and the refill comes last because it has to see the final
  // current pointers.
  void Build() {
    FreeAllObjects();
    made = 0;
    ResetSelectors();
    for (KindUnderTest& kind : kinds)
      for (int k = 0; k < 4; ++k) MakeLabelled(kind);
    // Has to follow ResetSelectors, which puts these selectors back to hidden.
    for (SelectorModel* further : {&MainSelectors().Druginet, &MainSelectors().Drugipart,
                                   &MainSelectors().TretjiPart, &MainSelectors().Drugivekt,
                                   &MainSelectors().Drugiperm})
      further->visible = true;
    // Creation left the fourth object of each kind current. One step from the head gives row 1,
    // which has neighbours on both sides, so an index that is off by one in either direction shows
    // up.
    CurrentNetwork = NetworkList->nasl;
    CurrentPartition = PartitionList->nasl;
    CurrentPermutation = PermutationList->nasl;
    CurrentVector = VectorList->nasl;
    CurrentCluster = ClusterList->nasl;
    CurrentHierarchy = HierarchyList->nasl;
    CurrentSecondPartition = PartitionList->nasl->nasl;
    CurrentThirdPartition = PartitionList->nasl->nasl->nasl;
    CurrentSecondVector = VectorList->nasl->nasl->nasl;
    RefreshAllSelectors();
  }

  // A new object of the kind, current, labelled as commands label theirs.
  void MakeLabelled(KindUnderTest& kind) {
    // Creation comes first, since currentLabel points into the object it makes current. The
    // counter runs across kinds, so networks get 1 to 4 and partitions 5 to 8, and no two labels
    // coincide when looked up by text.
    kind.make();
    ++made;
    *kind.currentLabel() = std::to_string(made) + ". " + kind.name + " " + std::to_string(made) + " (4)";
  }

  std::vector<KindUnderTest> kinds = EveryKind();
  int made = 0;
};

// Each kind through each path that adds, changes or removes an object, with the update the
// program runs after it; the first selector is looked at after that update and every
// selector, the further ones included, after the refill of all selectors that follows a
// replay.
TEST_F(SelectedRowTest, EveryPathLeavesTheRowOnTheShownObject) {
  struct Path {
    const char* name;
    std::function<void(SelectedRowTest&, KindUnderTest&)> run;
  };
  // The table holds five paths, each run for six kinds, which makes thirty rebuilt states. The
  // lambdas capture nothing and receive the test as an argument to reach MakeLabelled.
  const Path paths[] = {
      {"add",
       [](SelectedRowTest& t, KindUnderTest& kind) {
         t.MakeLabelled(kind);
         // Networks have their own update routine, while the other kinds share the generic ones.
         // The selector's address tells which applies.
         if (&kind.first() == &MainSelectors().Relations)
           UpdateNetworkCombo(CurrentNetwork, MainSelectors().Relations, true);
         else
           AddToSelector(kind.first(), *kind.currentLabel());
       }},
      {"change in place",
       [](SelectedRowTest&, KindUnderTest& kind) {
         *kind.currentLabel() += " changed";
         if (&kind.first() == &MainSelectors().Relations)
           UpdateNetworkCombo(CurrentNetwork, MainSelectors().Relations, false);
         else
           RefreshObjectSelectorsNow();
       }},
      {"remove an earlier object",
       [](SelectedRowTest&, KindUnderTest& kind) {
         // The shown object slides from row 1 to row 0 while its label stays the same, so a row
         // index kept from before the removal would mark its neighbour.
         kind.dispose(0);
         RefreshObjectSelectorsNow();
       }},
      {"dispose the shown object",
       [](SelectedRowTest&, KindUnderTest& kind) {
         // The current object itself goes. The later check requires the kind to have a current
         // object again and the box to show it.
         kind.dispose(kind.currentRow());
         RefreshObjectSelectorsNow();
       }},
      {"add, then change in place",
       [](SelectedRowTest& t, KindUnderTest& kind) {
         // The new object takes row 4, after the four built ones. The change that follows must
         // find this freshly added row and not the one selected before.
         t.MakeLabelled(kind);
         if (&kind.first() == &MainSelectors().Relations) {
           UpdateNetworkCombo(CurrentNetwork, MainSelectors().Relations, true);
           *kind.currentLabel() += " changed";
           UpdateNetworkCombo(CurrentNetwork, MainSelectors().Relations, false);
         } else {
           AddToSelector(kind.first(), *kind.currentLabel());
           *kind.currentLabel() += " changed";
           RefreshObjectSelectorsNow();
         }
       }},
  };
  for (const Path& path : paths) {
    for (size_t k = 0; k < kinds.size(); ++k) {
      Build();
      KindUnderTest& kind = kinds[k];
      const std::string where = std::string(path.name) + " " + kind.name;
      path.run(*this, kind);
      // Checked before the refill, which would otherwise repair and so hide a wrong row left by
      // the path's own update.
      ExpectFirstSelectorShowsCurrent(kind, where + ", its own update");
      RefreshAllSelectors();
      // All kinds are checked, not just the changed one, because the refill touches every
      // selector.
      for (const KindUnderTest& each : kinds) ExpectFirstSelectorShowsCurrent(each, where + ", refill");
      const MainSelectorSet& s = MainSelectors();
      for (const SelectorModel* further : {&s.Druginet, &s.Drugipart, &s.TretjiPart, &s.Drugivekt, &s.Drugiperm})
        ExpectRowMarksText(*further, where + ", refill");
      // A path may have disposed the object a further selector showed. If the pointer is then null
      // the box must be empty, otherwise it must carry that object's label.
      EXPECT_EQ(s.Drugipart.text, CurrentSecondPartition ? CurrentSecondPartition->vsebina : "") << where;
      EXPECT_EQ(s.TretjiPart.text, CurrentThirdPartition ? CurrentThirdPartition->vsebina : "") << where;
      EXPECT_EQ(s.Drugivekt.text, CurrentSecondVector ? CurrentSecondVector->vsebina : "") << where;
    }
  }
}

// Checks the state that ResetSelectors leaves, before any object exists. The selectors that Build
// makes visible by hand depend on this start.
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

/*
 * Checks clustering in which units can merge only along the lines of a network, and the commands
 * that cut the resulting tree. For n vertices the tree has 2n - 1 slots: 1 to n are the vertices,
 * later numbers are merges in the order they were made, and a parent of 0 marks a root or an
 * unused slot. The command stores the tree as a partition of parents, with heights and sizes as
 * two vectors. The cutting commands read the current partition and vector, so these must be
 * selected again before each cut, since a cut makes its own result current.
 */
#include "clustering/relational_constraint.h"

#include <algorithm>
#include <string>
#include <vector>

#include "clustering/relational_constraint_commands.h"
#include "model/commands/hierarchy.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/text/text_routines.h"
#include "netops/netops_test_support.h"

namespace omrex {
namespace {

class RelationalConstraintTest : public test::NetworkCommandTest {
 protected:
  // Four points on a line at 0, 1, 3 and 7, every pair linked.
  kaz Line4() {
    // The values are distances, so small ones merge first: 1-2 at 1, then vertex 3, then vertex 4.
    return BuildWith(4, {{1, 2, 1, true}, {1, 3, 3, true}, {1, 4, 7, true},
                         {2, 3, 2, true}, {2, 4, 6, true}, {3, 4, 4, true}});
  }
  // Defaults to the undirected reading and the tolerant strategy; tests of arcs pass both
  // explicitly.
  static RelationalConstraintTree Run(const net1& N, ConstraintLinkage l,
                                      ConstraintStrategy s = ConstraintStrategy::Tolerant,
                                      bool undirected = true) {
    return ClusterWithRelationalConstraint(N, {.undirected = undirected, .linkage = l, .strategy = s});
  }
  // Heights of the merged nodes, sorted.
  static std::vector<double> Heights(const RelationalConstraintTree& t) {
    std::vector<double> h;
    // Vertices and unused slots have a negative height, which leaves one height for each merge.
    // Slot 0 is skipped.
    for (size_t x = 1; x < t.height.size(); ++x)
      if (t.height[x] >= 0) h.push_back(t.height[x]);
    std::sort(h.begin(), h.end());
    return h;
  }
  static int32_t Merges(const RelationalConstraintTree& t) { return static_cast<int32_t>(Heights(t).size()); }
};

TEST_F(RelationalConstraintTest, TolerantOnCompleteNetworksIsOrdinaryLinkage) {
  const net1* N = Line4();
  struct Case {
    ConstraintLinkage linkage;
    std::vector<double> heights;
  };
  // After 1 and 2 merge at 1, vertex 3 is at 3 and 2 from them: the minimum is 2, the maximum 3.
  // Vertex 4 is at 7, 6 and 4, so it joins at 4 or at 7.
  const Case cases[] = {{ConstraintLinkage::Minimum, {1, 2, 4}},
                        {ConstraintLinkage::Maximum, {1, 3, 7}},
                        // Counts weigh the averages: (7 + 6) / 2 with count 2 and 4 with 1.
                        {ConstraintLinkage::Average, {1, 2.5, 17.0 / 3}}};
  for (const Case& c : cases) {
    const RelationalConstraintTree t = Run(*N, c.linkage);
    const std::vector<double> h = Heights(t);
    ASSERT_EQ(h.size(), 3u);
    for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(h[k], c.heights[k], 1e-12);
    // Four vertices give 2 * 4 - 1 = 7 nodes, with node 7 as the root over all of them.
    EXPECT_TRUE(IsClusteringTree(t.parent, 7));
    EXPECT_EQ(t.parent[7], 0);
    EXPECT_EQ(t.size[7], 4);
    // Vertices 1 and 2, the first pair merged, take the first two places; 3 and 4 follow as they
    // join.
    EXPECT_EQ(t.order, (std::vector<int32_t>{0, 2, 1, 3, 4}));
  }
}

TEST_F(RelationalConstraintTest, MergesAreVerticesLessComponents) {
  // A path, an edge, a triangle with a doubled edge and an isolated vertex: 9 vertices in
  // 4 components. The doubled edge must not leave a line between a cluster and its member.
  kaz N = BuildWith(9, {{1, 2, 3, true}, {2, 3, 1, true}, {4, 5, 2, true},
                        {6, 7, 1, true}, {6, 7, 5, true}, {7, 8, 2, true}, {6, 8, 4, true}});
  for (auto l : {ConstraintLinkage::Minimum, ConstraintLinkage::Maximum, ConstraintLinkage::Average}) {
    const RelationalConstraintTree t = Run(*N, l);
    // Each merge joins two clusters of one component, so a component of size s gives s - 1 merges:
    // 2 + 1 + 2 + 0 = 5.
    EXPECT_EQ(Merges(t), 9 - 4);
    // Several roots are allowed: a network in pieces gives a forest, which still counts as a valid
    // tree.
    EXPECT_TRUE(IsClusteringTree(t.parent, 17));
    EXPECT_EQ(t.parent[9], 0);
    EXPECT_EQ(t.order.back(), 9);  // never merged: listed last
    // The five merges use nodes 10 to 14. Slots 15 to 17 stay unused, and the last one shows the
    // mark -1 for height and size.
    EXPECT_EQ(t.height[17], -1);
    EXPECT_EQ(t.size[17], -1);
  }
  // Chains that come back to a node they left: many components of one star each.
  kaz S = BuildWith(12, {{1, 2, 4, true}, {1, 3, 3, true}, {1, 4, 2, true}, {5, 6, 1, true},
                         {6, 7, 1, true}, {7, 8, 1, true}, {9, 10, 2, true}, {10, 11, 1, true},
                         {9, 11, 3, true}},
                     2);
  for (auto l : {ConstraintLinkage::Minimum, ConstraintLinkage::Maximum, ConstraintLinkage::Average})
    EXPECT_EQ(Merges(Run(*S, l)), 12 - 4);
}

TEST_F(RelationalConstraintTest, StrategiesOfDirectedNetworks) {
  // Arc 1 -> 2 merges first; 3 -> 1 goes into 1, 1 -> 4 out of 1, 2 -> 5 out of 2, 6 -> 2
  // into 2.
  kaz N = BuildWith(6, {{1, 2, 1}, {3, 1, 5}, {1, 4, 6}, {2, 5, 7}, {6, 2, 8}});
  struct Case {
    ConstraintStrategy strategy;
    std::vector<int32_t> neverMerged;
  };
  // Strict keeps arcs into the tail 1 and out of the head 2, so 1 -> 4 and 6 -> 2 are dropped and
  // vertices 4 and 6 stay alone. Leader drops only 1 -> 4, and Tolerant drops nothing.
  const Case cases[] = {{ConstraintStrategy::Strict, {4, 6}},
                        {ConstraintStrategy::Leader, {4}},
                        {ConstraintStrategy::Tolerant, {}}};
  for (const Case& c : cases) {
    const RelationalConstraintTree t = Run(*N, ConstraintLinkage::Maximum, c.strategy, false);
    // Node 7 is the first merge after six vertices. Its first child is the tail of the arc and its
    // second the head, and the strategies treat the lines of the two differently.
    EXPECT_EQ(t.first[7], 1);
    EXPECT_EQ(t.second[7], 2);
    std::vector<int32_t> alone;
    // Each outer vertex hangs on a single arc, so a parent of 0 shows that this arc was dropped.
    for (int32_t v = 1; v <= 6; ++v)
      if (t.parent[static_cast<size_t>(v)] == 0) alone.push_back(v);
    EXPECT_EQ(alone, c.neverMerged) << static_cast<int>(c.strategy);
  }
  // A reciprocal pair keeps every line whatever the strategy.
  kaz R = BuildWith(4, {{1, 2, 1}, {2, 1, 1}, {1, 3, 5}, {4, 2, 6}}, 2);
  // With the arc 1 -> 2 alone, Strict would drop 1 -> 3 and 4 -> 2. The arc back keeps both, so
  // all four vertices join in three merges.
  EXPECT_EQ(Merges(Run(*R, ConstraintLinkage::Minimum, ConstraintStrategy::Strict, false)), 3);
}

TEST_F(RelationalConstraintTest, TiesGoBackToThePreviousMember) {
  // All values equal: the chain 1 -> 2 stops there, then the merged node meets 3, ...
  kaz N = BuildWith(4, {{1, 2, 1, true}, {2, 3, 1, true}, {3, 4, 1, true}});
  const RelationalConstraintTree t = Run(*N, ConstraintLinkage::Maximum);
  EXPECT_EQ(Merges(t), 3);
  // Vertex 2 has 1 and 3 at the same value. Choosing 1, where the chain came from, makes the pair
  // mutual, so they merge; moving on to 3 would carry the chain further.
  EXPECT_EQ(t.parent[1], t.parent[2]);
  EXPECT_EQ(t.height[5], 1);
}

TEST_F(RelationalConstraintTest, CommandObjectsLabelsLogAndReplay) {
  Line4();
  ASSERT_TRUE(RelationalConstraintClustering(true, ConstraintLinkage::Average, ConstraintStrategy::Leader));
  EXPECT_TRUE(std::any_of(ui.reportLines.begin(), ui.reportLines.end(), [](const std::string& l) {
    return l.find("Clustering with relational constraint [Avg/Leader]") != std::string::npos;
  }));
  const clu1* T = PartitionList;
  EXPECT_EQ(T->vsebina, "1. Clustering with relational constraint (tree) [Avg/Leader] of N1 (7)");
  // Each entry is the parent of its node: 1 and 2 are under 5, 3 and 5 under 6, 4 and 6 under 7,
  // and 7 is the root.
  EXPECT_EQ(Classes(T), (std::vector<int32_t>{5, 5, 6, 7, 6, 7, 0}));
  // The heights are the first vector in the list, while the sizes come second and are left
  // current.
  EXPECT_EQ(VectorList->vsebina, "1. Clustering with relational constraint (heights) [Avg/Leader] of N1 (7)");
  EXPECT_EQ(CurrentVector->vsebina, "2. Clustering with relational constraint (size) [Avg/Leader] of N1 (7)");
  EXPECT_EQ(CurrentVector->p, (std::vector<double>{0, 1, 1, 1, 1, 2, 3, 4}));
  EXPECT_EQ(CurrentPermutation->vsebina, "1. Clustering with relational constraint [Avg/Leader] of N1 (4)");
  // The brackets hold the method and the strategy, numbered from 1: 3 is Average and 2 is Leader.
  EXPECT_EQ(LastLogLine(), "C 1 RELCONSTRAINT 1 [3 2] (4)");
  // Replayed on fresh data; a network with a loop is refused by its kind.
  Fresh();
  Line4();
  ASSERT_TRUE(Replay(RelationalConstraintCommands(), "C 1 RELCONSTRAINT 1 [3 2] (4)"));
  EXPECT_EQ(Classes(PartitionList), (std::vector<int32_t>{5, 5, 6, 7, 6, 7, 0}));
  Fresh();
  BuildWith(2, {{1, 1, 1, true}});
  // A network of the wrong kind ends the run with false, whereas a bad value in the line is
  // skipped with true.
  EXPECT_FALSE(Replay(RelationalConstraintCommands(), "C 1 RELCONSTRAINT 1 [3 2] (2)"));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"There are loops in the network. Remove them first."});
  EXPECT_EQ(PartitionList, nullptr);
}

// A method or strategy that the panel does not offer (1 to 3 each), and a node that the
// tree does not hold, refuse the line with it; nothing is made and the run goes on.
TEST_F(RelationalConstraintTest, ReplayRefusesValuesThePanelAndTheTreeDoNotOffer) {
  Line4();
  // The values lie on both sides of the range 1 to 3; 257 would pass as 1 if it were cut to eight
  // bits.
  for (const char* line : {"C 1 RELCONSTRAINT 1 [4 2] (4)", "C 1 RELCONSTRAINT 1 [0 2] (4)",
                           "C 1 RELCONSTRAINT 1 [3 -1] (4)", "C 1 RELCONSTRAINT 1 [3 257] (4)"}) {
    SCOPED_TRACE(line);
    ui.warnings.clear();
    EXPECT_TRUE(Replay(RelationalConstraintCommands(), line));
    EXPECT_EQ(ui.warnings, std::vector<std::string>{"Error in line: " + std::string(line)});
    EXPECT_EQ(PartitionList, nullptr);
  }
  // A valid line builds the tree that the CRCHIER lines below refer to.
  ASSERT_TRUE(Replay(RelationalConstraintCommands(), "C 1 RELCONSTRAINT 1 [3 2] (4)"));
  CurrentPartition = PartitionList;
  // The replay leaves the sizes current, so the heights are selected here by hand.
  CurrentVector = VectorList;
  // The tree of four vertices ends at node 7, so 8 is the first number past it.
  for (const std::string node : {"-1", "8"}) {
    const std::string line = "H 1 CRCHIER 1 1 " + node + " (4)";
    SCOPED_TRACE(line);
    ui.warnings.clear();
    EXPECT_TRUE(Replay(RelationalConstraintCommands(), line));
    // The reason and the refused line arrive as one warning with two lines, not as two warnings.
    EXPECT_EQ(ui.warnings, std::vector<std::string>{"Node " + node +
                                                    " is not in the clustering tree.\nError in line: " +
                                                    line});
    EXPECT_EQ(HierarchyList, nullptr);
  }
}

// A network without lines has nothing to join: the replay ends the run and says why.
TEST_F(RelationalConstraintTest, NetworkWithoutLinesIsRefusedWithAWord) {
  Build(3);
  EXPECT_FALSE(Replay(RelationalConstraintCommands(), "C 1 RELCONSTRAINT 1 [3 2] (3)"));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Non-empty Network needed."});
  EXPECT_EQ(PartitionList, nullptr);
}

TEST_F(RelationalConstraintTest, CutsOfTheTree) {
  Line4();
  ASSERT_TRUE(RelationalConstraintClustering(true, ConstraintLinkage::Maximum, ConstraintStrategy::Tolerant));
  // Tree 5 = {1,2} at 1, 6 = {5,3} at 3, 7 = {6,4} at 7; heights in vector 1.
  CurrentVector = VectorList;
  // The pointer is kept because each cut adds a partition and makes it current; without selecting
  // the tree again, the next cut would read the last result.
  clu1* tree = PartitionList;
  struct Case {
    double threshold;
    std::vector<int32_t> classes;
    int32_t clusters;
  };
  // A cluster forms when its height is at most the threshold, the limit included: 1 takes node 5
  // and 7 takes the root, while 6.9 stops at node 6. Vertices outside a cluster get class 0 and
  // are not counted.
  const Case cases[] = {{0.5, {0, 0, 0, 0}, 0}, {1, {1, 1, 0, 0}, 1}, {6.9, {1, 1, 1, 0}, 1}, {7, {1, 1, 1, 1}, 1}};
  for (const Case& c : cases) {
    CurrentPartition = tree;
    ui.reportLines.clear();
    ASSERT_TRUE(PartitionFromClusteringByThreshold(c.threshold));
    EXPECT_EQ(Classes(CurrentPartition), c.classes) << c.threshold;
    EXPECT_NE(std::find(ui.reportLines.begin(), ui.reportLines.end(), " Number of clusters: " + IntStr(c.clusters)),
              ui.reportLines.end());
  }
  // Four cuts followed the tree, so the last is partition 5. The title shows the threshold with
  // two decimals and the log with four.
  EXPECT_EQ(CurrentPartition->vsebina, "5. Partition from C1 and V1 [th=7.00] (4)");
  EXPECT_EQ(LastLogLine(), "C 5 CRCTHRES 1 1 7.0000 (4)");
  CurrentPartition = tree;
  ASSERT_TRUE(PartitionFromClusteringBySize(2));
  // The largest clusters of at most 2 vertices are taken: node 5 has 2, but node 6 has 3.
  EXPECT_EQ(Classes(CurrentPartition), (std::vector<int32_t>{1, 1, 0, 0}));
  EXPECT_EQ(CurrentPartition->vsebina, "6. Partition from C1 [n=2] (4)");
  EXPECT_EQ(LastLogLine(), "C 6 CRCNUM 1 2 (4)");
  CurrentPartition = tree;
  ASSERT_TRUE(PartitionFromClusteringBySize(1));
  // No merge has fewer than 2 vertices, and single vertices form no cluster, so all stay 0.
  EXPECT_EQ(Classes(CurrentPartition), (std::vector<int32_t>{0, 0, 0, 0}));
  // The subtree of node 6, and of a leaf (only the root).
  CurrentPartition = tree;
  ASSERT_TRUE(ExtractClusteringSubtree(6));
  std::vector<std::string> names;
  WalkHierarchy(CurrentHierarchy->k, [&](kaza x, int32_t) { names.push_back(x->ime + "/" + IntStr(x->num)); return true; },
                [](kaza, int32_t) {});
  // The walk meets a parent before its children. Merged nodes show their height in brackets, and
  // the number after the slash counts the vertices below: 3 under node 6, 2 under node 5.
  EXPECT_EQ(names, (std::vector<std::string>{"Root [3.00]/3", "5 [1.00]/2", "v1/1", "v2/1", "v3/1"}));
  EXPECT_EQ(CurrentHierarchy->vsebina, "1. Hierarchy from C1 and V1 [6] (4)");
  EXPECT_EQ(LastLogLine(), "H 1 CRCHIER 1 1 6 (4)");
  ASSERT_TRUE(ExtractClusteringSubtree(3));
  EXPECT_EQ(CurrentHierarchy->k->naprej, nullptr);
}

TEST_F(RelationalConstraintTest, CutsRefuseWhatIsNoTree) {
  Build(3);
  struct Case {
    std::vector<int32_t> parents;
    bool valid;
  };
  // A tree over n vertices has an odd 2n - 1 entries, and each merged node has two children with
  // smaller numbers. In the valid case 1 and 2 are under 4, 3 and 4 under 5, and 5 is the root.
  const Case cases[] = {{{4, 4, 5, 5, 0}, true},
                        {{4, 4, 0, 0}, false},          // even dimension
                        {{4, 4, 4, 5, 0}, false},       // three children
                        {{2, 4, 5, 5, 0}, false},       // a vertex as parent
                        {{4, 4, 5, 3, 0}, false},       // a parent below its child
                        {{4, 4, 5, 5, 9}, false}};      // outside the tree
  for (const Case& c : cases) {
    ui.warnings.clear();
    clu1* C = Partition(c.parents);
    // The vector gets the dimension of the tree, so a refusal can come only from the shape of the
    // tree.
    vec* V = NewVector(VectorList, CurrentVector, C->dimen);
    CurrentPartition = C;
    EXPECT_EQ(PartitionFromClusteringBySize(2), c.valid);
    // A successful cut has made its own partition current, so the tree is selected again for the
    // second command.
    CurrentPartition = C;
    EXPECT_EQ(ExtractClusteringSubtree(C->dimen), c.valid);
    if (!c.valid) {
      EXPECT_EQ(ui.warnings.back(), "Select Partition with tree and Vector with heights/sizes.");
    }
    (void)V;
  }
  // The first tree is valid but has five nodes, so node 6 is refused for its number.
  CurrentPartition = PartitionList;
  EXPECT_FALSE(ExtractClusteringSubtree(6));
}

}  // namespace
}  // namespace omrex

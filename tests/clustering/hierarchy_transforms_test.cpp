#include "clustering/hierarchy_transforms.h"

#include <algorithm>
#include <regex>
#include <sstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "clustering/hierarchy_transforms_commands.h"
#include "model/commands/hierarchy.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/text/text_routines.h"
#include "netops/netops_test_support.h"

namespace omrex {
namespace {

class HierarchyTransformsTest : public test::NetworkCommandTest {
 protected:
  // The nodes a node before its children: name, vertex count and own vertices.
  static std::vector<std::string> Nodes(const hier* H) {
    std::vector<std::string> out;
    WalkHierarchy(
        H->k,
        [&](kaza x, int32_t depth) {
          std::string s = std::string(static_cast<size_t>(depth - 1), '.') + x->ime + "/" + IntStr(x->num);
          ForEachMember(x->cluster, [&](int32_t v) { s += " " + IntStr(v); });
          out.push_back(s);
          return true;
        },
        [](kaza, int32_t) {});
    return out;
  }
  // The lines as unordered pairs.
  static std::multiset<std::pair<int32_t, int32_t>> Pairs(const net1* N) {
    std::multiset<std::pair<int32_t, int32_t>> out;
    ForEachLine(N, [&](const lines* l) { out.insert({std::min(l->i, l->j), std::max(l->i, l->j)}); });
    return out;
  }
};

TEST_F(HierarchyTransformsTest, ReductionPeelsTreesLayerByLayer) {
  // A triangle 1-2-3 with the path 1-5-6 hanging on it and the isolated vertex 4.
  kaz N = BuildWith(6, {{1, 2, 1, true}, {2, 3, 1, true}, {3, 1, 1, true}, {1, 5, 1, true}, {5, 6, 1, true}});
  const TreeReduction r = ReduceTrees(*N);
  EXPECT_EQ(r.passes, 2);
  EXPECT_EQ(r.pass, (std::vector<int32_t>{0, 0, 0, 0, 1, 2, 1}));
  EXPECT_EQ(r.parent, (std::vector<int32_t>{0, 0, 0, 0, 0, 1, 5}));
  ASSERT_TRUE(ReduceHierarchy());
  EXPECT_EQ(Nodes(CurrentHierarchy), (std::vector<std::string>{"Root/3", ".v1/2", "..v5/2 5", "...v6/1 6", ".v4/1 4"}));
  EXPECT_EQ(CurrentHierarchy->vsebina, "1. Tree in N2 (6)");
  const net1* R = CurrentNetwork;
  EXPECT_EQ(R->vsebina, "2. Reduction (hierarchy) of N1 (3)");
  EXPECT_EQ(*R->vd[3]->opis, "  3");
  EXPECT_EQ(LastLogLine(), "N 2 RED 1 (3)");
  // Expanded again: every vertex at its number, the core lines and the tree lines.
  ASSERT_TRUE(ExpandReduction());
  const net1* X = CurrentNetwork;
  EXPECT_EQ(X->dimen, 6);
  for (int32_t v = 1; v <= 6; ++v) EXPECT_EQ(X->vd[static_cast<size_t>(v)]->id, "v" + IntStr(v));
  EXPECT_EQ(Pairs(X), Pairs(N));
  EXPECT_EQ(X->vsebina, "3. Expand Reduction of N2 [1] (6)");
  EXPECT_EQ(LastLogLine(), "N 3 INVRED 2 1  (6)");
}

TEST_F(HierarchyTransformsTest, ReductionOfForestsLoopsAndLeaves) {
  struct Case {
    int32_t n;
    std::vector<test::NetworkCommandTest::L> lines;
    std::vector<int32_t> pass;
    std::vector<int32_t> parent;
    int32_t core;
  };
  const Case cases[] = {
      // A path: 1 leaves first hanging on 2, 2 in the next pass as a root.
      {2, {{1, 2, 1, true}}, {0, 1, 2}, {0, 2, 0}, 0},
      // A vertex whose only line is a loop leaves as a root, not hanging on itself.
      {2, {{1, 1, 1, true}, {1, 2, 1, true}, {2, 2, 1}}, {0, 0, 0}, {0, 0, 0}, 2},
      {1, {{1, 1, 1, true}}, {0, 1}, {0, 0}, 0},
      // A star: the leaves leave in pass 1 under the centre, the centre in pass 2.
      {4, {{1, 2, 1, true}, {1, 3, 1, true}, {4, 1, 1}}, {0, 2, 1, 1, 1}, {0, 0, 1, 1, 1}, 0},
  };
  for (const Case& c : cases) {
    Fresh();
    kaz N = Build(c.n);
    for (const auto& l : c.lines) Add(N, l);
    const TreeReduction r = ReduceTrees(*N);
    EXPECT_EQ(r.pass, c.pass);
    EXPECT_EQ(r.parent, c.parent);
    ASSERT_TRUE(ReduceHierarchy());
    EXPECT_EQ(CurrentNetwork->dimen, c.core);
    EXPECT_EQ(CurrentHierarchy->k->num, c.n - c.core);
  }
}

TEST_F(HierarchyTransformsTest, ExpansionRefusesWhatDoesNotFit) {
  kaz N = BuildWith(3, {{1, 2, 1, true}});
  ASSERT_TRUE(ReduceHierarchy());
  // A hierarchy read from a file.
  CurrentNetwork = N;
  const std::string label = CurrentHierarchy->vsebina;
  CurrentHierarchy->vsebina = "1. C:\\tree.hie (3)";
  EXPECT_FALSE(ExpandReduction());
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Hierarchy must be built, not read from file."});
  CurrentHierarchy->vsebina = label;
  // A description naming a vertex beyond the hierarchy.
  N->vd[2]->opis = std::make_shared<std::string>("  7");
  EXPECT_FALSE(ExpandReduction());
  EXPECT_EQ(ui.warnings.size(), 1u);
  EXPECT_EQ(ListLength(NetworkList), 2);
}

TEST_F(HierarchyTransformsTest, NetworkFromHierarchy) {
  BuildWith(5, {{1, 2, 1, true}, {2, 3, 1, true}, {3, 4, 1, true}, {4, 2, 1, true}, {5, 1, 1, true}});
  // Root - v2 - v1 - v5: 5 hangs on 1, 1 on the core vertex 2, which has a node but no vertex.
  ASSERT_TRUE(ReduceHierarchy());
  hier* H = CurrentHierarchy;
  ASSERT_TRUE(HierarchyToNetwork(false, nullptr));
  const net1* T = CurrentNetwork;
  EXPECT_EQ(T->dimen, 4);
  EXPECT_EQ(T->vd[1]->id, "+Root");
  EXPECT_EQ(T->vd[4]->id, "+v5");
  const std::string l = " l \"\" la 360 h2 0 ap 0.5";
  EXPECT_EQ(Lines(T), (std::vector<Seen>{{1, 2, false, 1, 1, l}, {2, 3, false, 1, 1, l}, {3, 4, false, 1, 1, l}}));
  EXPECT_EQ(T->vsebina, "3. From Hierarchy H1 (4)");
  EXPECT_EQ(LastLogLine(), "N 3 HIERNET 1 [0] (4)");
  // With the units, labelled from network 1; a Cut node ends its branch.
  CurrentHierarchy = H;
  ASSERT_TRUE(HierarchyToNetwork(true, NetworkList));
  EXPECT_EQ(CurrentNetwork->dimen, 6);
  EXPECT_EQ(CurrentNetwork->vd[4]->id, "v1");
  EXPECT_EQ(CurrentNetwork->vd[6]->id, "v5");
  EXPECT_EQ(LastLogLine(), "N 4 HIERNETUL 1 1 [1] (6)");
  H->k->naprej->naprej->tip = 2;
  ASSERT_TRUE(HierarchyToNetwork(true, nullptr));
  EXPECT_EQ(CurrentNetwork->dimen, 3);
  EXPECT_EQ(CurrentNetwork->vd[3]->id, "+v1");
}

// The replayed units flag 1 is units too; any other integer the nodes only, logged 0. A
// value that is no integer refuses the line, which makes nothing, and the run goes on.
TEST_F(HierarchyTransformsTest, NetworkFromHierarchyReplayTakesTheFlagsItLogs) {
  BuildWith(5, {{1, 2, 1, true}, {2, 3, 1, true}, {3, 4, 1, true}, {4, 2, 1, true}, {5, 1, 1, true}});
  ASSERT_TRUE(ReduceHierarchy());
  ASSERT_TRUE(Replay(HierarchyTransformCommands(), "N 3 HIERNET 1 [1] (6)"));
  EXPECT_EQ(LastLogLine(), "N 3 HIERNET 1 [1] (6)");
  ASSERT_TRUE(Replay(HierarchyTransformCommands(), "N 4 HIERNET 1 [0] (4)"));
  const int32_t nodesOnly = CurrentNetwork->dimen;
  for (const char* line : {"N 5 HIERNET 1 [2] (4)", "N 5 HIERNET 1 [-1] (4)"}) {
    SCOPED_TRACE(line);
    ASSERT_TRUE(Replay(HierarchyTransformCommands(), line));
    EXPECT_EQ(CurrentNetwork->dimen, nodesOnly);
    const std::string logged = LastLogLine();
    EXPECT_EQ(logged.substr(logged.find(" HIERNET ")), " HIERNET 1 [0] (" + std::to_string(nodesOnly) + ")");
  }
  for (const char* line : {"N 4 HIERNETUL 1 1 [1.5] (4)", "N 4 HIERNET 1 [nan] (4)",
                           "N 4 HIERNET 1 [2147483648] (4)"}) {
    SCOPED_TRACE(line);
    ui.warnings.clear();
    const int32_t networks = ListLength(NetworkList);
    EXPECT_TRUE(Replay(HierarchyTransformCommands(), line));
    EXPECT_EQ(ui.warnings, std::vector<std::string>{"Error in line: " + std::string(line)});
    EXPECT_EQ(ListLength(NetworkList), networks);
  }
}

TEST_F(HierarchyTransformsTest, SymmetricAcyclicDecomposition) {
  // Opposite arcs 1 -> 2 and 2 -> 1: one shrink, one vertex "#v1".
  BuildWith(2, {{1, 2, 3}, {2, 1, 5}});
  ASSERT_TRUE(SymmetricAcyclicDecomposition());
  EXPECT_EQ(CurrentNetwork->dimen, 1);
  EXPECT_EQ(CurrentNetwork->vd[1]->id, "#v1");
  EXPECT_EQ(Nodes(CurrentHierarchy), (std::vector<std::string>{"Root/2", ".#v1/2 1 2"}));
  EXPECT_EQ(CurrentHierarchy->vsebina, "1. Symmetric-Acyclic Decomposition of N1 (2)");
  EXPECT_EQ(LastLogLine(), "H 1 SYMACIKL 1 (2)");
  // An edge 1-2 inside the cycle 1 -> 3 -> 4 -> 1, and 5 after it: the edge is shrunk
  // first, then the cycle; 5 stays a vertex of the root.
  Fresh();
  BuildWith(5, {{1, 2, 1, true}, {1, 3, 1}, {3, 4, 1}, {4, 1, 1}, {4, 5, 1}});
  ASSERT_TRUE(SymmetricAcyclicDecomposition());
  EXPECT_EQ(Nodes(CurrentHierarchy),
            (std::vector<std::string>{"Root/5 5", ".##v1/4 3 4", "..#v1/2 1 2"}));
  EXPECT_EQ(CurrentNetwork->dimen, 2);
  // Duplicate labels do not confuse the membership.
  Fresh();
  kaz D = BuildWith(3, {{1, 2, 1}, {2, 1, 1}, {3, 1, 1}});
  for (int32_t v = 1; v <= 3; ++v) D->vd[static_cast<size_t>(v)]->id = "#same";
  ASSERT_TRUE(SymmetricAcyclicDecomposition());
  EXPECT_EQ(Nodes(CurrentHierarchy), (std::vector<std::string>{"Root/3 3", ".##same/2 1 2"}));
  // Acyclic without edges: nothing shrunk, the copies stay.
  Fresh();
  BuildWith(3, {{1, 2, 1}, {2, 3, 1}});
  EXPECT_FALSE(SymmetricAcyclicDecomposition());
  EXPECT_EQ(HierarchyList, nullptr);
  EXPECT_EQ(ListLength(NetworkList), 3);
  EXPECT_NE(CurrentPartition, nullptr);
}

// Everything the decomposition leaves behind on a network with a bidirected pair, an edge
// inside a cycle, a loop and a vertex after the cycle: every network, partition and
// hierarchy with its label and contents, the current objects, the reported constants, the
// report and the session log. The intermediate copies, edge networks, component partitions
// and shrunk networks are part of what the user sees, so each one is compared.
TEST_F(HierarchyTransformsTest, SymmetricAcyclicDecompositionLeavesTheSameObjects) {
  kaz N = BuildWith(6, {{1, 2, 2},
                        {2, 1, 5},
                        {2, 3, 1, true},
                        {3, 4, 1},
                        {4, 2, 3},
                        {4, 4, 7},
                        {4, 5, 2},
                        {5, 6, 1},
                        {6, 5, 4, false, 2}});
  for (int32_t v = 1; v <= 6; ++v) N->vd[static_cast<size_t>(v)]->id = "v" + IntStr(v);
  ui.reportLines.clear();
  ASSERT_TRUE(SymmetricAcyclicDecomposition());
  std::vector<std::string> seen;
  for (const net1* M = NetworkList; M; M = M->nasl) {
    std::string s = "N " + M->vsebina + " /" + IntStr(M->dimen2) + ":";
    for (int32_t v = 1; v <= M->dimen; ++v) s += " " + M->vd[static_cast<size_t>(v)]->id;
    seen.push_back(s);
    for (const Seen& l : Lines(M)) {
      std::ostringstream line;
      line << "  " << l;
      seen.push_back(line.str());
    }
  }
  for (const clu1* C = PartitionList; C; C = C->nasl) {
    std::string s = "C " + C->vsebina + ":";
    for (int32_t v : Classes(C)) s += " " + IntStr(v);
    seen.push_back(s);
  }
  for (const hier* H = HierarchyList; H; H = H->nasl) {
    seen.push_back("H " + H->vsebina);
    for (const std::string& node : Nodes(H)) seen.push_back("  " + node);
  }
  seen.push_back("current N" + IntStr(CurrentNetwork->oznaka_tabele) + " C" +
                 IntStr(CurrentPartition->oznaka_tabele) + " H" +
                 IntStr(CurrentHierarchy->oznaka_tabele));
  seen.push_back("constants " + RealStr(ReportedConstants[1], 0, 3) + " " +
                 RealStr(ReportedConstants[2], 0, 3) + " " + RealStr(ReportedConstants[3], 0, 3));
  // The elapsed times of the report blocks are masked.
  for (const std::string& line : ui.reportLines)
    seen.push_back("R " + std::regex_replace(line, std::regex("\\d+:\\d\\d:\\d\\d"), "h:mm:ss"));
  for (const std::string& line : LogLines()) seen.push_back("L " + line);
  for (const std::string& w : ui.warnings) seen.push_back("W " + w);
  const std::vector<std::string> expected = {
      "N              /0: v1 v2 v3 v4 v5 v6",
      "  1>2 2 r1 []",
      "  2>1 5 r1 []",
      "  2-3 1 r1 []",
      "  3>4 1 r1 []",
      "  4>2 3 r1 []",
      "  4>4 7 r1 []",
      "  4>5 2 r1 []",
      "  5>6 1 r1 []",
      "  6>5 4 r2 []",
      "N 2. Bidirected Arcs to Edges (MIN) of N1 (6) /0: v1 v2 v3 v4 v5 v6",
      "  1-2 2 r1 []",
      "  2-3 1 r1 []",
      "  3>4 1 r1 []",
      "  4>2 3 r1 []",
      "  4>5 2 r1 []",
      "  5-6 1 r2 []",
      "N 3. Edges of N2 (6) /0: v1 v2 v3 v4 v5 v6",
      "  1-2 2 r1 []",
      "  2-3 1 r1 []",
      "  5-6 1 r2 []",
      "N 4. Shrinking N2 according to C1 [1,0] (3) /0: #v1 v4 #v5",
      "  1-1 3 r1 []",
      "  1>2 1 r1 []",
      "  2>1 3 r1 []",
      "  2>3 2 r1 []",
      "  3-3 1 r2 []",
      "N 5. Bidirected Arcs to Edges (MIN) of N4 (3) /0: #v1 v4 #v5",
      "  1-2 1 r1 []",
      "  2>3 2 r1 []",
      "N 6. Edges of N5 (3) /0: #v1 v4 #v5",
      "  1-2 1 r1 []",
      "N 7. Shrinking N5 according to C2 [1,0] (2) /0: ##v1 #v5",
      "  1-1 1 r1 []",
      "  1>2 2 r1 []",
      "N 8. Bidirected Arcs to Edges (MIN) of N7 (2) /0: ##v1 #v5",
      "  1>2 2 r1 []",
      "N 9. Edges of N8 (2) /0: ##v1 #v5",
      "C 1. Weak Components of N3 [>=1] (6, comp.=3): 1 1 1 2 3 3",
      "C 2. Weak Components of N6 [>=1] (3, comp.=2): 1 1 2",
      "C 3. Strong Components of N8 [>=1] (2, comp.=2): 1 2",
      "H 1. Symmetric-Acyclic Decomposition of N1 (6)",
      "  Root/6",
      "  .##v1/4 4",
      "  ..#v1/3 1 2 3",
      "  .#v5/2 5 6",
      "current N8 C3 H1",
      "constants 2.000 1.000 0.500",
      "R ",
      "R ==============================================================================",
      "R Converting bidirectional Arcs to Edges",
      "R ==============================================================================",
      "R  Working...",
      "R  100.00% finished.",
      "R  Time spent:  h:mm:ss",
      "R ",
      "R ==============================================================================",
      "R Weak Components",
      "R ==============================================================================",
      "R  Working...",
      "R  Number of components: 3",
      "R  Size of the largest component: 3 vertices (50.000%).",
      "R  Time spent:  h:mm:ss",
      "R ",
      "R ==============================================================================",
      "R Shrinking",
      "R ==============================================================================",
      "R  Working...",
      "R  100.00% shrinking lines finished.    Time spent: h:mm:ss",
      "R  100.00% shrinking vertices finished. Time spent: h:mm:ss",
      "R  Time spent:  h:mm:ss",
      "R ",
      "R ==============================================================================",
      "R Converting bidirectional Arcs to Edges",
      "R ==============================================================================",
      "R  Working...",
      "R  100.00% finished.",
      "R  Time spent:  h:mm:ss",
      "R ",
      "R ==============================================================================",
      "R Weak Components",
      "R ==============================================================================",
      "R  Working...",
      "R  Number of components: 2",
      "R  Size of the largest component: 2 vertices (66.667%).",
      "R  Time spent:  h:mm:ss",
      "R ",
      "R ==============================================================================",
      "R Shrinking",
      "R ==============================================================================",
      "R  Working...",
      "R  100.00% shrinking lines finished.    Time spent: h:mm:ss",
      "R  100.00% shrinking vertices finished. Time spent: h:mm:ss",
      "R  Time spent:  h:mm:ss",
      "R ",
      "R ==============================================================================",
      "R Converting bidirectional Arcs to Edges",
      "R ==============================================================================",
      "R  Working...",
      "R  100.00% finished.",
      "R  Time spent:  h:mm:ss",
      "R ",
      "R ==============================================================================",
      "R Strong Components",
      "R ==============================================================================",
      "R  Working...",
      "R  Number of components: 2",
      "R  Size of the largest component: 1 vertices (50.000%).",
      "R  Time spent:  h:mm:ss",
      "L H 1 SYMACIKL 1 (6)",
  };
  EXPECT_EQ(seen, expected);
}

}  // namespace
}  // namespace omrex

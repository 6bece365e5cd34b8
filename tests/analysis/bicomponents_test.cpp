/*
 * Checks the division of a network's lines into biconnected components, through the command
 * BiconnectedComponents and through ComputeBicomponents, which it can be compared with directly.
 * Command tests look at the relation numbers written on the lines and at the vector, partition,
 * hierarchy, titles and log that come with them. Tests of the number limit, random networks and
 * very deep searches call ComputeBicomponents, whose result is indexed by pool id for lines and by
 * vertex number, from 1, for vertices. Bicomponents are numbered as the search completes them, so
 * expected numbers depend on the search order.
 */
#include "analysis/bicomponents.h"

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "analysis/bicomponents_commands.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "netops/netops_test_support.h"

namespace omrex {
namespace {

class BicomponentsTest : public test::NetworkCommandTest {
 protected:
  // One number per line in the order ForEachLine visits them, which the expected lists take to be
  // the order of adding.
  static std::vector<int32_t> Relations(const net1* N) {
    std::vector<int32_t> out;
    ForEachLine(N, [&](const lines* l) { out.push_back(l->nnum); });
    return out;
  }
  template <class T>
  static std::vector<T> Tail(const std::vector<T>& v) {
    return std::vector<T>(v.begin() + 1, v.end());
  }
  // Lists the nodes on the level below the top one. Members are sorted because their stored order
  // does not matter here; the order of the nodes is kept, since it must follow the bicomponent
  // numbers.
  static std::vector<std::vector<int32_t>> Nodes(const hier* H) {
    std::vector<std::vector<int32_t>> out;
    for (const vozel* c = H->k->naprej; c; c = c->desno) {
      std::vector<int32_t> members;
      ForEachMember(c->cluster, [&](int32_t v) { members.push_back(v); });
      std::sort(members.begin(), members.end());
      out.push_back(members);
    }
    return out;
  }
};

// Articulation points by removing each vertex in turn from the simple undirected view.
std::set<int32_t> ArticulationPointsByRemoval(const net1* N) {
  const int32_t n = N->dimen;
  std::vector<std::set<int32_t>> adj(static_cast<size_t>(n) + 1);
  ForEachLine(N, [&](const lines* l) {
    // A loop cannot connect anything, and the sets swallow parallel lines.
    if (l->i == l->j) return;
    adj[l->i].insert(l->j);
    adj[l->j].insert(l->i);
  });
  // Counts connected components as if the vertex removed were absent. No vertex has number 0, so
  // components(0) counts the whole network.
  auto components = [&](int32_t removed) {
    std::vector<uint8_t> seen(static_cast<size_t>(n) + 1, 0);
    int32_t count = 0;
    for (int32_t s = 1; s <= n; ++s) {
      if (s == removed || seen[s]) continue;
      ++count;
      std::vector<int32_t> stack{s};
      // Marked when pushed, so a vertex enters the stack at most once.
      seen[s] = 1;
      while (!stack.empty()) {
        const int32_t v = stack.back();
        stack.pop_back();
        for (int32_t w : adj[v])
          if (w != removed && !seen[w]) {
            seen[w] = 1;
            stack.push_back(w);
          }
      }
    }
    return count;
  };
  const int32_t all = components(0);
  std::set<int32_t> out;
  // Removing an end vertex of a path leaves the count as it was; removing 2 from 1-2-3 raises it
  // from 1 to 2. One full search per vertex is affordable only on small networks.
  for (int32_t v = 1; v <= n; ++v)
    if (!adj[v].empty() && components(v) > all) out.insert(v);
  return out;
}

TEST_F(BicomponentsTest, TwoTrianglesSharingAVertex) {
  BuildWith(5, {{1, 2, 1, true}, {2, 3, 1, true}, {3, 1, 1, true},
                {3, 4, 1, true}, {4, 5, 1, true}, {5, 3, 1, true}});
  // With false as the last argument the numbers go onto the lines of N1 itself and no new network
  // is made.
  ASSERT_TRUE(BiconnectedComponents(true, true, true, 3, false));
  // The search from 1 goes to 3 first and completes the triangle 3-4-5 first.
  EXPECT_EQ(Relations(CurrentNetwork), (std::vector<int32_t>{2, 2, 2, 1, 1, 1}));
  // The number of bicomponents each vertex lies in; vertex 3, shared by both triangles, has 2.
  EXPECT_EQ(Tail(CurrentVector->p), (std::vector<double>{1, 1, 2, 1, 1}));
  // A vertex in exactly one bicomponent gets its number, and the shared vertex 3 gets the marker
  // 999999998.
  EXPECT_EQ(Tail(CurrentPartition->p), (std::vector<int32_t>{2, 2, 999999998, 1, 1}));
  EXPECT_EQ(Nodes(CurrentHierarchy), (std::vector<std::vector<int32_t>>{{3, 4, 5}, {1, 2, 3}}));
  EXPECT_EQ(CurrentHierarchy->k->naprej->ime, "1");
  EXPECT_EQ(CurrentHierarchy->k->naprej->id, 1);
  // Vertex 3 is counted in both nodes, 3 + 3 = 6, while the dimension stays 5.
  EXPECT_EQ(CurrentHierarchy->k->num, 6);
  EXPECT_EQ(CurrentHierarchy->dimen, 5);
  EXPECT_EQ(ReportedConstants[1], 2);
  EXPECT_EQ(CurrentNetwork->vsebina, "1. Biconnected Components of N1 [>=3] (5, comp.=2)");
  EXPECT_EQ(CurrentHierarchy->vsebina, "1. Biconnected Components of N1 [>=3] (5, comp.=2)");
  EXPECT_EQ(CurrentPartition->vsebina, "1. Vertices belonging to exactly one bicomponent of N1 (5)");
  EXPECT_EQ(CurrentVector->vsebina, "1. Articulation points in N1 (5)");
  EXPECT_EQ(LastLogLine(), "N 1 BIC 1 [3] (5)");
  EXPECT_EQ(ui.reportLines.back(),
            " Partition of lines according to biconnected components stored as a Multiple "
            "Relation Network.");
}

TEST_F(BicomponentsTest, MinimumSizeDecidesWhetherABridgeIsABicomponent) {
  struct Case {
    // The bridge 3-4 has two vertices. With minimum 3 it gets 0 and uses up no number, so the near
    // triangle is 2; with minimum 2 the bridge is 2 and the near triangle 3.
    int32_t minSize;
    std::vector<int32_t> relations;  // triangle, bridge, triangle in line order
    int32_t count;
  };
  // The search completes the far triangle first, then the bridge, then the near one.
  for (const Case& c : {Case{3, {2, 2, 2, 0, 1, 1, 1}, 2}, Case{2, {3, 3, 3, 2, 1, 1, 1}, 3}}) {
    // Both cases expect the source to be network 1 and the result network 2, so numbering has to
    // begin anew.
    Fresh();
    BuildWith(6, {{1, 2, 1, true}, {2, 3, 1, true}, {3, 1, 1, true}, {3, 4, 1, true},
                  {4, 5, 1, true}, {5, 6, 1, true}, {6, 4, 1, true}});
    ASSERT_TRUE(BiconnectedComponents(false, true, true, c.minSize, true));
    EXPECT_EQ(CurrentNetwork->oznaka_tabele, 2);
    EXPECT_EQ(Relations(CurrentNetwork), c.relations);
    EXPECT_EQ(Relations(Network(1)), std::vector<int32_t>(7, 1));  // the source is unchanged
    EXPECT_EQ(ReportedConstants[1], c.count);
    EXPECT_EQ(LastLogLine(), "N 2 BIC1 1 [" + std::to_string(c.minSize) + "] (6)");
    // With false as the first argument no hierarchy is made.
    EXPECT_EQ(ListLength(HierarchyList), 0);
  }
}

TEST_F(BicomponentsTest, FurtherLinesTakeTheNumberOfTheirTwin) {
  // Three parallel lines between 1 and 2 (one an arc) and a triangle 2-3-4; vertex 5 alone.
  BuildWith(5, {{1, 2, 1, true}, {2, 1}, {1, 2, 1, true}, {2, 3, 1, true}, {3, 4, 1, true},
                {4, 2, 1, true}});
  ASSERT_TRUE(BiconnectedComponents(true, true, true, 2, false));
  EXPECT_EQ(Relations(CurrentNetwork), (std::vector<int32_t>{2, 2, 2, 1, 1, 1}));
  // The three parallel lines form one bicomponent, so vertex 1 counts 1. Vertex 2 is also in the
  // triangle and counts 2, and vertex 5, without lines, counts 0.
  EXPECT_EQ(Tail(CurrentVector->p), (std::vector<double>{1, 2, 1, 1, 0}));
  EXPECT_EQ(Tail(CurrentPartition->p), (std::vector<int32_t>{2, 999999998, 1, 1, 0}));
  // A loop at a root stays without a number; a loop further down joins its bicomponent.
  BuildWith(3, {{1, 1, 1, true}, {1, 2, 1, true}, {2, 2}, {2, 3, 1, true}, {3, 1, 1, true}});
  ASSERT_TRUE(BiconnectedComponents(false, false, false, 2, false));
  EXPECT_EQ(Relations(CurrentNetwork), (std::vector<int32_t>{0, 1, 1, 1, 1}));
}

TEST_F(BicomponentsTest, LinesOfEverySegmentOfTheLinePoolGetTheirNumbers) {
  // The pool's segments start at windows of line ids: the ids between them belong to no
  // line. A reader reserves room for its lines in a segment of their own, and a copy of
  // many lines fills several segments.
  kaz N = BuildWith(4, {{1, 2, 1, true}});
  // Comes after the first line was added, so that this line and the next three lie in different
  // segments.
  N->pool.reserve(8);
  for (auto [a, b] : {std::pair{2, 3}, {3, 1}, {3, 4}}) Add(N, {a, b, 1, true});
  ASSERT_TRUE(BiconnectedComponents(false, false, false, 2, false));
  EXPECT_EQ(Relations(N), (std::vector<int32_t>{2, 2, 2, 1}));
  kaz M = Build(5000);
  for (int32_t v = 1; v < 5000; ++v) Add(M, {v, v + 1, 1, true});
  Add(M, {5000, 1, 1, true});
  // The last argument true puts the numbers on a copy, and that copy of 5000 lines is what gets
  // checked.
  ASSERT_TRUE(BiconnectedComponents(false, false, false, 3, true));
  EXPECT_EQ(Relations(CurrentNetwork), std::vector<int32_t>(5000, 1));
}

TEST_F(BicomponentsTest, RelationNumbersStartAgainAfterTheLargest) {
  // Four separate triangles; relation numbers 1 and 2 only.
  kaz N = Build(12);
  for (int32_t t = 0; t < 4; ++t)
    for (auto [a, b] : {std::pair{1, 2}, {2, 3}, {3, 1}}) Add(N, {3 * t + a, 3 * t + b, 1, true});
  int wraps = 0;
  BicomponentParams p{.minSize = 3, .maxRelation = 2};
  // The callback holds a reference to wraps, which therefore must outlive the computation.
  p.relationWrap = [&] { ++wraps; };
  const BicomponentResult r = ComputeBicomponents(*N, p);
  EXPECT_EQ(r.components, 4);
  // The first two triangles use up 1 and 2, the third starts again at 1 and the fourth gets 2: one
  // wrap for four components.
  EXPECT_EQ(wraps, 1);
  std::vector<int32_t> relations;
  // The result is indexed by pool id, not by the position of a line in the walk.
  ForEachLine(N, [&](const lines* l) { relations.push_back(r.relation[N->pool.idOf(l)]); });
  EXPECT_EQ(relations, (std::vector<int32_t>{1, 1, 1, 2, 2, 2, 1, 1, 1, 2, 2, 2}));
  // The vertices keep the full component numbers 1 to 4; only the numbers of the lines wrap.
  EXPECT_EQ(Tail(r.last), (std::vector<int32_t>{1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4}));
  EXPECT_EQ(RelationWrapLines(MaxRelationNumber),
            (std::vector<std::string>{
                " Warning! Maximum number of relations reached...",
                "          ...Relation numbers are computed modulo 2147483647...",
                "             ...Several bi-components get the same relation number."}));
}

TEST_F(BicomponentsTest, ArticulationPointsAsFoundByRemovingVertices) {
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    std::mt19937 rng(seed);
    const int32_t n = 8 + static_cast<int32_t>(rng() % 20);
    kaz N = Build(n);
    const int32_t m = n + static_cast<int32_t>(rng() % (n + 1));
    for (int32_t k = 0; k < m; ++k) {
      const int32_t u = 1 + static_cast<int32_t>(rng() % n), v = 1 + static_cast<int32_t>(rng() % n);
      // Nothing keeps u and v apart or pairs from repeating, so loops and parallel lines can
      // occur, as arcs or as edges.
      Add(N, {u, v, 1, rng() % 2 == 0});
    }
    // Minimum size 2 lets bridges count. With 3, a vertex where two bridges meet would be in no
    // bicomponent and its articulation would go unnoticed.
    const BicomponentResult r = ComputeBicomponents(*N, {.minSize = 2});
    std::set<int32_t> found;
    for (int32_t v = 1; v <= n; ++v)
      if (r.count[v] > 1) found.insert(v);
    EXPECT_EQ(found, ArticulationPointsByRemoval(N)) << seed;
    // Every line between two different vertices has a bicomponent.
    ForEachLine(N, [&](const lines* l) {
      // Loops are left out because a loop at a root keeps relation 0.
      if (l->i != l->j) {
        EXPECT_GT(r.relation[N->pool.idOf(l)], 0) << seed;
      }
    });
  }
}

TEST_F(BicomponentsTest, DeepPathsNeedNoCallStack) {
  // A path of 300000 vertices closed into a cycle: one bicomponent of every vertex.
  const int32_t n = 300000;
  kaz N = Build(n);
  for (int32_t v = 1; v < n; ++v) Add(N, {v, v + 1, 1, true});
  Add(N, {n, 1, 1, true});
  // A search that called itself for each vertex could go 300000 calls deep on this cycle.
  const BicomponentResult r = ComputeBicomponents(*N, {.minSize = 3});
  EXPECT_EQ(r.components, 1);
  // As there is only one component, a smallest count of 1 means that every vertex is in it.
  EXPECT_EQ(*std::min_element(r.count.begin() + 1, r.count.end()), 1);
}

}  // namespace
}  // namespace omrex

#include "clustering/dissimilarities.h"

#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "clustering/dissimilarities_commands.h"
#include "model/core/memory_status.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "netops/netops_test_support.h"

namespace omrex {
namespace {

class DissimilaritiesTest : public test::NetworkCommandTest {
 protected:
  static double Measure(const net1& N, NeighbourDissimilarity p, int32_t u, int32_t v) {
    DissimilarityComparer c(N, p);
    c.Prepare(u);
    return c.Compare(v);
  }
  static skupina* Cluster(std::initializer_list<int32_t> members) {
    skupina* S = NewCluster(ClusterList, CurrentCluster);
    for (int32_t v : members) AppendMember(S->k, v);
    S->dimen = static_cast<int32_t>(members.size());
    return S;
  }
};

TEST_F(DissimilaritiesTest, NeighbourhoodMeasuresOnSmallCases) {
  struct Case {
    const char* what;
    std::vector<L> lines;
    int32_t n;
    NeighbourDissimilarity p;
    int32_t u, v;
    double expected;
  };
  const std::vector<Case> cases = {
      {"same neighbours", {{1, 3, 1, true}, {2, 3, 1, true}}, 3, {.measure = 2}, 1, 2, 0},
      {"same neighbours d4", {{1, 3, 1, true}, {2, 3, 1, true}}, 3, {.measure = 4}, 1, 2, 0},
      {"adjacent pair exchanges places", {{1, 2, 1, true}}, 2, {.measure = 2}, 1, 2, 0},
      {"two isolated vertices", {}, 2, {.measure = 3}, 1, 2, 1},
      {"a vertex with itself", {}, 2, {.measure = 3}, 1, 1, 0},
      // Degrees 3, 3, 1, 1, 1, 1 (All): d1 divides by 6; N(1) = {3,4,5}, N(2) = {3,6,1}...
      {"d1 by the two largest degrees",
       {{1, 3, 1, true}, {1, 4, 1, true}, {1, 5, 1, true}, {2, 3, 1, true}, {2, 6, 1, true},
        {2, 5, 1, true}},
       6, {.measure = 1, .mode = 1}, 1, 2, 2.0 / 6},
      // All: an edge is an in-line and an out-line of N(u), but counts once in the degree:
      // N(1) = {3 in, 3 out}, N(2) = {4 in, 4 out}, D1 = D2 = 1, so d1 = 4 / 2.
      {"d1 All, an edge once in the degrees", {{1, 3, 1, true}, {2, 4, 1, true}}, 4,
       {.measure = 1, .mode = 2}, 1, 2, 2},
      // Arcs 1->3, 4->1, 2->5, edges 1-2, 2-3, 3-4: the degrees in All are 3, 3, 3, 2, 1,
      // and of the six lines of N(1) and N(2) three stay unpaired: 3 / (3 + 3).
      {"d1 All divides by the degrees of lines", {{1, 3}, {4, 1}, {2, 5}, {1, 2, 1, true},
        {2, 3, 1, true}, {3, 4, 1, true}}, 5, {.measure = 1, .mode = 2}, 1, 2, 0.5},
      {"d1 All with include grows each degree by 2", {{1, 3}, {4, 1}, {2, 5}, {1, 2, 1, true},
        {2, 3, 1, true}, {3, 4, 1, true}}, 5, {.measure = 1, .mode = 2, .include = true}, 1, 2,
       3.0 / 10},
      // In: N(1) = {3}, N(2) = {3, 4}: d3 = 1 / 3, d4 = 1 / 2.
      {"in-neighbours d3", {{3, 1}, {3, 2}, {4, 2}, {1, 4}}, 4, {.measure = 3, .mode = 0}, 1, 2, 1.0 / 3},
      {"in-neighbours d4", {{3, 1}, {3, 2}, {4, 2}, {1, 4}}, 4, {.measure = 4, .mode = 0}, 1, 2, 0.5},
      // Multiple lines match as multisets: one line of 1 to 3, three of 2 to 3.
      {"multiple lines d2", {{1, 3, 1, true}, {2, 3, 1, true}, {2, 3, 1, true}, {2, 3, 1, true}},
       3, {.measure = 2, .mode = 1}, 1, 2, 2.0 / 3},
      {"multiple lines d3", {{1, 3, 1, true}, {2, 3, 1, true}, {2, 3, 1, true}, {2, 3, 1, true}},
       3, {.measure = 3, .mode = 1}, 2, 1, 0.5},
      // The include option pairs the two vertices themselves: {1, 3} against {2, 3}.
      {"include", {{1, 3, 1, true}, {2, 3, 1, true}, {2, 4, 1, true}}, 4,
       {.measure = 2, .mode = 1, .include = true}, 1, 2, 1.0 / 3},
      // d5 with p = 0 ignores the line between u and v and their loops.
      {"d5 p=0", {{1, 2, 5, true}, {1, 1, 3}, {1, 3, 2, true}, {2, 3, 2, true}}, 3,
       {.measure = 5, .p = 0}, 1, 2, 0},
      // p = 1: a_1[2] = 5, a_2[1] = 5, a_1[1] = 3 (loop), a_2[2] = 0: sqrt(9).
      {"d5 p=1", {{1, 2, 5, true}, {1, 1, 3}, {1, 3, 2, true}, {2, 3, 2, true}}, 3,
       {.measure = 5, .p = 1}, 1, 2, 3},
      // d6: |a_1[3] - a_2[3]| + |b_1[3] - b_2[3]| = 1 + 1 and the root of it.
      {"d6", {{1, 3, 3, true}, {2, 3, 2, true}}, 3, {.measure = 6, .p = 1}, 1, 2, std::sqrt(2.0)},
      // Normalized profiles of 1 and 2 both put all their weight on 3.
      {"d6 normalized", {{1, 3, 3, true}, {2, 3, 2, true}}, 3,
       {.measure = 6, .normalize = true, .p = 1}, 1, 2, 0},
  };
  for (const Case& c : cases) {
    Fresh();
    kaz N = Build(c.n);
    for (const L& l : c.lines) Add(N, l);
    EXPECT_NEAR(Measure(*N, c.p, c.u, c.v), c.expected, 1e-12) << c.what;
  }
}

// d2 and d3 are the Jaccard and Dice dissimilarities of the neighbour sets after the
// exchange of u and v (scipy's jaccard and dice on the indicator vectors); with multiple
// lines every measure stays within [0, 1], but d1 in All within [0, 2].
TEST_F(DissimilaritiesTest, MatchJaccardAndDiceOnRandomGraphs) {
  const int32_t n = 30;
  kaz N = Build(n);
  std::mt19937 rng(5);
  std::set<std::pair<int, int>> seen;
  for (int k = 0; k < 120; ++k) {
    int a = static_cast<int>(rng() % n) + 1, b = static_cast<int>(rng() % n) + 1;
    if (a == b || !seen.insert({std::min(a, b), std::max(a, b)}).second) continue;
    Add(N, {a, b, 1, true});
  }
  auto neighbours = [&](int32_t x, int32_t u, int32_t v) {
    std::set<int32_t> s;
    ForEachLineAt(N, x, ModeAll, [&](linesp l) {
      int32_t w = OtherEnd(l, x);
      if (x == v) w = w == v ? u : w == u ? v : w;
      s.insert(w);
    });
    return s;
  };
  for (int32_t u = 1; u <= n; ++u)
    for (int32_t v = 1; v <= n; ++v) {
      const std::set<int32_t> A = neighbours(u, u, v), B = neighbours(v, u, v);
      std::vector<int32_t> common;
      std::set_intersection(A.begin(), A.end(), B.begin(), B.end(), std::back_inserter(common));
      const double c = static_cast<double>(common.size());
      const double un = static_cast<double>(A.size() + B.size()) - c;
      if (un == 0) continue;
      EXPECT_NEAR(Measure(*N, {.measure = 2, .mode = 1}, u, v), (un - c) / un, 1e-12);
      EXPECT_NEAR(Measure(*N, {.measure = 3, .mode = 1}, u, v),
                  (un - c) / static_cast<double>(A.size() + B.size()), 1e-12);
    }
  for (int k = 0; k < 60; ++k) Add(N, {static_cast<int>(rng() % n) + 1, static_cast<int>(rng() % n) + 1});
  for (int32_t measure = 1; measure <= 4; ++measure)
    for (uint8_t mode = 0; mode <= 2; ++mode)
      for (int32_t u = 1; u <= n; ++u)
        for (int32_t v = 1; v <= n; ++v) {
          const double d = Measure(*N, {.measure = measure, .mode = mode, .include = u % 2 == 0}, u, v);
          ASSERT_GE(d, 0) << measure << " " << u << " " << v;
          // In All the neighbourhood holds an edge twice and the degrees once.
          ASSERT_LE(d, measure == 1 && mode == 2 ? 2 : 1) << measure << " " << u << " " << v;
        }
}

TEST_F(DissimilaritiesTest, ClusterMatrixReportAndReplay) {
  kaz N = BuildWith(4, {{1, 3, 1, true}, {2, 3, 1, true}, {2, 4, 1, true}});
  Cluster({3, 1, 2});
  ASSERT_TRUE(ClusterDissimilarities({.params = {.measure = 2, .mode = 1}, .undirected = true,
                                      .reportMatrix = true}));
  kaz R = CurrentNetwork;
  ASSERT_NE(R, N);
  EXPECT_EQ(R->dimen, 3);
  EXPECT_EQ(R->vsebina,
            "2. Dissimilarity d2 [Output] among vertices in Cluster1 according to N1 (3)");
  // Rows in cluster order, indented by 7 blanks per earlier row.
  const auto& r = ui.reportLines;
  const auto row = std::find_if(r.begin(), r.end(), [](const std::string& s) {
    return s.starts_with("     1        ");
  });
  ASSERT_NE(row, r.end());
  EXPECT_EQ(*row, "     1" + std::string(8, ' ') + "0.0000 0.5000 ");
  // N(3) = {1, 2}; 1's line to 3 stands for a line to 1: 1 - 1/2. Lines only above
  // 0.0001, as edges between the builder's numbers (1 -> 1, 2 -> 2, 3 -> 3).
  std::vector<Seen> lines = Lines(R);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], (Seen{1, 3, true, 0.5, 1, ""}));
  EXPECT_DOUBLE_EQ(lines[1].value, 2.0 / 3);
  EXPECT_EQ(lines[2], (Seen{1, 2, true, 0.5, 1, ""}));
  const std::string log = LastLogLine();
  EXPECT_EQ(log, "N 2 DISS 1 1 [2 1 TRUE FALSE TRUE FALSE 1] (4)");
  CurrentNetwork = N;
  ASSERT_TRUE(Replay(DissimilarityCommands(), log));
  EXPECT_EQ(Lines(CurrentNetwork), lines);
}

// The direction of a replayed line stays the direction of later commands, as the menu's
// submenu leaves it.
TEST_F(DissimilaritiesTest, ReplaySetsTheLineDirection) {
  kaz N = BuildWith(4, {{1, 3, 1, true}, {2, 3, 1, true}, {2, 4, 1, true}});
  Cluster({3, 1, 2});
  LineDirection = 2;
  ASSERT_TRUE(Replay(DissimilarityCommands(), "N 2 DISS 1 1 [2 0 TRUE FALSE FALSE FALSE 1] (4)"));
  EXPECT_EQ(LineDirection, 0);
  EXPECT_EQ(CurrentNetwork->vsebina,
            "2. Dissimilarity d2 [Input] among vertices in Cluster1 according to N1 (3)");
  CurrentNetwork = N;
  ASSERT_TRUE(Replay(DissimilarityCommands(), "N 3 DISSIMLINE 1 [3 1 FALSE FALSE 1 1] (4)"));
  EXPECT_EQ(LineDirection, 1);
}

// A direction no item offers, a flag other than 0 and 1, and a number that no field
// takes refuse the line: nothing is made, the direction stays, and the run goes on. The
// new-network flag decides whether the result is a copy.
TEST_F(DissimilaritiesTest, ReplayRefusesValuesNoItemOffers) {
  kaz N = BuildWith(4, {{1, 3, 1, true}, {2, 3, 1, true}, {2, 4, 1, true}});
  Cluster({3, 1, 2});
  for (const char* line : {"N 2 DISS 1 1 [2 3 TRUE FALSE FALSE FALSE 1] (4)",
                           "N 2 DISS 1 1 [2 -1 TRUE FALSE FALSE FALSE 1] (4)",
                           "N 2 DISS 1 1 [2 257 TRUE FALSE FALSE FALSE 1] (4)",
                           "N 2 DISS 1 1 [7 2 TRUE FALSE FALSE FALSE 1] (4)",
                           "N 2 DISSIMLINE 1 [3 1 FALSE FALSE 1.5 1] (4)",
                           "N 2 DISSVEC 1 1 [11,1] (4)"}) {
    SCOPED_TRACE(line);
    LineDirection = 1;
    ui.warnings.clear();
    EXPECT_TRUE(Replay(DissimilarityCommands(), line));
    EXPECT_EQ(ui.warnings, std::vector<std::string>{"Error in line: " + std::string(line)});
    EXPECT_EQ(LineDirection, 1);
    EXPECT_EQ(ListLength(NetworkList), 1);
  }
  ASSERT_TRUE(Replay(DissimilarityCommands(), "N 1 DISSIMLINE 1 [3 0 FALSE FALSE 1 0] (4)"));
  EXPECT_EQ(ListLength(NetworkList), 1);
  EXPECT_EQ(CurrentNetwork, N);
  EXPECT_EQ(LastLogLine(), "N 1 DISSIMLINE 1 [3 0 FALSE FALSE 1 0] (4)");
}

// The weight p of the pair's own terms runs as any number, as the routine sums it (the
// dialog asks 0, 1 or 2); a new-network flag is a Boolean, true for any number but 0 (logged
// as the command's 1).
TEST_F(DissimilaritiesTest, ReplayRunsTheWeightAndTheFlagAsTheRoutineReadsThem) {
  BuildWith(4, {{1, 3, 1, true}, {2, 3, 1, true}, {2, 4, 1, true}});
  Cluster({3, 1, 2});
  const struct {
    const char* line;
    const char* logged;
  } cases[] = {
      {"N 2 DISS 1 1 [5 2 TRUE FALSE FALSE FALSE 7] (4)",
       "N 2 DISS 1 1 [5 2 TRUE FALSE FALSE FALSE 7] (4)"},
      {"N 2 DISS 1 1 [6 2 TRUE FALSE FALSE TRUE -1] (4)",
       "N 3 DISS 1 1 [6 2 TRUE FALSE FALSE TRUE -1] (4)"},
      {"N 2 DISSIMLINE 1 [3 1 FALSE FALSE 1 2] (4)", "N 4 DISSIMLINE 1 [3 1 FALSE FALSE 1 1] (4)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ui.warnings.clear();
    CurrentNetwork = NetworkList;
    const int32_t networks = ListLength(NetworkList);
    ASSERT_TRUE(Replay(DissimilarityCommands(), c.line));
    EXPECT_TRUE(ui.warnings.empty());
    EXPECT_EQ(ListLength(NetworkList), networks + 1);
    EXPECT_EQ(LastLogLine(), c.logged);
  }
}

TEST_F(DissimilaritiesTest, ClusterMemberOutsideTheNetworkIsRefused) {
  for (int32_t bad : {5, 0}) {
    Fresh();
    BuildWith(4, {{1, 2}});
    Cluster({1, bad});
    EXPECT_FALSE(ClusterDissimilarities({.params = {.measure = 1}}));
    EXPECT_EQ(ListLength(NetworkList), 1);
    ASSERT_EQ(ui.warnings.size(), 1u);
    EXPECT_EQ(ui.warnings[0], "Error: Number in cluster larger than dimension of network!");
  }
}

// A cluster whose pairs the memory cannot hold as lines is refused before anything is made;
// a small one fits in the same memory.
TEST_F(DissimilaritiesTest, ClusterTooLargeForTheMemoryIsRefused) {
  kaz N = Build(2000);
  for (int32_t v = 1; v <= 2000; ++v) Add(N, {v, v % 2000 + 1, 1, true});
  skupina* S = NewCluster(ClusterList, CurrentCluster);
  for (int32_t v = 1; v <= 2000; ++v) AppendMember(S->k, v);
  S->dimen = 2000;
  SetAvailableMemoryForTests(int64_t{1} << 20);
  EXPECT_FALSE(ClusterDissimilarities({.params = {.measure = 2}, .undirected = true}));
  EXPECT_EQ(ListLength(NetworkList), 1);
  ASSERT_EQ(ui.warnings.size(), 1u);
  EXPECT_EQ(ui.warnings[0],
            "Dissimilarities among 2000 vertices would need up to 2001000 lines, more than the memory can hold.");
  EXPECT_TRUE(ui.reportLines.empty());
  CurrentNetwork = N;
  Cluster({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  EXPECT_TRUE(ClusterDissimilarities({.params = {.measure = 2}, .undirected = true}));
  SetAvailableMemoryForTests(std::nullopt);
  EXPECT_EQ(ListLength(NetworkList), 2);
  EXPECT_EQ(CurrentNetwork->dimen, 10);
}

TEST_F(DissimilaritiesTest, LineValuesReplacedOnceEachFromTheSource) {
  // d5 reads line values: in place, the values must come from the network as it was.
  kaz N = BuildWith(3, {{1, 2, 4, true}, {2, 3, 1, true}, {1, 3, 2, true}, {3, 3, 7}});
  const NeighbourDissimilarity p{.measure = 5, .p = 1};
  std::vector<double> expected;
  ForEachLine(N, [&](linesp l) { expected.push_back(Measure(*N, p, l->i, l->j)); });
  ASSERT_TRUE(NetworkDissimilarities(p, false));
  EXPECT_EQ(CurrentNetwork, N);
  EXPECT_EQ(Values(N), expected);
  EXPECT_EQ(N->vsebina, "1. Dissimilarity d5 [p=1]  in N1 (3)");
  EXPECT_EQ(LastLogLine(), "N 1 DISSIMLINE 1 [5 2 FALSE FALSE 1 0] (3)");
}

TEST_F(DissimilaritiesTest, VectorMeasuresOnLines) {
  kaz N = BuildWith(3, {{1, 2}, {2, 3, 1, true}, {1, 3}});
  auto vector = [](std::vector<double> x) {
    vec* V = NewVector(VectorList, CurrentVector, static_cast<int32_t>(x.size()));
    std::copy(x.begin(), x.end(), V->p.begin() + 1);
  };
  vector({1, 4, 0});
  vector({2, 0, 0});
  vector({9, 9, 9});  // not in the cluster
  Cluster({1, 2});
  const double e12 = std::sqrt(9.0 + 4.0);
  struct Case {
    int32_t measure;
    std::vector<double> expected;
  } cases[] = {
      {7, {e12, 4, std::sqrt(1.0 + 4.0)}},
      {8, {5, 4, 3}},
      {9, {3.0 / 5 + 1, 1, 1 + 1}},
      // (1 - cos)/2 of (1,2) and (4,0) and of a zero end.
      {10, {(1 - 4 / (std::sqrt(5.0) * 4)) / 2, 1, 1}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(VectorDissimilarities(c.measure, true));
    const std::vector<double> v = Values(CurrentNetwork);
    ASSERT_EQ(v.size(), 3u);
    for (size_t k = 0; k < 3; ++k) EXPECT_NEAR(v[k], c.expected[k], 1e-12) << c.measure << " " << k;
    CurrentNetwork = N;
  }
  EXPECT_EQ(LastLogLine(), "N 5 DISSVEC 1 1 [10,1] (3)");
  Fresh();
  BuildWith(3, {{1, 2}});
  vector({1, 2});
  Cluster({1});
  EXPECT_FALSE(VectorDissimilarities(7, true));
  EXPECT_EQ(ui.warnings.at(0), "All Vectors must be of the same dimension as Network.");
}

}  // namespace
}  // namespace omrex

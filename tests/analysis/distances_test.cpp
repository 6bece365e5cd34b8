#include <deque>
#include <random>
#include <string>
#include <vector>

#include "analysis/distances.h"
#include "analysis/distances_commands.h"
#include "model/core/adjacency_index.h"
#include "model/session/options.h"
#include "netops/netops_test_support.h"

namespace omrex {
namespace {

constexpr int32_t U = Unreached;

class DistancesTest : public test::NetworkCommandTest {
 protected:
  static std::vector<int32_t> P(std::initializer_list<int32_t> values) {
    std::vector<int32_t> v{0};
    v.insert(v.end(), values);
    return v;
  }
  static skupina* Cluster(std::initializer_list<int32_t> members) {
    skupina* S = NewCluster(ClusterList, CurrentCluster);
    for (int32_t m : members) AppendMember(S->k, m);
    S->dimen = static_cast<int32_t>(members.size());
    return S;
  }
  // A directed path 1 -> 2 -> ... -> n.
  static kaz Path(int32_t n, bool edges = false) {
    kaz N = Build(n);
    for (int32_t v = 1; v < n; ++v) AddLine(N, LineSpec{.from = v, .to = v + 1, .edge = edges});
    return N;
  }
  // The search walked on the rings themselves: a first-in first-out queue from s over the
  // out-lines; the vertex dequeued last and the distances.
  static int32_t RingSearch(const net1* N, int32_t s, std::vector<int32_t>& dist) {
    dist.assign(static_cast<size_t>(N->dimen) + 1, U);
    std::deque<int32_t> queue{s};
    dist[s] = 0;
    int32_t last = s;
    while (!queue.empty()) {
      const int32_t v = queue.front();
      queue.pop_front();
      last = v;
      ForEachLineAt(N, v, ModeOut, [&](const lines* l) {
        const int32_t u = OtherEnd(l, v);
        if (dist[u] == U) {
          dist[u] = dist[v] + 1;
          queue.push_back(u);
        }
      });
    }
    return last;
  }
};

TEST_F(DistancesTest, KNeighboursFollowTheDirectionAndTheLimit) {
  kaz N = BuildWith(4, {{1, 2}, {2, 3}, {1, 1}});
  struct Case {
    uint8_t mode;
    int32_t limit;
    std::vector<int32_t> values;
    std::string label;
  };
  const Case cases[] = {
      {ModeOut, 0, P({0, 1, 2, U}), "1. Complete-Output neighbours of vertex 1 in N1 (4)"},
      {ModeIn, 0, P({0, U, U, U}), "2. Complete-Input neighbours of vertex 1 in N1 (4)"},
      {ModeAll, 0, P({0, 1, 2, U}), "3. Complete-All neighbours of vertex 1 in N1 (4)"},
      {ModeOut, 1, P({0, 1, U, U}), "4. 1-Output neighbours of vertex 1 in N1 (4)"},
      {7, 2, P({0, 1, 2, U}), "5. 2-All neighbours of vertex 1 in N1 (4)"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(KNeighbours(1, c.limit, false, c.mode));
    EXPECT_EQ(CurrentPartition->p, c.values) << c.label;
    EXPECT_EQ(CurrentPartition->vsebina, c.label);
  }
  EXPECT_EQ(LastLogLine(), "C 5 NEIG 1 [1,2,7] (4)");
  // A start without lines reaches nothing.
  ASSERT_TRUE(KNeighbours(4, 0, false, ModeAll));
  EXPECT_EQ(CurrentPartition->p, P({U, U, U, 0}));
  EXPECT_EQ(CurrentNetwork, N);
}

TEST_F(DistancesTest, KNeighboursOfAClusterMakeOneObjectPerVertexInside) {
  BuildWith(3, {{1, 2}, {2, 3}});
  skupina* S = Cluster({3, 9, 1, 0, 2});
  ASSERT_TRUE(KNeighbours(0, 0, false, ModeOut));
  ASSERT_EQ(ListLength(PartitionList), 3);
  EXPECT_EQ(PartitionList->p, P({U, U, 0}));
  EXPECT_EQ(PartitionList->vsebina, "1. Complete-Output neighbours of vertex 3 in N1 (3)");
  EXPECT_EQ(CurrentPartition->p, P({U, 0, 1}));
  EXPECT_EQ(LastLogLine(), "C 3 NEIS 1 1 [0,1] (3)");
  ASSERT_TRUE(KNeighbours(0, 1, true, ModeOut));
  ASSERT_EQ(ListLength(VectorList), 3);
  EXPECT_EQ(CurrentVector->p, (std::vector<double>{0, U, 0, 1}));
  EXPECT_EQ(CurrentVector->vsebina, "3. 1-Output neighbours of vertex 2 in N1 (3)");
  EXPECT_EQ(LastLogLine(), "V 3 NEIS 1 1 [1,1] (3)");
  EXPECT_EQ(CurrentCluster, S);
}

// A vertex outside the network, from a replayed line, is refused with the dialog's message
// and the line, and makes nothing; a negative distance, which the dialog refuses, is no
// limit, as 0 is, and is logged as given.
TEST_F(DistancesTest, KNeighboursRefuseAVertexOutsideTheNetwork) {
  BuildWith(3, {{1, 2}});
  for (const char* line : {"C 2 NEIG 1 [4,0,1] (3)", "C 2 NEIG 1 [0,0,1] (3)"}) {
    ui.warnings.clear();
    Replay(DistanceCommands(), line);
    EXPECT_EQ(ListLength(PartitionList), 0) << line;
    EXPECT_EQ(ui.warnings, std::vector<std::string>{"Input Vertex Number or (part of) Vertex "
                                                    "Label.\nError in line: " + std::string(line)});
  }
  ui.warnings.clear();
  ASSERT_TRUE(Replay(DistanceCommands(), "C 1 NEIG 1 [1,-1,1] (3)"));
  EXPECT_TRUE(ui.warnings.empty());
  const std::vector<int32_t> unlimited = CurrentPartition->p;
  ASSERT_TRUE(Replay(DistanceCommands(), "C 2 NEIG 1 [1,0,1] (3)"));
  EXPECT_EQ(CurrentPartition->p, unlimited);
  // The cluster form passes over members outside 1..n; with none inside it makes nothing.
  Cluster({0, 5});
  EXPECT_FALSE(KNeighbours(0, 0, false, ModeOut));
  EXPECT_EQ(ListLength(PartitionList), 2);
}

TEST_F(DistancesTest, DiameterReportsTheLongestShortestPathAndItsEnds) {
  struct Case {
    const char* name;
    int32_t n;
    std::vector<L> lines;
    std::string result;
    int32_t diameter;
  };
  const Case cases[] = {
      {"no lines", 3, {}, " The longest shortest path from v1 (1) to v1 (1). Diameter is 0.", 0},
      {"path", 3, {{1, 2}, {2, 3}}, " The longest shortest path from v1 (1) to v3 (3). Diameter is 2.", 2},
      {"reversed path", 3, {{2, 1}, {3, 2}}, " The longest shortest path from v3 (3) to v1 (1). Diameter is 2.", 2},
      {"two components", 5, {{1, 2, 1, true}, {2, 3, 1, true}, {4, 5, 1, true}},
       " The longest shortest path from v1 (1) to v3 (3). Diameter is 2.", 2},
      // Vertex 2 reaches 3 and 4 at distance 1, 4 after 3 (ring order): the first start to
      // reach the largest distance wins, with the vertex it dequeued last.
      {"ties", 4, {{2, 3}, {2, 4}, {1, 2}}, " The longest shortest path from v1 (1) to v4 (4). Diameter is 2.", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    kaz N = Build(c.n);
    for (const L& l : c.lines) Add(N, l);
    N->vsebina = "1. Test (" + std::to_string(c.n) + ")";
    ASSERT_TRUE(Diameter());
    EXPECT_EQ(ReportedConstants[1], c.diameter);
    const std::vector<std::string>& r = ui.reportLines;
    EXPECT_EQ(r[2], "Searching the longest shortest path in 1. Test (" + std::to_string(c.n) + ")");
    ASSERT_GE(r.size(), 4u);
    EXPECT_EQ(r[r.size() - 4], " ");
    EXPECT_EQ(r[r.size() - 3], "           Result:   ");
    EXPECT_EQ(r[r.size() - 2], c.result);
    EXPECT_EQ(LastLogLine(), "N 1 DIAMETER 1 (" + std::to_string(c.n) + ")");
  }
}

// Above the large-network limit the diameter asks first; Yes cancels it with nothing
// reported or logged, No (a batch run's answer) runs it.
TEST_F(DistancesTest, DiameterAsksBeforeLargeNetworks) {
  Options().LargeNetworkLimit = 2;
  Path(3);
  ui.Answer("yes");
  EXPECT_FALSE(Diameter());
  EXPECT_EQ(ui.questions.back(),
            "Network has more than 2 vertices - Operation may take some time. Cancel operation?");
  EXPECT_EQ(ReportedConstants[1], -MissingValue);
  EXPECT_TRUE(LogLines().empty());
  EXPECT_TRUE(ui.reportLines.empty());
  ui.Answer("no");
  ASSERT_TRUE(Diameter());
  EXPECT_EQ(ReportedConstants[1], 2);
  // The distribution asks the same before searching from more starts than the limit.
  ui.Answer("yes");
  EXPECT_FALSE(DistanceDistribution(false));
  EXPECT_EQ(ListLength(VectorList), 0);
}

// A search from many starts says with each progress line how many starts are done of all,
// and about how long the rest takes.
TEST_F(DistancesTest, DiameterProgressSaysHowFarTheSearchIs) {
  Options().LargeNetworkLimit = 100000;
  Build(2500);
  ASSERT_TRUE(Diameter());
  std::vector<std::string> done;
  for (const std::string& line : ui.reportLines)
    if (line.find(" starts done") != std::string::npos) done.push_back(line);
  ASSERT_EQ(done.size(), 2u);
  EXPECT_EQ(done[0].rfind(" 999 of 2500 starts done, about ", 0), 0u) << done[0];
  EXPECT_EQ(done[1].rfind(" 1999 of 2500 starts done, about ", 0), 0u) << done[1];
  EXPECT_EQ(done[1].substr(done[1].size() - 6), " left.");
}

TEST_F(DistancesTest, DiameterOfAnEmptyNetworkIsLoggedWithoutAResult) {
  kaz N = Build(0);
  N->vsebina = "1. Empty (0)";
  ASSERT_TRUE(Diameter());
  EXPECT_EQ(ReportedConstants[1], -MissingValue);
  for (const std::string& line : ui.reportLines) EXPECT_EQ(line.find("Result"), std::string::npos);
  EXPECT_EQ(LastLogLine(), "N 1 DIAMETER 1 (0)");
}

TEST_F(DistancesTest, DistributionCountsOrderedPairsByDistance) {
  struct Case {
    const char* name;
    bool edges;
    std::vector<int32_t> cluster;  // empty: from every vertex
    std::vector<double> counts;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"chain", false, {}, {0, 2, 1},
       {" Number of unreachable pairs: 3", " Average distance among reachable pairs: 1.33333",
        " The most distant vertices: v1 (1) and v3 (3). Distance is 2."}},
      {"edges", true, {}, {0, 4, 2},
       {" Number of unreachable pairs: 0", " Average distance among reachable pairs: 1.33333",
        " The most distant vertices: v1 (1) and v3 (3). Distance is 2."}},
      {"from 3", false, {3}, {0},
       {" Number of unreachable pairs: 6", " Average distance among reachable pairs: 0.00000",
        " The most distant vertices: v3 (3) and v3 (3). Distance is 0."}},
      {"from 2 and beyond", false, {7, 2, 0}, {0, 1},
       {" Number of unreachable pairs: 5", " Average distance among reachable pairs: 1.00000",
        " The most distant vertices: v2 (2) and v3 (3). Distance is 1."}},
      // A vertex listed twice is a start twice.
      {"from 1 twice", false, {1, 1}, {0, 2, 2},
       {" Number of unreachable pairs: 2", " Average distance among reachable pairs: 1.50000",
        " The most distant vertices: v1 (1) and v3 (3). Distance is 2."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Path(3, c.edges);
    if (!c.cluster.empty()) {
      skupina* S = NewCluster(ClusterList, CurrentCluster);
      for (int32_t m : c.cluster) AppendMember(S->k, m);
      S->dimen = static_cast<int32_t>(c.cluster.size());
    }
    ASSERT_TRUE(DistanceDistribution(!c.cluster.empty()));
    EXPECT_EQ(CurrentVector->p, c.counts);
    const std::vector<std::string>& r = ui.reportLines;
    ASSERT_GE(r.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(r.end() - 4, r.end() - 1), c.lines);
    const int32_t D = static_cast<int32_t>(c.counts.size()) - 1;
    EXPECT_EQ(ReportedConstants[2], D);
    if (c.cluster.empty()) {
      EXPECT_EQ(CurrentVector->vsebina, "1. Distribution of Distances in N1 (" + std::to_string(D) + ")");
      EXPECT_EQ(LastLogLine(), "V 1 DISTRDISTALL 1 (3)");
    } else {
      EXPECT_EQ(CurrentVector->vsebina,
                "1. Distribution of Distances in N1 for vertices in Cluster1 (" + std::to_string(D) + ")");
      EXPECT_EQ(LastLogLine(), "V 1 DISTRDISTCLS 1 1 (3)");
    }
  }
  EXPECT_DOUBLE_EQ(ReportedConstants[1], 1.5);
}

// The searches from many starts run on several threads: on random networks with ties
// everywhere they find what the search on the rings finds, start after start.
TEST_F(DistancesTest, SearchesFromManyStartsAgreeWithTheRings) {
  for (uint32_t seed = 1; seed <= 3; ++seed) {
    Fresh();
    std::mt19937 rng(seed);
    const int32_t n = 400 + static_cast<int32_t>(rng() % 300);
    kaz N = Build(n);
    for (int32_t k = 0; k < 3 * n; ++k) {
      const int32_t a = 1 + static_cast<int32_t>(rng() % n), b = 1 + static_cast<int32_t>(rng() % n);
      AddLine(N, LineSpec{.from = a, .to = b, .edge = rng() % 5 == 0});
    }
    int32_t largest = -MissingValue, from = 0, to = 0;
    std::vector<uint64_t> counts(static_cast<size_t>(n) + 1, 0);
    std::vector<int32_t> dist;
    for (int32_t s = 1; s <= n; ++s) {
      const int32_t last = RingSearch(N, s, dist);
      for (int32_t v = 1; v <= n; ++v)
        if (v != s && dist[v] != U) ++counts[dist[v]];
      if (dist[last] > largest) {
        largest = dist[last];
        from = s;
        to = last;
      }
    }
    const auto index = Adjacency(*N);
    EccentricitySearch search(*index, true);
    std::vector<int32_t> starts(static_cast<size_t>(n));
    for (int32_t s = 1; s <= n; ++s) starts[s - 1] = s;
    // In two runs, as the commands split their starts.
    search.Run(std::span<const int32_t>(starts).first(150));
    search.Run(std::span<const int32_t>(starts).subspan(150));
    EXPECT_EQ(search.largest(), largest);
    EXPECT_EQ(search.from(), from);
    EXPECT_EQ(search.to(), to);
    EXPECT_EQ(search.counts(), counts);
  }
}

// A long path: every search is iterative, so a path of many vertices costs no call depth.
TEST_F(DistancesTest, LongPathsAreSearchedWithoutRecursion) {
  const int32_t n = 300000;
  Path(n);
  ASSERT_TRUE(KNeighbours(n, 0, false, ModeAll));
  EXPECT_EQ(CurrentPartition->p[1], n - 1);
  ASSERT_TRUE(KNeighbours(n, 5, false, ModeIn));
  EXPECT_EQ(CurrentPartition->p[n - 5], 5);
  EXPECT_EQ(CurrentPartition->p[n - 6], U);
}

}  // namespace
}  // namespace omrex

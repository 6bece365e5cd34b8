/*
 * Checks topological sorting, longest-path depths, critical path times and the selection of first
 * and last vertices, on small networks built by hand and then on random ones against brute-force
 * answers. Each test fills the global CurrentNetwork first, because the commands take no network
 * argument; they leave their results in CurrentPartition, CurrentPermutation, ReportedConstants
 * and the session log. The computing functions get the network passed in and fill vectors whose
 * slot 0 belongs to no vertex. LongestPathDepth takes the order that TopologicalSortOk filled, so
 * the sort has to run first.
 */
#include "analysis/acyclic.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <vector>

#include "analysis/acyclic_commands.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "support/fixture.h"

namespace omrex {
namespace {

using test::OmrexTest;

class AcyclicTest : public OmrexTest {
 protected:
  static void Arc(int32_t from, int32_t to, double value = 1.0) {
    AddLine(CurrentNetwork, LineSpec{.from = from, .to = to, .value = value});
  }
  // Drops slot 0, so the first value of an expected list belongs to vertex 1. The partition must
  // not be null.
  static std::vector<int32_t> Values(const clu1* c) {
    return std::vector<int32_t>(c->p.begin() + 1, c->p.end());
  }
  std::string LastLogLine() const {
    std::istringstream in(ReadFile(SessionLogFileName));
    // The copy in last is needed because the failing read that ends the loop can leave line empty.
    // An empty log gives an empty string.
    std::string line, last;
    while (std::getline(in, line)) last = line;
    return last;
  }
};

// Depth Partition as the menu runs it: the depth it reported, 0 when it made nothing.
int32_t RunDepth(kazclu& c) {
  // On failure c is left as it was, so a caller that passed nullptr can tell that no partition was
  // handed over.
  if (!DepthPartition()) return 0;
  c = CurrentPartition;
  return static_cast<int32_t>(ReportedConstants[1]);
}

TEST_F(AcyclicTest, PathOrderAndDepths) {
  CreateNetwork(CurrentNetwork, 3, 0);
  Arc(3, 1);
  Arc(1, 2);
  std::vector<int32_t> order;
  ASSERT_TRUE(TopologicalSortOk(*CurrentNetwork, order));
  EXPECT_EQ(order, (std::vector<int32_t>{0, 3, 1, 2}));

  kazclu c = nullptr;
  EXPECT_EQ(RunDepth(c), 3);
  ASSERT_NE(c, nullptr);
  // Listed by vertex: on the path 3 -> 1 -> 2 vertex 3 has depth 1, vertex 1 depth 2 and vertex 2
  // depth 3.
  EXPECT_EQ(Values(c), (std::vector<int32_t>{2, 3, 1}));
  EXPECT_EQ(c->vsebina, "1. Depth partition of N1, depth=3 (3)");
  EXPECT_EQ(ReportedConstants[1], 3);
  EXPECT_EQ(LastLogLine(), "C 1 DEP 1 (3)");

  ASSERT_TRUE(TopologicalOrdering());
  // Entry i is the vertex at place i. The places of the vertices would read {2, 3, 1} instead.
  EXPECT_EQ(Values(CurrentPermutation), (std::vector<int32_t>{3, 1, 2}));
  EXPECT_EQ(CurrentPermutation->vsebina, "1. Topological ordering of N1 (3)");
  EXPECT_EQ(LastLogLine(), "P 1 TOPSORT 1 (3)");
}

TEST_F(AcyclicTest, CandidatesLeaveTheQueueInArrivalOrder) {
  // Sources 2 and 5; 4 becomes free after 2, 1 only after 5 and 4.
  CreateNetwork(CurrentNetwork, 5, 0);
  Arc(5, 1);
  Arc(2, 4);
  Arc(4, 1);
  Arc(5, 3);
  std::vector<int32_t> order;
  ASSERT_TRUE(TopologicalSortOk(*CurrentNetwork, order));
  // Taking 2 frees 4, which queues behind 5; taking 5 frees 3, and 1 has to wait for 4. Taking the
  // smallest free vertex each time would give 2, 4, 5, 1, 3, also a valid order, so this pins the
  // queue.
  EXPECT_EQ(order, (std::vector<int32_t>{0, 2, 5, 4, 3, 1}));
}

TEST_F(AcyclicTest, EdgesAndLoopsAreCycles) {
  for (int kind = 0; kind < 2; ++kind) {
    ResetGlobals();
    CreateNetwork(CurrentNetwork, 3, 0);
    Arc(1, 2);
    // An edge can be followed both ways, so 2-3 alone closes a cycle; the other round uses a loop
    // arc.
    if (kind == 0)
      AddLine(CurrentNetwork, LineSpec{.from = 2, .to = 3, .edge = true});
    else
      Arc(3, 3);
    std::vector<int32_t> order;
    EXPECT_FALSE(TopologicalSortOk(*CurrentNetwork, order));
    CriticalPathResult r;
    EXPECT_FALSE(CriticalPathTimes(*CurrentNetwork, r, false));
    kazclu c = nullptr;
    EXPECT_EQ(RunDepth(c), 0);
    EXPECT_EQ(PartitionList, nullptr);
    EXPECT_FALSE(TopologicalOrdering());
    EXPECT_EQ(PermutationList, nullptr);
  }
}

TEST_F(AcyclicTest, CriticalPathOnChain) {
  CreateNetwork(CurrentNetwork, 3, 0);
  Arc(1, 2, 5);
  Arc(2, 3, 7);
  CriticalPathResult r;
  ASSERT_TRUE(CriticalPathTimes(*CurrentNetwork, r, false));
  // Without values each of these lines lasts 1, whatever its 5 or 7; with values, below, vertex 3
  // starts at 5 + 7 = 12.
  EXPECT_EQ(r.earliest, (std::vector<double>{0, 0, 1, 2}));
  EXPECT_EQ(r.latest, (std::vector<double>{0, 0, 1, 2}));
  EXPECT_EQ(r.criticalCount, 3);
  // Critical vertices are numbered from the end of the path: vertex 3 gets 1 and vertex 1 gets 3.
  EXPECT_EQ(r.work, (std::vector<int32_t>{0, 3, 2, 1}));
  ASSERT_TRUE(CriticalPathTimes(*CurrentNetwork, r, true));
  EXPECT_EQ(r.earliest, (std::vector<double>{0, 0, 5, 12}));
}

TEST_F(AcyclicTest, ZeroValuedLineLastsNothing) {
  // Without values the line 1 -> 2 of value 0 lasts 0: vertex 2 may start at 0 or at 1,
  // so it is not critical, while 1, 4 and 3 are.
  CreateNetwork(CurrentNetwork, 4, 0);
  Arc(1, 2, 0);
  Arc(2, 3, 1);
  Arc(1, 4, 1);
  Arc(4, 3, 1);
  CriticalPathResult r;
  ASSERT_TRUE(CriticalPathTimes(*CurrentNetwork, r, false));
  // Vertex 3 waits for the longer way through 4: max(0 + 1, 1 + 1) = 2. Going back, vertex 2 may
  // start as late as 2 - 1 = 1.
  EXPECT_EQ(r.earliest, (std::vector<double>{0, 0, 0, 2, 1}));
  EXPECT_EQ(r.latest, (std::vector<double>{0, 0, 1, 2, 1}));
  EXPECT_EQ(r.criticalCount, 3);
  // A vertex that is not critical keeps 0 here, so a positive entry marks a critical one.
  EXPECT_EQ(r.work[2], 0);
}

TEST_F(AcyclicTest, SelectFirstAndLastVertices) {
  CreateNetwork(CurrentNetwork, 5, 0);
  Arc(1, 2);
  Arc(2, 1);  // a cycle does not matter here
  Arc(3, 4);
  // Vertex 5 touches nothing but its own loop, and neither selection below takes it.
  AddLine(CurrentNetwork, LineSpec{.from = 5, .to = 5, .edge = true});
  SelectSources();
  EXPECT_EQ(Values(CurrentPartition), (std::vector<int32_t>{0, 0, 1, 0, 0}));
  EXPECT_EQ(CurrentPartition->vsebina, "1. First Vertices in N1 (5)");
  EXPECT_EQ(LastLogLine(), "C 1 SELSOURCES 1 (5)");
  SelectSinks();
  EXPECT_EQ(Values(CurrentPartition), (std::vector<int32_t>{0, 0, 0, 1, 0}));
  EXPECT_EQ(CurrentPartition->vsebina, "2. Last Vertices in N1 (5)");
  EXPECT_EQ(LastLogLine(), "C 2 SELSINKS 1 (5)");
}

TEST_F(AcyclicTest, EmptyNetworkIsAcyclic) {
  CreateNetwork(CurrentNetwork, 0, 0);
  std::vector<int32_t> order, depth;
  EXPECT_TRUE(TopologicalSortOk(*CurrentNetwork, order));
  // With no vertex there is no largest depth, so the missing value comes back although the sort
  // succeeded.
  EXPECT_EQ(LongestPathDepth(*CurrentNetwork, order, depth), -MissingValue);
}

// Random networks against reachability and relaxation done here.
TEST_F(AcyclicTest, RandomNetworksAgreeWithReference) {
  // The fixed seed draws the same numbers on every run.
  std::mt19937 rng(4242);
  for (int round = 0; round < 300; ++round) {
    ResetGlobals();
    const int32_t n = 1 + static_cast<int32_t>(rng() % 10);
    // Even rounds are acyclic by construction. Odd rounds keep every drawn line, loops included,
    // and may or may not hold a cycle.
    const bool dag = round % 2 == 0;
    std::vector<int32_t> rank(n + 1);
    for (int32_t v = 1; v <= n; ++v) rank[v] = v;
    // A hidden random order, so that vertex numbers themselves do not give away a topological
    // order.
    std::shuffle(rank.begin() + 1, rank.end(), rng);
    struct L {
      int32_t from, to;
      double value;
    };
    std::vector<L> ls;
    const int32_t m = static_cast<int32_t>(rng() % (2 * n + 1));
    for (int32_t k = 0; k < m; ++k) {
      int32_t a = 1 + static_cast<int32_t>(rng() % n), b = 1 + static_cast<int32_t>(rng() % n);
      if (dag) {
        if (a == b) continue;
        // Each line now runs from lower to higher rank, which rules out cycles; a loop cannot be
        // turned this way and was skipped.
        if (rank[a] > rank[b]) std::swap(a, b);
      }
      // Whole values 0 to 3 add up exactly in a double, so the times can be compared with
      // EXPECT_EQ. The 0 brings in lines that last nothing.
      ls.push_back({a, b, static_cast<double>(rng() % 4)});
    }
    CreateNetwork(CurrentNetwork, n, 0);
    for (const L& l : ls) Arc(l.from, l.to, l.value);
    SCOPED_TRACE("round " + std::to_string(round));

    std::vector<std::vector<bool>> reach(n + 1, std::vector<bool>(n + 1, false));
    for (const L& l : ls) reach[l.from][l.to] = true;
    // Transitive closure: k must be the outermost loop, as round k adds the paths whose inner
    // vertices are at most k. A vertex that reaches itself lies on a cycle.
    for (int32_t k = 1; k <= n; ++k)
      for (int32_t i = 1; i <= n; ++i)
        if (reach[i][k])
          for (int32_t j = 1; j <= n; ++j)
            if (reach[k][j]) reach[i][j] = true;
    bool cyclic = false;
    for (int32_t v = 1; v <= n; ++v) cyclic = cyclic || reach[v][v];

    std::vector<int32_t> order;
    ASSERT_EQ(TopologicalSortOk(*CurrentNetwork, order), !cyclic);
    CriticalPathResult r;
    ASSERT_EQ(CriticalPathTimes(*CurrentNetwork, r, true), !cyclic);
    if (cyclic) continue;

    std::vector<int32_t> position(n + 1, 0);
    for (int32_t i = 1; i <= n; ++i) position[order[i]] = i;
    for (const L& l : ls) EXPECT_LT(position[l.from], position[l.to]);

    // Depths, earliest and latest times by n rounds of relaxation.
    std::vector<int32_t> depth(n + 1, 1);
    std::vector<double> E(n + 1, 0.0);
    // A longest path in an acyclic network has at most n - 1 lines, and each round settles at
    // least one more line of it, so n rounds are enough in any line order.
    for (int32_t it = 0; it < n; ++it)
      for (const L& l : ls) {
        depth[l.to] = std::max(depth[l.to], depth[l.from] + 1);
        E[l.to] = std::max(E[l.to], E[l.from] + l.value);
      }
    std::vector<bool> hasOut(n + 1, false);
    for (const L& l : ls) hasOut[l.from] = true;
    double T = 0;
    for (int32_t v = 1; v <= n; ++v)
      if (!hasOut[v]) T = std::max(T, E[v]);
    // The large start lets the first outgoing line set the value. Vertices without outgoing lines
    // start at the common end T instead, so one that could finish earlier has slack and is not
    // critical.
    std::vector<double> Lt(n + 1, MaxReal);
    for (int32_t v = 1; v <= n; ++v)
      if (!hasOut[v]) Lt[v] = T;
    for (int32_t it = 0; it < n; ++it)
      for (const L& l : ls) Lt[l.from] = std::min(Lt[l.from], Lt[l.to] - l.value);

    std::vector<int32_t> gotDepth;
    EXPECT_EQ(LongestPathDepth(*CurrentNetwork, order, gotDepth),
              *std::max_element(depth.begin() + 1, depth.end()));
    EXPECT_EQ(std::vector<int32_t>(gotDepth.begin() + 1, gotDepth.end()),
              std::vector<int32_t>(depth.begin() + 1, depth.end()));
    int32_t critical = 0;
    std::vector<int32_t> ranks;
    for (int32_t v = 1; v <= n; ++v) {
      EXPECT_EQ(r.earliest[v], E[v]);
      EXPECT_EQ(r.latest[v], Lt[v]);
      const bool isCritical = std::fabs(Lt[v] - E[v]) < EpsilonE7;
      critical += isCritical;
      EXPECT_EQ(r.work[v] > 0, isCritical);
      if (isCritical) ranks.push_back(r.work[v]);
    }
    EXPECT_EQ(r.criticalCount, critical);
    std::sort(ranks.begin(), ranks.end());
    // The ranks must be exactly 1 to the critical count, with no gap or repeat; which vertex gets
    // which rank is left open.
    for (size_t k = 0; k < ranks.size(); ++k) EXPECT_EQ(ranks[k], static_cast<int32_t>(k) + 1);
  }
}

}  // namespace
}  // namespace omrex

#include "analysis/centralities.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/centralities_commands.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/replay/replay_record.h"
#include "model/replay/replay_frame.h"
#include "model/session/options.h"
#include "support/fixture.h"

namespace omrex {
namespace {

class CentralitiesTest : public test::OmrexTest {
 protected:
  static void Arc(int32_t u, int32_t v) { AddLine(CurrentNetwork, LineSpec{.from = u, .to = v}); }
  static void Edge(int32_t u, int32_t v) {
    AddLine(CurrentNetwork, LineSpec{.from = u, .to = v, .edge = true});
  }
  static std::vector<double> Values(const vec* V) { return {V->p.begin() + 1, V->p.end()}; }
  static const vec* VectorAt(int k) {
    const vec* V = VectorList;
    while (k-- > 0 && V) V = V->nasl;
    return V;
  }
  std::string LastLogLine() const {
    std::istringstream in(ReadFile(SessionLogFileName));
    std::string last;
    for (std::string line; std::getline(in, line);)
      if (!line.empty() && line[0] != '%') last = line;
    return last;
  }
  bool ReportHas(const std::string& line) const {
    return std::find(ui.reportLines.begin(), ui.reportLines.end(), line) != ui.reportLines.end();
  }
  int ReportCount(const std::string& prefix) const {
    return static_cast<int>(std::count_if(ui.reportLines.begin(), ui.reportLines.end(),
                                          [&](const std::string& l) { return l.find(prefix) != std::string::npos; }));
  }
  static bool Replay(const std::string& text) {
    MacroLine line(text);
    for (const CommandRecord& r : CentralityCommands())
      if (r.keyword == line.Keyword())
        return ReplayLineOfRecord(r, line, MacroSlotOffsets{});
    return false;
  }
};

struct RandomLine {
  int32_t from, to;
  bool edge;
};

// A network of n vertices with m lines: arcs and edges (edgePercent of them), loops and
// parallel lines among them.
void BuildRandom(std::mt19937& rng, int32_t n, int32_t m, int edgePercent) {
  CreateNetwork(CurrentNetwork, n, 0);
  std::uniform_int_distribution<int32_t> vertex(1, n);
  std::uniform_int_distribution<int> percent(0, 99);
  for (int32_t k = 0; k < m; ++k) {
    const int32_t u = vertex(rng), v = vertex(rng);
    AddLine(CurrentNetwork, LineSpec{.from = u, .to = v, .edge = percent(rng) < edgePercent});
  }
}

// Betweenness by its definition: for every ordered pair s, t of other vertices, the share of
// the shortest s-t paths (one per sequence of lines) that pass through v, with path counts
// from breadth-first searches along out-lines.
std::vector<double> BetweennessByDefinition(const net1& N) {
  const int32_t n = N.dimen;
  std::vector<std::vector<int32_t>> out(static_cast<size_t>(n) + 1);
  ForEachLine(&N, [&](const lines* l) {
    int32_t t = 0, h = 0;
    ArcEnds(l, t, h);
    if (t == h) return;
    out[static_cast<size_t>(t)].push_back(h);
    if (l->edge) out[static_cast<size_t>(h)].push_back(t);
  });
  std::vector<std::vector<int32_t>> dist(static_cast<size_t>(n) + 1);
  std::vector<std::vector<long double>> paths(static_cast<size_t>(n) + 1);
  for (int32_t s = 1; s <= n; ++s) {
    auto& d = dist[static_cast<size_t>(s)];
    auto& p = paths[static_cast<size_t>(s)];
    d.assign(static_cast<size_t>(n) + 1, -1);
    p.assign(static_cast<size_t>(n) + 1, 0);
    std::vector<int32_t> queue{s};
    d[static_cast<size_t>(s)] = 0;
    p[static_cast<size_t>(s)] = 1;
    for (size_t k = 0; k < queue.size(); ++k) {
      const int32_t v = queue[k];
      for (int32_t w : out[static_cast<size_t>(v)]) {
        if (d[static_cast<size_t>(w)] < 0) {
          d[static_cast<size_t>(w)] = d[static_cast<size_t>(v)] + 1;
          queue.push_back(w);
        }
        if (d[static_cast<size_t>(w)] == d[static_cast<size_t>(v)] + 1) p[static_cast<size_t>(w)] += p[static_cast<size_t>(v)];
      }
    }
  }
  std::vector<double> b(static_cast<size_t>(n) + 1, 0.0);
  for (int32_t s = 1; s <= n; ++s)
    for (int32_t t = 1; t <= n; ++t) {
      const int32_t st = dist[static_cast<size_t>(s)][static_cast<size_t>(t)];
      if (s == t || st <= 0) continue;
      for (int32_t v = 1; v <= n; ++v) {
        if (v == s || v == t) continue;
        const int32_t sv = dist[static_cast<size_t>(s)][static_cast<size_t>(v)];
        const int32_t vt = dist[static_cast<size_t>(v)][static_cast<size_t>(t)];
        if (sv > 0 && vt > 0 && sv + vt == st)
          b[static_cast<size_t>(v)] += static_cast<double>(paths[static_cast<size_t>(s)][static_cast<size_t>(v)] *
                                                           paths[static_cast<size_t>(v)][static_cast<size_t>(t)] /
                                                           paths[static_cast<size_t>(s)][static_cast<size_t>(t)]);
      }
    }
  return b;
}

TEST_F(CentralitiesTest, BetweennessOfSmallNetworks) {
  CreateNetwork(CurrentNetwork, 3, 0);  // a directed 3-cycle
  Arc(1, 2);
  Arc(2, 3);
  Arc(3, 1);
  ASSERT_TRUE(BetweennessCentrality());
  EXPECT_EQ(Values(CurrentVector), (std::vector<double>{0.5, 0.5, 0.5}));
  EXPECT_EQ(ReportedConstants[1], 0);
  EXPECT_EQ(CurrentVector->vsebina, "1. Betweenness centrality in N1 (3)");
  EXPECT_EQ(LastLogLine(), "V 1 BETWEEN 1 (3)");
  EXPECT_TRUE(ReportHas("Betweenness centrality of " + CurrentNetwork->vsebina));

  CreateNetwork(CurrentNetwork, 5, 0);  // a star of edges
  for (int32_t v = 2; v <= 5; ++v) Edge(1, v);
  ASSERT_TRUE(BetweennessCentrality());
  EXPECT_EQ(Values(CurrentVector), (std::vector<double>{1, 0, 0, 0, 0}));
  EXPECT_EQ(ReportedConstants[1], 1);
  EXPECT_TRUE(ReportHas(std::string(47, '-')));
  EXPECT_TRUE(ReportHas("Network Betweenness Centralization = 1.00000000"));

  // Two parallel edges 1-2 double the paths through 2 from 1, not the share of a path.
  CreateNetwork(CurrentNetwork, 4, 0);
  Edge(1, 2);
  Edge(1, 2);
  Edge(2, 3);
  Edge(1, 4);
  Edge(4, 3);
  const std::vector<double> b = BetweennessSums(*CurrentNetwork);
  // Of the three shortest 1-3 paths two pass through 2 and one through 4, both ways; so do
  // the 2-4 paths through 1 and 3.
  EXPECT_DOUBLE_EQ(b[2], 2 * 2.0 / 3);
  EXPECT_DOUBLE_EQ(b[4], 2 * 1.0 / 3);
  EXPECT_DOUBLE_EQ(b[1], 2 * 2.0 / 3);
  EXPECT_DOUBLE_EQ(b[3], 2 * 1.0 / 3);

  // Two vertices: the values stay undivided and there is no centralization.
  CreateNetwork(CurrentNetwork, 2, 0);
  Arc(1, 2);
  ASSERT_TRUE(BetweennessCentrality());
  EXPECT_EQ(Values(CurrentVector), (std::vector<double>{0, 0}));
  EXPECT_EQ(ReportedConstants[1], -999999999);
}

// Small sparse networks, and denser ones whose searches step bottom-up in their middle
// distances.
TEST_F(CentralitiesTest, BetweennessMatchesItsDefinitionOnRandomMultigraphs) {
  std::mt19937 rng(21);
  for (int round = 0; round < 26; ++round) {
    SCOPED_TRACE(round);
    const bool dense = round >= 20;
    const int32_t n = dense ? 150 + static_cast<int32_t>(rng() % 100) : 2 + static_cast<int32_t>(rng() % 25);
    const int32_t m = dense ? n * (2 + round % 10) : static_cast<int32_t>(rng() % (3 * n + 1));
    BuildRandom(rng, n, m, round % 3 == 0 ? 100 : round % 3 == 1 ? 0 : 40);
    const std::vector<double> expected = BetweennessByDefinition(*CurrentNetwork);
    const std::vector<double> got = BetweennessSums(*CurrentNetwork);
    for (int32_t v = 1; v <= n; ++v) EXPECT_NEAR(got[v], expected[v], 1e-9 * (1 + expected[v])) << v;
  }
}

// Distances by a plain breadth-first search along the lines that fit mode.
std::vector<std::vector<int32_t>> PlainDistances(const net1& N, uint8_t mode) {
  const int32_t n = N.dimen;
  std::vector<std::vector<int32_t>> next(static_cast<size_t>(n) + 1);
  ForEachLine(&N, [&](const lines* l) {
    int32_t t = 0, h = 0;
    ArcEnds(l, t, h);
    if (l->edge || mode != ModeIn) next[static_cast<size_t>(t)].push_back(h);
    if (l->edge || mode != ModeOut) next[static_cast<size_t>(h)].push_back(t);
  });
  std::vector<std::vector<int32_t>> dist(static_cast<size_t>(n) + 1);
  for (int32_t s = 1; s <= n; ++s) {
    auto& d = dist[static_cast<size_t>(s)];
    d.assign(static_cast<size_t>(n) + 1, -1);
    std::vector<int32_t> queue{s};
    d[static_cast<size_t>(s)] = 0;
    for (size_t k = 0; k < queue.size(); ++k)
      for (int32_t w : next[static_cast<size_t>(queue[k])])
        if (d[static_cast<size_t>(w)] < 0) {
          d[static_cast<size_t>(w)] = d[static_cast<size_t>(queue[k])] + 1;
          queue.push_back(w);
        }
  }
  return dist;
}

TEST_F(CentralitiesTest, DistanceSumsMatchPlainSearches) {
  std::mt19937 rng(5);
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    const int32_t n = 20 + static_cast<int32_t>(rng() % 300);
    BuildRandom(rng, n, n * (1 + round % 8), round % 3 == 0 ? 100 : round % 3 == 1 ? 0 : 30);
    for (uint8_t mode : {ModeIn, ModeOut, ModeAll}) {
      const auto dist = PlainDistances(*CurrentNetwork, mode);
      const ClosenessSums c = ComputeClosenessSums(*CurrentNetwork, mode);
      const int32_t limit = 1 + round % 3;
      const ProximityDomains p = ComputeProximityDomains(*CurrentNetwork, mode, limit);
      bool connected = true;
      for (int32_t s = 1; s <= n; ++s) {
        int32_t reached = 0, near = 0;
        double sum = 0, nearSum = 0;
        for (int32_t v = 1; v <= n; ++v) {
          const int32_t d = dist[static_cast<size_t>(s)][static_cast<size_t>(v)];
          connected = connected && d >= 0;
          if (d > 0) ++reached, sum += d;
          if (d > 0 && d <= limit) ++near, nearSum += d;
        }
        EXPECT_EQ(c.reached[s], reached) << s;
        EXPECT_EQ(c.distances[s], sum) << s;
        EXPECT_EQ(p.size[s], near) << s;
        EXPECT_EQ(p.distances[s], nearSum) << s;
      }
      EXPECT_EQ(c.connected, connected);
    }
  }
}

// Layers of two vertices, every vertex joined to both of the next layer: 2^(k - 1) shortest
// paths reach layer k, more than a double holds beyond layer 1025. A vertex of layer k lies
// on half the paths between the 4 pairs of each earlier and later layer.
TEST_F(CentralitiesTest, BetweennessOfPathCountsBeyondDoubles) {
  const int32_t layers = 1100;
  CreateNetwork(CurrentNetwork, 2 * layers, 0);
  for (int32_t k = 1; k < layers; ++k)
    for (int32_t a : {2 * k - 1, 2 * k})
      for (int32_t b : {2 * k + 1, 2 * k + 2}) Arc(a, b);
  const std::vector<double> b = BetweennessSums(*CurrentNetwork);
  for (int32_t k = 1; k <= layers; ++k) {
    const double expected = 2.0 * (k - 1) * (layers - k);
    EXPECT_NEAR(b[2 * k - 1], expected, 1e-9 * expected) << k;
    EXPECT_NEAR(b[2 * k], expected, 1e-9 * expected) << k;
  }
}

// The sums of the sources are added in a fixed order: one thread and many give the same
// bits, and so do the closeness sums and the domains.
TEST_F(CentralitiesTest, ValuesDoNotDependOnTheNumberOfThreads) {
  std::mt19937 rng(7);
  BuildRandom(rng, 1500, 6000, 30);
  const net1& N = *CurrentNetwork;
  const std::vector<double> one = BetweennessSums(N, {.threads = 1});
  for (int threads : {2, 3, 8}) {
    SCOPED_TRACE(threads);
    EXPECT_EQ(BetweennessSums(N, {.threads = threads}), one);
    for (uint8_t mode : {ModeIn, ModeOut, ModeAll}) {
      const ClosenessSums a = ComputeClosenessSums(N, mode, {.threads = 1});
      const ClosenessSums b = ComputeClosenessSums(N, mode, {.threads = threads});
      EXPECT_EQ(a.reached, b.reached);
      EXPECT_EQ(a.distances, b.distances);
      EXPECT_EQ(a.connected, b.connected);
      const ProximityDomains c = ComputeProximityDomains(N, mode, 3, {.threads = 1});
      const ProximityDomains d = ComputeProximityDomains(N, mode, 3, {.threads = threads});
      EXPECT_EQ(c.size, d.size);
      EXPECT_EQ(c.distances, d.distances);
    }
  }
}

TEST_F(CentralitiesTest, ProgressLinesEveryTwoHundredSources) {
  std::mt19937 rng(3);
  BuildRandom(rng, 650, 2000, 50);
  ASSERT_TRUE(BetweennessCentrality());
  EXPECT_EQ(ReportCount("% finished. Time spent: "), 3);
  EXPECT_EQ(ReportCount("30.77% finished. Time spent: "), 1);
  EXPECT_EQ(ReportCount("92.31% finished. Time spent: "), 1);
  ui.reportLines.clear();
  ASSERT_TRUE(ProximityPrestige(ModeAll, 0));
  EXPECT_EQ(ReportCount("% finished."), 0);  // every 2000 vertices
}

TEST_F(CentralitiesTest, Closeness) {
  CreateNetwork(CurrentNetwork, 4, 0);  // a path of edges
  Edge(1, 2);
  Edge(2, 3);
  Edge(3, 4);
  ASSERT_TRUE(ClosenessCentrality(ModeAll));
  // (n - 1) / sum of distances: 3/6, 3/4, 3/4, 3/6.
  EXPECT_EQ(Values(CurrentVector), (std::vector<double>{0.5, 0.75, 0.75, 0.5}));
  // (4·0.75 - 2.5) / (3·2/5)
  EXPECT_DOUBLE_EQ(ReportedConstants[1], 0.5 / 1.2);
  EXPECT_TRUE(ReportHas("Network All Closeness Centralization = 0.41666667"));
  EXPECT_TRUE(ReportHas(std::string(52, '-')));
  EXPECT_EQ(CurrentVector->vsebina, "1. All closeness centrality in N1 (4)");
  EXPECT_EQ(LastLogLine(), "V 1 CLOSE 1 [2] (4)");
  // Input on the same edges takes the undirected normalisation: no arc is ever followed.
  ASSERT_TRUE(ClosenessCentrality(ModeIn));
  EXPECT_DOUBLE_EQ(ReportedConstants[1], 0.5 / 1.2);
  EXPECT_TRUE(ReportHas("Network Input Closeness Centralization = 0.41666667"));

  CreateNetwork(CurrentNetwork, 3, 0);  // a directed cycle: strongly connected, arcs
  Arc(1, 2);
  Arc(2, 3);
  Arc(3, 1);
  ASSERT_TRUE(ClosenessCentrality(ModeOut));
  EXPECT_EQ(Values(CurrentVector), (std::vector<double>{2.0 / 3, 2.0 / 3, 2.0 / 3}));
  EXPECT_EQ(ReportedConstants[1], 0);

  // Not connected: every value, but no centralization; an isolated vertex gets 0.
  CreateNetwork(CurrentNetwork, 4, 0);
  Arc(1, 2);
  Arc(2, 3);
  ui.reportLines.clear();
  ASSERT_TRUE(ClosenessCentrality(ModeOut));
  // r(r + 1) / (n·sum): vertex 1 reaches 2 vertices at 1 + 2, vertex 2 one at 1.
  EXPECT_EQ(Values(CurrentVector), (std::vector<double>{6.0 / 12, 2.0 / 4, 0, 0}));
  EXPECT_EQ(ReportedConstants[1], -999999999);
  EXPECT_TRUE(ReportHas(std::string(88, '-')));
  EXPECT_TRUE(ReportHas(
      "Closeness Centralization cannot be computed since the network is not strongly connected!"));
  ASSERT_TRUE(ClosenessCentrality(ModeAll));
  EXPECT_TRUE(ReportHas(
      "Closeness Centralization cannot be computed since the network is not weakly connected!"));
}

TEST_F(CentralitiesTest, ProximityPrestige) {
  CreateNetwork(CurrentNetwork, 4, 0);
  Arc(1, 2);
  Arc(2, 3);
  Arc(4, 3);
  ASSERT_TRUE(ProximityPrestige(ModeIn, 1));  // direct predecessors only
  const clu1* P = CurrentPartition;
  ASSERT_EQ(ListLength(VectorList), 3);
  const vec* A = VectorAt(0);
  const vec* B = VectorAt(1);
  const vec* C = CurrentVector;
  EXPECT_EQ(std::vector<int32_t>(P->p.begin() + 1, P->p.end()), (std::vector<int32_t>{0, 1, 2, 0}));
  EXPECT_EQ(Values(A), (std::vector<double>{0, 1.0 / 3, 2.0 / 3, 0}));
  EXPECT_EQ(Values(B), (std::vector<double>{999999999, 1, 1, 999999999}));
  EXPECT_EQ(Values(C), (std::vector<double>{0, 1.0 / 3, 2.0 / 3, 0}));
  EXPECT_EQ(P->vsebina, "1. Size of Input [1] Domain in N1 (4)");
  EXPECT_EQ(A->vsebina, "1. Normalized Size of Input [1] Domain in N1 (4)");
  EXPECT_EQ(B->vsebina, "2. Average Distance from Input [1] Domain in N1 (4)");
  EXPECT_EQ(C->vsebina, "3. Input [1] Proximity Prestige of N1 (4)");
  EXPECT_EQ(LastLogLine(), "V 3 INFLDOM 1 [1,0] (4)");
  EXPECT_TRUE(ReportHas("Input [1] Proximity Prestige"));

  // Without a limit vertex 3 is reached from 1 at distance 2 as well; an empty domain with
  // 0/0 set to 0 gives 0 everywhere.
  Options().ZeroDivZeroValue = 0;
  ASSERT_TRUE(ProximityPrestige(ModeIn, 0));
  EXPECT_EQ(Values(VectorAt(4)), (std::vector<double>{0, 1, 4.0 / 3, 0}));
  EXPECT_EQ(Values(CurrentVector), (std::vector<double>{0, 1.0 / 3, 1 / (4.0 / 3), 0}));
  EXPECT_EQ(CurrentVector->vsebina, "6. Input Proximity Prestige of N1 (4)");

  // One vertex: refused, nothing made.
  CreateNetwork(CurrentNetwork, 1, 0);
  const int32_t vectors = ListLength(VectorList);
  EXPECT_FALSE(ProximityPrestige(ModeAll, 0));
  EXPECT_EQ(ListLength(VectorList), vectors);
  EXPECT_TRUE(Replay("V 9 INFLDOM 2 [0,2] (1)"));  // nothing made, the run goes on
  EXPECT_EQ(ListLength(VectorList), vectors);
}

TEST_F(CentralitiesTest, Laplacian) {
  CreateNetwork(CurrentNetwork, 2, 0);
  Edge(1, 2);
  ASSERT_TRUE(LaplacianCentrality(ModeAll));
  EXPECT_EQ(Values(CurrentVector), (std::vector<double>{4, 4}));
  EXPECT_EQ(CurrentVector->vsebina, "1. All Laplacian Centrality of N1 (2)");
  EXPECT_EQ(LastLogLine(), "V 1 LAPLACE 1 [2] (2)");
  EXPECT_TRUE(ReportHas(" All Laplacian centrality of " + CurrentNetwork->vsebina));

  // A star 1 -> 2, 3 with a loop arc at 1: out-degrees 3 (the loop counts once), 0, 0.
  CreateNetwork(CurrentNetwork, 3, 0);
  Arc(1, 2);
  Arc(1, 3);
  Arc(1, 1);
  ASSERT_TRUE(Replay("V 1 LAPLACE 2 [1] (3)"));
  // 3 + 9 + 2·(0 + 0 + 3)
  EXPECT_EQ(Values(CurrentVector), (std::vector<double>{18, 0, 0}));
  EXPECT_EQ(LineDirection, ModeOut);
  EXPECT_EQ(CurrentVector->vsebina, "2. Output Laplacian Centrality of N2 (3)");
}

}  // namespace
}  // namespace omrex

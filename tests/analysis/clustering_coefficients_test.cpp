/*
 * Checks the clustering coefficient command on small networks drawn by hand, and its counting
 * routine on random ones. A test adds lines to CurrentNetwork, runs the command and reads the
 * results from shared globals: the counts in CurrentPartition, the plain coefficients in the
 * vector just before CurrentVector, the degree-scaled ones in CurrentVector, and the two
 * network-wide figures in ReportedConstants 1 and 2. A second run in the same test moves these
 * globals on to its own results, so they are read before it. The random test skips the command and
 * compares the counts made on one and on five threads with a brute-force count.
 */
#include "analysis/clustering_coefficients.h"
#include "analysis/clustering_coefficients_commands.h"

#include <algorithm>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/replay/replay_frame.h"
#include "model/session/report.h"
#include "model/session/selectors.h"
#include "support/fixture.h"

namespace omrex {
namespace {

class ClusteringCoefficientsTest : public test::OmrexTest {
 protected:
  static void Arc(int32_t u, int32_t v) { AddLine(CurrentNetwork, LineSpec{.from = u, .to = v}); }
  static void Edge(int32_t u, int32_t v) {
    AddLine(CurrentNetwork, LineSpec{.from = u, .to = v, .edge = true});
  }
  // Vertices are numbered from 1, so slot 0 of p is dropped and vertex 1 comes first in the
  // expected lists.
  static std::vector<double> Values(const vec* V) { return {V->p.begin() + 1, V->p.end()}; }
  static std::vector<int32_t> Values(const clu1* C) { return {C->p.begin() + 1, C->p.end()}; }
  // The vector before the current one (the plain coefficients).
  static const vec* PlainVector() {
    // The list is followed through nasl, so the predecessor is found by asking which vector has
    // the current one as its successor. A current vector at the head gives null, which the callers
    // don't test: call this after a run that succeeded.
    for (const vec* V = VectorList; V; V = V->nasl)
      if (V->nasl == CurrentVector) return V;
    return nullptr;
  }
  std::string LastLogLine() const {
    std::istringstream in(ReadFile(SessionLogFileName));
    std::string last;
    // Empty lines and lines starting with % are passed over, so the result is the last command
    // line even when something else follows it in the log.
    for (std::string line; std::getline(in, line);)
      if (!line.empty() && line[0] != '%') last = line;
    return last;
  }
  bool ReportHas(const std::string& line) const {
    return std::find(ui.reportLines.begin(), ui.reportLines.end(), line) != ui.reportLines.end();
  }
};

// What a vertex with fewer than two neighbours gets in both vectors, since it has no pair of
// neighbours that a line could join.
constexpr double kMissing = 999999998;

// A coefficient is the lines among the d neighbours over d(d-1), an edge counting twice. In the
// triangle of edges each vertex has d = 2 and one edge opposite, so 2 / 2 = 1.
TEST_F(ClusteringCoefficientsTest, TrianglesAndTheirLabels) {
  CreateNetwork(CurrentNetwork, 3, 0);
  Edge(1, 2);
  Edge(2, 3);
  Edge(3, 1);
  ASSERT_TRUE(ClusteringCoefficients(false));
  EXPECT_EQ(Values(CurrentPartition), (std::vector<int32_t>{2, 2, 2}));
  EXPECT_EQ(Values(PlainVector()), (std::vector<double>{1, 1, 1}));
  EXPECT_EQ(Values(CurrentVector), (std::vector<double>{1, 1, 1}));
  EXPECT_EQ(ReportedConstants[1], 1);
  EXPECT_EQ(ReportedConstants[2], 1);
  EXPECT_TRUE(ReportHas("Computing Clustering Coefficients"));
  EXPECT_TRUE(ReportHas(" Watts-Strogatz Clustering Coefficient: 1.00000000"));
  EXPECT_TRUE(ReportHas(" Network Clustering Coefficient (Transitivity): 1.00000000"));
  EXPECT_EQ(CurrentPartition->vsebina, "1. Number of lines among vertices in 1-neighbourhood of N1 (3)");
  EXPECT_EQ(PlainVector()->vsebina, "1. Clustering Coefficients CC1 in N1 (3)");
  EXPECT_EQ(CurrentVector->vsebina, "2. Clustering Coefficients CC1' in N1 (3)");
  EXPECT_EQ(LastLogLine(), "V 2 CLUSTCOEFF 1 (3)");

  // A directed triangle: two neighbours joined by one arc.
  CreateNetwork(CurrentNetwork, 3, 0);
  Arc(1, 2);
  Arc(2, 3);
  Arc(1, 3);
  ASSERT_TRUE(ClusteringCoefficients(false));
  EXPECT_EQ(Values(PlainVector()), (std::vector<double>{0.5, 0.5, 0.5}));
  // The transitivity divides sums over the vertices: three arcs counted once each over 3 * 2
  // ordered pairs of neighbours, so 3 / 6.
  EXPECT_EQ(ReportedConstants[2], 0.5);

  // Opposite arcs are two lines among the neighbours of a third vertex; a single loop is
  // ignored; a pendant vertex gets the missing code.
  CreateNetwork(CurrentNetwork, 4, 0);
  Arc(1, 2);
  Arc(2, 1);
  Edge(3, 1);
  Edge(3, 2);
  Edge(3, 4);
  Arc(3, 3);
  ASSERT_TRUE(ClusteringCoefficients(false));
  EXPECT_EQ(Values(CurrentPartition), (std::vector<int32_t>{2, 2, 2, 0}));
  // Vertex 3 has three neighbours with the two opposite arcs among them; the largest degree is 3.
  EXPECT_EQ(Values(PlainVector()), (std::vector<double>{1, 1, 2.0 / 3 / 2, kMissing}));
  // Scaled by degree over the largest degree: vertices 1 and 2 have degree 2, so 2/3 * 1, while
  // vertex 3 has the largest degree and keeps its 1/3.
  EXPECT_EQ(Values(CurrentVector), (std::vector<double>{2.0 / 3, 2.0 / 3, 2.0 / 3 / 2, kMissing}));
  // Vertex 4 has no coefficient and stays out of the mean: the sum is divided by three, not by
  // four.
  EXPECT_DOUBLE_EQ(ReportedConstants[1], (1 + 1 + 1.0 / 3) / 3);
  // The counts 2 + 2 + 2 over d(d-1) = 2, 2 and 6 give 0.6. The better connected vertex 3 weighs
  // more here than in the mean above.
  EXPECT_DOUBLE_EQ(ReportedConstants[2], 6.0 / (2 + 2 + 6));
}

TEST_F(ClusteringCoefficientsTest, NoVertexWithTwoNeighbours) {
  CreateNetwork(CurrentNetwork, 4, 0);
  Edge(1, 2);
  Arc(3, 4);
  // Set to a value the command can't produce here, so that the zeros below prove it wrote both
  // constants and didn't merely leave them alone.
  ReportedConstants[1] = ReportedConstants[2] = 7;
  ASSERT_TRUE(ClusteringCoefficients(false));
  EXPECT_EQ(Values(CurrentVector), (std::vector<double>(4, kMissing)));
  EXPECT_EQ(ReportedConstants[1], 0);
  EXPECT_EQ(ReportedConstants[2], 0);
  // The heading of the report says "Coefficients", so searching for the singular with its colon
  // finds only the result line that must be absent.
  for (const std::string& line : ui.reportLines) EXPECT_EQ(line.find("Clustering Coefficient:"), std::string::npos) << line;
  for (const std::string& line : ui.reportLines) EXPECT_EQ(line.find("Transitivity"), std::string::npos) << line;
}

// Lines are multiple when they join the same two vertices in a shared direction. An edge runs both
// ways, so an arc either way beside it is refused, while the two opposite arcs of the first test
// are accepted.
TEST_F(ClusteringCoefficientsTest, MultipleLinesAreRefused) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the builders capture nothing: they reach the
    // network through the static helpers.
    void (*build)();
  };
  const Case cases[] = {
      {"two arcs", [] { Arc(1, 2); Arc(1, 2); }},
      {"an arc beside an edge", [] { Arc(2, 1); Edge(1, 2); }},
      {"two edges", [] { Edge(1, 2); Edge(2, 1); }},
      {"two loops", [] { Arc(2, 2); Edge(2, 2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from empty lists and messages; otherwise the null lists and the count of
    // two messages, one from each call below, would not speak for this case alone.
    ResetGlobals();
    ui.Clear();
    CreateNetwork(CurrentNetwork, 3, 0);
    Edge(1, 3);
    c.build();
    EXPECT_FALSE(ClusteringCoefficients(false));
    EXPECT_FALSE(ClusteringCoefficients(true));
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0],
              "Clustering Coefficients cannot be computed since the network contains multiple lines!");
    EXPECT_EQ(PartitionList, nullptr);
    EXPECT_EQ(VectorList, nullptr);
    // The refusal must also close the command, or the session would go on as if one were still
    // running.
    EXPECT_FALSE(Report().commandRunning);
  }
}

TEST_F(ClusteringCoefficientsTest, SecondCoefficients) {
  // A star of edges: the centre's 2-neighbourhood holds no line; the leaves see each other
  // through the centre. A path 5 - 6 hangs at leaf 4.
  CreateNetwork(CurrentNetwork, 6, 0);
  Edge(1, 2);
  Edge(1, 3);
  Edge(1, 4);
  Edge(4, 5);
  Edge(5, 6);
  ASSERT_TRUE(ClusteringCoefficients(true));
  // 2-neighbourhoods: 1 {2,3,4,5}: the line 4-5; 2 {1,3,4}: 1-3, 1-4; 4 {1,5,2,3,6}: 1-2,
  // 1-3, 5-6; 5 {4,6,1}: 1-4.
  EXPECT_EQ(Values(CurrentPartition), (std::vector<int32_t>{2, 4, 4, 6, 2, 2}));
  const std::vector<double> cc = Values(PlainVector());
  EXPECT_EQ(cc, (std::vector<double>{0, kMissing, kMissing, 0, 0, kMissing}));
  EXPECT_EQ(CurrentPartition->vsebina, "1. Number of lines among vertices in 2-neighbourhood of N1 (6)");
  EXPECT_EQ(PlainVector()->vsebina, "1. Clustering Coefficients CC2 in N1 (6)");
  EXPECT_EQ(CurrentVector->vsebina, "2. Clustering Coefficients CC2' in N1 (6)");
  EXPECT_EQ(LastLogLine(), "V 2 CLUSTC2 1 (6)");
  // The mean is taken over vertices 1, 4 and 5, whose coefficients are all 0; the three vertices
  // with one neighbour are missing from it.
  EXPECT_EQ(ReportedConstants[1], 0);

  // A triangle with a tail.
  CreateNetwork(CurrentNetwork, 4, 0);
  Edge(1, 2);
  Edge(2, 3);
  Edge(3, 1);
  Edge(3, 4);
  ASSERT_TRUE(ClusteringCoefficients(true));
  // 2-neighbourhoods: 1 {2,3,4}: 2-3, 3-4; 2 likewise; 3 {1,2,4}: 1-2; 4 {3,1,2}: all three.
  EXPECT_EQ(Values(CurrentPartition), (std::vector<int32_t>{4, 4, 2, 6}));
  // Lines among the 1-neighbours over those among the 2-neighbours; CC' scaled by degree / 3.
  EXPECT_EQ(Values(PlainVector()), (std::vector<double>{0.5, 0.5, 1, kMissing}));
  EXPECT_EQ(Values(CurrentVector), (std::vector<double>{2.0 / 3 * 0.5, 2.0 / 3 * 0.5, 1, kMissing}));
}

// Lines among a set of vertices by brute force: every line with both ends in it (loops
// left out), an edge twice.
int64_t LinesAmong(const net1& N, const std::set<int32_t>& set) {
  int64_t count = 0;
  ForEachLine(&N, [&](const lines* l) {
    // Both ends are tested, so lines leaving the set don't count. Parallel lines are each counted,
    // which is what the routine does on networks that the command refuses.
    if (l->i != l->j && set.count(l->i) && set.count(l->j)) count += l->edge ? 2 : 1;
  });
  return count;
}

// The counts are defined for any network; the command takes only those without multiple
// lines, but the counts of networks with them are checked too (every line counts).
TEST_F(ClusteringCoefficientsTest, CountsMatchBruteForceOnAnyNumberOfThreads) {
  std::mt19937 rng(4);
  for (int round = 0; round < 16; ++round) {
    SCOPED_TRACE(round);
    // Rounds 3, 7, 11 and 15 keep repeated lines; in the others the set below filters them.
    const bool multiple = round % 4 == 3;
    const int32_t n = 3 + static_cast<int32_t>(rng() % (round < 12 ? 30 : 3000));
    CreateNetwork(CurrentNetwork, n, 0);
    std::set<std::pair<int32_t, int32_t>> out;  // lines leaving a vertex, to keep it simple
    const int32_t m = static_cast<int32_t>(rng() % (round < 12 ? 4 * n : 20 * n));
    for (int32_t k = 0; k < m; ++k) {
      const int32_t u = 1 + static_cast<int32_t>(rng() % n), v = 1 + static_cast<int32_t>(rng() % n);
      const bool edge = rng() % 2 == 0;
      // An edge is entered in both directions, so a later arc either way finds it. A new edge must
      // look both ways itself, because an earlier arc was entered in one direction only.
      if (!multiple && (out.count({u, v}) || (edge && out.count({v, u})))) continue;
      out.insert({u, v});
      if (edge) out.insert({v, u});
      AddLine(CurrentNetwork, LineSpec{.from = u, .to = v, .edge = edge});
    }
    const net1& N = *CurrentNetwork;
    if (!multiple) {
      ASSERT_FALSE(HasMultipleLinesOut(N));
    }
    const ClusteringCounts one = CountClustering(N, true, 1);
    const ClusteringCounts many = CountClustering(N, true, 5);
    EXPECT_EQ(one.lines, many.lines);
    EXPECT_EQ(one.lines1, many.lines1);
    EXPECT_EQ(one.degree, many.degree);
    // The brute force walks all the lines for each vertex, which is too slow for the large rounds.
    // Those check only that one and five threads agree.
    if (n > 40) continue;
    std::vector<std::set<int32_t>> nb(static_cast<size_t>(n) + 1);
    ForEachLine(&N, [&](const lines* l) {
      // A loop would make the vertex its own neighbour and raise its degree.
      if (l->i == l->j) return;
      nb[static_cast<size_t>(l->i)].insert(l->j);
      nb[static_cast<size_t>(l->j)].insert(l->i);
    });
    for (int32_t i = 1; i <= n; ++i) {
      const std::set<int32_t>& n1 = nb[static_cast<size_t>(i)];
      std::set<int32_t> n2 = n1;
      for (int32_t u : n1) n2.insert(nb[static_cast<size_t>(u)].begin(), nb[static_cast<size_t>(u)].end());
      // The vertex is a neighbour of each of its neighbours, so the union above brings it in; it
      // doesn't belong to its own neighbourhood.
      n2.erase(i);
      // The sets hold a neighbour once however many lines lead to it, so the degree counts
      // neighbours while the two line counts below include parallel lines.
      EXPECT_EQ(one.degree[i], static_cast<int32_t>(n1.size())) << i;
      EXPECT_EQ(one.lines1[i], LinesAmong(N, n1)) << i;
      EXPECT_EQ(one.lines[i], LinesAmong(N, n2)) << i;
    }
  }
}

TEST_F(ClusteringCoefficientsTest, ReplayAndMenu) {
  CreateNetwork(CurrentNetwork, 3, 0);
  Edge(1, 2);
  Edge(2, 3);
  Edge(3, 1);
  // Record 0 is the command for 1-neighbourhoods and record 1 the one for 2-neighbourhoods.
  const std::span<const CommandRecord> records = ClusteringCoefficientCommands();
  MacroLine line("V 2 CLUSTC2 1 (3)");
  ASSERT_TRUE(records[1].replay(line, MacroSlotOffsets{}));
  EXPECT_EQ(CurrentVector->vsebina, "2. Clustering Coefficients CC2' in N1 (3)");
  // The menu's CC1 shows the plain coefficients, the vectors listed again.
  CommandRun run("C11", NewNetworkMode::None);
  ASSERT_TRUE(records[0].ask(run));
  EXPECT_EQ(CurrentVector->vsebina, "3. Clustering Coefficients CC1 in N1 (3)");
  const SelectorModel& box = MainSelectors().Vector;
  // Two runs made two vectors each. Index 2 is the third vector, the plain one of the second run,
  // where the command alone would have left the scaled fourth one current.
  ASSERT_EQ(box.items.size(), 4u);
  EXPECT_EQ(box.itemIndex, 2);
  EXPECT_EQ(box.text, CurrentVector->vsebina);
  // A refused replay fails the line.
  Arc(1, 2);
  MacroLine refused("V 6 CLUSTCOEFF 1 (3)");
  EXPECT_FALSE(records[0].replay(refused, MacroSlotOffsets{}));
}

}  // namespace
}  // namespace omrex

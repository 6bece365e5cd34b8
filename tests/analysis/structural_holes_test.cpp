/*
 * Checks the structural holes command against values worked by hand, then against a direct
 * evaluation of the definitions on random networks, and finally through a replayed log line. A
 * case fills CurrentNetwork, runs the command and reads the results from shared session state: the
 * constraint of each vertex from CurrentVector, the dyadic constraints from CurrentNetwork, and
 * the proportional strengths by number from NetworkList. A run moves CurrentNetwork to its last
 * result, so a test that still needs the source must keep a pointer to it.
 */
#include "analysis/structural_holes.h"
#include "analysis/structural_holes_commands.h"

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/replay/replay_frame.h"
#include "support/fixture.h"

namespace omrex {
namespace {

class StructuralHolesTest : public test::OmrexTest {
 protected:
  // Lines go into whatever network is current, so they must be added before StructuralHoles()
  // runs; afterwards they would land in the dyadic constraint network.
  static void Arc(int32_t u, int32_t v, double value = 1, int32_t relation = 1) {
    AddLine(CurrentNetwork, LineSpec{.from = u, .to = v, .relation = relation, .value = value});
  }
  static void Edge(int32_t u, int32_t v, double value = 1) {
    AddLine(CurrentNetwork, LineSpec{.from = u, .to = v, .value = value, .edge = true});
  }
  // Slot 0 of p belongs to no vertex, so element 0 of the returned vector is the value of vertex
  // 1.
  static std::vector<double> Values(const vec* V) { return {V->p.begin() + 1, V->p.end()}; }
  static kaz NetworkNumbered(int32_t k) {
    for (kaz N = NetworkList; N; N = N->nasl)
      if (N->oznaka_tabele == k) return N;
    return nullptr;
  }
  // The value of the arc u -> v of N (-1 when there is none).
  static double ArcValue(const net1* N, int32_t u, int32_t v) {
    // -1 tells a missing arc from an arc of value 0, which is a legitimate result. Edges are
    // passed over, and of parallel arcs the last one counts.
    double value = -1;
    ForEachLine(N, [&](const lines* l) {
      int32_t t = 0, h = 0;
      ArcEnds(l, t, h);
      if (!l->edge && t == u && h == v) value = l->val;
    });
    return value;
  }
  std::string LastLogLine() const {
    std::istringstream in(ReadFile(SessionLogFileName));
    std::string last;
    // Empty lines and lines starting with '%' are passed over; the result is empty when nothing
    // else was logged.
    for (std::string line; std::getline(in, line);)
      if (!line.empty() && line[0] != '%') last = line;
    return last;
  }
  bool ReportHas(const std::string& line) const {
    return std::find(ui.reportLines.begin(), ui.reportLines.end(), line) != ui.reportLines.end();
  }
};

TEST_F(StructuralHolesTest, StarAndTriangle) {
  CreateNetwork(CurrentNetwork, 4, 0);  // a star of edges
  for (int32_t v = 2; v <= 4; ++v) Edge(1, v);
  const kaz source = CurrentNetwork;
  ASSERT_TRUE(StructuralHoles());
  const std::vector<double> C = Values(CurrentVector);
  // Vertex 1 divides its strength among three leaves with no ties between them: each dyad gives
  // (1/3)^2 = 1/9, and three of them 1/3. A leaf has a single tie of proportion 1, hence 1.
  EXPECT_DOUBLE_EQ(C[0], 1.0 / 3);
  EXPECT_EQ(C[1], 1);
  EXPECT_EQ(C[3], 1);
  const kaz p = NetworkNumbered(2);
  const kaz c = NetworkNumbered(3);
  ASSERT_EQ(CurrentNetwork, c);
  EXPECT_DOUBLE_EQ(ArcValue(p, 1, 2), 1.0 / 3);
  EXPECT_EQ(ArcValue(p, 2, 1), 1);
  EXPECT_DOUBLE_EQ(ArcValue(c, 1, 4), 1.0 / 9);
  EXPECT_EQ(ArcValue(c, 4, 1), 1);
  // Each of the three edges becomes two arcs, because the proportions differ by direction.
  EXPECT_EQ(CountLines(p), 6);
  EXPECT_EQ(p->vsebina, "2. Proportional strength network of N1 (4)");
  EXPECT_EQ(c->vsebina, "3. Dyadic constraint in N1 (4)");
  EXPECT_EQ(CurrentVector->vsebina, "1. Aggregate constraint in N1 (4)");
  EXPECT_EQ(LastLogLine(), "V 1 STRHOLES 1 (4)");
  EXPECT_TRUE(ReportHas("Structural Holes"));
  EXPECT_TRUE(ReportHas(" 100.00% finished."));
  // The source is as it was.
  EXPECT_EQ(CountLines(source), 3);
  ForEachLine(source, [](const lines* l) { EXPECT_TRUE(l->edge && l->val == 1); });

  CreateNetwork(CurrentNetwork, 3, 0);  // a triangle of equal edges
  Edge(1, 2, 2);
  Edge(2, 3, 2);
  Edge(3, 1, 2);
  ASSERT_TRUE(StructuralHoles());
  // Each vertex has total strength 4, so every proportion is 2/4. A dyad gives (0.5 + 0.5 * 0.5)^2
  // = 0.5625 and two of them 1.125, all exact in binary, so plain equality holds.
  EXPECT_EQ(Values(CurrentVector), (std::vector<double>{1.125, 1.125, 1.125}));
  EXPECT_EQ(ArcValue(CurrentNetwork, 2, 3), 0.5625);
}

TEST_F(StructuralHolesTest, ArcsWithoutOppositeIsolatedVerticesAndValuesZero) {
  CreateNetwork(CurrentNetwork, 5, 0);
  Arc(1, 2, 4);       // no arc back: one of value 0 is added
  Arc(3, 4, 0);       // no strength at all
  Arc(4, 3, 0);
  ASSERT_TRUE(StructuralHoles());
  const kaz p = NetworkNumbered(2);
  EXPECT_EQ(ArcValue(p, 1, 2), 1);
  EXPECT_EQ(ArcValue(p, 2, 1), 1);
  EXPECT_EQ(ArcValue(p, 3, 4), 0);
  // Vertices 1 and 2 have one tie each, giving 1. Vertices 3 and 4 have zero total strength and 5
  // has no lines; they get 1 too, not an empty sum of 0.
  EXPECT_EQ(Values(CurrentVector), (std::vector<double>{1, 1, 1, 1, 1}));
}

// Lines of several relations, parallel arcs and loops: the ties are summed whatever their
// relation, as if the network had one arc each way.
TEST_F(StructuralHolesTest, RelationsAndParallelLinesAreOneTie) {
  CreateNetwork(CurrentNetwork, 4, 0);
  Arc(1, 2, 1, 1);
  Arc(1, 2, 2, 2);
  // The loop must stay out of the total: vertex 1 has ties of 3 and 1, so vertex 2 takes 3/4 of
  // its strength, not 3/9.
  Arc(1, 1, 5);
  Edge(2, 3, 2);
  Arc(3, 4, 1);
  Arc(4, 1, 1, 3);
  ASSERT_TRUE(StructuralHoles());
  const std::vector<double> many = Values(CurrentVector);
  const kaz pMany = NetworkNumbered(2);

  CreateNetwork(CurrentNetwork, 4, 0);
  Arc(1, 2, 3);
  Edge(2, 3, 2);
  Arc(3, 4, 1);
  Arc(4, 1, 1);
  ASSERT_TRUE(StructuralHoles());
  EXPECT_EQ(Values(CurrentVector), many);
  // The first source and its results took numbers 1 to 3, so the second source is 4 and its
  // strength network 5.
  const kaz pOne = NetworkNumbered(5);
  EXPECT_EQ(CountLines(pMany), CountLines(pOne));
  EXPECT_EQ(ArcValue(pMany, 2, 1), ArcValue(pOne, 2, 1));
}

// The measures by their definitions on matrices of tie strengths.
TEST_F(StructuralHolesTest, MatchesTheDefinitionsOnRandomNetworks) {
  std::mt19937 rng(12);
  for (int round = 0; round < 10; ++round) {
    SCOPED_TRACE(round);
    const int32_t n = 3 + static_cast<int32_t>(rng() % 20);
    CreateNetwork(CurrentNetwork, n, 0);
    std::vector<std::vector<double>> z(static_cast<size_t>(n) + 1, std::vector<double>(static_cast<size_t>(n) + 1, 0));
    std::vector<bool> lonely(static_cast<size_t>(n) + 1, true);
    const int32_t m = static_cast<int32_t>(rng() % (3 * n));
    for (int32_t k = 0; k < m; ++k) {
      const int32_t u = 1 + static_cast<int32_t>(rng() % n), v = 1 + static_cast<int32_t>(rng() % n);
      const double value = 1 + static_cast<double>(rng() % 4);
      const bool edge = rng() % 3 == 0;
      if (edge) Edge(u, v, value); else Arc(u, v, value);
      lonely[u] = lonely[v] = false;
      if (u == v) continue;
      // Halving an edge makes z[u][v] + z[v][u] equal its value once, just as for an arc.
      z[u][v] += edge ? value / 2 : value;
      if (edge) z[v][u] += value / 2;
    }
    std::vector<double> T(static_cast<size_t>(n) + 1, 0);
    for (int32_t i = 1; i <= n; ++i)
      for (int32_t j = 1; j <= n; ++j) T[i] += z[i][j] + z[j][i];
    // Not symmetric: the shared tie strength is divided by the total of i alone.
    auto p = [&](int32_t i, int32_t j) { return T[i] > 0 ? (z[i][j] + z[j][i]) / T[i] : 0.0; };
    std::vector<double> expected(static_cast<size_t>(n) + 1, 0);
    for (int32_t i = 1; i <= n; ++i) {
      for (int32_t j = 1; j <= n; ++j) {
        if (j == i || z[i][j] + z[j][i] == 0) continue;
        double c = p(i, j);
        for (int32_t q = 1; q <= n; ++q)
          if (q != i && q != j) c += p(i, q) * p(q, j);
        expected[i] += c * c;
      }
      // A vertex with nothing but loops is not lonely, yet its total is 0, so it also expects 1.
      if (lonely[i] || T[i] == 0) expected[i] = 1;
    }
    ASSERT_TRUE(StructuralHoles());
    for (int32_t i = 1; i <= n; ++i) EXPECT_NEAR(CurrentVector->p[i], expected[i], 1e-12) << i;
  }
}

TEST_F(StructuralHolesTest, Replay) {
  CreateNetwork(CurrentNetwork, 3, 0);
  Edge(1, 2);
  Edge(2, 3);
  MacroLine line("V 1 STRHOLES 1 (3)");
  ASSERT_TRUE(StructuralHolesCommands()[0].replay(line, MacroSlotOffsets{}));
  EXPECT_EQ(LastLogLine(), "V 1 STRHOLES 1 (3)");
  // The middle vertex has two ties of proportion 1/2, giving 0.25 + 0.25; each end has one tie of
  // proportion 1.
  EXPECT_EQ(Values(CurrentVector), (std::vector<double>{1, 0.5, 1}));
}

}  // namespace
}  // namespace omrex

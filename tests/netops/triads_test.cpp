/*
 * Checks the triadic census and the brokerage roles against a slow count made straight from the
 * definitions. A network is flattened into a matrix, each vertex triple becomes a six-bit code,
 * and the code is classified by its dyads; the totals must equal those of ComputeTriadicCensus on
 * hand-made and seeded random networks. Expected counts are tested against a closed formula. The
 * other tests run the commands and read their effects from shared session state: the report, the
 * log, the vector list and the warnings. That state outlives a loop pass, so loops that build
 * networks call Fresh first.
 */
#include "netops/triads.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "model/session/options.h"
#include "netops/netops_test_support.h"
#include "netops/triads_commands.h"

namespace omrex {
namespace {

// ---------------------------------------------------------------- an independent account
// The relation of a network as a matrix: a[x][y] when some line runs from x to y (an edge
// both ways), loops left out.
using Matrix = std::vector<std::vector<bool>>;

// Vertices count from 1, so the matrix has one extra row and column and index 0 stays false.
// Parallel lines set the same cell again and so count once.
Matrix RelationOf(const net1* N) {
  Matrix a(static_cast<size_t>(N->dimen) + 1, std::vector<bool>(static_cast<size_t>(N->dimen) + 1));
  ForEachLine(N, [&](const lines* p) {
    if (p->i == p->j) return;
    int32_t t = 0, h = 0;
    ArcEnds(p, t, h);
    a[t][h] = true;
    if (p->edge) a[h][t] = true;
  });
  return a;
}

// The type of a triad from its arcs by the definitions (counts of mutual, asymmetric and
// null dyads, then the subtypes), not by the table under test.
int Classify(const bool arc[3][3]) {
  int mutual = 0, asym = 0;
  int out[3] = {0, 0, 0}, in[3] = {0, 0, 0};
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 3; ++y)
      if (x != y && arc[x][y]) ++out[x], ++in[y];
  // Visiting only x < y takes each of the three dyads once; a dyad counted in neither total is
  // null.
  for (int x = 0; x < 3; ++x)
    for (int y = x + 1; y < 3; ++y) {
      if (arc[x][y] && arc[y][x]) ++mutual;
      else if (arc[x][y] || arc[y][x]) ++asym;
    }
  const auto any = [&](const int* d, int k) { return d[0] == k || d[1] == k || d[2] == k; };
  // The vertex outside the mutual pair (111, 120).
  int third = -1;
  // Only the cases with exactly one mutual pair read third, so stopping at the first hit is
  // enough. With no mutual pair it stays -1 and must not be used as an index.
  for (int x = 0; x < 3 && third < 0; ++x) {
    const int y = (x + 1) % 3, z = (x + 2) % 3;
    if (arc[y][z] && arc[z][y]) third = x;
  }
  // The two totals add up to at most 3, so the tens and units digits cannot collide: one mutual
  // and two asymmetric dyads give 12.
  switch (mutual * 10 + asym) {
    case 0: return 1;
    case 1: return 2;
    case 10: return 3;
    // Two arcs share one vertex. It sends both (4), receives both (5), or receives one and sends
    // the other (6).
    case 2: return any(out, 2) ? 4 : any(in, 2) ? 5 : 6;
    case 11: return out[third] == 1 ? 7 : 8;   // third sends into the pair: 111D
    // A transitive triple has a vertex sending two arcs and another receiving two. In a 3-cycle
    // each vertex sends one and receives one, so neither test holds and the type is 10.
    case 3: return any(out, 2) && any(in, 2) ? 9 : 10;
    case 20: return 11;
    // Both asymmetric dyads touch the third vertex, which sends both, receives both, or does one
    // of each. With 1-2 mutual, 2->3 and 3->1, vertex 3 has one out and one in, which gives 14.
    case 12: return out[third] == 2 ? 12 : in[third] == 2 ? 13 : 14;
    case 21: return 15;
    case 30: return 16;
  }
  // The cases above cover all ten ways to split three dyads, so this is not reached; 0 is no triad
  // type.
  return 0;
}

// One bit for each possible arc of the triple: v->u together with w->v gives 1 + 8 = 9. The bit
// order must stay the same here, in ClassifyCode and in TriadType, or the table test compares
// different triads.
int CodeOf(const Matrix& a, int32_t v, int32_t u, int32_t w) {
  return a[v][u] * 1 + a[u][v] * 2 + a[v][w] * 4 + a[w][v] * 8 + a[u][w] * 16 + a[w][u] * 32;
}

// Undoes CodeOf with v, u, w as 0, 1, 2. Any nonzero masked value converts to true, so the bits
// need no shifting.
int ClassifyCode(int code) {
  bool arc[3][3] = {};
  arc[0][1] = code & 1, arc[1][0] = code & 2, arc[0][2] = code & 4;
  arc[2][0] = code & 8, arc[1][2] = code & 16, arc[2][1] = code & 32;
  return Classify(arc);
}

// The order v < u < w takes each triple once, so the counts add up to n(n-1)(n-2)/6, which is 10
// for five vertices. Slot 0 stays 0, and this matters because the tests compare the whole array.
std::array<uint64_t, kTriadTypes + 1> BruteCensus(const net1* N) {
  const Matrix a = RelationOf(N);
  std::array<uint64_t, kTriadTypes + 1> c{};
  for (int32_t v = 1; v <= N->dimen; ++v)
    for (int32_t u = v + 1; u <= N->dimen; ++u)
      for (int32_t w = u + 1; w <= N->dimen; ++w) ++c[ClassifyCode(CodeOf(a, v, u, w))];
  return c;
}

// Every two-step path x -> b -> y between unjoined x and y, by the classes of x, b, y.
std::array<std::vector<int64_t>, kBrokerageRoles> BruteRoles(const net1* N,
                                                             const std::vector<int32_t>& p) {
  const Matrix a = RelationOf(N);
  std::array<std::vector<int64_t>, kBrokerageRoles> roles;
  // Each role has one slot per vertex plus the unused slot 0; sizes and zeros must match the
  // result under test, since whole vectors are compared.
  for (auto& r : roles) r.assign(static_cast<size_t>(N->dimen) + 1, 0);
  for (int32_t b = 1; b <= N->dimen; ++b)
    for (int32_t x = 1; x <= N->dimen; ++x)
      for (int32_t y = 1; y <= N->dimen; ++y) {
        // Without the x == y test a mutual pair x, b would count as a path from x back to itself.
        // An arc between x and y in either direction also rules the path out.
        if (x == y || x == b || y == b || !a[x][b] || !a[b][y] || a[x][y] || a[y][x]) continue;
        int role = 4;
        // The order of the tests matters: three equal classes would also pass the later
        // comparisons, so they are taken first. Role 4 is left for three different classes.
        if (p[x] == p[b] && p[b] == p[y]) role = 0;
        else if (p[x] == p[y]) role = 1;
        else if (p[b] == p[x]) role = 2;
        else if (p[b] == p[y]) role = 3;
        // The path is credited to its middle vertex; the ends x and y get nothing for it.
        ++roles[static_cast<size_t>(role)][static_cast<size_t>(b)];
      }
  return roles;
}

class TriadsTest : public test::NetworkCommandTest {
 protected:
  // A mixed network with opposite arcs, multiple lines, edges beside arcs and loops.
  static kaz RandomMixed(int32_t n, int32_t m, uint32_t seed) {
    // The sequence of mt19937 is fixed by the standard, so a failing seed can be run again.
    // Adding, removing or moving a draw changes the networks of all the seeds.
    std::mt19937 rng(seed);
    kaz N = Build(n);
    for (int32_t k = 0; k < m; ++k) {
      const int32_t x = 1 + static_cast<int32_t>(rng() % static_cast<uint32_t>(n));
      // About one line in nine is made a loop on purpose, besides those that come up by chance, so
      // that the code dropping loops is exercised.
      const int32_t y = rng() % 9 == 0 ? x : 1 + static_cast<int32_t>(rng() % static_cast<uint32_t>(n));
      Add(N, {x, y, 1, rng() % 4 == 0});
      if (rng() % 6 == 0) Add(N, {y, x});  // an opposite arc
      if (rng() % 8 == 0) Add(N, {x, y});  // a repeat
    }
    return N;
  }
};

// Runs through all 64 codes, which are all the relations possible on three labelled vertices, so
// the table is checked in full and not by sample.
TEST_F(TriadsTest, CodeTableFollowsTheDefinitions) {
  std::array<int, kTriadTypes + 1> versions{};
  for (int code = 0; code < 64; ++code) {
    EXPECT_EQ(TriadType(code), ClassifyCode(code)) << "code " << code;
    ++versions[TriadType(code)];
    // Each set bit is one arc, so the bit count is the arc count, and a mutual pair counts as two.
    EXPECT_EQ(TriadArcs(TriadType(code)), __builtin_popcount(code)) << "code " << code;
  }
  // The number of codes that fall into a type is its number of labelled versions. Type 2, a single
  // arc, has six because any one of the six bits may be set.
  for (int t = 1; t <= kTriadTypes; ++t) EXPECT_EQ(versions[t], TriadVersions(t)) << t;
}

// The edge cases: one arc, directed 3-cycle, one of its arcs made mutual, a path of two
// edges, and loops and multiple lines that change nothing.
TEST_F(TriadsTest, SmallTriads) {
  struct Case {
    const char* name;
    std::vector<L> lines;
    int type;
  };
  const Case cases[] = {
      {"one arc", {{1, 2}}, 2},
      {"3-cycle", {{1, 2}, {2, 3}, {3, 1}}, 10},
      {"3-cycle with a mutual pair", {{1, 2, 1, true}, {2, 3}, {3, 1}}, 14},
      {"path of two edges", {{1, 2, 1, true}, {2, 3, 1, true}}, 11},
      {"path with loops and repeats", {{1, 2, 1, true}, {2, 3, 1, true}, {2, 2}, {1, 2}, {3, 2, 1, true}}, 11},
      {"arc and its opposite", {{1, 2}, {2, 1}}, 3},
      {"transitive", {{1, 2}, {2, 3}, {1, 3}}, 9},
      {"complete", {{1, 2, 1, true}, {2, 3, 1, true}, {1, 3, 1, true}}, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    kaz N = Build(3);
    for (const L& l : c.lines) Add(N, l);
    const TriadCensusResult r = ComputeTriadicCensus(*N);
    // Three vertices make a single triple, so one type has count 1 and the others 0.
    for (int t = 1; t <= kTriadTypes; ++t) EXPECT_EQ(r.counts[t], t == c.type ? 1u : 0u) << t;
  }
}

TEST_F(TriadsTest, CensusEqualsAllTriples) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    Fresh();
    // Gives 3 to 25 vertices, so there is at least one triple. The line count below runs from n/2
    // to 5n/2 before the extra arcs: seed 1 makes 4 vertices and asks for 2 * 4 / 2 = 4 lines.
    const int32_t n = 3 + static_cast<int32_t>(seed % 23);
    kaz N = RandomMixed(n, static_cast<int32_t>(seed % 5 + 1) * n / 2, seed);
    const TriadCensusResult r = ComputeTriadicCensus(*N);
    EXPECT_EQ(r.counts, BruteCensus(N));
    const Matrix a = RelationOf(N);
    // Counts ordered pairs, not lines: an edge adds 2, while a loop or a repeated arc adds
    // nothing.
    int64_t arcs = 0;
    for (int32_t x = 1; x <= n; ++x)
      for (int32_t y = 1; y <= n; ++y) arcs += a[x][y];
    EXPECT_EQ(r.arcs, arcs);
  }
}

TEST_F(TriadsTest, BrokerageEqualsTwoPaths) {
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE(seed);
    Fresh();
    const int32_t n = 3 + static_cast<int32_t>(seed % 17);
    kaz N = RandomMixed(n, n + static_cast<int32_t>(seed % 3) * n, seed * 7);
    std::mt19937 rng(seed);
    std::vector<int32_t> p(static_cast<size_t>(n) + 1, 0);
    // Classes are 0, 1 and 2, so class 0 is tested as a class like the others.
    for (int32_t v = 1; v <= n; ++v) p[v] = static_cast<int32_t>(rng() % 3);
    const TriadCensusResult r = ComputeTriadicCensus(*N, {.partition = &p});
    EXPECT_EQ(r.roles, BruteRoles(N, p));
    // Asking for the roles must leave the census itself unchanged.
    EXPECT_EQ(r.counts, BruteCensus(N));
  }
}

TEST_F(TriadsTest, ExpectedCountsAddUpToAllTriples) {
  // The pair 1000 and 999000 is the complete relation, 1000 * 999 arcs, where the density is 1.
  // With one or two vertices there are no triples, so the sum must be 0.
  for (auto [n, arcs] : {std::pair{3, 1}, {50, 400}, {1000, 999000}, {200, 30000}, {1, 0}, {2, 1}}) {
    const auto e = ExpectedTriadCounts(n, arcs);
    long double sum = 0;
    for (int t = 1; t <= kTriadTypes; ++t) sum += e[t];
    // The tolerance grows with the cube of n, as the number of triples does; the small constant
    // keeps it from vanishing for tiny networks.
    EXPECT_NEAR(static_cast<double>(sum), n * (n - 1.0) * (n - 2) / 6, 1e-6 * n * n * n + 1e-9);
    // Density is arcs over ordered pairs, and the guard avoids dividing by zero at one vertex. A
    // type then expects versions * triples * p^arcs * (1-p)^(6-arcs): with 3 vertices and 1 arc,
    // type 2 gives 6 * 1 * 1/6 * (5/6)^5 = 0.4019. The loop starts at 2 because the sum above
    // already pins type 1.
    const double p = n >= 2 ? static_cast<double>(arcs) / n / (n - 1) : 0;
    for (int t = 2; t <= kTriadTypes; ++t)
      EXPECT_NEAR(static_cast<double>(e[t]),
                  TriadVersions(t) * n * (n - 1.0) * (n - 2) / 6 * std::pow(p, TriadArcs(t)) *
                      std::pow(1 - p, 6 - TriadArcs(t)),
                  1e-9 * n * n * n);
  }
}

// The report of one arc among three vertices, row by row, with its vectors and log line;
// the log line replays to the same report.
TEST_F(TriadsTest, CensusCommandReportsVectorsAndLog) {
  BuildWith(3, {{1, 2}});
  CurrentNetwork->vsebina = "1. Pair (3)";
  // The answer must be queued before the command runs. It gives the table without models and is
  // logged as 2; the line replayed further down carries 1 and gives the grouped table.
  ui.Answer("no");
  ASSERT_TRUE(TriadicCensus(true, true));
  const std::vector<std::string>& report = Report().Lines();
  const auto at = std::find(report.begin(), report.end(), "Triadic Census 1. Pair (3)");
  ASSERT_NE(at, report.end());
  // With density 1/6, type 1 expects (5/6)^6 = 0.33 and type 3 expects 3 * 1/36 * (5/6)^4 = 0.04.
  // Type 2 has ratio (1 - 0.4019) / 0.4019 = 1.49.
  const std::vector<std::string> expected = {
      std::string(80, '-'),
      "   Type    Number of triads (ni)            Expected (ei)             (ni-ei)/ei",
      std::string(80, '-'),
      "   1 - 003                     0                    0.33                   -1.00     ",
      "   2 - 012                     1                    0.40                    1.49     ",
      "   3 - 102                     0                    0.04                   -1.00     ",
  };
  const auto table = std::find(at, report.end(), std::string(80, '-'));
  ASSERT_LE(table + 6, report.end());
  EXPECT_EQ(std::vector<std::string>(table, table + 6), expected);
  // The sum of (n-e)^2/e equals the sum of n^2/e less the number of triads. Only type 2 occurs, so
  // it is 1/0.401878 - 1 = 1.4883.
  const auto chi = std::find(at, report.end(), " Chi-Square: 1.4883");
  ASSERT_NE(chi, report.end());
  // The expected counts add up to one triad, so all 16 are below 5. The smallest is that of the
  // complete triad, (1/6)^6, which prints as 0.00.
  EXPECT_EQ(chi[1], " 16 cells (100.00%) have expected frequencies less than 5.");
  EXPECT_EQ(chi[2], " The minimum expected cell frequency is 0.00.");
  EXPECT_EQ(chi[3], "");
  EXPECT_EQ(LastLogLine(), "N 1 TRIADS 1 2 (3)");

  ASSERT_EQ(ListLength(VectorList), 2);
  EXPECT_EQ(VectorList->vsebina, "1. Triadic Census of N1 (16)");
  EXPECT_EQ(CurrentVector->vsebina, "2. Expected Triadic Census of N1 (16)");
  EXPECT_EQ(VectorList->p[2], 1);
  EXPECT_NEAR(CurrentVector->p[2], 0.401878, 1e-6);
  EXPECT_EQ(ReportedConstants[2], 1);

  // With models: 106 dashes, the groups in their order, a separator between groups.
  Report().Clear();
  EXPECT_TRUE(Replay(TriadCommands(), "N 1 TRIADS 1 1 (3)"));
  std::vector<std::string> rows;
  // Column 3 holds the last digit of the type number, which picks out the table rows, and the
  // model name starts at column 85. The five characters kept stop before the letter of the type,
  // so two subtypes such as those of 021 look alike below. The cast is needed because isdigit is
  // undefined for negative values.
  for (const std::string& line : Report().Lines())
    if (line.size() > 85 && std::isdigit(static_cast<unsigned char>(line[3]))) rows.push_back(line.substr(5, 5) + "|" + line.substr(85));
  const std::vector<std::string> grouped = {
      "- 102|Balance", "- 300|Balance", "- 003|Clusterability", "- 021|Ranked Clusters",
      "- 021|Ranked Clusters", "- 030|Ranked Clusters", "- 120|Ranked Clusters",
      "- 120|Ranked Clusters", "- 012|Transitivity", "- 120|Hierarchical Clusters",
      "- 210|Hierarchical Clusters", "- 021|Forbidden", "- 111|Forbidden", "- 111|Forbidden",
      "- 030|Forbidden", "- 201|Forbidden"};
  EXPECT_EQ(rows, grouped);
  // Six groups have five separators between them, which leaves three of the eight for the rest of
  // the table.
  EXPECT_EQ(std::count(Report().Lines().begin(), Report().Lines().end(), std::string(106, '-')), 8);
  EXPECT_EQ(LastLogLine(), "N 1 TRIADS 1 1 (3)");
  // The replay adds its own two vectors to the two already there.
  EXPECT_EQ(ListLength(VectorList), 4);
}

// No lines: every expected count but 003 is 0, so the ratios are "??" and no chi-square.
TEST_F(TriadsTest, EmptyNetworkHasNoChiSquare) {
  Build(5);
  ASSERT_TRUE(TriadicCensus(false, false));
  const std::vector<std::string>& report = Report().Lines();
  EXPECT_NE(std::find(report.begin(), report.end(),
                      "   2 - 012                     0                    0.00                      ??     "),
            report.end());
  EXPECT_NE(std::find(report.begin(), report.end(),
                      "   1 - 003                    10                   10.00                    0.00     "),
            report.end());
  for (const std::string& line : report) EXPECT_EQ(line.find("Chi-Square"), std::string::npos);
  // With density 0 the empty triad expects all 5 * 4 * 3 / 6 = 10 triples.
  EXPECT_EQ(CurrentVector->p[1], 10);
}

// Above 3500000 vertices the 003 row is left out.
TEST_F(TriadsTest, HugeNetworkLeavesOutTheEmptyTriads) {
  kaz N = nullptr;
  NewNetwork(N, kMaxCensusVertices + 1, 0);
  CurrentNetwork = N;
  AddLine(N, {.from = 1, .to = 2});
  ASSERT_TRUE(TriadicCensus(false, false));
  const std::vector<std::string>& report = Report().Lines();
  EXPECT_NE(std::find(report.begin(), report.end(),
                      " Number of triads: 1 - 003 cannot be computed since the number is too large."),
            report.end());
  for (const std::string& line : report) {
    EXPECT_NE(line.substr(0, 9), "   1 - 00");
    EXPECT_EQ(line.find("Chi-Square"), std::string::npos);
  }
  EXPECT_EQ(VectorList->p[1], 0);
  // The single arc forms a 012 triad with each of the other n - 2 vertices, and n is the limit
  // plus 1.
  EXPECT_EQ(VectorList->p[2], kMaxCensusVertices - 1);
}

// The path 1 -> 2 -> 3 by partitions: vertex 2 in each role.
TEST_F(TriadsTest, BrokerageRolesOfAPath) {
  struct Case {
    std::vector<int32_t> classes;
    int role;
  };
  // Role numbers are positions in the vector list. For classes 1, 1, 2 the middle vertex shares
  // the class of the start only, so its role is 2.
  const Case cases[] = {{{1, 1, 2}, 2}, {{1, 2, 2}, 3}, {{1, 2, 1}, 1}, {{1, 1, 1}, 0}, {{1, 2, 3}, 4}};
  for (const Case& c : cases) {
    Fresh();
    BuildWith(3, {{1, 2}, {2, 3}});
    clu1* P = NewPartition(PartitionList, CurrentPartition, 3, true);
    for (int v = 1; v <= 3; ++v) P->p[v] = c.classes[v - 1];
    ASSERT_TRUE(BrokerageRoles());
    ASSERT_EQ(ListLength(VectorList), 5);
    int k = 0;
    // The length was asserted to be 5, so k runs over all the roles and each is checked, not just
    // the expected one.
    for (const vec* V = VectorList; V; V = V->nasl, ++k) {
      EXPECT_EQ(V->p[2], k == c.role ? 1 : 0) << k;
      EXPECT_EQ(V->p[1] + V->p[3], 0);
    }
    EXPECT_EQ(VectorList->vsebina, "1. Coordinators in N1 according to C1 (3)");
    EXPECT_EQ(CurrentVector->vsebina, "5. Liaisons in N1 according to C1 (3)");
    EXPECT_EQ(LastLogLine(), "V 1 BROKERAGE 1 1 (3)");
  }
  // A path of two edges: both directions through the middle.
  Fresh();
  BuildWith(3, {{1, 2, 1, true}, {2, 3, 1, true}});
  clu1* P = NewPartition(PartitionList, CurrentPartition, 3, true);
  P->p = {0, 1, 1, 2};
  ASSERT_TRUE(BrokerageRoles());
  std::vector<double> middle;
  for (const vec* V = VectorList; V; V = V->nasl) middle.push_back(V->p[2]);
  // With classes 1, 1, 2 the path 1, 2, 3 gives role 2. The way back starts in class 2 and enters
  // class 1, where 2 and 1 both lie, and gives role 3.
  EXPECT_EQ(middle, (std::vector<double>{0, 0, 1, 1, 0}));
}

// Replay checks the partition against the network and makes nothing when they differ; the
// run goes on.
TEST_F(TriadsTest, BrokerageRefusesAPartitionOfAnotherSize) {
  BuildWith(3, {{1, 2}, {2, 3}});
  NewPartition(PartitionList, CurrentPartition, 4, true);
  // Replay returns true although the command is refused: a warning is given and no vector is made,
  // but the run is not ended.
  EXPECT_TRUE(Replay(TriadCommands(), "V 1 BROKERAGE 1 1 (3)"));
  EXPECT_EQ(ListLength(VectorList), 0);
  ASSERT_FALSE(ui.warnings.empty());
  EXPECT_EQ(ui.warnings.back(), "Network and Partition of equal size needed.");
}

}  // namespace
}  // namespace omrex

#include "netops/assortativity.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "netops/assortativity_commands.h"
#include "netops/netops_test_support.h"

namespace omrex {
namespace {

// The coefficient as the definition reads: degrees by one walk over the network ring, the
// pairs of every line (both directions of an edge), the Pearson correlation in doubles.
double Direct(const net1* N, bool tailOut, bool headOut, bool& computable) {
  std::vector<double> out(static_cast<size_t>(N->dimen) + 1, 0), in(out);
  ForEachLine(N, [&](const lines* p) {
    int32_t t = 0, h = 0;
    ArcEnds(p, t, h);
    if (p->edge) {
      out[t] += 1, in[t] += 1, out[h] += 1, in[h] += 1;
    } else {
      out[t] += 1, in[h] += 1;
    }
  });
  std::vector<std::pair<double, double>> pairs;
  const auto add = [&](int32_t t, int32_t h) {
    pairs.push_back({(tailOut ? out[t] - 1 : in[t]), (headOut ? out[h] : in[h] - 1)});
  };
  ForEachLine(N, [&](const lines* p) {
    int32_t t = 0, h = 0;
    ArcEnds(p, t, h);
    add(t, h);
    if (p->edge) add(h, t);
  });
  double mx = 0, my = 0;
  for (auto [x, y] : pairs) mx += x, my += y;
  mx /= pairs.size(), my /= pairs.size();
  double sxy = 0, sxx = 0, syy = 0;
  for (auto [x, y] : pairs) sxy += (x - mx) * (y - my), sxx += (x - mx) * (x - mx), syy += (y - my) * (y - my);
  computable = !pairs.empty() && sxx > 1e-9 && syy > 1e-9;
  return computable ? sxy / std::sqrt(sxx * syy) : 0;
}

class AssortativityTest : public test::NetworkCommandTest {};

// The last seed makes a network large enough to be summed on several threads.
TEST_F(AssortativityTest, EqualsTheDefinitionOnMixedNetworks) {
  for (uint32_t seed = 1; seed <= 31; ++seed) {
    Fresh();
    std::mt19937 rng(seed);
    const bool large = seed == 31;
    const int32_t n = large ? 20000 : 4 + static_cast<int32_t>(rng() % 20);
    kaz N = Build(n);
    const int32_t m = large ? 200000 : n + static_cast<int32_t>(rng() % (3 * n));
    for (int32_t k = 0; k < m; ++k) {
      const auto x = 1 + static_cast<int32_t>(rng() % n);
      const auto y = rng() % 10 == 0 ? x : 1 + static_cast<int32_t>(rng() % n);
      // Edge loops count twice at their vertex, which the direct walk above does not
      // model; edges elsewhere, loop arcs and multiple lines are all there.
      Add(N, {x, y, 1, x != y && rng() % 3 == 0});
    }
    for (int mode = 0; mode < 4; ++mode) {
      SCOPED_TRACE(std::to_string(seed) + " mode " + std::to_string(mode));
      const bool a = mode & 2, b = mode & 1;
      bool computable = false;
      const double expected = Direct(N, a, b, computable);
      const DegreeAssortativityResult r = ComputeDegreeAssortativity(*N, {.tailOut = a, .headOut = b});
      ASSERT_EQ(r.computable, computable);
      if (computable) {
        EXPECT_NEAR(r.r, expected, 1e-12);
      }
    }
  }
}

TEST_F(AssortativityTest, StarCycleAndEdgeLoops) {
  // A star of edges, Output-Output: pairs (2, 1) three times and (0, 3) three times.
  BuildWith(4, {{1, 2, 1, true}, {1, 3, 1, true}, {1, 4, 1, true}});
  DegreeAssortativityResult r = ComputeDegreeAssortativity(*CurrentNetwork, {true, true});
  ASSERT_TRUE(r.computable);
  EXPECT_DOUBLE_EQ(r.r, -1);
  EXPECT_EQ(r.pairs, 6);
  // For edges only, Input-Input gives what Output-Output gives.
  Add(CurrentNetwork, {2, 3, 1, true});
  EXPECT_DOUBLE_EQ(ComputeDegreeAssortativity(*CurrentNetwork, {false, false}).r,
                   ComputeDegreeAssortativity(*CurrentNetwork, {true, true}).r);
  // A directed cycle: every adjusted degree is 0.
  Fresh();
  BuildWith(4, {{1, 2}, {2, 3}, {3, 4}, {4, 1}});
  for (int mode = 0; mode < 4; ++mode)
    EXPECT_FALSE(ComputeDegreeAssortativity(*CurrentNetwork, {bool(mode & 2), bool(mode & 1)}).computable);
  // An edge loop counts 2 at its vertex and gives two pairs.
  Fresh();
  BuildWith(3, {{1, 1, 1, true}, {1, 2}, {3, 2}});
  r = ComputeDegreeAssortativity(*CurrentNetwork, {true, true});
  EXPECT_EQ(r.pairs, 4);
  // Pairs (3 - 1, 3) twice from the loop, (3 - 1, 0) and (1 - 1, 0).
  ASSERT_TRUE(r.computable);
  const double x[] = {2, 2, 2, 0}, y[] = {3, 3, 0, 0};
  double mx = 1.5, my = 1.5, sxy = 0, sxx = 0, syy = 0;
  for (int k = 0; k < 4; ++k) sxy += (x[k] - mx) * (y[k] - my), sxx += (x[k] - mx) * (x[k] - mx), syy += (y[k] - my) * (y[k] - my);
  EXPECT_NEAR(r.r, sxy / std::sqrt(sxx * syy), 1e-15);
}

// Every tail with one degree and every head with one degree: no variance, told exactly.
TEST_F(AssortativityTest, NoVarianceIsExact) {
  kaz N = Build(1100);
  for (int32_t t = 1; t <= 100; ++t)
    for (int32_t h = 101; h <= 1100; ++h) Add(N, {t, h});
  for (int mode = 0; mode < 4; ++mode)
    EXPECT_FALSE(ComputeDegreeAssortativity(*N, {bool(mode & 2), bool(mode & 1)}).computable) << mode;
}

TEST_F(AssortativityTest, CommandReportsLogsAndReplays) {
  BuildWith(4, {{1, 2, 1, true}, {1, 3, 1, true}, {1, 4, 1, true}});
  CurrentNetwork->vsebina = "1. Star (4)";
  ASSERT_TRUE(DegreeAssortativity({.tailOut = true, .headOut = true}));
  const std::vector<std::string>& report = Report().Lines();
  EXPECT_NE(std::find(report.begin(), report.end(), "Output-Output Degree Assortativity of 1. Star (4)"), report.end());
  EXPECT_NE(std::find(report.begin(), report.end(), " Output-Output Degree Assortativity = -1.00000"), report.end());
  EXPECT_EQ(ReportedConstants[1], -1);
  EXPECT_EQ(LastLogLine(), "N 1 ASSORTDEG 1 1 1 (4)");

  Fresh();
  BuildWith(3, {{1, 2}, {2, 3}, {3, 1}});
  EXPECT_TRUE(Replay(AssortativityCommands(), "N 1 ASSORTDEG 1 0 1 (3)"));
  EXPECT_NE(std::find(Report().Lines().begin(), Report().Lines().end(), " Degree Assortativity cannot be computed."),
            Report().Lines().end());
  EXPECT_EQ(ReportedConstants[1], MissingValue);
  EXPECT_EQ(LastLogLine(), "N 1 ASSORTDEG 1 0 1 (3)");
  // A network without lines (only replay reaches it).
  Fresh();
  Build(3);
  EXPECT_TRUE(Replay(AssortativityCommands(), "N 1 ASSORTDEG 1 1 0 (3)"));
  EXPECT_EQ(ReportedConstants[1], MissingValue);
}

// The two numbers of a replayed line are the routine's Booleans: 0 the input degree, any
// other number the output degree. The line runs as that pair and is logged as given.
TEST_F(AssortativityTest, ReplayReadsTheDegreeKindsAsBooleans) {
  const struct {
    const char* line;
    const char* kind;
  } cases[] = {
      {"N 1 ASSORTDEG 1 3 0 (4)", "Output-Input"},
      {"N 1 ASSORTDEG 1 0 -1 (4)", "Input-Output"},
      {"N 1 ASSORTDEG 1 257 1000 (4)", "Output-Output"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Fresh();
    BuildWith(4, {{1, 2, 1, true}, {1, 3, 1, true}, {1, 4, 1, true}});
    CurrentNetwork->vsebina = "1. Star (4)";
    ui.warnings.clear();
    EXPECT_TRUE(Replay(AssortativityCommands(), c.line));
    EXPECT_TRUE(ui.warnings.empty());
    const std::vector<std::string>& report = Report().Lines();
    EXPECT_NE(std::find(report.begin(), report.end(),
                        std::string(c.kind) + " Degree Assortativity of 1. Star (4)"),
              report.end());
    EXPECT_EQ(LastLogLine(), c.line);
  }
}

}  // namespace
}  // namespace omrex

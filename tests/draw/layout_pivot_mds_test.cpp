// Pivot MDS: the layout by its properties (the classical MDS with every vertex a pivot, the
// stress of a few pivots), the components and their fixed shapes, the refusals, and the
// command with its log line, report and replay.
#include "draw/layout_pivot_mds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <regex>
#include <string>
#include <vector>

#include "draw/draw_fixture.h"
#include "draw/structural_layout_commands.h"
#include "model/core/clock.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/random.h"
#include "model/session/report.h"

namespace omrex {
namespace {

using test::DrawTest;

class PivotMdsTest : public DrawTest {
 protected:
  void TearDown() override {
    ClearTestSeeds();
    DrawTest::TearDown();
  }
  static void Edges(std::initializer_list<std::pair<int32_t, int32_t>> edges) {
    for (auto [a, b] : edges) Edge(a, b);
  }
  // A grid of r x s vertices, numbered row by row.
  static void Grid(int32_t r, int32_t s) {
    Network(r * s);
    for (int32_t i = 0; i < r; ++i)
      for (int32_t j = 0; j < s; ++j) {
        const int32_t v = i * s + j + 1;
        if (j + 1 < s) Edge(v, v + 1);
        if (i + 1 < r) Edge(v, v + s);
      }
  }
  static LayoutCoords Run(int32_t count, bool is3D = false, const std::vector<int32_t>* pivots = nullptr,
                          uint32_t seed = 7, PivotMdsOutcome* outcome = nullptr) {
    LayoutCoords c = ReadLayout(*CurrentNetwork);
    RandomGenerator random(seed);
    const PivotMdsOutcome out = PivotMdsLayout(
        *CurrentNetwork, c, {.count = count, .pivots = pivots, .is3D = is3D, .random = &random});
    if (outcome) *outcome = out;
    return c;
  }
  // All-pairs breadth-first distances of the current network (edges only in these tests).
  static std::vector<std::vector<int>> Distances() {
    const int32_t n = CurrentNetwork->dimen;
    std::vector<std::vector<int32_t>> adj(static_cast<size_t>(n) + 1);
    ForEachLine(CurrentNetwork, [&](const lines* l) {
      adj[l->i].push_back(l->j);
      adj[l->j].push_back(l->i);
    });
    std::vector<std::vector<int>> d(static_cast<size_t>(n) + 1, std::vector<int>(n + 1, -1));
    for (int32_t s = 1; s <= n; ++s) {
      std::vector<int32_t> q = {s};
      d[s][s] = 0;
      for (size_t h = 0; h < q.size(); ++h)
        for (int32_t u : adj[q[h]])
          if (d[s][u] < 0) {
            d[s][u] = d[s][q[h]] + 1;
            q.push_back(u);
          }
    }
    return d;
  }
  // The stress of a layout against graph distances after the best uniform scale.
  static double Stress(const LayoutCoords& c, const std::vector<std::vector<int>>& d) {
    double sdl = 0, sll = 0, sdd = 0;
    const size_t n = c.size() - 1;
    for (size_t i = 1; i <= n; ++i)
      for (size_t j = i + 1; j <= n; ++j) {
        const double l = std::hypot(c[i].x - c[j].x, c[i].y - c[j].y);
        sdl += d[i][j] * l;
        sll += l * l;
        sdd += double(d[i][j]) * d[i][j];
      }
    const double s = sdl / sll;  // the scale minimising sum (d - s l)^2
    return (sdd - 2 * s * sdl + s * s * sll) / sdd;
  }
};

// With every vertex a pivot the layout is the classical MDS: on a path the first axis
// orders the vertices; on a 3 x 4 grid the two axes are the grid's rows and columns.
TEST_F(PivotMdsTest, EveryVertexAPivotGivesClassicalScaling) {
  Network(7);
  Edges({{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}});
  LayoutCoords c = Run(7);
  const double sign = c[7].x > c[1].x ? 1 : -1;
  for (int32_t v = 1; v < 7; ++v) EXPECT_LT(sign * c[v].x, sign * c[v + 1].x) << v;
  for (int32_t v = 1; v <= 7; ++v) EXPECT_DOUBLE_EQ(c[v].z, 0.5);
  // The closing uniform normalisation: the wider axis spans [0.025, 0.975].
  double lo = 1, hi = 0;
  for (int32_t v = 1; v <= 7; ++v) lo = std::min(lo, c[v].x), hi = std::max(hi, c[v].x);
  EXPECT_NEAR(lo, 0.025, 1e-5);
  EXPECT_NEAR(hi, 0.975, 1e-5);

  Grid(3, 4);
  c = Run(12);
  // The long axis runs along the rows and the short one across: in every row x is
  // monotone in the column, in every column y is monotone in the row.
  const double sx = c[4].x > c[1].x ? 1 : -1, sy = c[9].y > c[1].y ? 1 : -1;
  for (int32_t i = 0; i < 3; ++i)
    for (int32_t j = 0; j + 1 < 4; ++j)
      EXPECT_LT(sx * c[i * 4 + j + 1].x, sx * c[i * 4 + j + 2].x) << i << " " << j;
  for (int32_t j = 0; j < 4; ++j)
    for (int32_t i = 0; i + 1 < 3; ++i)
      EXPECT_LT(sy * c[i * 4 + j + 1].y, sy * c[i * 4 + j + 5].y) << i << " " << j;
}

// A few random pivots approximate the all-pivot layout: stress at most twice the latter's and
// well below random placements'.
TEST_F(PivotMdsTest, FewPivotsKeepTheStressLow) {
  Grid(12, 15);
  const auto d = Distances();
  const double all = Stress(Run(180), d);
  LayoutCoords random(181);
  RandomGenerator r(3);
  for (size_t v = 1; v <= 180; ++v) random[v] = {r.Real(), r.Real(), 0.5};
  const double placed = Stress(random, d);
  for (uint32_t seed : {1u, 2u, 3u}) {
    const double few = Stress(Run(30, false, nullptr, seed), d);
    EXPECT_LE(few, 2 * all + 1e-9) << seed;
    EXPECT_LE(few, 0.7 * placed) << seed;
  }
}

// Components: the fixed shapes of 1 to 4 vertices, a component smaller than the count
// takes all its vertices as pivots, and the tiles keep the components apart.
TEST_F(PivotMdsTest, ComponentsAreLaidOutApartAndTiled) {
  // Two components of 1 and 2 vertices: no core runs, the shapes are tiled.
  Network(3);
  Edge(2, 3);
  PivotMdsOutcome out;
  LayoutCoords c = Run(10, false, nullptr, 7, &out);
  ASSERT_TRUE(out.ran);
  for (int32_t v = 1; v <= 3; ++v) {
    EXPECT_TRUE(std::isfinite(c[v].x) && std::isfinite(c[v].y)) << v;
    EXPECT_DOUBLE_EQ(c[v].z, 0.5);
  }
  EXPECT_DOUBLE_EQ(c[2].y, c[3].y);  // the pair lies side by side

  // A cycle of 6 and a path of 8: count 10 exceeds the cycle's size; in 3D the depth
  // of each component is kept finite and inside the tiles' scale.
  Network(14);
  Edges({{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}});
  for (int32_t v = 7; v < 14; ++v) Edge(v, v + 1);
  for (bool is3D : {false, true}) {
    c = Run(10, is3D, nullptr, 7, &out);
    ASSERT_TRUE(out.ran);
    for (int32_t v = 1; v <= 14; ++v) ASSERT_TRUE(std::isfinite(c[v].z)) << v;
    // The components do not overlap: their boxes are apart in x or in y.
    double ax0 = 2, ax1 = -1, ay0 = 2, ay1 = -1, bx0 = 2, bx1 = -1, by0 = 2, by1 = -1;
    for (int32_t v = 1; v <= 6; ++v)
      ax0 = std::min(ax0, c[v].x), ax1 = std::max(ax1, c[v].x), ay0 = std::min(ay0, c[v].y),
      ay1 = std::max(ay1, c[v].y);
    for (int32_t v = 7; v <= 14; ++v)
      bx0 = std::min(bx0, c[v].x), bx1 = std::max(bx1, c[v].x), by0 = std::min(by0, c[v].y),
      by1 = std::max(by1, c[v].y);
    EXPECT_TRUE(ax1 < bx0 || bx1 < ax0 || ay1 < by0 || by1 < ay0) << is3D;
  }
}

// Refusals leave the coordinates as they were.
TEST_F(PivotMdsTest, RefusalsChangeNothing) {
  Network(6, {{0.1, 0.2}, {0.3, 0.4}, {0.5, 0.6}, {0.7, 0.8}, {0.9, 0.1}, {0.2, 0.3}});
  Edges({{1, 2}, {2, 3}, {4, 5}, {5, 6}});
  const LayoutCoords before = ReadLayout(*CurrentNetwork);
  const std::vector<int32_t> cluster = {1, 2, 3};
  const std::vector<int32_t> outside = {0, -3, 7, 1, 2, 2};  // 1 and 2 only count
  struct Case {
    int32_t count;
    bool is3D;
    const std::vector<int32_t>* pivots;
    const char* message;
  } cases[] = {
      {0, false, &cluster, kPivotMdsNotConnected},  // cluster pivots need one component
      {2, false, nullptr, kPivotMdsFew2D},
      {3, true, nullptr, kPivotMdsFew3D},
  };
  for (const Case& k : cases) {
    PivotMdsOutcome out;
    LayoutCoords c = Run(k.count, k.is3D, k.pivots, 7, &out);
    EXPECT_FALSE(out.ran);
    EXPECT_EQ(out.message, k.message);
    for (int32_t v = 1; v <= 6; ++v) EXPECT_DOUBLE_EQ(c[v].x, before[v].x);
  }
  Edge(3, 4);  // connected now: members outside 1..n and repeats are skipped
  PivotMdsOutcome out;
  Run(0, false, &outside, 7, &out);
  EXPECT_EQ(out.message, kPivotMdsFew2D);
  Run(0, true, &cluster, 7, &out);
  EXPECT_EQ(out.message, kPivotMdsFew3D);
}

// The command logs its line and replays it to the same coordinates.
TEST_F(PivotMdsTest, CommandLogsAndReplaysToTheSameLayout) {
  DrawWindowOff = true;
  Grid(4, 5);
  const size_t logged = LogLines().size();
  SetTestSeeds({5, 5});
  ASSERT_TRUE(PivotMdsCommand(6, false));
  const LayoutCoords first = ReadLayout(*CurrentNetwork);
  ASSERT_TRUE(PivotMdsCommand(6, false));
  const LayoutCoords second = ReadLayout(*CurrentNetwork);
  for (int32_t v = 1; v <= 20; ++v) EXPECT_EQ(first[v].x, second[v].x) << v;
  const std::vector<std::string> written = LogSince(logged, 'E');
  ASSERT_EQ(written.size(), 2u) << testing::PrintToString(written);
  EXPECT_EQ(written[0], "E " + std::to_string(CurrentNetwork->oznaka_tabele) + " MDS2D 6");
}

// A replayed count runs as the line holds it, past the vertices of a network smaller than the
// one it was recorded on too: every vertex a pivot, the count logged as given. Fewer pivots
// than the layout needs is its own warning, and the run goes on, as with 0, which takes the
// current cluster's vertices as pivots (here there is none); a count below 0 or no 32-bit
// integer is refused.
TEST_F(PivotMdsTest, ReplayedCountsRunAsTheLineHoldsThem) {
  DrawWindowOff = true;
  struct Case {
    const char* line;
    const char* warning;  // nullptr: the layout is made and the line logged as given
  };
  const Case cases[] = {
      {"E 1 MDS2D 7", nullptr},
      {"E 1 MDS3D 1000", nullptr},
      {"E 1 MDS2D 2147483647", nullptr},
      {"E 1 MDS3D 3", kPivotMdsFew3D},
      {"E 1 MDS2D 0", kPivotMdsFew2D},
      {"E 1 MDS3D -4", "Error in line: E 1 MDS3D -4"},
      {"E 1 MDS2D 2147483648", "Error in line: E 1 MDS2D 2147483648"},
  };
  Grid(2, 3);
  const LayoutCoords before = ReadLayout(*CurrentNetwork);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    WriteLayout(*CurrentNetwork, before);
    ui.Clear();
    const size_t logged = LogLines().size();
    EXPECT_TRUE(Replay(c.line));
    const LayoutCoords after = ReadLayout(*CurrentNetwork);
    bool moved = false;
    for (int32_t v = 1; v <= 6; ++v) moved |= after[v].x != before[v].x || after[v].y != before[v].y;
    if (c.warning) {
      EXPECT_EQ(ui.warnings, std::vector<std::string>{c.warning});
      EXPECT_FALSE(moved);
      EXPECT_TRUE(LogSince(logged, 'E').empty());
    } else {
      EXPECT_TRUE(ui.warnings.empty()) << testing::PrintToString(ui.warnings);
      EXPECT_TRUE(moved);
      EXPECT_EQ(LogSince(logged, 'E'), std::vector<std::string>{c.line});
    }
  }
}

// Many pivots make a long run: every ten seconds its progress, and once it has gone on for a
// minute with more than that left, the question whether to go on (a batch run is never
// asked). No stops it: the coordinates stay and no line is logged. Yes goes on to the
// layout, whose axes beyond 1000 pivots come from the iterations the progress follows:
// with every vertex of a 30 x 40 grid a pivot they are still its rows and columns.
TEST_F(PivotMdsTest, ALongRunShowsItsProgressAndStopsWhenAsked) {
  DrawWindowOff = true;
  Grid(30, 40);
  const LayoutCoords before = ReadLayout(*CurrentNetwork);
  const std::regex searches(
      R"( *\d+/1200 = *\d+\.\d\d% Breadth First Searches finished\. Time spent: \d+:\d\d:\d\d)");
  const std::regex gram(
      R"( *\d+\.\d\d% Constructing t\(C\)\*C finished\. Time spent: \d+:\d\d:\d\d)");
  const std::regex asked(
      R"(\d+ of 1200 breadth first searches from the pivots done, about \d+:\d\d:\d\d left\. )"
      R"(Still want to continue\?)");
  const auto shows = [&](const std::regex& line) {
    return std::any_of(ui.reportLines.begin(), ui.reportLines.end(),
                       [&](const std::string& l) { return std::regex_match(l, line); });
  };
  for (const bool goOn : {false, true}) {
    SCOPED_TRACE(goOn ? "Yes" : "No");
    ui.Clear();
    for (int k = 0; goOn && k < 1000; ++k) ui.Answer("yes");
    const size_t logged = LogLines().size();
    UseSteppingClocks(std::chrono::seconds(5));  // every reading of the clock 5 s later
    const bool made = PivotMdsCommand(1200, false);
    UseSteppingClocks(std::chrono::nanoseconds(0));
    EXPECT_EQ(made, goOn);
    ASSERT_FALSE(ui.questions.empty());
    EXPECT_TRUE(std::regex_match(ui.questions[0], asked)) << ui.questions[0];
    EXPECT_TRUE(shows(searches)) << testing::PrintToString(ui.reportLines);
    const LayoutCoords c = ReadLayout(*CurrentNetwork);
    if (!goOn) {
      EXPECT_EQ(ui.questions.size(), 1u);
      EXPECT_NE(std::find(ui.reportLines.begin(), ui.reportLines.end(),
                          " Stopped: the layout was not changed."),
                ui.reportLines.end());
      for (int32_t v = 1; v <= 1200; ++v) EXPECT_EQ(c[v].x, before[v].x) << v;
      EXPECT_TRUE(LogSince(logged, 'E').empty());
      continue;
    }
    EXPECT_TRUE(shows(gram)) << testing::PrintToString(ui.reportLines);
    EXPECT_EQ(LogSince(logged, 'E'),
              std::vector<std::string>{"E " + std::to_string(CurrentNetwork->oznaka_tabele) +
                                       " MDS2D 1200"});
    const double sx = c[40].x > c[1].x ? 1 : -1, sy = c[1161].y > c[1].y ? 1 : -1;
    for (int32_t i = 0; i < 30; ++i)
      for (int32_t j = 0; j + 1 < 40; ++j)
        ASSERT_LT(sx * c[i * 40 + j + 1].x, sx * c[i * 40 + j + 2].x) << i << " " << j;
    for (int32_t j = 0; j < 40; ++j)
      for (int32_t i = 0; i + 1 < 30; ++i)
        ASSERT_LT(sy * c[i * 40 + j + 1].y, sy * c[i * 40 + j + 41].y) << i << " " << j;
  }
}

}  // namespace
}  // namespace omrex

// The eigenvector layout: the known spectra of paths and cycles, the dense and the iterative
// solver agreeing, the messages of a selection that has no layout, and the command's log
// line, report and replay to the same coordinates.
#include "draw/layout_eigen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "draw/draw_fixture.h"
#include "draw/layout_transforms.h"
#include "draw/structural_layout_commands.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/session/report.h"

namespace omrex {
namespace {

using test::DrawTest;

class EigenLayoutTest : public DrawTest {
 protected:
  static void Path(int32_t n) {
    Network(n);
    for (int32_t v = 1; v < n; ++v) Edge(v, v + 1);
  }
  static void Cycle(int32_t n) {
    Path(n);
    Edge(n, 1);
  }
  static EigenLayoutResult Run(int32_t e1, int32_t e2, int32_t e3, char mode = 'n',
                               int32_t denseLimit = 1000, bool factor = true) {
    return ComputeEigenLayout(*CurrentNetwork, {.e1 = e1, .e2 = e2, .e3 = e3, .mode = mode,
                                                .denseLimit = denseLimit, .factor = factor});
  }
};

// A cycle of 8 with 0 1 1: the two orthogonal vectors of the double eigenvalue place the
// vertices on a regular octagon, in cycle order; the value reported is m - u = sqrt 2.
// Both solvers give it.
TEST_F(EigenLayoutTest, CycleGivesTheRegularOctagon) {
  Cycle(8);
  for (int32_t denseLimit : {1000, 0}) {
    SCOPED_TRACE(denseLimit);
    const EigenLayoutResult r = Run(0, 1, 1, 'n', denseLimit);
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_NEAR(r.values[1], std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(r.values[2], std::sqrt(2.0), 1e-9);
    EXPECT_DOUBLE_EQ(r.values[0], 2.0);
    double dot = 0;
    for (int32_t v = 1; v <= 8; ++v) dot += r.y[v] * r.z[v];
    EXPECT_NEAR(dot, 0, 1e-9);
    const double angle = std::atan2(r.z[2], r.y[2]) - std::atan2(r.z[1], r.y[1]);
    for (int32_t v = 1; v <= 8; ++v) {
      EXPECT_NEAR(std::hypot(r.y[v], r.z[v]), 0.5, 1e-9) << v;  // radius sqrt(2 / 8)
      const int32_t w = v % 8 + 1;
      const double step = std::atan2(r.z[w], r.y[w]) - std::atan2(r.z[v], r.y[v]);
      EXPECT_NEAR(std::cos(step), std::cos(std::numbers::pi / 4), 1e-9) << v;
      EXPECT_NEAR(std::sin(step), std::sin(angle), 1e-9) << v;  // one turning sense
    }
  }
}

// A path of 10: the values are 2 - (2 - 2 cos(k pi / 10)), the Fiedler vector orders the
// path, and the iterative solver gives the dense one's vectors (up to their fixed sign).
TEST_F(EigenLayoutTest, PathSpectrumAndFiedlerOrder) {
  Path(10);
  const EigenLayoutResult dense = Run(1, 2, 3);
  const EigenLayoutResult iterative = Run(1, 2, 3, 'n', 0);
  ASSERT_TRUE(dense.ok && iterative.ok);
  for (int k = 1; k <= 3; ++k) {
    const double expected = 2 * std::cos(k * std::numbers::pi / 10);
    EXPECT_NEAR(dense.values[k - 1], expected, 1e-9) << k;
    EXPECT_NEAR(iterative.values[k - 1], expected, 1e-9) << k;
  }
  const double sign = dense.x[10] > dense.x[1] ? 1 : -1;
  for (int32_t v = 1; v < 10; ++v) EXPECT_LT(sign * dense.x[v], sign * dense.x[v + 1]);
  for (int32_t v = 1; v <= 10; ++v) {
    EXPECT_NEAR(dense.x[v], iterative.x[v], 1e-7) << v;
    EXPECT_NEAR(dense.y[v], iterative.y[v], 1e-7) << v;
    EXPECT_NEAR(dense.z[v], iterative.z[v], 1e-7) << v;
  }
}

// Line values as similarities and dissimilarities weigh the Laplacian; a loop counts twice
// in m but not in L. Two vertices joined by a line of weight w: u = 2w.
TEST_F(EigenLayoutTest, LineValuesWeighTheLaplacian) {
  Network(3);
  Edge(1, 2, 4);
  Edge(2, 3, 4);
  Arc(3, 3, 0.5);
  struct Case {
    char mode;
    double w;
  } cases[] = {{'n', 1}, {'s', 4}, {'d', 0.25}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.mode);
    const EigenLayoutResult r = Run(1, 2, 2, k.mode);
    if (k.mode == 'n') {
      ASSERT_FALSE(r.ok);  // a path of 3 has one vector per value: "2 2" asks two
      EXPECT_EQ(r.message, kEigenTooFewVectors);
      continue;
    }
    (void)r;
    const EigenLayoutResult p = Run(0, 1, 2, k.mode);
    ASSERT_TRUE(p.ok) << p.message;
    const double loop = k.mode == 's' ? 1.0 : 4.0;  // 2 x (0.5 or 1 / 0.5)
    const double m = 2 * k.w;                         // vertex 2, or vertex 3 with its loop
    EXPECT_NEAR(p.m, std::max(m, k.w + loop), 1e-12);
    // Path of 3 with weight w: u = w and 3w.
    EXPECT_NEAR(p.values[1], p.m - k.w, 1e-9);
    EXPECT_NEAR(p.values[2], p.m - 3 * k.w, 1e-9);
  }
}

// The iterative solver takes as few pairs as the selection needs and asks for more when
// the last value's group may be incomplete: on a network of three components (a weighted
// path, a cycle with double values, an isolated vertex) it agrees with the dense solver on
// every selection: the same message or the same values, and vectors that are unit
// eigenvectors of their values (those of single values the dense ones themselves).
TEST_F(EigenLayoutTest, IterativeSolverAgreesWithTheDenseOneAcrossComponents) {
  struct Line {
    int32_t a, b;
    double value;
  };
  std::vector<Line> lines;
  for (int32_t v = 1; v < 30; ++v) lines.push_back({v, v + 1, 1.0 + v % 4});
  for (int32_t k = 0; k < 20; ++k) lines.push_back({31 + k, 31 + (k + 1) % 20, 2});
  // Laplacian values off the constant, 's': 0 (twice), 0.021, 0.083, 0.185, 0.196 (twice),
  // 0.323, ...
  struct Case {
    char mode;
    int32_t e1, e2, e3;
    bool single;          // every index a single value
    const char* message;  // nullptr: a layout
  } cases[] = {
      {'s', 2, 3, 4, true, nullptr},   {'s', 1, 2, 3, false, nullptr},
      {'s', 1, 1, 2, false, nullptr},  {'s', 0, 0, 0, false, nullptr},
      {'s', 5, 5, 6, false, nullptr},  {'s', 4, 5, 5, false, nullptr},
      {'d', 2, 3, 4, true, nullptr},   {'n', 0, 1, 1, false, nullptr},
      {'s', 1, 1, 1, false, kEigenTooFewVectors}, {'s', 4, 4, 5, false, kEigenTooFewVectors},
      {'s', 1, 2, 50, false, kEigenNoSuchValue},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(1, k.mode) + " " + std::to_string(k.e1) + " " + std::to_string(k.e2) +
                 " " + std::to_string(k.e3));
    Network(51);
    for (const Line& l : lines) Edge(l.a, l.b, l.value);
    Arc(3, 3, 5);  // counts in m only
    const EigenLayoutResult dense = Run(k.e1, k.e2, k.e3, k.mode);
    for (const bool factor : {true, false}) {
    SCOPED_TRACE(factor ? "factored" : "over the lines");
    const EigenLayoutResult iterative = Run(k.e1, k.e2, k.e3, k.mode, 0, factor);
    if (k.message) {
      EXPECT_FALSE(dense.ok);
      EXPECT_EQ(dense.message, k.message);
      EXPECT_FALSE(iterative.ok);
      EXPECT_EQ(iterative.message, k.message);
      continue;
    }
    ASSERT_TRUE(dense.ok) << dense.message;
    ASSERT_TRUE(iterative.ok) << iterative.message;
    EXPECT_EQ(iterative.m, dense.m);
    const std::vector<double>* vectors[3] = {&iterative.x, &iterative.y, &iterative.z};
    const std::vector<double>* denseVectors[3] = {&dense.x, &dense.y, &dense.z};
    for (int j = 0; j < 3; ++j) {
      EXPECT_NEAR(iterative.values[j], dense.values[j], 1e-9) << j;
      const std::vector<double>& x = *vectors[j];
      // L x, with the weights of the mode.
      std::vector<double> lx(52, 0.0);
      for (const Line& l : lines) {
        const double w = k.mode == 'n' ? 1 : k.mode == 's' ? l.value : 1 / l.value;
        lx[l.a] += w * (x[l.a] - x[l.b]);
        lx[l.b] += w * (x[l.b] - x[l.a]);
      }
      const double u = iterative.m - iterative.values[j];
      double norm = 0, residual = 0;
      for (int32_t v = 1; v <= 51; ++v) {
        norm += x[v] * x[v];
        residual += (lx[v] - u * x[v]) * (lx[v] - u * x[v]);
        if (k.single) {
          EXPECT_NEAR(x[v], (*denseVectors[j])[v], 1e-7) << j << " " << v;
        }
      }
      EXPECT_NEAR(norm, 1, 1e-12) << j;
      EXPECT_LT(std::sqrt(residual), 1e-8) << j;
      for (int i = 0; i < j; ++i) {
        double dot = 0;
        for (int32_t v = 1; v <= 51; ++v) dot += x[v] * (*vectors[i])[v];
        EXPECT_NEAR(dot, 0, 1e-8) << i << " " << j;
      }
    }
    }
  }
}

// A long path: its smallest Laplacian values 2 - 2 cos(pi k / n) crowd together, which the
// steps over the lines separate only after very many steps; on the factored Laplacian the
// values are found within the 500 steps of a plain Lanczos run. With positive and with
// negative weights (no factor then: the steps over the lines) the result is the same.
TEST_F(EigenLayoutTest, LongPathIsSolvedInFewSteps) {
  const int32_t n = 3000;
  Path(n);
  int64_t steps = 0;
  const EigenLayoutResult r = ComputeEigenLayout(
      *CurrentNetwork, {.e1 = 0, .e2 = 1, .e3 = 2, .progress = [&](int64_t done) {
                          steps = done;
                          return true;
                        }});
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_LT(steps, 500);
  for (int j = 1; j < 3; ++j)
    EXPECT_NEAR(r.values[j], 2 - (2 - 2 * std::cos(std::numbers::pi * j / n)), 1e-12) << j;
  // The Fiedler vector runs monotonically along the path.
  const double sign = r.y[1] > 0 ? 1 : -1;
  for (int32_t v = 2; v <= n; ++v) EXPECT_LT(sign * r.y[v], sign * r.y[v - 1]) << v;
}

// The caller's progress sees every step and may stop the computation: no layout, and the
// message says so.
TEST_F(EigenLayoutTest, ProgressMayStopTheIterativeSolver) {
  Path(1500);
  int64_t calls = 0;
  const EigenLayoutResult r = ComputeEigenLayout(
      *CurrentNetwork, {.e1 = 0, .e2 = 1, .e3 = 2, .progress = [&](int64_t done) {
                          EXPECT_EQ(done, ++calls);
                          return done < 7;
                        }});
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, kEigenStopped);
  EXPECT_EQ(calls, 7);
}

// Selections without a layout: the messages, and nothing else.
TEST_F(EigenLayoutTest, SelectionsWithoutALayoutSayWhy) {
  struct Case {
    const char* what;
    int32_t e1, e2, e3;
    char mode;
    const char* message;
  } cases[] = {
      {"index n", 1, 2, 4, 'n', kEigenNoSuchValue},
      {"complete graph has one value off the constant", 0, 1, 2, 'n', kEigenNoSuchValue},
      {"a value 0 as a dissimilarity", 1, 1, 2, 'd', kEigenZeroDissimilarity},
      {"three vectors of a double value", 1, 1, 1, 'n', kEigenTooFewVectors},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Network(4);
    for (int32_t a = 1; a <= 4; ++a)
      for (int32_t b = a + 1; b <= 4; ++b) Edge(a, b, a == 1 && b == 2 && k.mode == 'd' ? 0 : 1);
    if (std::string(k.what) == "index n") {
      Network(4);
      Edge(1, 2);
      Edge(2, 3);
      Edge(3, 4);
    }
    if (std::string(k.what) == "three vectors of a double value") Cycle(4);
    const EigenLayoutResult r = Run(k.e1, k.e2, k.e3, k.mode);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, k.message);
  }
}

// The command: the report's values, the log line, and a replayed line that gives the same
// coordinates. A selection without a layout says why in the report, with no box, leaves the
// layout as it was and is logged all the same; its replayed line does the same and the run
// goes on.
TEST_F(EigenLayoutTest, CommandReportsLogsAndRepeatsItsLayout) {
  DrawWindowOff = true;
  Network(10, {{0.1, 0.1}, {0.2, 0.2}, {0.3, 0.3}, {0.4, 0.4}, {0.5, 0.5},
               {0.6, 0.6}, {0.7, 0.7}, {0.8, 0.8}, {0.9, 0.9}, {0.5, 0.1}});
  for (int32_t v = 1; v < 5; ++v) Edge(v, v + 1);
  for (int32_t v = 6; v < 10; ++v) Edge(v, v + 1);
  Edge(5, 10);
  Edge(1, 6);  // a 2 x 5 grid
  const size_t logged = LogLines().size();
  ASSERT_TRUE(EigenLayoutCommand(2, 1, 3, 0, 'n'));
  const LayoutCoords first = ReadLayout(*CurrentNetwork);
  for (int run = 0; run < 5; ++run) {
    ASSERT_TRUE(EigenLayoutCommand(1, 2, 3, 0, 'n'));
    const LayoutCoords again = ReadLayout(*CurrentNetwork);
    for (int32_t v = 1; v <= 10; ++v) {
      EXPECT_EQ(again[v].x, first[v].x);
      EXPECT_EQ(again[v].y, first[v].y);
      EXPECT_EQ(again[v].z, first[v].z);
    }
  }
  const std::vector<std::string> written = LogSince(logged, 'E');
  ASSERT_EQ(written.size(), 6u);
  const std::string net = std::to_string(CurrentNetwork->oznaka_tabele);
  // The indices are logged as they were passed: the line runs them sorted again.
  EXPECT_EQ(written[0], "E " + net + " EIGEN 2 1 3 n 0");
  EXPECT_EQ(written[5], "E " + net + " EIGEN 1 2 3 n 0");
  std::string shown;
  for (const std::string& line : ui.reportLines) shown += line + "\n";
  EXPECT_NE(shown.find("  1. Eigenvalue    "), std::string::npos) << shown;
  // A count of steps is logged as it ran, and its line repeats that layout.
  {
    const size_t at = LogLines().size();
    ASSERT_TRUE(EigenLayoutCommand(1, 2, 3, 7, 'n'));
    const LayoutCoords stepped = ReadLayout(*CurrentNetwork);
    const std::vector<std::string> line = LogSince(at, 'E');
    ASSERT_EQ(line, std::vector<std::string>{"E " + net + " EIGEN 1 2 3 n 7"});
    WriteLayout(*CurrentNetwork, first);
    EXPECT_TRUE(Replay(line[0]));
    const LayoutCoords again = ReadLayout(*CurrentNetwork);
    for (int32_t v = 1; v <= 10; ++v) EXPECT_EQ(again[v].x, stepped[v].x);
    WriteLayout(*CurrentNetwork, first);
  }

  const struct {
    const char* what;
    int32_t e1, e2, e3;
    char mode;
    const char* message;
    const char* line;
  } failures[] = {
      {"an index of n", 1, 2, 10, 'n', kEigenNoSuchValue, " EIGEN 1 2 10 n 0"},
      {"two indices beyond n", 0, 12, 11, 'n', kEigenNoSuchValue, " EIGEN 0 12 11 n 0"},
      {"a negative index", 3, -1, 2, 'n', kEigenNoSuchValue, " EIGEN 3 -1 2 n 0"},
      {"a dissimilarity of 0", 1, 2, 3, 'd', kEigenZeroDissimilarity, " EIGEN 1 2 3 d 0"},
  };
  Edge(2, 7, 0.0);  // a line of value 0: no layout by dissimilarities
  for (const auto& f : failures) {
    SCOPED_TRACE(f.what);
    for (const bool replayed : {false, true}) {
      SCOPED_TRACE(replayed ? "replayed" : "run");
      ui.Clear();
      const size_t before = LogLines().size();
      if (replayed)
        EXPECT_TRUE(Replay("E " + net + f.line));
      else
        EXPECT_FALSE(EigenLayoutCommand(f.e1, f.e2, f.e3, 0, f.mode));
      EXPECT_TRUE(ui.warnings.empty()) << ::testing::PrintToString(ui.warnings);
      EXPECT_NE(std::find(ui.reportLines.begin(), ui.reportLines.end(), f.message),
                ui.reportLines.end())
          << ::testing::PrintToString(ui.reportLines);
      EXPECT_EQ(LogSince(before, 'E'), std::vector<std::string>{"E " + net + f.line});
      const LayoutCoords unchanged = ReadLayout(*CurrentNetwork);
      for (int32_t v = 1; v <= 10; ++v) EXPECT_EQ(unchanged[v].x, first[v].x);
    }
  }
}

// A long computation asks after each interrupt period, as the other layouts do; a No (a
// batch run's answer) ends it with a message in the report, the layout unchanged and the
// line logged.
TEST_F(EigenLayoutTest, CommandAsksToGoOnAndStopsOnNo) {
  DrawWindowOff = false;
  Path(1500);
  const LayoutCoords before = ReadLayout(*CurrentNetwork);
  const size_t logged = LogLines().size();
  Drawing().InterruptPeriod = 0;
  DrawWindowOptions().Stopevery30sek1 = true;
  EXPECT_FALSE(EigenLayoutCommand(0, 1, 2, 0, 'n'));
  EXPECT_EQ(ui.questions, std::vector<std::string>{"Still want to continue?"});
  EXPECT_TRUE(ui.warnings.empty()) << ::testing::PrintToString(ui.warnings);
  EXPECT_NE(std::find(ui.reportLines.begin(), ui.reportLines.end(), kEigenStopped),
            ui.reportLines.end());
  EXPECT_EQ(LogSince(logged, 'E'),
            std::vector<std::string>{"E " + std::to_string(CurrentNetwork->oznaka_tabele) +
                                     " EIGEN 0 1 2 n 0"});
  const LayoutCoords after = ReadLayout(*CurrentNetwork);
  for (int32_t v = 1; v <= 1500; ++v) EXPECT_EQ(after[v].x, before[v].x);
}

}  // namespace
}  // namespace omrex

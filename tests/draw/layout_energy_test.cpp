// The energy layouts and the tiling: their results by their properties (no other program
// shares our random numbers), their stops and callbacks, the degenerate networks, and the
// same coordinates on one thread as on many.
#include "draw/layout_energy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "model/core/network.h"
#include "model/core/random.h"
#include "support/fixture.h"

namespace omrex {
namespace {

using test::OmrexTest;

class LayoutEnergyTest : public OmrexTest {
 protected:
  void TearDown() override {
    LayoutParallelMinimum = 20000;
    LayoutSumChunk = 1024;
    ClearTestSeeds();
    OmrexTest::TearDown();
  }
  // A network of n vertices with the edges given (value 1 unless stated).
  static net1& Network(int32_t n, std::initializer_list<std::pair<int32_t, int32_t>> edges,
                       double value = 1) {
    CreateNetwork(CurrentNetwork, n, 0);
    for (auto [a, b] : edges)
      AddLine(CurrentNetwork, LineSpec{.from = a, .to = b, .value = value, .edge = true});
    return *CurrentNetwork;
  }
  // A random network: n vertices, m arcs and edges.
  static net1& RandomNetwork(int32_t n, int32_t m, uint32_t seed) {
    CreateNetwork(CurrentNetwork, n, 0);
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int32_t> vertex(1, n);
    for (int32_t k = 0; k < m; ++k)
      AddLine(CurrentNetwork, LineSpec{.from = vertex(rng), .to = vertex(rng), .value = 1.0 + k % 3,
                                       .edge = k % 2 == 0});
    return *CurrentNetwork;
  }
  static LayoutCoords Start(int32_t n, double x = 0.5, double y = 0.5) {
    LayoutCoords c(static_cast<size_t>(n) + 1);
    for (int32_t v = 1; v <= n; ++v) c[v] = {x, y, 0.5};
    return c;
  }
  static void ExpectFinite(const LayoutCoords& c) {
    for (size_t v = 1; v < c.size(); ++v) {
      EXPECT_TRUE(std::isfinite(c[v].x) && std::isfinite(c[v].y) && std::isfinite(c[v].z))
          << "vertex " << v;
    }
  }
  static double Distance(const LayoutPoint& a, const LayoutPoint& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
  }
  // The stress of a layout against graph distances D at the best scale: the energy the
  // Kamada-Kawai layout lowers, free of the normalisation at its end.
  static double Stress(const LayoutCoords& c, const std::vector<double>& D) {
    const int64_t n = static_cast<int64_t>(c.size()) - 1;
    double a = 0, b = 0;
    for (int64_t i = 0; i < n; ++i)
      for (int64_t j = i + 1; j < n; ++j) {
        const double d = D[i * n + j], e = Distance(c[i + 1], c[j + 1]);
        if (d >= MissingValue) continue;
        a += e / d;
        b += e * e / (d * d);
      }
    const double scale = b > 0 ? a / b : 0;
    double stress = 0;
    for (int64_t i = 0; i < n; ++i)
      for (int64_t j = i + 1; j < n; ++j) {
        const double d = D[i * n + j];
        if (d >= MissingValue) continue;
        const double r = scale * Distance(c[i + 1], c[j + 1]) / d - 1;
        stress += r * r;
      }
    return stress;
  }
};

// ---------------------------------------------------------------- Kamada-Kawai

TEST_F(LayoutEnergyTest, DistancesByLineValues) {
  // 1 and 2 joined twice (2 and 3), 2-3 once with 0 (counts as 0.1), 4 apart.
  CreateNetwork(CurrentNetwork, 4, 0);
  AddLine(CurrentNetwork, {.from = 1, .to = 2, .value = 2});
  AddLine(CurrentNetwork, {.from = 2, .to = 1, .value = 3});
  AddLine(CurrentNetwork, {.from = 3, .to = 2, .value = 0, .edge = true});
  AddLine(CurrentNetwork, {.from = 4, .to = 4, .value = 7});
  const net1& N = *CurrentNetwork;
  auto at = [](const std::vector<double>& D, int a, int b) { return D[(a - 1) * 4 + (b - 1)]; };
  std::vector<double> D = KamadaKawaiDistances(N, LineValues::Similarities);
  EXPECT_DOUBLE_EQ(at(D, 1, 2), 1.0 / 5);
  EXPECT_DOUBLE_EQ(at(D, 2, 3), 10);
  EXPECT_DOUBLE_EQ(at(D, 3, 1), 10 + 1.0 / 5);
  EXPECT_EQ(at(D, 1, 4), MissingValue);
  EXPECT_EQ(at(D, 4, 4), 0);
  D = KamadaKawaiDistances(N, LineValues::Dissimilarities);
  EXPECT_DOUBLE_EQ(at(D, 2, 1), 5);
  EXPECT_DOUBLE_EQ(at(D, 1, 3), 5.1);
  D = KamadaKawaiDistances(N, LineValues::Forget);
  EXPECT_EQ(at(D, 1, 3), 2);
  EXPECT_EQ(at(D, 4, 2), MissingValue);
}

TEST_F(LayoutEnergyTest, KamadaKawaiLowersTheStress) {
  // A connected network: a random tree and some more edges.
  CreateNetwork(CurrentNetwork, 40, 0);
  std::mt19937 rng(1);
  for (int32_t v = 2; v <= 40; ++v)
    AddLine(CurrentNetwork, {.from = std::uniform_int_distribution<int32_t>(1, v - 1)(rng), .to = v});
  for (int32_t k = 0; k < 30; ++k)
    AddLine(CurrentNetwork, {.from = 1 + k, .to = 1 + (k * 7 + 3) % 40, .edge = true});
  const net1& N = *CurrentNetwork;
  const std::vector<double> D = KamadaKawaiDistances(N, LineValues::Forget);
  for (StartPositions start : {StartPositions::Random, StartPositions::Circular}) {
    LayoutCoords c = Start(40);
    RandomGenerator seeded(21);
    InitLayoutCoordinates(c, start, false, false, seeded);
    const double before = Stress(c, D);
    RandomGenerator again(21);
    const LayoutOutcome out = KamadaKawaiLayout(N, c, {.start = start, .random = &again});
    ASSERT_TRUE(out.ran);
    EXPECT_GT(out.iterations, 0);
    EXPECT_LT(Stress(c, D), before * 0.5) << out.iterations;
    ExpectFinite(c);
  }
}

TEST_F(LayoutEnergyTest, KamadaKawaiPathLiesOnALine) {
  const net1& N = Network(3, {{1, 2}, {2, 3}});
  LayoutCoords c = Start(3);
  c[1] = {0.2, 0.1, 0.5};
  c[2] = {0.3, 0.9, 0.5};
  c[3] = {0.9, 0.4, 0.5};
  ASSERT_TRUE(KamadaKawaiLayout(N, c, {.start = StartPositions::Given}).ran);
  // The middle vertex between the ends, the three nearly on a line.
  EXPECT_NEAR(Distance(c[1], c[2]) + Distance(c[2], c[3]), Distance(c[1], c[3]), 0.01);
  EXPECT_NEAR(Distance(c[1], c[2]), Distance(c[2], c[3]), 0.01);
}

TEST_F(LayoutEnergyTest, KamadaKawaiFixedVertices) {
  const net1& N = Network(5, {{1, 2}, {2, 3}, {3, 4}, {4, 5}});
  LayoutCoords c = Start(5);
  std::vector<LayoutCoords> pictures;
  KamadaKawaiParams params{.start = StartPositions::Circular,
                           .fixed = {{1, 0.15, 0.85}, {5, 0.85, 0.15}, {9, 0.5, 0.5}}};
  params.callbacks.picture = [&](const LayoutCoords& p, bool, const std::vector<char>*) {
    pictures.push_back(p);
  };
  ASSERT_TRUE(KamadaKawaiLayout(N, c, params).ran);
  ASSERT_GE(pictures.size(), 2u);
  // The start shows the fixed places; they never move, so after the square normalisation
  // they are still at opposite corners of the layout, the path between them.
  EXPECT_EQ(pictures.front()[1].x, 0.15);
  EXPECT_EQ(pictures.front()[5].y, 0.15);
  for (const LayoutCoords& p : pictures) {
    if (&p == &pictures.back()) break;
    EXPECT_EQ(p[1].x, 0.15);
    EXPECT_EQ(p[5].x, 0.85);
  }
  EXPECT_LT(c[1].x, c[3].x);
  EXPECT_LT(c[3].x, c[5].x);
  EXPECT_GT(c[1].y, c[3].y);

  // Every vertex fixed: nothing moves but the normalisation.
  const net1& two = Network(2, {{1, 2}});
  LayoutCoords d = Start(2);
  const LayoutOutcome out =
      KamadaKawaiLayout(two, d, {.start = StartPositions::Given, .fixed = {{1, 0.15, 0.85}, {2, 0.85, 0.15}}});
  ASSERT_TRUE(out.ran);
  EXPECT_NEAR(d[1].x, 0.05 / 0.8, 1e-12);
  EXPECT_NEAR(d[2].x, 0.75 / 0.8, 1e-12);
}

TEST_F(LayoutEnergyTest, KamadaKawaiSelectionFixesPositiveClasses) {
  const net1& N = Network(4, {{1, 2}, {2, 3}, {3, 4}, {4, 1}});
  LayoutCoords c = Start(4);
  for (int v = 1; v <= 4; ++v) c[v] = {0.1 * v, 0.2 * v, 0.5};
  const LayoutCoords start = c;
  const std::vector<int32_t> allFixed = {0, 1, 2, 1, 5};
  LayoutOutcome out = KamadaKawaiLayout(N, c, {.selection = &allFixed});
  EXPECT_FALSE(out.ran);
  EXPECT_EQ(out.message, "No vertices in cluster 0 - positions of all vertices are fixed!");
  for (int v = 1; v <= 4; ++v) EXPECT_EQ(c[v].x, start[v].x);

  // Class 0 gets a start and moves, negative classes keep their start and move, positive
  // ones stay; no normalisation at the end.
  const std::vector<int32_t> some = {0, 0, -2, 3, 3};
  RandomGenerator four(4);
  out = KamadaKawaiLayout(N, c, {.start = StartPositions::Random, .selection = &some, .random = &four});
  ASSERT_TRUE(out.ran);
  EXPECT_EQ(c[3].x, start[3].x);
  EXPECT_EQ(c[4].y, start[4].y);
  EXPECT_NE(c[2].x, start[2].x);
  ExpectFinite(c);
}

TEST_F(LayoutEnergyTest, KamadaKawaiRefusals) {
  // No line between two vertices (only loops), one vertex, an empty network.
  CreateNetwork(CurrentNetwork, 3, 0);
  AddLine(CurrentNetwork, {.from = 2, .to = 2});
  LayoutCoords c = Start(3, 0.3, 0.6);
  EXPECT_FALSE(KamadaKawaiLayout(*CurrentNetwork, c, {}).ran);
  EXPECT_EQ(c[2].x, 0.3);
  const net1& one = Network(1, {{1, 1}});
  LayoutCoords d = Start(1);
  EXPECT_FALSE(KamadaKawaiLayout(one, d, {}).ran);
  EXPECT_EQ(d[1].x, 0.5);
  CreateNetwork(CurrentNetwork, 0, 0);
  LayoutCoords e(1);
  EXPECT_FALSE(KamadaKawaiLayout(*CurrentNetwork, e, {}).ran);
  EXPECT_TRUE(SquareMatrixFits(1000));
  EXPECT_FALSE(SquareMatrixFits(100000000));
}

TEST_F(LayoutEnergyTest, CoincidentVerticesMakeNoNaN) {
  const net1& N = Network(6, {{1, 2}, {2, 3}, {3, 1}, {4, 5}});
  for (LineValues values : {LineValues::Forget, LineValues::Similarities}) {
    LayoutCoords c = Start(6);
    ASSERT_TRUE(KamadaKawaiLayout(N, c, {.lineValues = values, .start = StartPositions::Given}).ran);
    ExpectFinite(c);
    c = Start(6);
    ASSERT_TRUE(FruchtermanReingoldLayout(N, c, {.start = StartPositions::Given}).ran);
    ExpectFinite(c);
    c = Start(6);
    ASSERT_TRUE(KamadaKawaiByGroups(N, c, {.lineValues = values, .start = StartPositions::Given}).ran);
    ExpectFinite(c);
    const std::vector<int32_t> clusters = {0, 1, 1, 1, 1, 2, 2};
    c = Start(6);
    ASSERT_TRUE(KamadaKawaiByGroups(N, c, {.lineValues = values, .clusters = &clusters}).ran);
    ExpectFinite(c);
  }
}

TEST_F(LayoutEnergyTest, InterruptAndRefreshEndTheRun) {
  const net1& N = RandomNetwork(30, 60, 2);
  std::vector<std::string> questions;
  int pictures = 0;
  LayoutCallbacks stop;
  stop.interruptPeriod = 1e-9;
  stop.interrupt = [&](const std::string& q) {
    questions.push_back(q);
    return false;
  };
  stop.picture = [&](const LayoutCoords&, bool, const std::vector<char>*) { ++pictures; };
  LayoutCoords c = Start(30);
  RandomGenerator one(1), oneAgain(1);
  LayoutOutcome out = KamadaKawaiLayout(N, c, {.random = &one, .callbacks = stop});
  EXPECT_TRUE(out.interrupted);
  EXPECT_EQ(out.iterations, 1);
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0], "Still want to continue?");
  EXPECT_EQ(pictures, 3);  // the start, the interrupt, the end
  ExpectFinite(c);

  out = FruchtermanReingoldLayout(N, c, {.random = &oneAgain, .callbacks = stop});
  EXPECT_TRUE(out.interrupted);
  EXPECT_EQ(out.iterations, 1);

  LayoutCallbacks refresh;
  refresh.refreshPeriod = 0;
  int refreshes = 0;
  refresh.refresh = [&](const LayoutCoords& p) {
    ExpectFinite(p);
    return ++refreshes < 3;
  };
  out = FruchtermanReingoldLayout(N, c, {.callbacks = refresh});
  EXPECT_TRUE(out.interrupted);
  EXPECT_EQ(out.iterations, 3);

  // By components: the question names the cluster, and a No ends only that component
  // when the next one is wanted.
  const net1& two = RandomNetwork(20, 0, 3);
  for (int v = 1; v < 10; ++v) AddLine(CurrentNetwork, {.from = v, .to = v + 1, .edge = true});
  for (int v = 11; v < 20; ++v) AddLine(CurrentNetwork, {.from = v, .to = v + 1, .edge = true});
  questions.clear();
  int next = 0;
  stop.nextGroup = [&] { return ++next > 0; };
  std::vector<std::pair<int, int>> groups;
  stop.group = [&](int t, int g) { groups.push_back({t, g}); };
  c = Start(20);
  out = KamadaKawaiByGroups(two, c, {.callbacks = stop});
  EXPECT_TRUE(out.interrupted);  // the last component too
  EXPECT_EQ(next, 1);
  EXPECT_EQ(questions, (std::vector<std::string>{"Continue optimizing this Cluster?",
                                                 "Continue optimizing this Cluster?"}));
  EXPECT_EQ(groups, (std::vector<std::pair<int, int>>{{1, 2}, {1, 2}, {2, 2}, {0, 2}}));
  ExpectFinite(c);
}

// ---------------------------------------------------------------- Fruchterman-Reingold

TEST_F(LayoutEnergyTest, FruchtermanReingoldDrawsClustersApart) {
  // Two cliques of six joined by one edge: the lines are short against the pairs apart.
  CreateNetwork(CurrentNetwork, 12, 0);
  for (int base : {0, 6})
    for (int a = 1; a <= 6; ++a)
      for (int b = a + 1; b <= 6; ++b)
        AddLine(CurrentNetwork, {.from = base + a, .to = base + b, .edge = true});
  AddLine(CurrentNetwork, {.from = 1, .to = 7, .edge = true});
  for (bool threeD : {false, true}) {
    LayoutCoords c = Start(12);
    RandomGenerator eight(8);
    const LayoutOutcome out =
        FruchtermanReingoldLayout(*CurrentNetwork, c, {.threeD = threeD, .random = &eight});
    ASSERT_TRUE(out.ran);
    double inside = 0, across = 0;
    for (int a = 1; a <= 12; ++a)
      for (int b = a + 1; b <= 12; ++b)
        ((a <= 6) == (b <= 6) ? inside : across) += Distance(c[a], c[b]);
    EXPECT_LT(inside / 30, across / 36 * 0.6) << threeD;
    // NormalizeLayout ends the run: every axis fills (0, 1) with its margin.
    double lo = 1, hi = 0;
    for (int v = 1; v <= 12; ++v) {
      lo = std::min(lo, c[v].x);
      hi = std::max(hi, c[v].x);
    }
    EXPECT_GT(lo, 0);
    EXPECT_LT(hi, 1);
    if (!threeD) {
      for (int v = 1; v <= 12; ++v) EXPECT_EQ(c[v].z, 0.5);
    }
  }
}

TEST_F(LayoutEnergyTest, FruchtermanReingoldStopsAndKeepsZIn2D) {
  // One vertex with a loop: nothing moves, the run stops after its first iteration.
  const net1& one = Network(1, {{1, 1}});
  LayoutCoords c = Start(1, 0.3, 0.7);
  LayoutOutcome out = FruchtermanReingoldLayout(one, c, {.start = StartPositions::Given});
  EXPECT_EQ(out.iterations, 1);
  EXPECT_EQ(c[1].x, 0.5);
  // A run that does not settle ends after its iterations.
  const net1& N = RandomNetwork(25, 50, 4);
  c = Start(25);
  RandomGenerator seedTwo(2);
  out = FruchtermanReingoldLayout(N, c, {.iterations = 7, .random = &seedTwo});
  EXPECT_EQ(out.iterations, 7);
  // Given z in 2D: vertices on one point in x and y are pushed apart by their z difference,
  // and z itself is only normalised.
  const net1& two = Network(2, {{1, 2}});
  c = Start(2);
  c[1].z = 0.2;
  c[2].z = 0.9;
  out = FruchtermanReingoldLayout(two, c, {.start = StartPositions::Given, .givenZ = true});
  EXPECT_LT(c[1].z, c[2].z);
  EXPECT_NEAR(c[1].z, 0.05 / 0.8, 1e-12);
  ExpectFinite(c);
}

TEST_F(LayoutEnergyTest, FruchtermanReingoldPicturesAndLineValues) {
  // Pictures after iterations 10, 20, 30, 60, 90 and at the end.
  const net1& N = RandomNetwork(20, 40, 9);
  std::vector<std::pair<bool, double>> pictures;
  FruchtermanReingoldParams params{.iterations = 90};
  params.callbacks.picture = [&](const LayoutCoords& p, bool show, const std::vector<char>*) {
    pictures.push_back({show, p[1].x});
  };
  LayoutCoords c = Start(20);
  RandomGenerator three(3);
  params.random = &three;
  ASSERT_EQ(FruchtermanReingoldLayout(N, c, params).iterations, 90);
  ASSERT_EQ(pictures.size(), 6u);
  for (size_t k = 0; k < 5; ++k) EXPECT_FALSE(pictures[k].first) << k;
  EXPECT_TRUE(pictures[5].first);

  // Line values of 0.1 and below pull alike; forgotten values do not count.
  auto layout = [&](double value, LineValues values) {
    const net1& M = Network(4, {{1, 2}, {2, 3}, {3, 4}}, value);
    LayoutCoords d = Start(4);
    RandomGenerator five(5);
    FruchtermanReingoldLayout(M, d, {.lineValues = values, .random = &five});
    return d;
  };
  for (LineValues values : {LineValues::Similarities, LineValues::Dissimilarities}) {
    const LayoutCoords zero = layout(0, values), low = layout(0.05, values), tenth = layout(0.1, values);
    for (int v = 1; v <= 4; ++v) {
      EXPECT_EQ(zero[v].x, low[v].x);
      EXPECT_EQ(zero[v].y, tenth[v].y);
    }
  }
  const LayoutCoords one = layout(1, LineValues::Forget), seven = layout(7, LineValues::Forget);
  for (int v = 1; v <= 4; ++v) EXPECT_EQ(one[v].x, seven[v].x);
}

TEST_F(LayoutEnergyTest, EmptyAndSingleVertexNetworks) {
  for (int32_t n : {0, 1}) {
    SCOPED_TRACE(n);
    CreateNetwork(CurrentNetwork, n, 0);
    if (n == 1) AddLine(CurrentNetwork, {.from = 1, .to = 1});
    const net1& N = *CurrentNetwork;
    LayoutCoords c = Start(n, 0.3, 0.4);
    KamadaKawaiLayout(N, c, {});
    ExpectFinite(c);
    EXPECT_EQ(FruchtermanReingoldLayout(N, c, {}).ran, n == 1);
    ExpectFinite(c);
    KamadaKawaiByGroups(N, c, {});
    ExpectFinite(c);
    const std::vector<int32_t> clusters(static_cast<size_t>(n) + 1, 0);
    KamadaKawaiByGroups(N, c, {.clusters = &clusters});
    ExpectFinite(c);
    TileComponents(N, c, 2);
    ExpectFinite(c);
  }
}

// ---------------------------------------------------------------- by groups and tiling

TEST_F(LayoutEnergyTest, KamadaKawaiInsideClusters) {
  // Two clusters around (0.2, 0.2) and (0.8, 0.7): a cycle of 5 and a triangle.
  const net1& N = Network(8, {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 1}, {6, 7}, {7, 8}, {8, 6}, {1, 6}});
  LayoutCoords c = Start(8);
  const double scattered[5][2] = {{0.21, 0.18}, {0.25, 0.22}, {0.19, 0.24}, {0.23, 0.17}, {0.2, 0.2}};
  for (int v = 1; v <= 5; ++v) c[v] = {scattered[v - 1][0], scattered[v - 1][1], 0.5};
  for (int v = 6; v <= 8; ++v) c[v] = {0.8, 0.7 + 0.01 * v, 0.5};
  const std::vector<int32_t> clusters = {0, 4, 4, 4, 4, 4, 999999999, 999999998, 999999999};
  ASSERT_TRUE(KamadaKawaiByGroups(N, c, {.clusters = &clusters}).ran);
  // Each cluster stays where it was, apart from the other.
  for (int v = 1; v <= 5; ++v)
    for (int u = 6; u <= 8; ++u) {
      EXPECT_LT(c[v].x, c[u].x);
      EXPECT_LT(c[v].y, c[u].y);
    }
  // The triangle keeps its shape: base 0.75, height 0.65, one scale.
  EXPECT_NEAR(c[6].y, c[8].y, 1e-12);
  EXPECT_NEAR((c[6].x - c[8].x) / (c[6].y - c[7].y), 0.75 / -0.65, 1e-9);
  // The cycle is laid out evenly: every line about as long as the others.
  for (int v = 1; v <= 5; ++v)
    EXPECT_NEAR(Distance(c[v], c[v % 5 + 1]), Distance(c[1], c[2]), 0.05 * Distance(c[1], c[2]));
}

TEST_F(LayoutEnergyTest, SmallClustersTakeTheirShapeInASquareAboutTheirCentre) {
  // Two triangles, which take a fixed shape (base 0.75, height 0.65), each in its own box
  // with a margin of 0.05 on its longer side and one scale, then in a square of side 0.2
  // (ten times its share of the vertices, at most 0.2) about the centre it started at; the
  // whole is then fitted into the unit square with one scale and one shift.
  const net1& N = Network(6, {{1, 2}, {2, 3}, {3, 1}, {4, 5}, {5, 6}, {6, 4}});
  LayoutCoords c = Start(6);
  for (int v = 1; v <= 3; ++v) c[v] = {0.2, 0.3, 0.5};
  for (int v = 4; v <= 6; ++v) c[v] = {0.9, 0.6, 0.5};
  const std::vector<int32_t> clusters = {0, 1, 1, 1, 2, 2, 2};
  ASSERT_TRUE(KamadaKawaiByGroups(N, c, {.clusters = &clusters}).ran);
  const double shape[3][2] = {{0.375, 0}, {0, 0.65}, {-0.375, 0}};
  const double centre[2][2] = {{0.2, 0.3}, {0.9, 0.6}};
  LayoutCoords expected = Start(6);
  for (int v = 1; v <= 6; ++v) {
    const double* s = shape[(v - 1) % 3];
    const double* m = centre[(v - 1) / 3];
    expected[v].x = (s[0] + 0.425) / 1.125 * 0.2 + m[0] - 0.1;
    expected[v].y = (s[1] + 0.425) / 1.125 * 0.2 + m[1] - 0.1;
  }
  const double scale = (c[4].x - c[1].x) / (expected[4].x - expected[1].x);
  const double shift = c[1].x - scale * expected[1].x;
  for (int v = 1; v <= 6; ++v) {
    EXPECT_NEAR(c[v].x, scale * expected[v].x + shift, 1e-9) << v;
    EXPECT_NEAR(c[v].y, scale * expected[v].y + shift, 1e-9) << v;
  }
}

TEST_F(LayoutEnergyTest, KamadaKawaiBySeparateComponents) {
  // A cycle of 6, an edge, two isolated vertices.
  const net1& N = Network(10, {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}, {7, 8}});
  LayoutCoords c = Start(10);
  RandomGenerator six(6);
  ASSERT_TRUE(KamadaKawaiByGroups(N, c, {.random = &six}).ran);
  ExpectFinite(c);
  // Tiled: the cycle has the first cell, left of the edge in the same row.
  for (int v = 1; v <= 6; ++v) EXPECT_LT(c[v].x, c[7].x);
  EXPECT_NEAR(c[7].x, c[8].x, 1e-12);  // an edge is placed upright
  EXPECT_LT(c[7].y, c[8].y);
  for (int v = 1; v <= 10; ++v) {
    EXPECT_GE(c[v].x, 0.05 - 1e-12);
    EXPECT_LE(c[v].y, 0.95 + 1e-12);
  }
}

TEST_F(LayoutEnergyTest, TileComponentsGrid) {
  // A connected network is only rescaled into [0.05, 0.95].
  const net1& path = Network(3, {{1, 2}, {2, 3}});
  LayoutCoords c = Start(3);
  c[1] = {0, 0, 0.5};
  c[2] = {1, 2, 0.5};
  c[3] = {4, 1, 0.5};
  TileComponents(path, c, 1);
  EXPECT_NEAR(c[1].x, 0.05, 1e-6);
  EXPECT_NEAR(c[3].x, 0.95, 1e-6);
  EXPECT_NEAR(c[2].y, 0.95, 1e-6);
  EXPECT_NEAR(c[2].x, 0.05 + 0.9 / 4, 1e-6);

  // Five components of sizes 4, 3, 2, 1, 1: three per row, the largest first.
  const net1& N = Network(11, {{1, 2}, {2, 3}, {3, 4}, {5, 6}, {6, 7}, {8, 9}});
  c = Start(11);
  for (int v = 1; v <= 11; ++v) c[v] = {0.1 * v, 0.05 * (v % 3), 0.5};
  TileComponents(N, c, 1);
  ExpectFinite(c);
  auto maxX = [&](int from, int to) {
    double m = 0;
    for (int v = from; v <= to; ++v) m = std::max(m, c[v].x);
    return m;
  };
  EXPECT_LT(maxX(1, 4), c[5].x);   // row 1: 4 vertices, then 3, then 2
  EXPECT_LT(maxX(5, 7), c[8].x);
  for (int v = 1; v <= 9; ++v) EXPECT_LT(c[v].y, c[10].y);  // row 2: the isolated ones
  EXPECT_EQ(c[10].y, c[11].y);
  EXPECT_LT(c[10].x, c[11].x);
  // Two passes are as good as one on a layout tiled already, but for the margins.
  LayoutCoords twice = c;
  TileComponents(N, twice, 2);
  for (int v = 1; v <= 11; ++v) EXPECT_NEAR(twice[v].x, c[v].x, 0.05);
}

// ---------------------------------------------------------------- threads and seeds

TEST_F(LayoutEnergyTest, SameCoordinatesOnOneThreadAndOnMany) {
  // Every pass spread over the threads, the Kamada-Kawai sums in several chunks (the last
  // one shorter, with lanes left over) and Fruchterman-Reingold's pairs in several blocks.
  LayoutParallelMinimum = 0;
  LayoutSumChunk = 64;
  constexpr int32_t n = 257;
  const net1& N = RandomNetwork(n, 2 * n, 5);
  auto kamada = [&](int threads) {
    LayoutCoords c = Start(n);
    RandomGenerator seeded(77);
    KamadaKawaiLayout(N, c, {.threads = threads, .random = &seeded});
    return c;
  };
  auto frucht = [&](int threads) {
    LayoutCoords c = Start(n);
    RandomGenerator seeded(77);
    FruchtermanReingoldLayout(N, c,
                              {.threeD = true, .iterations = 40, .threads = threads, .random = &seeded});
    return c;
  };
  auto groups = [&](int threads) {
    LayoutCoords c = Start(n);
    RandomGenerator seeded(77);
    KamadaKawaiByGroups(N, c,
                        {.lineValues = LineValues::Similarities, .threads = threads, .random = &seeded});
    return c;
  };
  const std::function<LayoutCoords(int)> runs[] = {kamada, frucht, groups};
  for (const auto& run : runs) {
    const LayoutCoords one = run(1), many = run(8), again = run(8);
    for (int v = 1; v <= n; ++v) {
      ASSERT_EQ(one[v].x, many[v].x) << v;
      ASSERT_EQ(one[v].y, many[v].y) << v;
      ASSERT_EQ(one[v].z, many[v].z) << v;
      ASSERT_EQ(many[v].x, again[v].x) << v;
    }
  }
}

}  // namespace
}  // namespace omrex

// Layer layouts, tiles and the order optimisation inside layers by their formulas and
// properties; the layered-partition test and the layout-geodesic correlation against
// brute force.
#include "draw/layout_layers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "draw/draw_fixture.h"
#include "draw/layout_measures.h"
#include "draw/structural_layout_commands.h"
#include "model/core/network.h"
#include "model/core/objects.h"

namespace omrex {
namespace {

using test::DrawTest;

class LayerLayoutTest : public DrawTest {
 protected:
  static std::vector<int32_t> Classes(std::initializer_list<int32_t> values) {
    std::vector<int32_t> c = {0};
    c.insert(c.end(), values);
    return c;
  }
  static LayoutCoords Coords(std::initializer_list<std::pair<double, double>> xy) {
    LayoutCoords c(1);
    for (auto [x, y] : xy) c.push_back({x, y, 0.5});
    return c;
  }
  // The total length of all lines in the plane.
  static double Length(const LayoutCoords& c) {
    double s = 0;
    ForEachLine(CurrentNetwork, [&](const lines* l) {
      s += std::hypot(c[l->i].x - c[l->j].x, c[l->i].y - c[l->j].y);
    });
    return s;
  }
};

TEST_F(LayerLayoutTest, LayersAndTilesFollowTheirFormulas) {
  RandomGenerator random(1);
  // All in class 3: y = 0.05, x spread in vertex order.
  LayoutCoords c = Coords({{0, 0}, {0, 0}, {0, 0}});
  LayersLayout(c, LayersOf(Classes({3, 3, 3}), 3), false, true, random);
  for (int32_t v = 1; v <= 3; ++v) {
    EXPECT_DOUBLE_EQ(c[v].y, 0.05);
    EXPECT_DOUBLE_EQ(c[v].x, v / 4.0 * 0.9 + 0.05);
  }
  // Classes 1, 2, 3 give 0.05, 0.5, 0.95; a missing code is just the top layer.
  c = Coords({{0.3, 0.3}, {0.3, 0.3}, {0.3, 0.3}, {0.3, 0.3}});
  LayersLayout(c, LayersOf(Classes({2, 1, 3, 2}), 4), false, false, random);
  EXPECT_DOUBLE_EQ(c[2].z, 0.05);
  EXPECT_DOUBLE_EQ(c[1].z, 0.5);
  EXPECT_DOUBLE_EQ(c[3].z, 0.95);
  EXPECT_DOUBLE_EQ(c[1].x, 0.3);  // z direction keeps x and y
  const Layers missing = LayersOf(Classes({999999999, -5, 0}), 3);
  EXPECT_EQ(missing.values.size(), 3u);
  EXPECT_DOUBLE_EQ(missing.Coordinate(missing.layerOf[1]), 0.95);
  EXPECT_DOUBLE_EQ(missing.Coordinate(missing.layerOf[2]), 0.05);
  // Random in x: a permutation of the layer's slots.
  c = Coords({{0, 0}, {0, 0}, {0, 0}});
  LayersLayout(c, LayersOf(Classes({1, 1, 1}), 3), true, true, random);
  std::vector<double> xs = {c[1].x, c[2].x, c[3].x};
  std::sort(xs.begin(), xs.end());
  for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(xs[k], (k + 1) / 4.0 * 0.9 + 0.05);

  // Tile in x with R = 0: even spacing in the x order.
  c = Coords({{0.9, 0.5}, {0.1, 0.5}, {0.5, 0.5}});
  TileLayersX(c, LayersOf(Classes({1, 1, 1}), 3), 0);
  EXPECT_NEAR(c[1].x, 0.725, 1e-12);
  EXPECT_NEAR(c[2].x, 0.275, 1e-12);
  EXPECT_NEAR(c[3].x, 0.5, 1e-12);
  // Tile in the plane, R = 2 and a largest layer of 4: a 5 x 5 grid; two vertices snapped
  // to one cell end in neighbouring cells.
  EXPECT_EQ(LayersGridSize(2, 4), 5);
  c = Coords({{0.35, 0.35}, {0.35, 0.35}, {0.1, 0.1}, {0.9, 0.9}});
  TileLayersXY(c, LayersOf(Classes({1, 1, 1, 1}), 4), 2);
  EXPECT_NEAR(c[1].x, 2 / 6.0 * 0.9 + 0.05, 1e-12);
  EXPECT_NEAR(c[2].x, 3 / 6.0 * 0.9 + 0.05, 1e-12);
  EXPECT_NEAR(c[2].y, c[1].y, 1e-12);
}

// Tiles in x with R > 0: t = R (g + 1) slots for every layer; each vertex takes the nearest
// slot right of the previous one, but leaves room for the vertices still to come.
TEST_F(LayerLayoutTest, TilesInXLeaveRoomForTheVerticesToCome) {
  const auto slot = [](int k) { return k / 8.0 * 0.9 + 0.05; };  // R = 2, g = 3: t = 8
  struct Case {
    std::vector<double> x;         // layer 1: vertices 1-3; vertex 4 alone in layer 2
    std::vector<double> expected;  // the x after the tiles
  } cases[] = {
      {{0.1, 0.12, 0.9, 0.5}, {slot(1), slot(2), slot(7), slot(4)}},  // the last one pulled back
      {{0.94, 0.93, 0.92, 0.05}, {slot(7), slot(6), slot(5), slot(1)}},  // all at the right end
      {{0.5, 0.5, 0.5, 0.95}, {slot(4), slot(5), slot(6), slot(7)}},  // ties in vertex order
  };
  for (const Case& k : cases) {
    LayoutCoords c(1);
    for (double x : k.x) c.push_back({x, 0.3, 0.5});
    TileLayersX(c, LayersOf(Classes({1, 1, 1, 2}), 4), 2);
    for (int32_t v = 1; v <= 4; ++v) EXPECT_NEAR(c[v].x, k.expected[v - 1], 1e-12) << v;
    for (int32_t v = 1; v <= 4; ++v) EXPECT_EQ(c[v].y, 0.3);
  }
}

// A chain 1 - 3 - 4 - 2 with 1 and 2 on the outer layers at the extremes of the square, 3
// and 4 on the middle layer with 5, which has no line, and the pair 6 - 7. Averaging the
// middle layer settles 3 and 4 at the thirds between 1 and 2, and the fit after each sweep
// keeps the extremes; 5 stays where it is. A sweep updates in place: 6 takes 7's place and
// 7 then sees the new 6, so the pair meets there (from old places alone it would swap back
// and forth). The selected vertex moves alone, to the mean of its neighbours.
TEST_F(LayerLayoutTest, AveragingSettlesBetweenTheNeighbours) {
  Network(7);
  Edge(1, 3);
  Edge(3, 4);
  Edge(4, 2);
  Edge(6, 7);
  const std::vector<int32_t> classes = Classes({1, 3, 2, 2, 2, 2, 2});
  const LayoutCoords start =
      Coords({{0.05, 0.05}, {0.95, 0.95}, {0.8, 0.5}, {0.2, 0.5}, {0.3, 0.4}, {0.2, 0.6}, {0.7, 0.6}});
  struct Case {
    int mode;
    int32_t only;
    std::vector<std::pair<double, double>> expected;  // x and y of 3 .. 7
  } cases[] = {
      {1, 0, {{0.35, 0.5}, {0.65, 0.5}, {0.3, 0.4}, {0.7, 0.6}, {0.7, 0.6}}},
      {-1, 0, {{0.35, 0.5}, {0.65, 0.5}, {0.3, 0.4}, {0.7, 0.6}, {0.7, 0.6}}},
      {2, 0, {{0.35, 0.35}, {0.65, 0.65}, {0.3, 0.4}, {0.7, 0.6}, {0.7, 0.6}}},
      {1, 3, {{0.125, 0.5}, {0.2, 0.5}, {0.3, 0.4}, {0.2, 0.6}, {0.7, 0.6}}},
      {2, 4, {{0.8, 0.5}, {0.875, 0.725}, {0.3, 0.4}, {0.2, 0.6}, {0.7, 0.6}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.mode << " " << k.only);
    LayoutCoords c = start;
    AverageLayerCoordinates(*CurrentNetwork, c, classes, k.mode, 2, 2, 1, k.only);
    for (int32_t v = 3; v <= 7; ++v) {
      EXPECT_NEAR(c[v].x, k.expected[v - 3].first, 1e-12) << v;
      EXPECT_NEAR(c[v].y, k.expected[v - 3].second, 1e-12) << v;
      EXPECT_NEAR(c[v].z, 0.5, 1e-12) << v;
    }
    EXPECT_NEAR(c[1].x, 0.05, 1e-12);
    EXPECT_NEAR(c[2].y, 0.95, 1e-12);
  }
}

// Two layers of two vertices with crossing lines: Forward exchanges the second layer's
// vertices; a layer already in the best order changes nothing.
TEST_F(LayerLayoutTest, OptimisationUncrossesAndKeepsTheBestOrder) {
  Network(4);
  Edge(1, 4);
  Edge(2, 3);
  const std::vector<int32_t> classes = Classes({1, 1, 2, 2});
  RandomGenerator random(3);
  for (LayerOptimizer kind : {LayerOptimizer::Exchanges, LayerOptimizer::Positions}) {
    LayoutCoords c = Coords({{0.2, 0.05}, {0.8, 0.05}, {0.2, 0.95}, {0.8, 0.95}});
    LayerOrderParams p{.kind = kind, .direction = 1, .first = 1, .last = 2, .R = 2, .random = &random};
    const LayerOrderResult r = OptimizeLayerOrder(*CurrentNetwork, c, classes, p);
    EXPECT_TRUE(r.changed);
    EXPECT_LT(r.finalLength, r.initialLength - 0.05);
    EXPECT_LT(c[4].x, c[3].x);
    const LayerOrderResult again = OptimizeLayerOrder(*CurrentNetwork, c, classes, p);
    EXPECT_FALSE(again.changed);
  }
}

// A layer of one vertex cannot exchange; with moves to free slots it takes the slot nearest
// its neighbour below, without them it stays on its tile.
TEST_F(LayerLayoutTest, ALoneVertexMovesOnlyToFreeSlots) {
  Network(4);
  Edge(4, 1);
  const std::vector<int32_t> classes = Classes({1, 1, 1, 2});
  RandomGenerator random(2);
  for (bool alsoMoving : {true, false}) {
    LayoutCoords c = Coords({{0.275, 0.05}, {0.5, 0.05}, {0.725, 0.05}, {0.9, 0.95}});
    LayerOrderParams p{.kind = LayerOptimizer::Positions, .direction = 1, .first = 1, .last = 2, .R = 2,
                       .alsoMoving = alsoMoving, .random = &random};
    const LayerOrderResult r = OptimizeLayerOrder(*CurrentNetwork, c, classes, p);
    EXPECT_EQ(r.changed, alsoMoving);
    // R = 2 and a largest layer of 3: 8 slots; the tile puts 4 on slot 7 (0.8375).
    EXPECT_NEAR(c[4].x, alsoMoving ? 0.275 : 0.8375, 1e-12);
    EXPECT_NEAR(c[1].x, 0.275, 1e-12);
    EXPECT_NEAR(r.finalLength, std::hypot(c[4].x - 0.275, 0.9), 1e-12);
  }
}

// On random layered networks, Complete never lengthens the lines, with any optimiser.
TEST_F(LayerLayoutTest, CompleteNeverLengthensTheLines) {
  std::mt19937 rng(5);
  for (int trial = 0; trial < 6; ++trial) {
    const int32_t n = 24;
    Network(n);
    std::vector<int32_t> classes(n + 1);
    for (int32_t v = 1; v <= n; ++v) classes[v] = (v - 1) % 4;
    for (int k = 0; k < 40; ++k) {
      const int32_t a = 1 + rng() % n, b = 1 + rng() % n;
      if (trial % 2 == 0 && classes[a] == classes[b]) continue;  // layered on even trials
      Edge(a, b);
    }
    RandomGenerator random(trial + 1);
    for (LayerOptimizer kind :
         {LayerOptimizer::Exchanges, LayerOptimizer::Positions, LayerOptimizer::Plane}) {
      if (kind == LayerOptimizer::Positions && trial % 2 == 1) continue;
      LayoutCoords c(n + 1);
      for (int32_t v = 1; v <= n; ++v) c[v] = {0.05 + 0.9 * (rng() % 1000) / 1000.0, 0.05 + 0.3 * classes[v], 0.5};
      if (kind == LayerOptimizer::Plane)
        for (int32_t v = 1; v <= n; ++v) c[v] = {c[v].x, 0.05 + 0.9 * (rng() % 1000) / 1000.0, 0.05 + 0.3 * classes[v]};
      LayerOrderParams p{.kind = kind, .direction = 2, .first = 0, .last = 3, .R = 2,
                         .alsoMoving = true, .random = &random};
      const LayerOrderResult r = OptimizeLayerOrder(*CurrentNetwork, c, classes, p);
      EXPECT_LE(r.finalLength, r.initialLength + 1e-9) << trial << " " << int(kind);
      for (int32_t v = 1; v <= n; ++v) ASSERT_TRUE(std::isfinite(c[v].x) && std::isfinite(c[v].y));
    }
  }
}

TEST_F(LayerLayoutTest, LayeredPartitionHasNoLineInsideAClass) {
  Network(4);
  Edge(1, 2);
  Arc(3, 4);
  struct Case {
    std::vector<int32_t> classes;
    bool layered;
  } cases[] = {{{0, 1, 2, 1, 2}, true}, {{0, 1, 1, 2, 3}, false}, {{0, 1, 2, 3, 3}, false}};
  for (const Case& k : cases) EXPECT_EQ(IsLayeredPartition(*CurrentNetwork, k.classes), k.layered);
  Arc(1, 1);  // a loop is always inside its class
  EXPECT_FALSE(IsLayeredPartition(*CurrentNetwork, {0, 1, 2, 1, 2}));
}

// The correlation: 1 for a path laid out on a line; components of at most 2 vertices are
// skipped; on a random network it equals Pearson's r over all pairs computed directly.
TEST_F(LayerLayoutTest, CorrelationMatchesPearsonOverAllPairs) {
  Network(6, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {5, 5}, {6, 5}});
  Edge(1, 2);
  Edge(2, 3);
  Arc(4, 3);
  Edge(5, 6);
  auto r = LayoutGeodesicCorrelation(*CurrentNetwork, ReadLayout(*CurrentNetwork));
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].size, 4);
  EXPECT_NEAR(r[0].r, 1.0, 1e-12);

  std::mt19937 rng(9);
  const int32_t n = 40;
  Network(n);
  for (int k = 0; k < 70; ++k) Edge(1 + rng() % n, 1 + rng() % n);
  for (int32_t v = 1; v <= n; ++v) Place(v, (rng() % 1000) / 1000.0, (rng() % 1000) / 1000.0, (rng() % 1000) / 1000.0);
  const LayoutCoords c = ReadLayout(*CurrentNetwork);
  // Brute force: Floyd-Warshall distances, then r per component.
  std::vector<std::vector<int>> d(n + 1, std::vector<int>(n + 1, 1 << 20));
  for (int32_t v = 1; v <= n; ++v) d[v][v] = 0;
  ForEachLine(CurrentNetwork, [&](const lines* l) {
    if (l->i != l->j) d[l->i][l->j] = d[l->j][l->i] = 1;
  });
  for (int32_t k = 1; k <= n; ++k)
    for (int32_t i = 1; i <= n; ++i)
      for (int32_t j = 1; j <= n; ++j) d[i][j] = std::min(d[i][j], d[i][k] + d[k][j]);
  r = LayoutGeodesicCorrelation(*CurrentNetwork, c, {}, 3);
  ASSERT_FALSE(r.empty());
  std::vector<int32_t> big;
  for (int32_t v = 1; v <= n; ++v) {
    int reach = 0;
    for (int32_t w = 1; w <= n; ++w) reach += d[v][w] < (1 << 20);
    if (reach == r[0].size) big.push_back(v);
  }
  double sl = 0, sg = 0, sll = 0, sgg = 0, slg = 0, m = 0;
  for (size_t a = 0; a < big.size(); ++a)
    for (size_t b = a + 1; b < big.size(); ++b) {
      const LayoutPoint &p = c[big[a]], &q = c[big[b]];
      const double l = std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) + (p.z - q.z) * (p.z - q.z));
      const double g = d[big[a]][big[b]];
      sl += l, sg += g, sll += l * l, sgg += g * g, slg += l * g, m += 1;
    }
  const double expected = (slg - sl * sg / m) / std::sqrt((sll - sl * sl / m) * (sgg - sg * sg / m));
  EXPECT_NEAR(r[0].r, expected, 1e-9);
  // The same whatever the number of threads.
  EXPECT_EQ(LayoutGeodesicCorrelation(*CurrentNetwork, c, {}, 1)[0].r, r[0].r);
}

// Layout info on three vertices at (0,0), (2,0), (0,1) with lines 1-2 and 1-3, an X of two
// crossing lines, and the measures without a candidate.
TEST_F(LayerLayoutTest, LayoutInfoFindsTheExtremes) {
  Network(3, {{0, 0}, {2, 0}, {0, 1}});
  Edge(1, 2);
  Edge(1, 3);
  const LayoutInfoFlags all{true, true, true, true, true};
  LayoutInfoResult r = LayoutInfo(*CurrentNetwork, ReadLayout(*CurrentNetwork), all);
  ASSERT_TRUE(r.closestFound && r.angleFound && r.linesFound);
  EXPECT_EQ(std::make_pair(r.closestA, r.closestB), std::make_pair(1, 3));
  EXPECT_DOUBLE_EQ(r.closestDistance, 1);
  EXPECT_EQ(r.angleVertex, 1);
  EXPECT_NEAR(r.angleDegrees, 90, 1e-9);
  EXPECT_EQ(std::make_pair(r.shortestI, r.shortestJ), std::make_pair(1, 3));
  EXPECT_EQ(std::make_pair(r.longestI, r.longestJ), std::make_pair(1, 2));
  EXPECT_DOUBLE_EQ(r.longestLength, 2);
  EXPECT_EQ(r.crossings, 0);  // lines sharing a vertex do not cross

  Network(5, {{0, 0}, {1, 1}, {0, 1}, {1, 0}, {0.5, 0.2}});
  Edge(1, 2);
  Edge(3, 4);
  r = LayoutInfo(*CurrentNetwork, ReadLayout(*CurrentNetwork), all);
  EXPECT_EQ(r.crossings, 1);
  ASSERT_TRUE(r.vertexLineFound);
  EXPECT_EQ(r.nearVertex, 5);
  EXPECT_EQ(r.classes[5], 6);
  EXPECT_EQ(r.classes[1], 6);  // the ends of the line closest to 5 (last measure wins)

  Network(1, {{0.5, 0.5}});
  r = LayoutInfo(*CurrentNetwork, ReadLayout(*CurrentNetwork), all);
  EXPECT_FALSE(r.closestFound || r.angleFound || r.linesFound || r.crossingsCounted);
  EXPECT_EQ(r.classes, std::vector<int32_t>({0, 0}));
}

}  // namespace
}  // namespace omrex

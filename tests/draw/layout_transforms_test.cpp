// The geometry shared by the layouts: normalisations, transforms, fish-eye, cluster areas,
// starting positions and circular layouts, on small literal layouts.
#include "draw/layout_transforms.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "draw/layout_circular.h"
#include "model/core/random.h"

namespace omrex {
namespace {

constexpr double kTight = 1e-12;
// The uniform and inner normalisations widen every range by 1e-6 on each side.
constexpr double kLoose = 1e-5;

LayoutCoords Coords(std::initializer_list<LayoutPoint> points) {
  LayoutCoords c(1);
  c.insert(c.end(), points);
  return c;
}

void ExpectPoint(const LayoutPoint& p, double x, double y, double z, double tolerance = kTight) {
  EXPECT_NEAR(p.x, x, tolerance);
  EXPECT_NEAR(p.y, y, tolerance);
  EXPECT_NEAR(p.z, z, tolerance);
}

TEST(LayoutNormalize, OnePointBecomesTheCentre) {
  LayoutCoords c = Coords({{0.3, 7, -2}, {0.3, 7, -2}, {0.3, 7, -2}});
  NormalizeLayout(c);
  for (int v = 1; v <= 3; ++v) ExpectPoint(c[v], 0.5, 0.5, 0.5);
  c = Coords({{0.3, 7, -2}, {0.3, 7, -2}});
  NormalizeLayoutUniform(c, true);
  for (int v = 1; v <= 2; ++v) ExpectPoint(c[v], 0.5, 0.5, 0.5, kLoose);
  c = Coords({{4, 4, 1}, {4, 4, 1}});
  NormalizeLayoutSquare(c);
  ExpectPoint(c[1], 0.5, 0.5, 1);
  NormalizeLayoutInner(c);
  ExpectPoint(c[2], 0.5, 0.5, 1, kLoose);
}

TEST(LayoutNormalize, EachNormalisationByItsFormula) {
  // x over [0, 2], y over [0, 1], z over [0.2, 0.6].
  const LayoutCoords start = Coords({{0, 0, 0.2}, {2, 1, 0.6}, {1, 0.5, 0.4}});
  LayoutCoords c = start;
  NormalizeLayoutUniform(c, false);
  ExpectPoint(c[1], 0.025, 0.275, 0.2, kLoose);
  ExpectPoint(c[2], 0.975, 0.75, 0.6, kLoose);
  EXPECT_NEAR((c[2].x - c[1].x) / 2, c[2].y - c[1].y, kTight);  // one scale

  c = start;
  NormalizeLayout(c);
  ExpectPoint(c[1], 0.05 / 2.1, 0.05 / 1.1, 0.05 / 0.5);
  ExpectPoint(c[2], 2.05 / 2.1, 1.05 / 1.1, 0.45 / 0.5);

  c = start;
  NormalizeLayoutSquare(c);  // x and y together over [0, 2]
  ExpectPoint(c[2], 2.05 / 2.1, 1.05 / 2.1, 0.6);

  c = start;
  NormalizeLayoutInner(c);
  EXPECT_NEAR(c[1].x, 0.05 + 0.9 * 0.000001 / 2.000002, kTight);
  EXPECT_NEAR(c[2].y, 0.05 + 0.9 * 1.000001 / 1.000002, kTight);
  EXPECT_EQ(c[3].z, 0.4);
}

TEST(LayoutTransforms, ZoomedResizeMovesOnlyTheVerticesInView) {
  const LayoutView zoom{0.2, 0.2, 0.4, 0.4};
  LayoutCoords c = Coords({{0.35, 0.25, 0.5}, {0.8, 0.8, 0.5}, {0.3, 0.3, 0.7}});
  ResizeLayout(c, zoom, {2, 2, 1});
  ExpectPoint(c[1], 0.4, 0.2, 0.5);
  ExpectPoint(c[2], 0.8, 0.8, 0.5);
  ExpectPoint(c[3], 0.3, 0.3, 0.7);
  // The whole view changes every vertex, also those outside the square; z about 0.5.
  ResizeLayout(c, LayoutView{}, {-1, 1, 3});
  ExpectPoint(c[2], 0.2, 0.8, 0.5);
  ExpectPoint(c[3], 0.7, 0.3, 1.1);

  c = Coords({{0.3, 0.3, 0.5}, {0.9, 0.9, 0.5}});
  TranslateLayout(c, zoom, {0.1, -0.2, 0.25});
  ExpectPoint(c[1], 0.4, 0.1, 0.75);
  ExpectPoint(c[2], 0.9, 0.9, 0.5);
  ReflectLayoutY(c, LayoutView{});
  EXPECT_NEAR(c[1].y, 0.9, kTight);
  EXPECT_NEAR(c[2].y, 0.1, kTight);
  SetLayoutZHalf(c);
  EXPECT_EQ(c[1].z, 0.5);
}

TEST(LayoutTransforms, Rotations) {
  LayoutCoords c = Coords({{0.9, 0.5, 0.5}});
  RotateLayout2D(c, LayoutView{}, 90);
  ExpectPoint(c[1], 0.5, 0.9, 0.5);
  c = Coords({{0.9, 0.5, 0.5}});
  RotateLayout2D(c, LayoutView{}, -90);  // what Rotate 2D passes for 90 typed
  ExpectPoint(c[1], 0.5, 0.1, 0.5);
  // About the centre of a zoomed view.
  c = Coords({{0.4, 0.3, 0.5}});
  RotateLayout2D(c, LayoutView{0.2, 0.2, 0.4, 0.4}, 180);
  ExpectPoint(c[1], 0.2, 0.3, 0.5);

  // A turn about (0, 0, 1) through the centre turns the other way than the 2D rotation;
  // a full turn comes back and distances to the centre stay.
  struct Case {
    Factors3 axis;
    double angle;
    LayoutPoint from, to;
  };
  const Case cases[] = {
      {{0, 0, 1}, 90, {1, 0.5, 0.5}, {0.5, 0, 0.5}},
      {{1, 0, 0}, 90, {0.5, 1, 0.5}, {0.5, 0.5, 0}},
      {{0, -1, 0}, 180, {1, 0.5, 0.9}, {0, 0.5, 0.1}},
      {{0, 0.6, 0.8}, 360, {0.1, 0.2, 0.3}, {0.1, 0.2, 0.3}},
  };
  for (const Case& k : cases) {
    c = Coords({k.from});
    RotateLayout3D(c, k.axis, k.angle);
    ExpectPoint(c[1], k.to.x, k.to.y, k.to.z);
  }
}

TEST(LayoutTransforms, Fisheye) {
  const LayoutCoords start = Coords({{0.75, 0.5, 0.5}, {0.5, 0.25, 0.5}, {0.9, 0.9, 0.5}});
  LayoutCoords c = start;
  FisheyeCartesian(c, LayoutView{}, {0, 0.5, 0.5});
  for (int v = 1; v <= 3; ++v) ExpectPoint(c[v], start[v].x, start[v].y, 0.5);
  // Halfway between focus and border moves to 0.8 of the way.
  FisheyeCartesian(c, LayoutView{}, {3, 0.5, 0.5});
  ExpectPoint(c[1], 0.9, 0.5, 0.5);
  ExpectPoint(c[2], 0.5, 0.1, 0.5);
  c = start;
  FisheyePolar(c, LayoutView{}, {3, 0.5, 0.5});
  ExpectPoint(c[1], 0.9, 0.5, 0.5);
  ExpectPoint(c[2], 0.5, 0.1, 0.5);
  // Along the diagonal: the border point is the corner.
  const double t = 0.4 / 0.5, moved = 4 * t / (3 * t + 1) * 0.5;
  EXPECT_NEAR(c[3].x, 0.5 + moved, kTight);
  EXPECT_NEAR(c[3].y, 0.5 + moved, kTight);

  // A focus on the border of the view moves nothing across it and makes no NaN.
  c = Coords({{0, 0, 0.5}, {0.5, 0.5, 0.5}, {0, 0.3, 0.5}});
  FisheyeCartesian(c, LayoutView{}, {2, 0, 0});
  FisheyePolar(c, LayoutView{}, {2, 0, 0});
  for (int v = 1; v <= 3; ++v) {
    EXPECT_TRUE(std::isfinite(c[v].x) && std::isfinite(c[v].y)) << v;
  }
  ExpectPoint(c[1], 0, 0, 0.5);
}

TEST(LayoutClusters, ResizeClusterAreaAboutEachCentroid) {
  // Two clusters and the missing codes as a third.
  LayoutCoords c = Coords({{0, 0, 0.5}, {1, 0, 0.5}, {3, 3, 0.5}, {4, 4, 0.5}, {2, 0, 0.2},
                           {2, 1, 0.8}});
  const std::vector<int32_t> classes = {0, 5, 5, -2, -2, 999999999, 999999998};
  ResizeClusterArea(c, classes, 0);
  EXPECT_EQ(c[1].x, c[2].x);
  EXPECT_EQ(c[3].x, c[4].x);
  EXPECT_EQ(c[5].y, c[6].y);
  EXPECT_EQ(c[5].z, 0.5);
  // Centroids (0.5, 0), (3.5, 3.5) and (2, 0.5) in the square normalisation over [0, 3.5].
  EXPECT_NEAR(c[1].x, 0.55 / 3.6, kTight);
  EXPECT_NEAR(c[3].y, 3.55 / 3.6, kTight);
  EXPECT_NEAR(c[6].x, 2.05 / 3.6, kTight);

  c = Coords({{0, 0, 0.5}, {1, 0, 0.5}});
  ResizeClusterArea(c, {0, 0, 0}, 2);  // class 0 is a class too
  EXPECT_NEAR(c[2].x - c[1].x, 2 / 2.1, kTight);
}

TEST(LayoutStart, StartingPositions) {
  LayoutCoords c = Coords({{0.3, 0.4, 0.9}, {0.6, 0.7, 0.9}, {2, 2, 2}});
  RandomGenerator random(5);
  InitLayoutCoordinates(c, StartPositions::Given, true, false, random);
  ExpectPoint(c[1], 0.3, 0.4, c[1].z);
  for (int v = 1; v <= 3; ++v) {
    EXPECT_GE(c[v].z, 0);
    EXPECT_LT(c[v].z, 0.8);
  }
  InitLayoutCoordinates(c, StartPositions::Given, false, false, random);
  EXPECT_EQ(c[3].z, 0.5);

  // Random: the same seed gives the same start; with "Given z" z stays.
  for (int v = 1; v <= 3; ++v) c[v].z = 0.25;
  RandomGenerator nine(9);
  InitLayoutCoordinates(c, StartPositions::Random, true, true, nine);
  const LayoutCoords first = c;
  RandomGenerator nineAgain(9);
  InitLayoutCoordinates(c, StartPositions::Random, true, true, nineAgain);
  for (int v = 1; v <= 3; ++v) {
    EXPECT_EQ(c[v].x, first[v].x);
    EXPECT_EQ(c[v].z, 0.25);
    EXPECT_GE(c[v].x, 0.05);
    EXPECT_LT(c[v].y, 0.95);
  }

  // Only class 0 is placed with a selection; z := 0.5 for it.
  c = Coords({{2, 2, 0.9}, {3, 3, 0.9}, {4, 4, 0.9}, {5, 5, 0.9}});
  const std::vector<int32_t> selection = {0, 0, 3, -1, 0};
  InitLayoutCoordinates(c, StartPositions::Circular, true, false, random, &selection);
  ExpectPoint(c[1], 0.1, 0.5, 0.5);
  ExpectPoint(c[2], 3, 3, 0.9);
  ExpectPoint(c[3], 4, 4, 0.9);
  ExpectPoint(c[4], 0.5, 0.9, 0.5);
}

TEST(LayoutStart, FitSelectionIntoViewLeavesOutsideNeighbours) {
  LayoutCoords c = Coords({{0, 0, 0.5}, {1, 2, 0.5}, {9, 9, 0.5}});
  FitSelectionIntoView(c, {0, 0, -3, OutsideNeighbourClass}, LayoutView{0.2, 0.4, 0.4, 0.8});
  ExpectPoint(c[1], 0.2 + 0.01 / 1.02 * 0.2, 0.4 + 0.01 / 2.02 * 0.4, 0.5);
  ExpectPoint(c[2], 0.2 + 1.01 / 1.02 * 0.2, 0.4 + 2.01 / 2.02 * 0.4, 0.5);
  ExpectPoint(c[3], 9, 9, 0.5);
}

TEST(LayoutCircular, PositionsOnTheCircle) {
  LayoutCoords c(5);
  CircularLayout(c);
  ExpectPoint(c[1], 0.1, 0.5, 0.5);
  ExpectPoint(c[2], 0.5, 0.1, 0.5);
  ExpectPoint(c[3], 0.9, 0.5, 0.5);
  ExpectPoint(c[4], 0.5, 0.9, 0.5);
  LayoutCoords one(2);
  CircularLayout(one);
  ExpectPoint(one[1], 0.1, 0.5, 0.5);

  // The identity order gives the same picture; another order puts vertex order[k] at k.
  LayoutCoords d(5);
  const std::vector<int32_t> identity = {0, 1, 2, 3, 4}, reversed = {0, 4, 3, 2, 1};
  CircularLayout(d, &identity);
  for (int v = 1; v <= 4; ++v) EXPECT_EQ(d[v].x, c[v].x);
  CircularLayout(d, &reversed);
  EXPECT_EQ(d[4].x, c[1].x);
  EXPECT_EQ(d[1].y, c[4].y);

  // A random order puts every vertex on a position of its own.
  RandomGenerator three(3);
  LayoutCoords r(9);
  CircularLayoutRandom(r, three);
  LayoutCoords plain(9);
  CircularLayout(plain);
  std::vector<int> used(9, 0);
  for (int v = 1; v <= 8; ++v)
    for (int p = 1; p <= 8; ++p)
      if (std::fabs(r[v].x - plain[p].x) < kTight && std::fabs(r[v].y - plain[p].y) < kTight)
        ++used[p];
  for (int p = 1; p <= 8; ++p) EXPECT_EQ(used[p], 1) << p;
}

TEST(LayoutCircular, ByPartitionOneCirclePerClass) {
  // One class on one point: a circle, then normalised to fill the square.
  LayoutCoords c = Coords({{0.3, 0.3, 0.1}, {0.3, 0.3, 0.1}, {0.3, 0.3, 0.1}, {0.3, 0.3, 0.1}});
  CircularLayoutByPartition(c, {0, 7, 7, 7, 7});
  ExpectPoint(c[1], 0.025, 0.5, 0.5, 1e-4);  // position 1: the left end of the circle
  ExpectPoint(c[3], 0.975, 0.5, 0.5, 1e-4);
  EXPECT_NEAR(c[2].y, 0.025, 1e-4);

  // Negative classes and missing codes are classes; a class of one vertex keeps its
  // place relative to the others.
  c = Coords({{0, 0, 0.5}, {0, 0, 0.5}, {1, 1, 0.5}, {5, 5, 0.5}});
  CircularLayoutByPartition(c, {0, -4, -4, 999999999, 2});
  for (int v = 1; v <= 4; ++v) EXPECT_TRUE(std::isfinite(c[v].x) && std::isfinite(c[v].y));
  EXPECT_LT(c[1].x, c[3].x);
  EXPECT_LT(c[3].x, c[4].x);
  EXPECT_NEAR(c[1].y, c[2].y, kTight);  // two positions of one circle: left and right
}

TEST(LayoutTransforms, EmptyLayoutsAreLeftAlone) {
  LayoutCoords empty(1);
  NormalizeLayout(empty);
  NormalizeLayoutSquare(empty);
  NormalizeLayoutInner(empty);
  NormalizeLayoutUniform(empty, true);
  ResizeClusterArea(empty, {0}, 2);
  CircularLayout(empty);
  RandomGenerator random;
  CircularLayoutRandom(empty, random);
  CircularLayoutByPartition(empty, {0});
  InitLayoutCoordinates(empty, StartPositions::Circular, true, false, random);
  EXPECT_EQ(empty.size(), 1u);
}

}  // namespace
}  // namespace omrex

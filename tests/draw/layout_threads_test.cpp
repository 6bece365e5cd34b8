// The layout passes shared among threads: Pivot MDS (the searches from the pivots and the
// blocks of the Gram matrix) and the correlation of distances in the picture with
// geodesic distances (the searches from every vertex) give on several threads, bit for bit,
// what they give on one.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "draw/layout_measures.h"
#include "draw/layout_pivot_mds.h"
#include "model/core/network.h"
#include "model/core/random.h"
#include "support/fixture.h"

namespace omrex {
namespace {

class LayoutThreadsTest : public test::OmrexTest {
 protected:
  // A random component of 500 vertices, a path of 90 and a few isolated vertices, placed at
  // random.
  void SetUp() override {
    OmrexTest::SetUp();
    std::mt19937 rng(3);
    CreateNetwork(CurrentNetwork, n, 0);
    for (int32_t v = 2; v <= 500; ++v)  // a random tree keeps the component connected
      AddLine(CurrentNetwork, LineSpec{.from = v, .to = 1 + static_cast<int32_t>(rng() % static_cast<uint32_t>(v - 1)), .edge = true});
    for (int k = 0; k < 700; ++k)
      AddLine(CurrentNetwork, LineSpec{.from = 1 + static_cast<int32_t>(rng() % 500),
                                       .to = 1 + static_cast<int32_t>(rng() % 500), .edge = k % 3 != 0});
    for (int32_t v = 501; v < 590; ++v) AddLine(CurrentNetwork, LineSpec{.from = v, .to = v + 1, .edge = true});
    placed.assign(static_cast<size_t>(n) + 1, LayoutPoint{});
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int32_t v = 1; v <= n; ++v) placed[static_cast<size_t>(v)] = {u(rng), u(rng), u(rng)};
  }
  static constexpr int32_t n = 596;
  LayoutCoords placed;
};

TEST_F(LayoutThreadsTest, PivotMdsGivesTheSameLayoutOnAnyNumberOfThreads) {
  // 100 pivots: seven blocks of the Gram matrix, shared among the threads in rounds.
  for (const bool is3D : {false, true}) {
    auto run = [&](int threads) {
      LayoutCoords c = placed;
      RandomGenerator random(7);
      const PivotMdsOutcome out =
          PivotMdsLayout(*CurrentNetwork, c, {.count = 100, .is3D = is3D, .random = &random, .threads = threads});
      EXPECT_TRUE(out.ran) << out.message;
      return c;
    };
    const LayoutCoords one = run(1);
    for (const int threads : {3, 8}) {
      SCOPED_TRACE(std::string(is3D ? "3D" : "2D") + " on " + std::to_string(threads) + " threads");
      const LayoutCoords many = run(threads);
      for (int32_t v = 1; v <= n; ++v) {
        ASSERT_EQ(many[static_cast<size_t>(v)].x, one[static_cast<size_t>(v)].x) << v;
        ASSERT_EQ(many[static_cast<size_t>(v)].y, one[static_cast<size_t>(v)].y) << v;
        ASSERT_EQ(many[static_cast<size_t>(v)].z, one[static_cast<size_t>(v)].z) << v;
      }
    }
  }
}

TEST_F(LayoutThreadsTest, GeodesicCorrelationIsTheSameOnAnyNumberOfThreads) {
  // The 500 sources of the large component in eight chunks, the path's in two.
  const std::vector<ComponentCorrelation> one = LayoutGeodesicCorrelation(*CurrentNetwork, placed, {}, 1);
  ASSERT_EQ(one.size(), 2u);
  EXPECT_EQ(one[0].size, 500);
  EXPECT_EQ(one[1].size, 90);
  for (const int threads : {3, 8}) {
    SCOPED_TRACE(threads);
    const std::vector<ComponentCorrelation> many = LayoutGeodesicCorrelation(*CurrentNetwork, placed, {}, threads);
    ASSERT_EQ(many.size(), one.size());
    for (size_t k = 0; k < one.size(); ++k) {
      EXPECT_EQ(many[k].component, one[k].component);
      EXPECT_EQ(many[k].size, one[k].size);
      EXPECT_EQ(many[k].r, one[k].r);
    }
  }
}

}  // namespace
}  // namespace omrex

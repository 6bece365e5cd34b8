/*
 * Checks the search for islands, connected groups of vertices that stand higher than their
 * surroundings by line values or vertex weights. Small random networks go both to the library
 * functions and to an enumeration of vertex sets, and the two answers must agree. A set is a bit
 * mask, and Sets turns a result into such masks, so the numbering of the islands does not matter
 * there. Fixed examples then pin numbering, heights, titles and log lines of the commands, which
 * work on the current network and vector.
 */
#include "analysis/islands.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "analysis/islands_commands.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "netops/netops_test_support.h"

namespace omrex {
namespace {

class IslandsTest : public test::NetworkCommandTest {
 protected:
  template <class T>
  static std::vector<T> Tail(const std::vector<T>& v) {
    // Vertices count from 1, so element 0 is left out and an expected list starts with vertex 1.
    // The vector must hold at least that element.
    return std::vector<T>(v.begin() + 1, v.end());
  }
  static vec* Vector(std::vector<double> values) {
    // The vertex weight command works with the current vector, so tests call this for its effect
    // and may drop the result. The values go to p[1] onwards.
    vec* V = NewVector(VectorList, CurrentVector, static_cast<int32_t>(values.size()));
    std::copy(values.begin(), values.end(), V->p.begin() + 1);
    return V;
  }
};

// ---------------------------------------------------------------- islands by enumeration
// Every connected set of vertices is tried; with values all different the islands nest, and
// the cut keeps an island of a fitting size when every island around it is too large.

struct Line {
  // The ends only; arc or edge is not recorded because direction plays no part in the enumeration.
  int32_t a, b;
  double value;
};

// The strength of S inside: the smallest line of a maximum spanning tree of S (-1 when S
// is not connected by its own lines).
double InsideStrength(const std::vector<Line>& lines, uint32_t S, int32_t n) {
  std::vector<Line> inside;
  for (const Line& l : lines)
    if (l.a != l.b && (S >> l.a & 1) && (S >> l.b & 1)) inside.push_back(l);
  std::sort(inside.begin(), inside.end(), [](const Line& x, const Line& y) { return x.value > y.value; });
  std::vector<int32_t> up(static_cast<size_t>(n) + 1);
  std::iota(up.begin(), up.end(), 0);
  auto find = [&](int32_t x) {
    while (up[x] != x) x = up[x];
    return x;
  };
  // Every vertex starts as its own part and each join removes one, so 1 at the end means
  // connected. The result -1 can stand for failure because the line values used here are positive.
  int32_t parts = __builtin_popcount(S);
  double weakest = -1;
  for (const Line& l : inside) {
    const int32_t x = find(l.a), y = find(l.b);
    if (x == y) continue;
    up[x] = y;
    weakest = l.value;
    --parts;
  }
  return parts == 1 ? weakest : -1;
}

struct Island {
  uint32_t members;
  double height;
};

std::vector<Island> LineIslandsByEnumeration(const std::vector<Line>& lines, int32_t n,
                                             int32_t minSize, int32_t maxSize) {
  std::vector<Island> all;
  // Even masks only, 511 of them at n = 9, the largest n the line test uses. The work doubles with
  // each vertex, and the shift needs n below 31.
  for (uint32_t S = 2; S < (1u << (n + 1)); S += 2) {  // bit 0 unused
    // A single vertex has no line inside and is no line island, so a minSize of 1 acts like 2.
    if (__builtin_popcount(S) < 2) continue;
    const double strength = InsideStrength(lines, S, n);
    if (strength < 0) continue;
    // The highest line with just one end in S. It stays -1 when no line leaves S, so a whole
    // component always passes with its positive strength.
    double boundary = -1;
    for (const Line& l : lines)
      if (((S >> l.a) & 1) != ((S >> l.b) & 1)) boundary = std::max(boundary, l.value);
    if (strength > boundary) all.push_back({S, strength});
  }
  std::vector<Island> kept;
  for (const Island& i : all) {
    const int32_t size = __builtin_popcount(i.members);
    if (size < minSize || size > maxSize) continue;
    // A larger island around i meets minSize by itself, so only maxSize is tested. In a path with
    // values 6, 1, 5 the limits [2,2] keep {1,2} and {3,4}, while [2,4] drops both in favour of
    // the whole path.
    bool aroundFits = false;
    for (const Island& j : all)
      if (j.members != i.members && (j.members & i.members) == i.members &&
          __builtin_popcount(j.members) <= maxSize)
        aroundFits = true;
    if (!aroundFits) kept.push_back(i);
  }
  return kept;
}

std::vector<uint32_t> VertexIslandsByEnumeration(const std::vector<Line>& lines,
                                                 const std::vector<double>& weight, int32_t n,
                                                 int32_t minSize, int32_t maxSize) {
  std::vector<uint32_t> all;
  // Single vertices stay in, unlike for lines: a vertex higher than its neighbours is an island of
  // size 1.
  for (uint32_t S = 2; S < (1u << (n + 1)); S += 2) {
    // Connected by its own lines?
    const int32_t first = __builtin_ctz(S);
    // Grows from the lowest vertex of S along lines with both ends in S until a pass adds nothing.
    // S is connected when all of it was reached.
    uint32_t reached = 1u << first;
    for (bool grew = true; grew;) {
      grew = false;
      for (const Line& l : lines)
        if ((S >> l.a & 1) && (S >> l.b & 1) && ((reached >> l.a & 1) != (reached >> l.b & 1))) {
          reached |= (1u << l.a) | (1u << l.b);
          grew = true;
        }
    }
    if (reached != S) continue;
    // The lowest weight inside has to exceed the highest weight among outside neighbours. Without
    // such neighbours boundary stays at -1e300, and the set passes.
    double lowest = 1e300, boundary = -1e300;
    for (int32_t v = 1; v <= n; ++v)
      if (S >> v & 1) lowest = std::min(lowest, weight[v]);
    for (const Line& l : lines) {
      if ((S >> l.a & 1) && !(S >> l.b & 1)) boundary = std::max(boundary, weight[l.b]);
      if ((S >> l.b & 1) && !(S >> l.a & 1)) boundary = std::max(boundary, weight[l.a]);
    }
    if (lowest > boundary) all.push_back(S);
  }
  std::vector<uint32_t> kept;
  for (uint32_t i : all) {
    const int32_t size = __builtin_popcount(i);
    if (size < minSize || size > maxSize) continue;
    bool aroundFits = false;
    for (uint32_t j : all)
      if (j != i && (j & i) == i && __builtin_popcount(j) <= maxSize) aroundFits = true;
    if (!aroundFits) kept.push_back(i);
  }
  return kept;
}

// The islands of a partition as sets of vertices (bit v for vertex v).
std::set<uint32_t> Sets(const std::vector<int32_t>& island, int32_t count) {
  // Island numbers must lie in 0..count, where 0 means no island. A number that no vertex has
  // leaves a mask of 0, which the enumeration never yields, so a gap in the numbering fails the
  // comparison.
  std::vector<uint32_t> sets(static_cast<size_t>(count) + 1, 0);
  for (size_t v = 1; v < island.size(); ++v)
    if (island[v] > 0) sets[island[v]] |= 1u << v;
  return std::set<uint32_t>(sets.begin() + 1, sets.end());
}

TEST_F(IslandsTest, LineIslandsAreTheLargestFittingIslands) {
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    std::mt19937 rng(seed);
    const int32_t n = 4 + static_cast<int32_t>(rng() % 6);
    const int32_t m = n + static_cast<int32_t>(rng() % (2 * n));
    // A shuffled 1..m gives positive values without ties; the -1 of InsideStrength and the nesting
    // of islands both rely on that.
    std::vector<int32_t> values(static_cast<size_t>(m));
    std::iota(values.begin(), values.end(), 1);
    std::shuffle(values.begin(), values.end(), rng);
    kaz N = Build(n);
    std::vector<Line> lines;
    for (int32_t k = 0; k < m; ++k) {
      const int32_t a = 1 + static_cast<int32_t>(rng() % n), b = 1 + static_cast<int32_t>(rng() % n);
      lines.push_back({a, b, static_cast<double>(values[k])});
      // Arc or edge is drawn at random while the reference ignores it, so the result may not
      // depend on direction.
      Add(N, {a, b, static_cast<double>(values[k]), rng() % 2 == 0});
    }
    const int32_t minSize = 1 + static_cast<int32_t>(rng() % 3);
    const int32_t maxSize = minSize + static_cast<int32_t>(rng() % 4);
    SCOPED_TRACE(std::to_string(seed) + " [" + std::to_string(minSize) + "," + std::to_string(maxSize) + "]");
    const LineIslandResult r = ComputeLineIslands(*N, {.minSize = minSize, .maxSize = maxSize});
    const std::vector<Island> expected = LineIslandsByEnumeration(lines, n, minSize, maxSize);
    std::set<uint32_t> sets;
    for (const Island& i : expected) {
      sets.insert(i.members);
      for (int32_t v = 1; v <= n; ++v)
        if (i.members >> v & 1) {
          EXPECT_EQ(r.height[v], i.height);
        }
    }
    EXPECT_EQ(r.count, static_cast<int32_t>(expected.size()));
    EXPECT_EQ(Sets(r.island, r.count), sets);
    for (int32_t v = 1; v <= n; ++v)
      if (r.island[v] == 0) {
        EXPECT_EQ(r.height[v], 0);
      }
  }
}

TEST_F(IslandsTest, VertexIslandsAreTheLargestFittingIslands) {
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    std::mt19937 rng(seed);
    const int32_t n = 4 + static_cast<int32_t>(rng() % 7);
    kaz N = Build(n);
    std::vector<Line> lines;
    // m can be 0; then each vertex is an island of its own when minSize is 1, and there are none
    // otherwise.
    const int32_t m = static_cast<int32_t>(rng() % (2 * n));
    for (int32_t k = 0; k < m; ++k) {
      const int32_t a = 1 + static_cast<int32_t>(rng() % n), b = 1 + static_cast<int32_t>(rng() % n);
      lines.push_back({a, b, 1});
      Add(N, {a, b, 1, rng() % 2 == 0});
    }
    std::vector<double> weight(static_cast<size_t>(n) + 1, 0);
    // Element 0 stays unused; the vertices get 1..n in random order, so no two weights tie.
    std::iota(weight.begin() + 1, weight.end(), 1.0);
    std::shuffle(weight.begin() + 1, weight.end(), rng);
    const int32_t minSize = 1 + static_cast<int32_t>(rng() % 3);
    const int32_t maxSize = minSize + static_cast<int32_t>(rng() % 4);
    SCOPED_TRACE(std::to_string(seed) + " [" + std::to_string(minSize) + "," + std::to_string(maxSize) + "]");
    const VertexIslandResult r =
        ComputeVertexIslands(*N, weight, {.minSize = minSize, .maxSize = maxSize});
    const std::vector<uint32_t> expected =
        VertexIslandsByEnumeration(lines, weight, n, minSize, maxSize);
    EXPECT_EQ(r.count, static_cast<int32_t>(expected.size()));
    EXPECT_EQ(Sets(r.island, r.count), std::set<uint32_t>(expected.begin(), expected.end()));
  }
}

TEST_F(IslandsTest, PathAndTriangleOfLineIslands) {
  // Path a-b-c-d with values 6, 1, 5.
  struct Case {
    int32_t minSize, maxSize;
    std::vector<int32_t> islands;
    std::vector<double> heights;
    std::vector<double> kept;  // the values of the lines of the generated network
  };
  const Case cases[] = {{2, 2, {2, 2, 1, 1}, {6, 6, 5, 5}, {6, 5}},
                        {2, 4, {1, 1, 1, 1}, {1, 1, 1, 1}, {6, 1, 5}},
                        {5, 9, {0, 0, 0, 0}, {0, 0, 0, 0}, {}}};
  for (const Case& c : cases) {
    // The expected titles and log lines name the same object numbers in every case, so each case
    // needs a fresh start.
    Fresh();
    kaz N = BuildWith(4, {{1, 2, 6, true}, {2, 3, 1, true}, {3, 4, 5, true}});
    ASSERT_TRUE(IslandsLineWeights(c.minSize, c.maxSize, false, 1));
    EXPECT_EQ(Tail(CurrentPartition->p), c.islands);
    EXPECT_EQ(Tail(CurrentVector->p), c.heights);
    EXPECT_EQ(Values(CurrentNetwork), c.kept);
    EXPECT_EQ(Values(N).size(), 3u);  // the source keeps its lines
    // Islands are numbered from 1 without gaps, so the highest number is their count, and 0 when
    // there are none.
    const std::string count = std::to_string(*std::max_element(c.islands.begin(), c.islands.end()));
    const std::string tail = "] in N1 [" + std::to_string(c.minSize) + "," +
                             std::to_string(c.maxSize) + "] (4, Islands=" + count + ")";
    EXPECT_EQ(CurrentPartition->vsebina, "1. Islands [Line Weights" + tail);
    EXPECT_EQ(CurrentVector->vsebina, "1. Height of Islands [Line Weights" + tail);
    EXPECT_EQ(CurrentNetwork->vsebina, "2. Islands [Line Weights" + tail);
    EXPECT_EQ(LastLogLine(), "C 1 ISLANDSLW2 1 [" + std::to_string(c.minSize) + "," +
                                 std::to_string(c.maxSize) + ",1] (4)");
  }
  // Triangle a-b (5), b-c (4), a-c (1) in [3, 3], in place: a-c goes.
  Fresh();
  kaz N = BuildWith(3, {{1, 2, 5, true}, {2, 3, 4, true}, {1, 3, 1, true}});
  // The last argument 0 changes N itself, where 1 above made a second network. The true asks for
  // simple islands, logged as ISLANDSLW1 instead of ISLANDSLW2.
  ASSERT_TRUE(IslandsLineWeights(3, 3, true, 0));
  EXPECT_EQ(CurrentNetwork, N);
  EXPECT_EQ(Tail(CurrentVector->p), (std::vector<double>{4, 4, 4}));
  EXPECT_EQ(Values(N), (std::vector<double>{5, 4}));
  EXPECT_EQ(N->vsebina, "1. Islands [Line Weights /Simple] in N1 [3,3] (3, Islands=1)");
  EXPECT_EQ(LastLogLine(), "C 1 ISLANDSLW1 1 [3,3,0] (3)");
  EXPECT_EQ(ReportedConstants[1], 1);
}

TEST_F(IslandsTest, PlateausAndSimpleIslands) {
  // A plateau is one island only when it fits whole; its parts are no peaks.
  kaz N = BuildWith(4, {{1, 2, 3, true}, {2, 3, 3, true}, {3, 4, 3, true}});
  EXPECT_EQ(ComputeLineIslands(*N, {.minSize = 2, .maxSize = 4}).count, 1);
  EXPECT_EQ(ComputeLineIslands(*N, {.minSize = 2, .maxSize = 3}).count, 0);
  // Two peaks 1-2 (9) and 4-5 (8) joined through 3 at 2: a simple island only below the top.
  N = BuildWith(5, {{1, 2, 9, true}, {2, 3, 2, true}, {3, 4, 2, true}, {4, 5, 8, true}});
  LineIslandResult r = ComputeLineIslands(*N, {.minSize = 2, .maxSize = 5, .simple = false});
  EXPECT_EQ(Tail(r.island), (std::vector<int32_t>{1, 1, 1, 1, 1}));
  // The whole network fits at height 2, but it holds two peaks. Asked for simple islands, the
  // search keeps the peaks apart, and vertex 3, reached only by lines of value 2, belongs to
  // neither.
  r = ComputeLineIslands(*N, {.minSize = 2, .maxSize = 5, .simple = true});
  EXPECT_EQ(r.count, 2);
  EXPECT_EQ(Tail(r.island), (std::vector<int32_t>{2, 2, 0, 1, 1}));
  // Vertex weights in [1, 1]: the vertices above all their neighbours, isolated ones too.
  BuildWith(5, {{1, 2}, {2, 3}, {3, 4}});
  Vector({3, 1, 2, 5, 0});
  ASSERT_TRUE(IslandsVertexWeights(1, 1, false));
  // Vertex 1 (3 over 1), vertex 4 (5 over 2) and the isolated vertex 5 qualify. The numbers rise
  // with the weights here: 0, 3, 5 become islands 1, 2, 3.
  EXPECT_EQ(Tail(CurrentPartition->p), (std::vector<int32_t>{2, 0, 0, 3, 1}));
  EXPECT_EQ(CurrentPartition->vsebina,
            "1. Islands [Vertex Weights] in N" + std::to_string(CurrentNetwork->oznaka_tabele) +
                " according to V1 [1,1] (5, Islands=3)");
  // Simple vertex islands: two peaks 1 and 3 under the valley 2.
  ASSERT_TRUE(IslandsVertexWeights(1, 3, true));
  // Vertices 3 and 4 (weights 2 and 5) lie above neighbour 2 (weight 1) and form one island;
  // vertex 1 (3) forms another. Taking in vertex 2 would join them into four vertices, more than
  // the allowed 3.
  EXPECT_EQ(Tail(CurrentPartition->p), (std::vector<int32_t>{3, 0, 2, 2, 1}));
}

TEST_F(IslandsTest, VertexIslandsNeedAFittingVectorAndNetworksWithoutLinesWork) {
  BuildWith(3, {{1, 2}});
  Vector({1, 2});
  EXPECT_FALSE(IslandsVertexWeights(1, 2, false));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Network and Vector of equal size needed."});
  // The sizes, 3 vertices against 2 values, are compared before anything is made, so the refusal
  // leaves no partition behind.
  EXPECT_EQ(ListLength(PartitionList), 0);
  // A replayed line on a network without lines: zeros, no islands, the network as asked.
  Build(3);
  ASSERT_TRUE(Replay(IslandCommands(), "C 4 ISLANDSLW2 " + std::to_string(CurrentNetwork->oznaka_tabele) +
                                           " [1,3,1] (3)"));
  // A minimum size of 1 makes no islands out of single vertices here, since a line island needs a
  // line.
  EXPECT_EQ(Tail(CurrentPartition->p), (std::vector<int32_t>{0, 0, 0}));
  EXPECT_EQ(ReportedConstants[1], 0);
}

}  // namespace
}  // namespace omrex

#include "netops/geodesics.h"

#include <limits>
#include <random>
#include <string>
#include <vector>

#include "model/core/parallel.h"
#include "netops/geodesics_commands.h"
#include "netops/netops_test_support.h"

namespace omrex {
namespace {

// The matrices as the definition computes them: the summed value matrix, then for every
// intermediate vertex k every pair (i, j), lengths capped at MissingValue and counts
// multiplied and added on ties.
struct Matrices {
  int32_t n = 0;
  std::vector<int64_t> d, c;
  int64_t& D(int32_t i, int32_t j) { return d[static_cast<size_t>((i - 1) * n + j - 1)]; }
  int64_t& C(int32_t i, int32_t j) { return c[static_cast<size_t>((i - 1) * n + j - 1)]; }
};

Matrices Floyd(const net1* N) {
  Matrices m{N->dimen, {}, {}};
  const auto size = static_cast<size_t>(m.n) * static_cast<size_t>(m.n);
  std::vector<double> sum(size, 0.0);
  ForEachLine(N, [&](const lines* l) {
    int32_t t = 0, h = 0;
    ArcEnds(l, t, h);
    sum[static_cast<size_t>((t - 1) * m.n + h - 1)] += l->val;
    if (l->edge) sum[static_cast<size_t>((h - 1) * m.n + t - 1)] += l->val;
  });
  m.d.assign(size, MissingValue);
  m.c.assign(size, 0);
  for (size_t k = 0; k < size; ++k)
    if (sum[k] != 0) m.d[k] = 1, m.c[k] = 1;
  for (int32_t k = 1; k <= m.n; ++k)
    for (int32_t i = 1; i <= m.n; ++i)
      for (int32_t j = 1; j <= m.n; ++j) {
        const int64_t t = std::min<int64_t>(m.D(i, k) + m.D(k, j), MissingValue);
        if (m.D(i, j) >= t) {
          const int64_t c = m.C(i, k) * m.C(k, j);
          if (m.D(i, j) != t) {
            m.D(i, j) = t;
            m.C(i, j) = c;
          } else {
            m.C(i, j) += c;
          }
        }
      }
  return m;
}

Matrices Rows(const net1* N) {
  Matrices m{N->dimen, std::vector<int64_t>(static_cast<size_t>(N->dimen) * N->dimen),
             std::vector<int64_t>(static_cast<size_t>(N->dimen) * N->dimen)};
  int32_t expected = 1;
  ForEachGeodesicRow(*N, [&](const GeodesicRow& r) {
    EXPECT_EQ(r.source, expected++);
    for (int32_t j = 1; j <= m.n; ++j) {
      m.D(r.source, j) = r.length[j];
      m.C(r.source, j) = static_cast<int64_t>(r.count[j]);
    }
  });
  return m;
}

class GeodesicsTest : public test::NetworkCommandTest {};

// Loops, multiple lines (some summing to 0), lines of value 0, edges and opposite arcs.
TEST_F(GeodesicsTest, RowsEqualTheMatricesOfTheDefinition) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    Fresh();
    std::mt19937 rng(seed);
    const int32_t n = 2 + static_cast<int32_t>(rng() % 14);
    kaz N = Build(n);
    const int32_t m = static_cast<int32_t>(rng() % (3 * n + 1));
    for (int32_t k = 0; k < m; ++k) {
      const auto x = 1 + static_cast<int32_t>(rng() % n);
      const auto y = rng() % 8 == 0 ? x : 1 + static_cast<int32_t>(rng() % n);
      const double value = rng() % 7 == 0 ? 0 : 1 + static_cast<double>(rng() % 3);
      Add(N, {x, y, value, rng() % 4 == 0});
      if (rng() % 6 == 0) Add(N, {x, y, -value});  // cancels the line
    }
    const Matrices floyd = Floyd(N), rows = Rows(N);
    EXPECT_EQ(rows.d, floyd.d);
    EXPECT_EQ(rows.c, floyd.c);
  }
}

// Sources searched in batches on one core, on three (the last batch short) and on all.
TEST_F(GeodesicsTest, RowsDoNotDependOnTheCores) {
  std::mt19937 rng(7);
  const int32_t n = 150;
  kaz N = Build(n);
  auto vertex = [&] { return 1 + static_cast<int32_t>(rng() % n); };
  for (int k = 0; k < 400; ++k) Add(N, {vertex(), vertex(), 1, rng() % 5 == 0});
  const Matrices floyd = Floyd(N);
  struct Cores {
    ~Cores() { LimitUsableCpus(0); }
  } restore;
  for (const int cores : {1, 3, 0}) {
    SCOPED_TRACE(cores);
    LimitUsableCpus(cores);
    const Matrices rows = Rows(N);
    EXPECT_EQ(rows.d, floyd.d);
    EXPECT_EQ(rows.c, floyd.c);
  }
}

TEST_F(GeodesicsTest, Cases) {
  // A directed path: nothing back, no closed walk.
  BuildWith(3, {{1, 2}, {2, 3}});
  Matrices m = Rows(CurrentNetwork);
  EXPECT_EQ(m.D(1, 3), 2);
  EXPECT_EQ(m.C(1, 3), 1);
  EXPECT_EQ(m.D(3, 1), MissingValue);
  EXPECT_EQ(m.C(3, 1), 0);
  EXPECT_EQ(m.D(1, 1), MissingValue);
  // A 4-cycle of edges: two geodesics across, two closed walks of length 2 through 1.
  Fresh();
  BuildWith(4, {{1, 2, 1, true}, {2, 3, 1, true}, {3, 4, 1, true}, {4, 1, 1, true}});
  m = Rows(CurrentNetwork);
  EXPECT_EQ(m.D(1, 3), 2);
  EXPECT_EQ(m.C(1, 3), 2);
  EXPECT_EQ(m.D(1, 1), 2);
  EXPECT_EQ(m.C(1, 1), 2);
  // Values 1 and -1 on one pair, and a line of value 0: not linked.
  Fresh();
  BuildWith(3, {{1, 2, 1}, {1, 2, -1}, {2, 3, 0}, {3, 3, 2}});
  m = Rows(CurrentNetwork);
  EXPECT_EQ(m.D(1, 2), MissingValue);
  EXPECT_EQ(m.D(2, 3), MissingValue);
  EXPECT_EQ(m.D(3, 3), 1);
  EXPECT_EQ(m.C(3, 3), 1);
}

// 70 layers of two vertices, each joined to both of the next: 2^69 geodesics from the
// first vertex to the last layer, saturated rather than wrapped.
TEST_F(GeodesicsTest, CountsSaturate) {
  const int32_t layers = 70;
  kaz N = Build(2 * layers + 1);
  for (int32_t a : {2, 3}) Add(N, {1, a});
  for (int32_t l = 0; l + 1 < layers; ++l)
    for (int32_t a : {2 + 2 * l, 3 + 2 * l})
      for (int32_t b : {4 + 2 * l, 5 + 2 * l}) Add(N, {a, b});
  uint64_t last = 0, before = 0;
  ForEachGeodesicRow(*N, [&](const GeodesicRow& r) {
    if (r.source != 1) return;
    last = r.count[2 * layers + 1];
    before = r.count[2 * 60];
    EXPECT_EQ(r.length[2 * layers + 1], layers);
  });
  EXPECT_EQ(last, std::numeric_limits<uint64_t>::max());
  EXPECT_EQ(before, uint64_t{1} << 59);
}

TEST_F(GeodesicsTest, CommandMakesTwoNetworksAndReplays) {
  BuildWith(3, {{1, 2, 5}, {2, 3, 1, true}});
  ASSERT_TRUE(ComputeGeodesicMatrices());
  kaz lengths = Network(2), counts = Network(3);
  ASSERT_TRUE(lengths && counts);
  EXPECT_EQ(CurrentNetwork, counts);
  EXPECT_EQ(lengths->vsebina, "2. Shortest Path Length Matrix of N1 (3)");
  EXPECT_EQ(counts->vsebina, "3. Geodesics Count Matrix of N1 (3)");
  EXPECT_EQ(lengths->vd[2], Network(1)->vd[2]);  // vertices shared with the source
  const std::vector<Seen> L = {
      {1, 1, false, MissingValue, 1, ""}, {1, 2, false, 1, 1, ""}, {1, 3, false, 2, 1, ""},
      {2, 1, false, MissingValue, 1, ""}, {2, 2, false, 2, 1, ""}, {2, 3, false, 1, 1, ""},
      {3, 1, false, MissingValue, 1, ""}, {3, 2, false, 1, 1, ""}, {3, 3, false, 2, 1, ""}};
  EXPECT_EQ(Lines(lengths), L);
  const std::vector<Seen> C = {{1, 2, false, 1, 1, ""}, {1, 3, false, 1, 1, ""},
                               {2, 2, false, 1, 1, ""}, {2, 3, false, 1, 1, ""},
                               {3, 2, false, 1, 1, ""}, {3, 3, false, 1, 1, ""}};
  EXPECT_EQ(Lines(counts), C);
  EXPECT_EQ(LastLogLine(), "N 3 GEODES 1 (3)");

  CurrentNetwork = Network(1);
  ASSERT_TRUE(Replay(GeodesicCommands(), "N 3 GEODES 1 (3)"));
  EXPECT_EQ(Lines(Network(4)), L);
  EXPECT_EQ(Lines(Network(5)), C);
  EXPECT_EQ(LastLogLine(), "N 5 GEODES 1 (3)");
}

// More than 5000 vertices: refused, from the menu's worker and in replay, nothing made; the
// replayed run goes on.
TEST_F(GeodesicsTest, LargeNetworksAreRefused) {
  Build(kMaxGeodesicVertices + 1);
  EXPECT_TRUE(Replay(GeodesicCommands(), "N 3 GEODES 1 (5001)"));
  EXPECT_EQ(ListLength(NetworkList), 1);
  ASSERT_FALSE(ui.warnings.empty());
  EXPECT_EQ(ui.warnings.back(), "Option can be used for networks with less than 5000 vertices only.");
  EXPECT_EQ(LogLines().size(), 0u);
}

}  // namespace
}  // namespace omrex

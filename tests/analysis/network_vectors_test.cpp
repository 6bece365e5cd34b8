#include "analysis/network_vectors.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

#include "netops/netops_test_support.h"

namespace omrex::test {
namespace {

class NetworkVectorsTest : public NetworkCommandTest {
 protected:
  static bool Replay(const std::string& line) {
    return NetworkCommandTest::Replay(NetworkVectorCommands(), line);
  }
  static vec* Vector(std::initializer_list<double> values) {
    vec* V = NewVector(VectorList, CurrentVector, static_cast<int32_t>(values.size()));
    std::copy(values.begin(), values.end(), V->p.begin() + 1);
    return V;
  }
  static std::vector<double> Entries(const vec* v) {
    return std::vector<double>(v->p.begin() + 1, v->p.end());
  }
  static bool Reported(const std::string& line) {
    const auto lines = Report().Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};

// A^k x with an edge standing both ways (an edge loop twice) and an arc one way.
TEST_F(NetworkVectorsTest, NetworkTimesVectorRepeats) {
  BuildWith(3, {{.from = 1, .to = 2, .value = 2},
                {.from = 2, .to = 3, .value = 3, .edge = true},
                {.from = 3, .to = 3, .value = 1, .edge = true},
                {.from = 1, .to = 1, .value = 5}});
  vec* S = Vector({1, 10, 100});
  struct Row {
    int32_t k;
    std::vector<double> expected;
  };
  const Row rows[] = {{0, {0, 0, 0}}, {1, {25, 300, 230}}, {2, {725, 690, 1360}}};
  int32_t number = 1;
  for (const Row& r : rows) {
    CurrentVector = S;
    ASSERT_TRUE(NetworkTimesVector(r.k));
    ++number;
    const std::string k = std::to_string(r.k);
    EXPECT_EQ(Entries(CurrentVector), r.expected) << k;
    EXPECT_EQ(CurrentVector->vsebina,
              std::to_string(number) + ". Multiplying N1 by V1 [" + k + "*] (3)");
    EXPECT_EQ(LastLogLine(), "V " + std::to_string(number) + " NETVEC 1 1 [" + k + "] (3)");
    CurrentVector = S;
    ASSERT_TRUE(Replay(LastLogLine()));
    ++number;
    EXPECT_EQ(Entries(CurrentVector), r.expected) << k;
  }
  EXPECT_EQ(Entries(S), (std::vector<double>{1, 10, 100}));
  Vector({1, 2});
  EXPECT_FALSE(NetworkTimesVector(1));
  EXPECT_EQ(ui.warnings.back(), "Network and compatible Vector needed.");
  EXPECT_FALSE(Replay("V 9 NETVEC 1 8 [1] (3)"));
}

// A 2-mode network gives a vector over the rows from the column values, one step only; a
// line written from a column to a row counts, a line inside one mode is skipped and reported.
TEST_F(NetworkVectorsTest, TwoModeNetworkTimesVector) {
  CreateNetwork(4, 2);
  kaz N = CurrentNetwork;
  Add(N, {.from = 1, .to = 3, .value = 1, .edge = true});
  Add(N, {.from = 4, .to = 2, .value = 2});
  Add(N, {.from = 1, .to = 2, .value = 5, .edge = true});
  Vector({10, 100});
  ASSERT_TRUE(NetworkTimesVector(3));
  EXPECT_EQ(Entries(CurrentVector), (std::vector<double>{10, 200}));
  EXPECT_EQ(CurrentVector->vsebina, "2. Multiplying N1 by V1 [1*] (2)");
  EXPECT_TRUE(Reported(" Lines inside one mode skipped: 1"));
  Vector({1, 2, 3, 4});
  EXPECT_FALSE(Replay("V 4 NETVEC 1 3 [1] (2)"));
}

// A star's centre collects every weight; a vertex without lines keeps its 1.
TEST_F(NetworkVectorsTest, CentersOfAStar) {
  BuildWith(5, {{.from = 1, .to = 2, .edge = true},
                {.from = 3, .to = 1, .edge = true},
                {.from = 1, .to = 4}});
  ASSERT_TRUE(FindCenters('u', 'w'));
  EXPECT_EQ(Entries(CurrentVector), (std::vector<double>{4, 0, 0, 0, 1}));
  EXPECT_EQ(CurrentVector->vsebina, "1. Centers in N1 [u,w] (5)");
  EXPECT_EQ(LastLogLine(), "V 1 CENTERS 1 u w");
  ASSERT_TRUE(Replay("V 2 CENTERS 1 w u"));
  EXPECT_EQ(Entries(CurrentVector), (std::vector<double>{6, 0, 0, 0, 1}));
  EXPECT_EQ(CurrentVector->vsebina, "2. Centers in N1 [w,u] (5)");
}

// On random networks the weight is preserved, and a vertex keeps weight only when no
// neighbour has a higher degree.
TEST_F(NetworkVectorsTest, CentersPreserveTheWeight) {
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    Fresh();
    std::mt19937 rng(seed);
    const int32_t n = 2 + static_cast<int32_t>(rng() % 20);
    kaz N = Build(n);
    for (int32_t k = 0; k < 2 * n; ++k)
      Add(N, {.from = 1 + static_cast<int32_t>(rng() % n),
              .to = 1 + static_cast<int32_t>(rng() % n),
              .edge = rng() % 2 == 0});
    for (const bool start : {false, true})
      for (const bool pass : {false, true}) {
        const std::vector<double> r = Centres(*N, start, pass);
        std::vector<int32_t> deg(static_cast<size_t>(n) + 1, 0);
        ForEachLine(N, [&](const lines* l) {
          ++deg[static_cast<size_t>(l->i)];
          ++deg[static_cast<size_t>(l->j)];
        });
        double expected = 0;
        for (int32_t v = 1; v <= n; ++v) expected += start && deg[v] ? deg[v] : 1;
        EXPECT_NEAR(std::accumulate(r.begin(), r.end(), 0.0), expected, 1e-9) << seed;
        for (int32_t v = 1; v <= n; ++v) {
          bool higher = false;
          ForEachLineAt(N, v, ModeAll, [&](const lines* l) {
            if (deg[static_cast<size_t>(OtherEnd(l, v))] > deg[static_cast<size_t>(v)])
              higher = true;
          });
          if (higher) EXPECT_EQ(r[static_cast<size_t>(v)], 0) << seed << " " << v;
          else EXPECT_GT(r[static_cast<size_t>(v)], 0) << seed << " " << v;
        }
      }
  }
}

}  // namespace
}  // namespace omrex::test

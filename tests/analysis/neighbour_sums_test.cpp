#include "analysis/neighbour_sums.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "model/commands/network_reports.h"
#include "model/core/adjacency_index.h"

#include "analysis/neighbour_sums_commands.h"
#include "netops/netops_test_support.h"

namespace omrex::test {
namespace {

class NeighbourSumsTest : public NetworkCommandTest {
 protected:
  static bool Replay(const std::string& line) {
    return NetworkCommandTest::Replay(NeighbourSumCommands(), line);
  }
  static vec* Vector(std::initializer_list<double> values) {
    vec* V = NewVector(VectorList, CurrentVector, static_cast<int32_t>(values.size()));
    std::copy(values.begin(), values.end(), V->p.begin() + 1);
    return V;
  }
  static std::vector<double> Entries(const vec* v) {
    return std::vector<double>(v->p.begin() + 1, v->p.end());
  }
  // Two parallel arcs 1->2 (3), an edge 2-3 (5), a loop arc at 3 (7); vertex 4 isolated.
  // V1 = 10 20 30 40.
  void Fixture() {
    BuildWith(4, {{.from = 1, .to = 2, .value = 3},
                  {.from = 1, .to = 2, .value = 3},
                  {.from = 2, .to = 3, .value = 5, .edge = true},
                  {.from = 3, .to = 3, .value = 7}});
    Vector({10, 20, 30, 40});
  }
};

constexpr double kFar = 999999999;

// Every form in every direction on one fixture, with its label and log line.
TEST_F(NeighbourSumsTest, EveryFormAndDirection) {
  struct Row {
    NeighbourFold fold;
    bool neighbours, include;
    int32_t direction;
    std::vector<double> expected;
    std::string label, log;
  };
  const Row rows[] = {
      {NeighbourFold::Sum, true, false, 0, {0, 50, 50, 0},
       "2. Summing up V1 according to Input Neighbours in N1 (4)", "V 2 VECSUM 1 1 [0] FALSE (4)"},
      {NeighbourFold::Sum, true, false, 1, {40, 30, 50, 0},
       "2. Summing up V1 according to Output Neighbours in N1 (4)", "V 2 VECSUM 1 1 [1] FALSE (4)"},
      {NeighbourFold::Sum, true, true, 2, {50, 70, 80, 40},
       "2. Summing up V1 according to All (Vertex incl.) Neighbours in N1 (4)",
       "V 2 VECSUM 1 1 [2] TRUE (4)"},
      {NeighbourFold::Sum, false, false, 0, {0, 11, 12, 0}, "2. Weighted Input Degree of N1 (4)",
       "V 2 LINESUM 1 [0] (4)"},
      {NeighbourFold::Sum, false, false, 1, {6, 5, 12, 0}, "2. Weighted Output Degree of N1 (4)",
       "V 2 LINESUM 1 [1] (4)"},
      {NeighbourFold::Sum, false, false, 2, {6, 11, 12, 0}, "2. Weighted All Degree of N1 (4)",
       "V 2 LINESUM 1 [2] (4)"},
      {NeighbourFold::Max, false, false, 0, {0, 5, 7, 0},
       "2. Maximum of values of incoming lines in N1 (4)", "V 2 LINEMAX 1 [0] (4)"},
      {NeighbourFold::Min, false, false, 1, {3, 5, 5, 0},
       "2. Minimum of values of outgoing lines in N1 (4)", "V 2 LINEMIN 1 [1] (4)"},
      {NeighbourFold::Min, true, false, 0, {kFar, 10, 20, kFar},
       "2. Minimum of V1 according to input neighbours in N1 (4)", "V 2 VECMIN 1 1 [0] FALSE (4)"},
      {NeighbourFold::Max, true, false, 1, {20, 30, 30, -kFar},
       "2. Maximum of V1 according to output neighbours in N1 (4)",
       "V 2 VECMAX 1 1 [1] FALSE (4)"},
      {NeighbourFold::Max, true, true, 2, {20, 30, 30, 40},
       "2. Maximum of V1 according to all  (vertex incl.) neighbours in N1 (4)",
       "V 2 VECMAX 1 1 [2] TRUE (4)"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.label);
    Fresh();
    Fixture();
    vec* S = CurrentVector;
    ASSERT_TRUE(NeighbourSumOrExtreme(r.fold, r.neighbours, r.include, r.direction));
    ASSERT_NE(CurrentVector, S);
    EXPECT_EQ(Entries(CurrentVector), r.expected);
    EXPECT_EQ(CurrentVector->vsebina, r.label);
    EXPECT_EQ(LastLogLine(), r.log);
    EXPECT_EQ(Entries(S), (std::vector<double>{10, 20, 30, 40}));
    // The log line replays to the same vector.
    const std::vector<double> first = Entries(CurrentVector);
    CurrentVector = S;
    ASSERT_TRUE(Replay(r.log));
    EXPECT_EQ(Entries(CurrentVector), first);
  }
}

// The walk over the rings that the folds follow: each vertex's lines in ring order.
std::vector<double> RingValues(const net1* N, const std::vector<double>& S,
                               const NeighbourParams& p) {
  std::vector<double> r(static_cast<size_t>(N->dimen) + 1, 0.0);
  for (int32_t v = 1; v <= N->dimen; ++v) {
    const bool sum = p.fold == NeighbourFold::Sum, max = p.fold == NeighbourFold::Max;
    double acc = sum ? 0.0 : p.includeVertex ? S[static_cast<size_t>(v)] : max ? -kFar : kFar;
    ForEachLineAt(N, v, p.mode, [&](linesp l) {
      const double x = p.neighbours ? S[static_cast<size_t>(OtherEnd(l, v))] : l->val;
      if (sum)
        acc += x;
      else if (max ? x > acc : x < acc)
        acc = x;
    });
    if (sum && p.includeVertex) acc += S[static_cast<size_t>(v)];
    if (!sum && !p.neighbours && std::fabs(acc) == kFar) acc = 0.0;
    r[static_cast<size_t>(v)] = acc;
  }
  return r;
}

// Equal bit for bit (so -0 is not 0), except that any NaN equals any NaN: which of two NaNs a
// sum passes on is the compiler's choice of operand order.
bool SameBits(const std::vector<double>& a, const std::vector<double>& b) {
  if (a.size() != b.size()) return false;
  for (size_t k = 0; k < a.size(); ++k)
    if (std::memcmp(&a[k], &b[k], sizeof(double)) != 0 && !(std::isnan(a[k]) && std::isnan(b[k])))
      return false;
  return true;
}

// Random networks of arcs, edges, loops and parallel lines, with freed and reused line slots,
// rings sorted out of the pool's order and hubs, and values that include +-999999999, missing
// values, infinities, NaN and -0: every form in every direction gives, bit for bit, what the
// walk over the rings gives, on one thread and shared among threads.
TEST_F(NeighbourSumsTest, ThreadedAndSingleWalksEqualTheRings) {
  const int64_t threadedFrom = AdjacencyIndex::threadedFrom;
  struct Restore {
    int64_t value;
    ~Restore() { AdjacencyIndex::threadedFrom = value; }
  } restore{threadedFrom};
  const double inf = std::numeric_limits<double>::infinity();
  const double odd[] = {kFar, -kFar, 999999998, -0.0, 0.0, inf, -inf,
                        std::numeric_limits<double>::quiet_NaN()};
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Fresh();
    std::mt19937 rng(seed);
    auto value = [&]() -> double {
      return rng() % 6 == 0 ? odd[rng() % std::size(odd)] : static_cast<double>(rng() % 9) - 4 + 0.25;
    };
    const int32_t n = 1 + static_cast<int32_t>(rng() % 60);
    kaz N = Build(n);
    auto vertex = [&] { return 1 + static_cast<int32_t>(rng() % static_cast<uint32_t>(n)); };
    const int lines = static_cast<int>(rng() % 400);
    for (int k = 0; k < lines; ++k) {
      const int32_t from = vertex();
      const int32_t to = rng() % 10 == 0 ? from : vertex();
      Add(N, {.from = from, .to = to, .value = value(), .edge = rng() % 3 == 0});
      if (rng() % 8 == 0) {  // an arc added and deleted again leaves a free slot to reuse
        Add(N, {.from = from, .to = to, .value = 0.5});
        DeleteLine(N, LineMatch{.u = from, .v = to, .value = 0.5});
      }
    }
    if (seed % 4 == 0) {  // a hub with hundreds of lines in both directions
      for (int k = 0; k < 700; ++k) {
        const int32_t u = vertex();
        Add(N, {.from = k % 2 ? 1 : u, .to = k % 2 ? u : 1, .value = value(), .edge = rng() % 5 == 0});
      }
    }
    if (seed % 3 == 0) SortVertexRingsByValue(0, static_cast<uint8_t>(1 + seed % 2));
    std::vector<double> S(static_cast<size_t>(n) + 1);
    for (double& x : S) x = value();
    for (NeighbourFold fold : {NeighbourFold::Sum, NeighbourFold::Min, NeighbourFold::Max})
      for (uint8_t mode : {ModeIn, ModeOut, ModeAll})
        for (bool neighbours : {true, false})
          for (bool include : {false, true}) {
            const NeighbourParams p{.fold = fold, .mode = mode, .neighbours = neighbours,
                                    .includeVertex = include};
            SCOPED_TRACE("fold " + std::to_string(int(fold)) + " mode " + std::to_string(mode) +
                         (neighbours ? " neighbours" : " lines") + (include ? " incl" : ""));
            const std::vector<double> rings = RingValues(N, S, p);
            AdjacencyIndex::threadedFrom = threadedFrom;
            EXPECT_TRUE(SameBits(NeighbourValues(*N, S, p), rings));
            AdjacencyIndex::threadedFrom = 0;
            EXPECT_TRUE(SameBits(NeighbourValues(*N, S, p), rings));
          }
  }
}

// A line value of exactly +-999999999 that decides a line-value extreme gives 0, as a vertex
// without lines does; missing values are ordinary numbers.
TEST_F(NeighbourSumsTest, FarLineValuesGiveZero) {
  BuildWith(3, {{.from = 1, .to = 2, .value = kFar},
                {.from = 1, .to = 3, .value = -kFar},
                {.from = 1, .to = 3, .value = 999999998}});
  ASSERT_TRUE(NeighbourSumOrExtreme(NeighbourFold::Max, false, false, 1));
  EXPECT_EQ(Entries(CurrentVector), (std::vector<double>{0, 0, 0}));
  ASSERT_TRUE(NeighbourSumOrExtreme(NeighbourFold::Min, false, false, 1));
  EXPECT_EQ(Entries(CurrentVector), (std::vector<double>{0, 0, 0}));
  ASSERT_TRUE(NeighbourSumOrExtreme(NeighbourFold::Max, false, false, 0));
  EXPECT_EQ(Entries(CurrentVector), (std::vector<double>{0, 0, 999999998}));
}

// Missing objects and unequal sizes are refused with the menu's words; nothing is made.
TEST_F(NeighbourSumsTest, RefusesMissingObjectsAndUnequalSizes) {
  EXPECT_FALSE(NeighbourSumOrExtreme(NeighbourFold::Sum, false, false, 2));
  EXPECT_EQ(ui.warnings.back(), "Network needed.");
  Build(3);
  EXPECT_FALSE(NeighbourSumOrExtreme(NeighbourFold::Sum, true, false, 2));
  EXPECT_EQ(ui.warnings.back(), "Network and Vector of equal size needed.");
  Vector({1, 2});
  EXPECT_FALSE(NeighbourSumOrExtreme(NeighbourFold::Sum, true, false, 1,
                                     "Network and Vecor of equal size needed."));
  EXPECT_EQ(ui.warnings.back(), "Network and Vecor of equal size needed.");
  EXPECT_EQ(VectorList->oznaka_tabele, 1);
  EXPECT_EQ(VectorList->nasl, nullptr);
  // A replayed line checks the sizes too.
  EXPECT_TRUE(Replay("V 2 VECMIN 1 1 [2] TRUE (3)"));  // warned, the run goes on
  EXPECT_EQ(VectorList->nasl, nullptr);
  EXPECT_TRUE(LogLines().empty());
}

}  // namespace
}  // namespace omrex::test

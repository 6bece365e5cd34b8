#include "analysis/flow_assortativity.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "analysis/flow_assortativity_commands.h"
#include "model/session/options.h"
#include "netops/netops_test_support.h"

namespace omrex::test {
namespace {

class FlowAssortativityTest : public NetworkCommandTest {
 protected:
  static bool Replay(const std::string& line) {
    return NetworkCommandTest::Replay(FlowAssortativityCommands(), line);
  }
  static vec* Vector(std::initializer_list<double> values) {
    vec* V = NewVector(VectorList, CurrentVector, static_cast<int32_t>(values.size()));
    std::copy(values.begin(), values.end(), V->p.begin() + 1);
    return V;
  }
  static std::vector<double> Entries(const vec* v) {
    return std::vector<double>(v->p.begin() + 1, v->p.end());
  }
  bool Reported(const std::string& line) const {
    for (const std::string& l : Report().Lines())
      if (l == line) return true;
    return false;
  }
};

// Two sources 1 and 2 with the arcs 1->3, 2->3 and 1->4; a copy gets the line uses.
TEST_F(FlowAssortativityTest, ProbabilisticFlowOfTwoSources) {
  kaz N = BuildWith(4, {{.from = 1, .to = 3}, {.from = 2, .to = 3}, {.from = 1, .to = 4}});
  ASSERT_TRUE(ProbabilisticFlow(true));
  EXPECT_EQ(Entries(CurrentVector), (std::vector<double>{0.5, 0.5, 0.75, 0.25}));
  EXPECT_EQ(CurrentVector->vsebina, "1. Probabilistic Flow in N1 (4)");
  ASSERT_NE(CurrentNetwork, N);
  EXPECT_EQ(Values(CurrentNetwork), (std::vector<double>{0.25, 0.5, 0.25}));
  EXPECT_EQ(CurrentNetwork->vsebina, "2. Probabilistic Flow in N1 (4)");
  EXPECT_EQ(Values(N), (std::vector<double>{1, 1, 1}));
  EXPECT_EQ(LastLogLine(), "V 1 PROBFLOW 1 1 (4)");
  // In place: the network's own values change.
  ASSERT_TRUE(Replay("V 1 PROBFLOW 1 0 (4)"));
  EXPECT_EQ(CurrentNetwork, N);
  EXPECT_EQ(Values(N), (std::vector<double>{0.25, 0.5, 0.25}));
  EXPECT_EQ(N->vsebina, "1. Probabilistic Flow in N1 (4)");
}

// On random acyclic networks the visits of the sinks sum to 1 and every vertex receives
// the uses of its input lines.
TEST_F(FlowAssortativityTest, ProbabilisticFlowConservesTheWalk) {
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    Fresh();
    std::mt19937 rng(seed);
    const int32_t n = 5 + static_cast<int32_t>(rng() % 20);
    kaz N = Build(n);
    for (int32_t k = 0; k < 3 * n; ++k) {
      int32_t a = 1 + static_cast<int32_t>(rng() % n), b = 1 + static_cast<int32_t>(rng() % n);
      if (a != b) Add(N, {.from = std::min(a, b), .to = std::max(a, b)});
    }
    ProbabilisticFlowResult r;
    ASSERT_TRUE(ComputeProbabilisticFlow(*N, r));
    double sinks = 0;
    std::vector<double> received(static_cast<size_t>(n) + 1, 0), sent(received);
    size_t k = 0;
    ForEachLine(N, [&](const lines* l) {
      received[l->j] += r.lineUse[k];
      sent[l->i] += r.lineUse[k++];
    });
    const std::vector<Seen> seen = Lines(N);
    for (int32_t v = 1; v <= n; ++v) {
      const bool hasIn =
          std::any_of(seen.begin(), seen.end(), [&](const Seen& s) { return s.head == v; });
      const bool hasOut =
          std::any_of(seen.begin(), seen.end(), [&](const Seen& s) { return s.tail == v; });
      if (hasIn) {
        EXPECT_NEAR(r.visit[v], received[v], 1e-12);
      }
      if (hasOut) {
        EXPECT_NEAR(r.visit[v], sent[v], 1e-12);
      }
      if (!hasOut) sinks += r.visit[v];
    }
    EXPECT_NEAR(sinks, 1.0, 1e-12) << seed;
  }
}

TEST_F(FlowAssortativityTest, ProbabilisticFlowRefusesCycles) {
  kaz N = BuildWith(3, {{.from = 1, .to = 2}, {.from = 2, .to = 3, .edge = true}});
  EXPECT_FALSE(ProbabilisticFlow(true));
  EXPECT_EQ(ListLength(NetworkList), 1);
  EXPECT_EQ(VectorList, nullptr);
  EXPECT_EQ(Values(N), (std::vector<double>{1, 1}));
  EXPECT_TRUE(Replay("V 1 PROBFLOW 1 0 (3)"));  // the run goes on after the warning
  EXPECT_EQ(ui.warnings.back(), "Network is not acyclic.");
}

// Vectors growing along the arcs correlate +1, against them -1; a constant vector cannot
// be used; edges count both ways; missing values count only with IgnoreMissing.
TEST_F(FlowAssortativityTest, Assortativity) {
  BuildWith(4, {{.from = 1, .to = 2}, {.from = 2, .to = 3}, {.from = 3, .to = 4}});
  vec* A = Vector({1, 2, 3, 4});
  ASSERT_TRUE(Assortativity(A, A));
  EXPECT_DOUBLE_EQ(ReportedConstants[1], 1.0);
  EXPECT_TRUE(Reported("  Assortativity = 1.00000"));
  EXPECT_TRUE(Reported(" Only one Vector used:"));
  EXPECT_TRUE(Reported("  Vector:  " + A->vsebina));
  EXPECT_EQ(LastLogLine(), "V 1 ASSORTVEC 1 1 1 (4)");
  vec* B = Vector({4, 3, 2, 1});
  ASSERT_TRUE(Assortativity(A, B));
  EXPECT_DOUBLE_EQ(ReportedConstants[1], -1.0);
  EXPECT_TRUE(Reported("  Assortativity = -1.00000"));
  EXPECT_TRUE(Reported(" Different Vectors for initial and terminal vertices used:"));
  EXPECT_EQ(LastLogLine(), "V 1 ASSORTVEC 1 1 2 (4)");
  vec* constant = Vector({5, 5, 5, 5});
  ASSERT_TRUE(Assortativity(A, constant));
  EXPECT_EQ(ReportedConstants[1], 999999999);
  EXPECT_TRUE(Reported("  Assortativity with these Vectors cannot be computed."));

  // Undirected: the path as edges gives the pairs (1,2) (2,1) (2,3) (3,2) (3,4) (4,3), both
  // means 2.5, products summing to 2.5 and squares to 5.5: r = 5/11.
  Fresh();
  BuildWith(4, {{.from = 1, .to = 2, .edge = true}, {.from = 2, .to = 3, .edge = true},
                {.from = 3, .to = 4, .edge = true}});
  A = Vector({1, 2, 3, 4});
  ASSERT_TRUE(Assortativity(A, A));
  EXPECT_NEAR(ReportedConstants[1], 5.0 / 11.0, 1e-15);

  // A missing value at vertex 4 leaves the pair (3, 999999998) out unless IgnoreMissing.
  Fresh();
  BuildWith(4, {{.from = 1, .to = 2}, {.from = 2, .to = 3}, {.from = 3, .to = 4},
                {.from = 2, .to = 1}});
  A = Vector({1, 2, 3, 999999998});
  ASSERT_TRUE(Assortativity(A, A));
  const double without = ReportedConstants[1];
  EXPECT_NEAR(without, 0.0, 1e-15);  // pairs (1,2) (2,3) (2,1): the products cancel
  Options().IgnoreMissing = true;
  ASSERT_TRUE(Assortativity(A, A));
  // The huge value dominates: nearly the correlation of (1,2,3,2) with (0,0,1,0).
  EXPECT_NEAR(ReportedConstants[1], 1 / std::sqrt(1.5), 1e-6);
  Options().IgnoreMissing = false;

  // Vectors of other dimensions.
  vec* small = Vector({1, 2});
  EXPECT_FALSE(Assortativity(small, small));
  EXPECT_EQ(ui.warnings.back(), "Network and (two) Vector(s) of equal size needed.");
  EXPECT_FALSE(Assortativity(A, small));
  // Replay: both vectors resolved; unequal dimensions fail without a message.
  ASSERT_TRUE(Replay("V 1 ASSORTVEC 1 1 1 (4)"));
  EXPECT_NEAR(ReportedConstants[1], without, 1e-15);
  const size_t warnings = ui.warnings.size();
  EXPECT_FALSE(Replay("V 1 ASSORTVEC 1 1 2 (4)"));
  EXPECT_EQ(ui.warnings.size(), warnings);
}

}  // namespace
}  // namespace omrex::test

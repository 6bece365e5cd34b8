#include "analysis/network_vectors.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <regex>

#include "analysis/network_vectors_commands.h"
#include "model/core/clock.h"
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
  static skupina* Cluster(std::initializer_list<int32_t> members) {
    skupina* S = NewCluster(ClusterList, CurrentCluster);
    for (int32_t v : members) AppendMember(S->k, v);
    S->dimen = static_cast<int32_t>(members.size());
    return S;
  }
  static std::vector<int32_t> Classes(const clu1* C) {
    return std::vector<int32_t>(C->p.begin() + 1, C->p.end());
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
  EXPECT_TRUE(Replay("V 9 NETVEC 1 8 [1] (3)"));  // warned, the run goes on
}

// Very many repetitions report how far they are and what is left; where someone can answer
// they ask whether to go on, and a No ends the product with the repetitions done, which its
// label and log line name, so that the line replays to the same vector. A batch run asks
// nothing, does every repetition and prints its progress on standard error.
TEST_F(NetworkVectorsTest, LongRepetitionsShowProgressAndStopWhenAsked) {
  // A ring of arcs: every repetition turns the values one place on.
  BuildWith(8, {{.from = 1, .to = 2}, {.from = 2, .to = 3}, {.from = 3, .to = 4}, {.from = 4, .to = 5},
                {.from = 5, .to = 6}, {.from = 6, .to = 7}, {.from = 7, .to = 8}, {.from = 8, .to = 1}});
  vec* S = Vector({1, 2, 3, 4, 5, 6, 7, 8});
  auto turned = [&](int64_t k) {
    std::vector<double> r(8);
    for (int v = 0; v < 8; ++v) r[static_cast<size_t>(v)] = S->p[static_cast<size_t>((v + k) % 8 + 1)];
    return r;
  };

  ui.Answer("yes");
  UseSteppingClocks(std::chrono::seconds(25));  // every reading of the clock 25 s later
  const bool ok = Replay("V 9 NETVEC 1 1 [2147483647] (8)");
  UseSteppingClocks(std::chrono::nanoseconds(0));
  ASSERT_TRUE(ok) << ::testing::PrintToString(ui.warnings);
  // Asked a minute after the start and, after the Yes, two minutes later, where No stops it.
  ASSERT_EQ(ui.questions.size(), 2u) << ::testing::PrintToString(ui.questions);
  const std::regex asked(
      R"((\d+) of 2147483647 repetitions done, about \d+:\d\d:\d\d left\. Still want to continue\?)");
  std::smatch first, last;
  ASSERT_TRUE(std::regex_match(ui.questions[0], first, asked)) << ui.questions[0];
  ASSERT_TRUE(std::regex_match(ui.questions[1], last, asked)) << ui.questions[1];
  const std::string ran = last[1];
  EXPECT_GT(std::stoll(ran), std::stoll(first[1]));
  EXPECT_TRUE(std::any_of(ui.reportLines.begin(), ui.reportLines.end(), [](const std::string& l) {
    return l.starts_with(" 1 of 2147483647 repetitions done, about ") && l.ends_with(" left.");
  })) << ::testing::PrintToString(ui.reportLines);
  EXPECT_TRUE(Reported(" Stopped after " + ran + " of 2147483647 repetitions."));
  EXPECT_EQ(Entries(CurrentVector), turned(std::stoll(ran)));
  EXPECT_EQ(CurrentVector->vsebina, "2. Multiplying N1 by V1 [" + ran + "*] (8)");
  EXPECT_EQ(LastLogLine(), "V 2 NETVEC 1 1 [" + ran + "] (8)");

  // The same in a batch run, of a few repetitions: no question, every repetition done.
  ui.Clear();
  ui.SetBatchMode(true);
  CurrentVector = S;
  testing::internal::CaptureStderr();
  UseSteppingClocks(std::chrono::seconds(25));
  const bool batchOk = NetworkTimesVector(5);
  UseSteppingClocks(std::chrono::nanoseconds(0));
  const std::string err = testing::internal::GetCapturedStderr();
  ui.SetBatchMode(false);
  ASSERT_TRUE(batchOk);
  EXPECT_TRUE(ui.questions.empty()) << ::testing::PrintToString(ui.questions);
  EXPECT_NE(err.find(" 0 of 5 repetitions done.\n"), std::string::npos) << err;
  EXPECT_NE(err.find(" 4 of 5 repetitions done, about "), std::string::npos) << err;
  EXPECT_NE(err.find("% finished. Time spent: "), std::string::npos) << err;
  EXPECT_TRUE(std::any_of(ui.reportLines.begin(), ui.reportLines.end(), [](const std::string& l) {
    return l.starts_with(" 4 of 5 repetitions done, about ");
  })) << ::testing::PrintToString(ui.reportLines);
  EXPECT_EQ(Entries(CurrentVector), turned(5));
  EXPECT_EQ(LastLogLine(), "V 3 NETVEC 1 1 [5] (8)");
}

// A 2-mode network gives a vector over the rows from the column values, one step only; a
// line written from a column to a row counts, a line inside one mode is skipped and reported.
TEST_F(NetworkVectorsTest, TwoModeNetworkTimesVector) {
  CreateNetwork(CurrentNetwork, 4, 2);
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
  EXPECT_TRUE(Replay("V 4 NETVEC 1 3 [1] (2)"));  // warned, the run goes on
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

// Adoption steps by thresholds; with threshold 0 every vertex with an input line adopts at
// step 2 whether a neighbour adopted or not.
TEST_F(NetworkVectorsTest, DiffusionPartitionSteps) {
  BuildWith(5, {{.from = 1, .to = 2}, {.from = 1, .to = 3}, {.from = 2, .to = 3},
                {.from = 3, .to = 4}, {.from = 5, .to = 4}});
  Vector({0, 1, 0.5, 1, 0});
  Cluster({1});
  ASSERT_TRUE(DiffusionPartition());
  EXPECT_EQ(Classes(CurrentPartition), (std::vector<int32_t>{1, 2, 2, 0, 0}));
  EXPECT_EQ(CurrentPartition->vsebina,
            "1. Diffusion partition of N1 according to V1 and Cluster1 (5)");
  EXPECT_EQ(LastLogLine(), "C 1 DIFFUS 1 1 1 (5)");
  Vector({0, 0, 0, 0, 0});
  ASSERT_TRUE(Replay("C 2 DIFFUS 1 2 1 (5)"));
  EXPECT_EQ(Classes(CurrentPartition), (std::vector<int32_t>{1, 2, 2, 2, 0}));
  // A member beyond the network is named in a plain message; nothing is made.
  Cluster({2, 9});
  EXPECT_FALSE(DiffusionPartition());
  EXPECT_EQ(ui.messages.back(), "Value in Cluster: 9 larger than dimension of Network.");
  EXPECT_TRUE(Replay("C 3 DIFFUS 1 2 2 (5)"));  // warned, the run goes on
  Vector({1, 2});
  EXPECT_FALSE(DiffusionPartition());
  EXPECT_EQ(ui.warnings.back(), "Network, Vector (of equal size) and nonempty Cluster needed.");
  EXPECT_EQ(PartitionList->nasl->nasl, nullptr);
}

// On random networks the diffusion agrees with the plain rule that checks every vertex at
// every step.
TEST_F(NetworkVectorsTest, DiffusionAgreesWithThePlainRule) {
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    Fresh();
    std::mt19937 rng(seed);
    const int32_t n = 2 + static_cast<int32_t>(rng() % 25);
    kaz N = Build(n);
    for (int32_t k = 0; k < 2 * n; ++k)
      Add(N, {.from = 1 + static_cast<int32_t>(rng() % n),
              .to = 1 + static_cast<int32_t>(rng() % n),
              .edge = rng() % 4 == 0});
    std::vector<double> S(static_cast<size_t>(n) + 1);
    for (int32_t v = 1; v <= n; ++v) S[v] = static_cast<double>(rng() % 5) / 4.0;
    const std::vector<int32_t> start = {1 + static_cast<int32_t>(rng() % n)};
    // The plain rule.
    std::vector<int32_t> d(static_cast<size_t>(n) + 1, 0), cnt(static_cast<size_t>(n) + 1, 0);
    std::vector<int32_t> indeg(static_cast<size_t>(n) + 1, 0);
    for (int32_t v = 1; v <= n; ++v)
      ForEachLineAt(N, v, ModeIn, [&](const lines*) { ++indeg[v]; });
    d[start[0]] = 1;
    for (int32_t step = 1;; ++step) {
      for (int32_t j = 1; j <= n; ++j)
        if (d[j] == step) ForEachLineAt(N, j, ModeOut, [&](const lines* l) { ++cnt[OtherEnd(l, j)]; });
      bool any = false;
      for (int32_t j = 1; j <= n; ++j)
        if (d[j] == 0 && indeg[j] > 0 && static_cast<double>(cnt[j]) / indeg[j] >= S[j]) {
          d[j] = step + 1;
          any = true;
        }
      if (!any) break;
    }
    EXPECT_EQ(DiffusionSteps(*N, S, start), d) << seed;
  }
}

// The harmonic function on the path 1-2-3-4 with the ends fixed in cluster 1: in one pass
// the visiting order matters unless values change at the end of the pass; iterated, it
// reaches the linear interpolation.
TEST_F(NetworkVectorsTest, HarmonicFunctionOnAPath) {
  auto setup = [this](std::vector<int32_t> order) {
    Fresh();
    BuildWith(5, {{.from = 1, .to = 2, .edge = true}, {.from = 2, .to = 3, .edge = true},
                  {.from = 3, .to = 4, .edge = true}});
    Vector({0, 0, 0, 12, 3});
    clu1* C = NewPartition(PartitionList, CurrentPartition, 5, true);
    C->p = {0, 1, 0, 0, 1, 0};
    clu1* P = NewPartition(PermutationList, CurrentPermutation, 5, false);
    P->p = order;
  };
  struct Row {
    std::vector<int32_t> order;
    bool once, atEnd;
    std::vector<double> expected;
  };
  const Row rows[] = {
      {{0, 1, 2, 3, 4, 5}, true, false, {0, 0, 6, 12, 3}},
      {{0, 5, 4, 3, 2, 1}, true, false, {0, 3, 6, 12, 3}},
      {{0, 5, 4, 3, 2, 1}, true, true, {0, 0, 6, 12, 3}},
  };
  for (const Row& r : rows) {
    setup(r.order);
    ASSERT_TRUE(HarmonicFunction(2, r.once, r.atEnd));
    EXPECT_EQ(Entries(CurrentVector), r.expected);
  }
  setup({0, 1, 2, 3, 4, 5});
  ASSERT_TRUE(HarmonicFunction(2, false, false));
  const std::vector<double> v = Entries(CurrentVector);
  EXPECT_NEAR(v[1], 4, 1e-3);
  EXPECT_NEAR(v[2], 8, 1e-3);
  EXPECT_EQ(v[4], 3);  // no lines: the start value stays
  EXPECT_EQ(CurrentVector->vsebina,
            "2. Harmonic of V1 acc. to  (it., new) all neighbours in N1, using P1 and C1 (5)");
  EXPECT_EQ(LastLogLine(), "V 2 HARMFUNC 1 1 1 1 [2] FALSE FALSE (5)");
  CurrentVector = VectorList;
  ASSERT_TRUE(Replay("V 3 HARMFUNC 1 1 1 1 [0] TRUE TRUE (5)"));
  EXPECT_EQ(Entries(CurrentVector), (std::vector<double>{0, 0, 6, 12, 3}));
  EXPECT_EQ(CurrentVector->vsebina,
            "3. Harmonic of V1 acc. to  (1, old) in neighbours in N1, using P1 and C1 (5)");
  // Not a permutation.
  CurrentPermutation->p = {0, 1, 1, 2, 3, 4};
  CurrentVector = VectorList;
  EXPECT_FALSE(HarmonicFunction(2, true, true));
  EXPECT_EQ(ui.warnings.back(), "This is not a valid Permutation.");
  EXPECT_TRUE(Replay("V 4 HARMFUNC 1 1 1 1 [0] TRUE TRUE (5)"));  // warned, the run goes on
}

}  // namespace
}  // namespace omrex::test

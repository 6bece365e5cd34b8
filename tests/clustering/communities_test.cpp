/*
 * Checks community detection from the bottom up. The quality functions are first compared with
 * values worked out independently, by a dense reference or by hand; the searches are then held to
 * those functions, so that the quality a run reports must be that of the partition it returns. The
 * later fixtures build on the first one and drive the same searches through direct commands,
 * replayed log lines and scripted dialogs, checking labels, report, log and remembered parameters.
 * Most expectations on community numbers rely on clusters being numbered from 1 in the order of
 * their lowest vertex.
 */
#include "clustering/communities.h"

#include <cmath>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "clustering/communities_commands.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/random.h"
#include "model/session/command_memory.h"
#include "model/session/options.h"
#include "model/text/text_routines.h"
#include "netops/netops_test_support.h"

namespace omrex {
namespace {

class CommunitiesTest : public test::NetworkCommandTest {
 protected:
  // The partition as a span with its unused entry 0.
  static std::vector<int32_t> P(std::vector<int32_t> values) {
    // Shifts the values by one, so that the class of vertex v stands at index v.
    values.insert(values.begin(), 0);
    return values;
  }
  // Each call starts a new generator from the seed, so two calls with equal arguments draw the
  // same numbers and can be compared. The parameters are taken by value because they are given a
  // pointer to this local generator, which must not outlive the call in the caller's copy.
  static CommunityResult Detect(const net1& N, CommunityParams params, uint32_t seed = 7) {
    RandomGenerator random(seed);
    params.random = &random;
    return DetectCommunities(N, params);
  }
  // Two cliques of size k joined by one edge of value `bridge`.
  static kaz TwoCliques(int32_t k, double bridge = 1) {
    // Side 0 holds vertices 1 to k and side 1 holds k + 1 to 2k, so the bridge runs from the last
    // vertex of one to the first of the other. With k = 5 there are 10 + 10 + 1 = 21 lines.
    kaz N = Build(2 * k);
    for (int32_t side = 0; side < 2; ++side)
      for (int32_t a = 1; a <= k; ++a)
        for (int32_t b = a + 1; b <= k; ++b) Add(N, {side * k + a, side * k + b, 1, true});
    Add(N, {k, k + 1, bridge, true});
    return N;
  }
  // A planted partition: `groups` groups of `size` vertices, each pair inside joined with
  // probability pIn, between groups with pOut (fixed seed).
  static kaz Planted(int32_t groups, int32_t size, double pIn, double pOut, uint32_t seed) {
    const int32_t n = groups * size;
    kaz N = Build(n);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    // One number is drawn for every pair, joined or not, so the draws a pair gets do not depend on
    // earlier outcomes. The group of a vertex is (v - 1) / size in whole numbers: with size 25,
    // vertices 1 to 25 are in group 0 and 26 is in group 1.
    for (int32_t a = 1; a <= n; ++a)
      for (int32_t b = a + 1; b <= n; ++b)
        if (u(rng) < ((a - 1) / size == (b - 1) / size ? pIn : pOut)) Add(N, {a, b, 1, true});
    return N;
  }
};

// The modularity by its definition on a dense matrix: directions ignored, parallel lines
// and opposite arcs summed, a loop once inside and twice in the strength.
long double ReferenceModularity(int32_t n, const std::vector<std::tuple<int, int, double>>& lines,
                                const std::vector<int32_t>& cluster, double gamma) {
  long double m = 0;
  std::vector<long double> k(static_cast<size_t>(n) + 1, 0);
  // Per cluster, the value of the lines inside it and the sum of its vertices' strengths. A
  // cluster without inner lines has no entry in the first map, and the lookup in the final sum
  // then creates one with 0.
  std::map<int32_t, long double> in, tot;
  for (auto [a, b, w] : lines) {
    m += w;
    // For a loop both additions hit the same vertex. The loop {3, 3, 4} adds 4 to m and to the
    // inner sum of its cluster, but 8 to the strength of vertex 3.
    k[a] += w;
    k[b] += w;
    if (cluster[a] == cluster[b]) in[cluster[a]] += w;
  }
  for (int32_t v = 1; v <= n; ++v) tot[cluster[v]] += k[v];
  long double q = 0;
  // This is in / m - gamma * (tot / 2m)^2. With everything in one cluster in = m and tot = 2m,
  // which leaves 1 - gamma. The total m must not be 0, so callers pass lists with a positive sum.
  for (auto [c, t] : tot) q += in[c] / m - gamma * t * t / (4 * m * m);
  return q;
}

TEST_F(CommunitiesTest, ModularityOfGivenPartitionsFollowsTheDefinition) {
  // Arcs both ways, parallel lines, loops (an arc and an edge) and a zero line.
  const std::vector<std::tuple<int, int, double>> lines = {
      {1, 2, 2.5}, {2, 1, 1}, {1, 2, 0.5}, {2, 3, 1}, {3, 3, 4}, {4, 4, 1.5},
      {3, 4, 2}, {4, 5, 3}, {5, 6, 1}, {6, 4, 0.25}, {1, 6, 0}};
  kaz N = Build(6);
  for (size_t i = 0; i < lines.size(); ++i) {
    auto [a, b, w] = lines[i];
    Add(N, {a, b, w, i % 3 == 1});
  }
  struct Case {
    std::vector<int32_t> partition;
    // The reference compares class numbers literally and would keep the two missing codes apart,
    // so it gets the numbering written out. Classes are numbered by first appearance: 5, 5, 0, 0,
    // 3, 3 becomes 1, 1, 2, 2, 3, 3.
    std::vector<int32_t> normalised;  // what the definition sees
    double gamma;
  };
  const Case cases[] = {
      {{1, 1, 2, 2, 2, 2}, {1, 1, 2, 2, 2, 2}, 1.0},
      {{5, 5, 0, 0, 3, 3}, {1, 1, 2, 2, 3, 3}, 0.5},
      // 0 is an ordinary class; the two missing codes one class numbered last.
      {{0, MissingValue, 7, MissingValue - 1, 7, 0}, {1, 3, 2, 3, 2, 1}, 2.0},
      {{-4, 1, -4, 1, 9, 9}, {1, 2, 1, 2, 3, 3}, 1.0},
      {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.partition));
    const PartitionQuality q = ComputeModularity(*N, P(c.partition), c.gamma);
    EXPECT_NEAR(static_cast<double>(q.quality),
                static_cast<double>(ReferenceModularity(6, lines, P(c.normalised), c.gamma)), 1e-15);
    // The normalised numbers run from 1 without gaps, so the largest one is the number of
    // clusters.
    EXPECT_EQ(q.clusters, *std::max_element(c.normalised.begin(), c.normalised.end()));
  }
  // All in one cluster: 1 - gamma.
  for (double gamma : {0.0, 0.5, 1.0, 3.0})
    EXPECT_NEAR(static_cast<double>(ComputeModularity(*N, P({4, 4, 4, 4, 4, 4}), gamma).quality),
                1 - gamma, 1e-15);
}

TEST_F(CommunitiesTest, SignedModularityWeighsTheTwoSigns) {
  kaz N = BuildWith(4, {{1, 2, 2, true}, {3, 4, 1, true}, {2, 3, -1.5, true}, {1, 4, -0.5},
                        {1, 3, 0, true}});
  const std::vector<int32_t> p = P({1, 1, 2, 2});
  const std::vector<std::tuple<int, int, double>> pos = {{1, 2, 2}, {3, 4, 1}};
  // Negative lines enter the reference by absolute value, as a network of their own. The zero line
  // may stand in either list, since it adds nothing to any sum.
  const std::vector<std::tuple<int, int, double>> neg = {{2, 3, 1.5}, {1, 4, 0.5}, {1, 3, 0}};
  for (double alpha : {0.0, 0.3, 1.0}) {
    // Positive lines give 3/3 - (16 + 4)/36 = 4/9. No negative line is inside a cluster, so they
    // give -(4 + 4)/16 = -1/2, and subtracting that rewards the partition. For alpha 0.3 the
    // result is 0.7 * 4/9 + 0.3 * 1/2, about 0.461.
    const long double expected = (1 - alpha) * ReferenceModularity(4, pos, p, 1.0) -
                                 alpha * ReferenceModularity(4, neg, p, 1.0);
    EXPECT_NEAR(static_cast<double>(ComputeSignedModularity(*N, p, alpha, 1.0).quality),
                static_cast<double>(expected), 1e-15);
  }
  // Without negative lines it is 0.
  kaz plain = BuildWith(3, {{1, 2, 1, true}, {2, 3, 1, true}}, 2);
  EXPECT_EQ(ComputeSignedModularity(*plain, P({1, 1, 2}), 0.5, 1.0).quality, 0);
}

TEST_F(CommunitiesTest, VOSQualityOfGivenPartitions) {
  kaz N = BuildWith(4, {{1, 2, 2, true}, {2, 3, 1}, {3, 4, 3, true}, {4, 4, 1}});
  // s = (2, 3, 4, 5); a' = 2/6, 1/12, 3/20, 1/25; m = 7; T = their sum.
  const long double a12 = 2.0L / 6, a23 = 1.0L / 12, a34 = 3.0L / 20, a44 = 1.0L / 25;
  const long double T = a12 + a23 + a34 + a44;
  PartitionQuality q;
  ASSERT_TRUE(ComputeVOSQuality(*N, P({1, 1, 2, 2}), 1.0, q));
  // A line counts as its value divided by the strengths of both ends, and the loop at 4 adds twice
  // to its strength. Each cluster of two vertices puts 2 into the penalty, which is divided by 2m
  // = 14 and multiplied by the resolution. The result here is about 0.627.
  EXPECT_NEAR(static_cast<double>(q.quality),
              static_cast<double>((2 * (a12 + a34 + a44) - (2 + 2) / 14.0L) / (2 * T)), 1e-15);
  EXPECT_EQ(q.clusters, 2);
  // Two missing codes: one cluster for the sizes, but the line between them is not inner.
  ASSERT_TRUE(ComputeVOSQuality(*N, P({1, 1, MissingValue - 1, MissingValue}), 2.0, q));
  EXPECT_NEAR(static_cast<double>(q.quality),
              static_cast<double>((2 * (a12 + a44) - 2 * (2 + 2) / 14.0L) / (2 * T)), 1e-15);
  // No defined quality when the values sum to 0.
  kaz zero = BuildWith(2, {{1, 2, 0, true}}, 2);
  EXPECT_FALSE(ComputeVOSQuality(*zero, P({1, 2}), 1.0, q));
}

TEST_F(CommunitiesTest, LouvainFindsTwoCliquesAndReportsTheTrueModularity) {
  kaz N = TwoCliques(5);
  for (bool multiLevel : {false, true}) {
    for (int32_t maxLevels : {1, 20}) {
      SCOPED_TRACE(testing::Message() << "multi " << multiLevel << " levels " << maxLevels);
      const CommunityResult r = Detect(*N, {.multiLevel = multiLevel, .maxLevels = maxLevels});
      // The exact numbers can be expected although the search is random, because the result is
      // renumbered and the clique holding vertex 1 comes first.
      EXPECT_EQ(r.partition, P({1, 1, 1, 1, 1, 2, 2, 2, 2, 2}));
      EXPECT_EQ(r.clusters, 2);
      // Each side has 10 inner lines and strength 21, so the quality is 20/21 - 1/2, about 0.452.
      // The tolerance allows for rounding in the sum the search keeps while it moves vertices.
      EXPECT_NEAR(static_cast<double>(r.quality),
                  static_cast<double>(ComputeModularity(*N, r.partition, 1.0).quality), 1e-14);
      if (maxLevels == 1) {
        EXPECT_EQ(r.levelsReached, 1);
      }
    }
  }
}

TEST_F(CommunitiesTest, IsolatedVerticesStayAloneBesideOnePair) {
  kaz N = BuildWith(5, {{2, 4, 1, true}});
  // Joining 2 and 4 raises the modularity from -1/2 to 0. Adding a vertex of strength 0 to any
  // cluster changes nothing, and a move without gain must not be made, so 1, 3 and 5 keep clusters
  // of their own.
  const CommunityResult r = Detect(*N, {.restarts = 3});
  EXPECT_EQ(r.partition, P({1, 2, 3, 2, 4}));
}

TEST_F(CommunitiesTest, RestartsGiveOneResultWhateverTheThreads) {
  kaz N = Planted(4, 25, 0.3, 0.05, 5);
  for (CommunityMethod method : {CommunityMethod::Modularity, CommunityMethod::VOS}) {
    for (bool multiLevel : {false, true}) {
      // Seven restarts do not divide evenly among three threads, so the threads get different
      // shares of the work.
      CommunityParams params{.method = method, .multiLevel = multiLevel, .restarts = 7, .threads = 1};
      const CommunityResult one = Detect(*N, params, 99);
      params.threads = 3;
      const CommunityResult three = Detect(*N, params, 99);
      // Both comparisons are exact. The seeds of the restarts and the choice between equally good
      // ones must therefore not depend on which thread finishes first.
      EXPECT_EQ(one.partition, three.partition);
      EXPECT_EQ(one.quality, three.quality);
      // The best restart is at least as good as a single run on the same first seed.
      params.restarts = 1;
      EXPECT_GE(one.quality, Detect(*N, params, 99).quality);
    }
  }
}

TEST_F(CommunitiesTest, LouvainRecoversPlantedGroups) {
  // A vertex expects about 0.3 * 39 = 11.7 lines inside its group and 0.01 * 160 = 1.6 to all the
  // others, so the groups stand out clearly enough to demand an exact recovery.
  kaz N = Planted(5, 40, 0.3, 0.01, 11);
  for (bool multiLevel : {false, true}) {
    const CommunityResult r = Detect(*N, {.multiLevel = multiLevel, .restarts = 4});
    ASSERT_EQ(r.clusters, 5);
    for (int32_t v = 1; v <= 200; ++v) EXPECT_EQ(r.partition[v], (v - 1) / 40 + 1) << v;
  }
}

// Zero-valued lines let a cluster's total reach 0 while it still has members; the quality
// the moves add up must stay that of the partition.
TEST_F(CommunitiesTest, ZeroLinesKeepTheRunningQualityExact) {
  kaz N = BuildWith(8, {{1, 2, 0, true}, {2, 3, 0, true}, {3, 4, 1, true}, {4, 5, 0, true},
                        {5, 6, 2, true}, {6, 7, 0, true}, {7, 8, 1, true}, {8, 1, 0, true},
                        {1, 3, 0, true}, {2, 2, 0}});
  // Vertices 1 and 2 touch zero lines alone and have strength 0. Thirty seeds vary the course of
  // the search, so that such vertices are met in different situations.
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    long double last = 0;
    CommunityObserver observer;
    // Each call overwrites the value, which leaves the quality the search had reached at its last
    // report. With one level there is no coarsening, so that value belongs to the returned
    // partition.
    observer.repetition = [&](int32_t, long double q) { last = q; };
    const CommunityResult r = Detect(*N, {.maxLevels = 1, .observer = &observer}, seed);
    EXPECT_NEAR(static_cast<double>(last),
                static_cast<double>(ComputeModularity(*N, r.partition, 1.0).quality), 1e-14);
  }
}

TEST_F(CommunitiesTest, SignedLouvainSeparatesTheNegativeSide) {
  // Two groups: positive lines inside, negative ones between; a zero line changes nothing.
  kaz N = BuildWith(6, {{1, 2, 1, true}, {2, 3, 1, true}, {1, 3, 1, true}, {4, 5, 1, true},
                        {5, 6, 1, true}, {4, 6, 1, true}, {1, 4, -1, true}, {2, 5, -1, true},
                        {3, 6, -2, true}, {3, 4, 0, true}});
  for (bool multiLevel : {false, true}) {
    const CommunityResult r =
        Detect(*N, {.method = CommunityMethod::SignedModularity, .multiLevel = multiLevel, .alpha = 0.5});
    EXPECT_EQ(r.partition, P({1, 1, 1, 2, 2, 2}));
    // Both parts are worth 1/2 here: 6/6 - 72/144 for the positive lines, and 0 - 32/64 taken with
    // a minus for the negative ones. With alpha 0.5 the quality is 0.25 + 0.25 = 0.5.
    EXPECT_NEAR(static_cast<double>(r.quality),
                static_cast<double>(ComputeSignedModularity(*N, r.partition, 0.5, 1.0).quality), 1e-14);
  }
}

TEST_F(CommunitiesTest, VOSRunQualityEqualsTheInfoQuality) {
  kaz N = Planted(3, 20, 0.4, 0.05, 3);
  // Values of several sizes and a loop.
  int i = 0;
  // Writes 1, 2, 3, 4 in turn into the lines in place. This has to come before the runs, because
  // the search and the check below both read these values from the network.
  ForEachLine(N, [&](lines* l) { l->val = 1 + (i++ % 4); });
  Add(N, {5, 5, 2});
  for (bool multiLevel : {false, true}) {
    for (double resolution : {0.5, 1.0, 3.0}) {
      const CommunityResult r = Detect(
          *N, {.method = CommunityMethod::VOS, .multiLevel = multiLevel, .restarts = 3, .resolution = resolution});
      PartitionQuality info;
      ASSERT_TRUE(ComputeVOSQuality(*N, r.partition, resolution, info));
      EXPECT_NEAR(static_cast<double>(r.quality), static_cast<double>(info.quality), 1e-13);
      EXPECT_EQ(r.clusters, info.clusters);
    }
  }
}

TEST_F(CommunitiesTest, RunsRefuseNetworksWithoutAQuality) {
  kaz zero = BuildWith(3, {{1, 2, 0, true}, {2, 3, 0}});
  // An empty string means that the run may start; otherwise the string holds the refusal.
  EXPECT_FALSE(CommunityRunRefusal(*zero, CommunityMethod::Modularity).empty());
  EXPECT_FALSE(CommunityRunRefusal(*zero, CommunityMethod::VOS).empty());
  // With no positive line the signed method has nothing to measure, yet VOS takes the same
  // network, so the refusal depends on the method and not on the network alone.
  kaz negative = BuildWith(3, {{1, 2, -1, true}, {2, 3, 0}}, 2);
  EXPECT_FALSE(CommunityRunRefusal(*negative, CommunityMethod::SignedModularity).empty());
  EXPECT_TRUE(CommunityRunRefusal(*negative, CommunityMethod::VOS).empty());
  kaz fine = BuildWith(3, {{1, 2, 1, true}, {2, 3, -1}}, 3);
  EXPECT_TRUE(CommunityRunRefusal(*fine, CommunityMethod::SignedModularity).empty());
}

// ---------------------------------------------------------------- the commands

class CommunityCommandsTest : public CommunitiesTest {
 protected:
  // Reads the whole log from disk, for lines that are not the last one. A command must have
  // written its line out by the time it returns.
  std::string LogText() {
    std::ifstream in(SessionLogFileName);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool Reported(const std::string& line) const {
    for (const std::string& l : Report().Lines())
      if (l == line) return true;
    return false;
  }
  // For report lines that end in a running time, which no test can know in full.
  bool ReportedStart(const std::string& start) const {
    for (const std::string& l : Report().Lines())
      if (l.starts_with(start)) return true;
    return false;
  }
};

TEST_F(CommunityCommandsTest, LouvainMakesALabelledPartitionAndLogsItsParameters) {
  TwoCliques(4);
  SetTestSeeds({5});
  ASSERT_TRUE(LouvainCommunities({.maxLevels = 3, .maxRepetitions = 9, .restarts = 2, .resolution = 1, .alpha = 0.25}));
  ASSERT_NE(CurrentPartition, nullptr);
  EXPECT_EQ(Classes(CurrentPartition), (std::vector<int32_t>{1, 1, 1, 1, 2, 2, 2, 2}));
  // Worked out again from the stored partition, so the label, the report constant and the
  // partition have to agree. For two cliques of 4 it is 12/13 - 1/2, about 0.423.
  const long double q = ComputeModularity(*CurrentNetwork, CurrentPartition->p, 1).quality;
  EXPECT_EQ(CurrentPartition->vsebina,
            "1. Louvain Communities in N1 (8, Res=1.000000, Q=" + ExtStr(q, 0, 6) + ", NC=2)");
  // The numbers after the name are the network, levels, repetitions, restarts, resolution and
  // alpha, with the dimension in brackets. Alpha is logged even though this network has no
  // negative lines and the label leaves it out.
  EXPECT_NE(LogText().find("C 1 MODULARITY 1 3 9 2 1.0000000000 0.250000 (8)\n"), std::string::npos);
  EXPECT_DOUBLE_EQ(ReportedConstants[1], static_cast<double>(q));
  EXPECT_TRUE(ReportedStart(" All/2 restarts finished. Time spent: "));
  EXPECT_TRUE(Reported(" Number of Clusters: 2"));
  // The first level leaves 2 clusters: nothing is coarsened.
  EXPECT_TRUE(Reported(" Maximum Number of Levels in each Iteration reached:     1"));
}

TEST_F(CommunityCommandsTest, SignedLouvainLabelsAlphaAndVOSLeavesTheValues) {
  BuildWith(4, {{1, 2, 3, true}, {3, 4, 1, true}, {2, 3, -1, true}, {1, 4, -2}});
  SetTestSeeds({1, 2});
  ASSERT_TRUE(LouvainMultiLevelCommunities({.restarts = 1, .alpha = 0.4}));
  EXPECT_NE(CurrentPartition->vsebina.find(", alpha=0.40, Q="), std::string::npos);
  EXPECT_TRUE(Reported(" Importance of Neg/Pos Modularity (Alpha): 0.400000"));
  EXPECT_NE(LogText().find(" MODULARITYML 1 20 50 1 20 1.0000000000 0.400000 (4)\n"), std::string::npos);

  // VOS measures lines by their association strengths. The values are compared exactly before and
  // after a single-level and a multi-level run, so those strengths must not remain in the user's
  // network.
  std::vector<double> before;
  ForEachLine(CurrentNetwork, [&](const lines* l) { before.push_back(l->val); });
  ASSERT_TRUE(VOSClustering({.restarts = 3, .resolution = 0.5}));
  ASSERT_TRUE(VOSClusteringMultiLevel({.restarts = 1, .resolution = 0.5}));
  std::vector<double> after;
  ForEachLine(CurrentNetwork, [&](const lines* l) { after.push_back(l->val); });
  EXPECT_EQ(before, after);
  EXPECT_NE(LogText().find(" VOSSINGLE 1 20 50 3 0.5000000000 (4)\n"), std::string::npos);
  EXPECT_NE(LogText().find(" VOSML 1 20 50 1 20 0.5000000000 (4)\n"), std::string::npos);
  EXPECT_TRUE(ReportedStart("   3/3 restarts finished. Time spent: "));
}

TEST_F(CommunityCommandsTest, BadInputLeavesNoObject) {
  struct Case {
    const char* what;
    // The network is built by a function rather than in the table, because it must be created
    // after Fresh() has cleared the objects of the case before.
    std::function<void()> build;
    std::function<bool()> run;
  };
  const Case cases[] = {
      {"no lines", [] { Build(4); }, [] { return LouvainCommunities({}); }},
      {"values sum to 0", [] { BuildWith(3, {{1, 2, 0, true}}); }, [] { return LouvainCommunities({}); }},
      {"VOS on zeros", [] { BuildWith(3, {{1, 2, 0, true}}); }, [] { return VOSClustering({}); }},
      {"signed without positive lines", [] { BuildWith(3, {{1, 2, -1, true}}); },
       [] { return LouvainCommunities({}); }},
      {"restarts without bound", [] { BuildWith(3, {{1, 2, 1, true}}); },
       [] { return VOSClusteringMultiLevel({.restarts = 10001}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    c.build();
    EXPECT_FALSE(c.run());
    EXPECT_EQ(PartitionList, nullptr);
    // A refused run must not use up a number either, or the next partition would be numbered 2 and
    // a replayed log would no longer match.
    EXPECT_EQ(NextPartitionNumber, 1);
    EXPECT_FALSE(ui.warnings.empty());
    EXPECT_FALSE(Report().commandRunning);
  }
  // A single vertex with a loop is one community.
  Fresh();
  BuildWith(1, {{1, 1, 2}});
  // The quality is 2/2 - 16/16 = 0. That is a defined value, so the run goes through; it is a line
  // sum of 0 that is refused.
  ASSERT_TRUE(LouvainCommunities({}));
  EXPECT_EQ(Classes(CurrentPartition), std::vector<int32_t>{1});
}

TEST_F(CommunityCommandsTest, InfoCommandsReportAndLog) {
  BuildWith(4, {{1, 2, 2, true}, {2, 3, 1}, {3, 4, 3, true}});
  Partition({3, 3, 0, 0});
  // Returns the number of clusters, or -1 when the input is refused. Class 0 counts like any
  // other, so 3, 3, 0, 0 has two.
  EXPECT_EQ(InfoModularity(0.5, 0.3), 2);
  // Lines worth 5 of 6 are inside, and the cluster strengths are 5 and 7, so this is 5/6 - 0.5 *
  // (25 + 49)/144, about 0.576.
  const long double q = ComputeModularity(*CurrentNetwork, CurrentPartition->p, 0.5).quality;
  EXPECT_TRUE(Reported(" Modularity: " + ExtStr(q, 0, 6)));
  EXPECT_TRUE(Reported(" Resolution: 0.500000"));
  EXPECT_NE(LogText().find("N 1 INFOMODULARITY 1 1 0.5000000000 0.300000 (4)\n"), std::string::npos);
  EXPECT_EQ(InfoVOSQuality(2), 2);
  EXPECT_NE(LogText().find("N 1 INFOVOSQUALITY 1 1 2.0000000000 (4)\n"), std::string::npos);
  // A partition of another size is refused.
  Partition({1, 2, 3});
  EXPECT_EQ(InfoModularity(1, 0.5), -1);
  EXPECT_EQ(ui.warnings.back(), "Network and Partition of equal size needed.");
}

// A replayed line is held to the dialog's ranges: a sign is read, not dropped, and a value
// that is no number is no 0. The refusal warns as the dialog does (a value that is no
// finite number in no words of its own), then names the line; it creates nothing, and the
// run goes on (the lines return true). A value in range runs and logs what it read.
// A value that is no number is refused, and so are more restarts than a run can take (each
// restart is a whole search).
TEST_F(CommunityCommandsTest, ReplayRefusesWhatIsNoNumberAndRestartsWithoutBound) {
  // Besides the words for no number and infinity, 1e400 is too large for a double, 2.5 stands
  // where a whole number is needed, and 10001 is one restart above the limit of 10000.
  for (const char* line : {"C 1 MODULARITY 1 20 50 1 NaN 0.5 (4)",
                           "C 1 MODULARITY 1 20 50 1 1e400 0.5 (4)",
                           "C 1 MODULARITY 1 2.5 50 1 1 0.5 (4)", "C 1 MODULARITY 1 20 50 10001 1 0.5 (4)",
                           "C 1 VOSML 1 20 50 1 20 inf (4)", "N 1 INFOMODULARITY 1 1 1 nan (4)"}) {
    SCOPED_TRACE(line);
    Fresh();
    BuildWith(4, {{1, 2, 2, true}, {3, 4, 1, true}});
    Partition({1, 1, 2, 2});
    EXPECT_TRUE(Replay(CommunityCommands(), line));
    EXPECT_EQ(ui.warnings, std::vector<std::string>{"Error in line: " + std::string(line)});
    // The one partition is the one built above, so the refused line has added none.
    EXPECT_EQ(ListLength(PartitionList), 1);
    EXPECT_TRUE(LogLines().empty());
  }
}

// Outside the dialog's ranges the parameters run as the search reads them: the resolution
// and alpha are factors of the quality, and a count below 1 runs its loop once. The line
// logs what ran.
TEST_F(CommunityCommandsTest, ReplayRunsParametersTheDialogDoesNotOffer) {
  // The partition built first takes number 1, so a line replayed as C 1 is logged as C 2. The info
  // lines create nothing and leave the count at 1. Counts such as -20, 0 and -3 are logged as
  // read, not as the search applies them.
  const struct {
    const char* line;
    const char* logged;
    int32_t partitions;
  } cases[] = {
      {"C 1 MODULARITY 1 20 50 1 -1 0.5 (4)",
       "C 2 MODULARITY 1 20 50 1 -1.0000000000 0.500000 (4)", 2},
      {"C 1 MODULARITY 1 -20 0 -3 1 0.5 (4)",
       "C 2 MODULARITY 1 -20 0 -3 1.0000000000 0.500000 (4)", 2},
      {"C 1 MODULARITYML 1 20 50 1 20 2000000000 0.5 (4)",
       "C 2 MODULARITYML 1 20 50 1 20 2000000000.0000000000 0.500000 (4)", 2},
      {"C 1 VOSSINGLE 1 20 50 1 -1 (4)", "C 2 VOSSINGLE 1 20 50 1 -1.0000000000 (4)", 2},
      {"C 1 VOSML 1 20 50 1 -20 2.5 (4)", "C 2 VOSML 1 20 50 1 -20 2.5000000000 (4)", 2},
      // The levels kept of a multi-level run are at most 64, and none below 0.
      {"C 1 MODULARITYML 1 -1 50 1 20 1 0.5 (4)",
       "C 2 MODULARITYML 1 -1 50 1 20 1.0000000000 0.500000 (4)", 2},
      {"N 1 INFOMODULARITY 1 1 -1 0.5 (4)", "N 1 INFOMODULARITY 1 1 -1.0000000000 0.500000 (4)", 1},
      {"N 1 INFOVOSQUALITY 1 1 -0.5 (4)", "N 1 INFOVOSQUALITY 1 1 -0.5000000000 (4)", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Fresh();
    BuildWith(4, {{1, 2, 2, true}, {3, 4, 1, true}});
    Partition({1, 1, 2, 2});
    EXPECT_TRUE(Replay(CommunityCommands(), c.line));
    EXPECT_TRUE(ui.warnings.empty());
    EXPECT_EQ(ListLength(PartitionList), c.partitions);
    EXPECT_EQ(LastLogLine(), c.logged);
  }
}

// The menu items run through their records' handlers, answered from a script.
class CommunityDialogsTest : public CommunityCommandsTest {
 protected:
  // Looks the item up among the command records and runs its dialog handler. An unknown name is
  // reported as a failure of its own, because the false returned here would otherwise look like
  // the refusal that several tests expect.
  bool Click(std::string_view item) {
    for (const CommandRecord& r : CommunityCommands())
      for (std::string_view name : r.items)
        if (name == item) {
          CommandRun run(item, NewNetworkMode::None);
          return r.ask(run);
        }
    ADD_FAILURE() << item;
    return false;
  }
};

TEST_F(CommunityDialogsTest, PlainLouvainRefusesNegativeLinesAndVOSRuns) {
  BuildWith(4, {{1, 2, 1, true}, {2, 3, -1, true}, {3, 4, 1, true}});
  for (const char* item : {"LouvainCommunityDetectionAllPasses1", "RunMultiLevelLocalSearch1"}) {
    EXPECT_FALSE(Click(item));
    EXPECT_EQ(ui.warnings.back(),
              "There are some negative lines in a network.\nUse special Louvain method available for Signed networks.");
    // The refusal comes before the dialog opens, so the user is not asked for parameters that
    // could not be used.
    EXPECT_TRUE(ui.questions.empty());
  }
  EXPECT_EQ(PartitionList, nullptr);
  // One answer holds the whole dialog, one field to a line, starting with the resolution.
  ui.Answer("1\n1\n20\n50");
  EXPECT_TRUE(Click("MultiLevelCoarseningSingleRefinement1"));
  EXPECT_NE(CurrentPartition, nullptr);
}

TEST_F(CommunityDialogsTest, TheDialogChecksInOrderAndRemembersWhatItWasGiven) {
  TwoCliques(3);
  Options().alpha = "0.7";
  // A bad resolution is named before a bad number of restarts; then the signed prompt.
  ui.Answer("-1\nx\n5\n3\n9\n0.5");
  ui.Answer("2.5\n3\n5\n4\n9\n0.333");
  ASSERT_TRUE(Click("MultiLevelCoarseningMultiLevelRefinement2"));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Input Resolution Parameter [0.00..1000000000.00]"});
  ASSERT_EQ(ui.questions.size(), 2u);
  EXPECT_EQ(ui.questions[0],
            "Multi-Level Louvain method | Resolution Parameter [0.00..1000000000.00] | Number of "
            "Random Restarts [1..10000] | Maximum Number of Iterations in each Restart [1..10000] | "
            "Maximum Number of Levels in each Iteration [1..10000] | Maximum Number of Repetitions "
            "in each Level [1..10000] | Importance of Neg/Pos Modularity (Alpha): [0.00..1.00]");
  CommandMemoryModel& memory = CommandMemory();
  // The parameters are remembered under the names of several menu items, whichever of them was
  // clicked. These names are shared keys: renaming one, or storing something else under it, would
  // change what other dialogs offer.
  EXPECT_EQ(memory.Hint("LouvainCommunityDetectionAllPasses1"), "2.5");
  EXPECT_EQ(memory.Tag("LouvainCommunityDetectionAllPasses1"), 3);
  EXPECT_EQ(memory.Tag("MultiLevelCoarseningSingleRefinement1"), 5);  // iterations
  EXPECT_EQ(memory.Tag("RunMultiLevelLocalSearch1"), 4);              // levels
  EXPECT_EQ(memory.Tag("MultiLevelCoarseningMultiLevelRefinement1"), 9);  // repetitions
  // Alpha is rounded to two decimals before it is used: 0.333 is kept as 0.33 and the run logs
  // 0.330000.
  EXPECT_EQ(Options().alpha, "0.33");
  EXPECT_NE(LogText().find(" MODULARITYML 1 4 9 3 5 2.5000000000 0.330000 (6)\n"), std::string::npos);
}

TEST_F(CommunityDialogsTest, InfoItemsAskTheResolutionAndRefuseWhatTheyCannotMeasure) {
  BuildWith(3, {{1, 2, 1, true}, {2, 3, -2, true}});
  Partition({1, 1, 2});
  EXPECT_FALSE(Click("Modularity1"));
  EXPECT_EQ(ui.warnings.back(), "There are some negative lines in a network.\nUse Info available for Signed networks.");
  EXPECT_TRUE(ui.questions.empty());
  ui.Answer("-1\n0.5");
  ui.Answer("0.75\n0.25");
  ASSERT_TRUE(Click("SignedModularity1"));
  EXPECT_EQ(ui.warnings.back(), "Input Resolution Parameter [0.00..1000000000.00]");
  // The info dialog stores its resolution under the same key as the searches, but written from the
  // number with ten decimals, while the search dialog above keeps the text as typed.
  EXPECT_EQ(CommandMemory().Hint("LouvainCommunityDetectionAllPasses1"), "0.7500000000");
  EXPECT_EQ(Options().alpha, "0.25");
  EXPECT_NE(LogText().find("N 1 INFOMODULARITY 1 1 0.7500000000 0.250000 (3)\n"), std::string::npos);
  // The association strengths 1 / (1 * -1) and 2 / (-1 * -2) sum to 0: refused unasked.
  ui.questions.clear();
  EXPECT_FALSE(Click("VOSQuality1"));
  EXPECT_EQ(ui.warnings.back(), "VOS Quality is not defined: line values sum to 0.");
  EXPECT_TRUE(ui.questions.empty());
  // The new network gets number 2 and becomes current, while partition 1 still fits its three
  // vertices. The log line therefore names network 2 and partition 1.
  BuildWith(3, {{1, 2, 1, true}, {2, 3, 2, true}}, 2);
  ui.Answer("2");
  ASSERT_TRUE(Click("VOSQuality1"));
  EXPECT_NE(LogText().find("N 2 INFOVOSQUALITY 2 1 2.0000000000 (3)\n"), std::string::npos);
  EXPECT_EQ(CommandMemory().Hint("LouvainCommunityDetectionAllPasses1"), "2.0000000000");
}

}  // namespace
}  // namespace omrex

/*
 * Checks random networks drawn from prescribed vertex degrees at three levels: the generators that
 * return arc or edge lists, the refusal functions that return a message for impossible degrees,
 * and the commands that turn the current partition into a network, a label and a log line.
 * Generator results are recounted per vertex and compared with the request, so the tests hold for
 * whatever the seeded generator draws. The command tests compare exact labels and log lines, and
 * the last one feeds log lines back through Replay.
 */
#include "clustering/degree_random.h"

#include <map>
#include <set>
#include <vector>

#include "clustering/degree_random_commands.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "netops/netops_test_support.h"

namespace omrex {
namespace {

class DegreeRandomTest : public test::NetworkCommandTest {
 protected:
  // Vertices count from 1, so a 0 is put in front to let degrees[v] belong to vertex v: D({3, 0,
  // 2}) gives {0, 3, 0, 2}. The vertex count passed beside it leaves this slot out.
  static std::vector<int32_t> D(std::vector<int32_t> values) {
    values.insert(values.begin(), 0);
    return values;
  }
};

TEST_F(DegreeRandomTest, DegreeSequencesAreExact) {
  const std::vector<int32_t> degrees = D({3, 0, 2, 1, 4, 2});
  RandomGenerator random(17);
  for (bool simple : {true, false}) {
    for (int run = 0; run < 20; ++run) {
      const std::vector<RandomArc> arcs = RandomArcsByDegrees(degrees, 6, simple, random);
      std::map<int32_t, int32_t> out;
      std::set<RandomArc> distinct;
      for (auto [a, b] : arcs) {
        ++out[a];
        EXPECT_NE(a, b);
        distinct.insert({a, b});
      }
      // Reading out[v] creates a 0 for a vertex that never occurred as a tail, which is what
      // vertex 2, of degree 0, needs.
      for (int32_t v = 1; v <= 6; ++v) EXPECT_EQ(out[v], degrees[v]);
      // Parallel arcs are ruled out only in the simple case; loops are ruled out in both.
      if (simple) {
        EXPECT_EQ(distinct.size(), arcs.size());
      }
    }
  }
  // Simple, 3, 0, 0, 0: vertex 1 points to every other vertex.
  std::set<RandomArc> all;
  for (auto a : RandomArcsByDegrees(D({3, 0, 0, 0}), 4, true, random)) all.insert(a);
  EXPECT_EQ(all, (std::set<RandomArc>{{1, 2}, {1, 3}, {1, 4}}));
  // Undirected and directed configuration models.
  const std::vector<int32_t> in = D({2, 0, 1, 3}), out = D({1, 2, 2, 1});
  std::map<int32_t, int32_t> deg, inDeg, outDeg;
  // Both ends are counted, so a loop adds 2 to its vertex; the degrees sum to 12, which makes 6
  // edges.
  for (auto [a, b] : RandomEdgesByDegrees(degrees, 6, random)) ++deg[a], ++deg[b];
  for (int32_t v = 1; v <= 6; ++v) EXPECT_EQ(deg[v], degrees[v]);
  // Each arc uses one out-stub and one in-stub, so the two sums must agree: both are 6 here.
  for (auto [a, b] : RandomArcsByInOutDegrees(in, out, 4, random)) ++outDeg[a], ++inDeg[b];
  for (int32_t v = 1; v <= 4; ++v) {
    EXPECT_EQ(inDeg[v], in[v]);
    EXPECT_EQ(outDeg[v], out[v]);
  }
}

// Degrees 1, 1, 1, 1 have three perfect matchings; the shuffle must reach each about as
// often (a shuffle that never leaves a stub in place always gives {1-2, 3-4}). 3000 runs:
// the chi-square statistic of the counts stays below 13.8 (p = 0.001, 2 degrees of
// freedom); and in = out = (1, 1) must give both loops and the two arcs between.
TEST_F(DegreeRandomTest, MatchingsAreUniform) {
  RandomGenerator random(2024);
  // Sets of sets ignore the order of edges and of their ends, so 4-3, 1-2 counts as the same
  // matching as 1-2, 3-4.
  std::map<std::set<std::set<int32_t>>, int> counts;
  for (int run = 0; run < 3000; ++run) {
    std::set<std::set<int32_t>> matching;
    for (auto [a, b] : RandomEdgesByDegrees(D({1, 1, 1, 1}), 4, random)) matching.insert({a, b});
    ++counts[matching];
  }
  // A matching never drawn would have no entry, and the sum below would miss its share of 1000.
  ASSERT_EQ(counts.size(), 3u);
  double chi = 0;
  // 1000 is 3000 runs over 3 matchings; counts 1030, 990, 980 would give 0.9 + 0.1 + 0.4 = 1.4.
  for (auto& [m, c] : counts) chi += (c - 1000.0) * (c - 1000.0) / 1000.0;
  EXPECT_LT(chi, 13.8);
  std::set<std::vector<RandomArc>> directed;
  // The vectors compare by position, so exactly two results also requires each pairing to list its
  // arcs in one fixed order.
  for (int run = 0; run < 50; ++run) directed.insert(RandomArcsByInOutDegrees(D({1, 1}), D({1, 1}), 2, random));
  EXPECT_EQ(directed.size(), 2u);
}

TEST_F(DegreeRandomTest, RefusalsCreateNothing) {
  struct Case {
    std::vector<int32_t> values;
    const char* arcsSimple;
    const char* arcs;
    const char* undirected;
  } cases[] = {
      {{4, 0, 0, 0}, "Number in partition too large!", "", ""},
      {{1, 1, 1}, "", "", "Partition cannot represent degrees of vertices!"},
      {{2, 0}, "Number in partition too large!", "", ""},
      {{-1, 1, 0}, "", "", "Partition cannot represent degrees of vertices!"},
      {{MissingValue, 1}, "Number in partition too large!", "Number in partition too large!",
       "Partition cannot represent degrees of vertices!"},
      {{5}, "Number in partition too large!", "Number in partition too large!",
       "Partition cannot represent degrees of vertices!"},
  };
  for (const Case& c : cases) {
    const std::vector<int32_t> d = D(c.values);
    const int32_t m = static_cast<int32_t>(c.values.size());
    // A simple network offers each vertex m - 1 targets, so 4 among 4 vertices is too large.
    EXPECT_STREQ(ArcDegreesRefusal(d, m, true), c.arcsSimple);
    EXPECT_STREQ(ArcDegreesRefusal(d, m, false), c.arcs);
    // {1, 1, 1} fails on its odd sum, but {-1, 1, 0} sums to an even 0 and is refused for the
    // negative degree.
    EXPECT_STREQ(UndirectedDegreesRefusal(d, m), c.undirected);
  }
  // The sums differ, 3 against 4; in the next check both are 2, so only the -1 can cause the
  // refusal.
  EXPECT_STREQ(InOutDegreesRefusal(D({1, 2}), D({2, 2}), 2),
               "Partitions cannot represent input and output degrees of vertices!");
  EXPECT_STREQ(InOutDegreesRefusal(D({-1, 3}), D({1, 1}), 2),
               "Partitions cannot represent input and output degrees of vertices!");
  Partition({1, 1, 1});
  EXPECT_FALSE(RandomUndirectedByDegrees());
  EXPECT_EQ(ListLength(NetworkList), 0);
  EXPECT_EQ(ui.messages.at(0), "Partition cannot represent degrees of vertices!");
}

TEST_F(DegreeRandomTest, CommandsLabelLogAndReplay) {
  Partition({2, 0, 2});
  ASSERT_TRUE(RandomUndirectedByDegrees());
  kaz R = CurrentNetwork;
  EXPECT_EQ(R->vsebina, "1. Undirected random network with degrees defined by C1 (3)");
  EXPECT_EQ(LastLogLine(), "N 1 RNDNPUN 1 (3)");
  EXPECT_EQ(R->vd[1]->id, "v1");
  EXPECT_EQ(CountLines(R), 2);
  ASSERT_TRUE(RandomNetworkByDegrees(false, true));
  EXPECT_EQ(CurrentNetwork->vsebina, "2. Simple Random network - Input degrees defined by C1 (3)");
  EXPECT_EQ(LastLogLine(), "N 2 RNDNP 1 0 TRUE (3)");
  // In-degrees: every vertex's in-degree is its value.
  std::map<int32_t, int32_t> in;
  for (const Seen& s : Lines(CurrentNetwork)) ++in[s.head];
  EXPECT_EQ(in[1], 2);
  EXPECT_EQ(in[3], 2);
  // Taken before the next partition is made, while CurrentPartition is still the first; both sum
  // to 4, as the directed model needs.
  clu1* first = CurrentPartition;
  clu1* second = Partition({1, 1, 2});
  ASSERT_TRUE(RandomDirectedByDegrees(second, first));
  EXPECT_EQ(LastLogLine(), "N 3 RNDNPINOUT 2 1 (3)");
}

// The degree kind of a replayed RNDNP line is the routine's Boolean: 0 the input degrees,
// any other number the output degrees, logged as the command's 1.
TEST_F(DegreeRandomTest, ReplayReadsTheDegreeKindAsABoolean) {
  const struct {
    const char* line;
    const char* kind;
    const char* logged;
  } cases[] = {
      {"N 1 RNDNP 1 0 TRUE (3)", "Input", "N 1 RNDNP 1 0 TRUE (3)"},
      {"N 1 RNDNP 1 3 TRUE (3)", "Output", "N 1 RNDNP 1 1 TRUE (3)"},
      {"N 1 RNDNP 1 -1 TRUE (3)", "Output", "N 1 RNDNP 1 1 TRUE (3)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Labels and log lines carry object numbers, so each case must start again from network 1 and
    // partition 1.
    Fresh();
    Partition({2, 0, 2});
    ASSERT_TRUE(Replay(DegreeRandomCommands(), c.line));
    EXPECT_EQ(CurrentNetwork->vsebina,
              std::string("1. Simple Random network - ") + c.kind + " degrees defined by C1 (3)");
    EXPECT_EQ(LastLogLine(), c.logged);
  }
}

}  // namespace
}  // namespace omrex

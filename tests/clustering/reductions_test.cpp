#include "clustering/reductions.h"

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "clustering/reductions_commands.h"
#include "model/core/memory_status.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "netops/netops_test_support.h"

namespace omrex {
namespace {

class ReductionsTest : public test::NetworkCommandTest {
 protected:
  static std::vector<std::pair<int, int>> Arcs(const net1* N) {
    std::vector<std::pair<int, int>> out;
    for (const Seen& s : Lines(N)) out.push_back({s.tail, s.head});
    return out;
  }
};

TEST_F(ReductionsTest, Subdivisions) {
  BuildWith(3, {{1, 2, 2, true}, {2, 3, 5, true}});
  ASSERT_TRUE(ReduceSubdivisions());
  kaz R = CurrentNetwork;
  EXPECT_EQ(R->dimen, 2);
  EXPECT_EQ(Lines(R), (std::vector<Seen>{{1, 2, true, 7, 1, ""}}));
  EXPECT_EQ(R->oznaka_tabele, 2);
  EXPECT_EQ(NextNetworkNumber, 3);
  EXPECT_EQ(R->vsebina, "2. Reduction (betweenness) of N1 (2)");
  EXPECT_EQ(LastLogLine(), "N 2 REDB 1  (2)");
  // Two parallel lines lead to the same vertex; relations are apart; a relation number
  // near the largest costs no loop over the numbers between.
  struct Case {
    std::vector<L> lines;
    int64_t lines_after;
  } cases[] = {
      {{{1, 2, 1, true}, {1, 2, 1, true}}, 2},
      {{{1, 2, 1, true, 1}, {2, 3, 1, true, 2}}, 2},
      {{{1, 2, 1, true, 2147483646}, {2, 3, 1, true, 2147483646}, {3, 4, 1, true, 1}}, 2},
  };
  for (const Case& c : cases) {
    Fresh();
    kaz N = Build(4);
    for (const L& l : c.lines) Add(N, l);
    ReduceSubdivisionsInPlace(*N);
    EXPECT_EQ(CountLines(N), c.lines_after);
  }
}

TEST_F(ReductionsTest, DesignReduction) {
  // 1 -> 2 -> 3 -> 4: 2 and 3 bypassed; with 2 in class 1 only 3.
  for (int32_t protect : {0, 1}) {
    Fresh();
    BuildWith(4, {{1, 2}, {2, 3}, {3, 4}});
    Partition({0, protect, 0, 0});
    ASSERT_TRUE(ReduceMcCabe());
    if (protect)
      EXPECT_EQ(Arcs(CurrentNetwork), (std::vector<std::pair<int, int>>{{1, 2}, {2, 3}}));
    else
      EXPECT_EQ(Arcs(CurrentNetwork), (std::vector<std::pair<int, int>>{{1, 2}}));
  }
  // A diamond: the two-line vertices go and the parallel arcs 1 -> 4 merge.
  Fresh();
  BuildWith(4, {{1, 2}, {2, 4}, {1, 3}, {3, 4}});
  Partition({0, 0, 0, 0});
  ASSERT_TRUE(ReduceMcCabe());
  EXPECT_EQ(Lines(CurrentNetwork), (std::vector<Seen>{{1, 2, false, 2, 1, ""}}));
  EXPECT_EQ(LastLogLine(), "N 2 MCCABE 1 1 (2)");
}

// Recursive degree reduction in mode All keeps the k-core (networkx k_core); in modes In
// and Out the vertices of in- or out-coreness at least k (igraph coreness): references by
// repeated peeling on random networks.
TEST_F(ReductionsTest, DegreeReductionKeepsTheCore) {
  const int32_t n = 60;
  kaz N = Build(n);
  std::mt19937 rng(11);
  std::set<std::pair<int, int>> seen;
  std::vector<std::pair<int, int>> arcs;
  while (arcs.size() < 150) {
    const int a = static_cast<int>(rng() % n) + 1, b = static_cast<int>(rng() % n) + 1;
    if (a == b || !seen.insert({a, b}).second) continue;
    arcs.push_back({a, b});
    Add(N, {a, b});
  }
  for (uint8_t mode : {ModeIn, ModeOut, ModeAll})
    for (int32_t k : {1, 2, 3, 4}) {
      std::vector<char> alive(n + 1, 1);
      for (bool changed = true; changed;) {
        changed = false;
        std::vector<int> degree(n + 1, 0);
        for (auto [a, b] : arcs) {
          if (!alive[a] || !alive[b]) continue;
          if (mode != ModeIn) ++degree[a];
          if (mode != ModeOut) ++degree[b];
        }
        for (int32_t v = 1; v <= n; ++v)
          if (alive[v] && degree[v] < k) alive[v] = 0, changed = true;
      }
      const std::vector<int32_t> classes = DegreeReductionClasses(*N, k, mode, true, nullptr);
      for (int32_t v = 1; v <= n; ++v) EXPECT_EQ(classes[v], alive[v]) << int(mode) << " " << k << " " << v;
    }
}

TEST_F(ReductionsTest, DegreeReductionCommand) {
  // Input, k = 1, on 1 -> 2 -> 3: not recursive only 1 goes; recursive all three.
  for (bool recursive : {false, true}) {
    Fresh();
    BuildWith(3, {{1, 2}, {2, 3}});
    ASSERT_TRUE(DegreeReduction({.k = 1, .mode = ModeIn, .recursive = recursive, .newNetwork = true}));
    EXPECT_EQ(CurrentNetwork->dimen, recursive ? 0 : 2);
    EXPECT_EQ(Classes(CurrentPartition), recursive ? (std::vector<int32_t>{0, 0, 0})
                                                   : (std::vector<int32_t>{0, 1, 1}));
  }
  EXPECT_EQ(CurrentNetwork->vsebina, "2. Input (recursive) degree reduction of N1 [1] (0)");
  EXPECT_EQ(CurrentPartition->vsebina, "1. Input (recursive) degree reduction of N1 [1] (3)");
  EXPECT_EQ(LastLogLine(), "N 2 DEGRED 1 [0,1,0,1] (0)");
}

// A played macro asks the minimum degree again, in the replay's own words; a cancel ends
// the run. The line's direction stays the direction of later commands.
TEST_F(ReductionsTest, DegreeReductionReplayAsksAndKeepsTheDirection) {
  BuildWith(3, {{1, 2}, {2, 3}});
  LineDirection = 2;
  PlayingMacro = true;
  ui.Answer("2");
  const bool answered = Replay(ReductionCommands(), "N 2 DEGRED 1 [0,1,1,1] (2)");
  ui.questions.clear();
  const bool cancelled = Replay(ReductionCommands(), "N 3 DEGRED 1 [1,1,1,1] (2)");
  PlayingMacro = false;
  ASSERT_TRUE(answered);
  EXPECT_FALSE(cancelled);
  EXPECT_EQ(ui.questions, std::vector<std::string>{"Minimum degree of each vertex | Input min. degree"});
  EXPECT_EQ(LogLines(), std::vector<std::string>{"N 2 DEGRED 1 [0,2,1,1] (0)"});
  EXPECT_EQ(LineDirection, 1);
  EXPECT_EQ(ListLength(NetworkList), 2);
  // An exact replay asks nothing and sets the direction too.
  ui.questions.clear();
  CurrentNetwork = NetworkList;
  ASSERT_TRUE(Replay(ReductionCommands(), "N 3 DEGRED 1 [2,1,1,1] (3)"));
  EXPECT_TRUE(ui.questions.empty());
  EXPECT_EQ(LineDirection, 2);
  // A direction that no item offers (In 0, Out 1, All 2), and values that are no integers,
  // refuse the line: nothing runs, the direction stays, and the run goes on.
  for (const char* line : {"N 4 DEGRED 1 [256,1,1,1] (3)", "N 4 DEGRED 1 [3,1,1,1] (3)",
                           "N 4 DEGRED 1 [-1,1,1,1] (3)", "N 4 DEGRED 1 [1,1,2.5,1] (3)",
                           "N 4 DEGRED 1 [1,1,1,inf] (3)", "N 4 DEGRED 1 [2,nan,0,1] (3)",
                           "N 4 DEGRED 1 [1,1.5,1,1] (3)"}) {
    SCOPED_TRACE(line);
    LineDirection = 0;
    CurrentNetwork = NetworkList;
    ui.warnings.clear();
    const int32_t networks = ListLength(NetworkList);
    EXPECT_TRUE(Replay(ReductionCommands(), line));
    EXPECT_EQ(ui.warnings, std::vector<std::string>{"Error in line: " + std::string(line)});
    EXPECT_EQ(LineDirection, 0);
    EXPECT_EQ(ListLength(NetworkList), networks);
  }
  // A minimum degree keeps its sign: below 0 nothing is removed, and the line says so.
  CurrentNetwork = NetworkList;
  ASSERT_TRUE(Replay(ReductionCommands(), "N 4 DEGRED 1 [2,-1,1,1] (3)"));
  EXPECT_NE(LastLogLine().find(" DEGRED 1 [2,-1,1,1] (3)"), std::string::npos) << LastLogLine();
  // The flags are read as the line's row reads them: recursive only for 0, a new network
  // for any value but 0; logged as they ran.
  for (const char* line : {"N 5 DEGRED 1 [1,1,2,1] (3)", "N 5 DEGRED 1 [1,1,1,-1] (3)"}) {
    SCOPED_TRACE(line);
    CurrentNetwork = NetworkList;
    const int32_t networks = ListLength(NetworkList);
    ASSERT_TRUE(Replay(ReductionCommands(), line));
    EXPECT_EQ(ListLength(NetworkList), networks + 1);
    EXPECT_NE(LastLogLine().find(" DEGRED 1 [1,1,1,1] ("), std::string::npos) << LastLogLine();
  }
}

// Replayed on an acyclic network the transformation has nothing to do: the run ends, and the
// warning says why.
TEST_F(ReductionsTest, PreprintReplayOnAnAcyclicNetworkSaysWhy) {
  BuildWith(3, {{1, 2}, {2, 3}});
  EXPECT_FALSE(Replay(ReductionCommands(), "N 2 PREPRINT 1 (5)"));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Network is already acyclic."});
  EXPECT_EQ(ListLength(NetworkList), 1);
}

TEST_F(ReductionsTest, PreprintTransformation) {
  kaz N = BuildWith(3, {{1, 2}, {2, 1}, {2, 3}});
  N->vd[1]->id = "a";
  N->vd[2]->id = "b";
  ASSERT_EQ(PreprintTransformation(), 1);
  kaz R = CurrentNetwork;
  EXPECT_EQ(R->dimen, 5);
  EXPECT_EQ(R->vd[4]->id, "=a");
  EXPECT_EQ(R->vd[5]->id, "=b");
  std::multiset<std::pair<int, int>> arcs;
  for (auto a : Arcs(R)) arcs.insert(a);
  EXPECT_EQ(arcs, (std::multiset<std::pair<int, int>>{{1, 4}, {1, 5}, {2, 4}, {2, 5}, {5, 3}}));
  EXPECT_EQ(Classes(CurrentPartition), (std::vector<int32_t>{1, 2, 0, 3, 4}));
  EXPECT_EQ(LastLogLine(), "N 2 PREPRINT 1 (5)");
  // Acyclic: 0 and nothing made.
  Fresh();
  BuildWith(3, {{1, 2}, {2, 3}});
  EXPECT_EQ(PreprintTransformation(), 0);
  EXPECT_EQ(ListLength(NetworkList), 1);
  // A strong component whose |C|^2 arcs the memory cannot hold is refused first.
  Fresh();
  kaz C = Build(2000);
  for (int32_t v = 1; v <= 2000; ++v) Add(C, {v, v % 2000 + 1});
  SetAvailableMemoryForTests(int64_t{1} << 20);
  EXPECT_EQ(PreprintTransformation(), -1);
  SetAvailableMemoryForTests(std::nullopt);
  EXPECT_EQ(ListLength(NetworkList), 1);
  EXPECT_EQ(ListLength(PartitionList), 0);
}

}  // namespace
}  // namespace omrex

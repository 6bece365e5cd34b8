#include "clustering/bowtie.h"

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "clustering/bowtie_commands.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/session/report.h"
#include "netops/netops_test_support.h"

namespace omrex {
namespace {

class BowTieTest : public test::NetworkCommandTest {
 protected:
  static std::vector<int32_t> Values(const std::vector<int32_t>& p) {
    return std::vector<int32_t>(p.begin() + 1, p.end());
  }
  // The partition as a set of vertex sets (class numbers ignored).
  static std::set<std::set<int32_t>> Blocks(const std::vector<int32_t>& p) {
    std::map<int32_t, std::set<int32_t>> m;
    for (size_t v = 1; v < p.size(); ++v) m[p[v]].insert(static_cast<int32_t>(v));
    std::set<std::set<int32_t>> out;
    for (auto& [k, s] : m) out.insert(s);
    return out;
  }
};

TEST_F(BowTieTest, BowTieClasses) {
  struct Case {
    const char* what;
    int32_t n;
    std::vector<L> lines;
    std::vector<int32_t> expected;
  };
  const std::vector<Case> cases = {
      {"path through a cycle", 4, {{1, 2}, {2, 3}, {2, 4}, {4, 2}}, {2, 1, 3, 1}},
      // 5 is reached from IN (1) and reaches OUT (3): a tube; 6 only reached from IN: a
      // tendril; 7 and 8 a separate weak component.
      {"tube, tendril, others", 8,
       {{1, 2}, {2, 4}, {4, 2}, {2, 3}, {1, 5}, {5, 3}, {1, 6}, {7, 8}},
       {2, 1, 3, 1, 4, 5, 0, 0}},
      // 5 reaches OUT only: found from OUT backwards, not from IN: a tendril.
      {"tendril into OUT", 5, {{1, 2}, {2, 1}, {2, 3}, {5, 3}, {4, 5}}, {1, 1, 3, 5, 5}},
      // Edges run both ways, so IN and OUT meet at the edge's far end.
      {"an edge joins both ways", 3, {{1, 2}, {2, 1}, {2, 3, 1, true}}, {1, 1, 1}},
      {"no lines: the first vertex is the LSSC", 3, {}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    Fresh();
    kaz N = Build(c.n);
    for (const L& l : c.lines) Add(N, l);
    EXPECT_EQ(Values(BowTiePartition(*N)), c.expected) << c.what;
  }
}

TEST_F(BowTieTest, BowTieCommandReportsAndReplays) {
  BuildWith(4, {{1, 2}, {2, 3}, {2, 4}, {4, 2}});
  ASSERT_TRUE(BowTie());
  EXPECT_EQ(CurrentPartition->vsebina, "1. Bow-tie partition of N1 (4)");
  EXPECT_EQ(LastLogLine(), "C 1 BOWTIE 1 (4)");
  EXPECT_NE(std::find(ui.reportLines.begin(), ui.reportLines.end(), "Coding of classes in parititon"),
            ui.reportLines.end());
  ASSERT_TRUE(Replay(BowTieCommands(), "C 1 BOWTIE 1 (4)"));
  EXPECT_EQ(Classes(CurrentPartition), (std::vector<int32_t>{2, 1, 3, 1}));
}

// Refinement equals the components of the subnetwork induced by each class: a reference by
// union-find (weak) and by mutual reachability (strong) on random networks.
TEST_F(BowTieTest, RefinementIsTheComponentsInsideEachClass) {
  const int32_t n = 40;
  kaz N = Build(n);
  std::mt19937 rng(3);
  std::vector<std::pair<int, int>> arcs;
  for (int k = 0; k < 70; ++k) {
    const int a = static_cast<int>(rng() % n) + 1, b = static_cast<int>(rng() % n) + 1;
    arcs.push_back({a, b});
    Add(N, {a, b, 1, k % 7 == 0});
  }
  std::vector<int32_t> old(static_cast<size_t>(n) + 1, 0);
  for (int32_t v = 1; v <= n; ++v) old[static_cast<size_t>(v)] = static_cast<int32_t>(rng() % 3);
  for (bool strong : {true, false}) {
    // Reachability inside a class, by Floyd-Warshall on booleans.
    std::vector<std::vector<char>> reach(n + 1, std::vector<char>(n + 1, 0));
    for (int32_t v = 1; v <= n; ++v) reach[v][v] = 1;
    int k = 0;
    for (auto [a, b] : arcs) {
      const bool edge = k++ % 7 == 0;
      if (old[a] != old[b]) continue;
      reach[a][b] = 1;
      if (edge || !strong) reach[b][a] = 1;
    }
    for (int32_t m = 1; m <= n; ++m)
      for (int32_t a = 1; a <= n; ++a)
        if (reach[a][m])
          for (int32_t b = 1; b <= n; ++b)
            if (reach[m][b]) reach[a][b] = 1;
    std::vector<int32_t> expected(static_cast<size_t>(n) + 1, 0);
    for (int32_t a = 1; a <= n; ++a)
      for (int32_t b = 1; b <= a; ++b)
        if (reach[a][b] && reach[b][a]) {
          expected[a] = b;
          break;
        }
    const Refinement r = RefinePartition(*N, old, strong);
    EXPECT_EQ(Blocks(r.partition), Blocks(expected)) << strong;
    EXPECT_EQ(r.classes, static_cast<int32_t>(Blocks(expected).size()));
    // Classes follow the old values: every refined class of value 0 precedes those of 1.
    for (int32_t a = 1; a <= n; ++a)
      for (int32_t b = 1; b <= n; ++b)
        if (old[a] < old[b]) {
          EXPECT_LT(r.partition[a], r.partition[b]);
        }
  }
}

TEST_F(BowTieTest, RefineCommand) {
  // Two triangles in one class, and a line to a vertex of another class.
  BuildWith(7, {{1, 2, 1, true}, {2, 3, 1, true}, {3, 1, 1, true}, {4, 5, 1, true},
                {5, 6, 1, true}, {6, 4, 1, true}, {6, 7, 1, true}});
  Partition({1, 1, 1, 1, 1, 1, 2});
  ASSERT_TRUE(Refine(false));
  EXPECT_EQ(Classes(CurrentPartition), (std::vector<int32_t>{1, 1, 1, 2, 2, 2, 3}));
  EXPECT_EQ(CurrentPartition->vsebina, "2. Weak  refinement of C1 according to N1 (7, comp=3)");
  EXPECT_EQ(LastLogLine(), "C 2 REFINE 1 1 [2] (7)");
  Partition({1, 1});
  EXPECT_FALSE(Refine(true));
  EXPECT_EQ(ui.warnings.back(), "Cannot Refine Partition.");
}

TEST_F(BowTieTest, PCliqueClasses) {
  struct Case {
    const char* what;
    int32_t n;
    std::vector<L> lines;
    bool strong;
    std::vector<int32_t> expected;
  };
  const std::vector<Case> cases = {
      // The pendant 4 is peeled in pass 1; the triangle becomes group 7.
      {"triangle with a pendant", 4,
       {{1, 2, 1, true}, {2, 3, 1, true}, {3, 1, 1, true}, {1, 4, 1, true}}, false, {7, 7, 7, 2}},
      {"mutual dyad", 3, {{1, 2}, {2, 1}}, false, {3, 3, 1}},
      // 3's only neighbour 2 is peeled after 3 is examined in pass 1... 1 - 2 - 3: 1 goes in
      // pass 1 (one line), 2 then has one line (class 2), 3 none left (class 2).
      {"a path peels in one pass", 3, {{1, 2, 1, true}, {2, 3, 1, true}}, false, {2, 2, 2}},
      // Peeled against the order: 3 goes in pass 1, 2 in pass 2 and 1 (a loop left) in 3.
      {"later passes give class 4", 3, {{3, 2, 1, true}, {2, 1, 1, true}, {1, 1}}, false, {4, 4, 2}},
      // Strong: a directed triangle passes (one line out and one in, both inside); with
      // a line out of 3 to 4 vertex 3 keeps only 1/2 of its out-lines inside at p = 0.6.
      {"strong triangle", 3, {{1, 2}, {2, 3}, {3, 1}}, true, {7, 7, 7}},
  };
  for (const Case& c : cases) {
    Fresh();
    kaz N = Build(c.n);
    for (const L& l : c.lines) Add(N, l);
    EXPECT_EQ(Values(PCliquesPartition(*N, 0.5, c.strong)), c.expected) << c.what;
  }
}

// Two 4-cliques sharing vertex 3, p = 0.6: 3 keeps half of its lines in either clique and
// leaves both groups, the other members keep two thirds; against both groups together 3
// passes and stays a liaison.
TEST_F(BowTieTest, PCliquesLiaison) {
  // Pendant vertices of 3 are peeled (class 2) but their lines count again for the groups:
  // with 4 of them 3 has 6 of 10 lines in the groups and passes, with 5 it does not.
  for (int32_t pendants : {0, 4, 5}) {
    Fresh();
    kaz N = Build(7 + pendants);
    for (auto [a, b] : std::vector<std::pair<int, int>>{{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4},
                                                         {3, 5}, {3, 6}, {3, 7}, {5, 6}, {5, 7}, {6, 7}})
      Add(N, {a, b, 1, true});
    for (int32_t k = 1; k <= pendants; ++k) Add(N, {3, 7 + k, 1, true});
    const std::vector<int32_t> p = PCliquesPartition(*N, 0.6, false);
    EXPECT_EQ(p[3], pendants == 5 ? 5 : 6) << pendants;
    EXPECT_GE(p[1], 7);
    EXPECT_EQ(p[2], p[1]);
    EXPECT_EQ(p[4], p[1]);
    EXPECT_GE(p[5], 7);
    EXPECT_NE(p[5], p[1]);
    EXPECT_EQ(p[6], p[5]);
    EXPECT_EQ(p[7], p[5]);
    for (int32_t k = 1; k <= pendants; ++k) EXPECT_EQ(p[static_cast<size_t>(7 + k)], 2);
  }
}

TEST_F(BowTieTest, PCliquesKeepRelationNumbersAndReplay) {
  kaz N = BuildWith(4, {{1, 2, 1, true, 5}, {2, 3, 2, true, 9}, {3, 1, 1, true, 5}, {1, 4, 1, true, 3}});
  N->mulnet[5] = "friends";
  const std::vector<Seen> before = Lines(N);
  Report().Clear();
  ASSERT_TRUE(PCliques(0.5, false));
  // The bicomponents' block lies inside the Negopy report.
  const std::vector<std::string> report = Report().Lines();
  const auto negopy = std::find_if(report.begin(), report.end(),
                                   [](const std::string& l) { return l.find("Negopy") != std::string::npos; });
  const auto block = std::find_if(negopy, report.end(), [](const std::string& l) {
    return l.find("Biconnected Components") != std::string::npos;
  });
  EXPECT_NE(negopy, report.end());
  EXPECT_NE(block, report.end()) << testing::PrintToString(report);
  EXPECT_EQ(Lines(N), before);
  EXPECT_EQ(N->mulnet.at(5), "friends");
  EXPECT_EQ(ListLength(HierarchyList), 0);
  EXPECT_EQ(CurrentPartition->vsebina, "1. Weak  P-Cliques partition of N1 [ 0.50] (4)");
  const std::string log = LastLogLine();
  EXPECT_EQ(log, "C 1 PCLIQUES 1  [2, 0.50] (4)");
  ASSERT_TRUE(Replay(BowTieCommands(), log));
  EXPECT_EQ(Classes(CurrentPartition), (std::vector<int32_t>{7, 7, 7, 2}));
}

// A refused refinement does not end a replayed run; the variant's direction stays set.
TEST_F(BowTieTest, RefineReplayGoesOnAfterARefusal) {
  BuildWith(3, {{1, 2}});
  Partition({1, 2});
  LineDirection = 1;
  EXPECT_TRUE(Replay(BowTieCommands(), "C 2 REFINE 1 1 [2] (3)"));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Cannot Refine Partition."});
  EXPECT_EQ(LineDirection, 2);
  EXPECT_EQ(ListLength(PartitionList), 1);
}

// A played macro asks the proportion again; its variant's direction stays set. A
// proportion outside the dialog's [0, 1] is only compared, and runs: below 0 every vertex
// passes the test, above 1 none. A direction other than strong (1) or weak (2) is refused.
TEST_F(BowTieTest, PCliquesReplayAsksTheProportionAndRunsOthersAsGiven) {
  BuildWith(4, {{1, 2, 1, true}, {2, 3, 1, true}, {3, 1, 1, true}, {1, 4, 1, true}});
  LineDirection = 2;
  PlayingMacro = true;
  ui.Answer("0.25");
  const bool answered = Replay(BowTieCommands(), "C 1 PCLIQUES 1  [1, 0.50] (4)");
  const bool cancelled = Replay(BowTieCommands(), "C 2 PCLIQUES 1  [2, 0.50] (4)");
  PlayingMacro = false;
  ASSERT_TRUE(answered);
  EXPECT_FALSE(cancelled);
  EXPECT_EQ(ui.questions.at(0), "Negopy | Proportion of linkage with members of group");
  EXPECT_EQ(LogLines(), std::vector<std::string>{"C 1 PCLIQUES 1  [1, 0.25] (4)"});
  for (const char* line : {"C 2 PCLIQUES 1  [3, 0.50] (4)", "C 2 PCLIQUES 1  [0, 0.50] (4)"}) {
    ui.warnings.clear();
    EXPECT_TRUE(Replay(BowTieCommands(), line)) << line;
    EXPECT_EQ(ui.warnings, std::vector<std::string>{"Error in line: " + std::string(line)});
    EXPECT_EQ(ListLength(PartitionList), 1) << line;
  }
  const struct {
    const char* line;
    const char* logged;
  } runs[] = {{"C 2 PCLIQUES 1  [1,-0.50] (4)", "C 2 PCLIQUES 1  [1,-0.50] (4)"}, {"C 3 PCLIQUES 1  [1, 1.5] (4)", "C 3 PCLIQUES 1  [1, 1.50] (4)"}};
  for (const auto& c : runs) {
    SCOPED_TRACE(c.line);
    ui.warnings.clear();
    EXPECT_TRUE(Replay(BowTieCommands(), c.line));
    EXPECT_TRUE(ui.warnings.empty());
    EXPECT_EQ(LogLines().back(), c.logged);
  }
}

}  // namespace
}  // namespace omrex

/*
 * Checks strong, weak and periodic components against answers worked out by hand and against
 * slower reference algorithms. A test fills CurrentNetwork and then either runs the command, which
 * leaves a partition, a report, a log line and ReportedConstants behind, or calls
 * ComputeComponents, which returns its result directly. The random tests keep the list of lines
 * they built the network from, so the references can work on that list instead of the network
 * under test. The way components are numbered matters throughout: the strong command renumbers by
 * first vertex, while ComputeComponents and the periodic command number strong components in the
 * order the search completes them.
 */
#include "analysis/components.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <random>
#include <set>
#include <sstream>
#include <vector>

#include "analysis/components_commands.h"
#include "model/commands/network_reports.h"
#include "model/core/adjacency_index.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "support/fixture.h"

namespace omrex {
namespace {

using test::OmrexTest;

class ComponentsTest : public OmrexTest {
 protected:
  static void Arc(int32_t from, int32_t to) {
    AddLine(CurrentNetwork, LineSpec{.from = from, .to = to});
  }
  static void Edge(int32_t from, int32_t to) {
    AddLine(CurrentNetwork, LineSpec{.from = from, .to = to, .edge = true});
  }
  // Slot 0 is unused because vertices are numbered from 1; it is dropped so that the first value
  // belongs to vertex 1.
  static std::vector<int32_t> Values(const clu1* c) {
    return std::vector<int32_t>(c->p.begin() + 1, c->p.end());
  }
  std::vector<std::string> LogLines() const {
    std::vector<std::string> out;
    std::istringstream in(ReadFile(SessionLogFileName));
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  bool ReportHas(const std::string& line) const {
    return std::find(ui.reportLines.begin(), ui.reportLines.end(), line) != ui.reportLines.end();
  }
};

// A random network of n vertices with arcs, edges, loops and parallel lines.
struct RandomLine {
  int32_t from, to;
  bool edge;
};
// Both ends are drawn independently, so loops and parallel lines turn up by themselves. A
// percentage of 0 gives arcs only and 100 edges only, as the draw lies in 0 to 99. The braces fix
// the order of the three draws from left to right, which keeps a seed repeatable; as arguments of
// an ordinary call they could be drawn in any order.
std::vector<RandomLine> RandomLines(std::mt19937& rng, int32_t n, int32_t m, int edgePercent) {
  std::uniform_int_distribution<int32_t> vertex(1, n);
  std::uniform_int_distribution<int> percent(0, 99);
  std::vector<RandomLine> out;
  for (int32_t k = 0; k < m; ++k)
    out.push_back({vertex(rng), vertex(rng), percent(rng) < edgePercent});
  return out;
}

void BuildNetwork(int32_t n, const std::vector<RandomLine>& ls) {
  CreateNetwork(CurrentNetwork, n, 0);
  for (const RandomLine& l : ls)
    AddLine(CurrentNetwork, LineSpec{.from = l.from, .to = l.to, .edge = l.edge});
}

// reach[u][v]: v can be reached from u (every vertex reaches itself).
std::vector<std::vector<bool>> Reachability(int32_t n, const std::vector<RandomLine>& ls) {
  std::vector<std::vector<bool>> r(n + 1, std::vector<bool>(n + 1, false));
  for (int32_t v = 1; v <= n; ++v) r[v][v] = true;
  for (const RandomLine& l : ls) {
    r[l.from][l.to] = true;
    if (l.edge) r[l.to][l.from] = true;
  }
  // The middle vertex k must be the outer loop: after step k the table knows the paths whose inner
  // vertices are at most k, and the next step builds on that. The cost grows with the cube of n,
  // so this suits only the small random networks.
  for (int32_t k = 1; k <= n; ++k)
    for (int32_t i = 1; i <= n; ++i)
      if (r[i][k])
        for (int32_t j = 1; j <= n; ++j)
          if (r[k][j]) r[i][j] = true;
  return r;
}

// A root is its own parent. On the way up each visited vertex is hung on its grandparent, which
// shortens the path for later calls without changing which root is found.
int32_t Find(std::vector<int32_t>& parent, int32_t x) {
  while (parent[x] != x) x = parent[x] = parent[parent[x]];
  return x;
}

// The command as the menu runs it; the number of components it reported (0 when it made
// nothing), the new partition in c.
int32_t RunComponents(kazclu& c, ComponentKind kind, int32_t minSize) {
  // A refused run leaves c as it was. The result 0 doesn't tell a refusal from a run whose
  // components were all too small, since the latter still makes a partition of zeros; tests that
  // care look at c.
  if (!Components(kind, minSize)) return 0;
  c = CurrentPartition;
  return static_cast<int32_t>(ReportedConstants[1]);
}
int32_t RunPeriodic(int32_t minSize) {
  return PeriodicStrongComponents(minSize) ? static_cast<int32_t>(ReportedConstants[1]) : 0;
}

TEST_F(ComponentsTest, StrongCommandOnCycleWithTail) {
  CreateNetwork(CurrentNetwork, 4, 0);
  Arc(1, 2);
  Arc(2, 3);
  Arc(3, 1);
  Arc(3, 4);
  // The menu passes the current-partition variable.
  EXPECT_EQ(RunComponents(CurrentPartition, ComponentKind::Strong, 2), 1);
  kazclu c = CurrentPartition;
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(Values(c), (std::vector<int32_t>{1, 1, 1, 0}));
  EXPECT_EQ(c->vsebina, "1. Strong Components of N1 [>=2] (4, comp.=1)");
  EXPECT_EQ(ReportedConstants[1], 1);
  EXPECT_EQ(ReportedConstants[2], 3);
  // The share of the largest component in all the vertices, 3 / 4, with vertex 4 counted although
  // it has no class.
  EXPECT_DOUBLE_EQ(ReportedConstants[3], 0.75);
  EXPECT_TRUE(ReportHas(" Number of components: 1"));
  EXPECT_TRUE(ReportHas(" Size of the largest component: 3 vertices (75.000%)."));
  // The first bracket holds the kind, 1 for strong and 2 for weak, and the second the minimum
  // size.
  EXPECT_EQ(LogLines().back(), "C 1 COMP 1 [1] [2] (4)");

  // Minimum size 1: {4} completes first but the renumbering follows the first vertex.
  EXPECT_EQ(RunComponents(c, ComponentKind::Strong, 1), 2);
  EXPECT_EQ(Values(c), (std::vector<int32_t>{1, 1, 1, 2}));
  EXPECT_EQ(c->vsebina, "2. Strong Components of N1 [>=1] (4, comp.=2)");
  EXPECT_EQ(LogLines().back(), "C 2 COMP 1 [1] [1] (4)");
}

TEST_F(ComponentsTest, WeakComponentsNumberedBySmallestVertex) {
  CreateNetwork(CurrentNetwork, 5, 0);
  Arc(5, 2);
  kazclu c = nullptr;
  // Direction is ignored: the arc 5 -> 2 puts both into one component, which takes number 2 from
  // its smaller vertex. With 1, 3 and 4 alone that makes four.
  EXPECT_EQ(RunComponents(c, ComponentKind::Weak, 1), 4);
  EXPECT_EQ(Values(c), (std::vector<int32_t>{1, 2, 3, 4, 2}));
  EXPECT_EQ(c->vsebina, "1. Weak Components of N1 [>=1] (5, comp.=4)");
  EXPECT_EQ(LogLines().back(), "C 1 COMP 1 [2] [1] (5)");
  // Minimum size 0 accepts every component too; size 3 accepts none.
  EXPECT_EQ(RunComponents(c, ComponentKind::Weak, 0), 4);
  // The largest component has two vertices. The run still makes a new partition, all zeros, and
  // reports a largest size of 0 because only accepted components are considered.
  EXPECT_EQ(RunComponents(c, ComponentKind::Weak, 3), 0);
  EXPECT_EQ(Values(c), (std::vector<int32_t>{0, 0, 0, 0, 0}));
  EXPECT_EQ(ReportedConstants[2], 0);
}

TEST_F(ComponentsTest, NetworkWithoutVerticesHasNoComponent) {
  CreateNetwork(CurrentNetwork, 0, 0);
  kazclu c = nullptr;
  // A network of no vertices is a valid input: the command makes an empty partition, and the share
  // is given as 0 where a plain division would be 0 / 0.
  EXPECT_EQ(RunComponents(c, ComponentKind::Strong, 1), 0);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->dimen, 0);
  EXPECT_EQ(ReportedConstants[3], 0.0);
  EXPECT_TRUE(ReportHas(" Size of the largest component: 0 vertices (0.000%)."));
}

TEST_F(ComponentsTest, NoCurrentNetworkCreatesNothing) {
  kazclu c = nullptr;
  EXPECT_EQ(RunComponents(c, ComponentKind::Weak, 1), 0);
  EXPECT_EQ(PartitionList, nullptr);
  EXPECT_FALSE(PeriodicStrongComponents(1));
  EXPECT_EQ(PartitionList, nullptr);
  const net1 broken;  // rings that do not cover its vertices
  net1 claimed;
  // The count of vertices is set by hand with no rings behind it, so the computation has to
  // compare the two before it walks anything; the answer is no component.
  claimed.dimen = 3;
  EXPECT_EQ(ComputeComponents(claimed, {.kind = ComponentKind::Strong}).count, 0);
  EXPECT_EQ(ComputeComponents(broken, {}).largest, 0);
}

TEST_F(ComponentsTest, RandomNetworksAgreeWithReference) {
  // Every other round unites the weak components on several threads.
  const int64_t threadedFrom = AdjacencyIndex::threadedFrom;
  // The threshold is a static shared with the other tests. A destructor puts it back even when a
  // failed assertion leaves the test early.
  struct Restore {
    int64_t value;
    ~Restore() { AdjacencyIndex::threadedFrom = value; }
  } restore{threadedFrom};
  std::mt19937 rng(20261212);
  for (int round = 0; round < 300; ++round) {
    ResetGlobals();
    // A threshold of 0 on the odd rounds makes even these tiny networks take the threaded way; the
    // even rounds keep the usual value.
    AdjacencyIndex::threadedFrom = round % 2 ? 0 : threadedFrom;
    const int32_t n = 1 + static_cast<int32_t>(rng() % 12);
    const int32_t m = static_cast<int32_t>(rng() % (2 * n + 1));
    const auto ls = RandomLines(rng, n, m, round % 3 == 0 ? 30 : 0);
    BuildNetwork(n, ls);
    // Sizes 0, 1 and 2: the first two accept every component, and 2 drops the single vertices.
    const int32_t minSize = static_cast<int32_t>(rng() % 3);
    SCOPED_TRACE("round " + std::to_string(round));

    // Weak: union-find, components numbered by their smallest vertex.
    std::vector<int32_t> parent(n + 1);
    std::iota(parent.begin(), parent.end(), 0);
    for (const RandomLine& l : ls) parent[Find(parent, l.from)] = Find(parent, l.to);
    std::vector<int32_t> size(n + 1, 0), expected(n + 1, 0), number(n + 1, 0);
    for (int32_t v = 1; v <= n; ++v) ++size[Find(parent, v)];
    int32_t next = 1, largest = 0;
    for (int32_t v = 1; v <= n; ++v) {
      const int32_t r = Find(parent, v);
      // A component that is too small keeps class 0 and uses up no number, so the accepted ones
      // are numbered without gaps.
      if (size[r] < minSize) continue;
      // Vertices are visited in ascending order, so a component takes its number when its smallest
      // vertex comes by. The root found by the union may be any member and can't serve for the
      // order.
      if (number[r] == 0) {
        number[r] = next++;
        largest = std::max(largest, size[r]);
      }
      expected[v] = number[r];
    }
    const ComponentResult weak =
        ComputeComponents(*CurrentNetwork, {.kind = ComponentKind::Weak, .minSize = minSize});
    EXPECT_EQ(weak.count, next - 1);
    EXPECT_EQ(weak.largest, largest);
    EXPECT_EQ(std::vector<int32_t>(weak.classes.begin() + 1, weak.classes.end()),
              std::vector<int32_t>(expected.begin() + 1, expected.end()));

    // Strong: mutual reachability, numbered by first vertex after the command's renumbering.
    const auto reach = Reachability(n, ls);
    // 0 means not yet placed and -1 placed in a component that is too small. The second mark keeps
    // such a component from being looked at again from another member.
    std::vector<int32_t> strong(n + 1, 0);
    next = 1;
    largest = 0;
    for (int32_t v = 1; v <= n; ++v) {
      if (strong[v] != 0) continue;
      std::vector<int32_t> members;
      // Smaller members can't exist: the first of them would already have labelled v.
      for (int32_t w = v; w <= n; ++w)
        if (reach[v][w] && reach[w][v]) members.push_back(w);
      const auto s = static_cast<int32_t>(members.size());
      const int32_t label = s >= minSize ? next++ : -1;
      if (s >= minSize) largest = std::max(largest, s);
      for (int32_t w : members) strong[w] = label;
    }
    // The marks become class 0, as the command writes it. With minimum size 2, components {1, 3}
    // and {2} give 1, 0, 1.
    for (int32_t& x : strong) x = std::max(x, 0);
    kazclu c = nullptr;
    EXPECT_EQ(RunComponents(c, ComponentKind::Strong, minSize), next - 1);
    EXPECT_EQ(ReportedConstants[2], largest);
    EXPECT_EQ(Values(c), std::vector<int32_t>(strong.begin() + 1, strong.end()));
  }
}

// Tarjan's search as written for the rings, recursive (the networks are small): strong
// components numbered in the order they complete, roots tried by vertex number and the
// lines of each vertex in ring order.
std::vector<int32_t> RingTarjan(const net1* N) {
  // number is the order of discovery and low the smallest such number known to be reachable within
  // the open component. The stack holds the vertices seen but not yet assigned. Slot 0 stays 0,
  // since the caller compares the whole vectors.
  const int32_t n = N->dimen;
  std::vector<int32_t> number(n + 1, 0), low(n + 1, 0), classes(n + 1, 0), stack;
  std::vector<bool> onStack(n + 1, false);
  int32_t next = 1, components = 0;
  std::function<void(int32_t)> search = [&](int32_t v) {
    number[v] = low[v] = next++;
    stack.push_back(v);
    onStack[v] = true;
    ForEachLineAt(N, v, ModeOut, [&](linesp l) {
      const int32_t w = OtherEnd(l, v);
      if (number[w] == 0) {
        search(w);
        low[v] = std::min(low[v], low[w]);
      } else if (onStack[w]) {
        // A numbered vertex that has left the stack belongs to a finished component. There is no
        // way back from it, so letting it lower low would merge two components.
        low[v] = std::min(low[v], number[w]);
      }
    });
    // A smaller low means v can reach an earlier open vertex, so its component is closed there and
    // v stays on the stack.
    if (low[v] != number[v]) return;
    ++components;
    int32_t w;
    // All that was pushed since v and is still on the stack belongs to v's component, so popping
    // ends with v itself.
    do {
      w = stack.back();
      stack.pop_back();
      onStack[w] = false;
      classes[w] = components;
    } while (w != v);
  };
  for (int32_t v = 1; v <= n; ++v)
    if (number[v] == 0) search(v);
  return classes;
}

// The strong components' numbers as the search completes them, on networks whose rings no
// longer follow the order the lines were added in (deleted lines, reversed arcs, sorted
// rings), with the first lines of the vertices leading every way.
TEST_F(ComponentsTest, StrongComponentsCompleteInTheOrderOfTheRingSearch) {
  std::mt19937 rng(77);
  for (int round = 0; round < 200; ++round) {
    ResetGlobals();
    SCOPED_TRACE("round " + std::to_string(round));
    const int32_t n = 1 + static_cast<int32_t>(rng() % 30);
    const int32_t m = static_cast<int32_t>(rng() % (3 * n + 1));
    BuildNetwork(n, RandomLines(rng, n, m, round % 4 == 0 ? 20 : 0));
    // The three changes run on rounds with different remainders, so they occur alone and together:
    // round 52 leaves 1, 2 and 3 when divided by 3, 5 and 7 and gets all of them.
    if (round % 3 == 1) {
      ForEachLine(CurrentNetwork, [&](linesp l) { l->k = rng() % 4 == 0 ? 0 : 1; });
      PurgeMarkedLines(CurrentNetwork, 1);
      // Arcs added after the deletion put new lines into rings that have already lost some.
      for (const RandomLine& l : RandomLines(rng, n, m / 3, 0))
        AddLine(CurrentNetwork, LineSpec{.from = l.from, .to = l.to});
    }
    if (round % 5 == 2) ReverseAllArcs(CurrentNetwork);
    if (round % 7 == 3) SortVertexRingsByValue(0, 2);
    const ComponentResult strong =
        ComputeComponents(*CurrentNetwork, {.kind = ComponentKind::Strong});
    // The numbers themselves are compared, not just the grouping, so a search that took the lines
    // in another order could fail here with correct components.
    EXPECT_EQ(strong.classes, RingTarjan(CurrentNetwork));
  }
}

TEST_F(ComponentsTest, EdgesMakeStrongEqualWeak) {
  std::mt19937 rng(7);
  for (int round = 0; round < 50; ++round) {
    ResetGlobals();
    const int32_t n = 1 + static_cast<int32_t>(rng() % 15);
    // All the lines are edges, so whatever can be reached can also reach back. Both commands
    // number by the smallest vertex, which is why the classes can be compared directly.
    BuildNetwork(n, RandomLines(rng, n, n, 100));
    kazclu strong = nullptr, weak = nullptr;
    RunComponents(strong, ComponentKind::Strong, 1);
    RunComponents(weak, ComponentKind::Weak, 1);
    EXPECT_EQ(Values(strong), Values(weak));
  }
}

TEST_F(ComponentsTest, LongPathNeedsNoRecursion) {
  const int32_t n = 300000;
  CreateNetwork(CurrentNetwork, n, 0);
  for (int32_t v = 1; v < n; ++v) Arc(v, v + 1);
  // The closing arc turns the path into one cycle. A recursive search would go 300000 calls deep
  // before completing anything.
  Arc(n, 1);
  const ComponentResult r = ComputeComponents(*CurrentNetwork, {.kind = ComponentKind::Strong});
  EXPECT_EQ(r.count, 1);
  EXPECT_EQ(r.largest, n);
}

TEST_F(ComponentsTest, FinalProgressLineAboveAMillionVertices) {
  kaz N = nullptr;
  NewNetwork(N, 1000001, 0);
  CurrentNetwork = N;
  kazclu c = nullptr;
  // Without lines each component has one vertex, below the minimum 2, so nothing is counted; the
  // last progress line has to appear all the same.
  EXPECT_EQ(RunComponents(c, ComponentKind::Weak, 2), 0);
  EXPECT_TRUE(ReportHas(" 100.00% finished."));
}

// ---------------------------------------------------------------- periodic classes

TEST_F(ComponentsTest, PeriodicClassesOfCycles) {
  CreateNetwork(CurrentNetwork, 3, 0);
  Arc(2, 3);
  Arc(3, 1);
  Arc(1, 2);
  // The cycle has period 3, so a vertex's class is its distance from the root modulo 3, and each
  // vertex is alone in its class.
  EXPECT_EQ(RunPeriodic(1), 3);
  // Root 1 has level 0, then 2 and 3 in breadth-first order.
  EXPECT_EQ(Values(CurrentPartition), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(CurrentPartition->vsebina, "1. Periodic Strong Components of N1 [>=1] (3, comp.=3)");
  EXPECT_EQ(ReportedConstants[1], 3);
  EXPECT_EQ(LogLines().back(), "C 1 COMPPER 1 [1] (3)");

  // A chord 3 -> 2 closes a cycle of length 2: gcd(3, 2) = 1.
  Arc(3, 2);
  EXPECT_EQ(RunPeriodic(1), 1);
  EXPECT_EQ(Values(CurrentPartition), (std::vector<int32_t>{1, 1, 1}));
}

TEST_F(ComponentsTest, SingleVerticesFormOneClassEach) {
  CreateNetwork(CurrentNetwork, 3, 0);
  Arc(2, 2);
  Arc(1, 3);
  // The loop at 2 is a closed walk of length 1, so its period is 1. Vertices 1 and 3 lie on no
  // cycle and count as one class each, not as none.
  EXPECT_EQ(RunPeriodic(1), 3);
  // {3} completes first, then {1}, then {2}.
  EXPECT_EQ(Values(CurrentPartition), (std::vector<int32_t>{2, 3, 1}));
  // The minimum applies to the component, and here each has one vertex.
  EXPECT_EQ(RunPeriodic(2), 0);
  EXPECT_EQ(Values(CurrentPartition), (std::vector<int32_t>{0, 0, 0}));
}

TEST_F(ComponentsTest, PeriodicClassesAgreeWithWalkLengths) {
  std::mt19937 rng(99);
  for (int round = 0; round < 200; ++round) {
    ResetGlobals();
    const int32_t n = 1 + static_cast<int32_t>(rng() % 9);
    const auto ls =
        RandomLines(rng, n, static_cast<int32_t>(rng() % (2 * n + 1)), round % 4 == 0 ? 20 : 0);
    BuildNetwork(n, ls);
    SCOPED_TRACE("round " + std::to_string(round));
    const auto reach = Reachability(n, ls);
    std::vector<std::vector<int32_t>> out(n + 1);
    for (const RandomLine& l : ls) {
      out[l.from].push_back(l.to);
      if (l.edge) out[l.to].push_back(l.from);
    }
    // With minimum size 1 every vertex gets a class, so a count of 0 could only mean that the
    // command failed.
    ASSERT_GT(RunPeriodic(1), 0);
    const std::vector<int32_t> cls = CurrentPartition->p;

    int32_t totalClasses = 0;
    std::vector<bool> done(n + 1, false);
    for (int32_t r = 1; r <= n; ++r) {
      if (done[r]) continue;
      std::vector<int32_t> comp;
      for (int32_t w = 1; w <= n; ++w)
        if (reach[r][w] && reach[w][r]) comp.push_back(w), done[w] = true;
      auto inComp = [&](int32_t w) { return reach[r][w] && reach[w][r]; };
      // Lengths of closed walks through r up to 3n inside the component; their gcd is
      // the period.
      std::vector<bool> at(n + 1, false);
      at[r] = true;
      int32_t period = 0;
      // Length 3n is enough. Going from r to a cycle and back takes at most 2(n - 1) steps, and
      // one turn of the cycle at most n more. Both walks are seen, so the gcd divides their
      // difference, the length of the cycle.
      for (int32_t len = 1; len <= 3 * n; ++len) {
        std::vector<bool> nextAt(n + 1, false);
        for (int32_t u = 1; u <= n; ++u)
          if (at[u])
            for (int32_t w : out[u])
              if (inComp(w)) nextAt[w] = true;
        at = nextAt;
        // gcd(0, len) is len, so the first closed walk sets the period and later ones can only
        // reduce it. For the triangle with the chord 3 -> 2, lengths 3 and 5 from vertex 1 bring
        // it down to 1.
        if (at[r]) period = std::gcd(period, len);
      }
      // A single vertex without a loop has no closed walk at all, but the command gives it one
      // class.
      if (period == 0) period = 1;
      totalClasses += period;
      // Same class exactly when a walk inside the component leads from one to the other
      // with a length divisible by the period.
      for (int32_t x : comp) {
        // Walks can be of any length, so the search runs over pairs of vertex and length modulo
        // the period. There are finitely many, and each is pushed once.
        std::vector<std::vector<bool>> seen(n + 1, std::vector<bool>(period, false));
        std::vector<std::pair<int32_t, int32_t>> stack{{x, 0}};
        seen[x][0] = true;
        while (!stack.empty()) {
          auto [u, k] = stack.back();
          stack.pop_back();
          for (int32_t w : out[u])
            if (inComp(w) && !seen[w][(k + 1) % period]) {
              seen[w][(k + 1) % period] = true;
              stack.push_back({w, (k + 1) % period});
            }
        }
        for (int32_t y : comp) EXPECT_EQ(cls[x] == cls[y], static_cast<bool>(seen[y][0]));
      }
      std::set<int32_t> used;
      for (int32_t x : comp) used.insert(cls[x]);
      EXPECT_EQ(static_cast<int32_t>(used.size()), period);
      // As many numbers as the period, spanning just that range, means a component's classes are
      // numbered consecutively.
      EXPECT_EQ(*used.rbegin() - *used.begin() + 1, period);
      EXPECT_EQ(cls[comp.front()] >= 1, true);
    }
    EXPECT_EQ(ReportedConstants[1], totalClasses);
  }
}

}  // namespace
}  // namespace omrex

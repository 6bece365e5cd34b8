/*
 * Checks the vertex numberings and colourings at two levels: the algorithm functions, which take a
 * network and hand back arrays, and the commands, which work on the current objects and are judged
 * by labels, log lines, warnings and list lengths. Small hand-made networks pin down exact
 * results. Seeded random networks compare the searches, Cuthill-McKee and Becker with plain
 * step-by-step references, and those comparisons ask for equality, so a reference has to share the
 * line order, tie-breaking and random draws of the function it mirrors. Vertex arrays are 1-based
 * throughout, with slot 0 as padding.
 */
#include "analysis/numberings.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "analysis/numberings_commands.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/random.h"
#include "model/core/stacks.h"
#include "model/text/text_routines.h"
#include "netops/netops_test_support.h"

namespace omrex {
namespace {

// The object helpers hide the padding slot: tests write and read plain lists whose first element
// belongs to vertex or position 1. New objects are picked up by the commands as the current ones,
// which is why many calls ignore the returned pointer.
class NumberingsTest : public test::NetworkCommandTest {
 protected:
  static std::vector<int32_t> Values(const clu1* P) {
    return std::vector<int32_t>(P->p.begin() + 1, P->p.end());
  }
  // The values are copied without a check, so a test can also set up a list that is no
  // permutation, such as 1, 1, 3.
  static clu1* Permutation(std::vector<int32_t> values) {
    clu1* P = NewPartition(PermutationList, CurrentPermutation,
                           static_cast<int32_t>(values.size()), false);
    std::copy(values.begin(), values.end(), P->p.begin() + 1);
    return P;
  }
  static clu1* Partition(std::vector<int32_t> values) {
    clu1* C = NewPartition(PartitionList, CurrentPartition, static_cast<int32_t>(values.size()),
                           true);
    std::copy(values.begin(), values.end(), C->p.begin() + 1);
    return C;
  }
  // A random network of n vertices: arcs only, or a mix of arcs, edges, loops and parallel
  // lines.
  static kaz Random(uint32_t seed, int32_t n, int32_t m, bool arcsOnly) {
    // The raw output of mt19937 is fixed by the standard and u and v are drawn in a set order, so
    // a seed printed by a failing test rebuilds the same network.
    std::mt19937 rng(seed);
    kaz N = Build(n);
    for (int32_t k = 0; k < m; ++k) {
      const int32_t u = 1 + static_cast<int32_t>(rng() % n), v = 1 + static_cast<int32_t>(rng() % n);
      // With arcsOnly the third draw is skipped, so the same seed gives different end points in
      // the two modes. Otherwise about one line in three becomes an edge.
      Add(N, {u, v, 1, !arcsOnly && rng() % 3 == 0});
    }
    return N;
  }
};

// ---------------------------------------------------------------- references walking rings

std::vector<int32_t> SearchByRings(kaz N, SearchKind kind, uint8_t mode) {
  // Roots are tried in ascending vertex number and the counter runs on across components, so every
  // vertex ends with a number from 1 to n. A zero in number means not yet reached.
  const int32_t n = N->dimen;
  std::vector<int32_t> number(static_cast<size_t>(n) + 1, 0);
  int32_t counter = 0;
  for (int32_t root = 1; root <= n; ++root) {
    if (number[root]) continue;
    number[root] = ++counter;
    if (kind == SearchKind::DepthFirst) {
      // Each entry holds a vertex and the line last followed from it, so the walk resumes where it
      // stopped once a child is finished. This gives the order of a recursive search without
      // recursion.
      std::vector<std::pair<int32_t, linesp>> stack{{root, nullptr}};
      while (!stack.empty()) {
        // These names refer into the top entry, so assigning l saves the position in the stack
        // itself. The push at the end of the loop body may move the entries, so neither name may
        // be used after it.
        auto& [v, l] = stack.back();
        linesp start = N->vl[v];
        l = l ? NextLineAtInOrder(start, l, v, mode) : FirstLineAtInOrder(start, v, mode);
        while (l && number[OtherEnd(l, v)]) l = NextLineAtInOrder(start, l, v, mode);
        if (!l) {
          stack.pop_back();
          continue;
        }
        const int32_t w = OtherEnd(l, v);
        number[w] = ++counter;
        stack.push_back({w, nullptr});
      }
    } else {
      std::vector<int32_t> queue{root};
      for (size_t h = 0; h < queue.size(); ++h) {
        const int32_t v = queue[h];
        linesp start = N->vl[v];
        for (linesp l = FirstLineAtInOrder(start, v, mode); l;
             l = NextLineAtInOrder(start, l, v, mode)) {
          const int32_t w = OtherEnd(l, v);
          if (number[w]) continue;
          // Numbering on entry to the queue, not on leaving it, keeps a vertex reached over two
          // lines from being queued twice.
          number[w] = ++counter;
          queue.push_back(w);
        }
      }
    }
  }
  return number;
}

// The numbering as written: sibling lists by InsertSortedByValue, the c-th unnumbered vertex
// by a scan.
std::vector<int32_t> CuthillMcKeeByLists(kaz N, int32_t start) {
  // A start of 0 means a random start. The result lists vertices by position: order[1] is the
  // first vertex numbered.
  const int32_t n = N->dimen;
  std::vector<int32_t> degree(static_cast<size_t>(n) + 1, 0);
  ForEachLine(N, [&](linesp l) {
    // Both ends are counted, so a loop adds 2 to its vertex and parallel lines count separately.
    ++degree[l->i];
    ++degree[l->j];
  });
  std::vector<int32_t> number(static_cast<size_t>(n) + 1, 0);
  int32_t numbered = 0;
  while (numbered < n) {
    int32_t s = 0;
    // The given start serves the first component only; later components draw theirs at random.
    if (start != 0 && numbered == 0) {
      s = start;
    } else {
      // Exactly one draw is made per random start. An extra or missing draw would shift the later
      // ones and break the comparison with CuthillMcKeeOrder.
      int32_t c = RandomInt(n - numbered) + 1;
      // The count drops only at unnumbered vertices. With n = 5, vertices 2 and 4 numbered and c =
      // 2, the scan passes 1 and stops at 3.
      for (s = 1; s <= n; ++s)
        if (number[s] == 0 && --c == 0) break;
    }
    number[s] = ++numbered;
    std::vector<int32_t> queue{s};
    for (size_t h = 0; h < queue.size(); ++h) {
      const int32_t u = queue[h];
      ValuedNode* list = nullptr;
      ForEachLineAt(N, u, ModeAll, [&](linesp l) {
        const int32_t w = OtherEnd(l, u);
        if (number[w] != 0) return;
        // A temporary mark: a second line to the same neighbour now finds a nonzero entry and does
        // not insert it again. The loop over the sorted list replaces the mark with the real
        // number.
        number[w] = MissingValue;
        InsertSortedByValue(list, w, degree[w]);
      });
      for (ValuedNode* p = list; p; p = p->next) {
        number[p->id] = ++numbered;
        queue.push_back(p->id);
      }
      ClearValuedList(list);
    }
  }
  // Turns vertex-to-number into number-to-vertex. If vertex 4 got number 3, order[3] becomes 4.
  std::vector<int32_t> order(static_cast<size_t>(n) + 1, 0);
  for (int32_t v = 1; v <= n; ++v) order[number[v]] = v;
  return order;
}

// Becker's walk over the remaining vertices, once per step.
std::pair<std::vector<int32_t>, int32_t> BeckerByWalks(kaz N) {
  // Each step places either all vertices without incoming arcs or, when there are none, the single
  // vertex with the largest ratio of outgoing to incoming arcs. The degrees count only arcs among
  // the vertices still remaining.
  const int32_t n = N->dimen;
  std::vector<int32_t> in(static_cast<size_t>(n) + 1, 0), out(in);
  ForEachLine(N, [&](linesp l) {
    int32_t t = 0, h = 0;
    ArcEnds(l, t, h);
    // A loop counts once in each direction. It is never subtracted later, so a vertex with a loop
    // cannot become a source and is placed by its ratio.
    ++out[t];
    ++in[h];
  });
  std::vector<int32_t> remaining;
  for (int32_t v = 1; v <= n; ++v) remaining.push_back(v);
  std::vector<uint8_t> placed(static_cast<size_t>(n) + 1, 0);
  std::vector<int32_t> order(static_cast<size_t>(n) + 1, 0);
  int32_t pos = 1, iterations = 0;
  while (!remaining.empty()) {
    ++iterations;
    double best = -RealInfinity;
    std::vector<int32_t> candidates;
    bool source = false;
    std::vector<int32_t> next;
    for (int32_t x : remaining) {
      if (in[x] == 0) {
        // The first source drops any ratio candidate found earlier in this scan. Setting best to
        // infinity then keeps later ratios from replacing the sources.
        if (!source) candidates.clear();
        source = true;
        candidates.push_back(x);
        best = RealInfinity;
        continue;
      }
      next.push_back(x);
      const double r = static_cast<double>(out[x]) / in[x];
      // The strict comparison leaves a tie with the vertex met first, which is the lowest numbered
      // one because remaining stays in ascending order.
      if (r > best) {
        best = r;
        candidates = {x};
      }
    }
    // Sources were never copied to next, but a vertex chosen by ratio was, so it has to be removed
    // or it would be placed again.
    if (!source) next.erase(std::find(next.begin(), next.end(), candidates[0]));
    remaining = next;
    for (int32_t x : candidates) {
      order[pos++] = x;
      placed[x] = 1;
      ForEachLineAt(N, x, ModeAll, [&](linesp l) {
        const int32_t y = OtherEnd(l, x);
        // Skips loops as well, since x itself is already marked as placed.
        if (placed[y]) return;
        int32_t t = 0, h = 0;
        ArcEnds(l, t, h);
        // An arc from x to y takes one from the incoming count of y, and an arc from y to x one
        // from its outgoing count.
        if (t == x) --in[y]; else --out[y];
      });
    }
  }
  return {order, iterations};
}

// ---------------------------------------------------------------- searches

TEST_F(NumberingsTest, SearchNumbersFollowLinesInInsertionOrder) {
  kaz path = BuildWith(3, {{1, 2, 1, true}, {2, 3, 1, true}});
  for (SearchKind kind : {SearchKind::DepthFirst, SearchKind::BreadthFirst}) {
    const std::vector<int32_t> number = SearchNumbers(*path, kind, ModeAll);
    EXPECT_EQ(std::vector<int32_t>(number.begin() + 1, number.end()),
              (std::vector<int32_t>{1, 2, 3}));
  }
  // A star of edges around 3: breadth first numbers 1, then the centre, then the leaves in
  // the order their lines were added.
  kaz star = BuildWith(4, {{3, 1, 1, true}, {3, 4, 1, true}, {2, 3, 1, true}});
  std::vector<int32_t> number = SearchNumbers(*star, SearchKind::BreadthFirst, ModeAll);
  EXPECT_EQ(std::vector<int32_t>(number.begin() + 1, number.end()),
            (std::vector<int32_t>{1, 4, 2, 3}));
  // Strong searches follow arcs forwards only.
  kaz arcs = BuildWith(3, {{2, 1}, {2, 3}});
  number = SearchNumbers(*arcs, SearchKind::DepthFirst, ModeOut);
  EXPECT_EQ(std::vector<int32_t>(number.begin() + 1, number.end()),
            (std::vector<int32_t>{1, 2, 3}));
  number = SearchNumbers(*arcs, SearchKind::DepthFirst, ModeAll);
  EXPECT_EQ(std::vector<int32_t>(number.begin() + 1, number.end()),
            (std::vector<int32_t>{1, 2, 3}));
  // Both searches give 1, 3, 2 by different routes: depth first reaches 2 through 3, breadth first
  // reaches it from 1 over the line added last.
  arcs = BuildWith(3, {{1, 3}, {3, 2}, {1, 2}});
  number = SearchNumbers(*arcs, SearchKind::DepthFirst, ModeOut);
  EXPECT_EQ(std::vector<int32_t>(number.begin() + 1, number.end()),
            (std::vector<int32_t>{1, 3, 2}));
  number = SearchNumbers(*arcs, SearchKind::BreadthFirst, ModeOut);
  EXPECT_EQ(std::vector<int32_t>(number.begin() + 1, number.end()),
            (std::vector<int32_t>{1, 3, 2}));

  // Whole vectors are compared, so the padding slot has to agree too.
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    kaz N = Random(seed, 25, 40, false);
    for (SearchKind kind : {SearchKind::DepthFirst, SearchKind::BreadthFirst})
      for (uint8_t mode : {ModeOut, ModeAll})
        EXPECT_EQ(SearchNumbers(*N, kind, mode), SearchByRings(N, kind, mode)) << seed;
  }
}

// In the log the bracket holds the search and then the connectivity: 1 is depth first or strong, 2
// is breadth first or weak.
TEST_F(NumberingsTest, SearchNumberingCommand) {
  BuildWith(3, {{1, 2, 1, true}, {2, 3, 1, true}});
  ASSERT_TRUE(SearchNumbering(SearchKind::BreadthFirst, ModeAll));
  EXPECT_EQ(CurrentPermutation->vsebina, "1. Weak breadth first numbering of N1 (3)");
  EXPECT_EQ(LastLogLine(), "P 1 NUMB 1 [2 2] (3)");
  ASSERT_TRUE(SearchNumbering(SearchKind::DepthFirst, ModeOut));
  EXPECT_EQ(CurrentPermutation->vsebina, "2. Strong depth first numbering of N1 (3)");
  EXPECT_EQ(LastLogLine(), "P 2 NUMB 1 [1 1] (3)");
  // A search other than 1 is breadth first, a connectivity other than 1 weak: logged as
  // they ran. A value that is no integer refuses the line, and the run goes on.
  const struct {
    const char* line;
    const char* logged;  // nullptr: refused
  } cases[] = {{"P 3 NUMB 1 [7 1] (3)", "P 3 NUMB 1 [2 1] (3)"},
               {"P 4 NUMB 1 [1 0] (3)", "P 4 NUMB 1 [1 2] (3)"},
               {"P 5 NUMB 1 [-1 3] (3)", "P 5 NUMB 1 [2 2] (3)"},
               {"P 6 NUMB 1 [nan 1] (3)", nullptr},
               {"P 6 NUMB 1 [1 2147483648] (3)", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ui.warnings.clear();
    EXPECT_TRUE(Replay(NumberingCommands(), c.line));
    if (c.logged) {
      EXPECT_TRUE(ui.warnings.empty());
      EXPECT_EQ(LastLogLine(), c.logged);
    } else {
      EXPECT_EQ(ui.warnings, std::vector<std::string>{std::string("Error in line: ") + c.line});
    }
  }
  // Two direct runs and three accepted replays make five. The refused lines add nothing, which is
  // why both of them carry number 6.
  EXPECT_EQ(ListLength(PermutationList), 5);
}

// ---------------------------------------------------------------- Cuthill-McKee

TEST_F(NumberingsTest, CuthillMcKeeNumbersSiblingsByDegree) {
  // A path 1-2-3 started at 2: both neighbours have degree 1, the later met goes first.
  kaz path = BuildWith(3, {{1, 2, 1, true}, {2, 3, 1, true}});
  std::vector<int32_t> order = CuthillMcKeeOrder(*path, 2, ProgramRandom());
  EXPECT_EQ(std::vector<int32_t>(order.begin() + 1, order.end()), (std::vector<int32_t>{2, 1, 3}));
  // Degrees decide before the order of meeting: 4 has degree 2, 3 degree 1.
  kaz N = BuildWith(5, {{1, 4, 1, true}, {1, 3, 1, true}, {4, 5, 1, true}});
  // Vertex 2 is isolated and the only one left after the first component, so the random start has
  // a single choice and the expected order is fixed.
  order = CuthillMcKeeOrder(*N, 1, ProgramRandom());
  EXPECT_EQ(std::vector<int32_t>(order.begin() + 1, order.end()),
            (std::vector<int32_t>{1, 3, 4, 5, 2}));

  // Several components, random starts: the same as the lists and scans written out.
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    // With 30 vertices and 25 lines there are at least five components, so random starts occur
    // even when a start is given.
    kaz R = Random(seed, 30, 25, false);
    for (int32_t start : {0, 7}) {
      // The function draws from this generator and the reference from the program's own, so both
      // are seeded alike before each run.
      RandomGenerator random(seed * 77);
      const std::vector<int32_t> fast = CuthillMcKeeOrder(*R, start, random);
      SetRandomSeed(seed * 77);
      EXPECT_EQ(fast, CuthillMcKeeByLists(R, start)) << seed;
    }
  }
}

TEST_F(NumberingsTest, ReverseCuthillMcKeeCommandChecksTheStart) {
  BuildWith(3, {{1, 2, 1, true}, {2, 3, 1, true}});
  ASSERT_TRUE(ReverseCuthillMcKee(2));
  EXPECT_EQ(CurrentPermutation->vsebina, "1. RCM numbering of N1 [2] (3)");
  EXPECT_EQ(Values(CurrentPermutation), (std::vector<int32_t>{2, 1, 3}));
  EXPECT_EQ(LastLogLine(), "P 1 RCM 1 2 (3)");
  EXPECT_TRUE(Replay(NumberingCommands(), "P 2 RCM 1 4 (3)"));  // warned, the run goes on
  ASSERT_FALSE(ui.warnings.empty());
  EXPECT_EQ(ui.warnings.back(),
            "Starting vertex must be between 0 and 3.\nError in line: P 2 RCM 1 4 (3)");
  // The refused start 4 left no second permutation behind.
  EXPECT_EQ(ListLength(PermutationList), 1);
}

// ---------------------------------------------------------------- colourings

TEST_F(NumberingsTest, GreedyColoringTakesTheFirstFreeColour) {
  kaz triangle = BuildWith(3, {{1, 2, 1, true}, {2, 3, 1, true}, {3, 1, 1, true}});
  // In a triangle every vertex neighbours the other two, so three colours are needed in whatever
  // order they are visited.
  for (std::vector<int32_t> order : {std::vector<int32_t>{0, 1, 2, 3}, {0, 3, 1, 2}, {0, 2, 3, 1}}) {
    std::vector<int32_t> C(4, 0);
    EXPECT_EQ(GreedyColoring(*triangle, order, C), 3);
  }
  kaz path = BuildWith(3, {{1, 2}, {2, 3}});
  std::vector<int32_t> C(4, 0);
  EXPECT_EQ(GreedyColoring(*path, std::vector<int32_t>{0, 1, 2, 3}, C), 2);
  EXPECT_EQ(C, (std::vector<int32_t>{0, 1, 2, 1}));
  // Colours of neighbours outside 1..n do not block; a loop does not block its own vertex.
  kaz loops = BuildWith(2, {{1, 1}, {1, 2}});
  C = {0, 0, 7};
  // Vertex 2 comes first but keeps its preset colour 7. Vertex 1 ignores both that 7, which is
  // above n = 2, and its own loop, and takes 1. The return value is the largest colour, not the
  // number of colours used.
  EXPECT_EQ(GreedyColoring(*loops, std::vector<int32_t>{0, 2, 1}, C), 7);
  EXPECT_EQ(C, (std::vector<int32_t>{0, 1, 7}));

  // Every colouring is proper on random networks without loops.
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    std::mt19937 rng(seed);
    kaz N = Build(30);
    for (int k = 0; k < 90; ++k) {
      const int32_t u = 1 + static_cast<int32_t>(rng() % 30), v = 1 + static_cast<int32_t>(rng() % 30);
      // Loops are left out because no colouring can give the two ends of a loop different colours.
      if (u != v) Add(N, {u, v, 1, rng() % 2 == 0});
    }
    std::vector<int32_t> order(31);
    for (int32_t i = 0; i <= 30; ++i) order[i] = i;
    // Slot 0 stays in place. Standard libraries may shuffle differently from the same seed, which
    // does no harm here because only properness is checked.
    std::shuffle(order.begin() + 1, order.end(), rng);
    std::vector<int32_t> colours(31, 0);
    GreedyColoring(*N, order, colours);
    // A u of 0 stands for no conflict, as vertices count from 1.
    EXPECT_EQ(FindColoringConflict(*N, colours).u, 0) << seed;
  }
}

// On the path 1-2-3 the greedy order 1, 2, 3 gives colours 1, 2, 1. Completion then fills the
// zeros of a partition, and creates a new one only if there is something to fill and no two
// neighbours already clash.
TEST_F(NumberingsTest, ColoringCommands) {
  BuildWith(3, {{1, 2, 1, true}, {2, 3, 1, true}});
  Permutation({1, 2, 3});
  ASSERT_TRUE(ColorNetworkByPermutation());
  EXPECT_EQ(Values(CurrentPartition), (std::vector<int32_t>{1, 2, 1}));
  EXPECT_EQ(CurrentPartition->vsebina, "1. Coloring of N1 according to P1 (3, col.=2)");
  EXPECT_EQ(LastLogLine(), "C 1 COLORN 1 1 (3)");

  struct Case {
    std::vector<int32_t> colours;
    const char* message;  // nullptr: completed
    std::vector<int32_t> completed;
  };
  const Case cases[] = {
      {{1, 0, 1}, nullptr, {1, 2, 1}},
      {{1, 1, 0}, "Partition does not represent coloring - vertices 1 and 2 have the same color!", {}},
      {{1, 2, 1}, "Coloring is OK!", {}},
      {{-1, 0, 3}, nullptr, {-1, 1, 3}},  // negative values stay
  };
  for (const Case& c : cases) {
    ui.Clear();
    clu1* old = Partition(c.colours);
    // Counted after the input partition was added, so an unchanged length means that the command
    // itself made nothing.
    const int32_t before = ListLength(PartitionList);
    const bool made = CompleteColoring();
    EXPECT_EQ(made, c.message == nullptr);
    if (c.message) {
      ASSERT_EQ(ui.messages.size(), 1u);
      EXPECT_EQ(ui.messages[0], c.message);
      EXPECT_EQ(ListLength(PartitionList), before);
      EXPECT_EQ(CurrentPartition, old);
      continue;
    }
    EXPECT_EQ(Values(CurrentPartition), c.completed);
    EXPECT_EQ(CurrentPartition->vsebina,
              IntStr(CurrentPartition->oznaka_tabele) + ". Completed coloring C" +
                  IntStr(old->oznaka_tabele) + " of N1 according to P1 (3, col.=" +
                  IntStr(*std::max_element(c.completed.begin(), c.completed.end())) + ")");
    EXPECT_EQ(LastLogLine(), "C " + IntStr(CurrentPartition->oznaka_tabele) + " COLORE 1 1 " +
                                 IntStr(old->oznaka_tabele) + " (3)");
  }
}

// The last refusal comes from the permutation: the partition has the three entries the network
// needs, but the current permutation still has two. The one partition counted at the end is the
// test's own input.
TEST_F(NumberingsTest, ColoringRefusesWhatDoesNotFit) {
  BuildWith(3, {{1, 2}, {2, 3}});
  Permutation({1, 1, 3});  // not a permutation
  EXPECT_FALSE(ColorNetworkByPermutation());
  Permutation({1, 2});
  EXPECT_FALSE(ColorNetworkByPermutation());
  Partition({1, 0, 0});
  EXPECT_FALSE(CompleteColoring());
  EXPECT_EQ(ui.warnings, (std::vector<std::string>{"This is not a valid Permutation.",
                                                   "Network and Permutation of equal size needed.",
                                                   "Network, Partition and Permutation of equal size needed."}));
  EXPECT_EQ(ListLength(PartitionList), 1);
  EXPECT_TRUE(LogLines().empty());
}

// ---------------------------------------------------------------- core + degree, Becker

TEST_F(NumberingsTest, CoreDegreeNumberingPutsTheHigherCoresFirst) {
  // Vertices 1, 2 and 3 form a triangle and so a 2-core, while 4 hangs on a single edge and must
  // come last. The order inside the triangle is left open, hence the sort before comparing.
  BuildWith(4, {{1, 2, 1, true}, {2, 3, 1, true}, {3, 1, 1, true}, {3, 4, 1, true}});
  // Set to another value first, so that the check after the command shows it leaves the direction
  // at ModeAll.
  LineDirection = ModeIn;
  ASSERT_TRUE(CoreDegreeNumbering());
  EXPECT_EQ(LineDirection, ModeAll);
  const std::vector<int32_t> order = Values(CurrentPermutation);
  EXPECT_EQ(order.back(), 4);
  std::vector<int32_t> triangle(order.begin(), order.begin() + 3);
  std::sort(triangle.begin(), triangle.end());
  EXPECT_EQ(triangle, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(CurrentPermutation->vsebina, "1.  Core + Degree Numbering of N1 (4)");
  EXPECT_EQ(LastLogLine(), "P 1 NUMBCD 1 (4)");
}

TEST_F(NumberingsTest, BeckerPlacesSourcesThenTheBestRatio) {
  // The ratios start at 2/1, 1/1 and 1/2, so vertex 1 goes first. That leaves 2 without incoming
  // arcs, and placing 2 does the same for 3, which makes three steps.
  BuildWith(3, {{1, 2}, {2, 3}, {3, 1}, {1, 3}});
  ASSERT_TRUE(BeckerNumbering());
  EXPECT_EQ(Values(CurrentPermutation), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_NE(std::find(ui.reportLines.begin(), ui.reportLines.end(), " 3 iterations needed."),
            ui.reportLines.end());
  EXPECT_EQ(CurrentPermutation->vsebina, "1. Becker's Numbering of N1 (3)");
  EXPECT_EQ(LastLogLine(), "P 1 BECKER 1 (3)");

  BuildWith(2, {{1, 2}, {2, 1, 1, true}});
  EXPECT_FALSE(BeckerNumbering());
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Network must be directed."});

  // The same order and steps as the walks written out, on random directed networks with
  // loops and parallel arcs.
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    // Arcs only, since the command above refuses a network with an edge. Sizes run from 20 to 26
    // vertices and 31 to 70 arcs.
    kaz N = Random(seed, 20 + static_cast<int32_t>(seed % 7), 30 + static_cast<int32_t>(seed), true);
    const BeckerResult fast = BeckerOrder(*N);
    const auto [order, iterations] = BeckerByWalks(N);
    EXPECT_EQ(fast.order, order) << seed;
    EXPECT_EQ(fast.iterations, iterations) << seed;
  }
}

}  // namespace
}  // namespace omrex

/*
 * Checks the counts of 3-rings and 4-rings that lines belong to. A slow reference counter works
 * straight from the definitions and is compared with the real routines on seeded random networks;
 * small hand-made cases then fix the meaning of the kinds. The remaining tests run the commands
 * around the routines: copying or counting in place, log lines and their replay, refused line
 * kinds and the question for large networks. Counts are held by position in the network ring, so
 * the expected vectors depend on the order in which lines are added.
 */
#include "netops/rings.h"

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "model/session/options.h"
#include "netops/netops_test_support.h"
#include "netops/rings_commands.h"

namespace omrex {
namespace {

// The counts by their definitions, over every triple and quadruple of vertices. Where
// several lines join a pair, the ring goes to the first of them by relation number, then
// the latest in the network ring.
class Brute {
 public:
  // Flattens the network ring into an array once. The running number k is both the position of a
  // line and its index in lines_ and values_, so a position found by First can be used directly as
  // an index.
  explicit Brute(const net1* N) : n_(N->dimen) {
    int64_t k = 0;
    ForEachLine(N, [&](const lines* l) {
      int32_t t = 0, h = 0;
      ArcEnds(l, t, h);
      lines_.push_back({t, h, l->edge, l->nnum, k++});
    });
    // The counts add up in this member and no method clears it, so one object serves a single
    // count; the tests build a new one for each comparison.
    values_.assign(lines_.size(), 0);
  }
  // The first line from x to y (any direction with any).
  int64_t First(int32_t x, int32_t y, bool any = false) const {
    int64_t best = -1;
    for (const Line& l : lines_) {
      // An arc fits in its own direction, an edge in both, and with any set an arc fits backwards
      // too. Loops never fit, because x == y is skipped.
      const bool fits = (l.tail == x && l.head == y) || ((any || l.edge) && l.tail == y && l.head == x);
      if (!fits || x == y) continue;
      // A lower relation wins, and a later position breaks ties. With relation 2 at position 0 and
      // relation 1 at positions 3 and 5, the result is 5.
      if (best < 0 || l.relation < lines_[best].relation ||
          (l.relation == lines_[best].relation && l.position > best))
        best = l.position;
    }
    return best;
  }
  bool Arc(int32_t x, int32_t y) const { return First(x, y) >= 0; }
  bool Joined(int32_t x, int32_t y) const { return First(x, y, true) >= 0; }
  // The positions must come from a successful search: First returns -1 when no line fits, so
  // callers test Arc or Joined for the same pair beforehand.
  void Credit(std::initializer_list<int64_t> ls) {
    for (int64_t l : ls) values_[static_cast<size_t>(l)] += 1;
  }

  // Takes each line in turn as the base x->y and tries every third vertex z. Parallel base lines
  // each get their own count, whereas the other two sides go to the first line of their pair.
  std::vector<double> Rings3(int kind) {
    for (const Line& s : lines_) {
      const int32_t x = s.tail, y = s.head;
      if (x == y) continue;
      for (int32_t z = 1; z <= n_; ++z) {
        if (z == x || z == y) continue;
        if ((kind == 1 || kind == 2 || kind == 4) && Arc(x, z) && Arc(z, y)) {
          values_[static_cast<size_t>(s.position)] += 1;
          // Kind 1 counts just the shortcut x->y, while kinds 2 and 4 also credit the two arcs of
          // the path through z. With two parallel arcs 1->3 and a path 1->2->3, the arc 1->2 is
          // credited twice, once for each base.
          if (kind != 1) Credit({First(x, z), First(z, y)});
        }
        // In a cycle the base alone is credited, because the other two sides get their count when
        // their own turn as base comes. Crediting all three here would count the cycle three
        // times. The same holds for the undirected triangles of kind 5.
        if ((kind == 3 || kind == 4) && Arc(z, x) && Arc(y, z)) values_[static_cast<size_t>(s.position)] += 1;
        if (kind == 5 && Joined(x, z) && Joined(y, z)) values_[static_cast<size_t>(s.position)] += 1;
      }
    }
    return values_;
  }

  // Runs through ordered quadruples in which i and c are opposite corners and so are a and b. The
  // order conditions in the cases pick one quadruple for each ring; rings counts such choices of
  // vertices, so parallel lines do not multiply it.
  std::vector<double> Rings4(int kind, uint64_t& rings) {
    rings = 0;
    for (int32_t i = 1; i <= n_; ++i)
      for (int32_t a = 1; a <= n_; ++a)
        for (int32_t c = 1; c <= n_; ++c)
          for (int32_t b = 1; b <= n_; ++b) {
            if (i == a || i == b || i == c || a == b || a == c || b == c) continue;
            bool ring = false;
            switch (kind) {
              case 1:
                // A directed cycle can be read from any of its four corners, so i must be the
                // smallest. 1->2->3->4->1 is found just with i = 1. No condition between a and b
                // is needed, since the direction of the arcs already tells them apart.
                ring = i < a && i < b && i < c && Arc(i, a) && Arc(a, c) && Arc(c, b) && Arc(b, i);
                if (ring) Credit({First(i, a), First(a, c), First(c, b), First(b, i)});
                break;
              case 2:
                // Two paths lead from i to c. Swapping a and b gives the same ring, and a < b
                // keeps one of the two readings.
                ring = a < b && Arc(i, a) && Arc(i, b) && Arc(a, c) && Arc(b, c);
                if (ring) Credit({First(i, a), First(i, b), First(a, c), First(b, c)});
                break;
              case 3:
                // Both i and c point to both a and b, so each pair can be swapped on its own.
                // Without the two conditions such a ring would be found four times.
                ring = a < b && i < c && Arc(i, a) && Arc(i, b) && Arc(c, a) && Arc(c, b);
                if (ring) Credit({First(i, a), First(i, b), First(c, a), First(c, b)});
                break;
              case 4:
              case 6:
                // A path of three arcs i->a->c->b with the shortcut i->b. The four corners have
                // different roles, so no reading repeats and no order is required. Kind 4 credits
                // the four arcs, kind 6 the shortcut alone.
                ring = Arc(i, a) && Arc(a, c) && Arc(c, b) && Arc(i, b);
                if (ring && kind == 4) Credit({First(i, a), First(a, c), First(c, b), First(i, b)});
                if (ring && kind == 6) Credit({First(i, b)});
                break;
              case 5:
              case 7:
                // An undirected ring can be read from four corners in two directions, eight ways
                // in all. The smallest i fixes the corner and a < b the direction.
                ring = i < a && i < b && i < c && a < b && Joined(i, a) && Joined(a, c) &&
                       Joined(c, b) && Joined(b, i);
                if (ring)
                  Credit({First(i, a, true), First(a, c, true), First(c, b, true), First(b, i, true)});
                break;
            }
            rings += ring;
          }
    return values_;
  }

 private:
  struct Line {
    int32_t tail, head;
    bool edge;
    int32_t relation;
    int64_t position;
  };
  int32_t n_;
  std::vector<Line> lines_;
  std::vector<double> values_;
};

class RingsTest : public test::NetworkCommandTest {
 protected:
  // Arcs (with opposite arcs) or edges, multiple lines of several relations, and loops.
  static kaz Random(int32_t n, int32_t m, bool edges, uint32_t seed) {
    // The sequence of mt19937 is fixed by the C++ standard, so a seed named in a failure trace
    // rebuilds the same network.
    std::mt19937 rng(seed);
    kaz N = Build(n);
    for (int32_t k = 0; k < m; ++k) {
      const auto x = 1 + static_cast<int32_t>(rng() % n);
      // About one line in twelve is made a loop on purpose, besides those that arise by chance;
      // loops must not contribute to a ring.
      const auto y = rng() % 12 == 0 ? x : 1 + static_cast<int32_t>(rng() % n);
      const int32_t relation = 1 + static_cast<int32_t>(rng() % 2);
      Add(N, {x, y, 7, edges, relation});
      // Now and then the same pair gets a second line, whose relation may be equal or different,
      // so that both the relation rule and the tie rule for parallel lines come into play.
      if (rng() % 7 == 0) Add(N, {x, y, 7, edges, 1 + static_cast<int32_t>(rng() % 2)});
    }
    return N;
  }
};

TEST_F(RingsTest, ThreeRingsEqualTheDefinitions) {
  for (int kind = 1; kind <= 5; ++kind)
    for (uint32_t seed = 1; seed <= 12; ++seed) {
      SCOPED_TRACE("kind " + std::to_string(kind) + " seed " + std::to_string(seed));
      Fresh();
      // Sizes run from 3 to 11 vertices. Seed 1 gives 4 vertices and 4 + 7 % 12 = 11 draws, plus
      // the extra parallel lines. Kind 5 is undirected and gets edges; the other kinds get arcs.
      const int32_t n = 3 + static_cast<int32_t>(seed % 9);
      kaz N = Random(n, n + static_cast<int32_t>(seed * 7 % (3 * n)), kind == 5, seed * 31 + kind);
      EXPECT_EQ(Count3RingValues(*N, static_cast<Ring3Kind>(kind)).values, Brute(N).Rings3(kind));
    }
}

TEST_F(RingsTest, FourRingsEqualTheDefinitions) {
  for (int kind = 1; kind <= 7; ++kind)
    for (uint32_t seed = 1; seed <= 24; ++seed) {
      SCOPED_TRACE("kind " + std::to_string(kind) + " seed " + std::to_string(seed));
      Fresh();
      // From 4 to 9 vertices, kept small because the reference counter visits every quadruple.
      // Kind 7 is the undirected one here.
      const int32_t n = 4 + static_cast<int32_t>(seed % 6);
      kaz N = Random(n, n + static_cast<int32_t>(seed * 5 % (4 * n)), kind == 7, seed * 17 + kind);
      uint64_t rings = 0;
      const std::vector<double> expected = Brute(N).Rings4(kind, rings);
      const RingCounts r = Count4RingValues(*N, static_cast<Ring4Kind>(kind));
      EXPECT_EQ(r.values, expected);
      EXPECT_EQ(r.rings, rings);
    }
}

// The cases of the definitions, as line values in network-ring order.
TEST_F(RingsTest, Cases) {
  struct Case {
    const char* name;
    bool four;
    int kind;
    std::vector<L> lines;
    std::vector<double> values;
  };
  const L e12{1, 2, 1, true}, e23{2, 3, 1, true}, e13{1, 3, 1, true}, e24{2, 4, 1, true},
      e34{3, 4, 1, true}, e41{4, 1, 1, true};
  // In "two triangles" the edge 2-3 belongs to both 1-2-3 and 2-3-4 and so counts 2. The diamond
  // counts 0 as genealogical because that kind needs two vertices that both point to the same two
  // others, and here just vertex 1 points to 2 and 3.
  const Case cases[] = {
      {"triangle", false, 5, {e12, e23, e13}, {1, 1, 1}},
      {"two triangles", false, 5, {e12, e23, e13, e24, e34}, {1, 2, 1, 1, 1}},
      {"transitive, shortcuts", false, 1, {{1, 2}, {2, 3}, {1, 3}}, {0, 0, 1}},
      {"transitive, transitive", false, 2, {{1, 2}, {2, 3}, {1, 3}}, {1, 1, 1}},
      {"transitive, cyclic", false, 3, {{1, 2}, {2, 3}, {1, 3}}, {0, 0, 0}},
      {"cycle, cyclic", false, 3, {{1, 2}, {2, 3}, {3, 1}}, {1, 1, 1}},
      {"cycle, all", false, 4, {{1, 2}, {2, 3}, {3, 1}}, {1, 1, 1}},
      {"4-cycle", true, 7, {e12, e23, e34, e41}, {1, 1, 1, 1}},
      {"diamond", true, 2, {{1, 2}, {1, 3}, {2, 4}, {3, 4}}, {1, 1, 1, 1}},
      {"diamond, genealogical", true, 3, {{1, 2}, {1, 3}, {2, 4}, {3, 4}}, {0, 0, 0, 0}},
      {"diamond, cyclic", true, 1, {{1, 2}, {1, 3}, {2, 4}, {3, 4}}, {0, 0, 0, 0}},
      {"genealogical", true, 3, {{1, 2}, {1, 3}, {4, 2}, {4, 3}}, {1, 1, 1, 1}},
      {"transitive", true, 4, {{1, 2}, {2, 3}, {3, 4}, {1, 4}}, {1, 1, 1, 1}},
      {"shortcuts", true, 6, {{1, 2}, {2, 3}, {3, 4}, {1, 4}}, {0, 0, 0, 1}},
      {"directed 4-cycle", true, 1, {{1, 2}, {2, 3}, {3, 4}, {4, 1}}, {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    kaz N = Build(4);
    for (const L& l : c.lines) Add(N, l);
    const RingCounts r = c.four ? Count4RingValues(*N, static_cast<Ring4Kind>(c.kind))
                                : Count3RingValues(*N, static_cast<Ring3Kind>(c.kind));
    EXPECT_EQ(r.values, c.values);
  }
}

// The vertex rings of the result run by neighbour, then relation, equal keys latest first.
std::vector<std::pair<int32_t, int32_t>> RingOf(const net1* N, int32_t v) {
  std::vector<std::pair<int32_t, int32_t>> out;
  const linesp start = N->vl[v];
  // The start line is passed along on each step so that the walk round the closed ring can end.
  // Relation and value are packed as relation * 100 + value, which stays readable while counts are
  // below 100: 201 is relation 2 with count 1.
  for (linesp p = FirstLineAtInOrder(start, v, ModeAll); p; p = NextLineAtInOrder(start, p, v, ModeAll))
    out.push_back({OtherEnd(p, v), p->nnum * 100 + static_cast<int32_t>(p->val)});
  return out;
}

TEST_F(RingsTest, CommandCopiesOrChangesInPlace) {
  // Two edges join 1 and 3, one of relation 1 and one of relation 2, while 3-4 lies in no triangle
  // and must end with count 0.
  BuildWith(4, {{1, 2, 1, true}, {2, 3, 1, true}, {1, 3, 1, true}, {3, 4, 1, true}, {3, 1, 1, true, 2}});
  ASSERT_TRUE(Count3Rings(CurrentNetwork, {.kind = 5, .copy = true}));
  ASSERT_EQ(CurrentNetwork, Network(2));
  EXPECT_EQ(CurrentNetwork->vsebina, "2. Undirected 3-rings count of N1 (4)");
  // Each of the two lines 1 - 3 is in the triangle.
  EXPECT_EQ(Values(CurrentNetwork), (std::vector<double>{1, 1, 1, 0, 1}));
  EXPECT_EQ(Values(Network(1)), (std::vector<double>{1, 1, 1, 1, 1}));
  EXPECT_EQ(LastLogLine(), "N 2 RINGS3 1 [5,1] (4)");
  // The ring of 3 by neighbour and relation (value shown after the relation).
  EXPECT_EQ(RingOf(CurrentNetwork, 3),
            (std::vector<std::pair<int32_t, int32_t>>{{1, 101}, {1, 201}, {2, 101}, {4, 100}}));
  const std::vector<std::string>& report = Report().Lines();
  EXPECT_NE(std::find(report.begin(), report.end(), "Undirected 3-rings count"), report.end());
  EXPECT_NE(std::find(report.begin(), report.end(), " Now counting...."), report.end());
  EXPECT_EQ(std::count_if(report.begin(), report.end(),
                          [](const std::string& l) { return l.starts_with(" Sorting lines........ 100.00% finished. Time spent: "); }),
            1);

  // In place, by replay.
  CurrentNetwork = Network(1);
  ASSERT_TRUE(Replay(RingCommands(), "N 1 RINGS4 1 [7,0] (4)"));
  EXPECT_EQ(CurrentNetwork, Network(1));
  EXPECT_EQ(ListLength(NetworkList), 2);
  EXPECT_EQ(CurrentNetwork->vsebina, "1. Undirected 4-rings count of N1 (4)");
  EXPECT_EQ(LastLogLine(), "N 1 RINGS4 1 [7,0] (4)");
  EXPECT_NE(std::find(Report().Lines().begin(), Report().Lines().end(), " 0 Undirected 4-rings found."),
            Report().Lines().end());
}

TEST_F(RingsTest, LineKindsMustFit) {
  // One edge and one arc, so the network suits neither the directed nor the undirected kinds, and
  // the refusal names the kind of line that is in the way.
  BuildWith(3, {{1, 2, 1, true}, {2, 3}});
  for (int kind : {1, 5}) {
    ui.messages.clear();
    EXPECT_FALSE(Count3Rings(CurrentNetwork, {.kind = kind, .copy = true}));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0], kind == 5 ? "There are (some) arcs in the network. Transform them to edges first!"
                                        : "There are (some) edges in the network. Transform them to arcs first!");
  }
  EXPECT_FALSE(Count4Rings(CurrentNetwork, {.kind = 7, .copy = true}));
  EXPECT_EQ(ListLength(NetworkList), 1);
  EXPECT_TRUE(LogLines().empty());
  // Replay goes on, also after a kind outside the table, which is refused.
  EXPECT_TRUE(Replay(RingCommands(), "N 2 RINGS4 1 [2,1] (3)"));
  ui.warnings.clear();
  EXPECT_TRUE(Replay(RingCommands(), "N 2 RINGS4 1 [8,1] (3)"));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Error in line: N 2 RINGS4 1 [8,1] (3)"});
  EXPECT_EQ(ListLength(NetworkList), 1);
}

// The new-network flag of a replayed line is the routine's Boolean: 0 counts in place, any
// other number into a copy; the line logs it as given.
TEST_F(RingsTest, ReplayReadsTheNewNetworkFlagAsABoolean) {
  // A flag other than 0 makes network 2, and the log keeps 3 or -1 as read instead of turning it
  // into 1.
  const struct {
    const char* line;
    int32_t networks;
    const char* logged;
  } cases[] = {
      {"N 1 RINGS4 1 [7,0] (4)", 1, "N 1 RINGS4 1 [7,0] (4)"},
      {"N 1 RINGS4 1 [7,3] (4)", 2, "N 2 RINGS4 1 [7,3] (4)"},
      {"N 1 RINGS4 1 [7,-1] (4)", 2, "N 2 RINGS4 1 [7,-1] (4)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Fresh();
    BuildWith(4, {{1, 2, 1, true}, {2, 3, 1, true}, {3, 4, 1, true}, {4, 1, 1, true}});
    ui.warnings.clear();
    ASSERT_TRUE(Replay(RingCommands(), c.line));
    EXPECT_TRUE(ui.warnings.empty());
    EXPECT_EQ(ListLength(NetworkList), c.networks);
    EXPECT_EQ(LastLogLine(), c.logged);
  }
}

// Above the large-network limit the question decides; No counts in place.
TEST_F(RingsTest, LargeNetworkAsks) {
  // Four vertices and four lines exceed a limit of 3, so the command has to ask before it makes a
  // copy.
  Options().LargeNetworkLimit = 3;
  BuildWith(4, {{1, 2}, {2, 3}, {3, 4}, {4, 1}});
  ui.Answer("no");
  CommandRun run("Cyclic2", NewNetworkMode::Large);
  // The index relies on the order of the command table: entry 1 must be the 4-ring command, as the
  // RINGS4 in the log line confirms. The arcs form one directed cycle, so each counts 1.
  ASSERT_TRUE(RingCommands()[1].ask(run));
  EXPECT_EQ(ListLength(NetworkList), 1);
  EXPECT_EQ(Values(CurrentNetwork), (std::vector<double>{1, 1, 1, 1}));
  EXPECT_EQ(LastLogLine(), "N 1 RINGS4 1 [1,0] (4)");
}

}  // namespace
}  // namespace omrex

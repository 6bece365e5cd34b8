/*
 * Checks the commands that remove loops, merge multiple lines and pair opposite arcs, on small
 * cases and against plain pairwise walks kept here as a reference. A reference comparison builds
 * the same seeded random network twice, runs the walk on one and the command's function on the
 * other, and compares all rings as text. The commands work on CurrentNetwork, in place or on a
 * copy that becomes current, so tests hold on to the source where they need it. Removal goes in
 * two steps: a line is marked by setting k to 0, and PurgeMarkedLines takes the marked lines out
 * afterwards. The last part runs the commands from replayed text and from menus.
 */
#include "netops/simplify.h"

#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "model/commands/network_command.h"
#include "model/commands/network_reports.h"
#include "model/replay/replay_record.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/replay/replay_frame.h"
#include "model/session/report.h"
#include "netops/copies_commands.h"
#include "netops/simplify_commands.h"
#include "support/fixture.h"

namespace omrex {
namespace {

// A line as the tests see it: tail, head (i, j for an edge), kind, value, relation, label.
struct Seen {
  // The defaulted comparison covers all fields and compares the values exactly, so expected sums
  // must be ones that doubles hold without rounding.
  int32_t tail, head;
  bool edge;
  double value;
  int32_t relation = 1;
  std::string label = {};
  bool operator==(const Seen&) const = default;
};

// GoogleTest finds this function by its name and prints lines such as 1->2 7 r1 "x" when a
// comparison fails.
void PrintTo(const Seen& s, std::ostream* os) {
  *os << s.tail << (s.edge ? "-" : "->") << s.head << " " << s.value << " r" << s.relation << " \""
      << s.label << "\"";
}

// The ends of an arc are put in order by its direction, while those of an edge are shown as
// stored. A line without a label record reads as an empty label.
Seen SeeLine(const lines* p) {
  int32_t t = p->i, h = p->j;
  if (!p->edge) ArcEnds(p, t, h);
  return {t, h, p->edge, p->val, p->nnum, p->opis ? p->opis->op : std::string()};
}

std::vector<Seen> Lines(const net1* N) {
  std::vector<Seen> out;
  ForEachLine(N, [&](linesp p) { out.push_back(SeeLine(p)); });
  return out;
}

// Every ring of N as text: the network ring, then each vertex ring from its oldest line;
// values bit for bit, so that a different summation order shows.
std::string RingsText(const net1* N) {
  std::ostringstream out;
  auto put = [&](const lines* p) {
    // Copying the bits into an integer shows differences that the default output of a double
    // hides, since that rounds to six digits.
    uint64_t bits;
    std::memcpy(&bits, &p->val, sizeof bits);
    out << p->i << (p->edge ? "-" : p->smer ? ">" : "<") << p->j << ":" << p->nnum << ":" << bits
        << ":" << (p->opis ? p->opis->op : "") << ":" << p->k << " ";
  };
  ForEachLine(N, put);
  for (int32_t v = 1; v <= N->dimen; ++v) {
    out << "\n" << v << ": ";
    // The vertex rings are written as well as the network ring, because a line could be removed
    // correctly from one and leave another in a different order.
    const linesp start = N->vl[v];
    for (linesp p = FirstLineAtInOrder(start, v, ModeAll); p; p = NextLineAtInOrder(start, p, v, ModeAll))
      put(p);
  }
  return out.str();
}

// ---------------------------------------------------------------- the walks as written
// The pairwise walk of every vertex ring that the line edits must agree with.

double Combined(MergeRule rule, double a, double b) {
  // Number can share the addition with Sum because the caller has first set all values to 1, so
  // three lines give 1 + 1 + 1 = 3. Single keeps a, which is 1 for the same reason.
  switch (rule) {
    case MergeRule::Sum:
    case MergeRule::Number: return a + b;
    case MergeRule::Min: return a < b ? a : b;
    case MergeRule::Max: return a > b ? a : b;
    case MergeRule::Single: return a;
  }
  return a;
}

// The result tells whether a line was removed, not whether values changed: under Number and Single
// the values become 1 even when it returns false.
bool WalkMergeMultipleLines(net1& N, MergeRule rule) {
  if (rule == MergeRule::Number || rule == MergeRule::Single)
    ForEachLine(&N, [](linesp p) { p->val = 1; });
  bool res = false;
  for (int32_t v = 1; v <= N.dimen; ++v) {
    if (!N.vl[v]) continue;
    // The ring is circular and N.vl[v] is its newest line, so the link after it is the oldest.
    // Starting there makes the oldest line of a group the one that stays.
    const linesp stop = LinkAt(N.vl[v], v);  // the oldest
    linesp a = stop;
    do {
      // A line lies in the rings of both its ends. Handling it only at its i end stops a pair from
      // being merged twice, and marked lines are passed over.
      if (a->i == v && a->k != 0) {
        // The inner walk runs from the line after a to the end of the ring. It also stops as soon
        // as a itself is marked, which happens when a is an arc that meets an edge.
        for (linesp b = LinkAt(a, v); b != stop && a->k > 0; b = LinkAt(b, v)) {
          if (b->i != a->i || b->j != a->j || b->nnum != a->nnum) continue;
          // Two arcs with the same ends but different smer fit neither branch and both stay. An
          // arc and an edge do not combine: the arc is marked whatever its direction, and its
          // value is lost.
          if (b->smer == a->smer && b->edge == a->edge) {
            b->k = 0;
            a->val = Combined(rule, a->val, b->val);
            res = true;
          } else if (b->edge != a->edge) {
            (a->edge ? b : a)->k = 0;
            res = true;
          }
        }
      }
      a = LinkAt(a, v);
    } while (a != stop);
  }
  // Marked lines are taken out after the walk, because removing one earlier would break the links
  // that both loops still follow.
  if (res) PurgeMarkedLines(&N, 1);
  return res;
}

bool Opposite(const lines* a, const lines* b, int32_t v) {
  // Two loops at a vertex count as opposite to each other, but a loop and a line to another vertex
  // do not. Loops have to be settled first, as direction says nothing about them.
  const bool loopA = a->i == a->j, loopB = b->i == b->j;
  if (loopA || loopB) return loopA && loopB;
  // The lines must lead to the same neighbour, and one must leave v while the other does not.
  return OtherEnd(a, v) == OtherEnd(b, v) &&
         LineFitsMode(a, v, ModeOut) != LineFitsMode(b, v, ModeOut);
}

// Unlike the merging walk, this one starts at the newest line of each vertex. The start decides
// which arcs are paired and which record becomes the edge, so the order is part of the expected
// result. Relations are not compared.
void WalkPairOppositeArcs(net1& N, const OppositeArcs& how) {
  for (int32_t v = 1; v <= N.dimen; ++v) {
    const linesp newest = N.vl[v];
    if (!newest) continue;
    linesp a = newest;
    do {
      if (!a->edge && a->k > 0) {
        for (linesp b = LinkAt(a, v); b != newest; b = LinkAt(b, v)) {
          if (b->edge || b->k <= 0 || !Opposite(a, b, v)) continue;
          // With single set, arcs of equal value still become an edge, since neither is smaller or
          // larger, and that edge keeps the common value.
          if (!how.single || a->val == b->val) {
            if (!how.single)
              a->val = how.value == PairValue::Sum   ? a->val + b->val
                       : how.value == PairValue::Min ? (a->val < b->val ? a->val : b->val)
                                                     : (a->val > b->val ? a->val : b->val);
            // The record of a turns into the edge, so the edge keeps the relation, label and ring
            // place of a, and b is marked for removal.
            a->edge = true;
            a->smer = true;
            b->k = 0;
          } else {
            // The arc named here is the one to go: keeping the minimum of 3 and 5 removes the arc
            // with 5.
            const bool removeA = how.keep == KeepArc::Min ? a->val > b->val : a->val < b->val;
            (removeA ? a : b)->k = 0;
          }
          // An arc is paired with the first match and no other, so two arcs one way and one the
          // other leave an edge and an arc.
          break;
        }
      }
      a = LinkAt(a, v);
    } while (a != newest);
  }
  PurgeMarkedLines(&N, 1);
}

// Builds numbered networks and reads the session log back for the tests. The helpers add to and
// simplify CurrentNetwork, so a copying command changes what later calls act on.
class SimplifyTest : public test::OmrexTest {
 protected:
  // Network 1 of n vertices; further networks up to number `number` first.
  void Build(int32_t n, int32_t number = 1) {
    while (NextNetworkNumber < number) CreateNetwork(CurrentNetwork, 1, 0);
    // The network made here is the current one, after any one-vertex networks that were needed to
    // use up the lower numbers.
    CreateNetwork(CurrentNetwork, n, 0);
  }
  static linesp Arc(int32_t from, int32_t to, double value = 1, int32_t relation = 1,
                    std::string_view label = {}) {
    return AddLine(CurrentNetwork, LineSpec{.from = from, .to = to, .relation = relation,
                                            .value = value, .labelText = label});
  }
  static linesp Edge(int32_t from, int32_t to, double value = 1, int32_t relation = 1) {
    return AddLine(CurrentNetwork, LineSpec{.from = from, .to = to, .relation = relation,
                                            .value = value, .edge = true});
  }
  // The log file is read again on each call. Lines starting with % are remarks and are skipped, so
  // the result is the last command line, or "" when there is none.
  std::string LastLogLine() const {
    std::istringstream in(ReadFile(SessionLogFileName));
    std::string line, last;
    while (std::getline(in, line))
      if (!line.empty() && line[0] != '%') last = line;
    return last;
  }
  static bool Simplify(MergeRule mode, bool copy = false) {
    return SimplifyNetwork(CurrentNetwork, {.copy = copy, .mode = mode});
  }

  // A network of n vertices with m random lines of every kind, direction, relation 1 or 2
  // and values whose sums depend on their order; some lines are then removed and more added
  // (so that records are reused out of ring order), and with sortRings the vertex rings are
  // sorted by value.
  static void BuildRandom(uint32_t seed, int32_t n, int32_t m, bool sortRings, bool arcsOnly) {
    // All choices come from this generator, so two calls with the same arguments build equal
    // networks. The comparisons with the walks depend on that.
    std::mt19937 rng(seed);
    CreateNetwork(CurrentNetwork, n, 0);
    // The large values make sums depend on their order: 1e16 + 0.1 - 1e16 gives 0, but 1e16 - 1e16
    // + 0.1 gives 0.1. The repeated 2.0 makes equal values more frequent, which pairing treats
    // differently.
    const double values[] = {0.1, 0.2, 0.3, 1e16, -1e16, 3.5, 2.0, 2.0};
    auto add = [&](int32_t count) {
      for (int32_t k = 0; k < count; ++k) {
        const auto u = static_cast<int32_t>(rng() % n) + 1;
        // About one line in six is made a loop on purpose, besides those that arise when both ends
        // happen to be drawn alike.
        const auto w = rng() % 6 == 0 ? u : static_cast<int32_t>(rng() % n) + 1;
        AddLine(CurrentNetwork,
                LineSpec{.from = u,
                         .to = w,
                         .relation = rng() % 4 == 0 ? 2 : 1,
                         .value = values[rng() % 8],
                         .edge = !arcsOnly && rng() % 4 == 0,
                         .labelText = rng() % 3 == 0 ? std::string_view("x") : std::string_view()});
      }
    };
    add(m);
    ForEachLine(CurrentNetwork, [&](linesp p) {
      // Setting k to 0 marks about a fifth of the lines for the purge that follows. The lines
      // added after it bring the reused records.
      if (rng() % 5 == 0) p->k = 0;
    });
    PurgeMarkedLines(CurrentNetwork, 1);
    add(m / 2);
    if (sortRings) SortVertexRingsByValue(0, rng() % 2 ? 1 : 2);
  }
};

// ---------------------------------------------------------------- merging

TEST_F(SimplifyTest, MergeRulesCombineAGroupOfThreeArcs) {
  const struct {
    MergeRule rule;
    double value;
    const char* label;
    const char* log;
  } cases[] = {
      {MergeRule::Sum, 10, "2. Simplification (SUM) of N1 (3)", "N 2 SIMPLS 1 (3)"},
      {MergeRule::Number, 3, "2. Simplification (NUM) of N1 (3)", "N 2 SIMPLD 1 (3)"},
      {MergeRule::Min, 2, "2. Simplification (MIN) of N1 (3)", "N 2 SIMPLMIN 1 (3)"},
      {MergeRule::Max, 5, "2. Simplification (MAX) of N1 (3)", "N 2 SIMPLMAX 1 (3)"},
      {MergeRule::Single, 1, "2. Simplification (Single Line) of N1 (3)", "N 2 SIMPLSINGLE 1 (3)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.log);
    // Each case starts from nothing, so the source is network 1 and the copy network 2, as the
    // labels and log lines expect.
    ResetGlobals();
    Build(3);
    // The group holds 2, 3 and 5: the sum is 10, the number 3, the minimum 2 and the maximum 5.
    // The arc 2->3 lies between them to show that members need not be neighbours in the ring.
    Arc(1, 2, 2, 1, "first");
    Arc(1, 2, 3, 1, "second");
    Arc(2, 3, 7);
    Arc(1, 2, 5);
    ASSERT_TRUE(Simplify(c.rule, true));
    EXPECT_EQ(CurrentNetwork->vsebina, c.label);
    EXPECT_EQ(LastLogLine(), c.log);
    // The group's first line stays, with its label; the other lines keep their order.
    const double other = c.rule == MergeRule::Number || c.rule == MergeRule::Single ? 1 : 7;
    EXPECT_EQ(Lines(CurrentNetwork), (std::vector<Seen>{{1, 2, false, c.value, 1, "first"},
                                                        {2, 3, false, other}}));
    EXPECT_EQ(CountLines(NetworkList), 4);  // the source is untouched
  }
}

TEST_F(SimplifyTest, OnlyLinesOfOneKindDirectionAndRelationAreMultiple) {
  const struct {
    const char* name;
    std::vector<Seen> lines;
    std::vector<Seen> expected;
  } cases[] = {
      {"opposite arcs", {{1, 2, false, 1}, {2, 1, false, 2}}, {{1, 2, false, 1}, {2, 1, false, 2}}},
      {"relations 1 and 2", {{1, 2, false, 1, 1}, {1, 2, false, 2, 2}},
       {{1, 2, false, 1, 1}, {1, 2, false, 2, 2}}},
      // An arc beside an edge of its relation goes, in either direction and order.
      {"edge then arc", {{1, 2, true, 4}, {1, 2, false, 7}}, {{1, 2, true, 4}}},
      {"arc then edge", {{2, 1, false, 7}, {1, 2, true, 4}}, {{1, 2, true, 4}}},
      // Arcs merged before they meet the edge go with their sum.
      {"arcs, edge, edge, arc",
       {{1, 2, false, 1}, {1, 2, false, 2}, {1, 2, true, 4}, {2, 1, true, 8}, {2, 1, false, 16}},
       {{1, 2, true, 12}}},
      {"edge of another relation", {{1, 2, true, 4, 2}, {1, 2, false, 7, 1}},
       {{1, 2, true, 4, 2}, {1, 2, false, 7, 1}}},
      {"loop arcs", {{3, 3, false, 1}, {3, 3, false, 2}, {3, 3, true, 4}},
       {{3, 3, true, 4}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetGlobals();
    Build(3);
    // Lines are added in the order given, which matters for the cases that differ only in whether
    // the arc or the edge comes first.
    for (const Seen& s : c.lines)
      AddLine(CurrentNetwork, LineSpec{.from = s.tail, .to = s.head, .relation = s.relation,
                                       .value = s.value, .edge = s.edge});
    // Simplify must report a change exactly when the expected list is shorter than the input. In
    // the case of five lines the edges give 4 + 8 = 12, and the arcs with 1, 2 and 16 leave
    // nothing behind.
    const bool merged = c.lines.size() != c.expected.size();
    EXPECT_EQ(Simplify(MergeRule::Sum), merged);
    EXPECT_EQ(Lines(CurrentNetwork), c.expected);
  }
}

TEST_F(SimplifyTest, EveryRuleKeepsTheEdgeBesideAnArc) {
  // The loop runs over the numeric values of MergeRule. Rules 2 and 5 are those that set values to
  // 1, so the edge ends with 1 under them and with its own 4 under the rest.
  for (int rule = 1; rule <= 5; ++rule) {
    ResetGlobals();
    Build(2);
    Edge(1, 2, 4);
    Arc(1, 2, 7);
    ASSERT_TRUE(Simplify(static_cast<MergeRule>(rule)));
    const double value = rule == 2 || rule == 5 ? 1 : 4;
    EXPECT_EQ(Lines(CurrentNetwork), (std::vector<Seen>{{1, 2, true, value}})) << rule;
  }
}

TEST_F(SimplifyTest, LoopsModeRemovesEveryLoopAndNothingElse) {
  Build(3);
  Arc(3, 3, 1);
  Arc(3, 3, 2);
  Edge(2, 2, 5);
  Arc(1, 2, 3);
  Arc(1, 2, 3);
  // Both loop arcs and the loop edge go, while the two equal arcs 1->2 stay, as this mode does not
  // look for multiple lines.
  ASSERT_TRUE(SimplifyNetwork(CurrentNetwork, {.copy = true, .loops = true}));
  EXPECT_EQ(CurrentNetwork->vsebina, "2. Deleted loops in N1 (3)");
  EXPECT_EQ(LastLogLine(), "N 2 DLOOPS 1 (3)");
  EXPECT_EQ(Lines(CurrentNetwork), (std::vector<Seen>{{1, 2, false, 3}, {1, 2, false, 3}}));
  // The merge modes keep loops, merging them only with their like.
  CurrentNetwork = NetworkList;
  // The run is on the source again, the first network of the list. The loop arcs merge to 1 + 2 =
  // 3 and the arcs 1->2 to 6, and the loop edge has nothing to merge with.
  ASSERT_TRUE(Simplify(MergeRule::Sum));
  EXPECT_EQ(Lines(CurrentNetwork),
            (std::vector<Seen>{{3, 3, false, 3}, {2, 2, true, 5}, {1, 2, false, 6}}));
}

TEST_F(SimplifyTest, NothingToRemoveInPlaceStillLogsAndSetsOnes) {
  // The network gets number 3, so the log lines show that its number is written rather than its
  // place among the test's networks.
  Build(4, 3);
  Arc(1, 2, 5);
  Arc(2, 1, 7);
  const std::string label = CurrentNetwork->vsebina;
  EXPECT_FALSE(SimplifyNetwork(CurrentNetwork, {.loops = true}));
  EXPECT_EQ(CurrentNetwork->vsebina, label);
  EXPECT_EQ(LastLogLine(), "N 3 DLOOPS 3 (4)");
  // Opposite arcs are not multiple lines, so the call returns false. Their values 5 and 7 are
  // nevertheless replaced by 1, and the command is logged.
  EXPECT_FALSE(Simplify(MergeRule::Number));
  EXPECT_EQ(LastLogLine(), "N 3 SIMPLD 3 (4)");
  EXPECT_EQ(Lines(CurrentNetwork), (std::vector<Seen>{{1, 2, false, 1}, {2, 1, false, 1}}));
  EXPECT_EQ(CurrentNetwork->vsebina, label);
}

TEST_F(SimplifyTest, NothingToRemoveOnACopyLeavesNoNetworkButUsesItsNumber) {
  Build(4);
  Arc(1, 2, 5);
  const kaz source = CurrentNetwork;
  const int32_t next = NextNetworkNumber;
  const std::string logBefore = ReadFile(SessionLogFileName);
  // The copy is made before it is known whether anything can be merged. It is then discarded and
  // the source made current again, but the number it took is not given back.
  EXPECT_FALSE(Simplify(MergeRule::Sum, true));
  EXPECT_EQ(CurrentNetwork, source);
  EXPECT_EQ(ListLength(NetworkList), 1);
  EXPECT_EQ(NextNetworkNumber, next + 1);
  EXPECT_EQ(LastLogLine(), "");
  EXPECT_EQ(Lines(source), (std::vector<Seen>{{1, 2, false, 5}}));
}

TEST_F(SimplifyTest, RemoveLoopsAndMultipleLinesReportsButNeitherLabelsNorLogs) {
  Build(3);
  Arc(1, 2, 1);
  Arc(1, 2, 2);
  const std::string label = CurrentNetwork->vsebina;
  // The second argument chooses the job: false merges multiple lines, true removes loops. There
  // are no loops, so the second call returns false, yet both leave their heading in the report.
  ASSERT_TRUE(RemoveLoopsAndMultipleLines(CurrentNetwork, false, MergeRule::Sum));
  EXPECT_FALSE(RemoveLoopsAndMultipleLines(CurrentNetwork, true, MergeRule::Sum));
  EXPECT_EQ(CurrentNetwork->vsebina, label);
  EXPECT_EQ(LastLogLine(), "");
  const std::vector<std::string>& report = Report().Lines();
  EXPECT_NE(std::find(report.begin(), report.end(), "Removing multiple lines"), report.end());
  EXPECT_NE(std::find(report.begin(), report.end(), "Removing loops"), report.end());
  EXPECT_NE(std::find(report.begin(), report.end(), " 100.00% finished."), report.end());
  EXPECT_FALSE(Report().commandRunning);
  EXPECT_EQ(Lines(CurrentNetwork), (std::vector<Seen>{{1, 2, false, 3}}));
}

// The grouped walk keeps the same line, values bit for bit and the same order of every
// ring as the pairwise walk, on rings in insertion order, with reused records, and sorted.
TEST_F(SimplifyTest, MergingAgreesWithThePairwiseWalk) {
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    for (int rule = 1; rule <= 5; ++rule) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << " rule " << rule);
      ResetGlobals();
      // With 2 to 8 vertices and 40 lines plus the later additions, lines between the same ends
      // are frequent, so groups of several lines are common.
      const int32_t n = 2 + static_cast<int32_t>(seed % 7);
      const bool sort = seed % 3 == 0;
      BuildRandom(seed, n, 40, sort, false);
      kaz walked = CurrentNetwork;
      BuildRandom(seed, n, 40, sort, false);
      kaz grouped = CurrentNetwork;
      // The comparison has meaning only if both networks start out equal, down to the order of
      // their rings.
      ASSERT_EQ(RingsText(walked), RingsText(grouped));
      const bool expected = WalkMergeMultipleLines(*walked, static_cast<MergeRule>(rule));
      // MergeMultipleLines returns a number and the walk only whether something was removed, so
      // the number is compared with 0.
      EXPECT_EQ(MergeMultipleLines(*grouped, static_cast<MergeRule>(rule)) > 0, expected);
      EXPECT_EQ(RingsText(grouped), RingsText(walked));
    }
  }
}

TEST_F(SimplifyTest, AStarOfDuplicateLinesSimplifies) {
  Build(2001);
  // The duplicates of a leaf lie 2000 lines apart in the ring of vertex 1. Comparing in pairs
  // would take about ten million steps there; the result is one arc for each leaf with 1 + 2 + 3 =
  // 6.
  for (int32_t round = 1; round <= 3; ++round)
    for (int32_t leaf = 2; leaf <= 2001; ++leaf) Arc(1, leaf, round);
  ASSERT_TRUE(Simplify(MergeRule::Sum));
  ASSERT_EQ(CountLines(CurrentNetwork), 2000);
  ForEachLine(CurrentNetwork, [](linesp p) { EXPECT_EQ(p->val, 6); });
}

// ---------------------------------------------------------------- opposite arcs

TEST_F(SimplifyTest, BidirectedArcsBecomeOneEdge) {
  const struct {
    PairValue mode;
    double value;
    const char* label;
    const char* log;
  } cases[] = {
      {PairValue::Sum, 8, "2. Bidirected Arcs to Edges (SUM) of N1 (2)", "N 2 BATOESUM 1 (2)"},
      {PairValue::Min, 3, "2. Bidirected Arcs to Edges (MIN) of N1 (2)", "N 2 BATOEMIN 1 (2)"},
      {PairValue::Max, 5, "2. Bidirected Arcs to Edges (MAX) of N1 (2)", "N 2 BATOEMAX 1 (2)"},
  };
  for (const auto& c : cases) {
    ResetGlobals();
    Build(2);
    // The two arcs have different relations and are paired all the same, which separates this
    // command from the merging of multiple lines.
    Arc(1, 2, 3, 1);
    Arc(2, 1, 5, 2);
    ASSERT_TRUE(BidirectedArcsToEdges(CurrentNetwork, {.copy = true, .mode = c.mode}));
    EXPECT_EQ(CurrentNetwork->vsebina, c.label);
    EXPECT_EQ(LastLogLine(), c.log);
    // The edge takes the relation of the arc met first at vertex 1: its newest line.
    EXPECT_EQ(Lines(CurrentNetwork), (std::vector<Seen>{{1, 2, true, c.value, 2}}));
  }
  // Without log the report block is written all the same, and the label.
  ResetGlobals();
  Build(4);
  Arc(4, 4, 1);
  Arc(4, 4, 2);
  Arc(1, 2, 1);
  Arc(1, 2, 1);
  Arc(2, 1, 1);
  const std::string log = ReadFile(SessionLogFileName);
  // The network is changed in place, so its label keeps number 1. Turning the log off leaves out
  // the command line but not the remark line of the report.
  ASSERT_TRUE(BidirectedArcsToEdges(CurrentNetwork, {.mode = PairValue::Sum, .log = false}));
  EXPECT_EQ(ReadFile(SessionLogFileName), log + "% Converting bidirectional Arcs to Edges\n");
  EXPECT_EQ(CurrentNetwork->vsebina, "1. Bidirected Arcs to Edges (SUM) of N1 (4)");
  // Two loop arcs make an edge loop; the newest line at 1 pairs with the oldest 1->2.
  EXPECT_EQ(Lines(CurrentNetwork),
            (std::vector<Seen>{{4, 4, true, 3}, {1, 2, false, 1}, {1, 2, true, 2}}));
}

TEST_F(SimplifyTest, BidirectedArcsToSingleArcKeepsTheChosenArc) {
  // With values 3 and 5 the chosen arc stays with its direction, so Max leaves 2->1. With 4 and 4
  // there is nothing to choose and both modes make an edge.
  const struct {
    KeepArc mode;
    double forward, backward;
    Seen kept;
    const char* log;
  } cases[] = {
      {KeepArc::Min, 3, 5, {1, 2, false, 3}, "N 1 BATOAMIN 1 (2)"},
      {KeepArc::Max, 3, 5, {2, 1, false, 5}, "N 1 BATOAMAX 1 (2)"},
      {KeepArc::Min, 4, 4, {1, 2, true, 4}, "N 1 BATOAMIN 1 (2)"},
      {KeepArc::Max, 4, 4, {1, 2, true, 4}, "N 1 BATOAMAX 1 (2)"},
  };
  for (const auto& c : cases) {
    ResetGlobals();
    Build(2);
    Arc(1, 2, c.forward);
    Arc(2, 1, c.backward);
    ASSERT_TRUE(BidirectedArcsToSingleArc(CurrentNetwork, false, c.mode));
    EXPECT_EQ(LastLogLine(), c.log);
    EXPECT_EQ(Lines(CurrentNetwork), std::vector<Seen>{c.kept});
  }
  EXPECT_EQ(CurrentNetwork->vsebina, "1. Max of Bidirected Arcs of N1 (2)");
}

TEST_F(SimplifyTest, BidirectedArcsToSingleArcRefusesMultipleLinesBeforeCopying) {
  const struct {
    const char* name;
    std::vector<Seen> lines;
  } cases[] = {
      {"two arcs one way", {{1, 2, false, 1}, {1, 2, false, 2}, {2, 1, false, 3}}},
      {"an edge and an arc", {{1, 2, true, 1}, {1, 2, false, 2}}},
      {"an edge and the opposite arc", {{1, 2, true, 1}, {2, 1, false, 2}}},
      {"two loops", {{2, 2, false, 1}, {2, 2, false, 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetGlobals();
    Build(2);
    for (const Seen& s : c.lines)
      AddLine(CurrentNetwork, LineSpec{.from = s.tail, .to = s.head, .value = s.value, .edge = s.edge});
    // The next number is noted because a copy would use it up even if it were discarded. That it
    // is unchanged shows the check comes before the copy.
    const int32_t next = NextNetworkNumber;
    ui.messages.clear();
    // The command needs at most one line from a vertex to another in each direction. An edge
    // counts in both, so an edge with an arc either way is refused, and so are two loops.
    EXPECT_FALSE(BidirectedArcsToSingleArc(CurrentNetwork, true, KeepArc::Min));
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Remove multiple lines first!"});
    EXPECT_EQ(NextNetworkNumber, next);
    EXPECT_EQ(ListLength(NetworkList), 1);
    EXPECT_EQ(Lines(CurrentNetwork), c.lines);
    EXPECT_FALSE(Report().commandRunning);
  }
}

TEST_F(SimplifyTest, PairingAgreesWithThePairwiseWalk) {
  const OppositeArcs ways[] = {{.single = false, .value = PairValue::Sum},
                               {.single = false, .value = PairValue::Min},
                               {.single = false, .value = PairValue::Max},
                               {.single = true, .keep = KeepArc::Max},
                               {.single = true, .keep = KeepArc::Min}};
  int singleRuns = 0;
  for (uint32_t seed = 1; seed <= 80; ++seed) {
    for (const OppositeArcs& how : ways) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << " single " << how.single);
      ResetGlobals();
      // Single arcs need networks without multiple lines: sparse ones of arcs only.
      const int32_t n = how.single ? 12 : 2 + static_cast<int32_t>(seed % 6);
      const int32_t m = how.single ? 8 : 40;
      BuildRandom(seed, n, m, seed % 3 == 0, how.single);
      kaz walked = CurrentNetwork;
      BuildRandom(seed, n, m, seed % 3 == 0, how.single);
      kaz paired = CurrentNetwork;
      // Random networks can still contain multiple lines, which the single ways do not accept, so
      // those are passed over here.
      if (how.single && HasMultipleOutLines(*paired)) continue;
      singleRuns += how.single;
      WalkPairOppositeArcs(*walked, how);
      PairOppositeArcs(*paired, how);
      EXPECT_EQ(RingsText(paired), RingsText(walked));
    }
  }
  // Two of the ways are single, giving 160 possible runs over 80 seeds. This check fails if so
  // many were passed over that the comparison would show little.
  EXPECT_GT(singleRuns, 20);
}

// ---------------------------------------------------------------- records

const CommandRecord& RecordOf(std::string_view keyword) {
  // The keyword has to match in full here, while Replay below also accepts records that match by
  // prefix.
  for (const CommandRecord& r : SimplifyCommands())
    if (r.keyword == keyword) return r;
  throw std::logic_error("no record");
}

bool Replay(std::string_view text) {
  MacroLine line(text);
  const CommandRecord* record = nullptr;
  // The loop does not stop at a match, so the last fitting record is used. A text whose keyword
  // fits no record gives false.
  for (const CommandRecord& r : SimplifyCommands())
    if (line.Keyword() == r.keyword || (r.prefix && line.Keyword().starts_with(r.keyword)))
      record = &r;
  return record && ReplayLineOfRecord(*record, line, MacroSlotOffsets{});
}

TEST_F(SimplifyTest, ReplayFailsOnlyACopyThatRemovedNothing) {
  Build(40);
  Build(40);  // network 2, current
  Arc(1, 2, 1);
  // Source and target number are both 2, so the command works in place, and finding nothing to
  // merge is no failure.
  EXPECT_TRUE(Replay("N 2 SIMPLS 2 (40)"));
  EXPECT_EQ(ListLength(NetworkList), 2);
  ui.messages.clear();
  // Target 3 differs from source 2, so this asks for a copy. Nothing is merged, the copy is
  // dropped and the replay reports failure.
  EXPECT_FALSE(Replay("N 3 SIMPLS 2 (40)"));
  EXPECT_EQ(ui.messages, std::vector<std::string>{"No multiple lines."});
  EXPECT_EQ(ListLength(NetworkList), 2);
  Arc(1, 2, 4);
  // The result is network 4 although the line says 3, because the dropped copy used that number.
  // The maximum of 1 and 4 is 4.
  EXPECT_TRUE(Replay("N 3 SIMPLMAX 2 (40)"));
  EXPECT_EQ(CurrentNetwork->vsebina, "4. Simplification (MAX) of N2 (40)");
  EXPECT_EQ(Lines(CurrentNetwork), (std::vector<Seen>{{1, 2, false, 4}}));
}

// The rule is read from the keyword; that of BATOA is characters 6 to 8, whatever follows
// them. The copy keeps the line of each pair the rule gives and logs the keyword of that
// rule.
TEST_F(SimplifyTest, ReplayReadsTheRuleFromTheKeyword) {
  const std::vector<Seen> arcs = {
      {1, 2, false, 5}, {2, 1, false, 2}, {2, 3, false, 7}, {3, 2, false, 9}};
  // The pairs are 5 against 2 and 7 against 9. The smaller arcs are 2->1 and 2->3, the larger 1->2
  // and 3->2, so a wrong rule shows in both pairs.
  const std::vector<Seen> smaller = {{2, 1, false, 2}, {2, 3, false, 7}};
  const std::vector<Seen> larger = {{1, 2, false, 5}, {3, 2, false, 9}};
  const struct {
    const char* line;
    bool ok;
    std::vector<Seen> lines;
    const char* logged;  // nullptr: nothing made, nothing logged
  } cases[] = {
      {"N 2 BATOESUM 1 (3)", true, {{1, 2, true, 7}, {2, 3, true, 16}}, "N 2 BATOESUM 1 (3)"},
      {"N 2 BATOEMIN 1 (3)", true, {{1, 2, true, 2}, {2, 3, true, 7}}, "N 2 BATOEMIN 1 (3)"},
      {"N 2 BATOEMAX 1 (3)", true, {{1, 2, true, 5}, {2, 3, true, 9}}, "N 2 BATOEMAX 1 (3)"},
      {"N 2 BATOAMIN 1 (3)", true, smaller, "N 2 BATOAMIN 1 (3)"},
      {"N 2 BATOAMAX 1 (3)", true, larger, "N 2 BATOAMAX 1 (3)"},
      {"N 2 BATOA45MAX 1 (3)", true, larger, "N 2 BATOAMAX 1 (3)"},
      {"N 2 BATOAMAXX 1 (3)", true, larger, "N 2 BATOAMAX 1 (3)"},
      {"N 2 BATOAMINIMUM 1 (3)", true, smaller, "N 2 BATOAMIN 1 (3)"},
      {"N 2 BATOAMIN2 1 (3)", true, smaller, "N 2 BATOAMIN 1 (3)"},
      // An ending that names no value rule is refused, changes nothing, and the run goes on;
      // an ending of BATOA other than MAX keeps the smaller arc.
      {"N 2 BATOEXYZ 1 (3)", true, arcs, nullptr},
      {"N 2 BATOE 1 (3)", true, arcs, nullptr},
      {"N 2 BATOA 1 (3)", true, smaller, "N 2 BATOAMIN 1 (3)"},
      {"N 2 BATOAXYZ 1 (3)", true, smaller, "N 2 BATOAMIN 1 (3)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ResetGlobals();
    Build(3);
    Arc(1, 2, 5);
    Arc(2, 1, 2);
    Arc(2, 3, 7);
    Arc(3, 2, 9);
    const std::string logBefore = LastLogLine();
    // A refused ending still returns true, so the return value does not tell whether it did
    // anything. The number of the current network and the log show that.
    EXPECT_EQ(Replay(c.line), c.ok);
    EXPECT_EQ(Lines(CurrentNetwork), c.lines);
    EXPECT_EQ(CurrentNetwork->oznaka_tabele, c.logged ? 2 : 1);
    EXPECT_EQ(LastLogLine(), c.logged ? c.logged : logBefore);
  }
}

TEST_F(SimplifyTest, MenuRunShowsTheMessageAndRestoresTheNetwork) {
  Build(3);
  Arc(1, 2);
  const kaz source = CurrentNetwork;
  ui.Answer("Yes");
  CommandRun run("Loops1", NewNetworkMode::Always);
  // The dialog reports failure when there are no loops. The copy asked for by "Yes" is gone and
  // the source is current again.
  EXPECT_FALSE(RecordOf("DLOOPS").ask(run));
  EXPECT_EQ(ui.messages, std::vector<std::string>{"No loops."});
  EXPECT_EQ(CurrentNetwork, source);
  EXPECT_EQ(ListLength(NetworkList), 1);
}

// Arcs->Edges > All, then "Remove multiple lines?".
TEST_F(SimplifyTest, ArcsToEdgesThenSimplifiesByTheAnswer) {
  const CommandRecord* atoe = nullptr;
  for (const CommandRecord& r : CopyCommands())
    if (r.keyword == "ATOE") atoe = &r;
  ASSERT_NE(atoe, nullptr);
  // The conversion turns 3 and 5 into two edges 1-2, so the answers give 3 + 5 = 8, the number 2,
  // the minimum 3, the maximum 5 or a single 1. Answer 0 leaves both edges in place.
  const struct {
    const char* answer;
    const char* label;
    std::vector<Seen> lines;
    std::vector<std::string> messages;
  } cases[] = {
      {"0", "2. Arcs to Edges of N1 (3)", {{1, 2, true, 3}, {1, 2, true, 5}, {2, 3, true, 1}}, {}},
      {"1", "2. Symmetrizing (SUM) of N1 (3)", {{1, 2, true, 8}, {2, 3, true, 1}}, {}},
      {"2", "2. Symmetrizing (NUM) of N1 (3)", {{1, 2, true, 2}, {2, 3, true, 1}}, {}},
      {"3", "2. Symmetrizing (MIN) of N1 (3)", {{1, 2, true, 3}, {2, 3, true, 1}}, {}},
      {"4", "2. Symmetrizing (MAX) of N1 (3)", {{1, 2, true, 5}, {2, 3, true, 1}}, {}},
      {"5", "2. Symmetrizing (Single) of N1 (3)", {{1, 2, true, 1}, {2, 3, true, 1}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    ResetGlobals();
    Build(3);
    Arc(1, 2, 3);
    Arc(2, 1, 5);
    Arc(3, 2, 1);
    // The first answer decides whether a new network is made, the second how multiple lines are
    // treated, so they have to be queued in this order.
    ui.Answer("Yes");
    ui.Answer(c.answer);
    CommandRun run("All6", NewNetworkMode::Always);
    EXPECT_TRUE(atoe->ask(run));
    EXPECT_EQ(CurrentNetwork->vsebina, c.label);
    EXPECT_EQ(Lines(CurrentNetwork), c.lines);
    EXPECT_EQ(ui.messages, c.messages);
  }
  // Nothing merged: the message, and the label all the same; the log holds both lines.
  ResetGlobals();
  Build(3);
  Arc(1, 2, 3);
  // "No" keeps the work in the source, which is why the label and the log line name network 1. One
  // arc gives one edge, so there is nothing to merge, yet the command succeeds.
  ui.Answer("No");
  ui.Answer("1");
  CommandRun run("All6", NewNetworkMode::Always);
  EXPECT_TRUE(atoe->ask(run));
  EXPECT_EQ(ui.messages, std::vector<std::string>{"No multiple lines."});
  EXPECT_EQ(CurrentNetwork->vsebina, "1. Symmetrizing (SUM) of N1 (3)");
  EXPECT_EQ(LastLogLine(), "N 1 SIMPLS 1 (3)");
}

}  // namespace
}  // namespace omrex

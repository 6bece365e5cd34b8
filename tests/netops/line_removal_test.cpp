/*
 * Runs the commands that remove or rank lines on small networks and checks the lines left, the
 * network's label and the last log line. Builders and commands share the global CurrentNetwork: a
 * helper fills it, a command leaves its result there, and the test reads it back. Lines are turned
 * into plain Seen values so that they can be compared with written-out lists. Some tests enter
 * through Replay with a log line, others through a record's dialog with answers queued in ui.
 * Table tests call ResetGlobals before each case, because the expected texts contain network
 * numbers that must start again at 1.
 */
#include "netops/line_removal.h"

#include <sstream>
#include <string>
#include <vector>

#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/replay/replay_record.h"
#include "model/replay/replay_frame.h"
#include "model/session/command_memory.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "netops/line_removal_commands.h"
#include "support/fixture.h"

namespace omrex {
namespace {

// A line reduced to values, so that expected lists need no pointers. For an arc, tail and head
// follow its direction; for an edge they are the ends as stored, so {2, 5, true, 3} does not equal
// {5, 2, true, 3}. Values are compared exactly, without tolerance.
struct Seen {
  int32_t tail, head;
  bool edge;
  double value;
  // The default lets an expected line leave the label out; such an entry then matches only a line
  // without label text.
  std::string label = {};
  bool operator==(const Seen&) const = default;
};

void PrintTo(const Seen& s, std::ostream* os) {
  *os << s.tail << (s.edge ? "-" : "->") << s.head << " " << s.value << " \"" << s.label << "\"";
}

// The stored ends i and j need not be tail and head, so for an arc ArcEnds sets t and h from its
// direction. An edge has no direction and skips this step. A line without a label object gives an
// empty label.
Seen SeeLine(const lines* p) {
  int32_t t = p->i, h = p->j;
  if (!p->edge) ArcEnds(p, t, h);
  return {t, h, p->edge, p->val, p->opis ? p->opis->op : std::string()};
}

// Gives the lines in network-ring order, which for the networks built here is the order of the Arc
// and Edge calls; the expected lists rely on that.
std::vector<Seen> Lines(const net1* N) {
  std::vector<Seen> out;
  ForEachLine(N, [&](linesp p) { out.push_back(SeeLine(p)); });
  return out;
}

// The arcs leaving v, from the oldest line of its ring.
std::vector<Seen> LeavingInRing(const net1* N, int32_t v) {
  std::vector<Seen> out;
  // The start of the ring goes into each step along with the current line, because the lines form
  // a closed ring and the walk needs a fixed point to know when it has gone round.
  const linesp start = N->vl[v];
  for (linesp p = FirstLineAtInOrder(start, v, ModeOut); p; p = NextLineAtInOrder(start, p, v, ModeOut))
    out.push_back(SeeLine(p));
  return out;
}

class LineRemovalTest : public test::OmrexTest {
 protected:
  // One-vertex networks use up the numbers below the wanted one. If the next number is already
  // that high the loop does nothing, so two plain calls of Build after a reset give networks 1 and
  // 2.
  void Build(int32_t n, int32_t number = 1) {
    while (NextNetworkNumber < number) CreateNetwork(CurrentNetwork, 1, 0);
    CreateNetwork(CurrentNetwork, n, 0);
  }
  static void Arc(int32_t from, int32_t to, double value = 1, std::string_view label = {}) {
    AddLine(CurrentNetwork, LineSpec{.from = from, .to = to, .value = value, .labelText = label});
  }
  static void Edge(int32_t from, int32_t to, double value = 1) {
    AddLine(CurrentNetwork, LineSpec{.from = from, .to = to, .value = value, .edge = true});
  }
  // Log lines that start with % and empty ones are passed over. The result is empty if no other
  // line exists. The file is read afresh on each call, so a text kept from before a command can be
  // compared with the one after it.
  std::string LastLogLine() const {
    std::istringstream in(ReadFile(SessionLogFileName));
    std::string line, last;
    while (std::getline(in, line))
      if (!line.empty() && line[0] != '%') last = line;
    return last;
  }
  // Finds the record by the keyword in the line and runs it. False also comes back when no record
  // has the keyword, so a true result shows that the keyword is known to LineRemovalCommands.
  static bool Replay(std::string_view text) {
    MacroLine line(text);
    for (const CommandRecord& r : LineRemovalCommands())
      if (line.Keyword() == r.keyword) return ReplayLineOfRecord(r, line, MacroSlotOffsets{});
    return false;
  }
  // Looks a record up by a menu item it serves rather than by its log keyword. An unknown item
  // throws, since there is no record to refer to.
  static const CommandRecord& RecordServing(std::string_view item) {
    for (const CommandRecord& r : LineRemovalCommands())
      for (std::string_view i : r.items)
        if (i == item) return r;
    throw std::logic_error("no record");
  }
  // Out of vertex 1 the values 5, 1, 3, 3 (labelled a to d), and arcs into 1 and out of 2.
  void BuildFourArcs() {
    // The equal values of c and d test ties at vertex 1. The arc "in" has the highest value, 7,
    // but leaves vertex 2: if a command counted it at vertex 1, it would take first place there in
    // descending order and shift the others.
    Build(4);
    Arc(1, 2, 5, "a");
    Arc(1, 3, 1, "b");
    Arc(2, 1, 7, "in");
    Arc(1, 4, 3, "c");
    Arc(1, 3, 3, "d");
    Arc(2, 4, 2, "out of 2");
  }
};

// Upper takes arcs whose tail is below their head, Lower the opposite. Of 2->5 and 5->2, Upper
// leaves 5->2 and Lower leaves 2->5. The edge 2-5 and the loops at 3 survive both, since an edge
// has no direction and a loop lies on the diagonal.
TEST_F(LineRemovalTest, TrianglesRemoveArcsByDirectionOnly) {
  const struct {
    Triangle which;
    std::vector<Seen> left;
    const char* label;
    const char* log;
  } cases[] = {
      {Triangle::Upper, {{5, 2, false, 2}, {2, 5, true, 3}, {3, 3, false, 4}, {3, 3, false, 6}},
       "2. Removed upper triangle of N1 (5)", "N 2 REMUPPER 1 (5)"},
      {Triangle::Lower, {{2, 5, false, 1}, {2, 5, true, 3}, {3, 3, false, 4}, {3, 3, false, 6}},
       "2. Removed lower triangle of N1 (5)", "N 2 REMLOWER 1 (5)"},
  };
  for (const auto& c : cases) {
    ResetGlobals();
    Build(5);
    Arc(2, 5, 1);
    Arc(5, 2, 2);
    Edge(2, 5, 3);
    Arc(3, 3, 4);
    Arc(3, 3, 6);
    CurrentNetwork->l->smer = false;  // a loop arc turned round stays too
    ASSERT_TRUE(RemoveTriangle(CurrentNetwork, true, c.which));
    EXPECT_EQ(Lines(CurrentNetwork), c.left);
    EXPECT_EQ(CurrentNetwork->vsebina, c.label);
    EXPECT_EQ(LastLogLine(), c.log);
  }
}

TEST_F(LineRemovalTest, EdgesOrArcsGoAllAtOnce) {
  Build(3);
  Arc(1, 2);
  Arc(3, 3);
  ASSERT_TRUE(RemoveEdgesOrArcs(CurrentNetwork, {.copy = true, .edges = false}));
  EXPECT_EQ(CurrentNetwork->vsebina, "2. Removed arcs of N1 (3)");
  EXPECT_EQ(LastLogLine(), "N 2 REMARC 1 (3)");
  EXPECT_EQ(CountLines(CurrentNetwork), 0);
  // The head of the list is still the source network, and its two arcs show that the removal
  // touched the copy alone.
  EXPECT_EQ(CountLines(NetworkList), 2);

  // Without log: the label only, no report block and no log line.
  CurrentNetwork = NetworkList;
  // The source is current again at this point, so the edge joins its two arcs and the next copy
  // gets number 3.
  Edge(1, 3, 2);
  // The log and the report size are taken after the network is set up, so a difference later can
  // only come from the silent command.
  const std::string log = ReadFile(SessionLogFileName);
  const size_t reportLines = Report().Lines().size();
  ASSERT_TRUE(RemoveEdgesOrArcs(CurrentNetwork, {.copy = true, .edges = true, .log = false}));
  EXPECT_EQ(CurrentNetwork->vsebina, "3. Removed edges of N1 (3)");
  EXPECT_EQ(Lines(CurrentNetwork), (std::vector<Seen>{{1, 2, false, 1}, {3, 3, false, 1}}));
  EXPECT_EQ(ReadFile(SessionLogFileName), log);
  EXPECT_EQ(Report().Lines().size(), reportLines);
}

// Both ends of the interval belong to it: [1, 3] removes 1, 2, 2.5 and 3 but leaves 0.999 and
// 3.001. The single thresholds are strict, so the value 2 stays under both "lower than 2" and
// "higher than 2".
TEST_F(LineRemovalTest, ValueLimitsAreExactAndInclusiveForTheInterval) {
  const struct {
    const char* log;
    std::vector<double> kept;
    const char* label;
  } cases[] = {
      {"N 2 REMLININT 1 1 3 (2)", {0.999, 3.001},
       "2. Removed lines with values within interval [1.0000, 3.0000] in N1 (2)"},
      // An upper limit below the lower one, which no dialog gives, holds no value.
      {"N 2 REMLININT 1 3 1 (2)", {0.999, 1, 2, 2.5, 3, 3.001},
       "2. Removed lines with values within interval [3.0000, 1.0000] in N1 (2)"},
      {"N 2 REMLINL 1 2 (2)", {2, 2.5, 3, 3.001},
       "2. Removed lines with values lower than 2.0000 in N1 (2)"},
      {"N 2 REMLINH 1 2 (2)", {0.999, 1, 2},
       "2. Removed lines with values higher than 2.0000 in N1 (2)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.log);
    ResetGlobals();
    Build(2);
    // Parallel arcs between the same two vertices are separate lines, so the values alone tell
    // which ones were removed.
    for (double x : {0.999, 1.0, 2.0, 2.5, 3.0, 3.001}) Arc(1, 2, x);
    // In the log line the first number is the resulting network and the number after the keyword
    // is the source. They differ here, so the command works on a copy.
    ASSERT_TRUE(Replay(c.log));
    std::vector<double> kept;
    ForEachLine(CurrentNetwork, [&](linesp p) { kept.push_back(p->val); });
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(CurrentNetwork->vsebina, c.label);
  }
}

// The label may round, but the log must give back the same number. So 0.5 is logged as 0.5000,
// while 0.1 + 0.2 needs 17 digits and 0.00001 would be lost entirely in four decimals.
TEST_F(LineRemovalTest, ValuesAreLabelledShortAndLoggedExactly) {
  const struct {
    double x;
    bool scientific;
    const char* label;
    const char* log;
  } cases[] = {
      {0.5, false, "1. Removed lines with values lower than 0.5000 in N1 (2)", "N 1 REMLINL 1 0.5000 (2)"},
      {-0.5, false, "1. Removed lines with values lower than -0.5000 in N1 (2)", "N 1 REMLINL 1 -0.5000 (2)"},
      // The short form would change these values in a replay.
      {0.1 + 0.2, false, "1. Removed lines with values lower than 0.3000 in N1 (2)",
       "N 1 REMLINL 1 0.30000000000000004 (2)"},
      {0.00001, false, "1. Removed lines with values lower than 0.0000 in N1 (2)", "N 1 REMLINL 1 1e-05 (2)"},
      {0.00001, true, "1. Removed lines with values lower than 1.0000000E-5 in N1 (2)",
       "N 1 REMLINL 1 1.0000000000000E-5 (2)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.log);
    ResetGlobals();
    Options().ScientificFormat = c.scientific;
    Build(2);
    Arc(1, 2, -1);
    // This arc has exactly the threshold as its value and must stay, while -1 lies below the
    // threshold in each case and must go.
    Arc(1, 2, c.x);
    ASSERT_TRUE(RemoveLinesBelowValue(false, c.x));
    EXPECT_EQ(CurrentNetwork->vsebina, c.label);
    EXPECT_EQ(LastLogLine(), c.log);
    EXPECT_EQ(CountLines(CurrentNetwork), 1);
    // The logged value removes what the command removed.
    Arc(1, 2, -1);
    // A logged value even slightly above x would make the replay remove the arc with value x as
    // well, because the comparison is strict.
    ASSERT_TRUE(Replay(c.log));
    EXPECT_EQ(Lines(CurrentNetwork), (std::vector<Seen>{{1, 2, false, c.x}}));
  }
}

// If the minus sign were lost, the threshold 0.5 would remove all three arcs. Read as -0.5 it
// removes -1 alone, and the arc equal to the threshold stays.
TEST_F(LineRemovalTest, ReplayReadsTheSignOfTheThreshold) {
  Build(20);
  Build(20);
  Arc(1, 2, -1);
  Arc(1, 2, -0.5);
  Arc(1, 2, 0.25);
  ASSERT_TRUE(Replay("N 3 REMLINL 2 -0.5 (20)"));
  EXPECT_EQ(CurrentNetwork->oznaka_tabele, 3);
  EXPECT_EQ(Lines(CurrentNetwork), (std::vector<Seen>{{1, 2, false, -0.5}, {1, 2, false, 0.25}}));
  // The second network in the list is the source, which keeps its three arcs; the result is the
  // third.
  EXPECT_EQ(CountLines(NetworkList->nasl), 3);
}

// At vertex 1 the ascending order is b 1, d 3, c 3, a 5. With k 2 the cut falls between the two
// threes: b and d stay, and ties adds c because it equals the second value. With k 0, or with k 9
// for four arcs, nothing is removed, yet the ring still comes out sorted.
TEST_F(LineRemovalTest, KeepingTheFirstKArcsOfEachVertex) {
  const struct {
    RingOrder order;
    int32_t k;
    bool ties;
    std::vector<std::string> kept;  // labels of the arcs left at vertex 1, in ring order
  } cases[] = {
      // Equal values stand in the reverse of their network order: d before c.
      {RingOrder::Ascending, 2, false, {"b", "d"}},
      {RingOrder::Ascending, 2, true, {"b", "d", "c"}},
      {RingOrder::Descending, 2, false, {"a", "d"}},
      {RingOrder::Descending, 2, true, {"a", "d", "c"}},
      {RingOrder::Ascending, 0, false, {"b", "d", "c", "a"}},
      {RingOrder::Descending, 9, false, {"a", "d", "c", "b"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.order) << " k " << c.k << " " << c.ties);
    ResetGlobals();
    BuildFourArcs();
    ASSERT_TRUE(KeepExtremeArcsAroundVertices({.copy = true, .k = c.k, .order = c.order, .ties = c.ties}));
    std::vector<std::string> kept;
    for (const Seen& s : LeavingInRing(CurrentNetwork, 1)) kept.push_back(s.label);
    EXPECT_EQ(kept, c.kept);
    // Arcs into 1 are kept or not at their own tail.
    EXPECT_EQ(LeavingInRing(CurrentNetwork, 2).size(), std::min<size_t>(2, c.k == 0 ? 2 : c.k));
  }
  // These two checks read what the last case of the table left behind. The log arguments after the
  // keyword are the source, k, the order (2 for descending) and the ties flag.
  EXPECT_EQ(CurrentNetwork->vsebina, "2. Arcs with Highest 9 Values around Vertices in N1 (4)");
  EXPECT_EQ(LastLogLine(), "N 2 REMLINVALVERT 1 9 2 0 (4)");
  ResetGlobals();
  BuildFourArcs();
  // Neither copy nor order is given, so the defaults show: the result stays in network 1 and the
  // order is logged as 1, labelled "Lowest".
  ASSERT_TRUE(KeepExtremeArcsAroundVertices({.k = 0, .ties = true}));
  EXPECT_EQ(CurrentNetwork->vsebina, "1. Arcs with Lowest 0 Values around Vertices in N1 (4)");
  EXPECT_EQ(LastLogLine(), "N 1 REMLINVALVERT 1 0 1 1 (4)");
  EXPECT_EQ(CountLines(CurrentNetwork), 6);
}

// Equal values share the better rank and the next rank is skipped: ascending values 1, 3, 3, 5 get
// 1, 2, 2, 4. The rank replaces the line's value.
TEST_F(LineRemovalTest, RanksOfOutgoingArcs) {
  const struct {
    RingOrder order;
    std::vector<double> ranks;  // of a, b, c, d
    const char* label;
  } cases[] = {
      {RingOrder::Ascending, {4, 1, 2, 2},
       "2. Ranking Outgoing Arcs around Vertices in Ascending Order according to Line Values in N1 (4)"},
      {RingOrder::Descending, {1, 4, 2, 2},
       "2. Ranking Outgoing Arcs around Vertices in Descending Order according to Line Values in N1 (4)"},
  };
  for (const auto& c : cases) {
    ResetGlobals();
    BuildFourArcs();
    ASSERT_TRUE(RankArcsAroundVertices(true, c.order));
    std::vector<double> ranks;
    // Lines follows the network ring, so the ranks come in the order a, b, c, d, whatever the
    // order around the vertex has become.
    for (const Seen& s : Lines(CurrentNetwork))
      if (s.tail == 1) ranks.push_back(s.value);
    EXPECT_EQ(ranks, c.ranks);
    // The arc into 1 is ranked among the arcs leaving 2.
    const std::vector<Seen> all = Lines(CurrentNetwork);
    // Index 2 is the arc 2->1 with value 7. Beside the other arc out of 2, with value 2, it ranks
    // second ascending and first descending.
    EXPECT_EQ(all[2].value, c.order == RingOrder::Ascending ? 2 : 1);
    EXPECT_EQ(CurrentNetwork->vsebina, c.label);
  }
  EXPECT_EQ(LastLogLine(), "N 2 RANKARCS 1 2 (4)");
}

// One edge, even a loop, is enough for a refusal. It comes before any copy is made: no network
// number is used, nothing is reported, and the arc keeps its value 5 instead of getting a rank.
TEST_F(LineRemovalTest, ArcCommandsRefuseEdgesAndSkipEmptyNetworks) {
  Build(3);
  Arc(1, 2, 5);
  Edge(3, 3, 1);
  const int32_t next = NextNetworkNumber;
  const size_t reportLines = Report().Lines().size();
  EXPECT_FALSE(KeepExtremeArcsAroundVertices({.copy = true, .k = 1}));
  EXPECT_FALSE(RankArcsAroundVertices(true, RingOrder::Descending));
  EXPECT_EQ(NextNetworkNumber, next);
  EXPECT_EQ(ListLength(NetworkList), 1);
  EXPECT_EQ(Report().Lines().size(), reportLines);
  EXPECT_EQ(Lines(CurrentNetwork), (std::vector<Seen>{{1, 2, false, 5}, {3, 3, true, 1}}));
  // Replayed, the refusal warns with the menu's words and the run goes on.
  EXPECT_TRUE(Replay("N 2 RANKARCS 1 1 (3)"));
  EXPECT_EQ(ui.warnings.back(), "Network must be directed.");
  EXPECT_TRUE(Replay("N 2 REMLINVALVERT 1 3 2 0 (3)"));
  EXPECT_EQ(ListLength(NetworkList), 1);

  // Without lines the same replayed commands succeed but do nothing: no copy is made, although the
  // log line names network 2, and nothing is logged.
  ResetGlobals();
  Build(3);
  const std::string log = ReadFile(SessionLogFileName);
  EXPECT_TRUE(Replay("N 2 RANKARCS 1 1 (3)"));
  EXPECT_TRUE(Replay("N 2 REMLINVALVERT 1 3 2 0 (3)"));
  EXPECT_EQ(ListLength(NetworkList), 1);
  EXPECT_EQ(ReadFile(SessionLogFileName), log);
}

// The bad order is the third argument of REMLINVALVERT and the second of RANKARCS. The warning
// quotes the whole line, and the six arcs show that it was refused before anything was removed.
TEST_F(LineRemovalTest, ReplayChecksTheArgumentsOfTheArcCommands) {
  // The sort has only the orders 1 and 2.
  for (const char* line : {"N 1 REMLINVALVERT 1 2 3 0 (4)", "N 1 RANKARCS 1 0 (4)",
                           "N 1 RANKARCS 1 7 (4)"}) {
    SCOPED_TRACE(line);
    ResetGlobals();
    BuildFourArcs();
    ui.warnings.clear();
    EXPECT_TRUE(Replay(line));  // refused; the run goes on
    ASSERT_EQ(ui.warnings.size(), 1u);
    EXPECT_EQ(ui.warnings[0], std::string("Error in line: ") + line);
    EXPECT_EQ(CountLines(CurrentNetwork), 6);
  }
}

// Values that no dialog gives run as the routine reads them: a k below 1 keeps every arc,
// as 0 does, and a ties flag other than 0 keeps the arcs equal to the k-th (logged as the
// command's 1).
TEST_F(LineRemovalTest, ReplayedArcCommandsTakeWhatTheRoutineReads) {
  const struct {
    const char* line;
    // Lines left in the whole network: the two arcs out of vertex 2 stay in each case, so k 2
    // leaves 2 + 2 = 4, and with ties 3 + 2 = 5.
    int64_t lines;
    const char* logged;
  } cases[] = {
      {"N 1 REMLINVALVERT 1 -1 1 0 (4)", 6, "N 1 REMLINVALVERT 1 -1 1 0 (4)"},
      {"N 1 REMLINVALVERT 1 2 1 0 (4)", 4, "N 1 REMLINVALVERT 1 2 1 0 (4)"},
      {"N 1 REMLINVALVERT 1 2 1 5 (4)", 5, "N 1 REMLINVALVERT 1 2 1 1 (4)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    ResetGlobals();
    BuildFourArcs();
    ui.warnings.clear();
    ASSERT_TRUE(Replay(c.line));
    EXPECT_TRUE(ui.warnings.empty());
    EXPECT_EQ(CountLines(CurrentNetwork), c.lines);
    EXPECT_EQ(LastLogLine(), c.logged);
  }
}

// Rounding affects only the remembered hint: 2.123456 is offered again as 2.1235, but the command
// runs with, and logs, the value as typed.
TEST_F(LineRemovalTest, ThresholdMenuRemembersTheValueShort) {
  Build(2);
  Arc(1, 2, 1);
  Arc(1, 2, 3);
  ui.Answer("2.123456");
  // With "No" the result stays in network 1, as the log line shows; the "Yes" in the interval test
  // below gives network 2.
  ui.Answer("No");
  CommandRun run("lowerthan1", NewNetworkMode::Always);
  ASSERT_TRUE(RecordServing("lowerthan1").ask(run));
  EXPECT_EQ(CommandMemory().Hint("lineswithvalue1"), "2.1235");
  EXPECT_EQ(Lines(CurrentNetwork), (std::vector<Seen>{{1, 2, false, 3}}));
  EXPECT_EQ(LastLogLine(), "N 1 REMLINL 1 2.123456 (2)");
  ASSERT_GE(ui.questions.size(), 1u);
  EXPECT_EQ(ui.questions[0], "Remove lines with low values | Input threshold value:");
}

// Each answer fills both fields, split at the line break. "x" is no number, so the lower limit is
// asked for again; 3 and 1 are out of order, so the upper one is; 1 and 3 are accepted. Each
// rejected answer gives one warning, and the values 1 and 2 are then removed.
TEST_F(LineRemovalTest, IntervalDialogAsksAgainUntilTheLimitsAreInOrder) {
  Build(2);
  Arc(1, 2, 1);
  Arc(1, 2, 2);
  Arc(1, 2, 4);
  ui.Answer("x\n3");
  ui.Answer("3\n1");
  ui.Answer("1\n3");
  ui.Answer("Yes");
  CommandRun run("withininterval1", NewNetworkMode::Always);
  ASSERT_TRUE(RecordServing("withininterval1").ask(run));
  EXPECT_EQ(ui.warnings, (std::vector<std::string>{
                             "Input Lower Limit.", "Input Upper Limit (larger or equal to Lower Limit)."}));
  EXPECT_EQ(CurrentNetwork->oznaka_tabele, 2);
  EXPECT_EQ(Lines(CurrentNetwork), (std::vector<Seen>{{1, 2, false, 4}}));
}

}  // namespace
}  // namespace omrex

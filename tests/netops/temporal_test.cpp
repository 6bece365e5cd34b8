/*
 * Exercises networks whose vertices and lines carry time records such as " [1-3,7,9-*]" in their
 * texts: parsing and checking the records, reading and writing them as event files, cutting out
 * the network at a time point, and replaying recorded commands. The tests work through shared
 * state: Build and ReadEvents leave the network under test in CurrentNetwork, the commands act on
 * it, and the outcome is read back from labels, the network list and what ui collected. Commands
 * that make networks also move CurrentNetwork, so a test that runs several of them sets it back to
 * its source first and clears ui before comparing messages exactly.
 */
#include "netops/temporal.h"
#include "netops/temporal_commands.h"

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <tuple>
#include <sstream>
#include <string>
#include <vector>

#include "model/core/memory_status.h"
#include "model/core/network.h"
#include "model/files/network_reader.h"
#include "model/session/dialogs.h"
#include "model/core/objects.h"
#include "model/session/options.h"
#include "model/replay/replay_record.h"
#include "netops/time_events_commands.h"
#include "support/fixture.h"

namespace omrex {
namespace {

// The helpers build on the global CurrentNetwork and return plain texts, so a whole outcome can be
// compared with one list of strings.
class TemporalTest : public test::OmrexTest {
 protected:
  // A network of n vertices whose descriptions are given.
  void Build(const std::vector<std::string>& descriptions) {
    CreateNetwork(CurrentNetwork, static_cast<int32_t>(descriptions.size()), 0);
    // Vertices are numbered from 1 while the descriptions start at index 0, hence the v - 1.
    for (size_t v = 1; v <= descriptions.size(); ++v)
      CurrentNetwork->vd[v]->opis = std::make_shared<std::string>(descriptions[v - 1]);
  }
  // The label is stored as given, time record included, so callers write the leading space
  // themselves, as in " [1]".
  static linesp Edge(int32_t u, int32_t v, const std::string& label) {
    return AddLine(CurrentNetwork, LineSpec{.from = u, .to = v, .mark = -1, .edge = true,
                                            .labelText = label});
  }
  // The file name is the same in every call; FilesBeyondTheLimitsAreRefused rebuilds it with
  // TempPath to predict a warning.
  bool ReadEvents(const std::string& text) {
    return ReadTimeEventsFile(WriteTemp("events.tim", text));
  }
  std::string Description(int32_t v) const { return VertexDescriptionText(*CurrentNetwork, v); }
  // Labels come in the order ForEachLine visits the lines, and the tests compare that order too.
  std::vector<std::string> Labels() const {
    std::vector<std::string> out;
    ForEachLine(CurrentNetwork, [&](linesp l) { out.push_back(LineLabelText(l)); });
    return out;
  }
  // Picks the table rows out of the report: a row is 64 characters wide and has a digit at index
  // 9, where the right-aligned time point ends. The length is tested first, so shorter lines are
  // never indexed.
  std::vector<std::string> ReportRows() const {
    std::vector<std::string> rows;
    for (const std::string& l : ui.reportLines)
      if (l.size() == 64 && l[9] >= '0' && l[9] <= '9') rows.push_back(l);
    return rows;
  }
};

TEST_F(TemporalTest, TimeRecordsSayWhenThingsAreActive) {
  // In the first record 7 alone is a single time point and 9-* has no upper end. A reversed
  // interval such as 2-1 holds nothing, and neither does a text without brackets.
  struct Case {
    const char* record;
    std::vector<int32_t> active, inactive;
  } cases[] = {
      {" box [1-3,7,9-*]", {1, 2, 3, 7, 9, 1000000}, {0, 4, 5, 6, 8}},
      {" [5]", {5}, {4, 6}},
      {"x [2-1]", {}, {0, 1, 2, 3}},
      {"no record", {}, {0, 1}},
  };
  for (const Case& c : cases) {
    IntervalList list(c.record);
    for (int32_t t : c.active) EXPECT_TRUE(list.Contains(t)) << c.record << " " << t;
    for (int32_t t : c.inactive) EXPECT_FALSE(list.Contains(t)) << c.record << " " << t;
  }
  // The empty record of a vertex never added holds no time point and no bound.
  Build({" [2-4]", " [3-*]", " [6]", " []", "x [ ]"});
  // The lists are indexed by vertex number, so lists[4] belongs to " []" and lists[5] to "x [ ]".
  const TimeIntervalLists lists = VertexTimeIntervalLists(*CurrentNetwork);
  EXPECT_EQ(lists[4]->Head(), nullptr);
  EXPECT_EQ(lists[5]->Head(), nullptr);
  // ExtendTimeRange widens the range it is given, so first starts at MissingValue and last at 0.
  // An open interval adds its start only: [2-4], [3-*] and [6] give 2 to 6.
  int32_t first = MissingValue, last = 0;
  ExtendTimeRange(lists, first, last);
  EXPECT_EQ(first, 2);
  EXPECT_EQ(last, 6);
  // With nothing but an open interval, the start 5 serves as both ends of the range.
  Build({" [5-*]"});
  first = MissingValue, last = 0;
  ExtendTimeRange(VertexTimeIntervalLists(*CurrentNetwork), first, last);
  EXPECT_EQ(first, 5);
  EXPECT_EQ(last, 5);
}

TEST_F(TemporalTest, CheckNamesTheFirstOffender) {
  // Vertex 4 lacks the closing bracket, so its record does not count as valid, while the vertices
  // before it pass.
  Build({" [1]", " [1]", " [2]", " [3", " [1]"});
  EXPECT_FALSE(CheckTimeRecords());
  EXPECT_EQ(ui.warnings.back(), "Vertex 4 does not have valid time record!");
  Build({" [1]", " [1]", " [1]", " [1]", " [1]"});
  EXPECT_TRUE(CheckTimeRecords());  // no lines
  Edge(1, 3, " [1]");
  // This line is given no label and so has no time record. The warning names its ends as 2 and 5
  // although it runs from 5 to 2.
  AddLine(CurrentNetwork, LineSpec{.from = 5, .to = 2});
  EXPECT_FALSE(CheckTimeRecords());
  EXPECT_EQ(ui.warnings.back(), "Line connecting vertices 2 and 5 does not have valid time record!");
}

TEST_F(TemporalTest, TimeIntervalsFromTwoPartitions) {
  // The pointer comparisons further down, which expect equal texts to be one shared object, run
  // with both of these checks switched on.
  Options().EqualVertexLabelsCheck = true;
  Options().EqualLineLabelsCheck = true;
  Build({"", "", ""});
  Edge(1, 2, "");
  Edge(2, 3, "");
  AddLine(CurrentNetwork, LineSpec{.from = 3, .to = 1});
  clu1* C1 = NewPartition(PartitionList, CurrentPartition, 3, true);
  // Slot 0 is a filler, since classes are stored from vertex 1 on. The class in C1 gives the first
  // time point and the class in C2 the last: vertex 1 gets 1-5 and vertex 2 gets 3-3.
  C1->p = {0, 1, 3, 1};
  clu1* C2 = NewPartition(PartitionList, CurrentPartition, 3, true);
  C2->p = {0, 5, 3, 5};
  // Only the second partition is passed as an argument; the first is taken from CurrentPartition,
  // so it has to be C1 at the call.
  CurrentPartition = C1;
  ASSERT_TRUE(AddTimeIntervalsByPartitions(C2));
  EXPECT_EQ(Description(1), " [1-5]");
  EXPECT_EQ(Description(2), " [3-3]");
  EXPECT_EQ(CurrentNetwork->vd[1]->opis, CurrentNetwork->vd[3]->opis);  // equal texts shared
  EXPECT_EQ(Labels(), (std::vector<std::string>{" [1-*]", " [1-*]", " [1-*]"}));
  // Comparing the label objects themselves shows sharing, which equal texts alone would not. The
  // first line began with an empty label and the third with none, and both end up with the same
  // object.
  std::vector<linelab*> records;
  ForEachLine(CurrentNetwork, [&](linesp l) { records.push_back(l->opis); });
  EXPECT_EQ(records[0], records[2]);
  EXPECT_EQ(CurrentNetwork->vsebina, "1. Time intervals determined by C1 and C2 added to N1 (3)");

  // A partition of 2 vertices does not fit the network of 3, so the call must fail.
  clu1* small = NewPartition(PartitionList, CurrentPartition, 2, true);
  CurrentPartition = C1;
  EXPECT_FALSE(AddTimeIntervalsByPartitions(small));
}

TEST_F(TemporalTest, ReadingTheExampleFile) {
  // TI events take effect at their time point and TE events after it. HV 2 under TI 3 therefore
  // ends vertex 2 at 2, while under TE 4 the edge still lasts through 4 and SV 2 shows the vertex
  // again from 5.
  ASSERT_TRUE(ReadEvents(
      "*Vertices 2\n*Events\nTI 1\nAV 1 \"a\" 0.1 0.2 0.5\nAV 2 \"b\"\nAE 1 2 1\nTI 3\nHV 2\n"
      "TE 4\nSV 2\nHE 1 2\n"));
  const net1& N = *CurrentNetwork;
  EXPECT_EQ(Description(1), " [1-*]");
  EXPECT_DOUBLE_EQ(N.vd[1]->x, 0.1);
  EXPECT_DOUBLE_EQ(N.vd[1]->y, 0.2);
  EXPECT_EQ(N.vd[2]->id, "b");
  // AV 2 gives no coordinates, so x stays 0 and z becomes 0.5.
  EXPECT_EQ(N.vd[2]->x, 0.0);
  EXPECT_EQ(N.vd[2]->z, 0.5);
  EXPECT_EQ(Description(2), " [1-2,5-*]");
  ASSERT_EQ(Labels(), (std::vector<std::string>{" [1-4]"}));
  EXPECT_TRUE(N.l->edge);
  EXPECT_EQ(N.l->val, 1.0);
}

TEST_F(TemporalTest, LineEventsAndVersions) {
  // AA:2 3 1 2.5 road makes an arc from 3 to 1 in relation 2 with value 2.5. CV 1 under TI 5 ends
  // vertex 1 and its lines at 4 and starts vertex 4 as its version at 5.
  ASSERT_TRUE(ReadEvents(
      "*Vertices 3\nTI 1\nAV 1 a\nAV 2 b\nAV 3 c\nAA:2 3 1 2.5 road\nAE 1 2 0\nAE 2 3 x\n"
      "AE 1 3 \"q t\"\nTI 5\nCV 1\nTE 5\nHV 1\nTI 6\nCT 3 2\nCT 1 2\n"));
  const net1& N = *CurrentNetwork;
  ASSERT_EQ(N.dimen, 4);  // one version made by CV
  std::vector<std::string> labels = Labels();
  // AE 1 2 0 made nothing; CV closed the lines at vertex 1 and copied them to the version;
  // CT 3 2 turned the edge 2-3 into the arc 2->3; CT 1 2 found no open line.
  EXPECT_EQ(labels, (std::vector<std::string>{" road [1-4]", " x [1-5]", " \"q t\" [1-4]",
                                              " \"q t\" [5-*]", " road [5-*]", " x [6-*]"}));
  int32_t t = 0, h = 0;
  // N.l is the line made last, " x [6-*]", which ForEachLine visits at the end.
  ArcEnds(N.l, t, h);
  EXPECT_FALSE(N.l->edge);
  EXPECT_EQ(t, 2);
  EXPECT_EQ(h, 3);
  // Finds the copy of the road arc by relation and exact text. The original ran from 3 to 1, so
  // the copy must run from 3 to 4, the version, and keep the value 2.5.
  linesp arc = nullptr;
  ForEachLine(&N, [&](linesp l) {
    if (l->nnum == 2 && l->opis->op == " road [5-*]") arc = l;
  });
  ASSERT_NE(arc, nullptr);
  int32_t tail = 0, head = 0;
  ArcEnds(arc, tail, head);
  EXPECT_EQ(tail, 3);
  EXPECT_EQ(head, 4);
  EXPECT_EQ(arc->val, 2.5);
  EXPECT_EQ(Description(1), " [1-4]");
  EXPECT_EQ(N.vd[4]->id, "a");
  // Once a version exists, events that name vertex 1 act on the version: hidden under TE 5, it was
  // active at 5 alone. Its lines stay open, as " road [5-*]" shows.
  EXPECT_EQ(Description(4), " [5-5]");  // HV 1 hid the version
}

TEST_F(TemporalTest, BadEventsAreSkipped) {
  // Vertices 7, 0 and 9 lie outside 1..2 and HV x names no number. The read still succeeds, and
  // the network does not grow to fit the 7.
  ASSERT_TRUE(ReadEvents("*Vertices 2\nTI 1\nAV 1 a\nAV 7 z\nAE 0 1\nAE 1 9\nHV x\nAV 2 b\n"));
  EXPECT_EQ(CurrentNetwork->dimen, 2);
  EXPECT_EQ(CountLines(CurrentNetwork), 0);
  bool reported = false;
  for (const std::string& l : ui.reportLines)
    if (l.find("events naming vertices outside the network skipped") != std::string::npos)
      reported = true;
  EXPECT_TRUE(reported);
  // The name is passed without an extension and the warning shows .tim added to it.
  EXPECT_FALSE(ReadTimeEventsFile(TempPath("missing")));
  EXPECT_EQ(ui.warnings.back(), "Cannot open file " + TempPath("missing.tim"));
}

// A file whose sizes or times the network cannot hold is refused whole: its message, and no
// network left.
TEST_F(TemporalTest, FilesBeyondTheLimitsAreRefused) {
  // The limits and the available memory are global, so the old limits are kept here and both are
  // put back at the end.
  const NetworkReadLimits saved = ReadLimits();
  // At 3 bytes a vertex, 1920 bytes hold 640 vertices, so the file asking for 641 is one too many.
  ReadLimits().bytesPerVertex = 3;
  SetAvailableMemoryForTests(1920);  // 640 vertices, or 10 lines
  std::string copies = "*Vertices 2\nTI 1\nAV 1 a\nAV 2 b\nAE 1 2\nAE 1 2\n";
  // The two AE lines and five copies of both make 2 + 5 * 2 = 12 lines, above the 10 that fit.
  for (int k = 0; k < 5; ++k) copies += "CV 1\n";  // each copies both open lines
  const std::string name = TempPath("events.tim");
  const std::string range = "Time point out of range [-999999998..999999998].";
  // TE 999999998 is refused although the number lies in the range, because a TE event takes effect
  // one point later, at 999999999. For TE 2147483647 that next point would not even fit an
  // int32_t.
  const struct {
    std::string text;
    std::vector<std::string> warnings, messages;
  } cases[] = {
      {"*Vertices 1\nTE 2147483647\nAV 1 a\n", {range}, {"Error in line: TE 2147483647"}},
      {"*Vertices 1\nTI -999999999\nAV 1 a\n", {range}, {"Error in line: TI -999999999"}},
      {"*Vertices 1\nTE 999999998\nAV 1 a\n", {range}, {"Error in line: TE 999999998"}},
      {"*Vertices 999999998\n",
       {"Number of vertices in file " + name + " is larger than " + MaxDimensionText() + "."},
       {}},
      {"*Vertices 641\nAV 1 a\n",
       {"Warning: Expected maximum number of vertices that fits into available memory is "
        "only 640 (asked for 641, available memory 1.9 KB)."},
       {}},
      {copies, {"Not enough memory for 12 lines!"}, {}},
  };
  for (const auto& c : cases) {
    // The warnings and messages are compared whole, so those of the case before must be gone.
    ui.Clear();
    EXPECT_FALSE(ReadEvents(c.text)) << c.text;
    EXPECT_EQ(ui.warnings, c.warnings) << c.text;
    EXPECT_EQ(ui.messages, c.messages) << c.text;
    // An empty list and an unused number 1 show that a refused file leaves nothing behind. This
    // holds only while no file has been read successfully, so the accepted files come after the
    // loop.
    EXPECT_EQ(NetworkList, nullptr) << c.text;
    EXPECT_EQ(NextNetworkNumber, 1) << c.text;
  }
  // The largest times that are times, and four copies of two lines within the ten.
  EXPECT_TRUE(ReadEvents("*Vertices 1\nTI 999999997\nAV 1 a\nTE 999999997\nHV 1\n"));
  EXPECT_EQ(Description(1), " [999999997-999999997]");
  // Cutting 5 characters removes the last "CV 1\n", which leaves 2 + 4 * 2 = 10 lines, exactly the
  // limit.
  EXPECT_TRUE(ReadEvents(copies.substr(0, copies.size() - 5)));
  EXPECT_EQ(CountLines(CurrentNetwork), 10);
  // The checks above are EXPECTs, which do not leave the test, so the memory and the limits are
  // restored even after a failed one.
  SetAvailableMemoryForTests(std::nullopt);
  ReadLimits() = saved;
}

// Events the file cannot mean leave every vertex with a time record: a CV line naming a
// vertex outside the file makes no version, and a vertex no AV line added is never active.
TEST_F(TemporalTest, EveryVertexKeepsATimeRecord) {
  // CV 9 x is passed over without using a vertex number, so the version that CV 1 makes is vertex
  // 4.
  ASSERT_TRUE(ReadEvents("*Vertices 3\nTI 1\nAV 1 a\nAV 2 b\nAE 1 2\nTI 2\nCV 9 x\nCV 1\n"));
  EXPECT_EQ(CurrentNetwork->dimen, 4);  // vertices 1-3 and the version of 1
  EXPECT_EQ(Description(3), " []");
  EXPECT_EQ(Description(4), " [2-*]");
  EXPECT_TRUE(CheckTimeRecords());
  EXPECT_NE(std::find(ui.reportLines.begin(), ui.reportLines.end(),
                      "1 vertices never added (AV) have no time points."),
            ui.reportLines.end());
  // Written and read again: the same vertices.
  ASSERT_TRUE(WriteTimeEventsFile(TempPath("again.tim")));
  // Vertex 3 has no time points, yet it must come back as well, or the numbers after it would
  // shift. The version returns as vertex 4 and is not made a second time.
  ASSERT_TRUE(ReadTimeEventsFile(TempPath("again.tim")));
  EXPECT_EQ(CurrentNetwork->dimen, 4);
  EXPECT_TRUE(CheckTimeRecords());
}

// Hiding, showing, deleting or changing a vertex that no AV line has added yet leaves it a
// valid record: the events are skipped and counted, and a CV line starts its version alone.
TEST_F(TemporalTest, EventsOnVerticesNotAddedKeepTheirRecords) {
  // In the third case vertex 2 was never added, so CV 2 x gives it no time point of its own. The
  // version starts at 3, takes over the edge from there, and is what DV 2 ends at 5, so nothing
  // counts as skipped. In the fourth, HE 1!2 leaves the edge open and only DV 1 is counted.
  const struct {
    const char* text;
    std::vector<std::string> descriptions;
    std::vector<std::string> labels;
    int skipped;
  } cases[] = {
      {"*Vertices 2\nTI 1\nAV 1 a\nTI 3\nHV 2\nSV 2\nDV 2\n", {" [1-*]", " []"}, {}, 3},
      {"*Vertices 1\nTI 1\nHV 1\nTI 2\nAV 1 a\nTE 4\nHV 1\n", {" [2-4]"}, {}, 1},
      {"*Vertices 2\nTI 1\nAV 1 a\nAE 1 2\nTI 3\nCV 2 x\nTE 5\nDV 2\n",
       {" [1-*]", " []", " x [3-5]"}, {" [1-2]", " [3-*]"}, 0},
      // A label that does not read leaves vertex 1 out; its DV and HE follow.
      {"*Vertices 2\nTI 1\nAV 1\"\"a\"\nAV 2 b\nAE 1 2\nTI 3\nHE 1!2\nDV 1\n",
       {" []", " [1-*]"}, {" [1-*]"}, 1},
  };
  for (const auto& c : cases) {
    ui.Clear();
    ASSERT_TRUE(ReadEvents(c.text)) << c.text;
    std::vector<std::string> descriptions;
    for (int32_t v = 1; v <= CurrentNetwork->dimen; ++v) descriptions.push_back(Description(v));
    EXPECT_EQ(descriptions, c.descriptions) << c.text;
    EXPECT_EQ(Labels(), c.labels) << c.text;
    EXPECT_TRUE(CheckTimeRecords()) << c.text;
    const std::string line =
        std::to_string(c.skipped) + " events on vertices not added (AV) yet skipped.";
    // The comparison turns the expectation into 1 or 0: one report line when something was
    // skipped, and no line saying 0 events otherwise.
    EXPECT_EQ(std::count(ui.reportLines.begin(), ui.reportLines.end(), line), c.skipped > 0)
        << c.text;
  }
}

TEST_F(TemporalTest, WritingPutsEventsAtTheirTimePoints) {
  // The first start of a vertex is written as AV and a later one as SV. Ends go under TE with the
  // last active point, so 1-3 gives HV 1 under TE 3, and the open 6-* gives no end event.
  Build({" [1-3,6-*]", " [2]"});
  Edge(1, 2, "road [2-2]");
  const std::string name = TempPath("out");
  ASSERT_TRUE(WriteTimeEventsFile(name));
  // At time point 2 the TI block comes before the TE block, so what lives for that point alone is
  // added before it is hidden.
  EXPECT_EQ(ReadFile(name + ".tim"),
            "*Vertices 2\n*Events\n"
            "TI 1\nAV 1 \"v1\"     0.0000    0.0000    0.5000\n"
            "TI 2\nAV 2 \"v2\"     0.0000    0.0000    0.5000\nAE 1 2 1.0000 road\n"
            "TE 2\nHV 2\nHE 1 2\n"
            "TE 3\nHV 1\n"
            "TI 6\nSV 1\n");
}

TEST_F(TemporalTest, WrittenFilesReadBackWithTheSameActivity) {
  // The fixed seed repeats the same networks in every run, and the trace gives the round of a
  // failure.
  std::mt19937 rng(7);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    const int32_t n = 6;
    // Builds a record of one to three intervals, each covering one to three points; only the last
    // may be open. With the largest draws the ends are 5, 9 and 13.
    auto record = [&] {
      std::string r = " [";
      int32_t t = 1 + static_cast<int32_t>(rng() % 3);
      const int pieces = 1 + static_cast<int>(rng() % 3);
      for (int k = 0; k < pieces; ++k) {
        const int32_t end = t + static_cast<int32_t>(rng() % 3);
        r += (k ? "," : "") + std::to_string(t) + "-" +
             (k + 1 == pieces && rng() % 2 ? std::string("*") : std::to_string(end));
        // Starting two after the end leaves at least one inactive point between intervals, so
        // neighbours never touch and each gap needs a hide and a show event.
        t = end + 2;
      }
      return r + "]";
    };
    std::vector<std::string> descriptions;
    for (int32_t v = 1; v <= n; ++v) descriptions.push_back(record());
    Build(descriptions);
    // Events name a line by its ends, kind and relation, so parallel lines of one kind and
    // relation cannot be told apart: the random lines avoid them.
    std::set<std::tuple<int32_t, int32_t, bool, int32_t>> named;
    for (int k = 0; k < 8; ++k) {
      auto u = static_cast<int32_t>(1 + rng() % n), v = static_cast<int32_t>(1 + rng() % n);
      const bool edge = rng() % 2 == 0;
      const auto relation = static_cast<int32_t>(1 + rng() % 2);
      // An edge has no direction, so its ends are put in order; otherwise 2-5 and 5-2 would pass
      // as different and end up parallel.
      if (edge && u > v) std::swap(u, v);
      // A repeated combination is dropped and not drawn again, so a round may have fewer than 8
      // lines.
      if (!named.insert({u, v, edge, relation}).second) continue;
      // Values start at 1.0 because an AE event with value 0 makes no line, and the k in the label
      // keeps the texts distinct.
      AddLine(CurrentNetwork, LineSpec{.from = u, .to = v, .mark = -1, .relation = relation,
                                       .value = 1.0 + k, .edge = edge,
                                       .labelText = " l" + std::to_string(k) + record()});
    }
    // Reading makes its own network the current one, so the written one is held here for the
    // comparison.
    const kaz written = CurrentNetwork;
    ASSERT_TRUE(WriteTimeEventsFile(TempPath("round.tim")));
    ASSERT_TRUE(ReadTimeEventsFile(TempPath("round.tim")));
    const kaz read = CurrentNetwork;
    const TimeIntervalLists v1 = VertexTimeIntervalLists(*written), v2 = VertexTimeIntervalLists(*read);
    // Lines come back in the order of their first appearance: match them by their text.
    auto byText = [](const net1& N) {
      std::map<std::string, std::string> records;
      ForEachLine(&N, [&](linesp l) {
        int32_t t = 0, h = 0;
        ArcEnds(l, t, h);
        const std::string& label = LineLabelText(l);
        const std::string key = TextBeforeTimeRecord(label) + " " + std::to_string(t) + ">" +
                                std::to_string(h) + (l->edge ? "e" : "a") +
                                std::to_string(l->nnum) + "/" + std::to_string(l->val);
        // The key is everything about the line except its time record, and the record from the
        // bracket on is the value.
        records[key] = label.substr(label.find('['));
      });
      return records;
    };
    const auto r1 = byText(*written), r2 = byText(*read);
    ASSERT_EQ(r1.size(), r2.size());
    // Points 0 to 20 reach past 13, the largest end that can be drawn, so open intervals are told
    // from closed ones. Activity is compared and not text, which leaves the record free to be
    // spelled differently.
    for (int32_t t = 0; t <= 20; ++t) {
      for (int32_t v = 1; v <= n; ++v) EXPECT_EQ(v1[v]->Contains(t), v2[v]->Contains(t)) << v << "@" << t;
      for (const auto& [key, record] : r1) {
        // Stops here on a missing line, because r2.at(key) below would throw.
        ASSERT_TRUE(r2.count(key)) << key;
        EXPECT_EQ(IntervalList(record).Contains(t), IntervalList(r2.at(key)).Contains(t))
            << key << " " << record << " " << r2.at(key) << "@" << t;
      }
    }
  }
}

TEST_F(TemporalTest, NetworksInTimeAndInfo) {
  Build({" [1-*]", " [3-4]"});
  Edge(1, 2, " [1-*]");
  const kaz source = CurrentNetwork;
  ASSERT_TRUE(GenerateNetworksInTime({.first = 1, .last = 5, .step = 1}));
  std::vector<int32_t> sizes;
  std::vector<int64_t> lines;
  for (kaz N = source->nasl; N; N = N->nasl) {
    sizes.push_back(N->dimen);
    lines.push_back(CountLines(N));
  }
  EXPECT_EQ(sizes, (std::vector<int32_t>{1, 1, 2, 2, 1}));
  // The edge is active from 1 on, but a network holds it only where both ends are active, which is
  // at 3 and 4.
  EXPECT_EQ(lines, (std::vector<int64_t>{0, 0, 1, 1, 0}));
  EXPECT_EQ(NetworkList->nasl->vsebina, "2. Network N1 in time 1 (1)");

  // The call above moved CurrentNetwork to a network it made, so the source is put back before the
  // next one.
  CurrentNetwork = source;
  const int32_t before = ListLength(NetworkList);
  ASSERT_TRUE(GenerateNetworksInTime({.onlyDifferent = true, .first = 1, .last = 5, .step = 1}));
  EXPECT_EQ(ListLength(NetworkList) - before, 3);  // at 1, 3 and 5
  // The source is 1, the five networks above took 2 to 6, and these three take 7 to 9.
  EXPECT_EQ(CurrentNetwork->vsebina, "9. Network N1 in time 5 (1)");

  CurrentNetwork = source;
  // An interval gives one network of what is active somewhere in it: vertex 2 starts only at 3 but
  // is included.
  ASSERT_TRUE(GenerateNetworksInTime({.interval = true, .first = 2, .last = 3}));
  EXPECT_EQ(CurrentNetwork->vsebina, "10. Network N1 in time interval [2-3] (2)");
  EXPECT_EQ(CountLines(CurrentNetwork), 1);

  CurrentNetwork = source;
  ui.Clear();
  ASSERT_TRUE(InfoTemporalNetwork(2));
  // The minimum of 2 leaves out time points 1, 2 and 5, where vertex 1 alone is active.
  EXPECT_EQ(ReportRows(), (std::vector<std::string>{
                              "         3            2            0            1              1",
                              "         4            2            0            1              1"}));
}

// A replayed Info line runs with the minimum it gives: a negative one asks the time points
// and the minimum, as the menu does, and the answer runs.
TEST_F(TemporalTest, ReplayedInfoTakesTheMinimumAsTheCommandDoes) {
  Build({" [1-*]", " [3-4]"});
  Edge(1, 2, " [1-*]");
  const CommandRecord* info = nullptr;
  for (const CommandRecord& r : TemporalCommands())
    if (ReplaysKeyword(r, "INFOTEMPNET")) info = &r;
  ASSERT_NE(info, nullptr);
  // The three answers fill one dialog: first time point 3, last 4 and minimum 2, which replaces
  // the -1 of the line.
  ui.Answer("3\n4\n2");
  MacroLine line("N 1 INFOTEMPNET 1 -1 (2)");
  ASSERT_TRUE(ReplayLineOfRecord(*info, line, MacroSlotOffsets{}));
  ASSERT_EQ(ui.questions.size(), 1u);
  EXPECT_TRUE(ui.questions[0].starts_with("Info on Temporal Network | First Time Point"));
  EXPECT_TRUE(ui.warnings.empty());
  EXPECT_EQ(ReportRows(), (std::vector<std::string>{
                              "         3            2            0            1              1",
                              "         4            2            0            1              1"}));
}

// A replayed line recorded from another file may start before time 0, or above its last
// time point, which the dialog does not offer: the times are only compared, so the line runs
// and makes the networks of the points it walks, down from a first point above the last.
TEST_F(TemporalTest, ReplayedTimePointsBelowZeroRun) {
  Build({" [1-*]", " [3-4]"});
  Edge(1, 2, " [1-*]");
  const CommandRecord* slices = nullptr;
  for (const CommandRecord& r : TemporalCommands())
    if (ReplaysKeyword(r, "TIMEALLXXXXXX")) slices = &r;
  ASSERT_NE(slices, nullptr);
  const kaz source = CurrentNetwork;
  // The list holds first, last and step: from -1 by 2 up to 3 gives -1, 1 and 3. At -1 nothing is
  // active, and an empty network is still made.
  MacroLine line("N 2 TIMEALLXXXXXX 1 [-1,3,2] (2)");
  ASSERT_TRUE(ReplayLineOfRecord(*slices, line, MacroSlotOffsets{}));
  EXPECT_TRUE(ui.warnings.empty()) << testing::PrintToString(ui.warnings);
  std::vector<std::string> labels;
  for (kaz N = source->nasl; N; N = N->nasl) labels.push_back(N->vsebina);
  EXPECT_EQ(labels, (std::vector<std::string>{"2. Network N1 in time -1 (0)",
                                              "3. Network N1 in time 1 (1)",
                                              "4. Network N1 in time 3 (2)"}));

  // The step stays positive and is subtracted when the first point lies above the last. From 4 by
  // 5 the next point would be -1, below the last point 1, so one network is made.
  const struct {
    const char* list;
    std::vector<std::string> times;  // of the networks made, in order
  } walks[] = {{"[5,1,2]", {"5 (1)", "3 (2)", "1 (1)"}},
               {"[3,-1,2]", {"3 (2)", "1 (1)", "-1 (0)"}},
               {"[4,1,5]", {"4 (2)"}},
               {"[2,2,1]", {"2 (1)"}}};
  for (const auto& w : walks) {
    SCOPED_TRACE(w.list);
    ui.Clear();
    CurrentNetwork = source;
    // New networks go to the end of the list, so those past this count are the ones this walk
    // made.
    const int32_t before = ListLength(NetworkList);
    MacroLine backwards(std::string("N 5 TIMEALLXXXXXX 1 ") + w.list + " (1)");
    ASSERT_TRUE(ReplayLineOfRecord(*slices, backwards, MacroSlotOffsets{}));
    EXPECT_TRUE(ui.warnings.empty()) << testing::PrintToString(ui.warnings);
    std::vector<std::string> made;
    int32_t k = 0;
    for (kaz N = NetworkList; N; N = N->nasl)
      if (++k > before) made.push_back(N->vsebina.substr(N->vsebina.find(" in time ") + 9));
    EXPECT_EQ(made, w.times);
  }
}

// More networks in time points than memory holds, even empty: asked first, and a No makes
// none.
TEST_F(TemporalTest, NetworksInTimeBeyondMemoryAreAskedFirst) {
  Build({" [1-*]", " [3-4]"});
  SetAvailableMemoryForTests(int64_t{1} << 20);
  const NetworksInTimeParams many{.first = 1, .last = 999999999, .step = 1};
  // No answer has been queued for the question, and the call ends as a No: it returns false and
  // the source stays the only network.
  EXPECT_FALSE(GenerateNetworksInTime(many));
  ASSERT_EQ(ui.questions.size(), 1u);
  EXPECT_NE(ui.questions[0].find("999999999 networks in time points need more memory"),
            std::string::npos);
  EXPECT_EQ(ListLength(NetworkList), 1);
  // A step that makes few of them asks nothing.
  EXPECT_TRUE(GenerateNetworksInTime({.first = 1, .last = 999999999, .step = 200000000}));
  // The points are 1, 200000001, 400000001, 600000001 and 800000001, so five networks join the
  // source.
  EXPECT_EQ(ListLength(NetworkList), 6);
  EXPECT_EQ(ui.questions.size(), 1u);
  SetAvailableMemoryForTests(std::nullopt);
}

TEST_F(TemporalTest, OnlyALineChangingKeepsTheNumbering) {
  Build({" [1-*]", " [1-*]"});
  Edge(1, 2, " [6-*]");
  ASSERT_TRUE(GenerateNetworksInTime({.onlyDifferent = true, .first = 1, .last = 7, .step = 1}));
  // Both vertices are active throughout, so the edge appearing at 6 is the only difference. The
  // points passed over use up no numbers, which makes the network at 6 number 3.
  EXPECT_EQ(ListLength(NetworkList), 3);  // the source, time 1 and time 6
  EXPECT_EQ(CurrentNetwork->vsebina, "3. Network N1 in time 6 (2)");
  EXPECT_EQ(CountLines(CurrentNetwork), 1);
}

}  // namespace
}  // namespace omrex

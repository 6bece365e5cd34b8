#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "model/commands/network_command.h"
#include "model/core/memory_status.h"
#include "model/replay/replay_record.h"
#include "model/files/object_disposal.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/text/text_routines.h"
#include "netops/copies_commands.h"
#include "support/fixture.h"

namespace omrex {
namespace {

class CopiesTest : public test::OmrexTest {
 protected:
  // Network 1 of n vertices; further networks up to number `number` first, so that the
  // one built is numbered as asked.
  void Build(int32_t n, int32_t number = 1) {
    while (NextNetworkNumber < number) CreateNetwork(CurrentNetwork, 1, 0);
    CreateNetwork(CurrentNetwork, n, 0);
  }
  static linesp Arc(int32_t from, int32_t to, double value = 1) {
    return AddLine(CurrentNetwork, LineSpec{.from = from, .to = to, .value = value});
  }
  static linesp Edge(int32_t from, int32_t to, double value = 1) {
    return AddLine(CurrentNetwork, LineSpec{.from = from, .to = to, .value = value, .edge = true});
  }
  std::string LastLogLine() const {
    std::istringstream in(ReadFile(SessionLogFileName));
    std::string line, last;
    while (std::getline(in, line))
      if (!line.empty() && line[0] != '%') last = line;
    return last;
  }
  struct Seen {
    int32_t tail, head;
    bool edge;
    double value;
    bool operator==(const Seen&) const = default;
  };
  static std::vector<Seen> Lines(const net1* N) {
    std::vector<Seen> out;
    ForEachLine(N, [&](linesp p) {
      int32_t t = 0, h = 0;
      ArcEnds(p, t, h);
      out.push_back({t, h, static_cast<bool>(p->edge), p->val});
    });
    return out;
  }
};

TEST_F(CopiesTest, TransposeLabelsAndLogsInPlaceAndOnACopy) {
  Build(120, 3);
  Arc(1, 2);
  ASSERT_TRUE(TransposeNetwork(CurrentNetwork, false));
  EXPECT_EQ(CurrentNetwork->vsebina, "3. Transpose of N3 (120)");
  EXPECT_EQ(LastLogLine(), "N 3 TRAN 3 (120)");
  CreateNetwork(CurrentNetwork, 1, 0);  // network 4, so the copy is 5
  CurrentNetwork = NetworkList;
  while (CurrentNetwork->oznaka_tabele != 3) CurrentNetwork = CurrentNetwork->nasl;
  ASSERT_TRUE(TransposeNetwork(CurrentNetwork, true));
  EXPECT_EQ(CurrentNetwork->vsebina, "5. Transpose of N3 (120)");
  EXPECT_EQ(LastLogLine(), "N 5 TRAN 3 (120)");
}

TEST_F(CopiesTest, TransposingTwiceRestoresArcsAndNeverTouchesEdges) {
  Build(4);
  Arc(1, 2, 2);
  Arc(3, 3, 3);
  Edge(2, 4, 4);
  Arc(4, 1, 5);
  const std::vector<Seen> before = Lines(CurrentNetwork);
  ASSERT_TRUE(TransposeNetwork(CurrentNetwork, false));
  const std::vector<Seen> once = Lines(CurrentNetwork);
  EXPECT_EQ(once[0], (Seen{2, 1, false, 2}));
  EXPECT_EQ(once[2], before[2]);
  EXPECT_EQ(once[3], (Seen{1, 4, false, 5}));
  ASSERT_TRUE(TransposeNetwork(CurrentNetwork, false));
  EXPECT_EQ(Lines(CurrentNetwork), before);
}

TEST_F(CopiesTest, EdgesToArcsDoublesEdgesAndEdgeLoops) {
  Build(3);
  Edge(3, 3, 7);
  Edge(1, 2, 4);
  Arc(2, 3, 1);
  ASSERT_TRUE(EdgesToArcs(CurrentNetwork, true));
  EXPECT_EQ(CurrentNetwork->vsebina, "2. Edges to Arcs of N1 (3)");
  EXPECT_EQ(LastLogLine(), "N 2 ETOA 1 (3)");
  // The added arcs stand at the end, in the order of their edges.
  EXPECT_EQ(Lines(CurrentNetwork), (std::vector<Seen>{{3, 3, false, 7},
                                                      {1, 2, false, 4},
                                                      {2, 3, false, 1},
                                                      {3, 3, false, 7},
                                                      {2, 1, false, 4}}));
  EXPECT_EQ(CountLines(NetworkList), 3);  // the source is untouched
}

TEST_F(CopiesTest, ArcsToEdgesMergesNothing) {
  Build(2);
  Arc(1, 2, 3);
  Arc(2, 1, 5);
  ASSERT_TRUE(ArcsToEdges(CurrentNetwork, false));
  EXPECT_EQ(CurrentNetwork->vsebina, "1. Arcs to Edges of N1 (2)");
  EXPECT_EQ(Lines(CurrentNetwork), (std::vector<Seen>{{1, 2, true, 3}, {1, 2, true, 5}}));
}

TEST_F(CopiesTest, AddVerticesMakesADeepCopy) {
  Build(10);
  Arc(1, 2);
  ASSERT_TRUE(CopyNetworkEnlarged(CurrentNetwork, 0));
  EXPECT_EQ(CurrentNetwork->vsebina, "2. Copy of N1 [0]  (10)");
  EXPECT_EQ(LastLogLine(), "N 2 NCOPY 1 [0]  (10)");
  CurrentNetwork->vd[1]->id = "changed";
  EXPECT_EQ(NetworkList->vd[1]->id, "v1");  // a deep copy owns its labels
  EXPECT_EQ(CurrentNetwork->vd[1]->opis, NetworkList->vd[1]->opis);  // descriptions shared

  kaz source = NetworkList;
  ASSERT_TRUE(TransposeNetwork(source, true));  // a shallow copy shares them
  source->vd[2]->id = "seen";
  EXPECT_EQ(NetworkList->vd[2]->id, "seen");

  CurrentNetwork = NetworkList;
  ASSERT_TRUE(CopyNetworkEnlarged(CurrentNetwork, 3));
  EXPECT_EQ(CurrentNetwork->dimen, 13);
  EXPECT_EQ(CurrentNetwork->vd[13]->id, "v13");
  EXPECT_EQ(CountLines(CurrentNetwork), 1);
}

// Enough vertices for the copies to share their vertex work among threads.
TEST_F(CopiesTest, CopiesOfManyVerticesShareOrOwnTheirVertexRecords) {
  constexpr int32_t n = 70000;
  Build(n);
  kaz source = CurrentNetwork;
  SetVertexData(source, 2, source->vd[1]);  // one record at two vertices
  source->vd[5]->koord = {1.5, 2.5};
  Arc(1, n, 3);
  kaz shallow = source;
  ExtendNetwork(shallow, 0, true);
  for (int32_t v = 1; v <= n; ++v) ASSERT_EQ(shallow->vd[v], source->vd[v]);
  EXPECT_EQ(source->vd[1]->refs, 4u);
  EXPECT_EQ(source->vd[3]->refs, 2u);

  CurrentNetwork = source;
  ASSERT_TRUE(CopyNetworkEnlarged(CurrentNetwork, 1));
  const kaz deep = CurrentNetwork;
  for (int32_t v = 1; v <= n; ++v) {
    ASSERT_NE(deep->vd[v], source->vd[v]);
    ASSERT_EQ(deep->vd[v]->refs, 1u);
    ASSERT_EQ(deep->vd[v]->id, source->vd[v]->id);
    ASSERT_EQ(deep->vd[v]->opis, source->vd[v]->opis);
  }
  EXPECT_EQ(deep->vd[5]->koord, (std::vector<double>{1.5, 2.5}));
  EXPECT_EQ(deep->vd[n + 1]->id, "v" + std::to_string(n + 1));
  EXPECT_EQ(Lines(deep), Lines(source));
  EXPECT_EQ(source->vd[1]->refs, 4u);  // held by the source and the shallow copy only
  deep->vd[1]->id = "changed";
  EXPECT_EQ(source->vd[1]->id, "v1");
  DisposeNetwork(shallow, false, false);
  EXPECT_EQ(source->vd[1]->refs, 2u);
  EXPECT_EQ(source->vd[3]->refs, 1u);
}

TEST_F(CopiesTest, NegativeVertexCountIsRefused) {
  Build(5);
  const int32_t next = NextNetworkNumber;
  EXPECT_FALSE(CopyNetworkEnlarged(CurrentNetwork, -2));
  EXPECT_FALSE(ui.warnings.empty());
  EXPECT_EQ(NextNetworkNumber, next);
  EXPECT_EQ(ListLength(NetworkList), 1);
}

// Add > Vertices from the menu's dialog and from a replayed line: a negative count is
// refused, a copy of more than 999999997 vertices is refused as a network file's header is
// (a replayed line with the line after the warning), and one whose vertices or lines do not
// fit into the memory (fixed here) as the generators refuse theirs. Nothing is made or
// logged, no number is taken, and the replayed run goes on.
TEST_F(CopiesTest, AddedVerticesAreBoundedAndCheckedAgainstMemoryFirst) {
  const CommandRecord& record = CopyCommands()[0];
  ASSERT_EQ(record.keyword, "NCOPY");
  const std::string tooMany = "Error: Number of vertices must be between 1 and 999999997!";
  const struct {
    int32_t n, arcs, k;
    int64_t memory;
    std::string warning;
    bool lineRefused = false;
  } cases[] = {
      {34, 0, -1, int64_t{1} << 30, "Number of additional vertices must be 0 or more!", true},
      {34, 0, 2147483647, int64_t{1} << 30, tooMany, true},
      {34, 0, 999999964, int64_t{1} << 30, tooMany, true},
      {34, 0, 999999963, int64_t{1} << 30,
       "Warning: Expected maximum number of vertices that fits into available memory is only "
       "7456540 (asked for 999999997, available memory 1.0 GB)."},
      {10, 50, 0, 144 * 20, "Not enough memory for 50 lines!"},
  };
  for (const auto& c : cases) {
    for (const bool menu : {true, false}) {
      SCOPED_TRACE(std::to_string(c.k) + (menu ? " menu" : " line"));
      ResetGlobals();
      ui.Clear();
      Build(c.n);
      for (int32_t a = 1; a <= c.arcs; ++a) Arc(1 + a % c.n, 1 + (a + 1) % c.n);
      SetAvailableMemoryForTests(c.memory);
      const std::string text = "N 2 NCOPY 1 [" + std::to_string(c.k) + "]  (" + std::to_string(c.n) + ")";
      if (menu) {
        ui.Answer(std::to_string(c.k));
        CommandRun run("CopyEnlarge1", NewNetworkMode::Always);
        EXPECT_FALSE(record.ask(run));
      } else {
        MacroLine line(text);
        EXPECT_TRUE(ReplayLineOfRecord(record, line, MacroSlotOffsets{}));
      }
      SetAvailableMemoryForTests(std::nullopt);
      const std::string refused = menu || !c.lineRefused ? "" : "\nError in line: " + EchoedLine(text);
      EXPECT_EQ(ui.warnings, std::vector<std::string>{c.warning + refused});
      EXPECT_EQ(ListLength(NetworkList), 1);
      EXPECT_EQ(NextNetworkNumber, 2);
      EXPECT_EQ(LastLogLine(), "");
    }
  }
  // Up to the bound, with the memory to hold it, the copy is made.
  ResetGlobals();
  Build(10);
  SetAvailableMemoryForTests(144 * 20);
  EXPECT_TRUE(CopyNetworkEnlarged(CurrentNetwork, 10));
  SetAvailableMemoryForTests(std::nullopt);
  EXPECT_EQ(CurrentNetwork->dimen, 20);
}

TEST_F(CopiesTest, AbandonedCopyKeepsItsNumberUsed) {
  Build(3);
  const int32_t next = NextNetworkNumber;
  {
    NetworkCommand c(CurrentNetwork, "Nothing", true);
    EXPECT_EQ(c.Result(), next);
    EXPECT_FALSE(c.Abandon());
  }
  EXPECT_EQ(CurrentNetwork, NetworkList);
  EXPECT_EQ(ListLength(NetworkList), 1);
  EXPECT_EQ(NextNetworkNumber, next + 1);
  EXPECT_EQ(LastLogLine(), "");
}

}  // namespace
}  // namespace omrex

/*
 * Tests the conversions between 1-mode and 2-mode networks: transposing, the incidence network,
 * splitting one mode into two, and folding two into one. Each test builds a small network, sets
 * dimen2 to the size of the first mode where it needs one, and runs a worker on CurrentNetwork. A
 * worker that makes a new network leaves it in CurrentNetwork, while N still points at the source,
 * so the two can be compared. Later tests cover the refusals and the replay of logged lines.
 */
#include <string>
#include <vector>

#include "netops/netops_test_support.h"
#include "netops/two_mode_commands.h"

namespace omrex {
namespace {

class TwoModeTest : public test::NetworkCommandTest {
 protected:
  // Labels go to vertices 1, 2 and so on, so the list must not be longer than the network.
  // Networks that share the vertex data see the new labels too.
  static void Name(kaz N, std::initializer_list<const char*> labels) {
    int32_t v = 1;
    for (const char* l : labels) N->vd[static_cast<size_t>(v++)]->id = l;
  }
  static std::string LabelOf(const net1* N, int32_t v) { return N->vd[static_cast<size_t>(v)]->id; }
};

TEST_F(TwoModeTest, TransposeMovesRowsAfterColumnsAndKeepsArcsFromRowsToColumns) {
  kaz N = BuildWith(5, {{1, 3, 2}, {2, 5, 3, true, 4, "x"}, {4, 2, 7}});
  // Set after building: the first two vertices are rows and the other three columns. Transposing
  // then moves row v to v + 3 and column v to v - 2.
  N->dimen2 = 2;
  Name(N, {"r1", "r2", "c1", "c2", "c3"});
  N->mulnet[4] = "knows";
  ASSERT_TRUE(TransposeTwoModeNetwork(CurrentNetwork));
  const net1* T = CurrentNetwork;
  EXPECT_EQ(T->dimen, 5);
  EXPECT_EQ(T->dimen2, 3);
  // Row 1 becomes vertex 4, column 3 (vertex 5) becomes vertex 3.
  EXPECT_EQ(LabelOf(T, 4), "r1");
  EXPECT_EQ(LabelOf(T, 1), "c1");
  // Compares pointers, so the transpose must use the same vertex data and not an equal copy.
  EXPECT_EQ(T->vd[4], N->vd[1]);  // shared
  // Ends are renumbered and also swapped. Arc 1->3 has its row at 4 and its column at 1, and
  // becomes 1->4; arc 4->2, from a column to a row, becomes 5->2. Values, relations and line texts
  // stay with their lines.
  EXPECT_EQ(Lines(T), (std::vector<Seen>{{1, 4, false, 2, 1, ""},
                                         {3, 5, true, 3, 4, "x"},
                                         {5, 2, false, 7, 1, ""}}));
  EXPECT_EQ(T->mulnet, N->mulnet);
  EXPECT_EQ(T->vsebina, "2. Transpose of N1 [2-Mode] (5)");
  EXPECT_EQ(LastLogLine(), "N 2 TRAN2M 1 (5)");
  // Twice gives the lines back.
  ASSERT_TRUE(TransposeTwoModeNetwork(CurrentNetwork));
  EXPECT_EQ(Lines(CurrentNetwork), Lines(N));
}

// The edge case: arcs 1->2 (3) and 2->3 (-1) on 3 vertices; a loop gets a vertex only.
TEST_F(TwoModeTest, IncidenceNetworkHasAVertexPerLineAndSignedArcValues) {
  kaz N = BuildWith(3, {{1, 2, 3}, {2, 3, -1}, {3, 3, 5, true}, {1, 3, 2, true, 1, "a l \"link\" b"}});
  Name(N, {"a", "b", "c"});
  ASSERT_TRUE(IncidenceNetwork(CurrentNetwork));
  const net1* I = CurrentNetwork;
  // Three vertices plus one for each of the four lines. Lines take their numbers in order, so the
  // loop has vertex 6 although nothing is joined to it.
  EXPECT_EQ(I->dimen, 7);
  EXPECT_EQ(I->dimen2, 3);
  // A line without a text of its own is named after its ends, with a dot for an arc and a dash for
  // an edge. The quoted part of the line text, when given, is used instead.
  EXPECT_EQ(LabelOf(I, 4), "a.b");
  EXPECT_EQ(LabelOf(I, 5), "b.c");
  EXPECT_EQ(LabelOf(I, 6), "c-c");
  EXPECT_EQ(LabelOf(I, 7), "link");
  EXPECT_EQ(I->vd[1], N->vd[1]);
  // The tail gets minus the size of the value and the head the value itself: 3 gives -3 and 3,
  // while -1 gives -1 twice. An edge gives its value to both ends.
  EXPECT_EQ(Lines(I), (std::vector<Seen>{{1, 4, false, -3, 1, ""},
                                         {2, 4, false, 3, 1, ""},
                                         {2, 5, false, -1, 1, ""},
                                         {3, 5, false, -1, 1, ""},
                                         {1, 7, true, 2, 1, "a l \"link\" b"},
                                         {3, 7, true, 2, 1, "a l \"link\" b"}}));
  EXPECT_EQ(I->vsebina, "2. Incidence Network [2-Mode] of N1 (7)");
  EXPECT_EQ(LastLogLine(), "N 2 INCIDENCE2MODE 1 (7)");
}

TEST_F(TwoModeTest, OneModeToTwoModeCopiesVerticesAndSplitsEdges) {
  kaz N = BuildWith(2, {{1, 2, 4, true}, {2, 2, 1}, {1, 1, 3, true}});
  Name(N, {"a", "b"});
  N->vd[2]->x = 0.25;
  ASSERT_TRUE(OneModeToTwoMode(CurrentNetwork));
  const net1* T = CurrentNetwork;
  EXPECT_EQ(T->dimen, 4);
  EXPECT_EQ(T->dimen2, 2);
  EXPECT_EQ(LabelOf(T, 4), "b");
  EXPECT_EQ(T->vd[4]->x, 0.25);
  // Only the second half gets new vertex data; the first half shares that of the source. Changing
  // a column must not change its row.
  EXPECT_NE(T->vd[4], N->vd[2]);  // a copy of its own
  EXPECT_EQ(T->vd[2], N->vd[2]);
  EXPECT_EQ(Lines(T), (std::vector<Seen>{{1, 4, true, 4, 1, ""},
                                         {2, 3, true, 4, 1, ""},
                                         {2, 4, false, 1, 1, ""},
                                         {1, 3, true, 3, 1, ""},
                                         {1, 3, true, 3, 1, ""}}));
  EXPECT_EQ(T->vsebina, "2. 2-Mode Network obtained from N1 (4)");
  EXPECT_EQ(LastLogLine(), "N 2 1MODE2MODE 1 (4)");
}

// Rows=Cols on 6 vertices (3 rows): 2->5 becomes the loop 2->2, 6->1 becomes 3->1; a line
// inside one mode has no place and is skipped, and said so.
TEST_F(TwoModeTest, RowsEqualColumnsFoldsColumnsOntoRows) {
  kaz N = BuildWith(6, {{2, 5, 1}, {6, 1, 2}, {1, 2, 9}, {4, 6, 8, true}, {3, 4, 5, true}});
  N->dimen2 = 3;
  ASSERT_TRUE(TwoModeToOneMode(CurrentNetwork));
  const net1* R = CurrentNetwork;
  EXPECT_EQ(R->dimen, 3);
  EXPECT_EQ(R->dimen2, 0);
  // Column c folds onto c - 3. Edge 3-4 becomes 3-1 and is read back with the smaller end first.
  // The two skipped lines are 1->2, inside the rows, and 4-6, inside the columns.
  EXPECT_EQ(Lines(R), (std::vector<Seen>{{2, 2, false, 1, 1, ""}, {3, 1, false, 2, 1, ""},
                                         {1, 3, true, 5, 1, ""}}));
  EXPECT_EQ(R->vsebina, "2. 1-Mode Network obtained from 2-Mode Network N1 (3)");
  EXPECT_EQ(LastLogLine(), "N 2 2MODE1MODE 1 (3)");
  EXPECT_EQ(ui.reportLines.back(), " 2 lines inside one mode skipped.");
}

TEST_F(TwoModeTest, ColsZeroMakesTheNetworkOneModeInPlaceOrOnACopy) {
  kaz N = BuildWith(5, {{1, 3}});
  N->dimen2 = 2;
  ASSERT_TRUE(TwoModeToOneModeSimple(CurrentNetwork, false));
  // Without the copy flag the same object stays current and keeps its number; only dimen2 and the
  // label change.
  EXPECT_EQ(CurrentNetwork, N);
  EXPECT_EQ(N->dimen2, 0);
  EXPECT_EQ(N->vsebina, "1. 1-Mode Network (Cols=0) obtained from 2-Mode Network N1 (5)");
  EXPECT_EQ(LastLogLine(), "N 1 2MODE1MODESIMPLE 1 0 (5)");
  // The call above cleared the mode size, so it is set again to give the copy something to
  // convert.
  N->dimen2 = 2;
  ASSERT_TRUE(TwoModeToOneModeSimple(CurrentNetwork, true));
  EXPECT_NE(CurrentNetwork, N);
  EXPECT_EQ(N->dimen2, 2);
  EXPECT_EQ(CurrentNetwork->dimen2, 0);
  EXPECT_EQ(Lines(CurrentNetwork), Lines(N));
  EXPECT_EQ(LastLogLine(), "N 2 2MODE1MODESIMPLE 1 1 (5)");
}

// The conversions that need a 2-mode network refuse a 1-mode one (and Rows=Cols one whose
// modes differ in size) with the menu's message, and make and log nothing.
TEST_F(TwoModeTest, OneModeNetworksAreRefusedWithTheMenusMessages) {
  struct Case {
    int32_t dimen2;
    // A plain function pointer, so the workers can be listed by name; the lambda in the table fits
    // because it captures nothing.
    bool (*worker)(kaz&);
    const char* message;
  };
  const Case cases[] = {
      {0, TransposeTwoModeNetwork, kNotTwoModeNetwork},
      {0, TwoModeToOneMode, kEqualModesNeeded},
      {2, TwoModeToOneMode, kEqualModesNeeded},
      {0, [](kaz& N) { return TwoModeToOneModeSimple(N, true); }, kTwoModeNeeded},
  };
  for (const Case& c : cases) {
    Fresh();
    kaz N = BuildWith(5, {{1, 2}});
    N->dimen2 = c.dimen2;
    EXPECT_FALSE(c.worker(CurrentNetwork));
    EXPECT_EQ(CurrentNetwork, N);
    EXPECT_EQ(ListLength(NetworkList), 1);
    // The one network built took number 1, so a refusal must leave 2 as the next one.
    EXPECT_EQ(NextNetworkNumber, 2);
    ASSERT_FALSE(ui.warnings.empty());
    EXPECT_EQ(ui.warnings.back(), c.message);
    EXPECT_TRUE(LogLines().empty());
  }
}

TEST_F(TwoModeTest, LoggedLinesReplayToTheSameNetworks) {
  // The copy flag of Cols=0: 1 makes a copy, any other number changes the network in place
  // and is logged as given.
  const char* lines[] = {"N 2 TRAN2M 1 (5)", "N 2 INCIDENCE2MODE 1 (8)", "N 2 1MODE2MODE 1 (10)",
                         "N 1 2MODE1MODESIMPLE 1 0 (5)", "N 2 2MODE1MODESIMPLE 1 1 (5)",
                         "N 1 2MODE1MODESIMPLE 1 3 (5)", "N 1 2MODE1MODESIMPLE 1 -1 (5)"};
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    Fresh();
    kaz N = BuildWith(5, {{1, 3, 2}, {2, 4, 1, true}, {5, 1, 3}});
    N->dimen2 = 2;
    ASSERT_TRUE(Replay(TwoModeCommands(), line));
    EXPECT_EQ(LastLogLine(), line);
    // Holds for both kinds of line: in place there is one network with number 1, and otherwise
    // there are two and the current one has number 2.
    EXPECT_EQ(ListLength(NetworkList), CurrentNetwork->oznaka_tabele);
  }
  Fresh();
  // Rows=Cols needs modes of equal size, so it has its own network of 3 rows and 3 columns.
  kaz N = BuildWith(6, {{1, 4}});
  N->dimen2 = 3;
  ASSERT_TRUE(Replay(TwoModeCommands(), "N 2 2MODE1MODE 1 (3)"));
  EXPECT_EQ(LastLogLine(), "N 2 2MODE1MODE 1 (3)");
  // A replayed line on a network of the wrong kind warns, makes nothing, and the run goes on.
  Fresh();
  BuildWith(5, {{1, 3}});
  EXPECT_TRUE(Replay(TwoModeCommands(), "N 2 TRAN2M 1 (5)"));
  EXPECT_EQ(ListLength(NetworkList), 1);
}

}  // namespace
}  // namespace omrex

/*
 * Checks the operations that derive a new network from an existing one, and the partition and
 * value matrix computed from a network. A test builds a small network, runs the operation directly
 * or by replaying a log line, then compares label, log line and the list of lines in order. A
 * successful call that makes a network moves the caller's pointer to the result, so the source is
 * afterwards reached through NetworkList. Numbers come from running counters, so expected numbers
 * depend on what the test has made before; loops over cases call Fresh to start again.
 */
#include <cmath>

#include "model/text/text_routines.h"
#include "netops/derived.h"
#include "netops/derived_commands.h"
#include "netops_test_support.h"

namespace omrex::test {
namespace {

class DerivedTest : public NetworkCommandTest {
 protected:
  // Binds the base fixture's replay to the derived command records, so that a test passes the log
  // line alone.
  static bool Replay(const std::string& line) {
    return NetworkCommandTest::Replay(DerivedNetworkCommands(), line);
  }
  // Writes into the vertex record itself, so each network sharing that record shows the new label.
  // Vertices count from 1.
  static void Label(kaz N, int32_t v, const std::string& id) { N->vd[static_cast<size_t>(v)]->id = id; }
};

TEST_F(DerivedTest, SourceAndSinkOnAPath) {
  kaz N = BuildWith(3, {{1, 2}, {2, 3}});
  ASSERT_TRUE(AddSourceAndSink(N, 1));
  EXPECT_EQ(N->dimen, 5);
  EXPECT_EQ(N->vsebina, "2. Source/Sink added to N1 [1.000]  (5)");
  EXPECT_EQ(LastLogLine(), "N 2 ADDSS 1 [1.000]  (5)");
  // The two copied arcs come first. Vertex 4 is the source, with an arc to 1, which nothing
  // enters; vertex 5 is the sink, reached from 3, which nothing leaves. Vertex 2 has lines both
  // ways and gets neither.
  EXPECT_EQ(Lines(N), (std::vector<Seen>{{1, 2, false, 1, 1, ""},
                                         {2, 3, false, 1, 1, ""},
                                         {4, 1, false, 1, 1, ""},
                                         {3, 5, false, 1, 1, ""}}));
  EXPECT_EQ(N->vd[4]->id, "v4");
  EXPECT_EQ(N->vd[5]->id, "v5");
}

// Edges and loop arcs are lines in and out; a cycle leaves nothing to add.
TEST_F(DerivedTest, SourceAndSinkRefusedKeepsTheNumberUsed) {
  struct Case {
    std::initializer_list<L> lines;
    bool added;
  };
  // Both kinds of arc must be needed. In the fourth case the loop enters 1 and the arc enters 2,
  // so no vertex lacks a line in, and the sink arc wanted at 2 is not enough.
  const Case cases[] = {
      {{{1, 2}, {2, 1}}, false},
      {{{1, 2, 1, true}}, false},
      {{{1, 1}, {2, 2}}, false},
      {{{1, 1}, {1, 2}}, false},  // a sink arc but no source arc
      {{{1, 2}}, true},
  };
  for (const Case& c : cases) {
    Fresh();
    kaz N = BuildWith(2, c.lines);
    const int32_t next = NextNetworkNumber;
    EXPECT_EQ(AddSourceAndSink(N, 2.5), c.added);
    if (c.added) continue;
    EXPECT_EQ(N, NetworkList);
    EXPECT_EQ(CurrentNetwork, NetworkList);
    EXPECT_EQ(ListLength(NetworkList), 1);
    // The refusal comes after the number was taken, unlike those of the sibling and normalisation
    // commands, which leave the counter alone.
    EXPECT_EQ(NextNetworkNumber, next + 1);
    EXPECT_EQ(LastLogLine(), "");
  }
}

TEST_F(DerivedTest, SourceAndSinkReplayKeepsTheSignAndReportsARefusal) {
  BuildWith(3, {{1, 2}, {2, 3}}, 2);
  // The count in parentheses need not match: 22 is replayed and the result is logged with its real
  // 5 vertices.
  ASSERT_TRUE(Replay("N 3 ADDSS 2 [-1] (22)"));
  EXPECT_EQ(Lines(CurrentNetwork)[2].value, -1);
  EXPECT_EQ(LastLogLine(), "N 3 ADDSS 2 [-1.000]  (5)");
  // Three decimals would log this value as 0.000, so more digits must be kept. The line says 3,
  // but that number is taken and the result becomes 4.
  ASSERT_TRUE(Replay("N 3 ADDSS 2 [0.00001]  (5)"));
  EXPECT_EQ(LastLogLine(), "N 4 ADDSS 2 [0.00001]  (5)");

  // Numbers 3 and 4 are used by the replays above, so this network is 5, as the next line expects.
  BuildWith(2, {{1, 2}, {2, 1}});
  EXPECT_FALSE(Replay("N 6 ADDSS 5 [1.000]  (2)"));
  EXPECT_EQ(ui.messages.back(), "Cannot add source and sink!");
}

TEST_F(DerivedTest, SiblingEdgesJoinTheOtherEndsOfEveryPair) {
  kaz N = BuildWith(4, {{1, 2}, {1, 3}, {1, 4}});
  ASSERT_TRUE(AddSiblingEdges(N, true));
  EXPECT_EQ(N->vsebina, "2. Input Sibling edges added to N1 (4)");
  EXPECT_EQ(LastLogLine(), "N 2 ADDSIBL1 1 (4)");
  // The lines at 1 newest first: to 4, to 2, to 3.
  const std::vector<Seen> lines = Lines(N);
  // Skips the three original arcs. Taking the ends in the order 4, 2, 3 gives the pairs 4-2, 4-3
  // and 2-3, expected with the smaller end first.
  EXPECT_EQ(std::vector<Seen>(lines.begin() + 3, lines.end()),
            (std::vector<Seen>{{2, 4, true, 1, 1, ""}, {3, 4, true, 1, 1, ""}, {2, 3, true, 1, 1, ""}}));

  // Output: the lines into a vertex; edges count both ways; two lines from one vertex give
  // a loop edge; nothing checks for existing edges.
  Fresh();
  N = BuildWith(4, {{2, 1}, {3, 1, 1, true}, {2, 1, 5, false, 2}, {1, 4}});
  ASSERT_TRUE(AddSiblingEdges(N, false));
  EXPECT_EQ(N->vsebina, "2. Output Sibling edges added to N1 (4)");
  EXPECT_EQ(LastLogLine(), "N 2 ADDSIBL0 1 (4)");
  const std::vector<Seen> out = Lines(N);
  // Three lines enter vertex 1 and give 3 * 2 / 2 = 3 pairs. Vertices 3 and 4 are entered once
  // each and give none. The new edges have value 1 and relation 1, whatever the lines they come
  // from carry.
  ASSERT_EQ(out.size(), 4u + 3u);
  // Into 1, newest first: 1->4 does not enter it, then 2->1, 3-1 and 2->1 (relation 2).
  EXPECT_EQ(std::vector<Seen>(out.begin() + 4, out.end()),
            (std::vector<Seen>{{2, 3, true, 1, 1, ""}, {2, 2, true, 1, 1, ""}, {2, 3, true, 1, 1, ""}}));
}

// A star of 70000 arcs has about 2.4e9 pairs of leaves, more lines than a network holds:
// refused at once, before any copy is made.
TEST_F(DerivedTest, TooManySiblingEdgesAreRefusedBeforeTheCopy) {
  kaz N = Build(70001);
  for (int32_t v = 2; v <= 70001; ++v) Add(N, {1, v});
  // The product needs 64 bits: it halves to 2449965000, already above the 32-bit range. The
  // warning below names 2450035000 because the 70000 existing arcs are counted too.
  EXPECT_EQ(SiblingPairCount(*N, true), int64_t{70000} * 69999 / 2);
  EXPECT_EQ(SiblingPairCount(*N, false), 0);
  const int32_t next = NextNetworkNumber;
  EXPECT_FALSE(AddSiblingEdges(N, true));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Not enough memory for 2450035000 lines!"});
  EXPECT_EQ(NextNetworkNumber, next);
  EXPECT_EQ(ListLength(NetworkList), 1);
  ASSERT_TRUE(AddSiblingEdges(N, false));  // no vertex has two lines in
  EXPECT_EQ(CountLines(N), 70000);
}

TEST_F(DerivedTest, SiblingReplayReadsTheModeFromTheKeyword) {
  BuildWith(3, {{1, 2}, {1, 3}});
  ASSERT_TRUE(Replay("N 2 ADDSIBL1 1 (3)"));
  EXPECT_EQ(Lines(CurrentNetwork).back(), (Seen{2, 3, true, 1, 1, ""}));
  CurrentNetwork = NetworkList;
  ASSERT_TRUE(Replay("N 3 ADDSIBL0 1 (3)"));
  // Vertices 2 and 3 are entered once each, so no pair exists. Two lines also show that the first
  // replay added its edge to a copy and not to network 1.
  EXPECT_EQ(Lines(CurrentNetwork).size(), 2u);
}

// Loops 2 at 1 and 4 at 2, the edge 1-2 of value 8.
kaz LoopNetwork() {
  kaz N = nullptr;
  CreateNetwork(CurrentNetwork, 2, 0);
  N = CurrentNetwork;
  AddLine(N, {.from = 1, .to = 1, .value = 2});
  AddLine(N, {.from = 2, .to = 2, .value = 4});
  AddLine(N, {.from = 1, .to = 2, .value = 8, .edge = true});
  return N;
}

TEST_F(DerivedTest, NormalisationByLoopValues) {
  struct Case {
    int32_t type;
    const char* label;
    std::vector<Seen> lines;
  };
  // The loops give the divisors 2 and 4 for the edge value 8. Geo divides by both square roots,
  // about 2.83. Input divides by the loop at the head and Output by the one at the tail, so the
  // two directions differ and the edge must become two arcs. Min and Max divide by the smaller or
  // larger loop, giving 4 or 2; their Dir forms give the same values on a single arc 1->2. Each
  // loop divided by itself becomes 1.
  const Case cases[] = {
      {1, "2. Normalisation [Geo] of N1 (2)",
       {{1, 1, false, 1, 1, ""}, {2, 2, false, 1, 1, ""}, {1, 2, true, 8 / std::sqrt(2.0) / 2, 1, ""}}},
      {2, "2. Normalisation [Input] of N1 (2)",
       {{1, 1, false, 1, 1, ""}, {2, 2, false, 1, 1, ""}, {1, 2, false, 2, 1, ""}, {2, 1, false, 4, 1, ""}}},
      {3, "2. Normalisation [Output] of N1 (2)",
       {{1, 1, false, 1, 1, ""}, {2, 2, false, 1, 1, ""}, {1, 2, false, 4, 1, ""}, {2, 1, false, 2, 1, ""}}},
      {4, "2. Normalisation [Min] of N1 (2)",
       {{1, 1, false, 1, 1, ""}, {2, 2, false, 1, 1, ""}, {1, 2, true, 4, 1, ""}}},
      {5, "2. Normalisation [Max] of N1 (2)",
       {{1, 1, false, 1, 1, ""}, {2, 2, false, 1, 1, ""}, {1, 2, true, 2, 1, ""}}},
      {6, "2. Normalisation [MinDir] of N1 (2)",
       {{1, 1, false, 1, 1, ""}, {2, 2, false, 1, 1, ""}, {1, 2, false, 4, 1, ""}}},
      {7, "2. Normalisation [MaxDir] of N1 (2)",
       {{1, 1, false, 1, 1, ""}, {2, 2, false, 1, 1, ""}, {1, 2, false, 2, 1, ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Fresh();
    kaz N = LoopNetwork();
    ASSERT_TRUE(NormalizeNetwork(N, c.type));
    EXPECT_EQ(N->vsebina, c.label);
    EXPECT_EQ(LastLogLine(), "N 2 NORM12 1 " + IntStr(c.type) + " (2)");
    EXPECT_EQ(Lines(N), c.lines);
    // The source keeps its one edge even where the result has two arcs in its place.
    EXPECT_EQ(Lines(NetworkList).size(), 3u);
  }
}

TEST_F(DerivedTest, NormalisationRefusesMissingZeroAndNegativeGeoLoops) {
  struct Case {
    std::initializer_list<L> lines;
    int32_t type;
  };
  // The near-zero test goes by magnitude, so 0.00009 is refused with either sign.
  const Case cases[] = {
      {{{1, 1, 2}, {1, 2, 3}}, 2},              // vertex 2 has no loop
      {{{1, 1, 2}, {2, 2, 0.00009}}, 3},        // nearly 0
      {{{1, 1, 2}, {2, 2, -0.00009}}, 4},
      {{{1, 1, 2}, {2, 2, -3}, {1, 2, 5}}, 1},  // Geo takes square roots
      {{{1, 1, 2}, {2, 2, 3}}, 8},              // no such type
  };
  for (const Case& c : cases) {
    Fresh();
    kaz N = BuildWith(2, c.lines);
    const int32_t next = NextNetworkNumber;
    EXPECT_FALSE(NormalizeNetwork(N, c.type));
    EXPECT_EQ(N, NetworkList);
    EXPECT_EQ(ListLength(NetworkList), 1);
    // The loops are checked before a number is taken, so a refusal leaves no gap in the numbering.
    EXPECT_EQ(NextNetworkNumber, next);
    EXPECT_EQ(LastLogLine(), "");
  }
  // A negative loop value is a divisor like any other for the other types.
  Fresh();
  kaz N = BuildWith(2, {{1, 1, 2}, {2, 2, -4}, {1, 2, 8}});
  ASSERT_TRUE(NormalizeNetwork(N, 2));
  // Input divides by the loop at the head: 8 / -4.
  EXPECT_EQ(Lines(N)[2].value, -2);
}

// Several loops at one vertex: the ring is read from its last line, then from its first,
// and the loop read last gives the value.
TEST_F(DerivedTest, LoopValueOfSeveralLoops) {
  kaz N = BuildWith(3, {{1, 1, 2}, {2, 2, 3}, {1, 2, 6}, {1, 1, 5}, {3, 3, 7}, {2, 2, 10}});
  const LoopValues loops = ComputeLoopValues(*N);
  // The last line, loop 10 at vertex 2, is read first and then replaced by 3 from position 1. At
  // vertex 1 the 2 is replaced by 5 from position 3. Slot 0 of d is unused, and the defining
  // positions count from 0 in ascending order.
  EXPECT_EQ(loops.d, (std::vector<double>{0, 5, 3, 7}));
  EXPECT_EQ(loops.defining, (std::vector<int64_t>{1, 3, 4}));
  ASSERT_TRUE(NormalizeNetwork(N, 3));
  // Output divides by the tail's value, other loops included: 2/5, 3/3, 6/5, 5/5, 7/7 and 10/3.
  // Only the defining loops are sure to become 1.
  EXPECT_EQ(Values(N), (std::vector<double>{0.4, 1, 1.2, 1, 1, 10.0 / 3.0}));
}

TEST_F(DerivedTest, DefaultLabelsOnACopyOrInPlace) {
  kaz N = Build(3);
  Label(N, 1, "a");
  Label(N, 3, "c");
  ASSERT_TRUE(DefaultVertexLabels(N, true));
  EXPECT_EQ(N->vsebina, "2. Default Vertices Labels of N1 (3)");
  EXPECT_EQ(LastLogLine(), "N 2 DEFAULTLAB 1 (3)");
  EXPECT_EQ(N->vd[1]->id, "v1");
  EXPECT_EQ(N->vd[3]->id, "v3");
  EXPECT_EQ(NetworkList->vd[1]->id, "a");

  // In place the shared vertex data change for every network that holds them.
  kaz source = NetworkList;
  kaz copy = source;
  // Makes network 3, sharing the vertex records of network 1; the pointer starts at the source and
  // is moved to the copy.
  ExtendNetwork(copy, 0, true);
  ASSERT_TRUE(DefaultVertexLabels(source, false));
  EXPECT_EQ(source->vsebina, "1. Default Vertices Labels of N1 (3)");
  EXPECT_EQ(copy->vd[3]->id, "v3");

  ASSERT_TRUE(Replay("N 5 DEFAULTLAB 1 (3)"));
  // The in-place call took no number, so the replay gets 4 although its line says 5.
  EXPECT_EQ(CurrentNetwork->oznaka_tabele, 4);
}

TEST_F(DerivedTest, DefaultLabelsPartitionMarksTheNamedVertices) {
  kaz N = Build(3, 2);
  Label(N, 1, "v3");
  Label(N, 2, "v1");
  Label(N, 3, "v3");
  ASSERT_TRUE(DefaultLabelsPartition(5));
  // The mark goes to the vertex a label names, not to the one carrying it: v3, v1, v3 mark 3 and
  // 1, and the repeated v3 changes nothing. Slot 0 is unused.
  EXPECT_EQ(CurrentPartition->p, (std::vector<int32_t>{0, 1, 0, 1, 0, 0}));
  EXPECT_EQ(CurrentPartition->vsebina, "1. Default Labels Partition of N2 (5)");
  EXPECT_EQ(LastLogLine(), "C 1 DEFAULTVERTPART 2 5 (5)");

  struct Case {
    const char* label;
    int32_t k;
    const char* warning;
  };
  // Vertices 1 and 3 keep the label v3 throughout. With dimension 2 the scan therefore stops at
  // vertex 1 with one warning, and dimension 0 is refused before any label is looked at.
  const Case cases[] = {
      {"x1", 5, "Label of vertex 2 (x1) is not of the form v?"},
      {"v0", 5, "Label of vertex 2 (v0) is not of the form v?"},
      {"v-2", 5, "Label of vertex 2 (v-2) is not of the form v?"},
      {"v", 5, "Label of vertex 2 (v) is not of the form v?"},
      {"v2x", 5, "Label of vertex 2 (v2x) is not of the form v?"},
      {"v6", 5, "Label of vertex 2 (v6) contains vertex number larger than 5."},
      {"v1", 2, "Label of vertex 1 (v3) contains vertex number larger than 2."},
      {"v1", 0, "Input Dimension of Partition [1..999999997]."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ui.Clear();
    Label(N, 2, c.label);
    const int32_t next = NextPartitionNumber;
    EXPECT_FALSE(DefaultLabelsPartition(c.k));
    EXPECT_EQ(ui.warnings, std::vector<std::string>{c.warning});
    EXPECT_EQ(NextPartitionNumber, next);
    EXPECT_TRUE(ui.reportLines.empty());
  }
}

TEST_F(DerivedTest, DefaultLabelsPartitionReplayTakesADimensionSource) {
  Build(3);
  // Gives the P in the next line a dimension to read: 7, from the current permutation.
  NewPartition(PermutationList, CurrentPermutation, 7, false);
  ASSERT_TRUE(Replay("C 4 DEFAULTVERTPART 1 P (7)"));
  EXPECT_EQ(CurrentPartition->dimen, 7);
  ASSERT_TRUE(Replay("C 4 DEFAULTVERTPART 1 4 (4)"));
  EXPECT_EQ(CurrentPartition->dimen, 4);
  // The dimension itself is valid, but label v3 names a vertex beyond 2.
  EXPECT_FALSE(Replay("C 4 DEFAULTVERTPART 1 2 (2)"));
  // A dimension the dialog would not take, with its sign, or a number that is none: the line
  // is refused, after the dialog's warning where it has one; nothing is made.
  const int32_t next = NextPartitionNumber;
  const std::string dialog = "Input Dimension of Partition [1..999999997].\n";
  for (const std::string& line : {std::string("C 4 DEFAULTVERTPART 1 -5 (5)"),
                                  std::string("C 4 DEFAULTVERTPART 1 0 (0)"),
                                  std::string("C 4 DEFAULTVERTPART 1 1.5 (1)"),
                                  std::string("C 4 DEFAULTVERTPART 1 4 (nan)")}) {
    SCOPED_TRACE(line);
    ui.Clear();
    EXPECT_FALSE(Replay(line));
    // Only -5 and 0 are whole numbers outside the dialog's range, so only they bring its warning
    // before the line error.
    const bool inRange = line.find(" -5 ") == std::string::npos && line.find(" 0 ") == std::string::npos;
    EXPECT_EQ(ui.warnings,
              std::vector<std::string>{(inRange ? "" : dialog) + "Error in line: " + EchoedLine(line)});
    EXPECT_EQ(NextPartitionNumber, next);
  }
}

TEST_F(DerivedTest, ValueMatrixAddsArcsAndBothDirectionsOfEdges) {
  kaz N = BuildWith(3, {{1, 2, 2}, {1, 2, 3}, {3, 1, 5, true}, {2, 2, 4, true}, {3, 3, 1}});
  std::vector<double> M;
  ASSERT_TRUE(NetworkToValueMatrix(*N, 3, M));
  // Entry (i, j) stands at (i - 1) * n + j, with slot 0 unused. The parallel arcs add up to 5 at
  // (1, 2), the edge 3-1 fills (3, 1) and (1, 3), and the edge loop of 4 counts in both
  // directions, giving 8, while the arc loop counts once.
  EXPECT_EQ(M, (std::vector<double>{0, 0, 5, 5, 0, 8, 0, 5, 0, 1}));
  ASSERT_TRUE(NetworkToValueMatrix(*N, 4, M));
  // A dimension above the vertex count is allowed: 4 * 4 + 1 entries, with zeros for the vertex
  // that does not exist.
  ASSERT_EQ(M.size(), 17u);
  EXPECT_EQ(M[(2 - 1) * 4 + 2], 8);
  EXPECT_EQ(M[(3 - 1) * 4 + 1], 5);
  EXPECT_EQ(M[16], 0);
  // A marker value shows that a refusal, for fewer rows than vertices or for a huge dimension,
  // leaves the caller's matrix as it was.
  M = {42};
  EXPECT_FALSE(NetworkToValueMatrix(*N, 2, M));
  EXPECT_FALSE(NetworkToValueMatrix(*N, 50000, M));
  EXPECT_EQ(M, std::vector<double>{42});
}

}  // namespace
}  // namespace omrex::test

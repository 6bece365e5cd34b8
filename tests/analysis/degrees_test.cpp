/*
 * Checks how the lines of a network become degrees, value sums and per-class neighbour counts, and
 * how the commands built on them label, log, report and replay their results. The counting tests
 * use small networks whose expected numbers can be worked out line by line, and integer counts go
 * through one helper that compares two ways of counting. The command tests work on shared state,
 * the current network, partition and cluster, which must be set before a command runs. Vertices
 * are numbered from 1, so entry 0 of an array belongs to no vertex.
 */
#include <string>
#include <vector>

#include "analysis/degrees.h"
#include "analysis/degrees_commands.h"
#include "model/core/adjacency_index.h"
#include "netops/netops_test_support.h"

namespace omrex {
namespace {

class DegreesTest : public test::NetworkCommandTest {
 protected:
  // Counts of N in mode, once from the lines and once from the adjacency index; both must
  // agree, as must their results.
  static std::vector<int32_t> Counts(const net1& N, uint8_t mode, bool* arcs = nullptr) {
    // The filler -7 cannot be a count, so an entry left unwritten shows up in the comparison with
    // the expected values.
    std::vector<int32_t> byLines(static_cast<size_t>(N.dimen) + 1, -7);
    // Dropping the index first makes this count go through the lines; Adjacency(N) then builds it
    // for the second count. In the other order both runs could take the same path and prove
    // nothing.
    N.adjacency.reset();
    const bool a = DegreesInt(N, byLines, mode);
    Adjacency(N);
    std::vector<int32_t> byIndex(static_cast<size_t>(N.dimen) + 1, -7);
    const bool b = DegreesInt(N, byIndex, mode);
    EXPECT_EQ(byLines, byIndex) << "mode " << int(mode);
    EXPECT_EQ(a, b);
    if (arcs) *arcs = a;
    // Entry 0 may still hold the filler, so it is set to the leading 0 that V() puts in the
    // expected arrays.
    byLines[0] = 0;
    return byLines;
  }
  static std::vector<int32_t> V(std::initializer_list<int32_t> values) {
    std::vector<int32_t> v{0};
    v.insert(v.end(), values);
    return v;
  }
  // Real results of arrays filled with -1 first: entry 0 is never written.
  static std::vector<double> Vd(std::initializer_list<double> values) {
    std::vector<double> v{-1};
    v.insert(v.end(), values);
    return v;
  }
};

// The counting table, line kind by line kind, in the three modes and in a mode that counts
// nothing.
TEST_F(DegreesTest, EveryLineKindCountsByTheTableInEveryMode) {
  // The flag arcs is the expected return value of DegreesInt: true when the network has an arc,
  // false when it has edges alone.
  struct Case {
    const char* name;
    L line;
    std::vector<int32_t> in, out, all;
    bool arcs;
  };
  const Case cases[] = {
      {"edge 1-2", {1, 2, 1, true}, V({1, 1, 0}), V({1, 1, 0}), V({1, 1, 0}), false},
      {"arc 1>2", {1, 2}, V({0, 1, 0}), V({1, 0, 0}), V({1, 1, 0}), true},
      {"arc 3>1", {3, 1}, V({1, 0, 0}), V({0, 0, 1}), V({1, 0, 1}), true},
      {"loop arc", {1, 1}, V({1, 0, 0}), V({1, 0, 0}), V({2, 0, 0}), true},
      {"loop edge", {2, 2, 1, true}, V({0, 2, 0}), V({0, 2, 0}), V({0, 2, 0}), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    kaz N = BuildWith(3, {c.line});
    // Starting from the opposite of the expected value makes the check fail if Counts does not set
    // the flag.
    bool arcs = !c.arcs;
    EXPECT_EQ(Counts(*N, ModeIn, &arcs), c.in);
    EXPECT_EQ(arcs, c.arcs);
    EXPECT_EQ(Counts(*N, ModeOut), c.out);
    EXPECT_EQ(Counts(*N, ModeAll), c.all);
    // Zeros rather than -7 show that the array is cleared even when the mode matches no line.
    EXPECT_EQ(Counts(*N, 7), V({0, 0, 0}));
  }
}

TEST_F(DegreesTest, MultipleLinesCountOnceEachAndNoLinesCountNothing) {
  kaz N = BuildWith(4, {{1, 2, 1, true}, {2, 1, 3, true}, {1, 2}, {2, 1}, {3, 3}, {3, 3, 1, true},
                        {4, 3, 5, false, 2}});
  // Vertex 3 gets 1 from its loop arc, 2 from its loop edge and 1 from the arc 4>3, so 4. In
  // ModeAll the loop arc counts at both ends, which gives 5.
  EXPECT_EQ(Counts(*N, ModeIn), V({3, 3, 4, 0}));
  EXPECT_EQ(Counts(*N, ModeOut), V({3, 3, 3, 1}));
  EXPECT_EQ(Counts(*N, ModeAll), V({4, 4, 5, 1}));
  std::vector<double> real(5, -1);
  EXPECT_TRUE(DegreesReal(*N, real, ModeAll));
  EXPECT_EQ(real, Vd({4, 4, 5, 1}));

  kaz empty = Build(3, 2);
  bool arcs = true;
  EXPECT_EQ(Counts(*empty, ModeAll, &arcs), V({0, 0, 0}));
  EXPECT_FALSE(arcs);
}

TEST_F(DegreesTest, WeightedDegreesSumValuesByTheTable) {
  kaz N = BuildWith(3, {{1, 2, 2.5}, {2, 3, 4, true}, {3, 3, 0.5}, {1, 1, 3, true}});
  // One array serves all three modes without being refilled, so each call has to overwrite the
  // sums of the call before; only entry 0 keeps its -1.
  std::vector<double> sums(4, -1);
  WeightedDegrees(*N, sums, ModeIn);
  // Vertex 1 has 6 because its loop edge of value 3 counts twice; vertex 2 has 2.5 from the arc
  // plus 4 from the edge.
  EXPECT_EQ(sums, Vd({6, 6.5, 4.5}));
  WeightedDegrees(*N, sums, ModeOut);
  EXPECT_EQ(sums, Vd({8.5, 4, 4.5}));
  WeightedDegrees(*N, sums, ModeAll);
  EXPECT_EQ(sums, Vd({8.5, 6.5, 5}));
}

TEST_F(DegreesTest, NeighboursInClusterCountInAndOutByDirection) {
  // Classes 7, 1, 7, 2.
  const std::vector<int32_t> classes = {0, 7, 1, 7, 2};
  kaz N = BuildWith(4, {{1, 2, 1, true}, {3, 2}, {4, 3}, {3, 3}, {1, 1, 1, true}});
  std::vector<double> counts(5, -1);
  CountNeighboursInCluster(*N, counts, classes, ModeIn, 7);
  EXPECT_EQ(counts, Vd({2, 2, 1, 0}));
  CountNeighboursInCluster(*N, counts, classes, ModeOut, 7);
  EXPECT_EQ(counts, Vd({2, 1, 1, 1}));
  CountNeighboursInCluster(*N, counts, classes, ModeAll, 7);
  // Each entry is the sum of the input and output counts, so an edge counts twice here, unlike in
  // the degrees. Vertex 2 gets 2 from the edge to vertex 1 and 1 from the arc from vertex 3.
  EXPECT_EQ(counts, Vd({4, 3, 2, 1}));
  CountNeighboursInCluster(*N, counts, classes, ModeAll, 1);
  EXPECT_EQ(counts, Vd({2, 0, 1, 0}));
  CountNeighboursInCluster(*N, counts, classes, ModeAll, 5);
  EXPECT_EQ(counts, Vd({0, 0, 0, 0}));

  // The edge 1-2 with only vertex 1 in class k counts 2 at vertex 2 in mode 2.
  kaz pair = BuildWith(2, {{1, 2, 1, true}}, 2);
  std::vector<double> two(3, -1);
  CountNeighboursInCluster(*pair, two, std::vector<int32_t>{0, 4, 5}, ModeAll, 4);
  EXPECT_EQ(two, Vd({0, 2}));
}

// The stars of the degree centralization; the label, the log line and the report.
TEST_F(DegreesTest, DegreeVectorReportsTheCentralizationOfStars) {
  // When the centralization cannot be computed, text holds the reason and value is -MissingValue;
  // the command still succeeds and makes its vector.
  struct Case {
    const char* name;
    std::vector<L> lines;
    uint8_t mode;
    std::string text;
    double value;
  };
  // With five vertices the directed stars divide by 4*4=16. Output degrees 4,0,0,0,0 differ from
  // their maximum by 16 in total, giving 1; input degrees 0,1,1,1,1 differ by 1, giving 0.0625.
  const Case cases[] = {
      {"undirected star", {{1, 2, 1, true}, {1, 3, 1, true}, {1, 4, 1, true}, {1, 5, 1, true}},
       ModeAll, "Network All Degree Centralization = 1.00000000", 1},
      {"out-star, output", {{1, 2}, {1, 3}, {1, 4}, {1, 5}}, ModeOut,
       "Network Output Degree Centralization = 1.00000000", 1},
      {"out-star, input", {{1, 2}, {1, 3}, {1, 4}, {1, 5}}, ModeIn,
       "Network Input Degree Centralization = 0.06250000", 0.0625},
      {"symmetric star", {{1, 2}, {2, 1}, {1, 3}, {3, 1}, {1, 4}, {4, 1}, {1, 5}, {5, 1}}, ModeAll,
       "Network All Degree Centralization = 1.00000000", 1},
      {"parallel edges", {{1, 2, 1, true}, {2, 1, 1, true}}, ModeAll,
       "Degree centralization cannot be computed since the network contains multiple lines!",
       -MissingValue},
      {"arc beside an edge", {{2, 3}, {3, 2, 1, true}}, ModeIn,
       "Degree centralization cannot be computed since the network contains multiple lines!",
       -MissingValue},
      {"loop", {{1, 2}, {3, 3}}, ModeOut,
       "Degree centralization cannot be computed since the network contains loops!", -MissingValue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    kaz N = Build(5);
    for (const L& l : c.lines) Add(N, l);
    N->vsebina = "1. Star (5)";
    ASSERT_TRUE(DegreeVector(c.mode));
    EXPECT_DOUBLE_EQ(ReportedConstants[1], c.value);
    const std::vector<std::string>& r = ui.reportLines;
    ASSERT_GE(r.size(), 4u);  // the rule, the text, the rule and the time line
    EXPECT_EQ(r[r.size() - 4], std::string(c.text.size(), '-'));
    EXPECT_EQ(r[r.size() - 3], c.text);
    EXPECT_EQ(r[r.size() - 2], std::string(c.text.size(), '-'));
  }
  // Opposite arcs are not multiple lines.
  Fresh();
  BuildWith(3, {{1, 2}, {2, 1}, {2, 3}});
  ASSERT_TRUE(DegreeVector(ModeAll));
  EXPECT_NE(ReportedConstants[1], -MissingValue);
}

TEST_F(DegreesTest, DegreeVectorAndPartitionLabelAndLog) {
  kaz N = BuildWith(34, {{1, 2}}, 1);
  N->vsebina = "1. Karate (34)";
  CreateNetwork(CurrentNetwork, 2, 0);  // vectors and partitions are numbered apart from networks
  // CreateNetwork has made the new network current, so N must be selected again before the
  // command.
  CurrentNetwork = N;
  ASSERT_TRUE(DegreeVector(ModeAll));
  EXPECT_EQ(CurrentVector->vsebina, "1. All Degree of N1 (34)");
  EXPECT_EQ(LastLogLine(), "V 1 DEGV 1 [2] (34)");
  EXPECT_EQ(ui.reportLines[2], "All degree centrality of 1. Karate (34)");
  EXPECT_EQ(CurrentVector->p[1], 1);
  ASSERT_TRUE(DegreePartition(ModeOut));
  EXPECT_EQ(CurrentPartition->vsebina, "1. Output Degree Partition of N1 (34)");
  EXPECT_EQ(LastLogLine(), "C 1 DEGC 1 [1] (34)");
  EXPECT_EQ(CurrentPartition->p[1], 1);
  EXPECT_EQ(CurrentPartition->p[2], 0);
}

// No centralization lines for a 2-mode network or one of two vertices; the vector is made.
TEST_F(DegreesTest, SmallAndTwoModeNetworksGetNoCentralization) {
  // The value 0 stands for a 1-mode network, here with two vertices, where the divisor (n-1)(n-2)
  // would be 0; the value 2 makes the five-vertex network 2-mode.
  for (int32_t dimen2 : {0, 2}) {
    Fresh();
    kaz N = BuildWith(dimen2 ? 5 : 2, {{1, 2, 1, true}});
    N->dimen2 = dimen2;
    ASSERT_TRUE(DegreeVector(ModeAll));
    EXPECT_EQ(ReportedConstants[1], -MissingValue);
    for (const std::string& line : ui.reportLines) EXPECT_EQ(line.find("Centralization"), std::string::npos);
    EXPECT_EQ(ListLength(VectorList), 1);
  }
}

TEST_F(DegreesTest, NeighbourClusterCountMakesAVectorPerListedClass) {
  kaz N = BuildWith(4, {{1, 2}, {3, 2, 1, true}, {4, 4}});
  clu1* C = NewPartition(PartitionList, CurrentPartition, 4, true);
  C->p = {0, 2, 5, 2, 9};
  skupina* S = NewCluster(ClusterList, CurrentCluster);
  // The members are deliberately unsorted, and no vertex has class 7. The vectors come in this
  // order, and class 7 still gets one, filled with zeros.
  AppendMember(S->k, 2);
  AppendMember(S->k, 7);
  AppendMember(S->k, 5);
  S->dimen = 3;
  ASSERT_TRUE(NeighbourClusterCount(ModeIn));
  ASSERT_EQ(ListLength(VectorList), 3);
  EXPECT_EQ(VectorList->vsebina, "1. Input Neighbours Clusters Count in N1 according to C1 [Cluster=2] (4)");
  // Vertex 2 counts the arc from vertex 1 and the edge to vertex 3, both of class 2. The loop at
  // vertex 4 adds nothing in any of the vectors, since class 9 is not listed.
  EXPECT_EQ(VectorList->p, (std::vector<double>{0, 0, 2, 0, 0}));
  EXPECT_EQ(VectorList->nasl->p, (std::vector<double>{0, 0, 0, 0, 0}));
  EXPECT_EQ(CurrentVector->p, (std::vector<double>{0, 0, 0, 1, 0}));
  EXPECT_EQ(LastLogLine(), "V 3 DEGCOL 1 1 1 [0] (4)");
  EXPECT_EQ(CurrentNetwork, N);

  // A partition of another size is refused, also in replay.
  C->dimen = 3;
  // Four entries for three vertices, because entry 0 takes a place too; dimen and the array must
  // change together.
  C->p.resize(4);
  EXPECT_FALSE(NeighbourClusterCount(ModeAll));
  EXPECT_EQ(ui.warnings.back(), "Network and Partition must be of equal size.");
  // Replay returns true although the command is refused, so a warning does not stop the run; the
  // list length below shows that no vector was added.
  EXPECT_TRUE(Replay(DegreeCommands(), "V 9 DEGCOL 1 1 1 [2] (4)"));
  EXPECT_EQ(ListLength(VectorList), 3);
  EXPECT_EQ(ui.warnings.back(), "Network and Partition must be of equal size.");
}

// A line replayed sets the direction and makes the same object as the menu.
TEST_F(DegreesTest, ReplaySetsTheDirection) {
  BuildWith(3, {{1, 2}, {3, 2}});
  // A direction other than the one in the line, so that ModeIn afterwards can only come from the
  // [0] being replayed.
  LineDirection = ModeAll;
  ASSERT_TRUE(Replay(DegreeCommands(), "C 4 DEGC 1 [0] (3)"));
  EXPECT_EQ(LineDirection, ModeIn);
  EXPECT_EQ(CurrentPartition->p, (std::vector<int32_t>{0, 0, 2, 0}));
  // The new partition takes the next free number, 1, and not the 4 written in the replayed line.
  EXPECT_EQ(LastLogLine(), "C 1 DEGC 1 [0] (3)");
}

}  // namespace
}  // namespace omrex

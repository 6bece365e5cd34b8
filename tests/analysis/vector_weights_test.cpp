#include "analysis/vector_weights.h"

#include <algorithm>

#include "analysis/vector_weights_commands.h"
#include "model/session/options.h"
#include "netops/netops_test_support.h"

namespace omrex::test {
namespace {

class VectorWeightsTest : public NetworkCommandTest {
 protected:
  static bool Replay(const std::string& line) {
    return NetworkCommandTest::Replay(VectorWeightCommands(), line);
  }
  static vec* Vector(std::initializer_list<double> values) {
    vec* V = NewVector(VectorList, CurrentVector, static_cast<int32_t>(values.size()));
    std::copy(values.begin(), values.end(), V->p.begin() + 1);
    return V;
  }
  static std::vector<double> Entries(const vec* v) {
    return std::vector<double>(v->p.begin() + 1, v->p.end());
  }
  static bool Reported(const std::string& line) {
    const auto lines = Report().Lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};

// Several loops at a vertex add up, arcs and edges alike; other lines do not count.
TEST_F(VectorWeightsTest, GetLoopsSumsTheLoopsOfEachVertex) {
  BuildWith(3, {{.from = 2, .to = 2, .value = 4},
                {.from = 2, .to = 2, .value = -1, .edge = true},
                {.from = 1, .to = 3, .value = 9},
                {.from = 3, .to = 3, .value = 0.5}});
  ASSERT_TRUE(GetLoops());
  EXPECT_EQ(Entries(CurrentVector), (std::vector<double>{0, 3, 0.5}));
  EXPECT_EQ(CurrentVector->vsebina, "1. Loops from N1 (3)");
  EXPECT_EQ(LastLogLine(), "V 1 GETLOOPS 1 (3)");
  ASSERT_TRUE(Replay("V 2 GETLOOPS 1 (3)"));
  EXPECT_EQ(Entries(CurrentVector), (std::vector<double>{0, 3, 0.5}));
  Fresh();
  Build(2);
  ASSERT_TRUE(GetLoops());
  EXPECT_EQ(Entries(CurrentVector), (std::vector<double>{0, 0}));
}

// Zero values make no loop, negative ones do; old loops stay; a copy leaves the source.
TEST_F(VectorWeightsTest, PutLoopsSkipsZeroValues) {
  kaz N = BuildWith(3, {{.from = 1, .to = 1, .value = 2}});
  vec* S = Vector({5, 0, -2});
  ASSERT_TRUE(PutLoops(S, false, true));
  ASSERT_NE(CurrentNetwork, N);
  EXPECT_EQ(Lines(CurrentNetwork), (std::vector<Seen>{{1, 1, false, 2, 1, ""},
                                                      {1, 1, false, 5, 1, ""},
                                                      {3, 3, false, -2, 1, ""}}));
  EXPECT_EQ(Lines(N).size(), 1u);
  EXPECT_EQ(CurrentNetwork->vsebina, "2. Values from V1 set as loops (Arcs) in N1 (3)");
  EXPECT_EQ(LastLogLine(), "N 2 PUTLOOPSA 1 1 1 (3)");
  CurrentNetwork = N;
  ASSERT_TRUE(Replay("N 1 PUTLOOPSE 1 1 0 (3)"));
  EXPECT_EQ(CurrentNetwork, N);
  EXPECT_EQ(Lines(N), (std::vector<Seen>{{1, 1, false, 2, 1, ""},
                                         {1, 1, true, 5, 1, ""},
                                         {3, 3, true, -2, 1, ""}}));
  EXPECT_EQ(N->vsebina, "1. Values from V1 set as loops (Edges) in N1 (3)");
  // A vector of another size is refused, in the menu and in a replayed line.
  Vector({1, 2});
  EXPECT_FALSE(PutLoops(CurrentVector, false, false));
  EXPECT_EQ(ui.warnings.back(), "Network and Vector of equal size needed.");
  EXPECT_TRUE(Replay("N 1 PUTLOOPSA 2 1 0 (2)"));  // warned, the run goes on
  EXPECT_EQ(Lines(N).size(), 3u);
}

// A replayed keyword is taken by its first characters: PUTLOOPS then "E" for edges and any
// other letter (or none) for arcs; REMLINCLUV then "L" for lower and anything else higher.
TEST_F(VectorWeightsTest, ReplayTakesEveryKeywordBeginningWithThePrefix) {
  struct Case {
    std::string line;
    bool edges;
  };
  for (const Case& c : std::vector<Case>{{"N 2 PUTLOOPS 1 1 1 (3)", false},
                                         {"N 2 PUTLOOPSX 1 1 1 (3)", false},
                                         {"N 2 PUTLOOPSEDGES 1 1 1 (3)", true}}) {
    Fresh();
    BuildWith(3, {});
    Vector({5, 0, -2});
    ASSERT_TRUE(Replay(c.line)) << c.line;
    EXPECT_EQ(Lines(CurrentNetwork), (std::vector<Seen>{{1, 1, c.edges, 5, 1, ""},
                                                        {3, 3, c.edges, -2, 1, ""}}))
        << c.line;
    EXPECT_EQ(LastLogLine(), std::string("N 2 ") + (c.edges ? "PUTLOOPSE" : "PUTLOOPSA") +
                                 " 1 1 1 (3)");
  }
  struct Threshold {
    std::string line;
    std::vector<double> values;
  };
  for (const Threshold& c : std::vector<Threshold>{{"N 1 REMLINCLUV 1 1 1 [0] (2)", {1}},
                                                   {"N 1 REMLINCLUVL 1 1 1 [0] (2)", {3}}}) {
    Fresh();
    BuildWith(2, {{.from = 1, .to = 2, .value = 1}, {.from = 2, .to = 1, .value = 3}});
    clu1* C = NewPartition(PartitionList, CurrentPartition, 2, true);
    C->p = {0, 1, 1};
    Vector({2});
    ASSERT_TRUE(Replay(c.line)) << c.line;
    EXPECT_EQ(Values(CurrentNetwork), c.values) << c.line;
  }
}

// Every kind on an arc 1->2 and an edge 2-3 (tail 2, head 3), with A = 4 1 0 and B = 2 0 3.
TEST_F(VectorWeightsTest, LineValuesFromTheValuesAtTheEnds) {
  struct Row {
    EndValueKind kind;
    std::vector<double> values;
    std::string label;
  };
  const Row rows[] = {
      {EndValueKind::Add, {4, 4}, "2. Line values in N1 replaced by sum of values in V1 and V2 (3)"},
      {EndValueKind::Subtract, {4, 2},
       "2. Line values in N1 replaced by difference of values in V1 and V2 (3)"},
      {EndValueKind::Multiply, {0, 3},
       "2. Line values in N1 replaced by product of values in V1 and V2 (3)"},
      {EndValueKind::Divide, {-7, 1.0 / 3},
       "2. Line values in N1 replaced by quotient of values in V1 and V2 (3)"},
      {EndValueKind::Min, {0, 1}, "2. Line values in N1 replaced by min of values in V1 and V2 (3)"},
      {EndValueKind::Max, {4, 3}, "2. Line values in N1 replaced by max of values in V1 and V2 (3)"},
      {EndValueKind::Initial, {4, 1},
       "2. Line values in N1 replaced by vector values V1 in initial vertices (3)"},
      {EndValueKind::Terminal, {1, 0},
       "2. Line values in N1 replaced by vector values V1 in terminal vertices (3)"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.label);
    Fresh();
    Options().XDivZeroValue = -7;
    Options().ZeroDivZeroValue = -8;
    kaz N = BuildWith(3, {{.from = 1, .to = 2, .value = 9},
                          {.from = 2, .to = 3, .value = 9, .edge = true}});
    vec* A = Vector({4, 1, 0});
    vec* B = Vector({2, 0, 3});
    ASSERT_TRUE(LineValuesFromVectors(A, B, r.kind, true));
    EXPECT_EQ(Values(CurrentNetwork), r.values);
    EXPECT_EQ(Values(N), (std::vector<double>{9, 9}));
    EXPECT_EQ(CurrentNetwork->vsebina, r.label);
    const int32_t kind = static_cast<int32_t>(r.kind);
    EXPECT_EQ(LastLogLine(), "N 2 NETVECT 1 1 2 " + std::to_string(kind) + " 1 (3)");
    EXPECT_TRUE(Reported(" Different vectors for initial and terminal vertices used."));
    // Replayed in place through the second-vector slot.
    CurrentNetwork = N;
    CurrentVector = A;
    ASSERT_TRUE(Replay("N 1 NETVECT 1 1 2 " + std::to_string(kind) + " 0 (3)"));
    EXPECT_EQ(Values(N), r.values);
  }
  // 0 / 0 takes the "0 / 0" value; an arc's difference keeps its sign.
  Fresh();
  BuildWith(2, {{.from = 2, .to = 1}, {.from = 1, .to = 2}});
  vec* A = Vector({0, 5});
  ASSERT_TRUE(LineValuesFromVectors(A, A, EndValueKind::Divide, false));
  EXPECT_EQ(Values(CurrentNetwork), (std::vector<double>{999999999, 0}));
  ASSERT_TRUE(LineValuesFromVectors(A, A, EndValueKind::Subtract, false));
  EXPECT_EQ(Values(CurrentNetwork), (std::vector<double>{5, -5}));
  EXPECT_TRUE(Reported(" Only one vector used."));
  Vector({1, 2, 3});
  EXPECT_TRUE(Replay("N 1 NETVECT 1 1 2 1 0 (2)"));  // warned, the run goes on
  EXPECT_TRUE(Replay("N 1 NETVECT 1 1 1 9 0 (2)"));  // warned, the run goes on
  EXPECT_EQ(Values(CurrentNetwork), (std::vector<double>{5, -5}));
}

// Row: one first-mode vertex joined to every positive value; Col: every positive value joined
// to one second-mode vertex; no positive value gives no line.
TEST_F(VectorWeightsTest, VectorAsATwoModeNetwork) {
  vec* S = Vector({2, 0, -1, 7});
  ASSERT_TRUE(VectorTo2ModeNetwork(S, true));
  EXPECT_EQ(CurrentNetwork->dimen, 5);
  EXPECT_EQ(CurrentNetwork->dimen2, 1);
  EXPECT_EQ(Lines(CurrentNetwork),
            (std::vector<Seen>{{1, 2, true, 2, 1, ""}, {1, 5, true, 7, 1, ""}}));
  EXPECT_EQ(CurrentNetwork->vsebina, "1. 2-Mode Network (Row) obtained from V1 (5)");
  EXPECT_EQ(LastLogLine(), "N 1 VEC2MROW 1 (5)");
  ASSERT_TRUE(Replay("N 2 VEC2MCOL 1 (5)"));
  EXPECT_EQ(CurrentNetwork->dimen2, 4);
  EXPECT_EQ(Lines(CurrentNetwork),
            (std::vector<Seen>{{1, 5, true, 2, 1, ""}, {4, 5, true, 7, 1, ""}}));
  EXPECT_EQ(CurrentNetwork->vsebina, "2. 2-Mode Network (Col) obtained from V1 (5)");
  Vector({0, -3});
  ASSERT_TRUE(VectorTo2ModeNetwork(CurrentVector, false));
  EXPECT_TRUE(Lines(CurrentNetwork).empty());
}

// A 1-mode network's edges become two arcs, each scaled by the value at its own tail
// (Output) or head (Input); the source stays as it was.
TEST_F(VectorWeightsTest, VectorTimesNetworkRowsAndColumns) {
  kaz N = BuildWith(3, {{.from = 1, .to = 2, .value = 2, .edge = true},
                        {.from = 2, .to = 3, .value = 3}});
  vec* S = Vector({10, 100, 1000});
  auto sorted = [](std::vector<Seen> v) {
    std::sort(v.begin(), v.end(), [](const Seen& a, const Seen& b) {
      return std::tie(a.tail, a.head) < std::tie(b.tail, b.head);
    });
    return v;
  };
  ASSERT_TRUE(VectorTimesNetwork(S, true));
  ASSERT_NE(CurrentNetwork, N);
  EXPECT_EQ(sorted(Lines(CurrentNetwork)),
            (std::vector<Seen>{{1, 2, false, 20, 1, ""}, {2, 1, false, 200, 1, ""},
                               {2, 3, false, 300, 1, ""}}));
  EXPECT_EQ(CurrentNetwork->vsebina, "2. Rows of N1 \"multiplied\" by V1 (3)");
  EXPECT_EQ(LastLogLine(), "N 2 VECNET1 1 1 (3)");
  EXPECT_EQ(Values(N), (std::vector<double>{2, 3}));
  ASSERT_TRUE(Replay("N 3 VECNET0 1 1 (3)"));
  EXPECT_EQ(sorted(Lines(CurrentNetwork)),
            (std::vector<Seen>{{1, 2, false, 200, 1, ""}, {2, 1, false, 20, 1, ""},
                               {2, 3, false, 3000, 1, ""}}));
  EXPECT_EQ(CurrentNetwork->vsebina, "3. Columns of N1 \"multiplied\" by V1 (3)");
  // The side is the digit that follows the keyword's name, whatever comes after it.
  ASSERT_TRUE(Replay("N 4 VECNET10 1 1 (3)"));
  EXPECT_EQ(CurrentNetwork->vsebina, "4. Rows of N1 \"multiplied\" by V1 (3)");
  // A 2-mode line is not read as 1-mode, nor a vector of the wrong size used.
  EXPECT_TRUE(Replay("N 4 VEC2MNET0 1 1 (3)"));  // warned, the run goes on
  Vector({1, 2});
  EXPECT_FALSE(VectorTimesNetwork(CurrentVector, true));
  EXPECT_EQ(ui.warnings.back(), "Network and Vector of compatible sizes needed.");
}

// In a 2-mode network a line is scaled by its row or column value whichever way it was
// written; a line inside one mode keeps its value and is reported.
TEST_F(VectorWeightsTest, VectorTimesTwoModeNetwork) {
  CreateNetwork(CurrentNetwork, 4, 2);
  kaz N = CurrentNetwork;
  Add(N, {.from = 1, .to = 3, .value = 1, .edge = true});
  Add(N, {.from = 4, .to = 2, .value = 2, .edge = true});
  Add(N, {.from = 1, .to = 2, .value = 5, .edge = true});
  Vector({10, 20});
  ASSERT_TRUE(VectorTimesNetwork(CurrentVector, true));
  EXPECT_EQ(Values(CurrentNetwork), (std::vector<double>{10, 40, 5}));
  EXPECT_EQ(CurrentNetwork->vsebina, "2. Rows of N1 \"multiplied\" by V1 (4)");
  EXPECT_EQ(LastLogLine(), "N 2 VEC2MNET1 1 1 (4)");
  EXPECT_TRUE(Reported(" Lines inside one mode left unchanged: 1"));
  CurrentNetwork = N;
  Vector({100, 1000});
  ASSERT_TRUE(Replay("N 3 VEC2MNET0 2 1 (4)"));
  EXPECT_EQ(Values(CurrentNetwork), (std::vector<double>{100, 2000, 5}));
  EXPECT_EQ(CurrentNetwork->vsebina, "3. Cols of N1 \"multiplied\" by V2 (4)");
  EXPECT_EQ(Values(N), (std::vector<double>{1, 2, 5}));
  CurrentNetwork = N;
  Vector({1, 2, 3});
  EXPECT_TRUE(Replay("N 4 VEC2MNET1 3 1 (4)"));  // warned, the run goes on
}

// S holds one threshold per cluster; lines between clusters, in cluster 0 and in missing
// clusters stay, and so does a line whose value equals its threshold.
TEST_F(VectorWeightsTest, RemoveLinesInsideClustersByThreshold) {
  auto make = [this] {
    Fresh();
    kaz N = BuildWith(4, {{.from = 1, .to = 2, .value = 1},
                          {.from = 1, .to = 2, .value = 2},
                          {.from = 2, .to = 1, .value = 3},
                          {.from = 3, .to = 3, .value = 0},
                          {.from = 3, .to = 4, .value = 0},
                          {.from = 4, .to = 4, .value = 5}});
    clu1* C = NewPartition(PartitionList, CurrentPartition, 4, true);
    C->p = {0, 1, 1, 2, 0};
    Vector({2, -1});
    return N;
  };
  kaz N = make();
  ASSERT_TRUE(RemoveLinesInsideClustersByVector(CurrentPartition, CurrentVector, true, true));
  EXPECT_EQ(Values(CurrentNetwork), (std::vector<double>{2, 3, 0, 0, 5}));
  EXPECT_EQ(Values(N).size(), 6u);
  EXPECT_EQ(CurrentNetwork->vsebina,
            "2. Removing lines inside clusters of N1 according to C1 with value lower than V1 (4)");
  EXPECT_EQ(LastLogLine(), "N 2 REMLINCLUVLOWER 1 1 1 [1] (4)");
  CurrentNetwork = N;
  ASSERT_TRUE(Replay("N 1 REMLINCLUVHIGHER 1 1 1 [0] (4)"));
  EXPECT_EQ(Values(N), (std::vector<double>{1, 2, 0, 5}));
  EXPECT_EQ(N->vsebina,
            "1. Removing lines inside clusters of N1 according to C1 with value higher than V1 (4)");
  // The vector must have as many values as the highest cluster number; missing classes do
  // not count.
  N = make();
  Vector({1, 2, 3});
  EXPECT_FALSE(RemoveLinesInsideClustersByVector(CurrentPartition, CurrentVector, true, false));
  EXPECT_EQ(ui.warnings.back(),
            "Dimension of Vector must be equal to the highest cluster number in Partition.");
  EXPECT_TRUE(Replay("N 1 REMLINCLUVLOWER 1 1 2 [0] (4)"));  // warned, the run goes on
  EXPECT_EQ(Values(N).size(), 6u);
  CurrentPartition->p = {0, 1, 1, 999999998, 999999999};
  Vector({2.5});
  ASSERT_TRUE(RemoveLinesInsideClustersByVector(CurrentPartition, CurrentVector, false, false));
  EXPECT_EQ(Values(N), (std::vector<double>{1, 2, 0, 0, 5}));
  clu1* small = NewPartition(PartitionList, CurrentPartition, 3, true);
  EXPECT_FALSE(RemoveLinesInsideClustersByVector(small, CurrentVector, false, false));
  EXPECT_EQ(ui.warnings.back(), "Cannot execute operation.");
}

}  // namespace
}  // namespace omrex::test

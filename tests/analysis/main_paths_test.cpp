#include "analysis/main_paths.h"

#include <algorithm>
#include <random>
#include <set>

#include "analysis/main_paths_commands.h"
#include "model/session/command_memory.h"
#include "netops/netops_test_support.h"

namespace omrex::test {
namespace {

class MainPathsTest : public NetworkCommandTest {
 protected:
  static bool Replay(const std::string& line) {
    return NetworkCommandTest::Replay(MainPathCommands(), line);
  }
  static std::vector<int32_t> Classes(const clu1* c) {
    return std::vector<int32_t>(c->p.begin() + 1, c->p.end());
  }
  static std::vector<double> Entries(const vec* v) {
    return std::vector<double>(v->p.begin() + 1, v->p.end());
  }
  // A cluster of the given members, made current.
  static skupina* Cluster(std::initializer_list<int32_t> members) {
    skupina* S = NewCluster(ClusterList, CurrentCluster);
    for (int32_t v : members) AppendMember(S->k, v);
    S->dimen = static_cast<int32_t>(members.size());
    return S;
  }
  static std::vector<int32_t> Marks(const net1* N) {
    std::vector<int32_t> out;
    ForEachLine(N, [&](const lines* l) { out.push_back(l->k); });
    return out;
  }
  static std::vector<int32_t> Relations(const net1* N) {
    std::vector<int32_t> out;
    ForEachLine(N, [&](const lines* l) { out.push_back(l->nnum); });
    return out;
  }
  // The arcs of N as "tail>head" texts in ring order.
  static std::vector<std::string> Arcs(const net1* N) {
    std::vector<std::string> out;
    for (const Seen& s : Lines(N)) out.push_back(std::to_string(s.tail) + ">" + std::to_string(s.head));
    return out;
  }
  // The vertex labels of N.
  static std::vector<std::string> Labels(const net1* N) {
    std::vector<std::string> out;
    for (int32_t v = 1; v <= N->dimen; ++v) out.push_back(N->vd[v]->id);
    return out;
  }
  int Count(const std::string& line) const {
    const std::vector<std::string>& lines = Report().Lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }
};

// ---------------------------------------------------------------- critical path method

// The chain a->b->c with durations 2 and 3 and the arc a->c of 1: times, critical arcs,
// delays, the path network, the time vectors and the project duration.
TEST_F(MainPathsTest, CriticalPathMethodWithValues) {
  kaz N = BuildWith(3, {{.from = 1, .to = 2, .value = 2}, {.from = 2, .to = 3, .value = 3},
                        {.from = 1, .to = 3, .value = 1}});
  ASSERT_TRUE(CriticalPathMethod({.useValues = true}));
  ASSERT_EQ(ListLength(NetworkList), 4);
  kaz T = Network(2), F = Network(3), P = Network(4);
  EXPECT_EQ(CurrentNetwork, P);
  EXPECT_EQ(Values(N), (std::vector<double>{2, 3, 1}));
  EXPECT_EQ(Relations(N), (std::vector<int32_t>{1, 1, 1}));
  EXPECT_EQ(Values(T), (std::vector<double>{0, 0, 4}));
  EXPECT_EQ(Values(F), (std::vector<double>{0, 0, 4}));
  EXPECT_EQ(Relations(T), (std::vector<int32_t>{2, 2, 1}));
  EXPECT_EQ(Relations(F), (std::vector<int32_t>{2, 2, 1}));
  EXPECT_EQ(T->mulnet.at(2), "Critical Path");
  EXPECT_EQ(P->mulnet, T->mulnet);
  EXPECT_EQ(T->vsebina, "2. Total delay times of activities in N1 (3)");
  EXPECT_EQ(F->vsebina, "3. Free delay times of activities in N1 (3)");
  EXPECT_EQ(P->vsebina, "4. Critical Path (lengths) in N1 (3)");
  EXPECT_EQ(Arcs(P), (std::vector<std::string>{"1>2", "2>3"}));
  EXPECT_EQ(Values(P), (std::vector<double>{2, 3}));
  EXPECT_EQ(P->vd[2], N->vd[2]);
  EXPECT_EQ(Classes(PartitionList), (std::vector<int32_t>{1, 1, 1}));
  EXPECT_EQ(PartitionList->vsebina, "1. Vertices on Critical Path in N1 (3)");
  ASSERT_EQ(ListLength(VectorList), 2);
  EXPECT_EQ(Entries(VectorList), (std::vector<double>{0, 2, 5}));
  EXPECT_EQ(VectorList->vsebina,
            "1. The earliest possible times (lengths) of coming into states in N1 (3)");
  EXPECT_EQ(Entries(CurrentVector), (std::vector<double>{0, 2, 5}));
  EXPECT_EQ(CurrentVector->vsebina,
            "2. The latest feasible times (lengths) of coming into states in N1 (3)");
  EXPECT_EQ(ReportedConstants[1], 5);
  EXPECT_EQ(LastLogLine(), "N 4 CPM 1 L D (3)");
}

// "Forget values on lines?" answered Yes: zero, tiny and negative values last 0, the others
// 1; the times are partitions and the log line says "1". The critical path only keeps the
// delays and times away.
TEST_F(MainPathsTest, CriticalPathMethodWithoutValuesAndCriticalOnly) {
  BuildWith(4, {{.from = 1, .to = 2, .value = 7}, {.from = 2, .to = 3, .value = 0},
                {.from = 3, .to = 4, .value = -2}, {.from = 1, .to = 4, .value = 1e-8}});
  ASSERT_TRUE(CriticalPathMethod({.useValues = false}));
  EXPECT_EQ(Values(Network(2)), (std::vector<double>{0, 0, 0, 1}));
  ASSERT_EQ(ListLength(PartitionList), 3);
  EXPECT_EQ(Classes(PartitionList->nasl), (std::vector<int32_t>{0, 1, 1, 1}));
  EXPECT_EQ(PartitionList->nasl->vsebina,
            "2. The earliest possible times (1) of coming into states in N1 (4)");
  EXPECT_EQ(Classes(CurrentPartition), (std::vector<int32_t>{0, 1, 1, 1}));
  EXPECT_EQ(CurrentNetwork->vsebina, "4. Critical Path (1) in N1 (4)");
  EXPECT_EQ(Values(CurrentNetwork), (std::vector<double>{1, 0, 0}));
  EXPECT_EQ(LastLogLine(), "N 4 CPM 1 1 D (4)");

  Fresh();
  BuildWith(3, {{.from = 1, .to = 3, .value = 4}, {.from = 2, .to = 3, .value = 4}});
  ASSERT_TRUE(CriticalPathMethod({.useValues = true, .criticalOnly = true}));
  // Two sources start a longest path: both arcs are critical.
  EXPECT_EQ(ListLength(NetworkList), 2);
  EXPECT_EQ(Arcs(CurrentNetwork), (std::vector<std::string>{"1>3", "2>3"}));
  EXPECT_EQ(VectorList, nullptr);
  EXPECT_EQ(ListLength(PartitionList), 1);
  EXPECT_EQ(LastLogLine(), "N 2 CPM 1 L S (3)");
  ASSERT_TRUE(Replay("N 2 CPM 1 1 S (3)"));
  EXPECT_EQ(CurrentNetwork->vsebina, "3. Critical Path (1) in N1 (3)");
  EXPECT_EQ(LastLogLine(), "N 3 CPM 1 1 S (3)");
  // Without the second word the dimension follows the first.
  ASSERT_TRUE(Replay("N 4 CPM 1 L (3)"));
  EXPECT_EQ(ListLength(NetworkList), 6);
}

// The standard global main path: with marking the source becomes a two-relation network;
// without, only the path and the partition are new.
TEST_F(MainPathsTest, StandardGlobalMainPath) {
  for (bool mark : {true, false}) {
    SCOPED_TRACE(mark);
    Fresh();
    kaz N = BuildWith(4, {{.from = 1, .to = 2, .value = 5, .relation = 3},
                          {.from = 1, .to = 3, .value = 2, .relation = 4},
                          {.from = 2, .to = 4, .value = 1}, {.from = 3, .to = 4, .value = 3}});
    N->mulnet = {{3, "cites"}};
    ASSERT_TRUE(CriticalPathMethod({.criticalOnly = true, .mark = mark, .cpmMode = false}));
    EXPECT_EQ(Arcs(CurrentNetwork), (std::vector<std::string>{"1>2", "2>3"}));
    EXPECT_EQ(CurrentNetwork->vsebina, "2. Standard Global Main Path of N1 (3)");
    EXPECT_EQ(Classes(CurrentPartition), (std::vector<int32_t>{1, 1, 0, 1}));
    EXPECT_EQ(CurrentPartition->vsebina, "1. Vertices on Standard Global Main Path of N1 (4)");
    if (mark) {
      EXPECT_EQ(Relations(N), (std::vector<int32_t>{2, 1, 2, 1}));
      EXPECT_EQ(N->mulnet, (RelationLabelMap{{1, "Others"}, {2, "Standard Global Main Path"}}));
      EXPECT_EQ(CurrentNetwork->mulnet, N->mulnet);
      EXPECT_EQ(Count("   2: Arcs on Standard Global Main Path, 1: Other arcs."), 1);
      EXPECT_EQ(LastLogLine(), "N 2 GLOBALMAINPATH 1 1 (3)");
    } else {
      EXPECT_EQ(Relations(N), (std::vector<int32_t>{3, 4, 1, 1}));
      EXPECT_EQ(N->mulnet, (RelationLabelMap{{3, "cites"}}));
      EXPECT_EQ(LastLogLine(), "N 2 GLOBALMAINPATH 1 0 (3)");
    }
    EXPECT_EQ(Marks(N), (std::vector<int32_t>{1, 1, 1, 1}));
  }
}

// ---------------------------------------------------------------- local searches

// Two sources whose arcs have values 5 and 3: with tolerance 0 only the arc of 5 starts the
// path, with 0.5 both; two equal largest arcs at a vertex are both followed.
TEST_F(MainPathsTest, ForwardLocalSearchFollowsTheHeaviestArcs) {
  kaz N = BuildWith(6, {{.from = 1, .to = 3, .value = 5}, {.from = 2, .to = 4, .value = 3},
                        {.from = 3, .to = 5, .value = 2}, {.from = 3, .to = 6, .value = 2},
                        {.from = 4, .to = 6, .value = 9}});
  ASSERT_TRUE(LocalMainPath(true, true, 0.0));
  EXPECT_EQ(Arcs(CurrentNetwork), (std::vector<std::string>{"1>2", "2>3", "2>4"}));
  EXPECT_EQ(Labels(CurrentNetwork), (std::vector<std::string>{"v1", "v3", "v5", "v6"}));
  EXPECT_EQ(Classes(CurrentPartition), (std::vector<int32_t>{1, 0, 1, 0, 1, 1}));
  EXPECT_EQ(CurrentNetwork->vsebina, "2. Forward Local Main Path [0.000] of N1 (4)");
  EXPECT_EQ(CurrentPartition->vsebina, "1. Vertices on Forward Local Main Path [0.000] of N1 (6)");
  EXPECT_EQ(Relations(N), (std::vector<int32_t>{2, 1, 2, 2, 1}));
  EXPECT_EQ(Relations(CurrentNetwork), (std::vector<int32_t>{2, 2, 2}));
  EXPECT_EQ(N->mulnet.at(2), "Forward Local Main Path");
  EXPECT_EQ(Marks(N), (std::vector<int32_t>{1, 1, 1, 1, 1}));
  EXPECT_EQ(LastLogLine(), "N 2 LOCALMAINPATHF 1 0.00000 1 (4)");

  CurrentNetwork = N;
  ASSERT_TRUE(LocalMainPath(true, false, 0.5));
  EXPECT_EQ(Classes(CurrentPartition), (std::vector<int32_t>{1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(CurrentNetwork->vsebina, "3. Forward Local Main Path [0.500] of N1 (6)");
  EXPECT_EQ(LastLogLine(), "N 3 LOCALMAINPATHF 1 0.50000 0 (6)");
}

// Backward from the sinks: the result keeps the source's directions.
TEST_F(MainPathsTest, BackwardLocalSearchKeepsDirections) {
  kaz N = BuildWith(4, {{.from = 1, .to = 3, .value = 1}, {.from = 2, .to = 3, .value = 4},
                        {.from = 3, .to = 4, .value = 2}});
  ASSERT_TRUE(LocalMainPath(false, false, 0.0));
  EXPECT_EQ(Arcs(CurrentNetwork), (std::vector<std::string>{"1>2", "2>3"}));
  EXPECT_EQ(Labels(CurrentNetwork), (std::vector<std::string>{"v2", "v3", "v4"}));
  EXPECT_EQ(Arcs(N), (std::vector<std::string>{"1>3", "2>3", "3>4"}));
  EXPECT_EQ(LastLogLine(), "N 2 LOCALMAINPATHB 1 0.00000 0 (3)");
  ASSERT_TRUE(Replay("N 2 LOCALMAINPATHB 1 0.00000 0 (3)"));
  EXPECT_EQ(Arcs(CurrentNetwork), (std::vector<std::string>{"1>2", "2>3"}));
}

// Forwards and backwards from the vertices of a cluster; members outside 1..n are passed over.
TEST_F(MainPathsTest, LocalSearchThroughCluster) {
  BuildWith(6, {{.from = 1, .to = 3, .value = 1}, {.from = 2, .to = 3, .value = 2},
                {.from = 3, .to = 4, .value = 5}, {.from = 3, .to = 5, .value = 1},
                {.from = 5, .to = 6, .value = 1}});
  Cluster({3, 0, 99});
  ASSERT_TRUE(LocalMainPathThroughCluster(false, 0.0));
  EXPECT_EQ(Classes(CurrentPartition), (std::vector<int32_t>{0, 1, 1, 1, 0, 0}));
  EXPECT_EQ(Arcs(CurrentNetwork), (std::vector<std::string>{"1>2", "2>3"}));
  EXPECT_EQ(CurrentNetwork->vsebina, "2. Local Main Path [0.000] through Cluster1 in N1 (3)");
  EXPECT_EQ(LastLogLine(), "N 2 LOCALPATHCLUSTER 1 1 0.00000 0 (3)");
  CurrentNetwork = Network(1);
  Cluster({7});
  ASSERT_TRUE(Replay("N 3 LOCALPATHCLUSTER 1 1 0.00000 0 (3)"));
  EXPECT_EQ(Arcs(CurrentNetwork), (std::vector<std::string>{"1>2", "2>3"}));
  // A recorded cluster the session does not hold ends the replay with nothing made.
  const int32_t networks = ListLength(NetworkList);
  EXPECT_FALSE(Replay("N 4 LOCALPATHCLUSTER 1 9 0.00000 0 (3)"));
  EXPECT_EQ(ListLength(NetworkList), networks);
}

// ---------------------------------------------------------------- key routes

TEST_F(MainPathsTest, KeyRouteRankValidation) {
  kaz N = BuildWith(5, {{.from = 1, .to = 2, .value = 1}, {.from = 2, .to = 3, .value = 2},
                        {.from = 3, .to = 4, .value = 3}, {.from = 4, .to = 5, .value = 4}});
  const std::vector<double> before = Values(N);
  struct Case {
    const char* ranks;
    KeyRouteCheck code;
  };
  const Case cases[] = {{"[1-3,5]", KeyRouteCheck::RankTooLarge},
                        {"[0]", KeyRouteCheck::RankZero},
                        {"[2,0-1]", KeyRouteCheck::RankZero},
                        {"[1-*]", KeyRouteCheck::RankTooLarge},
                        {"[7,0]", KeyRouteCheck::RankTooLarge}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ranks);
    EXPECT_EQ(KeyRouteLocalMainPath(c.ranks, true, 0.0), c.code);
    EXPECT_EQ(KeyRouteGlobalMainPath(c.ranks, true), c.code);
    EXPECT_EQ(ListLength(NetworkList), 1);
    EXPECT_EQ(Values(N), before);
    EXPECT_EQ(Relations(N), (std::vector<int32_t>{1, 1, 1, 1}));
  }
  EXPECT_TRUE(Report().Lines().empty());
  // An interval written high to low selects nothing.
  ASSERT_EQ(KeyRouteGlobalMainPath("[3-1]", false), KeyRouteCheck::Ok);
  EXPECT_EQ(CurrentNetwork->dimen, 0);
}

// The global key-route search sorts an unsorted ring once (reported) and takes, for each
// route, the longest paths through it; a sorted ring is not reported.
TEST_F(MainPathsTest, GlobalKeyRouteSortsTheRingAndFindsLongestPathsThroughRoutes) {
  // 1->2->4 (3 + 1), 1->3->4 (1 + 1), 3->5 (10).
  kaz N = BuildWith(5, {{.from = 1, .to = 2, .value = 3}, {.from = 1, .to = 3, .value = 1},
                        {.from = 2, .to = 4, .value = 1}, {.from = 3, .to = 4, .value = 1},
                        {.from = 3, .to = 5, .value = 10}});
  const char* sorting = " Sorting arcs of input network in descending order of arc values.";
  ASSERT_EQ(KeyRouteGlobalMainPath("[1]", true), KeyRouteCheck::Ok);
  EXPECT_EQ(Count(sorting), 1);
  EXPECT_EQ(Values(N), (std::vector<double>{10, 3, 1, 1, 1}));
  // Rank 1 is 3->5: the path 1->3->5.
  EXPECT_EQ(Classes(CurrentPartition), (std::vector<int32_t>{1, 0, 1, 0, 1}));
  EXPECT_EQ(Arcs(CurrentNetwork), (std::vector<std::string>{"2>3", "1>2"}));
  EXPECT_EQ(CurrentNetwork->vsebina, "2. Key-Route Global Main Path [1] of N1 (3)");
  EXPECT_EQ(CurrentPartition->vsebina, "1. Vertices on Key-Route Global Main Path [1] of N1 (5)");
  EXPECT_EQ(LastLogLine(), "N 2 GLOBALKEYROUTE 1 [1] 1 (3)");
  EXPECT_EQ(Marks(N), (std::vector<int32_t>{1, 1, 1, 1, 1}));

  CurrentNetwork = N;
  ASSERT_EQ(KeyRouteGlobalMainPath("[2,4]", false), KeyRouteCheck::Ok);
  EXPECT_EQ(Count(sorting), 1);
  // Rank 2 is 1->2 (1->2->4), rank 4 one of the arcs of value 1 as the heap sort left them.
  EXPECT_EQ(CurrentPartition->p[2], 1);
  EXPECT_EQ(CurrentPartition->p[4], 1);
}

// The local key-route search: forwards from the route's head, backwards from its tail.
TEST_F(MainPathsTest, LocalKeyRoute) {
  kaz N = BuildWith(6, {{.from = 1, .to = 3, .value = 2}, {.from = 2, .to = 3, .value = 1},
                        {.from = 3, .to = 4, .value = 8}, {.from = 4, .to = 5, .value = 1},
                        {.from = 4, .to = 6, .value = 3}});
  ASSERT_EQ(KeyRouteLocalMainPath("[1]", true, 0.0), KeyRouteCheck::Ok);
  EXPECT_EQ(Classes(CurrentPartition), (std::vector<int32_t>{1, 0, 1, 1, 0, 1}));
  EXPECT_EQ(CurrentNetwork->vsebina, "2. Key-Route Local Main Path [1] [0.000] of N1 (4)");
  EXPECT_EQ(LastLogLine(), "N 2 LOCALKEYROUTE 1 [1] 0.00000 1 (4)");
  EXPECT_EQ(Marks(N), (std::vector<int32_t>{1, 1, 1, 1, 1}));
  std::set<std::string> arcs;
  for (const std::string& a : Arcs(CurrentNetwork)) arcs.insert(a);
  EXPECT_EQ(arcs, (std::set<std::string>{"1>2", "2>3", "3>4"}));
  // A rank named twice adds nothing.
  CurrentNetwork = N;
  ASSERT_EQ(KeyRouteLocalMainPath("[1,1-1]", false, 0.0), KeyRouteCheck::Ok);
  EXPECT_EQ(Classes(CurrentPartition), (std::vector<int32_t>{1, 0, 1, 1, 0, 1}));
  EXPECT_EQ(KeyRouteRanks("[2-3,1,3-1,2]", 5), (std::vector<int64_t>{2, 3, 1}));
}

// Menu: the key-route dialog turns blanks into commas, refuses a tolerance outside [0, 1]
// and remembers both answers after success; the code-3 warning shows the list as typed.
TEST_F(MainPathsTest, KeyRouteDialogs) {
  BuildWith(4, {{.from = 1, .to = 2, .value = 3}, {.from = 2, .to = 3, .value = 2},
                {.from = 3, .to = 4, .value = 1}});
  CommandMemory().SetChecked("MarkMainMulti1", false);
  const CommandRecord* local = nullptr;
  for (const CommandRecord& r : MainPathCommands())
    if (r.keyword == "LOCALKEYROUTE") local = &r;
  ASSERT_NE(local, nullptr);
  CommandMemory().SetHint("Local1", "1-10");
  CommandMemory().SetHint("LocalSearch1", "0.00000");
  CommandRun run("Local1", NewNetworkMode::None);
  ui.Answer("1 3\n2");
  ui.Answer("1 3\n0.25");
  ASSERT_TRUE(local->ask(run));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Tolerance must be a real number between 0 and 1"});
  EXPECT_EQ(CommandMemory().Hint("Local1"), "1,3");
  EXPECT_EQ(CommandMemory().Hint("LocalSearch1"), "0.25000");
  EXPECT_EQ(LastLogLine(), "N 2 LOCALKEYROUTE 1 [1,3] 0.25000 0 (4)");
  ui.Answer("0 2\n0.5");
  CurrentNetwork = Network(1);
  EXPECT_FALSE(local->ask(run));
  EXPECT_EQ(ui.warnings.back(), "0 2\n is not a valid input.\n Routes or intervals of routes "
                                "should be delimited with one space or one comma.");
  EXPECT_EQ(CommandMemory().Hint("Local1"), "1,3");
}

// ---------------------------------------------------------------- through cluster

TEST_F(MainPathsTest, GlobalMainPathThroughCluster) {
  // A chain 1->2->3, a branch 4->5->6 beside 4->6, and the isolated vertex 7.
  kaz N = BuildWith(7, {{.from = 1, .to = 2, .value = 1}, {.from = 2, .to = 3, .value = 1},
                        {.from = 4, .to = 5, .value = 2}, {.from = 5, .to = 6, .value = 2},
                        {.from = 4, .to = 6, .value = 1}});
  Cluster({2, 5, 7, 12});
  ASSERT_TRUE(GlobalMainPathThroughCluster(true));
  EXPECT_EQ(Classes(CurrentPartition), (std::vector<int32_t>{1, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(Arcs(CurrentNetwork), (std::vector<std::string>{"1>2", "2>3", "4>5", "5>6"}));
  EXPECT_EQ(CurrentNetwork->vsebina, "2. Global Main Path through Cluster1 in N1 (7)");
  EXPECT_EQ(CurrentPartition->vsebina, "1. Vertices on Global Main Path through Cluster1 in N1 (7)");
  EXPECT_EQ(Count(" Vertex: 7 / v7 is isolated."), 1);
  EXPECT_EQ(Count("   2: Arcs on Global Main Path through Vertices in Cluster, 1: Other arcs."), 1);
  EXPECT_EQ(Relations(N), (std::vector<int32_t>{2, 2, 2, 2, 1}));
  EXPECT_EQ(LastLogLine(), "N 2 GLOBALPATHCLUSTER 1 1 1 (7)");
  // The replay searches through the recorded cluster, not the current one.
  CurrentNetwork = N;
  Cluster({1});
  ASSERT_TRUE(Replay("N 3 GLOBALPATHCLUSTER 1 1 1 (7)"));
  EXPECT_EQ(Arcs(CurrentNetwork), (std::vector<std::string>{"1>2", "2>3", "4>5", "5>6"}));
}

// A vertex whose arcs join no path: values so large that the times overflow (the latest
// time of vertex 2 stays at the largest real, that of 3 is infinite).
TEST_F(MainPathsTest, GlobalThroughClusterNotAttached) {
  BuildWith(3, {{.from = 1, .to = 2, .value = 1e306}, {.from = 2, .to = 3, .value = 1.79e308}});
  Cluster({2});
  ASSERT_TRUE(GlobalMainPathThroughCluster(false));
  EXPECT_EQ(Classes(CurrentPartition), (std::vector<int32_t>{0, 1, 0}));
  EXPECT_EQ(CountLines(CurrentNetwork), 0);
  EXPECT_EQ(Count(" Arcs to/from vertex: 2 / v2 not attached"), 1);
  EXPECT_EQ(Count(" since their values are too large or too small."), 1);
}

// Cyclic networks: every search refuses, nothing is made and the source keeps its
// relations and marks.
TEST_F(MainPathsTest, NotAcyclicLeavesNothing) {
  kaz N = BuildWith(4, {{.from = 1, .to = 2, .value = 1, .relation = 5},
                        {.from = 2, .to = 3, .value = 2, .relation = 5},
                        {.from = 3, .to = 2, .value = 3, .relation = 6},
                        {.from = 3, .to = 4, .value = 1, .relation = 5}});
  Cluster({2});
  const std::vector<int32_t> relations = Relations(N);
  EXPECT_FALSE(CriticalPathMethod({}));
  EXPECT_FALSE(CriticalPathMethod({.criticalOnly = true, .mark = true, .cpmMode = false}));
  EXPECT_FALSE(LocalMainPath(true, true, 0.0));
  EXPECT_FALSE(LocalMainPath(false, true, 0.0));
  EXPECT_FALSE(LocalMainPathThroughCluster(true, 0.0));
  EXPECT_FALSE(GlobalMainPathThroughCluster(true));
  EXPECT_EQ(KeyRouteLocalMainPath("[1]", true, 0.0), KeyRouteCheck::NotAcyclic);
  EXPECT_EQ(KeyRouteGlobalMainPath("[1]", true), KeyRouteCheck::NotAcyclic);
  EXPECT_EQ(ListLength(NetworkList), 1);
  EXPECT_EQ(PartitionList, nullptr);
  EXPECT_EQ(VectorList, nullptr);
  EXPECT_EQ(Relations(N), relations);
  EXPECT_EQ(Marks(N), (std::vector<int32_t>{1, 1, 1, 1}));
  EXPECT_EQ(Values(N), (std::vector<double>{1, 2, 3, 1}));
  EXPECT_TRUE(LogLines().empty());
  EXPECT_FALSE(Replay("N 2 GLOBALMAINPATH 1 1 (4)"));
  EXPECT_EQ(ui.messages.back(), "Network is not acyclic!");
  EXPECT_FALSE(Replay("N 2 CPM 1 L D (4)"));
  EXPECT_EQ(ui.messages.back(), "Cannot execute CPM!");
  EXPECT_TRUE(Replay("N 2 LOCALKEYROUTE 1 [1] 0.00000 1 (4)"));  // warned, the run goes on
  EXPECT_EQ(ui.warnings.back(), "Network is not acyclic.");
  EXPECT_EQ(ListLength(NetworkList), 1);
}

// The global searches against paths enumerated one by one on random acyclic networks with
// positive values: the arcs taken are the arcs of the longest source-to-sink paths through
// each route (or through each cluster vertex).
TEST_F(MainPathsTest, GlobalSearchesAgreeWithEnumeratedPaths) {
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE(seed);
    Fresh();
    std::mt19937 rng(seed);
    const int32_t n = 4 + static_cast<int32_t>(rng() % 6);
    kaz N = Build(n);
    struct Arc {
      int32_t from, to;
      double value;
    };
    std::vector<Arc> arcs;
    for (int32_t k = 0; k < 2 * n; ++k) {
      int32_t a = 1 + static_cast<int32_t>(rng() % n), b = 1 + static_cast<int32_t>(rng() % n);
      if (a == b) continue;
      if (a > b) std::swap(a, b);
      // Values 1..8 in eighths, so that sums are exact.
      arcs.push_back({a, b, 1 + static_cast<double>(rng() % 64) / 8});
      Add(N, {.from = a, .to = b, .value = arcs.back().value});
    }
    if (arcs.empty()) continue;
    std::vector<int32_t> indeg(static_cast<size_t>(n) + 1, 0), outdeg(indeg);
    for (const Arc& a : arcs) ++outdeg[a.from], ++indeg[a.to];
    // Every source-to-sink path as its arc indices.
    std::vector<std::vector<size_t>> paths;
    for (int32_t s = 1; s <= n; ++s) {
      if (indeg[s] != 0 || outdeg[s] == 0) continue;
      std::vector<std::pair<int32_t, std::vector<size_t>>> stack{{s, {}}};
      while (!stack.empty()) {
        auto [v, path] = std::move(stack.back());
        stack.pop_back();
        if (outdeg[v] == 0) paths.push_back(path);
        for (size_t k = 0; k < arcs.size(); ++k) {
          if (arcs[k].from != v) continue;
          std::vector<size_t> longer = path;
          longer.push_back(k);
          stack.push_back({arcs[k].to, std::move(longer)});
        }
      }
    }
    auto weight = [&](const std::vector<size_t>& p) {
      double w = 0;
      for (size_t k : p) w += arcs[k].value;
      return w;
    };
    // The arcs on the heaviest paths among those that hold(path).
    auto expected = [&](auto&& hold) {
      double best = -1;
      for (const auto& p : paths)
        if (hold(p)) best = std::max(best, weight(p));
      std::vector<uint8_t> on(arcs.size(), 0);
      for (const auto& p : paths)
        if (hold(p) && weight(p) == best)
          for (size_t k : p) on[k] = 1;
      return on;
    };
    auto ids = [&] {
      std::vector<uint32_t> out;
      ForEachLine(N, [&](const lines* l) { out.push_back(N->pool.idOf(l)); });
      return out;
    }();
    // Through each single route.
    for (size_t route = 0; route < arcs.size(); ++route) {
      MainPathResult r;
      double total = 0;
      for (const Arc& a : arcs) total += a.value;
      const uint32_t routes[] = {ids[route]};
      ASSERT_TRUE(KeyRouteGlobalSearch(*N, routes, total, r));
      const std::vector<uint8_t> on = expected([&](const std::vector<size_t>& p) {
        return std::find(p.begin(), p.end(), route) != p.end();
      });
      for (size_t k = 0; k < arcs.size(); ++k)
        EXPECT_EQ(r.taken[ids[k]], on[k]) << "route " << route << " arc " << k;
    }
    // Through each single vertex with lines.
    for (int32_t v = 1; v <= n; ++v) {
      if (indeg[v] + outdeg[v] == 0) continue;
      MainPathResult r;
      const int32_t members[] = {v};
      ASSERT_TRUE(GlobalMainPathThroughVertices(*N, members, r));
      const std::vector<uint8_t> on = expected([&](const std::vector<size_t>& p) {
        for (size_t k : p)
          if (arcs[k].from == v || arcs[k].to == v) return true;
        return false;
      });
      for (size_t k = 0; k < arcs.size(); ++k)
        EXPECT_EQ(r.taken[ids[k]], on[k]) << "vertex " << v << " arc " << k;
    }
  }
}

// Every search on a long path (no recursion, linear work).
TEST_F(MainPathsTest, LongPath) {
  const int32_t n = 200000;
  kaz N = Build(n);
  for (int32_t v = 1; v < n; ++v) Add(N, {.from = v, .to = v + 1, .value = 1});
  Cluster({n / 2});
  ASSERT_TRUE(CriticalPathMethod({.criticalOnly = true}));
  EXPECT_EQ(CurrentNetwork->dimen, n);
  const struct {
    std::function<bool()> run;
  } runs[] = {
      {[] { return LocalMainPath(true, true, 0.0); }},
      {[] { return LocalMainPath(false, true, 0.0); }},
      {[] { return LocalMainPathThroughCluster(true, 0.0); }},
      {[] { return GlobalMainPathThroughCluster(true); }},
      {[] { return KeyRouteLocalMainPath("[1-3]", true, 0.0) == KeyRouteCheck::Ok; }},
      {[] { return KeyRouteGlobalMainPath("[1-3]", true) == KeyRouteCheck::Ok; }},
  };
  for (const auto& r : runs) {
    CurrentNetwork = N;
    ASSERT_TRUE(r.run());
    EXPECT_EQ(CurrentNetwork->dimen, n);
    EXPECT_EQ(CountLines(CurrentNetwork), n - 1);
  }
}

}  // namespace
}  // namespace omrex::test

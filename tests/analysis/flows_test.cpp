/*
 * Checks maximum flows between two vertices and among the members of a cluster. LiteralFlows is a
 * plain second implementation that works directly on network lines, and the random tests demand
 * the same flows, path marks and carried lines from it as from ComputeMaximumFlow and
 * ComputeClusterFlows. The remaining tests run the commands on small networks whose flows can be
 * worked out by hand, and check the resulting objects, log lines and refusals.
 */
#include "analysis/flows.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "analysis/flows_commands.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "netops/netops_test_support.h"

namespace omrex {

// Lets GoogleTest print a mismatch as, for example, "1>2 3". It stands outside the unnamed
// namespace because lookup by argument type would not find it in there.
std::ostream& operator<<(std::ostream& o, const CarriedFlow& c) {
  return o << c.tail << ">" << c.head << " " << c.flow;
}

namespace {

class FlowsTest : public test::NetworkCommandTest {
 protected:
  static skupina* Cluster(std::initializer_list<int32_t> members) {
    skupina* S = NewCluster(ClusterList, CurrentCluster);
    for (int32_t v : members) AppendMember(S->k, v);
    // AppendMember is given only the member list, so the size is set here. Duplicates and numbers
    // outside the network go in as written, which the refusal tests rely on.
    S->dimen = static_cast<int32_t>(members.size());
    return S;
  }
};

// ---------------------------------------------------------------- the search written out
// on network copies with the line primitives, one unit (or one bottleneck) per search.

struct Literal {
  double flow = 0;
  std::vector<uint8_t> onPath;
  std::vector<CarriedFlow> carried;  // line ids are not compared
};

// Keeps two networks: arcs_ holds the capacities and is only read after construction, while
// residual_ holds what is left of them and gains back lines as Flow runs. The marks tell the two
// kinds of line apart, 1 for an original arc and 2 for a back line, so the source's lines must all
// have mark 1.
class LiteralFlows {
 public:
  explicit LiteralFlows(kaz source) {
    bool edges = false;
    ForEachLine(source, [&](linesp l) { edges = edges || l->edge; });
    arcs_ = source;
    // Edges are split on a copy, so the source keeps them. Without edges arcs_ is the source
    // itself, which is why the residual below needs its own copy.
    if (edges) {
      ExtendNetwork(arcs_, 0, true);
      SplitEdgesIntoArcs(arcs_, true);
    }
    residual_ = arcs_;
    ExtendNetwork(residual_, 0, true);
    ForEachLine(arcs_, [&](linesp) { ++arcLines_; });
  }

  // Repeats a breadth-first search from s and sends flow along the path found, one with the fewest
  // lines, until t is out of reach. s and t must differ: with s equal to t the sink counts as
  // reached at once and the loop would not end. onPath needs n + 1 entries; marks are only added,
  // so a vertex stays marked even if a later path cancels the flow through it.
  double Flow(int32_t s, int32_t t, bool linesMode, std::vector<uint8_t>& onPath) {
    const int32_t n = residual_->dimen;
    double flow = 0;
    while (true) {
      std::vector<linesp> pred(static_cast<size_t>(n) + 1, nullptr);
      std::vector<uint8_t> reached(static_cast<size_t>(n) + 1, 0);
      std::vector<int32_t> queue{s};
      reached[s] = 1;
      for (size_t q = 0; q < queue.size() && !reached[t]; ++q) {
        const int32_t v = queue[q];
        ForEachLineAt(residual_, v, ModeOut, [&](linesp l) {
          // Lines that are used up, and back lines set to zero by Restore, are passed over here.
          if (std::fabs(l->val) <= EpsilonE4) return;
          const int32_t w = OtherEnd(l, v);
          if (reached[w]) return;
          reached[w] = 1;
          pred[w] = l;
          queue.push_back(w);
        });
      }
      if (!reached[t]) break;
      double bottleneck = RealInfinity;
      for (int32_t v = t; v != s; v = OtherEnd(pred[v], v)) bottleneck = std::min(bottleneck, pred[v]->val);
      // On a path with capacities 3 and 5, values mode sends 3 in one search and lines mode sends
      // 1 in each of three. Unit steps need whole capacities, since a line of 0.5 would drop to
      // -0.5.
      const double amount = linesMode ? 1 : bottleneck;
      onPath[s] = 1;
      for (int32_t v = t; v != s;) {
        linesp l = pred[v];
        int32_t tail = 0, head = 0;
        ArcEnds(l, tail, head);
        onPath[head] = 1;
        // Sending flow from tail to head frees the same amount from head to tail. 3 - l->k turns
        // mark 1 into 2 and 2 into 1, so an original arc credits its back line and a back line
        // credits the arc it cancels. A back line is added only the first time it is needed.
        linesp back = FindLineByMark(residual_, LineKey{head, tail, true, false}, 3 - l->k);
        if (back)
          back->val += amount;
        else
          AddLine(residual_, LineSpec{.from = head, .to = tail, .mark = 3 - l->k,
                                      .relation = l->nnum, .value = amount});
        l->val -= amount;
        v = tail;
      }
      flow += amount;
    }
    return flow;
  }

  // Pairs lines by position: the k-th line of residual_ belongs to the k-th of arcs_, which holds
  // because back lines come after the copied ones. A line of capacity 3 with 1 left carried 2;
  // lines whose flow was fully cancelled drop out.
  std::vector<CarriedFlow> Carried() const {
    std::vector<double> capacity;
    std::vector<CarriedFlow> out;
    ForEachLine(arcs_, [&](linesp l) { capacity.push_back(l->val); });
    size_t k = 0;
    ForEachLine(residual_, [&](linesp l) {
      if (k < capacity.size()) {
        const double flow = capacity[k] - l->val;
        int32_t tail = 0, head = 0;
        ArcEnds(l, tail, head);
        if (std::fabs(flow) > EpsilonE4) out.push_back({tail, head, 0, flow});
      }
      ++k;
    });
    return out;
  }

  // Gives the original arcs their capacities back but only sets back lines to zero. They stay in
  // the network, so the next pair reuses them instead of adding new ones.
  void Restore() {
    std::vector<double> capacity;
    ForEachLine(arcs_, [&](linesp l) { capacity.push_back(l->val); });
    size_t k = 0;
    ForEachLine(residual_, [&](linesp l) {
      l->val = k < capacity.size() && l->k == 1 ? capacity[k] : 0.0;
      ++k;
    });
  }

 private:
  kaz arcs_ = nullptr;
  kaz residual_ = nullptr;
  size_t arcLines_ = 0;
};

std::vector<CarriedFlow> WithoutIds(std::vector<CarriedFlow> v) {
  // Carried has no line ids and fills in 0, so the ids of the computed result are cleared before
  // comparing.
  for (CarriedFlow& c : v) c.line = 0;
  return v;
}


// A random network whose values are whole numbers 0..4, arcs only or arcs and edges, with
// parallel lines and loops.
kaz RandomNetwork(std::mt19937& rng, int32_t n, int32_t m, bool edges) {
  CreateNetwork(CurrentNetwork, n, 0);
  kaz N = CurrentNetwork;
  for (int32_t k = 0; k < m; ++k) {
    const int32_t u = 1 + static_cast<int32_t>(rng() % n), v = 1 + static_cast<int32_t>(rng() % n);
    // A value of 0 gives lines the search must skip. Whole values suit both modes and keep the
    // sums exact, so the tests can compare flows with EXPECT_EQ.
    AddLine(N, LineSpec{.from = u, .to = v, .value = static_cast<double>(rng() % 5),
                        .edge = edges && rng() % 2 == 0});
  }
  return N;
}

TEST_F(FlowsTest, PathsLinesAndFlowsAreThoseOfTheSearchWrittenOut) {
  for (uint32_t seed = 1; seed <= 80; ++seed) {
    std::mt19937 rng(seed);
    const int32_t n = 6 + static_cast<int32_t>(rng() % 10);
    kaz N = RandomNetwork(rng, n, 3 * n, seed % 2 == 0);
    const int32_t s = 1 + static_cast<int32_t>(rng() % n);
    int32_t t = 1 + static_cast<int32_t>(rng() % n);
    // Moves the sink to the next vertex, wrapping round: with n = 6, s = 4 gives 5 and s = 6 gives
    // 1.
    if (t == s) t = s % n + 1;
    for (bool linesMode : {false, true}) {
      SCOPED_TRACE(std::to_string(seed) + (linesMode ? " lines" : " values"));
      const PairFlowResult r = ComputeMaximumFlow(*N, s, t, linesMode);
      LiteralFlows literal(N);
      std::vector<uint8_t> onPath(static_cast<size_t>(n) + 1, 0);
      EXPECT_EQ(r.flow, literal.Flow(s, t, linesMode, onPath));
      EXPECT_EQ(r.onPath, onPath);
      EXPECT_EQ(WithoutIds(r.carried), literal.Carried());
      CurrentNetwork = N;
    }
  }
}

TEST_F(FlowsTest, ClusterFlowsKeepTheResidualLinesBetweenPairs) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    std::mt19937 rng(seed);
    const int32_t n = 6 + static_cast<int32_t>(rng() % 8);
    kaz N = RandomNetwork(rng, n, 3 * n, seed % 3 == 0);
    std::vector<int32_t> members;
    // Every second vertex in descending order, such as 7, 5, 3, 1 for n = 7, so a position in the
    // cluster differs from the vertex number.
    for (int32_t v = n; v >= 1; v -= 2) members.push_back(v);
    const bool edgesOnly = OnlyEdges(*N);
    for (bool linesMode : {false, true}) {
      SCOPED_TRACE(std::to_string(seed) + (linesMode ? " lines" : " values"));
      const std::vector<ClusterFlow> flows = ComputeClusterFlows(*N, members, linesMode);
      // One object serves all pairs, because the back lines left by earlier pairs are part of what
      // is compared.
      LiteralFlows literal(N);
      std::vector<ClusterFlow> expected;
      std::vector<uint8_t> onPath(static_cast<size_t>(n) + 1, 0);
      const size_t k = members.size();
      // With edges only, the flow is the same both ways, so each unordered pair is searched once;
      // otherwise both orders are. The ends in a ClusterFlow are positions in members counted from
      // 0, not vertex numbers.
      for (size_t a = 0; a < (edgesOnly ? k - 1 : k); ++a)
        for (size_t b = edgesOnly ? a + 1 : 0; b < k; ++b) {
          if (a == b) continue;
          const double f = literal.Flow(members[a], members[b], linesMode, onPath);
          if (f > 0) expected.push_back({static_cast<int32_t>(a), static_cast<int32_t>(b), f});
          literal.Restore();
        }
      ASSERT_EQ(flows.size(), expected.size());
      for (size_t i = 0; i < flows.size(); ++i) {
        EXPECT_EQ(flows[i].from, expected[i].from);
        EXPECT_EQ(flows[i].to, expected[i].to);
        EXPECT_EQ(flows[i].flow, expected[i].flow);
      }
      CurrentNetwork = N;
    }
  }
}

TEST_F(FlowsTest, TwoDisjointPaths) {
  // 1 -> 2 -> 4 of capacity 3 and 1 -> 3 -> 4 of capacity 5, with labels, relations, marks.
  kaz N = BuildWith(4, {{1, 2, 3, false, 2, "a"}, {2, 4, 3, false, 2, "b"}, {1, 3, 5}, {3, 4, 5}});
  // The paths carry 3 and 5, together 8. The third argument asks for the partition and the fourth
  // for lines mode; the log keyword records them as 1 or L for the mode, then C or N for the
  // partition.
  ASSERT_TRUE(MaximumFlowBetween(1, 4, true, false));
  EXPECT_EQ(ReportedConstants[1], 8);
  EXPECT_EQ(CurrentNetwork->vsebina, "2. Maximum flow (values) in N1 from 1 to 4 (4, Flow=8.0000)");
  EXPECT_EQ(CurrentPartition->vsebina, "1. Maximum flow (values) in N1 from 1 to 4 (4, Flow=8.0000)");
  EXPECT_EQ(LastLogLine(), "N 2 MAXF1C 1 [1,4] (4)");
  EXPECT_EQ(Lines(CurrentNetwork),
            (std::vector<Seen>{{1, 2, false, 3, 2, "a"}, {2, 4, false, 3, 2, "b"},
                               {1, 3, false, 5, 1, ""}, {3, 4, false, 5, 1, ""}}));
  EXPECT_NE(std::find(ui.reportLines.begin(), ui.reportLines.end(), "  Maximum flow is: 8.0000"),
            ui.reportLines.end());
  for (int32_t v = 1; v <= 4; ++v) EXPECT_EQ(CurrentNetwork->vd[v], N->vd[v]);

  // Forgetting the values, lines of value 1 carry a unit each.
  Fresh();
  BuildWith(4, {{1, 2}, {2, 4}, {1, 3}, {3, 4}});
  ASSERT_TRUE(MaximumFlowBetween(1, 4, false, true));
  EXPECT_EQ(ReportedConstants[1], 2);
  EXPECT_EQ(CurrentNetwork->vsebina, "2. Maximum flow (lines) in N1 from 1 to 4 (4, Flow=2.0000)");
  EXPECT_EQ(LastLogLine(), "N 2 MAXFLN 1 [1,4] (4)");
  EXPECT_EQ(ListLength(PartitionList), 0);

  // An unreachable sink: the two vertices and no line.
  Fresh();
  kaz M = BuildWith(3, {{2, 1}, {1, 3, 0}});
  ASSERT_TRUE(MaximumFlowBetween(1, 2, false, false));
  EXPECT_EQ(CurrentNetwork->vsebina, "2. Maximum flow (values) in N1 from 1 to 2 (2, Flow=0.0000)");
  EXPECT_EQ(CountLines(CurrentNetwork), 0);
  EXPECT_EQ(CurrentNetwork->vd[1], M->vd[1]);
  EXPECT_EQ(CurrentNetwork->vd[2], M->vd[2]);
}

TEST_F(FlowsTest, ACancelledLineLeavesItsEndsInTheResult) {
  // The first path 1-2-3-8 takes the line 2->3; the second path 1-4-5-3-2-6-7-8 sends it
  // back.
  BuildWith(8, {{1, 2}, {2, 3}, {3, 8}, {1, 4}, {4, 5}, {5, 3}, {2, 6}, {6, 7}, {7, 8}});
  ASSERT_TRUE(MaximumFlowBetween(1, 8, true, true));
  EXPECT_EQ(ReportedConstants[1], 2);
  EXPECT_EQ(CurrentNetwork->dimen, 8);
  // The flow on 2->3 is 1 - 1 = 0, so that line is missing, while the other eight carry one unit
  // each along 1-2-6-7-8 and 1-4-5-3-8.
  EXPECT_EQ(Lines(CurrentNetwork),
            (std::vector<Seen>{{1, 2, false, 1, 1, ""}, {3, 8, false, 1, 1, ""},
                               {1, 4, false, 1, 1, ""}, {4, 5, false, 1, 1, ""},
                               {5, 3, false, 1, 1, ""}, {2, 6, false, 1, 1, ""},
                               {6, 7, false, 1, 1, ""}, {7, 8, false, 1, 1, ""}}));
  EXPECT_EQ(std::count(CurrentPartition->p.begin() + 1, CurrentPartition->p.end(), 1), 8);
}

TEST_F(FlowsTest, ClusterFlowsOfDirectedAndUndirectedNetworks) {
  // Directed: 5 -> 2 with capacity 2, 2 -> 5 with 1; the cluster lists 5 before 2.
  BuildWith(6, {{5, 2, 2}, {2, 5, 1}, {1, 6}});
  skupina* S = Cluster({5, 2});
  ASSERT_TRUE(MaximumFlowInCluster(S, false, false));
  // Result vertices follow the source numbering, not the cluster order: 2 becomes 1 and 5 becomes
  // 2, so the flow 5->2 of 2 reads 2->1. The order of the lines does follow the cluster, with the
  // flow from 5 first.
  EXPECT_EQ(Lines(CurrentNetwork),
            (std::vector<Seen>{{2, 1, false, 2, 1, ""}, {1, 2, false, 1, 1, ""}}));
  EXPECT_EQ(CurrentNetwork->vsebina, "2. Maximum flow (values) in N1 among vertices in Cluster1 (2)");
  EXPECT_EQ(LastLogLine(), "N 2 MAFL1N 1 1  (2)");
  EXPECT_EQ(CurrentNetwork->vd[1], Network(1)->vd[2]);

  // Undirected: one edge per unordered pair with a positive flow.
  Fresh();
  BuildWith(4, {{1, 2, 2, true}, {2, 3, 1, true}, {1, 3, 1, true}});
  S = Cluster({3, 1, 4, 2});
  ASSERT_TRUE(MaximumFlowInCluster(S, false, true));
  // Each flow adds the direct edge and the detour over the third vertex: 1 + 1 for 1-3 and for
  // 2-3, 2 + 1 for 1-2. Vertex 4 has no lines but remains a vertex of the result.
  EXPECT_EQ(Lines(CurrentNetwork),
            (std::vector<Seen>{{1, 3, true, 2, 1, ""}, {2, 3, true, 2, 1, ""}, {1, 2, true, 3, 1, ""}}));
  EXPECT_EQ(LastLogLine(), "N 2 MAFLLN 1 1  (4)");
}

TEST_F(FlowsTest, BadInputIsRefusedAndLeavesNothing) {
  struct Case {
    std::vector<L> lines;
    int32_t from, to;
    bool linesMode;
    std::string warning;
  };
  const std::string range = "Line values (capacities) must be numbers from 0 to 999999999999999.9.";
  const std::string whole =
      "Line values (capacities) must be whole numbers when values on lines are forgotten.";
  // A negative capacity is refused in both modes, but 0.5 only in lines mode. Vertex 0 fails as
  // the initial vertex; 4 in a network of three and a sink equal to the source share the terminal
  // message.
  const Case cases[] = {
      {{{1, 2, -1}, {2, 3}}, 1, 3, false, range},
      {{{1, 2, -1}, {2, 3}}, 1, 3, true, range},
      {{{1, 2, 1e300}, {2, 3}}, 1, 3, false, range},
      {{{1, 2, 0.5}, {2, 3}}, 1, 3, true, whole},
      {{{1, 2}, {2, 3}}, 0, 3, false, "Initial Vertex:\nInput Vertex Number or (part of) Vertex Label."},
      {{{1, 2}, {2, 3}}, 1, 4, false,
       "Terminal Vertex:\nInput Vertex Number or (part of) Vertex Label.\nInitial and Terminal "
       "Vertices must be different."},
      {{{1, 2}, {2, 3}}, 2, 2, false,
       "Terminal Vertex:\nInput Vertex Number or (part of) Vertex Label.\nInitial and Terminal "
       "Vertices must be different."},
  };
  for (const Case& c : cases) {
    Fresh();
    kaz N = Build(3);
    for (const L& l : c.lines) Add(N, l);
    // The partition is asked for, so the empty partition list below shows that the refusal comes
    // before any result is made.
    EXPECT_FALSE(MaximumFlowBetween(c.from, c.to, true, c.linesMode));
    EXPECT_EQ(ui.warnings, std::vector<std::string>{c.warning});
    EXPECT_EQ(ListLength(NetworkList), 1);
    EXPECT_EQ(ListLength(PartitionList), 0);
    EXPECT_TRUE(LogLines().empty());
    EXPECT_EQ(CurrentNetwork, N);
  }
  // A replayed line with equal end vertices is refused and the run goes on, as MAXF's row
  // says; cluster members outside the network.
  Fresh();
  BuildWith(3, {{1, 2}, {2, 3}});
  EXPECT_TRUE(Replay(FlowCommands(), "N 2 MAXF1N 1 [2,2] (2)"));
  EXPECT_EQ(ListLength(NetworkList), 1);
  // Fewer than two members left: the replayed line says why, as the menu does.
  const struct {
    std::initializer_list<int32_t> members;
    const char* message;  // a plain message, else the warning
    const char* warning;
  } fewer[] = {
      {{0, 9, 2}, "Value in Cluster: 9 larger than dimension of Network.", nullptr},
      {{2, 2}, nullptr, "Cluster with at least two vertices needed."},
      {{3}, nullptr, "Cluster with at least two vertices needed."},
  };
  for (const auto& f : fewer) {
    ui.Clear();
    // Each round adds a cluster, so the replayed line names it by its own number. In {0, 9, 2}
    // only 2 is inside the network and 9 is reported; {2, 2} counts as one vertex.
    const skupina* K = Cluster(f.members);
    // The refusal does not end the run.
    EXPECT_TRUE(
        Replay(FlowCommands(), "N 6 MAFL1N 1 " + std::to_string(K->oznaka_tabele) + "  (2)"));
    EXPECT_EQ(ui.messages, f.message ? std::vector<std::string>{f.message}
                                     : std::vector<std::string>{});
    EXPECT_EQ(ui.warnings, f.warning ? std::vector<std::string>{f.warning}
                                     : std::vector<std::string>{});
    EXPECT_EQ(ListLength(NetworkList), 1);
  }
  skupina* S = Cluster({0, 3, 9, 2, 3});
  ASSERT_TRUE(MaximumFlowInCluster(S, false, false));
  // Dropping 0, 9 and the second 3 leaves 3 and 2, which become 2 and 1 in the result; only 2->3
  // has a flow.
  EXPECT_EQ(CurrentNetwork->dimen, 2);
  EXPECT_EQ(Lines(CurrentNetwork), (std::vector<Seen>{{1, 2, false, 1, 1, ""}}));
}

TEST_F(FlowsTest, ReplayKeepsTheLettersOfItsKeyword) {
  BuildWith(4, {{1, 2}, {2, 4}, {1, 3}, {3, 4}});
  // The mode and partition letters survive the replay, while the object number 5 and size 20 give
  // way to the actual 2 and 4.
  ASSERT_TRUE(Replay(FlowCommands(), "N 5 MAXFLC 1 [1,4] (20)"));
  EXPECT_EQ(LastLogLine(), "N 2 MAXFLC 1 [1,4] (4)");
  EXPECT_EQ(ListLength(PartitionList), 1);
  CurrentNetwork = Network(1);
  Cluster({1, 4});
  ASSERT_TRUE(Replay(FlowCommands(), "N 6 MAFLLC 1 1 (20)"));
  EXPECT_EQ(LastLogLine(), "N 3 MAFLLC 1 1  (2)");
  // X stands where only 1 or L is known, so the line is not accepted.
  EXPECT_FALSE(Replay(FlowCommands(), "N 6 MAXFXN 1 [1,4] (20)"));
}

}  // namespace
}  // namespace omrex

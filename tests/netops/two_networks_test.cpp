/*
 * Tests the commands that combine two networks: intersection and difference, by relation or across
 * relations, joining vertices or lines, and expanding a shrunk network by a partition. Net builds
 * the inputs, a worker leaves its result in CurrentNetwork, and Lines turns that into plain
 * records which are compared in order. Networks are numbered as they are made, so the labels and
 * log lines expected depend on how many came before. A last test compares the merges with counts
 * per key on random networks.
 */
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/replay/replay_record.h"
#include "model/replay/replay_frame.h"
#include "model/text/text_routines.h"
#include "netops/two_networks_commands.h"
#include "support/fixture.h"

namespace omrex {
namespace {

// Equality covers all the fields, and values are compared exactly, which works because the tests
// use small whole numbers. The relation defaults to 1, so single-relation cases leave it out.
struct Seen {
  int32_t tail, head;
  bool edge;
  double value;
  int32_t relation = 1;
  bool operator==(const Seen&) const = default;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of Seen. A failed
// comparison then prints 1->2 v6 r1 and not raw bytes.
void PrintTo(const Seen& s, std::ostream* os) {
  *os << s.tail << (s.edge ? "-" : "->") << s.head << " v" << s.value << " r" << s.relation;
}

class TwoNetworksTest : public test::OmrexTest {
 protected:
  // A new network of n vertices (2-mode with dimen2 > 0) holding the lines given.
  static kaz Net(int32_t n, const std::vector<Seen>& ls, int32_t dimen2 = 0) {
    // Creating a network replaces CurrentNetwork but keeps the earlier ones in NetworkList, so
    // pointers returned by earlier calls stay usable.
    CreateNetwork(CurrentNetwork, n, dimen2);
    for (const Seen& s : ls)
      AddLine(CurrentNetwork, LineSpec{.from = s.tail, .to = s.head, .relation = s.relation,
                                       .value = s.value, .edge = s.edge});
    return CurrentNetwork;
  }
  static std::vector<Seen> Lines(const net1* N) {
    std::vector<Seen> out;
    ForEachLine(N, [&](linesp p) {
      int32_t t = p->i, h = p->j;
      // The stored ends of an arc do not tell its direction by themselves; ArcEnds works out tail
      // and head. Edges are reported as stored.
      if (!p->edge) ArcEnds(p, t, h);
      out.push_back({t, h, static_cast<bool>(p->edge), p->val, p->nnum});
    });
    return out;
  }
  std::string LastLogLine() const {
    std::istringstream in(ReadFile(SessionLogFileName));
    std::string line, last;
    // Lines starting with % and empty lines are passed over. The result is empty when nothing has
    // been logged.
    while (std::getline(in, line))
      if (!line.empty() && line[0] != '%') last = line;
    return last;
  }
};

// The example of two small multiple-relation networks, under every operation.
TEST_F(TwoNetworksTest, IntersectionsAndDifferencesByRelationAndAcross) {
  kaz a = Net(3, {{1, 2, false, 2, 1}, {1, 3, false, 5, 2}});
  kaz b = Net(3, {{1, 2, false, 4, 2}, {1, 3, false, 1, 2}});
  struct Case {
    bool cross, intersect;
    std::vector<Seen> lines;
    std::string label, log;
  };
  // By relation, only 1->3 agrees in both, with value 5 + 1 = 6. Across relations 1->2 also
  // matches, with 2 + 4 = 6, and keeps relation 1 of the first network. The cases must run in this
  // order, since their labels count on from 3.
  const Case cases[] = {
      {false, true, {{1, 3, false, 6, 2}},
       "3. Intersection of Relations of N1 and N2 [Add] (3)", "N 3 INTERSECT 1 2 1 (3)"},
      {true, true, {{1, 2, false, 6, 1}, {1, 3, false, 6, 2}},
       "4. Cross-Intersection of N1 and N2 [Add] (3)", "N 4 CROSSINTERSECT 1 2 1 (3)"},
      {false, false, {{1, 2, false, 2, 1}},
       "5. Difference of Relations of N1 and N2 (3)", "N 5 DIFFERENCE 1 2 (3)"},
      {true, false, {}, "6. Cross-Difference of N1 and N2 (3)", "N 6 CROSSDIFFERENCE 1 2 (3)"},
  };
  for (const Case& c : cases) {
    // A difference combines no values, so it is given operation 0, which an intersection refuses.
    const int32_t op = c.intersect ? 1 : 0;
    ASSERT_TRUE(c.cross ? CrossIntersectNetworks({a, b}, c.intersect, op)
                        : IntersectNetworks({a, b}, c.intersect, op));
    EXPECT_EQ(Lines(CurrentNetwork), c.lines) << c.label;
    EXPECT_EQ(CurrentNetwork->vsebina, c.label);
    EXPECT_EQ(LastLogLine(), c.log);
    EXPECT_EQ(CurrentNetwork->vd[2], a->vd[2]);  // vertex data shared with the first
  }
  // The inputs keep their lines.
  EXPECT_EQ(Lines(a), (std::vector<Seen>{{1, 2, false, 2, 1}, {1, 3, false, 5, 2}}));
  EXPECT_EQ(Lines(b), (std::vector<Seen>{{1, 2, false, 4, 2}, {1, 3, false, 1, 2}}));
}

TEST_F(TwoNetworksTest, ValueOperationsAndTheirNames) {
  kaz a = Net(2, {{1, 2, false, 6}});
  kaz b = Net(2, {{1, 2, false, 3}});
  kaz zero = Net(2, {{1, 2, false, 0}});
  // Sub, Min and 2nd all give 3 here, and Max and 1st both give 6, so the name in the label is
  // checked too.
  const std::tuple<int32_t, double, const char*> cases[] = {
      {1, 9, "Add"}, {2, 3, "Sub"}, {3, 18, "Mul"}, {4, 2, "Div"},
      {5, 3, "Min"}, {6, 6, "Max"}, {7, 6, "1st"}, {8, 3, "2nd"}};
  for (const auto& [op, value, name] : cases) {
    ASSERT_TRUE(CrossIntersectNetworks({a, b}, true, op));
    EXPECT_EQ(Lines(CurrentNetwork), (std::vector<Seen>{{1, 2, false, value}})) << name;
    EXPECT_NE(CurrentNetwork->vsebina.find(std::string(" [") + name + "] (2)"), std::string::npos)
        << CurrentNetwork->vsebina;
  }
  ASSERT_TRUE(IntersectNetworks({a, zero}, true, 4));
  // Dividing 6 by 0 must give RealInfinity, with the line kept in the result.
  EXPECT_EQ(Lines(CurrentNetwork), (std::vector<Seen>{{1, 2, false, RealInfinity}}));
}

TEST_F(TwoNetworksTest, UnknownOperationIsRefusedBeforeAnythingChanges) {
  kaz a = Net(2, {{1, 2, false, 6}});
  kaz b = Net(2, {{1, 2, false, 3}});
  const int32_t next = NextNetworkNumber;
  // The value 257 would turn into the valid 1 if the number were cut to a byte before the check.
  // Four numbers through two workers make the eight warnings counted below.
  for (int32_t op : {0, 9, 257, -1}) {
    EXPECT_FALSE(IntersectNetworks({a, b}, true, op));
    EXPECT_FALSE(CrossIntersectNetworks({a, b}, true, op));
  }
  EXPECT_EQ(NextNetworkNumber, next);
  EXPECT_EQ(ListLength(NetworkList), 2);
  EXPECT_EQ(ui.warnings.size(), 8u);
}

TEST_F(TwoNetworksTest, KindsMustAgreeAndEdgesAreLookedAtOnce) {
  kaz a = Net(3, {{1, 2, false, 1}, {3, 2, true, 2}, {3, 3, true, 4}});
  kaz b = Net(3, {{1, 2, true, 5}, {2, 3, true, 7}, {3, 3, true, 8}});
  ASSERT_TRUE(CrossIntersectNetworks({a, b}, true, 1));
  // Arc 1->2 finds only an edge between the same vertices, so it does not match. Edge 3-2 matches
  // 2-3 with 2 + 7 = 9. An edge belongs to both its ends but must come out once, and so must the
  // loop.
  EXPECT_EQ(Lines(CurrentNetwork), (std::vector<Seen>{{2, 3, true, 9}, {3, 3, true, 12}}));
  ASSERT_TRUE(CrossIntersectNetworks({a, b}, false, 0));
  // The difference is the other side of the same rule: the arc stays because the second network
  // has no arc there.
  EXPECT_EQ(Lines(CurrentNetwork), (std::vector<Seen>{{1, 2, false, 1}}));
}

TEST_F(TwoNetworksTest, ParallelLinesMeetTheFirstCorrespondingLine) {
  // Two parallel arcs in each; the second network's older one is met by both of ours.
  kaz a = Net(2, {{1, 2, false, 1}, {1, 2, false, 2}});
  kaz b = Net(2, {{1, 2, false, 10}, {1, 2, false, 20}});
  // Both arcs of the first network meet the arc of value 20, giving 2 + 20 = 22 and 1 + 20 = 21. A
  // line of the second network is not used up by a match.
  ASSERT_TRUE(IntersectNetworks({a, b}, true, 1));
  // Sorted rings hold equal keys newest first.
  EXPECT_EQ(Lines(CurrentNetwork), (std::vector<Seen>{{1, 2, false, 22}, {1, 2, false, 21}}));
  // Here too one match is enough for every parallel line, so both are removed.
  ASSERT_TRUE(IntersectNetworks({a, b}, false, 0));
  EXPECT_TRUE(Lines(CurrentNetwork).empty());
}

TEST_F(TwoNetworksTest, NetworksOfDifferentSizes) {
  kaz big = Net(10, {{1, 2, false, 1}, {7, 8, false, 1}, {9, 10, true, 1}});
  kaz small = Net(6, {{1, 2, false, 1}, {5, 6, false, 1}});
  // Operation 7 keeps the value of the first network. The result has the size of the first
  // network, and its lines beyond vertex 6 can have no match in the smaller one.
  ASSERT_TRUE(IntersectNetworks({big, small}, true, 7));
  EXPECT_EQ(CurrentNetwork->dimen, 10);
  EXPECT_EQ(Lines(CurrentNetwork), (std::vector<Seen>{{1, 2, false, 1}}));
  ASSERT_TRUE(IntersectNetworks({big, small}, false, 0));
  EXPECT_EQ(Lines(CurrentNetwork), (std::vector<Seen>{{7, 8, false, 1}, {9, 10, true, 1}}));
  // With the arguments swapped the result has 6 vertices, and 5->6 stays because the larger
  // network lacks it.
  ASSERT_TRUE(IntersectNetworks({small, big}, false, 0));
  EXPECT_EQ(CurrentNetwork->dimen, 6);
  EXPECT_EQ(Lines(CurrentNetwork), (std::vector<Seen>{{5, 6, false, 1}}));
}

TEST_F(TwoNetworksTest, UnionOfVerticesShiftsTheSecond) {
  kaz a = Net(3, {{1, 3, false, 2}}, 1);
  kaz b = Net(4, {{1, 2, false, 5, 2}, {4, 3, true, 1}}, 2);
  a->mulnet = {{1, "Likes"}};
  b->mulnet = {{1, "Hates"}, {2, "Knows"}};
  ASSERT_TRUE(UnionOfVertices({a, b}));
  EXPECT_EQ(CurrentNetwork->dimen, 7);
  // Both inputs are 2-mode, but with the vertices of one placed after the other the rows are no
  // longer together, so the result is 1-mode.
  EXPECT_EQ(CurrentNetwork->dimen2, 0);
  // Vertices of the second network move up by 3, the size of the first: 1->2 becomes 4->5, and
  // edge 4-3 becomes 7-6, read back as 6-7. Relation numbers are not shifted.
  EXPECT_EQ(Lines(CurrentNetwork),
            (std::vector<Seen>{{1, 3, false, 2}, {4, 5, false, 5, 2}, {6, 7, true, 1}}));
  EXPECT_EQ(CurrentNetwork->vd[1], a->vd[1]);
  EXPECT_EQ(CurrentNetwork->vd[5], b->vd[2]);
  // Both networks name relation 1, and the name from the first is kept. Relation 2 is named only
  // in the second, so that name is added.
  EXPECT_EQ(CurrentNetwork->mulnet, (RelationLabelMap{{1, "Likes"}, {2, "Knows"}}));
  EXPECT_EQ(CurrentNetwork->vsebina, "3. Adding N1 and N2 (7)");
  EXPECT_EQ(LastLogLine(), "N 3 ADDNET 1 2 (7)");
}

TEST_F(TwoNetworksTest, UnionOfLinesCopiesTheLargerAndNamesTheFirstFirst) {
  kaz a = Net(5, {{1, 2, false, 1}, {3, 3, true, 2}});
  kaz b = Net(8, {{1, 2, false, 4}, {8, 7, false, 6}}, 3);
  b->mulnet = {{1, "Second"}};
  a->mulnet = {{1, "First"}, {4, "Four"}};
  ASSERT_TRUE(UnionOfLines({a, b}));
  // The second network is larger, so it is the one copied, with its mode size, its vertex data and
  // its lines first. The lines of the smaller one follow.
  EXPECT_EQ(CurrentNetwork->dimen, 8);
  EXPECT_EQ(CurrentNetwork->dimen2, 3);
  EXPECT_EQ(CurrentNetwork->vd[8], b->vd[8]);
  // Nothing is merged: 1->2 stands twice.
  EXPECT_EQ(Lines(CurrentNetwork), (std::vector<Seen>{{1, 2, false, 4}, {8, 7, false, 6},
                                                      {1, 2, false, 1}, {3, 3, true, 2}}));
  // For a relation named in both, the copied network wins, here the second argument. The label
  // still gives the networks in the order of the arguments.
  EXPECT_EQ(CurrentNetwork->mulnet, (RelationLabelMap{{1, "Second"}, {4, "Four"}}));
  EXPECT_EQ(CurrentNetwork->vsebina, "3. Fusion of N1 and N2 (8)");
  EXPECT_EQ(LastLogLine(), "N 3 FUSE 1 2 (8)");
  // Equal sizes: the first is copied.
  kaz c = Net(5, {});
  ASSERT_TRUE(UnionOfLines({c, a}));
  EXPECT_EQ(CurrentNetwork->vd[1], c->vd[1]);
  // The copied network c has no lines, so the result holds exactly those of a.
  EXPECT_EQ(Lines(CurrentNetwork), Lines(a));
}

// A replayed line maps both networks (and ADDEXP's partition) and the command checks its
// arguments again: a refused line creates nothing and changes neither network.
TEST_F(TwoNetworksTest, ReplayRechecksItsArguments) {
  kaz a = Net(5, {{1, 2, false, 2}, {3, 4, false, 1}});
  kaz b = Net(5, {{1, 2, false, 3}});
  // A third network with two vertices, one for each class of the partition below, which makes it
  // the only valid second network for ADDEXP here.
  Net(2, {{1, 2, false, 1}});
  kazclu c = NewPartition(PartitionList, CurrentPartition, 5, true);
  c->p = {0, 1, 1, 2, 2, 2};
  // Finds the record by the keyword of the line and runs it. An unknown keyword is reported as a
  // test failure, since returning false alone would look like an ordinary end of the run.
  auto replay = [](const std::string& text) {
    MacroLine line(text);
    for (const CommandRecord& r : TwoNetworkCommands())
      if (r.keyword == line.Keyword()) return ReplayLineOfRecord(r, line, MacroSlotOffsets{});
    ADD_FAILURE() << "no record replays " << text;
    return false;
  };
  struct Case {
    const char* line;
    const char* warning;
  };
  // The two ADDEXP lines fail on size: network 2 has five vertices where the partition has two
  // classes, and network 3 has two vertices where the partition has five.
  const Case refused[] = {
      {"N 4 INTERSECT 1 2 9 (5)", "Operation on line values must be between 1 and 8!"},
      {"N 4 CROSSINTERSECT 1 2 0 (5)", "Operation on line values must be between 1 and 8!"},
      {"N 4 ADDEXP 1 2 1 (10)", "First network must be original, second shrunk!"},
      {"N 4 ADDEXP 3 1 1 (7)", "First network must be original, second shrunk!"},
      {"N 4 FUSE 1 7 (5)", nullptr},  // no network 7
  };
  for (const Case& r : refused) {
    SCOPED_TRACE(r.line);
    ui.warnings.clear();
    // A worker's refusal does not end the run; a network that maps to nothing does.
    EXPECT_EQ(replay(r.line), r.warning != nullptr);
    if (r.warning) {
      // An operation no item offers: the line is refused after the warning.
      const bool operation = std::string_view(r.line).find("INTERSECT") != std::string_view::npos;
      EXPECT_EQ(ui.warnings, std::vector<std::string>{std::string(r.warning) +
                                                       (operation ? "\nError in line: " + EchoedLine(r.line) : "")});
    }
    // A refused line must not use up a number either: three networks exist, so the next is still
    // 4.
    EXPECT_EQ(NextNetworkNumber, 4);
    EXPECT_EQ(ListLength(NetworkList), 3);
    EXPECT_EQ(Lines(a).size(), 2u);
    EXPECT_EQ(Lines(b), (std::vector<Seen>{{1, 2, false, 3}}));
  }
  // The line asks for N 7, but the result gets the next free number, 4. Its value is 2 * 3 = 6.
  ASSERT_TRUE(replay("N 7 INTERSECT 1 2 3 (5)"));
  EXPECT_EQ(CurrentNetwork->vsebina, "4. Intersection of Relations of N1 and N2 [Mul] (5)");
  EXPECT_EQ(Lines(CurrentNetwork), (std::vector<Seen>{{1, 2, false, 6}}));
  ASSERT_TRUE(replay("N 9 ADDEXP 1 3 1 (7)"));
  EXPECT_EQ(CurrentNetwork->vsebina, "5. Adding/expanding N1 and N3 according to C1 (7)");
  EXPECT_EQ(LastLogLine(), "N 5 ADDEXP 1 3 1 (7)");
}

class ExpandTest : public TwoNetworksTest {
 protected:
  // The base setup must run first, before networks are made. Classes put vertices 1 and 2 in
  // cluster 1 and vertices 3 to 5 in cluster 2. NewPartition also makes the partition current, and
  // the worker takes it from there, not as an argument.
  void SetUp() override {
    TwoNetworksTest::SetUp();
    first = Net(5, {{2, 3, false, 9}, {1, 2, false, 1}, {4, 1, true, 5}});
    shrunk = Net(2, {{1, 2, false, 1}});
    kazclu c = NewPartition(PartitionList, CurrentPartition, 5, true);
    c->p = {0, 1, 1, 2, 2, 2};
  }
  kaz first = nullptr;
  kaz shrunk = nullptr;
};

TEST_F(ExpandTest, EveryLineLeavingAClusterGetsARedCopyAtItsVertex) {
  ASSERT_TRUE(ExpandShrunkNetwork({first, shrunk}));
  EXPECT_EQ(CurrentNetwork->dimen, 7);
  const std::vector<Seen> lines = Lines(CurrentNetwork);
  // Three lines of the first network, one of the shrunk one and four red copies. Both 2->3 and 4-1
  // run between the clusters and are copied once for each end; 1->2 lies inside cluster 1 and gets
  // no copy.
  ASSERT_EQ(lines.size(), 8u);
  // The first's lines, the shrunk network's (value 3), then the red copies: cluster 1 at
  // vertex 6 (lines of vertex 1, then of vertex 2, each from its newest), cluster 2 at 7.
  EXPECT_EQ(lines, (std::vector<Seen>{{2, 3, false, 9},
                                     {1, 2, false, 1},
                                     {1, 4, true, 5},
                                     {6, 7, false, 3},
                                     {4, 6, true, 2},
                                     {6, 3, false, 2},
                                     {2, 7, false, 2},
                                     {1, 7, true, 2}}));
  // The lines form a ring and l points at the last one, so l->nextl is the first. Three steps
  // further is the fourth line, the one from the shrunk network.
  linesp p = CurrentNetwork->l->nextl;
  for (int k = 0; k < 3; ++k) p = p->nextl;
  EXPECT_EQ(p->opis->op, " c Magenta ");
  EXPECT_EQ(p->nextl->opis->op, " c Red ");
  EXPECT_EQ(shrunk->l->val, 3);  // the shrunk network itself is marked
  ASSERT_NE(CurrentPartition, nullptr);
  // The five original vertices keep their classes. The two cluster vertices each get a new class
  // above the largest one in use, 3 and 4.
  EXPECT_EQ(CurrentPartition->p, (std::vector<int32_t>{0, 1, 1, 2, 2, 2, 3, 4}));
  EXPECT_EQ(CurrentPartition->vsebina, "2. Adding/expanding N1 and N2 according to C1 (7)");
  EXPECT_EQ(CurrentNetwork->vsebina, "3. Adding/expanding N1 and N2 according to C1 (7)");
  EXPECT_EQ(LastLogLine(), "N 3 ADDEXP 1 2 1 (7)");
}

TEST_F(ExpandTest, MismatchedSizesAreRefusedAndNothingChanges) {
  kaz same = Net(5, {{1, 2, false, 1}});
  kazclu few = NewPartition(PartitionList, CurrentPartition, 5, true);
  // The class numbers go up to 4 while the shrunk network has two vertices, so the partition fits
  // the first network but not the second.
  few->p = {0, 4, 4, 4, 4, 4};
  // The head of the list is the partition made in SetUp; the one just added comes after it.
  kazclu partition = PartitionList;
  struct Case {
    kaz second;
    kazclu partition;
    const char* warning;
  };
  const Case cases[] = {
      {same, partition, "First network must be original, second shrunk!"},
      {shrunk, nullptr, "First network must match in size with selected partition"},
      {shrunk, few, "First network must be original, second shrunk!"},
  };
  for (const Case& c : cases) {
    ui.warnings.clear();
    // The worker reads the current partition, so each case sets it; a null one stands for none
    // selected.
    CurrentPartition = c.partition;
    const int32_t networks = NextNetworkNumber, partitions = NextPartitionNumber;
    EXPECT_FALSE(ExpandShrunkNetwork({first, c.second}));
    EXPECT_EQ(ui.warnings, std::vector<std::string>{c.warning});
    EXPECT_EQ(NextNetworkNumber, networks);
    EXPECT_EQ(NextPartitionNumber, partitions);
    // A successful run changes this value to 3, so finding 1 shows that the check comes before the
    // marking.
    EXPECT_EQ(c.second->l->val, 1);
  }
  CurrentPartition = nullptr;
  // Six entries for five vertices: a partition that is too long is refused like a missing one.
  kazclu longer = NewPartition(PartitionList, CurrentPartition, 6, true);
  longer->p = {0, 1, 1, 2, 2, 2, 3};
  EXPECT_FALSE(ExpandShrunkNetwork({first, shrunk}));
  EXPECT_EQ(ui.warnings.back(), "First network must match in size with selected partition");
  EXPECT_EQ(Lines(first).size(), 3u);
}

// Random multiple-relation networks with parallel lines, loops and edges: every result line
// is a line of the first network whose key the second holds (or lacks), as often as the first
// holds it, with the value of the second's line met first in its sorted ring.
TEST_F(TwoNetworksTest, MergesKeepTheFirstsLinesOfEachKey) {
  std::mt19937 rng(3);
  using Key = std::tuple<int32_t, int32_t, bool, int32_t>;  // tail, head, edge, relation
  for (int round = 0; round < 30; ++round) {
    const int32_t s = 2 + static_cast<int32_t>(rng() % 8), t = 2 + static_cast<int32_t>(rng() % 8);
    std::vector<Seen> la, lb;
    // Forty lines on at most nine vertices make parallel lines and shared keys common.
    for (int k = 0; k < 40; ++k) {
      const bool edge = rng() % 4 == 0;
      // Initialisers in braces are evaluated from left to right, so the draws come in a fixed
      // order and each run builds the same networks. Values start at 0 in the first network and at
      // 100 in the second.
      la.push_back({1 + static_cast<int32_t>(rng() % s), 1 + static_cast<int32_t>(rng() % s), edge,
                    static_cast<double>(k), 1 + static_cast<int32_t>(rng() % 2)});
      lb.push_back({1 + static_cast<int32_t>(rng() % t), 1 + static_cast<int32_t>(rng() % t),
                    rng() % 4 == 0, 100.0 + k, 1 + static_cast<int32_t>(rng() % 2)});
    }
    kaz a = Net(s, la), b = Net(t, lb);
    auto merge = [&](bool byRelation, bool intersect) {
      return byRelation ? IntersectNetworks({a, b}, intersect, 1)
                        : CrossIntersectNetworks({a, b}, intersect, 1);
    };
    auto key = [](const Seen& x, bool byRelation) {
      int32_t u = x.tail, v = x.head;
      // The ends of an edge have no order, so they are sorted to make 3-2 and 2-3 one key. Arcs
      // keep their direction.
      if (x.edge && u > v) std::swap(u, v);
      // Across relations the relation is set to 0 in every key, so lines that differ only in it
      // fall together.
      return Key{u, v, x.edge, byRelation ? x.relation : 0};
    };
    for (const bool byRelation : {true, false}) {
      std::map<Key, int> inFirst, inSecond;
      for (const Seen& x : la) ++inFirst[key(x, byRelation)];
      for (const Seen& x : lb) ++inSecond[key(x, byRelation)];
      ASSERT_TRUE(merge(byRelation, true));
      std::map<Key, int> got;
      for (const Seen& x : Lines(CurrentNetwork)) ++got[key(x, byRelation)];
      // The expected count is that of the first network alone: with three parallel lines in the
      // first and one in the second, the intersection has three.
      std::map<Key, int> expected;
      for (const auto& [k, count] : inFirst)
        if (inSecond.count(k) && std::get<0>(k) <= std::min(s, t)) expected[k] = count;
      EXPECT_EQ(got, expected) << "intersection, round " << round;

      ASSERT_TRUE(merge(byRelation, false));
      got.clear();
      for (const Seen& x : Lines(CurrentNetwork)) ++got[key(x, byRelation)];
      expected.clear();
      // A key held by the second network loses all its lines, however many the first has; the
      // other keys keep their full count.
      for (const auto& [k, count] : inFirst)
        if (!inSecond.count(k)) expected[k] = count;
      EXPECT_EQ(got, expected) << "difference, round " << round;
    }
  }
}

}  // namespace
}  // namespace omrex

/*
 * Exercises the commands that renumber, extract, select, relabel and derive relation numbers, both
 * by direct calls and by replaying log lines. A test builds a small network, runs one command and
 * compares the relation numbers, label map, network label and last log line with fixed values. The
 * commands take the network variable by reference, so after a copying call N points at the result
 * and the source has to be fetched again from the list. The network list, the current network and
 * partition, the number counter and the fake user interface are shared state, which Fresh() resets
 * when a test runs several cases.
 */
#include "model/text/text_routines.h"
#include "netops/relations.h"
#include "netops/relations_commands.h"
#include "netops_test_support.h"

namespace omrex::test {
namespace {

class RelationsTest : public NetworkCommandTest {
 protected:
  // Hides the base class function of the same name and passes it the relation command table, so
  // the tests here give just the log line.
  static bool Replay(const std::string& line) {
    return NetworkCommandTest::Replay(RelationCommands(), line);
  }
  // One arc 1->2 per relation number given, values 1, 2, 3, ...
  static kaz WithRelations(std::initializer_list<int32_t> relations, int32_t number = 1) {
    // The arcs are parallel, so apart from its value and relation one line looks like another. The
    // rising values identify the lines after a selection: relations {1, 2, 3, 2} filtered to 2
    // leave values 2 and 4.
    kaz N = Build(4, number);
    double value = 0;
    for (int32_t r : relations) Add(N, {.from = 1, .to = 2, .value = ++value, .relation = r});
    return N;
  }
  // The result follows the order in which the lines were added, so the expected vectors are
  // compared position by position, not as sets.
  static std::vector<int32_t> Relations(const net1* N) {
    std::vector<int32_t> out;
    ForEachLine(N, [&](const lines* l) { out.push_back(l->nnum); });
    return out;
  }
};

// Canonical numbering replaces a relation by its rank among those in use. For {7, 0, 3, 7} without
// counting zero, 0 stays 0, 3 becomes 1 and 7 becomes 2; when zero is counted, they become 1, 2
// and 3. Labels move with their relation, and those of unused relations such as 5 and 9 are
// dropped.
TEST_F(RelationsTest, CanonicalNumberingWithAndWithoutZero) {
  struct Case {
    std::initializer_list<int32_t> relations;
    bool includeZero;
    std::vector<int32_t> expected;
    RelationLabelMap labels;
    const char* log;
  };
  // Labels 5 and 9 belong to no line in any case. Label 0 survives the last case although no line
  // there has relation 0, because zero then keeps its number; in the third case zero is counted
  // but unused, and its label goes.
  const RelationLabelMap before = {{0, "none"}, {3, "x"}, {5, "unused"}, {7, "y"}, {9, "above"}};
  // The log flag is the inverse of includeZero: false is written as 1, true as 0. The last case
  // holds numbers near the top of the int32_t range, whose ranks are still 2, 1 and 3.
  const Case cases[] = {
      {{7, 0, 3, 7}, false, {2, 0, 1, 2}, {{0, "none"}, {1, "x"}, {2, "y"}}, "N 1 CANONREL 1 1 (4)"},
      {{7, 0, 3, 7}, true, {3, 1, 2, 3}, {{1, "none"}, {2, "x"}, {3, "y"}}, "N 1 CANONREL 1 0 (4)"},
      {{7, 3}, true, {2, 1}, {{1, "x"}, {2, "y"}}, "N 1 CANONREL 1 0 (4)"},
      {{0, 0}, false, {0, 0}, {{0, "none"}}, "N 1 CANONREL 1 1 (4)"},
      {{2000000000, 1, 2147483646}, false, {2, 1, 3}, {{0, "none"}}, "N 1 CANONREL 1 1 (4)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    Fresh();
    kaz N = WithRelations(c.relations);
    N->mulnet = before;
    // With false as second argument the network is changed in place, so the network label and the
    // log line both keep number 1.
    ASSERT_TRUE(CanonicalRelationNumbering(N, false, c.includeZero));
    EXPECT_EQ(Relations(N), c.expected);
    EXPECT_EQ(N->mulnet, c.labels);
    EXPECT_EQ(N->vsebina, "1. Canonical Relations Numbering of N1 (4)");
    EXPECT_EQ(LastLogLine(), c.log);
  }
  // Without lines nothing is renumbered, and the labels stay.
  Fresh();
  kaz N = WithRelations({});
  N->mulnet = before;
  // Here a copy is asked for, and it is made and logged as network 2 even though there is no line
  // to renumber.
  ASSERT_TRUE(CanonicalRelationNumbering(N, true, false));
  EXPECT_EQ(N->mulnet, before);
  EXPECT_EQ(LastLogLine(), "N 2 CANONREL 1 1 (4)");
}

// The number of a replayed CANONREL line says whether relation 0 is legal: 0 yes, any other
// number no (logged as the command's 1).
TEST_F(RelationsTest, ReplayedCanonicalNumberingReadsZeroAsLegal) {
  // 3 and -1 are both logged as 1, so replaying the new log line gives the same numbering as the
  // line first read.
  for (const char* line : {"N 1 CANONREL 1 1 (4)", "N 1 CANONREL 1 3 (4)", "N 1 CANONREL 1 -1 (4)"}) {
    SCOPED_TRACE(line);
    Fresh();
    WithRelations({7, 0, 3, 7});
    ASSERT_TRUE(Replay(line));
    EXPECT_EQ(Relations(CurrentNetwork), (std::vector<int32_t>{2, 0, 1, 2}));
    EXPECT_EQ(LastLogLine(), "N 1 CANONREL 1 1 (4)");
  }
  Fresh();
  WithRelations({7, 0, 3, 7});
  ASSERT_TRUE(Replay("N 1 CANONREL 1 0 (4)"));
  EXPECT_EQ(Relations(CurrentNetwork), (std::vector<int32_t>{3, 1, 2, 3}));
}

TEST_F(RelationsTest, NegativeRelationNumbersAreRefused) {
  kaz N = WithRelations({1, -2});
  // Taken before the calls to show that a refusal comes before a copy is numbered: a copy made
  // first would move the counter even if it were dropped later.
  const int32_t next = NextNetworkNumber;
  EXPECT_FALSE(CanonicalRelationNumbering(N, true, false));
  EXPECT_FALSE(MultiRelationTo3ModeNetwork(N));
  // The two commands word their limits differently: canonical numbering accepts relation 0, while
  // the 3-mode conversion needs numbers from 1 up.
  EXPECT_EQ(ui.warnings, (std::vector<std::string>{"Relation numbers of lines must not be negative!",
                                                   "Relation numbers of lines must be positive!"}));
  EXPECT_EQ(NextNetworkNumber, next);
  EXPECT_EQ(Relations(N), (std::vector<int32_t>{1, -2}));
  EXPECT_EQ(LastLogLine(), "");
}

// A line value becomes a relation number by dropping its sign and its fraction, without rounding:
// 2.7 gives 2, -3.2 gives 3 and 0.4 gives 0. The old labels are cleared, since the numbers they
// described are gone.
TEST_F(RelationsTest, LineValuesAndRelationNumbersTradePlaces) {
  kaz N = Build(3);
  for (double v : {2.7, -3.2, 0.4}) Add(N, {.from = 1, .to = 2, .value = v, .relation = 9});
  N->mulnet = {{9, "nine"}};
  ASSERT_TRUE(LineValuesToRelationNumbers(N, true));
  EXPECT_EQ(Relations(N), (std::vector<int32_t>{2, 3, 0}));
  EXPECT_TRUE(N->mulnet.empty());
  EXPECT_EQ(N->vsebina, "2. Relation Numbers obtained from Line Values of N1 (3)");
  EXPECT_EQ(LastLogLine(), "N 2 LINVALTORELNUM 1 (3)");
  // NetworkList is the head of the list, thus the source network, whose lines must still carry
  // relation 9 after the copy was changed.
  EXPECT_EQ(Relations(NetworkList), (std::vector<int32_t>{9, 9, 9}));

  // In place this time, on network 2. The values come back as 2, 3 and 0: sign and fraction were
  // lost on the way there, so the two commands are not inverses.
  ASSERT_TRUE(RelationNumbersToLineValues(N, false));
  EXPECT_EQ(Values(N), (std::vector<double>{2, 3, 0}));
  EXPECT_EQ(N->vsebina, "2. Line Values obtained from Relation Numbers of N2 (3)");
  EXPECT_EQ(LastLogLine(), "N 2 RELNUMTOLINVAL 2 (3)");

  // A value that is no relation number: nothing is made.
  for (double v : {-2147483647.0, 1e12, 2147483647.5}) {
    ui.Clear();
    kaz M = WithRelations({1});
    M->l->val = v;
    const int32_t next = NextNetworkNumber;
    EXPECT_FALSE(LineValuesToRelationNumbers(M, true));
    EXPECT_EQ(ui.warnings,
              std::vector<std::string>{"Line values must be smaller than 2147483647 in absolute value!"});
    EXPECT_EQ(NextNetworkNumber, next);
  }
  kaz M = WithRelations({1});
  // Just inside the limit: the absolute value 2147483646.9 is below 2147483647 and is cut to
  // 2147483646, the largest relation number the command can produce.
  M->l->val = -2147483646.9;
  ASSERT_TRUE(LineValuesToRelationNumbers(M, false));
  EXPECT_EQ(Relations(M), std::vector<int32_t>{2147483646});
}

TEST_F(RelationsTest, ExtractingRelationsIntoNetworks) {
  // The fields of a line are tail, head, value, edge flag, relation and label. The trailing 2
  // makes this network number 2, so the extracted networks start at 3.
  kaz N = BuildWith(4, {{1, 2, 1, false, 2},
                        {2, 3, 2, false, 1},
                        {3, 4, 3, true, 4, "lab"},
                        {4, 1, 4, false, 2},
                        {1, 3, 5, false, 3}},
                    2);
  N->mulnet = {{2, "friends"}, {3, "a label of more than fifteen characters"}};
  // One network is made for each listed relation that some line uses, in rising order. Relation 5
  // is listed but unused, so 2 and 3 yield networks 3 and 4, and N ends on the last of them.
  ASSERT_TRUE(ExtractRelations(N, "[2-3,5]"));
  EXPECT_EQ(ListLength(NetworkList), 4);
  kaz two = Network(3), three = Network(4);
  EXPECT_EQ(N, three);
  EXPECT_EQ(two->vsebina, "3. Relation :2 [friends] from N2 (4)");
  // The network label takes the first 15 characters of the relation label, "a label of more",
  // while the label map of the new network keeps the full text.
  EXPECT_EQ(three->vsebina, "4. Relation :3 [a label of more] from N2 (4)");
  EXPECT_EQ(Lines(two), (std::vector<Seen>{{1, 2, false, 1, 2, ""}, {4, 1, false, 4, 2, ""}}));
  EXPECT_EQ(Lines(three), (std::vector<Seen>{{1, 3, false, 5, 3, ""}}));
  EXPECT_EQ(two->mulnet, (RelationLabelMap{{2, "friends"}}));
  EXPECT_EQ(three->mulnet, (RelationLabelMap{{3, "a label of more than fifteen characters"}}));
  EXPECT_EQ(two->vd[1], Network(2)->vd[1]);  // vertex data shared
  EXPECT_EQ(LastLogLine(), "N 4 MULTEXTR 2 [2-3,5] (4)");

  // An unlabelled relation: no part in the label, the labels of the network before.
  CurrentNetwork = N = Network(2);
  ASSERT_TRUE(ExtractRelations(N, "[1-*]"));
  EXPECT_EQ(Network(5)->vsebina, "5. Relation :1 from N2 (4)");
  EXPECT_EQ(Network(5)->mulnet, Network(2)->mulnet);
  EXPECT_EQ(Network(8)->vsebina, "8. Relation :4 from N2 (4)");
  // Relation 4 has no label either, so network 8 repeats the map of network 7, which was made for
  // relation 3.
  EXPECT_EQ(Network(8)->mulnet, Network(7)->mulnet);

  // Nothing listed is used: no network, the log names the source.
  CurrentNetwork = N = Network(2);
  // The call still succeeds when nothing matches. The range spans a billion numbers, which must be
  // compared with the relations in use and not listed one by one.
  ASSERT_TRUE(ExtractRelations(N, "[7,1000000000-2000000000]"));
  EXPECT_EQ(N, Network(2));
  EXPECT_EQ(ListLength(NetworkList), 8);
  EXPECT_EQ(LastLogLine(), "N 2 MULTEXTR 2 [7,1000000000-2000000000] (4)");
}

// Relation numbers far apart cost nothing in the range between them.
TEST_F(RelationsTest, RelationListsOfHugeNumbers) {
  kaz N = WithRelations({2000000000, 1, 2147483646, 1});
  ASSERT_TRUE(ExtractRelations(N, "[1,2000000000]"));
  EXPECT_EQ(ListLength(NetworkList), 3);
  EXPECT_EQ(Relations(Network(2)), (std::vector<int32_t>{1, 1}));
  EXPECT_EQ(Relations(Network(3)), std::vector<int32_t>{2000000000});

  // Extraction left N on network 3, so the selection is started from the first network again; its
  // copy becomes network 4.
  CurrentNetwork = N = NetworkList;
  ASSERT_TRUE(SelectRelations(N, "[2000000000-*]", true));
  EXPECT_EQ(Relations(N), (std::vector<int32_t>{2000000000, 2147483646}));
  EXPECT_EQ(N->vsebina, "4. Relation(s) [2000000000-*] from N1 (4)");
  EXPECT_EQ(LastLogLine(), "N 4 MULTSELR 1 [2000000000-*] (4)");

  // The used relations come sorted and without duplicates, although 1 occurs on two lines.
  // Canonical numbering relies on that order: 2147483646 stands third, so its new number is 3.
  const std::vector<int32_t> used = UsedRelations(*NetworkList);
  EXPECT_EQ(used, (std::vector<int32_t>{1, 2000000000, 2147483646}));
  EXPECT_EQ(CanonicalRelation(used, 2147483646, false), 3);
}

TEST_F(RelationsTest, SelectingRelationsInPlace) {
  kaz N = WithRelations({1, 2, 3, 2});
  // Selection keeps the matching lines in one network, where extraction makes one network per
  // relation. The values 2 and 4 show that the second and fourth lines are the ones kept.
  ASSERT_TRUE(SelectRelations(N, "[2]", false));
  EXPECT_EQ(Relations(N), (std::vector<int32_t>{2, 2}));
  EXPECT_EQ(Values(N), (std::vector<double>{2, 4}));
  EXPECT_EQ(N->vsebina, "1. Relation(s) [2] from N1 (4)");
  EXPECT_EQ(LastLogLine(), "N 1 MULTSELR 1 [2] (4)");
  ForEachLine(N, [](const lines* l) { EXPECT_EQ(l->k, 1); });
}

TEST_F(RelationsTest, ChangingRelationNumbersAndLabels) {
  kaz N = WithRelations({1, 2, 3, 2});
  N->mulnet = {{5, "older"}, {3, "three"}};
  // Lines of relations 1 and 2 both become 5, merging them. The new label replaces the "older" one
  // already held by 5, while the label of the untouched relation 3 stays.
  ASSERT_TRUE(ChangeRelationNumberLabel(N, 5, "[1,2]", "x", true));
  EXPECT_EQ(Relations(N), (std::vector<int32_t>{5, 5, 3, 5}));
  EXPECT_EQ(N->mulnet, (RelationLabelMap{{3, "three"}, {5, "x"}}));
  EXPECT_EQ(N->vsebina, "2. Relation numbers [1,2] changed to 5 [x] in N1 (4)");
  EXPECT_EQ(LastLogLine(), "N 2 CHRELNUMLAB 1 [1,2] 5 \"x\"");

  // A list that matches no line: the labels stay, the network label still says so.
  ASSERT_TRUE(ChangeRelationNumberLabel(N, 7, "[8-9]", "y", false));
  EXPECT_EQ(N->mulnet, (RelationLabelMap{{3, "three"}, {5, "x"}}));
  EXPECT_EQ(N->vsebina, "2. Relation numbers [8-9] changed to 7 [y] in N2 (4)");

  // Character references are decoded; the log line writes them, a double quote as one.
  ASSERT_TRUE(ChangeRelationNumberLabel(N, 3, "[3]", "&#269;lan \"a\" & b", false));
  EXPECT_EQ(N->mulnet.at(3), "\xC4\x8Dlan \"a\" & b");
  EXPECT_EQ(LastLogLine(), "N 2 CHRELNUMLAB 2 [3] 3 \"&#269;lan &#34;a&#34; &#38; b\"");
  const std::string line = LastLogLine();
  // The map is emptied so that the label can return just by way of the replayed line. The log line
  // it writes must equal the one read, which shows that encoding and decoding match.
  N->mulnet.clear();
  ASSERT_TRUE(Replay(line));
  EXPECT_EQ(N->mulnet.at(3), "\xC4\x8Dlan \"a\" & b");
  EXPECT_EQ(LastLogLine(), line);
}

TEST_F(RelationsTest, NewRelationNumberOutsideItsRangeIsRefused) {
  kaz N = WithRelations({1, 2});
  const int32_t next = NextNetworkNumber;
  // The values lie on or beyond the ends of the accepted range: 0 and -3 below its lower end 1,
  // and 2147483647 one above its upper end.
  for (int32_t a : {0, -3, 2147483647}) {
    ui.Clear();
    EXPECT_FALSE(ChangeRelationNumberLabel(N, a, "[1]", "x", true));
    EXPECT_EQ(ui.warnings, std::vector<std::string>{"Input New Relation Number [1..2147483646]."});
  }
  EXPECT_EQ(NextNetworkNumber, next);
  EXPECT_EQ(Relations(N), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(LastLogLine(), "");
  // The replay reaches the worker with what the line holds (a sign is not read).
  EXPECT_TRUE(Replay("N 2 CHRELNUMLAB 1 [1] 0 \"x\""));
  EXPECT_EQ(NextNetworkNumber, next);
  EXPECT_EQ(ListLength(NetworkList), 1);
}

TEST_F(RelationsTest, RelationsFromPartitionClusters) {
  struct Case {
    BetweenClusters between;
    std::vector<int32_t> relations;
    const char* label;
    const char* log;
  };
  // Vertex 4 is in cluster 1, vertex 2 in cluster 2, and vertices 1 and 3 in cluster 3. The arc
  // 1->3 stays inside cluster 3 and gets 3 in each mode. The arc 4->2 joins clusters 1 and 2,
  // giving 0, 1 or 2; the edge between the same vertices counts from vertex 2, giving 0, 2 or 1.
  const Case cases[] = {
      {BetweenClusters::Zero, {0, 3, 0},
       "1. Multiple relations network obtained from N1 using C1 (4)", "N 1 PARTTOMRN 1 1 (4)"},
      {BetweenClusters::Initial, {1, 3, 2},
       "1. Multiple relations network obtained from N1 using C1 [Initial] (4)",
       "N 1 PARTTOMRNIN 1 1 (4)"},
      {BetweenClusters::Terminal, {2, 3, 1},
       "1. Multiple relations network obtained from N1 using C1 [Terminal] (4)",
       "N 1 PARTTOMRNTE 1 1 (4)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    Fresh();
    // Vertex 4 in cluster 1, vertex 2 in cluster 2; an edge's tail is its smaller end.
    kaz N = BuildWith(4, {{4, 2}, {1, 3, 1, false, 7}, {4, 2, 1, true}});
    N->mulnet = {{7, "seven"}};
    kazclu C = NewPartition(PartitionList, CurrentPartition, 4, true);
    // Entry 0 is a filler, because vertices are numbered from 1.
    C->p = {0, 3, 2, 3, 1};
    ASSERT_TRUE(PartitionToMultiRelationNetwork(N, C, c.between, false));
    EXPECT_EQ(Relations(N), c.relations);
    EXPECT_TRUE(N->mulnet.empty());
    EXPECT_EQ(N->vsebina, c.label);
    EXPECT_EQ(LastLogLine(), c.log);
  }

  ui.Clear();
  kaz N = NetworkList;
  // A partition of 3 vertices against a network of 4. Copying is asked for, yet the list stays at
  // one network, so the size check precedes the copy.
  NewPartition(PartitionList, CurrentPartition, 3, true);
  EXPECT_FALSE(PartitionToMultiRelationNetwork(N, CurrentPartition, BetweenClusters::Zero, true));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Network and Partition of equal size needed."});
  EXPECT_EQ(ListLength(NetworkList), 1);
}

TEST_F(RelationsTest, PartitionReplayCopiesWhenTheNumbersDiffer) {
  Build(1);
  Build(1);
  kaz N = WithRelations({4, 4}, 3);
  NewPartition(PartitionList, CurrentPartition, 4, true);
  CurrentPartition->p = {0, 1, 1, 2, 2};
  // The first number differs from the source number 3, which means a copy. The copy gets the next
  // free number, 4, and not the 5 written in the line.
  ASSERT_TRUE(Replay("N 5 PARTTOMRN 3 1 (4)"));
  EXPECT_EQ(CurrentNetwork->oznaka_tabele, 4);
  EXPECT_EQ(Relations(CurrentNetwork), (std::vector<int32_t>{1, 1}));
  EXPECT_EQ(Relations(N), (std::vector<int32_t>{4, 4}));
  // Equal numbers mean a change in place. The source is found by its number, so network 3 becomes
  // current again although network 4 was current before.
  ASSERT_TRUE(Replay("N 3 PARTTOMRN 3 1 (4)"));
  EXPECT_EQ(CurrentNetwork, N);
  EXPECT_EQ(Relations(N), (std::vector<int32_t>{1, 1}));
}

TEST_F(RelationsTest, ThreeModeNetworkOfAOneModeNetwork) {
  kaz N = BuildWith(3, {{1, 3, 2, false, 2}, {2, 1, 5, true, 1, "e"}});
  N->vd[3]->id = "c";
  N->mulnet = {{1, "likes"}, {3, "ignored"}};
  // The 3 vertices are doubled and one vertex is added per relation up to the largest, 2, giving 3
  // + 3 + 2 = 8. An arc from t to h of relation r becomes a triangle of t, 3 + h and 6 + r: 1->3
  // of relation 2 joins 1, 6 and 8. The edge 2-1 counts from its smaller end and joins 1, 5 and 7.
  ASSERT_TRUE(MultiRelationTo3ModeNetwork(N));
  EXPECT_EQ(N->dimen, 8);
  EXPECT_EQ(N->dimen2, 0);
  EXPECT_TRUE(N->mulnet.empty());
  EXPECT_EQ(N->vsebina, "2. 3-Mode Network obtained from Multiple relations network N1 (8)");
  EXPECT_EQ(LastLogLine(), "N 2 MRNTO3MODE 1 (8)");
  EXPECT_EQ(CurrentPartition->p, (std::vector<int32_t>{0, 1, 1, 1, 2, 2, 2, 3, 3}));
  EXPECT_EQ(CurrentPartition->vsebina, "1. 3-Mode Partition of N2 (8)");
  EXPECT_EQ(Lines(N), (std::vector<Seen>{{1, 6, false, 2, 1, ""},
                                         {1, 8, false, 2, 1, ""},
                                         {6, 8, false, 2, 1, ""},
                                         {1, 5, true, 5, 1, "e"},
                                         {1, 7, true, 5, 1, "e"},
                                         {5, 7, true, 5, 1, "e"}}));
  // The first mode shares the source's vertex data, the second has copies of them.
  EXPECT_EQ(N->vd[3], NetworkList->vd[3]);
  EXPECT_NE(N->vd[6], NetworkList->vd[3]);
  EXPECT_EQ(N->vd[6]->id, "c");
  // Relation labels turn into the names of the third-mode vertices. Relation 2 has no label, so
  // vertex 8 has an empty one; the label of 3 lies above the largest relation and has no vertex to
  // go to.
  EXPECT_EQ(N->vd[7]->id, "likes");
  EXPECT_EQ(N->vd[8]->id, "");
}

TEST_F(RelationsTest, ThreeModeNetworkOfATwoModeNetwork) {
  CreateNetwork(CurrentNetwork, 5, 2);
  kaz N = CurrentNetwork;
  Add(N, {.from = 1, .to = 4, .value = 3, .relation = 2});
  // A two-mode network already has its first two modes, so no vertex is doubled: 5 vertices plus
  // relations 1 and 2 give 7. The arc 1->4 of relation 2 becomes the triangle 1, 4 and 7.
  ASSERT_TRUE(MultiRelationTo3ModeNetwork(N));
  EXPECT_EQ(N->dimen, 7);
  EXPECT_EQ(N->dimen2, 0);
  EXPECT_EQ(CurrentPartition->p, (std::vector<int32_t>{0, 1, 1, 2, 2, 2, 3, 3}));
  EXPECT_EQ(Lines(N), (std::vector<Seen>{{1, 4, false, 3, 1, ""},
                                         {1, 7, false, 3, 1, ""},
                                         {4, 7, false, 3, 1, ""}}));
}

TEST_F(RelationsTest, ThreeModeNetworkRefusals) {
  const int32_t next = NextNetworkNumber;
  kaz N = Build(3);
  EXPECT_FALSE(MultiRelationTo3ModeNetwork(N));  // no lines: nothing happens
  EXPECT_TRUE(ui.warnings.empty());
  Add(N, {.from = 1, .to = 2, .relation = 0});
  EXPECT_FALSE(MultiRelationTo3ModeNetwork(N));
  N->l->nnum = 2000000000;
  EXPECT_FALSE(MultiRelationTo3ModeNetwork(N));
  EXPECT_EQ(ui.warnings,
            (std::vector<std::string>{
                "Relation numbers of lines must be positive!",
                "Largest relation number 2000000000 too large for a 3-Mode Network! Use Canonical "
                "Numbering first."}));
  // The counter was read before Build, so the one step is the test network itself and none of the
  // three refused calls took a number.
  EXPECT_EQ(NextNetworkNumber, next + 1);
  EXPECT_EQ(ListLength(PartitionList), 0);
}

TEST_F(RelationsTest, ReplayOfRelationListsWithAQuestionMark) {
  WithRelations({1, 2}, 4);
  // An exact replay hands the list over as it stands.
  ASSERT_TRUE(Replay("N 4 MULTSELR 4 [?] (9)"));
  EXPECT_EQ(LastLogLine(), "N 4 MULTSELR 4 [?] (4)");
  EXPECT_TRUE(ui.questions.empty());

  WithRelations({1, 2, 3}, 5);
  // While a macro plays, a question mark in the list makes the replay ask the user. The answer "2
  // 3" is stored as [2,3], so two networks, 6 and 7, are made and the log names the last.
  PlayingMacro = true;
  ui.Answer("2 3");
  ASSERT_TRUE(Replay("N 6 MULTEXTR 5 [?] (4)"));
  EXPECT_EQ(LastLogLine(), "N 7 MULTEXTR 5 [2,3] (4)");
  ui.Answer("<cancel>");
  // Cancelling the question makes the replay report false, unlike a refused argument, and network
  // 5 keeps its lines.
  EXPECT_FALSE(Replay("N 5 MULTSELR 5 [1-?] (4)"));
  PlayingMacro = false;
  EXPECT_EQ(Relations(Network(5)), (std::vector<int32_t>{1, 2, 3}));
}

}  // namespace
}  // namespace omrex::test

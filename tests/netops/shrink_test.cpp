/*
 * Checks the commands that shrink clusters of vertices into single new vertices, using small
 * hand-built networks and random ones compared with slower recounts written here. A test builds a
 * network and a partition, runs the command and reads the result from CurrentNetwork, so a second
 * run on the same source must first set CurrentNetwork back. With a partition, the new vertices
 * are numbered clusters first, by first appearance, then unshrunk vertices in their old order, and
 * the expected lists rest on that. A positive mode is the least number of lines a group needs to
 * survive; a negative one selects block types 1 to 10. The last tests drive the same commands
 * through dialogs and replayed log lines.
 */
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "model/core/hierarchy_nodes.h"
#include "model/core/objects.h"
#include "model/session/command_memory.h"
#include "model/session/options.h"
#include "netops/netops_test_support.h"
#include "netops/shrink_commands.h"

namespace omrex {
namespace {

class ShrinkTest : public test::NetworkCommandTest {
 protected:
  // The values land in slots 1 to n and slot 0 stays unused, because vertices are numbered from 1:
  // {1, 1, 2} puts vertices 1 and 2 in cluster 1 and vertex 3 in cluster 2.
  static kazclu Partition(std::initializer_list<int32_t> values) {
    kazclu C = NewPartition(PartitionList, CurrentPartition, static_cast<int32_t>(values.size()), true);
    int32_t v = 1;
    for (int32_t x : values) C->p[static_cast<size_t>(v++)] = x;
    return C;
  }
  static std::string LabelOf(const net1* N, int32_t v) { return N->vd[static_cast<size_t>(v)]->id; }
  // A vertex with no description and one with an empty description both read as "", so a test
  // cannot tell them apart through this helper.
  static std::string DescriptionOf(const net1* N, int32_t v) {
    const auto& d = N->vd[static_cast<size_t>(v)]->opis;
    return d ? *d : "";
  }

  // The rules as written: an n x K count matrix per pass, rules applied row by row.
  static std::vector<Seen> LiteralBlockType(const net1& N, const std::vector<int32_t>& value,
                                                               const std::vector<int32_t>& newOf, int32_t K,
                                                               int32_t n2, int t, double x) {
    // A nonzero value[v] means that v is shrunk. New numbers 1 to K are the clusters and K + 1 to
    // n2 the unshrunk vertices. Rows are old vertices for types 1 to 9, whose rules look at single
    // vertices, but new vertices for type 10, whose rule needs the total of a whole cluster.
    const int32_t n = N.dimen;
    const bool byNew = t == 10;
    const int32_t rows = byNew ? n2 : n;
    std::vector<Seen> out;
    // Lines between two unshrunk vertices come first in the result and keep their kind and
    // relation, but their value becomes 1 and their label is dropped. The order of pushes matters
    // throughout, since the test compares whole vectors.
    ForEachLine(&N, [&](const lines* p) {
      if (value[static_cast<size_t>(p->i)] || value[static_cast<size_t>(p->j)]) return;
      int32_t a = 0, b = 0;
      ArcEnds(p, a, b);
      out.push_back({newOf[static_cast<size_t>(a)], newOf[static_cast<size_t>(b)], static_cast<bool>(p->edge), 1.0, p->nnum, ""});
    });
    // S[k] is the number of old vertices in cluster k, the size that "all members" conditions are
    // measured against.
    std::vector<int> S(static_cast<size_t>(K) + 1, 0);
    for (int32_t v = 1; v <= n; ++v)
      if (value[static_cast<size_t>(v)]) ++S[static_cast<size_t>(newOf[static_cast<size_t>(v)])];
    // B[a][b] says whether cluster a gets an arc to cluster b. Types 3 and 4 ask for one
    // qualifying row, so they start at false and a row can set true; the other types ask that no
    // row fails, so they start at true and a row can set false.
    std::vector<std::vector<bool>> B(static_cast<size_t>(K) + 1, std::vector<bool>(static_cast<size_t>(K) + 1, !(t == 3 || t == 4)));
    auto in = [&](int32_t v) { return value[static_cast<size_t>(v)] != 0; };
    auto row = [&](int32_t v) { return byNew ? newOf[static_cast<size_t>(v)] : v; };
    // Pass 1 counts lines going out of a row's vertex into each cluster, pass 2 lines coming in
    // from each cluster. In pass 2 the indices of B are therefore turned round, as B[k][a].
    for (int pass = 1; pass <= 2; ++pass) {
      std::vector<std::vector<int>> M(static_cast<size_t>(rows) + 1, std::vector<int>(static_cast<size_t>(K) + 1, 0));
      ForEachLine(&N, [&](const lines* p) {
        int32_t u = 0, w = 0;
        ArcEnds(p, u, w);
        if (pass == 1) {
          // Only lines whose far end is shrunk are counted, because the columns are clusters. An
          // edge runs both ways and is counted from both ends, so an edge that is a loop on a
          // shrunk vertex adds 2 to its own row.
          if (in(w)) ++M[static_cast<size_t>(row(u))][static_cast<size_t>(newOf[static_cast<size_t>(w)])];
          if (p->edge && in(u)) ++M[static_cast<size_t>(row(w))][static_cast<size_t>(newOf[static_cast<size_t>(u)])];
        } else {
          if (in(u)) ++M[static_cast<size_t>(row(w))][static_cast<size_t>(newOf[static_cast<size_t>(u)])];
          if (p->edge && in(w)) ++M[static_cast<size_t>(row(u))][static_cast<size_t>(newOf[static_cast<size_t>(w)])];
        }
      });
      for (int32_t v = 1; v <= rows; ++v) {
        // A row of a shrunk vertex can only change B, while a row of an unshrunk vertex emits its
        // own arc at once. Type 10 has new vertices as rows, where the first K are the clusters.
        const bool shrunk = byNew ? v <= K : in(v);
        const int32_t a = byNew ? v : newOf[static_cast<size_t>(v)];
        for (int32_t k = 1; k <= K; ++k) {
          const int m = M[static_cast<size_t>(v)][static_cast<size_t>(k)];
          const int sk = S[static_cast<size_t>(k)];
          auto addOut = [&] { out.push_back({a, k, false, 1.0, 1, ""}); };
          auto addIn = [&] { out.push_back({k, a, false, 1.0, 1, ""}); };
          if (pass == 1) {
            switch (t) {
              case 1: if (shrunk) { if (m > 0) B[a][k] = false; } else if (m == 0) addOut(); break;
              // Within its own cluster a vertex needs lines to the other members but not to
              // itself, hence the size less one. For a cluster of three the row needs 2 lines; for
              // a cluster of one it needs 0, so that cluster gets its loop even without lines.
              case 2: if (shrunk) { if (m < sk - (k == a)) B[a][k] = false; } else if (m >= sk) addOut(); break;
              case 3: if (shrunk) { if (m >= sk) B[a][k] = true; } else if (m >= sk) addOut(); break;
              case 4: if (!shrunk && m >= 1) addOut(); break;
              case 5: if (shrunk) { if (m == 0) B[a][k] = false; } else if (m > 0) addOut(); break;
              // Shrunk rows are passed over here because pass 2 settles the cluster pairs of type
              // 6 from the incoming counts. Types 4 and 8 do the same.
              case 6: if (!shrunk && m >= sk) addOut(); break;
              // Type 7 is the one type that tests cluster pairs in both passes: a row without
              // outgoing lines clears the pair here and a vertex without incoming lines clears it
              // in pass 2.
              case 7: if (shrunk) { if (m == 0) B[a][k] = false; } else if (m >= sk) addOut(); break;
              case 8: if (!shrunk && m >= sk) addOut(); break;
              case 9: if (shrunk) { if (m != 1) B[a][k] = false; } else if (m == 1) addOut(); break;
              case 10:
                if (shrunk) {
                  // The row holds all lines from cluster a to cluster k, compared with the share x
                  // of the possible ones. With x = 0.5 and sizes 2 and 3 the arc needs 0.5 * 2 * 3
                  // = 3 lines; inside a cluster of 3 it needs 0.5 * 3 * 2 = 3, as loops are not
                  // among the possible lines.
                  if (m < x * S[a] * (k == a ? S[a] - 1 : sk)) B[a][k] = false;
                } else if (m >= x * sk) {
                  addOut();
                }
                break;
            }
          } else {
            switch (t) {
              // Cluster pairs of type 1 were settled in pass 1, because a block without outgoing
              // lines has no incoming ones either. What remains is the arc from a cluster to an
              // unshrunk vertex.
              case 1: if (!shrunk && m == 0) addIn(); break;
              case 2: if (!shrunk && m >= sk) addIn(); break;
              case 3: if (!shrunk && m >= 1) addIn(); break;
              // This mirrors type 3: one vertex that receives at least as many lines as the source
              // cluster has members is enough to set the arc.
              case 4: if (shrunk) { if (m >= sk) B[k][a] = true; } else if (m >= sk) addIn(); break;
              case 5: if (!shrunk && m >= sk) addIn(); break;
              case 6: if (shrunk) { if (m == 0) B[k][a] = false; } else if (m > 0) addIn(); break;
              case 7: if (shrunk) { if (m == 0) B[k][a] = false; } else if (m >= sk) addIn(); break;
              case 8: if (shrunk) { if (m != 1) B[k][a] = false; } else if (m == 1) addIn(); break;
              case 9: if (!shrunk && m >= sk) addIn(); break;
              // The density between clusters was decided in pass 1 from the totals, so a second
              // test of shrunk rows would add nothing.
              case 10: if (!shrunk && m >= x * sk) addIn(); break;
            }
          }
        }
      }
    }
    // Arcs between clusters can be written only now, since a row in either pass may still change
    // B. They follow the arcs of unshrunk vertices, ordered by tail and then head.
    for (int32_t a = 1; a <= K; ++a)
      for (int32_t b = 1; b <= K; ++b)
        if (B[a][b]) out.push_back({a, b, false, 1.0, 1, ""});
    // Renumbering can turn the ends of an edge round. An edge has no direction, so the smaller
    // number goes first to match the form in which the result is listed.
    for (Seen& s : out)
      if (s.edge && s.tail > s.head) std::swap(s.tail, s.head);
    return out;
  }
};

// ---------------------------------------------------------------- aggregation

TEST_F(ShrinkTest, ArcsIntoOneClusterAreSummedAndDroppedBelowTheMinimum) {
  // Both arcs become 1->2 and form one group of two lines with the value 2 + 5 = 7. A minimum of 1
  // keeps it.
  kaz N = BuildWith(3, {{1, 3, 2}, {2, 3, 5}});
  kazclu C = Partition({1, 1, 2});
  ASSERT_TRUE(ShrinkNetwork(CurrentNetwork, C, {.mode = 1, .makePartition = true}));
  const net1* R = CurrentNetwork;
  EXPECT_EQ(R->dimen, 2);
  EXPECT_EQ(Lines(R), (std::vector<Seen>{{1, 2, false, 7, 1, ""}}));
  EXPECT_EQ(R->l->k, 1);
  EXPECT_EQ(R->vsebina, "2. Shrinking N1 according to C1 [1,0] (2)");
  EXPECT_EQ(LastLogLine(), "N 2 SHR 1 1 [1 ,0,1] (2)");
  EXPECT_EQ(CurrentPartition->vsebina, "2. Shrinking C1 [0] (2)");
  EXPECT_EQ(CurrentPartition->p, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(ListLength(NetworkList), 2);
  EXPECT_EQ(N->dimen, 3);  // the source stays

  // The first run made its result current, so the source is selected again. The group has two
  // lines, fewer than the minimum of 3, so the third network is made without lines. No partition
  // was asked for, which the log shows as 2 in the last bracket place.
  CurrentNetwork = N;
  ASSERT_TRUE(ShrinkNetwork(CurrentNetwork, C, {.mode = 3}));
  EXPECT_TRUE(Lines(CurrentNetwork).empty());
  EXPECT_EQ(LastLogLine(), "N 3 SHR 1 1 [3 ,0,2] (2)");
}

// Kinds, directions and relations stay apart; lines inside a cluster become its loops;
// lines between unshrunk vertices are copied with their labels.
TEST_F(ShrinkTest, KindsDirectionsAndRelationsStayApart) {
  // Most values are powers of two, so a sum shows which lines went into it: 66 is 2 + 64 from 3->1
  // and 4->1, and 132 is 4 + 128 from the edges 1-4 and 2-4.
  BuildWith(5, {{1, 3, 1},
                {3, 1, 2},
                {1, 4, 4, true},
                {2, 3, 8, false, 2},
                {1, 2, 16},
                {2, 1, 32, true},
                {4, 1, 64},
                {5, 5, 3, false, 1, "keep"},
                {2, 4, 128, true}});
  // New vertex 1 holds 1 and 2, new vertex 2 holds 3 and 4, and vertex 5 becomes 3. Its loop has
  // no end in a cluster and is copied as it is.
  kazclu C = Partition({1, 1, 2, 2, 0});
  ASSERT_TRUE(ShrinkNetwork(CurrentNetwork, C, {.mode = 1}));
  EXPECT_EQ(Lines(CurrentNetwork), (std::vector<Seen>{{1, 2, false, 1, 1, ""},
                                                      {2, 1, false, 66, 1, ""},
                                                      {1, 2, true, 132, 1, ""},
                                                      {1, 2, false, 8, 2, ""},
                                                      {1, 1, false, 16, 1, ""},
                                                      {1, 1, true, 32, 1, ""},
                                                      {3, 3, false, 3, 1, "keep"}}));
}

// The independent count: every line with an end in a cluster falls into the group of
// (new tail, new head, kind, relation), edges without direction; a group survives with at
// least m lines, at the place of its first line, its value the sum in ring order.
TEST_F(ShrinkTest, AggregationEqualsAnIndependentCountOfGroups) {
  // A fixed seed makes a failing round repeatable, and SCOPED_TRACE names that round.
  std::mt19937 rng(20261212);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    Fresh();
    const int32_t n = 2 + static_cast<int32_t>(rng() % 30);
    kaz N = Build(n);
    const int lineCount = static_cast<int>(rng() % 120);
    for (int k = 0; k < lineCount; ++k)
      Add(N, {static_cast<int32_t>(1 + rng() % n), static_cast<int32_t>(1 + rng() % n),
              static_cast<double>(rng() % 9) - 3, rng() % 3 == 0, static_cast<int32_t>(1 + rng() % 2)});
    kazclu C = NewPartition(PartitionList, CurrentPartition, n, true);
    // Cluster values are 0, 3, 6, 9 or 12 and the kept cluster is 0, 3 or 6. The gaps show that
    // values are renumbered rather than used as vertex numbers, and the kept cluster may have no
    // vertices at all.
    for (int32_t v = 1; v <= n; ++v) C->p[static_cast<size_t>(v)] = static_cast<int32_t>(rng() % 5) * 3;
    const int32_t m = 1 + static_cast<int32_t>(rng() % 3);
    const int32_t q = static_cast<int32_t>(rng() % 3) * 3;

    // The new vertices, numbered as the command numbers them.
    std::vector<int32_t> value(static_cast<size_t>(n) + 1), newOf(static_cast<size_t>(n) + 1);
    std::map<int32_t, int32_t> number;
    for (int32_t v = 1; v <= n; ++v) {
      const int32_t x = C->p[static_cast<size_t>(v)];
      // The kept cluster and cluster 0 change places, so that 0 means unshrunk from here on. With
      // q = 3 the values 3, 0, 6 become 0, 3, 6; with q = 0 nothing changes.
      value[static_cast<size_t>(v)] = x == q ? 0 : x == 0 ? q : x;
      // The right side of the assignment is evaluated first, so the size does not yet count the
      // key being inserted and the first cluster gets number 1.
      if (value[static_cast<size_t>(v)] != 0 && !number.count(value[static_cast<size_t>(v)]))
        number[value[static_cast<size_t>(v)]] = static_cast<int32_t>(number.size()) + 1;
    }
    int32_t next = static_cast<int32_t>(number.size());
    // Unshrunk vertices continue the numbering after the clusters. After the loop, next equals the
    // number of vertices expected in the result.
    for (int32_t v = 1; v <= n; ++v)
      newOf[static_cast<size_t>(v)] = value[static_cast<size_t>(v)] ? number[value[static_cast<size_t>(v)]] : ++next;
    using Key = std::tuple<int32_t, int32_t, bool, int32_t>;
    std::map<Key, std::pair<int, size_t>> groups;  // count and place in expected
    std::vector<Seen> expected;
    std::vector<int> counts;
    ForEachLine(N, [&](const lines* p) {
      int32_t t = 0, h = 0;
      ArcEnds(p, t, h);
      const int32_t a = newOf[static_cast<size_t>(t)], b = newOf[static_cast<size_t>(h)];
      if (!value[static_cast<size_t>(t)] && !value[static_cast<size_t>(h)]) {
        expected.push_back({a, b, static_cast<bool>(p->edge), p->val, p->nnum, ""});
        // A copied line is not subject to the minimum. The count of 1 << 20 lies far above the
        // largest m, which is 3, so the filter below lets it through.
        counts.push_back(1 << 20);
        return;
      }
      // Ordering the ends of an edge puts 2-1 and 1-2 under one key, while arcs in opposite
      // directions keep separate keys.
      const Key key{p->edge ? std::min(a, b) : a, p->edge ? std::max(a, b) : b, static_cast<bool>(p->edge), p->nnum};
      auto it = groups.find(key);
      if (it == groups.end()) {
        // The place is taken before the push, when the size of expected is the index the new line
        // is about to get. Later lines of the group add their value there.
        groups[key] = {1, expected.size()};
        expected.push_back({a, b, static_cast<bool>(p->edge), p->val, p->nnum, ""});
        counts.push_back(1);
      } else {
        expected[it->second.second].value += p->val;
        ++counts[it->second.second];
      }
    });
    std::vector<Seen> kept;
    for (size_t i = 0; i < expected.size(); ++i) {
      // Groups are filtered after the whole ring has been counted, because a group can reach the
      // minimum with its last line.
      if (counts[i] < m) continue;
      Seen s = expected[i];
      if (s.edge && s.tail > s.head) std::swap(s.tail, s.head);
      kept.push_back(s);
    }
    ASSERT_TRUE(ShrinkNetwork(CurrentNetwork, C, {.mode = m, .kept = q}));
    EXPECT_EQ(CurrentNetwork->dimen, next);
    EXPECT_EQ(Lines(CurrentNetwork), kept);
  }
}

TEST_F(ShrinkTest, EveryVertexInClusterZeroGivesTheSameNetwork) {
  // With no kept cluster given, cluster 0 is the one that stays, so nothing is shrunk or grouped.
  // Relation, label and loop have to survive the copy.
  kaz N = BuildWith(4, {{1, 2, 3}, {2, 3, 1, true, 2, "x"}, {4, 4, 2}});
  kazclu C = Partition({0, 0, 0, 0});
  ASSERT_TRUE(ShrinkNetwork(CurrentNetwork, C, {.mode = 1}));
  EXPECT_EQ(Lines(CurrentNetwork), Lines(N));
  // This compares pointers: the result shares the data records of unshrunk vertices with the
  // source.
  for (int32_t v = 1; v <= 4; ++v) EXPECT_EQ(CurrentNetwork->vd[static_cast<size_t>(v)], N->vd[static_cast<size_t>(v)]);
}

// The kept cluster stays, cluster 0 is shrunk in its place; the new partition tells which
// is which; the centroid, label and description rules of the new vertices.
TEST_F(ShrinkTest, KeptClusterStaysAndClustersSitAtTheirCentroids) {
  kaz N = BuildWith(5, {{1, 2}, {3, 4}});
  const char* labels[] = {"a", "b", "c", "d", "e"};
  for (int32_t v = 1; v <= 5; ++v) {
    datav* d = N->vd[static_cast<size_t>(v)];
    d->id = labels[v - 1];
    d->x = v;
    d->y = 2 * v;
    // Vertex v gets v entries, so the members of a cluster have lists of unequal length and the
    // test can see how far the averaging goes.
    d->koord = std::vector<double>(static_cast<size_t>(v), 1.0);
    d->opis = std::make_shared<std::string>("box");
  }
  // Cluster 2 is kept, so vertices 1 and 3 stay single. Vertices 2 and 5, in cluster 0, are
  // merged, and vertex 4 forms a cluster of one.
  kazclu C = Partition({2, 0, 2, 7, 0});
  ASSERT_TRUE(ShrinkNetwork(CurrentNetwork, C, {.mode = 1, .kept = 2, .makePartition = true}));
  const net1* R = CurrentNetwork;
  // New vertices: cluster 0 (as 2: vertices 2, 5), cluster 7 (vertex 4), then 1 and 3.
  ASSERT_EQ(R->dimen, 4);
  EXPECT_EQ(LabelOf(R, 1), "#b");
  // The centroid of vertices 2 and 5 is (2 + 5) / 2 = 3.5 across and (4 + 10) / 2 = 7 down.
  EXPECT_EQ(R->vd[1]->x, 3.5);
  EXPECT_EQ(R->vd[1]->y, 7);
  EXPECT_EQ(R->vd[1]->koord, (std::vector<double>{1.0, 1.0}));  // as far as b's reach
  EXPECT_EQ(DescriptionOf(R, 1), "");
  EXPECT_EQ(LabelOf(R, 2), "d");           // one member: its own label and description
  EXPECT_EQ(DescriptionOf(R, 2), "box");
  // Even a cluster of one gets a record of its own, unlike the unshrunk vertices below, which
  // share theirs.
  EXPECT_NE(R->vd[2], N->vd[4]);
  EXPECT_EQ(R->vd[3], N->vd[1]);           // unshrunk: shared
  EXPECT_EQ(R->vd[4], N->vd[3]);
  EXPECT_EQ(CurrentPartition->p, (std::vector<int32_t>{0, 0, 7, 2, 2}));
  EXPECT_EQ(CurrentPartition->vsebina, "2. Shrinking C1 [2] (4)");
  EXPECT_EQ(Lines(R), (std::vector<Seen>{{3, 1, false, 1, 1, ""}, {4, 2, false, 1, 1, ""}}));
}

// Values the renumbering cannot take are refused before anything is made, and so is a
// partition of another size.
TEST_F(ShrinkTest, NegativeValuesMissingCodesAndOtherSizesAreRefused) {
  struct Case {
    std::vector<int32_t> values;
    const char* warning;
  };
  const Case cases[] = {
      {{0, 1, -2}, "Cluster numbers must be between 0 and 999999997 to shrink a network."},
      {{0, 999999998, 1}, "Cluster numbers must be between 0 and 999999997 to shrink a network."},
      {{1, 2}, "Cannot Shrink."},
  };
  // The network has three vertices. The third case fails by its size of two, the others by a
  // single value out of range.
  for (const Case& c : cases) {
    Fresh();
    kaz N = BuildWith(3, {{1, 2}});
    kazclu C = NewPartition(PartitionList, CurrentPartition, static_cast<int32_t>(c.values.size()), true);
    for (size_t v = 0; v < c.values.size(); ++v) C->p[v + 1] = c.values[v];
    EXPECT_FALSE(ShrinkNetwork(CurrentNetwork, C, {.mode = 1, .makePartition = true}));
    // A refusal must leave no trace: the same network stays current, neither list grows and no
    // command is logged.
    EXPECT_EQ(CurrentNetwork, N);
    EXPECT_EQ(ListLength(NetworkList), 1);
    EXPECT_EQ(ListLength(PartitionList), 1);
    ASSERT_FALSE(ui.warnings.empty());
    EXPECT_EQ(ui.warnings.back(), c.warning);
    EXPECT_TRUE(LogLines().empty());
  }
}

// ---------------------------------------------------------------- block types

TEST_F(ShrinkTest, BlockTypesFollowTheirRulesOnRandomNetworks) {
  std::mt19937 rng(7);
  for (int round = 0; round < 25; ++round) {
    for (int t = 1; t <= 10; ++t) {
      SCOPED_TRACE(std::to_string(round) + " type " + std::to_string(t));
      Fresh();
      const int32_t n = 2 + static_cast<int32_t>(rng() % 12);
      kaz N = Build(n);
      const int lineCount = static_cast<int>(rng() % 40);
      for (int k = 0; k < lineCount; ++k)
        Add(N, {static_cast<int32_t>(1 + rng() % n), static_cast<int32_t>(1 + rng() % n), 1, rng() % 4 == 0});
      kazclu C = NewPartition(PartitionList, CurrentPartition, n, true);
      for (int32_t v = 1; v <= n; ++v) C->p[static_cast<size_t>(v)] = static_cast<int32_t>(rng() % 4);
      // The densities 0, 0.25, 0.5, 0.75 and 1 are exact in binary, so their products with line
      // counts are exact too and a comparison on the boundary cannot differ by rounding.
      const double x = (rng() % 5) / 4.0;
      // No cluster is kept here, so the partition values serve directly, with 0 meaning unshrunk.
      std::vector<int32_t> value(C->p), newOf(static_cast<size_t>(n) + 1);
      std::map<int32_t, int32_t> number;
      for (int32_t v = 1; v <= n; ++v)
        if (value[static_cast<size_t>(v)] && !number.count(value[static_cast<size_t>(v)]))
          number[value[static_cast<size_t>(v)]] = static_cast<int32_t>(number.size()) + 1;
      const auto K = static_cast<int32_t>(number.size());
      int32_t next = K;
      for (int32_t v = 1; v <= n; ++v)
        newOf[static_cast<size_t>(v)] = value[static_cast<size_t>(v)] ? number[value[static_cast<size_t>(v)]] : ++next;
      const std::vector<Seen> expected = LiteralBlockType(*N, value, newOf, K, next, t, x);
      ASSERT_TRUE(ShrinkNetwork(CurrentNetwork, C, {.mode = -t, .density = x}));
      EXPECT_EQ(Lines(CurrentNetwork), expected);
    }
  }
}

TEST_F(ShrinkTest, BlockTypeEdgeCasesAndTheirLabels) {
  // Type 1: a cluster without inner lines gets a loop. Type 2: a one-vertex cluster always
  // does. Type 10 with density 0: every pair of clusters gets an arc.
  BuildWith(3, {{1, 3}});
  kazclu C = Partition({1, 1, 2});
  // Each run replaces the current network, so the source is held here and put back before the next
  // one. The results are numbered 2, 3, 4 and 5, which the label and log checks below depend on.
  kaz N = CurrentNetwork;
  ASSERT_TRUE(ShrinkNetwork(CurrentNetwork, C, {.mode = -1}));
  EXPECT_EQ(Lines(CurrentNetwork), (std::vector<Seen>{{1, 1, false, 1, 1, ""}, {2, 1, false, 1, 1, ""}, {2, 2, false, 1, 1, ""}}));
  CurrentNetwork = N;
  // Just one loop remains. Vertex 2 has no line to vertex 3, which rules out 1->2; cluster 1 lacks
  // inner lines and cluster 2 has none to cluster 1; cluster 2 alone needs 2, 2 with 1 - 1 = 0
  // lines.
  ASSERT_TRUE(ShrinkNetwork(CurrentNetwork, C, {.mode = -2}));
  EXPECT_EQ(Lines(CurrentNetwork), (std::vector<Seen>{{2, 2, false, 1, 1, ""}}));
  CurrentNetwork = N;
  ASSERT_TRUE(ShrinkNetwork(CurrentNetwork, C, {.mode = -10, .density = 0}));
  EXPECT_EQ(Lines(CurrentNetwork).size(), 4u);
  EXPECT_EQ(CurrentNetwork->vsebina, "4. Shrinking N1 according to C1 [-10 0.000,0] (2)");
  EXPECT_EQ(LastLogLine(), "N 4 SHR 1 1 [-10  0.000,0,2] (2)");
  CurrentNetwork = N;
  ASSERT_TRUE(ShrinkNetwork(CurrentNetwork, C, {.mode = -10, .density = 0.5}));
  EXPECT_EQ(LastLogLine(), "N 5 SHR 1 1 [-10  0.500,0,2] (2)");
}

// ---------------------------------------------------------------- hierarchies

TEST_F(ShrinkTest, HierarchyNodesNameCloseClustersAndEmptyCutAndBorderVertices) {
  kaz N = BuildWith(7, {{1, 2, 1}, {2, 3, 2}, {4, 5, 4}, {6, 7, 8}, {1, 7, 16}, {5, 6, 32}});
  for (int32_t v = 1; v <= 7; ++v) N->vd[static_cast<size_t>(v)]->id = "v" + std::to_string(v);
  kazhi H = NewHierarchy(HierarchyList, CurrentHierarchy);
  kaza closed = AddHierNode(H->k, {.name = "Family", .id = 5, .nodeType = 1});
  // Node type 1 takes in the vertices of its child node as well, so vertex 2, listed under Inner,
  // goes into Family.
  AppendMember(closed->cluster, 1);
  kaza inner = AddHierNode(closed, {.name = "Inner", .id = 9, .nodeType = 0});
  AppendMember(inner->cluster, 2);
  kaza cut = AddHierNode(H->k, {.name = "Gone", .id = 3, .nodeType = 2});
  AppendMember(cut->cluster, 4);
  AppendMember(cut->cluster, 5);
  // Vertices of a type 3 node are not merged. Vertices 6 and 7 remain two new vertices, but with
  // copied records whose label is emptied, so the source keeps its own.
  kaza border = AddHierNode(H->k, {.name = "Edge", .id = 4, .nodeType = 3});
  AppendMember(border->cluster, 6);
  AppendMember(border->cluster, 7);
  ASSERT_TRUE(ShrinkByHierarchy(CurrentNetwork, H, 1, 0));
  const net1* R = CurrentNetwork;
  // New vertices: Family (1, 2), Gone (4, 5), then 3, 6 and 7 alone.
  ASSERT_EQ(R->dimen, 5);
  EXPECT_EQ(LabelOf(R, 1), "Family");
  EXPECT_EQ(LabelOf(R, 2), "");
  EXPECT_EQ(DescriptionOf(R, 2), " empty x_fact 0.01 y_fact 0.01");
  // Vertex 3 belongs to no node and therefore shares its record with the source.
  EXPECT_EQ(R->vd[3], N->vd[3]);
  EXPECT_EQ(LabelOf(R, 4), "");
  EXPECT_EQ(DescriptionOf(R, 4), " empty x_fact 0.01 y_fact 0.01");
  EXPECT_NE(R->vd[4], N->vd[6]);
  // The line between the two border vertices goes; the others are aggregated or copied.
  EXPECT_EQ(Lines(R), (std::vector<Seen>{{1, 1, false, 1, 1, ""}, {1, 3, false, 2, 1, ""},
                                         {2, 2, false, 4, 1, ""}, {1, 5, false, 16, 1, ""},
                                         {2, 4, false, 32, 1, ""}}));
  EXPECT_EQ(R->vsebina, "2. Shrinking N1 according to H1 [1] (5)");
  EXPECT_EQ(LastLogLine(), "N 2 SHRH 1 1 [1] (5)");

  // A vertex number above the network's: the warning, nothing made.
  CurrentNetwork = N;
  // Vertex 8 does not exist in a network of seven. The list still holds the source and the first
  // result afterwards.
  AppendMember(cut->cluster, 8);
  EXPECT_FALSE(ShrinkByHierarchy(CurrentNetwork, H, 1, 0));
  EXPECT_EQ(ui.warnings.back(), "Number in hierarchy to big!");
  EXPECT_EQ(ListLength(NetworkList), 2);
  EXPECT_EQ(CurrentNetwork, N);
}

// ---------------------------------------------------------------- dialogs

// With a block type the menu offers to simplify first (multiple lines summed, and for
// Complete the loops removed, each logged), then asks the kept cluster and, for type 10,
// the density, warning about values out of range.
TEST_F(ShrinkTest, BlockTypeDialogsOfferSimplificationAndCheckTheirFields) {
  struct Case {
    int type;
    std::vector<std::string> answers;
    std::vector<std::string> log;
    std::vector<std::string> warnings;
  };
  // Each refused answer costs one warning and the dialog is asked again. For type 10, "-1\n0.5"
  // fails on the cluster, "2\n1.5" on the density, and "2\n0.25" is accepted.
  const Case cases[] = {
      {10, {"yes", "-1\n0.5", "2\n1.5", "2\n0.25"},
       {"N 1 SIMPLS 1 (4)", "N 2 SHR 1 1 [-10  0.250,2,1] (3)"},
       {"Select Cluster that will not be Shrunk.", "Input Minimun Density of Lines [0..1]."}},
      {2, {"yes", "0"}, {"N 1 SIMPLS 1 (4)", "N 1 DLOOPS 1 (4)", "N 2 SHR 1 1 [-2 ,0,1] (3)"}, {}},
      {3, {"no", "0"}, {"N 2 SHR 1 1 [-3 ,0,1] (3)"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Fresh();
    BuildWith(4, {{1, 2, 1}, {1, 2, 2}, {3, 3, 1}, {2, 4, 1}});
    Partition({1, 1, 2, 0});
    Options().ShrinkConnectionType = c.type;
    // Answers are queued before the command starts and are used up in the order of its questions.
    for (const std::string& a : c.answers) ui.Answer(a);
    CommandRun run("Partition1", NewNetworkMode::None);
    ASSERT_TRUE(ShrinkCommands()[0].ask(run));
    EXPECT_EQ(LogLines(), c.log);
    EXPECT_EQ(ui.warnings, c.warnings);
    // The accepted kept cluster is remembered under this tag: 2 after the density case, 0 after
    // the others.
    EXPECT_EQ(CommandMemory().Tag("Hierarchy2"), c.type == 10 ? 2 : 0);
  }
  Options().ShrinkConnectionType = 0;
}

TEST_F(ShrinkTest, MinimumAndKeptClusterAreAskedAndRemembered) {
  BuildWith(4, {{1, 3, 1}, {2, 3, 2}});
  Partition({1, 1, 2, 0});
  CommandMemory().SetTag("Partition1", 1);
  // The first three answers each bring one warning and another question. The fourth sets a minimum
  // of 2 and keeps cluster 0, and the two arcs into vertex 3 just meet that minimum.
  ui.Answer("0\n0");
  ui.Answer("32766\n0");
  ui.Answer("2\nx");
  ui.Answer("2\n0");
  CommandRun run("Partition1", NewNetworkMode::None);
  ASSERT_TRUE(ShrinkCommands()[0].ask(run));
  EXPECT_EQ(ui.warnings, (std::vector<std::string>{"Input Minimum Number of Lines between Clusters [1..32766].",
                                                   "Input Minimum Number of Lines between Clusters [1..32766].",
                                                   "Select Cluster that will not be Shrunk."}));
  EXPECT_EQ(LastLogLine(), "N 2 SHR 1 1 [2 ,0,1] (3)");
  EXPECT_EQ(CommandMemory().Tag("Partition1"), 2);
}

// ---------------------------------------------------------------- replay

TEST_F(ShrinkTest, LoggedLinesReplayToTheSameNetworks) {
  const char* lines[] = {"N 2 SHR 1 1 [1 ,0,1] (3)", "N 2 SHR 1 1 [2 ,3,2] (3)",
                         "N 2 SHR 1 1 [-10  0.250,0,1] (3)", "N 2 SHR 1 1 [-3 ,0,2] (3)"};
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    Fresh();
    BuildWith(4, {{1, 2, 1}, {1, 3, 2}, {3, 4, 4, true}, {2, 3, 1}});
    Partition({1, 1, 3, 0});
    ASSERT_TRUE(Replay(ShrinkCommands(), line));
    // The replayed command logs its own line again, so equality shows that reading a line and
    // writing it agree, including the spaces inside the brackets.
    EXPECT_EQ(LastLogLine(), line);
  }
  // The last bracket value is 1 for a partition of the new vertices too; any other number
  // is read as 2, the command's other value, and logged so.
  for (const char* line : {"N 2 SHR 1 1 [2 ,3,5] (3)", "N 2 SHR 1 1 [2 ,3,-1] (3)"}) {
    SCOPED_TRACE(line);
    Fresh();
    BuildWith(4, {{1, 2, 1}, {1, 3, 2}, {3, 4, 4, true}, {2, 3, 1}});
    Partition({1, 1, 3, 0});
    ASSERT_TRUE(Replay(ShrinkCommands(), line));
    EXPECT_EQ(ListLength(PartitionList), 1);
    EXPECT_EQ(LastLogLine(), "N 2 SHR 1 1 [2 ,3,2] (3)");
  }
  // SHRID shrinks by the classes of the current permutation; the partition stays current.
  Fresh();
  BuildWith(4, {{1, 2, 1}, {3, 4, 2}});
  // This partition would shrink all four vertices into one. The permutation has two classes, so a
  // result with two vertices shows which of the two was used.
  kazclu C = Partition({1, 1, 1, 1});
  kazclu P = NewPartition(PermutationList, CurrentPermutation, 4, false);
  P->p = {0, 2, 2, 1, 1};
  ASSERT_TRUE(Replay(ShrinkCommands(), "N 2 SHRID 1 [1 ,0,2] (2)"));
  EXPECT_EQ(CurrentNetwork->vsebina, "2. Shrinking N1 according to ID1 [1,0] (2)");
  EXPECT_EQ(LastLogLine(), "N 2 SHRID 1 [1 ,0,2] (2)");
  EXPECT_EQ(CurrentPartition, C);
}

}  // namespace
}  // namespace omrex

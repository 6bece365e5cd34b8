/*
 * Checks that a weighted graph stored as rows of neighbours holds exactly the entries its source
 * implies. Three sources are tried: plain arrays of lines, the adjacency index of a network, and
 * the aggregation of another graph by clusters. Each result first passes a check of its arrays,
 * then its rows are unpacked into pairs and compared with rows written by hand, with the rings of
 * the network, or with sums kept in a map. The comparison includes the order of entries, so a
 * graph with the right lines in a wrong order fails too.
 */
#include "model/core/weighted_graph.h"

#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "model/core/adjacency_index.h"
#include "model/core/network.h"
#include "support/fixture.h"

namespace omrex {
namespace {

using test::OmrexTest;

// A row as (neighbour, value) pairs in the order of the graph.
using Row = std::vector<std::pair<int32_t, double>>;

// Vertices count from 1 but the result from 0, so the row of vertex v is at v - 1. An empty row is
// pushed as well, which keeps the later rows at their places.
std::vector<Row> RowsOf(const WeightedGraph& g) {
  std::vector<Row> rows;
  for (int32_t v = 1; v <= g.rows; ++v) {
    Row row;
    for (int64_t k = g.begin(v); k < g.end(v); ++k)
      row.emplace_back(g.column[static_cast<size_t>(k)], g.value[static_cast<size_t>(k)]);
    rows.push_back(row);
  }
  return rows;
}

// The start of every row and the count of every entry agree with the arrays.
void ExpectWellFormed(const WeightedGraph& g) {
  // Rows are numbered from 1, so the array has one slot for index 0 and one past the last row: 4
  // rows need 6. A wrong size returns from this helper before the reads of start[0] and start[1];
  // the calling test goes on.
  ASSERT_EQ(g.start.size(), static_cast<size_t>(g.rows) + 2);
  EXPECT_EQ(g.start[0], 0);
  EXPECT_EQ(g.start[1], 0);
  for (int32_t v = 1; v <= g.rows; ++v) EXPECT_LE(g.begin(v), g.end(v));
  EXPECT_EQ(static_cast<size_t>(g.entries()), g.column.size());
  EXPECT_EQ(g.column.size(), g.value.size());
  // Columns count from 1 like the rows, and are checked against g.columns because a rectangular
  // graph may have more columns than rows.
  for (int32_t c : g.column) EXPECT_TRUE(c >= 1 && c <= g.columns);
}

// Lines of a small graph: 1->2 (2), 1->3 (1), 1->2 (5), loop 3 (4), 3->1 (0.5), 1->2 (-7);
// vertex 4 has none.
const int32_t kFrom[] = {1, 1, 1, 3, 3, 1};
const int32_t kTo[] = {2, 3, 2, 3, 1, 2};
// The -7 cancels the 2 and 5 on the same pair, so a summed graph that dropped entries of value 0
// would be noticed.
const double kValue[] = {2, 1, 5, 4, 0.5, -7};

TEST(WeightedGraphTest, FromLinesByShapeAndOrder) {
  const LineArrays lines{kFrom, kTo, kValue};
  struct Case {
    std::string name;
    GraphShape shape;
    std::vector<Row> rows;
  };
  // One set of six lines goes through every shape. In the symmetric summed case 1->3 (1) and 3->1
  // (0.5) meet as 1.5 in rows 1 and 3, while the loop at 3 keeps its 4 and is not doubled.
  const std::vector<Case> cases = {
      {"directed, as given: parallel lines kept in their order, the loop once",
       {.rows = 4},
       {{{2, 2}, {3, 1}, {2, 5}, {2, -7}}, {}, {{3, 4}, {1, 0.5}}, {}}},
      {"directed, by neighbour: stable within a neighbour",
       {.rows = 4, .order = EntryOrder::ByNeighbour},
       {{{2, 2}, {2, 5}, {2, -7}, {3, 1}}, {}, {{1, 0.5}, {3, 4}}, {}}},
      {"directed, summed: 2 + 5 - 7 stays as an entry of value 0",
       {.rows = 4, .order = EntryOrder::Summed},
       {{{2, 0}, {3, 1}}, {}, {{1, 0.5}, {3, 4}}, {}}},
      {"symmetric, as given: each line in both rows in line order, the loop once",
       {.rows = 4, .symmetric = true},
       {{{2, 2}, {3, 1}, {2, 5}, {3, 0.5}, {2, -7}}, {{1, 2}, {1, 5}, {1, -7}}, {{1, 1}, {3, 4}, {1, 0.5}}, {}}},
      {"symmetric, summed: both directions of 1-3 in one entry",
       {.rows = 4, .symmetric = true, .order = EntryOrder::Summed},
       {{{2, 0}, {3, 1.5}}, {{1, 0}}, {{1, 1.5}, {3, 4}}, {}}},
      {"rectangular: rows 1..3, columns 1..5",
       {.rows = 3, .columns = 5, .order = EntryOrder::Summed},
       {{{2, 0}, {3, 1}}, {}, {{1, 0.5}, {3, 4}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WeightedGraph g;
    ASSERT_TRUE(GraphFromLines(lines, c.shape, g));
    ExpectWellFormed(g);
    EXPECT_EQ(g.symmetric, c.shape.symmetric);
    EXPECT_EQ(RowsOf(g), c.rows);
  }
  // Values default to 1; no lines give empty rows, no vertices an empty graph.
  WeightedGraph g;
  ASSERT_TRUE(GraphFromLines({kFrom, kTo, {}}, {.rows = 4, .order = EntryOrder::Summed}, g));
  EXPECT_EQ(RowsOf(g), (std::vector<Row>{{{2, 3}, {3, 1}}, {}, {{1, 1}, {3, 1}}, {}}));
  EXPECT_DOUBLE_EQ(g.strength(1), 4);
  ASSERT_TRUE(GraphFromLines({}, {.rows = 3}, g));
  ExpectWellFormed(g);
  EXPECT_EQ(g.entries(), 0);
  EXPECT_EQ(g.degree(2), 0);
  // Even with no vertices the start array must have its two leading zeros, as the check of form
  // asks for rows + 2 elements.
  ASSERT_TRUE(GraphFromLines({}, {.rows = 0, .order = EntryOrder::Summed}, g));
  ExpectWellFormed(g);
  EXPECT_EQ(g.vertices(), 0);
}

TEST(WeightedGraphTest, FromLinesRefusesBadInput) {
  const int32_t from[] = {1, 2}, to[] = {2, 4}, shortTo[] = {2};
  const double value[] = {1};
  WeightedGraph g;
  // A value left in g beforehand shows that a refused call empties the graph instead of leaving
  // the old one.
  g.rows = 9;
  EXPECT_FALSE(GraphFromLines({from, to, {}}, {.rows = 3}, g)) << "an end past the vertices";
  EXPECT_EQ(g.rows, 0);
  EXPECT_TRUE(g.start.empty());
  EXPECT_FALSE(GraphFromLines({from, shortTo, {}}, {.rows = 4}, g)) << "arrays of two lengths";
  EXPECT_FALSE(GraphFromLines({from, to, value}, {.rows = 4}, g)) << "values of another length";
  // A symmetric graph puts each line in the rows of both ends, so rows and columns must be the
  // same vertices; 4 by 5 is refused.
  EXPECT_FALSE(GraphFromLines({from, to, {}}, {.rows = 4, .columns = 5, .symmetric = true}, g));
  const int32_t zero[] = {0, 1};
  EXPECT_FALSE(GraphFromLines({zero, to, {}}, {.rows = 4}, g)) << "vertex 0";
  // The same ends with 4 vertices are accepted, so the refusals above come from the one thing
  // changed in each.
  EXPECT_TRUE(GraphFromLines({from, to, {}}, {.rows = 4}, g));
}

// ---------------------------------------------------------------- from a network

class WeightedGraphIndexTest : public OmrexTest {
 protected:
  // The graph of N in mode lists, at every vertex, the lines of the ring in that mode that
  // belong to a kept relation (all when none given), with their values and relations.
  static void ExpectGraphMatchesRings(kaz N, uint8_t mode, std::vector<int32_t> relations = {}) {
    SCOPED_TRACE("mode " + std::to_string(mode) + " relations " + std::to_string(relations.size()));
    const WeightedGraph g = GraphOfIndex(*Adjacency(*N), {.mode = mode, .relations = relations, .keepRelations = true});
    ExpectWellFormed(g);
    ASSERT_EQ(g.vertices(), N->dimen);
    EXPECT_EQ(g.symmetric, mode == ModeAll);
    // The sizes must agree before the loop below reads relation at the positions of column.
    ASSERT_EQ(g.relation.size(), g.column.size());
    for (int32_t v = 1; v <= N->dimen; ++v) {
      Row ring, row;
      std::vector<int32_t> ringRelations, rowRelations;
      ForEachLineAt(N, v, mode, [&](linesp p) {
        // Leaves out this one line only; the walk round the ring goes on. The filter tests
        // membership, so the order in which relations are given must not change the graph.
        if (!relations.empty() && std::find(relations.begin(), relations.end(), p->nnum) == relations.end()) return;
        ring.emplace_back(OtherEnd(p, v), p->val);
        ringRelations.push_back(p->nnum);
      });
      for (int64_t k = g.begin(v); k < g.end(v); ++k) {
        row.emplace_back(g.column[static_cast<size_t>(k)], g.value[static_cast<size_t>(k)]);
        rowRelations.push_back(g.relation[static_cast<size_t>(k)]);
      }
      // Pairs and relations are gathered in the same order on both sides, so equal vectors mean
      // that value, neighbour and relation belong to the same line at each position.
      EXPECT_EQ(row, ring) << "vertex " << v;
      EXPECT_EQ(rowRelations, ringRelations) << "vertex " << v;
    }
  }
};

TEST_F(WeightedGraphIndexTest, ListsTheRingsOfEachModeWithValuesAndRelations) {
  CreateNetwork(CurrentNetwork, 4, 0);
  kaz N = CurrentNetwork;
  AddLine(N, LineSpec{.from = 1, .to = 2, .relation = 1, .value = 3});
  AddLine(N, LineSpec{.from = 1, .to = 2, .relation = 2, .value = 5});   // a second line 1->2
  AddLine(N, LineSpec{.from = 2, .to = 1, .relation = 1, .value = 7});
  AddLine(N, LineSpec{.from = 3, .to = 1, .relation = 2, .value = 2, .edge = true});
  AddLine(N, LineSpec{.from = 1, .to = 1, .relation = 1, .value = 11});  // an arc loop
  AddLine(N, LineSpec{.from = 3, .to = 3, .relation = 2, .value = 13, .edge = true});
  // Vertex 4 is isolated. A ring: the newest line, then the oldest onwards.
  const WeightedGraph all = GraphOfIndex(*Adjacency(*N));
  EXPECT_TRUE(all.relation.empty());
  // Vertex 1 got its lines in the order 3, 5, 7, 2, 11, so its row begins with 11 and goes on with
  // 3, 5, 7, 2. Each loop stands once in its row.
  EXPECT_EQ(RowsOf(all), (std::vector<Row>{{{1, 11}, {2, 3}, {2, 5}, {2, 7}, {3, 2}},
                                          {{1, 7}, {1, 3}, {1, 5}},
                                          {{3, 13}, {1, 2}},
                                          {}}));
  const WeightedGraph in = GraphOfIndex(*Adjacency(*N), {.mode = ModeIn});
  // An edge counts as incoming at both ends, so 3-1 (2) is in rows 1 and 3; the arc 2->1 (7) is
  // only in row 1.
  EXPECT_EQ(RowsOf(in), (std::vector<Row>{{{1, 11}, {2, 7}, {3, 2}}, {{1, 3}, {1, 5}}, {{3, 13}, {1, 2}}, {}}));
  const int32_t second[] = {2};
  const WeightedGraph out2 = GraphOfIndex(*Adjacency(*N), {.mode = ModeOut, .relations = second});
  // Relation 2 leaves the second arc 1->2 and the two edges. Row 2 is empty, as its one outgoing
  // arc has relation 1.
  EXPECT_EQ(RowsOf(out2), (std::vector<Row>{{{2, 5}, {3, 2}}, {}, {{3, 13}, {1, 2}}, {}}));
  // Relation 5 has no lines and must give empty rows, unlike the empty list, which keeps all
  // relations.
  for (uint8_t mode : {ModeIn, ModeOut, ModeAll})
    for (const std::vector<int32_t>& relations : {std::vector<int32_t>{}, {1}, {2}, {2, 1}, {5}})
      ExpectGraphMatchesRings(N, mode, relations);
}

TEST_F(WeightedGraphIndexTest, LargerNetworksOnSeveralThreadsGiveTheRings) {
  const int64_t threadedFrom = AdjacencyIndex::threadedFrom;
  // The threshold is static and shared with other tests, so a destructor puts it back however this
  // test ends.
  struct Restore {
    int64_t value;
    ~Restore() { AdjacencyIndex::threadedFrom = value; }
  } restore{threadedFrom};
  AdjacencyIndex::threadedFrom = 0;
  // A fixed seed gives the same network in each run. The braces below evaluate their initialisers
  // in order, so the random numbers fall to the same fields each time.
  std::mt19937 rng(7);
  CreateNetwork(CurrentNetwork, 60, 0);
  kaz N = CurrentNetwork;
  for (int k = 0; k < 900; ++k)
    AddLine(N, LineSpec{.from = 1 + static_cast<int32_t>(rng() % 60),
                        .to = 1 + static_cast<int32_t>(rng() % 60),
                        .relation = 1 + static_cast<int32_t>(rng() % 3),
                        .value = static_cast<double>(rng() % 9),
                        .edge = rng() % 3 == 0});
  for (uint8_t mode : {ModeIn, ModeOut, ModeAll}) {
    ExpectGraphMatchesRings(N, mode);
    // Relations run from 1 to 3, so this list drops relation 2 and makes the filter skip lines in
    // the middle of rings.
    ExpectGraphMatchesRings(N, mode, {3, 1});
  }
}

// ---------------------------------------------------------------- aggregation

TEST(WeightedGraphAggregateTest, SumsBetweenClustersAndLoopsWithin) {
  // Vertices 1..6 in clusters {1, 2}, {3, 4, 5}, {6}:
  //   1->2 (1), 2->1 (2), 1->3 (4), 2->4 (8), 3->1 (16), 3->4 (32), 5->5 (64), 4->6 (128),
  //   6->6 (256).
  const int32_t from[] = {1, 2, 1, 2, 3, 3, 5, 4, 6};
  const int32_t to[] = {2, 1, 3, 4, 1, 4, 5, 6, 6};
  // Powers of two make every sum tell which lines went into it: 28 can only be 4 + 8 + 16.
  const double value[] = {1, 2, 4, 8, 16, 32, 64, 128, 256};
  // Indexed by vertex, so slot 0 belongs to no vertex; its 0 is accepted although cluster 0 is
  // refused for a real vertex.
  const int32_t cluster[] = {0, 1, 1, 2, 2, 2, 3};
  struct Case {
    std::string name;
    bool symmetric;
    std::vector<Row> rows;
  };
  const std::vector<Case> cases = {
      // Within {1, 2}: 1 + 2; {1, 2} -> {3, 4, 5}: 4 + 8; back: 16; within {3, 4, 5}: 32 + 64.
      {"directed", false, {{{1, 3}, {2, 12}}, {{1, 16}, {2, 96}, {3, 128}}, {{3, 256}}}},
      // Every line once within a cluster, 1-3, 2-4 and 3-1 between the first two.
      {"symmetric", true, {{{1, 3}, {2, 28}}, {{1, 28}, {2, 96}, {3, 128}}, {{2, 128}, {3, 256}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WeightedGraph g, coarse;
    ASSERT_TRUE(GraphFromLines({from, to, value}, {.rows = 6, .symmetric = c.symmetric}, g));
    ASSERT_TRUE(AggregateGraph(g, cluster, 3, coarse));
    ExpectWellFormed(coarse);
    EXPECT_EQ(coarse.symmetric, c.symmetric);
    EXPECT_EQ(coarse.vertices(), 3);
    EXPECT_EQ(RowsOf(coarse), c.rows);
  }
  // A cluster without members is an empty row; a cluster number out of range is refused.
  WeightedGraph g, coarse;
  ASSERT_TRUE(GraphFromLines({from, to, value}, {.rows = 6, .symmetric = true}, g));
  const int32_t gap[] = {0, 1, 1, 3, 3, 3, 4};
  ASSERT_TRUE(AggregateGraph(g, gap, 4, coarse));
  EXPECT_EQ(RowsOf(coarse), (std::vector<Row>{{{1, 3}, {3, 28}}, {}, {{1, 28}, {3, 96}, {4, 128}}, {{3, 128}, {4, 256}}}));
  // Vertex 6 is in cluster 4, past the 3 announced. The coarse graph filled just above must come
  // back empty.
  EXPECT_FALSE(AggregateGraph(g, gap, 3, coarse));
  EXPECT_EQ(coarse.rows, 0);
  const int32_t zero[] = {0, 1, 1, 0, 2, 2, 2};
  EXPECT_FALSE(AggregateGraph(g, zero, 2, coarse));
  // Four elements cover slot 0 and vertices 1 to 3, while six vertices need seven.
  EXPECT_FALSE(AggregateGraph(g, std::span<const int32_t>(cluster, 4), 3, coarse)) << "too few clusters given";
  WeightedGraph rectangular;
  ASSERT_TRUE(GraphFromLines({from, to, value}, {.rows = 6, .columns = 7}, rectangular));
  EXPECT_FALSE(AggregateGraph(rectangular, cluster, 3, coarse));
  // The singleton partition of a summed graph gives the graph; one cluster gives one loop
  // with every value once.
  WeightedGraph summed;
  // Aggregation merges parallel lines, so only a summed graph can come back unchanged: in g, row 1
  // has two entries for neighbour 2, of 1 and 2.
  ASSERT_TRUE(GraphFromLines({from, to, value}, {.rows = 6, .symmetric = true, .order = EntryOrder::Summed}, summed));
  const int32_t singletons[] = {0, 1, 2, 3, 4, 5, 6};
  ASSERT_TRUE(AggregateGraph(summed, singletons, 6, coarse));
  EXPECT_EQ(RowsOf(coarse), RowsOf(summed));
  const int32_t one[] = {0, 1, 1, 1, 1, 1, 1};
  ASSERT_TRUE(AggregateGraph(g, one, 1, coarse));
  // 511 is the sum of all nine values. The symmetric g holds each line between different vertices
  // in two rows; adding both would give 702.
  EXPECT_EQ(RowsOf(coarse), (std::vector<Row>{{{1, 511}}}));
}

TEST(WeightedGraphAggregateTest, ManyClustersAndLongRowsAgreeWithAPlainSum) {
  // Enough clusters for several chunks of rows, and clusters with enough neighbours for
  // the table of columns; integer values, so that any order of summing gives one sum.
  std::mt19937 rng(11);
  const int32_t n = 12000, lines = 20000;
  std::vector<int32_t> from, to, cluster(static_cast<size_t>(n) + 1);
  std::vector<double> value;
  for (int k = 0; k < lines; ++k) {
    from.push_back(1 + static_cast<int32_t>(rng() % n));
    to.push_back(1 + static_cast<int32_t>(rng() % n));
    value.push_back(static_cast<double>(rng() % 7));
  }
  const int32_t clusters = 9000;
  // The first 3000 vertices fill clusters 1 to 50 with 60 each, which makes their rows long. The
  // others are scattered over all 9000, so many clusters are small or have no members.
  for (int32_t v = 1; v <= n; ++v)
    cluster[static_cast<size_t>(v)] = v <= 3000 ? 1 + (v % 50) : 1 + static_cast<int32_t>(rng() % clusters);
  for (bool symmetric : {false, true}) {
    SCOPED_TRACE(symmetric ? "symmetric" : "directed");
    std::map<std::pair<int32_t, int32_t>, double> sum;
    for (int k = 0; k < lines; ++k) {
      const int32_t c = cluster[static_cast<size_t>(from[static_cast<size_t>(k)])];
      const int32_t d = cluster[static_cast<size_t>(to[static_cast<size_t>(k)])];
      sum[{c, d}] += value[static_cast<size_t>(k)];
      // A line within a cluster is added once, even in the symmetric case. A line of value 0 still
      // creates its key, so the coarse graph must have that entry too.
      if (symmetric && c != d) sum[{d, c}] += value[static_cast<size_t>(k)];
    }
    WeightedGraph g, coarse;
    ASSERT_TRUE(GraphFromLines({from, to, value}, {.rows = n, .symmetric = symmetric}, g));
    ASSERT_TRUE(AggregateGraph(g, cluster, clusters, coarse));
    ExpectWellFormed(coarse);
    std::map<std::pair<int32_t, int32_t>, double> got;
    for (int32_t c = 1; c <= clusters; ++c) {
      const std::span<const int32_t> row = coarse.neighbours(c);
      // Neighbours must strictly increase. This also guards the map below, where a repeated column
      // would overwrite the earlier value unnoticed.
      EXPECT_TRUE(std::is_sorted(row.begin(), row.end()) && std::adjacent_find(row.begin(), row.end()) == row.end());
      for (int64_t k = coarse.begin(c); k < coarse.end(c); ++k)
        got[{c, coarse.column[static_cast<size_t>(k)]}] = coarse.value[static_cast<size_t>(k)];
    }
    EXPECT_EQ(got, sum);
  }
}

}  // namespace
}  // namespace omrex

#include <algorithm>
#include <atomic>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/core/objects.h"
#include "model/replay/command_record.h"
#include "netops/netops_test_support.h"
#include "netops/products.h"
#include "netops/products_commands.h"
#include "support/alloc_limit.h"

namespace omrex {
namespace {

class ProductsTest : public test::NetworkCommandTest {
 protected:
  static kaz TwoMode(int32_t rows, int32_t columns, std::initializer_list<L> lines, int32_t number = 1) {
    kaz N = BuildWith(rows + columns, lines, number);
    N->dimen2 = rows;
    return N;
  }
  static std::vector<double> Vector(const vec* V) { return {V->p.begin() + 1, V->p.end()}; }
};

// ---------------------------------------------------------------- products

// Multiplying a network by itself: two-step walks weighted by the products of values,
// loops included; edges count both ways; a cell whose sum is 0 is a line too.
TEST_F(ProductsTest, SquareOfANetworkCountsWeightedTwoStepWalks) {
  kaz N = BuildWith(3, {{1, 2, 2}, {2, 3, 3}, {3, 1, 1, true}, {2, 2, 5}, {1, 3, -6}});
  N->vd[1]->id = "a";
  ASSERT_TRUE(MultiplyNetworks(N, N, 1));
  const net1* R = CurrentNetwork;
  EXPECT_EQ(R->dimen, 3);
  EXPECT_EQ(R->vd[1], N->vd[1]);
  // A: 1->2 2, 1->3 -6 + 1 (edge), 2->2 5, 2->3 3, 3->1 1 (edge).
  EXPECT_EQ(Lines(R), (std::vector<Seen>{{1, 1, false, -5, 1, ""},
                                         {1, 2, false, 10, 1, ""},
                                         {1, 3, false, 6, 1, ""},
                                         {2, 1, false, 3, 1, ""},
                                         {2, 2, false, 25, 1, ""},
                                         {2, 3, false, 15, 1, ""},
                                         {3, 2, false, 2, 1, ""},
                                         {3, 3, false, -5, 1, ""}}));
  // The network's rings are left sorted by neighbour (the newest line of a ring first).
  std::vector<double> ring;
  ForEachLineAt(N, 1, ModeAll, [&](const lines* p) { ring.push_back(p->val); });
  EXPECT_EQ(ring, (std::vector<double>{1, 2, -6}));
  EXPECT_EQ(R->vsebina, "2. Multiplying N1 * N1 [1-Mode] (3)");
  EXPECT_EQ(LastLogLine(), "N 2 MULTIPLYNET 1 1 1 (3)");
  EXPECT_NE(std::find(ui.reportLines.begin(), ui.reportLines.end(),
                      " Lines around vertices in input networks sorted in ascending order."),
            ui.reportLines.end());
}

// The sums are formed column by column of the first network, and the lines of one cell by
// relation and then newest first, so rounding comes out as that order gives it.
TEST_F(ProductsTest, CellsAddTheirProductsInTheOrderOfSortedRings) {
  kaz A = BuildWith(4, {{1, 2, 1e16}, {1, 3, 1}, {1, 4, -1e16}, {1, 2, 0, false, 2}});
  kaz B = BuildWith(4, {{2, 1, 1}, {3, 1, 1}, {4, 1, 1}}, 2);
  ASSERT_TRUE(MultiplyNetworks(A, B, 1));
  ASSERT_EQ(Lines(CurrentNetwork).size(), 1u);
  EXPECT_EQ(Lines(CurrentNetwork)[0].value, 0);  // (1e16 + 0 + 1) - 1e16
  Fresh();
  A = BuildWith(2, {{1, 2, -1e16}, {1, 2, 1, false, 2}, {1, 2, 1e16}});
  B = BuildWith(2, {{2, 1, 1}}, 2);
  ASSERT_TRUE(MultiplyNetworks(A, B, 1));
  ASSERT_EQ(Lines(CurrentNetwork).size(), 1u);
  EXPECT_EQ(Lines(CurrentNetwork)[0].value, 1);  // (1e16 - 1e16) + 1
  // A row of many products is gathered in a table, in the same order.
  Fresh();
  A = Build(70);
  B = Build(70, 2);
  for (int32_t c = 2; c <= 70; ++c) {
    Add(A, {1, c, c == 2 ? 1 : c == 3 ? 1e16 : c == 4 ? -1e16 : 0});
    Add(B, {c, 1, 1});
  }
  ASSERT_TRUE(MultiplyNetworks(A, B, 1));
  ASSERT_EQ(Lines(CurrentNetwork).size(), 1u);
  EXPECT_EQ(Lines(CurrentNetwork)[0].value, 0);  // (1 + 1e16) - 1e16 + 0 ...
}

// 3 x 5 by 5 x 3: code 21 gives arcs on the rows of the first, code 22 edges from the first's
// rows to the second's columns; a line inside one mode has no place.
TEST_F(ProductsTest, TwoModeProductsSquareAndRectangular) {
  kaz A = TwoMode(3, 5, {{1, 4, 2}, {2, 4, 1, true}, {3, 8, 5}, {1, 2, 9}, {4, 1, 7}});
  kaz B = TwoMode(5, 3, {{1, 6, 3}, {1, 7, 1}, {5, 8, 2, true}, {6, 7, 4}}, 2);
  B->vd[6]->id = "x";
  ASSERT_TRUE(MultiplyNetworks(A, B, 21));
  EXPECT_EQ(CurrentNetwork->dimen, 3);
  EXPECT_EQ(CurrentNetwork->dimen2, 0);
  EXPECT_EQ(Lines(CurrentNetwork), (std::vector<Seen>{{1, 1, false, 6, 1, ""},
                                                      {1, 2, false, 2, 1, ""},
                                                      {2, 1, false, 3, 1, ""},
                                                      {2, 2, false, 1, 1, ""},
                                                      {3, 3, false, 10, 1, ""}}));
  EXPECT_EQ(CurrentNetwork->vsebina, "3. Multiplying N1 * N2 [1-Mode] (3)");
  ASSERT_TRUE(MultiplyNetworks(A, B, 22));
  const net1* R = CurrentNetwork;
  EXPECT_EQ(R->dimen, 6);
  EXPECT_EQ(R->dimen2, 3);
  EXPECT_EQ(R->vd[4], B->vd[6]);
  EXPECT_EQ(R->vd[2], A->vd[2]);
  EXPECT_EQ(Lines(R), (std::vector<Seen>{{1, 4, true, 6, 1, ""},
                                         {1, 5, true, 2, 1, ""},
                                         {2, 4, true, 3, 1, ""},
                                         {2, 5, true, 1, 1, ""},
                                         {3, 6, true, 10, 1, ""}}));
  EXPECT_EQ(R->vsebina, "4. Multiplying N1 * N2 [2-Mode] (6)");
  EXPECT_EQ(LastLogLine(), "N 4 MULTIPLYNET 1 2 22 (6)");
  // The diagonal of the square product.
  ASSERT_TRUE(MultiplyNetworksLoopsOnly(A, B, 21));
  EXPECT_EQ(Vector(CurrentVector), (std::vector<double>{6, 1, 10}));
  EXPECT_EQ(CurrentVector->vsebina, "1. Loops of Multiplication N1 * N2 (3)");
  EXPECT_EQ(LastLogLine(), "V 1 MULTIPLYNETDIAG 1 2 (3)");
}

TEST_F(ProductsTest, SizesThatDoNotFitTheCodeAreRefused) {
  struct Case {
    int32_t aRows, aColumns, bRows, bColumns, code;
    bool loopsOnly;
    const char* warning;
  };
  const Case cases[] = {
      {0, 4, 0, 5, 1, false, "Selected two Networks cannot be multiplied."},
      {3, 5, 4, 5, 22, false, "Selected two Networks cannot be multiplied."},
      {3, 5, 5, 4, 21, false, "Selected two Networks cannot be multiplied."},
      {3, 5, 5, 4, 21, true, "Result is not a 1-Mode Network."},
      {0, 4, 0, 4, 22, true, "Selected two Networks cannot be multiplied."},
      {3, 5, 5, 3, 7, false, "Selected two Networks cannot be multiplied."},
  };
  for (const Case& c : cases) {
    Fresh();
    kaz A = TwoMode(c.aRows, c.aColumns, {{1, 2}});
    kaz B = TwoMode(c.bRows, c.bColumns, {{1, 2}}, 2);
    EXPECT_FALSE(c.loopsOnly ? MultiplyNetworksLoopsOnly(A, B, c.code) : MultiplyNetworks(A, B, c.code));
    EXPECT_EQ(ListLength(NetworkList), 2);
    EXPECT_EQ(ListLength(VectorList), 0);
    ASSERT_FALSE(ui.warnings.empty());
    EXPECT_EQ(ui.warnings.back(), c.warning);
    EXPECT_TRUE(LogLines().empty());
  }
}

// Products whose lines grow with the squares of the degrees are refused before anything is
// made when a network could not hold them.
TEST_F(ProductsTest, ProductsTooLargeForANetworkAreRefusedFirst) {
  constexpr int32_t k = 70000;  // k * k pairs, above 2^31
  kaz N = Build(k + 1);
  for (int32_t v = 2; v <= k + 1; ++v) {
    Add(N, {v, 1});
    Add(N, {1, v});
  }
  auto ringOf1 = [&] {
    std::vector<const lines*> ring;
    ForEachLineAt(N, 1, ModeAll, [&](const lines* p) { ring.push_back(p); });
    return ring;
  };
  const std::vector<const lines*> unsorted = ringOf1();
  const size_t reported = ui.reportLines.size();
  EXPECT_FALSE(MultiplyNetworks(N, N, 1));
  EXPECT_EQ(ui.warnings.back(), "Not enough memory for 4900070000 lines!");
  EXPECT_EQ(ringOf1(), unsorted);  // not sorted either
  EXPECT_EQ(ui.reportLines.size(), reported);
  N->dimen2 = k;  // vertices 2..k are rows joined to row 1: not a 2-mode network
  EXPECT_FALSE(AffiliationToOneMode(CurrentNetwork, true, false, true, nullptr));
  EXPECT_EQ(ui.warnings.back(), "Selected network is not a 2-Mode network.");
  Fresh();
  N = TwoMode(k, 1, {});
  for (int32_t v = 1; v <= k; ++v) Add(N, {v, k + 1});
  EXPECT_FALSE(AffiliationToOneMode(CurrentNetwork, true, false, true, nullptr));
  EXPECT_EQ(ui.warnings.back(), "Not enough memory for 2449965000 lines!");
  EXPECT_FALSE(AffiliationProductNetwork(CurrentNetwork, true, false));
  EXPECT_EQ(ui.warnings.back(), "Not enough memory for 2449965000 lines!");
  EXPECT_EQ(ListLength(NetworkList), 1);
  EXPECT_TRUE(LogLines().empty());
}

// Products of networks large enough for several threads and blocks of vertices (edges,
// loops, several relations, multiple lines, lines inside a mode, sums of 0) are the cells
// of the matrices added up, as AddLine adds them row by row, column by column: the same
// lines in the same order and the same rings. The inputs are left with their rings sorted.
TEST_F(ProductsTest, LargeProductsAreTheCellsOfTheMatricesAddedRowByRow) {
  struct Case {
    int32_t aRows, aColumns, bColumns;  // 1-mode: aRows only
    int32_t code;
    int aLines, bLines;  // bLines < 0: the first network times itself
  };
  for (const Case c : {Case{9000, 0, 0, 1, 70000, 20000}, Case{20000, 0, 0, 1, 70000, -1},
                       Case{3000, 4500, 2500, 22, 50000, 20000}, Case{3000, 4500, 3000, 21, 50000, 20000}}) {
    SCOPED_TRACE(testing::Message() << "code " << c.code << " lines " << c.aLines << " " << c.bLines);
    Fresh();
    std::mt19937 rng(static_cast<unsigned>(c.aLines + c.bLines + c.code));
    const bool oneMode = c.code == 1;
    // Lines of a network with `rows` rows and `columns` columns (1-mode: columns 0): most
    // join a row to a column, a few lie inside a mode.
    auto random = [&](int32_t rows, int32_t columns, int count, int32_t number) {
      kaz N = oneMode ? Build(rows, number) : TwoMode(rows, columns, {}, number);
      const int32_t n = rows + columns;
      auto pick = [&](int32_t from, int32_t size) { return from + static_cast<int32_t>(rng() % static_cast<unsigned>(size)); };
      for (int k = 0; k < count; ++k) {
        int32_t u = pick(1, oneMode ? n : rows), v = oneMode ? pick(1, n) : pick(rows + 1, columns);
        if (rng() % 50 == 0) v = oneMode ? u : pick(1, n);
        if (rng() % 2 == 0 && !oneMode) std::swap(u, v);
        Add(N, {u, v, static_cast<double>(static_cast<int>(rng() % 7) - 3), rng() % 4 == 0,
                1 + static_cast<int32_t>(rng() % 2)});
      }
      return N;
    };
    kaz A = random(c.aRows, c.aColumns, c.aLines, 1);
    kaz B = c.bLines < 0 ? A : random(oneMode ? c.aRows : c.aColumns, c.bColumns, c.bLines, 2);
    const MatrixRange a{.rowBase = 0, .rows = c.aRows, .columnBase = oneMode ? 0 : c.aRows,
                        .columns = oneMode ? c.aRows : c.aColumns};
    const MatrixRange b{.rowBase = 0, .rows = a.columns, .columnBase = oneMode ? 0 : c.aColumns,
                        .columns = oneMode ? c.aRows : c.bColumns};
    // The matrices, and their product cell by cell (small whole numbers: the sums are exact).
    auto matrix = [](const net1* N, const MatrixRange& range) {
      std::vector<std::vector<std::pair<int32_t, double>>> rows(static_cast<size_t>(range.rows) + 1);
      ForEachLine(N, [&](const lines* p) {
        EntriesOf(p, range, [&](int32_t r, int32_t col) { rows[static_cast<size_t>(r)].emplace_back(col, p->val); });
      });
      return rows;
    };
    const auto mA = matrix(A, a), mB = matrix(B, b);
    const int32_t resultSize = c.code == 22 ? c.aRows + c.bColumns : c.aRows;
    kaz E = c.code == 22 ? TwoMode(c.aRows, c.bColumns, {}, 3) : Build(resultSize, 3);
    for (int32_t r = 1; r <= a.rows; ++r) {
      std::map<int32_t, double> cells;
      for (const auto& [col, x] : mA[static_cast<size_t>(r)])
        for (const auto& [to, y] : mB[static_cast<size_t>(col)]) cells[to] += x * y;
      for (const auto& [to, sum] : cells) Add(E, {r, (c.code == 22 ? c.aRows : 0) + to, sum, c.code == 22});
    }
    // Each input ring as a sort gives it: by other end, then relation, ties newest first.
    auto sortedRings = [](const net1* N) {
      std::vector<const lines*> newestFirst;
      ForEachLine(N, [&](const lines* p) { newestFirst.push_back(p); });
      std::reverse(newestFirst.begin(), newestFirst.end());
      std::vector<std::vector<const lines*>> rings(static_cast<size_t>(N->dimen) + 1);
      for (const lines* p : newestFirst) {
        rings[static_cast<size_t>(p->i)].push_back(p);
        if (p->j != p->i) rings[static_cast<size_t>(p->j)].push_back(p);
      }
      for (int32_t v = 1; v <= N->dimen; ++v)
        std::stable_sort(rings[static_cast<size_t>(v)].begin(), rings[static_cast<size_t>(v)].end(),
                         [v](const lines* x, const lines* y) {
                           return std::pair(OtherEnd(x, v), x->nnum) < std::pair(OtherEnd(y, v), y->nnum);
                         });
      return rings;
    };
    // Each ring from its oldest line.
    auto rings = [](const net1* N) {
      std::vector<std::vector<const lines*>> out(static_cast<size_t>(N->dimen) + 1);
      for (int32_t v = 1; v <= N->dimen; ++v) {
        const lines* newest = N->vl[static_cast<size_t>(v)];
        if (!newest) continue;
        for (const lines* p = LinkAt(newest, v);; p = LinkAt(p, v)) {
          out[static_cast<size_t>(v)].push_back(p);
          if (p == newest || out[static_cast<size_t>(v)].size() > static_cast<size_t>(CountLines(N))) break;
        }
      }
      return out;
    };
    const auto sortedA = sortedRings(A), sortedB = sortedRings(B);
    ASSERT_TRUE(MultiplyNetworks(A, B, c.code));
    const net1* R = CurrentNetwork;
    ASSERT_NE(R, E);
    EXPECT_EQ(R->dimen, E->dimen);
    EXPECT_EQ(R->dimen2, E->dimen2);
    ASSERT_EQ(Lines(R), Lines(E));
    // The same rings, line for line (by their places in the network ring).
    auto places = [&](const net1* N) {
      std::unordered_map<const lines*, size_t> place;
      ForEachLine(N, [&](const lines* p) { place.emplace(p, place.size()); });
      std::vector<std::vector<size_t>> out;
      for (const auto& ring : rings(N)) {
        out.emplace_back();
        for (const lines* p : ring) out.back().push_back(place.at(p));
      }
      return out;
    };
    EXPECT_EQ(places(R), places(E));
    EXPECT_EQ(rings(A), sortedA);
    EXPECT_EQ(rings(B), sortedB);
  }
}

// Memory that runs out while the rows of a product are gathered on several threads (the
// terms of a block of rows grow past the limit below) reaches the command's frame, which
// warns and disposes the half-made network, and the session goes on.
TEST_F(ProductsTest, MemoryRunningOutWhileRowsAreGatheredLeavesNothing) {
  // 9000 rows in three blocks of rows, some 400 terms in each row of the product: the terms
  // of a block take more than the limit, the inputs' rows and the sorting of their rings
  // less.
  const int32_t n = 9000;
  kaz N = Build(n);
  std::mt19937 rng(11);
  for (int32_t v = 1; v <= n; ++v)
    for (int k = 0; k < 20; ++k) Add(N, {v, 1 + static_cast<int32_t>(rng() % n)});
  const int32_t next = NextNetworkNumber;
  {
    test::AllocationLimit limit(size_t{12} << 20);
    ASSERT_FALSE(InCommandFrame([&] { return MultiplyNetworks(N, N, 1); }, "Not enough memory!"));
  }
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Not enough memory!"});
  EXPECT_EQ(NextNetworkNumber, next);
  EXPECT_EQ(ListLength(NetworkList), 1);
  EXPECT_EQ(CurrentNetwork, N);
  // The next command runs as ever.
  kaz S = BuildWith(3, {{1, 2, 2}, {2, 3, 3}}, next);
  ASSERT_TRUE(InCommandFrame([&] { return MultiplyNetworks(S, S, 1); }, "Not enough memory!"));
  EXPECT_EQ(Lines(CurrentNetwork), (std::vector<Seen>{{1, 3, false, 6, 1, ""}}));
}

// ---------------------------------------------------------------- affiliation networks

TEST_F(ProductsTest, AffiliationProductOfRowsAndColumns) {
  // Rows 1..3, columns 4..5: 1-4 (2), 2-4 (3), 1-5 (1), 1-5 (4), 3-5 (-1), 2-5 (1).
  TwoMode(3, 2, {{1, 4, 2, true}, {2, 4, 3}, {1, 5, 1}, {1, 5, 4, true}, {3, 5, -1}, {2, 5, 1}});
  kaz N = CurrentNetwork;
  ASSERT_TRUE(AffiliationProductNetwork(CurrentNetwork, true, false));
  // Without loops, the two lines 1-5 still give a loop on 1; 1-2 sums 2*3 + 1*1 + 4*1.
  EXPECT_EQ(Lines(CurrentNetwork), (std::vector<Seen>{{1, 1, true, 4, 1, ""},
                                                      {1, 2, true, 11, 1, ""},
                                                      {1, 3, true, -5, 1, ""},
                                                      {2, 3, true, -1, 1, ""}}));
  EXPECT_EQ(CurrentNetwork->vsebina, "2. Network from ROWS in affiliation network N1 (3)");
  EXPECT_EQ(LastLogLine(), "N 2 AFFILMULT 1 TRUE FALSE (3)");
  CurrentNetwork = N;
  ASSERT_TRUE(AffiliationProductNetwork(CurrentNetwork, false, true));
  // Columns: a loop sums the squares of its vertex's values and the products of parallel
  // lines (4*4 + 1*1 + 1*1 + 1*1 + 4*1); 4-5: 2*4 + 2*1 + 3*1.
  EXPECT_EQ(Lines(CurrentNetwork), (std::vector<Seen>{{1, 1, true, 13, 1, ""},
                                                      {1, 2, true, 13, 1, ""},
                                                      {2, 2, true, 23, 1, ""}}));
  EXPECT_EQ(CurrentNetwork->vd[1], N->vd[4]);
  EXPECT_EQ(LastLogLine(), "N 3 AFFILMULT 1 FALSE TRUE (2)");
}

TEST_F(ProductsTest, AffiliationWithMultipleLinesLabelsEachPairByItsVertex) {
  kaz N = TwoMode(3, 2, {{1, 4, 2, true}, {2, 4, 3}, {3, 4, 5}, {1, 5, 7}});
  N->vd[4]->id = "club";
  kazclu C = NewPartition(PartitionList, CurrentPartition, 5, true);
  C->p = {0, 0, 0, 0, 6, 9};
  ASSERT_TRUE(AffiliationToOneMode(CurrentNetwork, true, false, true, C));
  // Ring order at 4: newest first (3-4), then the oldest onwards (1-4, 2-4).
  const std::string l = " l \"club\"";
  EXPECT_EQ(Lines(CurrentNetwork), (std::vector<Seen>{{1, 3, true, 10, 6, l}, {2, 3, true, 15, 6, l},
                                                      {1, 2, true, 6, 6, l}}));
  EXPECT_EQ(CurrentNetwork->vsebina,
            "2. Network from ROWS in affiliation Network N1, relations determined by C1 (3)");
  EXPECT_EQ(LastLogLine(), "N 2 AFFILMRN 1 1 TRUE FALSE TRUE (3)");
  CurrentNetwork = N;
  ASSERT_TRUE(AffiliationToOneMode(CurrentNetwork, true, true, false, nullptr));
  // Single lines count the pairs and forget the values.
  EXPECT_EQ(Lines(CurrentNetwork), (std::vector<Seen>{{3, 3, true, 1, 1, ""}, {1, 3, true, 1, 1, ""},
                                                      {2, 3, true, 1, 1, ""}, {1, 1, true, 2, 1, ""},
                                                      {1, 2, true, 1, 1, ""}, {2, 2, true, 1, 1, ""}}));
  EXPECT_EQ(LastLogLine(), "N 3 AFFIL 1 TRUE TRUE FALSE (3)");
}

TEST_F(ProductsTest, AffiliationOfAOneModeNetworkIsRefused) {
  BuildWith(4, {{1, 2}});
  EXPECT_FALSE(AffiliationProductNetwork(CurrentNetwork, true, false));
  EXPECT_EQ(ui.warnings.back(), "Selected Network is not a 2-Mode Network.");
  EXPECT_FALSE(AffiliationToOneMode(CurrentNetwork, false, false, true, nullptr));
  EXPECT_EQ(ui.warnings.back(), "Selected network is not a 2-Mode network.");
  // A 2-mode network with a line inside one mode, too.
  CurrentNetwork->dimen2 = 1;
  Add(CurrentNetwork, {3, 4});
  EXPECT_FALSE(AffiliationProductNetwork(CurrentNetwork, true, false));
  EXPECT_EQ(ListLength(NetworkList), 1);
  EXPECT_TRUE(LogLines().empty());
}

// ---------------------------------------------------------------- adding lines

// Lines appended in one go stand in every ring as AddLine one after another leaves them,
// also after lines already there: a few lines, and lines enough for several threads and
// blocks of vertices, also when a freed record waits for reuse; given as rows too (lines
// from each vertex in turn, with loops, empty rows and lines to vertices past the rows).
TEST_F(ProductsTest, LinesAppendedInOrderAreThoseOfAddLine) {
  struct Case {
    int32_t n;
    int32_t count;
    bool freed;
    int32_t rows;  // 0: lines in any order
  };
  for (const Case c : {Case{13, 300, false, 0}, Case{9000, 100000, false, 0}, Case{9000, 100000, true, 0},
                       Case{13, 300, false, 10}, Case{9000, 100000, false, 8500}, Case{9000, 100000, true, 8500}}) {
    SCOPED_TRACE(testing::Message() << c.count << " rows " << c.rows << (c.freed ? " freed" : ""));
    Fresh();
    std::vector<NewLine> added;
    for (int32_t k = 0; k < c.count; ++k)
      added.push_back({1 + (k * 7) % c.n, 1 + (k * 5) % (c.n - 2), static_cast<double>(k), 1 + k % 3, 1,
                       k % 4 == 0, nullptr});
    std::vector<int64_t> rowStart;
    if (c.rows > 0) {
      // Rows 1..rows, every third one empty; some lines are loops.
      for (NewLine& l : added) {
        l.from = 1 + (l.from - 1) % c.rows;
        if (l.from % 3 == 0) l.from = l.from == c.rows ? 1 : l.from + 1;
        if (l.to % 11 == 0) l.to = l.from;
      }
      std::stable_sort(added.begin(), added.end(), [](const NewLine& x, const NewLine& y) { return x.from < y.from; });
      rowStart.assign(static_cast<size_t>(c.rows) + 2, 0);
      for (const NewLine& l : added) ++rowStart[static_cast<size_t>(l.from) + 1];
      for (size_t r = 1; r < rowStart.size(); ++r) rowStart[r] += rowStart[r - 1];
    }
    kaz A = Build(c.n);
    kaz B = Build(c.n, 2);
    for (kaz N : {A, B}) {
      Add(N, {3, 3, -1});
      Add(N, {2, 5, -2, true});
      if (c.freed) {
        Add(N, {4, 6, -3});
        DeleteLine(N, LineMatch{.u = 4, .v = 6, .value = -3});
      }
    }
    for (const NewLine& l : added)
      AddLine(A, LineSpec{.from = l.from, .to = l.to, .relation = l.relation, .value = l.value, .edge = l.edge});
    std::atomic<bool> rowGiven{true};  // by rows, each line is told its row
    AppendLinesInOrder(
        *B, static_cast<int64_t>(added.size()),
        [&](int64_t k, NewLine& out) {
          const int32_t from = out.from;
          out = added[static_cast<size_t>(k)];
          if (c.rows > 0 && from != out.from) rowGiven = false;
        },
        rowStart);
    EXPECT_TRUE(rowGiven);
    ASSERT_EQ(Lines(B), Lines(A));
    EXPECT_EQ(CountLines(B), CountLines(A));
    for (int32_t v = 1; v <= c.n; ++v) {
      SCOPED_TRACE(v);
      std::vector<double> ringA, ringB;
      ForEachLineAt(A, v, ModeAll, [&](const lines* p) { ringA.push_back(p->val); });
      ForEachLineAt(B, v, ModeAll, [&](const lines* p) { ringB.push_back(p->val); });
      ASSERT_EQ(ringB, ringA);
      std::vector<double> inA, inB;
      ForEachLineAt(A, v, ModeIn, [&](const lines* p) { inA.push_back(p->val); });
      ForEachLineAt(B, v, ModeIn, [&](const lines* p) { inB.push_back(p->val); });
      ASSERT_EQ(inB, inA);
    }
  }
}

// ---------------------------------------------------------------- replay

TEST_F(ProductsTest, LoggedLinesReplayToTheSameObjects) {
  const char* lines[] = {"N 3 MULTIPLYNET 1 2 22 (6)", "N 3 MULTIPLYNET 1 2 21 (3)",
                         "V 1 MULTIPLYNETDIAG 1 2 (3)", "N 3 AFFILMULT 1 FALSE TRUE (5)",
                         "N 3 AFFIL 1 TRUE FALSE TRUE (3)", "N 3 AFFILMRN 1 1 TRUE FALSE TRUE (3)",
                         "N 3 AFFIL 1 TRUE TRUE FALSE (3)"};
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    Fresh();
    TwoMode(3, 5, {{1, 4, 2}, {2, 4, 1, true}, {3, 8, 5}, {1, 5}});
    TwoMode(5, 3, {{1, 6, 3}, {1, 7, 1}, {5, 8, 2, true}}, 2);
    CurrentNetwork = NetworkList;
    kazclu C = NewPartition(PartitionList, CurrentPartition, 8, true);
    for (int32_t v = 1; v <= 8; ++v) C->p[static_cast<size_t>(v)] = v % 3;
    ASSERT_TRUE(Replay(ProductCommands(), line));
    EXPECT_EQ(LastLogLine(), line);
  }
  // The words are compared exactly: "true" is not TRUE.
  Fresh();
  TwoMode(3, 5, {{1, 4, 2}, {2, 4, 1}});
  ASSERT_TRUE(Replay(ProductCommands(), "N 2 AFFIL 1 TRUE false TRUE (3)"));
  EXPECT_EQ(LastLogLine(), "N 2 AFFIL 1 TRUE FALSE TRUE (3)");
}

}  // namespace
}  // namespace omrex

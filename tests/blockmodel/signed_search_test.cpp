// The signed searches as functions: structural balance errors and search, relaxed balance
// block sums, null choice, moves and constraints, and the travelling-salesman search.
#include <algorithm>
#include <cmath>
#include <set>

#include "blockmodel/relaxed_balance.h"
#include "blockmodel/signed_balance.h"
#include "blockmodel/tsp_order.h"
#include "model/core/network.h"
#include "model/core/sorting.h"
#include "support/fixture.h"

namespace omrex {
namespace {

using test::OmrexTest;

struct Line {
  int32_t from, to;
  double value;
  bool edge;
};

class SignedSearchTest : public OmrexTest {
 protected:
  static void Build(int32_t n, const std::vector<Line>& lines, int32_t rows = 0) {
    CreateNetwork(CurrentNetwork, n, rows);
    for (const Line& l : lines)
      AddLine(CurrentNetwork, LineSpec{.from = l.from, .to = l.to, .value = l.value, .edge = l.edge});
  }
  static std::vector<int32_t> P(std::initializer_list<int32_t> values) {
    std::vector<int32_t> p{0};
    p.insert(p.end(), values);
    return p;
  }
};

// Two factions {1, 2, 3} and {4, 5, 6}: positive edges inside, negative between.
const std::vector<Line> kFactions = {{1, 2, 1, true},  {2, 3, 2, true},  {1, 3, 1, true},
                                     {4, 5, 1, true},  {5, 6, 1, true},  {1, 4, -2, true},
                                     {3, 6, -1, true}, {2, 5, -1, false}, {6, 4, 3, false}};

TEST_F(SignedSearchTest, StructuralErrorWeighsEdgesTwiceArcsOnceAndLoopsInside) {
  // Inside cluster 1: a negative edge (2 x 2) and a negative arc loop (1); between the
  // clusters: a positive edge (2 x 3), a positive arc (5) and a negative arc (no error).
  Build(4, {{1, 2, -2, true}, {1, 1, -1, false}, {2, 3, 3, true}, {4, 1, 5, false},
            {3, 2, -7, false}, {3, 4, 0, true}});
  const SignedLines L = BuildSignedLines(*CurrentNetwork);
  const std::vector<int32_t> p = P({1, 1, 2, 2});
  const struct {
    double alpha, error;
  } cases[] = {{0.0, 11.0}, {0.5, 8.0}, {1.0, 5.0}, {0.25, 0.25 * 5 + 0.75 * 11}};
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(StructuralBalanceError(L, p, c.alpha), c.error) << c.alpha;
  // An edge loop counts twice.
  Build(1, {{1, 1, -1.5, true}});
  EXPECT_DOUBLE_EQ(StructuralBalanceError(BuildSignedLines(*CurrentNetwork), P({1}), 1.0), 3.0);
}

TEST_F(SignedSearchTest, StructuralSearchFindsTheFactionsAndKeepsEqualSolutionsOnce) {
  Build(6, kFactions);
  const SignedLines L = BuildSignedLines(*CurrentNetwork);
  RandomGenerator random(7);
  StructuralBalanceParams params;
  params.repetitions = 30;
  params.random = &random;
  std::vector<std::pair<int32_t, double>> improvements;
  double started = -1;
  params.started = [&](double e) { started = e; };
  params.improved = [&](int32_t i, double e) { improvements.push_back({i, e}); };
  const StructuralBalanceResult r = StructuralBalanceSearch(L, P({2, 2, 1, 1, 2, 1}), params);
  EXPECT_EQ(r.clusters, 2);
  EXPECT_DOUBLE_EQ(started, StructuralBalanceError(L, P({2, 2, 1, 1, 2, 1}), 0.5));
  // The arc 6 -> 4 is positive inside and 2 -> 5 negative between: the factions err by 0.
  EXPECT_DOUBLE_EQ(r.best, 0.0);
  ASSERT_EQ(r.solutions.size(), 1u);
  EXPECT_EQ(r.solutions[0], P({1, 1, 1, 2, 2, 2}));
  ASSERT_FALSE(improvements.empty());
  EXPECT_DOUBLE_EQ(improvements.back().second, 0.0);
  for (size_t k = 1; k < improvements.size(); ++k)
    EXPECT_LT(improvements[k].second, improvements[k - 1].second);
}

TEST_F(SignedSearchTest, StructuralSearchEdgeCases) {
  // One cluster: nothing moves, the one-cluster partition is the only solution.
  Build(4, {{1, 2, -1, true}, {3, 4, 1, true}});
  SignedLines L = BuildSignedLines(*CurrentNetwork);
  RandomGenerator random(3);
  StructuralBalanceParams params;
  params.repetitions = 5;
  params.random = &random;
  StructuralBalanceResult r = StructuralBalanceSearch(L, P({1, 1, 1, 1}), params);
  ASSERT_EQ(r.solutions.size(), 1u);
  EXPECT_EQ(r.solutions[0], P({1, 1, 1, 1}));
  EXPECT_DOUBLE_EQ(r.best, 1.0);

  // A minimum size at least every cluster's: only swaps, so in one repetition the sizes
  // stay 2 and 4; every solution has the reported error and a canonical numbering of its
  // own.
  Build(6, kFactions);
  L = BuildSignedLines(*CurrentNetwork);
  params.repetitions = 1;
  params.minSize = 6;
  params.alpha = 0.3;
  r = StructuralBalanceSearch(L, P({1, 2, 2, 2, 2, 1}), params);
  EXPECT_GE(r.solutions.size(), 1u);
  std::set<std::vector<int32_t>> seen;
  for (const std::vector<int32_t>& s : r.solutions) {
    EXPECT_NEAR(StructuralBalanceError(L, s, 0.3), r.best, 1e-12);
    EXPECT_EQ(std::count(s.begin() + 1, s.end(), 1) + std::count(s.begin() + 1, s.end(), 2), 6);
    EXPECT_TRUE(std::count(s.begin() + 1, s.end(), 1) == 2 || std::count(s.begin() + 1, s.end(), 1) == 4);
    std::vector<int32_t> canonical(s.size());
    CanonicalRenumber(s, canonical, 6, false);
    EXPECT_EQ(canonical, s);
    EXPECT_TRUE(seen.insert(s).second);
  }
}

TEST_F(SignedSearchTest, StructuralSearchReportsTheErrorOfItsPartitionsToTheLastBit) {
  // Integer values with alpha a multiple of 2^-10 keep the error as the sum of its changes;
  // tenths and alpha 0.3 take it afresh after each improvement. Either way the best
  // partition has exactly the reported error, and every stored one has it up to rounding.
  const struct {
    double alpha, scale;
  } cases[] = {{0.5, 1.0}, {0.25, 1.0}, {1.0, 1.0}, {0.3, 1.0}, {0.5, 0.1}};
  for (const auto& c : cases) {
    RandomGenerator lines(11);
    Build(30, {});
    for (int l = 0; l < 120; ++l) {
      const int32_t a = 1 + lines.Int(30), b = 1 + lines.Int(30);
      AddLine(CurrentNetwork, LineSpec{.from = a, .to = b, .value = c.scale * (lines.Int(7) - 3),
                                       .edge = lines.Int(2) == 0});
    }
    const SignedLines L = BuildSignedLines(*CurrentNetwork);
    std::vector<int32_t> start(31);
    for (int32_t v = 1; v <= 30; ++v) start[static_cast<size_t>(v)] = 1 + v % 3;
    RandomGenerator random(5);
    StructuralBalanceParams params;
    params.repetitions = 8;
    params.alpha = c.alpha;
    params.random = &random;
    const StructuralBalanceResult r = StructuralBalanceSearch(L, start, params);
    ASSERT_FALSE(r.solutions.empty());
    EXPECT_EQ(StructuralBalanceError(L, r.solutions[0], c.alpha), r.best) << c.alpha << " " << c.scale;
    for (const std::vector<int32_t>& s : r.solutions)
      EXPECT_NEAR(StructuralBalanceError(L, s, c.alpha), r.best, 1e-9) << c.alpha << " " << c.scale;
  }
}

TEST_F(SignedSearchTest, SignedPartitionsRefuseZerosNegativesMissingCodesAndOtherSizes) {
  const struct {
    std::vector<int32_t> p;
    int32_t n, k;
  } cases[] = {{P({1, 2, 3}), 3, 3},        {P({1, 0, 2}), 3, 0},
               {P({1, -2, 2}), 3, 0},       {P({1, MissingValue, 2}), 3, 0},
               {P({1, MissingValue - 1, 2}), 3, 0}, {P({1, 2}), 3, -1},
               {P({5, 5, 5}), 3, 5}};
  for (const auto& c : cases) EXPECT_EQ(SignedPartitionClusters(c.p, c.n), c.k);
}

TEST_F(SignedSearchTest, BlockSumsCountEdgesBothWaysAndLoopsByKind) {
  // Clusters {1, 2} and {3}: an edge inside cluster 1 counts twice in (1, 1), an edge loop
  // twice, an arc loop once; an arc 3 -> 1 once in (2, 1); an edge 2 - 3 in (1, 2) and (2, 1).
  Build(3, {{1, 2, 2, true}, {1, 1, -1, true}, {2, 2, 4, false}, {3, 1, -3, false},
            {2, 3, 1, true}, {3, 3, 0, false}});
  const SignedLines L = BuildSignedLines(*CurrentNetwork);
  BlockShape shape;
  ASSERT_EQ(CheckRelaxedPartition(L, P({1, 1, 2}), 0, shape), "");
  RelaxedBalanceParams params;
  const BlockAnalysis A = AnalyseBlocks(L, P({1, 1, 2}), shape, params);
  EXPECT_EQ(A.pos, (std::vector<double>{8, 1, 1, 0}));
  EXPECT_EQ(A.neg, (std::vector<double>{2, 0, 3, 0}));
  EXPECT_EQ(A.rowSizes, (std::vector<int32_t>{0, 2, 1}));
  // P/N: min(0.5 Pos, 0.5 Neg) per block.
  EXPECT_DOUBLE_EQ(A.total, 1.0 + 0.0 + 0.5 + 0.0);
}

TEST_F(SignedSearchTest, NullBlocksAreTheLeastNullErrorsEarlierFirstAmongEligible) {
  // Three singleton clusters, no lines: every null error is the penalty times 1 - 1/9,
  // so ties go to the earlier blocks in row-major order.
  Build(3, {});
  const SignedLines L = BuildSignedLines(*CurrentNetwork);
  BlockShape shape;
  ASSERT_EQ(CheckRelaxedPartition(L, P({1, 2, 3}), 0, shape), "");
  const struct {
    int32_t z, location;
    std::vector<bool> null;
  } cases[] = {
      {2, NullAnywhere, {true, true, false, false, false, false, false, false, false}},
      {2, NullOnDiagonal, {true, false, false, false, true, false, false, false, false}},
      {2, NullOffDiagonal, {false, true, true, false, false, false, false, false, false}},
      {20, NullOnDiagonal, {true, false, false, false, true, false, false, false, true}},
      {2, 7, {false, false, false, false, false, false, false, false, false}},
      {0, NullAnywhere, {false, false, false, false, false, false, false, false, false}}};
  for (const auto& c : cases) {
    RelaxedBalanceParams params;
    params.nullBlocks = c.z;
    params.nullLocation = c.location;
    params.penalty = 0.9;
    const BlockAnalysis A = AnalyseBlocks(L, P({1, 2, 3}), shape, params);
    EXPECT_EQ(A.null, c.null) << c.z << " " << c.location;
    const auto nulls = std::count(c.null.begin(), c.null.end(), true);
    EXPECT_NEAR(A.total, static_cast<double>(nulls) * 0.9 * (1 - 1.0 / 9), 1e-12);
  }
}

TEST_F(SignedSearchTest, DiagonalBlocksArePositiveOrNullWithTheFlag) {
  // One cluster holding a positive arc of 1 and a negative arc of 6: without the flag the
  // block is negative, min(0.5 * 1, 0.5 * 6); with it the block can only be positive.
  Build(2, {{1, 2, 1, false}, {2, 1, -6, false}});
  const SignedLines L = BuildSignedLines(*CurrentNetwork);
  BlockShape shape;
  ASSERT_EQ(CheckRelaxedPartition(L, P({1, 1}), 0, shape), "");
  RelaxedBalanceParams params;
  EXPECT_DOUBLE_EQ(AnalyseBlocks(L, P({1, 1}), shape, params).total, 0.5);
  params.diagonalPositive = true;
  EXPECT_DOUBLE_EQ(AnalyseBlocks(L, P({1, 1}), shape, params).total, 3.0);
}

TEST_F(SignedSearchTest, RelaxedSearchCountsEachRepetitionOnceAndStoresDistinctPartitions) {
  Build(6, kFactions);
  const SignedLines L = BuildSignedLines(*CurrentNetwork);
  BlockShape shape;
  ASSERT_EQ(CheckRelaxedPartition(L, P({1, 2, 1, 2, 1, 2}), 0, shape), "");
  for (int32_t repetitions : {1, 2, 5, 40}) {
    RandomGenerator random(5);
    RelaxedBalanceParams params;
    params.repetitions = repetitions;
    params.random = &random;
    const RelaxedBalanceResult r = RelaxedBalanceSearch(L, P({1, 2, 1, 2, 1, 2}), shape, params);
    EXPECT_GE(r.attraction, 1);
    EXPECT_LE(r.attraction, repetitions);
    EXPECT_DOUBLE_EQ(r.best, 0.0);
    EXPECT_DOUBLE_EQ(AnalyseBlocks(L, r.first, shape, params).total, r.best);
    std::set<std::vector<int32_t>> seen;
    std::vector<int32_t> canonical(7);
    CanonicalRenumber(r.first, canonical, 6, false);
    seen.insert(canonical);
    for (const std::vector<int32_t>& s : r.further) {
      EXPECT_DOUBLE_EQ(AnalyseBlocks(L, s, shape, params).total, r.best);
      EXPECT_TRUE(seen.insert(s).second);
    }
  }
}

TEST_F(SignedSearchTest, TwoModeSearchKeepsModesApartAndFillsAnEmptyColumnCluster) {
  // Rows 1..3, columns 4..6: rows {1, 2}, columns {4, 5} leave column cluster 3 empty.
  Build(6, {{1, 4, 1, false}, {1, 5, -1, false}, {2, 5, 1, false}, {2, 6, 2, false},
            {3, 4, -2, false}, {3, 6, 1, false}},
        3);
  const SignedLines L = BuildSignedLines(*CurrentNetwork);
  BlockShape shape;
  const std::vector<int32_t> start = P({1, 2, 2, 4, 5, 5});
  ASSERT_EQ(CheckRelaxedPartition(L, start, 3, shape), "");
  EXPECT_EQ(shape.k1, 2);
  EXPECT_EQ(shape.k2, 3);
  RandomGenerator random(9);
  RelaxedBalanceParams params;
  params.repetitions = 30;
  params.minSize = 0;
  params.minColSize = 0;
  params.rows = 3;
  params.random = &random;
  const RelaxedBalanceResult r = RelaxedBalanceSearch(L, start, shape, params);
  for (const auto* s : {&r.first}) {
    for (int32_t v = 1; v <= 3; ++v) EXPECT_LE((*s)[static_cast<size_t>(v)], 2);
    for (int32_t v = 4; v <= 6; ++v) EXPECT_GE((*s)[static_cast<size_t>(v)], 3);
  }
  EXPECT_DOUBLE_EQ(r.best, 0.0);

  // Refusals: columns not above rows, a line inside a mode, more row clusters than rows.
  EXPECT_EQ(CheckRelaxedPartition(L, P({1, 2, 4, 4, 5, 2}), 3, shape),
            "Partition is not compatible with selected 2-mode network.");
  EXPECT_EQ(CheckRelaxedPartition(L, P({1, 2, 4, 5, 5, 5}), 3, shape),
            "More clusters than vertices in a mode of the 2-mode network.");
  Build(4, {{1, 2, 1, false}}, 2);
  EXPECT_EQ(CheckRelaxedPartition(BuildSignedLines(*CurrentNetwork), P({1, 1, 2, 2}), 2, shape),
            "Lines inside one mode of the 2-mode network: 1 - 2.");
}

TEST_F(SignedSearchTest, RepairPinsForbidsAndSizesWithoutEndlessDraws) {
  RandomGenerator random(4);
  SignedConstraints c;
  c.pins = P({0, 3, 0, 0, 0, 0});
  c.forbids = P({1, 0, 0, 0, 0, 2});
  c.minSizes = {0, 0, 2, 0};
  c.maxSizes = {0, 0, 0, 3};
  std::vector<int32_t> p = P({1, 1, 1, 1, 2, 2});
  std::vector<int32_t> sizes = {0, 4, 2, 0};
  EXPECT_TRUE(EnforceSignedConstraints(p, sizes, 1, 6, 1, 3, 0, c, random, {}));
  EXPECT_EQ(p[2], 3);
  EXPECT_NE(p[1], 1);
  EXPECT_NE(p[6], 2);
  EXPECT_GE(std::count(p.begin() + 1, p.end(), 2), 2);
  EXPECT_LE(std::count(p.begin() + 1, p.end(), 3), 3);
  for (int32_t k = 1; k <= 3; ++k) EXPECT_EQ(sizes[static_cast<size_t>(k)], std::count(p.begin() + 1, p.end(), k));
  // A repaired partition needs no further repair.
  EXPECT_FALSE(EnforceSignedConstraints(p, sizes, 1, 6, 1, 3, 0, c, random, {}));

  // Constraints that no repair can meet are refused with the vertex named.
  BlockShape one{1, 1, false}, two{2, 2, true};
  SignedConstraints bad;
  bad.forbids = P({0, 1, 0});
  EXPECT_EQ(CheckConstraintRanges(bad, 3, 0, one),
            "Vertex 2 may not belong to the only cluster of its mode.");
  bad = {};
  bad.pins = P({3, 0, 0, 0});  // row 1 pinned to a column cluster
  EXPECT_EQ(CheckConstraintRanges(bad, 4, 2, two),
            "Vertex 1 cannot belong to cluster 3: it is not a cluster of its mode.");
  bad.pins = P({0, 0, 0, 0});
  bad.forbids = P({0, 0, 9, 0});
  EXPECT_EQ(CheckConstraintRanges(bad, 4, 2, two),
            "Vertex 3 cannot be kept out of cluster 9: it is not a cluster of its mode.");
  bad.pins = P({2, 0, 0, 0});
  bad.forbids = P({2, 0, 0, 0});
  EXPECT_EQ(CheckConstraintRanges(bad, 4, 2, two),
            "Vertex 1 is pinned to the cluster it may not belong to (2).");
}

TEST_F(SignedSearchTest, PrespecifiedSearchKeepsPinsAndClusterNumbers) {
  Build(6, kFactions);
  const SignedLines L = BuildSignedLines(*CurrentNetwork);
  BlockShape shape;
  ASSERT_EQ(CheckRelaxedPartition(L, P({2, 2, 2, 1, 1, 1}), 0, shape), "");
  RandomGenerator random(2);
  RelaxedBalanceParams params;
  params.prespecified = true;
  params.repetitions = 20;
  params.minSize = 0;
  params.random = &random;
  params.types = {SignedBlockType::Positive, SignedBlockType::Negative, SignedBlockType::Negative,
                  SignedBlockType::Positive};
  params.constraints.pins = P({0, 0, 0, 0, 0, 2});  // vertex 6 stays in cluster 2
  const RelaxedBalanceResult r = RelaxedBalanceSearch(L, P({2, 2, 2, 1, 1, 1}), shape, params);
  EXPECT_TRUE(r.startModified);
  EXPECT_EQ(r.start[6], 2);
  EXPECT_EQ(r.first, P({1, 1, 1, 2, 2, 2}));  // numbers as the pin wants them, not canonical
  EXPECT_DOUBLE_EQ(r.best, 0.0);
  for (const std::vector<int32_t>& s : r.further) EXPECT_EQ(s[6], 2);
}

TEST_F(SignedSearchTest, TspMatrixReplacesZerosAndAddsArtificialVertices) {
  Build(3, {{1, 2, 4, false}, {2, 1, 6, false}, {2, 3, 5, true}, {1, 1, 2, false}});
  const std::vector<double> M = TspMatrix(*CurrentNetwork, {10, 1, 7, 9});
  const double expected[4][4] = {{2, 6, 9, 7}, {6, 10, 5, 7}, {9, 5, 10, 7}, {7, 7, 7, 10}};
  ASSERT_EQ(M.size(), 17u);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(M[static_cast<size_t>(i * 4 + j + 1)], expected[i][j]) << i << j;
  EXPECT_TRUE(TspMatrix(*CurrentNetwork, {10, -1, 7, 9}).empty());
}

TEST_F(SignedSearchTest, TspFindsTheCheapRingAndNeverLeavesItsStart) {
  // A ring 1-4-2-5-3-6-1 of cost 1 among lines of cost 10: the 3-opt search finds it.
  Build(6, {});
  const int32_t ring[] = {1, 4, 2, 5, 3, 6};
  for (int32_t i = 1; i <= 6; ++i)
    for (int32_t j = i + 1; j <= 6; ++j) AddLine(CurrentNetwork, LineSpec{.from = i, .to = j, .value = 10, .edge = true});
  for (int k = 0; k < 6; ++k) AddLine(CurrentNetwork, LineSpec{.from = ring[k], .to = ring[(k + 1) % 6], .value = -9, .edge = true});
  const std::vector<double> M = TspMatrix(*CurrentNetwork, {});
  RandomGenerator random(1);
  TspParams params;
  params.repetitions = 3;
  params.random = &random;
  const TspResult r = TspSearch(M, 6, P({1, 2, 3, 4, 5, 6}), params);
  EXPECT_DOUBLE_EQ(r.start, 51.0);  // 1-2-3-4-5-6-1 uses one ring line, 6-1
  EXPECT_DOUBLE_EQ(r.best, 6.0);
  EXPECT_DOUBLE_EQ(TspTourLength(M, 6, r.tour), r.best);
  EXPECT_EQ(r.tour[1], 1);
}

TEST_F(SignedSearchTest, TspNearScanChoosesThePlainScansMoves) {
  // Small integer ranges make many equal gains (the first in scan order must win), negative
  // entries and real distances test the bounds, and 90 vertices pass the listed neighbours.
  // Same tour, same length.
  struct Case {
    int32_t m;
    int kind;  // 0: integers 0..range - 1 (less shift), 1: distances of random points
    int32_t range, shift;
  } cases[] = {{5, 0, 3, 0},  {6, 0, 2, 0},  {9, 0, 4, 1},  {17, 0, 3, 0}, {30, 0, 5, 2},
               {45, 0, 100, 50}, {60, 1, 0, 0}, {90, 0, 7, 0}, {90, 1, 0, 0}};
  RandomGenerator random(99);
  for (const Case& c : cases) {
    const int32_t m = c.m;
    std::vector<double> M(static_cast<size_t>(m) * static_cast<size_t>(m) + 1);
    std::vector<double> x(static_cast<size_t>(m) + 1), y(static_cast<size_t>(m) + 1);
    for (int32_t v = 1; v <= m; ++v) x[static_cast<size_t>(v)] = random.Real(), y[static_cast<size_t>(v)] = random.Real();
    auto at = [&](int32_t i, int32_t j) -> double& {
      return M[static_cast<size_t>(i - 1) * static_cast<size_t>(m) + static_cast<size_t>(j)];
    };
    for (int32_t i = 1; i <= m; ++i)
      for (int32_t j = i; j <= m; ++j) {
        const double value = c.kind == 1 ? std::hypot(x[static_cast<size_t>(i)] - x[static_cast<size_t>(j)],
                                                      y[static_cast<size_t>(i)] - y[static_cast<size_t>(j)])
                                         : random.Int(c.range) - c.shift;
        at(i, j) = at(j, i) = value;
      }
    for (int rep = 0; rep < 3; ++rep) {
      std::vector<int32_t> start(static_cast<size_t>(m) + 1);
      for (int32_t v = 1; v <= m; ++v) start[static_cast<size_t>(v)] = v;
      ShuffleInts(start, m, random);
      std::vector<int32_t> plain = start, near = start;
      const double plainLength = TspThreeOpt(M, m, plain, TspScan::Plain);
      const double nearLength = TspThreeOpt(M, m, near, TspScan::Near);
      EXPECT_EQ(near, plain) << "m " << m << " kind " << c.kind << " rep " << rep;
      EXPECT_EQ(nearLength, plainLength) << "m " << m << " kind " << c.kind << " rep " << rep;
    }
  }
}

}  // namespace
}  // namespace omrex

// Block errors of every type on small literal blocks, the best-type choice, constraint
// penalties, the incremental criterion against a fresh evaluation, and the search against
// brute force.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "blockmodel/blockmodel_engine.h"

namespace omrex {
namespace {

using Cells = std::vector<std::pair<int32_t, int32_t>>;

BlockPartition OneMode(std::vector<int32_t> cl) {
  BlockPartition p;
  cl.insert(cl.begin(), 0);
  p.rowCl = cl;
  p.colCl = cl;
  for (int32_t c : cl) p.kR = std::max(p.kR, c);
  p.kC = p.kR;
  return p;
}

BlockPartition TwoMode(std::vector<int32_t> rows, std::vector<int32_t> cols) {
  BlockPartition p;
  rows.insert(rows.begin(), 0);
  cols.insert(cols.begin(), 0);
  p.rowCl = rows;
  p.colCl = cols;
  for (int32_t c : rows) p.kR = std::max(p.kR, c);
  for (int32_t c : cols) p.kC = std::max(p.kC, c);
  return p;
}

BlockmodelModel AllTypes(bool twoMode) {
  BlockmodelModel m(twoMode);
  m.FillImage(0x1FFF, 1);
  return m;
}

// The hand examples of the counts: a loop-only diagonal block, a dominant row without
// loops, the size condition, the density target with its half to even.
TEST(BlockmodelEngineTest, CountsOfHandBlocks) {
  BlockmodelModel model = AllTypes(false);
  {
    const BlockmodelMatrix m = MakeBlockmodelMatrix(false, 5, 5, {{1, 1}, {2, 2}});
    BlockmodelEvaluator E(m, model);
    E.Set(OneMode({1, 1, 1, 1, 1}));
    const BlockErrors e = E.Errors(1, 1);
    EXPECT_EQ(e.count[kBlockNull], 2);
    EXPECT_EQ(e.count[kBlockCom], 22);
  }
  {
    const BlockmodelMatrix m = MakeBlockmodelMatrix(false, 4, 4, {{1, 2}, {1, 3}, {1, 4}});
    BlockmodelEvaluator E(m, model);
    E.Set(OneMode({1, 1, 1, 1}));
    const BlockErrors e = E.Errors(1, 1);
    EXPECT_EQ(e.count[kBlockRdo], 0);
    EXPECT_EQ(e.count[kBlockSym], 3);
    EXPECT_EQ(e.count[kBlockReg], (4 - 3) * 4 + (4 - 1) * 3);
    EXPECT_EQ(e.count[kBlockRfn], (3 - 1) + (4 - 1) * 4);
  }
  {
    // Rows 1-2 in cluster 1, columns 3-5 in cluster 2 of a 1-mode network: one 1.
    model.MinSize = 3;
    const BlockmodelMatrix m = MakeBlockmodelMatrix(false, 5, 5, {{1, 3}});
    BlockmodelEvaluator E(m, model);
    E.Set(OneMode({1, 1, 2, 2, 2}));
    const BlockErrors e = E.Errors(1, 2);
    for (int32_t t : {kBlockCdo, kBlockRre, kBlockRfn}) {
      EXPECT_TRUE(e.ruledOut[static_cast<size_t>(t)]) << t;
      EXPECT_EQ(e.error[static_cast<size_t>(t)], 999999.0);
    }
    EXPECT_FALSE(e.ruledOut[kBlockRdo]);
    EXPECT_EQ(e.count[kBlockDen], 4 - 1);  // nearest to 3.5 is 4
    model.OutDensity = 0.25;
    BlockmodelEvaluator E2(m, model);
    E2.Set(OneMode({1, 1, 2, 2, 2}));
    EXPECT_EQ(E2.Errors(1, 2).count[kBlockDen], 2 - 1);
  }
}

// Size errors charge a perfect block w x p / cells; weights and penalties multiply.
TEST(BlockmodelEngineTest, ErrorTypesWeightsAndPenalties) {
  BlockmodelModel model(true);
  model.ErrorType = 2;
  model.ImagePenalty[BlockmodelModel::Cell(1, 1)] = 3;
  model.Weight[kBlockCom] = 2.0;
  Cells all;
  for (int32_t i = 1; i <= 3; ++i)
    for (int32_t j = 1; j <= 4; ++j) all.emplace_back(i, j);
  const BlockmodelMatrix m = MakeBlockmodelMatrix(true, 3, 4, all);
  BlockmodelEvaluator E(m, model);
  E.Set(TwoMode({1, 1, 1}, {1, 1, 1, 1}));
  EXPECT_DOUBLE_EQ(E.Errors(1, 1).error[kBlockCom], 2.0 * 3 / 12);
  EXPECT_DOUBLE_EQ(E.Total(), 0.5);
  model.ErrorType = 1;
  BlockmodelEvaluator E2(m, model);
  E2.Set(TwoMode({1, 1, 1}, {1, 1, 1, 1}));
  EXPECT_DOUBLE_EQ(E2.Errors(1, 1).error[kBlockNull], 12.0 * 3);
  EXPECT_DOUBLE_EQ(E2.Total(), 0.0);
}

// Ties go to the smaller priority number; the symmetric pair switches only when both cells
// admit it and it costs less in sum; a cell without an admissible type shows none and costs
// 999998, however large the errors of the others are.
TEST(BlockmodelEngineTest, BestTypeChoice) {
  // Block 1x2 has one 1 of 4 cells (null 1, com 3); block 2x1 three of 4 (null 3, com 1).
  const BlockmodelMatrix m = MakeBlockmodelMatrix(false, 4, 4, {{1, 3}, {3, 1}, {4, 1}, {4, 2}});
  struct Case {
    const char* name;
    uint16_t a12, a21;
    std::array<int32_t, 2> types;
    double error;
  } cases[] = {
      {"plain", kStructuralSet, kStructuralSet, {kBlockNull, kBlockCom}, 2.0},
      {"sym admitted in both", kStructuralSet | (1u << kBlockSym), kStructuralSet | (1u << kBlockSym),
       {kBlockNull, kBlockCom}, 2.0},
      {"sym only", 1u << kBlockSym, 1u << kBlockSym, {kBlockSym, kBlockSym}, 4.0},
      {"sym in one cell", (1u << kBlockSym) | 1u, 1u, {kBlockNull, kBlockNull}, 4.0},
      {"nothing admitted", 0, 1u, {-1, kBlockNull}, kNoTypeError + 3.0},
  };
  for (const Case& c : cases) {
    BlockmodelModel model(false);
    model.ImageAllowed[BlockmodelModel::Cell(1, 2)] = c.a12;
    model.ImageAllowed[BlockmodelModel::Cell(2, 1)] = c.a21;
    model.ImageAllowed[BlockmodelModel::Cell(1, 1)] = 1u << kBlockDnc;
    model.ImageAllowed[BlockmodelModel::Cell(2, 2)] = 1u << kBlockDnc;
    BlockmodelEvaluator E(m, model);
    E.Set(OneMode({1, 1, 2, 2}));
    std::vector<BlockCellResult> cells;
    EXPECT_DOUBLE_EQ(E.FinalEvaluation(cells), c.error) << c.name;
    EXPECT_EQ(cells[1].type, c.types[0]) << c.name;
    EXPECT_EQ(cells[2].type, c.types[1]) << c.name;
  }
  // Large penalties keep their order instead of flattening at 999998.
  BlockmodelModel model(false);
  model.FillImage(1u << kBlockCom, 1000000);
  BlockmodelEvaluator E(m, model);
  E.Set(OneMode({1, 1, 2, 2}));
  std::vector<BlockCellResult> cells;
  EXPECT_DOUBLE_EQ(E.FinalEvaluation(cells), (2 + 2 + 3 + 1) * 1e6);
  EXPECT_EQ(cells[0].type, kBlockCom);
  // Equal errors: the priority decides.
  BlockmodelModel tie(false);
  tie.FillImage((1u << kBlockReg) | (1u << kBlockRre), 1);
  const BlockmodelMatrix full = MakeBlockmodelMatrix(false, 2, 2, {{1, 2}, {2, 1}});
  for (int32_t first : {kBlockReg, kBlockRre}) {
    tie.SetPriority(first, 1);
    BlockmodelEvaluator T(full, tie);
    T.Set(OneMode({1, 2}));
    T.FinalEvaluation(cells);
    EXPECT_EQ(cells[1].type, first);
  }
}

// Constraint costs by kind, 1-mode and 2-mode (a mixed pair never costs).
TEST(BlockmodelEngineTest, ConstraintPenalties) {
  const BlockmodelMatrix m = MakeBlockmodelMatrix(false, 5, 5, {});
  struct Case {
    BlockConstraint c;
    double cost;
  } cases[] = {
      {{1, 7, 1, 2}, 7}, {{1, 7, 3, 2}, 0}, {{2, 7, 3, 2}, 7}, {{3, 4, 1, 3}, 4},
      {{4, 4, 3, 4}, 4}, {{3, 4, 3, 3}, 0}, {{5, 3, 5, 2}, 6}, {{6, 2, 1, 1}, 2},
      {{6, 2, 3, 2}, 0},
      // Bounds and penalties as a model file may give them: the differences in 64 bits.
      {{6, -1, std::numeric_limits<int32_t>::min(), 1}, -2147483650.0},
      {{5, 1, std::numeric_limits<int32_t>::max(), 2}, 2147483644.0},
  };
  for (const Case& c : cases) {
    BlockmodelModel model(false);
    model.FillImage(1u << kBlockDnc, 1);
    model.constraints = {c.c};
    BlockmodelEvaluator E(m, model);
    E.Set(OneMode({1, 1, 2, 2, 2}));
    EXPECT_DOUBLE_EQ(E.Total(), c.cost) << c.c.Kind << " " << c.c.First << " " << c.c.Second;
  }
  BlockmodelModel model(true);
  model.FillImage(1u << kBlockDnc, 1);
  model.constraints = {{3, 100, 1, 4}, {4, 5, 1, 2}, {5, 2, 3, 3}, {1, 1, 4, 1}};
  const BlockmodelMatrix b = MakeBlockmodelMatrix(true, 3, 2, {});
  BlockmodelEvaluator E(b, model);
  E.Set(TwoMode({1, 1, 2}, {1, 2}));
  // mixed pair 0; rows 1, 2 together 5; column cluster 1 has 1 member, needs 3: 2 x 2;
  // column vertex 4 (column 1) is in column cluster 1: 0.
  EXPECT_DOUBLE_EQ(E.Total(), 5 + 4);
}

// A random 0/1 matrix.
Cells RandomCells(int32_t rows, int32_t cols, double density, uint32_t seed) {
  RandomGenerator r(seed);
  Cells c;
  for (int32_t i = 1; i <= rows; ++i)
    for (int32_t j = 1; j <= cols; ++j)
      if (r.Real() < density) c.emplace_back(i, j);
  return c;
}

// After any sequence of tried moves and exchanges the kept total equals a fresh
// evaluation of the partition reached, for every type and both modes.
TEST(BlockmodelEngineTest, IncrementalTotalEqualsFreshEvaluation) {
  for (bool twoMode : {false, true}) {
    BlockmodelModel model = AllTypes(twoMode);
    model.ImageAllowed[BlockmodelModel::Cell(1, 2)] = kRegularSet;
    model.ImagePenalty[BlockmodelModel::Cell(2, 1)] = 3;
    model.IgnoreDiagonal = twoMode;
    model.constraints = {{1, 2, 1, 2}, {4, 1, 1, 2}, {5, 1, 4, 1}, {6, 1, 3, 2}};
    for (int32_t errorType : {1, 2}) {
      model.ErrorType = errorType;
      const BlockmodelMatrix m = MakeBlockmodelMatrix(twoMode, 9, twoMode ? 7 : 9,
                                                      RandomCells(9, twoMode ? 7 : 9, 0.35, 11));
      RandomGenerator r(5);
      BlockPartition start = BlockmodelRandomStart(m, 3, 3, 2, r);
      BlockmodelEvaluator E(m, model);
      E.Set(start);
      for (int step = 0; step < 400; ++step) {
        const bool column = twoMode && r.Int(2) == 1;
        const int32_t n = column ? m.cols : m.rows;
        const int32_t u = r.Int(n) + 1;
        if (r.Int(2) == 0) {
          E.TryMove(column, u, r.Int(3) + 1);
        } else {
          E.TrySwap(column, u, r.Int(n) + 1);
        }
        BlockmodelEvaluator F(m, model);
        F.Set(E.Partition());
        ASSERT_NEAR(E.Total(), F.Total(), 1e-9) << twoMode << " " << errorType << " " << step;
      }
    }
  }
}

// After tried moves and exchanges (kept or undone) the counts, errors and size conditions
// of every type in every block equal those of a fresh evaluation of the partition reached:
// 1-mode with loops and 2-mode, all types admitted or only the dominant ones, with minimum
// sizes that rule types in and out as clusters grow and shrink; on sparse matrices, whose
// largest row and column sums the moves keep, and on a dense one, which scans for them.
TEST(BlockmodelEngineTest, IncrementalBlockErrorsEqualFreshOnes) {
  constexpr uint16_t kDominant = (1u << kBlockNull) | (1u << kBlockRdo) | (1u << kBlockCdo);
  // Every type but "do not care", which would make every partition perfect at once; Size
  // errors, so that blocks without inconsistencies still differ.
  constexpr uint16_t kAll = 0x1FFF & ~(1u << kBlockDnc);
  struct Case {
    bool twoMode;
    uint16_t allowed;
    int32_t minSize;
    double density;
    int32_t errorType;
    bool keepsSums;
  } cases[] = {{false, kAll, 1, 0.2, 2, true},         {false, kDominant, 3, 0.15, 1, true},
               {true, static_cast<uint16_t>(kAll & 0x0FFF), 2, 0.2, 2, true}, {true, kDominant, 1, 0.6, 1, false},
               {true, kDominant, 4, 0.15, 2, true}};
  for (const Case& c : cases) {
    BlockmodelModel model(c.twoMode);
    model.FillImage(c.allowed, 1);
    model.MinSize = c.minSize;
    model.ErrorType = c.errorType;
    model.IgnoreDiagonal = c.twoMode;
    const int32_t rows = 22, cols = c.twoMode ? 17 : 22;
    const BlockmodelMatrix m =
        MakeBlockmodelMatrix(c.twoMode, rows, cols, RandomCells(rows, cols, c.density, 23));
    RandomGenerator r(7);
    int kept = 0;
    for (int start = 1; start <= 20; ++start) {
      BlockmodelEvaluator E(m, model);
      E.Set(BlockmodelRandomStart(m, 4, 3, start, r));
      ASSERT_EQ(E.KeepsRowSums() && E.KeepsColSums(), c.keepsSums) << c.twoMode << " " << c.density;
      const int32_t kR = E.Partition().kR, kC = E.Partition().kC;
      for (int step = 0; step < 80; ++step) {
        const bool column = c.twoMode && r.Int(2) == 1;
        const int32_t n = column ? m.cols : m.rows;
        const int32_t u = r.Int(n) + 1;
        const int32_t k = column ? kC : kR;
        const bool moved =
            r.Int(3) == 0 ? E.TrySwap(column, u, r.Int(n) + 1) : E.TryMove(column, u, r.Int(k) + 1);
        kept += moved ? 1 : 0;
        if (step % 8 != 7) continue;
        BlockmodelEvaluator F(m, model);
        F.Set(E.Partition());
        for (int32_t x = 1; x <= kR; ++x)
          for (int32_t y = 1; y <= kC; ++y) {
            const BlockErrors a = E.Errors(x, y), b = F.Errors(x, y);
            EXPECT_EQ(a.count, b.count) << c.twoMode << " " << c.allowed << " " << step << " " << x << "," << y;
            EXPECT_EQ(a.error, b.error) << c.twoMode << " " << step << " " << x << "," << y;
            EXPECT_EQ(a.ruledOut, b.ruledOut) << c.twoMode << " " << step << " " << x << "," << y;
          }
        ASSERT_NEAR(E.Total(), F.Total(), 1e-9) << c.twoMode << " " << step;
      }
    }
    EXPECT_GT(kept, 50) << c.twoMode << " " << c.allowed;  // the moves reach many partitions
  }
}

// Every partition of a small network into at most k clusters (the cluster count may drop):
// the least criterion found by enumeration is reached by 50 Standard repetitions.
double BruteForce(const BlockmodelMatrix& m, const BlockmodelModel& model, int32_t k) {
  const int32_t n = m.rows;
  std::vector<int32_t> cl(static_cast<size_t>(n), 1);
  double best = 1e300;
  std::function<void(int32_t, int32_t)> rec = [&](int32_t v, int32_t used) {
    if (v == n) {
      if (used != k) return;
      std::vector<int32_t> c(cl);
      BlockmodelEvaluator E(m, model);
      E.Set(OneMode(c));
      best = std::min(best, E.Total());
      return;
    }
    for (int32_t c = 1; c <= std::min(used + 1, k); ++c) {
      cl[static_cast<size_t>(v)] = c;
      rec(v + 1, std::max(used, c));
    }
  };
  rec(0, 0);
  return best;
}

TEST(BlockmodelEngineTest, StandardSearchReachesBruteForceOptimum) {
  struct Case {
    int32_t n, k;
    uint16_t set;
    double density;
    uint32_t seed;
  } cases[] = {{8, 2, kStructuralSet, 0.3, 1}, {9, 3, kStructuralSet, 0.4, 2},
               {10, 3, kRegularSet, 0.25, 3}, {10, 3, kStructuralSet, 0.5, 4},
               {7, 3, kRegularSet | (1u << kBlockDen), 0.3, 5}};
  for (const Case& c : cases) {
    BlockmodelModel model(false);
    model.FillImage(c.set, 1);
    const BlockmodelMatrix m = MakeBlockmodelMatrix(false, c.n, c.n, RandomCells(c.n, c.n, c.density, c.seed));
    const double optimum = BruteForce(m, model, c.k);
    RandomGenerator r(c.seed);
    double best = 1e300;
    for (int32_t rep = 1; rep <= 50; ++rep) {
      const BlockPartition start = BlockmodelRandomStart(m, c.k, c.k, rep, r);
      BlockmodelSearchParams params;
      params.random = &r;
      const BlockmodelRepetition res = BlockmodelOptimize(m, model, start, params);
      BlockmodelEvaluator F(m, model);
      F.Set(res.best);
      EXPECT_DOUBLE_EQ(F.Total(), res.error);
      best = std::min(best, res.error);
    }
    EXPECT_DOUBLE_EQ(best, optimum) << c.n << " " << c.k << " seed " << c.seed;
  }
}

// The top ten keeps the ten least errors, equal errors in the order they came, and refuses
// an error equal to the tenth.
TEST(BlockmodelEngineTest, TopTenOrder) {
  BlockmodelTopTen top;
  const double errors[] = {5, 3, 3, 9, 1, 7, 2, 8, 6, 4, 10, 0.5};
  int32_t rep = 0;
  for (double e : errors) top.Offer(++rep, e, {});
  ASSERT_EQ(top.Slots().size(), 10u);
  EXPECT_EQ(top.Slots()[0].repetition, 12);
  EXPECT_EQ(top.Slots()[3].repetition, 2);
  EXPECT_EQ(top.Slots()[4].repetition, 3);
  EXPECT_EQ(top.Slots()[9].error, 8);
  EXPECT_FALSE(top.Offer(13, 8, {}));
  EXPECT_TRUE(top.Offer(14, 7.5, {}));
}

// A vertex alone in its cluster never moves; the random starts fill every cluster.
TEST(BlockmodelEngineTest, StartsFillEveryCluster) {
  const BlockmodelMatrix m = MakeBlockmodelMatrix(false, 6, 6, {});
  RandomGenerator r(9);
  for (int32_t counter = 1; counter <= 6; ++counter) {
    const BlockPartition p = BlockmodelRandomStart(m, 4, 4, counter, r);
    std::vector<int32_t> sizes(5, 0);
    for (int32_t v = 1; v <= 6; ++v) ++sizes[static_cast<size_t>(p.rowCl[static_cast<size_t>(v)])];
    for (int32_t c = 1; c <= 4; ++c) EXPECT_GT(sizes[static_cast<size_t>(c)], 0) << counter;
  }
  const BlockmodelMatrix two = MakeBlockmodelMatrix(true, 3, 2, {});
  const BlockPartition p = BlockmodelRandomStart(two, 5, 5, 1, r);
  EXPECT_EQ(p.kR, 3);
  EXPECT_EQ(p.kC, 2);
}

}  // namespace
}  // namespace omrex

// Block statistics, block errors, the criterion and the local search of generalized
// blockmodeling.
#include "blockmodel/blockmodel_engine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace omrex {
namespace {

// Indexed directly by the block type number, so the entries here and in kLong must stay in the
// order of the type constants.
constexpr std::string_view kShort[kBlockTypeCount] = {" - ", "com", "rdo", "cdo", "reg", "rre", "cre",
                                                      "rfn", "cfn", "den", "dnc", "one", "sym"};
constexpr std::string_view kLong[kBlockTypeCount] = {
    "null", "complete", "row-dominant", "col-dominant", "regular", "row-regular", "col-regular",
    "row-function", "col-function", "density", "do not care", "non-null", "symmetric"};

// The density target: the integer nearest to cells x share + 0.5, halves to even.
int64_t DensityTarget(int64_t cells, double share) {
  // std::nearbyint follows the current rounding mode, whose default sends halves to the even
  // integer. At share 0.5, 8 cells give 4.5 and so 4, while 10 cells give 5.5 and so 6.
  return static_cast<int64_t>(std::nearbyint(static_cast<double>(cells) * share + 0.5));
}

std::string Fixed(double v, int width, int decimals) {
  char b[64];
  std::snprintf(b, sizeof b, "%*.*f", width, decimals, v);
  return b;
}

// Shuffles 1..n from the top down, swapping slot i with a slot drawn from 1..i. Slot 0 keeps 0 so
// that units can index the result from 1. It takes n - 1 draws; changing their number or order
// changes what a run with the same seed finds.
std::vector<int32_t> RandomPermutation(int32_t n, RandomGenerator& r) {
  std::vector<int32_t> p(static_cast<size_t>(n) + 1);
  for (int32_t i = 0; i <= n; ++i) p[static_cast<size_t>(i)] = i;
  for (int32_t i = n; i >= 2; --i) std::swap(p[static_cast<size_t>(i)], p[static_cast<size_t>(r.Int(i) + 1)]);
  return p;
}

}  // namespace

std::string_view BlockTypeShortName(int32_t t) {
  return t >= 0 && t < kBlockTypeCount ? kShort[t] : std::string_view();
}
std::string_view BlockTypeLongName(int32_t t) {
  return t >= 0 && t < kBlockTypeCount ? kLong[t] : std::string_view();
}

// ---------------------------------------------------------------- the model
BlockmodelModel::BlockmodelModel(bool twoModeModel)
    : twoMode(twoModeModel),
      ImageAllowed(101 * 101, kStructuralSet),
      ImagePenalty(101 * 101, 1),
      OutDensity(twoModeModel ? 0.75 : 0.5) {
  // Priorities start as 1, 2, 3 and so on, one per type, so Order() finds no gaps and no clashes
  // in a fresh model.
  for (int32_t t = 0; t < kBlockTypeCount; ++t) {
    Weight[static_cast<size_t>(t)] = 1.0;
    Priority[static_cast<size_t>(t)] = t + 1;
  }
}

void BlockmodelModel::FillImage(uint16_t allowed, int32_t penalty) {
  std::fill(ImageAllowed.begin(), ImageAllowed.end(), allowed);
  std::fill(ImagePenalty.begin(), ImagePenalty.end(), penalty);
}

// Inverts Priority: the index is a priority from 1 and the value the type that holds it. Slot 0 is
// unused and -1 marks a priority nobody holds. When two types claim the same one, the slot becomes
// 99, which BestType skips as larger than the last type, so neither of them can be chosen.
// Priorities outside 1..last+1 are dropped.
std::vector<int32_t> BlockmodelModel::Order() const {
  const int32_t last = LastType();
  std::vector<int32_t> order(static_cast<size_t>(last) + 2, -1);
  for (int32_t t = 0; t <= last; ++t) {
    const int32_t p = Priority[static_cast<size_t>(t)];
    if (p < 1 || p > last + 1) continue;
    int32_t& slot = order[static_cast<size_t>(p)];
    slot = slot == -1 ? t : 99;
  }
  return order;
}

// Exchanges priorities instead of overwriting one, so distinct priorities stay distinct. If type 2
// has priority 3 and type 0 has 1, giving 1 to type 2 hands 3 to type 0. The old value of t must
// still be in place during the loop, which is why t itself is written last.
void BlockmodelModel::SetPriority(int32_t t, int32_t p) {
  if (t < 0 || t > LastType()) return;
  for (int32_t u = 0; u <= LastType(); ++u)
    if (u != t && Priority[static_cast<size_t>(u)] == p)
      Priority[static_cast<size_t>(u)] = Priority[static_cast<size_t>(t)];
  Priority[static_cast<size_t>(t)] = p;
}

// ---------------------------------------------------------------- the matrix
bool BlockmodelMatrix::At(int32_t i, int32_t j) const {
  // The binary search relies on the columns of a row being in ascending order, which BuildLists
  // ensures by sorting the pairs first.
  const auto b = out.begin() + outStart[static_cast<size_t>(i)];
  const auto e = out.begin() + outStart[static_cast<size_t>(i) + 1];
  return std::binary_search(b, e, j);
}

namespace {
// Packs pairs (unit, partner) into one array, where the partners of unit a lie at start[a] up to
// but excluding start[a + 1]. Counts are first stored one slot late and then summed up. For 3
// units and the pairs (1,2), (1,3), (3,1), start becomes 0, 0, 2, 2, 3, so unit 2 has an empty
// range. The extra slot at units + 1 gives the last unit its end.
void BuildLists(int32_t units, std::vector<std::pair<int32_t, int32_t>>& cells,
                std::vector<int32_t>& start, std::vector<int32_t>& list) {
  std::sort(cells.begin(), cells.end());
  start.assign(static_cast<size_t>(units) + 2, 0);
  list.clear();
  list.reserve(cells.size());
  for (const auto& [a, b] : cells) {
    list.push_back(b);
    ++start[static_cast<size_t>(a) + 1];
  }
  for (int32_t i = 1; i <= units + 1; ++i) start[static_cast<size_t>(i)] += start[static_cast<size_t>(i) - 1];
}
}  // namespace

BlockmodelMatrix MakeBlockmodelMatrix(bool twoMode, int32_t rows, int32_t cols,
                                      std::vector<std::pair<int32_t, int32_t>> cells) {
  BlockmodelMatrix m;
  m.twoMode = twoMode;
  m.rows = rows;
  m.cols = cols;
  // Sorting and dropping duplicates makes the matrix 0/1: a cell given twice counts once in the
  // sums. The search for reverse cells further down needs the same order.
  std::sort(cells.begin(), cells.end());
  cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
  m.diagOne.assign(static_cast<size_t>(rows) + 1, 0);
  for (const auto& [i, j] : cells)
    if (i == j) m.diagOne[static_cast<size_t>(i)] = 1;
  std::vector<std::pair<int32_t, int32_t>> byRow = cells;
  BuildLists(rows, byRow, m.outStart, m.out);
  std::vector<std::pair<int32_t, int32_t>> byCol;
  byCol.reserve(cells.size());
  for (const auto& [i, j] : cells) byCol.emplace_back(j, i);
  BuildLists(cols, byCol, m.inStart, m.in);
  if (!twoMode) {
    std::vector<std::pair<int32_t, int32_t>> asym;
    // A cell whose mirror is absent is entered from both ends. For 1 to 2 without 2 to 1, unit 1
    // lists 2 and unit 2 lists 1. HalfMove can then walk the same list whether the unit moves as a
    // row or as a column.
    for (const auto& [i, j] : cells)
      if (i != j && !std::binary_search(cells.begin(), cells.end(), std::make_pair(j, i))) {
        asym.emplace_back(i, j);
        asym.emplace_back(j, i);
      }
    BuildLists(rows, asym, m.asymStart, m.asym);
  } else {
    // Start offsets of zero make the asymmetry ranges empty for the rows of a 2-mode matrix.
    m.asymStart.assign(static_cast<size_t>(rows) + 2, 0);
  }
  return m;
}

// ---------------------------------------------------------------- the evaluator
BlockmodelEvaluator::BlockmodelEvaluator(const BlockmodelMatrix& m, const BlockmodelModel& model)
    : m_(m), model_(model), oneMode_(!m.twoMode), order_(model.Order()) {
  // The whole image is scanned, including cells beyond the clusters in use. A dominant type
  // admitted just there still turns the tracking of sums on, which costs time but does not change
  // a result.
  uint16_t any = 0;
  for (uint16_t set : model.ImageAllowed) any |= set;
  rdoAdmitted_ = (any >> kBlockRdo) & 1u;
  cdoAdmitted_ = (any >> kBlockCdo) & 1u;
  // A row's sum in a block is at most its degree, a column's at most its in-degree.
  for (int32_t i = 1; i <= m.rows; ++i)
    rowStride_ = std::max(rowStride_, static_cast<size_t>(m.outStart[static_cast<size_t>(i) + 1] -
                                                          m.outStart[static_cast<size_t>(i)]) + 1);
  for (int32_t j = 1; j <= m.cols; ++j)
    colStride_ = std::max(colStride_, static_cast<size_t>(m.inStart[static_cast<size_t>(j) + 1] -
                                                          m.inStart[static_cast<size_t>(j)]) + 1);
}

// Rebuilds all counters from the partition and must run before errors are read or moves are tried.
// Cluster numbers have to lie in 1..kR and 1..kC, since they index the member lists unchecked. In
// 1-mode the column side is a copy of the row side, so the given colCl and kC are ignored.
void BlockmodelEvaluator::Set(const BlockPartition& p) {
  p_ = p;
  if (oneMode_) {
    p_.colCl = p_.rowCl;
    p_.kC = p_.kR;
  }
  kR_ = p_.kR;
  kC_ = p_.kC;
  const size_t blocks = static_cast<size_t>(kR_ + 1) * (kC_ + 1);
  rowMembers_.assign(static_cast<size_t>(kR_) + 1, {});
  colMembers_.assign(static_cast<size_t>(kC_) + 1, {});
  rowPos_.assign(static_cast<size_t>(m_.rows) + 1, 0);
  colPos_.assign(static_cast<size_t>(m_.cols) + 1, 0);
  // rowPos_ and colPos_ remember where a unit stands in its cluster's list, which lets HalfMove
  // take it out without a search.
  for (int32_t i = 1; i <= m_.rows; ++i) {
    auto& l = rowMembers_[static_cast<size_t>(p_.rowCl[static_cast<size_t>(i)])];
    rowPos_[static_cast<size_t>(i)] = static_cast<int32_t>(l.size());
    l.push_back(i);
  }
  for (int32_t j = 1; j <= m_.cols; ++j) {
    auto& l = colMembers_[static_cast<size_t>(p_.colCl[static_cast<size_t>(j)])];
    colPos_[static_cast<size_t>(j)] = static_cast<int32_t>(l.size());
    l.push_back(j);
  }
  // rowSum_ holds for row i and column cluster y the ones of that row in that cluster, and colSum_
  // the same for columns towards row clusters. Slot 0 of a cluster dimension stays unused because
  // clusters count from 1.
  rowSum_.assign(static_cast<size_t>(m_.rows + 1) * (kC_ + 1), 0);
  colSum_.assign(static_cast<size_t>(m_.cols + 1) * (kR_ + 1), 0);
  s_.assign(blocks, 0);
  rN_.assign(blocks, 0);
  cN_.assign(blocks, 0);
  diagCells_.assign(blocks, 0);
  diagOnes_.assign(blocks, 0);
  asym_.assign(blocks, 0);
  for (int32_t i = 1; i <= m_.rows; ++i) {
    const int32_t x = p_.rowCl[static_cast<size_t>(i)];
    for (int32_t e = m_.outStart[static_cast<size_t>(i)]; e < m_.outStart[static_cast<size_t>(i) + 1]; ++e) {
      const int32_t j = m_.out[static_cast<size_t>(e)];
      const int32_t y = p_.colCl[static_cast<size_t>(j)];
      // s_ counts the ones of a block. A row adds to rN_ just when its sum leaves zero, so rN_ is
      // the number of rows with at least one 1 in the block; cN_ is the same for columns.
      ++s_[B(x, y)];
      if (rowSum_[static_cast<size_t>(i) * (kC_ + 1) + y]++ == 0) ++rN_[B(x, y)];
      if (colSum_[static_cast<size_t>(j) * (kR_ + 1) + x]++ == 0) ++cN_[B(x, y)];
    }
    const int32_t j = m_.DiagonalOf(i);
    if (j > 0) {
      const int32_t y = p_.colCl[static_cast<size_t>(j)];
      ++diagCells_[B(x, y)];
      diagOnes_[B(x, y)] += m_.diagOne[static_cast<size_t>(i)];
    }
    // Because the lists hold a pair from both ends, a diagonal block counts such a pair twice,
    // while off the diagonal it falls once into (x, y) and once into (y, x).
    if (oneMode_)
      for (int32_t e = m_.asymStart[static_cast<size_t>(i)]; e < m_.asymStart[static_cast<size_t>(i) + 1]; ++e)
        ++asym_[B(x, p_.colCl[static_cast<size_t>(m_.asym[static_cast<size_t>(e)])])];
  }
  // Kept sums cost O(degree) a move, a scan O(cluster size) a block; the histograms are
  // bounded to 16 MB each.
  constexpr size_t kHistogramCells = size_t{1} << 22;
  const auto nnz = static_cast<int64_t>(m_.out.size());
  // Tracking the row maxima pays off for sparse matrices. With 1000 rows, 5000 ones and 4
  // clusters, 20000 is below 1000000, so they are tracked if the histogram also fits. Otherwise
  // MaxRowSum scans the members of the cluster.
  trackRows_ = rdoAdmitted_ && nnz * kR_ < static_cast<int64_t>(m_.rows) * m_.rows &&
               blocks * rowStride_ <= kHistogramCells;
  trackCols_ = cdoAdmitted_ && nnz * kC_ < static_cast<int64_t>(m_.cols) * m_.cols &&
               blocks * colStride_ <= kHistogramCells;
  if (trackRows_) rowHist_.assign(blocks * rowStride_, 0);
  if (trackCols_) colHist_.assign(blocks * colStride_, 0);
  rowMax_.assign(blocks, 0);
  colMax_.assign(blocks, 0);
  if (trackRows_)
    for (int32_t i = 1; i <= m_.rows; ++i)
      for (int32_t y = 1; y <= kC_; ++y)
        StepRowSum(B(p_.rowCl[static_cast<size_t>(i)], y), 0, rowSum_[static_cast<size_t>(i) * (kC_ + 1) + y]);
  if (trackCols_)
    for (int32_t j = 1; j <= m_.cols; ++j)
      for (int32_t x = 1; x <= kR_; ++x)
        StepColSum(B(x, p_.colCl[static_cast<size_t>(j)]), 0, colSum_[static_cast<size_t>(j) * (kR_ + 1) + x]);
  // Constraints by the units and clusters they read.
  for (int side = 0; side < 2; ++side) {
    // These indexes let UnitPenalty and ClusterPenalty look just at the constraints a move can
    // change, instead of going through the whole list at each try.
    unitConstraints_[side].assign(static_cast<size_t>(side == 0 ? m_.rows : m_.cols) + 1, {});
    clusterConstraints_[side].assign(static_cast<size_t>(side == 0 ? kR_ : kC_) + 1, {});
  }
  const int32_t R = m_.rows;
  // In 2-mode the constraints number the rows first and the columns after them: with 5 rows,
  // vertex 7 is column 2.
  auto unitOf = [&](int32_t v, int& side) {
    side = oneMode_ || v <= R ? 0 : 1;
    return side == 0 ? v : v - R;
  };
  for (size_t q = 0; q < model_.constraints.size(); ++q) {
    const BlockConstraint& c = model_.constraints[q];
    const int32_t id = static_cast<int32_t>(q);
    // Kinds 5 and 6 bound a cluster's size: Second is the cluster and First the bound. In 2-mode,
    // numbers above kR mean column clusters, so with kR = 3 a Second of 5 is column cluster 2.
    if (c.Kind >= 5) {
      int side = 0;
      int32_t x = c.Second;
      if (!oneMode_ && x > kR_) {
        side = 1;
        x -= kR_;
      }
      clusterConstraints_[side][static_cast<size_t>(x)].push_back(id);
    } else {
      int side = 0;
      const int32_t u = unitOf(c.First, side);
      unitConstraints_[side][static_cast<size_t>(u)].push_back(id);
      // Kinds 3 and 4 relate two units and are entered under both, so that moving either one
      // re-evaluates them. For kinds 1 and 2 Second is a cluster, not a unit.
      if (c.Kind >= 3) {
        const int32_t w = unitOf(c.Second, side);
        unitConstraints_[side][static_cast<size_t>(w)].push_back(id);
      }
    }
  }
  penalty_ = Penalties();
  pairError_.assign(blocks, 0.0);
  total_ = 0.0;
  // In 1-mode CellPair prices (x, y) and (y, x) together, so just the pairs with x <= y are
  // summed; adding the others would count them twice.
  for (int32_t x = 1; x <= kR_; ++x)
    for (int32_t y = oneMode_ ? x : 1; y <= kC_; ++y) {
      pairError_[B(x, y)] = CellPair(x, y, nullptr, nullptr);
      total_ += pairError_[B(x, y)];
    }
  total_ += penalty_;
}

// Works out, for each type, how many cells contradict it and what that costs, from the kept
// counters instead of the cells. A type that is not admitted, lies beyond LastType or fails the
// minimum size is marked in ruledOut and keeps the error 999999.
void BlockmodelEvaluator::BlockTypeErrors(int32_t x, int32_t y, BlockErrors& e) {
  const size_t b = B(x, y);
  const int64_t nr = RowSize(x), nc = ColSize(y), cells = nr * nc, s = s_[b];
  const int64_t rN = rN_[b], cN = cN_[b];
  const bool diag = oneMode_ && x == y;
  const int64_t d = diag ? diagOnes_[b] : 0;
  // Loops in a 1-mode diagonal block may be all present or all absent at no cost, so the cheaper
  // way to make them uniform is charged. With 5 units, one loop costs 1 and four loops also cost
  // 1.
  const int64_t u = diag ? std::min(d, nr - d) : 0;
  // In 2-mode the cells (i, i) can be left out: their ones are taken off the null count and their
  // zeros off the complete and density counts.
  const bool ignore = !oneMode_ && model_.IgnoreDiagonal;
  const int64_t dOnes = ignore ? diagOnes_[b] : 0;
  const int64_t dZeros = ignore ? diagCells_[b] - diagOnes_[b] : 0;
  const uint16_t allowed = model_.Allowed(x, y);
  const double pen = model_.Penalty(x, y);
  const int64_t m = model_.MinSize;
  for (int32_t t = 0; t < kBlockTypeCount; ++t) {
    e.count[static_cast<size_t>(t)] = 0;
    e.error[static_cast<size_t>(t)] = 999999.0;
    bool out = t > model_.LastType() || ((allowed >> t) & 1u) == 0;
    if (!out)
      switch (t) {
        // The minimum size is tested on the columns for types that make demands on them, and on
        // the rows for the mirrored types. A block that is too small rules the type out altogether
        // instead of pricing it.
        case kBlockRdo: case kBlockCre: case kBlockCfn: out = nc < m; break;
        case kBlockCdo: case kBlockRre: case kBlockRfn: out = nr < m; break;
        default: break;
      }
    e.ruledOut[static_cast<size_t>(t)] = out;
    if (out) continue;
    int64_t count = 0;
    // A block with an empty side skips the counting, so its admitted types keep count 0 and cost
    // nothing.
    if (cells > 0) switch (t) {
        case kBlockNull: count = diag ? (s - d) + u : s - dOnes; break;
        // Off the loops there are cells - nr places and s - d ones. For 4 units with 10 ones, 4 of
        // them loops, this gives 12 - 6 + 0 = 6 missing cells.
        case kBlockCom: count = diag ? (cells - nr) - (s - d) + u : cells - s - dZeros; break;
        case kBlockRdo:
          // The best row's missing ones are charged once per row. In a diagonal block without
          // loops no row can be full, so one cell per row is forgiven: 4 units with a best row of
          // 3 give (4 - 3) * 4 - 4 = 0.
          count = (nc - MaxRowSum(x, y)) * nr - (diag && d == 0 ? nr : 0);
          break;
        case kBlockCdo:
          count = (nr - MaxColSum(x, y)) * nc - (diag && d == 0 ? nc : 0);
          break;
        // Counts the cells lying in an empty row or an empty column, without counting their
        // crossings twice. With 3 rows of which 2 are non-empty and 4 columns of which 3 are, the
        // count is 1 * 3 + 1 * 3 = 6.
        case kBlockReg: count = (nc - cN) * nr + (nr - rN) * cN; break;
        case kBlockRre: count = (nr - rN) * nc; break;
        case kBlockCre: count = (nc - cN) * nr; break;
        // Ones beyond the first in a row are surplus, and an empty row costs its full width. Four
        // ones spread over 2 of 3 rows in a block of 4 columns give 2 + 4 = 6.
        case kBlockRfn: count = (s - rN) + (nr - rN) * nc; break;
        case kBlockCfn: count = (s - cN) + (nc - cN) * nr; break;
        case kBlockDen: {
          // Just a shortfall counts; more ones than the target cost nothing. A diagonal block of 4
          // units without loops has 12 counted cells, so at density 0.5 the target is 6.5 rounded
          // to 6, and 4 ones leave a count of 2.
          const double share = diag ? model_.DiaDensity : model_.OutDensity;
          const int64_t counted = diag && d == 0 ? cells - nr : cells;
          count = std::max<int64_t>(0, DensityTarget(counted, share) - s - dZeros);
          break;
        }
        case kBlockOne: count = s == 0 ? 1 : 0; break;
        case kBlockSym: count = diag ? asym_[b] / 2 : asym_[b]; break;
        default: break;
      }
    e.count[static_cast<size_t>(t)] = count;
    const double w = model_.Weight[static_cast<size_t>(t)];
    double err = 0.0;
    // Error type 2 relates the count to the block's size. The added 1 keeps a perfect block from
    // costing zero, so larger ones are preferred: with weight and penalty 1, a perfect block of 4
    // cells costs 0.25 and one of 20 cells 0.05.
    if (t != kBlockDnc && cells > 0)
      err = model_.ErrorType == 2 ? static_cast<double>(count + 1) * w * pen / static_cast<double>(cells)
                                  : static_cast<double>(count) * w * pen;
    e.error[static_cast<size_t>(t)] = err;
  }
}

BlockErrors BlockmodelEvaluator::Errors(int32_t x, int32_t y) {
  BlockErrors e;
  BlockTypeErrors(x, y, e);
  return e;
}

namespace {
// The largest sum of the units of one cluster towards cluster `other` (sums unit-major).
int32_t LargestSum(const std::vector<int32_t>& units, const std::vector<int32_t>& sums, size_t stride,
                   int32_t other) {
  // Starting from 0 makes an empty cluster yield 0 instead of an undefined maximum.
  int32_t best = 0;
  for (int32_t u : units) best = std::max(best, sums[static_cast<size_t>(u) * stride + static_cast<size_t>(other)]);
  return best;
}
}  // namespace

int32_t BlockmodelEvaluator::MaxRowSum(int32_t x, int32_t y) const {
  return trackRows_ ? rowMax_[B(x, y)]
                    : LargestSum(rowMembers_[static_cast<size_t>(x)], rowSum_, static_cast<size_t>(kC_) + 1, y);
}
int32_t BlockmodelEvaluator::MaxColSum(int32_t x, int32_t y) const {
  return trackCols_ ? colMax_[B(x, y)]
                    : LargestSum(colMembers_[static_cast<size_t>(y)], colSum_, static_cast<size_t>(kR_) + 1, x);
}

namespace {
// The best admissible type by priority: the least error, the smaller priority on ties.
int32_t BestType(const BlockErrors& e, const std::vector<int32_t>& order, int32_t last) {
  // Walks the types from priority 1 upwards and replaces the choice on a strictly smaller error,
  // which is what makes ties go to the earlier priority. The range test drops the -1 and 99
  // entries of Order(). The result is -1 when no type is left, and TypeError then charges
  // kNoTypeError.
  int32_t best = -1;
  for (size_t p = 1; p < order.size(); ++p) {
    const int32_t t = order[p];
    if (t < 0 || t > last || e.ruledOut[static_cast<size_t>(t)]) continue;
    if (best < 0 || e.error[static_cast<size_t>(t)] < e.error[static_cast<size_t>(best)]) best = t;
  }
  return best;
}
double TypeError(const BlockErrors& e, int32_t t) {
  return t < 0 ? kNoTypeError : e.error[static_cast<size_t>(t)];
}
}  // namespace

// Gives the value for the image matrix that suits the chosen type, and 0 where the divisor is 0.
// For density the share of ones is divided by the target share: 6 ones among 12 counted cells at
// density 0.5 give 1.
double BlockmodelEvaluator::BlockValue(int32_t x, int32_t y, int32_t type) const {
  const size_t b = B(x, y);
  const double rows = RowSize(x), cols = ColSize(y), cells = rows * cols;
  const double s = static_cast<double>(s_[b]);
  const bool diag = oneMode_ && x == y;
  const bool noLoops = diag && diagOnes_[b] == 0;
  auto ratio = [](double a, double b2) { return b2 > 0 ? a / b2 : 0.0; };
  switch (type) {
    case kBlockNull: case kBlockDnc: return ratio(s, cells);
    case kBlockCom: return noLoops ? ratio(s, cells - rows) : ratio(s, cells);
    case kBlockRdo: case kBlockCre: case kBlockCfn: return ratio(s, cols);
    case kBlockCdo: case kBlockRre: case kBlockRfn: return ratio(s, rows);
    case kBlockReg: return ratio(s, std::max(rows, cols));
    case kBlockDen: {
      const double g = diag ? model_.DiaDensity : model_.OutDensity;
      return ratio(noLoops ? ratio(s, cells - rows) : ratio(s, cells), g);
    }
    case kBlockOne: return s;
    case kBlockSym: return s == 0 ? 0.0 : 1.0;  // the matrix is 0/1: the sum over the non-zeros
    default: return 0.0;
  }
}

// Chooses the types of a cell and returns their error. Off the diagonal in 1-mode it handles (x,
// y) and (y, x) at once and returns the sum of both. The outputs may be null, as in the search,
// which needs just the error. For 2-mode or diagonal cells b is left untouched.
double BlockmodelEvaluator::CellPair(int32_t x, int32_t y, BlockCellResult* a, BlockCellResult* b) {
  const int32_t last = model_.LastType();
  BlockErrors e1;
  BlockTypeErrors(x, y, e1);
  int32_t t1 = BestType(e1, order_, last);
  if (!oneMode_ || x == y) {
    if (a) *a = {t1, t1 < 0 ? 0 : e1.count[static_cast<size_t>(t1)],
                 t1 >= 0 && model_.ValuesMode == 1 ? BlockValue(x, y, t1) : 0.0};
    return TypeError(e1, t1);
  }
  BlockErrors e2;
  BlockTypeErrors(y, x, e2);
  int32_t t2 = BestType(e2, order_, last);
  // Both cells become symmetric only where both admit it and it costs less in sum.
  if (!e1.ruledOut[kBlockSym] && !e2.ruledOut[kBlockSym] &&
      TypeError(e1, t1) + TypeError(e2, t2) > e1.error[kBlockSym] + e2.error[kBlockSym]) {
    t1 = kBlockSym;
    t2 = kBlockSym;
  }
  if (a) *a = {t1, t1 < 0 ? 0 : e1.count[static_cast<size_t>(t1)],
               t1 >= 0 && model_.ValuesMode == 1 ? BlockValue(x, y, t1) : 0.0};
  if (b) *b = {t2, t2 < 0 ? 0 : e2.count[static_cast<size_t>(t2)],
               t2 >= 0 && model_.ValuesMode == 1 ? BlockValue(y, x, t2) : 0.0};
  return TypeError(e1, t1) + TypeError(e2, t2);
}

double BlockmodelEvaluator::FinalEvaluation(std::vector<BlockCellResult>& cells) {
  // The results are stored by rows from zero: cell (x, y) is at (x - 1) * kC + (y - 1).
  cells.assign(static_cast<size_t>(kR_) * kC_, {});
  double total = 0.0;
  for (int32_t x = 1; x <= kR_; ++x)
    for (int32_t y = oneMode_ ? x : 1; y <= kC_; ++y)
      total += CellPair(x, y, &cells[static_cast<size_t>(x - 1) * kC_ + (y - 1)],
                        &cells[static_cast<size_t>(y - 1) * kC_ + (x - 1)]);
  // The total is summed afresh from the counters, so the rounding that gathers in total_ over many
  // accepted moves does not reach the reported error.
  total_ = total + Penalties();
  return total_;
}

// ---------------------------------------------------------------- constraints
namespace {
// Kind 1 wants the unit in cluster Second, 2 wants it outside, 3 wants two units together, 4 wants
// them apart, and 5 and 6 set a least and a largest size. The size kinds charge by the distance: a
// least size of 4, an actual size of 2 and a penalty of 10 cost 20. Other kinds cost nothing.
double ConstraintCost(const BlockConstraint& c, int32_t clusterFirst, int32_t clusterSecond,
                      bool sameMode, int32_t size) {
  switch (c.Kind) {
    case 1: return clusterFirst != c.Second ? c.Penalty : 0.0;
    case 2: return clusterFirst == c.Second ? c.Penalty : 0.0;
    case 3: return sameMode && clusterFirst != clusterSecond ? c.Penalty : 0.0;
    case 4: return sameMode && clusterFirst == clusterSecond ? c.Penalty : 0.0;
    // Sizes and bounds as a model file may give them: the difference in 64 bits.
    case 5: return size < c.First ? static_cast<double>(int64_t{c.First} - size) * c.Penalty : 0.0;
    case 6: return size > c.First ? static_cast<double>(int64_t{size} - c.First) * c.Penalty : 0.0;
    default: return 0.0;
  }
}
}  // namespace

// Evaluates all constraints from scratch, for the start and the final evaluation; during the
// search Attempt works with differences.
double BlockmodelEvaluator::Penalties() const {
  double sum = 0.0;
  const int32_t R = m_.rows;
  auto cl = [&](int32_t v) {
    if (oneMode_ || v <= R) return p_.rowCl[static_cast<size_t>(v)];
    return p_.colCl[static_cast<size_t>(v - R)];
  };
  for (const BlockConstraint& c : model_.constraints) {
    if (c.Kind >= 5) {
      const int32_t size = oneMode_ || c.Second <= kR_ ? RowSize(c.Second) : ColSize(c.Second - kR_);
      sum += ConstraintCost(c, 0, 0, true, size);
    } else {
      // Row and column clusters are numbered separately, so comparing their numbers would mean
      // nothing. A pair made of a row and a column therefore costs nothing.
      const bool same = oneMode_ || c.Kind <= 2 || ((c.First <= R) == (c.Second <= R));
      sum += ConstraintCost(c, cl(c.First), c.Kind >= 3 ? cl(c.Second) : 0, same, 0);
    }
  }
  return sum;
}

double BlockmodelEvaluator::UnitPenalty(bool column, int32_t unit) const {
  double sum = 0.0;
  const int32_t R = m_.rows;
  auto cl = [&](int32_t v) {
    if (oneMode_ || v <= R) return p_.rowCl[static_cast<size_t>(v)];
    return p_.colCl[static_cast<size_t>(v - R)];
  };
  for (int32_t id : unitConstraints_[column ? 1 : 0][static_cast<size_t>(unit)]) {
    const BlockConstraint& c = model_.constraints[static_cast<size_t>(id)];
    const bool same = oneMode_ || c.Kind <= 2 || ((c.First <= R) == (c.Second <= R));
    sum += ConstraintCost(c, cl(c.First), c.Kind >= 3 ? cl(c.Second) : 0, same, 0);
  }
  return sum;
}

double BlockmodelEvaluator::ClusterPenalty(bool column, int32_t x) const {
  double sum = 0.0;
  const int32_t size = column ? ColSize(x) : RowSize(x);
  for (int32_t id : clusterConstraints_[column ? 1 : 0][static_cast<size_t>(x)])
    sum += ConstraintCost(model_.constraints[static_cast<size_t>(id)], 0, 0, true, size);
  return sum;
}

// ---------------------------------------------------------------- moves
void BlockmodelEvaluator::HalfMove(bool column, int32_t unit, int32_t c) {
  // Moves a unit in one role, as a row or as a column, while the other clustering stands still.
  // The unit's own sums do not change, since they depend on the other side; its contributions
  // shift from cluster o to c, and the sums of the units it is tied to change by one in each of
  // the two.
  const size_t su = static_cast<size_t>(unit);
  if (!column) {
    const int32_t o = p_.rowCl[su];
    const int32_t* sums = &rowSum_[su * (kC_ + 1)];
    for (int32_t y = 1; y <= kC_; ++y) {
      const int32_t r = sums[y];
      if (r == 0) continue;
      s_[B(o, y)] -= r;
      s_[B(c, y)] += r;
      --rN_[B(o, y)];
      ++rN_[B(c, y)];
      StepRowSum(B(o, y), r, 0);
      StepRowSum(B(c, y), 0, r);
    }
    for (int32_t e = m_.outStart[su]; e < m_.outStart[su + 1]; ++e) {
      const int32_t j = m_.out[static_cast<size_t>(e)];
      const int32_t y = p_.colCl[static_cast<size_t>(j)];
      int32_t* cs = &colSum_[static_cast<size_t>(j) * (kR_ + 1)];
      // The step has to be reported with the old sum, before the decrement. cN_ changes just when
      // a column loses its last one towards o or gains its first towards c.
      StepColSum(B(o, y), cs[o], cs[o] - 1);
      if (--cs[o] == 0) --cN_[B(o, y)];
      StepColSum(B(c, y), cs[c], cs[c] + 1);
      if (cs[c]++ == 0) ++cN_[B(c, y)];
    }
    const int32_t j = m_.DiagonalOf(unit);
    // In a 1-mode move the diagonal cell travels in two steps: the row half takes it from (o, o)
    // to (c, o), the column half from there to (c, c).
    if (j > 0) {
      const int32_t y = p_.colCl[static_cast<size_t>(j)];
      --diagCells_[B(o, y)];
      ++diagCells_[B(c, y)];
      diagOnes_[B(o, y)] -= m_.diagOne[su];
      diagOnes_[B(c, y)] += m_.diagOne[su];
    }
    if (oneMode_)
      for (int32_t e = m_.asymStart[su]; e < m_.asymStart[su + 1]; ++e) {
        const int32_t y = p_.colCl[static_cast<size_t>(m_.asym[static_cast<size_t>(e)])];
        --asym_[B(o, y)];
        ++asym_[B(c, y)];
      }
    // The last member fills the gap, so removal takes constant time but the lists keep no order.
    // If the unit is itself the last one, its position is written here and then corrected when it
    // joins the new cluster, so these steps cannot be reordered.
    auto& from = rowMembers_[static_cast<size_t>(o)];
    const int32_t pos = rowPos_[su];
    from[static_cast<size_t>(pos)] = from.back();
    rowPos_[static_cast<size_t>(from.back())] = pos;
    from.pop_back();
    rowPos_[su] = static_cast<int32_t>(rowMembers_[static_cast<size_t>(c)].size());
    rowMembers_[static_cast<size_t>(c)].push_back(unit);
    p_.rowCl[su] = c;
  } else {
    const int32_t o = p_.colCl[su];
    const int32_t* sums = &colSum_[su * (kR_ + 1)];
    for (int32_t x = 1; x <= kR_; ++x) {
      const int32_t r = sums[x];
      if (r == 0) continue;
      s_[B(x, o)] -= r;
      s_[B(x, c)] += r;
      --cN_[B(x, o)];
      ++cN_[B(x, c)];
      StepColSum(B(x, o), r, 0);
      StepColSum(B(x, c), 0, r);
    }
    for (int32_t e = m_.inStart[su]; e < m_.inStart[su + 1]; ++e) {
      const int32_t i = m_.in[static_cast<size_t>(e)];
      const int32_t x = p_.rowCl[static_cast<size_t>(i)];
      int32_t* rs = &rowSum_[static_cast<size_t>(i) * (kC_ + 1)];
      StepRowSum(B(x, o), rs[o], rs[o] - 1);
      if (--rs[o] == 0) --rN_[B(x, o)];
      StepRowSum(B(x, c), rs[c], rs[c] + 1);
      if (rs[c]++ == 0) ++rN_[B(x, c)];
    }
    // A 2-mode column has a diagonal cell just when a row of the same number exists. diagOne is
    // indexed by that row.
    const int32_t i = oneMode_ || unit <= m_.rows ? unit : 0;
    if (i > 0) {
      const int32_t x = p_.rowCl[static_cast<size_t>(i)];
      --diagCells_[B(x, o)];
      ++diagCells_[B(x, c)];
      diagOnes_[B(x, o)] -= m_.diagOne[static_cast<size_t>(i)];
      diagOnes_[B(x, c)] += m_.diagOne[static_cast<size_t>(i)];
    }
    if (oneMode_)
      for (int32_t e = m_.asymStart[su]; e < m_.asymStart[su + 1]; ++e) {
        const int32_t x = p_.rowCl[static_cast<size_t>(m_.asym[static_cast<size_t>(e)])];
        --asym_[B(x, o)];
        ++asym_[B(x, c)];
      }
    auto& from = colMembers_[static_cast<size_t>(o)];
    const int32_t pos = colPos_[su];
    from[static_cast<size_t>(pos)] = from.back();
    colPos_[static_cast<size_t>(from.back())] = pos;
    from.pop_back();
    colPos_[su] = static_cast<int32_t>(colMembers_[static_cast<size_t>(c)].size());
    colMembers_[static_cast<size_t>(c)].push_back(unit);
    p_.colCl[su] = c;
  }
}

// In 1-mode a unit is a row and a column at once, so both halves must run. Between them the two
// clusterings disagree, and no error may be read there.
void BlockmodelEvaluator::Move(bool column, int32_t unit, int32_t c) {
  if (oneMode_) {
    HalfMove(false, unit, c);
    HalfMove(true, unit, c);
  } else {
    HalfMove(column, unit, c);
  }
}

bool BlockmodelEvaluator::Attempt(bool column,
                                  const std::array<std::pair<int32_t, int32_t>, 2>& moves,
                                  int count) {
  // Carries out one or two moves, measures the change in the criterion and keeps it if it is an
  // improvement; otherwise it restores the state. In 1-mode the column flag is dropped, since Move
  // handles both roles.
  const bool col = column && !oneMode_;
  auto clusterOf = [&](int32_t u) {
    return col ? p_.colCl[static_cast<size_t>(u)] : p_.rowCl[static_cast<size_t>(u)];
  };
  std::array<std::pair<int32_t, int32_t>, 2> undo{};
  int32_t touched[2] = {0, 0};
  int nt = 0;
  // Collects the distinct clusters involved. Two slots suffice: a move has a source and a target,
  // and the two moves of an exchange use the same two clusters.
  auto touch = [&](int32_t x) {
    if (nt == 0 || (touched[0] != x && (nt == 1 || touched[1] != x))) touched[nt++] = x;
  };
  for (int q = 0; q < count; ++q) {
    undo[static_cast<size_t>(q)] = {moves[static_cast<size_t>(q)].first, clusterOf(moves[static_cast<size_t>(q)].first)};
    touch(undo[static_cast<size_t>(q)].second);
    touch(moves[static_cast<size_t>(q)].second);
  }
  // Taken before and after the moves, so just the difference matters. A constraint between both
  // exchanged units is summed twice each time, but they are in different clusters before and
  // after, so it cancels out.
  auto penaltyPart = [&]() {
    double sum = 0.0;
    for (int q = 0; q < count; ++q) sum += UnitPenalty(col, moves[static_cast<size_t>(q)].first);
    for (int q = 0; q < nt; ++q) sum += ClusterPenalty(col, touched[q]);
    return sum;
  };
  const bool constrained = !model_.constraints.empty();
  const double before = constrained ? penaltyPart() : 0.0;
  for (int q = 0; q < count; ++q)
    Move(col, moves[static_cast<size_t>(q)].first, moves[static_cast<size_t>(q)].second);
  double delta = constrained ? penaltyPart() - before : 0.0;
  saved_.clear();
  // Prices one block pair again and keeps its former error, so that a rejected attempt can be
  // rolled back without another evaluation.
  auto redo = [&](int32_t x, int32_t y) {
    const size_t idx = PairIndex(x, y);
    const double old = pairError_[idx];
    const double now = oneMode_ && x > y ? CellPair(y, x, nullptr, nullptr) : CellPair(x, y, nullptr, nullptr);
    saved_.emplace_back(idx, old);
    pairError_[idx] = now;
    delta += now - old;
  };
  for (int q = 0; q < nt; ++q) {
    const int32_t a = touched[q];
    if (oneMode_) {
      // The pair of the two touched clusters was already done in the first round. Doing it again
      // would save its new error as the old one, and a rollback would then leave the wrong value.
      // With clusters 2 and 5 of 6, 6 + 5 = 11 pairs are priced.
      for (int32_t y = 1; y <= kR_; ++y)
        if (!(q == 1 && y == touched[0])) redo(a, y);
    } else if (!col) {
      for (int32_t y = 1; y <= kC_; ++y) redo(a, y);
    } else {
      for (int32_t x = 1; x <= kR_; ++x) redo(x, a);
    }
  }
  // The gain must exceed a small share of the total, or rounding noise could pass for progress and
  // keep the search from ending. At a total of 50 the error has to fall by more than 5e-9.
  if (delta < -1e-10 * std::max(1.0, std::fabs(total_))) {
    total_ += delta;
    return true;
  }
  // Undone in reverse order. The counters are integers and come back exactly; total_ was not yet
  // changed.
  for (int q = count - 1; q >= 0; --q)
    Move(col, undo[static_cast<size_t>(q)].first, undo[static_cast<size_t>(q)].second);
  for (const auto& [idx, old] : saved_) pairError_[idx] = old;
  return false;
}

bool BlockmodelEvaluator::TryMove(bool column, int32_t unit, int32_t c) {
  return Attempt(column, {{{unit, c}, {0, 0}}}, 1);
}

bool BlockmodelEvaluator::TrySwap(bool column, int32_t u, int32_t w) {
  const bool col = column && !oneMode_;
  // Both clusters are read before anything moves, since each unit needs the other's original one.
  // An exchange leaves the cluster sizes as they were.
  const int32_t cu = col ? p_.colCl[static_cast<size_t>(u)] : p_.rowCl[static_cast<size_t>(u)];
  const int32_t cw = col ? p_.colCl[static_cast<size_t>(w)] : p_.rowCl[static_cast<size_t>(w)];
  return Attempt(column, {{{u, cw}, {w, cu}}}, 2);
}

// ---------------------------------------------------------------- starts and the search
BlockPartition BlockmodelRandomStart(const BlockmodelMatrix& m, int32_t kR, int32_t kC,
                                     int32_t counter, RandomGenerator& random) {
  // Fills clusters by one of three schemes and then shuffles the units. Scheme 0 gives nearly
  // equal sizes, scheme 1 single units and one large rest, scheme 2 one unit per cluster and the
  // others at random. For 7 units and 3 clusters, scheme 0 gives sizes 2, 3, 2 and scheme 1 gives
  // 1, 1, 5. With k held to n, no cluster starts empty when there are units.
  auto one = [&](int32_t n, int32_t k, int32_t scheme) {
    k = std::max(1, std::min(k, n));
    std::vector<int32_t> p(static_cast<size_t>(n) + 1, 0);
    for (int32_t v = 1; v <= n; ++v) {
      int32_t c = k;
      if (scheme == 0) c = v % k + 1;
      else if (scheme == 1) c = v < k ? v : k;
      else c = v <= k ? v : static_cast<int32_t>(random.Real() * k) + 1;
      p[static_cast<size_t>(v)] = c;
    }
    for (int32_t i = n; i >= 2; --i)
      std::swap(p[static_cast<size_t>(i)], p[static_cast<size_t>(static_cast<int32_t>(random.Real() * i) + 1)]);
    return p;
  };
  BlockPartition p;
  if (!m.twoMode) {
    // The 1-mode start takes its scheme from the counter, so successive repetitions cycle through
    // the three; a 2-mode start draws one for each side. Cluster counts are cut to the number of
    // units.
    p.kR = p.kC = std::min(kR, m.rows);
    p.rowCl = one(m.rows, p.kR, counter % 3);
    p.colCl = p.rowCl;
  } else {
    p.kR = std::min(kR, m.rows);
    p.kC = std::min(kC, m.cols);
    p.rowCl = one(m.rows, p.kR, static_cast<int32_t>(random.Real() * 3));
    p.colCl = one(m.cols, p.kC, static_cast<int32_t>(random.Real() * 3));
  }
  return p;
}

BlockmodelRepetition BlockmodelOptimize(const BlockmodelMatrix& m, const BlockmodelModel& model,
                                        const BlockPartition& start,
                                        const BlockmodelSearchParams& params) {
  RandomGenerator& random = *params.random;
  // A negative search reduction selects the Standard run, which visits units and clusters in their
  // own order; a Fast run uses random permutations.
  const bool standard = params.searchReduction < 0;
  BlockmodelEvaluator E(m, model);
  E.Set(start);
  const bool twoMode = m.twoMode;
  const auto& trace = params.events.trace;
  // Every few thousand tries the caller may end the repetition.
  bool stopped = false;
  int64_t tries = 0;
  // Asks the caller once in 4096 tries, to keep the callback cheap. Once set, stopped stays set,
  // so later phases end at their next try. Without a goOn callback the search runs to its end.
  auto halt = [&] {
    if (++tries % 4096 == 0 && params.events.goOn && !params.events.goOn()) stopped = true;
    return stopped;
  };
  // The move phase of one mode: first improvement, until n x k tries in a row fail.
  std::vector<int32_t> perms[2];
  auto movePhase = [&](bool column) {
    const int32_t n = column ? m.cols : m.rows;
    const int32_t k = column ? E.Partition().kC : E.Partition().kR;
    std::vector<int32_t>& vperm = perms[column ? 1 : 0];
    // Drawn in a Standard run too, although its order is not used there, so the generator advances
    // alike in both. The unit permutation is kept because the exchange pass of the same mode reads
    // it.
    vperm = RandomPermutation(n, random);
    const std::vector<int32_t> cperm = RandomPermutation(k, random);
    if (n < 1) return;
    int64_t fruitless = 0;
    int32_t pos = 0;
    while (fruitless < static_cast<int64_t>(n) * k && !stopped) {
      pos = pos % n + 1;
      const int32_t v = standard ? pos : vperm[static_cast<size_t>(pos)];
      for (int32_t t = 1; t <= k; ++t) {
        const int32_t c = standard ? t : cperm[static_cast<size_t>(t)];
        const BlockPartition& p = E.Partition();
        // Read again for each target, because an accepted move has just changed the unit's
        // cluster.
        const int32_t o = column ? p.colCl[static_cast<size_t>(v)] : p.rowCl[static_cast<size_t>(v)];
        // A cluster's last unit may not leave, so moves cannot empty a cluster. The skipped target
        // still counts as fruitless.
        if (c == o || (column ? E.ColSize(o) : E.RowSize(o)) <= 1) continue;
        if (halt()) return;
        if (!E.TryMove(column, v, c)) continue;
        // Restarts the count so that, once k is added below, a Standard run is left with the tries
        // made after the improvement: with k = 5 and a move to cluster 2, -2 + 5 = 3 stands for
        // clusters 3 to 5.
        fruitless = -c;
        if (trace)
          trace(std::string(!twoMode ? " Move unit " : column ? " Move col unit " : " Move row unit ") +
                std::to_string(v) + " from " + std::to_string(o) + " to " + std::to_string(c) +
                "      error =" + Fixed(E.Total(), 9, 3));
      }
      fruitless += k;
    }
  };
  // The exchange pass of one mode: the first improving exchange ends it.
  auto exchanges = [&](bool column, const std::vector<int32_t>& vperm) {
    // Tries pairs of units from different clusters. As sizes stay the same, an exchange can help
    // where a single move is barred, for example for the only unit of a cluster. False means that
    // no exchange helped or that the run was stopped.
    const int32_t n = column ? m.cols : m.rows;
    for (int32_t a = 1; a < n; ++a)
      for (int32_t b = a + 1; b <= n; ++b) {
        const int32_t v = standard ? a : vperm[static_cast<size_t>(a)];
        const int32_t w = standard ? b : vperm[static_cast<size_t>(b)];
        const BlockPartition& p = E.Partition();
        const auto& cl = column ? p.colCl : p.rowCl;
        const int32_t cv = cl[static_cast<size_t>(v)], cw = cl[static_cast<size_t>(w)];
        if (cv == cw) continue;
        if (halt()) return false;
        if (!E.TrySwap(column, v, w)) continue;
        if (trace)
          trace(std::string(!twoMode ? " Transpose units " : column ? " Transpose cols " : " Transpose rows ") +
                std::to_string(v) + "/" + std::to_string(cv) + " and " + std::to_string(w) + "/" +
                std::to_string(cw) + "      error =" + Fixed(E.Total(), 9, 3));
        return true;
      }
    return false;
  };
  for (;;) {
    // In a Fast run the exchanges visit the units in the order of the pass's permutation.
    movePhase(false);
    if (twoMode && !stopped) movePhase(true);
    if (stopped) break;
    // Decides by chance whether exchanges follow the moves. Draws run from 0 to 99, so a reduction
    // of 100 leaves them out, 30 allows them in 69 of 100 cases and the Standard run's negative
    // value lets them through each time.
    const int32_t r = random.Int(100);
    bool unfinished = false;
    if (r > params.searchReduction) {
      unfinished = exchanges(false, perms[0]);
      if (!unfinished && twoMode) unfinished = exchanges(true, perms[1]);
    }
    // After a successful exchange the moves get another chance; without one the repetition is
    // finished. The loop ends because accepted steps keep lowering the error.
    if (!unfinished) break;
  }
  BlockmodelRepetition result;
  // A stopped repetition still returns the partition reached so far, with its own error.
  result.stopped = stopped;
  result.best = E.Partition();
  std::vector<BlockCellResult> cells;
  result.error = E.FinalEvaluation(cells);
  return result;
}

// ---------------------------------------------------------------- the top ten
bool BlockmodelTopTen::Offer(int32_t repetition, double error, const BlockPartition& p) {
  // When ten are held, an error equal to the last one is refused. Below that, upper_bound places
  // equals behind the earlier ones, so the first found ranks first. Partitions are not compared:
  // the same solution from two repetitions takes two slots.
  if (slots_.size() >= 10 && !(error < slots_.back().error)) return false;
  auto at = std::upper_bound(slots_.begin(), slots_.end(), error,
                             [](double e, const TopTenSlot& s) { return e < s.error; });
  slots_.insert(at, TopTenSlot{repetition, error, p});
  if (slots_.size() > 10) slots_.pop_back();
  return true;
}

// Renumbers the clusters by first appearance, so partitions that differ just in their labels
// become equal: 3, 3, 1, 2 turns into 1, 1, 2, 3. In 2-mode the columns follow the rows, with
// their clusters shifted by kR to keep them apart from the row clusters. The result is indexed
// from 0, unlike rowCl and colCl.
std::vector<int32_t> CanonicalBlockPartition(const BlockPartition& p, bool twoMode) {
  std::vector<int32_t> all(p.rowCl.begin() + 1, p.rowCl.end());
  if (twoMode)
    for (size_t j = 1; j < p.colCl.size(); ++j) all.push_back(p.kR + p.colCl[j]);
  std::vector<int32_t> map(static_cast<size_t>(p.kR + p.kC) + 2, 0), out;
  int32_t next = 0;
  out.reserve(all.size());
  for (int32_t c : all) {
    int32_t& m = map[static_cast<size_t>(c)];
    if (m == 0) m = ++next;
    out.push_back(m);
  }
  return out;
}

}  // namespace omrex

// Generalized blockmodeling without the program's state: the model (admitted block types,
// penalties, weights, priorities, constraints), the 0/1 matrix of a 1-mode or 2-mode
// network, the block errors and the criterion, and the local search with its random starts
// and top ten. The run driver (blockmodel_commands.cpp) fills the model from the windows,
// writes the reports and makes the partitions.
//
// A 1-mode network is handled as a 2-mode one whose row and column units are the same
// vertices with one partition: every move of a vertex is a move of its row and of its
// column. The statistics of every block (number of 1s, non-empty rows and columns, 1s and
// cells on the diagonal, asymmetric cells) are kept up to date by the moves, so the effect
// of a move on the criterion costs O(degree + k x types), not a scan of the matrix. The
// dominant types read the largest row (column) sum of a block: on networks whose mean degree
// is below the mean cluster size it is kept up to date with the number of rows (columns) of
// every sum, in O(degree) a move; on denser ones a scan of the cluster costs less.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/core/random.h"

namespace omrex {

inline constexpr int32_t kBlockTypeCount = 13;  // 0..12; 2-mode uses 0..11
inline constexpr int32_t kImageCapacity = 100;  // clusters per mode
inline constexpr int32_t kMaxBlockConstraints = 1000;
// The penalties of an image cell that the Penalty question accepts (a constraint's penalty
// is any number from 0).
inline constexpr int32_t kLeastCellPenalty = 1;
inline constexpr int32_t kMostCellPenalty = 1000000;
inline constexpr double kNoTypeError = 999998.0;  // a cell without an admissible type

enum BlockType : int32_t {
  kBlockNull = 0, kBlockCom, kBlockRdo, kBlockCdo, kBlockReg, kBlockRre, kBlockCre,
  kBlockRfn, kBlockCfn, kBlockDen, kBlockDnc, kBlockOne, kBlockSym
};

// " - ", "com", ... and "null", "complete", ...
std::string_view BlockTypeShortName(int32_t t);
std::string_view BlockTypeLongName(int32_t t);

struct BlockConstraint {
  int32_t Kind = 1;  // 1..6
  int32_t Penalty = 0;
  int32_t First = 0;
  int32_t Second = 0;
  bool operator==(const BlockConstraint&) const = default;
};

// The model a run reads. Image cells are (r, c) with 1 <= r, c <= 100.
struct BlockmodelModel {
  bool twoMode = false;
  std::array<double, kBlockTypeCount> Weight{};
  std::array<int32_t, kBlockTypeCount> Priority{};
  std::vector<uint16_t> ImageAllowed;  // (r, c) at r * 101 + c
  std::vector<int32_t> ImagePenalty;
  std::vector<BlockConstraint> constraints;
  int32_t ErrorType = 1;  // 1 Constant, 2 Size
  int32_t ValuesMode = 0;  // 0 Without, 1 Averages
  double DiaDensity = 0.75;  // 1-mode diagonal blocks
  double OutDensity = 0.5;   // every other block (2-mode: every block, default 0.75)
  int32_t MinSize = 1;       // of the dominant, regular-by-rows/columns and functional types
  bool IgnoreDiagonal = false;  // 2-mode

  explicit BlockmodelModel(bool twoModeModel = false);
  int32_t LastType() const { return twoMode ? kBlockSym - 1 : kBlockSym; }
  static size_t Cell(int32_t r, int32_t c) { return static_cast<size_t>(r) * 101 + c; }
  uint16_t Allowed(int32_t r, int32_t c) const { return ImageAllowed[Cell(r, c)]; }
  int32_t Penalty(int32_t r, int32_t c) const { return ImagePenalty[Cell(r, c)]; }
  // Every cell of the 100 x 100 image admits the set with the penalty.
  void FillImage(uint16_t allowed, int32_t penalty);
  // For priority p = 1..LastType()+1 the type that holds it: -1 when none, 99 when two do.
  std::vector<int32_t> Order() const;
  // Gives type t the priority p, swapping with the type that held p.
  void SetPriority(int32_t t, int32_t p);
  bool operator==(const BlockmodelModel&) const = default;
};

inline constexpr uint16_t kStructuralSet = (1u << kBlockNull) | (1u << kBlockCom);
inline constexpr uint16_t kRegularSet = kStructuralSet | (1u << kBlockReg);

// The 0/1 matrix. Row units 1..rows, column units 1..cols (1-mode: both the vertices).
struct BlockmodelMatrix {
  bool twoMode = false;
  int32_t rows = 0, cols = 0;
  std::vector<int32_t> outStart, out;    // row unit -> its column units with a 1, ascending
  std::vector<int32_t> inStart, in;      // column unit -> its row units with a 1
  std::vector<int32_t> asymStart, asym;  // 1-mode: vertex -> j <> v with M[v][j] <> M[j][v]
  std::vector<uint8_t> diagOne;          // row unit i: M[i][i] (2-mode: column i)

  bool At(int32_t i, int32_t j) const;
  int32_t DiagonalOf(int32_t i) const { return !twoMode || i <= cols ? i : 0; }
};
// Builds the matrix from its 1-cells (row, column), repeated cells allowed.
BlockmodelMatrix MakeBlockmodelMatrix(bool twoMode, int32_t rows, int32_t cols,
                                      std::vector<std::pair<int32_t, int32_t>> cells);

// A partition of both modes: rowCl[1..rows] in 1..kR, colCl[1..cols] in 1..kC (1-mode:
// colCl == rowCl, kC == kR).
struct BlockPartition {
  int32_t kR = 0, kC = 0;
  std::vector<int32_t> rowCl, colCl;
  bool operator==(const BlockPartition&) const = default;
};

// The result of one cell after a final evaluation.
struct BlockCellResult {
  int32_t type = -1;
  int64_t count = 0;
  double value = 0.0;
};

// The counts and errors of every type of one block (1-mode: block X x Y), for tests and
// the report. ruledOut[t]: not admitted or failing its size condition.
struct BlockErrors {
  std::array<int64_t, kBlockTypeCount> count{};
  std::array<double, kBlockTypeCount> error{};
  std::array<bool, kBlockTypeCount> ruledOut{};
};

// The evaluator: the statistics of the current partition kept up to date by moves.
class BlockmodelEvaluator {
 public:
  BlockmodelEvaluator(const BlockmodelMatrix& m, const BlockmodelModel& model);
  // Sets the partition (every cluster number in range) and evaluates from scratch.
  void Set(const BlockPartition& p);
  const BlockPartition& Partition() const { return p_; }
  int32_t RowSize(int32_t x) const { return static_cast<int32_t>(rowMembers_[x].size()); }
  int32_t ColSize(int32_t y) const { return static_cast<int32_t>(colMembers_[y].size()); }
  // The total error: cells plus constraint penalties.
  double Total() const { return total_; }
  // Whether the largest row and column sums of the blocks are kept by the moves.
  bool KeepsRowSums() const { return trackRows_; }
  bool KeepsColSums() const { return trackCols_; }
  // The criterion recomputed from the statistics, filling the per-cell results.
  double FinalEvaluation(std::vector<BlockCellResult>& cells);
  BlockErrors Errors(int32_t x, int32_t y);

  // Tries moving a row unit (1-mode: a vertex) or a column unit to cluster c, or exchanging
  // the clusters of two units of one mode; keeps the change when the total drops by more
  // than rounding, else undoes it. Returns whether it was kept.
  bool TryMove(bool column, int32_t unit, int32_t c);
  bool TrySwap(bool column, int32_t u, int32_t w);

 private:
  struct Stats;
  void HalfMove(bool column, int32_t unit, int32_t c);
  void Move(bool column, int32_t unit, int32_t c);
  double CellPair(int32_t x, int32_t y, BlockCellResult* a, BlockCellResult* b);
  void BlockTypeErrors(int32_t x, int32_t y, BlockErrors& e);
  double BlockValue(int32_t x, int32_t y, int32_t type) const;
  int32_t MaxRowSum(int32_t x, int32_t y) const;
  int32_t MaxColSum(int32_t x, int32_t y) const;
  // A row (column) of block b whose sum goes from one value to another (0: not counted).
  void StepRowSum(size_t b, int32_t from, int32_t to) {
    if (trackRows_) StepHistogram(&rowHist_[b * rowStride_], rowMax_[b], from, to);
  }
  void StepColSum(size_t b, int32_t from, int32_t to) {
    if (trackCols_) StepHistogram(&colHist_[b * colStride_], colMax_[b], from, to);
  }
  // h[v]: the rows of one block with sum v; max the largest v with h[v] > 0, or 0. A removed
  // largest sum scans down at most its value, which the moved unit's degree bounds.
  static void StepHistogram(int32_t* h, int32_t& max, int32_t from, int32_t to) {
    if (to > 0) {
      ++h[to];
      if (to > max) max = to;
    }
    if (from > 0 && --h[from] == 0 && from == max)
      while (max > 0 && h[max] == 0) --max;
  }
  double Penalties() const;
  double UnitPenalty(bool column, int32_t unit) const;
  double ClusterPenalty(bool column, int32_t c) const;
  bool Attempt(bool column, const std::array<std::pair<int32_t, int32_t>, 2>& moves, int count);
  size_t B(int32_t x, int32_t y) const { return static_cast<size_t>(x) * (kC_ + 1) + y; }
  // The unordered cell pair of a 1-mode pair (x <= y) or the 2-mode cell.
  size_t PairIndex(int32_t x, int32_t y) const {
    return oneMode_ && x > y ? B(y, x) : B(x, y);
  }

  const BlockmodelMatrix& m_;
  const BlockmodelModel& model_;
  bool oneMode_;
  std::vector<int32_t> order_;
  BlockPartition p_;
  int32_t kR_ = 0, kC_ = 0;
  std::vector<std::vector<int32_t>> rowMembers_, colMembers_;
  std::vector<int32_t> rowPos_, colPos_;
  // rowSum[i * (kC+1) + y]: 1s of row unit i in column cluster y; colSum[j * (kR+1) + x].
  std::vector<int32_t> rowSum_, colSum_;
  // Per block (x, y): 1s, rows and columns with a 1, diagonal cells and 1s, asymmetric cells.
  std::vector<int64_t> s_;
  std::vector<int32_t> rN_, cN_, diagCells_, diagOnes_, asym_;
  // With row- (column-) dominant blocks in the model and a sparse enough network: per block
  // the number of its rows (columns) of every sum from 1 to the largest degree, and the
  // largest sum.
  bool rdoAdmitted_ = false, cdoAdmitted_ = false;
  bool trackRows_ = false, trackCols_ = false;
  size_t rowStride_ = 1, colStride_ = 1;
  std::vector<int32_t> rowHist_, colHist_;
  std::vector<int32_t> rowMax_, colMax_;
  std::vector<double> pairError_;
  std::vector<std::vector<int32_t>> unitConstraints_[2], clusterConstraints_[2];
  double penalty_ = 0.0;
  double total_ = 0.0;
  // Undo buffer of the pairs a tried change recomputed.
  std::vector<std::pair<size_t, double>> saved_;
};

// The events of a search that the driver reports.
struct BlockmodelSearchEvents {
  // " Move unit ..." / " Transpose units ..." trace lines; empty: no trace.
  std::function<void(const std::string&)> trace;
  // Asked every few thousand tries of a repetition: false ends the repetition with the
  // partition reached.
  std::function<bool()> goOn;
};

struct BlockmodelSearchParams {
  int32_t searchReduction = -1;  // -1 Standard, 0..100 Fast
  RandomGenerator* random = nullptr;
  BlockmodelSearchEvents events;
};

// The random starting partition of a repetition (counter from 1), k clusters (2-mode kR
// row and kC column clusters); every cluster gets a member, so k <= units.
BlockPartition BlockmodelRandomStart(const BlockmodelMatrix& m, int32_t kR, int32_t kC,
                                     int32_t counter, RandomGenerator& random);

// One repetition: local search from start by moves and exchanges; returns the best
// partition reached and its error.
struct BlockmodelRepetition {
  BlockPartition best;
  double error = 0.0;
  bool stopped = false;  // goOn ended the repetition
};
BlockmodelRepetition BlockmodelOptimize(const BlockmodelMatrix& m, const BlockmodelModel& model,
                                        const BlockPartition& start,
                                        const BlockmodelSearchParams& params);

// The best ten solutions of a run, in increasing error; equal errors keep their order.
struct TopTenSlot {
  int32_t repetition = 0;
  double error = 0.0;
  BlockPartition partition;
};
class BlockmodelTopTen {
 public:
  // Stores a solution when it is better than the tenth; false when it is not stored.
  bool Offer(int32_t repetition, double error, const BlockPartition& p);
  const std::vector<TopTenSlot>& Slots() const { return slots_; }
  bool Empty() const { return slots_.empty(); }
  double BestError() const { return slots_.front().error; }

 private:
  std::vector<TopTenSlot> slots_;
};

// Canonical numbering of a combined partition (clusters in order of first occurrence).
std::vector<int32_t> CanonicalBlockPartition(const BlockPartition& p, bool twoMode);

}  // namespace omrex

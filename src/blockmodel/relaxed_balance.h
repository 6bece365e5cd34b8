// Partitioning of signed networks by relaxed balance: every block (a row cluster with a
// column cluster) is fitted as positive, negative or null, and the error of a partition is
// the sum of its block errors. One engine serves the 1-mode search, the 2-mode search
// (rows and columns clustered apart) and the prespecified forms, whose block types are
// given and whose vertices may be pinned to clusters, kept out of clusters, and whose
// clusters may have least and greatest sizes. Functions of their inputs: the commands of
// signed_commands.cpp make the objects, report and log lines.
//
// Block sums are kept incrementally: a tried move costs the vertex's degree once and k per
// candidate cluster, and the total error of a candidate is summed from the k x k block
// sums (with the choice of null blocks).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "blockmodel/signed_balance.h"
#include "model/core/random.h"

namespace omrex {

// A prescribed block type of the signed models (the generalized models have their own,
// BlockType).
enum class SignedBlockType : uint8_t { Free, Positive, Negative, Null };

// The prescribed type of a grid cell's text: "0" null, "P" positive, "N" negative,
// anything else free.
SignedBlockType BlockTypeOfCell(const std::string& text);

// Where null blocks may lie (1-mode; the 2-mode search places them anywhere).
enum NullLocation : int32_t { NullAnywhere = 0, NullOnDiagonal = 1, NullOffDiagonal = 2 };

// The constraints of the prespecified forms; an empty array is a switch turned off.
struct SignedConstraints {
  std::vector<int32_t> pins;      // [1..n]: a value other than 0 pins the vertex to it
  std::vector<int32_t> forbids;   // [1..n]: a value other than 0 is a cluster it may not join
  std::vector<double> minSizes;   // [1..K]: rounded, the least size of each cluster
  std::vector<double> maxSizes;   // [1..K]: rounded, the greatest size (0: none)
  bool any() const {
    return !pins.empty() || !forbids.empty() || !minSizes.empty() || !maxSizes.empty();
  }
};

struct RelaxedBalanceParams {
  int32_t repetitions = 1;  // at least 1
  int32_t nullBlocks = 0;   // z (not in the prespecified forms)
  int32_t minSize = 1;      // rows' (1-mode: every cluster's) minimum size
  int32_t minColSize = 1;   // 2-mode: the columns' minimum size
  bool diagonalPositive = false;         // 1-mode: a diagonal block is positive or null
  int32_t nullLocation = NullAnywhere;   // 1-mode; any other value: no null blocks
  double penalty = 0.01;
  double alpha = 0.5;
  // 2-mode: vertices 1..rows are the rows, the rest the columns; 0 for a 1-mode network.
  int32_t rows = 0;
  // Prespecified: the block types, row-major over row clusters by column clusters (in
  // 2-mode by column index), and the constraints.
  bool prespecified = false;
  std::vector<SignedBlockType> types;
  SignedConstraints constraints;
  // The given partition meets the constraints already (its repair was reported apart).
  bool startRepaired = false;

  RandomGenerator* random = nullptr;  // required
  std::function<void()> reseed;       // where the search reseeds (each sweep); may be empty
  // Each repetition that reaches a new best or stores a further partition, with its
  // error, and the number of each repetition as it starts.
  std::function<void(int32_t repetition, double error)> improved;
  std::function<void(int32_t repetition)> progress;
  // Asked before each repetition from the second: false ends the search there.
  std::function<bool(int32_t repetition)> goOn;
};

// The clusters of a partition for the relaxed searches: k1 row clusters and k2 column
// clusters (1-mode: k1 = k2 = k).
struct BlockShape {
  int32_t k1 = 0, k2 = 0;
  bool twoMode = false;
};

// Checks a partition against the network's modes; an empty text when it fits, else the
// message that refuses it. 2-mode: every column's cluster above every row's, at least as
// many row (column) vertices as row (column) clusters, no line inside one mode.
std::string CheckRelaxedPartition(const SignedLines& L, const std::vector<int32_t>& p,
                                  int32_t rows, BlockShape& shape);

// The block sums of a partition and the errors the search sees.
struct BlockAnalysis {
  BlockShape shape;
  std::vector<int32_t> rowSizes;   // [1..k1]
  std::vector<int32_t> colSizes;   // [1..k2] (1-mode: the same as rowSizes)
  std::vector<double> pos, neg;    // row-major k1 x k2
  std::vector<bool> null;          // blocks chosen (or prescribed) null
  std::vector<double> errors;      // each block's error
  double total = 0.0;
  double Pos(int32_t i, int32_t j) const { return pos[Index(i, j)]; }
  double Neg(int32_t i, int32_t j) const { return neg[Index(i, j)]; }
  size_t Index(int32_t i, int32_t j) const {
    return static_cast<size_t>(i - 1) * static_cast<size_t>(shape.k2) + static_cast<size_t>(j - 1);
  }
};
BlockAnalysis AnalyseBlocks(const SignedLines& L, const std::vector<int32_t>& p,
                            const BlockShape& shape, const RelaxedBalanceParams& params);

struct RelaxedBalanceResult {
  std::vector<int32_t> start;        // the given partition as repaired (prespecified)
  bool startModified = false;        // the repair changed it
  std::vector<int32_t> first;        // the first best partition
  std::vector<std::vector<int32_t>> further;  // further best partitions in list order
  double best = 0.0;
  double initial = 0.0;              // error of the given (repaired) partition
  int64_t attraction = 0;            // repetitions that reached the best error
  int32_t repetitions = 0;           // the repetitions run (fewer when goOn stopped them)
  bool stopped = false;
};

// The search of relaxed balance from the given partition (values 1..k; 2-mode rows
// 1..k1, columns k1 + 1..k1 + k2) and R - 1 random balanced starts.
RelaxedBalanceResult RelaxedBalanceSearch(const SignedLines& L, const std::vector<int32_t>& start,
                                          const BlockShape& shape,
                                          const RelaxedBalanceParams& params);

// The repair of one mode of a partition to its constraints: vertices from..to, clusters
// c0..c1. Sizes are indexed by cluster number. True when it changed the partition or left
// a cluster below its minimum.
bool EnforceSignedConstraints(std::vector<int32_t>& p, std::vector<int32_t>& sizes,
                              int32_t from, int32_t to, int32_t c0, int32_t c1, int32_t minSize,
                              const SignedConstraints& c, RandomGenerator& random,
                              const std::function<void()>& reseed);

// The constraints that no repair can meet, as a message naming the vertex; empty when
// none: a pin or forbid outside the vertex's mode's clusters, a pin equal to its forbid,
// a forbid in a mode of one cluster.
std::string CheckConstraintRanges(const SignedConstraints& c, int32_t n, int32_t rows,
                                  const BlockShape& shape);

}  // namespace omrex

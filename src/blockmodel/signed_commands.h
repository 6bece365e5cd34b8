// The commands that partition signed networks (structural and relaxed balance, free and
// prespecified) and the signed panel's run. Each works on the current network and
// partition, makes its objects, report block and log line, and refuses what it cannot
// index with a warning and no new object.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/replay/command_record.h"

namespace omrex {

// Structural balance (BALANCE). repetitions 0 measures the current partition only.
bool StructuralBalancePartition(int32_t repetitions, int32_t minSize, double alpha);

// Relaxed balance of a 1-mode network (BALANCE1P with diagonalPositive, else BALANCE1M).
struct RelaxedBalance1ModeArgs {
  int32_t repetitions = 1000;
  int32_t nullBlocks = 0;
  int32_t minSize = 1;
  bool diagonalPositive = false;
  int32_t nullLocation = 0;
  double penalty = 0.01;
  double alpha = 0.5;
};
bool RelaxedBalance1Mode(const RelaxedBalance1ModeArgs& a);

// Relaxed balance of a 2-mode network (BALANCE2M).
struct RelaxedBalance2ModeArgs {
  int32_t repetitions = 1000;
  int32_t nullBlocks = 0;
  int32_t minRowSize = 1;
  int32_t minColSize = 1;
  double penalty = 0.01;
  double alpha = 0.5;
};
bool RelaxedBalance2Mode(const RelaxedBalance2ModeArgs& a);

// The prescribed model of a prespecified run: the block types as grid rows of one
// character per column ("P", "N", "0", anything else free), and which constraints are on.
struct SignedModel {
  std::vector<std::string> rows;
  bool use2ndP = false, use3rdP = false, use1stV = false, use2ndV = false;
};
// The model the signed panel holds now: its grid for k1 x k2 blocks and its switches.
SignedModel PanelSignedModel(int32_t k1, int32_t k2);

// Prespecified relaxed balance (BALANCE1M_PRE, BALANCE2M_PRE); minColSize is used in
// 2-mode only. The model's constraint objects are the second and third partition, the
// current vector and the second vector.
struct PrespecifiedBalanceArgs {
  int32_t repetitions = 1000;
  int32_t minSize = 1;
  int32_t minColSize = 1;
  double penalty = 0.01;
  double alpha = 0.5;
};
bool PrespecifiedBalance(bool twoMode, const PrespecifiedBalanceArgs& a, const SignedModel& model);

// The signed panel's "RUN": checks the current network and partition and runs the search
// its fields choose; refreshes the selectors.
bool RunSignedPartitioning();

std::span<const CommandRecord> SignedCommands();

}  // namespace omrex

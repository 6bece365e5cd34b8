// Comparing two partitions: the crosstabulation with chi-square, Cramer's V, Rajski's
// information coefficients and the Adjusted Rand Index, or Spearman's rank correlation of
// the class numbers. A pair of values counts only when neither is a missing code.
#pragma once

#include <cstdint>

#include "model/commands/partition_logs.h"
#include "model/commands/partition_pair_ops.h"
#include "model/core/records.h"

namespace omrex {

// Partitions > Info: the selection check ("Select two different partitions of same
// dimensions first!" when CurrentPartition and second are missing, equal or of different
// dimensions), then PartitionsInfo({CurrentPartition, second}, comparison).
bool AskPartitionsInfo(const clu1* second, PartitionComparison comparison);

// Crosstab: "Cramer's V, Rajski, Adjusted Rand Index" (C1 = c.first rows, C2 = c.second
// columns); Rank: "Spearman Rank Correlation". Results in the report and
// ReportedConstants[1..5]; the log line INFO2CLU + the comparison's number. Statistics that
// cannot be computed (an empty table, one class, a zero entropy, fewer than two pairs) are
// left out. Two partitions that are not distinct
// objects of one dimension are refused with "Partitions must be of same dimensions!".
// False when refused, also when the table is too large ("Number of clusters too large.
// Crosstabulation not possible."). Classes are counted in maps: O(n log n) plus the cells
// of the table for the chi-square.
bool PartitionsInfo(const PartitionPair& c, PartitionComparison comparison);

}  // namespace omrex

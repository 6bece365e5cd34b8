// Conversions between vectors, partitions and permutations: a vector ordered into a
// permutation, classified into a partition by thresholds, by a first threshold and a step
// or by truncation; a partition or a permutation copied into a vector; and a vector read
// through a partition or a permutation (functional composition).
//
// The pure functions below compute the values; the commands (conversions_commands.cpp)
// read the current objects, make the result, its label, report and log lines. Every
// conversion is linear in the dimension, apart from the ordering (n log n).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/text/text_routines.h"

namespace omrex {

// Largest number of classes "#k" may ask for.
inline constexpr int32_t MaxVectorClassCount = 100000;

// The vertex numbers 1..n ordered by ascending value of values[1..n] (index 0 unused),
// equal values in the order of the heap sort. The result has index 0 unused.
std::vector<int32_t> VectorOrder(const std::vector<double>& values, int32_t n);

// The thresholds text of "#k": lo + b (hi - lo) / (k - 1) for b = 0..k-2, each written
// with FormatReal(form, 23, 5, 14, x, 0.00001) and one blank; lo and hi the smallest and
// largest value of values[1..n] that counts (every value with ignoreMissing, else those
// below MissingValue - 1). Empty for k <= 1 or when no value counts.
std::string ClassCountThresholds(const std::vector<double>& values, int32_t n, int32_t k,
                                 bool ignoreMissing, RealForm form);

// The class of a value truncated: |integer part| (towards zero); MissingValue - 1 for a
// value whose integer part lies outside the Integer range, or that is not a number.
int32_t TruncatedClass(double x);

// R[v] := values[index[v]] when index[v] lies in 1..dimension of values, else RealInfinity;
// v = 1..n, index 0 unused in both.
std::vector<double> ComposeIndexVector(const std::vector<int32_t>& index, int32_t n,
                                       const std::vector<double>& values, int32_t valuesDimension);

}  // namespace omrex

// Pieces shared by the vector commands (vector_ops.cpp, vector_pair_ops.cpp): the missing
// test, the label tail of a result, and the creation of a result. The commands run inside
// the command frame, which disposes a result left behind by a failure.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "model/core/constants.h"
#include "model/core/records.h"

namespace omrex::vecops {

// True when a component takes part in a command: any value with IgnoreMissing, otherwise
// a value below MissingValue - 1 (NaN never).
inline bool IsUsed(double v, bool ignoreMissing) { return ignoreMissing || v < MissingValue - 1; }

// True for a vector whose value array covers its dimension.
bool IsUsable(const vec* v);

// How the value of a one-component result is written in its label: the short form
// (Str(v:0:0) when within 1e-6 of an integer, else 6 decimals), the option form
// (FormatReal with 6 decimals, 8 digits, threshold 1e-6), or as an integer.
enum class ScalarForm { Short, Option, Integer };
std::string ShortForm(double v);
std::string OptionForm(double v);
// " (" + dimension + ")", or " (Scalar, " + value + ")" for one component.
std::string Tail(const vec& w, ScalarForm form);

// A new vector of dimension n appended to VectorList and made current.
vec& NewResult(int32_t n);

// Labels a result: its number, the description and the tail.
void LabelResult(vec& w, const std::string& description, ScalarForm form);

// Mean and standard deviation (divisor count) of the used components v[1..n], two passes
// in extended precision.
struct MeanDeviation {
  int64_t count = 0;
  double mean = 0.0;
  double deviation = 0.0;
};
MeanDeviation MeanAndDeviation(const double* v, int32_t n, bool ignoreMissing);

}  // namespace omrex::vecops

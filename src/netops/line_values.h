// Line-value transforms: every line value replaced by a function of it (a constant, the
// scalar of a vector, or a function alone), the line values written into the line labels,
// and the recoding of line values by classes.
//
// The commands (line_values_commands.h) work in the network command frame
// (network_command.h) on the network they are given (the menu and replay pass
// CurrentNetwork): they change it or a copy of it, label and log the result.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/core/normalize_kind.h"
#include "model/core/constants.h"
#include "model/core/records.h"

namespace omrex {

// ---------------------------------------------------------------- algorithms
enum class LineValueOp : uint8_t {
  Multiply,  // v * x
  Add,       // v + x
  Subtract,  // v - x
  Divide,    // v / x; unchanged when x = 0
  Min,       // x when v > x
  Max,       // x when v < x
  Abs,
  One,       // 1
  Sign,      // 1 above 0, -1 below, 0 stays 0
  AbsSqrt,   // sqrt(|v|)
  Truncate,  // toward 0
  Exp,
  Ln,
  Power,     // exp(x ln v)
};

// The new value of a line of value v.
double TransformedLineValue(LineValueOp op, double v, double x);

// Why a transform refuses a network, before it changes anything.
enum class LineValueRefusal : uint8_t {
  None,
  NotPositive,  // Ln, Power: a value of 0 or less ("Line values must be positive!")
  TooLarge,     // Power: ln(v) * x above 25 ("Line value or exponent too large!")
  ExpTooLarge,  // Exp: a value above 25 ("Line values must be smaller than 25!")
};
// Checks every line of N for the transform; one pass.
LineValueRefusal CheckLineValues(const net1& N, LineValueOp op, double x);
// The warning of a refusal (empty for None).
std::string RefusalText(LineValueRefusal r);

// The divisor of the normalisation: the sum of the values, or the largest value starting
// from -RealInfinity (so a network without lines gives -RealInfinity). One pass.
double NormalizationDivisor(const net1& N, NormalizeKind kind);
// The values a division by zero gives (the Options values "x / 0 =" and "0 / 0 =").
struct DivisionByZero {
  double nonZero = MissingValue;  // x / 0 with x != 0
  double zero = MissingValue;     // 0 / 0
};
// v / c; for c = 0 the value byZero gives.
double NormalizedLineValue(double v, double c, const DivisionByZero& byZero);

// The label text that carries a line's value (VALTOLAB): when label holds " l " (the first
// occurrence), the label up to that " l ", the value in double quotes, and what follows the
// field after " l " (a word or a quoted text; at most 300 characters of it); otherwise the
// label, " l " and the value in double quotes. The value is written with decimals decimals.
std::string ValueInLineLabel(std::string_view label, double value, int decimals);

// The class of x among ascending boundaries b[1..m]: the smallest c with x <= b[c+1], m
// when x exceeds every boundary (FindClassIndex). Binary search when b is ascending, the
// scan of FindClassIndex otherwise.
class LineValueClasses {
 public:
  explicit LineValueClasses(const std::vector<double>& b, int32_t m);
  int32_t ClassOf(double x) const;

 private:
  const std::vector<double>& b_;
  int32_t m_;
  bool ascending_;
};

// The number of lines of N in each class 0..m of the boundaries b[1..m] (LineValueClasses).
std::vector<int64_t> LineValueFrequencies(const net1& N, const std::vector<double>& b, int32_t m);
// The value of every line of N becomes the number of its class, from 1.
void RecodeLineValues(kaz N, const std::vector<double>& b, int32_t m);

}  // namespace omrex

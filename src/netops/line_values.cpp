/*
 * Computes new line values from old ones and decides beforehand whether a network can take a
 * transform. For Exp, Ln and Power, CheckLineValues has to come before TransformedLineValue, which
 * guards neither the domain of the logarithm nor the size of the result. Normalisation also takes
 * two passes, one to find the divisor and one to divide. The frequency count and the recoding both
 * classify through LineValueClasses, so with the same boundaries a line is counted in the class it
 * is recoded to.
 */
#include "netops/line_values.h"

#include <algorithm>
#include <cmath>

#include "model/core/network.h"
#include "model/text/text_routines.h"

namespace omrex {

double TransformedLineValue(LineValueOp op, double v, double x) {
  switch (op) {
    case LineValueOp::Multiply: return v * x;
    case LineValueOp::Add: return v + x;
    case LineValueOp::Subtract: return v - x;
    case LineValueOp::Divide: return x == 0 ? v : v / x;
    case LineValueOp::Min: return v > x ? x : v;
    case LineValueOp::Max: return v < x ? x : v;
    case LineValueOp::Abs: return std::fabs(v);
    case LineValueOp::One: return 1.0;
    // The last v is 0 or NaN, and either passes through unchanged.
    case LineValueOp::Sign: return v > 0 ? 1.0 : v < 0 ? -1.0 : v;
    case LineValueOp::AbsSqrt: return std::sqrt(std::fabs(v));
    case LineValueOp::Truncate: return std::trunc(v);
    case LineValueOp::Exp: return std::exp(v);
    case LineValueOp::Ln: return std::log(v);
    case LineValueOp::Power: return std::exp(x * std::log(v));
  }
  return v;
}

LineValueRefusal CheckLineValues(const net1& N, LineValueOp op, double x) {
  if (op != LineValueOp::Exp && op != LineValueOp::Ln && op != LineValueOp::Power)
    return LineValueRefusal::None;
  bool notPositive = false, tooLarge = false;
  ForEachLine(&N, [&](const lines* l) {
    const double v = l->val;
    if (op == LineValueOp::Exp) {
      if (v > 25) tooLarge = true;
      return;
    }
    if (v <= 0)
      notPositive = true;
    else if (op == LineValueOp::Power && std::log(v) * x > 25)
      tooLarge = true;
  });
  // When a network has both kinds of bad value, the warning about values that are not positive
  // wins.
  if (notPositive) return LineValueRefusal::NotPositive;
  if (tooLarge) return op == LineValueOp::Exp ? LineValueRefusal::ExpTooLarge : LineValueRefusal::TooLarge;
  return LineValueRefusal::None;
}

std::string RefusalText(LineValueRefusal r) {
  switch (r) {
    case LineValueRefusal::None: return {};
    case LineValueRefusal::NotPositive: return "Line values must be positive!";
    case LineValueRefusal::TooLarge: return "Line value or exponent too large!";
    case LineValueRefusal::ExpTooLarge: return "Line values must be smaller than 25!";
  }
  return {};
}

double NormalizationDivisor(const net1& N, NormalizeKind kind) {
  // Starting below every finite value lets an all-negative network give its true maximum: for -3
  // and -1 the divisor is -1.
  double c = kind == NormalizeKind::Sum ? 0.0 : -RealInfinity;
  ForEachLine(&N, [&](const lines* l) {
    if (kind == NormalizeKind::Sum)
      c += l->val;
    else if (l->val > c)
      c = l->val;
  });
  return c;
}

double NormalizedLineValue(double v, double c, const DivisionByZero& byZero) {
  if (c != 0) return v / c;
  return v != 0 ? byZero.nonZero : byZero.zero;
}

std::string ValueInLineLabel(std::string_view label, double value, int decimals) {
  const std::string quoted = "\"" + RealStr(value, 0, decimals) + "\"";
  const size_t a = label.find(" l ");
  if (a == std::string_view::npos) return std::string(label) + " l " + quoted;
  // The field after " l " (a word, or a text between one delimiter character) is replaced.
  size_t pos = a + 4;  // 1-based position of the character after " l "
  std::string_view field;
  NextField(label, pos, field);
  std::string rest;
  if (pos <= label.size()) rest = CodePointPrefix(label.substr(pos - 1), 300);
  // For "a l b c" the part kept is "a l ", so only the field b gives way to the quoted value.
  return std::string(label.substr(0, a + 3)) + quoted + rest;
}

// Holds b by reference, so the vector must outlive this object. Element 0 is not a boundary, hence
// m is capped at size - 1.
LineValueClasses::LineValueClasses(const std::vector<double>& b, int32_t m)
    : b_(b), m_(std::max<int32_t>(0, std::min<int32_t>(m, static_cast<int32_t>(b.size()) - 1))) {
  ascending_ = std::is_sorted(b_.begin() + 1, b_.begin() + 1 + m_);
}

int32_t LineValueClasses::ClassOf(double x) const {
  if (!ascending_) {
    int32_t c = 0;
    while (c < m_ && x > b_[static_cast<size_t>(c) + 1]) ++c;
    return c;
  }
  // The first boundary not below x; the scan stops at the same one.
  const auto first = b_.begin() + 1, last = b_.begin() + 1 + m_;
  // With boundaries 1, 5, 10, the value 5 gives class 1, 7 gives 2 and 11 gives 3.
  return static_cast<int32_t>(std::lower_bound(first, last, x) - first);
}

std::vector<int64_t> LineValueFrequencies(const net1& N, const std::vector<double>& b, int32_t m) {
  const LineValueClasses classes(b, m);
  // There are m + 1 counters because class m takes the values above the last boundary.
  std::vector<int64_t> freq(static_cast<size_t>(std::max(m, 0)) + 1, 0);
  ForEachLine(&N, [&](const lines* l) { ++freq[static_cast<size_t>(classes.ClassOf(l->val))]; });
  return freq;
}

void RecodeLineValues(kaz N, const std::vector<double>& b, int32_t m) {
  const LineValueClasses classes(b, m);
  // Classes 0..m are stored as 1..m + 1.
  ForEachLine(N, [&](linesp p) { p->val = classes.ClassOf(p->val) + 1; });
  NetworkChanged(N);
}

}  // namespace omrex

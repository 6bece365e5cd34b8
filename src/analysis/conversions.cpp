/*
 * Computes the values behind the vector conversions: an ordering of vertices, a text of equally
 * spaced thresholds, a class by truncation, and a vector read through an index array. The
 * functions share no state and need no order of calls; each returns a new value and leaves its
 * arguments alone. Arrays count from 1 with slot 0 as filler, so the caller must pass at least n +
 * 1 elements.
 */
#include "analysis/conversions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/core/constants.h"
#include "model/core/sorting.h"
#include "model/text/text_routines.h"

namespace omrex {

std::vector<int32_t> VectorOrder(const std::vector<double>& values, int32_t n) {
  // Sorts a copy, so the caller's vector keeps its order.
  std::vector<double> keys(values.begin(), values.begin() + n + 1);
  std::vector<int32_t> index(static_cast<size_t>(n) + 1, 0);
  SortIndexByReal(keys, index, n);
  return index;
}

std::string ClassCountThresholds(const std::vector<double>& values, int32_t n, int32_t k,
                                 bool ignoreMissing, RealForm form) {
  if (k <= 1) return {};
  double lo = RealInfinity, hi = -RealInfinity;
  for (int32_t v = 1; v <= n; ++v) {
    const double x = values[static_cast<size_t>(v)];
    if (!ignoreMissing && !(x < MissingValue - 1)) continue;
    lo = std::min(lo, x);
    hi = std::max(hi, x);
  }
  // Still crossed only when no value counted, as the first one that counts sets both ends.
  if (lo > hi) return {};
  std::string text;
  text.reserve(static_cast<size_t>(k - 1) * 24);
  // The top value is no threshold: lo = 0, hi = 9 and k = 4 give 0, 3 and 6.
  for (int32_t b = 0; b < k - 1; ++b) {
    text += FormatReal(form, 23, 5, 14, lo + b * (hi - lo) / (k - 1), 0.00001);
    text += ' ';
  }
  return text;
}

// -2.7 gives class 2 and 0.4 gives class 0. The lower bound leaves out -2147483648, whose absolute
// value has no int32_t.
int32_t TruncatedClass(double x) {
  const double t = std::trunc(x);
  // Outside the Integer range (or NaN): no class but the missing code.
  if (!(t >= -2147483647.0 && t <= 2147483647.0)) return MissingValue - 1;
  const int64_t i = static_cast<int64_t>(t);
  return static_cast<int32_t>(i < 0 ? -i : i);
}

std::vector<double> ComposeIndexVector(const std::vector<int32_t>& index, int32_t n,
                                       const std::vector<double>& values, int32_t valuesDimension) {
  std::vector<double> r(static_cast<size_t>(n) + 1, 0.0);
  for (int32_t v = 1; v <= n; ++v) {
    const int32_t c = index[static_cast<size_t>(v)];
    r[static_cast<size_t>(v)] =
        c >= 1 && c <= valuesDimension ? values[static_cast<size_t>(c)] : RealInfinity;
  }
  return r;
}

}  // namespace omrex

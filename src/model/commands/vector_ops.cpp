/*
 * Builds new vectors and one-component scalars from CurrentVector, and fills a partition with
 * class numbers taken from vector values. Most commands check their input, then hand a small
 * function to Transform, MapUsed or Scalar, which open the report, compute, create the result,
 * label it, log it and close the report. Creating a result changes CurrentVector, so the source
 * has to be picked up before that. Refusals are decided before the report opens, so a refused
 * command leaves no result. Options such as IgnoreMissing decide which components take part, and
 * the log lines carry the numbers from which replay repeats a command.
 */
#include "model/commands/vector_ops.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "model/core/objects.h"
#include "model/core/program_state.h"
#include "model/files/network_reader.h"
#include "model/session/fill_progress.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/session/selectors.h"
#include "model/core/sorting.h"
#include "model/text/text_routines.h"
#include "model/commands/vector_logs.h"
#include "model/commands/vector_common.h"

namespace omrex {

// ---------------------------------------------------------------- shared with the pair ops

namespace vecops {

// Value arrays are indexed from 1 with slot 0 unused, so dimension n needs at least n + 1 slots. A
// dimension of 0 passes when slot 0 exists, and the loops over 1..n then do nothing.
bool IsUsable(const vec* v) {
  return v && v->dimen >= 0 && static_cast<int64_t>(v->p.size()) > v->dimen;
}

// The value is compared with its truncated part: 3.0000005 lies 5e-7 above 3 and is written
// without decimals, 3.25 gets six. Infinity and NaN fail the comparison and take the second form.
std::string ShortForm(double v) {
  if (std::fabs(v - std::trunc(v)) <= 1e-6) return RealStr(v, 0, 0);
  return RealStr(v, 0, 6);
}

std::string OptionForm(double v) { return FormatReal(0, 6, 8, v, 1e-6); }

// Reads w.p[1] for a one-component vector, so the value must be stored before the label is made.
std::string Tail(const vec& w, ScalarForm form) {
  if (w.dimen != 1) return " (" + IntStr(w.dimen) + ")";
  const double v = w.p[1];
  const std::string text = form == ScalarForm::Option    ? OptionForm(v)
                           : form == ScalarForm::Integer ? RealStr(v, 0, 0)
                                                         : ShortForm(v);
  return " (Scalar, " + text + ")";
}

// v points at the unused slot 0. The second pass subtracts the finished mean before squaring,
// which loses less precision than a difference of two large sums. For 1 and 3 the mean is 2, the
// squares add up to 2, and the deviation is sqrt(2 / 2) = 1.
MeanDeviation MeanAndDeviation(const double* v, int32_t n, bool ignoreMissing) {
  MeanDeviation md;
  long double sum = 0;
  for (int32_t i = 1; i <= n; ++i)
    if (IsUsed(v[i], ignoreMissing)) {
      ++md.count;
      sum += v[i];
    }
  // With no used component all three fields stay 0 and the division is avoided; a caller tells
  // this case from a true mean of 0 by count.
  if (md.count == 0) return md;
  const long double mean = sum / md.count;
  long double ss = 0;
  for (int32_t i = 1; i <= n; ++i)
    if (IsUsed(v[i], ignoreMissing)) ss += (v[i] - mean) * (v[i] - mean);
  md.mean = static_cast<double>(mean);
  md.deviation = static_cast<double>(std::sqrt(ss / md.count));
  return md;
}

vec& NewResult(int32_t n) { return *NewVector(VectorList, CurrentVector, n); }

// The description brings its own leading ". ", so number 7 with ". Absolute of V3" and dimension
// 12 gives "7. Absolute of V3 (12)".
void LabelResult(vec& w, const std::string& description, ScalarForm form) {
  w.vsebina = IntStr(w.oznaka_tabele) + description + Tail(w, form);
}

}  // namespace vecops

using namespace vecops;
using One = OneVectorLog;
using Constant = VectorConstantLog;

namespace {

// The largest finite real as the scalars' bound when missing codes count as numbers.
constexpr double kLargestReal = 1.79769313486231e308;

// For the label only, with at most 8 digits. The log line formats the constant separately, because
// replay must read back exactly x.
std::string LabelConstant(double x) { return FormatReal(0, 4, 8, x, 0.0001); }

// The log line of a result w made from V alone ("V w KEY V (n)").
auto Logged(std::string_view keyword, const vec* V) {
  // The returned function keeps the view and the pointer, not copies, so the keyword text and V
  // must outlive the call. It runs only after the result exists, as it needs the result's number.
  return [keyword, V](const vec& w) {
    return OneVectorLog{std::string(keyword), w.oznaka_tabele, V->oznaka_tabele, w.dimen}.Format();
  };
}

// The log line of a result w made from V with the constant x.
auto LoggedWith(std::string_view keyword, const vec* V, double x) {
  // Same lifetime rule as Logged; x is held by value and reaches the log unrounded.
  return [keyword, V, x](const vec& w) {
    return VectorConstantLog{std::string(keyword), w.oznaka_tabele, V->oznaka_tabele, x, w.dimen}
        .Format();
  };
}

// A transform of CurrentVector into a new vector of the same dimension: fill(v, w, n) sets
// w[1..n] from v[1..n]; logLine(w) is the result's log line.
template <class LogLine, class Fill>
bool Transform(const std::string& title, const std::string& description, ScalarForm form,
               LogLine&& logLine, Fill&& fill) {
  // Taken before NewResult, which makes w the current vector; read afterwards, CurrentVector would
  // be the result itself.
  const vec* V = CurrentVector;
  if (!IsUsable(V)) return false;
  BeginReport(title);
  vec& w = NewResult(V->dimen);
  // Both pointers start at the unused slot 0, so fill must work on 1..n. It has to set every
  // component, including those it skips, and to finish before the label, which may show w[1].
  fill(V->p.data(), w.p.data(), V->dimen);
  LabelResult(w, description, form);
  WriteSessionLog(logLine(w));
  EndReport();
  return true;
}

// Componentwise map of the used components; skipped ones are copied.
template <class LogLine, class F>
bool MapUsed(const std::string& title, const std::string& description, ScalarForm form,
             LogLine&& logLine, F&& f) {
  // Read once, so one setting holds for the whole vector.
  const bool ignore = Options().IgnoreMissing;
  return Transform(title, description, form, logLine,
                   [&](const double* v, double* w, int32_t n) {
                     // f never sees a skipped component, so doubling a vector does not turn a
                     // missing code into an ordinary number.
                     for (int32_t i = 1; i <= n; ++i) w[i] = IsUsed(v[i], ignore) ? f(v[i]) : v[i];
                   });
}

std::string VN(const vec* v) { return "V" + IntStr(v->oznaka_tabele); }

// ---------------------------------------------------------------- scalars

// The components that take part in a scalar: below bound - 1.
double ScalarBound() { return Options().IgnoreMissing ? kLargestReal : MissingValue; }

// The sum is kept in extended precision and narrowed to double only by the scalar that uses it.
struct Participants {
  int64_t count = 0;
  long double sum = 0;
};

Participants Gather(const vec& V, double bound) {
  Participants p;
  for (int32_t i = 1; i <= V.dimen; ++i) {
    const double x = V.p[static_cast<size_t>(i)];
    // At the size of kLargestReal, subtracting 1 changes nothing in a double, so with
    // IgnoreMissing the test is x < kLargestReal. Infinity and NaN therefore stay out of the
    // scalars even then, unlike with IsUsed, which accepts anything under that option.
    if (x < bound - 1) {
      ++p.count;
      p.sum += x;
    }
  }
  return p;
}

// A scalar of CurrentVector: value(V) computes it.
template <class Value>
bool Scalar(const std::string& title, const std::string& description, std::string_view keyword,
            ScalarForm form, Value&& value) {
  const vec* V = CurrentVector;
  if (!IsUsable(V)) return false;
  BeginReport(title);
  // Computed before the result is created, so value works from the source alone.
  const double x = value(*V);
  vec& w = NewResult(1);
  w.p[1] = x;
  // The descriptions end in "V", and the source number completes the name: ". Minimum value in V"
  // becomes ". Minimum value in V3".
  LabelResult(w, description + IntStr(V->oznaka_tabele), form);
  WriteSessionLog(Logged(keyword, V)(w));
  EndReport();
  return true;
}

}  // namespace

// ---------------------------------------------------------------- helpers

void ClearRealArray(std::vector<double>& values, int32_t n) {
  // Clamped to the last slot present, so n may exceed the array. An empty array gives m = -1 and
  // the loop does not run; slot 0 is left alone.
  const int64_t m = std::min<int64_t>(n, static_cast<int64_t>(values.size()) - 1);
  for (int64_t i = 1; i <= m; ++i) values[static_cast<size_t>(i)] = 0.0;
}

// Same clamping as ClearRealArray, with the missing code as the value.
void FillVectorMissing(std::vector<double>& values, int32_t n) {
  const int64_t m = std::min<int64_t>(n, static_cast<int64_t>(values.size()) - 1);
  for (int64_t i = 1; i <= m; ++i) values[static_cast<size_t>(i)] = VectorMissingCode;
}

// While the second-vector selector is hidden no vector is returned, whatever the text says, so a
// leftover choice cannot enter a command.
kazvec SecondVector(const std::string& text) {
  if (!MainSelectors().Drugivekt.visible) return nullptr;
  return FindByLabel(VectorList, text);
}

// ---------------------------------------------------------------- transforms

bool MultiplyVector(double x) {
  const vec* V = CurrentVector;
  // Needed here although Transform tests again: VN(V) reads V while the arguments are being built,
  // before Transform is entered. The other transforms repeat the check for the same reason.
  if (!IsUsable(V)) return false;
  return MapUsed("Multiplying Vector", ". Multiplying " + VN(V) + " by " + LabelConstant(x),
                 ScalarForm::Option, LoggedWith(Constant::kMultiplyKeyword, V, x),
                 [x](double v) { return x * v; });
}

bool AddConstantToVector(double x) {
  const vec* V = CurrentVector;
  if (!IsUsable(V)) return false;
  return MapUsed("Adding Constant to Vector",
                 ". Adding constant " + LabelConstant(x) + " to values of " + VN(V),
                 ScalarForm::Option, LoggedWith(Constant::kAddKeyword, V, x),
                 [x](double v) { return x + v; });
}

// Does without the missing test: codes from MissingValue - 1 upward are positive, so fabs leaves
// them as they are.
bool AbsVector() {
  const vec* V = CurrentVector;
  if (!IsUsable(V)) return false;
  return Transform("Absolute Vector", ". Absolute of " + VN(V), ScalarForm::Short,
                   Logged(One::kAbsKeyword, V),
                   [](const double* v, double* w, int32_t n) {
                     for (int32_t i = 1; i <= n; ++i) w[i] = std::fabs(v[i]);
                   });
}

bool CumulativeVector() {
  const vec* V = CurrentVector;
  if (!IsUsable(V)) return false;
  return Transform("Vector with Cumulatives", ". Cumulatives in " + VN(V), ScalarForm::Short,
                   Logged(One::kCumulativeKeyword, V),
                   [](const double* v, double* w, int32_t n) {
                     // The guard matters for dimension 0, where slot 1 need not exist. After it
                     // each total builds on the one before: 1, 2, 3 gives 1, 3, 6.
                     if (n >= 1) w[1] = v[1];
                     for (int32_t i = 2; i <= n; ++i) w[i] = w[i - 1] + v[i];
                   });
}

bool InverseVector() {
  const vec* V = CurrentVector;
  if (!IsUsable(V)) return false;
  const bool ignore = Options().IgnoreMissing;
  const double xDivZero = Options().XDivZeroValue;
  return Transform("Vector with Inverse Values", ". Inverse of " + VN(V), ScalarForm::Short,
                   Logged(One::kInverseKeyword, V),
                   [&](const double* v, double* w, int32_t n) {
                     for (int32_t i = 1; i <= n; ++i) {
                       // Zero is caught before the division and gets the option's value; negative
                       // zero compares equal and goes the same way. Otherwise 4 becomes 0.25 and
                       // an unused component is copied.
                       if (v[i] == 0)
                         w[i] = xDivZero;
                       else
                         w[i] = IsUsed(v[i], ignore) ? 1.0 / v[i] : v[i];
                     }
                   });
}

bool SqrtVector() {
  const vec* V = CurrentVector;
  if (!IsUsable(V)) return false;
  // The absolute value comes first, so negative numbers give a root instead of NaN: -9 becomes 3.
  return MapUsed("Abs + Sqrt Vector", ". Square root of " + VN(V), ScalarForm::Short,
                 Logged(One::kSqrtKeyword, V),
                 [](double v) { return std::sqrt(std::fabs(v)); });
}

bool TruncateVector() {
  const vec* V = CurrentVector;
  if (!IsUsable(V)) return false;
  // Cuts toward zero, so 2.7 becomes 2 and -2.7 becomes -2.
  return MapUsed("Truncated Vector", ". Truncating " + VN(V), ScalarForm::Short,
                 Logged(One::kTruncateKeyword, V),
                 [](double v) { return std::trunc(v); });
}

bool NormalizeVector(NormalizeKind kind) {
  const vec* V = CurrentVector;
  if (!IsUsable(V)) return false;
  const bool ignore = Options().IgnoreMissing;
  const std::string word = kind == NormalizeKind::Sum ? "Sum" : "Max";
  return Transform(
      "Normalizing Vector", ". Normalized " + VN(V) + " according to its " + word,
      ScalarForm::Short,
      Logged(kind == NormalizeKind::Sum ? One::kNormSumKeyword : One::kNormMaxKeyword, V),
      [&](const double* v, double* w, int32_t n) {
        double a;
        if (kind == NormalizeKind::Sum) {
          long double s = 0;
          for (int32_t i = 1; i <= n; ++i)
            if (IsUsed(v[i], ignore)) s += v[i];
          // Narrowed before the zero test, so the value tested is the very one divided by. With
          // sum 4, the values 1 and 3 become 0.25 and 0.75.
          a = static_cast<double>(s);
          // The message does not stop the command: the result is still made and logged, with the
          // division options' values.
          if (a == 0) ShowMessage("Sum of elements is 0!");
        } else {
          // This is the largest signed value, not the largest magnitude: for -4 and -2 the divisor
          // is -2 and the results are 2 and 1. If no component is used, the start value remains
          // but nothing is divided by it.
          a = -RealInfinity;
          for (int32_t i = 1; i <= n; ++i)
            if (IsUsed(v[i], ignore) && v[i] > a) a = v[i];
          if (a == 0) ShowMessage("Max element is 0!");
        }
        const double xDivZero = Options().XDivZeroValue;
        const double zeroDivZero = Options().ZeroDivZeroValue;
        for (int32_t i = 1; i <= n; ++i) {
          if (!IsUsed(v[i], ignore))
            w[i] = v[i];
          else if (a != 0)
            w[i] = v[i] / a;
          else
            w[i] = v[i] != 0 ? xDivZero : zeroDivZero;
        }
      });
}

bool StandardizeVector() {
  const vec* V = CurrentVector;
  if (!IsUsable(V)) return false;
  const bool ignore = Options().IgnoreMissing;
  return Transform("Standardizing Vector", ". Standardized " + VN(V), ScalarForm::Short,
                   Logged(One::kStandardizeKeyword, V),
                   [&](const double* v, double* w, int32_t n) {
                     const MeanDeviation md = MeanAndDeviation(v, n, ignore);
                     // Equal values have deviation 0, and dividing by it would give NaN, so the
                     // vector is copied unchanged; the same happens when no component is used.
                     // Otherwise 1 and 3, with mean 2 and deviation 1, become -1 and 1.
                     if (md.count == 0 || md.deviation == 0) {
                       std::copy(v + 1, v + n + 1, w + 1);
                       return;
                     }
                     for (int32_t i = 1; i <= n; ++i)
                       w[i] = IsUsed(v[i], ignore) ? (v[i] - md.mean) / md.deviation : v[i];
                   });
}

bool ReorderVector() {
  const vec* V = CurrentVector;
  const clu1* P = CurrentPermutation;
  if (!IsUsable(V) || !P) return false;
  // The sizes are checked first, so that IsPermutation and the loop below stay inside both arrays.
  if (P->dimen != V->dimen || static_cast<int64_t>(P->p.size()) <= P->dimen) {
    return WarnAndFail("Cannot Reorder.");
  }
  // The entries serve as indexes into V, so they must be known to be a permutation of 1..dimen
  // before any component is read through them.
  if (!IsPermutation(P->p, P->dimen)) return WarnAndFail("This is not a valid Permutation.");
  BeginReport("Reordering Vector");
  vec& w = NewResult(P->dimen);
  // Component i of the result comes from place P[i] of the source: values 10, 20, 30 with
  // permutation 3, 1, 2 give 30, 10, 20. Missing codes move like any other value.
  for (int32_t i = 1; i <= P->dimen; ++i)
    w.p[static_cast<size_t>(i)] = V->p[static_cast<size_t>(P->p[static_cast<size_t>(i)])];
  w.vsebina =
      ObjectLabel(w.oznaka_tabele,
                  "Reordering of " + VN(V) + " according to P" + IntStr(P->oznaka_tabele), w.dimen);
  WriteSessionLog(
      ReorderVectorLog{w.oznaka_tabele, V->oznaka_tabele, P->oznaka_tabele, w.dimen}.Format());
  EndReport();
  return true;
}

bool ExpVector() {
  const vec* V = CurrentVector;
  if (!IsUsable(V)) return false;
  const bool ignore = Options().IgnoreMissing;
  // The whole vector is checked before anything is created. The limit keeps results up to about
  // 7.2e10; unused components are exempt because MapUsed copies them without calling exp.
  for (int32_t i = 1; i <= V->dimen; ++i) {
    const double v = V->p[static_cast<size_t>(i)];
    if (IsUsed(v, ignore) && v > 25) {
      ShowMessage("All components must be smaller than 25!");
      return false;
    }
  }
  return MapUsed("Exponential of Vector", ". Exponential of " + VN(V), ScalarForm::Short,
                 Logged(One::kExpKeyword, V), [](double v) { return std::exp(v); });
}

bool LnVector() {
  const vec* V = CurrentVector;
  if (!IsUsable(V)) return false;
  // The negated comparison refuses NaN as well as zero and negatives. Missing codes are positive,
  // so they pass here and are later copied.
  for (int32_t i = 1; i <= V->dimen; ++i)
    if (!(V->p[static_cast<size_t>(i)] > 0)) {
      ShowMessage("Non positive number in vector exists!");
      return false;
    }
  return MapUsed("Natural Logarithm of Vector", ". Natural Logarithm of " + VN(V),
                 ScalarForm::Short, Logged(One::kLnKeyword, V),
                 [](double v) { return std::log(v); });
}

bool PowerExponentFits(double x) {
  const vec* V = CurrentVector;
  // With no usable vector there is nothing to overflow, so any exponent is accepted.
  if (!IsUsable(V)) return true;
  const bool ignore = Options().IgnoreMissing;
  for (int32_t i = 1; i <= V->dimen; ++i) {
    const double v = V->p[static_cast<size_t>(i)];
    // Tests the exponent that PowerVector passes to exp. For v = 100, log(v) is about 4.605, so x
    // = 5 gives 23.03 and fits, while x = 6 gives 27.63 and does not. The sign is tested first
    // because this function can be called before the positivity check, and log needs a positive
    // argument.
    if (v > 0 && IsUsed(v, ignore) && x * std::log(v) > 25) return false;
  }
  return true;
}

bool PowerVector(double x) {
  const vec* V = CurrentVector;
  if (!IsUsable(V)) return false;
  // Must hold for every component, since the power is computed through the logarithm.
  for (int32_t i = 1; i <= V->dimen; ++i)
    if (!(V->p[static_cast<size_t>(i)] > 0)) {
      ShowMessage("All components must be positive numbers!");
      return false;
    }
  if (!PowerExponentFits(x)) {
    ShowMessage("Number in vector or exponent too large!");
    return false;
  }
  // Uses exp(x * log(v)), so the exponent checked by PowerExponentFits is the one evaluated: 4 to
  // 0.5 is exp(0.693), about 2.
  return MapUsed("Powering Vector", ". Power (" + RealStr(x, 0, 3) + ") of " + VN(V),
                 ScalarForm::Short, LoggedWith(Constant::kPowerKeyword, V, x),
                 [x](double v) { return std::exp(x * std::log(v)); });
}

bool ConstantVector(int32_t n, double c) {
  if (!ValidDimension(n)) {
    return WarnAndFail("Input Dimension of Partition [1.." + IntStr(MissingValue - 2) + "].");
  }
  // Checked before NewResult, so a dimension too large for memory is refused without starting an
  // allocation.
  if (!CheckVerticesFitInMemory(n, sizeof(double))) return false;
  BeginReport("Constant Vector");
  vec& w = NewResult(n);
  // Each range includes its last index, hence the + 1 for the end iterator. The indexes address
  // w.p directly, without a shift.
  FillWithProgress(n, [&](int64_t first, int64_t last) {
    std::fill(w.p.begin() + first, w.p.begin() + last + 1, c);
  });
  const std::string head =
      ObjectLabel(w.oznaka_tabele, "Constant [" + LabelConstant(c) + "] vector");
  w.vsebina = n == 1 ? head + " (Scalar, " + OptionForm(c) + ")" : head + " (" + IntStr(n) + ")";
  // Logged with the constant and a numeric dimension even when c is 1, so replay does not depend
  // on which objects are current.
  WriteSessionLog(ConstantVectorLog{false, w.oznaka_tabele, c, IntStr(n)}.Format());
  EndReport();
  return true;
}

// ---------------------------------------------------------------- scalars

bool MinScalar() {
  return Scalar("Min Scalar", ". Minimum value in V", One::kMinKeyword, ScalarForm::Option,
                [](const vec& V) {
                  const double bound = ScalarBound();
                  // Starting from MaxReal lets the first smaller participant replace it; with no
                  // participant MaxReal itself is the result.
                  double m = MaxReal;
                  for (int32_t i = 1; i <= V.dimen; ++i) {
                    const double x = V.p[static_cast<size_t>(i)];
                    if (x < bound - 1 && x < m) m = x;
                  }
                  return m;
                });
}

bool MaxScalar() {
  return Scalar("Max Scalar", ". Maximum value in V", One::kMaxKeyword, ScalarForm::Option,
                [](const vec& V) {
                  const double bound = ScalarBound();
                  // Mirror of MinScalar: with no participant the result is -MaxReal.
                  double m = -MaxReal;
                  for (int32_t i = 1; i <= V.dimen; ++i) {
                    const double x = V.p[static_cast<size_t>(i)];
                    if (x < bound - 1 && x > m) m = x;
                  }
                  return m;
                });
}

bool CountScalar() {
  return Scalar("Scalar - Number", ". Number of values in V", One::kCountKeyword,
                ScalarForm::Integer, [](const vec& V) {
                  // The count cannot exceed a 32-bit dimension, so the conversion to double is
                  // exact.
                  return static_cast<double>(Gather(V, ScalarBound()).count);
                });
}

bool SumScalar() {
  // With no participants the sum is 0, whereas the mean, median and deviation give
  // VectorMissingCode.
  return Scalar("Scalar - Sum", ". Sum of values in V", One::kSumKeyword, ScalarForm::Option,
                [](const vec& V) { return static_cast<double>(Gather(V, ScalarBound()).sum); });
}

bool MeanScalar() {
  return Scalar("Scalar - Arithmetic mean", ". Arithmetic mean of values in V",
                One::kMeanKeyword, ScalarForm::Option, [](const vec& V) {
                  const Participants p = Gather(V, ScalarBound());
                  // The test avoids 0 / 0; the division itself is still done in extended
                  // precision.
                  return p.count == 0 ? VectorMissingCode
                                      : static_cast<double>(p.sum / p.count);
                });
}

bool MedianScalar() {
  return Scalar("Scalar - Median", ". Median of values in V", One::kMedianKeyword,
                ScalarForm::Option, [](const vec& V) {
                  // One selection: the (c div 2 + 1)-th smallest, and for an even count the
                  // largest of the values below it, the (c div 2)-th smallest.
                  const double bound = ScalarBound();
                  std::vector<double> work;
                  // A counting pass first, so the copy is allocated once at its final size.
                  work.reserve(static_cast<size_t>(Gather(V, bound).count));
                  for (int32_t i = 1; i <= V.dimen; ++i) {
                    const double x = V.p[static_cast<size_t>(i)];
                    // Also keeps NaN out, which would break the ordering that nth_element relies
                    // on.
                    if (x < bound - 1) work.push_back(x);
                  }
                  if (work.empty()) return VectorMissingCode;
                  const auto upper = work.begin() + static_cast<std::ptrdiff_t>(work.size() / 2);
                  // Afterwards everything before upper is no larger than *upper, though in no
                  // particular order, so the lower middle value has to be searched for. For 7, 1,
                  // 5, 3 upper holds 5, the largest before it is 3, and the median is 4.
                  std::nth_element(work.begin(), upper, work.end());
                  if (work.size() % 2 == 1) return *upper;
                  return (*upper + *std::max_element(work.begin(), upper)) / 2;
                });
}

bool StdDevScalar() {
  return Scalar("Scalar - Standard deviation", ". Standard deviation of values in V",
                One::kDeviationKeyword, ScalarForm::Option, [](const vec& V) {
                  const double bound = ScalarBound();
                  const Participants p = Gather(V, bound);
                  if (p.count == 0) return VectorMissingCode;
                  const long double mean = p.sum / p.count;
                  long double ss = 0;
                  for (int32_t i = 1; i <= V.dimen; ++i) {
                    const double x = V.p[static_cast<size_t>(i)];
                    // Must be the same test as in Gather, otherwise the squares would not match
                    // the count they are divided by.
                    if (x < bound - 1) ss += (x - mean) * (x - mean);
                  }
                  return static_cast<double>(std::sqrt(ss / p.count));
                });
}

bool CellScalar(int32_t i) {
  const vec* V = CurrentVector;
  if (!IsUsable(V)) return false;
  // Also refuses every cell number when the dimension is 0.
  if (i < 1 || i > V->dimen) return WarnAndFail("Cell Number [1.." + IntStr(V->dimen) + "]");
  BeginReport("Scalar - i-th Cell from Vector");
  // Copied without a missing test, so a missing code is passed on as the scalar.
  const double x = V->p[static_cast<size_t>(i)];
  vec& w = NewResult(1);
  w.p[1] = x;
  LabelResult(w, ". Value " + VN(V) + "[" + IntStr(i) + "]", ScalarForm::Option);
  WriteSessionLog(VectorCellLog{w.oznaka_tabele, V->oznaka_tabele, i, w.dimen}.Format());
  EndReport();
  return true;
}

// ---------------------------------------------------------------- classification

bool ClassifyVectorByThresholds(const vec& V, clu1& C, int32_t n, const std::string& thresholds) {
  // n may be smaller than either dimension, but both arrays must hold slot n. On failure C is not
  // touched.
  if (n < 0 || n > V.dimen || n > C.dimen || static_cast<int64_t>(V.p.size()) <= n ||
      static_cast<int64_t>(C.p.size()) <= n)
    return false;
  std::vector<std::pair<double, int32_t>> sorted;  // (threshold, its place in the text)
  for (const double t : LeadingNumbers(thresholds))
    sorted.emplace_back(t, static_cast<int32_t>(sorted.size()) + 1);
  // Sorting allows a binary search per component, while the stored places preserve the order in
  // which the thresholds were written.
  std::sort(sorted.begin(), sorted.end());
  // lastBelow[p]: the latest place in the text among the p smallest thresholds.
  std::vector<int32_t> lastBelow(sorted.size() + 1, 0);
  std::vector<double> keys(sorted.size());
  for (size_t p = 0; p < sorted.size(); ++p) {
    keys[p] = sorted[p].first;
    // A running maximum: for "5 2" the sorted pairs are (2, 2) and (5, 1), giving lastBelow 0, 2,
    // 2. This matches going through the text in order and letting the last threshold below the
    // value decide.
    lastBelow[p + 1] = std::max(lastBelow[p], sorted[p].second);
  }
  const bool ignore = Options().IgnoreMissing;
  const bool any = !sorted.empty();
  for (int32_t i = 1; i <= n; ++i) {
    const double v = V.p[static_cast<size_t>(i)];
    // Stays 1 for all components when the text yields no thresholds, missing ones included.
    int32_t cls = 1;
    if (any && !IsUsed(v, ignore)) {
      cls = MissingValue - 1;
    } else if (any && !std::isnan(v)) {
      // Counts the thresholds strictly below v, so a value equal to a threshold stays in the lower
      // class: with "1.5 2.5", 1.5 gives class 1, 2 gives class 2 and 3 gives class 3.
      const size_t below = static_cast<size_t>(std::lower_bound(keys.begin(), keys.end(), v) - keys.begin());
      cls = lastBelow[below] + 1;
    }
    C.p[static_cast<size_t>(i)] = cls;
  }
  return true;
}

bool ClassifyVectorByStep(const vec& V, clu1& C, int32_t n, Thresholds t) {
  if (n < 0 || n > V.dimen || n > C.dimen || static_cast<int64_t>(V.p.size()) <= n ||
      static_cast<int64_t>(C.p.size()) <= n)
    return false;
  // Written as a negation so that a NaN step is refused along with zero and negative ones.
  if (!(t.step > 0)) return WarnAndFail("Input Step (>0).");
  const bool ignore = Options().IgnoreMissing;
  for (int32_t i = 1; i <= n; ++i) {
    const double v = V.p[static_cast<size_t>(i)];
    // Kept for unused components and for any class number that does not fit.
    int32_t cls = MissingValue - 1;
    if (IsUsed(v, ignore)) {
      // Each class includes its lower bound: with first 10 and step 5, the values 10 and 14 give
      // class 1 and 15 gives class 2. Truncation is toward zero, so 7 gives 0.4 and class 0.
      const double q = std::trunc((v - t.first) / t.step + 1);
      // Compared as a double before the cast, because converting an out-of-range value to int32_t
      // is undefined; NaN fails the test too. The upper limit keeps computed classes apart from
      // MissingValue - 1.
      if (q >= std::numeric_limits<int32_t>::min() && q < MissingValue - 1)
        cls = static_cast<int32_t>(q);
    }
    C.p[static_cast<size_t>(i)] = cls;
  }
  return true;
}

}  // namespace omrex

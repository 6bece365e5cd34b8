/*
 * Combines two vectors into a result: componentwise arithmetic, minimum and maximum,
 * concatenation, correlation, regression and conversion between Cartesian and polar coordinates.
 * The Ask routines pair CurrentVector with the vector named in the second selector, check the pair
 * and pass it to the command proper, which checks it again because it can also be called directly.
 * Arithmetic goes through one template that takes the operation as a callable; correlation and
 * regression share two passes, first means and spread, then sums of deviations. Checks come before
 * results are created, so a refused command leaves no new vector behind.
 */
#include "model/commands/vector_pair_ops.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "model/core/program_state.h"
#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/core/objects.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/session/selectors.h"
#include "model/text/text_routines.h"
#include "model/commands/vector_logs.h"
#include "model/commands/vector_common.h"
#include "model/commands/vector_ops.h"

namespace omrex {

using namespace vecops;
using Pair = VectorPairLog;

namespace {

const char* const kSameDimensionsOrScalar = "Select two Vectors of same dimensions\n(or one Scalar) first.";
const char* const kSameDimensionsBang = "Select two vectors of same dimensions first!";
const char* const kSameDimensionsDot = "Select two vectors of same dimensions first.";

constexpr long double kPi = std::numbers::pi_v<long double>;

// Dereferences v, so a caller must have established that the operand is usable before it builds a
// label or log text.
std::string Num(const vec* v) { return IntStr(v->oznaka_tabele); }

bool BothUsable(VectorPair v) { return IsUsable(v.first) && IsUsable(v.second); }

// The log line of result w of the first vector a with the second b.
std::string PairLog(std::string_view keyword, const vec& w, const vec* a, const vec* b) {
  // The dimension logged is that of w, not of an operand, so a scalar combined with a vector of 5
  // components logs 5.
  return VectorPairLog{std::string(keyword), w.oznaka_tabele, a->oznaka_tabele, b->oznaka_tabele,
                       w.dimen}
      .Format();
}

// A pair counts as a whole: one missing side excludes both, which keeps the two vectors aligned in
// sums and results. With ignore set, missing codes are plain numbers and no pair is left out.
bool PairUsed(double a, double b, bool ignore) {
  return ignore || (a < MissingValue - 1 && b < MissingValue - 1);
}

// A componentwise operation: w[i] := op(a, b, used) for the i-th pair; an operand of one
// component pairs with every component of the other. description is the label's text
// between the number and the tail; the log line is keyword's with the two numbers.
template <class Op>
bool Componentwise(VectorPair v, const std::string& title, const std::string& description,
                   std::string_view keyword, Op&& op) {
  // Refuses without a message; the wording for unusable operands belongs to the Ask routine.
  if (!BothUsable(v)) return false;
  const int32_t d1 = v.first->dimen, d2 = v.second->dimen;
  // Dimensions 5 and 5, 5 and 1, or 1 and 5 pass and give 5 components; 5 and 3 are refused here,
  // before the report block is opened.
  if (!(d1 == d2 || d1 == 1 || d2 == 1)) return WarnAndFail(kSameDimensionsOrScalar);
  BeginReport(title);
  const int32_t n = std::max(d1, d2);
  vec& w = NewResult(n);
  const bool ignore = Options().IgnoreMissing;
  const double* a = v.first->p.data();
  const double* b = v.second->p.data();
  // A step of 0 marks a scalar operand, whose index then stays at 1 while the other runs over
  // 1..n. Component 0 of the arrays is not read, as vectors are numbered from 1.
  const int32_t stepA = d1 == 1 ? 0 : 1, stepB = d2 == 1 ? 0 : 1;
  double* out = w.p.data();
  for (int32_t i = 1; i <= n; ++i) {
    const double x = a[stepA ? i : 1], y = b[stepB ? i : 1];
    // op is called for unused pairs too and decides itself what to store, so each operation must
    // handle used being false. The maximum depends on this to let a missing scalar through.
    out[i] = op(x, y, PairUsed(x, y, ignore));
  }
  LabelResult(w, description, ScalarForm::Short);
  WriteSessionLog(PairLog(keyword, w, v.first, v.second));
  EndReport();
  return true;
}

// The sums and spread of the used pairs: count, sums, and whether either side varies by
// more than EpsilonE4 from the first used pair.
struct PairStats {
  int64_t count = 0;
  long double meanA = 0, meanB = 0;
  bool variesA = false, variesB = false;
};

// First pass over the pairs. Both vectors are indexed up to A.dimen, so callers check for equal
// dimensions first. Spread is measured against the first used pair, not the previous one, so a
// slow drift in small steps is still noticed. With fewer than two used pairs both flags stay
// false.
PairStats GatherPairs(const vec& A, const vec& B, bool ignore) {
  PairStats s;
  long double sumA = 0, sumB = 0;
  double firstA = 0, firstB = 0;
  const int32_t n = A.dimen;
  for (int32_t i = 1; i <= n; ++i) {
    const double a = A.p[static_cast<size_t>(i)], b = B.p[static_cast<size_t>(i)];
    if (!PairUsed(a, b, ignore)) continue;
    if (s.count == 0) {
      firstA = a;
      firstB = b;
    } else {
      if (std::fabs(a - firstA) > EpsilonE4) s.variesA = true;
      if (std::fabs(b - firstB) > EpsilonE4) s.variesB = true;
    }
    ++s.count;
    sumA += a;
    sumB += b;
  }
  // Without this test a vector pair with no used components would divide by zero; the means then
  // stay 0.
  if (s.count > 0) {
    s.meanA = sumA / s.count;
    s.meanB = sumB / s.count;
  }
  return s;
}

// Σ (a - ma)(b - mb), Σ (a - ma)², Σ (b - mb)² over the used pairs.
struct CrossSums {
  long double ab = 0, aa = 0, bb = 0;
};

// Second pass, which needs the means from GatherPairs and the same ignore value, or the means
// would belong to another set of pairs. For A = 1, 2, 3 and B = 2, 4, 9 the means are 2 and 5,
// giving ab = 3 + 0 + 4 = 7, aa = 2 and bb = 9 + 1 + 16 = 26.
CrossSums Deviations(const vec& A, const vec& B, const PairStats& s, bool ignore) {
  CrossSums c;
  for (int32_t i = 1; i <= A.dimen; ++i) {
    const double a = A.p[static_cast<size_t>(i)], b = B.p[static_cast<size_t>(i)];
    if (!PairUsed(a, b, ignore)) continue;
    const long double da = a - s.meanA, db = b - s.meanB;
    c.ab += da * db;
    c.aa += da * da;
    c.bb += db * db;
  }
  return c;
}

// The usability test comes first because the dimensions are read through the pointers. On failure
// it shows the message and returns false, so callers can return at once.
bool SameDimensions(VectorPair v, const char* message) {
  if (BothUsable(v) && v.first->dimen == v.second->dimen) return true;
  return WarnAndFail(message);
}

double Degrees(double radians) { return static_cast<double>(radians * 180.0L / kPi); }


}  // namespace

bool AskVectorArithmetic(const std::string& secondText, SelectorModel& firstSelector,
                         VectorArithmetic op) {
  // The operands are fixed here, before the command makes its result the current vector;
  // afterwards CurrentVector no longer names the first operand.
  const VectorPair v{CurrentVector, SecondVector(secondText)};
  const bool fuse = op == VectorArithmetic::Fuse;
  // Fusion accepts any two dimensions, while the componentwise operations need equal ones or a
  // scalar.
  if (!BothUsable(v) || !(fuse || v.first->dimen == v.second->dimen || v.first->dimen == 1 ||
                          v.second->dimen == 1)) {
    return WarnAndFail(fuse ? "Select two Vectors first." : kSameDimensionsOrScalar);
  }
  bool ok = false;
  switch (op) {
    case VectorArithmetic::Add: ok = AddVectors(v); break;
    case VectorArithmetic::Subtract: ok = SubtractVectors(v); break;
    case VectorArithmetic::Multiply: ok = MultiplyVectors(v); break;
    case VectorArithmetic::Divide: ok = DivideVectors(v); break;
    case VectorArithmetic::Min: ok = MinMaxVectors(v, MinMaxKind::Min); break;
    case VectorArithmetic::Max: ok = MinMaxVectors(v, MinMaxKind::Max); break;
    case VectorArithmetic::Fuse: ok = FuseVectors(v); break;
  }
  // After success CurrentVector is the new result, so this selects the result, not the operand, in
  // the first selector.
  if (ok && CurrentVector) ShowInSelector(firstSelector, CurrentVector);
  return ok;
}

namespace {
// ". " + word + " V" + j + " and V" + m.
std::string Between(const std::string& word, VectorPair v, const std::string& join = " and V") {
  // With operands numbered 3 and 5, the word "Divide" and the join " by V" this gives ". Divide V3
  // by V5".
  return ". " + word + " V" + Num(v.first) + join + Num(v.second);
}
}  // namespace

bool AddVectors(VectorPair v) {
  // Componentwise makes the same test, but too late for this call: Between reads both operands
  // while the arguments are being built. The other arithmetic commands test first for the same
  // reason.
  if (!BothUsable(v)) return false;
  return Componentwise(v, "Adding Vectors", Between("Sum of", v), Pair::kAddKeyword,
                       [](double a, double b, bool used) { return used ? a + b : VectorMissingCode; });
}

bool SubtractVectors(VectorPair v) {
  if (!BothUsable(v)) return false;
  return Componentwise(
      v, "Subtracting Vectors", Between("Difference between", v), Pair::kSubtractKeyword,
      [](double a, double b, bool used) { return used ? a - b : VectorMissingCode; });
}

bool MultiplyVectors(VectorPair v) {
  if (!BothUsable(v)) return false;
  return Componentwise(v, "Multiplying Vectors", Between("Product of", v), Pair::kMultiplyKeyword,
                       [](double a, double b, bool used) { return used ? a * b : VectorMissingCode; });
}

bool DivideVectors(VectorPair v) {
  if (!BothUsable(v)) return false;
  const double xDivZero = Options().XDivZeroValue;
  const double zeroDivZero = Options().ZeroDivZeroValue;
  return Componentwise(v, "Dividing Vectors", Between("Divide", v, " by V"), Pair::kDivideKeyword,
                       [=](double a, double b, bool used) {
                         // Missing is tested before the divisor, so a missing component over 0
                         // stays missing. Otherwise 6 / 0 gives xDivZero and 0 / 0 gives
                         // zeroDivZero.
                         if (!used) return VectorMissingCode;
                         if (b != 0) return a / b;
                         return a == 0 ? zeroDivZero : xDivZero;
                       });
}

bool MinMaxVectors(VectorPair v, MinMaxKind kind) {
  if (!BothUsable(v)) return false;
  const bool isMin = kind == MinMaxKind::Min;
  // With a scalar second operand the maximum keeps the scalar, missing or not, wherever the
  // component does not exceed it.
  const bool scalarMax = !isMin && v.second->dimen == 1 && v.first->dimen != 1;
  return Componentwise(v, "Min/Max of two Vectors", Between(isMin ? "Min of" : "Max of", v),
                       isMin ? Pair::kMinKeyword : Pair::kMaxKeyword,
                       [=](double a, double b, bool used) {
                         // Must precede the test of used. Component 3 against a scalar equal to
                         // MissingValue yields MissingValue itself, where the next line would
                         // store MissingValue - 1. A missing component above the scalar falls
                         // through and becomes the missing code.
                         if (scalarMax && !(a > b)) return b;
                         if (!used) return VectorMissingCode;
                         if (isMin) return a < b ? a : b;
                         return a > b ? a : b;
                       });
}

bool FuseVectors(VectorPair v) {
  if (!BothUsable(v)) return WarnAndFail("Select two Vectors first.");
  // Added in 64 bits, since the sum of two 32-bit dimensions can overflow; the narrowing cast
  // below is made only after ValidDimension accepts n.
  const int64_t n = int64_t(v.first->dimen) + v.second->dimen;
  if (!ValidDimension(n)) return WarnAndFail("Not enough memory for " + Int64Str(n) + " vertices.");
  BeginReport("Fusing Vectors");
  vec& w = NewResult(static_cast<int32_t>(n));
  // With dimensions 3 and 2 the first vector fills components 1..3 and the second 4..5. Values are
  // copied as they are, missing codes included, whatever IgnoreMissing says.
  std::copy(v.first->p.begin() + 1, v.first->p.begin() + 1 + v.first->dimen, w.p.begin() + 1);
  std::copy(v.second->p.begin() + 1, v.second->p.begin() + 1 + v.second->dimen,
            w.p.begin() + 1 + v.first->dimen);
  w.vsebina = ObjectLabel(w.oznaka_tabele, "Fusion of V" + Num(v.first) + " and V" + Num(v.second),
                          w.dimen);
  WriteSessionLog(PairLog(Pair::kFuseKeyword, w, v.first, v.second));
  EndReport();
  return true;
}

bool AskPearsonCorrelation(const std::string& secondText) {
  const VectorPair v{CurrentVector, SecondVector(secondText)};
  if (!SameDimensions(v, kSameDimensionsBang)) return false;
  return PearsonCorrelation(v);
}

bool PearsonCorrelation(VectorPair v) {
  if (!SameDimensions(v, kSameDimensionsBang)) return false;
  // Reset before computing, so that a correlation that cannot be computed leaves a missing value
  // here and not the result of an earlier command.
  ReportedConstants[1] = MissingValue;
  const bool ignore = Options().IgnoreMissing;
  const PairStats s = GatherPairs(*v.first, *v.second, ignore);
  BeginInfoReport("Pearson Correlation Coefficient");
  ReportLine("First vector:  " + v.first->vsebina);
  ReportLine("Second vector: " + v.second->vsebina);
  ReportLine("");
  // A constant side would make the sum of squares under the root 0. The command still returns true
  // in that case, but writes no log line and reports no coefficient.
  if (s.variesA && s.variesB && s.count > 0) {
    const CrossSums c = Deviations(*v.first, *v.second, s, ignore);
    // Continuing the sums ab = 7, aa = 2, bb = 26: r = 7 / sqrt(52), about 0.97073.
    const double r = static_cast<double>(c.ab / std::sqrt(c.bb * c.aa));
    ReportedConstants[1] = r;
    ReportLine("Pearson Correlation Coefficient: " + RealStr(r, 0, 5));
    ReportLine("Number of vertices used: " + Int64Str(s.count));
    // No vector is created, so the first operand stands in the result's place in the log line.
    WriteSessionLog(PairLog(Pair::kCorrelationKeyword, *v.first, v.first, v.second));
  } else {
    ReportLine("Pearson Correlation Coefficient cannot be computed.");
  }
  EndInfoReport();
  return true;
}

bool AskLinearRegression(const std::string& secondText, SelectorModel& firstSelector) {
  const VectorPair v{CurrentVector, SecondVector(secondText)};
  if (!SameDimensions(v, kSameDimensionsBang)) return false;
  const bool ok = LinearRegression(v);
  // Runs whether or not the regression succeeded.
  RefreshVectorList(CurrentVector, firstSelector);
  return ok;
}

bool LinearRegression(VectorPair v) {
  if (!SameDimensions(v, kSameDimensionsBang)) return false;
  const vec& X = *v.first;
  const vec& Y = *v.second;
  BeginReport("Fitting two vectors using linear regression");
  const bool ignore = Options().IgnoreMissing;
  const PairStats s = GatherPairs(X, Y, ignore);
  // Checked before any result is made, so refusal creates nothing; it also keeps aa, the divisor
  // of the slope, from being 0. The report is already open and has to be closed on this path.
  if (!(s.variesA && s.variesB)) {
    ReportLine("Linear Regression cannot be computed!");
    EndReport();
    return false;
  }
  const CrossSums c = Deviations(X, Y, s, ignore);
  // Regresses the second vector on the first. With ab = 7, aa = 2 and means 2 and 5, the slope is
  // 3.5 and the intercept 5 - 3.5 * 2 = -2.
  const long double slope = c.ab / c.aa;
  const long double intercept = s.meanB - slope * s.meanA;
  const int32_t n = X.dimen;
  vec& E = NewResult(n);
  vec& R = NewResult(n);
  for (int32_t i = 1; i <= n; ++i) {
    const double x = X.p[static_cast<size_t>(i)], y = Y.p[static_cast<size_t>(i)];
    double& e = E.p[static_cast<size_t>(i)];
    double& r = R.p[static_cast<size_t>(i)];
    if (PairUsed(x, y, ignore)) {
      // Equals intercept + slope * x, written around the means. For x = 1 and y = 2 the estimate
      // is 5 + 3.5 * (1 - 2) = 1.5 and the error 0.5.
      e = static_cast<double>(s.meanB + slope * (x - s.meanA));
      r = y - e;
    } else {
      e = r = VectorMissingCode;
    }
  }
  const std::string of = " of V" + Num(&Y) + " by V" + Num(&X) + " (" + IntStr(n) + ")";
  E.vsebina = ObjectLabel(E.oznaka_tabele, "Linear Regression Estimates" + of);
  R.vsebina = ObjectLabel(R.oznaka_tabele, "Linear Regression Errors" + of);
  ReportLine("First vector: " + X.vsebina);
  ReportLine("Second vector: " + Y.vsebina);
  // The slope has the sign of ab because aa is positive; a negative slope prints its own minus, so
  // a plus is inserted only otherwise.
  ReportLine("Linear Regression: V" + Num(&Y) + "=" + RealStr(static_cast<double>(intercept), 0, 5) +
             (c.ab < 0 ? "" : "+") + RealStr(static_cast<double>(slope), 0, 5) + "*V" + Num(&X));
  // The log line has room for one result, and the errors vector R, created last, is the one named;
  // keep the creation order of E and R in step with this.
  WriteSessionLog(PairLog(Pair::kRegressionKeyword, R, &X, &Y));
  EndReport();
  return true;
}

bool CartesianToPolar(CartesianVectors v, bool denormalize) {
  const VectorPair pair{v.x, v.y};
  if (!SameDimensions(pair, kSameDimensionsDot)) return false;
  BeginReport("Transforming Cartesian to Polar");
  const int32_t n = v.x->dimen;
  vec& Rad = NewResult(n);
  vec& Ang = NewResult(n);
  const bool ignore = Options().IgnoreMissing;
  for (int32_t i = 1; i <= n; ++i) {
    const double x = v.x->p[static_cast<size_t>(i)], y = v.y->p[static_cast<size_t>(i)];
    double& r = Rad.p[static_cast<size_t>(i)];
    double& a = Ang.p[static_cast<size_t>(i)];
    if (!PairUsed(x, y, ignore)) {
      r = a = VectorMissingCode;
    } else if (denormalize) {
      const double u = (x - 0.5) / 0.4, w = (y - 0.5) / 0.4;
      r = std::sqrt(u * u + w * w);
      a = Degrees(PolarAngle(RealPoint{u, -w}));
    } else {
      r = std::sqrt(x * x + y * y);
      a = Degrees(PolarAngle(RealPoint{x, y}));
    }
  }
  const std::string prefix = denormalize ? "Denormalized " : "";
  const std::string of = " of V" + Num(v.x) + " (x) and V" + Num(v.y) + " (y) (" + IntStr(n) + ")";
  Rad.vsebina = ObjectLabel(Rad.oznaka_tabele, prefix + "Polar radius" + of);
  Ang.vsebina = ObjectLabel(Ang.oznaka_tabele, prefix + "Polar angle in degrees" + of);
  // The suffix N on the keyword is what tells the denormalized variant apart in the log; the angle
  // vector, created last, is named as the result.
  WriteSessionLog(
      PairLog(std::string(Pair::kCartesianKeyword) + (denormalize ? "N" : ""), Ang, v.x, v.y));
  EndReport();
  return true;
}

bool PolarToCartesian(PolarVectors v, bool normalize) {
  const VectorPair pair{v.radius, v.angle};
  if (!SameDimensions(pair, kSameDimensionsDot)) return false;
  BeginReport("Transforming Polar to Cartesian");
  const int32_t n = v.radius->dimen;
  vec& X = NewResult(n);
  vec& Y = NewResult(n);
  const bool ignore = Options().IgnoreMissing;
  const double* radius = v.radius->p.data();
  const double* angle = v.angle->p.data();
  double rmax = -RealInfinity;
  if (normalize) {
    // Only the radius is examined, so a component whose angle is missing can still set the scale
    // for the others.
    for (int32_t i = 1; i <= n; ++i)
      if (IsUsed(radius[i], ignore) && radius[i] > rmax) rmax = radius[i];
    // Keeps the scale factor finite when no radius is positive; if all are 0, the points fall on
    // the centre (0.5, 0.5).
    if (rmax <= 0) rmax = 0.00001;
  }
  for (int32_t i = 1; i <= n; ++i) {
    double& x = X.p[static_cast<size_t>(i)];
    double& y = Y.p[static_cast<size_t>(i)];
    const double r = radius[i];
    if (!PairUsed(r, angle[i], ignore)) {
      x = y = VectorMissingCode;
      continue;
    }
    const long double a = angle[i] * kPi / 180.0L;
    const double c = static_cast<double>(std::cos(a)), s = static_cast<double>(std::sin(a));
    if (normalize) {
      // Scales so that a radius of rmax lies 0.4 from the centre. With rmax = 10, radius 5 and
      // angle 90 degrees, x = 0.5 and y = -0.04 * 5 + 0.5 = 0.3; the minus sign turns y over,
      // which CartesianToPolar reverses when denormalizing.
      x = c * (0.4 / rmax * r) + 0.5;
      y = s * (-0.4 / rmax * r) + 0.5;
    } else {
      x = c * r;
      y = s * r;
    }
  }
  const std::string prefix = normalize ? "Normalized " : "";
  const std::string of = "-coordinate of V" + Num(v.radius) + " (radius) and V" + Num(v.angle) +
                         " (angle in degrees) (" + IntStr(n) + ")";
  X.vsebina = ObjectLabel(X.oznaka_tabele, prefix + "x" + of);
  Y.vsebina = ObjectLabel(Y.oznaka_tabele, prefix + "y" + of);
  WriteSessionLog(
      PairLog(std::string(Pair::kPolarKeyword) + (normalize ? "N" : ""), Y, v.radius, v.angle));
  EndReport();
  return true;
}

}  // namespace omrex

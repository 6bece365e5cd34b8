/*
 * Checks the vector commands for transforms, scalars, reordering and classification on small
 * inputs, and compares some of them with plain reference computations on random data. A test makes
 * a vector, which becomes current, runs a command on it and reads the result from CurrentVector,
 * since a successful command makes its result the new current vector. Tests that run several
 * commands on the same data must therefore set CurrentVector back. Missing codes run through most
 * tables, and the IgnoreMissing option decides whether many commands treat them as ordinary
 * numbers.
 */
#include "model/commands/vector_ops.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <sstream>
#include <vector>

#include "model/core/objects.h"
#include "model/session/options.h"
#include "model/session/selectors.h"
#include "model/text/text_routines.h"
#include "model/commands/vector_test_support.h"

namespace omrex {
namespace {

using test::OmrexTest;

using test::M;
using test::MC;

using VectorOpsTest = test::VectorTest;

// Each transform on a small vector with a missing code: result, label and log line.
TEST_F(VectorOpsTest, TransformsTable) {
  // Rows traced: a square root is taken of the absolute value, so -4 gives 2. Standardizing {1, 3}
  // uses mean 2 and deviation 1, which gives -1 and 1, while a constant vector has deviation 0 and
  // is copied unchanged. Cumulatives add a missing code like any number even with the option off.
  // A vector of dimension 1 shows its value in the label instead of its dimension, in short form
  // when it rounds to a whole number, so 3.0000001 appears as 3.
  const struct {
    const char* name;
    std::function<bool()> run;
    std::vector<double> input;
    // When set, a missing code is calculated with like other numbers: multiplying by 2 gives 2 * M
    // instead of leaving M.
    bool ignoreMissing;
    std::vector<double> expected;
    std::string label;  // after "2"
    std::string log;    // after "V 2"
  } cases[] = {
      {"multiply", [] { return MultiplyVector(2); }, {1, M, 3}, false, {2, M, 6},
       ". Multiplying V1 by 2.0000 (3)", " MUL1VEC 1 by 2.0000 (3)"},
      {"multiply ignoring", [] { return MultiplyVector(2); }, {1, M, 3}, true, {2, 2 * M, 6},
       ". Multiplying V1 by 2.0000 (3)", " MUL1VEC 1 by 2.0000 (3)"},
      {"add", [] { return AddConstantToVector(-1.5); }, {1, MC, -3}, false, {-0.5, MC, -4.5},
       ". Adding constant -1.5000 to values of V1 (3)", " ADDCONSTVEC 1 -1.5000 (3)"},
      {"abs", [] { return AbsVector(); }, {-1, -M, 3}, false, {1, M, 3}, ". Absolute of V1 (3)",
       " ABS1VEC 1 (3)"},
      {"cumulative", [] { return CumulativeVector(); }, {1, MC, 3}, false, {1, 1 + MC, 4 + MC},
       ". Cumulatives in V1 (3)", " CUMULVEC 1 (3)"},
      {"inverse", [] { return InverseVector(); }, {0, 2, M}, false, {M, 0.5, M},
       ". Inverse of V1 (3)", " INV1VEC 1 (3)"},
      {"sqrt", [] { return SqrtVector(); }, {-4, 9, M}, false, {2, 3, M},
       ". Square root of V1 (3)", " SQRT1VEC 1 (3)"},
      {"truncate", [] { return TruncateVector(); }, {-2.7, 2.7, 1e300}, true, {-2, 2, 1e300},
       ". Truncating V1 (3)", " TRUNC1VEC 1 (3)"},
      {"normalize max", [] { return NormalizeVector(NormalizeKind::Max); }, {2, 0, M}, false,
       {1, 0, M}, ". Normalized V1 according to its Max (3)", " NORMAX1VEC 1 (3)"},
      {"normalize sum", [] { return NormalizeVector(NormalizeKind::Sum); }, {1, 3, MC}, false,
       {0.25, 0.75, MC}, ". Normalized V1 according to its Sum (3)", " NORSUM1VEC 1 (3)"},
      {"standardize", [] { return StandardizeVector(); }, {1, 3, M}, false, {-1, 1, M},
       ". Standardized V1 (3)", " STAND1VEC 1 (3)"},
      {"standardize constant", [] { return StandardizeVector(); }, {4, 4, M}, false, {4, 4, M},
       ". Standardized V1 (3)", " STAND1VEC 1 (3)"},
      {"exp 25 accepted", [] { return ExpVector(); }, {0, 25, M}, false, {1, std::exp(25.0), M},
       ". Exponential of V1 (3)", " EXP1VEC 1 (3)"},
      {"ln", [] { return LnVector(); }, {1, std::exp(2.0), M}, false, {0, 2, M},
       ". Natural Logarithm of V1 (3)", " LN1VEC 1 (3)"},
      {"power", [] { return PowerVector(0.5); }, {4, 9, M}, false, {2, 3, M},
       ". Power (0.500) of V1 (3)", " POWER1VEC 1 to 0.5000 (3)"},
      {"scalar source", [] { return MultiplyVector(3); }, {2.5}, false, {7.5},
       ". Multiplying V1 by 3.0000 (Scalar, 7.500000)", " MUL1VEC 1 by 3.0000 (1)"},
      {"scalar short form", [] { return SqrtVector(); }, {2}, false, {std::sqrt(2.0)},
       ". Square root of V1 (Scalar, 1.414214)", " SQRT1VEC 1 (1)"},
      {"scalar integral", [] { return AbsVector(); }, {-3.0000001}, false, {3.0000001},
       ". Absolute of V1 (Scalar, 3)", " ABS1VEC 1 (1)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetGlobals();
    // The log file survives ResetGlobals, so it is removed to leave just this row's command for
    // the comparison.
    std::filesystem::remove(SessionLogFileName);
    ui.Clear();
    Options().IgnoreMissing = c.ignoreMissing;
    kazvec v = MakeVector(c.input);
    ASSERT_TRUE(c.run());
    ASSERT_NE(CurrentVector, v);
    EXPECT_EQ(Values(v), c.input);  // the source is unchanged
    const std::vector<double> got = Values(CurrentVector);
    // Stops the row on a size mismatch, since the next line indexes both lists together.
    ASSERT_EQ(got.size(), c.expected.size());
    // The tolerance is relative for large values and absolute below 1: an expected 0 allows 1e-12,
    // while 1e300 allows 1e288.
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.expected[i], 1e-12 * std::max(1.0, std::fabs(c.expected[i]))) << i;
    EXPECT_EQ(CurrentVector->vsebina, "2" + c.label);
    EXPECT_EQ(LogCommands(), std::vector<std::string>{"V 2" + c.log});
    EXPECT_TRUE(ui.warnings.empty());
    EXPECT_TRUE(ui.messages.empty());
  }
}

// Division by zero has two option values, XDivZeroValue for a nonzero number over 0 and
// ZeroDivZeroValue for 0 over 0. The vector {3, -3, 0} has sum 0 and becomes {-1, -1, -2}. The
// message about the zero sum or maximum is only a notice, as the command still succeeds and
// creates its result.
TEST_F(VectorOpsTest, ZeroDivisorsTakeTheOptionValues) {
  Options().XDivZeroValue = -1;
  Options().ZeroDivZeroValue = -2;
  MakeVector({0, 0});
  ASSERT_TRUE(NormalizeVector(NormalizeKind::Sum));
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Sum of elements is 0!"});
  EXPECT_EQ(Values(CurrentVector), (std::vector<double>{-2, -2}));
  MakeVector({3, -3, 0});
  ASSERT_TRUE(NormalizeVector(NormalizeKind::Sum));
  EXPECT_EQ(Values(CurrentVector), (std::vector<double>{-1, -1, -2}));
  MakeVector({0, -3, 0});
  ASSERT_TRUE(NormalizeVector(NormalizeKind::Max));
  // Messages pile up over the commands in this test, so only the latest is compared.
  EXPECT_EQ(ui.messages.back(), "Max element is 0!");
  EXPECT_EQ(Values(CurrentVector), (std::vector<double>{-2, -1, -2}));
  // The inverse divides 1 by the element, so 0 takes the nonzero-over-zero value; the missing code
  // stays.
  MakeVector({0, M});
  ASSERT_TRUE(InverseVector());
  EXPECT_EQ(Values(CurrentVector), (std::vector<double>{-1, M}));
}

// The argument check comes before anything is created, so after a refusal the input is still
// current, the next number is still 2 and no log file exists. The value -M is no missing code but
// an ordinary negative number, which the logarithm refuses.
TEST_F(VectorOpsTest, RefusalsCreateNothing) {
  const struct {
    const char* name;
    std::function<bool()> run;
    std::vector<double> input;
    const char* message;
  } cases[] = {
      {"exp", [] { return ExpVector(); }, {1, 26}, "All components must be smaller than 25!"},
      {"ln", [] { return LnVector(); }, {1, 0}, "Non positive number in vector exists!"},
      {"ln of missing", [] { return LnVector(); }, {1, -M}, "Non positive number in vector exists!"},
      {"power sign", [] { return PowerVector(2); }, {1, -1}, "All components must be positive numbers!"},
      {"power size", [] { return PowerVector(30); }, {1, 3}, "Number in vector or exponent too large!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetGlobals();
    std::filesystem::remove(SessionLogFileName);
    ui.Clear();
    kazvec v = MakeVector(c.input);
    EXPECT_FALSE(c.run());
    EXPECT_EQ(ui.messages, std::vector<std::string>{c.message});
    EXPECT_EQ(CurrentVector, v);
    EXPECT_EQ(NextVectorNumber, 2);
    EXPECT_FALSE(std::filesystem::exists(SessionLogFileName));  // no report block, no log
  }
  // A missing 26 does not take part in the exponential check.
  ResetGlobals();
  // 1e10 lies above the missing codes and so counts as missing: it escapes the limit on the
  // exponent and is copied unchanged.
  MakeVector({1, 1e10});
  EXPECT_TRUE(ExpVector());
  EXPECT_EQ(CurrentVector->p[2], 1e10);
}

// Labels round a constant to four decimals, but the log must carry enough digits to give back the
// same double, or replaying it would produce a different vector.
TEST_F(VectorOpsTest, LoggedConstantsReplayToTheSameValue) {
  MakeVector({1, 2});
  const double x = 0.123456789012345;
  ASSERT_TRUE(MultiplyVector(x));
  EXPECT_EQ(CurrentVector->vsebina, "2. Multiplying V1 by 0.1235 (2)");
  const std::string log = LogCommands().back();
  // "V 2 MUL1VEC 1 by <x> (2)": the logged text reads back to x itself.
  size_t pos = 1;
  std::string field;
  // The constant is the sixth field, after V, 2, MUL1VEC, 1 and by. Reading starts at position 1,
  // and each call moves pos on to the next field.
  for (int k = 0; k < 6; ++k) NextFieldNum(log, pos, field);
  EXPECT_EQ(ValDouble(field), x) << log;

  // With four decimals 1e-9 would be written as zero, so LogRealText has to choose a longer text
  // there. The last value is the smallest positive double and 1e300 is near the upper end of the
  // range.
  for (double c : {0.1, 1e-9, -123456.75, 2.0 / 3, 1e300, 5e-324}) {
    SCOPED_TRACE(c);
    const std::string text = LogRealText(RealStr(c, 0, 4), c);
    EXPECT_EQ(ValDouble(text), c);
    EXPECT_EQ(static_cast<double>(ValExt(text)), c);
  }
  EXPECT_EQ(LogRealText("2.0000", 2), "2.0000");  // the command's own text where it is exact

  ASSERT_TRUE(ConstantVector(3, 1.0 / 3));
  EXPECT_EQ(CurrentVector->vsebina, "3. Constant [0.3333] vector (3)");
  const std::string constLog = LogCommands().back();
  pos = 1;
  // In this command the constant is the fourth field, after V, 3 and CONSTANTVEC.
  for (int k = 0; k < 4; ++k) NextFieldNum(constLog, pos, field);
  EXPECT_EQ(ValDouble(field), 1.0 / 3) << constLog;
  ASSERT_TRUE(ConstantVector(1, 2.5));
  EXPECT_EQ(CurrentVector->vsebina, "4. Constant [2.5000] vector (Scalar, 2.500000)");
  EXPECT_EQ(LogCommands().back(), "V 4 CONSTANTVEC 2.5000 (1)");
  // Dimension 0 and the missing code are refused without using up a number. Four vectors exist at
  // this point, so the next number stays 5.
  EXPECT_FALSE(ConstantVector(0, 1));
  EXPECT_FALSE(ConstantVector(MissingValue, 1));
  EXPECT_EQ(NextVectorNumber, 5);
}

// Each scalar command gives a vector of dimension 1. Without usable values the minimum gives
// MaxReal and the maximum -MaxReal, the neutral start values of such a search, while mean, median
// and deviation give the missing code. The median of {4, 1, 3, 2} is the mean of the middle values
// 2 and 3, and the deviation divides by the number of values, so {1, 3} gives 1. Picking a cell
// returns a missing code as it stands.
TEST_F(VectorOpsTest, ScalarsTable) {
  const struct {
    const char* name;
    std::function<bool()> run;
    std::vector<double> input;
    bool ignoreMissing;
    double expected;
    std::string label;  // after "2"
    std::string log;
  } cases[] = {
      {"min", MinScalar, {3, -1, M}, false, -1, ". Minimum value in V1 (Scalar, -1.000000)",
       "V 2 MINSCALAR 1 (1)"},
      {"min all missing", MinScalar, {M, MC}, false, MaxReal, "", "V 2 MINSCALAR 1 (1)"},
      {"max", MaxScalar, {3, -1, M}, false, 3, ". Maximum value in V1 (Scalar, 3.000000)", ""},
      {"max ignoring", MaxScalar, {3, -1, M}, true, M, "", ""},
      {"max none", MaxScalar, {M}, false, -MaxReal, "", ""},
      {"count", CountScalar, {3, -1, M, MC}, false, 2, ". Number of values in V1 (Scalar, 2)",
       "V 2 NUMBERSCALAR 1 (1)"},
      {"count ignoring", CountScalar, {3, -1, M, MC}, true, 4, "", ""},
      {"sum", SumScalar, {3, -1.5, M}, false, 1.5, ". Sum of values in V1 (Scalar, 1.500000)",
       "V 2 SUMSCALAR 1 (1)"},
      {"mean", MeanScalar, {3, -1, M}, false, 1, ". Arithmetic mean of values in V1 (Scalar, 1.000000)",
       "V 2 AVERAGESCALAR 1 (1)"},
      {"mean none", MeanScalar, {M}, false, MC, "", ""},
      {"median odd", MedianScalar, {5, 1, 3, M}, false, 3,
       ". Median of values in V1 (Scalar, 3.000000)", "V 2 MEDIANSCALAR 1 (1)"},
      {"median even", MedianScalar, {4, 1, 3, 2}, false, 2.5, "", ""},
      {"median none", MedianScalar, {M, M}, false, MC, "", ""},
      {"stdev", StdDevScalar, {1, 3, M}, false, 1,
       ". Standard deviation of values in V1 (Scalar, 1.000000)", "V 2 STDEVSCALAR 1 (1)"},
      {"stdev none", StdDevScalar, {MC}, false, MC, "", ""},
      {"cell", [] { return CellScalar(2); }, {1, M, 3}, false, M,
       ". Value V1[2] (Scalar, 999999999.000000)", "V 2 ITHSCALAR 1 2 (1)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetGlobals();
    std::filesystem::remove(SessionLogFileName);
    Options().IgnoreMissing = c.ignoreMissing;
    MakeVector(c.input);
    ASSERT_TRUE(c.run());
    ASSERT_EQ(CurrentVector->dimen, 1);
    EXPECT_EQ(CurrentVector->p[1], c.expected);
    // An empty label or log in the table means that this row does not check it.
    if (!c.label.empty()) {
      EXPECT_EQ(CurrentVector->vsebina, "2" + c.label);
    }
    if (!c.log.empty()) {
      EXPECT_EQ(LogCommands(), std::vector<std::string>{c.log});
    }
  }
}

// Cell indices run from 1 to the dimension, so 0 and 4 are refused for three elements and 3 is the
// last valid one.
TEST_F(VectorOpsTest, CellAndReorderCheckTheirArguments) {
  MakeVector({1, 2, 3});
  EXPECT_FALSE(CellScalar(0));
  EXPECT_FALSE(CellScalar(4));
  EXPECT_EQ(NextVectorNumber, 2);
  EXPECT_TRUE(CellScalar(3));
  EXPECT_EQ(CurrentVector->p[1], 3);

  kazvec v = MakeVector({10, 20, 30});
  kazclu p = NewPartition(PermutationList, CurrentPermutation, 3, false);
  // Entry 0 is the unused slot of a 1-based array. The values 3, 1, 1 repeat 1 and so form no
  // permutation.
  p->p = {0, 3, 1, 1};
  EXPECT_FALSE(ReorderVector());
  EXPECT_EQ(ui.warnings.back(), "This is not a valid Permutation.");
  // Element i of the result is the source element at position p[i]: 3, 1, 2 turns {10, 20, 30}
  // into {30, 10, 20}.
  p->p = {0, 3, 1, 2};
  ASSERT_TRUE(ReorderVector());
  EXPECT_EQ(Values(CurrentVector), (std::vector<double>{30, 10, 20}));
  EXPECT_EQ(CurrentVector->vsebina, "4. Reordering of V3 according to P1 (3)");
  EXPECT_EQ(LogCommands().back(), "V 4 REORVECT 3 1 (3)");
  // Makes the three-element source current again, so the new permutation of two elements has the
  // wrong dimension. That has its own warning, separate from the one for an invalid permutation.
  CurrentVector = v;
  NewPartition(PermutationList, CurrentPermutation, 2, false)->p = {0, 2, 1};
  EXPECT_FALSE(ReorderVector());
  EXPECT_EQ(ui.warnings.back(), "Cannot Reorder.");
}

// Statistics against a plain two-pass reference in long double on random data.
TEST_F(VectorOpsTest, StatisticsAgreeWithAReferenceComputation) {
  std::mt19937_64 rng(11);
  std::normal_distribution<double> value(1000, 250);
  std::vector<double> data(100001);
  for (double& x : data) x = value(rng);
  // Places a missing code at 0, 97, 194 and so on, 1031 in total. That leaves 98970 values, an
  // even number, so the median is the mean of the two middle ones.
  for (size_t i = 0; i < data.size(); i += 97) data[i] = MC;  // missing codes skipped
  MakeVector(data);

  std::vector<double> used;
  for (double x : data)
    if (x < MC) used.push_back(x);
  long double sum = 0;
  for (double x : used) sum += x;
  const long double mean = sum / used.size();
  long double ss = 0;
  for (double x : used) ss += (x - mean) * (x - mean);
  const double sd = static_cast<double>(std::sqrt(ss / used.size()));
  std::vector<double> sorted = used;
  std::sort(sorted.begin(), sorted.end());
  const double median = sorted.size() % 2 ? sorted[sorted.size() / 2]
                                          : (sorted[sorted.size() / 2 - 1] + sorted[sorted.size() / 2]) / 2;
  // Each command leaves its scalar as the current vector, so the data vector at the head of the
  // list is made current before each run.
  auto scalar = [&](bool (*run)()) {
    CurrentVector = VectorList;
    EXPECT_TRUE(run());
    return CurrentVector->p[1];
  };
  // Sum, mean and deviation accumulate rounding and are compared with a relative tolerance.
  // Median, minimum, maximum and count have to match the reference exactly.
  EXPECT_NEAR(scalar(SumScalar), static_cast<double>(sum), 1e-9 * std::fabs(static_cast<double>(sum)));
  EXPECT_NEAR(scalar(MeanScalar), static_cast<double>(mean), 1e-9 * static_cast<double>(mean));
  EXPECT_NEAR(scalar(StdDevScalar), sd, 1e-9 * sd);
  EXPECT_EQ(scalar(MedianScalar), median);
  EXPECT_EQ(scalar(MinScalar), sorted.front());
  EXPECT_EQ(scalar(MaxScalar), sorted.back());
  EXPECT_EQ(scalar(CountScalar), static_cast<double>(used.size()));

  CurrentVector = VectorList;
  ASSERT_TRUE(StandardizeVector());
  for (size_t i = 0; i < data.size(); ++i) {
    // Values below the missing codes are standardized with the reference mean and deviation, and a
    // missing code must come through unchanged.
    const double expected = data[i] < MC ? static_cast<double>((data[i] - mean) / sd) : MC;
    ASSERT_NEAR(CurrentVector->p[i + 1], expected, 1e-9) << i;
  }
}

// A value gets class 1 plus the position of the threshold it exceeds, and one equal to a threshold
// stays in the lower class. With thresholds 1 and 3 the values 0.5 and 1 get class 1, 2 gets class
// 2 and 3.5 gets class 3.
TEST_F(VectorOpsTest, ThresholdClassification) {
  kazvec v = MakeVector({0.5, 1, 2, 3.5, M});
  kazclu c = NewPartition(PartitionList, CurrentPartition, 5, true);
  ASSERT_TRUE(ClassifyVectorByThresholds(*v, *c, 5, "1 3"));
  EXPECT_EQ(c->p, (std::vector<int32_t>{0, 1, 1, 2, 3, MissingValue - 1}));
  // Reading stops at the first field that is not a number; no threshold: all in class 1.
  ASSERT_TRUE(ClassifyVectorByThresholds(*v, *c, 5, "x 1"));
  EXPECT_EQ(c->p, (std::vector<int32_t>{0, 1, 1, 1, 1, 1}));
  Options().IgnoreMissing = true;
  // Reading ends at junk, so 10 is never used. The value 2 exceeds only 1, the second threshold,
  // and gets class 3, and 3.5 exceeds both and takes the later one. With IgnoreMissing on, M is
  // compared like a number and also gets 3.
  ASSERT_TRUE(ClassifyVectorByThresholds(*v, *c, 5, "3 1 junk 10"));
  // Out of order: the last threshold in the text below the value decides.
  EXPECT_EQ(c->p, (std::vector<int32_t>{0, 1, 1, 3, 3, 3}));
  // Asking for six vertices of a five-element vector is refused.
  EXPECT_FALSE(ClassifyVectorByThresholds(*v, *c, 6, "1"));
}

// The sorted search gives what the straightforward pass over every threshold gives.
TEST_F(VectorOpsTest, ThresholdClassificationMatchesThePlainRule) {
  std::mt19937_64 rng(5);
  std::uniform_int_distribution<int> small(-20, 20);
  std::vector<double> data(2000);
  // Halves between -10 and 10 on both sides make values equal to a threshold frequent, which tests
  // the strict comparison.
  for (double& x : data) x = small(rng) / 2.0;
  for (size_t i = 0; i < data.size(); i += 50) data[i] = M;
  kazvec v = MakeVector(data);
  kazclu c = NewPartition(PartitionList, CurrentPartition, v->dimen, true);
  for (int trial = 0; trial < 20; ++trial) {
    // Trials use one to seven thresholds, unsorted and possibly repeated.
    std::vector<double> t(1 + trial % 7);
    std::string text;
    for (double& x : t) {
      x = small(rng) / 2.0;
      // One decimal writes a multiple of 0.5 exactly, so the parsed threshold equals the number
      // kept in t.
      text += RealStr(x, 0, 1) + " ";
    }
    ASSERT_TRUE(ClassifyVectorByThresholds(*v, *c, v->dimen, text));
    for (int32_t i = 1; i <= v->dimen; ++i) {
      int32_t expected = 1;
      // Later thresholds overwrite earlier ones, so the last one in text order below the value
      // decides. Since j starts at 0, exceeding the first threshold gives class 2.
      for (size_t j = 0; j < t.size(); ++j) {
        if (v->p[i] >= MC)
          expected = MissingValue - 1;
        else if (v->p[i] > t[j])
          expected = static_cast<int32_t>(j) + 2;
      }
      ASSERT_EQ(c->p[i], expected) << text << " value " << v->p[i];
    }
  }
}

TEST_F(VectorOpsTest, StepClassification) {
  kazvec v = MakeVector({0, 9.99, 10, -5, MC, 1e300});
  kazclu c = NewPartition(PartitionList, CurrentPartition, 6, true);
  // The pair is the start and the step. From 0 with step 10, class 1 covers 0 up to but not
  // including 10, so 9.99 gets 1 and 10 gets 2, while -5 lies one step below and gets 0. MC and
  // 1e300 both count as missing.
  ASSERT_TRUE(ClassifyVectorByStep(*v, *c, 6, Thresholds{0, 10}));
  EXPECT_EQ(c->p, (std::vector<int32_t>{0, 1, 1, 2, 0, MissingValue - 1, MissingValue - 1}));
  // A step of zero would mean dividing by it and is refused with a warning; a count of 7 for six
  // elements is refused as well.
  EXPECT_FALSE(ClassifyVectorByStep(*v, *c, 6, Thresholds{0, 0}));
  EXPECT_EQ(ui.warnings.back(), "Input Step (>0).");
  EXPECT_FALSE(ClassifyVectorByStep(*v, *c, 7, Thresholds{0, 1}));
}

// The label lookup works only while the selector for the second vector is visible. Hidden, it
// gives null even for a label that exists, the same answer as for an unknown label.
TEST_F(VectorOpsTest, SecondVectorNeedsTheVisibleSelector) {
  kazvec a = MakeVector({1});
  MakeVector({2});
  EXPECT_EQ(SecondVector(a->vsebina), nullptr);
  MainSelectors().Drugivekt.visible = true;
  EXPECT_EQ(SecondVector(a->vsebina), a);
  EXPECT_EQ(SecondVector("no such label"), nullptr);

  std::vector<double> values{7, 7, 7};
  FillVectorMissing(values, 5);  // cut to the array, entry 0 untouched
  EXPECT_EQ(values, (std::vector<double>{7, MC, MC}));
  // The count of 1 clears entry 1 alone. Entry 0 is skipped, and entry 2 keeps the missing code
  // from the call before.
  ClearRealArray(values, 1);
  EXPECT_EQ(values, (std::vector<double>{7, 0, MC}));
}

}  // namespace
}  // namespace omrex

/*
 * Checks the commands that take two vectors: componentwise arithmetic, fusion, correlation,
 * regression and the conversions between Cartesian and polar coordinates. Tests build operands
 * with MakeVector, run a worker or its Ask menu routine, then read the outcome from shared state:
 * CurrentVector, VectorList, the ui and the session log. Vector numbers count up as vectors are
 * made, so labels and log lines such as "V 3" depend on the order of the calls. Commands with two
 * results leave the second one current and the first just before it in the list.
 */
#include "model/commands/vector_pair_ops.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <new>
#include <numbers>
#include <random>
#include <sstream>
#include <vector>

#include "model/replay/command_record.h"
#include "model/core/objects.h"
#include "model/session/report.h"
#include "model/session/options.h"
#include "model/session/selectors.h"
#include "model/text/text_routines.h"
#include "model/commands/vector_test_support.h"

namespace omrex {
namespace {

using test::OmrexTest;

using test::M;
using test::MC;

class VectorPairOpsTest : public test::VectorTest {
 protected:
  // The vector made just before v.
  static kazvec Before(const vec* v) {
    // Walks from the head until the node whose successor is v. The result is null when v is the
    // head or is not in the list, so callers pass a vector that has a predecessor.
    kazvec p = VectorList;
    while (p && p->nasl != v) p = p->nasl;
    return p;
  }
  // Matches a whole line exactly, anywhere in the report, so the order of the lines and earlier
  // output do not matter.
  bool ReportHas(const std::string& line) const {
    return std::find(ui.reportLines.begin(), ui.reportLines.end(), line) != ui.reportLines.end();
  }
};

TEST_F(VectorPairOpsTest, ComponentwiseTable) {
  using Op = std::function<bool(VectorPair)>;
  // The operands take numbers 1 and 2, which makes each result number 3. In the expected values M
  // and MC are distinct: dividing by zero gives M, even for 0/0, while a missing operand mostly
  // gives MC. With missing values ignored, M is an ordinary number, and M - 1 happens to equal MC.
  const struct {
    const char* name;
    Op run;
    std::vector<double> a, b;
    bool ignoreMissing;
    std::vector<double> expected;
    std::string label;  // after "3"
    std::string log;    // after "V 3"
  } cases[] = {
      {"scalar first", AddVectors, {5}, {1, 2, 3}, false, {6, 7, 8}, ". Sum of V1 and V2 (3)",
       " ADDV 1 2 (3)"},
      {"two scalars", AddVectors, {1}, {2}, false, {3}, ". Sum of V1 and V2 (Scalar, 3)",
       " ADDV 1 2 (1)"},
      {"subtract missing", SubtractVectors, {5, M, 1}, {1, 1, MC}, false, {4, MC, MC},
       ". Difference between V1 and V2 (3)", " SUBV 1 2 (3)"},
      {"subtract ignoring", SubtractVectors, {5, M}, {1, 1}, true, {4, M - 1},
       ". Difference between V1 and V2 (2)", " SUBV 1 2 (2)"},
      {"multiply scalar second", MultiplyVectors, {1, 2, M}, {0.5}, false, {0.5, 1, MC},
       ". Product of V1 and V2 (3)", " MULV 1 2 (3)"},
      {"divide", DivideVectors, {0, 1, 2}, {0, 0, 4}, false, {M, M, 0.5},
       ". Divide V1 by V2 (3)", " DIVV 1 2 (3)"},
      {"min", [](VectorPair v) { return MinMaxVectors(v, MinMaxKind::Min); }, {1, 5, M}, {3, 2, 0},
       false, {1, 2, MC}, ". Min of V1 and V2 (3)", " MINV 1 2 (3)"},
      {"max", [](VectorPair v) { return MinMaxVectors(v, MinMaxKind::Max); }, {1, 5, M}, {3, 2, 0},
       false, {3, 5, MC}, ". Max of V1 and V2 (3)", " MAXV 1 2 (3)"},
      // With a scalar second operand the maximum copies the scalar, missing or not, where
      // the component does not exceed it.
      {"max missing scalar", [](VectorPair v) { return MinMaxVectors(v, MinMaxKind::Max); },
       {1, 5}, {M}, false, {M, M}, ". Max of V1 and V2 (2)", " MAXV 1 2 (2)"},
      {"min missing scalar", [](VectorPair v) { return MinMaxVectors(v, MinMaxKind::Min); },
       {1, 5}, {M}, false, {MC, MC}, ". Min of V1 and V2 (2)", " MINV 1 2 (2)"},
      {"fuse", FuseVectors, {1, M, 3}, {4, 5}, false, {1, M, 3, 4, 5},
       ". Fusion of V1 and V2 (5)", " FUSEV 1 2 (5)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Numbering has to restart for each row, or the second row's result would no longer be vector
    // 3.
    ResetGlobals();
    // The log is compared as a whole, so a line left by the previous row would break the
    // comparison.
    std::filesystem::remove(SessionLogFileName);
    // Set after the reset so that the reset cannot overwrite it.
    Options().IgnoreMissing = c.ignoreMissing;
    kazvec a = MakeVector(c.a);
    kazvec b = MakeVector(c.b);
    ASSERT_TRUE(c.run(VectorPair{a, b}));
    // Exact comparison of doubles works because the inputs are small integers or halves whose
    // results are represented exactly.
    EXPECT_EQ(Values(CurrentVector), c.expected);
    EXPECT_EQ(CurrentVector->vsebina, "3" + c.label);
    EXPECT_EQ(LogCommands(), std::vector<std::string>{"V 3" + c.log});
    // The operands must come through unchanged, including a scalar that was applied to a longer
    // vector.
    EXPECT_EQ(Values(a), c.a);
    EXPECT_EQ(Values(b), c.b);
  }
}

TEST_F(VectorPairOpsTest, MenuRoutinesCheckTheOperands) {
  SelectorModel& first = MainSelectors().Vector;
  MainSelectors().Drugivekt.visible = true;
  kazvec a = MakeVector({1, 2, 3});
  kazvec b = MakeVector({4, 5});
  // The menu routine takes its first operand from CurrentVector and finds the second by its label,
  // so a must be current here.
  CurrentVector = a;
  // Dimensions 3 and 2 differ and neither vector is a scalar, so addition is refused. Fusion below
  // accepts the same pair, as it only joins them: 3 + 2 = 5 components.
  EXPECT_FALSE(AskVectorArithmetic(b->vsebina, first, VectorArithmetic::Add));
  EXPECT_EQ(ui.warnings.back(), "Select two Vectors of same dimensions\n(or one Scalar) first.");
  EXPECT_FALSE(AskVectorArithmetic("no such vector", first, VectorArithmetic::Fuse));
  EXPECT_EQ(ui.warnings.back(), "Select two Vectors first.");
  // The two refusals used up no vector number.
  EXPECT_EQ(NextVectorNumber, 3);
  ASSERT_TRUE(AskVectorArithmetic(b->vsebina, first, VectorArithmetic::Fuse));
  EXPECT_EQ(first.items, std::vector<std::string>{"3. Fusion of V1 and V2 (5)"});
  EXPECT_EQ(first.text, "3. Fusion of V1 and V2 (5)");
  // The workers refuse bad operands themselves (replay reaches them directly).
  EXPECT_FALSE(DivideVectors(VectorPair{a, b}));
  EXPECT_FALSE(AddVectors(VectorPair{a, nullptr}));
  EXPECT_FALSE(PearsonCorrelation(VectorPair{a, b}));
  EXPECT_FALSE(LinearRegression(VectorPair{a, b}));
  EXPECT_FALSE(CartesianToPolar(CartesianVectors{a, b}, false));
  EXPECT_EQ(ui.warnings.back(), "Select two vectors of same dimensions first.");
  // Only the fusion took a number, 3; the five refused calls above made nothing.
  EXPECT_EQ(NextVectorNumber, 4);
}

TEST_F(VectorPairOpsTest, PearsonCorrelation) {
  MainSelectors().Drugivekt.visible = true;
  // The fourth pair is dropped because its first value is missing. The rest, (1,2), (2,4) and
  // (3,6), lie on a rising line, so the coefficient is 1 and three vertices are counted out of
  // four.
  kazvec a = MakeVector({1, 2, 3, M});
  kazvec b = MakeVector({2, 4, 6, 1});
  CurrentVector = a;
  ASSERT_TRUE(AskPearsonCorrelation(b->vsebina));
  EXPECT_EQ(ReportedConstants[1], 1);
  EXPECT_TRUE(ReportHas("First vector:  1. Made (4)"));
  EXPECT_TRUE(ReportHas("Second vector: 2. Made (4)"));
  EXPECT_TRUE(ReportHas("Pearson Correlation Coefficient: 1.00000"));
  EXPECT_TRUE(ReportHas("Number of vertices used: 3"));
  EXPECT_EQ(LogCommands(), std::vector<std::string>{"V 1 INFO2VEC 1 2 (4)"});
  EXPECT_EQ(NextVectorNumber, 3);  // no vector

  // The components are not quite equal: their squared deviations sum to about 1.9e-9. That is
  // still treated as no spread, so the command succeeds but reports MissingValue in place of a
  // coefficient.
  kazvec flat = MakeVector({1, 1, 1, 1.00005});
  ASSERT_TRUE(PearsonCorrelation(VectorPair{flat, b}));
  EXPECT_EQ(ReportedConstants[1], MissingValue);
  EXPECT_TRUE(ReportHas("Pearson Correlation Coefficient cannot be computed."));
  // The second run adds no log line, so only the entry of the first one is there.
  EXPECT_EQ(LogCommands().size(), 1u);
  EXPECT_FALSE(AskPearsonCorrelation("nothing"));
  EXPECT_EQ(ui.warnings.back(), "Select two vectors of same dimensions first!");
}

TEST_F(VectorPairOpsTest, LinearRegression) {
  // The three complete pairs satisfy y = 2x, giving intercept 0, slope 2 and zero errors. The
  // fourth x is missing, so both results hold MC there although y has a value.
  kazvec x = MakeVector({1, 2, 3, MC});
  kazvec y = MakeVector({2, 4, 6, 7});
  ASSERT_TRUE(LinearRegression(VectorPair{x, y}));
  // Results are appended behind the operands: estimates third, errors fourth.
  kazvec e = VectorList->nasl->nasl;
  kazvec r = e->nasl;
  EXPECT_EQ(CurrentVector, r);
  EXPECT_EQ(Values(e), (std::vector<double>{2, 4, 6, MC}));
  EXPECT_EQ(Values(r), (std::vector<double>{0, 0, 0, MC}));
  EXPECT_EQ(e->vsebina, "3. Linear Regression Estimates of V2 by V1 (4)");
  EXPECT_EQ(r->vsebina, "4. Linear Regression Errors of V2 by V1 (4)");
  EXPECT_TRUE(ReportHas("First vector: 1. Made (4)"));
  EXPECT_TRUE(ReportHas("Linear Regression: V2=0.00000+2.00000*V1"));
  // Two vectors are made but one line is logged, under the number of the last.
  EXPECT_EQ(LogCommands(), std::vector<std::string>{"V 4 LINREG 1 2 (4)"});

  // Estimates and errors took 3 and 4, so this is V5. The pairs (1,5), (2,3), (3,1) give 7 - 2x,
  // and the negative slope must print as a minus rather than "+-".
  kazvec falling = MakeVector({5, 3, 1, 0});
  ASSERT_TRUE(LinearRegression(VectorPair{x, falling}));
  EXPECT_TRUE(ReportHas("Linear Regression: V5=7.00000-2.00000*V1"));

  // A constant second vector is refused outright: the call returns false, and no number is used.
  kazvec flat = MakeVector({3, 3, 3, 3});
  const int32_t next = NextVectorNumber;
  EXPECT_FALSE(LinearRegression(VectorPair{x, flat}));
  EXPECT_TRUE(ReportHas("Linear Regression cannot be computed!"));
  EXPECT_EQ(NextVectorNumber, next);

  // The menu routine refills the selector, which makes the last vector current.
  MainSelectors().Drugivekt.visible = true;
  CurrentVector = x;
  ASSERT_TRUE(AskLinearRegression(y->vsebina, MainSelectors().Vector));
  EXPECT_EQ(MainSelectors().Vector.items.size(), static_cast<size_t>(ListLength(VectorList)));
  EXPECT_EQ(CurrentVector->nasl, nullptr);
}

// Correlation and regression against a two-pass reference in long double.
TEST_F(VectorPairOpsTest, StatisticsAgreeWithAReferenceComputation) {
  // A fixed seed makes runs repeatable. The checks compare against values computed from the same
  // data, so they do not depend on the exact numbers drawn.
  std::mt19937_64 rng(3);
  std::normal_distribution<double> noise(0, 3);
  std::uniform_real_distribution<double> u(-1000, 1000);
  const int n = 50000;
  std::vector<double> xs(n), ys(n);
  for (int i = 0; i < n; ++i) {
    xs[i] = u(rng);
    ys[i] = 12.5 - 0.75 * xs[i] + noise(rng);
  }
  // Every 101st value is missing, starting with the first, so both the commands and the reference
  // must leave those pairs out.
  for (int i = 0; i < n; i += 101) ys[i] = M;
  kazvec x = MakeVector(xs);
  kazvec y = MakeVector(ys);

  long double sx = 0, sy = 0;
  int c = 0;
  // Both missing codes are at or above MC, so this one comparison filters either of them.
  for (int i = 0; i < n; ++i)
    if (ys[i] < MC) {
      sx += xs[i];
      sy += ys[i];
      ++c;
    }
  const long double mx = sx / c, my = sy / c;
  // Deviations from the means need a second pass, since the means are known only after the first.
  long double sxy = 0, sxx = 0, syy = 0;
  for (int i = 0; i < n; ++i)
    if (ys[i] < MC) {
      sxy += (xs[i] - mx) * (ys[i] - my);
      sxx += (xs[i] - mx) * (xs[i] - mx);
      syy += (ys[i] - my) * (ys[i] - my);
    }
  const double r = static_cast<double>(sxy / std::sqrt(sxx * syy));
  const long double slope = sxy / sxx, intercept = my - slope * mx;

  ASSERT_TRUE(PearsonCorrelation(VectorPair{x, y}));
  EXPECT_NEAR(ReportedConstants[1], r, 1e-9);
  ASSERT_TRUE(LinearRegression(VectorPair{x, y}));
  kazvec est = Before(CurrentVector);
  // Correlation makes no vector, so the estimates must directly follow x and y.
  ASSERT_EQ(est, VectorList->nasl->nasl);
  for (int i = 0; i < n; ++i) {
    // The input held M, but the commands store MC. Components start at p[1], hence the shift by
    // one from ys.
    if (ys[i] >= MC) {
      ASSERT_EQ(est->p[i + 1], MC);
      continue;
    }
    const double e = static_cast<double>(intercept + slope * xs[i]);
    // The tolerance grows with the estimate: near 760 it is about 7.6e-7, and it never drops below
    // 1e-9.
    ASSERT_NEAR(est->p[i + 1], e, 1e-9 * std::max(1.0, std::fabs(e))) << i;
    ASSERT_NEAR(CurrentVector->p[i + 1], ys[i] - e, 1e-9 * std::max(1.0, std::fabs(e))) << i;
  }
}

TEST_F(VectorPairOpsTest, CartesianAndPolar) {
  kazvec x = MakeVector({1, 0, -1, 0, M});
  kazvec y = MakeVector({0, 1, 0, -2, 0});
  ASSERT_TRUE(CartesianToPolar(CartesianVectors{x, y}, false));
  kazvec rad = VectorList->nasl->nasl;
  kazvec ang = CurrentVector;
  EXPECT_EQ(rad->nasl, ang);
  EXPECT_EQ(Values(rad), (std::vector<double>{1, 1, 1, 2, MC}));
  const std::vector<double> angles = Values(ang);
  // Angles run from -180 to 180 here, so the point (0, -2) gives -90, not 270.
  const std::vector<double> expected{0, 90, 180, -90, MC};
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(angles[i], expected[i], 1e-12);
  EXPECT_EQ(rad->vsebina, "3. Polar radius of V1 (x) and V2 (y) (5)");
  EXPECT_EQ(ang->vsebina, "4. Polar angle in degrees of V1 (x) and V2 (y) (5)");
  EXPECT_EQ(LogCommands().back(), "V 4 CARTPOL 1 2 (5)");

  // Back again: the points return.
  ASSERT_TRUE(PolarToCartesian(PolarVectors{rad, ang}, false));
  kazvec bx = Before(CurrentVector);
  // The fifth point is left out: its missing x was already replaced by MC in the radius and the
  // angle.
  for (int i = 1; i <= 4; ++i) {
    EXPECT_NEAR(bx->p[i], x->p[i], 1e-12);
    EXPECT_NEAR(CurrentVector->p[i], y->p[i], 1e-12);
  }
  EXPECT_EQ(bx->p[5], MC);
  EXPECT_EQ(bx->vsebina, "5. x-coordinate of V3 (radius) and V4 (angle in degrees) (5)");
  EXPECT_EQ(CurrentVector->vsebina, "6. y-coordinate of V3 (radius) and V4 (angle in degrees) (5)");
  EXPECT_EQ(LogCommands().back(), "V 6 POLCART 3 4 (5)");

  // Denormalized from the Draw window: y points down there.
  kazvec dx = MakeVector({0.9, 0.5});
  // Both points lie 0.4 from the centre (0.5, 0.5), which maps to radius 1. The second has the
  // smaller y, so it is above the centre on screen and its angle is 90.
  kazvec dy = MakeVector({0.5, 0.1});
  ASSERT_TRUE(CartesianToPolar(CartesianVectors{dx, dy}, true));
  EXPECT_NEAR(CurrentVector->p[1], 0, 1e-12);
  EXPECT_NEAR(CurrentVector->p[2], 90, 1e-12);
  EXPECT_NEAR(Before(CurrentVector)->p[1], 1, 1e-12);
  EXPECT_NEAR(Before(CurrentVector)->p[2], 1, 1e-12);
  EXPECT_EQ(CurrentVector->vsebina, "10. Denormalized Polar angle in degrees of V7 (x) and V8 (y) (2)");
  EXPECT_EQ(LogCommands().back(), "V 10 CARTPOLN 7 8 (2)");

  // Normalized for the Draw window: the largest radius lands at distance 0.4 from the centre.
  kazvec r = MakeVector({1, 4, 2, M});
  // The largest valid radius, 4, sets the scale at 0.1 per unit. The missing radius must not take
  // part, or every point would collapse onto the centre.
  kazvec a = MakeVector({180, 45, -90, 0});
  ASSERT_TRUE(PolarToCartesian(PolarVectors{r, a}, true));
  kazvec nx = Before(CurrentVector);
  // Measured as a distance, so the check holds whatever the direction of the point.
  const double d = std::hypot(nx->p[2] - 0.5, CurrentVector->p[2] - 0.5);
  EXPECT_NEAR(d, 0.4, 1e-12);
  EXPECT_NEAR(nx->p[1], 0.4, 1e-12);           // radius 1 at 180 degrees: left of centre
  // Radius 2 scales to 0.2, and downwards means a larger y: 0.5 + 0.2 = 0.7.
  EXPECT_NEAR(CurrentVector->p[3], 0.7, 1e-12); // -90 degrees: below the centre on screen
  EXPECT_EQ(nx->p[4], MC);
  EXPECT_EQ(LogCommands().back(), "V 14 POLCARTN 11 12 (4)");
  EXPECT_EQ(CurrentVector->vsebina,
            "14. Normalized y-coordinate of V11 (radius) and V12 (angle in degrees) (4)");
}

// The command frame undoes a vector command that fails after making its results: every
// vector it made is gone with its number, the vectors current before are current again and
// the report block is closed. The two-result commands made their first result before the
// second could fail.
TEST_F(VectorPairOpsTest, FrameUndoesEveryResultOfAFailedCommand) {
  const struct {
    const char* name;
    std::function<bool(VectorPair)> command;
  } cases[] = {
      {"CARTPOL", [](VectorPair v) { return CartesianToPolar({v.first, v.second}, true); }},
      {"POLCART", [](VectorPair v) { return PolarToCartesian({v.first, v.second}, false); }},
      {"LINREG", LinearRegression},
      {"ADDV", AddVectors},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetGlobals();
    // Warnings from the previous case would otherwise satisfy the check at the end.
    ui.Clear();
    kazvec x = MakeVector({1, 2, 3, 5});
    kazvec y = MakeVector({2, 1, 4, 3});
    CurrentVector = x;
    CurrentSecondVector = y;
    const int32_t next = NextVectorNumber;
    // The exception discards the command's return value, so it is kept here to show that the
    // command itself succeeded.
    bool ran = false;
    EXPECT_FALSE(InCommandFrame(
        [&] {
          ran = c.command({x, y});
          // Shows that there is something to undo before the failure is raised.
          EXPECT_GT(NextVectorNumber, next);
          // The return after the throw is never reached; it gives the lambda its bool result type.
          throw std::bad_alloc();
          return true;
        },
        "Not enough memory!"));
    EXPECT_TRUE(ran);
    EXPECT_EQ(NextVectorNumber, next);
    // Only the two operands remain, whether the command had made one result or two.
    EXPECT_EQ(ListLength(VectorList), 2);
    EXPECT_EQ(CurrentVector, x);
    EXPECT_EQ(CurrentSecondVector, y);
    EXPECT_FALSE(Report().commandRunning);
    ASSERT_FALSE(ui.warnings.empty());
    EXPECT_EQ(ui.warnings.back(), "Not enough memory!");
  }
}

}  // namespace
}  // namespace omrex

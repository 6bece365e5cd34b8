/*
 * Runs the commands that transform, normalise, recode and relabel the line values of a network,
 * and checks the resulting values, network label, log line and warnings. A test builds a small
 * network, calls a command directly or replays a log line through the command records, then reads
 * the outcome from the network, the session log and the recorded dialogs. A direct call that
 * copies moves its network reference to the copy, so the source is reached again through
 * NetworkList or Network. The session's lists, current objects and number counter are shared, so
 * table rows that build networks begin with Fresh, and expected numbers depend on creation order.
 */
#include <cmath>
#include <random>

#include "model/session/dialogs.h"
#include "model/session/options.h"
#include "model/text/text_routines.h"
#include "netops/line_values.h"
#include "netops/line_values_commands.h"
#include "netops/line_values_info_commands.h"
#include "netops_test_support.h"

namespace omrex::test {
namespace {

// Binds the shared replay helper to the two record lists under test. A keyword is looked up in one
// list at a time, so a line must go to the helper whose list holds it: RECODEN and INFOLINES to
// ReplayInfo, the transforms to Replay.
class LineValuesTest : public NetworkCommandTest {
 protected:
  // This one-argument form hides the two-argument Replay of the base class, which is why both
  // helpers call the base by its qualified name.
  static bool Replay(const std::string& line) {
    return NetworkCommandTest::Replay(LineValueCommands(), line);
  }
  static bool ReplayInfo(const std::string& line) {
    return NetworkCommandTest::Replay(LineValueInfoCommands(), line);
  }
  // A network of three vertices with one arc per value, numbered `number`.
  static kaz WithValues(std::initializer_list<double> values, int32_t number = 1) {
    // Build first makes one-vertex networks until the counter reaches `number`. In a new session
    // WithValues({...}, 2) therefore leaves two networks in the list, and network 1 is only a
    // filler without lines.
    kaz N = Build(3, number);
    for (double v : values) Add(N, {.from = 1, .to = 2, .value = v});
    return N;
  }
};

// Every transform on the same values: the new values, the label and the log line, in place
// (the numbers before and after the keyword equal, copy flag 0).
TEST_F(LineValuesTest, TransformsInPlaceGiveTheirValuesLabelsAndLogLines) {
  // `run` takes the network pointer by reference because a copying transform points it at the
  // copy; with copy flag 0 it must still point at the original.
  struct Case {
    std::function<bool(kaz&)> run;
    std::vector<double> values;
    const char* label;
    const char* log;
  };
  const Case cases[] = {
      {[](kaz& N) { return MultiplyLineValues(N, 0, 2); }, {-5.4, 0, 2, 5.4},
       "1. Multiplying line values of N1 by 2.0000 (3)", "N 1 MULLINVAL 1 by 2.0000 0 (3)"},
      {[](kaz& N) { return AddToLineValues(N, 0, -1.5); }, {-4.2, -1.5, -0.5, 1.2},
       "1. Adding constant -1.5000 to line values of N1 (3)", "N 1 ADDLINVAL 1 -1.5000 0 (3)"},
      {[](kaz& N) { return MinLineValuesConstant(N, 0, 0.5); }, {-2.7, 0, 0.5, 0.5},
       "1. Minimum of line value and constant 0.5000 of N1 (3)",
       "N 1 MINCONSTLINVAL 1 0.5000 0 (3)"},
      {[](kaz& N) { return MaxLineValuesConstant(N, 0, 0.5); }, {0.5, 0.5, 1, 2.7},
       "1. Maximum of line value and constant 0.5000 of N1 (3)",
       "N 1 MAXCONSTLINVAL 1 0.5000 0 (3)"},
      {[](kaz& N) { return AbsLineValues(N, 0); }, {2.7, 0, 1, 2.7},
       "1. Absolute line values of N1 (3)", "N 1 ABSLINVAL 1 0 (3)"},
      {[](kaz& N) { return SetLineValuesToOne(N, 0, false); }, {1, 1, 1, 1},
       "1. All line values of N1 set to 1 (3)", "N 1 SETLINEVAL1 1 0 (3)"},
      {[](kaz& N) { return SetLineValuesToOne(N, 0, true); }, {-1, 0, 1, 1},
       "1. All positive line values of N1 set to 1, negative set to -1 (3)",
       "N 1 SETLINEVALSIGNED1 1 0 (3)"},
      {[](kaz& N) { return AbsSqrtLineValues(N, 0); },
       {std::sqrt(2.7), 0, 1, std::sqrt(2.7)},
       "1. Square root of absolute line values of N1 (3)", "N 1 ABSSQRTLINVAL 1 0 (3)"},
      {[](kaz& N) { return TruncateLineValues(N, 0); }, {-2, 0, 1, 2},
       "1. Truncating line values of N1 (3)", "N 1 TRUNCLINVAL 1 0 (3)"},
      {[](kaz& N) { return ExpLineValues(N, 0); },
       {std::exp(-2.7), 1, std::exp(1), std::exp(2.7)}, "1. Exponential line values of N1 (3)",
       "N 1 EXPLINVAL 1 0 (3)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    Fresh();
    // One value for each branch: a negative, zero, one and a positive fraction. The pair -2.7 and
    // 2.7 shows, for example, that truncation goes towards zero (-2 and 2) and that the signed
    // setting keeps 0 as 0.
    kaz N = WithValues({-2.7, 0, 1, 2.7});
    ASSERT_TRUE(c.run(N));
    EXPECT_EQ(N, NetworkList);
    EXPECT_EQ(ListLength(NetworkList), 1);
    const std::vector<double> got = Values(N);
    ASSERT_EQ(got.size(), c.values.size());
    // Compared with a small tolerance, since results such as -2.7 - 1.5 need not round to the same
    // double as the literal -4.2.
    for (size_t i = 0; i < got.size(); ++i) EXPECT_DOUBLE_EQ(got[i], c.values[i]) << i;
    EXPECT_EQ(N->vsebina, c.label);
    EXPECT_EQ(LastLogLine(), c.log);
  }
}

// Chains copies and one in-place change in a single session. The first three commands each start
// from network 1 and make networks 2, 3 and 4, so the labels name N1 as source while their own
// number grows.
TEST_F(LineValuesTest, LnPowerAndNormalisationLabelsAndLogLines) {
  kaz N = WithValues({1, 4});
  ASSERT_TRUE(LnLineValues(N, 1));
  EXPECT_EQ(N->vsebina, "2. Natural Logarithm of line values of N1 (3)");
  EXPECT_EQ(LastLogLine(), "N 2 LNLINVAL 1 1 (3)");
  EXPECT_EQ(Values(N), (std::vector<double>{0, std::log(4.0)}));

  // N now points at the logarithm copy. Without going back to the head of the list, the power
  // would be taken of 0 and ln 4, and the 0 would be refused.
  N = NetworkList;
  ASSERT_TRUE(PowerLineValues(N, 1, 0.5));
  EXPECT_EQ(N->vsebina, "3. Power (0.500) of line values of N1 (3)");
  EXPECT_EQ(LastLogLine(), "N 3 POWERLINVAL 1 to 0.5000 1 (3)");
  EXPECT_DOUBLE_EQ(Values(N)[1], 2);

  N = NetworkList;
  ASSERT_TRUE(NormalizeLineValues(N, NormalizeKind::Sum, 1));
  EXPECT_EQ(N->vsebina, "4. Normalize line values of N1 according to their Sum (3)");
  EXPECT_EQ(LastLogLine(), "N 4 NORSUMLINVAL 1 1 (3)");
  N = NetworkList;
  // Copy flag 0 changes network 1 itself, so its label starts with 1 again. The values are still 1
  // and 4, because the earlier commands wrote to copies: 1/4 = 0.25 and 4/4 = 1.
  ASSERT_TRUE(NormalizeLineValues(N, NormalizeKind::Max, 0));
  EXPECT_EQ(N->vsebina, "1. Normalize line values of N1 according to their Max (3)");
  EXPECT_EQ(LastLogLine(), "N 1 NORMAXLINVAL 1 0 (3)");
  EXPECT_EQ(Values(N), (std::vector<double>{0.25, 1}));
  // The sources of the copies kept their values until the last command changed them.
  EXPECT_EQ(Values(Network(2)), (std::vector<double>{0, std::log(4.0)}));
}

// The refusals look at every line first: nothing is copied, reported or logged.
TEST_F(LineValuesTest, RefusedTransformsChangeNothing) {
  // A null `warning` marks a row that must be accepted; the text of a refused row must be the one
  // warning shown.
  struct Case {
    std::vector<double> values;
    std::function<bool(kaz&)> run;
    const char* warning;
  };
  // The power rows turn on exponent * ln(value). For 1e12 the logarithm is about 27.6, so exponent
  // 0.5 gives about 13.8 and passes, while -2 gives about -55.3 for 1e12 and -2.8 for 4, and both
  // pass.
  const Case cases[] = {
      {{1, 25}, [](kaz& N) { return ExpLineValues(N, 1); }, nullptr},
      {{1, 25.0001}, [](kaz& N) { return ExpLineValues(N, 1); },
       "Line values must be smaller than 25!"},
      {{2, 0, 3}, [](kaz& N) { return LnLineValues(N, 1); }, "Line values must be positive!"},
      {{2, 0, 3}, [](kaz& N) { return PowerLineValues(N, 1, 2); },
       "Line values must be positive!"},
      // ln(1e12) * 2 is about 55.3.
      {{1e12}, [](kaz& N) { return PowerLineValues(N, 1, 2); },
       "Line value or exponent too large!"},
      {{1e12}, [](kaz& N) { return PowerLineValues(N, 1, 0.5); }, nullptr},
      // A negative exponent on values above 1 gives products below 0.
      {{1e12, 4}, [](kaz& N) { return PowerLineValues(N, 1, -2); }, nullptr},
      // A value of 0 is refused even when a later line's product is too large.
      {{1e12, 0}, [](kaz& N) { return PowerLineValues(N, 1, 2); },
       "Line values must be positive!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.values));
    Fresh();
    kaz N = Build(2);
    for (double v : c.values) Add(N, {.from = 1, .to = 2, .value = v});
    // Taken after the network is built and before the command runs, so the later comparisons show
    // that a refusal uses up no network number and writes no log line.
    const int32_t next = NextNetworkNumber;
    const size_t logged = LogLines().size();
    const bool ok = c.run(N);
    if (c.warning) {
      EXPECT_FALSE(ok);
      EXPECT_EQ(ui.warnings, std::vector<std::string>{c.warning});
      EXPECT_EQ(NextNetworkNumber, next);
      EXPECT_EQ(ListLength(NetworkList), 1);
      // Read from the list head, not through N, so the check holds for the stored network whatever
      // the command did to the pointer.
      EXPECT_EQ(Values(NetworkList), c.values);
      EXPECT_EQ(LogLines().size(), logged);
      EXPECT_TRUE(ui.reportLines.empty());
    } else {
      EXPECT_TRUE(ok);
      EXPECT_TRUE(ui.warnings.empty());
    }
  }
  Fresh();
  kaz N = WithValues({1e12});
  ASSERT_TRUE(PowerLineValues(N, 0, 0.5));
  EXPECT_DOUBLE_EQ(Values(N)[0], 1e6);
  // Network 1 already exists, so number 2 is the next one and no filler is made. The results are
  // 4^-0.5 = 1/2 and 100^-0.5 = 1/10.
  N = WithValues({4, 100}, 2);
  ASSERT_TRUE(PowerLineValues(N, 0, -0.5));
  EXPECT_DOUBLE_EQ(Values(N)[0], 0.5);
  EXPECT_DOUBLE_EQ(Values(N)[1], 0.1);
}

// A zero divisor does not stop the normalisation: each quotient is replaced by an option value,
// one for a nonzero value over 0 and another for 0 over 0.
TEST_F(LineValuesTest, NormalisationByZeroWarnsAndUsesTheDivisionOptions) {
  struct Case {
    std::vector<double> values;
    NormalizeKind kind;
    std::vector<double> expected;
    std::vector<std::string> warnings;
  };
  const std::vector<std::string> sumZero{"Sum of line values is 0!"};
  // The maximum is the largest signed value: for -4 and -2 it is -2, giving 2 and 1. Without lines
  // the sum counts as 0 and warns, while the maximum gives no warning.
  const Case cases[] = {
      {{1, 3}, NormalizeKind::Sum, {0.25, 0.75}, {}},
      {{2, -2}, NormalizeKind::Sum, {999999999, 999999999}, sumZero},
      {{-4, -2}, NormalizeKind::Max, {2, 1}, {}},
      {{0, -2, 0}, NormalizeKind::Max, {7, 5, 7}, {"Max line value is 0!"}},
      {{}, NormalizeKind::Sum, {}, sumZero},
      {{}, NormalizeKind::Max, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.values));
    Fresh();
    // The Max rows use two different numbers so that the options cannot be mixed up: 0, -2, 0 with
    // maximum 0 becomes 7, 5, 7, where 5 stands for -2/0 and 7 for 0/0.
    Options().XDivZeroValue = c.kind == NormalizeKind::Max ? 5 : 999999999;
    Options().ZeroDivZeroValue = c.kind == NormalizeKind::Max ? 7 : 999999999;
    kaz N = Build(2);
    for (double v : c.values) Add(N, {.from = 1, .to = 2, .value = v});
    ASSERT_TRUE(NormalizeLineValues(N, c.kind, 1));
    EXPECT_EQ(Values(N), c.expected);
    EXPECT_EQ(ui.warnings, c.warnings);
    EXPECT_EQ(ListLength(NetworkList), 2);  // the command goes on and makes its copy
  }
}

// Constants are logged so that they replay to the same command: 0.00001 does not become 0.
TEST_F(LineValuesTest, LoggedConstantsReplayToTheSameValues) {
  struct Case {
    std::function<bool(kaz&)> run;
    const char* log;
  };
  // Four decimals are logged when they hold the constant exactly, as 0.2500 does. 1/3 would become
  // 0.3333 and replay to other values, so it is logged with sixteen digits.
  const Case cases[] = {
      {[](kaz& N) { return MultiplyLineValues(N, 1, 0.00001); },
       "N 2 MULLINVAL 1 by 0.00001 1 (3)"},
      {[](kaz& N) { return AddToLineValues(N, 1, 1.0 / 3.0); },
       "N 2 ADDLINVAL 1 0.3333333333333333 1 (3)"},
      {[](kaz& N) { return PowerLineValues(N, 1, 0.25); }, "N 2 POWERLINVAL 1 to 0.2500 1 (3)"},
      {[](kaz& N) { return PowerLineValues(N, 1, 1.0 / 3.0); },
       "N 2 POWERLINVAL 1 to 0.3333333333333333 1 (3)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    Fresh();
    kaz N = WithValues({3, 7.5});
    ASSERT_TRUE(c.run(N));
    EXPECT_EQ(LastLogLine(), c.log);
    // Kept as plain numbers because Fresh starts the session over before the replay, and N belongs
    // to the session that ends there.
    const std::vector<double> made = Values(N);

    Fresh();
    // The same source is built again as network 1, so that the replayed copy receives number 2,
    // the number the log line carries.
    WithValues({3, 7.5});
    ASSERT_TRUE(Replay(c.log));
    EXPECT_EQ(CurrentNetwork->oznaka_tabele, 2);
    // An exact comparison on purpose: a digit lost between writing and reading the constant would
    // change the products or sums.
    EXPECT_EQ(Values(CurrentNetwork), made);
    EXPECT_EQ(Values(NetworkList), (std::vector<double>{3, 7.5}));
    EXPECT_EQ(LastLogLine(), c.log);
  }
}

// With the scientific format small constants show in exponent form: 8 digits in labels,
// 14 in log lines.
TEST_F(LineValuesTest, ScientificFormatOfConstants) {
  Options().ScientificFormat = true;
  kaz N = WithValues({3});
  ASSERT_TRUE(MultiplyLineValues(N, 0, 0.00001));
  EXPECT_EQ(N->vsebina, "1. Multiplying line values of N1 by 1.0000000E-5 (3)");
  EXPECT_EQ(LastLogLine(), "N 1 MULLINVAL 1 by 1.0000000000000E-5 0 (3)");
  // Multiplies in place a second time, which proves that the exponent form is read back: 3 *
  // 0.00001 * 0.00001 = 3e-10.
  ASSERT_TRUE(Replay(LastLogLine()));
  EXPECT_DOUBLE_EQ(Values(N)[0], 3e-10);
  // 2.5 fits in four decimals, so it keeps the fixed form in the log even with the scientific
  // option on.
  ASSERT_TRUE(AddToLineValues(N, 0, 2.5));
  EXPECT_EQ(LastLogLine(), "N 1 ADDLINVAL 1 2.5000 0 (3)");
}

// Each line works on the result of the one before, so the order matters: 1, 2 becomes -0.5, 0.5,
// then 1, -1, then -2, 2, and last a copy with -6, 6. The log writes the word "by" even where the
// replayed line left it out.
TEST_F(LineValuesTest, ReplayReadsSignedConstantsWithOrWithoutTheWordAndTheCopyDigit) {
  kaz N = WithValues({1, 2}, 2);
  ASSERT_TRUE(Replay("N 2 ADDLINVAL 2 -1.5 0 (10)"));
  EXPECT_EQ(N, CurrentNetwork);
  EXPECT_EQ(Values(N), (std::vector<double>{-0.5, 0.5}));
  // A copy digit other than 1 changes the network in place and is logged as given, so
  // that the log line replays to the same command.
  ASSERT_TRUE(Replay("N 2 MULLINVAL 2 -2 7 (3)"));
  EXPECT_EQ(N, CurrentNetwork);
  EXPECT_EQ(Values(N), (std::vector<double>{1, -1}));
  EXPECT_EQ(LastLogLine(), "N 2 MULLINVAL 2 by -2.0000 7 (3)");
  // Without the word, and a copy digit 0: in place.
  ASSERT_TRUE(Replay("N 2 MULLINVAL 2 -2 0 (3)"));
  EXPECT_EQ(Values(N), (std::vector<double>{-2, 2}));
  EXPECT_EQ(LastLogLine(), "N 2 MULLINVAL 2 by -2.0000 0 (3)");
  // A copy digit 1 copies even when the two numbers are equal.
  ASSERT_TRUE(Replay("N 2 MULLINVAL 2 by 3 1 (3)"));
  EXPECT_EQ(CurrentNetwork->oznaka_tabele, 3);
  EXPECT_EQ(Values(CurrentNetwork), (std::vector<double>{-6, 6}));
  EXPECT_EQ(Values(N), (std::vector<double>{-2, 2}));
}

TEST_F(LineValuesTest, ReplayResultsOfRefusedTransforms) {
  // One network serves both refusals: the 0 has no logarithm and 30 is above the limit of the
  // exponential. A false result ends the run.
  WithValues({0, 30}, 2);
  EXPECT_FALSE(Replay("N 2 LNLINVAL 2 1 (3)"));
  EXPECT_FALSE(Replay("N 2 EXPLINVAL 2 1 (3)"));
  WithValues({-1, 2}, 3);
  // POWERLINVAL goes on after its warning.
  EXPECT_TRUE(Replay("N 3 POWERLINVAL 3 to 2 1 (3)"));
  EXPECT_EQ(ui.warnings.back(), "Line values must be positive!");
  EXPECT_EQ(ListLength(NetworkList), 3);  // networks 1 to 3, no copy
  // An exponent too large for the values: the transform refuses it with its own warning,
  // changes nothing, and the run goes on.
  WithValues({1e12, 2}, 4);
  // The exponent is far beyond the limit for either value: 257 * ln 2 is already about 178.
  const std::string line = "N 4 POWERLINVAL 4 to 257 1 (3)";
  EXPECT_TRUE(Replay(line));
  EXPECT_EQ(ui.warnings.back(), "Line value or exponent too large!");
  EXPECT_EQ(ListLength(NetworkList), 4);
  EXPECT_EQ(Values(CurrentNetwork), (std::vector<double>{1e12, 2}));
}

// While PlayingMacro is set, a replayed line asks for its constant instead of taking the logged
// one. The answer 5 replaces 2.0000, so 2 becomes 10; a cancelled question ends the run and leaves
// the 10.
TEST_F(LineValuesTest, InteractiveReplayAsksTheConstantAgain) {
  WithValues({2});
  PlayingMacro = true;
  ui.Answer("5");
  ASSERT_TRUE(Replay("N 1 MULLINVAL 1 by 2.0000 0 (3)"));
  EXPECT_EQ(Values(CurrentNetwork), std::vector<double>{10});
  ASSERT_EQ(ui.questions.size(), 1u);
  EXPECT_NE(ui.questions[0].find("Multiply line values by"), std::string::npos);
  ui.Answer("<cancel>");
  EXPECT_FALSE(Replay("N 1 MINCONSTLINVAL 1 3 0 (3)"));
  EXPECT_EQ(Values(CurrentNetwork), std::vector<double>{10});
  PlayingMacro = false;
}

TEST_F(LineValuesTest, ValuesBecomeLineLabels) {
  struct Case {
    const char* label;
    double value;
    const char* expected;
  };
  // The first l parameter is replaced, whether its text is quoted, a bare word, missing or lacks
  // its closing quote; a later l stays. A label without one gets it appended, so an empty label
  // ends up starting with a space.
  const Case cases[] = {
      {"", 2.5, " l \"2.50\""},
      {"road", -1, "road l \"-1.00\""},
      {"a l \"old label\" rest", 3.25, "a l \"3.25\" rest"},
      {"a l old rest", 3.25, "a l \"3.25\" rest"},
      {"a l 'x y' l \"q\"", 1, "a l \"1.00\" l \"q\""},
      {"end l ", 7, "end l \"7.00\""},
      {"x l \"open", 7, "x l \"7.00\""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ValueInLineLabel(c.label, c.value, 2), c.expected) << c.label;

  kaz N = BuildWith(3, {{.from = 2, .to = 1, .value = 2.5},
                        {.from = 1, .to = 3, .value = 0.125, .edge = true, .relation = 4,
                         .label = "w l \"x\" y"}});
  Options().DecimalPlaces = 3;
  ASSERT_TRUE(LineValuesToLabels(N));
  EXPECT_EQ(N->vsebina, "2. Line Values of N1 used as Line Labels (3)");
  EXPECT_EQ(LastLogLine(), "N 2 VALTOLAB 1 (3)");
  EXPECT_EQ(Lines(N), (std::vector<Seen>{{2, 1, false, 2.5, 1, " l \"2.500\""},
                                         {1, 3, true, 0.125, 4, "w l \"0.125\" y"}}));
  // The source must keep its old text, so the copy's new label may not be written into a label
  // shared with it.
  EXPECT_EQ(Lines(NetworkList)[1].label, "w l \"x\" y");
}

TEST_F(LineValuesTest, ScalarCommandsLabelLogAndReplay) {
  kaz N = WithValues({-1, 4}, 2);
  // Three vectors are made so that the scalar is V3, which tells its number apart from that of
  // network 2 in labels and log lines. Its value stands at index 1.
  NewVector(VectorList, CurrentVector, 1);
  NewVector(VectorList, CurrentVector, 1);
  NewVector(VectorList, CurrentVector, 1);
  CurrentVector->p[1] = 3;
  ASSERT_TRUE(LineValuesWithScalar(N, CurrentVector, LineValueOp::Add, true));
  EXPECT_EQ(N->vsebina, "3. Adding to line values of N2 Scalar V3 (3)");
  EXPECT_EQ(LastLogLine(), "N 3 ADDMATRIXSCALAR 2 3 1 (3)");
  EXPECT_EQ(Values(N), (std::vector<double>{2, 7}));

  struct Case {
    LineValueOp op;
    double s;
    std::vector<double> expected;
    const char* label;
  };
  // Subtract takes the scalar from the value (-1 - 2 = -3), and dividing by 0 leaves the values as
  // they were.
  const Case cases[] = {
      {LineValueOp::Multiply, 2, {-2, 8}, "2. Multiplying line values of N2 by Scalar V3 (3)"},
      {LineValueOp::Subtract, 2, {-3, 2}, "2. Subtracting from line values of N2 Scalar V3 (3)"},
      {LineValueOp::Divide, 2, {-0.5, 2}, "2. Dividing line values of N2 by Scalar V3 (3)"},
      {LineValueOp::Divide, 0, {-1, 4}, "2. Dividing line values of N2 by Scalar V3 (3)"},
      {LineValueOp::Min, 10, {-1, 4}, "2. Minimum of line values of N2 and Scalar V3 (3)"},
      {LineValueOp::Max, -10, {-1, 4}, "2. Maximum of line values of N2 and Scalar V3 (3)"},
      {LineValueOp::Max, 0, {0, 4}, "2. Maximum of line values of N2 and Scalar V3 (3)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Fresh();
    kaz M = WithValues({-1, 4}, 2);
    for (int i = 0; i < 3; ++i) NewVector(VectorList, CurrentVector, 1);
    CurrentVector->p[1] = c.s;
    ASSERT_TRUE(LineValuesWithScalar(M, CurrentVector, c.op, false));
    EXPECT_EQ(Values(M), c.expected);
    EXPECT_EQ(M->vsebina, c.label);
  }

  // The worker checks the scalar itself (replay reaches it without the menu's checks).
  ui.Clear();
  NewVector(VectorList, CurrentVector, 2);
  // The list holds the filler network 1 first, so its successor is the network 2 built by the last
  // table row.
  kaz M = NetworkList->nasl;
  const int32_t next = NextNetworkNumber;
  EXPECT_FALSE(LineValuesWithScalar(M, CurrentVector, LineValueOp::Add, true));
  EXPECT_EQ(ui.warnings, std::vector<std::string>{"Network and Scalar (Vector with dimension 1) needed."});
  EXPECT_EQ(NextNetworkNumber, next);
}

// The numbers after the keyword are network, vector and copy digit. The 1 in the second line makes
// network 3 with -4 and 16, so N still has -1 and 4 when the vector of dimension 2 is refused.
TEST_F(LineValuesTest, ScalarReplayCopiesByTheDigitAndDividesByZeroAsNothing) {
  kaz N = WithValues({-1, 4}, 2);
  NewVector(VectorList, CurrentVector, 1);
  CurrentVector->p[1] = 0;
  ASSERT_TRUE(Replay("N 2 DIVIDEMATRIXSCALAR 2 1 0 (3)"));
  EXPECT_EQ(Values(N), (std::vector<double>{-1, 4}));
  EXPECT_EQ(N->vsebina, "2. Dividing line values of N2 by Scalar V1 (3)");
  EXPECT_EQ(LastLogLine(), "N 2 DIVIDEMATRIXSCALAR 2 1 0 (3)");
  CurrentVector->p[1] = 4;
  ASSERT_TRUE(Replay("N 3 MULMATRIXSCALAR 2 1 1 (3)"));
  EXPECT_EQ(CurrentNetwork->oznaka_tabele, 3);
  EXPECT_EQ(Values(CurrentNetwork), (std::vector<double>{-4, 16}));

  // A vector that is no scalar: the warning, nothing changes, and the run goes on.
  NewVector(VectorList, CurrentVector, 2);
  ui.Clear();
  EXPECT_TRUE(Replay("N 2 MULMATRIXSCALAR 2 2 0 (3)"));
  EXPECT_FALSE(ui.warnings.empty());
  EXPECT_EQ(Values(N), (std::vector<double>{-1, 4}));
}

// The copy digit of every kind of line-value line: 1 makes a copy, any other number changes
// the network in place, and the line logs the digit as given.
TEST_F(LineValuesTest, CopyDigitsOtherThanOneChangeTheNetworkInPlace) {
  const struct {
    const char* line;
    std::vector<double> values;
  } cases[] = {
      {"N 2 ABSLINVAL 2 3 (3)", {1, 4}},
      {"N 2 SETLINEVAL1 2 -1 (3)", {1, 1}},
      {"N 2 NORMAXLINVAL 2 257 (3)", {-0.25, 1}},
      {"N 2 MULMATRIXSCALAR 2 1 7 (3)", {-2, 8}},
      {"N 2 RECODEN 2 12 \"#2\" (3)", {1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Fresh();
    kaz N = WithValues({-1, 4}, 2);
    NewVector(VectorList, CurrentVector, 1);
    CurrentVector->p[1] = 2;
    const std::string line = c.line;
    // Counted after building, because the filler network is in the list too; an in-place change
    // must leave this number alone.
    const int32_t networks = ListLength(NetworkList);
    ASSERT_TRUE(line.find("RECODEN") != std::string::npos ? ReplayInfo(line) : Replay(line));
    EXPECT_EQ(CurrentNetwork, N);
    EXPECT_EQ(ListLength(NetworkList), networks);
    EXPECT_EQ(Values(N), c.values);
    EXPECT_EQ(LastLogLine(), line);
  }
}

// Compares ClassOf with the plain search of FindClassIndex on random boundaries, sorted in odd
// rounds and left as drawn in even ones. The fixed seed makes a failure repeatable.
TEST_F(LineValuesTest, ClassesOfSortedBoundariesMatchTheScan) {
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> d(-10, 10);
  for (int round = 0; round < 50; ++round) {
    const int32_t m = 1 + round % 7;
    // Boundaries count from 1, so index 0 holds a filler and sorting starts after it.
    std::vector<double> b(1, 0.0);
    for (int32_t i = 0; i < m; ++i) b.push_back(std::round(d(gen)));
    if (round % 2) std::sort(b.begin() + 1, b.end());
    const LineValueClasses classes(b, m);
    for (int k = 0; k < 40; ++k) {
      // Two of three probes are whole numbers like the boundaries, so values often fall exactly on
      // one, where a wrong comparison would show.
      const double x = k % 3 ? std::round(d(gen)) : d(gen);
      EXPECT_EQ(classes.ClassOf(x), FindClassIndex(b, m, x)) << x;
    }
  }
}

TEST_F(LineValuesTest, RecodingByDividingValues) {
  // A dividing value belongs to the class below it: with 2 and 5, the values 1 and 2 get class 1,
  // 3 and 5 get class 2, and 6 gets class 3.
  kaz N = WithValues({1, 2, 3, 5, 6});
  int32_t copy = 1;
  ASSERT_TRUE(LineValuesInfo(2, copy, "2 5"));
  EXPECT_EQ(Values(CurrentNetwork), (std::vector<double>{1, 1, 2, 2, 3}));
  EXPECT_EQ(CurrentNetwork->vsebina, "2. Recoded N1 [2 5] (3)");
  EXPECT_EQ(LastLogLine(), "N 2 RECODEN 1 1 \"2 5\" (3)");
  // The table is found by its heading because other report lines may come before it. It takes
  // seven lines: heading, rule, three classes, rule and total.
  const auto header = std::find_if(ui.reportLines.begin(), ui.reportLines.end(),
                                   [](const std::string& l) { return l.find("Line Values ") == 9; });
  ASSERT_LE(header + 7, ui.reportLines.end());
  const std::vector<std::string> table(header, header + 7);
  EXPECT_EQ(table,
            (std::vector<std::string>{
                "         Line Values                                   Frequency       Freq%      "
                "CumFreq  CumFreq%",
                std::string(99, '-'),
                " (                       ...                2.0000]            2     40.0000     "
                "       2   40.0000",
                " (                2.0000 ...                5.0000]            2     40.0000     "
                "       4   80.0000",
                " (                5.0000 ...                6.0000]            1     20.0000     "
                "       5  100.0000",
                std::string(99, '-'),
                "  Total                                                        5    100.0000"}));
  EXPECT_EQ(Values(N), (std::vector<double>{1, 2, 3, 5, 6}));  // the source is untouched
}

// The dialog's warning, then the line refused.
TEST_F(LineValuesTest, ReplayedRecodingThatCannotDivideSaysWhy) {
  const std::pair<const char*, const char*> refusals[] = {
      {"#0", "Number of classes must be at least 2."},
      {"#1", "Number of classes must be at least 2."},
      {"x", "Input dividing values or #Clusters."}};
  kaz N = WithValues({1, 2, 3});
  for (const auto& [classes, warning] : refusals) {
    ui.Clear();
    const std::string line = "N 2 RECODEN 1 1 \"" + std::string(classes) + "\" (3)";
    EXPECT_FALSE(ReplayInfo(line)) << classes;
    EXPECT_EQ(ui.warnings, std::vector<std::string>{std::string(warning) + "\nError in line: " + EchoedLine(line)})
        << classes;
    EXPECT_EQ(ListLength(NetworkList), 1);
    EXPECT_EQ(Values(N), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(LastLogLine(), "");
  }
}

TEST_F(LineValuesTest, RecodeAnsweredNoChangesNothingAndLargeNetworksMayRecodeInPlace) {
  kaz N = WithValues({1, 2, 3});
  int32_t copy = 1;
  ui.Answer("no");
  EXPECT_FALSE(LineValuesInfo(1, copy, "#2"));
  EXPECT_EQ(Values(N), (std::vector<double>{1, 2, 3}));
  EXPECT_EQ(LastLogLine(), "");

  Options().LargeNetworkLimit = 2;
  // The answers are used in order: yes to recoding, then no to making a copy, a question that
  // comes up once the network is over the limit. The second answer comes back through `copy` as 0.
  ui.Answer("yes");
  ui.Answer("no");
  ASSERT_TRUE(LineValuesInfo(1, copy, "#2"));
  EXPECT_EQ(copy, 0);
  EXPECT_EQ(CurrentNetwork, N);
  // "#2" divides at the lowest value.
  EXPECT_EQ(Values(N), (std::vector<double>{1, 2, 2}));
  EXPECT_EQ(LastLogLine(), "N 1 RECODEN 1 0 \"#2\" (3)");

  // Info never asks and logs the classes as answered.
  ui.Clear();
  ASSERT_TRUE(LineValuesInfo(0, copy, "1.5"));
  EXPECT_TRUE(ui.questions.empty());
  EXPECT_EQ(LastLogLine(), "N 1 INFOLINES 1 1.5");
  ASSERT_TRUE(ReplayInfo("N 1 INFOLINES 1 2.5"));
  EXPECT_TRUE(ui.questions.empty());
  EXPECT_EQ(LastLogLine(), "N 1 INFOLINES 1 2.5");
  // A replayed answer stays with its line: the menu item asks again.
  CommandRun run;
  ui.Answer("#3");
  // Relies on the INFOLINES record being the first of the list. The empty run carries no classes,
  // so the question must appear and its answer, not the replayed 2.5, must reach the log.
  ASSERT_TRUE(LineValueInfoCommands()[0].ask(run));
  EXPECT_EQ(ui.questions.size(), 1u);
  EXPECT_EQ(LastLogLine(), "N 1 INFOLINES 1 #3");
}

}  // namespace
}  // namespace omrex::test

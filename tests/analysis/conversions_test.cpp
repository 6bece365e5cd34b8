
/*
 * Checks the commands that turn vectors, partitions and permutations into one another. Each test
 * makes its input as the current object, runs a command inside a command frame and compares the
 * new object's values, label and log line with the expected ones. Logged lines are then replayed,
 * because a replay has to give the same object as the command that wrote the line. Inputs that are
 * refused must leave a warning and no new object in the lists. The last test repeats the main
 * conversions on random data against a direct computation.
 */
#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "analysis/conversions_commands.h"
#include "model/core/objects.h"
#include "model/core/sorting.h"
#include "model/session/options.h"
#include "model/text/text_routines.h"
#include "netops/netops_test_support.h"

namespace omrex {
namespace {

class ConversionsTest : public test::NetworkCommandTest {
 protected:
  // The new vector becomes the current one, which is where the commands look for their input.
  // Values go in from slot 1, the slot of vertex 1.
  static vec* Vector(std::vector<double> values) {
    vec* V = NewVector(VectorList, CurrentVector, static_cast<int32_t>(values.size()));
    std::copy(values.begin(), values.end(), V->p.begin() + 1);
    return V;
  }
  // Partitions and permutations share one type and differ in the list they belong to; partition =
  // false puts the values into the permutation list. Nothing checks here that they form a
  // permutation, which a later test uses to build an invalid one.
  static clu1* Partition(std::vector<int32_t> values, bool partition = true) {
    clu1* C = NewPartition(partition ? PartitionList : PermutationList,
                           partition ? CurrentPartition : CurrentPermutation,
                           static_cast<int32_t>(values.size()), partition);
    std::copy(values.begin(), values.end(), C->p.begin() + 1);
    return C;
  }
  template <class T>
  static std::vector<T> Values(const std::vector<T>& p) {
    return std::vector<T>(p.begin() + 1, p.end());
  }
  static int32_t Count(kazclu list) {
    int32_t k = 0;
    for (; list; list = list->nasl) ++k;
    return k;
  }
  static int32_t Count(kazvec list) {
    int32_t k = 0;
    for (; list; list = list->nasl) ++k;
    return k;
  }
  // Runs the body as the menu would run a command and passes on its success, so a refusal shows up
  // as false.
  bool Run(const std::function<bool()>& body) {
    return InCommandFrame(body, "Not enough memory!");
  }
};

// ---------------------------------------------------------------- vector to partition

TEST_F(ConversionsTest, ClassCountGivesEqualIntervalsWithLabelReportAndLog) {
  Vector({0, 1, 2, 3, 4, 5, 6});
  ASSERT_TRUE(Run([] { return VectorToPartitionByThresholds("#4"); }));
  // Four classes need three thresholds, at 0, 2 and 4: the minimum plus multiples of the range 6
  // over 3. A value equal to a threshold stays below it, so 2 gets class 2 and 3 gets class 3.
  EXPECT_EQ(Values(CurrentPartition->p), (std::vector<int32_t>{1, 2, 2, 3, 3, 4, 4}));
  EXPECT_EQ(CurrentPartition->vsebina, "1. From Vector 1 [#4] (7)");
  EXPECT_EQ(LastLogLine(), "C 1 MAKEVECPAR 1 [#4] (7)");
  EXPECT_NE(std::find(ui.reportLines.begin(), ui.reportLines.end(),
                      " Selected number of clusters: 4"),
            ui.reportLines.end());
  // Listed thresholds: class 1 + the number of thresholds below the value.
  ASSERT_TRUE(Run([] { return VectorToPartitionByThresholds("1.5 4"); }));
  EXPECT_EQ(Values(CurrentPartition->p), (std::vector<int32_t>{1, 1, 2, 2, 2, 3, 3}));
  EXPECT_EQ(CurrentPartition->vsebina, "2. From Vector 1 [1.5 4] (7)");
  EXPECT_NE(std::find(ui.reportLines.begin(), ui.reportLines.end(), " Selected thresholds: 1.5 4"),
            ui.reportLines.end());
  // The log line replays to the same partition.
  ASSERT_TRUE(Replay(ConversionCommands(), "C 3 MAKEVECPAR 1 [#4] (7)"));
  EXPECT_EQ(Values(CurrentPartition->p), (std::vector<int32_t>{1, 2, 2, 3, 3, 4, 4}));
}

// The thresholds start at the minimum and are rounded to 5 decimals, so the rounding can move the
// minimum itself across the first one: 0.123454 is above 0.12345.
TEST_F(ConversionsTest, ClassCountEdgeCases) {
  struct Row {
    std::vector<double> values;
    std::string list;
    std::vector<int32_t> classes;
  };
  const Row rows[] = {
      // No threshold: every value below the missing code in class 1.
      {{3, -1, 8}, "#1", {1, 1, 1}},
      {{3, -1, 8}, "#0", {1, 1, 1}},
      // The minimum written with 5 decimals lies below it: its vertex leaves class 1.
      {{0.123454, 1.0, 0.5}, "#2", {2, 2, 2}},
      // All values equal: every threshold is the rounded value.
      {{0.123454, 0.123454}, "#3", {3, 3}},
      // Missing values keep the missing code.
      {{0, 999999998, 10}, "#2", {1, 999999998, 2}},
  };
  for (const Row& r : rows) {
    // Starts the row from empty lists, so that the current partition can only be the one made from
    // this row.
    Fresh();
    Vector(r.values);
    ASSERT_TRUE(Run([&] { return VectorToPartitionByThresholds(r.list); })) << r.list;
    EXPECT_EQ(Values(CurrentPartition->p), r.classes) << r.list;
  }
}

TEST_F(ConversionsTest, ClassCountRefusesHugeOrMissingCountAndLeavesNothing) {
  Vector({1, 2, 3});
  for (const char* list : {"#1000000000", "#x", "#"}) {
    // Cleared for each list, so the warning found below was given for this one.
    ui.Clear();
    EXPECT_FALSE(Run([&] { return VectorToPartitionByThresholds(list); })) << list;
    EXPECT_FALSE(ui.warnings.empty()) << list;
    EXPECT_EQ(PartitionList, nullptr) << list;
  }
  // A replayed line needs its bracketed list.
  EXPECT_FALSE(Replay(ConversionCommands(), "C 1 MAKEVECPAR 1 #4 (3)"));
  EXPECT_EQ(PartitionList, nullptr);
}

TEST_F(ConversionsTest, StepLogsExactlyAndRefusesStepsNotAboveZero) {
  Vector({0, 0.4, 0.5, 1.2, -0.1, 2, 3, 4, 4.5, 999999998});
  ASSERT_TRUE(Run([] { return VectorToPartitionByStep(0, 0.5); }));
  EXPECT_EQ(LastLogLine(), "C 1 MAKEVECPARSTEP 1 [0.0000, 0.5000] (10)");
  EXPECT_EQ(CurrentPartition->vsebina, "1. From Vector 1 [0.0000, 0.5000] (10)");
  // The class is the integer part of (value - first) / step + 1. So 1.2 gives 2.4 + 1 and class 3,
  // and -0.1 gives 0.8 and class 0. The missing code is passed through.
  EXPECT_EQ(Values(CurrentPartition->p),
            (std::vector<int32_t>{1, 1, 2, 3, 0, 5, 7, 9, 10, 999999998}));
  // A step that 4 decimals would write as 0 is logged so that it replays exactly.
  ASSERT_TRUE(Run([] { return VectorToPartitionByStep(-0.25, 0.00001); }));
  const std::string line = LastLogLine();
  const std::vector<int32_t> made = Values(CurrentPartition->p);
  // Written as 0.0000 the step would be refused on replay as not above zero, so the log needs more
  // digits for a step this small.
  ASSERT_TRUE(Replay(ConversionCommands(), line));
  EXPECT_EQ(Values(CurrentPartition->p), made);
  // Close to 65001, but the quotient isn't exact in doubles. The expected value uses the same
  // expression so that both fall on the same side of the integer.
  EXPECT_EQ(made[1], static_cast<int32_t>((0.4 + 0.25) / 0.00001 + 1));
  // A comparison with NaN is false, so NaN is refused for not being above zero, although it isn't
  // below it either.
  for (double step : {0.0, -1.0, std::nan("")}) {
    Fresh();
    Vector({1, 2});
    EXPECT_FALSE(Run([&] { return VectorToPartitionByStep(0, step); }));
    EXPECT_EQ(ui.warnings.back(), "Input Step (>0).");
    EXPECT_EQ(PartitionList, nullptr);
  }
  // The replay returns true although nothing is made: the refusal shows in the warning, which
  // joins the reason and the line, and in the empty list.
  EXPECT_TRUE(Replay(ConversionCommands(), "C 1 MAKEVECPARSTEP 1 [0.0000, 0.0000] (2)"));
  EXPECT_EQ(PartitionList, nullptr);
  EXPECT_EQ(ui.warnings.back(),
            "Input Step (>0).\nError in line: C 1 MAKEVECPARSTEP 1 [0.0000, 0.0000] (2)");
}

// A replayed count that does not read whole is refused with the line, and nothing is made;
// a count below 2 still means one class, and a sign is kept. Dividing values are read up to
// the first field that is not a finite number, a comma between two of them separating them
// as a blank does, the list logged as given.
TEST_F(ConversionsTest, ThresholdListsOfALineReadUpToTheFirstFieldThatIsNoNumber) {
  Vector({0, 2, 3, 5});
  const struct {
    const char* line;
    const char* why;  // above "Error in line: ", or empty
  } refused[] = {{"C 1 MAKEVECPAR 1 [#nan] (4)", "Input number of clusters after #.\n"},
                 {"C 1 MAKEVECPAR 1 [#1.5] (4)", "Input number of clusters after #.\n"},
                 {"C 1 MAKEVECPAR 1 [#2147483648] (4)", "Input number of clusters after #.\n"}};
  // Half a cluster, no number at all and one more than a 32-bit integer holds: none of them is cut
  // down to a usable count.
  for (const auto& c : refused) {
    ui.Clear();
    EXPECT_TRUE(Replay(ConversionCommands(), c.line)) << c.line;
    EXPECT_EQ(ui.warnings, std::vector<std::string>{std::string(c.why) + "Error in line: " + c.line});
    EXPECT_EQ(PartitionList, nullptr) << c.line;
  }
  const struct {
    const char* list;
    std::vector<int32_t> classes;  // of the values 0 2 3 5
  } read[] = {
      {"1 3 x 0", {1, 2, 2, 3}},   // up to the word
      {"1,3", {1, 2, 2, 3}},       // a comma separates
      {"1, 3", {1, 2, 2, 3}},
      {"-1.5 2.5", {2, 2, 3, 3}},
      {"1 nan 3", {1, 2, 2, 2}},   // not a number: the end of the list
      {"1 1e400 3", {1, 2, 2, 2}}, // nor is a value past every double
      {"1 x", {1, 2, 2, 2}},
      {"x 1", {1, 1, 1, 1}},       // no threshold: one class
  };
  // Counts the partitions made so far. Each row makes two, one by the replay and one by the
  // command, and the next line has to carry the following number to equal its own log entry.
  int32_t made = 0;
  for (const auto& r : read) {
    SCOPED_TRACE(r.list);
    ui.Clear();
    const std::string line = "C " + std::to_string(made + 1) + " MAKEVECPAR 1 [" + r.list + "] (4)";
    ASSERT_TRUE(Replay(ConversionCommands(), line));
    EXPECT_EQ(ui.warnings, std::vector<std::string>{});
    ASSERT_EQ(Count(PartitionList), ++made);
    EXPECT_EQ(Values(CurrentPartition->p), r.classes);
    // The list is logged as it was given, with its commas and with the fields that were not read.
    EXPECT_EQ(LastLogLine(), line);
    // The command reads the list as its replay does.
    ASSERT_TRUE(Run([&] { return VectorToPartitionByThresholds(r.list); }));
    ++made;
    EXPECT_EQ(Values(CurrentPartition->p), r.classes);
  }
  ASSERT_TRUE(Replay(ConversionCommands(), "C 1 MAKEVECPAR 1 [#-1] (4)"));
  // The replayed line says C 1, but the log carries the number the new partition really gets, here
  // 17 after the sixteen made by the rows.
  EXPECT_EQ(LastLogLine(), "C " + std::to_string(made + 1) + " MAKEVECPAR 1 [#-1] (4)");
  EXPECT_EQ(Values(CurrentPartition->p), (std::vector<int32_t>{1, 1, 1, 1}));
}

TEST_F(ConversionsTest, TruncatingTakesTheAbsoluteIntegerPart) {
  Vector({-2.7, 3.9, 0.2, 999999998.7, 1e12, -1e300});
  ASSERT_TRUE(Run(VectorToPartitionTruncate));
  // The sign is dropped and the fraction cut off, not rounded: -2.7 gives 2 and 3.9 gives 3.
  // Anything from the missing code upwards is held at that code; 1e12 would not fit a 32-bit
  // class.
  EXPECT_EQ(Values(CurrentPartition->p),
            (std::vector<int32_t>{2, 3, 0, 999999998, 999999998, 999999998}));
  EXPECT_EQ(CurrentPartition->vsebina, "1. Absolute Truncating Vector V1 (6)");
  EXPECT_EQ(LastLogLine(), "C 1 MAKETRUNCPAR 1 (6)");
}

// ---------------------------------------------------------------- permutations and vectors

TEST_F(ConversionsTest, VectorToPermutationOrdersByValue) {
  Vector({3.0, 1.0, 2.0});
  ASSERT_TRUE(Run(VectorToPermutation));
  // Position k holds the vertex with the k-th smallest value: vertex 2 has 1.0, vertex 3 has 2.0
  // and vertex 1 has 3.0. The ranks of the vertices would be 3, 1, 2 instead.
  EXPECT_EQ(Values(CurrentPermutation->p), (std::vector<int32_t>{2, 3, 1}));
  EXPECT_EQ(CurrentPermutation->vsebina, "1. From Vector 1 (3)");
  EXPECT_EQ(LastLogLine(), "P 1 MAKEVECPERM 1 (3)");
  EXPECT_EQ(Count(PermutationList), 1);
  ASSERT_TRUE(Replay(ConversionCommands(), "P 2 MAKEVECPERM 1 (3)"));
  EXPECT_EQ(Values(CurrentPermutation->p), (std::vector<int32_t>{2, 3, 1}));
}

TEST_F(ConversionsTest, PartitionAndPermutationCopiedToVectors) {
  Partition({3, 0, 999999998, -4});
  ASSERT_TRUE(Run(PartitionToVector));
  // Zero, negative classes and the missing code are copied as numbers with no special treatment.
  EXPECT_EQ(Values(CurrentVector->p), (std::vector<double>{3, 0, 999999998, -4}));
  EXPECT_EQ(CurrentVector->vsebina, "1. Copy of Partition C1 (4)");
  EXPECT_EQ(LastLogLine(), "V 1 MVEC 1 (4)");

  Partition({2, 3, 1}, false);
  ASSERT_TRUE(Run(PermutationToVector));
  EXPECT_EQ(Values(CurrentVector->p), (std::vector<double>{2, 3, 1}));
  EXPECT_EQ(CurrentVector->vsebina, "2. From Permutation 1 (3)");
  EXPECT_EQ(LastLogLine(), "V 2 MAKEPERMVEC 1 (3)");

  // 2 occurs twice and 3 not at all, so this is refused and the two vectors made above stay the
  // only ones.
  Partition({2, 2, 1}, false);
  EXPECT_FALSE(Run(PermutationToVector));
  EXPECT_EQ(ui.warnings.back(), "This is not a valid Permutation.");
  EXPECT_EQ(Count(VectorList), 2);
}

TEST_F(ConversionsTest, CompositionsGiveInfinityOutsideTheVector) {
  Vector({10, 20, 30});
  Partition({3, 0, 4, -1, 999999998, 1});
  ASSERT_TRUE(Run(ComposePartitionVector));
  // Vertex v gets the vector's value at its class, so class 3 reads 30. Classes 0, 4, -1 and the
  // missing code point outside the three values. The result is as long as the partition, not the
  // vector.
  EXPECT_EQ(Values(CurrentVector->p),
            (std::vector<double>{30, RealInfinity, RealInfinity, RealInfinity, RealInfinity, 10}));
  EXPECT_EQ(CurrentVector->vsebina, "2. Functional Composition C1*V1 (6)");
  EXPECT_EQ(LastLogLine(), "V 2 FUNCCOMPPARTVECT 1 1 (6)");

  Fresh();
  Vector({10, 20, 30});
  Partition({2, 3, 1}, false);
  ui.Clear();
  ASSERT_TRUE(Run(ComposePermutationVector));
  // The same reading through a permutation: positions 2, 3 and 1 of the vector give 20, 30 and 10.
  EXPECT_EQ(Values(CurrentVector->p), (std::vector<double>{20, 30, 10}));
  EXPECT_EQ(CurrentVector->vsebina, "2. Functional Composition P1*V1 (3)");
  EXPECT_EQ(LastLogLine(), "V 2 FUNCCOMPPERMVECT 1 1 (3)");
  EXPECT_TRUE(ui.reportLines.empty());  // no trace in the Report window
  ASSERT_TRUE(Replay(ConversionCommands(), "V 3 FUNCCOMPPERMVECT 1 1 (3)"));
  EXPECT_EQ(Values(CurrentVector->p), (std::vector<double>{20, 30, 10}));

  // With no partition and no permutation present both commands are refused, and the input stays
  // the only vector in the list.
  Fresh();
  Vector({1});
  EXPECT_FALSE(Run(ComposePartitionVector));
  EXPECT_EQ(ui.warnings.back(), "Partition and Vector needed.");
  EXPECT_FALSE(Run(ComposePermutationVector));
  EXPECT_EQ(ui.warnings.back(), "Permutation and Vector needed.");
  EXPECT_EQ(Count(VectorList), 1);
}

// ---------------------------------------------------------------- against a direct computation

TEST_F(ConversionsTest, RandomVectorsAndPartitionsAgainstDirectComputation) {
  std::mt19937 rng(22);
  for (int round = 0; round < 20; ++round) {
    Fresh();
    const int32_t n = 1 + static_cast<int32_t>(rng() % 200);
    std::vector<double> values(static_cast<size_t>(n));
    // One decimal between -142.9 and 142.8, so equal values are likely in the longer vectors and
    // the ordering is tested with ties.
    for (double& x : values) x = std::round((static_cast<double>(rng() % 20000) - 10000) / 7.0) / 10.0;
    Vector(values);
    const int32_t k = 1 + static_cast<int32_t>(rng() % 9);
    ASSERT_TRUE(Run([&] { return VectorToPartitionByThresholds("#" + IntStr(k)); }));
    // The thresholds rounded to 5 decimals; class = 1 + the number of thresholds below.
    const double lo = *std::min_element(values.begin(), values.end());
    const double hi = *std::max_element(values.begin(), values.end());
    std::vector<double> t;
    // k - 1 thresholds, beginning at the minimum and stopping one step short of the maximum. For k
    // = 1 the loop doesn't run, which avoids the division by zero and leaves every value in class
    // 1.
    for (int32_t b = 0; b + 1 < k; ++b)
      t.push_back(std::round((lo + b * (hi - lo) / (k - 1)) * 1e5) / 1e5);
    for (int32_t v = 1; v <= n; ++v) {
      const double x = values[static_cast<size_t>(v - 1)];
      // lower_bound finds the first threshold not below x, so its position is the number of
      // thresholds strictly below.
      const int32_t expected =
          1 + static_cast<int32_t>(std::lower_bound(t.begin(), t.end(), x) - t.begin());
      ASSERT_EQ(CurrentPartition->p[v], expected) << "round " << round << " vertex " << v;
    }
    // The ordering is ascending and a permutation.
    ASSERT_TRUE(Run(VectorToPermutation));
    const clu1* P = CurrentPermutation;
    ASSERT_TRUE(IsPermutation(P->p, n));
    // Equal neighbours are allowed, so the order among ties is left open.
    for (int32_t v = 2; v <= n; ++v)
      ASSERT_LE(values[static_cast<size_t>(P->p[v - 1] - 1)], values[static_cast<size_t>(P->p[v] - 1)]);
    // A random partition with stray classes read through the vector.
    std::vector<int32_t> classes(static_cast<size_t>(n) + 5);
    // The range is -2 to n + 1, which reaches past the vector on both sides; the first entry then
    // gets the missing code.
    for (int32_t& c : classes) c = static_cast<int32_t>(rng() % (n + 4)) - 2;
    classes[0] = 999999998;
    Partition(classes);
    ASSERT_TRUE(Run(ComposePartitionVector));
    for (size_t v = 0; v < classes.size(); ++v) {
      const int32_t c = classes[v];
      const double expected = c >= 1 && c <= n ? values[static_cast<size_t>(c - 1)] : RealInfinity;
      ASSERT_EQ(CurrentVector->p[v + 1], expected);
    }
  }
}

}  // namespace
}  // namespace omrex

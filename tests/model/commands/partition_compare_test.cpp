/*
 * Checks the comparison of two partitions, as a crosstabulation or by ranks, against results
 * worked out by hand and against a reference recomputed inside the last test. The tests build
 * partitions in the global PartitionList, run PartitionsInfo on a pair, and then read its effects
 * from the report lines, the ReportedConstants slots and the session log. Both comparisons write
 * to that shared state, so a test has to check one call's results before making the next. Reports
 * pile up within a test, which is why the helpers look at the last block or the last log line.
 */
#include "model/commands/partition_compare.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <sstream>
#include <vector>

#include "model/core/objects.h"
#include "model/text/text_routines.h"
#include "support/fixture.h"

namespace omrex {
namespace {

using test::OmrexTest;

class PartitionCompareTest : public OmrexTest {
 protected:
  // Values go in from index 1, because vertices are numbered from 1 in p, so slot 0 is not set
  // here. A partition joins the end of PartitionList, and the tests count on that order.
  static clu1* MakePartition(const std::vector<int32_t>& values) {
    clu1* c =
        NewPartition(PartitionList, CurrentPartition, static_cast<int32_t>(values.size()), true);
    std::copy(values.begin(), values.end(), c->p.begin() + 1);
    // The title carries the partition's own number and size, as in "1. P (4)", and the expected
    // headings repeat it. Changing the order in which a test makes its partitions therefore
    // changes the expected text.
    c->vsebina = IntStr(c->oznaka_tabele) + ". P (" + IntStr(c->dimen) + ")";
    return c;
  }
  // A block begins with its title between two rules of 78 equals signs. The scan keeps overwriting
  // start, so the last such block wins and its body begins three lines after the upper rule.
  // Without any frame the whole report is returned.
  std::vector<std::string> BlockBody() const {
    const auto& lines = ui.reportLines;
    const std::string frame(78, '=');
    size_t start = 0;
    // Written as i + 2 < size because size() - 2 would wrap round on a report of fewer than two
    // lines.
    for (size_t i = 0; i + 2 < lines.size(); ++i)
      if (lines[i] == frame && lines[i + 2] == frame) start = i + 3;
    return std::vector<std::string>(lines.begin() + static_cast<long>(start), lines.end());
  }
  // Gives an empty string when the log has no lines.
  std::string LastLogLine() const {
    std::istringstream in(ReadFile(SessionLogFileName));
    std::string line, last;
    while (std::getline(in, line)) last = line;
    return last;
  }
  // Nothing undefined reaches the report.
  void ExpectNoUndefinedText() const {
    // Looks through the reports of every comparison so far, not just the last block. The search is
    // case sensitive and matches these two spellings alone.
    for (const std::string& line : ui.reportLines) {
      EXPECT_EQ(line.find("Nan"), std::string::npos) << line;
      EXPECT_EQ(line.find("Inf"), std::string::npos) << line;
    }
  }
};

// Each expected count is 2 * 2 / 4 = 1, so all four cells fall below 5. Each cell differs from it
// by 1, which makes chi-square 4 * 1 / 1 = 4 and Cramer's V sqrt(4 / 4 / (2 - 1)) = 1.
TEST_F(PartitionCompareTest, IdenticalPartitions) {
  clu1* a = MakePartition({1, 1, 2, 2});
  clu1* b = MakePartition({1, 1, 2, 2});
  ASSERT_TRUE(PartitionsInfo({a, b}, PartitionComparison::Crosstab));
  const std::string rule32(32, '-');
  EXPECT_EQ(BlockBody(), (std::vector<std::string>{
                             "Rows:    1. P (4)",
                             "Columns: 2. P (4)",
                             "",
                             "Crosstabs",
                             "",
                             "          |         1         2|      Total",
                             std::string(43, '-'),
                             "         1|         2         0|          2",
                             "         2|         0         2|          2",
                             std::string(43, '-'),
                             "     Total|         2         2|          4",
                             "",
                             "",
                             "Warning: 4 cells (100.00%) have expected frequencies less than 5!",
                             "         The minimum expected cell frequency is 1.00!",
                             std::string(69, '-'),
                             "Chi-Square: 4.00000000",
                             "Cramer's V: 1.00000000",
                             rule32,
                             "Rajski(C1 <-> C2): 1.00000000",
                             "Rajski(C1 -> C2): 1.00000000",
                             "Rajski(C1 <- C2): 1.00000000",
                             rule32,
                             "Adjusted Rand Index: 1.00000000",
                             rule32,
                         }));
  EXPECT_EQ(ui.reportLines[2], "Cramer's V, Rajski, Adjusted Rand Index");
  // Slot 1 holds Cramer's V, slots 2 to 4 the three Rajski coefficients in report order, and slot
  // 5 the Adjusted Rand Index.
  for (int i = 1; i <= 5; ++i) EXPECT_DOUBLE_EQ(ReportedConstants[i], 1.0);
  EXPECT_EQ(LastLogLine(), "C 1 INFO2CLU1 1 2 (4)");
}

TEST_F(PartitionCompareTest, IndependentPartitions) {
  clu1* a = MakePartition({1, 1, 2, 2});
  clu1* b = MakePartition({1, 2, 1, 2});
  ASSERT_TRUE(PartitionsInfo({a, b}, PartitionComparison::Crosstab));
  const auto body = BlockBody();
  auto has = [&](const std::string& s) {
    return std::find(body.begin(), body.end(), s) != body.end();
  };
  // Every cell holds 1 where 1 is expected, so no cell adds to chi-square.
  EXPECT_TRUE(has("Chi-Square: 0.00000000"));
  EXPECT_TRUE(has("Cramer's V: 0.00000000"));
  EXPECT_TRUE(has("Rajski(C1 <-> C2): 0.00000000"));
  // The index goes below zero when partitions agree less than chance. No cell holds a pair, rows
  // and columns hold 2 pairs each out of 6, so it is (0 - 4/6) / (2 - 4/6) = -0.5.
  EXPECT_TRUE(has("Adjusted Rand Index: -0.50000000"));
  EXPECT_DOUBLE_EQ(ReportedConstants[5], -0.5);
}

TEST_F(PartitionCompareTest, MissingValuesAndSparseClasses) {
  clu1* a = MakePartition({0, 3, 3, 0, 3});
  clu1* b = MakePartition({0, 0, 3, MissingValue, 3});
  ASSERT_TRUE(PartitionsInfo({a, b}, PartitionComparison::Crosstab));
  const auto body = BlockBody();
  // Only classes that occur get a row or column: 1 and 2 are left out between 0 and 3. The fourth
  // vertex is dropped because its second value is missing, which leaves four pairs.
  EXPECT_EQ(body[5], "          |         0         3|      Total");
  EXPECT_EQ(body[7], "         0|         1         0|          1");
  EXPECT_EQ(body[8], "         3|         1         2|          3");
  EXPECT_EQ(body[13], "Warning: 1 vertex with missing value excluded from crosstabulation!");

  // MissingValue - 1 counts as missing too. Each of the three vertices lacks a value on one side,
  // so no pair remains.
  MakePartition({MissingValue, 1, MissingValue - 1});
  clu1* c = MakePartition({1, MissingValue, 1});
  // The third partition is reached through the list, since its pointer was not kept when it was
  // made.
  ASSERT_TRUE(PartitionsInfo({PartitionList->nasl->nasl, c}, PartitionComparison::Crosstab));
  EXPECT_TRUE(std::find(ui.reportLines.begin(), ui.reportLines.end(),
                        "Warning: 3 vertices with missing values excluded from crosstabulation!") !=
              ui.reportLines.end());
  // No valid pair: no statistic at all.
  EXPECT_EQ(BlockBody().back(),
            "Warning: 3 vertices with missing values excluded from crosstabulation!");
  // The first comparison filled these slots, so this also shows that a new call sets them back to
  // the start value.
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(ReportedConstants[i], -MissingValue);
  ExpectNoUndefinedText();
}

TEST_F(PartitionCompareTest, SingleClassAndSinglePairLeaveOutWhatIsUndefined) {
  clu1* a = MakePartition({4, 4, 4});
  clu1* b = MakePartition({7, 7, 7});
  ASSERT_TRUE(PartitionsInfo({a, b}, PartitionComparison::Crosstab));
  auto body = BlockBody();
  // No Cramer's V, no Rajski coefficient and no Adjusted Rand Index: only their rules.
  const std::vector<std::string> tail(body.end() - 4, body.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"Chi-Square: 0.00000000", std::string(32, '-'),
                                            std::string(32, '-'), std::string(32, '-')}));
  // With one class on each side every formula divides by zero: the smaller class count less 1 is
  // 0, the entropies are 0, and the Rand maximum and its expected value are both 3.
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(ReportedConstants[i], -MissingValue);

  // Only the first vertex has both values. One pair is enough for a crosstabulation to succeed,
  // but the Spearman denominator N * (N * N - 1) is 0 for N = 1.
  clu1* c = MakePartition({1, MissingValue});
  clu1* d = MakePartition({2, 3});
  ASSERT_TRUE(PartitionsInfo({c, d}, PartitionComparison::Crosstab));
  ASSERT_TRUE(PartitionsInfo({c, d}, PartitionComparison::Rank));
  EXPECT_EQ(BlockBody().back(), "Spearman Rank Correlation Coefficient cannot be computed!");
  ExpectNoUndefinedText();
}

TEST_F(PartitionCompareTest, TooManyClasses) {
  // Each partition has just two distinct classes, so the refusal depends on how large the class
  // numbers are, not on how many occur.
  clu1* a = MakePartition({20000, 1});
  clu1* b = MakePartition({10000, 1});
  EXPECT_FALSE(PartitionsInfo({a, b}, PartitionComparison::Crosstab));
  EXPECT_EQ(
      ui.messages,
      (std::vector<std::string>{"Number of clusters too large. Crosstabulation not possible."}));
  // The headings are written before the refusal, and the log ends with the title as a % line
  // instead of a command.
  EXPECT_EQ(BlockBody(), (std::vector<std::string>{"Rows:    1. P (2)", "Columns: 2. P (2)", ""}));
  EXPECT_EQ(LastLogLine(), "% Cramer's V, Rajski, Adjusted Rand Index");
}

TEST_F(PartitionCompareTest, SpearmanRanks) {
  clu1* a = MakePartition({1, 2, 3});
  clu1* b = MakePartition({3, 2, 1});
  ASSERT_TRUE(PartitionsInfo({a, b}, PartitionComparison::Rank));
  // The rank differences are -2, 0 and 2, so D = 8 and the coefficient is 1 - 6 * 8 / (3 * 8) =
  // -1.
  EXPECT_EQ(BlockBody(), (std::vector<std::string>{
                             "First partition:  1. P (3)",
                             "Second partition: 2. P (3)",
                             "",
                             "Spearman Rank Correlation Coefficient: -1.00000",
                             "Number of vertices used: 3",
                         }));
  EXPECT_EQ(LastLogLine(), "C 1 INFO2CLU2 1 2 (3)");

  ASSERT_TRUE(PartitionsInfo({MakePartition({1, 1, 2}), MakePartition({1, 2, 2})}, PartitionComparison::Rank));
  // Ties take average ranks: 1.5, 1.5, 3 against 1, 2.5, 2.5. D is 1.5, giving 1 - 9 / 24 = 0.625.
  EXPECT_EQ(BlockBody()[3], "Spearman Rank Correlation Coefficient: 0.62500");

  // Ranks are taken over the valid pairs only: the missing third value does not share
  // the tie of the value 2.
  ASSERT_TRUE(PartitionsInfo({MakePartition({1, 2, 2}), MakePartition({1, 2, MissingValue})}, PartitionComparison::Rank));
  // Both remaining pairs rank 1 and 2, so D = 0. Had the dropped vertex shared the tie, the 2
  // would rank 2.5 and the result would be 0.75.
  EXPECT_EQ(BlockBody()[3], "Spearman Rank Correlation Coefficient: 1.00000");
  EXPECT_EQ(BlockBody()[4], "Number of vertices used: 2");
}

TEST_F(PartitionCompareTest, SelectionChecks) {
  clu1* a = MakePartition({1, 2});
  clu1* b = MakePartition({1, 2, 3});
  // Set after both partitions exist, so that the selected one is a whatever making them left
  // selected. The three calls then cover unequal sizes, the same partition twice, and none.
  CurrentPartition = a;
  EXPECT_FALSE(AskPartitionsInfo(b, PartitionComparison::Crosstab));
  EXPECT_FALSE(AskPartitionsInfo(a, PartitionComparison::Crosstab));
  EXPECT_FALSE(AskPartitionsInfo(nullptr, PartitionComparison::Rank));
  EXPECT_EQ(ui.warnings, std::vector<std::string>(
                             3, "Select two different partitions of same dimensions first!"));
  // PartitionsInfo makes a check of its own when called directly, with a different warning, and
  // writes no report.
  EXPECT_FALSE(PartitionsInfo({a, a}, PartitionComparison::Crosstab));
  EXPECT_EQ(ui.warnings.back(), "Partitions must be of same dimensions!");
  EXPECT_TRUE(ui.reportLines.empty());
}

// Statistics of random partitions (ties, missing values, negative classes) against a
// dense computation done here.
TEST_F(PartitionCompareTest, RandomPartitionsAgreeWithReference) {
  // The fixed seed and plain remainders give the same partitions on every run, so a failing round
  // can be repeated.
  std::mt19937 rng(777);
  for (int round = 0; round < 200; ++round) {
    ResetGlobals();
    const int32_t n = 2 + static_cast<int32_t>(rng() % 40);
    const int32_t classes1 = 1 + static_cast<int32_t>(rng() % 5),
                  classes2 = 1 + static_cast<int32_t>(rng() % 6);
    std::vector<int32_t> x(n), y(n);
    for (int32_t i = 0; i < n; ++i) {
      // Every fifth round shifts the classes down by one to bring in class -1, while the multiples
      // of 3 below leave gaps between class numbers.
      x[i] = static_cast<int32_t>(rng() % classes1) - (round % 5 == 0 ? 1 : 0);
      y[i] = static_cast<int32_t>(rng() % classes2) * 3;
      if (rng() % 10 == 0) x[i] = MissingValue;
      if (rng() % 10 == 0) y[i] = MissingValue - 1;
    }
    clu1* a = MakePartition(x);
    clu1* b = MakePartition(y);
    SCOPED_TRACE("round " + std::to_string(round));

    std::vector<std::pair<int32_t, int32_t>> pairs;
    // A pair counts only if both values are below MissingValue - 1, the lower of the two missing
    // codes used above.
    for (int32_t i = 0; i < n; ++i)
      if (x[i] < MissingValue - 1 && y[i] < MissingValue - 1) pairs.push_back({x[i], y[i]});
    const double N = static_cast<double>(pairs.size());
    std::map<int32_t, double> rs, cs;
    std::map<std::pair<int32_t, int32_t>, double> cells;
    for (auto [r, c] : pairs) {
      rs[r] += 1;
      cs[c] += 1;
      cells[{r, c}] += 1;
    }
    double chi2 = 0;
    // Runs over all row and column classes, not just the stored cells, because an empty cell still
    // adds its expected count E to chi-square.
    for (auto [r, ar] : rs)
      for (auto [c, bc] : cs) {
        const double E = ar * bc / N;
        const double T = cells.count({r, c}) ? cells[{r, c}] : 0.0;
        chi2 += (T - E) * (T - E) / E;
      }
    auto entropy = [&](const auto& m) {
      double h = 0;
      // The maps hold only classes that were counted, so the logarithm never sees zero. Its base
      // cancels in the ratios below.
      for (const auto& kv : m) h -= kv.second / N * std::log2(kv.second / N);
      return h;
    };
    const double H1 = entropy(rs), H2 = entropy(cs), H12 = entropy(cells);
    auto choose2 = [](double v) { return v * (v - 1) / 2; };
    double sumCells = 0, sumRows = 0, sumCols = 0;
    for (const auto& kv : cells) sumCells += choose2(kv.second);
    for (const auto& kv : rs) sumRows += choose2(kv.second);
    for (const auto& kv : cs) sumCols += choose2(kv.second);

    ASSERT_TRUE(PartitionsInfo({a, b}, PartitionComparison::Crosstab));
    // Without pairs N is 0 and there is nothing to compare; the call above has still shown that
    // such input is accepted.
    if (pairs.empty()) continue;
    const auto body = BlockBody();
    // Found by its prefix, since the table's size and the warnings move the line. The prefix is 12
    // characters long.
    const auto chiLine = std::find_if(body.begin(), body.end(), [](const std::string& s) {
      return s.rfind("Chi-Square: ", 0) == 0;
    });
    ASSERT_NE(chiLine, body.end());
    EXPECT_NEAR(ValDouble(chiLine->substr(12)), chi2, 1e-7);
    const double smaller = static_cast<double>(std::min(rs.size(), cs.size()));
    // A statistic that cannot be computed keeps its start value.
    auto expectStatistic = [](int slot, bool defined, double value) {
      if (defined) {
        EXPECT_NEAR(ReportedConstants[slot], value, 1e-9) << "slot " << slot;
      } else {
        EXPECT_EQ(ReportedConstants[slot], -MissingValue) << "slot " << slot;
      }
    };
    // The value is computed even when undefined, possibly as infinity or not a number, and is then
    // ignored because the flag is false.
    expectStatistic(1, smaller > 1, std::sqrt(chi2 / N / (smaller - 1)));
    const double I = H1 + H2 - H12;
    expectStatistic(2, H12 > 1e-12, I / H12);
    // Slot 3 divides by the entropy of the second partition and slot 4 by that of the first;
    // swapping them would go unnoticed only when the two are equal.
    expectStatistic(3, H2 > 1e-12, I / H2);
    expectStatistic(4, H1 > 1e-12, I / H1);
    const double expected = sumRows * sumCols / choose2(N);
    const double maximum = (sumRows + sumCols) / 2;
    // N >= 2 keeps choose2(N) from being 0. Maximum and expected also coincide when both sides are
    // one class, or when every vertex is alone in its class.
    expectStatistic(5, N >= 2 && std::fabs(maximum - expected) > 1e-9,
                    (sumCells - expected) / (maximum - expected));
    ExpectNoUndefinedText();

    // Spearman: Pearson correlation of average ranks equals the D formula only without
    // ties, so the D formula is computed here on average ranks.
    ASSERT_TRUE(PartitionsInfo({a, b}, PartitionComparison::Rank));
    if (pairs.size() < 2) {
      EXPECT_EQ(BlockBody().back(), "Spearman Rank Correlation Coefficient cannot be computed!");
      continue;
    }
    auto ranks = [&](bool first) {
      std::vector<double> r(pairs.size());
      for (size_t i = 0; i < pairs.size(); ++i) {
        const int32_t v = first ? pairs[i].first : pairs[i].second;
        double below = 0, equal = 0;
        for (const auto& p : pairs) {
          const int32_t w = first ? p.first : p.second;
          below += w < v;
          equal += w == v;
        }
        // Averages the places that equal values share: in 1, 1, 2 the value 1 has none below and
        // two equal, so it ranks 0 + 3 / 2 = 1.5.
        r[i] = below + (equal + 1) / 2;
      }
      return r;
    };
    const auto rx = ranks(true), ry = ranks(false);
    double D = 0;
    for (size_t i = 0; i < pairs.size(); ++i) D += (rx[i] - ry[i]) * (rx[i] - ry[i]);
    // The rank comparison reuses slot 1, so the check of Cramer's V has to come before that call.
    EXPECT_NEAR(ReportedConstants[1], 1 - 6 * D / (N * (N * N - 1)), 1e-12);
  }
}

}  // namespace
}  // namespace omrex

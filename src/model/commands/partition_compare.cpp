/*
 * Compares two partitions vertex by vertex and puts the results into the report and
 * ReportedConstants. PartitionsInfo checks the pair, clears the five constants, opens the report,
 * runs one of the two statistics, closes the report and then writes the log line unless the table
 * was refused. The crosstabulation path gathers the valid pairs into one sparse Crosstab, from
 * which the printed table, chi-square, entropies and Rand index are all computed. The rank path
 * turns the same kind of pairs into tie-averaged ranks. AskPartitionsInfo puts CurrentPartition
 * first and reports a bad selection in its own words.
 */
#include "model/commands/partition_compare.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "model/commands/partition_logs.h"
#include "model/core/constants.h"
#include "model/core/program_state.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {

namespace {

// PrintCrosstab takes up to 5 off this width to right-align "Total", so it must not drop below 5.
constexpr int W = NumberWidth;

// Both MissingValue - 1 and MissingValue count as missing; negative numbers are ordinary classes.
bool Valid(int32_t v) { return v < MissingValue - 1; }

// The crosstabulation of the valid pairs: non-empty rows and columns in ascending class
// order, their sums, and per row its non-empty cells (column index, count) by column.
struct Crosstab {
  // rowClass, a and cells share the row index; columnClass and b share the column index.
  std::vector<int32_t> rowClass, columnClass;
  std::vector<int64_t> a, b;
  std::vector<std::vector<std::pair<size_t, int64_t>>> cells;
  // The number of valid pairs, equal to the sum of a and to the sum of b.
  int64_t N = 0;
};

// The maps are walked in key order, which gives ascending classes and dense indices. Pairs (1,5),
// (3,5), (1,5) give rowClass {1,3}, a {2,1}, columnClass {5}, b {3} and cells {(0,2)}, {(0,1)}.
Crosstab BuildCrosstab(const std::vector<std::pair<int32_t, int32_t>>& pairs) {
  Crosstab t;
  std::map<int32_t, int64_t> rows, columns;
  for (const auto& [r, c] : pairs) {
    ++rows[r];
    ++columns[c];
  }
  std::map<int32_t, size_t> rowIndex, columnIndex;
  for (const auto& [c, sum] : rows) {
    rowIndex[c] = t.rowClass.size();
    t.rowClass.push_back(c);
    t.a.push_back(sum);
  }
  for (const auto& [c, sum] : columns) {
    columnIndex[c] = t.columnClass.size();
    t.columnClass.push_back(c);
    t.b.push_back(sum);
  }
  std::vector<std::pair<size_t, size_t>> indexed;
  indexed.reserve(pairs.size());
  for (const auto& [r, c] : pairs) indexed.emplace_back(rowIndex[r], columnIndex[c]);
  // Sorting brings equal pairs together, so comparing with the last cell of the row is enough to
  // count them. It also leaves each row's cells ascending by column, which the single-cursor walks
  // in PrintCrosstab and CrosstabStatistics rely on.
  std::sort(indexed.begin(), indexed.end());
  t.cells.resize(t.rowClass.size());
  for (const auto& [r, c] : indexed) {
    auto& row = t.cells[r];
    if (!row.empty() && row.back().first == c)
      ++row.back().second;
    else
      row.emplace_back(c, 1);
  }
  t.N = static_cast<int64_t>(pairs.size());
  return t;
}

void PrintCrosstab(const Crosstab& t) {
  const size_t nk = t.columnClass.size();
  ReportLine("Crosstabs");
  ReportLine("");
  std::string header = Spaces(W) + "|";
  for (int32_t c : t.columnClass) header += IntStrW(c, W);
  header += "|" + Spaces(W - 4) + "Total";
  ReportLine(header);
  // Label W, two bars, nk columns of W and a total of W + 1 add up to this length.
  const std::string rule = Dashes(static_cast<int>(W * nk + 2 * W + 3));
  ReportLine(rule);
  for (size_t r = 0; r < t.rowClass.size(); ++r) {
    std::string line = IntStrW(t.rowClass[r], W) + "|";
    auto cell = t.cells[r].begin();
    for (size_t k = 0; k < nk; ++k) {
      int64_t T = 0;
      // The cursor moves only when its column is reached; the columns between print as 0.
      if (cell != t.cells[r].end() && cell->first == k) T = (cell++)->second;
      line += Int64StrW(T, W);
    }
    line += "|" + Int64StrW(t.a[r], W + 1);
    ReportLine(line);
  }
  ReportLine(rule);
  std::string total = Spaces(W - 5) + "Total|";
  for (int64_t b : t.b) total += Int64StrW(b, W);
  total += "|" + Int64StrW(t.N, W + 1);
  ReportLine(total);
  ReportLine("");
}

// Takes 0 log 0 as 0, its limit, where the plain product would give NaN.
double Log2Term(double p) { return p > 0 ? p * std::log2(p) : 0.0; }

// False only when the table is too large. An empty table still returns true, so the command is
// logged.
bool CrosstabStatistics(const clu1& C1, const clu1& C2) {
  const int32_t n = C1.dimen;
  std::vector<std::pair<int32_t, int32_t>> pairs;
  int32_t largestRow = 0, largestColumn = 0;
  for (int32_t v = 1; v <= n; ++v) {
    const int32_t x = C1.p[v], y = C2.p[v];
    if (!Valid(x) || !Valid(y)) continue;
    pairs.emplace_back(x, y);
    largestRow = std::max(largestRow, x);
    largestColumn = std::max(largestColumn, y);
  }
  // The table the class numbers span; negative classes add rows and columns of their own.
  constexpr double kMaxCells = 1.5e8;
  auto tooLarge = [] {
    ShowMessage("Number of clusters too large. Crosstabulation not possible.");
    return false;
  };
  // Multiplied as doubles because the product can exceed 32 bits. The largest class numbers count
  // here, not how many classes occur: 20000 and 10000 give about 2.0e8 and are refused even with
  // few classes in use.
  if ((static_cast<double>(largestRow) + 1) * (static_cast<double>(largestColumn) + 1) > kMaxCells)
    return tooLarge();
  Crosstab t = BuildCrosstab(pairs);
  const auto nr = static_cast<double>(t.rowClass.size());
  const auto nk = static_cast<double>(t.columnClass.size());
  // Counts the classes present, negative ones included, which bounds the chi-square loop over the
  // full table.
  if (nr * nk > kMaxCells) return tooLarge();
  // A table of 99 by 101 is printed, one of 100 by 100 is not; its statistics follow all the same.
  if (nr * nk < 10000) PrintCrosstab(t);

  ReportLine("");
  const int64_t excluded = n - t.N;
  if (excluded == 1)
    ReportLine("Warning: 1 vertex with missing value excluded from crosstabulation!");
  else if (excluded > 1)
    ReportLine("Warning: " + Int64Str(excluded) +
               " vertices with missing values excluded from crosstabulation!");
  // Everything below divides by N.
  if (t.N == 0) return true;

  const auto N = static_cast<double>(t.N);
  double chi2 = 0, minE = MissingValue;
  int64_t low = 0;
  for (size_t r = 0; r < t.rowClass.size(); ++r) {
    auto cell = t.cells[r].begin();
    for (size_t k = 0; k < t.columnClass.size(); ++k) {
      double T = 0;
      if (cell != t.cells[r].end() && cell->first == k) T = static_cast<double>((cell++)->second);
      // Row sum times column sum over N: sums 2 and 3 with N = 6 expect 1. Only non-empty classes
      // are in the table, so E is never 0. Empty cells must be visited too, as each adds its E to
      // chi-square.
      const double E = static_cast<double>(t.b[k]) * (static_cast<double>(t.a[r]) / N);
      chi2 += (T - E) * (T - E) / E;
      if (E < 5) ++low;
      minE = std::min(minE, E);
    }
  }
  if (low > 0) {
    ReportLine("Warning: " + Int64Str(low) + " cells (" +
               RealStr(static_cast<double>(low) / (nr * nk) * 100, 0, 2) +
               "%) have expected frequencies less than 5!");
    ReportLine("         The minimum expected cell frequency is " + RealStr(minE, 0, 2) + "!");
    ReportLine(Dashes(69));
  } else {
    ReportLine(Dashes(28));
  }
  ReportLine("Chi-Square: " + RealStr(chi2, 0, 8));
  const double smaller = std::min(nr, nk);
  // With a single class on either side the divisor would be 0.
  if (smaller > 1) {
    const double V = std::sqrt(chi2 / N / (smaller - 1));
    ReportedConstants[1] = V;
    ReportLine("Cramer's V: " + RealStr(V, 0, 8));
  }

  double H1 = 0, H2 = 0, H12 = 0;
  for (int64_t a : t.a) H1 -= Log2Term(static_cast<double>(a) / N);
  for (int64_t b : t.b) H2 -= Log2Term(static_cast<double>(b) / N);
  for (const auto& row : t.cells)
    for (const auto& cell : row) H12 -= Log2Term(static_cast<double>(cell.second) / N);
  const std::string rule = Dashes(32);
  ReportLine(rule);
  // The information the partitions share, in bits. Two identical partitions with two equal classes
  // have H1 = H2 = H12 = 1, so I = 1 and all three coefficients are 1.
  const double I = H1 + H2 - H12;
  if (H12 > 0) {
    ReportedConstants[2] = I / H12;
    ReportLine("Rajski(C1 <-> C2): " + RealStr(I / H12, 0, 8));
  }
  if (H2 > 0) {
    ReportedConstants[3] = I / H2;
    ReportLine("Rajski(C1 -> C2): " + RealStr(I / H2, 0, 8));
  }
  if (H1 > 0) {
    ReportedConstants[4] = I / H1;
    ReportLine("Rajski(C1 <- C2): " + RealStr(I / H1, 0, 8));
  }
  ReportLine(rule);

  // Adjusted Rand Index over pair counts; undefined for fewer than two pairs and when the
  // expected index equals its maximum, which the exact integer counts decide.
  int64_t S = 0, A = 0, B = 0;
  // A group of m vertices holds m(m - 1)/2 pairs: S counts pairs sharing a cell, A a row, B a
  // column.
  for (const auto& row : t.cells)
    for (const auto& cell : row) S += cell.second * (cell.second - 1) / 2;
  for (int64_t a : t.a) A += a * (a - 1) / 2;
  for (int64_t b : t.b) B += b * (b - 1) / 2;
  const int64_t pairCount = t.N * (t.N - 1) / 2;
  // The products need 128 bits. Three vertices in one class on both sides give 6 * 3 = 2 * 3 * 3,
  // so the index is left out.
  const bool defined =
      t.N >= 2 && static_cast<__int128>(A + B) * pairCount != static_cast<__int128>(2) * A * B;
  if (defined) {
    // This is A * B / pairCount. For classes 1,1,2,2 on both sides, S = A = B = 2, E = 2/3 and M =
    // 2, so the index is 1.
    const double E = static_cast<double>(A) / N * static_cast<double>(B) / (N - 1) * 2;
    const double M = (static_cast<double>(A) + static_cast<double>(B)) * 0.5;
    const double ari = (static_cast<double>(S) - E) / (M - E);
    ReportLine("Adjusted Rand Index: " + RealStr(ari, 0, 8));
    ReportedConstants[5] = ari;
  }
  ReportLine(rule);
  return true;
}

// Average ranks (1-based) of the values, ties sharing the mean of their positions.
std::vector<double> AverageTieRanks(const std::vector<int32_t>& values) {
  const size_t c = values.size();
  std::vector<size_t> order(c);
  for (size_t i = 0; i < c; ++i) order[i] = i;
  // Sorts positions rather than values, so each rank can be stored at its value's original place.
  std::sort(order.begin(), order.end(), [&](size_t x, size_t y) { return values[x] < values[y]; });
  std::vector<double> rank(c);
  for (size_t i = 0; i < c;) {
    size_t j = i;
    while (j + 1 < c && values[order[j + 1]] == values[order[i]]) ++j;
    // Values {5,2,5} get ranks {2.5,1,2.5}: the two fives share positions 2 and 3.
    const double mean = (static_cast<double>(i + 1) + static_cast<double>(j + 1)) / 2;
    for (size_t k = i; k <= j; ++k) rank[order[k]] = mean;
    i = j + 1;
  }
  return rank;
}

void SpearmanRankCorrelation(const clu1& C1, const clu1& C2) {
  std::vector<int32_t> x, y;
  for (int32_t v = 1; v <= C1.dimen; ++v)
    if (Valid(C1.p[v]) && Valid(C2.p[v])) {
      x.push_back(C1.p[v]);
      y.push_back(C2.p[v]);
    }
  const double c = static_cast<double>(x.size());
  // With one pair the divisor c(c² - 1) below would be 0.
  if (x.size() < 2) {
    ReportLine("Spearman Rank Correlation Coefficient cannot be computed!");
    return;
  }
  const std::vector<double> rx = AverageTieRanks(x), ry = AverageTieRanks(y);
  double D = 0;
  for (size_t i = 0; i < x.size(); ++i) D += (rx[i] - ry[i]) * (rx[i] - ry[i]);
  // Ranks 1,2,3 against 3,2,1 give D = 8 and rho = 1 - 48/24 = -1.
  const double rho = 1 - D * 6 / (c * (c * c - 1));
  ReportedConstants[1] = rho;
  ReportLine("Spearman Rank Correlation Coefficient: " + RealStr(rho, 0, 5));
  ReportLine("Number of vertices used: " + RealStr(c, 0, 0));
}

// Vertices are numbered from 1, so p needs dimen + 1 entries. Dimension 0 passes and ends as an
// empty comparison.
bool Comparable(const clu1* C1, const clu1* C2) {
  return C1 && C2 && C1 != C2 && C1->dimen == C2->dimen && C1->dimen >= 0 &&
         C1->p.size() >= static_cast<size_t>(C1->dimen) + 1 &&
         C2->p.size() >= static_cast<size_t>(C2->dimen) + 1;
}

}  // namespace

bool AskPartitionsInfo(const clu1* second, PartitionComparison comparison) {
  if (!Comparable(CurrentPartition, second)) {
    return WarnAndFail("Select two different partitions of same dimensions first!");
  }
  return PartitionsInfo({CurrentPartition, second}, comparison);
}

bool PartitionsInfo(const PartitionPair& c, PartitionComparison comparison) {
  const clu1* C1 = c.first;
  const clu1* C2 = c.second;
  if (!Comparable(C1, C2)) return WarnAndFail("Partitions must be of same dimensions!");
  // Clears values of an earlier run, so a statistic that is left out does not show an old result.
  for (int i = 1; i <= 5; ++i) ReportedConstants[i] = -MissingValue;
  bool ok = true;
  if (comparison == PartitionComparison::Crosstab) {
    BeginInfoReport("Cramer's V, Rajski, Adjusted Rand Index");
    ReportLine("Rows:    " + C1->vsebina);
    ReportLine("Columns: " + C2->vsebina);
    ReportLine("");
    ok = CrosstabStatistics(*C1, *C2);
  } else {
    BeginInfoReport("Spearman Rank Correlation");
    ReportLine("First partition:  " + C1->vsebina);
    ReportLine("Second partition: " + C2->vsebina);
    ReportLine("");
    SpearmanRankCorrelation(*C1, *C2);
  }
  // Runs for a refused table as well, since the report is already open by then.
  EndInfoReport();
  if (ok)
    WriteSessionLog(
        PartitionsInfoLog{comparison, C1->oznaka_tabele, C2->oznaka_tabele, C1->dimen}.Format());
  return ok;
}

}  // namespace omrex

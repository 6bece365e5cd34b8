/*
 * Computes summary statistics of partitions, hierarchies, clusters, permutations, vectors and
 * multiple-relation networks, prints them as reports and logs the commands that made them. A
 * function first checks its object and settles missing arguments, then prints between
 * BeginInfoReport and EndInfoReport. Partitions and hierarchies pass their values to one shared
 * frequency table, while vectors have their own statistics and class table. Several reports also
 * leave results in the shared array ReportedConstants, whose slot numbers are fixed for each
 * report. Log lines hold the answers given in dialogs, so that a replay need not ask again.
 */
#include "model/commands/info_objects.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <span>
#include <vector>

#include "model/commands/object_commands.h"
#include "model/commands/partition_logs.h"
#include "model/core/constants.h"
#include "model/core/program_state.h"
#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/core/objects.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/core/sorting.h"
#include "model/text/text_routines.h"
#include "model/commands/vector_logs.h"

namespace omrex {

namespace {

// The column arithmetic below goes down to W - 10 and 2 * W - 20, so the layouts count on a
// NumberWidth of at least 10.
constexpr int W = NumberWidth;
// The missing limit of the vector Info under IgnoreMissing: no finite value is missing.
constexpr double LargestFiniteReal = 1.79769313486231e308;

// Slots are numbered from 1. A slot that a report does not fill afterwards keeps -MissingValue, so
// no result of an earlier command remains in it.
void ClearConstants(int count) {
  for (int i = 1; i <= count; ++i) ReportedConstants[i] = -MissingValue;
}

// A minus sign counts too, so -12 gives 3; the result is used as a field width.
int DigitCount(int32_t x) { return static_cast<int>(IntStr(x).size()); }

// The last two values of the range are reserved: MissingValue - 2 is the largest ordinary class
// number, which is also the limit the report prints.
bool IsMissing(int32_t v) { return v >= MissingValue - 1; }

// The label of vertex v when the current network has dimension n and data for v.
const std::string* VertexLabelOf(int32_t n, int32_t v) {
  // The pointer refers to the label inside the network and is not a copy, so use it before the
  // network changes. Callers treat nullptr as no label, and either leave the column out or print
  // the vertex number.
  const net1* N = CurrentNetwork;
  if (!N || N->dimen != n || v < 1 || v > n || static_cast<size_t>(v) >= N->vd.size() || !N->vd[v])
    return nullptr;
  return &N->vd[v]->id;
}

bool CurrentNetworkHasDimension(int32_t n) { return CurrentNetwork && CurrentNetwork->dimen == n; }

// Values sit in p[1] to p[dimen], hence the one extra element. A partition of dimension 0 passes.
bool UsablePartition(const clu1* C) {
  return C && C->dimen >= 0 && C->p.size() >= static_cast<size_t>(C->dimen) + 1;
}

// Class statistics of one value: its frequency and its first vertex.
struct ClassCount {
  int64_t freq = 0;
  // Stays 0 for a class number without vertices; vertex 0 has no label, so the table prints 0 as
  // its representative.
  int32_t first = 0;
};

// The span does not own its numbers; the caller keeps them alive until the report returns.
struct FrequencyRequest {
  std::span<const int32_t> values;  // values[0..n-1] belong to vertices 1..n
  // The sign chooses the listing and the size gives its last rank: 5 lists the highest values to
  // rank 5, -5 the lowest, and 0 skips the listing.
  int32_t k = 0;
  // First rank to list; with k = 5 and start = 3 the ranks 3 to 5 appear. Values below 1 act as 1.
  int32_t start = 1;
  // Below 1 the table also shows class numbers that have no vertices.
  int32_t minFrequency = 1;
  bool labels = false;  // representatives and listed vertices by their labels
};

// The value range, the listing of the highest or lowest values and the frequency table
// shared by the partition and hierarchy reports.
void FrequencyReport(const FrequencyRequest& q) {
  const auto n = static_cast<int32_t>(q.values.size());
  // When there is no present value these starting numbers remain, and they are what is printed and
  // put into the constants.
  int32_t lowest = MissingValue, highest = 0;
  int64_t missing = 0;
  // Present classes in ascending order, from the (value, vertex) pairs sorted: any class
  // number up to 999999997 costs nothing, and each group starts at its first vertex.
  std::vector<std::pair<int32_t, int32_t>> sorted;
  sorted.reserve(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    const int32_t v = q.values[i];
    if (IsMissing(v)) {
      ++missing;
      continue;
    }
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
    sorted.emplace_back(v, i + 1);
  }
  std::sort(sorted.begin(), sorted.end());
  std::vector<std::pair<int32_t, ClassCount>> classes;
  for (const auto& [v, vertex] : sorted) {
    // A new group opens when the value changes. For the values 2, 1, 2 the sorted pairs are (1,2),
    // (2,1), (2,3), which gives class 1 with frequency 1 and first vertex 2, and class 2 with
    // frequency 2 and first vertex 1.
    if (classes.empty() || classes.back().first != v) classes.push_back({v, ClassCount{0, vertex}});
    ++classes.back().second.freq;
  }
  // Swapping with an empty vector gives the memory back at once, where clear() would keep the
  // capacity while the listing below allocates its own arrays.
  std::vector<std::pair<int32_t, int32_t>>().swap(sorted);
  const int w = DigitCount(highest);
  ReportLine("Dimension: " + IntStr(n));
  ReportLine("The lowest value:  " + IntStrW(lowest, w));
  ReportLine("The highest value: " + IntStrW(highest, w));
  ReportedConstants[1] = lowest;
  ReportedConstants[2] = highest;
  if (missing > 0)
    ReportLine("Number of values larger than " + IntStr(MissingValue - 2) +
               " (missing values): " + Int64Str(missing));

  if (q.k != 0 && n > 0) {
    std::vector<double> keys(static_cast<size_t>(n) + 1, 0.0);
    std::vector<int32_t> index;
    for (int32_t i = 1; i <= n; ++i) {
      const int32_t v = q.values[i - 1];
      // Missing values must come last in both listings. In the ascending order for the lowest
      // values they already do; for the highest ones the order is reversed, so they are negated
      // here to sort first and end up last.
      keys[i] = q.k > 0 && IsMissing(v) ? -static_cast<double>(v) : v;
    }
    SortIndexByReal(keys, index, n);
    if (q.k > 0) {
      // Keys and index are reversed together, so that keys[r] still belongs to vertex index[r].
      // Slot 0 is unused and stays in place.
      std::reverse(keys.begin() + 1, keys.end());
      std::reverse(index.begin() + 1, index.begin() + n + 1);
    }
    ReportLine("");
    ReportLine(q.k > 0 ? "The highest clusters values: " : "The lowest clusters values: ");
    ReportLine("");
    ReportLine("   " + Spaces(W - 7) + "Rank " + Spaces(W - 7) + "Vertex" + Spaces(W - 7) +
               "Cluster     Id");
    ReportLine(Dashes(3 * W + 7));
    // Widened before llabs because the smallest int32_t has no positive counterpart in 32 bits.
    // With k = -10, start = 4 and n = 6 the ranks 4 to 6 are listed.
    const int64_t last = std::min<int64_t>(std::llabs(static_cast<int64_t>(q.k)), n);
    for (int64_t r = std::max<int32_t>(q.start, 1); r <= last; ++r) {
      const double value = keys[r];
      // The first missing value ends the listing, since the rest are missing as well; fabs also
      // catches the negated ones.
      if (std::fabs(value) >= MissingValue - 1) break;
      std::string row =
          IntStrW(static_cast<int32_t>(r), W) + IntStrW(index[r], W) + RealStr(value, W, 0);
      if (q.labels)
        if (const std::string* label = VertexLabelOf(n, index[r])) row += "     " + *label;
      ReportLine(row);
    }
  }

  // Also taken for n = 0, where both counts are 0. Past this point n and valid are at least 1, so
  // the percentages can divide by them. The caller closes the report.
  if (missing == n) {
    ReportLine("Only missing values!");
    return;
  }
  ReportLine("");
  ReportLine("Frequency distribution of cluster values:");
  ReportLine("");
  const bool withMissing = missing > 0;
  const int64_t valid = n - missing;
  if (withMissing) {
    ReportLine(Spaces(W - 8) + " Cluster" + Spaces(W - 4) + "Freq     Freq%    Valid%" +
               Spaces(W - 7) + "CumFreq  CumFreq% CumValid% Representative");
  } else {
    ReportLine(Spaces(W - 8) + " Cluster" + Spaces(W - 4) + "Freq     Freq%" + Spaces(W - 7) +
               "CumFreq  CumFreq% Representative");
  }
  const std::string rule = " " + Dashes(W - 8) + Dashes(2 * W - 20) + Dashes(withMissing ? 82 : 62);
  ReportLine(rule);

  int64_t cum = 0, printed = 0;
  double cumPct = 0, cumValid = 0;
  // One class of the table; false when the user stops the table.
  auto row = [&](int32_t c, const ClassCount& cc) {
    // The running totals are raised before the frequency test, so hidden classes still count in
    // them: frequencies 5, 1, 4 with minimum 2 print two rows with CumFreq 5 and 10.
    cum += cc.freq;
    cumPct += static_cast<double>(cc.freq) / n * 100;
    cumValid += static_cast<double>(cc.freq) / static_cast<double>(valid) * 100;
    if (cc.freq < q.minFrequency) return true;
    std::string text = IntStrW(c, W) + " " + Int64StrW(cc.freq, W - 1) + " " +
                       RealStr(static_cast<double>(cc.freq) / n * 100, 9, 4);
    if (withMissing)
      text += " " + RealStr(static_cast<double>(cc.freq) / static_cast<double>(valid) * 100, 9, 4);
    text += " " + Int64StrW(cum, W - 1) + " " + RealStr(cumPct, 9, 4);
    if (withMissing) text += RealStr(cumValid, 10, 4);
    const std::string* label = q.labels ? VertexLabelOf(n, cc.first) : nullptr;
    text += " " + (label ? *label : IntStrW(cc.first, W - 1));
    ReportLine(text);
    ++printed;
    // Counts printed rows, not classes visited, so classes below the minimum bring the question no
    // nearer.
    if (printed == 100 || printed == 1000 || printed == 10000)
      return AskYesNo("Still want to continue?");
    return true;
  };
  if (q.minFrequency >= 1) {
    for (const auto& [c, cc] : classes)
      if (!row(c, cc)) break;
  } else {
    // Every class number from the lowest (0 at most) to the highest, empty ones included;
    // the questions after 100, 1000 and 10000 rows bound the walk.
    auto it = classes.begin();
    // The 64-bit counter can step past highest without overflow. For the classes 1 and 3 the walk
    // gives 0, 1, 2 and 3.
    for (int64_t c = std::min(lowest, 0); c <= highest; ++c) {
      ClassCount cc;
      // The iterator moves on only when its class number is reached. The classes are ascending and
      // the walk starts no later than the first one, so none is skipped; other numbers keep the
      // empty ClassCount.
      if (it != classes.end() && it->first == c) cc = (it++)->second;
      if (!row(static_cast<int32_t>(c), cc)) break;
    }
  }
  ReportLine(rule);
  std::string sum = Spaces(W - 8) + "     Sum" + Int64StrW(valid, W) + " " + RealStr(cumPct, 9, 4);
  if (withMissing) sum += " " + RealStr(cumValid, 9, 4);
  ReportLine(sum);
  if (withMissing) {
    // Freq% is a share of all n vertices, so after a full table the missing ones make up the rest:
    // with n = 10 and 2 missing, Sum shows 80 and Unknown 20, while the valid share reaches 100.
    ReportLine(Spaces(W - 8) + " Unknown" + Int64StrW(missing, W) + RealStr(100 - cumPct, 10, 4));
    ReportLine(" " + Dashes(W - 8) + Dashes(W - 10) + Dashes(27));
    ReportLine(Spaces(W - 8) + "   Total" + IntStrW(n, W) + " " + RealStr(cumValid, 9, 4));
  }
  ReportLine("");
}

// The two-field dialog of Info Partition; asked again after an invalid answer.
bool AskInfoPartitionAnswers(InfoPartitionArgs& q) {
  // The last accepted answers serve as defaults. The answers vector lives outside the loop, so
  // after a warning the dialog is called again with what was entered.
  InfoPartitionMemory& memory = InfoPartitionAnswers();
  std::vector<std::string> answers{IntStr(memory.minimumFrequency), memory.highLow};
  const std::vector<std::string> prompts{"Minimum Frequency to Display",
                                         "Display Highest+/Lowest- or Interval of Values"};
  while (true) {
    if (!InputQuery1("Info Partition", prompts, answers)) return false;
    int32_t minimum = 1;
    // An empty field passes and leaves the minimum at 1; text that is not a number, or a number
    // below 1, is asked again.
    if (!answers[0].empty() && (!TryValInt(answers[0], minimum) || minimum < 1)) {
      ShowWarning("Input Minimum Frequency to Display.");
      continue;
    }
    // An empty field becomes 0, which makes k = 0 and so drops the listing.
    const std::string text = answers[1].empty() ? "0" : answers[1];
    size_t pos = 1;
    std::string first, second;
    NextToken(text, pos, first);
    NextToken(text, pos, second);
    int32_t a32 = 0;
    if (!TryValInt(first, a32)) {
      ShowWarning(
          "Input Highest/Lowest or Interval of Values:\nInput 1 or 2 Numbers: +/Highest, "
          "-/Lowest.");
      continue;
    }
    int64_t a = a32, b = ValInt(second);
    // Brings one or two numbers, in either order, to a signed last rank and a positive first rank.
    // "5 10" becomes k = 10, start = 5; "-3 -8" becomes k = -8, start = 3; "-5" alone becomes k =
    // -5, start = 1. One minus sign is enough to choose the lowest values.
    if (std::llabs(a) < std::llabs(b)) std::swap(a, b);
    if (a < 0 || b < 0) a = -std::llabs(a);
    b = std::llabs(b);
    if (b == 0) b = 1;
    q.k = static_cast<int32_t>(std::max<int64_t>(a, -static_cast<int64_t>(MissingValue)));
    q.start = static_cast<int32_t>(std::min<int64_t>(b, MissingValue));
    q.minFrequency = minimum;
    // Remembered only here, after both fields were accepted, so a cancelled dialog leaves the
    // earlier defaults. The second answer is kept as typed, an empty one included.
    memory.minimumFrequency = minimum;
    memory.highLow = answers[1];
    return true;
  }
}

}  // namespace

// Writes nothing when no permutation is current. InfoPartition and InfoVector call it just before
// their own log line.
void LogPermutationSelect() {
  if (CurrentPermutation)
    WriteSessionLog(PermutationSelectLog{std::string(PermutationSelectLog::kKeyword),
                                         CurrentPermutation->oznaka_tabele}
                        .Format());
}

// The memory is created on the first call and lasts for the whole run. It is handed out by
// reference, so a change by any caller is what the next dialog starts from.
InfoPartitionMemory& InfoPartitionAnswers() {
  static InfoPartitionMemory memory;
  return memory;
}

// The partition is tested before the dialog opens, so no question is asked that could not be
// answered with a report. Cancelling returns false with nothing printed.
bool AskInfoPartition() {
  if (!UsablePartition(CurrentPartition)) return false;
  InfoPartitionArgs args;
  return AskInfoPartitionAnswers(args) && InfoPartition(args);
}

// Does no asking about its arguments, so the menu and a caller that already has them can share it.
// The constants are cleared after the partition test; a refused call leaves them as they were.
bool InfoPartition(const InfoPartitionArgs& args) {
  const clu1* C = CurrentPartition;
  if (!UsablePartition(C)) return false;
  ClearConstants(2);
  const int32_t n = C->dimen;
  BeginInfoReport(C->vsebina);
  LogPermutationSelect();
  // The network matters to this report only as the source of vertex labels, and these are used
  // only when the dimensions agree; otherwise the line logs network 0.
  const bool withNetwork = CurrentNetworkHasDimension(n);
  WriteSessionLog(InfoPartitionLog{.partition = C->oznaka_tabele,
                                   .withNetwork = withNetwork,
                                   .network = withNetwork ? CurrentNetwork->oznaka_tabele : 0,
                                   .k = args.k,
                                   .start = args.start,
                                   .minFrequency = args.minFrequency,
                                   .dimension = n}
                      .Format());
  // Starting at data() + 1 leaves out the unused slot 0, so the first element of the span is
  // vertex 1.
  FrequencyReport({.values = std::span<const int32_t>(C->p.data() + 1, static_cast<size_t>(n)),
                   .k = args.k,
                   .start = args.start,
                   .minFrequency = args.minFrequency,
                   .labels = true});
  EndInfoReport();
  return true;
}

// A negative minimum opens the dialog, zero or more is used as given. The node labels are all
// checked before the report opens, so a bad one gives a warning and no half-printed report.
bool InfoHierarchy(int32_t minFrequency) {
  const hier* H = CurrentHierarchy;
  if (!H) return false;
  ClearConstants(2);
  if (minFrequency < 0) {
    minFrequency = 1;
    if (!InputInteger("Info Hierarchy", "Select minimum frequency to display", minFrequency))
      return false;
    // A negative minimum shows what 0 shows; logged as 0, since a negative one in the line
    // would ask again.
    minFrequency = std::max(minFrequency, 0);
  }
  std::vector<int32_t> values;
  // Goes to the first child of the root and then along its siblings; deeper levels are not
  // visited. A hierarchy without a root or children leaves values empty.
  for (const vozel* node = H->k ? H->k->naprej : nullptr; node; node = node->desno) {
    int32_t name = 0;
    // The label is only tested for being a non-zero integer; the number that enters the table is
    // node->num.
    if (!TryValInt(node->ime, name) || name == 0) {
      return WarnAndFail("Node labels in hierarchy must be integer numbers to get Info!");
    }
    values.push_back(node->num);
  }
  BeginInfoReport(H->vsebina);
  WriteSessionLog(
      InfoHierarchyLog{H->oznaka_tabele, H->oznaka_tabele, minFrequency, H->dimen}.Format());
  // The values are numbered by the position of the node, not by vertex. Labels are therefore
  // switched off, and the representative column shows the position of the first node with that
  // value.
  FrequencyReport(
      {.values = values, .k = 0, .start = 1, .minFrequency = minFrequency, .labels = false});
  EndInfoReport();
  return true;
}

// The dimension printed is the number of members counted here, while the log line carries
// S->dimen. The constants are left alone.
bool InfoCluster(const skupina* S) {
  if (!S) return false;
  int32_t count = 0, lowest = 0, highest = 0;
  ForEachMember(S->k, [&](int32_t v) {
    // The first member sets both limits, so negative numbers need no special start value; an empty
    // cluster reports 0 for all three figures.
    if (count++ == 0) lowest = highest = v;
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
  });
  BeginInfoReport(S->vsebina);
  const int w = DigitCount(highest);
  ReportLine("Dimension: " + IntStr(count));
  ReportLine("The lowest value:  " + IntStrW(lowest, w));
  ReportLine("The highest value: " + IntStrW(highest, w));
  WriteSessionLog(FromObjectLog{'S', std::string(FromObjectLog::kClusterInfoKeyword),
                                S->oznaka_tabele, S->oznaka_tabele, S->dimen}
                      .Format());
  EndInfoReport();
  return true;
}

// Returns whether the vector is a valid permutation. An invalid one still gets a report saying so,
// but no log line and no change to the constants; dimension 0 counts as invalid.
bool InfoPermutation(const clu1* P) {
  if (!P || P->dimen < 0) return false;
  const int32_t n = P->dimen;
  BeginInfoReport(P->vsebina);
  const bool valid = n >= 1 && IsPermutation(P->p, n);
  if (valid) {
    std::vector<int32_t> cycle;
    // Only the number of orbits is used; the cycle numbers written into the vector are dropped.
    const int32_t orbits = PermutationCycles(*P, cycle, n);
    if (orbits > 0) ReportedConstants[1] = orbits;
    ReportLine(" Number of Orbits: " + IntStr(orbits));
    WriteSessionLog(FromObjectLog{'P', std::string(FromObjectLog::kPermutationInfoKeyword),
                                  P->oznaka_tabele, P->oznaka_tabele, n}
                        .Format());
  } else {
    ReportLine(" This is not a valid permutation.");
  }
  EndInfoReport();
  return valid;
}

// Takes any numbers, not just a permutation, and so checks the array size itself before reading
// p[1] to p[n].
bool InfoVertexID(const clu1* P) {
  if (!P || P->dimen < 0 || P->p.size() < static_cast<size_t>(P->dimen) + 1) return false;
  const int32_t n = P->dimen;
  // Starting highest at -MissingValue lets a vector of only negative numbers report its true
  // maximum.
  int32_t lowest = MissingValue, highest = -MissingValue;
  for (int32_t i = 1; i <= n; ++i) {
    lowest = std::min(lowest, P->p[i]);
    highest = std::max(highest, P->p[i]);
  }
  BeginInfoReport(P->vsebina);
  const int w = DigitCount(highest);
  ReportLine("Dimension: " + IntStr(n));
  ReportLine("The lowest value:  " + IntStrW(lowest, w));
  ReportLine("The highest value: " + IntStrW(highest, w));
  WriteSessionLog(FromObjectLog{'P', std::string(FromObjectLog::kVertexIdInfoKeyword),
                                P->oznaka_tabele, P->oznaka_tabele, n}
                      .Format());
  EndInfoReport();
  return true;
}

namespace {

// The class table of the values x that count (counts, or all of them when ignore is set)
// over the classes that boundaries (a replayed answer) or the dialog gives. Returns the
// boundaries as answered, empty when no table was made.
template <class Counts>
std::string ReportVectorClassTable(std::span<const double> x, bool ignore, Counts counts,
                                   const std::string& boundaries) {
  ClassBoundaries cb;
  if (!MakeClassBoundaries(cb, true, boundaries)) return std::string();
  const int32_t m = cb.m;
  // m boundaries cut the values into m + 1 classes, numbered 0 to m.
  std::vector<int64_t> freq(static_cast<size_t>(m) + 1, 0);
  int64_t total = 0;
  for (double v : x)
    if (ignore || counts(v)) {
      // Under ignore every value is counted, whatever its size, so total equals the dimension;
      // otherwise the missing ones are left out here too.
      ++freq[FindClassIndex(cb.b, m, v)];
      ++total;
    }
  auto F = [](double v) { return FormatReal(21, 4, 14, v, 0.0001); };
  ReportLine("");
  ReportLine(
      "       Vector Values                                 Frequency       Freq%     CumFreq  "
      "CumFreq%");
  ReportLine(Dashes(96));
  int64_t cum = 0;
  double cumPct = 0;
  // Intervals are open on the left and closed on the right. With m = 2 and the boundaries 10 and
  // 20 the rows are up to 10, above 10 to 20, and above 20 to cb.max.
  for (int32_t c = 0; c <= m; ++c) {
    std::string interval;
    if (c == 0)
      interval = " (                       ..." + F(cb.b[1]) + "]";
    else if (c == m)
      interval = " (" + F(cb.b[m]) + " ..." + F(cb.max) + "]";
    else
      interval = " (" + F(cb.b[c]) + " ..." + F(cb.b[c + 1]) + "]";
    // If no value was counted the rows show 0 percent in place of a division by zero.
    const double pct =
        total > 0 ? static_cast<double>(freq[c]) / static_cast<double>(total) * 100 : 0.0;
    cum += freq[c];
    cumPct += pct;
    ReportLine(interval + " " + Int64StrW(freq[c], 10) + "   " + RealStr(pct, 9, 4) +
               Int64StrW(cum, 12) + RealStr(cumPct, 10, 4));
  }
  ReportLine(Dashes(96));
  ReportLine("  Total                                             " + Int64StrW(total, 10) +
             "   " + RealStr(100, 9, 4));
  // Goes into the log line of InfoVector, from where a replay hands it back as boundaries.
  return cb.answer;
}

}  // namespace

// The steps depend on each other: limits for missing values, the optional dialog, the sorted
// listing, sums, quantiles, class table, and last the log line, which needs the answers of both
// dialogs. A vector without spread, or with only missing values, returns false and is not logged.
bool InfoVector(InfoVectorRanks ranks, const std::string& boundaries) {
  int32_t k = ranks.k, start = ranks.start;
  const vec* V = CurrentVector;
  if (!V || V->dimen < 1 || V->p.size() < static_cast<size_t>(V->dimen) + 1) return false;
  const int32_t n = V->dimen;
  const std::span<const double> x(V->p.data() + 1, static_cast<size_t>(n));
  // Stands before ClearConstants and the report, so a constant vector gives just a message and
  // leaves the earlier constants in place.
  if (std::all_of(x.begin(), x.end(), [&](double v) { return v == x[0]; })) {
    ShowMessage("All vector values are equal to " + FormatReal(0, 4, 14, x[0], 0.0001) + ".");
    return false;
  }
  const bool ignore = Options().IgnoreMissing;
  const double L = ignore ? LargestFiniteReal : MissingValue;
  // One threshold serves both settings. With the very large L, subtracting 1 changes nothing in a
  // double, so the test is simply v < L.
  auto counts = [L](double v) { return v < L - 1; };
  // Slots: 1 lowest, 2 highest, 3 mean, 4 median, 5 standard deviation, 6 to 9 the quantiles. For
  // large vectors 4 and 6 to 9 are not computed and keep the cleared value.
  ClearConstants(9);
  // AskHighLow in start is a signal and not a rank. The answer replaces both k and start, so what
  // is logged at the end is the interval really used. Cancelling returns before the report opens.
  if (start == AskHighLow) {
    HighLowInterval answer{k, 1};
    if (!InputHighLowInterval("Info Vector: Highest/lowest or interval of values",
                              "Input 1 or 2 numbers:\n  + for the highest, - for the lowest values",
                              answer))
      return false;
    k = answer.a;
    start = answer.b;
  }
  BeginInfoReport(V->vsebina);

  std::vector<double> keys;
  std::vector<int32_t> index;
  if (k != 0) {
    // A copy, because sorting reorders the keys while the statistics and the class table still
    // read the vector itself.
    keys.assign(V->p.begin(), V->p.begin() + n + 1);
    if (!ignore && k > 0)
      for (int32_t i = 1; i <= n; ++i)
        if (!counts(keys[i])) keys[i] = -keys[i];
    SortIndexByReal(keys, index, n);
    if (k > 0) {
      std::reverse(keys.begin() + 1, keys.begin() + n + 1);
      std::reverse(index.begin() + 1, index.begin() + n + 1);
    }
  }

  // Every counting value lies below L, so the first one replaces lowest.
  double lowest = L, highest = -L, sum = 0;
  int32_t missing = 0;
  for (double v : x) {
    if (!counts(v)) {
      ++missing;
      continue;
    }
    lowest = std::min(lowest, v);
    highest = std::max(highest, v);
    sum += v;
  }
  // Keeps N from being 0 in the divisions below. The report has to be closed here because this is
  // an early return after BeginInfoReport.
  if (missing == n) {
    ReportLine("Only missing values!");
    EndInfoReport();
    return false;
  }
  const int32_t N = n - missing;
  const double mean = sum / N;
  double squares = 0;
  for (double v : x)
    if (counts(v)) squares += (v - mean) * (v - mean);
  // Divides by N and not N - 1: the values 2 and 4 have mean 3 and deviation 1.
  const double deviation = std::sqrt(squares / N);
  ReportedConstants[1] = lowest;
  ReportedConstants[2] = highest;
  ReportedConstants[3] = mean;
  ReportedConstants[5] = deviation;

  const std::string S = Spaces(2 * W - 16);
  auto value24 = [](double v) { return FormatReal(24, 4, 14, v, 0.0001); };
  ReportLine("Dimension: " + IntStr(n));
  ReportLine("The lowest value:  " + S + value24(lowest));
  ReportLine("The highest value: " + S + value24(highest));
  if (missing > 0)
    ReportLine("Missing values:           " + S + IntStrW(missing, 13) + " (values larger than " +
               RealStr(L - 2, 0, 0) + ")");
  const std::string rule = Dashes(2 * (W - 7)) + Dashes(50);
  if (k != 0) {
    ReportLine("");
    ReportLine(k > 0 ? "Highest values: " : "Lowest values: ");
    ReportLine("");
    ReportLine(Spaces(W - 7) + "   Rank " + Spaces(W - 7) +
               "Vertex                       Value   Id");
    ReportLine(rule);
    const int64_t last = std::min<int64_t>(std::llabs(static_cast<int64_t>(k)), n);
    for (int64_t r = std::max<int32_t>(start, 1); r <= last; ++r) {
      const double value = keys[r];
      // Matches the negation above: large values are cut from the listing only when missing values
      // are respected, and under ignore they are listed like others.
      if (!ignore && std::fabs(value) >= MissingValue - 1) break;
      std::string row = IntStrW(static_cast<int32_t>(r), W) + IntStrW(index[r], W) +
                        FormatReal(27, 4, 14, value, 0.0001);
      if (const std::string* label = VertexLabelOf(n, index[r])) row += "   " + *label;
      ReportLine(row);
    }
  }
  ReportLine(rule);
  ReportLine("Sum (all values):" + S + FormatReal(26, 4, 14, sum, 0.0001));
  ReportLine("");
  if (missing > 0) {
    ReportLine("The following statistics computed only for non-missing values:");
    ReportLine("values smaller than " + RealStr(L - 1, 0, 0) + " (" + IntStr(N) + " values).");
    ReportLine("");
  }
  ReportLine("Arithmetic mean:   " + S + value24(mean));
  // The median and each quantile need their own selections over the whole vector, so they are left
  // out from LargeNetworkLimit upwards.
  const bool small = n < Options().LargeNetworkLimit;
  // The k-th smallest counting value, k from 1.
  auto kth = [&](int32_t rank) { return SelectKthValue(x, rank, L); };
  if (small) {
    // For N = 5 rank 3 is the median; for N = 4 it is the average of ranks 3 and 2.
    const double a = kth(N / 2 + 1);
    const double median = N % 2 == 1 ? a : (a + kth(N / 2)) / 2;
    ReportedConstants[4] = median;
    ReportLine("Median:            " + S + value24(median));
  }
  ReportLine("Standard deviation:" + S + value24(deviation));
  if (small) {
    struct Quantile {
      double p;
      const char* text;
    };
    const Quantile quantiles[] = {{0.025, " 2.5% Quantile:    "},
                                  {0.05, " 5.0% Quantile:    "},
                                  {0.95, "95.0% Quantile:    "},
                                  {0.975, "97.5% Quantile:    "}};
    int slot = 6;
    for (const Quantile& qu : quantiles) {
      // Interpolates between neighbouring ranks. For N = 5 and p = 0.025, h is 1.1, so the result
      // is the smallest value plus a tenth of the gap to the second. As p is below 1, h stays at
      // or below N.
      const double h = (N - 1) * qu.p + 1;
      const auto lo = static_cast<int32_t>(std::trunc(h));
      // When h is a whole rank, up to rounding, the upper rank is not needed; for N = 1 this also
      // avoids asking for rank 2.
      const int32_t hi = h - lo < 0.000001 ? lo : lo + 1;
      double q = kth(lo);
      if (hi != lo) q += (h - lo) * (kth(hi) - q);
      // The order of the array above decides the slots, 2.5% in 6 up to 97.5% in 9, so reordering
      // it would change the constants.
      ReportedConstants[slot++] = q;
      ReportLine(qu.text + S + value24(q));
    }
  }

  // Runs before the log line is built, since the boundaries answered here are part of it. Without
  // a class table the string is empty and the rest of the report still stands.
  const std::string classes = ReportVectorClassTable(x, ignore, counts, boundaries);

  LogPermutationSelect();
  const int32_t network = CurrentNetworkHasDimension(n) ? CurrentNetwork->oznaka_tabele : 0;
  WriteSessionLog(InfoVectorLog{V->oznaka_tabele, network, k, start, classes}.Format());
  EndInfoReport();
  return true;
}

// ---------------------------------------------------------------- Info > Multiple Relations

namespace {

struct RelationCounts {
  int64_t arcs = 0;
  int64_t edges = 0;
};

}  // namespace

// Without a value in asked the minimum comes from a dialog, and cancelling that returns false
// before any output. Stopping at one of the row questions also returns false, but the report is
// closed properly and slot 1 holds the rows shown.
bool MultipleRelationsInfo(std::optional<int32_t> asked) {
  kaz N = CurrentNetwork;
  if (!N) return false;
  if (!asked) {
    int32_t answer = 1;
    if (!InputInteger("Info Multiple Relations Network: Minimum number of lines",
                      "Select minimum total number of lines in Relation to display", answer))
      return false;
    asked = answer;
  }
  const int32_t minimum = *asked;

  // Counted per relation number in an ordered map: relation numbers reach 2147483646.
  std::map<int32_t, RelationCounts> counts;
  // The lines form a ring and N->l is its last one. Stepping before counting starts at the first
  // line and ends after the last, so each is counted once, also in a ring of one.
  if (N->l) {
    linesp last = N->l;
    linesp p = last;
    do {
      p = p->nextl;
      // The first line of a relation creates its entry with both counts at 0.
      RelationCounts& c = counts[p->nnum];
      if (p->edge)
        ++c.edges;
      else
        ++c.arcs;
    } while (p != last);
  }
  const RelationLabelMap& labels = N->mulnet;

  BeginInfoReport("Info on Multiple Relations Network " + N->vsebina);
  ReportLine(" Relation No.         Arcs        Edges          Total   Label");
  ReportLine(Dashes(63));

  bool result = true;
  int64_t rows = 0;
  auto row = [&](int32_t r, const RelationCounts& c) -> bool {
    const int64_t total = c.arcs + c.edges;
    // A relation below the minimum is passed over with true, since false is kept for the user
    // stopping the table.
    if (total < minimum) return true;
    auto label = labels.find(r);
    ReportLine(IntStrW(r, 13) + Int64StrW(c.arcs, 13) + Int64StrW(c.edges, 13) +
               Int64StrW(total, 15) + "   " + (label == labels.end() ? "" : label->second));
    ++rows;
    if (rows == 100 || rows == 1000 || rows == 10000) {
      if (!UI().AskYesNo("Still want to continue?")) return false;
    }
    return true;
  };
  if (!counts.empty()) {
    if (minimum > 0) {
      // Numbers without lines have total 0 and no row.
      for (const auto& [r, c] : counts)
        if (!row(r, c)) {
          result = false;
          break;
        }
    } else {
      // The counters are 64-bit so that the step after the highest relation number cannot
      // overflow.
      const int64_t first = counts.begin()->first, lastNumber = counts.rbegin()->first;
      auto it = counts.begin();
      const RelationCounts none;
      for (int64_t r = first; r <= lastNumber; ++r) {
        // Fills the gaps: with lines in relations 2 and 5 and minimum 0, rows 2 to 5 appear, and 3
        // and 4 show zeros. Unlike the class table of a partition, the walk starts at the lowest
        // number used, not at 0.
        const bool used = it != counts.end() && it->first == r;
        if (!row(static_cast<int32_t>(r), used ? it->second : none)) {
          result = false;
          break;
        }
        if (used) ++it;
      }
    }
  }
  ReportLine(Dashes(63));
  ReportedConstants[1] = static_cast<double>(rows);
  // A table the user stopped is not logged; otherwise the line carries the minimum actually used,
  // so a replay does not ask for it.
  if (result)
    WriteSessionLog(NetworkInfoLog{std::string(kMultipleRelationsInfoKeyword), N->oznaka_tabele, N->oznaka_tabele, {minimum},
                                   N->dimen}
                        .Format());
  EndInfoReport();
  return result;
}

}  // namespace omrex

// The commands Hubs-Authorities and Important Vertices: vectors and partitions of the
// current network from the weights of hits.h, with their reports, labels and log lines.
#include "analysis/hits_commands.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "analysis/centralities_commands.h"
#include "analysis/hits.h"
#include "model/core/adjacency_index.h"
#include "model/core/objects.h"
#include "model/core/program_state.h"
#include "model/session/command_memory.h"
#include "model/session/dialogs.h"
#include "model/session/long_runs.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {

// ---------------------------------------------------------------- the commands

namespace {

constexpr std::string_view kHubsKeyword = "HUBSAUTH";
constexpr std::string_view kImportantKeyword = "IMPVERT";

const std::string kDecimalsWarning = "Input number of valid decimal places needed [1..10].";

// A progress line at most every 10 seconds: the iterations so far and the time spent.
std::function<void(int64_t)> IterationProgress() {
  const double start = NowSeconds();
  return [start](int64_t iterations) {
    if (ProgressDue())
      ReportLine(IntStrW(static_cast<int32_t>(std::min<int64_t>(iterations, MissingValue)), 10) +
                 " iterations. Time spent: " + ElapsedTimeText(NowSeconds() - start).substr(0, 50));
  };
}

// The question every kHitsAskEvery iterations (answered No in a batch run).
bool GoOnIterating(int64_t iterations) { return AskGoOnAfter(iterations, "iterations done"); }

void IterationsLine(const HitsResult& r, int32_t decimals) {
  const std::string count =
      IntStrW(static_cast<int32_t>(std::min<int64_t>(r.iterations, MissingValue)), 10);
  if (r.stopped)
    ReportLine(count + " iterations done: stopped before " + IntStr(decimals) +
               " valid decimal places.");
  else
    ReportLine(count + " iterations needed for " + IntStr(decimals) + " valid decimal places.");
}

}  // namespace

bool HubsAuthorities(int32_t hubs, int32_t authorities, int32_t decimals, int32_t loops) {
  const net1* N = CurrentNetwork;
  if (!N) return false;
  if (decimals < 1 || decimals > 10) return WarnAndFail(kDecimalsWarning);
  const int32_t n = N->dimen;
  const double eps = std::pow(10.0, -decimals);
  BeginReport("Hubs & Authorities");
  HitsResult r = ComputeHubsAuthorities(*N, {.decimals = decimals, .loops = loops}, IterationProgress(),
                                        GoOnIterating);
  if (!r.ok) {
    EndReport();
    return WarnAndFail(
        "Hubs and authorities cannot be computed since all weights are 0 or too large!");
  }
  IterationsLine(r, decimals);
  const std::string net = IntStr(N->oznaka_tabele);
  const std::string tail = (loops == 1 ? " [diag] (" : " (") + IntStr(n) + ")";
  vec* H = NewVector(VectorList, CurrentVector, n);
  for (int32_t v = 1; v <= n; ++v) {
    const double x = r.hub[static_cast<size_t>(v)];
    H->p[static_cast<size_t>(v)] = std::fabs(x) > eps ? x : 0.0;
  }
  H->vsebina = ObjectLabel(H->oznaka_tabele, "Hub Weights of N" + net + tail);
  vec* A = NewVector(VectorList, CurrentVector, n);
  for (int32_t v = 1; v <= n; ++v) {
    const double x = r.authority[static_cast<size_t>(v)];
    A->p[static_cast<size_t>(v)] = std::fabs(x) > eps ? x : 0.0;
  }
  A->vsebina = ObjectLabel(A->oznaka_tabele, "Authority Weights of N" + net + tail);
  // The eigenvector centralization of a network of edges of value 1 (its denominator is 0
  // below three vertices).
  ReportedConstants[1] = -MissingValue;
  bool simpleEdges = N->l != nullptr && n > 2;
  ForEachLine(N, [&](const lines* l) { simpleEdges = simpleEdges && l->edge && l->val == 1; });
  if (simpleEdges) {
    const double largest = *std::max_element(r.authority.begin() + 1, r.authority.end());
    double sum = 0;
    for (int32_t v = 1; v <= n; ++v) sum += largest - r.authority[static_cast<size_t>(v)];
    const double c = sum / ((n - 1 - std::sqrt(n - 1.0)) / std::sqrt(2.0));
    ReportedConstants[1] = c;
    ReportLine(std::string(47, '-'));
    ReportLine("Network Eigenvector Centralization = " + RealStr(c, 0, 8));
    ReportLine(std::string(47, '-'));
  }
  ReportLine("");
  ReportLine(" Partition Clusters:");
  ReportLine(" 1 - Authority");
  ReportLine(" 2 - Authority and Hub");
  ReportLine(" 3 - Hub");
  ReportLine("");
  clu1* C = NewPartition(PartitionList, CurrentPartition, n, true);
  std::vector<char> marks(static_cast<size_t>(n) + 1, 0);
  MarkLargestWeights(r.authority, 1, n, marks, authorities);
  for (int32_t v = 1; v <= n; ++v) C->p[static_cast<size_t>(v)] += marks[static_cast<size_t>(v)];
  MarkLargestWeights(r.hub, 1, n, marks, hubs);
  for (int32_t v = 1; v <= n; ++v) {
    int32_t& x = C->p[static_cast<size_t>(v)];
    x += 2 * marks[static_cast<size_t>(v)];
    if (x == 2 || x == 3) x = 5 - x;
  }
  C->vsebina = ObjectLabel(C->oznaka_tabele,
                           "Hubs and Authorities of N" + net + " [hubs=" + IntStr(hubs) +
                               ", auth=" + IntStr(authorities) + "]",
                           n);
  WriteSessionLog(MeasureLog{'C', std::string(kHubsKeyword), C->oznaka_tabele, N->oznaka_tabele,
                             {hubs, authorities, decimals, loops}, n}
                      .Format());
  EndReport();
  return true;
}

bool ImportantVertices2Mode(int32_t first, int32_t second, int32_t decimals) {
  const net1* N = CurrentNetwork;
  if (!N) return false;
  const int32_t n = N->dimen, m = N->dimen2;
  if (m <= 0 || m >= n) return WarnAndFail("Not a 2-Mode network!");
  if (decimals < 1 || decimals > 10) return WarnAndFail(kDecimalsWarning);
  BeginReport("Important vertices");
  HitsResult r = ComputeImportantVertices(*N, decimals, IterationProgress(), GoOnIterating);
  if (!r.ok) {
    EndReport();
    return WarnAndFail(
        "Important vertices cannot be computed since all weights of a mode are 0 or too large!");
  }
  IterationsLine(r, decimals);
  const std::string net = IntStr(N->oznaka_tabele);
  vec* W = NewVector(VectorList, CurrentVector, n);
  W->p = r.hub;
  W->vsebina = ObjectLabel(W->oznaka_tabele, "Weights of N" + net, n);
  clu1* C = NewPartition(PartitionList, CurrentPartition, n, true);
  std::vector<char> marks(static_cast<size_t>(n) + 1, 0);
  MarkLargestWeights(r.hub, 1, m, marks, first);
  MarkLargestWeights(r.hub, m + 1, n, marks, second);
  for (int32_t v = 1; v <= n; ++v)
    if (marks[static_cast<size_t>(v)]) C->p[static_cast<size_t>(v)] = v <= m ? 1 : 2;
  C->vsebina =
      ObjectLabel(C->oznaka_tabele, "Important vertices of N" + net + " (" + IntStr(n) +
                                        ", R=" + IntStr(first) + ", C=" + IntStr(second) + ")");
  WriteSessionLog(
      MeasureLog{'C', std::string(kImportantKeyword), C->oznaka_tabele, N->oznaka_tabele, {first, second, decimals}, n}.Format());
  EndReport();
  return true;
}

// ---------------------------------------------------------------- menu and replay

namespace {

// The remembered values the two dialogs share.
constexpr std::string_view kCounts = "HubsAuyhorities1";   // Hint: hubs / first mode, Tag: authorities / second mode
constexpr std::string_view kChoices = "Centrality1";       // Hint: loops, Tag: decimal places

std::string RangeWarning(const std::string& what, int32_t hi) {
  return "Input Number of " + what + " [1.." + IntStr(hi) + "].";
}

// The answers of the Hubs-Authorities dialog: what it reads from its four fields.
struct HubsAnswers {
  int32_t hubs = 0, authorities = 0, loops = 0, decimals = 0;
};

// The bounds of the Hubs-Authorities dialog on a network of n vertices: why it refuses its
// fields, in its words (empty when it takes them, read into a).
std::string HubsDialogRefusal(const std::vector<std::string>& v, int32_t n, HubsAnswers& a) {
  if (!IntegerBetween(v[0], 1, n, a.hubs)) return RangeWarning("Hubs", n);
  if (!IntegerBetween(v[1], 1, n, a.authorities)) return RangeWarning("Authorities", n);
  if (!IntegerBetween(v[2], 0, 1, a.loops))
    return "0: Use original network as it is; 1: Add loops to all vertices.";
  if (!IntegerBetween(v[3], 1, 10, a.decimals)) return kDecimalsWarning;
  return "";
}

// The bounds of the Important Vertices dialog on a 2-mode network of n vertices, f of them
// in the first mode: as HubsDialogRefusal (the loops are not asked).
std::string ImportantDialogRefusal(const std::vector<std::string>& v, int32_t n, int32_t f,
                                   HubsAnswers& a) {
  if (!IntegerBetween(v[0], 1, f, a.hubs))
    return RangeWarning("Important Vertices from the First Mode", f);
  if (!IntegerBetween(v[1], 1, n - f, a.authorities))
    return RangeWarning("Important Vertices from the Second Mode", n - f);
  if (!IntegerBetween(v[2], 1, 10, a.decimals)) return kDecimalsWarning;
  return "";
}

// What the two routines cannot take from a replayed line: a number of valid decimal places
// outside 1..10, which sets when the iteration stops. The counts are taken whatever they
// are (a count past the vertices with a positive weight marks fewer, one below 1 none), and
// so is the diagonal value, which the iteration adds as it is.
std::string HitsLineRefusal(int32_t decimals) {
  return decimals < 1 || decimals > 10 ? kDecimalsWarning : "";
}

bool AskHubsAuthorities(CommandRun&) {
  const int32_t n = CurrentNetwork->dimen;
  CommandMemoryModel& memory = CommandMemory();
  std::vector<std::string> values = {
      IntStr(std::min(ValInt(memory.Hint(kCounts)), n)), IntStr(std::min(memory.Tag(kCounts), n)),
      IntStr(ValInt(memory.Hint(kChoices))), IntStr(memory.Tag(kChoices))};
  HubsAnswers a;
  if (!AskCheckedFields("Hubs-Authorities",
                        {"Number of Hubs", "Number of Authorities", "0: Use Original Network; 1: Add Loops",
                         "Number of valid decimal places"},
                        values, [&](const std::vector<std::string>& v) {
                          return HubsDialogRefusal(v, n, a);
                        }))
    return false;
  const auto [hubs, authorities, loops, decimals] = a;
  const bool ok = HubsAuthorities(hubs, authorities, decimals, loops);
  memory.SetHint(kCounts, IntStr(hubs));
  memory.SetTag(kCounts, authorities);
  memory.SetTag(kChoices, decimals);
  memory.SetHint(kChoices, IntStr(loops));
  return ok;
}

bool AskImportantVertices(CommandRun&) {
  const net1* N = CurrentNetwork;
  const int32_t n = N->dimen, f = N->dimen2;
  // A network that is not 2-mode has no first-mode count to ask for.
  if (f <= 0 || f >= n) return ImportantVertices2Mode(0, 0, 0);
  CommandMemoryModel& memory = CommandMemory();
  std::vector<std::string> values = {IntStr(std::min(ValInt(memory.Hint(kCounts)), f)),
                                     IntStr(std::min(memory.Tag(kCounts), n - f)),
                                     IntStr(memory.Tag(kChoices))};
  HubsAnswers a;
  if (!AskCheckedFields(
          "Important Vertices",
          {"Number of Important Vertices from the First Mode",
           "Number of Important Vertices from the Second Mode", "Number of valid decimal places"},
          values, [&](const std::vector<std::string>& v) {
            return ImportantDialogRefusal(v, n, f, a);
          }))
    return false;
  const int32_t first = a.hubs, second = a.authorities, decimals = a.decimals;
  if (!ImportantVertices2Mode(first, second, decimals)) return false;
  memory.SetHint(kCounts, IntStr(first));
  memory.SetTag(kCounts, second);
  memory.SetTag(kChoices, decimals);
  return true;
}

// A replayed line passes its values to the routine in line order; only what the routine
// cannot take refuses it, with the line.
bool RunHubsAuthorities(const MeasureLog& a, MacroLine& line) {
  if (const std::string why = HitsLineRefusal(a.Arg(2)); !why.empty())
    return RefuseLineValue(line, why);
  return HubsAuthorities(a.Arg(0), a.Arg(1), a.Arg(2), a.Arg(3));
}

bool RunImportantVertices(const MeasureLog& a, MacroLine& line) {
  const int32_t n = CurrentNetwork->dimen, f = CurrentNetwork->dimen2;
  if (f <= 0 || f >= n) return ImportantVertices2Mode(0, 0, 0);  // not 2-mode: its warning
  if (const std::string why = HitsLineRefusal(a.Arg(2)); !why.empty())
    return RefuseLineValue(line, why);
  return ImportantVertices2Mode(a.Arg(0), a.Arg(1), a.Arg(2));
}

constexpr std::string_view kHubsItems[] = {"HubsAuyhorities1"};
constexpr std::string_view kImportantItems[] = {"ImportantVertices1"};
constexpr MenuItemStart kMemory[] = {{"HubsAuyhorities1", 10, "10"}, {"Centrality1", 6, "0"}};
constexpr std::string_view kHubsConstants[] = {"Eigenvector Centralization"};

const CommandRecord kRecords[] = {
    {.keyword = kHubsKeyword,
     .letter = 'C',
     .items = kHubsItems,
     .ask = AskHubsAuthorities,
     .replay = ReplayLog<MeasureLog, RunHubsAuthorities>,
     .memory = kMemory,
     .constants = kHubsConstants,
     .logCheck = LogArgsCheck<MeasureLog>},
    {.keyword = kImportantKeyword,
     .letter = 'C',
     .items = kImportantItems,
     .ask = AskImportantVertices,
     .replay = ReplayLog<MeasureLog, RunImportantVertices>,
     .memory = kMemory,
     .logCheck = LogArgsCheck<MeasureLog>},
};

}  // namespace

std::span<const CommandRecord> HitsCommands() { return kRecords; }

}  // namespace omrex

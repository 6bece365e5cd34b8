// The commands Betweenness, Closeness, Proximity Prestige and Laplace of Network > Create
// Vector > Centrality.
#include <algorithm>
#include <cmath>
#include <memory>

#include "analysis/centralities.h"
#include "analysis/centralities_commands.h"
#include "model/core/adjacency_index.h"
#include "model/core/objects.h"
#include "model/core/program_state.h"
#include "model/session/dialogs.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {

// ---------------------------------------------------------------- the log line

std::vector<MeasureLog> MeasureLog::Samples() {
  // The values stand in the order the commands below fill them: letter, keyword, number of the
  // object made, number of the network, arguments, vertices. In the INFLDOM sample the distance
  // comes before the direction, as ProximityPrestige writes them.
  return {{'V', "BETWEEN", 3, 1, {}, 34},
          {'V', "CLOSE", 12, 2, {0}, 1000000},
          {'V', "INFLDOM", 7, 1, {-1, 2}, 40},
          {'C', "HUBSAUTH", 2, 5, {10, 3, 6, 1}, 9}};
}

namespace {

constexpr std::string_view kBetweenKeyword = "BETWEEN";
constexpr std::string_view kCloseKeyword = "CLOSE";
constexpr std::string_view kProximityKeyword = "INFLDOM";
constexpr std::string_view kLaplaceKeyword = "LAPLACE";

const char* DirectionWord(uint8_t d) { return d == ModeIn ? "Input" : d == ModeOut ? "Output" : "All"; }
// Values other than ModeIn and ModeOut become ModeAll. The comparison is made on the full int32_t
// before the cast, so 257 gives ModeAll here; RunProximity narrows its argument first and gets
// another answer.
uint8_t Direction(int32_t d) { return d == ModeIn || d == ModeOut ? static_cast<uint8_t>(d) : ModeAll; }

// A progress line after every source whose number is a multiple of period: the share done
// (width 5, 2 decimals) and the time since the command began.
CentralityRun WithProgress(int32_t n, int32_t period) {
  const double start = ReportStartTime;
  // The lambda holds its captures by value and cannot change them, and copying the std::function
  // copies them. The shared counter gives all copies one record of the sources already reported.
  auto reported = std::make_shared<int64_t>(0);
  CentralityRun run;
  run.progress = [=](int64_t done) {
    // Starts at the first multiple of period above the sources already reported, so no line is
    // repeated or lost when done jumps past a multiple. With period 200, a call with 192 writes
    // nothing, the next with 208 starts at (192 / 200 + 1) * 200 = 200 and writes one line, and
    // 224 then starts at 400 and writes none.
    for (int64_t s = (*reported / period + 1) * period; s <= done; s += period)
      ReportProgress(100.0 * static_cast<double>(s) / n, 5, "% finished. Time spent: ", start);
    *reported = std::max(*reported, done);
  };
  return run;
}

void CentralizationLines(int dashes, const std::string& text) {
  ReportLine(std::string(static_cast<size_t>(dashes), '-'));
  ReportLine(text);
  ReportLine(std::string(static_cast<size_t>(dashes), '-'));
}

std::string Dim(int32_t n) { return " (" + IntStr(n) + ")"; }

}  // namespace

bool BetweennessCentrality() {
  const net1* N = CurrentNetwork;
  // Leaves before BeginReport and before ReportedConstants[1] is touched, so a refused command has
  // no open report to end and keeps the earlier constant.
  if (!N) return false;
  const int32_t n = N->dimen;
  BeginReport("Betweenness centrality of " + N->vsebina);
  // Stays as the result when n <= 2, where the normalisation below would divide by zero.
  ReportedConstants[1] = -MissingValue;
  vec* V = NewVector(VectorList, CurrentVector, n);
  std::vector<double> value = BetweennessSums(*N, WithProgress(n, 200));
  if (n > 2) {
    double max = 0, sum = 0;
    for (int32_t v = 1; v <= n; ++v) {
      double& x = value[static_cast<size_t>(v)];
      // Divides by the (n - 1)(n - 2) ordered pairs of other vertices. Two divisions in double
      // avoid the integer product, which would overflow past about 46,000 vertices. In a star of 4
      // vertices joined by edges the centre has the sum 6, and 6 / 3 / 2 = 1.
      x = x / (n - 1) / (n - 2);
      if (x > max) max = x;
      sum += x;
    }
    // n * max - sum is the sum of the differences from the largest value. The star of 4 vertices
    // has max 1 and sum 1, so (4 - 1) / 3 = 1, the most centralised case.
    ReportedConstants[1] = (n * max - sum) / (n - 1);
    CentralizationLines(47, "Network Betweenness Centralization = " + RealStr(ReportedConstants[1], 0, 8));
  }
  // The scaled values take the place of the vector's own storage; both are indexed 1..n with entry
  // 0 unused. For n <= 2 the sums go in undivided, but they are 0 because no vertex can lie
  // between two others.
  V->p = std::move(value);
  EndReport();
  V->vsebina = ObjectLabel(V->oznaka_tabele,
                           "Betweenness centrality in N" + IntStr(N->oznaka_tabele) + Dim(n));
  WriteSessionLog(MeasureLog{'V', std::string(kBetweenKeyword), V->oznaka_tabele, N->oznaka_tabele, {}, n}.Format());
  return true;
}

bool ClosenessCentrality(uint8_t direction) {
  const net1* N = CurrentNetwork;
  if (!N) return false;
  const uint8_t d = Direction(direction);
  const int32_t n = N->dimen;
  const std::string word = DirectionWord(d);
  BeginReport(word + " closeness centrality of " + N->vsebina);
  ReportedConstants[1] = -MissingValue;
  vec* V = NewVector(VectorList, CurrentVector, n);
  const ClosenessSums c = ComputeClosenessSums(*N, d, WithProgress(n, 200));
  // A network with edges only gives the same distances in both directions, so it is normalised as
  // undirected below even when Input or Output was asked for.
  bool hasArcs = false;
  ForEachLine(N, [&](const lines* l) { hasArcs = hasArcs || !l->edge; });
  double max = 0, sum = 0;
  for (int32_t v = 1; v <= n; ++v) {
    const double r = c.reached[static_cast<size_t>(v)];
    // The mean closeness r / distances is scaled by (r + 1) / n, the share of the network that the
    // vertex and those it reaches make up. With n = 5 and two vertices reached at distances 1 and
    // 2, this is 2 * 3 / (5 * 3) = 0.4. If all are reached it comes down to (n - 1) / distances. A
    // vertex reaching none has distance sum 0 and gets 0 instead of 0 / 0.
    const double x = r > 0 ? r * (r + 1) / (static_cast<double>(n) * c.distances[static_cast<size_t>(v)]) : 0.0;
    V->p[static_cast<size_t>(v)] = x;
    if (x > max) max = x;
    sum += x;
  }
  if (n >= 3) {
    if (c.connected) {
      // The undirected divisor is the sum of differences in a star: for n = 4 the centre has 1 and
      // each leaf 3 / 5, which makes 3 * 0.4 = 1.2, the same as 3 / 5 * 2. It is zero at n = 2,
      // hence the test for n >= 3.
      const double centralization = hasArcs && d != ModeAll
                                        ? (n * max - sum) / (n - 1)
                                        : (n * max - sum) / (static_cast<double>(n - 1) / (2 * n - 3) * (n - 2));
      ReportedConstants[1] = centralization;
      CentralizationLines(52, "Network " + word + " Closeness Centralization = " + RealStr(centralization, 0, 8));
    } else {
      // Searches along all lines ignore direction, so a vertex not reached means the network is
      // not weakly connected; with a direction it means not strongly connected.
      // ReportedConstants[1] keeps -MissingValue, while the vector is still filled.
      CentralizationLines(88, d == ModeAll ? "Closeness Centralization cannot be computed since the "
                                             "network is not weakly connected!"
                                           : "Closeness Centralization cannot be computed since the "
                                             "network is not strongly connected!");
    }
  }
  EndReport();
  V->vsebina = ObjectLabel(V->oznaka_tabele,
                           word + " closeness centrality in N" + IntStr(N->oznaka_tabele) + Dim(n));
  WriteSessionLog(MeasureLog{'V', std::string(kCloseKeyword), V->oznaka_tabele, N->oznaka_tabele, {d}, n}.Format());
  return true;
}

bool ProximityPrestige(uint8_t direction, int32_t maxDistance) {
  const net1* N = CurrentNetwork;
  if (!N) return false;
  const int32_t n = N->dimen;
  // The normalised domain divides by n - 1.
  if (n < 2) return WarnAndFail("Network with more than one vertex needed.");
  const uint8_t d = Direction(direction);
  const std::string text =
      std::string(DirectionWord(d)) + (maxDistance > 0 ? " [" + IntStr(maxDistance) + "]" : "");
  BeginReport(text + " Proximity Prestige");
  clu1* P = NewPartition(PartitionList, CurrentPartition, n, true);
  vec* A = NewVector(VectorList, CurrentVector, n);
  vec* B = NewVector(VectorList, CurrentVector, n);
  vec* C = NewVector(VectorList, CurrentVector, n);
  const ProximityDomains r = ComputeProximityDomains(*N, d, maxDistance, WithProgress(n, 2000));
  const double zeroByZero = Options().ZeroDivZeroValue, byZero = Options().XDivZeroValue;
  for (int32_t s = 1; s <= n; ++s) {
    const size_t k = static_cast<size_t>(s);
    const int32_t size = r.size[k];
    P->p[k] = size;
    B->p[k] = size > 0 ? r.distances[k] / size : zeroByZero;
    A->p[k] = static_cast<double>(size) / (n - 1);
    // With n = 5 and a domain of 2 vertices at distances 1 and 2, A is 0.5, B is 1.5 and C is 1/3.
    // An empty domain has A = 0 and B = ZeroDivZeroValue: if that option is 0, C takes it too,
    // otherwise C is 0 / B = 0.
    if (B->p[k] == 0 && A->p[k] == 0)
      C->p[k] = zeroByZero;
    else if (B->p[k] != 0)
      C->p[k] = A->p[k] / B->p[k];
    else
      C->p[k] = byZero;
  }
  EndReport();
  const std::string in = " Domain in N" + IntStr(N->oznaka_tabele) + Dim(n);
  P->vsebina = ObjectLabel(P->oznaka_tabele, "Size of " + text + in);
  A->vsebina = ObjectLabel(A->oznaka_tabele, "Normalized Size of " + text + in);
  B->vsebina = ObjectLabel(B->oznaka_tabele, "Average Distance from " + text + in);
  C->vsebina = ObjectLabel(C->oznaka_tabele,
                           text + " Proximity Prestige of N" + IntStr(N->oznaka_tabele) + Dim(n));
  // Of the four objects made, the log names only C. The distance goes before the direction, the
  // order in which RunProximity reads them back.
  WriteSessionLog(
      MeasureLog{'V', std::string(kProximityKeyword), C->oznaka_tabele, N->oznaka_tabele, {maxDistance, d}, n}.Format());
  return true;
}

bool LaplacianCentrality(uint8_t direction) {
  const net1* N = CurrentNetwork;
  if (!N) return false;
  const uint8_t d = Direction(direction);
  const int32_t n = N->dimen;
  // The spaces on both sides are needed by the label below, which is joined by hand: the first
  // separates the number and its dot from the word.
  const std::string word = std::string(" ") + DirectionWord(d) + " ";
  BeginReport(word + "Laplacian centrality of " + N->vsebina);
  vec* V = NewVector(VectorList, CurrentVector, n);
  V->p = LaplacianCentralities(*N, d);
  V->vsebina = IntStr(V->oznaka_tabele) + "." + word + "Laplacian Centrality of N" +
               IntStr(N->oznaka_tabele) + Dim(n);
  WriteSessionLog(MeasureLog{'V', std::string(kLaplaceKeyword), V->oznaka_tabele, N->oznaka_tabele, {d}, n}.Format());
  EndReport();
  return true;
}

// ---------------------------------------------------------------- menu and replay

namespace {

// An item not named here runs as ModeAll, so a new Input or Output item must be added here as well
// as to its command's item list.
uint8_t DirectionOfItem(std::string_view item) {
  if (item == "Input17" || item == "Input19" || item == "Input30") return ModeIn;
  if (item == "Output18" || item == "Output20" || item == "Output32") return ModeOut;
  return ModeAll;
}

bool AskBetweenness(CommandRun&) { return BetweennessCentrality(); }
bool AskCloseness(CommandRun& run) { return ClosenessCentrality(DirectionOfItem(run.item)); }
bool AskProximity(CommandRun& run) {
  int32_t k = 0;
  // A false return ends the command before any object is made. A negative distance is turned into
  // 0, so the log line written from the menu shows no limit as 0.
  if (!InputInteger("Maximal distance", "Distance (0 - No limit):", k)) return false;
  return ProximityPrestige(DirectionOfItem(run.item), std::max(k, 0));
}
bool AskLaplace(CommandRun& run) {
  const uint8_t direction = DirectionOfItem(run.item);
  // LineDirection is set here and in RunLaplace, not in LaplacianCentrality, so calling that
  // function directly leaves it unchanged.
  LineDirection = direction;
  return LaplacianCentrality(direction);
}

// The direction of a line is one the Input/Output/All items offer; any other refuses it.
bool RunCloseness(const MeasureLog& a, MacroLine& line) {
  // Tests the argument as written, because Direction would quietly turn an unknown number into
  // ModeAll.
  if (!LineDirectionOffered(line, a.Arg(0))) return false;
  return ClosenessCentrality(Direction(a.Arg(0)));
}
// Proximity prestige takes its direction as a byte (257 is Out).
bool RunProximity(const MeasureLog& a, MacroLine& line) {
  const int32_t direction = static_cast<uint8_t>(a.Arg(1));
  if (!LineDirectionOffered(line, direction)) return false;
  return ProximityPrestige(Direction(direction), a.Arg(0));
}
bool RunLaplace(const MeasureLog& a, MacroLine& line) {
  if (!LineDirectionOffered(line, a.Arg(0))) return false;
  const uint8_t direction = Direction(a.Arg(0));
  LineDirection = direction;
  return LaplacianCentrality(direction);
}

constexpr std::string_view kBetweennessItems[] = {"Betweenness2"};
constexpr std::string_view kClosenessItems[] = {"Input17", "Output18", "All21"};
constexpr std::string_view kProximityItems[] = {"Input19", "Output20", "All22"};
constexpr std::string_view kLaplaceItems[] = {"Input30", "Output32", "All36"};
constexpr std::string_view kBetweennessConstants[] = {"Betweenness Centralization"};
constexpr std::string_view kClosenessConstants[] = {"Closeness Centralization"};

// Each record shares its keyword constant with the command that writes the log line, so a logged
// line leads back to the same command on replay. Only the two commands that set
// ReportedConstants[1] list a name under constants.
const CommandRecord kRecords[] = {
    {.keyword = kBetweenKeyword,
     .letter = 'V',
     .items = kBetweennessItems,
     .ask = AskBetweenness,
     .replay = ReplayLog<MeasureLog, RunWorker<BetweennessCentrality>>,
     .constants = kBetweennessConstants,
     .logCheck = LogArgsCheck<MeasureLog>},
    {.keyword = kCloseKeyword,
     .letter = 'V',
     .items = kClosenessItems,
     .ask = AskCloseness,
     .replay = ReplayLog<MeasureLog, RunCloseness>,
     .constants = kClosenessConstants,
     .logCheck = LogArgsCheck<MeasureLog>},
    {.keyword = kProximityKeyword,
     .letter = 'V',
     .items = kProximityItems,
     .ask = AskProximity,
     .replay = ReplayLog<MeasureLog, RunProximity>,
     .logCheck = LogArgsCheck<MeasureLog>},
    {.keyword = kLaplaceKeyword,
     .letter = 'V',
     .items = kLaplaceItems,
     .ask = AskLaplace,
     .replay = ReplayLog<MeasureLog, RunLaplace>,
     .logCheck = LogArgsCheck<MeasureLog>},
};

}  // namespace

// The span points into a static array, so it stays valid after the call.
std::span<const CommandRecord> CentralityCommands() { return kRecords; }

}  // namespace omrex

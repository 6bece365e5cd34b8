// The commands that make a network from nothing: Total No. of Arcs, Vertices Output Degree,
// Bernoulli/Poisson, Empty Network and Complete Network.
#include <algorithm>
#include <cmath>

#include "model/commands/command_asks.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/random.h"
#include "model/replay/replay_frame.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "netops/generators.h"
#include "netops/netops_commands.h"

namespace omrex {
namespace {

void Progress(const std::string& line) { ReportLine(line); }

// A new current network of n vertices without lines.
kaz NewGeneratedNetwork(int32_t n, int32_t dimen2 = 0) {
  NewNetwork(CurrentNetwork, n, dimen2);
  ClearNetworkArrays(CurrentNetwork);
  return CurrentNetwork;
}

std::string VerticesWarning() { return "Input Number of Vertices [1.." + MaxDimensionText() + "]."; }

bool RefuseLines(long double lines) {
  if (LinesFitInMemory(lines)) return true;
  ShowWarning("Not enough memory for " + RealStr(static_cast<double>(lines), 0, 0) + " lines!");
  return false;
}

bool ReadCount(std::string_view text, int32_t& n) {
  return TryValInt(text, n) && n >= 1 && n <= MissingValue - 1;
}

// The vertex count of a line: a number, or the word "N" for the current network's
// (fallback without one). byWord says which it was.
int32_t CountOfLine(MacroLine& line, int32_t fallback, bool& byWord) {
  const std::string token = line.Token();
  byWord = token == "N";
  if (byWord) return CurrentNetwork ? CurrentNetwork->dimen : fallback;
  return ValInt(token);
}

// ---------------------------------------------------------------- log lines

// "N k RNDNS  [min,max] (n)" (two blanks) or "N k RNDNF [min,max] (n)".
struct OutDegreeLog {
  bool simple = true;
  int32_t result = 0;
  int32_t min = 0, max = 0;
  int32_t dimension = 0;

  std::string Format() const {
    return "N " + IntStr(result) + (simple ? " RNDNS  [" : " RNDNF [") + IntStr(min) + "," +
           IntStr(max) + "] (" + IntStr(dimension) + ")";
  }
  static bool Parse(MacroLine& line, OutDegreeLog& out) {
    out.simple = line.Keyword() == "RNDNS";
    out.result = line.RecordedNumber();
    out.min = line.Int();
    out.max = line.Int();
    out.dimension = line.Int();
    return true;
  }
  static std::vector<OutDegreeLog> Samples() {
    return {{true, 1, 1, 2, 1000}, {false, 4, 0, 7, 30}};
  }
  bool operator==(const OutDegreeLog&) const = default;
};

// "N k RNDNFS [m] (n)" or RNDNFF.
struct ErdosRenyiLog {
  bool simple = true;
  int32_t result = 0;
  int32_t arcs = 0;
  int32_t dimension = 0;

  std::string Format() const {
    return "N " + IntStr(result) + (simple ? " RNDNFS [" : " RNDNFF [") + IntStr(arcs) + "] (" +
           IntStr(dimension) + ")";
  }
  static bool Parse(MacroLine& line, ErdosRenyiLog& out) {
    out.simple = line.Keyword() == "RNDNFS";
    out.result = line.RecordedNumber();
    out.arcs = line.Int();
    out.dimension = line.Int();
    return true;
  }
  static std::vector<ErdosRenyiLog> Samples() { return {{true, 2, 200, 35}, {false, 1, 0, 5}}; }
  bool operator==(const ErdosRenyiLog&) const = default;
};

// "N k EMPTYNET (n)", "N k COMPLETEDIRNET (n)", "N k COMPLETEUNDIRNET (n)".
struct RegularLog {
  std::string keyword;
  int32_t result = 0;
  int32_t dimension = 0;

  std::string Format() const {
    return "N " + IntStr(result) + " " + keyword + " (" + IntStr(dimension) + ")";
  }
  static bool Parse(MacroLine& line, RegularLog& out) {
    out.keyword = line.Keyword();
    out.result = line.RecordedNumber();
    out.dimension = line.Int();
    return true;
  }
  static std::vector<RegularLog> Samples() {
    return {{"EMPTYNET", 1, 10}, {"COMPLETEDIRNET", 3, 4}, {"COMPLETEUNDIRNET", 2, 9}};
  }
  bool operator==(const RegularLog&) const = default;
};

// "N k ERDREN  [n, avg, code, n1] (n)"; avg with 3 decimals unless that loses it.
struct BernoulliLog {
  int32_t result = 0;
  BernoulliParams p;

  std::string Format() const {
    return "N " + IntStr(result) + " ERDREN  [" + IntStr(p.n) + ", " + LogReal(p.average, 3) +
           ", " + IntStr(p.code) + ", " + IntStr(p.firstMode) + "] (" + IntStr(p.n) + ")";
  }
  static bool Parse(MacroLine& line, BernoulliLog& out) {
    out.result = line.RecordedNumber();
    out.p.n = line.Int();
    out.p.average = line.Real();
    out.p.code = line.Int();
    out.p.firstMode = line.Int();
    return true;
  }
  static std::vector<BernoulliLog> Samples() {
    return {{1, {.code = 1, .n = 1000, .firstMode = 0, .average = 1.0}},
            {3, {.code = 7, .n = 40, .firstMode = 15, .average = 2.5}},
            {2, {.code = 2, .n = 100000, .firstMode = 0, .average = 0.0001}}};
  }
  bool operator==(const BernoulliLog& o) const {
    return result == o.result && p.code == o.p.code && p.n == o.p.n &&
           p.firstMode == o.p.firstMode && p.average == o.p.average;
  }
};

}  // namespace

// ---------------------------------------------------------------- generators

bool GenerateRandomOutDegreeNetwork(int32_t n, int32_t min, bool simple, int32_t max) {
  if (n < 1 || n > MissingValue - 1) return FailLine(VerticesWarning());
  if (min < 0 || max < min)
    return FailLine("Max Number of Arcs must be Larger or Equal to Min Number of Arcs.");
  if (simple && (min > n - 1 || max > n - 1)) {
    ShowMessage("Each vertex in a simple network can have at most " + IntStr(n - 1) + " arcs!");
    return false;
  }
  if (!RefuseLines(static_cast<long double>(n) * max)) return false;
  BeginReport("Generating random network...");
  Randomize();
  kaz N = NewGeneratedNetwork(n);
  CircleVertexData(N);
  GenerateOutDegreeLines(N, min, max, simple, Progress);
  EndReport();
  N->vsebina = IntStr(N->oznaka_tabele) + ". " + (simple ? "Simple " : "") + "Random network " +
               " [" + IntStr(min) + "," + IntStr(max) + "] (" + IntStr(n) + ")";
  WriteSessionLog(OutDegreeLog{simple, N->oznaka_tabele, min, max, n}.Format());
  return true;
}

bool GenerateErdosRenyiNetwork(int32_t n, int32_t m, bool simple) {
  if (n < 1 || n > MissingValue - 1) return FailLine(VerticesWarning());
  if (m < 0) return FailLine("Input Number of Arcs (>=0).");
  const double limit = static_cast<double>(n) * (n - 1);
  if (simple && static_cast<double>(m) > limit) {
    ShowMessage("Simple network on " + IntStr(n) + " vertices can have at most " +
                RealStr(limit, 0, 0) + " arcs!");
    return false;
  }
  if (!RefuseLines(m)) return false;
  BeginReport("Erdos-Renyi random network generator  ");
  Randomize();
  kaz N = NewGeneratedNetwork(n);
  CircleVertexData(N);
  GenerateErdosRenyiLines(N, m, simple, Progress);
  EndReport();
  N->vsebina = IntStr(N->oznaka_tabele) + ". " + (simple ? "Simple " : "") +
               "Erdos-Renyi random network [" + IntStr(m) + "] (" + IntStr(n) + ")";
  WriteSessionLog(ErdosRenyiLog{simple, N->oznaka_tabele, m, n}.Format());
  return true;
}

bool GenerateEmptyNetwork(int32_t n) {
  if (n < 1 || n > MissingValue - 1) return FailLine(VerticesWarning());
  BeginReport("Generating Empty Network...");
  kaz N = NewGeneratedNetwork(n);
  InitVertexData(N, "");
  EndReport();
  N->vsebina = IntStr(N->oznaka_tabele) + ". Empty Network (" + IntStr(n) + ")";
  WriteSessionLog(RegularLog{"EMPTYNET", N->oznaka_tabele, n}.Format());
  return true;
}

bool GenerateCompleteNetwork(int32_t n, bool directed) {
  if (n < 1 || n > MissingValue - 1) return FailLine(VerticesWarning());
  const long double lines = static_cast<long double>(n) * (n - 1) / (directed ? 1 : 2);
  if (!RefuseLines(lines)) return false;
  BeginReport("Generating Complete Network...");
  kaz N = NewGeneratedNetwork(n);
  InitVertexData(N, "");
  GenerateCompleteLines(N, directed, Progress);
  EndReport();
  N->vsebina = IntStr(N->oznaka_tabele) +
               (directed ? ". Complete Directed Network (" : ". Complete Undirected Network (") +
               IntStr(n) + ")";
  WriteSessionLog(
      RegularLog{directed ? "COMPLETEDIRNET" : "COMPLETEUNDIRNET", N->oznaka_tabele, n}.Format());
  return true;
}

namespace {

constexpr const char* kBernoulliNames[] = {"",
                                           "Undirected",
                                           "Directed",
                                           "Acyclic",
                                           "Bipartite undirected",
                                           "Bipartite directed",
                                           "Acyclic bipartite",
                                           "2-Mode"};

// A bound in the refusal text: an integer as such, else with 3 decimals.
std::string BoundText(long double bound) {
  if (bound == std::floor(bound)) return RealStr(static_cast<double>(bound), 0, 0);
  return RealStr(static_cast<double>(bound), 0, 3);
}

}  // namespace

bool GenerateBernoulliPoissonNetwork(const BernoulliParams& p) {
  const int32_t n = p.n;
  if (p.code < 1 || p.code > 7) return FailLine("Unknown type of random network: " + IntStr(p.code));
  if (n < 1 || n > MissingValue - 1) return FailLine(VerticesWarning());
  const bool twoSets = p.code > 3;
  if (twoSets && (p.firstMode <= 0 || p.firstMode >= n))
    return FailLine("Input Number of Vertices in the First Mode [1.." + IntStr(n - 1) + "].");
  if (!(p.average > 0)) return FailLine("Input Average Degree (0.." + IntStr(n - 1) + "].");
  // The largest average degree: below a complete candidate set, and q <= 1 in the acyclic
  // variants, whose probability is doubled.
  const long double n1 = p.firstMode, n2 = static_cast<long double>(n) - p.firstMode;
  long double bound = twoSets ? std::min(n1 - 1, n2 - 1) : static_cast<long double>(n) - 2;
  if (p.code == 3) bound = std::min(bound, (static_cast<long double>(n) - 1) / 2);
  if (p.code == 6) bound = std::min(bound, n1 * n2 / n);
  if (static_cast<long double>(p.average) > bound) {
    ShowMessage("Average degree of vertices can be " + BoundText(bound) + " at most!");
    return false;
  }
  const BernoulliCandidates cand = CandidatesOf(p);
  if (!RefuseLines(cand.probability * cand.count)) return false;
  BeginReport("Bernoulli/Poisson random network generator");
  Randomize();
  kaz N = NewGeneratedNetwork(n);
  CircleVertexData(N);
  const int64_t made = GenerateBernoulliLines(N, p, Progress);
  ReportLine(Int64StrW(made, 15) + " lines generated.");
  EndReport();
  if (p.code == 7) N->dimen2 = p.firstMode;
  const std::string avg = RealStr(p.average, 0, 3);
  N->vsebina = IntStr(N->oznaka_tabele) + ". " + kBernoulliNames[p.code] +
               " Erdos-Renyi random network [" + avg +
               (twoSets ? "," + IntStr(p.firstMode) : std::string()) + "]" +
               (p.code == 7 ? " [2-Mode]" : "") + " (" + IntStr(n) + ")";
  if (twoSets) {
    clu1* C = NewPartition(PartitionList, CurrentPartition, n, true);
    for (int32_t v = 1; v <= n; ++v) C->p[v] = v <= p.firstMode ? 1 : 2;
    C->vsebina = IntStr(C->oznaka_tabele) + ". Partition into two subsets in N" +
                 IntStr(N->oznaka_tabele) + " (" + IntStr(n) + ")";
  }
  WriteSessionLog(BernoulliLog{N->oznaka_tabele, p}.Format());
  return true;
}

// ---------------------------------------------------------------- asking

bool AskRandomOutDegreeNetwork(int32_t defaultN, int32_t& min, int32_t& max) {
  std::vector<std::string> values = {IntStr(CurrentDimensionOr(defaultN)), IntStr(min),
                                     IntStr(max)};
  int32_t n = 0, lo = 0, hi = 0;
  if (!AskCheckedFields("Random Network with fixed Output Degree",
                        {"Number of Vertices", "Min Number of Arcs from Vertex",
                         "Max Number of Arcs from Vertex"},
                        values, [&](const std::vector<std::string>& v) -> std::string {
                          if (!ReadCount(v[0], n)) return VerticesWarning();
                          if (!TryValInt(v[1], lo) || lo < 0)
                            return "Input Min Number of Arcs from Vertex.";
                          if (!TryValInt(v[2], hi) || hi < 0 || hi < lo)
                            return "Max Number of Arcs must be Larger or Equal to Min Number of "
                                   "Arcs.";
                          return {};
                        }))
    return false;
  min = lo;
  max = hi;
  const bool simple = !(lo == 0 && hi == 0) && AskYesNo("Network without multiple lines?");
  return GenerateRandomOutDegreeNetwork(n, lo, simple, hi);
}

bool AskErdosRenyiNetwork(int32_t& n, int32_t& m) {
  std::vector<std::string> values = {IntStr(CurrentDimensionOr(n)), IntStr(m)};
  int32_t vertices = 0, arcs = 0;
  if (!AskCheckedFields("Erdos-Renyi Random Network", {"Number of Vertices", "Number of Arcs"},
                        values, [&](const std::vector<std::string>& v) -> std::string {
                          if (!ReadCount(v[0], vertices)) return VerticesWarning();
                          if (!TryValInt(v[1], arcs) || arcs < 0)
                            return "Input Number of Arcs (>=0).";
                          return {};
                        }))
    return false;
  n = vertices;
  m = arcs;
  const bool simple = arcs != 0 && AskYesNo("Network without Multiple Lines?");
  return GenerateErdosRenyiNetwork(vertices, arcs, simple);
}

bool AskBernoulliPoissonNetwork(int32_t defaultN, double& average, int32_t& firstMode,
                                int32_t code) {
  const bool twoSets = code > 3;
  std::vector<std::string> prompts = {"Number of Vertices", "Average Degree of Vertices"};
  std::vector<std::string> values = {IntStr(CurrentDimensionOr(defaultN)),
                                     RealStr(average, 0, 6)};
  if (twoSets) {
    prompts.push_back("Number of Vertices in the First Mode");
    values.push_back(IntStr(firstMode));
  }
  BernoulliParams p{.code = code, .firstMode = firstMode, .average = average};
  if (!AskCheckedFields("Bernoulli/Poisson Random Network", prompts, values,
                        [&](const std::vector<std::string>& v) -> std::string {
                          if (!ReadCount(v[0], p.n)) return VerticesWarning();
                          if (!TryValDouble(v[1], p.average) || p.average < 0.00001 ||
                              p.average >= p.n)
                            return "Input Average Degree (0.." + IntStr(p.n - 1) + "].";
                          if (twoSets && (!TryValInt(v[2], p.firstMode) || p.firstMode <= 0 ||
                                          p.firstMode >= p.n))
                            return "Input Number of Vertices in the First Mode [1.." +
                                   IntStr(p.n - 1) + "].";
                          return {};
                        }))
    return false;
  average = p.average;
  firstMode = p.firstMode;
  return GenerateBernoulliPoissonNetwork(p);
}

bool AskEmptyNetwork(int32_t defaultN) {
  int32_t n = CurrentDimensionOr(defaultN);
  if (!InputInteger("Create Empty Network", "Enter number of vertices", n)) return false;
  return GenerateEmptyNetwork(n);
}

bool AskCompleteNetwork(int32_t defaultN, bool directed) {
  int32_t n = CurrentDimensionOr(defaultN);
  if (!InputInteger("Create Complete Network", "Enter number of vertices", n)) return false;
  return GenerateCompleteNetwork(n, directed);
}

namespace {

// ---------------------------------------------------------------- menu handlers

bool AskOutDegree(CommandRun& run) {
  MenuItemMemory& m = run.Memory();
  int32_t min = m.Tag;
  int32_t max = HintInteger(run.item, 2);
  const int32_t oldMin = min, oldMax = max;
  const bool ok = AskRandomOutDegreeNetwork(1000, min, max);
  if (min != oldMin || max != oldMax) {
    m.Tag = min;
    m.Hint = IntStr(max);
  }
  return ok;
}

bool AskTotalArcs(CommandRun& run) {
  MenuItemMemory& m = run.Memory();
  int32_t n = m.Tag;
  int32_t arcs = HintInteger(run.item, 0);
  const bool ok = AskErdosRenyiNetwork(n, arcs);
  m.Tag = n;
  m.Hint = IntStr(arcs);
  return ok;
}

int32_t BernoulliCode(std::string_view item) {
  constexpr std::string_view kItems[] = {"General2",   "General3",          "Acyclic2",
                                         "Bipartite1", "Bipartite2",        "AcyclicBipartite1",
                                         "N2Mode1"};
  for (int32_t i = 0; i < 7; ++i)
    if (kItems[i] == item) return i + 1;
  return 1;
}

bool AskBernoulli(CommandRun& run) {
  // The remembered values sit in the submenu's item.
  MenuItemMemory& m = CommandMemory().Item("ErdosRenyi1");
  double average = 1.0;
  if (!TryValDouble(m.Hint, average)) average = 1.0;
  int32_t firstMode = m.Tag;
  const double oldAverage = average;
  const int32_t oldFirst = firstMode;
  const bool ok = AskBernoulliPoissonNetwork(1000, average, firstMode, BernoulliCode(run.item));
  if (average != oldAverage || firstMode != oldFirst) {
    m.Hint = RealStr(average, 0, 6);
    m.Tag = firstMode;
  }
  return ok;
}

bool AskEmpty(CommandRun&) { return AskEmptyNetwork(1000); }
bool AskComplete(CommandRun& run) { return AskCompleteNetwork(10, run.item == "Directed4"); }

// ---------------------------------------------------------------- replay

bool ReplayOutDegree(MacroLine& line, const MacroSlotOffsets&) {
  OutDegreeLog a;
  OutDegreeLog::Parse(line, a);
  if (PlayingMacro) return AskRandomOutDegreeNetwork(a.dimension, a.min, a.max);
  return GenerateRandomOutDegreeNetwork(a.dimension, a.min, a.simple, a.max);
}

bool ReplayErdosRenyi(MacroLine& line, const MacroSlotOffsets&) {
  ErdosRenyiLog a;
  a.simple = line.Keyword() == "RNDNFS";
  a.arcs = line.Int();
  bool byWord = false;
  int32_t n = CountOfLine(line, 10, byWord);
  if (PlayingMacro && !byWord) return AskErdosRenyiNetwork(n, a.arcs);
  return GenerateErdosRenyiNetwork(n, a.arcs, a.simple);
}

bool ReplayRegular(MacroLine& line, const MacroSlotOffsets&) {
  const std::string keyword = line.Keyword();
  bool byWord = false;
  const int32_t n = CountOfLine(line, 10, byWord);
  const bool interactive = PlayingMacro && !byWord;
  if (keyword == "EMPTYNET") return interactive ? AskEmptyNetwork(n) : GenerateEmptyNetwork(n);
  const bool directed = keyword == "COMPLETEDIRNET";
  return interactive ? AskCompleteNetwork(n, directed) : GenerateCompleteNetwork(n, directed);
}

bool ReplayBernoulli(MacroLine& line, const MacroSlotOffsets&) {
  BernoulliLog a;
  BernoulliLog::Parse(line, a);
  if (PlayingMacro)
    return AskBernoulliPoissonNetwork(a.p.n, a.p.average, a.p.firstMode, a.p.code);
  return GenerateBernoulliPoissonNetwork(a.p);
}

constexpr std::string_view kOutDegreeItems[] = {"VertexDegree1"};
constexpr MenuItemStart kOutDegreeMemory[] = {{"VertexDegree1", 1, "2"}};
constexpr std::string_view kTotalArcsItems[] = {"NoofLines1"};
constexpr MenuItemStart kTotalArcsMemory[] = {{"NoofLines1", 1000, ""}};
constexpr std::string_view kBernoulliItems[] = {"General2",   "General3",   "Acyclic2",
                                                "Bipartite1", "Bipartite2", "AcyclicBipartite1",
                                                "N2Mode1"};
constexpr MenuItemStart kBernoulliMemory[] = {{"ErdosRenyi1", 0, "1.0"}};
constexpr std::string_view kEmptyItems[] = {"EmptyNetwork1"};
constexpr std::string_view kCompleteDirectedItems[] = {"Directed4"};
constexpr std::string_view kCompleteUndirectedItems[] = {"Undio1"};

const CommandRecord kRecords[] = {
    {.keyword = "RNDNS",
     .letter = 'N',
     .items = kOutDegreeItems,
     .ask = AskOutDegree,
     .replay = ReplayOutDegree,
     .memory = kOutDegreeMemory,
     .logCheck = LogArgsCheck<OutDegreeLog>},
    {.keyword = "RNDNF",
     .letter = 'N',
     .replay = ReplayOutDegree,
     .logCheck = LogArgsCheck<OutDegreeLog>},
    {.keyword = "RNDNFS",
     .letter = 'N',
     .items = kTotalArcsItems,
     .ask = AskTotalArcs,
     .replay = ReplayErdosRenyi,
     .memory = kTotalArcsMemory,
     .logCheck = LogArgsCheck<ErdosRenyiLog>},
    {.keyword = "RNDNFF",
     .letter = 'N',
     .replay = ReplayErdosRenyi,
     .logCheck = LogArgsCheck<ErdosRenyiLog>},
    {.keyword = "ERDREN",
     .letter = 'N',
     .items = kBernoulliItems,
     .ask = AskBernoulli,
     .replay = ReplayBernoulli,
     .memory = kBernoulliMemory,
     .logCheck = LogArgsCheck<BernoulliLog>},
    {.keyword = "EMPTYNET",
     .letter = 'N',
     .items = kEmptyItems,
     .ask = AskEmpty,
     .replay = ReplayRegular,
     .logCheck = LogArgsCheck<RegularLog>},
    {.keyword = "COMPLETEDIRNET",
     .letter = 'N',
     .items = kCompleteDirectedItems,
     .ask = AskComplete,
     .replay = ReplayRegular,
     .logCheck = LogArgsCheck<RegularLog>},
    {.keyword = "COMPLETEUNDIRNET",
     .letter = 'N',
     .items = kCompleteUndirectedItems,
     .ask = AskComplete,
     .replay = ReplayRegular,
     .logCheck = LogArgsCheck<RegularLog>},
};

}  // namespace

std::span<const CommandRecord> GeneratorCommands() { return kRecords; }

}  // namespace omrex

#include "analysis/two_mode_cores.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "analysis/cores.h"
#include "model/commands/command_asks.h"
#include "model/core/adjacency_index.h"
#include "model/core/objects.h"
#include "model/replay/replay_frame.h"
#include "model/session/command_memory.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

// The peel of the integer and the valued cores: T is the degree's type.
template <class T>
int32_t Peel(const net1& N, std::vector<bool>& alive, T k1, T k2, bool valued) {
  const int32_t n = N.dimen;
  const auto index = Adjacency(N);
  auto weight = [&](const AdjacencyEntry& e) -> T {
    return valued ? static_cast<T>(index->line(e.id()).val) : T{1};
  };
  // Degrees over the lines between alive vertices; a loop counts at both of its ends.
  std::vector<T> degree(static_cast<size_t>(n) + 1, T{0});
  for (int32_t v = 1; v <= n; ++v) {
    if (!alive[v]) continue;
    for (const AdjacencyEntry& e : index->at(v))
      if (alive[e.other()]) degree[v] += weight(e) * (e.other() == v ? 2 : 1);
  }
  int32_t passes = 0;
  bool removed = true;
  while (removed) {
    removed = false;
    ++passes;
    for (int32_t v = 1; v <= n; ++v) {
      if (!alive[v]) continue;
      const T limit = v <= N.dimen2 ? k1 : k2;
      if (!(degree[v] < limit)) continue;
      alive[v] = false;
      removed = true;
      for (const AdjacencyEntry& e : index->at(v)) {
        const int32_t w = e.other();
        if (w != v && alive[w]) degree[w] -= weight(e);
      }
    }
  }
  return passes;
}

int32_t Find(std::vector<int32_t>& parent, int32_t v) {
  while (parent[v] != v) v = parent[v] = parent[parent[v]];
  return v;
}

struct CoreSize {
  int32_t rows = 0, cols = 0;
  bool Empty() const { return rows == 0 || cols == 0; }
};

CoreSize SizeOf(const net1& N, const std::vector<bool>& alive) {
  CoreSize s;
  for (int32_t v = 1; v <= N.dimen; ++v)
    if (alive[v]) ++(v <= N.dimen2 ? s.rows : s.cols);
  return s;
}

// Weak components of the alive vertices.
int32_t ComponentsOf(const net1& N, const std::vector<bool>& alive) {
  const auto index = Adjacency(N);
  std::vector<int32_t> parent(static_cast<size_t>(N.dimen) + 1);
  std::iota(parent.begin(), parent.end(), 0);
  int32_t count = 0;
  for (int32_t v = 1; v <= N.dimen; ++v) {
    if (!alive[v]) continue;
    ++count;
    for (const AdjacencyEntry& e : index->at(v)) {
      const int32_t w = e.other();
      if (!alive[w]) continue;
      const int32_t a = Find(parent, v), b = Find(parent, w);
      if (a != b) {
        parent[std::max(a, b)] = std::min(a, b);
        --count;
      }
    }
  }
  return count;
}

// The vertices of the rows of degree k1 or more and the columns of degree k2 or more in the
// whole network.
std::vector<bool> ByDegree(const net1& N, const std::vector<int32_t>& degree, int32_t k1,
                           int32_t k2) {
  std::vector<bool> alive(static_cast<size_t>(N.dimen) + 1, false);
  for (int32_t v = 1; v <= N.dimen; ++v) alive[v] = degree[v] >= (v <= N.dimen2 ? k1 : k2);
  return alive;
}

std::string Row(std::initializer_list<int32_t> fields) {
  std::string s;
  for (int32_t f : fields) s += IntStrW(f, 8);
  return s;
}

bool TwoModeNetwork() {
  if (CurrentNetwork && CurrentNetwork->dimen2 > 0) return true;
  return FailLine("Selected network is not a 2-Mode network.");
}

}  // namespace

int32_t PeelTwoModeCore(const net1& N, std::vector<bool>& alive, int32_t k1, int32_t k2) {
  return Peel<int64_t>(N, alive, k1, k2, false);
}

int32_t PeelValuedTwoModeCore(const net1& N, std::vector<bool>& alive, double k1, double k2) {
  return Peel<double>(N, alive, k1, k2, true);
}

bool Core2Mode(int32_t k1, int32_t k2) {
  if (!TwoModeNetwork()) return false;
  const net1& N = *CurrentNetwork;
  const int32_t n = N.dimen;
  BeginReport("2-Mode Core Partition");
  std::vector<bool> alive(static_cast<size_t>(n) + 1, true);
  const int32_t passes = PeelTwoModeCore(N, alive, k1, k2);
  ReportLine("Number of repetitions: " + IntStr(passes));
  clu1* C = NewPartition(PartitionList, CurrentPartition, n, true);
  for (int32_t v = 1; v <= n; ++v) C->p[v] = alive[v] ? 1 : 0;
  const std::string num = IntStr(C->oznaka_tabele), net = IntStr(N.oznaka_tabele);
  C->vsebina = num + ". 2-Mode Core Partition [" + IntStr(k1) + "," + IntStr(k2) + "] of N" + net +
               " (" + IntStr(n) + ")";
  WriteSessionLog("C " + num + " CORE2M " + net + " " + IntStr(k1) + " " + IntStr(k2) + " (" +
                  IntStr(n) + ")");
  EndReport();
  return true;
}

bool ValuedCore2Mode(double k1, double k2) {
  if (!TwoModeNetwork()) return false;
  const net1& N = *CurrentNetwork;
  const int32_t n = N.dimen;
  BeginReport("2-Mode Valued Core Partition");
  std::vector<bool> alive(static_cast<size_t>(n) + 1, true);
  const int32_t passes = PeelValuedTwoModeCore(N, alive, k1, k2);
  ReportLine("Number of repetitions: " + IntStr(passes));
  clu1* C = NewPartition(PartitionList, CurrentPartition, n, true);
  for (int32_t v = 1; v <= n; ++v) C->p[v] = alive[v] ? 1 : 0;
  const std::string num = IntStr(C->oznaka_tabele), net = IntStr(N.oznaka_tabele);
  C->vsebina = num + ". 2-Mode valued core partition [" + RealStr(k1, 0, 2) + "," +
               RealStr(k2, 0, 2) + "] of N" + net + " (" + IntStr(n) + ")";
  WriteSessionLog("C " + num + " CORE2MS " + net + " " + LogReal(k1, 2) + " " + LogReal(k2, 2) +
                  " (" + IntStr(n) + ")");
  EndReport();
  return true;
}

bool Core2ModeReview(int32_t k1, int32_t k2) {
  if (!TwoModeNetwork()) return false;
  const net1& N = *CurrentNetwork;
  BeginReport("2-Mode Core Review");
  const std::string rule(41, '-');
  ReportLine(rule);
  ReportLine("      k1      k2   #Rows   #Cols   #Comp ");
  ReportLine(rule);
  const std::vector<int32_t> degree = LineDegrees(N, ModeAll);
  for (int32_t i = k1;; ++i) {
    int32_t j = k2;
    std::vector<bool> alive = ByDegree(N, degree, i, j);
    for (;; ++j) {
      PeelTwoModeCore(N, alive, i, j);
      const CoreSize s = SizeOf(N, alive);
      if (s.Empty()) break;
      ReportLine(Row({i, j, s.rows, s.cols, ComponentsOf(N, alive)}));
    }
    if (j == k2) break;
  }
  const std::string net = IntStr(N.oznaka_tabele);
  WriteSessionLog("N " + net + " CORE2MOVER " + net + " " + IntStr(k1) + " " + IntStr(k2) + " (" +
                  IntStr(N.dimen) + ")");
  ReportLine(rule);
  EndReport();
  return true;
}

bool Core2ModeBorder() {
  if (!TwoModeNetwork()) return false;
  const net1& N = *CurrentNetwork;
  const int32_t n = N.dimen, rows = N.dimen2;
  const auto index = Adjacency(N);
  BeginReport("2-Mode Core Border");
  const std::string rule(33, '-');
  const std::string header = "      k1      k2   #Rows   #Cols ";
  ReportLine(rule);
  ReportLine(header);
  ReportLine(rule);
  const std::vector<int32_t> degree = LineDegrees(N, ModeAll);
  // The largest degree of one mode, the vertices of the mode with it and the distinct
  // vertices of the other mode next to them.
  struct Extreme {
    int32_t degree = 0, count = 0, neighbours = 0;
  };
  auto extreme = [&](int32_t from, int32_t to) {
    Extreme x;
    for (int32_t v = from; v <= to; ++v) x.degree = std::max(x.degree, degree[v]);
    std::vector<bool> seen(static_cast<size_t>(n) + 1, false);
    for (int32_t v = from; v <= to; ++v) {
      if (degree[v] != x.degree) continue;
      ++x.count;
      for (const AdjacencyEntry& e : index->at(v)) {
        const int32_t w = e.other();
        if ((w <= rows) != (v <= rows) && !seen[w]) {
          seen[w] = true;
          ++x.neighbours;
        }
      }
    }
    return x;
  };
  const Extreme columns = extreme(rows + 1, n), firstMode = extreme(1, rows);
  int32_t D1 = firstMode.degree, D2 = columns.degree;
  std::vector<std::array<int32_t, 4>> table;
  auto add = [&](std::array<int32_t, 4> r, bool sorted) {
    ReportLine(Row({r[0], r[1], r[2], r[3]}));
    auto at = table.end();
    if (sorted)
      at = std::find_if(table.begin(), table.end(), [&](const auto& t) {
        return !(Row({t[0], t[1], t[2], t[3]}) < Row({r[0], r[1], r[2], r[3]}));
      });
    table.insert(at, r);
  };
  add({0, D2, rows, columns.count}, false);
  add({1, D2, columns.neighbours, columns.count}, false);
  add({D1, 0, firstMode.count, n - rows}, false);
  add({D1, 1, firstMode.count, firstMode.neighbours}, false);
  int32_t k1 = 1, k2 = 1;
  while (true) {
    const bool firstGrows = D1 <= D2;
    if (firstGrows) {
      if (++k1 >= D1) break;
    } else {
      if (++k2 >= D2) break;
    }
    // Search the other threshold upwards while the cores stay nonempty.
    int32_t t = firstGrows ? k2 : k1;
    std::vector<bool> alive = ByDegree(N, degree, k1, k2);
    CoreSize last;
    while (true) {
      PeelTwoModeCore(N, alive, firstGrows ? k1 : t, firstGrows ? t : k2);
      const CoreSize s = SizeOf(N, alive);
      if (s.Empty()) break;
      last = s;
      ++t;
    }
    if (firstGrows) {
      D2 = t - 1;
      add({k1, D2, last.rows, last.cols}, true);
    } else {
      D1 = t - 1;
      add({D1, k2, last.rows, last.cols}, true);
    }
  }
  ReportLine(rule);
  const auto m = static_cast<int32_t>(table.size());
  static constexpr const char* kColumns[] = {"k1", "k2", "#Rows", "#Cols"};
  vec* V = nullptr;
  for (int c = 0; c < 4; ++c) {
    V = NewVector(VectorList, CurrentVector, m);
    for (int32_t r = 0; r < m; ++r) V->p[r + 1] = table[r][c];
    V->vsebina = IntStr(V->oznaka_tabele) + ". 2-Mode Core Border [" + kColumns[c] + "] of N" +
                 IntStr(N.oznaka_tabele) + " (" + IntStr(m) + ")";
  }
  ReportLine(" ...and table sorted on k1       ");
  ReportLine(rule);
  ReportLine(header);
  ReportLine(rule);
  for (const auto& r : table) ReportLine(Row({r[0], r[1], r[2], r[3]}));
  ReportLine(rule);
  WriteSessionLog("V " + IntStr(V->oznaka_tabele) + " CORE2MBORDER " + IntStr(N.oznaka_tabele) +
                  " (" + IntStr(m) + ")");
  EndReport();
  return true;
}

// ---------------------------------------------------------------- menu and replay

namespace {

constexpr const char* kFirstPrompt = "Min Degree in the First Mode";
constexpr const char* kSecondPrompt = "Min Degree in the Second Mode";

// The two integer thresholds of an item, remembered in its Tag and Hint.
bool AskThresholds(CommandRun& run, const std::string& caption, int32_t& k1, int32_t& k2) {
  MenuItemMemory& m = run.Memory();
  std::vector<std::string> values = {IntStr(m.Tag), m.Hint};
  if (!AskCheckedFields(caption, {kFirstPrompt, kSecondPrompt}, values,
                        [&](const std::vector<std::string>& v) -> std::string {
                          if (!TryValInt(v[0], k1)) return "Input Min Degree in the First Mode.";
                          if (!TryValInt(v[1], k2)) return "Input Min Degree in the Second Mode.";
                          return {};
                        }))
    return false;
  m.Tag = k1;
  m.Hint = IntStr(k2);
  return true;
}

bool AskCore2Mode(CommandRun& run) {
  int32_t k1 = 0, k2 = 0;
  return AskThresholds(run, "2-Mode Core", k1, k2) && Core2Mode(k1, k2);
}

bool AskReview(CommandRun& run) {
  int32_t k1 = 0, k2 = 0;
  return AskThresholds(run, "2-Mode Review", k1, k2) && Core2ModeReview(k1, k2);
}

bool AskBorder(CommandRun&) { return Core2ModeBorder(); }

// The Hint of Valued 2-Mode Core: two fields of 20 characters, five decimals each.
bool AskValued(CommandRun& run) {
  MenuItemMemory& m = run.Memory();
  auto field = [&](size_t at) {
    double x = 0;
    if (m.Hint.size() <= at) return x;
    std::string text = m.Hint.substr(at, 20);
    text.erase(0, std::min(text.size(), text.find_first_not_of(' ')));
    if (!TryValDouble(text, x)) x = 0;
    return x;
  };
  double k1 = field(0), k2 = field(20);
  std::vector<std::string> values = {RealStr(k1, 0, 6), RealStr(k2, 0, 6)};
  if (!AskCheckedFields("Valued 2-Mode Core",
                        {"Min Weighted Degree in the First Mode",
                         "Min Weighted Degree in the Second Mode"},
                        values, [&](const std::vector<std::string>& v) -> std::string {
                          if (!TryValDouble(v[0], k1))
                            return "Input Min Weighted Degree in the First Mode.";
                          if (!TryValDouble(v[1], k2))
                            return "Input Min Weighted Degree in the Second Mode.";
                          return {};
                        }))
    return false;
  m.Hint = RealStr(k1, 20, 5) + RealStr(k2, 20, 5);
  return ValuedCore2Mode(k1, k2);
}

// "C c CORE2M N k1 k2 (n)", "C c CORE2MS N x1 x2 (n)" and "N k CORE2MOVER N k1 k2 (n)".
struct TwoModeCoreLog {
  std::string keyword;
  int32_t result = 0, network = 0;
  double k1 = 0, k2 = 0;
  int32_t dimension = 0;
  std::string Format() const {
    const bool valued = keyword == "CORE2MS";
    auto number = [&](double k) { return valued ? LogReal(k, 2) : IntStr(static_cast<int32_t>(k)); };
    return std::string(keyword == "CORE2MOVER" ? "N " : "C ") + IntStr(result) + " " + keyword +
           " " + IntStr(network) + " " + number(k1) + " " + number(k2) + " (" +
           IntStr(dimension) + ")";
  }
  static bool Parse(MacroLine& line, TwoModeCoreLog& out) {
    out.keyword = line.Keyword();
    out.result = line.RecordedNumber();
    out.network = line.Int();
    out.k1 = ValExt(line.PlainToken());
    out.k2 = ValExt(line.PlainToken());
    out.dimension = line.Int();
    return true;
  }
  static std::vector<TwoModeCoreLog> Samples() {
    return {{"CORE2M", 2, 1, 2, 3, 9}, {"CORE2MS", 3, 1, 1.5, -0.25, 9}, {"CORE2MOVER", 1, 1, 1, 1, 12}};
  }
  bool operator==(const TwoModeCoreLog&) const = default;
};

bool ReplayTwoModeCore(MacroLine& line, const MacroSlotOffsets& o) {
  TwoModeCoreLog a;
  TwoModeCoreLog::Parse(line, a);
  if (!MapObject('N', a.network, o.firstNetwork)) return false;
  if (a.keyword == "CORE2MS") return ValuedCore2Mode(a.k1, a.k2);
  const auto k1 = static_cast<int32_t>(a.k1), k2 = static_cast<int32_t>(a.k2);
  if (a.keyword == "CORE2MOVER") return Core2ModeReview(k1, k2);
  return Core2Mode(k1, k2);
}

bool ReplayBorder(MacroLine& line, const MacroSlotOffsets& o) {
  NetworkInfoLog a;  // "V v CORE2MBORDER N (m)"
  NetworkInfoLog::Parse(line, a);
  if (!MapObject('N', a.network, o.firstNetwork)) return false;
  return Core2ModeBorder();
}

bool CheckBorderLog(std::string& failure) {
  const std::string text = "V 4 CORE2MBORDER 1 (5)";
  MacroLine line(text);
  NetworkInfoLog back;
  if (NetworkInfoLog::Parse(line, back) && back.network == 1 && back.dimension == 5) return true;
  failure = text;
  return false;
}

constexpr std::string_view kCoreItems[] = {"N2Mode6"};
constexpr std::string_view kValuedItems[] = {"Value2Mode1"};
constexpr std::string_view kReviewItems[] = {"N2ModeOverview1"};
constexpr std::string_view kBorderItems[] = {"N2ModeBorder1"};
constexpr MenuItemStart kCoreMemory[] = {{"N2Mode6", 1, "1"}};
constexpr MenuItemStart kReviewMemory[] = {{"N2ModeOverview1", 2, "2"}};

const CommandRecord kRecords[] = {
    {.keyword = "CORE2M",
     .letter = 'C',
     .items = kCoreItems,
     .ask = AskCore2Mode,
     .replay = ReplayTwoModeCore,
     .memory = kCoreMemory,
     .logCheck = LogArgsCheck<TwoModeCoreLog>},
    {.keyword = "CORE2MS",
     .letter = 'C',
     .items = kValuedItems,
     .ask = AskValued,
     .replay = ReplayTwoModeCore,
     .logCheck = LogArgsCheck<TwoModeCoreLog>},
    {.keyword = "CORE2MOVER",
     .letter = 'N',
     .items = kReviewItems,
     .ask = AskReview,
     .replay = ReplayTwoModeCore,
     .memory = kReviewMemory,
     .logCheck = LogArgsCheck<TwoModeCoreLog>},
    {.keyword = "CORE2MBORDER",
     .letter = 'V',
     .items = kBorderItems,
     .ask = AskBorder,
     .replay = ReplayBorder,
     .logCheck = CheckBorderLog},
};

}  // namespace

std::span<const CommandRecord> TwoModeCoreCommands() { return kRecords; }

}  // namespace omrex

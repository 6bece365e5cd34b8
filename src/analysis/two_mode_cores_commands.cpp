// The commands of Network > 2-Mode Network > Core: the partitions, the review table and the
// border of the cores of two_mode_cores.h, reported, labelled and logged.
#include "analysis/two_mode_cores_commands.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "analysis/two_mode_cores.h"
#include "model/commands/command_asks.h"
#include "model/core/program_state.h"
#include "model/replay/log_fields.h"
#include "model/core/objects.h"
#include "model/replay/replay_record.h"
#include "model/session/command_memory.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

// Each command calls this before it opens a report or makes an object, so a refusal leaves nothing
// behind. A missing network and one without first-mode vertices get the same warning.
bool TwoModeNetwork() {
  if (CurrentNetwork && CurrentNetwork->dimen2 > 0) return true;
  return WarnAndFail("Selected network is not a 2-Mode network.");
}

// "C c CORE2M N k1 k2 (n)", "C c CORE2MS N x1 x2 (n)" and "N k CORE2MOVER N k1 k2 (n)".
struct TwoModeCoreLog {
  // One record type serves three keywords; the keyword decides the letter of the line, how the
  // thresholds are written and which command a replay runs.
  static constexpr std::string_view kCoreKeyword = "CORE2M";
  static constexpr std::string_view kValuedKeyword = "CORE2MS";
  static constexpr std::string_view kReviewKeyword = "CORE2MOVER";
  std::string keyword;
  int32_t result = 0, network = 0;
  // Integer thresholds are held as doubles too, which represent every int32_t exactly.
  double k1 = 0, k2 = 0;
  int32_t dimension = 0;
  std::string Format() const {
    const bool valued = keyword == kValuedKeyword;
    // The cast loses nothing for the integer keywords, since their commands fill k1 and k2 from
    // int32_t values.
    auto number = [&](double k) { return valued ? LogReal(k, 2) : IntStr(static_cast<int32_t>(k)); };
    return LogLineStart(keyword == kReviewKeyword ? 'N' : 'C', result, keyword) + " " +
           IntStr(network) + " " + number(k1) + " " + number(k2) + " (" + IntStr(dimension) + ")";
  }
  // The fields are read in the order Format writes them. The thresholds are read as reals for all
  // three keywords, so that a fraction in an integer command reaches RunTwoModeCore and is refused
  // there instead of being cut off.
  static bool Parse(MacroLine& line, TwoModeCoreLog& out) {
    out.keyword = line.Keyword();
    out.result = line.RecordedNumber();
    out.network = line.Int();
    out.k1 = line.DialogReal();
    out.k2 = line.DialogReal();
    out.dimension = line.Int();
    return true;
  }
  // One sample per keyword, with the fields in declaration order: the first is result 2, network
  // 1, thresholds 2 and 3, dimension 9, and its line ends in "1 2 3 (9)".
  static std::vector<TwoModeCoreLog> Samples() {
    return {{"CORE2M", 2, 1, 2, 3, 9}, {"CORE2MS", 3, 1, 1.5, -0.25, 9}, {"CORE2MOVER", 1, 1, 1, 1, 12}};
  }
  bool operator==(const TwoModeCoreLog&) const = default;
  static constexpr LogObject<TwoModeCoreLog> kObjects[] = {{'N', &TwoModeCoreLog::network}};
};

// "V v CORE2MBORDER N (m)": the last of the border's vectors, of m rows.
struct BorderLog {
  static constexpr std::string_view kKeyword = "CORE2MBORDER";
  int32_t result = 0, network = 0, rows = 0;
  // The order of these fields is the order in the log line, so it has to agree with the form given
  // above.
  static constexpr auto kFields =
      LogFields(fields::Start('V', &BorderLog::result), fields::Int(&BorderLog::network),
                fields::Dim(&BorderLog::rows));
  OMREX_LOG_FIELDS(BorderLog);
  static std::vector<BorderLog> Samples() { return {{4, 1, 5}, {12, 3, 0}}; }
  static constexpr LogObject<BorderLog> kObjects[] = {{'N', &BorderLog::network}};
};

}  // namespace

bool Core2Mode(int32_t k1, int32_t k2) {
  if (!TwoModeNetwork()) return false;
  const net1& N = *CurrentNetwork;
  const int32_t n = N.dimen;
  BeginReport("2-Mode Core Partition");
  // Vertices are numbered from 1, hence the extra entry. All start alive, so the peel computes the
  // degrees over the whole network.
  std::vector<bool> alive(static_cast<size_t>(n) + 1, true);
  // With both thresholds at 0 or below no vertex can fall short, and the single pass that removes
  // nothing is reported as 1.
  const int32_t passes = PeelTwoModeCore(N, alive, k1, k2);
  ReportLine("Number of repetitions: " + IntStr(passes));
  clu1* C = NewPartition(PartitionList, CurrentPartition, n, true);
  for (int32_t v = 1; v <= n; ++v) C->p[v] = alive[v] ? 1 : 0;
  // The label and the log line use the number of the new partition, so both come after
  // NewPartition.
  const std::string num = IntStr(C->oznaka_tabele), net = IntStr(N.oznaka_tabele);
  C->vsebina = num + ". 2-Mode Core Partition [" + IntStr(k1) + "," + IntStr(k2) + "] of N" + net +
               " (" + IntStr(n) + ")";
  WriteSessionLog(TwoModeCoreLog{std::string(TwoModeCoreLog::kCoreKeyword), C->oznaka_tabele, N.oznaka_tabele, static_cast<double>(k1),
                                 static_cast<double>(k2), n}
                      .Format());
  EndReport();
  return true;
}

bool ValuedCore2Mode(double k1, double k2) {
  if (!TwoModeNetwork()) return false;
  const net1& N = *CurrentNetwork;
  const int32_t n = N.dimen;
  BeginReport("2-Mode Valued Core Partition");
  std::vector<bool> alive(static_cast<size_t>(n) + 1, true);
  // The peel compares with the full thresholds; the label below shows them rounded to two
  // decimals, so 1.234 appears as 1.23.
  const int32_t passes = PeelValuedTwoModeCore(N, alive, k1, k2);
  ReportLine("Number of repetitions: " + IntStr(passes));
  clu1* C = NewPartition(PartitionList, CurrentPartition, n, true);
  for (int32_t v = 1; v <= n; ++v) C->p[v] = alive[v] ? 1 : 0;
  const std::string num = IntStr(C->oznaka_tabele), net = IntStr(N.oznaka_tabele);
  C->vsebina = num + ". 2-Mode valued core partition [" + RealStr(k1, 0, 2) + "," +
               RealStr(k2, 0, 2) + "] of N" + net + " (" + IntStr(n) + ")";
  WriteSessionLog(TwoModeCoreLog{std::string(TwoModeCoreLog::kValuedKeyword), C->oznaka_tabele, N.oznaka_tabele, k1, k2, n}.Format());
  EndReport();
  return true;
}

bool Core2ModeReview(int32_t k1, int32_t k2) {
  if (!TwoModeNetwork()) return false;
  const net1& N = *CurrentNetwork;
  BeginReport("2-Mode Core Review");
  // Five columns of 8 characters and the blank that ends the header make 41.
  const std::string rule(41, '-');
  ReportLine(rule);
  ReportLine("      k1      k2   #Rows   #Cols   #Comp ");
  ReportLine(rule);
  for (const TwoModeCoreReviewRow& r : TwoModeCoreReview(N, k1, k2))
    ReportLine(TwoModeCoreRow({r.k1, r.k2, r.rows, r.cols, r.components}));
  // The review makes no object, so the network's own number stands as the result as well as the
  // source.
  WriteSessionLog(TwoModeCoreLog{std::string(TwoModeCoreLog::kReviewKeyword), N.oznaka_tabele, N.oznaka_tabele,
                                 static_cast<double>(k1), static_cast<double>(k2), N.dimen}
                      .Format());
  ReportLine(rule);
  EndReport();
  return true;
}

bool Core2ModeBorder() {
  if (!TwoModeNetwork()) return false;
  const net1& N = *CurrentNetwork;
  BeginReport("2-Mode Core Border");
  // Four columns of 8 characters and the closing blank of the header make 33.
  const std::string rule(33, '-');
  const std::string header = "      k1      k2   #Rows   #Cols ";
  ReportLine(rule);
  ReportLine(header);
  ReportLine(rule);
  const TwoModeCoreBorder border = TwoModeCoreBorderOf(N);
  for (const auto& r : border.found) ReportLine(TwoModeCoreRow({r[0], r[1], r[2], r[3]}));
  ReportLine(rule);
  const std::vector<TwoModeCoreBorderRow>& table = border.sorted;
  // The border has at least the four rows added before its search, so m is 4 or more.
  const auto m = static_cast<int32_t>(table.size());
  static constexpr const char* kColumns[] = {"k1", "k2", "#Rows", "#Cols"};
  // V outlives the loop because the log line names the last vector made, the one of #Cols.
  vec* V = nullptr;
  for (int c = 0; c < 4; ++c) {
    V = NewVector(VectorList, CurrentVector, m);
    // The vectors follow the sorted table, not the order found, so entry r + 1 of all four
    // describes the same core. Table rows count from 0 and vector entries from 1.
    for (int32_t r = 0; r < m; ++r) V->p[r + 1] = table[r][c];
    V->vsebina = ObjectLabel(
        V->oznaka_tabele,
        "2-Mode Core Border [" + std::string(kColumns[c]) + "] of N" + IntStr(N.oznaka_tabele), m);
  }
  ReportLine(" ...and table sorted on k1       ");
  ReportLine(rule);
  ReportLine(header);
  ReportLine(rule);
  for (const auto& r : table) ReportLine(TwoModeCoreRow({r[0], r[1], r[2], r[3]}));
  ReportLine(rule);
  WriteSessionLog(BorderLog{V->oznaka_tabele, N.oznaka_tabele, m}.Format());
  EndReport();
  return true;
}

// ---------------------------------------------------------------- menu and replay

namespace {

// The prompts and the integer warnings are shared by the core and review dialogs; RunTwoModeCore
// uses the warnings again for a replayed line.
constexpr const char* kFirstPrompt = "Min Degree in the First Mode";
constexpr const char* kSecondPrompt = "Min Degree in the Second Mode";
constexpr const char* kFirstWarning = "Input Min Degree in the First Mode.";
constexpr const char* kSecondWarning = "Input Min Degree in the Second Mode.";
constexpr const char* kFirstWeightedWarning = "Input Min Weighted Degree in the First Mode.";
constexpr const char* kSecondWeightedWarning = "Input Min Weighted Degree in the Second Mode.";

// The two integer thresholds of an item, remembered in its Tag and Hint.
bool AskThresholds(CommandRun& run, const std::string& caption, int32_t& k1, int32_t& k2) {
  MenuItemMemory& m = run.Memory();
  std::vector<std::string> values = {IntStr(m.Tag), m.Hint};
  // The check parses straight into k1 and k2, and an empty string accepts the input. The first
  // field is judged first, so when both are wrong its warning is the one returned.
  if (!AskCheckedFields(caption, {kFirstPrompt, kSecondPrompt}, values,
                        [&](const std::vector<std::string>& v) -> std::string {
                          if (!TryValInt(v[0], k1)) return kFirstWarning;
                          if (!TryValInt(v[1], k2)) return kSecondWarning;
                          return {};
                        }))
    return false;
  // The item's memory changes after an accepted dialog and before the command runs, so the
  // thresholds are remembered even if the command then refuses the network.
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

// The border has no thresholds to ask for; the unused parameter gives the function the same form
// as the other ask functions.
bool AskBorder(CommandRun&) { return Core2ModeBorder(); }

// The Hint of Valued 2-Mode Core: two fields of 20 characters, five decimals each.
bool AskValued(CommandRun& run) {
  MenuItemMemory& m = run.Memory();
  auto field = [&](size_t at) {
    double x = 0;
    // A Hint too short to reach this field, such as an empty one, gives 0.
    if (m.Hint.size() <= at) return x;
    std::string text = m.Hint.substr(at, 20);
    // The padding is stripped before parsing. For a field of blanks alone find_first_not_of
    // returns npos, and the minimum turns that into the whole length, leaving an empty text.
    text.erase(0, std::min(text.size(), text.find_first_not_of(' ')));
    if (!TryValDouble(text, x)) x = 0;
    return x;
  };
  // The second field starts at 20 because the Hint is written with exactly that width: 1.5 is
  // stored as 13 blanks and "1.50000", and the next threshold follows directly.
  double k1 = field(0), k2 = field(20);
  std::vector<std::string> values = {RealStr(k1, 0, 6), RealStr(k2, 0, 6)};
  if (!AskCheckedFields("Valued 2-Mode Core",
                        {"Min Weighted Degree in the First Mode",
                         "Min Weighted Degree in the Second Mode"},
                        values, [&](const std::vector<std::string>& v) -> std::string {
                          if (!TryValDouble(v[0], k1)) return kFirstWeightedWarning;
                          if (!TryValDouble(v[1], k2)) return kSecondWeightedWarning;
                          return {};
                        }))
    return false;
  // The Hint keeps five decimals while the command runs with the full values, so 1.234567 is
  // offered as 1.234570 the next time.
  m.Hint = RealStr(k1, 20, 5) + RealStr(k2, 20, 5);
  return ValuedCore2Mode(k1, k2);
}

// A threshold that its dialog would refuse (no number, or for the integer items no integer)
// is refused in the dialog's words.
bool RunTwoModeCore(const TwoModeCoreLog& a, MacroLine& line) {
  if (a.keyword == TwoModeCoreLog::kValuedKeyword) {
    // The range spans the finite doubles, since a valued threshold may be negative or fractional.
    constexpr RealRange kAny{std::numeric_limits<double>::lowest(),
                             std::numeric_limits<double>::max()};
    // The operands run from left to right: a refused first threshold hides the second, and the
    // command runs only when both pass.
    return LineValuesWithin(line, {a.k1}, kAny, kFirstWeightedWarning) &&
           LineValuesWithin(line, {a.k2}, kAny, kSecondWeightedWarning) &&
           ValuedCore2Mode(a.k1, a.k2);
  }
  // The range check comes before the casts below, because converting a double outside the int32_t
  // range is undefined.
  constexpr RealRange kInts{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
  if (!LineValuesWithin(line, {a.k1}, kInts, kFirstWarning)) return false;
  // A fraction lies within the range but differs from its truncation: 2.5 against 2 is refused, 3
  // against 3 passes.
  if (a.k1 != std::trunc(a.k1)) return RefuseLineValue(line, kFirstWarning);
  if (!LineValuesWithin(line, {a.k2}, kInts, kSecondWarning)) return false;
  if (a.k2 != std::trunc(a.k2)) return RefuseLineValue(line, kSecondWarning);
  const auto k1 = static_cast<int32_t>(a.k1), k2 = static_cast<int32_t>(a.k2);
  if (a.keyword == TwoModeCoreLog::kReviewKeyword) return Core2ModeReview(k1, k2);
  return Core2Mode(k1, k2);
}

constexpr std::string_view kCoreItems[] = {"N2Mode6"};
constexpr std::string_view kValuedItems[] = {"Value2Mode1"};
constexpr std::string_view kReviewItems[] = {"N2ModeOverview1"};
constexpr std::string_view kBorderItems[] = {"N2ModeBorder1"};
// Starting thresholds in the form AskThresholds keeps them, a number and a text: 1 and 1 for the
// core, 2 and 2 for the review.
constexpr MenuItemStart kCoreMemory[] = {{"N2Mode6", 1, "1"}};
constexpr MenuItemStart kReviewMemory[] = {{"N2ModeOverview1", 2, "2"}};

// One record per keyword, and its letter has to agree with the one the log type writes: C for the
// partitions, N for the review, V for the border. The first three share RunTwoModeCore, which
// tells them apart by the keyword in the line.
const CommandRecord kRecords[] = {
    {.keyword = TwoModeCoreLog::kCoreKeyword,
     .letter = 'C',
     .items = kCoreItems,
     .ask = AskCore2Mode,
     .replay = ReplayLog<TwoModeCoreLog, RunTwoModeCore>,
     .memory = kCoreMemory,
     .logCheck = LogArgsCheck<TwoModeCoreLog>},
    {.keyword = TwoModeCoreLog::kValuedKeyword,
     .letter = 'C',
     .items = kValuedItems,
     .ask = AskValued,
     .replay = ReplayLog<TwoModeCoreLog, RunTwoModeCore>,
     .logCheck = LogArgsCheck<TwoModeCoreLog>},
    {.keyword = TwoModeCoreLog::kReviewKeyword,
     .letter = 'N',
     .items = kReviewItems,
     .ask = AskReview,
     .replay = ReplayLog<TwoModeCoreLog, RunTwoModeCore>,
     .memory = kReviewMemory,
     .logCheck = LogArgsCheck<TwoModeCoreLog>},
    {.keyword = BorderLog::kKeyword,
     .letter = 'V',
     .items = kBorderItems,
     .ask = AskBorder,
     .replay = ReplayLog<BorderLog, RunWorker<Core2ModeBorder>>,
     .logCheck = LogArgsCheck<BorderLog>},
};

}  // namespace

// The span refers to an array of static lifetime, so it stays valid after the call.
std::span<const CommandRecord> TwoModeCoreCommands() { return kRecords; }

}  // namespace omrex

// Network > Info > Line Values and Network > Create New Network > Transform > Line Values >
// Recode: the frequency table of the line values over classes, and the recoding of every
// line value by the number of its class.
#include <vector>

#include "model/replay/log_fields.h"
#include "model/commands/network_command.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/session/sessionlog.h"
#include "model/text/text_routines.h"
#include "netops/line_values.h"
#include "netops/line_values_info_commands.h"

namespace omrex {
namespace {

// "N n INFOLINES n intervals": the network's number twice, then the classes as answered,
// to the end of the line. Replay reads the second number.
struct InfoLinesLog {
  static constexpr std::string_view kKeyword = "INFOLINES";
  int32_t network = 0;
  std::string intervals;

  static constexpr auto kFields =
      LogFields(fields::Start('N', &InfoLinesLog::network), fields::Int(&InfoLinesLog::network),
                fields::Rest(&InfoLinesLog::intervals));
  OMREX_LOG_FIELDS(InfoLinesLog);
  static std::vector<InfoLinesLog> Samples();
  static constexpr LogObject<InfoLinesLog> kObjects[] = {{'N', &InfoLinesLog::network}};
};

std::vector<InfoLinesLog> InfoLinesLog::Samples() {
  return {{1, "#4"}, {3, "2 5"}, {12, "-1.5 0 2.25 1000"}};
}

// "N r RECODEN s copy "intervals" (n)".
struct RecodeLog {
  static constexpr std::string_view kKeyword = "RECODEN";
  int32_t result = 0;
  int32_t source = 0;
  int32_t copy = 0;
  std::string intervals;
  int32_t dimension = 0;

  // Written out: the intervals are a quoted field.
  OMREX_LOG_ARGS(RecodeLog);
  static constexpr LogObject<RecodeLog> kObjects[] = {{'N', &RecodeLog::source}};
};

std::string RecodeLog::Format() const {
  return NetworkLogLine(result, kKeyword, source,
                        " " + IntStr(copy) + " \"" + intervals + "\"",
                        dimension);
}
bool RecodeLog::Parse(MacroLine& line, RecodeLog& out) {
  out.result = line.RecordedNumber();
  out.source = line.Int();
  out.copy = line.FieldInt();  // 1 recodes a copy, any other number the network itself
  out.intervals = line.Field();
  out.dimension = line.Int();
  return true;
}
std::vector<RecodeLog> RecodeLog::Samples() {
  return {{2, 1, 1, "#4", 6}, {3, 3, 0, "2 5", 200000}, {5, 2, 1, "-1.5 0", 9}};
}

// The frequency table of the line values of N over the classes of cb.
void ReportLineValueTable(const net1& N, const ClassBoundaries& cb) {
  const int32_t m = cb.m;
  const std::vector<int64_t> freq = LineValueFrequencies(N, cb.b, m);
  int64_t total = 0;
  for (int64_t k : freq) total += k;

  ReportLine("Lowest value of line:  " + FormatReal(22, 8, 14, cb.min, 1e-8));
  ReportLine("Highest value of line: " + FormatReal(22, 8, 14, cb.max, 1e-8));
  ReportLine("");
  ReportLine("         Line Values                                   Frequency       Freq%      "
             "CumFreq  CumFreq%");
  ReportLine(Dashes(99));
  auto f = [](double x) { return FormatReal(21, 4, 14, x, 0.0001); };
  int64_t cum = 0;
  double cumPct = 0;
  for (int32_t c = 0; c <= m; ++c) {
    std::string interval;
    if (c == 0)
      interval = " (                       ..." + f(cb.b[1]) + "]";
    else if (c == m)
      interval = " (" + f(cb.b[static_cast<size_t>(m)]) + " ..." + f(cb.max) + "]";
    else
      interval = " (" + f(cb.b[static_cast<size_t>(c)]) + " ..." +
                 f(cb.b[static_cast<size_t>(c) + 1]) + "]";
    const int64_t k = freq[static_cast<size_t>(c)];
    const double pct = total > 0 ? static_cast<double>(k) / static_cast<double>(total) * 100 : 0.0;
    cum += k;
    cumPct += pct;
    ReportLine(interval + " " + Int64StrW(k, 12) + "   " + RealStr(pct, 9, 4) + " " +
               Int64StrW(cum, 12) + RealStr(cumPct, 10, 4));
  }
  ReportLine(Dashes(99));
  ReportLine("  Total                                             " + Int64StrW(total, 12) + "   " +
             RealStr(100, 9, 4));
}

// The classes of a replayed line, read as the dialog of the dividing values reads its answer:
// "#k" with k an integer of 2 .. MaxClassCount, or dividing values, each a finite real; any
// other text refuses the line, with the dialog's warning where it has one.
bool ClassesOffered(const MacroLine& line, const std::string& text) {
  if (text.empty()) return true;  // asked again
  size_t pos = text[0] == '#' ? 2 : 1;
  std::string field;
  if (text[0] == '#') {
    NextToken(text, pos, field);
    const int32_t k = line.IntOf(field);
    if (k < 2) return RefuseLineValue(line, "Number of classes must be at least 2.");
    if (k > MaxClassCount)
      return RefuseLineValue(line,
                             "Number of classes must not exceed " + IntStr(MaxClassCount) + ".");
    return true;
  }
  constexpr std::string_view kNoDividingValues = "Input dividing values or #Clusters.";
  bool any = false;
  for (NextFieldNum(text, pos, field); !field.empty(); NextFieldNum(text, pos, field)) {
    try {
      line.RealOf(field);
    } catch (const UnfitLineValue&) {
      return RefuseLineValue(line, kNoDividingValues);
    }
    any = true;
  }
  return any || RefuseLineValue(line, kNoDividingValues);
}

bool AskInfoLines(CommandRun&) {
  int32_t copy = 1;
  return LineValuesInfo(0, copy);
}

bool RunInfoLines(const InfoLinesLog& a, MacroLine& line) {
  if (!ClassesOffered(line, a.intervals)) return false;
  int32_t copy = 1;
  return LineValuesInfo(0, copy, a.intervals);
}

bool AskRecode(CommandRun& run) {
  int32_t copy = 1;
  if (!LineValuesInfo(1, copy)) return false;
  run.newNetwork = copy == 1;
  return true;
}

bool RunRecode(RecodeLog& a, MacroLine& line) {
  if (!ClassesOffered(line, a.intervals)) return false;
  return LineValuesInfo(2, a.copy, a.intervals);
}

constexpr std::string_view kInfoItems[] = {"LineValues1"};
constexpr std::string_view kRecodeItems[] = {"Recode1"};

const CommandRecord kRecords[] = {
    {.keyword = InfoLinesLog::kKeyword,
     .letter = 'N',
     .items = kInfoItems,
     .ask = AskInfoLines,
     .replay = ReplayLog<InfoLinesLog, RunInfoLines>,
     .logCheck = LogArgsCheck<InfoLinesLog>},
    {.keyword = RecodeLog::kKeyword,
     .letter = 'N',
     .items = kRecodeItems,
     .ask = AskRecode,
     .replay = ReplayLog<RecodeLog, RunRecode>,
     .onFailure = ReplayFailure::Ends,
     .logCheck = LogArgsCheck<RecodeLog>},
};

}  // namespace

bool LineValuesInfo(uint8_t mode, int32_t& copy, const std::string& intervals) {
  if (!CurrentNetwork) return false;
  ClassBoundaries cb;
  if (!MakeClassBoundaries(cb, false, intervals)) return false;
  BeginInfoReport(CurrentNetwork->vsebina);
  ReportLineValueTable(*CurrentNetwork, cb);
  bool recode = false;
  if (mode == 0) {
    WriteSessionLog(InfoLinesLog{CurrentNetwork->oznaka_tabele, cb.answer}.Format());
  } else if (mode == 1) {
    recode = AskYesNo("Generate new network with line values recoded in this way?");
    if (recode && CurrentNetwork->dimen > Options().LargeNetworkLimit)
      copy = AskYesNo("Recode in new network (leave the original network unchanged)?") ? 1 : 0;
  } else {
    recode = true;
  }
  EndInfoReport();
  if (mode == 0) return true;
  if (!recode) return false;

  NetworkCommand c(CurrentNetwork, "Recoding Line Values", copy == 1);
  RecodeLineValues(CurrentNetwork, cb.b, cb.m);
  c.Label("Recoded N", " [" + cb.answer + "]");
  WriteSessionLog(
      RecodeLog{c.Result(), c.Source(), copy, cb.answer, CurrentNetwork->dimen}.Format());
  return c.End();
}

std::span<const CommandRecord> LineValueInfoCommands() { return kRecords; }

}  // namespace omrex

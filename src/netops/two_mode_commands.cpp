// Transpose 2-Mode, Incidence Network, 1-Mode to 2-Mode and 2-Mode to 1-Mode > Rows=Cols and
// Cols=0: the records around the conversions of two_mode.h.
#include <string>
#include <vector>

#include "model/replay/log_fields.h"
#include "model/commands/network_command.h"
#include "model/core/network.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "netops/two_mode_commands.h"

namespace omrex {
namespace {

// "N r 2MODE1MODESIMPLE s c (n)", c the copy flag: 1 a copy, any other number in place.
struct ColsZeroLog {
  static constexpr std::string_view kKeyword = "2MODE1MODESIMPLE";
  int32_t result = 0;
  int32_t source = 0;
  int32_t copy = 0;
  int32_t dimension = 0;

  // The order of the fields is their order in the log line, and both it and the member order must
  // match the text form above.
  static constexpr auto kFields =
      LogFields(fields::Start('N', &ColsZeroLog::result), fields::Int(&ColsZeroLog::source),
                fields::Int(&ColsZeroLog::copy), fields::Dim(&ColsZeroLog::dimension));
  OMREX_LOG_FIELDS(ColsZeroLog);
  static std::vector<ColsZeroLog> Samples();
  static constexpr LogObject<ColsZeroLog> kObjects[] = {{'N', &ColsZeroLog::source}};
};

// One sample of each form: a copy, where the result differs from the source, and a change in
// place, where both numbers are 3.
std::vector<ColsZeroLog> ColsZeroLog::Samples() { return {{2, 1, 1, 7}, {3, 3, 0, 12}}; }

// "N r KEY s (n)": the conversions whose result is always a new network made from s.
constexpr std::string_view kTransposeKeyword = "TRAN2M";
constexpr std::string_view kIncidenceKeyword = "INCIDENCE2MODE";
constexpr std::string_view kOneToTwoKeyword = "1MODE2MODE";
constexpr std::string_view kTwoToOneKeyword = "2MODE1MODE";

}  // namespace

namespace {

// Too many vertices for one network: refused before anything is made.
bool VerticesFit(int64_t n) {
  // The count is taken in 64 bits, so callers can test a sum or a doubled dimension before it is
  // narrowed to int32_t.
  if (ValidDimension(n)) return true;
  return WarnAndFail("Not enough memory for " + Int64Str(n) + " vertices.");
}

}  // namespace

bool TransposeTwoModeNetwork(kaz& N) {
  if (!N) return false;
  const int32_t n = N->dimen, r = N->dimen2;
  if (r <= 0 || r > n) return WarnAndFail(kNotTwoModeNetwork);
  const int32_t c = n - r;
  NetworkCommand cmd(N, "2-Mode Network Transpose", false);
  // The source is reached through cmd because NewNetwork puts the new network into N on the next
  // line. Both sizes were read from N before that.
  const net1& source = *cmd.SourceNetwork();
  NewNetwork(N, n, c);
  kaz result = N;
  ClearNetworkArrays(result);
  TransposedTwoModeLines(source, result);
  cmd.Label("Transpose of N", " [2-Mode]");
  cmd.Log(kTransposeKeyword);
  return cmd.End();
}

bool IncidenceNetwork(kaz& N) {
  if (!N) return false;
  const int32_t n = N->dimen;
  const int64_t m = CountLines(N);
  // This test also protects the cast of m below and the vertex numbers n + k formed in
  // IncidenceLines.
  if (!VerticesFit(int64_t{n} + m)) return false;
  NetworkCommand cmd(N, "Creating Incidence Network", false);
  const net1& source = *cmd.SourceNetwork();
  // Extending a local pointer leaves N on the source until the larger network exists. It gets one
  // vertex more per line and must come without the source's lines, which IncidenceLines replaces
  // by its own.
  kaz result = N;
  ExtendNetwork(result, static_cast<int32_t>(m), false);
  N = result;
  IncidenceLines(source, result,
                 [](double percent) { ReportLine(RealStr(percent, 10, 2) + "% finished."); });
  // Progress is reported at whole millions only: 2500000 lines give 40% and 80%, and this line
  // closes the series.
  if (m > 1000000) ReportLine(RealStr(100, 10, 2) + "% finished.");
  return cmd.Finish("Incidence Network [2-Mode] of N", kIncidenceKeyword);
}

bool OneModeToTwoMode(kaz& N) {
  if (!N) return false;
  const int32_t n = N->dimen;
  // Widening before doubling matters: in 32 bits 2 * n would overflow from n = 1073741824 on.
  if (!VerticesFit(2 * int64_t{n})) return false;
  NetworkCommand cmd(N, "Transforming 1-Mode to 2-Mode Network", false);
  const net1& source = *cmd.SourceNetwork();
  kaz result = N;
  ExtendNetwork(result, n, false);
  N = result;
  OneModeToTwoModeLines(source, result);
  return cmd.Finish("2-Mode Network obtained from N", kOneToTwoKeyword);
}

// Row i and column i merge into vertex i, which is why the modes must be of equal size. The result
// is built beside N, and N is switched to it only at the end, after the label and the log are
// written.
bool TwoModeToOneMode(kaz& N) {
  if (!N) return false;
  const int32_t n = N->dimen, h = N->dimen2;
  if (h <= 0 || int64_t{n} != 2 * int64_t{h}) return WarnAndFail(kEqualModesNeeded);
  const net1& source = *N;
  const int32_t src = source.oznaka_tabele;
  kaz result = nullptr;
  // A dimen2 of 0 makes the result a 1-mode network; it has one vertex for each row.
  NewNetwork(result, h, 0);
  ClearNetworkArrays(result);
  const int64_t skipped = TwoModeToOneModeLines(source, result);
  // Lines within a mode have no place in the result; they are reported but do not make the command
  // fail.
  if (skipped > 0)
    ReportLine(" " + Int64Str(skipped) + " lines inside one mode skipped.");
  result->vsebina = NetworkLabel(result->oznaka_tabele,
                                 "1-Mode Network obtained from 2-Mode Network N", src, {}, h);
  WriteSessionLog(FromNetworkLog{'N', std::string(kTwoToOneKeyword), result->oznaka_tabele, src, h}.Format());
  N = result;
  return true;
}

// Unlike TwoModeToOneMode this keeps all vertices and lines and only drops the division into
// modes: 3 rows and 4 columns become 7 ordinary vertices, so the modes may differ in size.
bool TwoModeToOneModeSimple(kaz& N, int32_t copy) {
  if (!N) return false;
  if (N->dimen2 <= 0) return WarnAndFail(kTwoModeNeeded);
  // The number must be read before a copy replaces N, or the label and the log would name the copy
  // as its own source. In place, source and result have the same number.
  const int32_t src = N->oznaka_tabele;
  // Nothing is added to the size; the call serves only to get a copy, and here, unlike in the
  // other conversions, the lines have to come along.
  if (copy == 1) ExtendNetwork(N, 0, true);
  N->dimen2 = 0;
  N->vsebina = NetworkLabel(N->oznaka_tabele, "1-Mode Network (Cols=0) obtained from 2-Mode Network N",
                            src, {}, N->dimen);
  WriteSessionLog(ColsZeroLog{N->oznaka_tabele, src, copy, N->dimen}.Format());
  return true;
}

namespace {

using Conversion = bool (*)(kaz&);

// The worker takes the pointer by reference, so a successful conversion leaves its result as the
// current network.
template <Conversion worker>
bool AskConversion(CommandRun&) {
  return worker(CurrentNetwork);
}

// The same call without a CommandRun, the form ReplayLog is given for the conversions whose log
// holds nothing the worker needs.
template <Conversion worker>
bool RunConversion() {
  return worker(CurrentNetwork);
}

// The answer becomes the copy flag, which is logged so that RunColsZero can repeat the choice
// without asking.
bool AskColsZero(CommandRun& run) {
  return TwoModeToOneModeSimple(CurrentNetwork, run.AskNewNetwork() ? 1 : 0);
}

bool RunColsZero(const ColsZeroLog& a) {
  return TwoModeToOneModeSimple(CurrentNetwork, a.copy);
}

constexpr std::string_view kTransposeItems[] = {"N2Mode4"};
constexpr std::string_view kIncidenceItems[] = {"IncidenceNetwork1"};
constexpr std::string_view kOneToTwoItems[] = {"N1Modeto2Mode1"};
constexpr std::string_view kRowsColsItems[] = {"RowsCols1"};
constexpr std::string_view kColsZeroItems[] = {"Cols01"};

// Ties one worker to its menu and replay entries. The keyword must be the one the worker logs, or
// its log line would not lead back to it; items is a view, so the array behind it must outlive the
// record.
template <Conversion worker>
CommandRecord ConversionRecord(std::string_view keyword, std::span<const std::string_view> items) {
  return {.keyword = keyword,
          .letter = 'N',
          .items = items,
          .ask = AskConversion<worker>,
          .replay = ReplayLog<FromNetworkLog, RunConversion<worker>, kFromNetworkObjects>,
          .logCheck = LogArgsCheck<FromNetworkLog>};
}

const CommandRecord kRecords[] = {
    ConversionRecord<TransposeTwoModeNetwork>(kTransposeKeyword, kTransposeItems),
    ConversionRecord<IncidenceNetwork>(kIncidenceKeyword, kIncidenceItems),
    ConversionRecord<OneModeToTwoMode>(kOneToTwoKeyword, kOneToTwoItems),
    ConversionRecord<TwoModeToOneMode>(kTwoToOneKeyword, kRowsColsItems),
    {.keyword = ColsZeroLog::kKeyword,
     .letter = 'N',
     .items = kColsZeroItems,
     .ask = AskColsZero,
     .replay = ReplayLog<ColsZeroLog, RunColsZero>,
     .logCheck = LogArgsCheck<ColsZeroLog>},
};

}  // namespace

// The span refers to the static table itself, so it stays valid after the call.
std::span<const CommandRecord> TwoModeCommands() { return kRecords; }

}  // namespace omrex

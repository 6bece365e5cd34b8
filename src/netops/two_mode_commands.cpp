// Transpose 2-Mode, Incidence Network, 1-Mode to 2-Mode and 2-Mode to 1-Mode > Rows=Cols and
// Cols=0: the records around the conversions of two_mode.h.
#include <string>
#include <vector>

#include "model/commands/network_command.h"
#include "model/core/network.h"
#include "model/replay/replay_frame.h"
#include "model/text/text_routines.h"
#include "netops/two_mode.h"

namespace omrex {
namespace {

// "N r 2MODE1MODESIMPLE s c (n)", c the copy flag 1 or 0.
struct ColsZeroLog {
  int32_t result = 0;
  int32_t source = 0;
  int32_t copy = 0;
  int32_t dimension = 0;

  OMREX_LOG_ARGS(ColsZeroLog);
};

std::string ColsZeroLog::Format() const {
  return NetworkLogLine(result, "2MODE1MODESIMPLE", source, " " + IntStr(copy), dimension);
}
bool ColsZeroLog::Parse(MacroLine& line, ColsZeroLog& out) {
  out.result = line.RecordedNumber();
  out.source = line.Int();
  out.copy = line.FieldInt();
  out.dimension = line.Int();
  return true;
}
std::vector<ColsZeroLog> ColsZeroLog::Samples() { return {{2, 1, 1, 7}, {3, 3, 0, 12}}; }

using Conversion = bool (*)(kaz&);

template <Conversion worker>
bool AskConversion(CommandRun&) {
  return worker(CurrentNetwork);
}

// "N r KEY s (n)": the result is always a new network made from s.
template <Conversion worker>
bool ReplayConversion(MacroLine& line, const MacroSlotOffsets& o) {
  FromNetworkLog a;
  FromNetworkLog::Parse(line, a);
  if (!MapObject('N', a.network, o.firstNetwork)) return false;
  return worker(CurrentNetwork);
}

bool AskColsZero(CommandRun& run) {
  return TwoModeToOneModeSimple(CurrentNetwork, run.AskNewNetwork());
}

bool ReplayColsZero(MacroLine& line, const MacroSlotOffsets& o) {
  ColsZeroLog a;
  ColsZeroLog::Parse(line, a);
  if (!MapObject('N', a.source, o.firstNetwork)) return false;
  return TwoModeToOneModeSimple(CurrentNetwork, a.copy == 1);
}

bool CheckConversionLogs(std::string& failure) {
  for (std::string_view key : {"TRAN2M", "INCIDENCE2MODE", "1MODE2MODE", "2MODE1MODE"}) {
    for (FromNetworkLog a : {FromNetworkLog{.letter = 'N', .result = 2, .network = 1, .dimension = 8},
                             FromNetworkLog{.letter = 'N', .result = 7, .network = 3, .dimension = 120}}) {
      a.keyword = std::string(key);
      const std::string text = a.Format();
      MacroLine line(text);
      FromNetworkLog back;
      if (!FromNetworkLog::Parse(line, back) || !(back == a)) {
        failure = text;
        return false;
      }
    }
  }
  return true;
}

constexpr std::string_view kTransposeItems[] = {"N2Mode4"};
constexpr std::string_view kIncidenceItems[] = {"IncidenceNetwork1"};
constexpr std::string_view kOneToTwoItems[] = {"N1Modeto2Mode1"};
constexpr std::string_view kRowsColsItems[] = {"RowsCols1"};
constexpr std::string_view kColsZeroItems[] = {"Cols01"};

template <Conversion worker>
CommandRecord ConversionRecord(std::string_view keyword, std::span<const std::string_view> items) {
  return {.keyword = keyword,
          .letter = 'N',
          .items = items,
          .ask = AskConversion<worker>,
          .replay = ReplayConversion<worker>,
          .logCheck = CheckConversionLogs};
}

const CommandRecord kRecords[] = {
    ConversionRecord<TransposeTwoModeNetwork>("TRAN2M", kTransposeItems),
    ConversionRecord<IncidenceNetwork>("INCIDENCE2MODE", kIncidenceItems),
    ConversionRecord<OneModeToTwoMode>("1MODE2MODE", kOneToTwoItems),
    ConversionRecord<TwoModeToOneMode>("2MODE1MODE", kRowsColsItems),
    {.keyword = "2MODE1MODESIMPLE",
     .letter = 'N',
     .items = kColsZeroItems,
     .ask = AskColsZero,
     .replay = ReplayColsZero,
     .logCheck = LogArgsCheck<ColsZeroLog>},
};

}  // namespace

std::span<const CommandRecord> TwoModeCommands() { return kRecords; }

}  // namespace omrex

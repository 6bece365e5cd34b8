// The commands on temporal networks: reading and writing time-events files, adding time
// intervals from two partitions, networks in time and the temporal info table.
#include "model/commands/command_asks.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/replay/replay_frame.h"
#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"
#include "netops/netops_commands.h"
#include "netops/temporal.h"
#include "netops/time_events.h"

namespace omrex {
namespace {

constexpr const char* kTimeFilter = "Omrex time events (*.tim)|*.tim";

// "N k RDTIM "file" (n)" and "N k WTIM "file" (n)".
struct TimeFileLog {
  std::string keyword;
  int32_t network = 0;
  std::string file;
  int32_t dimension = 0;

  std::string Format() const {
    return "N " + IntStr(network) + " " + keyword + " \"" + file + "\" (" + IntStr(dimension) + ")";
  }
  static bool Parse(MacroLine& line, TimeFileLog& out) {
    out.keyword = line.Keyword();
    out.network = line.RecordedNumber();
    out.file = line.FileField();
    out.dimension = line.Int();
    return true;
  }
  static std::vector<TimeFileLog> Samples() {
    return {{"RDTIM", 1, "a.tim", 4}, {"RDTIM", 2, "?", 9}, {"WTIM", 3, "/tmp/a b/c-d.tim", 12}};
  }
  bool operator==(const TimeFileLog&) const = default;
};

// "N k ADDTIMEINT N C C2 (n)".
struct AddTimeLog {
  int32_t result = 0, network = 0, first = 0, second = 0, dimension = 0;

  std::string Format() const {
    return "N " + IntStr(result) + " ADDTIMEINT " + IntStr(network) + " " + IntStr(first) + " " +
           IntStr(second) + " (" + IntStr(dimension) + ")";
  }
  static bool Parse(MacroLine& line, AddTimeLog& out) {
    out.result = line.RecordedNumber();
    out.network = line.Int();
    out.first = line.Int();
    out.second = line.Int();
    out.dimension = line.Int();
    return true;
  }
  static std::vector<AddTimeLog> Samples() { return {{1, 1, 1, 2, 6}, {3, 3, 4, 1, 120}}; }
  bool operator==(const AddTimeLog&) const = default;
};

// "N k TIMEabc N [C] [V] [first,last,step] (n)".
struct TimeSliceLog {
  int32_t result = 0, network = 0, partition = 0, vector = 0;
  NetworksInTimeParams p;
  int32_t dimension = 0;

  std::string Format() const {
    std::string keyword = p.interval ? "TIMEINT" : p.onlyDifferent ? "TIMEDIF" : "TIMEALL";
    keyword += p.withPartition ? "PAR" : "XXX";
    keyword += p.withVector ? "VEC" : "XXX";
    std::string s = "N " + IntStr(result) + " " + keyword + " " + IntStr(network);
    if (p.withPartition) s += " " + IntStr(partition);
    if (p.withVector) s += " " + IntStr(vector);
    return s + " [" + IntStr(p.first) + "," + IntStr(p.last) + "," + IntStr(p.step) + "] (" +
           IntStr(dimension) + ")";
  }
  static bool Parse(MacroLine& line, TimeSliceLog& out) {
    const std::string& k = line.Keyword();
    auto part = [&](size_t at) { return k.size() >= at + 3 ? k.substr(at, 3) : std::string(); };
    out.p.onlyDifferent = part(4) == "DIF";
    out.p.interval = part(4) == "INT";
    out.p.withPartition = part(7) == "PAR";
    out.p.withVector = part(10) == "VEC";
    out.result = line.RecordedNumber();
    out.network = line.Int();
    if (out.p.withPartition) out.partition = line.Int();
    if (out.p.withVector) out.vector = line.Int();
    out.p.first = line.Int();
    out.p.last = line.Int();
    out.p.step = line.Int();
    out.dimension = line.Int();
    return true;
  }
  static std::vector<TimeSliceLog> Samples() {
    return {{5, 1, 0, 0, {.first = 1, .last = 5, .step = 1}, 2},
            {7, 2, 3, 0, {.withPartition = true, .onlyDifferent = true, .first = 2, .last = 9, .step = 3}, 40},
            {9, 1, 2, 4, {.withPartition = true, .withVector = true, .interval = true, .first = 3, .last = 4, .step = 1}, 7}};
  }
  bool operator==(const TimeSliceLog& o) const {
    return result == o.result && network == o.network && partition == o.partition &&
           vector == o.vector && dimension == o.dimension &&
           p.withPartition == o.p.withPartition && p.withVector == o.p.withVector &&
           p.onlyDifferent == o.p.onlyDifferent && p.interval == o.p.interval &&
           p.first == o.p.first && p.last == o.p.last && p.step == o.p.step;
  }
};

// ---------------------------------------------------------------- menu handlers

bool AskReadTimeEvents(CommandRun&) { return OpenTimeEventsDialog(); }

bool AskWriteTimeEvents(CommandRun&) {
  if (!CheckTimeRecords()) return false;
  const std::string name = UI().ChooseSaveFile("", kTimeFilter, NetDir, "");
  if (name.empty()) return false;
  const std::string dir = DirectoryOf(name);
  if (!dir.empty()) NetDir = dir;
  return WriteTimeEventsFile(name);
}

bool AskAddTime(CommandRun&) {
  kazclu second = SelectedSecondPartition();
  const net1* N = CurrentNetwork;
  const bool vertexData = N && N->dimen >= 1 && N->vd.size() > 1 && N->vd[1];
  if (vertexData && VertexDescription(*N, 1).find('[') != std::string::npos)
    return FailLine("There are already time records in the network.");
  if (!vertexData || !CurrentPartition || !second || second->dimen != CurrentPartition->dimen ||
      N->dimen != CurrentPartition->dimen)
    return FailLine("Select Network and two Partitions of same dimensions first.");
  return AddTimeIntervalsByPartitions(second);
}

bool AskTimeSlices(CommandRun& run) {
  if (!CheckTimeRecords()) return false;
  const int32_t n = CurrentNetwork->dimen;
  NetworksInTimeParams p;
  p.withPartition = CurrentPartition && CurrentPartition->dimen == n;
  p.withVector = CurrentVector && CurrentVector->dimen == n;
  p.onlyDifferent = run.item == "OnlyDifferent1";
  p.interval = run.item == "Interval1";
  return AskGenerateNetworksInTime(p);
}

bool AskTemporalInfo(CommandRun&) {
  if (!CheckTimeRecords()) return false;
  return InfoTemporalNetwork(-1);
}

// ---------------------------------------------------------------- replay

bool ReplayReadTime(MacroLine& line, const MacroSlotOffsets&) {
  TimeFileLog a;
  TimeFileLog::Parse(line, a);
  if (a.file == "?") return OpenTimeEventsDialog();
  if (a.file.empty()) return FailLine("Cannot open file ");
  return ReadTimeEventsFile(a.file);
}

bool ReplayWriteTime(MacroLine& line, const MacroSlotOffsets& o) {
  TimeFileLog a;
  TimeFileLog::Parse(line, a);
  if (!MapObject('N', a.network, o.firstNetwork)) return false;
  if (a.file == "?") {
    a.file = UI().ChooseSaveFile("", kTimeFilter, NetDir, "");
    if (a.file.empty()) return false;
  }
  if (a.file.empty()) return FailLine("Cannot write file ");
  WriteTimeEventsFile(a.file);
  return true;
}

bool ReplayAddTime(MacroLine& line, const MacroSlotOffsets& o) {
  AddTimeLog a;
  AddTimeLog::Parse(line, a);
  if (!MapObject('N', a.network, o.firstNetwork) || !MapObject('C', a.first, o.firstPartition) ||
      !MapFurther(a.second, FurtherObject::SecondPartition, o.secondPartition))
    return false;
  AddTimeIntervalsByPartitions(CurrentSecondPartition);
  return true;
}

bool ReplayTimeSlices(MacroLine& line, const MacroSlotOffsets& o) {
  TimeSliceLog a;
  TimeSliceLog::Parse(line, a);
  if (!MapObject('N', a.network, o.firstNetwork)) return false;
  if (a.p.withPartition && !MapObject('C', a.partition, o.firstPartition)) return false;
  if (a.p.withVector && !MapObject('V', a.vector, o.firstVector)) return false;
  GenerateNetworksInTime(a.p);
  return true;
}

bool ReplayTemporalInfo(MacroLine& line, const MacroSlotOffsets& o) {
  NetworkInfoLog a;
  NetworkInfoLog::Parse(line, a);
  if (!MapObject('N', a.network, o.firstNetwork)) return false;
  InfoTemporalNetwork(a.args.empty() ? 0 : a.args[0]);
  return true;
}

bool CheckTemporalInfoLog(std::string& failure) {
  for (const NetworkInfoLog& a : {NetworkInfoLog{"INFOTEMPNET", 1, 1, {0}, 6},
                                  NetworkInfoLog{"INFOTEMPNET", 4, 4, {2}, 120}}) {
    MacroLine line(a.Format());
    NetworkInfoLog back;
    if (!NetworkInfoLog::Parse(line, back) || !(back == a)) {
      failure = a.Format();
      return false;
    }
  }
  return true;
}

constexpr std::string_view kReadItems[] = {"ReadTimeEvents1"};
constexpr std::string_view kWriteItems[] = {"Save7"};
constexpr std::string_view kAddTimeItems[] = {"TimeintervalsdetermindebyPartitions1"};
constexpr std::string_view kSliceItems[] = {"All17", "OnlyDifferent1", "Interval1"};
constexpr std::string_view kInfoItems[] = {"Info7"};

const CommandRecord kRecords[] = {
    {.keyword = "RDTIM",
     .letter = 'N',
     .items = kReadItems,
     .ask = AskReadTimeEvents,
     .replay = ReplayReadTime,
     .logCheck = LogArgsCheck<TimeFileLog>},
    {.keyword = "WTIM",
     .letter = 'N',
     .items = kWriteItems,
     .ask = AskWriteTimeEvents,
     .replay = ReplayWriteTime,
     .logCheck = LogArgsCheck<TimeFileLog>},
    {.keyword = "ADDTIMEINT",
     .letter = 'N',
     .items = kAddTimeItems,
     .ask = AskAddTime,
     .replay = ReplayAddTime,
     .logCheck = LogArgsCheck<AddTimeLog>},
    {.keyword = "TIME",
     .letter = 'N',
     .prefix = true,
     .items = kSliceItems,
     .ask = AskTimeSlices,
     .replay = ReplayTimeSlices,
     .logCheck = LogArgsCheck<TimeSliceLog>},
    {.keyword = "INFOTEMPNET",
     .letter = 'N',
     .prefix = true,
     .items = kInfoItems,
     .ask = AskTemporalInfo,
     .replay = ReplayTemporalInfo,
     .logCheck = CheckTemporalInfoLog},
};

}  // namespace

std::span<const CommandRecord> TemporalCommands() { return kRecords; }

}  // namespace omrex

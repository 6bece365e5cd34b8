// Network > Create New Network > Transform > Reduction > Pathfinder.
#include <string>
#include <vector>

#include "model/replay/log_fields.h"
#include "model/commands/network_command.h"
#include "model/core/network.h"
#include "model/replay/replay_record.h"
#include "model/session/command_memory.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "netops/pathfinder.h"
#include "netops/pathfinder_commands.h"

namespace omrex {
namespace {

constexpr std::string_view kPathfinderKeyword = "PATHFINDER";

// "N r PATHFINDER s x (n)": x with 5 decimals (0.00000 for infinity), or as many digits as
// give the value back; read to the next blank, so a sign is kept.
struct PathfinderLog {
  static constexpr std::string_view kKeyword = kPathfinderKeyword;
  int32_t result = 0;
  int32_t source = 0;
  double r = 0;
  int32_t dimension = 0;

  static constexpr auto kFields =
      LogFields(fields::Start('N', &PathfinderLog::result), fields::Int(&PathfinderLog::source),
                fields::PlainReal(&PathfinderLog::r, 5), fields::Dim(&PathfinderLog::dimension));
  OMREX_LOG_FIELDS(PathfinderLog);
  static std::vector<PathfinderLog> Samples() {
    return {{2, 1, 0, 6}, {3, 1, 1, 6}, {4, 2, 2.5, 100}, {5, 1, 0.000001, 7}, {6, 1, 1.0 / 3, 9}};
  }
  static constexpr LogObject<PathfinderLog> kObjects[] = {{'N', &PathfinderLog::source}};
};

std::string RText(double r) { return r == 0 ? "Inf" : RealStr(r, 0, 2); }

}  // namespace

bool Pathfinder(double r) {
  const kaz source = CurrentNetwork;
  if (!source || !source->l) return false;
  const int32_t n = source->dimen;
  const PathfinderRefusal why = CheckPathfinder(*source, r);
  if (why != PathfinderRefusal::None) return WarnAndFail(PathfinderRefusalText(why, n));
  BeginReport("Pathfinder [r=" + RText(r) + "]");
  const double start = NowSeconds();
  const std::vector<uint8_t> keep = PathfinderSurvivors(
      *source, {.r = r, .progress = [&](int32_t k) {
                  if (ProgressDue())
                    ReportProgress(static_cast<double>(k) / n * 100, 7, "% finished. Time spent: ", start);
                }});
  kaz result = source;
  ExtendNetwork(result, 0, false);
  size_t at = 0;
  ForEachLine(source, [&](const lines* l) {
    if (!keep[at++]) return;
    int32_t t = 0, h = 0;
    ArcEnds(l, t, h);
    AddLine(result, LineLike(l, t, h));
  });
  CurrentNetwork = result;
  result->vsebina = NetworkLabel(result->oznaka_tabele, "Pathfinder of N", source->oznaka_tabele,
                                 " [" + RText(r) + "]", n);
  WriteSessionLog(PathfinderLog{result->oznaka_tabele, source->oznaka_tabele, r, n}.Format());
  EndReport();
  return true;
}

namespace {

constexpr std::string_view kItems[] = {"Pathfinder1"};

// r from the item's Hint, remembered there with 5 decimals.
bool AskPathfinder(CommandRun& run) {
  double r = CommandMemory().HintReal(run.item);
  if (!InputRealInRange("Pathfinder", "Input r>0, or r=0 for Infinity", r, {0, 999999999}))
    return false;
  CommandMemory().SetHintReal(run.item, r, 5);
  return Pathfinder(r);
}

// An r the routine has no combination for (a negative one) is refused with the line; any
// other runs, also one above the dialog's bound. A network without lines does nothing and
// the replay goes on.
bool RunPathfinder(const PathfinderLog& a, MacroLine& line) {
  if (!PathfinderTakesR(a.r)) return RefuseLineValue(line, PathfinderRefusalText(PathfinderRefusal::BadR, 0));
  if (!CurrentNetwork->l) return true;
  return Pathfinder(a.r);
}

const CommandRecord kRecords[] = {
    {.keyword = kPathfinderKeyword,
     .letter = 'N',
     .items = kItems,
     .ask = AskPathfinder,
     .replay = ReplayLog<PathfinderLog, RunPathfinder>,
     .logCheck = LogArgsCheck<PathfinderLog>},
};

}  // namespace

std::span<const CommandRecord> PathfinderCommands() { return kRecords; }

}  // namespace omrex

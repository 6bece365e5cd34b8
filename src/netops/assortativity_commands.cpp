// Network > Info > Degree Assortativity.
#include <string>

#include "model/core/constants.h"
#include "model/core/program_state.h"
#include "model/replay/replay_record.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "netops/assortativity.h"
#include "netops/assortativity_commands.h"

namespace omrex {

namespace {

constexpr std::string_view kAssortativityKeyword = "ASSORTDEG";

}  // namespace

namespace {

// The report of the degree kinds p and its log line with the two numbers that chose them.
bool ReportDegreeAssortativity(const DegreeAssortativityParams& p, int32_t tail, int32_t head) {
  const kaz N = CurrentNetwork;
  if (!N) return false;
  const std::string kind =
      std::string(p.tailOut ? "Output" : "Input") + (p.headOut ? "-Output" : "-Input");
  BeginReport(kind + " Degree Assortativity of " + N->vsebina);
  const DegreeAssortativityResult r = ComputeDegreeAssortativity(*N, p);
  if (r.computable) {
    ReportedConstants[1] = r.r;
    ReportLine(" " + kind + " Degree Assortativity = " + RealStr(r.r, 0, 5));
  } else {
    ReportedConstants[1] = MissingValue;
    ReportLine(" Degree Assortativity cannot be computed.");
  }
  WriteSessionLog(NetworkInfoLog{std::string(kAssortativityKeyword),
                                 N->oznaka_tabele,
                                 N->oznaka_tabele,
                                 {tail, head},
                                 N->dimen}
                      .Format());
  EndReport();
  return true;
}

}  // namespace

bool DegreeAssortativity(const DegreeAssortativityParams& p) {
  return ReportDegreeAssortativity(p, p.tailOut ? 1 : 0, p.headOut ? 1 : 0);
}

namespace {

constexpr std::string_view kItems[] = {"InIn1", "InOut2", "OutputInput1", "OutputOutput1"};
constexpr std::string_view kConstants[] = {"Assortativity"};

bool AskAssortativity(CommandRun& run) {
  return DegreeAssortativity({.tailOut = run.item == "OutputInput1" || run.item == "OutputOutput1",
                              .headOut = run.item == "InOut2" || run.item == "OutputOutput1"});
}

// "N r ASSORTDEG N a b (n)": a and b are the routine's two Booleans, 0 the in-degree and
// any other number the out-degree; the line logs them as it gave them.
bool RunAssortativity(const NetworkInfoLog& a, MacroLine&) {
  const int32_t tail = a.args.size() > 0 ? a.args[0] : 0;
  const int32_t head = a.args.size() > 1 ? a.args[1] : 0;
  return ReportDegreeAssortativity({.tailOut = tail != 0, .headOut = head != 0}, tail, head);
}

const CommandRecord kRecords[] = {
    {.keyword = kAssortativityKeyword,
     .letter = 'N',
     .items = kItems,
     .ask = AskAssortativity,
     .replay = ReplayLog<NetworkInfoLog, RunAssortativity, kNetworkInfoObjects>,
     .constants = kConstants,
     .logCheck = LogArgsCheck<NetworkInfoLog>},
};

}  // namespace

std::span<const CommandRecord> AssortativityCommands() { return kRecords; }

}  // namespace omrex

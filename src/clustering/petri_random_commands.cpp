// Operations > Network + Partition > Petri > Random (PETRI): the command around
// petri_random.h.
#include <string>
#include <vector>

#include "clustering/petri_random.h"
#include "clustering/petri_random_commands.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/random.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

// "C c PETRI N C (m)".
struct PetriLog {
  static constexpr std::string_view kKeyword = "PETRI";
  int32_t result = 0;
  int32_t network = 0;
  int32_t partition = 0;
  int32_t dimension = 0;
  std::string Format() const {
    return LogLineStart('C', result, kKeyword) + " " + IntStr(network) + " " + IntStr(partition) +
           " (" + IntStr(dimension) + ")";
  }
  static bool Parse(MacroLine& line, PetriLog& out) {
    out.result = line.RecordedNumber();
    out.network = line.Int();
    out.partition = line.Int();
    out.dimension = line.Int();
    return true;
  }
  static std::vector<PetriLog> Samples() { return {{2, 1, 1, 2}, {5, 3, 4, 10}}; }
  bool operator==(const PetriLog&) const = default;
  static constexpr LogObject<PetriLog> kObjects[] = {{'N', &PetriLog::network}, {'C', &PetriLog::partition}};
};

std::string MarkingText(std::span<const int32_t> marking) {
  std::string text;
  for (size_t p = 1; p < marking.size(); ++p) text += IntStr(marking[p]) + " ";
  return text;
}

constexpr const char* kNeeded = "Network and appropriate partition (marking of places) needed.";

}  // namespace

bool PetriExecution() {
  const net1* N = CurrentNetwork;
  const clu1* C = CurrentPartition;
  if (!N || !C || C->dimen < 1 || C->dimen > N->dimen ||
      C->p.size() < static_cast<size_t>(C->dimen) + 1) {
    ShowWarning(kNeeded);
    return false;
  }
  const int32_t m = C->dimen;
  if (const PetriMismatch bad = FindPetriMismatch(*N, m); bad.i) {
    ShowWarning("Network and partition do not match! Error at arc " + IntStr(bad.i) + "." + IntStr(bad.j));
    return false;
  }
  BeginReport("Execution of Petri net!");
  Randomize();
  std::vector<int32_t> marking = C->p;
  ReportLine(" Start with          -> " + MarkingText(marking));
  ReportLine("");
  const int32_t part = C->oznaka_tabele;
  clu1* R = NewPartition(PartitionList, CurrentPartition, m, true);
  // In replay nobody answers: the execution ends at the first question.
  const bool unattended = PlayingMacro || DrawWindowOff;
  PetriObserver observer{
      .fired = [&](int32_t t, int64_t firings, std::span<const int32_t> now) {
        const datav* d = N->vd[static_cast<size_t>(t)];
        ReportLine(IntStrW(static_cast<int32_t>(firings), 7) + " Firing of " + (d ? d->id : "") +
                   " -> " + MarkingText(now));
      },
      .stop = [&](int64_t) { return unattended || AskYesNo("Exit execution?"); }};
  const PetriEnd end = ExecutePetriNet(*N, marking, m, ProgramRandom(), observer);
  R->p = marking;
  ReportLine(end == PetriEnd::Interrupted ? " Interrupted!!!" : " No more firings possible!");
  R->vsebina = IntStr(R->oznaka_tabele) + ". Petri Execution of N" + IntStr(N->oznaka_tabele) +
               " according to C" + IntStr(part) + " (" + IntStr(m) + ")";
  WriteSessionLog(PetriLog{R->oznaka_tabele, N->oznaka_tabele, part, m}.Format());
  EndReport();
  return true;
}

namespace {

bool AskPetri(CommandRun&) { return PetriExecution(); }
bool ReplayPetri() { return PetriExecution(); }

constexpr std::string_view kPetriItems[] = {"RandomExecution1"};

const CommandRecord kRecords[] = {
    {.keyword = PetriLog::kKeyword, .letter = 'C', .items = kPetriItems, .ask = AskPetri,
     .replay = ReplayLog<PetriLog, ReplayPetri>, .logCheck = LogArgsCheck<PetriLog>},
};

}  // namespace

std::span<const CommandRecord> PetriRandomCommands() { return kRecords; }

}  // namespace omrex

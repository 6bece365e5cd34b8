// The seriation and clumping commands: Operations > Network + Permutation > Numbering >
// Seriation > 1-Mode and 2-Mode, Clumping > 1-Mode and 2-Mode.
//
// Costs (seriation.h): a seriation O(n log n + lines) per repetition, at most the maximum
// number of repetitions; a clumping O(n log n + lines + the sum over the vertices of their
// neighbours' degrees).
#include <climits>
#include <cmath>
#include <string>

#include "analysis/seriation.h"
#include "analysis/seriation_commands.h"
#include "model/core/program_state.h"
#include "model/replay/log_fields.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/sorting.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "netops/two_mode_commands.h"

namespace omrex {
namespace {

constexpr const char* kOneModeNeeded = "Network and initial Permutation needed.";
constexpr const char* kTwoModeNeeded = "2-Mode Network and initial Permutation needed.";
constexpr const char* kNotPermutation = "This is not a valid Permutation.";
constexpr const char* kRepetitionsBelowOne = "Maximum number of repetitions must be at least 1.";
constexpr const char* kRepetitionsPrompt = "Maximum number of repetitions";
constexpr int32_t kDefaultRepetitions = 10000;

// What a command did: made its permutation, refused its input with a warning, or found
// that the network is not 2-mode (which the menu reports).
enum class Outcome : uint8_t { Made, Refused, NotTwoMode };

bool UsableNetwork(const net1* N) {
  return N && N->dimen >= 0 && N->vl.size() >= static_cast<size_t>(N->dimen) + 1;
}

// "P r SERIAT1M N P [repetitions] (n)", "P r CLUMPING1M N P (n)" and the 2-mode lines
// (SERIAT2M, CLUMPING2M) alike.
struct SeriationLog {
  static constexpr std::string_view kSeriationKeyword = "SERIAT1M";
  static constexpr std::string_view kTwoModeSeriationKeyword = "SERIAT2M";
  static constexpr std::string_view kClumpingKeyword = "CLUMPING1M";
  static constexpr std::string_view kTwoModeClumpingKeyword = "CLUMPING2M";
  std::string keyword = std::string(kSeriationKeyword);
  int32_t result = 0;
  int32_t network = 0;
  int32_t permutation = 0;
  int32_t repetitions = 0;  // written for the seriations only
  int32_t dimension = 0;

  bool Seriation() const { return keyword.starts_with("SERIAT"); }
  static bool WithRepetitions(const SeriationLog& a) { return a.Seriation(); }
  static constexpr auto kFields =
      LogFields(fields::StartKeyword('P', &SeriationLog::result, &SeriationLog::keyword),
                fields::Int(&SeriationLog::network), fields::Int(&SeriationLog::permutation),
                fields::When(&SeriationLog::WithRepetitions, fields::Open('['),
                             fields::Int(&SeriationLog::repetitions), fields::Close(']')),
                fields::Dim(&SeriationLog::dimension));
  OMREX_LOG_FIELDS(SeriationLog);
  static std::vector<SeriationLog> Samples() {
    return {{"SERIAT1M", 2, 1, 1, 10000, 6},
            {"SERIAT2M", 7, 3, 4, 1, 1200},
            {"CLUMPING1M", 3, 1, 2, 0, 6},
            {"CLUMPING2M", 12, 2, 11, 0, 5}};
  }
  static constexpr LogObject<SeriationLog> kObjects[] = {
      {'N', &SeriationLog::network}, {'P', &SeriationLog::permutation}};
};

// The current network and permutation fit: equal dimensions and a valid permutation; a
// warning otherwise.
bool Fits(bool twoMode) {
  const net1* N = CurrentNetwork;
  const clu1* P = CurrentPermutation;
  if (!UsableNetwork(N) || !P || P->dimen != N->dimen) {
    return WarnAndFail(twoMode ? kTwoModeNeeded : kOneModeNeeded);
  }
  if (!IsPermutation(P->p, P->dimen)) return WarnAndFail(kNotPermutation);
  return true;
}

// A progress line when more than 10 seconds have passed since the last one: the percentage
// rounded to an integer and the time since start.
void ProgressLine(double percent, double start) {
  if (!ProgressDue()) return;
  ReportLine(IntStr(static_cast<int32_t>(std::lround(percent))) + "% finished. Time spent: " +
             ElapsedTimeText(NowSeconds() - start).substr(0, 50));
}

// The new permutation, labelled and logged, made current.
void MakePermutation(std::vector<int32_t> order, const net1* N, const clu1* P,
                     const std::string& title, std::string_view keyword, int32_t repetitions) {
  const int32_t n = N->dimen;
  clu1* Q = NewPartition(PermutationList, CurrentPermutation, n, false);
  Q->p = std::move(order);
  Q->vsebina = ObjectLabel(
      Q->oznaka_tabele,
      title + " of N" + IntStr(N->oznaka_tabele) + " starting with P" + IntStr(P->oznaka_tabele),
      n);
  WriteSessionLog(SeriationLog{std::string(keyword), Q->oznaka_tabele, N->oznaka_tabele,
                               P->oznaka_tabele, repetitions, n}
                      .Format());
}

Outcome RunSeriation(bool twoMode, int32_t maxRepetitions) {
  if (!Fits(twoMode)) return Outcome::Refused;
  if (maxRepetitions < 1) {
    ShowWarning(kRepetitionsBelowOne);
    return Outcome::Refused;
  }
  const net1* N = CurrentNetwork;
  const clu1* P = CurrentPermutation;
  const std::string title = twoMode ? "2-Mode Seriation" : "1-Mode Seriation";
  const double start = NowSeconds();
  BeginReport(title);
  if (twoMode && !IsTwoModeLines(N)) {
    EndReport();
    return Outcome::NotTwoMode;
  }
  const SeriationParams params{maxRepetitions,
                               [start](double percent) { ProgressLine(percent, start); }};
  SeriationResult r = twoMode ? SeriationTwoMode(*N, P->p, params)
                              : SeriationOneMode(*N, P->p, params);
  ReportLine("Number of repetitions: " + IntStr(r.repetitions));
  if (r.cycle > 0)
    ReportLine("The order repeats every " + IntStr(r.cycle) + " repetitions.");
  MakePermutation(
      std::move(r.order), N, P, title,
      twoMode ? SeriationLog::kTwoModeSeriationKeyword : SeriationLog::kSeriationKeyword,
      maxRepetitions);
  EndReport();
  return Outcome::Made;
}

Outcome RunClumping(bool twoMode) {
  if (!Fits(twoMode)) return Outcome::Refused;
  const net1* N = CurrentNetwork;
  const clu1* P = CurrentPermutation;
  const std::string title = twoMode ? "2-Mode Clumping" : "1-Mode Clumping";
  const double start = NowSeconds();
  BeginReport(title);
  if (twoMode && !IsTwoModeLines(N)) {
    EndReport();
    return Outcome::NotTwoMode;
  }
  const int32_t n = N->dimen;
  const ClumpingProgress progress = [start, n](int32_t position) {
    ProgressLine(static_cast<double>(position) / n * 100, start);
  };
  std::vector<int32_t> order =
      twoMode ? ClumpingTwoMode(*N, P->p, progress) : ClumpingOneMode(*N, P->p, progress);
  MakePermutation(std::move(order), N, P, title,
                  twoMode ? SeriationLog::kTwoModeClumpingKeyword : SeriationLog::kClumpingKeyword,
                  0);
  EndReport();
  return Outcome::Made;
}

// ---------------------------------------------------------------- menu and replay

// Seriation > 1-Mode (Mode1) and 2-Mode (N2Mode3): the repetitions are asked each time,
// starting from 10000.
bool AskSeriation(CommandRun& run) {
  const bool twoMode = run.item == "N2Mode3";
  if (!Fits(twoMode)) return false;
  int32_t repetitions = kDefaultRepetitions;
  if (!InputIntegerInRange(twoMode ? "2-Mode Seriation" : "1-Mode Seriation", kRepetitionsPrompt,
                           repetitions, {1, INT32_MAX}))
    return false;
  const Outcome outcome = RunSeriation(twoMode, repetitions);
  if (outcome == Outcome::NotTwoMode) ShowWarning(kNotTwoModeNetwork);
  return outcome == Outcome::Made;
}

// Clumping > 1-Mode (N1Mode1) and 2-Mode (N2Mode2).
bool AskClumping(CommandRun& run) {
  const bool twoMode = run.item == "N2Mode2";
  if (!Fits(twoMode)) return false;
  const Outcome outcome = RunClumping(twoMode);
  if (outcome == Outcome::NotTwoMode) ShowWarning(kNotTwoModeNetwork);
  return outcome == Outcome::Made;
}

bool RunSeriationLine(const SeriationLog& a, MacroLine& line) {
  // Repetitions that the dialog would not take refuse the line.
  if (a.Seriation() && a.repetitions < 1) return RefuseLineValue(line, kRepetitionsBelowOne);
  const bool twoMode = a.keyword.ends_with("2M");
  const Outcome outcome =
      a.Seriation() ? RunSeriation(twoMode, a.repetitions) : RunClumping(twoMode);
  return outcome == Outcome::Made;
}

constexpr std::string_view kSeriation1Items[] = {"Mode1"};
constexpr std::string_view kSeriation2Items[] = {"N2Mode3"};
constexpr std::string_view kClumping1Items[] = {"N1Mode1"};
constexpr std::string_view kClumping2Items[] = {"N2Mode2"};

const CommandRecord kRecords[] = {
    {.keyword = SeriationLog::kSeriationKeyword,
     .letter = 'P',
     .items = kSeriation1Items,
     .ask = AskSeriation,
     .replay = ReplayLog<SeriationLog, RunSeriationLine>,
     .logCheck = LogArgsCheck<SeriationLog>},
    {.keyword = SeriationLog::kTwoModeSeriationKeyword,
     .letter = 'P',
     .items = kSeriation2Items,
     .ask = AskSeriation,
     .replay = ReplayLog<SeriationLog, RunSeriationLine>,
     .onFailure = ReplayFailure::Ends,
     .logCheck = LogArgsCheck<SeriationLog>},
    {.keyword = SeriationLog::kClumpingKeyword,
     .letter = 'P',
     .items = kClumping1Items,
     .ask = AskClumping,
     .replay = ReplayLog<SeriationLog, RunSeriationLine>,
     .logCheck = LogArgsCheck<SeriationLog>},
    {.keyword = SeriationLog::kTwoModeClumpingKeyword,
     .letter = 'P',
     .items = kClumping2Items,
     .ask = AskClumping,
     .replay = ReplayLog<SeriationLog, RunSeriationLine>,
     .onFailure = ReplayFailure::Ends,
     .logCheck = LogArgsCheck<SeriationLog>},
};

}  // namespace

bool Seriation1Mode(int32_t maxRepetitions) {
  return RunSeriation(false, maxRepetitions) == Outcome::Made;
}
bool Seriation2Mode(int32_t maxRepetitions) {
  return RunSeriation(true, maxRepetitions) == Outcome::Made;
}
bool Clumping1Mode() { return RunClumping(false) == Outcome::Made; }
bool Clumping2Mode() { return RunClumping(true) == Outcome::Made; }

std::span<const CommandRecord> SeriationCommands() { return kRecords; }

}  // namespace omrex

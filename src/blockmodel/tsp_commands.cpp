// The command Travelling Salesman > Run: the permutation of a short closed tour.
#include <cmath>
#include <limits>

#include "blockmodel/blockmodel_commands.h"
#include "blockmodel/tsp_commands.h"
#include "blockmodel/tsp_order.h"
#include "model/core/program_state.h"
#include "model/replay/log_fields.h"
#include "model/core/objects.h"
#include "model/core/random.h"
#include "model/core/sorting.h"
#include "model/replay/replay_record.h"
#include "model/session/command_memory.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

// "P r TSP N P [R,d,a,w,z] (n)": repetitions, diagonal value, additional vertices, value of
// additional lines, value for zero entries.
struct TspLog {
  // Serves both as the keyword in the log line and as the keyword of the command record, so the
  // two cannot drift apart.
  static constexpr std::string_view kKeyword = "TSP";
  // WriteSessionLog's argument fills these members by position, so their order must match the
  // brace list at the end of TravellingSalesmanPermutation.
  int32_t result = 0, network = 0, start = 0;
  int32_t repetitions = 1, diagonal = 10000, additional = 0, additionalValue = 10000,
          zeroValue = 0;
  int32_t dimension = 0;

  static constexpr auto kFields = LogFields(
      fields::Start('P', &TspLog::result), fields::Int(&TspLog::network),
      fields::Int(&TspLog::start), fields::Open('[', ","), fields::SignedInt(&TspLog::repetitions),
      fields::SignedInt(&TspLog::diagonal), fields::SignedInt(&TspLog::additional),
      fields::SignedInt(&TspLog::additionalValue), fields::SignedInt(&TspLog::zeroValue),
      fields::Close(']'), fields::Dim(&TspLog::dimension));
  OMREX_LOG_FIELDS(TspLog);
  // The second sample has negative diagonal and zero-entry values (-7 and -3), which exercises the
  // sign handling of the SignedInt fields.
  static std::vector<TspLog> Samples() {
    return {{2, 1, 1, 1, 10000, 0, 10000, 0, 10}, {5, 2, 3, 20, -7, 2, 500, -3, 34}};
  }
  static constexpr LogObject<TspLog> kObjects[] = {{'N', &TspLog::network},
                                                   {'P', &TspLog::start}};
};

// The value kept in an option item's caption after its prefix (at most 10 characters).
int32_t CaptionInteger(std::string_view item) {
  // Text that does not parse counts as 0, so an unreadable diagonal gives 0 and not the 10000 that
  // TspArgs defaults to.
  int32_t value = 0;
  if (!TryValInt(CodePointPrefix(CommandMemory().CaptionValue(item), 10), value)) value = 0;
  return value;
}

constexpr std::string_view kItems[] = {"rUN3"};
constexpr const char* kNegativeAdditional = "Number of additional vertices must not be negative.";

// Only the repetitions are asked for; the other four values come from the option captions.
// Cancelling the question ends the command before any report or object is made.
bool AskTsp(CommandRun&) {
  int32_t repetitions = 1;
  if (!InputInteger("Number of repetitions", "Input number of repetitions", repetitions))
    return false;
  return TravellingSalesmanPermutation({repetitions, CaptionInteger("Diagonal1"),
                                        CaptionInteger("AdditionalVertices01"),
                                        CaptionInteger("ValueofAdditionalvertice1"),
                                        CaptionInteger("ChangeLinrValue0to01")});
}

// A negative number of additional vertices, which no option takes, refuses the line.
bool RunTsp(const TspLog& a, MacroLine& line) {
  // The upper limit is the largest int32_t, so this refuses negative counts only; a count that is
  // too large is caught by the matrix limit in the run itself.
  if (!LineValuesWithin(line, {a.additional}, IntRange{0, std::numeric_limits<int32_t>::max()},
                        kNegativeAdditional))
    return false;
  // The network and start numbers of the line are not passed on: the run reads CurrentNetwork and
  // CurrentPermutation.
  return TravellingSalesmanPermutation(
      {a.repetitions, a.diagonal, a.additional, a.additionalValue, a.zeroValue});
}

const CommandRecord kRecords[] = {
    {.keyword = TspLog::kKeyword,
     .letter = 'P',
     .items = kItems,
     .ask = AskTsp,
     .replay = ReplayLog<TspLog, RunTsp>,
     .logCheck = LogArgsCheck<TspLog>},
};

}  // namespace

bool TravellingSalesmanPermutation(const TspArgs& a) {
  const net1* N = CurrentNetwork;
  const clu1* S = CurrentPermutation;
  if (N == nullptr || S == nullptr || N->dimen < 1 || S->dimen != N->dimen) {
    return WarnAndFail("Network and Permutation of equal size needed.");
  }
  const int32_t n = N->dimen;
  // The values of p become vertex numbers that index the matrix, so a duplicate or a number
  // outside 1..n must be refused before the tour is built.
  if (!IsPermutation(S->p, n)) return WarnAndFail("This is not a valid Permutation.");
  if (a.additionalVertices < 0) return WarnAndFail(kNegativeAdditional);
  // Summed in 64 bits: 10 vertices and 2147483647 additional ones give 2147483657, which int32_t
  // cannot hold.
  const int64_t m64 = static_cast<int64_t>(n) + a.additionalVertices;
  if (m64 * m64 > kTspMaxMatrixEntries) {
    return WarnAndFail("Network too large: the travelling salesman needs a matrix of " +
                       Int64StrW(m64, 0) + " x " + Int64StrW(m64, 0) + " values.");
  }
  const int32_t m = static_cast<int32_t>(m64);
  // Entry (i, j) lies at (i - 1) * m + j, with i and j from 1. An empty result is the sign of
  // failure.
  std::vector<double> M = TspMatrix(*N, {a.diagonal, a.additionalVertices, a.additionalValue,
                                         a.zeroValue});
  if (M.empty()) return WarnAndFail("Not enough memory for the travelling salesman matrix.");
  Randomize();
  const std::string dashes(33, '-');
  BeginReport("Travelling Salesman Problem");
  ReportLine(dashes);
  ReportLine("Diagonal Value: " + IntStr(a.diagonal));
  ReportLine("Number of Additional Vertices: " + IntStr(a.additionalVertices));
  ReportLine("Value of Additional Lines: " + IntStr(a.additionalValue));
  ReportLine("Change Line Value 0 to: " + IntStr(a.zeroValue));
  ReportLine(dashes);
  // The starting tour is the permutation followed by the additional vertices, from index 1. With n
  // = 4, the permutation 3 1 4 2 and two additional vertices it is 3 1 4 2 5 6.
  std::vector<int32_t> T(static_cast<size_t>(m) + 1);
  for (int32_t i = 1; i <= n; ++i) T[static_cast<size_t>(i)] = S->p[static_cast<size_t>(i)];
  for (int32_t x = n + 1; x <= m; ++x) T[static_cast<size_t>(x)] = x;
  ReportLine(" Starting value: " + RealStr(TspTourLength(M, m, T), 0, 4));
  TspParams params;
  params.repetitions = a.repetitions;
  // Used from the second repetition on, to shuffle the tour; the first one improves the starting
  // tour as given.
  params.random = &ProgramRandom();
  // Progress and the question to stop, between repetitions and within one (a repetition
  // alone may take long on a large matrix).
  RepetitionWatch watch(std::max(a.repetitions, 1));
  params.goOn = [&](int32_t r) { return watch.Before(r); };
  params.goOnScanning = [&](int32_t r, int64_t moves, double length) {
    return watch.Within(r, [&] { return Int64Str(moves) + " moves, tour length " + RealStr(length, 0, 4); });
  };
  // Called only when a repetition is strictly shorter than the best so far, the starting tour
  // included; equal lengths report nothing.
  params.improved = [](int32_t r, double L) {
    ReportLine(" Repetition: " + IntStr(r) + ". New minimum: " + RealStr(L, 0, 4));
  };
  // A stopped search still returns its best tour, so the permutation and the log line below are
  // made in that case too.
  const TspResult r = TspSearch(M, m, T, params);
  if (r.stopped) ReportLine(watch.StoppedLine(r.repetitions));
  // Taken before NewPartition, which is handed CurrentPermutation, so that the label and the log
  // name the permutation the search started from.
  const int32_t startNumber = S->oznaka_tabele;
  clu1* P = NewPartition(PermutationList, CurrentPermutation, n, false);
  int32_t place = 0;
  // Drops the additional vertices and closes the gaps: with n = 4, the tour 1 5 3 2 6 4 becomes 1
  // 3 2 4. The tour holds each of 1..m once, so exactly n places are filled.
  for (int32_t i = 1; i <= m; ++i) {
    const int32_t v = r.tour[static_cast<size_t>(i)];
    if (v <= n) P->p[static_cast<size_t>(++place)] = v;
  }
  P->vsebina = ObjectLabel(P->oznaka_tabele,
                           "Travelling Salesman Problem of N" + IntStr(N->oznaka_tabele) +
                               " starting with P" + IntStr(startNumber),
                           n);
  // A stopped run logs the repetitions it ran.
  WriteSessionLog(TspLog{P->oznaka_tabele, N->oznaka_tabele, startNumber, r.stopped ? r.repetitions : a.repetitions,
                         a.diagonal, a.additionalVertices, a.additionalValue, a.zeroValue, n}
                      .Format());
  // This is the length of the whole closed tour of m vertices, lines to additional vertices
  // included, so it can differ from the length along the saved permutation.
  ReportLine(" Minimum: " + RealStr(r.best, 0, 4));
  EndReport();
  return true;
}

std::span<const CommandRecord> TspCommands() { return kRecords; }

}  // namespace omrex

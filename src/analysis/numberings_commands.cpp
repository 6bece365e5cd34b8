// The numbering and colouring commands: Create Permutation > Depth first, Breadth first,
// Reverse Cuthill-McKee and Core + Degree; Acyclic Network > Create Permutation > Becker's
// Heuristic; Network + Partition > + Permutation > Coloring > Create New and Complete Old.
#include <algorithm>
#include <string>

#include "analysis/numberings.h"
#include "analysis/numberings_commands.h"
#include "model/commands/command_asks.h"
#include "model/core/program_state.h"
#include "model/replay/log_fields.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/random.h"
#include "model/core/sorting.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

constexpr const char* kPermutationSize = "Network and Permutation of equal size needed.";
constexpr const char* kThreeSizes = "Network, Partition and Permutation of equal size needed.";
constexpr const char* kNotPermutation = "This is not a valid Permutation.";
constexpr const char* kNotDirected = "Network must be directed.";

// Takes a pointer, since the commands can run with no current network; after it returns true N may
// be read.
bool UsableNetwork(const net1* N) {
  return N && N->dimen >= 0 && N->vl.size() >= static_cast<size_t>(N->dimen) + 1;
}

// Progress lines at most every 10 seconds, timed from now.
std::function<void(double)> ProgressLines() {
  // start is copied into the returned function, so the clock runs from this call: make the
  // function just before the work it times.
  const double start = NowSeconds();
  return [start](double percent) {
    if (ProgressDue()) ReportProgress(percent, 7, "% finished. Time spent: ", start);
  };
}

std::string Dimension(int32_t n) { return " (" + IntStr(n) + ")"; }

std::string StartRefusal(int32_t n) {
  return "Starting vertex must be between 0 and " + IntStr(n) + ".";
}

// ---------------------------------------------------------------- log lines

// "P r NUMB N [kind mode] (n)": kind 1 depth first, any other breadth first; mode 1 strong,
// any other weak. The command logs 2 for the others.
struct NumbLog {
  static constexpr std::string_view kKeyword = "NUMB";
  int32_t result = 0;
  int32_t network = 0;
  int32_t kind = 1;
  int32_t mode = 1;
  int32_t dimension = 0;

  static constexpr auto kFields =
      LogFields(fields::Start('P', &NumbLog::result), fields::Int(&NumbLog::network),
                fields::Open('['), fields::Int(&NumbLog::kind),
                fields::Int(&NumbLog::mode),
                fields::Close(']'), fields::Dim(&NumbLog::dimension));
  OMREX_LOG_FIELDS(NumbLog);
  static std::vector<NumbLog> Samples() { return {{1, 1, 1, 1, 6}, {4, 2, 2, 2, 1000}}; }
  static constexpr LogObject<NumbLog> kObjects[] = {{'N', &NumbLog::network}};
};

// "P r RCM N start (n)".
struct RcmLog {
  static constexpr std::string_view kKeyword = "RCM";
  int32_t result = 0;
  int32_t network = 0;
  // 0 stands for a random start, which is logged as 0 and not as the vertex drawn, so replaying
  // the line may give another order.
  int32_t start = 0;
  int32_t dimension = 0;

  static constexpr auto kFields =
      LogFields(fields::Start('P', &RcmLog::result), fields::Int(&RcmLog::network),
                fields::Int(&RcmLog::start), fields::Dim(&RcmLog::dimension));
  OMREX_LOG_FIELDS(RcmLog);
  static std::vector<RcmLog> Samples() { return {{1, 1, 0, 6}, {3, 2, 17, 40}}; }
  static constexpr LogObject<RcmLog> kObjects[] = {{'N', &RcmLog::network}};
};

// "C r COLORN N P (n)" and "C r COLORE N P C (n)" (old partition 0: none written).
struct ColoringLog {
  static constexpr std::string_view kNewKeyword = "COLORN";
  static constexpr std::string_view kCompleteKeyword = "COLORE";
  // Held as a member because two commands share this log; it comes first, so every brace list for
  // ColoringLog begins with the keyword.
  std::string keyword = std::string(kNewKeyword);
  int32_t result = 0;
  int32_t network = 0;
  int32_t permutation = 0;
  int32_t partition = 0;
  int32_t dimension = 0;

  // Decides whether the old partition is part of the line: a COLORE line has it between
  // permutation and dimension, a COLORN line goes straight to the dimension.
  static bool WithPartition(const ColoringLog& a) { return a.keyword == kCompleteKeyword; }
  static constexpr auto kFields =
      LogFields(fields::StartKeyword('C', &ColoringLog::result, &ColoringLog::keyword),
                fields::Int(&ColoringLog::network), fields::Int(&ColoringLog::permutation),
                fields::When(&ColoringLog::WithPartition, fields::Int(&ColoringLog::partition)),
                fields::Dim(&ColoringLog::dimension));
  OMREX_LOG_FIELDS(ColoringLog);
  static std::vector<ColoringLog> Samples() {
    return {{std::string(kNewKeyword), 2, 1, 1, 0, 6}, {std::string(kCompleteKeyword), 5, 2, 3, 4, 12}};
  }
};

// "P r NUMBCD N (n)" and "P r BECKER N (n)".
constexpr std::string_view kCoreDegreeKeyword = "NUMBCD";
// Both lines name a network and nothing else to read, so the commands share FromNetworkLog and
// pass the keyword as a value.
constexpr std::string_view kBeckerKeyword = "BECKER";

// ---------------------------------------------------------------- checks

// The current permutation fits the current network: a warning otherwise.
bool PermutationFits(const net1* N) {
  // A missing network or permutation gives the size warning too, and the null tests come before
  // dimen is read.
  const clu1* P = CurrentPermutation;
  if (!UsableNetwork(N) || !P || P->dimen != N->dimen) return WarnAndFail(kPermutationSize);
  // GreedyColoring visits just the vertices listed: the order 1, 1, 3 would leave vertex 2
  // uncoloured, so repeated entries are refused here.
  if (!IsPermutation(P->p, P->dimen)) return WarnAndFail(kNotPermutation);
  return true;
}

// ---------------------------------------------------------------- menu and replay

// Depth first > Strong (Strong4) and Weak (Weak4), Breadth first > Strong (Strong5) and
// Weak (Weak5).
bool AskSearch(CommandRun& run) {
  // Kind and mode are read from the item's name: Weak4 ends in 4 and does not start with Strong,
  // so it runs depth first over all lines. A new item in kSearchItems has to follow this pattern.
  const bool depth = run.item.ends_with('4');
  const bool strong = run.item.starts_with("Strong");
  return SearchNumbering(depth ? SearchKind::DepthFirst : SearchKind::BreadthFirst,
                         strong ? ModeOut : ModeAll);
}

bool RunSearch(const NumbLog& a) {
  return SearchNumbering(a.kind == 1 ? SearchKind::DepthFirst : SearchKind::BreadthFirst, a.mode == 1 ? ModeOut : ModeAll);
}

bool AskRcm(CommandRun&) {
  int32_t start = 0;
  if (!InputIntegerInRange("Starting vertex", "0 - Random vertex", start,
                           {0, NetworkDimensionOr(0)}))
    return false;
  return ReverseCuthillMcKee(start);
}

// The numbering by cores and degrees takes all lines, as its menu item sets them.
bool RunCoreDegree() {
  // Set ahead of the network check, so it changes even when the command then returns false.
  LineDirection = 2;
  return CoreDegreeNumbering();
}

// A starting vertex that the dialog would not take refuses the line.
bool RunRcm(const RcmLog& a, MacroLine& line) {
  // Without a network n is 0, so a start above 0 is refused, and start 0 goes on to a command that
  // returns false.
  const int32_t n = CurrentNetwork ? CurrentNetwork->dimen : 0;
  // Refused here through the macro line; left to ReverseCuthillMcKee it would raise the menu's
  // warning instead.
  if (a.start < 0 || a.start > n) return RefuseLineValue(line, StartRefusal(n));
  return ReverseCuthillMcKee(a.start);
}

// Fits a command without parameters to the signature of .ask; as the function is a template
// argument, each command gets its own instance and the run is ignored.
template <bool (*Command)()>
bool AskNothing(CommandRun&) {
  return Command();
}

bool ReplayColoring(MacroLine& line, const MacroSlotOffsets& o) {
  ColoringLog a;
  ColoringLog::Parse(line, a);
  // The colouring commands take no arguments and read the current objects, so the logged ones are
  // mapped before the call, and a failed mapping stops the replay of the line.
  if (!MapObject('N', a.network, o.firstNetwork) || !MapObject('P', a.permutation, o.permutation))
    return false;
  if (a.keyword == ColoringLog::kNewKeyword) return ColorNetworkByPermutation();
  // Mapped only for COLORE, as a COLORN line carries no partition.
  if (!MapObject('C', a.partition, o.firstPartition)) return false;
  return CompleteColoring();
}

constexpr std::string_view kSearchItems[] = {"Strong4", "Weak4", "Strong5", "Weak5"};
constexpr std::string_view kRcmItems[] = {"ReverseCuthillMcKee1"};
constexpr std::string_view kCoreDegreeItems[] = {"Heuristic1"};
constexpr std::string_view kBeckerItems[] = {"Beckersheuristics1"};
constexpr std::string_view kColorNewItems[] = {"Permutation2"};
constexpr std::string_view kColorCompleteItems[] = {"Continue1"};

// Each record joins two ways to one command: menu items through .ask, which may open a dialog, and
// a log keyword through .replay, which takes the values from the line. Both colouring records
// replay through ReplayColoring, which tells them apart by the keyword.
const CommandRecord kRecords[] = {
    {.keyword = NumbLog::kKeyword,
     .letter = 'P',
     .items = kSearchItems,
     .ask = AskSearch,
     .replay = ReplayLog<NumbLog, RunSearch>,
     .logCheck = LogArgsCheck<NumbLog>},
    {.keyword = RcmLog::kKeyword,
     .letter = 'P',
     .items = kRcmItems,
     .ask = AskRcm,
     .replay = ReplayLog<RcmLog, RunRcm>,
     .logCheck = LogArgsCheck<RcmLog>},
    {.keyword = kCoreDegreeKeyword,
     .letter = 'P',
     .items = kCoreDegreeItems,
     .ask = AskNothing<CoreDegreeNumbering>,
     .replay = ReplayLog<FromNetworkLog, RunCoreDegree, kFromNetworkObjects>,
     .logCheck = LogArgsCheck<FromNetworkLog>},
    {.keyword = kBeckerKeyword,
     .letter = 'P',
     .items = kBeckerItems,
     .ask = AskNothing<BeckerNumbering>,
     .replay = ReplayLog<FromNetworkLog, RunWorker<BeckerNumbering>, kFromNetworkObjects>,
     .logCheck = LogArgsCheck<FromNetworkLog>},
    {.keyword = ColoringLog::kNewKeyword,
     .letter = 'C',
     .items = kColorNewItems,
     .ask = AskNothing<ColorNetworkByPermutation>,
     .replay = ReplayColoring,
     .logCheck = LogArgsCheck<ColoringLog>},
    {.keyword = ColoringLog::kCompleteKeyword,
     .letter = 'C',
     .items = kColorCompleteItems,
     .ask = AskNothing<CompleteColoring>,
     .replay = ReplayColoring,
     .logCheck = LogArgsCheck<ColoringLog>},
};

}  // namespace

// Validates, makes the permutation, then fills, labels and logs it, a sequence the other commands
// vary. Label and log both need P's number, so they follow NewPartition.
bool SearchNumbering(SearchKind kind, uint8_t mode) {
  const net1* N = CurrentNetwork;
  if (!UsableNetwork(N)) return false;
  // Every mode but ModeOut counts as weak and is passed on as ModeAll, so the label, the log and
  // the search agree.
  const bool strong = mode == ModeOut;
  const bool depth = kind == SearchKind::DepthFirst;
  const int32_t n = N->dimen;
  BeginReport("Numbering");
  clu1* P = NewPartition(PermutationList, CurrentPermutation, n, false);
  P->p = SearchNumbers(*N, kind, strong ? ModeOut : ModeAll);
  P->vsebina =
      ObjectLabel(P->oznaka_tabele, std::string(strong ? "Strong " : "Weak ") +
                                        (depth ? "depth " : "breadth ") + "first numbering of N" +
                                        IntStr(N->oznaka_tabele) + Dimension(n));
  WriteSessionLog(NumbLog{P->oznaka_tabele, N->oznaka_tabele, depth ? 1 : 2, strong ? 1 : 2, n}
                      .Format());
  EndReport();
  return true;
}

bool ReverseCuthillMcKee(int32_t start) {
  const net1* N = CurrentNetwork;
  if (!UsableNetwork(N)) return false;
  const int32_t n = N->dimen;
  // CuthillMcKeeOrder would quietly take such a start as random, so it is stopped before the
  // report opens.
  if (start < 0 || start > n) {
    return WarnAndFail(StartRefusal(n));
  }
  BeginReport("Reverse Cuthill-McKee Numbering");
  // Draws are needed only when start is 0 or the network has further components; a connected
  // network with a given start yields the same order each time.
  Randomize();
  std::vector<int32_t> order = CuthillMcKeeOrder(*N, start, ProgramRandom());
  clu1* P = NewPartition(PermutationList, CurrentPermutation, n, false);
  P->p = std::move(order);
  P->vsebina = ObjectLabel(P->oznaka_tabele, "RCM numbering of N" + IntStr(N->oznaka_tabele) +
                                                 " [" + IntStr(start) + "]" + Dimension(n));
  WriteSessionLog(RcmLog{P->oznaka_tabele, N->oznaka_tabele, start, n}.Format());
  EndReport();
  return true;
}

bool ColorNetworkByPermutation() {
  const net1* N = CurrentNetwork;
  if (!PermutationFits(N)) return false;
  const clu1* order = CurrentPermutation;
  const int32_t n = N->dimen;
  BeginReport("Coloring network");
  // GreedyColoring fills only entries that are 0, so the new partition has to begin with zeros.
  clu1* C = NewPartition(PartitionList, CurrentPartition, n, true);
  const int32_t k = GreedyColoring(*N, order->p, C->p);
  C->vsebina = ObjectLabel(C->oznaka_tabele, "Coloring of N" + IntStr(N->oznaka_tabele) +
                                                 " according to P" + IntStr(order->oznaka_tabele) +
                                                 " (" + IntStr(n) + ", col.=" + IntStr(k) + ")");
  WriteSessionLog(
      ColoringLog{std::string(ColoringLog::kNewKeyword), C->oznaka_tabele, N->oznaka_tabele, order->oznaka_tabele, 0, n}
          .Format());
  EndReport();
  return true;
}

bool CompleteColoring() {
  const net1* N = CurrentNetwork;
  const clu1* old = CurrentPartition;
  if (!UsableNetwork(N) || !CurrentPermutation || !old || old->dimen != N->dimen ||
      CurrentPermutation->dimen != N->dimen) {
    return WarnAndFail(kThreeSizes);
  }
  if (!IsPermutation(CurrentPermutation->p, N->dimen)) return WarnAndFail(kNotPermutation);
  const clu1* order = CurrentPermutation;
  const int32_t n = N->dimen;
  BeginReport("Completing coloring using existing Partition");
  // GreedyColoring keeps colours already given, so a clash in the old partition would survive in
  // the new one. A coloured vertex with a loop clashes with itself and is named twice.
  const ColoringConflict conflict = FindColoringConflict(*N, old->p);
  if (conflict.u != 0) {
    ShowMessage("Partition does not represent coloring - vertices " + IntStr(conflict.u) +
                " and " + IntStr(conflict.v) + " have the same color!");
    // The report is already open, so this early return and the next one close it.
    EndReport();
    return false;
  }
  bool uncoloured = false;
  // Stops at the first uncoloured vertex; with none there is nothing to complete, and the command
  // returns false without a new partition.
  for (int32_t i = 1; i <= n && !uncoloured; ++i) uncoloured = old->p[i] < 1;
  if (!uncoloured) {
    ShowMessage("Coloring is OK!");
    EndReport();
    return false;
  }
  clu1* C = NewPartition(PartitionList, CurrentPartition, n, true);
  // A copy, so that the old partition stays as it was. On the path 1-2-3-4 with colours 1, 0, 2, 0
  // and the vertices taken in that order, vertex 2 gets 3, vertex 4 gets 1 and k is 3.
  C->p = old->p;
  const int32_t k = GreedyColoring(*N, order->p, C->p);
  C->vsebina = ObjectLabel(C->oznaka_tabele, "Completed coloring C" + IntStr(old->oznaka_tabele) +
                                                 " of N" + IntStr(N->oznaka_tabele) +
                                                 " according to P" + IntStr(order->oznaka_tabele) +
                                                 " (" + IntStr(n) + ", col.=" + IntStr(k) + ")");
  WriteSessionLog(ColoringLog{std::string(ColoringLog::kCompleteKeyword), C->oznaka_tabele, N->oznaka_tabele, order->oznaka_tabele,
                              old->oznaka_tabele, n}
                      .Format());
  EndReport();
  return true;
}

bool CoreDegreeNumbering() {
  const net1* N = CurrentNetwork;
  if (!UsableNetwork(N)) return false;
  const int32_t n = N->dimen;
  BeginReport("Computing Permutation: Core+Degree");
  LineDirection = ModeAll;
  std::vector<int32_t> order = CoreDegreeOrder(*N, ProgressLines());
  if (n > 1000000) ReportLine(RealStr(100, 7, 2) + "% finished.");
  clu1* P = NewPartition(PermutationList, CurrentPermutation, n, false);
  P->p = std::move(order);
  P->vsebina = ObjectLabel(
      P->oznaka_tabele, " Core + Degree Numbering of N" + IntStr(N->oznaka_tabele) + Dimension(n));
  WriteSessionLog(FromNetworkLog{'P', std::string(kCoreDegreeKeyword), P->oznaka_tabele, N->oznaka_tabele, n}.Format());
  EndReport();
  return true;
}

bool BeckerNumbering() {
  const net1* N = CurrentNetwork;
  if (!UsableNetwork(N)) return false;
  bool edge = false;
  // BeckerOrder lowers in-counts across lines leaving a placed vertex and out-counts across the
  // rest, which needs a direction on each line. The test runs before the report opens.
  N->pool.forEachSlot([&](uint32_t, const lines* l) { edge = edge || (l->i != 0 && l->edge); });
  if (edge) return WarnAndFail(kNotDirected);
  const int32_t n = N->dimen;
  BeginReport("Becker's heuristic for the linear ordering problem");
  BeckerResult r = BeckerOrder(*N, ProgressLines());
  clu1* P = NewPartition(PermutationList, CurrentPermutation, n, false);
  P->p = std::move(r.order);
  ReportLine(RealStr(100, 7, 2) + "% finished.");
  // Each iteration places at least one vertex: the chain 1 to 2 to 3 needs three, three vertices
  // without lines need one. Moving r.order out above leaves this count in r.
  ReportLine(" " + IntStr(r.iterations) + " iterations needed.");
  EndReport();
  P->vsebina = ObjectLabel(P->oznaka_tabele,
                           "Becker's Numbering of N" + IntStr(N->oznaka_tabele) + Dimension(n));
  WriteSessionLog(FromNetworkLog{'P', std::string(kBeckerKeyword), P->oznaka_tabele, N->oznaka_tabele, n}.Format());
  return true;
}

// kRecords has static storage, so the span stays valid for the whole run.
std::span<const CommandRecord> NumberingCommands() { return kRecords; }

}  // namespace omrex

// Remove > Loops, Remove > Multiple Lines, Arcs->Edges > Bidirected only and Bidirected
// Arcs -> Arc: the commands around the line edits of simplify.h.
#include <string>

#include "model/commands/network_command.h"
#include "model/core/network.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "netops/simplify.h"
#include "netops/simplify_commands.h"

namespace omrex {
namespace {

// The records with these two stems are matched by prefix and the replay functions read the three
// letters that follow, so both stems must stay five characters long.
constexpr std::string_view kToEdgesKeyword = "BATOE";
constexpr std::string_view kToArcKeyword = "BATOA";
constexpr std::string_view kToArcMaxKeyword = "BATOAMAX";
constexpr std::string_view kToArcMinKeyword = "BATOAMIN";

constexpr std::string_view kLoopsTitle = "Removing loops";
constexpr std::string_view kMultipleTitle = "Removing multiple lines";
constexpr std::string_view kNoLoops = "No loops.";
constexpr std::string_view kNoMultipleLines = "No multiple lines.";

// With loops set the mode is not looked at. Each enumerator returns from the switch, so the empty
// text is left for a value outside 1..5.
std::string_view SimplifyText(bool loops, MergeRule mode) {
  if (loops) return "Deleted loops in N";
  switch (mode) {
    case MergeRule::Sum: return "Simplification (SUM) of N";
    case MergeRule::Number: return "Simplification (NUM) of N";
    case MergeRule::Min: return "Simplification (MIN) of N";
    case MergeRule::Max: return "Simplification (MAX) of N";
    case MergeRule::Single: return "Simplification (Single Line) of N";
  }
  return {};
}

// Gives both the keyword that SimplifyNetwork logs and the one its record carries in kRecords, so
// a logged line replays with the same rule.
std::string_view SimplifyKeyword(bool loops, MergeRule mode) {
  if (loops) return "DLOOPS";
  switch (mode) {
    case MergeRule::Sum: return "SIMPLS";
    case MergeRule::Number: return "SIMPLD";
    case MergeRule::Min: return "SIMPLMIN";
    case MergeRule::Max: return "SIMPLMAX";
    case MergeRule::Single: return "SIMPLSINGLE";
  }
  return {};
}

// The time-based progress line of the vertex walks, from start.
EditProgress ProgressFrom(double start) {
  // start is captured by value because the returned function outlives this call. The edit calls it
  // every 256 vertices; ProgressDue decides which of those calls write a line.
  return [start](double percent) {
    if (ProgressDue()) ReportProgress(percent, 7, "% finished. Time spent: ", start);
  };
}

// The work of RemoveLoopsAndMultipleLines inside an open report block.
bool RemoveInBlock(net1& N, bool loops, MergeRule mode) {
  const double start = NowSeconds();
  const bool removed = loops ? RemoveLoopLines(N) > 0
                             : MergeMultipleLines(N, mode, ProgressFrom(start)) > 0;
  // Written here because the walk tells its progress only at multiples of 256 vertices: a network
  // of 100 vertices would otherwise show no progress line at all.
  ReportLine(RealStr(100, 7, 2) + "% finished.");
  return removed;
}

// Relies on the enumerators running without a gap from Sum = 1 to Single = 5.
bool ValidMergeRule(MergeRule mode) {
  return mode >= MergeRule::Sum && mode <= MergeRule::Single;
}

}  // namespace

// Opens and closes the report block itself, as no NetworkCommand is built here. The arguments are
// tested first, so a refusal writes nothing.
bool RemoveLoopsAndMultipleLines(kaz& N, bool loops, MergeRule mode) {
  if (!N || (!loops && !ValidMergeRule(mode))) return false;
  BeginReport(std::string(loops ? kLoopsTitle : kMultipleTitle));
  const bool removed = RemoveInBlock(*N, loops, mode);
  EndReport();
  return removed;
}

bool SimplifyNetwork(kaz& N, const SimplifyParams& p) {
  if (!N || (!p.loops && !ValidMergeRule(p.mode))) return false;
  // Built before the edit: with copy it puts the copy into N, so *N below is the network to change
  // and the source keeps its lines.
  NetworkCommand c(N, p.loops ? kLoopsTitle : kMultipleTitle, p.copy);
  const bool removed = RemoveInBlock(*N, p.loops, p.mode);
  // Left before Label and Log, so an unchanged copy leaves no log line. In place the line is still
  // logged: Number and Single have set every value to 1 even when nothing was merged.
  if (!removed && c.Copied()) return c.Abandon();
  if (removed) c.Label(SimplifyText(p.loops, p.mode));
  if (p.log) c.Log(SimplifyKeyword(p.loops, p.mode));
  c.End();
  return removed;
}

bool BidirectedArcsToEdges(kaz& N, const BidirectedParams& p) {
  if (!N || p.mode < PairValue::Sum || p.mode > PairValue::Max) return false;
  NetworkCommand c(N, "Converting bidirectional Arcs to Edges", p.copy);
  const double start = NowSeconds();
  // The number of pairs is not used: unlike in SimplifyNetwork, a network without opposite arcs is
  // still labelled and logged.
  PairOppositeArcs(*N, {.single = false, .value = p.mode}, ProgressFrom(start));
  ReportLine(RealStr(100, 7, 2) + "% finished.");
  static constexpr std::string_view kText[] = {"Bidirected Arcs to Edges (SUM) of N",
                                               "Bidirected Arcs to Edges (MIN) of N",
                                               "Bidirected Arcs to Edges (MAX) of N"};
  static constexpr std::string_view kKeyword[] = {"BATOESUM", "BATOEMIN", "BATOEMAX"};
  // Sum = 1 gives entry 0 and Max = 3 entry 2, so both tables must keep the order of PairValue;
  // the range test at the top keeps the index inside them.
  const auto m = static_cast<size_t>(p.mode) - 1;
  c.Label(kText[m]);
  if (p.log) c.Log(kKeyword[m]);
  return c.End();
}

bool BidirectedArcsToSingleArc(kaz& N, bool copy, KeepArc mode) {
  if (!N || (mode != KeepArc::Max && mode != KeepArc::Min)) return false;
  constexpr std::string_view kTitle = "Transforming Bidirectional Arcs to Single Arc";
  // Refused before anything is copied.
  if (HasMultipleOutLines(*N)) {
    // The command frame is not built yet, so the refusal needs its own report block. An edge
    // beside an arc between the same two vertices is refused too, since an edge leaves both its
    // ends.
    BeginReport(std::string(kTitle));
    ShowMessage("Remove multiple lines first!");
    EndReport();
    return false;
  }
  NetworkCommand c(N, kTitle, copy);
  // With arcs 2->5 of value 3 and 5->2 of value 1, Max keeps the first and Min the second; were
  // both 3, either mode would leave one edge of value 3.
  PairOppositeArcs(*N, {.single = true, .keep = mode});
  if (mode == KeepArc::Max) return c.Finish("Max of Bidirected Arcs of N", kToArcMaxKeyword);
  return c.Finish("Min of Bidirected Arcs of N", kToArcMinKeyword);
}

std::string_view SymmetrizingText(MergeRule mode) {
  switch (mode) {
    case MergeRule::Sum: return "Symmetrizing (SUM) of N";
    case MergeRule::Number: return "Symmetrizing (NUM) of N";
    case MergeRule::Min: return "Symmetrizing (MIN) of N";
    case MergeRule::Max: return "Symmetrizing (MAX) of N";
    case MergeRule::Single: return "Symmetrizing (Single) of N";
  }
  return {};
}

// ---------------------------------------------------------------- records
namespace {

// The choices are template parameters so that each record gets a function of its own. Any false
// from SimplifyNetwork is shown as nothing found.
template <bool loops, MergeRule mode>
bool AskSimplify(CommandRun& run) {
  if (SimplifyNetwork(CurrentNetwork, {.copy = run.AskNewNetwork(), .loops = loops, .mode = mode}))
    return true;
  ShowMessage(std::string(loops ? kNoLoops : kNoMultipleLines));
  return false;
}

// "N r KEY s (n)"; a copy exactly when r and s differ. Nothing removed ends the run only when
// the line asked for a copy; in place the refusal is silent and the run goes on.
template <bool loops, MergeRule mode>
bool RunSimplify(const FromNetworkLog& a) {
  const bool copy = a.result != a.network;
  if (SimplifyNetwork(CurrentNetwork, {.copy = copy, .loops = loops, .mode = mode})) return true;
  if (!copy) return false;
  ShowMessage(std::string(loops ? kNoLoops : kNoMultipleLines));
  return EndLine();
}

// The value rule of a Bidirected only item.
PairValue PairValueOfItem(std::string_view item) {
  // SumValues2 has no test of its own and takes the last return, as would an item newly added to
  // kToEdgesItems.
  if (item == "MinValue1") return PairValue::Min;
  if (item == "MaxValue1") return PairValue::Max;
  return PairValue::Sum;
}

bool AskBidirectedToEdges(CommandRun& run) {
  return BidirectedArcsToEdges(
      CurrentNetwork, {.copy = run.AskNewNetwork(), .mode = PairValueOfItem(run.item)});
}

// BATOESUM, BATOEMIN, BATOEMAX: the rule is read from characters 6 to 8 of the keyword. Any
// other ending names no rule for the edge's value: the line is refused, and the run goes on.
bool ReplayBidirectedToEdges(MacroLine& line, const MacroSlotOffsets& o) {
  // The min keeps substr from throwing on a keyword shorter than five characters; the rule is then
  // empty and the line refused. This comes before MapPlainNetworkLine, so a refused line maps
  // nothing.
  const std::string rule = line.Keyword().substr(std::min<size_t>(5, line.Keyword().size()), 3);
  PairValue mode;
  if (rule == "SUM")
    mode = PairValue::Sum;
  else if (rule == "MIN")
    mode = PairValue::Min;
  else if (rule == "MAX")
    mode = PairValue::Max;
  else
    return RefuseLineValue(line);
  bool copy = false;
  if (!MapPlainNetworkLine(line, o, copy)) return false;
  return BidirectedArcsToEdges(CurrentNetwork, {.copy = copy, .mode = mode});
}

bool AskBidirectedToArc(CommandRun& run) {
  const KeepArc mode = run.item == "MaxValue2" ? KeepArc::Max : KeepArc::Min;
  return BidirectedArcsToSingleArc(CurrentNetwork, run.AskNewNetwork(), mode);
}

// The rule is read from characters 6 to 8 of the keyword, as for BATOE: "MAX" keeps the
// larger arc (BATOAMAX, and BATOA45MAX as older logs spell it); "MIN", and any other ending,
// the smaller.
bool ReplayBidirectedToArc(MacroLine& line, const MacroSlotOffsets& o) {
  const std::string& keyword = line.Keyword();
  const std::string rule = keyword.substr(std::min<size_t>(5, keyword.size()), 3);
  // BATOA45MAX has "45M" at characters 6 to 8, so without the comparison with the whole keyword it
  // would keep the smaller arc.
  const KeepArc mode = rule == "MAX" || keyword == "BATOA45MAX" ? KeepArc::Max : KeepArc::Min;
  bool copy = false;
  if (!MapPlainNetworkLine(line, o, copy)) return false;
  return BidirectedArcsToSingleArc(CurrentNetwork, copy, mode);
}

// The final digit tells like-named items apart: SumValues1 merges multiple lines, SumValues2 makes
// edges; MaxValue1 makes edges, MaxValue2 keeps an arc.
constexpr std::string_view kLoopsItems[] = {"Loops1"};
constexpr std::string_view kSumItems[] = {"SumValues1"};
constexpr std::string_view kNumberItems[] = {"DonotSum1"};
constexpr std::string_view kMinItems[] = {"Min1"};
constexpr std::string_view kMaxItems[] = {"Max2"};
constexpr std::string_view kSingleItems[] = {"SingleLine1"};
constexpr std::string_view kToEdgesItems[] = {"SumValues2", "MinValue1", "MaxValue1"};
constexpr std::string_view kToArcItems[] = {"MinValue2", "MaxValue2"};

// Takes keyword, ask and replay from the same two parameters, so menu, log and replay stay in
// step. For loops the mode has no effect.
template <bool loops, MergeRule mode>
CommandRecord SimplifyRecord(std::span<const std::string_view> items) {
  return {.keyword = SimplifyKeyword(loops, mode),
          .letter = 'N',
          .items = items,
          .ask = AskSimplify<loops, mode>,
          .replay = ReplayLog<FromNetworkLog, RunSimplify<loops, mode>, kFromNetworkObjects>,
          .logCheck = LogArgsCheck<FromNetworkLog>};
}

// Only the BATOA record sets onFailure, so its refusal of multiple lines counts as
// ReplayFailure::Ends; the other records keep the default.
const CommandRecord kRecords[] = {
    SimplifyRecord<true, MergeRule::Sum>(kLoopsItems),
    SimplifyRecord<false, MergeRule::Sum>(kSumItems),
    SimplifyRecord<false, MergeRule::Number>(kNumberItems),
    SimplifyRecord<false, MergeRule::Min>(kMinItems),
    SimplifyRecord<false, MergeRule::Max>(kMaxItems),
    SimplifyRecord<false, MergeRule::Single>(kSingleItems),
    {.keyword = kToEdgesKeyword,
     .letter = 'N',
     .prefix = true,
     .items = kToEdgesItems,
     .ask = AskBidirectedToEdges,
     .replay = ReplayBidirectedToEdges,
     .logCheck = LogArgsCheck<FromNetworkLog>},
    {.keyword = kToArcKeyword,
     .letter = 'N',
     .prefix = true,
     .items = kToArcItems,
     .ask = AskBidirectedToArc,
     .replay = ReplayBidirectedToArc,
     .onFailure = ReplayFailure::Ends,
     .logCheck = LogArgsCheck<FromNetworkLog>},
};

}  // namespace

std::span<const CommandRecord> SimplifyCommands() { return kRecords; }

}  // namespace omrex

// Remove > all Edges, all Arcs, Triangle, Lines with Value, all Arcs from each Vertex except,
// and Line Values > Replace Arc Values with Ranks: the commands around line_removal.h.
#include <string>
#include <vector>

#include "model/replay/log_fields.h"
#include "model/commands/network_command.h"
#include "model/commands/network_reports.h"
#include "model/commands/vector_ops.h"
#include "model/core/network.h"
#include "model/replay/replay_record.h"
#include "model/session/command_memory.h"
#include "model/session/dialogs.h"
#include "model/session/options.h"
#include "model/session/sessionlog.h"
#include "model/text/text_routines.h"
#include "netops/line_removal.h"
#include "netops/line_removal_commands.h"

namespace omrex {
namespace {

// The same constants are used to write the log lines and to register the records for replay.
// Changing one would leave existing logs with a keyword that no record here has.
constexpr std::string_view kEdgesKeyword = "REMEDG";
constexpr std::string_view kArcsKeyword = "REMARC";
constexpr std::string_view kUpperKeyword = "REMUPPER";
constexpr std::string_view kLowerKeyword = "REMLOWER";
constexpr std::string_view kBelowKeyword = "REMLINL";
constexpr std::string_view kAboveKeyword = "REMLINH";
constexpr std::string_view kIntervalKeyword = "REMLININT";
constexpr std::string_view kKeepKeyword = "REMLINVALVERT";
constexpr std::string_view kRankKeyword = "RANKARCS";

// A value in a label: four decimals, or eight significant digits in exponent form when the
// Options ask for the scientific format and the value is tiny or huge.
std::string LabelValue(double x) { return FormatReal(0, 4, 8, x, EpsilonE4); }
// The same in a log line, with fourteen digits in exponent form, and exact: a value that the
// short form would change is written with the digits that read back to it.
std::string LogValue(double x) { return LogRealText(FormatReal(0, 4, 14, x, EpsilonE4), x); }

// The frame around a removal: copy or in place, the edit, label and log line.
template <class Edit>
bool RemoveInFrame(kaz& N, std::string_view title, bool copy, Edit&& edit, std::string_view text,
                   std::string_view keyword) {
  // The frame comes first, so that with copy the edit receives the new network. The edit's count
  // is not used: a removal that finds no line is still labelled and logged as a success.
  NetworkCommand c(N, title, copy);
  edit(*N);
  c.Label(text);
  c.Log(keyword);
  return c.End();
}

// "N r REMLINL s x (n)", REMLINH and "N r REMLININT s x y (n)". The values are read to the
// next blank, so signs and exponents are kept.
struct ValueLog {
  // One struct serves three keywords, so the keyword read from the line is kept to tell them
  // apart, both for the optional field y and in RunValues.
  std::string keyword;
  // Equal result and source mean the removal was done in place; different numbers mean it was done
  // on a copy.
  int32_t result = 0;
  int32_t source = 0;
  double x = 0;
  double y = 0;  // REMLININT's upper limit
  int32_t dimension = 0;

  // Decides whether a line has the second value. For REMLINL and REMLINH it is absent and y keeps
  // its 0.
  static bool Interval(const ValueLog& a) { return a.keyword == kIntervalKeyword; }
  // The order here is the order of the fields in the line. The keyword has to stand before the
  // conditional field, whose test reads it.
  static constexpr auto kFields = LogFields(
      fields::StartKeyword('N', &ValueLog::result, &ValueLog::keyword),
      fields::Int(&ValueLog::source), fields::PlainReal(&ValueLog::x, &LogValue),
      fields::When(&ValueLog::Interval, fields::PlainReal(&ValueLog::y, &LogValue)),
      fields::Dim(&ValueLog::dimension));
  OMREX_LOG_FIELDS(ValueLog);
  // The samples cover the forms that are easy to lose: a negative value, 0.1 + 0.2, which four
  // decimals would change to 0.3, the tiny 1e-9, an in-place run (2 from 2) and the interval with
  // its extra value.
  static std::vector<ValueLog> Samples() {
    return {{"REMLINL", 3, 2, -0.5, 0, 20},
            {"REMLINH", 2, 2, 1234567.25, 0, 8},
            {"REMLINH", 4, 1, 0.1 + 0.2, 0, 8},
            {"REMLINL", 5, 1, 1e-9, 0, 3},
            {"REMLININT", 6, 1, -3.0, 2.5, 10}};
  }
  static constexpr LogObject<ValueLog> kObjects[] = {{'N', &ValueLog::source}};
};

// The frame of a removal by value: the lines s chooses go, and the line logs the values.
bool RemoveByValue(bool copy, const ValueSelection& s, std::string_view title,
                   std::string_view text, ValueLog log) {
  // The caller must have checked that CurrentNetwork is set, and passes log with only the keyword
  // and the values filled in.
  NetworkCommand c(CurrentNetwork, title, copy);
  RemoveLinesByValue(*c.Net(), s);
  c.Label(text);
  // The network numbers are taken from the open frame, since only then is it settled which network
  // holds the result.
  log.result = c.Result();
  log.source = c.Source();
  log.dimension = c.Net()->dimen;
  // The line is written with ValueLog's own field list, the one it is parsed with on replay, so
  // the writing and reading forms cannot drift apart.
  WriteSessionLog(log.Format());
  return c.End();
}

}  // namespace

bool RemoveEdgesOrArcs(kaz& N, const EdgesOrArcsParams& p) {
  if (!N) return false;
  const std::string_view text = p.edges ? "Removed edges of N" : "Removed arcs of N";
  if (!p.log) {
    // Without log there is no frame, so copying and labelling are done by hand. The source number
    // must be read before ExtendNetwork, as N may stand for the copy afterwards.
    const int32_t source = N->oznaka_tabele;
    if (p.copy) ExtendNetwork(N, 0, true);
    RemoveLinesOfKind(*N, p.edges);
    N->vsebina = NetworkLabel(N->oznaka_tabele, text, source, {}, N->dimen);
    return true;
  }
  return RemoveInFrame(
      N, p.edges ? "Removing Edges" : "Removing Arcs", p.copy,
      [&](net1& M) { RemoveLinesOfKind(M, p.edges); }, text,
      p.edges ? kEdgesKeyword : kArcsKeyword);
}

// Edges and loops belong to neither triangle and stay, so removing both triangles in turn still
// leaves them in the network.
bool RemoveTriangle(kaz& N, bool copy, Triangle which) {
  if (!N) return false;
  const bool upper = which == Triangle::Upper;
  return RemoveInFrame(
      N, "Removing Triangle", copy, [&](net1& M) { RemoveTriangleArcs(M, which); },
      upper ? "Removed upper triangle of N" : "Removed lower triangle of N",
      upper ? kUpperKeyword : kLowerKeyword);
}

bool RemoveLinesInInterval(bool copy, ValueInterval limits) {
  if (!CurrentNetwork) return false;
  const ValueSelection s{.kind = ValueSelection::Kind::Interval,
                         .lower = limits.lower,
                         .upper = limits.upper};
  // The label shows the limits in short form, -3 and 2.5 as [-3.0000, 2.5000], while the
  // comparison uses them unrounded. A limit with more decimals can therefore look different in the
  // label from the one applied.
  return RemoveByValue(copy, s, "Removing lines within interval",
                       "Removed lines with values within interval [" + LabelValue(limits.lower) +
                           ", " + LabelValue(limits.upper) + "] in N",
                       {.keyword = std::string(kIntervalKeyword), .x = limits.lower,
                        .y = limits.upper});
}

bool RemoveLinesBelowValue(bool copy, double x) {
  if (!CurrentNetwork) return false;
  const ValueSelection s{.kind = ValueSelection::Kind::Below, .threshold = x};
  // A line whose value equals x is kept, as it also is by the removal of higher values. Running
  // both commands with the same x leaves exactly the lines of value x, NaN values aside.
  return RemoveByValue(copy, s, "Removing lines with low values",
                       "Removed lines with values lower than " + LabelValue(x) + " in N",
                       {.keyword = std::string(kBelowKeyword), .x = x});
}

bool RemoveLinesAboveValue(bool copy, double x) {
  if (!CurrentNetwork) return false;
  const ValueSelection s{.kind = ValueSelection::Kind::Above, .threshold = x};
  return RemoveByValue(copy, s, "Removing lines with high values",
                       "Removed lines with values higher than " + LabelValue(x) + " in N",
                       {.keyword = std::string(kAboveKeyword), .x = x});
}

namespace {

// The check shared by the two arc commands: false for a network with an edge; lines gets
// the number of lines.
bool DirectedLines(const net1& N, int64_t& lines) {
  // The count is stored before the edge test, so it is set even when the network is refused. A
  // network without lines has no edge and passes.
  lines = CountLines(&N);
  return !HasEdge(N);
}

// The order can come from a cast number in a log line. Any other value would be described as
// descending in the texts while the raw number went to the sort, so it is refused first.
bool ValidOrder(RingOrder order) {
  return order == RingOrder::Ascending || order == RingOrder::Descending;
}

}  // namespace

bool KeepExtremeArcsAroundVertices(const KeepExtremeParams& p) {
  if (!CurrentNetwork || !ValidOrder(p.order)) return false;
  int64_t m = 0;
  // The test comes before the frame opens, so a refused network is neither copied nor sorted, and
  // nothing is logged.
  if (!DirectedLines(*CurrentNetwork, m)) return false;
  if (m == 0) return true;  // nothing to sort or keep
  const bool ascending = p.order == RingOrder::Ascending;
  NetworkCommand c(CurrentNetwork,
                   ascending ? "Sorting and removing arcs with highest values"
                             : "Sorting and removing arcs with lowest values",
                   p.copy);
  // The direction of the sort decides which arcs survive, since the first k in each ring are kept.
  // For arcs of 5, 1 and 3 with k = 2, ascending order reads 1, 3, 5 and drops 5; descending reads
  // 5, 3, 1 and drops 1.
  SortVertexRingsByValue(m, static_cast<uint8_t>(p.order));
  // With k = 0 no arc goes, but the rings stay sorted by value and the command is still labelled
  // and logged.
  KeepFirstArcsAroundVertices(*CurrentNetwork, p.k, p.ties);
  c.Label(std::string(ascending ? "Arcs with Lowest " : "Arcs with Highest ") + IntStr(p.k) +
          " Values around Vertices in N");
  // The three arguments must follow the order of KeepLog's fields after the source: k, order,
  // ties. Keeping the 5 highest with ties writes " 5 2 1".
  c.Log(kKeepKeyword, " " + IntStr(p.k) + " " + IntStr(static_cast<int32_t>(p.order)) + " " +
                             (p.ties ? "1" : "0"));
  return c.End();
}

bool RankArcsAroundVertices(bool copy, RingOrder order) {
  if (!CurrentNetwork || !ValidOrder(order)) return false;
  int64_t m = 0;
  if (!DirectedLines(*CurrentNetwork, m)) return false;
  // Success, although nothing is done: false would make the callers show the warning about a
  // directed network.
  if (m == 0) return true;
  const bool ascending = order == RingOrder::Ascending;
  NetworkCommand c(CurrentNetwork,
                   ascending ? "Sorting in and ranking arcs in ascending order"
                             : "Sorting and ranking arcs in descending order",
                   copy);
  // Ranks are positions in the sorted rings, so the sort must come first. Descending, the values
  // 9, 7, 7, 4 become 1, 2, 2, 4, and rank 1 is the highest value; ascending, it is the lowest.
  SortVertexRingsByValue(m, static_cast<uint8_t>(order));
  RankArcsInRings(*CurrentNetwork);
  c.Label(std::string("Ranking Outgoing Arcs around Vertices in ") +
          (ascending ? "Ascending" : "Descending") + " Order according to Line Values in N");
  // The order is logged because the ranks depend on it; replay casts it back to RingOrder.
  c.Log(kRankKeyword, " " + IntStr(static_cast<int32_t>(order)));
  return c.End();
}

// ---------------------------------------------------------------- records
namespace {

constexpr std::string_view kDirected = "Network must be directed.";
// Both threshold commands read and write the hint under this one name, so a value entered for
// lower than is offered next for higher than.
constexpr std::string_view kThresholdItem = "lineswithvalue1";

// The choice is a template parameter because a record stores a plain function, which can carry no
// argument of its own.
template <bool edges>
bool AskEdgesOrArcs(CommandRun& run) {
  return RemoveEdgesOrArcs(CurrentNetwork, {.copy = run.AskNewNetwork(), .edges = edges});
}
template <bool edges>
bool RunEdgesOrArcs(const FromNetworkLog& a) {
  // As with the other replays from a network, a result number that differs from the source number
  // asks for a copy.
  return RemoveEdgesOrArcs(CurrentNetwork, {.copy = a.result != a.network, .edges = edges});
}

template <Triangle which>
bool AskTriangle(CommandRun& run) {
  return RemoveTriangle(CurrentNetwork, run.AskNewNetwork(), which);
}
template <Triangle which>
bool RunTriangle(const FromNetworkLog& a) {
  return RemoveTriangle(CurrentNetwork, a.result != a.network, which);
}

// The threshold of lower than / higher than, pre-filled from the Lines with Value item and
// written back there with FormatReal after each use.
template <bool below>
bool AskThreshold(CommandRun& run) {
  double x = CommandMemory().HintReal(kThresholdItem);
  // Cancelling leaves before the question about a new network and before the hint is rewritten, so
  // the earlier threshold is offered again next time.
  if (!InputReal(std::string("Remove lines with ") + (below ? "low" : "high") + " values",
                 "Input threshold value:", x, 6))
    return false;
  const bool copy = run.AskNewNetwork();
  const bool ok = below ? RemoveLinesBelowValue(copy, x) : RemoveLinesAboveValue(copy, x);
  // The hint is kept in the short form of the label: after a removal with 1.23456 the next dialog
  // offers 1.2346, although the removal itself used the full value. It is written whether or not
  // the removal succeeded.
  CommandMemory().SetHint(kThresholdItem, LabelValue(x));
  return ok;
}

bool AskInterval(CommandRun& run) {
  std::vector<std::string> values = {"0.000000", "0.000000"};
  double lower = 0, upper = 0;
  if (!AskCheckedFields("Remove Interval of Lines", {"Lower Limit", "Upper Limit"}, values,
                        [&](const std::vector<std::string>& v) -> std::string {
                          // The lower limit has to be parsed first, because the upper one is
                          // tested against it. Both checks write into the captured variables,
                          // which hold the accepted limits once the dialog closes. Equal limits
                          // are accepted: 2 and 2 remove just the lines of value 2.
                          if (!TryValDouble(v[0], lower)) return "Input Lower Limit.";
                          if (!TryValDouble(v[1], upper) || upper < lower)
                            return "Input Upper Limit (larger or equal to Lower Limit).";
                          return {};
                        }))
    return false;
  return RemoveLinesInInterval(run.AskNewNetwork(), {lower, upper});
}

bool RunValues(const ValueLog& a) {
  const bool copy = a.result != a.source;
  if (a.keyword == kIntervalKeyword) {
    // An upper limit below the lower one (which the dialog does not take) names an empty
    // interval: nothing is removed.
    return RemoveLinesInInterval(copy, {a.x, a.y});
  }
  // Three records share this function. After the interval and REMLINL are dealt with, only REMLINH
  // is left for the last return.
  if (a.keyword == kBelowKeyword) return RemoveLinesBelowValue(copy, a.x);
  return RemoveLinesAboveValue(copy, a.x);
}

// "N r REMLINVALVERT s k order ties (n)".
struct KeepLog {
  int32_t result = 0;
  int32_t source = 0;
  int32_t k = 0;
  // Holds the number of a RingOrder value, 1 ascending or 2 descending, and is cast to that type
  // on replay.
  int32_t order = 1;
  int32_t ties = 0;
  int32_t dimension = 0;

  // k is read as a signed number, so a line with a negative k still parses, and order is limited
  // to 1 and 2. The sequence must match what KeepExtremeArcsAroundVertices writes.
  static constexpr auto kFields =
      LogFields(fields::Start('N', &KeepLog::result, kKeepKeyword), fields::Int(&KeepLog::source),
                fields::SignedInt(&KeepLog::k), fields::Int(&KeepLog::order, 1, 2),
                fields::Int(&KeepLog::ties), fields::Dim(&KeepLog::dimension));
  OMREX_LOG_FIELDS(KeepLog);
  // The samples include k = 0, an in-place run (3 from 3) with ties, and k = MissingValue, the
  // largest number the dialog accepts.
  static std::vector<KeepLog> Samples() {
    return {{2, 1, 0, 1, 0, 6}, {3, 3, 5, 2, 1, 1000000}, {4, 1, MissingValue, 1, 1, 9}};
  }
};

// "N r RANKARCS s order (n)".
struct RankLog {
  int32_t result = 0;
  int32_t source = 0;
  int32_t order = 1;
  int32_t dimension = 0;

  // The limits 1 and 2 on order are the two values of RingOrder, so the cast in ReplayRank gives a
  // named value.
  static constexpr auto kFields =
      LogFields(fields::Start('N', &RankLog::result, kRankKeyword), fields::Int(&RankLog::source),
                fields::Int(&RankLog::order, 1, 2), fields::Dim(&RankLog::dimension));
  OMREX_LOG_FIELDS(RankLog);
  static std::vector<RankLog> Samples() { return {{2, 1, 1, 6}, {5, 5, 2, 40}}; }
};

template <RingOrder order>
bool AskKeep(CommandRun& run) {
  const bool lowest = order == RingOrder::Ascending;
  const std::string which = lowest ? "lowest" : "highest";
  // The dialog starts at 0, which keeps all arcs, so accepting it unchanged sorts the rings
  // without removing anything.
  int32_t k = 0;
  if (!InputIntegerInRange("Sort and keep k " + which + " lines",
                           "How many " + which + " output arcs to keep, 0 - keep all", k,
                           {0, MissingValue}))
    return false;
  // Ties are not asked for in a dialog: the state of this menu item at the time of the run
  // decides, and the log line records it so that replay does not depend on the menu.
  const bool ties = CommandMemory().Checked("Keeplineswithvaluesequaltothekthvalue1");
  if (KeepExtremeArcsAroundVertices(
          {.copy = run.AskNewNetwork(), .k = k, .order = order, .ties = ties}))
    return true;
  return WarnAndFail(std::string(kDirected));
}

// The order of a replayed arc command is 1 or 2, the only ones the sort has; k is any
// number (none above 0 keeps all arcs, as 0 does) and the ties flag is true for any number
// but 0. A network with an edge is refused with the menu's warning, and the run goes on.
bool ReplayKeep(MacroLine& line, const MacroSlotOffsets& o) {
  KeepLog a;
  KeepLog::Parse(line, a);
  bool copy = false;
  // Turns the numbers of the log line into networks of this session, shifted by the offset of the
  // replay, and sets copy. If that fails, the command is not run.
  if (!MapNetworkSource(a.result, a.source, o.firstNetwork, copy)) return false;
  if (KeepExtremeArcsAroundVertices({.copy = copy,
                                     .k = a.k,
                                     .order = static_cast<RingOrder>(a.order),
                                     .ties = a.ties != 0}))
    return true;
  return WarnAndFail(std::string(kDirected));
}

template <RingOrder order>
bool AskRank(CommandRun& run) {
  if (RankArcsAroundVertices(run.AskNewNetwork(), order)) return true;
  return WarnAndFail(std::string(kDirected));
}

bool ReplayRank(MacroLine& line, const MacroSlotOffsets& o) {
  RankLog a;
  RankLog::Parse(line, a);
  bool copy = false;
  // The source must be settled before the ranking, which works on CurrentNetwork and is told only
  // whether to copy.
  if (!MapNetworkSource(a.result, a.source, o.firstNetwork, copy)) return false;
  if (RankArcsAroundVertices(copy, static_cast<RingOrder>(a.order))) return true;
  return WarnAndFail(std::string(kDirected));
}

constexpr std::string_view kEdgesItems[] = {"Edges1"};
constexpr std::string_view kArcsItems[] = {"Arcs1"};
constexpr std::string_view kUpperItems[] = {"Upper1"};
constexpr std::string_view kLowerItems[] = {"Lower1"};
constexpr std::string_view kBelowItems[] = {"lowerthan1"};
constexpr std::string_view kAboveItems[] = {"higherthan1"};
constexpr std::string_view kIntervalItems[] = {"withininterval1"};
// The digits at the end keep item names apart: Ascending1 keeps arcs and Ascending2 ranks them,
// while Ascending3 belongs to the sort of line values around vertices.
constexpr std::string_view kKeepItems[] = {"Ascending1", "Descending1"};
constexpr std::string_view kRankItems[] = {"Ascending2", "Descending2"};
// Gives the shared threshold its starting text 0. The name must equal kThresholdItem, or the
// dialogs would read another entry. It is attached to the lower than record alone, though the
// higher than command uses the same hint.
constexpr MenuItemStart kThresholdMemory[] = {{"lineswithvalue1", 0, "0"}};

// One record covers both menu items, so the item chosen is looked at here. Anything but
// Descending1 runs the ascending form, which keeps the lowest values.
bool AskKeepItem(CommandRun& run) {
  return run.item == "Descending1" ? AskKeep<RingOrder::Descending>(run)
                                   : AskKeep<RingOrder::Ascending>(run);
}
// Works like AskKeepItem: a new item added to kRankItems would rank in ascending order until it is
// given a branch here.
bool AskRankItem(CommandRun& run) {
  return run.item == "Descending2" ? AskRank<RingOrder::Descending>(run)
                                   : AskRank<RingOrder::Ascending>(run);
}

// For each keyword, the log type in replay and logCheck must be the one whose fields the command
// writes. The two arc commands have replay functions of their own instead of ReplayLog, because
// they answer a refusal with the menu's warning.
const CommandRecord kRecords[] = {
    {.keyword = kEdgesKeyword,
     .letter = 'N',
     .items = kEdgesItems,
     .ask = AskEdgesOrArcs<true>,
     .replay = ReplayLog<FromNetworkLog, RunEdgesOrArcs<true>, kFromNetworkObjects>,
     .logCheck = LogArgsCheck<FromNetworkLog>},
    {.keyword = kArcsKeyword,
     .letter = 'N',
     .items = kArcsItems,
     .ask = AskEdgesOrArcs<false>,
     .replay = ReplayLog<FromNetworkLog, RunEdgesOrArcs<false>, kFromNetworkObjects>,
     .logCheck = LogArgsCheck<FromNetworkLog>},
    {.keyword = kUpperKeyword,
     .letter = 'N',
     .items = kUpperItems,
     .ask = AskTriangle<Triangle::Upper>,
     .replay = ReplayLog<FromNetworkLog, RunTriangle<Triangle::Upper>, kFromNetworkObjects>,
     .logCheck = LogArgsCheck<FromNetworkLog>},
    {.keyword = kLowerKeyword,
     .letter = 'N',
     .items = kLowerItems,
     .ask = AskTriangle<Triangle::Lower>,
     .replay = ReplayLog<FromNetworkLog, RunTriangle<Triangle::Lower>, kFromNetworkObjects>,
     .logCheck = LogArgsCheck<FromNetworkLog>},
    {.keyword = kBelowKeyword,
     .letter = 'N',
     .items = kBelowItems,
     .ask = AskThreshold<true>,
     .replay = ReplayLog<ValueLog, RunValues>,
     .memory = kThresholdMemory,
     .logCheck = LogArgsCheck<ValueLog>},
    {.keyword = kAboveKeyword,
     .letter = 'N',
     .items = kAboveItems,
     .ask = AskThreshold<false>,
     .replay = ReplayLog<ValueLog, RunValues>,
     .logCheck = LogArgsCheck<ValueLog>},
    {.keyword = kIntervalKeyword,
     .letter = 'N',
     .items = kIntervalItems,
     .ask = AskInterval,
     .replay = ReplayLog<ValueLog, RunValues>,
     .logCheck = LogArgsCheck<ValueLog>},
    {.keyword = kKeepKeyword,
     .letter = 'N',
     .items = kKeepItems,
     .ask = AskKeepItem,
     .replay = ReplayKeep,
     .logCheck = LogArgsCheck<KeepLog>},
    {.keyword = kRankKeyword,
     .letter = 'N',
     .items = kRankItems,
     .ask = AskRankItem,
     .replay = ReplayRank,
     .logCheck = LogArgsCheck<RankLog>},
};

}  // namespace

std::span<const CommandRecord> LineRemovalCommands() { return kRecords; }

}  // namespace omrex

// The commands Extract SubNetwork(s) by a partition or a cluster, Extract 2-Mode Network,
// Remove Selected Vertices, Reorder Network and Add Arcs from a Vertex to a Cluster and
// back.
#include <algorithm>

#include "analysis/subnetworks.h"
#include "analysis/subnetworks_commands.h"
#include "model/replay/log_fields.h"
#include "model/commands/network_command.h"
#include "model/core/intervals.h"
#include "model/core/memory_status.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/sorting.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

// Runs the commands that cut a network down to chosen vertices, split it by class, renumber it or
// add arcs around a cluster. A menu choice goes through an Ask function that collects the input, a
// log line through a Run function that gets it from a parsed log record, and both end in the same
// command function. That function checks its objects, builds and labels the result, writes a
// session log line from the matching Log struct and leaves the result as the current network. The
// functions share CurrentNetwork, CurrentPartition, CurrentCluster and CurrentPermutation, so
// source numbers and sizes are read before these are replaced or cut down. The record table near
// the end ties keywords and menu items to the functions.
constexpr std::string_view kExtractKeyword = "EXT";
constexpr std::string_view kExtractAllKeyword = "EXTNETALL";
constexpr std::string_view kExtractTwoModeKeyword = "EXT2M";
constexpr std::string_view kRemoveVerticesKeyword = "REMVERT";
constexpr std::string_view kExtractClusterKeyword = "EXTS";
constexpr std::string_view kReorderKeyword = "REOR";
constexpr std::string_view kVertexClusterKeyword = "VERTCLUST";
constexpr std::string_view kClusterVertexKeyword = "CLUSTVERT";

constexpr const char* kEqualSize = "Network and Partition of equal size needed.";
constexpr const char* kClusterTooBig = "Vertex number in Cluster too big.";
constexpr const char* kBadVertex = "Input Vertex Number or (part of) Vertex Label.";

// "N r EXT s C [list] i (m)": i 1 a new network, 0 in place; replay takes any i but 0 as 1.
struct ExtractLog {
  // Equals source when the extraction was done in place, as in the second sample, where both are 1
  // and newNetwork is 0.
  int32_t result = 0;
  int32_t source = 0;
  int32_t partition = 0;
  std::string list;
  int32_t newNetwork = 0;
  int32_t dimension = 0;

  // The order here is the order of the values on the log line, independent of the member order, so
  // changing it changes the log format.
  static constexpr auto kFields = LogFields(
      fields::Start('N', &ExtractLog::result, kExtractKeyword), fields::Int(&ExtractLog::source),
      fields::Int(&ExtractLog::partition), fields::List(&ExtractLog::list),
      fields::Int(&ExtractLog::newNetwork), fields::Dim(&ExtractLog::dimension));
  OMREX_LOG_FIELDS(ExtractLog);
  // The samples fill the members by position, so a member moved or inserted above must be moved
  // here too. The first one stands for "N 2 EXT 1 1 [1-3,6] 1 (40)".
  static std::vector<ExtractLog> Samples() {
    return {{2, 1, 1, "[1-3,6]", 1, 40}, {1, 1, 2, "[1-*]", 0, 0}};
  }
  // Pairs an object letter with the member that holds its number. The Run functions ignore these
  // numbers and work on the current objects.
  static constexpr LogObject<ExtractLog> kObjects[] = {
      {'N', &ExtractLog::source}, {'C', &ExtractLog::partition}};
};

// "N r EXTNETALL s C [list] (m)".
struct ExtractAllLog {
  // The number of the last network made, since one log line stands for the whole series; it is the
  // source's own number when no class was selected.
  int32_t result = 0;
  int32_t source = 0;
  int32_t partition = 0;
  std::string list;
  int32_t dimension = 0;

  static constexpr auto kFields =
      LogFields(fields::Start('N', &ExtractAllLog::result, kExtractAllKeyword),
                fields::Int(&ExtractAllLog::source), fields::Int(&ExtractAllLog::partition),
                fields::List(&ExtractAllLog::list), fields::Dim(&ExtractAllLog::dimension));
  OMREX_LOG_FIELDS(ExtractAllLog);
  static std::vector<ExtractAllLog> Samples() { return {{4, 1, 1, "[1,3]", 12}, {1, 1, 3, "[2-*]", 6}}; }
  static constexpr LogObject<ExtractAllLog> kObjects[] = {
      {'N', &ExtractAllLog::source}, {'C', &ExtractAllLog::partition}};
};

// "N r EXTS s S i (m)" and "N r REOR s P (n)": a source and one more object number, EXTS
// with the new-network digit.
struct ObjectLog {
  // The keyword is data here because EXTS and REOR share this record; it also decides whether the
  // new-network digit belongs to the line.
  std::string keyword;
  int32_t result = 0;
  int32_t source = 0;
  int32_t object = 0;
  // Reorder passes -1, which stays off the line because WithNewNetwork is false for REOR: the
  // third sample stands for "N 3 REOR 1 2 (6)".
  int32_t newNetwork = -1;  // EXTS only
  int32_t dimension = 0;

  static bool WithNewNetwork(const ObjectLog& a) { return a.keyword == kExtractClusterKeyword; }
  static constexpr auto kFields =
      LogFields(fields::StartKeyword('N', &ObjectLog::result, &ObjectLog::keyword),
                fields::Int(&ObjectLog::source), fields::Int(&ObjectLog::object),
                fields::When(&ObjectLog::WithNewNetwork, fields::Int(&ObjectLog::newNetwork)),
                fields::Dim(&ObjectLog::dimension));
  OMREX_LOG_FIELDS(ObjectLog);
  static std::vector<ObjectLog> Samples() {
    return {{"EXTS", 2, 1, 1, 1, 3}, {"EXTS", 1, 1, 2, 0, 5}, {"REOR", 3, 1, 2, -1, 6}};
  }
  // The source network and the object of the command's kind.
  template <char Kind>
  static constexpr LogObject<ObjectLog> kObjects[] = {{'N', &ObjectLog::source},
                                                      {Kind, &ObjectLog::object}};
};

// "N r REMVERT s [list] i (m)": i as for EXT.
struct RemoveLog {
  int32_t result = 0;
  int32_t source = 0;
  std::string list;
  int32_t newNetwork = 0;
  int32_t dimension = 0;

  static constexpr auto kFields =
      LogFields(fields::Start('N', &RemoveLog::result, kRemoveVerticesKeyword),
                fields::Int(&RemoveLog::source), fields::List(&RemoveLog::list),
                fields::Int(&RemoveLog::newNetwork), fields::Dim(&RemoveLog::dimension));
  OMREX_LOG_FIELDS(RemoveLog);
  static std::vector<RemoveLog> Samples() { return {{2, 1, "[1-3,6,10-15]", 1, 20}, {1, 1, "[]", 0, 6}}; }
  static constexpr LogObject<RemoveLog> kObjects[] = {{'N', &RemoveLog::source}};
};

// "N r EXT2M s C [rows] [cols] (m)".
struct TwoModeLog {
  int32_t result = 0;
  int32_t source = 0;
  int32_t partition = 0;
  // Either list may name the same class: the second sample has class 1 in both the rows and the
  // columns.
  std::string rows, cols;
  int32_t dimension = 0;

  static constexpr auto kFields =
      LogFields(fields::Start('N', &TwoModeLog::result, kExtractTwoModeKeyword),
                fields::Int(&TwoModeLog::source), fields::Int(&TwoModeLog::partition),
                fields::List(&TwoModeLog::rows), fields::List(&TwoModeLog::cols),
                fields::Dim(&TwoModeLog::dimension));
  OMREX_LOG_FIELDS(TwoModeLog);
  static std::vector<TwoModeLog> Samples() {
    return {{2, 1, 1, "[1]", "[2-3]", 7}, {5, 2, 3, "[1,4]", "[1]", 12}};
  }
  static constexpr LogObject<TwoModeLog> kObjects[] = {
      {'N', &TwoModeLog::source}, {'C', &TwoModeLog::partition}};
};

// "N r VERTCLUST s S [v] (n)" and CLUSTVERT.
struct ArcsLog {
  // VERTCLUST or CLUSTVERT. RunArcs reads the direction of the arcs from it, so one handler serves
  // both commands.
  std::string keyword;
  int32_t result = 0;
  int32_t source = 0;
  int32_t cluster = 0;
  int32_t vertex = 0;
  int32_t dimension = 0;

  // The vertex is a plain number between literal brackets, not an interval list, hence Open and
  // Close around an Int field.
  static constexpr auto kFields = LogFields(
      fields::StartKeyword('N', &ArcsLog::result, &ArcsLog::keyword), fields::Int(&ArcsLog::source),
      fields::Int(&ArcsLog::cluster), fields::Open('['), fields::Int(&ArcsLog::vertex),
      fields::Close(']'), fields::Dim(&ArcsLog::dimension));
  OMREX_LOG_FIELDS(ArcsLog);
  static std::vector<ArcsLog> Samples() {
    return {{"VERTCLUST", 2, 1, 1, 4, 10}, {"CLUSTVERT", 3, 2, 1, 1, 5}};
  }
  static constexpr LogObject<ArcsLog> kObjects[] = {
      {'N', &ArcsLog::source}, {'S', &ArcsLog::cluster}};
};

// Vertices are numbered from 1 and slot 0 is spare, so n vertices need n + 1 entries. An empty
// network passes with one entry; testing dimen for a negative value first keeps the cast to size_t
// meaningful.
bool UsableNetwork(const net1* N) {
  return N && N->dimen >= 0 && N->vl.size() >= static_cast<size_t>(N->dimen) + 1;
}

// Callers index C->p by vertex number up to dimen without further checks, so both the declared
// size and the real array length are tested here. A null network or partition gives false.
bool SameSize(const net1* N, const clu1* C) {
  return UsableNetwork(N) && C && C->dimen == N->dimen &&
         C->p.size() >= static_cast<size_t>(N->dimen) + 1;
}

// The integers of the list within lo..hi, as ascending disjoint ranges.
std::vector<std::pair<int64_t, int64_t>> SelectedRanges(const IntervalList& list, int64_t lo, int64_t hi) {
  std::vector<std::pair<int64_t, int64_t>> ranges;
  for (const IntervalNode* p = list.Head(); p; p = p->next) {
    // Clipping to lo..hi bounds open-ended intervals such as [2-*]. With lo 2 and hi 6, the list
    // [1-3,6] becomes 2..3 and 6..6; an interval wholly outside gives a > b and is dropped.
    const int64_t a = std::max<int64_t>(lo, p->lo), b = std::min<int64_t>(hi, p->hi);
    if (a <= b) ranges.push_back({a, b});
  }
  // Merging compares a range with the last merged one alone, which is enough only when the ranges
  // come in ascending order of their start.
  std::sort(ranges.begin(), ranges.end());
  std::vector<std::pair<int64_t, int64_t>> merged;
  for (const auto& r : ranges) {
    // The + 1 joins touching ranges as well as overlapping ones: 1..3 and 4..5 become 1..5.
    // Without merging, a class named twice in the list would be counted and extracted twice. The
    // 64-bit ends keep the + 1 from overflowing at the largest 32-bit value.
    if (!merged.empty() && r.first <= merged.back().second + 1)
      merged.back().second = std::max(merged.back().second, r.second);
    else
      merged.push_back(r);
  }
  return merged;
}

// ---------------------------------------------------------------- menu and replay

constexpr std::string_view kClustersItem = "Partition2";  // remembers the cluster list

// The dialog in front of EXT and EXTNETALL.
bool AskExtractSubnetwork(CommandRun& run) {
  // Both extraction commands share this dialog and are told apart by the menu item. Only EXT can
  // work in place, so the new-network question is skipped for EXTNETALL.
  const bool union_ = run.item == kClustersItem;
  const bool newNetwork = union_ ? run.AskNewNetwork() : true;
  std::string answer = CommandMemory().Hint(kClustersItem);
  if (!AskClusterList("Select clusters", "Example: 1-3,6,10-15", answer)) return false;
  // Stored before the command runs, so the typed list is offered again even when the extraction is
  // refused. Both commands remember it under the same key.
  CommandMemory().SetHint(kClustersItem, answer);
  const std::string list = "[" + answer + "]";
  return union_ ? ExtractSubnetworkByPartition(CurrentNetwork, CurrentPartition, list, newNetwork)
                : ExtractInducedSubnetworks(CurrentNetwork, CurrentPartition, list);
}

bool RunExtract(ExtractLog& a) {
  // The record is not const because the list asked for while a macro plays takes the place of the
  // recorded one. A false answer stops before anything is made.
  if (!AskClusterListIfPlaying(a.list)) return false;
  return ExtractSubnetworkByPartition(CurrentNetwork, CurrentPartition, a.list, a.newNetwork != 0);
}

bool RunExtractAll(ExtractAllLog& a) {
  if (!AskClusterListIfPlaying(a.list)) return false;
  return ExtractInducedSubnetworks(CurrentNetwork, CurrentPartition, a.list);
}

bool AskExtractByCluster(CommandRun& run) {
  return ExtractSubnetworkByCluster(CurrentNetwork, CurrentCluster, run.AskNewNetwork());
}

bool RunExtractByCluster(const ObjectLog& a) {
  return ExtractSubnetworkByCluster(CurrentNetwork, CurrentCluster, a.newNetwork != 0);
}

constexpr std::string_view kRemoveItem = "selectedvertices1";

bool AskRemoveVertices(CommandRun& run) {
  const bool newNetwork = run.AskNewNetwork();
  std::string answer = CommandMemory().Hint(kRemoveItem);
  if (!AskClusterList("Select vertices to remove", "Example: 1-3,6,10-15", answer)) return false;
  // The brackets are added for the command and the log, while the hint keeps the bare answer,
  // which is what the dialog shows next time. The hint is stored only after a successful removal.
  if (!RemoveVertices("[" + answer + "]", newNetwork)) return false;
  CommandMemory().SetHint(kRemoveItem, answer);
  return true;
}

bool RunRemoveVertices(const RemoveLog& a) {
  return RemoveVertices(a.list, a.newNetwork != 0);
}

constexpr std::string_view kRowsItem = "asTwo1";
// Serves only as a memory key in this command: kTwoModeItems lists asTwo1 alone, while
// kTwoModeMemory declares both keys, one for each input field.
constexpr std::string_view kColsItem = "toGEDCOM1";

bool AskExtract2Mode(CommandRun&) {
  std::vector<std::string> values = {CommandMemory().Hint(kRowsItem), CommandMemory().Hint(kColsItem)};
  if (!InputQuery1("Extracting 2-Mode Network",
                   {"Clusters for the first mode (rows)\nExample: 1-3,6,10-15",
                    "Clusters for the second mode (cols)\nExample: 1-3,6,10-15"},
                   values))
    return false;
  // Done before the answers are remembered and bracketed, so the hints, the lists used and the log
  // line all carry the same text.
  SpacesToCommas(values[0]);
  SpacesToCommas(values[1]);
  CommandMemory().SetHint(kRowsItem, values[0]);
  CommandMemory().SetHint(kColsItem, values[1]);
  return Extract2ModeByPartition("[" + values[0] + "]", "[" + values[1] + "]");
}

bool RunExtract2Mode(const TwoModeLog& a) {
  return Extract2ModeByPartition(a.rows, a.cols);
}

bool AskReorder(CommandRun&) { return ReorderNetwork(CurrentNetwork); }

bool RunReorder() {
  return ReorderNetwork(CurrentNetwork);
}

template <bool fromVertex>
bool AskArcs(CommandRun&) {
  int32_t v = 1;
  if (!InputVertexOfNetwork(v, "Select vertex")) return false;
  return AddArcsVertexCluster(v, fromVertex);
}

// The vertex may be replaced by the user's choice while a macro plays, so the range test comes
// after the question. With no current network the test is skipped and AddArcsVertexCluster gives
// the warning.
bool RunArcs(ArcsLog& a, MacroLine& line) {
  if (PlayingMacro && !InputVertexOfNetwork(a.vertex, "Select vertex")) return EndLine();
  // A vertex that the network does not have refuses the line, as the dialog refuses it.
  if (CurrentNetwork && (a.vertex < 1 || a.vertex > CurrentNetwork->dimen))
    return RefuseLineValue(line, kBadVertex);
  return AddArcsVertexCluster(a.vertex, a.keyword == kVertexClusterKeyword);
}

constexpr std::string_view kExtractItems[] = {"Partition2"};
constexpr std::string_view kExtractAllItems[] = {"ExtractSubNetworksintoSeparateNetworks1"};
constexpr std::string_view kClusterItems[] = {"Cluster3"};
constexpr std::string_view kRemoveItems[] = {"selectedvertices1"};
constexpr MenuItemStart kRemoveMemory[] = {{"selectedvertices1", 0, ""}};
constexpr std::string_view kTwoModeItems[] = {"asTwo1"};
constexpr MenuItemStart kTwoModeMemory[] = {{"asTwo1", 0, ""}, {"toGEDCOM1", 0, ""}};
constexpr std::string_view kReorderItems[] = {"Network2"};
constexpr std::string_view kToClusterItems[] = {"ArcsfromVertextoCluster1"};
constexpr std::string_view kFromClusterItems[] = {"ArcsfromClustertoVertex1"};

bool CheckObjectLog(std::string& failure) { return LogArgsCheck<ObjectLog>(failure); }
bool CheckArcsLog(std::string& failure) { return LogArgsCheck<ArcsLog>(failure); }

// The ask function serves the menu and the replay function the log. EXTS and REOR share a log
// struct, so each names its own object letter, S or P; VERTCLUST and CLUSTVERT share both struct
// and Run function.
const CommandRecord kRecords[] = {
    {.keyword = kExtractKeyword,
     .letter = 'N',
     .items = kExtractItems,
     .ask = AskExtractSubnetwork,
     .replay = ReplayLog<ExtractLog, RunExtract>,
     .logCheck = LogArgsCheck<ExtractLog>},
    {.keyword = kExtractAllKeyword,
     .letter = 'N',
     .items = kExtractAllItems,
     .ask = AskExtractSubnetwork,
     .replay = ReplayLog<ExtractAllLog, RunExtractAll>,
     .logCheck = LogArgsCheck<ExtractAllLog>},
    {.keyword = kExtractTwoModeKeyword,
     .letter = 'N',
     .items = kTwoModeItems,
     .ask = AskExtract2Mode,
     .replay = ReplayLog<TwoModeLog, RunExtract2Mode>,
     .memory = kTwoModeMemory,
     .logCheck = LogArgsCheck<TwoModeLog>},
    {.keyword = kRemoveVerticesKeyword,
     .letter = 'N',
     .items = kRemoveItems,
     .ask = AskRemoveVertices,
     .replay = ReplayLog<RemoveLog, RunRemoveVertices>,
     .memory = kRemoveMemory,
     .logCheck = LogArgsCheck<RemoveLog>},
    {.keyword = kExtractClusterKeyword,
     .letter = 'N',
     .items = kClusterItems,
     .ask = AskExtractByCluster,
     .replay = ReplayLog<ObjectLog, RunExtractByCluster, ObjectLog::kObjects<'S'>>,
     .onFailure = ReplayFailure::Ends,
     .logCheck = CheckObjectLog},
    {.keyword = kReorderKeyword,
     .letter = 'N',
     .items = kReorderItems,
     .ask = AskReorder,
     .replay = ReplayLog<ObjectLog, RunReorder, ObjectLog::kObjects<'P'>>,
     .logCheck = CheckObjectLog},
    {.keyword = kVertexClusterKeyword,
     .letter = 'N',
     .items = kToClusterItems,
     .ask = AskArcs<true>,
     .replay = ReplayLog<ArcsLog, RunArcs>,
     .logCheck = CheckArcsLog},
    {.keyword = kClusterVertexKeyword,
     .letter = 'N',
     .items = kFromClusterItems,
     .ask = AskArcs<false>,
     .replay = ReplayLog<ArcsLog, RunArcs>,
     .logCheck = CheckArcsLog},
};

}  // namespace

// N is a reference to the caller's network pointer and is set to the result, while C is a copy of
// the pointer and still names the source partition after NewPartition has been given
// CurrentPartition. The new partition is made for both the in-place and the new-network form.
bool ExtractSubnetworkByPartition(kaz& N, const clu1* C, const std::string& list, bool newNetwork) {
  if (!SameSize(N, C)) return WarnAndFail(kEqualSize);
  // Read first because N may refer to a different network by the time the label and the log line
  // are written.
  const int32_t source = N->oznaka_tabele;
  BeginReport("Extracting Subnetwork according to Partition");
  const KeptVertices kept = VerticesInClusterList(*N, C->p, list);
  // R stays equal to N for the in-place form, so the labelling, logging and assignment below serve
  // both forms.
  kaz R = N;
  if (newNetwork)
    BuildInducedSubnetwork(*N, ProgramNetworks(), R, kept, true);
  else
    KeepVerticesInPlace(N, kept);
  const std::string partition = IntStr(C->oznaka_tabele);
  R->vsebina = NetworkLabel(R->oznaka_tabele, "Extracting N", source,
                            " according to C" + partition + " " + list, kept.m);
  WriteSessionLog(ExtractLog{R->oznaka_tabele, source, C->oznaka_tabele, list, newNetwork ? 1 : 0,
                             kept.m}
                      .Format());
  N = R;
  // The classes of the kept vertices, in vertex order.
  clu1* P = NewPartition(PartitionList, CurrentPartition, kept.m, true);
  // C->p still has the source's size while P has only kept.m entries, so values move from the old
  // number to the new. If vertices 2 and 5 are kept, P->p[1] takes C->p[2] and P->p[2] takes
  // C->p[5].
  for (size_t v = 1; v < kept.newNumber.size(); ++v)
    if (const int32_t w = kept.newNumber[v]) P->p[static_cast<size_t>(w)] = C->p[v];
  P->vsebina = ObjectLabel(
      P->oznaka_tabele,
      "Extracting from C" + partition + " vertices determined by C" + partition + " " + list,
      kept.m);
  EndReport();
  return true;
}

// Makes one network and one constant partition for each selected class number between the smallest
// and largest class in use. The refusals come before the report is opened, so they leave nothing
// half made. N ends as the last network of the series.
bool ExtractInducedSubnetworks(kaz& N, const clu1* C, const std::string& list) {
  if (!SameSize(N, C)) return WarnAndFail(kEqualSize);
  // Bound to the network itself, not to the pointer N, so it still means the source after N is set
  // to the last result.
  const net1& source = *N;
  const int32_t n = source.dimen;
  const int32_t partition = C->oznaka_tabele;
  // Starting values for a minimum and a maximum. With no vertices lo stays above hi, every range
  // is clipped away and count is 0.
  int64_t lo = MissingValue, hi = -MissingValue;
  for (int32_t v = 1; v <= n; ++v) {
    lo = std::min<int64_t>(lo, C->p[static_cast<size_t>(v)]);
    hi = std::max<int64_t>(hi, C->p[static_cast<size_t>(v)]);
  }
  const IntervalList selected(list);
  const std::vector<std::pair<int64_t, int64_t>> ranges = SelectedRanges(selected, lo, hi);
  int64_t count = 0;
  // Both ends of a range count: classes 1..3 and 6..6 give 3 + 1 = 4 networks, including any class
  // number in between that no vertex has.
  for (const auto& r : ranges) count += r.second - r.first + 1;
  // Every selected class number makes a network and a partition, empty when no vertex has
  // it: many more than there are vertices are made only when asked for, and when they fit.
  if (count > C->dimen &&
      !AskYesNo("The selected clusters give " + Int64Str(count) +
                " subnetworks, more than the Partition has vertices. Extract all of them?"))
    return false;
  const int64_t available = AvailableMemory();
  // Reckons 1024 bytes for each subnetwork, whatever its size. A negative available amount skips
  // the test.
  if (available >= 0 && static_cast<long double>(count) * 1024 > static_cast<long double>(available)) {
    return WarnAndFail("Not enough memory!");
  }
  BeginReport("Extracting Subnetworks induced by each selected Cluster");
  // Succeeds without making anything: the log names the source as its own result, with its full
  // size, and N is left alone. Returning here also guarantees that networks is not empty when its
  // last element is taken below.
  if (count == 0) {
    WriteSessionLog(ExtractAllLog{source.oznaka_tabele, source.oznaka_tabele, partition, list, n}.Format());
    EndReport();
    return true;
  }
  // The vertices by class, in vertex order within a class.
  std::vector<int32_t> byClass(static_cast<size_t>(n));
  for (int32_t v = 1; v <= n; ++v) byClass[static_cast<size_t>(v - 1)] = v;
  // Stability keeps vertex numbers ascending within a class, on which the numbering below depends.
  // Classes 2, 1, 2, 1 for vertices 1 to 4 give the order 2, 4, 1, 3.
  std::stable_sort(byClass.begin(), byClass.end(), [&](int32_t a, int32_t b) {
    return C->p[static_cast<size_t>(a)] < C->p[static_cast<size_t>(b)];
  });
  // Each vertex of a selected class knows its network and its number there; the networks
  // are made in the order of their class numbers, then their lines in one pass.
  std::vector<int32_t> networkOf(static_cast<size_t>(n) + 1, -1), number(static_cast<size_t>(n) + 1, 0);
  std::vector<kaz> networks;
  const std::string induced = " induced by C" + IntStr(partition) + " [";
  for (const auto& range : ranges) {
    for (int64_t c = range.first; c <= range.second; ++c) {
      // The cast loses nothing, since the ranges were clipped to values found in the 32-bit
      // partition.
      const auto value = static_cast<int32_t>(c);
      // Binary search for the first vertex of the class. When no vertex has it, member points at a
      // larger class or the end, both loops over the class do nothing, and an empty network is
      // made.
      auto member = std::lower_bound(byClass.begin(), byClass.end(), value, [&](int32_t v, int32_t x) {
        return C->p[static_cast<size_t>(v)] < x;
      });
      int32_t m = 0, first = 0;
      for (auto it = member; it != byClass.end() && C->p[static_cast<size_t>(*it)] == value; ++it) {
        networkOf[static_cast<size_t>(*it)] = static_cast<int32_t>(networks.size());
        number[static_cast<size_t>(*it)] = ++m;
        // Vertices of the source's first mode have the lowest numbers, so they also come first
        // within the class, and a count is enough to describe the new first mode.
        if (source.dimen2 > 0 && *it <= source.dimen2) ++first;
      }
      kaz R = nullptr;
      // The two-mode rule: with dimen2 3 and a class of vertices 2, 3 and 5, m is 3 and first is
      // 2. If the class were just 2 and 3, first would equal m and the result would be 1-mode.
      NewNetwork(R, m, first == m ? 0 : first);
      ClearNetworkArrays(R);
      R->mulnet = source.mulnet;
      for (auto it = member; it != byClass.end() && C->p[static_cast<size_t>(*it)] == value; ++it)
        SetVertexData(R, number[static_cast<size_t>(*it)], source.vd[static_cast<size_t>(*it)]);
      R->vsebina = NetworkLabel(R->oznaka_tabele, "Subnetwork of N", source.oznaka_tabele,
                                induced + IntStr(value) + "]", m);
      networks.push_back(R);
      clu1* P = NewPartition(PartitionList, CurrentPartition, m, true);
      // Filling starts at 1 because the partition is indexed by vertex and slot 0 stands for none.
      std::fill(P->p.begin() + 1, P->p.end(), value);
      P->vsebina = ObjectLabel(P->oznaka_tabele, "Cluster=" + IntStr(value), m);
    }
  }
  ForEachLine(&source, [&](const lines* l) {
    // Keeps the lookups below within their arrays, provided a line's i is not greater than its j.
    if (l->i < 1 || l->j > n) return;
    const int32_t k = networkOf[static_cast<size_t>(l->i)];
    // A line survives only when both ends are in the same selected class; -1 marks a vertex of a
    // class that was not selected.
    if (k < 0 || k != networkOf[static_cast<size_t>(l->j)]) return;
    int32_t tail = 0, head = 0;
    // Membership could be tested on i and j in either order, but the copy needs the true tail and
    // head so that an arc keeps its direction.
    ArcEnds(l, tail, head);
    AddLine(networks[static_cast<size_t>(k)],
            LineLike(l, number[static_cast<size_t>(tail)], number[static_cast<size_t>(head)]));
  });
  const kaz last = networks.back();
  WriteSessionLog(ExtractAllLog{last->oznaka_tabele, source.oznaka_tabele, partition, list, last->dimen}.Format());
  N = last;
  EndReport();
  return true;
}

bool ExtractSubnetworkByCluster(kaz& N, const skupina* S, bool newNetwork) {
  if (!UsableNetwork(N) || !S) return WarnAndFail("Network and Cluster needed.");
  const int32_t source = N->oznaka_tabele;
  BeginReport("Extracting Subnetwork according to Cluster");
  kaz R = N;
  // A cluster member outside the network makes either form return false. R is then not used, N
  // keeps its value and no log line is written.
  const bool ok = newNetwork ? SubnetworkOfCluster(*N, *S, ProgramNetworks(), R, true) : KeepClusterInPlace(N, *S);
  if (ok) {
    R->vsebina = NetworkLabel(R->oznaka_tabele, "Extracting N", source,
                              " according to Cluster" + IntStr(S->oznaka_tabele), R->dimen);
    WriteSessionLog(ObjectLog{std::string(kExtractClusterKeyword), R->oznaka_tabele, source,
                              S->oznaka_tabele, newNetwork ? 1 : 0, R->dimen}
                        .Format());
    N = R;
  } else {
    ShowWarning(kClusterTooBig);
  }
  // Reached after a failure too, so the report opened above is always closed.
  EndReport();
  return ok;
}

bool RemoveVertices(const std::string& list, bool newNetwork) {
  kaz& N = CurrentNetwork;
  if (!UsableNetwork(N)) return false;
  // Kept because the in-place form shrinks N->dimen, while the partition below still covers the
  // original vertices.
  const int32_t n = N->dimen;
  const int32_t source = N->oznaka_tabele;
  BeginReport("Removing selected Vertices from Network");
  clu1* P = NewPartition(PartitionList, CurrentPartition, n, true);
  const IntervalList removed(list);
  std::vector<uint8_t> keep(static_cast<size_t>(n) + 1, 0);
  // The list names vertex numbers here, not classes, and says what goes, so the test is negated to
  // give the keep flags.
  for (int32_t v = 1; v <= n; ++v) keep[static_cast<size_t>(v)] = !removed.Contains(v);
  const KeptVertices kept = NumberKeptVertices(*N, keep);
  kaz R = N;
  if (newNetwork)
    BuildInducedSubnetwork(*N, ProgramNetworks(), R, kept, true);
  else
    KeepVerticesInPlace(N, kept);
  // Unlike the extraction by partition, P has the size of the source: 1 for a kept vertex, 0 for a
  // removed one. Removing vertex 2 of 3 gives 1, 0, 1.
  for (int32_t v = 1; v <= n; ++v) P->p[static_cast<size_t>(v)] = kept.newNumber[static_cast<size_t>(v)] > 0;
  const std::string text = "Removing vertices " + list + " from N";
  R->vsebina = NetworkLabel(R->oznaka_tabele, text, source, "", kept.m);
  P->vsebina = ObjectLabel(P->oznaka_tabele, text + IntStr(source), n);
  WriteSessionLog(RemoveLog{R->oznaka_tabele, source, list, newNetwork ? 1 : 0, kept.m}.Format());
  N = R;
  EndReport();
  return true;
}

// Numbers the row vertices 1..r and the column vertices r+1..r+c, so r is also the size of the
// first mode. A vertex whose class is in both lists appears twice, and lines within one side alone
// are dropped.
bool Extract2ModeByPartition(const std::string& rows, const std::string& cols) {
  const net1* N = CurrentNetwork;
  const clu1* C = CurrentPartition;
  if (!SameSize(N, C)) return WarnAndFail(kEqualSize);
  const int32_t n = N->dimen;
  BeginReport("Extracting 2-Mode Network according to Partition");
  const IntervalList rowList(rows), colList(cols);
  std::vector<int32_t> rowNum(static_cast<size_t>(n) + 1, 0), colNum(static_cast<size_t>(n) + 1, 0);
  int32_t r = 0, c = 0;
  // Rows and columns are numbered independently. With classes 1, 2, 1, 3 for vertices 1 to 4, rows
  // [1] and cols [2-3], vertices 1 and 3 become rows 1 and 2, and vertices 2 and 4 get column
  // numbers 1 and 2.
  for (int32_t v = 1; v <= n; ++v)
    if (rowList.Contains(C->p[static_cast<size_t>(v)])) rowNum[static_cast<size_t>(v)] = ++r;
  for (int32_t v = 1; v <= n; ++v)
    if (colList.Contains(C->p[static_cast<size_t>(v)])) colNum[static_cast<size_t>(v)] = ++c;
  clu1* P = NewPartition(PartitionList, CurrentPartition, r + c, true);
  for (int32_t v = 1; v <= n; ++v) {
    const auto u = static_cast<size_t>(v);
    if (rowNum[u]) P->p[static_cast<size_t>(rowNum[u])] = C->p[u];
    // Column numbers are shifted by r to follow the rows: in the example vertex 4 is column 2 and
    // becomes vertex 2 + 2 = 4 of the result.
    if (colNum[u]) P->p[static_cast<size_t>(r + colNum[u])] = C->p[u];
  }
  kaz X = nullptr;
  NewNetwork(X, r + c, r);
  ClearNetworkArrays(X);
  X->mulnet = N->mulnet;
  ForEachLine(N, [&](const lines* l) {
    if (l->i < 1 || l->j > n) return;
    int32_t t = 0, h = 0;
    ArcEnds(l, t, h);
    const auto ut = static_cast<size_t>(t), uh = static_cast<size_t>(h);
    int32_t from = 0, to = 0;
    // Tail as row and head as column is tried first, so a line that fits both ways, between
    // vertices that are on both sides, is added once and not twice.
    if (rowNum[ut] && colNum[uh]) {
      from = rowNum[ut];
      to = r + colNum[uh];
    } else if (rowNum[uh] && colNum[ut]) {
      // The tail is the column here, so the new line runs from column to row and keeps its
      // direction: an arc from 4 to 3 in the example becomes one from 4 to 2.
      from = r + colNum[ut];
      to = rowNum[uh];
    } else {
      return;
    }
    AddLine(X, LineLike(l, from, to));
  });
  for (int32_t v = 1; v <= n; ++v) {
    const auto u = static_cast<size_t>(v);
    datav* own = u < N->vd.size() ? N->vd[u] : nullptr;
    if (rowNum[u]) SetVertexData(X, rowNum[u], own);
    if (!colNum[u]) continue;
    // A vertex on one side only shares the source's record, and one without a record passes on
    // null, as there is nothing to copy.
    if (!rowNum[u] || !own) {
      SetVertexData(X, r + colNum[u], own);
      continue;
    }
    // A vertex on both sides: its column copy gets a record of its own.
    datav* d = NewVertexDataFrom(*own);
    // The description is held through a pointer, so a new string is needed too; otherwise a change
    // made through one copy could show in the other.
    if (own->opis) d->opis = std::make_shared<std::string>(*own->opis);
    SetVertexData(X, r + colNum[u], d);
  }
  const std::string partition = IntStr(C->oznaka_tabele);
  WriteSessionLog(TwoModeLog{X->oznaka_tabele, N->oznaka_tabele, C->oznaka_tabele, rows, cols, r + c}.Format());
  X->vsebina = ObjectLabel(X->oznaka_tabele,
                           "2-Mode Network obtained from N" + IntStr(N->oznaka_tabele) +
                               " according to C" + partition + " " + rows + " " + cols,
                           r + c);
  P->vsebina = ObjectLabel(P->oznaka_tabele,
                           "Extracting from C" + partition + " vertices determined by C" +
                               partition + " " + rows + " " + cols,
                           r + c);
  CurrentNetwork = X;
  EndReport();
  return true;
}

// The permutation lists old vertices by new position: p[i] is the vertex that becomes number i.
// The result is a new network that shares the source's vertex-data records.
bool ReorderNetwork(kaz& N) {
  const clu1* P = CurrentPermutation;
  if (!UsableNetwork(N) || !P || P->dimen != N->dimen) return WarnAndFail("Cannot Reorder.");
  const int32_t n = N->dimen;
  // The array length is tested before IsPermutation. A true permutation guarantees that the loop
  // below fills each inv entry exactly once, so no line end is mapped to 0.
  if (P->p.size() < static_cast<size_t>(n) + 1 || !IsPermutation(P->p, n)) {
    return WarnAndFail("This is not a valid Permutation.");
  }
  const net1& old = *N;
  BeginReport("Reordering");
  kaz R = nullptr;
  NewNetwork(R, n, old.dimen2);
  ClearNetworkArrays(R);
  R->mulnet = old.mulnet;
  std::vector<int32_t> inv(static_cast<size_t>(n) + 1, 0);
  for (int32_t i = 1; i <= n; ++i) {
    const auto v = static_cast<size_t>(P->p[static_cast<size_t>(i)]);
    SetVertexData(R, i, old.vd[v]);
    // Lines need the opposite direction, from old number to new. For p = 3, 1, 2 this gives inv[3]
    // = 1, inv[1] = 2 and inv[2] = 3, so an arc from 1 to 3 becomes one from 2 to 1.
    inv[v] = i;
  }
  ForEachLine(&old, [&](const lines* l) {
    int32_t tail = 0, head = 0;
    ArcEnds(l, tail, head);
    AddLine(R, LineLike(l, inv[static_cast<size_t>(tail)], inv[static_cast<size_t>(head)]));
  });
  R->vsebina = NetworkLabel(R->oznaka_tabele, "Reordering of N", old.oznaka_tabele,
                            " according to P" + IntStr(P->oznaka_tabele), n);
  // Written before N is set to R, with the source number taken through old; the -1 fills the
  // member that REOR leaves off the line.
  WriteSessionLog(ObjectLog{std::string(kReorderKeyword), R->oznaka_tabele, old.oznaka_tabele,
                            P->oznaka_tabele, -1, n}
                      .Format());
  N = R;
  EndReport();
  return true;
}

// Checks its objects and the vertex before the NetworkCommand is started, so a refusal changes
// nothing. A cluster whose k is null is refused like a missing one.
bool AddArcsVertexCluster(int32_t v, bool fromVertex) {
  kaz& N = CurrentNetwork;
  const skupina* S = CurrentCluster;
  if (!UsableNetwork(N) || !S || !S->k) return WarnAndFail("Network and Cluster needed.");
  const int32_t n = N->dimen;
  if (v < 1 || v > n) return WarnAndFail(kBadVertex);
  NetworkCommand c(N, fromVertex ? "Adding Arcs from Vertex to Cluster" : "Adding Arcs from Cluster to Vertex",
                   true);
  ForEachMember(S->k, [&](int32_t u) {
    // Members outside the network are skipped without a message, in contrast to the extraction by
    // cluster, which fails on them. The vertex v itself is not skipped, so as a member it gets a
    // loop.
    if (u < 1 || u > n) return;
    AddLine(N, LineSpec{.from = fromVertex ? v : u, .to = fromVertex ? u : v});
  });
  const std::string cluster = IntStr(S->oznaka_tabele);
  const std::string text = fromVertex ? "Arcs from Vertex " + IntStr(v) + " to Cluster S" + cluster + " added"
                                      : "Arcs from Cluster S" + cluster + " to Vertex " + IntStr(v) + " added";
  c.Label(text + " in N");
  // Result and source numbers come from the command object, which looks after which network was
  // changed, and not from N.
  WriteSessionLog(ArcsLog{std::string(fromVertex ? kVertexClusterKeyword : kClusterVertexKeyword),
                          c.Result(), c.Source(), S->oznaka_tabele, v, c.Net()->dimen}
                      .Format());
  return c.End();
}

// The span refers to a table with static storage, so it stays valid for as long as the program
// runs.
std::span<const CommandRecord> SubnetworkCommands() { return kRecords; }

}  // namespace omrex

// The records of the cluster commands: what each menu item asks, how each log line is
// replayed.
#include "model/commands/cluster_ops.h"
#include "model/commands/command_asks.h"
#include "model/commands/info_objects.h"
#include "model/commands/object_commands.h"
#include "model/core/constants.h"
#include "model/core/program_state.h"
#include "model/files/object_disposal.h"
#include "model/commands/partition_commands.h"
#include "model/core/objects.h"
#include "model/core/stacks.h"
#include "model/files/cluster_files.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/text/text_routines.h"
#include "model/replay/object_keywords.h"
#include "model/commands/file_items.h"

namespace omrex {
namespace {

// The cluster list shared by the commands that ask one ("1-*" at start).
constexpr std::string_view kClusterListItem = "Partition2";

// ---------------------------------------------------------------- files and editing

void WriteCurrent(const std::string& file) { WriteClusterFile(CurrentCluster, file); }
// Fixes the list and the current cluster, so GiveBack is the one open argument. In this form the
// function can be handed to ReplayObjectDispose as a template argument, and both dispose keywords
// share the replay built from it.
void DisposeCurrent(GiveBack giveBack) {
  DisposeCluster(ClusterList, CurrentCluster, DisposeReport::Yes, giveBack);
}

constexpr CommandReplay ReplayRead = ReplayObjectRead<'S'>;
constexpr CommandReplay ReplayWrite =
    ReplayObjectWrite<'S', WriteCurrent>;
constexpr CommandReplay ReplayDispose =
    ReplayObjectDispose<'S', DisposeCurrent>;
constexpr CommandReplay ReplayName = ReplayObjectName<'S'>;

// After a member change the label's size: its text after the last "(" becomes the size.
void RelabelSize(skupina& s) {
  // The search runs from the right because the name itself may hold brackets: with dimen 13, "3.
  // Net (old) (12)" becomes "3. Net (old) (13)". A label with no "(" stays as it is.
  const size_t open = s.vsebina.rfind('(');
  if (open != std::string::npos) s.vsebina = s.vsebina.substr(0, open + 1) + IntStr(s.dimen) + ")";
}

// Serves both member keywords. Adding a vertex already present, or deleting one that is absent,
// changes neither the ring nor dimen, yet the line is still logged again and counts as replayed.
bool ReplayMember(MacroLine& line, const MacroSlotOffsets& o) {
  ClusterMemberLog a;
  ClusterMemberLog::Parse(line, a);
  line.ReadRestAsNumbers();
  // Only a positive number is added, as the cluster window and the selectors add one.
  if (a.Adds() && a.vertex < 1) return RefuseLineValue(line);
  // This must succeed before the next line, which dereferences CurrentCluster without a null test
  // and relies on the mapping to have made the line's cluster current.
  if (!MapObject('S', a.cluster, o.cluster)) return false;
  skupina& s = *CurrentCluster;
  if (a.Adds()) {
    // The size grows only when the ring really took the vertex. Adding 5 to a cluster of 2 and 5
    // leaves dimen at 2.
    if (IntRingAddUnique(s.k, a.vertex)) ++s.dimen;
  } else if (IntRingContains(s.k, a.vertex)) {
    // The membership test above guards the decrement; without it, deleting an absent vertex would
    // leave dimen below the real number of members.
    IntRingDelete(s.k, a.vertex);
    --s.dimen;
  }
  RelabelSize(s);
  // The replayed line itself is logged again after the change, so a refused or unmapped line,
  // which returns earlier, never gets this far.
  RelogLine(line);
  return true;
}

// ---------------------------------------------------------------- Cluster

bool AskEmpty(CommandRun&) {
  // Nothing is asked and EmptyCluster reports no failure, so the menu command succeeds whenever it
  // returns.
  EmptyCluster();
  return true;
}

// EMPTYCLS (0): the size, always logged 0, is not read; it must still be a number.
bool ReplayEmpty(MacroLine& line, const MacroSlotOffsets&) {
  // The offsets stay unused because the line refers to no existing object: the new cluster gets
  // its number when it is created, not from the line.
  ClusterOfSizeLog a;
  ClusterOfSizeLog::Parse(line, a);
  line.IntOf(a.size);
  EmptyCluster();
  return true;
}

bool AskComplete(CommandRun&) {
  // The dialog gets its starting value through n and hands the answer back in it; a cancelled
  // dialog returns before any cluster is made.
  int32_t n = NetworkDimensionOr(1);
  if (!AskDimension("Create Complete Cluster", "Dimension of Cluster", "Cluster", n)) return false;
  return CompleteCluster(n);
}

// COMCLS n: "N", "C" or "V" the dimension of the current network, partition or vector;
// otherwise the number, asked again in interactive replay.
bool ReplayComplete(MacroLine& line, const MacroSlotOffsets&) {
  ClusterOfSizeLog a;
  ClusterOfSizeLog::Parse(line, a);
  CheckSizeToken(line, a.size, "NCV");
  int32_t n = 0;
  if (!DimensionFromToken(a.size, "NCV", "Create Complete Cluster", "Dimension of Cluster", n))
    return false;
  // The order of the two calls matters: a dimension the line check refuses never reaches
  // CompleteCluster, so no report block is opened and no cluster is added for it.
  return LineDimensionValid(line, n, "Cluster") && CompleteCluster(n);
}

// The words of the random-cluster dialog for a maximum, and a count, out of range.
std::string RandomMaximumWarning() {
  return "Input Maximum Value (Dimension of Network) [1.." + MaxDimensionText() + "].";
}
std::string RandomCountWarning(int32_t maximum) {
  return "Input Number of Random Vertices [1.." + IntStr(maximum) + "].";
}

bool AskRandom(CommandRun& run) {
  const std::string_view item = run.item;
  // The menu item's name is the key to its remembered values: the hint holds the maximum and the
  // tag the count. On first use without a network the dialog therefore offers 100 and 10, taken
  // from kRandomStart.
  CommandMemoryModel& memory = CommandMemory();
  std::vector<std::string> values = {IntStr(NetworkDimensionOr(HintInteger(item, 0))),
                                     IntStr(memory.Tag(item))};
  RandomClusterSize size;
  if (!AskCheckedFields("Create Random Cluster",
                        {"Maximum Value (Dimension of Network)", "Number of Random Vertices"},
                        values, [&](const std::vector<std::string>& v) -> std::string {
                          // The maximum is read first because it is the upper bound of the second
                          // field. With 50 and 60 the first field passes and the second gives the
                          // warning with the range [1..50]; an empty text means that both fields
                          // were accepted.
                          if (!IntegerBetween(v[0], 1, MissingValue - 2, size.maximum))
                            return RandomMaximumWarning();
                          if (!IntegerBetween(v[1], 1, size.maximum, size.count))
                            return RandomCountWarning(size.maximum);
                          return {};
                        }))
    return false;
  if (!RandomCluster(size)) return false;
  // The values are remembered only after the cluster was made, so a cancelled dialog or a failed
  // command leaves the earlier suggestions in place.
  memory.SetTag(item, size.count);
  memory.SetHint(item, IntStr(size.maximum));
  return true;
}

bool ReplayRandom(MacroLine& line, const MacroSlotOffsets&) {
  RandomClusterLog a;
  RandomClusterLog::Parse(line, a);
  CheckSizeToken(line, a.maximum, "NCV");
  // The count comes straight from the line, while the maximum starts at 0 and is filled in below,
  // since its token may be a letter instead of a number.
  RandomClusterSize size{0, a.count};
  if (!DimensionFromToken(a.maximum, "NCV", "Creating Random Cluster",
                          "Maximum Value (Dimension of Network)", size.maximum))
    return false;
  // Both values may be replaced by answers during interactive replay, so the range checks have to
  // follow the questions and not the parsing.
  if (!AskIntegerIfPlaying("Creating Random Cluster", "Number of Random Vertices", size.count))
    return false;
  // Refused as the menu's dialog refuses them, in its words.
  return LineValuesWithin(line, {size.maximum}, IntRange{1, MissingValue - 2},
                          RandomMaximumWarning()) &&
         LineValuesWithin(line, {size.count}, IntRange{1, size.maximum},
                          RandomCountWarning(size.maximum)) &&
         RandomCluster(size);
}

// Creates nothing and changes no selection; its result is that of InfoCluster for whichever
// cluster is current.
bool AskInfo(CommandRun&) { return InfoCluster(CurrentCluster); }

// INFOCLS names its cluster as the line's own number; the numbers after it (the same
// number again and the size) are not read.
constexpr LogObject<FromObjectLog> kInfoObjects[] = {{'S', &FromObjectLog::result}};

// Takes no arguments because the cluster must already be current here: kInfoObjects tells
// ReplayLog which field of the line names it.
bool RunInfo() { return InfoCluster(CurrentCluster); }

// ---------------------------------------------------------------- from partitions and
// hierarchies

bool AskFromPartition(CommandRun&) {
  // The suggestion is the hint stored under the shared item name and not under this command's own
  // menu item, so the commands that use this key see the same list.
  return AskClusterFromPartition(CurrentCluster, CommandMemory().Item(kClusterListItem).Hint);
}

// The log is taken by non-const reference because the question may replace its list;
// ClusterFromPartition then uses the answer for the selection, the label and the new log line.
bool RunFromPartition(SelectedClassesLog& a) {
  if (!AskClusterListIfPlaying(a.list)) return false;
  return ClusterFromPartition(CurrentCluster, CurrentPartition, a.list);
}

bool AskFromHierarchy(CommandRun&) {
  // The name starts empty and is not checked here; ClusterFromHierarchy gives the warning when no
  // node has it.
  std::string name;
  if (!InputQuery1Single("Extracting Cluster", "Select Cluster", name)) return false;
  return ClusterFromHierarchy(name);
}

bool ReplayFromHierarchy(MacroLine& line, const MacroSlotOffsets& o) {
  HierarchyClusterLog a;
  // The result is kept instead of tested at once: the hierarchy is mapped first, so a failed
  // mapping ends the replay of the line before a parsing error would be reported.
  const bool read = HierarchyClusterLog::Parse(line, a);
  if (!MapObject('H', a.hierarchy, o.hierarchy)) return false;
  if (!read) return EndLine("Error in line: " + EchoedLine(line.Text()));
  // The name from the line is the text the question starts with, and the answer overwrites it.
  // Outside interactive replay the name is used as read.
  if (PlayingMacro && !InputQuery1Single("Extracting Cluster", "Select Cluster", a.name))
    return false;
  return ClusterFromHierarchy(a.name);
}

// ---------------------------------------------------------------- the records

template <class A>
constexpr CommandLogCheck kCheck = LogArgsCheck<A>;

constexpr std::string_view kEmptyItems[] = {"CreateEmptyCluster1"};
constexpr std::string_view kCompleteItems[] = {"CreateCompleteCluster1"};
constexpr std::string_view kRandomItems[] = {"CreateRandomCluster1"};
// The key must equal the name in kRandomItems, since AskRandom looks its values up by the item it
// was started from; with a different name these start values would not be found.
constexpr MenuItemStart kRandomStart[] = {
    MenuItemStart{"CreateRandomCluster1", 10, "100"},  // random vertices; maximum value
};
constexpr std::string_view kInfoItems[] = {"Info8"};
constexpr std::string_view kFromPartitionItems[] = {"SelectClusters1"};
constexpr std::string_view kFromHierarchyItems[] = {"ExtractCluster1"};

// The File menu items whose lines these records replay.
constexpr std::string_view kFileReadItems[] = {"Read4"};
constexpr std::string_view kFileSaveItems[] = {"Save4"};
// Only the plain dispose record carries this item. The give-back keyword has no menu item and no
// ask function, so it is reached by replay alone.
constexpr std::string_view kFileDisposeItems[] = {"Dispose4"};
constexpr std::string_view kFileRenameItems[] = {"ChangeName4"};

// Each row joins a keyword to its menu side and its replay side. The two member rows and the
// give-back row have no ask function, as they only replay lines written elsewhere. Designated
// initializers must follow the order in which CommandRecord declares its members. Reading a file
// and extracting from a hierarchy are the two rows that set ReplayFailure::Ends.
const CommandRecord kRecords[] = {
    // ---- lines that other places write: files, disposal, the cluster window, names
    {.keyword = kClusterKeywords.read, .letter = 'S', .items = kFileReadItems, .ask = AskFileItem, .replay = ReplayRead, .onFailure = ReplayFailure::Ends, .logCheck = kCheck<ObjectFileLog>},
    {.keyword = kClusterKeywords.write, .letter = 'S', .items = kFileSaveItems, .ask = AskFileItem, .replay = ReplayWrite, .logCheck = kCheck<ObjectFileLog>},
    {.keyword = kClusterKeywords.dispose, .letter = 'S', .items = kFileDisposeItems, .ask = AskFileItem, .replay = ReplayDispose, .logCheck = kCheck<ObjectDisposeLog>},
    {.keyword = kClusterKeywords.disposeGiveBack,
     .letter = 'S',
     .replay = ReplayDispose,
     .logCheck = kCheck<ObjectDisposeLog>},
    {.keyword = ClusterMemberLog::kDeleteKeyword,
     .letter = 'S',
     .replay = ReplayMember,
     .logCheck = kCheck<ClusterMemberLog>},
    {.keyword = ClusterMemberLog::kAddKeyword,
     .letter = 'S',
     .prefix = true,
     .replay = ReplayMember,
     .logCheck = kCheck<ClusterMemberLog>},
    {.keyword = kClusterKeywords.name, .letter = 'S', .items = kFileRenameItems, .ask = AskFileItem, .replay = ReplayName, .logCheck = kCheck<ObjectNameLog>},

    // ---- Cluster
    {.keyword = ClusterOfSizeLog::kEmptyKeyword,
     .letter = 'S',
     .items = kEmptyItems,
     .ask = AskEmpty,
     .replay = ReplayEmpty,
     .logCheck = kCheck<ClusterOfSizeLog>},
    {.keyword = ClusterOfSizeLog::kCompleteKeyword,
     .letter = 'S',
     .items = kCompleteItems,
     .ask = AskComplete,
     .replay = ReplayComplete,
     .logCheck = kCheck<ClusterOfSizeLog>},
    {.keyword = RandomClusterLog::kKeyword,
     .letter = 'S',
     .items = kRandomItems,
     .ask = AskRandom,
     .replay = ReplayRandom,
     .memory = kRandomStart,
     .logCheck = kCheck<RandomClusterLog>},
    {.keyword = FromObjectLog::kClusterInfoKeyword,
     .letter = 'S',
     .items = kInfoItems,
     .ask = AskInfo,
     .replay = ReplayLog<FromObjectLog, RunInfo, kInfoObjects>,
     .logCheck = kCheck<FromObjectLog>},

    // ---- Partition > Make Cluster, Hierarchy > Extract Cluster
    {.keyword = SelectedClassesLog::kClusterKeyword,
     .letter = 'S',
     .items = kFromPartitionItems,
     .ask = AskFromPartition,
     .replay = ReplayLog<SelectedClassesLog, RunFromPartition>,
     .logCheck = kCheck<SelectedClassesLog>},
    {.keyword = HierarchyClusterLog::kKeyword,
     .letter = 'S',
     .items = kFromHierarchyItems,
     .ask = AskFromHierarchy,
     .replay = ReplayFromHierarchy,
     .onFailure = ReplayFailure::Ends,
     .logCheck = kCheck<HierarchyClusterLog>},
};

}  // namespace

// Returns a view and no copy; the array has static storage, so the view stays valid for as long as
// the program runs.
std::span<const CommandRecord> ClusterCommands() { return kRecords; }

}  // namespace omrex

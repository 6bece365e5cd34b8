// The records of the hierarchy commands: what each menu item asks, how each log line is
// replayed, and the constants the commands report.
#include "model/commands/hierarchy.h"
#include "model/commands/info_objects.h"
#include "model/commands/object_commands.h"
#include "model/core/program_state.h"
#include "model/files/object_disposal.h"
#include "model/commands/partition_commands.h"
#include "model/core/objects.h"
#include "model/files/hierarchy_files.h"
#include "model/formats/dendrogram_eps.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"
#include "model/replay/object_keywords.h"
#include "model/commands/file_items.h"

namespace omrex {

// Works on the current hierarchy and current network, not on arguments, so callers have to make
// the right pair current first. Each check before BeginReport returns false with no report opened
// and no log line written. After that the order is fixed: report, node ids, EPS file, log line,
// end of report.
bool ExportDendrogramEps(const std::string& fileName, int32_t mode) {
  kazhi H = CurrentHierarchy;
  kaz N = CurrentNetwork;
  // The null tests come first because the dimension tests dereference both objects. Equal
  // dimensions are required since the network supplies the vertices that the leaves of the tree
  // stand for.
  if (!H || !H->k || !N || H->dimen < 1 || N->dimen != H->dimen) {
    return WarnAndFail("Hierarchy and corresponding Network needed.");
  }
  if (H->k->ime.find('[') == std::string::npos) {
    return WarnAndFail("Dissimilarities must be stored in nodes of Hierarchy between [ and ].");
  }
  const int64_t n = H->dimen;
  HierarchyDendrogram tree;
  if (!BuildDendrogram(H->k, N->dimen, tree)) return false;
  // Element 1 of the joins is read only when the vector holds at least two elements; a tree too
  // small for that passes a distance of 0.0 to the layout.
  const DendrogramLayout layout =
      DendrogramLayoutFromOptions(n, tree.tree.joins.size() > 1 ? tree.tree.joins[1].d : 0.0);
  // Equal limits leave a distance range of zero width, so there is no scale to place the joins on.
  // The test stands before the report is opened, so this refusal has nothing to close.
  if (layout.dmax == layout.dmin) {
    return WarnAndFail("Minimum and maximum distance of the dendrogram must differ!");
  }
  // The completed name is used both for writing and for the log line, so a replay refers to the
  // file that was really written.
  const std::string name = WithDefaultExtension(fileName, ".eps", ExtensionRule::FourthLastNotDot);
  BeginReport("Exporting dendrogram to EPS");
  // Inner nodes are numbered from slot 1: slot 1 gets kDendrogramInnerIdBase + 1, slot 2 gets the
  // base + 2. The writer receives the tree afterwards, so the ids must be set before it is called.
  for (size_t k = 1; k < tree.nodes.size(); ++k)
    tree.nodes[k]->id = kDendrogramInnerIdBase + static_cast<int32_t>(k);
  if (!WriteDendrogramEps(name, tree.tree, layout, DendrogramPage{H->vsebina, " ", mode})) {
    EndInfoReport();
    return false;
  }
  // Logged only once the picture has been written, so a failed export leaves no line to be
  // replayed.
  WriteSessionLog(
      DendrogramLog{H->oznaka_tabele, N->oznaka_tabele, LogFileName(name), mode, H->dimen}
          .Format());
  EndReport();
  return true;
}

namespace {

// ---------------------------------------------------------------- files and editing

void WriteCurrent(const std::string& file) { WriteHierarchyFile(CurrentHierarchy, file); }
// Adapts DisposeHierarchy to the one-argument form that ReplayObjectDispose takes as a template
// argument. The giveBack choice is passed on unchanged, which lets one replay function serve both
// dispose keywords.
void DisposeCurrent(GiveBack giveBack) {
  DisposeHierarchy(HierarchyList, CurrentHierarchy, DisposeReport::Yes, giveBack);
}

constexpr CommandReplay ReplayRead = ReplayObjectRead<'H'>;
constexpr CommandReplay ReplayWrite =
    ReplayObjectWrite<'H', WriteCurrent>;
constexpr CommandReplay ReplayDispose =
    ReplayObjectDispose<'H', DisposeCurrent>;
constexpr CommandReplay ReplayName = ReplayObjectName<'H'>;

// The parse result is kept in read and tested only after the hierarchy number has been mapped, so
// a number that cannot be mapped ends the function before any syntax message. The edit then works
// on CurrentHierarchy.
bool ReplayChangeTypeLine(MacroLine& line, const MacroSlotOffsets& o) {
  NodeEditLog a;
  const bool read = NodeEditLog::Parse(line, a);
  if (!MapObject('H', a.hierarchy, o.hierarchy)) return false;
  int32_t type = 0;
  // The range test protects the cast to uint8_t below: without it a logged 256 would wrap to type
  // 0 and 257 to type 1.
  if (!read || !TryValInt(a.second, type) || type < 0 || type > 255)
    return EndLine("Error in line: " + EchoedLine(line.Text()));
  return ReplayChangeType(CurrentHierarchy, a.first, static_cast<uint8_t>(type));
}

// Follows the same order as ReplayChangeTypeLine, but the second field is taken as text, so there
// is no number or range to check.
bool ReplayChangeNameLine(MacroLine& line, const MacroSlotOffsets& o) {
  NodeEditLog a;
  const bool read = NodeEditLog::Parse(line, a);
  if (!MapObject('H', a.hierarchy, o.hierarchy)) return false;
  if (!read) return EndLine("Error in line: " + EchoedLine(line.Text()));
  return ReplayChangeName(CurrentHierarchy, a.first, a.second);
}

// The order of the two entries matters: AskDendrogram turns filter index 2 into mode 2 (numbers)
// and other indexes into mode 1 (labels).
constexpr const char* kDendrogramFilter =
    "Dendrogram with Labels (*.eps)|*.eps|Dendrogram with Numbers (*.eps)|*.eps";

// The hierarchy drawn with the labels (mode 1) or numbers of the network. A file "?" is
// asked as the menu asks it.
bool RunDendrogram(DendrogramLog& a) {
  // The answer is stored back into the log record. An empty answer here means the dialog was
  // cancelled and ends the line without a warning, while a line that came with an empty file name
  // gets one below. The mode stays the one in the line, whichever filter is picked.
  if (a.file == "?") {
    a.file = UI().ChooseSaveFile("", kDendrogramFilter, ExportDir, "");
    if (a.file.empty()) return EndLine();
  }
  if (a.file.empty()) {
    WarnNoFileName();
    return EndLine();
  }
  return ExportDendrogramEps(a.file, a.mode);
}

// File > Hierarchy > Export as Dendrogram to EPS. The menu has checked the network and
// hierarchy; the root must carry the dissimilarities before the file is asked. The chosen
// filter gives labels (1) or numbers (2); a confirmed dialog moves the export folder.
bool AskDendrogram(CommandRun&) {
  if (!CurrentHierarchy || !CurrentHierarchy->k ||
      CurrentHierarchy->k->ime.find('[') == std::string::npos) {
    return WarnAndFail("Dissimilarities must be stored in nodes of Hierarchy between [ and ].");
  }
  FileDialogRequest request;
  request.save = true;
  request.filter = kDendrogramFilter;
  request.directory = ExportDir;
  const std::string file = UI().ChooseFile(request);
  if (file.empty()) return false;
  NoteExportDirectory(file);
  // The filter index is read from the request after the dialog has returned, so request must
  // outlive the call to ChooseFile.
  return ExportDendrogramEps(file, request.filterIndex == 2 ? 2 : 1);
}

// ---------------------------------------------------------------- Hierarchy

bool AskFromPartition(CommandRun&) {
  // The third question makes sense only for nested clusters; without nesting higherInLower keeps
  // its default.
  HierarchyFromPartitionOptions options;
  options.singleVertices = AskYesNo("Make nodes in hierarchy also for single vertices?");
  options.nested = AskYesNo("Make nested clusters?");
  if (options.nested) options.higherInLower = AskYesNo("Higher clusters nested in lower?");
  return HierarchyFromPartition(CurrentHierarchy, options);
}

// MHIE (one level), MHIEUP and MHIEDN (nested).
bool RunFromPartition(const HierarchyFromPartitionLog& a) {
  // The keyword carries two of the three options: MHIEUP gives nested and higherInLower, MHIEDN
  // gives nested alone, MHIE neither. Any keyword other than kKeyword counts as nested, so one
  // added to the record's also list would be run like MHIEDN unless it is handled here.
  HierarchyFromPartitionOptions options;
  options.nested = a.keyword != HierarchyFromPartitionLog::kKeyword;
  options.higherInLower = a.keyword == HierarchyFromPartitionLog::kUpKeyword;
  options.singleVertices = a.singleVertices;
  return HierarchyFromPartition(CurrentHierarchy, options);
}

// The -1 makes InfoHierarchy ask for the minimum frequency itself.
bool AskInfo(CommandRun&) { return InfoHierarchy(-1); }

// A negative minimum asks for one, as the menu does; the line then logs the minimum answered.
bool RunInfo(const InfoHierarchyLog& a) { return InfoHierarchy(a.minFrequency); }

bool AskPermutation(CommandRun&) { return PermutationFromHierarchy(); }

// ---------------------------------------------------------------- the records

template <class A>
constexpr CommandLogCheck kCheck = LogArgsCheck<A>;

constexpr std::string_view kFromPartitionItems[] = {"MakeHierarchy1"};
// The item logs MHIE, or for nested clusters MHIEUP or MHIEDN: one command.
constexpr std::string_view kNestedFromPartitionKeywords[] = {HierarchyFromPartitionLog::kUpKeyword,
                                                             HierarchyFromPartitionLog::kDownKeyword};
constexpr std::string_view kInfoItems[] = {"Hierarchy4"};
// Listed in the order of the reported slots: InfoHierarchy leaves the lowest value in slot 1 and
// the highest in slot 2.
constexpr std::string_view kInfoConstants[] = {"Minimum", "Maximum"};
constexpr std::string_view kPermutationItems[] = {"MakePermutation3"};
constexpr std::string_view kDendrogramItems[] = {"Drawdendrogram1"};

// The File menu items whose lines these records replay.
constexpr std::string_view kFileReadItems[] = {"Read5"};
constexpr std::string_view kFileSaveItems[] = {"Save5"};
constexpr std::string_view kFileDisposeItems[] = {"Dispose5"};
constexpr std::string_view kFileRenameItems[] = {"ChangeName5"};

// The entries use designated initializers, so their fields must stay in the declaration order of
// CommandRecord. The node edits and the give-back form of dispose have neither items nor ask and
// are reached by their keyword alone. The permutation record has letter P for its result, although
// its line is replayed on an H object.
const CommandRecord kRecords[] = {
    // ---- lines that other places write: files, disposal, the hierarchy window, names,
    // the dendrogram picture
    {.keyword = kHierarchyKeywords.read, .letter = 'H', .items = kFileReadItems, .ask = AskFileItem, .replay = ReplayRead, .onFailure = ReplayFailure::Ends, .logCheck = kCheck<ObjectFileLog>},
    {.keyword = kHierarchyKeywords.write, .letter = 'H', .items = kFileSaveItems, .ask = AskFileItem, .replay = ReplayWrite, .logCheck = kCheck<ObjectFileLog>},
    {.keyword = kHierarchyKeywords.dispose, .letter = 'H', .items = kFileDisposeItems, .ask = AskFileItem, .replay = ReplayDispose, .logCheck = kCheck<ObjectDisposeLog>},
    {.keyword = kHierarchyKeywords.disposeGiveBack,
     .letter = 'H',
     .replay = ReplayDispose,
     .logCheck = kCheck<ObjectDisposeLog>},
    {.keyword = NodeEditLog::kTypeKeyword,
     .letter = 'H',
     .replay = ReplayChangeTypeLine,
     .logCheck = kCheck<NodeEditLog>},
    {.keyword = NodeEditLog::kNameKeyword,
     .letter = 'H',
     .replay = ReplayChangeNameLine,
     .logCheck = kCheck<NodeEditLog>},
    {.keyword = DendrogramLog::kKeyword,
     .letter = 'H',
     .items = kDendrogramItems,
     .ask = AskDendrogram,
     .replay = ReplayLog<DendrogramLog, RunDendrogram>,
     .logCheck = kCheck<DendrogramLog>},
    {.keyword = kHierarchyKeywords.name, .letter = 'H', .items = kFileRenameItems, .ask = AskFileItem, .replay = ReplayName, .logCheck = kCheck<ObjectNameLog>},

    // ---- Partition > Make Hierarchy
    {.keyword = HierarchyFromPartitionLog::kKeyword,
     .letter = 'H',
     .also = kNestedFromPartitionKeywords,
     .items = kFromPartitionItems,
     .ask = AskFromPartition,
     .replay = ReplayLog<HierarchyFromPartitionLog, RunFromPartition>,
     .logCheck = kCheck<HierarchyFromPartitionLog>},

    // ---- Hierarchy
    {.keyword = InfoHierarchyLog::kKeyword,
     .letter = 'H',
     .prefix = true,
     .items = kInfoItems,
     .ask = AskInfo,
     .replay = ReplayLog<InfoHierarchyLog, RunInfo>,
     .constants = kInfoConstants,
     .logCheck = kCheck<InfoHierarchyLog>},
    {.keyword = FromObjectLog::kHierarchyPermutationKeyword,
     .letter = 'P',
     .items = kPermutationItems,
     .ask = AskPermutation,
     .replay = ReplayLog<FromObjectLog, RunWorker<PermutationFromHierarchy>, kFromObjectObjects<'H'>>,
     .logCheck = kCheck<FromObjectLog>},
};

}  // namespace

// The span refers to an array with static storage, so it stays valid for the whole run and the
// caller has nothing to free.
std::span<const CommandRecord> HierarchyCommands() { return kRecords; }

}  // namespace omrex

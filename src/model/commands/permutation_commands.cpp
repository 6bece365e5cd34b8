// The records of the permutation commands (VertexID objects included): what each menu item
// asks, how each log line is replayed, and the constants the commands report.
#include "model/commands/command_asks.h"
#include "model/commands/info_objects.h"
#include "model/commands/object_commands.h"
#include "model/files/object_disposal.h"
#include "model/commands/partition_command.h"
#include "model/commands/partition_commands.h"
#include "model/commands/partition_ops.h"
#include "model/commands/partition_pair_ops.h"
#include "model/commands/vertexid_ops.h"
#include "model/core/objects.h"
#include "model/core/sorting.h"
#include "model/files/partition_files.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/selectors.h"
#include "model/text/text_routines.h"
#include "model/replay/object_keywords.h"
#include "model/commands/file_items.h"
#include "model/commands/object_replay.h"

namespace omrex {
namespace {

// The permutation the second selector shows, none while it is hidden.
clu1* SecondPermutation() {
  const SelectorModel& s = MainSelectors().Drugiperm;
  // A hidden selector can still hold the text of an earlier choice, so its label is looked up only
  // while the selector is visible. The null returned otherwise is tested in AskCompose, where it
  // counts as an invalid second permutation.
  return s.visible ? FindByLabel(PermutationList, s.text) : nullptr;
}

// ---------------------------------------------------------------- files and editing

void WriteCurrent(const std::string& file) { WritePartitionFile(CurrentPermutation, file, false); }
// The permutation keywords dispose and disposeGiveBack both replay through this function; the
// giveBack argument carries the difference and is passed on unchanged.
void DisposeCurrent(GiveBack giveBack) {
  DisposePartition(PermutationList, CurrentPermutation, "permutation ", DisposeReport::Yes,
                   giveBack);
}

constexpr CommandReplay ReplayRead = ReplayObjectRead<'P'>;
// WriteCurrent and DisposeCurrent take no object argument and work on CurrentPermutation, so the
// object a line names has to be made current before they run.
constexpr CommandReplay ReplayWrite =
    ReplayObjectWrite<'P', WriteCurrent>;
constexpr CommandReplay ReplayDispose =
    ReplayObjectDispose<'P', DisposeCurrent>;
constexpr CommandReplay ReplayName = ReplayObjectName<'P'>;

// Replays the change of one value in a permutation. The order matters: the line is read to its
// end, the permutation it names is made current, the value is stored there, and the line goes back
// to the log last.
bool ReplayPut(MacroLine& line, const MacroSlotOffsets& o) {
  PermutationPutLog a;
  const bool read = PermutationPutLog::Parse(line, a);
  line.ReadRestAsNumbers();
  if (!MapObject('P', a.permutation, o.permutation)) return false;
  // The test of read comes first, so a line that failed to parse stores nothing. Both failures end
  // the line with the same message, which quotes the text of the line.
  if (!read || !PutPartitionValue(CurrentPermutation, a.vertex, a.value))
    return EndLine("Error in line: " + EchoedLine(line.Text()));
  // Reached only after the value was stored, so a rejected line is not logged again.
  RelogLine(line);
  return true;
}

// The Info commands write the SELECT line before their own, so a replayed SELECT changes
// nothing and is not logged again (the log would double it).
bool ReplaySelect(MacroLine&, const MacroSlotOffsets&) { return true; }

// ---------------------------------------------------------------- Permutation

bool AskIdentity(CommandRun&) {
  // The network's dimension, or 1, is the value the dialog starts from; AskDimension then leaves
  // the answer in the same variable.
  int32_t n = NetworkDimensionOr(1);
  if (!AskDimension("Create Identity Permutation", "Dimension of Permutation", "Permutation", n))
    return false;
  // The menu fixes the second argument at 1, whereas a replayed line supplies its own through
  // a.first.
  return IdentityPermutation({n, 1});
}

// The dimension is a token: a number or one of the letters N, C and V, which DimensionFromToken
// turns into n. The range check stands before the worker in the && chain, so a dimension that
// fails it creates nothing.
bool RunIdentity(const IdentityPermutationLog& a, MacroLine& line) {
  CheckSizeToken(line, a.dimension, "NCV");
  int32_t n = 0;
  if (!DimensionFromToken(a.dimension, "NCV", "Create Identity Permutation",
                          "Dimension of Permutation", n))
    return false;
  return LineDimensionValid(line, n, "Permutation") && IdentityPermutation({n, a.first});
}

bool AskRandom(CommandRun&) {
  int32_t n = NetworkDimensionOr(1);
  if (!AskDimension("Creating Random 1-Mode Permutation", "Dimension of Permutation",
                    "Permutation", n))
    return false;
  return CreateRandomPermutation(n);
}

// Follows the same steps as RunIdentity, but the line has no value besides the dimension. The
// permutation is drawn anew on replay, because the line holds no values of the earlier result.
bool RunRandom(const RandomPermutationLog& a, MacroLine& line) {
  CheckSizeToken(line, a.dimension, "NCV");
  int32_t n = 0;
  if (!DimensionFromToken(a.dimension, "NCV", "Creating Random 1-Mode Permutation",
                          "Dimension of Permutation", n))
    return false;
  return LineDimensionValid(line, n, "Permutation") && CreateRandomPermutation(n);
}

bool AskRandomTwoMode(CommandRun&) {
  // Proposals for the two fields: the sizes of the current network, or 10 and 6 when there is
  // none. The order must match the field titles below, since the check reads v[0] as the dimension
  // and v[1] as the first mode.
  std::vector<std::string> values = {IntStr(CurrentNetwork ? CurrentNetwork->dimen : 10),
                                     IntStr(CurrentNetwork ? CurrentNetwork->dimen2 : 6)};
  TwoModePermutationArgs args;
  if (!AskCheckedFields("Create Random Permutation",
                        {"Dimension", "Number of Vertices in the First Mode"}, values,
                        [&](const std::vector<std::string>& v) -> std::string {
                          // The limit MissingValue - 2 keeps every vertex number below the missing
                          // codes, which start at MissingValue - 1. This check also stores
                          // args.dimension, which the next one needs for its upper bound, so the
                          // two cannot be swapped.
                          if (!IntegerBetween(v[0], 1, MissingValue - 2, args.dimension))
                            return "Input Dimension of Permutation [1.." + MaxDimensionText() +
                                   "].";
                          // The second mode must keep at least one vertex. With dimension 10 the
                          // first mode may be 1 to 9, and 10 is refused; with dimension 1 the
                          // range 1..0 is empty, so no answer fits until the dimension is raised.
                          if (!IntegerBetween(v[1], 1, args.dimension - 1, args.rows))
                            return "Input Number of Vertices in the First Mode [1.." +
                                   IntStr(args.dimension - 1) + "].";
                          return {};
                        }))
    return false;
  return CreateRandomPermutation2Mode(args);
}

// RNDP2M [rows] n: rows "N" is the first-mode size of the current network, "C" the
// dimension of the current partition; in interactive replay a numeric dimension is asked
// again with the rows.
bool RunRandomTwoMode(const RandomTwoModePermutationLog& a, MacroLine& line) {
  CheckSizeToken(line, a.rows, "NC");
  CheckSizeToken(line, a.dimension, "NCV");
  // The numeric reading is replaced below when the token is a letter. With N and a network whose
  // first mode has 6 vertices, rows becomes 6; with N and no network it becomes 0, which still
  // passes the final range check as an empty first mode.
  int32_t rows = ValInt(a.rows);
  if (a.rows == "N") rows = CurrentNetwork ? CurrentNetwork->dimen2 : 0;
  if (a.rows == "C") rows = CurrentPartition ? CurrentPartition->dimen : 0;
  const std::string& dim = a.dimension;
  int32_t n = 0;
  // Looks at the first character alone, and an empty token counts as not being a letter. A letter
  // follows the current objects, so there is nothing to ask about it.
  const bool letter = !dim.empty() && (dim[0] == 'N' || dim[0] == 'C' || dim[0] == 'V');
  if (letter || !PlayingMacro) {
    DimensionFromToken(dim, "NCV", "", "", n);  // asks nothing here
  } else {
    // The numbers from the line become the starting values of the two questions; rows may already
    // come from a letter. If the first question is declined, the second is not asked and the line
    // ends. The answers go through the same range checks as values taken straight from the line.
    n = ValInt(dim);
    if (!InputInteger("Creating Random 2-Mode Permutation", "Dimension of Permutation", n) ||
        !InputInteger("Creating Random 2-Mode Permutation",
                      "Number of vertices in the first subset", rows))
      return EndLine();
  }
  // The dialog asks a first mode of 1..n-1; the line may hold any first mode that fits,
  // an empty mode too.
  return LineDimensionValid(line, n, "Permutation") &&
         LineValuesWithin(line, {rows}, IntRange{0, n}) && CreateRandomPermutation2Mode({n, rows});
}

bool AskInverse(CommandRun&) { return CreateInversePermutation(); }
bool AskMirror(CommandRun&) { return CreateMirrorPermutation(); }

bool AskInfo(CommandRun&) { return InfoPermutation(CurrentPermutation); }

// INFOPERM and INFOVERTEXID name their object as the line's own number; the numbers after
// it (the same number again and the size) are not read.
constexpr LogObject<FromObjectLog> kInfoObjects[] = {{'P', &FromObjectLog::result}};

// The function is a template parameter so that one wrapper serves both InfoPermutation and
// InfoVertexID. It reads CurrentPermutation, which is the line's object once ReplayLog has mapped
// it through kInfoObjects.
template <bool (*Info)(const clu1*)>
bool RunInfo() {
  return Info(CurrentPermutation);
}

// ---------------------------------------------------------------- Permutations

bool AskFuse(CommandRun&) {
  // The second permutation is passed as the text its selector shows, not as a pointer as in
  // AskCompose. The other selector receives the label of the result.
  return AskFusePermutations(ShownText(MainSelectors().Drugiperm), MainSelectors().Permutation);
}

// The two permutations of a line, each in the permutation slot.
bool MapTwo(const TwoObjectLog& a, const MacroSlotOffsets& o, PartitionPair& p) {
  // MapObject leaves the object it finds in CurrentPermutation, so the first pointer must be saved
  // before the second call replaces it. Afterwards the second permutation is the current one. If
  // either mapping fails, p is incomplete and the callers stop without using it.
  if (!MapObject('P', a.first, o.permutation)) return false;
  p.first = CurrentPermutation;
  if (!MapObject('P', a.second, o.permutation)) return false;
  p.second = CurrentPermutation;
  return true;
}

// The order of the two numbers decides the result, because the second permutation is shifted by
// the dimension of the first. For example, 2 1 3 followed by 2 1 gives 2 1 3 5 4.
bool ReplayFuse(MacroLine& line, const MacroSlotOffsets& o) {
  TwoObjectLog a;
  TwoObjectLog::Parse(line, a);
  PartitionPair p;
  if (!MapTwo(a, o, p)) return false;
  return FusePermutations(p);
}

// P * P2: a permutation when the dimensions agree, otherwise a partition; the result is
// shown in the selector of its kind.
bool AskCompose(CommandRun&) {
  const kazclu second = SecondPermutation();
  // Both inputs are checked before any work because the result is P2[P[v]]: the values of the
  // first serve as positions in the second. With P = 2 3 1 and P2 = 3 1 2, vertex 1 goes to P[1] =
  // 2 and then to P2[2] = 1.
  if (!CurrentPermutation || !IsPermutation(CurrentPermutation->p, CurrentPermutation->dimen)) {
    return WarnAndFail("First Permutation is not a valid Permutation.");
  }
  if (!second || !IsPermutation(second->p, second->dimen)) {
    return WarnAndFail("Second Permutation is not a valid Permutation.");
  }
  // ComposePermutations makes its result current in the list of its kind but does not return which
  // kind it was. These two pointers must be taken before the call, so that the one that changed
  // afterwards tells where the result went.
  const kazclu permutation = CurrentPermutation;
  const kazclu partition = CurrentPartition;
  if (!ComposePermutations({CurrentPermutation, second})) return false;
  // With equal dimensions CurrentPermutation has changed and its selector is updated; otherwise
  // CurrentPartition has changed and the partition selector gets the result.
  if (CurrentPermutation && CurrentPermutation != permutation)
    ShowInSelector(MainSelectors().Permutation, CurrentPermutation);
  else if (CurrentPartition && CurrentPartition != partition)
    ShowInSelector(MainSelectors().Clustering, CurrentPartition);
  return true;
}

// FUNCCOMPPERMPERM of two permutations of one dimension (the partition line has its own
// record).
bool ReplayCompose(MacroLine& line, const MacroSlotOffsets& o) {
  // No selector is updated here, unlike in AskCompose. Vertices follow the first permutation of
  // the line and then the second, so exchanging the two numbers generally gives a different
  // result.
  TwoObjectLog a;
  TwoObjectLog::Parse(line, a);
  PartitionPair p;
  if (!MapTwo(a, o, p)) return false;
  return ComposePermutations(p);
}

// ---------------------------------------------------------------- from partitions and
// VertexID objects

bool AskFromPartition(CommandRun&) { return PartitionToPermutation(CurrentPermutation); }

// The same call as AskFromPartition, without the CommandRun parameter, because RunWorker takes a
// function without arguments. Its record maps the line's object as a partition, although the
// record itself carries the letter P.
bool MakePermutationFromPartition() { return PartitionToPermutation(CurrentPermutation); }

// The argument is not const because the cluster list may be asked for again and replaced before it
// is used. The return value is false only when no list was obtained.
bool RunVertexIds(SelectedClassesLog& a) {
  if (!AskClusterListIfPlaying(a.list)) return false;
  VertexIDFromPartition(CurrentPartition, a.list);
  return true;
}

// Needs two inputs, the current partition that the list refers to and the current permutation, and
// passes on the worker's result.
bool RunSubVertexIds(SubVertexIdsLog& a) {
  if (!AskClusterListIfPlaying(a.list)) return false;
  return ExtractSubVertexIDs(CurrentPartition, a.list, CurrentPermutation);
}


// WriterFileName takes the file name by reference and may settle it, so it has to come before the
// write; when it fails, nothing is written.
bool RunWriteIds(ObjectFileLog& a) {
  if (!WriterFileName('N', a.file)) return false;
  return WriteVertexIDsAsNetwork(a.file);
}

// ---------------------------------------------------------------- the records

template <class A>
constexpr CommandLogCheck kCheck = LogArgsCheck<A>;

// These arrays tie records to menu items by name. They stand at namespace scope because kRecords
// refers to them for as long as the program runs.
constexpr std::string_view kIdentityItems[] = {"Identity1"};
constexpr std::string_view kRandomItems[] = {"N1Mode4"};
constexpr std::string_view kRandomTwoModeItems[] = {"Random2Mode1"};
constexpr std::string_view kInverseItems[] = {"Inverse1"};
constexpr std::string_view kMirrorItems[] = {"Mirror1"};
constexpr std::string_view kInfoItems[] = {"Info9"};
// The one list of reported constants in this table; it belongs to the permutation Info record.
constexpr std::string_view kInfoConstants[] = {"Number of Orbits"};
constexpr std::string_view kFuseItems[] = {"FusePermutations1"};
constexpr std::string_view kComposeItems[] = {"PermutationPermutation1"};
constexpr std::string_view kFromPartitionItems[] = {"MakePermutation1"};

// The File menu items whose lines these records replay.
constexpr std::string_view kFileReadItems[] = {"Read3"};
constexpr std::string_view kFileSaveItems[] = {"Save1"};
constexpr std::string_view kFileDisposeItems[] = {"Dispose3"};
constexpr std::string_view kFileRenameItems[] = {"ChangeName3"};

// One record for each log keyword. Records with .items and .ask serve a menu item as well as
// replay; those without them, such as the SELECT and VertexID lines, have just a replay here.
// ReplayUnmapped suits commands that need no input object, while ReplayLog first maps the objects
// a line names. The type given to kCheck has to be the one the replay parses, or the check would
// judge a different line layout. Reading a permutation and making VertexIDs from a partition set
// ReplayFailure::Ends; the other records keep the default.
const CommandRecord kRecords[] = {
    // ---- lines that other places write: files, disposal, the permutation window, names
    {.keyword = kPermutationKeywords.read, .letter = 'P', .items = kFileReadItems, .ask = AskFileItem, .replay = ReplayRead, .onFailure = ReplayFailure::Ends, .logCheck = kCheck<ObjectFileLog>},
    {.keyword = kPermutationKeywords.write, .letter = 'P', .items = kFileSaveItems, .ask = AskFileItem, .replay = ReplayWrite, .logCheck = kCheck<ObjectFileLog>},
    {.keyword = kPermutationKeywords.dispose, .letter = 'P', .items = kFileDisposeItems, .ask = AskFileItem, .replay = ReplayDispose, .logCheck = kCheck<ObjectDisposeLog>},
    {.keyword = kPermutationKeywords.disposeGiveBack,
     .letter = 'P',
     .replay = ReplayDispose,
     .logCheck = kCheck<ObjectDisposeLog>},
    {.keyword = kPutKeyword, .letter = 'P', .replay = ReplayPut, .logCheck = kCheck<PermutationPutLog>},
    {.keyword = kPermutationKeywords.name, .letter = 'P', .items = kFileRenameItems, .ask = AskFileItem, .replay = ReplayName, .logCheck = kCheck<ObjectNameLog>},
    {.keyword = PermutationSelectLog::kKeyword,
     .letter = 'P',
     .replay = ReplaySelect,
     .logCheck = kCheck<PermutationSelectLog>},
    {.keyword = PermutationSelectLog::kSecondKeyword,
     .letter = 'P',
     .replay = ReplaySelect,
     .logCheck = kCheck<PermutationSelectLog>},

    // ---- Permutation
    {.keyword = IdentityPermutationLog::kKeyword,
     .letter = 'P',
     .items = kIdentityItems,
     .ask = AskIdentity,
     .replay = ReplayUnmapped<IdentityPermutationLog, RunIdentity>,
     .logCheck = kCheck<IdentityPermutationLog>},
    {.keyword = RandomPermutationLog::kKeyword,
     .letter = 'P',
     .items = kRandomItems,
     .ask = AskRandom,
     .replay = ReplayUnmapped<RandomPermutationLog, RunRandom>,
     .logCheck = kCheck<RandomPermutationLog>},
    {.keyword = RandomTwoModePermutationLog::kKeyword,
     .letter = 'P',
     .items = kRandomTwoModeItems,
     .ask = AskRandomTwoMode,
     .replay = ReplayUnmapped<RandomTwoModePermutationLog, RunRandomTwoMode>,
     .logCheck = kCheck<RandomTwoModePermutationLog>},
    {.keyword = FromObjectLog::kInverseKeyword,
     .letter = 'P',
     .items = kInverseItems,
     .ask = AskInverse,
     .replay = ReplayLog<FromObjectLog, RunWorker<CreateInversePermutation>, kFromObjectObjects<'P'>>,
     .logCheck = kCheck<FromObjectLog>},
    {.keyword = FromObjectLog::kMirrorKeyword,
     .letter = 'P',
     .items = kMirrorItems,
     .ask = AskMirror,
     .replay = ReplayLog<FromObjectLog, RunWorker<CreateMirrorPermutation>, kFromObjectObjects<'P'>>,
     .logCheck = kCheck<FromObjectLog>},
    {.keyword = FromObjectLog::kPermutationInfoKeyword,
     .letter = 'P',
     .items = kInfoItems,
     .ask = AskInfo,
     .replay = ReplayLog<FromObjectLog, RunInfo<InfoPermutation>, kInfoObjects>,
     .constants = kInfoConstants,
     .logCheck = kCheck<FromObjectLog>},
    {.keyword = FromObjectLog::kVertexIdInfoKeyword,
     .letter = 'P',
     .replay = ReplayLog<FromObjectLog, RunInfo<InfoVertexID>, kInfoObjects>,
     .logCheck = kCheck<FromObjectLog>},

    // ---- Permutations
    {.keyword = TwoObjectLog::kFusePermutationsKeyword,
     .letter = 'P',
     .items = kFuseItems,
     .ask = AskFuse,
     .replay = ReplayFuse,
     .logCheck = kCheck<TwoObjectLog>},
    {.keyword = TwoObjectLog::kPermutationPermutationKeyword,
     .letter = 'P',
     .items = kComposeItems,
     .ask = AskCompose,
     .replay = ReplayCompose,
     .logCheck = kCheck<TwoObjectLog>},

    // ---- Partition > Make Permutation, the VertexID commands
    {.keyword = FromObjectLog::kPartitionPermutationKeyword,
     .letter = 'P',
     .items = kFromPartitionItems,
     .ask = AskFromPartition,
     .replay =
         ReplayLog<FromObjectLog, RunWorker<MakePermutationFromPartition>, kFromObjectObjects<'C'>>,
     .logCheck = kCheck<FromObjectLog>},
    {.keyword = SelectedClassesLog::kVertexIdKeyword,
     .letter = 'P',
     .replay = ReplayLog<SelectedClassesLog, RunVertexIds>,
     .logCheck = kCheck<SelectedClassesLog>},
    {.keyword = SubVertexIdsLog::kKeyword,
     .letter = 'P',
     .replay = ReplayLog<SubVertexIdsLog, RunSubVertexIds>,
     .logCheck = kCheck<SubVertexIdsLog>},
    {.keyword = ObjectFileLog::kVertexIdLabelsKeyword,
     .letter = 'P',
     .replay = ReplayLog<ObjectFileLog, RunWriteIds, kObjectOfKind<ObjectFileLog, 'P'>>,
     .logCheck = kCheck<ObjectFileLog>},
    {.keyword = FromObjectLog::kVertexIdKeyword,
     .letter = 'P',
     .replay = ReplayLog<FromObjectLog, PartitionToVertexIDs, kFromObjectObjects<'C'>>,
     .onFailure = ReplayFailure::Ends,
     .logCheck = kCheck<FromObjectLog>},
};

}  // namespace

// The span points into the static table and copies nothing, so it stays valid after the call.
std::span<const CommandRecord> PermutationCommands() { return kRecords; }

}  // namespace omrex

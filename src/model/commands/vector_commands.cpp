/*
 * Binds the commands on vectors to the routines that run them, from a menu item or from a logged
 * line. An Ask function takes its operands from the main selectors and dialogs; a replay function
 * takes them from the parsed line and refuses values outside the range a dialog would accept. Both
 * paths work on the shared CurrentVector and, for pairs, CurrentSecondVector, so these must be set
 * before a worker runs. The record table near the end joins keyword, menu items, Ask and replay,
 * and VectorCommands hands it out. PUT lines, which change one value, can also be applied without
 * the table.
 */
#include "model/commands/vector_commands.h"

#include "model/commands/object_commands.h"

#include "model/commands/cluster_ops.h"
#include "model/commands/info_objects.h"
#include "model/core/program_state.h"
#include "model/files/object_disposal.h"
#include "model/commands/vector_ops.h"
#include "model/commands/vector_pair_ops.h"
#include "model/core/objects.h"
#include "model/files/vector_files.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/options.h"
#include "model/session/selectors.h"
#include "model/text/text_routines.h"
#include "model/replay/object_keywords.h"
#include "model/replay/replay_frame.h"
#include "model/commands/file_items.h"
#include "model/commands/object_replay.h"

namespace omrex {

// ---------------------------------------------------------------- menu and replay

namespace {

// The second operand of the Vectors menu: the text of the second-vector selector. The
// vector it names becomes CurrentSecondVector, as a choice in the selector (or the
// replay of the command's line) makes it.
const std::string& SecondVectorText() {
  const std::string& text = MainSelectors().Drugivekt.text;
  // The menu path sets the global here because a replayed line leaves its second vector in the
  // same place. Callers that evaluate this function as an argument therefore have
  // CurrentSecondVector set before the routine they call starts.
  CurrentSecondVector = SecondVector(text);
  return text;
}

// ---- files and editing (their menu items belong to the File menu and the vector window)

void DisposeCurrent(GiveBack giveBack) {
  // The give-back choice is passed through and the report is fixed at Yes. This signature is the
  // one ReplayObjectDispose takes as its template argument, so the shared replay code can dispose
  // of a vector without knowing the vector list.
  DisposeVector(VectorList, CurrentVector, DisposeReport::Yes, giveBack);
}

constexpr CommandReplay ReplayRead = ReplayObjectRead<'V'>;
constexpr CommandReplay ReplayDispose =
    ReplayObjectDispose<'V', DisposeCurrent>;
constexpr CommandReplay ReplayName = ReplayObjectName<'V'>;

// rows 0 writes the current vector; a positive number the cluster's vectors of that size,
// which a line whose cluster holds none of that size does not say.
bool RunWrite(VectorWriteLog& a, MacroLine& line) {
  // The size is checked before the file name is settled, so a line refused for its rows reaches
  // neither WriterFileName nor the writer. With rows 0 the current vector alone is written; with
  // rows 5 there must be vectors of dimension 5 to write.
  if (!LineValuesWithin(line, {a.rows}, IntRange{0, MissingValue - 2})) return false;
  if (!VectorsToWriteFit(a.rows)) return RefuseLineValue(line, kVectorsOfOneDimension);
  // The log struct is passed by non-const reference because this call may change a.file, and the
  // write below must use the name as it stands afterwards.
  if (!WriterFileName('V', a.file)) return false;
  return WriteVectorFile(CurrentVector, a.file, a.rows);
}
// RunWrite maps no object itself: it relies on ReplayLog to parse the line and to leave
// CurrentVector set before it is called.
constexpr CommandReplay ReplayWrite = ReplayLog<VectorWriteLog, RunWrite>;

bool ReplayPut(MacroLine& line, const MacroSlotOffsets& o) {
  // The position is taken before Parse reads the line, because ApplyVectorPut reads the vertex and
  // the value again from the line's text, starting here. Taken after Parse, it would point past
  // them.
  const size_t values = line.Position();
  VectorPutLog a;
  VectorPutLog::Parse(line, a);
  line.RealOf(a.value);  // a value that is no finite real ("nan") is never put nor logged
  line.ReadRestAsNumbers();
  // The vector must be mapped first: the put below writes into CurrentVector, and without this
  // step it would change whichever vector was current before the line.
  if (!MapObject('V', a.vector, o.firstVector)) return false;
  if (!ApplyVectorPut(CurrentVector, line.Text(), values))
    return EndLine("Error in line: " + EchoedLine(line.Text()));
  // Reached after a successful put, so a line whose vertex is out of range or whose number does
  // not parse is not logged again.
  RelogLine(line);
  return true;
}

// ---- Create Constant Vector, and the identity vector of older logs

constexpr std::string_view kConstantItems[] = {"CreateNullVector1"};
// The two starts are what AskConstantVector reads back through Tag and HintReal: the tag is the
// dimension, the hint the constant as text. Until a vector has been made, the dialog offers 100
// and 1, unless a network is loaded.
constexpr MenuItemStart kConstantMemory[] = {{"CreateNullVector1", 100, "1"}};  // dimension; constant

std::string ConstantText(double x) { return FormatReal(0, 6, 8, x, 0.000001); }

// The constant-vector dialog's words for a dimension out of range (its own, naming a
// partition).
std::string ConstantDimensionWarning() {
  return "Input Dimension of Partition [1.." + MaxDimensionText() + "].";
}

// Offers a dimension and a constant, checks both and makes the vector. A current network takes
// precedence over the remembered dimension: with a network of 34 vertices the dialog opens with 34
// even if the last vector made had 10. Without a network it opens with 10.
bool AskConstantVector(CommandRun& run) {
  CommandMemoryModel& memory = CommandMemory();
  std::vector<std::string> values = {
      IntStr(CurrentNetwork ? CurrentNetwork->dimen : memory.Tag(run.item)),
      ConstantText(memory.HintReal(run.item))};
  int32_t n = 0;
  double constant = 0.0;
  // The check returns the message to show, or an empty string when both fields are good. It also
  // stores the parsed numbers in n and constant, captured by reference, so after a successful
  // dialog they hold what was typed and need no second parse.
  if (!AskCheckedFields("Create Constant Vector", {"Dimension", "Constant"}, values,
                        [&](const std::vector<std::string>& v) -> std::string {
                          // The dimension is tested first, so when both fields are wrong the
                          // warning about the dimension is the one returned. The upper limit is
                          // the one the replay applies, which keeps a vector made here replayable.
                          if (!IntegerBetween(v[0], 1, MissingValue - 2, n))
                            return ConstantDimensionWarning();
                          if (!TryValDouble(v[1], constant)) return "Input Constant.";
                          return {};
                        }))
    return false;
  // The answers are remembered after the vector exists. If ConstantVector fails, the next dialog
  // still offers the earlier values.
  if (!ConstantVector(n, constant)) return false;
  memory.SetHint(run.item, ConstantText(constant));
  memory.SetTag(run.item, n);
  return true;
}

// Serves the constant and the identity keyword with one path. The identity flag changes nothing
// here but the dialog caption; both call ConstantVector with the constant held in the log struct.
// The dimension arrives as a token rather than a plain number, so it is turned into n before its
// range can be tested.
bool ReplayConstantVector(MacroLine& line, const MacroSlotOffsets&) {
  ConstantVectorLog a;
  ConstantVectorLog::Parse(line, a);
  CheckSizeToken(line, a.dimension, "NCV");
  int32_t n = 0;
  if (!DimensionFromToken(a.dimension, "NCV",
                          a.identity ? "Create Identity Vector" : "Create Constant Vector",
                          "Dimension of Vector", n))
    return false;
  // The order in this condition matters: the range is tested first and ConstantVector is not
  // called for a dimension such as 0.
  return LineValuesWithin(line, {n}, IntRange{1, MissingValue - 2}, ConstantDimensionWarning()) &&
         ConstantVector(n, a.constant);
}

// ---- commands on the current vector alone

template <bool (*Worker)()>
bool AskNothing(CommandRun&) {
  // Adapts a worker without arguments to the signature of a record's ask field. The worker is a
  // template argument, so each one gets its own plain function and no state has to be carried from
  // the table to the call.
  return Worker();
}

// "V r KEY v (n)": the worker on vector v.
template <bool (*Worker)()>
constexpr CommandReplay ReplayOneVector = ReplayLog<OneVectorLog, RunWorker<Worker>>;

// AskNothing and ReplayOneVector take workers without arguments, so the kind of normalization is
// fixed in a small function of its own. The menu and the replay then share the same choice.
bool NormalizeBySum() { return NormalizeVector(NormalizeKind::Sum); }
bool NormalizeByMax() { return NormalizeVector(NormalizeKind::Max); }

constexpr std::string_view kMinItems[] = {"Min9"};
constexpr std::string_view kMaxItems[] = {"Max10"};
constexpr std::string_view kCountItems[] = {"Number1"};
constexpr std::string_view kSumItems[] = {"Sum4"};
constexpr std::string_view kMeanItems[] = {"Average1"};
constexpr std::string_view kDeviationItems[] = {"Standarddeviation1"};
constexpr std::string_view kAbsItems[] = {"Abs1"};
constexpr std::string_view kSqrtItems[] = {"Sqrt1"};
constexpr std::string_view kTruncateItems[] = {"Truncate1"};
constexpr std::string_view kExpItems[] = {"Exp1"};
constexpr std::string_view kLnItems[] = {"Ln1"};
// The digits belong to the item names: Sum1 and Max1 are the normalizations, while Sum4 and Max10
// create scalars. Mixing them up would still compile and would bind a menu item to the wrong
// command.
constexpr std::string_view kNormSumItems[] = {"Sum1"};
constexpr std::string_view kNormMaxItems[] = {"Max1"};
constexpr std::string_view kStandardizeItems[] = {"Standardize1"};
constexpr std::string_view kInvertItems[] = {"Invert1"};
constexpr std::string_view kCumulativeItems[] = {"Cumulatives1"};
constexpr std::string_view kReorderItems[] = {"Vector4"};

// A transform with a constant: asked from the menu with a fixed start; replay asks the
// logged value again during interactive play.
struct ConstantTransform {
  // The caption is shared by both paths, but the prompts are separate because their texts can
  // differ: for Power the menu's prompt ends in a space and the replay's does not.
  const char* caption;
  const char* menuPrompt;
  const char* replayPrompt;
  // Used by the menu path alone, since a replayed line brings its own value. The starts are
  // neutral: 1 for a factor or an exponent and 0 for an addend, so accepting the dialog unchanged
  // leaves a number such as 7 at 7.
  double start;
  bool (*worker)(double);
  // Whether the constant suits the current vector; the worker refuses one that does not, in
  // its own words, and a replayed line holding it is refused after them. None: every
  // constant suits.
  bool (*fits)(double) = nullptr;
};

// These objects are passed as reference template arguments, which requires static storage. They
// must stay at namespace scope and cannot become local variables of a function.
constexpr ConstantTransform kMultiply{"Multiply by", "Multiply vector by", "Multiply vector by",
                                      1.0, MultiplyVector};
constexpr ConstantTransform kAddConstant{"Add Constant", "Constant to add to vector values",
                                         "Constant to add to vector values", 0.0,
                                         AddConstantToVector};
// The one transform here with a fits test. The others leave it null, so a null pointer has to be
// checked before fits is called.
constexpr ConstantTransform kPower{"Power", "Exponent ", "Exponent", 1.0, PowerVector,
                                   PowerExponentFits};

template <const ConstantTransform& T>
bool AskConstantTransform(CommandRun&) {
  // The start is copied into a local because the dialog writes its answer there. Nothing is
  // remembered between calls: after multiplying by 3, the next dialog opens with 1 again.
  double x = T.start;
  if (!InputReal(T.caption, T.menuPrompt, x, 6)) return false;
  return T.worker(x);
}

template <const ConstantTransform& T>
bool RunConstantTransform(VectorConstantLog& a, MacroLine& line) {
  // Writes into a.x, which is why the log struct is not const here: the worker must get the value
  // given during interactive play, not the one first read from the line.
  if (!AskRealIfPlaying(T.caption, T.replayPrompt, a.x, 6)) return false;
  if (T.worker(a.x)) return true;
  // Separates two kinds of failure. If the constant itself does not suit the vector, the line is
  // refused for its value; if it suits but the worker failed for another reason, the function
  // returns false without blaming the value. The test comes after the worker so that the worker's
  // message appears first.
  if (T.fits && !T.fits(a.x)) RefuseLineValue(line);
  return false;
}
template <const ConstantTransform& T>
constexpr CommandReplay ReplayConstantTransform =
    ReplayLog<VectorConstantLog, RunConstantTransform<T>>;

constexpr std::string_view kMultiplyItems[] = {"Multiplyby1"};
constexpr std::string_view kAddConstantItems[] = {"AddConstant2"};
constexpr std::string_view kPowerItems[] = {"Power1"};

constexpr std::string_view kCellItems[] = {"Selectithvalue1"};
constexpr MenuItemStart kCellMemory[] = {{"Selectithvalue1", 1}};  // cell number

bool AskCell(CommandRun& run) {
  // Needs a current vector, whose dimension sets the limit. With dimension 5 the prompt reads
  // "Cell Number [1..5]", and both 1 and 5 are accepted.
  const int32_t n = CurrentVector->dimen;
  int32_t i = 0;
  if (!AskTagIntegerInRange(run.item, "Select Cell", "Cell Number [1.." + IntStr(n) + "]", {1, n},
                            i))
    return false;
  return CellScalar(i);
}

bool RunCell(const VectorCellLog& a, MacroLine& line) {
  // The limit comes from the vector mapped now, not from the one that was current when the line
  // was logged. Cell 8 of a vector that now has 5 values is refused, and CellScalar is not called.
  const int32_t n = CurrentVector->dimen;
  return LineValuesWithin(line, {a.cell}, IntRange{1, n}, "Cell Number [1.." + IntStr(n) + "]") &&
         CellScalar(a.cell);
}

// ---- Make Cluster: lower than / higher than; the parent item's Hint holds the threshold

constexpr const char* kMakeClusterItem = "MakeCluster2";
// The key is the parent item, not lowerthan2 or higherthan2, so both directions share one
// threshold. A threshold of 2.5 entered under "lower than" is offered next under "higher than".
// Both records must therefore list this same memory.
constexpr MenuItemStart kMakeClusterMemory[] = {{kMakeClusterItem, 0, "0"}};
constexpr std::string_view kLowerItems[] = {"lowerthan2"};
constexpr std::string_view kHigherItems[] = {"higherthan2"};

template <VectorSide Side>
bool AskClusterFromVector(CommandRun&) {
  // Reads by the parent's name instead of the item in the CommandRun, which would be the lower or
  // the higher child and holds no threshold.
  double x = CommandMemory().HintReal(kMakeClusterItem);
  const std::string word = Side == VectorSide::Lower ? "lower" : "higher";
  if (!InputReal("Select Vertices from Vector to Cluster",
                 "Select Vertices with Values " + word + " than:", x, 6))
    return false;
  if (!ClusterFromVector(Side, x)) return false;
  // Stored once the cluster has been made, so a cancelled dialog or a failed command keeps the old
  // threshold. The hint is text, so the next dialog offers the value as formatted here rather than
  // the exact number typed.
  CommandMemory().SetHint(kMakeClusterItem, FormatReal(0, 4, 8, x, 0.0001));
  return true;
}

bool RunClusterFromVector(const VectorClusterLog& a, MacroLine& line) {
  // The side comes from the parsed line, which lets the lower and the higher keyword share this
  // one function, while the menu path fixes the side at compile time.
  return ClusterFromVector(a.lower ? VectorSide::Lower : VectorSide::Higher,
                           line.RealOf(a.threshold));
}

// ---- Info

constexpr std::string_view kInfoItems[] = {"Vector3"};
constexpr std::string_view kInfoConstants[] = {
    "Minimum",       "Maximum",       "Arithmetic mean", "Median",        "Standard deviation",
    "2.5% Quantile", "5% Quantile",   "95% Quantile",    "97.5% Quantile"};

bool AskInfo(CommandRun&) {
  // AskHighLow as the start leaves it to the dialog which values to list. A replay gives k and
  // start from its line instead, and rejects a start below 1.
  return InfoVector({.k = 0, .start = AskHighLow});
}

// Maps the vector, then the network if the keyword calls for one, and checks the numbers last, so
// a missing object is reported before a bad range. The range for k leaves out the smallest 32-bit
// integer, the one value whose negation does not fit in 32 bits.
bool ReplayInfo(MacroLine& line, const MacroSlotOffsets& o) {
  InfoVectorLog a;
  InfoVectorLog::Parse(line, a);
  if (!MapObject('V', a.vector, o.firstVector)) return false;
  const std::string& keyword = line.Keyword();
  // The eighth character of the keyword tells whether the line names a network. The length is
  // tested first, so a keyword of seven characters skips the network instead of reading past its
  // end.
  if (keyword.size() > 7 && keyword[7] == '1' && !MapObject('N', a.network, o.firstNetwork)) {
    // The network the line names is not there: the command's message, then the line.
    ShowMessage("Network of same dimension as vector must be selected!");
    RefuseLineValue(line);
    return EndLine();
  }
  // The values listed, as the dialog gives them (a start of AskHighLow would ask them).
  if (!LineValuesWithin(line, {a.k}, IntRange{-INT32_MAX, INT32_MAX}) ||
      !LineValuesWithin(line, {a.start}, IntRange{1, MissingValue}))
    return false;
  // A line without boundaries asks for none: "#1" is refused as no class table.
  return InfoVector({.k = a.k, .start = a.start}, a.boundaries.empty() ? "#1" : a.boundaries);
}

// ---- two vectors

constexpr std::string_view kAddItems[] = {"AddVectors1"};
constexpr std::string_view kSubtractItems[] = {"Subtract1"};
constexpr std::string_view kMultiplyVectorsItems[] = {"MultiplyVectors1"};
constexpr std::string_view kDivideItems[] = {"DivideFirstbySecond1"};
constexpr std::string_view kMinVectorsItems[] = {"MinV1V21"};
constexpr std::string_view kMaxVectorsItems[] = {"MaxV1V21"};
constexpr std::string_view kFuseItems[] = {"FuseVectors1"};
constexpr std::string_view kRegressionItems[] = {"LinearRegression1"};
constexpr std::string_view kCartesianItems[] = {"CartesianPolar2"};
constexpr std::string_view kPolarItems[] = {"PolarCartesian1"};
constexpr std::string_view kCorrelationItems[] = {"Info2"};
constexpr std::string_view kCorrelationConstants[] = {"Pearson Correlation Coefficient"};

template <VectorArithmetic Op>
bool AskArithmetic(CommandRun&) {
  // The text of the second vector is passed before that of the first. Both arguments are evaluated
  // before the call, so CurrentSecondVector is already up to date when the arithmetic starts.
  return AskVectorArithmetic(SecondVectorText(), MainSelectors().Vector, Op);
}

bool AskRegression(CommandRun&) {
  return AskLinearRegression(SecondVectorText(), MainSelectors().Vector);
}

bool AskCorrelation(CommandRun&) { return AskPearsonCorrelation(SecondVectorText()); }

bool AskCartesianToPolar(CommandRun&) {
  // The answer plays the part of the keyword's final N in a replayed line: yes here and CARTPOLN
  // there both call CartesianToPolar with true.
  const bool denormalize = AskYesNo("Denormalize from Omrex Draw window size?");
  const std::string& second = SecondVectorText();
  return CartesianToPolar({CurrentVector, SecondVector(second)}, denormalize);
}

bool AskPolarToCartesian(CommandRun&) {
  const bool normalize = AskYesNo("Normalize for Omrex Draw window size?");
  const std::string& second = SecondVectorText();
  // The pair is built from the selector's text, so the second operand is the same vector that
  // SecondVectorText has just made current.
  return PolarToCartesian({CurrentVector, SecondVector(second)}, normalize);
}

bool MinOfVectors(VectorPair v) { return MinMaxVectors(v, MinMaxKind::Min); }
bool MaxOfVectors(VectorPair v) { return MinMaxVectors(v, MinMaxKind::Max); }

// The 8th character "N" of CARTPOLN and POLCARTN: the Draw window's square.
bool DrawSquareFlag(const std::string& keyword) { return keyword.size() > 7 && keyword[7] == 'N'; }

// How strictly a replayed pair must match. Dimensions 5 and 5 pass under each setting, 5 and 1
// pass under ScalarAllowed and None, and 5 and 3 pass under None alone, the setting used for
// fusing.
enum class DimensionTest { ScalarAllowed, None, Equal };

// "V r KEY a b (n)": maps a (current) and b (the second vector), tests their dimensions
// and runs the worker.
template <DimensionTest Test, bool (*Worker)(const VectorPairLog&, VectorPair)>
bool RunTwoVectors(const VectorPairLog& a) {
  // Both pointers are read at once, even when no dimension test follows, so the line's two vectors
  // must have been mapped before this function runs.
  const VectorPair v{CurrentVector, CurrentSecondVector};
  const int32_t d1 = v.first->dimen, d2 = v.second->dimen;
  // Differing dimensions are accepted if either side has dimension 1, so the scalar may be the
  // first or the second operand: 1 and 5 pass just as 5 and 1 do. This runs before the worker, so
  // no result is created for a pair that does not fit.
  if (Test == DimensionTest::ScalarAllowed && d1 != d2 && d1 != 1 && d2 != 1)
    return EndLine("Vectors must be of same dimensions\n(or one Vector and one Scalar).");
  if (Test == DimensionTest::Equal && d1 != d2) return EndLine("Vectors must be of same dimensions!");
  return Worker(a, v);
}
template <DimensionTest Test, bool (*Worker)(const VectorPairLog&, VectorPair)>
constexpr CommandReplay ReplayTwoVectors = ReplayLog<VectorPairLog, RunTwoVectors<Test, Worker>>;

// The workers of the two-vector lines, by their arguments.
template <bool (*Worker)(VectorPair)>
bool OnPair(const VectorPairLog&, VectorPair v) {
  // Drops the log struct, which these workers do not need, so that they fit the same template slot
  // as CartesianLine and PolarLine, which read the keyword from it.
  return Worker(v);
}
bool CartesianLine(const VectorPairLog& a, VectorPair v) {
  // The option is held in the keyword and not in an argument: CARTPOL has seven characters and
  // gives false, CARTPOLN gives true. The record needs its prefix setting so that the longer form
  // reaches this function.
  return CartesianToPolar({v.first, v.second}, DrawSquareFlag(a.keyword));
}
bool PolarLine(const VectorPairLog& a, VectorPair v) {
  return PolarToCartesian({v.first, v.second}, DrawSquareFlag(a.keyword));
}

// ---- Operations > Vector + Permutation > Reorder Vector

bool RunReorder() {
  // Needs both a current vector and a current permutation. The replay compares their dimensions
  // before calling the worker; the menu's record calls ReorderVector directly, so a change to this
  // test does not affect the menu.
  if (CurrentVector->dimen != CurrentPermutation->dimen) return EndLine("Cannot reorder vector!");
  return ReorderVector();
}

using T = DimensionTest;

// The File menu items whose lines these records replay.
constexpr std::string_view kFileReadItems[] = {"Read6"};
constexpr std::string_view kFileSaveItems[] = {"Save6"};
constexpr std::string_view kFileDisposeItems[] = {"Dispose6"};
constexpr std::string_view kFileRenameItems[] = {"ChangeName6"};

// Ask and replay are named separately in a record, and nothing here checks that they belong
// together, so a changed worker must be changed in both. The struct in logCheck should be the one
// the replay parses. Records without items and ask run from logged lines alone: giving back, PUT,
// identity and median. The prefix setting marks the three keywords whose eighth character carries
// an option. The two cluster commands use the letter S where the others use V.
const CommandRecord kRecords[] = {
    // ---- lines of files and editing
    {.keyword = kVectorKeywords.read, .letter = 'V', .items = kFileReadItems, .ask = AskFileItem, .replay = ReplayRead, .onFailure = ReplayFailure::Ends, .logCheck = LogArgsCheck<ObjectFileLog>},
    {.keyword = kVectorKeywords.write, .letter = 'V', .items = kFileSaveItems, .ask = AskFileItem, .replay = ReplayWrite, .logCheck = LogArgsCheck<VectorWriteLog>},
    {.keyword = kVectorKeywords.dispose, .letter = 'V', .items = kFileDisposeItems, .ask = AskFileItem, .replay = ReplayDispose,
     .logCheck = LogArgsCheck<ObjectDisposeLog>},
    {.keyword = kVectorKeywords.disposeGiveBack, .letter = 'V', .replay = ReplayDispose,
     .logCheck = LogArgsCheck<ObjectDisposeLog>},
    {.keyword = kPutKeyword, .letter = 'V', .replay = ReplayPut, .logCheck = LogArgsCheck<VectorPutLog>},
    {.keyword = kVectorKeywords.name, .letter = 'V', .items = kFileRenameItems, .ask = AskFileItem, .replay = ReplayName,
     .logCheck = LogArgsCheck<ObjectNameLog>},
    // ---- Vector
    {.keyword = ConstantVectorLog::kKeyword, .letter = 'V', .items = kConstantItems, .ask = AskConstantVector,
     .replay = ReplayConstantVector, .memory = kConstantMemory,
     .logCheck = LogArgsCheck<ConstantVectorLog>},
    {.keyword = ConstantVectorLog::kIdentityKeyword, .letter = 'V', .replay = ReplayConstantVector,
     .logCheck = LogArgsCheck<ConstantVectorLog>},
    {.keyword = OneVectorLog::kMinKeyword, .letter = 'V', .items = kMinItems, .ask = AskNothing<MinScalar>,
     .replay = ReplayOneVector<MinScalar>, .logCheck = LogArgsCheck<OneVectorLog>},
    {.keyword = OneVectorLog::kMaxKeyword, .letter = 'V', .items = kMaxItems, .ask = AskNothing<MaxScalar>,
     .replay = ReplayOneVector<MaxScalar>, .logCheck = LogArgsCheck<OneVectorLog>},
    {.keyword = OneVectorLog::kCountKeyword, .letter = 'V', .items = kCountItems, .ask = AskNothing<CountScalar>,
     .replay = ReplayOneVector<CountScalar>, .logCheck = LogArgsCheck<OneVectorLog>},
    {.keyword = OneVectorLog::kSumKeyword, .letter = 'V', .items = kSumItems, .ask = AskNothing<SumScalar>,
     .replay = ReplayOneVector<SumScalar>, .logCheck = LogArgsCheck<OneVectorLog>},
    {.keyword = OneVectorLog::kMeanKeyword, .letter = 'V', .items = kMeanItems, .ask = AskNothing<MeanScalar>,
     .replay = ReplayOneVector<MeanScalar>, .logCheck = LogArgsCheck<OneVectorLog>},
    // Vector > Create Scalar > Median is hidden and has no handler; its lines replay.
    {.keyword = OneVectorLog::kMedianKeyword, .letter = 'V', .replay = ReplayOneVector<MedianScalar>,
     .logCheck = LogArgsCheck<OneVectorLog>},
    {.keyword = OneVectorLog::kDeviationKeyword, .letter = 'V', .items = kDeviationItems,
     .ask = AskNothing<StdDevScalar>, .replay = ReplayOneVector<StdDevScalar>,
     .logCheck = LogArgsCheck<OneVectorLog>},
    {.keyword = VectorCellLog::kKeyword, .letter = 'V', .items = kCellItems, .ask = AskCell,
     .replay = ReplayLog<VectorCellLog, RunCell>, .memory = kCellMemory,
     .logCheck = LogArgsCheck<VectorCellLog>},
    {.keyword = VectorClusterLog::kLowerKeyword, .letter = 'S', .items = kLowerItems,
     .ask = AskClusterFromVector<VectorSide::Lower>,
     .replay = ReplayLog<VectorClusterLog, RunClusterFromVector>,
     .memory = kMakeClusterMemory, .logCheck = LogArgsCheck<VectorClusterLog>},
    {.keyword = VectorClusterLog::kHigherKeyword, .letter = 'S', .items = kHigherItems,
     .ask = AskClusterFromVector<VectorSide::Higher>,
     .replay = ReplayLog<VectorClusterLog, RunClusterFromVector>,
     .memory = kMakeClusterMemory, .logCheck = LogArgsCheck<VectorClusterLog>},
    {.keyword = VectorConstantLog::kMultiplyKeyword, .letter = 'V', .items = kMultiplyItems,
     .ask = AskConstantTransform<kMultiply>, .replay = ReplayConstantTransform<kMultiply>,
     .logCheck = LogArgsCheck<VectorConstantLog>},
    {.keyword = VectorConstantLog::kAddKeyword, .letter = 'V', .items = kAddConstantItems,
     .ask = AskConstantTransform<kAddConstant>, .replay = ReplayConstantTransform<kAddConstant>,
     .logCheck = LogArgsCheck<VectorConstantLog>},
    {.keyword = OneVectorLog::kAbsKeyword, .letter = 'V', .items = kAbsItems, .ask = AskNothing<AbsVector>,
     .replay = ReplayOneVector<AbsVector>, .logCheck = LogArgsCheck<OneVectorLog>},
    {.keyword = OneVectorLog::kSqrtKeyword, .letter = 'V', .items = kSqrtItems, .ask = AskNothing<SqrtVector>,
     .replay = ReplayOneVector<SqrtVector>, .logCheck = LogArgsCheck<OneVectorLog>},
    {.keyword = OneVectorLog::kTruncateKeyword, .letter = 'V', .items = kTruncateItems,
     .ask = AskNothing<TruncateVector>, .replay = ReplayOneVector<TruncateVector>,
     .logCheck = LogArgsCheck<OneVectorLog>},
    {.keyword = OneVectorLog::kExpKeyword, .letter = 'V', .items = kExpItems, .ask = AskNothing<ExpVector>,
     .replay = ReplayOneVector<ExpVector>, .onFailure = ReplayFailure::Ends, .logCheck = LogArgsCheck<OneVectorLog>},
    {.keyword = OneVectorLog::kLnKeyword, .letter = 'V', .items = kLnItems, .ask = AskNothing<LnVector>,
     .replay = ReplayOneVector<LnVector>, .onFailure = ReplayFailure::Ends, .logCheck = LogArgsCheck<OneVectorLog>},
    {.keyword = VectorConstantLog::kPowerKeyword, .letter = 'V', .items = kPowerItems,
     .ask = AskConstantTransform<kPower>, .replay = ReplayConstantTransform<kPower>,
     .onFailure = ReplayFailure::Ends,
     .logCheck = LogArgsCheck<VectorConstantLog>},
    {.keyword = OneVectorLog::kNormSumKeyword, .letter = 'V', .items = kNormSumItems,
     .ask = AskNothing<NormalizeBySum>, .replay = ReplayOneVector<NormalizeBySum>,
     .logCheck = LogArgsCheck<OneVectorLog>},
    {.keyword = OneVectorLog::kNormMaxKeyword, .letter = 'V', .items = kNormMaxItems,
     .ask = AskNothing<NormalizeByMax>, .replay = ReplayOneVector<NormalizeByMax>,
     .logCheck = LogArgsCheck<OneVectorLog>},
    {.keyword = OneVectorLog::kStandardizeKeyword, .letter = 'V', .items = kStandardizeItems,
     .ask = AskNothing<StandardizeVector>, .replay = ReplayOneVector<StandardizeVector>,
     .logCheck = LogArgsCheck<OneVectorLog>},
    {.keyword = OneVectorLog::kInverseKeyword, .letter = 'V', .items = kInvertItems, .ask = AskNothing<InverseVector>,
     .replay = ReplayOneVector<InverseVector>, .logCheck = LogArgsCheck<OneVectorLog>},
    {.keyword = OneVectorLog::kCumulativeKeyword, .letter = 'V', .items = kCumulativeItems,
     .ask = AskNothing<CumulativeVector>, .replay = ReplayOneVector<CumulativeVector>,
     .logCheck = LogArgsCheck<OneVectorLog>},
    {.keyword = InfoVectorLog::kKeyword, .letter = 'V', .prefix = true, .items = kInfoItems, .ask = AskInfo,
     .replay = ReplayInfo, .constants = kInfoConstants, .logCheck = LogArgsCheck<InfoVectorLog>},
    // ---- Vectors
    {.keyword = VectorPairLog::kAddKeyword, .letter = 'V', .items = kAddItems,
     .ask = AskArithmetic<VectorArithmetic::Add>,
     .replay = ReplayTwoVectors<T::ScalarAllowed, OnPair<AddVectors>>,
     .logCheck = LogArgsCheck<VectorPairLog>},
    {.keyword = VectorPairLog::kSubtractKeyword, .letter = 'V', .items = kSubtractItems,
     .ask = AskArithmetic<VectorArithmetic::Subtract>,
     .replay = ReplayTwoVectors<T::ScalarAllowed, OnPair<SubtractVectors>>,
     .logCheck = LogArgsCheck<VectorPairLog>},
    {.keyword = VectorPairLog::kMultiplyKeyword, .letter = 'V', .items = kMultiplyVectorsItems,
     .ask = AskArithmetic<VectorArithmetic::Multiply>,
     .replay = ReplayTwoVectors<T::ScalarAllowed, OnPair<MultiplyVectors>>,
     .logCheck = LogArgsCheck<VectorPairLog>},
    {.keyword = VectorPairLog::kDivideKeyword, .letter = 'V', .items = kDivideItems,
     .ask = AskArithmetic<VectorArithmetic::Divide>,
     .replay = ReplayTwoVectors<T::ScalarAllowed, OnPair<DivideVectors>>,
     .logCheck = LogArgsCheck<VectorPairLog>},
    {.keyword = VectorPairLog::kMinKeyword, .letter = 'V', .items = kMinVectorsItems,
     .ask = AskArithmetic<VectorArithmetic::Min>,
     .replay = ReplayTwoVectors<T::ScalarAllowed, OnPair<MinOfVectors>>,
     .logCheck = LogArgsCheck<VectorPairLog>},
    {.keyword = VectorPairLog::kMaxKeyword, .letter = 'V', .items = kMaxVectorsItems,
     .ask = AskArithmetic<VectorArithmetic::Max>,
     .replay = ReplayTwoVectors<T::ScalarAllowed, OnPair<MaxOfVectors>>,
     .logCheck = LogArgsCheck<VectorPairLog>},
    {.keyword = VectorPairLog::kFuseKeyword, .letter = 'V', .items = kFuseItems,
     .ask = AskArithmetic<VectorArithmetic::Fuse>,
     .replay = ReplayTwoVectors<T::None, OnPair<FuseVectors>>,
     .logCheck = LogArgsCheck<VectorPairLog>},
    {.keyword = VectorPairLog::kRegressionKeyword, .letter = 'V', .items = kRegressionItems, .ask = AskRegression,
     .replay = ReplayTwoVectors<T::Equal, OnPair<LinearRegression>>,
     .onFailure = ReplayFailure::Ends,
     .logCheck = LogArgsCheck<VectorPairLog>},
    {.keyword = VectorPairLog::kCartesianKeyword, .letter = 'V', .prefix = true, .items = kCartesianItems,
     .ask = AskCartesianToPolar, .replay = ReplayTwoVectors<T::Equal, CartesianLine>,
     .logCheck = LogArgsCheck<VectorPairLog>},
    {.keyword = VectorPairLog::kPolarKeyword, .letter = 'V', .prefix = true, .items = kPolarItems,
     .ask = AskPolarToCartesian, .replay = ReplayTwoVectors<T::Equal, PolarLine>,
     .logCheck = LogArgsCheck<VectorPairLog>},
    {.keyword = VectorPairLog::kCorrelationKeyword, .letter = 'V', .items = kCorrelationItems, .ask = AskCorrelation,
     .replay = ReplayTwoVectors<T::Equal, OnPair<PearsonCorrelation>>,
     .constants = kCorrelationConstants, .logCheck = LogArgsCheck<VectorPairLog>},
    // ---- Operations > Vector + Permutation
    {.keyword = ReorderVectorLog::kKeyword, .letter = 'V', .items = kReorderItems,
     .ask = AskNothing<ReorderVector>, .replay = ReplayLog<ReorderVectorLog, RunReorder>,
     .logCheck = LogArgsCheck<ReorderVectorLog>},
};

}  // namespace

// Returns a view of the static table, not a copy, so the span stays valid for the whole run of the
// program.
std::span<const CommandRecord> VectorCommands() { return kRecords; }

// ---------------------------------------------------------------- replay of PUT lines

bool ApplyVectorPut(vec* V, std::string_view line, size_t pos) {
  // The null test comes first because the second condition already reads a member of V.
  if (!V || !WindowObjectUsable(V, V->oznaka_tabele)) return false;
  std::string_view vertexText, valueText;
  // Each call moves pos past the field it read, so the order of these two calls decides which text
  // is the vertex and which the value: "3 0.5" gives vertex 3 and value 0.5.
  NextFieldNum(line, pos, vertexText);
  NextFieldNum(line, pos, valueText);
  int32_t vertex = 0;
  double value = 0;
  if (!TryValInt(vertexText, vertex) || !TryValDouble(valueText, value)) return false;
  // Vertices count from 1, and p is indexed by the vertex number itself without subtracting 1. In
  // a vector of dimension 5, vertex 5 is the last one accepted, while 0 and 6 are refused.
  if (vertex < 1 || vertex > V->dimen) return false;
  // The write is the last step, after both fields have parsed and the range has been checked, so a
  // failed put leaves the vector as it was.
  V->p[vertex] = value;
  return true;
}

// Takes a whole line as text and finds for itself where the arguments begin; npos means that the
// line is not a PUT line for a vector, and nothing is changed. Unlike ReplayPut, it maps no
// object, shows no message and logs nothing itself: the caller chooses the vector and deals with a
// false result.
bool ApplyVectorPutLine(vec* V, std::string_view line) {
  const size_t pos = PutLineArguments(line, "V");
  return pos != std::string_view::npos && ApplyVectorPut(V, line, pos);
}

}  // namespace omrex

// The records of the partition commands: what each menu item asks, how each log line is
// replayed, and the constants the commands report.
#include <algorithm>

#include "model/commands/command_asks.h"
#include "model/commands/object_commands.h"
#include "model/commands/partition_commands.h"
#include "model/commands/partition_compare.h"

#include "model/commands/cluster_ops.h"
#include "model/commands/hierarchy.h"
#include "model/commands/info_objects.h"
#include "model/core/constants.h"
#include "model/core/program_state.h"
#include "model/files/object_disposal.h"
#include "model/commands/partition_ops.h"
#include "model/commands/partition_pair_ops.h"
#include "model/commands/vertexid_ops.h"
#include "model/core/objects.h"
#include "model/files/partition_files.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/selectors.h"
#include "model/text/text_routines.h"
#include "model/replay/object_keywords.h"
#include "model/replay/replay_frame.h"
#include "model/commands/file_items.h"

namespace omrex {
namespace {

// Binds each partition command's log keyword to the function that asks its values in the menu and
// to the one that replays its log line. In the menu path an Ask function takes the shown
// partitions, asks for the values and starts the command. On replay the arguments are parsed and
// the objects mapped, and where a Run function follows, it checks the values and then calls the
// worker. Both paths share the current first, second and third partition and the current
// permutation, which must be set before a worker reads them. The table near the end joins the
// pieces and is what the rest of the program gets, while the last functions write single values
// into a partition.
constexpr const char* kSameDimensions = "Partitions must be of same dimensions!";

// The cluster list shared by the commands that ask one ("1-*" at start).
constexpr std::string_view kClusterListItem = "Partition2";
// The parent of Create Random Partition > 1-Mode and 2-Mode: its Tag and Hint hold the
// column clusters and columns of the 2-mode dialog.
constexpr std::string_view kRandomPartitionItem = "CreateRandomPartition1";

// Returns a reference into the command memory, not a copy. AskExtract and AskInsert both hand it
// on, so the two dialogs work on one and the same list.
std::string& RememberedClusterList() { return CommandMemory().Item(kClusterListItem).Hint; }
SelectorModel& PartitionSelector() { return MainSelectors().Clustering; }
// The partition the second selector shows, none while it is hidden.
clu1* SecondPartition() { return SelectedSecondPartition(); }
clu1* ThirdPartition() { return SelectedThirdPartition(); }
// The texts of the further selectors for the commands on two and three partitions. The
// partitions they show are the second and third partitions of the command, as choosing them
// in the selectors makes them and as replay maps them.
std::string SecondPartitionText() {
  // The assignment is as important as the text returned: FirstAndSecond and the workers read
  // CurrentSecondPartition later, so a menu command has to call this function even if it had no
  // use for the text.
  CurrentSecondPartition = SecondPartition();
  return ShownText(MainSelectors().Drugipart);
}
std::string ThirdPartitionText() {
  // Sets the global third partition in the same way, for the two commands on three partitions,
  // insert and merge.
  CurrentThirdPartition = ThirdPartition();
  return ShownText(MainSelectors().TretjiPart);
}

// Reads the globals at the moment of the call. CurrentSecondPartition must therefore be set
// already; in replay the mapping of the line's object numbers does this.
PartitionPair FirstAndSecond() { return {CurrentPartition, CurrentSecondPartition}; }

// A missing partition on either side gives false, so a true result also tells the caller that both
// pointers may be followed. The same partition given twice counts as equal; RunCompare has to
// exclude that case itself.
bool EqualDimensions(const clu1* a, const clu1* b) { return a && b && a->dimen == b->dimen; }

// ---------------------------------------------------------------- files and editing

void WriteCurrent(const std::string& file) { WritePartitionFile(CurrentPartition, file, true); }
// Fixes the list, the label and the report setting, so that only giveBack is left open and the
// function fits the Dispose parameter of ReplayObjectDispose. One function thus serves both
// disposal keywords.
void DisposeCurrent(GiveBack giveBack) {
  DisposePartition(PartitionList, CurrentPartition, "partition ", DisposeReport::Yes, giveBack);
}

// Takes a file name only. No object is mapped and the slot offsets stay unused, unlike in the
// write, dispose and name replays below, which first map the partition their line names.
constexpr CommandReplay ReplayRead = ReplayObjectRead<'C'>;
constexpr CommandReplay ReplayWrite =
    ReplayObjectWrite<'C', WriteCurrent>;
constexpr CommandReplay ReplayDispose =
    ReplayObjectDispose<'C', DisposeCurrent>;
constexpr CommandReplay ReplayName = ReplayObjectName<'C'>;

// Replays one changed value of a partition. It is written out instead of using ReplayLog because a
// line that does not parse still has its rest read as numbers and its partition mapped before it
// is refused.
bool ReplayPut(MacroLine& line, const MacroSlotOffsets& o) {
  PartitionPutLog a;
  const bool read = PartitionPutLog::Parse(line, a);
  line.ReadRestAsNumbers();
  if (!MapObject('C', a.partition, o.firstPartition)) return false;
  // The test of read comes first, so a vertex or value that was not parsed never reaches the
  // partition. A vertex outside the partition ends the line with the same message as text that is
  // no number.
  if (!read || !PutPartitionValue(CurrentPartition, a.vertex, a.value))
    return EndLine("Error in line: " + EchoedLine(line.Text()));
  // PutPartitionValue writes no log line, so the line is logged again here, and only once the
  // value is in place.
  RelogLine(line);
  return true;
}

// ---------------------------------------------------------------- Partition

bool AskConstant(CommandRun& run) {
  const std::string_view item = run.item;
  // The proposed values come from the last successful run: the item's Hint keeps the dimension and
  // its Tag the constant. The remembered dimension is only the fallback handed to
  // NetworkDimensionOr.
  std::vector<std::string> values = {IntStr(NetworkDimensionOr(HintInteger(item, 0))),
                                     IntStr(CommandMemory().Tag(item))};
  int32_t n = 0, constant = 0;
  // The check function has two jobs. It returns the message for the first field that fails, or an
  // empty text to accept, and through the captured references it leaves the parsed numbers in n
  // and constant for the code after the dialog.
  if (!AskCheckedFields("Create Constant Partition", {"Dimension", "Constant"}, values,
                        [&](const std::vector<std::string>& v) -> std::string {
                          // The upper end is MissingValue - 2, the same limit that
                          // LineDimensionValid applies to a replayed line, so a dimension accepted
                          // here can be replayed from the log.
                          if (!IntegerBetween(v[0], 1, MissingValue - 2, n))
                            return "Input Dimension of Partition [1.." + MaxDimensionText() + "].";
                          if (!IntegerBetween(v[1], 0, INT32_MAX, constant))
                            return "Input Constant [0.." + MaxDimensionText() + "].";
                          return {};
                        }))
    return false;
  // The values are remembered only after the command has succeeded. A cancelled dialog or a failed
  // command leaves the earlier proposals as they were.
  if (!ConstantPartition({n, constant})) return false;
  CommandMemory().SetTag(item, constant);
  CommandMemory().SetHint(item, IntStr(n));
  return true;
}

// Serves both the constant and the null keyword. The null flag only picks the title of the dialog;
// the value itself comes from a.value in both cases.
bool RunConstant(const ConstantPartitionLog& a, MacroLine& line) {
  // Runs before the token is turned into a number, so that text which is neither a size letter,
  // nor empty, nor an integer refuses the line. The question argument is left at false, so "?" is
  // not accepted here, in contrast to RunExpandIds.
  CheckSizeToken(line, a.dimension, "NCV");
  int32_t n = 0;
  if (!DimensionFromToken(a.dimension, "NCV",
                          a.null ? "Create Null Partition" : "Create Constant Partition",
                          "Dimension of Partition", n))
    return false;
  // Any constant is a class, a negative one too (kept with its sign).
  return LineDimensionValid(line, n, "Partition") && ConstantPartition({n, a.value});
}

bool AskIdentity(CommandRun&) {
  // Nothing is remembered for this item, so the fallback is simply 1, the smallest dimension
  // allowed. AskDimension then replaces n with the answer.
  int32_t n = NetworkDimensionOr(1);
  if (!AskDimension("Create Identity Partition", "Dimension of Partition", "Partition", n))
    return false;
  return IdentityPartition(n);
}

bool RunIdentity(const IdentityPartitionLog& a, MacroLine& line) {
  // Same steps as in RunConstant: check the form of the token, resolve it to a number, then test
  // the range. A token such as "0" passes the first step as an integer and is refused by the last
  // one.
  CheckSizeToken(line, a.dimension, "NCV");
  int32_t n = 0;
  if (!DimensionFromToken(a.dimension, "NCV", "Create Identity Partition", "Dimension of Partition",
                          n))
    return false;
  return LineDimensionValid(line, n, "Partition") && IdentityPartition(n);
}

// Works as AskConstant does, with the number of clusters kept in the Tag and the dimension in the
// Hint of the item.
bool AskRandom(CommandRun& run) {
  const std::string_view item = run.item;
  std::vector<std::string> values = {IntStr(NetworkDimensionOr(HintInteger(item, 0))),
                                     IntStr(CommandMemory().Tag(item))};
  int32_t n = 0, k = 0;
  if (!AskCheckedFields("Create Random 1-Mode Partition", {"Dimension", "Number of Clusters"},
                        values, [&](const std::vector<std::string>& v) -> std::string {
                          if (!IntegerBetween(v[0], 1, MissingValue - 2, n))
                            return "Input Dimension of Partition [1.." + MaxDimensionText() + "].";
                          // The upper bound is the n that the check of the first field has just
                          // filled in, so the two checks must stay in this order. With dimension
                          // 10, an entry of 11 clusters is refused with the range [1..10].
                          if (!IntegerBetween(v[1], 1, n, k))
                            return "Input Number of clusters [1.." + IntStr(n) + "].";
                          return {};
                        }))
    return false;
  if (!RandomPartition({n, k})) return false;
  CommandMemory().SetTag(item, k);
  CommandMemory().SetHint(item, IntStr(n));
  return true;
}

// The log record is not const because the answers to the questions are written back into it. The
// dimension has to be asked first, since its value appears in the prompt for the number of
// clusters.
bool RunRandom(RandomPartitionLog& a, MacroLine& line) {
  if (!AskIntegerIfPlaying("Creating Random 1-Mode Partition", "Dimension of Partition",
                           a.dimension) ||
      !AskIntegerIfPlaying("Number of clusters", "between 1 and " + IntStr(a.dimension), a.classes))
    return false;
  // Refused as the menu's dialog refuses them, in its words.
  return LineDimensionValid(line, a.dimension, "Partition") &&
         LineValuesWithin(line, {a.classes}, IntRange{1, a.dimension},
                          "Input Number of clusters [1.." + IntStr(a.dimension) + "].") &&
         RandomPartition({a.dimension, a.classes});
}

// Four numbers are remembered under two items: the rows and row clusters under this item, the
// columns and column clusters under the parent item.
bool AskRandomTwoMode(CommandRun& run) {
  const std::string_view item = run.item;
  CommandMemoryModel& memory = CommandMemory();
  int32_t rows = HintInteger(item, 0), cols = HintInteger(kRandomPartitionItem, 0);
  // A 2-mode network overrides both remembered sizes. With dimen 12 and dimen2 5 the dialog
  // proposes 5 rows and 7 columns; a network whose dimen2 is 0 leaves the remembered sizes alone.
  if (CurrentNetwork && CurrentNetwork->dimen2 > 0) {
    rows = CurrentNetwork->dimen2;
    cols = CurrentNetwork->dimen - CurrentNetwork->dimen2;
  }
  // The order is that of the dialog's labels: rows, row clusters, columns, column clusters. The
  // check function reads the fields by these positions, so labels, values and indexes must be
  // changed together.
  std::vector<std::string> values = {IntStr(rows), IntStr(memory.Tag(item)), IntStr(cols),
                                     IntStr(memory.Tag(kRandomPartitionItem))};
  TwoModeClassSizes sizes;
  if (!AskCheckedFields(
          "Create Random 2-Mode Partition",
          {"Number of Rows", "Number of Row Clusters", "Number of Cols", "Number of Col Clusters"},
          values, [&](const std::vector<std::string>& v) -> std::string {
            // The rows are checked first because two later bounds rest on them: the row clusters
            // may not exceed them, and they are taken off the largest number of columns. With 10
            // rows the columns may go up to MissingValue - 12.
            if (!IntegerBetween(v[0], 1, MissingValue - 2, sizes.rows))
              return "Input Number of Vertices in the First Mode [1.." + MaxDimensionText() + "].";
            if (!IntegerBetween(v[1], 1, sizes.rows, sizes.rowClasses))
              return "Input Number of Row Clusters [1.." + IntStr(sizes.rows) + "].";
            // Rows and columns together make the partition's dimension.
            if (!IntegerBetween(v[2], 1, MissingValue - 2 - static_cast<int64_t>(sizes.rows),
                                sizes.columns))
              return "Input Number of Vertices in the Second Mode [1.." + MaxDimensionText() + "].";
            // Bound by the column count parsed just above. With 7 columns, 8 column clusters are
            // refused with the range [1..7].
            if (!IntegerBetween(v[3], 1, sizes.columns, sizes.columnClasses))
              return "Input Number of Col Clusters [1.." + IntStr(sizes.columns) + "].";
            return {};
          }))
    return false;
  if (!RandomPartition2Mode(sizes)) return false;
  // Stored only after success, to the same four places from which the proposals were read above.
  memory.SetTag(item, sizes.rowClasses);
  memory.SetTag(kRandomPartitionItem, sizes.columnClasses);
  memory.SetHint(item, IntStr(sizes.rows));
  memory.SetHint(kRandomPartitionItem, IntStr(sizes.columns));
  return true;
}

bool RunRandomTwoMode(const RandomTwoModeLog& a, MacroLine& line) {
  // A working copy, since the record is const and the questions may change the numbers. The
  // members are filled in the order rows, columns, row clusters, column clusters, which is not the
  // order of the dialog's fields.
  TwoModeClassSizes s{a.rows, a.columns, a.rowClasses, a.columnClasses};
  if (!AskIntegerIfPlaying("Number of Rows", "Input number of vertices in the first mode",
                           s.rows) ||
      !AskIntegerIfPlaying("Number of Cols", "Input number of vertices in the second mode",
                           s.columns) ||
      !AskIntegerIfPlaying("Number of Row clusters", "between 1 and " + IntStr(s.rows),
                           s.rowClasses) ||
      !AskIntegerIfPlaying("Number of Col clusters", "between 1 and " + IntStr(s.columns),
                           s.columnClasses))
    return false;
  // Refused as the menu's dialog refuses them, in its words.
  const int64_t columns = MissingValue - 2 - static_cast<int64_t>(std::max(s.rows, 0));
  // The checks stop at the first refusal, and each relies on those before it. Once the rows are
  // known to lie in 1..MissingValue - 2, the column limit lies in 0..MissingValue - 3, so the cast
  // to 32 bits loses nothing. With the largest row count the limit is 0 and the range 1..0 admits
  // no column count.
  return LineValuesWithin(line, {s.rows}, IntRange{1, MissingValue - 2},
                          "Input Number of Vertices in the First Mode [1.." +
                              MaxDimensionText() + "].") &&
         LineValuesWithin(line, {s.rowClasses}, IntRange{1, s.rows},
                          "Input Number of Row Clusters [1.." + IntStr(s.rows) + "].") &&
         LineValuesWithin(line, {s.columns}, IntRange{1, static_cast<int32_t>(columns)},
                          "Input Number of Vertices in the Second Mode [1.." +
                              MaxDimensionText() + "].") &&
         LineValuesWithin(line, {s.columnClasses}, IntRange{1, s.columns},
                          "Input Number of Col Clusters [1.." + IntStr(s.columns) + "].") &&
         RandomPartition2Mode(s);
}

bool AskBinarize(CommandRun&) { return AskBinarizePartition(CurrentPartition); }

// The record is passed by reference to non-const so that a list asked during the run can take the
// place of the one in the line; BinarizePartition then gets the final list.
bool RunBinarize(BinarizeLog& a) {
  if (!AskClusterListIfPlaying(a.list)) return false;
  return BinarizePartition(CurrentPartition, a.list);
}

bool AskFuse(CommandRun&) { return AskFuseClusters(CurrentPartition); }

bool RunFuseClusters(FuseClustersLog& a) {
  // A "?" in the list decides for both values: the list is asked, and after it the new cluster
  // number, which replaces the one in the line. Without a "?", or when no macro is playing, list
  // and number go to FuseClusters as they were written.
  if (PlayingMacro && a.list.find('?') != std::string::npos) {
    if (!AskClusterListIfPlaying(a.list)) return false;
    if (!InputInteger("New cluster number", "Select new cluster number", a.cluster)) return EndLine();
  }
  return FuseClusters(CurrentPartition, a.list, a.cluster);
}

// The answer is the same flag that a log line carries as zeroIsClass, so RunCanonical can hand on
// the recorded value without asking again.
bool AskCanonical(CommandRun&) { return CanonicalPartition(AskYesNo("0 legal cluster number?")); }

bool RunCanonical(const CanonicalLog& a) {
  return CanonicalPartition(a.zeroIsClass);
}

bool AskCanonicalByFrequency(CommandRun&) { return CanonicalPartitionByFrequency(); }

bool AskInfo(CommandRun&) { return AskInfoPartition(); }

// INFOCLU1 c N k start minimum / INFOCLU2 c k start minimum.
bool ReplayInfo(MacroLine& line, const MacroSlotOffsets& o) {
  // Both forms of the line come here. The partition is mapped first, and a network only if
  // withNetwork is set. The limits then differ by value: k may be negative, down to -MissingValue,
  // while start and minFrequency must be at least 1, so k = -5 passes but start = 0 ends the run
  // of the line.
  InfoPartitionLog a;
  InfoPartitionLog::Parse(line, a);
  if (!MapObject('C', a.partition, o.firstPartition)) return false;
  if (a.withNetwork && !MapObject('N', a.network, o.firstNetwork)) {
    // The network the line names is not there: the command's message, then the line.
    ShowMessage("Network of same dimension as partition must be selected!");
    // The message is shown before the line is refused, which gives the user the reason first.
    // EndLine then needs no text of its own.
    RefuseLineValue(line);
    return EndLine();
  }
  // The first value of an interval and the minimum frequency are at least 1 in the dialog.
  if (!LineValuesWithin(line, {a.k}, IntRange{-MissingValue, INT32_MAX}) ||
      !LineValuesWithin(line, {a.start}, IntRange{1, MissingValue}) ||
      !LineValuesWithin(line, {a.minFrequency}, IntRange{1, INT32_MAX},
                        "Input Minimum Frequency to Display."))
    return false;
  return InfoPartition({.k = a.k, .start = a.start, .minFrequency = a.minFrequency});
}

// ---------------------------------------------------------------- Partitions

bool AskExtract(CommandRun&) {
  // Building the first argument also makes the partition of the second selector the current second
  // one. The list is passed as the shared remembered string.
  return AskExtractSubPartition(SecondPartitionText(), PartitionSelector(),
                                RememberedClusterList());
}

bool RunExtract(const ExtractLog& a) {
  // A missing partition also fails this test, so ExtractSubPartition is reached only with two
  // existing partitions of one dimension.
  if (!EqualDimensions(CurrentPartition, CurrentSecondPartition)) return EndLine(kSameDimensions);
  return ExtractSubPartition(FirstAndSecond(), a.list);
}

// The operation is a template argument so that each instance is a plain function that fits the ask
// field of a record. Add, Min and Max are made from this one body; their replays name the three
// workers instead.
template <PartitionArithmetic Operation>
bool AskArithmetic(CommandRun&) {
  return AskPartitionArithmetic(SecondPartitionText(), PartitionSelector(), Operation);
}

// The partitions of "C r KEY a b (n)": a current, b the second partition.
constexpr const auto& kTwoPartitions = kTwoObjects<'C', 'C', ObjectRole::Second>;

// Runs "C r KEY a b (n)" of two partitions of one dimension.
template <bool (*Command)(const PartitionPair&)>
bool RunPairOfEqualSize() {
  // Past this line both pointers are set and the dimensions agree, so a worker used as Command
  // receives a pair that is already checked.
  if (!EqualDimensions(CurrentPartition, CurrentSecondPartition)) return EndLine(kSameDimensions);
  return Command(FirstAndSecond());
}

bool AskFusePartitionsItem(CommandRun&) {
  return AskFusePartitions(SecondPartitionText(), PartitionSelector());
}

// Goes without the test for equal dimensions that RunPairOfEqualSize makes. Partitions of 5 and 8
// vertices therefore reach FusePartitions as they are.
bool RunFusePartitions() {
  return FusePartitions(FirstAndSecond());
}

bool AskExpand(CommandRun&) {
  return AskExpandPartition(SecondPartitionText(), PartitionSelector());
}

bool RunExpand(const PairAndClusterLog& a) {
  // Both partitions are followed without a test, so the record has to map them first. The
  // condition is one-sided: 5 vertices in the first and 12 in the second are accepted, 12 and 5
  // end the line.
  if (CurrentSecondPartition->dimen < CurrentPartition->dimen)
    return EndLine("First partition must be of lower (or equal) dimension!");
  return ExpandPartition(FirstAndSecond(), a.cluster);
}

bool AskInsert(CommandRun&) {
  // The two texts stand in a braced list, whose elements are evaluated from left to right. Both
  // the second and the third current partition are set before AskInsertPartition starts.
  return AskInsertPartition({SecondPartitionText(), ThirdPartitionText()}, PartitionSelector(),
                            RememberedClusterList());
}

// EXPPEXT: the partition inserted into, the partition that selects, the inserted one and
// the list, as the command writes them. A list that selects other vertices than the
// inserted partition has is refused after the command's message.
bool RunInsert(const InsertLog& a, MacroLine& line) {
  // Local names for the roles, because the numbering of the selectors does not show them: the
  // first partition receives the values, the second selects the places and the third is the one
  // inserted.
  const clu1* into = CurrentPartition;
  const clu1* by = CurrentSecondPartition;
  if (!EqualDimensions(into, by))
    return EndLine("Select two partitions of equal dimension first!");
  // The order changes here: the line names the inserted partition last, but the triple takes it
  // first. The dimension of the inserted one is not compared above, since its size has to suit the
  // selection and not the whole partition.
  const PartitionTriple c{CurrentThirdPartition, into, by};
  if (InsertPartition(c, a.list)) return true;
  // Tells apart two kinds of failure after the command has given up. Only a list that does not fit
  // the inserted partition refuses the line; for another failure the plain false is returned.
  if (!InsertedPartitionFits(c, a.list)) RefuseLineValue(line);
  return false;
}

bool AskIntersect(CommandRun&) {
  return AskIntersectPartitions(SecondPartitionText(), PartitionSelector());
}

bool AskCover(CommandRun&) { return AskCoverPartition(SecondPartitionText(), PartitionSelector()); }

bool RunCover(PairAndClusterLog& a) {
  // Tested before the cluster number is asked, so that a user is not questioned about a line that
  // would be refused anyway.
  if (!EqualDimensions(CurrentPartition, CurrentSecondPartition)) return EndLine(kSameDimensions);
  if (!AskIntegerIfPlaying("Cluster number", "Input cluster number", a.cluster)) return false;
  return CoverPartition(FirstAndSecond(), a.cluster);
}

bool AskMerge(CommandRun&) {
  return AskMergePartitions({SecondPartitionText(), ThirdPartitionText()}, PartitionSelector());
}

bool RunMerge() {
  // Comparing the first partition with each of the other two is enough, as the second and third
  // are then equal in dimension as well. A missing third partition fails the test too.
  const clu1* third = CurrentThirdPartition;
  if (!EqualDimensions(CurrentPartition, CurrentSecondPartition) ||
      !EqualDimensions(CurrentPartition, third))
    return EndLine("All three partitions must be of same dimensions!");
  return MergePartitions({CurrentPartition, CurrentSecondPartition, third});
}

bool AskComposePartitions(CommandRun&) {
  // Takes the shown second partition straight from the selector. Unlike the commands that ask for
  // a text first, it does not set CurrentSecondPartition.
  return ComposePartitions({CurrentPartition, SecondPartition()});
}

// Both numbers are mapped as ordinary partitions with the same offset, and each mapping changes
// CurrentPartition. This is why the line does not go through the first and second roles of
// kTwoPartitions.
bool ReplayComposePartitions(MacroLine& line, const MacroSlotOffsets& o) {
  TwoObjectLog a;
  TwoObjectLog::Parse(line, a);
  if (!MapObject('C', a.first, o.firstPartition)) return false;
  // Must be kept before the next mapping, which makes CurrentPartition the second operand. Without
  // this copy the partition would be composed with itself.
  const clu1* first = CurrentPartition;
  if (!MapObject('C', a.second, o.firstPartition)) return false;
  return ComposePartitions({first, CurrentPartition});
}

template <PartitionComparison Comparison>
bool AskCompare(CommandRun&) {
  // No selector text is needed here, so the second partition is set directly. RunCompare and the
  // worker then see the same globals as after a replay mapping.
  CurrentSecondPartition = SecondPartition();
  return AskPartitionsInfo(CurrentSecondPartition, Comparison);
}

bool RunCompare(const PartitionsInfoLog& a) {
  // Comparing a partition with itself is refused as well, although its dimensions agree, and it
  // gives the same message. The kind of comparison is taken from the line, so this one function
  // serves both the cross table and the rank records.
  if (CurrentPartition == CurrentSecondPartition ||
      !EqualDimensions(CurrentPartition, CurrentSecondPartition))
    return EndLine(kSameDimensions);
  return PartitionsInfo(FirstAndSecond(), a.comparison);
}

// ---------------------------------------------------------------- with permutations,
// VertexID objects and hierarchies

bool AskReorder(CommandRun&) { return ReorderPartition(); }

bool RunReorder() {
  // Follows both pointers without a test and so depends on the record's kTwoObjects<'C', 'P'>
  // having mapped a partition and a permutation. A partition of 10 vertices with a permutation of
  // 9 ends the line.
  if (CurrentPartition->dimen != CurrentPermutation->dimen)
    return EndLine("Cannot reorder partition!");
  return ReorderPartition();
}

bool AskComposeWithPermutation(CommandRun&) { return ComposePartitionPermutation(); }

// FUNCCOMPPERMPERM whose permutations differ in dimension, so that it makes a partition.
bool ReplayComposePermutations(MacroLine& line, const MacroSlotOffsets& o) {
  TwoObjectLog a;
  TwoObjectLog::Parse(line, a);
  if (!MapObject('P', a.first, o.permutation)) return false;
  // The same precaution as in ReplayComposePartitions: the second mapping replaces
  // CurrentPermutation, so the first operand has to be saved before it.
  const clu1* first = CurrentPermutation;
  if (!MapObject('P', a.second, o.permutation)) return false;
  return ComposePermutations({first, CurrentPermutation});
}

bool AskBlocks(CommandRun&) {
  const int32_t n = CurrentPermutation->dimen;
  // Starts at 1, which lies within the range for every permutation that has at least one vertex.
  // Nothing is remembered between two runs of this command.
  int32_t k = 1;
  if (!InputIntegerInRange("Number of Clusters", "between 1 and " + IntStr(n), k, {1, n}))
    return false;
  return PartitionFromPermutation(k);
}

// The range is tested after the question as well, because a number written in the line never
// passes through a dialog. For a permutation of 20 vertices both 0 and 21 are refused.
bool RunBlocks(PermutationBlocksLog& a, MacroLine& line) {
  const int32_t n = CurrentPermutation->dimen;
  if (!AskIntegerIfPlaying("Number of clusters", "between 1 and " + IntStr(n), a.classes))
    return false;
  return LineValuesWithin(line, {a.classes}, IntRange{1, n}) &&
         PartitionFromPermutation(a.classes);
}

bool AskOrbits(CommandRun&) { return PermutationOrbits(); }

// Adds a result of true to VertexIDsToPartition, whose call gives none that is used here, so that
// it can stand as a worker in RunWorker like the others.
bool MakeVertexIDsPartition() {
  VertexIDsToPartition();
  return true;
}

bool RunExpandIds(const ExpandIdsLog& a, MacroLine& line) {
  // The last argument admits "?" as a size, which the other lines with a size token in this table
  // do not accept.
  CheckSizeToken(line, a.size, "NCV", true);
  int32_t m = 0;
  // The question is dealt with first, so DimensionFromToken only sees a letter, an empty token or
  // an integer. Whichever way m was found, it still has to pass LineDimensionValid below.
  if (a.size == "?") {
    if (!InputInteger("Dimension of Partition", "", m)) return EndLine();
  } else if (!DimensionFromToken(a.size, "NCV", "Expand VertexIDs to Partition",
                                 "Dimension of Partition", m)) {
    return EndLine();
  }
  return LineDimensionValid(line, m, "Partition") && ExpandVertexIDsToPartition(m);
}

bool AskFromHierarchy(CommandRun&) { return PartitionFromHierarchy(); }

// ---------------------------------------------------------------- the records

template <class A>
constexpr CommandLogCheck kCheck = LogArgsCheck<A>;

// Joins the mapping of the two partitions, the test of their dimensions and the worker into one
// replay. The worker needs nothing else from the line, so a new command on two equal partitions
// takes just a record and a function of this signature.
template <bool (*Command)(const PartitionPair&)>
constexpr CommandReplay kReplayPairOfEqualSize =
    ReplayLog<TwoObjectLog, RunPairOfEqualSize<Command>, kTwoPartitions>;

// Each array holds a single name because the items field of a record takes a list. The arrays are
// named constants with the lifetime of the program, so the table below can refer to them at any
// time.
constexpr std::string_view kConstantItems[] = {"CreateNullPartition1"};
constexpr std::string_view kIdentityItems[] = {"CreateIdentityPartition1"};
constexpr std::string_view kRandomItems[] = {"N1Mode3"};
constexpr std::string_view kRandomTwoModeItems[] = {"N2Mode7"};
constexpr std::string_view kBinarizeItems[] = {"Binarize1"};
constexpr std::string_view kFuseClustersItems[] = {"FuseClusters1"};
constexpr std::string_view kCanonicalItems[] = {"asd1"};
constexpr std::string_view kByFrequencyItems[] = {"CanonicalPartitionDecreasingfrequencies1"};
constexpr std::string_view kInfoItems[] = {"Clustering3"};
constexpr std::string_view kInfoConstants[] = {"Minimum", "Maximum"};
constexpr std::string_view kExtractItems[] = {"ExtractSecondFromFirst1"};
constexpr std::string_view kAddItems[] = {"AddPartitions1"};
constexpr std::string_view kMinItems[] = {"Min5"};
constexpr std::string_view kMaxItems[] = {"Max6"};
constexpr std::string_view kFuseItems[] = {"Fuse2"};
constexpr std::string_view kExpandItems[] = {"ExpandFirstAccordingtoSecondShrink1"};
constexpr std::string_view kInsertItems[] = {"CurrentAccordingtoFirstandSecondExtract1"};
constexpr std::string_view kIntersectItems[] = {"Intersection2"};
constexpr std::string_view kCoverItems[] = {"Coverwith2"};
constexpr std::string_view kMergeItems[] = {"Coverwith1"};
constexpr std::string_view kComposeItems[] = {"PartitionPartition1"};
constexpr std::string_view kCrosstabItems[] = {"CramersV1"};
constexpr std::string_view kCrosstabConstants[] = {"Cramer's V Coefficient", "Rajski(C1 <-> C2)",
                                                   "Rajski(C1 -> C2)", "Rajski(C1 <- C2)",
                                                   "Adjusted Rand Index"};
constexpr std::string_view kRankItems[] = {"SpearmanRank1"};
constexpr std::string_view kRankConstants[] = {"Spearman Rank Correlation Coefficient"};
constexpr std::string_view kReorderItems[] = {"Partition3"};
constexpr std::string_view kComposeWithPermutationItems[] = {"PermutationPartition1"};
constexpr std::string_view kBlocksItems[] = {"IntoGivenNumberofClusters1"};
constexpr std::string_view kOrbitsItems[] = {"Orbits1"};
constexpr std::string_view kOrbitsConstants[] = {"Number of Orbits"};
constexpr std::string_view kFromHierarchyItems[] = {"MakePartition2"};

// The File menu items whose lines these records replay.
constexpr std::string_view kFileReadItems[] = {"Read2"};
constexpr std::string_view kFileSaveItems[] = {"Save3"};
constexpr std::string_view kFileDisposeItems[] = {"Dispose2"};
constexpr std::string_view kFileRenameItems[] = {"ChangeName2"};

// A record without items and ask is reached by replay only, such as the put line or the null
// partition, whose menu form is the constant one. With prefix set, one record covers several
// keywords that begin alike, as INFOCLU1 and INFOCLU2 do. Fields left out keep their defaults, and
// those given must follow the order of their declaration, as the language demands of designated
// initializers.
const CommandRecord kRecords[] = {
    // ---- lines that other places write: files, disposal, the partition window, names
    {.keyword = kPartitionKeywords.read, .letter = 'C', .items = kFileReadItems, .ask = AskFileItem, .replay = ReplayRead, .onFailure = ReplayFailure::Ends, .logCheck = kCheck<ObjectFileLog>},
    {.keyword = kPartitionKeywords.write, .letter = 'C', .items = kFileSaveItems, .ask = AskFileItem, .replay = ReplayWrite, .logCheck = kCheck<ObjectFileLog>},
    {.keyword = kPartitionKeywords.dispose,
     .letter = 'C', .items = kFileDisposeItems, .ask = AskFileItem,
     .replay = ReplayDispose,
     .logCheck = kCheck<ObjectDisposeLog>},
    {.keyword = kPartitionKeywords.disposeGiveBack,
     .letter = 'C',
     .replay = ReplayDispose,
     .logCheck = kCheck<ObjectDisposeLog>},
    {.keyword = kPutKeyword, .letter = 'C', .replay = ReplayPut, .logCheck = kCheck<PartitionPutLog>},
    {.keyword = kPartitionKeywords.name,
     .letter = 'C', .items = kFileRenameItems, .ask = AskFileItem,
     .replay = ReplayName,
     .logCheck = kCheck<ObjectNameLog>},

    // ---- Partition
    {.keyword = ConstantPartitionLog::kKeyword,
     .letter = 'C',
     .items = kConstantItems,
     .ask = AskConstant,
     .replay = ReplayUnmapped<ConstantPartitionLog, RunConstant>,
     .logCheck = kCheck<ConstantPartitionLog>},
    {.keyword = ConstantPartitionLog::kNullKeyword,
     .letter = 'C',
     .replay = ReplayUnmapped<ConstantPartitionLog, RunConstant>,
     .logCheck = kCheck<ConstantPartitionLog>},
    {.keyword = IdentityPartitionLog::kKeyword,
     .letter = 'C',
     .items = kIdentityItems,
     .ask = AskIdentity,
     .replay = ReplayUnmapped<IdentityPartitionLog, RunIdentity>,
     .logCheck = kCheck<IdentityPartitionLog>},
    {.keyword = RandomPartitionLog::kKeyword,
     .letter = 'C',
     .items = kRandomItems,
     .ask = AskRandom,
     .replay = ReplayUnmapped<RandomPartitionLog, RunRandom>,
     .logCheck = kCheck<RandomPartitionLog>},
    {.keyword = RandomTwoModeLog::kKeyword,
     .letter = 'C',
     .items = kRandomTwoModeItems,
     .ask = AskRandomTwoMode,
     .replay = ReplayUnmapped<RandomTwoModeLog, RunRandomTwoMode>,
     .logCheck = kCheck<RandomTwoModeLog>},
    {.keyword = BinarizeLog::kKeyword,
     .letter = 'C',
     .items = kBinarizeItems,
     .ask = AskBinarize,
     .replay = ReplayLog<BinarizeLog, RunBinarize>,
     .logCheck = kCheck<BinarizeLog>},
    {.keyword = FuseClustersLog::kKeyword,
     .letter = 'C',
     .items = kFuseClustersItems,
     .ask = AskFuse,
     .replay = ReplayLog<FuseClustersLog, RunFuseClusters>,
     .logCheck = kCheck<FuseClustersLog>},
    {.keyword = CanonicalLog::kKeyword,
     .letter = 'C',
     .items = kCanonicalItems,
     .ask = AskCanonical,
     .replay = ReplayLog<CanonicalLog, RunCanonical>,
     .logCheck = kCheck<CanonicalLog>},
    {.keyword = FromObjectLog::kCanonicalDecreasingKeyword,
     .letter = 'C',
     .items = kByFrequencyItems,
     .ask = AskCanonicalByFrequency,
     .replay =
         ReplayLog<FromObjectLog, RunWorker<CanonicalPartitionByFrequency>, kFromObjectObjects<'C'>>,
     .logCheck = kCheck<FromObjectLog>},
    {.keyword = InfoPartitionLog::kKeyword,
     .letter = 'C',
     .prefix = true,
     .items = kInfoItems,
     .ask = AskInfo,
     .replay = ReplayInfo,
     .constants = kInfoConstants,
     .logCheck = kCheck<InfoPartitionLog>},

    // ---- Partitions
    {.keyword = ExtractLog::kKeyword,
     .letter = 'C',
     .items = kExtractItems,
     .ask = AskExtract,
     .replay = ReplayLog<ExtractLog, RunExtract>,
     .logCheck = kCheck<ExtractLog>},
    {.keyword = TwoObjectLog::kAddKeyword,
     .letter = 'C',
     .items = kAddItems,
     .ask = AskArithmetic<PartitionArithmetic::Add>,
     .replay = kReplayPairOfEqualSize<AddPartitions>,
     .logCheck = kCheck<TwoObjectLog>},
    {.keyword = TwoObjectLog::kMinKeyword,
     .letter = 'C',
     .items = kMinItems,
     .ask = AskArithmetic<PartitionArithmetic::Min>,
     .replay = kReplayPairOfEqualSize<MinPartitions>,
     .logCheck = kCheck<TwoObjectLog>},
    {.keyword = TwoObjectLog::kMaxKeyword,
     .letter = 'C',
     .items = kMaxItems,
     .ask = AskArithmetic<PartitionArithmetic::Max>,
     .replay = kReplayPairOfEqualSize<MaxPartitions>,
     .logCheck = kCheck<TwoObjectLog>},
    {.keyword = TwoObjectLog::kFuseKeyword,
     .letter = 'C',
     .items = kFuseItems,
     .ask = AskFusePartitionsItem,
     .replay = ReplayLog<TwoObjectLog, RunFusePartitions, kTwoPartitions>,
     .logCheck = kCheck<TwoObjectLog>},
    {.keyword = PairAndClusterLog::kExpandKeyword,
     .letter = 'C',
     .items = kExpandItems,
     .ask = AskExpand,
     .replay = ReplayLog<PairAndClusterLog, RunExpand>,
     .logCheck = kCheck<PairAndClusterLog>},
    {.keyword = InsertLog::kKeyword,
     .letter = 'C',
     .items = kInsertItems,
     .ask = AskInsert,
     .replay = ReplayLog<InsertLog, RunInsert>,
     .onFailure = ReplayFailure::Ends,
     .logCheck = kCheck<InsertLog>},
    {.keyword = TwoObjectLog::kIntersectKeyword,
     .letter = 'C',
     .items = kIntersectItems,
     .ask = AskIntersect,
     .replay = kReplayPairOfEqualSize<IntersectPartitions>,
     .logCheck = kCheck<TwoObjectLog>},
    {.keyword = PairAndClusterLog::kCoverKeyword,
     .letter = 'C',
     .items = kCoverItems,
     .ask = AskCover,
     .replay = ReplayLog<PairAndClusterLog, RunCover>,
     .logCheck = kCheck<PairAndClusterLog>},
    {.keyword = MergeLog::kKeyword,
     .letter = 'C',
     .items = kMergeItems,
     .ask = AskMerge,
     .replay = ReplayLog<MergeLog, RunMerge>,
     .logCheck = kCheck<MergeLog>},
    {.keyword = TwoObjectLog::kPartitionPartitionKeyword,
     .letter = 'C',
     .items = kComposeItems,
     .ask = AskComposePartitions,
     .replay = ReplayComposePartitions,
     .logCheck = kCheck<TwoObjectLog>},
    {.keyword = PartitionsInfoLog::kCrosstabKeyword,
     .letter = 'C',
     .prefix = true,
     .items = kCrosstabItems,
     .ask = AskCompare<PartitionComparison::Crosstab>,
     .replay = ReplayLog<PartitionsInfoLog, RunCompare>,
     .constants = kCrosstabConstants,
     .logCheck = kCheck<PartitionsInfoLog>},
    {.keyword = PartitionsInfoLog::kKeyword,
     .letter = 'C',
     .prefix = true,
     .items = kRankItems,
     .ask = AskCompare<PartitionComparison::Rank>,
     .replay = ReplayLog<PartitionsInfoLog, RunCompare>,
     .constants = kRankConstants,
     .logCheck = kCheck<PartitionsInfoLog>},

    // ---- Operations > Partition + Permutation
    {.keyword = TwoObjectLog::kReorderKeyword,
     .letter = 'C',
     .items = kReorderItems,
     .ask = AskReorder,
     .replay = ReplayLog<TwoObjectLog, RunReorder, kTwoObjects<'C', 'P'>>,
     .logCheck = kCheck<TwoObjectLog>},
    {.keyword = TwoObjectLog::kPartitionPermutationKeyword,
     .letter = 'C',
     .items = kComposeWithPermutationItems,
     .ask = AskComposeWithPermutation,
     .replay = ReplayLog<TwoObjectLog, RunWorker<ComposePartitionPermutation>, kTwoObjects<'C', 'P'>>,
     .logCheck = kCheck<TwoObjectLog>},
    {.keyword = TwoObjectLog::kPermutationPartitionKeyword,
     .letter = 'C',
     .replay = ReplayLog<TwoObjectLog, RunWorker<ComposePermutationPartition>, kTwoObjects<'P', 'C'>>,
     .logCheck = kCheck<TwoObjectLog>},
    // The menu item (Permutations > Functional Composition) goes with the permutation line.
    {.keyword = TwoObjectLog::kPermutationPermutationKeyword,
     .letter = 'C',
     .replay = ReplayComposePermutations,
     .logCheck = kCheck<TwoObjectLog>},

    // ---- partitions from permutations, VertexID objects and hierarchies
    {.keyword = PermutationBlocksLog::kKeyword,
     .letter = 'C',
     .items = kBlocksItems,
     .ask = AskBlocks,
     .replay = ReplayLog<PermutationBlocksLog, RunBlocks>,
     .logCheck = kCheck<PermutationBlocksLog>},
    {.keyword = FromObjectLog::kOrbitsKeyword,
     .letter = 'C',
     .items = kOrbitsItems,
     .ask = AskOrbits,
     .replay = ReplayLog<FromObjectLog, RunWorker<PermutationOrbits>, kFromObjectObjects<'P'>>,
     .constants = kOrbitsConstants,
     .logCheck = kCheck<FromObjectLog>},
    {.keyword = FromObjectLog::kVertexIdPartitionKeyword,
     .letter = 'C',
     .replay = ReplayLog<FromObjectLog, RunWorker<MakeVertexIDsPartition>, kFromObjectObjects<'P'>>,
     .logCheck = kCheck<FromObjectLog>},
    {.keyword = ExpandIdsLog::kKeyword,
     .letter = 'C',
     .replay = ReplayLog<ExpandIdsLog, RunExpandIds>,
     .logCheck = kCheck<ExpandIdsLog>},
    {.keyword = FromObjectLog::kHierarchyPartitionKeyword,
     .letter = 'C',
     .items = kFromHierarchyItems,
     .ask = AskFromHierarchy,
     .replay = ReplayLog<FromObjectLog, RunWorker<PartitionFromHierarchy>, kFromObjectObjects<'H'>>,
     .logCheck = kCheck<FromObjectLog>},
};

}  // namespace

// Gives a view of the constant table, not a copy. It stays valid for the whole run, and callers
// cannot change the records through it.
std::span<const CommandRecord> PartitionCommands() { return kRecords; }

// ---------------------------------------------------------------- replay of PUT lines

bool PutPartitionValue(clu1* C, int32_t vertex, int32_t value) {
  // The null test has to come first, since the next condition reads the partition's own number. A
  // partition that WindowObjectUsable turns down is left unchanged.
  if (!C || !WindowObjectUsable(C, C->oznaka_tabele)) return false;
  // Vertices count from 1, and the entry at index 0 is never written here. With dimen 10 the
  // vertices 1 to 10 are accepted, 0 and 11 return false.
  if (vertex < 1 || vertex > C->dimen) return false;
  // The value is stored without a range test, so a negative or a missing class is accepted.
  // Logging is left to the caller, as ReplayPut does it.
  C->p[vertex] = value;
  return true;
}

// Reads two fields starting at pos, first the vertex and then the value. Since pos is passed by
// value, the caller's position does not move.
bool ApplyPartitionPut(clu1* C, std::string_view line, size_t pos) {
  std::string_view vertexText, valueText;
  NextFieldNum(line, pos, vertexText);
  NextFieldNum(line, pos, valueText);
  int32_t vertex = 0, value = 0;
  // Both texts must be numbers before anything is written, so a line with a good vertex and a bad
  // value leaves the partition as it was.
  if (!TryValInt(vertexText, vertex) || !TryValInt(valueText, value)) return false;
  return PutPartitionValue(C, vertex, value);
}

bool ApplyPartitionPutLine(clu1* C, std::string_view line) {
  // The position is npos when the line has no arguments to give, and it must be tested before use;
  // the && keeps ApplyPartitionPut from running with it. False thus stands for a line of another
  // kind as well as for a value that could not be put.
  const size_t pos = PutLineArguments(line, "CP");
  return pos != std::string_view::npos && ApplyPartitionPut(C, line, pos);
}

}  // namespace omrex

// Handlers of the Partition and Partitions menus and of the partition rows of Operations
// (Partition + Permutation).
#include "model/session/dialogs.h"
#include "model/commands/hierarchy.h"
#include "model/commands/info_objects.h"
#include "model/commands/partition_compare.h"
#include "model/commands/partition_ops.h"
#include "model/commands/partition_pair_ops.h"
#include "model/commands/cluster_ops.h"
#include "model/session/selectors.h"
#include "model/text/text_routines.h"
#include "ui/handlers_common.h"
#include "ui/menu_table.h"

namespace omrex {
namespace {

// The cluster list shared by the commands that ask one ("1-*" at start).
constexpr const char* kClusterListItem = "Partition2";
// The parent of Create Random Partition > 1-Mode and 2-Mode: its Tag and Hint hold the
// column clusters and columns of the 2-mode dialog.
constexpr const char* kRandomPartitionItem = "CreateRandomPartition1";

// Asks for a dimension and a constant, builds the partition, then remembers both answers on the
// menu item, the constant in its Tag and the dimension as text in its Hint. The next call proposes
// them again, though the dimension of a network takes precedence over the remembered one.
bool CreateConstantPartition(MenuRun&) {
  const char* item = "CreateNullPartition1";
  std::vector<std::string> values = {IntStr(NetworkDimensionOr(HintInteger(item, 0))),
                                     IntStr(CommandMemory().Tag(item))};
  int32_t n = 0, constant = 0;
  // The check returns an empty string to accept the fields and a message to refuse them. It also
  // stores the parsed numbers in n and constant through the reference capture, so both are ready
  // once the dialog returns true.
  if (!AskCheckedFields("Create Constant Partition", {"Dimension", "Constant"}, values,
                        [&](const std::vector<std::string>& v) -> std::string {
                          if (!IntegerBetween(v[0], 1, MissingValue - 2, n))
                            return "Input Dimension of Partition [1.." + MaxDimensionText() + "].";
                          if (!IntegerBetween(v[1], 0, INT32_MAX, constant))
                            return "Input Constant [0.." + MaxDimensionText() + "].";
                          return {};
                        }))
    return false;
  // The answers are remembered after the partition has been made, so a cancelled dialog or a
  // failed command leaves the earlier values in place.
  if (!ConstantPartition({n, constant})) return false;
  CommandMemory().SetTag(item, constant);
  CommandMemory().SetHint(item, IntStr(n));
  return true;
}

bool CreateIdentityPartition(MenuRun&) {
  // n carries the proposal into the question and the answer out of it; the proposal is 1 when
  // there is no network to take a dimension from.
  int32_t n = NetworkDimensionOr(1);
  if (!AskDimension("Create Identity Partition", "Dimension of Partition", "Partition", n))
    return false;
  return IdentityPartition(n);
}

bool CreateRandomPartition1Mode(MenuRun&) {
  const char* item = "N1Mode3";
  std::vector<std::string> values = {IntStr(NetworkDimensionOr(HintInteger(item, 0))),
                                     IntStr(CommandMemory().Tag(item))};
  int32_t n = 0, k = 0;
  if (!AskCheckedFields("Create Random 1-Mode Partition", {"Dimension", "Number of Clusters"},
                        values, [&](const std::vector<std::string>& v) -> std::string {
                          if (!IntegerBetween(v[0], 1, MissingValue - 2, n))
                            return "Input Dimension of Partition [1.." + MaxDimensionText() + "].";
                          // The dimension has to be parsed first, because n is the upper limit
                          // here: with dimension 5, a request for 6 clusters is refused with the
                          // range [1..5].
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

// Remembers four numbers, but an item has one Tag and one Hint, so they are split over two items:
// N2Mode7 keeps the row clusters and rows, and the parent item keeps the column clusters and
// columns. Reading and writing must use the same split.
bool CreateRandomPartition2Mode(MenuRun&) {
  const char* item = "N2Mode7";
  CommandMemoryModel& memory = CommandMemory();
  int32_t rows = HintInteger(item, 0), cols = HintInteger(kRandomPartitionItem, 0);
  // A two-mode network overrides the remembered sizes. Its dimen counts both modes and dimen2 the
  // first, so dimen 10 with dimen2 4 proposes 4 rows and 6 columns.
  if (CurrentNetwork && CurrentNetwork->dimen2 > 0) {
    rows = CurrentNetwork->dimen2;
    cols = CurrentNetwork->dimen - CurrentNetwork->dimen2;
  }
  // The order rows, row clusters, columns, column clusters must match the labels below and the
  // indexes v[0] to v[3] in the check.
  std::vector<std::string> values = {IntStr(rows), IntStr(memory.Tag(item)), IntStr(cols),
                                     IntStr(memory.Tag(kRandomPartitionItem))};
  TwoModeClassSizes sizes;
  if (!AskCheckedFields(
          "Create Random 2-Mode Partition",
          {"Number of Rows", "Number of Row Clusters", "Number of Cols", "Number of Col Clusters"},
          values, [&](const std::vector<std::string>& v) -> std::string {
            if (!IntegerBetween(v[0], 1, MissingValue - 2, sizes.rows))
              return "Input Number of Vertices in the First Mode [1.." + MaxDimensionText() + "].";
            // Each cluster count is limited by the size of its own mode, so sizes.rows must
            // already be parsed here, and sizes.columns before v[3] is checked.
            if (!IntegerBetween(v[1], 1, sizes.rows, sizes.rowClasses))
              return "Input Number of Row Clusters [1.." + IntStr(sizes.rows) + "].";
            // Rows and columns together make the partition's dimension.
            if (!IntegerBetween(v[2], 1, MissingValue - 2 - static_cast<int64_t>(sizes.rows),
                                sizes.columns))
              return "Input Number of Vertices in the Second Mode [1.." + MaxDimensionText() + "].";
            if (!IntegerBetween(v[3], 1, sizes.columns, sizes.columnClasses))
              return "Input Number of Col Clusters [1.." + IntStr(sizes.columns) + "].";
            return {};
          }))
    return false;
  if (!RandomPartition2Mode(sizes)) return false;
  memory.SetTag(item, sizes.rowClasses);
  memory.SetTag(kRandomPartitionItem, sizes.columnClasses);
  memory.SetHint(item, IntStr(sizes.rows));
  memory.SetHint(kRandomPartitionItem, IntStr(sizes.columns));
  return true;
}

// A No is an ordinary answer to these questions and does not cancel: the hierarchy command runs
// whatever the replies are.
bool MakeHierarchyFromPartition(MenuRun&) {
  HierarchyFromPartitionOptions options;
  options.singleVertices = AskYesNo("Make nodes in hierarchy also for single vertices?");
  options.nested = AskYesNo("Make nested clusters?");
  // Asked after a Yes to nesting, as the order of nesting has no meaning otherwise; without it
  // higherInLower keeps the default of the options type.
  if (options.nested) options.higherInLower = AskYesNo("Higher clusters nested in lower?");
  return HierarchyFromPartition(CurrentHierarchy, options);
}

// Returns a reference to the remembered text itself and not a copy, so a command that takes it by
// non-const reference changes what the other cluster-list commands find next.
std::string& RememberedClusterList() { return CommandMemory().Item(kClusterListItem).Hint; }
SelectorModel& PartitionSelector() { return MainSelectors().Clustering; }
std::string SecondPartitionText() { return ShownText(MainSelectors().Drugipart); }
std::string ThirdPartitionText() { return ShownText(MainSelectors().TretjiPart); }

// Makes one handler for each operation. The second partition's text is read inside the lambda, so
// it is the one shown at the time of the click and not the one shown when the menu was bound.
MenuHandler Arithmetic(PartitionArithmetic op) {
  return [op](MenuRun&) {
    return AskPartitionArithmetic(SecondPartitionText(), PartitionSelector(), op);
  };
}

// The mode is fixed at binding, 1 for CramersV1 and 2 for SpearmanRank1, while the second
// partition is fetched at each click.
MenuHandler PartitionsInfo(int mode) {
  return [mode](MenuRun&) { return AskPartitionsInfo(SecondPartitionObject(), mode); };
}

}  // namespace

// The lambdas that name CurrentPartition, CurrentPermutation or CurrentCluster capture nothing:
// these are globals, read when the item is clicked, so a handler works on whatever is current
// then.
void BindPartitionHandlers(MenuTable& menu) {
  // Partition
  menu.Bind("CreateNullPartition1", CreateConstantPartition);
  menu.Bind("CreateIdentityPartition1", CreateIdentityPartition);
  menu.Bind("N1Mode3", CreateRandomPartition1Mode);
  menu.Bind("N2Mode7", CreateRandomPartition2Mode);
  menu.Bind("Binarize1", [](MenuRun&) { return AskBinarizePartition(CurrentPartition); });
  menu.Bind("FuseClusters1", [](MenuRun&) { return AskFuseClusters(CurrentPartition); });
  // The question is asked before the command starts, and its answer goes straight in as the
  // argument; No still runs the command.
  menu.Bind("asd1", [](MenuRun&) { return CanonicalPartition(AskYesNo("0 legal cluster number?")); });
  menu.Bind("CanonicalPartitionDecreasingfrequencies1",
            [](MenuRun&) { return CanonicalPartitionByFrequency(); });
  menu.Bind("MakePermutation1", [](MenuRun&) { return PartitionToPermutation(CurrentPermutation); });
  menu.Bind("SelectClusters1",
            [](MenuRun&) { return AskClusterFromPartition(CurrentCluster, RememberedClusterList()); });
  menu.Bind("MakeHierarchy1", MakeHierarchyFromPartition);
  menu.Bind("Clustering3", [](MenuRun&) { return InfoPartition(0, 0, -1); });

  // Partitions
  menu.Bind("ExtractSecondFromFirst1", [](MenuRun&) {
    // Takes the second partition from its selector as shown text, as do most of the pair commands
    // below, and passes the first partition's selector along with the shared cluster list.
    return AskExtractSubPartition(SecondPartitionText(), PartitionSelector(), RememberedClusterList());
  });
  menu.Bind("AddPartitions1", Arithmetic(PartitionArithmetic::Add));
  menu.Bind("Min5", Arithmetic(PartitionArithmetic::Min));
  menu.Bind("Max6", Arithmetic(PartitionArithmetic::Max));
  menu.Bind("Fuse2",
            [](MenuRun&) { return AskFusePartitions(SecondPartitionText(), PartitionSelector()); });
  menu.Bind("ExpandFirstAccordingtoSecondShrink1",
            [](MenuRun&) { return AskExpandPartition(SecondPartitionText(), PartitionSelector()); });
  menu.Bind("CurrentAccordingtoFirstandSecondExtract1", [](MenuRun&) {
    // The order inside the braces matters: the second partition comes first and the third after
    // it, as in the merge command below.
    return AskInsertPartition({SecondPartitionText(), ThirdPartitionText()}, PartitionSelector(),
                              RememberedClusterList());
  });
  menu.Bind("Intersection2", [](MenuRun&) {
    return AskIntersectPartitions(SecondPartitionText(), PartitionSelector());
  });
  menu.Bind("Coverwith2",
            [](MenuRun&) { return AskCoverPartition(SecondPartitionText(), PartitionSelector()); });
  menu.Bind("Coverwith1", [](MenuRun&) {
    return AskMergePartitions({SecondPartitionText(), ThirdPartitionText()}, PartitionSelector());
  });
  // Unlike the commands that pass the shown text, this one hands over the partition objects
  // themselves, the current one first.
  menu.Bind("PartitionPartition1",
            [](MenuRun&) { return ComposePartitions({CurrentPartition, SecondPartitionObject()}); });
  menu.Bind("CramersV1", PartitionsInfo(1));
  menu.Bind("SpearmanRank1", PartitionsInfo(2));

  // Operations > Partition + Permutation
  menu.Bind("Partition3", [](MenuRun&) { return ReorderPartition(); });
  menu.Bind("PermutationPartition1", [](MenuRun&) { return ComposePartitionPermutation(); });
}

}  // namespace omrex

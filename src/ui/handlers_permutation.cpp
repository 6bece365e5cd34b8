// Handlers of the Permutation, Permutations, Cluster and Hierarchy menus.
#include "model/commands/cluster_ops.h"
#include "model/session/dialogs.h"
#include "model/commands/hierarchy.h"
#include "model/commands/info_objects.h"
#include "model/commands/partition_ops.h"
#include "model/commands/partition_pair_ops.h"
#include "model/session/selectors.h"
#include "model/core/sorting.h"
#include "model/text/text_routines.h"
#include "ui/handlers_common.h"
#include "ui/menu_table.h"

namespace omrex {
namespace {

// Proposes the network's dimension, or 1 without a network, and takes the answer back in the same
// variable. A false reply ends the command before a permutation is made.
bool CreateIdentityPermutation(MenuRun&) {
  int32_t n = NetworkDimensionOr(1);
  if (!AskDimension("Create Identity Permutation", "Dimension of Permutation", "Permutation", n))
    return false;
  return IdentityPermutation({n, 1});
}

bool CreateRandomPermutation1Mode(MenuRun&) {
  int32_t n = NetworkDimensionOr(1);
  if (!AskDimension("Creating Random 1-Mode Permutation", "Dimension of Permutation",
                    "Permutation", n))
    return false;
  // The result of the creating call is the handler's own result, so a failure there is reported as
  // a failed command.
  return CreateRandomPermutation(n);
}

bool CreateRandomPermutationTwoModes(MenuRun&) {
  // Without a network the dialog opens with 10 vertices, 6 of them in the first mode; with one it
  // proposes that network's own dimen and dimen2. Nothing is remembered between calls.
  std::vector<std::string> values = {IntStr(CurrentNetwork ? CurrentNetwork->dimen : 10),
                                     IntStr(CurrentNetwork ? CurrentNetwork->dimen2 : 6)};
  TwoModePermutationArgs args;
  if (!AskCheckedFields("Create Random Permutation",
                        {"Dimension", "Number of Vertices in the First Mode"}, values,
                        [&](const std::vector<std::string>& v) -> std::string {
                          if (!IntegerBetween(v[0], 1, MissingValue - 2, args.dimension))
                            return "Input Dimension of Permutation [1.." + MaxDimensionText() +
                                   "].";
                          // The upper limit is one below the dimension, so that the second mode
                          // keeps at least one vertex: dimension 10 allows 1 to 9. Dimension 1
                          // leaves the empty range 1 to 0, so the smallest dimension that can be
                          // completed is 2. The dimension must be parsed first.
                          if (!IntegerBetween(v[1], 1, args.dimension - 1, args.rows))
                            return "Input Number of Vertices in the First Mode [1.." +
                                   IntStr(args.dimension - 1) + "].";
                          return {};
                        }))
    return false;
  return CreateRandomPermutation2Mode(args);
}

// P * P2: a permutation when the dimensions agree, otherwise a partition; the result is
// shown in the selector of its kind.
bool ComposeTwoPermutations(MenuRun&) {
  const kazclu second = SecondPermutationObject();
  // Both operands are checked before anything is composed, and the first one that fails ends the
  // command, so the user sees one warning and the current objects stay as they were.
  if (!IsPermutation(CurrentPermutation->p, CurrentPermutation->dimen)) {
    ShowWarning("First Permutation is not a valid Permutation.");
    return false;
  }
  if (!IsPermutation(second->p, second->dimen)) {
    ShowWarning("Second Permutation is not a valid Permutation.");
    return false;
  }
  // Keeps the current objects from before the call, because ComposePermutations does not say here
  // which kind it made; the kind is found by seeing which of the two has changed.
  const kazclu permutation = CurrentPermutation;
  const kazclu partition = CurrentPartition;
  if (!ComposePermutations({CurrentPermutation, second})) return false;
  // The permutation is tested first and the partition in the else branch, so at most one selector
  // gets a new entry. When neither object has changed, no entry is added and the command still
  // counts as done.
  if (CurrentPermutation && CurrentPermutation != permutation)
    AddToSelector(MainSelectors().Permutation, CurrentPermutation->vsebina);
  else if (CurrentPartition && CurrentPartition != partition)
    AddToSelector(MainSelectors().Clustering, CurrentPartition->vsebina);
  return true;
}

bool CreateCompleteCluster(MenuRun&) {
  int32_t n = NetworkDimensionOr(1);
  if (!AskDimension("Create Complete Cluster", "Dimension of Cluster", "Cluster", n)) return false;
  return CompleteCluster(n);
}

// Follows the pattern of the remembered dialogs: the Tag holds the number of vertices and the Hint
// the maximum as text, and the network's dimension is proposed ahead of the remembered maximum.
bool CreateRandomCluster(MenuRun&) {
  const char* item = "CreateRandomCluster1";
  CommandMemoryModel& memory = CommandMemory();
  std::vector<std::string> values = {IntStr(NetworkDimensionOr(HintInteger(item, 0))),
                                     IntStr(memory.Tag(item))};
  int32_t maximum = 0, k = 0;
  if (!AskCheckedFields("Create Random Cluster",
                        {"Maximum Value (Dimension of Network)", "Number of Random Vertices"},
                        values, [&](const std::vector<std::string>& v) -> std::string {
                          if (!IntegerBetween(v[0], 1, MissingValue - 2, maximum))
                            return "Input Maximum Value (Dimension of Network) [1.." +
                                   MaxDimensionText() + "].";
                          // The number of vertices may not exceed the maximum, which is why the
                          // maximum is parsed first: with a maximum of 20, a request for 21 is
                          // refused with the range [1..20].
                          if (!IntegerBetween(v[1], 1, maximum, k))
                            return "Input Number of Random Vertices [1.." + IntStr(maximum) +
                                   "].";
                          return {};
                        }))
    return false;
  // A failure returns before the memory is touched, so the next dialog still proposes the last
  // values that worked.
  if (!RandomCluster(maximum, k)) return false;
  memory.SetTag(item, k);
  memory.SetHint(item, IntStr(maximum));
  return true;
}

bool ExtractClusterFromHierarchy(MenuRun&) {
  std::string name;
  // The cluster is asked for as free text starting empty, and the answer is passed on unchecked by
  // this handler.
  if (!InputQuery1Single("Extracting Cluster", "Select Cluster", name)) return false;
  return ClusterFromHierarchy(name);
}

}  // namespace

void BindPermutationHandlers(MenuTable& menu) {
  // Permutation
  menu.Bind("Identity1", CreateIdentityPermutation);
  menu.Bind("N1Mode4", CreateRandomPermutation1Mode);
  menu.Bind("Random2Mode1", CreateRandomPermutationTwoModes);
  menu.Bind("Inverse1", [](MenuRun&) { return CreateInversePermutation(); });
  menu.Bind("Mirror1", [](MenuRun&) { return CreateMirrorPermutation(); });
  menu.Bind("Info9", [](MenuRun&) { return InfoPermutation(CurrentPermutation); });

  // Permutations
  menu.Bind("FusePermutations1", [](MenuRun&) {
    // The text of the second permutation is read at the click, so it follows the selector's
    // present choice.
    return AskFusePermutations(ShownText(MainSelectors().Drugiperm), MainSelectors().Permutation);
  });
  menu.Bind("PermutationPermutation1", ComposeTwoPermutations);

  // Cluster
  menu.Bind("CreateEmptyCluster1", [](MenuRun&) {
    // The call gives no result to test here, so the handler reports success itself.
    EmptyCluster();
    return true;
  });
  menu.Bind("CreateCompleteCluster1", CreateCompleteCluster);
  menu.Bind("CreateRandomCluster1", CreateRandomCluster);
  menu.Bind("Info8", [](MenuRun&) { return InfoCluster(CurrentCluster); });

  // Hierarchy
  menu.Bind("ExtractCluster1", ExtractClusterFromHierarchy);
  menu.Bind("MakePermutation3", [](MenuRun&) { return PermutationFromHierarchy(); });
  menu.Bind("Hierarchy4", [](MenuRun&) { return InfoHierarchy(-1); });
}

}  // namespace omrex

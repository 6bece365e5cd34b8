// The Permutation, Permutations, Cluster and Hierarchy menus.
#include <array>

#include "ui/menu_table.h"

namespace omrex {
namespace {

// Describes four menus in one constant table, handed out whole by PermutationMenuRows. Captions
// repeat between menus, so a caption alone does not identify a row: "Info" occurs under
// Permutation, Cluster and Hierarchy, with the third strings Info9, Info8 and Hierarchy4. Clusters
// use the letter S, because C already stands for partitions; Make Partition under Cluster
// therefore goes from "S" to "+C".
constexpr std::array kRows = {
    Sub("", "Permutation", "Permutation1"),
    Cmd("Permutation", "Create Identity Permutation", "Identity1").Then("+P"),
    Sub("Permutation", "Create Random Permutation", "CreateRandomPermutation1"),
    Cmd("Permutation > Create Random Permutation", "1-Mode", "N1Mode4").Then("+P"),
    Cmd("Permutation > Create Random Permutation", "2-Mode", "Random2Mode1").Then("+P"),
    Cmd("Permutation", "Inverse Permutation", "Inverse1").Needs("P perm").Then("+P"),
    Cmd("Permutation", "Mirror Permutation", "Mirror1").Needs("P perm").Then("+P"),
    Sub("Permutation", "Make Partition", "MakePartition5"),
    Cmd("Permutation > Make Partition",
        "Into Given Number of Clusters", "IntoGivenNumberofClusters1").Needs("P perm").Then("+C"),
    Cmd("Permutation > Make Partition", "Orbits", "Orbits1").Needs("P perm")
        .Condition(" This is not a valid Permutation.").Then("+C"),
    Cmd("Permutation", "Copy to Vector", "MakeVector2").Needs("P perm").Then("+V"),
    Cmd("Permutation", "Info", "Info9").Needs("P dim+"),
    Sub("", "Permutations", "Permutations1"),
    Cmd("Permutations", "Fuse Permutations", "FusePermutations1"),
    Cmd("Permutations", "Functional Composition First*Second", "PermutationPermutation1")
        .Needs("P P2", "Two Permutations needed. Select them first."),
    Sub("", "Cluster", "Cluster1"),
    Cmd("Cluster", "Create Empty Cluster", "CreateEmptyCluster1").Then("+S"),
    Cmd("Cluster", "Create Complete Cluster", "CreateCompleteCluster1").Then("+S"),
    Cmd("Cluster", "Create Random Cluster", "CreateRandomCluster1").Then("+S"),
    Cmd("Cluster", "Make Partition", "MakePartition1").Needs("S").Then("+C"),
    Cmd("Cluster", "Info", "Info8").Needs("S dim+"),
    Sub("", "Hierarchy", "Hierarchy1"),
    Cmd("Hierarchy", "Extract Cluster", "ExtractCluster1").Needs("H").Then("+S"),
    Cmd("Hierarchy", "Make Network", "MakeNetwork1").Needs("H").Then("+N"),
    Cmd("Hierarchy", "Make Partition", "MakePartition2").Needs("H").Then("+C"),
    Cmd("Hierarchy", "Make Permutation", "MakePermutation3").Needs("H").Then("+P"),
    Cmd("Hierarchy", "Info", "Hierarchy4").Needs("H dim+"),
};

}  // namespace

// The span keeps the rows in the order written above, across all four menus. Since kRows is
// constexpr, it is initialized before any dynamic initialization runs, so even the constructor of
// a static object can call this function and find the table complete.
std::span<const MenuRow> PermutationMenuRows() { return kRows; }

}  // namespace omrex

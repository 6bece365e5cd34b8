// The Partition menu (the current partition alone) and the Partitions menu (the first
// partition with the second and third).
#include <array>

#include "ui/menu_table.h"

namespace omrex {
namespace {

// Builds a compile-time table of two menu trees, which PartitionMenuRows exposes as a span. A
// row's first string is the path of its parent, captions joined by " > ", and each submenu row
// stands ahead of its children. A submenu's caption is repeated in those paths, so renaming "Make
// Network" also means editing "Partition > Make Network" and "Partition > Make Network > Random
// Network". The letters in Needs and Then follow kinds of object: C partition, N network, P
// permutation, V vector, S cluster, H hierarchy. Copy to Vector, for example, pairs "C" with "+V",
// and Make Cluster rows pair "C" with "+S".
constexpr std::array kRows = {
    Sub("", "Partition", "Partition6"),
    Cmd("Partition", "Create Constant Partition", "CreateNullPartition1").Then("+C"),
    Cmd("Partition", "Create Identity Partition", "CreateIdentityPartition1").Then("+C"),
    Sub("Partition", "Create Random Partition", "CreateRandomPartition1"),
    Cmd("Partition > Create Random Partition", "1-Mode", "N1Mode3").Then("+C"),
    Cmd("Partition > Create Random Partition", "2-Mode", "N2Mode7").Then("+C"),
    Cmd("Partition", "Binarize Partition", "Binarize1").Needs("C").Then("+C"),
    Cmd("Partition", "Fuse Clusters", "FuseClusters1").Needs("C").Then("+C"),
    Sub("Partition", "Canonical Partition", "CanonicalPartition1"),
    Cmd("Partition > Canonical Partition", "with Vertex 1 in Cluster 1", "asd1").Needs("C")
        .Then("+C"),
    Cmd("Partition > Canonical Partition",
        "with Decreasing Frequencies", "CanonicalPartitionDecreasingfrequencies1").Needs("C")
        .Then("+C"),
    Sub("Partition", "Make Network", "MakeNetwork2"),
    Sub("Partition > Make Network", "Random Network", "RandomNetwork1"),
    Cmd("Partition > Make Network > Random Network", "Undirected", "Undirected4")
        .Needs("C", "Partition must be defined first.").Then("+N").Box(),
    Cmd("Partition > Make Network > Random Network", "Input", "Input4")
        .Needs("C", "Partition must be defined first.").Then("+N").Box(),
    Cmd("Partition > Make Network > Random Network", "Output", "Output5")
        .Needs("C", "Partition must be defined first.").Then("+N").Box(),
    Sub("Partition > Make Network", "2-Mode Network", "N2ModeNetwork2"),
    Cmd("Partition > Make Network > 2-Mode Network",
        "Existing Clusters only", "ExixtedClassesOnly1")
        .Needs("C", "Partition must be selected first.").Then("+N").Box(),
    Cmd("Partition > Make Network > 2-Mode Network", "All", "All33")
        .Needs("C", "Partition must be selected first.").Then("+N").Box(),
    Cmd("Partition", "Make Permutation", "MakePermutation1").Key("F3").Needs("C").Then("+P"),
    Cmd("Partition", "Copy to Vector", "MakeVector1").Key("F5").Needs("C").Then("+V"),
    Sub("Partition", "Make Cluster", "MakeCluster1"),
    Cmd("Partition > Make Cluster", "Vertices from selected Clusters", "SelectClusters1")
        .Needs("C").Then("+S"),
    Cmd("Partition > Make Cluster",
        "Random Representatives of each Cluster", "PutRepresentativestoCluster1").Needs("C")
        .Then("+S"),
    Cmd("Partition", "Make Hierarchy", "MakeHierarchy1").Needs("C").Then("+H"),
    Cmd("Partition", "Count, Min-Max Vector", "MinMaxVector1")
        .Needs("C", "Partition (and Vector of equal size) needed.").Then("+C"),
    Cmd("Partition", "Info", "Clustering3").Key("F8").Needs("C dim+"),
    Sub("", "Partitions", "Partitions1"),
    Cmd("Partitions", "Extract SubPartition (Second from First)", "ExtractSecondFromFirst1"),
    Cmd("Partitions", "Add (First+Second)", "AddPartitions1"),
    Cmd("Partitions", "Min (First, Second)", "Min5"),
    Cmd("Partitions", "Max (First, Second)", "Max6"),
    Cmd("Partitions", "Fuse Partitions", "Fuse2"),
    Sub("Partitions", "Expand Partition", "ExpandPartition2"),
    Cmd("Partitions > Expand Partition",
        "First according to Second (Shrink)", "ExpandFirstAccordingtoSecondShrink1"),
    Cmd("Partitions > Expand Partition",
        "Insert First into Second according to Third (Extract)",
        "CurrentAccordingtoFirstandSecondExtract1").Needs("C"),
    Cmd("Partitions", "Intersection of Partitions", "Intersection2"),
    Cmd("Partitions", "Cover with", "Coverwith2"),
    Cmd("Partitions", "Merge Partitions", "Coverwith1"),
    Cmd("Partitions", "Make Random Network", "MakeRandomNetwork2").Then("+N"),
    Cmd("Partitions", "Functional Composition First*Second", "PartitionPartition1")
        .Needs("C C2", "Two Partitions needed. Select them first.").Then("+C"),
    Sub("Partitions", "Info", "Info11"),
    Cmd("Partitions > Info", "Cramer's V, Rajski, Adjusted Rand Index", "CramersV1"),
    Cmd("Partitions > Info", "Spearman Rank", "SpearmanRank1"),
};

}  // namespace

// Converts the array to a span, which holds a pointer and a length and copies no rows. This works
// because kRows has static storage duration; a table local to the function would leave the caller
// with a dangling view. The unnamed namespace gives kRows internal linkage, so other menu tables
// can reuse the name and callers elsewhere reach this one through the function. The conversion
// needs the element type to be MenuRow itself. std::array deduces that type and the length from
// the initializer, so each row, chained calls included, must yield the same type, and a new row
// needs no count updated.
std::span<const MenuRow> PartitionMenuRows() { return kRows; }

}  // namespace omrex

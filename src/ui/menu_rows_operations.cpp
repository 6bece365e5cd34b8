// The Operations menu: the current network with a partition, vector, scalar, cluster,
// permutation or hierarchy, and the pairs of objects without a network.
#include <array>

#include "ui/menu_table.h"

namespace omrex {
namespace {

// Lays out one deep menu tree as a flat compile-time table and returns it as a read-only view.
// Submenu rows open a branch, and the command and check rows below name that branch by its full
// path. Command rows chain on what they need, the message that goes with it, the result code, a
// shortcut and the policy for new networks. Order matters to a reader of the table, since a parent
// row precedes its children and siblings stand in sequence. Nothing here runs a command or changes
// at run time.
constexpr std::array kRows = {
    Sub("", "Operations", "Operations1"),
    Sub("Operations", "Network + Partition", "NetworkPartition1"),
    Sub("Operations > Network + Partition", "Extract", "Extract1"),
    Cmd("Operations > Network + Partition > Extract",
        "SubNetwork Induced by Union of Selected Clusters", "Partition2").Key("Ctrl+E")
        .Needs("N=C", "Network and Partition of equal size needed.").Then("+N/=N +C")
        .NewNet(NewLarge),
    Cmd("Operations > Network + Partition > Extract",
        "SubNetworks Induced by Each Selected Cluster Separately",
        "ExtractSubNetworksintoSeparateNetworks1").Key("Ctrl+F")
        .Needs("N=C", "Network and Partition of equal size needed.").Then("*N *C"),
    Cmd("Operations > Network + Partition > Extract", "2-Mode Network", "asTwo1")
        .Needs("N=C", "Network and Partition of equal size needed.").Then("+N +C"),
    Cmd("Operations > Network + Partition > Extract", "to GEDCOM", "toGEDCOM1")
        .Needs("N=C", "Cannot Extract."),
    Cmd("Operations > Network + Partition", "Shrink Network", "Partition1")
        .Needs("N=C", "Cannot Shrink.").Then("+N +C"),
    Cmd("Operations > Network + Partition", "Brokerage Roles", "BrokerageRoles1")
        .Needs("N=C", "Network and Partition of equal size needed.").Then("*V"),
    Sub("Operations > Network + Partition",
        "Internal/External Cluster", "InternalExternalCluster1"),
    Cmd("Operations > Network + Partition > Internal/External Cluster", "Min Line Value", "Min10")
        .Needs("N=C", "Network and Partition of equal size needed.").Then("*V"),
    Cmd("Operations > Network + Partition > Internal/External Cluster", "Max Line Value", "Max11")
        .Needs("N=C", "Network and Partition of equal size needed.").Then("*V"),
    Sub("Operations > Network + Partition", "Expand Partition", "ExpandPartition1"),
    Sub("Operations > Network + Partition > Expand Partition",
        "Greedy Partition", "GreedyPartition1"),
    Cmd("Operations > Network + Partition > Expand Partition > Greedy Partition", "Input", "In1")
        .Needs("N=C", "Network and Partition of equal size needed.").Then("+C"),
    Cmd("Operations > Network + Partition > Expand Partition > Greedy Partition", "Output", "Out1")
        .Needs("N=C", "Network and Partition of equal size needed.").Then("+C"),
    Cmd("Operations > Network + Partition > Expand Partition > Greedy Partition", "All", "All4")
        .Needs("N=C", "Network and Partition of equal size needed.").Then("+C"),
    Sub("Operations > Network + Partition > Expand Partition",
        "Influence Partition", "InfluencePartition1"),
    Cmd("Operations > Network + Partition > Expand Partition > Influence Partition",
        "Input", "Input16").Needs("N=C", "Network and Partition of equal size needed.").Then("+C"),
    Cmd("Operations > Network + Partition > Expand Partition > Influence Partition",
        "Output", "Output17").Needs("N=C", "Network and Partition of equal size needed.")
        .Then("+C"),
    Cmd("Operations > Network + Partition > Expand Partition > Influence Partition",
        "All", "All20").Needs("N=C", "Network and Partition of equal size needed.").Then("+C"),
    Sub("Operations > Network + Partition > Expand Partition",
        "Make Multiple Relations Network", "MakeMultipleRelationsNetwork1"),
    Cmd("Operations > Network + Partition > Expand Partition > Make Multiple Relations Network",
        "Different Clusters -> Relation := 0", "DifferentClustersRelation01")
        .Needs("N=C", "Network and Partition of equal size needed.").Then("+N/=N")
        .NewNet(NewAlways),
    Cmd("Operations > Network + Partition > Expand Partition > Make Multiple Relations Network",
        "Different Clusters -> Relation := Initial", "DifferentClustersRelationInitial1")
        .Needs("N=C", "Network and Partition of equal size needed.").Then("+N/=N")
        .NewNet(NewAlways),
    Cmd("Operations > Network + Partition > Expand Partition > Make Multiple Relations Network",
        "Different Clusters -> Relation := Terminal", "DifferentClustersRelationTerminal1")
        .Needs("N=C", "Network and Partition of equal size needed.").Then("+N/=N")
        .NewNet(NewAlways),
    Cmd("Operations > Network + Partition", "Identify", "Identify1")
        .Needs("N=C", "Dimensions of Network and Partition do not match.").Then("+N"),
    Sub("Operations > Network + Partition", "Refine Partition", "RefinePartition1"),
    Cmd("Operations > Network + Partition > Refine Partition", "Strong", "Strong3")
        .Needs("N=C", "Cannot Refine Partition.").Then("+C"),
    Cmd("Operations > Network + Partition > Refine Partition", "Weak", "Weak3")
        .Needs("N=C", "Cannot Refine Partition.").Then("+C"),
    Cmd("Operations > Network + Partition > Refine Partition", "Layers", "Layers1")
        .Needs("N=C", "Cannot Refine Partition.").Then("+C"),
    Cmd("Operations > Network + Partition", "Leader Partition", "Median1")
        .Needs("N=C vd", "Network and Partition of equal size needed.").Then("+C"),
    Sub("Operations > Network + Partition", "Petri", "Petri1"),
    Cmd("Operations > Network + Partition > Petri", "Random", "RandomExecution1")
        .Needs("N C", "Network and appropriate partition (marking of places) needed.").Then("+C"),
    Cmd("Operations > Network + Partition > Petri", "Complete", "Complete1")
        .Needs("N C", "Network and appropriate partition (marking of places) needed.").Then("+H"),
    Sub("Operations > Network + Partition", "Transform", "Transform3"),
    Sub("Operations > Network + Partition > Transform", "Remove Lines", "RemoveLines1"),
    Cmd("Operations > Network + Partition > Transform > Remove Lines",
        "Inside Clusters", "RemoveLinesInsideClusters1")
        .Needs("N=C", "Network and Partition of equal size needed.").Then("+N/=N")
        .NewNet(NewLarge),
    Cmd("Operations > Network + Partition > Transform > Remove Lines",
        "Between Clusters", "LinesBetweenClusters1")
        .Needs("N=C", "Network and Partition of equal size needed.").Then("+N/=N")
        .NewNet(NewLarge),
    Sub("Operations > Network + Partition > Transform > Remove Lines",
        "Between Two Clusters", "BetweenTwoClusters1"),
    Cmd("Operations > Network + Partition > Transform > Remove Lines > Between Two Clusters",
        "Arcs", "Arcs2").Needs("N=C", "Network and Partition of equal size needed.").Then("+N/=N")
        .NewNet(NewLarge),
    Cmd("Operations > Network + Partition > Transform > Remove Lines > Between Two Clusters",
        "Edges", "Edges2").Needs("N=C", "Network and Partition of equal size needed.")
        .Then("+N/=N").NewNet(NewLarge),
    Sub("Operations > Network + Partition > Transform > Remove Lines",
        "Inside Clusters with value", "InsideClusterswithvalue1"),
    Cmd("Operations > Network + Partition > Transform > Remove Lines > Inside Clusters with value",
        "lower than Vector value", "lowerthanVector1").Needs("N=C V", "Cannot execute operation.")
        .Then("+N/=N").NewNet(NewLarge),
    Cmd("Operations > Network + Partition > Transform > Remove Lines > Inside Clusters with value",
        "higher than Vector value", "higherthanVector1")
        .Needs("N=C V", "Network, Partition and Vector needed.").Then("+N/=N").NewNet(NewLarge),
    Cmd("Operations > Network + Partition > Transform",
        "Add Time Intervals determined by Partitions", "TimeintervalsdetermindebyPartitions1")
        .Then("=N"),
    Sub("Operations > Network + Partition > Transform", "Direction", "Direction1"),
    Cmd("Operations > Network + Partition > Transform > Direction",
        "Lower -> Higher", "EarlierLater1")
        .Needs("N=C", "Network and Partition of equal size needed.").Then("+N/=N")
        .NewNet(NewLarge),
    Cmd("Operations > Network + Partition > Transform > Direction",
        "Higher -> Lower", "HigherLower1")
        .Needs("N=C", "Network and Partition of equal size needed.").Then("+N/=N")
        .NewNet(NewLarge),
    Sub("Operations > Network + Partition", "+ Cluster", "Cluster4"),
    Sub("Operations > Network + Partition > + Cluster",
        "Count Neighbour Clusters", "CountNeighbourClusters1"),
    Cmd("Operations > Network + Partition > + Cluster > Count Neighbour Clusters",
        "Input", "Input15").Needs("N=C S", "Network, Partition and Cluster needed.")
        .Size("Network and Partition must be of equal size.").Then("*V"),
    Cmd("Operations > Network + Partition > + Cluster > Count Neighbour Clusters",
        "Output", "Output16").Needs("N=C S", "Network, Partition and Cluster needed.")
        .Size("Network and Partition must be of equal size.").Then("*V"),
    Cmd("Operations > Network + Partition > + Cluster > Count Neighbour Clusters", "All", "All19")
        .Needs("N=C S", "Network, Partition and Cluster needed.")
        .Size("Network and Partition must be of equal size.").Then("*V"),
    Sub("Operations > Network + Partition", "+ Permutation", "Permutation4"),
    Sub("Operations > Network + Partition > + Permutation", "Coloring", "Coloring1"),
    Cmd("Operations > Network + Partition > + Permutation > Coloring",
        "Create New", "Permutation2")
        .Needs("N=P", "Network and Permutation of equal size needed.").Then("+C"),
    Cmd("Operations > Network + Partition > + Permutation > Coloring", "Complete Old", "Continue1")
        .Needs("N=P=C", "Network, Partition  and Permutation of equal size needed.")
        .Size("Network, Partition and Permutation of equal size needed.").Then("+C"),
    Sub("Operations > Network + Partition", "Info", "Info6"),
    Cmd("Operations > Network + Partition > Info", "Modularity", "Modularity1")
        .Needs("N=C lines", "Network and Partition of equal size needed."),
    Cmd("Operations > Network + Partition > Info", "VOS Quality", "VOSQuality1")
        .Needs("N=C lines", "Network and Partition of equal size needed."),
    Cmd("Operations > Network + Partition > Info", "E-I Index", "EIIndex1")
        .Needs("N=C lines", "Network and Partition of equal size needed."),
    Sub("Operations", "Network + Vector", "NetworkVector2"),
    Cmd("Operations > Network + Vector", "Network * Vector", "NetworkVector1")
        .Needs("N V", "Network and compatible Vector needed.").Then("+V"),
    Sub("Operations > Network + Vector", "Vector # Network", "VectorNetwork1"),
    Cmd("Operations > Network + Vector > Vector # Network", "Input", "Input21")
        .Needs("N V", "Network and Vector of compatible sizes needed.").Then("+N"),
    Cmd("Operations > Network + Vector > Vector # Network", "Output", "Output22")
        .Needs("N V", "Network and Vector of compatible sizes needed.").Then("+N"),
    Sub("Operations > Network + Vector", "Neighbours", "Neighbours1"),
    Sub("Operations > Network + Vector > Neighbours", "Sum", "Sum6"),
    Cmd("Operations > Network + Vector > Neighbours > Sum", "Input", "Input6")
        .Needs("N=V", "Network and Vector of equal size needed.").Then("+V"),
    Cmd("Operations > Network + Vector > Neighbours > Sum", "Output", "Output7")
        .Needs("N=V", "Network and Vecor of equal size needed.").Then("+V"),
    Cmd("Operations > Network + Vector > Neighbours > Sum", "All", "All8")
        .Needs("N=V", "Network and Vector of equal size needed.").Then("+V"),
    Sub("Operations > Network + Vector > Neighbours", "Min", "Min13"),
    Cmd("Operations > Network + Vector > Neighbours > Min", "Input", "Input7")
        .Needs("N=V", "Network and Vector of equal size needed.").Then("+V"),
    Cmd("Operations > Network + Vector > Neighbours > Min", "Output", "Output8")
        .Needs("N=V", "Network and Vector of equal size needed.").Then("+V"),
    Cmd("Operations > Network + Vector > Neighbours > Min", "All", "All9")
        .Needs("N=V", "Network and Vector of equal size needed.").Then("+V"),
    Sub("Operations > Network + Vector > Neighbours", "Max", "Max14"),
    Cmd("Operations > Network + Vector > Neighbours > Max", "Input", "Input8")
        .Needs("N=V", "Network and Vector of equal size needed.").Then("+V"),
    Cmd("Operations > Network + Vector > Neighbours > Max", "Output", "Output9")
        .Needs("N=V", "Network and Vector of equal size needed.").Then("+V"),
    Cmd("Operations > Network + Vector > Neighbours > Max", "All", "All10")
        .Needs("N=V", "Network and Vector of equal size needed.").Then("+V"),
    Sub("Operations > Network + Vector", "Islands", "Islands2"),
    Cmd("Operations > Network + Vector > Islands", "Vertex Weights", "VertexWeights1")
        .Needs("N=V", "Network and Vector of equal size needed.").Then("+C"),
    Cmd("Operations > Network + Vector > Islands", "Vertex Weights [Simple]", "VertexWeights21")
        .Needs("N=V", "Network and Vector of equal size needed.").Then("+C"),
    Sub("Operations > Network + Vector", "Transform", "Transform4"),
    Sub("Operations > Network + Vector > Transform", "Put Loops", "PutLoops1"),
    Cmd("Operations > Network + Vector > Transform > Put Loops", "as Arcs", "asArcs1")
        .Needs("N=V", "Network and Vector of equal size needed.").Then("+N/=N").NewNet(NewLarge),
    Cmd("Operations > Network + Vector > Transform > Put Loops", "as Edges", "asEdges1")
        .Needs("N=V", "Network and Vector of equal size needed.").Then("+N/=N").NewNet(NewLarge),
    Sub("Operations > Network + Vector > Transform", "Put Coordinate", "PutCoordinate1"),
    Cmd("Operations > Network + Vector > Transform > Put Coordinate", "x", "x2").Key("Ctrl+X")
        .Needs("N=V vd", "Network and Vector of equal size needed.").Then("+N/=N")
        .NewNet(NewLarge),
    Cmd("Operations > Network + Vector > Transform > Put Coordinate", "y", "y2").Key("Ctrl+Y")
        .Needs("N=V vd", "Network and Vector of equal size needed.").Then("+N/=N")
        .NewNet(NewLarge),
    Cmd("Operations > Network + Vector > Transform > Put Coordinate", "z", "z2").Key("Ctrl+Z")
        .Needs("N=V vd", "Network and Vector of equal size needed.").Then("+N/=N")
        .NewNet(NewLarge),
    Sub("Operations > Network + Vector > Transform > Put Coordinate", "Radius", "Radius1"),
    Cmd("Operations > Network + Vector > Transform > Put Coordinate > Radius",
        "Lower -> Higher", "Radius2").Key("Ctrl+L")
        .Needs("N=V vd", "Network and Vector of equal size needed.").Then("+N/=N")
        .NewNet(NewLarge),
    Cmd("Operations > Network + Vector > Transform > Put Coordinate > Radius",
        "Higher -> Lower", "HigherLower2").Key("Ctrl+H")
        .Needs("N=V vd", "Network and Vector of equal size needed.").Then("+N/=N")
        .NewNet(NewLarge),
    Cmd("Operations > Network + Vector > Transform > Put Coordinate", "Angle", "Angle1")
        .Needs("N=V vd", "Network and Vector of equal size needed.").Then("+N/=N")
        .NewNet(NewLarge),
    Sub("Operations > Network + Vector > Transform",
        "Vector(s) -> Line Values", "VectorsLineValues1"),
    Cmd("Operations > Network + Vector > Transform > Vector(s) -> Line Values", "Add", "Add4")
        .Needs("N=V", "Network and (two) Vector(s) of equal size needed.").Then("+N/=N")
        .NewNet(NewLarge),
    Cmd("Operations > Network + Vector > Transform > Vector(s) -> Line Values",
        "Subtract", "Subtract2").Needs("N=V", "Network and (two) Vector(s) of equal size needed.")
        .Then("+N/=N").NewNet(NewLarge),
    Cmd("Operations > Network + Vector > Transform > Vector(s) -> Line Values",
        "Multiply", "Multiply1").Needs("N=V", "Network and (two) Vector(s) of equal size needed.")
        .Then("+N/=N").NewNet(NewLarge),
    Cmd("Operations > Network + Vector > Transform > Vector(s) -> Line Values",
        "Divide", "Divide1").Needs("N=V", "Network and (two) Vector(s) of equal size needed.")
        .Then("+N/=N").NewNet(NewLarge),
    Cmd("Operations > Network + Vector > Transform > Vector(s) -> Line Values", "Min", "Min12")
        .Needs("N=V", "Network and (two) Vector(s) of equal size needed.").Then("+N/=N")
        .NewNet(NewLarge),
    Cmd("Operations > Network + Vector > Transform > Vector(s) -> Line Values", "Max", "Max12")
        .Needs("N=V", "Network and (two) Vector(s) of equal size needed.").Then("+N/=N")
        .NewNet(NewLarge),
    Cmd("Operations > Network + Vector > Transform > Vector(s) -> Line Values",
        "Initial", "Initial1").Needs("N=V", "Network and (two) Vector(s) of equal size needed.")
        .Then("+N/=N").NewNet(NewLarge),
    Cmd("Operations > Network + Vector > Transform > Vector(s) -> Line Values",
        "Terminal", "erminal1").Needs("N=V", "Network and (two) Vector(s) of equal size needed.")
        .Then("+N/=N").NewNet(NewLarge),
    Sub("Operations > Network + Vector", "+ Cluster", "Cluster5"),
    Cmd("Operations > Network + Vector > + Cluster", "Diffusion Partition", "DiffusionPartition1")
        .Needs("N=V S cluster+", "Network, Vector (of equal size) and nonempty Cluster needed.")
        .Then("+C"),
    Sub("Operations > Network + Vector", "+ Partition + Permutation", "PartitionPermutation2"),
    Sub("Operations > Network + Vector > + Partition + Permutation",
        "Harmonic Function", "HarmonicFunction1"),
    Cmd("Operations > Network + Vector > + Partition + Permutation > Harmonic Function",
        "Input", "Input5")
        .Needs("N=V=C=P perm", "Network, Vector, Partition and Permutation of equal size needed.")
        .Then("+V"),
    Cmd("Operations > Network + Vector > + Partition + Permutation > Harmonic Function",
        "Output", "Output6")
        .Needs("N=V=C=P perm", "Network, Vector, Partition and Permutation of equal size needed.")
        .Then("+V"),
    Cmd("Operations > Network + Vector > + Partition + Permutation > Harmonic Function",
        "All", "All11")
        .Needs("N=V=C=P perm", "Network, Vector, Partition and Permutation of equal size needed.")
        .Then("+V"),
    Sub("Operations > Network + Vector", "Info", "Info10"),
    Cmd("Operations > Network + Vector > Info", "Assortativity", "Assortativity2")
        .Needs("N=V", "Network and (two) Vector(s) of equal size needed."),
    Sub("Operations", "Network + Scalar", "NetworkScalar3"),
    Sub("Operations > Network + Scalar", "Line Values", "LineValues5"),
    Cmd("Operations > Network + Scalar > Line Values", "Add Scalar", "NetworkScalar2")
        .Needs("N V scalar", "Network and Scalar (Vector with dimension 1) needed.").Then("+N/=N")
        .NewNet(NewLarge),
    Cmd("Operations > Network + Scalar > Line Values", "Subtract Scalar", "SubtractNetworkScalar1")
        .Needs("N V scalar", "Network and Scalar (Vector with dimension 1) needed.").Then("+N/=N")
        .NewNet(NewLarge),
    Cmd("Operations > Network + Scalar > Line Values", "Multiply by Scalar", "NetworkScalar1")
        .Needs("N V scalar", "Network and Scalar (Vector with dimension 1) needed.").Then("+N/=N")
        .NewNet(NewLarge),
    Cmd("Operations > Network + Scalar > Line Values", "Divide by Scalar", "DivideNetworkScalar1")
        .Needs("N V scalar", "Network and Scalar (Vector with dimension 1) needed.").Then("+N/=N")
        .NewNet(NewLarge),
    Sub("Operations > Network + Scalar > Line Values", "Scalar", "Scalar1"),
    Cmd("Operations > Network + Scalar > Line Values > Scalar", "Min", "MinNetworkScalar1")
        .Needs("N V scalar", "Network and Scalar (Vector with dimension 1) needed.").Then("+N/=N")
        .NewNet(NewLarge),
    Cmd("Operations > Network + Scalar > Line Values > Scalar", "Max", "MaxNetworkScalar1")
        .Needs("N V scalar", "Network and Scalar (Vector with dimension 1) needed.").Then("+N/=N")
        .NewNet(NewLarge),
    Sub("Operations", "Network + Cluster", "NetworkCluster1"),
    Cmd("Operations > Network + Cluster", "Extract SubNetwork", "Cluster3")
        .Needs("N S", "Network and Cluster needed.").Then("*N").NewNet(NewLarge),
    Sub("Operations > Network + Cluster", "Dissimilarity*", "Dissimilarity1"),
    Sub("Operations > Network + Cluster > Dissimilarity*", "Network based", "Networkbased1"),
    Sub("Operations > Network + Cluster > Dissimilarity* > Network based", "d1", "d11"),
    Cmd("Operations > Network + Cluster > Dissimilarity* > Network based > d1", "Input", "Input11")
        .Then("+N/=N +H +P"),
    Cmd("Operations > Network + Cluster > Dissimilarity* > Network based > d1",
        "Output", "Output12").Then("+N/=N +H +P"),
    Cmd("Operations > Network + Cluster > Dissimilarity* > Network based > d1", "All", "All14")
        .Then("+N/=N +H +P"),
    Sub("Operations > Network + Cluster > Dissimilarity* > Network based", "d2", "d21"),
    Cmd("Operations > Network + Cluster > Dissimilarity* > Network based > d2", "Input", "Input12")
        .Then("+N/=N +H +P"),
    Cmd("Operations > Network + Cluster > Dissimilarity* > Network based > d2",
        "Output", "Output13").Then("+N/=N +H +P"),
    Cmd("Operations > Network + Cluster > Dissimilarity* > Network based > d2", "All", "All15")
        .Then("+N/=N +H +P"),
    Sub("Operations > Network + Cluster > Dissimilarity* > Network based", "d3", "d31"),
    Cmd("Operations > Network + Cluster > Dissimilarity* > Network based > d3", "Input", "Input14")
        .Then("+N/=N +H +P"),
    Cmd("Operations > Network + Cluster > Dissimilarity* > Network based > d3",
        "Output", "Output15").Then("+N/=N +H +P"),
    Cmd("Operations > Network + Cluster > Dissimilarity* > Network based > d3", "All", "All18")
        .Then("+N/=N +H +P"),
    Sub("Operations > Network + Cluster > Dissimilarity* > Network based", "d4", "d41"),
    Cmd("Operations > Network + Cluster > Dissimilarity* > Network based > d4", "Input", "Input13")
        .Then("+N/=N +H +P"),
    Cmd("Operations > Network + Cluster > Dissimilarity* > Network based > d4",
        "Output", "Output14").Then("+N/=N +H +P"),
    Cmd("Operations > Network + Cluster > Dissimilarity* > Network based > d4", "All", "All16")
        .Then("+N/=N +H +P"),
    Cmd("Operations > Network + Cluster > Dissimilarity* > Network based",
        "d5 - Corrected Euclidean", "d51").Then("+N/=N +H +P"),
    Cmd("Operations > Network + Cluster > Dissimilarity* > Network based",
        "d6 - Corrected Manhattan", "CorrectedManhattan1").Then("+N/=N +H +P"),
    Sub("Operations > Network + Cluster > Dissimilarity* > Network based", "Options", "Options2"),
    Check("Operations > Network + Cluster > Dissimilarity* > Network based > Options",
        "Include Vertex in its Neighourhood d1-d4", "Includevertexinitsneighourhood1"),
    Check("Operations > Network + Cluster > Dissimilarity* > Network based > Options",
        "Among all linked Vertices only", "amongconn1"),
    Check("Operations > Network + Cluster > Dissimilarity* > Network based > Options",
        "Undirected", "UpperTriangleonly1"),
    Check("Operations > Network + Cluster > Dissimilarity* > Network based > Options",
        "Report Matrix", "ReportMatrix1"),
    Check("Operations > Network + Cluster > Dissimilarity* > Network based > Options",
        "Normalize d5-d6", "Normalized4d51"),
    Sub("Operations > Network + Cluster > Dissimilarity*", "Vector based", "Vectorbased1"),
    Cmd("Operations > Network + Cluster > Dissimilarity* > Vector based", "Euclidean", "euclid").Then("+N/=N"),
    Cmd("Operations > Network + Cluster > Dissimilarity* > Vector based", "Manhattan", "Manhattan").Then("+N/=N"),
    Cmd("Operations > Network + Cluster > Dissimilarity* > Vector based",
        "Canberra", "CanberrausingVectorsinCluster1").Then("+N/=N"),
    Cmd("Operations > Network + Cluster > Dissimilarity* > Vector based",
        "(1-Cosine)/2", "N1cos2usingVectorsinCluster1").Then("+N/=N"),
    Sub("Operations > Network + Cluster",
        "k-Neighbours from Vertices in Cluster", "kNeighboursfromVerticesinCluster1"),
    Cmd("Operations > Network + Cluster > k-Neighbours from Vertices in Cluster",
        "Input", "Input29").Needs("N S cluster+", "Network and nonempty Cluster needed."),
    Cmd("Operations > Network + Cluster > k-Neighbours from Vertices in Cluster",
        "Output", "Output31").Needs("N S cluster+", "Network and nonempty Cluster needed."),
    Cmd("Operations > Network + Cluster > k-Neighbours from Vertices in Cluster", "All", "All35")
        .Needs("N S cluster+", "Network and nonempty Cluster needed."),
    Cmd("Operations > Network + Cluster",
        "Distribution of Distances from Vertices in Cluster*", "FromVerticesinCluster1")
        .Needs("N S cluster+", "Network and nonempty Cluster needed.").Then("+V"),
    Sub("Operations > Network + Cluster", "Transform", "Transform5"),
    Cmd("Operations > Network + Cluster > Transform",
        "Add Arcs from Vertex to Cluster", "ArcsfromVertextoCluster1")
        .Needs("N S cluster+", "Network and Cluster needed.").Then("+N"),
    Cmd("Operations > Network + Cluster > Transform",
        "Add Arcs from Cluster to Vertex", "ArcsfromClustertoVertex1")
        .Needs("N S cluster+", "Network and Cluster needed.").Then("+N"),
    Sub("Operations", "Network + Permutation", "NetworkPermutation1"),
    Cmd("Operations > Network + Permutation", "Reorder Network", "Network2")
        .Needs("N=P perm", "Cannot Reorder.").Then("+N"),
    Sub("Operations > Network + Permutation", "Numbering*", "Numbering1"),
    Sub("Operations > Network + Permutation > Numbering*",
        "Travelling Salesman", "TravellingSalesman1"),
    Cmd("Operations > Network + Permutation > Numbering* > Travelling Salesman", "Run", "rUN3")
        .Needs("N=P perm", "Network and Permutation of equal size needed.").Then("+P"),
    Sub("Operations > Network + Permutation > Numbering* > Travelling Salesman",
        "Options", "Options3"),
    Cmd("Operations > Network + Permutation > Numbering* > Travelling Salesman > Options",
        "Diagonal Value: 10000", "Diagonal1"),
    Cmd("Operations > Network + Permutation > Numbering* > Travelling Salesman > Options",
        "Number of Additional Vertices: 0", "AdditionalVertices01"),
    Cmd("Operations > Network + Permutation > Numbering* > Travelling Salesman > Options",
        "Value of Additional Lines: 10000", "ValueofAdditionalvertice1"),
    Cmd("Operations > Network + Permutation > Numbering* > Travelling Salesman > Options",
        "Change Line Value 0 to: 0", "ChangeLinrValue0to01"),
    Sub("Operations > Network + Permutation > Numbering*", "Seriation", "Seriation1"),
    Cmd("Operations > Network + Permutation > Numbering* > Seriation", "1-Mode", "Mode1")
        .Needs("N=P lines perm", "Network and initial Permutation needed.").Then("+P"),
    Cmd("Operations > Network + Permutation > Numbering* > Seriation", "2-Mode", "N2Mode3")
        .Needs("N=P lines", "2-Mode Network and initial Permutation needed.").Then("+P"),
    Sub("Operations > Network + Permutation > Numbering*", "Clumping", "Clumping1"),
    Cmd("Operations > Network + Permutation > Numbering* > Clumping", "1-Mode", "N1Mode1")
        .Needs("N=P lines perm", "Network and initial Permutation needed.").Then("+P"),
    Cmd("Operations > Network + Permutation > Numbering* > Clumping", "2-Mode", "N2Mode2")
        .Needs("N=P lines", "2-Mode Network and initial Permutation needed.").Then("+P"),
    Cmd("Operations > Network + Permutation > Numbering*", "R-Enumeration", "Negopy1")
        .Needs("N=P perm", "Network and Permutation of equal size needed.").Then("+P"),
    Sub("Operations", "Network + Hierarchy", "NetworkHierarchy1"),
    Cmd("Operations > Network + Hierarchy", "Shrink Network", "Hierarchy2").Needs("H N vertex+")
        .Then("+N"),
    Cmd("Operations > Network + Hierarchy", "Expand Reduction", "Reduction1").Needs("N H vd")
        .Then("+N"),
    Sub("Operations", "Partition + Permutation", "PartitionPermutation3"),
    Cmd("Operations > Partition + Permutation", "Reorder Partition", "Partition3")
        .Needs("C=P perm", "Cannot Reorder.").Then("+C"),
    Cmd("Operations > Partition + Permutation",
        "Functional Composition Partition*Permutation", "PermutationPartition1")
        .Needs("C P perm", "Partition and Permutation needed.").Then("+C"),
    Cmd("Operations > Partition + Permutation",
        "Functional Composition Permutation*Partition", "PartitionPermutation1").Hidden(),
    Sub("Operations", "Partition + Cluster", "PartitionCluster1"),
    Cmd("Operations > Partition + Cluster", "Binarize Partition", "BinarizePartition1")
        .Needs("S C", "Cluster and Partition needed.").Then("+C"),
    Sub("Operations", "Vector + Partition", "VectorPartition2"),
    Cmd("Operations > Vector + Partition", "Extract  SubVector", "Extract2")
        .Needs("V=C", "Vector and Partition of equal size needed.").Then("+V"),
    Sub("Operations > Vector + Partition", "Shrink Vector", "ShrinkVector1"),
    Cmd("Operations > Vector + Partition > Shrink Vector", "Sum", "Sum2")
        .Needs("V=C", "Vector and Partition of equal size needed.").Then("+V"),
    Cmd("Operations > Vector + Partition > Shrink Vector", "Mean", "a1")
        .Needs("V=C", "Vector and Partition of equal size needed.").Then("+V"),
    Cmd("Operations > Vector + Partition > Shrink Vector", "Min", "Min3")
        .Needs("V=C", "Vector and Partition of equal size needed.").Then("+V"),
    Cmd("Operations > Vector + Partition > Shrink Vector", "Max", "Max4")
        .Needs("V=C", "Vector and Partition of equal size needed.").Then("+V"),
    Cmd("Operations > Vector + Partition > Shrink Vector", "Median", "Median2")
        .Needs("V=C", "Vector and Partition of equal size needed.").Then("+V"),
    Cmd("Operations > Vector + Partition",
        "Functional Composition Partition*Vector", "VectorPartition1")
        .Needs("C V", "Partition and Vector needed.").Then("+V"),
    Sub("Operations", "Vector + Permutation", "VectorPermutation2"),
    Cmd("Operations > Vector + Permutation", "Reorder Vector", "Vector4")
        .Needs("V=P perm", "Cannot Reorder.").Then("+V"),
    Cmd("Operations > Vector + Permutation",
        "Functional Composition Permutation*Vector", "VectorPermutation1").Then("+V").Hidden(),
};

}  // namespace

// The name kRows resolves to the table in this file's unnamed namespace, so the other menu's table
// of the same name does not clash with it. Only this function has external linkage. The span
// carries the deduced length along with the pointer, so callers see added rows after a rebuild
// without any separate size to maintain.
std::span<const MenuRow> OperationsMenuRows() { return kRows; }

}  // namespace omrex

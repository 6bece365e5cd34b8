// The Network menu: random and new networks, transformations, and the partitions,
// vectors, permutations and hierarchies computed from the current network.
#include <array>

#include "ui/menu_table.h"

namespace omrex {
namespace {

// Describes the whole Network menu as constant data built at compile time, one row per submenu,
// command or option, and gives callers a read-only view of it. Place in the tree comes from the
// path text, not from neighbouring rows: "Bipartite" under Undirected comes after the Directed
// rows have begun. Steps are joined by " > " with a space on both sides, since captions such as
// "Arcs->Edges" and "Bidirected Arcs -> Arc" contain ">" themselves. Each Sub row precedes the
// rows whose path runs through it. The array's element type is deduced, so every row expression
// must yield the same type.
constexpr std::array kRows = {
    Sub("", "Network", "Network1"),
    Sub("Network", "Create Random Network", "Random1"),
    Cmd("Network > Create Random Network", "Total No. of Arcs", "NoofLines1").Then("+N"),
    Cmd("Network > Create Random Network", "Vertices Output Degree", "VertexDegree1").Then("+N"),
    Sub("Network > Create Random Network", "Bernoulli/Poisson", "ErdosRenyi1"),
    Sub("Network > Create Random Network > Bernoulli/Poisson", "Undirected", "Undirected1"),
    Cmd("Network > Create Random Network > Bernoulli/Poisson > Undirected", "General", "General2")
        .Then("+N"),
    Sub("Network > Create Random Network > Bernoulli/Poisson", "Directed", "Directed1"),
    Cmd("Network > Create Random Network > Bernoulli/Poisson > Directed", "General", "General3")
        .Then("+N"),
    Cmd("Network > Create Random Network > Bernoulli/Poisson > Directed", "Acyclic", "Acyclic2")
        .Then("+N"),
    Cmd("Network > Create Random Network > Bernoulli/Poisson > Undirected",
        "Bipartite", "Bipartite1").Then("+N +C"),
    Cmd("Network > Create Random Network > Bernoulli/Poisson > Directed",
        "Bipartite", "Bipartite2").Then("+N +C"),
    Cmd("Network > Create Random Network > Bernoulli/Poisson > Directed",
        "Acyclic Bipartite", "AcyclicBipartite1").Then("+N +C"),
    Cmd("Network > Create Random Network > Bernoulli/Poisson > Undirected", "2-Mode", "N2Mode1")
        .Then("+N +C"),
    Sub("Network > Create Random Network", "Scale Free", "ScaleFree1"),
    Cmd("Network > Create Random Network > Scale Free", "Undirected", "Undirected3").Then("+N"),
    Cmd("Network > Create Random Network > Scale Free", "Directed", "Directed2").Then("+N"),
    Cmd("Network > Create Random Network > Scale Free", "Acyclic", "Acyclic3").Then("+N"),
    Sub("Network > Create Random Network > Scale Free", "Adding", "Adding1"),
    RadioToggle("Network > Create Random Network > Scale Free > Adding", "Free", "Free1"),
    Cmd("Network > Create Random Network", "Small World", "SmallWorld1").Then("+N"),
    Cmd("Network > Create Random Network", "Extended Model", "ExtendedModel1").Then("+N"),
    Sub("Network", "Create New Network", "CreateNewNetwork1"),
    Cmd("Network > Create New Network", "Empty Network", "EmptyNetwork1").Then("+N"),
    Sub("Network > Create New Network", "Complete Network", "CompleteNetwork1"),
    Cmd("Network > Create New Network > Complete Network", "Undirected", "Undio1").Then("+N"),
    Cmd("Network > Create New Network > Complete Network", "Directed", "Directed4").Then("+N"),
    Cmd("Network > Create New Network",
        "with Bi-Connected Components stored as Relation Numbers", "Bicomponents2")
        .Needs("N lines").Then("+H *C +N/=N *V").NewNet(NewAlways),
    Sub("Network > Create New Network",
        "with Ring Counts stored as Line Values", "withRingCountsstoredasLineValues1"),
    Sub("Network > Create New Network > with Ring Counts stored as Line Values",
        "3-Rings", "N3Rings1"),
    Cmd("Network > Create New Network > with Ring Counts stored as Line Values > 3-Rings",
        "Undirected", "Undirected2").Needs("N lines").Then("+N/=N").NewNet(NewLarge),
    Sub("Network > Create New Network > with Ring Counts stored as Line Values > 3-Rings",
        "Directed", "Directed3"),
    Cmd("Network > Create New Network > with Ring Counts stored as Line Values > 3-Rings > Directed",
        "Cyclic", "Cyclic1").Needs("N lines").Then("+N/=N").NewNet(NewLarge),
    Cmd("Network > Create New Network > with Ring Counts stored as Line Values > 3-Rings > Directed",
        "Transitive", "Transitive1").Needs("N lines").Then("+N/=N").NewNet(NewLarge),
    Cmd("Network > Create New Network > with Ring Counts stored as Line Values > 3-Rings > Directed",
        "All", "All23").Needs("N lines").Then("+N/=N").NewNet(NewLarge),
    Cmd("Network > Create New Network > with Ring Counts stored as Line Values > 3-Rings > Directed",
        "Shortcuts", "Out2").Needs("N lines").Then("+N/=N").NewNet(NewLarge),
    Sub("Network > Create New Network > with Ring Counts stored as Line Values",
        "4-Rings", "N4Rings1"),
    Cmd("Network > Create New Network > with Ring Counts stored as Line Values > 4-Rings",
        "Undirected", "Undirected5").Needs("N").Then("+N/=N").NewNet(NewLarge),
    Sub("Network > Create New Network > with Ring Counts stored as Line Values > 4-Rings",
        "Directed", "Directed5"),
    Cmd("Network > Create New Network > with Ring Counts stored as Line Values > 4-Rings > Directed",
        "Cyclic", "Cyclic2").Needs("N").Then("+N/=N").NewNet(NewLarge),
    Cmd("Network > Create New Network > with Ring Counts stored as Line Values > 4-Rings > Directed",
        "Diamond", "Diamond1").Needs("N").Then("+N/=N").NewNet(NewLarge),
    Cmd("Network > Create New Network > with Ring Counts stored as Line Values > 4-Rings > Directed",
        "Genealogical", "Genealogical1").Needs("N").Then("+N/=N").NewNet(NewLarge),
    Cmd("Network > Create New Network > with Ring Counts stored as Line Values > 4-Rings > Directed",
        "Transitive", "Transitive2").Needs("N").Then("+N/=N").NewNet(NewLarge),
    Cmd("Network > Create New Network > with Ring Counts stored as Line Values > 4-Rings > Directed",
        "All", "All32").Needs("N").Then("+N/=N").NewNet(NewLarge),
    Cmd("Network > Create New Network > with Ring Counts stored as Line Values > 4-Rings > Directed",
        "Shortcuts", "Shortcuts1").Needs("N").Then("+N/=N").NewNet(NewLarge),
    Sub("Network > Create New Network", "SubNetwork with Paths", "SubNetworkwithPaths1"),
    Cmd("Network > Create New Network > SubNetwork with Paths",
        "One Shortest Path between Two Vertices", "Oneshortest1").Needs("N").Then("+N +C"),
    Cmd("Network > Create New Network > SubNetwork with Paths",
        "All Shortest Paths between Two Vertices", "AllShortest1").Needs("N").Then("+N +C"),
    Cmd("Network > Create New Network > SubNetwork with Paths",
        "Walks with Limited Length between Two Vertices", "Porecje1").Needs("N").Then("+N +C"),
    Cmd("Network > Create New Network > SubNetwork with Paths",
        "Geodesics Matrices*", "GeodesicsMatrix1")
        .Needs("N", "Option can be used for networks with less than 5000 vertices only.")
        .Then("*N"),
    Cmd("Network > Create New Network > SubNetwork with Paths",
        "Info on Diameter", "LongestShortest1").Needs("N"),
    Sub("Network > Create New Network", "SubNetwork with Flows", "SubNetworkwithFlows1"),
    Cmd("Network > Create New Network > SubNetwork with Flows",
        "Maximum Flow between Two Vertices", "SelectedPair1").Needs("N lines").Then("+N +C"),
    Cmd("Network > Create New Network > SubNetwork with Flows",
        "Maximum Flow between Pairs in Cluster*", "PairsinCluster1").Needs("N S").Then("+N"),
    Sub("Network > Create New Network", "Transform", "Transform1"),
    Cmd("Network > Create New Network > Transform", "Transpose 1-Mode", "N1Mode2")
        .Needs("N 1mode").Then("+N/=N").NewNet(NewAlways),
    Sub("Network > Create New Network > Transform", "Remove", "Remove1"),
    Cmd("Network > Create New Network > Transform > Remove",
        "Selected Vertices", "selectedvertices1").Needs("N").Then("+N/=N +C").NewNet(NewLarge),
    Cmd("Network > Create New Network > Transform > Remove", "all Edges", "Edges1").Needs("N")
        .Then("+N/=N").NewNet(NewAlways),
    Cmd("Network > Create New Network > Transform > Remove", "all Arcs", "Arcs1").Needs("N")
        .Then("+N/=N").NewNet(NewAlways),
    Sub("Network > Create New Network > Transform > Remove", "Multiple Lines", "MultipleLines1"),
    Cmd("Network > Create New Network > Transform > Remove > Multiple Lines",
        "Sum Values", "SumValues1").Needs("N").Then("+N/=N").NewNet(NewAlways),
    Cmd("Network > Create New Network > Transform > Remove > Multiple Lines",
        "Number of Lines", "DonotSum1").Needs("N").Then("+N/=N").NewNet(NewAlways),
    Cmd("Network > Create New Network > Transform > Remove > Multiple Lines", "Min Value", "Min1")
        .Needs("N").Then("+N/=N").NewNet(NewAlways),
    Cmd("Network > Create New Network > Transform > Remove > Multiple Lines", "Max Value", "Max2")
        .Needs("N").Then("+N/=N").NewNet(NewAlways),
    Cmd("Network > Create New Network > Transform > Remove > Multiple Lines",
        "Single Line", "SingleLine1").Needs("N").Then("+N/=N").NewNet(NewAlways),
    Cmd("Network > Create New Network > Transform > Remove", "Loops", "Loops1").Needs("N")
        .Then("+N/=N").NewNet(NewAlways),
    Sub("Network > Create New Network > Transform > Remove", "Lines with Value", "lineswithvalue1"),
    Cmd("Network > Create New Network > Transform > Remove > Lines with Value",
        "lower than", "lowerthan1").Needs("N").Then("+N/=N").NewNet(NewAlways),
    Cmd("Network > Create New Network > Transform > Remove > Lines with Value",
        "higher than", "higherthan1").Needs("N").Then("+N/=N").NewNet(NewAlways),
    Cmd("Network > Create New Network > Transform > Remove > Lines with Value",
        "within interval", "withininterval1").Needs("N").Then("+N/=N").NewNet(NewAlways),
    Sub("Network > Create New Network > Transform > Remove",
        "all Arcs from each Vertex except", "allArcsfromeachVertexexcept1"),
    Cmd("Network > Create New Network > Transform > Remove > all Arcs from each Vertex except",
        "k with Lowest Line Values", "Ascending1").Needs("N lines").Then("+N/=N").NewNet(NewLarge),
    Cmd("Network > Create New Network > Transform > Remove > all Arcs from each Vertex except",
        "k with Highest Line Values", "Descending1").Needs("N lines").Then("+N/=N")
        .NewNet(NewLarge),
    Check("Network > Create New Network > Transform > Remove > all Arcs from each Vertex except",
        "Keep Arcs with Value equal to the k-th Value", "Keeplineswithvaluesequaltothekthvalue1"),
    Sub("Network > Create New Network > Transform > Remove", "Triangle", "Triangle1"),
    Cmd("Network > Create New Network > Transform > Remove > Triangle", "Lower", "Lower1")
        .Needs("N").Then("+N/=N").NewNet(NewAlways),
    Cmd("Network > Create New Network > Transform > Remove > Triangle", "Upper", "Upper1")
        .Needs("N").Then("+N/=N").NewNet(NewAlways),
    Sub("Network > Create New Network > Transform", "Add", "Add2"),
    Cmd("Network > Create New Network > Transform > Add", "Vertices", "CopyEnlarge1").Needs("N")
        .Then("+N"),
    Sub("Network > Create New Network > Transform > Add", "Vertex Labels", "VertexLabels2"),
    Cmd("Network > Create New Network > Transform > Add > Vertex Labels",
        "Default", "StandardVertexLabels1").Needs("N vd").Then("+N/=N").NewNet(NewAlways),
    Cmd("Network > Create New Network > Transform > Add > Vertex Labels",
        "from File(s)", "VerticesLabelsfromFile1").Needs("N vd").Then("+N/=N").NewNet(NewLarge),
    Cmd("Network > Create New Network > Transform > Add > Vertex Labels",
        "and Descriptions from File(s)", "VertexLabelsandDescriptionsfromFile1").Needs("N vd")
        .Then("+N/=N").NewNet(NewLarge),
    Cmd("Network > Create New Network > Transform > Add",
        "Line Labels as Line Values", "PutLineValuestoLabels1").Needs("N").Then("+N"),
    Sub("Network > Create New Network > Transform > Add", "Sibling Edges", "SiblingEdges1"),
    Cmd("Network > Create New Network > Transform > Add > Sibling Edges", "Input", "Input18")
        .Needs("N").Then("+N"),
    Cmd("Network > Create New Network > Transform > Add > Sibling Edges", "Output", "Output19")
        .Needs("N").Then("+N"),
    Cmd("Network > Create New Network > Transform", "Edges->Arcs", "EdgesArcs1").Needs("N")
        .Then("+N/=N").NewNet(NewAlways),
    Sub("Network > Create New Network > Transform", "Arcs->Edges", "ArcsEdges1"),
    Cmd("Network > Create New Network > Transform > Arcs->Edges", "All", "All6").Needs("N")
        .Then("+N/=N").NewNet(NewAlways),
    Sub("Network > Create New Network > Transform > Arcs->Edges",
        "Bidirected only", "Bidirectedonly1"),
    Cmd("Network > Create New Network > Transform > Arcs->Edges > Bidirected only",
        "Sum Values", "SumValues2").Needs("N").Then("+N/=N").NewNet(NewAlways),
    Cmd("Network > Create New Network > Transform > Arcs->Edges > Bidirected only",
        "Min Value", "MinValue1").Needs("N").Then("+N/=N").NewNet(NewAlways),
    Cmd("Network > Create New Network > Transform > Arcs->Edges > Bidirected only",
        "Max Value", "MaxValue1").Needs("N").Then("+N/=N").NewNet(NewAlways),
    Sub("Network > Create New Network > Transform", "Bidirected Arcs -> Arc", "BidirectedArcsArc1"),
    Cmd("Network > Create New Network > Transform > Bidirected Arcs -> Arc",
        "Select Min Value", "MinValue2").Needs("N").Then("+N/=N").NewNet(NewLarge),
    Cmd("Network > Create New Network > Transform > Bidirected Arcs -> Arc",
        "Select Max Value", "MaxValue2").Needs("N").Then("+N/=N").NewNet(NewLarge),
    Cmd("Network > Create New Network > Transform", "1-Mode to 2-Mode", "N1Modeto2Mode1")
        .Needs("N").Then("+N"),
    Cmd("Network > Create New Network > Transform", "Incidence Network", "IncidenceNetwork1")
        .Needs("N lines").Then("+N"),
    Sub("Network > Create New Network > Transform", "Line Values", "LineValues2"),
    Cmd("Network > Create New Network > Transform > Line Values",
        "Set All Line Values to 1", "SetAllLineValuesto11").Needs("N").Then("+N/=N")
        .NewNet(NewLarge),
    Cmd("Network > Create New Network > Transform > Line Values", "Recode", "Recode1").Needs("N")
        .Then("+N/=N"),
    Cmd("Network > Create New Network > Transform > Line Values", "Multiply by", "Multiplyby2")
        .Needs("N").Then("+N/=N").NewNet(NewLarge),
    Cmd("Network > Create New Network > Transform > Line Values", "Add Constant", "AddConstant1")
        .Needs("N").Then("+N/=N").NewNet(NewLarge),
    Sub("Network > Create New Network > Transform > Line Values", "Constant", "Constant1"),
    Cmd("Network > Create New Network > Transform > Line Values > Constant", "Min", "Min6")
        .Needs("N").Then("+N/=N").NewNet(NewLarge),
    Cmd("Network > Create New Network > Transform > Line Values > Constant", "Max", "Max7")
        .Needs("N").Then("+N/=N").NewNet(NewLarge),
    Cmd("Network > Create New Network > Transform > Line Values", "Absolute", "Absolute1")
        .Needs("N").Then("+N/=N").NewNet(NewLarge),
    Cmd("Network > Create New Network > Transform > Line Values",
        "Absolute + Sqrt", "AbsoluteSqrt1").Needs("N").Then("+N/=N").NewNet(NewLarge),
    Cmd("Network > Create New Network > Transform > Line Values", "Truncate", "Truncate2")
        .Needs("N").Then("+N/=N").NewNet(NewLarge),
    Cmd("Network > Create New Network > Transform > Line Values", "Exp", "Exp2").Needs("N")
        .Then("+N/=N").NewNet(NewLarge),
    Cmd("Network > Create New Network > Transform > Line Values", "Ln", "Ln2").Needs("N")
        .Then("+N/=N").NewNet(NewLarge),
    Cmd("Network > Create New Network > Transform > Line Values", "Power", "Power2").Needs("N")
        .Then("+N/=N").NewNet(NewLarge),
    Sub("Network > Create New Network > Transform > Line Values", "Normalize", "Normalize1"),
    Cmd("Network > Create New Network > Transform > Line Values > Normalize", "Sum", "Sum3")
        .Needs("N").Then("+N/=N").NewNet(NewLarge),
    Cmd("Network > Create New Network > Transform > Line Values > Normalize", "Max", "Max5")
        .Needs("N").Then("+N/=N").NewNet(NewLarge),
    Sub("Network > Create New Network > Transform > Line Values",
        "Replace Arc Values with Ranks", "ReplaceArcValueswithRanks1"),
    Cmd("Network > Create New Network > Transform > Line Values > Replace Arc Values with Ranks",
        "Ascending", "Ascending2").Needs("N lines").Then("+N/=N").NewNet(NewLarge),
    Cmd("Network > Create New Network > Transform > Line Values > Replace Arc Values with Ranks",
        "Descending", "Descending2").Needs("N lines").Then("+N/=N").NewNet(NewLarge),
    Sub("Network > Create New Network > Transform", "Reduction", "Reduction2"),
    Sub("Network > Create New Network > Transform > Reduction", "Degree", "Degree1"),
    Cmd("Network > Create New Network > Transform > Reduction > Degree", "Input", "Input3")
        .Needs("N").Then("+N/=N +C").NewNet(NewLarge),
    Cmd("Network > Create New Network > Transform > Reduction > Degree", "Output", "Output4")
        .Needs("N").Then("+N/=N +C").NewNet(NewLarge),
    Cmd("Network > Create New Network > Transform > Reduction > Degree", "All", "All5").Needs("N")
        .Then("+N/=N +C").NewNet(NewLarge),
    RadioToggle("Network > Create New Network > Transform > Reduction > Degree",
        "Vertices in Cluster only", "VerticesinClusteronly1"),
    Cmd("Network > Create New Network > Transform > Reduction", "Pathfinder*", "Pathfinder1")
        .Needs("N lines").Then("+N"),
    Cmd("Network > Create New Network > Transform > Reduction", "Hierarchy", "Hierarchy3")
        .Needs("N vd").Then("+H +N"),
    Cmd("Network > Create New Network > Transform > Reduction", "Subdivisions", "Betweenness1")
        .Needs("N").Then("+N"),
    Cmd("Network > Create New Network > Transform > Reduction", "Design (McCabe)", "McCabe1")
        .Needs("N=C", "Natwork and Partition of equal size needed.").Then("+N"),
    Cmd("Network > Create New Network > Transform > Reduction",
        "Structural (Flow Graph)", "Structuralflowgraph1").Needs("N").Then("+N"),
    Sub("Network > Create New Network > Transform", "Sort Lines", "SortLines1"),
    Cmd("Network > Create New Network > Transform > Sort Lines",
        "Neighbours around Vertices", "AroundVertices1").Needs("N lines").Then("+N/=N")
        .NewNet(NewAlways),
    Sub("Network > Create New Network > Transform > Sort Lines", "Line Values", "LineValues3"),
    Cmd("Network > Create New Network > Transform > Sort Lines > Line Values", "Ascending", "Asc1")
        .Needs("N lines").Then("+N/=N").NewNet(NewAlways),
    Cmd("Network > Create New Network > Transform > Sort Lines > Line Values",
        "Descending", "Desc1").Needs("N lines").Then("+N/=N").NewNet(NewAlways),
    Sub("Network > Create New Network > Transform > Sort Lines",
        "Line Values around Vertices", "LineValuesaroundVertices1"),
    Cmd("Network > Create New Network > Transform > Sort Lines > Line Values around Vertices",
        "Ascending", "Ascending3").Needs("N lines").Then("+N/=N").NewNet(NewAlways),
    Cmd("Network > Create New Network > Transform > Sort Lines > Line Values around Vertices",
        "Descending", "Descending3").Needs("N lines").Then("+N/=N").NewNet(NewAlways),
    Sub("Network", "Create Partition", "CreatePartition1"),
    Sub("Network > Create Partition", "Degree", "Degree2"),
    Cmd("Network > Create Partition > Degree", "Input", "Inout1").Needs("N").Then("+C"),
    Cmd("Network > Create Partition > Degree", "Output", "Output1").Needs("N").Then("+C"),
    Cmd("Network > Create Partition > Degree", "All", "All1").Needs("N").Then("+C"),
    Sub("Network > Create Partition", "Components", "Components1"),
    Cmd("Network > Create Partition > Components", "Weak", "Weak1").Key("Ctrl+W").Needs("N")
        .Then("+C"),
    Cmd("Network > Create Partition > Components", "Strong", "Strong1").Needs("N").Then("+C"),
    Cmd("Network > Create Partition > Components", "Strong-Periodic", "StrongPeriodic1")
        .Needs("N").Then("+C"),
    Sub("Network > Create Partition", "k-Neighbours", "kneighbours1"),
    Cmd("Network > Create Partition > k-Neighbours", "Input", "Input2").Needs("N").Then("*C"),
    Cmd("Network > Create Partition > k-Neighbours", "Output", "Output3").Needs("N").Then("*C"),
    Cmd("Network > Create Partition > k-Neighbours", "All", "All3").Key("Ctrl+N").Needs("N")
        .Then("*C"),
    Sub("Network > Create Partition", "k-Core", "kCore1"),
    Cmd("Network > Create Partition > k-Core", "Input", "Input1").Needs("N").Then("+C"),
    Cmd("Network > Create Partition > k-Core", "Output", "Output2").Needs("N").Then("+C"),
    Cmd("Network > Create Partition > k-Core", "All", "All2").Key("Ctrl+O").Needs("N").Then("+C"),
    Sub("Network > Create Partition", "Valued Core", "ValuedCore1"),
    Sub("Network > Create Partition > Valued Core",
        "First Threshold and Step", "FirstThresholdandStep2"),
    Cmd("Network > Create Partition > Valued Core > First Threshold and Step", "Input", "Input9")
        .Needs("N").Then("+C"),
    Cmd("Network > Create Partition > Valued Core > First Threshold and Step",
        "Output", "Output10").Needs("N").Then("+C"),
    Cmd("Network > Create Partition > Valued Core > First Threshold and Step", "All", "All12")
        .Needs("N").Then("+C"),
    Sub("Network > Create Partition > Valued Core", "Selected Thresholds", "SelectedThresholds1"),
    Cmd("Network > Create Partition > Valued Core > Selected Thresholds", "Input", "Input10")
        .Needs("N V", "Network and Vector containing threshold values needed.").Then("+C"),
    Cmd("Network > Create Partition > Valued Core > Selected Thresholds", "Output", "Output11")
        .Needs("N V", "Network and Vector containing threshold values needed.").Then("+C"),
    Cmd("Network > Create Partition > Valued Core > Selected Thresholds", "All", "All13")
        .Needs("N V", "Network and Vector containing threshold values needed.").Then("+C"),
    RadioToggle("Network > Create Partition > Valued Core",
        "Use Max instead of Sum", "UseMaxinsteadofSum1"),
    Sub("Network > Create Partition", "Communities", "Communities1"),
    Sub("Network > Create Partition > Communities", "Louvain Method", "LouvainMethod1"),
    Cmd("Network > Create Partition > Communities > Louvain Method",
        "Multi-Level Coarsening + Single Refinement", "LouvainCommunityDetectionAllPasses1")
        .Needs("N lines", "Non-empty Network needed.").Then("+C"),
    Cmd("Network > Create Partition > Communities > Louvain Method",
        "Multi-Level Coarsening + Multi-Level Refinement", "RunMultiLevelLocalSearch1")
        .Needs("N lines", "Non-empty Network needed.").Then("+C"),
    Sub("Network > Create Partition > Communities", "VOS Clustering", "VOSClustering1"),
    Cmd("Network > Create Partition > Communities > VOS Clustering",
        "Multi-Level Coarsening + Single Refinement", "MultiLevelCoarseningSingleRefinement1")
        .Needs("N lines", "Non-empty Network needed.").Then("+C"),
    Cmd("Network > Create Partition > Communities > VOS Clustering",
        "Multi-Level Coarsening + Multi-Level Refinement",
        "MultiLevelCoarseningMultiLevelRefinement1").Needs("N lines", "Non-empty Network needed.")
        .Then("+C"),
    Sub("Network > Create Partition", "Islands", "Islands1"),
    Cmd("Network > Create Partition > Islands", "Line Weights", "LineWeights1")
        .Needs("N lines", "Network needed.").Then("+C +V +N/=N"),
    Cmd("Network > Create Partition > Islands", "Line Weights [Simple]", "LineWeightsSimple1")
        .Needs("N lines", "Network needed.").Then("+C +V +N/=N"),
    RadioToggle("Network > Create Partition > Islands",
        "Generate Network with Islands", "RemoveCorrespondingLinesfromNetwork1"),
    Sub("Network > Create Partition", "Blockmodeling*", "Blockmodeling1"),
    Cmd("Network > Create Partition > Blockmodeling*", "Random Start", "Random3").Needs("N"),
    Cmd("Network > Create Partition > Blockmodeling*", "Optimize Partition", "Partition5")
        .Needs("N=C", "Network and Partition of equal size needed."),
    Check("Network > Create Partition > Blockmodeling*", "Restricted Options", "Simple1"),
    Check("Network > Create Partition > Blockmodeling*", "Short Report", "ShortReport1"),
    Cmd("Network > Create Partition", "Vertex Labels", "VertexLabels1").Needs("N vd").Then("+C"),
    Cmd("Network > Create Partition",
        "Vertex Labels matching Regular Expression", "RegularExpressiononVertexLabels1")
        .Needs("N vd").Then("+C"),
    Cmd("Network > Create Partition", "Vertex Shapes", "VertexShapes1").Needs("N vd").Then("+C"),
    Cmd("Network > Create Partition", "Bow-Tie", "BowTie11").Needs("N").Then("+C"),
    Cmd("Network > Create Partition", "Default Labels Partition", "Defaultlabelspartition1")
        .Needs("N vd").Then("+C"),
    Sub("Network > Create Partition", "p-Cliques", "pCliques1"),
    Cmd("Network > Create Partition > p-Cliques", "Strong", "Strong2").Needs("N").Then("+C"),
    Cmd("Network > Create Partition > p-Cliques", "Weak", "Weak2").Needs("N").Then("+C"),
    Sub("Network", "Create Vector", "CreateVector1"),
    Sub("Network > Create Vector", "Centrality", "Centrality1"),
    Sub("Network > Create Vector > Centrality", "Degree", "Degree3"),
    Cmd("Network > Create Vector > Centrality > Degree", "Input", "Input28").Needs("N").Then("+V"),
    Cmd("Network > Create Vector > Centrality > Degree", "Output", "Output30").Needs("N")
        .Then("+V"),
    Cmd("Network > Create Vector > Centrality > Degree", "All", "All34").Key("Ctrl+D").Needs("N")
        .Then("+V"),
    Sub("Network > Create Vector > Centrality", "Weighted Degree", "WeightedDegree1"),
    Cmd("Network > Create Vector > Centrality > Weighted Degree", "Input", "Input22")
        .Needs("N", "Network needed.").Then("+V"),
    Cmd("Network > Create Vector > Centrality > Weighted Degree", "Output", "Output23")
        .Needs("N", "Network needed.").Then("+V"),
    Cmd("Network > Create Vector > Centrality > Weighted Degree", "All", "All25")
        .Needs("N", "Network needed.").Then("+V"),
    Sub("Network > Create Vector > Centrality", "Closeness", "Closeness1"),
    Cmd("Network > Create Vector > Centrality > Closeness", "Input", "Input17").Needs("N")
        .Then("+V"),
    Cmd("Network > Create Vector > Centrality > Closeness", "Output", "Output18").Needs("N")
        .Then("+V"),
    Cmd("Network > Create Vector > Centrality > Closeness", "All", "All21").Needs("N").Then("+V"),
    Cmd("Network > Create Vector > Centrality", "Betweenness", "Betweenness2").Needs("N")
        .Then("+V"),
    Cmd("Network > Create Vector > Centrality", "Hubs-Authorities", "HubsAuyhorities1").Needs("N")
        .Then("+C *V"),
    Sub("Network > Create Vector > Centrality", "Proximity Prestige", "ProximityPrestige1"),
    Cmd("Network > Create Vector > Centrality > Proximity Prestige", "Input", "Input19")
        .Needs("N vertices2+").Then("+C *V"),
    Cmd("Network > Create Vector > Centrality > Proximity Prestige", "Output", "Output20")
        .Needs("N vertices2+").Then("+C *V"),
    Cmd("Network > Create Vector > Centrality > Proximity Prestige", "All", "All22")
        .Needs("N vertices2+").Then("+C *V"),
    Sub("Network > Create Vector > Centrality", "Laplace", "Laplace1"),
    Cmd("Network > Create Vector > Centrality > Laplace", "Input", "Input30")
        .Needs("N", "Network needed.").Then("+V"),
    Cmd("Network > Create Vector > Centrality > Laplace", "Output", "Output32")
        .Needs("N", "Network needed.").Then("+V"),
    Cmd("Network > Create Vector > Centrality > Laplace", "All", "All36")
        .Needs("N", "Network needed.").Then("+V"),
    Sub("Network > Create Vector > Centrality", "Line Values", "LineValues4"),
    Sub("Network > Create Vector > Centrality > Line Values", "Min", "Min11"),
    Cmd("Network > Create Vector > Centrality > Line Values > Min", "Input", "Input23")
        .Needs("N", "Network needed.").Then("+V"),
    Cmd("Network > Create Vector > Centrality > Line Values > Min", "Output", "Output24")
        .Needs("N", "Network needed.").Then("+V"),
    Cmd("Network > Create Vector > Centrality > Line Values > Min", "All", "All26")
        .Needs("N", "Network needed.").Then("+V"),
    Sub("Network > Create Vector > Centrality > Line Values", "Max", "Max8"),
    Cmd("Network > Create Vector > Centrality > Line Values > Max", "Input", "Min4")
        .Needs("N", "Network needed.").Then("+V"),
    Cmd("Network > Create Vector > Centrality > Line Values > Max", "Output", "Output25")
        .Needs("N", "Network needed.").Then("+V"),
    Cmd("Network > Create Vector > Centrality > Line Values > Max", "All", "All27")
        .Needs("N", "Network needed.").Then("+V"),
    Cmd("Network > Create Vector > Centrality", "Centers", "Centers1").Needs("N").Then("+V"),
    Sub("Network > Create Vector", "Clustering Coefficients", "ClusteringCoefficients1"),
    Cmd("Network > Create Vector > Clustering Coefficients", "CC1", "C11").Needs("N")
        .Then("+C"),
    Cmd("Network > Create Vector > Clustering Coefficients", "CC2", "C21").Needs("N")
        .Then("+C *V"),
    Cmd("Network > Create Vector", "Structural Holes", "StructuralHoles1").Needs("N")
        .Then("*N +V"),
    Sub("Network > Create Vector", "Generalized Core", "GeneralizedCore1"),
    Sub("Network > Create Vector > Generalized Core", "Degree", "Degree4"),
    Cmd("Network > Create Vector > Generalized Core > Degree", "Input", "Input25").Needs("N")
        .Then("+V"),
    Cmd("Network > Create Vector > Generalized Core > Degree", "Output", "Output27").Needs("N")
        .Then("+V"),
    Cmd("Network > Create Vector > Generalized Core > Degree", "All", "All29").Needs("N")
        .Then("+V"),
    Cmd("Network > Create Vector > Generalized Core > Degree", "Input+Output", "InputOutput1")
        .Needs("N").Then("+V"),
    Cmd("Network > Create Vector > Generalized Core > Degree",
        "Max(Input,Output)", "MaxInputOutput1").Needs("N").Then("+V"),
    Sub("Network > Create Vector > Generalized Core", "Sum", "Sum5"),
    Cmd("Network > Create Vector > Generalized Core > Sum", "Input", "Input26").Needs("N")
        .Then("+V"),
    Cmd("Network > Create Vector > Generalized Core > Sum", "Output", "Output28").Needs("N")
        .Then("+V"),
    Cmd("Network > Create Vector > Generalized Core > Sum", "All", "All30").Needs("N").Then("+V"),
    Cmd("Network > Create Vector > Generalized Core > Sum", "Max(Input,Output)", "MaxInputOutput2")
        .Needs("N").Then("+V"),
    Sub("Network > Create Vector > Generalized Core", "Max", "Max13"),
    Cmd("Network > Create Vector > Generalized Core > Max", "Input", "Input27").Needs("N")
        .Then("+V"),
    Cmd("Network > Create Vector > Generalized Core > Max", "Output", "Output29").Needs("N")
        .Then("+V"),
    Cmd("Network > Create Vector > Generalized Core > Max", "All", "All31").Needs("N").Then("+V"),
    Cmd("Network > Create Vector", "Distribution of Distances*", "AllVertices1")
        .Needs("N", "Network needed.").Then("+V"),
    Cmd("Network > Create Vector", "Get Loops", "Getdiagonal1").Needs("N").Then("+V"),
    Sub("Network > Create Vector", "Get Coordinate", "GetCoordinate1"),
    Cmd("Network > Create Vector > Get Coordinate", "x", "x1").Needs("N vd").Then("+V"),
    Cmd("Network > Create Vector > Get Coordinate", "y", "y1").Needs("N vd").Then("+V"),
    Cmd("Network > Create Vector > Get Coordinate", "z", "z1").Needs("N vd").Then("+V"),
    Cmd("Network > Create Vector > Get Coordinate", "All", "aLL7").Needs("N vd").Then("*V"),
    Sub("Network", "Create Permutation", "CreatePermutation1"),
    Sub("Network > Create Permutation", "Depth first", "Depthfirst1"),
    Cmd("Network > Create Permutation > Depth first", "Strong", "Strong4").Needs("N").Then("+P"),
    Cmd("Network > Create Permutation > Depth first", "Weak", "Weak4").Needs("N").Then("+P"),
    Sub("Network > Create Permutation", "Breadth first", "Breadthfirst1"),
    Cmd("Network > Create Permutation > Breadth first", "Strong", "Strong5").Needs("N").Then("+P"),
    Cmd("Network > Create Permutation > Breadth first", "Weak", "Weak5").Needs("N").Then("+P"),
    Cmd("Network > Create Permutation", "Reverse Cuthill-McKee", "ReverseCuthillMcKee1")
        .Needs("N").Then("+P"),
    Cmd("Network > Create Permutation", "Core + Degree", "Heuristic1").Needs("N").Then("+P"),
    Sub("Network", "Create Hierarchy", "CreateHierarchy1"),
    Cmd("Network > Create Hierarchy", "Clustering*", "Clustering1"),
    Cmd("Network > Create Hierarchy", "Symmetric-Acyclic", "AcyclicSymmetric1").Needs("N vd")
        .Then("*N *C *H"),
    Sub("Network > Create Hierarchy",
        "Clustering with Relational Constraint", "ClusteringwithRelationalConstraint1"),
    Cmd("Network > Create Hierarchy > Clustering with Relational Constraint", "Run", "Run4"),
    Sub("Network > Create Hierarchy > Clustering with Relational Constraint",
        "Make Partition", "MakePartition3"),
    Cmd("Network > Create Hierarchy > Clustering with Relational Constraint > Make Partition",
        "using Threshold determined by Vector", "Threshold1")
        .Needs("C=V", "Select Partition with tree and Vector with heights/sizes.").Then("+C"),
    Cmd("Network > Create Hierarchy > Clustering with Relational Constraint > Make Partition",
        "with selected Size of Clusters", "SizeofCluster1")
        .Needs("C", "Select Partition with tree.").Then("+C"),
    Cmd("Network > Create Hierarchy > Clustering with Relational Constraint",
        "Extract Subtree as Hierarchy", "MakeHierarchy2")
        .Needs("C=V", "Select Partition with tree and Vector with heights/sizes.").Then("+H"),
    Sub("Network", "2-Mode Network", "N2ModeNetwork1"),
    Cmd("Network > 2-Mode Network", "Partition into 2 Modes", "N2Mode5").Needs("N 2mode")
        .Then("+C"),
    Cmd("Network > 2-Mode Network", "Transpose 2-Mode", "N2Mode4").Needs("N 2mode").Then("+N"),
    Sub("Network > 2-Mode Network", "2-Mode to 1-Mode", "N2Modeto1Mode1"),
    Cmd("Network > 2-Mode Network > 2-Mode to 1-Mode", "Rows", "Rows1").Needs("N").Then("+N"),
    Cmd("Network > 2-Mode Network > 2-Mode to 1-Mode", "Columns", "Columns1").Needs("N")
        .Then("+N"),
    Check("Network > 2-Mode Network > 2-Mode to 1-Mode", "Include Loops", "IncludeLoops1"),
    Check("Network > 2-Mode Network > 2-Mode to 1-Mode", "Multiple Lines", "MultipleLines2"),
    Sub("Network > 2-Mode Network > 2-Mode to 1-Mode", "Normalize 1-Mode", "Normalize1Mode1"),
    Cmd("Network > 2-Mode Network > 2-Mode to 1-Mode > Normalize 1-Mode", "Geo", "Geo1")
        .Needs("N").Then("+N"),
    Cmd("Network > 2-Mode Network > 2-Mode to 1-Mode > Normalize 1-Mode", "Input", "Input20")
        .Needs("N").Then("+N"),
    Cmd("Network > 2-Mode Network > 2-Mode to 1-Mode > Normalize 1-Mode", "Output", "Output21")
        .Needs("N").Then("+N"),
    Cmd("Network > 2-Mode Network > 2-Mode to 1-Mode > Normalize 1-Mode", "Min", "Min2")
        .Needs("N").Then("+N"),
    Cmd("Network > 2-Mode Network > 2-Mode to 1-Mode > Normalize 1-Mode", "Max", "Max3")
        .Needs("N").Then("+N"),
    Cmd("Network > 2-Mode Network > 2-Mode to 1-Mode > Normalize 1-Mode", "MinDir", "MinDir1")
        .Needs("N").Then("+N"),
    Cmd("Network > 2-Mode Network > 2-Mode to 1-Mode > Normalize 1-Mode", "MaxDir", "MaxDir1")
        .Needs("N").Then("+N"),
    Cmd("Network > 2-Mode Network > 2-Mode to 1-Mode", "Rows=Cols", "RowsCols1")
        .Needs("N 2mode", "2-Mode Network with the same number of vertices in both subsets needed.")
        .Condition("2-Mode Network with the same number of vertices in both subsets needed.")
        .Then("+N"),
    Cmd("Network > 2-Mode Network > 2-Mode to 1-Mode", "Cols=0", "Cols01")
        .Needs("N 2mode", "2-Mode Network needed.").Condition("2-Mode Network needed.")
        .Then("+N/=N").NewNet(NewLarge),
    Sub("Network > 2-Mode Network", "Core", "Core1"),
    Cmd("Network > 2-Mode Network > Core", "2-Mode", "N2Mode6").Needs("N 2mode").Then("+C"),
    Cmd("Network > 2-Mode Network > Core", "2-Mode Review", "N2ModeOverview1").Needs("N 2mode"),
    Cmd("Network > 2-Mode Network > Core", "2-Mode Border", "N2ModeBorder1").Needs("N 2mode")
        .Then("*V"),
    Cmd("Network > 2-Mode Network > Core", "Valued 2-Mode Core", "Value2Mode1").Needs("N 2mode")
        .Then("+C"),
    Cmd("Network > 2-Mode Network", "Important Vertices", "ImportantVertices1").Needs("N")
        .Then("+C *V"),
    Cmd("Network > 2-Mode Network", "Info", "Info4")
        .Needs("N 2mode", "Select a 2-Mode Network first.")
        .Condition("Select a 2-Mode Network first."),
    Sub("Network", "Multiple Relations Network", "MultipleRelationsNetwork1"),
    Cmd("Network > Multiple Relations Network",
        "Select Relation(s) into One Network", "RemoveallRelationsexcept1").Needs("N lines")
        .Then("+N/=N").NewNet(NewAlways),
    Cmd("Network > Multiple Relations Network",
        "Extract Relation(s) into Separate Network(s)", "SelectNetwork1").Needs("N lines")
        .Then("*N"),
    Cmd("Network > Multiple Relations Network", "Canonical Numbering", "CanonicalNumbering1")
        .Needs("N").Then("+N/=N").NewNet(NewLarge),
    Cmd("Network > Multiple Relations Network", "Generate 3-Mode Network", "Generate3ModeNetwork1")
        .Needs("N").Then("+N +C"),
    Cmd("Network > Multiple Relations Network",
        "Line Values -> Relation Numbers", "LineValuesRelationNumber1").Needs("N lines")
        .Then("+N/=N").NewNet(NewAlways),
    Cmd("Network > Multiple Relations Network",
        "Relation Numbers -> Line Values", "RelationNumbersLineValues1").Needs("N lines")
        .Then("+N/=N").NewNet(NewAlways),
    Cmd("Network > Multiple Relations Network",
        "Change Relation Number - Label", "ChangeRelationNumberLabel1").Needs("N lines")
        .Then("+N/=N").NewNet(NewAlways),
    Cmd("Network > Multiple Relations Network", "Info", "MultipleRelations1").Needs("N lines"),
    Sub("Network", "Acyclic Network", "AcyclicNetwork1"),
    Sub("Network > Acyclic Network", "Create Partition", "CreatePartition2"),
    Sub("Network > Acyclic Network > Create Partition", "Depth Partition", "DepthPartition1"),
    Cmd("Network > Acyclic Network > Create Partition > Depth Partition", "Acyclic", "Acyclic1")
        .Needs("N").Then("+C"),
    Cmd("Network > Acyclic Network > Create Partition > Depth Partition",
        "Genealogical", "Genealogy21").Needs("N").Then("+C"),
    Cmd("Network > Acyclic Network > Create Partition > Depth Partition",
        "Generational", "DAGWuad2").Needs("N").Then("+C"),
    Cmd("Network > Acyclic Network > Create Partition",
        "Select First Vertices", "StoreSourceVerticestoPartition1").Needs("N").Then("+C"),
    Cmd("Network > Acyclic Network > Create Partition",
        "Select Last Vertices", "SelectSinkVertices1").Needs("N").Then("+C"),
    Sub("Network > Acyclic Network",
        "Create Weighted Network + Vector", "CreateWeightedNetworkVector1"),
    Sub("Network > Acyclic Network > Create Weighted Network + Vector",
        "Traversal Weights", "TraversalWeights1"),
    Cmd("Network > Acyclic Network > Create Weighted Network + Vector > Traversal Weights",
        "Search Path Count (SPC)", "PathsCountMethod1").Needs("N lines").Then("*N *V")
        .NewNet(NewLarge),
    Cmd("Network > Acyclic Network > Create Weighted Network + Vector > Traversal Weights",
        "Search Path Link Count (SPLC)", "SPLCMethod1").Needs("N lines").Then("*N *V")
        .NewNet(NewLarge),
    Cmd("Network > Acyclic Network > Create Weighted Network + Vector > Traversal Weights",
        "Search Path Node Pair (SPNP)", "SPNC1").Needs("N lines").Then("*N *V").NewNet(NewLarge),
    Sub("Network > Acyclic Network > Create Weighted Network + Vector > Traversal Weights",
        "Normalization of Weights", "NormalizationofWeights1"),
    Radio("Network > Acyclic Network > Create Weighted Network + Vector > Traversal Weights > Normalization of Weights",
        "Without Normalization", "WithoutNormalization1"),
    Radio("Network > Acyclic Network > Create Weighted Network + Vector > Traversal Weights > Normalization of Weights",
        "Normalize - Flow", "NormalizeFlow1"),
    Radio("Network > Acyclic Network > Create Weighted Network + Vector > Traversal Weights > Normalization of Weights",
        "Normalize - Max", "NormalizeMax1"),
    Radio("Network > Acyclic Network > Create Weighted Network + Vector > Traversal Weights > Normalization of Weights",
        "Logarithmic Weights", "LogarithmicWeights1"),
    Cmd("Network > Acyclic Network > Create Weighted Network + Vector",
        "Probabilistic Flow", "ProbabilisticFlow1").Needs("N lines").Then("*N +V")
        .NewNet(NewLarge),
    Sub("Network > Acyclic Network", "Create (Sub)Network", "CreateSubNetwork1"),
    Sub("Network > Acyclic Network > Create (Sub)Network", "Main Paths", "MainPaths1"),
    Sub("Network > Acyclic Network > Create (Sub)Network > Main Paths",
        "Local Search", "LocalSearch1"),
    Cmd("Network > Acyclic Network > Create (Sub)Network > Main Paths > Local Search",
        "Forward", "Forward1").Needs("N lines").Then("+N +C"),
    Cmd("Network > Acyclic Network > Create (Sub)Network > Main Paths > Local Search",
        "Backward", "Backward1").Needs("N lines").Then("+N +C"),
    Cmd("Network > Acyclic Network > Create (Sub)Network > Main Paths > Local Search",
        "Key-Route", "Local1").Needs("N lines").Then("+N +C"),
    Cmd("Network > Acyclic Network > Create (Sub)Network > Main Paths > Local Search",
        "Through Vertices in Cluster", "hroughVerticesinCluster1")
        .Needs("N S lines", "Network and Cluster containing interesting vertices needed.")
        .Then("+N +C"),
    Sub("Network > Acyclic Network > Create (Sub)Network > Main Paths",
        "Global Search", "GlobalSearch1"),
    Cmd("Network > Acyclic Network > Create (Sub)Network > Main Paths > Global Search",
        "Standard", "Global2").Needs("N lines").Then("+N +C"),
    Cmd("Network > Acyclic Network > Create (Sub)Network > Main Paths > Global Search",
        "Key-Route", "Global1").Needs("N lines").Then("+N +C"),
    Cmd("Network > Acyclic Network > Create (Sub)Network > Main Paths > Global Search",
        "Through Vertices in Cluster", "hroughVerticesinCluster2")
        .Needs("N S lines", "Network and Cluster containing interesting vertices needed.")
        .Then("+N +C"),
    RadioToggle("Network > Acyclic Network > Create (Sub)Network > Main Paths",
        "Mark Main Paths as Multirelational Network", "MarkMainMulti1"),
    Cmd("Network > Acyclic Network > Create (Sub)Network", "Critical Path Method - CPM", "CPM1")
        .Needs("N lines").Then("*N *C *V"),
    Sub("Network > Acyclic Network", "Create Permutation", "CreatePermutation2"),
    Cmd("Network > Acyclic Network > Create Permutation",
        "Topological Ordering", "opologicalSort1").Needs("N lines").Then("+P"),
    Cmd("Network > Acyclic Network > Create Permutation",
        "Becker's Heuristic", "Beckersheuristics1").Needs("N lines").Then("+P"),
    Sub("Network > Acyclic Network", "Transform", "Transform2"),
    Cmd("Network > Acyclic Network > Transform", "Add Source and Sink", "Addsourcesink1")
        .Needs("N").Then("+N"),
    Cmd("Network > Acyclic Network > Transform",
        "Preprint Transformation", "PreprintTransformation1").Needs("N lines").Then("+N +C"),
    Sub("Network > Acyclic Network", "+ Partition", "Partition8"),
    Cmd("Network > Acyclic Network > + Partition",
        "Create Vectors with Genetic Structure", "GeneticStructure1")
        .Needs("N=C", "Acyclic Network and Partition of equal size needed.").Then("*V +C"),
    Cmd("Network > Acyclic Network", "Info", "RelinkingIndex1").Needs("N"),
    Sub("Network", "Temporal Network", "TemporalNetwork1"),
    Sub("Network > Temporal Network", "Generate in Time", "GenerateinTime1"),
    Cmd("Network > Temporal Network > Generate in Time", "All", "All17").Needs("N vd")
        .Then("*N *C *V"),
    Cmd("Network > Temporal Network > Generate in Time", "Only Different", "OnlyDifferent1")
        .Needs("N vd").Then("*N *C *V"),
    Cmd("Network > Temporal Network > Generate in Time", "Interval", "Interval1").Needs("N vd")
        .Then("*N *C *V"),
    Cmd("Network > Temporal Network", "Info", "Info7").Needs("N lines"),
    Sub("Network", "Signed Network", "SignedNetwork1"),
    Cmd("Network > Signed Network",
        "Set All Positive Line Values to 1, Negative to -1",
        "SetAllPositiveLineValuesto1Negativeto11").Needs("N").Then("+N/=N").NewNet(NewLarge),
    Sub("Network > Signed Network", "Create Partition", "CreatePartition3"),
    Cmd("Network > Signed Network > Create Partition",
        "Balance Partitioning method*", "BalancePartitioningmethod1"),
    Sub("Network > Signed Network > Create Partition", "Louvain method", "Louvainmethod1"),
    Cmd("Network > Signed Network > Create Partition > Louvain method",
        "Multi-Level Coarsening + Single Refinement", "MultiLevelCoarseningSingleRefinement2")
        .Needs("N lines", "Non-empty Network needed.").Then("+C"),
    Cmd("Network > Signed Network > Create Partition > Louvain method",
        "Multi-Level Coarsening + Multi-Level Refinement",
        "MultiLevelCoarseningMultiLevelRefinement2").Needs("N lines", "Non-empty Network needed.")
        .Then("+C"),
    Sub("Network > Signed Network", "Info", "Info3"),
    Cmd("Network > Signed Network > Info", "Structural Balance Inconsistency", "Str1")
        .Needs("N=C 1mode", "1-Mode Network and Partition of equal size needed.")
        .Condition("1-Mode Network and Partition of equal size needed."),
    Cmd("Network > Signed Network > Info", "Signed Modularity", "SignedModularity1")
        .Needs("N=C lines", "Non-empty Network and Partition of equal size needed."),
    Cmd("Network > Signed Network > Info", "Signed E-I Indices", "SeignedEIIndices1")
        .Needs("N=C lines", "Network and Partition of equal size needed."),
    Sub("Network", "Info", "Info5"),
    Cmd("Network > Info", "General", "General1").Key("F7").Needs("N"),
    Cmd("Network > Info", "Line Values", "LineValues1").Needs("N"),
    Cmd("Network > Info", "Triadic Census", "TriadicCensus1").Needs("N").Then("*V"),
    Sub("Network > Info", "Degree Assortativity", "DegreeAssortativity1"),
    Cmd("Network > Info > Degree Assortativity", "Input-Input", "InIn1").Needs("N lines"),
    Cmd("Network > Info > Degree Assortativity", "Input-Output", "InOut2").Needs("N lines"),
    Cmd("Network > Info > Degree Assortativity", "Output-Input", "OutputInput1").Needs("N lines"),
    Cmd("Network > Info > Degree Assortativity", "Output-Output", "OutputOutput1")
        .Needs("N lines"),
    Cmd("Network > Info", "Vertex Label -> Vertex Number", "VertexLabelVertexNumber1").Needs("N"),
    Cmd("Network > Info", "Line -> Rank of its Value", "LineRank1")
        .Needs("N lines", "Select nonempty network first."),
    Cmd("Network > Info", "Indices", "Indices1").Needs("N"),
};

}  // namespace

// Gives out the table in place, valid for the whole run. Captions repeat, so a row is told apart
// by its path or its last string: "Degree" is "Degree2" under Create Partition and "Degree3" under
// Centrality. The last string cannot be worked out from the caption, as "Input" under Line Values
// > Max has "Min4". NewNet is set row by row and does not follow from Then: Recode has "+N/=N"
// without it, while the Traversal Weights commands have "*N *V" with it. Where a row has both a
// Needs message and a Condition, the two texts are identical, so edit them together.
std::span<const MenuRow> NetworkMenuRows() { return kRows; }

}  // namespace omrex

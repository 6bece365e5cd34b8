// One walk over every command record: its menu items exist and are bound to it, replay
// dispatches its keyword to it, its log arguments survive Format and Parse, and the log
// line a menu run writes replays on fresh objects to the same objects, report and log (a
// case of its own for every record). The keywords that no menu item of their record writes
// replay a sample line, and the log of that replay, replayed again, gives the same objects,
// report and log.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/components_commands.h"
#include "draw/canvas.h"
#include "draw/draw_options.h"
#include "draw/draw_window_controller.h"
#include "draw/draw_state.h"
#include "draw/vos_programs.h"
#include "macro/command_catalog.h"
#include "model/commands/cluster_ops.h"
#include "model/commands/hierarchy.h"
#include "macro/macro_run.h"
#include "macro/macro_support.h"
#include "model/core/random.h"
#include "model/session/shell.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "model/session/selectors.h"
#include "ui/draw_window_menu.h"
#include "ui/line_value_rows.h"
#include "ui/main_menus.h"
#include "ui/menu_table.h"
#include "ui/project_file.h"
#include "ui/shell_reset.h"
#include "ui/shell_state.h"
#include "ui/tools_runner.h"
#include "ui/tools_tables.h"

namespace omrex::test {
namespace {

// Answers every input dialog with the values it shows and every yes/no question Yes, as
// a user pressing Enter would; file choosers are cancelled. Scripted answers come first. A
// dialog that refuses the values it shows is cancelled as in a batch run.
class EnterFrontend : public HeadlessFrontend {
 public:
  EnterFrontend() { acceptShownValues = true; }
  bool AskYesNo(const std::string& text) override {
    if (!script.empty()) return HeadlessFrontend::AskYesNo(text);
    questions.push_back(text);
    return true;
  }
  bool AskYesNoShown(const std::string& text, bool) override { return AskYesNo(text); }
};

// What a menu run of an item needs beyond the standard objects: other input files (all
// read in order; the last of a kind is current, the second and third of a kind fill the
// further selectors) and scripted answers ('|'-separated). furtherAsLogged: the replay puts
// the line's partitions into the first, second and third slots in the order of the line,
// which is not the order of the menu's selectors, so the second and third objects are left
// out of the comparison. otherVectorShown: the menu shows another of the new vectors than
// the one the command leaves current, so the current vector is left out of the comparison.
struct Scenario {
  std::string_view item;
  const char* inputs;
  const char* answers = "";
  bool furtherAsLogged = false;
  bool otherVectorShown = false;
};

constexpr const char* kStandardInputs = "acyclic.net c1.clu c2.clu c3.clu p1.per p2.per v1.vec v2.vec";
// The first network (current) and the second (in the second network selector).
constexpr const char* kTwoNetworks = "acyclic.net cycles.net";

const Scenario kScenarios[] = {
    // Dissimilarities among the vertices of s1.cls, and on the lines by vector 1 (s1.cls);
    // those of d1 Input, d4 All and d5 are clustered at once, with their dendrograms.
    {"Input11", "acyclic.net s1.cls", "%/d1.eps"},
    {"Output12", "acyclic.net s1.cls"},
    {"All14", "acyclic.net s1.cls"},
    {"Input12", "acyclic.net s1.cls"},
    {"Output13", "acyclic.net s1.cls"},
    {"All15", "acyclic.net s1.cls"},
    {"Input14", "acyclic.net s1.cls"},
    {"Output15", "acyclic.net s1.cls"},
    {"All18", "acyclic.net s1.cls"},
    {"Input13", "acyclic.net s1.cls"},
    {"Output14", "acyclic.net s1.cls"},
    {"All16", "acyclic.net s1.cls", "%/d4.eps"},
    {"d51", "acyclic.net s1.cls", "1|%/d5.eps"},
    {"CorrectedManhattan1", "acyclic.net s1.cls"},
    {"euclid", "acyclic.net v1.vec v2.vec s1.cls"},
    {"Manhattan", "acyclic.net v1.vec v2.vec s1.cls"},
    {"CanberrausingVectorsinCluster1", "acyclic.net v1.vec v2.vec s1.cls"},
    {"N1cos2usingVectorsinCluster1", "acyclic.net v1.vec v2.vec s1.cls"},
    {"Strong1", "cycles.net"},
    {"Weak1", "cycles.net"},
    {"StrongPeriodic1", "cycles.net"},
    {"Info4", "twomode.net"},
    {"N2Mode5", "twomode.net"},
    {"Identify1", "acyclic.net nozero.clu"},
    {"PreprintTransformation1", "cycles.net"},
    // Degrees of an even sum; in- and out-degrees of equal sums.
    {"Undirected4", "nozero.clu"},
    {"MakeRandomNetwork2", "nozero.clu nozero.clu", "", true},
    {"RandomExecution1", "petri.net petri.clu"},
    {"Complete1", "petri.net petri.clu"},
    // A clustering tree of three vertices with its heights.
    {"Threshold1", "tree.clu tree.vec"},
    {"SizeofCluster1", "tree.clu tree.vec"},
    {"MakeHierarchy2", "tree.clu tree.vec"},
    {"MakeNetwork1", "h1.hie"},
    {"Reduction1", "acyclic.net h1.hie"},
    {"AcyclicSymmetric1", "cycles.net"},
    {"MakePartition1", "s1.cls"},
    {"BinarizePartition1", "c1.clu s1.cls"},
    {"Str1", "acyclic.net nozero.clu", "0.3"},
    {"LineRank1", "acyclic.net", "1\n2"},
    {"FuseClusters1", kStandardInputs, "1,3\n9"},
    {"Clustering3", kStandardInputs, "1\n-3 2"},
    // The first (current) partition is a shrunken c2.clu, cluster 3 not shrunk.
    {"ExpandFirstAccordingtoSecondShrink1", "c2.clu small4.clu", "3"},
    // small.clu (current) goes into c1.clu where c3.clu is 1 or more; the line names c1.clu,
    // c3.clu and small.clu.
    {"CurrentAccordingtoFirstandSecondExtract1", "c1.clu c3.clu small.clu", "", true},
    {"Coverwith2", kStandardInputs, "-3"},
    {"MakePartition2", "h1.hie"},
    {"Random2Mode1", "twomode.net"},
    {"CreateRandomCluster1", kStandardInputs, "6\n3"},
    {"Info8", "s1.cls"},
    {"ExtractCluster1", "h2.hie", "Group A"},
    {"MakePermutation3", "h1.hie"},
    {"Hierarchy4", "h1.hie"},
    {"Fuse1", kTwoNetworks},
    {"Min10", "acyclic.net nozero.clu"},
    {"Max11", "acyclic.net nozero.clu"},
    {"MatchVertexLabels1", kTwoNetworks},
    {"Add1", kTwoNetworks},
    {"Add5", kTwoNetworks},
    {"Subtract3", kTwoNetworks},
    {"Multiply2", kTwoNetworks},
    {"Divide2", kTwoNetworks},
    {"Min7", kTwoNetworks},
    {"MAx8", kTwoNetworks},
    {"First1", kTwoNetworks},
    {"Second1", kTwoNetworks},
    // A proper partial colouring of acyclic.net to complete.
    {"Continue1", "acyclic.net colour.clu p1.per"},
    // Flows by line values from 1 to 6, and among the vertices 1, 3 and 5.
    {"SelectedPair1", "acyclic.net", "1\n6|no|yes"},
    {"PairsinCluster1", "acyclic.net s1.cls", "no"},
    {"Add6", kTwoNetworks},
    {"Subtract4", kTwoNetworks},
    {"Multiply3", kTwoNetworks},
    {"Divide3", kTwoNetworks},
    {"Min8", kTwoNetworks},
    {"Max9", kTwoNetworks},
    {"First2", kTwoNetworks},
    {"Second2", kTwoNetworks},
    {"CrossDifference1", kTwoNetworks},
    {"Difference1", kTwoNetworks},
    // Loops, multiple arcs and edges, opposite arcs and an arc beside an edge.
    {"Loops1", "multi.net"},
    {"lowerthanVector1", "acyclic.net c1.clu three.vec"},
    {"DiffusionPartition1", "acyclic.net v1.vec s1.cls"},
    {"higherthanVector1", "acyclic.net c1.clu three.vec"},
    {"SumValues1", "multi.net"},
    {"DonotSum1", "multi.net"},
    {"Min1", "multi.net"},
    {"Max2", "multi.net"},
    {"SingleLine1", "multi.net"},
    {"SumValues2", "multi.net"},
    {"MinValue1", "multi.net"},
    {"MaxValue1", "multi.net"},
    // Opposite arcs without multiple lines.
    {"MinValue2", "cycles.net"},
    {"MaxValue2", "cycles.net"},
    // Line values and a scalar (a vector of dimension 1).
    {"NetworkScalar1", "acyclic.net s.vec"},
    {"NetworkScalar2", "acyclic.net s.vec"},
    {"SubtractNetworkScalar1", "acyclic.net s.vec"},
    {"DivideNetworkScalar1", "acyclic.net s.vec"},
    {"MinNetworkScalar1", "acyclic.net s.vec"},
    {"MaxNetworkScalar1", "acyclic.net s.vec"},
    // Normalize 1-Mode needs a loop at every vertex.
    {"Geo1", "loops.net"},
    {"Input20", "loops.net"},
    {"Output21", "loops.net"},
    {"Min2", "loops.net"},
    {"Max3", "loops.net"},
    {"MinDir1", "loops.net"},
    {"MaxDir1", "loops.net"},
    {"Defaultlabelspartition1", "cycles.net"},
    // Relations 1 and 2 (cycles.net); the relation lists and the new number and label.
    {"SelectNetwork1", "cycles.net", "1-2"},
    {"RemoveallRelationsexcept1", "cycles.net", "2"},
    {"CanonicalNumbering1", "cycles.net"},
    {"ChangeRelationNumberLabel1", "cycles.net", "2\n5\nfriends"},
    {"Generate3ModeNetwork1", "cycles.net"},
    {"VertexDegree1", kStandardInputs, "20\n1\n3|yes"},
    {"NoofLines1", kStandardInputs, "30\n60|yes"},
    {"General2", kStandardInputs, "40\n2.5"},
    {"General3", kStandardInputs, "40\n2.5"},
    {"Acyclic2", kStandardInputs, "40\n2.5"},
    {"Bipartite1", kStandardInputs, "40\n2.5\n15"},
    {"Bipartite2", kStandardInputs, "40\n2.5\n15"},
    {"AcyclicBipartite1", kStandardInputs, "40\n2.5\n15"},
    {"N2Mode1", kStandardInputs, "40\n2.5\n15"},
    {"EmptyNetwork1", kStandardInputs, "12"},
    {"ExtendedModel1", kStandardInputs, "60\n4\n2\n0.3\n0.2|yes"},
    {"SmallWorld1", kStandardInputs, "30\n2\n0.3"},
    {"Directed2", kStandardInputs, "200\n0\n2\n5\n0.2\n0.25\n0"},
    {"Undirected3", kStandardInputs, "200\n0\n2\n5\n0.2\n0.25"},
    {"Acyclic3", kStandardInputs, "0\n300\n2\n5\n0.2\n0.3\n0"},
    {"Undio1", kStandardInputs, "6"},
    {"Directed4", kStandardInputs, "5"},
    // Temporal networks: temporal.tim holds time records; Add Time Intervals takes c1.clu and
    // c2.clu (the second selector) on acyclic.net.
    {"ReadTimeEvents1", "", "%/temporal.tim"},
    {"Save7", "temporal.tim", "%/written.tim"},
    {"TimeintervalsdetermindebyPartitions1", "acyclic.net c1.clu c2.clu", "", true},
    {"All17", "temporal.tim c1.clu", "1\n5\n2"},
    {"OnlyDifferent1", "temporal.tim", "1\n6\n1"},
    {"Interval1", "temporal.tim", "2\n3"},
    {"Info7", "temporal.tim", "1\n5\n1"},
    // Two-mode cores on twomode.net (rows 1, 2; columns 3, 4, 5).
    {"N2Mode6", "twomode.net", "1\n1"},
    {"Value2Mode1", "twomode.net", "1\n1.5"},
    {"N2ModeOverview1", "twomode.net", "1\n1"},
    {"N2ModeBorder1", "twomode.net"},  // replay takes the time range from the data
    // The Tools: the selections by cluster take s1.cls (1, 3, 5); the delimited files are
    // named in the save dialog ('%' stands for the scratch directory).
    {"NetworksselectedbyCluster1", "acyclic.net cycles.net v1.vec s1.cls"},
    {"SelectedbyCluster1", "v1.vec v2.vec s.vec s1.cls"},
    {"PartitionsselectedbyCluster1", "c1.clu c2.clu c3.clu s1.cls"},
    {"VectorsselectedbyCluster1", "v1.vec v2.vec v1.vec s1.cls"},
    {"CurrentNetwork3", kStandardInputs, "%/network.txt"},
    {"CurrentPartition2", kStandardInputs, "%/tables.txt"},
    {"AllPartitions2", kStandardInputs, "%/tables.txt"},
    {"CurrentVector1", kStandardInputs, "%/tables.txt"},
    {"AllVectors2", kStandardInputs, "%/tables.txt"},
    {"AllPartitionsandVectors2", kStandardInputs, "%/tables.txt"},
    // The undirected ring counts need edges: two triangles and a 4-cycle.
    {"Undirected2", "rings.net"},
    {"Undirected5", "rings.net"},
    // Main paths: the key-route ranks (blanks become commas) and tolerance; s1.cls holds 1, 3
    // and 5 of acyclic.net.
    {"Local1", kStandardInputs, "1 3-4\n0.25"},
    {"Global1", kStandardInputs, "1-2"},
    {"hroughVerticesinCluster1", "acyclic.net s1.cls"},
    {"hroughVerticesinCluster2", "acyclic.net s1.cls"},
    // The first vertex of acyclic.net is in class 1 of c1.clu.
    {"GeneticStructure1", "acyclic.net c1.clu"},
    // 2-mode conversions: twomode.net has 2 rows and 3 columns, square2m.net 3 and 3.
    {"N2Mode4", "twomode.net"},
    {"RowsCols1", "square2m.net"},
    {"Cols01", "twomode.net"},
    // Shrinking by h1.hie: a Close node (1, 3, 5) and a Cut node (2, 4, 6).
    {"Hierarchy2", "acyclic.net h1.hie"},
    // Products of two networks of one size (the second selector shows the first read) and
    // the rows and columns of a 2-mode network.
    {"MultiplyFirstSecond1", "acyclic.net cycles.net"},
    {"MultiplyNetworksDiagonalOnly1", "acyclic.net cycles.net"},
    {"Rows1", "twomode.net"},
    {"Columns1", "twomode.net"},
    // Labels (and descriptions) of plain.net's default labels v1..v4 from labels.net.
    {"VerticesLabelsfromFile1", "plain.net", "%/labels.net"},
    {"VertexLabelsandDescriptionsfromFile1", "plain.net", "%/labels.net"},
    // Structural analysis: Count Neighbour Clusters reads s1.cls (1, 3, 5) as class numbers.
    {"Input15", "acyclic.net c1.clu s1.cls"},
    {"Output16", "acyclic.net c1.clu s1.cls"},
    {"All19", "acyclic.net c1.clu s1.cls"},
    {"Input29", "acyclic.net s1.cls"},
    {"Output31", "acyclic.net s1.cls"},
    {"All35", "acyclic.net s1.cls"},
    {"FromVerticesinCluster1", "cycles.net s1.cls"},
    {"selectedvertices1", "cycles.net", "2-3"},
    {"asTwo1", kStandardInputs, "1\n0-1"},
    {"Cluster3", "cycles.net s1.cls"},
    {"ArcsfromVertextoCluster1", "acyclic.net s1.cls"},
    {"ArcsfromClustertoVertex1", "acyclic.net s1.cls"},
    // Clustering coefficients on a triangle of arcs; CC1 shows its first vector.
    {"C11", "cycles.net", "", false, true},
    {"C21", "cycles.net"},
    {"HubsAuyhorities1", "cycles.net"},
    {"ImportantVertices1", "twomode.net"},
    {"StructuralHoles1", "cycles.net"},
    // Seriation and clumping of the rows and columns of twomode.net.
    {"N2Mode3", "twomode.net p5.per"},
    {"N2Mode2", "twomode.net p5.per"},
    // Coordinates from a shrunk network: the second selector shows acyclic.net, the original;
    // c3.clu shrinks it to 4 vertices (labels.net) with cluster 0 unshrunk, h1.hie to 2
    // (pair.net).
    {"Partition4", "acyclic.net labels.net c3.clu"},
    {"Hierarchy5", "acyclic.net pair.net h1.hie"},
    // The Draw window's layouts (random starts from the test seeds) and transforms, its
    // pictures (named in the save dialog) and the append to its project file.
    {"Form8.FreeonComponents1", "cycles.net"},
    {"Form8.N2D2", "cycles.net"},
    {"Form8.N3D2", "cycles.net"},
    {"Form8.OptimizeinsideClustersonly1", "acyclic.net c1.clu"},
    {"Form8.usingPermutation1", "acyclic.net p1.per"},
    {"Form8.usingPartition1", "acyclic.net c1.clu"},
    {"Form8.TileComponents1", "cycles.net"},
    {"Form8.Resize1", "acyclic.net", "-1\n2.5\n1"},
    {"Form8.Translate1", "acyclic.net", "0.125\n-0.3\n0.0001"},
    {"Form8.Rotate1", "acyclic.net", "33.33333"},
    {"Form8.ResizeClusters1", "acyclic.net c2.clu", "0.25"},
    {"Form8.Run2", "acyclic.net c1.clu", "%/picture.jpg"},
    {"Form8.Bitmap1", "acyclic.net v1.vec", "%/picture.bmp"},
    {"Form8.EPSPS1", "acyclic.net c1.clu", "%/picture.eps"},
    // Pivot MDS: random pivots (the count asked) and the pivots of s1.cls (1, 3, 5; in 3D
    // with 6 joined to them).
    {"Form8.N2D4", "acyclic.net", "4"},
    {"Form8.d1", "acyclic.net", "5"},
    {"Form8.N2D5", "acyclic.net s1.cls"},
    {"Form8.N3D4", "acyclic.net s4.cls"},
    // The eigenvector layout from the 1st and 2nd eigenvalues, fitted into [0, 1].
    {"Form8.N1231", "acyclic.net", "1 2|yes"},
    // The layers of c1.clu.
    {"Form8.Fixed1", "acyclic.net c1.clu"},
    {"Form8.Fixedinz1", "acyclic.net c1.clu"},
    {"Form8.Random2", "acyclic.net c1.clu"},
    {"Form8.Inzdirectionrandom1", "acyclic.net c1.clu"},
    {"Form8.VRML1", "acyclic.net c1.clu", "%/scene.wrl"},
    {"Form8.X3D1", "acyclic.net v1.vec", "%/scene.x3d"},
    {"Form8.MDL1", "acyclic.net c1.clu", "%/molecule.mol|0.5"},
    {"Form8.CurrentNetwork1", "acyclic.net c1.clu", "%/kinemage.kin|1.5"},
    {"Form8.General1", "acyclic.net c1.clu", "%/picture.svg"},
    {"Form8.LabelsArcsEdges1", "acyclic.net", "%/picture.svg"},
    {"Form8.Classes1", "acyclic.net c1.clu", "%/picture.htm"},
    {"Form8.NestedClasses1", "acyclic.net c1.clu", "%/picture.svg"},
    {"Form8.Classes11", "acyclic.net c1.clu", "%/picture"},
    {"Form8.NestedClasses2", "acyclic.net", "%/picture.svg"},
    {"Form8.Classes2", "acyclic.net", "%/picture.svg"},
    {"Form8.MultipleNetworks1", "acyclic.net", "%/picture.svg"},
    // A spin of a few steps and the fish-eye about vertex 2, kept, of a network laid out
    // (one without a layout is placed on a circle when it is first drawn).
    {"Form8.N3DSpin1", "pair.net", "5"},
    {"Form8.Cartesian1", "pair.net", "2\n1.75"},
    {"Form8.Polar1", "pair.net", "2\n0.5"},
    // Communities of a signed network (negative lines between two triangles), with several
    // restarts: resolution, restarts, (iterations,) levels, repetitions, alpha.
    {"MultiLevelCoarseningSingleRefinement2", "signed.net", "1\n3\n20\n50\n0.4"},
    {"MultiLevelCoarseningMultiLevelRefinement2", "signed.net", "0.5\n4\n3\n20\n50\n0.6"},
    {"MultiLevelCoarseningSingleRefinement1", "signed.net", "1\n5\n20\n50"},
    {"SignedModularity1", "signed.net c1.clu"},
    // The File menu's reads and saves, named in its dialogs, and its renames and disposals
    // of the current object of each kind.
    {"Read1", "", "%/cycles.net"},
    {"Read2", "", "%/c2.clu"},
    {"Read3", "", "%/p2.per"},
    {"Read4", "", "%/s1.cls"},
    {"Read5", "", "%/h1.hie"},
    {"Read6", "", "%/v2.vec"},
    {"Read7", "c1.clu", "%/project.omx"},
    {"Save2", "acyclic.net", "%/out.net"},
    {"Save3", "c1.clu", "%/out.clu"},
    {"Save1", "p1.per", "%/out.per"},
    {"Save4", "s1.cls", "%/out.cls"},
    {"Save5", "h1.hie", "%/out.hie"},
    {"Save6", "v1.vec", "%/out.vec"},
    {"Save9", "acyclic.net c1.clu v1.vec", "%/out.omx"},
    {"ChangeName1", "acyclic.net"},
    {"ChangeName2", "c1.clu"},
    {"ChangeName3", "p1.per"},
    {"ChangeName4", "s1.cls"},
    {"ChangeName5", "h2.hie"},
    {"ChangeName6", "v1.vec"},
    {"Dispose1", "acyclic.net cycles.net"},
    {"Dispose2", "c1.clu c2.clu"},
    {"Dispose3", "p1.per p2.per"},
    {"Dispose4", "s1.cls s1.cls"},
    {"Dispose5", "h1.hie h2.hie"},
    {"Dispose6", "v1.vec v2.vec"},
    {"Drawdendrogram1", "tri.net d1.hie", "%/tree.eps"},
};

// The outside programs the Tools start, as located in the settings (the runner of the
// walk records them and starts nothing).
constexpr std::pair<const char*, const char*> kLocatedPrograms[] = {
    {"LocateRGui1", "/opt/R/bin/R"}, {"LocateSPSS1", "/opt/spss/stats"}};
void LocatePrograms() {
  for (const auto& [item, path] : kLocatedPrograms) CommandMemory().SetHint(item, path);
}

// The VOS mapping program in the working directory (its default place): a stand-in that
// writes vertex v of the exchange file's network back at (v, v mod 3[, v mod 2]).
void InstallVosStandIn(const std::string& folder) {
  for (const char* file : {"vosmapexe.exe", "MtxVec.Lapack5d.dll", "libiomp5md.dll", "msvcr120.dll"})
    std::ofstream(folder + "/" + file) << "";
  DrawOutsidePrograms().runAndWait = [](const std::string&, const std::vector<std::string>& args) {
    std::ifstream in(args.at(0));
    int n = 0, dim = 0;
    in >> n >> dim;
    in.close();
    std::ofstream out(args.at(0), std::ios::trunc);
    out << "1\n";
    for (int v = 1; v <= n; ++v) {
      out << v << " " << v % 3;
      if (dim == 3) out << " " << v % 2;
      out << "\n";
    }
    out << "Stand-in done.\n";
    return 0;
  };
}

const char* InputsOf(std::string_view item) {
  for (const Scenario& s : kScenarios)
    if (s.item == item) return s.inputs;
  return kStandardInputs;
}
const char* AnswersOf(std::string_view item) {
  for (const Scenario& s : kScenarios)
    if (s.item == item) return s.answers;
  return "";
}
bool FurtherAsLogged(std::string_view item) {
  for (const Scenario& s : kScenarios)
    if (s.item == item) return s.furtherAsLogged;
  return false;
}
bool OtherVectorShown(std::string_view item) {
  for (const Scenario& s : kScenarios)
    if (s.item == item) return s.otherVectorShown;
  return false;
}

// The state without the current vector (" V k" of its current line).
std::string WithoutCurrentVector(std::string state) {
  const size_t line = state.find("\ncurrent ");
  const size_t from = state.find(" V", line);
  const size_t to = state.find(" S", from);
  if (line != std::string::npos && from != std::string::npos && to != std::string::npos)
    state.erase(from, to - from);
  return state;
}

// The state without the second vector (" V2 k" of its current line): a drawing takes it from
// the main window's selector, which the replay of a session does not fill.
std::string WithoutSecondVector(std::string state) {
  const size_t from = state.find(" V2 ", state.find("\ncurrent "));
  const size_t to = state.find('\n', from);
  if (from != std::string::npos && to != std::string::npos) state.erase(from, to - from);
  return state;
}

// The state without the second and third partitions (" C2 k C3 k" of its current line).
std::string WithoutFurtherPartitions(std::string state) {
  const size_t from = state.find(" C2 ");
  const size_t to = state.find(" V2 ", from);
  if (from != std::string::npos && to != std::string::npos) state.erase(from, to - from);
  return state;
}

// A sample line of a keyword that no menu item of its record writes ('%' stands for the
// scratch directory), replayed after its inputs were read.
struct ReplayScenario {
  char letter;
  std::string_view keyword;
  const char* inputs;
  const char* line;
};

const ReplayScenario kReplayScenarios[] = {
    // An edge as the fragment, searched in the second network (the Options window's Find).
    {'C', "FRAGSL", "edge.net rings.net",
     "C 1 FRAGSNL 1 2 FALSE FALSE FALSE TRUE FALSE FALSE 1 FALSE TRUE FALSE (5)"},
    // Dissimilarities on the lines ("Among all linked Vertices only" checked).
    {'N', "DISSIMLINE", "acyclic.net", "N 2 DISSIMLINE 1 [2 1 FALSE FALSE 1 1] (6)"},
    {'N', "DISSIMLINE", "acyclic.net", "N 1 DISSIMLINE 1 [5 2 TRUE TRUE 2 0] (6)"},
    // Higher -> Lower, and the degree reduction among the vertices of a cluster.
    {'N', "DEGRED", "acyclic.net s1.cls", "N 2 DEGREDCLS 1 1 [2,2,0,1] (6)"},
    {'N', "DISSVEC", "acyclic.net v1.vec v2.vec s1.cls", "N 2 DISSVEC 1 1 [10,1] (6)"},
    {'C', "RDC", "", "C 1 RDC \"%/c2.clu\" (6)"},
    {'C', "WC", "c1.clu c2.clu", "C 1 WC \"%/out.clu\" (6)"},
    {'C', "DC", "c1.clu c2.clu c3.clu", "C 2 DC  (6)"},
    {'C', "DC1", "c1.clu c2.clu c3.clu", "C 2 DC1  (6)"},
    {'C', "PUT", "c1.clu", "C 1 PUT 2 -7"},
    {'C', "CLUNAME", "c1.clu", "C 1 CLUNAME Groups, B] &#269;"},
    {'C', "NULLC", "acyclic.net", "C 1 NULLC (N)"},
    {'C', "FUNCCOMPPERMPART", "nozero.clu p1.per", "C 2 FUNCCOMPPERMPART 1 1 (6)"},
    {'C', "FUNCCOMPPERMPERM", "p3.per p1.per", "C 1 FUNCCOMPPERMPERM 1 2 (3)"},
    {'C', "MAKEIDPAR", "p1.per", "C 1 MAKEIDPAR 1 (6)"},
    {'C', "INFPAR", "c1.clu", "C 2 INFPAR 1 (3)"},
    {'N', "INFOEIINDEXU", "acyclic.net c1.clu", "N 1 INFOEIINDEXU 1 1 (6)"},
    {'N', "INFOEIINDEXW", "acyclic.net c1.clu", "N 1 INFOEIINDEXW 1 1 (6)"},
    {'N', "SIGNEDINFOEIINDEXU", "acyclic.net c1.clu", "N 1 SIGNEDINFOEIINDEXU 1 1 (6)"},
    {'N', "SIGNEDINFOEIINDEXW", "acyclic.net c1.clu", "N 1 SIGNEDINFOEIINDEXW 1 1 (6)"},
    {'C', "EXPANDID2PART", "p3.per", "C 1 EXPANDID2PART 1 8 (8)"},
    {'N', "INFOMULNET", "cycles.net", "N 1 INFOMULNET 1 0 (6)"},
    {'N', "RNDNF", "", "N 1 RNDNF [0,3] (12)"},
    {'N', "RNDNFF", "acyclic.net", "N 2 RNDNFF [20] (N)"},
    {'N', "EXTRND", "", "N 1 EXTRND  [3,2,0.4,0.2] (40)"},
    {'N', "RDN", "", "N 1 RDN \"%/cycles.net\" (6)"},
    {'N', "WN", "acyclic.net", "N 1 WN \"%/out.net\" 0 (6)"},
    {'N', "RDOMX", "c1.clu", "N 9999 RDOMX \"%/project.omx\""},
    {'N', "WROMX", "acyclic.net c1.clu v1.vec", "N 9999 WROMX \"%/out.omx\""},
    {'N', "WARN", "acyclic.net", "N 1 WARN 6"},
    {'N', "DN", "acyclic.net cycles.net", "N 1 DN  (6)"},
    {'N', "DN1", "acyclic.net cycles.net", "N 2 DN1  (6)"},
    {'N', "NETNAME", "acyclic.net", "N 1 NETNAME Trade, B] &#269;"},
    {'N', "2MODE", "acyclic.net c3.clu", "N 1 2MODE 1 1"},
    {'N', "ADDEXP", "acyclic.net tri.net c1.clu", "N 3 ADDEXP 1 2 1 (9)"},
    {'N', "BIC1", "cycles.net", "N 2 BIC1 1 [2] (6)"},
    // Older logs spell the keyword of Bidirected Arcs -> Arc > Select Max Value so.
    {'N', "BATOA", "cycles.net", "N 2 BATOA45MAX 1 (6)"},
    {'V', "RDV", "", "V 1 RDV \"%/v2.vec\" (6)"},
    {'V', "WV", "v1.vec v2.vec", "V 1 WV \"%/out.vec\" 0 (6)"},
    {'V', "DV", "v1.vec v2.vec", "V 1 DV  (6)"},
    {'V', "DV1", "v1.vec v2.vec", "V 2 DV1  (6)"},
    {'V', "PUT", "v1.vec", "V 1 PUT 3 -0.125"},
    {'V', "VECNAME", "v1.vec", "V 1 VECNAME Degrees [in], &#269;lan"},
    {'V', "IDVEC", "acyclic.net", "V 1 IDVEC N"},
    {'V', "MEDIANSCALAR", "v1.vec", "V 2 MEDIANSCALAR 1 (1)"},
    {'P', "RDP", "", "P 1 RDP \"%/p2.per\" (6)"},
    {'P', "WP", "p1.per", "P 1 WP \"%/out.per\" (6)"},
    {'P', "DP", "p1.per p2.per", "P 2 DP  (6)"},
    {'P', "DP1", "p1.per p2.per", "P 2 DP1  (6)"},
    {'P', "PUT", "p1.per", "P 1 PUT 2 5"},
    {'P', "PERNAME", "p1.per", "P 1 PERNAME Order, B] &#269;"},
    {'P', "SELECT", "p1.per", "P 1 SELECT"},
    {'P', "SELECT2", "p1.per", "P 1 SELECT2"},
    {'P', "INFOVERTEXID", "p1.per", "P 1 INFOVERTEXID 1 (6)"},
    {'P', "MKPERQVL", "c1.clu", "P 1 MKPERQVL 1 [1-2] (4)"},
    {'P', "PERADJQVL", "p1.per c1.clu", "P 2 PERADJQVL 1 1 [1,3] (3)"},
    {'P', "WDEFLPQVL", "p1.per", "P 1 WDEFLPQVL \"%/ids.net\" (6)"},
    {'P', "MVERTID", "nozero.clu", "P 1 MVERTID 1 (6)"},
    {'S', "RDS", "", "S 1 RDS \"%/s1.cls\" (3)"},
    {'S', "WS", "s1.cls", "S 1 WS \"%/out.cls\" (3)"},
    {'S', "DS", "s1.cls s1.cls", "S 2 DS  (3)"},
    {'S', "DS1", "s1.cls s1.cls", "S 2 DS1  (3)"},
    {'S', "ADDCLS", "s1.cls", "S 1 ADDCLS 6"},
    {'S', "DELCLS", "s1.cls", "S 1 DELCLS 3"},
    {'S', "CLSNAME", "s1.cls", "S 1 CLSNAME Members, B] &#269;"},
    {'H', "RDH", "", "H 1 RDH \"%/h1.hie\" (6)"},
    {'H', "WH", "h1.hie", "H 1 WH \"%/out.hie\" (6)"},
    {'H', "DH", "h1.hie h2.hie", "H 2 DH  (4)"},
    {'H', "DH1", "h1.hie h2.hie", "H 2 DH1  (4)"},
    {'H', "CHTYPE", "h2.hie", "H 1 CHTYPE [Group A,2] (4)"},
    {'H', "CHNAME", "h2.hie", "H 1 CHNAME [Group B,Group&#44; B] (4)"},
    {'H', "HIENAME", "h2.hie", "H 1 HIENAME Tree, B] &#269;"},
    {'H', "HIERDENDRO", "tri.net d1.hie", "H 1 HIERDENDRO 1 \"%/tree.eps\" 1 (3)"},
    {'H', "HIERCL", "tri.net", "H 1 HIERCL 1 4 2 %/clusters (3)"},
    {'H', "HIERCL", "tri.net", "H 1 HIERCL 1 1 0.625 0.625 -0.25 0.00 1 %/general tree.eps (3)"},
    {'C', "RELCONSTRAINT", "acyclic.net", "C 1 RELCONSTRAINT 1 [3 2] (6)"},
    {'S', "CLSADJ", "s1.cls small.clu", "S 2 CLSADJ 1 1 [7-8] (2)"},
    {'N', "HIERNETUL", "acyclic.net h1.hie", "N 2 HIERNETUL 1 1 [1] (9)"},
    {'H', "MHIEUP", "c1.clu", "H 1 MHIEUP 1 2 (6)"},
    {'H', "MHIEDN", "c1.clu", "H 1 MHIEDN 1 1 (6)"},
    {'E', "ADDE", "acyclic.net", "E 1 ADDE [3,5] (6)"},
    {'E', "ADDA", "acyclic.net", "E 1 ADDA [5,3] (6)"},
    {'E', "DELE", "cycles.net", "E 1 DELE [6,5,1,2.00000] (6)"},
    {'E', "DELA", "acyclic.net", "E 1 DELA [2,4,1,1.50000] (6)"},
    {'E', "CHVALE", "cycles.net", "E 1 CHVALE [5,6,1, 2.00000, -0.25] (6)"},
    {'E', "CHVALA", "acyclic.net", "E 1 CHVALA [1,2,1 1 2] (6)"},
    {'E', "CHRNUME", "cycles.net", "E 1 CHRNUME [6,5,1, 2.00000, 3] (6)"},
    {'E', "CHRNUMA", "acyclic.net", "E 1 CHRNUMA [4,5,1, 3.00000, 2] (6)"},
    {'V', "WTABCLUVEC", "v1.vec v2.vec", "V 2 WTABCLUVEC \"%/vectors.txt\" 0 2 1 11 0"},
    {'E', "DRAW", "acyclic.net c1.clu v1.vec v2.vec", "E 1 DRAW 1 1 2 0 0"},
    // Shrinking by the classes of the current permutation (no writer logs SHRID).
    {'N', "SHRID", "acyclic.net c1.clu p1.per", "N 2 SHRID 1 [1 ,0,1] (6)"},
    // The rows and columns with Multiple Lines checked.
    {'N', "AFFIL", "twomode.net", "N 2 AFFIL 1 TRUE FALSE TRUE (2)"},
    {'N', "AFFILMRN", "twomode.net c5.clu", "N 2 AFFILMRN 1 1 FALSE TRUE TRUE (3)"},
    // The labels of a 2-mode network's two modes from two files.
    {'N', "ADDLABNET2", "twomode.net", "N 2 ADDLABNET2 1 \"%/labels.net\" \"%/labels.net\" 1 (5)"},
    {'N', "ADDLABDESCNET2", "twomode.net", "N 1 ADDLABDESCNET2 1 \"%/labels.net\" \"%/labels.net\" 0 (5)"},
    // The uniform fit of the plane, which no item of the Draw window writes.
    {'E', "NORMLAYOUT2D", "acyclic.net", "E 1 NORMLAYOUT2D"},
    {'E', "NORMLAYOUT1a", "acyclic.net", "E 1 NORMLAYOUT1a"},
    // The fish-eye view kept, which the mouse writes.
    {'E', "FISHEYECART", "acyclic.net", "E 1 FISHEYECART 2 0.50000 0.40000"},
    {'E', "FISHEYEPOLAR", "acyclic.net", "E 1 FISHEYEPOLAR 1.5 0.25000 0.75000"},
    // k-Neighbours of a cluster's vertices as partitions (the menu's answer Yes makes vectors).
    {'C', "NEIS", "acyclic.net s1.cls", "C 1 NEIS 1 1 [2,1] (6)"},
    {'N', "VEC2MNET", "twomode.net rows2.vec", "N 2 VEC2MNET1 1 1 (5)"},
    // The signed panel's runs (its RUN button is no menu item); the prespecified lines with
    // the model they ran (grid, no constraint object) and, as older logs write them, without.
    {'C', "BALANCE1P", "acyclic.net nozero.clu", "C 2 BALANCE1P 1 1 [4 0.500 2 0 1 0.01000] (6)"},
    {'C', "BALANCE1M", "acyclic.net nozero.clu", "C 2 BALANCE1M 1 1 [4 0.300 1 1 0 0.50000] (6)"},
    {'C', "BALANCE2M", "twomode.net modes.clu", "C 2 BALANCE2M 1 1 [4 0.500 1 0 0 0.01000] (5)"},
    {'C', "BALANCE1M_PRE", "acyclic.net nozero.clu",
     "C 2 BALANCE1M_PRE 1 1 [3 0.500 0 0 0 0.01000] (6) [P0/NP] [0 0 0 0]"},
    {'C', "BALANCE1M_PRE", "acyclic.net nozero.clu", "C 2 BALANCE1M_PRE 1 1 [3 0.500 0 0 0 0.01000] (6)"},
    {'C', "BALANCE2M_PRE", "twomode.net modes.clu",
     "C 2 BALANCE2M_PRE 1 1 [3 0.500 0 0 0 0.01000] (5) [PN/.0] [0 0 0 0]"},
    // The blockmodeling windows' runs: as older logs write them (the window's model runs)
    // and with the model, counts, search and seed of the run.
    {'C', "BLOCKMODEL1M", "acyclic.net", "C 1 BLOCKMODEL1M 1 (6)"},
    {'C', "BLOCKMODEL1M", "acyclic.net",
     "C 1 BLOCKMODEL1M 1 (6) [5 2 2 40 7] {E2 V1 M1 I0 D0.75/0.5 W1/1/1/1/1/1/1/1/1/1/1/1/1 "
     "P1/2/3/4/5/6/7/8/9/10/11/12/13 S13:1*4 K1:5:2:1} Regular Equivalence"},
    {'C', "BLOCKMODEL2M", "twomode.net",
     "C 1 BLOCKMODEL2M 1 (5) [3 2 2 -1 9] {E1 V0 M1 I1 D0.75/0.75 W1/1/1/1/1/1/1/1/1/1/1/1/1 "
     "P1/2/3/4/5/6/7/8/9/10/11/12/13 S3:1*4} Structural Equivalence"},
};

// A Draw window's item: runs through the Draw window's menu.
bool IsDrawItem(std::string_view item) { return ItemWindow(item) == kDrawWindowItem; }

// The coordinates of every network's vertices, in full.
std::string LayoutText() {
  std::ostringstream out;
  out.precision(17);
  for (const net1* N = NetworkList; N; N = N->nasl) {
    out << "layout N " << N->oznaka_tabele << ":";
    for (int32_t v = 1; v <= N->dimen; ++v)
      if (const datav* d = N->vd[v]) out << " (" << d->x << " " << d->y << " " << d->z << ")";
    out << "\n";
  }
  return out.str();
}

// The picture the Draw window shows of the current network.
class PictureHost : public DrawWindowHost {
 public:
  void ShowDrawWindow(const std::string&) override {}
  void Present(const RasterCanvas& picture) override { picture.ReadRgb(rgb); }
  std::vector<uint8_t> rgb;
};
std::vector<uint8_t> DrawnPicture() {
  PictureHost host;
  InstallDrawWindowHost(&host);
  DrawNetwork(Drawing().MarkVerticesUsing, false);
  InstallDrawWindowHost(nullptr);
  return host.rgb;
}

class CommandRecordsTest : public MacroTest {
 protected:
  void SetUp() override {
    MacroTest::SetUp();
    WriteTemp("twomode.net", "*Vertices 5 2\n*Edges\n1 3 1\n2 4 2\n1 5 1\n");
    WriteTemp("p5.per", "*Vertices 5\n2\n1\n5\n3\n4\n");
    WriteTemp("rows2.vec", "*Vertices 2\n2\n0.5\n");
    WriteTemp("three.vec", "*Vertices 3\n1\n2\n3\n");
    WriteTemp("colour.clu", "*Vertices 6\n1\n0\n2\n0\n1\n0\n");
    WriteTemp("modes.clu", "*Vertices 5\n1\n2\n3\n3\n4\n");
    WriteTemp("plain.net", "*Vertices 4\n*Arcs\n1 2\n3 4\n");
    WriteTemp("pair.net", "*Vertices 2\n1 \"A\" 0.2 0.3 0.5\n2 \"B\" 0.7 0.6 0.4\n");
    WriteTemp("labels.net", "*Vertices 4\n1 \"A\" 0.1 0.2 0.5 box\n2 \"B\"\n3 \"C\" 0.3 0.3 0.5 ic Red\n4 \"D\"\n");
    WriteTemp("c5.clu", "*Vertices 5\n0\n0\n1\n2\n1\n");
    // A Petri net: places 1 and 2, transition 3 moves the token of place 1 to place 2.
    WriteTemp("petri.net", "*Vertices 3\n*Arcs\n1 3\n3 2\n");
    WriteTemp("petri.clu", "*Vertices 2\n1\n0\n");
    WriteTemp("tree.clu", "*Vertices 5\n4\n4\n5\n5\n0\n");
    WriteTemp("tree.vec", "*Vertices 5\n-1\n-1\n-1\n1.5\n2.25\n");
    WriteTemp("edge.net", "*Vertices 2\n*Edges\n1 2\n");
    WriteTemp("square2m.net", "*Vertices 6 3\n*Arcs\n1 4 1\n6 2 2\n*Edges\n3 5 4\n");
    WriteTemp("multi.net",
              "*Vertices 5\n*Arcs\n1 2 2\n1 2 3\n2 1 1\n3 3 1\n3 3 2\n2 4 1\n3 2 5\n"
              "*Edges\n4 5 1\n5 4 2\n2 3 4\n");
    WriteTemp("signed.net",
              "*Vertices 6\n*Edges\n1 2 1\n2 3 2\n1 3 1\n4 5 1\n5 6 1\n4 6 3\n1 4 -1\n3 6 -2\n");
    WriteTemp("rings.net", "*Vertices 5\n*Edges\n1 2 1\n2 3 1\n1 3 1\n3 4 1\n4 5 1\n5 2 1\n");
    WriteTemp("loops.net",
              "*Vertices 3\n*Arcs\n1 1 2\n2 2 4\n3 3 1\n1 2 8\n2 3 3\n*Edges\n1 3 5\n");
    WriteTemp("project.omx",
              "*Network Pair\n*Vertices 2\n*Arcs\n1 2 1\n\n"
              "*Partition Halves\n*Vertices 2\n1\n2\n\n");
    // The project files are the shell's (RDOMX, WROMX).
    Shell().readProjectFile = [](const std::string& name) { return ReadProjectFile(name); };
    Shell().writeProjectFile = [](const std::string& name) { return WriteProjectFile(name); };
    // The Tools start their programs through the runner and replay EXCEL through the shell.
    InstallProgramRunner(&programs);
    InstallVosStandIn(TempPath(""));
    Shell().openInSpreadsheet = [](const std::string& file) { return OpenFileInSpreadsheet(file); };
    InstallFrontend(&enter);
    ResetShellState();
    ShowFurtherSelectors();
    // The menus add the shell's record tables to the catalog before the walks read it.
    MainMenu();
    DrawWindowMenu();
  }
  void TearDown() override {
    InstallFrontend(&ui);
    Shell().readProjectFile = nullptr;
    Shell().writeProjectFile = nullptr;
    Shell().openInSpreadsheet = nullptr;
    InstallProgramRunner(nullptr);
    DrawOutsidePrograms() = {};
    ResetShellState();
    MacroTest::TearDown();
  }

  // Reads the inputs; the last object of a kind read is current, the first and second
  // name the further objects, as the menu's selectors would.
  void ReadInputs(const std::string& inputs) {
    MacroTest::ReadInputs(inputs);
    RefreshAllSelectors();
    MainSelectorSet& s = MainSelectors();
    if (ListLength(PartitionList) > 1) s.Drugipart.text = PartitionAt(1)->vsebina;
    if (ListLength(PartitionList) > 2) s.TretjiPart.text = PartitionAt(2)->vsebina;
    if (ListLength(VectorList) > 1) s.Drugivekt.text = VectorAt(1)->vsebina;
    if (ListLength(PermutationList) > 1) s.Drugiperm.text = PermutationAt(1)->vsebina;
    if (ListLength(NetworkList) > 1) s.Druginet.text = NetworkList->vsebina;
  }

  EnterFrontend enter;
  RecordingProgramRunner programs;
};

TEST_F(CommandRecordsTest, CatalogIsSound) {
  const std::vector<std::string> problems = CommandCatalogProblems();
  EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
  EXPECT_TRUE(MainMenu().Problems().empty()) << testing::PrintToString(MainMenu().Problems());
}

TEST_F(CommandRecordsTest, EveryRecordIsBoundDispatchedAndParsesWhatItFormats) {
  EXPECT_TRUE(DrawWindowMenu().Problems().empty())
      << testing::PrintToString(DrawWindowMenu().Problems());
  for (const CommandRecord* r : CommandRecords()) {
    SCOPED_TRACE(std::string(r->keyword));
    for (std::string_view name : r->items) {
      const bool drawItem = IsDrawItem(name);
      const MenuItem* item = drawItem ? DrawWindowMenu().Find(ItemComponent(name))
                                      : MainMenu().Find(name);
      ASSERT_NE(item, nullptr) << name;
      EXPECT_TRUE(item->handler) << name;
      EXPECT_TRUE(item->Enabled()) << name;
    }
    if (r->keyword.empty()) continue;
    EXPECT_EQ(FindReplayRecord(r->letter, r->keyword), r);
    for (std::string_view keyword : r->also) EXPECT_EQ(FindReplayRecord(r->letter, keyword), r);
    ASSERT_NE(r->logCheck, nullptr);
    std::string failure;
    EXPECT_TRUE(r->logCheck(failure)) << failure;
    for (const MenuItemStart& start : r->memory) EXPECT_TRUE(CommandMemory().HasRow(start.name));
  }
}

// What a failed command of each keyword does to a replayed run, from the result column of
// the replay's keyword tables: a row that gives the worker's (or its dialog's) result ends
// the run, a row that returns true lets it go on. The exceptions within a row are the
// replay's own (EndLine): SIMPLS and its kin end the run when a new network fails, GENLAYER
// when the GEDCOM depth fails, WARN on Yes. A prefix row names the prefix.
struct FailureRow {
  char letter;
  std::string_view keywords;  // separated by blanks
  ReplayFailure onFailure;
};

constexpr ReplayFailure kEnds = ReplayFailure::Ends;
constexpr ReplayFailure kGoesOn = ReplayFailure::GoesOn;

constexpr FailureRow kFailureRows[] = {
    {'N',
     "RDN RDOMX RDTIM EXTRNDS EXTRND RNDNS RNDNF RNDNFS RNDNFF RNDNP RNDNPUN RNDNPINOUT ERDREN "
     "SCALEF ADDLABNET ADDLABNET2 ADDLABDESCNET ADDLABDESCNET2 PREPRINT BATOA ADDSS EXPLINVAL "
     "LNLINVAL RECODEN EXTS FLOWRED IDENT SHP1N SHP1C SHPLC SHPLN SHPA1N SHPA1C SHPALN SHPALC CPM "
     "GLOBALMAINPATH",
     kEnds},
    {'N',
     "EMPTYNET COMPLETEDIRNET COMPLETEUNDIRNET PART2MODE PART2MODENET SMALLWORLD WN WNAPPEND "
     "WROMX WTIM WARN DN DN1 WRITER WRITESPSSNET NETNAME 2MODE WTABNET TRAN DEFAULTLAB TRAN2M "
     "INCIDENCE2MODE 1MODE2MODE 2MODE1MODE 2MODE1MODESIMPLE VALTOLAB SIMPLS SIMPLD SIMPLMIN "
     "SIMPLMAX SIMPLSINGLE DLOOPS ETOA ATOE BATOE NCOPY REMEDG REMARC REMUPPER REMLOWER REMLINL "
     "REMLINH REMLININT PATHFINDER ADDSIBL SORTLINE SORTLINEASC SORTLINEDESC SORTLINEVALVERTEXASC "
     "SORTLINEVALVERTEXDESC REMLINVALVERT RANKARCS NORM12 MULMATRIXSCALAR ADDMATRIXSCALAR "
     "SUBTRACTMATRIXSCALAR DIVIDEMATRIXSCALAR MINMATRIXSCALAR MAXMATRIXSCALAR MULLINVAL ADDLINVAL "
     "MINCONSTLINVAL MAXCONSTLINVAL ABSLINVAL SETLINEVAL1 SETLINEVALSIGNED1 ABSSQRTLINVAL "
     "TRUNCLINVAL POWERLINVAL NORSUMLINVAL NORMAXLINVAL INFOLINES MULTEXTR MULTSELR CANONREL "
     "LINVALTORELNUM RELNUMTOLINVAL CHRELNUMLAB PARTTOMRN PARTTOMRNIN PARTTOMRNTE MRNTO3MODE "
     "INFOMULNET SHR SHRID SHRH EXT EXTNETALL EXT2M REMVERT REOR RED INVRED REDB MCCABE DEGRED "
     "DEGREDCLS FUSE INTERSECT CROSSINTERSECT DIFFERENCE CROSSDIFFERENCE ADDNET MULTIPLYNET "
     "HIERNET HIERNETUL SHRCOORC SHRCOORH ADDEXP REMLINCLU REMBETWCLU REMBTW2CLUE REMBTW2CLUA "
     "ETOAINC ETOADEC VERTCLUST CLUSTVERT PUTCOORD PUTLOOPS PUTLOOPSA VECNET VEC2MNET VEC2MROW "
     "VEC2MCOL NETVECT REMLINCLUV TIME ADDTIMEINT INFOTEMPNET AFFIL AFFILMRN AFFILMULT "
     "LOCALMAINPATHF LOCALMAINPATHB LOCALPATHCLUSTER GLOBALPATHCLUSTER LOCALKEYROUTE "
     "GLOBALKEYROUTE MAXFLC MAXFLN MAXF1C MAXF1N MAFL BIC BIC1 DISS DISSIMLINE DISSVEC GEODES "
     "LAYOUTCORR RINGS3 RINGS4 INFONET INFOLINERANK ASSORTDEG TRIADS NETINDICES NETINDICES1 "
     "DIAMETER CORE2MOVER INFOMODULARITY INFOVOSQUALITY INFOEIINDEX SIGNEDINFOEIINDEX",
     kGoesOn},
    {'C', "RDC DEFAULTVERTPART DEP GENERATION MATCHVERTEXLABELS EXPPEXT PETRI FRAGSL FRAGNSL "
          "FRAGSNL FRAGNSNL",
     kEnds},
    {'C',
     "WC DC DC1 PUT CLUNAME WTABCLUVEC DEGC NAMEC SHAPEC REGEXPC TWOMODEC COMP COMPPER CORE "
     "VALCORET VALCORES CORE2M CORE2MS SELSOURCES SELSINKS GENLAYER NEIG NEIS PCLIQUES MODULARITY "
     "MODULARITYML VOSSINGLE VOSML HUBSAUTH IMPVERT ISLANDSLW1 ISLANDSLW2 ISLANDSVW1 ISLANDSVW2 "
     "BOWTIE RELCONSTRAINT BLOCKMODEL1M BLOCKMODEL2M DIFFUS COLORN COLORE BIN FUSECL BINCLS EXTP "
     "ADDP MINP MAXP INTERSECTP COVERWITHP MERGEP FUSEP EXPP CAN CANDECR REFINE REFLAY LEADERC "
     "GREEDY INFLUENCE INFPAR INFPARVEC INFOCLU1 INFOCLU2 INFO2CLU1 INFO2CLU2 CRCTHRES CRCNUM "
     "NULLC CONSTANTC IDPART RANDOMC RANDOMC2M EXPANDID2PART MPAR MAKEIDPAR REORPART HIEPAR "
     "MAKEVECPAR MAKEVECPARSTEP MAKETRUNCPAR MAKEPERMPAR ORBITS FUNCCOMPPARTPERM FUNCCOMPPERMPART "
     "FUNCCOMPPARTPART FUNCCOMPPERMPERM BALANCE BALANCE1P BALANCE1M BALANCE2M BALANCE1M_PRE "
     "BALANCE2M_PRE",
     kGoesOn},
    {'P', "RDP SERIAT2M CLUMPING2M MVERTID", kEnds},
    {'P',
     "WP DP DP1 PUT PERNAME SELECT SELECT2 INFOPERM INFOVERTEXID MPER IDPERM RNDP RNDP2M INVPERM "
     "MIRRORPERM FUSEPERM FUNCCOMPPERMPERM HIEPERM MAKEVECPERM RENUM RENUMW NUMB NUMBCD BECKER "
     "TOPSORT RCM SERIAT1M CLUMPING1M TSP MKPERQVL PERADJQVL WDEFLPQVL",
     kGoesOn},
    {'V', "RDV CLUSTCOEFF CLUSTC2 GENETIC INTEXTMIN INTEXTMAX POWER1VEC EXP1VEC LN1VEC LINREG",
     kEnds},
    {'V',
     "WV DV DV1 PUT VECNAME WTABCLUVEC WRITESPSSVECPAR DEGV INFLDOM VECSUM VECMIN VECMAX LINESUM "
     "LINEMIN LINEMAX BETWEEN CLOSE LAPLACE GETLOOPS GETCOORD GETALLCOORD CENTERS NETVEC HARMFUNC "
     "NEIS DISTRDISTCLS DISTRDISTALL STRHOLES PCORE DEGCOL CORE2MBORDER MULTIPLYNETDIAG BROKERAGE "
     "CITSPC CITSPLC CITSPNP PROBFLOW ASSORTVEC MUL1VEC ADDCONSTVEC ABS1VEC CUMULVEC INV1VEC "
     "SQRT1VEC TRUNC1VEC NORSUM1VEC NORMAX1VEC STAND1VEC MINSCALAR MAXSCALAR NUMBERSCALAR "
     "SUMSCALAR AVERAGESCALAR MEDIANSCALAR STDEVSCALAR ITHSCALAR INFOVEC1 INFOVEC2 ADDV SUBV MULV "
     "DIVV MINV MAXV FUSEV CARTPOL CARTPOLN POLCART POLCARTN INFO2VEC REORVECT EXTV SHRV MVEC "
     "MAKEPERMVEC FUNCCOMPPARTVECT FUNCCOMPPERMVECT IDVEC CONSTANTVEC",
     kGoesOn},
    {'S', "RDS HIECLS", kEnds},
    {'S',
     "WS DS DS1 INFOCLS MCLS VECCLSLOWER VECCLSHIGHER CLSADJ EMPTYCLS DELCLS ADDCLS COMCLS "
     "CLSNAME CLREPR RANDOMCLS",
     kGoesOn},
    {'H', "RDH PETRIH", kEnds},
    {'H',
     "MHIE MHIEUP MHIEDN WH DH DH1 CHTYPE CHNAME HIERCL HIERDENDRO INFOHIE HIENAME CRCHIER "
     "SYMACIKL",
     kGoesOn},
    {'E',
     "ADDE ADDA DELE DELA CHVALA CHVALE CHRNUMA CHRNUME FRUCHT FRUCHT3D KAMADA KAMADACOMP "
     "KAMADAINSIDE MDS2DC MDS3DC MDS2D MDS3D VOS2D VOS3D RESIZECLUSTER EPS SVG BITMAP JPEG VRML "
     "X3D MDLMOL MAGE DRAW LAYERS CIRCULAR RANDOMCIRCULAR PERMUTCIRCULAR PARTCIRCULAR NORMLAYOUT2 "
     "NORMLAYOUT2D NORMLAYOUT1 EIGEN RESIZELAYOUT TRANSLATELAYOUT REFLECTYAXIS SETZTO05 "
     "ROTATELAYOUT ROT3D TILE FISHEYECART FISHEYEPOLAR",
     kGoesOn},
    // Lines the writers log beyond the rows: the E-I index members of their prefix rows, and
    // the inner normalisation that the layouts log, replayed as NORMLAYOUT1 is.
    {'N', "INFOEIINDEXU INFOEIINDEXW SIGNEDINFOEIINDEXU SIGNEDINFOEIINDEXW", kGoesOn},
    {'E', "NORMLAYOUT1a", kGoesOn},
};

TEST_F(CommandRecordsTest, EveryKeywordFailsAsItsRowSays) {
  std::set<const CommandRecord*> named;
  for (const FailureRow& row : kFailureRows) {
    std::istringstream words{std::string(row.keywords)};
    for (std::string keyword; words >> keyword;) {
      const CommandRecord* r = FindReplayRecord(row.letter, keyword);
      ASSERT_NE(r, nullptr) << row.letter << " " << keyword;
      EXPECT_EQ(r->onFailure, row.onFailure) << row.letter << " " << keyword;
      named.insert(r);
    }
  }
  for (const CommandRecord* r : CommandRecords())
    if (!r->keyword.empty() && r->replay && !named.contains(r))
      ADD_FAILURE() << "no row says what a failure of " << r->letter << " " << r->keyword
                    << " does";
}

// Every item of the Draw window that runs a command is bound through its record, qualified
// by the window; the main menu's items of the same names keep their own.
TEST_F(CommandRecordsTest, EveryDrawWindowCommandIsARecord) {
  std::set<std::string_view> named;
  for (const CommandRecord* r : CommandRecords())
    for (std::string_view name : r->items) {
      if (!IsDrawItem(name)) continue;
      EXPECT_TRUE(named.insert(ItemComponent(name)).second) << name;
    }
  size_t bound = 0;
  for (const MenuItem& item : DrawWindowMenu().Items()) {
    if (!item.handler) continue;
    ++bound;
    EXPECT_TRUE(named.count(item.name)) << item.name;
  }
  EXPECT_EQ(bound, named.size());
  // Names both windows use: each menu binds its own record.
  for (const char* shared : {"Free1", "Random1", "Arcs1", "x2", "Number1", "Edit1"}) {
    SCOPED_TRACE(shared);
    ASSERT_NE(MainMenu().Find(shared), nullptr);
    ASSERT_NE(DrawWindowMenu().Find(shared), nullptr);
    EXPECT_TRUE(named.count(shared));
  }
  EXPECT_TRUE(CommandCatalogProblems().empty());
}

// Every item of both windows that runs a command is served by exactly one record, the one
// that names it qualified by its window; an item that no record names has no command.
TEST_F(CommandRecordsTest, EveryItemOfBothWindowsIsServedByExactlyOneRecord) {
  std::map<std::string, std::vector<const CommandRecord*>> servers;
  for (const CommandRecord* r : CommandRecords())
    for (std::string_view name : r->items) servers[std::string(name)].push_back(r);
  for (const MenuTable* menu : {&MainMenu(), &DrawWindowMenu()}) {
    EXPECT_TRUE(menu->Problems().empty()) << testing::PrintToString(menu->Problems());
    for (const MenuItem& item : menu->Items()) {
      const std::string name = std::string(menu->Window()) + item.name;
      const auto it = servers.find(name);
      if (!item.handler) {
        EXPECT_TRUE(it == servers.end()) << name << " is named by a record but not bound";
        continue;
      }
      ASSERT_TRUE(it != servers.end()) << name << " is bound outside a record";
      EXPECT_EQ(it->second.size(), 1u) << name;
      EXPECT_EQ(it->second.front(), item.handler) << name;
      EXPECT_NE(item.handler->ask, nullptr) << name;
    }
  }
  // The items of the program shell, which call no worker of the layers below: the File
  // menu, Macro and its repeat items, the Draw menu, Info, the option items with effects,
  // the Options menu, the Tools' own items and the Draw window's own commands.
  const struct {
    const MenuTable& menu;
    std::vector<std::string_view> items;
  } shell[] = {
      {MainMenu(),
       {"Read1", "Save2", "Dispose6", "Read7", "Save9", "Load1", "Save8", "Prog1", "Prog10",
        "Exit1", "Record1", "Addmessage1", "Run1", "Repeat1", "RepeatLastCommandComplete1",
        "EditRepeatLastCommand1", "SaveScalarsobtainedbylastcommand1", "Draw1",
        "DrawPartition1", "DrawVector1", "DrawVectors1", "DrawVectorPartition1",
        "DrawPartitionVectors1", "DrawSelectAll1", "ShowReportWindow1", "Memory1", "About1",
        "amongconn1", "Diagonal1", "AdditionalVertices01", "ValueofAdditionalvertice1",
        "ChangeLinrValue0to01", "ReadOptions1", "Blockmodel1", "MissingValues1",
        "MissingValues2", "DropDownMenus1", "BackGroundEdit1", "Panels1", "DefaultColors1",
        "Selectfont1", "SelectMonospacedFont1", "UseDefaultFonts1", "RefreshObjects1",
        "LocateRGui1", "LocateSPSS1", "LocateExcel1", "Ascii1", "UTF81", "AddPro1",
        "EditProgram1", "RemoveProgram1", "EP11", "EP131", "EP251"}},
      {DrawWindowMenu(),
       {"ZoomOut1", "Redraw1", "x2", "y2", "radius1", "ClosestClassonly1", "Minstep1",
        "Circles1", "Vertices2", "Font2", "RelationColors1", "Fixedsizes1",
        "NavigationToolbarOnOff1", "WaitDrawing", "BackGround1", "Lines2"}},
  };
  for (const auto& [menu, items] : shell)
    for (std::string_view name : items) {
      const MenuItem* item = menu.Find(name);
      ASSERT_NE(item, nullptr) << name;
      EXPECT_NE(item->handler, nullptr) << name;
    }

  // Only a record binds, and only its items of the menu's own window; an item the window
  // lacks is a fault of the program, which start-up refuses.
  static constexpr MenuRow kRows[] = {Sub("", "Menu", "Menu1"), Cmd("Menu", "Item", "Item1"),
                                      Cmd("Menu", "Other", "Other1")};
  static constexpr std::string_view kItems[] = {"Item1", "Form8.Other1", "Missing1"};
  static const CommandRecord kRecord = {.items = kItems, .ask = [](CommandRun&) { return true; }};
  const std::array tables = {std::span<const MenuRow>(kRows)};
  MenuTable small(tables, "");
  small.BindRecord(kRecord);
  EXPECT_EQ(small.Find("Item1")->handler, &kRecord);
  EXPECT_EQ(small.Find("Other1")->handler, nullptr);
  EXPECT_EQ(small.Problems(), std::vector<std::string>{"No menu item to bind: Missing1"});
  MenuTable drawn(tables, kDrawWindowItem);
  drawn.BindRecord(kRecord);
  EXPECT_EQ(drawn.Find("Item1")->handler, nullptr);
  EXPECT_EQ(drawn.Find("Other1")->handler, &kRecord);
  EXPECT_TRUE(drawn.Problems().empty());
}

// A record that logs, walked with each of its menu items, or with a sample line of a keyword
// that no item writes.
struct WalkedRecord {
  const CommandRecord* record;
  const ReplayScenario* sample = nullptr;
};

void PrintTo(const WalkedRecord& w, std::ostream* os) {
  *os << w.record->letter << " " << w.record->keyword << " from";
  if (w.sample) *os << " " << w.sample->line;
  for (std::string_view name : w.record->items) *os << " " << name;
}

// Every record that logs and serves a menu item. A record without a keyword logs nothing
// to replay, and one without an item has no menu run: neither is walked. The menus add the
// shell's record tables to the catalog first.
std::vector<WalkedRecord> WalkedRecords() {
  MainMenu();
  DrawWindowMenu();
  std::vector<WalkedRecord> walked;
  for (const CommandRecord* r : CommandRecords())
    if (!r->keyword.empty() && !r->items.empty()) walked.push_back({r});
  return walked;
}

std::string WalkedRecordName(const ::testing::TestParamInfo<WalkedRecord>& info) {
  std::string name = std::to_string(info.index) + "_" + info.param.record->letter + "_" +
                     std::string(info.param.record->keyword);
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

// The current object of each kind that has a first selector, with its label.
struct Currents {
  const void* object[6] = {CurrentNetwork,    CurrentPartition, CurrentPermutation,
                           CurrentVector,     CurrentCluster,   CurrentHierarchy};
  std::string label[6] = {CurrentNetwork ? CurrentNetwork->vsebina : "",
                          CurrentPartition ? CurrentPartition->vsebina : "",
                          CurrentPermutation ? CurrentPermutation->vsebina : "",
                          CurrentVector ? CurrentVector->vsebina : "",
                          CurrentCluster ? CurrentCluster->vsebina : "",
                          CurrentHierarchy ? CurrentHierarchy->vsebina : ""};
};

// After a menu run, every kind whose current object the command changed (another object,
// or the same one relabelled) is named by its first selector, which lists it: the effects
// the item's row declares cover what its command makes.
void ExpectSelectorsShowTheNewCurrents(const Currents& before) {
  const Currents after;
  MainSelectorSet& s = MainSelectors();
  const SelectorModel* selectors[6] = {&s.Relations, &s.Clustering, &s.Permutation,
                                       &s.Vector,    &s.Cluster,    &s.Hierarchy};
  static constexpr const char* kKinds[6] = {"network", "partition", "permutation",
                                            "vector",  "cluster",   "hierarchy"};
  for (int k = 0; k < 6; ++k) {
    if (!after.object[k]) continue;
    if (after.object[k] == before.object[k] && after.label[k] == before.label[k]) continue;
    const SelectorModel& box = *selectors[k];
    EXPECT_EQ(box.text, after.label[k]) << "the " << kKinds[k] << " selector does not name the new current "
                                        << kKinds[k];
    EXPECT_NE(std::find(box.items.begin(), box.items.end(), after.label[k]), box.items.end())
        << "the " << kKinds[k] << " selector does not list " << after.label[k];
  }
}

class MenuRunTest : public CommandRecordsTest, public ::testing::WithParamInterface<WalkedRecord> {
 protected:
  // Runs item `name` of record r from its menu and replays the log line it wrote on fresh
  // objects: the same objects, report and log (and for a drawing, coordinates and picture).
  void MenuRunReplays(const CommandRecord* r, std::string_view name) {
    ResetGlobals();
    ResetShellState();
    ShowFurtherSelectors();
    LocatePrograms();
    enter.Clear();
    SetTestSeeds({11, 22, 33, 44});
    SetRandomSeed(12345);  // commands that draw without reseeding draw the same
    StartLog("recorded.log");
    ReadInputs(InputsOf(name));
    std::istringstream answers(AnswersOf(name));
    for (std::string a; std::getline(answers, a, '|');) {
      if (const size_t at = a.find('%'); at != std::string::npos) a.replace(at, 1, TempPath(""));
      enter.Answer(a);
    }
    const bool drawItem = IsDrawItem(name);
    if (drawItem) DrawWindowOptions().AppendtoProjectFile1Hint = TempPath("append.omx");
    const Currents before;
    ASSERT_TRUE(drawItem ? RunDrawMenuItem(ItemComponent(name)) : RunMenuItem(name))
        << testing::PrintToString(enter.warnings);
    ExpectSelectorsShowTheNewCurrents(before);
    // A Draw window's command or a drawing of the main window's Draw menu: its coordinates
    // and picture too.
    const bool drawing = drawItem || r->keyword == "DRAW";
    const std::string recordedState =
        drawing ? WithoutSecondVector(StateText()) + LayoutText() : StateText();
    const std::vector<uint8_t> recordedPicture = drawing ? DrawnPicture() : std::vector<uint8_t>();
    const std::vector<std::string> recordedReport = MaskedReport();
    const std::vector<std::string> recordedLog = LogBody("recorded.log");
    bool logged = false;
    for (const std::string& line : recordedLog) {
      if (line.find(" " + std::string(r->keyword)) != std::string::npos) logged = true;
      for (std::string_view keyword : r->also)
        if (line.find(" " + std::string(keyword) + " ") != std::string::npos) logged = true;
    }
    ASSERT_TRUE(logged) << "the menu run did not log " << r->keyword;

    ResetGlobals();
    enter.Clear();
    SetTestSeeds({11, 22, 33, 44});
    SetRandomSeed(12345);  // commands that draw without reseeding draw the same
    StartLog("replayed.log");
    ASSERT_TRUE(PlayMacroFile(TempPath("recorded.log"), false))
        << testing::PrintToString(enter.warnings) << testing::PrintToString(enter.messages);
    const std::string replayedState =
        drawing ? WithoutSecondVector(StateText()) + LayoutText() : StateText();
    if (FurtherAsLogged(name)) {
      EXPECT_EQ(WithoutFurtherPartitions(replayedState), WithoutFurtherPartitions(recordedState));
    } else if (OtherVectorShown(name)) {
      EXPECT_EQ(WithoutCurrentVector(replayedState), WithoutCurrentVector(recordedState));
    } else {
      EXPECT_EQ(replayedState, recordedState);
    }
    if (drawing) {
      EXPECT_FALSE(recordedPicture.empty());
      EXPECT_TRUE(DrawnPicture() == recordedPicture);
    }
    std::vector<std::string> replayedReport = MaskedReport();
    ASSERT_GE(replayedReport.size(), 4u);
    replayedReport.erase(replayedReport.begin(), replayedReport.begin() + 4);
    EXPECT_EQ(replayedReport, recordedReport);
    EXPECT_EQ(LogBody("replayed.log"), recordedLog);
  }
};

// Each item of the record runs and replays, a failed one ending its own check only.
TEST_P(MenuRunTest, MenuRunReplaysToTheSameResult) {
  const CommandRecord* r = GetParam().record;
  for (std::string_view name : r->items) {
    SCOPED_TRACE(std::string(name) + " / " + std::string(r->keyword));
    MenuRunReplays(r, name);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryRecord, MenuRunTest, ::testing::ValuesIn(WalkedRecords()), WalkedRecordName);

// ---------------------------------------------------------------- every number of a line
// Every number that a logged line holds, replaced by a value that no dialog gives, and each
// integer by sizes past those of the objects the line works on and by 3, and one that names
// vertices by its first and its last one too: the replay refuses the line with
// "Error in line: " only where the value is no finite number, is past 32 bits
// or a real in an integer field, or where the rows of the replay (line_value_rows*.cpp) let
// the field refuse it; everything else runs and logs the value it was given, or what its
// row reads it as. An object number that names nothing asks which object is meant
// ("Possible parameters:") or ends the run; no other field may end it. The size " (n)" that
// ends a line is not read: the line logs the size of what the command made.

// The numbers of a line after its keyword, outside quotes: where each begins and ends.
std::vector<std::pair<size_t, size_t>> LineNumbers(const std::string& line) {
  std::vector<std::pair<size_t, size_t>> numbers;
  size_t pos = 1;
  std::string token;
  for (int i = 0; i < 3; ++i) NextTokenPunct(line, pos, token);
  bool quoted = false;
  for (size_t i = pos - 1; i < line.size();) {
    const char c = line[i];
    if (c == '"') quoted = !quoted;
    const bool digit = std::isdigit(static_cast<unsigned char>(c));
    const bool signedDigit = c == '-' && i + 1 < line.size() &&
                             std::isdigit(static_cast<unsigned char>(line[i + 1]));
    // A number stands after a blank or the punctuation that delimits the tokens of a line;
    // digits inside a word or a path ("out_2.net", "/tmp/7") are text.
    const bool startsWord = i == 0 || std::string_view(" \t([,|-").find(line[i - 1]) !=
                                          std::string_view::npos;
    if (quoted || !(digit || signedDigit) || !startsWord) {
      ++i;
      continue;
    }
    size_t end = i + 1;
    while (end < line.size() &&
           (std::isdigit(static_cast<unsigned char>(line[end])) || line[end] == '.'))
      ++end;
    if (end < line.size() && std::string_view(" \t)],|-/").find(line[end]) == std::string_view::npos) {
      i = end;  // a word that begins with digits ("3D", "1a", "2_x")
      continue;
    }
    numbers.emplace_back(i, end);
    i = end;
  }
  return numbers;
}

bool SameNumber(const std::string& logged, const std::string& given) {
  double a = 0, b = 0;
  return TryValDouble(logged, a) && TryValDouble(given, b) && a == b;
}

class LineValuesTest : public MenuRunTest {
 protected:
  // A line of the record's letter and of a keyword it replays.
  static bool LineOf(const CommandRecord* r, const std::string& line) {
    return !line.empty() && line[0] == r->letter && ReplaysKeyword(*r, MacroLine(line).Keyword());
  }

  // The log of a menu run of the item, and the index of its line of the record's keyword.
  bool RecordedRun(const CommandRecord* r, std::string_view name, std::vector<std::string>& log,
                   size_t& at) {
    ResetGlobals();
    ResetShellState();
    ShowFurtherSelectors();
    LocatePrograms();
    enter.Clear();
    SetTestSeeds({11, 22, 33, 44});
    SetRandomSeed(12345);
    StartLog("recorded.log");
    ReadInputs(InputsOf(name));
    std::istringstream answers(AnswersOf(name));
    for (std::string a; std::getline(answers, a, '|');) {
      if (const size_t p = a.find('%'); p != std::string::npos) a.replace(p, 1, TempPath(""));
      enter.Answer(a);
    }
    const bool drawItem = IsDrawItem(name);
    if (drawItem) DrawWindowOptions().AppendtoProjectFile1Hint = TempPath("append.omx");
    if (!(drawItem ? RunDrawMenuItem(ItemComponent(name)) : RunMenuItem(name))) return false;
    log = FileLines("recorded.log");
    for (at = 0; at < log.size(); ++at)
      if (LineOf(r, log[at])) return true;
    return false;
  }

  // The log of a sample line written after its inputs were read ('%' stands for the scratch
  // directory), and the index of the line.
  bool SampleRun(const CommandRecord* r, const ReplayScenario& sample,
                 std::vector<std::string>& log, size_t& at) {
    std::string line = sample.line;
    for (size_t p = line.find('%'); p != std::string::npos; p = line.find('%', p + 1))
      line.replace(p, 1, TempPath(""));
    ResetGlobals();
    ResetShellState();
    enter.Clear();
    StartLog("recorded.log");
    ReadInputs(sample.inputs);
    WriteSessionLog(line);
    log = FileLines("recorded.log");
    at = log.size() - 1;
    return !log.empty() && LineOf(r, log[at]);
  }

  void WalkNumbers(const CommandRecord* r, const std::vector<std::string>& log, size_t at,
                   bool sampleLine, std::set<std::string>& shapes);

  // The numbers of the objects of each kind that exist when line `at` of the log is
  // replayed: those its earlier lines made.
  std::map<char, std::set<int32_t>> ObjectsBefore(const std::vector<std::string>& log,
                                                  size_t at) {
    std::string text;
    for (size_t i = 0; i < at; ++i) text += log[i] + "\n";
    WriteTemp("before.log", text);
    ResetGlobals();
    enter.Clear();
    SetTestSeeds({11, 22, 33, 44});
    SetRandomSeed(12345);
    StartLog("before_replayed.log");
    PlayMacroFile(TempPath("before.log"), false);
    std::map<char, std::set<int32_t>> objects;
    const auto collect = [&](char kind, const auto* head) {
      for (const auto* t = head; t; t = t->nasl) objects[kind].insert(t->oznaka_tabele);
    };
    collect('N', NetworkList);
    collect('C', PartitionList);
    collect('P', PermutationList);
    collect('V', VectorList);
    collect('S', ClusterList);
    collect('H', HierarchyList);
    return objects;
  }

  // Replays the recorded log with its line `at` replaced: "refused", "logged <value>" (the
  // number at the same place of the line it logged), or what else happened.
  std::string Outcome(const CommandRecord* r, std::vector<std::string> log, size_t at,
                      const std::string& line, size_t index) {
    log[at] = line;
    log.resize(at + 1);
    std::string text;
    for (const std::string& l : log) text += l + "\n";
    WriteTemp("hostile.log", text);
    ResetGlobals();
    enter.Clear();
    SetTestSeeds({11, 22, 33, 44});
    SetRandomSeed(12345);
    StartLog("replayed.log");
    PlayMacroFile(TempPath("hostile.log"), false);
    for (const std::vector<std::string>* shown : {&enter.warnings, &enter.messages})
      for (const std::string& w : *shown)
        if (w.find("Error in line: " + EchoedLine(line)) != std::string::npos) return "refused";
    for (const std::string& reported : Report().Lines())
      if (reported == "Possible parameters:") return "asked which object";
    for (const std::string& logged : LogBody("replayed.log")) {
      if (!LineOf(r, logged)) continue;
      const auto numbers = LineNumbers(logged);
      if (index >= numbers.size()) return "logged without it: " + logged;
      const auto [from, to] = numbers[index];
      return "logged " + logged.substr(from, to - from);
    }
    std::string shown;
    for (const std::string& w : enter.warnings)
      if (w != "Abnormal termination of running macro file!") shown += " [" + w + "]";
    for (const std::string& m : enter.messages) shown += " [" + m + "]";
    return shown.empty() ? "ended the run" : "not run:" + shown;
  }
};

// What a field of a line did with a value, judged by the rows of the replay: whether the
// outcome is one the field may give.
struct FieldTrial {
  const FieldRows& rows;
  std::string_view value;
  bool integerField;            // the field was logged as an integer
  bool closing;                 // the size " (n)" of the line
  std::string_view recordedAs;  // the number the line logs in the field as it stands
  bool mended;                  // the keyword's replay is still being mended
  int64_t n;                    // the size of the objects the line works on
  bool named;                   // the value names a vertex, class or object that exists
  std::string_view apart;       // the vertex of the field a Distinct row keeps it from
};

bool OneOf(std::string_view list, std::string_view value) {
  std::istringstream words{std::string(list)};
  for (std::string w; words >> w;)
    if (w == "*" || SameNumber(w, std::string(value))) return true;
  return false;
}

bool Acceptable(const FieldTrial& t, const std::string& outcome) {
  const bool refused = outcome == "refused";
  const bool logged = outcome.rfind("logged ", 0) == 0;
  const std::string loggedValue = logged ? outcome.substr(7) : "";
  const std::string value(t.value);
  // No field takes a value that is not a finite number.
  if (value == "nan" || value == "inf" || value == "1e400") return refused;
  // While a keyword's replay is mended, its refusals, and what the walk accepted before
  // (a run that ended or asked which object, any closing size, a drawing's none), pass.
  if (t.mended && (refused || outcome == "asked which object" || outcome == "ended the run" ||
                   (logged && (t.closing || loggedValue == "0"))))
    return true;
  if (t.rows.Has(FieldRule::Unlogged) && outcome == "ended the run") return true;
  // A vertex, class or object that exists is not refused, asked for again or the end of the
  // run, unless the field's row says why.
  const bool turnedDown =
      refused || outcome == "asked which object" || outcome == "ended the run";
  // The vertex that the row keeps apart from the other field's, given that one: refused.
  if (t.named && !t.apart.empty() && SameNumber(std::string(t.apart), value)) return refused;
  if (t.named && turnedDown) {
    const LineValueRow* row = t.rows.Find(FieldRule::RefusesNamed);
    double v = 0;
    return row && TryValDouble(value, v) && v >= static_cast<double>(row->lo) &&
           v <= static_cast<double>(row->hi);
  }
  // An object number that names nothing ends the run, is refused or asks which object is
  // meant; one that names an object runs on it, logging its number, or the command turns
  // it down with its own message (it may not fit the command).
  if (t.rows.objectKind) {
    const bool ownMessage = outcome.rfind("not run: ", 0) == 0;
    if (t.named) {
      if (const LineValueRow* row = t.rows.Find(FieldRule::ReadAs))
        if (logged && OneOf(row->logged, loggedValue)) return true;
      return ownMessage || (logged && SameNumber(loggedValue, value));
    }
    return turnedDown || logged || ownMessage;
  }
  // Past 32 bits, or a real, in an integer field: not an integer of that field.
  if (refused && t.integerField && (value == "2147483648" || value == "1.5")) return true;
  // The closing size is not read: the line logs the size of what the command made.
  if (t.closing && !t.rows.Has(FieldRule::ClosingRead))
    return logged && SameNumber(loggedValue, std::string(t.recordedAs));
  if (logged && SameNumber(loggedValue, value)) return true;
  if (t.rows.Has(FieldRule::NotRead) && logged) return true;
  if (const LineValueRow* row = t.rows.Find(FieldRule::ReadAs))
    if (logged && OneOf(row->logged, loggedValue)) return true;
  if (const LineValueRow* row = t.rows.Find(FieldRule::RoutineRefuses))
    if (outcome.rfind("not run: [" + std::string(row->message), 0) == 0) return true;
  if (!refused) return false;
  double v = 0;
  if (!TryValDouble(value, v)) return false;
  const auto outside = [v](int64_t lo, int64_t hi) {
    return v < static_cast<double>(lo) || v > static_cast<double>(hi);
  };
  for (int i = 0; i < t.rows.count; ++i) {
    const LineValueRow& row = *t.rows.rows[i];
    switch (row.rule) {
      // A refused name (one that exists was turned away above).
      case FieldRule::Names: return true;
      case FieldRule::Choice:
        if (row.logged.empty() ? outside(row.lo, row.hi) : !OneOf(row.logged, value)) return true;
        break;
      case FieldRule::Range:
        if (outside(row.lo, row.hi)) return true;
        break;
      case FieldRule::PastSize:
        if (outside(row.lo, t.n + row.hi)) return true;
        break;
      case FieldRule::DecidesTheRest: return true;  // as a name
      case FieldRule::Unbounded:
        if (v > static_cast<double>(row.hi)) return true;
        break;
      case FieldRule::NegativeSize:
        if (v < 0) return true;
        break;
      case FieldRule::Step:
        if (v <= 0) return true;
        break;
      case FieldRule::NoMeaning:
        if (!outside(row.lo, row.hi)) return true;
        break;
      default: break;
    }
  }
  return false;
}

// The numbers lo..hi that a Names row without a list lets its field name: the vertices 1..n
// unless the row gives its own ends.
std::pair<int64_t, int64_t> NamedRange(const LineValueRow& row, int64_t n) {
  if (row.lo == 0 && row.hi == 0) return {1, n};
  return {row.lo, row.hi == kSize ? n : row.hi};
}

// Whether the value names a vertex, class or object that exists when the line runs: an
// object of the field's kind among `objects`; one of the numbers a Names row gives, by
// default the vertices 1..n; one of the values a DecidesTheRest row reads as the line's own
// value (recordedAs) does.
bool NamesWhatExists(const FieldRows& rows, const std::map<char, std::set<int32_t>>& objects,
                     int64_t n, const std::string& value, const std::string& recordedAs) {
  double v = 0;
  if (!TryValDouble(value, v) || v != static_cast<double>(static_cast<int64_t>(v))) return false;
  const auto within = [v](int64_t lo, int64_t hi) {
    return v >= static_cast<double>(lo) && v <= static_cast<double>(hi);
  };
  if (rows.objectKind) {
    const auto kind = objects.find(rows.objectKind);
    return kind != objects.end() && within(INT32_MIN, INT32_MAX) &&
           kind->second.count(static_cast<int32_t>(v)) > 0;
  }
  if (const LineValueRow* row = rows.Find(FieldRule::Names)) {
    if (!row->logged.empty()) return OneOf(row->logged, value);
    const auto [lo, hi] = NamedRange(*row, n);
    return within(lo, hi);
  }
  // The values that read the rest as the line's own one does, when it is one of them.
  if (const LineValueRow* row = rows.Find(FieldRule::DecidesTheRest)) {
    double own = 0;
    return TryValDouble(recordedAs, own) && own >= static_cast<double>(row->lo) &&
           own <= static_cast<double>(row->hi) && within(row->lo, row->hi);
  }
  return false;
}

// A field where every count past `past` takes the branches that `past` takes, at a cost that
// grows with the count: the walk gives it no larger one (but the one past 32 bits).
struct SameBranchPast {
  char letter;
  std::string_view keyword;
  size_t field;
  int64_t past;
};
constexpr SameBranchPast kSameBranchPast[] = {
    // The tour's additional vertices: a matrix of (n + a)^2 values and a search over all of
    // them, on every count that fits the matrix bound.
    {'P', "TSP", 4, 12},
};

// The values a field is given: those no dialog gives, 0, the lowest value of most dialogs,
// and for an integer field the sizes past n (the size of the objects the line works on: its
// closing count, or the current network's) and 3, a value no Boolean or option item offers
// and a vertex of most networks; a field that names vertices (its Names row lists no
// numbers) is given its first and its last one as well, 1 and n by default, which bound
// what it takes. Each value once, and none that the line already holds. A closing size that
// is not read gets only the first; an object number gets 3 but no size past n, which names
// nothing, as 257 does.
std::vector<std::string> TriedValues(const CommandRecord* r, size_t index, bool integerField,
                                     bool unreadSize, const FieldRows& rows, int64_t n,
                                     std::string_view recordedAs) {
  std::vector<std::string> values = {"nan", "inf", "1e400", "2147483648", "-1", "0", "257", "1.5"};
  if (SameNumber(std::string(recordedAs), "0")) std::erase(values, "0");
  if (integerField && !unreadSize) {
    const bool object = rows.Has(FieldRule::Object);
    std::vector<int64_t> more = {3};
    if (!object) more.push_back(1000);
    if (n > 0 && !object) more.insert(more.begin(), {n + 1, 2 * n});
    if (const LineValueRow* names = rows.Find(FieldRule::Names); names && names->logged.empty()) {
      const auto [first, last] = NamedRange(*names, n);
      if (first <= last) more.insert(more.begin(), {first, last});
    }
    for (int64_t m : more) {
      const std::string text = std::to_string(m);
      if (text == recordedAs || std::find(values.begin(), values.end(), text) != values.end())
        continue;
      values.push_back(text);
    }
  }
  for (const SameBranchPast& s : kSameBranchPast)
    if (s.letter == r->letter && s.keyword == r->keyword && s.field == index)
      std::erase_if(values, [&](const std::string& v) {
        double d = 0;
        return v != "2147483648" && TryValDouble(v, d) && d > static_cast<double>(s.past);
      });
  return values;
}

// Each number of the logged line log[at], given each value the walk tries, replayed: its
// outcome is one its row lets it have. A line of a grammar already walked is left.
void LineValuesTest::WalkNumbers(const CommandRecord* r, const std::vector<std::string>& log,
                                 size_t at, bool sampleLine, std::set<std::string>& shapes) {
  const std::string recorded = log[at];
  const auto numbers = LineNumbers(recorded);
  std::string shape = recorded;
  for (auto it = numbers.rbegin(); it != numbers.rend(); ++it)
    shape.replace(it->first, it->second - it->first, "#");
  if (!shapes.insert(shape).second) return;
  const std::string keyword = MacroLine(recorded).Keyword();
  const bool mended = NotYetReadAsItsRowSays(r->letter, keyword) ||
                      NotYetReadAsItsRowSays(r->letter, r->keyword);
  // The size " (n)" of the line: a number alone in parentheses.
  const auto isSize = [&](size_t index) {
    const auto [from, to] = numbers[index];
    return from > 0 && recorded[from - 1] == '(' && to < recorded.size() && recorded[to] == ')';
  };
  size_t size = numbers.size();
  for (size_t index = 0; index < numbers.size(); ++index)
    if (isSize(index)) size = index;
  int64_t n = CurrentNetwork ? CurrentNetwork->dimen : 0;
  std::string sizeMade;  // the size the line logs as it stands
  if (size < numbers.size()) {
    const auto [from, to] = numbers[size];
    sizeMade = recorded.substr(from, to - from);
    n = std::stoll(sizeMade);
    // A sample line's size was written by hand: the size it makes is what its replay logs.
    if (sampleLine) {
      const std::string outcome = Outcome(r, log, at, recorded, size);
      if (outcome.rfind("logged ", 0) == 0) sizeMade = outcome.substr(7);
    }
  }
  // The objects that exist when the line runs, found once the walk meets an object field.
  std::map<char, std::set<int32_t>> objects;
  bool objectsFound = false;
  for (size_t index = 0; index < numbers.size(); ++index) {
    const auto [from, to] = numbers[index];
    const std::string recordedAs = recorded.substr(from, to - from);
    const bool closing = index == size;
    const bool integerField = recordedAs.find('.') == std::string::npos;
    const FieldRows rows =
        RowsOfField(r->letter, keyword, r->keyword, static_cast<int>(index));
    const bool unreadSize = closing && !rows.Has(FieldRule::ClosingRead);
    std::string apart;
    if (const LineValueRow* row = rows.Find(FieldRule::Distinct)) {
      const auto [first, last] = numbers.at(static_cast<size_t>(row->lo));
      apart = recorded.substr(first, last - first);
    }
    if (rows.objectKind && !objectsFound) {
      objects = ObjectsBefore(log, at);
      objectsFound = true;
    }
    for (const std::string& value :
         TriedValues(r, index, integerField, unreadSize, rows, n, recordedAs)) {
      if (FaultsBeingMended(r->letter, keyword, static_cast<int>(index), value)) continue;
      const std::string line = recorded.substr(0, from) + value + recorded.substr(to);
      const std::string outcome = Outcome(r, log, at, line, index);
      const FieldTrial trial = {rows,   value, integerField, closing, closing ? sizeMade : recordedAs,
                                mended, n,     NamesWhatExists(rows, objects, n, value, recordedAs),
                                apart};
      if (Acceptable(trial, outcome)) continue;
      ADD_FAILURE() << "not as its row reads it: " << r->letter << " " << keyword << " field "
                    << index << " value " << value << " -> " << outcome << "\n  " << line;
    }
  }
}

TEST_P(LineValuesTest, EveryNumberIsRefusedOrRunsAsItsRowSays) {
  const CommandRecord* r = GetParam().record;
  // The lines of the record's items that differ only in their numbers are one grammar:
  // the first of them is walked.
  std::set<std::string> shapes;
  std::vector<std::string> log;
  size_t at = 0;
  if (const ReplayScenario* sample = GetParam().sample) {
    SCOPED_TRACE(sample->line);
    ASSERT_TRUE(SampleRun(r, *sample, log, at)) << testing::PrintToString(log);
    WalkNumbers(r, log, at, true, shapes);
    return;
  }
  for (std::string_view name : r->items) {
    SCOPED_TRACE(std::string(name) + " / " + std::string(r->keyword));
    ASSERT_TRUE(RecordedRun(r, name, log, at))
        << "the menu run did not log " << r->keyword << ": " << testing::PrintToString(log)
        << testing::PrintToString(enter.warnings);
    WalkNumbers(r, log, at, false, shapes);
  }
}

// The walked records of some letters: one suite each, so that they run side by side.
std::vector<WalkedRecord> WalkedRecordsOf(std::string_view letters) {
  std::vector<WalkedRecord> some;
  for (const WalkedRecord& w : WalkedRecords())
    if (letters.find(w.record->letter) != std::string_view::npos) some.push_back(w);
  return some;
}

INSTANTIATE_TEST_SUITE_P(Networks, LineValuesTest, ::testing::ValuesIn(WalkedRecordsOf("N")),
                         WalkedRecordName);
INSTANTIATE_TEST_SUITE_P(Partitions, LineValuesTest, ::testing::ValuesIn(WalkedRecordsOf("C")),
                         WalkedRecordName);
INSTANTIATE_TEST_SUITE_P(Vectors, LineValuesTest, ::testing::ValuesIn(WalkedRecordsOf("V")),
                         WalkedRecordName);
INSTANTIATE_TEST_SUITE_P(Drawings, LineValuesTest, ::testing::ValuesIn(WalkedRecordsOf("E")),
                         WalkedRecordName);
INSTANTIATE_TEST_SUITE_P(Others, LineValuesTest, ::testing::ValuesIn(WalkedRecordsOf("PSH")),
                         WalkedRecordName);

// The sample lines of the keywords that no menu item writes, each walked on its own.
std::vector<WalkedRecord> SampleLines() {
  MainMenu();
  DrawWindowMenu();
  std::vector<WalkedRecord> walked;
  for (const ReplayScenario& c : kReplayScenarios)
    if (const CommandRecord* r = FindReplayRecord(c.letter, c.keyword)) walked.push_back({r, &c});
  return walked;
}

INSTANTIATE_TEST_SUITE_P(Samples, LineValuesTest, ::testing::ValuesIn(SampleLines()),
                         WalkedRecordName);

// The commands that log nothing (Info reports, the options' commands, the program shell's
// own) run from their menus on the standard objects: every object one of them makes current
// is named by its selector too. The items that leave the program or wait for another one
// are left out.
TEST_F(CommandRecordsTest, ItemsThatLogNothingNameTheObjectsTheyMake) {
  static const std::set<std::string_view> kLeftOut = {"Exit1", "Form8.Exit1"};
  size_t walked = 0;
  for (const MenuTable* menu : {&MainMenu(), &DrawWindowMenu()}) {
    for (const MenuItem& item : menu->Items()) {
      if (item.kind != MenuKind::Command || !item.handler || !item.handler->keyword.empty()) continue;
      const std::string name = std::string(menu->Window()) + item.name;
      if (kLeftOut.count(name)) continue;
      SCOPED_TRACE(name);
      ResetGlobals();
      ResetShellState();
      ShowFurtherSelectors();
      LocatePrograms();
      enter.Clear();
      StartLog("nothing.log");
      ReadInputs(InputsOf(name));
      const Currents before;
      if (menu == &MainMenu() ? RunMenuItem(item.name) : RunDrawMenuItem(item.name)) ++walked;
      ExpectSelectorsShowTheNewCurrents(before);
    }
  }
  EXPECT_GT(walked, 60u);
}

TEST_F(CommandRecordsTest, LinesNoMenuItemWritesReplayToTheSameResult) {
  std::set<std::pair<char, std::string_view>> covered;
  for (const ReplayScenario& c : kReplayScenarios) {
    SCOPED_TRACE(std::string(c.line));
    const CommandRecord* record = FindReplayRecord(c.letter, c.keyword);
    ASSERT_NE(record, nullptr);
    // The keyword's own record, or one that replays it as one of its own (MHIEUP and MHIEDN,
    // which the item of MHIE writes for nested clusters).
    EXPECT_TRUE(ReplaysKeyword(*record, c.keyword)) << record->keyword;
    covered.insert({c.letter, record->keyword});
    std::string line = c.line;
    for (size_t at = line.find('%'); at != std::string::npos; at = line.find('%', at + 1))
      line.replace(at, 1, TempPath(""));

    ResetGlobals();
    ResetShellState();
    enter.Clear();
    StartLog("sample.log");
    ReadInputs(c.inputs);
    WriteSessionLog(line);
    ResetGlobals();
    StartLog("first.log");
    SetTestSeeds({11, 22, 33, 44});  // random generators draw the same in both replays
    ASSERT_TRUE(PlayMacroFile(TempPath("sample.log"), false))
        << testing::PrintToString(enter.warnings) << testing::PrintToString(enter.messages);
    const std::string firstState = StateText();
    std::vector<std::string> firstReport = MaskedReport();
    const std::vector<std::string> firstLog = LogBody("first.log");
    // The sample line was replayed and logged (NULLC as the CONSTANTC it stands for).
    ASSERT_FALSE(firstLog.empty());
    EXPECT_EQ(firstLog.back()[0], c.letter);

    ResetGlobals();
    enter.Clear();
    StartLog("second.log");
    SetTestSeeds({11, 22, 33, 44});
    ASSERT_TRUE(PlayMacroFile(TempPath("first.log"), false))
        << testing::PrintToString(enter.warnings) << testing::PrintToString(enter.messages);
    EXPECT_EQ(StateText(), firstState);
    EXPECT_EQ(MaskedReport(), firstReport);
    EXPECT_EQ(LogBody("second.log"), firstLog);
    EXPECT_TRUE(enter.warnings.empty()) << testing::PrintToString(enter.warnings);
  }
  // Every keyword whose record serves no menu item has a sample here.
  for (const CommandRecord* r : CommandRecords()) {
    if (!r->keyword.empty() && r->items.empty()) {
      EXPECT_TRUE(covered.count({r->letter, r->keyword})) << r->letter << " " << r->keyword;
    }
  }
}

// A command that runs out of memory leaves nothing behind: no half-made object, its
// number given back, the report block closed.
TEST_F(CommandRecordsTest, FailedCommandLeavesNoObject) {
  ReadInputs("cycles.net c1.clu");
  const int32_t next = NextPartitionNumber;
  const clu1* current = CurrentPartition;
  EXPECT_FALSE(InCommandFrame(
      [] {
        Components(ComponentKind::Strong, 1);
        throw std::bad_alloc();
        return true;
      },
      "Not enough memory!"));
  EXPECT_EQ(NextPartitionNumber, next);
  EXPECT_EQ(ListLength(PartitionList), 1);
  EXPECT_EQ(CurrentPartition, current);
  EXPECT_FALSE(Report().commandRunning);
  ASSERT_FALSE(enter.warnings.empty());
  EXPECT_EQ(enter.warnings.back(), "Not enough memory!");
}

// The cluster and hierarchy commands leave a half-made object to the frame: a cluster or
// hierarchy made before memory ran out is gone, its number given back, the previous one
// current again.
TEST_F(CommandRecordsTest, FailedClusterAndHierarchyCommandsLeaveNoObject) {
  ReadInputs("c1.clu s1.cls h1.hie");
  const int32_t nextCluster = NextClusterNumber, nextHierarchy = NextHierarchyNumber;
  const skupina* cluster = CurrentCluster;
  const hier* hierarchy = CurrentHierarchy;
  const std::function<bool()> commands[] = {
      [] { return CompleteCluster(4); },
      [] { return RandomCluster({6, 3}); },
      [] { return ClusterFromPartition(CurrentCluster, CurrentPartition, "[1-2]"); },
      [] { return HierarchyFromPartition(CurrentHierarchy, {true, true, true}); },
  };
  for (const auto& command : commands) {
    EXPECT_FALSE(InCommandFrame(
        [&] {
          EXPECT_TRUE(command());
          throw std::bad_alloc();
          return true;
        },
        "Not enough memory!"));
    EXPECT_EQ(NextClusterNumber, nextCluster);
    EXPECT_EQ(NextHierarchyNumber, nextHierarchy);
    EXPECT_EQ(ListLength(ClusterList), 1);
    EXPECT_EQ(ListLength(HierarchyList), 1);
    EXPECT_EQ(CurrentCluster, cluster);
    EXPECT_EQ(CurrentHierarchy, hierarchy);
    EXPECT_FALSE(Report().commandRunning);
  }
}

}  // namespace
}  // namespace omrex::test

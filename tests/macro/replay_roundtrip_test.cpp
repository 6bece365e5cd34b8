// Round trip of every replayable keyword: a recorded session reads its inputs and runs one
// command through its worker; its session log, replayed in a fresh program state with the
// same input files, must give the same objects, labels, report and session log.
#include <filesystem>
#include <functional>

#include "analysis/components_commands.h"
#include "analysis/info_network_commands.h"
#include "draw/draw_commands.h"
#include "draw/line_editor.h"
#include "macro/macro_run.h"
#include "macro/macro_support.h"
#include "model/commands/object_reads.h"
#include "model/files/object_disposal.h"
#include "model/files/cluster_files.h"
#include "model/commands/object_commands.h"
#include "model/formats/dendrogram_eps.h"
#include "model/commands/cluster_ops.h"
#include "model/commands/hierarchy.h"
#include "model/files/hierarchy_files.h"
#include "model/commands/info_objects.h"
#include "model/core/network.h"
#include "model/files/network_writer.h"
#include "model/core/objects.h"
#include "model/commands/partition_compare.h"
#include "model/files/partition_files.h"
#include "model/commands/partition_ops.h"
#include "model/commands/partition_pair_ops.h"
#include "model/windows/partition_window.h"
#include "model/core/random.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/files/vector_files.h"
#include "model/commands/vector_ops.h"
#include "model/commands/vector_pair_ops.h"
#include "model/windows/vector_window.h"
#include "model/commands/vertexid_ops.h"
#include "netops/copies_commands.h"
#include "netops/generators_commands.h"

namespace omrex::test {
namespace {

// Declared ahead because the case struct and the fixture refer to each other: an action takes the
// fixture by reference, and the fixture takes the case as its parameter type.
class RoundTripTest;

// One row of the table below. It is an aggregate, so a row may stop after its action; the empty
// defaults then mean that no dialog is answered and no written file is compared.
struct RoundTripCase {
  // Looked for as a substring with a blank before it, so ADDE is found in a log line such as "E 2
  // ADDE [3,6] (6)".
  const char* keyword;      // the keyword the action must log
  // Actions pick the objects read here by kind and by a position that starts at 1, so reordering
  // the files changes which object C(1) or V(2) names.
  const char* inputs;       // files read first, blank-separated
  // Gets the running test so that a lambda can build paths in the temporary directory with t.Path;
  // most rows ignore it and work on the current objects.
  std::function<void(RoundTripTest&)> action;
  // Only '|' separates answers. A line break inside the text stays part of one answer, so "2\n4"
  // is a single answer of two lines.
  const char* answers = ""; // scripted answers of the action's dialogs, '|'-separated
  // Also the switch for the file comparison: when it is set, the recording must leave a file that
  // is not empty, and the replay has to write it again.
  const char* output = "";  // a file the action writes, compared without its creation date
};

// GoogleTest finds this overload through the namespace of the struct, so it must stay beside it.
// Failures then show text like "WC on c1.clu c2.clu" instead of the raw bytes of the struct.
void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.keyword << " on " << c.inputs; }

// Adds public members to the shared macro fixture, because the lambdas in the table are not
// members and can reach only what is public.
class RoundTripTest : public MacroTest, public ::testing::WithParamInterface<RoundTripCase> {
 public:
  std::string Path(const std::string& name) const { return TempPath(name); }
  // The written file without the line that holds the time it was made.
  std::string Output(const std::string& name) const {
    // Cuts from the marker through the end of its line. With the marker at 40 and the line break
    // at 70 it erases 31 characters. If the line has no break, npos + 1 wraps to 0 and the count
    // becomes huge, so erase runs to the end of the text. Only the first marker is handled, and a
    // text without one is returned whole.
    std::string text = ReadFile(TempPath(name));
    const size_t at = text.find("%%CreationDate: ");
    if (at != std::string::npos) text.erase(at, text.find('\n', at) + 1 - at);
    return text;
  }
};

// Builds the suffix of each test name. Several rows share a keyword, so the row index in front
// keeps the names unique, as GoogleTest requires: rows 1 and 2 become 1_WN and 2_WN.
std::string CaseName(const ::testing::TestParamInfo<RoundTripCase>& info) {
  std::string name = std::to_string(info.index) + "_" + info.param.keyword;
  // GoogleTest accepts only letters, digits and underscores in these names. The cast is needed
  // because isalnum is undefined for negative char values.
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

// Runs one row twice. The first pass performs the action and snapshots objects, report, log and
// any output file; the second starts from reset globals and gets everything from the recorded log.
// The snapshots are plain copies taken before the reset, since the reset ends the state they
// describe.
TEST_P(RoundTripTest, ReplayReproducesObjectsReportAndLog) {
  const RoundTripCase& c = GetParam();
  // The same four seeds are set again before the replay. Rows such as RANDOMC, RNDP or SMALLWORLD
  // draw random numbers, and both passes must start from the same generator state to give equal
  // objects.
  SetTestSeeds({11, 22, 33, 44});
  // Logging starts before the inputs are read, so that the reads are in the log as well. The
  // replay depends on this, as nothing else loads the files for it.
  StartLog("recorded.log");
  ReadInputs(c.inputs);
  // The answers are handed over before the action runs, because its dialogs need them during the
  // call. An empty string yields none: getline fails at once on an empty stream.
  std::istringstream answers(c.answers);
  for (std::string a; std::getline(answers, a, '|');) ui.Answer(a);
  c.action(*this);
  const std::string recordedState = StateText();
  const std::vector<std::string> recordedReport = MaskedReport();
  const std::vector<std::string> recordedLog = LogBody("recorded.log");
  // Without this check a row whose action logged nothing could still pass, since a replay of the
  // reads alone might reproduce the same state.
  bool logged = false;
  for (const std::string& line : recordedLog)
    if (line.find(std::string(" ") + c.keyword) != std::string::npos) logged = true;
  ASSERT_TRUE(logged) << "the action did not log " << c.keyword;
  std::string recordedOutput;
  // Tests the first character, so the default "" skips the block. The file is deleted after it has
  // been read; otherwise a replay that wrote nothing would be compared with the file left by the
  // recording.
  if (*c.output) {
    recordedOutput = Output(c.output);
    ASSERT_FALSE(recordedOutput.empty()) << c.output;
    std::filesystem::remove(Path(c.output));
  }

  // A fresh program state with the same input files.
  ResetGlobals();
  // Warnings are asserted to be empty at the end, so those of the recording must not remain. No
  // answers are given from here on: values that came from dialogs have to come out of the log
  // lines.
  ui.Clear();
  SetTestSeeds({11, 22, 33, 44});
  // A second file name keeps the recorded log intact while it is being played and lets the two
  // logs be compared afterwards.
  StartLog("replayed.log");
  ASSERT_TRUE(PlayMacroFile(Path("recorded.log"), false)) << testing::PrintToString(ui.warnings)
                                                          << testing::PrintToString(ui.messages);
  EXPECT_EQ(StateText(), recordedState);
  std::vector<std::string> replayedReport = MaskedReport();
  // The replay's report begins with four lines of its own about the macro, the third being the one
  // checked below. They are dropped before the comparison, so a recorded report of 10 lines needs
  // a replayed one of 14. The size check guards both the index and the erase.
  ASSERT_GE(replayedReport.size(), 4u);
  EXPECT_EQ(replayedReport[2], "Running Macro file ");
  replayedReport.erase(replayedReport.begin(), replayedReport.begin() + 4);
  EXPECT_EQ(replayedReport, recordedReport);
  // Replayed commands must log themselves again in the same words, which means that a replayed log
  // could itself be replayed.
  EXPECT_EQ(LogBody("replayed.log"), recordedLog);
  EXPECT_TRUE(ui.warnings.empty()) << testing::PrintToString(ui.warnings);
  if (*c.output) {
    EXPECT_EQ(Output(c.output), recordedOutput);
  }
}

// Short names keep the table rows readable. The pointer belongs to the program's object list, so
// it must be looked up inside the action, after the inputs have been read.
clu1* C(int i) { return PartitionAt(i); }
// The menu's selectors name the second and third objects of two- and three-object commands.
PartitionPair Pair(clu1* a, clu1* b) {
  // The selectors follow the argument order, not the reading order: Pair(C(2), C(1)) makes the
  // second partition the current one.
  CurrentPartition = a;
  CurrentSecondPartition = b;
  return {a, b};
}
// Sets the three selectors and returns the same three objects. The EXPPEXT row calls it only for
// the selectors: it selects C(2), C(3), C(1) but passes C(1), C(2), C(3) to the command.
PartitionTriple Triple(clu1* a, clu1* b, clu1* c) {
  CurrentPartition = a;
  CurrentSecondPartition = b;
  CurrentThirdPartition = c;
  return {a, b, c};
}
// Permutations have the same type as partitions but sit in a list of their own, so the compiler
// will not notice if P and C are mixed up.
clu1* P(int i) { return PermutationAt(i); }
vec* V(int i) { return VectorAt(i); }
// The vector counterpart of Pair. The CARTPOL and POLCART rows use it for its side effect: they
// take only .first from the result and name V(2) again to build the argument their command
// expects.
VectorPair VPair(vec* a, vec* b) {
  CurrentVector = a;
  CurrentSecondVector = b;
  return {a, b};
}
using T = RoundTripTest;

// One row per test. Rows with an empty action check the read keyword itself, which the reading of
// the inputs logs. A keyword appears more than once where different arguments or inputs deserve
// their own round trip. The index is part of the test name, so a row inserted in the middle
// renames the tests after it.
const RoundTripCase kCases[] = {
    // ---- networks
    {"RDN", "acyclic.net", [](T&) {}},
    {"WN", "acyclic.net",
     [](T& t) { SaveNetwork(CurrentNetwork, t.Path("out.net"), NetworkSaveFormat::ArcsEdges, true); }},
    {"WN", "cycles.net",
     [](T& t) { SaveNetwork(CurrentNetwork, t.Path("out.mat"), NetworkSaveFormat::ValuedMatrix, true); }},
    {"DN", "acyclic.net cycles.net", [](T&) { DisposeNetwork(NetworkList, true, false); }},
    {"DN1", "acyclic.net cycles.net", [](T&) { DisposeNetwork(CurrentNetwork, true, true); }},
    {"INFONET", "acyclic.net p1.per", [](T&) { InfoNetwork(3, 2); }},
    {"INFONET", "cycles.net", [](T&) { InfoNetwork(-2, 1); }},
    {"INFOLINERANK", "acyclic.net", [](T&) { InfoLineRank({2, 4}); }},
    {"INFOMULNET", "cycles.net", [](T&) { MultipleRelationsInfo(0); }},
    {"NETINDICES", "acyclic.net", [](T&) { InfoAcyclicNetwork(); }},
    {"NETINDICES1", "cycles.net", [](T&) { InfoNetworkIndices(); }},
    {"SMALLWORLD", "", [](T&) { GenerateSmallWorldNetwork(12, 2, 0.25); }},
    {"WNAPPEND", "acyclic.net cycles.net",
     [](T& t) { AppendNetworkToProjectFile(t.Path("out.omx"), false); }, "", "out.omx"},
    // ---- partitions: files, values, networks
    {"RDC", "c1.clu", [](T&) {}},
    {"RDC", "", [](T& t) { (void)ReadPartitionFile(t.Path("c1"), true); }},
    {"WC", "c1.clu c2.clu", [](T& t) { CurrentPartition = C(1); WritePartitionFile(C(1), t.Path("out.clu"), true); }},
    {"DC", "c1.clu c2.clu",
     [](T&) { DisposePartition(PartitionList, CurrentPartition, "partition ", DisposeReport::Yes, GiveBack::No); }},
    {"DC1", "c1.clu c2.clu",
     [](T&) { DisposePartition(PartitionList, CurrentPartition, "partition ", DisposeReport::Yes, GiveBack::Yes); }},
    {"PUT", "c1.clu",
     [](T&) {
       // The editor is filled first, since the edits work on its grid. Two cells are changed, one
       // to a negative number and one to a number of two digits, and the replay must restore both.
       FillPartitionEditor(false);
       PartitionGridSetEditText(1, 2, "-7");
       PartitionGridSetEditText(1, 6, "12");
     }},
    {"COMP", "cycles.net", [](T&) { Components(ComponentKind::Weak, 2); }},
    // ---- partitions: one, two and three
    {"BIN", "c1.clu", [](T&) { BinarizePartition(CurrentPartition, "[1-2]"); }},
    {"FUSECL", "c1.clu", [](T&) { FuseClusters(CurrentPartition, "[1,3]", 9); }},
    {"EXTP", "c1.clu c2.clu", [](T&) { ExtractSubPartition(Pair(C(1), C(2)), "[1-2]"); }},
    {"ADDP", "c1.clu c2.clu", [](T&) { AddPartitions(Pair(C(1), C(2))); }},
    {"MINP", "c1.clu c2.clu", [](T&) { MinPartitions(Pair(C(2), C(1))); }},
    {"MAXP", "c1.clu c2.clu", [](T&) { MaxPartitions(Pair(C(1), C(2))); }},
    {"INTERSECTP", "c1.clu c2.clu", [](T&) { IntersectPartitions(Pair(C(1), C(2))); }},
    {"COVERWITHP", "c1.clu c3.clu", [](T&) { CoverPartition(Pair(C(1), C(2)), 5); }},
    {"MERGEP", "c1.clu c2.clu c3.clu", [](T&) { MergePartitions(Triple(C(1), C(2), C(3))); }},
    {"FUSEP", "c1.clu small.clu", [](T&) { FusePartitions(Pair(C(1), C(2))); }},
    {"EXPPEXT", "small.clu c1.clu c3.clu", [](T&) { Triple(C(2), C(3), C(1)); InsertPartition({C(1), C(2), C(3)}, "[1]"); }},
    {"EXPP", "small4.clu c2.clu", [](T&) { ExpandPartition(Pair(C(1), C(2)), 3); }},
    {"CAN", "c2.clu", [](T&) { CanonicalPartition(true); }},
    {"CAN", "c2.clu", [](T&) { CanonicalPartition(false); }},
    {"CANDECR", "c1.clu", [](T&) { CanonicalPartitionByFrequency(); }},
    {"CONSTANTC", "", [](T&) { ConstantPartition({6, 4}); }},
    {"IDPART", "", [](T&) { IdentityPartition(5); }},
    {"RANDOMC", "", [](T&) { RandomPartition({9, 3}); }},
    {"RANDOMC2M", "", [](T&) { RandomPartition2Mode({4, 5, 2, 3}); }},
    {"REORPART", "c1.clu p1.per", [](T&) { ReorderPartition(); }},
    {"HIEPAR", "h1.hie", [](T&) { PartitionFromHierarchy(); }},
    {"MAKEPERMPAR", "p1.per", [](T&) { PartitionFromPermutation(4); }},
    {"ORBITS", "p1.per", [](T&) { PermutationOrbits(); }},
    {"INFOCLU1", "acyclic.net c1.clu", [](T&) { InfoPartition({.k = 2, .start = 1, .minFrequency = 1}); }},
    {"INFOCLU2", "small.clu", [](T&) { InfoPartition({.k = -1, .start = 1, .minFrequency = 1}); }},
    {"INFO2CLU1", "c1.clu c2.clu", [](T&) { PartitionsInfo(Pair(C(1), C(2)), PartitionComparison::Crosstab); }},
    {"INFO2CLU2", "c1.clu c2.clu", [](T&) { PartitionsInfo(Pair(C(2), C(1)), PartitionComparison::Rank); }},
    {"FUNCCOMPPARTPERM", "c1.clu p1.per", [](T&) { ComposePartitionPermutation(); }},
    {"FUNCCOMPPERMPART", "nozero.clu p1.per", [](T&) { ComposePermutationPartition(); }},
    {"FUNCCOMPPARTPART", "nozero.clu c1.clu", [](T&) { ComposePartitions({C(1), C(2)}); }},
    {"FUNCCOMPPERMPERM", "p1.per p2.per", [](T&) { ComposePermutations({P(1), P(2)}); }},
    {"FUNCCOMPPERMPERM", "p3.per p1.per", [](T&) { ComposePermutations({P(1), P(2)}); }},
    // ---- VertexIDs
    {"MKPERQVL", "c1.clu", [](T&) { VertexIDFromPartition(CurrentPartition, "[1-2]"); }},
    {"PERADJQVL", "c1.clu p2.per c2.clu",
     [](T&) { ExtractSubVertexIDs(CurrentPartition, "[2]", CurrentPermutation); }},
    {"WDEFLPQVL", "p1.per", [](T& t) { WriteVertexIDsAsNetwork(t.Path("ids.net")); }},
    {"MAKEIDPAR", "p1.per", [](T&) { VertexIDsToPartition(); }},
    {"MVERTID", "nozero.clu", [](T&) { PartitionToVertexIDs(); }},
    {"EXPANDID2PART", "p3.per", [](T&) { ExpandVertexIDsToPartition(8); }},
    // ---- permutations
    {"RDP", "p1.per", [](T&) {}},
    {"RDP", "", [](T& t) { (void)ReadPartitionFile(t.Path("p1"), false); }},
    {"WP", "p1.per", [](T& t) { WritePartitionFile(CurrentPermutation, t.Path("out.per"), false); }},
    {"DP", "p1.per p2.per",
     [](T&) { DisposePartition(PermutationList, CurrentPermutation, "permutation ", DisposeReport::Yes, GiveBack::No); }},
    {"DP1", "p1.per p2.per",
     [](T&) { DisposePartition(PermutationList, CurrentPermutation, "permutation ", DisposeReport::Yes, GiveBack::Yes); }},
    {"PUT", "p1.per",
     [](T&) {
       // The double click opens a dialog, and the "5" that follows the lambda is its scripted
       // answer.
       FillPermutationEditor();
       PermutationEditorDoubleClick(0);
     },
     "5"},
    {"INFOPERM", "p1.per", [](T&) { InfoPermutation(CurrentPermutation); }},
    {"INFOVERTEXID", "p3.per", [](T&) { InfoVertexID(CurrentPermutation); }},
    {"MPER", "c1.clu", [](T&) { PartitionToPermutation(CurrentPermutation); }},
    {"IDPERM", "", [](T&) { IdentityPermutation({4, 3}); }},
    {"RNDP", "", [](T&) { CreateRandomPermutation(7); }},
    {"RNDP2M", "", [](T&) { CreateRandomPermutation2Mode({7, 3}); }},
    {"INVPERM", "p1.per", [](T&) { CreateInversePermutation(); }},
    {"MIRRORPERM", "p1.per", [](T&) { CreateMirrorPermutation(); }},
    {"FUSEPERM", "p1.per p3.per", [](T&) { FusePermutations({P(1), P(2)}); }},
    {"HIEPERM", "h1.hie", [](T&) { PermutationFromHierarchy(); }},
    // ---- vectors
    {"RDV", "v1.vec", [](T&) {}},
    {"RDV", "", [](T& t) { (void)ReadVectorFile(t.Path("v2")); }},
    {"WV", "v1.vec", [](T& t) { WriteVectorFile(CurrentVector, t.Path("out.vec"), 0); }},
    {"DV", "v1.vec v2.vec", [](T&) { DisposeVector(VectorList, CurrentVector, DisposeReport::Yes, GiveBack::No); }},
    {"DV1", "v1.vec v2.vec", [](T&) { DisposeVector(VectorList, CurrentVector, DisposeReport::Yes, GiveBack::Yes); }},
    {"PUT", "v1.vec",
     [](T&) {
       // The second edit has 13 decimals on purpose of the comparison: if the log line carried too
       // few digits, the replayed vector could differ from the recorded one.
       FillVectorEditor(false);
       VectorGridSetEditText(1, 2, "-2.5");
       VectorGridSetEditText(1, 5, "0.1234567890123");
     }},
    {"MUL1VEC", "v1.vec", [](T&) { MultiplyVector(-2.5); }},
    {"MUL1VEC", "v1.vec", [](T&) { MultiplyVector(1.0 / 3.0); }},
    {"ADDCONSTVEC", "v1.vec", [](T&) { AddConstantToVector(-0.1); }},
    {"POWER1VEC", "v1.vec", [](T&) { PowerVector(1.5); }},
    {"ABS1VEC", "v1.vec", [](T&) { AbsVector(); }},
    {"CUMULVEC", "v1.vec", [](T&) { CumulativeVector(); }},
    {"INV1VEC", "v1.vec", [](T&) { InverseVector(); }},
    {"EXP1VEC", "v1.vec", [](T&) { ExpVector(); }},
    {"LN1VEC", "v1.vec", [](T&) { LnVector(); }},
    {"SQRT1VEC", "v1.vec", [](T&) { SqrtVector(); }},
    {"TRUNC1VEC", "v1.vec", [](T&) { TruncateVector(); }},
    {"NORSUM1VEC", "v1.vec", [](T&) { NormalizeVector(NormalizeKind::Sum); }},
    {"NORMAX1VEC", "v1.vec", [](T&) { NormalizeVector(NormalizeKind::Max); }},
    {"STAND1VEC", "v1.vec", [](T&) { StandardizeVector(); }},
    {"MINSCALAR", "v1.vec", [](T&) { MinScalar(); }},
    {"MAXSCALAR", "v1.vec", [](T&) { MaxScalar(); }},
    {"NUMBERSCALAR", "v1.vec", [](T&) { CountScalar(); }},
    {"SUMSCALAR", "v1.vec", [](T&) { SumScalar(); }},
    {"AVERAGESCALAR", "v1.vec", [](T&) { MeanScalar(); }},
    {"MEDIANSCALAR", "v1.vec", [](T&) { MedianScalar(); }},
    {"STDEVSCALAR", "v1.vec", [](T&) { StdDevScalar(); }},
    {"ITHSCALAR", "v1.vec", [](T&) { CellScalar(4); }},
    {"INFOVEC1", "acyclic.net v1.vec", [](T&) { InfoVector({.k = 2, .start = 1}); }, "#3"},
    {"INFOVEC2", "v2.vec s.vec v1.vec", [](T&) { InfoVector({.k = -3, .start = 2}); }, "1.5 2.5"},
    {"ADDV", "v1.vec v2.vec", [](T&) { AddVectors(VPair(V(1), V(2))); }},
    {"SUBV", "v1.vec s.vec", [](T&) { SubtractVectors(VPair(V(1), V(2))); }},
    {"MULV", "s.vec v2.vec", [](T&) { MultiplyVectors(VPair(V(1), V(2))); }},
    {"DIVV", "v1.vec v2.vec", [](T&) { DivideVectors(VPair(V(1), V(2))); }},
    {"MINV", "v1.vec v2.vec", [](T&) { MinMaxVectors(VPair(V(1), V(2)), MinMaxKind::Min); }},
    {"MAXV", "v1.vec v2.vec", [](T&) { MinMaxVectors(VPair(V(1), V(2)), MinMaxKind::Max); }},
    {"FUSEV", "v1.vec s.vec", [](T&) { FuseVectors(VPair(V(1), V(2))); }},
    {"LINREG", "v1.vec v2.vec", [](T&) { LinearRegression(VPair(V(2), V(1))); }},
    {"INFO2VEC", "v1.vec v2.vec", [](T&) { PearsonCorrelation(VPair(V(1), V(2))); }},
    {"CARTPOL", "v1.vec v2.vec", [](T&) { CartesianToPolar({VPair(V(1), V(2)).first, V(2)}, false); }},
    {"CARTPOLN", "v1.vec v2.vec", [](T&) { CartesianToPolar({VPair(V(1), V(2)).first, V(2)}, true); }},
    {"POLCART", "v1.vec v2.vec", [](T&) { PolarToCartesian({VPair(V(1), V(2)).first, V(2)}, false); }},
    {"POLCARTN", "v1.vec v2.vec", [](T&) { PolarToCartesian({VPair(V(1), V(2)).first, V(2)}, true); }},
    {"REORVECT", "v1.vec p1.per", [](T&) { ReorderVector(); }},
    {"CONSTANTVEC", "", [](T&) { ConstantVector(5, -1.25); }},
    // ---- clusters
    {"RDS", "s1.cls", [](T&) {}},
    {"WS", "s1.cls", [](T& t) { WriteClusterFile(CurrentCluster, t.Path("out.cls")); }},
    {"DS", "s1.cls s1.cls", [](T&) { DisposeCluster(ClusterList, CurrentCluster, DisposeReport::Yes, GiveBack::No); }},
    {"DS1", "s1.cls s1.cls", [](T&) { DisposeCluster(ClusterList, CurrentCluster, DisposeReport::Yes, GiveBack::Yes); }},
    {"INFOCLS", "s1.cls", [](T&) { InfoCluster(CurrentCluster); }},
    {"MCLS", "c1.clu", [](T&) { ClusterFromPartition(CurrentCluster, CurrentPartition, "[1,3]"); }},
    {"VECCLSLOWER", "v1.vec", [](T&) { ClusterFromVector(VectorSide::Lower, 1.0 / 3.0); }},
    {"VECCLSHIGHER", "v1.vec", [](T&) { ClusterFromVector(VectorSide::Higher, -0.5); }},
    {"HIECLS", "h2.hie", [](T&) { ClusterFromHierarchy("Group A"); }},
    {"EMPTYCLS", "", [](T&) { EmptyCluster(); }},
    {"ADDCLS", "s1.cls",
     [](T&) {
       // The added vertex, 6, comes from the scripted answer and not from the click, so the replay
       // can know it only from the ADDCLS line.
       FillClusterEditor();
       ClusterEditorDoubleClick(3);
     },
     "6"},
    {"DELCLS", "s1.cls",
     [](T&) {
       // Here the answer is a confirmation: the "yes" lets the deletion go ahead, and without it
       // no DELCLS line would be expected.
       FillClusterEditor();
       ClusterEditorDoubleClick(1);
     },
     "yes"},
    {"COMCLS", "", [](T&) { CompleteCluster(4); }},
    {"RANDOMCLS", "", [](T&) { RandomCluster({9, 4}); }},
    // ---- hierarchies
    {"RDH", "h1.hie", [](T&) {}},
    {"WH", "h1.hie", [](T& t) { WriteHierarchyFile(CurrentHierarchy, t.Path("out.hie")); }},
    {"DH", "h1.hie h2.hie", [](T&) { DisposeHierarchy(HierarchyList, CurrentHierarchy, DisposeReport::Yes, GiveBack::No); }},
    {"DH1", "h1.hie h2.hie", [](T&) { DisposeHierarchy(HierarchyList, CurrentHierarchy, DisposeReport::Yes, GiveBack::Yes); }},
    {"CHTYPE", "h2.hie", [](T&) { ReplayChangeType(CurrentHierarchy, "Group A", 2); }},
    {"CHNAME", "h2.hie", [](T&) { ReplayChangeName(CurrentHierarchy, "Group B", "Group, B] &#269;"); }},
    {"INFOHIE", "h1.hie", [](T&) { InfoHierarchy(0); }},
    {"MHIE", "c1.clu", [](T&) { HierarchyFromPartition(CurrentHierarchy, {false, false, true}); }},
    {"MHIEUP", "c1.clu", [](T&) { HierarchyFromPartition(CurrentHierarchy, {true, true, false}); }},
    {"MHIEDN", "c1.clu", [](T&) { HierarchyFromPartition(CurrentHierarchy, {true, false, false}); }},
    {"HIERDENDRO", "tri.net d1.hie", [](T& t) { ExportDendrogramEps(t.Path("tree"), 1); }, "",
     "tree.eps"},
    {"HIERDENDRO", "tri.net d1.hie", [](T& t) { ExportDendrogramEps(t.Path("n.eps"), 2); }, "",
     "n.eps"},
    // ---- the line editor of a vertex
    {"ADDA", "acyclic.net",
     [](T&) {
       // Clicks the last row of vertex 5, whose index is taken from the row count so that it does
       // not depend on how many lines the vertex has. The answer -3 must give an arc, logged as
       // ADDA.
       ShowVertexLines(5, 0);
       LineslistDblClick(static_cast<int>(LineEditor().rows.size()) - 1);
     },
     "-3"},
    {"ADDE", "acyclic.net",
     [](T&) {
       // The same vertex and row as in the case above; only the answer differs. A positive number
       // must give an edge, logged as ADDE.
       ShowVertexLines(5, 0);
       LineslistDblClick(static_cast<int>(LineEditor().rows.size()) - 1);
     },
     "2"},
    {"DELA", "acyclic.net",
     [](T&) {
       // Row numbers are tied to the input file: row 0 of vertex 4 has to be an arc, or the
       // keyword logged would not be DELA.
       ShowVertexLines(4, 0);
       LineslistDblClick(0);
     },
     "yes"},
    {"DELE", "cycles.net",
     [](T&) {
       // Row 1 of vertex 6 in cycles.net has to be an edge for DELE to be logged, so changes to
       // that file can break this row.
       ShowVertexLines(6, 0);
       LineslistDblClick(1);
     },
     "yes"},
    {"CHVALA", "acyclic.net",
     [](T&) {
       // The answer is one string of two lines. Its first line has twelve decimals, which the
       // CHVALA log line must carry well enough for the replay to reach the same state.
       ShowVertexLines(2, 0);
       LineslistChangeLine(1);
     },
     "-0.333333333333\n7"},
    {"CHRNUME", "cycles.net",
     [](T&) {
       // Depends on row 2 of vertex 5 being an edge; for an arc the logged keyword would be
       // CHRNUMA, as the subdivision test below shows.
       ShowVertexLines(5, 0);
       LineslistChangeLine(2);
     },
     "2\n4"},
    {"NCOPY", "acyclic.net", [](T&) { CopyNetworkEnlarged(CurrentNetwork, 2); }},
};

// Copies the table into the generator and makes a separate test of each row, named for instance
// EveryKeyword/RoundTripTest.ReplayReproducesObjectsReportAndLog/0_RDN.
INSTANTIATE_TEST_SUITE_P(EveryKeyword, RoundTripTest, ::testing::ValuesIn(kCases), CaseName);

// A line subdivided in the line editor replays: after the copy's NCOPY line come the delete
// of the old line and the two new lines, each of the old relation. The network saved in the
// session is written again by the replay of its WN line, with the same lines. The new
// vertex's label and place are in no log line, so the files are compared without the
// vertices' lines.
using SubdivisionReplayTest = RoundTripTest;

// Written with TEST_F on the parameterized fixture, so it runs once and has no row: calling
// GetParam here would fail. It reuses only the helpers, and compares the saved file and the log
// but not the full object state.
TEST_F(SubdivisionReplayTest, AnEdgeAndAnArcSubdividedReplayToTheSameNetworkFile) {
  // The prefix "2:" puts the arc from 3 to 4 in relation 2, while the other lines are in relation
  // 1. That difference decides whether relation changes appear in the log below.
  WriteTemp("sub.net", "*Vertices 5\n*Arcs\n1 2 1\n2: 3 4 2.5\n*Edges\n2 5 1.5\n4 5 3\n");
  Options().SaveVertexLabels = false;
  StartLog("recorded.log");
  ReadInputs("sub.net");
  // The arc 3->4 of relation 2 at vertex 4, then the edge 2-5 of the copy at vertex 5.
  ShowVertexLines(4, 0);
  // Confirms that row 0 is the intended arc before it is replaced, so that a change in row order
  // fails here and not in the long log comparison.
  ASSERT_EQ(LineEditor().rows[0].relation, 2);
  ui.Answer("yes");
  ASSERT_TRUE(LineslistSubdivide(0));
  // Vertex 5 has two edges, to 2 and to 4, so the right row must be chosen. The second argument
  // selects it, and the check on the tail makes sure that it is the line from 2.
  ShowVertexLines(5, -2);
  ASSERT_EQ(LineEditor().rows[LineEditor().selected].tail, 2);
  ui.Answer("yes");
  ASSERT_TRUE(LineslistSubdivide(LineEditor().selected));
  // Saved while the log is still running, so that the replay writes the file too. The network has
  // seven vertices by now, five read and one added by each subdivision.
  ASSERT_TRUE(SaveNetwork(CurrentNetwork, Path("sub7.net"), NetworkSaveFormat::ArcsEdges, true));
  const std::vector<std::string> recordedLog = LogBody("recorded.log");
  // Sixteen lines are 3 before the edits, 11 edits and 2 after them. The check must come first, as
  // the iterator arithmetic below relies on that size.
  ASSERT_EQ(recordedLog.size(), 16u) << testing::PrintToString(recordedLog);
  const std::vector<std::string> edits(recordedLog.begin() + 3, recordedLog.end() - 2);
  // Each subdivision works on a copy with one more vertex: 6 in network 2, then 7 in network 3.
  // New lines start in relation 1 with value 1, so the halves of the arc each need a line that
  // moves them to relation 2. The halves of the edge are already in relation 1 and need none.
  EXPECT_EQ(edits, (std::vector<std::string>{
                       "N 2 NCOPY 1 [1]  (6)", "E 2 DELA [3,4,2,2.50000] (6)",
                       "E 2 ADDE [3,6] (6)", "E 2 CHRNUME [3,6,1, 1.00000, 2] (6)",
                       "E 2 ADDA [6,4] (6)", "E 2 CHRNUMA [6,4,1, 1.00000, 2] (6)",
                       "% Copying Network", "N 3 NCOPY 2 [1]  (7)",
                       "E 3 DELE [2,5,1,1.50000] (7)", "E 3 ADDE [2,7] (7)",
                       "E 3 ADDE [7,5] (7)"}))
      << testing::PrintToString(recordedLog);
  // Read before the file is removed. The search for *Arcs rules out an empty or failed save, which
  // would make the final comparison meaningless.
  const std::string recorded = ReadFile(Path("sub7.net"));
  ASSERT_NE(recorded.find("*Arcs"), std::string::npos) << recorded;
  std::filesystem::remove(Path("sub7.net"));

  ResetGlobals();
  ui.Clear();
  // Set again after the reset so that both sessions save under the same option; with labels in
  // only one of the files the comparison would fail.
  Options().SaveVertexLabels = false;
  StartLog("replayed.log");
  ASSERT_TRUE(PlayMacroFile(Path("recorded.log"), false)) << testing::PrintToString(ui.warnings);
  EXPECT_TRUE(ui.warnings.empty()) << testing::PrintToString(ui.warnings);
  // A plain comparison of the whole text is enough here, without the filter for the creation date
  // used in the table test. It fails if the replay did not write the file, as the recorded one was
  // deleted.
  EXPECT_EQ(ReadFile(Path("sub7.net")), recorded);
  EXPECT_EQ(LogBody("replayed.log"), recordedLog);
}

}  // namespace
}  // namespace omrex::test

// Network > Acyclic Network > Create Partition > Depth Partition > Genealogical and
// Generational, Operations > Network + Partition > Refine Partition > Layers and Extract >
// to GEDCOM.
#include <filesystem>
#include <string>

#include "analysis/layers.h"
#include "analysis/layers_commands.h"
#include "model/core/program_state.h"
#include "model/replay/log_fields.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"

namespace omrex {
namespace {

// Both variants of the Genealogical command log this keyword, and the line does not tell which one
// ran. On replay the GedcomPgraph option as it stands then decides between them.
constexpr std::string_view kGenealogyKeyword = "GENLAYER";
constexpr std::string_view kGenerationKeyword = "GENERATION";

constexpr const char* kNotAcyclicMessage = "Network is not acyclic!";
constexpr const char* kCannotRefine = "Cannot Refine Partition.";

// "C r REFLAY C N (n)".
struct RefineLog {
  // The members stand in the order of the log line: result, source partition, network, vertex
  // count. The initializers in Samples and RefineLayers rely on that order.
  static constexpr std::string_view kKeyword = "REFLAY";
  int32_t result = 0;
  int32_t partition = 0;
  int32_t network = 0;
  int32_t dimension = 0;

  static constexpr auto kFields =
      LogFields(fields::Start('C', &RefineLog::result), fields::Int(&RefineLog::partition),
                fields::Int(&RefineLog::network), fields::Dim(&RefineLog::dimension));
  OMREX_LOG_FIELDS(RefineLog);
  static std::vector<RefineLog> Samples();
  // The objects the command reads, each with its type letter. The partition it makes is not among
  // them; it is the Start field above.
  static constexpr LogObject<RefineLog> kObjects[] = {
      {'C', &RefineLog::partition}, {'N', &RefineLog::network}};
};

std::vector<RefineLog> RefineLog::Samples() { return {{2, 1, 1, 6}, {9, 4, 2, 300}}; }

bool UsableNetwork(const net1* N) {
  // Vertices are numbered from 1, so a network of 6 needs at least 7 slots in vl. The sign test
  // has to come first: a dimen of -1 would turn into a required size of 0 and pass. A network
  // without vertices passes if slot 0 exists.
  return N && N->dimen >= 0 && N->vl.size() >= static_cast<size_t>(N->dimen) + 1;
}

// The new partition of a depth command: values, label and log line.
void MakeLayers(std::vector<int32_t> values, const std::string& text, std::string_view keyword) {
  const net1* N = CurrentNetwork;
  // The partition is made before its label and log line because both carry the number it receives.
  // The values must already cover 0..dimen of the same CurrentNetwork.
  clu1* P = NewPartition(PartitionList, CurrentPartition, N->dimen, true);
  P->p = std::move(values);
  // For partition 3 made from network 1 with 6 vertices, the breadth-first label reads "3.
  // Genealogy layers in N1 (6)".
  P->vsebina = IntStr(P->oznaka_tabele) + text + " (" + IntStr(N->dimen) + ")";
  WriteSessionLog(
      FromNetworkLog{'C', std::string(keyword), P->oznaka_tabele, N->oznaka_tabele, N->dimen}
          .Format());
}

// The depth partition of the current network inside a report block with its phase lines;
// false (with the message) when the network is not acyclic.
bool DepthValues(std::vector<int32_t>& values, int32_t& depth) {
  // One call computes all phases, so these lines only frame it: two come before, two after
  // success. The report of a refused network therefore stops at the sink vertices.
  ReportLine("Reducing trees");
  ReportLine("Determining depths of sink vertices");
  if (!GenealogicalDepthValues(*CurrentNetwork, values, depth)) {
    // The report block stays open here; the caller closes it on both outcomes.
    ShowMessage(kNotAcyclicMessage);
    return false;
  }
  ReportLine("Determining depth of non tree vertices");
  ReportLine("Adding trees");
  return true;
}

// ---------------------------------------------------------------- menu and replay

// Genealogical: the depth partition with the option GEDCOM - Pgraph, the breadth-first
// layers without it.
bool RunGenealogical() {
  if (Options().GedcomPgraph) return GenealogicalDepthPartition();
  return GenealogyLayers();
}

// Replayed, a refused depth partition ends the run; refused layers let it go on.
bool ReplayGenealogical() { return RunGenealogical() || (Options().GedcomPgraph && EndLine()); }

// Gives a command without parameters the signature that the ask entry of a record takes; the
// CommandRun is not used.
template <bool (*Command)()>
bool AskRun(CommandRun&) {
  return Command();
}

// Refine Partition > Layers: true when the refinement was made, whether or not a vertex
// moved.
bool RefineMade() {
  // RefineLayers returns false both when it refuses and when no vertex moved, so its result cannot
  // tell whether a partition exists. A changed NextPartitionNumber can.
  const int32_t next = NextPartitionNumber;
  RefineLayers();
  return NextPartitionNumber != next;
}

bool AskRefine(CommandRun&) { return RefineMade(); }

bool RunRefine() {
  return RefineMade();
}

// Extract > to GEDCOM: the file the network was read from (as an Ore graph: it has the
// spouse edges), the file to write (not the same) and the clusters.
bool AskGedcom(CommandRun&) {
  const net1* N = CurrentNetwork;
  if (!N || !CurrentPartition || CurrentPartition->dimen != N->dimen) {
    return WarnAndFail("Cannot Extract.");
  }
  std::error_code error;
  // The error_code overloads keep a file system failure from throwing; it counts as a missing
  // file.
  if (N->sourceFile.empty() || !std::filesystem::is_regular_file(N->sourceFile, error)) {
    return WarnAndFail("You can extract to GEDCOM only using original GEDCOM file.");
  }
  // A single edge is enough to accept the network, and one holding arcs alone is refused.
  bool edge = false;
  ForEachLine(N, [&](const lines* l) { edge = edge || l->edge; });
  if (!edge) {
    return WarnAndFail("GEDCOM must be read as ordinary (Ore) graph to execute this operation.");
  }
  std::string target = UI().ChooseSaveFile("", "GEDCOM files (*.ged)|*.ged", NetDir, "");
  // A cancelled file dialog ends the command without a warning.
  if (target.empty()) return false;
  // The extension is completed before the comparison below, so that the name tested is the one
  // written.
  target = WithDefaultExtension(target, ".ged", ExtensionRule::FourthLastNotDot);
  if (const std::string dir = DirectoryOf(target); !dir.empty()) NetDir = dir;
  // equivalent compares the files themselves, so another path or a link to the source is caught
  // too. It needs an existing target, hence the exists test before it.
  if (std::filesystem::exists(target, error) &&
      std::filesystem::equivalent(target, N->sourceFile, error)) {
    return WarnAndFail("Cannot Extract.");
  }
  std::string clusters;
  if (!AskClusterList("Select clusters", "Example: 1-3,6,9-15", clusters)) return false;
  // The typed list 1-3,6 is passed on as [1-3,6].
  return ExtractGedcomByPartition(N->sourceFile, target, "[" + clusters + "]");
}

constexpr std::string_view kGenealogicalItems[] = {"Genealogy21"};
constexpr std::string_view kGenerationalItems[] = {"DAGWuad2"};
constexpr std::string_view kRefineItems[] = {"Layers1"};
constexpr std::string_view kGedcomItems[] = {"toGEDCOM1"};

// Generational ends a replay on any failure, while Genealogical leaves that to ReplayGenealogical,
// since only its depth variant should. The GEDCOM record has no keyword and no replay, as
// extraction writes no session log line.
const CommandRecord kRecords[] = {
    {.keyword = kGenealogyKeyword,
     .letter = 'C',
     .items = kGenealogicalItems,
     .ask = AskRun<RunGenealogical>,
     .replay = ReplayLog<FromNetworkLog, ReplayGenealogical, kFromNetworkObjects>,
     .logCheck = LogArgsCheck<FromNetworkLog>},
    {.keyword = kGenerationKeyword,
     .letter = 'C',
     .items = kGenerationalItems,
     .ask = AskRun<GenerationalDepthPartition>,
     .replay = ReplayLog<FromNetworkLog, GenerationalDepthPartition, kFromNetworkObjects>,
     .onFailure = ReplayFailure::Ends,
     .logCheck = LogArgsCheck<FromNetworkLog>},
    {.keyword = RefineLog::kKeyword,
     .letter = 'C',
     .items = kRefineItems,
     .ask = AskRefine,
     .replay = ReplayLog<RefineLog, RunRefine>,
     .logCheck = LogArgsCheck<RefineLog>},
    {.items = kGedcomItems, .ask = AskGedcom},
};

}  // namespace

bool GenealogyLayers() {
  // The only refusal: breadth-first layers do not require an acyclic network.
  if (!UsableNetwork(CurrentNetwork)) return false;
  BeginReport("Genealogy Layers");
  MakeLayers(GenealogyLayerValues(*CurrentNetwork),
             ". Genealogy layers in N" + IntStr(CurrentNetwork->oznaka_tabele), kGenealogyKeyword);
  EndReport();
  return true;
}

bool GenealogicalDepthPartition() {
  if (!UsableNetwork(CurrentNetwork)) return false;
  BeginReport("Genealogy Layers");
  std::vector<int32_t> values;
  int32_t depth = 0;
  const bool ok = DepthValues(values, depth);
  // A refusal skips only the new partition, so EndReport still runs.
  if (ok)
    MakeLayers(std::move(values),
               ". Genealogical layers in N" + IntStr(CurrentNetwork->oznaka_tabele) +
                   ", depth=" + IntStr(depth),
               kGenealogyKeyword);
  EndReport();
  return ok;
}

bool GenerationalDepthPartition() {
  if (!UsableNetwork(CurrentNetwork)) return false;
  BeginReport("Generational depth partition");
  std::vector<int32_t> values;
  int32_t depth = 0;
  const bool ok = DepthValues(values, depth);
  if (ok) {
    // The adjustment can change the depth, so the label below must use the returned value.
    depth = GenerationalAdjustment(*CurrentNetwork, values, depth);
    MakeLayers(std::move(values),
               ". Generational layers in N" + IntStr(CurrentNetwork->oznaka_tabele) +
                   ", depth=" + IntStr(depth),
               kGenerationKeyword);
  }
  EndReport();
  return ok;
}

bool RefineLayers() {
  const net1* N = CurrentNetwork;
  // Kept before NewPartition replaces CurrentPartition; the label and the log line still need the
  // source's number.
  clu1* old = CurrentPartition;
  if (!UsableNetwork(N) || !old || old->dimen != N->dimen ||
      old->p.size() < static_cast<size_t>(N->dimen) + 1) {
    return WarnAndFail(kCannotRefine);
  }
  BeginReport("Refining Layers");
  std::vector<int32_t> refined;
  const RefineOutcome outcome = RefineLayerValues(*N, old->p, refined);
  // Both refusals come before NewPartition, so they leave no partition and no log line.
  if (outcome == RefineOutcome::Cycle || outcome == RefineOutcome::TooLarge) {
    ShowWarning(outcome == RefineOutcome::Cycle ? "Layer contains a cycle."
                                                : "Refined layers exceed the largest number.");
    EndReport();
    return false;
  }
  const bool moved = outcome == RefineOutcome::Moved;
  clu1* P = NewPartition(PartitionList, CurrentPartition, N->dimen, true);
  P->p = std::move(refined);
  // An unchanged refinement still yields a new partition, label and log line.
  if (!moved) ReportLine(" No change.");
  EndReport();
  P->vsebina = ObjectLabel(P->oznaka_tabele,
                           "Layers refinement of C" + IntStr(old->oznaka_tabele) +
                               " according to N" + IntStr(N->oznaka_tabele),
                           N->dimen);
  // Refining partition 2 by network 1 with 6 vertices into partition 4 fills the record with 4, 2,
  // 1, 6.
  WriteSessionLog(RefineLog{P->oznaka_tabele, old->oznaka_tabele, N->oznaka_tabele, N->dimen}.Format());
  return moved;
}

std::span<const CommandRecord> LayerCommands() { return kRecords; }

}  // namespace omrex

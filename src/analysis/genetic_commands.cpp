// Network > Acyclic Network > + Partition > Create Vectors with Genetic Structure.
#include <string>

#include "analysis/acyclic.h"
#include "analysis/genetic.h"
#include "analysis/genetic_commands.h"
#include "model/core/program_state.h"
#include "model/replay/log_fields.h"
#include "model/core/memory_status.h"
#include "model/core/objects.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

constexpr const char* kNeeded = "Acyclic Network and Partition of equal size needed.";
constexpr const char* kNotAcyclic = "Network is not acyclic!";

// "V M GENETIC N C (n)": M the dominant-gene vector.
struct GeneticLog {
  static constexpr std::string_view kKeyword = "GENETIC";
  int32_t result = 0;
  int32_t network = 0;
  int32_t partition = 0;
  int32_t dimension = 0;

  // The order here is the order of the logged line, and GeneticStructure fills the struct by
  // position in the same order as the members.
  static constexpr auto kFields =
      LogFields(fields::Start('V', &GeneticLog::result), fields::Int(&GeneticLog::network),
                fields::Int(&GeneticLog::partition), fields::Dim(&GeneticLog::dimension));
  OMREX_LOG_FIELDS(GeneticLog);
  static std::vector<GeneticLog> Samples();
  static constexpr LogObject<GeneticLog> kObjects[] = {
      {'N', &GeneticLog::network}, {'C', &GeneticLog::partition}};
};

std::vector<GeneticLog> GeneticLog::Samples() { return {{5, 1, 1, 30}, {9, 3, 2, 6}}; }

bool AskGenetic(CommandRun&) {
  // GeneticStructure has already warned for codes 2 and 3; code 1 comes back silently, so its
  // message is left to the caller.
  const int32_t code = GeneticStructure();
  if (code == 1) ShowWarning(kNotAcyclic);
  return code == 0;
}

// Takes no arguments: like the menu command, a replayed line works on whatever CurrentNetwork and
// CurrentPartition are at that moment.
bool RunGenetic() {
  const int32_t code = GeneticStructure();
  if (code == 1) ShowWarning(kNotAcyclic);
  return code == 0;
}

constexpr std::string_view kItems[] = {"GeneticStructure1"};

const CommandRecord kRecords[] = {
    {.keyword = GeneticLog::kKeyword,
     .letter = 'V',
     .items = kItems,
     .ask = AskGenetic,
     .replay = ReplayLog<GeneticLog, RunGenetic>,
     .onFailure = ReplayFailure::Ends,
     .logCheck = LogArgsCheck<GeneticLog>},
};

}  // namespace

int32_t GeneticStructure() {
  // Both inputs are held in local pointers because creating the results makes new objects current,
  // while the labels and the log line must still name the originals.
  const net1* N = CurrentNetwork;
  const clu1* C = CurrentPartition;
  // The null tests must come first, as the later ones dereference both pointers. Values are
  // 1-based, so n vertices need n + 1 entries.
  if (!N || !C || C->dimen != N->dimen || C->p.size() < static_cast<size_t>(N->dimen) + 1) {
    ShowWarning(kNeeded);
    return 3;
  }
  // The order itself is not used: the sort runs here so that a cyclic network returns before a
  // report is opened. ComputeGeneticStructure sorts again, and its result can be ignored below
  // because this test has passed.
  std::vector<int32_t> order;
  if (!TopologicalSortOk(*N, order)) return 1;
  const int32_t n = N->dimen;
  BeginReport("Genetic Structure");
  // One vector of n reals per gene.
  const int64_t available = AvailableMemory();
  // Multiplying as double keeps a large product from overflowing an integer: 3 genes on 1000
  // vertices give 3 * 1001 * 8 = 24024 bytes.
  const double bytes = static_cast<double>(CountGenes(*N, C->p)) * (static_cast<double>(n) + 1) *
                       sizeof(double);
  // A negative available figure skips the limit altogether.
  if (available >= 0 && bytes > static_cast<double>(available)) {
    ShowWarning("Not enough memory!");
    EndReport();
    return 3;
  }
  GeneticResult r;
  ComputeGeneticStructure(*N, C->p, r);
  // This must stay ahead of the first NewVector so that nothing is created when there is no gene.
  // Like each exit after BeginReport, it closes the report.
  if (r.classes.empty()) {
    ShowWarning("No first vertex selected in the Partition.");
    EndReport();
    return 2;
  }
  const std::string of = " of N" + IntStr(N->oznaka_tabele) + " (" + IntStr(n) + ")";
  for (size_t g = 0; g < r.classes.size(); ++g) {
    vec* G = NewVector(VectorList, CurrentVector, n);
    // The share array already has n + 1 entries with entry 0 unused, so it replaces the vector's
    // storage whole. r.shares[g] must not be read after this.
    G->p = std::move(r.shares[g]);
    G->vsebina =
        ObjectLabel(G->oznaka_tabele, "Gene Influence of Cluster [" + IntStr(r.classes[g]) +
                                          "] in C" + IntStr(C->oznaka_tabele) + of);
  }
  const std::string in = " in N" + IntStr(N->oznaka_tabele) + " (" + IntStr(n) + ")";
  clu1* D = NewPartition(PartitionList, CurrentPartition, n, true);
  D->p = std::move(r.dominant);
  D->vsebina = ObjectLabel(
      D->oznaka_tabele, "Dominant Gene Partition according to C" + IntStr(C->oznaka_tabele) + in);
  // Created after the gene vectors so that this one ends up current; its number is also the one
  // the log line records as the result.
  vec* M = NewVector(VectorList, CurrentVector, n);
  M->p = std::move(r.dominantShare);
  M->vsebina = ObjectLabel(M->oznaka_tabele,
                           "Dominant Gene Vector according to C" + IntStr(D->oznaka_tabele) + in);
  WriteSessionLog(GeneticLog{M->oznaka_tabele, N->oznaka_tabele, C->oznaka_tabele, n}.Format());
  EndReport();
  return 0;
}

std::span<const CommandRecord> GeneticCommands() { return kRecords; }

}  // namespace omrex

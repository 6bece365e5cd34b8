// The commands on acyclic networks: Depth Partition, Topological Ordering, Select First
// Vertices and Select Last Vertices.
#include <algorithm>

#include "analysis/acyclic.h"
#include "analysis/acyclic_commands.h"
#include "model/core/objects.h"
#include "model/core/program_state.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

constexpr std::string_view kDepthKeyword = "DEP";
constexpr std::string_view kTopSortKeyword = "TOPSORT";
constexpr std::string_view kSourcesKeyword = "SELSOURCES";
constexpr std::string_view kSinksKeyword = "SELSINKS";

constexpr const char* kNotAcyclic = "Network is not acyclic.";

// Also covers the case of no current network, so the commands can test the pointer and the ring
// array in one step.
bool UsableNetwork(const net1* N) {
  return N && N->dimen >= 0 && N->vl.size() >= static_cast<size_t>(N->dimen) + 1;
}

// The new partition or permutation of one of the four commands: values, label, log line.
void Finish(clu1* P, const net1* N, const std::string& labelText, char letter,
            std::string_view keyword) {
  // labelText brings its own leading ". ": table 3 made from N1 with 34 vertices is labelled "3.
  // First Vertices in N1 (34)".
  P->vsebina = IntStr(P->oznaka_tabele) + labelText + " (" + IntStr(N->dimen) + ")";
  WriteSessionLog(
      FromNetworkLog{letter, std::string(keyword), P->oznaka_tabele, N->oznaka_tabele, N->dimen}
          .Format());
}

// Shared body of SelectSources and SelectSinks. A network where no vertex qualifies still succeeds
// and gives a partition of zeros.
bool SelectEnds(bool sources) {
  const net1* N = CurrentNetwork;
  if (!UsableNetwork(N)) return false;
  BeginReport(sources ? "Selecting First Vertices" : "Selecting Last Vertices");
  std::vector<int32_t> classes = EndVertexClasses(*N, sources);
  clu1* P = NewPartition(PartitionList, CurrentPartition, N->dimen, true);
  // classes already has n + 1 entries with slot 0 unused, the layout the partition needs, so it is
  // moved in whole.
  P->p = std::move(classes);
  Finish(P, N, (sources ? ". First Vertices in N" : ". Last Vertices in N") + IntStr(N->oznaka_tabele),
         'C', sources ? kSourcesKeyword : kSinksKeyword);
  EndReport();
  return true;
}

// ---------------------------------------------------------------- menu and replay

// Runs command on the line's network.
template <bool (*Command)()>
bool RunOnNetwork(const FromNetworkLog&) {
  // The parsed log fields are not passed on: Command reads CurrentNetwork itself, so the network
  // named in the line has to be current by now.
  return Command();
}

// Replay has its own message for a failed depth partition, where the menu path warns through
// AskAcyclic.
bool RunDepth(const FromNetworkLog&) {
  if (DepthPartition()) return true;
  ShowMessage("Depth partition not possible!");
  return false;
}

template <bool (*Command)()>
constexpr CommandReplay kReplayOnNetwork =
    ReplayLog<FromNetworkLog, RunOnNetwork<Command>, kFromNetworkObjects>;

template <bool (*Command)()>
bool AskNothing(CommandRun&) {
  return Command();
}

// Command returns a bare bool, so the same warning is shown for whatever made it return false.
template <bool (*Command)()>
bool AskAcyclic(CommandRun&) {
  if (Command()) return true;
  return WarnAndFail(kNotAcyclic);
}

constexpr std::string_view kDepthItems[] = {"Acyclic1"};
constexpr std::string_view kDepthConstants[] = {"Depth"};
constexpr std::string_view kTopSortItems[] = {"opologicalSort1"};
constexpr std::string_view kSourceItems[] = {"StoreSourceVerticestoPartition1"};
constexpr std::string_view kSinkItems[] = {"SelectSinkVertices1"};

// Each letter here matches the one the command passes to Finish, C for partitions and P for the
// permutation. DEP differs from the rest: it sets onFailure, replays through RunDepth and names
// the constant that DepthPartition stores in ReportedConstants[1].
const CommandRecord kRecords[] = {
    {.keyword = kDepthKeyword,
     .letter = 'C',
     .items = kDepthItems,
     .ask = AskAcyclic<DepthPartition>,
     .replay = ReplayLog<FromNetworkLog, RunDepth, kFromNetworkObjects>,
     .onFailure = ReplayFailure::Ends,
     .constants = kDepthConstants,
     .logCheck = LogArgsCheck<FromNetworkLog>},
    {.keyword = kTopSortKeyword,
     .letter = 'P',
     .items = kTopSortItems,
     .ask = AskAcyclic<TopologicalOrdering>,
     .replay = kReplayOnNetwork<TopologicalOrdering>,
     .logCheck = LogArgsCheck<FromNetworkLog>},
    {.keyword = kSourcesKeyword,
     .letter = 'C',
     .items = kSourceItems,
     .ask = AskNothing<SelectSources>,
     .replay = kReplayOnNetwork<SelectSources>,
     .logCheck = LogArgsCheck<FromNetworkLog>},
    {.keyword = kSinksKeyword,
     .letter = 'C',
     .items = kSinkItems,
     .ask = AskNothing<SelectSinks>,
     .replay = kReplayOnNetwork<SelectSinks>,
     .logCheck = LogArgsCheck<FromNetworkLog>},
};

}  // namespace

bool DepthPartition() {
  const net1* N = CurrentNetwork;
  if (!UsableNetwork(N)) return false;
  const int32_t n = N->dimen;
  BeginReport("Depth Partition of acyclic network");
  std::vector<int32_t> order;
  // The sort comes before NewPartition, so a cyclic network leaves the current partition as it
  // was.
  bool ok = TopologicalSortOk(*N, order);
  if (ok) {
    std::vector<int32_t> depths(static_cast<size_t>(n) + 1, 0);
    // Needs the complete order from the successful sort; a partial one would leave vertices at
    // depth 0.
    const int32_t depth = LongestPathDepth(*N, order, depths);
    clu1* P = NewPartition(PartitionList, CurrentPartition, n, true);
    P->p = std::move(depths);
    ReportedConstants[1] = depth;
    Finish(P, N, ". Depth partition of N" + IntStr(N->oznaka_tabele) + ", depth=" + IntStr(depth),
           'C', kDepthKeyword);
    // With at least one vertex the depth is 1 or more, so this turns the result false for an empty
    // network, which passes the sort but gets -MissingValue as its depth.
    ok = depth > 0;
  }
  // Closes the report on both outcomes, which is why a failed sort does not return early above.
  EndReport();
  return ok;
}

bool TopologicalOrdering() {
  const net1* N = CurrentNetwork;
  if (!UsableNetwork(N)) return false;
  const int32_t n = N->dimen;
  BeginReport("Topological ordering of acyclic network");
  std::vector<int32_t> order;
  const bool ok = TopologicalSortOk(*N, order);
  if (ok) {
    clu1* P = NewPartition(PermutationList, CurrentPermutation, n, false);
    // Skips the padding slot 0. The permutation holds the vertex at each position, not the
    // position of each vertex: arcs 3→1 and 1→2 give the order 3, 1, 2, so p[1] = 3, p[2] = 1 and
    // p[3] = 2.
    std::copy(order.begin() + 1, order.begin() + n + 1, P->p.begin() + 1);
    Finish(P, N, ". Topological ordering of N" + IntStr(N->oznaka_tabele), 'P', kTopSortKeyword);
  }
  EndReport();
  return ok;
}

bool SelectSources() { return SelectEnds(true); }
bool SelectSinks() { return SelectEnds(false); }

// The span views a static array, so it stays valid for the whole run.
std::span<const CommandRecord> AcyclicCommands() { return kRecords; }

}  // namespace omrex

// Network > Create New Network > with Bi-Connected Components stored as Relation Numbers.
#include <algorithm>
#include <climits>
#include <string>

#include "analysis/bicomponents.h"
#include "analysis/bicomponents_commands.h"
#include "model/replay/log_fields.h"
#include "model/commands/network_command.h"
#include "model/core/hierarchy_nodes.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

// "N r BIC N [minimum] (n)", BIC1 without the hierarchy.
struct BicomponentsLog {
  // With the hierarchy, without it.
  static constexpr std::string_view kKeywords[] = {"BIC", "BIC1"};
  // Tells the two forms apart on replay: the first keyword asks for the hierarchy, the second
  // leaves it out.
  std::string keyword = std::string(kKeywords[0]);
  int32_t result = 0;
  int32_t network = 0;
  int32_t minSize = 0;
  int32_t dimension = 0;

  // The order here is the order of the fields in the log line; result and keyword are both taken
  // by the opening field.
  static constexpr auto kFields =
      LogFields(fields::StartKeyword('N', &BicomponentsLog::result, &BicomponentsLog::keyword),
                fields::Int(&BicomponentsLog::network), fields::Open('['),
                fields::Int(&BicomponentsLog::minSize), fields::Close(']'),
                fields::Dim(&BicomponentsLog::dimension));
  OMREX_LOG_FIELDS(BicomponentsLog);
  // The values follow the member order: the first sample is result 2, network 1, minimum size 3
  // and 34 vertices. The second has equal result and network, the form of a run made in place.
  static std::vector<BicomponentsLog> Samples() {
    return {{"BIC", 2, 1, 3, 34}, {"BIC1", 1, 1, 2, 2000000}};
  }
  static constexpr LogObject<BicomponentsLog> kObjects[] = {{'N', &BicomponentsLog::network}};
};

constexpr const char* kStoredLine =
    " Partition of lines according to biconnected components stored as a Multiple Relation "
    "Network.";

bool AskBicomponents(CommandRun& run) {
  int32_t minSize = 0;
  if (!AskTagInteger(run.item, "Biconnected Components", "Minimum Size", minSize)) return false;
  const bool copy = run.AskNewNetwork();
  // Up to LargeNetworkLimit vertices the hierarchy is made without asking; the question appears
  // only above it. Without a network the question is skipped too, and BiconnectedComponents then
  // returns false.
  const bool hierarchy = !CurrentNetwork || CurrentNetwork->dimen <= Options().LargeNetworkLimit ||
                         AskYesNo("Create also Hierarchy as a result?");
  return BiconnectedComponents(hierarchy, true, true, minSize, copy);
}

// Whether to copy is not logged separately. A run in place logs the same network number as result
// and source, so differing numbers mean that a copy was made.
bool RunBicomponents(const BicomponentsLog& a) {
  return BiconnectedComponents(a.keyword == BicomponentsLog::kKeywords[0], true, true, a.minSize, a.result != a.network);
}

constexpr std::string_view kItems[] = {"Bicomponents2"};
constexpr MenuItemStart kMemory[] = {{"Bicomponents2", 3}};
constexpr std::string_view kConstants[] = {"Number of Biconnected Components"};

// Only the first record has a menu item and a dialog. The second exists so that BIC1 lines can be
// replayed, and both go through RunBicomponents.
const CommandRecord kRecords[] = {
    {.keyword = BicomponentsLog::kKeywords[0],
     .letter = 'N',
     .items = kItems,
     .ask = AskBicomponents,
     .replay = ReplayLog<BicomponentsLog, RunBicomponents>,
     .memory = kMemory,
     .constants = kConstants,
     .logCheck = LogArgsCheck<BicomponentsLog>},
    {.keyword = BicomponentsLog::kKeywords[1],
     .letter = 'N',
     .replay = ReplayLog<BicomponentsLog, RunBicomponents>,
     .constants = kConstants,
     .logCheck = LogArgsCheck<BicomponentsLog>},
};

}  // namespace

// Prepares the target network and the result objects, runs ComputeBicomponents once, then spreads
// its result over line relation numbers, hierarchy, partition and vector. Existing relation
// numbers of the target are overwritten, so copyNetwork decides whether the source network keeps
// its own.
bool BiconnectedComponents(bool makeHierarchy, bool writeLog, bool makePartitionAndVector,
                           int32_t minSize, bool copyNetwork) {
  if (!CurrentNetwork || CurrentNetwork->dimen < 0 ||
      CurrentNetwork->vl.size() < static_cast<size_t>(CurrentNetwork->dimen) + 1)
    return false;
  BeginReport("Biconnected Components");
  const double startTime = NowSeconds();
  // Taken before the copy, because CurrentNetwork is read again afterwards and labels and log must
  // still name the source.
  const int32_t source = CurrentNetwork->oznaka_tabele;
  if (copyNetwork) ExtendNetwork(CurrentNetwork, 0, true);
  kaz N = CurrentNetwork;
  const int32_t n = N->dimen;
  N->mulnet.clear();
  hier* H = nullptr;
  if (makeHierarchy) {
    H = NewHierarchy(HierarchyList, CurrentHierarchy);
    H->dimen = n;
  }
  vec* V = nullptr;
  clu1* C = nullptr;
  if (makePartitionAndVector) {
    V = NewVector(VectorList, CurrentVector, n);
    C = NewPartition(PartitionList, CurrentPartition, n, true);
  }

  // Member lists are needed only to fill the hierarchy, so they are not collected without one.
  BicomponentParams params{.minSize = minSize, .collectMembers = makeHierarchy};
  params.progress = [startTime](double percent) {
    if (ProgressDue()) ReportProgress(percent, 7, "% finished. Time spent: ", startTime);
  };
  params.relationWrap = [maxRelation = params.maxRelation] {
    for (const std::string& line : RelationWrapLines(maxRelation)) ReportLine(line);
  };
  BicomponentResult r = ComputeBicomponents(*N, params);
  // The callback gets the share of roots before the current one, which stays below 100, so large
  // networks get the closing line here.
  if (n > 1000000) ReportLine(RealStr(100, 7, 2) + "% finished.");
  // Line ids run through the segments of the line pool, with gaps between them.
  N->pool.forEachSegment([&](uint32_t firstId, const lines*, uint32_t count) {
    for (uint32_t k = 0; k < count; ++k) {
      lines* l = N->pool.at(firstId + k);
      // Slots with i equal to 0 are passed over. The bound matters for a network without vertices,
      // where relation comes back empty and any line gets 0.
      if (l->i != 0) l->nnum = firstId + k < r.relation.size() ? r.relation[firstId + k] : 0;
    }
  });
  // Has to follow the loop above, which changes the lines directly in the pool.
  NetworkChanged(N);
  ReportedConstants[1] = r.components;

  // Shared ending of the hierarchy and network labels, for example " [>=3] (34, comp.=5)".
  const std::string components = " [>=" + IntStr(minSize) + "] (" + IntStr(n) + ", comp.=" +
                                 IntStr(r.components) + ")";
  if (H) {
    for (int32_t b = 1; b <= r.components; ++b) {
      kaza node = AddHierNode(H->k, {.name = IntStr(b), .id = b, .level = 1});
      // Bicomponent b owns the half-open range start[b-1] to start[b]: with start 0, 3, 6 the
      // second one takes members 3, 4 and 5. A vertex in several bicomponents is added to each of
      // their nodes.
      for (int64_t k = r.start[b - 1]; k < r.start[b]; ++k) {
        AppendMember(node->cluster, r.members[k]);
        CountUpToRoot(node);
      }
    }
    H->vsebina =
        ObjectLabel(H->oznaka_tabele, "Biconnected Components of N" + IntStr(source) + components);
  }
  if (makePartitionAndVector) {
    for (int32_t v = 1; v <= n; ++v) {
      V->p[v] = r.count[v];
      // last alone would hide that a vertex lies in several bicomponents, so those get the marker
      // MissingValue - 1. For triangles 1-2-3 and 3-4-5 with minimum size 3, the second closes
      // first and is number 1. Vertices 4 and 5 get 1, vertices 1 and 2 get 2, and vertex 3, with
      // count 2, gets the marker.
      C->p[v] = r.count[v] > 1 ? MissingValue - 1 : r.last[v];
    }
    C->vsebina = ObjectLabel(
        C->oznaka_tabele, "Vertices belonging to exactly one bicomponent of N" + IntStr(source), n);
    V->vsebina = ObjectLabel(V->oznaka_tabele, "Articulation points in N" + IntStr(source), n);
    N->vsebina =
        ObjectLabel(N->oznaka_tabele, "Biconnected Components of N" + IntStr(source) + components);
  }
  if (writeLog)
    WriteSessionLog(BicomponentsLog{std::string(BicomponentsLog::kKeywords[makeHierarchy ? 0 : 1]),
                                    N->oznaka_tabele, source, minSize, n}
                        .Format());
  EndReport();
  if (writeLog) ReportLine(kStoredLine);
  return true;
}

// The sum is taken in 64 bits and capped, because maxRelation + 1 would overflow when maxRelation
// is INT32_MAX. A limit of 9 prints 10.
std::vector<std::string> RelationWrapLines(int32_t maxRelation) {
  return {" Warning! Maximum number of relations reached...",
          "          ...Relation numbers are computed modulo " +
              IntStr(static_cast<int32_t>(std::min<int64_t>(int64_t{maxRelation} + 1,
                                                            INT32_MAX))) +
              "...",
          "             ...Several bi-components get the same relation number."};
}

std::span<const CommandRecord> BicomponentCommands() { return kRecords; }

}  // namespace omrex

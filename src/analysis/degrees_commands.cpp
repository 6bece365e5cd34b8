// The commands Degree (partitions and vectors of Input, Output and All degrees) and Count
// Neighbour Clusters.
#include "analysis/degrees.h"
#include "analysis/degrees_commands.h"
#include "model/core/program_state.h"
#include "model/replay/log_fields.h"
#include "model/core/memory_status.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

// "<letter> r KEY N [mode] (n)": DEGV and DEGC.
struct DegreeLog {
  // One record type serves both keywords, so the letter and the keyword are fields and not
  // constants; the command that writes the line must set them as a matching pair.
  static constexpr std::string_view kVectorKeyword = "DEGV";
  static constexpr std::string_view kPartitionKeyword = "DEGC";
  char letter = 'V';
  std::string keyword;
  int32_t result = 0;
  int32_t network = 0;
  int32_t mode = 0;
  int32_t dimension = 0;

  static constexpr auto kFields =
      LogFields(fields::Head(&DegreeLog::letter, &DegreeLog::result, &DegreeLog::keyword),
                fields::Int(&DegreeLog::network), fields::Open('['), fields::Direction(&DegreeLog::mode),
                fields::Close(']'), fields::Dim(&DegreeLog::dimension));
  OMREX_LOG_FIELDS(DegreeLog);
  // The second sample stands for "C 2 DEGC 1 [0] (7)": partition 2 of the input degrees of network
  // 1, with 7 vertices.
  static std::vector<DegreeLog> Samples() {
    return {{'V', "DEGV", 3, 1, 2, 34}, {'C', "DEGC", 2, 1, 0, 7}, {'V', "DEGV", 9, 4, 1, 0}};
  }
  static constexpr LogObject<DegreeLog> kObjects[] = {{'N', &DegreeLog::network}};
};

// "V r DEGCOL N C S [direction] (n)".
struct NeighbourClusterLog {
  static constexpr std::string_view kKeyword = "DEGCOL";
  // A run may make several vectors; this is the number of the last one.
  int32_t result = 0;
  int32_t network = 0;
  int32_t partition = 0;
  int32_t cluster = 0;
  int32_t direction = 0;
  int32_t dimension = 0;

  static constexpr auto kFields = LogFields(
      fields::Start('V', &NeighbourClusterLog::result), fields::Int(&NeighbourClusterLog::network),
      fields::Int(&NeighbourClusterLog::partition), fields::Int(&NeighbourClusterLog::cluster),
      fields::Open('['), fields::Direction(&NeighbourClusterLog::direction), fields::Close(']'),
      fields::Dim(&NeighbourClusterLog::dimension));
  OMREX_LOG_FIELDS(NeighbourClusterLog);
  // The first sample stands for "V 4 DEGCOL 1 2 1 [2] (34)": network 1, partition 2, cluster 1,
  // all lines, 34 vertices.
  static std::vector<NeighbourClusterLog> Samples() {
    return {{4, 1, 2, 1, 2, 34}, {12, 3, 1, 2, 0, 6}};
  }
  static constexpr LogObject<NeighbourClusterLog> kObjects[] = {
      {'N', &NeighbourClusterLog::network},
      {'C', &NeighbourClusterLog::partition},
      {'S', &NeighbourClusterLog::cluster}};
};

// The sign is tested first because a dimen of -1 would turn the required size into 0 and pass. A
// shorter vl would make the counting routines stop before the last vertex.
bool UsableNetwork(const net1* N) {
  return N && N->dimen >= 0 && N->vl.size() >= static_cast<size_t>(N->dimen) + 1;
}

// "Input ", "Output " or "All " by mode; nothing for a mode that counts nothing.
std::string DirectionWord(uint8_t mode) {
  switch (mode) {
    case ModeIn: return "Input ";
    case ModeOut: return "Output ";
    case ModeAll: return "All ";
    default: return "";
  }
}

std::string DegreeTitle(uint8_t mode, const net1& N) {
  return DirectionWord(mode) + "degree centrality of " + N.vsebina;
}

// ---------------------------------------------------------------- menu and replay

struct ItemMode {
  std::string_view item;
  uint8_t mode;
};
// One table for all three commands, which works because no item name occurs twice. An item added
// to a list below also needs its row here.
constexpr ItemMode kItemModes[] = {
    {"Inout1", ModeIn},   {"Output1", ModeOut},  {"All1", ModeAll},   // Create Partition > Degree
    {"Input28", ModeIn},  {"Output30", ModeOut}, {"All34", ModeAll},  // Centrality > Degree
    {"Input15", ModeIn},  {"Output16", ModeOut}, {"All19", ModeAll},  // Count Neighbour Clusters
};

// An item without a row is run as ModeAll, with no warning.
uint8_t ModeOfItem(std::string_view item) {
  for (const ItemMode& m : kItemModes)
    if (m.item == item) return m.mode;
  return ModeAll;
}

// Taking the command as a template argument gives each one its own plain function for the ask
// field, with no state to carry.
template <bool (*Command)(uint8_t)>
bool AskByDirection(CommandRun& run) {
  const uint8_t mode = ModeOfItem(run.item);
  LineDirection = mode;
  return Command(mode);
}

// The direction is checked as the full number read and only then narrowed; otherwise 256 would
// become 0 and pass for input. LineDirection is left as the menu would leave it.
template <bool (*Command)(uint8_t)>
bool RunDegrees(const DegreeLog& a, MacroLine& line) {
  if (!LineDirectionOffered(line, a.mode)) return false;
  const auto mode = static_cast<uint8_t>(a.mode);
  LineDirection = mode;
  return Command(mode);
}

// Follows the same order as RunDegrees: check, narrow, remember the direction, run.
bool RunNeighbourClusters(const NeighbourClusterLog& a, MacroLine& line) {
  if (!LineDirectionOffered(line, a.direction)) return false;
  const auto direction = static_cast<uint8_t>(a.direction);
  LineDirection = direction;
  return NeighbourClusterCount(direction);
}

constexpr std::string_view kPartitionItems[] = {"Inout1", "Output1", "All1"};
constexpr std::string_view kVectorItems[] = {"Input28", "Output30", "All34"};
constexpr std::string_view kVectorConstants[] = {"Degree Centralization"};
constexpr std::string_view kClusterItems[] = {"Input15", "Output16", "All19"};

// DEGC and DEGV parse to the same DegreeLog, so it is the record's keyword that decides whether a
// partition or a vector is made. Only the vector command names a constant, because only it
// computes the centralization.
const CommandRecord kRecords[] = {
    {.keyword = DegreeLog::kPartitionKeyword,
     .letter = 'C',
     .items = kPartitionItems,
     .ask = AskByDirection<DegreePartition>,
     .replay = ReplayLog<DegreeLog, RunDegrees<DegreePartition>>,
     .logCheck = LogArgsCheck<DegreeLog>},
    {.keyword = DegreeLog::kVectorKeyword,
     .letter = 'V',
     .items = kVectorItems,
     .ask = AskByDirection<DegreeVector>,
     .replay = ReplayLog<DegreeLog, RunDegrees<DegreeVector>>,
     .constants = kVectorConstants,
     .logCheck = LogArgsCheck<DegreeLog>},
    {.keyword = NeighbourClusterLog::kKeyword,
     .letter = 'V',
     .items = kClusterItems,
     .ask = AskByDirection<NeighbourClusterCount>,
     .replay = ReplayLog<NeighbourClusterLog, RunNeighbourClusters>,
     .logCheck = LogArgsCheck<NeighbourClusterLog>},
};

}  // namespace

// Fills a new vector with the degrees, then computes the centralization from that same array, so
// the vector must still hold the plain counts at that point.
bool DegreeVector(uint8_t mode) {
  const net1* N = CurrentNetwork;
  if (!UsableNetwork(N)) return false;
  // Set before the work, so that a run without a centralization does not leave the constant of an
  // earlier command in place.
  ReportedConstants[1] = -MissingValue;
  const int32_t n = N->dimen;
  vec* V = NewVector(VectorList, CurrentVector, n);
  const std::string w = DirectionWord(mode);
  BeginReport(DegreeTitle(mode, *N));
  // The arc flag is kept because the centralization scales and divides differently when there are
  // arcs.
  const bool hasArcs = DegreesReal(*N, V->p, mode);
  WriteSessionLog(DegreeLog{'V', std::string(DegreeLog::kVectorKeyword), V->oznaka_tabele, N->oznaka_tabele, mode, n}.Format());
  V->vsebina = ObjectLabel(V->oznaka_tabele, w + "Degree of N" + IntStr(N->oznaka_tabele), n);
  const DegreeCentralization c = ComputeDegreeCentralization(*N, V->p, mode, hasArcs);
  std::string text;
  switch (c.outcome) {
    // Text stays empty, so nothing is printed about the centralization; this is the case for 2
    // vertices or fewer and for 2-mode networks.
    case CentralizationOutcome::NotComputed: break;
    case CentralizationOutcome::Loops:
      text = "Degree centralization cannot be computed since the network contains loops!";
      break;
    case CentralizationOutcome::MultipleLines:
      text = "Degree centralization cannot be computed since the network contains multiple lines!";
      break;
    case CentralizationOutcome::Computed:
      // Only this outcome replaces the missing value set at the start.
      ReportedConstants[1] = c.value;
      text = "Network " + w + "Degree Centralization = " + RealStr(c.value, 0, 8);
      break;
  }
  if (!text.empty()) {
    // The rule is made as long as the message, so it fits whichever text was chosen.
    const std::string rule = Dashes(static_cast<int>(text.size()));
    ReportLine(rule);
    ReportLine(text);
    ReportLine(rule);
  }
  EndReport();
  return true;
}

// Makes the integer counterpart of DegreeVector. No centralization is computed here, so the arc
// flag is dropped and ReportedConstants is not touched.
bool DegreePartition(uint8_t mode) {
  const net1* N = CurrentNetwork;
  if (!UsableNetwork(N)) return false;
  const int32_t n = N->dimen;
  clu1* P = NewPartition(PartitionList, CurrentPartition, n, true);
  BeginReport(DegreeTitle(mode, *N));
  DegreesInt(*N, P->p, mode);
  WriteSessionLog(DegreeLog{'C', std::string(DegreeLog::kPartitionKeyword), P->oznaka_tabele, N->oznaka_tabele, mode, n}.Format());
  P->vsebina =
      ObjectLabel(P->oznaka_tabele,
                  DirectionWord(mode) + "Degree Partition of N" + IntStr(N->oznaka_tabele), n);
  EndReport();
  return true;
}

// Makes one vector for each member of the current cluster, the member being the class whose lines
// are counted. Each takes its own pass over the lines, so the time grows with members times lines.
bool NeighbourClusterCount(uint8_t direction) {
  const net1* N = CurrentNetwork;
  const clu1* C = CurrentPartition;
  const skupina* S = CurrentCluster;
  if (!UsableNetwork(N) || !C || !S) return WarnAndFail("Network, Partition and Cluster needed.");
  // Both sizes are tested because the classes are looked up by vertex number up to dimen in the
  // array itself.
  if (C->dimen != N->dimen || C->p.size() < static_cast<size_t>(N->dimen) + 1) {
    return WarnAndFail("Network and Partition must be of equal size.");
  }
  // Without members no vector would be made, and last, which the log line reads, would stay null.
  if (!S->k) return false;
  const int32_t n = N->dimen;
  int64_t members = 0;
  // The members are counted first so that the memory for all vectors is judged together, before
  // the first is made.
  ForEachMember(S->k, [&](int32_t) { ++members; });
  const int64_t available = AvailableMemory();
  // The need is members * (n + 1) reals: 3 members and 1000 vertices take 3 * 1001 * 8 = 24024
  // bytes. long double keeps the product from overflowing an integer. A negative amount available
  // skips the test.
  if (available >= 0 && static_cast<long double>(members) * (n + 1.0L) * sizeof(double) >
                            static_cast<long double>(available)) {
    return WarnAndFail("Not enough memory!");
  }
  BeginReport("Counting Neighbour Clusters");
  const std::string w = DirectionWord(direction);
  vec* last = nullptr;
  // N and C were read before the loop, so making new vectors does not change what is counted.
  ForEachMember(S->k, [&](int32_t k) {
    vec* V = NewVector(VectorList, CurrentVector, n);
    CountNeighboursInCluster(*N, V->p, C->p, direction, k);
    V->vsebina = ObjectLabel(V->oznaka_tabele,
                             w + "Neighbours Clusters Count in N" + IntStr(N->oznaka_tabele) +
                                 " according to C" + IntStr(C->oznaka_tabele) +
                                 " [Cluster=" + IntStr(k) + "]",
                             n);
    last = V;
  });
  // One line covers the whole run, since replaying it makes a vector for each member again. It
  // comes after the loop because it needs the number of the last vector.
  WriteSessionLog(NeighbourClusterLog{last->oznaka_tabele, N->oznaka_tabele, C->oznaka_tabele,
                                      S->oznaka_tabele, direction, n}
                      .Format());
  EndReport();
  return true;
}

// The span refers to a static table and stays valid while the program runs.
std::span<const CommandRecord> DegreeCommands() { return kRecords; }

}  // namespace omrex

// The commands k-Neighbours (from a vertex and from the vertices of a cluster), Info on
// Diameter and Distribution of Distances (from all vertices and from a cluster).
#include <cmath>
#include <numeric>

#include "analysis/distances.h"
#include "analysis/distances_commands.h"
#include "model/core/program_state.h"
#include "model/replay/log_fields.h"
#include "model/core/adjacency_index.h"
#include "model/core/memory_status.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/options.h"
#include "model/session/long_runs.h"
#include "model/session/report.h"
#include "model/session/selectors.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

// Shared by the dialog, the replayed line and KNeighbours itself, so a bad vertex gives the same
// message whichever way the command was started.
constexpr const char* kBadVertex = "Input Vertex Number or (part of) Vertex Label.";
constexpr const char* kBadLimit = "Input Maximum Distance (0: No limit).";

// "C r NEIG N [v,limit,direction] (n)".
struct NeighboursLog {
  // kRecords takes its keyword from this constant, so the written line and the record that replays
  // it cannot drift apart.
  static constexpr std::string_view kKeyword = "NEIG";
  int32_t result = 0;
  int32_t network = 0;
  int32_t vertex = 0;
  int32_t limit = 0;
  int32_t direction = 0;
  int32_t dimension = 0;

  // The order here is the order of the values in the line: the second sample below stands for "C 9
  // NEIG 4 [17,0,2] (34)", that is network 4, vertex 17, no limit, direction 2 and 34 vertices.
  static constexpr auto kFields =
      LogFields(fields::Start('C', &NeighboursLog::result), fields::Int(&NeighboursLog::network),
                fields::Open('[', ","), fields::Int(&NeighboursLog::vertex),
                fields::Int(&NeighboursLog::limit), fields::Int(&NeighboursLog::direction),
                fields::Close(']'), fields::Dim(&NeighboursLog::dimension));
  OMREX_LOG_FIELDS(NeighboursLog);
  static std::vector<NeighboursLog> Samples() { return {{2, 1, 1, 1, 1, 3}, {9, 4, 17, 0, 2, 34}}; }
};

// "<C or V> r NEIS N S [limit,direction] (n)".
struct ClusterNeighboursLog {
  static constexpr std::string_view kKeyword = "NEIS";
  // 'C' when the distances went into partitions, 'V' when they went into vectors;
  // RunClusterNeighbours turns it back into the asVectors argument.
  char letter = 'C';
  // The run makes one object per usable cluster member, but the line holds a single number: that
  // of the last object made.
  int32_t result = 0;
  int32_t network = 0;
  int32_t cluster = 0;
  int32_t limit = 0;
  int32_t direction = 0;
  int32_t dimension = 0;
  // A member because fields::Head binds the keyword through a member pointer. It stands last with
  // a default, so the brace lists in Samples and KNeighbours can leave it out.
  std::string keyword = std::string(kKeyword);

  static constexpr auto kFields = LogFields(
      fields::Head(&ClusterNeighboursLog::letter, &ClusterNeighboursLog::result,
                   &ClusterNeighboursLog::keyword),
      fields::Int(&ClusterNeighboursLog::network), fields::Int(&ClusterNeighboursLog::cluster),
      fields::Open('[', ","), fields::Int(&ClusterNeighboursLog::limit),
      fields::Int(&ClusterNeighboursLog::direction), fields::Close(']'),
      fields::Dim(&ClusterNeighboursLog::dimension));
  OMREX_LOG_FIELDS(ClusterNeighboursLog);
  static std::vector<ClusterNeighboursLog> Samples() {
    return {{'C', 4, 1, 1, 0, 1, 6}, {'V', 12, 2, 3, 5, 2, 100}};
  }
  // Ties the letters of the network and the cluster to the fields with their numbers.
  // NeighboursLog has no such table, and ReplayNeighbours maps its network by hand.
  static constexpr LogObject<ClusterNeighboursLog> kObjects[] = {
      {'N', &ClusterNeighboursLog::network}, {'S', &ClusterNeighboursLog::cluster}};
};

// "V r DISTRDISTCLS N S (n)".
struct ClusterDistributionLog {
  static constexpr std::string_view kKeyword = "DISTRDISTCLS";
  int32_t result = 0;
  int32_t network = 0;
  int32_t cluster = 0;
  int32_t dimension = 0;

  static constexpr auto kFields = LogFields(fields::Start('V', &ClusterDistributionLog::result),
                                            fields::Int(&ClusterDistributionLog::network),
                                            fields::Int(&ClusterDistributionLog::cluster),
                                            fields::Dim(&ClusterDistributionLog::dimension));
  OMREX_LOG_FIELDS(ClusterDistributionLog);
  static std::vector<ClusterDistributionLog> Samples() { return {{3, 1, 1, 3}, {8, 2, 5, 40}}; }
  static constexpr LogObject<ClusterDistributionLog> kObjects[] = {
      {'N', &ClusterDistributionLog::network}, {'S', &ClusterDistributionLog::cluster}};
};

// "N r DIAMETER N (n)" and "V r DISTRDISTALL N (n)".
constexpr std::string_view kDiameterKeyword = "DIAMETER";
constexpr std::string_view kDistributionKeyword = "DISTRDISTALL";

// Vertices are numbered from 1, so vl needs dimen + 1 slots. A network of 0 vertices passes, and
// the callers must cope with n == 0; a refusal here shows no message.
bool UsableNetwork(const net1* N) {
  return N && N->dimen >= 0 && N->vl.size() >= static_cast<size_t>(N->dimen) + 1;
}

// An empty string stands for a number outside 1..dimen and for a vertex without a label record, so
// report lines can be built for unlabelled networks without a test at each call.
std::string VertexLabelOf(const net1& N, int32_t v) {
  if (v < 1 || v > N.dimen || static_cast<size_t>(v) >= N.vd.size() || !N.vd[static_cast<size_t>(v)])
    return "";
  return N.vd[static_cast<size_t>(v)]->id;
}

// Objects of bytes each, count of them, within the memory still available.
bool FitsInMemory(long double count, long double bytes) {
  // A negative figure sets no bound and lets the work go on. The product is taken in long double
  // because count times bytes can pass the range of 32-bit integers: 100,000 starts of 8,000,008
  // bytes are about 8e11.
  const int64_t available = AvailableMemory();
  if (available < 0 || count * bytes <= static_cast<long double>(available)) return true;
  return WarnAndFail("Not enough memory!");
}

// The question before searches from every one of many vertices: true to go on.
bool GoOnWithLargeWork(int64_t starts) {
  // A count equal to the limit still runs without a question.
  const int limit = Options().LargeNetworkLimit;
  if (starts <= limit) return true;
  // The question offers to cancel, so the answer is inverted: Yes gives false and stops the
  // command.
  return !AskYesNo("Network has more than " + IntStr(limit) +
                   " vertices - Operation may take some time. Cancel operation?");
}

// nearbyint follows the current rounding mode; in the default one ties go to the even number, so a
// share of 0.125 gives 12 and 0.375 gives 38.
int RoundedPercent(double share) { return static_cast<int>(std::nearbyint(share * 100)); }

// ---------------------------------------------------------------- menu and replay

struct ItemMode {
  std::string_view item;
  uint8_t mode;
};
// The names must match those in kVertexItems and kClusterItems. An item added there but not here
// runs as ModeAll without any notice.
constexpr ItemMode kItemModes[] = {
    {"Input2", ModeIn},  {"Output3", ModeOut},  {"All3", ModeAll},   // from a vertex
    {"Input29", ModeIn}, {"Output31", ModeOut}, {"All35", ModeAll},  // from a cluster
};

uint8_t ModeOfItem(std::string_view item) {
  for (const ItemMode& m : kItemModes)
    if (m.item == item) return m.mode;
  return ModeAll;
}

// Must stay equal to the name in kVertexMemory, which gives the remembered vertex its starting
// value of 1.
constexpr std::string_view kRememberedVertex = "kneighbours1";

// The dialog in front of k-Neighbours from one vertex.
bool AskKNeighbours(CommandRun& run) {
  // The direction is stored in LineDirection before the network is checked or the dialog opens, so
  // the choice stays even when the user then cancels.
  const uint8_t mode = ModeOfItem(run.item);
  LineDirection = mode;
  const net1* N = CurrentNetwork;
  if (!UsableNetwork(N)) return false;
  const int32_t n = N->dimen;
  const char* word = mode == ModeIn ? "Input" : mode == ModeOut ? "Output" : "All";
  int32_t vertex = CommandMemory().Tag(kRememberedVertex);
  // The remembered vertex may come from a larger network: 50 remembered and 34 vertices now gives
  // 1 as the proposal.
  if (vertex > n) vertex = 1;
  std::vector<std::string> values = {IntStr(vertex), "0"};
  int32_t limit = 0;
  // Asks until both values are good or the user cancels. The typed values stay in the list, so
  // after a warning the dialog opens again with them.
  while (true) {
    if (!InputQuery1(std::string(word) + " k-Neighbours",
                     {"Selected Vertex", "Maximum Distance (0: No limit)"}, values))
      return false;
    std::string label;
    int32_t code = 0;
    // The text may be a number or a label. The range test on the next line is made besides the
    // code, since the vertex goes on to index arrays of n + 1 entries.
    FindVertexByLabel(values[0], label, vertex, code);
    if (code != 0 || vertex < 1 || vertex > n) {
      ShowWarning(kBadVertex);
      continue;
    }
    // Puts the vertex that was found back into the field, so if the limit is then refused, the
    // dialog shows the full label or number and not the part that was typed.
    values[0] = label.empty() ? IntStr(vertex) : label;
    if (!TryValInt(values[1], limit) || limit < 0) {
      ShowWarning(kBadLimit);
      continue;
    }
    break;
  }
  // Remembered once both inputs have passed, so a cancelled dialog leaves the former vertex in
  // place.
  CommandMemory().SetTag(kRememberedVertex, vertex);
  return KNeighbours(vertex, limit, false, mode);
}

// k-Neighbours from Vertices in Cluster: partitions or vectors, then the distance.
bool AskKNeighboursFromCluster(CommandRun& run) {
  const uint8_t mode = ModeOfItem(run.item);
  LineDirection = mode;
  const bool asVectors = AskYesNo("Store results as Vectors not as Partitions?");
  int32_t limit = 0;
  // A negative distance is not refused here as it is in the one-vertex dialog; KNeighbours runs it
  // as no limit.
  if (!InputInteger("Maximal distance from vertices", " Distance (0 - No limit):", limit))
    return false;
  // Vertex 0 selects the cluster form of KNeighbours, which reads its start vertices from
  // CurrentCluster.
  if (!KNeighbours(0, limit, asVectors, mode)) return false;
  MainSelectorSet& s = MainSelectors();
  if (asVectors)
    RefreshVectorList(CurrentVector, s.Vector);
  else
    RefreshPartitionList(CurrentPartition, s.Clustering, true);
  return true;
}

// The network is mapped first because the vertex check below reads CurrentNetwork, and the
// direction is accepted before it is narrowed to uint8_t. While a macro plays, the user is asked
// for the vertex, with the one from the line passed in; leaving that question ends the line
// through EndLine.
bool ReplayNeighbours(MacroLine& line, const MacroSlotOffsets& o) {
  NeighboursLog a;
  NeighboursLog::Parse(line, a);
  if (!MapObject('N', a.network, o.firstNetwork)) return false;
  if (!LineDirectionOffered(line, a.direction)) return false;
  LineDirection = static_cast<uint8_t>(a.direction);
  if (PlayingMacro && !InputVertexOfNetwork(a.vertex, "Select vertex")) return EndLine();
  // The line names one vertex of the network (0, the cluster form's, is not one); any
  // limit runs (one below 0, which the dialog refuses, is no limit, as 0 is).
  if (a.vertex < 1 || a.vertex > CurrentNetwork->dimen) return RefuseLineValue(line, kBadVertex);
  return KNeighbours(a.vertex, a.limit, false, static_cast<uint8_t>(a.direction));
}

// Serves both NEIS records. The network and cluster numbers are not used here, since KNeighbours
// works on CurrentNetwork and CurrentCluster; the line contributes the limit, the direction and,
// by its letter, the kind of result.
bool RunClusterNeighbours(const ClusterNeighboursLog& a, MacroLine& line) {
  if (!LineDirectionOffered(line, a.direction)) return false;
  LineDirection = static_cast<uint8_t>(a.direction);
  return KNeighbours(0, a.limit, a.letter == 'V', static_cast<uint8_t>(a.direction));
}

bool AskDiameter(CommandRun&) { return Diameter(); }

// The flag is a template argument so that each form has its own plain function to put in kRecords.
template <bool fromCluster>
bool AskDistribution(CommandRun&) {
  return DistanceDistribution(fromCluster);
}

// Takes nothing from the line: DistanceDistribution reads the current network and cluster, and its
// other figures are results.
template <bool fromCluster>
bool RunDistribution() {
  return DistanceDistribution(fromCluster);
}

// FromNetworkLog carries its keyword as a value, so the samples are given here with this command's
// own. Result and network are the same number, as Diameter writes them, because it makes no new
// object.
bool CheckInfoLog(std::string& failure) {
  const FromNetworkLog samples[] = {{'N', std::string(kDiameterKeyword), 3, 3, 34},
                                    {'N', std::string(kDiameterKeyword), 1, 1, 0}};
  return LogSamplesCheck<FromNetworkLog>(samples, failure);
}

// The letter is 'V' and the result has its own number, apart from the network's, since this
// command makes a vector.
bool CheckDistributionLog(std::string& failure) {
  const FromNetworkLog samples[] = {{'V', std::string(kDistributionKeyword), 2, 1, 34},
                                    {'V', std::string(kDistributionKeyword), 7, 3, 1}};
  return LogSamplesCheck<FromNetworkLog>(samples, failure);
}

constexpr std::string_view kVertexItems[] = {"Input2", "Output3", "All3"};
constexpr MenuItemStart kVertexMemory[] = {{"kneighbours1", 1}};
constexpr std::string_view kClusterItems[] = {"Input29", "Output31", "All35"};
constexpr std::string_view kDiameterItems[] = {"LongestShortest1"};
constexpr std::string_view kDiameterConstants[] = {"Diameter"};
constexpr std::string_view kDistributionItems[] = {"AllVertices1"};
constexpr std::string_view kClusterDistributionItems[] = {"FromVerticesinCluster1"};
// The order is that of ReportedConstants: DistanceDistribution puts the average in [1] and the
// largest distance in [2]. Swapping either side would mislabel the values.
constexpr std::string_view kDistributionConstants[] = {"Average path length", "Diameter"};

// NEIS stands twice because its lines start with 'V' or 'C' according to the kind of result. The
// menu items and the dialog hang on the 'V' record, where the user picks the kind; the 'C' record
// serves replay and the log check.
const CommandRecord kRecords[] = {
    {.keyword = NeighboursLog::kKeyword,
     .letter = 'C',
     .items = kVertexItems,
     .ask = AskKNeighbours,
     .replay = ReplayNeighbours,
     .memory = kVertexMemory,
     .logCheck = LogArgsCheck<NeighboursLog>},
    {.keyword = ClusterNeighboursLog::kKeyword,
     .letter = 'V',
     .items = kClusterItems,
     .ask = AskKNeighboursFromCluster,
     .replay = ReplayLog<ClusterNeighboursLog, RunClusterNeighbours>,
     .logCheck = LogArgsCheck<ClusterNeighboursLog>},
    {.keyword = ClusterNeighboursLog::kKeyword,
     .letter = 'C',
     .replay = ReplayLog<ClusterNeighboursLog, RunClusterNeighbours>,
     .logCheck = LogArgsCheck<ClusterNeighboursLog>},
    {.keyword = kDiameterKeyword,
     .letter = 'N',
     .items = kDiameterItems,
     .ask = AskDiameter,
     .replay = ReplayLog<FromNetworkLog, RunWorker<Diameter>, kFromNetworkObjects>,
     .constants = kDiameterConstants,
     .logCheck = CheckInfoLog},
    {.keyword = kDistributionKeyword,
     .letter = 'V',
     .items = kDistributionItems,
     .ask = AskDistribution<false>,
     .replay = ReplayLog<FromNetworkLog, RunDistribution<false>, kFromNetworkObjects>,
     .constants = kDistributionConstants,
     .logCheck = CheckDistributionLog},
    {.keyword = ClusterDistributionLog::kKeyword,
     .letter = 'V',
     .items = kClusterDistributionItems,
     .ask = AskDistribution<true>,
     .replay = ReplayLog<ClusterDistributionLog, RunDistribution<true>>,
     .constants = kDistributionConstants,
     .logCheck = LogArgsCheck<ClusterDistributionLog>},
};

}  // namespace

// With v >= 1 it makes one partition of distances from v; with v < 1 it makes one partition or
// vector for each cluster member that lies in the network. asVectors counts in the cluster form
// alone. The checks come before BeginReport, so a refused call opens no report. Vertices not
// reached within the limit hold Unreached.
bool KNeighbours(int32_t v, int32_t maxDistance, bool asVectors, uint8_t mode) {
  const net1* N = CurrentNetwork;
  if (!UsableNetwork(N)) return false;
  const int32_t n = N->dimen;
  // A limit below 0 means no limit, as 0 does; the log keeps the limit that was given.
  const int32_t givenLimit = maxDistance;
  // The search would treat a negative limit as none anyway, but the tag below tests for 0: without
  // this line a limit of -3 would be named "-3-All" and not "Complete-All".
  if (maxDistance < 0) maxDistance = 0;
  if (v >= 1 && v > n) return WarnAndFail(kBadVertex);
  const skupina* S = CurrentCluster;
  if (v < 1) {
    if (!S || !S->k) return WarnAndFail("Network and nonempty Cluster needed.");
    // Counts the members inside 1..n, as a cluster may hold numbers beyond this network. With none
    // left the command ends without a message.
    int64_t starts = 0;
    ForEachMember(S->k, [&](int32_t u) { starts += u >= 1 && u <= n; });
    if (starts == 0) return false;
    // Each result has n + 1 slots, of 8 bytes in a vector and 4 in a partition: 1000 starts in a
    // network of 999,999 vertices need 8e9 bytes as vectors and 4e9 as partitions. Asked
    // beforehand, so the run does not stop halfway with part of the objects made.
    if (!FitsInMemory(static_cast<long double>(starts), (n + 1.0L) * (asVectors ? 8 : 4)))
      return false;
  }
  BeginReport("k-Neighbours");
  // Limit 3 with ModeIn gives "3-Input ", so the object's name reads "5. 3-Input neighbours of
  // vertex 7 in N2 (34)".
  const std::string tag = (maxDistance == 0 ? std::string("Complete") : IntStr(maxDistance)) +
                          (mode == ModeIn ? "-Input " : mode == ModeOut ? "-Output " : "-All ");
  // One index serves the searches from all starts, and the shared pointer keeps it alive until the
  // function returns.
  const std::shared_ptr<const AdjacencyIndex> index = Adjacency(*N);
  auto label = [&](int32_t number, int32_t u) {
    return IntStr(number) + ". " + tag + "neighbours of vertex " + IntStr(u) + " in N" +
           IntStr(N->oznaka_tabele) + " (" + IntStr(n) + ")";
  };
  if (v >= 1) {
    // The search writes straight into the partition, whose p must have n + 1 entries; with fewer,
    // BreadthFirstDistances returns without writing.
    clu1* P = NewPartition(PartitionList, CurrentPartition, n, true);
    BreadthFirstDistances(*index, v, mode, maxDistance, P->p);
    P->vsebina = label(P->oznaka_tabele, v);
    WriteSessionLog(NeighboursLog{P->oznaka_tabele, N->oznaka_tabele, v, givenLimit, mode, n}.Format());
    EndReport();
    return true;
  }
  const double start = NowSeconds();
  int64_t done = 0;
  int32_t last = 0;
  // The search writes 32-bit integers and a vector holds doubles, so the vector form needs this
  // buffer in between. One is enough for all starts, because each search first resets entries
  // 1..n.
  std::vector<int32_t> dist(asVectors ? static_cast<size_t>(n) + 1 : 0);
  ForEachMember(S->k, [&](int32_t u) {
    if (u >= 1 && u <= n) {
      if (asVectors) {
        vec* V = NewVector(VectorList, CurrentVector, n);
        BreadthFirstDistances(*index, u, mode, maxDistance, dist);
        for (int32_t w = 1; w <= n; ++w) V->p[static_cast<size_t>(w)] = dist[static_cast<size_t>(w)];
        V->vsebina = label(V->oznaka_tabele, u);
        last = V->oznaka_tabele;
      } else {
        clu1* P = NewPartition(PartitionList, CurrentPartition, n, true);
        BreadthFirstDistances(*index, u, mode, maxDistance, P->p);
        P->vsebina = label(P->oznaka_tabele, u);
        last = P->oznaka_tabele;
      }
    }
    // Members outside the network count too, because the percentage is taken of S->dimen and not
    // of the usable starts.
    ++done;
    if (ProgressDue())
      ReportLine(IntStr(RoundedPercent(static_cast<double>(done) / S->dimen)) +
                 "% finished. Time spent: " + ElapsedTimeText(NowSeconds() - start).substr(0, 50));
  });
  // One line covers the whole run: replaying it searches from the cluster again and makes the full
  // set of objects.
  WriteSessionLog(ClusterNeighboursLog{asVectors ? 'V' : 'C', last, N->oznaka_tabele,
                                       S->oznaka_tabele, givenLimit, mode, n}
                      .Format());
  EndReport();
  return true;
}

namespace {

// How far a search from many starts is: the starts done of all of them, and the time left
// at the pace so far (a batch run goes on however long that is).
std::string StartsDoneLine(int64_t done, int64_t total, double elapsed) {
  return StepsDoneLine(done, total, "starts done", elapsed);
}

}  // namespace

// Searches from each vertex along out-lines and keeps the longest distance found; pairs without a
// path do not count. For the arcs 1 to 2 and 2 to 3 the result is 2, from 1 to 3, although 3
// reaches nothing.
bool Diameter() {
  const net1* N = CurrentNetwork;
  if (!UsableNetwork(N)) return false;
  const int32_t n = N->dimen;
  // Set before the question, so a cancelled run does not leave the value of an earlier command
  // behind; with n == 0 it also stays so.
  ReportedConstants[1] = -MissingValue;
  if (!GoOnWithLargeWork(n)) return false;
  BeginReport("Searching the longest shortest path in " + N->vsebina);
  const double start = NowSeconds();
  const std::shared_ptr<const AdjacencyIndex> index = Adjacency(*N);
  // Without pair counts the search and its workers skip the arrays by distance.
  EccentricitySearch search(*index, false);
  // Progress comes before the start vertex of each thousand, so the starts run a thousand
  // at a time between the lines.
  std::vector<int32_t> starts;
  // The body moves v to the start of the next run. For n = 2500 the runs are 1..999, 1000..1999
  // and 2000..2500, with progress lines at 1000 and 2000.
  for (int32_t v = 1; v <= n;) {
    if (v % 1000 == 0) {
      ReportLine(IntStr(RoundedPercent(static_cast<double>(v) / n)) + "% finished. From " +
                 VertexLabelOf(*N, search.from()) + "(" + IntStr(search.from()) + ") to " +
                 VertexLabelOf(*N, search.to()) + "(" + IntStr(search.to()) + ") is distance " +
                 IntStr(search.largest()) + ".");
      ReportLine(" Time spent:  " + ElapsedTimeText(NowSeconds() - start).substr(0, 50));
      // v itself has not been searched yet, hence v - 1 starts done.
      ReportLine(StartsDoneLine(v - 1, n, NowSeconds() - start));
    }
    const int32_t stop = std::min(n, (v / 1000 + 1) * 1000 - 1);
    starts.resize(static_cast<size_t>(stop - v + 1));
    std::iota(starts.begin(), starts.end(), v);
    // The search object carries its best pair from run to run, and the runs must come in ascending
    // order for the first of equally distant starts to be the one reported.
    search.Run(starts);
    v = stop + 1;
  }
  if (n > 0) {
    // At least 0 here, since a start that reaches nothing still has distance 0 to itself.
    ReportedConstants[1] = search.largest();
    ReportLine(" ");
    ReportLine("           Result:   ");
    ReportLine(" The longest shortest path from " + VertexLabelOf(*N, search.from()) + " (" +
               IntStr(search.from()) + ") to " + VertexLabelOf(*N, search.to()) + " (" +
               IntStr(search.to()) + "). Diameter is " + IntStr(search.largest()) + ".");
  }
  WriteSessionLog(FromNetworkLog{'N', std::string(kDiameterKeyword), N->oznaka_tabele, N->oznaka_tabele, n}.Format());
  EndReport();
  return true;
}

// Counts the ordered pairs at each distance from the starts, which are all vertices or the
// cluster's members, and stores them in a new vector whose entry d is the count at distance d. The
// average and the largest distance go to the report and to ReportedConstants.
bool DistanceDistribution(bool fromCluster) {
  const net1* N = CurrentNetwork;
  if (!UsableNetwork(N)) return false;
  const int32_t n = N->dimen;
  const skupina* S = CurrentCluster;
  if (fromCluster && (!S || !S->k)) return WarnAndFail("Network and nonempty Cluster needed.");
  // The starts with their place in the cluster (members outside 1..n passed over).
  std::vector<int32_t> starts, place;
  if (fromCluster) {
    // Counts skipped members as well: with 34 vertices, the cluster 3, 40, 7 gives the starts 3, 7
    // at the places 1, 3. The progress share divides the place by the size of the whole cluster.
    int32_t k = 0;
    ForEachMember(S->k, [&](int32_t u) {
      ++k;
      if (u < 1 || u > n) return;
      starts.push_back(u);
      place.push_back(k);
    });
  } else {
    starts.resize(static_cast<size_t>(n));
    std::iota(starts.begin(), starts.end(), 1);
  }
  // The question depends on the number of starts, so a small cluster in a large network runs
  // without it.
  if (!GoOnWithLargeWork(static_cast<int64_t>(starts.size()))) return false;
  BeginReport(fromCluster ? "Distribution of Distances from Vertices in Cluster"
                          : "Distribution of Distances");
  const double start = NowSeconds();
  const std::shared_ptr<const AdjacencyIndex> index = Adjacency(*N);
  EccentricitySearch search(*index, true);
  // Starts run in chunks; between chunks a progress line when one is due.
  constexpr size_t kChunk = 4096;
  // 4096 is a multiple of the 64 starts that the search handles together, so no group is cut short
  // except at the end of the list.
  for (size_t first = 0; first < starts.size(); first += kChunk) {
    const size_t count = std::min(kChunk, starts.size() - first);
    search.Run(std::span<const int32_t>(starts).subspan(first, count));
    if (ProgressDue()) {
      const size_t lastDone = first + count - 1;
      const double share = fromCluster ? static_cast<double>(place[lastDone]) / S->dimen
                                       : static_cast<double>(starts[lastDone]) / n;
      ReportLine(IntStr(RoundedPercent(share)) + "% finished. Time spent: " +
                 ElapsedTimeText(NowSeconds() - start).substr(0, 50));
      ReportLine(StartsDoneLine(static_cast<int64_t>(first + count),
                                static_cast<int64_t>(starts.size()), NowSeconds() - start));
    }
  }
  const std::vector<uint64_t>& counts = search.counts();
  // For the arcs 1 to 2 and 2 to 3, counts[1] is 2 and counts[2] is 1, so D is 2, reachable 3 and
  // sum 1*2 + 2*1 = 4, an average of 1.33333. D ends as the last distance with a pair, because d
  // ascends.
  int32_t D = 0;
  uint64_t reachable = 0, sum = 0;
  for (size_t d = 1; d < counts.size(); ++d) {
    if (counts[d] == 0) continue;
    D = static_cast<int32_t>(d);
    reachable += counts[d];
    sum += counts[d] * d;
  }
  // The vector is as long as the largest distance; with no reachable pair D is 0 and no entry is
  // filled.
  vec* V = NewVector(VectorList, CurrentVector, D);
  for (int32_t d = 1; d <= D; ++d) V->p[static_cast<size_t>(d)] = static_cast<double>(counts[static_cast<size_t>(d)]);
  // Widened before the multiplication: already 100,000 * 99,999 does not fit in 32 bits.
  const int64_t pairs = static_cast<int64_t>(n) * (n > 0 ? n - 1 : 0);
  ReportLine(" Number of unreachable pairs: " + Int64Str(pairs - static_cast<int64_t>(reachable)));
  // No reachable pair: the average is taken as 0.
  const double average = reachable > 0 ? static_cast<double>(sum) / static_cast<double>(reachable) : 0.0;
  ReportLine(" Average distance among reachable pairs: " + RealStr(average, 0, 5));
  ReportedConstants[1] = average;
  ReportedConstants[2] = D;
  if (!starts.empty()) {
    // When no start reaches another vertex, both are the first start and D is 0.
    const int32_t u = search.from(), w = search.to();
    // The label record of vertex 1 decides the form of the line for both vertices; without it the
    // numbers stand alone, with no empty label before them.
    if (N->vd.size() > 1 && N->vd[1])
      ReportLine(" The most distant vertices: " + VertexLabelOf(*N, u) + " (" + IntStr(u) +
                 ") and " + VertexLabelOf(*N, w) + " (" + IntStr(w) + "). Distance is " +
                 IntStr(D) + ".");
    else
      ReportLine(" The most distant vertices: " + IntStr(u) + " and " + IntStr(w) +
                 ". Distance is " + IntStr(D) + ".");
  }
  if (fromCluster) {
    WriteSessionLog(ClusterDistributionLog{V->oznaka_tabele, N->oznaka_tabele, S->oznaka_tabele, n}.Format());
    V->vsebina = ObjectLabel(V->oznaka_tabele,
                             "Distribution of Distances in N" + IntStr(N->oznaka_tabele) +
                                 " for vertices in Cluster" + IntStr(S->oznaka_tabele),
                             D);
  } else {
    WriteSessionLog(FromNetworkLog{'V', std::string(kDistributionKeyword), V->oznaka_tabele, N->oznaka_tabele, n}.Format());
    V->vsebina = ObjectLabel(V->oznaka_tabele,
                             "Distribution of Distances in N" + IntStr(N->oznaka_tabele), D);
  }
  EndReport();
  return true;
}

// The table has static storage, so the span stays valid for as long as the program runs.
std::span<const CommandRecord> DistanceCommands() { return kRecords; }

}  // namespace omrex

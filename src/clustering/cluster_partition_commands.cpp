// Clusters and partitions into each other (MPAR, BINCLS, CLSADJ, CLREPR).
#include "clustering/cluster_partition_commands.h"

#include <algorithm>
#include <limits>
#include <string>
#include <unordered_set>
#include <vector>

#include "model/core/constants.h"
#include "model/core/program_state.h"
#include "model/replay/log_fields.h"
#include "model/core/intervals.h"
#include "model/core/memory_status.h"
#include "model/core/objects.h"
#include "model/core/random.h"
#include "model/core/sorting.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

// A null cluster gives an empty list, which lets a caller collect the members before it tests the
// pointer.
std::vector<int32_t> Members(const skupina* S) {
  std::vector<int32_t> m;
  if (S) ForEachMember(S->k, [&](int32_t v) { m.push_back(v); });
  return m;
}

// "C c MPAR S (n)".
struct FromClusterLog {
  static constexpr std::string_view kKeyword = "MPAR";
  int32_t result = 0;
  int32_t cluster = 0;
  int32_t dimension = 0;
  static constexpr auto kFields =
      LogFields(fields::Start('C', &FromClusterLog::result), fields::Int(&FromClusterLog::cluster),
                fields::Dim(&FromClusterLog::dimension));
  OMREX_LOG_FIELDS(FromClusterLog);
  static std::vector<FromClusterLog> Samples() { return {{2, 1, 6}, {1, 3, 12}}; }
  static constexpr LogObject<FromClusterLog> kObjects[] = {{'S', &FromClusterLog::cluster}};
};

// "C c BINCLS C S (n)".
struct BinarizeLog {
  // The keyword is followed by the partition and then the cluster, the reverse of CLSADJ below.
  static constexpr std::string_view kKeyword = "BINCLS";
  int32_t result = 0;
  int32_t partition = 0;
  int32_t cluster = 0;
  int32_t dimension = 0;
  static constexpr auto kFields =
      LogFields(fields::Start('C', &BinarizeLog::result), fields::Int(&BinarizeLog::partition),
                fields::Int(&BinarizeLog::cluster), fields::Dim(&BinarizeLog::dimension));
  OMREX_LOG_FIELDS(BinarizeLog);
  static std::vector<BinarizeLog> Samples() { return {{2, 1, 1, 6}, {4, 3, 2, 9}}; }
  static constexpr LogObject<BinarizeLog> kObjects[] = {{'C', &BinarizeLog::partition},
                                                        {'S', &BinarizeLog::cluster}};
};

// "S s CLSADJ S C [list] (size)".
struct AdjustLog {
  static constexpr std::string_view kKeyword = "CLSADJ";
  int32_t result = 0;
  int32_t cluster = 0;
  int32_t partition = 0;
  // The text carries its own brackets, as the samples show, and may hold single values, ranges and
  // an open end.
  std::string list;
  int32_t size = 0;
  static constexpr auto kFields =
      LogFields(fields::Start('S', &AdjustLog::result), fields::Int(&AdjustLog::cluster),
                fields::Int(&AdjustLog::partition), fields::List(&AdjustLog::list),
                fields::Dim(&AdjustLog::size));
  OMREX_LOG_FIELDS(AdjustLog);
  static std::vector<AdjustLog> Samples() { return {{2, 1, 1, "[1]", 2}, {3, 2, 4, "[1-3,6,10-*]", 0}}; }
  static constexpr LogObject<AdjustLog> kObjects[] = {{'S', &AdjustLog::cluster},
                                                      {'C', &AdjustLog::partition}};
};

// "S s CLREPR C (size)".
struct RepresentativesLog {
  static constexpr std::string_view kKeyword = "CLREPR";
  int32_t result = 0;
  int32_t partition = 0;
  // Zero is a valid size, as the second sample shows: a partition may have no class that yields a
  // representative.
  int32_t size = 0;
  static constexpr auto kFields = LogFields(fields::Start('S', &RepresentativesLog::result),
                                            fields::Int(&RepresentativesLog::partition),
                                            fields::Dim(&RepresentativesLog::size));
  OMREX_LOG_FIELDS(RepresentativesLog);
  static std::vector<RepresentativesLog> Samples() { return {{1, 1, 3}, {2, 4, 0}}; }
  static constexpr LogObject<RepresentativesLog> kObjects[] = {{'C', &RepresentativesLog::partition}};
};

constexpr const char* kDimensionTooSmall = "Dimension of partition must be at least 1.";

}  // namespace

// Marks the cluster's members with 1 in a new partition of n vertices. n need not fit the cluster:
// with n = 5 and members 2, 5 and 9, vertices 2 and 5 get 1 and 9 is left out.
bool PartitionFromCluster(int32_t n) {
  const skupina* S = CurrentCluster;
  if (!S) return false;
  if (!ValidDimension(n)) return WarnAndFail(kDimensionTooSmall);
  const int64_t fits = CountThatFits(AvailableMemory(), static_cast<int64_t>(sizeof(int32_t)));
  // A negative count sets no limit, so the size is then not tested.
  if (fits >= 0 && n > fits) {
    return WarnAndFail("Not enough memory for a partition of " + IntStr(n) + " vertices.");
  }
  BeginReport("Making Partition from Cluster");
  const int32_t cluster = S->oznaka_tabele;
  const std::vector<int32_t> members = Members(S);
  clu1* C = NewPartition(PartitionList, CurrentPartition, n, true);
  // The range test protects the array, since a cluster may hold numbers above n. Only ones are
  // written; the other entries keep the value the new partition starts with.
  for (int32_t v : members)
    if (v >= 1 && v <= n) C->p[static_cast<size_t>(v)] = 1;
  C->vsebina = ObjectLabel(C->oznaka_tabele, "From cluster " + IntStr(cluster), n);
  WriteSessionLog(FromClusterLog{C->oznaka_tabele, cluster, n}.Format());
  EndReport();
  return true;
}

// The cluster's members are read as class numbers here, not as vertices. With cluster {2,4} and
// partition values 2, 3, 4, 2, the result is 1, 0, 1, 1.
bool BinarizePartitionByCluster() {
  const skupina* S = CurrentCluster;
  const clu1* P = CurrentPartition;
  if (!S || !P) return WarnAndFail("Cluster and Partition needed.");
  BeginReport("Binarizing Partition");
  const std::vector<int32_t> members = Members(S);
  // A set makes the test for each vertex independent of the cluster's size and absorbs repeated
  // members.
  const std::unordered_set<int32_t> classes(members.begin(), members.end());
  const int32_t n = P->dimen, part = P->oznaka_tabele, cluster = S->oznaka_tabele;
  // This call makes the new partition current, while P still points to the old one. The loop has
  // to read the classes through P, not through CurrentPartition.
  clu1* C = NewPartition(PartitionList, CurrentPartition, n, true);
  for (int32_t i = 1; i <= n; ++i)
    if (classes.count(P->p[static_cast<size_t>(i)])) C->p[static_cast<size_t>(i)] = 1;
  C->vsebina =
      ObjectLabel(C->oznaka_tabele,
                  "Binarized C" + IntStr(part) + " according to Cluster" + IntStr(cluster), n);
  WriteSessionLog(BinarizeLog{C->oznaka_tabele, part, cluster, n}.Format());
  EndReport();
  return true;
}

// Value k of the partition belongs to the k-th member of the cluster, not to vertex k. With
// members 3, 7, 9, values 1, 2, 1 and the list [1], the new cluster holds 3 and 9.
bool AdjustClusterToPartition(const std::string& list) {
  const skupina* old = CurrentCluster;
  const clu1* P = CurrentPartition;
  const std::vector<int32_t> members = Members(old);
  // The partition must have exactly one value per member. The number of members really collected
  // is compared, not the size stored in the cluster.
  if (!old || !P || members.empty() || static_cast<size_t>(P->dimen) != members.size()) {
    return WarnAndFail("Nonempty Cluster and Partition of its members needed.");
  }
  const IntervalList intervals(list);
  const int32_t oldNumber = old->oznaka_tabele;
  // Made even when no value matches the list; the cluster is then empty with size 0. The old
  // members were copied above, so the change of the current cluster does not disturb the loop.
  skupina* S = NewCluster(ClusterList, CurrentCluster);
  // members counts from 0 and the partition from 1, hence the k + 1 below.
  for (size_t k = 0; k < members.size(); ++k)
    if (intervals.Contains(P->p[k + 1])) {
      AppendMember(S->k, members[k]);
      // Kept in step with each append, because the label and the log line take the size from here.
      ++S->dimen;
    }
  S->vsebina = ObjectLabel(S->oznaka_tabele,
                           "Cluster S" + IntStr(oldNumber) + " adjusted to Partition C" +
                               IntStr(P->oznaka_tabele) + " " + list,
                           S->dimen);
  WriteSessionLog(AdjustLog{S->oznaka_tabele, oldNumber, P->oznaka_tabele, list, S->dimen}.Format());
  return true;
}

// Walks the vertices in random order and keeps the first one met of each class, so chance decides
// which vertex represents it. With classes 1, 1, 2, 0 and the order 2, 4, 3, 1, vertex 2 stands
// for class 1, 4 is passed over, 3 stands for class 2, and 1 comes too late.
bool ClusterRepresentatives() {
  const clu1* P = CurrentPartition;
  if (!P) return false;
  BeginReport("Making Cluster");
  const int32_t n = P->dimen;
  std::vector<int32_t> order;
  // Has to come before the permutation is drawn, as it prepares the random numbers used there.
  Randomize();
  RandomPermutation(order, n);
  std::unordered_set<int32_t> taken;
  std::vector<int32_t> chosen;
  for (int32_t k = 1; k <= n; ++k) {
    const int32_t v = order[static_cast<size_t>(k)];
    const int32_t c = P->p[static_cast<size_t>(v)];
    // Classes of 0 or less and those from MissingValue - 1 up get no representative. The insertion
    // comes last, so only valid classes are recorded, and its second part is true just the first
    // time a class is seen.
    if (c > 0 && c < MissingValue - 1 && taken.insert(c).second) chosen.push_back(v);
  }
  // The vertices were collected in random order; the cluster gets them ascending.
  std::sort(chosen.begin(), chosen.end());
  skupina* S = NewCluster(ClusterList, CurrentCluster);
  for (int32_t v : chosen) AppendMember(S->k, v);
  // The size is set once from the finished list, which has no duplicates because each vertex is
  // visited once.
  S->dimen = static_cast<int32_t>(chosen.size());
  S->vsebina =
      ObjectLabel(S->oznaka_tabele,
                  "Cluster Representatives from Partition C" + IntStr(P->oznaka_tabele), S->dimen);
  WriteSessionLog(RepresentativesLog{S->oznaka_tabele, P->oznaka_tabele, S->dimen}.Format());
  EndReport();
  return true;
}

namespace {

bool AskFromCluster(CommandRun&) {
  int32_t n = 1;
  // A number below 1 repeats the question with that number still shown as the default; cancelling
  // is the only other way out. The current cluster is tested later, in PartitionFromCluster.
  while (true) {
    if (!InputInteger("Dimension of partition", "Input dimension of partition", n)) return false;
    if (n >= 1) break;
  }
  return PartitionFromCluster(n);
}

// The dimension is the partition's: one the menu's question would take (at least 1), or
// the line is refused.
bool ReplayFromCluster(const FromClusterLog& a, MacroLine& line) {
  // Works on a copy, since the recorded line is const and a played macro may change the dimension.
  int32_t n = a.dimension;
  if (PlayingMacro && !InputInteger("Dimension of Partition", "Input dimension of Partition", n))
    return EndLine();
  // Applies to the recorded value and to one just typed, so neither can reach the worker below 1.
  if (!LineValuesWithin(line, {n}, IntRange{1, std::numeric_limits<int32_t>::max()},
                        kDimensionTooSmall))
    return false;
  return PartitionFromCluster(n);
}

// The menu handler only adapts the signature; the command takes everything from the current
// cluster and partition.
bool AskBinarize(CommandRun&) { return BinarizePartitionByCluster(); }
bool AskRepresentatives(CommandRun&) { return ClusterRepresentatives(); }
// A played macro asks a list that holds "?" ("Select clusters"), as MCLS does.
bool ReplayAdjust(AdjustLog& a) {
  // The answer replaces the recorded list, so both the selection and the new log line use it.
  if (!AskClusterListIfPlaying(a.list)) return false;
  return AdjustClusterToPartition(a.list);
}

constexpr std::string_view kFromClusterItems[] = {"MakePartition1"};
constexpr std::string_view kBinarizeItems[] = {"BinarizePartition1"};
constexpr std::string_view kRepresentativeItems[] = {"PutRepresentativestoCluster1"};

// CLSADJ has neither menu items nor an ask handler, so within this table it runs only from a log
// line. BINCLS and CLREPR replay through workers without parameters, which use the current objects
// rather than the recorded numbers.
const CommandRecord kRecords[] = {
    {.keyword = FromClusterLog::kKeyword,
     .letter = 'C',
     .items = kFromClusterItems,
     .ask = AskFromCluster,
     .replay = ReplayLog<FromClusterLog, ReplayFromCluster>,
     .logCheck = LogArgsCheck<FromClusterLog>},
    {.keyword = BinarizeLog::kKeyword,
     .letter = 'C',
     .items = kBinarizeItems,
     .ask = AskBinarize,
     .replay = ReplayLog<BinarizeLog, RunWorker<BinarizePartitionByCluster>>,
     .logCheck = LogArgsCheck<BinarizeLog>},
    {.keyword = AdjustLog::kKeyword,
     .letter = 'S',
     .replay = ReplayLog<AdjustLog, ReplayAdjust>,
     .logCheck = LogArgsCheck<AdjustLog>},
    {.keyword = RepresentativesLog::kKeyword,
     .letter = 'S',
     .items = kRepresentativeItems,
     .ask = AskRepresentatives,
     .replay = ReplayLog<RepresentativesLog, RunWorker<ClusterRepresentatives>>,
     .logCheck = LogArgsCheck<RepresentativesLog>},
};

}  // namespace

// The table has static storage, so the returned span stays valid while the program runs.
std::span<const CommandRecord> ClusterPartitionCommands() { return kRecords; }

}  // namespace omrex

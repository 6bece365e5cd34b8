// The commands Shrink Vector, Extract SubVector and Count, Min-Max Vector.
#include <algorithm>
#include <functional>
#include <iterator>

#include "analysis/cluster_vectors.h"
#include "analysis/cluster_vectors_commands.h"
#include "model/core/program_state.h"
#include "model/replay/command_record.h"
#include "model/replay/log_fields.h"
#include "model/commands/partition_commands.h"
#include "model/commands/vector_common.h"
#include "model/core/intervals.h"
#include "model/core/memory_status.h"
#include "model/core/objects.h"
#include "model/replay/replay_record.h"
#include "model/session/command_memory.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/session/selectors.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

const std::string kSameDimensions = "Partition and Vector must be of same dimensions!";

// "V r SHRV v c [keep,kind] (m)".
struct ShrinkVectorLog {
  static constexpr std::string_view kKeyword = "SHRV";
  int32_t result = 0;
  int32_t vector = 0;
  int32_t partition = 0;
  // Read as a signed number, since a negative cluster number may be given, as in the second
  // sample.
  int32_t keep = 0;
  // The number of a ShrinkKind, 1 to 5; kFields gives the same limits for the line.
  int32_t kind = 1;
  // The number of entries in the shrunk vector, not the dimension of the source.
  int32_t dimension = 0;

  static constexpr auto kFields =
      LogFields(fields::Start('V', &ShrinkVectorLog::result), fields::Int(&ShrinkVectorLog::vector),
                fields::Int(&ShrinkVectorLog::partition), fields::Open('[', ","),
                fields::SignedInt(&ShrinkVectorLog::keep), fields::Int(&ShrinkVectorLog::kind, 1, 5),
                fields::Close(']'), fields::Dim(&ShrinkVectorLog::dimension));
  OMREX_LOG_FIELDS(ShrinkVectorLog);
  static std::vector<ShrinkVectorLog> Samples() {
    return {{4, 1, 2, 0, 2, 5}, {1, 3, 1, -2, 5, 12}, {2, 1, 1, 7, 1, 3}};
  }
  static constexpr LogObject<ShrinkVectorLog> kObjects[] = {
      {'V', &ShrinkVectorLog::vector}, {'C', &ShrinkVectorLog::partition}};
};

// "V r EXTV v c [list] (m)".
struct ExtractSubVectorLog {
  static constexpr std::string_view kKeyword = "EXTV";
  int32_t result = 0;
  int32_t vector = 0;
  int32_t partition = 0;
  // Kept with its square brackets: AskExtract adds them, and the same text goes into the label and
  // the log line.
  std::string list;
  int32_t dimension = 0;

  static constexpr auto kFields = LogFields(
      fields::Start('V', &ExtractSubVectorLog::result), fields::Int(&ExtractSubVectorLog::vector),
      fields::Int(&ExtractSubVectorLog::partition), fields::List(&ExtractSubVectorLog::list),
      fields::Dim(&ExtractSubVectorLog::dimension));
  OMREX_LOG_FIELDS(ExtractSubVectorLog);
  static std::vector<ExtractSubVectorLog> Samples() {
    return {{3, 1, 1, "[1-3,6]", 12}, {2, 4, 2, "[0,10-*]", 0}};
  }
  static constexpr LogObject<ExtractSubVectorLog> kObjects[] = {
      {'V', &ExtractSubVectorLog::vector}, {'C', &ExtractSubVectorLog::partition}};
};

// "C q INFPARVEC c v (a)" with the vector, "C q INFPAR c (a)" without.
struct CountByClusterLog {
  // With the vector, without it.
  static constexpr std::string_view kKeywords[] = {"INFPARVEC", "INFPAR"};
  int32_t result = 0;
  int32_t partition = 0;
  // Also decides the keyword: any number other than 0 makes Format write INFPARVEC.
  int32_t vector = 0;  // 0: INFPAR
  int32_t dimension = 0;

  // Written out: the keyword says whether there is a vector, which its number decides.
  std::string Format() const {
    // The samples end in "INFPARVEC 1 3 (7)" and "INFPAR 2 (0)": without a vector its number is
    // left out, not written as 0.
    return LogLineStart('C', result, kKeywords[vector ? 0 : 1]) + " " + IntStr(partition) +
           (vector ? " " + IntStr(vector) : "") + " (" + IntStr(dimension) + ")";
  }
  static bool Parse(MacroLine& line, CountByClusterLog& out) {
    out.result = line.RecordedNumber();
    out.partition = line.Int();
    // The keyword decides whether there is one more number to read. Reading it for INFPAR as well
    // would take the dimension for the vector.
    out.vector = line.Keyword() == kKeywords[0] ? line.Int() : 0;
    out.dimension = line.Int();
    return true;
  }
  static std::vector<CountByClusterLog> Samples() { return {{2, 1, 3, 7}, {1, 2, 0, 0}}; }
  bool operator==(const CountByClusterLog&) const = default;
  static constexpr LogObject<CountByClusterLog> kObjects[] = {
      {'C', &CountByClusterLog::partition},
      {'V', &CountByClusterLog::vector, ObjectRole::CurrentIfAny}};
};

// A partition of dimension 0 passes as long as p has its unused element 0.
bool UsablePartition(const clu1* C) {
  return C && C->dimen >= 0 && static_cast<int64_t>(C->p.size()) > C->dimen;
}

// V and C current, usable and of one dimension; else the warning and false.
bool SameDimensions(const vec* V, const clu1* C) {
  // The dimensions are compared last, after both objects have been found usable.
  if (vecops::IsUsable(V) && UsablePartition(C) && V->dimen == C->dimen) return true;
  return WarnAndFail(kSameDimensions);
}

// The words carry their own spaces, since ShrinkVector puts them straight between "Shrinking" and
// "in V".
const char* KindWord(ShrinkKind kind) {
  switch (kind) {
    case ShrinkKind::Sum: return " [Sum] ";
    case ShrinkKind::Mean: return " [Mean] ";
    case ShrinkKind::Min: return " [Min] ";
    case ShrinkKind::Max: return " [Max] ";
    case ShrinkKind::Median: return " [Median] ";
  }
  return " ";
}

// Makes a new vector from values[1..m], so values must hold at least m + 1 elements. The label
// starts with the number of the new vector, which is why the texts passed in begin with a full
// stop.
vec& VectorResult(const std::vector<double>& values, int32_t m, const std::string& labelText) {
  vec& r = vecops::NewResult(m);
  std::copy(values.begin() + 1, values.begin() + m + 1, r.p.begin() + 1);
  r.vsebina = IntStr(r.oznaka_tabele) + labelText + " (" + IntStr(m) + ")";
  return r;
}

}  // namespace

// Numbers the entries from the partition, computes a value for each and stores them as a new
// vector. Cluster keep is the one whose vertices stay single.
bool ShrinkVector(int32_t keep, ShrinkKind kind) {
  // The source is held in a local pointer, so the label and the log line still name it if making
  // the result changes the current vector.
  const vec* V = CurrentVector;
  const clu1* C = CurrentPartition;
  if (!SameDimensions(V, C)) return false;
  // The kind may come from a cast integer, so values outside the enumeration are refused before
  // any report is opened.
  if (static_cast<int32_t>(kind) < 1 || static_cast<int32_t>(kind) > 5) return false;
  const int32_t n = C->dimen;
  BeginReport("Shrinking Vector");
  const ShrinkEntries e = ShrinkVectorEntries(C->p, n, keep);
  const std::vector<double> values = ShrinkVectorValues(V->p, n, e, kind);
  const vec& r = VectorResult(values, e.entries,
                              std::string(". Shrinking") + KindWord(kind) + "in V" +
                                  IntStr(V->oznaka_tabele) + " vertices determined by C" +
                                  IntStr(C->oznaka_tabele) + " [" + IntStr(keep) + "]");
  // The logged dimension is the number of entries: classes 5, 0, 5, 2, -1 with keep 0 log 4, not
  // 5.
  WriteSessionLog(ShrinkVectorLog{r.oznaka_tabele, V->oznaka_tabele, C->oznaka_tabele, keep,
                                  static_cast<int32_t>(kind), e.entries}
                      .Format());
  EndReport();
  return true;
}

bool ExtractSubVector(const std::string& list) {
  const vec* V = CurrentVector;
  const clu1* C = CurrentPartition;
  if (!SameDimensions(V, C)) return false;
  const int32_t n = C->dimen;
  BeginReport("Extracting SubVector");
  const IntervalList selected(list);
  // Starts with an unused element 0, so the kept values are numbered from 1 in vertex order, and
  // the count below is the size less one. Clusters 1, 4, 3, 6 with values 10, 20, 30, 40 and the
  // list [1-3,6] give 10, 30, 40 and m = 3. When nothing is selected, m is 0 and an empty vector
  // is still made.
  std::vector<double> values{0.0};
  for (int32_t v = 1; v <= n; ++v)
    if (selected.Contains(C->p[static_cast<size_t>(v)])) values.push_back(V->p[static_cast<size_t>(v)]);
  const int32_t m = static_cast<int32_t>(values.size()) - 1;
  const vec& r = VectorResult(values, m,
                              ". Extracting from V" + IntStr(V->oznaka_tabele) +
                                  " vertices determined by C" + IntStr(C->oznaka_tabele) + " " +
                                  list);
  WriteSessionLog(
      ExtractSubVectorLog{r.oznaka_tabele, V->oznaka_tabele, C->oznaka_tabele, list, m}.Format());
  EndReport();
  return true;
}

// Makes a partition of cluster sizes and, when a fitting vector is current, two vectors with the
// largest and smallest values. All refusals come before the report and the first object.
bool CountMinMaxByPartition() {
  const clu1* K = CurrentPartition;
  if (!UsablePartition(K)) return WarnAndFail("Partition (and Vector of equal size) needed.");
  const vec* V = CurrentVector;
  const int32_t n = K->dimen;
  // An unusable vector or one of another dimension is no error here: the command then only counts.
  const bool withVector = vecops::IsUsable(V) && V->dimen == n;
  // The results are sized by the highest cluster number, which one stray value can make
  // huge: check the size before allocating.
  const int32_t a = HighestCluster(K->p, n);
  // Per cluster this is one int32_t count, plus two doubles when there is a vector: 4 + 8 + 8 =
  // 20. The widening to 64 bits comes before the multiplication, which could overflow 32 bits for
  // a large cluster number.
  const int64_t bytes = (static_cast<int64_t>(a) + 1) * (withVector ? 20 : 4);
  const int64_t available = AvailableMemory();
  if (available >= 0 && bytes > available / 2) {
    return WarnAndFail("Not enough memory for " + IntStr(a) + " clusters.");
  }
  // Asks only when the number is above one million and its tenth, in whole numbers, exceeds the
  // dimension; a no leaves everything as it was.
  if (a > 1000000 && a / 10 > n &&
      !AskYesNo("Highest cluster number (" + IntStr(a) + ") is much larger than dimension (" +
                IntStr(n) + "). Continue?"))
    return false;
  BeginReport("Count, Min-Max Vector");
  const ClusterCounts counts = CountByCluster(K->p, n, withVector ? &V->p : nullptr);
  clu1& Q = *NewPartition(PartitionList, CurrentPartition, a, true);
  // The counts are stored as cluster numbers of a new partition, where position c holds the size
  // of cluster c.
  std::copy(counts.count.begin() + 1, counts.count.end(), Q.p.begin() + 1);
  const std::string k = IntStr(K->oznaka_tabele);
  Q.vsebina = ObjectLabel(Q.oznaka_tabele, "Number of vertices in clusters of C" + k, a);
  if (withVector) {
    const std::string v = IntStr(V->oznaka_tabele);
    const int32_t vector = V->oznaka_tabele;
    // The maximum is made first and the minimum second; neither number is logged, only that of the
    // partition Q.
    VectorResult(counts.max, a, ". Max in V" + v + " according to C" + k);
    VectorResult(counts.min, a, ". Min in V" + v + " according to C" + k);
    WriteSessionLog(CountByClusterLog{Q.oznaka_tabele, K->oznaka_tabele, vector, a}.Format());
  } else {
    // The 0 makes Format write INFPAR.
    WriteSessionLog(CountByClusterLog{Q.oznaka_tabele, K->oznaka_tabele, 0, a}.Format());
  }
  EndReport();
  return true;
}

namespace {

// ---------------------------------------------------------------- menu handlers

constexpr std::string_view kClusterListItem = "Partition2";

// Sum, Mean, Min, Max and Median, by the item clicked.
constexpr std::string_view kShrinkItems[] = {"Sum2", "a1", "Min3", "Max4", "Median2"};

bool AskShrink(CommandRun& run) {
  const auto* item = std::find(std::begin(kShrinkItems), std::end(kShrinkItems), run.item);
  if (item == std::end(kShrinkItems)) return false;
  const auto kind = static_cast<ShrinkKind>(item - std::begin(kShrinkItems) + 1);
  // The proposed answer is 0, which keeps the vertices of cluster 0 single and shrinks the other
  // valid clusters.
  int32_t keep = 0;
  if (!InputInteger("Do no shrink selected cluster", "Select cluster that will not be shrunk",
                    keep))
    return false;
  return ShrinkVector(keep, kind);
}

// The list remembered by SubNetwork Induced by Union of Selected Clusters, not stored back.
bool AskExtract(CommandRun&) {
  std::string list = CommandMemory().Hint(kClusterListItem);
  if (!AskClusterList("Select clusters", "Example: 1-3,6,10-15", list)) return false;
  // The brackets are added here, so that a list from the dialog has the same form as one read from
  // a log line.
  return ExtractSubVector("[" + list + "]");
}

bool AskCount(CommandRun&) {
  // Without a fitting vector the command makes only a partition, so the vector list is refreshed
  // only if the current vector is another one afterwards.
  const kazvec before = CurrentVector;
  if (!CountMinMaxByPartition()) return false;
  if (CurrentVector != before) RefreshVectorList(CurrentVector, MainSelectors().Vector);
  return true;
}

// ---------------------------------------------------------------- replay

// Their refusal of a partition and a vector of different dimensions ends the run; a
// method that no item offers (Sum 1 .. Median 5) refuses the line as it is read, and the run
// goes on.
bool RunShrink(const ShrinkVectorLog& a) {
  // EndLine is called only when the command has returned false.
  return ShrinkVector(a.keep, static_cast<ShrinkKind>(a.kind)) || EndLine();
}

bool RunExtract(const ExtractSubVectorLog& a) { return ExtractSubVector(a.list) || EndLine(); }

// The numbers in the line are not read here: whether the vector takes part is decided again from
// the current objects.
bool RunCount(const CountByClusterLog&) {
  return CountMinMaxByPartition();
}

template <class A>
constexpr CommandLogCheck kCheck = LogArgsCheck<A>;

constexpr std::string_view kExtractItems[] = {"Extract2"};
constexpr std::string_view kCountItems[] = {"MinMaxVector1"};

// One shrink record covers five menu items, which AskShrink tells apart by name. INFPAR has no
// item of its own, because the menu item of INFPARVEC runs both forms and the current vector
// decides which keyword is logged.
const CommandRecord kRecords[] = {
    {.keyword = ShrinkVectorLog::kKeyword,
     .letter = 'V',
     .items = kShrinkItems,
     .ask = AskShrink,
     .replay = ReplayLog<ShrinkVectorLog, RunShrink>,
     .logCheck = kCheck<ShrinkVectorLog>},
    {.keyword = ExtractSubVectorLog::kKeyword,
     .letter = 'V',
     .items = kExtractItems,
     .ask = AskExtract,
     .replay = ReplayLog<ExtractSubVectorLog, RunExtract>,
     .logCheck = kCheck<ExtractSubVectorLog>},
    {.keyword = CountByClusterLog::kKeywords[0],
     .letter = 'C',
     .items = kCountItems,
     .ask = AskCount,
     .replay = ReplayLog<CountByClusterLog, RunCount>,
     .logCheck = kCheck<CountByClusterLog>},
    {.keyword = CountByClusterLog::kKeywords[1],
     .letter = 'C',
     .replay = ReplayLog<CountByClusterLog, RunCount>,
     .logCheck = kCheck<CountByClusterLog>},
};

}  // namespace

std::span<const CommandRecord> ClusterVectorCommands() { return kRecords; }

}  // namespace omrex

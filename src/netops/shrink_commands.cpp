// Operations > Network + Partition > Shrink Network and Operations > Network + Hierarchy >
// Shrink Network: the shrunk network, its vertex data, labels and log lines, around the
// algorithms of shrink.h.
#include <memory>
#include <string>
#include <vector>

#include "model/commands/hierarchy.h"
#include "model/commands/network_command.h"
#include "model/core/hierarchy_nodes.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/files/network_reader.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "netops/products.h"
#include "netops/shrink.h"
#include "netops/shrink_commands.h"
#include "netops/simplify.h"
#include "netops/simplify_commands.h"

namespace omrex {
namespace {

constexpr std::string_view kShrinkKeyword = "SHR";
constexpr std::string_view kShrinkByPermutationKeyword = "SHRID";
constexpr std::string_view kShrinkByHierarchyKeyword = "SHRH";

constexpr const char* kCannotShrink = "Cannot Shrink.";
constexpr const char* kHierarchyTooBig = "Number in hierarchy to big!";
constexpr const char* kBadClusterValue =
    "Cluster numbers must be between 0 and 999999997 to shrink a network.";
constexpr const char* kSelectKept = "Select Cluster that will not be Shrunk.";
constexpr const char* kDensityRange = "Input Minimun Density of Lines [0..1].";
constexpr const char* kSimpleQuestion =
    "Shrinking works OK if graph is simple. Do you want to make it simple?";
constexpr const char* kEmptyDescription = " empty x_fact 0.01 y_fact 0.01";

std::string MinimumWarning() {
  return "Input Minimum Number of Lines between Clusters [1.." + IntStr(MaxLineCount) + "].";
}

// The density text of labels: empty unless the type is 10, then x 6 wide with 3 decimals;
// the log line writes x so that it reads back as the same value.
std::string DensityLabel(int32_t mode, double x) { return mode == -10 ? RealStr(x, 6, 3) : ""; }
std::string DensityLog(int32_t mode, double x) { return mode == -10 ? PadLeft(LogReal(x, 3), 6) : ""; }

bool ValidMode(int32_t mode) { return (mode >= 1 && mode < MaxLineCount) || (mode <= -1 && mode >= -10); }

// "N r SHR s C [m x,q,j] (n)" (SHRID without the partition), j = 1 when the partition of the
// new vertices was made, 2 otherwise.
struct ShrinkLog {
  bool byPermutation = false;
  int32_t result = 0;
  int32_t source = 0;
  int32_t partition = 0;
  int32_t mode = 1;
  double density = 0.0;
  int32_t kept = 0;
  int32_t kind = 2;
  int32_t dimension = 0;

  // Written out: only one mode has a density.
  OMREX_LOG_ARGS(ShrinkLog);
};

std::string ShrinkLog::Format() const {
  std::string params = byPermutation ? std::string() : " " + IntStr(partition);
  params += " [" + IntStr(mode) + " " + DensityLog(mode, density) + "," + IntStr(kept) + "," +
            IntStr(kind) + "]";
  return NetworkLogLine(result, byPermutation ? kShrinkByPermutationKeyword : kShrinkKeyword,
                        source, params, dimension);
}
// The mode is read with its sign (a block type is written as -t); -10 is followed by x. The
// kind j is written 1 (a partition of the new vertices too) or 2; replay reads any number
// but 1 as 2.
bool ShrinkLog::Parse(MacroLine& line, ShrinkLog& out) {
  out.byPermutation = line.Keyword() == kShrinkByPermutationKeyword;
  out.result = line.RecordedNumber();
  out.source = line.Int();
  out.partition = out.byPermutation ? 0 : line.Int();
  out.mode = line.Int();
  out.density = out.mode == -10 ? line.Real() : 0.0;
  out.kept = line.Int();
  out.kind = line.Int();
  out.dimension = line.Int();
  return true;
}
std::vector<ShrinkLog> ShrinkLog::Samples() {
  return {{false, 5, 1, 2, 1, 0.0, 0, 1, 12},  {false, 6, 5, 3, -10, 0.3, 1, 1, 12},
          {false, 6, 5, 3, 2, 0.0, 1, 2, 12},  {true, 4, 1, 0, 3, 0.0, 2, 1, 9},
          {false, 9, 2, 1, -10, 0.125, 0, 2, 40}, {false, 3, 1, 1, -4, 0.0, 7, 1, 5}};
}

// "N r SHRH s H [m x] (n)".
struct ShrinkHierarchyLog {
  int32_t result = 0;
  int32_t source = 0;
  int32_t hierarchy = 0;
  int32_t mode = 1;
  double density = 0.0;
  int32_t dimension = 0;

  // Written out: only one mode has a density.
  OMREX_LOG_ARGS(ShrinkHierarchyLog);
  static constexpr LogObject<ShrinkHierarchyLog> kObjects[] = {
      {'N', &ShrinkHierarchyLog::source}, {'H', &ShrinkHierarchyLog::hierarchy}};
};

std::string ShrinkHierarchyLog::Format() const {
  return NetworkLogLine(result, kShrinkByHierarchyKeyword, source,
                        " " + IntStr(hierarchy) + " [" + IntStr(mode) + DensityLog(mode, density) + "]",
                        dimension);
}
bool ShrinkHierarchyLog::Parse(MacroLine& line, ShrinkHierarchyLog& out) {
  out.result = line.RecordedNumber();
  out.source = line.Int();
  out.hierarchy = line.Int();
  out.mode = line.Int();
  out.density = out.mode == -10 ? line.Real() : 0.0;
  out.dimension = line.Int();
  return true;
}
std::vector<ShrinkHierarchyLog> ShrinkHierarchyLog::Samples() {
  return {{7, 1, 1, 1, 0.0, 20}, {3, 2, 4, -10, 0.5, 8}, {3, 2, 4, -2, 0.0, 8}};
}

// The name a cluster of a hierarchy takes: the name of the topmost Close node on the way
// from the node with the cluster's id up to the root; empty when there is none.
std::string ClosedNodeName(const hier* H, int32_t id) {
  if (!H || !H->k) return {};
  kaza found = nullptr;
  FindHierNodeById(H->k->naprej, found, id);
  std::string name;
  for (kaza x = found; x; x = x->nazaj)
    if (x->tip == 1) name = x->ime;
  return name;
}

// The vertex data of the shrunk network and its first-mode size. A vertex that is not
// shrunk keeps its record; a cluster gets a new one at the centroid of its members (the
// further coordinates averaged as far as its first member's reach), named "#" and its first
// member's label (the Close node's name for hierarchies), or empty for a Cut node; a
// cluster of one member takes that member's label and description; a border vertex is drawn
// empty. The members are summed in vertex order, as the member order of each cluster is.
void BuildVertexData(const net1& source, net1& result, const ShrinkClusters& c,
                     const ShrinkNumbering& s, const hier* H, bool report, double start) {
  const int32_t n = source.dimen, n2 = s.vertices;
  std::vector<int32_t> first(static_cast<size_t>(n2) + 1, 0), size(static_cast<size_t>(n2) + 1, 0);
  for (int32_t v = 1; v <= n; ++v) {
    const int32_t w = s.newOf[static_cast<size_t>(v)];
    if (first[static_cast<size_t>(w)] == 0) first[static_cast<size_t>(w)] = v;
    ++size[static_cast<size_t>(w)];
  }
  // The first members at one of the first dimen2 places of the member order.
  result.dimen2 = 0;
  if (source.dimen2 > 0) {
    int64_t place = 1;
    for (int32_t w = 1; w <= n2; ++w) {
      if (place <= source.dimen2) ++result.dimen2;
      place += size[static_cast<size_t>(w)];
    }
  }
  auto shrunk = [&](int32_t v) { return c.value[static_cast<size_t>(v)] != 0 || c.Border(v); };
  // Sums of the coordinates of the new vertices that get records of their own.
  struct Sum {
    double x = 0, y = 0, z = 0;
    std::vector<double> koord;
  };
  std::vector<int32_t> slot(static_cast<size_t>(n2) + 1, -1);
  std::vector<Sum> sums;
  for (int32_t w = 1; w <= n2; ++w)
    if (shrunk(first[static_cast<size_t>(w)])) {
      slot[static_cast<size_t>(w)] = static_cast<int32_t>(sums.size());
      sums.emplace_back();
    }
  static const datav kDefault;
  for (int32_t v = 1; v <= n; ++v) {
    if (report && (v & 0xffff) == 0 && ProgressDue())
      ReportProgress(100.0 * v / n, 7, "% shrinking vertices finished. Time spent: ", start);
    const int32_t w = s.newOf[static_cast<size_t>(v)];
    if (slot[static_cast<size_t>(w)] < 0) continue;
    const datav& d = source.vd[static_cast<size_t>(v)] ? *source.vd[static_cast<size_t>(v)] : kDefault;
    Sum& sum = sums[static_cast<size_t>(slot[static_cast<size_t>(w)])];
    sum.x += d.x;
    sum.y += d.y;
    sum.z += d.z;
    if (v == first[static_cast<size_t>(w)]) {
      sum.koord = d.koord;
    } else {
      const size_t k = std::min(sum.koord.size(), d.koord.size());
      for (size_t i = 0; i < k; ++i) sum.koord[i] += d.koord[i];
    }
  }
  const auto emptyDescription = std::make_shared<std::string>(kEmptyDescription);
  const auto newDescription = std::make_shared<std::string>();
  for (int32_t w = 1; w <= n2; ++w) {
    const int32_t v = first[static_cast<size_t>(w)];
    datav* own = source.vd[static_cast<size_t>(v)];
    if (slot[static_cast<size_t>(w)] < 0) {
      SetVertexData(&result, w, own);
      continue;
    }
    const Sum& sum = sums[static_cast<size_t>(slot[static_cast<size_t>(w)])];
    const double members = size[static_cast<size_t>(w)];
    const int32_t value = c.value[static_cast<size_t>(v)];
    const std::string label = own ? own->id : std::string();
    datav* d = NewVertexData();
    d->x = sum.x / members;
    d->y = sum.y / members;
    d->z = sum.z / members;
    d->koord = sum.koord;
    for (double& k : d->koord) k /= members;
    d->opis = newDescription;
    if (value != 0 && members > 1) {
      constexpr int32_t kCut = MissingValue / 10;
      if (kCut - int64_t{value} < kCut / 2) {
        d->opis = emptyDescription;
      } else {
        d->id = "#" + label;
        if (H) {
          const std::string name = ClosedNodeName(H, value);
          if (!name.empty()) d->id = name;
        }
      }
    } else if (value != 0) {
      d->id = label;
      d->opis = own ? own->opis : newDescription;
    }
    if (c.Border(v)) {
      d->id.clear();
      d->opis = emptyDescription;
    }
    SetVertexData(&result, w, d);
  }
  if (report) ReportProgress(100, 7, "% shrinking vertices finished. Time spent: ", start);
}

// The common worker: the shrunk network of N by the cluster values c (after the kept
// cluster was exchanged with 0), with mode m >= 1 or -t. The caller has checked the values
// and the mode. N names the result. restored, when not empty, are the values before the
// exchange, for the partition of the new vertices.
bool ShrinkByClusterNumbers(kaz& N, const ShrinkClusters& c, int32_t mode, double density,
                            bool report, const hier* H, std::vector<int32_t>* newValues,
                            const std::vector<int32_t>* restored) {
  const net1& source = *N;
  const ShrinkNumbering s = NumberShrunkVertices(c, source.dimen);
  if (mode < 0) {
    // The block rules join clusters pairwise: too many clusters are refused before anything.
    const int64_t bound = BlockTypeLineBound(source, c, s);
    if (bound > LinePool::kMaxSlots || !LinesFitInMemory(static_cast<long double>(bound))) {
      return WarnAndFail("Not enough memory for " + Int64Str(bound) + " lines!");
    }
  }
  if (report) BeginReport("Shrinking");
  const double start = NowSeconds();
  std::vector<NewLine> lines;
  if (mode >= 1) {
    ShrinkProgress progress;
    if (report)
      progress = [start](int64_t done, int64_t total) {
        if (ProgressDue())
          ReportProgress(100.0 * static_cast<double>(done) / static_cast<double>(total), 7,
                         "% shrinking lines finished.    Time spent: ", start);
      };
    lines = AggregateShrunkLines(source, c, s, mode, progress);
    if (report) ReportProgress(100, 7, "% shrinking lines finished.    Time spent: ", start);
  } else {
    lines = BlockTypeShrunkLines(source, c, s, -mode, density);
  }
  kaz result = nullptr;
  NewNetwork(result, s.vertices, 0);
  ClearNetworkArrays(result);
  result->mulnet = source.mulnet;
  BuildVertexData(source, *result, c, s, H, report, start);
  AppendLinesInOrder(*result, static_cast<int64_t>(lines.size()),
                     [&](int64_t k, NewLine& out) { out = lines[static_cast<size_t>(k)]; });
  if (newValues && restored) {
    newValues->assign(static_cast<size_t>(s.vertices) + 1, 0);
    for (int32_t v = source.dimen; v >= 1; --v)
      (*newValues)[static_cast<size_t>(s.newOf[static_cast<size_t>(v)])] = (*restored)[static_cast<size_t>(v)];
  }
  if (report) EndReport();
  N = result;
  return true;
}

}  // namespace

bool ShrinkNetwork(kaz& N, const clu1* C, const ShrinkOptions& o, bool byPermutation) {
  if (!N) return false;
  if (!C || C->dimen != N->dimen || C->p.size() <= static_cast<size_t>(N->dimen)) {
    return WarnAndFail(kCannotShrink);
  }
  if (!ValidMode(o.mode)) return WarnAndFail(MinimumWarning());
  if (o.kept < 0) return WarnAndFail(kSelectKept);
  if (o.mode == -10 && !(o.density >= 0 && o.density <= 1)) return WarnAndFail(kDensityRange);
  const int32_t n = N->dimen;
  ShrinkClusters c;
  c.value.assign(static_cast<size_t>(n) + 1, 0);
  for (int32_t v = 1; v <= n; ++v) {
    const int32_t x = C->p[static_cast<size_t>(v)];
    if (x < 0 || x >= MissingValue - 1) return WarnAndFail(kBadClusterValue);
    // The kept cluster and cluster 0 exchange their values.
    c.value[static_cast<size_t>(v)] = x == o.kept ? 0 : x == 0 ? o.kept : x;
  }
  const int32_t src = N->oznaka_tabele, partition = C->oznaka_tabele;
  std::vector<int32_t> newValues;
  if (!ShrinkByClusterNumbers(N, c, o.mode, o.density, o.report, nullptr,
                              o.makePartition ? &newValues : nullptr, &C->p))
    return false;
  const int32_t n2 = N->dimen;
  N->vsebina = NetworkLabel(N->oznaka_tabele, "Shrinking N", src,
                            std::string(byPermutation ? " according to ID" : " according to C") +
                                IntStr(partition) + " [" + IntStr(o.mode) + DensityLabel(o.mode, o.density) +
                                "," + IntStr(o.kept) + "]",
                            n2);
  if (o.log)
    WriteSessionLog(ShrinkLog{byPermutation, N->oznaka_tabele, src, partition, o.mode, o.density,
                              o.kept, o.makePartition ? 1 : 2, n2}
                        .Format());
  if (o.makePartition) {
    kazclu P = NewPartition(PartitionList, CurrentPartition, n2, true);
    for (int32_t w = 1; w <= n2; ++w) P->p[static_cast<size_t>(w)] = newValues[static_cast<size_t>(w)];
    P->vsebina = ObjectLabel(P->oznaka_tabele,
                             "Shrinking C" + IntStr(partition) + " [" + IntStr(o.kept) + "]", n2);
  }
  return true;
}

bool ShrinkByHierarchy(kaz& N, const hier* H, int32_t mode, double density) {
  if (!N || !H) return false;
  if (!ValidMode(mode)) return WarnAndFail(MinimumWarning());
  if (mode == -10 && !(density >= 0 && density <= 1)) return WarnAndFail(kDensityRange);
  const int32_t n = N->dimen;
  std::vector<int32_t> numbers(static_cast<size_t>(n) + 1, 0), marks(static_cast<size_t>(n) + 1, 0);
  if (!NumberVerticesByHierarchy(H, numbers, marks, n)) return WarnAndFail(kHierarchyTooBig);
  ShrinkClusters c;
  c.value = std::move(numbers);
  c.border.assign(static_cast<size_t>(n) + 1, 0);
  for (int32_t v = 1; v <= n; ++v) {
    const int32_t x = c.value[static_cast<size_t>(v)];
    if (x < 0 || x >= MissingValue - 1) return WarnAndFail(kBadClusterValue);
    c.border[static_cast<size_t>(v)] = marks[static_cast<size_t>(v)] == 1;
  }
  const int32_t src = N->oznaka_tabele, h = H->oznaka_tabele;
  if (!ShrinkByClusterNumbers(N, c, mode, density, true, H, nullptr, nullptr)) return false;
  const int32_t n2 = N->dimen;
  N->vsebina = NetworkLabel(N->oznaka_tabele, "Shrinking N", src,
                            " according to H" + IntStr(h) + " [" + IntStr(mode) +
                                DensityLabel(mode, density) + "]",
                            n2);
  WriteSessionLog(ShrinkHierarchyLog{N->oznaka_tabele, src, h, mode, density, n2}.Format());
  return true;
}

// ---------------------------------------------------------------- menu and replay
namespace {

constexpr std::string_view kMinimumItem = "Partition1";   // its Tag: the minimum number of lines
constexpr std::string_view kKeptItem = "Hierarchy2";      // its Tag: the cluster not shrunk
constexpr const char* kPartitionCaption = "Shrinking according to Partition";
constexpr const char* kHierarchyCaption = "Shrinking according to Hierarchy";

// The question before a block type: Yes simplifies N in place (multiple lines summed), and
// for Complete removes its loops too, both logged as those commands log.
void OfferSimplification(kaz& N, int32_t type) {
  if (!AskYesNo(kSimpleQuestion)) return;
  SimplifyNetwork(N, {.mode = MergeRule::Sum});
  if (type == 2) SimplifyNetwork(N, {.loops = true});
}

bool AskShrinkByPartition(kaz& N, bool makePartition) {
  std::vector<std::string> values = {IntStr(CommandMemory().Tag(kMinimumItem)),
                                     IntStr(CommandMemory().Tag(kKeptItem))};
  int32_t m = 1, q = 0;
  if (!AskCheckedFields(kPartitionCaption,
                        {"Minimum Number of Lines between Clusters", "Cluster that will not be Shrunk"},
                        values, [&](const std::vector<std::string>& v) -> std::string {
                          if (!IntegerBetween(v[0], 1, MaxLineCount - 1, m)) return MinimumWarning();
                          if (!IntegerBetween(v[1], 0, MissingValue, q)) return kSelectKept;
                          return {};
                        }))
    return false;
  CommandMemory().SetTag(kMinimumItem, m);
  CommandMemory().SetTag(kKeptItem, q);
  return ShrinkNetwork(N, CurrentPartition,
                       {.mode = m, .kept = q, .density = 0.5, .makePartition = makePartition});
}

bool AskShrinkByPartitionDensity(kaz& N, bool makePartition) {
  const int32_t type = Options().ShrinkConnectionType;
  OfferSimplification(N, type);
  std::vector<std::string> prompts = {"Cluster that will not be Shrunk"};
  std::vector<std::string> values = {IntStr(CommandMemory().Tag(kKeptItem))};
  if (type == 10) {
    prompts.push_back("Minimun Density of Lines");
    values.push_back(RealStr(0.5, 0, 6));
  }
  int32_t q = 0;
  double x = 0.5;
  if (!AskCheckedFields(kPartitionCaption, prompts, values,
                        [&](const std::vector<std::string>& v) -> std::string {
                          if (!IntegerBetween(v[0], 0, MissingValue, q)) return kSelectKept;
                          if (type == 10 && (!TryValDouble(v[1], x) || x < 0 || x > 1))
                            return kDensityRange;
                          return {};
                        }))
    return false;
  CommandMemory().SetTag(kKeptItem, q);
  return ShrinkNetwork(N, CurrentPartition,
                       {.mode = -type, .kept = q, .density = x, .makePartition = makePartition});
}

bool AskShrinkByHierarchy(kaz& N) {
  const int32_t type = Options().ShrinkConnectionType;
  if (type != 0) OfferSimplification(N, type);
  int32_t mode = -type;
  double x = 0.5;
  if (type == 0) {
    if (!AskTagIntegerInRange(kMinimumItem, kHierarchyCaption,
                              "Minimum Number of Lines between Clusters (<" + IntStr(MaxLineCount) + ")",
                              {1, MaxLineCount - 1}, mode))
      return false;
  } else if (type == 10) {
    if (!InputRealInRange(kHierarchyCaption, "Minimun Density of Lines [0..1]", x, {0, 1}))
      return false;
  }
  return ShrinkByHierarchy(N, CurrentHierarchy, mode, x);
}

bool AskShrinkPartition(CommandRun&) {
  if (Options().ShrinkConnectionType != 0) return AskShrinkByPartitionDensity(CurrentNetwork, true);
  return AskShrinkByPartition(CurrentNetwork, true);
}

bool AskShrinkHierarchy(CommandRun&) { return AskShrinkByHierarchy(CurrentNetwork); }

// The mode, density and kept cluster of a replayed line, checked as the dialogs check them.
bool ShrinkValuesOffered(const MacroLine& line, int32_t mode, double density, int32_t kept) {
  if (!ValidMode(mode)) return RefuseLineValue(line, MinimumWarning());
  if (mode == -10 && !LineValuesWithin(line, {density}, RealRange{0, 1}, kDensityRange))
    return false;
  return LineValuesWithin(line, {kept}, IntRange{0, MissingValue}, kSelectKept);
}

bool ReplayShrink(MacroLine& line, const MacroSlotOffsets& o) {
  ShrinkLog a;
  ShrinkLog::Parse(line, a);
  if (!ShrinkValuesOffered(line, a.mode, a.density, a.kept)) return false;
  if (!MapObject('N', a.source, o.firstNetwork)) return false;
  const ShrinkOptions options{.mode = a.mode, .kept = a.kept, .density = a.density,
                              .makePartition = a.kind == 1};
  if (!a.byPermutation) {
    if (!MapObject('C', a.partition, o.firstPartition)) return false;
    return ShrinkNetwork(CurrentNetwork, CurrentPartition, options);
  }
  // The classes of the current permutation stand in for the partition's; the current
  // partition is current again afterwards.
  kazclu saved = CurrentPartition;
  ShrinkNetwork(CurrentNetwork, CurrentPermutation, options, true);
  CurrentPartition = saved;
  return true;
}

bool RunShrinkHierarchy(const ShrinkHierarchyLog& a, MacroLine& line) {
  if (!ShrinkValuesOffered(line, a.mode, a.density, 0)) return false;
  return ShrinkByHierarchy(CurrentNetwork, CurrentHierarchy, a.mode, a.density);
}

constexpr std::string_view kPartitionItems[] = {"Partition1"};
constexpr std::string_view kHierarchyItems[] = {"Hierarchy2"};
constexpr MenuItemStart kMemory[] = {{"Partition1", 1}, {"Hierarchy2", 0}};

const CommandRecord kRecords[] = {
    {.keyword = kShrinkKeyword,
     .letter = 'N',
     .items = kPartitionItems,
     .ask = AskShrinkPartition,
     .replay = ReplayShrink,
     .memory = kMemory,
     .logCheck = LogArgsCheck<ShrinkLog>},
    {.keyword = kShrinkByPermutationKeyword,
     .letter = 'N',
     .replay = ReplayShrink,
     .logCheck = LogArgsCheck<ShrinkLog>},
    {.keyword = kShrinkByHierarchyKeyword,
     .letter = 'N',
     .items = kHierarchyItems,
     .ask = AskShrinkHierarchy,
     .replay = ReplayLog<ShrinkHierarchyLog, RunShrinkHierarchy>,
     .logCheck = LogArgsCheck<ShrinkHierarchyLog>},
};

}  // namespace

std::span<const CommandRecord> ShrinkCommands() { return kRecords; }

}  // namespace omrex

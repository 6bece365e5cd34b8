// Clustering with relational constraint (RELCONSTRAINT), its cuts (CRCTHRES, CRCNUM,
// CRCHIER), the RUN button of its panel and the menu items of Network > Create Hierarchy >
// Clustering with Relational Constraint.
#include "clustering/relational_constraint_commands.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model/commands/hierarchy.h"
#include "model/core/program_state.h"
#include "model/replay/log_fields.h"
#include "model/commands/network_reports.h"
#include "model/core/hierarchy_nodes.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/replay/replay_record.h"
#include "model/session/command_memory.h"
#include "model/session/dialogs.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/session/selectors.h"
#include "model/session/shell.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

// Builds the clustering tree of the current network, cuts it into partitions and turns one of its
// subtrees into a hierarchy, each from a menu item, a panel or a replayed log line. Both ways in
// end in the same functions: the Ask functions check the current objects and prompt for a value,
// the Replay functions take the value from the log line. The tree passes from one command to the
// next through CurrentPartition and its heights through CurrentVector, so the clustering has to
// come before a cut, with its results still selected. A tree over n vertices has dimension 2n - 1,
// and the dimension written to the log is n. kRecords at the end ties keywords, menu items,
// prompts and replays together.
constexpr const char* kNeedTreeAndVector = "Select Partition with tree and Vector with heights/sizes.";
constexpr const char* kNeedTree = "Select Partition with tree.";

// "C c RELCONSTRAINT N [method strategy] (n)": the method and the strategy are those of the
// panel's groups (1 to 3 each).
struct RelConstraintLog {
  static constexpr std::string_view kKeyword = "RELCONSTRAINT";
  // The members stand in the order of the fields on the log line, and the samples and the writing
  // code fill them by position. Swapping two of these int32_t members would still compile and
  // would write wrong numbers.
  int32_t tree = 0;
  int32_t network = 0;
  // The defaults 2 and 3 are Maximum and Tolerant, the same as in RelationalConstraintParams.
  int32_t linkage = 2;
  int32_t strategy = 3;
  int32_t dimension = 0;
  static constexpr auto kFields =
      LogFields(fields::Start('C', &RelConstraintLog::tree),
                fields::Int(&RelConstraintLog::network), fields::Open('['),
                fields::Int(&RelConstraintLog::linkage, 1, 3),
                fields::Int(&RelConstraintLog::strategy, 1, 3),
                fields::Close(']'), fields::Dim(&RelConstraintLog::dimension));
  OMREX_LOG_FIELDS(RelConstraintLog);
  // The first sample reads as tree 1 from network 1 with Maximum and Tolerant over 6 vertices.
  static std::vector<RelConstraintLog> Samples() { return {{1, 1, 2, 3, 6}, {4, 2, 3, 1, 9}}; }
  // Only the object the command reads is listed here. The number of the tree it makes is left out,
  // and the other log structs do the same with their results.
  static constexpr LogObject<RelConstraintLog> kObjects[] = {{'N', &RelConstraintLog::network}};
};

// "C c CRCTHRES C V threshold (n)".
struct ThresholdCutLog {
  static constexpr std::string_view kKeyword = "CRCTHRES";
  int32_t result = 0;
  int32_t tree = 0;
  int32_t heights = 0;
  double threshold = 0.0;
  int32_t dimension = 0;
  static constexpr auto kFields = LogFields(
      fields::Start('C', &ThresholdCutLog::result), fields::Int(&ThresholdCutLog::tree),
      fields::Int(&ThresholdCutLog::heights), fields::Real(&ThresholdCutLog::threshold, 4),
      fields::Dim(&ThresholdCutLog::dimension));
  OMREX_LOG_FIELDS(ThresholdCutLog);
  static std::vector<ThresholdCutLog> Samples() {
    return {{2, 1, 1, 2.5, 6}, {3, 1, 2, 0.123456789, 4}, {4, 2, 1, -1.0, 3}};
  }
  static constexpr LogObject<ThresholdCutLog> kObjects[] = {{'C', &ThresholdCutLog::tree},
                                                            {'V', &ThresholdCutLog::heights}};
};

// "C c CRCNUM C size (n)".
struct SizeCutLog {
  static constexpr std::string_view kKeyword = "CRCNUM";
  int32_t result = 0;
  int32_t tree = 0;
  // Two is the least a merge of two members can hold, and the size item's memory starts from the
  // same value.
  int32_t size = 2;
  int32_t dimension = 0;
  static constexpr auto kFields =
      LogFields(fields::Start('C', &SizeCutLog::result), fields::Int(&SizeCutLog::tree),
                fields::Int(&SizeCutLog::size), fields::Dim(&SizeCutLog::dimension));
  OMREX_LOG_FIELDS(SizeCutLog);
  static std::vector<SizeCutLog> Samples() { return {{2, 1, 2, 6}, {5, 3, 4, 10}}; }
  static constexpr LogObject<SizeCutLog> kObjects[] = {{'C', &SizeCutLog::tree}};
};

// "H h CRCHIER C V node (n)".
struct SubtreeLog {
  static constexpr std::string_view kKeyword = "CRCHIER";
  int32_t result = 0;
  int32_t tree = 0;
  int32_t heights = 0;
  // Numbered as in the tree, 1..2n - 1, while dimension holds n. In the first sample node 11
  // belongs to 6 vertices, since 2 * 6 - 1 = 11, so it is the highest node there.
  int32_t node = 0;
  int32_t dimension = 0;
  static constexpr auto kFields =
      LogFields(fields::Start('H', &SubtreeLog::result), fields::Int(&SubtreeLog::tree),
                fields::Int(&SubtreeLog::heights), fields::Int(&SubtreeLog::node),
                fields::Dim(&SubtreeLog::dimension));
  OMREX_LOG_FIELDS(SubtreeLog);
  static std::vector<SubtreeLog> Samples() { return {{1, 1, 1, 11, 6}, {2, 3, 2, 7, 4}}; }
  static constexpr LogObject<SubtreeLog> kObjects[] = {{'C', &SubtreeLog::tree},
                                                       {'V', &SubtreeLog::heights}};
};

// The size is passed in because one network is labelled with two of them: for 6 vertices the tree,
// heights and sizes say 11 and the permutation says 6.
std::string Of(const net1* N, int64_t size) {
  return " of N" + IntStr(N->oznaka_tabele) + " (" + Int64Str(size) + ")";
}

// The current partition as a clustering tree (with the current vector of its dimension
// when withHeights); false after the warning.
bool CurrentTree(bool withHeights, int32_t& m) {
  const clu1* C = CurrentPartition;
  const vec* V = CurrentVector;
  // The null test comes first because the tree check reads through C. The vector is indexed from
  // 1, so it needs one slot more than its dimension. Nothing here tells heights from sizes: a
  // vector of sizes passes too, and a threshold of 5 then labels the vertices by their highest
  // merged ancestor of at most 5 vertices.
  const bool ok = C && IsClusteringTree(C->p, C->dimen) &&
                  (!withHeights || (V && V->dimen == C->dimen &&
                                    V->p.size() >= static_cast<size_t>(C->dimen) + 1));
  if (!ok) return WarnAndFail(withHeights ? kNeedTreeAndVector : kNeedTree);
  m = C->dimen;
  return true;
}

// The new partition of a cut: values, report, label tail and log.
template <class Log>
void FinishCut(std::vector<int32_t> values, int32_t clusters, const std::string& labelTail, Log log) {
  // Slot 0 of values is unused, so n is one less than the length. The caller has already opened
  // the report, which is closed here. It has also built the label tail and the log from the tree,
  // before NewPartition is handed CurrentPartition.
  const int32_t n = static_cast<int32_t>(values.size()) - 1;
  clu1* R = NewPartition(PartitionList, CurrentPartition, n, true);
  R->p = std::move(values);
  ReportLine(" Number of clusters: " + IntStr(clusters));
  R->vsebina = ObjectLabel(R->oznaka_tabele, "Partition from C" + labelTail, n);
  // The caller leaves result and dimension at 0, because the partition's number exists only once
  // it has been made. A Log type used here must have both members.
  log.result = R->oznaka_tabele;
  log.dimension = n;
  WriteSessionLog(log.Format());
  EndReport();
}

}  // namespace

bool RelationalConstraintClustering(bool undirected, ConstraintLinkage linkage,
                                    ConstraintStrategy strategy) {
  const net1* N = CurrentNetwork;
  // The numeric values serve twice: they are checked, since an enum cast from an integer may hold
  // a value outside 1..3, and they are what the log line stores.
  const int l = static_cast<int>(linkage), s = static_cast<int>(strategy);
  if (!N || N->dimen < 1 || l < 1 || l > 3 || s < 1 || s > 3) return false;
  const int32_t n = N->dimen;
  // Computed in 64 bits, as 2n - 1 can exceed int32_t. The largest n accepted is 1073741823, which
  // gives m = 2147483645; one more vertex gives 2147483647 and is refused. The limit also keeps
  // dim + 1 within range.
  const int64_t m = 2 * static_cast<int64_t>(n) - 1;
  if (m > INT32_MAX - 1) return false;
  const std::string text = ConstraintMethodText(linkage, strategy);
  BeginReport("Clustering with relational constraint " + text);
  const double start = NowSeconds();
  RelationalConstraintParams p{.undirected = undirected, .linkage = linkage, .strategy = strategy,
                               .progress = [&](int64_t finished, int64_t total) {
                                 // The clustering may call this often, so a line is written only
                                 // when ProgressDue allows it. The total is raised to at least 1
                                 // to avoid dividing by zero; 150 nodes finished of 199 are
                                 // reported as 75%.
                                 if (!ProgressDue()) return;
                                 const double pct = 100.0 * static_cast<double>(finished) /
                                                    static_cast<double>(std::max<int64_t>(total, 1));
                                 ReportLine(IntStr(static_cast<int32_t>(std::lround(pct))) +
                                            "% finished. Time spent: " +
                                            ElapsedTimeText(NowSeconds() - start).substr(0, 50));
                               }};
  RelationalConstraintTree t = ClusterWithRelationalConstraint(*N, p);
  const auto dim = static_cast<int32_t>(m);
  clu1* T = NewPartition(PartitionList, CurrentPartition, dim, true);
  T->p = std::move(t.parent);
  // Entries run from 1 to dim, hence dim + 1 slots. The heights and sizes below get the same
  // length, which CurrentTree demands of a vector before a cut.
  T->p.resize(static_cast<size_t>(dim) + 1);
  vec* H = NewVector(VectorList, CurrentVector, dim);
  H->p = std::move(t.height);
  H->p.resize(static_cast<size_t>(dim) + 1);
  clu1* P = NewPartition(PermutationList, CurrentPermutation, n, false);
  P->p = std::move(t.order);
  T->vsebina = ObjectLabel(T->oznaka_tabele,
                           "Clustering with relational constraint (tree) " + text + Of(N, m));
  P->vsebina =
      ObjectLabel(P->oznaka_tabele, "Clustering with relational constraint " + text + Of(N, n));
  H->vsebina = ObjectLabel(H->oznaka_tabele,
                           "Clustering with relational constraint (heights) " + text + Of(N, m));
  vec* S = NewVector(VectorList, CurrentVector, dim);
  S->p = std::move(t.size);
  S->p.resize(static_cast<size_t>(dim) + 1);
  S->vsebina = ObjectLabel(S->oznaka_tabele,
                           "Clustering with relational constraint (size) " + text + Of(N, m));
  // Only the tree's number is logged as a result; the heights, sizes and permutation made with it
  // are not mentioned. Edges or arcs are not logged either, and replay works that out from the
  // network again.
  WriteSessionLog(RelConstraintLog{T->oznaka_tabele, N->oznaka_tabele, l, s, n}.Format());
  EndReport();
  return true;
}

bool PartitionFromClusteringByThreshold(double threshold) {
  int32_t m = 0;
  // The threshold itself is not checked here. A negative one is accepted and matches no merged
  // node, because heights must lie between 0 and the threshold, so every vertex gets 0.
  if (!CurrentTree(true, m)) return false;
  const clu1* C = CurrentPartition;
  const vec* V = CurrentVector;
  BeginReport("Making partition from hierarchical clustering according to threshold value");
  int32_t clusters = 0;
  std::vector<int32_t> values = CutClusteringByThreshold(C->p, V->p, m, threshold, clusters);
  // The tail is put after "Partition from C", so it starts with the tree's bare number.
  FinishCut(std::move(values), clusters,
            IntStr(C->oznaka_tabele) + " and V" + IntStr(V->oznaka_tabele) + " [th=" +
                RealStr(threshold, 0, 2) + "]",
            ThresholdCutLog{0, C->oznaka_tabele, V->oznaka_tabele, threshold, 0});
  return true;
}

bool PartitionFromClusteringBySize(int32_t size) {
  int32_t m = 0;
  if (!CurrentTree(false, m)) return false;
  const clu1* C = CurrentPartition;
  BeginReport("Making partition from  hierarchical clustering according to cluster size");
  int32_t clusters = 0;
  std::vector<int32_t> values = CutClusteringBySize(C->p, m, size, clusters);
  FinishCut(std::move(values), clusters,
            IntStr(C->oznaka_tabele) + " [n=" + IntStr(size) + "]",
            SizeCutLog{0, C->oznaka_tabele, size, 0});
  return true;
}

bool ExtractClusteringSubtree(int32_t node) {
  int32_t m = 0;
  if (!CurrentTree(true, m)) return false;
  // Tested before the report is opened and the hierarchy created, so a refusal leaves neither
  // behind.
  if (node < 1 || node > m) {
    return WarnAndFail("Node " + IntStr(node) + " is not in the clustering tree.");
  }
  const clu1* C = CurrentPartition;
  const vec* V = CurrentVector;
  // The inverse of m = 2n - 1: m = 11 gives 6 vertices, and the merged nodes are 7..11.
  const int32_t n = (m + 1) / 2;
  std::vector<int32_t> first, second;
  ClusteringMembers(C->p, m, first, second);
  BeginReport("Extracting subtree as hierarchy");
  hier* H = NewHierarchy(HierarchyList, CurrentHierarchy);
  H->dimen = n;
  // The node and everything below it, from the top: a merged node's name gets its height,
  // its members become its children.
  std::vector<std::pair<int32_t, kaza>> stack{{node, H->k}};
  while (!stack.empty()) {
    const auto [x, hx] = stack.back();
    stack.pop_back();
    // Vertices have no members and their names get no height.
    if (x <= n) continue;
    hx->ime += " [" + RealStr(V->p[static_cast<size_t>(x)], 0, 2) + "]";
    std::vector<std::pair<int32_t, kaza>> below;
    for (int32_t c : {first[static_cast<size_t>(x)], second[static_cast<size_t>(x)]}) {
      // A valid tree may have merged nodes with fewer than two children, whose missing members are
      // 0.
      if (c == 0) continue;
      // A vertex is named like "v3" and a merged node like "8". The height is added to a merged
      // node's name only when it is taken from the stack itself, giving something like "8 [2.50]".
      kaza child = AddHierNode(hx, HierNodeSpec{.name = c > n ? IntStr(c) : "v" + IntStr(c),
                                                .description = "",
                                                .id = c,
                                                .level = hx->nivo + 1.0,
                                                .nodeType = 0,
                                                .row = 1});
      // Only vertices are put into clusters, each in its own leaf. The merged nodes above get
      // their counts from AddSubtreeVertexCounts, which therefore has to wait until the whole
      // subtree is built.
      if (c <= n) AppendMember(child->cluster, c);
      below.emplace_back(c, child);
    }
    // Pushed in reverse, so that the first member lies on top and is expanded with everything
    // below it before the second.
    stack.insert(stack.end(), below.rbegin(), below.rend());
  }
  AddSubtreeVertexCounts(H->k);
  H->vsebina = ObjectLabel(H->oznaka_tabele,
                           "Hierarchy from C" + IntStr(C->oznaka_tabele) + " and V" +
                               IntStr(V->oznaka_tabele) + " [" + IntStr(node) + "]",
                           n);
  WriteSessionLog(SubtreeLog{H->oznaka_tabele, C->oznaka_tabele, V->oznaka_tabele, node, n}.Format());
  EndReport();
  return true;
}

constexpr const char* kNonEmptyNetwork = "Non-empty Network needed.";

bool RunRelationalConstraintPanel() {
  if (!CurrentNetwork) return false;
  // Without lines nothing can be joined, and the kind check would refuse silently.
  if (!CurrentNetwork->l) return WarnAndFail(kNonEmptyNetwork);
  const int kind = SimpleNetworkKind();
  if (kind == 0) return false;
  const OptionsModel& o = Options();
  // The panel's choices count from 0 and the enums from 1: method 1 becomes 2, Maximum. Clamping
  // first keeps a value outside the groups within the enum, so 7 becomes 2 and then 3, Average. A
  // kind of 1 means all edges, and the other kinds that get this far are taken as arcs.
  return RelationalConstraintClustering(kind == 1,
                                        static_cast<ConstraintLinkage>(std::clamp(o.method, 0, 2) + 1),
                                        static_cast<ConstraintStrategy>(std::clamp(o.Strategy, 0, 2) + 1));
}

namespace {

// Each name is both the menu item and the key of its remembered value, so the prompts, the item
// lists and the starting memory below share one constant.
constexpr const char* kThresholdItem = "Threshold1";
constexpr const char* kSizeItem = "SizeofCluster1";
constexpr const char* kSubtreeItem = "MakeHierarchy2";

// Only opens the panel; nothing is clustered or logged until RunRelationalConstraintPanel is
// called.
bool AskPanel(CommandRun&) {
  if (Shell().showOptionsPanel) Shell().showOptionsPanel("relconst", "Clustering with Constraint");
  return true;
}

// The heights of the merged nodes of the current tree: the smallest non-negative one and
// the largest.
bool AskThreshold(CommandRun&) {
  int32_t m = 0;
  if (!CurrentTree(true, m)) return false;
  const vec* V = CurrentVector;
  // Unused merged nodes carry -1 and must not become the lower end, so lo skips negative values.
  // With heights 1, 2, 4.5, -1 and -1 the range is 1 to 4.5. With nothing but -1, lo stays
  // infinite and becomes 0 below while hi is -1.
  double lo = HUGE_VAL, hi = -HUGE_VAL;
  for (int32_t x = (m + 1) / 2 + 1; x <= m; ++x) {
    const double h = V->p[static_cast<size_t>(x)];
    hi = std::max(hi, h);
    if (h >= 0.0) lo = std::min(lo, h);
  }
  // Without a merge the range is empty and nothing is asked.
  if (lo == HUGE_VAL) lo = 0.0;
  CommandMemoryModel& memory = CommandMemory();
  double x = memory.HintReal(kThresholdItem);
  // A remembered threshold may come from another tree, so it is offered only if it lies within
  // this one's range. Otherwise the middle is offered, 2.75 for a range of 1 to 4.5.
  if (memory.Hint(kThresholdItem).empty() || x < lo || x > hi) x = (lo + hi) / 2;
  if (!InputRealBetween("Input threshold value", x, {lo, hi})) return false;
  // Stored only after the input is accepted, so a cancelled prompt keeps the earlier value.
  memory.SetHintReal(kThresholdItem, x, 4);
  return PartitionFromClusteringByThreshold(x);
}

bool AskSize(CommandRun&) {
  int32_t m = 0;
  if (!CurrentTree(false, m)) return false;
  const int32_t n = (m + 1) / 2;
  int32_t size = CommandMemory().Tag(kSizeItem);
  if (!InputIntegerInRange("Determine clusters",
                           "Number of vertices in cluster: [2.." + IntStr(n) + "]", size, {2, n}))
    return false;
  CommandMemory().SetTag(kSizeItem, size);
  return PartitionFromClusteringBySize(size);
}

bool AskSubtree(CommandRun&) {
  int32_t m = 0;
  if (!CurrentTree(true, m)) return false;
  const int32_t n = (m + 1) / 2;
  int32_t top = n + 1;
  // The prompt's upper end is the highest parent named by the merged nodes. With n = 6 and parents
  // 9, 10, 10, 11 and 0 for nodes 7..11, it offers 7..11.
  for (int32_t x = n + 1; x <= m; ++x) top = std::max(top, CurrentPartition->p[static_cast<size_t>(x)]);
  int32_t node = CommandMemory().Tag(kSubtreeItem);
  // 0 is the starting value in kSubtreeMemory and no node's number, so it stands for no earlier
  // choice and the top node is offered.
  if (node == 0) node = top;
  if (!InputIntegerInRange("Generate Hierarchy",
                           "Select node: [" + IntStr(n + 1) + ".." + IntStr(top) + "]", node,
                           {n + 1, top}))
    return false;
  CommandMemory().SetTag(kSubtreeItem, node);
  return ExtractClusteringSubtree(node);
}

bool ReplayRelConstraint(const RelConstraintLog& a) {
  if (!CurrentNetwork->l) return EndLine(kNonEmptyNetwork);
  const int kind = SimpleNetworkKind();
  if (kind == 0) return EndLine();
  // The logged numbers already count from 1 like the enums, so they are cast without the shift
  // that the panel's choices need.
  return RelationalConstraintClustering(kind == 1, static_cast<ConstraintLinkage>(a.linkage),
                                 static_cast<ConstraintStrategy>(a.strategy));
}
// The logged threshold is used as it stands, without the range the prompt enforces.
bool ReplayThreshold(const ThresholdCutLog& a) {
  return PartitionFromClusteringByThreshold(a.threshold);
}
bool ReplaySize(const SizeCutLog& a) {
  return PartitionFromClusteringBySize(a.size);
}
// A node that the tree does not hold is refused with the line.
bool ReplaySubtree(const SubtreeLog& a, MacroLine& line) {
  const clu1* C = CurrentPartition;
  // The node is tested ahead of ExtractClusteringSubtree so that the refusal is tied to the macro
  // line. If the partition is no tree, the test is passed over and the extraction gives its own
  // warning.
  if (C && IsClusteringTree(C->p, C->dimen) && (a.node < 1 || a.node > C->dimen))
    return RefuseLineValue(line, "Node " + IntStr(a.node) + " is not in the clustering tree.");
  return ExtractClusteringSubtree(a.node);
}

constexpr std::string_view kPanelItems[] = {"Run4"};
constexpr std::string_view kThresholdItems[] = {kThresholdItem};
constexpr std::string_view kSizeItems[] = {kSizeItem};
constexpr std::string_view kSubtreeItems[] = {kSubtreeItem};
constexpr MenuItemStart kThresholdMemory[] = {{.name = kThresholdItem}};
constexpr MenuItemStart kSizeMemory[] = {{.name = kSizeItem, .Tag = 2}};
constexpr MenuItemStart kSubtreeMemory[] = {{.name = kSubtreeItem, .Tag = 0}};

// The clustering takes two records: the menu item only opens the panel and has no keyword, while
// the log keyword has a replay and no menu item. Each cut has both in one record. The letter has
// to agree with the one at the start of the struct's kFields.
const CommandRecord kRecords[] = {
    {.items = kPanelItems, .ask = AskPanel},
    {.keyword = RelConstraintLog::kKeyword,
     .letter = 'C',
     .replay = ReplayLog<RelConstraintLog, ReplayRelConstraint>,
     .logCheck = LogArgsCheck<RelConstraintLog>},
    {.keyword = ThresholdCutLog::kKeyword,
     .letter = 'C',
     .items = kThresholdItems,
     .ask = AskThreshold,
     .replay = ReplayLog<ThresholdCutLog, ReplayThreshold>,
     .memory = kThresholdMemory,
     .logCheck = LogArgsCheck<ThresholdCutLog>},
    {.keyword = SizeCutLog::kKeyword,
     .letter = 'C',
     .items = kSizeItems,
     .ask = AskSize,
     .replay = ReplayLog<SizeCutLog, ReplaySize>,
     .memory = kSizeMemory,
     .logCheck = LogArgsCheck<SizeCutLog>},
    {.keyword = SubtreeLog::kKeyword,
     .letter = 'H',
     .items = kSubtreeItems,
     .ask = AskSubtree,
     .replay = ReplayLog<SubtreeLog, ReplaySubtree>,
     .memory = kSubtreeMemory,
     .logCheck = LogArgsCheck<SubtreeLog>},
};

}  // namespace

// The span points into a static array, so it stays valid for as long as the program runs.
std::span<const CommandRecord> RelationalConstraintCommands() { return kRecords; }

}  // namespace omrex

// Networks into hierarchies and back (RED, INVRED, HIERNET, HIERNETUL, SYMACIKL): the
// commands around hierarchy_transforms.h and the decomposition's steps.
#include "clustering/hierarchy_transforms_commands.h"

#include <string>
#include <vector>

#include "analysis/components.h"
#include "analysis/components_commands.h"
#include "analysis/subnetworks.h"
#include "clustering/hierarchy_transforms.h"
#include "model/commands/hierarchy.h"
#include "model/core/program_state.h"
#include "model/replay/log_fields.h"
#include "model/core/hierarchy_nodes.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/random.h"
#include "model/core/sorting.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/session/selectors.h"
#include "model/text/text_routines.h"
#include "netops/shrink_commands.h"
#include "netops/simplify.h"
#include "netops/simplify_commands.h"

namespace omrex {
namespace {

std::string Label(const net1* N, int32_t v) {
  const datav* d = N && v >= 1 && v <= N->dimen ? N->vd[static_cast<size_t>(v)] : nullptr;
  return d ? d->id : IntStr(v);
}

kaza AddNode(kaza parent, const std::string& name, int32_t id, double level) {
  return AddHierNode(parent, HierNodeSpec{.name = name, .description = "", .id = id, .level = level,
                                          .nodeType = 0, .row = 1});
}

// "N k RED N (n)".
struct ReduceLog {
  static constexpr std::string_view kKeyword = "RED";
  int32_t result = 0;
  int32_t network = 0;
  int32_t dimension = 0;
  static constexpr auto kFields =
      LogFields(fields::Start('N', &ReduceLog::result), fields::Int(&ReduceLog::network),
                fields::Dim(&ReduceLog::dimension));
  OMREX_LOG_FIELDS(ReduceLog);
  static std::vector<ReduceLog> Samples() { return {{2, 1, 4}, {3, 2, 0}}; }
  static constexpr LogObject<ReduceLog> kObjects[] = {{'N', &ReduceLog::network}};
};

// "N k INVRED N H  (n)" (two blanks before the parenthesis).
struct ExpandLog {
  static constexpr std::string_view kKeyword = "INVRED";
  int32_t result = 0;
  int32_t network = 0;
  int32_t hierarchy = 0;
  int32_t dimension = 0;
  static constexpr auto kFields = LogFields(
      fields::Start('N', &ExpandLog::result), fields::Int(&ExpandLog::network),
      fields::Int(&ExpandLog::hierarchy), fields::Blank(), fields::Dim(&ExpandLog::dimension));
  OMREX_LOG_FIELDS(ExpandLog);
  static std::vector<ExpandLog> Samples() { return {{3, 2, 1, 6}, {4, 1, 2, 9}}; }
  static constexpr LogObject<ExpandLog> kObjects[] = {{'N', &ExpandLog::network},
                                                      {'H', &ExpandLog::hierarchy}};
};

// "N k HIERNET H [w] (n)" and "N k HIERNETUL H N [w] (n)".
struct HierNetLog {
  static constexpr std::string_view kKeyword = "HIERNET";
  static constexpr std::string_view kLabelsKeyword = "HIERNETUL";
  int32_t result = 0;
  int32_t hierarchy = 0;
  int32_t network = 0;  // the network of the labels; 0 for HIERNET
  bool withUnits = false;
  int32_t dimension = 0;
  // Written out: the keyword says whether there is a network, which its number decides.
  std::string Format() const {
    std::string s = LogLineStart('N', result, network ? kLabelsKeyword : kKeyword) + " " + IntStr(hierarchy);
    if (network) s += " " + IntStr(network);
    return s + " [" + (withUnits ? "1" : "0") + "] (" + IntStr(dimension) + ")";
  }
  static bool Parse(MacroLine& line, HierNetLog& out) {
    out.result = line.RecordedNumber();
    out.hierarchy = line.Int();
    out.network = line.Keyword() == kLabelsKeyword ? line.Int() : 0;
    out.withUnits = line.Int() == 1;  // units too (1) or the clusters only (any other)
    out.dimension = line.Int();
    return true;
  }
  static std::vector<HierNetLog> Samples() { return {{2, 1, 0, false, 5}, {3, 2, 1, true, 9}}; }
  bool operator==(const HierNetLog&) const = default;
  static constexpr LogObject<HierNetLog> kObjects[] = {{'H', &HierNetLog::hierarchy}};
  static constexpr LogObject<HierNetLog> kLabelObjects[] = {{'H', &HierNetLog::hierarchy},
                                                            {'N', &HierNetLog::network}};
};

// "H h SYMACIKL N (n)".
struct DecompositionLog {
  static constexpr std::string_view kKeyword = "SYMACIKL";
  int32_t result = 0;
  int32_t network = 0;
  int32_t dimension = 0;
  static constexpr auto kFields =
      LogFields(fields::Start('H', &DecompositionLog::result),
                fields::Int(&DecompositionLog::network), fields::Dim(&DecompositionLog::dimension));
  OMREX_LOG_FIELDS(DecompositionLog);
  static std::vector<DecompositionLog> Samples() { return {{1, 1, 6}, {2, 3, 12}}; }
  static constexpr LogObject<DecompositionLog> kObjects[] = {{'N', &DecompositionLog::network}};
};

}  // namespace

bool ReduceHierarchy() {
  kaz N = CurrentNetwork;
  if (!N) return false;
  const int32_t n = N->dimen;
  BeginReport("Reducing - hierarchy");
  const TreeReduction r = ReduceTrees(*N);
  hier* H = NewHierarchy(HierarchyList, CurrentHierarchy);
  H->dimen = n;
  // The vertices by pass, the last pass first, each pass in vertex order.
  std::vector<int32_t> byPass(static_cast<size_t>(r.passes) + 2, 0);
  for (int32_t v = 1; v <= n; ++v) ++byPass[static_cast<size_t>(r.pass[static_cast<size_t>(v)])];
  std::vector<int32_t> start(byPass.size(), 0);
  for (int32_t L = r.passes - 1; L >= 1; --L)
    start[static_cast<size_t>(L)] = start[static_cast<size_t>(L) + 1] + byPass[static_cast<size_t>(L) + 1];
  std::vector<int32_t> order(static_cast<size_t>(n) - static_cast<size_t>(byPass[0]));
  for (int32_t v = 1; v <= n; ++v)
    if (const int32_t L = r.pass[static_cast<size_t>(v)]; L > 0) order[static_cast<size_t>(start[static_cast<size_t>(L)]++)] = v;
  std::vector<kaza> node(static_cast<size_t>(n) + 1, nullptr);
  for (int32_t v : order) {
    const int32_t p = r.parent[static_cast<size_t>(v)];
    kaza under = H->k;
    if (p != 0) {
      // A parent that stayed in the network gets a node of its own under the root.
      if (!node[static_cast<size_t>(p)]) node[static_cast<size_t>(p)] = AddNode(H->k, Label(N, p), p, 1.0);
      under = node[static_cast<size_t>(p)];
    }
    kaza x = AddNode(under, Label(N, v), v, 1.0);
    node[static_cast<size_t>(v)] = x;
    AppendMember(x->cluster, v);
  }
  AddSubtreeVertexCounts(H->k);
  kaz R = nullptr;
  BuildInducedSubnetwork(*N, ProgramNetworks(), R, NumberKeptVertices(*N, r.core), false);
  R->vsebina = ObjectLabel(R->oznaka_tabele,
                           "Reduction (hierarchy) of N" + IntStr(N->oznaka_tabele), R->dimen);
  WriteSessionLog(ReduceLog{R->oznaka_tabele, N->oznaka_tabele, R->dimen}.Format());
  CurrentNetwork = R;
  H->vsebina = ObjectLabel(H->oznaka_tabele, "Tree in N" + IntStr(R->oznaka_tabele), n);
  EndReport();
  return true;
}

bool ExpandReduction() {
  kaz N = CurrentNetwork;
  hier* H = CurrentHierarchy;
  if (!N || !H || !H->k || H->dimen < N->dimen) return false;
  if (H->vsebina.find(':') != std::string::npos) {
    ShowMessage("Hierarchy must be built, not read from file.");
    return false;
  }
  const int32_t dim = H->dimen;
  // Where each vertex goes: the number its description holds, else its own.
  std::vector<int32_t> pos(static_cast<size_t>(N->dimen) + 1, 0);
  for (int32_t i = 1; i <= N->dimen; ++i) {
    const datav* d = N->vd[static_cast<size_t>(i)];
    int32_t p = 0;
    std::string_view text = d && d->opis ? std::string_view(*d->opis) : std::string_view();
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    if (!TryValInt(text, p) || p == 0) p = i;
    if (p < 1 || p > dim) {
      return WarnAndFail("Vertex " + IntStr(i) + " would go to " + IntStr(p) +
                         ", outside the hierarchy's " + IntStr(dim) + " vertices.");
    }
    pos[static_cast<size_t>(i)] = p;
  }
  bool fits = true;
  for (kaza top = H->k->naprej; top && fits; top = top->desno)
    WalkHierarchy(top, [&](kaza x, int32_t) { fits = fits && x->id >= 1 && x->id <= dim; return true; },
                  [](kaza, int32_t) {});
  if (!fits) {
    return WarnAndFail("Hierarchy must be built by the reduction: a node names no vertex of its " +
                       IntStr(dim) + ".");
  }
  BeginReport("Expanding Reduction");
  kaz R = nullptr;
  NewNetwork(R, dim, 0);
  for (int32_t i = 1; i <= N->dimen; ++i)
    if (N->vd[static_cast<size_t>(i)]) SetVertexData(R, pos[static_cast<size_t>(i)], N->vd[static_cast<size_t>(i)]);
  auto edge = [&](int32_t a, int32_t b) {
    AddLine(R, LineSpec{.from = a, .to = b, .mark = 1, .relation = 1, .value = 1.0, .edge = true});
  };
  ForEachLine(N, [&](const lines* l) { edge(pos[static_cast<size_t>(l->i)], pos[static_cast<size_t>(l->j)]); });
  RandomGenerator& random = ProgramRandom();
  // The tree, a node before its children, the root's children at the top.
  for (kaza top = H->k->naprej; top; top = top->desno)
    WalkHierarchy(
        top,
        [&](kaza x, int32_t) {
          const auto v = static_cast<size_t>(x->id);
          if (x != top) {
            edge(x->nazaj->id, x->id);
            const datav* t = R->vd[static_cast<size_t>(top->id)];
            datav* d = NewVertexData();
            d->id = x->ime;
            const double r1 = random.Real(), r2 = random.Real();
            d->x = (t ? t->x : 0.0) + (r1 - 0.5) / 30;
            d->y = (t ? t->y : 0.0) + (r2 - 0.5) / 30;
            d->z = 0.5;
            if (t) d->opis = t->opis;
            SetVertexData(R, x->id, d);
          } else if (!R->vd[v]) {
            datav* d = NewVertexData();
            d->id = x->ime;
            d->x = random.Real();
            d->y = random.Real();
            d->z = 0.5;
            d->opis = std::make_shared<std::string>(" ");
            SetVertexData(R, x->id, d);
          }
          return true;
        },
        [](kaza, int32_t) {});
  // Positions neither the network nor the hierarchy filled.
  for (int32_t v = 1; v <= dim; ++v)
    if (!R->vd[static_cast<size_t>(v)]) {
      datav* d = NewVertexData();
      d->id = "v" + IntStr(v);
      d->opis = std::make_shared<std::string>(" ");
      SetVertexData(R, v, d);
    }
  R->vsebina = ObjectLabel(
      R->oznaka_tabele,
      "Expand Reduction of N" + IntStr(N->oznaka_tabele) + " [" + IntStr(H->oznaka_tabele) + "]",
      dim);
  WriteSessionLog(ExpandLog{R->oznaka_tabele, N->oznaka_tabele, H->oznaka_tabele, dim}.Format());
  CurrentNetwork = R;
  EndReport();
  return true;
}

bool HierarchyToNetwork(bool withUnits, const net1* labelNetwork) {
  const hier* H = CurrentHierarchy;
  if (!H || !H->k) return false;
  BeginReport("Creating Network from Hierarchy");
  auto opened = [](const vozel* x) { return x->tip == 0 || x->tip == 3; };
  // Row numbers in the order of the walk: a node, then its vertices, then its children.
  int32_t count = 0;
  WalkHierarchy(
      H->k,
      [&](kaza x, int32_t) {
        x->vrstica = ++count;
        if (withUnits && opened(x)) ForEachMember(x->cluster, [&](int32_t) { ++count; });
        return opened(x);
      },
      [](kaza, int32_t) {});
  kaz R = nullptr;
  NewNetwork(R, count, 0);
  InitVertexData(R, " ");
  auto arc = [&](int32_t a, int32_t b, const std::string& label) {
    AddLine(R, LineSpec{.from = a, .to = b, .mark = 1, .relation = 1, .value = 1.0, .edge = false,
                        .labelText = label});
  };
  WalkHierarchy(
      H->k,
      [&](kaza x, int32_t) {
        const int32_t k = x->vrstica;
        R->vd[static_cast<size_t>(k)]->id = "+" + x->ime;
        if (x != H->k && x->nazaj)
          arc(x->nazaj->vrstica, k, " l \"" + x->imepov + "\" la 360 h2 0 ap 0.5");
        if (withUnits && opened(x)) {
          int32_t u = k;
          ForEachMember(x->cluster, [&](int32_t v) {
            ++u;
            R->vd[static_cast<size_t>(u)]->id =
                labelNetwork && v >= 1 && v <= labelNetwork->dimen ? Label(labelNetwork, v) : IntStr(v);
            arc(k, u, "");
          });
        }
        return opened(x);
      },
      [](kaza, int32_t) {});
  R->vsebina = ObjectLabel(R->oznaka_tabele, "From Hierarchy H" + IntStr(H->oznaka_tabele), count);
  WriteSessionLog(HierNetLog{R->oznaka_tabele, H->oznaka_tabele, labelNetwork ? labelNetwork->oznaka_tabele : 0,
                             withUnits, count}
                      .Format());
  CurrentNetwork = R;
  EndReport();
  return true;
}

namespace {

// One shrink of the decomposition: the network it was applied to, the partition of that
// network's vertices, the network it made (vertex c stands for class c).
struct DecompositionShrink {
  const net1* source = nullptr;
  std::vector<int32_t> classes;  // renumbered, zeros split
  int32_t count = 0;
  const net1* result = nullptr;
};

// The nesting of the shrinks as a hierarchy: a class of two or more vertices is a node named
// like the vertex it became, its members its children (vertices of N0 in its set).
hier* BuildDecompositionHierarchy(const net1* N0, const std::vector<DecompositionShrink>& shrinks) {
  hier* H = NewHierarchy(HierarchyList, CurrentHierarchy);
  H->dimen = N0->dimen;
  // What each vertex of each level stands for: a vertex of N0 (v > 0) or a cluster (-id).
  std::vector<std::vector<int32_t>> entity(shrinks.size() + 1);
  entity[0].resize(static_cast<size_t>(N0->dimen) + 1);
  for (int32_t v = 1; v <= N0->dimen; ++v) entity[0][static_cast<size_t>(v)] = v;
  int32_t clusters = 0;
  for (size_t i = 0; i < shrinks.size(); ++i) {
    const DecompositionShrink& s = shrinks[i];
    const int32_t m = static_cast<int32_t>(entity[i].size()) - 1;
    std::vector<int32_t> members(static_cast<size_t>(s.count) + 1, 0);
    for (int32_t u = 1; u <= m; ++u) ++members[static_cast<size_t>(s.classes[static_cast<size_t>(u)])];
    std::vector<int32_t>& next = entity[i + 1];
    next.assign(static_cast<size_t>(s.count) + 1, 0);
    for (int32_t c = 1; c <= s.count; ++c)
      if (members[static_cast<size_t>(c)] >= 2) next[static_cast<size_t>(c)] = -(++clusters);
    for (int32_t u = 1; u <= m; ++u) {
      const auto c = static_cast<size_t>(s.classes[static_cast<size_t>(u)]);
      if (members[c] < 2) next[c] = entity[i][static_cast<size_t>(u)];
    }
  }
  // Cluster ids were given in the order of the levels, each level's classes ascending.
  std::vector<kaza> node(static_cast<size_t>(clusters) + 1, nullptr);
  int32_t counter = 0;
  auto place = [&](kaza under, int32_t e, const std::string& name) {
    if (e > 0)
      AppendMember(under->cluster, e);
    else
      node[static_cast<size_t>(-e)] = AddNode(under, name, ++counter, under->nivo + 1.0);
  };
  const net1* S = shrinks.back().result;
  for (int32_t c = 1; c <= S->dimen; ++c) place(H->k, entity.back()[static_cast<size_t>(c)], Label(S, c));
  for (size_t i = shrinks.size(); i >= 1; --i) {
    const DecompositionShrink& s = shrinks[i - 1];
    const int32_t m = static_cast<int32_t>(entity[i - 1].size()) - 1;
    std::vector<std::vector<int32_t>> byClass(static_cast<size_t>(s.count) + 1);
    for (int32_t u = 1; u <= m; ++u) byClass[static_cast<size_t>(s.classes[static_cast<size_t>(u)])].push_back(u);
    for (int32_t c = 1; c <= s.count; ++c) {
      const std::vector<int32_t>& members = byClass[static_cast<size_t>(c)];
      if (members.size() < 2) continue;
      const int32_t e = entity[i][static_cast<size_t>(c)];
      kaza at = e < 0 && node[static_cast<size_t>(-e)] ? node[static_cast<size_t>(-e)] : H->k;
      for (int32_t u : members) place(at, entity[i - 1][static_cast<size_t>(u)], Label(s.source, u));
    }
  }
  AddSubtreeVertexCounts(H->k);
  return H;
}

// A level of the decomposition that shrinks source by the classes of partition P,
// renumbered with zeros split.
DecompositionShrink LevelOf(kaz source, const clu1* P) {
  DecompositionShrink s{.source = source};
  s.classes.assign(static_cast<size_t>(P->dimen) + 1, 0);
  s.count = RenumberSplitZeros(P->p, s.classes, P->dimen).total;
  return s;
}

// The symmetric part of the current network: its copy M with the bidirected arcs as edges
// (the smaller value) and without loops, then the network E of M's edges, which becomes
// current. False when the copy failed; edges tells whether M has any.
bool SymmetricPart(kaz& M, kaz& E, bool& edges) {
  M = CurrentNetwork;
  if (!BidirectedArcsToEdges(M, {.copy = true, .mode = PairValue::Min, .log = false})) return false;
  CurrentNetwork = M;
  RemoveLoopLines(*M);
  NetworkChanged(M);
  E = M;
  ExtendNetwork(E, 0, false);
  edges = false;
  ForEachLine(M, [&](const lines* l) {
    if (!l->edge) return;
    edges = true;
    AddLine(E, LineSpec{.from = l->i, .to = l->j, .mark = l->k, .relation = l->nnum, .value = l->val,
                        .edge = true, .labelRecord = l->opis});
  });
  E->vsebina = ObjectLabel(E->oznaka_tabele, "Edges of N" + IntStr(M->oznaka_tabele), E->dimen);
  CurrentNetwork = E;
  return true;
}

// Shrinks the level's source by partition P (reported, not logged); the shrunk network
// becomes current and the level joins the others.
bool ShrinkLevel(kaz source, const clu1* P, DecompositionShrink level,
                 std::vector<DecompositionShrink>& levels) {
  const ShrinkOptions shrink{.mode = 1, .kept = 0, .density = 0.5, .report = true, .log = false,
                             .makePartition = false};
  CurrentNetwork = source;
  kaz shrunk = source;
  if (!ShrinkNetwork(shrunk, P, shrink)) return false;
  level.result = shrunk;
  levels.push_back(std::move(level));
  CurrentNetwork = shrunk;
  return true;
}

}  // namespace

bool SymmetricAcyclicDecomposition() {
  kaz N0 = CurrentNetwork;
  if (!N0) return false;
  std::vector<DecompositionShrink> shrinks;
  kaz S = N0, M = nullptr, E = nullptr;
  // The weak components of the symmetric part shrink the network until it has no
  // symmetric ties left; then its strong components shrink it once more.
  while (true) {
    bool edges = false;
    if (!SymmetricPart(M, E, edges)) return false;
    if (!edges) break;
    const clu1* weak = ComponentsPartition(*E, ComponentKind::Weak, 1);
    EndReport();
    if (!ShrinkLevel(M, weak, LevelOf(M, weak), shrinks)) return false;
    S = CurrentNetwork;
  }
  CurrentNetwork = M;
  const clu1* strong = ComponentsPartition(*M, ComponentKind::Strong, 1);
  EndReport();
  DecompositionShrink last = LevelOf(S, strong);
  if (last.count < M->dimen && !ShrinkLevel(S, strong, std::move(last), shrinks)) return false;
  if (shrinks.empty()) return false;
  hier* H = BuildDecompositionHierarchy(N0, shrinks);
  H->vsebina =
      ObjectLabel(H->oznaka_tabele,
                  "Symmetric-Acyclic Decomposition of N" + IntStr(N0->oznaka_tabele), N0->dimen);
  WriteSessionLog(DecompositionLog{H->oznaka_tabele, N0->oznaka_tabele, N0->dimen}.Format());
  return true;
}

namespace {

constexpr const char* kNoSymmetricTies = "There are no bidirected arcs or edges in Network.";

bool AskReduce(CommandRun&) { return ReduceHierarchy(); }
bool AskExpand(CommandRun&) { return ExpandReduction(); }

bool AskHierNet(CommandRun&) {
  const bool withUnits = AskYesNo("Export also units not only clusters?");
  const bool useLabels = withUnits && CurrentNetwork && AskYesNo("Use labels of vertices from network?");
  return HierarchyToNetwork(withUnits, useLabels ? CurrentNetwork : nullptr);
}

// The objects made on the way stay also when nothing was shrunk.
bool AskDecomposition(CommandRun&) {
  if (!SymmetricAcyclicDecomposition()) ShowWarning(kNoSymmetricTies);
  RefreshObjectSelectorsNow();
  return true;
}

bool RunHierNet(const HierNetLog& a) {
  return HierarchyToNetwork(a.withUnits, a.network ? CurrentNetwork : nullptr);
}

// The samples of one of the two keywords.
template <bool Labels>
bool HierNetCheck(std::string& failure) {
  std::vector<HierNetLog> samples;
  for (const HierNetLog& a : HierNetLog::Samples())
    if ((a.network != 0) == Labels) samples.push_back(a);
  return LogSamplesCheck<HierNetLog>(samples, failure);
}

constexpr std::string_view kReduceItems[] = {"Hierarchy3"};
constexpr std::string_view kExpandItems[] = {"Reduction1"};
constexpr std::string_view kHierNetItems[] = {"MakeNetwork1"};
constexpr std::string_view kDecompositionItems[] = {"AcyclicSymmetric1"};

const CommandRecord kRecords[] = {
    {.keyword = ReduceLog::kKeyword,
     .letter = 'N',
     .items = kReduceItems,
     .ask = AskReduce,
     .replay = ReplayLog<ReduceLog, RunWorker<ReduceHierarchy>>,
     .logCheck = LogArgsCheck<ReduceLog>},
    {.keyword = ExpandLog::kKeyword,
     .letter = 'N',
     .items = kExpandItems,
     .ask = AskExpand,
     .replay = ReplayLog<ExpandLog, RunWorker<ExpandReduction>>,
     .logCheck = LogArgsCheck<ExpandLog>},
    {.keyword = HierNetLog::kKeyword,
     .letter = 'N',
     .items = kHierNetItems,
     .ask = AskHierNet,
     .replay = ReplayLog<HierNetLog, RunHierNet>,
     .logCheck = HierNetCheck<false>},
    {.keyword = HierNetLog::kLabelsKeyword,
     .letter = 'N',
     .replay = ReplayLog<HierNetLog, RunHierNet, HierNetLog::kLabelObjects>,
     .logCheck = HierNetCheck<true>},
    {.keyword = DecompositionLog::kKeyword,
     .letter = 'H',
     .items = kDecompositionItems,
     .ask = AskDecomposition,
     .replay = ReplayLog<DecompositionLog, RunWorker<SymmetricAcyclicDecomposition>>,
     .logCheck = LogArgsCheck<DecompositionLog>},
};

}  // namespace

std::span<const CommandRecord> HierarchyTransformCommands() { return kRecords; }

}  // namespace omrex

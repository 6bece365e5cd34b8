// Hierarchical clustering (HIERCL): the command around hierarchical.h, the dendrogram it
// draws through the dendrogram writer, its run from the Options window's clustering panel.
#include "clustering/hierarchical_commands.h"

#include <string>
#include <vector>

#include "model/commands/hierarchy.h"
#include "model/core/memory_status.h"
#include "model/core/hierarchy_nodes.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/program_state.h"
#include "model/formats/dendrogram_eps.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/session/selectors.h"
#include "model/session/shell.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"

namespace omrex {
namespace {

constexpr const char* kNeedDissimilarities = "Input is network (matrix) of dissimilarities.";
constexpr const char* kDendrogramFilter =
    "Dendrogram with Labels (*.eps)|*.eps|Dendrogram with Numbers (*.eps)|*.eps";
constexpr const char* kCoefficientCaptions[] = {"Coefficient alpha1", "Coefficient alpha2",
                                                "Coefficient beta", "Coefficient gamma"};
// What the questions of the General coefficients accept.
constexpr RealRange kCoefficientRange{0.0, 1.0};

// "H h HIERCL N method [a1 a2 b g ]mode file (n)": the coefficients only for the General
// method; the file name as given, up to the final " (".
struct HierClusterLog {
  static constexpr std::string_view kKeyword = "HIERCL";
  int32_t hierarchy = 0;
  int32_t network = 0;
  int32_t method = 5;
  LanceWilliams c;
  int32_t labelMode = 1;
  std::string file;
  int32_t dimension = 0;

  // Written out: the file name runs to the last " (", blanks and all.
  std::string Format() const {
    std::string s = LogLineStart('H', hierarchy, kKeyword) + " " + IntStr(network) + " " +
                    IntStr(method) + " ";
    if (method == static_cast<int32_t>(HierarchicalMethod::General))
      for (double x : {c.alpha1, c.alpha2, c.beta, c.gamma}) s += LogReal(x, 2) + " ";
    return s + IntStr(labelMode) + " " + file + " (" + IntStr(dimension) + ")";
  }
  static bool Parse(MacroLine& line, HierClusterLog& out) {
    out.hierarchy = line.RecordedNumber();
    out.network = line.Int();
    out.method = line.IntIn(1, 6);  // the methods of the Options window, General 1 to Ward^2 6
    out.c = {};
    if (out.method == static_cast<int32_t>(HierarchicalMethod::General)) {
      out.c.alpha1 = line.RealKeepMinus();
      out.c.alpha2 = line.RealKeepMinus();
      out.c.beta = line.RealKeepMinus();
      out.c.gamma = line.RealKeepMinus();
    }
    out.labelMode = line.Int();  // 1 vertex labels in the picture, any other number numbers
    std::string rest = line.Rest(100000);
    const size_t open = rest.rfind(" (");
    out.dimension = 0;
    if (open != std::string::npos) {
      std::string size = rest.substr(open + 2);
      if (const size_t close = size.find(')'); close != std::string::npos) size.resize(close);
      out.dimension = line.IntOf(size);
      rest.resize(open);
    }
    out.file = line.FileNameOf(rest);
    return true;
  }
  static std::vector<HierClusterLog> Samples() {
    return {{1, 1, 5, {}, 1, "tree", 6},
            {3, 2, 1, {0.625, 0.625, -0.25, 0.0}, 2, "my dendro-gram.eps", 12},
            {2, 1, 1, {0.3, 0.1234567, 0.0, 1.0}, 1, "?", 4}};
  }
  bool operator==(const HierClusterLog& o) const {
    return Format() == o.Format();
  }
  static constexpr LogObject<HierClusterLog> kObjects[] = {{'N', &HierClusterLog::network}};
};

// The drawing's tree of the merges: join k is merge k, the root the last merge.
DendrogramTree TreeOfMerges(const std::vector<HierarchicalMerge>& merges) {
  DendrogramTree t;
  auto child = [](int32_t id) {
    return id >= kMergedClusterBase ? DendrogramChild{true, id - kMergedClusterBase}
                                    : DendrogramChild{false, id};
  };
  for (size_t k = 1; k < merges.size(); ++k)
    t.joins.push_back({merges[k].height, child(merges[k].left), child(merges[k].right)});
  t.root = DendrogramChild{true, static_cast<int32_t>(merges.size()) - 1};
  return t;
}

// The merge tree as a hierarchy: the node of merge k carries its height in its name, its
// left child first; a vertex v is a leaf "v" + v holding v.
void BuildMergeHierarchy(hier* H, const std::vector<HierarchicalMerge>& merges) {
  const int32_t last = static_cast<int32_t>(merges.size()) - 1;
  std::vector<kaza> node(merges.size(), nullptr);
  node[static_cast<size_t>(last)] = H->k;
  for (int32_t k = last; k >= 1; --k) {
    kaza x = node[static_cast<size_t>(k)];
    const HierarchicalMerge& m = merges[static_cast<size_t>(k)];
    x->ime += " [" + RealStr(m.height, 0, 2) + "]";
    for (int32_t id : {m.left, m.right}) {
      const HierNodeSpec spec{.name = id >= kMergedClusterBase ? IntStr(id) : "v" + IntStr(id),
                              .description = "",
                              .id = id,
                              .level = x->nivo + 1.0,
                              .nodeType = 0,
                              .row = 1};
      kaza child = AddHierNode(x, spec);
      if (id >= kMergedClusterBase)
        node[static_cast<size_t>(id - kMergedClusterBase)] = child;
      else
        AppendMember(child->cluster, id);
    }
  }
  AddSubtreeVertexCounts(H->k);
}

}  // namespace

bool HierarchicalClustering(const HierarchicalClusteringArgs& args) {
  const net1* N = CurrentNetwork;
  if (!N || N->dimen < 2) return WarnAndFail(kNeedDissimilarities);
  const int32_t n = N->dimen;
  if (n >= kMergedClusterBase) {
    return WarnAndFail("Hierarchical clustering works only for networks with less than " +
                       IntStr(kMergedClusterBase) + " vertices.");
  }
  const int64_t available = AvailableMemory();
  if (available >= 0 && DissimilarityTriangle::Bytes(n) > available) {
    return WarnAndFail("Not enough memory for the dissimilarities of " + IntStr(n) + " vertices.");
  }
  const int method = static_cast<int>(args.method);
  if (method < 1 || method > 6)
    return WarnAndFail("Error in line: HIERCL method " + IntStr(method));
  const LanceWilliams c = StartCoefficients(args.method, args.coefficients);
  if (args.method == HierarchicalMethod::General && IsNonmonotonic(c))
    ShowMessage("Nonmonotonic method!");
  BeginReport("Hierarchical Clustering");
  // Single linkage may be read from the lines alone, without the matrix.
  std::vector<HierarchicalMerge> merges(static_cast<size_t>(n));
  if (!IsSingleLinkageUpdate(args.method, c) || !SingleLinkageOfShortestLines(*N, n, merges)) {
    DissimilarityTriangle D(n, args.method);
    FillDissimilarities(*N, D);
    merges = ClusterHierarchically(D, args.method, c);
  }
  const std::string methodName = HierarchicalMethodName(args.method, c);
  const std::string of = "] of N" + IntStr(N->oznaka_tabele) + " (" + IntStr(n) + ")";

  // The order of the picture, from the top; computed apart from the file.
  const DendrogramTree tree = TreeOfMerges(merges);
  const std::vector<int32_t> order = DendrogramLeafOrder(tree);
  clu1* P = NewPartition(PermutationList, CurrentPermutation, n, false);
  for (int32_t r = 1; r <= n; ++r) P->p[static_cast<size_t>(r)] = order[static_cast<size_t>(r - 1)];
  P->vsebina =
      ObjectLabel(P->oznaka_tabele, "Hierarchical Clustering Permutation [" + methodName + of);

  const std::string name =
      WithDefaultExtension(args.fileName, ".eps", ExtensionRule::FourthLastNotDot);
  WriteDendrogramEps(name, tree, DendrogramLayoutFromOptions(n, merges.back().height),
                     DendrogramPage{N->vsebina, " - " + methodName, args.labelMode});

  hier* H = NewHierarchy(HierarchyList, CurrentHierarchy);
  H->dimen = n;
  BuildMergeHierarchy(H, merges);
  H->vsebina = ObjectLabel(H->oznaka_tabele, "Hierarchical Clustering [" + methodName + of);
  WriteSessionLog(HierClusterLog{H->oznaka_tabele, N->oznaka_tabele, method, c, args.labelMode,
                                 args.fileName, n}
                      .Format());
  EndReport();
  return true;
}

namespace {

// The dendrogram file and its label mode from the save dialog; false on Cancel.
bool AskDendrogramFile(std::string& file, int32_t& labelMode) {
  FileDialogRequest request;
  request.save = true;
  request.filter = kDendrogramFilter;
  request.directory = ExportDir;
  request.filterIndex = 1;
  file = UI().ChooseFile(request);
  if (file.empty()) return false;
  labelMode = request.filterIndex == 2 ? 2 : 1;
  return true;
}

// The four General coefficients, each in [0, 1] (or in the range that holds the value
// shown); false when one is cancelled.
bool AskCoefficients(LanceWilliams& c) {
  double* values[] = {&c.alpha1, &c.alpha2, &c.beta, &c.gamma};
  for (int k = 0; k < 4; ++k) {
    double& x = *values[k];
    if (!InputRealBetween(kCoefficientCaptions[k], x,
                          {std::min(kCoefficientRange.lo, x), std::max(kCoefficientRange.hi, x)}))
      return false;
  }
  return true;
}

// The General coefficients weigh the distances of the merged clusters: any numbers run, also
// outside the questions' range (an unknown method was refused when the line was read). Only
// a cancelled question ends the run.
bool RunHierCluster(HierClusterLog& a) {
  if (a.file == "?" && !AskDendrogramFile(a.file, a.labelMode)) return EndLine();
  if (a.method == 1 && PlayingMacro && !AskCoefficients(a.c)) return EndLine();
  return HierarchicalClustering({static_cast<HierarchicalMethod>(a.method), a.file, a.labelMode, a.c});
}

}  // namespace

bool RunHierarchicalClustering() {
  if (!CurrentNetwork || CurrentNetwork->dimen < 1) return WarnAndFail(kNeedDissimilarities);
  HierarchicalClusteringArgs args;
  if (!AskDendrogramFile(args.fileName, args.labelMode)) return false;
  args.method = static_cast<HierarchicalMethod>(std::clamp(Options().RadioGroup3, 0, 5) + 1);
  bool ok = false;
  if (args.method != HierarchicalMethod::General || AskCoefficients(args.coefficients))
    ok = HierarchicalClustering(args);
  NoteExportDirectory(args.fileName);
  return ok;
}

namespace {

bool AskClusteringPanel(CommandRun&) {
  if (Shell().showOptionsPanel) Shell().showOptionsPanel("Panel32a", "Hierarchical Clustering");
  return true;
}

constexpr std::string_view kPanelItems[] = {"Clustering1"};

const CommandRecord kRecords[] = {
    {.keyword = HierClusterLog::kKeyword,
     .letter = 'H',
     .replay = ReplayLog<HierClusterLog, RunHierCluster>,
     .logCheck = LogArgsCheck<HierClusterLog>},
    {.items = kPanelItems, .ask = AskClusteringPanel},
};

}  // namespace

std::span<const CommandRecord> HierarchicalCommands() { return kRecords; }

}  // namespace omrex

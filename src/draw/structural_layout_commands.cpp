// The Draw window's structural layouts and layout measures, their log lines and replays.
#include "draw/structural_layout_commands.h"

#include <algorithm>
#include <string>
#include <vector>

#include "draw/draw_commands.h"
#include "draw/draw_options.h"
#include "draw/draw_state.h"
#include "draw/draw_window_controller.h"
#include "draw/layout_commands.h"
#include "draw/layout_eigen.h"
#include "draw/layout_pivot_mds.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/random.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

DrawState& St() { return Drawing(); }
DrawOptions& Opt() { return DrawWindowOptions(); }

constexpr std::string_view kMds2D = "MDS2D";
constexpr std::string_view kMds3D = "MDS3D";
constexpr std::string_view kMds2DC = "MDS2DC";
constexpr std::string_view kMds3DC = "MDS3DC";
constexpr std::string_view kEigen = "EIGEN";

// "E n KEY k": a layout of the network with one number (a count or an object).
struct LayoutNumberLog {
  std::string keyword;
  int32_t network = 0;
  int32_t number = 0;

  std::string Format() const { return LogLineStart('E', network, keyword) + " " + IntStr(number); }
  static bool Parse(MacroLine& line, LayoutNumberLog& out) {
    out.keyword = line.Keyword();
    out.network = line.RecordedNumber();
    out.number = line.Int();
    return true;
  }
  static std::vector<LayoutNumberLog> Samples() {
    return {{"MDS2D", 1, 20}, {"MDS3D", 3, 50}, {"MDS2DC", 2, 4}, {"MDS3DC", 1, 1}};
  }
  bool operator==(const LayoutNumberLog&) const = default;
};

// "E n EIGEN e1 e2 e3 mode steps".
struct EigenLog {
  int32_t network = 0;
  int32_t e1 = 0, e2 = 0, e3 = 0;
  std::string mode;  // one letter; empty in a line that has none
  int32_t steps = 0;

  std::string Format() const {
    return LogLineStart('E', network, kEigen) + " " + IntStr(e1) + " " + IntStr(e2) + " " +
           IntStr(e3) + " " + mode + " " + IntStr(steps);
  }
  static bool Parse(MacroLine& line, EigenLog& out) {
    out.network = line.RecordedNumber();
    out.e1 = line.Int();
    out.e2 = line.Int();
    out.e3 = line.Int();
    const std::string token = line.PlainToken();
    out.mode = token.substr(0, 1);
    out.steps = line.Int();
    return true;
  }
  static std::vector<EigenLog> Samples() {
    return {{1, 1, 2, 3, "n", 0}, {2, 0, 1, 1, "s", 0}, {3, 2, 2, 2, "d", 50}};
  }
  bool operator==(const EigenLog&) const = default;
};

// The current network when it can be laid out: vertices, all with their records.
net1* LaidOutNetwork() {
  net1* N = CurrentNetwork;
  if (!N || N->dimen < 1 || N->vd.size() < static_cast<size_t>(N->dimen) + 1) return nullptr;
  for (int32_t v = 1; v <= N->dimen; ++v)
    if (!N->vd[static_cast<size_t>(v)]) return nullptr;
  return N;
}

// The vertex numbers of a cluster, from its first node, at most limit of them.
std::vector<int32_t> ClusterMembers(const skupina* S, int32_t limit) {
  std::vector<int32_t> out;
  if (!S || !S->k) return out;
  const stacktype* first = S->k->nasl;
  const stacktype* p = first;
  do {
    out.push_back(p->id);
    p = p->nasl;
  } while (p && p != first && static_cast<int32_t>(out.size()) < limit);
  return out;
}

// The network drawn after a layout, unless the window is off.
void ShowLayout() {
  if (!DrawWindowOff) DrawNetwork(St().MarkVerticesUsing, true);
}

// A report block opened on first use, so that a refused command leaves none.
class LazyReport {
 public:
  explicit LazyReport(std::string title) : title_(std::move(title)) {}
  ~LazyReport() { Close(); }
  void Line(const std::string& text) {
    Open();
    ReportLine(text);
  }
  void Open() {
    if (open_) return;
    BeginReport(title_);
    open_ = true;
  }
  void Close() {
    if (open_) EndReport();
    open_ = false;
  }

 private:
  std::string title_;
  bool open_ = false;
};

}  // namespace

// ---------------------------------------------------------------- Pivot MDS

bool PivotMdsCommand(int32_t count, bool is3D) {
  net1* N = LaidOutNetwork();
  if (!N) return false;
  const int32_t n = N->dimen;
  std::vector<int32_t> pivots;
  if (count <= 0) pivots = ClusterMembers(CurrentCluster, n);
  Randomize();
  LazyReport report("Pivot MDS");
  const double start = NowSeconds();
  bool late = false;  // a progress line was shown
  PivotMdsParams params{.count = std::max(count, 0),
                        .pivots = &pivots,
                        .is3D = is3D,
                        .random = &ProgramRandom()};
  params.progress = [&](PivotMdsStage stage, int64_t done, int64_t total) {
    const bool last = done == total;
    if (!(last && late) && !ProgressDue(10)) return;
    late = true;
    const double percent = stage == PivotMdsStage::Searches
                               ? 100.0 * static_cast<double>(done) / static_cast<double>(total)
                               : 100.0;
    const std::string words = stage == PivotMdsStage::Searches
                                  ? "% Breadth First Searches finished. Time spent: "
                                  : "% Constructing t(C)*C finished. Time spent: ";
    const std::string head =
        stage == PivotMdsStage::Searches ? IntStrW(static_cast<int32_t>(done), 4) + "/" +
                                               IntStr(static_cast<int32_t>(total)) + " ="
                                         : "";
    report.Line(head + RealStr(percent, 7, 2) + words +
                ElapsedTimeText(NowSeconds() - start).substr(0, 50));
  };
  LayoutCoords c = ReadLayout(*N);
  const PivotMdsOutcome out = PivotMdsLayout(*N, c, params);
  if (!out.ran) {
    if (!out.message.empty()) ShowWarning(out.message);
    return false;
  }
  report.Open();
  if (NowSeconds() - start > 10)
    report.Line(" SVD finished. Time spent: " + ElapsedTimeText(NowSeconds() - start).substr(0, 50));
  WriteLayout(*N, c);
  const std::string_view keyword =
      count > 0 ? (is3D ? kMds3D : kMds2D) : (is3D ? kMds3DC : kMds2DC);
  const int32_t number = count > 0 ? count : (CurrentCluster ? CurrentCluster->oznaka_tabele : 0);
  WriteSessionLog(LayoutNumberLog{std::string(keyword), N->oznaka_tabele, number}.Format());
  report.Close();
  ShowLayout();
  return true;
}

// ---------------------------------------------------------------- eigenvector layout

bool EigenLayoutCommand(int32_t e1, int32_t e2, int32_t e3, int32_t steps, char mode) {
  net1* N = LaidOutNetwork();
  if (!N) return false;
  int32_t e[3] = {e1, e2, e3};
  std::sort(e, e + 3);
  BeginReport("Computing eigenvalues");
  const EigenLayoutResult r =
      ComputeEigenLayout(*N, {.e1 = e[0], .e2 = e[1], .e3 = e[2], .mode = mode});
  if (!r.ok) {
    ReportLine(r.message);
  } else {
    for (int j = e[0] > 0 ? 0 : 1; j < 3; ++j)
      ReportLine("  " + IntStr(e[j]) + ". Eigenvalue    " + RealStr(r.values[j], 30, 20));
    LayoutCoords c = ReadLayout(*N);
    for (int32_t v = 1; v <= N->dimen; ++v) {
      LayoutPoint& p = c[static_cast<size_t>(v)];
      if (e[0] > 0)
        p = {r.x[static_cast<size_t>(v)], r.y[static_cast<size_t>(v)], r.z[static_cast<size_t>(v)]};
      else
        p = {r.y[static_cast<size_t>(v)], r.z[static_cast<size_t>(v)], 0.5};
    }
    WriteLayout(*N, c);
  }
  EndReport();
  WriteSessionLog(EigenLog{N->oznaka_tabele, e[0], e[1], e[2], std::string(1, mode), 0}.Format());
  (void)steps;
  return r.ok;
}

namespace {

// Layout > EigenValues: two or three indices (and "s" with a count of steps) typed, the
// answer kept as the item's caption; on success the offer to fit the result into [0, 1].
bool EigenValuesItem(CommandRun&) {
  const net1* N = LaidOutNetwork();
  if (!N || N->dimen > Options().MaxVerticesToDraw || !N->l) return false;
  std::string answer = Opt().N1231Caption;
  if (!InputQuery1Single("Obtain layout using selected eigenvalues",
                         "Input selected 2 or 3 eigenvalues (may be equal)", answer))
    return false;
  size_t pos = 1;
  std::string f[3];
  int32_t e[3] = {0, 0, 0};
  bool ok = true;
  for (int k = 0; k < 3; ++k) NextFieldNum(answer, pos, f[k]);
  for (int k = 0; k < 2; ++k) ok = ok && TryValInt(f[k], e[k]) && e[k] > 0;
  const bool third = !f[2].empty() && f[2][0] != 's' && f[2][0] != 'S';
  if (third) ok = ok && TryValInt(f[2], e[2]) && e[2] > 0;
  if (!ok) {
    ShowWarning("You must select 2 or 3 eigenvectors!");
    return false;
  }
  Opt().N1231Caption = third || !f[2].empty() ? answer : f[0] + " " + f[1];
  int32_t steps = 0;
  if (const size_t at = answer.find_first_of("sS"); at != std::string::npos) {
    size_t p = at + 2;
    std::string count;
    NextFieldNum(answer, p, count);
    if (!TryValInt(count, steps) || steps < 0) steps = 0;
  }
  if (!EigenLayoutCommand(e[0], e[1], e[2], steps, St().LineValuesAs)) return true;
  if (AskYesNo("Normalize result to [0, 1] interval?")) NormalizeLayout(true);
  Redraw(true);
  return true;
}

bool ReplayEigen(MacroLine& line, const MacroSlotOffsets& o) {
  EigenLog a;
  EigenLog::Parse(line, a);
  if (!MapObject('N', a.network, o.firstNetwork)) return false;
  EigenLayoutCommand(a.e1, a.e2, a.e3, a.steps, a.mode.empty() ? St().LineValuesAs : a.mode[0]);
  Redraw(true);
  return true;
}

// Random Pivots > 2D / 3D: the count asked, remembered in the item's Tag.
template <bool Is3D>
bool RandomPivotsItem(CommandRun&) {
  const net1* N = LaidOutNetwork();
  if (!N) return false;
  const int32_t least = Is3D ? 4 : 3;
  const int32_t m = std::min(N->dimen, 10000);
  if (m < least) {
    ShowWarning(Is3D ? kPivotMdsFew3D : kPivotMdsFew2D);
    return false;
  }
  int32_t count = std::clamp(Opt().RandomPivots1Tag, least, m);
  if (!InputIntegerInRange("Pivots",
                           "Input number of pivots in range [" + IntStr(least) + ".." + IntStr(m) + "]",
                           count, {least, m}))
    return false;
  Opt().RandomPivots1Tag = count;
  return PivotMdsCommand(count, Is3D);
}

// Pivots from Cluster > 2D / 3D.
template <bool Is3D>
bool ClusterPivotsItem(CommandRun&) {
  const int32_t least = Is3D ? 4 : 3;
  if (!LaidOutNetwork() || !CurrentCluster || CurrentCluster->dimen < least) {
    ShowWarning(Is3D ? "Network and Cluster with at least 4 pivots needed!"
                     : "Network and Cluster with at least 3 pivots needed!");
    return false;
  }
  return PivotMdsCommand(0, Is3D);
}

// MDS2D, MDS3D: the logged count; MDS2DC, MDS3DC: the logged cluster made current.
bool ReplayPivotMds(MacroLine& line, const MacroSlotOffsets& o) {
  LayoutNumberLog a;
  LayoutNumberLog::Parse(line, a);
  if (!MapObject('N', a.network, o.firstNetwork)) return false;
  const bool clusterPivots = a.keyword == kMds2DC || a.keyword == kMds3DC;
  const bool is3D = a.keyword == kMds3D || a.keyword == kMds3DC;
  if (clusterPivots) {
    if (!MapObject('S', a.number, o.cluster)) return false;
    PivotMdsCommand(0, is3D);
  } else {
    PivotMdsCommand(std::max(a.number, 1), is3D);
  }
  return true;
}

// ---------------------------------------------------------------- the records

#define OMREX_DRAW_ITEM(name) constexpr std::string_view k##name[] = {"Form8." #name}
OMREX_DRAW_ITEM(N2D4);
OMREX_DRAW_ITEM(d1);
OMREX_DRAW_ITEM(N2D5);
OMREX_DRAW_ITEM(N3D4);
OMREX_DRAW_ITEM(N1231);
#undef OMREX_DRAW_ITEM

template <class Log>
constexpr CommandRecord Record(std::string_view keyword, std::span<const std::string_view> items,
                               CommandAsk ask, CommandReplay replay) {
  return {.keyword = keyword,
          .letter = 'E',
          .items = items,
          .ask = ask,
          .replay = replay,
          .logCheck = LogArgsCheck<Log>};
}

const CommandRecord kRecords[] = {
    // Layout > Pivot MDS.
    Record<LayoutNumberLog>(kMds2D, kN2D4, RandomPivotsItem<false>, ReplayPivotMds),
    Record<LayoutNumberLog>(kMds3D, kd1, RandomPivotsItem<true>, ReplayPivotMds),
    Record<LayoutNumberLog>(kMds2DC, kN2D5, ClusterPivotsItem<false>, ReplayPivotMds),
    Record<LayoutNumberLog>(kMds3DC, kN3D4, ClusterPivotsItem<true>, ReplayPivotMds),
    // Layout > EigenValues.
    Record<EigenLog>(kEigen, kN1231, EigenValuesItem, ReplayEigen),
};

}  // namespace

std::span<const CommandRecord> StructuralLayoutCommands() { return kRecords; }

}  // namespace omrex

// The Draw window's structural layouts and layout measures, their log lines and replays.
#include "draw/structural_layout_commands.h"

#include <algorithm>
#include <string>
#include <vector>

#include "draw/draw_commands.h"
#include "draw/draw_options.h"
#include "draw/draw_state.h"
#include "draw/draw_window_controller.h"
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

namespace {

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
};

}  // namespace

std::span<const CommandRecord> StructuralLayoutCommands() { return kRecords; }

}  // namespace omrex

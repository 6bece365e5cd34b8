// The Draw window's structural layouts and layout measures, their log lines and replays.
#include "draw/structural_layout_commands.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "draw/colours.h"
#include "draw/command_support.h"
#include "draw/draw_options.h"
#include "draw/draw_state.h"
#include "draw/draw_window_controller.h"
#include "draw/layout_commands.h"
#include "draw/layout_eigen.h"
#include "draw/layout_layers.h"
#include "draw/layout_measures.h"
#include "draw/layout_pivot_mds.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/program_state.h"
#include "model/core/random.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/session/long_runs.h"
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
constexpr std::string_view kLayers = "LAYERS";
constexpr std::string_view kLayoutCorr = "LAYOUTCORR";

// "E n EIGEN e1 e2 e3 mode steps".
struct EigenLog {
  int32_t network = 0;
  int32_t e1 = 0, e2 = 0, e3 = 0;
  std::string mode;  // one letter; empty in a line that has none
  int32_t steps = 0;

  // Written out: the mode is the first letter of the word read to the next blank.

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
  PivotMdsParams params{.count = std::max(count, 0),
                        .pivots = &pivots,
                        .is3D = is3D,
                        .random = &ProgramRandom()};
  // A long run: its progress lines every 10 seconds (and the last of a stage that showed
  // one), on standard error too in a batch run, and once it has gone on for a minute, with
  // more than that left of a stage whose end is known, the question whether to go on.
  GoOnSchedule question(start);
  PivotMdsStage stage = PivotMdsStage::Searches;
  double stageStart = start;
  bool shown = false;  // the stage showed a progress line
  params.progress = [&](PivotMdsStage now, int64_t done, int64_t total) {
    const double time = NowSeconds();
    if (now != stage) {
      stage = now;
      stageStart = time;
      shown = false;
    }
    const bool last = done == total;
    const std::string spent = " Time spent: " + ElapsedTimeText(time - start).substr(0, 50);
    const double percent =
        100.0 * static_cast<double>(done) / static_cast<double>(std::max<int64_t>(total, 1));
    if ((last && shown) || ProgressDue(10)) {
      shown = true;
      report.Open();
      switch (stage) {
        case PivotMdsStage::Searches:
          LongRunProgressLine(IntStrW(static_cast<int32_t>(done), 4) + "/" + Int64Str(total) +
                              " =" + RealStr(percent, 7, 2) + "% Breadth First Searches finished." +
                              spent);
          break;
        case PivotMdsStage::Gram:
          LongRunProgressLine(RealStr(percent, 7, 2) + "% Constructing t(C)*C finished." + spent);
          break;
        case PivotMdsStage::Axes:
          LongRunProgressLine(last ? " All (" + Int64Str(done) +
                                         ") SVD iterations on pivots finished." + spent
                                   : IntStrW(static_cast<int32_t>(done), 3) +
                                         " SVD iterations on pivots finished." + spent);
          break;
      }
    }
    if (last) return true;
    bool asked = false, goOn = true;
    if (stage == PivotMdsStage::Axes) {
      if ((asked = question.Due(time)))
        goOn = AskGoOnAfter(done, "SVD iterations on pivots finished");
    } else if (done > 0) {
      const double left =
          (time - stageStart) * static_cast<double>(total - done) / static_cast<double>(done);
      if ((asked = question.Due(time, left))) {
        const char* what = stage == PivotMdsStage::Searches
                               ? "breadth first searches from the pivots done"
                               : "products of pivots in t(C)*C done";
        goOn = AskGoOn(StepsDoneLine(done, total, what, time - stageStart).substr(1));
      }
    }
    if (asked && goOn) question.Answered(NowSeconds());
    return goOn;
  };
  LayoutCoords c = ReadLayout(*N);
  const PivotMdsOutcome out = PivotMdsLayout(*N, c, params);
  if (out.stopped) {
    report.Line(" Stopped: the layout was not changed.");
    return false;
  }
  if (!out.ran) {
    if (!out.message.empty()) ShowWarning(out.message);
    return false;
  }
  report.Open();
  if (NowSeconds() - start > 10)
    LongRunProgressLine(" SVD finished. Time spent: " +
                        ElapsedTimeText(NowSeconds() - start).substr(0, 50));
  WriteLayout(*N, c);
  const std::string_view keyword =
      count > 0 ? (is3D ? kMds3D : kMds2D) : (is3D ? kMds3DC : kMds2DC);
  const int32_t number = count > 0 ? count : (CurrentCluster ? CurrentCluster->oznaka_tabele : 0);
  WriteSessionLog(LayoutObjectLog{std::string(keyword), N->oznaka_tabele, number}.Format());
  report.Close();
  DrawLaidOut(true);
  return true;
}

// ---------------------------------------------------------------- eigenvector layout

bool EigenLayoutCommand(int32_t e1, int32_t e2, int32_t e3, int32_t steps, char mode) {
  net1* N = LaidOutNetwork();
  if (!N) return false;
  int32_t e[3] = {e1, e2, e3};
  std::sort(e, e + 3);
  BeginReport("Computing eigenvalues");
  // A long iterative computation says how far it is every few seconds and, as the other
  // layouts, asks whether to go on after each interrupt period (the window off, or "Stop
  // after First Interrupt", stops it without asking); a No (a batch run's answer), or the
  // bound of the steps, ends it with a message in the report.
  const double start = NowSeconds();
  double asked = start;
  EigenLayoutParams params{.e1 = e[0], .e2 = e[1], .e3 = e[2], .mode = mode};
  params.progress = [&](int64_t done) {
    if (ProgressDue(5)) {
      const double spent = NowSeconds() - start;
      ReportLine(" " + Int64Str(done) + " of at most " + Int64Str(kEigenMaxProducts) +
                 " steps done, at most about " +
                 ElapsedTimeText(spent * static_cast<double>(kEigenMaxProducts - done) /
                                 static_cast<double>(done))
                     .substr(0, 50) +
                 " left.");
    }
    if (!Opt().Stopevery30sek1 || NowSeconds() - asked <= St().InterruptPeriod) return true;
    if (Opt().Stopafterfirstinterrupt1 || DrawWindowOff || !AskYesNo("Still want to continue?"))
      return false;
    asked = NowSeconds();
    return true;
  };
  const EigenLayoutResult r = ComputeEigenLayout(*N, params);
  // The indices are logged as they were passed (a replayed line's as it holds them): the
  // computation sorts them again.
  const std::string logLine =
      EigenLog{N->oznaka_tabele, e1, e2, e3, std::string(1, mode), steps}.Format();
  if (!r.ok) {
    // No layout: the report says why (no box), and the line is logged all the same.
    ReportLine(r.message);
    EndReport();
    WriteSessionLog(logLine);
    return false;
  }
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
  EndReport();
  WriteSessionLog(logLine);
  (void)steps;
  return true;
}

// ---------------------------------------------------------------- layers

namespace {

std::vector<int32_t> ClassesOf(const clu1& P, int32_t n) {
  return std::vector<int32_t>(P.p.begin(), P.p.begin() + n + 1);
}

// The resolution the layer commands use: the Tag + 2.
int32_t Resolution() { return Opt().Numberofpositions1Tag + 2; }

}  // namespace

bool LayersLayoutCommand(bool random, bool yDirection) {
  net1* N = LaidOutNetwork();
  if (!N) return false;
  const clu1* P = EqualPartition(*N);
  if (!P) return false;
  if (random) Randomize();
  LayoutCoords c = ReadLayout(*N);
  LayersLayout(c, LayersOf(ClassesOf(*P, N->dimen), N->dimen), random, yDirection, ProgramRandom());
  WriteLayout(*N, c);
  const std::string keyword = std::string(kLayers) + (random ? "R" : "N") + (yDirection ? "Y" : "Z");
  WriteSessionLog(LayoutObjectLog{keyword, N->oznaka_tabele, P->oznaka_tabele}.Format());
  return true;
}

namespace {

// The first and last layer (and for the plane the distance), asked until valid.
bool AskLayerRange(const std::string& caption, const clu1& P, int32_t n, bool distance,
                   int32_t& first, int32_t& last, int32_t& D) {
  const Layers L = LayersOf(ClassesOf(P, n), n);
  const int32_t minC = L.values.front(), maxC = L.values.back();
  std::vector<std::string> prompts = {"First Cluster", "Last Cluster"};
  std::vector<std::string> values = {IntStr(minC), IntStr(maxC)};
  if (distance) {
    prompts.push_back("Distance from given position to check");
    values.push_back("2");
  }
  return AskCheckedFields(caption, prompts, values, [&](const std::vector<std::string>& a) -> std::string {
    if (!TryValInt(a[0], first) || first < minC || first > maxC)
      return "Input First Cluster [" + IntStr(minC) + ".." + IntStr(maxC) + "].";
    if (!TryValInt(a[1], last) || last < first || last > maxC)
      return "Input Last Cluster [" + IntStr(first) + ".." + IntStr(maxC) + "].";
    if (distance && (!TryValInt(a[2], D) || D <= 0))
      return "Input distance from given position to check\n(number larger than 0).";
    return {};
  });
}

// The layer optimisations; "Not changed!" when no position changed.
bool OptimizeLayers(LayerOptimizer kind, int direction) {
  net1* N = LaidOutNetwork();
  if (!N) return false;
  const clu1* P = EqualPartition(*N);
  if (!P) return false;
  const bool plane = kind == LayerOptimizer::Plane;
  LayerOrderParams params{.kind = kind, .direction = direction, .R = Resolution(),
                          .alsoMoving = Opt().AlsoMovings1};
  if (!AskLayerRange(plane ? "Optimizing Layers in xy Plane" : "Optimizing Layers in x Direction",
                     *P, N->dimen, plane, params.first, params.last, params.distance)) {
    ShowMessage("Not changed!");
    return false;
  }
  const std::vector<int32_t> classes = ClassesOf(*P, N->dimen);
  Randomize();
  params.random = &ProgramRandom();
  double since = NowSeconds();
  params.keepGoing = [&since] {
    if (NowSeconds() - since <= St().InterruptPeriod) return true;
    if (!AskYesNo("Still want to continue?")) return false;
    since = NowSeconds();
    return true;
  };
  const int32_t layers = params.last - params.first + 1;
  params.layerDone = [&](int32_t f) {
    ReportLine("   " + IntStr(static_cast<int32_t>(std::lround(100.0 * f / layers))) + "% finished (" +
               IntStr(f) + " layers).");
  };
  LayoutCoords c = ReadLayout(*N);
  BeginReport("Optimizing total length of lines ...");
  params.initial = [](double length) { ReportLine(" Initial total length: " + RealStr(length, 0, 6)); };
  const LayerOrderResult r = OptimizeLayerOrder(*N, c, classes, params);
  // An interrupt answered No ends the block at once, the order reached kept.
  if (!r.interrupted) ReportLine(" Final total length: " + RealStr(r.finalLength, 0, 6));
  EndReport();
  WriteLayout(*N, c);
  if (!r.changed) {
    ShowMessage("Not changed!");
    return false;
  }
  Redraw(true);
  return true;
}

// The averaging commands: a range of layers and repetitions, or one vertex.
bool AverageLayers(int mode) {
  net1* N = LaidOutNetwork();
  if (!N) return false;
  const clu1* P = EqualPartition(*N);
  if (!P) return false;
  const std::vector<int32_t> classes = ClassesOf(*P, N->dimen);
  const Layers L = LayersOf(classes, N->dimen);
  const int32_t minC = L.values.front(), maxC = L.values.back();
  int32_t first = minC, last = maxC, repetitions = 1, only = 0;
  if (std::abs(mode) >= 10) {
    mode /= 10;
    if (!InputVertexOfNetwork(only, "Select vertex")) return false;
    first = last = classes[static_cast<size_t>(only)];
  } else {
    std::vector<std::string> values = {IntStr(minC), IntStr(maxC), "1"};
    if (!AskCheckedFields("Averaging coordinates", {"First Cluster", "Last Cluster", "Number of Repetitions"},
                          values, [&](const std::vector<std::string>& a) -> std::string {
                            if (!TryValInt(a[0], first) || first < minC || first > maxC)
                              return "Input First Cluster [" + IntStr(minC) + ".." + IntStr(maxC) + "].";
                            if (!TryValInt(a[1], last) || last < first || last > maxC)
                              return "Input Last Cluster [" + IntStr(first) + ".." + IntStr(maxC) + "].";
                            if (!TryValInt(a[2], repetitions) || repetitions < 1 || repetitions > 20000000)
                              return "Input Number of Repetitions [1..20000000].";
                            return {};
                          }))
      return false;
  }
  BeginReport("Drawing using averaging cooordinates according to neighbours...");
  LayoutCoords c = ReadLayout(*N);
  AverageLayerCoordinates(*N, c, classes, mode, first, last, repetitions, only);
  WriteLayout(*N, c);
  EndReport();
  Redraw(true);
  return true;
}

// The tiles of the layers.
template <bool Plane>
bool TileItem(CommandRun&) {
  net1* N = LaidOutNetwork();
  if (!N) return false;
  const clu1* P = EqualPartition(*N);
  if (!P) return false;
  LayoutCoords c = ReadLayout(*N);
  const Layers L = LayersOf(ClassesOf(*P, N->dimen), N->dimen);
  if (Plane)
    TileLayersXY(c, L, Resolution());
  else
    TileLayersX(c, L, Resolution());
  WriteLayout(*N, c);
  Redraw(true);
  return true;
}

// The Layers menu shows only while the drawing shows the current partition.

// In y / z Direction (+ Random): by the item.
bool LayersItem(CommandRun& run) {
  const std::string_view item = ItemComponent(run.item);
  const bool random = item == "Random2" || item == "Inzdirectionrandom1";
  const bool y = item == "Fixed1" || item == "Random2";
  if (!LayersLayoutCommand(random, y)) return false;
  St().DrawWithPartition = true;  // as the replay of the line draws it
  Redraw(true);
  return true;
}

template <int Direction>
bool OptimizeXItem(CommandRun&) {
  const net1* N = LaidOutNetwork();
  if (!N || !CurrentPartition || CurrentPartition->dimen != N->dimen) return false;
  std::vector<int32_t> classes = ClassesOf(*CurrentPartition, N->dimen);
  return OptimizeLayers(IsLayeredPartition(*N, classes) ? LayerOptimizer::Positions : LayerOptimizer::Exchanges,
                        Direction);
}

template <int Direction>
bool OptimizePlaneItem(CommandRun&) {
  return OptimizeLayers(LayerOptimizer::Plane, Direction);
}

template <int Mode>
bool AveragingItem(CommandRun&) {
  return AverageLayers(Mode);
}

template <int32_t Tag>
bool ResolutionItem(CommandRun&) {
  Opt().Numberofpositions1Tag = Tag;
  return true;
}

template <bool TwoD>
bool LayoutTypeItem(CommandRun&) {
  Opt().N2D1 = TwoD;
  if (DrawWindowHost* host = DrawHost()) host->MenusChanged();
  return true;
}

bool AlsoMovingsItem(CommandRun&) {
  Opt().AlsoMovings1 = !Opt().AlsoMovings1;
  return true;
}

// LAYERS + two letters: the partition drawn, the layers laid out, the redraw step.
bool ReplayLayers(MacroLine& line, const MacroSlotOffsets& o) {
  LayoutObjectLog a;
  LayoutObjectLog::Parse(line, a);
  // 0 draws without a partition; no selector gives a negative number.
  if (a.object < 0) return RefuseLineValue(line);
  if (!MapObject('N', a.network, o.firstNetwork)) return false;
  const bool mapped = a.object > 0 && MapObject('C', a.object, o.firstPartition);
  St().DrawWithPartition = mapped;
  const bool random = a.keyword.size() > 6 && a.keyword[6] == 'R';
  const bool y = !(a.keyword.size() > 7 && a.keyword[7] == 'Z');
  LayersLayoutCommand(random, y);
  Redraw(true);
  return true;
}

// Info > Correlation (Layout, Geodesics): per weak component of more than 2 vertices, with a
// log line for each.
bool LayoutCorrelation() {
  const net1* N = LaidOutNetwork();
  if (!N) return false;
  BeginReport("Correlation between Layout and Geodesics");
  const double start = NowSeconds();
  bool late = false;
  int32_t shown = 0;
  const auto results = LayoutGeodesicCorrelation(
      *N, ReadLayout(*N), [&](int32_t k, int64_t done, int64_t total) {
        if (k != shown) late = false;
        shown = k;
        if (!ProgressDue(10)) return;
        late = true;
        ReportLine(RealStr(100.0 * done / total, 7, 2) + "% of component " + IntStr(k) + " with " +
                   IntStr(static_cast<int32_t>(total)) + " vertices finished. Time spent: " +
                   ElapsedTimeText(NowSeconds() - start).substr(0, 50));
      });
  (void)late;
  // One component in the network: the short line.
  bool single = true;
  {
    int32_t v = 0;
    for (const auto& r : results) v += r.size;
    single = results.size() == 1 && v == N->dimen;
  }
  for (const ComponentCorrelation& r : results) {
    if (r.component == 1) ReportedConstants[1] = r.r;
    if (single)
      ReportLine(" Correlation (Layout, Geodesics) = " + RealStr(r.r, 0, 4));
    else
      ReportLine(IntStrW(r.component, 4) + ". Component: Correlation (Layout, Geodesics) = " +
                 (r.r < 0 ? "-" : " ") + RealStr(std::fabs(r.r), 0, 4) + IntStrW(r.size, NumberWidth) +
                 " vertices");
    WriteSessionLog(FromNetworkLog{'N', std::string(kLayoutCorr), N->oznaka_tabele, N->oznaka_tabele, N->dimen}.Format());
  }
  EndReport();
  return true;
}

// Info > Closest Vertices ... All Properties: the measures reported, their vertices marked in
// a new partition drawn in its colours.
template <int Which>
bool LayoutInfoItem(CommandRun&) {
  net1* N = LaidOutNetwork();
  if (!N) return false;
  const bool all = Which == 0;
  const LayoutInfoFlags flags{.closest = all || Which == 1,
                              .angle = all || Which == 2,
                              .shortestLongest = all || Which == 3,
                              .crossings = all || Which == 5,
                              .vertexToLine = all || Which == 6};
  const LayoutInfoResult r = LayoutInfo(*N, ReadLayout(*N), flags);
  const auto colour = [](int32_t k) {
    return std::string(ColorNameToMageElement(k, Options().PartitionColors).s);
  };
  const auto real = [](double x) { return RealStr(x, 0, 5); };
  ReportLine("-------------");
  ReportLine(" Layout Info");
  ReportLine("-------------");
  if (r.closestFound)
    ReportLine(colour(1) + ": The closest vertices: " + IntStr(r.closestA) + " and " + IntStr(r.closestB) +
               ". Distance: " + real(r.closestDistance));
  if (r.angleFound)
    ReportLine(colour(2) + ": The smallest angle: " + IntStr(r.angleA) + "." + IntStr(r.angleVertex) + "." +
               IntStr(r.angleB) + ". Angle: " + real(r.angleDegrees));
  if (r.linesFound) {
    ReportLine(colour(3) + ": The shortest line: " + IntStr(r.shortestI) + "." + IntStr(r.shortestJ) +
               ". Length: " + real(r.shortestLength));
    ReportLine(colour(4) + ": The longest line: " + IntStr(r.longestI) + "." + IntStr(r.longestJ) +
               ". Length: " + real(r.longestLength));
  }
  if (r.crossingsCounted)
    ReportLine(colour(5) + ": Number of crossings: " + Int64Str(r.crossings));
  if (r.vertexLineFound)
    ReportLine(colour(6) + ": Closest vertex to line: " + IntStr(r.nearVertex) + " to " + IntStr(r.nearI) + "." +
               IntStr(r.nearJ) + ". Distance: " + real(r.nearDistance));
  clu1* P = NewPartition(PartitionList, CurrentPartition, N->dimen, true);
  P->p = r.classes;
  P->vsebina =
      ObjectLabel(P->oznaka_tabele, "Layout info of N" + IntStr(N->oznaka_tabele), N->dimen);
  if (N->dimen > Options().MaxVerticesToDraw) {
    ShowWarning("If you want to draw networks of such size\nenlarge max. number of vertices to draw in "
                "Options/ReadWrite.\nCurrent max. number of vertices is " +
                IntStr(Options().MaxVerticesToDraw) + ".");
    return true;
  }
  SetView({0, 0, 1, 1});
  St().DrawWithPartition = true;
  Redraw(true);
  return true;
}

bool CorrelationItem(CommandRun&) {
  const net1* N = LaidOutNetwork();
  if (!N) return false;
  if (N->dimen < 4) return WarnAndFail("Option can be used for networks with at least 4 vertices.");
  if (N->dimen >= 20000) {
    return WarnAndFail(
        "Correlation in Omrex32 can be applied only to networks with less than 20000 vertices.");
  }
  return LayoutCorrelation();
}

bool ReplayCorrelation(MacroLine& line, const MacroSlotOffsets& o) {
  FromNetworkLog a;
  FromNetworkLog::Parse(line, a);
  if (!MapObject('N', a.network, o.firstNetwork)) return false;
  return LayoutCorrelation();
}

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
  if (!ok) return WarnAndFail("You must select 2 or 3 eigenvectors!");
  Opt().N1231Caption = third || !f[2].empty() ? answer : f[0] + " " + f[1];
  std::sort(e, e + 3);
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
  // The indices go to the computation as the line holds them: it sorts them, and reports an
  // index that selects no eigenvalue itself; the steps are only logged.
  if (!MapObject('N', a.network, o.firstNetwork)) return false;
  EigenLayoutCommand(a.e1, a.e2, a.e3, a.steps, a.mode.empty() ? St().LineValuesAs : a.mode[0]);
  Redraw(true);
  return true;
}

// The counts of random pivots that Random Pivots offers on n vertices: from 3 (2D) or 4
// (3D) to n, at most 10000; and the prompt that asks for one.
IntRange RandomPivotCounts(int32_t n, bool is3D) { return {is3D ? 4 : 3, std::min(n, 10000)}; }
std::string RandomPivotsPrompt(IntRange r) {
  return "Input number of pivots in range [" + IntStr(r.min) + ".." + IntStr(r.max) + "]";
}

// The counts of random pivots a replayed line runs with: any positive one, since the layout
// takes at most the vertices there are and checks the size of its distances itself, and 0,
// with which the layout takes the current cluster's vertices as pivots (too few of them, or
// none, is its own warning).
bool RandomPivotCountRuns(int32_t count) { return count >= 0; }

// Random Pivots > 2D / 3D: the count asked, remembered in the item's Tag.
template <bool Is3D>
bool RandomPivotsItem(CommandRun&) {
  const net1* N = LaidOutNetwork();
  if (!N) return false;
  const IntRange counts = RandomPivotCounts(N->dimen, Is3D);
  if (counts.max < counts.min) return WarnAndFail(Is3D ? kPivotMdsFew3D : kPivotMdsFew2D);
  int32_t count = std::clamp(Opt().RandomPivots1Tag, counts.min, counts.max);
  if (!InputIntegerInRange("Pivots", RandomPivotsPrompt(counts), count, counts)) return false;
  Opt().RandomPivots1Tag = count;
  return PivotMdsCommand(count, Is3D);
}

// Pivots from Cluster > 2D / 3D.
template <bool Is3D>
bool ClusterPivotsItem(CommandRun&) {
  const int32_t least = Is3D ? 4 : 3;
  if (!LaidOutNetwork() || !CurrentCluster || CurrentCluster->dimen < least) {
    return WarnAndFail(Is3D ? "Network and Cluster with at least 4 pivots needed!"
                            : "Network and Cluster with at least 3 pivots needed!");
  }
  return PivotMdsCommand(0, Is3D);
}

// MDS2D, MDS3D: the logged count; MDS2DC, MDS3DC: the logged cluster made current.
bool ReplayPivotMds(MacroLine& line, const MacroSlotOffsets& o) {
  LayoutObjectLog a;
  LayoutObjectLog::Parse(line, a);
  if (!MapObject('N', a.network, o.firstNetwork)) return false;
  const bool clusterPivots = a.keyword == kMds2DC || a.keyword == kMds3DC;
  const bool is3D = a.keyword == kMds3D || a.keyword == kMds3DC;
  if (clusterPivots) {
    if (!MapObject('S', a.object, o.cluster)) return false;
    PivotMdsCommand(0, is3D);
    return true;
  }
  // The count runs as recorded: more than the network's vertices takes them all, 0 the
  // current cluster's, fewer than the layout needs is the routine's own warning.
  if (!RandomPivotCountRuns(a.object)) return RefuseLineValue(line);
  PivotMdsCommand(a.object, is3D);
  return true;
}

// ---------------------------------------------------------------- the records

OMREX_DRAW_ITEM(N2D4);
OMREX_DRAW_ITEM(d1);
OMREX_DRAW_ITEM(N2D5);
OMREX_DRAW_ITEM(N3D4);
OMREX_DRAW_ITEM(N1231);
OMREX_DRAW_ITEM(Tile1);
OMREX_DRAW_ITEM(Tile2);
OMREX_DRAW_ITEM(Forward1);
OMREX_DRAW_ITEM(Backward1);
OMREX_DRAW_ITEM(Complete1);
OMREX_DRAW_ITEM(Forward4);
OMREX_DRAW_ITEM(Backward4);
OMREX_DRAW_ITEM(Complete2);
OMREX_DRAW_ITEM(Forward2);
OMREX_DRAW_ITEM(Backward2);
OMREX_DRAW_ITEM(SelectedVertex1);
OMREX_DRAW_ITEM(Forward3);
OMREX_DRAW_ITEM(Backward3);
OMREX_DRAW_ITEM(SelectedVertex2);
OMREX_DRAW_ITEM(Minimal1);
OMREX_DRAW_ITEM(Low1);
OMREX_DRAW_ITEM(Middle1);
OMREX_DRAW_ITEM(High1);
OMREX_DRAW_ITEM(N2D1);
OMREX_DRAW_ITEM(N3D1);
OMREX_DRAW_ITEM(AlsoMovings1);
constexpr std::string_view kClosestVertices1[] = {"Form8.ClosestVertices1"};
constexpr std::string_view kSmallestAngle1[] = {"Form8.SmallestAngle1"};
constexpr std::string_view kShortestLongestLine1[] = {"Form8.ShortestLongestLine1"};
constexpr std::string_view kNoofCrossings1[] = {"Form8.NoofCrossings1"};
constexpr std::string_view kVertexClosesttoLine1[] = {"Form8.VertexClosesttoLine1"};
constexpr std::string_view kAllProperties1[] = {"Form8.AllProperties1"};
constexpr std::string_view kCorrelationItem[] = {"Form8.CorrelationwithGraphTheoreticDistance1"};
constexpr std::string_view kLayerItems[] = {"Form8.Fixed1", "Form8.Fixedinz1", "Form8.Random2",
                                            "Form8.Inzdirectionrandom1"};

const CommandRecord kRecords[] = {
    // Layout > Pivot MDS.
    DrawLineRecord<LayoutObjectLog>(kMds2D, kN2D4, RandomPivotsItem<false>, ReplayPivotMds),
    DrawLineRecord<LayoutObjectLog>(kMds3D, kd1, RandomPivotsItem<true>, ReplayPivotMds),
    DrawLineRecord<LayoutObjectLog>(kMds2DC, kN2D5, ClusterPivotsItem<false>, ReplayPivotMds),
    DrawLineRecord<LayoutObjectLog>(kMds3DC, kN3D4, ClusterPivotsItem<true>, ReplayPivotMds),
    // Layout > EigenValues.
    DrawLineRecord<EigenLog>(kEigen, kN1231, EigenValuesItem, ReplayEigen),
    // Layers.
    {.keyword = kLayers,
     .letter = 'E',
     .prefix = true,
     .items = kLayerItems,
     .ask = LayersItem,
     .replay = ReplayLayers,
     .logCheck = LogArgsCheck<LayoutObjectLog>},
    {.items = kTile1, .ask = TileItem<false>},
    {.items = kTile2, .ask = TileItem<true>},
    {.items = kForward1, .ask = OptimizeXItem<1>},
    {.items = kBackward1, .ask = OptimizeXItem<-1>},
    {.items = kComplete1, .ask = OptimizeXItem<2>},
    {.items = kForward4, .ask = OptimizePlaneItem<1>},
    {.items = kBackward4, .ask = OptimizePlaneItem<-1>},
    {.items = kComplete2, .ask = OptimizePlaneItem<2>},
    {.items = kForward2, .ask = AveragingItem<1>},
    {.items = kBackward2, .ask = AveragingItem<-1>},
    {.items = kSelectedVertex1, .ask = AveragingItem<10>},
    {.items = kForward3, .ask = AveragingItem<2>},
    {.items = kBackward3, .ask = AveragingItem<-2>},
    {.items = kSelectedVertex2, .ask = AveragingItem<20>},
    {.items = kMinimal1, .ask = ResolutionItem<-1>},
    {.items = kLow1, .ask = ResolutionItem<0>},
    {.items = kMiddle1, .ask = ResolutionItem<2>},
    {.items = kHigh1, .ask = ResolutionItem<6>},
    {.items = kN2D1, .ask = LayoutTypeItem<true>},
    {.items = kN3D1, .ask = LayoutTypeItem<false>},
    {.items = kAlsoMovings1, .ask = AlsoMovingsItem},
    // Info.
    {.items = kClosestVertices1, .ask = LayoutInfoItem<1>},
    {.items = kSmallestAngle1, .ask = LayoutInfoItem<2>},
    {.items = kShortestLongestLine1, .ask = LayoutInfoItem<3>},
    {.items = kNoofCrossings1, .ask = LayoutInfoItem<5>},
    {.items = kVertexClosesttoLine1, .ask = LayoutInfoItem<6>},
    {.items = kAllProperties1, .ask = LayoutInfoItem<0>},
    {.keyword = kLayoutCorr,
     .letter = 'N',
     .items = kCorrelationItem,
     .ask = CorrelationItem,
     .replay = ReplayCorrelation,
     .logCheck = LogArgsCheck<FromNetworkLog>},
};

}  // namespace

std::span<const CommandRecord> StructuralLayoutCommands() { return kRecords; }

}  // namespace omrex

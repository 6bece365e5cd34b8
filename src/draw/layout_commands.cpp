// The Draw window's layout and transform commands, their log lines and their replays.
#include "draw/layout_commands.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>

#include "draw/command_support.h"
#include "draw/draw_options.h"
#include "draw/draw_window_controller.h"
#include "draw/draw_state.h"
#include "draw/layout_circular.h"
#include "draw/spin_fisheye.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/program_state.h"
#include "model/core/random.h"
#include "model/core/sorting.h"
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

// Set by the window's Stop, which may come while the layout's work is on helper threads, and
// read at the layout's refreshes. It carries no other data: relaxed order is enough.
std::atomic<bool> gStopRequested{false};
std::string gGroupCaption;

// ---------------------------------------------------------------- log lines

// The keywords, shared by the commands that log them and their records.
constexpr std::string_view kKamada = "KAMADA";
constexpr std::string_view kFrucht = "FRUCHT";
constexpr std::string_view kFrucht3D = "FRUCHT3D";
constexpr std::string_view kKamadaComp = "KAMADACOMP";
constexpr std::string_view kKamadaInside = "KAMADAINSIDE";
constexpr std::string_view kResizeCluster = "RESIZECLUSTER";
constexpr std::string_view kCircular = "CIRCULAR";
constexpr std::string_view kRandomCircular = "RANDOMCIRCULAR";
constexpr std::string_view kPermutCircular = "PERMUTCIRCULAR";
constexpr std::string_view kPartCircular = "PARTCIRCULAR";
constexpr std::string_view kNormLayout2 = "NORMLAYOUT2";
constexpr std::string_view kNormLayout2D = "NORMLAYOUT2D";
constexpr std::string_view kNormLayout1 = "NORMLAYOUT1";
constexpr std::string_view kNormLayout1a = "NORMLAYOUT1a";
constexpr std::string_view kResizeLayout = "RESIZELAYOUT";
constexpr std::string_view kTranslateLayout = "TRANSLATELAYOUT";
constexpr std::string_view kReflectYAxis = "REFLECTYAXIS";
constexpr std::string_view kSetZTo05 = "SETZTO05";
constexpr std::string_view kRotateLayout = "ROTATELAYOUT";
constexpr std::string_view kTile = "TILE";

// "E n KEY": a command of the network without arguments.
struct LayoutLineLog {
  std::string keyword;
  int32_t network = 0;

  static constexpr auto kFields =
      LogFields(fields::StartKeyword('E', &LayoutLineLog::network, &LayoutLineLog::keyword));
  OMREX_LOG_FIELDS(LayoutLineLog);
  static std::vector<LayoutLineLog> Samples() {
    return {{"KAMADA", 1}, {"FRUCHT3D", 12}, {"TILE", 3}, {"NORMLAYOUT2D", 2}};
  }
};

// "E n RESIZECLUSTER k f": f with 5 decimals, or as many as its value needs.
struct ResizeClusterLog {
  int32_t network = 0;
  int32_t partition = 0;
  double factor = 0;

  static constexpr auto kFields =
      LogFields(fields::Start('E', &ResizeClusterLog::network, kResizeCluster),
                fields::Int(&ResizeClusterLog::partition),
                fields::Real(&ResizeClusterLog::factor, 5));
  OMREX_LOG_FIELDS(ResizeClusterLog);
  static std::vector<ResizeClusterLog> Samples() {
    return {{1, 2, 0.5}, {3, 1, 1.0 / 3}, {2, 4, 1000}};
  }
};

// The largest factor of Resize and shift of Translate, either way: a million times the
// drawing's square. Beyond it coordinates grow towards overflow, where some vertices would
// move and others not.
constexpr double kLayoutTransformLimit = 1e6;

// The warnings of the fields of the Resize and Translate dialogs, x, y and z.
constexpr const char* kResizeWarnings[3] = {"Input factor x.", "Input factor y.", "Input factor z."};
constexpr const char* kTranslateWarnings[3] = {"Input x.", "Input y.", "Input z."};

// The factors the Resize Clusters dialog takes. A replayed line runs with any finite factor:
// the clusters are scaled about their centres, mirrored by a negative one, and the layout is
// fitted into the square again.
constexpr RealRange kClusterAreaFactors{0, 1000};

// A value the dialogs of Resize and Translate take: a number within the limit. A replayed
// line is not held to it.
bool TransformValueFits(double v) { return std::fabs(v) <= kLayoutTransformLimit; }

// "E n RESIZELAYOUT x y z", "E n TRANSLATELAYOUT x y z", "E n ROTATELAYOUT a": reals with 3
// decimals, or as many as their values need. The resize factors are read as signed
// tokens, the shifts and the angle as fields, as the replay has always read them; a missing
// value reads as 0. A value that is no finite real ("x", "nan", "inf", "1e400") stops the
// reading: values then holds the ones before it and Parse gives false. Any finite value
// runs, beyond the dialogs' limit too: a coordinate it would make overflow keeps its place.
struct LayoutRealsLog {
  std::string keyword;
  int32_t network = 0;
  std::vector<double> values;

  // Written out: how the values are read, and how many, depends on the keyword, and a value
  // that is no finite real refuses the line.
  std::string Format() const {
    std::string s = LogLineStart('E', network, keyword);
    for (double v : values) s += " " + LogReal(v, 3);
    return s;
  }
  static bool Parse(MacroLine& line, LayoutRealsLog& out) {
    out.keyword = line.Keyword();
    out.network = line.RecordedNumber();
    const bool resize = out.keyword == kResizeLayout;
    const bool rotate = out.keyword == kRotateLayout;
    out.values.clear();
    for (int k = 0; k < (rotate ? 1 : 3); ++k) {
      const std::string text = resize ? line.TokenKeepMinus() : line.Field();
      double v = 0;
      if (!text.empty() && (!TryValDouble(text, v) || !std::isfinite(v))) return false;
      out.values.push_back(v);
    }
    return true;
  }
  static std::vector<LayoutRealsLog> Samples() {
    return {{"RESIZELAYOUT", 1, {-1, 1, 1}},
            {"RESIZELAYOUT", 2, {2.5, 0.1234567, -0.001}},
            {"TRANSLATELAYOUT", 1, {0.1, -0.25, 0}},
            {"TRANSLATELAYOUT", 5, {-3, 1e-4, 12.125}},
            {"ROTATELAYOUT", 1, {-90}},
            {"ROTATELAYOUT", 4, {12.3456789}}};
  }
  bool operator==(const LayoutRealsLog&) const = default;
};

void LogLine(std::string_view keyword) {
  WriteSessionLog(LayoutLineLog{std::string(keyword), CurrentNetwork->oznaka_tabele}.Format());
}

// ---------------------------------------------------------------- the network

// Reads the coordinates of the current network, lets change change them and writes them
// back; false (nothing changed) when there is no network to lay out.
bool Transform(const std::function<void(LayoutCoords&)>& change) {
  const net1* N = LaidOutNetwork();
  if (!N) return false;
  LayoutCoords c = ReadLayout(*N);
  change(c);
  WriteLayout(*N, c);
  return true;
}

// ---------------------------------------------------------------- energy layouts

LineValues LineValuesOption() {
  switch (St().LineValuesAs) {
    case 's':
      return LineValues::Similarities;
    case 'd':
      return LineValues::Dissimilarities;
    default:
      return LineValues::Forget;
  }
}
StartPositions StartOption() {
  switch (St().StartPositionMode) {
    case 'c':
      return StartPositions::Circular;
    case 'g':
      return StartPositions::Given;
    default:
      return StartPositions::Random;
  }
}
// The generator of a run's starting positions: the program-wide one, reseeded from the
// clock for a random start.
RandomGenerator* StartRandom(StartPositions start) {
  if (start == StartPositions::Random) Randomize();
  return &ProgramRandom();
}

// The callbacks of a run on N: pictures (not with the window off), interrupts as the
// Interrupt options say, refreshes that let the window repaint and take a stop, and the
// caption of the group being laid out.
LayoutCallbacks Callbacks(const net1& N) {
  LayoutCallbacks cb;
  cb.picture = [&N](const LayoutCoords& c, bool show, const std::vector<char>* hidden) {
    if (DrawWindowOff) return;
    WriteLayout(N, c);
    if (hidden)  // the drawing leaves out vertices right of the square
      for (int32_t v = 1; v <= N.dimen; ++v)
        if ((*hidden)[static_cast<size_t>(v)]) N.vd[static_cast<size_t>(v)]->x += 1000;
    DrawNetwork(St().MarkVerticesUsing, show);
  };
  if (Opt().Stopevery30sek1) cb.interruptPeriod = St().InterruptPeriod;
  cb.interrupt = [](const std::string& question) {
    if (Opt().Stopafterfirstinterrupt1 || DrawWindowOff) return false;
    return AskYesNo(question);
  };
  cb.refreshPeriod = 0.1;
  cb.refresh = [](const LayoutCoords&) {
    UI().ProcessEvents();
    return !gStopRequested.load(std::memory_order_relaxed);
  };
  cb.group = [](int32_t t, int32_t g) {
    gGroupCaption = t > 0 && g > 1 ? "Cluster: " + IntStr(t) + "/" + IntStr(g) : "";
    if (DrawWindowHost* host = DrawHost()) host->MenusChanged();
  };
  cb.nextGroup = [] { return AskYesNo("Go on and optimize next Component?"); };
  return cb;
}

// Keeps an option off for the time of a layout.
class OptionOff {
 public:
  explicit OptionOff(bool& option) : option_(option), kept_(option) { option = false; }
  ~OptionOff() { option_ = kept_; }
  OptionOff(const OptionOff&) = delete;
  OptionOff& operator=(const OptionOff&) = delete;

 private:
  bool& option_;
  bool kept_;
};

// The Kamada-Kawai kinds of the driver.
enum class Kind { List, Selected, Fixed };

bool RunKamadaKawai(net1& N, Kind kind, std::vector<FixedVertex> fixed) {
  const int32_t n = N.dimen;
  LayoutCoords c = ReadLayout(N);
  KamadaKawaiParams params{.lineValues = LineValuesOption(),
                           .start = StartOption(),
                           .givenZ = Opt().Givenz1,
                           .view = CurrentView(),
                           .fixed = std::move(fixed)};
  params.callbacks = Callbacks(N);
  const LayoutView saved = CurrentView();
  std::vector<int32_t> selection, members;
  clu1* P = nullptr;
  if (kind == Kind::Fixed) {
    if (!(P = EqualPartition(N))) return false;
    selection.assign(P->p.begin(), P->p.begin() + n + 1);
  } else if (kind == Kind::Selected) {
    // The vertices in the view (bounds included) and their neighbours outside it, which
    // stay where they are; a vertex inside is free unless the current partition gives it
    // a negative class.
    std::vector<int32_t> cls(static_cast<size_t>(n) + 1, 0);
    for (int32_t v = 1; v <= n; ++v) {
      const datav* d = N.vd[static_cast<size_t>(v)];
      cls[v] = saved.minX <= d->x && d->x <= saved.maxX && saved.minY <= d->y && d->y <= saved.maxY;
    }
    ForEachLine(&N, [&](const lines* l) {
      if (cls[l->i] == 1 && cls[l->j] == 0) cls[l->j] = 2;
      if (cls[l->j] == 1 && cls[l->i] == 0) cls[l->i] = 2;
    });
    const clu1* old = CurrentPartition && CurrentPartition->dimen == n ? CurrentPartition : nullptr;
    selection.assign(static_cast<size_t>(n) + 1, OutsideNeighbourClass);
    for (int32_t v = 1; v <= n; ++v) {
      if (cls[v] == 0) continue;
      members.push_back(v);
      if (cls[v] == 1) selection[v] = old ? -old->p[v] : 0;
    }
    params.members = &members;
  }
  if (kind != Kind::List) {
    params.selection = &selection;
    SetView({0.001, 0.001, 0.999, 0.999});  // the pictures of the run show the whole square
  }
  params.random = StartRandom(params.start);
  const LayoutOutcome out = KamadaKawaiLayout(N, c, params);
  SetView(saved);
  if (!out.ran) {
    if (!out.message.empty()) ShowWarning(out.message);
    return false;
  }
  if (kind == Kind::Selected) FitSelectionIntoView(c, selection, saved);
  if (kind == Kind::Fixed)
    for (int32_t v = 1; v <= n; ++v) P->p[v] = std::abs(P->p[v]);
  WriteLayout(N, c);
  if (kind != Kind::List) DrawLaidOut(true);
  return true;
}

// Fix One Vertex in the Middle: the vertex to fix.
bool AskMiddleVertex(int32_t n, int32_t& vertex) {
  vertex = MissingValue;
  while (true) {
    std::string prompt = "Number between 1 and " + IntStr(n) + " or vertex label:";
    if (!InputVertex("Select vertex", prompt, vertex)) return false;
    if (vertex >= 1 && vertex <= n) return true;
  }
}

bool RunFruchtermanReingold(net1& N, bool threeD) {
  LayoutCoords c = ReadLayout(N);
  FruchtermanReingoldParams params{.threeD = threeD,
                                   .lineValues = LineValuesOption(),
                                   .start = StartOption(),
                                   .givenZ = Opt().Givenz1,
                                   .factor = St().FruchtFaktor,
                                   .iterations = St().FruchtermanReingoldIterations};
  params.callbacks = Callbacks(N);
  params.random = StartRandom(params.start);
  if (!FruchtermanReingoldLayout(N, c, params).ran) return false;
  WriteLayout(N, c);
  return true;
}

// Kamada-Kawai by weak components, or inside the classes of the partition P.
bool RunKamadaKawaiByGroups(net1& N, const clu1* P) {
  LayoutCoords c = ReadLayout(N);
  std::vector<int32_t> clusters;
  if (P) clusters.assign(P->p.begin(), P->p.begin() + N.dimen + 1);
  KamadaKawaiGroupParams params{.lineValues = LineValuesOption(),
                                .start = StartOption(),
                                .givenZ = Opt().Givenz1,
                                .view = CurrentView(),
                                .clusters = P ? &clusters : nullptr};
  params.callbacks = Callbacks(N);
  params.random = StartRandom(params.start);
  const LayoutOutcome out = KamadaKawaiByGroups(N, c, params);
  gGroupCaption.clear();
  if (DrawWindowHost* host = DrawHost()) host->MenusChanged();
  if (!out.ran && !out.message.empty()) ShowWarning(out.message);
  if (!out.ran) return false;
  WriteLayout(N, c);
  return true;
}

// The item of the Kamada-Kawai submenu run last, its default item.
std::string& KamadaKawaiDefault() {
  static std::string item;
  return item;
}

}  // namespace

bool RunEnergyLayout(EnergyLayout layout) {
  net1* N = LaidOutNetwork(true);
  if (!N || !N->l) return false;
  const int32_t n = N->dimen;
  gStopRequested.store(false, std::memory_order_relaxed);
  OptionOff during(Opt().Redrawduringmoving1);
  switch (layout) {
    case EnergyLayout::Free:
      if (!RunKamadaKawai(*N, Kind::List, {})) return false;
      LogLine(kKamada);
      return true;
    case EnergyLayout::FixFirstAndLast:
      return RunKamadaKawai(*N, Kind::List, {{1, 0.15, 0.85}, {n, 0.85, 0.15}});
    case EnergyLayout::FixOneInTheMiddle: {
      int32_t v = 0;
      if (!AskMiddleVertex(n, v)) return false;
      return RunKamadaKawai(*N, Kind::List, {{v, 0.5, 0.5}});
    }
    case EnergyLayout::SelectedGroupOnly:
      return RunKamadaKawai(*N, Kind::Selected, {});
    case EnergyLayout::FixSelectedVertices:
      return RunKamadaKawai(*N, Kind::Fixed, {});
    case EnergyLayout::FruchtermanReingold3D:
      if (!RunFruchtermanReingold(*N, true)) return false;
      LogLine(kFrucht3D);
      return true;
    case EnergyLayout::FruchtermanReingold2D:
      if (!RunFruchtermanReingold(*N, false)) return false;
      LogLine(kFrucht);
      return true;
    case EnergyLayout::SeparateComponents:
      if (!RunKamadaKawaiByGroups(*N, nullptr)) return false;
      LogLine(kKamadaComp);
      return true;
    case EnergyLayout::InsideClusters: {
      const clu1* P = EqualPartition(*N);
      if (!P || !RunKamadaKawaiByGroups(*N, P)) return false;
      WriteSessionLog(LayoutObjectLog{std::string(kKamadaInside), N->oznaka_tabele, P->oznaka_tabele}.Format());
      return true;
    }
  }
  return false;
}

const std::string& KamadaKawaiDefaultItem() { return KamadaKawaiDefault(); }

void RequestLayoutStop() { gStopRequested.store(true, std::memory_order_relaxed); }

const std::string& LayoutGroupCaption() { return gGroupCaption; }

// ---------------------------------------------------------------- circular layouts

bool CircularLayout() {
  if (!Transform([](LayoutCoords& c) { CircularLayout(c); })) return false;
  LogLine(kCircular);
  return true;
}

bool CircularLayoutRandom() {
  if (!Transform([](LayoutCoords& c) {
        Randomize();
        CircularLayoutRandom(c, ProgramRandom());
      }))
    return false;
  LogLine(kRandomCircular);
  return true;
}

bool CircularLayoutByPermutation() {
  const net1* N = LaidOutNetwork();
  const clu1* P = CurrentPermutation;
  if (!N || !P || P->dimen != N->dimen) return false;
  if (!IsPermutation(P->p, P->dimen)) return WarnAndFail("This is not a valid Permutation.");
  Transform([P](LayoutCoords& c) { CircularLayout(c, &P->p); });
  WriteSessionLog(LayoutObjectLog{std::string(kPermutCircular), N->oznaka_tabele, P->oznaka_tabele}.Format());
  return true;
}

// The circles and their normalisation are one command with one log line, so that a
// replay of the session gives the layout the session had.
bool CircularLayoutByPartition() {
  const net1* N = LaidOutNetwork();
  if (!N) return false;
  const clu1* P = EqualPartition(*N);
  if (!P) return false;
  Transform([P](LayoutCoords& c) { CircularLayoutByPartition(c, P->p); });
  WriteSessionLog(LayoutObjectLog{std::string(kPartCircular), N->oznaka_tabele, P->oznaka_tabele}.Format());
  return true;
}

// ---------------------------------------------------------------- tiling and transforms

bool TileComponents(int32_t passes, bool logIt) {
  const net1* N = LaidOutNetwork();
  if (!N) return false;
  Transform([&](LayoutCoords& c) { TileComponents(*N, c, passes); });
  if (logIt) LogLine(kTile);
  return true;
}

bool NormalizeLayout(bool log) {
  if (!Transform([](LayoutCoords& c) { NormalizeLayout(c); })) return false;
  if (log) LogLine(kNormLayout1);
  return true;
}

bool NormalizeLayoutUniform(bool log, bool is3D) {
  if (!Transform([is3D](LayoutCoords& c) { NormalizeLayoutUniform(c, is3D); })) return false;
  if (log) LogLine(is3D ? kNormLayout2 : kNormLayout2D);
  return true;
}

bool ResizeLayout(Factors3 f) {
  if (!Transform([f](LayoutCoords& c) { ResizeLayout(c, CurrentView(), f); })) return false;
  WriteSessionLog(
      LayoutRealsLog{std::string(kResizeLayout), CurrentNetwork->oznaka_tabele, {f.x, f.y, f.z}}.Format());
  return true;
}

bool TranslateLayout(Factors3 shift) {
  if (!Transform([shift](LayoutCoords& c) { TranslateLayout(c, CurrentView(), shift); }))
    return false;
  WriteSessionLog(LayoutRealsLog{std::string(kTranslateLayout), CurrentNetwork->oznaka_tabele,
                                 {shift.x, shift.y, shift.z}}
                      .Format());
  return true;
}

bool ReflectLayoutY() {
  if (!Transform([](LayoutCoords& c) { ReflectLayoutY(c, CurrentView()); })) return false;
  LogLine(kReflectYAxis);
  return true;
}

bool SetLayoutZHalf() {
  if (!Transform([](LayoutCoords& c) { SetLayoutZHalf(c); })) return false;
  LogLine(kSetZTo05);
  return true;
}

bool RotateLayout2D(double angle) {
  if (!Transform([angle](LayoutCoords& c) { RotateLayout2D(c, CurrentView(), angle); }))
    return false;
  WriteSessionLog(
      LayoutRealsLog{std::string(kRotateLayout), CurrentNetwork->oznaka_tabele, {angle}}.Format());
  return true;
}

bool ResizeClusterArea(double f) {
  const net1* N = LaidOutNetwork();
  if (!N) return false;
  const clu1* P = EqualPartition(*N);
  if (!P) return false;
  Transform([&](LayoutCoords& c) { ResizeClusterArea(c, P->p, f); });
  WriteSessionLog(ResizeClusterLog{N->oznaka_tabele, P->oznaka_tabele, f}.Format());
  return true;
}

namespace {

// The three-field dialogs of Resize and Translate: every field a real within the limit,
// else the field's warning and the dialog again with the answers as typed.
bool AskThree(const std::string& caption, double start, const char* const warnings[3],
              Factors3& out) {
  std::vector<std::string> values(3, RealStr(start, 0, 6));
  double v[3] = {};
  const bool ok = AskCheckedFields(
      caption, {"in x-direction", "in y-direction", "in z-direction"}, values,
      [&](const std::vector<std::string>& answers) -> std::string {
        for (int k = 0; k < 3; ++k)
          if (!TryValDouble(answers[static_cast<size_t>(k)], v[k]) || !TransformValueFits(v[k]))
            return warnings[k];
        return {};
      });
  if (ok) out = {v[0], v[1], v[2]};
  return ok;
}

}  // namespace

bool AskResizeLayout() {
  Factors3 f;
  if (!LaidOutNetwork() || !AskThree("Resize", 1, kResizeWarnings, f)) return false;
  return ResizeLayout(f);
}

bool AskTranslateLayout() {
  Factors3 f;
  if (!LaidOutNetwork() || !AskThree("Translate", 0, kTranslateWarnings, f)) return false;
  return TranslateLayout(f);
}

bool AskRotateLayout() {
  double angle = 0;
  if (!LaidOutNetwork() || !InputReal("Input", "Angle in degrees", angle, 6)) return false;
  // y grows downward: the angle typed turns the picture anticlockwise on the screen.
  return RotateLayout2D(-angle);
}

// ---------------------------------------------------------------- the menu items

namespace {

// The redraw of a command (nothing while the window is off).
void R() { Redraw(true); }

// Resize Clusters Area: the factor between 0 and 1000, remembered as millionths.
bool AskResizeClusters() {
  const net1* N = LaidOutNetwork();
  if (!N || !EqualPartition(*N)) return false;
  double f = Opt().ResizeClusters1Tag / 1000000.0;
  if (!InputRealBetween("Resize Cluster Area Factor", f, kClusterAreaFactors)) return false;
  Opt().ResizeClusters1Tag = static_cast<int32_t>(std::lround(f * 1000000));
  return ResizeClusterArea(f);
}

// Layout > Energy: the layouts draw their pictures themselves. A Kamada-Kawai command other
// than Selected Group Only becomes the default item of its submenu.
template <EnergyLayout Layout>
bool EnergyItem(CommandRun& run) {
  if (Layout != EnergyLayout::SelectedGroupOnly && Layout != EnergyLayout::FruchtermanReingold2D &&
      Layout != EnergyLayout::FruchtermanReingold3D)
    KamadaKawaiDefault() = run.item;
  return RunEnergyLayout(Layout);
}

// A command followed by the redraw when it ran.
template <bool (*Command)()>
bool RedrawnItem(CommandRun&) {
  if (!Command()) return false;
  R();
  return true;
}

bool CircularOriginal() { return CircularLayout(); }
bool CircularRandom() { return CircularLayoutRandom(); }
bool CircularByPermutation() { return CircularLayoutByPermutation(); }
bool CircularByPartition() { return CircularLayoutByPartition(); }
bool FitAreaUniform() { return NormalizeLayoutUniform(true, true); }
bool FitAreaEach() { return NormalizeLayout(true); }
bool ReflectY() { return ReflectLayoutY(); }
bool ZHalf() { return SetLayoutZHalf(); }

// Layout > Tile Components: the network also needs a line; the tiles are shown.
bool TileComponentsItem(CommandRun&) {
  const net1* N = LaidOutNetwork(true);
  if (!N || !N->l || !TileComponents(1, true)) return false;
  DrawLaidOut(true);
  return true;
}

// ---------------------------------------------------------------- replay

template <EnergyLayout Layout>
bool ReplayEnergy(MacroLine& line, const MacroSlotOffsets& o) {
  LayoutLineLog a;
  LayoutLineLog::Parse(line, a);
  if (!MapObject('N', a.network, o.firstNetwork)) return false;
  return RunEnergyLayout(Layout);
}

bool ReplayKamadaInside(MacroLine& line, const MacroSlotOffsets& o) {
  LayoutObjectLog a;
  LayoutObjectLog::Parse(line, a);
  if (!MapObject('N', a.network, o.firstNetwork)) return false;
  if (!MapObject('C', a.object, o.firstPartition)) return false;
  return RunEnergyLayout(EnergyLayout::InsideClusters);
}

// A line without arguments: the command, then the redraw step (which runs whatever the
// command gave).
template <bool (*Command)()>
bool ReplayPlain(MacroLine& line, const MacroSlotOffsets& o) {
  LayoutLineLog a;
  LayoutLineLog::Parse(line, a);
  if (!MapObject('N', a.network, o.firstNetwork)) return false;
  const bool done = Command();
  R();
  return done;
}

bool FitAreaUniform2D() { return NormalizeLayoutUniform(true, false); }
// x and y each into [0.05, 0.95], as tiling leaves them, with its log line.
bool FitAreaInner() {
  if (!Transform([](LayoutCoords& c) { NormalizeLayoutInner(c); })) return false;
  LogLine(kNormLayout1a);
  return true;
}
bool TileOnce() { return TileComponents(1, true); }

// A line with the permutation (Kind 'P') or partition ('C') laid out by.
template <char Kind, bool (*Command)()>
bool ReplayCircularWith(MacroLine& line, const MacroSlotOffsets& o) {
  LayoutObjectLog a;
  LayoutObjectLog::Parse(line, a);
  if (!MapObject('N', a.network, o.firstNetwork)) return false;
  if (!MapObject(Kind, a.object, Kind == 'P' ? o.permutation : o.firstPartition)) return false;
  const bool done = Command();
  R();
  return done;
}

bool ReplayResizeCluster(MacroLine& line, const MacroSlotOffsets& o) {
  ResizeClusterLog a;
  ResizeClusterLog::Parse(line, a);
  if (!MapObject('N', a.network, o.firstNetwork)) return false;
  if (!MapObject('C', a.partition, o.firstPartition)) return false;
  const bool done = ResizeClusterArea(a.factor);
  R();
  return done;
}

// A line whose value the reading refuses: the warning of the dialog's field, where it has
// one, and the line. Nothing moves, and the run goes on.
bool RefuseLayoutValue(const MacroLine& line, const LayoutRealsLog& a) {
  const size_t field = a.values.size();
  if (a.keyword == kResizeLayout) return RefuseLineValue(line, kResizeWarnings[field]);
  if (a.keyword == kTranslateLayout) return RefuseLineValue(line, kTranslateWarnings[field]);
  return RefuseLineValue(line);
}

// The lines with reals: the three factors or shifts, or the angle.
template <bool (*Command)(Factors3)>
bool ReplayThreeReals(MacroLine& line, const MacroSlotOffsets& o) {
  LayoutRealsLog a;
  if (!LayoutRealsLog::Parse(line, a)) return RefuseLayoutValue(line, a);
  if (!MapObject('N', a.network, o.firstNetwork)) return false;
  const bool done = Command({a.values[0], a.values[1], a.values[2]});
  R();
  return done;
}

bool ReplayRotate(MacroLine& line, const MacroSlotOffsets& o) {
  LayoutRealsLog a;
  if (!LayoutRealsLog::Parse(line, a)) return RefuseLayoutValue(line, a);
  if (!MapObject('N', a.network, o.firstNetwork)) return false;
  const bool done = RotateLayout2D(a.values[0]);
  R();
  return done;
}

// ---------------------------------------------------------------- the records

OMREX_DRAW_ITEM(Free1);
OMREX_DRAW_ITEM(FreeonComponents1);
OMREX_DRAW_ITEM(Fixfirstandlast1);
OMREX_DRAW_ITEM(Fixoneinthemiddle1);
OMREX_DRAW_ITEM(Fixselectedvertices1);
OMREX_DRAW_ITEM(Selectedgrouponly1);
OMREX_DRAW_ITEM(OptimizeinsideClustersonly1);
OMREX_DRAW_ITEM(N2D2);
OMREX_DRAW_ITEM(N3D2);
OMREX_DRAW_ITEM(Original1);
OMREX_DRAW_ITEM(Random3);
OMREX_DRAW_ITEM(usingPermutation1);
OMREX_DRAW_ITEM(usingPartition1);
OMREX_DRAW_ITEM(TileComponents1);
OMREX_DRAW_ITEM(Resize1);
OMREX_DRAW_ITEM(Translate1);
OMREX_DRAW_ITEM(Rotate1);
OMREX_DRAW_ITEM(Reflect1);
OMREX_DRAW_ITEM(maxxyz1);
OMREX_DRAW_ITEM(maxxmaxymaxz1);
OMREX_DRAW_ITEM(Setzcoordinateto051);
OMREX_DRAW_ITEM(ResizeClusters1);
OMREX_DRAW_ITEM(Cartesian1);
OMREX_DRAW_ITEM(Polar1);

// Options > Transform > FishEye: the fixed transform, kept or not.
template <bool Cartesian>
bool FixedFisheyeItem(CommandRun&) {
  return FisheyeCommand(Cartesian);
}

using E = EnergyLayout;

const CommandRecord kRecords[] = {
    // Layout > Energy.
    DrawLineRecord<LayoutLineLog>(kKamada, kFree1, EnergyItem<E::Free>, ReplayEnergy<E::Free>),
    DrawLineRecord<LayoutLineLog>(kKamadaComp, kFreeonComponents1, EnergyItem<E::SeparateComponents>,
                          ReplayEnergy<E::SeparateComponents>),
    {.items = kFixfirstandlast1, .ask = EnergyItem<E::FixFirstAndLast>},
    {.items = kFixoneinthemiddle1, .ask = EnergyItem<E::FixOneInTheMiddle>},
    {.items = kFixselectedvertices1, .ask = EnergyItem<E::FixSelectedVertices>},
    {.items = kSelectedgrouponly1, .ask = EnergyItem<E::SelectedGroupOnly>},
    DrawLineRecord<LayoutObjectLog>(kKamadaInside, kOptimizeinsideClustersonly1,
                            EnergyItem<E::InsideClusters>, ReplayKamadaInside),
    DrawLineRecord<LayoutLineLog>(kFrucht, kN2D2, EnergyItem<E::FruchtermanReingold2D>,
                          ReplayEnergy<E::FruchtermanReingold2D>),
    DrawLineRecord<LayoutLineLog>(kFrucht3D, kN3D2, EnergyItem<E::FruchtermanReingold3D>,
                          ReplayEnergy<E::FruchtermanReingold3D>),
    // Layout > Circular, Layout > Tile Components.
    DrawLineRecord<LayoutLineLog>(kCircular, kOriginal1, RedrawnItem<CircularOriginal>,
                          ReplayPlain<CircularOriginal>),
    DrawLineRecord<LayoutLineLog>(kRandomCircular, kRandom3, RedrawnItem<CircularRandom>,
                          ReplayPlain<CircularRandom>),
    DrawLineRecord<LayoutObjectLog>(kPermutCircular, kusingPermutation1,
                            RedrawnItem<CircularByPermutation>,
                            ReplayCircularWith<'P', CircularByPermutation>),
    DrawLineRecord<LayoutObjectLog>(kPartCircular, kusingPartition1, RedrawnItem<CircularByPartition>,
                            ReplayCircularWith<'C', CircularByPartition>),
    DrawLineRecord<LayoutLineLog>(kTile, kTileComponents1, TileComponentsItem, ReplayPlain<TileOnce>),
    // Options > Transform.
    DrawLineRecord<LayoutRealsLog>(kResizeLayout, kResize1, RedrawnItem<AskResizeLayout>,
                           ReplayThreeReals<ResizeLayout>),
    DrawLineRecord<LayoutRealsLog>(kTranslateLayout, kTranslate1, RedrawnItem<AskTranslateLayout>,
                           ReplayThreeReals<TranslateLayout>),
    DrawLineRecord<LayoutRealsLog>(kRotateLayout, kRotate1, RedrawnItem<AskRotateLayout>, ReplayRotate),
    DrawLineRecord<LayoutLineLog>(kReflectYAxis, kReflect1, RedrawnItem<ReflectY>, ReplayPlain<ReflectY>),
    DrawLineRecord<LayoutLineLog>(kNormLayout2, kmaxxyz1, RedrawnItem<FitAreaUniform>,
                          ReplayPlain<FitAreaUniform>),
    DrawLineRecord<LayoutLineLog>(kNormLayout1, kmaxxmaxymaxz1, RedrawnItem<FitAreaEach>,
                          ReplayPlain<FitAreaEach>),
    DrawLineRecord<LayoutLineLog>(kSetZTo05, kSetzcoordinateto051, RedrawnItem<ZHalf>,
                          ReplayPlain<ZHalf>),
    DrawLineRecord<ResizeClusterLog>(kResizeCluster, kResizeClusters1, RedrawnItem<AskResizeClusters>,
                             ReplayResizeCluster),
    // The uniform fit in the plane, which no item of the window writes.
    DrawLineRecord<LayoutLineLog>(kNormLayout2D, {}, nullptr, ReplayPlain<FitAreaUniform2D>),
    // The fish-eye transform kept (the mouse's view writes these lines too).
    DrawLineRecord<FisheyeLog>(FisheyeLog::kCartesianKeyword, kCartesian1, FixedFisheyeItem<true>,
                       ReplayFisheye),
    DrawLineRecord<FisheyeLog>(FisheyeLog::kPolarKeyword, kPolar1, FixedFisheyeItem<false>, ReplayFisheye),
    // The inner fit, which logs write but no item of the window.
    DrawLineRecord<LayoutLineLog>(kNormLayout1a, {}, nullptr, ReplayPlain<FitAreaInner>),
};

}  // namespace

std::span<const std::string_view> DrawLayoutItems() {
  static const std::vector<std::string_view> names = DrawWindowItems(LayoutCommands());
  return names;
}

std::span<const CommandRecord> LayoutCommands() { return kRecords; }

}  // namespace omrex

#include "analysis/cores.h"

#include <algorithm>
#include <cctype>

#include "model/commands/vector_ops.h"
#include "model/core/adjacency_index.h"
#include "model/core/objects.h"
#include "model/replay/replay_frame.h"
#include "model/session/command_memory.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {

std::vector<int32_t> LineDegrees(const net1& N, uint8_t mode) {
  const auto index = Adjacency(N);
  std::vector<int32_t> degree(static_cast<size_t>(N.dimen) + 1, 0);
  for (int32_t v = 1; v <= N.dimen; ++v) {
    int32_t d = 0;
    for (const AdjacencyEntry& e : index->at(v)) {
      if (!e.fits(mode)) continue;
      // A loop counts at both of its ends: in every mode for an edge, in all-mode for an arc.
      const bool loop = e.other() == v;
      d += loop && (e.edge() || (mode != ModeIn && mode != ModeOut)) ? 2 : 1;
    }
    degree[static_cast<size_t>(v)] = d;
  }
  return degree;
}

CoreResult ComputeCores(const net1& N, uint8_t mode, const std::function<void(double)>& progress) {
  const int32_t n = N.dimen;
  CoreResult r;
  r.core = LineDegrees(N, mode);
  if (n < 1) return r;
  const int32_t max = *std::max_element(r.core.begin() + 1, r.core.end());
  // A vertex's degree and its place in vert side by side: a line's other end costs one
  // cache miss, not two.
  struct Slot {
    int32_t deg, pos;
  };
  std::vector<Slot> at(static_cast<size_t>(n) + 1);
  for (int32_t v = 1; v <= n; ++v) at[v].deg = r.core[v];
  // Bin sort of the vertices by degree.
  std::vector<int32_t> bin(static_cast<size_t>(max) + 1, 0), vert(static_cast<size_t>(n) + 1);
  for (int32_t v = 1; v <= n; ++v) ++bin[at[v].deg];
  int32_t first = 1;
  for (int32_t d = 0; d <= max; ++d) {
    const int32_t count = bin[d];
    bin[d] = first;
    first += count;
  }
  for (int32_t v = 1; v <= n; ++v) {
    at[v].pos = bin[at[v].deg];
    vert[at[v].pos] = v;
    ++bin[at[v].deg];
  }
  for (int32_t d = max; d >= 1; --d) bin[d] = bin[d - 1];
  bin[0] = 1;
  // A removed vertex lowers the degree of the vertices its lines count at: its out-lines'
  // heads for in-degrees, its in-lines' tails for out-degrees.
  const uint8_t follow = mode == ModeIn ? ModeOut : mode == ModeOut ? ModeIn : ModeAll;
  const auto index = Adjacency(N);
  for (int32_t i = 1; i <= n; ++i) {
    if (progress && (i & 1023) == 0) progress(static_cast<double>(i) / n * 100);
    const int32_t v = vert[i];
    if (i < n) index->prefetch(index->begin(vert[i + 1]));
    const int32_t dv = at[v].deg;
    for (const AdjacencyEntry& e : index->at(v)) {
      if (!e.fits(follow)) continue;
      const int32_t u = e.other();
      Slot& su = at[u];
      if (su.deg <= dv) continue;
      const int32_t du = su.deg, pu = su.pos, pw = bin[du], w = vert[pw];
      if (u != w) {
        su.pos = pw;
        vert[pu] = w;
        at[w].pos = pu;
        vert[pw] = u;
      }
      ++bin[du];
      --su.deg;
    }
  }
  for (int32_t v = 1; v <= n; ++v) r.core[v] = at[v].deg;
  r.largest = *std::max_element(r.core.begin() + 1, r.core.end());
  return r;
}

namespace {

std::string DirectionWord(uint8_t mode) {
  return mode == ModeIn ? "Input " : mode == ModeOut ? "Output " : "All ";
}

// Progress lines at most every 10 seconds, timed from now.
std::function<void(double)> ProgressLines() {
  const double start = NowSeconds();
  return [start](double percent) {
    if (ProgressDue()) ReportProgress(percent, 7, "% finished. Time spent: ", start);
  };
}

}  // namespace

bool CorePartition() {
  const net1* N = CurrentNetwork;
  if (!N) return false;
  const int32_t n = N->dimen;
  const uint8_t mode = LineDirection;
  BeginReport("Core Partition");
  CoreResult r = ComputeCores(*N, mode, ProgressLines());
  if (n > 1000000) ReportLine(RealStr(100, 7, 2) + "% finished.");
  clu1* C = NewPartition(PartitionList, CurrentPartition, n, true);
  C->p = std::move(r.core);
  ReportedConstants[1] = r.largest;
  EndReport();
  C->vsebina = IntStr(C->oznaka_tabele) + ". " + DirectionWord(mode) + "core partition of N" +
               IntStr(N->oznaka_tabele) + " (" + IntStr(n) + ", core=" + IntStr(r.largest) + ")";
  WriteSessionLog("C " + IntStr(C->oznaka_tabele) + " CORE " + IntStr(N->oznaka_tabele) + " [" +
                  IntStr(mode) + "] (" + IntStr(n) + ")");
  return true;
}

namespace {

std::string ShownReal(double x) { return FormatReal(0, 4, 8, x, EpsilonE4); }
std::string LoggedReal(double x) { return LogRealText(FormatReal(0, 4, 14, x, EpsilonE4), x); }

bool IncreasingThresholds(const vec* V) {
  for (int32_t i = 2; V && i <= V->dimen; ++i)
    if (!(V->p[i] > V->p[i - 1])) return false;
  return V && V->dimen >= 1;
}

}  // namespace

bool ValuedCorePartition(const ValuedCoreParams& p) {
  const net1* N = CurrentNetwork;
  if (!N) return false;
  const vec* V = p.fromVector ? CurrentVector : nullptr;
  if (p.fromVector && !IncreasingThresholds(V))
    return FailLine("Thresholds in vector must be increasing numbers.");
  if (!p.fromVector && !(p.step > 0)) return FailLine("Input Step (>0).");
  const int32_t n = N->dimen;
  const uint8_t mode = LineDirection;
  const auto index = Adjacency(*N);
  BeginReport("Valued Core Partition");
  std::vector<int32_t> level(static_cast<size_t>(n) + 1, 0);
  std::vector<char> removed(static_cast<size_t>(n) + 1, 0);
  int32_t s = 0;
  double t = p.fromVector ? V->p[1] : p.first;
  ReportLine("");
  if (p.fromVector)
    ReportLine(" Thresholds given using vector.");
  else
    ReportLine(" First threshold: " + ShownReal(p.first) + " step " + ShownReal(p.step) + ".");
  ReportLine("");
  ReportLine("            m         Num    Threshold  ");
  const std::string rule = "    ---------------------------------------------";
  ReportLine(rule);
  int32_t remaining = n;
  while (remaining > 0) {
    double nextAbove = RealInfinity;
    int32_t count = 0;
    bool removal = true;
    while (removal) {
      removal = false;
      nextAbove = RealInfinity;
      for (int32_t i = 1; i <= n; ++i) {
        if (removed[i]) continue;
        double score = p.useMax ? -RealInfinity : 0.0;
        for (const AdjacencyEntry& e : index->at(i)) {
          if (!e.fits(mode) || removed[e.other()]) continue;
          const double value = index->line(e.id()).val;
          score = p.useMax ? std::max(score, value) : score + value;
        }
        if (score > t) {
          nextAbove = std::min(nextAbove, score);
        } else {
          removed[i] = 1;
          level[i] = s;
          ++count;
          --remaining;
          removal = true;
        }
      }
    }
    std::string row = "    " + IntStrW(s, 9) + "   " + IntStrW(count, 9);
    if (s == 0)
      row += "     " + RealStr(t, 0, 3) + " or less";
    else if (p.fromVector)
      row += "    (" + RealStr(V->p[s], 0, 3) + "-" + RealStr(V->p[s + 1], 0, 3) + "]";
    else
      row += "    (" + RealStr(t - p.step, 0, 3) + "-" + RealStr(t, 0, 3) + "]";
    ReportLine(row);
    if (remaining == 0) break;
    if (p.fromVector) {
      if (s + 1 == V->dimen) break;
      while (s + 1 < V->dimen && t < nextAbove) {
        ++s;
        t = V->p[s + 1];
      }
      if (t < nextAbove) break;
    } else {
      while (t < nextAbove) {
        const double next = t + p.step;
        if (!(next > t)) {  // the step is lost next to so large a threshold
          EndReport();
          return FailLine("Step too small for threshold " + RealStr(t, 0, 3) + ".");
        }
        t = next;
        ++s;
      }
    }
  }
  if (p.fromVector && remaining > 0) {
    for (int32_t i = 1; i <= n; ++i)
      if (!removed[i]) level[i] = V->dimen;
    ReportLine("    " + IntStrW(V->dimen, 9) + "   " + IntStrW(remaining, 9) + "     more than " +
               RealStr(V->p[V->dimen], 0, 3));
  }
  ReportLine(rule);
  ReportLine("          Sum   " + IntStrW(n, 9));
  ReportLine(rule);
  ReportLine("");
  clu1* C = NewPartition(PartitionList, CurrentPartition, n, true);
  C->p = std::move(level);
  const std::string kind = p.useMax ? "max" : "sum";
  const std::string w = DirectionWord(mode) + kind + " ";
  const std::string num = IntStr(C->oznaka_tabele), net = IntStr(N->oznaka_tabele);
  if (p.fromVector) {
    C->vsebina = num + ". " + w + "valued core partition of N" + net + " according to V" +
                 IntStr(V->oznaka_tabele) + " (" + IntStr(n) + ")";
    WriteSessionLog("C " + num + " VALCORET " + net + " " + IntStr(V->oznaka_tabele) + " " + kind +
                    " [" + IntStr(mode) + "] (" + IntStr(n) + ")");
  } else {
    C->vsebina = num + ". " + w + "valued core partition of N" + net + " [" + ShownReal(p.first) +
                 "," + ShownReal(p.step) + "] (" + IntStr(n) + ")";
    WriteSessionLog("C " + num + " VALCORES " + net + " " + LoggedReal(p.first) + " " +
                    LoggedReal(p.step) + " " + kind + " [" + IntStr(mode) + "] (" + IntStr(n) + ")");
  }
  EndReport();
  return true;
}

// ---------------------------------------------------------------- generalized cores

namespace {

constexpr const char* kFunctionNames[] = {"",
                                          "Input Degree",
                                          "Output Degree",
                                          "All Degree",
                                          "Input+Output Degree",
                                          "Input Sum",
                                          "Output Sum",
                                          "All Sum",
                                          "Input Max",
                                          "Output Max",
                                          "All Max",
                                          "Max(InDeg,OutDeg)",
                                          "Max(InSum,OutSum)"};

enum class Measure { Count, Sum, Max };

class VertexFunction {
 public:
  VertexFunction(const AdjacencyIndex& index, int32_t code, const std::vector<int32_t>& heapPos)
      : index_(index), code_(code), removed_(heapPos) {}

  // The lines along which a removed vertex updates its neighbours.
  uint8_t UpdateMode() const {
    if (code_ == 1 || code_ == 5 || code_ == 8) return ModeOut;
    if (code_ == 2 || code_ == 6 || code_ == 9) return ModeIn;
    return ModeAll;
  }

  // The value of w over its lines (whose other end is not removed when alive).
  double Value(int32_t w, bool alive) const {
    switch (code_) {
      case 1: return Over(w, ModeIn, Measure::Count, alive);
      case 2: return Over(w, ModeOut, Measure::Count, alive);
      case 3: return Over(w, ModeAll, Measure::Count, alive);
      case 4: return Over(w, ModeIn, Measure::Count, alive) + Over(w, ModeOut, Measure::Count, alive);
      case 5: return Over(w, ModeIn, Measure::Sum, alive);
      case 6: return Over(w, ModeOut, Measure::Sum, alive);
      case 7: return Over(w, ModeAll, Measure::Sum, alive);
      case 8: return Over(w, ModeIn, Measure::Max, alive);
      case 9: return Over(w, ModeOut, Measure::Max, alive);
      case 10: return Over(w, ModeAll, Measure::Max, alive);
      case 11:
        return std::max(Over(w, ModeIn, Measure::Count, alive), Over(w, ModeOut, Measure::Count, alive));
      default:
        return std::max(Over(w, ModeIn, Measure::Sum, alive), Over(w, ModeOut, Measure::Sum, alive));
    }
  }

  // The value of w after the removal of a vertex along line e (at that vertex).
  double Updated(int32_t w, double p, const AdjacencyEntry& e) const {
    const double value = index_.line(e.id()).val;
    switch (code_) {
      case 1:
      case 2:
      case 3: return p - 1;
      case 4: return p - (e.edge() ? 2 : 1);
      case 5:
      case 6:
      case 7: return p - value;
      case 8:
      case 9:
      case 10: return value >= p ? Value(w, true) : p;
      default: return Value(w, true);
    }
  }

 private:
  double Over(int32_t w, uint8_t mode, Measure m, bool alive) const {
    double r = 0;
    for (const AdjacencyEntry& e : index_.at(w)) {
      if (!e.fits(mode) || (alive && removed_[e.other()] < 0)) continue;
      const double value = index_.line(e.id()).val;
      if (m == Measure::Count)
        r += 1;
      else if (m == Measure::Sum)
        r += value;
      else
        r = std::max(r, value);
    }
    return r;
  }

  const AdjacencyIndex& index_;
  int32_t code_;
  const std::vector<int32_t>& removed_;  // heap positions: -1 once removed
};

// A min-heap of vertices on p, with each vertex's position (-1 once removed).
class VertexHeap {
 public:
  VertexHeap(std::vector<double>& p, std::vector<int32_t>& pos)
      : p_(p), pos_(pos), heap_(p.size()), size_(static_cast<int32_t>(p.size()) - 1) {
    for (int32_t i = 1; i <= size_; ++i) Place(i, i);
    for (int32_t i = size_ / 2; i >= 1; --i) SiftDown(i);
  }
  bool Empty() const { return size_ == 0; }
  int32_t Pop() {
    const int32_t v = heap_[1];
    Place(heap_[size_], 1);
    --size_;
    if (size_ > 0) SiftDown(1);
    pos_[v] = -1;
    return v;
  }
  // Restores the order after p(x) changed either way.
  void Changed(int32_t x) {
    SiftUp(pos_[x]);
    SiftDown(pos_[x]);
  }

 private:
  void Place(int32_t x, int32_t i) {
    heap_[i] = x;
    pos_[x] = i;
  }
  void SiftDown(int32_t i) {
    const int32_t x = heap_[i];
    while (2 * i <= size_) {
      int32_t c = 2 * i;
      if (c + 1 <= size_ && p_[heap_[c + 1]] < p_[heap_[c]]) ++c;
      if (!(p_[x] > p_[heap_[c]])) break;
      Place(heap_[c], i);
      i = c;
    }
    Place(x, i);
  }
  void SiftUp(int32_t i) {
    const int32_t x = heap_[i];
    while (i > 1 && p_[x] < p_[heap_[i / 2]]) {
      Place(heap_[i / 2], i);
      i /= 2;
    }
    Place(x, i);
  }

  std::vector<double>& p_;
  std::vector<int32_t>& pos_;
  std::vector<int32_t> heap_;
  int32_t size_;
};

}  // namespace

std::vector<double> GeneralizedCoreNumbers(const net1& N, int32_t code,
                                           const std::function<void(double)>& progress) {
  const int32_t n = N.dimen;
  std::vector<double> p(static_cast<size_t>(n) + 1, 0.0);
  if (code < 1 || code > 12 || n < 1) return p;
  const auto index = Adjacency(N);
  std::vector<int32_t> pos(static_cast<size_t>(n) + 1, 0);
  const VertexFunction f(*index, code, pos);
  for (int32_t v = 1; v <= n; ++v) p[v] = f.Value(v, false);
  VertexHeap heap(p, pos);
  const uint8_t mode = f.UpdateMode();
  for (int32_t i = 1; i <= n; ++i) {
    if (progress) progress(static_cast<double>(i) / n * 100);
    const int32_t v = heap.Pop();
    for (const AdjacencyEntry& e : index->at(v)) {
      if (!e.fits(mode)) continue;
      const int32_t w = e.other();
      if (w == v || !(p[w] > p[v])) continue;
      p[w] = std::max(f.Updated(w, p[w], e), p[v]);  // core numbers never fall below p(v)
      heap.Changed(w);
    }
  }
  return p;
}

bool GeneralizedCore(int32_t code) {
  const net1* N = CurrentNetwork;
  if (!N) return false;
  if (code < 1 || code > 12) return FailLine("Unknown vertex function " + IntStr(code) + ".");
  const int32_t n = N->dimen;
  BeginReport("Generalized Core");
  std::vector<double> p = GeneralizedCoreNumbers(*N, code, ProgressLines());
  if (n > 1000000) ReportLine(RealStr(100, 7, 2) + "% finished.");
  vec* V = NewVector(VectorList, CurrentVector, n);
  V->p = std::move(p);
  V->vsebina = IntStr(V->oznaka_tabele) + ". " + kFunctionNames[code] + " Pcore of N" +
               IntStr(N->oznaka_tabele) + " (" + IntStr(n) + ")";
  WriteSessionLog("V " + IntStr(V->oznaka_tabele) + " PCORE " + IntStr(N->oznaka_tabele) + " " +
                  IntStr(code) + " (" + IntStr(n) + ")");
  EndReport();
  return true;
}

// ---------------------------------------------------------------- menu and replay

namespace {

uint8_t ModeOfItem(std::string_view item) {
  if (item == "Input1" || item == "Input9" || item == "Input10") return ModeIn;
  if (item == "Output2" || item == "Output10" || item == "Output11") return ModeOut;
  return ModeAll;
}

bool UseMax() { return CommandMemory().Checked("UseMaxinsteadofSum1"); }

bool AskCore(CommandRun& run) {
  LineDirection = ModeOfItem(run.item);
  return CorePartition();
}

bool AskValuedCoreStep(CommandRun& run) {
  Thresholds t;
  if (!InputThresholds(t)) return false;
  LineDirection = ModeOfItem(run.item);
  return ValuedCorePartition({.fromVector = false, .useMax = UseMax(), .first = t.first,
                              .step = t.step});
}

bool AskValuedCoreVector(CommandRun& run) {
  if (!IncreasingThresholds(CurrentVector))
    return FailLine("Thresholds in vector must be increasing numbers.");
  LineDirection = ModeOfItem(run.item);
  return ValuedCorePartition({.fromVector = true, .useMax = UseMax(), .first = -1, .step = -1});
}

struct FunctionItem {
  std::string_view item;
  int32_t code;
};
constexpr FunctionItem kFunctionItems[] = {
    {"Input25", 1},  {"Output27", 2}, {"All29", 3},  {"InputOutput1", 4},
    {"MaxInputOutput1", 11}, {"Input26", 5}, {"Output28", 6}, {"All30", 7},
    {"MaxInputOutput2", 12}, {"Input27", 8}, {"Output29", 9}, {"All31", 10}};

bool AskGeneralizedCore(CommandRun& run) {
  for (const FunctionItem& f : kFunctionItems)
    if (f.item == run.item) return GeneralizedCore(f.code);
  return false;
}

// "V v PCORE N code (n)".
struct GeneralizedCoreLog {
  int32_t result = 0, network = 0, code = 3, dimension = 0;
  std::string Format() const {
    return "V " + IntStr(result) + " PCORE " + IntStr(network) + " " + IntStr(code) + " (" +
           IntStr(dimension) + ")";
  }
  static bool Parse(MacroLine& line, GeneralizedCoreLog& out) {
    out.result = line.RecordedNumber();
    out.network = line.Int();
    out.code = line.Int();
    out.dimension = line.Int();
    return true;
  }
  static std::vector<GeneralizedCoreLog> Samples() { return {{1, 1, 3, 34}, {5, 2, 12, 100}}; }
  bool operator==(const GeneralizedCoreLog&) const = default;
};

bool ReplayGeneralizedCore(MacroLine& line, const MacroSlotOffsets& o) {
  GeneralizedCoreLog a;
  GeneralizedCoreLog::Parse(line, a);
  if (!MapObject('N', a.network, o.firstNetwork)) return false;
  return GeneralizedCore(a.code);
}

// "C c CORE N [d] (n)".
struct CoreLog {
  int32_t result = 0, network = 0, mode = 2, dimension = 0;
  std::string Format() const {
    return "C " + IntStr(result) + " CORE " + IntStr(network) + " [" + IntStr(mode) + "] (" +
           IntStr(dimension) + ")";
  }
  static bool Parse(MacroLine& line, CoreLog& out) {
    out.result = line.RecordedNumber();
    out.network = line.Int();
    out.mode = line.Int();
    out.dimension = line.Int();
    return true;
  }
  static std::vector<CoreLog> Samples() { return {{1, 1, 2, 34}, {4, 2, 0, 7}}; }
  bool operator==(const CoreLog&) const = default;
};

// "C c VALCORET N V sum [d] (n)" and "C c VALCORES N first step sum [d] (n)".
struct ValuedCoreLog {
  bool fromVector = false;
  int32_t result = 0, network = 0, vector = 0;
  double first = 0, step = 1;
  bool useMax = false;
  int32_t mode = 2, dimension = 0;
  std::string Format() const {
    std::string s = "C " + IntStr(result) + (fromVector ? " VALCORET " : " VALCORES ") +
                    IntStr(network) + " ";
    s += fromVector ? IntStr(vector) : LoggedReal(first) + " " + LoggedReal(step);
    return s + (useMax ? " max" : " sum") + " [" + IntStr(mode) + "] (" + IntStr(dimension) + ")";
  }
  static bool Parse(MacroLine& line, ValuedCoreLog& out) {
    out.fromVector = line.Keyword() == "VALCORET";
    out.result = line.RecordedNumber();
    out.network = line.Int();
    if (out.fromVector) {
      out.vector = line.Int();
    } else {
      out.first = ValExt(line.PlainToken());
      out.step = ValExt(line.PlainToken());
    }
    std::string kind = line.PlainToken();
    for (char& c : kind) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    out.useMax = kind == "MAX";
    out.mode = line.Int();
    out.dimension = line.Int();
    return true;
  }
  static std::vector<ValuedCoreLog> Samples() {
    return {{false, 1, 1, 0, 0, 1, false, 2, 3},
            {false, 2, 1, 0, -2.5, 0.00001, true, 0, 40},
            {true, 3, 2, 4, 0, 1, true, 1, 12}};
  }
  bool operator==(const ValuedCoreLog&) const = default;
};

bool ReplayCore(MacroLine& line, const MacroSlotOffsets& o) {
  CoreLog a;
  CoreLog::Parse(line, a);
  if (!MapObject('N', a.network, o.firstNetwork)) return false;
  LineDirection = static_cast<uint8_t>(a.mode);
  CorePartition();
  return true;
}

bool ReplayValuedCore(MacroLine& line, const MacroSlotOffsets& o) {
  ValuedCoreLog a;
  ValuedCoreLog::Parse(line, a);
  if (!MapObject('N', a.network, o.firstNetwork)) return false;
  if (a.fromVector && !MapObject('V', a.vector, o.firstVector)) return false;
  LineDirection = static_cast<uint8_t>(a.mode);
  return ValuedCorePartition(
      {.fromVector = a.fromVector, .useMax = a.useMax, .first = a.first, .step = a.step});
}

constexpr std::string_view kCoreItems[] = {"Input1", "Output2", "All2"};
constexpr std::string_view kStepItems[] = {"Input9", "Output10", "All12"};
constexpr std::string_view kVectorItems[] = {"Input10", "Output11", "All13"};
constexpr std::string_view kCoreConstants[] = {"Main Core"};
constexpr std::string_view kFunctionItemNames[] = {
    "Input25",  "Output27", "All29", "InputOutput1", "MaxInputOutput1", "Input26",
    "Output28", "All30",    "MaxInputOutput2", "Input27", "Output29", "All31"};

const CommandRecord kRecords[] = {
    {.keyword = "CORE",
     .letter = 'C',
     .items = kCoreItems,
     .ask = AskCore,
     .replay = ReplayCore,
     .constants = kCoreConstants,
     .logCheck = LogArgsCheck<CoreLog>},
    {.keyword = "PCORE",
     .letter = 'V',
     .items = kFunctionItemNames,
     .ask = AskGeneralizedCore,
     .replay = ReplayGeneralizedCore,
     .logCheck = LogArgsCheck<GeneralizedCoreLog>},
    {.keyword = "VALCORES",
     .letter = 'C',
     .items = kStepItems,
     .ask = AskValuedCoreStep,
     .replay = ReplayValuedCore,
     .logCheck = LogArgsCheck<ValuedCoreLog>},
    {.keyword = "VALCORET",
     .letter = 'C',
     .items = kVectorItems,
     .ask = AskValuedCoreVector,
     .replay = ReplayValuedCore,
     .logCheck = LogArgsCheck<ValuedCoreLog>},
};

}  // namespace

std::span<const CommandRecord> CoreCommands() { return kRecords; }

}  // namespace omrex

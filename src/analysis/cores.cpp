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
  std::vector<int32_t>& deg = r.core;
  if (n < 1) return r;
  const int32_t max = *std::max_element(deg.begin() + 1, deg.end());
  // Bin sort of the vertices by degree.
  std::vector<int32_t> bin(static_cast<size_t>(max) + 1, 0), vert(static_cast<size_t>(n) + 1),
      pos(static_cast<size_t>(n) + 1);
  for (int32_t v = 1; v <= n; ++v) ++bin[deg[v]];
  int32_t first = 1;
  for (int32_t d = 0; d <= max; ++d) {
    const int32_t count = bin[d];
    bin[d] = first;
    first += count;
  }
  for (int32_t v = 1; v <= n; ++v) {
    pos[v] = bin[deg[v]];
    vert[pos[v]] = v;
    ++bin[deg[v]];
  }
  for (int32_t d = max; d >= 1; --d) bin[d] = bin[d - 1];
  bin[0] = 1;
  // A removed vertex lowers the degree of the vertices its lines count at: its out-lines'
  // heads for in-degrees, its in-lines' tails for out-degrees.
  const uint8_t follow = mode == ModeIn ? ModeOut : mode == ModeOut ? ModeIn : ModeAll;
  const auto index = Adjacency(N);
  for (int32_t i = 1; i <= n; ++i) {
    if (progress) progress(static_cast<double>(i) / n * 100);
    const int32_t v = vert[i];
    for (const AdjacencyEntry& e : index->at(v)) {
      if (!e.fits(follow)) continue;
      const int32_t u = e.other();
      if (deg[u] <= deg[v]) continue;
      const int32_t du = deg[u], pu = pos[u], pw = bin[du], w = vert[pw];
      if (u != w) {
        pos[u] = pw;
        vert[pu] = w;
        pos[w] = pu;
        vert[pw] = u;
      }
      ++bin[du];
      --deg[u];
    }
  }
  r.largest = *std::max_element(deg.begin() + 1, deg.end());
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

const CommandRecord kRecords[] = {
    {.keyword = "CORE",
     .letter = 'C',
     .items = kCoreItems,
     .ask = AskCore,
     .replay = ReplayCore,
     .constants = kCoreConstants,
     .logCheck = LogArgsCheck<CoreLog>},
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

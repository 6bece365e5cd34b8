// The commands of cores: k-Core, Valued Core and Generalized Core partitions and vectors of
// the current network, with their reports, labels and log lines.
#include "analysis/cores_commands.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "analysis/cores.h"
#include "model/core/program_state.h"
#include "model/replay/log_fields.h"
#include "model/commands/vector_ops.h"
#include "model/core/objects.h"
#include "model/replay/replay_record.h"
#include "model/session/command_memory.h"
#include "model/session/dialogs.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {

namespace {

// The trailing space lets callers join the word straight to what follows. A mode other than in or
// out reads as "All ".
std::string DirectionWord(uint8_t mode) {
  return mode == ModeIn ? "Input " : mode == ModeOut ? "Output " : "All ";
}

// Progress lines at most every 10 seconds, timed from now.
std::function<void(double)> ProgressLines() {
  // The start time is captured by value, so the returned function stays valid after this call ends
  // and measures from its creation.
  const double start = NowSeconds();
  return [start](double percent) {
    if (ProgressDue()) ReportProgress(percent, 7, "% finished. Time spent: ", start);
  };
}

// Reports and labels take this narrower form (8); log lines take LoggedReal (14), which also hands
// the number itself to LogRealText.
std::string ShownReal(double x) { return FormatReal(0, 4, 8, x, EpsilonE4); }
std::string LoggedReal(double x) { return LogRealText(FormatReal(0, 4, 14, x, EpsilonE4), x); }

// Tells whether V can serve as thresholds: it must exist, have at least one component and rise
// strictly. ValuedCores needs this, since each threshold closes the interval that the one before
// it opens.
bool IncreasingThresholds(const vec* V) {
  // The negated > refuses equal neighbours, and also a pair in which one is NaN: 1, 2, 2 fails at
  // i = 3. A null V skips the loop and fails at the return.
  for (int32_t i = 2; V && i <= V->dimen; ++i)
    if (!(V->p[i] > V->p[i - 1])) return false;
  return V && V->dimen >= 1;
}

// Indexed by the vertex function code, so the order must stay that of codes 1..12; the empty entry
// 0 only fills the unused place. GeneralizedCore checks the range before it indexes.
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

// "V v PCORE N code (n)": the code is read as a byte (257 is 1); one that names no
// function refuses the line.
struct GeneralizedCoreLog {
  static constexpr std::string_view kKeyword = "PCORE";
  int32_t result = 0, network = 0, code = 3, dimension = 0;
  static constexpr auto kFields = LogFields(
      fields::Start('V', &GeneralizedCoreLog::result), fields::Int(&GeneralizedCoreLog::network),
      fields::ByteIn(&GeneralizedCoreLog::code, 1, 12), fields::Dim(&GeneralizedCoreLog::dimension));
  OMREX_LOG_FIELDS(GeneralizedCoreLog);
  // The second sample stands for the line "V 5 PCORE 2 12 (100)": result V5, network N2, function
  // 12, 100 vertices.
  static std::vector<GeneralizedCoreLog> Samples() { return {{1, 1, 3, 34}, {5, 2, 12, 100}}; }
  static constexpr LogObject<GeneralizedCoreLog> kObjects[] = {{'N', &GeneralizedCoreLog::network}};
};

// "C c CORE N [d] (n)".
struct CoreLog {
  static constexpr std::string_view kKeyword = "CORE";
  // The mode is kept wider than the uint8_t the command takes, so RunCore can have the number
  // checked before it narrows it.
  int32_t result = 0, network = 0, mode = 2, dimension = 0;
  static constexpr auto kFields = LogFields(
      fields::Start('C', &CoreLog::result), fields::Int(&CoreLog::network), fields::Open('['),
      fields::Direction(&CoreLog::mode), fields::Close(']'), fields::Dim(&CoreLog::dimension));
  OMREX_LOG_FIELDS(CoreLog);
  // The second sample stands for "C 4 CORE 2 [0] (7)", input cores of a network with 7 vertices.
  static std::vector<CoreLog> Samples() { return {{1, 1, 2, 34}, {4, 2, 0, 7}}; }
  static constexpr LogObject<CoreLog> kObjects[] = {{'N', &CoreLog::network}};
};

// "C c VALCORET N V sum [d] (n)" and "C c VALCORES N first step sum [d] (n)".
struct ValuedCoreLog {
  static constexpr std::string_view kStepKeyword = "VALCORES";
  static constexpr std::string_view kVectorKeyword = "VALCORET";
  // Chooses the form of the line: with it set, only vector is written and read; without it, only
  // first and step. The fields of the other form keep their defaults.
  bool fromVector = false;
  int32_t result = 0, network = 0, vector = 0;
  double first = 0, step = 1;
  bool useMax = false;
  int32_t mode = 2, dimension = 0;
  // Written out: the reals are 14 wide and read as extended values; sum or max in any case.
  std::string Format() const {
    // The sample with fromVector set gives "C 3 VALCORET 2 4 max [1] (12)". Parse takes the tokens
    // one after the other, so a change of order here needs the same change there.
    std::string s = LogLineStart('C', result, fromVector ? kVectorKeyword : kStepKeyword) + " " +
                    IntStr(network) + " ";
    s += fromVector ? IntStr(vector) : LoggedReal(first) + " " + LoggedReal(step);
    return s + (useMax ? " max" : " sum") + " [" + IntStr(mode) + "] (" + IntStr(dimension) + ")";
  }
  // The keyword alone decides which operands are read; one that is not VALCORET is taken as the
  // step form. It does not judge the values, which is left to ReplayValuedCore and
  // ValuedCorePartition.
  static bool Parse(MacroLine& line, ValuedCoreLog& out) {
    out.fromVector = line.Keyword() == kVectorKeyword;
    out.result = line.RecordedNumber();
    out.network = line.Int();
    if (out.fromVector) {
      out.vector = line.Int();
    } else {
      out.first = line.DialogReal();
      out.step = line.DialogReal();
    }
    std::string kind = line.PlainToken();
    // toupper is defined only for unsigned char values and EOF, so a negative char has to be cast
    // first.
    for (char& c : kind) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Only "max" in some mix of cases selects the maximum; a different word means the sum.
    out.useMax = kind == "MAX";
    out.mode = line.Int();
    out.dimension = line.Int();
    return true;
  }
  // Equality compares every field, while Parse leaves those of the other form untouched. A sample
  // must therefore hold the defaults there (vector 0, or first 0 and step 1) to equal its parsed
  // text.
  static std::vector<ValuedCoreLog> Samples() {
    return {{false, 1, 1, 0, 0, 1, false, 2, 3},
            {false, 2, 1, 0, -2.5, 0.00001, true, 0, 40},
            {true, 3, 2, 4, 0, 1, true, 1, 12}};
  }
  bool operator==(const ValuedCoreLog&) const = default;
};

}  // namespace

// The core numbers are computed before the partition is made, so the label can name the largest
// and a failure by exception makes no partition.
bool CorePartition(uint8_t mode) {
  const net1* N = CurrentNetwork;
  if (!N) return false;
  const int32_t n = N->dimen;
  BeginReport("Core Partition");
  CoreResult r = ComputeCores(*N, mode, ProgressLines());
  // Progress lines depend on time, so the last may stop short of 100; above a million vertices the
  // report is closed with this one.
  if (n > 1000000) ReportLine(RealStr(100, 7, 2) + "% finished.");
  clu1* C = NewPartition(PartitionList, CurrentPartition, n, true);
  // The result already has the partition's layout, with entry 0 unused, so it replaces the new
  // array without a copy. Moving it leaves r.largest usable below.
  C->p = std::move(r.core);
  // The value that kCoreConstants names "Main Core".
  ReportedConstants[1] = r.largest;
  EndReport();
  C->vsebina = ObjectLabel(C->oznaka_tabele, DirectionWord(mode) + "core partition of N" +
                                                 IntStr(N->oznaka_tabele) + " (" + IntStr(n) +
                                                 ", core=" + IntStr(r.largest) + ")");
  WriteSessionLog(CoreLog{C->oznaka_tabele, N->oznaka_tabele, mode, n}.Format());
  return true;
}

// Checks the input, prints the table of levels and makes the partition only once the thresholds
// are known to have worked. The checks come before BeginReport, so refusing there leaves no report
// open.
bool ValuedCorePartition(const ValuedCoreParams& p, const MacroLine* replayed) {
  // A replayed line is passed on so that the refusal can name it; from the menu replayed is null
  // and the warning stands alone. Bad vector thresholds take the plain warning in both cases.
  const auto refuse = [replayed](const std::string& why) {
    return replayed ? RefuseLineValue(*replayed, why) : WarnAndFail(why);
  };
  const net1* N = CurrentNetwork;
  if (!N) return false;
  // V stays null in the step form, so each later use of it must be under p.fromVector or r.above >
  // 0, which only the vector form produces.
  const vec* V = p.fromVector ? CurrentVector : nullptr;
  if (p.fromVector && !IncreasingThresholds(V))
    return WarnAndFail("Thresholds in vector must be increasing numbers.");
  // Written as a negation so that a NaN step is refused along with zero and negative ones.
  if (!p.fromVector && !(p.step > 0)) return refuse("Input Step (>0).");
  const int32_t n = N->dimen;
  const uint8_t mode = p.mode;
  BeginReport("Valued Core Partition");
  ReportLine("");
  if (p.fromVector)
    ReportLine(" Thresholds given using vector.");
  else
    ReportLine(" First threshold: " + ShownReal(p.first) + " step " + ShownReal(p.step) + ".");
  ReportLine("");
  ReportLine("            m         Num    Threshold  ");
  const std::string rule = "    ---------------------------------------------";
  ReportLine(rule);
  // The span takes in the unused entry 0, hence dimen + 1 entries, so that thresholds[1] is
  // V->p[1].
  ValuedCoreResult r =
      ValuedCores(*N, p, V ? std::span<const double>(V->p.data(), static_cast<size_t>(V->dimen) + 1)
                           : std::span<const double>());
  for (const ValuedCoreRow& row : r.rows) {
    const int32_t s = row.level;
    const double t = row.threshold;
    std::string text = "    " + IntStrW(s, 9) + "   " + IntStrW(row.count, 9);
    // Level 0 has no lower bound; the others show a half-open interval. Thresholds 1, 3, 7 give
    // level 1 the range (1.000-3.000]; first 0 and step 0.5 give level 2 the range (0.500-1.000].
    // The highest row of the vector form is level dimen - 1, so V->p[s + 1] stays in range.
    if (s == 0)
      text += "     " + RealStr(t, 0, 3) + " or less";
    else if (p.fromVector)
      text += "    (" + RealStr(V->p[s], 0, 3) + "-" + RealStr(V->p[s + 1], 0, 3) + "]";
    else
      text += "    (" + RealStr(t - p.step, 0, 3) + "-" + RealStr(t, 0, 3) + "]";
    ReportLine(text);
  }
  // The rows found so far are already printed, so the report is closed before the warning.
  // Returning here, ahead of NewPartition, leaves no partially classified partition behind.
  if (r.stepLost) {
    EndReport();
    return refuse("Step too small for threshold " + RealStr(r.lostAt, 0, 3) + ".");
  }
  // These vertices were never removed and carry level dimen: with thresholds 1, 3, 7 the row is
  // level 3, "more than 7.000".
  if (r.above > 0)
    ReportLine("    " + IntStrW(V->dimen, 9) + "   " + IntStrW(r.above, 9) + "     more than " +
               RealStr(V->p[V->dimen], 0, 3));
  ReportLine(rule);
  // The sum is n itself, not an addition of the rows: each vertex either goes at one level or is
  // left above the last threshold.
  ReportLine("          Sum   " + IntStrW(n, 9));
  ReportLine(rule);
  ReportLine("");
  clu1* C = NewPartition(PartitionList, CurrentPartition, n, true);
  C->p = std::move(r.level);
  const std::string kind = p.useMax ? "max" : "sum";
  const std::string w = DirectionWord(mode) + kind + " ";
  const std::string net = IntStr(N->oznaka_tabele);
  // The operands of the thresholds are left at their defaults here; the branches below fill in
  // those of the form in use.
  ValuedCoreLog log{.fromVector = p.fromVector, .result = C->oznaka_tabele,
                    .network = N->oznaka_tabele, .useMax = p.useMax, .mode = mode, .dimension = n};
  if (p.fromVector) {
    C->vsebina = ObjectLabel(
        C->oznaka_tabele,
        w + "valued core partition of N" + net + " according to V" + IntStr(V->oznaka_tabele), n);
    log.vector = V->oznaka_tabele;
  } else {
    // The label shows the narrower reals, while Format writes log.first and log.step 14 wide; a
    // replay reads the latter.
    C->vsebina = ObjectLabel(C->oznaka_tabele,
                             w + "valued core partition of N" + net + " [" + ShownReal(p.first) +
                                 "," + ShownReal(p.step) + "]",
                             n);
    log.first = p.first;
    log.step = p.step;
  }
  WriteSessionLog(log.Format());
  EndReport();
  return true;
}

bool GeneralizedCore(int32_t code) {
  const net1* N = CurrentNetwork;
  if (!N) return false;
  // Must come before kFunctionNames[code] is read, since the menu and the replay both arrive here.
  if (code < 1 || code > 12) return WarnAndFail("Unknown vertex function " + IntStr(code) + ".");
  const int32_t n = N->dimen;
  BeginReport("Generalized Core");
  std::vector<double> p = GeneralizedCoreNumbers(*N, code, ProgressLines());
  if (n > 1000000) ReportLine(RealStr(100, 7, 2) + "% finished.");
  vec* V = NewVector(VectorList, CurrentVector, n);
  V->p = std::move(p);
  // Code 12 on network 2 gives "Max(InSum,OutSum) Pcore of N2". The std::string is needed because
  // two character pointers cannot be added.
  V->vsebina =
      ObjectLabel(V->oznaka_tabele,
                  std::string(kFunctionNames[code]) + " Pcore of N" + IntStr(N->oznaka_tabele), n);
  WriteSessionLog(GeneralizedCoreLog{V->oznaka_tabele, N->oznaka_tabele, code, n}.Format());
  EndReport();
  return true;
}

// ---------------------------------------------------------------- menu and replay

namespace {

// Only the input and output items are listed; "All2", "All12" and "All13" fall through to ModeAll.
// A new input or output item must be added here as well as to its item list, or it runs as All.
uint8_t ModeOfItem(std::string_view item) {
  if (item == "Input1" || item == "Input9" || item == "Input10") return ModeIn;
  if (item == "Output2" || item == "Output10" || item == "Output11") return ModeOut;
  return ModeAll;
}

bool UseMax() { return CommandMemory().Checked("UseMaxinsteadofSum1"); }

// LineDirection is set before the command runs, as in RunCore, so it keeps the chosen direction
// even when the command then fails.
bool AskCore(CommandRun& run) {
  const uint8_t mode = ModeOfItem(run.item);
  LineDirection = mode;
  return CorePartition(mode);
}

// When InputThresholds returns false this ends before LineDirection is changed.
bool AskValuedCoreStep(CommandRun& run) {
  Thresholds t;
  if (!InputThresholds(t)) return false;
  const uint8_t mode = ModeOfItem(run.item);
  LineDirection = mode;
  return ValuedCorePartition(
      {.fromVector = false, .useMax = UseMax(), .first = t.first, .step = t.step, .mode = mode});
}

// ValuedCorePartition makes the same check; made here first, a refusal leaves LineDirection as it
// was. The -1 for first and step is not used, because fromVector skips the test of the step.
bool AskValuedCoreVector(CommandRun& run) {
  if (!IncreasingThresholds(CurrentVector))
    return WarnAndFail("Thresholds in vector must be increasing numbers.");
  const uint8_t mode = ModeOfItem(run.item);
  LineDirection = mode;
  return ValuedCorePartition(
      {.fromVector = true, .useMax = UseMax(), .first = -1, .step = -1, .mode = mode});
}

struct FunctionItem {
  std::string_view item;
  int32_t code;
};
// Pairs each menu item with its code: "Input26" is 5, the function shown as "Input Sum". The same
// items must stand in kFunctionItemNames, or the command would be offered without a code.
constexpr FunctionItem kFunctionItems[] = {
    {"Input25", 1},  {"Output27", 2}, {"All29", 3},  {"InputOutput1", 4},
    {"MaxInputOutput1", 11}, {"Input26", 5}, {"Output28", 6}, {"All30", 7},
    {"MaxInputOutput2", 12}, {"Input27", 8}, {"Output29", 9}, {"All31", 10}};

// An item missing from the table returns false without a warning.
bool AskGeneralizedCore(CommandRun& run) {
  for (const FunctionItem& f : kFunctionItems)
    if (f.item == run.item) return GeneralizedCore(f.code);
  return false;
}

bool RunGeneralizedCore(const GeneralizedCoreLog& a) {
  return GeneralizedCore(a.code);
}

// The direction is checked as read, before the cast: 258 narrowed to uint8_t would become 2 and
// pass for All.
bool RunCore(const CoreLog& a, MacroLine& line) {
  if (!LineDirectionOffered(line, a.mode)) return false;
  const auto mode = static_cast<uint8_t>(a.mode);
  LineDirection = mode;
  return CorePartition(mode);
}

// Serves both keywords. The numbers in a.network and a.vector go no further than MapObject; the
// command itself works on the current network and vector.
bool ReplayValuedCore(MacroLine& line, const MacroSlotOffsets& o) {
  ValuedCoreLog a;
  ValuedCoreLog::Parse(line, a);
  if (!MapObject('N', a.network, o.firstNetwork)) return false;
  if (a.fromVector && !MapObject('V', a.vector, o.firstVector)) return false;
  // Thresholds that the dialog would refuse (no number a double holds), in its words.
  constexpr RealRange kAny{std::numeric_limits<double>::lowest(),
                           std::numeric_limits<double>::max()};
  // The reals are read wider than a double, so one may be too large to hold. This tests only that
  // range, the first threshold before the step; a step of -1 passes and is refused by
  // ValuedCorePartition.
  if (!a.fromVector && !(LineValuesWithin(line, {a.first}, kAny, "Input First Threshold.") &&
                         LineValuesWithin(line, {a.step}, kAny, "Input Step (>0).")))
    return false;
  if (!LineDirectionOffered(line, a.mode)) return false;
  const auto mode = static_cast<uint8_t>(a.mode);
  LineDirection = mode;
  // Passing the line lets a refusal of the step name it.
  return ValuedCorePartition(
      {.fromVector = a.fromVector, .useMax = a.useMax, .first = a.first, .step = a.step, .mode = mode},
      &line);
}

constexpr std::string_view kCoreItems[] = {"Input1", "Output2", "All2"};
constexpr std::string_view kStepItems[] = {"Input9", "Output10", "All12"};
constexpr std::string_view kVectorItems[] = {"Input10", "Output11", "All13"};
constexpr std::string_view kCoreConstants[] = {"Main Core"};
constexpr std::string_view kFunctionItemNames[] = {
    "Input25",  "Output27", "All29", "InputOutput1", "MaxInputOutput1", "Input26",
    "Output28", "All30",    "MaxInputOutput2", "Input27", "Output29", "All31"};

// Ties each keyword to its menu items, its menu function and its replay function. The two valued
// core records share the replay, which tells the forms apart by the keyword it parses; the letter
// is the kind of object made, C for a partition and V for a vector.
const CommandRecord kRecords[] = {
    {.keyword = CoreLog::kKeyword,
     .letter = 'C',
     .items = kCoreItems,
     .ask = AskCore,
     .replay = ReplayLog<CoreLog, RunCore>,
     .constants = kCoreConstants,
     .logCheck = LogArgsCheck<CoreLog>},
    {.keyword = GeneralizedCoreLog::kKeyword,
     .letter = 'V',
     .items = kFunctionItemNames,
     .ask = AskGeneralizedCore,
     .replay = ReplayLog<GeneralizedCoreLog, RunGeneralizedCore>,
     .logCheck = LogArgsCheck<GeneralizedCoreLog>},
    {.keyword = ValuedCoreLog::kStepKeyword,
     .letter = 'C',
     .items = kStepItems,
     .ask = AskValuedCoreStep,
     .replay = ReplayValuedCore,
     .logCheck = LogArgsCheck<ValuedCoreLog>},
    {.keyword = ValuedCoreLog::kVectorKeyword,
     .letter = 'C',
     .items = kVectorItems,
     .ask = AskValuedCoreVector,
     .replay = ReplayValuedCore,
     .logCheck = LogArgsCheck<ValuedCoreLog>},
};

}  // namespace

// The table has static storage, so the span stays valid while the program runs.
std::span<const CommandRecord> CoreCommands() { return kRecords; }

}  // namespace omrex

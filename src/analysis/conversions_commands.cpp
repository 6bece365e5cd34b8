// The commands that turn a vector into a permutation or a partition, a partition or a
// permutation into a vector, and read a vector through a partition or a permutation.
#include <cmath>
#include <functional>

#include "analysis/conversions.h"
#include "analysis/conversions_commands.h"
#include "model/replay/command_record.h"
#include "model/commands/partition_command.h"
#include "model/commands/partition_commands.h"
#include "model/commands/vector_common.h"
#include "model/commands/vector_ops.h"
#include "model/core/objects.h"
#include "model/core/sorting.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

// Each keyword is used twice, in the log line a worker writes and in its entry of kRecords, so
// that a written line finds its command again on replay.
constexpr std::string_view kVectorPermutationKeyword = "MAKEVECPERM";
constexpr std::string_view kTruncatedPartitionKeyword = "MAKETRUNCPAR";
constexpr std::string_view kPartitionVectorKeyword = "MVEC";
constexpr std::string_view kPermutationVectorKeyword = "MAKEPERMVEC";
constexpr std::string_view kPartitionCompositionKeyword = "FUNCCOMPPARTVECT";
constexpr std::string_view kPermutationCompositionKeyword = "FUNCCOMPPERMVECT";

// Shared by the two commands that read the current permutation.
const std::string kInvalidPermutation = "This is not a valid Permutation.";

// "C r MAKEVECPAR v [list] (n)": the list as given, "#k" or thresholds.
struct VectorThresholdsLog {
  static constexpr std::string_view kKeyword = "MAKEVECPAR";
  int32_t result = 0;
  int32_t vector = 0;
  std::string list;
  int32_t dimension = 0;

  // Written out: the list is kept without its brackets, and a line without them is refused.
  std::string Format() const {
    return LogLineStart('C', result, kKeyword) + " " + IntStr(vector) + " [" + list + "] (" +
           IntStr(dimension) + ")";
  }
  // False without a bracketed list behind the vector number.
  static bool Parse(MacroLine& line, VectorThresholdsLog& out) {
    out.result = line.RecordedNumber();
    out.vector = line.Int();
    // The list text still has its brackets here; they are cut off below.
    std::string l = line.List();
    const size_t open = l.find('[');
    // Runs before the substr below, whose length would wrap around if the closing bracket were
    // absent.
    if (open == std::string::npos || l.empty() || l.back() != ']') return false;
    // Keeps what stands between the first '[' and the final ']': "[#4]" has size 4 and open = 0,
    // so two characters from position 1 give "#4". "[]" gives an empty list.
    out.list = l.substr(open + 1, l.size() - open - 2);
    out.dimension = line.Int();
    return true;
  }
  // Covers the forms a list can take: a class count, values parted by blanks, and values parted by
  // a comma.
  static std::vector<VectorThresholdsLog> Samples() {
    return {{3, 1, "#4", 10}, {2, 1, "0.5 1.5 3", 7}, {5, 2, "-2,1", 12}};
  }
  bool operator==(const VectorThresholdsLog&) const = default;
  static constexpr LogObject<VectorThresholdsLog> kObjects[] = {
      {'V', &VectorThresholdsLog::vector}};
};

// "C r MAKEVECPARSTEP v [first, step] (n)": both numbers read back to their values.
struct VectorStepLog {
  static constexpr std::string_view kKeyword = "MAKEVECPARSTEP";
  int32_t result = 0;
  int32_t vector = 0;
  double first = 0.0;
  double step = 1.0;
  int32_t dimension = 0;

  // Written out: the reals are written in a width of 14, or with the digits that read back.
  std::string Format() const {
    return LogLineStart('C', result, kKeyword) + " " + IntStr(vector) + " [" +
           LogRealText(FormatReal(0, 4, 14, first, 0.0001), first) + ", " +
           LogRealText(FormatReal(0, 4, 14, step, 0.0001), step) + "] (" + IntStr(dimension) +
           ")";
  }
  // Reads the fields in the order Format writes them. It accepts whatever step it finds; RunStep
  // and the command itself refuse values that cannot be used.
  static bool Parse(MacroLine& line, VectorStepLog& out) {
    out.result = line.RecordedNumber();
    out.vector = line.Int();
    out.first = line.RealKeepMinus();
    out.step = line.RealKeepMinus();
    out.dimension = line.Int();
    return true;
  }
  // Values such as 1.0 / 3 and 1e-9 are here because four decimals cannot hold them, so they
  // depend on LogRealText falling back to more digits.
  static std::vector<VectorStepLog> Samples() {
    return {{2, 1, 0.0, 0.5, 10}, {4, 3, -2.25, 0.00001, 7}, {1, 1, 1.0 / 3, 1e-9, 5},
            {6, 2, -1e20, 2.5e12, 3}};
  }
  // Compares the reals exactly, so a line written and read back equals its source only if the text
  // returns the very same doubles.
  bool operator==(const VectorStepLog&) const = default;
  static constexpr LogObject<VectorStepLog> kObjects[] = {{'V', &VectorStepLog::vector}};
};

bool UsableVector(const vec* V) { return vecops::IsUsable(V); }

// Serves permutations as well, since they are clu1 objects too. The size must exceed dimen because
// vertices count from 1: dimension 10 needs 11 slots. An empty partition is refused, unlike an
// empty network in the component commands.
bool UsablePartition(const clu1* C) {
  return C && C->dimen >= 1 && static_cast<int64_t>(C->p.size()) > C->dimen;
}

// A new partition (or permutation) of V's dimension classified by fill, labelled and logged.
template <class Fill>
bool PartitionFromVector(const std::string& title, const vec& V, kazclu& list, kazclu& current,
                         bool partition, Fill&& fill, const std::string& labelText,
                         const std::function<std::string(int32_t)>& logLine,
                         const std::string& reportLine = {}) {
  BeginReport(title);
  // The object is made before it is filled, because fill writes straight into it and its number is
  // needed for the label and the log line. The partition flag is true for a partition and false
  // for a permutation, and has to agree with the list passed.
  clu1& c = *NewPartition(list, current, V.dimen, partition);
  // Label, report line and log line come after this test, so a conversion that fill refuses is not
  // logged.
  if (!fill(c)) return false;
  c.vsebina = IntStr(c.oznaka_tabele) + labelText + " (" + IntStr(V.dimen) + ")";
  if (!reportLine.empty()) ReportLine(reportLine);
  // The callback gets the number of the new object, which the caller cannot know beforehand; the
  // other fields are captured where the command starts.
  WriteSessionLog(logLine(c.oznaka_tabele));
  EndReport();
  return true;
}

// A new vector of dimension n with the given values, labelled and logged.
void VectorResult(const std::vector<double>& values, int32_t n, const std::string& labelText,
                  const std::function<std::string(int32_t)>& logLine) {
  // values is complete before the new vector is made, so a source vector is no longer read from
  // here on. It must hold n + 1 elements; slot 0 is not copied.
  vec& r = vecops::NewResult(n);
  std::copy(values.begin() + 1, values.begin() + n + 1, r.p.begin() + 1);
  r.vsebina = IntStr(r.oznaka_tabele) + labelText + " (" + IntStr(n) + ")";
  WriteSessionLog(logLine(r.oznaka_tabele));
}

}  // namespace

bool VectorToPermutation() {
  const vec* V = CurrentVector;
  if (!UsableVector(V)) return false;
  const std::string v = IntStr(V->oznaka_tabele);
  const int32_t n = V->dimen;
  return PartitionFromVector(
      "Making Permutation from Vector", *V, PermutationList, CurrentPermutation, false,
      [&](clu1& p) {
        // Replaces the whole array of the new permutation with the order. Place 1 holds the vertex
        // with the smallest value: the vector 2.5, 0.5, 1 gives 2, 3, 1.
        p.p = VectorOrder(V->p, n);
        return true;
      },
      ". From Vector " + v,
      [&](int32_t r) {
        return FromObjectLog{'P', std::string(kVectorPermutationKeyword), r, V->oznaka_tabele, n}
            .Format();
      });
}

// Accepts "#k" for k classes or the thresholds themselves. Both end as a text of thresholds that
// ClassifyVectorByThresholds reads, so "#k" is first turned into such a text.
bool VectorToPartitionByThresholds(const std::string& list) {
  const vec* V = CurrentVector;
  if (!UsableVector(V)) return false;
  const int32_t n = V->dimen;
  std::string thresholds = list;
  std::string reportLine = " Selected thresholds: " + list;
  if (!list.empty() && list[0] == '#') {
    // Positions count from 1 here, so 2 is the character behind '#'. Just one token is read: text
    // after the number plays no part in the count.
    size_t pos = 2;
    std::string token;
    NextToken(list, pos, token);
    int32_t k = 0;
    // Refused before PartitionFromVector is called, so a bad count leaves no report block and no
    // new partition.
    if (!TryValInt(token, k)) return WarnAndFail("Input number of clusters after #.");
    // The thresholds are a text of about 24 characters each: a sane bound first.
    if (k > MaxVectorClassCount) {
      return WarnAndFail("Input Number of clusters [1.." + IntStr(MaxVectorClassCount) + "].");
    }
    // The cuts depend on the IgnoreMissing option and the chosen real form as well as on the
    // vector, so the same "#4" can give other classes under other settings. For k = 1 the text is
    // empty.
    thresholds = ClassCountThresholds(V->p, n, k, Options().IgnoreMissing, ChosenRealForm());
    // Drops the '#' and shows at most 100 characters of the rest.
    reportLine = " Selected number of clusters: " + list.substr(1, 100);
  }
  // Classification uses the computed thresholds, while the label and the log line keep the list as
  // given. A replayed "#4" therefore works out its cuts anew from the vector current at that time.
  return PartitionFromVector(
      "Transforming Vector to Partition", *V, PartitionList, CurrentPartition, true,
      [&](clu1& c) { return ClassifyVectorByThresholds(*V, c, n, thresholds); },
      ". From Vector " + IntStr(V->oznaka_tabele) + " [" + list + "]",
      [&](int32_t r) { return VectorThresholdsLog{r, V->oznaka_tabele, list, n}.Format(); },
      reportLine);
}

// The test is written as !(step > 0) so that it also catches a step that is not a number, for
// which step <= 0 would be false. Infinite values are refused too, all before anything is made.
bool VectorToPartitionByStep(double first, double step) {
  const vec* V = CurrentVector;
  if (!UsableVector(V)) return false;
  // A step of 0 or below (or not a number) divides by nothing sensible.
  if (!(step > 0) || !std::isfinite(step) || !std::isfinite(first)) {
    return WarnAndFail("Input Step (>0).");
  }
  const int32_t n = V->dimen;
  // The label shows both numbers in a short form, but the log line gets the full values, so replay
  // must go by the log line and not by the label.
  return PartitionFromVector(
      "Transforming Vector to Partition", *V, PartitionList, CurrentPartition, true,
      [&](clu1& c) { return ClassifyVectorByStep(*V, c, n, Thresholds{first, step}); },
      ". From Vector " + IntStr(V->oznaka_tabele) + " [" + FormatReal(0, 4, 8, first, 0.0001) +
          ", " + FormatReal(0, 4, 8, step, 0.0001) + "]",
      [&](int32_t r) { return VectorStepLog{r, V->oznaka_tabele, first, step, n}.Format(); });
}

bool VectorToPartitionTruncate() {
  const vec* V = CurrentVector;
  if (!UsableVector(V)) return false;
  const int32_t n = V->dimen;
  return PartitionFromVector(
      "Copying Vector to Partition", *V, PartitionList, CurrentPartition, true,
      [&](clu1& c) {
        // Works vertex by vertex: -3.9 becomes class 3, and a value that is not a number becomes
        // MissingValue - 1. There is nothing to refuse, so the fill returns true.
        for (int32_t v = 1; v <= n; ++v) c.p[v] = TruncatedClass(V->p[v]);
        return true;
      },
      ". Absolute Truncating Vector V" + IntStr(V->oznaka_tabele),
      [&](int32_t r) {
        return FromObjectLog{'C', std::string(kTruncatedPartitionKeyword), r, V->oznaka_tabele, n}
            .Format();
      });
}

bool PartitionToVector() {
  const clu1* C = CurrentPartition;
  if (!UsablePartition(C)) return false;
  const int32_t n = C->dimen;
  // Widens the class numbers to doubles, which hold every 32-bit integer exactly. Slot 0 is copied
  // too, to keep the numbering from 1 that VectorResult expects.
  std::vector<double> values(C->p.begin(), C->p.begin() + n + 1);
  BeginReport("Copying Partition to Vector");
  VectorResult(values, n, ". Copy of Partition C" + IntStr(C->oznaka_tabele), [&](int32_t r) {
    return FromObjectLog{'V', std::string(kPartitionVectorKeyword), r, C->oznaka_tabele, n}
        .Format();
  });
  EndReport();
  return true;
}

// Copies the numbers as they stand and does not invert them: the permutation 3, 1, 2 gives the
// vector 3.0, 1.0, 2.0.
bool PermutationToVector() {
  const clu1* P = CurrentPermutation;
  if (!UsablePartition(P)) return false;
  // UsablePartition looks at the size alone, so the contents need this test of their own. It
  // precedes BeginReport, so a refusal opens no report block.
  if (!IsPermutation(P->p, P->dimen)) return WarnAndFail(kInvalidPermutation);
  const int32_t n = P->dimen;
  std::vector<double> values(P->p.begin(), P->p.begin() + n + 1);
  BeginReport("Copying Permutation to Vector");
  VectorResult(values, n, ". From Permutation " + IntStr(P->oznaka_tabele), [&](int32_t r) {
    return FromObjectLog{'V', std::string(kPermutationVectorKeyword), r, P->oznaka_tabele, n}
        .Format();
  });
  EndReport();
  return true;
}

// Gives each vertex the vector value at the place named by its class. With classes 2, 5, 1 and the
// vector 10, 20, 30 the result is 20, RealInfinity, 10, as class 5 lies beyond the vector.
bool ComposePartitionVector() {
  const clu1* C = CurrentPartition;
  const vec* V = CurrentVector;
  // Needs two objects and says so, where the commands with one source just return false. The
  // dimensions need not agree: the partition sets the size of the result.
  if (!UsablePartition(C) || !UsableVector(V)) return WarnAndFail("Partition and Vector needed.");
  const int32_t n = C->dimen;
  BeginReport("Functional Composition Partition * Vector");
  VectorResult(
      ComposeIndexVector(C->p, n, V->p, V->dimen), n,
      ". Functional Composition C" + IntStr(C->oznaka_tabele) + "*V" + IntStr(V->oznaka_tabele),
      [&](int32_t r) {
        return TwoObjectLog{
            'V', std::string(kPartitionCompositionKeyword), r, C->oznaka_tabele, V->oznaka_tabele,
            n}
            .Format();
      });
  EndReport();
  return true;
}

// Like ComposePartitionVector, but the index array must be a true permutation. The permutation 3,
// 1, 2 over the vector 10, 20, 30 gives 30, 10, 20. If the vector is shorter than the permutation,
// the numbers beyond it give RealInfinity.
bool ComposePermutationVector() {
  const clu1* P = CurrentPermutation;
  const vec* V = CurrentVector;
  if (!UsablePartition(P) || !UsableVector(V)) return WarnAndFail("Permutation and Vector needed.");
  if (!IsPermutation(P->p, P->dimen)) return WarnAndFail(kInvalidPermutation);
  const int32_t n = P->dimen;
  // No report block: this composition leaves no trace in the Report window.
  VectorResult(
      ComposeIndexVector(P->p, n, V->p, V->dimen), n,
      ". Functional Composition P" + IntStr(P->oznaka_tabele) + "*V" + IntStr(V->oznaka_tabele),
      [&](int32_t r) {
        return TwoObjectLog{
            'V', std::string(kPermutationCompositionKeyword), r, P->oznaka_tabele, V->oznaka_tabele,
            n}
            .Format();
      });
  return true;
}

namespace {

// ---------------------------------------------------------------- menu handlers

template <bool (*Worker)()>
bool AskNothing(CommandRun&) {
  // The worker is a template argument, so every command without questions gets its own handler
  // with the signature that CommandRecord needs. The worker finds its objects among the current
  // ones.
  return Worker();
}

// Selected Thresholds: the dividing values are asked (pre-filled "#4", or "#k" for whole
// values close together).
bool AskThresholds(CommandRun&) {
  // Looks for a vector before opening the dialog, so that nobody is asked in vain. The fuller
  // test, UsableVector, follows in the command.
  if (!CurrentVector) return false;
  RealRange range;
  std::string answer;
  // A false result ends the command with nothing made. The answer goes on as typed, because the
  // command tells "#k" from plain thresholds itself.
  if (!InputDividingValues(range, true, {}, answer)) return false;
  return VectorToPartitionByThresholds(answer);
}

bool AskStep(CommandRun&) {
  if (!CurrentVector) return false;
  Thresholds t;
  if (!InputThresholds(t)) return false;
  // The dialog's values pass the same checks in the command as those of a replayed line.
  return VectorToPartitionByStep(t.first, t.step);
}

// ---------------------------------------------------------------- replay

// The list of a replayed line reads as the command reads it: "#" and an integer count, whole
// (any other text refuses the line in the command's words), or the dividing values up to the
// first field that is not a number, a comma between two of them separating them as a blank
// does (LeadingNumbers).
bool RunThresholds(const VectorThresholdsLog& a, MacroLine& line) {
  const std::string& list = a.list;
  if (!list.empty() && list[0] == '#') {
    // Reads two tokens behind the '#', the second to prove there is none: "#4" goes on, "#4 5" and
    // "#x" are refused. The command itself reads just the first token, so this check is the
    // stricter one.
    size_t pos = 2;
    std::string token, more;
    NextToken(list, pos, token);
    NextToken(list, pos, more);
    int32_t k = 0;
    if (!TryValInt(token, k) || !more.empty())
      return RefuseLineValue(line, "Input number of clusters after #.");
  }
  // Lists without '#' are passed on unchecked, and the command parses the count of a "#k" list
  // once more.
  return VectorToPartitionByThresholds(list);
}

// A step that the dialog would not take refuses the line, in its words.
bool RunStep(const VectorStepLog& a, MacroLine& line) {
  // Also refuses a step that is not a number. An infinite step gets past this test and is stopped
  // by the command's own check.
  if (!(a.step > 0)) return RefuseLineValue(line, "Input Step (>0).");
  return VectorToPartitionByStep(a.first, a.step);
}

// Gives the check of a log type a short name for the table below.
template <class A>
constexpr CommandLogCheck kCheck = LogArgsCheck<A>;

constexpr std::string_view kPermutationItems[] = {"MakePermutation2"};
constexpr std::string_view kThresholdItems[] = {"SelectedThresholds2"};
constexpr std::string_view kStepItems[] = {"FirstThresholdandStep1"};
constexpr std::string_view kTruncateItems[] = {"byTruncating1"};
constexpr std::string_view kPartitionVectorItems[] = {"MakeVector1"};
constexpr std::string_view kPermutationVectorItems[] = {"MakeVector2"};
constexpr std::string_view kComposePartitionItems[] = {"VectorPartition1"};
constexpr std::string_view kComposePermutationItems[] = {"VectorPermutation1"};

// In each entry ask and replay lead to the same command function, so a menu run and a replayed
// line do the same work. The letter is the type of the result, while the letters given to
// kFromObjectObjects and kTwoObjects are those of the sources, in the order the log line holds
// them. Entries that share FromObjectLog or TwoObjectLog differ by keyword, so a keyword must not
// occur twice.
const CommandRecord kRecords[] = {
    {.keyword = kVectorPermutationKeyword,
     .letter = 'P',
     .items = kPermutationItems,
     .ask = AskNothing<VectorToPermutation>,
     .replay = ReplayLog<FromObjectLog, RunWorker<VectorToPermutation>, kFromObjectObjects<'V'>>,
     .logCheck = kCheck<FromObjectLog>},
    {.keyword = VectorThresholdsLog::kKeyword,
     .letter = 'C',
     .items = kThresholdItems,
     .ask = AskThresholds,
     .replay = ReplayLog<VectorThresholdsLog, RunThresholds>,
     .logCheck = kCheck<VectorThresholdsLog>},
    {.keyword = VectorStepLog::kKeyword,
     .letter = 'C',
     .items = kStepItems,
     .ask = AskStep,
     .replay = ReplayLog<VectorStepLog, RunStep>,
     .logCheck = kCheck<VectorStepLog>},
    {.keyword = kTruncatedPartitionKeyword,
     .letter = 'C',
     .items = kTruncateItems,
     .ask = AskNothing<VectorToPartitionTruncate>,
     .replay = ReplayLog<FromObjectLog, RunWorker<VectorToPartitionTruncate>, kFromObjectObjects<'V'>>,
     .logCheck = kCheck<FromObjectLog>},
    {.keyword = kPartitionVectorKeyword,
     .letter = 'V',
     .items = kPartitionVectorItems,
     .ask = AskNothing<PartitionToVector>,
     .replay = ReplayLog<FromObjectLog, RunWorker<PartitionToVector>, kFromObjectObjects<'C'>>,
     .logCheck = kCheck<FromObjectLog>},
    {.keyword = kPermutationVectorKeyword,
     .letter = 'V',
     .items = kPermutationVectorItems,
     .ask = AskNothing<PermutationToVector>,
     .replay = ReplayLog<FromObjectLog, RunWorker<PermutationToVector>, kFromObjectObjects<'P'>>,
     .logCheck = kCheck<FromObjectLog>},
    {.keyword = kPartitionCompositionKeyword,
     .letter = 'V',
     .items = kComposePartitionItems,
     .ask = AskNothing<ComposePartitionVector>,
     .replay = ReplayLog<TwoObjectLog, RunWorker<ComposePartitionVector>, kTwoObjects<'C', 'V'>>,
     .logCheck = kCheck<TwoObjectLog>},
    {.keyword = kPermutationCompositionKeyword,
     .letter = 'V',
     .items = kComposePermutationItems,
     .ask = AskNothing<ComposePermutationVector>,
     .replay = ReplayLog<TwoObjectLog, RunWorker<ComposePermutationVector>, kTwoObjects<'P', 'V'>>,
     .logCheck = kCheck<TwoObjectLog>},
};

}  // namespace

// Returns a view of the static table, which lasts as long as the program; the caller owns nothing.
std::span<const CommandRecord> ConversionCommands() { return kRecords; }

}  // namespace omrex

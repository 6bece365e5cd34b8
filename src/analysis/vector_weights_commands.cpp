// Network > Create Vector > Get Loops; Operations > Network + Vector > Transform > Put Loops
// and Vector(s) -> Line Values; Vector > Make 2-Mode Network.
#include <algorithm>
#include <climits>
#include <string>

#include "analysis/vector_weights.h"
#include "analysis/vector_weights_commands.h"
#include "model/commands/command_asks.h"
#include "model/replay/log_fields.h"
#include "model/commands/network_command.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

// PutLoops picks one of these two keywords when it logs a run, and EdgesByKeyword reads the choice
// back from the last letter, so the spelling and the character position in that function must
// change together.
constexpr std::string_view kPutArcsKeyword = "PUTLOOPSA";
constexpr std::string_view kPutEdgesKeyword = "PUTLOOPSE";
// These two are written with a digit added, "VECNET" + "1" for the output form, and
// RunVectorNetwork looks for the digit right behind the keyword's own length.
constexpr std::string_view kVectorNetworkKeyword = "VECNET";
constexpr std::string_view kTwoModeNetworkKeyword = "VEC2MNET";
constexpr std::string_view kLowerKeyword = "REMLINCLUVLOWER";
constexpr std::string_view kHigherKeyword = "REMLINCLUVHIGHER";
// A replayed keyword that begins PUTLOOPS or REMLINCLUV is taken whatever follows: its 9th
// character "E" means edges (else arcs), its 11th "L" lower (else higher).
constexpr std::string_view kPutLoopsPrefix = "PUTLOOPS";
constexpr std::string_view kThresholdPrefix = "REMLINCLUV";
// The prefix PUTLOOPS has 8 characters, so index 8 is the first one after it. The size test keeps
// a bare PUTLOOPS from being read past its end and makes it mean arcs.
bool EdgesByKeyword(std::string_view keyword) { return keyword.size() > 8 && keyword[8] == 'E'; }
// REMLINCLUV has 10 characters, so index 10 is the "L" of LOWER or the "H" of HIGHER; the bare
// prefix counts as higher.
bool LowerByKeyword(std::string_view keyword) { return keyword.size() > 10 && keyword[10] == 'L'; }
constexpr std::string_view kRowKeyword = "VEC2MROW";
constexpr std::string_view kColumnKeyword = "VEC2MCOL";

constexpr const char* kNetworkNeeded = "Network needed.";
constexpr const char* kEqualSize = "Network and Vector of equal size needed.";
constexpr const char* kTwoEqualSize = "Network and (two) Vector(s) of equal size needed.";
constexpr const char* kVectorNeeded = "Vector needed.";

// Values are stored from index 1, so a vector for n vertices needs n + 1 slots: with 10 vertices,
// dimen must be 10 and p must hold at least 11. A null vector or network gives false, which lets
// callers pass the current objects unchecked.
bool Covers(const vec* S, const net1* N) {
  return S && N && S->dimen == N->dimen && S->p.size() >= static_cast<size_t>(N->dimen) + 1;
}

// "V R GETLOOPS N (n)".
struct GetLoopsLog {
  static constexpr std::string_view kKeyword = "GETLOOPS";
  // GetLoops and Samples fill this struct by position, and the members are all int32_t, so a
  // change in their order would compile and still put numbers in the wrong fields.
  int32_t result = 0;
  int32_t network = 0;
  int32_t dimension = 0;

  static constexpr auto kFields =
      LogFields(fields::Start('V', &GetLoopsLog::result), fields::Int(&GetLoopsLog::network),
                fields::Dim(&GetLoopsLog::dimension));
  OMREX_LOG_FIELDS(GetLoopsLog);
  static std::vector<GetLoopsLog> Samples();
  static constexpr LogObject<GetLoopsLog> kObjects[] = {{'N', &GetLoopsLog::network}};
};

std::vector<GetLoopsLog> GetLoopsLog::Samples() { return {{2, 1, 10}, {5, 3, 1}}; }

// "N R PUTLOOPSA S src copy (n)", PUTLOOPSE for edges: copy 1 works on a copy, any other
// value in place (logged 0).
struct PutLoopsLog {
  // Kept as text because the keyword itself carries the choice of edges or arcs; no other field of
  // the line records it.
  std::string keyword;
  int32_t result = 0;
  int32_t vector = 0;
  int32_t source = 0;
  int32_t copy = 0;
  int32_t dimension = 0;

  static constexpr auto kFields =
      LogFields(fields::StartKeyword('N', &PutLoopsLog::result, &PutLoopsLog::keyword),
                fields::Int(&PutLoopsLog::vector), fields::Int(&PutLoopsLog::source),
                fields::Int(&PutLoopsLog::copy), fields::Dim(&PutLoopsLog::dimension));
  OMREX_LOG_FIELDS(PutLoopsLog);
  static std::vector<PutLoopsLog> Samples();
  static constexpr LogObject<PutLoopsLog> kObjects[] = {
      {'N', &PutLoopsLog::source}, {'V', &PutLoopsLog::vector}};
};

// The second sample is the in-place form: network 3 is both source and result, and copy is 0.
std::vector<PutLoopsLog> PutLoopsLog::Samples() {
  return {{"PUTLOOPSA", 2, 1, 1, 1, 10}, {"PUTLOOPSE", 3, 2, 3, 0, 4}};
}

// "N R NETVECT src A B kind copy (n)": kind one of the eight operations; replay takes any
// copy but 0 as 1 (a new network), as it does the copy of REMLINCLUV.
struct EndValuesLog {
  static constexpr std::string_view kKeyword = "NETVECT";
  int32_t result = 0;
  int32_t source = 0;
  int32_t first = 0;
  int32_t second = 0;
  int32_t kind = 0;
  int32_t copy = 0;
  int32_t dimension = 0;

  // The order here must match the text LineValuesFromVectors builds by hand for its log line. The
  // bounds 1 to 8 on kind matter because RunEndValues casts the number to EndValueKind without
  // another test.
  static constexpr auto kFields =
      LogFields(fields::Start('N', &EndValuesLog::result), fields::Int(&EndValuesLog::source),
                fields::Int(&EndValuesLog::first), fields::Int(&EndValuesLog::second),
                fields::Int(&EndValuesLog::kind, 1, 8), fields::Int(&EndValuesLog::copy),
                fields::Dim(&EndValuesLog::dimension));
  OMREX_LOG_FIELDS(EndValuesLog);
  static std::vector<EndValuesLog> Samples();
  // Two fields name vectors, so the second one is given a role of its own; RunEndValues takes it
  // from CurrentSecondVector and the first from CurrentVector.
  static constexpr LogObject<EndValuesLog> kObjects[] = {
      {'N', &EndValuesLog::source},
      {'V', &EndValuesLog::first},
      {'V', &EndValuesLog::second, ObjectRole::Second}};
};

// The second sample reads "N 1 NETVECT 1 3 3 8 0 (7)": kind 8 needs one vector only, so vector 3
// stands in both places, and network 1 is changed in place.
std::vector<EndValuesLog> EndValuesLog::Samples() {
  return {{2, 1, 1, 2, 4, 1, 10}, {1, 1, 3, 3, 8, 0, 7}};
}

// "N R VEC2MROW S (d + 1)", VEC2MCOL for the column form.
struct TwoModeLog {
  std::string keyword;
  int32_t result = 0;
  int32_t vector = 0;
  // The number of vertices of the new network, one more than the vector's size: a vector of 10
  // values logs 11.
  int32_t dimension = 0;

  static constexpr auto kFields =
      LogFields(fields::StartKeyword('N', &TwoModeLog::result, &TwoModeLog::keyword),
                fields::Int(&TwoModeLog::vector), fields::Dim(&TwoModeLog::dimension));
  OMREX_LOG_FIELDS(TwoModeLog);
  static std::vector<TwoModeLog> Samples();
  static constexpr LogObject<TwoModeLog> kObjects[] = {{'V', &TwoModeLog::vector}};
};

std::vector<TwoModeLog> TwoModeLog::Samples() {
  return {{"VEC2MROW", 2, 1, 11}, {"VEC2MCOL", 3, 2, 5}};
}

// "N R VECNET1 S src (n)": VECNET0 for the input form, VEC2MNET0/1 for a 2-mode network.
struct VectorNetworkLog {
  std::string keyword;
  int32_t result = 0;
  int32_t vector = 0;
  int32_t source = 0;
  int32_t dimension = 0;

  static constexpr auto kFields =
      LogFields(fields::StartKeyword('N', &VectorNetworkLog::result, &VectorNetworkLog::keyword),
                fields::Int(&VectorNetworkLog::vector), fields::Int(&VectorNetworkLog::source),
                fields::Dim(&VectorNetworkLog::dimension));
  OMREX_LOG_FIELDS(VectorNetworkLog);
  static std::vector<VectorNetworkLog> Samples();
  static constexpr LogObject<VectorNetworkLog> kObjects[] = {
      {'N', &VectorNetworkLog::source}, {'V', &VectorNetworkLog::vector}};
};

std::vector<VectorNetworkLog> VectorNetworkLog::Samples() {
  return {{"VECNET1", 3, 1, 2, 10}, {"VEC2MNET0", 4, 2, 1, 7}};
}

constexpr const char* kCompatible = "Network and Vector of compatible sizes needed.";

// The size S must have for the Vector # Network form of N.
int32_t VectorNetworkSize(const net1& N, bool output) {
  // A 1-mode network takes one value per vertex in both forms. In a 2-mode network the first
  // dimen2 vertices are the rows: with 10 vertices and dimen2 = 4, the output form needs 4 values
  // and the input form 6.
  if (N.dimen2 <= 0) return N.dimen;
  return output ? N.dimen2 : N.dimen - N.dimen2;
}

// Tests against CurrentNetwork, not an argument, so it has to run before a command replaces the
// current network. The extra slot is index 0, which holds no vertex's value.
bool FitsVectorNetwork(const vec* S, bool output) {
  const net1* N = CurrentNetwork;
  return N && S && S->dimen == VectorNetworkSize(*N, output) &&
         S->p.size() >= static_cast<size_t>(S->dimen) + 1;
}

// "N R REMLINCLUVLOWER src C S [copy] (n)", REMLINCLUVHIGHER likewise.
struct ThresholdLog {
  std::string keyword;
  int32_t result = 0;
  int32_t source = 0;
  int32_t partition = 0;
  int32_t vector = 0;
  int32_t copy = 0;
  int32_t dimension = 0;

  // RemoveLinesInsideClustersByVector writes the partition, the vector and the bracketed copy flag
  // by hand, so a change of order or brackets here needs the same change there.
  static constexpr auto kFields = LogFields(
      fields::StartKeyword('N', &ThresholdLog::result, &ThresholdLog::keyword),
      fields::Int(&ThresholdLog::source), fields::Int(&ThresholdLog::partition),
      fields::Int(&ThresholdLog::vector), fields::Open('['), fields::Int(&ThresholdLog::copy),
      fields::Close(']'), fields::Dim(&ThresholdLog::dimension));
  OMREX_LOG_FIELDS(ThresholdLog);
  static std::vector<ThresholdLog> Samples();
  static constexpr LogObject<ThresholdLog> kObjects[] = {
      {'N', &ThresholdLog::source}, {'C', &ThresholdLog::partition}, {'V', &ThresholdLog::vector}};
};

std::vector<ThresholdLog> ThresholdLog::Samples() {
  return {{"REMLINCLUVLOWER", 2, 1, 1, 1, 1, 10}, {"REMLINCLUVHIGHER", 3, 3, 2, 4, 0, 6}};
}

constexpr const char* kCannotExecute = "Cannot execute operation.";
constexpr const char* kThresholdSize =
    "Dimension of Vector must be equal to the highest cluster number in Partition.";

// Why the thresholds cannot be applied, or nullptr.
const char* ThresholdRefusal(const clu1* C, const vec* S) {
  const net1* N = CurrentNetwork;
  if (!N || !C || !S || C->dimen != N->dimen ||
      C->p.size() < static_cast<size_t>(N->dimen) + 1)
    return kCannotExecute;
  // Starting from 0 means that zero and negative cluster numbers never raise the result. Clusters
  // 1, 3, 3 and 999999998 give 3, so the large number does not call for a huge vector.
  int32_t highest = 0;
  for (int32_t v = 1; v <= C->dimen; ++v) {
    const int32_t c = C->p[static_cast<size_t>(v)];
    if (c < 999999998) highest = std::max(highest, c);
  }
  // The sizes must be equal, not merely sufficient: with highest cluster 3 a vector of 4 values is
  // refused too, and a cluster number below 3 that no vertex uses still needs its value.
  if (S->dimen != highest || S->p.size() < static_cast<size_t>(highest) + 1) return kThresholdSize;
  return nullptr;
}

// ---------------------------------------------------------------- menu and replay

bool AskThresholds(CommandRun& run) {
  // The test is made here as well as in the command itself so that a refusal comes before the user
  // is asked about a new network.
  if (const char* why = ThresholdRefusal(CurrentPartition, CurrentVector)) return WarnAndFail(why);
  return RemoveLinesInsideClustersByVector(CurrentPartition, CurrentVector,
                                           run.item == "lowerthanVector1", run.AskNewNetwork());
}

bool RunThresholds(const ThresholdLog& a) {
  if (const char* why = ThresholdRefusal(CurrentPartition, CurrentVector)) return WarnAndFail(why);
  return RemoveLinesInsideClustersByVector(CurrentPartition, CurrentVector, LowerByKeyword(a.keyword), a.copy != 0);
}

// No question is asked, since the result is a new network in either form; VectorTimesNetwork does
// the size check itself.
bool AskVectorNetwork(CommandRun& run) {
  return VectorTimesNetwork(CurrentVector, run.item == "Output22");
}

// The digit after VECNET or VEC2MNET says which side is multiplied: 0 the columns, 1 the
// rows. A keyword with any other character there names no product: the line is refused,
// and the run goes on.
bool RunVectorNetwork(const VectorNetworkLog& a, MacroLine& line) {
  // Neither keyword is a prefix of the other, so one test tells them apart. The digit is then at
  // index 8 for VEC2MNET0 and at index 6 for VECNET1.
  const bool twoMode = a.keyword.starts_with(kTwoModeNetworkKeyword);
  const size_t at = (twoMode ? kTwoModeNetworkKeyword : kVectorNetworkKeyword).size();
  // A keyword that ends before the digit yields a null character, which the next test refuses like
  // any other wrong character.
  const char digit = a.keyword.size() > at ? a.keyword[at] : '\0';
  if (digit != '0' && digit != '1') return RefuseLineValue(line);
  const bool output = digit == '1';
  // The keyword must agree with the network's mode as well as with the vector's size: VECNET1 on a
  // 2-mode network is refused even if the vector would fit.
  if (twoMode != (CurrentNetwork->dimen2 > 0) || !FitsVectorNetwork(CurrentVector, output))
    return WarnAndFail(kCompatible);
  return VectorTimesNetwork(CurrentVector, output);
}

bool AskGetLoops(CommandRun&) { return GetLoops(); }

bool RunGetLoops() {
  return GetLoops();
}

bool AskPutLoops(CommandRun& run) {
  // Checked before AskNewNetwork, so an unfit vector is refused without a question first.
  if (!Covers(CurrentVector, CurrentNetwork)) return WarnAndFail(kEqualSize);
  return PutLoops(CurrentVector, run.item == "asEdges1", run.AskNewNetwork());
}

bool RunPutLoops(const PutLoopsLog& a) {
  if (!Covers(CurrentVector, CurrentNetwork)) return WarnAndFail(kEqualSize);
  return PutLoops(CurrentVector, EdgesByKeyword(a.keyword), a.copy == 1);
}

struct KindItem {
  std::string_view item;
  EndValueKind kind;
};
// The item texts must be spelled exactly as in kEndValueItems, "erminal1" included, because
// AskEndValues compares whole strings and runs an item it does not find here as Add.
constexpr KindItem kKindItems[] = {
    {"Add4", EndValueKind::Add},       {"Subtract2", EndValueKind::Subtract},
    {"Multiply1", EndValueKind::Multiply}, {"Divide1", EndValueKind::Divide},
    {"Min12", EndValueKind::Min},      {"Max12", EndValueKind::Max},
    {"Initial1", EndValueKind::Initial}, {"erminal1", EndValueKind::Terminal},
};

bool AskEndValues(CommandRun& run) {
  EndValueKind kind = EndValueKind::Add;
  for (const KindItem& k : kKindItems)
    if (k.item == run.item) kind = k.kind;
  vec* A = CurrentVector;
  vec* B = SelectedSecondVector();
  // A second vector that is absent or of another size is not refused: the first vector takes its
  // place. Initial and Terminal drop the second vector even when it fits, as they use the values
  // of one end only.
  if (!B || !A || B->dimen != A->dimen || kind == EndValueKind::Initial ||
      kind == EndValueKind::Terminal)
    B = A;
  if (!Covers(A, CurrentNetwork)) return WarnAndFail(kTwoEqualSize);
  // Records the vector really used, after the substitution above, as the current second vector,
  // which is where RunEndValues looks for it.
  CurrentSecondVector = B;
  return LineValuesFromVectors(A, B, kind, run.AskNewNetwork());
}

// The kind (Add 1 .. Terminal 8) and the new-network answer (0, 1) are what the items
// offer: a line with another refuses as it is read.
bool RunEndValues(const EndValuesLog& a) {
  // Unlike the menu path, replay puts no vector in place of an unfit second one; both must cover
  // the network or the line is refused.
  if (!Covers(CurrentVector, CurrentNetwork) || !Covers(CurrentSecondVector, CurrentNetwork))
    return WarnAndFail(kTwoEqualSize);
  return LineValuesFromVectors(CurrentVector, CurrentSecondVector, static_cast<EndValueKind>(a.kind), a.copy != 0);
}

bool AskTwoMode(CommandRun& run) { return VectorTo2ModeNetwork(CurrentVector, run.item == "Row1"); }

// The whole keyword is compared, so whatever is not exactly VEC2MROW builds the column form.
bool RunTwoMode(const TwoModeLog& a) {
  return VectorTo2ModeNetwork(CurrentVector, a.keyword == kRowKeyword);
}

// The ask functions recognise an item by its exact text. In the two-way menus only one text is
// tested, such as "asEdges1" or "Output22", and the other item is simply the remaining case.
constexpr std::string_view kGetLoopsItems[] = {"Getdiagonal1"};
constexpr std::string_view kPutLoopsItems[] = {"asArcs1", "asEdges1"};
constexpr std::string_view kEndValueItems[] = {"Add4", "Subtract2", "Multiply1", "Divide1",
                                               "Min12", "Max12", "Initial1", "erminal1"};
constexpr std::string_view kVectorNetworkItems[] = {"Input21", "Output22"};
constexpr std::string_view kThresholdItems[] = {"lowerthanVector1", "higherthanVector1"};
constexpr std::string_view kRowItems[] = {"Row1"};
constexpr std::string_view kColItems[] = {"col1"};

// Records marked prefix have a keyword that goes on with an option letter or digit. VEC2MNET has
// no menu items because the VECNET items serve both modes: VectorTimesNetwork picks the keyword
// from the network when it logs.
const CommandRecord kRecords[] = {
    {.keyword = GetLoopsLog::kKeyword, .letter = 'V', .items = kGetLoopsItems, .ask = AskGetLoops,
     .replay = ReplayLog<GetLoopsLog, RunGetLoops>, .logCheck = LogArgsCheck<GetLoopsLog>},
    {.keyword = kPutLoopsPrefix, .letter = 'N', .prefix = true, .items = kPutLoopsItems,
     .ask = AskPutLoops, .replay = ReplayLog<PutLoopsLog, RunPutLoops>,
     .logCheck = LogArgsCheck<PutLoopsLog>},
    {.keyword = EndValuesLog::kKeyword, .letter = 'N', .items = kEndValueItems, .ask = AskEndValues,
     .replay = ReplayLog<EndValuesLog, RunEndValues>, .logCheck = LogArgsCheck<EndValuesLog>},
    // VECNET0 / VECNET1 and VEC2MNET0 / VEC2MNET1: the digit is the output flag.
    {.keyword = kVectorNetworkKeyword, .letter = 'N', .prefix = true, .items = kVectorNetworkItems,
     .ask = AskVectorNetwork, .replay = ReplayLog<VectorNetworkLog, RunVectorNetwork>,
     .logCheck = LogArgsCheck<VectorNetworkLog>},
    {.keyword = kTwoModeNetworkKeyword, .letter = 'N', .prefix = true,
     .replay = ReplayLog<VectorNetworkLog, RunVectorNetwork>,
     .logCheck = LogArgsCheck<VectorNetworkLog>},
    {.keyword = kThresholdPrefix, .letter = 'N', .prefix = true, .items = kThresholdItems,
     .ask = AskThresholds, .replay = ReplayLog<ThresholdLog, RunThresholds>,
     .logCheck = LogArgsCheck<ThresholdLog>},
    {.keyword = kRowKeyword, .letter = 'N', .items = kRowItems, .ask = AskTwoMode,
     .replay = ReplayLog<TwoModeLog, RunTwoMode>, .logCheck = LogArgsCheck<TwoModeLog>},
    {.keyword = kColumnKeyword, .letter = 'N', .items = kColItems, .ask = AskTwoMode,
     .replay = ReplayLog<TwoModeLog, RunTwoMode>, .logCheck = LogArgsCheck<TwoModeLog>},
};

// Each word carries its own spaces, since LineValuesFromVectors joins it directly between two
// pieces of the label.
const char* KindWord(EndValueKind kind) {
  switch (kind) {
    case EndValueKind::Add: return " sum ";
    case EndValueKind::Subtract: return " difference ";
    case EndValueKind::Multiply: return " product ";
    case EndValueKind::Divide: return " quotient ";
    case EndValueKind::Min: return " min ";
    case EndValueKind::Max: return " max ";
    case EndValueKind::Initial: return " initial ";
    case EndValueKind::Terminal: return " terminal ";
  }
  return " ";
}

}  // namespace

bool GetLoops() {
  const net1* N = CurrentNetwork;
  if (!N) return WarnAndFail(kNetworkNeeded);
  BeginReport("Getting Loops");
  // The sums are taken before the new vector is made, and its p is then replaced as a whole, so
  // the result of LoopSums must have the layout from index 1 that Covers expects.
  std::vector<double> values = LoopSums(*N);
  vec* R = NewVector(VectorList, CurrentVector, N->dimen);
  R->p = std::move(values);
  R->vsebina = ObjectLabel(R->oznaka_tabele, "Loops from N" + IntStr(N->oznaka_tabele), N->dimen);
  WriteSessionLog(GetLoopsLog{R->oznaka_tabele, N->oznaka_tabele, N->dimen}.Format());
  EndReport();
  return true;
}

// Adds one loop for each nonzero value and leaves out zeros, while negative values do get a loop.
// With S = (2, 0, -1), vertices 1 and 3 get loops of value 2 and -1.
bool PutLoops(const vec* S, bool edges, bool copy) {
  if (!Covers(S, CurrentNetwork)) return WarnAndFail(kEqualSize);
  NetworkCommand c(CurrentNetwork, "Putting Loops", copy);
  kaz N = c.Net();
  for (int32_t v = 1; v <= S->dimen; ++v) {
    const double x = S->p[static_cast<size_t>(v)];
    if (x != 0)
      AddLine(N, LineSpec{.from = v, .to = v, .mark = 1, .relation = 1, .value = x, .edge = edges});
  }
  c.Label("Values from V" + IntStr(S->oznaka_tabele) + " set as loops (" +
              (edges ? "Edges" : "Arcs") + ") in N",
          {});
  // A run into a copy logs copy 1, as in "N 2 PUTLOOPSA 1 1 1 (10)": result 2, vector 1, source 1.
  // RunPutLoops compares with exactly 1, so the flag is written as 1 or 0.
  WriteSessionLog(PutLoopsLog{std::string(edges ? kPutEdgesKeyword : kPutArcsKeyword), c.Result(),
                              S->oznaka_tabele, c.Source(), copy ? 1 : 0, S->dimen}
                      .Format());
  return c.End();
}

bool LineValuesFromVectors(const vec* A, const vec* B, EndValueKind kind, bool copy) {
  if (!Covers(A, CurrentNetwork) || !Covers(B, CurrentNetwork)) return WarnAndFail(kTwoEqualSize);
  NetworkCommand c(CurrentNetwork, "Changing line values accroding to values in vector(s)", copy);
  // This compares the objects, not their contents: two vectors with equal values still count as
  // different.
  ReportLine(A == B ? " Only one vector used."
                    : " Different vectors for initial and terminal vertices used.");
  kaz N = c.Net();
  // All new values are computed before a line is changed. The two results for division by zero
  // come from the options at the time of the run and are not part of the log text below, so a
  // replay uses the settings then in force.
  const std::vector<double> values =
      EndValues(*N, A->p, B->p,
                {.kind = kind,
                 .xDivZero = Options().XDivZeroValue,
                 .zeroDivZero = Options().ZeroDivZeroValue});
  // The values carry no line numbers and are matched by position alone, so EndValues and
  // ForEachLine must visit the lines in the same order, with no line added or removed in between.
  size_t k = 0;
  ForEachLine(N, [&](linesp l) { l->val = values[k++]; });
  NetworkChanged(N);
  const int32_t kindNumber = static_cast<int32_t>(kind);
  // Kinds 1 to 6 combine two vectors, while 7 and 8 take one end's value, so their label names one
  // vector. Kind 8 with V3 gives " replaced by vector values V3 in terminal vertices".
  if (kindNumber <= 6)
    c.Label("Line values in N", std::string(" replaced by") + KindWord(kind) + "of values in V" +
                                    IntStr(A->oznaka_tabele) + " and V" +
                                    IntStr(B->oznaka_tabele));
  else
    c.Label("Line values in N", " replaced by vector values V" + IntStr(A->oznaka_tabele) +
                                    " in" + KindWord(kind) + "vertices");
  c.Log(EndValuesLog::kKeyword, " " + IntStr(A->oznaka_tabele) + " " + IntStr(B->oznaka_tabele) +
                                    " " + IntStr(kindNumber) + " " + IntStr(copy ? 1 : 0));
  return c.End();
}

bool VectorTimesNetwork(const vec* S, bool output) {
  if (!FitsVectorNetwork(S, output)) return WarnAndFail(kCompatible);
  // Read before the command starts, so that it describes the source network; it later decides the
  // method, the label and the keyword.
  const bool twoMode = CurrentNetwork->dimen2 > 0;
  NetworkCommand c(CurrentNetwork, "Vector # Network", false);
  // The line values are about to be overwritten, so the work is done on a deep copy and the source
  // keeps its own.
  c.Deep(0);
  kaz N = c.Net();
  if (twoMode) {
    int64_t skipped = 0;
    // The call also sets skipped, the number of lines that join two vertices of the same mode and
    // therefore have no row and column to scale by.
    const std::vector<double> values = TwoModeScaledValues(*N, S->p, output, skipped);
    size_t k = 0;
    ForEachLine(N, [&](linesp l) { l->val = values[k++]; });
    // The count is 64-bit but IntStr takes 32 bits, so a larger number is reported as INT32_MAX
    // instead of wrapping round.
    if (skipped > 0)
      ReportLine(" Lines inside one mode left unchanged: " + IntStr(static_cast<int32_t>(
                     std::min<int64_t>(skipped, INT32_MAX))));
  } else {
    // An edge stands for both directions, and each may need another factor. With S = (2, 5), an
    // edge 1-2 of value 3 becomes, in the output form, an arc 1 to 2 of value 6 and an arc 2 to 1
    // of value 15.
    SplitEdgesIntoArcs(N, true);
    ForEachLine(N, [&](linesp l) {
      int32_t t = 0, h = 0;
      ArcEnds(l, t, h);
      // The tail is the row and the head the column of an arc's cell, so the output form scales by
      // the tail's value and the input form by the head's.
      l->val *= S->p[static_cast<size_t>(output ? t : h)];
    });
  }
  NetworkChanged(N);
  const char* text = output ? "Rows of N" : twoMode ? "Cols of N" : "Columns of N";
  c.Label(text, " \"multiplied\" by V" + IntStr(S->oznaka_tabele));
  WriteSessionLog(VectorNetworkLog{
      std::string(twoMode ? kTwoModeNetworkKeyword : kVectorNetworkKeyword) + (output ? "1" : "0"),
      c.Result(), S->oznaka_tabele, c.Source(), N->dimen}
                      .Format());
  return c.End();
}

bool RemoveLinesInsideClustersByVector(const clu1* C, const vec* S, bool lower, bool copy) {
  if (const char* why = ThresholdRefusal(C, S)) return WarnAndFail(why);
  NetworkCommand c(CurrentNetwork, "Removing Lines Inside Clusters", copy);
  kaz N = c.Net();
  // One flag per line in the order of ForEachLine, worked out while the lines are still complete.
  // With lower set and a vector value of 5 for cluster 2, a line of value 3 inside that cluster is
  // flagged and one of value 7 is not.
  const std::vector<char> remove = LinesBeyondClusterThresholds(*N, C->p, S->p, lower);
  size_t k = 0;
  // Every line gets a mark, 0 to go and 1 to stay, so that nothing left in k from earlier work can
  // affect the purge that follows.
  ForEachLine(N, [&](linesp l) { l->k = remove[k++] ? 0 : 1; });
  PurgeMarkedLines(N, 1);
  NetworkChanged(N);
  const std::string word = lower ? "lower" : "higher";
  c.Label("Removing lines inside clusters of N", " according to C" + IntStr(C->oznaka_tabele) +
                                                     " with value " + word + " than V" +
                                                     IntStr(S->oznaka_tabele));
  // The brackets around the copy flag are part of the format: ThresholdLog reads them back as
  // fields of their own.
  c.Log(lower ? kLowerKeyword : kHigherKeyword,
        " " + IntStr(C->oznaka_tabele) + " " + IntStr(S->oznaka_tabele) + " [" +
            IntStr(copy ? 1 : 0) + "]");
  return c.End();
}

// There is no source network to copy or change, so this opens and closes its report itself instead
// of using NetworkCommand.
bool VectorTo2ModeNetwork(const vec* S, bool row) {
  if (!S) return WarnAndFail(kVectorNeeded);
  const int32_t d = S->dimen;
  BeginReport(row ? "Transforming Vector to 2-Mode Network (Row)"
                  : "Transforming Vector to 2-Mode Network (Col)");
  // The row form has one row, vertex 1, and columns 2 to d + 1; the column form has rows 1 to d
  // and the single column d + 1. CurrentNetwork is the new network from here on.
  CreateNetwork(CurrentNetwork, d + 1, row ? 1 : d);
  kaz N = CurrentNetwork;
  for (int32_t i = 1; i <= d; ++i) {
    const double x = S->p[static_cast<size_t>(i)];
    // Zero and negative values give no edge, though their vertex is still there. With S = (0.5, 0,
    // 2), the row form gets edges 1-2 and 1-4, the column form 1-4 and 3-4.
    if (x > 0)
      AddLine(N, LineSpec{.from = row ? 1 : i,
                          .to = row ? i + 1 : d + 1,
                          .mark = 1,
                          .relation = 1,
                          .value = x,
                          .edge = true});
  }
  N->vsebina = ObjectLabel(N->oznaka_tabele,
                           std::string(row ? "2-Mode Network (Row) obtained from V"
                                           : "2-Mode Network (Col) obtained from V") +
                               IntStr(S->oznaka_tabele),
                           d + 1);
  WriteSessionLog(TwoModeLog{std::string(row ? kRowKeyword : kColumnKeyword), N->oznaka_tabele,
                             S->oznaka_tabele, d + 1}
                      .Format());
  EndReport();
  return true;
}

// The span refers to the table itself, which lasts for the whole program, so callers may keep it.
std::span<const CommandRecord> VectorWeightCommands() { return kRecords; }

}  // namespace omrex

// Network > Create New Network > Transform > Line Values, Add > Line Labels as Line Values,
// Signed Network > Set All Positive Line Values to 1, Negative to -1, and Operations >
// Network + Scalar > Line Values.
#include "model/replay/log_fields.h"
#include "model/commands/network_command.h"
#include "model/commands/vector_ops.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/options.h"
#include "model/session/sessionlog.h"
#include "model/text/text_routines.h"
#include "netops/line_values.h"
#include "netops/line_values_commands.h"

namespace omrex {
namespace {

// ---------------------------------------------------------------- the transforms

struct Transform {
  // The operation ties a row to the code: RunTransform, AskTransform and ReplayTransform find
  // their row by it, while the log code finds the same row by keyword.
  LineValueOp op;
  std::string_view keyword;
  const char* title;
  const char* word;      // before the constant in the log line, or ""
  // Decides three things together: whether the menu and replay ask for x, whether the log line
  // holds it, and whether Parse looks for it.
  bool constant;
  const char* caption;   // of the constant's dialog
  const char* prompt;
  double start;          // the constant the menu offers
};

// Subtract and Divide have no row, since they exist only as scalar commands with their own table
// below. The keywords must stay unique, because a log line finds its row by keyword alone and the
// first match wins.
constexpr Transform kTransforms[] = {
    {LineValueOp::Multiply, "MULLINVAL", "Multiplying", "by ", true, "Multiply by",
     "Multiply line values by", 1.0},
    {LineValueOp::Add, "ADDLINVAL", "Adding Constant to Line Values", "", true, "Add Constant",
     "Constant to add to line values", 0.0},
    {LineValueOp::Min, "MINCONSTLINVAL", "Minimum of Line Values and Constant", "", true,
     "Input Constant", "Minimum of Line Value and Constant", 0.0},
    {LineValueOp::Max, "MAXCONSTLINVAL", "Maximum of Line Values and Constant", "", true,
     "Input Constant", "Maximum of Line Value and Constant", 0.0},
    {LineValueOp::Abs, "ABSLINVAL", "Absolute Line Values", "", false, "", "", 0.0},
    {LineValueOp::One, "SETLINEVAL1", "Setting all Line Values to 1", "", false, "", "", 0.0},
    {LineValueOp::Sign, "SETLINEVALSIGNED1", "Set All Positive Line Values to 1, Negative to -1",
     "", false, "", "", 0.0},
    {LineValueOp::AbsSqrt, "ABSSQRTLINVAL", "Absolute + Sqrt of Line Values", "", false, "", "",
     0.0},
    {LineValueOp::Truncate, "TRUNCLINVAL", "Truncating Line Values", "", false, "", "", 0.0},
    {LineValueOp::Exp, "EXPLINVAL", "Exp of Line Values", "", false, "", "", 0.0},
    {LineValueOp::Ln, "LNLINVAL", "Ln of Line Values", "", false, "", "", 0.0},
    {LineValueOp::Power, "POWERLINVAL", "Powering Line Values", "to ", true, "Power", "Exponent",
     1.0},
};

// An operation without a row falls back to the first one, Multiply, so a new transform needs its
// row here before it gets a record. Otherwise it would run under the keyword and title of
// MULLINVAL.
constexpr const Transform& TransformOf(LineValueOp op) {
  for (const Transform& t : kTransforms)
    if (t.op == op) return t;
  return kTransforms[0];
}

// Gives null for a keyword outside the table. That is a normal case: the normalisation keywords
// share LineValueLog but have no row, so callers test the pointer before they use it.
const Transform* TransformOf(std::string_view keyword) {
  for (const Transform& t : kTransforms)
    if (t.keyword == keyword) return &t;
  return nullptr;
}

// A constant as labels show it: 4 decimals, the exponent form in 8 digits.
std::string LabelConstant(double x) { return FormatReal(0, 4, 8, x, 0.0001); }
// The constant of a log line: as labels show it in 14 digits, or in more digits when
// that would not read back to x.
std::string LoggedConstant(LineValueOp op, double x) {
  // The exponent skips the label form and goes straight to LogReal.
  if (op == LineValueOp::Power) return LogReal(x, 4);
  const std::string shown = FormatReal(0, 4, 14, x, 0.0001);
  // The two texts agree when FormatReal chose the plain form with 4 decimals, and LogReal then
  // writes the constant. Otherwise the text already made is passed on together with x, so that x
  // can still be recovered from the line.
  return shown == RealStr(x, 0, 4) ? LogReal(x, 4) : LogRealText(shown, x);
}

// "N r KEY s [word ]x copy (n)", "N r KEY s copy (n)".
struct LineValueLog {
  // Kept as data because one log type serves every transform in kTransforms and both
  // normalisations.
  std::string keyword;
  int32_t result = 0;
  int32_t source = 0;
  // Stays 0 for keywords without a constant, and Format then leaves it out.
  double x = 0.0;
  // A number and not a bool, so that a digit other than 0 or 1 is logged again as it was read.
  int32_t copy = 0;
  int32_t dimension = 0;

  // Written out: the constant and its word are there only for some keywords, read in their own way.
  OMREX_LOG_ARGS(LineValueLog);
  static constexpr LogObject<LineValueLog> kObjects[] = {{'N', &LineValueLog::source}};
};

// The parameters begin with a space and end with the copy digit. MULLINVAL with x = 2 and copy = 1
// gives " by ", the constant and " 1", while ABSLINVAL with copy = 1 gives just " 1". A keyword
// with no row is written like ABSLINVAL.
std::string LineValueLog::Format() const {
  const Transform* t = TransformOf(keyword);
  std::string params = " ";
  if (t && t->constant) params += t->word + LoggedConstant(t->op, x) + " ";
  params += IntStr(copy);
  return NetworkLogLine(result, keyword, source, params, dimension);
}

// The constant of t, after its word ("by", "to") where t has one: the word may be left out,
// so that lines with and without it read alike. Only the word itself is skipped: a constant
// that is no finite real ("x", "1e400", "+Inf", "Nan") refuses the line.
double ConstantAfterWord(MacroLine& line, const Transform& t) {
  std::string field = line.Field();
  // The table keeps a space after the word for Format, so the word is cut there before the
  // comparison: "to " becomes "to". For an empty word find returns npos and the result stays
  // empty.
  const std::string_view word = std::string_view(t.word).substr(0, std::string_view(t.word).find(' '));
  // At most one field is skipped. With "by 2" the second field is the constant, with "2" the first
  // one already is.
  if (!word.empty() && field == word) field = line.Field();
  return line.RealOf(field);
}

// Reads the fields in the order Format writes them. The keyword has to come first, because it
// decides whether a constant stands between the source number and the copy digit.
bool LineValueLog::Parse(MacroLine& line, LineValueLog& out) {
  out.keyword = line.Keyword();
  out.result = line.RecordedNumber();
  out.source = line.Int();
  const Transform* t = TransformOf(out.keyword);
  // The test of t->constant matters for the position in the line: for ABSLINVAL, ConstantAfterWord
  // would take the copy digit as the constant, and all later fields would shift.
  out.x = t && t->constant ? ConstantAfterWord(line, *t) : 0.0;
  // The copy digit: 1 makes the result a new network, any other number changes the network
  // in place; the line logs it as given.
  out.copy = line.FieldInt();
  out.dimension = line.Int();
  return true;
}

// The samples cover constants that do not fit 4 decimals (0.00001, -1/3), a very large one (1e13),
// results in place and in a new network, and the normalisation keywords that have no row in
// kTransforms.
std::vector<LineValueLog> LineValueLog::Samples() {
  return {{"MULLINVAL", 3, 2, 2.0, 1, 10},       {"MULLINVAL", 2, 2, 0.00001, 0, 10},
          {"MULLINVAL", 4, 1, -1.0 / 3.0, 1, 6}, {"ADDLINVAL", 2, 2, -1.5, 0, 10},
          {"MINCONSTLINVAL", 5, 4, 1e13, 1, 3},  {"MAXCONSTLINVAL", 5, 4, -0.125, 1, 3},
          {"POWERLINVAL", 3, 2, 0.5, 1, 8},      {"POWERLINVAL", 3, 2, -2.0 / 3.0, 1, 8},
          {"ABSLINVAL", 3, 3, 0.0, 0, 120},      {"SETLINEVALSIGNED1", 9, 2, 0.0, 1, 4},
          {"NORSUMLINVAL", 2, 1, 0.0, 1, 6},     {"NORMAXLINVAL", 1, 1, 0.0, 0, 6}};
}

// The label text before src and the parameters after it.
struct LabelParts {
  std::string text;
  std::string params;
};

// Each text ends in N so that the number of the source network can follow it. Multiply puts its
// constant after that number, while Add, Min, Max and Power have theirs inside the text.
LabelParts TransformLabel(LineValueOp op, double x) {
  switch (op) {
    case LineValueOp::Multiply: return {"Multiplying line values of N", " by " + LabelConstant(x)};
    case LineValueOp::Add:
      return {"Adding constant " + LabelConstant(x) + " to line values of N", ""};
    case LineValueOp::Min:
      return {"Minimum of line value and constant " + LabelConstant(x) + " of N", ""};
    case LineValueOp::Max:
      return {"Maximum of line value and constant " + LabelConstant(x) + " of N", ""};
    case LineValueOp::Abs: return {"Absolute line values of N", ""};
    case LineValueOp::One: return {"All line values of N", " set to 1"};
    case LineValueOp::Sign:
      return {"All positive line values of N", " set to 1, negative set to -1"};
    case LineValueOp::AbsSqrt: return {"Square root of absolute line values of N", ""};
    case LineValueOp::Truncate: return {"Truncating line values of N", ""};
    case LineValueOp::Exp: return {"Exponential line values of N", ""};
    case LineValueOp::Ln: return {"Natural Logarithm of line values of N", ""};
    // The exponent is shown with 3 fixed decimals, not through LabelConstant, so 0.5 reads 0.500.
    case LineValueOp::Power: return {"Power (" + RealStr(x, 0, 3) + ") of line values of N", ""};
    // Subtract and Divide end here; their labels come from kScalarCommands.
    default: return {};
  }
}

// Every line value of N through op with the constant x.
void ApplyToLineValues(kaz N, LineValueOp op, double x) {
  // Overwrites the values without checking them, so any refusal has to be decided before this loop
  // starts.
  ForEachLine(N, [&](linesp p) { p->val = TransformedLineValue(op, p->val, x); });
  NetworkChanged(N);
}

// The common path of the menu, the replay and the exported functions. The line values are checked
// before the NetworkCommand is made, so a refused network is not copied, changed, labelled or
// logged; the caller gets a warning and false.
bool RunTransform(kaz& N, LineValueOp op, int32_t copy, double x) {
  if (!N) return false;
  const Transform& t = TransformOf(op);
  if (const LineValueRefusal r = CheckLineValues(*N, op, x); r != LineValueRefusal::None) {
    return WarnAndFail(RefusalText(r));
  }
  // Only copy 1 asks for a new network; 0, 2 or -1 all change N in place. N is used after this
  // line as the network to change, and c still knows the numbers of both source and result.
  NetworkCommand c(N, t.title, copy == 1);
  ApplyToLineValues(N, op, x);
  const LabelParts label = TransformLabel(op, x);
  c.Label(label.text, label.params);
  // Logs copy as it was given, not as the yes or no derived from it, so a replayed line is written
  // with the same digit.
  WriteSessionLog(LineValueLog{std::string(t.keyword), c.Result(), c.Source(), x, copy, N->dimen}
                      .Format());
  return c.End();
}

template <LineValueOp op>
bool AskTransform(CommandRun& run) {
  const Transform& t = TransformOf(op);
  double x = t.start;
  // Cancelling the constant returns before the question about a new network, with nothing changed.
  // Transforms without a constant skip the dialog and pass on their start value, which is 0 and is
  // not used.
  if (t.constant && !InputReal(t.caption, t.prompt, x, 6)) return false;
  const int32_t copy = run.AskNewNetwork() ? 1 : 0;
  return RunTransform(CurrentNetwork, op, copy, x);
}

template <LineValueOp op>
bool ReplayTransform(MacroLine& line, const MacroSlotOffsets& o) {
  // The transform comes from the template argument, not from the keyword in the line. The two
  // agree because TransformRecord builds the record's keyword from the same op.
  const Transform& t = TransformOf(op);
  LineValueLog a;
  LineValueLog::Parse(line, a);
  // The recorded source number is used only here: RunTransform below works on CurrentNetwork and
  // logs the source number that its own command frame gives.
  if (!MapObject('N', a.source, o.firstNetwork)) return false;
  // The recorded constant goes in as the value to start from, and a false result leaves the
  // network as it was.
  if (t.constant && !AskRealIfPlaying(t.caption, t.prompt, a.x, 6)) return false;
  // Values the transform cannot take (an exponent too large for them) are refused by the
  // transform itself with its warning, and the run goes on or ends as the keyword says.
  return RunTransform(CurrentNetwork, op, a.copy, a.x);
}

// ---------------------------------------------------------------- normalisation

constexpr std::string_view NormalizeKeyword(NormalizeKind kind) {
  // These two keywords are left out of kTransforms because their divisor is computed from the
  // network, so there is no constant to ask for or to log.
  return kind == NormalizeKind::Sum ? "NORSUMLINVAL" : "NORMAXLINVAL";
}

template <NormalizeKind kind>
bool AskNormalize(CommandRun& run) {
  return NormalizeLineValues(CurrentNetwork, kind, run.AskNewNetwork() ? 1 : 0);
}

template <NormalizeKind kind>
bool RunNormalize(const LineValueLog& a) {
  // Of the parsed line only the copy digit is used. The kind is fixed by the record, and the
  // divisor is computed afresh from the network as it is now.
  return NormalizeLineValues(CurrentNetwork, kind, a.copy);
}

// ---------------------------------------------------------------- line values as labels

bool AskValuesToLabels(CommandRun&) { return LineValuesToLabels(CurrentNetwork); }

// "N r VALTOLAB s (n)".
constexpr std::string_view kValuesToLabelsKeyword = "VALTOLAB";

// Takes nothing from the log line, which has neither a constant nor a copy digit.
bool RunValuesToLabels() {
  return LineValuesToLabels(CurrentNetwork);
}

// ---------------------------------------------------------------- the scalar of a vector

struct ScalarCommand {
  // Plays the part that op plays in Transform: it selects the row, and ApplyToLineValues receives
  // the same value.
  LineValueOp op;
  std::string_view keyword;
  const char* title;
  const char* text;    // the label before src
  const char* second;  // the label between src and the vector's number
};

// Here Subtract and Divide have their rows. Each last text ends in V because the number of the
// vector is appended to it.
constexpr ScalarCommand kScalarCommands[] = {
    {LineValueOp::Multiply, "MULMATRIXSCALAR", "Multiplying Line Values by Scalar",
     "Multiplying line values of N", " by Scalar V"},
    {LineValueOp::Add, "ADDMATRIXSCALAR", "Adding Scalar to Line Values",
     "Adding to line values of N", " Scalar V"},
    {LineValueOp::Subtract, "SUBTRACTMATRIXSCALAR", "Subtracting Scalar from Line Values",
     "Subtracting from line values of N", " Scalar V"},
    {LineValueOp::Divide, "DIVIDEMATRIXSCALAR", "Dividing Line Values by Scalar",
     "Dividing line values of N", " by Scalar V"},
    {LineValueOp::Min, "MINMATRIXSCALAR", "Min of Line Values and Scalar",
     "Minimum of line values of N", " and Scalar V"},
    {LineValueOp::Max, "MAXMATRIXSCALAR", "Max of Line Values and Scalar",
     "Maximum of line values of N", " and Scalar V"},
};

// As with TransformOf, an operation without a row gets the first one, so each ScalarRecord needs a
// matching row above.
constexpr const ScalarCommand& ScalarCommandOf(LineValueOp op) {
  for (const ScalarCommand& s : kScalarCommands)
    if (s.op == op) return s;
  return kScalarCommands[0];
}

// One text serves for a missing network, a missing vector and a vector of another dimension.
constexpr std::string_view kScalarNeeded = "Network and Scalar (Vector with dimension 1) needed.";

// "N r KEY s V copy (n)".
struct ScalarLineValueLog {
  std::string keyword;
  int32_t result = 0;
  int32_t source = 0;
  // The number of the vector, not the scalar it holds.
  int32_t vector = 0;
  int32_t copy = 0;
  int32_t dimension = 0;

  // The order of this list is the order of the fields in the log line, so moving an entry changes
  // how recorded lines are read. Unlike LineValueLog, no field depends on the keyword, so a fixed
  // list is enough.
  static constexpr auto kFields = LogFields(
      fields::StartKeyword('N', &ScalarLineValueLog::result, &ScalarLineValueLog::keyword),
      fields::Int(&ScalarLineValueLog::source), fields::Int(&ScalarLineValueLog::vector),
      fields::FieldInt(&ScalarLineValueLog::copy), fields::Dim(&ScalarLineValueLog::dimension));
  OMREX_LOG_FIELDS(ScalarLineValueLog);
  static std::vector<ScalarLineValueLog> Samples();
  // Two numbers in this line refer to objects, the network and the vector, so both are listed.
  static constexpr LogObject<ScalarLineValueLog> kObjects[] = {
      {'N', &ScalarLineValueLog::source}, {'V', &ScalarLineValueLog::vector}};
};

std::vector<ScalarLineValueLog> ScalarLineValueLog::Samples() {
  return {{"MULMATRIXSCALAR", 4, 2, 3, 1, 25}, {"DIVIDEMATRIXSCALAR", 2, 2, 1, 0, 10},
          {"MAXMATRIXSCALAR", 7, 1, 12, 1, 1}};
}

template <LineValueOp op>
bool AskScalar(CommandRun& run) {
  // Only the menu stops at a zero divisor, and it does so before asking about a new network. A
  // replayed DIVIDEMATRIXSCALAR goes on, and TransformedLineValue then leaves the values as they
  // are. The size is tested because the scalar is at index 1.
  if (op == LineValueOp::Divide && CurrentVector && CurrentVector->dimen == 1 &&
      CurrentVector->p.size() > 1 && CurrentVector->p[1] == 0) {
    return WarnAndFail("Scalar should not be 0.");
  }
  // A missing vector or one of the wrong dimension is not caught above; LineValuesWithScalar
  // refuses it, after the question has been answered.
  return LineValuesWithScalar(CurrentNetwork, CurrentVector, op, run.AskNewNetwork() ? 1 : 0);
}

template <LineValueOp op>
bool RunScalar(const ScalarLineValueLog& a) {
  // The copy digit as the transforms read it (1 a new network, any other in place); a vector
  // that is no scalar is refused with its warning, and the run goes on.
  return LineValuesWithScalar(CurrentNetwork, CurrentVector, op, a.copy);
}

// ---------------------------------------------------------------- records

constexpr std::string_view kMultiplyItems[] = {"Multiplyby2"};
// The record functions take these names as spans, which own nothing. Arrays at namespace scope
// keep the names alive as long as the records that point to them.
constexpr std::string_view kAddItems[] = {"AddConstant1"};
constexpr std::string_view kMinItems[] = {"Min6"};
constexpr std::string_view kMaxItems[] = {"Max7"};
constexpr std::string_view kAbsItems[] = {"Absolute1"};
constexpr std::string_view kOneItems[] = {"SetAllLineValuesto11"};
constexpr std::string_view kSignItems[] = {"SetAllPositiveLineValuesto1Negativeto11"};
constexpr std::string_view kAbsSqrtItems[] = {"AbsoluteSqrt1"};
constexpr std::string_view kTruncateItems[] = {"Truncate2"};
constexpr std::string_view kExpItems[] = {"Exp2"};
constexpr std::string_view kLnItems[] = {"Ln2"};
constexpr std::string_view kPowerItems[] = {"Power2"};
constexpr std::string_view kNormSumItems[] = {"Sum3"};
constexpr std::string_view kNormMaxItems[] = {"Max5"};
constexpr std::string_view kValuesToLabelsItems[] = {"PutLineValuestoLabels1"};
constexpr std::string_view kScalarMultiplyItems[] = {"NetworkScalar1"};
constexpr std::string_view kScalarAddItems[] = {"NetworkScalar2"};
constexpr std::string_view kScalarSubtractItems[] = {"SubtractNetworkScalar1"};
constexpr std::string_view kScalarDivideItems[] = {"DivideNetworkScalar1"};
constexpr std::string_view kScalarMinItems[] = {"MinNetworkScalar1"};
constexpr std::string_view kScalarMaxItems[] = {"MaxNetworkScalar1"};

template <LineValueOp op>
constexpr CommandRecord TransformRecord(std::span<const std::string_view> items) {
  // The op becomes part of the function addresses, so each record has its own ask and replay
  // functions and needs no further data to know its transform.
  return {.keyword = TransformOf(op).keyword,
          .letter = 'N',
          .items = items,
          .ask = AskTransform<op>,
          .replay = ReplayTransform<op>,
          // Exp and Ln end a run when they refuse a value (0 or below for Ln).
          .onFailure = op == LineValueOp::Exp || op == LineValueOp::Ln ? ReplayFailure::Ends
                                                                       : ReplayFailure::GoesOn,
          .logCheck = LogArgsCheck<LineValueLog>};
}

template <LineValueOp op>
constexpr CommandRecord ScalarRecord(std::span<const std::string_view> items) {
  // Replay goes through the generic ReplayLog, since there is no constant to ask for as in
  // ReplayTransform. The reaction to a failure is left at the default of CommandRecord.
  return {.keyword = ScalarCommandOf(op).keyword,
          .letter = 'N',
          .items = items,
          .ask = AskScalar<op>,
          .replay = ReplayLog<ScalarLineValueLog, RunScalar<op>>,
          .logCheck = LogArgsCheck<ScalarLineValueLog>};
}

// Each keyword has one record. Multiply, Add, Min and Max appear twice, once with a constant and
// once with a scalar, under different keywords. An op used with TransformRecord must have a row in
// kTransforms, and one used with ScalarRecord a row in kScalarCommands.
const CommandRecord kRecords[] = {
    TransformRecord<LineValueOp::Multiply>(kMultiplyItems),
    TransformRecord<LineValueOp::Add>(kAddItems),
    TransformRecord<LineValueOp::Min>(kMinItems),
    TransformRecord<LineValueOp::Max>(kMaxItems),
    TransformRecord<LineValueOp::Abs>(kAbsItems),
    TransformRecord<LineValueOp::One>(kOneItems),
    TransformRecord<LineValueOp::Sign>(kSignItems),
    TransformRecord<LineValueOp::AbsSqrt>(kAbsSqrtItems),
    TransformRecord<LineValueOp::Truncate>(kTruncateItems),
    TransformRecord<LineValueOp::Exp>(kExpItems),
    TransformRecord<LineValueOp::Ln>(kLnItems),
    TransformRecord<LineValueOp::Power>(kPowerItems),
    {.keyword = NormalizeKeyword(NormalizeKind::Sum),
     .letter = 'N',
     .items = kNormSumItems,
     .ask = AskNormalize<NormalizeKind::Sum>,
     .replay = ReplayLog<LineValueLog, RunNormalize<NormalizeKind::Sum>>,
     .logCheck = LogArgsCheck<LineValueLog>},
    {.keyword = NormalizeKeyword(NormalizeKind::Max),
     .letter = 'N',
     .items = kNormMaxItems,
     .ask = AskNormalize<NormalizeKind::Max>,
     .replay = ReplayLog<LineValueLog, RunNormalize<NormalizeKind::Max>>,
     .logCheck = LogArgsCheck<LineValueLog>},
    {.keyword = kValuesToLabelsKeyword,
     .letter = 'N',
     .items = kValuesToLabelsItems,
     .ask = AskValuesToLabels,
     .replay = ReplayLog<FromNetworkLog, RunValuesToLabels, kFromNetworkObjects>,
     .logCheck = LogArgsCheck<FromNetworkLog>},
    ScalarRecord<LineValueOp::Multiply>(kScalarMultiplyItems),
    ScalarRecord<LineValueOp::Add>(kScalarAddItems),
    ScalarRecord<LineValueOp::Subtract>(kScalarSubtractItems),
    ScalarRecord<LineValueOp::Divide>(kScalarDivideItems),
    ScalarRecord<LineValueOp::Min>(kScalarMinItems),
    ScalarRecord<LineValueOp::Max>(kScalarMaxItems),
};

}  // namespace

// The functions from here to PowerLineValues only fix the operation; the checks, the label and the
// log line are those of RunTransform. They return false for a null network.
bool MultiplyLineValues(kaz& N, int32_t copy, double x) {
  return RunTransform(N, LineValueOp::Multiply, copy, x);
}
bool AddToLineValues(kaz& N, int32_t copy, double x) {
  return RunTransform(N, LineValueOp::Add, copy, x);
}
bool MinLineValuesConstant(kaz& N, int32_t copy, double x) {
  return RunTransform(N, LineValueOp::Min, copy, x);
}
bool MaxLineValuesConstant(kaz& N, int32_t copy, double x) {
  return RunTransform(N, LineValueOp::Max, copy, x);
}
// The 0 fills the place of the constant, which Abs does not read and the log line leaves out.
bool AbsLineValues(kaz& N, int32_t copy) { return RunTransform(N, LineValueOp::Abs, copy, 0); }
// With signedValues the values -2, 0 and 3 become -1, 0 and 1; without it all three become 1.
bool SetLineValuesToOne(kaz& N, int32_t copy, bool signedValues) {
  return RunTransform(N, signedValues ? LineValueOp::Sign : LineValueOp::One, copy, 0);
}
bool AbsSqrtLineValues(kaz& N, int32_t copy) {
  return RunTransform(N, LineValueOp::AbsSqrt, copy, 0);
}
bool TruncateLineValues(kaz& N, int32_t copy) {
  return RunTransform(N, LineValueOp::Truncate, copy, 0);
}
bool ExpLineValues(kaz& N, int32_t copy) { return RunTransform(N, LineValueOp::Exp, copy, 0); }
bool LnLineValues(kaz& N, int32_t copy) { return RunTransform(N, LineValueOp::Ln, copy, 0); }
// Every line value must be above 0, and ln(v) * p may not exceed 25. For v = 10 the exponent 10
// passes (about 23.03), while 11 is refused (about 25.33).
bool PowerLineValues(kaz& N, int32_t copy, double p) {
  return RunTransform(N, LineValueOp::Power, copy, p);
}

bool NormalizeLineValues(kaz& N, NormalizeKind kind, int32_t copy) {
  if (!N) return false;
  NetworkCommand c(N, "Normalizing Line Values", copy == 1);
  // The divisor must be complete before the first value is overwritten, hence a separate pass.
  // With Sum, the values 1 and 3 give 4 and become 0.25 and 0.75.
  const double divisor = NormalizationDivisor(*N, kind);
  // A zero divisor only warns and the command goes on. The values 2 and -2 have the sum 0, and
  // both then become the value set in the options for x / 0.
  if (divisor == 0)
    ShowWarning(kind == NormalizeKind::Sum ? "Sum of line values is 0!" : "Max line value is 0!");
  const DivisionByZero byZero{.nonZero = Options().XDivZeroValue,
                              .zero = Options().ZeroDivZeroValue};
  ForEachLine(N, [&](linesp p) { p->val = NormalizedLineValue(p->val, divisor, byZero); });
  NetworkChanged(N);
  c.Label("Normalize line values of N",
          std::string(" according to their ") + (kind == NormalizeKind::Sum ? "Sum" : "Max"));
  // The 0.0 does not reach the log line, because Format finds no row for a normalisation keyword.
  WriteSessionLog(
      LineValueLog{std::string(NormalizeKeyword(kind)), c.Result(), c.Source(), 0.0, copy, N->dimen}
          .Format());
  return c.End();
}

bool LineValuesToLabels(kaz& N) {
  if (!N) return false;
  NetworkCommand c(N, "Line Labels as Line Values", false);
  // Taken before ExtendNetwork is given N, so that the loop can read the lines of the old network
  // while AddLine adds to N.
  const kaz source = N;
  ExtendNetwork(N, 0, false);
  const int decimals = Options().DecimalPlaces;
  ForEachLine(source, [&](linesp p) {
    int32_t tail = 0, head = 0;
    ArcEnds(p, tail, head);
    // A line without a label passes an empty text, and the result is then " l " and the quoted
    // value: with 2 decimals, 2.5 gives  l "2.50".
    const std::string label =
        ValueInLineLabel(p->opis ? std::string_view(p->opis->op) : std::string_view(), p->val,
                         decimals);
    // The ends, the relation, the value and the edge flag are taken over from the old line; only
    // the label text is new.
    AddLine(N, LineSpec{.from = tail,
                        .to = head,
                        .mark = 1,
                        .relation = p->nnum,
                        .value = p->val,
                        .edge = p->edge,
                        .labelText = label});
  });
  c.Label("Line Values of N", " used as Line Labels");
  c.Log(kValuesToLabelsKeyword);
  return c.End();
}

bool LineValuesWithScalar(kaz& N, const vec* S, LineValueOp op, int32_t copy) {
  // The order of the tests matters: both pointers are checked before S is read, and the size
  // before p[1] is used below. No check of the line values follows, since none of the scalar
  // operations takes a logarithm or an exponential.
  if (!N || !S || S->dimen != 1 || S->p.size() < 2) return WarnAndFail(std::string(kScalarNeeded));
  const ScalarCommand& s = ScalarCommandOf(op);
  NetworkCommand c(N, s.title, copy == 1);
  // The scalar takes the place of the constant in the same loop that the transforms use. With
  // Divide and a scalar of 4, a line value of 10 becomes 2.5.
  ApplyToLineValues(N, op, S->p[1]);
  c.Label(s.text, s.second + IntStr(S->oznaka_tabele));
  // Logs the number of the vector and not its value, so a replay computes with whatever scalar
  // CurrentVector holds at that time.
  WriteSessionLog(ScalarLineValueLog{std::string(s.keyword), c.Result(), c.Source(),
                                     S->oznaka_tabele, copy, N->dimen}
                      .Format());
  return c.End();
}

// The span refers to the static table above and stays valid while the program runs.
std::span<const CommandRecord> LineValueCommands() { return kRecords; }

}  // namespace omrex

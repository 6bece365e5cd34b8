/*
 * Puts questions, warnings and messages to the user through the UI() front end and turns the typed
 * texts into checked values. The text questions lead to the InputQuery1 overload that takes a
 * value vector, which hands back answers only when the dialog is accepted. Above it lie loops that
 * ask again until a text parses and fits its range, so they end with a usable value or with a
 * cancel. Failures of file work are counted in one RunOutcome for the session. The vertex and
 * class boundary questions read CurrentNetwork and CurrentVector.
 */
#include "model/session/dialogs.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

#include "model/session/frontend.h"
#include "model/core/network.h"
#include "model/session/options.h"
#include "model/core/constants.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/core/state_resets.h"
#include "model/session/run_outcome.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"
#include "model/core/intervals.h"

namespace omrex {

namespace {

// Position (from 1) of the character at which reading s as an integer fails; 0 when s is
// a valid integer.
int32_t IntegerErrorPosition(std::string_view s) {
  int32_t v;
  if (TryValInt(s, v)) return 0;
  // Walks over blanks, one sign and the digits; the first character that fits none of these is the
  // error. "12a" stops at index 2 and gives 3.
  size_t k = 0;
  while (k < s.size() && (s[k] == ' ' || s[k] == '\t')) ++k;
  if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
  while (k < s.size() && s[k] >= '0' && s[k] <= '9') ++k;
  // All digits but too large: the last character is the offending one.
  if (k == s.size() && k > 0) --k;
  return static_cast<int32_t>(k + 1);
}

bool HasVertexLabels(const net1* N) {
  // vd is used from index 1, so it needs more than dimen entries. Only the first vertex is probed;
  // LabelOf copes with later ones that have no data.
  return N && N->dimen > 0 && N->vd.size() > static_cast<size_t>(N->dimen) && N->vd[1];
}

const std::string& LabelOf(const net1* N, int32_t v) {
  // Static, so the reference returned for a vertex without data stays valid.
  static const std::string none;
  const datav* d = N->vd[static_cast<size_t>(v)];
  return d ? d->id : none;
}

// Asks one integer until the text is valid; the text stays as the user left it.
bool AskInteger(const std::string& caption, const std::string& prompt, int32_t& value) {
  // value is written only once a text parses, so a cancel leaves it as it was.
  std::string text = IntStr(value);
  while (true) {
    if (!InputQuery1Single(caption, prompt, text)) return false;
    int32_t v;
    if (TryValInt(text, v)) {
      value = v;
      return true;
    }
  }
}

// Asks one real until the text is valid and accepted by inRange.
template <class Accept>
bool AskReal(const std::string& caption, const std::string& prompt, std::string text,
             double& value, Accept inRange) {
  while (true) {
    if (!InputQuery1Single(caption, prompt, text)) return false;
    double v;
    if (TryValDouble(text, v)) {
      // Stored before the range test: after a refused number and then a cancel, value holds the
      // refused number. Callers that need the old one must keep it, as InputSingle does with its
      // local d.
      value = v;
      if (inRange(v)) return true;
    }
  }
}

// The negated comparison makes a range with a NaN bound count as empty too.
bool EmptyRange(RealRange r) { return !(r.lo <= r.hi); }

// The isfinite test is needed because an infinity equals its own trunc.
bool IsWhole(double x) { return std::isfinite(x) && x == std::trunc(x); }

}  // namespace

// ---------------------------------------------------------------- messages

namespace {

constexpr const char* kNotWritten = "It is not possible to write to file ";

// The outcome of this session's run. Only the main thread reads, writes and warns (no
// writer runs on a helper thread), so it needs no lock.
RunOutcome& Outcome() {
  // A local static is built on first use, so it is ready whatever the order in which static
  // objects are initialized.
  static RunOutcome outcome;
  return outcome;
}
void ResetRunOutcome() { Outcome() = RunOutcome{}; }
const StateReset kRunOutcomeReset(ResetRunOutcome, ResetTier::Session);

}  // namespace

void ShowWarning(const std::string& text) { UI().ShowWarning(text); }

// The temporary that holds the new text, where the writer kept one (an update in place that
// failed midway), is named on a line of its own; so is an append in place that could not be
// cut back, with the system's reason.
std::string WithKeptText(const std::string& text, const WriteResult& failed) {
  std::string out = text;
  if (!failed.kept().empty()) out += "\nThe new text is kept in file " + failed.kept();
  if (failed.cutBackError() != 0)
    out += "\nThe part of the new text written to the end of the file could not be cut off: " +
           std::string(std::strerror(failed.cutBackError()));
  return out;
}

std::string CountNotWritten(const std::string& text, const WriteResult& failed) {
  // Building the text also counts the failure, so this must run exactly once for each file that
  // was not written.
  CountFileNotWritten();
  return WithKeptText(text, failed);
}

std::string WithReason(const std::string& text, const WriteResult& failed) {
  const std::string reason = failed.reason();
  return reason.empty() ? text : text + "\n" + reason;
}

// "It is not possible to write to file " + fileName and the system's reason, where it has one.
std::string NotWrittenWords(const std::string& fileName, const WriteResult& failed) {
  return WithReason(kNotWritten + fileName, failed);
}

bool WarnNotWritten(const std::string& fileName, const WriteResult& failed) {
  return WarnAndFail(CountNotWritten(NotWrittenWords(fileName, failed), failed));
}

bool FailNotWritten(const std::string& fileName, const WriteResult& failed) {
  // Unlike WarnNotWritten, this path also calls EndInfoReport, through FailWithWarning.
  return FailWithWarning(CountNotWritten(NotWrittenWords(fileName, failed), failed));
}

// There is no name to show, so ENOENT supplies the reason; the failure is counted like any other
// unwritten file.
bool WarnNoFileName() { return WarnNotWritten("", WriteResult::Failed(ENOENT)); }

void CountFileNotWritten() { ++Outcome().filesNotWritten; }
int64_t FilesNotWritten() { return Outcome().filesNotWritten; }

const RunOutcome& TheRunOutcome() { return Outcome(); }
void CountFileNotRead() { ++Outcome().filesNotRead; }
void CountFileNameRefused() { ++Outcome().fileNamesRefused; }

void ShowMessage(const std::string& text) { UI().ShowMessage(text); }
bool AskYesNo(const std::string& text) { return UI().AskYesNo(text); }
bool AskYesNo(const std::string& text, bool shown) { return UI().AskYesNoShown(text, shown); }

bool WarnAndFail(const std::string& text) {
  ShowWarning(text);
  return false;
}

bool FileNameAccepted(const std::string& fileName) {
  const std::string refusal = FileNameRefusal(fileName);
  // The warning appears only for a nonempty refusal, because || stops at the first true operand.
  return refusal.empty() || WarnAndFail(refusal);
}

void FailWithWarning(const std::string& text, bool& ok) {
  ShowWarning(text);
  ok = false;
  EndInfoReport();
}

bool FailWithWarning(const std::string& text) {
  // The overload below always sets ok to false; the variable only turns that into a return value.
  bool ok = true;
  FailWithWarning(text, ok);
  return ok;
}

void FailReadWithWarning(const std::string& text, bool& ok, std::FILE*& file) {
  ShowWarning(text);
  ok = false;
  if (file) std::fclose(file);
  // The caller's pointer is cleared after the close so that its own cleanup cannot close the file
  // a second time. A null file is accepted.
  file = nullptr;
  EndInfoReport();
}

// ---------------------------------------------------------------- input dialogs

bool InputQuery1(const std::string& caption, const std::vector<std::string>& prompts,
                 std::vector<std::string>& values) {
  if (values.size() < prompts.size()) {
    return WarnAndFail("Length of value array must be >= length of prompt array");
  }
  if (prompts.empty()) return WarnAndFail("Prompt array must not be empty");
  // The dialog works on a copy, so a cancel leaves values untouched. The size check above keeps
  // this slice in bounds, and entries beyond the prompts are never changed.
  std::vector<std::string> answers(values.begin(),
                                   values.begin() + static_cast<std::ptrdiff_t>(prompts.size()));
  if (!UI().InputQuery(caption, prompts, answers)) return false;
  for (size_t k = 0; k < prompts.size(); ++k) {
    // The front end may hand back fewer answers than prompts; the missing ones become empty.
    // FieldReal relies on the limit of 255.
    values[k] = k < answers.size() ? CodePointPrefix(answers[k], 255) : std::string();
  }
  return true;
}

bool InputQuery1(const std::string& caption, const std::vector<std::string>& prompts) {
  // QueryValues is used from index 1, so it offers one slot less than its size, and prompt k
  // belongs to slot k + 1.
  const size_t slots = QueryValues.size() - 1;
  if (prompts.size() > slots) {
    return WarnAndFail("Length of value array must be >= length of prompt array");
  }
  // What the slots hold now becomes the starting text of the fields, so a caller fills them before
  // it asks, as InputPathEndpoints does.
  std::vector<std::string> values(QueryValues.begin() + 1, QueryValues.end());
  if (!InputQuery1(caption, prompts, values)) return false;
  for (size_t k = 0; k < prompts.size(); ++k) QueryValues[k + 1] = values[k];
  return true;
}

bool InputQuery1Single(const std::string& caption, const std::string& prompt,
                       std::string& value) {
  std::vector<std::string> values{value};
  if (!InputQuery1(caption, {prompt}, values)) return false;
  value = values[0];
  return true;
}

bool InputInteger(const std::string& caption, const std::string& prompt, int32_t& value) {
  return AskInteger(caption, prompt, value);
}
bool InputIntegerAlt(const std::string& caption, const std::string& prompt, int32_t& value) {
  return AskInteger(caption, prompt, value);
}
bool InputIntegerAlt2(const std::string& caption, const std::string& prompt, int32_t& value) {
  return AskInteger(caption, prompt, value);
}

bool InputHighLowInterval(const std::string& caption, const std::string& prompt,
                          HighLowInterval& value) {
  // Only the first number is offered as the starting text; the second has to be typed again.
  std::string text = IntStr(value.a);
  // 64 bits wide, because the absolute value of the smallest int32_t does not fit in 32 bits.
  int64_t a = 0, b = 0;
  while (true) {
    if (!InputQuery1Single(caption, prompt, text)) return false;
    size_t pos = 1;
    std::string first, second;
    NextToken(text, pos, first);
    NextToken(text, pos, second);
    int32_t v;
    // Only an invalid first number brings the question back; the second is taken as ValInt reads
    // it.
    if (!TryValInt(first, v)) continue;
    a = v;
    b = ValInt(second);
    break;
  }
  // The number with the larger absolute value goes first: "5 10" becomes a = 10, b = 5.
  if (std::llabs(a) < std::llabs(b)) std::swap(a, b);
  // One negative number is enough to make a negative and b positive: "-3 8" is swapped to 8 and -3
  // and ends as a = -8, b = 3.
  if (a < 0 || b < 0) {
    a = -std::llabs(a);
    b = std::llabs(b);
  }
  // b never stays 0: "7 0" gives a = 7, b = 1.
  if (b == 0) b = 1;
  // |b| <= |a| <= 2^31, so only b = 2^31 lies outside the type.
  value.a = static_cast<int32_t>(a);
  value.b = static_cast<int32_t>(std::min<int64_t>(b, std::numeric_limits<int32_t>::max()));
  return true;
}

std::string FieldReal(double x, int decimals) {
  constexpr size_t kFieldLength = 255;
  std::string text = LogReal(x, std::max(decimals, 0));
  // InputQuery1 cuts an answer at 255 characters, so a longer text would come back as a different
  // number. The shortest to_chars form reads back as the same double and fits the buffer easily,
  // e.g. 1e+300.
  if (text.size() <= kFieldLength || !std::isfinite(x)) return text;
  char buffer[64];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, x);
  return r.ec == std::errc() ? std::string(buffer, r.ptr) : text;
}

bool InputSingle(const std::string& caption, const std::string& prompt, float& value) {
  double d = value;
  // The text is read as a double and held to the float range, so the cast below cannot overflow. A
  // NaN fails the comparison and is asked again.
  const bool ok = AskReal(caption, prompt, RealStr(value, 0, 4), d, [](double v) {
    return std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max());
  });
  if (ok) value = static_cast<float>(d);
  return ok;
}

bool InputReal(const std::string& caption, const std::string& prompt, double& value,
               int decimals) {
  return AskReal(caption, prompt, FieldReal(value, decimals), value, [](double) { return true; });
}

// ---------------------------------------------------------------- vertices

bool FindVertexByLabel(const std::string& text, std::string& label, int32_t& vertex,
                       int32_t& code) {
  // code and the result say different things. code is 0 once a vertex is known; the result is
  // false as soon as a partial match had to be proposed, even if the user accepted it. A typed
  // number is returned unchecked, so callers test its range, and its empty label tells it from a
  // vertex found by name.
  code = IntegerErrorPosition(text);
  vertex = code == 0 ? ValInt(text) : 0;
  if (code == 0) {
    label.clear();
    return true;
  }
  const net1* N = CurrentNetwork;
  if (!HasVertexLabels(N)) return true;
  const int32_t n = N->dimen;
  auto resolve = [&](int32_t i) {
    vertex = i;
    code = 0;
    label = LabelOf(N, i);
  };
  // An exact label wins over every label that merely contains the text.
  for (int32_t i = 1; i <= n; ++i) {
    if (LabelOf(N, i) == text) {
      resolve(i);
      return true;
    }
  }
  // An empty text is contained in every label, so the search for partial matches would propose
  // each vertex in turn.
  if (text.empty()) return true;
  const std::string upper = UpperAscii(text);
  auto matches = [&](int32_t i) { return UpperAscii(LabelOf(N, i)).find(upper) != std::string::npos; };
  bool result = true;
  for (int32_t i = 1; i <= n; ++i) {
    // Each vertex whose label contains the text, ignoring ASCII case, is proposed in order of its
    // number until the user accepts or cancels.
    if (!matches(i)) continue;
    const std::string candidate = LabelOf(N, i) + " (" + IntStr(i) + ")";
    UI().ShowReportWindow();
    ReportLine("");
    ReportLine("Input: " + upper);
    ReportLine("Possible Matching: " + candidate);
    result = false;
    while (true) {
      const CandidateAnswer answer = UI().AskCandidate(upper + "\n" + candidate);
      if (answer == CandidateAnswer::Ok) {
        resolve(i);
        return false;
      }
      if (answer == CandidateAnswer::Cancel) {
        code = 2;  // the box's answer
        return false;
      }
      // Retry leaves the inner loop and moves on to the next match. Any answer not tested here
      // shows how many matches remain and asks about the same vertex again: with matches at 3, 7
      // and 9, the box for 3 reports 2.
      if (answer == CandidateAnswer::Retry) break;
      int32_t more = 0;
      for (int32_t j = i + 1; j <= n; ++j) more += matches(j) ? 1 : 0;
      ShowMessage(IntStr(more) + " more hits to come!");
    }
  }
  // False here means that every proposed match was passed over; code still holds the error
  // position, so the caller asks again.
  return result;
}

bool InputVertex(const std::string& caption, std::string& prompt, int32_t& vertex) {
  // MissingValue stands for no vertex yet and gives an empty field.
  std::string text = vertex == MissingValue ? std::string() : IntStr(vertex);
  int32_t code = 1;
  while (code != 0) {
    if (!InputQuery1Single(caption, prompt, text)) return false;
    // prompt also receives the label: it holds the vertex's label after a match by name and is
    // empty after a typed number. A failed lookup leaves it alone, so it can serve the next
    // question.
    FindVertexByLabel(text, prompt, vertex, code);
  }
  return true;
}

bool InputVertexOfNetwork(int32_t& vertex, const std::string& caption) {
  // Without vertices no answer could be accepted, so the question is not asked.
  if (!CurrentNetwork || CurrentNetwork->dimen < 1) return false;
  const int32_t n = CurrentNetwork->dimen;
  while (true) {
    // Built anew in each round because InputVertex overwrites it. A number out of range stays in
    // vertex and appears as the next starting text.
    std::string prompt = "Number between 1 and " + IntStr(n) + " or part of vertex label:";
    if (!InputVertex(caption, prompt, vertex)) return false;
    if (vertex >= 1 && vertex <= n) return true;
  }
}

bool InputPathEndpoints(int mode, PathEndpoints& ends) {
  const char* caption = mode == 4   ? "Rank of line according to line value"
                        : mode == 3 ? "Maximum flow"
                        : mode == 2 ? "All shortest paths"
                                    : "The shortest path";
  // The InputQuery1 overload without a value vector takes its starting texts from these slots and
  // writes the answers back to them.
  QueryValues[1] = IntStr(ends.from);
  QueryValues[2] = IntStr(ends.to);
  while (true) {
    if (!InputQuery1(caption, {"Initial Vertex", "Terminal Vertex"})) return false;
    std::string label1, label2;
    int32_t v1 = 0, v2 = 0, code1 = 0, code2 = 0;
    const bool plain1 = FindVertexByLabel(QueryValues[1], label1, v1, code1);
    if (code1 != 0 || v1 <= 0) {
      ShowWarning("Initial Vertex:\nInput Vertex Number or (part of) Vertex Label.");
      continue;
    }
    // The field now holds the full label, or the number if there is none, so the next round can
    // find the vertex without proposing candidates.
    QueryValues[1] = label1.empty() ? IntStr(v1) : label1;
    const bool plain2 = FindVertexByLabel(QueryValues[2], label2, v2, code2);
    if (code2 != 0 || v2 <= 0 || v2 == v1) {
      ShowWarning(
          "Terminal Vertex:\nInput Vertex Number or (part of) Vertex Label.\nInitial and "
          "Terminal Vertices must be different.");
      continue;
    }
    QueryValues[2] = label2.empty() ? IntStr(v2) : label2;
    ends.from = v1;
    ends.to = v2;
    // An endpoint found through a proposed match is shown once more for confirmation: "ann"
    // accepted as "Joanna" returns as "Joanna", which then matches exactly. ends is already set at
    // this point, so a cancel in that round returns false with the new endpoints in it.
    if (plain1 && plain2) return true;
  }
}

// ---------------------------------------------------------------- numbers in ranges

bool InputIntegerInRange(const std::string& caption, const std::string& prompt, int32_t& value,
                         IntRange range) {
  // No number fits an empty range, and the loop below could then end only by a cancel.
  if (range.min > range.max) return false;
  std::string text = IntStr(value);
  while (true) {
    if (!InputQuery1Single(caption, prompt, text)) return false;
    int32_t v;
    if (!TryValInt(text, v)) continue;
    // Stored even when the range refuses it, so value may have changed although the result is
    // false.
    value = v;
    if (v >= range.min && v <= range.max) return true;
  }
}

bool InputIntegerInRangeAlt(const std::string& caption, const std::string& prompt,
                            int32_t& value, IntRange range) {
  return InputIntegerInRange(caption, prompt, value, range);
}

bool InputRealInRange(const std::string& caption, const std::string& prompt, double& x,
                      RealRange range) {
  if (EmptyRange(range)) return false;
  return AskReal(caption, prompt, FieldReal(x, 5), x,
                 [range](double v) { return v >= range.lo && v <= range.hi; });
}

bool InputRealBetween(const std::string& caption, double& x, RealRange range) {
  return InputRealInRange(
      caption, "Real number between " + RealStr(range.lo, 0, 2) + " and " + RealStr(range.hi, 0, 2),
      x, range);
}

bool IntegerBetween(const std::string& text, int64_t lo, int64_t hi, int32_t& value) {
  int32_t v = 0;
  // The bounds are 64-bit, so they may lie outside int32_t without wrapping. value is written only
  // on success.
  if (!TryValInt(text, v) || v < lo || v > hi) return false;
  value = v;
  return true;
}

std::string MaxDimensionText() { return IntStr(MissingValue - 2); }

bool InputThresholds(Thresholds& t) {
  // The defaults are set before asking, so t holds 0 and 1 even after a cancel.
  t.first = 0.0;
  t.step = 1.0;
  // Declared outside the loop so that the typed texts are still there after a warning.
  std::vector<std::string> values{RealStr(0.0, 0, 6), RealStr(1.0, 0, 6)};
  while (true) {
    if (!InputQuery1("Thresholds", {"First Threshold", "Step (>0)"}, values)) return false;
    double first, step;
    if (!TryValDouble(values[0], first)) {
      ShowWarning("Input First Threshold.");
      continue;
    }
    // Written as !(step > 0) so that a NaN is refused along with zero and negative steps.
    if (!TryValDouble(values[1], step) || !(step > 0)) {
      ShowWarning("Input Step (>0).");
      continue;
    }
    t.first = first;
    t.step = step;
    return true;
  }
}

bool InputSpinNormal(SpinNormal& n) {
  std::string text = RealStr(n.x, 0, 2) + " " + RealStr(n.y, 0, 2) + " " + RealStr(n.z, 0, 2);
  if (!InputQuery1Single("Spin", "Normal (x y z)", text)) return false;
  size_t pos = 1;
  std::string field;
  double c[3];
  for (double& v : c) {
    NextFieldNum(text, pos, field);
    v = ValDouble(field);
  }
  // A zero vector has no direction and would divide by zero below, so the z axis is taken.
  if (c[0] == 0 && c[1] == 0 && c[2] == 0) {
    n = {0.0, 0.0, 1.0};
    return true;
  }
  // The components are divided by the length: "3 0 4" has length 5 and gives x = 0.6 and z = 0.8.
  const double length = std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]);
  n = {c[0] / length, -c[1] / length, c[2] / length};
  return true;
}

void AddMacroMessage() {
  std::string text;
  if (InputQuery1Single("Add message to macro file", "Message:", text)) {
    WriteSessionLog("Msg " + EntityEscape(text));
  }
}

// ---------------------------------------------------------------- class boundaries

bool InputDividingValues(RealRange& range, bool vector, const std::string& given,
                         std::string& answer) {
  answer = "#4";
  // Starting from reversed infinities lets the first counted value set both limits, and leaves min
  // > max when nothing was counted.
  double max = -RealInfinity, min = RealInfinity;
  if (vector) {
    const vec* V = CurrentVector;
    if (!V) return false;
    const bool all = Options().IgnoreMissing;
    for (int32_t v = 1; v <= V->dimen && static_cast<size_t>(v) < V->p.size(); ++v) {
      const double x = V->p[static_cast<size_t>(v)];
      // Unless all is set, values from MissingValue - 1 upwards are left out; the negated test
      // drops a NaN as well.
      if (!all && !(x < MissingValue - 1)) continue;
      if (x > max) max = x;
      if (x < min) min = x;
    }
    // Nothing counts: no range to divide.
    if (min > max) return false;
  } else {
    const net1* N = CurrentNetwork;
    if (!N) return false;
    if (!N->l) {
      ShowMessage("There are no lines in network.");
      return false;
    }
    ForEachLine(N, [&](const lines* l) {
      if (l->val > max) max = l->val;
      if (l->val < min) min = l->val;
    });
  }
  range.lo = min;
  range.hi = max;
  // With a single distinct value there is nothing to divide, even when an answer was given.
  if (min == max) {
    ShowMessage(std::string(vector ? "All vector values are equal to " : "All values of lines are equal to ") +
                FormatReal(0, 4, 14, max, 0.0001) + ".");
    return false;
  }
  // Whole limits less than 100 apart suggest one class per whole number: 1 to 5 offers "#5". The
  // bound also keeps the cast within int32_t.
  if (IsWhole(min) && IsWhole(max) && max - min < 100) {
    answer = "#" + IntStr(static_cast<int32_t>(max - min + 1));
  }
  // A given answer replaces the dialog only; the checks on the data above still apply to it.
  if (!given.empty()) {
    answer = given;
  } else {
    const std::string prompt = FormatReal(0, 5, 8, min, 0.00001) + " <= x1 <= x2 <= ... <= xn <= " +
                               FormatReal(0, 5, 8, max, 0.00001);
    if (!InputQuery1Single("Dividing values or #Clusters", prompt, answer)) return false;
  }
  // An empty answer fails here, which lets MakeClassBoundaries read answer[0] without a test.
  return !answer.empty();
}

bool MakeClassBoundaries(ClassBoundaries& cb, bool vector, const std::string& given) {
  RealRange range;
  std::string answer;
  if (!InputDividingValues(range, vector, given, answer)) return false;
  cb.answer = answer;
  cb.min = range.lo;
  cb.max = range.hi;
  std::string text = answer;
  if (answer[0] == '#') {
    // Positions count from 1, so 2 is the character after the '#'.
    size_t pos = 2;
    std::string token;
    NextToken(answer, pos, token);
    int32_t k = 0;
    if (!TryValInt(token, k) || k < 2) return WarnAndFail("Number of classes must be at least 2.");
    if (k > MaxClassCount) {  // a text of some 24 characters per class
      return WarnAndFail("Number of classes must not exceed " + IntStr(MaxClassCount) + ".");
    }
    // k classes need k - 1 dividing values. They start at the minimum and leave out the maximum:
    // "#4" over 0 to 9 gives 0, 3 and 6.
    const int32_t m = k - 1;
    text.clear();
    for (int32_t t = 0; t < m; ++t) {
      // The values are written as text so that they pass through the same LeadingNumbers call as
      // typed ones. The space added after each keeps neighbours apart even when a number fills its
      // field.
      text += FormatReal(23, 5, 14, cb.min + t * (cb.max - cb.min) / m, 0.00001);
      text += ' ';
    }
  }
  // Slot 0 is a placeholder: the boundaries are b[1] to b[m], and a size below 2 means that no
  // number was read.
  std::vector<double> b(1, 0.0);
  for (const double x : LeadingNumbers(text)) b.push_back(x);
  if (b.size() < 2) return WarnAndFail("Input dividing values or #Clusters.");
  // Counted from the numbers actually read, not from the requested class count. answer, min and
  // max in cb were filled earlier and stay so if a check fails.
  cb.m = static_cast<int32_t>(b.size() - 1);
  cb.b = std::move(b);
  return true;
}

double IntegerArrayMean(std::span<const int32_t> values) {
  // Avoids dividing 0 by 0. The sum is kept in a double because an int32_t total could overflow.
  if (values.empty()) return 0.0;
  double sum = 0.0;
  for (int32_t v : values) sum += v;
  return sum / static_cast<double>(values.size());
}

std::string VertexLabelPadded(int32_t v, int width) {
  const size_t w = static_cast<size_t>(std::max(width, 0));
  const net1* N = CurrentNetwork;
  // A vertex without a usable label still gives w blanks, so columns stay aligned; a negative
  // width counts as 0.
  if (!HasVertexLabels(N) || v < 1 || v > N->dimen) return std::string(w, ' ');
  return PadRight(CodePointPrefix(LabelOf(N, v), w), w);
}

std::string VertexLabel10(int32_t v) { return VertexLabelPadded(v, 10); }

// The list and renaming questions of the interval lists and object labels.

bool AskClusterList(const std::string& caption, const std::string& prompt, std::string& text) {
  const bool ok = InputQuery1Single(caption, prompt, text);
  // Done after a cancel as well, so text may change even though the result is false.
  SpacesToCommas(text);
  return ok;
}

void AskNewName(const std::string& label, std::string& title) {
  const std::string old = ListEntryTitle(label);
  std::string answer = old;
  // A cancel keeps the title taken from the label; an accepted answer is used as typed, even when
  // empty.
  title = InputQuery1Single("Change name", "Enter new name", answer) ? answer : old;
}

}  // namespace omrex

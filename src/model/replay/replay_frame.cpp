/*
 * Takes a replayed command line apart from left to right and turns the object numbers in it into
 * current objects of the session. All reads of a line share one position, so arguments must be
 * read in the order they are written. Failures travel by two ways: a value that does not fit its
 * type throws, while a failed mapping or a cancelled question returns false and sets a mark that
 * the run must stop. That mark and the snapshot of mapped objects are shared by all functions
 * here, so BeginReplayLine has to run before each line.
 */
#include "model/replay/replay_frame.h"
#include "model/replay/file_field.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "model/core/intervals.h"
#include "model/core/network.h"
#include "model/core/program_state.h"
#include "model/replay/command_frame.h"

#include "model/session/dialogs.h"
#include "model/session/run_outcome.h"
#include "model/session/frontend.h"
#include "model/core/object_label.h"
#include "model/session/report.h"
#include "model/session/selectors.h"
#include "model/text/text_routines.h"
#include "model/session/shell.h"
#include "model/replay/object_keywords.h"

namespace omrex {

// ---------------------------------------------------------------- the line

MacroLine::MacroLine(std::string_view line) : text_(line) {
  // Each call moves pos_ past what it read, so these three must stay in this order; afterwards
  // pos_ stands where the arguments begin.
  NextTokenPunct(text_, pos_, letter_);
  // The recorded number keeps its sign: -1 names no object, never object 1.
  NextTokenPunctKeepMinus(text_, pos_, recorded_);
  NextTokenPunct(text_, pos_, keyword_);
}

// Converted on demand: a malformed number throws here and not in the constructor, so the line's
// text and keyword can still be used.
int32_t MacroLine::RecordedNumber() const { return IntOf(recorded_); }

// No blank follows the keyword: ('C', 5, "WC") gives "C 5 WC", and whoever appends arguments adds
// the separator.
std::string LogLineStart(char letter, int32_t number, std::string_view keyword) {
  return std::string(1, letter) + " " + IntStr(number) + " " + std::string(keyword);
}

std::string MacroLine::Token() {
  std::string t;
  NextTokenPunct(text_, pos_, t);
  return t;
}

std::string MacroLine::TokenKeepMinus() {
  std::string t;
  NextTokenPunctKeepMinus(text_, pos_, t);
  return t;
}

std::string MacroLine::PlainToken() {
  std::string t;
  NextToken(text_, pos_, t);
  return t;
}

std::string MacroLine::Field() {
  std::string t;
  NextFieldNum(text_, pos_, t);
  return t;
}

std::string MacroLine::FileField() { return NextFileField(text_, pos_); }

std::string MacroLine::FileName() { return FileNameOf(FileField()); }

std::string MacroLine::FileNameOf(std::string name) const {
  const std::string refusal = FileNameRefusal(name);
  if (refusal.empty()) return name;
  // The file the line names is neither read nor written: the run's outcome holds that.
  CountFileNameRefused();
  throw UnfitLineValue(*this, refusal);
}

int32_t MacroLine::Int() { return IntOf(TokenKeepMinus()); }
int32_t MacroLine::IntKeepMinus() { return IntOf(TokenKeepMinus()); }
int32_t MacroLine::FieldInt() { return IntOf(Field()); }
double MacroLine::Real() { return RealOf(TokenKeepMinus()); }
double MacroLine::RealKeepMinus() { return RealOf(TokenKeepMinus()); }
double MacroLine::FieldReal() { return RealOf(Field()); }

// A value missing from the line reads as 0, so a range from 1 to 3 refuses a line that is too
// short, while a range starting at 0 accepts it.
int32_t MacroLine::IntIn(int32_t lo, int32_t hi) {
  const int32_t value = Int();
  if (value < lo || value > hi) RefuseUnfitValue();
  return value;
}

int32_t MacroLine::Choice(std::initializer_list<int32_t> offered) {
  const int32_t value = Int();
  if (std::find(offered.begin(), offered.end(), value) == offered.end()) RefuseUnfitValue();
  return value;
}

std::string MacroLine::IntervalList() {
  std::string list = List();
  if (!IntervalListReads(list)) RefuseUnfitValue();
  return list;
}


int32_t MacroLine::IntOf(std::string_view text) const {
  int32_t value = 0;
  // Empty text skips the conversion and leaves value at 0; only text that is present can refuse
  // the line.
  if (!text.empty() && !TryValInt(text, value)) RefuseUnfitValue();
  return value;
}

double MacroLine::RealOf(std::string_view text) const {
  double value = 0;
  if (!text.empty() && (!TryValDouble(text, value) || !std::isfinite(value))) RefuseUnfitValue();
  return value;
}

double MacroLine::DialogReal() {
  const std::string text = PlainToken();
  double value = 0;
  if (text.empty() || TryValDouble(text, value)) return value;
  return std::numeric_limits<double>::quiet_NaN();
}

void MacroLine::RefuseUnfitValue() const { throw UnfitLineValue(*this); }

// The converted values are dropped; the calls matter only for what they throw. "2.5" passes as a
// real and is no integer, while "3000000000" passes as a real, converts to 64 bits and is then
// refused by IntOf, being above 2147483647.
void MacroLine::ReadRestAsNumbers() {
  for (std::string token = TokenKeepMinus(); !token.empty(); token = TokenKeepMinus()) {
    RealOf(token);
    int64_t wide = 0;
    if (TryValInt64(token, wide)) IntOf(token);
  }
}

// The text is copied out of the line, so the exception may outlive the MacroLine it was built
// from.
UnfitLineValue::UnfitLineValue(const MacroLine& line, const std::string& why)
    : std::runtime_error((why.empty() ? std::string() : why + "\n") + "Error in line: " +
                         EchoedLine(line.Text())),
      why_(why) {}

// In "C 1 K [1-3] 5" pos_ is 6 after the keyword, the blank before the bracket. Taken as a 0-based
// index, 6 is the "[" itself; the "]" is at 10, so end is 11, the result is "[1-3]" and pos_
// becomes 12, the blank after it.
std::string MacroLine::List() {
  // pos_ rests on the delimiter that ended the previous token; the list starts after it.
  const size_t start = pos_;  // 0-based index of the character after the delimiter
  if (start >= text_.size()) {
    pos_ = text_.size() + 1;
    return {};
  }
  const size_t close = text_.find(']', start);
  const size_t end = close == std::string::npos ? text_.size() : close + 1;
  pos_ = end + 1;
  return text_.substr(start, end - start);
}

std::string MacroLine::Rest(size_t maxChars) {
  size_t i = pos_ - 1;
  while (i < text_.size() && (text_[i] == ' ' || text_[i] == '\t')) ++i;
  // Back to a 1-based position, because RawRest takes its start from pos_.
  pos_ = i + 1;
  return RawRest(maxChars);
}

std::string MacroLine::RawRest(size_t maxChars) {
  const size_t i = pos_ - 1;
  // Set before the early return and whatever maxChars cuts off, so later reads find the line used
  // up.
  pos_ = text_.size() + 1;
  if (i >= text_.size()) return {};
  return CodePointPrefix(std::string_view(text_).substr(i), maxChars);
}

// ---------------------------------------------------------------- how the line ends

namespace {
// Once set it stays set until BeginReplayLine; nothing else clears it.
bool gLineEnds = false;
// The objects and current objects once the line's objects were mapped, before its command
// ran; none while the line has mapped nothing.
std::optional<CommandFrame> gMapped;

// A later call replaces the earlier snapshot, so for a line that maps several objects the last one
// counts. The constant true lets callers return it directly.
bool Mapped() {
  gMapped.emplace();
  return true;
}
}  // namespace

void BeginReplayLine() {
  gLineEnds = false;
  gMapped.reset();
}
bool ReplayLineEnds() { return gLineEnds; }

// Without a snapshot, when the line mapped nothing, the session is left as it is.
void KeepMappedObjectsCurrent() {
  if (gMapped) gMapped->Undo();
}

// The constant false lets it close an "||" chain: it is reached only when the question before it
// failed, and then makes the whole result false.
bool EndLine() {
  gLineEnds = true;
  return false;
}

bool EndLine(const std::string& warning) {
  ShowWarning(warning);
  return EndLine();
}

// Builds the same wording as UnfitLineValue, so both ways of refusing a line look alike to the
// user.
bool RefuseLineValue(const MacroLine& line, std::string_view why) {
  std::string text = why.empty() ? std::string() : std::string(why) + "\n";
  return WarnAndFail(text + "Error in line: " + EchoedLine(line.Text()));
}

bool LineValuesWithin(const MacroLine& line, std::initializer_list<double> values,
                      RealRange range, std::string_view why) {
  // The condition is written as "not inside" because every comparison with NaN is false: x < lo ||
  // x > hi would let NaN through. The first bad value returns, so there is one warning at most.
  for (double x : values)
    if (!(x >= range.lo && x <= range.hi)) return RefuseLineValue(line, why);
  return true;
}

bool LineValuesWithin(const MacroLine& line, std::initializer_list<int32_t> values,
                      IntRange range, std::string_view why) {
  for (int32_t x : values)
    if (x < range.min || x > range.max) return RefuseLineValue(line, why);
  return true;
}

bool LineDirectionOffered(const MacroLine& line, int32_t direction) {
  return LineValuesWithin(line, {direction}, IntRange{ModeIn, ModeAll});
}

// ---------------------------------------------------------------- objects

bool MapObject(char kind, int32_t recorded, int32_t offset) {
  return ResolveMacroObject(kind, recorded, offset) != 0 ? Mapped() : EndLine();
}

bool MapNext(MacroLine& line, char kind, int32_t offset) {
  return MapObject(kind, line.Int(), offset);
}

bool MapRecorded(const MacroLine& line, char kind, int32_t offset) {
  return MapObject(kind, line.RecordedNumber(), offset);
}

// A number missing from the line reads as 0, which counts as "no object" when optional is set.
bool MapFurther(MacroLine& line, FurtherObject which, int32_t offset, bool optional) {
  return MapFurther(line.Int(), which, offset, optional);
}

// Mapping always works through the current object of the kind, so the first object is saved before
// MapObject and put back afterwards, on failure too. The line's first object must therefore be
// mapped before this is called.
bool MapFurther(int32_t recorded, FurtherObject which, int32_t offset, bool optional) {
  MainSelectorSet& boxes = MainSelectors();
  if (which == FurtherObject::SecondVector) {
    const kazvec first = CurrentVector;
    if (recorded == 0 && optional) {
      CurrentSecondVector = nullptr;
      boxes.Drugivekt.text.clear();
      SelectRowShowing(boxes.Drugivekt);
      return Mapped();
    }
    // A failed mapping can leave the kind without a current object, hence the restore before
    // returning.
    if (!MapObject('V', recorded, offset)) {
      CurrentVector = first;
      return false;
    }
    // Copy first, restore second: in the other order both globals would hold the first vector.
    CurrentSecondVector = CurrentVector;
    CurrentVector = first;
    boxes.Drugivekt.text = CurrentSecondVector->vsebina;
    SelectRowShowing(boxes.Drugivekt, RowInList(VectorList, CurrentSecondVector));
    // MapObject took its snapshot while the second vector was the current one; this one replaces
    // it now that the first is back.
    return Mapped();
  }
  const bool second = which == FurtherObject::SecondPartition;
  // A reference, so the assignments below write to the session's second or third partition itself.
  kazclu& global = second ? CurrentSecondPartition : CurrentThirdPartition;
  SelectorModel& box = second ? boxes.Drugipart : boxes.TretjiPart;
  const kazclu first = CurrentPartition;
  if (recorded == 0 && optional) {
    global = nullptr;
    box.text.clear();
    SelectRowShowing(box);
    return Mapped();
  }
  if (!MapObject('C', recorded, offset)) {
    CurrentPartition = first;
    return false;
  }
  global = CurrentPartition;
  CurrentPartition = first;
  box.text = global->vsebina;
  SelectRowShowing(box, RowInList(PartitionList, global));
  return Mapped();
}

// ---------------------------------------------------------------- arguments

bool DimensionFromToken(const std::string& token, const std::string& letters,
                        const std::string& caption, const std::string& prompt, int32_t& n,
                        bool askOnQuestion) {
  // Only the first character decides. A listed letter is never asked about, even in interactive
  // replay, and gives 0 when its kind has no current object.
  const char first = token.empty() ? '\0' : token[0];
  const bool letter = first != '\0' && letters.find(first) != std::string::npos;
  if (letter) {
    n = 0;
    if (first == 'N' && CurrentNetwork) n = CurrentNetwork->dimen;
    if (first == 'C' && CurrentPartition) n = CurrentPartition->dimen;
    if (first == 'V' && CurrentVector) n = CurrentVector->dimen;
    if (first == 'P' && CurrentPermutation) n = CurrentPermutation->dimen;
    return true;
  }
  n = ValInt(token);
  if (PlayingMacro || (token == "?" && askOnQuestion))
    return InputInteger(caption, prompt, n) || EndLine();
  return true;
}

bool ReadDimension(MacroLine& line, const std::string& letters, const std::string& caption,
                   const std::string& prompt, int32_t& n, bool askOnQuestion) {
  return DimensionFromToken(line.Token(), letters, caption, prompt, n, askOnQuestion);
}

bool ReadClusterListArgument(MacroLine& line, std::string& list, bool mayAsk) {
  list = line.IntervalList();
  return !mayAsk || AskClusterListIfPlaying(list);
}

bool AskClusterListIfPlaying(std::string& list) {
  if (!PlayingMacro || list.find('?') == std::string::npos) return true;
  // The brackets are stripped for the question: "[1-3,?]" is offered as "1-3,?", and the answer
  // "1-3,6" is stored as "[1-3,6]". The size test keeps size() - 2 from wrapping around.
  std::string inner = list.size() >= 2 ? list.substr(1, list.size() - 2) : std::string();
  if (!AskClusterList("Select clusters", "Example: 1-3,6,10-15", inner)) return EndLine();
  list = "[" + inner + "]";
  return true;
}

bool AskIntegerIfPlaying(const std::string& caption, const std::string& prompt, int32_t& value) {
  return !PlayingMacro || InputInteger(caption, prompt, value) || EndLine();
}

bool AskRealIfPlaying(const std::string& caption, const std::string& prompt, double& value,
                      int decimals) {
  return !PlayingMacro || InputReal(caption, prompt, value, decimals) || EndLine();
}

// ---------------------------------------------------------------- results and logging

bool UnknownCommand(const MacroLine& line) {
  ShowMessage("Unknown command: " + EchoedLine(line.Text()));
  return EndLine();
}

// The text is the line as it was read, so its object numbers stay the recorded ones, not those
// they were mapped to.
void RelogLine(const MacroLine& line) { WriteSessionLog(line.Text()); }

// For "C 3 PUT 1 2" with C among the letters the result is 8, the 1-based position of the blank
// after PUT. The number itself is not checked. Testing the size of kind first keeps kind[0] from
// being read on an empty line.
size_t PutLineArguments(std::string_view line, std::string_view letters) {
  size_t pos = 1;
  std::string_view kind, number, keyword;
  NextToken(line, pos, kind);
  NextToken(line, pos, number);
  NextToken(line, pos, keyword);
  const bool fits = kind.size() == 1 && letters.find(kind[0]) != std::string_view::npos &&
                    keyword == kPutKeyword;
  return fits ? pos : std::string_view::npos;
}

}  // namespace omrex

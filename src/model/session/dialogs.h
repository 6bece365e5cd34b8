// Messages, questions and input dialogs, as toolkit-free logic over the Frontend's
// primitive boxes (frontend.h): converting and checking answers, asking again after a bad
// answer, finding vertices by label, class boundaries of value tables.
//
// Every input dialog asks again until its answer is valid or the user cancels; Cancel
// gives false and leaves the caller's value as it was last set. A HeadlessFrontend whose
// script is exhausted answers Cancel, so no dialog loops without a user.
#pragma once

#ifdef OMREX_ALGORITHM
#error "an algorithm takes its inputs as parameters: no session state, report, log or dialog"
#endif

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "model/core/sorting.h"
#include "model/session/report.h"
#include "model/text/textfile.h"

namespace omrex {

// ---------------------------------------------------------------- messages
void ShowWarning(const std::string& text);  // warning box with OK
void ShowMessage(const std::string& text);  // plain message box with OK
bool AskYesNo(const std::string& text);     // true on Yes
// The question of a command replayed with its questions asked again: shown is the answer
// recorded in the line, the default of the box (a batch run takes it).
bool AskYesNo(const std::string& text, bool shown);

// A file that a command was asked to write and could not, with what its writer gave
// (failed): the warning "It is not possible to write to file " + fileName, the system's
// reason on a line of its own where there is one, and, where the writer kept the new text in
// a file of its own (WriteResult::kept), a line that says so: "The new text is kept in
// file " + its name, and where an append in place could not be cut back after its failure
// (WriteResult::cutBackError), a last line that says so with the system's reason; the file
// counted (FilesNotWritten); false, for the caller to return.
bool WarnNotWritten(const std::string& fileName, const WriteResult& failed);
// The same, ending as FailWithWarning does (the open report block closed).
bool FailNotWritten(const std::string& fileName, const WriteResult& failed);
// The words of that warning, without the kept temporary's line: for a warning that goes on.
std::string NotWrittenWords(const std::string& fileName, const WriteResult& failed);
// A file of no name that a command was asked to write: WarnNotWritten with the system's
// answer to an empty name (ENOENT).
bool WarnNoFileName();
// A file not written whose warning has words of its own, text, which the caller shows: the
// file counted, and text followed, where the writer kept the new text in a file of its own,
// by the line that names it, as WarnNotWritten shows it. So every failure of a writer counts
// and names its kept temporary, whatever the words of its warning.
std::string CountNotWritten(const std::string& text, const WriteResult& failed);
// text followed by the system's reason for the failure on a line of its own, where it has one:
// the words of a warning of a file not written or not made.
std::string WithReason(const std::string& text, const WriteResult& failed);
// The same words, not counted: for a file of the program's own (a scratch file), which no
// command was asked to write.
std::string WithKeptText(const std::string& text, const WriteResult& failed);
// Counts a file not written where no writer ran (no name to write to, a file the user
// declined), whose warning the caller shows.
void CountFileNotWritten();
// The files counted since the session began, so that a batch run whose files were not all
// written ends with a non-zero exit code, whatever its lines' results. ShowWarning counts
// nothing, whatever its text; ResetSession sets the count back to 0.
int64_t FilesNotWritten();

// How a command refuses or fails, from its menu item or a replayed line: the warning, and
// false for the caller to return (the command's record says whether a replayed run goes on).
bool WarnAndFail(const std::string& text);

// A file name from outside the dialogs (the command line, a drop, a recent file): true for
// a name that the session log can quote; any other is refused with the warning of
// FileNameRefusal (frontend.h), false.
bool FileNameAccepted(const std::string& fileName);

// The standard failure ending of readers and writers: the warning, ok := false, and the
// open report block closed (EndInfoReport).
void FailWithWarning(const std::string& text, bool& ok);
// The same ending for a caller that keeps no flag: false for it to return.
bool FailWithWarning(const std::string& text);
// The same, closing the caller's file between the warning and the end of the block.
// File is any stream with close() (std::ifstream, std::ofstream, ...).
template <class File>
void FailReadWithWarning(const std::string& text, bool& ok, File& file) {
  ShowWarning(text);
  ok = false;
  file.close();
  EndInfoReport();
}
void FailReadWithWarning(const std::string& text, bool& ok, std::FILE*& file);

// ---------------------------------------------------------------- input dialogs
// The multi-field dialog: prompts[k] with values[k] as its default (values must be at least
// as long as prompts, prompts not empty). On OK the answers (at most 255 characters each)
// replace values[0..prompts.size()-1] and the result is true; Cancel leaves values as they
// were. A prompt whose first character is a control character and that is at least two
// characters long is a password prompt (the Frontend masks its field).
bool InputQuery1(const std::string& caption, const std::vector<std::string>& prompts,
                 std::vector<std::string>& values);
// The same on the shared value array: QueryValues[1..prompts.size()].
bool InputQuery1(const std::string& caption, const std::vector<std::string>& prompts);
// One field; value changes only on OK.
bool InputQuery1Single(const std::string& caption, const std::string& prompt, std::string& value);

// An integer, pre-filled with value; asked again (with the text as the user left it) until
// the text is a valid integer.
bool InputInteger(const std::string& caption, const std::string& prompt, int32_t& value);
bool InputIntegerAlt(const std::string& caption, const std::string& prompt, int32_t& value);
bool InputIntegerAlt2(const std::string& caption, const std::string& prompt, int32_t& value);

// Answer of "Input 1 or 2 numbers" (+ for the highest, - for the lowest values).
struct HighLowInterval {
  int32_t a = 0;
  int32_t b = 0;
};
// Pre-filled with a; the first two tokens of the answer become a and b (a missing or bad
// second number gives 0); asked again while the first is not an integer. Then normalised:
// |a| >= |b| (exchanged otherwise); when either was negative a := -|a| and b := |b|;
// b = 0 becomes 1. So "10" gives (10, 1), "-10" (-10, 1), "3 7" (7, 3), "5 -20" (-20, 5).
bool InputHighLowInterval(const std::string& caption, const std::string& prompt,
                          HighLowInterval& value);

// A real as an input field shows it: with the given decimals, more where they would not
// read back as x, and in the shortest exponent form that reads back where the fixed form
// is longer than the field's 255 characters, so that the shown value taken as it stands
// (Enter, a batch run) is x itself.
std::string FieldReal(double x, int decimals);

// A real ("." decimal point, exponent allowed), pre-filled with 4 decimals (InputSingle) or
// the given decimals as FieldReal shows them (InputReal); asked again until valid.
bool InputSingle(const std::string& caption, const std::string& prompt, float& value);
bool InputReal(const std::string& caption, const std::string& prompt, double& value,
               int decimals);

// Asks for a list (one-field input dialog pre-filled with text); on OK the answer with
// blanks turned into commas is in text. True on OK.
bool AskClusterList(const std::string& caption, const std::string& prompt, std::string& text);
// Asks "Change name" / "Enter new name", pre-filled with the title of the label
// (ListEntryTitle). title := the answer on OK, the old title on Cancel.
void AskNewName(const std::string& label, std::string& title);

// ---------------------------------------------------------------- vertices
// Resolves text to a vertex of CurrentNetwork. A number resolves to itself (label := empty,
// range left to the caller). Otherwise the first vertex whose label equals the text exactly
// resolves; failing that, every vertex whose label contains the text (compared in upper
// case) is offered in turn in the candidate box: OK takes it, Retry goes on, All tells how
// many more hits come and asks again, Cancel ends unresolved. Resolved: vertex and label are
// those of the vertex, code = 0. Unresolved: code is non-zero. The result is false when a
// candidate box was shown.
bool FindVertexByLabel(const std::string& text, std::string& label, int32_t& vertex,
                       int32_t& code);
// Asks a vertex number or part of a label (pre-filled with vertex, empty for MissingValue)
// until it resolves; prompt receives the matched label. False on Cancel.
bool InputVertex(const std::string& caption, std::string& prompt, int32_t& vertex);
// InputVertex until the vertex lies in 1..n of CurrentNetwork; false on Cancel or without a
// current network with vertices.
bool InputVertexOfNetwork(int32_t& vertex, const std::string& caption);

struct PathEndpoints {
  int32_t from = 0;
  int32_t to = 0;
};
// The dialog "Initial Vertex" / "Terminal Vertex"; mode 4 "Rank of line according to line
// value", 3 "Maximum flow", 2 "All shortest paths", other "The shortest path". A choice made
// in a candidate box is shown once more for confirmation. True only for two resolved,
// positive, different vertices; ends is then set.
bool InputPathEndpoints(int mode, PathEndpoints& ends);

// ---------------------------------------------------------------- numbers in ranges
struct IntRange {
  int32_t min = 0;
  int32_t max = 0;
};
struct RealRange {
  double lo = 0.0;
  double hi = 0.0;
};
// An integer with range.min <= value <= range.max. Each valid integer is stored in value
// before its range check. An empty range (min > max) gives false without asking.
bool InputIntegerInRange(const std::string& caption, const std::string& prompt, int32_t& value,
                         IntRange range);
bool InputIntegerInRangeAlt(const std::string& caption, const std::string& prompt,
                            int32_t& value, IntRange range);
// A real with lo <= x <= hi, prompt "Real number between lo and hi" (2 decimals), pre-filled
// with 5 decimals (FieldReal). An empty range gives false without asking.
bool InputRealBetween(const std::string& caption, double& x, RealRange range);
bool InputRealInRange(const std::string& caption, const std::string& prompt, double& x,
                      RealRange range);
// The integer in text when it lies in lo..hi.
bool IntegerBetween(const std::string& text, int64_t lo, int64_t hi, int32_t& value);
// MissingValue - 2, the largest dimension of an object, as text.
std::string MaxDimensionText();

// A multi-field dialog whose fields are checked in order: false on Cancel; check returns
// the warning for the first bad field (empty when all are good), and after a warning the
// dialog is shown again with the answers as typed.
template <class Check>
bool AskCheckedFields(const std::string& caption, const std::vector<std::string>& prompts,
                      std::vector<std::string>& values, Check&& check) {
  while (true) {
    if (!InputQuery1(caption, prompts, values)) return false;
    const std::string warning = check(values);
    if (warning.empty()) return true;
    ShowWarning(warning);
  }
}

struct Thresholds {
  double first = 0.0;
  double step = 1.0;
};
// The dialog "Thresholds": a first threshold and a step above 0, starting at 0 and 1.
bool InputThresholds(Thresholds& t);

struct SpinNormal {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};
// The box "Spin", "Normal (x y z)": on OK the three numbers normalised to length 1 with y
// negated; all three 0 give (0, 0, 1).
bool InputSpinNormal(SpinNormal& n);

// Macro > Add Message: appends "Msg " + the escaped text to the session log.
void AddMacroMessage();

// ---------------------------------------------------------------- class boundaries
// Largest number of classes an answer "#k" may ask for.
inline constexpr int32_t MaxClassCount = 100000;

// Finds the range of the line values of CurrentNetwork (vector false) or of the values of
// CurrentVector that count (vector true) and asks "Dividing values or #Clusters", unless
// given (the answer of a replayed line) is not empty; the answer is left in answer.
// False on Cancel, an empty answer, a network without lines or constant values.
bool InputDividingValues(RealRange& range, bool vector, const std::string& given,
                         std::string& answer);

// Class boundaries b[1..m] (b[0] unused) over the range min..max.
struct ClassBoundaries {
  int32_t m = 0;
  double max = 0.0;
  double min = 0.0;
  std::vector<double> b;
  std::string answer;  // the dividing values as answered, for the log line
};
// Asks the dividing values: "#k" gives the k - 1 boundaries min + t (max - min)/(k - 1),
// t = 0..k-2 (rounded to the 5 decimals of their text); any other answer its leading
// numbers. False when asking fails, no boundary results, or k is below 2 or above
// MaxClassCount; each of the last three warns why.
// given is the answer of a replayed line, empty when the dialog asks (InputDividingValues).
bool MakeClassBoundaries(ClassBoundaries& cb, bool vector, const std::string& given = {});

// The mean of the values (0 for none).
double IntegerArrayMean(std::span<const int32_t> values);

// The label of vertex v of CurrentNetwork cut to 10 (or width) characters and padded with
// blanks on the right to that length; blanks when v has no label.
std::string VertexLabel10(int32_t v);
std::string VertexLabelPadded(int32_t v, int width);

}  // namespace omrex

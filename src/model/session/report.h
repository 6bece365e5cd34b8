// The report protocol: every command frames its output in a report block, and the
// session log receives one line per command.
//
// The report text lives in the ReportModel, apart from any window: a headless run prints
// or saves it, the Report window shows it. Every change is told to the Frontend
// (ReportAppended, ReportLastLineReplaced, ReportCleared), and report lines let the window
// events run at most every 50 ms.
#pragma once

#ifdef OMREX_ALGORITHM
#error "an algorithm takes its inputs as parameters: no session state, report, log or dialog"
#endif

#include <string>
#include <string_view>
#include <vector>

namespace omrex {

// The Report window's text and state.
class ReportModel {
 public:
  const std::vector<std::string>& Lines() const { return lines_; }
  // The whole text, every line followed by a line feed.
  std::string Text() const;
  // Appends a line without letting events run (the Frontend is told).
  void Append(const std::string& line);
  // Replaces the last line (appends when the text is empty).
  void ReplaceLast(const std::string& line);
  // Empty Report.
  void Clear();
  // Takes over the text edited in the Report window (the Frontend is not told).
  void SetLines(std::vector<std::string> lines) { lines_ = std::move(lines); }

  std::string caption = "Report";
  // Non-zero: BeginReport does not show the window (set while an outside program runs).
  int windowTag = 0;
  // The Tag of the Options window's "Repeat Last Command" button: non-zero while the last
  // command is repeated in bulk; the protocol then writes no report text and no log line.
  int repeatTag = 0;
  // Between the begin and the end of a block the other windows are disabled.
  bool commandRunning = false;

  // Empties the text and puts the state back to the start (tests, start-up).
  void Reset();

 private:
  std::vector<std::string> lines_;
};

// The program's one report.
ReportModel& Report();
// Empties the report and resets its state (call with ResetGlobals).
void ResetReport();

void BeginReport(const std::string& title);      // a command's block (" Working...", time line)
void BeginInfoReport(const std::string& title);  // an Info block
void ReportLine(const std::string& text);
void EndReport();
void EndInfoReport();
// True while the last command is repeated in bulk (no report text).
bool InRepeatMode();

// Appends one line to the session log (SessionLogFileName): open for append, write, close.
// No session log (empty name) writes nothing. A failed open or write shows
// "It is not possible to write to file " + name, then "The session log stops before the
// line:" and the line, counts the log as a file not written (FilesNotWritten) and gives
// false; the log then keeps its earlier lines and no part of this one, and stops: no later
// line goes into it (each gives false silently), so that it stays a whole beginning of the
// session and replays without a hole. Another log (a new name in SessionLogFileName, or a
// log begun afresh, SessionLogBegun) takes lines again.
// A line that holds a line break (BreaksLogLine: a file name with one, from a file dialog
// or the start folder) is not written, since it would replay as two lines, its second
// a line of its own: a comment line is left out silently; a command line stops the log as
// a failed write does, with the warning "The session log stops before the line, since it
// holds a line break:" and the line, and the log counts as a file not written; false.
bool WriteSessionLog(const std::string& line);
// True when text holds a line break (LF or CR), which no line of the session log can hold.
bool BreaksLogLine(std::string_view text);
// How many lines the session log could not take since the program started (those after
// it stopped among them): a run that repeats lines compares it before and after a line to
// see that the log could not keep it.
int64_t SessionLogFailures();
// A log just begun under fileName, its header written anew: whole, it takes lines, though a
// log of that name stopped before; a header not written whole stops it at once.
void SessionLogBegun(const std::string& fileName, bool whole);
// An observer of the session log for tests: called with every line WriteSessionLog is
// given, before the checks that may keep it from the file (repeat mode, no log file).
// nullptr removes it.
using SessionLogObserver = void (*)(const std::string& line);
void SetSessionLogObserver(SessionLogObserver observer);

// ---------------------------------------------------------------- time
// Wall-clock time in seconds since the epoch (the unit of ReportStartTime and
// LastProgressTime).
double NowSeconds();
// An elapsed time as "h:mm:ss" with the total hours (49:00:05 after two days); fractions
// of a second are dropped, negative times count as 0.
std::string ElapsedTimeText(double seconds);
// The line that closes a command's block: " Time spent:  " + elapsed time.
std::string TimeSpentLine(double seconds);

// Progress of long computations: true when more than intervalSeconds have passed since
// LastProgressTime, which is then set to now.
bool ProgressDue(double intervalSeconds = 10.0);
// The progress line: percent (2 decimals, right-aligned in width), the worker's words, and
// the time elapsed since startTime; ReportProgress writes it to the report, for example
// ReportProgress(45.5, 6, "% lines sorted. Time spent: ", start).
std::string ProgressText(double percent, int width, const std::string& words, double startTime);
void ReportProgress(double percent, int width, const std::string& words, double startTime);

// ---------------------------------------------------------------- saving lists and reports
// The component name of the Report window.
inline constexpr const char* ReportWindowName = "Form4";

// The window whose list is saved: component name and caption.
struct ReportSource {
  std::string name;
  std::string caption;
};

// Saves lines to fileName when it is not empty (UTF-8, with the byte-order mark unless the
// Options choose UTF-8 without it). Without a name: from any window but the Report
// window the lines go through the scratch file x.tmp of WorkDir into the report
// (AppendTempFileToReport with the window's caption) and the Report window is shown; the
// Report window's whole text is then saved to the session report file ReportFileName.
// Failures show "It is not possible to write to file " + name and give false.
bool SaveStringsOrToReport(const ReportSource& window, const std::vector<std::string>& lines,
                           const std::string& fileName);
// The same for the items of a list box: without a file name they always go to the report.
bool SaveListBoxOrToReport(const ReportSource& window, const std::vector<std::string>& items,
                           const std::string& fileName);
// One node of a tree view in its text form: the text indented by depth tabs.
struct TreeTextLine {
  int depth = 0;
  std::string text;
};
bool SaveTreeViewOrToReport(const ReportSource& window, const std::vector<TreeTextLine>& nodes,
                            const std::string& fileName);

// Appends the scratch file x.tmp of WorkDir to the report, framed by the caption between
// two lines of 78 "-"; false (with "Cannot open file " + name, and the reason when a read
// of it fails) when it cannot be read, and then nothing of it is appended.
bool AppendTempFileToReport(const std::string& caption);

}  // namespace omrex

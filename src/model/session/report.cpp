/*
 * Keeps the output of commands as lines of one shared report, tells the front end when lines are
 * appended, replaced or cleared, and writes the report and the session log to disk. A block is
 * opened by BeginReport or BeginInfoReport, filled through ReportLine and closed by the matching
 * End call, which takes back the running state that the opening set. Lists are saved either
 * straight to a named file or through a scratch file into the report, whose whole text is then
 * written. In repeat mode the blocks write no text and no log line, yet their timer still
 * restarts.
 */
#include "model/session/report.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/core/clock.h"
#include "model/session/options.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"
#include "model/core/state_resets.h"

namespace omrex {

namespace {

// EndReport finds this placeholder by comparing whole lines, so both places must use the same
// constant.
const std::string kWorking = " Working...";
const std::string kDoubleRule(78, '=');
const std::string kSingleRule(78, '-');
const char* const kScratchFile = "x.tmp";

// Time of the last event pump; report lines pump at most every 50 ms.
std::chrono::steady_clock::time_point lastPump{};

// The time is stored before the events run, so a handler that itself writes a report line within
// 50 ms does not pump again from inside the pump.
void PumpEvents() {
  const auto now = SteadyNow();
  if (now - lastPump >= std::chrono::milliseconds(50)) {
    lastPump = now;
    UI().ProcessEvents();
  }
}

// Both times take one clock reading, so the first ProgressDue of a block counts its interval from
// the start of that block.
void StartBlockTimer() {
  LastProgressTime = ReportStartTime = NowSeconds();
}

// The automatic save comes first, while the other windows are still disabled. Given the Report
// window's name and no file name, it skips the scratch file and writes the whole report to
// ReportFileName.
void EndBlock() {
  ReportModel& r = Report();
  if (Options().AutoReport) SaveStringsOrToReport({ReportWindowName, r.caption}, r.Lines(), "");
  r.commandRunning = false;
  UI().SetCommandRunning(false);
}

// Writes lines as UTF-8, each ending in a line feed; the byte-order mark unless the
// Options choose UTF-8 without it. Every write and the close are checked.
bool WriteLinesFile(const std::string& fileName, const std::vector<std::string>& lines) {
  // The code page choice also ends here as UTF-8 with the mark.
  const WriteEncoding encoding = ChosenWriteEncoding() == WriteEncoding::Utf8
                                     ? WriteEncoding::Utf8
                                     : WriteEncoding::Utf8WithBom;
  TextFileWriter out;
  WriteResult written = out.open(fileName, encoding);
  if (written) {
    for (const std::string& line : lines) out.writeLine(line);
    written = out.close();
  }
  if (!written) return WarnNotWritten(fileName, written);
  return true;
}

std::string ScratchFileName() {
  return (std::filesystem::path(WorkDir) / kScratchFile).string();
}

// Sends lines through the scratch file into the report and shows the Report window.
bool ListToReport(const ReportSource& window, const std::vector<std::string>& lines) {
  // When the scratch file cannot be written, the report stays as it was and its window is not
  // brought up.
  if (!WriteLinesFile(ScratchFileName(), lines)) return false;
  const bool ok = AppendTempFileToReport(window.caption);
  UI().ShowReportWindow();
  return ok;
}

}  // namespace

// ---------------------------------------------------------------- ReportModel

std::string ReportModel::Text() const {
  std::string s;
  for (const std::string& l : lines_) {
    s += l;
    s += '\n';
  }
  return s;
}

void ReportModel::Append(const std::string& line) {
  lines_.push_back(line);
  UI().ReportAppended(line);
}

void ReportModel::ReplaceLast(const std::string& line) {
  // back() on an empty vector is undefined, so an empty report gets the line appended.
  if (lines_.empty()) {
    Append(line);
    return;
  }
  lines_.back() = line;
  UI().ReportLastLineReplaced(line);
}

void ReportModel::Clear() {
  lines_.clear();
  UI().ReportCleared();
}

// Unlike Clear, this does not tell the front end that the text is gone.
void ReportModel::Reset() {
  lines_.clear();
  caption = "Report";
  windowTag = 0;
  repeatTag = 0;
  commandRunning = false;
}

ReportModel& Report() {
  static ReportModel model;
  return model;
}

void ResetReport() {
  Report().Reset();
  lastPump = {};
}

namespace {
const StateReset kReportReset(ResetReport);
}  // namespace

bool InRepeatMode() { return Report().repeatTag != 0; }

// ---------------------------------------------------------------- blocks

void BeginReport(const std::string& title) {
  ReportModel& r = Report();
  if (!InRepeatMode()) {
    if (r.windowTag == 0) UI().ShowReportWindow();
    r.Append("");
    ReportLine(kDoubleRule);
    r.Append(title);
    ReportLine(kDoubleRule);
    r.caption = "Report";
    UI().SetReportCaption(r.caption);
    // Must be the last line the opening writes: EndReport swaps it for the time line if the
    // command adds nothing after it.
    r.Append(kWorking);
    // The "% " makes the title a comment line, so a title with a line break is left out of the log
    // and does not stop it.
    WriteSessionLog("% " + title);
    r.commandRunning = true;
    UI().SetCommandRunning(true);
  }
  // Outside the repeat check, so a repeated command also measures its progress from its own start.
  StartBlockTimer();
}

// Differs from BeginReport in two ways: the window is shown whatever windowTag holds, and no
// placeholder is written, as EndInfoReport adds no time line.
void BeginInfoReport(const std::string& title) {
  ReportModel& r = Report();
  if (!InRepeatMode()) {
    UI().ShowReportWindow();
    r.Append("");
    ReportLine(kDoubleRule);
    r.Append(title);
    ReportLine(kDoubleRule);
    r.caption = "Report";
    UI().SetReportCaption(r.caption);
    WriteSessionLog("% " + title);
    r.commandRunning = true;
    UI().SetCommandRunning(true);
  }
  StartBlockTimer();
}

void ReportLine(const std::string& text) {
  if (InRepeatMode()) return;
  Report().Append(text);
  PumpEvents();
}

void EndReport() {
  if (InRepeatMode()) return;
  ReportModel& r = Report();
  const std::string timeLine = TimeSpentLine(NowSeconds() - ReportStartTime);
  // A command that wrote nothing has its placeholder replaced; after one that wrote lines, the
  // placeholder stays above them and the time line is appended. After 75.8 seconds the line reads
  // " Time spent:  0:01:15".
  if (!r.Lines().empty() && r.Lines().back() == kWorking) {
    r.ReplaceLast(timeLine);
  } else {
    r.Append(timeLine);
  }
  PumpEvents();
  EndBlock();
}

void EndInfoReport() {
  if (InRepeatMode()) return;
  EndBlock();
}

namespace {
SessionLogObserver gSessionLogObserver = nullptr;
// The log file that stopped at a line it could not take whole: no later line goes into it,
// so that it stays a whole beginning of the session, which replays. Empty while the log
// takes lines.
std::string gStoppedLog;
// ResetStoppedLog leaves this count alone, so a comparison before and after a line still holds
// across a session reset.
int64_t gLogFailures = 0;
void ResetStoppedLog() { gStoppedLog.clear(); }
const StateReset kStoppedLogReset(ResetStoppedLog, ResetTier::Session);
}  // namespace

int64_t SessionLogFailures() { return gLogFailures; }

void SetSessionLogObserver(SessionLogObserver observer) { gSessionLogObserver = observer; }

bool BreaksLogLine(std::string_view text) { return text.find_first_of("\r\n") != text.npos; }

bool WriteSessionLog(const std::string& line) {
  if (gSessionLogObserver) gSessionLogObserver(line);
  UI().CommandDone();
  if (InRepeatMode() || SessionLogFileName.empty()) return true;
  // Tested before the stopped log, so such a comment neither counts as a failure nor stops the
  // log.
  if (BreaksLogLine(line) && line.starts_with('%')) return false;
  if (SessionLogFileName == gStoppedLog) {
    ++gLogFailures;
    return false;
  }
  // A command line that the log cannot hold stops it as a failed write does: a later line
  // after the hole could need what this one did.
  if (BreaksLogLine(line)) {
    ++gLogFailures;
    gStoppedLog = SessionLogFileName;
    CountFileNotWritten();
    ShowWarning("The session log stops before the line, since it holds a line break:\n" + line);
    return false;
  }
  // Appended whole or not at all: a failed write cuts the log back to its earlier lines.
  TextFileWriter log;
  // Always UTF-8 without the mark, whatever the Options choose for other files.
  WriteResult written =
      log.open(SessionLogFileName, WriteEncoding::Utf8, TextFileWriter::Mode::AppendInPlace);
  if (written) {
    log.writeLine(line);
    written = log.close();
  }
  if (written) return true;
  ++gLogFailures;
  // Marked as stopped before the warning appears, so a line logged while it is shown is already
  // refused.
  gStoppedLog = SessionLogFileName;
  ShowWarning(CountNotWritten(NotWrittenWords(SessionLogFileName, written) +
                                  "\nThe session log stops before the line:\n" + line,
                              written));
  return false;
}

// A whole log under another name leaves the mark in place: if a.log stopped and b.log is begun
// whole, going back to a.log is still refused.
void SessionLogBegun(const std::string& fileName, bool whole) {
  if (!whole)
    gStoppedLog = fileName;
  else if (fileName == gStoppedLog)
    gStoppedLog.clear();
}

// ---------------------------------------------------------------- time

double NowSeconds() {
  using namespace std::chrono;
  return duration<double>(WallNow().time_since_epoch()).count();
}

std::string ElapsedTimeText(double seconds) {
  // Written as a negated test so that NaN, which fails every comparison, also becomes 0.
  if (!(seconds > 0)) seconds = 0;
  // Keeps the cast below within the range of long long, for infinity too.
  if (seconds > 9.0e15) seconds = 9.0e15;
  const auto total = static_cast<long long>(std::floor(seconds));
  char buf[48];
  // For example 3725.9 is floored to 3725 and gives 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 =
  // 5, so "1:02:05".
  std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
  return buf;
}

std::string TimeSpentLine(double seconds) {
  return " Time spent:  " + ElapsedTimeText(seconds).substr(0, 50);
}

bool ProgressDue(double intervalSeconds) {
  const double now = NowSeconds();
  // The interval must be exceeded: with 10 seconds and a last time of 100, 110 is not yet due,
  // while 110.5 is and becomes the new last time.
  if (now - LastProgressTime <= intervalSeconds) return false;
  LastProgressTime = now;
  return true;
}

std::string ProgressText(double percent, int width, const std::string& words, double startTime) {
  return RealStr(percent, width, 2) + words + ElapsedTimeText(NowSeconds() - startTime).substr(0, 50);
}

void ReportProgress(double percent, int width, const std::string& words, double startTime) {
  ReportLine(ProgressText(percent, width, words, startTime));
}

// ---------------------------------------------------------------- saving

bool SaveStringsOrToReport(const ReportSource& window, const std::vector<std::string>& lines,
                           const std::string& fileName) {
  // A named file receives just the given lines; the report and its window are not touched.
  if (!fileName.empty()) return WriteLinesFile(fileName, lines);
  // From the Report window the lines argument is not used: sending it through the scratch file
  // would append the report to itself.
  if (window.name != ReportWindowName) {
    if (!ListToReport(window, lines)) return false;
  }
  return WriteLinesFile(ReportFileName, Report().Lines());
}

bool SaveListBoxOrToReport(const ReportSource& window, const std::vector<std::string>& items,
                           const std::string& fileName) {
  if (!fileName.empty()) return WriteLinesFile(fileName, items);
  if (!ListToReport(window, items)) return false;
  return WriteLinesFile(ReportFileName, Report().Lines());
}

bool SaveTreeViewOrToReport(const ReportSource& window, const std::vector<TreeTextLine>& nodes,
                            const std::string& fileName) {
  std::vector<std::string> lines;
  lines.reserve(nodes.size());
  for (const TreeTextLine& n : nodes) {
    // A negative depth counts as 0, since the cast to size_t would turn it into an enormous
    // length. Depth 2 with text "A" gives two tabs and "A".
    lines.push_back(std::string(static_cast<size_t>(n.depth > 0 ? n.depth : 0), '\t') + n.text);
  }
  return SaveListBoxOrToReport(window, lines, fileName);
}

bool AppendTempFileToReport(const std::string& caption) {
  const std::string name = ScratchFileName();
  TextFileReader in;
  // The file is read to its end before the report takes a line of it, so that a read that
  // fails midway adds nothing.
  std::vector<std::string> lines;
  try {
    if (!in.open(name)) {
      UI().ShowWarning("Cannot open file " + name);
      return false;
    }
    std::string line;
    while (in.getLine(line)) lines.push_back(line);
  } catch (const TextFileReadError& e) {
    UI().ShowWarning(e.what());
    return false;
  }
  in.close();
  ReportLine("");
  ReportLine(kSingleRule);
  ReportLine(caption);
  ReportLine(kSingleRule);
  // Going through ReportLine lets window events run during a long list; in repeat mode nothing is
  // appended, though the result is still true.
  for (const std::string& line : lines) ReportLine(line);
  ReportLine("");
  return true;
}

}  // namespace omrex

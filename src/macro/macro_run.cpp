#include "macro/macro_run.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <optional>
#include <stdexcept>

#include "macro/command_catalog.h"

#include "model/core/program_state.h"
#include "model/session/shell.h"
#include "model/replay/replay_frame.h"
#include "model/replay/file_field.h"
#include "model/replay/report_log.h"
#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/session/long_runs.h"
#include "model/session/report.h"
#include "model/session/run_outcome.h"
#include "model/session/selectors.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"

namespace omrex {
namespace {

bool gExitRequested = false;
bool gRunning = false;

// The line from its n-th character on (1-based); empty when it is shorter.
std::string From(const std::string& line, size_t n) {
  return line.size() >= n ? line.substr(n - 1) : std::string();
}

// The four repetition counters of OBJECTS1 to OBJECTS4.
using Counters = std::array<int32_t, 4>;

bool Repeating(const Counters& c) {
  for (int32_t v : c)
    if (v > 1) return true;
  return false;
}

// The repetitions a line runs: the largest counter.
int64_t Repetitions(const Counters& c) {
  int64_t most = 1;
  for (int32_t v : c) most = std::max<int64_t>(most, v);
  return most;
}

// The next token as NextTokenPunct reads it, with its minus sign: a "-" just before the
// token is a sign when it follows a blank, an opening bracket or a comma (or starts the
// line), and a delimiter after a digit or a letter, as in the interval "1-3".
std::string NextSignedToken(std::string_view line, size_t& pos) {
  std::string token;
  NextTokenPunct(line, pos, token);
  if (token.empty()) return token;
  const size_t start = pos - 1 - token.size();  // 0-based index of its first character
  if (start == 0 || line[start - 1] != '-') return token;
  const bool sign =
      start == 1 || std::string_view(" \t([,").find(line[start - 2]) != std::string_view::npos;
  return sign ? "-" + token : token;
}

// Rebuilds the current line for the next repetition: for each counter k above 1, the k-th
// argument after the keyword goes up by 1 (the counter down by 1). Signs are kept. An
// argument that is no 32-bit integer (a word, a real, "nan", a number past 32 bits) is not
// counted: the line runs again as it is, so that a value its command refused is refused
// in every repetition, never replaced by a number.
std::string NextRepetition(const std::string& line, Counters& counters) {
  std::string current = line;
  for (size_t k = 1; k <= 4; ++k) {
    int32_t& counter = counters[k - 1];
    if (counter < 2) continue;
    --counter;
    size_t pos = 1;
    std::string rebuilt = NextSignedToken(current, pos);
    rebuilt += " " + NextSignedToken(current, pos);
    for (size_t t = 0; t < k; ++t)  // the keyword and k-1 arguments
      rebuilt += " " + NextSignedToken(current, pos);
    int32_t value = 0;
    if (!TryValInt(NextSignedToken(current, pos), value)) continue;
    rebuilt += " " + Int64Str(static_cast<int64_t>(value) + 1);
    // The whole rest of the line: a line may carry more than its first 300 characters
    // (the model of a blockmodeling line, the grid of a prespecified one), and a repetition
    // runs with what was logged.
    if (pos <= current.size()) rebuilt += std::string_view(current).substr(pos - 1);
    current = std::move(rebuilt);
  }
  return current;
}

// True for the object letters that begin a command line.
bool IsCommandLetter(const std::string& token) {
  return token.size() == 1 && std::string_view("NCPESHV").find(token[0]) != std::string_view::npos;
}

// True when token 1 of the line begins with OBJECTS (in any letter case).
bool IsObjectsLine(const std::string& line) {
  size_t pos = 1;
  std::string token;
  NextTokenPunct(line, pos, token);
  return UpperAscii(token.substr(0, 7)) == "OBJECTS";
}

enum class LineOutcome { Next, Fail, Exit };

// One line of the run as the loop has read it: the line, its first two tokens, the offsets
// and the repetition counters.
struct RunContext {
  const std::string& line;
  const std::string& token2;
  const MacroSlotOffsets& offsets;
  Counters& counters;
};

// A line the loop carries out itself: its first word (compared after upper-casing, or
// exactly for the header lines) and what it does.
struct ControlLine {
  std::string_view keyword;
  LineOutcome (*run)(RunContext& c);
  bool exactCase = false;
};

// A line that names a file which the session log could not quote: its warning
// (FileNameRefusal) above "Error in line: " and the line, before anything is read or
// written, and the refusal counted in the run's outcome; false. True for any other name.
bool LineFileNameAccepted(const RunContext& c, const std::string& file) {
  const std::string refusal = FileNameRefusal(file);
  if (refusal.empty()) return true;
  CountFileNameRefused();
  ShowWarning(refusal + "\nError in line: " + EchoedLine(c.line));
  return false;
}

// Logs an ON/OFF line (DRAWWINDOW, GIVENZ) so that it replays to what ran: as read when
// its argument is ON or OFF (in any letter case) or missing; any other argument counts as
// ON and is logged so, never copied ("DRAWWINDOW nan").
void LogOnOffLine(std::string_view keyword, RunContext& c) {
  const std::string word = UpperAscii(c.token2);
  WriteSessionLog(word.empty() || word == "ON" || word == "OFF" ? c.line
                                                                : std::string(keyword) + " ON");
}

LineOutcome DrawWindowLine(RunContext& c) {
  DrawWindowOff = UpperAscii(c.token2) == "OFF";
  LogOnOffLine("DRAWWINDOW", c);
  return LineOutcome::Next;
}

// EXIT takes no argument: a line that carries one is logged without it.
LineOutcome ExitLine(RunContext& c) {
  WriteSessionLog(c.token2.empty() ? c.line : std::string("EXIT"));
  if (Shell().exitProgram) Shell().exitProgram();
  gExitRequested = true;
  return LineOutcome::Exit;
}

LineOutcome ScalarsLine(RunContext&) {
  if (Shell().storeReportedScalars) Shell().storeReportedScalars();
  return LineOutcome::Next;
}

LineOutcome MemoryStatusLine(RunContext&) {
  if (Shell().reportMemoryStatus) Shell().reportMemoryStatus();
  return LineOutcome::Next;
}

// A batch run has no one to wait for: it goes on as after a Yes.
LineOutcome WaitLine(RunContext&) {
  if (UI().AsksToGoOn() && !AskYesNo("Continue macro execution?")) return LineOutcome::Fail;
  WriteSessionLog("WAIT");
  return LineOutcome::Next;
}

LineOutcome EmptyReportLine(RunContext&) {
  Report().Clear();
  WriteSessionLog(EmptyReportLog{}.Format());
  return LineOutcome::Next;
}

LineOutcome SaveReportLine(RunContext& c) {
  SaveReportLog a;
  SaveReportLog::Parse(c.line, a);
  if (!LineFileNameAccepted(c, a.file)) return LineOutcome::Fail;
  if (!SaveStringsOrToReport({ReportWindowName, Report().caption}, Report().Lines(), a.file))
    return LineOutcome::Fail;
  WriteSessionLog(a.Format());
  return LineOutcome::Next;
}

LineOutcome ExcelLine(RunContext& c) {
  // The program named in the line is never started.
  size_t p = 7;
  std::string program, file;
  NextFieldNumQ(c.line, p, program);
  file = NextFileField(c.line, p);
  if (!LineFileNameAccepted(c, file)) return LineOutcome::Next;
  if (Shell().openInSpreadsheet) Shell().openInSpreadsheet(file);
  return LineOutcome::Next;
}

LineOutcome GivenZLine(RunContext& c) {
  if (Shell().setGivenZ) Shell().setGivenZ(UpperAscii(c.token2) != "OFF");
  LogOnOffLine("GIVENZ", c);
  return LineOutcome::Next;
}

LineOutcome LoadIniLine(RunContext& c) {
  SettingsFileLog a;
  SettingsFileLog::Parse(c.line, a);
  if (!LineFileNameAccepted(c, a.file)) return LineOutcome::Fail;
  if (Shell().loadSettingsFile && !Shell().loadSettingsFile(a.file)) return LineOutcome::Fail;
  WriteSessionLog(c.line);
  return LineOutcome::Next;
}

LineOutcome SaveIniLine(RunContext& c) {
  SettingsFileLog a;
  SettingsFileLog::Parse(c.line, a);
  if (!LineFileNameAccepted(c, a.file)) return LineOutcome::Fail;
  if (Shell().saveSettingsFile && !Shell().saveSettingsFile(a.file)) return LineOutcome::Fail;
  WriteSessionLog(c.line);
  return LineOutcome::Next;
}

// A header or repetition line whose number cannot be read: "Error in line: " and the line,
// and the run ends, as after any line that cannot be read.
LineOutcome RefuseControlLine(const RunContext& c) {
  ShowWarning("Error in line: " + EchoedLine(c.line));
  return LineOutcome::Fail;
}

// The number of a header or repetition line, read strictly with its sign: a 32-bit integer
// of at least 1, or nothing. Object numbers and the counters that give them start at 1,
// and a repetition count counts the times a line runs.
std::optional<int32_t> CountOrNumber(std::string_view text) {
  int32_t value = 0;
  if (!TryValInt(text, value) || value < 1) return std::nullopt;
  return value;
}

// OBJECTSk count: the text from the ninth character on, blanks aside, is the count, 1 or
// more; any other text refuses the line.
template <size_t k>
LineOutcome ObjectsLine(RunContext& c) {
  size_t p = 9;
  std::string countText, more;
  NextToken(c.line, p, countText);
  NextToken(c.line, p, more);
  const std::optional<int32_t> count = more.empty() ? CountOrNumber(countText) : std::nullopt;
  if (!count) return RefuseControlLine(c);
  c.counters[k - 1] = *count;
  return LineOutcome::Next;
}

LineOutcome MsgLine(RunContext& c) {
  ReportLine(EntityUnescape(From(c.line, 5)));
  return LineOutcome::Next;
}

// Token 2 of a header line, with its sign.
std::optional<int32_t> HeaderNumber(const RunContext& c) {
  size_t pos = 1;
  std::string keyword, number;
  NextTokenPunct(c.line, pos, keyword);
  NextTokenPunctKeepMinus(c.line, pos, number);
  return CountOrNumber(number);
}

// NETBEGIN n ... VECBEGIN n: the base of the kind is n - 1.
template <char kind>
LineOutcome BeginLine(RunContext& c) {
  const std::optional<int32_t> next = HeaderNumber(c);
  if (!next) return RefuseControlLine(c);
  MacroRun().base[static_cast<size_t>(MacroKindIndex(kind))] = *next - 1;
  return LineOutcome::Next;
}

// NETPARAM n ... VECPARAM n: the current object of the kind stands for n.
template <char kind>
LineOutcome ParamLine(RunContext& c) {
  const std::optional<int32_t> recorded = HeaderNumber(c);
  if (!recorded) return RefuseControlLine(c);
  RememberCurrentObjectParam(kind, *recorded);
  return LineOutcome::Next;
}

// A remark ("% " and the title of a report block): skipped.
LineOutcome RemarkLine(RunContext&) { return LineOutcome::Next; }

constexpr ControlLine kControlLines[] = {
    {"DRAWWINDOW", DrawWindowLine},
    {"EXIT", ExitLine},
    {"SCALARS", ScalarsLine},
    {"MEMORYSTATUS", MemoryStatusLine},
    {"WAIT", WaitLine},
    {EmptyReportLog::kKeyword, EmptyReportLine},
    {SaveReportLog::kKeyword, SaveReportLine},
    {"EXCEL", ExcelLine},
    {"GIVENZ", GivenZLine},
    {SettingsFileLog::kLoadKeyword, LoadIniLine},
    {SettingsFileLog::kSaveKeyword, SaveIniLine},
    {"OBJECTS1", ObjectsLine<1>},
    {"OBJECTS2", ObjectsLine<2>},
    {"OBJECTS3", ObjectsLine<3>},
    {"OBJECTS4", ObjectsLine<4>},
    {"MSG", MsgLine},
    {"NETBEGIN", BeginLine<'N'>, true},
    {"CLUBEGIN", BeginLine<'C'>, true},
    {"PERBEGIN", BeginLine<'P'>, true},
    {"CLSBEGIN", BeginLine<'S'>, true},
    {"HIEBEGIN", BeginLine<'H'>, true},
    {"VECBEGIN", BeginLine<'V'>, true},
    {"NETPARAM", ParamLine<'N'>, true},
    {"CLUPARAM", ParamLine<'C'>, true},
    {"PERPARAM", ParamLine<'P'>, true},
    {"CLSPARAM", ParamLine<'S'>, true},
    {"HIEPARAM", ParamLine<'H'>, true},
    {"VECPARAM", ParamLine<'V'>, true},
    {"%", RemarkLine, true},
};

// The control line that the first token names; nullptr for any other token.
const ControlLine* FindControlLine(const std::string& token1) {
  const std::string upper = UpperAscii(token1);
  for (const ControlLine& c : kControlLines)
    if ((c.exactCase ? token1 : upper) == c.keyword) return &c;
  return nullptr;
}

// Carries out one line of the run: a command line through its record (a keyword without
// one is unknown), a control line itself; any other line is skipped.
LineOutcome DispatchLine(const std::string& line, const MacroSlotOffsets& offsets,
                         Counters& counters) {
  size_t pos = 1;
  std::string token1, token2;
  NextTokenPunct(line, pos, token1);
  NextTokenPunct(line, pos, token2);
  if (IsCommandLetter(token1)) {
    const MacroLine parsed(line);
    const CommandRecord* record = FindReplayRecord(token1[0], parsed.Keyword());
    if (record ? !ReplayWithRecord(*record, line, offsets) : !UnknownCommand(parsed))
      return LineOutcome::Fail;
    return LineOutcome::Next;
  }
  if (const ControlLine* control = FindControlLine(token1)) {
    RunContext context{line, token2, offsets, counters};
    return control->run(context);
  }
  return LineOutcome::Next;
}

const char* const kNoMemory = "Not enough memory.";

// A line that ran out of memory: the report block of its command is closed, the warning
// shown, and the line fails.
LineOutcome OutOfMemory() {
  if (Report().commandRunning) EndInfoReport();
  ShowWarning(kNoMemory);
  return LineOutcome::Fail;
}

// Marks a run as going on; the mark and the run state go whatever way the run ends.
class RunScope {
 public:
  RunScope() {
    gRunning = true;
    MacroRun().Clear();
  }
  ~RunScope() {
    MacroRun().Clear();
    gRunning = false;
  }
  RunScope(const RunScope&) = delete;
  RunScope& operator=(const RunScope&) = delete;
};

}  // namespace

bool IsMacroCommandLine(const std::string& line) {
  size_t pos = 1;
  std::string token1;
  NextTokenPunct(line, pos, token1);
  return IsCommandLetter(token1);
}

bool IsMacroControlLine(const std::string& line) {
  size_t pos = 1;
  std::string token1;
  NextTokenPunct(line, pos, token1);
  return FindControlLine(token1) != nullptr;
}

bool RunMacroFile(const std::string& fileName, const MacroSlotOffsets& offsets,
                  const std::string& commandLine) {
  if (gRunning) return false;
  const RunScope scope;
  bool result = true;
  TextFileReader file;
  if (!fileName.empty()) {
    UI().ShowReportWindow();
    Report().caption = "Running Macro file ";
    UI().SetReportCaption(Report().caption);
    const std::string rule(78, '=');
    ReportLine("");
    ReportLine(rule);
    ReportLine("Running Macro file ");
    ReportLine(rule);
    // Readers replayed from a macro write their title as a plain line, so the time lines
    // of their blocks count from here.
    LastProgressTime = ReportStartTime = NowSeconds();
    // The whole file is read now: a command of the run may write over it.
    bool opened = false;
    try {
      opened = file.open(fileName, TextFileReader::Load::Whole);
    } catch (const std::bad_alloc&) {
      ShowWarning(kNoMemory);
    } catch (const TextFileReadError& e) {
      ShowWarning(e.what());
    }
    if (!opened) return WarnAndFail("Cannot open macro file!");
  }
  Counters counters = {1, 1, 1, 1};
  std::string line;
  // A line repeated by OBJECTSk: its progress and the question whether to go on, as in
  // every long run, and the count of the repetitions run.
  std::optional<RepetitionWatch> watch;
  int64_t repetition = 0;
  while (result) {
    LineOutcome outcome = LineOutcome::Next;
    // A line too large for memory fails like any failing line: the run ends.
    try {
      const bool repeat = !fileName.empty() && Repeating(counters) && !IsObjectsLine(line);
      if (repeat) {
        if (!watch) {
          watch.emplace(Repetitions(counters));
          repetition = 1;
        }
        if (!watch->Before(++repetition)) {
          // No: the repetition ends with the lines it has run, and the run goes on.
          ReportLine(watch->StoppedLine(repetition - 1));
          counters = {1, 1, 1, 1};
          watch.reset();
          continue;
        }
        line = NextRepetition(line, counters);
      } else if (!fileName.empty()) {
        if (!file.getLine(line)) break;
        watch.reset();
        if (Repeating(counters) && !IsObjectsLine(line)) {
          watch.emplace(Repetitions(counters));
          repetition = 1;
        }
      }
      const int64_t logFailures = SessionLogFailures();
      outcome = DispatchLine(fileName.empty() ? commandLine : line, offsets, counters);
      // A log that cannot keep the repeated lines (a full disk) ends the repetition and
      // the run, rather than repeat the line unrecorded.
      if (watch && outcome == LineOutcome::Next && SessionLogFailures() != logFailures) {
        ReportLine(watch->StoppedLine(repetition));
        ShowWarning("Repetition stopped after " + Int64Str(repetition) + " of " +
                    Int64Str(watch->Total()) + " repetitions: it is not possible to write to file " +
                    SessionLogFileName);
        outcome = LineOutcome::Fail;
      }
    } catch (const std::bad_alloc&) {
      outcome = OutOfMemory();
    } catch (const std::length_error&) {
      outcome = OutOfMemory();
    }
    if (outcome == LineOutcome::Fail) result = false;
    if (outcome == LineOutcome::Exit || fileName.empty()) break;
  }
  file.close();
  if (!result) ShowWarning("Abnormal termination of running macro file!");
  return result;
}

bool RunMacroCommand(const std::string& commandLine, const MacroSlotOffsets& offsets) {
  return RunMacroFile(std::string(), offsets, commandLine);
}

bool PlayMacroFile(const std::string& fileName, bool playingMacro) {
  PlayingMacro = playingMacro;
  const bool ok = RunMacroFile(fileName, NewestObjectOffsets());
  DrawWindowOff = false;
  RefreshObjectSelectorsNow();
  PlayingMacro = false;
  return ok;
}

bool MacroExitRequested() { return gExitRequested; }
void ClearMacroExitRequest() { gExitRequested = false; }

}  // namespace omrex

#include "macro/macro_run.h"

#include <array>
#include <cstdint>
#include <new>
#include <stdexcept>

#include "macro/command_catalog.h"

#include "model/session/shell.h"
#include "model/replay/replay_frame.h"
#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/session/report.h"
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

// A file name taken at a fixed position: a name holding a double quote anywhere loses its
// first and last characters.
std::string FixedPositionFileName(const std::string& line, size_t n) {
  std::string name = From(line, n);
  if (name.find('"') != std::string::npos)
    name = name.size() >= 2 ? name.substr(1, name.size() - 2) : std::string();
  return name;
}

// The four repetition counters of OBJECTS1 to OBJECTS4.
using Counters = std::array<int32_t, 4>;

bool Repeating(const Counters& c) {
  for (int32_t v : c)
    if (v > 1) return true;
  return false;
}

// Rebuilds the current line for the next repetition: for each counter k above 1, the k-th
// argument after the keyword goes up by 1 (the counter down by 1).
std::string NextRepetition(const std::string& line, Counters& counters) {
  std::string current = line;
  for (size_t k = 1; k <= 4; ++k) {
    int32_t& counter = counters[k - 1];
    if (counter < 2) continue;
    --counter;
    size_t pos = 1;
    std::string t1, t2;
    NextTokenPunct(current, pos, t1);
    NextTokenPunct(current, pos, t2);
    std::string rebuilt = t1 + " " + t2;
    std::string token;
    for (size_t t = 0; t < k; ++t) {  // the keyword and k-1 arguments
      NextTokenPunct(current, pos, token);
      rebuilt += " " + token;
    }
    NextTokenPunct(current, pos, token);
    rebuilt += " " + Int64Str(static_cast<int64_t>(ValInt(token)) + 1);
    if (pos <= current.size())
      rebuilt += CodePointPrefix(std::string_view(current).substr(pos - 1), 300);
    current = std::move(rebuilt);
  }
  return current;
}

// True for the object letters that begin a command line.
bool IsCommandLetter(const std::string& token) {
  return token.size() == 1 && std::string_view("NCPESHV").find(token[0]) != std::string_view::npos;
}

// The header keywords: the kind letter of NETBEGIN ... VECBEGIN and NETPARAM ... VECPARAM.
char HeaderKind(const std::string& token, const char* suffix) {
  static constexpr std::array<std::pair<const char*, char>, 6> kinds = {
      {{"NET", 'N'}, {"CLU", 'C'}, {"PER", 'P'}, {"CLS", 'S'}, {"HIE", 'H'}, {"VEC", 'V'}}};
  for (const auto& [prefix, kind] : kinds)
    if (token == std::string(prefix) + suffix) return kind;
  return '\0';
}

// True when token 1 of the line begins with OBJECTS (in any letter case).
bool IsObjectsLine(const std::string& line) {
  size_t pos = 1;
  std::string token;
  NextTokenPunct(line, pos, token);
  return UpperAscii(token.substr(0, 7)) == "OBJECTS";
}

enum class LineOutcome { Next, Fail, Exit };

// Carries out one line of the run.
LineOutcome RunLine(const std::string& line, const MacroSlotOffsets& offsets,
                    Counters& counters) {
  size_t pos = 1;
  std::string token1, token2;
  NextTokenPunct(line, pos, token1);
  NextTokenPunct(line, pos, token2);
  const std::string keyword = UpperAscii(token1);
  const ShellInterface& hooks = Shell();

  if (keyword == "DRAWWINDOW") {
    DrawWindowOff = UpperAscii(token2) == "OFF";
    WriteSessionLog(line);
  } else if (keyword == "EXIT") {
    WriteSessionLog(line);
    if (hooks.exitProgram) hooks.exitProgram();
    gExitRequested = true;
    return LineOutcome::Exit;
  } else if (keyword == "SCALARS") {
    if (hooks.storeReportedScalars) hooks.storeReportedScalars();
  } else if (keyword == "MEMORYSTATUS") {
    if (hooks.reportMemoryStatus) hooks.reportMemoryStatus();
  } else if (keyword == "WAIT") {
    if (!AskYesNo("Continue macro execution?")) return LineOutcome::Fail;
    WriteSessionLog("WAIT");
  } else if (keyword == "EMPTYREPORT") {
    Report().Clear();
    WriteSessionLog("EMPTYREPORT");
  } else if (keyword == "SAVEREPORT") {
    const std::string name = FixedPositionFileName(line, 12);
    if (!SaveStringsOrToReport({ReportWindowName, Report().caption}, Report().Lines(), name))
      return LineOutcome::Fail;
    WriteSessionLog("SAVEREPORT \"" + name + "\"");
  } else if (keyword == "EXCEL") {
    // The program named in the line is never started.
    size_t p = 7;
    std::string program, file;
    NextFieldNumQ(line, p, program);
    NextFieldNumQ(line, p, file);
    if (hooks.openInSpreadsheet) hooks.openInSpreadsheet(file);
  } else if (keyword == "GIVENZ") {
    if (hooks.setGivenZ) hooks.setGivenZ(UpperAscii(token2) != "OFF");
    WriteSessionLog(line);
  } else if (keyword == "LOADINI") {
    const std::string name = FixedPositionFileName(line, 9);
    if (hooks.loadSettingsFile && !hooks.loadSettingsFile(name)) return LineOutcome::Fail;
    WriteSessionLog(line);
  } else if (keyword == "SAVEINI") {
    const std::string name = FixedPositionFileName(line, 9);
    if (hooks.saveSettingsFile && !hooks.saveSettingsFile(name)) return LineOutcome::Fail;
    WriteSessionLog(line);
  } else if (keyword.size() == 8 && keyword.compare(0, 7, "OBJECTS") == 0 && keyword[7] >= '1' &&
             keyword[7] <= '4') {
    // A count below 1 or not a number counts as 1, so the repetition always ends.
    std::string countText;
    size_t p = 9;
    NextToken(line, p, countText);
    const int32_t count = ValInt(countText);
    counters[static_cast<size_t>(keyword[7] - '1')] = count < 1 ? 1 : count;
  } else if (keyword == "MSG") {
    ReportLine(EntityUnescape(From(line, 5)));
  } else if (IsCommandLetter(token1)) {
    // Every command replays through its record; a keyword without one is unknown.
    const MacroLine parsed(line);
    const CommandRecord* record = FindReplayRecord(token1[0], parsed.Keyword());
    if (record ? !ReplayWithRecord(*record, line, offsets) : !UnknownCommand(parsed))
      return LineOutcome::Fail;
  } else if (char kind = HeaderKind(token1, "BEGIN")) {
    const int64_t base = static_cast<int64_t>(ValInt(token2)) - 1;
    MacroRun().base[static_cast<size_t>(MacroKindIndex(kind))] =
        static_cast<int32_t>(base < INT32_MIN ? INT32_MIN : base);
  } else if (char kind = HeaderKind(token1, "PARAM")) {
    RememberCurrentObjectParam(kind, ValInt(token2));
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
    }
    if (!opened) {
      ShowWarning("Cannot open macro file!");
      return false;
    }
  }
  Counters counters = {1, 1, 1, 1};
  std::string line;
  while (result) {
    LineOutcome outcome = LineOutcome::Next;
    // A line too large for memory fails like any failing line: the run ends.
    try {
      const bool repeat = !fileName.empty() && Repeating(counters) && !IsObjectsLine(line);
      if (repeat) {
        line = NextRepetition(line, counters);
      } else if (!fileName.empty()) {
        if (!file.getLine(line)) break;
      }
      outcome = RunLine(fileName.empty() ? commandLine : line, offsets, counters);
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

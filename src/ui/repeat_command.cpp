/*
 * Reruns the last command of the session log a chosen number of times, runs a command line edited
 * in the Run Command panel, or stores the last command's constants as one-element vectors. All
 * three go through RepeatLastCommand, which takes the command from the log or from LastCommands,
 * runs it through RunMacroFile with the offsets of RepetitionOffsets, and in a repetition gathers
 * ReportedConstants after each run. The repetition count lives in CommandMemory, the boxes that
 * hold objects fixed in Options, and the report mode in Report().repeatTag; the button handlers
 * set and restore the last two around the call.
 */
#include "ui/repeat_command.h"

#include <array>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <new>
#include <utility>

#include "macro/command_catalog.h"
#include "macro/macro_run.h"
#include "model/session/selectors.h"
#include "model/session/dialogs.h"
#include "model/core/objects.h"
#include "model/session/options.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"
#include "model/session/command_memory.h"
#include "ui/menu_table.h"
#include "ui/options_window_handlers.h"
#include "model/session/shell.h"

namespace omrex {
namespace {

constexpr const char* kCountItem = "RepeatLastCommandComplete1";
// Names from a record and names from the tables are both cut to this number, so ReportedConstants
// is read at indices 1 to 16 at most.
constexpr size_t kMaxConstants = 16;

// The roles of CheckListBox1 in list order, each named by its slot.
constexpr std::array<int32_t MacroSlotOffsets::*, 10> kRoles = {
    &MacroSlotOffsets::firstNetwork,  &MacroSlotOffsets::firstPartition,
    &MacroSlotOffsets::firstVector,   &MacroSlotOffsets::cluster,
    &MacroSlotOffsets::permutation,   &MacroSlotOffsets::hierarchy,
    &MacroSlotOffsets::secondNetwork, &MacroSlotOffsets::secondPartition,
    &MacroSlotOffsets::secondVector,  &MacroSlotOffsets::thirdPartition,
};

struct ConstantRow {
  const char* keyword;
  std::initializer_list<const char*> names;
};

// The constants of keywords whose commands have no record yet (a record names its own),
// compared whole, in table order.
const ConstantRow kExact[] = {
    {"LAYOUTCORR", {"Correlation (Layout, Geodesics)"}},
};

// Keywords compared by their beginning, in table order.
const ConstantRow kPrefix[] = {
    {"FRAG", {"Number of Fragments"}},
};

std::vector<std::string> Names(std::initializer_list<const char*> names) {
  std::vector<std::string> out(names.begin(), names.end());
  if (out.size() > kMaxConstants) out.resize(kMaxConstants);
  return out;
}

// The first two tokens of a command line joined ("V3"): the tag of stored scalars.
std::string ConstantTag(const std::string& line) {
  size_t pos = 1;
  std::string a, b;
  NextTokenPunct(line, pos, a);
  NextTokenPunct(line, pos, b);
  return a + b;
}

// The session log read whole: its command lines and its very last line.
struct LogContents {
  std::vector<std::string> commands;
  std::string lastLine;
};

bool ReadSessionLog(LogContents& log) {
  TextFileReader file;
  try {
    if (SessionLogFileName.empty() || !file.open(SessionLogFileName)) {
      return WarnAndFail("Cannot open file " + SessionLogFileName);
    }
    std::string line;
    while (file.getLine(line)) {
      if (IsCommandLine(line)) log.commands.push_back(line);
      // Takes each line, command or not, so StoreScalars can tell whether something was logged
      // after the last command.
      log.lastLine = line;
    }
  } catch (const TextFileReadError& e) {
    // Nothing of a log read in part: no command to repeat or to choose from.
    log = LogContents();
    return WarnAndFail(e.what());
  }
  file.close();
  return true;
}

void SetOptionsCaption(const std::string& caption) {
  if (Shell().setOptionsCaption) Shell().setOptionsCaption(caption);
}

// The value of a scalar's label: whole numbers without decimals, others with six.
std::string ScalarValueText(double x) {
  // The tolerance makes 3.0000005 print as "3", while 2.5 prints as "2.500000".
  return std::fabs(x - std::trunc(x)) <= 1e-6 ? RealStr(x, 0, 0) : RealStr(x, 0, 6);
}

// One vector per constant of dimension m: with one column, the scalars of
// ReportedConstants, labelled with the tag; else the rows of the table (m columns each).
void StoreConstantsAsVectors(const std::vector<std::string>& names, const std::string& tag,
                             const std::vector<std::vector<double>>* table, int32_t m) {
  for (size_t k = 0; k < names.size(); ++k) {
    kazvec v = NewVector(VectorList, CurrentVector, m);
    // A vector that cannot be made ends the storing; those made before it stay in the list.
    if (!v) return;
    if (!table) {
      // Names count from 0, but ReportedConstants and the values of a vector count from 1, hence k
      // + 1 here and j + 1 in the table branch.
      const double x = ReportedConstants[k + 1];
      v->p[1] = x;
      v->vsebina = ObjectLabel(v->oznaka_tabele,
                               names[k] + " [" + tag + "] (Scalar, " + ScalarValueText(x) + ")");
    } else {
      for (int32_t j = 0; j < m; ++j) v->p[static_cast<size_t>(j) + 1] = (*table)[k][static_cast<size_t>(j)];
      v->vsebina = ObjectLabel(v->oznaka_tabele, names[k], m);
    }
  }
}

bool StoreScalars(const LogContents& log) {
  const std::string warning = "No constants reported in the last executed command.\n\n";
  // The very last line must itself be a command. When other text follows the command, the request
  // is refused; no earlier command is searched for.
  if (!IsCommandLine(log.lastLine)) return WarnAndFail(warning + EchoedLine(log.lastLine));
  const std::vector<std::string> names = ReportedConstantNames(log.lastLine);
  if (names.empty()) return WarnAndFail(warning + EchoedLine(log.lastLine));
  BeginReport("Storing constant(s) reported by Last Command to Scalar(s)");
  StoreConstantsAsVectors(names, ConstantTag(log.lastLine), nullptr, 1);
  RefreshObjectSelectorsNow();
  WriteSessionLog("SCALARS");
  EndReport();
  return true;
}

// Adds the row of every collected constant for the run just completed.
void CollectConstants(std::vector<std::vector<double>>& table) {
  // The first call comes before any repetition, so column 0 holds the constants of the run already
  // logged and column i those of repetition i.
  for (size_t k = 0; k < table.size(); ++k) table[k].push_back(ReportedConstants[k + 1]);
}

}  // namespace

bool IsCommandLine(const std::string& line) {
  // std::strchr also finds the terminating null of its string, so a line that begins with a null
  // character needs the extra test. "N 9999 RDOMX" passes; "Network" fails at its second
  // character.
  return line.size() >= 2 && line[1] == ' ' && std::strchr("CEHNPSV", line[0]) != nullptr &&
         line[0] != '\0';
}

// The keyword is the third token: in "N 9999 RDOMX" the tokens "N" and "9999" are read and
// dropped. A line with fewer tokens gives no names.
std::vector<std::string> ReportedConstantNames(const std::string& commandLine) {
  size_t pos = 1;
  std::string token;
  NextTokenPunct(commandLine, pos, token);
  NextTokenPunct(commandLine, pos, token);
  std::string keyword;
  NextTokenPunct(commandLine, pos, keyword);
  if (keyword.empty()) return {};
  // The keyword decides: a record of the line's letter first, else of any letter.
  const CommandRecord* record = FindReplayRecord(commandLine[0], keyword);
  for (const char* letter = "CEHNPSV"; !record && *letter; ++letter)
    record = FindReplayRecord(*letter, keyword);
  // A record settles the answer even when its list of constants is empty; the tables serve only
  // keywords without a record.
  if (record) {
    std::vector<std::string> names(record->constants.begin(), record->constants.end());
    if (names.size() > kMaxConstants) names.resize(kMaxConstants);
    return names;
  }
  for (const ConstantRow& row : kExact)
    if (keyword == row.keyword) return Names(row.names);
  for (const ConstantRow& row : kPrefix)
    if (keyword.starts_with(row.keyword)) return Names(row.names);
  return {};
}

// A checked box gives its role the offset 0, an unchecked one the repetition number. With i = 3
// and only the first box checked, firstNetwork gets 0 and the other nine roles get 3. The order of
// kRoles must therefore match the order of the boxes.
MacroSlotOffsets RepetitionOffsets(int32_t i) {
  MacroSlotOffsets offsets;
  const auto& fixed = Options().CheckListBox1;
  for (size_t r = 0; r < kRoles.size(); ++r) offsets.*kRoles[r] = fixed[r] ? 0 : i;
  return offsets;
}

// One model for the whole program, made at the first call. Its changed hook may be empty, so
// callers test it first.
LastCommandsModel& LastCommands() {
  static LastCommandsModel model;
  return model;
}

bool ShowRunCommandPanel() {
  ShowOptionsPanel("Panel41", "Run Command");
  LastCommandsModel& combo = LastCommands();
  combo.items.clear();
  combo.text.clear();
  LogContents log;
  const bool ok = ReadSessionLog(log);
  for (const std::string& line : log.commands) {
    combo.items.push_back(line);
    // The last assignment wins, so the text ends as the newest command.
    combo.text = line;
  }
  // Called after a failed read as well, so that the window can show the emptied list.
  if (combo.changed) combo.changed();
  return ok;
}

// True means that at least one run completed, so a repetition cut short still counts as a success.
// A StoreScalars request returns before any count is asked or any command run.
bool RepeatLastCommand(RepeatMode mode) {
  const bool runEdited = mode == RepeatMode::RunEdited;
  LogContents log;
  std::string command;
  if (runEdited) {
    command = LastCommands().text;
  } else {
    if (!ReadSessionLog(log)) return false;
    if (mode == RepeatMode::StoreScalars) return StoreScalars(log);
    if (log.commands.empty()) return WarnAndFail("There is no command to repeat.");
    command = log.commands.back();
  }
  if (runEdited && command.empty()) return WarnAndFail("There is no command to run.");

  int32_t n = 1;
  if (!runEdited) {
    // The dialog starts from the count remembered from last time.
    n = CommandMemory().Tag(kCountItem);
    if (!InputInteger(command, "Input number of repetitions", n)) return false;
    // A count of 0 or less runs nothing and leaves the remembered count.
    if (n <= 0) return false;
    // A yes clears the tag that Button4Click set to 1. The question comes only after a usable
    // count, so Cancel never reaches it.
    if (AskYesNo("Write all intermediate reports to Report Window?")) Report().repeatTag = 0;
  }
  CommandMemory().SetTag(kCountItem, n);

  std::vector<std::string> names;
  std::vector<std::vector<double>> table;
  if (runEdited) {
    const std::string rule(78, '_');
    ReportLine("");
    ReportLine(rule);
    ReportLine("");
    ReportLine(" Running Command: " + command);
    ReportLine(rule);
  } else {
    names = ReportedConstantNames(command);
    // Grown by one column per completed run, so a huge count costs nothing up front.
    table.resize(names.size());
    CollectConstants(table);
    SetOptionsCaption("Repetition: 1");
  }

  int32_t completed = 0;
  try {
    for (int32_t i = 1; i <= n; ++i) {
      // With n = 25 the caption changes only at 10 and 20; with n below 10 it changes at each
      // repetition. The true count is shown after the loop.
      if (!runEdited && (n < 10 || i % 10 == 0)) SetOptionsCaption("Repetition: " + IntStr(i));
      PlayingMacro = false;
      // The offsets start at 1, so the first repetition already moves the roles that are not fixed
      // one on from the logged command. The first run that fails ends the loop.
      if (!RunMacroFile(std::string(), RepetitionOffsets(i), command)) break;
      ++completed;
      if (runEdited) {
        LastCommands().items.push_back(LastCommands().text);
        if (LastCommands().changed) LastCommands().changed();
      } else {
        CollectConstants(table);
      }
    }
  } catch (const std::bad_alloc&) {
    ShowWarning("Not enough memory!");
  }

  if (!runEdited) {
    SetOptionsCaption("Repetition: " + IntStr(completed));
    // The extra value is the run made before the repetition: three completed repetitions of a
    // command with two constants give two vectors of four values.
    if (!names.empty()) StoreConstantsAsVectors(names, std::string(), &table, completed + 1);
    if (completed < n) {
      ShowWarning("Command executed only " + IntStr(completed) + " times!");
      // The next question then offers the number of runs that completed instead of the number
      // asked for.
      CommandMemory().SetTag(kCountItem, completed);
    }
  }
  RefreshObjectSelectorsNow();
  return completed > 0;
}

bool Button4Click() {
  Report().repeatTag = 1;
  const bool ok = RepeatLastCommand(RepeatMode::Repeat);
  // The tag and the caption are reset after every outcome, Cancel included, so later commands do
  // not run in repeat mode.
  Report().repeatTag = 0;
  SetOptionsCaption("Options");
  return ok;
}

bool Button10Click() {
  auto& fixed = Options().CheckListBox1;
  const auto kept = fixed;
  // With all boxes checked RepetitionOffsets gives 0 for each role, so the edited line runs on the
  // object numbers written in it. The user's own choice of boxes is put back afterwards, whatever
  // the result.
  fixed.fill(true);
  const bool ok = RepeatLastCommand(RepeatMode::RunEdited);
  fixed = kept;
  return ok;
}

// Reads the log again, so text edited in the panel is replaced by the newest command.
bool Button11Click() { return ShowRunCommandPanel(); }

// Calling this again assigns the same handlers, which changes nothing.
void InstallRepeatCommandButtons() {
  OptionsButtonHandler("Button4") = Button4Click;
  OptionsButtonHandler("Button10") = Button10Click;
  OptionsButtonHandler("Button11") = Button11Click;
}

namespace {

// Only opens the panel; the count is asked and the runs are made in Button4Click.
bool RepeatCountItem(CommandRun&) {
  ShowOptionsPanel("Panel40", "Repeat Last Command");
  return true;
}

bool CommandPanelItem(CommandRun&) { return ShowRunCommandPanel(); }

bool StoreScalarsItem(CommandRun&) { return RepeatLastCommand(RepeatMode::StoreScalars); }

constexpr std::string_view kCountItems[] = {kCountItem};
constexpr std::string_view kRunCommandItems[] = {"EditRepeatLastCommand1"};
constexpr std::string_view kStoreScalarsItems[] = {"SaveScalarsobtainedbylastcommand1"};

const CommandRecord kRecords[] = {
    {.items = kCountItems, .ask = RepeatCountItem},
    {.items = kRunCommandItems, .ask = CommandPanelItem},
    {.items = kStoreScalarsItems, .ask = StoreScalarsItem},
};

}  // namespace

// The span points into a static table, so it stays valid while the program runs.
std::span<const CommandRecord> RepeatMenuCommands() { return kRecords; }

}  // namespace omrex

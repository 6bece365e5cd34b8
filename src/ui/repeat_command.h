// Repeat Last Command, Run Command and storing reported constants as scalars: the command
// lines of the session log run again through the one-command mode of macro replay.
//
// A command line is a log line whose first character is one of C E H N P S V and whose
// second is a blank. Repeat Last Command runs the log's last command line n times, run i
// on the objects numbered i above those the line names (except in the roles fixed in the
// Options window's CheckListBox1), and collects the constants the command reports into
// vectors, one per constant with one component per run plus the value before the runs.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "model/replay/command_record.h"
#include "model/replay/macro_objects.h"

namespace omrex {

enum class RepeatMode {
  Repeat,        // Repeat Last Command: count asked, constants collected
  RunEdited,     // Run Command: the text of LastCommands, once, on the objects it names
  StoreScalars,  // the last command's constants become vectors of one component
};

// RepeatLastCommand(scalars only, run edited). True when at least one run completed (or,
// storing, when vectors were made). The log is the file SessionLogFileName names; one that
// cannot be read shows "Cannot open file " + name (with the reason when a read of it
// fails) and runs nothing. A count of 0 or less runs nothing and
// keeps the remembered count (the Tag of RepeatLastCommandComplete1).
bool RepeatLastCommand(RepeatMode mode);

// True for a command line of the session log.
bool IsCommandLine(const std::string& line);

// The names of the constants the command line's keyword reports, in ReportedConstants
// order (empty for a keyword that reports none).
std::vector<std::string> ReportedConstantNames(const std::string& commandLine);

// The offsets of repetition i: 0 in the roles whose item of CheckListBox1 is checked, i in
// the others.
MacroSlotOffsets RepetitionOffsets(int32_t i);

// The Run Command panel's combo box LastCommands: its list of command lines and its text
// (the line Run Command runs). changed is called after the list or text changed here.
struct LastCommandsModel {
  std::vector<std::string> items;
  std::string text;
  std::function<void()> changed;
};
LastCommandsModel& LastCommands();

// Fills LastCommands from the session log (the text becomes the last command line) and
// shows the panel Panel41 with the caption "Run Command". False when the log cannot be read.
bool ShowRunCommandPanel();

// The Options window's buttons: Button4 "Repeat Last Command" (quiet mode around
// RepeatLastCommand), Button10 "RUN Command" (every role fixed for the one run),
// Button11 "Refresh List of Commands".
bool Button4Click();
bool Button10Click();
bool Button11Click();
// Registers the three buttons with OptionsButtonHandler.
void InstallRepeatCommandButtons();

// The records of Macro > Repeat Last Command, Run Command and Store constant(s) reported by
// Last Command to Scalar(s).
std::span<const CommandRecord> RepeatMenuCommands();

}  // namespace omrex

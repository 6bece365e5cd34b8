// The replay of session logs and macro files: the loop that reads a file line by line,
// its control keywords, and the hand-over of command lines to the dispatchers of their
// object kinds. Every replayed command is logged again by its worker, so a replayed log
// reproduces itself in the session log of the running session (without its header).
#pragma once

#include <string>

#include "model/replay/macro_objects.h"

namespace omrex {

// Runs the file fileName line by line; with an empty fileName runs commandLine once (the
// one-command mode of Repeat Last Command and Run Command: no header, no report lines,
// OBJECTSk without effect). The run starts with no base numbers and no parameters; header
// lines set them for the rest of the run. Control keywords (compared after upper-casing):
// DRAWWINDOW, EXIT, SCALARS, MEMORYSTATUS, WAIT, EMPTYREPORT, SAVEREPORT, EXCEL, GIVENZ,
// LOADINI, SAVEINI, OBJECTS1..OBJECTS4, MSG; command letters N C P E S H V and the header
// keywords NETBEGIN ... VECPARAM are compared exactly; any other line is skipped. True when
// the run reached the end (or the one command succeeded); false after "Cannot open macro
// file!", or after a line failed or WAIT was answered No (then "Abnormal termination of
// running macro file!"). Objects made up to a failing line stay. Runs do not nest: a call
// made while a run goes on returns false.
bool RunMacroFile(const std::string& fileName, const MacroSlotOffsets& offsets,
                  const std::string& commandLine = std::string());

// True for a line that the macro loop hands to a command record: its first token is one of
// the object letters N C P E S H V.
bool IsMacroCommandLine(const std::string& line);

// True for a line that the macro loop carries out itself (a control keyword or a header
// line) or skips as a remark ("% title"), by its first word as the loop compares it. Every
// other line written to a session log is a command line, replayed through its record.
bool IsMacroControlLine(const std::string& line);

// Runs one command line (the one-command mode of RunMacroFile).
bool RunMacroCommand(const std::string& commandLine, const MacroSlotOffsets& offsets);

// Replays a file as Macro > Play (playingMacro true: the commands that have dialogs ask
// again, pre-filled with the recorded values), Macro > Repeat Session, a dropped or opened
// ".log"/".mcr" file or the start-up log do: the offsets are the numbers of the newest
// objects; afterwards DrawWindowOff is cleared, the selectors are refilled (through the
// installed hook) and PlayingMacro is false.
bool PlayMacroFile(const std::string& fileName, bool playingMacro);

// True after an EXIT line was replayed while no exitProgram hook was installed; a batch
// caller ends the program then. ClearMacroExitRequest forgets it.
bool MacroExitRequested();
void ClearMacroExitRequest();

}  // namespace omrex

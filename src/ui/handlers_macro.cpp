// Records of the Macro menu: recording a macro file, adding a message to it, replaying
// macro files and session logs (the items that repeat logged commands: repeat_command.cpp).
#include <filesystem>

#include "model/session/shell.h"
#include "macro/macro_run.h"

#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/core/program_state.h"
#include "model/session/sessionlog.h"
#include "model/text/textfile.h"
#include "model/session/command_memory.h"
#include "ui/shell_commands.h"

namespace omrex {
namespace {

constexpr const char* kRecordItem = "Record1";

// Ends a recording: the item shows "Record" again and a new session log begins.
void StopRecording() {
  CommandMemory().SetChecked(kRecordItem, false);
  CommandMemory().SetCaption(kRecordItem, "Record");
  MacroRecording = false;
  StartNewSessionLog(SessionLogFileName);
}

// Idle: the command log lines go to a new macro file from now on. Recording: asks whether
// to stop.
bool Record(CommandRun&) {
  if (MacroRecording) {
    if (!AskYesNo("Are you sure you want to stop recording?")) return false;
    StopRecording();
    return true;
  }
  const std::string chosen =
      UI().ChooseSaveFile("Record", "Omrex macro files (*.mcr)|*.mcr", MacroDir, "");
  if (chosen.empty()) return false;
  const std::string file = WithDefaultExtension(chosen, ".mcr", ExtensionRule::NoShortExtension);
  if (!WriteLogHeader(file)) return false;
  SessionLogFileName = file;
  CommandMemory().SetChecked(kRecordItem, true);
  CommandMemory().SetCaption(kRecordItem, "Recording to file: " + chosen);
  MacroRecording = true;
  MacroDir = std::filesystem::path(file).parent_path().string();
  return true;
}

// The open dialog of Play and Repeat Session; Cancel does nothing. Otherwise MacroDir moves
// to the chosen file's directory and the file is replayed with the newest objects as
// bases; the selectors are refreshed whatever the outcome.
bool PlayMacroFromDialog(const std::string& caption, const std::string& filter,
                         const std::string& defaultExtension, const std::string& directory,
                         bool playingMacro) {
  const std::string chosen = UI().ChooseOpenFile(caption, filter, directory);
  if (chosen.empty()) return false;
  const std::string file =
      WithDefaultExtension(chosen, defaultExtension, ExtensionRule::NoShortExtension);
  MacroDir = std::filesystem::path(file).parent_path().string();
  const bool ok = PlayMacroFile(file, playingMacro);
  return ok;
}

// Play and Repeat Session end a recording under way without asking.
void EndRecordingSilently() {
  if (MacroRecording) StopRecording();
}

bool Play(CommandRun&) {
  EndRecordingSilently();
  return PlayMacroFromDialog("Play", "Omrex macro file (*.mcr)|*.mcr", ".mcr", MacroDir, true);
}

bool RepeatSession(CommandRun&) {
  EndRecordingSilently();
  return PlayMacroFromDialog("Repeat Session", "Omrex log files (*.log; *.mcr)|*.log;*.mcr",
                             ".log", WorkDir, false);
}

bool AddMessage(CommandRun&) {
  AddMacroMessage();
  return true;
}

constexpr std::string_view kRecordItems[] = {kRecordItem};
constexpr std::string_view kAddMessageItems[] = {"Addmessage1"};
constexpr std::string_view kPlayItems[] = {"Run1"};
constexpr std::string_view kRepeatSessionItems[] = {"Repeat1"};

const CommandRecord kRecords[] = {
    {.items = kRecordItems, .ask = Record},
    {.items = kAddMessageItems, .ask = AddMessage},
    {.items = kPlayItems, .ask = Play},
    {.items = kRepeatSessionItems, .ask = RepeatSession},
};

}  // namespace

std::span<const CommandRecord> MacroMenuCommands() { return kRecords; }

}  // namespace omrex

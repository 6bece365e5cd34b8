#include "ui/program_exit.h"

#include <string>

#include "model/core/program_state.h"
#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/session/shell.h"
#include "ui/open_files.h"
#include "ui/settings.h"
#include "ui/shell_state.h"

namespace omrex {
namespace {

bool AnyCurrentObject() {
  return CurrentNetwork || CurrentPartition || CurrentPermutation || CurrentVector ||
         CurrentHierarchy || CurrentCluster;
}

}  // namespace

bool MayCloseProgram() {
  if (!AnyCurrentObject()) return true;
  const std::string& caption = MainCaption();
  const std::string word = caption.substr(0, caption.find(' '));
  return UI().AskOkCancel("Exit " + word + " now?");
}

CloseResult CloseProgram() {
  // The start values the program ran with never replace a file the start-up could not read.
  if (SettingsFileUnread()) return CloseResult::NotWritten;
  bool written = false;
  // A write that fails counts itself (WarnNotWritten); one cut short by memory is counted here.
  if (!InEntryFrame([&] { written = WriteSettingsFile(SettingsFilePath(), false); })) {
    CountFileNotWritten();
    return CloseResult::Failed;
  }
  return written ? CloseResult::Written : CloseResult::NotWritten;
}

bool Exit1Click() {
  if (Shell().closeMainWindow) {
    Shell().closeMainWindow();
    return true;
  }
  if (!MayCloseProgram()) return false;
  CloseProgram();
  return true;
}

}  // namespace omrex

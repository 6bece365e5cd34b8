// The File menu's handlers (file_menu.h, project_file.h, startup.h). The items that read,
// save, rename and dispose of objects and project files are served by the records of the
// lines they log, which call the handler installed here; the File record serves the items
// that log no line of their own: the editors, the options panel, the settings files (their
// LOADINI and SAVEINI lines are the macro loop's), the recent files (which log the line of
// the kind they open) and Exit.
#include "model/commands/file_items.h"
#include "ui/file_menu.h"
#include "ui/shell_commands.h"

namespace omrex {
namespace {

bool RunFileMenuItem(std::string_view item) {
  for (const FileMenuHandler& h : FileMenuHandlers())
    if (item == h.name) return h.run();
  return false;
}

bool FileMenuItem(CommandRun& run) { return RunFileMenuItem(run.item); }

constexpr std::string_view kOwnItems[] = {
    "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Options6", "Load1", "Save8", "Prog1", "Prog2",
    "Prog3", "Prog4", "Prog5", "Prog6", "Prog7", "Prog8", "Prog9", "Prog10", "Exit1"};

}  // namespace

std::span<const CommandRecord> FileMenuCommands() {
  static const CommandRecord records[] = {{.items = kOwnItems, .ask = FileMenuItem}};
  InstallFileItemHandler(RunFileMenuItem);
  return records;
}

}  // namespace omrex

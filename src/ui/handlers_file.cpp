// The record of the File menu's items: each runs its handler (file_menu.h, project_file.h,
// startup.h); the lines they log are replayed by the records of the object files.
#include <vector>

#include "ui/file_menu.h"
#include "ui/shell_commands.h"

namespace omrex {
namespace {

bool FileMenuItem(CommandRun& run) {
  for (const FileMenuHandler& h : FileMenuHandlers())
    if (run.item == h.name) return h.run();
  return false;
}

}  // namespace

std::span<const CommandRecord> FileMenuCommands() {
  static const std::vector<std::string_view> items = [] {
    std::vector<std::string_view> names;
    for (const FileMenuHandler& h : FileMenuHandlers()) names.push_back(h.name);
    return names;
  }();
  static const CommandRecord records[] = {{.items = items, .ask = FileMenuItem}};
  return records;
}

}  // namespace omrex

// Calls from the object model up to the program shell (main window), installed by the
// upper layer at start-up. Until then they do nothing.
#pragma once

#include <functional>
#include <string>

namespace omrex {

struct ShellHooks {
  // A file was read or written successfully: put it on the recent-files list.
  std::function<void(const std::string& path)> updateRecentFiles;
};

ShellHooks& Hooks();

// Puts a file on the recent-files list (through the installed hook).
void UpdateRecentFiles(const std::string& path);

}  // namespace omrex

/*
 * Keeps the one set of shell entries, made at first use.
 */
#include "model/session/shell.h"

namespace omrex {

ShellInterface& Shell() {
  static ShellInterface shell;
  return shell;
}

void ResetShell() { Shell() = ShellInterface{}; }

void UpdateRecentFiles(const std::string& path) {
  // Calling an empty std::function would throw.
  if (Shell().updateRecentFiles) Shell().updateRecentFiles(path);
}

}  // namespace omrex

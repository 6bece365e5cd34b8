/*
 * Keeps the one hook table, built at first use, that installer and callers share.
 */
#include "model/core/hooks.h"

namespace omrex {

ShellHooks& Hooks() {
  static ShellHooks h;
  return h;
}

void UpdateRecentFiles(const std::string& path) {
  if (Hooks().updateRecentFiles) Hooks().updateRecentFiles(path);
}

}  // namespace omrex

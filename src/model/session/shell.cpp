#include "model/session/shell.h"

#include "model/session/frontend.h"

namespace omrex {

ShellInterface& Shell() {
  static ShellInterface shell;
  return shell;
}

void ResetShell() { Shell() = ShellInterface{}; }

void UpdateRecentFiles(const std::string& path) {
  if (Shell().updateRecentFiles) Shell().updateRecentFiles(path);
}

std::string ChooseFileWithFilter(FileDialogRequest& request) {
  if (Shell().chooseFileWithFilter) return Shell().chooseFileWithFilter(request);
  return request.save
             ? UI().ChooseSaveFile(request.caption, request.filter, request.directory, "")
             : UI().ChooseOpenFile(request.caption, request.filter, request.directory);
}

}  // namespace omrex

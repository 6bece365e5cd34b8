/*
 * Keeps one process-wide function pointer, null until one is installed, and forwards each asked
 * menu item's name to it.
 */
#include "model/commands/file_items.h"

namespace omrex {
namespace {

FileItemHandler& Installed() {
  static FileItemHandler handler = nullptr;
  return handler;
}

}  // namespace

void InstallFileItemHandler(FileItemHandler handler) { Installed() = handler; }

bool AskFileItem(CommandRun& run) {
  const FileItemHandler handler = Installed();
  return handler && handler(run.item);
}

}  // namespace omrex

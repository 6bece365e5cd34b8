#include "model/session/session.h"

#include <algorithm>
#include <vector>

#include "model/core/intervals.h"
#include "model/core/reldecl.h"
#include "model/replay/macro_objects.h"
#include "model/session/command_memory.h"
#include "model/session/shell.h"

namespace omrex {
namespace {

std::vector<void (*)()>& UpperResets() {
  static std::vector<void (*)()> resets;
  return resets;
}

}  // namespace

void ResetSession() {
  ResetGlobals();
  CommandMemory().Reset();
  MacroRun().Clear();
  WorkDir.clear();
  NetDir.clear();
  ExportDir.clear();
  MacroDir.clear();
  ModelDir.clear();
  SessionLogFileName.clear();
  UnicodeFile = false;
  ResetShell();
  for (void (*reset)() : UpperResets()) reset();
}

void AddSessionReset(void (*reset)()) {
  std::vector<void (*)()>& resets = UpperResets();
  if (std::find(resets.begin(), resets.end(), reset) == resets.end()) resets.push_back(reset);
}

}  // namespace omrex

/*
 * Returns the session to its start through one fixed sequence of resets, to which other layers can
 * add.
 */
#include "model/session/session.h"

#include "model/core/program_state.h"
#include "model/core/state_resets.h"
#include "model/session/command_memory.h"
#include "model/session/shell.h"

namespace omrex {

void ResetSession() {
  ResetGlobals();
  CommandMemory().Reset();
  WorkDir.clear();
  NetDir.clear();
  ExportDir.clear();
  MacroDir.clear();
  ModelDir.clear();
  SessionLogFileName.clear();
  ResetShell();
  // Runs last, so the added resets find the globals, folders and shell entries already cleared.
  RunStateResets(ResetTier::Session);
}

void AddSessionReset(void (*reset)()) { AddStateReset(reset, ResetTier::Session); }

}  // namespace omrex

/*
 * Gives every caller the same hook set, built on first use.
 */
#include "model/replay/macro_hooks.h"

namespace omrex {

MacroHookSet& MacroHooks() {
  static MacroHookSet hooks;
  return hooks;
}

}  // namespace omrex

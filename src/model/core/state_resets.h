// Resets of the program's state, each added by the part that keeps the state, so that the
// bottom layer puts back what the layers above it keep without naming them.
#pragma once

namespace omrex {

// Model resets run in ResetGlobals once the objects are freed; session resets at the end of
// ResetSession, after the session's own parts.
enum class ResetTier { Model, Session };

// Adds a reset to its tier (once per function); a tier runs its resets in the order added.
void AddStateReset(void (*reset)(), ResetTier tier = ResetTier::Model);
// Runs every reset of the tier.
void RunStateResets(ResetTier tier);

// Adds a reset when the program starts: a namespace-scope object beside the state it resets,
// so that the reset is there whenever the state is linked in.
struct StateReset {
  explicit StateReset(void (*reset)(), ResetTier tier = ResetTier::Model) {
    AddStateReset(reset, tier);
  }
};

}  // namespace omrex

/*
 * Keeps one list of reset functions per tier, made on first use, so that namespace-scope objects
 * elsewhere can add to it while the program is still starting.
 */
#include "model/core/state_resets.h"

#include <algorithm>
#include <vector>

namespace omrex {
namespace {

std::vector<void (*)()>& Resets(ResetTier tier) {
  static std::vector<void (*)()> model, session;
  return tier == ResetTier::Model ? model : session;
}

}  // namespace

void AddStateReset(void (*reset)(), ResetTier tier) {
  std::vector<void (*)()>& resets = Resets(tier);
  if (std::find(resets.begin(), resets.end(), reset) == resets.end()) resets.push_back(reset);
}

void RunStateResets(ResetTier tier) {
  for (void (*reset)() : Resets(tier)) reset();
}

}  // namespace omrex

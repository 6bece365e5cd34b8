/*
 * Gives menu handlers default values from the current objects, the objects or texts that visible
 * selectors show, and a dimension dialog that repeats until its answer is valid. The functions
 * keep no state of their own: they read the current-object variables, the selectors and the
 * command memory. Nothing here changes a network, partition or vector.
 */
#include "model/commands/command_asks.h"

#include <vector>

#include "model/core/constants.h"
#include "model/core/object_lists.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/session/selectors.h"
#include "model/text/text_routines.h"

namespace omrex {

int32_t NetworkDimensionOr(int32_t fallback) {
  return CurrentNetwork ? CurrentNetwork->dimen : fallback;
}

int32_t CurrentDimensionOr(int32_t fallback) {
  if (CurrentNetwork) return CurrentNetwork->dimen;
  if (CurrentPartition) return CurrentPartition->dimen;
  if (CurrentPermutation) return CurrentPermutation->dimen;
  if (CurrentVector) return CurrentVector->dimen;
  return fallback;
}

namespace {
template <class T>
T* Shown(const SelectorModel& s, T* list) {
  return s.visible ? FindByLabel(list, s.text) : nullptr;
}
}  // namespace

clu1* SelectedSecondPartition() { return Shown(MainSelectors().Drugipart, PartitionList); }
clu1* SelectedThirdPartition() { return Shown(MainSelectors().TretjiPart, PartitionList); }
vec* SelectedSecondVector() { return Shown(MainSelectors().Drugivekt, VectorList); }

std::string ShownText(const SelectorModel& selector) {
  return selector.visible ? selector.text : std::string();
}

int32_t HintInteger(std::string_view item, int32_t fallback) {
  int32_t value = 0;
  return TryValInt(CommandMemory().Hint(item), value) ? value : fallback;
}

void AddMissingStartRows(std::span<const MenuItemStart> rows) {
  // The check sees the memory as it was before the call, and the new rows are handed over together
  // at the end.
  std::vector<MenuItemStart> missing;
  for (const MenuItemStart& row : rows)
    if (!CommandMemory().HasRow(row.name)) missing.push_back(row);
  if (!missing.empty()) CommandMemory().AddStartRows(missing);
}

bool AskDimension(const std::string& caption, const std::string& prompt, const std::string& kind,
                  int32_t& n) {
  // The dialog works on a copy, so n changes only after a valid entry.
  int32_t value = n;
  while (true) {
    if (!InputInteger(caption, prompt, value)) return false;
    if (ValidDimension(value)) break;
    ShowWarning("Input Dimension of " + kind + " [1.." + MaxDimensionText() + "].");
  }
  n = value;
  return true;
}

}  // namespace omrex

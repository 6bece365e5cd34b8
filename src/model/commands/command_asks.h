// Helpers shared by the menu handlers: proposals taken from the current objects, the
// texts of the further selectors, the checked fields of multi-field dialogs, and the start
// values of the remembered parameters the handlers add.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/session/dialogs.h"
#include "model/core/records.h"
#include "model/session/command_memory.h"

namespace omrex {

struct SelectorModel;

// The dimension of the current network, or fallback without one.
int32_t NetworkDimensionOr(int32_t fallback);
// The dimension of the current network, else of the current partition, permutation or
// vector, the first that exists; fallback when there is none.
int32_t CurrentDimensionOr(int32_t fallback);
// The objects the further selectors show: none while a selector is hidden.
clu1* SelectedSecondPartition();
clu1* SelectedThirdPartition();
vec* SelectedSecondVector();
// The text of a further selector, empty while it is hidden (its object is then none).
std::string ShownText(const SelectorModel& selector);
// The Hint read as an integer; fallback when it is not one.
int32_t HintInteger(std::string_view item, int32_t fallback);

// Registers start values for items that have no row in the start table yet.
void AddMissingStartRows(std::span<const MenuItemStart> rows);

// The dimension dialog of the object constructors: an integer pre-filled with n, asked
// again after "Input Dimension of " + kind + " [1.." + MaxDimensionText() + "]." while it
// lies outside 1..MissingValue - 2. False on Cancel (n unchanged then).
bool AskDimension(const std::string& caption, const std::string& prompt, const std::string& kind,
                  int32_t& n);

}  // namespace omrex

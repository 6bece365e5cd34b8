// Helpers shared by the menu handlers: the start values of the remembered parameters the
// handlers add. The proposals taken from the current objects, the texts of the further
// selectors and the checked fields of multi-field dialogs are shared with the command
// records (model/commands/command_record.h).
#pragma once

#include <span>

#include "model/commands/command_record.h"
#include "model/session/command_memory.h"
#include "model/session/dialogs.h"

namespace omrex {

// Registers start values for items that have no row in the start table yet.
void AddMissingStartRows(std::span<const MenuItemStart> rows);

}  // namespace omrex

// The coordinate commands as the menu, replay and Repeat Last Command run them
// (coordinates.h has the algorithms).
#pragma once

#include <cstdint>
#include <span>

#include "model/replay/command_record.h"
#include "model/core/records.h"

namespace omrex {

bool GetCoordinate(int32_t which);
bool GetAllCoordinates();
// False, with the menu's warning, when S does not fit N (or, for the radius, has a negative
// value).
bool PutCoordinates(const vec* S, int32_t mode, bool copy);

std::span<const CommandRecord> CoordinateCommands();

}  // namespace omrex

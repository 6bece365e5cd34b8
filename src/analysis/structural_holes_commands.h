// The commands of structural holes (structural_holes.h has the algorithms).
#pragma once

#include <cstdint>
#include <span>

#include "analysis/structural_holes.h"
#include "model/commands/command_record.h"

namespace omrex {

// Structural Holes of the current network: the proportional strength network, the dyadic
// constraint network (current) and the aggregate constraint vector (current; 1 for a vertex
// without lines); STRHOLES log line.
bool StructuralHoles();

std::span<const CommandRecord> StructuralHolesCommands();

}  // namespace omrex

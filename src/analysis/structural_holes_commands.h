// The commands of structural holes (structural_holes.h has the algorithms).
#pragma once

#include <span>

#include "model/replay/command_record.h"
#include "model/core/records.h"

namespace omrex {

// Makes W (a copy of a network) the network of tie strengths described in
// structural_holes.h: edges halved and split into arcs, opposite arcs of value 0 added, every
// relation number 1, multiple arcs summed (in their own report block), loops removed (in
// theirs).
void PrepareTieStrengths(kaz& W);

// Structural Holes of the current network: the proportional strength network, the dyadic
// constraint network (current) and the aggregate constraint vector (current; 1 for a vertex
// without lines); STRHOLES log line.
bool StructuralHoles();

std::span<const CommandRecord> StructuralHolesCommands();

}  // namespace omrex

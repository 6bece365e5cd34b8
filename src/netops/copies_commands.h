// The copies of a network that change it as they copy (Add > Vertices, Transpose,
// Edges->Arcs, Arcs->Edges) as the menu, replay and Repeat Last Command run them. Each works
// in the network command frame (network_command.h): it is given the current network,
// changes it or a copy of it, labels and logs the result.
#pragma once

#include <cstdint>
#include <span>

#include "model/replay/command_record.h"
#include "model/core/records.h"

namespace omrex {

// Add > Vertices: a deep copy of N with k more vertices, always a new network (NCOPY).
// Refused with a warning, nothing made: k < 0; more than 999999997 vertices in all (the
// network reader's words); vertices and lines that do not fit into the memory available.
bool CopyNetworkEnlarged(kaz& N, int32_t k);
// Transpose 1-Mode: every arc turns round; edges stay (TRAN).
bool TransposeNetwork(kaz& N, bool copy);
// Edges->Arcs: every edge becomes two opposite arcs, an edge loop two loop arcs (ETOA).
bool EdgesToArcs(kaz& N, bool copy);
// Arcs->Edges > All: every arc becomes an edge; nothing is merged (ATOE).
bool ArcsToEdges(kaz& N, bool copy);

std::span<const CommandRecord> CopyCommands();

}  // namespace omrex

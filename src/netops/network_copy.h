// Copies of a network: the deep copy that other commands build on, and the command Add >
// Vertices (NCOPY), which copies the current network with further isolated vertices.
#pragma once

#include <cstdint>
#include <span>

#include "model/commands/command_record.h"
#include "model/core/reldecl.h"

namespace omrex {

// Appends a copy of N with k (>= 0) more vertices to NetworkList and makes N name it. The
// copy has its own vertex records (labels and coordinates), sharing only the description
// texts with N; the added vertices are labelled v<number>. No report, label or log line.
void CopyNetworkDeep(kaz& N, int32_t k);

// The command NCOPY: the report block "Copying Network", a deep copy of N with k (>= 0)
// more vertices labelled "<num>. Copy of N<src> [k]  (n)", the log line
// "N <num> NCOPY <src> [k]  (n)". N names the copy, the current network. False (nothing
// made) without a network or for k < 0.
bool CopyNetworkEnlarged(kaz& N, int32_t k);

// The record of NCOPY (the menu item CopyEnlarge1).
std::span<const CommandRecord> NetworkCopyCommands();

}  // namespace omrex

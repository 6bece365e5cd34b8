// The commands that make partitions from a network's connectivity: Bow-Tie (BOWTIE),
// Refine Partition (REFINE) and p-Cliques (PCLIQUES). Each makes a new current partition
// with its label, report and log line.
#pragma once

#include <span>

#include "model/replay/command_record.h"

namespace omrex {

bool BowTie();
// The current partition refined by the strong or weak components of the current network
// inside its classes; "Cannot Refine Partition." when the two differ in size.
bool Refine(bool strong);
// The p-cliques of the current network for the proportion p (the menu asks 0..1; any other
// number is compared as it is).
bool PCliques(double p, bool strong);

std::span<const CommandRecord> BowTieCommands();

}  // namespace omrex

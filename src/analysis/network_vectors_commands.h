// The commands that make vectors of a network as the menu, replay and Repeat Last
// Command run them (network_vectors.h has the algorithms).
#pragma once

#include <cstdint>
#include <span>

#include "model/replay/command_record.h"

namespace omrex {

// Network * Vector: CurrentNetwork's value matrix k times by CurrentVector as a new current
// vector (k is 1 for a 2-mode network). False, with the menu's warning, when the sizes do
// not fit.
bool NetworkTimesVector(int32_t k);
// Centrality > Centers of CurrentNetwork: a new current vector. start and pass are 'w' or 'u'.
bool FindCenters(char start, char pass);

// + Cluster > Diffusion Partition from CurrentCluster with the thresholds of CurrentVector:
// a new current partition. False, with the menu's message, when the objects do not fit.
bool DiffusionPartition();

// Harmonic Function of CurrentVector on CurrentNetwork in direction 0 in, 1 out, 2 all, with
// CurrentPartition and CurrentPermutation: a new current vector. False, with the menu's
// warning, when the objects do not fit.
bool HarmonicFunction(int32_t direction, bool once, bool atEnd);

std::span<const CommandRecord> NetworkVectorCommands();

}  // namespace omrex

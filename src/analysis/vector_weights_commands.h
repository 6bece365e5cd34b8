// The commands that move values between vectors and lines as the menu, replay and
// Repeat Last Command run them (vector_weights.h has the algorithms).
#pragma once

#include <span>

#include "analysis/vector_weights.h"
#include "model/replay/command_record.h"

namespace omrex {

// Network > Create Vector > Get Loops: the loop values of CurrentNetwork as a new current
// vector. False, with a warning, without a network.
bool GetLoops();
// Transform > Put Loops: a loop (edge or arc) of value S[v] at every v with S[v] != 0, in
// CurrentNetwork or a copy. False, with the menu's warning, unless S has n values.
bool PutLoops(const vec* S, bool edges, bool copy);
// Transform > Vector(s) -> Line Values: every line's value from A at its tail and B at its
// head, in CurrentNetwork or a copy. False, with the menu's warning, unless A and B have n
// values.
bool LineValuesFromVectors(const vec* A, const vec* B, EndValueKind kind, bool copy);
// Vector # Network > Input (output false) / Output: a deep copy of CurrentNetwork whose
// columns (input) or rows are multiplied by S; a 1-mode network's edges become two arcs
// first. False, with the menu's warning, when S's size does not fit.
bool VectorTimesNetwork(const vec* S, bool output);
// Remove Lines > Inside Clusters with value > lower / higher than Vector value, in
// CurrentNetwork or a copy. False, with a warning, when C does not fit the network or S's
// size is not C's highest cluster number (999999998 and up ignored).
bool RemoveLinesInsideClustersByVector(const clu1* C, const vec* S, bool lower, bool copy);
// Vector > Make 2-Mode Network > Row / Col: a new current 2-mode network with an edge of
// value S[i] for every positive S[i], from one row vertex (row) or to one column vertex.
bool VectorTo2ModeNetwork(const vec* S, bool row);

std::span<const CommandRecord> VectorWeightCommands();

}  // namespace omrex

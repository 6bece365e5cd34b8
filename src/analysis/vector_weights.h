// Values moved between a vector and the lines of a network: loops, line values from the
// values at the ends, and a vector as a 2-mode network (the commands are in
// vector_weights_commands.cpp).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/commands/command_record.h"
#include "model/core/reldecl.h"

namespace omrex {

// r[v] (1-based) is the sum of the values of the loops at v; 0 without loops. Linear.
std::vector<double> LoopSums(const net1& N);

// How LineValuesFromVectors combines A at the tail t with B at the head h of a line.
enum class EndValueKind : int32_t {
  Add = 1,       // A[t] + B[h]
  Subtract = 2,  // A[t] - B[h], absolute for an edge
  Multiply = 3,  // A[t] * B[h]
  Divide = 4,    // A[t] / B[h]; xDivZero when only B[h] is 0, zeroDivZero when both are
  Min = 5,
  Max = 6,
  Initial = 7,   // A[t]
  Terminal = 8,  // A[h]
};
struct EndValueParams {
  EndValueKind kind = EndValueKind::Add;
  double xDivZero = 999999999.0;
  double zeroDivZero = 999999999.0;
};
// The new value of every line of N in network-ring order (oldest first); an edge's tail is
// its first end. A and B are 1-based and cover 1..n. Linear.
std::vector<double> EndValues(const net1& N, std::span<const double> A,
                              std::span<const double> B, const EndValueParams& params);

// New values of the lines of a 2-mode network with `rows` first-mode vertices, in network-ring
// order: every line joining a row r to a column c (either way round) times S[r] (output) or
// S[c - rows] (input). A line inside one mode keeps its value and is counted in skipped.
// S is 1-based and covers the rows (output) or the columns (input). Linear.
std::vector<double> TwoModeScaledValues(const net1& N, std::span<const double> S, bool output,
                                        int64_t& skipped);

// Marks (1, in network-ring order) the lines of N inside one cluster c of C, 1 <= c <
// 999999998, whose value is below S[c] (lower) or above it; the rest 0. C covers 1..n and S
// 1..the highest such cluster number. Linear.
std::vector<char> LinesBeyondClusterThresholds(const net1& N, std::span<const int32_t> C,
                                               std::span<const double> S, bool lower);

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

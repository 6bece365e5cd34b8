// Values moved between a vector and the lines of a network: loops, line values from the
// values at the ends, and a vector as a 2-mode network (the commands are in
// vector_weights_commands.cpp).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/core/records.h"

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

}  // namespace omrex

// Pathfinder reduction: the lines whose value equals the shortest Minkowski r-length of a
// path between their ends (values read as distances).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/core/records.h"

namespace omrex {

// ---------------------------------------------------------------- algorithm
struct PathfinderParams {
  // The Minkowski parameter: the length of a path is the sum of its values for r = 1, their
  // Euclidean combination for r = 2, (a^r + b^r)^(1/r) step by step otherwise, and the
  // largest value for r = 0 (infinity).
  double r = 0;
  // Called before the round of every intermediate vertex k = 1..n.
  std::function<void(int32_t k)> progress{};
};

// Why Pathfinder refuses a network before it computes anything.
enum class PathfinderRefusal : uint8_t {
  None,
  BadR,          // r below 0 or not a number
  NegativeValue, // a negative value with r other than 0, 1 and 2
  NoMemory,      // the n x n matrix does not fit
};
PathfinderRefusal CheckPathfinder(const net1& N, double r);
// Whether r has a combination of lengths: 0 (infinity) or above; any size above 0 does.
bool PathfinderTakesR(double r);
// The warning of a refusal (empty for None).
std::string PathfinderRefusalText(PathfinderRefusal why, int32_t n);

// Whether each line of N, in network-ring order, survives: its value equals the shortest
// r-length between its tail and head. The distances start at the smallest value of the
// lines of each ordered pair (an edge both ways; RealInfinity without a line), and every
// vertex k in turn may shorten every pair through k; after the round of k the length of k
// to itself is 0, so a loop survives only with value 0. For an undirected network (edges
// only) the matrix stays symmetric. Values are compared exactly, without tolerance.
// O(n^3) time and n * n Doubles; the caller checks CheckPathfinder first.
std::vector<uint8_t> PathfinderSurvivors(const net1& N, const PathfinderParams& p);

}  // namespace omrex

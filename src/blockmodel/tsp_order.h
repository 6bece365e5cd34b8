// Ordering of vertices as a short closed tour through the dense matrix of line values (a
// travelling-salesman heuristic): a best-improvement 3-opt search on a successor array,
// started from a given order and then from random tours. A function of its inputs; the
// command of tsp_commands.cpp makes the permutation, the report and the log line.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "model/core/random.h"
#include "model/core/records.h"

namespace omrex {

struct TspMatrixParams {
  int32_t diagonal = 10000;        // d: a zero diagonal entry becomes this
  int32_t additionalVertices = 0;  // a: artificial vertices joined to all others
  int32_t additionalValue = 10000; // w: the value of their lines
  int32_t zeroValue = 0;           // z: a zero entry off the diagonal becomes this
};

// The m x m matrix (m = n + a), row-major with vertex i's row at (i - 1) * m: the line
// values (arcs at (tail, head), edges both ways, parallel lines added), made symmetric by
// the larger of the two entries, zeros replaced, the artificial rows and columns set.
std::vector<double> TspMatrix(const net1& N, const TspMatrixParams& params);

// The largest m whose matrix is allowed (m^2 doubles).
inline constexpr int64_t kTspMaxMatrixEntries = int64_t{400} * 1000 * 1000;

// How a scan of the 3-opt search finds its best move. Both choose the same move: Plain
// evaluates all of about m^3 / 2 moves; Near follows each vertex's nearest vertices as far as
// a move could still gain the best gain found (for symmetric matrices of finite entries,
// else it scans plainly).
enum class TspScan { Near, Plain };

struct TspParams {
  int32_t repetitions = 1;
  RandomGenerator* random = nullptr;  // required for repetitions above 1
  TspScan scan = TspScan::Near;
  // Threads of the scans, when they share their work (above TspNearParallelMinimum
  // vertices for the near-neighbour scan, 200 for the plain one): 0, every usable CPU; the
  // tour does not depend on it.
  int threads = 0;
  // Each repetition as it starts, and each that found a new minimum with its length.
  std::function<void(int32_t repetition)> progress;
  std::function<void(int32_t repetition, double length)> improved;
  // Asked before each repetition and between the parts of each scan (with the moves made
  // in the repetition and the tour's length): false ends the search there, with the tour in
  // hand counted as the repetition's.
  std::function<bool(int32_t repetition)> goOn;
  std::function<bool(int32_t repetition, int64_t moves, double length)> goOnScanning;
};

struct TspResult {
  std::vector<int32_t> tour;  // [1..m] the best tour found
  double start = 0.0;         // closed length of the starting tour
  double best = 0.0;          // closed length of the best tour
  int32_t repetitions = 0;    // the repetitions run (the last one cut short when stopped)
  bool stopped = false;       // a goOn answered false
};

// Below this many vertices the near-neighbour scan and its lists run on one thread (the
// tour is the same either way; tests lower it to run small searches on many threads).
inline int32_t TspNearParallelMinimum = 4000;

// The closed length of tour[1..m] over M.
double TspTourLength(const std::vector<double>& M, int32_t m, const std::vector<int32_t>& tour);

// Improves tour[1..m] in place by the 3-opt search until a scan finds no gain; returns
// its length. The scans share their work among threads (as TspParams::threads) and keep
// the move the sequential scan would keep: the largest gain, the first of equal gains.
double TspThreeOpt(const std::vector<double>& M, int32_t m, std::vector<int32_t>& tour,
                   TspScan scan = TspScan::Near, int threads = 0);

// The search from start[1..m] (a tour of all m vertices), then from R - 1 random tours.
TspResult TspSearch(const std::vector<double>& M, int32_t m, const std::vector<int32_t>& start,
                    const TspParams& params);

}  // namespace omrex

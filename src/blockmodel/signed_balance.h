// Partitioning of signed networks by structural balance: positive lines belong inside
// clusters, negative lines between them. The error of a partition, and a local search of
// single-vertex moves and two-vertex swaps repeated from random starts that keeps every
// distinct partition of least error. Functions of their inputs: the commands of
// signed_commands.cpp make the objects, the report and the log line.
//
// SignedLines is the compact view of a network's lines that the signed searches share
// (structural and relaxed balance): per vertex its lines to other vertices with their
// values and directions, and its loops apart.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/core/random.h"
#include "model/core/records.h"

namespace omrex {

// ---------------------------------------------------------------- the lines of a network
struct SignedLines {
  struct Entry {
    int32_t other;  // the other end
    double value;
    bool edge;
    bool out;  // leaves the vertex (an arc from it, or an edge)
    bool in;   // enters the vertex (an arc to it, or an edge)
  };
  int32_t n = 0;
  // The lines at v to other vertices are entries[start[v] .. start[v + 1] - 1], in ring
  // order; a line between two vertices is listed at both.
  std::vector<int64_t> start;
  std::vector<Entry> entries;
  // Loops: per vertex the sums of positive values and of the magnitudes of the others,
  // each loop taken with its weight in the block sums (an edge loop twice, an arc once).
  std::vector<double> loopPos, loopNeg;
  // Every loop once with its value and edge flag (for the structural error).
  struct Loop {
    int32_t vertex;
    double value;
    bool edge;
  };
  std::vector<Loop> loops;

  const Entry* begin(int32_t v) const { return entries.data() + start[static_cast<size_t>(v)]; }
  const Entry* end(int32_t v) const { return entries.data() + start[static_cast<size_t>(v) + 1]; }
};
SignedLines BuildSignedLines(const net1& N);

// A partition that the signed searches accept: dimension n, every value in 1..k where k,
// its largest value, is below MissingValue - 1. Returns k, or 0 when it is refused
// (a value below 1 or a missing code), -1 when its size differs from n.
int32_t SignedPartitionClusters(const std::vector<int32_t>& partition, int32_t n);

// ---------------------------------------------------------------- structural balance
// The error of partition p (values 1..k): alpha times the magnitudes of the negative lines
// inside clusters plus (1 - alpha) times the positive lines between clusters, an edge
// counted twice, an arc once, a loop always inside its cluster.
double StructuralBalanceError(const SignedLines& L, const std::vector<int32_t>& p, double alpha);

struct StructuralBalanceParams {
  int32_t repetitions = 1;  // at least 1 (0 is the measurement alone, done by the error)
  int32_t minSize = 1;      // a cluster may lose a member only while it has more than this
  double alpha = 0.5;
  // Solutions of equal error kept at most; further ones are counted, not kept.
  int32_t maxSolutions = 1000;
  RandomGenerator* random = nullptr;  // required
  // Called where the search reseeds (before the random start of each repetition); may be
  // empty.
  std::function<void()> reseed;
  // Called after the first repetition's start is evaluated, with its error, and after
  // each repetition that improved the best error, with the repetition and its error.
  std::function<void(double error)> started;
  std::function<void(int32_t repetition, double error)> improved;
  // Called every ten repetitions with the repetition's number.
  std::function<void(int32_t repetition)> progress;
  // Asked before each repetition from the second: false ends the search there.
  std::function<bool(int32_t repetition)> goOn;
};

struct StructuralBalanceResult {
  int32_t clusters = 0;                           // k
  double best = 0.0;                              // least error found
  std::vector<std::vector<int32_t>> solutions;    // canonical partitions [1..n], first the best
  int64_t notKept = 0;                            // equal-error solutions over maxSolutions
  int32_t repetitions = 0;                        // the repetitions run
  bool stopped = false;                           // goOn ended the search
};

// The local search of moves and swaps from the given partition (values 1..k) and from
// R - 1 random balanced starts. Each try costs the degree of the vertices it moves; a
// failing sweep of swaps tries n^2 pairs.
StructuralBalanceResult StructuralBalanceSearch(const SignedLines& L,
                                                const std::vector<int32_t>& start,
                                                const StructuralBalanceParams& params);

// A random partition of 1..n into k classes of n div k or n div k + 1 members: out[1..n].
void RandomBalancedClasses(std::vector<int32_t>& out, int32_t n, int32_t k,
                           RandomGenerator& random);

}  // namespace omrex

// Breadth-first distances, as functions of the network: from one vertex or from each vertex
// of a cluster (k-Neighbours), the longest of all shortest paths (Info on Diameter) and how
// many ordered pairs lie at each distance (Distribution of Distances). The commands built on
// them are in distances_commands.h.
//
// Every search walks the network's adjacency index (adjacency_index.h) in ring order with a
// first-in first-out queue held in an array: no recursion, and nothing allocated per step.
// Every line counts one step. Unreached vertices get Unreached (MissingValue - 1).
//
// The searches from many start vertices (diameter, distribution) run the starts on every
// core; each thread has its own arrays and counts, and the results are combined in the
// order of the starts, so they are the same whatever the number of threads.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/core/constants.h"

namespace omrex {

class AdjacencyIndex;

inline constexpr int32_t Unreached = MissingValue - 1;

// dist[1..n] := the steps from start along the lines that fit mode (0 in, 1 out, anything
// else all lines; edges fit every mode), at most maxDistance steps when maxDistance > 0;
// Unreached for the other vertices. dist must hold n + 1 entries; start in 1..n.
void BreadthFirstDistances(const AdjacencyIndex& index, int32_t start, uint8_t mode,
                           int32_t maxDistance, std::span<int32_t> dist);

// Searches along out-lines (arcs from tail to head, edges both ways) from a sequence of
// start vertices, keeping the first start, in the order the starts come, whose search
// reaches a distance strictly greater than every start before it, with the vertex its
// search dequeued last; and, when asked, how many ordered pairs lie at each distance.
// Run may be called again with the next starts; the results carry over. The starts are
// searched 64 at a time, a bit each, on every core: each step of a group costs a pass over
// the out-lines of what that step reached, O(vertices + lines) per group and step.
class EccentricitySearch {
 public:
  EccentricitySearch(const AdjacencyIndex& index, bool countPairs);
  ~EccentricitySearch();
  EccentricitySearch(const EccentricitySearch&) = delete;
  EccentricitySearch& operator=(const EccentricitySearch&) = delete;

  // Searches from each start (vertices 1..n) in turn.
  void Run(std::span<const int32_t> starts);

  // The largest distance found so far (-MissingValue before any start), the start that
  // first reached it and the vertex its search dequeued last.
  int32_t largest() const { return largest_; }
  int32_t from() const { return from_; }
  int32_t to() const { return to_; }
  // Ordered pairs at distance d in counts()[d] (d >= 1; [0] unused), for the starts run.
  const std::vector<uint64_t>& counts() const { return counts_; }

 private:
  struct Worker;
  const AdjacencyIndex& index_;
  bool countPairs_;
  std::vector<Worker*> workers_;
  std::vector<int64_t> outStart_;  // the out-lines of v: outEnd_[outStart_[v] .. outStart_[v + 1])
  std::vector<int32_t> outEnd_;
  int32_t largest_ = -MissingValue;
  int32_t from_ = 0;
  int32_t to_ = 0;
  std::vector<uint64_t> counts_;
};

}  // namespace omrex

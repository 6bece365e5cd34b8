// Acyclic networks: the topological order test, depths along a topological order, the
// earliest and latest times of the critical path method, and the commands Depth Partition,
// Topological Ordering, Select First Vertices and Select Last Vertices.
//
// Every routine works on CurrentNetwork and is linear in vertices plus lines. Lines are
// followed from tail to head; an edge runs both ways and a loop is a cycle, so a network
// with either is never acyclic.
#pragma once

#include <cstdint>
#include <vector>

#include "model/core/reldecl.h"

namespace omrex {

// Kahn's algorithm: order[1..k] := the vertices in topological order, the candidates taken
// first in, first out, sources in increasing vertex number. order is resized to n + 1.
// True when every vertex was placed (k = n); an empty network is acyclic. False without a
// current network.
bool TopologicalSortOk(std::vector<int32_t>& order);

// depth[v] := the depth of v along order[1..n] of N: sources 1, every other vertex one
// deeper than its deepest predecessor. Returns the largest depth, -MissingValue for a
// network without vertices. Entries of order outside 1..n are skipped.
int32_t LongestPathDepth(const net1* N, const std::vector<int32_t>& order,
                         std::vector<int32_t>& depth);

// Results of CriticalPathTimes; arrays are 1-based.
struct CriticalPathResult {
  std::vector<double> earliest;  // E
  std::vector<double> latest;    // L
  // After a successful call: the rank of v among the critical vertices (1..criticalCount),
  // 0 for the others.
  std::vector<int32_t> work;
  int32_t criticalCount = 0;
};
// Earliest and latest times of every vertex, a line lasting LineWeight(useValues, line).
// Critical vertices are ranked first the final vertices whose earliest time is the largest
// (in decreasing vertex number), then in the order the backward pass completes them.
// False when the network is not acyclic: earliest and work then hold partial values and
// latest and criticalCount are untouched.
bool CriticalPathTimes(CriticalPathResult& result, bool useValues);

// Depth Partition of an acyclic network: a new partition of depths (partition points at
// it), ReportedConstants[1] := the depth, the DEP log line. Returns the largest depth, 0
// when the network is not acyclic (nothing is created; the caller shows the message).
int32_t DepthPartition(kazclu& partition);

// Topological Ordering: a new current permutation whose i-th value is the i-th vertex of
// the order, and the TOPSORT log line. False when the network is not acyclic.
bool TopologicalOrdering();

// Select First Vertices / Select Last Vertices: a new current partition numbering the
// vertices without in-lines (without out-lines) 1, 2, 3, ... in vertex order, 0 elsewhere;
// an edge is both. No acyclicity test. SELSOURCES / SELSINKS log lines.
void SelectSources();
void SelectSinks();

}  // namespace omrex

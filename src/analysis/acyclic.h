// Acyclic networks: the topological order test, depths along a topological order, the
// earliest and latest times of the critical path method and the first and last vertices,
// as functions of the network (the commands are in acyclic_commands.cpp).
//
// Every routine is linear in vertices plus lines and walks the network's adjacency index
// (adjacency_index.h) in ring order. Lines are followed from tail to head; an edge runs both
// ways and a loop is a cycle, so a network with either is never acyclic.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/core/records.h"

namespace omrex {

// Kahn's algorithm: order[1..k] := the vertices in topological order, the candidates taken
// first in, first out, sources in increasing vertex number. order is resized to n + 1.
// True when every vertex was placed (k = n); an empty network is acyclic. False without a
// network whose rings do not cover its vertices.
bool TopologicalSortOk(const net1& N, std::vector<int32_t>& order);
// The same on N with every line reversed: in-lines are followed instead of out-lines, and
// the first candidates are the vertices without out-lines.
bool TopologicalSortOkReversed(const net1& N, std::vector<int32_t>& order);

// depth[v] := the depth of v along order[1..n] of N: sources 1, every other vertex one
// deeper than its deepest predecessor. Returns the largest depth, -MissingValue for a
// network without vertices. Entries of order outside 1..n are skipped.
int32_t LongestPathDepth(const net1& N, const std::vector<int32_t>& order,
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
bool CriticalPathTimes(const net1& N, CriticalPathResult& result, bool useValues);
// The same with line id's duration values[id] (values covers N's pool slots) in place of
// the line's own value.
bool CriticalPathTimes(const net1& N, CriticalPathResult& result, std::span<const double> values);

// The first (sources) or last vertices: classes[v] numbers the vertices without in-lines
// (without out-lines) 1, 2, 3, ... in vertex order, 0 elsewhere; an edge is both in and out.
// No acyclicity test.
std::vector<int32_t> EndVertexClasses(const net1& N, bool sources);

}  // namespace omrex

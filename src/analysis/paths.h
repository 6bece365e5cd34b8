// Shortest paths between two vertices, as functions of the network, and the vertices that
// lie on some walk between two vertices (VerticesBetween). The commands that extract them,
// One Shortest Path, All Shortest Paths and Walks with Limited Length (SHP, SHPA), are in
// paths_commands.h.
//
// Searches follow out-lines (arcs from tail to head, edges both ways) of the network's
// adjacency index in ring order; the backward search of all shortest paths follows
// in-lines. A line is 1 long when lines are counted, its value when values are. Counting
// lines is a breadth-first search; summing values takes the candidate of smallest distance
// first, the earliest inserted among equals (a heap keyed by distance and insertion number,
// whose entries keep their place when their distance falls). Values mode refuses a
// negative line value the search meets. Each search is O((vertices + lines) log vertices)
// at most, with no recursion.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/core/records.h"

namespace omrex {

struct PathEnds {
  int32_t from = 0;
  int32_t to = 0;
  bool useValues = false;  // sum line values; else count lines
};

enum class PathOutcome : uint8_t {
  Reached,
  Unreached,      // no path (or an end outside the network)
  NegativeValue,  // values mode met a line of negative value
};

// One shortest path from from to to: the first found when lines are counted, the one
// through the earlier candidates among equal sums when values are.
struct ShortestPathResult {
  PathOutcome outcome = PathOutcome::Unreached;
  double distance = 0.0;
  std::vector<int32_t> vertices;      // from first, to last
  std::vector<const lines*> path;     // path[i] joins vertices[i] and vertices[i + 1]
};
ShortestPathResult FindShortestPath(const net1& N, const PathEnds& ends);

// All shortest paths (maxLength <= 0), or all walks from from to to no longer than
// maxLength: the vertices and lines on them. A vertex is kept when its distances from from
// and to to (both above EpsilonE4) sum to at most the limit (plus EpsilonE4); from gets new
// number 1, the kept vertices 2, 3, ... in vertex order and to the last. The lines kept are
// those between kept vertices that lie on such a walk, in the order of the line ring.
struct AllPathsResult {
  PathOutcome outcome = PathOutcome::Unreached;
  double distance = 0.0;            // from from to to
  double maxLength = 0.0;           // the limit used: the distance when none was given
  std::vector<int32_t> newNumber;   // [1..n]: 0 for a vertex not kept
  std::vector<int32_t> vertices;    // the kept vertices by new number ([0] unused)
  std::vector<const lines*> kept;   // in the order of the line ring
};
AllPathsResult FindAllShortestPaths(const net1& N, const PathEnds& ends, double maxLength);

// Marks with 1 every vertex on some walk from from to to: reached from from along out-lines
// without going on beyond to, and reaching to along in-lines without going on beyond from.
// marks (n + 1 entries, [1..n] cleared to 0 by the caller) first gets the vertices reached
// from from; true when to is among them, and then only the vertices of both searches keep
// their mark.
bool VerticesBetween(const net1& N, std::span<int32_t> marks, int32_t from, int32_t to);

}  // namespace omrex

// Numberings and colourings of the vertices of a network: depth-first and breadth-first
// search numbers, the Cuthill-McKee order, the core-and-degree order, Becker's heuristic
// for the linear ordering problem and first-fit colourings.
//
// The algorithms are functions of the network (walked on its adjacency index) and their
// parameters; the commands (numberings_commands.h) make the permutations and partitions,
// report, label and log.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "model/core/random.h"
#include "model/core/records.h"

namespace omrex {

// ---------------------------------------------------------------- algorithms
enum class SearchKind : uint8_t { DepthFirst = 1, BreadthFirst = 2 };

// The rank of every vertex in a search ([1..n]): roots tried in increasing vertex number,
// the lines at a vertex taken in insertion order (oldest first), out-lines and edges in
// mode 1 (strong), every line in mode 2 (weak). Depth-first numbers a vertex when it is
// first reached and descends at once; breadth-first numbers the unnumbered neighbours of
// the vertex taken from its queue. Iterative, linear in vertices plus lines.
std::vector<int32_t> SearchNumbers(const net1& N, SearchKind kind, uint8_t mode);

// The Cuthill-McKee order ([1..n], position k holds the vertex numbered k): a breadth-first
// search in which the unnumbered neighbours of a vertex are numbered by increasing degree
// (all lines, the degree counting rule), neighbours of equal degree the later met first.
// The first component starts at start (1..n); start 0 and every further component start
// at the c-th unnumbered vertex, c drawn from random among the unnumbered ones.
// O(lines + n log n).
std::vector<int32_t> CuthillMcKeeOrder(const net1& N, int32_t start, RandomGenerator& random);

// First-fit colouring: takes the vertices in the given order (order[1..n], a permutation)
// and gives every vertex whose colour C[v] is 0 the smallest colour 1..n that no
// neighbour has (neighbours' colours outside 1..n are ignored; never above n). Returns
// the largest colour in C afterwards (at least 1). Linear in vertices plus lines.
int32_t GreedyColoring(const net1& N, std::span<const int32_t> order, std::vector<int32_t>& C);

// The first two neighbours of one colour in C (a loop at a coloured vertex counts), vertices
// in increasing order and their lines in ring order; u = 0 when there is none.
struct ColoringConflict {
  int32_t u = 0;
  int32_t v = 0;
};
ColoringConflict FindColoringConflict(const net1& N, const std::vector<int32_t>& C);

// The vertices by decreasing core (all lines) * (d + 1) + key, key the lines at the vertex
// (parallel lines and loops once each) whose other end lies in an equal or higher core and
// d the largest key; ties in the order of the heap sort. order[1..n].
std::vector<int32_t> CoreDegreeOrder(const net1& N,
                                     const std::function<void(double)>& progress = {});

// Becker's heuristic on a directed network: while vertices remain, every remaining source
// (no in-lines from remaining vertices) is placed, in increasing number; without a source
// the vertex with the largest ratio of out- to in-lines (the smallest number among equal
// ratios). The degrees of the remaining vertices fall as their neighbours are placed. Gives
// the same order as walking the remaining vertices once per step, in O(lines log n).
struct BeckerResult {
  std::vector<int32_t> order;  // [1..n]
  int32_t iterations = 0;
};
BeckerResult BeckerOrder(const net1& N, const std::function<void(double)>& progress = {});

}  // namespace omrex

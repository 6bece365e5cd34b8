// Sums and extremes over the neighbours of every vertex or over the values of the lines at
// it (the commands are in neighbour_sums_commands.cpp).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/core/records.h"

namespace omrex {

enum class NeighbourFold : uint8_t { Sum, Min, Max };

struct NeighbourParams {
  NeighbourFold fold = NeighbourFold::Sum;
  uint8_t mode = 2;            // ModeIn, ModeOut, anything else all lines
  bool neighbours = true;      // the vector at the other ends; false: the line values
  bool includeVertex = false;  // the vertex's own value joins its neighbourhood
};

// r[v] (1-based, r[0] = 0) for every vertex v of N: the sum, minimum or maximum over the
// lines at v in the mode of S[u] (u the line's other end) or of the line's value. An edge
// counts at both ends in every mode, a loop once. Sums start at 0, extremes at S[v] when
// the vertex is included, else at +-999999999; a line-value extreme still at +-999999999
// becomes 0. Missing values are ordinary numbers. S (1-based) must cover 1..n when
// neighbours or includeVertex. Linear. Walks the adjacency index (built first when N has
// none); on a network of AdjacencyIndex::threadedFrom lines or more, threads share the
// vertices, each vertex folded by one thread in ring order, so the result does not depend on
// their number. The line-value forms first copy the values into an array by line id
// (8 bytes a line slot, freed on return).
std::vector<double> NeighbourValues(const net1& N, std::span<const double> S,
                                    const NeighbourParams& params);

}  // namespace omrex

// Network centralities: betweenness, closeness, proximity prestige and Laplacian centrality
// of every vertex, as functions of the network (the commands of Network > Create Vector >
// Centrality that make them vectors are in centralities_commands.h).
//
// Betweenness, closeness and proximity prestige run one breadth-first search per source
// vertex on the network's adjacency index, O(n·(n + m)) in all. The sources run in blocks
// on every core (RunOrderedBlocks, model/core/ordered_blocks.h): each thread has its own
// arrays; the betweenness sums of a block of sources are added in the order of the sources,
// and the blocks' sums in the order of the blocks, so the values are the same whatever the
// number of threads.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/core/records.h"

namespace omrex {

// How a computation over all sources runs: on `threads` threads (0: one per core), calling
// progress(sources done) now and then on the calling thread; the sources done are always a
// first stretch 1..done of the vertices.
struct CentralityRun {
  int threads = 0;
  std::function<void(int64_t done)> progress;
};

// Betweenness of every vertex (entry 0 unused), not normalised: the sum over sources s of
// the dependency of s on w (s != w), by Brandes' accumulation along out-lines (arcs from
// tail to head, edges both ways). Every line is a step, so parallel lines count as separate
// shortest paths. Path counts are doubles; a source whose counts outgrow them (layered
// networks with more than 10^308 shortest paths) is counted again in long double.
std::vector<double> BetweennessSums(const net1& N, const CentralityRun& run = {});

// Breadth-first distances from every source along the lines that fit mode (0 in: the
// distances from the other vertices to the source; 1 out; anything else all lines).
struct ClosenessSums {
  std::vector<int32_t> reached;    // vertices at distance > 0 from the source (entry 0 unused)
  std::vector<double> distances;   // the sum of their distances
  bool connected = true;           // every source reached every vertex
};
ClosenessSums ComputeClosenessSums(const net1& N, uint8_t mode, const CentralityRun& run = {});

// The domain of every vertex: the vertices at distance 1..maxDistance from it along the
// lines that fit mode (no limit when maxDistance <= 0), their number and the sum of their
// distances.
struct ProximityDomains {
  std::vector<int32_t> size;       // entry 0 unused
  std::vector<double> distances;
};
ProximityDomains ComputeProximityDomains(const net1& N, uint8_t mode, int32_t maxDistance,
                                         const CentralityRun& run = {});

// Laplacian centrality d + d² + 2·(sum of the degrees of the other ends of the lines at the
// vertex), with the degrees of LineDegrees in mode (a loop adds the vertex's own degree once).
std::vector<double> LaplacianCentralities(const net1& N, uint8_t mode);

}  // namespace omrex

// Network centralities: betweenness, closeness, proximity prestige and Laplacian centrality
// of every vertex, as functions of the network, and the commands that make them vectors
// (Network > Create Vector > Centrality).
//
// Betweenness, closeness and proximity prestige run one breadth-first search per source
// vertex on the network's adjacency index, O(n·(n + m)) in all. The sources run on every
// core (centralities_parallel.h): each thread has its own arrays; the betweenness sums of a
// block of sources are added in the order of the sources, and the blocks' sums in the order
// of the blocks, so the values are the same whatever the number of threads.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "model/commands/command_record.h"
#include "model/core/reldecl.h"
#ifndef OMREX_ALGORITHM
#include "model/commands/log_fields.h"
#include "model/replay/replay_record.h"
#endif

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

#ifndef OMREX_ALGORITHM
// ---------------------------------------------------------------- commands
// The log line of a measure made from a network, with its integer parameters in brackets
// when it has any: "<letter> <result> <keyword> <network>[ [a,b,...]] (<n>)".
struct MeasureLog {
  char letter = 'V';
  std::string keyword;
  int32_t result = 0;
  int32_t network = 0;
  std::vector<int32_t> args;
  int32_t dimension = 0;

  static constexpr auto kFields = LogFields(
      fields::Head(&MeasureLog::letter, &MeasureLog::result, &MeasureLog::keyword),
      fields::Int(&MeasureLog::network),
      fields::IntsAndDim(&MeasureLog::args, &MeasureLog::dimension, true));
  OMREX_LOG_FIELDS(MeasureLog);
  static std::vector<MeasureLog> Samples();
  // The parameter k (0 when the line has fewer).
  int32_t Arg(size_t k) const { return k < args.size() ? args[k] : 0; }
  static constexpr LogObject<MeasureLog> kObjects[] = {{'N', &MeasureLog::network}};
};

// Betweenness of the current network: a new current vector, divided by (n - 1)(n - 2) when
// n > 2, the betweenness centralization in the report and in ReportedConstants[1]
// (-MissingValue otherwise); BETWEEN log line.
bool BetweennessCentrality();
// Closeness in direction 0 (Input), 1 (Output) or 2 (All): a new current vector
// r(r + 1) / (n·sum of distances); the centralization of a connected network with at least
// three vertices, otherwise the report says why there is none; CLOSE log line.
bool ClosenessCentrality(uint8_t direction);
// Proximity prestige in direction 0, 1 or 2 within maxDistance (0: no limit): a new current
// partition of domain sizes, then vectors of normalised domain sizes, average distances and
// proximity prestige (current); INFLDOM log line. A network of fewer than two vertices is
// refused (nothing is made).
bool ProximityPrestige(uint8_t direction, int32_t maxDistance);
// Laplacian centrality of the current network in the direction (0 in, 1 out, else all): a
// new current vector; LAPLACE log line.
bool LaplacianCentrality(uint8_t direction);

// The records of these commands.
std::span<const CommandRecord> CentralityCommands();

#endif  // OMREX_ALGORITHM

}  // namespace omrex

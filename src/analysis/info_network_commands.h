// The Info reports on the current network: general information (INFONET), the rank of a
// line by its value (INFOLINERANK), topological indices (NETINDICES1) and the report on
// an acyclic network (NETINDICES). Each opens an Info report block, stores its scalars in
// ReportedConstants and writes one log line; none creates an object.
#pragma once

#include <cstdint>
#include <span>

#include "model/replay/command_record.h"
#include "model/commands/info_objects.h"  // AskHighLow

namespace omrex {

// Counts of vertices, arcs, edges, loops and multiple lines, the densities and the average
// degree; with k > 0 the lines of the k highest values (k < 0: the |k| lowest) from rank
// start on. start = AskHighLow asks k and start first; Cancel ends without output. False
// without a current network or on Cancel. O(m log m) with a listing, linear otherwise.
bool InfoNetwork(int32_t k, int32_t start);

// Lists the ranks (in the descending order of line values) of the lines from `from` to
// `to` (an edge in either direction). Without such a line the warning "Line from ... does
// not exist." and no log line; the result is then false. O(m log m).
struct LineRankQuery {
  int32_t from = 0;
  int32_t to = 0;
};
bool InfoLineRank(const LineRankQuery& line);

// Zagreb indices M1 and M2, the Randic index and the Platt index of the current network
// (every line once, a loop adds 2 to its vertex).
bool InfoNetworkIndices();

// Sources, sinks, the largest degrees, the weak components and, for out-degrees at most 2,
// the relinking index of an acyclic network. On a network with a cycle (any edge or loop
// is one) the warning "Network is not acyclic." and no report; the result is then false.
bool InfoAcyclicNetwork();

std::span<const CommandRecord> NetworkInfoCommands();

}  // namespace omrex

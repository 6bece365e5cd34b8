// Maximum flows with line values as capacities, between two vertices or between all pairs of
// the vertices of a cluster (Network > Create New Network > SubNetwork with Flows).
//
// The flow is found by augmenting paths, each the path of a breadth-first search in the
// residual network: edges count as two opposite arcs, a path carries its smallest remaining
// capacity (or one unit when values on lines are forgotten), and every use of a line opens
// or widens the residual line back. The residual network is held in arrays whose order of
// lines at each vertex is that of the network copies the search is defined on (the line
// added last at a vertex comes first, then the others as they were added), so the paths,
// and with them the lines that carry flow, are those of that definition.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "model/core/records.h"

namespace omrex {

// Capacities must be numbers from 0 to RealInfinity, and whole numbers when values on lines
// are forgotten (each path then carries one unit, which a fraction would never use up).
// Returns the warning for N's lines, empty when they are fit.
std::string CapacityWarning(const net1& N, bool linesMode);

// A line of the arc network that carries flow: its ends (tail to head), the source line
// it comes from (its id in N's line pool) and the flow.
struct CarriedFlow {
  int32_t tail = 0;
  int32_t head = 0;
  uint32_t line = 0;
  double flow = 0;
  bool operator==(const CarriedFlow&) const = default;
};

struct PairFlowResult {
  double flow = 0;
  std::vector<uint8_t> onPath;       // [1..n] 1 for a vertex met by an augmenting path
  std::vector<CarriedFlow> carried;  // in the order of the arc network, |flow| > EpsilonE4
};

// The maximum flow from source to sink (1..n, different; CapacityWarning empty). Each
// augmentation costs a breadth-first search; with forgotten values a path is used as many
// times in one step as its lines allow while no residual line has to be opened, which is
// what one-unit steps would do.
PairFlowResult ComputeMaximumFlow(const net1& N, int32_t source, int32_t sink, bool linesMode);

// The flow between two members of a cluster, given by their places in the member list.
struct ClusterFlow {
  int32_t from = 0;
  int32_t to = 0;
  double flow = 0;
};

// The positive maximum flows between the members (vertices 1..n): when every line is an
// edge, from each member to the members after it; otherwise from each member to every
// member (itself giving 0). The residual network goes back to the capacities between pairs
// and keeps the residual lines it opened, with nothing left on them. progress(done) is
// called before each source with the number of sources done.
std::vector<ClusterFlow> ComputeClusterFlows(const net1& N, std::span<const int32_t> members,
                                             bool linesMode,
                                             const std::function<void(int32_t)>& progress = {});

// True when no line of N is an arc (so also for a network without lines).
bool OnlyEdges(const net1& N);

}  // namespace omrex

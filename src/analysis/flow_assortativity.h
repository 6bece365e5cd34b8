// Probabilistic flow through an acyclic network and the assortativity of a network by
// vectors (the commands are in flow_assortativity_commands.cpp).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/core/records.h"

namespace omrex {

// A random walker starts at a source chosen uniformly (the vertices without input lines)
// and leaves every vertex by an output line chosen uniformly: visit[v] (1-based) is the
// probability that it visits v, lineUse[k] that it uses the k-th line of the network ring
// (oldest first). The visits of the sinks sum to 1. An edge is an input and an output line
// at both ends. False when N is not acyclic. Linear.
struct ProbabilisticFlowResult {
  std::vector<double> visit;
  std::vector<double> lineUse;
};
bool ComputeProbabilisticFlow(const net1& N, ProbabilisticFlowResult& r);

// The correlation of A at the initial ends of the lines with B at their terminal ends
// (an edge gives both pairs); a pair with a value of 999999998 or more counts only when
// ignoreMissing. False when there is no pair or no spread on either side.
bool VectorAssortativity(const net1& N, std::span<const double> A, std::span<const double> B,
                         bool ignoreMissing, double& r);

}  // namespace omrex

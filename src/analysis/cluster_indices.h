// Cluster indices of a network by a partition of its vertices, and the matching of vertex
// labels between two networks: the internal and external extreme line values of every
// cluster, the E-I index and the signed E-I indices, and for every vertex the number of
// the vertex with the same label in the other network.
//
// The pure functions walk the adjacency index and return their totals; the commands
// (cluster_indices_commands.cpp) make the objects, report and log lines. Each is linear in
// the network, apart from the label matching (n log n by the sort of labels).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/core/records.h"

namespace omrex {

// Internal (both ends in cluster c) and external (ends in different clusters; both
// clusters take the value) extremes per cluster 1..k, indices 0 unused. Clusters without
// such a line keep RealInfinity (min) or -RealInfinity (max); a network without lines
// leaves both at 0. classes[1..n] must lie in 1..k.
struct ClusterExtremes {
  std::vector<double> internal;
  std::vector<double> external;
};
ClusterExtremes InternalExternalExtremes(const net1& N, const std::vector<int32_t>& classes,
                                         int32_t k, bool useMin);

// Internal and external totals: 1 per line (unweighted) or the line values.
struct EITotals {
  double internal = 0.0;
  double external = 0.0;
};
EITotals EITotalsOf(const net1& N, const std::vector<int32_t>& classes, bool unweighted);

// Positive lines (value above 0) and the others (negative; |value| when weighted).
struct SignedEITotals {
  EITotals positive;
  EITotals negative;
};
SignedEITotals SignedEITotalsOf(const net1& N, const std::vector<int32_t>& classes,
                                bool unweighted);

// (E - I) / (E + I), MissingValue when E + I is not above 0.
double EIIndexValue(const EITotals& t);

// For every vertex of A the vertex of B with the same label (0 when none), and back.
// duplicate: 0 when the labels of both networks are unique, 1 when A has equal labels,
// 2 when B has (then the positions are empty).
struct LabelMatches {
  int32_t duplicate = 0;
  std::vector<int32_t> inB;  // [1..nA]
  std::vector<int32_t> inA;  // [1..nB]
  int64_t matches = 0;
  bool sortedA = false;  // the labels were in order already
  bool sortedB = false;
};
LabelMatches MatchLabels(const net1& A, const net1& B);

}  // namespace omrex

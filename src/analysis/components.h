// Strong and weak components of the current network and the periodic classes of its
// strong components.
//
// The traversal is Tarjan's strong-component search made iterative: an explicit stack of
// (child, line) pairs replaces the recursion, so paths of millions of vertices cost no
// call depth. Every routine here is linear in vertices plus lines.
#pragma once

#include <cstdint>
#include <vector>

#include "model/core/reldecl.h"

namespace omrex {

// Component kinds, passed to the line iterators as their direction mode.
inline constexpr uint8_t StrongComponents = 1;  // lines from tail to head, edges both ways
inline constexpr uint8_t WeakComponents = 2;    // every line both ways

// Numbers the components of CurrentNetwork into values[1..n] (resized when shorter):
// components of at least minSize vertices get 1, 2, ... in the order they complete
// (roots tried in increasing vertex number, lines in ring order); smaller ones get 0.
// largest receives the size of the largest accepted component (0 when none). Returns the
// number of accepted components. No report block, object or log line; with showProgress
// a progress line at most every 10 seconds, and above 1000000 vertices always the final
// line "100.00% finished.". Without a current network: 0, values untouched.
int32_t ComputeComponents(std::vector<int32_t>& values, uint8_t kind, int32_t minSize,
                          bool showProgress, int32_t& largest);

// The Strong (kind 1) or Weak (kind 2) Components command: a new partition in
// PartitionList (partition points at it), the count and the largest size in the report
// and in ReportedConstants[1..3], and with writeLog the COMP log line. Strong components
// are renumbered by their first vertex. Returns the number of components (0 without a
// current network, when nothing is created).
int32_t Components(kazclu& partition, uint8_t kind, int32_t minSize, bool writeLog);

// Fills CurrentPartition (which must have the network's dimension) with the periodic
// classes of the strong components of at least minSize vertices: a component of period t
// (the gcd of its cycle lengths) owns t consecutive class numbers, its vertices split by
// their breadth-first distance from the component's root modulo t. componentOf[v]
// receives the first class number of v's component (0 for rejected ones). Returns the
// number of classes; 0 when there is no current network or the partition does not fit.
int32_t ComputePeriodicComponents(std::vector<int32_t>& componentOf, int32_t minSize);

// The Strong-Periodic Components command: a new current partition, ReportedConstants[1],
// the COMPPER log line. Returns the number of classes.
int32_t PeriodicStrongComponents(int32_t minSize);

}  // namespace omrex

// Strong and weak components of a network and the periodic classes of its strong
// components, as functions of the network: no current objects, no report, object or log
// line (the commands of components_commands.cpp make those).
//
// Strong components come from Tarjan's search made iterative, walking the network's
// adjacency index (adjacency_index.h) in ring order: an explicit stack of (vertex, place
// among its lines) pairs replaces the recursion, so paths of millions of vertices cost no
// call depth. Weak components come from union-find over the lines, which numbers them as
// the search would. Every routine here is linear in vertices plus lines.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "model/core/records.h"

namespace omrex {

// Which lines join a component, passed to the line iterators as their direction mode.
enum class ComponentKind : uint8_t {
  Strong = 1,  // lines from tail to head, edges both ways
  Weak = 2,    // every line both ways
};

// Called now and then during a long search with the share of roots tried, in percent.
using ProgressCallback = std::function<void(double percent)>;

struct ComponentParams {
  ComponentKind kind = ComponentKind::Weak;
  int32_t minSize = 1;        // smaller components get class 0
  ProgressCallback progress;  // may be empty
};

struct ComponentResult {
  std::vector<int32_t> classes;  // [1..n]; [0] unused
  int32_t count = 0;             // accepted components
  int32_t largest = 0;           // size of the largest accepted one (0 when none)
};

// Components of at least minSize vertices get 1, 2, ... in the order they complete (roots
// tried in increasing vertex number, lines in ring order); weak components complete at
// their smallest vertex, so they are numbered in that order.
ComponentResult ComputeComponents(const net1& N, const ComponentParams& params);

struct PeriodicResult {
  std::vector<int32_t> classes;      // [1..n] the class of each vertex, 0 in rejected ones
  std::vector<int32_t> componentOf;  // [1..n] the first class number of v's component
  int32_t count = 0;                 // classes
};

// The periodic classes of the strong components of at least minSize vertices: a component
// of period t (the gcd of its cycle lengths) owns t consecutive class numbers, its vertices
// split by their breadth-first distance from the component's root modulo t.
PeriodicResult ComputePeriodicComponents(const net1& N, int32_t minSize,
                                         const ProgressCallback& progress = {});

}  // namespace omrex

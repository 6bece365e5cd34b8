// The counts behind the Info reports on a network: lines by kind, loops and multiple lines,
// the ranks of lines by value, topological indices, and the figures of an acyclic network.
// The commands that report them are in info_network_commands.h.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "model/core/network.h"
#include "model/core/records.h"
#include "model/core/sorting.h"

namespace omrex {

// The values of N's lines in network-ring order. The lines are put in descending order of
// value by the heap sort of SortValuedLines, unless they already are in it.
class RingValues {
 public:
  std::vector<double> values;
  bool descending = true;

  // Where the ring follows the pool (as after a read), in one sequential pass over the
  // pool, which also tells so; otherwise by a walk of the ring. Each line is also passed to
  // each(line) in the pass over the pool.
  explicit RingValues(const net1* N);
  template <class Each>
  RingValues(const net1* N, Each&& each) : N_(N) {
    values.reserve(static_cast<size_t>(N->pool.liveCount()));
    if (N->l) {
      const lines* previous = N->l;  // the newest line: its successor is the oldest
      follows_ = true;
      N->pool.forEachSlot([&](uint32_t, const lines* l) {
        if (l->i < 1) {  // a free record
          gaps_ = true;
          return;
        }
        follows_ = follows_ && previous->nextl == l;
        previous = l;
        values.push_back(l->val);
        each(l);
      });
      follows_ = follows_ && previous == N->l;
    }
    if (!follows_) {
      values.clear();
      ForEachLine(N, [&](const lines* l) { values.push_back(l->val); });
    }
    for (size_t i = 1; i < values.size() && descending; ++i)
      descending = values[i - 1] >= values[i];
  }
  // The ring positions of the first count places of that order (lowest: of the last count
  // places, the last first).
  std::vector<uint32_t> places(int64_t count, bool lowest) const;
  // The lines at the given ring positions, in the order given.
  std::vector<const lines*> linesAt(std::span<const uint32_t> positions) const;

 private:
  const net1* N_;
  bool follows_ = false;  // the ring visits the pool's live records in slot order
  bool gaps_ = false;     // some slot holds a free record
};

// Arcs counted at their tails, edges at both ends (half each, a loop edge once with both
// halves); a second out-line of a vertex to the same other end, of the same kind, is
// multiple.
struct NetworkLineCounts {
  int64_t arcs = 0, arcs1 = 0, arcLoops = 0, multipleArcs = 0;  // arcs1: of value 1
  double edges = 0, edges1 = 0, edgeLoops = 0, multipleEdges = 0;
};
// The counts of N in one pass over the lines and one over the adjacency index (large
// networks on a few threads). With ring given and N not empty, *ring gets N's RingValues
// from the same pass.
NetworkLineCounts CountNetworkLines(const net1& N, std::optional<RingValues>* ring = nullptr);

// The ranks (1 the largest value, in the order of RingValues) of the lines from `from` to
// `to` (an edge in either direction), rank order, and the number of lines. O(m log m).
struct LineRanks {
  int64_t total = 0;
  std::vector<std::pair<int64_t, const lines*>> ranked;
};
LineRanks RanksOfLine(const net1& N, int32_t from, int32_t to);

// Zagreb indices M1 and M2, the Randic index Xr (every line once, a loop adds 2 to its
// vertex), the number of lines m and n ln n.
struct NetworkIndices {
  int64_t m = 0, M1 = 0, M2 = 0;
  double Xr = 0, nlnn = 0;
};
NetworkIndices ComputeNetworkIndices(const net1& N);

// Sources, sinks, the largest degrees, the weak components and, when the out-degrees are
// at most 2 and its denominator is not 0, the relinking index of an acyclic network;
// acyclic false (nothing else set) for a network with a cycle.
struct AcyclicInfo {
  bool acyclic = false;
  int32_t sources = 0, sinks = 0, maxIn = 0, maxOut = 0, components = 0, largest = 0;
  bool hasRelinking = false;
  double relinking = 0;
};
AcyclicInfo ComputeAcyclicInfo(const net1& N);

}  // namespace omrex

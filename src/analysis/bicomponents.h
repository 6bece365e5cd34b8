// Biconnected components (bicomponents) of a network, every line taken as undirected.
//
// ComputeBicomponents is Hopcroft and Tarjan's search with a stack of lines, made
// iterative (explicit stacks of vertices and lines), on the network's adjacency index:
// roots in increasing vertex number, the lines at a vertex in ring order. The command
// BiconnectedComponents writes the bicomponent of every line into its relation number and
// makes the hierarchy, partition and vector of Network > Create New Network > with
// Bi-Connected Components stored as Relation Numbers.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "analysis/components.h"
#include "model/core/constants.h"
#include "model/core/records.h"

namespace omrex {

struct BicomponentParams {
  int32_t minSize = 3;          // bicomponents of fewer vertices get no number
  bool collectMembers = false;  // list the vertices of every numbered bicomponent
  // The relation numbers run 1..maxRelation and then start at 1 again (the bicomponent
  // numbers go on); lowered only by tests.
  int32_t maxRelation = MaxRelationNumber;
  ProgressCallback progress;           // may be empty; the share of roots tried
  std::function<void()> relationWrap;  // called when the relation numbers start again
};

struct BicomponentResult {
  // By line id (slot of the network's line pool): the relation number of the line's
  // bicomponent, 0 for none. A line that the search left out (a further line to a
  // parent, a line of a bicomponent below minSize) takes the number of the first line with
  // the same two ends and a number in the ring of its smaller end.
  std::vector<int32_t> relation;
  std::vector<int32_t> last;   // [1..n] the last numbered bicomponent holding the vertex, 0 none
  std::vector<int32_t> count;  // [1..n] the numbered bicomponents holding the vertex
  int32_t components = 0;      // numbered bicomponents
  // With collectMembers: the vertices of bicomponent b are members[start[b-1] ..
  // start[b] - 1], in the order its lines leave the line stack (the smaller end of a line
  // first).
  std::vector<int32_t> members;
  std::vector<int64_t> start;
};

// The bicomponents of at least minSize vertices, numbered in the order they complete.
// Linear in vertices plus lines.
BicomponentResult ComputeBicomponents(const net1& N, const BicomponentParams& params);

}  // namespace omrex

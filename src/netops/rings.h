// Ring counts as line values: for every line the number of small cycles (3-rings,
// triangles, and 4-rings, quadrilaterals) of a chosen kind that it belongs to.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "model/core/records.h"

namespace omrex {

// ---------------------------------------------------------------- algorithms
// 3-rings of a line x -> y (x - y for an edge):
//   Shortcuts   vertices z with x -> z -> y, counted on the shortcut x -> y only;
//   Transitive  the triples x -> z -> y found from their shortcut x -> y, each adding 1 to
//               all three of its lines;
//   Cyclic      directed triangles x -> y -> z -> x;
//   All         Transitive and Cyclic together;
//   Undirected  triangles of edges (common neighbours of the ends).
enum class Ring3Kind : uint8_t { Shortcuts = 1, Transitive, Cyclic, All, Undirected };
// 4-rings, each counted once and adding 1 to its four lines unless said:
//   Cyclic        i -> a -> c -> b -> i;
//   Diamond       i -> a -> c and i -> b -> c;
//   Genealogical  i -> a <- c and i -> b <- c;
//   Transitive    the path i -> a -> c -> b with its shortcut i -> b;
//   All           4-cycles of the arcs with directions ignored;
//   Shortcuts     as Transitive, adding 1 to the shortcut i -> b only;
//   Undirected    4-cycles of edges.
enum class Ring4Kind : uint8_t {
  Cyclic = 1, Diamond, Genealogical, Transitive, All, Shortcuts, Undirected
};
// The kind's text in labels and reports ("Shortcuts" .. "Undirected"), empty outside.
std::string_view Ring3Text(int kind);
std::string_view Ring4Text(int kind);

struct RingCounts {
  // The count of every line of the network, in network-ring order (oldest line first).
  std::vector<double> values;
  // The number of rings found (4-rings only).
  uint64_t rings = 0;
};

// Called every so often during a count with the work done and the whole work (lines for
// 3-rings, vertices for 4-rings).
using RingProgress = std::function<void(int64_t done, int64_t total)>;

// The counts of N, read as it is: multiple lines are not merged, but every neighbour counts
// once, and where a ring goes through a pair of vertices joined by several lines the first
// of them gets the 1: the first by the other end's number, then by relation number, then
// the latest in the network ring (the order Sort Lines gives a vertex's ring). Loops never
// take part. The directed kinds read arcs and the undirected kinds edges; the caller checks
// the line kinds. 3-rings mark the longer of the two neighbour lists of a line's ends (each
// list once) and walk the shorter: O(m + sum over lines of the shorter list). 4-rings find
// every 4-cycle of the network with directions ignored once, from its vertex of most
// neighbours, as two wedges (two-step paths) to the opposite vertex, and count the rings of
// the kind among the pairs of wedges by the directions of their arcs, without listing the
// pairs: O(m + sum over lines of the smaller degree of their ends).
RingCounts Count3RingValues(const net1& N, Ring3Kind kind, const RingProgress& progress = {});
RingCounts Count4RingValues(const net1& N, Ring4Kind kind, const RingProgress& progress = {});

}  // namespace omrex

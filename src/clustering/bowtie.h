// Partitions of a network from its connectivity: the bow-tie around the largest strongly
// connected component, the refinement of a partition into the components inside each of
// its classes, and the p-cliques (groups whose members keep at least the proportion p of
// their lines inside the group) with the isolates, tree vertices, dyads and liaisons
// around them. Results are 1-based partitions of N.dimen values ([0] unused).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/core/records.h"

namespace omrex {

// Bow-tie classes.
inline constexpr int32_t kBowTieOthers = 0, kBowTieLSSC = 1, kBowTieIn = 2, kBowTieOut = 3,
                         kBowTieTubes = 4, kBowTieTendrils = 5;

// The largest strong component (most vertices, the first numbered among equals) gets 1;
// the vertices that reach it 2 (IN), those it reaches 3 (OUT); of the rest, those reached
// from IN that reach OUT 4 (TUBES), those reached from IN or reaching OUT or left in the
// weak component of the LSSC 5 (TENDRILS); every other vertex 0. Linear.
std::vector<int32_t> BowTiePartition(const net1& N);

// Gives the vertices of each component of the subnetwork induced by members (ascending)
// the values next, next + 1, ... in the order the components complete, and returns the
// value after the last one given. Strong: components along the lines out of a vertex
// (edges both ways), Tarjan's search with roots in increasing order and the lines in ring
// order, made iterative; otherwise weak components. Linear in the members and their lines.
int32_t SplitIntoComponents(const net1& N, std::span<const int32_t> members, bool strong,
                            std::span<int32_t> values, int32_t next);

struct Refinement {
  std::vector<int32_t> partition;
  int32_t classes = 0;
};
// Every class of old (1-based, N.dimen values), in increasing order of its value, split
// into its strong or weak components, numbered from 1 on. Linear after sorting the values.
Refinement RefinePartition(const net1& N, std::span<const int32_t> old, bool strong);

// p-clique classes: 1 isolate, 2 tree vertex of the first peeling pass or left without
// lines, 3 mutual dyad, 4 tree vertex of a later pass, 5 other, 6 liaison, 7 on the groups.
// The network is left as it is (the removals are flags of the routine's own). The groups
// come from the bicomponents of at least 2 vertices in the order they complete, each cut
// to its members of class 0 or 6 and then to the greatest subset in which every member
// passes (queue-based removal of failing members, which gives the set the one-by-one
// removal gives), split into its strong or weak components. The peeling passes repeat
// until one classifies nothing; each pass is linear.
std::vector<int32_t> PCliquesPartition(const net1& N, double p, bool strong);

}  // namespace omrex

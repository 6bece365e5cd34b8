// Networks into hierarchies and back: the reduction of the trees hanging on a network (RED)
// and its expansion (INVRED), the network that draws a hierarchy (HIERNET, HIERNETUL) and
// the symmetric-acyclic decomposition (SYMACIKL).
#pragma once

#include <span>

#include "model/replay/command_record.h"
#include "model/core/records.h"

namespace omrex {

// The trees of CurrentNetwork peeled off into a new hierarchy ("Tree in N..."), the core that
// stays as a new current network whose vertex descriptions hold their input numbers.
bool ReduceHierarchy();
// A network of CurrentHierarchy's dimension rebuilt from CurrentNetwork (its vertices at the
// numbers their descriptions hold) and the hierarchy's tree lines. Refused with a warning: a
// hierarchy read from a file, a position outside the hierarchy's dimension.
bool ExpandReduction();
// A tree-shaped network drawing CurrentHierarchy: a vertex "+" name per node reached (below
// Close and Cut nodes nothing), arcs from parents; withUnits also each node's vertices,
// labelled from labelNetwork when given.
bool HierarchyToNetwork(bool withUnits, const net1* labelNetwork);
// Shrinks the symmetric clusters and then the strong components of CurrentNetwork in turn
// and records their nesting as a hierarchy; false ("There are no bidirected arcs or edges
// in Network.") when nothing was shrunk.
bool SymmetricAcyclicDecomposition();

std::span<const CommandRecord> HierarchyTransformCommands();

}  // namespace omrex

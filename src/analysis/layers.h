// Generation layers of genealogies and other networks, and the refinement of a layer
// partition (the commands are in layers_commands.cpp; the extraction of a GEDCOM file by a
// partition is in layers_gedcom_commands.cpp).
//
// Every routine is iterative and, but for the depth partitions' longest paths from each
// source of the network's core, runs in time linear in vertices plus lines (times a
// logarithm for the orders it keeps).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/core/records.h"

namespace omrex {

// Breadth-first layers: from every vertex not yet placed, in vertex order, the vertices
// reached over any line are placed one layer below the tail of an arc, one above its head
// and in the layer of an edge's other end (the first visit wins). values[1..n]: the layers,
// the smallest 1.
std::vector<int32_t> GenealogyLayerValues(const net1& N);

// The depth partition of an acyclic genealogy: the trees are peeled off (one level per
// pass), the sources and sinks of the remaining core are placed by their longest paths,
// the other core vertices next to their placed neighbours, and the trees are added back
// beside the vertex they hang from. values[1..n], the smallest 1; depth := largest - smallest
// + 1. False when N is not acyclic.
bool GenealogicalDepthValues(const net1& N, std::vector<int32_t>& values, int32_t& depth);

// The generational adjustment of a depth partition (values from GenealogicalDepthValues
// with its depth): in two rounds every vertex moves as close below its latest parent, and
// then as close above its earliest child, as it can (the first round puts the vertices
// without parents in layer 1 and those without children in the last layer). Returns the
// new depth (at least 1).
int32_t GenerationalAdjustment(const net1& N, std::vector<int32_t>& values, int32_t depth);

// Refines a layer partition so that no arc joins two vertices of one layer: each layer
// splits into sublayers by the longest chain of arcs inside it that ends at the vertex, and
// the layers above move up by what the layers below grew. Loops and edges are ignored.
enum class RefineOutcome : uint8_t { Unchanged, Moved, Cycle, TooLarge };
RefineOutcome RefineLayerValues(const net1& N, std::span<const int32_t> layers,
                                std::vector<int32_t>& refined);

}  // namespace omrex

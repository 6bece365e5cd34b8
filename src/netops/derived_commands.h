// The commands that derive networks with added structure as the menu, replay and Repeat
// Last Command run them (derived.h has the algorithms).
#pragma once

#include <cstdint>
#include <span>

#include "model/replay/command_record.h"
#include "model/core/records.h"

namespace omrex {

// Acyclic Network > Transform > Add Source and Sink (ADDSS): a copy with two more vertices,
// the source n + 1 with arcs of the given value to the vertices without lines in, the sink
// n + 2 with arcs from the vertices without lines out. When no vertex lacks lines in or none
// lacks lines out the copy is disposed (its number stays used), N names the source again
// and the result is false.
bool AddSourceAndSink(kaz& N, double value);
// Add > Sibling Edges > Input (input true, ADDSIBL1) / Output (ADDSIBL0): a copy with an
// edge of value 1 between every two ends of lines leaving (entering) a common vertex. When
// the lines would be more than a network or the memory can hold, the warning "Not enough
// memory for <k> lines!" comes before anything is made.
bool AddSiblingEdges(kaz& N, bool input);
// Normalize 1-Mode (NORM12), type 1 Geo, 2 Input, 3 Output, 4 Min, 5 Max, 6 MinDir, 7
// MaxDir: a copy whose line values are divided by the loop values of their ends. False,
// with nothing made, when a vertex has no loop or one of absolute value below 0.0001, or
// (Geo) a negative loop value, or the type is outside 1..7.
bool NormalizeNetwork(kaz& N, int32_t type);
// Add > Vertex Labels > Default (DEFAULTLAB): every vertex labelled "v" and its number, in
// a deep copy or in place (then every network sharing the vertex data sees the labels).
bool DefaultVertexLabels(kaz& N, bool copy);
// Create Partition > Default Labels Partition (DEFAULTVERTPART): a partition of dimension
// k, 1 at the positions that the labels "v<m>" of CurrentNetwork name, 0 elsewhere. A label
// of another form, a number above k, or k outside 1..MaxDimension warns and makes nothing.
bool DefaultLabelsPartition(int32_t k);

// The records of these commands.
std::span<const CommandRecord> DerivedNetworkCommands();

}  // namespace omrex

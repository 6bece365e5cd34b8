// The line sorting commands as the menu, replay and Repeat Last Command run them
// (line_order.h has the algorithms).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/replay/command_record.h"
#include "netops/line_order.h"

namespace omrex {

// The progress lines of Sort Lines: " Sorting lines........" with the share done and the
// time since this call, written to the report, or with held kept there in order (for a
// sort off the main thread, whose caller writes them after).
LineProgress SortProgress(std::vector<std::string>* held = nullptr);
// The silent sort of the operations on two networks, the products and the ring counts:
// SortRingsByNeighbour with the progress lines of Sort Lines in the report; no label, no
// log line.
void SortRingsSilently(net1& N, LeavingLineLists* leaving = nullptr, SparseRows* productRows = nullptr);

// Sort Lines > Neighbours around Vertices (SORTLINE) on CurrentNetwork: with copy a shallow
// copy is sorted; with report the command opens its report block and writes its log line;
// with setLabel the result is labelled. The operations on two networks call it with all
// three false: the network itself is reordered silently (its progress lines are still
// written). True.
bool SortLinesAroundVertices(bool copy, bool report, bool setLabel);
// Sort Lines > Line Values (SORTLINEASC, SORTLINEDESC): the network ring of CurrentNetwork by
// value, order 1 ascending, 2 descending (equal values as the heap sort leaves them). On a
// network without lines nothing is done and nothing logged. True.
bool SortLinesByValue(bool copy, uint8_t order);
// Sort Lines > Line Values around Vertices (SORTLINEVALVERTEXASC, SORTLINEVALVERTEXDESC):
// every vertex ring by value, equal values in the reverse of their network-ring order. On a
// network without lines nothing is done and nothing logged. True.
bool SortLinesAroundVerticesByValue(bool copy, uint8_t order);

// The records of these commands.
std::span<const CommandRecord> LineOrderCommands();

}  // namespace omrex

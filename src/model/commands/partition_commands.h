// The partition commands as command records: everything the Partition and Partitions menus
// and the partition rows of Operations reach (constant, identity and random partitions,
// binarizing, fusing and renumbering clusters, arithmetic on two and three partitions,
// extraction, insertion, expansion, intersection, reordering and functional composition,
// the Info reports and the comparison of two partitions), the partitions made from
// permutations, VertexID objects and hierarchies, and the partition lines of the session
// log that other places write (reading, writing, disposal, edited values, names).
//
// Each log line's arguments are one struct of partition_logs.h.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/commands/partition_logs.h"
#include "model/replay/command_record.h"

namespace omrex {

class MacroLine;

// The records of the partition commands, in menu order.
std::span<const CommandRecord> PartitionCommands();

// ---------------------------------------------------------------- replay of PUT lines
// Stores the value of a PUT line in C (a partition or a permutation, which the replay has
// resolved from the line's object number). pos is the position just after the keyword:
// the vertex number follows, then the value with its sign. False, C unchanged, when the
// vertex lies outside 1..dimension or either number is not an integer. Does not log: the
// replay logs the line as read.
bool ApplyPartitionPut(clu1* C, std::string_view line, size_t pos);
// The value of a PUT line read already: false, C unchanged, when C is not usable or the
// vertex lies outside 1..dimension.
bool PutPartitionValue(clu1* C, int32_t vertex, int32_t value);
// The same for a whole line "C k PUT r v" (or "P ..."); false unless its third token is
// PUT.
bool ApplyPartitionPutLine(clu1* C, std::string_view line);

}  // namespace omrex

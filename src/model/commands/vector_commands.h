// The vector commands as command records: everything the Vector and Vectors menus reach
// (transforms, scalars, arithmetic on two vectors, regression, coordinate conversions,
// constant vectors, clusters from vector values, reordering, the Info reports), and the
// vector lines of the session log that other places write (reading, writing, disposal,
// edited values, names).
//
// Each log line's arguments are one struct of vector_logs.h.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/commands/vector_logs.h"
#include "model/replay/command_record.h"

namespace omrex {

class MacroLine;

// The records of the vector commands: the lines of files and editing, then the menu
// commands in menu order.
std::span<const CommandRecord> VectorCommands();

// ---------------------------------------------------------------- replay of PUT lines
// Stores the value of a PUT line in V (resolved by the replay from the line's object
// number). pos is just after the keyword: the vertex number, then the value as a field
// (sign kept). False, V unchanged, when the vertex lies outside 1..dimension or the value is
// not a number. Does not log.
bool ApplyVectorPut(vec* V, std::string_view line, size_t pos);
// The same for a whole line "V k PUT r x"; false unless its third token is PUT.
bool ApplyVectorPutLine(vec* V, std::string_view line);

}  // namespace omrex

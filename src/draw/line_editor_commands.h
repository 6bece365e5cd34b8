// The single-line edits of the current network that the line editor makes and the "E"
// lines replay: add, delete, change the value, change the relation number. Each writes
// its log line "E <network> <keyword> [...] (<n>)"; vertex numbers outside 1..n are
// refused with a warning and change nothing.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "model/replay/command_record.h"
#include "model/core/records.h"

namespace omrex {

// The ends of an edited line: tail and head of an arc, the two ends of an edge.
struct LineEditEnds {
  int32_t tail = 0;
  int32_t head = 0;
};

// The line the edits match: the first line in the ring of the tail, oldest first, with
// these ends, kind and relation whose value written with 5 decimals equals valueText's.
lines* FindEditedLine(net1* N, LineEditEnds ends, bool edge, int32_t relation,
                      const std::string& valueText);

// ADDE / ADDA: a line of value 1, relation 1, mark 1 and no label.
bool AddLineLogged(LineEditEnds ends, bool edge);
// The lines that replay a line of value 1 and mark 1 that the caller added with a relation of
// its choice: ADDE / ADDA, then CHRNUME / CHRNUMA from relation 1 when it is another.
void LogAddedLine(LineEditEnds ends, bool edge, int32_t relation);
// DELE / DELA: deletes the matching line; the line is logged whether or not one matched.
bool DeleteLineLogged(LineEditEnds ends, bool edge, int32_t relation,
                      const std::string& valueText);
// CHVALE / CHVALA: the matching line takes newValue; logged only when a line matched.
bool ChangeLineValueLogged(LineEditEnds ends, bool edge, int32_t relation,
                           const std::string& oldValueText, double newValue);
// CHRNUME / CHRNUMA: the matching line takes newRelation; logged only when a line matched.
bool ChangeLineRelationLogged(LineEditEnds ends, bool edge, int32_t relation,
                              const std::string& valueText, int32_t newRelation);

// The records of the line edits: ADDE, ADDA, DELE, DELA, CHVALE, CHVALA, CHRNUME, CHRNUMA.
std::span<const CommandRecord> LineEditorCommands();

}  // namespace omrex

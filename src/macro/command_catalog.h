// Every command record of the program, gathered from the subsystems' record tables: the
// one list from which the menu is bound, log lines are dispatched in replay, the command
// memory gets its start values and Repeat Last Command names its constants.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/replay/command_record.h"

namespace omrex {

// Every record, subsystem by subsystem, then the tables the program shell added.
std::span<const CommandRecord* const> CommandRecords();

// Adds a record table of the program shell, which lives above this library (the Tools
// menu); the shell adds it when the program is loaded. A table added twice counts once.
void AddShellCommandTable(std::span<const CommandRecord> (*table)());

// The record that replays a line of that letter and keyword: the record of exactly that
// keyword, else the prefix record with the longest keyword that begins it; nullptr when
// none does.
const CommandRecord* FindReplayRecord(char letter, std::string_view keyword);

// The record of the Draw window's item of that component name ("Labels2"); nullptr when
// none serves it.
const CommandRecord* FindDrawWindowRecord(std::string_view item);
// Runs the command of the Draw window's item as its click does, without the window's menu
// (tests, the Qt window's keys): false for an item no record serves, or when its command
// did not run. An option item always counts as run.
bool RunDrawWindowCommand(std::string_view item);

// Contradictions among the records: a keyword of one letter or a menu item served twice,
// a keyword without a replay, an item without a handler. Empty when the catalog is sound.
std::vector<std::string> CommandCatalogProblems();

// Replays a command line through its record (ReplayLineOfRecord); false when the run ends.
bool ReplayWithRecord(const CommandRecord& record, const std::string& text,
                      const MacroSlotOffsets& offsets);

// The start values of every record's remembered parameters, added to the command memory
// for the items that have none yet.
void AddCommandMemoryStarts();

}  // namespace omrex

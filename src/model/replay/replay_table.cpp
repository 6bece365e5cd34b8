/*
 * Finds the handler of a macro line by its keyword and runs it in a command frame; the first
 * matching row wins, so a prefix row hides later rows that it also matches.
 */
#include "model/replay/replay_table.h"

#include <new>
#include <stdexcept>

#include "model/commands/command_record.h"
#include "model/session/dialogs.h"

namespace omrex {

bool DispatchReplayLine(const std::vector<ReplayRow>& rows, const std::string& text,
                        const MacroSlotOffsets& offsets) {
  MacroLine line(text);
  const std::string_view keyword = line.Keyword();
  for (const ReplayRow& row : rows) {
    // A keyword shorter than the prefix gives a shorter substr and does not match.
    const bool match = row.prefix ? keyword.substr(0, row.keyword.size()) == row.keyword
                                  : keyword == row.keyword;
    if (!match) continue;
    return RunCommandFrame([&] { return row.run(line, offsets); }, "Not enough memory.");
  }
  return UnknownCommand(line);
}

}  // namespace omrex

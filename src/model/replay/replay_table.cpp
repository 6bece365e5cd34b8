#include "model/replay/replay_table.h"

#include <new>
#include <stdexcept>

#include "model/session/dialogs.h"

namespace omrex {

bool DispatchReplayLine(const std::vector<ReplayRow>& rows, const std::string& text,
                        const MacroSlotOffsets& offsets) {
  MacroLine line(text);
  const std::string_view keyword = line.Keyword();
  for (const ReplayRow& row : rows) {
    const bool match = row.prefix ? keyword.substr(0, row.keyword.size()) == row.keyword
                                  : keyword == row.keyword;
    if (!match) continue;
    try {
      return row.run(line, offsets);
    } catch (const std::bad_alloc&) {
      ShowWarning("Not enough memory.");
      return false;
    } catch (const std::length_error&) {  // a size beyond what a container can hold
      ShowWarning("Not enough memory.");
      return false;
    }
  }
  return UnknownCommand(line);
}

}  // namespace omrex

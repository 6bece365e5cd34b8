// Replay of the Draw-window lines ("E"). The Draw window's workers (line editing, layouts,
// picture exports) are not built yet, so every keyword is an unknown command.
#include "model/replay/replay_frame.h"
#include "model/replay/replay_table.h"

namespace omrex {

bool RunDrawMacroCommand(const std::string& line, const MacroSlotOffsets& offsets) {
  static const std::vector<ReplayRow> rows;
  return DispatchReplayLine(rows, line, offsets);
}

}  // namespace omrex

// Replay of the partition lines ("C"): every partition keyword is replayed through its
// command record (model/commands/partition_commands.cpp), so a line that reaches this
// dispatcher names a command not built yet and is an unknown command.
#include "model/replay/replay_frame.h"
#include "model/replay/replay_table.h"

namespace omrex {

bool RunPartitionMacroCommand(const std::string& line, const MacroSlotOffsets& offsets) {
  static const std::vector<ReplayRow> rows;
  return DispatchReplayLine(rows, line, offsets);
}

}  // namespace omrex

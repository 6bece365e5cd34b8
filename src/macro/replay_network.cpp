// Replay of the network lines ("N"): every network keyword is replayed through its command
// record (model/files/network_file_commands.cpp and the records of the workers), so a line
// that reaches this dispatcher names a command not built yet and is an unknown command.
#include "model/replay/replay_frame.h"
#include "model/replay/replay_table.h"

namespace omrex {

bool RunNetworkMacroCommand(const std::string& line, const MacroSlotOffsets& offsets) {
  static const std::vector<ReplayRow> rows;
  return DispatchReplayLine(rows, line, offsets);
}

}  // namespace omrex

// Replay of the cluster lines ("S"): every cluster keyword replays through its command
// record (model/commands/cluster_commands.cpp); any other keyword is an unknown command.
#include "model/replay/replay_frame.h"
#include "model/replay/replay_table.h"

namespace omrex {

bool RunClusterMacroCommand(const std::string& line, const MacroSlotOffsets& offsets) {
  return DispatchReplayLine({}, line, offsets);
}

}  // namespace omrex

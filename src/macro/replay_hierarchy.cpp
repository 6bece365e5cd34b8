// Replay of the hierarchy lines ("H"): every hierarchy keyword replays through its command
// record (model/commands/hierarchy_commands.cpp); any other keyword is an unknown command.
#include "model/replay/replay_frame.h"
#include "model/replay/replay_table.h"

namespace omrex {

bool RunHierarchyMacroCommand(const std::string& line, const MacroSlotOffsets& offsets) {
  return DispatchReplayLine({}, line, offsets);
}

}  // namespace omrex

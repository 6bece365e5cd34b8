// Replay of the vector lines ("V"): every vector keyword replays through its command
// record (model/commands/vector_commands.cpp); any other keyword is an unknown command.
#include "model/replay/replay_frame.h"
#include "model/replay/replay_table.h"

namespace omrex {

bool RunVectorMacroCommand(const std::string& line, const MacroSlotOffsets& offsets) {
  return DispatchReplayLine({}, line, offsets);
}

}  // namespace omrex

// Replay of the permutation lines ("P"), VertexID objects included: every permutation
// keyword replays through its command record (model/commands/permutation_commands.cpp and
// hierarchy_commands.cpp); any other keyword is an unknown command.
#include "model/replay/replay_frame.h"
#include "model/replay/replay_table.h"

namespace omrex {

bool RunPermutationMacroCommand(const std::string& line, const MacroSlotOffsets& offsets) {
  return DispatchReplayLine({}, line, offsets);
}

}  // namespace omrex

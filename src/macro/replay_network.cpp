// Replay of the network lines ("N") not yet replayed through command records: reading and
// writing networks and project files, disposing and renaming networks, the first-mode size
// and the size check WARN. Keywords of commands not built yet are unknown commands.
#include <algorithm>

#include "model/session/shell.h"
#include "model/replay/replay_frame.h"
#include "model/replay/replay_table.h"
#include "model/session/dialogs.h"
#include "model/core/intervals.h"
#include "model/core/network.h"
#include "model/files/network_writer.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

bool ReadNetworkLine(MacroLine& line, const MacroSlotOffsets&) {
  return ReadObjectFile('N', line.FileField());
}

bool ReadProjectLine(MacroLine& line, const MacroSlotOffsets&) {
  const std::string file = line.FileField();
  const ShellInterface& hooks = Shell();
  if (file == "?") return hooks.chooseAndReadProjectFile ? hooks.chooseAndReadProjectFile()
                                                         : UnknownCommand(line);
  return hooks.readProjectFile ? hooks.readProjectFile(file) : UnknownCommand(line);
}

bool WriteNetworkLine(MacroLine& line, const MacroSlotOffsets& o) {
  if (!MapRecorded(line, 'N', o.firstNetwork)) return false;
  std::string file = line.FileField();
  const int32_t code = line.Int();
  if (code < 0 || code >= NetworkSaveFormatCount)
    return FailLine("I do not understand that format!");
  if (!WriterFileName('N', file)) return false;
  SaveNetwork(CurrentNetwork, file, static_cast<NetworkSaveFormat>(code), true);
  return true;
}

bool WriteProjectLine(MacroLine& line, const MacroSlotOffsets&) {
  std::string file = line.FileField();
  if (!Shell().writeProjectFile) return UnknownCommand(line);
  if (!WriterFileName('O', file)) return false;
  Shell().writeProjectFile(file);
  return true;
}

// WARN m: asks whether to stop when the network has more than m vertices.
bool WarnLine(MacroLine& line, const MacroSlotOffsets& o) {
  if (!MapRecorded(line, 'N', o.firstNetwork)) return false;
  const int32_t limit = line.Int();
  const int32_t n = CurrentNetwork->dimen;
  if (n <= limit) return true;
  return !AskYesNo("Network has " + IntStr(n) + " vertices. Stop macro execution?");
}

bool DisposeLine(MacroLine& line, const MacroSlotOffsets& o, bool giveBack) {
  if (!MapRecorded(line, 'N', o.firstNetwork)) return false;
  DisposeNetwork(CurrentNetwork, true, giveBack);
  return true;
}

bool RenameLine(MacroLine& line, const MacroSlotOffsets& o) {
  if (!MapRecorded(line, 'N', o.firstNetwork)) return false;
  RenameFromLine('N', line);
  return true;
}

// 2MODE N C: the first-mode size := the run of class 0 from vertex 1 on (within the
// network and the partition). The line is logged again as read.
bool TwoModeLine(MacroLine& line, const MacroSlotOffsets& o) {
  if (!MapNext(line, 'N', o.firstNetwork) || !MapNext(line, 'C', o.firstPartition)) return false;
  net1& N = *CurrentNetwork;
  const clu1& C = *CurrentPartition;
  const int64_t held = static_cast<int64_t>(C.p.size()) - 1;
  const int32_t limit = static_cast<int32_t>(std::min<int64_t>({N.dimen, C.dimen, held}));
  int32_t m = 0;
  while (m < limit && C.p[static_cast<size_t>(m) + 1] == 0) ++m;
  N.dimen2 = m;
  RelogLine(line);
  return true;
}

const std::vector<ReplayRow>& Rows() {
  static const std::vector<ReplayRow> rows = {
      {"RDN", false, ReadNetworkLine},
      {"RDOMX", false, ReadProjectLine},
      {"WN", false, WriteNetworkLine},
      {"WROMX", false, WriteProjectLine},
      {"WARN", false, WarnLine},
      {"DN", false, [](MacroLine& l, const MacroSlotOffsets& o) { return DisposeLine(l, o, false); }},
      {"DN1", false, [](MacroLine& l, const MacroSlotOffsets& o) { return DisposeLine(l, o, true); }},
      {"NETNAME", false, RenameLine},
      {"2MODE", false, TwoModeLine},
  };
  return rows;
}

}  // namespace

bool RunNetworkMacroCommand(const std::string& line, const MacroSlotOffsets& offsets) {
  return DispatchReplayLine(Rows(), line, offsets);
}

}  // namespace omrex

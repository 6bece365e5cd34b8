// The records of Layout > VOS Mapping (VOS2D, VOS3D) and Export > 2D > VOSviewer, with the
// items that locate the two programs.
#include "draw/vos_programs_commands.h"

#include <filesystem>

#include "draw/command_support.h"
#include "draw/draw_options.h"
#include "draw/draw_window_controller.h"
#include "draw/vos_programs.h"
#include "model/core/program_state.h"
#include "model/replay/replay_record.h"
#include "model/session/frontend.h"

namespace omrex {
namespace {

namespace fs = std::filesystem;

// Ties the Draw window's VOS menu items and logged mapping lines to the runs in vos_programs. A
// menu item reaches its function through the ask field of its entry in kRecords; a logged mapping
// line reaches ReplayVosMapping, which asks nothing and calls RunVosMapping with the logged
// numbers. The locate items and the send item share the program paths kept in DrawWindowOptions.
DrawOptions& Opt() { return DrawWindowOptions(); }

// ---------------------------------------------------------------- the items

template <int Dimension>
bool VosMappingItem(CommandRun&) {
  // The ask functions receive no dimension, so the template makes one per dimension: 2 for kN2D7
  // and 3 for kN3D6.
  return VosMappingCommand(Dimension);
}

// Asks a program file starting at the stored one; the file chosen becomes the stored path.
bool LocateProgram(std::string& stored, const std::string& filter) {
  const fs::path now(stored);
  const std::string chosen = UI().ChooseOpenFile("Open", filter, now.parent_path().string());
  // An empty answer leaves the stored path untouched.
  if (chosen.empty()) return false;
  stored = chosen;
  return true;
}

bool LocateVosMappingItem(CommandRun&) {
  return LocateProgram(Opt().LocateVOSMAPEXE1Hint, "vosmapexe.exe | *.exe");
}

bool LocateVosviewerItem(CommandRun&) {
  return LocateProgram(Opt().LocateVosviewer1Hint, "VOSviewer.exe|*.exe|*.*|*.*");
}

bool SendToVosviewerItem(CommandRun&) {
  ExportToVosviewer(Opt().LocateVosviewer1Hint);
  return true;
}

bool ReplayVosMapping(MacroLine& line, const MacroSlotOffsets& o) {
  VosMappingLog a;
  VosMappingLog::Parse(line, a);
  // When MapObject gives false, the replay ends before anything is redrawn or run.
  if (!MapObject('N', a.network, o.firstNetwork)) return false;
  if (!DrawWindowOff) Redraw(true);
  // Replay bypasses VosMappingCommand and its checks, so true asks RunVosMapping to make the file
  // and program checks itself.
  return RunVosMapping(a.dimension, a.restarts, a.iterations, true);
}

OMREX_DRAW_ITEM(N2D7);
OMREX_DRAW_ITEM(N3D6);
OMREX_DRAW_ITEM(LocateVOSMAPEXE1);
OMREX_DRAW_ITEM(SendtoVosviewer1);
OMREX_DRAW_ITEM(LocateVosviewer1);

const CommandRecord kRecords[] = {
    {.keyword = VosMappingLog::kKeyword2D,
     .letter = 'E',
     .items = kN2D7,
     .ask = VosMappingItem<2>,
     .replay = ReplayVosMapping,
     .logCheck = LogArgsCheck<VosMappingLog>},
    {.keyword = VosMappingLog::kKeyword3D,
     .letter = 'E',
     .items = kN3D6,
     .ask = VosMappingItem<3>,
     .replay = ReplayVosMapping,
     .logCheck = LogArgsCheck<VosMappingLog>},
    {.items = kLocateVOSMAPEXE1, .ask = LocateVosMappingItem},
    {.items = kSendtoVosviewer1, .ask = SendToVosviewerItem},
    {.items = kLocateVosviewer1, .ask = LocateVosviewerItem},
};

}  // namespace

std::span<const CommandRecord> VosCommands() { return kRecords; }

}  // namespace omrex

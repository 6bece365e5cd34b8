// libFuzzer target: every input is replayed as a whole macro file (header lines, control
// keywords, repetitions and commands, line after line) on a small fixed set of objects,
// headlessly (every question is cancelled), with the program's own wiring of replay into
// the shell: project and settings files, the memory report, stored constants. The replay
// must never crash, hang, leak or write out of bounds, and every object left must be
// consistent (values within their arrays, members and vertices in range where a worker
// made them, hierarchies trees whose links agree).
//
// Files: the macro is replayed in a private scratch folder (the target comes back to the
// folder it was started in afterwards); the macro file itself lies beside that folder, and
// the input cannot name another one ("/" and "\" are turned into "|", which the command
// tokenizer also takes as a delimiter), so readers and writers only touch scratch files.
// The memory the commands take as available is a few megabytes, so that numbers of any
// size meet the checks made before anything of their size is built. Repetition counts
// (OBJECTS lines) of more than two digits are skipped: a line repeated a thousand times,
// each time reading every object again, is a valid macro, but no test of the replay.
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz_objects.h"
#include "fuzz_support.h"
#include "macro/macro_run.h"
#include "model/core/program_state.h"
#include "model/session/frontend.h"
#include "model/session/report.h"
#include "model/session/shell.h"
#include "ui/memory_report.h"
#include "ui/macro_wiring.h"
#include "ui/shell_reset.h"
#include "ui/shell_state.h"

namespace {

using namespace omrex;
using omrex_fuzz::CheckObjects;
using omrex_fuzz::MakeObjects;

// True when a line that begins with OBJECTS (in any letter case) holds a number of more
// than two digits.
bool TooManyRepetitions(const std::string& text) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    std::string head = text.substr(start, 7);
    for (char& c : head)
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (head == "OBJECTS") {
      size_t digits = 0;
      for (size_t i = start; i < end; ++i) {
        digits = text[i] >= '0' && text[i] <= '9' ? digits + 1 : 0;
        if (digits > 2) return true;
      }
    }
    start = end + 1;
  }
  return false;
}

// The folder the replay works in, empty at the start of every input, so that an input
// replays alone as it did in the run (a file an earlier input wrote is not there).
const std::string& WorkFolder() {
  static const std::string folder = [] {
    const std::string f = omrex_fuzz::ScratchPath("work");
    std::filesystem::create_directory(f);
    return f;
  }();
  omrex_fuzz::EmptyFolder(folder);
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  omrex_fuzz::StartFuzzTarget(argc, argv, omrex_fuzz::kAvailableMemory);
  InstallShellHooks();
  InstallMacroWiring();
  // MEMORYSTATUS reports the machine's memory, which moves with everything else the machine
  // runs, and its notes take other branches as it moves: the target reports figures that
  // change by fixed steps, so that a run takes the same branches every time.
  Shell().reportMemoryStatus = [] {
    static int64_t call = 0;
    MemoryFigures f;
    f.totalPhysical = f.totalPaging = f.totalVirtual = int64_t{1} << 24;
    f.freePhysical = f.freePaging = (int64_t{1} << 23) - 4096 * (call % 3);
    f.freeVirtual = (int64_t{1} << 23) + 4096 * (call++ % 2);
    f.memoryLoad = 50;
    ReportMemoryFigures(f);
  };
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  for (char& c : text)
    if (c == '/' || c == '\\') c = '|';
  if (TooManyRepetitions(text)) return 0;
  static const std::string macro = omrex_fuzz::ScratchPath("input.mcr");
  if (!omrex_fuzz::WriteInput(macro, reinterpret_cast<const uint8_t*>(text.data()), text.size()))
    return 0;
  const std::string& folder = WorkFolder();
  omrex_fuzz::InFolder inFolder(folder);

  static HeadlessFrontend ui;
  ui.Clear();
  InstallFrontend(&ui);
  ResetGlobals();
  ResetShellState();
  WorkDir = NetDir = ExportDir = MacroDir = ModelDir = folder;
  SessionLogFileName = folder + "/session.log";
  MakeObjects();
  // Recorded numbers name the objects made above (no offsets), until header lines of the
  // macro say otherwise.
  RunMacroFile(macro, MacroSlotOffsets{});
  ClearMacroExitRequest();
  CheckObjects();
  ResetGlobals();
  ResetShellState();
  InstallFrontend(nullptr);
  return 0;
}

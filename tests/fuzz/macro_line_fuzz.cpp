// libFuzzer target: every input is replayed as one command line (the one-command mode of
// macro replay) on a small fixed set of objects, headlessly: every question is cancelled.
// The replay must never crash, hang, leak or write out of bounds, and every object left
// must be consistent (values within their arrays, members and vertices in range where a
// worker made them).
//
// Files: each input runs in a private scratch folder (the target comes back to the folder it
// was started in afterwards), and the input cannot name another one ("/" and "\" are turned
// into "|", which the command tokenizer also takes as a delimiter), so readers and writers
// only touch scratch files. The memory the commands take as available is a few megabytes,
// so that numbers of any size meet the checks made before anything of their size is built,
// and the clock runs fast (half a minute a reading), so that runs of many repetitions are
// asked to stop at once.
#include <chrono>
#include <cstdint>
#include <string>

#include "fuzz_objects.h"
#include "fuzz_support.h"
#include "macro/macro_run.h"
#include "model/core/clock.h"
#include "model/session/frontend.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/program_state.h"
#include "model/session/report.h"

namespace {

using namespace omrex;
using omrex_fuzz::CheckObjects;
using omrex_fuzz::MakeObjects;

// The folder the replay works in, empty at the start of every input, so that an input
// replays alone as it did in the run (a file an earlier input wrote is not there).
const std::string& WorkFolder() {
  static const std::string& folder = omrex_fuzz::ScratchFolder();
  omrex_fuzz::EmptyFolder(folder);
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  omrex_fuzz::StartFuzzTarget(argc, argv, omrex_fuzz::kAvailableMemory);
  // Half a minute passes at every reading of the clock, so that a line asking for very many
  // (or very long) repetitions meets the question to stop at once, which the headless
  // replay answers No.
  omrex::UseSteppingClocks(std::chrono::seconds(30));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string line(reinterpret_cast<const char*>(data), size);
  if (line.find('\n') != std::string::npos || line.find('\r') != std::string::npos) return 0;
  for (char& c : line)
    if (c == '/' || c == '\\') c = '|';
  const std::string& folder = WorkFolder();
  omrex_fuzz::InFolder inFolder(folder);

  static HeadlessFrontend ui;
  ui.Clear();
  InstallFrontend(&ui);
  ResetGlobals();
  WorkDir = NetDir = ExportDir = MacroDir = ModelDir = folder;
  SessionLogFileName.clear();
  MakeObjects();
  MacroSlotOffsets offsets;
  offsets.firstPartition = 1;
  RunMacroCommand(line, offsets);
  CheckObjects();
  ResetGlobals();
  InstallFrontend(nullptr);
  return 0;
}

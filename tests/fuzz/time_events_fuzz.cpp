// libFuzzer target: every input is read as a time-events file, headlessly, with the memory
// the program may use fixed small, so that counts of any size meet the checks made before
// anything of that size is built. A network read must carry a valid time record on every
// vertex and line; it is written back, and the file written must read again to a network
// of as many vertices. Then the temporal info and the networks in time points run on it.
// Nothing may crash, hang, leak or ask for more memory than the limits of the run, and a
// failed read leaves no network.
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "model/replay/command_record.h"
#include "model/core/memory_status.h"
#include "model/core/network.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/session/frontend.h"
#include "model/session/report.h"
#include "netops/temporal.h"
#include "netops/temporal_commands.h"
#include "netops/time_events_commands.h"

namespace {

using namespace omrex;

// Bytes the program takes as available: a few thousand vertices and lines at most.
constexpr int64_t kAvailable = int64_t{8} << 20;

bool Run(const std::function<bool()>& command) {
  return InCommandFrame(command, "Not enough memory.");
}

void CheckRecords(const net1* N) {
  if (!N) __builtin_trap();
  const TimeRecordFault f = FindMissingTimeRecord(*N);
  if (f.vertex != 0 || f.line) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  omrex_fuzz::StartFuzzTarget(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string name = omrex_fuzz::ScratchPath("input.tim");
  static const std::string written = omrex_fuzz::ScratchPath("written.tim");
  if (!omrex_fuzz::WriteInput(name, data, size)) return 0;

  ResetGlobals();
  ResetReport();
  SessionLogFileName.clear();
  SetAvailableMemoryForTests(kAvailable);
  HeadlessFrontend ui;
  InstallFrontend(&ui);

  if (!Run([] { return ReadTimeEventsFile(name); })) {
    if (NetworkList) __builtin_trap();
  } else {
    const net1* first = CurrentNetwork;
    CheckRecords(first);
    if (Run([] { return WriteTimeEventsFile(written); })) {
      if (!Run([] { return ReadTimeEventsFile(written); })) __builtin_trap();
      CheckRecords(CurrentNetwork);
      if (CurrentNetwork->dimen != first->dimen) __builtin_trap();
    }
    Run([] { return InfoTemporalNetwork(1); });
    CurrentNetwork = NetworkList;
    Run([] { return GenerateNetworksInTime({.onlyDifferent = true, .first = 1, .last = 50}); });
  }

  InstallFrontend(nullptr);
  SetAvailableMemoryForTests(std::nullopt);
  ResetGlobals();
  ResetReport();
  return 0;
}

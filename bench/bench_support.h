// What the benchmark programs share: the seconds since a moment, and the headless start
// that reads the network file the bench scripts give them.
#pragma once

#include <chrono>
#include <cstdio>

#include "model/core/network.h"
#include "model/core/program_state.h"
#include "model/files/network_reader.h"
#include "model/session/frontend.h"

namespace omrex::bench {

inline double Since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Resets the program, installs ui as a batch frontend and reads file into CurrentNetwork
// (untimed); false, with a message naming program, when it cannot be read.
inline bool ReadBenchNetwork(const char* program, const char* file, HeadlessFrontend& ui) {
  ResetGlobals();
  ui.SetBatchMode(true);
  InstallFrontend(&ui);
  if (!ReadNetwork(file, true).ok ||
      !CurrentNetwork) {
    std::fprintf(stderr, "%s: reading %s failed\n", program, file);
    return false;
  }
  return true;
}

}  // namespace omrex::bench

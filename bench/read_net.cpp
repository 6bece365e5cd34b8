// Reads one network file headlessly through the network reader and prints the number of
// vertices and lines of the network read (standard output) and the time taken (standard
// error). Used by bench/net_read.sh.
//
// usage: read_net FILE
#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "model/session/frontend.h"
#include "model/core/network.h"
#include "model/files/network_reader.h"
#include "model/core/program_state.h"

int main(int argc, char** argv) {
  using namespace omrex;
  if (argc != 2) {
    std::fprintf(stderr, "usage: read_net FILE\n");
    return 2;
  }
  ResetGlobals();
  HeadlessFrontend ui;
  ui.SetBatchMode(true);
  InstallFrontend(&ui);

  const auto t0 = std::chrono::steady_clock::now();
  const bool ok = ReadNetwork(argv[1], true).ok;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (!ok || !CurrentNetwork) {
    std::fprintf(stderr, "read_net: reading %s failed\n", argv[1]);
    return 1;
  }
  std::printf("vertices: %d\n", CurrentNetwork->dimen);
  std::printf("lines: %lld\n", static_cast<long long>(CountLines(CurrentNetwork)));
  std::fprintf(stderr, "read time: %.3f s\n", seconds);
  std::fflush(stdout);
  std::fflush(stderr);
  // The network is not freed: the process ends here, and freeing is no part of reading.
  _exit(0);
}

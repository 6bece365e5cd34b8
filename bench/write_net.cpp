// Reads one network file headlessly and writes it back with the network writer, printing the
// number of vertices and lines (standard output) and the seconds each step took (standard
// error), so that writing can be compared with reading on the same network (the file of
// bench/net_read.sh, for example).
//
// usage: write_net FILE [OUTPUT [CODE]]
//   OUTPUT defaults to FILE with ".out.net" appended; CODE is the save format (default 0,
//   arcs and edges). The encoding is UTF-8 without the byte-order mark.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "model/session/frontend.h"
#include "model/core/network.h"
#include "model/files/network_reader.h"
#include "model/files/network_writer.h"
#include "model/session/options.h"
#include "model/core/program_state.h"
#include "model/text/textfile.h"

int main(int argc, char** argv) {
  using namespace omrex;
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr, "usage: write_net FILE [OUTPUT [CODE]]\n");
    return 2;
  }
  const std::string input = argv[1];
  const std::string output = argc >= 3 ? argv[2] : input + ".out.net";
  const int code = argc >= 4 ? std::atoi(argv[3]) : 0;
  if (code < 0 || code >= NetworkSaveFormatCount) {
    std::fprintf(stderr, "write_net: no save format %d\n", code);
    return 2;
  }
  ResetGlobals();
  HeadlessFrontend ui;
  ui.SetBatchMode(true);
  InstallFrontend(&ui);
  Options().WriteEncoding = static_cast<int>(WriteEncoding::Utf8);

  using Clock = std::chrono::steady_clock;
  auto seconds = [](Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
  };
  const auto t0 = Clock::now();
  const bool read = ReadNetwork(input, true).ok;
  const auto t1 = Clock::now();
  if (!read || !CurrentNetwork) {
    std::fprintf(stderr, "write_net: reading %s failed\n", input.c_str());
    return 1;
  }
  const bool written =
      SaveNetwork(CurrentNetwork, output, static_cast<NetworkSaveFormat>(code), true);
  const auto t2 = Clock::now();
  if (!written) {
    std::fprintf(stderr, "write_net: writing %s failed\n", output.c_str());
    return 1;
  }
  std::printf("vertices: %d\n", CurrentNetwork->dimen);
  std::printf("lines: %lld\n", static_cast<long long>(CountLines(CurrentNetwork)));
  std::fprintf(stderr, "read time: %.3f s\n", seconds(t0, t1));
  std::fprintf(stderr, "write time: %.3f s\n", seconds(t1, t2));
  std::fflush(stdout);
  std::fflush(stderr);
  // The network is not freed: the process ends here, and freeing is no part of the figures.
  _exit(0);
}

// Reads one network file headlessly, then times the core numbers of all three directions
// (k-Core > Input, Output, All) and prints the largest core of each and the seconds each
// took ("key: value" lines). The read is not timed. Used by bench/cores_bench.sh.
//
// usage: cores_net FILE
#include <chrono>
#include <cstdio>

#include "analysis/cores.h"
#include "model/core/network.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/files/network_reader.h"
#include "bench_support.h"
#include "model/session/frontend.h"

int main(int argc, char** argv) {
  using namespace omrex;
  if (argc != 2) {
    std::fprintf(stderr, "usage: cores_net FILE\n");
    return 2;
  }
  HeadlessFrontend ui;
  if (!bench::ReadBenchNetwork("cores_net", argv[1], ui)) return 1;
  const net1& N = *CurrentNetwork;
  const char* names[] = {"in", "out", "all"};
  const uint8_t modes[] = {ModeIn, ModeOut, ModeAll};
  double total = 0;
  for (int k = 0; k < 3; ++k) {
    const auto t0 = std::chrono::steady_clock::now();
    const CoreResult r = ComputeCores(N, modes[k]);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    total += s;
    std::printf("%s main core: %d\n%s seconds: %.3f\n", names[k], r.largest, names[k], s);
  }
  std::printf("cores seconds: %.3f\n", total);
  return 0;
}

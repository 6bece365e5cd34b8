// Builds a network of 1,000,000 vertices and 10,000,000 lines with the line primitives,
// walks every vertex ring, and prints the memory the line records cost and the time taken.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "model/core/network.h"
#include "model/core/program_state.h"

namespace {

// Resident and peak resident set sizes of this process, in bytes.
long long StatusField(const char* key) {
  std::ifstream f("/proc/self/status");
  std::string line;
  // The key carries its colon and atoll stops at the unit, so "VmRSS: 1234 kB" gives 1234 * 1024 =
  // 1263616 bytes.
  while (std::getline(f, line))
    if (line.rfind(key, 0) == 0) return std::atoll(line.c_str() + std::string(key).size()) * 1024LL;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace omrex;
  const int32_t n = argc > 1 ? std::atoi(argv[1]) : 1000000;
  const int64_t m = argc > 2 ? std::atoll(argv[2]) : 10000000;
  ResetGlobals();
  auto t0 = std::chrono::steady_clock::now();
  CreateNetwork(CurrentNetwork, n, 0);
  kaz N = CurrentNetwork;
  // Taken once the vertices exist, so that the later difference leaves out their memory.
  const long long before = StatusField("VmRSS:");
  uint32_t state = 12345;
  for (int64_t t = 0; t < m; ++t) {
    // Unsigned arithmetic wraps at 2^32, and the fixed seed makes every run build the same lines.
    state = state * 1103515245u + 12345u;
    // The remainder plus 1 falls in 1..n, as vertices count from 1: with n = 1000000 the first
    // state, 3554416254, gives vertex 416255.
    int32_t from = static_cast<int32_t>(state % static_cast<uint32_t>(n)) + 1;
    state = state * 1103515245u + 12345u;
    int32_t to = static_cast<int32_t>(state % static_cast<uint32_t>(n)) + 1;
    AddLine(N, LineSpec{.from = from, .to = to, .value = static_cast<double>(t % 7), .edge = (t % 5 == 0)});
  }
  auto tBuilt = std::chrono::steady_clock::now();
  double sum = 0;
  int64_t visits = 0;
  for (int32_t v = 1; v <= n; ++v)
    ForEachLineAt(N, v, ModeAll, [&](linesp p) {
      // The sum is printed as the checksum, so the walk has to read each visited line's value.
      sum += p->val;
      ++visits;
    });
  auto t1 = std::chrono::steady_clock::now();
  const long long peak = StatusField("VmHWM:");
  std::printf("vertices: %d\nlines: %lld\nvisits: %lld\nchecksum: %.0f\n", n, static_cast<long long>(m),
              static_cast<long long>(visits), sum);
  std::printf("peak_bytes: %lld\n", peak);
  // Peak growth since the baseline, in whole bytes; the divisor falls back to 1 when no lines were
  // asked for.
  std::printf("bytes_per_line: %lld\n", (peak - before) / (m > 0 ? m : 1));
  std::printf("build_seconds: %.3f\nwalk_seconds: %.3f\n",
              std::chrono::duration<double>(tBuilt - t0).count(),
              std::chrono::duration<double>(t1 - tBuilt).count());
  // Build and walk together, network creation included.
  std::printf("seconds: %.3f\n", std::chrono::duration<double>(t1 - t0).count());
  return 0;
}

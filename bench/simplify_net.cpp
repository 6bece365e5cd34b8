// Reads one network file headlessly, then times Remove > Multiple Lines > Sum Values
// (SIMPLS) on it, in place, and prints the lines before and after, the sum of the line
// values and the seconds it took (standard output, "key: value" lines). The read is not
// timed. With "copy" the command makes its result on a copy, as the menu's Yes does.
//
// With --star LEAVES it builds a star instead: vertex 1 joined to each leaf by two arcs
// out, one arc in and an edge, so that every line of the centre has company; it times
// SIMPLS and then Arcs->Edges > Bidirected only > Sum Values (BATOESUM) on that star.
// Used by bench/simplify_bench.sh.
//
// usage: simplify_net FILE [copy] | simplify_net --star LEAVES
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/core/network.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/files/network_reader.h"
#include "model/session/frontend.h"
#include "netops/simplify.h"
#include "netops/simplify_commands.h"

namespace {

double Since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

int Star(int32_t leaves) {
  using namespace omrex;
  auto build = [leaves] {
    CreateNetwork(CurrentNetwork, leaves + 1, 0);
    for (int32_t leaf = 2; leaf <= leaves + 1; ++leaf) {
      AddLine(CurrentNetwork, LineSpec{.from = 1, .to = leaf, .value = 1});
      AddLine(CurrentNetwork, LineSpec{.from = leaf, .to = 1, .value = 2});
      AddLine(CurrentNetwork, LineSpec{.from = 1, .to = leaf, .value = 4});
      AddLine(CurrentNetwork, LineSpec{.from = leaf, .to = 1, .value = 8, .edge = true});
    }
  };
  build();
  std::printf("star leaves: %d\nstar lines: %lld\n", leaves,
              static_cast<long long>(CountLines(CurrentNetwork)));
  auto t0 = std::chrono::steady_clock::now();
  SimplifyNetwork(CurrentNetwork, {.mode = MergeRule::Sum});
  std::printf("star simplify seconds: %.3f\nstar lines after simplify: %lld\n", Since(t0),
              static_cast<long long>(CountLines(CurrentNetwork)));
  build();
  t0 = std::chrono::steady_clock::now();
  BidirectedArcsToEdges(CurrentNetwork, {.mode = PairValue::Sum});
  std::printf("star pairing seconds: %.3f\nstar lines after pairing: %lld\n", Since(t0),
              static_cast<long long>(CountLines(CurrentNetwork)));
  std::fflush(stdout);
  std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace omrex;
  const bool star = argc == 3 && std::strcmp(argv[1], "--star") == 0;
  if (!star && (argc < 2 || argc > 3 || (argc == 3 && std::strcmp(argv[2], "copy") != 0))) {
    std::fprintf(stderr, "usage: simplify_net FILE [copy] | simplify_net --star LEAVES\n");
    return 2;
  }
  const bool copy = argc == 3;
  ResetGlobals();
  HeadlessFrontend ui;
  ui.SetBatchMode(true);
  InstallFrontend(&ui);
  if (star) return Star(std::atoi(argv[2]));

  if (!ReadNetwork(argv[1], true).ok ||
      !CurrentNetwork) {
    std::fprintf(stderr, "simplify_net: reading %s failed\n", argv[1]);
    return 1;
  }
  std::printf("vertices: %d\nlines: %lld\n", CurrentNetwork->dimen,
              static_cast<long long>(CountLines(CurrentNetwork)));

  const auto t0 = std::chrono::steady_clock::now();
  const bool merged = SimplifyNetwork(CurrentNetwork, {.copy = copy, .mode = MergeRule::Sum});
  const double seconds = Since(t0);
  if (!merged) std::fprintf(stderr, "simplify_net: no multiple lines\n");

  double sum = 0;
  ForEachLine(CurrentNetwork, [&](linesp p) { sum += p->val; });
  std::printf("lines after: %lld\nvalue sum: %.3f\nsimplify seconds: %.3f\n",
              static_cast<long long>(CountLines(CurrentNetwork)), sum, seconds);
  std::fflush(stdout);
  std::_Exit(0);  // the operating system takes the memory back faster than the destructors
}

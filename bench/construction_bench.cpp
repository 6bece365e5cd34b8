// Reads one network file headlessly, then times one network construction command on it and
// prints the seconds it took and the size of its result (standard output, "key: value"
// lines). The read is not timed; neither is the copy that INTERSECT is given as its second
// network. Used by bench/construction_bench.sh.
//
//   tran       Transpose 1-Mode in place (TRAN)
//   tran-copy  Transpose 1-Mode on a new network (TRAN with the copy)
//   ncopy      Add > Vertices with no vertices added: the deep copy (NCOPY)
//   simpls     Remove > Multiple Lines > Sum in place (SIMPLS)
//   intersect  Intersection of Multiple Relations Networks > Add of the network and a
//              copy of it (INTERSECT)
//
// usage: construction_bench FILE OPERATION
//        construction_bench --star K
//
// --star builds a star of K leaves in memory, every arc from the centre twice and one arc
// back from each leaf, and times SORTLINE in place and INTERSECT of it with a copy: the
// centre's ring holds 3K lines.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "model/core/network.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/files/network_reader.h"
#include "model/session/frontend.h"
#if __has_include("netops/simplify.h")
#include "netops/copies_commands.h"
#include "netops/line_order_commands.h"
#include "netops/simplify.h"
#include "netops/simplify_commands.h"
#include "netops/two_networks_commands.h"
#define OMREX_BENCH_SIMPLS 1
#endif

namespace {

double Since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int Star(int32_t leaves) {
  using namespace omrex;
  CreateNetwork(CurrentNetwork, leaves + 1, 0);
  kaz star = CurrentNetwork;
  for (int32_t v = 2; v <= leaves + 1; ++v) {
    for (int k = 0; k < 2; ++k) AddLine(star, LineSpec{.from = 1, .to = v, .value = 1.0 * v});
    AddLine(star, LineSpec{.from = v, .to = 1, .value = 2.0});
  }
  std::printf("star lines: %lld\n", static_cast<long long>(CountLines(star)));
  auto t0 = std::chrono::steady_clock::now();
  if (!SortLinesAroundVertices(false, true, true)) return 1;
  std::printf("star sortline seconds: %.6f\n", Since(t0));
  kaz copy = star;
  ExtendNetwork(copy, 0, true);
  t0 = std::chrono::steady_clock::now();
  if (!IntersectNetworks({star, copy}, true, 1)) return 1;
  std::printf("star intersect seconds: %.6f\n", Since(t0));
  std::printf("star intersect lines: %lld\n", static_cast<long long>(CountLines(CurrentNetwork)));
  std::fflush(stdout);
  _exit(0);
}

int main(int argc, char** argv) {
  using namespace omrex;
  if (argc == 3 && std::string(argv[1]) == "--star") {
    ResetGlobals();
    HeadlessFrontend ui;
    ui.SetBatchMode(true);
    InstallFrontend(&ui);
    return Star(std::stoi(argv[2]));
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: construction_bench FILE tran|tran-copy|ncopy|simpls|intersect\n"
                         "       construction_bench --star K\n");
    return 2;
  }
  const std::string operation = argv[2];
  ResetGlobals();
  HeadlessFrontend ui;
  ui.SetBatchMode(true);
  InstallFrontend(&ui);

  if (!ReadNetwork(argv[1], true).ok ||
      !CurrentNetwork) {
    std::fprintf(stderr, "construction_bench: reading %s failed\n", argv[1]);
    return 1;
  }
  kaz source = CurrentNetwork;
  std::printf("vertices: %d\nlines: %lld\n", source->dimen,
              static_cast<long long>(CountLines(source)));

  bool ok = false;
  double seconds = 0;
  if (operation == "tran" || operation == "tran-copy") {
    const auto t0 = std::chrono::steady_clock::now();
    ok = TransposeNetwork(CurrentNetwork, operation == "tran-copy");
    seconds = Since(t0);
  } else if (operation == "ncopy") {
    const auto t0 = std::chrono::steady_clock::now();
    ok = CopyNetworkEnlarged(CurrentNetwork, 0);
    seconds = Since(t0);
  } else if (operation == "simpls") {
#ifdef OMREX_BENCH_SIMPLS
    const auto t0 = std::chrono::steady_clock::now();
    ok = SimplifyNetwork(CurrentNetwork, SimplifyParams{.copy = false, .mode = MergeRule::Sum});
    seconds = Since(t0);
#else
    std::printf("simpls: not built\n");
    _exit(3);
#endif
  } else if (operation == "intersect") {
    kaz copy = source;
    ExtendNetwork(copy, 0, true);
    const auto t0 = std::chrono::steady_clock::now();
    ok = IntersectNetworks({source, copy}, true, 1);
    seconds = Since(t0);
  } else {
    std::fprintf(stderr, "construction_bench: unknown operation %s\n", operation.c_str());
    return 2;
  }
  if (!ok && operation != "simpls") {
    std::fprintf(stderr, "construction_bench: %s failed\n", operation.c_str());
    return 1;
  }
  std::printf("result lines: %lld\n", static_cast<long long>(CountLines(CurrentNetwork)));
  std::printf("seconds: %.6f\n", seconds);
  std::fflush(stdout);
  // The networks are not freed: the process ends here.
  _exit(0);
}

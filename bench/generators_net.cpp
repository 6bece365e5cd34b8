// Times one random network generator; prints "seconds: ...", "vertices: ..." and "lines:
// ..." for bench/generators_bench.sh.
//
// usage: generators_net er N M            (Total No. of Arcs, simple)
//        generators_net bernoulli N AVG   (Bernoulli/Poisson, directed)
//        generators_net smallworld N K P
//        generators_net scalefree N AVG   (undirected, free adding, alpha = beta = 0.25)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/core/network.h"
#include "model/core/constants.h"
#include "model/core/program_state.h"
#include "model/session/frontend.h"
#include "netops/generators.h"
#include "netops/generators_commands.h"

int main(int argc, char** argv) {
  using namespace omrex;
  if (argc < 4) {
    std::fprintf(stderr, "usage: generators_net er|bernoulli|smallworld|scalefree N ARGS...\n");
    return 2;
  }
  HeadlessFrontend ui;
  InstallFrontend(&ui);
  const std::string kind = argv[1];
  const int32_t n = std::atoi(argv[2]);
  const auto start = std::chrono::steady_clock::now();
  bool ok = false;
  if (kind == "er") {
    ok = GenerateErdosRenyiNetwork(n, std::atoi(argv[3]), true);
  } else if (kind == "bernoulli") {
    ok = GenerateBernoulliPoissonNetwork({.code = 2, .n = n, .average = std::atof(argv[3])});
  } else if (kind == "smallworld" && argc >= 5) {
    ok = GenerateSmallWorldNetwork(n, std::atoi(argv[3]), std::atof(argv[4]));
  } else if (kind == "scalefree") {
    ok = RunScaleFreeGenerator({.type = 2, .adding = 1, .maxVertices = n,
                                .maxLines = MissingValue, .initialVertices = 10,
                                .average = std::atof(argv[3]), .initialProbability = 0.2,
                                .alpha = 0.25, .beta = 0.25});
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (!ok) {
    std::fprintf(stderr, "the generator failed\n");
    return 1;
  }
  std::printf("seconds: %.3f\nvertices: %d\nlines: %lld\n", seconds, CurrentNetwork->dimen,
              static_cast<long long>(CountLines(CurrentNetwork)));
  return 0;
}

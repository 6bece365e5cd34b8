// Reads one network file headlessly, then times the weak and strong components of it and
// the Info report on it (the ten highest line values listed), and prints the results and
// the seconds each took (standard output, "key: value" lines). The read is not timed.
// Used by bench/analysis_bench.sh.
//
// usage: analysis_net FILE
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "analysis/components.h"
#include "analysis/info_network_commands.h"
#include "model/core/network.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/files/network_reader.h"
#include "model/session/frontend.h"

namespace {

double Since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The first number (the arcs' column) of the report line that begins with prefix.
std::string ReportField(const omrex::HeadlessFrontend& ui, const std::string& prefix) {
  for (const std::string& line : ui.reportLines) {
    if (line.rfind(prefix, 0) != 0) continue;
    const size_t from = line.find_first_not_of(' ', prefix.size());
    if (from == std::string::npos) break;
    return line.substr(from, line.find(' ', from) - from);
  }
  return "?";
}

}  // namespace

int main(int argc, char** argv) {
  using namespace omrex;
  if (argc != 2) {
    std::fprintf(stderr, "usage: analysis_net FILE\n");
    return 2;
  }
  ResetGlobals();
  HeadlessFrontend ui;
  ui.SetBatchMode(true);
  InstallFrontend(&ui);

  if (!ReadNetwork(argv[1], true).ok ||
      !CurrentNetwork) {
    std::fprintf(stderr, "analysis_net: reading %s failed\n", argv[1]);
    return 1;
  }
  const net1& N = *CurrentNetwork;
  std::printf("vertices: %d\nlines: %lld\n", N.dimen, static_cast<long long>(CountLines(&N)));

  auto t0 = std::chrono::steady_clock::now();
  const ComponentResult weak = ComputeComponents(N, {.kind = ComponentKind::Weak});
  const ComponentResult strong = ComputeComponents(N, {.kind = ComponentKind::Strong});
  const double componentSeconds = Since(t0);
  std::printf("weak components: %d\nlargest weak component: %d\n", weak.count, weak.largest);
  std::printf("strong components: %d\nlargest strong component: %d\n", strong.count,
              strong.largest);

  ui.reportLines.clear();
  t0 = std::chrono::steady_clock::now();
  const bool info = InfoNetwork(10, 1);
  const double infoSeconds = Since(t0);
  if (!info) {
    std::fprintf(stderr, "analysis_net: Info failed\n");
    return 1;
  }
  std::printf("loops: %s\n", ReportField(ui, "Number of loops             ").c_str());
  std::printf("multiple lines: %s\n", ReportField(ui, "Number of multiple lines    ").c_str());
  std::printf("lines with value 1: %s\n", ReportField(ui, "Number of lines with value=1").c_str());
  std::printf("components seconds: %.3f\ninfo seconds: %.3f\n", componentSeconds, infoSeconds);
  std::fflush(stdout);
  // The network is not freed: the process ends here.
  _exit(0);
}

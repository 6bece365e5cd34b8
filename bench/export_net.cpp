// Reads one network file (with its vertex coordinates) headlessly and times the Draw
// window's picture export of it: EPS (WYSIWYG) or the SVG of the General kind with its
// HTML page. Prints "key: value" lines: the vertices and lines, the seconds of the export
// (the read is not timed). With "read" it only reads, so that a script can compare the
// memory of the read with the memory of the read and the export.
// Used by bench/export_bench.sh.
//
// usage: export_net read|eps|svg FILE OUTPUT
#include <chrono>
#include <cstdio>
#include <string>

#include "bench_support.h"
#include "draw/draw_state.h"
#include "export/export_commands.h"
#include "model/core/network.h"
#include "model/session/export_defaults.h"

int main(int argc, char** argv) {
  using namespace omrex;
  if (argc < 4) {
    std::fprintf(stderr, "usage: export_net read|eps|svg FILE OUTPUT\n");
    return 2;
  }
  const std::string what = argv[1];
  HeadlessFrontend ui;
  if (!bench::ReadBenchNetwork("export_net", argv[2], ui)) return 1;
  int64_t m = 0;
  ForEachLine(CurrentNetwork, [&](linesp) { ++m; });
  std::printf("vertices: %d\nlines: %lld\n", CurrentNetwork->dimen, static_cast<long long>(m));
  if (what == "read") return 0;
  const std::string out = argv[3];
  ExportDefaults().Edit1 = out + ".shapes.cfg";
  Drawing().ClientWidth = Drawing().ClientHeight = 1000;
  const ExportRequest r =
      what == "eps" ? DrawWindowEpsRequest(out, 1) : DrawWindowSvgRequest(out, 1, 0);
  const auto t0 = std::chrono::steady_clock::now();
  const bool ok = ExportEpsSvg(r);
  std::printf("seconds: %.3f\n", bench::Since(t0));
  return ok ? 0 : 1;
}

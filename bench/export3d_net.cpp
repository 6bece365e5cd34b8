// Reads one network file headlessly, places its vertices at random (fixed seed) and times
// one export of it: VRML, X3D, Kinemage or the matrix picture; prints "key: value" lines:
// the vertices, the lines, the seconds (the read is not timed) and the bytes written.
// Used by bench/export3d_bench.sh.
//
// usage: export3d_net vrml|x3d|kinemage|matrix FILE OUTPUT
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_support.h"
#include "export/export3d.h"
#include "export/export3d_commands.h"
#include "export/kinemage_writer.h"
#include "export/matrix_picture_commands.h"
#include "export/vrml_writer.h"
#include "export/x3d_writer.h"
#include "model/core/random.h"

int main(int argc, char** argv) {
  using namespace omrex;
  if (argc < 4) {
    std::fprintf(stderr, "usage: export3d_net vrml|x3d|kinemage|matrix FILE OUTPUT\n");
    return 2;
  }
  const std::string what = argv[1], output = argv[3];
  HeadlessFrontend ui;
  if (!bench::ReadBenchNetwork("export3d_net", argv[2], ui)) return 1;
  net1& N = *CurrentNetwork;
  RandomGenerator random(12345);
  for (int32_t v = 1; v <= N.dimen; ++v) {
    N.vd[static_cast<size_t>(v)]->x = random.Real();
    N.vd[static_cast<size_t>(v)]->y = random.Real();
    N.vd[static_cast<size_t>(v)]->z = random.Real();
  }
  int64_t lineCount = 0;
  ForEachLine(&N, [&](const omrex::lines*) { ++lineCount; });
  std::printf("vertices: %d\nlines: %lld\n", N.dimen, static_cast<long long>(lineCount));
  bool ok = false;
  const auto t0 = std::chrono::steady_clock::now();
  if (what == "vrml" || what == "x3d") {
    Export3dParams p;
    p.fileName = output;
    ok = what == "vrml" ? ExportVrml(p) : ExportX3d(p);
  } else if (what == "kinemage") {
    KinemageParams p;
    p.fileName = output;
    ok = ExportKinemage(p);
  } else if (what == "matrix") {
    MatrixPictureParams p;
    p.fileName = output;
    ok = ExportMatrixEps(p);
  } else {
    std::fprintf(stderr, "export3d_net: unknown export %s\n", what.c_str());
    return 2;
  }
  const double seconds = bench::Since(t0);
  if (!ok) {
    std::fprintf(stderr, "export3d_net: the export failed\n");
    return 1;
  }
  std::error_code ec;
  std::printf("seconds: %.3f\nbytes: %lld\n", seconds,
              static_cast<long long>(std::filesystem::file_size(output, ec)));
  std::fflush(stdout);
  _exit(0);
}

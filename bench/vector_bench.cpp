// Writes a vector of 10,000,000 components to a .vec file, reads it back, runs a few
// transforms and scalars on it, writes the result, and prints the seconds of each step.
// Optional arguments: the dimension, and the folder for the files (default: /tmp).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "model/commands/object_reads.h"
#include "model/session/frontend.h"
#include "model/core/objects.h"
#include "model/core/constants.h"
#include "model/core/object_lists.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/session/report.h"
#include "model/files/vector_files.h"
#include "model/files/object_disposal.h"
#include "model/commands/vector_ops.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace omrex;
  const int32_t n = argc > 1 ? std::atoi(argv[1]) : 10000000;
  const std::filesystem::path dir = argc > 2 ? argv[2] : std::filesystem::temp_directory_path();
  if (!ValidDimension(n)) {
    std::fprintf(stderr, "bad dimension\n");
    return 1;
  }
  ResetGlobals();
  SessionLogFileName.clear();
  const std::string in = (dir / "omrex_vector_bench_in.vec").string();
  const std::string out = (dir / "omrex_vector_bench_out.vec").string();

  // Values with fractions, integers, negatives and a few missing codes.
  kazvec v = NewVector(VectorList, CurrentVector, n);
  uint32_t state = 12345;
  for (int32_t i = 1; i <= n; ++i) {
    state = state * 1103515245u + 12345u;
    const double x = static_cast<double>(state >> 8) / 4096.0 - 2048.0;
    v->p[static_cast<size_t>(i)] = i % 1000 == 0 ? MissingValue - 1 : (i % 3 == 0 ? static_cast<int>(x) : x);
  }

  auto t0 = std::chrono::steady_clock::now();
  auto t = t0;
  if (!WriteVectorFile(v, in, 0)) return 1;
  const double write1 = Seconds(t);
  DisposeVector(VectorList, CurrentVector, DisposeReport::No, GiveBack::Yes);

  t = std::chrono::steady_clock::now();
  if (!ReadVectorFile(in).ok) return 1;
  const double read = Seconds(t);

  // Each step on the vector read; the transforms chain, the scalars start from the source.
  const kazvec source = CurrentVector;
  struct Step {
    const char* name;
    bool (*run)();
    bool fromSource;
  } steps[] = {{"multiply", [] { return MultiplyVector(2.5); }, false},
               {"standardize", StandardizeVector, false},
               {"normalize_max", [] { return NormalizeVector(NormalizeKind::Max); }, false},
               {"median", MedianScalar, true},
               {"stdev", StdDevScalar, true}};
  kazvec result = source;
  double transform = 0, stdev = 0;
  for (const Step& s : steps) {
    CurrentVector = s.fromSource ? source : result;
    t = std::chrono::steady_clock::now();
    if (!s.run()) return 1;
    const double sec = Seconds(t);
    transform += sec;
    std::printf("%s_seconds: %.3f\n", s.name, sec);
    if (!s.fromSource) result = CurrentVector;
    stdev = CurrentVector->p[1];
  }
  CurrentVector = result;

  t = std::chrono::steady_clock::now();
  if (!WriteVectorFile(CurrentVector, out, 0)) return 1;
  const double write2 = Seconds(t);
  const double total = Seconds(t0);

  std::printf("components: %d\n", n);
  std::printf("file_bytes: %lld\n", static_cast<long long>(std::filesystem::file_size(in)));
  std::printf("standard_deviation: %.6f\n", stdev);
  std::printf("write_seconds: %.3f\nread_seconds: %.3f\ntransform_seconds: %.3f\n", write1, read,
              transform);
  std::printf("write_result_seconds: %.3f\nseconds: %.3f\n", write2, total);
  std::filesystem::remove(in);
  std::filesystem::remove(out);
  return 0;
}

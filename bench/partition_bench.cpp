// Writes a partition of 10,000,000 vertices (or the count given) to a .clu file, reads it
// back, runs the partition commands that touch every vertex (canonical renumbering, the
// sort into a permutation, reordering, intersection, fusion) and writes the result, and
// prints the seconds each step took.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "model/commands/object_reads.h"
#include "model/core/constants.h"
#include "model/core/objects.h"
#include "model/core/program_state.h"
#include "model/files/partition_files.h"
#include "model/commands/partition_ops.h"
#include "model/commands/partition_pair_ops.h"
#include "model/session/report.h"

namespace {

// The steady clock never runs backwards, so a change of the system time during a step cannot
// distort its seconds.
double Since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Runs f once and passes its success on, so the caller can chain steps with &&. A failed step
// still prints its time, marked FAILED.
template <class F>
bool Step(const char* what, F f) {
  const auto t0 = std::chrono::steady_clock::now();
  const bool ok = f();
  std::printf("%-40s %8.3f s%s\n", what, Since(t0), ok ? "" : "  FAILED");
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace omrex;
  // Text that is not a number becomes 0 here and goes through the same range check as a real
  // count.
  const int32_t n = argc > 1 ? std::atoi(argv[1]) : 10000000;
  if (!ValidDimension(n)) {
    std::fprintf(stderr, "dimension out of range\n");
    return 1;
  }
  ResetGlobals();
  SessionLogFileName.clear();
  const auto dir = std::filesystem::temp_directory_path();
  const std::string in = (dir / "omrex_partition_bench_in.clu").string();
  const std::string out = (dir / "omrex_partition_bench_out.clu").string();

  // Classes 1..1000 in a scrambled order, some negative, every 97th vertex missing.
  kazclu source = NewPartition(PartitionList, CurrentPartition, n, true);
  uint32_t state = 12345;
  for (int32_t v = 1; v <= n; ++v) {
    // Unsigned arithmetic wraps modulo 2^32, so the fixed seed gives the same classes on every
    // run.
    state = state * 1103515245u + 12345u;
    // The shift drops the low bits, which repeat with short periods in such a generator. The first
    // state, 3554416254, gives 13884438 after the shift and so class 439 for vertex 1.
    const int32_t c = static_cast<int32_t>((state >> 8) % 1000) + 1;
    // The missing test comes first: vertex 1261, divisible by both 97 and 13, is missing, not
    // negative.
    source->p[v] = v % 97 == 0 ? MissingValue - 1 : (v % 13 == 0 ? -c : c);
  }
  source->vsebina = "1. Bench (" + std::to_string(n) + ")";
  std::printf("partition of %d vertices\n", n);

  bool ok = Step("write .clu", [&] { return WritePartitionFile(source, in, true); });
  // Once a step fails, && skips all later ones, and they print no line.
  ok = ok && Step("read .clu", [&] { return ReadPartitionFile(in, true).ok; });
  kazclu read = CurrentPartition;
  ok = ok && Step("canonical partition (CAN)", [] { return CanonicalPartition(false); });
  kazclu canonical = CurrentPartition;
  ok = ok && Step("partition to permutation (MPER)",
                  [] { return PartitionToPermutation(CurrentPermutation); });
  // ReorderPartition takes no arguments, so the partition read is made current again first.
  CurrentPartition = read;
  ok = ok && Step("reorder partition (REORPART)", [] { return ReorderPartition(); });
  ok = ok && Step("intersection (INTERSECTP)",
                  [&] { return IntersectPartitions({read, canonical}); });
  ok = ok && Step("fusion (FUSEP)", [&] { return FusePartitions({read, canonical}); });
  CurrentPartition = canonical;
  ok = ok && Step("binarize (BIN)", [] { return BinarizePartition(CurrentPartition, "[1-10,500-*]"); });
  ok = ok && Step("write result .clu", [&] { return WritePartitionFile(canonical, out, true); });

  // With an error code, remove does not throw, even if a skipped step never wrote its file.
  std::error_code ec;
  std::filesystem::remove(in, ec);
  std::filesystem::remove(out, ec);
  FreeAllObjects();
  return ok ? 0 : 1;
}

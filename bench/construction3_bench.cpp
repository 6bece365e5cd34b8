// The commands of bench/construction3_bench.sh, timed after an untimed read of their input
// (standard output, "key: value" lines):
//
//   construction3_bench product FIRST SECOND   Multiply Networks (MULTIPLYNET, code 1) of
//       two 1-mode networks of one size: lines and value sum of the product, seconds; then
//       the arithmetic alone (the two matrices and their product, no rings sorted and no
//       network made), seconds
//   construction3_bench shrink FILE CLASSES    Shrink Network (SHR, minimum 1, cluster 0 not
//       shrunk, with the partition of the new vertices) by the partition that puts vertex v
//       into class 1 + (v * 7919) mod CLASSES: vertices, lines, lines between two clusters
//       and the sum of their values, seconds
//
// usage: construction3_bench product FIRST SECOND | construction3_bench shrink FILE CLASSES
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/files/network_reader.h"
#include "model/session/frontend.h"
#include "netops/products.h"
#include "netops/products_commands.h"
#include "netops/shrink_commands.h"

namespace {

using namespace omrex;

double Since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

kaz Read(const char* file) {
  if (!ReadNetwork(file, true).ok || !CurrentNetwork) {
    std::fprintf(stderr, "construction3_bench: reading %s failed\n", file);
    std::exit(1);
  }
  return CurrentNetwork;
}

int Product(const char* firstFile, const char* secondFile) {
  kaz A = Read(firstFile);
  kaz B = Read(secondFile);
  std::printf("vertices: %d\nfirst lines: %lld\nsecond lines: %lld\n", A->dimen,
              static_cast<long long>(CountLines(A)), static_cast<long long>(CountLines(B)));
  const auto t0 = std::chrono::steady_clock::now();
  if (!MultiplyNetworks(A, B, 1)) return 1;
  const double seconds = Since(t0);
  double sum = 0;
  ForEachLine(CurrentNetwork, [&](linesp p) { sum += p->val; });
  // The arithmetic alone: both networks read as matrices from their lines and their product
  // (no sorting of the rings, no network made; the command reads the matrices as it sorts).
  const auto t1 = std::chrono::steady_clock::now();
  WeightedGraph a, b;
  std::thread reader([&] { b = LineRows(*B, 0, B->dimen, 0, B->dimen); });
  a = LineRows(*A, 0, A->dimen, 0, A->dimen);
  reader.join();
  const WeightedGraph c = MultiplyRows(a, b);
  const double arithmetic = Since(t1);
  std::printf("product lines: %lld\nproduct value sum: %.6f\nproduct seconds: %.3f\n"
              "product cells: %lld\nproduct arithmetic seconds: %.3f\n",
              static_cast<long long>(CountLines(CurrentNetwork)), sum, seconds,
              static_cast<long long>(c.entries()), arithmetic);
  return 0;
}

int Shrink(const char* file, int32_t classes) {
  kaz N = Read(file);
  const int32_t n = N->dimen;
  kazclu C = NewPartition(PartitionList, CurrentPartition, n, true);
  for (int32_t v = 1; v <= n; ++v) C->p[static_cast<size_t>(v)] = 1 + static_cast<int32_t>((int64_t{v} * 7919) % classes);
  std::printf("vertices: %d\nlines: %lld\nclasses: %d\n", n, static_cast<long long>(CountLines(N)), classes);
  const auto t0 = std::chrono::steady_clock::now();
  if (!ShrinkNetwork(CurrentNetwork, C, {.mode = 1, .kept = 0, .log = false, .makePartition = true})) return 1;
  const double seconds = Since(t0);
  int64_t between = 0;
  double sum = 0;
  ForEachLine(CurrentNetwork, [&](linesp p) {
    if (p->i == p->j) return;
    ++between;
    sum += p->val;
  });
  std::printf("shrunk vertices: %d\nshrunk lines: %lld\nlines between clusters: %lld\n"
              "value sum between clusters: %.3f\nshrink seconds: %.3f\n",
              CurrentNetwork->dimen, static_cast<long long>(CountLines(CurrentNetwork)),
              static_cast<long long>(between), sum, seconds);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  ResetGlobals();
  HeadlessFrontend ui;
  ui.SetBatchMode(true);
  InstallFrontend(&ui);
  int rc = 2;
  if (argc == 4 && std::strcmp(argv[1], "product") == 0)
    rc = Product(argv[2], argv[3]);
  else if (argc == 4 && std::strcmp(argv[1], "shrink") == 0)
    rc = Shrink(argv[2], std::atoi(argv[3]));
  else
    std::fprintf(stderr, "usage: construction3_bench product FIRST SECOND | construction3_bench shrink FILE CLASSES\n");
  std::fflush(stdout);
  std::_Exit(rc);  // the operating system takes the memory back faster than the destructors
}

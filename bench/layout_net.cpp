// Reads one network file headlessly and times one energy layout of it from random
// starting positions with a fixed seed; prints "key: value" lines: the iterations made,
// the seconds (the read is not timed) and, for Kamada-Kawai, the stress of the result.
// Used by bench/layout_bench.sh.
//
// usage: layout_net frucht|frucht3d|kamada|pivotmds|eigen|corr FILE THREADS [ITERATIONS]
//   THREADS 0 uses every core; ITERATIONS limits Fruchterman-Reingold (default 1000) and
//   is the number of pivots of Pivot MDS (default 50). eigen computes the eigenvectors of
//   the eigenvalues 1, 2 and 3 and prints their values m - u, the Laplacian's u and the
//   largest residual |L x - u x|;
//   corr the correlation of the graph distances with the distances of vertex v placed at
//   the fractional parts of v times 0.6180339887498949, 0.41421356237309503 and
//   0.7320508075688772.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "draw/layout_eigen.h"
#include "draw/layout_energy.h"
#include "draw/layout_measures.h"
#include "draw/layout_pivot_mds.h"
#include "model/core/adjacency_index.h"
#include "model/core/network.h"
#include "model/core/random.h"
#include "model/core/constants.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/files/network_reader.h"
#include "bench_support.h"
#include "model/session/frontend.h"

namespace {

// The stress of the layout against the graph distances at the best scale.
double Stress(const omrex::LayoutCoords& c, const std::vector<double>& D) {
  const int64_t n = static_cast<int64_t>(c.size()) - 1;
  double a = 0, b = 0;
  auto dist = [&](int64_t i, int64_t j) {
    return std::hypot(c[i + 1].x - c[j + 1].x, c[i + 1].y - c[j + 1].y);
  };
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = i + 1; j < n; ++j) {
      const double d = D[i * n + j];
      if (d >= omrex::MissingValue) continue;
      a += dist(i, j) / d;
      b += dist(i, j) * dist(i, j) / (d * d);
    }
  const double scale = b > 0 ? a / b : 0;
  double s = 0;
  for (int64_t i = 0; i < n; ++i)
    for (int64_t j = i + 1; j < n; ++j) {
      const double d = D[i * n + j];
      if (d >= omrex::MissingValue) continue;
      const double r = scale * dist(i, j) / d - 1;
      s += r * r;
    }
  return s;
}

// The largest |L x - u x| of the three vectors (lines weighing 1), u = m - value.
double LaplacianResidual(const omrex::net1& N, const omrex::EigenLayoutResult& r) {
  const auto index = omrex::Adjacency(N);
  const std::vector<double>* vectors[3] = {&r.x, &r.y, &r.z};
  double most = 0;
  for (int j = 0; j < 3; ++j) {
    const std::vector<double>& x = *vectors[j];
    const double u = r.m - r.values[j];
    double sum = 0;
    for (int32_t v = 1; v <= N.dimen; ++v) {
      double lx = 0;
      for (const omrex::AdjacencyEntry& e : index->at(v))
        if (e.other() != v) lx += x[static_cast<size_t>(v)] - x[static_cast<size_t>(e.other())];
      sum += (lx - u * x[static_cast<size_t>(v)]) * (lx - u * x[static_cast<size_t>(v)]);
    }
    most = std::max(most, std::sqrt(sum));
  }
  return most;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace omrex;
  using bench::Since;
  if (argc < 4) {
    std::fprintf(stderr, "usage: layout_net frucht|frucht3d|kamada FILE THREADS [ITERATIONS]\n");
    return 2;
  }
  const std::string algorithm = argv[1];
  const int threads = std::atoi(argv[3]);
  const int iterations = argc > 4 ? std::atoi(argv[4]) : 1000;
  HeadlessFrontend ui;
  if (!bench::ReadBenchNetwork("layout_net", argv[2], ui)) return 1;
  const net1& N = *CurrentNetwork;
  std::printf("vertices: %d\n", N.dimen);
  Adjacency(N);  // built before the clock starts, as igraph's graph is
  LayoutCoords c = ReadLayout(N);
  RandomGenerator seeded(12345);
  LayoutOutcome out;
  const auto t0 = std::chrono::steady_clock::now();
  if (algorithm == "pivotmds" || algorithm == "eigen" || algorithm == "corr") {
    if (algorithm == "pivotmds") {
      const PivotMdsOutcome mds = PivotMdsLayout(
          N, c, {.count = argc > 4 ? iterations : 50, .random = &seeded, .threads = threads});
      out.ran = mds.ran;
      out.message = mds.message;
    } else if (algorithm == "eigen") {
      const EigenLayoutResult r = ComputeEigenLayout(N, {.e1 = 1, .e2 = 2, .e3 = 3});
      out.ran = r.ok;
      out.message = r.message;
      if (r.ok) {
        std::printf("values: %.10f %.10f %.10f\n", r.values[0], r.values[1], r.values[2]);
        std::printf("laplacian values: %.10f %.10f %.10f\n", r.m - r.values[0], r.m - r.values[1],
                    r.m - r.values[2]);
        std::printf("residual: %.3g\n", LaplacianResidual(N, r));
      }
    } else {
      // Positions any peer can compute alike: the fractional parts of v times three
      // irrational numbers.
      for (int32_t v = 1; v <= N.dimen; ++v)
        c[v] = {std::fmod(v * 0.6180339887498949, 1.0), std::fmod(v * 0.41421356237309503, 1.0),
                std::fmod(v * 0.7320508075688772, 1.0)};
      const auto r = LayoutGeodesicCorrelation(N, c, {}, threads);
      out.ran = !r.empty();
      if (out.ran) std::printf("correlation: %.6f\n", r[0].r);
    }
  } else if (algorithm == "kamada") {
    out = KamadaKawaiLayout(N, c, {.threads = threads, .random = &seeded});
  } else if (algorithm == "frucht" || algorithm == "frucht3d") {
    out = FruchtermanReingoldLayout(
        N, c,
        {.threeD = algorithm == "frucht3d", .iterations = iterations, .threads = threads,
         .random = &seeded});
  } else {
    std::fprintf(stderr, "layout_net: unknown layout %s\n", algorithm.c_str());
    return 2;
  }
  const double seconds = Since(t0);
  if (!out.ran) {
    std::fprintf(stderr, "layout_net: the layout did not run %s\n", out.message.c_str());
    return 1;
  }
  std::printf("iterations: %lld\nseconds: %.3f\n", static_cast<long long>(out.iterations),
              seconds);
  if (algorithm == "kamada" && N.dimen <= 5000) {
    const std::vector<double> D = KamadaKawaiDistances(N, LineValues::Forget);
    LayoutCoords start = ReadLayout(N);
    RandomGenerator again(12345);
    InitLayoutCoordinates(start, StartPositions::Random, false, false, again);
    std::printf("stress at the start: %.6g\nstress: %.6g\n", Stress(start, D), Stress(c, D));
  }
  std::fflush(stdout);
  _exit(0);
}

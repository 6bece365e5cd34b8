// Builds random networks of arcs and edges with loops and multiple lines, runs our degree,
// distance, path and extraction routines on them, and writes the lines and the results as
// JSON for paths_interop_check.py, which computes the same with networkx.
//
// Values are small positive integers, so that sums of lengths are exact. For each network:
// {"name", "vertices", "lines": [[tail, head, edge, value], ...] (ring order),
//  "degrees": [in, out, all] (each [0, d1, ..., dn]),
//  "neighbours": [{"start", "mode", "limit", "dist"}], "paths": [{"from", "to", "values",
//  "distance" (null when unreached), "vertices", "lines"}], "all": [{"from", "to", "values",
//  "limit", "distance", "maxLength", "vertices", "lines"}] ("distance" null when
//  unreached), "diameter", "histogram": [0, c1, ..., cD],
//  "induced": [{"keep", "dimen2", "lines"}]}.
//
// usage: paths_interop_driver FILE.json
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "analysis/degrees.h"
#include "analysis/distances.h"
#include "analysis/paths.h"
#include "analysis/subnetworks.h"
#include "model/core/adjacency_index.h"
#include "model/core/network.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/session/frontend.h"

namespace {

using namespace omrex;

std::string LineJson(const lines* l) {
  int32_t tail = 0, head = 0;
  ArcEnds(l, tail, head);
  return "[" + std::to_string(tail) + ", " + std::to_string(head) + ", " +
         (l->edge ? "true" : "false") + ", " + std::to_string(static_cast<long long>(l->val)) + "]";
}

template <class Range>
std::string LinesJson(const Range& range) {
  std::string out = "[";
  for (const lines* l : range) out += (out.size() > 1 ? ", " : "") + LineJson(l);
  return out + "]";
}

std::string RingJson(const net1* N) {
  std::vector<const lines*> ring;
  ForEachLine(N, [&](const lines* l) { ring.push_back(l); });
  return LinesJson(ring);
}

template <class T>
std::string ArrayJson(const std::vector<T>& values) {
  std::string out = "[";
  for (size_t i = 0; i < values.size(); ++i)
    out += (i ? ", " : "") + std::to_string(values[i]);
  return out + "]";
}

std::string Distance(double d, bool reached) {
  return reached ? std::to_string(static_cast<long long>(d)) : "null";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: paths_interop_driver FILE.json\n");
    return 2;
  }
  ResetGlobals();
  HeadlessFrontend ui;
  ui.SetBatchMode(true);
  InstallFrontend(&ui);

  std::ofstream json(argv[1], std::ios::binary);
  json << "[";
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    std::mt19937 rng(seed);
    // Small networks of every kind of line, and a few larger sparse ones.
    const bool large = seed % 10 == 0;
    const int32_t n = large ? 600 + static_cast<int32_t>(rng() % 400) : 5 + static_cast<int32_t>(rng() % 40);
    const int32_t m = large ? 2 * n : static_cast<int32_t>(rng() % (3 * n));
    const uint32_t edgeShare = rng() % 3;  // none, some or all lines are edges
    CreateNetwork(CurrentNetwork, n, 0);
    kaz N = CurrentNetwork;
    for (int32_t k = 0; k < m; ++k) {
      const auto u = static_cast<int32_t>(rng() % n) + 1;
      const auto v = rng() % 10 == 0 ? u : static_cast<int32_t>(rng() % n) + 1;
      const bool edge = edgeShare == 2 || (edgeShare == 1 && rng() % 3 == 0);
      AddLine(N, LineSpec{.from = u, .to = v, .value = static_cast<double>(1 + rng() % 9), .edge = edge});
      if (rng() % 12 == 0)  // a parallel line now and then
        AddLine(N, LineSpec{.from = u, .to = v, .value = static_cast<double>(1 + rng() % 9), .edge = edge});
    }
    json << (seed == 1 ? "\n" : ",\n") << "{\"name\": \"random " << seed << "\", \"vertices\": " << n
         << ",\n \"lines\": " << RingJson(N);

    // Degrees, once from the lines and once from the index (they must agree: the check
    // compares both with networkx).
    json << ",\n \"degrees\": [";
    for (uint8_t mode = 0; mode <= 2; ++mode) {
      std::vector<int32_t> counts(static_cast<size_t>(n) + 1, 0);
      N->adjacency.reset();
      DegreesInt(*N, counts, mode);
      std::vector<int32_t> indexed(static_cast<size_t>(n) + 1, 0);
      Adjacency(*N);
      DegreesInt(*N, indexed, mode);
      if (indexed != counts) counts.assign(1, -1);  // reported as a mismatch
      json << (mode ? ", " : "") << ArrayJson(counts);
    }
    json << "]";

    const auto index = Adjacency(*N);
    json << ",\n \"neighbours\": [";
    for (int32_t k = 0; k < 6; ++k) {
      const auto start = static_cast<int32_t>(rng() % n) + 1;
      const auto mode = static_cast<uint8_t>(k % 3);
      const int32_t limit = k < 3 ? 0 : 1 + static_cast<int32_t>(rng() % 3);
      std::vector<int32_t> dist(static_cast<size_t>(n) + 1, 0);
      BreadthFirstDistances(*index, start, mode, limit, dist);
      json << (k ? ",\n  " : "\n  ") << "{\"start\": " << start << ", \"mode\": " << int(mode)
           << ", \"limit\": " << limit << ", \"dist\": " << ArrayJson(dist) << "}";
    }
    json << "]";

    json << ",\n \"paths\": [";
    for (int32_t k = 0; k < 8; ++k) {
      const auto from = static_cast<int32_t>(rng() % n) + 1, to = static_cast<int32_t>(rng() % n) + 1;
      const bool values = k % 2 == 1;
      const ShortestPathResult r = FindShortestPath(*N, {from, to, values});
      const bool reached = r.outcome == PathOutcome::Reached;
      json << (k ? ",\n  " : "\n  ") << "{\"from\": " << from << ", \"to\": " << to
           << ", \"values\": " << (values ? "true" : "false") << ", \"distance\": "
           << Distance(r.distance, reached) << ", \"vertices\": " << ArrayJson(r.vertices)
           << ", \"lines\": " << LinesJson(r.path) << "}";
    }
    json << "]";

    json << ",\n \"all\": [";
    for (int32_t k = 0; k < 8; ++k) {
      const auto from = static_cast<int32_t>(rng() % n) + 1, to = static_cast<int32_t>(rng() % n) + 1;
      const bool values = k % 2 == 1;
      const double limit = k < 4 ? 0 : 2 + static_cast<double>(rng() % 12);
      const AllPathsResult r = FindAllShortestPaths(*N, {from, to, values}, limit);
      const bool reached = r.outcome == PathOutcome::Reached;
      std::vector<int32_t> vertices(r.vertices.begin() + (r.vertices.empty() ? 0 : 1), r.vertices.end());
      json << (k ? ",\n  " : "\n  ") << "{\"from\": " << from << ", \"to\": " << to
           << ", \"values\": " << (values ? "true" : "false") << ", \"limit\": "
           << static_cast<long long>(limit) << ", \"distance\": " << Distance(r.distance, reached)
           << ", \"maxLength\": " << static_cast<long long>(r.maxLength) << ", \"vertices\": "
           << ArrayJson(vertices) << ", \"lines\": " << LinesJson(r.kept) << "}";
    }
    json << "]";

    EccentricitySearch search(*index, true);
    std::vector<int32_t> starts(static_cast<size_t>(n));
    for (int32_t v = 1; v <= n; ++v) starts[static_cast<size_t>(v - 1)] = v;
    search.Run(starts);
    std::vector<uint64_t> histogram = search.counts();
    while (histogram.size() > 1 && histogram.back() == 0) histogram.pop_back();
    json << ",\n \"diameter\": " << search.largest() << ", \"histogram\": " << ArrayJson(histogram);

    json << ",\n \"induced\": [";
    for (int32_t k = 0; k < 3; ++k) {
      // The first mode of a 2-mode reading of the same lines: the lower third.
      N->dimen2 = k == 2 ? n / 3 : 0;
      std::vector<uint8_t> keep(static_cast<size_t>(n) + 1, 0);
      std::vector<int32_t> kept;
      for (int32_t v = 1; v <= n; ++v)
        if (rng() % 2 == 0) {
          keep[static_cast<size_t>(v)] = 1;
          kept.push_back(v);
        }
      kaz R = nullptr;
      const KeptVertices numbers = NumberKeptVertices(*N, keep);
      BuildInducedSubnetwork(*N, ProgramNetworks(), R, numbers, true);
      json << (k ? ",\n  " : "\n  ") << "{\"keep\": " << ArrayJson(kept) << ", \"dimen2\": " << R->dimen2
           << ", \"first\": " << N->dimen2 << ", \"lines\": " << RingJson(R) << "}";
      N->dimen2 = 0;
    }
    json << "]}";
  }
  json << "\n]\n";
  json.close();
  if (!json) {
    std::fprintf(stderr, "paths_interop_driver: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}

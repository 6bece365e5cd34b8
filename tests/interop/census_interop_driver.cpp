// Builds random networks and writes, as JSON for census_interop_check.py, their lines with
// what our algorithms compute on them: the triadic census and the brokerage roles, the
// geodesic matrices, the 3- and 4-ring counts of every kind, the Pathfinder survivors and
// the degree assortativity of the four degree pairs.
//
// Each case is {"test", "n", "lines": [[from, to, edge, value, relation], ...], ...} with
// the test's own members; lines run in network-ring order, an arc from its tail.
//
// usage: census_interop_driver FILE.json
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "model/core/network.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/session/frontend.h"
#include "netops/assortativity.h"
#include "netops/geodesics.h"
#include "netops/pathfinder.h"
#include "netops/rings.h"
#include "netops/triads.h"
#include "interop_json.h"

namespace {

using namespace omrex;

// How a random network is drawn.
struct Shape {
  // Vertices are numbered 1..n; n must be positive whenever m is, since Draw takes remainders by
  // it.
  int32_t n;
  // Number of attempts rather than of lines: a rejected draw is not repeated, so a network can end
  // up with fewer than m lines.
  int32_t m;
  int edges;          // 0 arcs only, 1 edges only, 2 both
  bool loops;
  bool multiple;      // repeated lines (of another relation every other time)
  // Consulted only while multiple is false; with multiple lines allowed, opposite arcs can come up
  // whatever is set here.
  bool opposite;      // opposite arcs
  int32_t maxValue;   // values 1..maxValue
};

// Makes a new current network and tries s.m random lines on it. How many numbers are taken from
// rng depends on the shape and on earlier outcomes, so a change here alters every network drawn
// later in the run.
kaz Draw(const Shape& s, std::mt19937& rng) {
  CreateNetwork(CurrentNetwork, s.n, 0);
  kaz N = CurrentNetwork;
  // used[u][v] records a line from u to v, row and column 0 staying empty. An edge marks both
  // directions, so it blocks a later arc either way when multiple lines are off.
  std::vector<std::vector<bool>> used(static_cast<size_t>(s.n) + 1,
                                      std::vector<bool>(static_cast<size_t>(s.n) + 1, false));
  for (int32_t k = 0; k < s.m; ++k) {
    const auto u = 1 + static_cast<int32_t>(rng() % static_cast<uint32_t>(s.n));
    // With loops on, one draw in ten is forced to be a loop. The ordinary draw can also hit u by
    // chance, which is why loops still have to be dropped below when they are off.
    const auto v = s.loops && rng() % 10 == 0 ? u : 1 + static_cast<int32_t>(rng() % static_cast<uint32_t>(s.n));
    const bool edge = s.edges == 1 || (s.edges == 2 && rng() % 3 == 0);
    if (u == v && !s.loops) continue;
    // Without multiple lines a pair takes one line; without opposite arcs a pair one direction.
    if (!s.multiple && (used[u][v] || ((edge || !s.opposite) && used[v][u]))) continue;
    used[u][v] = true;
    if (edge) used[v][u] = true;
    const double value = 1 + static_cast<double>(rng() % static_cast<uint32_t>(s.maxValue));
    const int32_t relation = s.multiple && rng() % 2 == 0 ? 2 : 1;
    AddLine(N, LineSpec{.from = u, .to = v, .relation = relation, .value = value, .edge = edge});
  }
  return N;
}

// Writes the lines in the order ForEachLine visits them, with val as the fourth element and nnum
// as the fifth; a network without lines gives "[]".
std::string LinesJson(const net1* N) {
  std::string out = "[";
  bool first = true;
  ForEachLine(N, [&](const lines* p) {
    int32_t from = 0, to = 0;
    ArcEnds(p, from, to);
    out += (first ? "[" : ", [") + std::to_string(from) + ", " + std::to_string(to) + ", " +
           (p->edge ? "true" : "false") + ", " + JsonNumber(p->val) + ", " + std::to_string(p->nnum) + "]";
    first = false;
  });
  return out + "]";
}

// Writes the entries from index from onward; 1 skips the unused entry 0 of vectors indexed by
// vertex, so {0, 3, 1} gives "[3, 1]". A uint8_t goes through std::to_string as an integer and
// comes out as 0 or 1, not as a character.
template <class T>
std::string ArrayJson(const std::vector<T>& v, size_t from = 0) {
  std::string out = "[";
  for (size_t k = from; k < v.size(); ++k) {
    if (k > from) out += ", ";
    if constexpr (std::is_floating_point_v<T>)
      out += JsonNumber(v[k]);
    else
      out += std::to_string(v[k]);
  }
  return out + "]";
}

// Keeps the JSON array well formed: the constructor opens it, Case puts a comma before each object
// but the first, and the destructor closes it. It holds only a reference, so the stream must
// outlive it.
class Writer {
 public:
  explicit Writer(std::ofstream& json) : json_(json) { json_ << "["; }
  // members is appended right after the lines, so it must be empty or begin with ", "; test is
  // written without escaping.
  void Case(const std::string& test, const net1* N, const std::string& members) {
    json_ << (first_ ? "\n" : ",\n") << "{\"test\": \"" << test << "\", \"n\": " << N->dimen
          << ", \"lines\": " << LinesJson(N) << members << "}";
    first_ = false;
  }
  ~Writer() { json_ << "\n]\n"; }

 private:
  std::ofstream& json_;
  bool first_ = true;
};

// Three networks of each shape go to the census, the last shape having no lines at all. Eight
// more, of 8 to 29 vertices, get a random partition for the brokerage roles.
void Census(Writer& w, std::mt19937& rng) {
  const Shape shapes[] = {{12, 30, 2, true, true, true, 3}, {25, 60, 0, true, true, true, 3},
                          {40, 200, 2, true, true, true, 3}, {300, 2000, 2, true, true, true, 3},
                          {30, 300, 1, false, false, false, 1}, {5, 0, 0, false, false, false, 1}};
  for (const Shape& s : shapes)
    for (int k = 0; k < 3; ++k) {
      kaz N = Draw(s, rng);
      const TriadCensusResult r = ComputeTriadicCensus(*N);
      std::vector<uint64_t> counts(r.counts.begin() + 1, r.counts.end());
      w.Case("census", N, ", \"counts\": " + ArrayJson(counts) + ", \"arcs\": " + std::to_string(r.arcs));
    }
  for (int k = 0; k < 8; ++k) {
    kaz N = Draw({8 + k * 3, 12 + k * 10, 2, true, true, true, 3}, rng);
    // Indexed by vertex, with entry 0 unused; the vertices get clusters 1 to 3, and the array is
    // written from entry 1.
    std::vector<int32_t> partition(static_cast<size_t>(N->dimen) + 1, 0);
    for (int32_t v = 1; v <= N->dimen; ++v) partition[static_cast<size_t>(v)] = 1 + static_cast<int32_t>(rng() % 3);
    const TriadCensusResult r = ComputeTriadicCensus(*N, {.partition = &partition});
    std::string roles = "[";
    for (int role = 0; role < kBrokerageRoles; ++role)
      roles += (role ? ", " : "") + ArrayJson(r.roles[static_cast<size_t>(role)], 1);
    w.Case("brokerage", N, ", \"partition\": " + ArrayJson(partition, 1) + ", \"roles\": " + roles + "]");
  }
}

// The kinds of lines cycle through arcs, edges and both as k grows, on 6 to 17 vertices.
void Geodesics(Writer& w, std::mt19937& rng) {
  for (int k = 0; k < 12; ++k) {
    kaz N = Draw({6 + k, 8 + 3 * k, k % 3, true, true, true, 2}, rng);
    std::string length = "[", count = "[";
    // The rows are joined as they arrive, and the comma depends on the source number, so source 1
    // must come first. Entry 0 of each row is dropped to leave one column per vertex.
    ForEachGeodesicRow(*N, [&](const GeodesicRow& r) {
      const std::vector<int32_t> l(r.length.begin() + 1, r.length.end());
      const std::vector<uint64_t> c(r.count.begin() + 1, r.count.end());
      length += (r.source > 1 ? ", " : "") + ArrayJson(l);
      count += (r.source > 1 ? ", " : "") + ArrayJson(c);
    });
    w.Case("geodesics", N, ", \"length\": " + length + "], \"count\": " + count + "]");
  }
}

void Rings(Writer& w, std::mt19937& rng) {
  for (int kind = 1; kind <= 5; ++kind)
    for (int k = 0; k < 6; ++k) {
      // The first four networks of a kind have no repeated lines, the last two may have them.
      // Loops are drawn in both, so "simple" here says nothing about loops.
      const bool simple = k < 4;
      kaz N = Draw({6 + 2 * k, 14 + 8 * k, kind == 5 ? 1 : 0, true, !simple, true, 1}, rng);
      const RingCounts r = Count3RingValues(*N, static_cast<Ring3Kind>(kind));
      w.Case("rings3", N, ", \"kind\": " + std::to_string(kind) + ", \"simple\": " +
                              (simple ? "true" : "false") + ", \"values\": " + ArrayJson(r.values));
    }
  for (int kind = 1; kind <= 7; ++kind)
    for (int k = 0; k < 6; ++k) {
      const bool simple = k < 4;
      // Kind 7 is drawn with edges only and the others with arcs only, just as kind 5 is among the
      // 3-rings.
      kaz N = Draw({6 + k, 12 + 5 * k, kind == 7 ? 1 : 0, true, !simple, true, 1}, rng);
      const RingCounts r = Count4RingValues(*N, static_cast<Ring4Kind>(kind));
      w.Case("rings4", N, ", \"kind\": " + std::to_string(kind) + ", \"simple\": " +
                              (simple ? "true" : "false") + ", \"values\": " + ArrayJson(r.values) +
                              ", \"rings\": " + std::to_string(r.rings));
    }
}

void Pathfinders(Writer& w, std::mt19937& rng) {
  const double rs[] = {1, 0, 2, 3, 0.5};
  for (double r : rs)
    for (int k = 0; k < 8; ++k) {
      // r = 0 is run on undirected networks only; the other values alternate between edges and
      // arcs.
      const bool undirected = r == 0 || k % 2 == 0;
      kaz N = Draw({6 + k, 12 + 4 * k, undirected ? 1 : 0, k % 3 == 0, false, true, 6}, rng);
      const std::vector<uint8_t> keep = PathfinderSurvivors(*N, {.r = r});
      w.Case("pathfinder", N, ", \"r\": " + JsonNumber(r) + ", \"keep\": " + ArrayJson(keep));
    }
}

void Assortativity(Writer& w, std::mt19937& rng) {
  for (int k = 0; k < 12; ++k) {
    kaz N = Draw({10 + 5 * k, 20 + 30 * k, k % 3, false, false, true, 1}, rng);
    std::string results = ", \"r\": [";
    // The two bits of mode choose the degrees: 0 is in-in, 1 is in at the tail and out at the
    // head, 2 the reverse, and 3 out-out. An uncomputable pair is written as null, so the four
    // positions stay fixed.
    for (int mode = 0; mode < 4; ++mode) {
      const DegreeAssortativityResult r =
          ComputeDegreeAssortativity(*N, {.tailOut = (mode & 2) != 0, .headOut = (mode & 1) != 0});
      results += (mode ? ", " : "") + (r.computable ? JsonNumber(r.r) : std::string("null"));
    }
    w.Case("assortativity", N, results + "]");
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: census_interop_driver FILE.json\n");
    return 2;
  }
  ResetGlobals();
  HeadlessFrontend ui;
  ui.SetBatchMode(true);
  InstallFrontend(&ui);
  // A fixed seed gives the same networks on every run. The one generator is passed through all
  // five groups, so adding a case or changing the order changes the networks that follow.
  std::mt19937 rng(20261212);
  std::ofstream json(argv[1], std::ios::binary);
  {
    // The block ends the Writer's life, and with it writes the closing bracket, before the stream
    // is closed.
    Writer w(json);
    Census(w, rng);
    Geodesics(w, rng);
    Rings(w, rng);
    Pathfinders(w, rng);
    Assortativity(w, rng);
  }
  json.close();
  // Tested after close, so a file that could not be opened and a failed final flush are both
  // caught here.
  if (!json) {
    std::fprintf(stderr, "census_interop_driver: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}

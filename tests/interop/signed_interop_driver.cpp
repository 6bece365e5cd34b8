// Builds random signed networks (arcs, edges, loops, parallel and zero-valued lines) with
// random partitions and writes our structural and relaxed balance results and our
// travelling-salesman tours as JSON for signed_interop_check.py, which recomputes them with
// numpy and brute force from the lines as written.
//
// {"structural": [{"n", "lines": [[tail, head, edge, value], ...], "partition": [...],
//    "errors": {alpha: error}, "alpha", "search": {"best", "solutions": [[...], ...]}}],
//  "relaxed": [{"n", "rows", "lines", "partition", "cases": [{"z", "L", "D", "penalty",
//    "alpha", "pos", "neg", "null", "errors", "total"}], "search": {"z", "L", "D", "penalty",
//    "alpha", "best", "first"}}],
//  "tsp": [{"n", "lines", "params": [d, a, w, z], "matrix", "start", "startLength",
//    "repetitions", "tour", "best"}]}
//
// usage: signed_interop_driver FILE.json
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "blockmodel/relaxed_balance.h"
#include "blockmodel/signed_balance.h"
#include "blockmodel/tsp_order.h"
#include "interop_json.h"
#include "model/core/network.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/core/sorting.h"
#include "model/session/frontend.h"

namespace {

using namespace omrex;

// Writes r as a JSON array starting at element `from`. The default of 1 leaves out slot 0, which
// the vertex-numbered vectors here don't use; the block arrays start at 0, so their callers pass
// 0. An r with nothing past `from` gives "[]".
template <class T>
std::string List(const std::vector<T>& r, size_t from = 1) {
  std::string out = "[";
  for (size_t v = from; v < r.size(); ++v)
    out += (v > from ? ", " : "") + JsonNumber(static_cast<double>(r[v]));
  return out + "]";
}

// Starts at element 0, unlike List, and writes JSON booleans where List would write numbers.
std::string Bools(const std::vector<bool>& r) {
  std::string out = "[";
  for (size_t v = 0; v < r.size(); ++v) out += std::string(v > 0 ? ", " : "") + (r[v] ? "true" : "false");
  return out + "]";
}

// A random signed network; twoModeRows > 0 joins rows only to columns.
void RandomSigned(std::mt19937& rng, int32_t n, int32_t rows, int32_t m) {
  CreateNetwork(CurrentNetwork, n, rows);
  for (int32_t k = 0; k < m; ++k) {
    // Both ends are drawn even when the two-mode branch below replaces them. The draws still
    // advance rng, so skipping them would change the networks that a two-mode seed gives.
    int32_t a = 1 + static_cast<int32_t>(rng() % n);
    // One draw in seven makes a loop on purpose; the other draws can still hit a by chance.
    int32_t b = rng() % 7 == 0 ? a : 1 + static_cast<int32_t>(rng() % n);
    if (rows > 0) {
      // Needs rows < n, or the modulus for b is zero. With n = 5 and rows = 2, a falls in 1..2 and
      // b in 3..5.
      a = 1 + static_cast<int32_t>(rng() % rows);
      b = rows + 1 + static_cast<int32_t>(rng() % (n - rows));
    }
    // The draw 0..8 becomes -2 to 2 in steps of 0.5, which doubles hold exactly; a draw of 4 gives
    // a zero-valued line. The inner cast comes before the subtraction because rng() is unsigned
    // and 0 - 4 would wrap.
    AddLine(CurrentNetwork, LineSpec{.from = a, .to = b,
                                     .value = static_cast<double>(static_cast<int32_t>(rng() % 9) - 4) / 2,
                                     .edge = rng() % 3 == 0});
  }
}

std::string LinesJson(const net1* N) {
  std::string out = "[";
  bool first = true;
  ForEachLine(N, [&](linesp p) {
    int32_t t = p->i, h = p->j;
    // An arc's stored i and j are not taken as its direction: ArcEnds supplies tail and head. An
    // edge has no direction, so its stored order stands.
    if (!p->edge) ArcEnds(p, t, h);
    out += (first ? "" : ", ") + std::string("[") + std::to_string(t) + ", " + std::to_string(h) +
           ", " + (p->edge ? "true" : "false") + ", " + JsonNumber(p->val) + "]";
    first = false;
  });
  return out + "]";
}

}  // namespace

// Each case seeds its own generator from its number, so a case can be changed without shifting the
// others within its section. The exit status is 2 if the run could not be set up, 1 if a partition
// is refused or the stream has failed, and 0 otherwise.
int main(int argc, char** argv) {
  InteropDriverRun run(argc, argv, "signed_interop_driver");
  if (!run.ok()) return 2;
  std::ofstream& json = run.json;

  json << "{\"structural\": [";
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    std::mt19937 rng(seed);
    const int32_t n = 2 + static_cast<int32_t>(rng() % 9);
    // The line count, 0 to 2n, is drawn before the call and so ahead of the lines themselves; a
    // network without lines is possible.
    RandomSigned(rng, n, 0, static_cast<int32_t>(rng() % (2 * n + 1)));
    const int32_t k = 1 + static_cast<int32_t>(rng() % 3);
    std::vector<int32_t> p(static_cast<size_t>(n) + 1);
    for (int32_t v = 1; v <= n; ++v) p[static_cast<size_t>(v)] = 1 + static_cast<int32_t>(rng() % k);
    // Without this the draws could miss k, as 1, 2, 1 does for k = 3, and the "k" written below
    // would exceed the largest class in use. Lower classes may still be empty.
    p[1] = k;  // k is the largest value
    const SignedLines L = BuildSignedLines(*CurrentNetwork);
    json << (seed > 1 ? ",\n" : "\n") << "{\"n\": " << n << ", \"lines\": " << LinesJson(CurrentNetwork)
         << ", \"partition\": " << List(p) << ", \"errors\": {";
    const double alphas[] = {0.0, 0.5, 1.0};
    for (int a = 0; a < 3; ++a)
      json << (a > 0 ? ", " : "") << "\"" << alphas[a] << "\": "
           << JsonNumber(StructuralBalanceError(L, p, alphas[a]));
    // The search has its own generator, apart from the one that built the network. params keeps a
    // pointer to it, so it must outlive the search.
    RandomGenerator random(seed * 7919u);
    StructuralBalanceParams params;
    params.repetitions = 200;
    params.minSize = 0;
    params.alpha = seed % 2 ? 0.5 : 0.3;
    params.random = &random;
    const StructuralBalanceResult r = StructuralBalanceSearch(L, p, params);
    json << "}, \"k\": " << k << ", \"alpha\": " << JsonNumber(params.alpha)
         << ", \"search\": {\"best\": " << JsonNumber(r.best) << ", \"solutions\": [";
    for (size_t s = 0; s < r.solutions.size(); ++s) json << (s > 0 ? ", " : "") << List(r.solutions[s]);
    json << "]}}";
  }

  json << "],\n\"relaxed\": [";
  struct Case {
    int32_t z, L;
    bool D;
    double penalty, alpha;
  };
  // Values are in field order: z, L, D, penalty, alpha. The z of 100 exceeds the number of blocks
  // possible here, at most nine from three classes.
  const Case cases[] = {{0, 0, false, 0.01, 0.5}, {1, 0, false, 0.5, 0.5}, {2, 1, true, 1.0, 0.3},
                        {3, 2, false, 0.25, 0.7}, {100, 0, false, 2.0, 0.5}, {1, 5, false, 1, 0.5},
                        {2, 0, true, 0.0, 1.0}, {1, 2, true, 3.0, 0.0}};
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    std::mt19937 rng(seed + 100);
    const bool twoMode = seed % 3 == 0;
    const int32_t n = 3 + static_cast<int32_t>(rng() % 6);  // at most 8
    // Leaves at least two columns: n = 3 gives one row, n = 8 gives one to six. As n is at least
    // 3, the modulus is never zero.
    const int32_t rows = twoMode ? 1 + static_cast<int32_t>(rng() % (n - 2)) : 0;
    RandomSigned(rng, n, rows, static_cast<int32_t>(rng() % (3 * n)));
    std::vector<int32_t> p(static_cast<size_t>(n) + 1);
    int32_t k1 = 0, k2 = 0;
    if (!twoMode) {
      k1 = 1 + static_cast<int32_t>(rng() % 3);
      for (int32_t v = 1; v <= n; ++v) p[static_cast<size_t>(v)] = 1 + static_cast<int32_t>(rng() % k1);
      p[1] = k1;
    } else {
      // The class count is capped by the number of vertices on that side, so a single row gets a
      // single class.
      k1 = 1 + static_cast<int32_t>(rng() % std::min(rows, 2));
      k2 = 1 + static_cast<int32_t>(rng() % std::min(n - rows, 2));
      for (int32_t v = 1; v <= rows; ++v) p[static_cast<size_t>(v)] = 1 + static_cast<int32_t>(rng() % k1);
      // Column classes are numbered after the row classes: with k1 = 2 and k2 = 2, columns get 3
      // or 4.
      for (int32_t v = rows + 1; v <= n; ++v) p[static_cast<size_t>(v)] = k1 + 1 + static_cast<int32_t>(rng() % k2);
      // Vertex 1 is always a row and vertex n always a column, so these two settings put the
      // highest class number of each side in use without disturbing the other.
      p[1] = k1;
      p[static_cast<size_t>(n)] = k1 + k2;
    }
    const SignedLines L = BuildSignedLines(*CurrentNetwork);
    BlockShape shape;
    // Must run before the analysis and the search, since both take the shape it fills in. An empty
    // string means the partition was accepted; a refusal ends the run with the JSON incomplete.
    const std::string refusal = CheckRelaxedPartition(L, p, rows, shape);
    if (!refusal.empty()) {
      std::fprintf(stderr, "%s\n", refusal.c_str());
      return 1;
    }
    json << (seed > 1 ? ",\n" : "\n") << "{\"n\": " << n << ", \"rows\": " << rows
         << ", \"k1\": " << shape.k1 << ", \"k2\": " << shape.k2
         << ", \"lines\": " << LinesJson(CurrentNetwork) << ", \"partition\": " << List(p)
         << ", \"cases\": [";
    bool first = true;
    for (const Case& c : cases) {
      RelaxedBalanceParams params;
      params.nullBlocks = c.z;
      params.nullLocation = c.L;
      params.diagonalPositive = c.D;
      params.penalty = c.penalty;
      params.alpha = c.alpha;
      params.rows = rows;
      const BlockAnalysis A = AnalyseBlocks(L, p, shape, params);
      json << (first ? "" : ",\n ") << "{\"z\": " << c.z << ", \"L\": " << c.L
           << ", \"D\": " << (c.D ? "true" : "false") << ", \"penalty\": " << JsonNumber(c.penalty)
           << ", \"alpha\": " << JsonNumber(c.alpha) << ", \"pos\": " << List(A.pos, 0)
           << ", \"neg\": " << List(A.neg, 0) << ", \"null\": " << Bools(A.null)
           << ", \"errors\": " << List(A.errors, 0) << ", \"total\": " << JsonNumber(A.total) << "}";
      first = false;
    }
    // Seeds 1 to 12 pick indices 1 to 7, 0, then 1 to 4, so each of the eight settings is searched
    // at least once, on a network already analysed with the same setting.
    const Case& c = cases[seed % 8];
    RandomGenerator random(seed * 104729u);
    RelaxedBalanceParams params;
    params.repetitions = 150;
    params.minSize = 0;
    params.minColSize = 0;
    params.nullBlocks = c.z;
    params.nullLocation = c.L;
    params.diagonalPositive = c.D;
    params.penalty = c.penalty;
    params.alpha = c.alpha;
    params.rows = rows;
    params.random = &random;
    const RelaxedBalanceResult r = RelaxedBalanceSearch(L, p, shape, params);
    json << "], \"search\": {\"z\": " << c.z << ", \"L\": " << c.L << ", \"D\": "
         << (c.D ? "true" : "false") << ", \"penalty\": " << JsonNumber(c.penalty)
         << ", \"alpha\": " << JsonNumber(c.alpha) << ", \"best\": " << JsonNumber(r.best)
         << ", \"first\": " << List(r.first) << "}}";
  }

  json << "],\n\"tsp\": [";
  for (uint32_t seed = 1; seed <= 14; ++seed) {
    std::mt19937 rng(seed + 1000);
    // Seeds 13 and 14 give 60 vertices and 240 lines; the others have 2 to 8 vertices.
    const bool large = seed > 12;
    const int32_t n = large ? 60 : 2 + static_cast<int32_t>(rng() % 7);
    CreateNetwork(CurrentNetwork, n, 0);
    const int32_t m = large ? 4 * n : static_cast<int32_t>(rng() % (2 * n + 1));
    for (int32_t k = 0; k < m; ++k)
      AddLine(CurrentNetwork, LineSpec{.from = 1 + static_cast<int32_t>(rng() % n),
                                       .to = 1 + static_cast<int32_t>(rng() % n),
                                       .value = static_cast<double>(1 + rng() % 20),
                                       .edge = rng() % 2 == 0});
    // Braced initialisers are evaluated left to right, which fixes the order of these draws. A
    // large case takes constants for the second and fourth values and makes no draw for them.
    const TspMatrixParams mp{static_cast<int32_t>(rng() % 3) * 50,
                             large ? 0 : static_cast<int32_t>(rng() % 3),
                             static_cast<int32_t>(5 + rng() % 20),
                             large ? 30 : static_cast<int32_t>(rng() % 2) * 30};
    const int32_t size = n + mp.additionalVertices;
    const std::vector<double> M = TspMatrix(*CurrentNetwork, mp);
    std::vector<int32_t> start;
    RandomGenerator random(seed);
    RandomPermutation(start, n, random);
    // The permutation covers the n real vertices. The resize makes room for the additional ones,
    // which follow in their own order: with n = 4 and two more, positions 5 and 6 hold 5 and 6.
    start.resize(static_cast<size_t>(size) + 1);
    for (int32_t x = n + 1; x <= size; ++x) start[static_cast<size_t>(x)] = x;
    TspParams params;
    params.repetitions = seed % 2 ? 1 : 4;
    // The generator that shuffled the start carries on into the search, so the result depends on
    // both steps running in this order.
    params.random = &random;
    const TspResult r = TspSearch(M, size, start, params);
    json << (seed > 1 ? ",\n" : "\n") << "{\"n\": " << n << ", \"lines\": " << LinesJson(CurrentNetwork)
         << ", \"params\": [" << mp.diagonal << ", " << mp.additionalVertices << ", "
         << mp.additionalValue << ", " << mp.zeroValue << "], \"matrix\": " << List(M)
         << ", \"start\": " << List(start) << ", \"startLength\": " << JsonNumber(r.start)
         << ", \"repetitions\": " << params.repetitions << ", \"tour\": " << List(r.tour)
         << ", \"best\": " << JsonNumber(r.best) << "}";
  }
  json << "]}\n";
  // A stream that has failed stays failed, so one test here also catches errors noticed during
  // earlier writes.
  return json.good() ? 0 : 1;
}

// Random and regular network generators: the lines of a new network drawn from the given
// random generator (model/core/random.h) in the order the commands specify, so that a
// fixed seed gives the same network.
//
// Each generator fills a network of n vertices that has no lines yet; the command around it
// makes the network, its vertex data, label and log line. Every line has value 1,
// relation 1 and mark 1, and no label.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "model/core/random.h"
#include "model/core/records.h"

namespace omrex {

// A report line of a long generation (progress every so many vertices or lines).
using GeneratorProgress = std::function<void(const std::string&)>;
// Asked now and then in a long generation with the words of where it is ("initial
// Erdos-Renyi graph, vertex 12 of 8831"): false when the generation is to stop.
using GeneratorGoOn = std::function<bool(const std::string&)>;

// Vertex data of generated networks: "v1".."vn" on the circle of centre (0.5, 0.5) and
// radius 0.4 (RampCos, RampSin), z = 0.5, one empty description shared by all.
void CircleVertexData(kaz N);

// Every vertex i = 1..n in turn gets random.Int(max - min + 1) + min arcs to random other
// vertices (nothing is drawn when n = 1); simple: no arc i -> h twice (an arc h -> i does not
// count). Requires 0 <= min <= max, and max <= n - 1 when simple. Linear in the arcs made
// (the simple variant redraws, as the draws must).
void GenerateOutDegreeLines(kaz N, int32_t min, int32_t max, bool simple, RandomGenerator& random,
                            const GeneratorProgress& progress);

// m arcs c -> d between random distinct vertices (c drawn before d); simple: an arc that
// exists already is drawn again. Requires m <= n(n - 1) when simple; no lines when n < 2.
void GenerateErdosRenyiLines(kaz N, int64_t m, bool simple, RandomGenerator& random,
                             const GeneratorProgress& progress);

// Every arc i -> j (j != i), row by row, or every edge i - j with i < j.
void GenerateCompleteLines(kaz N, bool directed, const GeneratorProgress& progress);

// The Bernoulli/Poisson network of a type code 1..7 (see BernoulliCandidates): each
// candidate line is present independently with probability q, reached by geometric jumps
// over the 64-bit candidate positions, so the work grows with the lines made. Returns the
// number of lines added.
struct BernoulliParams {
  int32_t code = 1;       // 1 undirected, 2 directed, 3 acyclic, 4 bipartite undirected,
                          // 5 bipartite directed, 6 acyclic bipartite, 7 2-mode
  int32_t n = 0;
  int32_t firstMode = 0;  // n1, for codes 4..7
  double average = 1.0;
};
// The number of candidate lines V and the line probability q of the parameters.
struct BernoulliCandidates {
  int64_t count = 0;
  long double probability = 0;
};
BernoulliCandidates CandidatesOf(const BernoulliParams& p);
int64_t GenerateBernoulliLines(kaz N, const BernoulliParams& p, RandomGenerator& random,
                               const GeneratorProgress& progress);

// The pair (row, col), row > col >= 1, of a 0-based index over the lower triangle taken row
// by row: 0 is (2, 1), 1 is (3, 1), 2 is (3, 2), 3 is (4, 1). Exact for every 64-bit index.
void TrianglePairOfIndex(int64_t index, int32_t& row, int32_t& col);

// The small-world network: the ring lattice of n vertices, each joined to its k nearest
// neighbours on each side, in which each lattice edge is replaced with probability p by an
// edge between a random pair not joined yet, 0 < p < 1. A k above (n - 1) / 2 gives the
// complete graph, which has fewer than n * k lines. False whenever fewer than n * k lines
// were made: the replacements gave up after 1000 failed draws, or the pairs ran out.
bool GenerateSmallWorldLines(kaz N, int32_t k, double p, RandomGenerator& random,
                             const GeneratorProgress& progress);

// Scale-free growth by preferential attachment. maxVertices or maxLines at MissingValue
// means no bound.
struct ScaleFreeParams {
  int32_t type = 1;    // 1 directed, 2 undirected, 3 acyclic
  int32_t adding = 1;  // 1 the tail is chosen by attachment too, 2 the tail is the newest vertex
  int32_t maxVertices = 0;
  int32_t maxLines = 0;
  int32_t initialVertices = 10;
  double average = 2.0;
  double initialProbability = 0.2;
  double alpha = 0.25;
  double beta = 0.0;
};
// The lines of one try, as (tail, head) pairs in the order made, and the final number of
// vertices. ok is false when the lines outgrew their reserved capacity (the report line
// saying so has been given to progress) or when goOn said to stop (stopped).
struct ScaleFreeLines {
  bool ok = false;
  bool stopped = false;
  int32_t vertices = 0;
  std::vector<std::pair<int32_t, int32_t>> lines;
};
// The capacity reserved for the lines of a try.
int64_t ScaleFreeCapacity(const ScaleFreeParams& p);
// The draws of the initial graph (one a pair of its vertices, whatever the probability)
// ask goOn every 2^20 draws, the growth every 500000 lines; an empty goOn never stops.
ScaleFreeLines GrowScaleFree(const ScaleFreeParams& p, RandomGenerator& random,
                             const GeneratorProgress& progress, const GeneratorGoOn& goOn = {});

}  // namespace omrex

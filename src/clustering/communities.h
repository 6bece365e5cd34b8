// Community detection by local moving: the Louvain method on modularity (plain, or signed
// with the weight alpha of the negative part) and VOS clustering on association strengths,
// each with coarsening and one refinement on the input network or with multi-level
// refinement, repeated from scratch for a number of restarts; and the quality of a given
// partition (modularity, signed modularity, VOS quality).
//
// Directions are ignored: every line, arc or edge, counts once with its value at both
// ends (a loop once, adding twice its value to the strength of its vertex). With the
// resolution gamma, the modularity of a partition is
//   Q = (1/(2m)) sum over clusters c of [2 in(c) - gamma tot(c)^2 / (2m)],
// m the sum of the values, tot(c) the strengths of c's vertices summed, in(c) the values of
// the lines inside c. The signed modularity is (1 - alpha) Q+ - alpha Q-, Q+ of the lines
// above 0 and Q- of the magnitudes of the others. The VOS quality works on the association
// strengths a' = |a| / (s(i) s(j)) of the lines (s the sums of |a| at the vertices) and
// penalises a cluster of W vertices by W (W - 1):
//   V = (1/(2T)) [2 (a' inside clusters) - gamma sum over c of W(c) (W(c) - 1) / (2M)],
// T the sum of a', M the sum of |a|.
//
// Local moving visits the vertices in a random order in repetitions, moving each to the
// neighbouring cluster (or to an empty one) of the largest gain above 1e-12, until a
// repetition moves none or the repetitions run out. Coarsening aggregates the network by
// the clusters found (WeightedGraph) and moves the clusters again; refinement projects the
// coarse partition back and moves the vertices of the finer level. Each restart draws from
// a generator of its own whose seed comes from the generator of the parameters in the
// order of the restarts, so that restarts run on every core and the result does not depend
// on the number of threads. Of the restarts the first that reaches the highest quality
// wins. A local-moving pass costs O(n + lines); the memory is O(n + lines) per thread.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "model/core/random.h"
#include "model/core/records.h"

namespace omrex {

enum class CommunityMethod : uint8_t {
  Modularity,        // plain Louvain
  SignedModularity,  // Louvain on the two signs apart
  VOS,               // VOS clustering
};

// What a run tells while it runs on its own (one restart): the blocks of its local-moving
// phases and its phases, for the report. Every member may be empty.
struct CommunityObserver {
  std::function<void(int32_t level)> levelBegin;
  // Every 65536 vertices of a repetition: the share visited, in percent.
  std::function<void(double percent, int32_t repetition)> progress;
  std::function<void(int32_t repetition, long double quality)> repetition;
  std::function<void(int32_t clusters)> levelEnd;
  // Single refinement: around the local moving on the input network.
  std::function<void()> refinementBegin;
  std::function<void()> refinementEnd;
  // Multi-level: the start of a coarsening (refinement false) or refinement phase.
  std::function<void(int32_t iteration, bool refinement)> phase;
  // Several restarts: restart t (from 1) finished with its quality and clusters; improved
  // when it is the best so far. Called in the order of the restarts, on the calling thread.
  std::function<void(int32_t restart, long double quality, int32_t clusters, bool improved)>
      restartDone;
};

struct CommunityParams {
  CommunityMethod method = CommunityMethod::Modularity;
  bool multiLevel = false;
  int32_t maxLevels = 20;        // in each iteration
  int32_t maxRepetitions = 50;   // in each level
  int32_t restarts = 1;
  int32_t maxIterations = 20;    // in each restart (multi-level only)
  double resolution = 1.0;
  double alpha = 0.5;            // signed modularity only
  RandomGenerator* random = nullptr;  // the restarts' seeds are drawn from it; required
  int threads = 0;               // for several restarts; 0: every core
  const CommunityObserver* observer = nullptr;
};

struct CommunityResult {
  std::vector<int32_t> partition;  // [1..n] clusters 1..clusters by first occurrence
  long double quality = 0;         // of the best restart
  int32_t clusters = 0;
  int32_t levelsReached = 1;       // largest level of an iteration
  int32_t repetitionsReached = 0;  // largest repetitions of a local-moving phase
  int32_t iterationsReached = 0;   // multi-level: largest iterations of a restart
};

// Whether some line of N has a value below 0 (the signed formulas apply).
bool HasNegativeLine(const net1& N);

// Why a run or an evaluation has no defined result, as the message shown; empty when it
// has one. Runs need line values that do not sum to 0 (plain), some positive line
// (signed), or |values| that do not sum to 0 (VOS).
std::string CommunityRunRefusal(const net1& N, CommunityMethod method);

// The best partition of the restarts. The network must have a line; see
// CommunityRunRefusal for the networks that have no result.
CommunityResult DetectCommunities(const net1& N, const CommunityParams& params);

// ---------------------------------------------------------------- given partitions
// The partition p[1..n] normalised: clusters 1..k by first occurrence (0 and negative
// values ordinary clusters), every value from MissingValue - 1 upward one more cluster
// k + 1. Returns the number of clusters.
int32_t NormalisedClusters(std::span<const int32_t> p, int32_t n, std::vector<int32_t>& out);

struct PartitionQuality {
  long double quality = 0;
  int32_t clusters = 0;
};

// The modularity of N by p[1..n]; 0 when the line values sum to 0.
PartitionQuality ComputeModularity(const net1& N, std::span<const int32_t> p, double resolution);
// The signed modularity; 0 when the network has no positive or no non-positive line.
PartitionQuality ComputeSignedModularity(const net1& N, std::span<const int32_t> p, double alpha,
                                         double resolution);
// The VOS quality on the values as they stand (strengths and m of the signed values; a'
// of a line whose ends have strength product 0 is 0); inner lines are those whose ends
// have one value of p as it stands. False (quality 0) when m or T is 0.
bool ComputeVOSQuality(const net1& N, std::span<const int32_t> p, double resolution,
                       PartitionQuality& out);

}  // namespace omrex
